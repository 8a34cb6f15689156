#include "base/CodePage.h"

#include <QtCore/QMutex>
#include <iconv.h>
#include <cerrno>

namespace mc {

namespace {
QMutex g_mutex;
QString g_codePage;  // empty: default
}  // namespace

QString AnsiCodePage() {
  QMutexLocker lock(&g_mutex);
  return g_codePage.isEmpty() ? QStringLiteral("CP949") : g_codePage;
}

void SetAnsiCodePage(const QString& name) {
  QMutexLocker lock(&g_mutex);
  g_codePage = name;
}

QByteArray ConvertCodePage(const QByteArray& bytes, const char* from, const char* to) {
  if (bytes.isEmpty()) return {};
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return bytes;
  QByteArray out;
  out.resize(bytes.size() * 4 + 16);
  char* in = const_cast<char*>(bytes.constData());
  size_t inLeft = static_cast<size_t>(bytes.size());
  char* dst = out.data();
  size_t outLeft = static_cast<size_t>(out.size());
  while (inLeft > 0) {
    const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      const auto used = dst - out.data();
      out.resize(out.size() * 2);
      dst = out.data() + used;
      outLeft = static_cast<size_t>(out.size() - used);
      continue;
    }
    // An invalid or incomplete sequence: put a '?' in its place and go on.
    if (outLeft == 0) continue;
    *dst++ = '?';
    --outLeft;
    ++in;
    --inLeft;
  }
  out.resize(dst - out.data());
  iconv_close(cd);
  return out;
}

QByteArray ToAnsi(const QString& text) {
  const QByteArray cp = AnsiCodePage().toLatin1();
  return ConvertCodePage(text.toUtf8(), "UTF-8", cp.constData());
}

QString FromAnsi(const QByteArray& bytes) {
  const QByteArray cp = AnsiCodePage().toLatin1();
  return QString::fromUtf8(ConvertCodePage(bytes, cp.constData(), "UTF-8"));
}

}  // namespace mc
