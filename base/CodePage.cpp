/*
 * Keeps one process-wide ANSI code page name behind a mutex and converts byte strings between
 * encodings with iconv. AnsiCodePage answers CP949 while the stored name is empty.
 * LoadAnsiCodePageSetting accepts a setting only after iconv can open a converter for it, whereas
 * SaveAnsiCodePageSetting stores the name unchecked. ToAnsi and FromAnsi pass through UTF-8 by way
 * of ConvertCodePage, using whatever name is current at the call.
 */
#include "base/CodePage.h"

#include <QtCore/QMutex>

#include "base/Settings.h"
#include <iconv.h>
#include <cerrno>

namespace mc {

namespace {
QMutex g_mutex;
// Guarded by g_mutex and changed only through SetAnsiCodePage, so readers on other threads never
// see a half-written name.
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
  // Empty input returns at once, without opening a converter.
  if (bytes.isEmpty()) return {};
  iconv_t cd = iconv_open(to, from);
  // When iconv knows neither side of the pair, the input comes back unchanged rather than empty.
  if (cd == reinterpret_cast<iconv_t>(-1)) return bytes;
  QByteArray out;
  // Starts at four times the input plus 16 bytes, e.g. 10 input bytes give 56; a conversion that
  // needs more doubles it below.
  out.resize(bytes.size() * 4 + 16);
  char* in = const_cast<char*>(bytes.constData());
  size_t inLeft = static_cast<size_t>(bytes.size());
  char* dst = out.data();
  size_t outLeft = static_cast<size_t>(out.size());
  while (inLeft > 0) {
    const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    // A result other than -1 means the whole input was converted.
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      // Resizing may move the buffer, so the write offset is kept and dst is rebuilt against the
      // new data; 56 bytes grow to 112.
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
    // One input byte is skipped per failure, so a bad multi-byte sequence can turn into several
    // '?' marks.
    ++in;
    --inLeft;
  }
  // Trims the buffer to the bytes actually written.
  out.resize(dst - out.data());
  iconv_close(cd);
  return out;
}

void LoadAnsiCodePageSetting() {
  TSettings s;
  // Trimmed, so spaces around a valid name do not make the check below fail.
  const QString name = s.ReadString(QStringLiteral("AnsiCodePage"), QStringLiteral("CP949")).trimmed();
  // Opening a converter to UTF-8 is the test that iconv knows the name.
  iconv_t cd = iconv_open("UTF-8", name.toLatin1().constData());
  if (name.isEmpty() || cd == reinterpret_cast<iconv_t>(-1)) {
    // An empty or unknown name leaves the stored value empty, which means CP949.
    SetAnsiCodePage(QString());
    return;
  }
  iconv_close(cd);
  SetAnsiCodePage(name);
}

void SaveAnsiCodePageSetting(const QString& name) {
  TSettings s;
  s.WriteString(QStringLiteral("AnsiCodePage"), name);
  // Unlike loading, no check is made here; the name is used as given until the next load.
  SetAnsiCodePage(name);
}

QList<TmcCodePageChoice> KnownCodePages(bool ansiOnly) {
  // Built once; the order here is the order the choices are offered in.
  static const QList<TmcCodePageChoice> all = {
      {QStringLiteral("UTF-8"), QStringLiteral("Unicode (UTF-8)")},
      {QStringLiteral("UTF-16LE"), QStringLiteral("Unicode (UTF-16 little-endian)")},
      {QStringLiteral("UTF-16BE"), QStringLiteral("Unicode (UTF-16 big-endian)")},
      {QStringLiteral("CP949"), QStringLiteral("Korean (CP949)")},
      {QStringLiteral("WINDOWS-1252"), QStringLiteral("Western European (Windows-1252)")},
      {QStringLiteral("ISO-8859-1"), QStringLiteral("Western European (ISO-8859-1)")},
      {QStringLiteral("ISO-8859-15"), QStringLiteral("Western European (ISO-8859-15)")},
      {QStringLiteral("WINDOWS-1250"), QStringLiteral("Central European (Windows-1250)")},
      {QStringLiteral("ISO-8859-2"), QStringLiteral("Central European (ISO-8859-2)")},
      {QStringLiteral("WINDOWS-1251"), QStringLiteral("Cyrillic (Windows-1251)")},
      {QStringLiteral("KOI8-R"), QStringLiteral("Cyrillic (KOI8-R)")},
      {QStringLiteral("WINDOWS-1253"), QStringLiteral("Greek (Windows-1253)")},
      {QStringLiteral("WINDOWS-1254"), QStringLiteral("Turkish (Windows-1254)")},
      {QStringLiteral("WINDOWS-1257"), QStringLiteral("Baltic (Windows-1257)")},
      {QStringLiteral("CP932"), QStringLiteral("Japanese (Shift-JIS, CP932)")},
      {QStringLiteral("EUC-JP"), QStringLiteral("Japanese (EUC-JP)")},
      {QStringLiteral("GB18030"), QStringLiteral("Chinese Simplified (GB18030)")},
      {QStringLiteral("CP950"), QStringLiteral("Chinese Traditional (Big5, CP950)")},
      {QStringLiteral("CP437"), QStringLiteral("DOS United States (CP437)")},
      {QStringLiteral("CP850"), QStringLiteral("DOS Western European (CP850)")},
  };
  if (!ansiOnly) return all;
  QList<TmcCodePageChoice> out;
  for (const TmcCodePageChoice& c : all)
    if (!c.Name.startsWith(QLatin1String("UTF-16"))) out << c;
  return out;
}

QString CodePageCaption(const QString& name) {
  for (const TmcCodePageChoice& c : KnownCodePages(false))
    if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return c.Caption;
  return name;
}

QByteArray ToAnsi(const QString& text) {
  const QByteArray cp = AnsiCodePage().toLatin1();
  // Characters that the code page lacks come back as '?' marks, one per skipped input byte.
  return ConvertCodePage(text.toUtf8(), "UTF-8", cp.constData());
}

QString FromAnsi(const QByteArray& bytes) {
  const QByteArray cp = AnsiCodePage().toLatin1();
  // When no converter can be opened, the raw bytes are read as UTF-8.
  return QString::fromUtf8(ConvertCodePage(bytes, cp.constData(), "UTF-8"));
}

}  // namespace mc
