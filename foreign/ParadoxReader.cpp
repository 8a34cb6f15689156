// Paradox tables (.db) through pxlib. The header is checked first (record and field counts,
// sizes against the file) and the data block chain is walked once (pxlib follows it without
// bounds: a chain that loops or leaves the file would never end); text is decoded by the
// table's code page. Memo text is read from
// the .mb file beside the table (short memos live in the record itself).
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <cmath>
#include <vector>

extern "C" {
#include <paradox.h>
// pxlib's block decryption (exported by libpx, not declared in its header): the reader walks
// the data block chain of an encrypted table with the same key pxlib will use.
void px_decrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long encryption, unsigned long blocksize,
                         unsigned long blockno);
}

#include "base/CodePage.h"
#include "foreign/ForeignData.h"
#include "foreign/MemoFiles.h"

namespace mc {

namespace {

// Collects the first error message pxlib reports for a document; a pointer to it is handed to
// PX_new3 as the handler's user data.
struct TPxErrors {
  QString text;
};

void PxErrorHandler(pxdoc_t*, int type, const char* msg, void* data) {
  auto* errors = static_cast<TPxErrors*>(data);
  // Warnings are ignored, and only the first error is kept so the earliest cause is reported; Read
  // clears the text before each record so a message belongs to that record.
  if (errors && type != PX_Warning && errors->text.isEmpty()) errors->text = QString::fromLocal8Bit(msg ? msg : "");
}

class TParadoxFile;

// Hands out the table's records in file order by index; it holds a reference, so the TParadoxFile
// that made it must outlive it.
class TParadoxRows : public TmcRowReader {
 public:
  explicit TParadoxRows(TParadoxFile& file) : file_(file) {}
  bool Next(QVariantList& values) override;
  // The number of records handed out so far, which is also the index of the next one.
  qint64 Row() const override { return next_; }

 private:
  TParadoxFile& file_;
  int next_ = 0;
};

class TParadoxFile : public TmcForeignFile {
 public:
  explicit TParadoxFile(const QString& path) : TmcForeignFile(path) {
    // CheckHeader runs before pxlib is started or given the file, so a header or block chain that
    // pxlib would follow without bounds is refused first; it also sets records_, which Open then
    // compares with pxlib's own count.
    CheckHeader();
    // PX_boot runs once per process: the static local's initializer is run only once, even when
    // several tables are opened.
    static const bool booted = [] {
      PX_boot();
      return true;
    }();
    (void)booted;
    doc_ = PX_new3(PxErrorHandler, nullptr, nullptr, nullptr, &errors_);
    if (!doc_) throw FileError(QStringLiteral("the Paradox reader cannot start."));
    try {
      Open(path);
    } catch (...) {
      Release();  // the destructor does not run for a constructor that throws
      throw;
    }
  }

  // Also used by the constructor's catch, so it must work on a half-built object: PX_close runs
  // only when pxlib opened a stream, and doc_ is nulled so the destructor cannot free it twice.
  void Release() {
    if (doc_) {
      if (doc_->px_stream) PX_close(doc_);
      PX_delete(doc_);
      doc_ = nullptr;
    }
  }

  void Open(const QString& path) {
    if (PX_open_file(doc_, QFile::encodeName(path).constData()) < 0)
      throw FileError(QStringLiteral("the file is not a Paradox table (%1).").arg(errors_.text));
    pxhead_t* head = doc_->px_head;
    if (!head || head->px_numfields < 1 || head->px_numfields > kMaxForeignFields)
      throw FileError(QStringLiteral("the table header is damaged."));
    // Read walks each record by adding up field lengths over a buffer of px_recordsize bytes, so
    // the sum must match exactly or the last fields would fall outside the buffer.
    int used = 0;
    for (int i = 0; i < head->px_numfields; ++i) used += head->px_fields[i].px_flen;
    if (used != head->px_recordsize || head->px_numrecords != records_)
      throw FileError(QStringLiteral("the table header is damaged (field lengths and record size differ)."));
    recordSize_ = head->px_recordsize;
    // A code page of 850, for example, becomes the iconv name "CP850"; 0 or less uses the ANSI
    // code page directly.
    const int page = head->px_doscodepage;
    // A code page iconv does not know (a damaged header) falls back to the ANSI code page.
    try {
      decoder_ = std::make_unique<TmcTextDecoder>(page > 0 ? QStringLiteral("CP%1").arg(page) : AnsiCodePage());
    } catch (const TDatabaseError&) {
      decoder_ = std::make_unique<TmcTextDecoder>(AnsiCodePage());
    }
    QStringList names;
    // Field names are decoded with the table's code page, then passed through UniqueFieldNames
    // before they are used.
    for (int i = 0; i < head->px_numfields; ++i) names << decoder_->Decode(QByteArray(head->px_fields[i].px_fname));
    names = UniqueFieldNames(names);
    for (int i = 0; i < head->px_numfields; ++i) {
      const pxfield_t& pf = head->px_fields[i];
      // pxlib copies a number field by the length the header gives into a buffer of the
      // type's own size: a length that does not fit the type is refused.
      const int fixed = FixedLength(pf.px_ftype);
      if (fixed > 0 && pf.px_flen != fixed)
        throw FileError(QStringLiteral("the table header is damaged: the field %1 is %2 bytes long; a field of its "
                                       "type takes %3.")
                            .arg(names[i])
                            .arg(pf.px_flen)
                            .arg(fixed));
      TmcFieldDef f;
      f.Name = names[i];
      switch (pf.px_ftype) {
        case pxfAlpha:
          f.Type = TmcFieldType::ftWideString;
          f.Size = pf.px_flen;
          break;
        case pxfDate:
          f.Type = TmcFieldType::ftDate;
          break;
        case pxfShort:
          f.Type = TmcFieldType::ftSmallint;
          break;
        case pxfLong:
          f.Type = TmcFieldType::ftInteger;
          break;
        case pxfAutoInc:
          f.Type = TmcFieldType::ftAutoInc;
          break;
        case pxfCurrency:
          f.Type = TmcFieldType::ftCurrency;
          break;
        case pxfNumber:
          f.Type = TmcFieldType::ftFloat;
          break;
        case pxfLogical:
          f.Type = TmcFieldType::ftBoolean;
          break;
        case pxfTime:
          f.Type = TmcFieldType::ftTime;
          break;
        case pxfTimestamp:
          f.Type = TmcFieldType::ftDateTime;
          break;
        // The default branch covers every type not named above, so any unlisted type becomes a
        // memo field here; Read turns only the two memo BLOb types into text and leaves the rest
        // null.
        default:  // memos and binary data, kept in the .mb file
          f.Type = TmcFieldType::ftMemo;
          break;
      }
      f.DisplayWidth = DefaultDisplayWidth(f.Type, f.Size);
      fields_ << f;
    }
  }
  ~TParadoxFile() override { Release(); }

  QStringList TableNames() override { return {FileBaseName(FileName())}; }
  QList<TmcFieldDef> Fields(const QString& table) override {
    RequireSingleTable(table);
    return fields_;
  }
  std::unique_ptr<TmcRowReader> Rows(const QString& table) override {
    RequireSingleTable(table);
    return std::make_unique<TParadoxRows>(*this);
  }
  qint64 RecordCount(const QString& table) override {
    RequireSingleTable(table);
    return records_;
  }
  int Records() const { return records_; }

  // recno is zero-based; errors report it plus one. Every field whose value is missing, out of
  // range or unreadable is stored as a null QVariant, so values always has one entry per field.
  void Read(int recno, QVariantList& values) {
    QByteArray data(recordSize_, '\0');
    errors_.text.clear();
    if (!PX_get_record(doc_, recno, data.data()))
      throw RowError(recno + 1, QStringLiteral("the record cannot be read (%1).").arg(errors_.text));
    pxhead_t* head = doc_->px_head;
    values.resize(fields_.size());
    int offset = 0;
    for (int i = 0; i < fields_.size(); ++i) {
      const pxfield_t& pf = head->px_fields[i];
      char* p = data.data() + offset;
      offset += pf.px_flen;
      QVariant v;
      switch (pf.px_ftype) {
        case pxfAlpha: {
          char* text = nullptr;
          if (PX_get_data_alpha(doc_, p, pf.px_flen, &text) > 0 && text) {
            // The length is capped at the field length, so text that fills the field with no zero
            // byte is never read past it.
            v = decoder_->Decode(QByteArray(text, static_cast<int>(qstrnlen(text, pf.px_flen))));
            doc_->free(doc_, text);
            // Empty text is stored as null, the same as a field pxlib reports as having no value.
            if (v.toString().isEmpty()) v = QVariant();
          }
          break;
        }
        case pxfDate: {
          long days = 0;
          // Only day counts from 1 to 3652058 are converted; 0, negatives and larger values stay
          // null.
          if (PX_get_data_long(doc_, p, pf.px_flen, &days) > 0 && days > 0 && days < 3652059) {
            int y = 0, m = 0, d = 0;
            PX_SdnToGregorian(days + 1721425, &y, &m, &d);
            const QDate date(y, m, d);
            if (date.isValid()) v = QDateTime(date, QTime(0, 0));
          }
          break;
        }
        case pxfShort: {
          short s = 0;
          if (PX_get_data_short(doc_, p, pf.px_flen, &s) > 0) v = static_cast<qint64>(s);
          break;
        }
        case pxfLong:
        case pxfAutoInc: {
          long l = 0;
          if (PX_get_data_long(doc_, p, pf.px_flen, &l) > 0) v = static_cast<qint64>(l);
          break;
        }
        case pxfCurrency:
        case pxfNumber: {
          double d = 0;
          if (PX_get_data_double(doc_, p, pf.px_flen, &d) > 0 && std::isfinite(d)) v = d;
          break;
        }
        case pxfLogical: {
          char b = 0;
          if (PX_get_data_byte(doc_, p, pf.px_flen, &b) > 0) v = b != 0;
          break;
        }
        case pxfTime: {
          long ms = 0;
          // The value is milliseconds since midnight; anything outside one day (0 to 86399999)
          // stays null, and the date part is fixed at 1899-12-30.
          if (PX_get_data_long(doc_, p, pf.px_flen, &ms) > 0 && ms >= 0 && ms < 86400000)
            v = QDateTime(QDate(1899, 12, 30), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
          break;
        }
        case pxfTimestamp: {
          double ms = 0;
          // The value is milliseconds counted in days from the same origin as pxfDate: whole days
          // give the date and the remainder the time of day. For example, 3 × 86400000 + 5000
          // gives days 3 and rest 5000, i.e. 00:00:05.
          if (PX_get_data_double(doc_, p, pf.px_flen, &ms) > 0 && std::isfinite(ms) && ms > 0 && ms < 3.2e14) {
            const double days = std::floor(ms / 86400000.0);
            int y = 0, m = 0, d = 0;
            PX_SdnToGregorian(static_cast<long>(days) + 1721425, &y, &m, &d);
            const QDate date(y, m, d);
            const int rest = static_cast<int>(ms - days * 86400000.0);
            // qBound keeps the time inside one day in case the double subtraction lands just
            // outside it.
            if (date.isValid()) v = QDateTime(date, QTime::fromMSecsSinceStartOfDay(qBound(0, rest, 86399999)));
          }
          break;
        }
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb:
          v = Memo(recno, i, p, pf.px_flen);
          break;
        default:  // binary blobs, OLE objects and graphics have no text a label can print
          break;
      }
      values[i] = v;
    }
  }

 private:
  // Short memos are taken from the record bytes. The .mb file is opened only when a field first
  // needs it and is then kept in memo_ for later rows, so a table whose memos all fit in the
  // records never needs the file. Trailing zero bytes are dropped, and an empty memo is null.
  QVariant Memo(int recno, int field, const char* data, int len) {
    QByteArray bytes;
    bool needsFile = false;
    // ReadInRecord fills bytes and returns true when the memo lives in the record; false means the
    // text must come from the .mb file.
    if (!TmcParadoxMemoFile::ReadInRecord(data, len, bytes, needsFile)) {
      if (!memo_) {
        const QString path = MemoFileBeside(FileName(), {QStringLiteral(".mb")});
        if (path.isEmpty())
          throw RowError(recno + 1, QStringLiteral("the field %1 keeps its text in a memo file (%2.mb) that is not "
                                                   "beside the table.")
                                        .arg(fields_[field].Name, FileBaseName(FileName())));
        memo_ = std::make_unique<TmcParadoxMemoFile>(path);
        if (!memo_->IsOpen())
          throw RowError(recno + 1, QStringLiteral("the memo file %1 cannot be read.").arg(memo_->Name()));
      }
      QString error;
      if (!memo_->Read(data, len, bytes, error)) throw RowError(recno + 1, error);
    }
    while (bytes.endsWith('\0')) bytes.chop(1);
    if (bytes.isEmpty()) return QVariant();
    return decoder_->Decode(bytes);
  }

  // The length of a field of a fixed-size type (0 for the others).
  static int FixedLength(int type) {
    switch (type) {
      case pxfLogical:
        return 1;
      case pxfShort:
        return 2;
      case pxfDate:
      case pxfLong:
      case pxfAutoInc:
      case pxfTime:
        return 4;
      case pxfCurrency:
      case pxfNumber:
      case pxfTimestamp:
        return 8;
      default:
        return 0;
    }
  }

  // Reads the fixed 0x58-byte header with QFile and checks its counts against the file size. For
  // example, a 2 KB block size (maxTableSize 2), headerSize 2048 and a file of 8192 bytes gives 3
  // blocks; with recordSize 30 a block holds (2048 - 6) / 30 = 68 records, so at most 204 records
  // are accepted.
  void CheckHeader() {
    QFile file(FileName());
    if (!file.open(QIODevice::ReadOnly)) throw FileError(QStringLiteral("the file cannot be read."));
    const qint64 size = file.size();
    const QByteArray head = file.read(0x58);
    if (head.size() < 0x58) throw FileError(QStringLiteral("the file is too short for a Paradox table."));
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    const int recordSize = qFromLittleEndian<quint16>(h + 0x00);
    const int headerSize = qFromLittleEndian<quint16>(h + 0x02);
    const int fileType = h[0x04];
    const int maxTableSize = h[0x05];
    const quint32 records = qFromLittleEndian<quint32>(h + 0x06);
    const int fileBlocks = qFromLittleEndian<quint16>(h + 0x0C);
    const int fields = qFromLittleEndian<quint16>(h + 0x21);
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
      throw FileError(QStringLiteral("the file is not a Paradox data table (file type %1).").arg(fileType));
    if (headerSize < 0x58 || headerSize > size)
      throw FileError(QStringLiteral("the header size %1 does not fit the file.").arg(headerSize));
    if (recordSize < 1) throw FileError(QStringLiteral("the record size is 0."));
    if (fields < 1 || fields > kMaxForeignFields)
      throw FileError(QStringLiteral("the header claims %1 fields; a table has 1 to %2.").arg(fields).arg(kMaxForeignFields));
    if (maxTableSize < 1 || maxTableSize > 32)
      throw FileError(QStringLiteral("the block size %1 KB is not one of Paradox's.").arg(maxTableSize));
    const qint64 blockSize = qint64(maxTableSize) * 1024;
    // Integer division drops a partial block at the end of the file; only whole blocks count.
    const qint64 blocks = (size - headerSize) / blockSize;
    if (fileBlocks > blocks)
      throw FileError(QStringLiteral("the header claims %1 blocks but the file holds %2 (it is truncated).")
                          .arg(fileBlocks)
                          .arg(blocks));
    // Each block spends 6 bytes on its own header; the rest holds whole records.
    const qint64 held = blocks * ((blockSize - 6) / recordSize);
    // Counts above 0x7FFFFFFF are refused because records_ is an int.
    if (records > static_cast<quint64>(held) || records > 0x7FFFFFFF)
      throw FileError(QStringLiteral("the header claims %1 records but the file holds at most %2 (it is truncated).")
                          .arg(records)
                          .arg(held));
    records_ = static_cast<int>(records);
    CheckBlockChain(file, h, headerSize, blockSize, blocks, recordSize);
  }

  // Follows the data block chain from the first block the way pxlib's open does: every block
  // number must lie within the file, no block may come twice, and a block holds no more
  // records than fit in it. Encrypted tables are decrypted block by block first, as pxlib does.
  void CheckBlockChain(QFile& file, const uchar* h, int headerSize, qint64 blockSize, qint64 blocks, int recordSize) {
    const quint32 encryption1 = qFromLittleEndian<quint32>(h + 0x25);
    quint32 encryption = encryption1;
    if (encryption1 == 0xFF00FF00u) {
      // The key then lives in the second part of the header, which only tables of format
      // version 4.0 to 7 have (version bytes 5 to 12).
      const int version = h[0x39];
      if (version < 5 || version > 12)
        throw FileError(QStringLiteral("the table is damaged: it is marked encrypted but its header holds no key."));
      if (!file.seek(0x5C)) throw FileError(QStringLiteral("the file cannot be read."));
      const QByteArray key = file.read(4);
      if (key.size() < 4) throw FileError(QStringLiteral("the file is too short for a Paradox table."));
      encryption = qFromLittleEndian<quint32>(key.constData());
    }
    // pxlib reads the key as a sign-extended long.
    const auto key = static_cast<unsigned long>(static_cast<long>(static_cast<qint32>(encryption)));
    const qint64 perBlock = (blockSize - 6) / recordSize;
    // Block numbers run from 1 to blocks, so the vector has one extra slot and slot 0 is unused; a
    // next-block number of 0 ends the chain.
    std::vector<bool> seen(static_cast<size_t>(blocks) + 1, false);
    QByteArray block(static_cast<qsizetype>(blockSize), '\0');
    // The chain starts at the first-block number in the header; an empty table, where that number
    // is 0, passes without reading any block.
    quint32 number = qFromLittleEndian<quint16>(h + 0x0E);
    while (number != 0) {
      if (number > blocks)
        throw FileError(QStringLiteral("the table is damaged: the data block chain names block %1, but the file holds "
                                       "blocks 1 to %2.")
                            .arg(number)
                            .arg(blocks));
      // A block seen twice means the chain loops; without this check the walk, like pxlib's, would
      // never end.
      if (seen[number])
        throw FileError(QStringLiteral("the table is damaged: the data block chain comes back to block %1.").arg(number));
      seen[number] = true;
      const qint64 at = headerSize + (number - 1) * blockSize;
      if (!file.seek(at)) throw FileError(QStringLiteral("the file cannot be read."));
      // Without encryption only the 6-byte block header is needed: the next block number at offset
      // 0 and the last record's offset at 4. Encrypted blocks are decrypted whole, so the whole
      // block is read.
      qsizetype want = encryption != 0 ? block.size() : 6;
      if (file.read(block.data(), want) != want) throw FileError(QStringLiteral("the file cannot be read."));
      auto* bytes = reinterpret_cast<uchar*>(block.data());
      if (encryption != 0)
        px_decrypt_db_block(bytes, bytes, key, static_cast<unsigned long>(blockSize), number);
      const int lastOffset = qFromLittleEndian<qint16>(bytes + 4);
      // The offset is that of the last record, so it gives the count minus one. With recordSize
      // 30, an offset of 60 means 3 records and -30 means an empty block (0).
      const int held = lastOffset / recordSize + 1;
      if (held < 0 || held > perBlock)
        throw FileError(QStringLiteral("the table is damaged: the data block %1 claims %2 records; a block holds 0 to %3.")
                            .arg(number)
                            .arg(held)
                            .arg(perBlock));
      number = qFromLittleEndian<quint16>(bytes);
    }
  }

  // Owned; freed only through Release.
  pxdoc_t* doc_ = nullptr;
  std::unique_ptr<TmcParadoxMemoFile> memo_;
  TPxErrors errors_;
  // Set by CheckHeader from the header before pxlib opens the file; Open requires pxlib's count to
  // agree.
  int records_ = 0;
  int recordSize_ = 0;
  QList<TmcFieldDef> fields_;
  std::unique_ptr<TmcTextDecoder> decoder_;
};

bool TParadoxRows::Next(QVariantList& values) {
  // Records are read by index in order, from 0 to Records() - 1; after the last one every call
  // returns false.
  if (next_ >= file_.Records()) return false;
  file_.Read(next_, values);
  ++next_;
  return true;
}

}  // namespace

// Any FileError from the header checks or from pxlib's open reaches the caller, and no file object
// is returned.
std::unique_ptr<TmcForeignFile> OpenParadoxFile(const QString& path) { return std::make_unique<TParadoxFile>(path); }

}  // namespace mc
