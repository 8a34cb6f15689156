// The print engine: label positions, counts, pages, repeats, data records, cutting lines.
#include <gtest/gtest.h>

#include <QtGui/QPainter>

#include "base/Messages.h"
#include "objects/MCMemoryDataSet.h"
#include "page/mcPageObjects.h"
#include "support/PrintSupport.h"
#include "support/TestSupport.h"

using namespace printtest;

namespace {

// Each test starts on the portrait 3 x 8 sheet with one 1 x 1 mm TTestRect marker; each label
// printed leaves one marker rectangle at that label's origin, which Origins then reads back.
class EngineTest : public ::testing::Test {
 protected:
  TmcDesigner designer;
  TmcPrintSettings settings;
  TmcPreview preview;
  TTestRect* marker = nullptr;

  void SetUp() override { Layout(Sheet3x8(), false); }
  void Layout(const TmcSheetInfo& sheet, bool landscape) {
    designer.ApplySheet(sheet, landscape);
    preview.SetOrientation(landscape ? mcLandscape : mcPortrait);
    preview.SetPaperSize(TmcPreview::PaperForSheetCode(sheet.SheetCode));
    // The marker is added only once, so a test can call Layout again, for example to switch to
    // landscape, without the page gaining a second marker.
    if (!marker) {
      auto m = std::make_unique<TTestRect>(0, 0, 1, 1);
      marker = m.get();
      designer.AddObject(std::move(m));
    }
  }
  void Run(bool cuttingLines = false, bool printerAdjust = false, bool firstPageOnly = false,
           TmcPrintProgress* progress = nullptr) {
    // Each Run builds a new engine from the current designer and settings, then keeps its label
    // count and stop flag for the test to check.
    TmcPrintEngine engine(designer, settings);
    engine.Progress = progress;
    engine.PrintToPreview(preview, cuttingLines, printerAdjust, firstPageOnly);
    printed = engine.LabelsPrinted();
    stopped = engine.Stopped();
  }
  // The label origins (hundredths) the marker recorded on a page.
  std::vector<QPoint> Origins(int page) {
    std::vector<QPoint> out;
    // Cutting-line rectangles are skipped, so one origin remains per printed label, in print
    // order, in hundredths of a millimetre.
    for (const auto* r : ObjectsOf<TmcRectangleShape>(preview.Page(page)))
      if (!r->CuttingLine) out.emplace_back(r->X1, r->Y1);
    return out;
  }
  QPoint Expected(int r, int c, long double left = 0, long double top = 0) {
    TmcPrintEngine engine(designer, settings);
    // The paper height is passed because landscape origins are measured from it; both coordinates
    // are turned from millimetres into hundredths as the recorded shapes store them.
    return QPoint(mc::ToHundredths(engine.LabelOriginX(r, c, left, top, preview.PaperHeight().MM()), ucMillimeters),
                  mc::ToHundredths(engine.LabelOriginY(r, c, left, top, preview.PaperHeight().MM()), ucMillimeters));
  }
  int printed = 0;
  bool stopped = false;
};

TEST_F(EngineTest, PortraitOriginsFollowTheSheetGrid) {
  settings.PrintUnit = 1;
  settings.LabelCount = 24;
  Run();
  ASSERT_EQ(preview.PageCount(), 1);
  const auto o = Origins(1);
  ASSERT_EQ(o.size(), 24u);
  // w = (210 - 14 - 5) / 3 = 63.67 mm and h = 267 / 8 = 33.375 mm; label k sits at row k / 3,
  // column k % 3, so label 4 is at x = 7 + 1 * 66.17 = 73.17 mm and y = 15 + 33.375 = 48.375 mm.
  const long double w = (210.0L - 7 - 7 - 2 * 2.5L) / 3, h = (297.0L - 15 - 15) / 8;
  for (int k = 0; k < 24; ++k) {
    const int r = k / 3, c = k % 3;
    EXPECT_EQ(o[k], QPoint(mc::ToHundredths(7 + c * (w + 2.5L), ucMillimeters),
                           mc::ToHundredths(15 + r * h, ucMillimeters)))
        << "label " << k;
  }
}

// On a turned sheet the three labels across run up the page: label 0 lands at y = 7 + 2 * (w +
// 2.5) = 139.33 mm, and label 2 at 7 mm; all three have x = 15 mm.
TEST_F(EngineTest, LandscapeMirrorsTheAcrossOrder) {
  Layout(Sheet3x8(), true);
  settings.LabelCount = 3;
  Run();
  const auto o = Origins(1);
  ASSERT_EQ(o.size(), 3u);
  const long double w = (210.0L - 7 - 7 - 2 * 2.5L) / 3;
  // A4 landscape: the paper is 210 mm high, as the sheet is wide.
  EXPECT_EQ(preview.PaperHeight().Value(), 21000);
  // The first label across lands at the bottom of the page's first column.
  EXPECT_EQ(o[0], QPoint(1500, mc::ToHundredths(7 + 2 * (w + 2.5L), ucMillimeters)));
  EXPECT_EQ(o[1], QPoint(1500, mc::ToHundredths(7 + 1 * (w + 2.5L), ucMillimeters)));
  EXPECT_EQ(o[2], QPoint(1500, 700));
  // The next row goes to the right.
  settings.LabelCount = 4;
  Run();
  // The fourth label starts the second row: x = 15 + 267 / 8 = 48.375 mm, at the same height as
  // label 0.
  EXPECT_EQ(Origins(1)[3], QPoint(mc::ToHundredths(15 + (297.0L - 30) / 8, ucMillimeters), o[0].y()));
}

// Starting at row 1, column 2 skips 1 * 3 + 2 = 5 positions, so the first sheet takes 24 - 5 = 19
// labels and the second a full 24, for 43 in all.
TEST_F(EngineTest, SheetUnitWithStartPosition) {
  settings.PrintUnit = 2;
  settings.SheetCount = 2;
  settings.PrintStartRow = 1;
  settings.PrintStartCol = 2;
  Run();
  EXPECT_EQ(printed, 43);
  ASSERT_EQ(preview.PageCount(), 2);
  const auto first = Origins(1);
  ASSERT_EQ(first.size(), 19u);
  EXPECT_EQ(first.front(), Expected(1, 2));
  EXPECT_EQ(first.back(), Expected(7, 2));
  const auto second = Origins(2);
  ASSERT_EQ(second.size(), 24u);
  EXPECT_EQ(second.front(), Expected(0, 0));
  EXPECT_EQ(preview.PageNumber(), 1);  // the preview shows the first page
}

// Exactly 24 labels fill one sheet with no trailing page; the 25th opens page 2 and is alone on
// it.
TEST_F(EngineTest, OneFullPageMakesNoEmptySecondPage) {
  settings.LabelCount = 24;
  Run(true);
  EXPECT_EQ(preview.PageCount(), 1);
  settings.LabelCount = 25;
  Run(true);
  EXPECT_EQ(preview.PageCount(), 2);
  EXPECT_EQ(Origins(2).size(), 1u);
}

struct PagesCase {
  long long labels, start, perPage;
  int pages;
};

class PagesTable : public ::testing::TestWithParam<PagesCase> {};

TEST_P(PagesTable, CountsThePagesARunFills) {
  const PagesCase c = GetParam();
  // The cases fit pages = ceil((start + labels) / perPage) with at least one page: 43 labels from
  // position 5 fill 48 / 24 = 2 pages, 2 from position 23 need 25 positions and so 2 pages, and 0
  // labels or a perPage of 0 still give 1.
  EXPECT_EQ(TmcPrintEngine::PagesFor(c.labels, c.start, c.perPage), c.pages);
}

INSTANTIATE_TEST_SUITE_P(Cases, PagesTable,
                         ::testing::Values(PagesCase{0, 0, 24, 1}, PagesCase{1, 0, 24, 1}, PagesCase{24, 0, 24, 1},
                                           PagesCase{25, 0, 24, 2}, PagesCase{1, 23, 24, 1},
                                           PagesCase{2, 23, 24, 2}, PagesCase{43, 5, 24, 2},
                                           PagesCase{99999999, 0, 1, 99999999}, PagesCase{5, 0, 0, 1}));

// Pages handed out as they are completed know the page total from the start, and the
// run leaves the preview on its last page (the others are gone).
TEST_F(EngineTest, StreamedRunsKnowTheirPageTotalBeforehand) {
  // Three sheets from row 1, column 2 give 19 + 24 + 24 labels, so only page 1 holds 19.
  settings.PrintUnit = 2;
  settings.SheetCount = 3;
  settings.PrintStartRow = 1;
  settings.PrintStartCol = 2;
  std::vector<int> pages;
  QStringList totals;
  // The sink runs as each page is completed; {NUMPAGES} already expands to 3 on page 1, so the
  // engine sets the total before it hands any page over.
  preview.BeginStreaming([&](int n) {
    pages.push_back(n);
    totals << preview.ExpandPageFields(QStringLiteral("{NUMPAGES}"), n);
    EXPECT_EQ(Origins(n).size(), n == 1 ? 19u : 24u);
    return true;
  });
  Run(true);
  EXPECT_EQ(preview.PageCount(), 3);
  // Only pages 1 and 2 are handed over during the run; the last page waits for EndStreaming.
  EXPECT_EQ(pages, std::vector<int>({1, 2}));
  EXPECT_TRUE(preview.EndStreaming());
  EXPECT_EQ(pages, std::vector<int>({1, 2, 3}));
  EXPECT_EQ(totals, QStringList({"3", "3", "3"}));
}

TEST_F(EngineTest, ARunBeyondTheLabelLimitIsRefusedBeforeRecording) {
  settings.LabelCount = 1000;
  TmcPrintEngine engine(designer, settings);
  // A limit of 999 against 1000 labels must throw before anything is recorded; the single "kept"
  // text shows the current page was left alone.
  engine.LabelLimit = 999;
  preview.Canvas().TextOut(QStringLiteral("kept"), ucMillimeters, 1, 1);
  EXPECT_THROW(engine.PrintToPreview(preview, false, false, false), TmcPrintError);
  EXPECT_EQ(preview.CurrentPage().Count(), 1);
  // With the limit equal to the count, the same run is accepted.
  engine.LabelLimit = 1000;
  engine.PrintToPreview(preview, false, false, false);
  EXPECT_EQ(engine.LabelsPrinted(), 1000);
}

TEST_F(EngineTest, FirstPageOnlyAndStop) {
  settings.LabelCount = 100;
  // Printing only the first page stops after the 24 positions of one sheet, though 100 labels were
  // asked for.
  Run(false, false, true);
  EXPECT_EQ(preview.PageCount(), 1);
  EXPECT_EQ(printed, 24);

  struct TStopAtSecondBreak : TmcPrintProgress {
    int breaks = 0;
    QStringList texts;
    bool PageBreak(const QString& text, int, int) override {
      texts << text;
      // Returns true on the first break and false on the second, so the run stops after two full
      // pages, 48 labels.
      return ++breaks < 2;
    }
  } stop;
  Run(true, false, false, &stop);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(preview.PageCount(), 2);
  EXPECT_EQ(printed, 48);
  EXPECT_EQ(stop.texts.front(), QStringLiteral("Page: 1,  Labels: 24/100 Progress..."));
  EXPECT_EQ(stop.texts.back(), QStringLiteral("Page: 2,  Labels: 48/100 Progress..."));
  // The outlines of the last page made are still drawn.
  int guides = 0;
  // CuttingLine is added as 0 or 1, so this counts the outlines; all 24 of the stopped page are
  // there.
  for (const auto& o : preview.Page(2).Objects) guides += o->CuttingLine;
  EXPECT_EQ(guides, 24);
}

// In portrait the left adjust of 1.5 mm moves x by 150 and the top adjust of -2 mm moves y by -200
// hundredths; in landscape x takes the top adjust (-200) and y takes the negated left adjust
// (-150).
TEST_F(EngineTest, PrinterAdjustShiftsEveryOrigin) {
  settings.LabelCount = 2;
  settings.PrintLeftAdjust = 1.5L;
  settings.PrintTopAdjust = -2;
  Run(false, false);
  const QPoint plain = Origins(1)[1];
  Run(false, true);
  EXPECT_EQ(Origins(1)[1], plain + QPoint(150, -200));
  Layout(Sheet3x8(), true);
  Run(false, false);
  const QPoint turned = Origins(1)[1];
  Run(false, true);
  EXPECT_EQ(Origins(1)[1], turned + QPoint(-200, -150));  // x by the top, y against the left correction
}

// The label at (7, 15) mm gets an outer ellipse grown by ClipAdjustX = 1 mm across and ClipAdjustY
// = 2 mm down, while the rectangular hole, recorded as a round rectangle, shrinks by the same
// amounts on each side: x1 = 7 + 5 + 1 = 13 mm, x2 = 7 + 5 + 10 - 1 = 21 mm.
TEST_F(EngineTest, ClipPairGrowsTheOutlineAndShrinksTheHole) {
  TmcSheetInfo s = Sheet3x8();
  s.ClipAdjustX = 1;
  s.ClipAdjustY = 2;
  s.LabelStyle = stEllipse;
  s.HoleStyle = hsRectangle;
  s.HoleLeft = 5;
  s.HoleTop = 6;
  s.HoleWidth = 10;
  s.HoleHeight = 8;
  Layout(s, false);
  settings.LabelCount = 1;
  Run();
  const auto* r = ObjectsOf<TmcRectangleShape>(preview.Page(1)).front();
  const long double w = s.LabelWidth(), h = s.LabelHeight();
  EXPECT_EQ(r->OuterClip().Kind, ckEllipse);
  EXPECT_EQ(r->OuterClip().X1, 7 - 1.0L);
  EXPECT_EQ(r->OuterClip().Y1, 15 - 2.0L);
  EXPECT_EQ(r->OuterClip().X2, 7 + w + 1);
  EXPECT_EQ(r->OuterClip().Y2, 15 + h + 2);
  EXPECT_EQ(r->InnerClip().Kind, ckRoundRect);
  EXPECT_EQ(r->InnerClip().X1, 7 + 5 + 1.0L);
  EXPECT_EQ(r->InnerClip().Y1, 15 + 6 + 2.0L);
  EXPECT_EQ(r->InnerClip().X2, 7 + 5 + 10 - 1.0L);
  EXPECT_EQ(r->InnerClip().Y2, 15 + 6 + 8 - 2.0L);
  // Landscape swaps the adjustments.
  Layout(s, true);
  Run();
  const auto* t = ObjectsOf<TmcRectangleShape>(preview.Page(1)).front();
  TmcPrintEngine e(designer, settings);
  // 210 mm is the paper height of A4 in landscape; in landscape the x edges use the 2 mm
  // adjustment and the y edges the 1 mm one.
  const long double x = e.LabelOriginX(0, 0, 0, 0, 210), y = e.LabelOriginY(0, 0, 0, 0, 210);
  EXPECT_EQ(t->OuterClip().X1, x - 2);
  EXPECT_EQ(t->OuterClip().Y1, y - 1);
  EXPECT_EQ(t->OuterClip().X2, x + designer.Sheet.Width + 2);
  EXPECT_EQ(t->OuterClip().Y2, y + designer.Sheet.Height + 1);
  EXPECT_EQ(t->InnerClip().X1, x + designer.Sheet.HoleLeft + 2);
  EXPECT_EQ(t->InnerClip().Y1, y + designer.Sheet.HoleTop + 1);
}

TEST_F(EngineTest, CuttingLinesSurroundEveryPosition) {
  TmcSheetInfo s = Sheet3x8();
  s.RoundWidth = 1.5L;
  s.RoundHeight = 2.5L;
  s.HoleStyle = hsEllipse;
  s.HoleLeft = 2;
  s.HoleTop = 3;
  s.HoleWidth = 4;
  s.HoleHeight = 5;
  Layout(s, false);
  // A single label at row 7 still yields outlines and holes at all 24 positions, so the cutting
  // lines do not depend on which positions hold labels.
  settings.PrintStartRow = 7;
  settings.LabelCount = 1;
  settings.LabelOutlineWidth = 0.3L;
  settings.LabelOutlineColor = 0x0000FF;
  Run(true);
  const TmcPage& page = preview.Page(1);
  // The content first, the outlines over it.
  EXPECT_FALSE(page.Objects.front()->CuttingLine);
  const auto frames = ObjectsOf<TmcRoundRectShape>(page);
  const auto holes = ObjectsOf<TmcEllipseShape>(page);
  ASSERT_EQ(frames.size(), 24u);
  ASSERT_EQ(holes.size(), 24u);
  const TmcRoundRectShape* f = frames.front();
  EXPECT_TRUE(f->CuttingLine);
  EXPECT_EQ(QPoint(f->X1, f->Y1), QPoint(700, 1500));
  EXPECT_EQ(f->RoundWidth, 300);
  EXPECT_EQ(f->RoundHeight, 500);
  EXPECT_EQ(f->Brush.Style, bsClear);
  EXPECT_EQ(f->Pen.Color, 0x0000FFu);
  EXPECT_EQ(f->PenWidth, 0.3L);
  EXPECT_EQ(f->OuterClip().Kind, ckNone);
  // The first hole lies at the label origin (7, 15) mm plus (2, 3) mm, that is (900, 1800)
  // hundredths, and is 4 mm = 400 wide.
  EXPECT_EQ(QPoint(holes.front()->X1, holes.front()->Y1), QPoint(900, 1800));
  EXPECT_EQ(holes.front()->X2 - holes.front()->X1, 400);
  // In landscape the hole turns with the label and the corners swap.
  Layout(s, true);
  Run(true);
  const auto turned = ObjectsOf<TmcRoundRectShape>(preview.Page(1));
  const auto turnedHoles = ObjectsOf<TmcEllipseShape>(preview.Page(1));
  ASSERT_EQ(turned.size(), 24u);
  EXPECT_EQ(turned.front()->RoundWidth, 500);
  EXPECT_EQ(turned.front()->RoundHeight, 300);
  EXPECT_EQ(turnedHoles.front()->X2 - turnedHoles.front()->X1, 500);  // the hole height across
  EXPECT_EQ(turnedHoles.front()->Y2 - turnedHoles.front()->Y1, 400);
  // The hole's top within the turned label: label width - left - width.
  const long double y0 = (210 - 210) + 7 + 2 * (s.LabelWidth() + 2.5L);
  EXPECT_EQ(turned.front()->Y1, mc::ToHundredths(y0, ucMillimeters));
  EXPECT_EQ(turnedHoles.front()->Y1, mc::ToHundredths(y0 + (s.LabelWidth() - 2 - 4), ucMillimeters));
  EXPECT_EQ(turnedHoles.front()->X1, 1500 + 300);
}

// Image labels put the 24 sheet pictures first, marked as cutting lines, on each page, so the
// content at index 24 and after is drawn over them.
TEST_F(EngineTest, PictureLabelsLieUnderTheContent) {
  TmcSheetInfo s = Sheet3x8();
  s.LabelStyle = stImage;
  Layout(s, false);
  settings.LabelCount = 30;
  Run(true);
  ASSERT_EQ(preview.PageCount(), 2);
  for (int p = 1; p <= 2; ++p) {
    const TmcPage& page = preview.Page(p);
    const auto pictures = ObjectsOf<TmcGraphicObject>(page);
    ASSERT_EQ(pictures.size(), 24u);
    for (int i = 0; i < 24; ++i) EXPECT_TRUE(page.Objects[i]->CuttingLine) << "page " << p << " object " << i;
    EXPECT_FALSE(page.Objects[24]->CuttingLine);
  }
}

TEST_F(EngineTest, NumberedLabelsAdvanceAndRestart) {
  auto fx = std::make_unique<TTestFxLabel>();
  // Numbers start at 7 and step by 2 per label; a second Run starts again at 7 rather than
  // carrying on from 11.
  fx->StartNo = 7;
  fx->StepNo = 2;
  designer.AddObject(std::move(fx));
  settings.LabelCount = 3;
  Run();
  EXPECT_EQ(PageTexts(preview.Page(1)), QStringList({"No 7", "No 9", "No 11"}));
  Run();
  EXPECT_EQ(PageTexts(preview.Page(1)), QStringList({"No 7", "No 9", "No 11"}));
  // A record repeat left over from a data run does not freeze the numbers of a label run.
  settings.DataRepeat = true;
  settings.RepeatEach = false;
  Run();
  EXPECT_EQ(PageTexts(preview.Page(1)), QStringList({"No 7", "No 9", "No 11"}));
}

// Three records, A, B and C, a text label that shows the current Name, and a numbered label;
// PrintUnit 3 prints one label per record.
class DataEngineTest : public EngineTest {
 protected:
  TmcMemoryDataSet data;
  void SetUp() override {
    EngineTest::SetUp();
    data.SetColumns({QStringLiteral("Name")});
    for (const char* n : {"A", "B", "C"}) data.AppendRecord({QString::fromLatin1(n)});
    data.Open();
    designer.SetDataSource(&data);
    designer.AddObject(std::make_unique<TTestText>([this] { return data.DisplayText(QStringLiteral("Name")); }));
    auto fx = std::make_unique<TTestFxLabel>();
    designer.AddObject(std::move(fx));
    settings.PrintUnit = 3;
  }
  // Names keeps every text except the "No " serials; Serials keeps only those, with their
  // three-character prefix cut off.
  QStringList Names() {
    QStringList out;
    for (int p = 1; p <= preview.PageCount(); ++p)
      for (const QString& t : PageTexts(preview.Page(p)))
        if (!t.startsWith(QLatin1String("No "))) out << t;
    return out;
  }
  QStringList Serials() {
    QStringList out;
    for (int p = 1; p <= preview.PageCount(); ++p)
      for (const QString& t : PageTexts(preview.Page(p)))
        if (t.startsWith(QLatin1String("No "))) out << t.mid(3);
    return out;
  }
};

TEST_F(DataEngineTest, OneLabelPerRecord) {
  data.MoveTo(1);
  Run();
  EXPECT_EQ(Names(), QStringList({"A", "B", "C"}));
  EXPECT_EQ(Serials(), QStringList({"1", "2", "3"}));
  EXPECT_EQ(data.RecNo(), 1);  // back on the record that was current
}

TEST_F(DataEngineTest, RepeatInARow) {
  settings.DataRepeat = true;
  settings.RepeatCount = 3;
  // RepeatEach false prints each record three times in a row, and the serial advances with the
  // record, not with the label.
  settings.RepeatEach = false;
  Run();
  EXPECT_EQ(Names(), QStringList({"A", "A", "A", "B", "B", "B", "C", "C", "C"}));
  EXPECT_EQ(Serials(), QStringList({"1", "1", "1", "2", "2", "2", "3", "3", "3"}));
}

TEST_F(DataEngineTest, RepeatTheWholeRange) {
  settings.DataRepeat = true;
  settings.RepeatCount = 3;
  settings.RepeatEach = true;
  Run();
  EXPECT_EQ(Names(), QStringList({"A", "B", "C", "A", "B", "C", "A", "B", "C"}));
  EXPECT_EQ(Serials(), QStringList({"1", "2", "3", "1", "2", "3", "1", "2", "3"}));
}

// From record 2, a count of 5 finds only B and C, and the engine writes the count it used, 2, back
// into the settings; a start past the end is reset to 1 in the settings.
TEST_F(DataEngineTest, RecordRange) {
  settings.PrintAllData = false;
  settings.StartRecNo = 2;
  settings.DataCount = 5;
  Run();
  EXPECT_EQ(Names(), QStringList({"B", "C"}));
  EXPECT_EQ(settings.DataCount, 2);
  // A start beyond the records starts at the first record.
  settings.StartRecNo = 50;
  settings.DataCount = 2;
  Run();
  EXPECT_EQ(Names(), QStringList({"A", "B"}));
  EXPECT_EQ(settings.StartRecNo, 1);
}

TEST_F(DataEngineTest, ManyRecordsFillPagesAcrossSheets) {
  // 3 + 50 = 53 records fill 24 + 24 + 5 positions, hence three pages.
  for (int i = 0; i < 50; ++i) data.AppendRecord({QStringLiteral("R%1").arg(i)});
  Run();
  EXPECT_EQ(printed, 53);
  EXPECT_EQ(preview.PageCount(), 3);
  EXPECT_EQ(Names().last(), QStringLiteral("R49"));
}

TEST_F(DataEngineTest, NoDataStopsBeforeAPageIsMade) {
  settings.PrintUnit = 1;
  settings.LabelCount = 30;
  Run();
  ASSERT_EQ(preview.PageCount(), 2);
  settings.PrintUnit = 3;
  // A closed data set must fail before a page is made, so the two pages of the previous run stay.
  data.Close();
  TmcPrintEngine engine(designer, settings);
  try {
    engine.PrintToPreview(preview, false, false, false);
    FAIL() << "no error";
  } catch (const TmcPrintError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Data file is not open."));
  }
  EXPECT_EQ(preview.PageCount(), 2);  // untouched

  // An open but empty data set gives its own message, and having no data source at all also
  // throws.
  TmcMemoryDataSet empty;
  empty.SetColumns({QStringLiteral("Name")});
  empty.Open();
  designer.SetDataSource(&empty);
  try {
    engine.PrintToPreview(preview, false, false, false);
    FAIL() << "no error";
  } catch (const TmcPrintError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("There is not data to print."));
  }
  designer.SetDataSource(nullptr);
  EXPECT_THROW(engine.PrintToPreview(preview, false, false, false), TmcPrintError);
}

TEST_F(DataEngineTest, LabelUnitsPrintTheCurrentRecordOnEveryLabel) {
  data.MoveTo(2);
  settings.PrintUnit = 1;
  settings.LabelCount = 4;
  Run();
  EXPECT_EQ(Names(), QStringList({"C", "C", "C", "C"}));
}

// One small square at every position of a 3 x 8 sheet, written as PNG at 254 ppi (10 pixels per
// mm): each is found at its computed pixel position.
class RasterPositions : public EngineTest, public ::testing::WithParamInterface<bool> {};

// Each label gets a 2 x 2 mm square at (3, 4) mm; at 254 ppi, 10 pixels per millimetre, A4 renders
// as 2100 x 2970 pixels, or the reverse in landscape.
TEST_P(RasterPositions, EverySquareWhereComputed) {
  const bool landscape = GetParam();
  Layout(Sheet3x8(), landscape);
  marker->FLeft = 3;
  marker->FTop = 4;
  marker->FWidth = 2;
  marker->FHeight = 2;
  settings.LabelCount = 24;
  // Header and footer are hidden so the squares are the only black pixels.
  preview.Header.Visible = preview.Footer.Visible = false;
  Run();
  mc::test::TTempFolder tmp;
  QStringList files;
  ASSERT_TRUE(preview.SavePngs(tmp.Path(), 254, nullptr, &files));
  ASSERT_EQ(files.size(), 1);
  const QImage img = QImage(files[0]).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(img.size(), landscape ? QSize(2970, 2100) : QSize(2100, 2970));
  // Find the squares: top-left corners of black runs.
  std::vector<QPoint> found;
  // A square's corner is a black pixel whose left and upper neighbours are not black; scanning
  // from 1 keeps both neighbours inside the image.
  for (int y = 1; y < img.height(); ++y)
    for (int x = 1; x < img.width(); ++x)
      if (IsBlack(img, x, y) && !IsBlack(img, x - 1, y) && !IsBlack(img, x, y - 1)) found.emplace_back(x, y);
  ASSERT_EQ(found.size(), 24u);
  TmcPrintEngine engine(designer, settings);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 3; ++c) {
      const long double x = engine.LabelOriginX(r, c, 0, 0, preview.PaperHeight().MM()) + 3;
      const long double y = engine.LabelOriginY(r, c, 0, 0, preview.PaperHeight().MM()) + 4;
      const QPoint want(static_cast<int>(mc::Round(x * 10)), static_cast<int>(mc::Round(y * 10)));
      const bool hit = std::any_of(found.begin(), found.end(), [&](QPoint p) {
        // A one-pixel tolerance allows for rounding the millimetre origin to whole pixels.
        return std::abs(p.x() - want.x()) <= 1 && std::abs(p.y() - want.y()) <= 1;
      });
      EXPECT_TRUE(hit) << "row " << r << " col " << c << " at " << want.x() << "," << want.y();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orientations, RasterPositions, ::testing::Values(false, true));

}  // namespace
