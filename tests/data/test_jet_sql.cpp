// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "data/JetSql.h"
#include "data/UDM.h"
#include "support/DataSupport.h"

using namespace mc;

namespace {

// Pairs one Jet statement with the exact SQLite statements its translation must give, in order.
// One Jet statement can give several: an ALTER TABLE that adds two columns gives two.
struct TCase {
  const char* jet;
  std::vector<const char*> sqlite;  // empty: the statement is refused
};

// The expected texts pin the rules the translator keeps. Bracketed or bare column names become
// double-quoted, with a '"' inside a name doubled ("c\"d" gives "c""d"). Table names are quoted in
// CREATE, ALTER and DROP but stay bare in SELECT, UPDATE and INSERT. A sized text type takes a
// length of 1 to 255: TEXT(10) gives VARCHAR(10), bare VARCHAR gives VARCHAR(255), and VARCHAR(0)
// and VARCHAR(256) are refused. A date in # is read month first, so #1/2/2024# gives '2024-01-02
// 00:00:00'.
const TCase kCases[] = {
    // The three statements of the own format, exact text.
    {"CREATE TABLE TB_GROUP (Group_No   AUTOINCREMENT PRIMARY KEY,Group_Name       VARCHAR(30))",
     {R"(CREATE TABLE "TB_GROUP" ("Group_No" INTEGER PRIMARY KEY AUTOINCREMENT, "Group_Name" VARCHAR(30)))"}},
    {"CREATE TABLE TB_MEMBER (Checked           LOGICAL DEFAULT FALSE,Member_No AUTOINCREMENT PRIMARY KEY,"
     "Group_No   LONG NOT NULL REFERENCES TB_GROUP(Group_No),[Name] VARCHAR(20), [Age] LONG)",
     {R"(CREATE TABLE "TB_MEMBER" ("Checked" BOOLEAN DEFAULT 0, "Member_No" INTEGER PRIMARY KEY AUTOINCREMENT, )"
      R"("Group_No" INTEGER NOT NULL REFERENCES TB_GROUP (Group_No), "Name" VARCHAR(20), "Age" INTEGER))"}},
    {"CREATE INDEX A ON TB_MEMBER(Group_No)", {"CREATE INDEX A ON TB_MEMBER (Group_No)"}},
    // Every type word.
    {"CREATE TABLE T ([a] DOUBLE, [b] CURRENCY, [c] DATETIME, [d] MEMO, [e] LOGICAL, [f] SHORT, [g] BYTE, [h] SINGLE)",
     {R"(CREATE TABLE "T" ("a" DOUBLE, "b" CURRENCY, "c" DATETIME, "d" LONGTEXT, "e" BOOLEAN, "f" SMALLINT, "g" TINYINT, "h" REAL))"}},
    {"create table t (a text(10), b text, c varchar, d char(5), e yesno, f bit, g counter, h date)",
     {R"(CREATE TABLE "t" ("a" VARCHAR(10), "b" LONGTEXT, "c" VARCHAR(255), "d" VARCHAR(5), "e" BOOLEAN, "f" BOOLEAN, "g" INTEGER PRIMARY KEY AUTOINCREMENT, "h" DATETIME))"}},
    {"CREATE TABLE T ([x] BINARY, [y] OLEOBJECT, [z] DECIMAL(10,2), [w] INTEGER, [v] FLOAT, [u] MONEY)",
     {R"(CREATE TABLE "T" ("x" BINARY, "y" BLOB, "z" DECIMAL(10,2), "w" INTEGER, "v" DOUBLE, "u" CURRENCY))"}},
    {"CREATE TABLE T (ID COUNTER(1,1) CONSTRAINT PK PRIMARY KEY, [Yes] LOGICAL DEFAULT TRUE, [N] LOGICAL DEFAULT No)",
     {R"(CREATE TABLE "T" ("ID" INTEGER CONSTRAINT PK PRIMARY KEY AUTOINCREMENT, "Yes" BOOLEAN DEFAULT 1, "N" BOOLEAN DEFAULT 0))"}},
    {"CREATE TABLE T ([a b] TEXT(50) WITH COMPRESSION NOT NULL, [c\"d] LONG DEFAULT 5)",
     {R"(CREATE TABLE "T" ("a b" VARCHAR(50) NOT NULL, "c""d" INTEGER DEFAULT 5))"}},
    {"CREATE TABLE T ([이름] VARCHAR(20), 주소 VARCHAR(100))",
     {R"(CREATE TABLE "T" ("이름" VARCHAR(20), "주소" VARCHAR(100)))"}},
    {"CREATE TABLE T (A LONG, B LONG, CONSTRAINT PK PRIMARY KEY ([A], B))",
     {R"(CREATE TABLE "T" ("A" INTEGER, "B" INTEGER, CONSTRAINT PK PRIMARY KEY ("A", B)))"}},
    // Several columns at once become one statement each.
    {"ALTER TABLE TB_MEMBER ADD [Tel] VARCHAR(15), [Score] DOUBLE",
     {R"(ALTER TABLE "TB_MEMBER" ADD COLUMN "Tel" VARCHAR(15))",
      R"(ALTER TABLE "TB_MEMBER" ADD COLUMN "Score" DOUBLE)"}},
    {"ALTER TABLE TB_MEMBER ADD COLUMN Tel TEXT(15)", {R"(ALTER TABLE "TB_MEMBER" ADD COLUMN "Tel" VARCHAR(15))"}},
    {"ALTER TABLE TB_MEMBER DROP [Tel] , [Score] ",
     {R"(ALTER TABLE "TB_MEMBER" DROP COLUMN "Tel")", R"(ALTER TABLE "TB_MEMBER" DROP COLUMN "Score")"}},
    {"ALTER TABLE TB_MEMBER DROP COLUMN Tel", {R"(ALTER TABLE "TB_MEMBER" DROP COLUMN "Tel")"}},
    {"DROP INDEX A ON TB_MEMBER", {R"(DROP INDEX "A")"}},
    {"DROP TABLE [TB_MEMBER];", {R"(DROP TABLE "TB_MEMBER")"}},
    // Data statements keep their words; literals and names follow the rules.
    {"SELECT * FROM TB_MEMBER WHERE Checked=True AND [Group_No] = ?",
     {R"(SELECT * FROM TB_MEMBER WHERE Checked = 1 AND "Group_No" = ?)"}},
    {"UPDATE TB_MEMBER SET Checked = NOT Checked WHERE [Name] LIKE :key",
     {R"(UPDATE TB_MEMBER SET Checked = NOT Checked WHERE "Name" LIKE :key)"}},
    {"SELECT * FROM T WHERE d > #1/2/2024# AND n = \"it's\"",
     {R"(SELECT * FROM T WHERE d > '2024-01-02 00:00:00' AND n = 'it''s')"}},
    {"INSERT INTO TB_GROUP (Group_Name) VALUES ('a;b')", {R"(INSERT INTO TB_GROUP (Group_Name) VALUES ('a;b'))"}},
    {"SELECT t.[a], count(*) FROM [Sheet1$] t", {R"(SELECT t."a", count (*) FROM "Sheet1$" t)"}},
    // Refused.
    {"DELETE FROM TB_MEMBER; DROP TABLE TB_GROUP", {}},
    {"SELECT 1 -- comment", {}},
    {"CREATE TABLE T ([a] WHATEVER)", {}},
    {"CREATE TABLE T ([a] VARCHAR(0))", {}},
    {"CREATE TABLE T ([a] VARCHAR(256))", {}},
    {"CREATE TABLE T ([a] LONG(4))", {}},
    {"CREATE TABLE T ([a])", {}},
    {"CREATE TABLE T ([a] LONG,)", {}},
    {"CREATE TABLE T ([a] LONG PRIMARY KEY, [b] AUTOINCREMENT)", {}},
    {"CREATE TABLE T ([a LONG)", {}},
    {"SELECT 'open", {}},
    {"ALTER TABLE T ADD [n] AUTOINCREMENT", {}},
    {"ALTER TABLE T ALTER COLUMN [n] LONG", {}},
    {"ALTER TABLE T ADD CONSTRAINT X PRIMARY KEY (a)", {}},
    {"", {}},
};

}  // namespace

// Translates each case in kCases and compares the whole list of statements, so a statement that is
// missing, extra or reordered fails as much as a wrong text.
TEST(JetSql, TranslationTable) {
  for (const TCase& c : kCases) {
    const TJetTranslation t = TranslateJetSql(QString::fromUtf8(c.jet));
    QStringList expected;
    for (const char* s : c.sqlite) expected << QString::fromUtf8(s);
    // A refusal must also leave Statements empty. Otherwise a multi-statement text refused halfway
    // could still hand back pieces that a caller would run.
    if (expected.isEmpty()) {
      EXPECT_FALSE(t.Ok()) << c.jet << " → " << t.Statements.join(" | ").toStdString();
      EXPECT_TRUE(t.Statements.isEmpty()) << c.jet;
    } else {
      EXPECT_TRUE(t.Ok()) << c.jet << ": " << t.Error.toStdString();
      EXPECT_EQ(t.Statements, expected) << c.jet << "\n got: " << t.Statements.join(" | ").toStdString();
    }
  }
}

// Runs the translated own-format statements on a real SQLite file, so the expected texts in kCases
// are also known to be valid SQLite that behaves as the format needs.
TEST(JetSql, OwnFormatStatementsRunOnSqliteWithTheirColumnsInOrder) {
  test::TTempFolder dir;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "jet-run");
    db.setDatabaseName(dir.File("x.mdb"));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("PRAGMA foreign_keys = ON"));
    // The group table comes first and the index last, because CREATE INDEX needs TB_MEMBER to
    // exist already.
    for (const QString& jet :
         {GroupTableStatement(), MemberTableStatement("[Name] VARCHAR(20), [Memo] MEMO, [When] DATETIME"),
          MemberIndexStatement()}) {
      const TJetTranslation t = TranslateJetSql(jet);
      ASSERT_TRUE(t.Ok()) << t.Error.toStdString();
      for (const QString& s : t.Statements) ASSERT_TRUE(q.exec(s)) << s.toStdString();
    }
    const QSqlRecord r = db.record("TB_MEMBER");
    // Six columns: the three fixed ones (Checked, Member_No, Group_No), then the three passed in,
    // kept in the order given.
    ASSERT_EQ(r.count(), 6);
    const char* names[] = {"Checked", "Member_No", "Group_No", "Name", "Memo", "When"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.fieldName(i), names[i]);
    // Defaults, automatic numbers, the reference to the group and the index work.
    ASSERT_TRUE(q.exec("INSERT INTO TB_GROUP (Group_Name) VALUES ('g')"));
    // Checked and Member_No are left out, so the row shows DEFAULT FALSE translated to 0 and the
    // automatic number starting at 1.
    ASSERT_TRUE(q.exec("INSERT INTO TB_MEMBER (Group_No, Name) VALUES (1, 'a')"));
    ASSERT_TRUE(q.exec("SELECT Checked, Member_No FROM TB_MEMBER") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toInt(), 1);
    // No group 99 exists, so the foreign key refuses the row. The next insert leaves out Group_No
    // and fails on its NOT NULL.
    EXPECT_FALSE(q.exec("INSERT INTO TB_MEMBER (Group_No, Name) VALUES (99, 'orphan')"));
    EXPECT_FALSE(q.exec("INSERT INTO TB_MEMBER (Name) VALUES ('no group')"));
    ASSERT_TRUE(q.exec("SELECT count(*) FROM sqlite_master WHERE type='index' AND name='A'") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // The exact statement text is what the translation receives: the runs of blanks.
    EXPECT_TRUE(GroupTableStatement().contains("Group_No   AUTOINCREMENT PRIMARY KEY,Group_Name       VARCHAR(30)"));
    EXPECT_TRUE(
        MemberTableStatement("").startsWith("CREATE TABLE TB_MEMBER (Checked           LOGICAL DEFAULT FALSE,"));
    db.close();
  }
  // The QSqlDatabase handle went out of scope in the block above. Qt removes a connection cleanly
  // only once no handle to it is alive.
  QSqlDatabase::removeDatabase("jet-run");
}

// Each declared SQLite type must read back as a field kind and size, then map to the Jet word used
// to recreate it. All integer widths go back to LONG, REAL and DOUBLE both give DOUBLE, and BLOB
// and BINARY have no Jet word.
TEST(JetSql, DeclaredTypesReadBackAsTheirFieldKinds) {
  const struct {
    const char* declared;
    TmcFieldType type;
    int size;
    const char* sqlWord;
  } rows[] = {
      {"VARCHAR(30)", TmcFieldType::ftString, 30, "VARCHAR(30)"},
      {"INTEGER", TmcFieldType::ftInteger, 0, "LONG"},
      {"SMALLINT", TmcFieldType::ftSmallint, 0, "LONG"},
      {"TINYINT", TmcFieldType::ftByte, 0, "LONG"},
      {"BOOLEAN", TmcFieldType::ftBoolean, 0, "LOGICAL"},
      {"DOUBLE", TmcFieldType::ftFloat, 0, "DOUBLE"},
      {"REAL", TmcFieldType::ftFloat, 0, "DOUBLE"},
      {"CURRENCY", TmcFieldType::ftCurrency, 0, "CURRENCY"},
      {"DATETIME", TmcFieldType::ftDateTime, 0, "DATETIME"},
      {"LONGTEXT", TmcFieldType::ftMemo, 0, "MEMO"},
      {"BLOB", TmcFieldType::ftBlob, 0, ""},
      {"BINARY(16)", TmcFieldType::ftBytes, 16, ""},
      {"", TmcFieldType::ftUnknown, 0, ""},
  };
  for (const auto& r : rows) {
    // Starts at -1 so that each row, including types without a size, proves FieldTypeOfDeclared
    // writes the size: 0 when there is none.
    int size = -1;
    EXPECT_EQ(FieldTypeOfDeclared(r.declared, &size), r.type) << r.declared;
    EXPECT_EQ(size, r.size) << r.declared;
    EXPECT_EQ(SqlTypeOfField(r.type, size), r.sqlWord) << r.declared;
  }
  // The third argument marks the column as automatic, so a plain INTEGER becomes ftAutoInc. A null
  // size pointer is accepted.
  EXPECT_EQ(FieldTypeOfDeclared("INTEGER", nullptr, true), TmcFieldType::ftAutoInc);
  EXPECT_EQ(SqlTypeOfField(TmcFieldType::ftAutoInc, 0), "LONG");
  // With size 0 the result is bare VARCHAR, which the translator in turn widens to VARCHAR(255).
  EXPECT_EQ(SqlTypeOfField(TmcFieldType::ftString, 0), "VARCHAR");
  EXPECT_EQ(SqlTypeOfField(TmcFieldType::ftWideString, 8), "VARCHAR(8)");
  EXPECT_EQ(SqlTypeOfField(TmcFieldType::ftDate, 0), "DATETIME");
  EXPECT_EQ(SqlTypeOfField(TmcFieldType::ftTime, 0), "DATETIME");
}

// The fuzzer's seed statements (bench/fuzz/seeds-jet_sql): each translates into statements.
TEST(JetSql, TheFuzzSeedsTranslate) {
  // The path is taken from the working folder, so the test must run two folder levels below the
  // one holding bench.
  const QDir seeds(QDir::currentPath() + "/../../bench/fuzz/seeds-jet_sql");
  const QStringList files = seeds.entryList(QDir::Files);
  // A missing folder gives an empty list, so this minimum stops the loop from passing with nothing
  // checked.
  ASSERT_GE(files.size(), 5);
  for (const QString& name : files) {
    QFile f(seeds.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const TJetTranslation t = TranslateJetSql(QString::fromUtf8(f.readAll()));
    EXPECT_TRUE(t.Ok()) << name.toStdString() << ": " << t.Error.toStdString();
    EXPECT_FALSE(t.Statements.isEmpty()) << name.toStdString();
  }
}

// The corpus kept from the fuzzer's runs (bench/fuzz/corpus-jet_sql): each text translates or is
// refused with a reason, and a translation that succeeds runs something.
TEST(JetSql, TheFuzzCorpusTranslatesOrIsRefused) {
  const QDir corpus(QDir::currentPath() + "/../../bench/fuzz/corpus-jet_sql");
  const QStringList files = corpus.entryList(QDir::Files);
  // The same guard as for the seeds, set at the corpus size the fuzzer is expected to have kept.
  ASSERT_GE(files.size(), 100);
  for (const QString& name : files) {
    QFile f(corpus.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString jet = QString::fromUtf8(f.readAll());
    const TJetTranslation t = TranslateJetSql(jet);
    if (t.Ok()) {
      // A successful translation may be empty only when the trimmed text is blank or a lone ";".
      // Any other accepted text must produce at least one statement.
      EXPECT_TRUE(!t.Statements.isEmpty() || jet.trimmed().isEmpty() || jet.trimmed() == ";") << name.toStdString();
    } else {
      // A refusal must always carry a reason in Error, since callers report that text to the user.
      EXPECT_FALSE(t.Error.isEmpty()) << name.toStdString();
    }
  }
}
