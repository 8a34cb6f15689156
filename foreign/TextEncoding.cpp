#include "foreign/TextEncoding.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QIODevice>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <uchardet/uchardet.h>

#include "base/CodePage.h"
#include "foreign/DataTypes.h"
#include "foreign/ForeignData.h"

namespace mc {

namespace {

constexpr qint64 kChunk = 64 * 1024;
constexpr qint64 kGuessBytes = 1 << 20;  // what uchardet sees of a file

bool IsUtf16(const QString& encoding) {
  const QString up = encoding.toUpper();
  return up.startsWith(QLatin1String("UTF-16")) || up.startsWith(QLatin1String("UTF-32")) ||
         up.startsWith(QLatin1String("UCS-"));
}

bool IsUtf8Name(const QString& encoding) {
  const QString up = encoding.toUpper();
  return up == QLatin1String("UTF-8") || up == QLatin1String("UTF8");
}

// UTF-16 without a mark: text of Latin letters, digits and punctuation has a zero byte in
// every other place.
QString Utf16WithoutMark(const QByteArray& head) {
  const qsizetype n = std::min<qsizetype>(head.size(), 4096) & ~qsizetype(1);
  if (n < 8) return QString();
  int zeroEven = 0, zeroOdd = 0;
  for (qsizetype i = 0; i < n; i += 2) {
    if (head[i] == 0) ++zeroEven;
    if (head[i + 1] == 0) ++zeroOdd;
  }
  const int pairs = static_cast<int>(n / 2);
  // (A few zero bytes in the other places come from characters such as U+4E00 or U+DE00.)
  if (zeroOdd * 10 >= pairs * 7 && zeroEven * 20 <= pairs) return QStringLiteral("UTF-16LE");
  if (zeroEven * 10 >= pairs * 7 && zeroOdd * 20 <= pairs) return QStringLiteral("UTF-16BE");
  return QString();
}

// uchardet's answer as the code page a Windows program wrote the file in (the Windows code
// pages are supersets of the ISO and EUC tables uchardet names).
QString WindowsCodePageOf(const QString& charset) {
  const QString up = charset.toUpper();
  if (up.isEmpty() || up == QLatin1String("ASCII") || up == QLatin1String("UTF-8")) return QString();
  if (up == QLatin1String("ISO-8859-1")) return QStringLiteral("WINDOWS-1252");
  if (up == QLatin1String("EUC-KR") || up == QLatin1String("UHC") || up == QLatin1String("ISO-2022-KR"))
    return QStringLiteral("CP949");
  if (up == QLatin1String("SHIFT_JIS")) return QStringLiteral("CP932");
  if (up == QLatin1String("GB2312") || up == QLatin1String("HZ-GB-2312") || up == QLatin1String("GB18030"))
    return QStringLiteral("GB18030");
  if (up == QLatin1String("BIG5")) return QStringLiteral("CP950");
  return up;
}

// Code pages of two bytes a character: a text that decodes in one of them without a fault is
// unlikely to be in another.
bool IsMultiByte(const QString& encoding) {
  static const char* const pages[] = {"CP949", "UHC", "EUC-KR", "CP932", "SHIFT_JIS", "SJIS", "EUC-JP",
                                      "GB18030", "GBK", "GB2312", "CP936", "CP950", "BIG5", "BIG5-HKSCS"};
  const QString up = encoding.toUpper();
  for (const char* p : pages)
    if (up == QLatin1String(p)) return true;
  return false;
}

// Whether every byte of sample is text in encoding (a character cut off at the end of a
// sample that is not the whole file does not count).
bool DecodesCleanly(const QByteArray& sample, const QString& encoding, bool whole) {
  iconv_t cd = iconv_open("UTF-8", encoding.toLatin1().constData());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* src = const_cast<char*>(sample.constData());
  size_t left = static_cast<size_t>(sample.size());
  QByteArray out(64 * 1024, Qt::Uninitialized);
  bool clean = true;
  while (left > 0) {
    char* dst = out.data();
    size_t room = static_cast<size_t>(out.size());
    if (iconv(cd, &src, &left, &dst, &room) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    clean = errno == EINVAL && !whole;
    break;
  }
  iconv_close(cd);
  return clean;
}

QString Decoded(const QByteArray& sample, const QString& encoding) {
  return QString::fromUtf8(ConvertCodePage(sample, encoding.toLatin1().constData(), "UTF-8"));
}

}  // namespace

std::unique_ptr<QIODevice> OpenTextDevice(const QString& path, const QByteArray* bytes) {
  std::unique_ptr<QIODevice> device;
  if (bytes) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(*bytes);
    device = std::move(buffer);
  } else {
    device = std::make_unique<QFile>(path);
  }
  if (!device->open(QIODevice::ReadOnly)) return nullptr;
  return device;
}

bool IsKnownEncoding(const QString& encoding) {
  if (encoding.isEmpty()) return false;
  iconv_t cd = iconv_open("UTF-8", encoding.toLatin1().constData());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

int ByteOrderMarkBytes(const QByteArray& head, const QString& encoding) {
  const QString up = encoding.toUpper();
  if (IsUtf8Name(up)) return head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  if (up == QLatin1String("UTF-16LE")) return head.startsWith("\xFF\xFE") ? 2 : 0;
  if (up == QLatin1String("UTF-16BE")) return head.startsWith("\xFE\xFF") ? 2 : 0;
  return 0;
}

TmcTextEncodingGuess DetectTextEncoding(QIODevice& device, const QString& fallback) {
  TmcTextEncodingGuess guess;
  QByteArray head = device.read(kChunk);
  if (head.startsWith("\xEF\xBB\xBF")) return {QStringLiteral("UTF-8"), 3, true};
  if (head.startsWith("\xFF\xFE")) return {QStringLiteral("UTF-16LE"), 2, true};
  if (head.startsWith("\xFE\xFF")) return {QStringLiteral("UTF-16BE"), 2, true};
  const QString wide = Utf16WithoutMark(head);
  if (!wide.isEmpty()) return {wide, 0, true};
  // UTF-8 when every byte of the file is well-formed UTF-8 and some are not ASCII.
  int carry = 0;
  bool utf8 = true;
  bool ascii = true;
  QByteArray sample = head;
  QByteArray chunk = head;
  for (;;) {
    if (chunk.isEmpty()) break;
    for (char c : chunk)
      if (static_cast<unsigned char>(c) >= 0x80) {
        ascii = false;
        break;
      }
    if (!IsUtf8Chunk(chunk.constData(), chunk.size(), carry)) {
      utf8 = false;
      break;
    }
    chunk = device.read(kChunk);
    if (sample.size() < kGuessBytes) sample += chunk;
  }
  if (carry != 0) utf8 = false;
  if (utf8) return {ascii ? fallback : QStringLiteral("UTF-8"), 0, !ascii};
  while (sample.size() < kGuessBytes) {
    const QByteArray more = device.read(kChunk);
    if (more.isEmpty()) break;
    sample += more;
  }
  uchardet_t detector = uchardet_new();
  QString charset;
  if (detector) {
    if (uchardet_handle_data(detector, sample.constData(), static_cast<size_t>(sample.size())) == 0) {
      uchardet_data_end(detector);
      charset = QString::fromLatin1(uchardet_get_charset(detector));
    }
    uchardet_delete(detector);
  }
  const bool whole = device.atEnd() && sample.size() <= kGuessBytes;
  QString page = WindowsCodePageOf(charset);
  if (page.isEmpty() || IsUtf16(page) || !IsKnownEncoding(page)) page.clear();
  // uchardet guesses from letter statistics, which a short text hardly has: a double-byte ANSI
  // code page that reads every byte outweighs its guess, a double-byte guess that does too
  // outweighs a single-byte ANSI code page, and a single-byte guess counts only when the ANSI
  // code page cannot read the text.
  if (page.compare(fallback, Qt::CaseInsensitive) == 0) return {fallback, 0, true};
  const bool fallbackReads = DecodesCleanly(sample, fallback, whole);
  if (IsMultiByte(fallback) && fallbackReads) return {fallback, 0, true};
  if (!page.isEmpty() && IsMultiByte(page) && DecodesCleanly(sample, page, whole)) return {page, 0, true};
  if (fallbackReads) return {fallback, 0, true};
  if (page.isEmpty()) return {fallback, 0, false};
  // Of single-byte pages that read this text alike (ISO-8859-3 and Windows-1252 both have "ç"
  // and "ü"), the Windows one is what the file was most likely written in.
  if (!IsMultiByte(page) && !page.startsWith(QLatin1String("WINDOWS-"))) {
    const QString text = Decoded(sample, page);
    for (const QString& alike : {QStringLiteral("WINDOWS-1252"), QStringLiteral("WINDOWS-1250"),
                                 QStringLiteral("WINDOWS-1251")})
      if (alike.compare(page, Qt::CaseInsensitive) != 0 && DecodesCleanly(sample, alike, whole) &&
          Decoded(sample, alike) == text)
        return {alike, 0, true};
  }
  return {page, 0, true};
}

// --- reading as UTF-8 ---------------------------------------------------------------------

TmcUtf8Source::TmcUtf8Source(QIODevice* device, const QString& encoding, QString fileName)
    : device_(device), fileName_(QFileInfo(fileName).fileName()) {
  passThrough_ = IsUtf8Name(encoding);
  strict_ = IsUtf16(encoding);
  if (!passThrough_) {
    iconv_t cd = iconv_open("UTF-8", encoding.toLatin1().constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
      throw TDatabaseError(QStringLiteral("%1: the encoding %2 is not known.").arg(fileName_, encoding));
    iconv_ = cd;
  }
}

TmcUtf8Source::~TmcUtf8Source() {
  if (iconv_) iconv_close(static_cast<iconv_t>(iconv_));
}

void TmcUtf8Source::Fail(const QString& what) const {
  throw TDatabaseError(QStringLiteral("%1, line %2: %3").arg(fileName_).arg(lines_ + 1).arg(what));
}

qint64 TmcUtf8Source::Read(char* out, qint64 max) {
  if (passThrough_) {
    const qint64 n = device_->read(out, max);
    return n > 0 ? n : 0;
  }
  while (outPos_ >= out_.size()) {
    out_.clear();
    outPos_ = 0;
    if (!Convert()) return 0;
  }
  const qint64 n = std::min<qint64>(max, out_.size() - outPos_);
  std::memcpy(out, out_.constData() + outPos_, static_cast<size_t>(n));
  outPos_ += n;
  return n;
}

// Converts the next chunk of the device into out_; false at the end.
bool TmcUtf8Source::Convert() {
  if (inPos_ > 0) {
    in_.remove(0, inPos_);
    inPos_ = 0;
  }
  if (!eof_) {
    const QByteArray more = device_->read(kChunk);
    if (more.isEmpty()) eof_ = true;
    in_ += more;
  }
  if (in_.isEmpty()) return false;
  auto cd = static_cast<iconv_t>(iconv_);
  out_.resize(in_.size() * 4 + 16);
  char* src = in_.data();
  size_t left = static_cast<size_t>(in_.size());
  char* dst = out_.data();
  size_t room = static_cast<size_t>(out_.size());
  auto countLines = [&](const char* from, const char* to) {
    for (const char* p = from; p < to; ++p)
      if (*p == '\n') ++lines_;
  };
  while (left > 0) {
    char* before = dst;
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    countLines(before, dst);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == EINVAL) {
      // A character that goes on in the next chunk, or a file that ends inside one.
      if (!eof_) break;
      if (strict_) Fail(QStringLiteral("the file ends inside a character (an odd number of bytes of UTF-16)."));
      // The cut-off character at the end becomes one replacement character.
      src += left;
      left = 0;
    } else if (errno != EILSEQ || room < 3) {
      Fail(QStringLiteral("the text cannot be converted (%1).").arg(QString::fromLocal8Bit(std::strerror(errno))));
    } else if (strict_) {
      Fail(QStringLiteral("the text is not valid UTF-16 (a lone surrogate)."));
    } else {
      ++src;
      --left;
    }
    if (room < 3) Fail(QStringLiteral("the text cannot be converted."));
    std::memcpy(dst, "\xEF\xBF\xBD", 3);
    dst += 3;
    room -= 3;
  }
  inPos_ = src - in_.data();
  out_.resize(dst - out_.data());
  if (out_.isEmpty() && eof_ && inPos_ >= in_.size()) return false;
  return true;
}

bool TmcUtf8Bytes::Fill() {
  if (buffer_.size() < 256 * 1024) buffer_.resize(256 * 1024);
  const qint64 n = source_->Read(buffer_.data(), buffer_.size());
  pos_ = 0;
  len_ = n > 0 ? n : 0;
  return len_ > 0;
}

}  // namespace mc
