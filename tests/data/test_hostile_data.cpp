// SPDX-License-Identifier: GPL-2.0-or-later
// Data files made to hurt the program: SQLite files with views that never end, thousands of
// tables, huge generated values and column names that would change statements; Access files
// cut short; workbooks whose shared strings inflate; values that spreadsheets run as
// formulas in an exported CSV file. Also the replay of the fuzz targets' seeds and corpus of
// the Access and foreign SQLite readers.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <sys/resource.h>

#include "foreign/ChildProcess.h"
#include "data/Connection.h"
#include "data/CsvExport.h"
#include "foreign/ForeignData.h"
#include "data/JetSql.h"
#include "support/DataFixtures.h"
#include "support/DataSupport.h"
#include "support/SmallFileSystem.h"

using namespace mc;

namespace {

// An SQLite file made by statements.
void MakeSqlite(const QString& path, const QStringList& statements) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "hostile-make");
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    q.exec("BEGIN");
    for (const QString& s : statements) ASSERT_TRUE(q.exec(s)) << s.toStdString() << q.lastError().text().toStdString();
    q.exec("COMMIT");
  }
  QSqlDatabase::removeDatabase("hostile-make");
}

// Reads every table as a conversion does (tables, fields, count, rows); the error text or "".
QString ConvertRead(TmcForeignFile& file, qint64* rows = nullptr) {
  try {
    QVariantList values;
    for (const QString& t : file.TableNames()) {
      file.Fields(t);
      file.RecordCount(t);
      auto reader = file.Rows(t);
      while (reader->Next(values))
        if (rows) ++*rows;
    }
  } catch (const TDatabaseError& e) {
    return e.Text();
  }
  return {};
}

// Columns of TB_MEMBER of a file.
QStringList MemberColumns(const QString& file) {
  QStringList out;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "hostile-peek");
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec("SELECT name FROM pragma_table_info('TB_MEMBER') ORDER BY cid");
    while (q.next()) out << q.value(0).toString();
  }
  QSqlDatabase::removeDatabase("hostile-peek");
  return out;
}

class TTimeLimit {
 public:
  explicit TTimeLimit(int ms) : old_(StatementTimeLimit()) { SetStatementTimeLimit(ms); }
  ~TTimeLimit() { SetStatementTimeLimit(old_); }

 private:
  int old_;
};

}  // namespace

// A view that never ends is stopped by the statement time limit wherever the reader runs it:
// counting its records, reading its rows.
TEST(HostileSqlite, AViewThatNeverEndsIsStoppedByTheTimeLimit) {
  test::TTempFolder temp;
  const QString path = temp.File("endless.mdb");
  MakeSqlite(path, {"CREATE TABLE t (a TEXT)",
                    "CREATE VIEW v AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c",
                    "CREATE VIEW w AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                    "SELECT count(*) AS n FROM c"});
  TTimeLimit limit(300);
  auto file = OpenSqliteForeignFile(path);
  QElapsedTimer clock;
  clock.start();
  for (const QString& view : {QStringLiteral("v"), QStringLiteral("w")}) {
    SCOPED_TRACE(view.toStdString());
    try {
      file->RecordCount(view);
      ADD_FAILURE() << "counted an endless view";
    } catch (const TDatabaseError& e) {
      EXPECT_TRUE(e.Text().contains("endless.mdb")) << e.Text().toStdString();
      EXPECT_TRUE(e.Text().contains("longer than")) << e.Text().toStdString();
    }
  }
  // The rows of w come from one step that never ends.
  try {
    auto rows = file->Rows("w");
    QVariantList values;
    while (rows->Next(values)) {
    }
    ADD_FAILURE() << "read an endless view";
  } catch (const TDatabaseError& e) {
    EXPECT_TRUE(e.Text().contains("longer than")) << e.Text().toStdString();
  }
  EXPECT_LT(clock.elapsed(), 60000);
}

// A file of thousands of tables is refused at the table list; a thousand are examined once.
TEST(HostileSqlite, TablesBeyondTheCapAreRefused) {
  test::TTempFolder temp;
  QStringList many;
  for (int i = 0; i < 3000; ++i) many << QStringLiteral("CREATE TABLE t%1 (a)").arg(i);
  MakeSqlite(temp.File("many.mdb"), many);
  auto file = OpenSqliteForeignFile(temp.File("many.mdb"));
  const QString error = ConvertRead(*file);
  EXPECT_TRUE(error.contains("more than 1000 tables")) << error.toStdString();
  many = many.mid(0, kMaxForeignTables);
  MakeSqlite(temp.File("some.mdb"), many);
  auto some = OpenSqliteForeignFile(temp.File("some.mdb"));
  EXPECT_EQ(ConvertRead(*some), QString());
  EXPECT_EQ(some->TableNames().size(), kMaxForeignTables);
}

// A generated column of zeroblob(1e9) is an error naming the file, not an allocation of a
// gigabyte; smaller values pass.
TEST(HostileSqlite, HugeValuesAreRefused) {
  test::TTempFolder temp;
  const QString path = temp.File("blob.mdb");
  MakeSqlite(path, {"CREATE TABLE t (a INTEGER, b BLOB GENERATED ALWAYS AS (zeroblob(a)) VIRTUAL)",
                    "INSERT INTO t (a) VALUES (10)", "INSERT INTO t (a) VALUES (1000000000)"});
  auto file = OpenSqliteForeignFile(path);
  qint64 rows = 0;
  const QString error = ConvertRead(*file, &rows);
  EXPECT_EQ(rows, 1);
  EXPECT_TRUE(error.startsWith("blob.mdb, row 2: ")) << error.toStdString();
  EXPECT_TRUE(error.contains("too big")) << error.toStdString();
}

// Column names chosen by a file never change a statement: brackets become parentheses as in
// every other reader, and a name in brackets doubles its "]".
TEST(HostileSqlite, ColumnNamesCannotAddColumnsToTheTarget) {
  test::TDataUser user;
  const QString source = user.Temp.File("names.mdb");
  MakeSqlite(source, {"CREATE TABLE t (\"x] TEXT, [injected] INTEGER, [z\" TEXT, \"a]]b\" TEXT, plain TEXT)",
                      "INSERT INTO t VALUES ('one', 'two', 'three')"});
  auto file = OpenSqliteForeignFile(source);
  QStringList names;
  for (const TmcFieldDef& f : file->Fields("t")) names << f.Name;
  EXPECT_EQ(names, QStringList({"x) TEXT, (injected) INTEGER, (z", "a))b", "plain"}));
  file.reset();
  const QString target = user.Temp.File("converted.mdb");
  const test::TBatchRun run = test::RunBatchProgram({"--convert", source, target});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_EQ(MemberColumns(target),
            QStringList({"Checked", "Member_No", "Group_No", "x) TEXT, (injected) INTEGER, (z", "a))b", "plain"}));
  // The Jet form of a name in brackets doubles its "]".
  EXPECT_EQ(BracketSqlName("a]b"), "[a]]b]");
  const TJetTranslation t = TranslateJetSql("CREATE TABLE T (" + BracketSqlName("x] TEXT, [y") + " VARCHAR(5))");
  EXPECT_FALSE(t.Ok());  // "[" inside a name is refused by the translation, never run
  const TJetTranslation u = TranslateJetSql("CREATE TABLE T (" + BracketSqlName("x] LONG, y") + " VARCHAR(5))");
  ASSERT_TRUE(u.Ok()) << u.Error.toStdString();
  EXPECT_TRUE(u.Statements.join(' ').contains("\"x] LONG, y\"")) << u.Statements.join(' ').toStdString();
}

// An Access file cut short raises the reader's error instead of passing for a shorter table.
TEST(HostileAccess, AFileCutShortIsAnErrorNotFewerRows) {
  const QString source = test::SharedFolder() + "fixtures/access/DateTestDatabase.mdb";
  if (!QFileInfo::exists(source)) GTEST_SKIP() << "no " << source.toStdString();
  test::TTempFolder temp;
  const QByteArray whole = test::ReadAllOf(source);
  int refused = 0;
  for (const qsizetype cut : {qsizetype(80 * 1024), whole.size() / 2, whole.size() - 4096, whole.size() - 100}) {
    SCOPED_TRACE(cut);
    const QString path = temp.File(QStringLiteral("cut-%1.mdb").arg(cut));
    ASSERT_TRUE(test::WriteAllTo(path, whole.left(cut)));
    try {
      auto file = OpenAccessFile(path);
      for (const QString& t : file->TableNames()) {
        const qint64 expected = file->RecordCount(t);
        qint64 rows = 0;
        auto reader = file->Rows(t);
        QVariantList values;
        while (reader->Next(values)) ++rows;
        EXPECT_EQ(rows, expected) << t.toStdString();
      }
    } catch (const TDatabaseError& e) {
      EXPECT_TRUE(e.Text().startsWith(QFileInfo(path).fileName())) << e.Text().toStdString();
      ++refused;
    }
  }
  EXPECT_GE(refused, 1);
  // The 80 KB head of the file does not convert with success.
  test::TDataUser user;
  const QString head = user.Temp.File("head.mdb");
  ASSERT_TRUE(test::WriteAllTo(head, whole.left(80 * 1024)));
  const test::TBatchRun run = test::RunBatchProgram({"--convert", head, user.Temp.File("converted.mdb")});
  EXPECT_NE(run.ExitCode, 0) << run.Err.toStdString() << run.Out.toStdString();
}

// Shared strings are bounded by the cells of the sheets that can use them: a part that
// inflates to hundreds of megabytes of strings no cell can reach costs nothing.
TEST(HostileXlsx, SharedStringsNoCellCanUseAreNotKept) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the memory limit of the check cannot be applied under AddressSanitizer";
#endif
  test::TTempFolder temp;
  const QString path = temp.File("bomb.xlsx");
  {
    QMap<QString, QByteArray> parts = test::XlsxParts({{"Sheet1", {{"s:Name"}, {"s:Ada"}}}});
    QByteArray strings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                         "<si><t>Name</t></si><si><t>Ada</t></si>";
    strings.reserve(220 << 20);
    for (int i = 0; i < 12000000; ++i) strings += "<si><t>a</t></si>";
    strings += "</sst>";
    parts["xl/sharedStrings.xml"] = strings;
    ASSERT_TRUE(test::WriteZip(path, parts));
  }
  // The 12 million strings would take far more than 200 MB; the two the sheet can use do not.
  const TChildResult child = RunInChildProcess(
      [&] {
        rlimit limit{};
        QFile status("/proc/self/status");
        qint64 vm = 0;
        if (status.open(QIODevice::ReadOnly))
          for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:")) vm = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(vm + (200 << 20));
        setrlimit(RLIMIT_AS, &limit);
        // Any failure (bad_alloc included) ends the copy on a signal.
        try {
          auto file = OpenXlsxFile(path);
          QVariantList values, last;
          auto rows = file->Rows("Sheet1$");
          while (rows->Next(values)) last = values;
          if (last.value(0).toString() != "Ada") std::abort();
        } catch (...) {
          std::abort();
        }
      },
      60000);
  EXPECT_EQ(child.Outcome, TChildOutcome::coFinished) << "signal " << child.Signal;
}

// CSV exports follow the OWASP rule for files meant for spreadsheets: a value a spreadsheet
// would run as a formula gets a leading single quote; a plain negative number stays; plain
// writes the values as they are. NUL characters are dropped either way.
TEST(CsvFormulas, ValuesThatSpreadsheetsRunGetAQuote) {
  struct TCase {
    const char* value;
    bool text;
    const char* safe;
    const char* plain;
  };
  const TCase cases[] = {
      {"=1+1", true, "\"'=1+1\"", "\"=1+1\""},
      {"=HYPERLINK(\"http://x\",\"y\")", true, "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"",
       "\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"+49 30 1234", true, "\"'+49 30 1234\"", "\"+49 30 1234\""},
      {"-2+3", true, "\"'-2+3\"", "\"-2+3\""},
      {"@SUM(A1)", true, "\"'@SUM(A1)\"", "\"@SUM(A1)\""},
      {"\t=1+1", true, "\"'=1+1\"", "\"=1+1\""},  // the trimming takes the tab, the rule still holds
      {"\r\n=1+1", true, "\"'=1+1\"", "\"=1+1\""},
      {"-12", false, "-12", "-12"},
      {"-0.5", false, "-0.5", "-0.5"},
      {"-12", true, "\"-12\"", "\"-12\""},
      {"-", true, "\"'-\"", "\"-\""},
      {"--5", false, "'--5", "--5"},
      {"a=b", true, "\"a=b\"", "\"a=b\""},
      {"plain", false, "plain", "plain"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(CsvValue(QString::fromUtf8(c.value), c.text), QString::fromUtf8(c.safe));
    EXPECT_EQ(CsvValue(QString::fromUtf8(c.value), c.text, true), QString::fromUtf8(c.plain));
  }
  EXPECT_EQ(CsvValue(QString::fromUtf8("a\0b", 3), true), "\"ab\"");
  EXPECT_EQ(CsvValue(QString::fromUtf8("=\0x", 3), false, true), "=x");
}

// The batch export quotes formulas by default; --plain writes them as they are.
TEST(CsvFormulas, TheBatchExportQuotesFormulasUnlessPlain) {
  test::TDataUser user;
  const QString data = user.Temp.File("data.mdb");
  {
    TfmDM dm;
    TmcFieldList fields;
    test::AddSampleFields(fields);
    ASSERT_TRUE(dm.CreateDataFile(data, fields));
    const int g = test::AddGroup(dm.connData1, "G");
    test::AddMember(dm.connData1, g, "=1+1", QString::fromUtf8("@x\0y", 4), -5, false);
    dm.connData1.Close();
  }
  const QString out = user.Temp.File("out.csv");
  test::TBatchRun run = test::RunBatchProgram({"--export-csv", data, out});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  QByteArray csv = test::ReadAllOf(out);
  EXPECT_TRUE(csv.contains("\"'=1+1\",\"'@xy\",-5,")) << csv.toStdString();
  EXPECT_FALSE(csv.contains('\0'));
  run = test::RunBatchProgram({"--export-csv", data, out, "--plain"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  csv = test::ReadAllOf(out);
  EXPECT_TRUE(csv.contains("\"=1+1\",\"@xy\",-5,")) << csv.toStdString();
  EXPECT_FALSE(csv.contains('\0'));
}

// The findings, seeds and kept corpus of the Access and foreign SQLite fuzz targets: each file
// is read as a conversion reads it, to its end or refused with a message naming the file
// (mdbtools faults on some damaged files: those are refused as damaged).
TEST(HostileData, FuzzSeedsAndCorpusOfAccessAndSqliteAreReadOrRefused) {
  test::TTempFolder temp;
  TTimeLimit limit(1000);
  int files = 0;
  for (const char* kind : {"access", "sqlite"}) {
    for (const QString& folder : {QDir::currentPath() + "/fixtures/fuzz/" + kind,
                                  QDir::currentPath() + "/../../bench/fuzz/seeds-" + kind,
                                  QDir::currentPath() + "/../../bench/fuzz/corpus-" + kind}) {
      for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        SCOPED_TRACE((folder + "/" + name).toStdString());
        ++files;
        const QString path = temp.File("fuzz.mdb");
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(folder + "/" + name, path));
        try {
          auto file = QLatin1String(kind) == QLatin1String("access") ? OpenAccessFile(path) : OpenSqliteForeignFile(path);
          const QString error = ConvertRead(*file);
          if (!error.isEmpty()) {
            EXPECT_TRUE(error.startsWith("fuzz.mdb")) << error.toStdString();
          }
        } catch (const TDatabaseError& e) {
          EXPECT_TRUE(e.Text().startsWith("fuzz.mdb")) << e.Text().toStdString();
        }
      }
    }
  }
  EXPECT_GE(files, 9);
  // mdbtools faults on this one (a table without a page map).
  const QString fault = temp.File("fault.mdb");
  ASSERT_TRUE(QFile::copy(QDir::currentPath() + "/fixtures/fuzz/access/mdbtools-segv-no-usage-map", fault));
  try {
    auto file = OpenAccessFile(fault);
    const QString error = ConvertRead(*file);
    EXPECT_TRUE(error.startsWith("fault.mdb: ")) << error.toStdString();
  } catch (const TDatabaseError& e) {
    EXPECT_TRUE(e.Text().startsWith("fault.mdb: ")) << e.Text().toStdString();
    EXPECT_TRUE(e.Text().contains("damaged")) << e.Text().toStdString();
  }
}

// A workbook whose first sheet is empty: without --table the conversion names the sheets to
// choose from; with --table it converts the one named.
TEST(HostileData, AnEmptyFirstSheetOffersTheSheets) {
  test::TDataUser user;
  const QString book = user.Temp.File("book.xlsx");
  ASSERT_TRUE(test::WriteXlsx(book, {{"A-empty", {}}, {"B-data", {{"s:Name"}, {"s:Kim"}}}, {"C-more", {{"s:Town"}}}}));
  const QString target = user.Temp.File("book.mdb");
  test::TBatchRun run = test::RunBatchProgram({"--convert", book, target});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Err.contains("A-empty")) << run.Err.toStdString();
  EXPECT_TRUE(run.Err.contains("--table NAME: A-empty, B-data, C-more")) << run.Err.toStdString();
  EXPECT_FALSE(run.Err.contains("No field is selected")) << run.Err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(target));
  run = test::RunBatchProgram({"--convert", book, target, "--table", "B-data"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_EQ(test::CountRows(target, "TB_MEMBER"), 1);
}
