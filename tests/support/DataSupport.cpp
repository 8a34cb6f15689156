/*
 * Sets up the files the data tests need and reads data files straight through SQLite.
 * InstallDatabases copies built databases into the Tessary folder, and both UseDataFolder and
 * TDataUser rely on it. CountRows and TablesOf go through WithDb, which opens the file under one
 * fixed connection name and removes that connection afterwards, so these calls must not be nested.
 * AddGroup and AddMember write through an open TmcConnection; MakeMemberFile builds a whole data
 * file from them, and SaveMergeDesign saves a design that may refer to such a file.
 */
#include "support/DataSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <gtest/gtest.h>

#include "base/Folders.h"
#include "base/Settings.h"
#include "data/UDM.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "objects/MCLabel.h"
#include "support/TestSheets.h"

namespace mc::test {

// QFile::copy does not overwrite, so a database already in the folder is kept. Copy failures are
// not reported. The owner read-write permission lets the copies be written even when the built
// files are read-only.
void InstallDatabases(const QStringList& names) {
  QDir().mkpath(TessaryFolder());
  for (const QString& name : names) {
    const QString target = TessaryFolder() + name;
    QFile::copy(BuildFolder() + name, target);
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
}

// Points the settings and documents at folder, then installs only the empty template.
void UseDataFolder(const QString& folder) {
  TSettings::UseFolder(folder + QStringLiteral("/settings"));
  SetPersonalFolder(folder);
  InstallDatabases({QStringLiteral("empty.mdb")});
}

// user_ is built in the initializer list, so the isolated user exists before the databases are
// copied into its Tessary folder.
TDataUser::TDataUser() : user_(std::make_unique<TIsolatedUser>()) {
  InstallDatabases({QStringLiteral("Kalbrix.mdb"), QStringLiteral("empty.mdb")});
}

TDataUser::~TDataUser() = default;

// Each field is selected, required and targets a column of its own name; size 0 is given for types
// without a length.
void AddSampleFields(TmcFieldList& fields) {
  auto add = [&](const char* name, const char* type, int size) {
    TmcFieldInfo f;
    f.FieldName = QString::fromUtf8(name);
    f.DataType = QLatin1String(type);
    f.FieldSize = size;
    f.TargetName = f.FieldName;
    f.Selected = true;
    f.Required = true;
    fields.Add(f);
  };
  add("Name", "VARCHAR", 20);
  add("Address", "VARCHAR", 50);
  add("Age", "LONG", 0);
  add("Birth", "DATETIME", 0);
  add("Price", "CURRENCY", 0);
  add("Note", "MEMO", 0);
  add("Vip", "LOGICAL", 0);
  add("Rate", "DOUBLE", 0);
}

namespace {
// The database object lives in an inner block so that it is gone before removeDatabase runs;
// otherwise the connection would still be in use when removed. The open result is not checked, so
// failures show up in f's queries. The result type must be default-constructible.
template <typename F>
auto WithDb(const QString& file, F f) {
  const QString name = QStringLiteral("test-peek");
  decltype(f(std::declval<QSqlDatabase&>())) result;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.open();
    result = f(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return result;
}
}  // namespace

// The table name is double-quoted. A failing statement, such as one on a missing table, gives -1.
int CountRows(const QString& file, const QString& table) {
  return WithDb(file, [&](QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)) || !q.next()) return -1;
    return q.value(0).toInt();
  });
}

// Names come back in alphabetical order; a file that cannot be read gives an empty list.
QStringList TablesOf(const QString& file) {
  return WithDb(file, [&](QSqlDatabase& db) {
    QSqlQuery q(db);
    QStringList names;
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    while (q.next()) names << q.value(0).toString();
    return names;
  });
}

// last_insert_rowid on the same connection answers the number the insert just assigned.
int AddGroup(TmcConnection& c, const QString& name) {
  c.Execute(QStringLiteral("INSERT INTO TB_GROUP (Group_Name) VALUES (?)"), {name});
  QSqlQuery q(c.Database());
  q.exec(QStringLiteral("SELECT last_insert_rowid()"));
  q.next();
  return q.value(0).toInt();
}

void AddMember(TmcConnection& c, int group, const QString& name, const QString& address, const QVariant& age,
               bool checked) {
  c.Execute(
      QStringLiteral("INSERT INTO TB_MEMBER (Checked, Group_No, [Name], [Address], [Age]) VALUES (?, ?, ?, ?, ?)"),
      {checked ? 1 : 0, group, name, address, age});
}

// A failed ASSERT returns from this function early, leaving no usable file. All members are
// inserted in one transaction, with ages 1 to n.
void MakeMemberFile(const QString& path, int n, const std::function<QString(int)>& name) {
  TfmDM dm;
  TmcFieldList fields;
  AddSampleFields(fields);
  ASSERT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
  const int g = AddGroup(dm.connData1, "Members");
  dm.connData1.BeginTransaction();
  for (int i = 1; i <= n; ++i) AddMember(dm.connData1, g, name(i), "Seoul", i, false);
  dm.connData1.Commit();
  dm.CloseDataFile();
}

// The data field sits at 2, 2 with size 60 x 8; the data settings are touched only when dataFile
// is given. A failed save ends the function through ASSERT.
void SaveMergeDesign(const QString& path, const QString& dataFile, int rangeKind) {
  TmcDesigner d;
  d.ApplySheet(PlainSheet3x8(), false);
  auto* field = static_cast<TMCData*>(d.CreateObject(otData));
  field->SetDataField("Name");
  field->SetObjectBounds(2, 2, 60, 8);
  field->Show();
  if (!dataFile.isEmpty()) {
    d.DataSettings.DataKind = "OWN";
    d.DataSettings.DataFileName = dataFile;
    d.DataSettings.RangeKind = rangeKind;
  }
  ASSERT_TRUE(mc::SaveToFile(d, path));
}

}  // namespace mc::test
