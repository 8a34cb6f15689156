// Member list reports from the command line (tessary-batch --report) and the range of members
// a report prints.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtSql/QSqlQuery>

#include "data/Connection.h"
#include "data/ReportMembers.h"
#include "data/UDM.h"
#include "print/mcReport.h"
#include "support/DataSupport.h"
#include "support/ReportSupport.h"

using namespace mc;

namespace {

// Two groups: "Friends" with n members "Member 01".. (the even ones checked), "Work" with two.
struct TReportData {
  // Group numbers as returned by test::AddGroup; the tests pass them to --range group and to the
  // member sources, so they must come from the file the report reads.
  int friends = 0, work = 0;
};
// Builds a fresh data file with the sample fields and n + 2 members, then closes it so the batch
// process or a new connection opens it from disk. With n = 150, the even i give 75 checked
// friends; with the checked "Colleague A" that makes 76 checked members.
TReportData MakeMembers(const QString& path, int n) {
  TReportData d;
  TfmDM dm;
  TmcFieldList fields;
  test::AddSampleFields(fields);
  // EXPECT rather than ASSERT: gtest's ASSERT macros return from the enclosing function and only
  // compile in functions returning void, and this one returns TReportData.
  EXPECT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
  d.friends = test::AddGroup(dm.connData1, "Friends");
  d.work = test::AddGroup(dm.connData1, "Work");
  // All inserts go into one transaction, committed before the file is closed; with n = 200 that is
  // 202 rows in one commit.
  dm.connData1.BeginTransaction();
  // arg(i, 2, 10, '0') pads to a minimum width of two, so i = 7 gives "Member 07" and i = 150
  // gives "Member 150".
  for (int i = 1; i <= n; ++i)
    test::AddMember(dm.connData1, d.friends, QStringLiteral("Member %1").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("Seoul %1").arg(i), i, i % 2 == 0);
  test::AddMember(dm.connData1, d.work, "Colleague A", "Busan", 40, true);
  test::AddMember(dm.connData1, d.work, "Colleague B", "Busan", 41, false);
  dm.connData1.Commit();
  dm.CloseDataFile();
  return d;
}

// Outcome of one batch run. code stays -1 when the process does not finish within the wait, so any
// test asserting code 0 or 1 fails then instead of hanging.
struct TRun {
  int code = -1;
  QString err;
};
// Runs the batch tool from the build folder and waits up to 120000 ms (two minutes). Standard
// output is not read, only the exit code and standard error, where the tool writes its page and
// member counts and its error messages.
TRun Batch(const QStringList& args) {
  QProcess p;
  p.start(test::BuildFolder() + "tessary-batch", args);
  TRun r;
  if (!p.waitForFinished(120000)) return r;
  r.code = p.exitCode();
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// The PDF tests read the pages back as text with pdftotext and skip themselves when it is not on
// the search path.
bool HavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

}  // namespace

// 150 friends plus two colleagues give "members: 152" on standard error; 150 rows force the report
// over at least three pages.
TEST(ReportBatch, WritesTheMembersInOrderAsAPdf) {
  if (!HavePdfToText()) GTEST_SKIP() << "poppler-utils missing";
  test::TDataUser user;
  const QString data = user.Temp.File("members.mdb");
  MakeMembers(data, 150);
  // Phone is not among the sample fields, so its column has no values. The renamed first column
  // and the header caption are counted per page below.
  TmcReportLayout layout = TmcReportLayout::WithFields({"Name", "Address", "Phone"});
  layout.Columns[0].ColumnHeaderName = "Member name";
  layout.Info.HeaderCaption = "Friends list";
  QString error;
  ASSERT_TRUE(SaveReportTemplate(user.Temp.File("list.dgp"), layout, &error));
  const QString pdf = user.Temp.File("list.pdf");
  const TRun r = Batch({"--report", user.Temp.File("list.dgp"), "--data", data, "-o", pdf});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("members: 152")) << r.err.toStdString();
  const QString text = test::PdfText(pdf);
  // Every member in member order, the header row and page fields on every page.
  qsizetype at = 0;
  // Each search starts at the previous hit, and ASSERT_GT(next, at - 1) means next >= at. A
  // missing name (-1) or one printed before its predecessor stops the test, with i in the message.
  for (int i = 1; i <= 150; ++i) {
    const qsizetype next = text.indexOf(QStringLiteral("Member %1").arg(i, 2, 10, QLatin1Char('0')), at);
    ASSERT_GT(next, at - 1) << i;
    at = next;
  }
  EXPECT_GT(text.indexOf("Colleague B"), text.indexOf("Colleague A"));
  // pdftotext ends every page with a form feed, so the count of '\f' is the page count.
  const int pages = text.count(QLatin1Char('\f'));
  ASSERT_GE(pages, 3);
  // One "Member name" and one "Friends list" per page: the column header row and the header
  // caption are printed on every page, not only the first.
  EXPECT_EQ(text.count("Member name"), pages);
  EXPECT_EQ(text.count("Friends list"), pages);
  // QString::arg fills every %1, so with 3 pages the text must hold "Page 1 / 3," and, on the next
  // line, "Page 3 / 3,". The trailing comma keeps "Page 1 / 3" from matching "Page 1 / 30".
  EXPECT_TRUE(text.contains(QStringLiteral("Page 1 / %1,").arg(pages))) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Page %1 / %1,").arg(pages)));
  EXPECT_EQ(text.count("Phone"), pages);  // a column of a field the file lacks shows its header only
}

// With 200 members, the checked range gives the 100 even friends plus "Colleague A", 101 members.
TEST(ReportBatch, RangesFirstPageOnlyAndPng) {
  if (!HavePdfToText()) GTEST_SKIP() << "poppler-utils missing";
  test::TDataUser user;
  const QString data = user.Temp.File("members.mdb");
  const TReportData d = MakeMembers(data, 200);
  const QString pdf = user.Temp.File("r.pdf");
  TRun r = Batch({"--report", "default", "--data", data, "--range", "checked", "-o", pdf});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("members: 101")) << r.err.toStdString();
  QString text = test::PdfText(pdf);
  EXPECT_TRUE(text.contains("Member 02"));
  // Odd members are unchecked, so neither "Member 01" nor "Colleague B" may appear in the checked
  // range.
  EXPECT_FALSE(text.contains("Member 01 "));
  EXPECT_TRUE(text.contains("Colleague A"));
  EXPECT_FALSE(text.contains("Colleague B"));
  // The default report shows every member field as far as the page is wide.
  for (const char* f : {"Name", "Address", "Age", "Birth", "Price"}) EXPECT_TRUE(text.contains(f)) << f;
  // Vip comes after Name, Address, Age, Birth, Price and Note in the sample fields' order and is
  // expected to fall past the page width, so its column is dropped.
  EXPECT_FALSE(text.contains("Vip"));

  // The Work group number selects only the two colleagues, who fit on one page, hence "Pages: 1,
  // members: 2".
  r = Batch({"--report", "default", "--data", data, "--range", "group", QString::number(d.work), "-o", pdf});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Pages: 1, members: 2")) << r.err.toStdString();

  // --first-page-only stops after page one: the first member is printed, and "Member 200" from the
  // last page is not.
  r = Batch({"--report", "default", "--data", data, "--first-page-only", "-o", pdf});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Pages: 1,")) << r.err.toStdString();
  text = test::PdfText(pdf);
  EXPECT_TRUE(text.contains("Member 01"));
  EXPECT_FALSE(text.contains("Member 200"));

  // With --png, -o names a folder, created here with mkpath, and each page becomes page-NNNN.png,
  // numbered from 0001. 50 dpi keeps the image small.
  const QString folder = user.Temp.File("png");
  QDir().mkpath(folder);
  r = Batch({"--report", "default", "--data", data, "--range", "group", QString::number(d.work), "-o", folder, "--png",
             "--dpi", "50"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(QFile::exists(folder + "/page-0001.png"));
}

TEST(ReportBatch, SaveTemplateKeepsTheBytesOfATemplateReadAndSaved) {
  test::TDataUser user;
  const QString data = user.Temp.File("members.mdb");
  MakeMembers(data, 3);
  // The default with every member field, then read and saved again: the same bytes.
  TRun r = Batch({"--report", "default", "--data", data, "--save-template", user.Temp.File("a.dgp")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  r = Batch({"--report", user.Temp.File("a.dgp"), "--save-template", user.Temp.File("b.dgp")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile a(user.Temp.File("a.dgp")), b(user.Temp.File("b.dgp"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  const QByteArray bytes = a.readAll();
  EXPECT_EQ(bytes, b.readAll());
  // Keys are stored one per line with CRLF line ends. Rate, the last sample field, is present
  // although the printed default drops columns past the page width, and the Checked system column
  // is not written.
  EXPECT_TRUE(bytes.contains("\r\nFieldName=Name\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nFieldName=Rate\r\n"));
  EXPECT_FALSE(bytes.contains("FieldName=Checked"));
}

// Exit code 1 marks a file or content error. Exit code 2 marks a command-line error: a missing
// --data for the default report, or an unknown --range kind.
TEST(ReportBatch, BadInputGivesAClearMessage) {
  test::TDataUser user;
  const QString data = user.Temp.File("members.mdb");
  MakeMembers(data, 3);
  QFile bad(user.Temp.File("bad.dgp"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("FieldName=Name\r\nColumnWidth=wide\r\n");
  bad.close();
  TRun r = Batch({"--report", user.Temp.File("bad.dgp"), "--data", data, "-o", user.Temp.File("x.pdf")});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("'wide' is not a valid floating point value")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("line 2"));
  EXPECT_FALSE(QFile::exists(user.Temp.File("x.pdf")));
  // A missing template file also ends with code 1.
  r = Batch({"--report", user.Temp.File("none.dgp"), "--data", data, "-o", user.Temp.File("x.pdf")});
  EXPECT_EQ(r.code, 1);
  r = Batch({"--report", "default", "--data", user.Temp.File("none.mdb"), "-o", user.Temp.File("x.pdf")});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("There is no "));
  r = Batch({"--report", "default", "-o", user.Temp.File("x.pdf")});
  EXPECT_EQ(r.code, 2);
  r = Batch({"--report", "default", "--data", data, "--range", "some", "-o", user.Temp.File("x.pdf")});
  EXPECT_EQ(r.code, 2);
}

using TSource = test::TReportTestMembers;

// ApplyMemberRange takes the range kind as its last argument: 2 filters on the source's group, 1
// on the checked flag, and 3 clears the filter. The rows come in the shown table's order, here
// names descending.
TEST(ReportMembers, ApplyMemberRangeFollowsTheWindowsRangeAndOrder) {
  test::TDataUser user;
  const QString data = user.Temp.File("members.mdb");
  const TReportData d = MakeMembers(data, 6);
  TmcConnection connection("reportTest");
  connection.Open(TfmDM::BuildConnectionString(data));
  TmcMemberTable shown(&connection);
  shown.SetIndexFieldNames("[Name] DESC");
  shown.Open();
  TmcMemberTable members(&connection);
  // Reads the rows as the report would, finding the Name column by name rather than by position.
  auto names = [&members] {
    QStringList out;
    const TmcMemberReportRows rows(members);
    const int name = rows.FieldNames().indexOf("Name");
    for (int i = 0; i < rows.RowCount(); ++i) out << rows.Text(i, name);
    return out;
  };
  // Group filter for Work: "Colleague B" sorts before "Colleague A" under "[Name] DESC".
  ApplyMemberRange(members, TSource(shown, d.work, 2), 2);
  EXPECT_EQ(members.Filter().Text, QStringLiteral("Group_No=%1").arg(d.work));
  EXPECT_EQ(names(), QStringList({"Colleague B", "Colleague A"}));
  ApplyMemberRange(members, TSource(shown, d.work, 2), 1);
  EXPECT_EQ(members.Filter().Text, QStringLiteral("Checked=True"));
  // Checked members under descending names: the even friends 06, 04 and 02, then "Colleague A",
  // since "M" sorts after "C".
  EXPECT_EQ(names(), QStringList({"Member 06", "Member 04", "Member 02", "Colleague A"}));
  ApplyMemberRange(members, TSource(shown, d.work, 2), 3);
  EXPECT_FALSE(members.Filter().Active());
  // No filter: 6 friends plus 2 colleagues.
  EXPECT_EQ(names().size(), 8);
  // The report's field list starts with Name, and with SystemColumns() given, the Checked column
  // is not offered.
  EXPECT_EQ(ReportAvailableFields(members, SystemColumns()).value(0), QStringLiteral("Name"));
  EXPECT_FALSE(ReportAvailableFields(members, SystemColumns()).contains("Checked"));
}

namespace {
// A window over a member table of another shape (the simple address format): its own table,
// selection and group columns, and columns of its own left out of the report.
class TSimpleMembers : public test::TReportTestMembers {
 public:
  using TReportTestMembers::TReportTestMembers;
  // The overrides tell the range code which columns hold the checked flag and the group number.
  // HiddenColumns keeps those two and the primary key column out of the report rows.
  QString CheckedColumn() const override { return QString::fromUtf8("선택"); }
  QString GroupColumn() const override { return QString::fromUtf8("그룹일련번호"); }
  QStringList HiddenColumns() const override {
    return {QString::fromUtf8("선택"), QString::fromUtf8("그룹일련번호"), QString::fromUtf8("일련번호")};
  }
};
}  // namespace

// The same file gets a second member table in another shape. Of its three rows, rows 1 and 2 are
// in group 1, and rows 1 and 3 are checked.
TEST(ReportMembers, AnotherAddressBookWindowLendsItsOwnTableAndColumns) {
  test::TDataUser user;
  const QString data = user.Temp.File("simple.mdb");
  MakeMembers(data, 1);
  TmcConnection connection("reportSimple");
  connection.Open(TfmDM::BuildConnectionString(data));
  {
    QSqlQuery q(connection.Database());
    // q lives in its own block, so it is destroyed at the brace before the member tables use the
    // connection.
    ASSERT_TRUE(q.exec(QString::fromUtf8("CREATE TABLE 구성원 (일련번호 INTEGER PRIMARY KEY, 선택 BOOLEAN, "
                                         "그룹일련번호 INTEGER, 이름 TEXT, 주소 TEXT)")));
    for (const char* row : {"(1, 1, 1, '가', 'A')", "(2, 0, 1, '나', 'B')", "(3, 1, 2, '다', 'C')"})
      ASSERT_TRUE(q.exec(QString::fromUtf8("INSERT INTO 구성원 VALUES ") + QString::fromUtf8(row)));
  }
  TmcMemberTable shown(&connection);
  shown.SetTableName(QString::fromUtf8("구성원"));
  // Ordering by the key column makes the expected lists follow insertion order.
  shown.SetIndexFieldNames(QString::fromUtf8("일련번호"));
  shown.Open();
  TmcMemberTable members(&connection);
  // The source gets group 1 and range kind 2; the calls below pass the kind explicitly.
  const TSimpleMembers source(shown, 1, 2);
  auto names = [&] {
    // Hiding three of the five columns leaves the two columns of the first expectation, so column
    // 0 is the first visible one.
    const TmcMemberReportRows rows(members, source.HiddenColumns());
    QStringList out;
    for (int i = 0; i < rows.RowCount(); ++i) out << rows.Text(i, 0);
    return std::make_pair(rows.FieldNames(), out);
  };
  ApplyMemberRange(members, source, 2);
  EXPECT_EQ(names().first, QStringList({QString::fromUtf8("이름"), QString::fromUtf8("주소")}));
  EXPECT_EQ(names().second, QStringList({QString::fromUtf8("가"), QString::fromUtf8("나")}));
  // Checked range: rows 1 and 3, across both groups, and the filter text uses the overridden
  // checked column name.
  ApplyMemberRange(members, source, 1);
  EXPECT_EQ(names().second, QStringList({QString::fromUtf8("가"), QString::fromUtf8("다")}));
  EXPECT_EQ(members.Filter().Text, QString::fromUtf8("선택=True"));
}
