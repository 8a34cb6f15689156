// Excel 97–2003 workbooks (.xls, BIFF8) through FreeXL: each worksheet is a table
// ("Sheet1$"), its first row with a value names the fields, the kinds of the first data
// rows type the columns.
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QtEndian>
#include <cmath>
#include <cstring>
#include <vector>
#include <freexl.h>

#include "foreign/ChildProcess.h"
#include "foreign/ForeignData.h"

namespace mc {

namespace {

constexpr int kTypeGuessRows = 8;

enum class TXlsKind { xkEmpty, xkNumber, xkDate, xkText };

class TXlsFile;

class TXlsRows : public TmcRowReader {
 public:
  TXlsRows(TXlsFile& file, int sheet, QList<TmcFieldDef> fields, unsigned header);
  bool Next(QVariantList& values) override;
  qint64 Row() const override { return row_ + 1; }

 private:
  TXlsFile& file_;
  int sheet_;
  QList<TmcFieldDef> fields_;
  unsigned next_;
  qint64 row_ = 0;
};

class TXlsFile : public TmcForeignFile {
 public:
  explicit TXlsFile(const QString& path) : TmcForeignFile(path) {
    CheckCompoundFile(path);
    CheckInChildProcess(path);
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle_);
    if (rc != FREEXL_OK) {
      handle_ = nullptr;
      throw FileError(QStringLiteral("the file is not an Excel 97-2003 workbook or is damaged (FreeXL error %1).").arg(rc));
    }
    try {
      unsigned int sheets = 0;
      if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        throw FileError(QStringLiteral("the workbook's sheets cannot be read."));
      for (unsigned i = 0; i < sheets && i < 4096; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
          throw FileError(QStringLiteral("the name of sheet %1 cannot be read.").arg(i + 1));
        names_ << QString::fromUtf8(name);
      }
    } catch (...) {
      freexl_close(handle_);  // the destructor does not run for a constructor that throws
      handle_ = nullptr;
      throw;
    }
  }
  ~TXlsFile() override {
    if (handle_) freexl_close(handle_);
  }

  QStringList TableNames() override {
    QStringList names;
    for (const QString& n : names_) names << n + QLatin1Char('$');
    return names;
  }

  QList<TmcFieldDef> Fields(const QString& table) override {
    const int sheet = Sheet(table);
    if (fields_.contains(sheet)) return fields_[sheet];
    Select(sheet);
    QList<TmcFieldDef> fields;
    unsigned header = rows_;
    for (unsigned r = 0; r < rows_; ++r)
      if (RowHasValue(r)) {
        header = r;
        break;
      }
    if (header < rows_) {
      int last = -1;
      for (int c = 0; c < columns_; ++c)
        if (Cell(header, c).first != TXlsKind::xkEmpty) last = c;
      if (last + 1 > kMaxForeignFields)
        throw RowError(header + 1, QStringLiteral("the header names %1 fields; at most %2 are allowed.")
                                       .arg(last + 1)
                                       .arg(kMaxForeignFields));
      QStringList names;
      for (int c = 0; c <= last; ++c) names << Text(Cell(header, c));
      names = UniqueFieldNames(names);
      std::vector<int> kinds(names.size(), -1);
      int seen = 0;
      for (unsigned r = header + 1; r < rows_ && seen < kTypeGuessRows; ++r) {
        if (!RowHasValue(r)) continue;
        ++seen;
        for (int c = 0; c < names.size(); ++c) {
          const auto cell = Cell(r, c);
          if (cell.first == TXlsKind::xkEmpty) continue;
          const int k = static_cast<int>(cell.first);
          kinds[c] = kinds[c] == -1 || kinds[c] == k ? k : 99;
        }
      }
      for (int c = 0; c < names.size(); ++c) {
        TmcFieldDef f;
        f.Name = names[c];
        if (kinds[c] == static_cast<int>(TXlsKind::xkNumber)) {
          f.Type = TmcFieldType::ftFloat;
        } else if (kinds[c] == static_cast<int>(TXlsKind::xkDate)) {
          f.Type = TmcFieldType::ftDateTime;
        } else {
          f.Type = TmcFieldType::ftWideString;
          f.Size = 255;
        }
        f.DisplayWidth = DefaultDisplayWidth(f.Type, f.Size);
        fields << f;
      }
    }
    fields_.insert(sheet, fields);
    headers_.insert(sheet, header);
    return fields;
  }

  std::unique_ptr<TmcRowReader> Rows(const QString& table) override {
    const int sheet = Sheet(table);
    const QList<TmcFieldDef> fields = Fields(table);
    return std::make_unique<TXlsRows>(*this, sheet, fields, headers_.value(sheet));
  }

  // Selects a sheet (the rows of one sheet at a time are in reach).
  void Select(int sheet) {
    if (active_ == sheet) return;
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(sheet)) != FREEXL_OK)
      throw FileError(QStringLiteral("the sheet %1 cannot be read.").arg(names_.value(sheet)));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK)
      throw FileError(QStringLiteral("the size of the sheet %1 cannot be read.").arg(names_.value(sheet)));
    active_ = sheet;
    // A sheet of no columns holds no cells, whatever rows its DIMENSION record claims (the
    // rows would only be walked through).
    rows_ = columns > 0 ? rows : 0;
    columns_ = rows > 0 ? columns : 0;
  }
  unsigned Rows() const { return rows_; }
  int Columns() const { return columns_; }

  std::pair<TXlsKind, QVariant> Cell(unsigned row, int column) {
    if (column >= columns_) return {TXlsKind::xkEmpty, QVariant()};
    FreeXL_CellValue v;
    const int rc = freexl_get_cell_value(handle_, row, static_cast<unsigned short>(column), &v);
    if (rc != FREEXL_OK)
      throw RowError(row + 1, QStringLiteral("the cell in column %1 cannot be read (FreeXL error %2).").arg(column + 1).arg(rc));
    switch (v.type) {
      case FREEXL_CELL_INT:
        return {TXlsKind::xkNumber, static_cast<double>(v.value.int_value)};
      case FREEXL_CELL_DOUBLE:
        if (!std::isfinite(v.value.double_value)) return {TXlsKind::xkEmpty, QVariant()};
        return {TXlsKind::xkNumber, v.value.double_value};
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT: {
        const QString s = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
        if (s.isEmpty()) return {TXlsKind::xkEmpty, QVariant()};
        return {TXlsKind::xkText, s};
      }
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME: {
        const QString s = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
        QDateTime dt;
        if (v.type == FREEXL_CELL_DATE) {
          dt = QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        } else if (v.type == FREEXL_CELL_DATETIME) {
          dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        } else {
          dt = QDateTime(QDate(1899, 12, 30), QTime::fromString(s, QStringLiteral("HH:mm:ss")));
        }
        if (!dt.isValid()) return {TXlsKind::xkText, s};
        return {TXlsKind::xkDate, dt};
      }
      default:
        return {TXlsKind::xkEmpty, QVariant()};
    }
  }

  bool RowHasValue(unsigned row) {
    for (int c = 0; c < columns_; ++c)
      if (Cell(row, c).first != TXlsKind::xkEmpty) return true;
    return false;
  }

  static QString Text(const std::pair<TXlsKind, QVariant>& cell) {
    switch (cell.first) {
      case TXlsKind::xkEmpty:
        return QString();
      case TXlsKind::xkNumber:
        return SpreadsheetNumberText(cell.second.toDouble());
      case TXlsKind::xkDate:
        return SpreadsheetDateText(cell.second.toDateTime());
      case TXlsKind::xkText:
        return cell.second.toString();
    }
    return QString();
  }

  TDatabaseError Error(qint64 row, const QString& what) const { return RowError(row, what); }

 private:
  // The compound file (OLE2) around the workbook as FreeXL reads it: the whole file, its sector
  // size and sectors found by FreeXL's own 32-bit offset arithmetic (a huge sector number wraps
  // around).
  struct TCompoundFile {
    QByteArray bytes;
    const uchar* h = nullptr;
    qint64 sectorSize = 0;
    const uchar* Sector(quint32 n) const {
      const qint64 at = quint32((n + 1u) * quint32(sectorSize));
      return at + sectorSize <= bytes.size() ? h + at : nullptr;
    }
  };

  // Checks the compound file's structure before FreeXL sees it. Files that are no compound
  // file at all (older BIFF streams, junk) and sector sizes FreeXL refuses are left to its own
  // checks.
  void CheckCompoundFile(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;  // FreeXL reports the file it cannot open
    TCompoundFile c;
    c.bytes = file.readAll();
    if (c.bytes.size() < 512 || !c.bytes.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) return;
    c.h = reinterpret_cast<const uchar*>(c.bytes.constData());
    const int shift = qFromLittleEndian<quint16>(c.h + 0x1E);
    if (shift != 9 && shift != 12) return;
    c.sectorSize = qint64(1) << shift;
    CheckDirectory(c);
    CheckCellBudget(c);
  }

  // FreeXL finds the workbook stream in the first sector of the compound file's directory and
  // converts each entry's name by the length the entry gives, from a buffer on its stack: a
  // length past the 64 bytes of the name field reads far beyond that buffer. Such a directory
  // is refused.
  void CheckDirectory(const TCompoundFile& c) const {
    // FreeXL reads as many sectors of the table list's continuation as the header counts, over
    // and over when they link to themselves, each adding its tables: a count beyond what the
    // file could need keeps it reading for ever.
    const quint64 sectors = quint64(c.bytes.size()) / quint64(c.sectorSize);
    const quint64 perTableSector = quint64(c.sectorSize) / 4;
    const quint64 needed = sectors / ((perTableSector - 1) * perTableSector) + 1;
    const quint32 continuation = qFromLittleEndian<quint32>(c.h + 0x48);
    if (continuation > needed)
      throw FileError(QStringLiteral("the workbook is damaged: its header counts %1 sectors of allocation table lists; "
                                     "the file needs at most %2.")
                          .arg(continuation)
                          .arg(needed));
    const uchar* sector = c.Sector(qFromLittleEndian<quint32>(c.h + 0x30));
    if (!sector) return;  // FreeXL cannot read it either
    constexpr int kEntrySize = 128;
    constexpr int kNameField = 64;
    for (qint64 i = 0; i < c.sectorSize / kEntrySize; ++i) {
      const int nameBytes = qFromLittleEndian<quint16>(sector + i * kEntrySize + kNameField);
      if (nameBytes > kNameField)
        throw FileError(QStringLiteral("the workbook is damaged: the entry %1 of its directory gives a name of %2 bytes "
                                       "(at most %3).")
                            .arg(i + 1)
                            .arg(nameBytes)
                            .arg(kNameField));
    }
  }

  // FreeXL has faults that crash on some damaged workbooks: a copy of the process opens the
  // workbook and walks its sheets first, so such a file ends in a message, not in a crash.
  void CheckInChildProcess(const QString& path) const {
    const QByteArray name = QFile::encodeName(path);
    const TChildResult result = RunInChildProcess(
        [&name] {
          const void* handle = nullptr;
          if (freexl_open(name.constData(), &handle) != FREEXL_OK) return;
          unsigned int sheets = 0;
          if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) == FREEXL_OK)
            for (unsigned i = 0; i < sheets && i < 4096; ++i) {
              unsigned int rows = 0;
              unsigned short columns = 0;
              if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(i)) == FREEXL_OK)
                freexl_worksheet_dimensions(handle, &rows, &columns);
            }
          freexl_close(handle);
        },
        kChildTimeoutMs);
    if (result.Outcome == TChildOutcome::coCrashed)
      throw FileError(QStringLiteral("the workbook is damaged: reading it stopped with a fault%1.")
                          .arg(result.Signal ? QStringLiteral(" (signal %1)").arg(result.Signal) : QString()));
    if (result.Outcome == TChildOutcome::coTimedOut)
      throw FileError(QStringLiteral("the workbook is damaged: reading it did not end within %1 seconds.")
                          .arg(kChildTimeoutMs / 1000));
  }
  static constexpr int kChildTimeoutMs = 120'000;

  // FreeXL allocates every sheet's cells at once, rows times columns as the sheet's DIMENSION
  // record gives them (or, without one, as far as its cells reach), in a 32-bit count: a
  // damaged record asks for gigabytes or wraps the count around. The workbook stream is read
  // here the way FreeXL reads it (a record's bytes overwrite the start of one record buffer)
  // and the cells it would allocate are added up first.
  void CheckCellBudget(const TCompoundFile& c) const {
    const uchar* h = c.h;
    const qint64 sectorSize = c.sectorSize;
    auto sector = [&c](quint32 n) { return c.Sector(n); };
    // The sector allocation table from the sectors the header lists (FreeXL's order).
    std::vector<quint32> fat;
    for (int i = 0; i < 109; ++i) {
      const quint32 n = qFromLittleEndian<quint32>(h + 0x4C + 4 * i);
      if (n == 0xFFFFFFFFu) continue;
      const uchar* s = sector(n);
      if (!s) return;  // FreeXL cannot read it either
      for (qint64 k = 0; k < sectorSize / 4; ++k) fat.push_back(qFromLittleEndian<quint32>(s + 4 * k));
    }
    // The workbook entry in the first directory sector.
    const uchar* dir = sector(qFromLittleEndian<quint32>(h + 0x30));
    if (!dir) return;
    quint32 start = 0xFFFFFFFFu, size = 0, miniStart = 0, miniSize = 0;
    for (qint64 i = 0; i < sectorSize / 128; ++i) {
      const uchar* e = dir + i * 128;
      // The name as FreeXL compares it: up to its first NUL.
      const int chars = qBound(0, qFromLittleEndian<quint16>(e + 64) / 2, 32);
      int length = 0;
      while (length < chars && qFromLittleEndian<quint16>(e + 2 * length) != 0) ++length;
      const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(e), length);
      if (name == u"Root Entry") {
        miniStart = qFromLittleEndian<quint32>(e + 116);
        miniSize = qFromLittleEndian<quint32>(e + 120);
      }
      if (name == u"Workbook" || name == u"Book") {
        start = qFromLittleEndian<quint32>(e + 116);
        size = qFromLittleEndian<quint32>(e + 120);
        break;
      }
    }
    if (start == 0xFFFFFFFFu) return;
    // A workbook no larger than the cutoff is read from the start of the mini stream.
    const quint32 cutoff = qFromLittleEndian<quint32>(h + 0x40) > 0 ? qFromLittleEndian<quint32>(h + 0x38) : 0;
    if (size <= cutoff) {
      start = miniStart;
      size = qMin(size, miniSize);
    }
    // The stream: its chain of sectors, each visited once.
    QByteArray stream;
    std::vector<bool> seen(fat.size(), false);
    for (quint32 n = start; stream.size() < qsizetype(size);) {
      const uchar* s = sector(n);
      if (!s) break;
      stream.append(reinterpret_cast<const char*>(s), sectorSize);
      if (n >= fat.size() || seen[n]) break;
      seen[n] = true;
      n = fat[n];
    }
    stream.truncate(qMin<qsizetype>(stream.size(), size));
    // Twice the largest sheet the format allows (65,536 rows of 256 columns).
    constexpr quint64 kCellBudget = 2ull * 65536 * 256;
    auto checkCells = [&](quint64 cells) {
      if (cells > kCellBudget)
        throw FileError(QStringLiteral("the workbook is damaged: its sheets claim %1 cells; at most %2 are read.")
                            .arg(cells)
                            .arg(kCellBudget));
    };
    // A string of a record: its character count (one or two bytes at offset) and, in BIFF8, a
    // flags byte telling one or two bytes a character, all within the record. FreeXL copies the
    // characters the count claims.
    auto checkString = [&](const uchar* d, qsizetype available, qsizetype recordAt, int offset, bool wideCount,
                           bool biff8Strings) {
      const int countSize = wideCount ? 2 : 1;
      if (offset + countSize > available) return;  // too short to hold a string: FreeXL reads none
      const int count = wideCount ? qFromLittleEndian<quint16>(d + offset) : d[offset];
      qsizetype need = offset + countSize + count;
      if (biff8Strings) {
        if (offset + countSize + 1 > available) need = offset + countSize + 1;
        else need = offset + countSize + 1 + qsizetype(count) * ((d[offset + countSize] & 1) ? 2 : 1);
      }
      if (need > available)
        throw FileError(QStringLiteral("the workbook is damaged: a text in the record at byte %1 of the workbook "
                                       "stream runs past the record.")
                            .arg(recordAt));
    };
    // The shared strings: each string's characters (and its formatting runs and extra data)
    // within the SST record and the CONTINUE records that follow it; a continuation of the
    // characters starts with a new flags byte. FreeXL copies what the counts claim.
    auto checkSharedStrings = [&](const uchar* sst, qsizetype sstLength, qsizetype recordAt, qsizetype next) {
      struct TSegment {
        const uchar* p;
        qsizetype n;
      };
      std::vector<TSegment> segments{{sst, sstLength}};
      for (qsizetype c = next; c + 4 <= stream.size();) {
        const auto* h = reinterpret_cast<const uchar*>(stream.constData() + c);
        if (qFromLittleEndian<quint16>(h) != 0x003C) break;
        const qsizetype len = qMin<qsizetype>(qFromLittleEndian<quint16>(h + 2), stream.size() - c - 4);
        segments.push_back({h + 4, len});
        c += 4 + len;
      }
      const auto damaged = [&] {
        return FileError(QStringLiteral("the workbook is damaged: a shared text in the record at byte %1 of the "
                                        "workbook stream runs past its records.")
                             .arg(recordAt));
      };
      if (sstLength < 8) return;
      const quint32 unique = qFromLittleEndian<quint32>(sst + 4);
      std::size_t si = 0;
      qsizetype pos = 8;
      for (quint32 i = 0; i < unique; ++i) {
        if (pos == segments[si].n) {
          if (si + 1 == segments.size()) return;  // fewer strings than counted: FreeXL reads no more
          ++si;
          pos = 0;
        }
        const TSegment& head = segments[si];
        if (head.n - pos < 3) throw damaged();
        qsizetype chars = qFromLittleEndian<quint16>(head.p + pos);
        const uchar flags = head.p[pos + 2];
        pos += 3;
        qsizetype runs = 0, extra = 0;
        if (flags & 0x08) {
          if (head.n - pos < 2) throw damaged();
          runs = qFromLittleEndian<quint16>(head.p + pos);
          pos += 2;
        }
        if (flags & 0x04) {
          if (head.n - pos < 4) throw damaged();
          extra = qFromLittleEndian<quint32>(head.p + pos);
          pos += 4;
        }
        bool wide = flags & 0x01;
        while (chars > 0) {
          const qsizetype fit = qMin<qsizetype>(chars, (segments[si].n - pos) / (wide ? 2 : 1));
          pos += fit * (wide ? 2 : 1);
          chars -= fit;
          if (chars == 0) break;
          if (si + 1 == segments.size()) throw damaged();
          ++si;
          if (segments[si].n < 1) throw damaged();
          wide = segments[si].p[0] & 0x01;
          pos = 1;
        }
        // The formatting runs and the extra data may run on into the next records.
        qsizetype skip = runs * 4 + extra;
        while (skip > 0) {
          const qsizetype here = qMin<qsizetype>(skip, segments[si].n - pos);
          pos += here;
          skip -= here;
          if (skip == 0) break;
          if (si + 1 == segments.size()) return;
          ++si;
          pos = 0;
        }
      }
    };
    // The records: DIMENSION and the reach of the cells.
    constexpr int kMaxRecord = 8224;
    QByteArray record(0x10000, '\0');
    quint64 cells = 0;
    quint32 maxRow = 0, maxColumn = 0;
    bool biff8 = true;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
      const auto* r = reinterpret_cast<const uchar*>(stream.constData() + at);
      const int type = qFromLittleEndian<quint16>(r);
      const int length = qFromLittleEndian<quint16>(r + 2);
      if (type == 0 && length == 0) break;
      // FreeXL copies a record whole into its record buffer; the format's records hold at most
      // 8,224 bytes, a longer one overwrites the state that follows the buffer.
      if (length > kMaxRecord)
        throw FileError(QStringLiteral("the workbook is damaged: a record at byte %1 of the workbook stream claims %2 "
                                       "bytes (at most %3).")
                            .arg(at)
                            .arg(length)
                            .arg(kMaxRecord));
      const qsizetype n = qMin<qsizetype>(length, stream.size() - at - 4);
      std::memcpy(record.data(), r + 4, n);
      const qsizetype recordAt = at;
      at += 4 + n;
      const auto* d = reinterpret_cast<const uchar*>(record.constData());
      switch (type) {
        case 0x0809:  // BOF: the version
          biff8 = qFromLittleEndian<quint16>(d) == 0x0600;
          break;
        case 0x0200: {  // DIMENSION
          const quint64 rows = biff8 ? qFromLittleEndian<quint32>(d + 4) : qFromLittleEndian<quint16>(d + 2);
          const quint64 columns = qFromLittleEndian<quint16>(d + (biff8 ? 10 : 6));
          cells += rows * columns;  // at most 2^48 each: checked before the sum can wrap
          checkCells(cells);
          break;
        }
        case 0x0203: case 0x0204: case 0x0205: case 0x027E: case 0x00BD: case 0x00FD:  // cells
          maxRow = qMax<quint32>(maxRow, qFromLittleEndian<quint16>(d));
          maxColumn = qMax<quint32>(maxColumn, qFromLittleEndian<quint16>(d + 2) + (type == 0x00BD ? length / 6 : 0));
          if (type == 0x0204)  // LABEL: the text after row, column and format
            checkString(d, n, recordAt, 6, true, biff8);
          break;
        case 0x00FC:  // SST: the shared strings, continued by the CONTINUE records after it
          if (biff8) checkSharedStrings(d, n, recordAt, at);
          break;
        case 0x0085:  // BOUNDSHEET: the sheet name
          checkString(d, n, recordAt, 6, false, biff8);
          break;
        case 0x041E:  // FORMAT
          if (biff8) checkString(d, n, recordAt, 2, true, biff8);
          break;
        case 0x0031:  // FONT: the font name
          checkString(d, n, recordAt, 14, false, biff8);
          break;
        default:
          break;
      }
    }
    checkCells(cells + quint64(maxRow + 1) * (maxColumn + 1));
  }

  int Sheet(const QString& table) const {
    QString name = table;
    if (name.endsWith(QLatin1Char('$'))) name.chop(1);
    for (int i = 0; i < names_.size(); ++i)
      if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    throw FileError(QStringLiteral("there is no sheet %1.").arg(table));
  }

  const void* handle_ = nullptr;
  QStringList names_;
  QHash<int, QList<TmcFieldDef>> fields_;
  QHash<int, unsigned> headers_;
  int active_ = -1;
  unsigned rows_ = 0;
  int columns_ = 0;
};

TXlsRows::TXlsRows(TXlsFile& file, int sheet, QList<TmcFieldDef> fields, unsigned header)
    : file_(file), sheet_(sheet), fields_(std::move(fields)), next_(header + 1) {}

bool TXlsRows::Next(QVariantList& values) {
  if (fields_.isEmpty()) return false;
  file_.Select(sheet_);
  const int count = static_cast<int>(fields_.size());
  while (next_ < file_.Rows()) {
    const unsigned r = next_++;
    if (!file_.RowHasValue(r)) continue;
    row_ = r;
    for (int c = count; c < file_.Columns(); ++c)
      if (file_.Cell(r, c).first != TXlsKind::xkEmpty)
        throw file_.Error(r + 1, QStringLiteral("a value stands in column %1, right of the %2 named fields.").arg(c + 1).arg(count));
    values.resize(count);
    for (int c = 0; c < count; ++c) {
      const auto cell = file_.Cell(r, c);
      if (cell.first == TXlsKind::xkEmpty) {
        values[c] = QVariant();
      } else if ((fields_[c].Type == TmcFieldType::ftFloat && cell.first == TXlsKind::xkNumber) ||
                 (fields_[c].Type == TmcFieldType::ftDateTime && cell.first == TXlsKind::xkDate)) {
        values[c] = cell.second;
      } else {
        values[c] = TXlsFile::Text(cell);
      }
    }
    return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<TmcForeignFile> OpenXlsFile(const QString& path) { return std::make_unique<TXlsFile>(path); }

}  // namespace mc
