// SPDX-License-Identifier: GPL-2.0-or-later
#include "foreign/ForeignData.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iconv.h>

namespace mc {

// --- the interface -------------------------------------------------------------

qint64 TmcForeignFile::RecordCount(const QString& table) {
  // Builds a reader for the table and calls Next until it answers false, reusing one value list,
  // so the count costs a full read of every row; readers that know the count override this.
  auto rows = Rows(table);
  QVariantList values;
  qint64 n = 0;
  while (rows->Next(values)) ++n;
  return n;
}

// Only the file name, not its directory, goes into the message: "people.csv, row 12: <what>".
TDatabaseError TmcForeignFile::RowError(qint64 row, const QString& what) const {
  return TDatabaseError(QStringLiteral("%1, row %2: %3").arg(QFileInfo(fileName_).fileName()).arg(row).arg(what));
}

TDatabaseError TmcForeignFile::FileError(const QString& what) const {
  return TDatabaseError(QStringLiteral("%1: %2").arg(QFileInfo(fileName_).fileName(), what));
}

// Accepts, case-insensitively, the base name, the full file name, the full name with every "."
// turned into "#", and the base name joined by "#" to the DataFileType of the file. For
// "people.csv" the first three are "people", "people.csv" and "people#csv". Any other name throws.
void TmcForeignFile::RequireSingleTable(const QString& table) const {
  const QString base = FileBaseName(fileName_);
  const QString name = QFileInfo(fileName_).fileName();
  QString hashed = name;
  hashed.replace(QLatin1Char('.'), QLatin1Char('#'));
  for (const QString& n : {base, name, hashed, base + QStringLiteral("#") + DataFileType(fileName_)})
    if (table.compare(n, Qt::CaseInsensitive) == 0) return;
  throw FileError(QStringLiteral("there is no table %1.").arg(table));
}

// --- shared helpers ----------------------------------------------------------------

QString FileBaseName(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  // The first dot, not the last: "a.b.csv" gives "a".
  const int dot = name.indexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

// A name counts as taken when it matches, ignoring case, a name already placed in the output,
// including numbered ones made earlier. For example ["A1", "A", "a", ""] gives "A1", "A", "a2"
// ("a1" clashes with "A1") and "F4".
QStringList UniqueFieldNames(const QStringList& names) {
  QStringList out;
  auto taken = [&](const QString& n) { return out.contains(n, Qt::CaseInsensitive); };
  for (int i = 0; i < names.size(); ++i) {
    QString n = names[i].trimmed();
    n.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char(']'), QLatin1Char(')'));
    // NUL characters are dropped before the empty test, so a name made only of NULs (or spaces)
    // becomes "F<n>".
    n.remove(QChar(0));
    if (n.isEmpty()) n = QStringLiteral("F%1").arg(i + 1);
    if (taken(n)) {
      int k = 1;
      while (taken(n + QString::number(k))) ++k;
      n += QString::number(k);
    }
    out << n;
  }
  return out;
}

TmcTextDecoder::TmcTextDecoder(const QString& codePage) : codePage_(codePage) {
  const QString up = codePage.toUpper();
  // "UTF-8" or "UTF8" in any case skips iconv, leaving iconv_ null, which the destructor checks.
  utf8_ = up == QLatin1String("UTF-8") || up == QLatin1String("UTF8");
  if (!utf8_) {
    iconv_t cd = iconv_open("UTF-8", codePage.toLatin1().constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
      throw TDatabaseError(QStringLiteral("The code page %1 is not known.").arg(codePage));
    iconv_ = cd;
  }
}

TmcTextDecoder::~TmcTextDecoder() {
  if (iconv_) iconv_close(static_cast<iconv_t>(iconv_));
}

QString TmcTextDecoder::Decode(const char* data, qsizetype size) {
  if (size <= 0) return QString();
  bool ascii = true;
  for (qsizetype i = 0; i < size; ++i)
    if (static_cast<unsigned char>(data[i]) >= 0x80) {
      ascii = false;
      break;
    }
  // Bytes below 0x80 read the same in Latin-1, so pure ASCII needs no conversion.
  if (ascii) return QString::fromLatin1(data, size);
  if (utf8_) return QString::fromUtf8(data, size);
  auto cd = static_cast<iconv_t>(iconv_);
  // Resets iconv's shift state so that state left over from the previous call's text does not
  // change how this text is read.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // The buffer only grows and is kept between calls; four output bytes per input byte plus slack
  // always fits the UTF-8 of one input byte.
  if (out_.size() < size * 4 + 16) out_.resize(size * 4 + 16);
  char* in = const_cast<char*>(data);
  size_t inLeft = static_cast<size_t>(size);
  char* dst = out_.data();
  size_t outLeft = static_cast<size_t>(out_.size());
  while (inLeft > 0) {
    const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    // Anything other than -1 means all input was converted.
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) break;  // cannot happen: four bytes out for each byte in
    // A byte the code page does not know: a replacement character in its place.
    if (outLeft < 3) break;
    *dst++ = '\xEF';
    *dst++ = '\xBF';
    *dst++ = '\xBD';
    outLeft -= 3;
    ++in;
    --inLeft;
  }
  // Length is how far dst advanced, not the buffer size.
  return QString::fromUtf8(out_.constData(), dst - out_.constData());
}

bool IsUtf8Chunk(const char* data, qsizetype size, int& carry) {
  // carry: continuation bytes still expected (low 3 bits) and the lead's constraint
  // for the first continuation (bits 4..): 0 none, 1 E0 (A0..BF), 2 ED (80..9F),
  // 3 F0 (90..BF), 4 F4 (80..8F).
  int need = carry & 7;
  int first = carry >> 4;
  for (qsizetype i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (need > 0) {
      // Bytes outside 80..BF cannot continue a sequence, including an ASCII byte arriving too
      // early.
      if ((c & 0xC0) != 0x80) return false;
      if (first == 1 && c < 0xA0) return false;
      if (first == 2 && c > 0x9F) return false;
      if (first == 3 && c < 0x90) return false;
      if (first == 4 && c > 0x8F) return false;
      first = 0;
      --need;
      continue;
    }
    if (c < 0x80) continue;
    // C0, C1 and F5..FF are never lead bytes, because they could only start overlong or
    // out-of-range sequences. A continuation byte with no lead also lands in the final else.
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      // After E0 the next byte must be A0..BF to avoid overlong forms, and after ED it must be
      // 80..9F to keep out surrogates. The F0 and F4 limits keep sequences minimal and at most
      // U+10FFFF.
      first = c == 0xE0 ? 1 : c == 0xED ? 2 : 0;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      first = c == 0xF0 ? 3 : c == 0xF4 ? 4 : 0;
    } else {
      return false;
    }
  }
  // A chunk that ends inside a sequence still answers true. The caller must see carry back at 0
  // after the last chunk. Ending after an E0 lead stores need 2 and first 1: 2 | (1 << 4) = 18.
  carry = need | (first << 4);
  return true;
}

QDateTime SpreadsheetDate(double serial) {
  // Outside this range, or for NaN or infinity, the result is a null QDateTime.
  if (!std::isfinite(serial) || serial < -693593 || serial > 2958466) return QDateTime();
  // Floor, not truncation: -0.25 gives day -1 with fraction 0.75, so 18:00 on the day before the
  // base date.
  const double days = std::floor(serial);
  qint64 ms = std::llround((serial - days) * 86400000.0);
  // Round to the second, as spreadsheets show times.
  ms = (ms + 500) / 1000 * 1000;
  QDate d = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  // Rounding can reach a full day. 86399700 ms rounds to 86400000, which becomes 00:00 on the next
  // day.
  if (ms >= 86400000) {
    d = d.addDays(1);
    ms -= 86400000;
  }
  // In UTC: a date of a file is a calendar date and time, not an instant; UTC keeps clear of
  // the time zone rules (and their cost) of local time.
  return QDateTime(d, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

QString SpreadsheetNumberText(double d) {
  // Whole values below 1e15 print as integers, so 3.0 gives "3". Others use up to 15 significant
  // digits, so 2.5 gives "2.5" and 1e20 gives "1e+20".
  if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
  return QString::number(d, 'g', 15);
}

QString SpreadsheetDateText(const QDateTime& dt) {
  // A time of exactly midnight prints only the date, as yyyy-MM-dd.
  return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString SpreadsheetCellText(const TmcSheetCell& c) {
  switch (c.kind) {
    case TmcCellKind::ckEmpty:
      return QString();
    case TmcCellKind::ckNumber:
      return SpreadsheetNumberText(c.value.toDouble());
    case TmcCellKind::ckDate:
      return SpreadsheetDateText(c.value.toDateTime());
    case TmcCellKind::ckBool:
      return c.value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case TmcCellKind::ckText:
      return c.value.toString();
  }
  // Reached only for a kind value outside the enum.
  return QString();
}

TmcSheetFields::TmcSheetFields(const std::vector<TmcSheetCell>& header) {
  // Header cells become text first, so a numeric header cell 2024 names its field "2024".
  for (const TmcSheetCell& c : header) names_ << SpreadsheetCellText(c);
  names_ = UniqueFieldNames(names_);
  // Every column starts unseen (-1).
  kinds_.assign(names_.size(), -1);
}

void TmcSheetFields::See(const std::vector<TmcSheetCell>& row) {
  // Cells right of the header's columns are ignored, and a short row leaves the columns it lacks
  // unchanged.
  for (int i = 0; i < names_.size() && i < static_cast<int>(row.size()); ++i) {
    if (row[i].kind == TmcCellKind::ckEmpty) continue;
    const int k = static_cast<int>(row[i].kind);
    // Empty cells never change a column's kind. Number then Number stays Number, Number then Text
    // becomes 99, and 99 stays 99 because no kind equals it.
    kinds_[i] = kinds_[i] == -1 || kinds_[i] == k ? k : 99;
  }
}

QList<TmcFieldDef> TmcSheetFields::Fields() const {
  QList<TmcFieldDef> fields;
  for (int i = 0; i < names_.size(); ++i) {
    TmcFieldDef f;
    f.Name = names_[i];
    switch (kinds_[i]) {
      case static_cast<int>(TmcCellKind::ckNumber):
        f.Type = TmcFieldType::ftFloat;
        break;
      case static_cast<int>(TmcCellKind::ckDate):
        f.Type = TmcFieldType::ftDateTime;
        break;
      case static_cast<int>(TmcCellKind::ckBool):
        f.Type = TmcFieldType::ftBoolean;
        break;
      // Columns with text, mixed kinds (99) or no value seen at all (-1) become 255-character
      // text.
      default:
        f.Type = TmcFieldType::ftWideString;
        f.Size = 255;
    }
    f.DisplayWidth = DefaultDisplayWidth(f.Type, f.Size);
    fields << f;
  }
  return fields;
}

QVariant SpreadsheetFieldValue(const TmcSheetCell& c, TmcFieldType type) {
  if (c.kind == TmcCellKind::ckEmpty) return QVariant();
  switch (type) {
    case TmcFieldType::ftFloat:
      // A cell not of the field's kind is handed on as its text, so "n/a" in a number column stays
      // the string "n/a".
      return c.kind == TmcCellKind::ckNumber ? c.value : QVariant(SpreadsheetCellText(c));
    case TmcFieldType::ftDateTime:
      return c.kind == TmcCellKind::ckDate ? c.value : QVariant(SpreadsheetCellText(c));
    case TmcFieldType::ftBoolean:
      return c.kind == TmcCellKind::ckBool ? c.value : QVariant(SpreadsheetCellText(c));
    default:
      return SpreadsheetCellText(c);
  }
}

int SpreadsheetRowValues(const std::vector<TmcSheetCell>& cells, const QList<TmcFieldDef>& fields,
                         QVariantList& values) {
  // Checks the extra cells before filling values. With 3 fields and cells [a, b, c, empty, x] it
  // returns 5, leaving values untouched, while trailing empty cells pass.
  const int count = static_cast<int>(fields.size());
  for (int i = count; i < static_cast<int>(cells.size()); ++i)
    if (cells[i].kind != TmcCellKind::ckEmpty) return i + 1;
  values.resize(count);
  for (int i = 0; i < count; ++i)
    values[i] = i < static_cast<int>(cells.size()) ? SpreadsheetFieldValue(cells[i], fields[i].Type) : QVariant();
  return 0;
}

bool IsZipFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // False both when the file cannot be opened and when it is shorter than the four signature
  // bytes.
  return f.read(4) == QByteArray("PK\x03\x04", 4);
}

// --- SQLite files that are not of the own format ----------------------------------

namespace {

// Raised once per opened SQLite file so that each gets its own Qt connection name.
int g_sqliteReaders = 0;

// SQLite's text of an error; an interrupted statement says why it was interrupted.
QString SqliteErrorText(const QSqlError& e) {
  if (e.nativeErrorCode() == QLatin1String("9"))  // SQLITE_INTERRUPT
    return QStringLiteral("a statement ran longer than %1 s (a view of the file may never end).")
        .arg(StatementTimeLimit() / 1000.0);
  const QString text = e.databaseText();
  // SQLite's own message where there is one, else Qt's.
  return text.isEmpty() ? e.text() : text;
}

// Streams SELECT * with a forward-only query. fields_ is the count Fields gave, so each row has
// exactly one value per listed field, taken by position.
class TSqliteRows : public TmcRowReader {
 public:
  TSqliteRows(const QSqlDatabase& db, const QString& table, int fields, std::shared_ptr<TStatementClock> clock,
              QString fileName)
      : query_(db), fields_(fields), clock_(std::move(clock)), fileName_(std::move(fileName)) {
    query_.setForwardOnly(true);
    if (clock_) RestartStatementClock(*clock_);
    if (!query_.exec(QStringLiteral("SELECT * FROM ") + QuoteSqlName(table)))
      throw TDatabaseError(fileName_ + QStringLiteral(": ") + SqliteErrorText(query_.lastError()));
  }
  bool Next(QVariantList& values) override {
    // Each row's step is limited on its own (the reader may wait between rows).
    if (clock_) RestartStatementClock(*clock_);
    // next() answers false both at the end and on failure; only lastError tells them apart.
    if (!query_.next()) {
      if (query_.lastError().isValid())
        throw TDatabaseError(QStringLiteral("%1, row %2: %3").arg(fileName_).arg(row_ + 1).arg(SqliteErrorText(query_.lastError())));
      return false;
    }
    ++row_;
    values.resize(fields_);
    for (int i = 0; i < fields_; ++i) {
      QVariant v = query_.value(i);
      // Blobs are read as UTF-8 text, so rows hand on only the value types the interface lists.
      if (v.typeId() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
      values[i] = v;
    }
    return true;
  }
  qint64 Row() const override { return row_; }

 private:
  QSqlQuery query_;
  int fields_;
  std::shared_ptr<TStatementClock> clock_;
  QString fileName_;
  qint64 row_ = 0;
};

class TSqliteForeignFile : public TmcForeignFile {
 public:
  explicit TSqliteForeignFile(const QString& path)
      : TmcForeignFile(path), name_(QStringLiteral("foreignSqlite#%1").arg(++g_sqliteReaders)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // The path is fully encoded so characters such as "?" or "#" in it stay part of the path.
    // QSQLITE_OPEN_URI is what makes SQLite read "mode=ro".
    db.setDatabaseName(url.toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
    QString error;
    if (!db.open()) {
      error = db.lastError().databaseText();
    } else {
      // Every statement on the file is limited in time (a recursive view runs forever) and
      // in the size of one value (a generated zeroblob(1e9) column).
      clock_ = LimitStatements(db, static_cast<int>(kMaxForeignValueBytes));
      QSqlQuery q(db);
      // Opening does not yet read the file; this query makes a file that is not a database fail
      // here, inside the constructor.
      if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) error = SqliteErrorText(q.lastError());
    }
    if (!error.isEmpty()) {
      // The destructor does not run for a constructor that throws: release the connection.
      db.close();
      // The local handle is dropped before removeDatabase, which expects no QSqlDatabase copies of
      // the connection to remain.
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name_);
      throw FileError(error);
    }
  }
  ~TSqliteForeignFile() override {
    { QSqlDatabase::database(name_, false).close(); }
    QSqlDatabase::removeDatabase(name_);
  }
  QStringList TableNames() override {
    // The file is read-only: its tables are listed once.
    if (tablesRead_) return tables_;
    QSqlQuery q(Db());
    q.setForwardOnly(true);
    // "_" is a LIKE wildcard, so it is escaped to exclude only names starting with "sqlite_",
    // SQLite's internal tables.
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE")))
      throw FileError(SqliteErrorText(q.lastError()));
    QStringList names;
    while (q.next()) {
      if (names.size() >= kMaxForeignTables)
        throw FileError(QStringLiteral("the file has more than %1 tables.").arg(kMaxForeignTables));
      names << q.value(0).toString();
    }
    if (q.lastError().isValid()) throw FileError(SqliteErrorText(q.lastError()));
    tables_ = names;
    tablesRead_ = true;
    return names;
  }
  QList<TmcFieldDef> Fields(const QString& table) override {
    QSqlQuery q(Db());
    q.setForwardOnly(true);
    // The table name is bound, not pasted, so any spelling is safe to pass. pk is 0 for non-key
    // columns and the key position otherwise.
    q.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"));
    q.addBindValue(Stored(table));
    if (!q.exec()) throw FileError(SqliteErrorText(q.lastError()));
    QList<TmcFieldDef> fields;
    QList<int> pks;
    while (q.next()) {
      TmcFieldDef f;
      f.Name = q.value(0).toString();
      f.DeclaredType = q.value(1).toString();
      pks << q.value(2).toInt();
      fields << f;
      // Stops one field past the limit, so the read errors are checked before the limit is
      // reported as exceeded.
      if (fields.size() > kMaxForeignFields) break;
    }
    if (q.lastError().isValid()) throw FileError(SqliteErrorText(q.lastError()));
    // Only a key of exactly one column passes true to FieldTypeOfDeclared; with a composite key
    // every column gets false.
    const int keys = static_cast<int>(std::count_if(pks.begin(), pks.end(), [](int p) { return p > 0; }));
    for (int i = 0; i < fields.size(); ++i) {
      fields[i].Type = FieldTypeOfDeclared(fields[i].DeclaredType, &fields[i].Size, pks[i] > 0 && keys == 1);
      fields[i].DisplayWidth = DefaultDisplayWidth(fields[i].Type, fields[i].Size);
    }
    if (fields.size() > kMaxForeignFields)
      throw FileError(QStringLiteral("the table %1 has more than %2 fields.").arg(table).arg(kMaxForeignFields));
    // Names as the own format can hold them (brackets become parentheses), as every reader gives them.
    QStringList names;
    for (const TmcFieldDef& f : fields) names << f.Name;
    names = UniqueFieldNames(names);
    for (int i = 0; i < fields.size(); ++i) fields[i].Name = names[i];
    return fields;
  }
  std::unique_ptr<TmcRowReader> Rows(const QString& table) override {
    // Resolves the name to the file's own spelling, which throws for an unknown table before any
    // query runs.
    const QString stored = Stored(table);
    return std::make_unique<TSqliteRows>(Db(), stored, static_cast<int>(Fields(stored).size()), clock_,
                                         QFileInfo(FileName()).fileName());
  }
  // count(*) instead of the default, which reads every row.
  qint64 RecordCount(const QString& table) override {
    if (clock_) RestartStatementClock(*clock_);
    QSqlQuery q(Db());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM ") + QuoteSqlName(Stored(table))) || !q.next())
      throw FileError(SqliteErrorText(q.lastError()));
    return q.value(0).toLongLong();
  }

 private:
  QSqlDatabase Db() const {
    // Handing out the connection restarts the time limit, so each statement built from it starts
    // with full time.
    if (clock_) RestartStatementClock(*clock_);
    return QSqlDatabase::database(name_, false);
  }
  // Case-insensitive lookup in the cached list. Returns the spelling the file uses, so quoted SQL
  // names match exactly.
  QString Stored(const QString& table) {
    for (const QString& t : TableNames())
      if (t.compare(table, Qt::CaseInsensitive) == 0) return t;
    throw FileError(QStringLiteral("there is no table %1.").arg(table));
  }
  QString name_;
  std::shared_ptr<TStatementClock> clock_;
  QStringList tables_;
  bool tablesRead_ = false;
};

}  // namespace

std::unique_ptr<TmcForeignFile> OpenSqliteForeignFile(const QString& path) {
  return std::make_unique<TSqliteForeignFile>(path);
}

std::unique_ptr<TmcForeignFile> OpenForeignFile(const QString& path, TDataReader reader) {
  // Checked first so a missing file gets one message whatever the reader.
  if (!QFileInfo(path).isFile()) throw TDatabaseError(QStringLiteral("There is no %1 file.").arg(path));
  switch (reader) {
    case TDataReader::drSqlite:
      return OpenSqliteForeignFile(path);
    case TDataReader::drAccess:
      return OpenAccessFile(path);
    case TDataReader::drExcel:
      // "xls" covers both workbook kinds: a zip is an Excel 2007 workbook.
      if (DataFileType(path) == QLatin1String("ods")) return OpenOdsFile(path);
      // Other workbooks are told apart by their first bytes, not their extension.
      return IsZipFile(path) ? OpenXlsxFile(path) : OpenXlsFile(path);
    case TDataReader::drParadox:
      return OpenParadoxFile(path);
    case TDataReader::drDBase:
      return OpenDbfFile(path);
    case TDataReader::drText:
      if (DataFileType(path) == QLatin1String("vcf")) return OpenVcardFile(path);
      return OpenCsvFile(path);
    case TDataReader::drHtml:
    // HTML and no reader fall through to the error below.
    case TDataReader::drNone:
      break;
  }
  throw TDatabaseError(QStringLiteral("The file %1 is of a type no reader opens.").arg(path));
}

}  // namespace mc
