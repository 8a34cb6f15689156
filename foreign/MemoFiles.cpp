/*
 * Finds and reads the memo files beside dBase, FoxPro and Paradox tables. MemoFileBeside locates
 * the file. TmcMemoFile opens it read-only once and keeps its size. Each read here goes through
 * ReadAt, which checks the range against that size and a 16 MB cap before seeking. The
 * TmcDbfMemoFile constructor reads the header to choose the FoxPro, dBase IV or dBase III layout,
 * and Read uses that layout to turn a block number into bytes. TmcParadoxMemoFile decodes the
 * 10-byte pointer that ends a field and takes the blob from the record itself or from a type 2 or
 * type 3 block.
 */
#include "foreign/MemoFiles.h"

#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

namespace mc {

namespace {
// 16 << 20 is 16,777,216 bytes; the messages print kMaxMemoBytes >> 20, which is 16.
constexpr qint64 kMaxMemoBytes = 16 << 20;  // one memo
}  // namespace

QString MemoFileBeside(const QString& tablePath, const QStringList& suffixes) {
  const QFileInfo info(tablePath);
  const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
  for (const QString& s : suffixes)
    for (const QString& variant : {s, s.toLower(), s.toUpper()}) {
      const QString candidate = base + variant;
      if (QFileInfo(candidate).isFile()) return candidate;
    }
  return QString();
}

TmcMemoFile::TmcMemoFile(const QString& path) : file_(path) {
  // An empty path or a failed open leaves size_ at 0, so IsOpen is false and any non-empty ReadAt
  // fails.
  if (!path.isEmpty() && file_.open(QIODevice::ReadOnly)) size_ = file_.size();
}

QString TmcMemoFile::Name() const { return QFileInfo(file_.fileName()).fileName(); }

bool TmcMemoFile::ReadAt(qint64 offset, qint64 size, QByteArray& out, QString& error) {
  // Comparing size with size_ - offset avoids overflowing offset + size. With size_ 100, offset 90
  // and size 20, the check 20 > 10 refuses the read.
  if (offset < 0 || size < 0 || offset > size_ || size > size_ - offset) {
    error = QStringLiteral("the memo at byte %1 (%2 bytes) lies outside the memo file %3 (it is truncated or damaged).")
                .arg(offset)
                .arg(size)
                .arg(Name());
    return false;
  }
  if (size > kMaxMemoBytes) {
    error = QStringLiteral("a memo of the memo file %1 is larger than %2 MB.").arg(Name()).arg(kMaxMemoBytes >> 20);
    return false;
  }
  out.resize(size);
  // A short read counts as a failure, the same as a failed seek.
  if (!file_.seek(offset) || file_.read(out.data(), size) != size) {
    error = QStringLiteral("the memo file %1 cannot be read.").arg(Name());
    return false;
  }
  return true;
}

// --- dBase and FoxPro -------------------------------------------------------

TmcDbfMemoFile::TmcDbfMemoFile(const QString& path) : TmcMemoFile(path) {
  if (!IsOpen()) return;
  fox_ = path.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive);
  QByteArray head;
  QString ignored;
  // A file smaller than 8 bytes keeps the defaults: 512-byte blocks, read as dBase III.
  if (!ReadAt(0, qMin<qint64>(size_, 24), head, ignored) || head.size() < 8) return;
  const auto* h = reinterpret_cast<const uchar*>(head.constData());
  if (fox_) {
    // The FoxPro block size is the big-endian pair at header bytes 6–7.
    blockSize_ = qFromBigEndian<quint16>(h + 6);
    if (blockSize_ == 0) blockSize_ = 64;  // old FoxPro files leave it 0
  } else if (head.size() >= 22) {
    // A value that is not a multiple of 64 within 64..32768 leaves 512 and the dBase III layout.
    const int size = qFromLittleEndian<quint16>(h + 20);
    // dBase IV states its block size here; dBase III leaves it 0 and uses 512.
    if (size >= 64 && size <= 32768 && size % 64 == 0) {
      blockSize_ = size;
      dbase4_ = true;
    }
  }
}

bool TmcDbfMemoFile::Read(quint32 block, QByteArray& out, QString& error) {
  out.clear();
  if (block == 0) return true;
  // The product is widened to qint64 so a large block number cannot overflow. For example, block 3
  // of 512-byte blocks starts at byte 1536.
  const qint64 at = qint64(block) * blockSize_;
  if (at >= size_) {
    error = QStringLiteral("the memo block %1 lies outside the memo file %2 (it is truncated or damaged).")
                .arg(block)
                .arg(Name());
    return false;
  }
  QByteArray head;
  // Near the end of the file, fewer than 8 header bytes are read.
  if (!ReadAt(at, qMin<qint64>(8, size_ - at), head, error)) return false;
  const auto* h = reinterpret_cast<const uchar*>(head.constData());
  if (fox_) {
    if (head.size() < 8) return ReadAt(at, 8, head, error);  // reports the truncation
    // The FoxPro length is big-endian at bytes 4–7 and does not count the 8-byte header.
    const quint32 length = qFromBigEndian<quint32>(h + 4);
    return ReadAt(at + 8, length, out, error);
  }
  if (dbase4_) {
    if (head.size() < 8 || h[0] != 0xFF || h[1] != 0xFF || h[2] != 0x08 || h[3] != 0x00) {
      error = QStringLiteral("the memo block %1 of the memo file %2 is damaged.").arg(block).arg(Name());
      return false;
    }
    const quint32 length = qFromLittleEndian<quint32>(h + 4);  // includes these 8 bytes
    if (length < 8) {
      error = QStringLiteral("the memo block %1 of the memo file %2 is damaged.").arg(block).arg(Name());
      return false;
    }
    // A stated length of 20 yields 12 bytes of text after the header.
    return ReadAt(at + 8, length - 8, out, error);
  }
  // dBase III: the text runs to the first end-of-file mark (or the end of the file).
  const qint64 chunk = 4096;
  // The text is scanned in 4 KB chunks. The size cap is checked after each chunk, so a memo
  // without a mark stops once it passes 16 MB.
  for (qint64 pos = at; pos < size_; pos += chunk) {
    QByteArray part;
    if (!ReadAt(pos, qMin(chunk, size_ - pos), part, error)) return false;
    const qsizetype end = part.indexOf('\x1A');
    if (end >= 0) {
      out += part.left(end);
      return true;
    }
    out += part;
    if (out.size() > kMaxMemoBytes) {
      error = QStringLiteral("a memo of the memo file %1 is larger than %2 MB.").arg(Name()).arg(kMaxMemoBytes >> 20);
      return false;
    }
  }
  // Reaching the end of the file without a 0x1A returns everything read so far.
  return true;
}

// --- Paradox ------------------------------------------------------------------

namespace {

struct TBlobPointer {
  quint32 offset = 0;
  quint32 length = 0;
};

TBlobPointer PointerOf(const char* field, int len) {
  // The pointer's offset is read from the first 4 of the last 10 bytes and its length from the
  // next 4.
  const auto* p = reinterpret_cast<const uchar*>(field + len - 10);
  return {qFromLittleEndian<quint32>(p), qFromLittleEndian<quint32>(p + 4)};
}

}  // namespace

TmcParadoxMemoFile::TmcParadoxMemoFile(const QString& path) : TmcMemoFile(path) {}

bool TmcParadoxMemoFile::ReadInRecord(const char* field, int len, QByteArray& out, bool& needsFile) {
  out.clear();
  needsFile = false;
  if (len < 10) return true;
  const TBlobPointer ptr = PointerOf(field, len);
  if (ptr.length == 0) return true;
  // A blob fits in the record when it fits in the bytes before the pointer: a 20-byte field holds
  // up to 10.
  if (ptr.length <= static_cast<quint32>(len - 10)) {
    out = QByteArray(field, static_cast<int>(ptr.length));
    return true;
  }
  needsFile = true;
  // False with needsFile set tells the caller the blob must come from the memo file.
  return false;
}

bool TmcParadoxMemoFile::Read(const char* field, int len, QByteArray& out, QString& error) {
  bool needsFile = false;
  if (ReadInRecord(field, len, out, needsFile) || !needsFile) return true;
  const TBlobPointer ptr = PointerOf(field, len);
  // The low byte is the index inside the block, and the rest is the block's byte offset. For
  // example, 0x12305 gives block 0x12300 and index 5.
  const int index = static_cast<int>(ptr.offset & 0xFF);
  const qint64 block = ptr.offset & 0xFFFFFF00u;
  QByteArray head;
  if (index == 0xFF) {
    // A blob of its own: type 2, chunk count, length, modification number, then the data.
    if (!ReadAt(block, 9, head, error)) return false;
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    // Header bytes 3–6 must repeat the pointer's length.
    if (h[0] != 2 || qFromLittleEndian<quint32>(h + 3) != ptr.length) {
      error = QStringLiteral("the blob at byte %1 of the memo file %2 is damaged.").arg(block).arg(Name());
      return false;
    }
    return ReadAt(block + 9, ptr.length, out, error);
  }
  // A block of small blobs: type 3, then 64 pointers of 5 bytes from byte 12 (offset in
  // 16-byte units, length in 16-byte units rounded up, modification number, length mod 16).
  if (index >= 64 || !ReadAt(block, 12 + 64 * 5, head, error)) {
    // error is still empty only when the index was out of range, since ReadAt sets it on failure.
    if (error.isEmpty())
      error = QStringLiteral("the blob pointer %1 of the memo file %2 is damaged.").arg(ptr.offset).arg(Name());
    return false;
  }
  const auto* h = reinterpret_cast<const uchar*>(head.constData());
  const uchar* entry = h + 12 + index * 5;
  const quint32 units = entry[1];
  // The length must fall in the entry's last 16-byte unit: with 3 units, it must be 33 to 48.
  if (h[0] != 3 || units == 0 || ptr.length > units * 16 || ptr.length <= (units - 1) * 16) {
    error = QStringLiteral("the blob pointer %1 of the memo file %2 is damaged.").arg(ptr.offset).arg(Name());
    return false;
  }
  const qint64 at = block + qint64(entry[0]) * 16;
  // The blob must lie inside the 4096-byte block.
  if (at + ptr.length > block + 4096) {
    error = QStringLiteral("the blob pointer %1 of the memo file %2 is damaged.").arg(ptr.offset).arg(Name());
    return false;
  }
  return ReadAt(at, ptr.length, out, error);
}

}  // namespace mc
