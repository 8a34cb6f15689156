#pragma once
// The encoding of a text file users bring (a CSV or tab-separated export, a vCard): detected
// from its bytes — a byte-order mark, well-formed UTF-8 throughout, UTF-16 without a mark, else
// the guess of uchardet mapped to the Windows code page that covers it — and read as UTF-8
// whatever it is, so that the readers split records on UTF-8 bytes only (a trail byte of a
// double-byte code page can never pass for a separator).
#include <QtCore/QByteArray>
#include <QtCore/QString>

class QIODevice;

namespace mc {

struct TmcTextEncodingGuess {
  QString Encoding;  // an iconv name: "UTF-8", "UTF-16LE", "CP949", "WINDOWS-1252", ...
  int BomBytes = 0;  // bytes of a byte-order mark at the start
  bool Detected = false;  // false: nothing in the bytes told, Encoding is the fallback
};

// Reads the device from its current position to its end (left there) and answers its
// encoding; fallback (the ANSI code page) when nothing in the bytes tells.
TmcTextEncodingGuess DetectTextEncoding(QIODevice& device, const QString& fallback);

// The bytes of the byte-order mark of encoding at the start of head (0 when there is none).
int ByteOrderMarkBytes(const QByteArray& head, const QString& encoding);

// Whether iconv knows an encoding name.
bool IsKnownEncoding(const QString& encoding);

// The text of a device in an encoding, handed out as UTF-8. A byte a code page does not
// know becomes U+FFFD; in UTF-16, a lone surrogate or a file that ends inside a character
// raises TDatabaseError "<file name>, line <n>: ...".
class TmcUtf8Source {
 public:
  TmcUtf8Source(QIODevice* device, const QString& encoding, QString fileName);
  ~TmcUtf8Source();
  TmcUtf8Source(const TmcUtf8Source&) = delete;
  TmcUtf8Source& operator=(const TmcUtf8Source&) = delete;

  // Up to max bytes of UTF-8; 0 at the end. A character may be split across two reads.
  qint64 Read(char* out, qint64 max);

 private:
  bool Convert();
  [[noreturn]] void Fail(const QString& what) const;

  QIODevice* device_;
  QString fileName_;
  bool passThrough_ = false;
  bool strict_ = false;  // UTF-16 and UTF-32: bad text is an error, not a replacement
  void* iconv_ = nullptr;
  QByteArray in_;
  qsizetype inPos_ = 0;
  QByteArray out_;
  qsizetype outPos_ = 0;
  bool eof_ = false;
  qint64 lines_ = 0;  // line feeds handed out before out_
};

}  // namespace mc
