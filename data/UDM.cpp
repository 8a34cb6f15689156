// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/UDM.h"

#include "base/SafeFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "data/MemberColumns.h"

namespace mc {

// --- field lists -------------------------------------------------------------

void TmcFieldList::Delete(int index) {
  // An index out of range is ignored.
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

// The list keeps the pointer in its owning storage and answers the new item's index, which is
// Count() - 1 after the append.
int TmcFieldList::Add(TmcFieldInfo* info) {
  items_.emplace_back(info);
  return Count() - 1;
}

// Any out-of-range index, negative ones included, gives null; Names and SetNames depend on that to
// do nothing for such indexes.
TmcFieldInfo* TmcFieldList::Items(int index) const {
  return index >= 0 && index < Count() ? items_[index].get() : nullptr;
}

QString TmcFieldList::Names(int index) const {
  const TmcFieldInfo* f = Items(index);
  return f ? f->FieldName : QString();
}

void TmcFieldList::SetNames(int index, const QString& name) {
  if (TmcFieldInfo* f = Items(index)) f->FieldName = name;
}

// Each field becomes its name passed through BracketSqlName, a space and its type; only VARCHAR
// carries a size, so a VARCHAR field of size 30 gives "VARCHAR(30)". A null list and an empty list
// both give an empty string.
QString FieldDefinitionText(const TmcFieldList* list) {
  if (!list) return QString();
  QStringList parts;
  for (int i = 0; i < list->Count(); ++i) {
    const TmcFieldInfo* f = list->Items(i);
    const QString type = f->DataType == QLatin1String("VARCHAR")
                             ? QStringLiteral("VARCHAR(") + QString::number(f->FieldSize) + QLatin1Char(')')
                             : f->DataType;
    parts << BracketSqlName(f->FieldName) + QLatin1Char(' ') + type;
  }
  return parts.join(QStringLiteral(", "));
}

QString FieldNameText(const TmcFieldList* list) {
  if (!list) return QString();
  QStringList parts;
  // Every name is followed by a space before the ", " join, so two fields give "name1 , name2 "
  // with each name as BracketSqlName returns it.
  for (int i = 0; i < list->Count(); ++i) parts << BracketSqlName(list->Items(i)->FieldName) + QLatin1Char(' ');
  return parts.join(QStringLiteral(", "));
}

QString GroupTableStatement() {
  return QStringLiteral("CREATE TABLE TB_GROUP (Group_No   AUTOINCREMENT PRIMARY KEY,Group_Name       VARCHAR(30))");
}

QString MemberTableStatement(const QString& fieldDefinitions) {
  // The three fixed columns come first and end with a comma, so fieldDefinitions must hold at
  // least one field; CheckFieldList refuses an empty list.
  return QStringLiteral(
             "CREATE TABLE TB_MEMBER (Checked           LOGICAL DEFAULT FALSE,Member_No AUTOINCREMENT PRIMARY KEY,"
             "Group_No   LONG NOT NULL REFERENCES TB_GROUP(Group_No),") +
         fieldDefinitions + QLatin1Char(')');
}

QString MemberIndexStatement() { return QStringLiteral("CREATE INDEX A ON TB_MEMBER(Group_No)"); }

// Returns the first problem found, checking fields in order, or an empty string when the list is
// acceptable.
QString CheckFieldList(const TmcFieldList& fields) {
  static const QStringList types = {
      QStringLiteral("VARCHAR"),  QStringLiteral("LONG"),     QStringLiteral("DOUBLE"),
      QStringLiteral("CURRENCY"), QStringLiteral("DATETIME"), QStringLiteral("MEMO"),
      QStringLiteral("LOGICAL"),  QStringLiteral("BINARY"),   QStringLiteral("OLEOBJECT")};
  if (fields.Count() == 0) return QStringLiteral("A data file needs at least one field.");
  QStringList seen;
  for (int i = 0; i < fields.Count(); ++i) {
    const TmcFieldInfo* f = fields.Items(i);
    const QString name = f->FieldName;
    if (name.trimmed().isEmpty()) return QStringLiteral("A field has no name.");
    // Brackets are refused in names, since FieldDefinitionText and FieldNameText pass each name
    // through BracketSqlName.
    if (name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')))
      return QStringLiteral("The field name %1 holds \"[\" or \"]\".").arg(name);
    if (IsSystemColumn(name)) return QStringLiteral("%1 is a field name that is reserved in the system.").arg(name);
    // Duplicates are found without regard to case, so "Name" and "NAME" conflict.
    if (seen.contains(name, Qt::CaseInsensitive)) return QStringLiteral("There are two fields named %1.").arg(name);
    seen << name;
    if (!types.contains(f->DataType))
      return QStringLiteral("The field %1 has the unknown type %2.").arg(name, f->DataType);
    // A VARCHAR field must have a size from 1 to 255; the size of any other type is not checked.
    if (f->DataType == QLatin1String("VARCHAR") && (f->FieldSize < 1 || f->FieldSize > 255))
      return QStringLiteral("The field %1 must hold 1 to 255 characters.").arg(name);
  }
  return QString();
}

// --- the data module ---------------------------------------------------------

TfmDM::TfmDM(QObject* parent) : QObject(parent), baseFolder_(GetBaseDirectory()) {}

TfmDM::~TfmDM() {
  // The member table is closed before the connections it could be reading from.
  tbActiveMember.Close();
  connData2.Close();
  connData1.Close();
  connKalBrix.Close();
}

QString TfmDM::GetBaseDirectory() {
  TSettings settings;
  return ResolveBaseFolder(settings.ReadString(QStringLiteral("BaseDirectory")));
}

// The own catalog file wins, then the one in the base folder; when neither exists the own path is
// returned, so the error message names that file.
QString TfmDM::CatalogPath() const {
  const QString own = CatalogFileName();
  if (QFileInfo(own).isFile()) return own;
  const QString base = baseFolder_ + QStringLiteral("Kalbrix.mdb");
  return QFileInfo(base).isFile() ? base : own;
}

// An empty string means no template was found in either place; CopyEmptyDatabase reports that.
QString TfmDM::EmptyDatabasePath() const {
  for (const QString& p : {EmptyDatabaseFileName(), baseFolder_ + QStringLiteral("empty.mdb")})
    if (QFileInfo(p).isFile()) return p;
  return QString();
}

bool TfmDM::OpenCatalog() {
  // An open catalog is kept; the path is not looked up again.
  if (connKalBrix.Connected()) return true;
  const QString path = CatalogPath();
  try {
    TmcConnectionString cs = BuildConnectionString(path);
    connKalBrix.Open(cs);
    return true;
  } catch (const TDatabaseError&) {
    Messages().Error(QStringLiteral("It can not connect to ") + QFileInfo(path).fileName() + QStringLiteral(" file.") +
                     QStringLiteral("Execute again after checking."));
    return false;
  }
}

bool TfmDM::CopyEmptyDatabase(const QString& target) {
  const QString source = EmptyDatabasePath();
  if (source.isEmpty()) {
    lastError_ = QStringLiteral("There is no empty.mdb file.");
    return false;
  }
  const QString absTarget = QFileInfo(target).absoluteFilePath();
  // A data connection open on the target file, compared by absolute path, is closed first so the
  // file can be replaced.
  for (TmcConnection* c : {&connData1, &connData2})
    if (c->Connected() && QFileInfo(c->FileName()).absoluteFilePath() == absTarget) c->Close();
  // Copy beside the target, then put it in place, so a failed copy leaves the target as it was.
  const QString temp = absTarget + QStringLiteral(".copy~");
  // A leftover temporary copy from an earlier run is removed, so the copy does not fail on an
  // existing file.
  QFile::remove(temp);
  if (!QFile::copy(source, temp)) {
    lastError_ = QStringLiteral("Cannot copy %1 to %2.").arg(source, target);
    return false;
  }
  QFile(temp).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  // One rename replaces the target: there is never a moment without it.
  if (!ReplaceFile(temp, absTarget, nullptr)) {
    QFile::remove(temp);
    lastError_ = QStringLiteral("Cannot copy %1 to %2.").arg(source, target);
    return false;
  }
  return true;
}

// The type comes from DataFileType; readers of a single file get its absolute path, while Paradox,
// dBase, text and HTML readers get the folder with a trailing slash. A type matched by no branch
// leaves the reader and data source at their defaults.
TmcConnectionString TfmDM::BuildConnectionString(const QString& path) {
  TmcConnectionString cs;
  const QFileInfo info(path);
  cs.FileName = path;
  cs.Type = DataFileType(path);
  const QString folder = WithTrailingSlash(info.absolutePath());
  if (cs.Type == QLatin1String("mdb")) {
    // Own files are SQLite databases; a Jet (Access) database is foreign.
    cs.Reader = IsJetFile(path) ? TDataReader::drAccess : TDataReader::drSqlite;
    cs.DataSource = info.absoluteFilePath();
    cs.ExtendedProperties = QStringLiteral("\"\"");
  } else if (cs.Type == QLatin1String("acc")) {
    // An .accdb database of Access 2007 and later.
    cs.Reader = TDataReader::drAccess;
    cs.DataSource = info.absoluteFilePath();
    cs.ExtendedProperties = QStringLiteral("\"\"");
  } else if (cs.Type == QLatin1String("xls") || cs.Type == QLatin1String("ods")) {
    cs.Reader = TDataReader::drExcel;
    cs.DataSource = info.absoluteFilePath();
    cs.ExtendedProperties = QStringLiteral("Excel 8.0");
  } else if (cs.Type == QLatin1String("db")) {
    cs.Reader = TDataReader::drParadox;
    cs.DataSource = folder;
    cs.ExtendedProperties = QStringLiteral("Paradox 7.x");
  } else if (cs.Type == QLatin1String("dbf")) {
    cs.Reader = TDataReader::drDBase;
    cs.DataSource = folder;
    cs.ExtendedProperties = QStringLiteral("dBase 5.0");
  } else if (cs.Type == QLatin1String("csv") || cs.Type == QLatin1String("txt") || cs.Type == QLatin1String("tsv") ||
             cs.Type == QLatin1String("vcf")) {
    cs.Reader = TDataReader::drText;
    cs.DataSource = folder;
    cs.ExtendedProperties = QStringLiteral("Text");
  } else if (cs.Type == QLatin1String("htm")) {
    cs.Reader = TDataReader::drHtml;
    cs.DataSource = folder;
    cs.ExtendedProperties = QStringLiteral("HTML Import");
  }
  return cs;
}

// Answers false only for a missing file; errors raised by Open are not caught here and reach the
// caller.
bool TfmDM::OpenDataConnection(TmcConnection& connection, const QString& path) {
  if (!QFileInfo(path).isFile()) {
    Messages().Error(QStringLiteral("There is no ") + path + QStringLiteral(" file."));
    return false;
  }
  connection.Close();
  TmcConnectionString settings = BuildConnectionString(path);
  // Only SQLite files get the writability test; every other reader opens with the settings as
  // built.
  if (settings.Reader != TDataReader::drSqlite) {
    connection.Open(settings);
    return true;
  }
  // A data file that cannot be written opens for reading only: nothing typed can then be
  // lost to a refused write halfway through.
  bool readOnly = !QFileInfo(path).isWritable();
  if (!readOnly) {
    connection.Open(settings);
    // Only files in the program's own format are probed for writing; another SQLite file stays
    // open as it was opened.
    if (connection.IsOwnFormat() && !connection.ProbeWritable()) {
      readOnly = true;
      connection.Close();
    }
  }
  if (readOnly) {
    settings.ReadOnly = true;
    connection.Open(settings);
    // The read-only notice is shown only for files in the program's own format.
    if (connection.IsOwnFormat())
      Messages().Information(QStringLiteral("The file ") + path +
                             QStringLiteral(" can not be written (it is read-only or in use by another program).") +
                             QStringLiteral("\r\n") + QStringLiteral("It is opened for reading only."));
  }
  return true;
}

void TfmDM::ExecuteSql(TmcConnection& connection, const QString& statement, const QVariantList& parameters) {
  connection.Execute(statement, parameters);
}

bool TfmDM::IsForeignFile(TmcConnection& connection) {
  // Any reader other than SQLite counts as foreign; a SQLite file counts as foreign when it lacks
  // the program's own format.
  if (connection.ConnectionString().Reader != TDataReader::drSqlite) return true;
  return !connection.IsOwnFormat();
}

bool TfmDM::HasCategoryTable() {
  // Only a connected SQLite connData1 is searched; any other reader answers false.
  if (!connData1.Connected() || connData1.ConnectionString().Reader != TDataReader::drSqlite) return false;
  return !connData1.FindTable(QStringLiteral("구분")).isEmpty();
}

bool TfmDM::IsOwnFormatFile(const QString& path) {
  if (!IsSqliteFile(path)) return false;
  try {
    // A temporary connection is used, so connData1 and the others are left untouched; an open
    // error counts as not own format.
    TmcConnection probe(QStringLiteral("probe"));
    probe.Open(BuildConnectionString(path));
    return probe.IsOwnFormat();
  } catch (const TDatabaseError&) {
    return false;
  }
}

// The steps run in order: check the fields, require the .mdb name, copy the empty database over
// the path, open it and create both tables and the index. Any failure leaves its message in
// lastError_ and answers false.
bool TfmDM::CreateDataFile(const QString& path, const TmcFieldList& fields) {
  lastError_ = CheckFieldList(fields);
  if (!lastError_.isEmpty()) return false;
  if (DataFileType(path) != QLatin1String("mdb")) {
    lastError_ = QStringLiteral("A data file is named *.mdb.");
    return false;
  }
  if (!CopyEmptyDatabase(path)) return false;
  try {
    if (!OpenDataConnection(connData1, path)) {
      lastError_ = QStringLiteral("There is no ") + path + QStringLiteral(" file.");
      return false;
    }
    // Commit is reached only when all three statements succeed; an error jumps to the catch with
    // the commit never run.
    TmcTransaction transaction(connData1);
    connData1.Execute(GroupTableStatement());
    connData1.Execute(MemberTableStatement(FieldDefinitionText(&fields)));
    connData1.Execute(MemberIndexStatement());
    transaction.Commit();
  } catch (const TDatabaseError& e) {
    lastError_ = e.Text();
    return false;
  }
  return true;
}

QString TfmDM::AboutText(const QString& item) {
  if (!connKalBrix.Connected()) return QString();
  QSqlQuery q(connKalBrix.Database());
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT ITEM, DESCRIPTION FROM About"))) return QString();
  // Every row is scanned and the item compared without regard to case; no match, a closed catalog
  // or a failed query all give an empty string.
  while (q.next())
    if (q.value(0).toString().compare(item, Qt::CaseInsensitive) == 0) return q.value(1).toString();
  return QString();
}

// Returns raCancelled when the stored file is gone and the user picks nothing usable; when a new
// file is chosen, FileNameChanged tells the caller.
TmcReopenOutcome TfmDM::ReopenDesignData(const TmcDesignData& design, const TChooseDataFile& chooseFile) {
  TmcReopenOutcome outcome;
  if (design.DataFileName.isEmpty()) return outcome;
  outcome.FileName = design.DataFileName;
  if (!QFileInfo(design.DataFileName).isFile()) {
    Messages().Information(QStringLiteral("As the position of connected ") + QFileInfo(design.DataFileName).fileName() +
                           QStringLiteral(" file is changed,") + QStringLiteral("\r\n") +
                           QStringLiteral("it can not be opened. Please select the file again."));
    const QString chosen = chooseFile ? chooseFile(design.DataKind) : QString();
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) {
      outcome.Action = TmcReopenAction::raCancelled;
      return outcome;
    }
    outcome.FileName = chosen;
    outcome.FileNameChanged = true;
  }
  // The design's settings are taken over before the action is chosen, so the open commands below
  // see them too.
  DataKind = design.DataKind;
  DataFileName = outcome.FileName;
  RangeKind = design.RangeKind;
  MemberIndexFields = design.MemberIndexFields;
  // Older designs and files in other formats are not opened here; the action tells the caller
  // which open command to run.
  if (design.Legacy) {
    outcome.Action =
        design.DataKind == DM_ADDRESS ? TmcReopenAction::raOpenAddressBook : TmcReopenAction::raOpenDataFile;
    return outcome;
  }
  // A file of another kind (an Access database of its own, a workbook, a text file) is not
  // opened as it is: it goes through the open command, which offers to convert it.
  if (!IsOwnFormatFile(outcome.FileName)) {
    outcome.Action =
        design.DataKind == DM_ADDRESS ? TmcReopenAction::raOpenAddressBook : TmcReopenAction::raOpenDataFile;
    return outcome;
  }
  if (!OpenDataConnection(connData1, outcome.FileName)) {
    outcome.Action = TmcReopenAction::raCancelled;
    return outcome;
  }
  // The member table opens on the saved range, group and order; errors it raises are not caught
  // here.
  tbActiveMember.OpenActiveMembers(design.RangeKind, design.RangeGroup, design.MemberIndexFields);
  outcome.Action = TmcReopenAction::raOpened;
  return outcome;
}

TmcDesignData TfmDM::DesignData() const {
  TmcDesignData d;
  d.DataKind = DataKind;
  d.DataFileName = DataFileName;
  d.RangeKind = RangeKind;
  d.MemberIndexFields = MemberIndexFields;
  // A closed member table stores group 0.
  d.RangeGroup = tbActiveMember.Active() ? tbActiveMember.CurrentGroupNo() : 0;
  return d;
}

}  // namespace mc
