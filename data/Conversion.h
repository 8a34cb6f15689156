// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Converting a file (another Access database, a workbook, a Paradox or dBase table, a CSV
// file, an address book of the previous version) into a new file of the own format.
//
// The target is written into a temporary file beside it inside one transaction and moved
// into place only when every record has been copied: a failed or stopped conversion leaves
// no half-written target (an existing file of that name stays as it was), and the source is
// only ever read.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

#include "foreign/DataTypes.h"

namespace mc {

class TfmDM;
class TmcForeignFile;
class TmcFieldList;

// A command ends here without a message (the first table of a file to copy is missing).
class TmcSilentAbort {};

// Field definitions copying the first table of a file: "[name] type" per field joined by
// ", ", the system column names (IsSystemColumn) with a trailing "_", types by
// SqlTypeOfField (binary data, which has no type word there, as "OLEOBJECT"). TmcSilentAbort
// when the file has no table.
QString FirstTableFieldDefinitions(TmcForeignFile& source);
// The same for a named table.
QString TableFieldDefinitions(TmcForeignFile& source, const QString& table);

// The tables the table chooser offers for a file type, as they are opened: the worksheets
// of "xls" (each "'" removed, only names ending in "$", sorted), the one table of "db",
// "dbf" and "csv" (its name up to the first dot, "#csv" added for "csv"); none otherwise.
QStringList ConvertibleTables(TmcForeignFile& source, const QString& fileType);
// The name a chooser entry shows: without the "$" or "#csv".
QString ChooserTableName(const QString& table, const QString& fileType);

// The 26 columns an address book of the previous version carries, in order.
const QStringList& AddressBookColumns();

// The group a converted table becomes: the table name without the "$" of a worksheet ("xls")
// or the "#..." of a CSV file ("csv").
QString GroupNameOfTable(const QString& table, const QString& fileType);

// The field list of a table for the table chooser: FieldName and TargetName the field's name
// (a system column name gets a trailing "_" and starts unselected), DataType the SQL type word
// without size, FieldSize the field's size, Selected true for the others; a field whose kind
// has no SQL type (binary data) starts unselected.
void FillConversionFields(const QList<TmcFieldDef>& fields, TmcFieldList& list);

// Whether a target name may replace entry index of the list: empty when it may, else the
// information to show ("There exits a Filed with the same name. Change the name." or "This
// is a field name that is reserved in the system. Change the name.").
QString CheckTargetName(const TmcFieldList& list, int index, const QString& name);

// Removes the temporary files (and journals) that conversions into folder left when their
// process was killed; those of a conversion still running stay.
void RemoveStaleConversionFiles(const QString& folder);

struct TmcConversionProgress {
  QString Table;          // the table being copied
  qint64 TableDone = 0;   // its records copied
  qint64 TableTotal = 0;  // its records
  qint64 AllDone = 0;     // records copied of all tables
  qint64 AllTotal = 0;
};

// Stop was asked for during a conversion.
class TmcConversionStopped : public TDatabaseError {
 public:
  TmcConversionStopped() : TDatabaseError(QStringLiteral("Data conversion was stopped.")) {}
};

class TmcConverter {
 public:
  // mode 1: address book of the previous version (every table a group, 26 named columns);
  // mode 2: another Access database (every table a group, fields by position; a database
  //         holding TB_GROUP and TB_MEMBER keeps its groups and members, fields by name);
  // mode 3: one chosen table with the selected fields of fields (by TargetName).
  TmcConverter(TfmDM& dm, TmcForeignFile& source, int mode, QString sourceType, QStringList tables,
               const TmcFieldList* fields, QString targetPath);

  const QStringList& Tables() const { return tables_; }
  int Mode() const { return mode_; }
  QString SourcePath() const;
  QString TargetPath() const { return target_; }

  // Opens every table once and counts its records (the total of the overall progress).
  qint64 CountRecords();
  qint64 TableCount(int index) const { return counts_.at(index); }

  // Converts. progress is called before each table and after each record; answering false
  // stops the conversion (TmcConversionStopped). Any failure raises TDatabaseError; the
  // target is then as it was before. On success the target is closed.
  using TProgress = std::function<bool(const TmcConversionProgress&)>;
  void Run(const TProgress& progress = {});

 private:
  void CreateSchema();
  void CopyTables(const TProgress& progress);
  void CopyOwnLayout(const TProgress& progress);

  TfmDM& dm_;
  TmcForeignFile& source_;
  int mode_;
  QString type_;
  QStringList tables_;
  const TmcFieldList* fields_;
  QString target_;
  std::vector<qint64> counts_;
  qint64 total_ = -1;
  bool ownLayout_ = false;
};

}  // namespace mc
