// The data module's operations on data files: opening as general data or as an address
// book (converting foreign files first), converting, creating, changing the member columns.
#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>
#include <algorithm>

#include "base/Folders.h"
#include "base/Messages.h"
#include "data/Conversion.h"
#include "data/DataFiles.h"
#include "data/FieldDefinitions.h"
#include "data/MemberColumns.h"
#include "foreign/ForeignData.h"
#include "data/UDM.h"

namespace mc {

namespace {

// Uses the "description|pattern" form that DataOpenFilter also uses. It is passed to ChooseTarget,
// so a converted target is offered as an Access file.
const QString kMdbFilter = QStringLiteral("Microsoft Access Data Files(*.mdb)|*.mdb");

// These callbacks ask nothing. They let the data module run without windows: the target is the
// proposed path, the table is the first convertible one, and the data window echoes the request
// back.
TmcDataFileUi DefaultUi() {
  TmcDataFileUi ui;
  ui.ChooseTarget = [](const QString&, const QString& proposed, const QString&, const QString&) { return proposed; };
  // Returns false when the source has no convertible table of this type, which makes
  // ConvertDataFile stop before a converter is built. Otherwise the field list is filled from the
  // chosen table's columns.
  ui.ChooseTable = [](TmcConnection& source, const QString& type, QString& table, TmcFieldList& fields) {
    const QStringList tables = ConvertibleTables(source.Reader(), type);
    if (tables.isEmpty()) return false;
    table = tables.first();
    FillConversionFields(source.Reader().Fields(table), fields);
    return true;
  };
  ui.RunConversion = [](TmcConverter& converter) { return RunConversionWithMessages(converter); };
  // Shows nothing. It mirrors the request and clamps Group to at least 0, so the -1 that
  // ShowDataWindowAndOpen sends becomes 0.
  ui.ShowDataWindow = [](TfmDM&, const TmcDataWindowRequest& request) {
    TmcDataWindowResult result;
    result.RangeKind = request.RangeKind;
    result.Group = std::max(0, request.Group);
    result.IndexFields = request.IndexFields;
    return result;
  };
  return ui;
}

}  // namespace

// The instance is built from DefaultUi on the first call only. Callers can replace its callbacks
// through the returned reference, and every later caller sees the replacement.
TmcDataFileUi& DataFileUi() {
  static TmcDataFileUi ui = DefaultUi();
  return ui;
}

// Returns true only when Run finishes. An empty table list warns without running. A stop is shown
// as information, a database error as an error. Other exception types pass through to the caller.
bool RunConversionWithMessages(TmcConverter& converter) {
  if (converter.Tables().isEmpty()) {
    Messages().Warning(QStringLiteral("There is no table to convert."));
    return false;
  }
  try {
    converter.Run();
  } catch (const TmcConversionStopped& e) {
    Messages().Information(e.Text());
    return false;
  } catch (const TDatabaseError& e) {
    Messages().Error(QStringLiteral("Data conversion has failed for not known reasons.") + QStringLiteral("\r\n") +
                     e.Text());
    return false;
  }
  Messages().Information(QStringLiteral("It successfully completed data conversion."));
  return true;
}

// Finds the catalog table by name, then joins its fields in sort order. Rows (Name, VARCHAR, 30)
// and (Age, LONG, 0) give "Name VARCHAR(30), Age LONG". The result is empty when there is no
// catalog connection, a query fails or no table matches.
QString TfmDM::CatalogFieldDefinitions(const QString& name) {
  if (!connKalBrix.Connected()) return QString();
  QSqlQuery q(connKalBrix.Database());
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT TABL_NAME, TABL_NOXX FROM TA210 ORDER BY SORT_ORDR"))) return QString();
  QVariant number;
  // The name is compared case-insensitively here rather than in SQL, and the first match in sort
  // order wins.
  while (q.next())
    if (q.value(0).toString().compare(name, Qt::CaseInsensitive) == 0) {
      number = q.value(1);
      break;
    }
  if (!number.isValid()) return QString();
  QSqlQuery f(connKalBrix.Database());
  f.setForwardOnly(true);
  f.prepare(QStringLiteral("SELECT FILD_NAME, DATA_TYPE, FILD_SIZE FROM TA220 WHERE TABL_NOXX = ? ORDER BY SORT_ORDR"));
  f.addBindValue(number);
  if (!f.exec()) return QString();
  QStringList parts;
  while (f.next()) {
    const QString type = f.value(1).toString();
    // Only VARCHAR carries a size in the text; every other type is written as stored in DATA_TYPE.
    parts << f.value(0).toString() + QLatin1Char(' ') +
                 (type.compare(QLatin1String("VARCHAR"), Qt::CaseInsensitive) == 0
                      ? QStringLiteral("VARCHAR(") + f.value(2).toString() + QLatin1Char(')')
                      : type);
  }
  return parts.join(QStringLiteral(", "));
}

QString TfmDM::FirstTableFieldDefinitions(TmcConnection& connection) {
  return mc::FirstTableFieldDefinitions(connection.Reader());
}

// The source definitions are read before anything runs on the target. The group table, then the
// member table, then the member index are created in that order.
void TfmDM::CreateSchemaLike(TmcConnection& source, TmcConnection& target) {
  const QString definitions = FirstTableFieldDefinitions(source);
  target.Execute(GroupTableStatement());
  target.Execute(MemberTableStatement(definitions));
  target.Execute(MemberIndexStatement());
}

// The source is reopened only when it is not connected or is connected to another file. A failed
// open ends the call with false, with or without an error message.
bool TfmDM::ConvertDataFile(TmcConnection& source, TmcConnection& target, int mode, const QString& targetPath,
                            const QString& sourcePath) {
  (void)target;  // the converter writes through connData2 into a temporary file first
  if (!source.Connected() || source.FileName() != sourcePath) {
    try {
      if (!OpenDataConnection(source, sourcePath)) return false;
    } catch (const TDatabaseError& e) {
      Messages().Error(e.Text());
      return false;
    }
  }
  const QString type = DataFileType(sourcePath);
  try {
    TmcForeignFile& reader = source.Reader();
    QStringList tables;
    TmcFieldList fields;
    // Mode 3 converts one table chosen through the UI, with its field mapping passed to the
    // converter. Any other mode converts every table of the reader and passes no field list.
    if (mode == 3) {
      QString table;
      if (!DataFileUi().ChooseTable(source, type, table, fields)) return false;
      tables << table;
    } else {
      tables = reader.TableNames();
    }
    TmcConverter converter(*this, reader, mode, type, tables, mode == 3 ? &fields : nullptr, targetPath);
    return DataFileUi().RunConversion(converter);
  } catch (const TDatabaseError& e) {
    Messages().Error(QStringLiteral("Data conversion has failed for not known reasons.") + QStringLiteral("\r\n") +
                     e.Text());
    return false;
  }
}

// Own-format files are used as they are. A foreign file is converted to an .mdb after the user
// agrees, and connData1 is then reopened on the converted copy. Any refusal or failure returns
// before DataFileName and DataKind change.
void TfmDM::OpenForeign(const QString& path, const QString& question, const QString& title, const QString& folder,
                        bool alwaysNew, int mode, const QString& kind) {
  if (!OpenDataConnection(connData1, path)) return;
  const QString type = DataFileType(path);
  if (IsForeignFile(connData1)) {
    if (!Messages().Question(question)) return;
    const QFileInfo source(path);
    // For a non-mdb source, unless alwaysNew is set, the proposal is the same folder with
    // FileBaseName plus ".mdb" (addr.xls → addr.mdb). Otherwise "new_" is put before the whole
    // file name (old.mdb → new_old.mdb), so an .mdb source is not proposed as its own target.
    const QString proposed = !alwaysNew && type != QLatin1String("mdb")
                                 ? WithTrailingSlash(source.absolutePath()) + FileBaseName(path) + QStringLiteral(".mdb")
                                 : WithTrailingSlash(source.absolutePath()) + QStringLiteral("new_") + source.fileName();
    const QString target =
        DataFileUi().ChooseTarget(title, proposed, folder.isEmpty() ? PersonalFolder() : folder, kMdbFilter);
    if (target.isEmpty()) return;
    // The paths are compared as exact strings. Converting onto the source would write into the
    // file being read.
    if (target == path) {
      Messages().Error(QStringLiteral("The original file is identical to subject file. Please do it again!"));
      return;
    }
    if (QFileInfo::exists(target) &&
        !Messages().Question(QStringLiteral("There already exists ") + target +
                             QStringLiteral(" file. Do you want to change the existing file to this?")))
      return;
    // connData2 is closed after the conversion and before connData1 opens the converted target.
    if (!ConvertDataFile(connData1, connData2, mode, target, path)) return;
    connData2.Close();
    if (!OpenDataConnection(connData1, target)) return;
    DataFileName = target;
  } else {
    DataFileName = path;
  }
  DataKind = kind;
  ShowDataWindowAndOpen(kind == DM_ADDRESS);
}

void TfmDM::OpenDataFile(const QString& path) {
  // Access files are converted in mode 2 (all tables). Any other foreign type uses mode 3, where
  // one table is chosen.
  OpenForeign(path, QStringLiteral("This is not Tessary file. Do you want to convert it?"), QStringLiteral("Save As..."),
              DataFolder, false, IsAccessFileType(DataFileType(path)) ? 2 : 3, DM_DATA);
}

void TfmDM::OpenAddressBook(const QString& path) {
  // An address book always gets a "new_" proposal and conversion mode 1. DM_ADDRESS then opens the
  // data window with the simple format turned off.
  OpenForeign(path,
              QStringLiteral("This is a data file from the previous version. Do you want to upgrade to the latest version?"),
              QStringLiteral("Enregistrer sous"), AddressFolder, true, 1, DM_ADDRESS);
}

// The window's range and index fields are kept, and the members opened, only when the result sets
// GoOnToLabelling. Group -1 is sent to mean "no current group".
void TfmDM::ShowDataWindowAndOpen(bool alwaysManagement) {
  TmcDataWindowRequest request;
  request.OpenedByFileCommand = true;
  request.SimpleFormat = !alwaysManagement && HasCategoryTable();
  request.RangeKind = RangeKind;
  request.Group = -1;
  request.IndexFields = MemberIndexFields;
  const TmcDataWindowResult result = DataFileUi().ShowDataWindow(*this, request);
  // When the window does not go on to labelling, RangeKind, MemberIndexFields and the member table
  // are left as they were.
  if (!result.GoOnToLabelling) return;
  RangeKind = result.RangeKind;
  MemberIndexFields = result.IndexFields;
  tbActiveMember.OpenActiveMembers(RangeKind, result.Group, MemberIndexFields);
}

// The window's result is applied whether or not GoOnToLabelling is set. This differs from
// ShowDataWindowAndOpen.
void TfmDM::ShowCurrentData() {
  if (!connData1.Connected()) return;
  tbActiveMember.CheckBrowseMode();
  TmcDataWindowRequest request;
  request.OpenedByFileCommand = false;
  request.SimpleFormat = SimpleFormat;
  request.RangeKind = RangeKind;
  // A group is sent only when a current record exists (RecNo above 0); otherwise -1 is sent.
  request.Group = tbActiveMember.Active() && tbActiveMember.RecNo() > 0 ? tbActiveMember.CurrentGroupNo() : -1;
  request.IndexFields = MemberIndexFields;
  const TmcDataWindowResult result = DataFileUi().ShowDataWindow(*this, request);
  // The connection is checked again after the window returns. If it is gone, nothing is reopened.
  if (!connData1.Connected()) return;
  RangeKind = result.RangeKind;
  MemberIndexFields = result.IndexFields;
  tbActiveMember.OpenActiveMembers(RangeKind, result.Group, MemberIndexFields);
}

// Returns false without touching DataFileName when CreateDataFile fails. A new file always opens
// in the management format.
bool TfmDM::NewDataFile(const QString& path, const TmcFieldList& fields) {
  if (!CreateDataFile(path, fields)) return false;
  DataFileName = path;
  DataKind = DM_DATA;
  ShowDataWindowAndOpen(true);
  return true;
}

// Every name is checked against the current TB_MEMBER columns before the table is closed. ADD then
// DROP runs in one transaction. On a database error the members are reopened only if they were
// open before, and the error is rethrown. Other names are rejected with a TDatabaseError.
bool TfmDM::ModifyMemberTable(const TmcFieldList* add, const TmcFieldList* drop) {
  // The group is captured before Close, so reopening returns to the same group; 0 is used when no
  // members are open.
  const int group = tbActiveMember.Active() ? tbActiveMember.CurrentGroupNo() : 0;
  const bool adding = add && add->Count() > 0;
  const bool dropping = drop && drop->Count() > 0;
  // An empty request succeeds without checking read-only or touching the table.
  if (!adding && !dropping) return true;
  if (connData1.ConnectionString().ReadOnly)
    throw TDatabaseError(QStringLiteral("The data file %1 is open for reading only: its structure cannot be changed.")
                             .arg(connData1.FileName()));
  // Names are checked before anything runs.
  const QList<TmcFieldDef> columns = connData1.Fields(QStringLiteral("TB_MEMBER"));
  auto exists = [&](const QString& name) {
    for (const TmcFieldDef& c : columns)
      if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  for (int i = 0; adding && i < add->Count(); ++i) {
    const QString name = add->Names(i);
    const QString why = CheckUserFieldName(name);
    if (!why.isEmpty()) throw TDatabaseError(why);
    // CheckUserFieldName tests the trimmed name, so surrounding spaces are rejected here. System
    // columns and names already in TB_MEMBER (case-insensitive) are rejected too.
    if (name != name.trimmed() || IsSystemColumn(name) || exists(name))
      throw TDatabaseError(QStringLiteral("The field %1 cannot be added.").arg(name));
  }
  for (int i = 0; dropping && i < drop->Count(); ++i) {
    const QString name = drop->Names(i);
    // A column can be dropped only if it exists, is not a system column and passes the user-name
    // rules.
    if (!CheckUserFieldName(name).isEmpty() || IsSystemColumn(name) || !exists(name))
      throw TDatabaseError(QStringLiteral("The field %1 cannot be removed.").arg(name));
  }
  const bool wasOpen = tbActiveMember.Active();
  // The member table is closed before ALTER TABLE runs on the columns it reads.
  tbActiveMember.Close();
  try {
    TmcTransaction transaction(connData1);
    if (adding) ExecuteSql(connData1, QStringLiteral("ALTER TABLE TB_MEMBER ADD ") + FieldDefinitionText(add));
    if (dropping) ExecuteSql(connData1, QStringLiteral("ALTER TABLE TB_MEMBER DROP ") + FieldNameText(drop));
    transaction.Commit();
  } catch (const TDatabaseError&) {
    if (wasOpen) tbActiveMember.OpenActiveMembers(RangeKind, group, MemberIndexFields);
    throw;
  }
  // After success the members are opened even when they were not open before.
  tbActiveMember.OpenActiveMembers(RangeKind, group, MemberIndexFields);
  return true;
}

}  // namespace mc

namespace mc {

// The base is the name up to its first dot. The extension is the first three characters after the
// last dot, kept only when DataFileType recognises the file. An unrecognised file keeps a bare
// trailing dot (notes → notes_03141530.).
QString BackupFileName(const QString& path, const QDateTime& now) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  const int dot = name.indexOf(QLatin1Char('.'));
  const QString base = dot < 0 ? name : name.left(dot);
  const QString extension = DataFileType(path).isEmpty() ? QString() : name.mid(name.lastIndexOf(QLatin1Char('.')) + 1, 3);
  return WithTrailingSlash(info.absolutePath()) + base + QLatin1Char('_') + now.toString(QStringLiteral("MMddhhmm")) +
         QLatin1Char('.') + extension;
}

// The list is cleared first, and the first bad line ends parsing with the list partly filled. Line
// numbers count blank lines, so messages match the text. "Name, label, 30" gives VARCHAR size 30.
// "Age, integer" gives LONG. "Note" gives VARCHAR size 50.
QString ParseFieldLines(const QString& text, TmcFieldList& fields) {
  fields.Clear();
  static const QList<QPair<QString, QString>> types = {
      {"VARCHAR", "VARCHAR"}, {"LABEL", "VARCHAR"},  {"TEXT", "VARCHAR"},        {"LONG", "LONG"},
      {"INTEGER", "LONG"},    {"DOUBLE", "DOUBLE"},  {"REAL", "DOUBLE"},         {"CURRENCY", "CURRENCY"},
      {"DATETIME", "DATETIME"}, {"DATE/TIME", "DATETIME"}, {"MEMO", "MEMO"},     {"LOGICAL", "LOGICAL"},
      {"YES/NO", "LOGICAL"}};
  int lineNumber = 0;
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    ++lineNumber;
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    const QStringList parts = line.split(QLatin1Char(','));
    TmcFieldInfo f;
    f.FieldName = parts.value(0).trimmed();
    const QString type = parts.value(1).trimmed().toUpper();
    for (const auto& t : types)
      if (t.first == (type.isEmpty() ? QStringLiteral("VARCHAR") : type)) f.DataType = t.second;
    if (f.DataType.isEmpty()) return QStringLiteral("Line %1: the type %2 is not known.").arg(lineNumber).arg(parts.value(1).trimmed());
    if (f.DataType == QLatin1String("VARCHAR")) {
      bool ok = true;
      // A third part is read as a size only for VARCHAR; for other types it is ignored. "abc" or
      // an empty size fails toInt and is reported.
      f.FieldSize = parts.size() > 2 ? parts[2].trimmed().toInt(&ok) : 50;
      if (!ok) return QStringLiteral("Line %1: the size %2 is not a number.").arg(lineNumber).arg(parts[2].trimmed());
    }
    f.TargetName = f.FieldName;
    f.Selected = true;
    f.Required = true;
    fields.Add(f);
  }
  // Lines that all parse are still checked as a whole list, and that result is the answer.
  return CheckFieldList(fields);
}

// Each "description|patterns" pair follows the previous one after a "|".
QString DataOpenFilter() {
  return QStringLiteral(
      "All Supported Files (*.mdb;*.xls;*.dbf ...)|*.mdb;*.accdb;*.xls;*.xlsx;*.ods;*.db;*.dbf;*.csv;*.tsv;*.txt;*.vcf|"
      "Microsoft Access Files(*.mdb;*.accdb)|*.mdb;*.accdb|"
      "Microsoft Excel Files(*.xls;*.xlsx)|*.xls;*.xlsx|LibreOffice Spreadsheets(*.ods)|*.ods|"
      "Paradox Data Files(*.db)|*.db|dBase Data Files(*.dbf)|*.dbf|"
      "Formatted Text Files(*.csv;*.tsv;*.txt)|*.csv;*.tsv;*.txt|vCard Address Files(*.vcf)|*.vcf");
}

}  // namespace mc
