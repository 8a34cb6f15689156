// Member list reports: template files (.dgp) and the recorded report.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QFontMetrics>

#include "base/CodePage.h"
#include "bench/fuzz/ReportInput.h"
#include "page/mcPageObjects.h"
#include "print/mcReport.h"
#include "support/PrintSupport.h"
#include "support/TestSupport.h"

using namespace printtest;

namespace {

// Rows of a report given as a table of texts.
class TRows : public TmcReportRows {
 public:
  // Both lists are moved in, so the caller's copies are left empty; each inner QStringList holds
  // one row's texts in the same order as the field names.
  TRows(QStringList fields, std::vector<QStringList> rows) : fields_(std::move(fields)), rows_(std::move(rows)) {}
  QStringList FieldNames() const override { return fields_; }
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  // QStringList::value returns an empty string for a field index past the end of the row, so a
  // short row reads as blank cells; the row index itself is not checked.
  QString Text(int row, int field) const override { return rows_[static_cast<std::size_t>(row)].value(field); }

 private:
  QStringList fields_;
  std::vector<QStringList> rows_;
};

// Builds count rows under the fields Name, Address and Zip, for example i = 3 gives "Member 3",
// "Street 3", "03" and i = 12 gives "012"; count 0 gives the three fields and no rows.
TRows Members(int count) {
  std::vector<QStringList> rows;
  for (int i = 1; i <= count; ++i)
    rows.push_back({QStringLiteral("Member %1").arg(i), QStringLiteral("Street %1").arg(i), QStringLiteral("0%1").arg(i)});
  return TRows({QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Zip")}, std::move(rows));
}

// Parses into a default-built layout and returns it even when reading stopped early, so tests can
// check both the status (copied out only when asked for) and what was kept.
TmcReportLayout Read(const QByteArray& text, mc::TmcReportTemplateRead* read = nullptr) {
  TmcReportLayout layout;
  const mc::TmcReportTemplateRead r = mc::ReadReportTemplate(text, layout);
  if (read) *read = r;
  return layout;
}

// The text boxes of a page as (text, x1, y1, x2) in hundredths.
struct TBox {
  QString Text;
  int X1, Y1, X2, Y2;
};
// Boxes come in the order ObjectsOf yields them, which the tests read as the header row first and
// then each member row left to right, e.g. with two columns [0..1] is the header row and [2..3]
// the first member.
std::vector<TBox> Boxes(const TmcPage& page) {
  std::vector<TBox> out;
  for (const TmcTextBoxObject* b : ObjectsOf<TmcTextBoxObject>(page)) out.push_back({b->Text, b->X1, b->Y1, b->X2, b->Y2});
  return out;
}

}  // namespace

// --- template files -------------------------------------------------------------------

TEST(ReportTemplate, WritesTheLinesInTheirOrderWithCrLf) {
  // One column with every other setting at its default, so the expected list below doubles as the
  // table of default values and key order.
  TmcReportLayout layout = TmcReportLayout::WithFields({QStringLiteral("Name")});
  layout.Columns[0].ColumnWidth = 40.5;
  layout.Columns[0].Font.Style = fsBold | fsUnderline;
  // Read as a signed 32-bit value, 0x80000008 is -2147483648 + 8 = -2147483640, the FontColor the
  // file must hold.
  layout.Columns[0].Font.Color = 0x80000008;  // a system colour: negative as a signed value
  const QByteArray bytes = mc::WriteReportTemplate(layout);
  // The bytes end in CRLF, so the split leaves a last empty element; this is why the loop below
  // stops before it and why the expected list ends with "".
  const QList<QByteArray> lines = bytes.split('\n');
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  for (int i = 0; i + 1 < lines.size(); ++i) ASSERT_TRUE(lines[i].endsWith('\r')) << i;
  QStringList text;
  // Every line here is ASCII, so Latin-1 decoding is exact; removing '\r' leaves just the line
  // content to compare.
  for (const QByteArray& l : lines) text << QString::fromLatin1(l).remove(QLatin1Char('\r'));
  // HeaderDistance appears twice, once after the column header font and once after the header
  // font, and both lines are expected in these places.
  const QStringList expected = {
      "# Kalbrix Tessary 6 Report Template File", "", "PaperSize=A4", "Orientation=0", "Title=Kalbrix Report",
      "RowHeight=4", "LeftMargin=15", "TopMargin=20", "RightMargin=15", "BottomMargin=20",
      "ColumnHeaderFontName=Times New Roman", "ColumnHeaderFontSize=12", "ColumnHeaderFontColor=0",
      "ColumnHeaderFontStyle=0", "HeaderDistance=5", "HeaderVisible=1", "HeaderAlignment=2",
      "HeaderCaption=Kalbrix Report", "HeaderShowLine=0", "HeaderFontName=Times New Roman", "HeaderFontSize=16",
      "HeaderFontColor=0", "HeaderFontStyle=0", "HeaderDistance=5", "FooterVisible=1", "FooterAlignment=0",
      "FooterCaption=Page {PAGE} / {NUMPAGES},   {DATE}  {TIME}", "FooterShowLine=1",
      "FooterFontName=Times New Roman", "FooterFontSize=11", "FooterFontColor=0", "FooterFontStyle=0",
      "OddEvenBackColor=1", "", "# Name", "", "FieldName=Name", "ColumnHeaderName=Name", "ColumnHeaderAlignment=0",
      "ColumnWidth=40.5", "ColumnMargin=3", "Alignment=0", "FontName=Times New Roman", "FontSize=9",
      "FontColor=-2147483640", "FontStyle=5", ""};
  EXPECT_EQ(text, expected);
}

TEST(ReportTemplate, NumbersTakeTheShortestGeneralForm) {
  // Up to 15 significant digits are kept (1/3 gives fifteen threes), exponents use a capital E
  // with no plus sign or padding, and 0.0001 stays plain while 1e-7 switches to exponent form.
  const std::vector<std::pair<long double, const char*>> cases = {
      {4, "4"},         {0.5L, "0.5"},          {12.25L, "12.25"}, {-3, "-3"},        {100, "100"},
      {0.1L, "0.1"},    {1.0L / 3, "0.333333333333333"},           {1e20L, "1E20"},   {1e-7L, "1E-7"},
      {0.0001L, "0.0001"}, {123456789012345.0L, "123456789012345"}, {0, "0"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(mc::FormatReportNumber(value), QLatin1String(text)) << text;
}

TEST(ReportTemplate, ReadAndWrittenAgainKeepsItsBytes) {
  // The second field name is non-ASCII, so the column block title and FieldName line also go
  // through the code page.
  TmcReportLayout layout = TmcReportLayout::WithFields({QStringLiteral("Name"), QStringLiteral("주소")});
  layout.Info.PaperSize = TmcPaperSize::Letter;
  layout.Info.Orientation = 1;
  layout.Info.Title = QStringLiteral("회원 목록");
  layout.Info.LeftMargin = 12.5;
  layout.Info.HeaderFont.Style = fsItalic;
  layout.Columns[1].ColumnHeaderName = QStringLiteral("Address");
  layout.Columns[1].Alignment = taCenter;
  layout.Columns[1].ColumnHeaderAlignment = taCenter;
  const QByteArray bytes = mc::WriteReportTemplate(layout);
  // Korean text in the system code page (CP949), not UTF-8.
  EXPECT_TRUE(bytes.contains(mc::ToAnsi(QStringLiteral("Title=회원 목록"))));
  // The UTF-8 bytes of the word must be absent, so a UTF-8 writer would fail here even if the line
  // above were met by chance.
  EXPECT_FALSE(bytes.contains(QStringLiteral("회원").toUtf8()));
  mc::TmcReportTemplateRead read;
  const TmcReportLayout back = Read(bytes, &read);
  EXPECT_TRUE(read.Ok);
  // The layout must compare equal after reading, and writing it again must give the same bytes, so
  // nothing is lost or reformatted in either direction.
  EXPECT_EQ(back, layout);
  EXPECT_EQ(mc::WriteReportTemplate(back), bytes);
}

// A3, B4 and C5 are written with no PaperSize line at all, so reading them falls back to A4; the
// second loop shows the sizes that do survive a round trip.
TEST(ReportTemplate, PapersWithoutAPaperLineLoadAsA4) {
  for (TmcPaperSize paper : {TmcPaperSize::A3, TmcPaperSize::B4, TmcPaperSize::C5}) {
    TmcReportLayout layout;
    layout.Info.PaperSize = paper;
    const QByteArray bytes = mc::WriteReportTemplate(layout);
    EXPECT_FALSE(bytes.contains("PaperSize")) << static_cast<int>(paper);
    EXPECT_EQ(Read(bytes).Info.PaperSize, TmcPaperSize::A4);
  }
  for (TmcPaperSize paper : {TmcPaperSize::A5, TmcPaperSize::A6, TmcPaperSize::B5, TmcPaperSize::Legal}) {
    TmcReportLayout layout;
    layout.Info.PaperSize = paper;
    EXPECT_EQ(Read(mc::WriteReportTemplate(layout)).Info.PaperSize, paper);
  }
}

TEST(ReportTemplate, ReaderRules) {
  // Keys in any case and with blanks around; the paper value exact.
  TmcReportLayout l = Read("  orientation = 1 \r\npapersize=a4\r\nPAPERSIZE=Letter\n");
  EXPECT_EQ(l.Info.Orientation, 1);
  EXPECT_EQ(l.Info.PaperSize, TmcPaperSize::Letter);
  // A paper value must match exactly: lower-case "a5" and the unwritten "A3" both leave the
  // default A4.
  EXPECT_EQ(Read("PaperSize=a5\r\n").Info.PaperSize, TmcPaperSize::A4);
  EXPECT_EQ(Read("PaperSize=A3\r\n").Info.PaperSize, TmcPaperSize::A4);
  // An empty value is skipped: the title stays the default.
  EXPECT_EQ(Read("Title=\r\nTitle=   \r\n").Info.Title, QStringLiteral("Kalbrix Report"));
  // Column keys before the first field change nothing; report keys after it neither.
  l = Read("FontSize=30\r\nColumnWidth=99\r\nFieldName=Name\r\nTitle=Late\r\nFontSize=14\r\n");
  ASSERT_EQ(l.Columns.size(), 1u);
  EXPECT_EQ(l.Columns[0].Font.Size, 14);
  EXPECT_EQ(l.Columns[0].ColumnWidth, 32);
  EXPECT_EQ(l.Info.Title, QStringLiteral("Kalbrix Report"));
  // Comment lines, lines without "=", empty keys and unknown keys are skipped.
  l = Read("# Name=x\r\nno equals\r\n=5\r\nColour=red\r\nFieldName=Zip\r\nBogus=1\r\n");
  ASSERT_EQ(l.Columns.size(), 1u);
  EXPECT_EQ(l.Columns[0].FieldName, QStringLiteral("Zip"));
  EXPECT_EQ(l.Columns[0].ColumnHeaderName, QStringLiteral("Zip"));
  // Values are cut at 255 characters, then trimmed.
  l = Read("Title=" + QByteArray(300, 'x') + "\r\nHeaderCaption=" + QByteArray(254, 'y') + "  z\r\n");
  EXPECT_EQ(l.Info.Title, QString(255, QLatin1Char('x')));
  EXPECT_EQ(l.Info.HeaderCaption, QString(254, QLatin1Char('y')));
  // The same field twice makes two columns; the style keeps its four bits.
  l = Read("FieldName=Name\r\nFieldName=Name\r\nFontStyle=31\r\n");
  ASSERT_EQ(l.Columns.size(), 2u);
  EXPECT_EQ(l.Columns[1].Font.Style, fsBold | fsItalic | fsUnderline | fsStrikeOut);
  // A value after the first "=" keeps its own "=".
  EXPECT_EQ(Read("HeaderCaption=a=b\r\n").Info.HeaderCaption, QStringLiteral("a=b"));
}

// The bad value is on the fourth line (counted from 1); reading stops there, so the later
// FieldName=Zip never makes a column and the font size stays at its default of 9.
TEST(ReportTemplate, ANonNumberStopsTheReadingAndKeepsWhatWasRead) {
  mc::TmcReportTemplateRead read;
  const TmcReportLayout l =
      Read("Orientation=1\r\nFieldName=Name\r\nColumnWidth=50\r\nFontSize=12pt\r\nFieldName=Zip\r\n", &read);
  EXPECT_FALSE(read.Ok);
  EXPECT_EQ(read.Line, 4);
  EXPECT_EQ(read.Error, QStringLiteral("'12pt' is not a valid integer value"));
  EXPECT_EQ(l.Info.Orientation, 1);
  ASSERT_EQ(l.Columns.size(), 1u);
  EXPECT_EQ(l.Columns[0].ColumnWidth, 50);
  EXPECT_EQ(l.Columns[0].Font.Size, 9);
  // Each value must fail as a number: letters, nan and inf, a comma decimal, a hex prefix, and a
  // value too large for a 32-bit int.
  for (const char* bad : {"RowHeight=abc", "LeftMargin=nan", "TopMargin=inf", "RightMargin=1,5", "BottomMargin=0x10",
                          "HeaderVisible=yes", "HeaderFontColor=99999999999"}) {
    // The same status object is reused; each read replaces what it holds.
    Read(QByteArray(bad) + "\r\n", &read);
    EXPECT_FALSE(read.Ok) << bad;
  }
}

TEST(ReportTemplate, HostileFilesGiveAClearMessage) {
  mc::test::TTempFolder tmp;
  QString error;
  TmcReportLayout layout = TmcReportLayout::WithFields({QStringLiteral("Kept")});
  // A 10 MB line: refused before reading, the layout untouched.
  {
    QFile f(tmp.File("huge.dgp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Title=" + QByteArray(10 * 1024 * 1024, 'x'));
  }
  // The 10 MiB file is refused by its size before any parsing, and the layout passed in must keep
  // its one column.
  EXPECT_FALSE(mc::LoadReportTemplate(tmp.File("huge.dgp"), layout, &error));
  EXPECT_TRUE(error.contains(QLatin1String("larger than"))) << error.toStdString();
  EXPECT_EQ(layout.Columns.size(), 1u);
  // A file that does not exist fails, and the message must name the file.
  EXPECT_FALSE(mc::LoadReportTemplate(tmp.File("none.dgp"), layout, &error));
  EXPECT_TRUE(error.contains(QLatin1String("none.dgp")));
  // 100,000 columns: the first ones are kept, the rest left out with a message.
  QByteArray many;
  // 100,000 LF-only lines, far over the column limit.
  for (int i = 0; i < 100000; ++i) many += "FieldName=F" + QByteArray::number(i) + "\n";
  mc::TmcReportTemplateRead read;
  layout = Read(many, &read);
  EXPECT_FALSE(read.Ok);
  // Reading keeps the first kMaxReportColumns columns, and the status reports the failure with a
  // message naming the limit of 256.
  EXPECT_EQ(layout.Columns.size(), static_cast<std::size_t>(mc::kMaxReportColumns));
  EXPECT_TRUE(read.Error.contains(QLatin1String("more than 256 columns")));
}

// Save then load through real files; the loaded status must be Ok and the layout equal.
TEST(ReportTemplate, SaveAndLoadThroughFiles) {
  mc::test::TTempFolder tmp;
  TmcReportLayout layout = TmcReportLayout::WithFields({QStringLiteral("Name"), QStringLiteral("Zip")});
  layout.Info.Title = QStringLiteral("Phone list");
  QString error;
  ASSERT_TRUE(mc::SaveReportTemplate(tmp.File("a.dgp"), layout, &error)) << error.toStdString();
  TmcReportLayout back;
  mc::TmcReportTemplateRead read;
  ASSERT_TRUE(mc::LoadReportTemplate(tmp.File("a.dgp"), back, &error, &read));
  EXPECT_TRUE(read.Ok);
  EXPECT_EQ(back, layout);
  // Saving into a folder that does not exist must fail instead of creating it.
  EXPECT_FALSE(mc::SaveReportTemplate(tmp.File("no/such/folder/a.dgp"), layout, &error));
}

// The fuzzer's seeds and the corpus kept from its runs go through the fuzz target's own step.
TEST(ReportTemplate, FuzzSeedsReadWriteAndRecord) {
  // Counting the files keeps the test from passing when both folders are empty or missing; at
  // least five inputs are required.
  int files = 0;
  for (const char* folder : {"/bench/fuzz/seeds-report_template", "/bench/fuzz/corpus-report_template"}) {
    const QDir dir(QStringLiteral(TESSARY_SOURCE_DIR) + QLatin1String(folder));
    for (const QString& name : dir.entryList(QDir::Files)) {
      QFile f(dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      // For each stored input the test requires the write check to agree, at most the column
      // limit, between one and four pages, and exactly one page for the first-page-only run.
      const mc::fuzz::TReportInputResult r = mc::fuzz::RunReportInput(f.readAll());
      EXPECT_TRUE(r.WritesAgree) << name.toStdString();
      EXPECT_LE(r.Columns, mc::kMaxReportColumns);
      EXPECT_GE(r.Pages, 1);
      EXPECT_LE(r.Pages, 4) << name.toStdString();
      EXPECT_EQ(r.FirstPagePages, 1);
      ++files;
    }
  }
  EXPECT_GE(files, 5);
}

// --- the recorded report --------------------------------------------------------------

class ReportTest : public ::testing::Test {
 protected:
  // Each TEST_F gets a new preview, so page counts and settings never carry over between tests.
  TmcPreview preview;
};

// A5 in landscape: the paper is 148 by 210 mm, so with orientation 1 the width becomes 210 mm and
// the height 148 mm, in hundredths 21000 by 14800.
TEST_F(ReportTest, SetsUpThePreviewAndRecordsHeaderRowAndMembers) {
  TmcReportLayout layout = TmcReportLayout::WithFields({QStringLiteral("Name"), QStringLiteral("Zip")});
  layout.Info.Title = QStringLiteral("Members");
  layout.Info.HeaderCaption = QStringLiteral("Member list {PAGE}");
  layout.Info.Orientation = 1;
  layout.Info.PaperSize = TmcPaperSize::A5;
  const TRows rows = Members(3);
  const mc::TmcReportResult result = mc::GenerateReport(preview, layout, rows, false);
  EXPECT_EQ(result.Rows, 3);
  EXPECT_EQ(preview.PageCount(), 1);
  EXPECT_EQ(preview.Title, QStringLiteral("Members"));
  EXPECT_EQ(preview.PaperWidth().Value(), 21000);
  EXPECT_EQ(preview.PaperHeight().Value(), 14800);
  EXPECT_EQ(preview.Margins.Bottom, 20);
  EXPECT_TRUE(preview.Header.Visible);
  EXPECT_EQ(preview.Header.Alignment, taCenter);
  EXPECT_EQ(preview.Header.Font.Size, 16);
  EXPECT_EQ(preview.Header.Font.Name, QStringLiteral("Times New Roman"));
  EXPECT_FALSE(preview.Header.ShowLine);
  EXPECT_TRUE(preview.Footer.ShowLine);
  // The caption keeps {PAGE} unexpanded; expanding it for page 1 gives "Member list 1".
  EXPECT_EQ(preview.ExpandPageFields(preview.Header.Caption, 1), QStringLiteral("Member list 1"));
  EXPECT_EQ(PageTexts(preview.Page(1)),
            QStringList({"Name", "Zip", "Member 1", "01", "Member 2", "02", "Member 3", "03"}));
  const std::vector<TBox> boxes = Boxes(preview.Page(1));
  // The header row lies below the page header, the first row below the header row; the second
  // column starts after the first one's width and gap.
  EXPECT_EQ(boxes[0].X1, 1500);
  EXPECT_EQ(boxes[1].X1, 1500 + 3200 + 300);
  // The header row must start below the top margin (2000) plus the header distance (500).
  EXPECT_GT(boxes[0].Y1, 2000 + 500);
  EXPECT_GT(boxes[2].Y1, boxes[0].Y2);
  EXPECT_GT(boxes[4].Y1, boxes[2].Y1);
  // The solid rule under the header row and one dotted line under every row.
  const auto lines = ObjectsOf<TmcLineObject>(preview.Page(1));
  // Three members give one solid rule under the header row and three dotted lines; the dotted
  // lines run from the left margin to the A4 width minus the right margin, 21000 - 1500 = 19500.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]->Pen.Style, psSolid);
  EXPECT_EQ(lines[0]->Pen.Width, 2);
  EXPECT_EQ(lines[1]->Pen.Style, psDot);
  EXPECT_EQ(lines[1]->X1, 1500);
  EXPECT_EQ(lines[1]->X2, 21000 - 1500);
}

// The first column ends at 1500 + 10000 = 11500 and the second starts at 11800; at 150 mm it would
// end at 26800, so it is cut to 19500 and the Zip column, starting past the edge, is not drawn.
TEST_F(ReportTest, ColumnsWiderThanThePageAreCutAtTheRightEdge) {
  TmcReportLayout layout =
      TmcReportLayout::WithFields({QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Zip")});
  layout.Columns[0].ColumnWidth = 100;
  layout.Columns[1].ColumnWidth = 150;  // passes the right edge at 195 mm
  const TRows rows = Members(2);
  mc::GenerateReport(preview, layout, rows, false);
  const std::vector<TBox> boxes = Boxes(preview.Page(1));
  // Header row and each member row: two cells, the second ending at the right edge; no Zip.
  ASSERT_EQ(boxes.size(), 6u);
  for (int i = 0; i < 6; i += 2) {
    EXPECT_EQ(boxes[i].X2, 1500 + 10000);
    EXPECT_EQ(boxes[i + 1].X1, 1500 + 10000 + 300);
    EXPECT_EQ(boxes[i + 1].X2, 21000 - 1500) << i;
  }
  // "01" is the first member's Zip, so its absence shows the third column was dropped and not
  // squeezed in.
  EXPECT_FALSE(PageTexts(preview.Page(1)).contains(QStringLiteral("01")));
}

// Boxes 0 and 1 are the header row, 2 and 3 "One", 4 and 5 "Two", 6 and 7 "Three", so row heights
// come from the gaps between the Y1 values of the first cells.
TEST_F(ReportTest, AWrappedCellMakesItsRowTaller) {
  TmcReportLayout layout = TmcReportLayout::WithFields({QStringLiteral("Name"), QStringLiteral("Address")});
  layout.Columns[1].ColumnWidth = 500;  // cut at the right edge, and still wrapped
  const QString longText = QStringLiteral("A long address ").repeated(40);
  const TRows rows({QStringLiteral("Name"), QStringLiteral("Address")},
                   {{QStringLiteral("One"), QStringLiteral("short")},
                    {QStringLiteral("Two"), longText},
                    {QStringLiteral("Three"), QStringLiteral("short")}});
  mc::GenerateReport(preview, layout, rows, false);
  const std::vector<TBox> b = Boxes(preview.Page(1));
  ASSERT_EQ(b.size(), 8u);
  const int oneLine = b[4].Y1 - b[2].Y1;
  const int wrapped = b[6].Y1 - b[4].Y1;
  EXPECT_GT(wrapped, 4 * oneLine);
  // The cut Address cell's box is exactly as tall as the row it made taller.
  EXPECT_EQ(b[5].Y2 - b[5].Y1, wrapped);  // the cut cell's box holds its wrapped text
}

// With first-page-only set, generating stops at the first page break, so fewer than the 300 rows
// are recorded; the full run must then match ReportPageCount's prediction.
TEST_F(ReportTest, FirstPageOnlyEndsAtTheFirstPageBreak) {
  const TmcReportLayout layout = TmcReportLayout::WithFields({QStringLiteral("Name")});
  const TRows rows = Members(300);
  mc::TmcReportResult r = mc::GenerateReport(preview, layout, rows, true);
  EXPECT_TRUE(r.FirstPageOnly);
  EXPECT_EQ(preview.PageCount(), 1);
  EXPECT_LT(r.Rows, 300);
  r = mc::GenerateReport(preview, layout, rows, false);
  EXPECT_EQ(r.Rows, 300);
  EXPECT_GT(preview.PageCount(), 3);
  EXPECT_EQ(mc::ReportPageCount(preview, layout, rows), preview.PageCount());
  // Every page starts with the column-header row, and the members run on in order.
  QStringList all;
  // mid(1) drops each page's repeated "Name" header, so joining the pages must give the 300
  // members once each and in order.
  for (int p = 1; p <= preview.PageCount(); ++p) {
    const QStringList texts = PageTexts(preview.Page(p));
    EXPECT_EQ(texts.value(0), QStringLiteral("Name")) << p;
    all += texts.mid(1);
  }
  ASSERT_EQ(all.size(), 300);
  EXPECT_EQ(all.first(), QStringLiteral("Member 1"));
  EXPECT_EQ(all.last(), QStringLiteral("Member 300"));
}

// The rows have no Phone field, so that column gets only its header cell, yet Zip still starts at
// 1500 + 2 * (3200 + 300) = 8500.
TEST_F(ReportTest, AMissingFieldLeavesAnEmptyColumnOfItsWidthAndGap) {
  const TmcReportLayout layout =
      TmcReportLayout::WithFields({QStringLiteral("Name"), QStringLiteral("Phone"), QStringLiteral("Zip")});
  const TRows rows = Members(1);
  mc::GenerateReport(preview, layout, rows, false);
  const std::vector<TBox> b = Boxes(preview.Page(1));
  ASSERT_EQ(b.size(), 5u);  // three header cells, two member cells
  EXPECT_EQ(b[3].Text, QStringLiteral("Member 1"));
  EXPECT_EQ(b[4].Text, QStringLiteral("01"));
  EXPECT_EQ(b[4].X1, 1500 + 2 * (3200 + 300));
}

TEST_F(ReportTest, NoMemberRowsGiveTheHeaderRowOnly) {
  const TmcReportLayout layout = TmcReportLayout::WithFields({QStringLiteral("Name"), QStringLiteral("Zip")});
  const TRows rows = Members(0);
  mc::GenerateReport(preview, layout, rows, false);
  EXPECT_EQ(preview.PageCount(), 1);
  EXPECT_EQ(PageTexts(preview.Page(1)), QStringList({"Name", "Zip"}));
}

// Field names match without regard to case, so the "name" column shows the Name values while its
// header keeps the spelling given.
TEST_F(ReportTest, TheSameFieldTwiceShowsTwice) {
  const TmcReportLayout layout = TmcReportLayout::WithFields({QStringLiteral("Name"), QStringLiteral("name")});
  const TRows rows = Members(1);
  mc::GenerateReport(preview, layout, rows, false);
  EXPECT_EQ(PageTexts(preview.Page(1)), QStringList({"Name", "name", "Member 1", "Member 1"}));
}

// A normal run first gives the page count that the streamed run must reproduce.
TEST_F(ReportTest, PageFieldsShowOnEveryPageAlsoWhenStreamed) {
  TmcReportLayout layout = TmcReportLayout::WithFields({QStringLiteral("Name")});
  layout.Info.HeaderCaption = QStringLiteral("Head {PAGE}/{NUMPAGES}");
  const TRows rows = Members(150);
  mc::GenerateReport(preview, layout, rows, false);
  const int pages = preview.PageCount();
  ASSERT_GE(pages, 2);
  // Streamed, each page is drawn as it completes: the total is counted first.
  QStringList heads;
  TmcPreview streamed;
  // The callback gets the number of each finished page; expanding both the caption and a separate
  // {PAGE} shows that {NUMPAGES} was already known when page 1 was drawn.
  streamed.BeginStreaming([&](int n) {
    heads << streamed.ExpandPageFields(streamed.Header.Caption, n) +
                 streamed.ExpandPageFields(QStringLiteral(" {PAGE}"), n);
    return true;
  });
  mc::GenerateReport(streamed, layout, rows, false);
  EXPECT_TRUE(streamed.EndStreaming());
  ASSERT_EQ(heads.size(), pages);
  EXPECT_EQ(heads.first(), QStringLiteral("Head 1/%1 1").arg(pages));
  EXPECT_EQ(heads.last(), QStringLiteral("Head %1/%1 %1").arg(pages));
}

TEST_F(ReportTest, HostileLayoutsGiveABoundedReport) {
  TmcReportLayout layout = TmcReportLayout::WithFields({QStringLiteral("Name"), QStringLiteral("Zip")});
  // The layout values are far outside any sensible range; the report must still record all five
  // rows, stay within six pages and draw page 1 to an image.
  layout.Info.TopMargin = 1e300L;  // below the paper: every row takes a page of its own
  layout.Info.LeftMargin = -50;
  layout.Info.RightMargin = 5000;  // the right edge left of the left margin
  layout.Columns[0].ColumnWidth = -10;
  layout.Columns[0].ColumnMargin = -1e30L;
  layout.Columns[1].Font.Size = 2147483647;
  layout.Info.HeaderFont.Size = -5;
  const TRows rows = Members(5);
  const mc::TmcReportResult r = mc::GenerateReport(preview, layout, rows, false);
  EXPECT_EQ(r.Rows, 5);
  EXPECT_LE(preview.PageCount(), 6);
  const QImage page = preview.PageImage(1, 30);
  EXPECT_FALSE(page.isNull());
}

namespace {
// Records the progress text for each row and returns false once count reaches rows_, e.g. with 4
// it returns true for counts 1 to 3 and false at 4.
class TStopAfter : public TmcReportProgress {
 public:
  explicit TStopAfter(int rows) : rows_(rows) {}
  bool Row(int page, int count, int total) override {
    texts << mc::ReportProgressText(page, count, total);
    return count < rows_;
  }
  QStringList texts;

 private:
  int rows_;
};
}  // namespace

TEST_F(ReportTest, StopEndsAfterTheCurrentRow) {
  const TmcReportLayout layout = TmcReportLayout::WithFields({QStringLiteral("Name")});
  const TRows rows = Members(10);
  TStopAfter stop(4);
  // Generating stops after row 4 is recorded, so page 1 holds the header text and four member
  // texts, five in all.
  const mc::TmcReportResult r = mc::GenerateReport(preview, layout, rows, false, &stop);
  EXPECT_TRUE(r.Stopped);
  EXPECT_EQ(r.Rows, 4);
  EXPECT_EQ(stop.texts.first(), QStringLiteral("Page : 1, Record : 1/10 Progress..."));
  EXPECT_EQ(PageTexts(preview.Page(1)).size(), 5);
}

// Measuring a cell: a one-line text that fits is not laid out, yet measures exactly what the
// text-drawing call measures, for every font and width.
TEST(ReportMeasuring, TheOneLineShortcutMeasuresLikeTheLayout) {
  TmcPreview preview;
  TmcCanvas& canvas = preview.Canvas();
  const std::vector<TmcFont> fonts = {{mc::clBlack, "Arial", 9, 0},
                                      {mc::clBlack, "Times New Roman", 12, fsBold},
                                      {mc::clBlack, "NanumGothic", 10, 0},
                                      {mc::clBlack, "Courier New", 14, fsItalic | fsUnderline}};
  const QStringList texts = {"M", "Member 000123", "gjpqy", "  two  blanks  ", "010-1234-5678", "a b c d e f g h",
                             "Wide WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", QString::fromUtf8("김민수"), "tab\there",
                             "line\nbreak", "x"};
  int checked = 0;
  for (const TmcFont& font : fonts) {
    canvas.Font = font;
    // The metrics come from the canvas's own measuring font, so both sides measure with the same
    // font.
    const QFontMetrics metrics(canvas.MeasuringFont());  // NOLINT
    for (const QString& text : texts)
      for (int width : {0, 5, 40, 121, 300, 2000}) {
        const QRect r = metrics.boundingRect(QRect(10, 20, width, 1 << 28),
                                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, text);
        EXPECT_EQ(canvas.MeasureTextBottom(text, 10, 20, width), 20 + r.height())
            << font.Name.toStdString() << " " << text.toStdString() << " " << width;
        ++checked;
      }
  }
  // 4 fonts times 11 texts times 6 widths gives 264 checks, so no loop may be skipped.
  EXPECT_EQ(checked, 4 * 11 * 6);
}
