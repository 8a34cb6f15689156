// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Readers of the data files users bring (Access .mdb and .accdb, Excel .xls and .xlsx,
// LibreOffice .ods, Paradox, dBase, delimited text, vCard and SQLite files that are not of the
// own format), behind one interface: the tables of a
// file, the fields of a table with their kinds, and the rows of a table read one at a time
// (no reader holds a whole table in memory).
//
// Every reader is bounded: counts and lengths a file states are checked against the bytes
// it holds, and damage raises TDatabaseError with a text naming the file and, where known,
// the row — never a crash, a hang or a silently shortened table.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>
#include <vector>

#include "foreign/DataFileKind.h"
#include "foreign/DataTypes.h"

namespace mc {

// Limits every reader keeps.
inline constexpr int kMaxForeignFields = 255;                    // fields of one table
inline constexpr int kMaxForeignTables = 1000;                   // tables and views of one file
inline constexpr qsizetype kMaxForeignValueBytes = 16 << 20;     // one value (or a CSV record)
inline constexpr qint64 kMaxForeignXmlBytes = qint64(1) << 31;  // one part of a workbook, unpacked

// The rows of one table, read in file order.
class TmcRowReader {
 public:
  virtual ~TmcRowReader() = default;
  // Reads the next row: one value per field (a null QVariant for an empty cell); values are
  // QString, qint64, double, bool or QDateTime. False after the last row. Damage raises
  // TDatabaseError naming the file and the row.
  virtual bool Next(QVariantList& values) = 0;
  // The row of the file the last row came from (1-based; a header row counts).
  virtual qint64 Row() const = 0;
};

// One foreign file, open for reading.
class TmcForeignFile {
 public:
  explicit TmcForeignFile(QString fileName) : fileName_(std::move(fileName)) {}
  virtual ~TmcForeignFile() = default;
  const QString& FileName() const { return fileName_; }
  // Tables and views as the file's provider names them: Access tables, "Sheet1$" for a
  // worksheet, "people#csv" for people.csv, "people" for people.dbf or people.db.
  virtual QStringList TableNames() = 0;
  // Fields of a table in order; TDatabaseError when there is no such table.
  virtual QList<TmcFieldDef> Fields(const QString& table) = 0;
  virtual std::unique_ptr<TmcRowReader> Rows(const QString& table) = 0;
  // Records of a table; by default counted by reading them.
  virtual qint64 RecordCount(const QString& table);
  // The encoding a text file is read in (an iconv name) and the one its bytes suggested; empty
  // for files that are not text. Setting another encoding reads the fields and rows in it
  // (TDatabaseError for an encoding iconv does not know, or text the encoding refuses).
  virtual QString TextEncoding() const { return QString(); }
  virtual QString DetectedTextEncoding() const { return QString(); }
  virtual void SetTextEncoding(const QString& encoding) { (void)encoding; }

 protected:
  // "<file name>, row <n>: <what>"
  TDatabaseError RowError(qint64 row, const QString& what) const;
  // "<file name>: <what>"
  TDatabaseError FileError(const QString& what) const;
  // The table of a single-table file: any of the names it answers to.
  void RequireSingleTable(const QString& table) const;

 private:
  QString fileName_;
};

// Opens a file with the reader of its kind. Raises TDatabaseError when the file cannot be
// read (missing, damaged, of another kind).
std::unique_ptr<TmcForeignFile> OpenForeignFile(const QString& path, TDataReader reader);

std::unique_ptr<TmcForeignFile> OpenCsvFile(const QString& path);
// The same reader over bytes in memory (name stands for the file in messages).
std::unique_ptr<TmcForeignFile> OpenCsvBytes(const QByteArray& bytes, const QString& name);
// vCard address files (.vcf, versions 2.1, 3.0 and 4.0): one row per card.
std::unique_ptr<TmcForeignFile> OpenVcardFile(const QString& path);
std::unique_ptr<TmcForeignFile> OpenVcardBytes(const QByteArray& bytes, const QString& name);
// LibreOffice and OpenDocument spreadsheets (.ods): every sheet a table "<name>$".
std::unique_ptr<TmcForeignFile> OpenOdsFile(const QString& path);
std::unique_ptr<TmcForeignFile> OpenDbfFile(const QString& path);
std::unique_ptr<TmcForeignFile> OpenXlsxFile(const QString& path);
std::unique_ptr<TmcForeignFile> OpenXlsFile(const QString& path);
std::unique_ptr<TmcForeignFile> OpenParadoxFile(const QString& path);
std::unique_ptr<TmcForeignFile> OpenAccessFile(const QString& path);
// An SQLite file that is not of the own format (a file with TB_GROUP but no TB_MEMBER).
std::unique_ptr<TmcForeignFile> OpenSqliteForeignFile(const QString& path);

// Whether a file starts as a zip archive (an .xlsx workbook) or as an OLE compound file
// (an .xls workbook).
bool IsZipFile(const QString& path);

// --- helpers the readers share ---------------------------------------------

// The base name of a file: its name up to the first "." (the whole name when there is none).
QString FileBaseName(const QString& path);

// Field names as a table gives them made fit for the own format: trimmed, "[" and "]" become
// "(" and ")", an empty name becomes "F<n>" (n from 1), and a name already taken (ignoring
// case) gets the lowest number that makes it unique.
QStringList UniqueFieldNames(const QStringList& names);

// Text in a code page, decoded through iconv kept open for a whole file.
class TmcTextDecoder {
 public:
  // codePage: an iconv name ("UTF-8", "CP949", "CP1252", ...).
  explicit TmcTextDecoder(const QString& codePage);
  ~TmcTextDecoder();
  TmcTextDecoder(const TmcTextDecoder&) = delete;
  TmcTextDecoder& operator=(const TmcTextDecoder&) = delete;
  QString CodePage() const { return codePage_; }
  QString Decode(const char* data, qsizetype size);
  QString Decode(const QByteArray& bytes) { return Decode(bytes.constData(), bytes.size()); }

 private:
  QString codePage_;
  bool utf8_ = false;
  void* iconv_ = nullptr;
  QByteArray out_;
};

// Whether bytes are well-formed UTF-8 (carry: state between chunks, 0 at start; answers
// false at the first bad byte).
bool IsUtf8Chunk(const char* data, qsizetype size, int& carry);

// The date a spreadsheet serial number stands for (days since 1899-12-30, fraction = time),
// as a UTC date and time (callers use its date() and time()).
QDateTime SpreadsheetDate(double serial);
// How a spreadsheet cell's number and date read as text: whole numbers without a fraction,
// others with 15 significant digits; dates as yyyy-MM-dd, with the time when it is not midnight.
QString SpreadsheetNumberText(double value);
QString SpreadsheetDateText(const QDateTime& value);

// A cell of a workbook (.xlsx, .ods) as its reader hands it on.
enum class TmcCellKind { ckEmpty, ckNumber, ckDate, ckText, ckBool };
struct TmcSheetCell {
  TmcCellKind kind = TmcCellKind::ckEmpty;
  QVariant value;  // double, QDateTime (UTC), QString or bool
};
// How a cell reads as text (names, text columns): SpreadsheetNumberText, SpreadsheetDateText,
// "TRUE"/"FALSE", the text.
QString SpreadsheetCellText(const TmcSheetCell& cell);
// The fields of a sheet: the header row's names (made unique) and each column's type from the
// cells of the first data rows the reader hands to See: numbers, dates, yes/no when every cell
// with a value is of that kind, else text of 255 characters.
class TmcSheetFields {
 public:
  explicit TmcSheetFields(const std::vector<TmcSheetCell>& header);
  void See(const std::vector<TmcSheetCell>& row);
  QList<TmcFieldDef> Fields() const;

 private:
  QStringList names_;
  std::vector<int> kinds_;  // -1 unseen, else a TmcCellKind, 99 mixed
};
// The value a row hands on for a cell of a field: the cell's own value when it is of the
// field's kind, else its text.
QVariant SpreadsheetFieldValue(const TmcSheetCell& cell, TmcFieldType type);
// The values of a row, one per field; 0 when they fit, else the (1-based) column of a value
// right of the named fields (the row is then refused).
int SpreadsheetRowValues(const std::vector<TmcSheetCell>& cells, const QList<TmcFieldDef>& fields,
                         QVariantList& values);

}  // namespace mc
