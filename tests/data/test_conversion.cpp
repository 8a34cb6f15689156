// SPDX-License-Identifier: GPL-2.0-or-later
// Opening and converting foreign data files into the own format, the CSV export and the
// change of member columns; the batch commands end to end through merge printing.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "base/CodePage.h"
#include "data/Conversion.h"
#include "data/CsvExport.h"
#include "foreign/ForeignData.h"
#include "designer/MCDesigner.h"
#include "objects/MCLabel.h"
#include "support/DataFixtures.h"
#include "support/DataSupport.h"

using namespace mc;

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A failed ASSERT inside this void helper returns only from the helper. The test records a
  // failure but goes on running.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray Read(const QString& path) {
  QFile f(path);
  // The open result is not checked. A missing file reads as an empty array.
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// Rows of a query on a file, each row's values joined by "|".
QStringList Query(const QString& file, const QString& sql) {
  QStringList out;
  {
    // The connection lives in an inner block, so db and the query are gone before removeDatabase
    // runs. A failed open or query gives an empty list.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "conversion-peek");
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec(sql);
    while (q.next()) {
      QStringList v;
      // toString turns NULL into an empty string, so a NULL column shows as nothing between the
      // bars.
      for (int i = 0; i < q.record().count(); ++i) v << q.value(i).toString();
      out << v.join('|');
    }
  }
  QSqlDatabase::removeDatabase("conversion-peek");
  return out;
}

// Three records after the header: a quoted name with doubled quotes, a row of non-ASCII UTF-8
// bytes, and a quoted city that spans a CR LF followed by an empty last value. The header's
// Checked column collides with a reserved member column.
const QByteArray kPeopleCsv =
    "Name,City,Checked\r\n"
    "\"Kim \"\"Jay\"\"\",Seoul,1\r\n"
    "\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99,\xEB\xB6\x80\xEC\x82\xB0,0\r\n"
    "Lee,\"Dae\r\ngu\",\r\n";

class Conversion : public ::testing::Test {
 protected:
  test::TDataUser user;
  TScopedMessages boxes;
  // The file dialog hooks are global. The fixture keeps them and restores them in TearDown, so a
  // test's lambdas, which capture its locals by reference, do not outlive it.
  TmcDataFileUi saved = DataFileUi();
  void TearDown() override { DataFileUi() = saved; }
  QString File(const QString& name) { return user.Temp.File(name); }
};

}  // namespace

TEST(ConversionRules, GroupNamesReservedFieldsAndRenames) {
  // The group name drops the "$" suffix of a spreadsheet sheet and the "#csv" suffix of a CSV
  // table. A database table name is kept as it is.
  EXPECT_EQ(GroupNameOfTable("Sheet1$", "xls"), "Sheet1");
  EXPECT_EQ(GroupNameOfTable("people#csv", "csv"), "people");
  EXPECT_EQ(GroupNameOfTable("Customers", "mdb"), "Customers");
  TmcFieldList list;
  TmcFieldDef name{"Name", TmcFieldType::ftWideString, 40};
  TmcFieldDef checked{"Checked", TmcFieldType::ftBoolean};
  TmcFieldDef photo{"Photo", TmcFieldType::ftBlob};
  TmcFieldDef age{"Age", TmcFieldType::ftInteger};
  FillConversionFields({name, checked, photo, age}, list);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Items(0)->DataType, "VARCHAR");
  EXPECT_EQ(list.Items(0)->FieldSize, 40);
  EXPECT_TRUE(list.Items(0)->Selected);
  // A source column named like the reserved Checked column is renamed with a trailing underscore
  // and left unselected.
  EXPECT_EQ(list.Items(1)->TargetName, "Checked_");
  EXPECT_FALSE(list.Items(1)->Selected);
  EXPECT_FALSE(list.Items(2)->Selected);  // binary data has no type to convert into
  EXPECT_EQ(list.Items(3)->DataType, "LONG");
  // The clash with item 0 is found case-insensitively. Index 3 is excluded from the check, which
  // is why item 0 may keep its own name below.
  EXPECT_EQ(CheckTargetName(list, 3, "name"), "There exits a Filed with the same name. Change the name.");
  EXPECT_EQ(CheckTargetName(list, 3, "Member_No"),
            "This is a field name that is reserved in the system. Change the name.");
  EXPECT_EQ(CheckTargetName(list, 3, "Years"), "");
  EXPECT_EQ(CheckTargetName(list, 0, "Name"), "");  // its own name
}

// A CSV file opened as data: asked, converted into people.mdb beside it, opened.
TEST_F(Conversion, OpenDataFileConvertsACsvFileIntoOneGroup) {
  const QString source = File("people.csv");
  Write(source, kPeopleCsv);
  TfmDM dm;
  QString proposed;
  // The hook checks the dialog's title and filter, then accepts the proposed path as it is,
  // recording it for the check below.
  DataFileUi().ChooseTarget = [&](const QString& title, const QString& p, const QString&, const QString& filter) {
    EXPECT_EQ(title, "Save As...");
    EXPECT_EQ(filter, "Microsoft Access Data Files(*.mdb)|*.mdb");
    proposed = p;
    return p;
  };
  boxes.AnswerYes();
  dm.OpenDataFile(source);
  // The proposal is the source's name with the .mdb extension, in the same folder.
  EXPECT_EQ(proposed, File("people.mdb"));
  ASSERT_GE(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].text, "This is not Tessary file. Do you want to convert it?");
  EXPECT_EQ(boxes.boxes.back().text, "It successfully completed data conversion.");
  EXPECT_EQ(dm.DataFileName, File("people.mdb"));
  EXPECT_EQ(dm.DataKind, DM_DATA);
  ASSERT_TRUE(dm.tbActiveMember.Active());
  EXPECT_EQ(dm.tbActiveMember.RecordCount(), 3);
  EXPECT_EQ(Query(File("people.mdb"), "SELECT Group_Name FROM TB_GROUP"), QStringList{"people"});
  // "Checked" became "Checked_" and was left out; the rest in file order, text as it was.
  EXPECT_EQ(Query(File("people.mdb"), "SELECT Checked, Name, City FROM TB_MEMBER ORDER BY Member_No"),
            QStringList({"0|Kim \"Jay\"|Seoul", QString::fromUtf8("0|홍길동|부산"), "0|Lee|Dae\r\ngu"}));
  // Every Checked value is 0 because the source's Checked column became the unselected Checked_.
  // That column is not created at all.
  EXPECT_TRUE(Query(File("people.mdb"), "SELECT name FROM pragma_table_info('TB_MEMBER') WHERE name='Checked_'").isEmpty());
  // Mode 3 creates no index A.
  EXPECT_TRUE(Query(File("people.mdb"), "SELECT name FROM sqlite_master WHERE type='index' AND name='A'").isEmpty());
  EXPECT_EQ(Read(source), kPeopleCsv);  // the source is never written
}

TEST_F(Conversion, DeclinedTargetEqualOrExistingTargetStopQuietly) {
  const QString source = File("people.csv");
  Write(source, kPeopleCsv);
  TfmDM dm;
  // Declined conversion: the foreign file stays open, nothing else happens.
  boxes.AnswerNo();
  // The answer No is given to the convert question.
  dm.OpenDataFile(source);
  EXPECT_TRUE(dm.connData1.Connected());
  EXPECT_EQ(dm.connData1.FileName(), source);
  EXPECT_FALSE(dm.tbActiveMember.Active());
  // Declining leaves the CSV connected but opens no member table and writes no target.
  EXPECT_FALSE(QFileInfo::exists(File("people.mdb")));
  // The source chosen as the target.
  DataFileUi().ChooseTarget = [&](auto&&...) { return source; };
  boxes.AnswerYes();
  dm.OpenDataFile(source);
  // The chooser returns the source itself, so conversion stops with this message.
  EXPECT_EQ(boxes.boxes.back().text, "The original file is identical to subject file. Please do it again!");
  // An existing target the user keeps.
  Write(File("keep.mdb"), "precious");
  DataFileUi().ChooseTarget = [&](auto&&...) { return File("keep.mdb"); };
  // Answers are used in the order asked: Yes to convert, then No to replacing the existing
  // keep.mdb.
  boxes.AnswerYes();
  boxes.AnswerNo();
  dm.OpenDataFile(source);
  EXPECT_EQ(boxes.boxes.back().text, "There already exists " + File("keep.mdb") +
                                         " file. Do you want to change the existing file to this?");
  EXPECT_EQ(Read(File("keep.mdb")), "precious");
}

// A failed conversion leaves the target as it was and no temporary file behind.
TEST_F(Conversion, FailureLeavesNoHalfWrittenTarget) {
  const QString source = File("broken.csv");
  Write(source, "Name,City\nKim,Seoul\nLee,\"Busan\nPark,Daegu\n");
  Write(File("broken.mdb"), "old contents");
  TfmDM dm;
  DataFileUi().ChooseTarget = [&](auto&&...) { return File("broken.mdb"); };
  boxes.AnswerYes();
  // The second Yes agrees to replace the existing broken.mdb.
  boxes.AnswerYes();
  dm.OpenDataFile(source);
  ASSERT_FALSE(boxes.boxes.empty());
  const QString error = boxes.boxes.back().text;
  EXPECT_TRUE(error.startsWith("Data conversion has failed for not known reasons.")) << error.toStdString();
  // The error names the file, the record and the line where the open quote began.
  EXPECT_TRUE(error.contains("broken.csv, row 3: a quoted value that begins on line 3 has no closing quote"))
      << error.toStdString();
  EXPECT_EQ(Read(File("broken.mdb")), "old contents");
  // Exactly two files remain in the folder, the source and the untouched old target, so no
  // temporary file is left.
  EXPECT_EQ(QDir(user.Temp.Path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
  EXPECT_FALSE(dm.tbActiveMember.Active());
}

TEST_F(Conversion, StopEndsTheConversionWithoutATarget) {
  const QString source = File("many.csv");
  QByteArray bytes = "Name\n";
  for (int i = 0; i < 100; ++i) bytes += "N" + QByteArray::number(i) + "\n";
  Write(source, bytes);
  TfmDM dm;
  dm.connData1.Open(TfmDM::BuildConnectionString(source));
  TmcFieldList fields;
  // A CSV table is named after its file with a "#csv" suffix.
  FillConversionFields(dm.connData1.Reader().Fields("many#csv"), fields);
  TmcConverter converter(dm, dm.connData1.Reader(), 3, "csv", {"many#csv"}, &fields, File("many.mdb"));
  EXPECT_EQ(converter.CountRecords(), 100);
  int calls = 0;
  // The callback returns true for calls 1 to 49 and false on call 50. That false stops the run
  // with TmcConversionStopped.
  EXPECT_THROW(converter.Run([&](const TmcConversionProgress& p) {
    EXPECT_EQ(p.AllTotal, 100);
    EXPECT_EQ(p.Table, "many");
    return ++calls < 50;
  }),
               TmcConversionStopped);
  EXPECT_FALSE(QFileInfo::exists(File("many.mdb")));
  // Only the source is left: no target and no partial file.
  EXPECT_EQ(QDir(user.Temp.Path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A data file with TB_GROUP but no TB_MEMBER is foreign; another database's tables become
// groups named after them, members taking the fields by position (mode 2).
TEST_F(Conversion, AnotherDatabaseBecomesOneGroupPerTable) {
  const QString source = File("club.mdb");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-club");
    db.setDatabaseName(source);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    for (const char* t : {"Alpha", "Beta", "Gamma"}) {
      // Each table has a Checked column, which collides with the reserved member column.
      ASSERT_TRUE(q.exec(QString("CREATE TABLE %1 (Name VARCHAR(20), Checked BOOLEAN, Age INTEGER)").arg(t)));
      ASSERT_TRUE(q.exec(QString("INSERT INTO %1 VALUES ('%1 one', 1, 10), ('%1 two', 0, 20)").arg(t)));
    }
    db.close();
  }
  QSqlDatabase::removeDatabase("make-club");
  TfmDM dm;
  ASSERT_TRUE(dm.OpenDataConnection(dm.connData1, source));
  EXPECT_TRUE(dm.IsForeignFile(dm.connData1));
  // The first table's columns map Checked to Checked_, BOOLEAN to LOGICAL and INTEGER to LONG.
  EXPECT_EQ(dm.FirstTableFieldDefinitions(dm.connData1), "[Name] VARCHAR(20), [Checked_] LOGICAL, [Age] LONG");
  boxes.AnswerYes();
  dm.OpenDataFile(source);
  const QString target = File("new_club.mdb");
  // With the fixture's default chooser, the target lands beside the source as new_club.mdb.
  ASSERT_EQ(dm.DataFileName, target);
  EXPECT_EQ(Query(target, "SELECT Group_No, Group_Name FROM TB_GROUP ORDER BY Group_No"),
            QStringList({"1|Alpha", "2|Beta", "3|Gamma"}));
  // Groups are numbered 1 to 3 in table order. The fourth member by Member_No is "Beta two": it
  // sits in group 2, starts unchecked and keeps its source value 0 in Checked_.
  EXPECT_EQ(Query(target, "SELECT Group_No, Checked, Name, Checked_, Age FROM TB_MEMBER ORDER BY Member_No").value(3),
            "2|0|Beta two|0|20");
  EXPECT_EQ(Query(target, "SELECT count(*) FROM TB_MEMBER"), QStringList{"6"});
  // This conversion creates index A, unlike the CSV conversion above.
  EXPECT_EQ(Query(target, "SELECT name FROM sqlite_master WHERE type='index' AND name='A'"), QStringList{"A"});

  // TB_GROUP without TB_MEMBER also counts as foreign.
  const QString half = File("half.mdb");
  {
    TfmDM other;
    ASSERT_TRUE(other.CopyEmptyDatabase(half));
    other.OpenDataConnection(other.connData1, half);
    // Only TB_GROUP is created in the empty copy. A file with groups but no members is still
    // foreign, so opening it asks to convert.
    other.connData1.Execute(GroupTableStatement());
    EXPECT_TRUE(other.IsForeignFile(other.connData1));
    other.CloseDataFile();
  }
  boxes.AnswerNo();
  dm.OpenDataFile(half);
  EXPECT_EQ(boxes.boxes.back().text, "This is not Tessary file. Do you want to convert it?");
}

// An address book of the previous version: one table per group, columns copied by name.
TEST_F(Conversion, AddressBookOfThePreviousVersionIsUpgraded) {
  const QString source = File("old.mdb");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-old");
    db.setDatabaseName(source);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QString::fromUtf8("CREATE TABLE 친구 (이름 TEXT, 휴대폰 TEXT, 집주소 TEXT, 기타 TEXT)")));
    ASSERT_TRUE(q.exec(QString::fromUtf8("INSERT INTO 친구 VALUES ('김철수', '010-1234', '서울', 'x')")));
    db.close();
  }
  QSqlDatabase::removeDatabase("make-old");
  TfmDM dm;
  ASSERT_TRUE(dm.OpenCatalog());
  // The catalog entry gives a column list. An unknown name gives an empty string.
  EXPECT_TRUE(dm.CatalogFieldDefinitions(QString::fromUtf8("기본주소록")).startsWith(QString::fromUtf8("이름 VARCHAR(30), 휴대폰 VARCHAR(20)")));
  EXPECT_EQ(dm.CatalogFieldDefinitions("none"), "");
  DataFileUi().ChooseTarget = [&](const QString& title, const QString& p, auto&&...) {
    // This path's chooser is expected to use this title text.
    EXPECT_EQ(title, "Enregistrer sous");
    return p;
  };
  boxes.AnswerYes();
  dm.OpenAddressBook(source);
  EXPECT_EQ(boxes.boxes[0].text,
            "This is a data file from the previous version. Do you want to upgrade to the latest version?");
  const QString target = File("new_old.mdb");
  ASSERT_EQ(dm.DataFileName, target);
  EXPECT_EQ(dm.DataKind, DM_ADDRESS);
  EXPECT_EQ(Query(target, "SELECT Group_Name FROM TB_GROUP"), QStringList{QString::fromUtf8("친구")});
  // Columns are matched by name. A catalog column missing from the source table comes out empty.
  EXPECT_EQ(Query(target, QString::fromUtf8("SELECT 이름, 휴대폰, 집주소, 회사명 FROM TB_MEMBER")),
            QStringList{QString::fromUtf8("김철수|010-1234|서울|")});
}

TEST_F(Conversion, ExportWritesRfc4180WithCrLf) {
  TfmDM dm;
  TmcFieldList fields;
  test::AddSampleFields(fields);
  ASSERT_TRUE(dm.CreateDataFile(File("data.mdb"), fields));
  const int g = test::AddGroup(dm.connData1, "G");
  test::AddMember(dm.connData1, g, "Kim \"Jay\"", "Seoul\r\nGangnam", 42, false);
  // An empty name and a NULL age show the two kinds of empty field in the output.
  test::AddMember(dm.connData1, g, "", "a,b", QVariant(), false);
  dm.tbActiveMember.OpenActiveMembers(3, 0, QString());
  QList<TmcCsvColumn> columns;
  for (const char* n : {"Name", "Address", "Age"}) columns.append({n, dm.tbActiveMember.FieldIndex(n)});
  WriteMembersCsv(dm.tbActiveMember, columns, File("out.csv"), true);
  // Three bytes precede the header. Text values are quoted with inner quotes doubled, the CR LF
  // inside the address becomes one space, the number stays unquoted, and NULL becomes an empty
  // unquoted field.
  EXPECT_EQ(Read(File("out.csv")),
            "\xEF\xBB\xBF\"Name\",\"Address\",\"Age\"\r\n"
            "\"Kim \"\"Jay\"\"\",\"Seoul Gangnam\",42\r\n"
            "\"\",\"a,b\",\r\n");
  // The export reads back as the same values, empty ones empty.
  auto back = OpenCsvFile(File("out.csv"));
  auto rows = back->Rows("out#csv");
  QVariantList v;
  ASSERT_TRUE(rows->Next(v));
  EXPECT_EQ(v[0].toString(), "Kim \"Jay\"");
  ASSERT_TRUE(rows->Next(v));
  // The quoted empty name reads back empty, and the NULL age reads back empty too.
  EXPECT_TRUE(v[0].toString().isEmpty()) << v[0].toString().toStdString();
  EXPECT_EQ(v[1].toString(), "a,b");
  EXPECT_TRUE(v[2].toString().isEmpty()) << v[2].toString().toStdString();
}

TEST_F(Conversion, ModifyMemberTableAddsAndDropsColumns) {
  TfmDM dm;
  TmcFieldList fields;
  test::AddSampleFields(fields);
  ASSERT_TRUE(dm.CreateDataFile(File("data.mdb"), fields));
  const int g = test::AddGroup(dm.connData1, "G");
  test::AddMember(dm.connData1, g, "Kim", "Seoul", 1, false);
  dm.tbActiveMember.OpenActiveMembers(3, 0, QString());
  TmcFieldList add, drop;
  add.Add(TmcFieldInfo{"Zip Code", "VARCHAR", 10});
  drop.Add(TmcFieldInfo{"Rate"});
  drop.Add(TmcFieldInfo{"Note"});
  EXPECT_TRUE(dm.ModifyMemberTable(&add, &drop));
  ASSERT_TRUE(dm.tbActiveMember.Active());
  EXPECT_GE(dm.tbActiveMember.FieldIndex("Zip Code"), 0);
  EXPECT_LT(dm.tbActiveMember.FieldIndex("Rate"), 0);
  EXPECT_LT(dm.tbActiveMember.FieldIndex("Note"), 0);
  // The one member survives the column change.
  EXPECT_EQ(dm.tbActiveMember.RecordCount(), 1);
}

// Each kind of file converted by tessary-batch, then merged by it: one label per record, in
// order, with the right names (Korean included).
TEST(ConversionBatch, EveryKindConvertsAndMergePrints) {
  // Each kind of file is converted by the batch tool in its own process, then merge-printed with
  // page dump. The object texts of all pages are compared with the expected names in order.
  test::TDataUser user;
  const QString batch = test::BuildFolder() + "tessary-batch";
  const QString korean = QString::fromUtf8("홍길동");
  struct TKind {
    QString file;
    QStringList names;  // expected in order
  };
  QList<TKind> kinds;
  {
    const QString csv = user.Temp.File("people.csv");
    Write(csv, kPeopleCsv);
    kinds.append({csv, {"Kim \"Jay\"", korean, "Lee"}});
    const QString xlsx = user.Temp.File("book.xlsx");
    ASSERT_TRUE(test::WriteXlsx(xlsx, {{"Sheet1", {{"s:Name", "s:Age"}, {"s:" + korean, "n:1"}, {"i:Park", "n:2"}}}}));
    kinds.append({xlsx, {korean, "Park"}});
    const QString dbf = user.Temp.File("table.dbf");
    ASSERT_TRUE(test::WriteDbf(dbf, "LDID/78", {{"Name", 'C', 20, 0}},
                               {{ToAnsi(korean)}, {"gone"}, {"Choi"}}, {1}));
    kinds.append({dbf, {korean, "Choi"}});
    const QString db = user.Temp.File("club.db");
    ASSERT_TRUE(test::WriteParadox(db, 949, {"Yoon", ToAnsi(korean)}, {1, 2}, {0, 0}));
    kinds.append({db, {"Yoon", korean}});
    const QString xls = user.Temp.File("people.xls");
    QFile::copy(QDir::currentPath() + "/fixtures/people.xls", xls);
    kinds.append({xls, {"A1"}});  // sheets are sorted: "Other" comes first
  }
  const QString design = user.Temp.File("merge.dgn");
  test::SaveMergeDesign(design);

  for (const TKind& k : kinds) {
    const QString target = k.file + ".converted.mdb";
    QProcess p;
    p.start(batch, {"--convert", k.file, target});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << k.file.toStdString() << ": " << p.readAllStandardError().toStdString();
    // The second run converts the "People" sheet into the same target. The merge therefore reads
    // that sheet, which is why .xls expects other names than its list.
    if (k.file.endsWith(".xls")) {
      // The chosen sheet by name.
      p.start(batch, {"--convert", k.file, target, "--table", "People"});
      ASSERT_TRUE(p.waitForFinished(60000));
      ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    const QString pages = user.Temp.File("pages.json");
    p.start(batch, {design, "--data", target, "--unit", "data", "--all", "--dump-pages", "-o", pages});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList texts;
    const QJsonValue root = QJsonDocument::fromJson(Read(pages)).object().value("pages");
    for (const QJsonValue& page : root.toArray())
      for (const QJsonValue& o : page.toObject().value("objects").toArray()) {
        const QString t = o.toObject().value("text").toString();
        // Objects without text are skipped, so only the printed names are compared.
        if (!t.isEmpty()) texts << t;
      }
    const QStringList expected =
        k.file.endsWith(".xls") ? QStringList({korean, "Kim \"Jay\"", "Lee"}) : k.names;
    EXPECT_EQ(texts, expected) << k.file.toStdString();
  }

  // The export of a converted file, and refusals.
  QProcess p;
  p.start(batch, {"--export-csv", kinds[0].file + ".converted.mdb", user.Temp.File("out.csv")});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // The export header has Name and City only, because the Checked column was left out on
  // conversion.
  EXPECT_TRUE(Read(user.Temp.File("out.csv")).startsWith("\xEF\xBB\xBF\"Name\",\"City\"\r\n\"Kim \"\"Jay\"\"\",\"Seoul\"\r\n"));
  p.start(batch, {"--convert", kinds[0].file, kinds[0].file});
  ASSERT_TRUE(p.waitForFinished(60000));
  // Converting a file onto itself fails.
  EXPECT_NE(p.exitCode(), 0);
  p.start(batch, {"--convert", kinds[0].file + ".converted.mdb", user.Temp.File("again.mdb")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_NE(p.exitCode(), 0);
  // A file already in the own format is refused, with the reason written to standard error.
  EXPECT_TRUE(p.readAllStandardError().contains("already a data file"));
}

// The real Access databases: every table of the same layout as the first converts; a table
// named with --table converts alone.
TEST(ConversionBatch, RealAccessDatabasesConvert) {
  const QString folder = test::SharedFolder() + "fixtures/access/";
  const QStringList files = QDir(folder).entryList({"*.mdb"}, QDir::Files);
  // The test is skipped unless the shared folder is set and holds .mdb files.
  if (test::SharedFolder().isEmpty() || files.isEmpty()) GTEST_SKIP() << "no Access fixtures";
  test::TDataUser user;
  for (const QString& name : files) {
    auto source = OpenAccessFile(folder + name);
    for (const QString& table : source->TableNames()) {
      const QString target = user.Temp.File("access.mdb");
      QProcess p;
      p.start(test::BuildFolder() + "tessary-batch", {"--convert", folder + name, target, "--table", table});
      ASSERT_TRUE(p.waitForFinished(120000));
      ASSERT_EQ(p.exitCode(), 0) << name.toStdString() << " " << table.toStdString() << ": "
                                 << p.readAllStandardError().toStdString();
      // Each table converts alone. Its row count in the target equals the count the reader
      // reports, and the group is named after the table.
      EXPECT_EQ(Query(target, "SELECT count(*) FROM TB_MEMBER").value(0).toLongLong(), source->RecordCount(table));
      EXPECT_EQ(Query(target, "SELECT Group_Name FROM TB_GROUP"), QStringList{table});
    }
  }
}

// A database of the own layout written by another engine (as Access files of the previous
// program are) keeps its groups, members, checked flags and fields.
TEST_F(Conversion, OwnLayoutOfAnotherEngineKeepsGroupsAndMembers) {
  TfmDM dm;
  TmcFieldList fields;
  test::AddSampleFields(fields);
  const QString source = File("old.mdb");
  ASSERT_TRUE(dm.CreateDataFile(source, fields));
  const int friends = test::AddGroup(dm.connData1, "Friends");
  const int work = test::AddGroup(dm.connData1, "Work");
  test::AddMember(dm.connData1, work, "Kim", "Seoul", 41, true);
  test::AddMember(dm.connData1, friends, QString::fromUtf8("홍길동"), "Busan", QVariant(), false);
  dm.CloseDataFile();
  auto reader = OpenSqliteForeignFile(source);
  // Mode 2 with no field list reads the file through the foreign reader. Its own TB_GROUP and
  // TB_MEMBER are the tables to convert.
  TmcConverter converter(dm, *reader, 2, "mdb", reader->TableNames(), nullptr, File("new.mdb"));
  EXPECT_EQ(converter.Tables(), QStringList({"TB_GROUP", "TB_MEMBER"}));
  converter.Run();
  EXPECT_EQ(Query(File("new.mdb"), "SELECT Group_No, Group_Name FROM TB_GROUP ORDER BY Group_No"),
            QStringList({"1|Friends", "2|Work"}));
  // Group numbers, names and checked flags are kept. The NULL age comes out empty, and the result
  // is recognized as the own format.
  EXPECT_EQ(Query(File("new.mdb"), "SELECT Checked, Group_No, Name, Address, Age FROM TB_MEMBER ORDER BY Member_No"),
            QStringList({"1|2|Kim|Seoul|41", QString::fromUtf8("0|1|홍길동|Busan|")}));
  EXPECT_TRUE(TfmDM::IsOwnFormatFile(File("new.mdb")));
}
