#include "foreign/ZipXml.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <algorithm>
#include <limits>
#include <memory>

namespace mc {

namespace {

// minizip reads the zip through these: the file mapped into memory instead of stdio. minizip
// seeks before nearly every small read (it walks an entry's extra field four bytes at a time),
// and through stdio each of those seeks costs system calls: a 600 KB workbook whose entries
// carried 60 KB extra fields took 1.8 s to open, mapped it takes milliseconds.
struct TMappedZip {
  QFile file;
  QByteArray copy;  // when the file cannot be mapped
  const uchar* data = nullptr;
  quint64 size = 0;
  quint64 pos = 0;
};

voidpf ZCALLBACK MappedOpen(voidpf, const void* name, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  auto zip = std::make_unique<TMappedZip>();
  zip->file.setFileName(QFile::decodeName(static_cast<const char*>(name)));
  if (!zip->file.open(QIODevice::ReadOnly)) return nullptr;
  zip->size = static_cast<quint64>(zip->file.size());
  if (zip->size > 0) {
    zip->data = zip->file.map(0, zip->file.size());
    if (!zip->data) {
      zip->copy = zip->file.readAll();
      if (static_cast<quint64>(zip->copy.size()) != zip->size) return nullptr;
      zip->data = reinterpret_cast<const uchar*>(zip->copy.constData());
    }
  }
  return zip.release();
}

uLong ZCALLBACK MappedRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* zip = static_cast<TMappedZip*>(stream);
  if (zip->pos >= zip->size) return 0;
  const quint64 n = std::min<quint64>(size, zip->size - zip->pos);
  std::memcpy(buf, zip->data + zip->pos, n);
  zip->pos += n;
  return static_cast<uLong>(n);
}

uLong ZCALLBACK MappedWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK MappedTell(voidpf, voidpf stream) { return static_cast<TMappedZip*>(stream)->pos; }

long ZCALLBACK MappedSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* zip = static_cast<TMappedZip*>(stream);
  quint64 base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = zip->pos;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = zip->size;
      break;
    default:
      return -1;
  }
  // Like fseek: a position past the end is allowed (reads there return nothing).
  if (offset > std::numeric_limits<quint64>::max() - base) return -1;
  zip->pos = base + offset;
  return 0;
}

int ZCALLBACK MappedClose(voidpf, voidpf stream) {
  delete static_cast<TMappedZip*>(stream);
  return 0;
}

int ZCALLBACK MappedError(voidpf, voidpf) { return 0; }

}  // namespace

unzFile OpenMappedZip(const QString& path) {
  zlib_filefunc64_def functions{};
  functions.zopen64_file = MappedOpen;
  functions.zread_file = MappedRead;
  functions.zwrite_file = MappedWrite;
  functions.ztell64_file = MappedTell;
  functions.zseek64_file = MappedSeek;
  functions.zclose_file = MappedClose;
  functions.zerror_file = MappedError;
  functions.opaque = nullptr;
  return unzOpen2_64(QFile::encodeName(path).constData(), &functions);
}


// minizip walks the zip's central directory by the lengths each entry gives and steps
// through an entry's extra field four bytes at a time, reading past the end of the file
// when the field claims more than is there: 64 KB of claimed extra field cost some 50,000
// system calls each time an entry is looked at, and every part opened looks at them again.
// So the directory is walked once here: every entry must lie whole inside it.
void CheckZipDirectory(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  auto FileError = [&](const QString& what) { return TDatabaseError(QStringLiteral("%1: %2").arg(name, what)); };
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;  // minizip reports the file it cannot open
  const qint64 size = file.size();
  constexpr qint64 kEndRecord = 22;  // the end of central directory record without its comment
  if (size < kEndRecord) throw FileError(QStringLiteral("the workbook is damaged: it is not a zip archive."));
  // The end record is the last one in the final 64 KB (its comment is at most 65535 bytes).
  const qint64 tailStart = std::max<qint64>(0, size - kEndRecord - 0xFFFF);
  if (!file.seek(tailStart)) throw FileError(QStringLiteral("the file cannot be read."));
  const QByteArray tail = file.read(size - tailStart);
  const qsizetype end = tail.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
  if (end < 0 || tail.size() - end < kEndRecord)
    return;  // minizip refuses it with its own message
  const auto* e = reinterpret_cast<const uchar*>(tail.constData() + end);
  const quint32 entries = qFromLittleEndian<quint16>(e + 10);
  const quint32 dirSize = qFromLittleEndian<quint32>(e + 12);
  const quint32 dirOffset = qFromLittleEndian<quint32>(e + 16);
  if (entries == 0xFFFF || dirSize == 0xFFFFFFFFu || dirOffset == 0xFFFFFFFFu)
    return;  // a zip64 directory: its own records give the numbers
  const qint64 endAt = tailStart + end;
  if (qint64(dirOffset) + dirSize > endAt) return;  // minizip refuses it
  // minizip finds the directory right before the end record (data may precede the zip).
  const qint64 dirStart = endAt - dirSize;
  if (!file.seek(dirStart)) throw FileError(QStringLiteral("the file cannot be read."));
  const QByteArray dir = file.read(dirSize);
  if (dir.size() != qsizetype(dirSize)) throw FileError(QStringLiteral("the file cannot be read."));
  constexpr qsizetype kEntry = 46;  // a central directory entry without name, extra field and comment
  qsizetype at = 0;
  for (quint32 i = 0; i < entries; ++i) {
    if (dir.size() - at < kEntry || !dir.mid(at, 4).startsWith(QByteArrayLiteral("PK\x01\x02")))
      throw FileError(QStringLiteral("the workbook is damaged: the zip directory ends after %1 of its %2 entries.")
                          .arg(i)
                          .arg(entries));
    const auto* c = reinterpret_cast<const uchar*>(dir.constData() + at);
    const qsizetype whole = kEntry + qFromLittleEndian<quint16>(c + 28) + qFromLittleEndian<quint16>(c + 30) +
                            qFromLittleEndian<quint16>(c + 32);
    if (dir.size() - at < whole)
      throw FileError(QStringLiteral("the workbook is damaged: the entry %1 of the zip directory runs past its end.")
                          .arg(i + 1));
    at += whole;
  }
}

}  // namespace mc
