/*
 * Exercises TfmDM through gtest fixtures, covering the base-directory lookup, connection strings
 * chosen by file extension and content, and opening the catalog and data files. It also covers
 * creating own-format SQLite files from field lists, telling own files from foreign ones, and
 * reopening a design's data. Each test gets a new DataModule fixture. Its TDataUser supplies a
 * temporary folder, and its TScopedMessages records message boxes so tests can assert on
 * boxes.boxes. The helper functions build plain SQLite files through their own named QtSql
 * connections, which are closed and removed before the helper returns. The later tests feed
 * SQL-shaped names, recursive views, endless statements and read-only connections, and they check
 * that files and tables stay unchanged.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlError>
#include <QtCore/QThread>

#include "base/Folders.h"
#include "base/Settings.h"
#include "data/UDM.h"
#include "support/DataSupport.h"

using namespace mc;

namespace {

// user provides the temporary folder behind File(), and boxes records the message boxes raised
// during the test. Tests compare the size and entries of boxes.boxes instead of seeing dialogs.
class DataModule : public ::testing::Test {
 protected:
  test::TDataUser user;
  TScopedMessages boxes;
  QString File(const QString& name) const { return user.Temp.File(name); }
};

// A plain SQLite file with a table of its own.
void MakeForeignSqlite(const QString& path, const QStringList& tables) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    // Each table name is double-quoted, so mixed-case and non-ASCII names are created exactly as
    // given. An empty list creates no table at all.
    for (const QString& t : tables) q.exec(QStringLiteral("CREATE TABLE \"%1\" (x INTEGER)").arg(t));
    db.close();
  }
  // removeDatabase runs only after the inner block has ended, once db and q no longer hold the
  // "foreign" connection. Qt would otherwise report that the connection is still in use.
  QSqlDatabase::removeDatabase("foreign");
}

}  // namespace

// GetBaseDirectory uses the setting only when that folder exists, and it returns the folder with a
// trailing slash added. A path to a folder that was never created and an empty value both fall
// back to ProgramFolder().
TEST_F(DataModule, BaseDirectoryFollowsTheSettingOrFallsBackToTheProgramFolder) {
  TSettings().WriteString("BaseDirectory", user.Temp.Path() + "nowhere");
  EXPECT_EQ(TfmDM::GetBaseDirectory(), ProgramFolder());
  QString dir = user.Temp.Path() + "base";
  QDir().mkpath(dir);
  TSettings().WriteString("BaseDirectory", dir);
  EXPECT_EQ(TfmDM::GetBaseDirectory(), dir + "/");
  TSettings().WriteString("BaseDirectory", "");
  EXPECT_EQ(TfmDM::GetBaseDirectory(), ProgramFolder());
}

// BuildConnectionString matches the extension case-insensitively, so B.MDB maps the same as a.mdb.
// Single-file kinds (mdb, xls, xlsx, ods, accdb) use the file itself as DataSource, while the
// other listed kinds use its folder. An unknown extension or none at all gives drNone with empty
// fields.
TEST_F(DataModule, ConnectionStringByExtension) {
  // Only a.mdb is created, and it is created empty. B.MDB does not exist yet still maps to
  // drSqlite, so a missing or empty .mdb gets the SQLite reader.
  QFile(File("a.mdb")).open(QIODevice::WriteOnly);
  const QString folder = user.Temp.Path();
  const struct {
    QString file;
    const char* type;
    TDataReader reader;
    QString source;
    const char* properties;
  } rows[] = {
      {File("a.mdb"), "mdb", TDataReader::drSqlite, File("a.mdb"), "\"\""},
      {File("B.MDB"), "mdb", TDataReader::drSqlite, File("B.MDB"), "\"\""},
      {File("b.xls"), "xls", TDataReader::drExcel, File("b.xls"), "Excel 8.0"},
      {File("b.xlsx"), "xls", TDataReader::drExcel, File("b.xlsx"), "Excel 8.0"},
      {File("c.db"), "db", TDataReader::drParadox, folder, "Paradox 7.x"},
      {File("d.dbf"), "dbf", TDataReader::drDBase, folder, "dBase 5.0"},
      {File("people.csv"), "csv", TDataReader::drText, folder, "Text"},
      {File("t.html"), "htm", TDataReader::drHtml, folder, "HTML Import"},
      {File("x.txt"), "txt", TDataReader::drText, folder, "Text"},
      {File("x.tsv"), "tsv", TDataReader::drText, folder, "Text"},
      {File("cards.vcf"), "vcf", TDataReader::drText, folder, "Text"},
      {File("b.ods"), "ods", TDataReader::drExcel, File("b.ods"), "Excel 8.0"},
      {File("e.accdb"), "acc", TDataReader::drAccess, File("e.accdb"), "\"\""},
      {File("x.doc"), "doc", TDataReader::drNone, "", ""},
      {File("noext"), "", TDataReader::drNone, "", ""},
  };
  for (const auto& r : rows) {
    const TmcConnectionString cs = TfmDM::BuildConnectionString(r.file);
    EXPECT_EQ(cs.Type, r.type) << r.file.toStdString();
    EXPECT_EQ(cs.Reader, r.reader) << r.file.toStdString();
    EXPECT_EQ(cs.DataSource, r.source) << r.file.toStdString();
    EXPECT_EQ(cs.ExtendedProperties, r.properties) << r.file.toStdString();
  }
  // Text() joins Provider, Data Source and Extended Properties with semicolons. For drNone only
  // "Provider=;" remains.
  EXPECT_EQ(TfmDM::BuildConnectionString(File("a.mdb")).Text(),
            "Provider=SQLite;Data Source=" + File("a.mdb") + ";Extended Properties=\"\"");
  EXPECT_EQ(TfmDM::BuildConnectionString(File("c.db")).Text(),
            "Provider=Paradox;Data Source=" + folder + ";Extended Properties=Paradox 7.x");
  EXPECT_EQ(TfmDM::BuildConnectionString(File("x.doc")).Text(), "Provider=;");
  // A Jet (Access) database is read by the Access reader.
  QFile jet(File("old.mdb"));
  ASSERT_TRUE(jet.open(QIODevice::WriteOnly));
  jet.write(QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(2048, '\0'));
  jet.close();
  // Both files carry the .mdb extension, but this one starts with the Jet header and gets drAccess
  // rather than drSqlite. For .mdb, the reader is therefore chosen from the file's first bytes.
  EXPECT_EQ(TfmDM::BuildConnectionString(File("old.mdb")).Reader, TDataReader::drAccess);
}

// OpenCatalog connects connKalBrix. AboutText answers both "product" and "COMPANY" and returns
// empty text for an unknown item. Quoted SQL text is also looked up as an item name, so it finds
// nothing rather than matching every row.
TEST_F(DataModule, CatalogOpensAndAnswersAboutItems) {
  TfmDM dm;
  ASSERT_TRUE(dm.OpenCatalog());
  EXPECT_TRUE(dm.connKalBrix.Connected());
  EXPECT_EQ(dm.AboutText("product"), "Kalbrix Tessary 6");
  EXPECT_EQ(dm.AboutText("COMPANY"), "Kalbrix");
  EXPECT_EQ(dm.AboutText("none"), "");
  EXPECT_EQ(dm.AboutText("' OR 1=1 --"), "");
  EXPECT_TRUE(boxes.boxes.empty());
}

// The catalog is removed and the base directory points at an empty temporary folder, so
// OpenCatalog finds no catalog anywhere. It shows exactly one error box and returns false. The
// final check proves the failed open did not leave a new empty catalog behind, as opening a SQLite
// path normally would.
TEST_F(DataModule, MissingCatalogShowsTheErrorAndAnswersFalse) {
  QFile::remove(CatalogFileName());
  TSettings().WriteString("BaseDirectory", user.Temp.Path());  // no catalog there either
  TfmDM dm;
  EXPECT_FALSE(dm.OpenCatalog());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, TMessageKind::mkError);
  EXPECT_EQ(boxes.boxes[0].caption, "Error");
  EXPECT_EQ(boxes.boxes[0].text, "It can not connect to Kalbrix.mdb file.Execute again after checking.");
  EXPECT_FALSE(QFileInfo::exists(CatalogFileName())) << "opening must not create the file";
}

// A file of 4096 'x' bytes has the catalog's name but is no database. OpenCatalog refuses it with
// the same single box as a missing catalog rather than throwing.
TEST_F(DataModule, CatalogThatIsNotADatabaseIsRefused) {
  QFile f(CatalogFileName());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(QByteArray(4096, 'x'));
  f.close();
  TfmDM dm;
  EXPECT_FALSE(dm.OpenCatalog());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "It can not connect to Kalbrix.mdb file.Execute again after checking.");
}

// For a missing data file, OpenDataConnection returns false after one error box that names the
// full path. It leaves connData1 closed and does not create the file.
TEST_F(DataModule, MissingDataFileShowsThereIsNoFile) {
  TfmDM dm;
  const QString path = File("gone.mdb");
  EXPECT_FALSE(dm.OpenDataConnection(dm.connData1, path));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, TMessageKind::mkError);
  EXPECT_EQ(boxes.boxes[0].text, "There is no " + path + " file.");
  EXPECT_FALSE(dm.connData1.Connected());
  EXPECT_FALSE(QFileInfo::exists(path));
}

// A non-database file with a database extension makes OpenDataConnection throw TDatabaseError
// instead of returning false, and no box is shown. Callers therefore have to catch the exception
// themselves.
TEST_F(DataModule, FileThatIsNotADatabaseRaisesAndStaysClosed) {
  TfmDM dm;
  QFile f(File("junk.mdb"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'j'));
  f.close();
  EXPECT_THROW(dm.OpenDataConnection(dm.connData1, File("junk.mdb")), TDatabaseError);
  EXPECT_FALSE(dm.connData1.Connected());
  // Foreign kinds are named as such: their readers are not part of this module.
  QFile(File("book.xls")).open(QIODevice::WriteOnly);
  // FAIL() is reached only when no exception is thrown. A TDatabaseError of any text reaches the
  // catch, where the text must name the kind.
  try {
    dm.OpenDataConnection(dm.connData1, File("book.xls"));
    FAIL() << "no reader expected";
  } catch (const TDatabaseError& e) {
    EXPECT_TRUE(e.Text().contains("Excel")) << e.Text().toStdString();
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

// CreateDataFile builds the file from the sample fields and leaves it open on connData1. TB_MEMBER
// gets three system columns first: Checked as boolean, Member_No as autoincrement and Group_No as
// a required integer. The eight user fields follow in list order, with Name sized 20 and Address
// sized 50.
TEST_F(DataModule, CreatesAnOwnFormatFileFromAFieldList) {
  TfmDM dm;
  TmcFieldList fields;
  test::AddSampleFields(fields);
  const QString path = File("new.mdb");
  ASSERT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
  EXPECT_TRUE(dm.connData1.Connected());
  EXPECT_EQ(dm.connData1.FileName(), path);
  EXPECT_FALSE(dm.IsForeignFile(dm.connData1));
  EXPECT_TRUE(TfmDM::IsOwnFormatFile(path));
  const QList<TmcFieldDef> cols = dm.connData1.Fields("TB_MEMBER");
  QStringList names;
  for (const TmcFieldDef& c : cols) names << c.Name;
  EXPECT_EQ(names, QStringList({"Checked", "Member_No", "Group_No", "Name", "Address", "Age", "Birth", "Price", "Note",
                                "Vip", "Rate"}));
  const TmcFieldType types[] = {TmcFieldType::ftBoolean,  TmcFieldType::ftAutoInc,  TmcFieldType::ftInteger,
                                TmcFieldType::ftString,   TmcFieldType::ftString,   TmcFieldType::ftInteger,
                                TmcFieldType::ftDateTime, TmcFieldType::ftCurrency, TmcFieldType::ftMemo,
                                TmcFieldType::ftBoolean,  TmcFieldType::ftFloat};
  for (int i = 0; i < cols.size(); ++i) EXPECT_EQ(cols[i].Type, types[i]) << cols[i].Name.toStdString();
  EXPECT_EQ(cols[3].Size, 20);
  EXPECT_EQ(cols[4].Size, 50);
  EXPECT_TRUE(cols[2].Required);
  // The layout copies back into definitions: SqlTypeOfField of each user field.
  QStringList defs;
  // The loop starts at index 3 to skip the three system columns. Each read-back type and size goes
  // through SqlTypeOfField, so ftString with size 20 becomes VARCHAR(20) and ftBoolean becomes
  // LOGICAL.
  for (int i = 3; i < cols.size(); ++i) defs << "[" + cols[i].Name + "] " + SqlTypeOfField(cols[i].Type, cols[i].Size);
  EXPECT_EQ(defs.join(", "),
            "[Name] VARCHAR(20), [Address] VARCHAR(50), [Age] LONG, [Birth] DATETIME, "
            "[Price] CURRENCY, [Note] MEMO, [Vip] LOGICAL, [Rate] DOUBLE");
  // sqlite_sequence is the table SQLite adds for an AUTOINCREMENT column such as Member_No.
  EXPECT_EQ(test::TablesOf(path), QStringList({"TB_GROUP", "TB_MEMBER", "sqlite_sequence"}));
  EXPECT_TRUE(boxes.boxes.empty());
}

// CreateDataFile overwrites whatever sits at the target path, whether that is foreign content or
// its own open file. It rejects invalid field lists before anything is written.
TEST_F(DataModule, CreatingReplacesAnExistingFileAndRefusesBadFieldLists) {
  TfmDM dm;
  const QString path = File("data.mdb");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old contents");
  }
  TmcFieldList fields;
  test::AddSampleFields(fields);
  ASSERT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
  EXPECT_TRUE(TfmDM::IsOwnFormatFile(path));
  // Creating again over the open file closes it first and starts afresh.
  {
    TmcConnection& c = dm.connData1;
    test::AddGroup(c, "g");
  }
  ASSERT_TRUE(dm.CreateDataFile(path, fields));
  // A count of 0 shows that the group added before the second creation did not survive it.
  EXPECT_EQ(test::CountRows(path, "TB_GROUP"), 0);

  // list builds a heap-owned TmcFieldList from (name, type, size) triples. Each unique_ptr keeps
  // its list alive for the array's lifetime and frees it when the array goes out of scope.
  auto list = [](std::initializer_list<std::tuple<const char*, const char*, int>> items) {
    auto l = std::make_unique<TmcFieldList>();
    for (auto [n, t, s] : items) l->Add(TmcFieldInfo{QString::fromUtf8(n), t, s});
    return l;
  };
  const QString other = File("other.mdb");
  // Each entry breaks one rule, in this order: an empty list, a name containing closing brackets
  // and statements, and a name starting with a bracket. Then come a system column name in another
  // case, two names that differ only in case and an unknown type. The last three are VARCHAR sizes
  // 0 and 300 and a blank name.
  const struct {
    std::unique_ptr<TmcFieldList> fields;
  } bad[] = {
      {list({})},
      {list({{"Name]) ; DROP TABLE TB_GROUP; --", "VARCHAR", 10}})},
      {list({{"[x", "VARCHAR", 10}})},
      {list({{"member_no", "LONG", 0}})},
      {list({{"a", "LONG", 0}, {"A", "LONG", 0}})},
      {list({{"a", "NONSENSE", 0}})},
      {list({{"a", "VARCHAR", 0}})},
      {list({{"a", "VARCHAR", 300}})},
      {list({{"  ", "LONG", 0}})},
  };
  // Every refusal must return false, set LastError and leave other.mdb absent, so no partial file
  // is left behind.
  for (const auto& b : bad) {
    EXPECT_FALSE(dm.CreateDataFile(other, *b.fields));
    EXPECT_FALSE(dm.LastError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(other));
  }
  // The good file created earlier is still intact after all the refusals.
  EXPECT_TRUE(TfmDM::IsOwnFormatFile(path));
  EXPECT_TRUE(boxes.boxes.empty());
}

// The empty-database template is removed, and the base directory points at a folder without one.
// EmptyDatabasePath is then empty, and both copying and creating fail without leaving n.mdb.
TEST_F(DataModule, CreatingWithoutTheTemplateFails) {
  QFile::remove(EmptyDatabaseFileName());
  TSettings().WriteString("BaseDirectory", user.Temp.Path());
  TfmDM dm;
  EXPECT_EQ(dm.EmptyDatabasePath(), "");
  TmcFieldList fields;
  test::AddSampleFields(fields);
  EXPECT_FALSE(dm.CopyEmptyDatabase(File("n.mdb")));
  EXPECT_FALSE(dm.CreateDataFile(File("n.mdb"), fields));
  EXPECT_FALSE(QFileInfo::exists(File("n.mdb")));
}

// A SQLite file counts as own format only when it has both TB_GROUP and TB_MEMBER, matched
// case-insensitively, and extra tables are allowed. For every row, IsForeignFile on the open
// connection and IsOwnFormatFile on the path must agree. Each file opens whether it is foreign or
// not.
TEST_F(DataModule, ForeignSqliteFilesAreDetected) {
  TfmDM dm;
  const struct {
    const char* file;
    QStringList tables;
    bool own;
  } rows[] = {
      {"plain.mdb", {"People"}, false},
      {"half.mdb", {"TB_GROUP"}, false},
      {"half2.mdb", {"tb_member", "Other"}, false},
      {"own.mdb", {"tb_group", "Tb_Member", "extra"}, true},
      {"empty-db.mdb", {}, false},
  };
  // connData1 is reopened for each row without an explicit close in between.
  for (const auto& r : rows) {
    MakeForeignSqlite(File(r.file), r.tables);
    ASSERT_TRUE(dm.OpenDataConnection(dm.connData1, File(r.file))) << r.file;
    EXPECT_EQ(dm.IsForeignFile(dm.connData1), !r.own) << r.file;
    EXPECT_EQ(TfmDM::IsOwnFormatFile(File(r.file)), r.own) << r.file;
  }
  // The loop ends on empty-db.mdb, which has no tables, so HasCategoryTable is false. simple.mdb
  // adds the table named 구분 next to the two module tables, and HasCategoryTable turns true.
  EXPECT_FALSE(dm.HasCategoryTable());
  MakeForeignSqlite(File("simple.mdb"), {"구분", "TB_GROUP", "TB_MEMBER"});
  ASSERT_TRUE(dm.OpenDataConnection(dm.connData1, File("simple.mdb")));
  EXPECT_TRUE(dm.HasCategoryTable());
}

// FieldDefinitionText and FieldNameText return empty text for a null pointer and for an empty
// list. Add accepts either a value or a heap pointer and returns the new index. FieldNameText
// leaves a space after each bracketed name. Delete moves later entries down, so Years ends at
// index 0, and Items past the end gives nullptr.
TEST_F(DataModule, FieldListsAndTheirTexts) {
  TmcFieldList list;
  EXPECT_EQ(FieldDefinitionText(&list), "");
  EXPECT_EQ(FieldDefinitionText(nullptr), "");
  EXPECT_EQ(FieldNameText(nullptr), "");
  EXPECT_EQ(list.Add(TmcFieldInfo{"Name", "VARCHAR", 30}), 0);
  EXPECT_EQ(list.Add(new TmcFieldInfo{"Age", "LONG", 0}), 1);
  EXPECT_EQ(list.Add(TmcFieldInfo{"Memo", "MEMO", 0}), 2);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(FieldDefinitionText(&list), "[Name] VARCHAR(30), [Age] LONG, [Memo] MEMO");
  EXPECT_EQ(FieldNameText(&list), "[Name] , [Age] , [Memo] ");
  list.SetNames(1, "Years");
  EXPECT_EQ(list.Names(1), "Years");
  list.Delete(0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Names(0), "Years");
  EXPECT_EQ(list.Items(5), nullptr);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(DataModule, AddingAndDroppingMemberFieldsGoesThroughTheTranslation) {
  TfmDM dm;
  TmcFieldList fields;
  test::AddSampleFields(fields);
  ASSERT_TRUE(dm.CreateDataFile(File("alter.mdb"), fields));
  TmcFieldList add;
  add.Add(TmcFieldInfo{"Tel", "VARCHAR", 15});
  add.Add(TmcFieldInfo{"Score", "DOUBLE", 0});
  // This is a bracketed, comma-separated ADD and DROP of several columns, which plain SQLite ALTER
  // TABLE does not accept, so ExecuteSql must rewrite it. The result keeps the other columns in
  // order, with Tel and Score appended.
  dm.ExecuteSql(dm.connData1, "ALTER TABLE TB_MEMBER ADD " + FieldDefinitionText(&add));
  TmcFieldList drop;
  drop.Add(TmcFieldInfo{"Rate", "DOUBLE", 0});
  drop.Add(TmcFieldInfo{"Note", "MEMO", 0});
  dm.ExecuteSql(dm.connData1, "ALTER TABLE TB_MEMBER DROP " + FieldNameText(&drop));
  QStringList names;
  for (const TmcFieldDef& c : dm.connData1.Fields("TB_MEMBER")) names << c.Name;
  EXPECT_EQ(names, QStringList({"Checked", "Member_No", "Group_No", "Name", "Address", "Age", "Birth", "Price", "Vip",
                                "Tel", "Score"}));
  // ExecuteSql throws on a text holding two statements and on an unknown table. The final count
  // shows TB_GROUP is still there and still empty.
  EXPECT_THROW(dm.ExecuteSql(dm.connData1, "DELETE FROM TB_MEMBER; DROP TABLE TB_GROUP"), TDatabaseError);
  EXPECT_THROW(dm.ExecuteSql(dm.connData1, "SELECT * FROM NO_SUCH_TABLE"), TDatabaseError);
  EXPECT_EQ(test::CountRows(File("alter.mdb"), "TB_GROUP"), 0);
}

// The design's file exists here, so ReopenDesignData opens it directly and never calls the
// callback. Kind, file, range and index fields are copied onto the module. With range kind 2 and
// group g2, tbActiveMember is filtered to "Group_No =" plus g2, which leaves members b and c and
// places it on b.
TEST_F(DataModule, ReopeningADesignOpensItsDataAndRange) {
  TfmDM dm;
  TmcFieldList fields;
  test::AddSampleFields(fields);
  const QString path = File("design-data.mdb");
  ASSERT_TRUE(dm.CreateDataFile(path, fields));
  const int g1 = test::AddGroup(dm.connData1, "one");
  const int g2 = test::AddGroup(dm.connData1, "two");
  test::AddMember(dm.connData1, g1, "a", "x", 1, false);
  test::AddMember(dm.connData1, g2, "b", "y", 2, true);
  test::AddMember(dm.connData1, g2, "c", "z", 3, false);
  dm.CloseDataFile();

  // The fields are, in order, data kind, file name, range kind, range group and member index
  // fields.
  TmcDesignData design{DM_DATA, path, 2, g2, "[Name]"};
  int asked = 0;
  const TmcReopenOutcome out = dm.ReopenDesignData(design, [&](const QString&) {
    ++asked;
    return QString();
  });
  EXPECT_EQ(out.Action, TmcReopenAction::raOpened);
  EXPECT_FALSE(out.FileNameChanged);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(dm.DataKind, DM_DATA);
  EXPECT_EQ(dm.DataFileName, path);
  EXPECT_EQ(dm.RangeKind, 2);
  EXPECT_EQ(dm.MemberIndexFields, "[Name]");
  ASSERT_TRUE(dm.tbActiveMember.Active());
  EXPECT_EQ(dm.tbActiveMember.RecordCount(), 2);
  EXPECT_EQ(dm.tbActiveMember.Filter().Text, "Group_No =" + QString::number(g2));
  EXPECT_EQ(dm.tbActiveMember.DisplayText("Name"), "b");
  EXPECT_EQ(dm.DesignData().RangeGroup, g2);
  EXPECT_TRUE(boxes.boxes.empty());

  // Closing the file deactivates the member table and resets the design's range group to 0.
  dm.CloseDataFile();
  EXPECT_FALSE(dm.tbActiveMember.Active());
  EXPECT_EQ(dm.DesignData().RangeGroup, 0);
}

// When the design's file is missing, ReopenDesignData shows one information box and passes the
// design's data kind to the callback. An empty answer, or an answer naming no existing file, gives
// raCancelled and leaves DataFileName empty with the member table closed. An existing answer is
// opened and reported through FileNameChanged and FileName.
TEST_F(DataModule, AMovedDataFileIsAskedForAgain) {
  TfmDM dm;
  TmcFieldList fields;
  test::AddSampleFields(fields);
  const QString moved = File("moved.mdb");
  ASSERT_TRUE(dm.CreateDataFile(moved, fields));
  test::AddMember(dm.connData1, test::AddGroup(dm.connData1, "g"), "a", "x", 1, false);
  dm.CloseDataFile();
  const QString old = user.Temp.Path() + "old/place.mdb";

  // Cancel: nothing opens and the state stays.
  TmcDesignData design{DM_ADDRESS, old, 3, 0, ""};
  QString kindAsked;
  TmcReopenOutcome out = dm.ReopenDesignData(design, [&](const QString& kind) {
    kindAsked = kind;
    return QString();
  });
  EXPECT_EQ(out.Action, TmcReopenAction::raCancelled);
  EXPECT_EQ(kindAsked, DM_ADDRESS);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, TMessageKind::mkInformation);
  // The message names only the file name, place.mdb, not its folder, and it breaks the line with
  // \r\n.
  EXPECT_EQ(
      boxes.boxes[0].text,
      "As the position of connected place.mdb file is changed,\r\nit can not be opened. Please select the file again.");
  EXPECT_EQ(dm.DataFileName, "");
  EXPECT_FALSE(dm.tbActiveMember.Active());

  // A chosen name that does not exist ends as well.
  out = dm.ReopenDesignData(design, [&](const QString&) { return File("also-missing.mdb"); });
  EXPECT_EQ(out.Action, TmcReopenAction::raCancelled);

  // A chosen file replaces the design's and marks it modified.
  design.DataKind = DM_DATA;
  out = dm.ReopenDesignData(design, [&](const QString&) { return moved; });
  EXPECT_EQ(out.Action, TmcReopenAction::raOpened);
  EXPECT_TRUE(out.FileNameChanged);
  EXPECT_EQ(out.FileName, moved);
  EXPECT_EQ(dm.DataFileName, moved);
  EXPECT_TRUE(dm.tbActiveMember.Active());
  // The design gives no index fields, so the member table is ordered by Group_No.
  EXPECT_EQ(dm.tbActiveMember.IndexFieldNames(), "Group_No");

  // Older designs leave the opening to the data windows.
  design.Legacy = true;
  design.DataFileName = moved;
  // An empty callback is enough here because nothing is asked for on these paths. The action
  // depends on DataKind: DM_DATA gives raOpenDataFile and DM_ADDRESS gives raOpenAddressBook. A
  // default TmcDesignData gives raNothing.
  EXPECT_EQ(dm.ReopenDesignData(design, {}).Action, TmcReopenAction::raOpenDataFile);
  design.DataKind = DM_ADDRESS;
  EXPECT_EQ(dm.ReopenDesignData(design, {}).Action, TmcReopenAction::raOpenAddressBook);
  EXPECT_EQ(dm.ReopenDesignData(TmcDesignData{}, {}).Action, TmcReopenAction::raNothing);
}

// SQL-shaped text in catalog item names and data file names is handled only as a value. AboutText
// finds nothing, and opening the nonexistent files fails. A real file whose name holds quotes,
// semicolons, brackets, percent signs and non-ASCII letters is created normally. The final counts
// show the first data file still holds its one member and group, and the catalog still has its two
// About rows.
TEST_F(DataModule, HostilePathsAndItemsChangeNothing) {
  TfmDM dm;
  ASSERT_TRUE(dm.OpenCatalog());
  TmcFieldList fields;
  test::AddSampleFields(fields);
  const QString path = File("safe.mdb");
  ASSERT_TRUE(dm.CreateDataFile(path, fields));
  test::AddMember(dm.connData1, test::AddGroup(dm.connData1, "g"), "a", "x", 1, false);
  for (const QString& hostile : {QString("x'; DROP TABLE TB_MEMBER; --"), QString("a\"b]; DELETE FROM TB_GROUP"),
                                 QString("1; DROP TABLE TB_MEMBER"), QString("[About]")}) {
    EXPECT_EQ(dm.AboutText(hostile), "");
    EXPECT_FALSE(dm.OpenDataConnection(dm.connData2, File(hostile + ".mdb")));
  }
  // A path with quotes and semicolons is only a name.
  const QString odd = File("o'dd; name [1] #2 100% 주소?.mdb");
  ASSERT_TRUE(dm.CreateDataFile(odd, fields)) << dm.LastError().toStdString();
  EXPECT_TRUE(TfmDM::IsOwnFormatFile(odd));
  EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 1);
  EXPECT_EQ(test::CountRows(path, "TB_GROUP"), 1);
  EXPECT_EQ(test::CountRows(CatalogFileName(), "About"), 2);
}

// ---------------------------------------------------------------------------
// Hostile data files

namespace {

// RunSql works like MakeForeignSqlite but asserts that the open and each statement succeed. An
// ASSERT_ inside this void helper returns only from the helper, not from the calling test.
void RunSql(const QString& path, const QStringList& statements) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "hostile");
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    for (const QString& s : statements) ASSERT_TRUE(q.exec(s)) << s.toStdString();
    db.close();
  }
  QSqlDatabase::removeDatabase("hostile");
}

}  // namespace

TEST_F(DataModule, ViewsOfTheMemberTablesDoNotMakeADataFile) {
  // A recursive view would never finish when the member table is read.
  RunSql(File("views.mdb"),
         {"CREATE TABLE TB_GROUP (Group_No INTEGER PRIMARY KEY, Group_Name TEXT)",
          "CREATE VIEW TB_MEMBER AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
          "SELECT 0 AS Checked, x AS Member_No, 1 AS Group_No FROM c"});
  // IsOwnFormatFile returns false here, and it has to return at all, so it cannot be reading the
  // view's endless rows. The file still opens, as a foreign one.
  EXPECT_FALSE(TfmDM::IsOwnFormatFile(File("views.mdb")));
  TfmDM dm;
  ASSERT_TRUE(dm.OpenDataConnection(dm.connData1, File("views.mdb")));
  EXPECT_TRUE(dm.IsForeignFile(dm.connData1));
}

// SetStatementTimeLimit(300) bounds each statement run on a TmcConnection. The endless recursive
// count fails with an error that mentions interruption. The pause below is longer than the limit,
// and the next query still succeeds, so the limit does not carry over to later statements. The
// earlier limit is restored at the end for the following tests.
TEST_F(DataModule, AStatementThatNeverEndsIsInterrupted) {
  RunSql(File("plain.mdb"), {"CREATE TABLE t (x INTEGER)"});
  const int saved = StatementTimeLimit();
  SetStatementTimeLimit(300);
  TmcConnection c(QStringLiteral("test"));
  c.Open(TfmDM::BuildConnectionString(File("plain.mdb")));
  QSqlQuery q(c.Database());
  EXPECT_FALSE(q.exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"));
  EXPECT_TRUE(q.lastError().text().contains("interrupt", Qt::CaseInsensitive)) << q.lastError().text().toStdString();
  // Ordinary statements after it run as before, also after a pause.
  QThread::msleep(400);
  EXPECT_TRUE(q.exec("SELECT count(*) FROM t"));
  SetStatementTimeLimit(saved);
}

// ReadOnly is set on the connection string before Open, which makes Execute throw on an INSERT.
// Comparing the raw bytes before and after shows the file was not written at all.
TEST_F(DataModule, AReadOnlyConnectionChangesNothing) {
  RunSql(File("kept.mdb"), {"CREATE TABLE t (x INTEGER)", "INSERT INTO t VALUES (1)"});
  QFile f(File("kept.mdb"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();
  TmcConnection c(QStringLiteral("test"));
  TmcConnectionString settings = TfmDM::BuildConnectionString(File("kept.mdb"));
  settings.ReadOnly = true;
  c.Open(settings);
  EXPECT_THROW(c.Execute("INSERT INTO t VALUES (2)"), TDatabaseError);
  c.Close();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}
