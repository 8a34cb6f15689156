// dBase tables through shapelib's DBF reader. The header is checked here first (field count,
// lengths, record count against the file's size) so that shapelib only ever reads records
// that are there; deleted records are skipped; text is decoded by the code page byte (or a
// .cpg file beside the table), else by the ANSI code page. Memo fields are read from the
// .dbt or .fpt file beside the table.
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>
#include <cmath>
#include <shapefil.h>

#include "base/CodePage.h"
#include "foreign/ForeignData.h"
#include "foreign/MemoFiles.h"

namespace mc {

namespace {

// Language driver ids of the code page byte.
QString CodePageOfLdid(int ldid) {
  struct TEntry {
    int id;
    const char* page;
  };
  static const TEntry table[] = {
      {0x01, "CP437"},  {0x02, "CP850"},  {0x03, "CP1252"}, {0x04, "MACINTOSH"}, {0x08, "CP865"},
      {0x09, "CP437"},  {0x0A, "CP850"},  {0x0B, "CP437"},  {0x0D, "CP437"},     {0x0E, "CP850"},
      {0x0F, "CP437"},  {0x10, "CP850"},  {0x11, "CP437"},  {0x12, "CP850"},     {0x13, "CP932"},
      {0x14, "CP850"},  {0x15, "CP437"},  {0x16, "CP850"},  {0x17, "CP865"},     {0x18, "CP437"},
      {0x19, "CP437"},  {0x1A, "CP850"},  {0x1B, "CP437"},  {0x1C, "CP863"},     {0x1D, "CP850"},
      {0x1F, "CP852"},  {0x22, "CP852"},  {0x23, "CP852"},  {0x24, "CP860"},     {0x25, "CP850"},
      {0x26, "CP866"},  {0x37, "CP850"},  {0x40, "CP852"},  {0x4D, "CP936"},     {0x4E, "CP949"},
      {0x4F, "CP950"},  {0x50, "CP874"},  {0x57, "CP1252"}, {0x58, "CP1252"},    {0x59, "CP1252"},
      {0x64, "CP852"},  {0x65, "CP866"},  {0x66, "CP865"},  {0x67, "CP861"},     {0x6A, "CP737"},
      {0x6B, "CP857"},  {0x78, "CP950"},  {0x79, "CP949"},  {0x7A, "CP936"},     {0x7B, "CP932"},
      {0x7C, "CP874"},  {0x7D, "CP1255"}, {0x7E, "CP1256"}, {0xC8, "CP1250"},    {0xC9, "CP1251"},
      {0xCA, "CP1254"}, {0xCB, "CP1253"}, {0xCC, "CP1257"},
  };
  // A linear search. An id missing from the table gives empty, and the caller then falls back to
  // the ANSI code page.
  for (const TEntry& e : table)
    if (e.id == ldid) return QLatin1String(e.page);
  return QString();
}

// The code page shapelib reports ("LDID/78", or the text of a .cpg file).
QString CodePageOf(const char* reported) {
  QString s = QString::fromLatin1(reported ? reported : "").trimmed();
  // The number after "LDID/" is looked up in the table. An unknown id falls back to the ANSI code
  // page.
  if (s.startsWith(QLatin1String("LDID/"))) {
    const QString page = CodePageOfLdid(s.mid(5).toInt());
    return page.isEmpty() ? AnsiCodePage() : page;
  }
  if (s.isEmpty()) return AnsiCodePage();
  // A .cpg text such as "ANSI 1251" becomes "1251", and being all digits it then becomes "CP1251".
  if (s.startsWith(QLatin1String("ANSI "), Qt::CaseInsensitive)) s = s.mid(5).trimmed();
  bool digits = false;
  s.toInt(&digits);
  if (digits) s = QStringLiteral("CP") + s;
  // A name iconv does not know falls back to the ANSI code page.
  try {
    // Building a decoder is the test of the name. A name refused with TDatabaseError falls back to
    // the ANSI code page.
    TmcTextDecoder probe(s);
    return s;
  } catch (const TDatabaseError&) {
    return AnsiCodePage();
  }
}

// One field descriptor as the header stores it: the name bytes before decoding, the type letter,
// the width in bytes and the decimals.
struct TDbfField {
  QByteArray rawName;
  char type = 'C';
  int width = 0;
  int decimals = 0;
};

class TDbfFile;

// Walks record indices in order and skips deleted records. Row() is the 1-based number of the
// record last looked at, deleted ones included, matching the record + 1 that RowError receives.
class TDbfRows : public TmcRowReader {
 public:
  explicit TDbfRows(TDbfFile& file);
  bool Next(QVariantList& values) override;
  qint64 Row() const override { return record_; }

 private:
  TDbfFile& file_;
  int next_ = 0;
  qint64 record_ = 0;
};

class TDbfFile : public TmcForeignFile {
 public:
  explicit TDbfFile(const QString& path) : TmcForeignFile(path) {
    // The header is checked before shapelib opens the file. shapelib's own field and record counts
    // must then agree with that check.
    CheckHeader();
    handle_ = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!handle_) throw FileError(QStringLiteral("the file is not a dBase table."));
    if (DBFGetFieldCount(handle_) != static_cast<int>(raw_.size()) || DBFGetRecordCount(handle_) != records_) {
      DBFClose(handle_);  // the destructor does not run for a constructor that throws
      handle_ = nullptr;
      throw FileError(QStringLiteral("the table header is damaged."));
    }
    decoder_ = std::make_unique<TmcTextDecoder>(CodePageOf(DBFGetCodePage(handle_)));
    memoPath_ = MemoFileBeside(path, {QStringLiteral(".dbt"), QStringLiteral(".fpt")});
    QStringList names;
    for (const TDbfField& f : raw_) names << decoder_->Decode(f.rawName);
    names = UniqueFieldNames(names);
    // names and raw_ share their indices, so fields_[i] always describes raw_[i].
    for (int i = 0; i < names.size(); ++i) {
      TmcFieldDef d;
      d.Name = names[i];
      const TDbfField& f = raw_[i];
      switch (f.type) {
        case 'C':
          d.Type = TmcFieldType::ftWideString;
          d.Size = f.width;
          break;
        case 'N':
        case 'F':
          // Nine digits without decimals always fit in 32 bits, so such numbers are typed as
          // integers; wider or fractional ones are floats.
          d.Type = f.decimals == 0 && f.width <= 9 ? TmcFieldType::ftInteger : TmcFieldType::ftFloat;
          break;
        case 'I':
        case '+':
          d.Type = TmcFieldType::ftInteger;
          break;
        case 'O':
        case 'B':
          // An 'O' field of 8 bytes is typed as a float; every other 'O' or 'B' field is typed as
          // memo.
          d.Type = f.width == 8 && f.type == 'O' ? TmcFieldType::ftFloat : TmcFieldType::ftMemo;
          break;
        case 'Y':
          d.Type = TmcFieldType::ftCurrency;
          break;
        case 'L':
          d.Type = TmcFieldType::ftBoolean;
          break;
        case 'D':
          d.Type = TmcFieldType::ftDate;
          break;
        case 'T':
        case '@':
          d.Type = TmcFieldType::ftDateTime;
          break;
        default:  // memo, general, picture: kept in the memo file
          d.Type = TmcFieldType::ftMemo;
          break;
      }
      // The declared type is the field's one-letter type code.
      d.DeclaredType = QString(QLatin1Char(f.type));
      d.DisplayWidth = DefaultDisplayWidth(d.Type, d.Size);
      fields_ << d;
    }
  }
  ~TDbfFile() override {
    if (handle_) DBFClose(handle_);
  }

  QStringList TableNames() override { return {FileBaseName(FileName())}; }
  QList<TmcFieldDef> Fields(const QString& table) override {
    RequireSingleTable(table);
    return fields_;
  }
  std::unique_ptr<TmcRowReader> Rows(const QString& table) override {
    RequireSingleTable(table);
    return std::make_unique<TDbfRows>(*this);
  }
  // Reads every record's deletion flag, so the count excludes deleted records and its cost grows
  // with the table.
  qint64 RecordCount(const QString& table) override {
    RequireSingleTable(table);
    qint64 n = 0;
    for (int i = 0; i < records_; ++i)
      if (!DBFIsRecordDeleted(handle_, i)) ++n;
    return n;
  }

  // Reads record i (0-based) into values; false when it is deleted.
  bool Read(int i, QVariantList& values) {
    if (DBFIsRecordDeleted(handle_, i)) return false;
    values.resize(fields_.size());
    for (int f = 0; f < fields_.size(); ++f) values[f] = Value(i, f);
    return true;
  }
  int Records() const { return records_; }

 private:
  void CheckHeader() {
    QFile file(FileName());
    if (!file.open(QIODevice::ReadOnly)) throw FileError(QStringLiteral("the file cannot be read."));
    const qint64 size = file.size();
    const QByteArray head = file.read(32);
    if (head.size() < 32) throw FileError(QStringLiteral("the file is too short for a dBase table."));
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    const int version = h[0];
    if ((version & 0x07) != 0x03 && version != 0x30 && version != 0x31 && version != 0x32 && version != 0xF5)
      throw FileError(QStringLiteral("the file is not a dBase III, IV or 5 table (version byte %1).").arg(version));
    const quint32 records = qFromLittleEndian<quint32>(h + 4);
    const int headerLength = qFromLittleEndian<quint16>(h + 8);
    const int recordLength = qFromLittleEndian<quint16>(h + 10);
    // The header needs its 32 fixed bytes plus at least one more byte, and it cannot be longer
    // than the file.
    if (headerLength < 33 || headerLength > size)
      throw FileError(QStringLiteral("the header length %1 does not fit the file.").arg(headerLength));
    if (recordLength < 1) throw FileError(QStringLiteral("the record length is 0."));
    const QByteArray descriptors = file.read(headerLength - 32);
    // used sums the field widths plus the one deletion-flag byte of each record, to be compared
    // with recordLength.
    int used = 1;  // the deletion flag
    // Descriptors are 32 bytes each and are read up to the 0x0D terminator or the end of the
    // header. An incomplete last descriptor is ignored.
    for (int offset = 0; offset + 32 <= descriptors.size(); offset += 32) {
      const auto* d = reinterpret_cast<const uchar*>(descriptors.constData() + offset);
      if (d[0] == 0x0D) break;
      if (static_cast<int>(raw_.size()) >= kMaxForeignFields)
        throw FileError(QStringLiteral("the table has more than %1 fields.").arg(kMaxForeignFields));
      TDbfField f;
      // A name is at most 11 bytes, cut at its first NUL.
      f.rawName = QByteArray(reinterpret_cast<const char*>(d), 11);
      const int nul = f.rawName.indexOf('\0');
      if (nul >= 0) f.rawName.truncate(nul);
      f.type = static_cast<char>(d[11]);
      f.width = d[16];
      f.decimals = d[17];
      // Example: a width byte of 44 with 1 in the decimals byte gives 44 + 256 = 300.
      if (f.type == 'C') f.width += d[17] * 256;  // long character fields keep the high byte there
      used += f.width;
      raw_.push_back(f);
    }
    if (raw_.empty()) throw FileError(QStringLiteral("the table has no fields."));
    if (used > recordLength)
      throw FileError(QStringLiteral("the fields need %1 bytes but a record holds %2.").arg(used).arg(recordLength));
    // held counts the whole records after the header. A 10,000-byte file with a 97-byte header and
    // 50-byte records holds 9903 / 50 = 198, so a claim of 200 throws. Counts above 0x7FFFFFFF are
    // also refused so that records_ fits an int.
    const qint64 held = (size - headerLength) / recordLength;
    if (records > static_cast<quint64>(held) || records > 0x7FFFFFFF)
      throw FileError(QStringLiteral("the header claims %1 records but the file holds only %2 (it is truncated).")
                          .arg(records)
                          .arg(held));
    records_ = static_cast<int>(records);
  }

  // Fields whose record bytes point into the memo file: memo, general and picture fields, and
  // dBase's binary field (Visual FoxPro's 'B' of 8 bytes is a double).
  static bool IsMemoPointer(const TDbfField& f) {
    switch (f.type) {
      case 'M':
      case 'G':
      case 'P':
        // 10-byte pointers hold the block number as ASCII digits, and 4-byte pointers hold it as a
        // little-endian integer.
        return f.width == 10 || f.width == 4;
      case 'B':
        return f.width == 10;
      default:
        return false;
    }
  }

  // A memo's text; binary memos (pictures, OLE objects) have no text a label can print.
  QVariant Memo(int record, int field) {
    const TDbfField& f = raw_[field];
    quint32 block = 0;
    // The 4-byte form is binary, so the raw record is read. The field is found by adding the
    // earlier widths to the flag byte.
    if (f.width == 4) {
      const char* rec = DBFReadTuple(handle_, record);
      if (!rec) throw RowError(record + 1, QStringLiteral("the record cannot be read."));
      int offset = 1;
      for (int i = 0; i < field; ++i) offset += raw_[i].width;
      block = qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(rec + offset));
    } else {
      const char* raw = DBFReadStringAttribute(handle_, record, field);
      if (!raw) throw RowError(record + 1, QStringLiteral("the record cannot be read."));
      const QByteArray t = QByteArray(raw).trimmed();
      if (t.isEmpty()) return QVariant();
      bool ok = false;
      // Example: "        12" trims to "12", which is block 12. A blank pointer was already
      // answered with null.
      block = t.toUInt(&ok);
      if (!ok)
        throw RowError(record + 1, QStringLiteral("the memo pointer \"%1\" of the field %2 is damaged.")
                                       .arg(QString::fromLatin1(t), fields_[field].Name));
    }
    // Block 0 means there is no memo. General, picture and binary memos give null, since only 'M'
    // is read as text.
    if (block == 0 || f.type != 'M') return QVariant();
    // The memo file is opened on the first memo that needs it, so a table whose memo pointers are
    // all empty reads without one.
    if (!memo_) {
      if (memoPath_.isEmpty())
        throw RowError(record + 1, QStringLiteral("the field %1 keeps its text in a memo file (%2.dbt or %2.fpt) "
                                                  "that is not beside the table.")
                                       .arg(fields_[field].Name, QFileInfo(FileName()).completeBaseName()));
      memo_ = std::make_unique<TmcDbfMemoFile>(memoPath_);
      if (!memo_->IsOpen())
        throw RowError(record + 1, QStringLiteral("the memo file %1 cannot be read.").arg(memo_->Name()));
    }
    QByteArray bytes;
    QString error;
    if (!memo_->Read(block, bytes, error)) throw RowError(record + 1, error);
    while (bytes.endsWith(' ') || bytes.endsWith('\0')) bytes.chop(1);
    // Trailing spaces and NULs that pad the memo are removed by then. A memo of nothing but
    // padding is null.
    if (bytes.isEmpty()) return QVariant();
    return decoder_->Decode(bytes);
  }

  QVariant Value(int record, int field) {
    const TDbfField& f = raw_[field];
    if (IsMemoPointer(f)) return Memo(record, field);
    const char* raw = DBFReadStringAttribute(handle_, record, field);
    if (!raw) throw RowError(record + 1, QStringLiteral("the record cannot be read."));
    QByteArray bytes(raw);
    auto number = [&](bool integer) -> QVariant {
      const QByteArray t = bytes.trimmed();
      // Blank values, values starting with '*', and a lone "." or "-" are null rather than errors.
      if (t.isEmpty() || t.startsWith('*') || t == "." || t == "-") return QVariant();
      bool ok = false;
      if (integer) {
        // In an integer field, text that toLongLong does not accept, such as "12.0", falls through
        // to the double reading.
        const qint64 v = t.toLongLong(&ok);
        if (ok) return v;
      }
      const double d = t.toDouble(&ok);
      // Text that parses neither way, or a result that is infinite or NaN, is an error naming the
      // field.
      if (!ok || !std::isfinite(d))
        throw RowError(record + 1,
                       QStringLiteral("the value \"%1\" of the field %2 is not a number.")
                           .arg(QString::fromLatin1(t), fields_[field].Name));
      return d;
    };
    switch (f.type) {
      case 'C': {
        while (bytes.endsWith(' ')) bytes.chop(1);
        // Character values lose their right padding of spaces but keep their leading spaces. An
        // all-blank value is null.
        if (bytes.isEmpty()) return QVariant();
        return decoder_->Decode(bytes);
      }
      case 'N':
      case 'F':
        return number(fields_[field].Type == TmcFieldType::ftInteger);
      case 'L': {
        const QByteArray t = bytes.trimmed().toUpper();
        // 'T' or 'Y' and 'F' or 'N' are accepted in either case. Anything else, such as '?' or a
        // blank, is null.
        if (t == "T" || t == "Y") return true;
        if (t == "F" || t == "N") return false;
        return QVariant();
      }
      case 'D': {
        const QByteArray t = bytes.trimmed();
        // Dates are yyyyMMdd text. Blank and all-zero dates are null, and any other text that is
        // not a valid date throws.
        if (t.isEmpty() || t == "00000000") return QVariant();
        const QDate d = QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
          throw RowError(record + 1, QStringLiteral("the value \"%1\" of the field %2 is not a date.")
                                         .arg(QString::fromLatin1(t), fields_[field].Name));
        // A date is returned as a date-time at midnight.
        return QDateTime(d, QTime(0, 0));
      }
      case 'I':
      case '+':
        if (f.width == 4 && bytes.size() >= 0) return BinaryField(record, field, 4);
        return QVariant();
      case 'Y':
        return BinaryField(record, field, 8);
      case 'T':
      case '@':
        return BinaryField(record, field, 8);
      case 'O':
        return BinaryField(record, field, 8);
      default:
        return QVariant();
    }
  }

  // Binary fields (Visual FoxPro): read the field's bytes straight from the record.
  QVariant BinaryField(int record, int field, int width) {
    // A width other than the expected one gives null instead of reading bytes beyond the field.
    if (raw_[field].width != width) return QVariant();
    const char* rec = DBFReadTuple(handle_, record);
    if (!rec) throw RowError(record + 1, QStringLiteral("the record cannot be read."));
    int offset = 1;
    for (int i = 0; i < field; ++i) offset += raw_[i].width;
    const auto* p = reinterpret_cast<const uchar*>(rec + offset);
    switch (raw_[field].type) {
      case 'I':
      case '+':
        // A 4-byte signed little-endian integer.
        return static_cast<qint64>(qFromLittleEndian<qint32>(p));
      case 'Y':
        // Currency is a 64-bit integer scaled by 10000: 123450 gives 12.345.
        return static_cast<double>(qFromLittleEndian<qint64>(p)) / 10000.0;
      case 'O': {
        // dBase 7 doubles sort as unsigned big-endian numbers.
        quint64 bits = qFromBigEndian<quint64>(p);
        // A stored positive number has its top bit set, which is cleared here. A negative one is
        // stored with every bit inverted, which is undone here. Example: 1.0 (0x3FF0000000000000)
        // is stored as 0xBFF0000000000000, which has its top bit set and clears back to 1.0.
        bits = (bits & 0x8000000000000000ULL) ? bits & ~0x8000000000000000ULL : ~bits;
        double d;
        memcpy(&d, &bits, 8);
        return std::isfinite(d) ? QVariant(d) : QVariant();
      }
      default: {
        // Date-times ('T', '@') hold a Julian day number and then milliseconds since midnight,
        // both little-endian.
        const qint32 julian = qFromLittleEndian<qint32>(p);
        const qint32 ms = qFromLittleEndian<qint32>(p + 4);
        if (julian == 0) return QVariant();
        const QDate d = QDate::fromJulianDay(julian);
        // An invalid day, or a millisecond count outside 0 to 86,399,999, gives null.
        if (!d.isValid() || ms < 0 || ms >= 86400000) return QVariant();
        return QDateTime(d, QTime::fromMSecsSinceStartOfDay(ms));
      }
    }
  }

  DBFHandle handle_ = nullptr;
  QString memoPath_;
  // Stays null until Memo first needs the memo file.
  std::unique_ptr<TmcDbfMemoFile> memo_;
  std::vector<TDbfField> raw_;
  int records_ = 0;
  QList<TmcFieldDef> fields_;
  // Built in the constructor from the table's code page. It decodes field names, character values
  // and memo text.
  std::unique_ptr<TmcTextDecoder> decoder_;
};

TDbfRows::TDbfRows(TDbfFile& file) : file_(file) {}

bool TDbfRows::Next(QVariantList& values) {
  while (next_ < file_.Records()) {
    const int i = next_++;
    // record_ is set before the read, so Row() and any error raised while reading carry this
    // record's 1-based number.
    record_ = i + 1;
    if (file_.Read(i, values)) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<TmcForeignFile> OpenDbfFile(const QString& path) { return std::make_unique<TDbfFile>(path); }

}  // namespace mc
