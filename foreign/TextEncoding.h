#pragma once
// The encoding of a text file users bring (a CSV or tab-separated export, a vCard): detected
// from its bytes — a byte-order mark, well-formed UTF-8 throughout, UTF-16 without a mark, else
// the guess of uchardet mapped to the Windows code page that covers it — and read as UTF-8
// whatever it is, so that the readers split records on UTF-8 bytes only (a trail byte of a
// double-byte code page can never pass for a separator).
#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <memory>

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

// A text file opened for reading from its start: bytes in memory when given (tests, fuzzing),
// else the file at path; nullptr when it cannot be read.
std::unique_ptr<QIODevice> OpenTextDevice(const QString& path, const QByteArray* bytes);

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

// The bytes of a TmcUtf8Source a chunk at a time, for parsers that look one byte ahead.
class TmcUtf8Bytes {
 public:
  explicit TmcUtf8Bytes(TmcUtf8Source* source) : source_(source) {}
  // The next byte without taking it, or takes it; -1 at the end.
  int Peek() {
    if (pos_ >= len_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
  }
  int Get() {
    if (pos_ >= len_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_++]);
  }
  // The bytes buffered from the next one on (empty only at the end); Skip takes n of them.
  QByteArrayView Buffered() {
    if (pos_ >= len_ && !Fill()) return QByteArrayView();
    return QByteArrayView(buffer_.constData() + pos_, len_ - pos_);
  }
  void Skip(qint64 n) { pos_ += n; }

 private:
  bool Fill();
  TmcUtf8Source* source_;
  QByteArray buffer_;
  qint64 pos_ = 0;
  qint64 len_ = 0;
};

}  // namespace mc
