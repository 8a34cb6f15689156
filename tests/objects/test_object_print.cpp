// Print recording of the design objects: what each kind records on the canvas, numbered
// labels across a run, data fields over the records of a data unit run, word art drawn
// like the screen, recorded pages drawn at printer resolution, and the batch print job.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include "files/DesignFile.h"
#include "objects/MCLabel.h"
#include "objects/MCMemoryDataSet.h"
#include "objects/MCWordArt.h"
#include "page/mcPageObjects.h"
#include "support/PrintSupport.h"
#include "support/TestSupport.h"

using printtest::ObjectsOf;

namespace {

// Width of one label on the 3 x 8 sheet these expectations assume: A4's 210 mm, less two 7 mm side
// margins and two 2.5 mm column gaps, split over three columns, so 191 / 3 = 63.67 mm.
long double LabelW() { return (210.0L - 7 - 7 - 2 * 2.5L) / 3; }
// Height of one label: 297 mm, less the 15 mm top and bottom margins, over eight rows, so 267 / 8
// = 33.375 mm.
long double LabelH() { return (297.0L - 15 - 15) / 8; }
// Converts millimetres to the hundredths that page objects record; for example, 12 mm gives 1200
// in the inch mode case. Every expected coordinate goes through the same conversion, so rounding
// agrees with the recorded values.
std::int32_t H(long double mm) { return mc::ToHundredths(mm, ucMillimeters); }

// The 3 x 8 sheet of the printing tests with rounded corners, an elliptic hole and clip
// adjustments, so that the clip pair has something to carry.
TmcSheetInfo ClippedSheet() {
  // Starts from the plain 3 x 8 sheet and only adds shape and clip settings, so label origins stay
  // those that LabelW and LabelH describe.
  TmcSheetInfo s = printtest::Sheet3x8();
  s.RoundWidth = 2;
  s.RoundHeight = 1.5L;
  s.HoleStyle = hsEllipse;
  s.HoleLeft = 50;
  s.HoleTop = 20;
  s.HoleWidth = 6;
  s.HoleHeight = 8;
  s.HoleRoundWidth = 0.5L;
  s.HoleRoundHeight = 0.25L;
  // The adjustments differ across (0.5) and down (0.25), so each expectation can tell which axis a
  // value landed on; this matters in landscape, where they swap.
  s.ClipAdjustX = 0.5L;
  s.ClipAdjustY = 0.25L;
  return s;
}

// Builds a font with black and no style bits as defaults; recorded text boxes are then compared
// with it field by field.
TMCFont Font(const QString& name, int size, mc::TColor color = mc::clBlack, std::uint8_t style = 0) {
  TMCFont f;
  f.Name = name;
  f.Size = size;
  f.Color = color;
  f.Style = style;
  return f;
}

// Shared fixture: one designer laid out on the clipped sheet, one A4 preview that receives the
// recorded pages, and print settings that each run helper fills in before building an engine.
class ObjectPrintTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order of declaration, so declaring the data set first keeps
  // it alive until the designer and its fields are gone.
  TmcMemoryDataSet data;  // outlives the designer's data fields
  TmcDesigner designer;
  TmcPreview preview;
  TmcPrintSettings settings;

  void SetUp() override {
    // Portrait layout; the landscape case calls ApplySheet again with true.
    designer.ApplySheet(ClippedSheet(), false);
    preview.SetPaperSize(TmcPaperSize::A4);
    // Header and footer are hidden so a page holds only design objects, which lets the cases count
    // page objects and ink exactly.
    preview.Header.Visible = false;
    preview.Footer.Visible = false;
  }
  template <class T>
  T* Create(TObjectType kind, long double left, long double top, long double width, long double height) {
    auto* o = dynamic_cast<T*>(designer.CreateObject(kind));
    EXPECT_NE(o, nullptr);
    // Bounds are millimetres from the label's top-left corner, as every expected position adds
    // them to a label origin.
    o->SetObjectBounds(left, top, width, height);
    o->Show();
    return o;
  }
  // Label-unit run of the given number of labels. Each call builds a new engine over the same
  // preview, and the numbered label cases show that a second call replaces the pages: AllTexts
  // returns the same list after both runs.
  void Run(int labels) {
    settings.PrintUnit = 1;
    settings.LabelCount = labels;
    TmcPrintEngine engine(designer, settings);
    engine.PrintToPreview(preview, false, false, false);
  }
  // Pages are numbered from 1.
  const TmcPage& Page(int n = 1) { return preview.Page(n); }
  // Every text box text of the run, page after page.
  QStringList AllTexts() {
    QStringList texts;
    for (int n = 1; n <= preview.PageCount(); ++n) texts << printtest::PageTexts(preview.Page(n));
    return texts;
  }
};

// --- the base and the text kinds -------------------------------------------------

TEST_F(ObjectPrintTest, BaseSetsTheCanvasStyleAndRecordsNothing) {
  // A bare rectangle graphic with no designer, so only the base Print is exercised.
  TMCGraphic g(otRect);
  g.Brush = TMCBrush{0x123456, bsBDiagonal};
  g.Pen = TMCPen{0x654321, psDash, pmCopy};
  g.FPenWidth = 0.5L;
  TmcCanvas& c = preview.Canvas();
  // The last four arguments are the label origin in millimetres and the two clip adjustments, here
  // zero.
  g.Print(c, 10, 20, 0, 0);
  EXPECT_EQ(c.Brush, (TmcBrushRec{0x123456, bsBDiagonal}));
  // Round(96 / 25.4 x 0.5) = Round(1.89) = 2 device pixels at the screen's resolution.
  EXPECT_EQ(c.Pen, (TmcPenRec{0x654321, psDash, 2}));
  // The canvas keeps the millimetre width beside the pen's pixel width.
  EXPECT_EQ(c.PenWidth, 0.5L);
  // The base only prepares the canvas; the page gains no object.
  EXPECT_EQ(Page().Count(), 0);
}

TEST_F(ObjectPrintTest, TextLabelRecordsOneTextBoxWithEverySetting) {
  auto* l = Create<TMCLabel>(otLabel, 5, 6, 40, 10);
  l->SetCaption(QStringLiteral("Hello|world"));
  l->SetAlignment(taCenter);
  l->SetLayout(tlBottom);
  l->SetWordWrap(true);
  l->SetWordWrapGubun(false);
  l->SetWordWrapBase(2);
  l->SetRowDist(0.5L);
  l->SetFont(Font(QStringLiteral("Arial"), 12, 0x0000FF, fsBold | fsItalic));
  l->SetTransparent(false);
  l->SetColor(0x00EEFF);
  l->Pen = TMCPen{0x112233, psSolid, pmCopy};
  l->FPenWidth = 0.3L;

  // Here x = 7 + 63.67 + 2.5 = 73.17 mm and y = 15 + 33.375 = 48.375 mm; the adjustments passed
  // are the sheet's own 0.5 and 0.25.
  const long double x = 7 + LabelW() + 2.5L, y = 15 + LabelH();  // label (1, 1)
  l->Print(preview.Canvas(), x, y, 0.5L, 0.25L);
  ASSERT_EQ(Page().Count(), 1);
  const auto* t = dynamic_cast<const TmcTextBoxObject*>(Page().Objects[0].get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Kind, 6);
  // The box is the object's bounds shifted by the label origin, with each corner converted to
  // hundredths on its own.
  EXPECT_EQ(t->X1, H(x + 5));
  EXPECT_EQ(t->Y1, H(y + 6));
  EXPECT_EQ(t->X2, H(x + 45));
  EXPECT_EQ(t->Y2, H(y + 16));
  EXPECT_EQ(t->Text, QStringLiteral("Hello|world"));
  EXPECT_EQ(t->Alignment, taCenter);
  EXPECT_EQ(t->Layout, tlBottom);
  EXPECT_TRUE(t->WordWrap);
  EXPECT_FALSE(t->WordWrapGubun);
  EXPECT_EQ(t->WordWrapBase, 2);
  EXPECT_EQ(t->RowDist, 0.5L);
  // Font fields in record order: colour, name, size, style bits.
  EXPECT_EQ(t->Font, (TmcFont{0x0000FF, QStringLiteral("Arial"), 12, fsBold | fsItalic}));
  EXPECT_EQ(t->Brush, (TmcBrushRec{0x00EEFF, bsSolid}));
  // A 0.3 mm pen gives Round(96 / 25.4 x 0.3) = Round(1.13) = 1 pixel.
  EXPECT_EQ(t->Pen, (TmcPenRec{0x112233, psSolid, 1}));
  EXPECT_EQ(t->PageNumber, 1);
  EXPECT_FALSE(t->CuttingLine);

  // The label outline grown and the hole shrunk by the clip adjustments.
  TmcClipShape outer;
  outer.Kind = ckRoundRect;
  outer.X1 = x - 0.5L;
  outer.Y1 = y - 0.25L;
  // In portrait the designer's Sheet.Width is the label width, so this is the label's right edge
  // pushed out by the 0.5 adjustment.
  outer.X2 = x + designer.Sheet.Width + 0.5L;
  outer.Y2 = y + designer.Sheet.Height + 0.25L;
  outer.RoundWidth = 2;
  outer.RoundHeight = 1.5L;
  EXPECT_EQ(t->OuterClip(), outer);
  TmcClipShape inner;
  inner.Kind = ckEllipse;
  // The hole runs from 50 to 56 mm across and 20 to 28 mm down inside the label; each side moves
  // inward by its adjustment while the hole's rounding passes through unchanged.
  inner.X1 = x + 50 + 0.5L;
  inner.Y1 = y + 20 + 0.25L;
  inner.X2 = x + 56 - 0.5L;
  inner.Y2 = y + 28 - 0.25L;
  inner.RoundWidth = 0.5L;
  inner.RoundHeight = 0.25L;
  EXPECT_EQ(t->InnerClip(), inner);
}

TEST_F(ObjectPrintTest, TransparentTextHasAClearBrushAndPrintsMillimetresInInchMode) {
  auto* l = Create<TMCLabel>(otLabel, 5, 6, 40, 10);
  // The inch ruler unit leaves the recording in hundredths of millimetres.
  l->SetRulerUnit(ruInch);
  l->Print(preview.Canvas(), 7, 15, 0, 0);
  const auto* t = ObjectsOf<TmcTextBoxObject>(Page()).at(0);
  EXPECT_EQ(t->Brush.Style, bsClear);
  // Default caption of a new label when none is set.
  EXPECT_EQ(t->Text, QStringLiteral("Enter contents"));
  // Origin (7, 15) plus bounds (5, 6, 40, 10) puts the corners at 12, 21 and 52, 31 mm, which is
  // 1200, 2100, 5200, 3100.
  EXPECT_EQ(QRect(QPoint(t->X1, t->Y1), QPoint(t->X2, t->Y2)), QRect(QPoint(1200, 2100), QPoint(5200, 3100)));
}

TEST_F(ObjectPrintTest, EmptyCaptionRecordsABlankOfTheObjectsHeight) {
  auto* l = Create<TMCLabel>(otLabel, 5, 6, 40, 10);
  l->SetCaption(QString());
  l->Print(preview.Canvas(), 7, 15, 0, 0);
  const auto* t = ObjectsOf<TmcTextBoxObject>(Page()).at(0);
  // An empty caption is recorded as a single space rather than being dropped.
  EXPECT_EQ(t->Text, QStringLiteral(" "));
  EXPECT_EQ(t->Y2, 3100);  // the object's bottom is passed, so the box keeps it
}

TEST_F(ObjectPrintTest, MemoNeverPrints) {
  // Neither a direct Print nor a full engine run records a memo.
  auto* m = Create<TMCMemo>(otMemo, 5, 6, 40, 10);
  m->SetCaption(QStringLiteral("a note for the designer"));
  m->Print(preview.Canvas(), 7, 15, 0, 0);
  EXPECT_EQ(Page().Count(), 0);
  Run(3);
  EXPECT_EQ(Page().Count(), 0);
}

TEST_F(ObjectPrintTest, AnObjectOnNoDesignerRecordsUnclipped) {
  // Built directly rather than through a designer, so there is no sheet to take clip shapes from.
  TMCLabel l;
  l.SetObjectBounds(1, 2, 30, 4);
  l.Print(preview.Canvas(), 10, 10, 0.5L, 0.5L);
  const auto* t = ObjectsOf<TmcTextBoxObject>(Page()).at(0);
  EXPECT_EQ(t->OuterClip().Kind, ckNone);
  EXPECT_EQ(t->InnerClip().Kind, ckNone);
  // Origin 10 plus left 1 gives 11 mm = 1100; the 0.5 mm adjustments passed leave the box where it
  // is.
  EXPECT_EQ(t->X1, 1100);
}

TEST_F(ObjectPrintTest, EngineRecordsEachObjectAtEveryLabelOrigin) {
  auto* l = Create<TMCLabel>(otLabel, 3, 4, 50, 6);
  l->SetCaption(QStringLiteral("Label text"));
  // Five labels fill the first row of three and two places of the second.
  Run(5);
  const auto boxes = ObjectsOf<TmcTextBoxObject>(Page());
  ASSERT_EQ(boxes.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    // For example, k = 4 gives row 1, column 1, the same origin (73.17, 48.375) as the
    // single-label case.
    const int r = k / 3, c = k % 3;
    const long double x = 7 + c * (LabelW() + 2.5L), y = 15 + r * LabelH();
    EXPECT_EQ(boxes[k]->X1, H(x + 3)) << k;
    EXPECT_EQ(boxes[k]->Y1, H(y + 4)) << k;
    EXPECT_EQ(boxes[k]->X2, H(x + 53)) << k;
    EXPECT_EQ(boxes[k]->Y2, H(y + 10)) << k;
    // Each label gets its own clip pair shifted to its origin; 50.5 is the hole's left of 50 plus
    // the 0.5 adjustment.
    EXPECT_EQ(boxes[k]->OuterClip().X1, x - 0.5L) << k;
    EXPECT_EQ(boxes[k]->OuterClip().Y1, y - 0.25L) << k;
    EXPECT_EQ(boxes[k]->InnerClip().X1, x + 50.5L) << k;
  }
}

TEST_F(ObjectPrintTest, LandscapeClipPairUsesTheTurnedLabelAndSwappedAdjustments) {
  // Re-applies the sheet turned; the preview's orientation is set to match right after.
  designer.ApplySheet(ClippedSheet(), true);
  preview.SetOrientation(mcLandscape);
  auto* l = Create<TMCLabel>(otLabel, 2, 3, 20, 5);
  Run(1);
  const auto* t = ObjectsOf<TmcTextBoxObject>(Page()).at(0);
  // First label across: page x = top margin, y at the bottom of the page's first column.
  const long double x = 15, y = (210 - 210) + 7 + 2 * (LabelW() + 2.5L);
  EXPECT_EQ(t->X1, H(x + 2));
  EXPECT_EQ(t->Y1, H(y + 3));
  // Turned, the label's width across is the portrait height of 33.375 mm.
  EXPECT_EQ(designer.Sheet.Width, LabelH());
  EXPECT_EQ(t->OuterClip().X1, x - 0.25L);  // ClipAdjustY across in landscape
  // ClipAdjustX, 0.5, now applies down the page.
  EXPECT_EQ(t->OuterClip().Y1, y - 0.5L);
  EXPECT_EQ(t->OuterClip().X2, x + LabelH() + 0.25L);
  // The turned label is LabelW tall, so the outer clip spans that height plus the swapped
  // adjustment.
  EXPECT_EQ(t->OuterClip().Y2, y + LabelW() + 0.5L);
  // Hole offsets are read from the designer's sheet as turned, not from ClippedSheet's portrait
  // values.
  EXPECT_EQ(t->InnerClip().X1, x + designer.Sheet.HoleLeft + 0.25L);
  EXPECT_EQ(t->InnerClip().Y1, y + designer.Sheet.HoleTop + 0.5L);
  (void)l;
}

// --- numbered labels -------------------------------------------------------------

struct NumberCase {
  // Numbering settings: first number, increment, end number.
  std::int32_t start, step, end;
  // Minimum digit count; the 998 case shows that longer numbers are not cut.
  int digits;
  int labels;
  // Every text of the run in order, across all pages.
  QStringList expected;
};

class NumberedLabels : public ObjectPrintTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberedLabels, AdvanceAfterEachPrintedLabel) {
  const NumberCase& c = GetParam();
  auto* fx = Create<TMCFxLabel>(otFxLabel, 2, 10, 40, 5);
  // The token is replaced by the current number, padded with zeros to Digits.
  fx->TokenStr = QStringLiteral("No {SERIALNO}");
  fx->StartNo = c.start;
  fx->StepNo = c.step;
  fx->EndNo = c.end;
  fx->Digits = c.digits;
  // Rebuilds the caption from the token and the numbers set above before the run.
  fx->UpdateCaption();
  Run(c.labels);
  EXPECT_EQ(AllTexts(), c.expected);
  // A second run starts again from StartNo.
  Run(c.labels);
  EXPECT_EQ(AllTexts(), c.expected);
}

// The cases are: a plain count; a step of 5 from 7 padded to three digits; an end number below the
// run length; and a count that outgrows its digits, 999 + 1 printing as 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberedLabels,
    ::testing::Values(NumberCase{1, 1, 0, 1, 4, {"No 1", "No 2", "No 3", "No 4"}},
                      NumberCase{7, 5, 0, 3, 3, {"No 007", "No 012", "No 017"}},
                      // EndNo is kept with the label but does not stop the numbering.
                      NumberCase{1, 1, 2, 1, 4, {"No 1", "No 2", "No 3", "No 4"}},
                      NumberCase{998, 1, 0, 3, 3, {"No 998", "No 999", "No 1000"}}));

TEST_F(ObjectPrintTest, NumberedLabelsContinueAcrossPages) {
  auto* fx = Create<TMCFxLabel>(otFxLabel, 2, 10, 40, 5);
  fx->TokenStr = QStringLiteral("{SERIALNO}");
  fx->UpdateCaption();
  // 26 labels on a 24-label sheet, so the 25th and 26th land on page 2.
  Run(26);
  ASSERT_EQ(preview.PageCount(), 2);
  const QStringList second = printtest::PageTexts(Page(2));
  EXPECT_EQ(second, (QStringList{"25", "26"}));
  EXPECT_EQ(printtest::PageTexts(Page(1)).last(), QStringLiteral("24"));
  // 1 + 26 printed labels = 27.
  EXPECT_EQ(fx->CurrentNo, 27);  // advanced past the last label printed
  EXPECT_EQ(fx->Caption(), QStringLiteral("1"));  // the screen still shows StartNo
}

TEST_F(ObjectPrintTest, NumberedLabelWithoutAdvanceRepeatsItsNumber) {
  auto* fx = Create<TMCFxLabel>(otFxLabel, 2, 10, 40, 5);
  fx->TokenStr = QStringLiteral("#{SERIALNO}");
  fx->StartNo = 4;
  // ResetCounter brings the current number to the new StartNo of 4, as the first print shows.
  fx->ResetCounter();
  fx->AdvanceAfterPrint = false;
  fx->Print(preview.Canvas(), 7, 15, 0, 0);
  fx->Print(preview.Canvas(), 7, 15, 0, 0);
  fx->AdvanceAfterPrint = true;
  // With advance on, a print uses the current number and then moves on: the third print shows 4,
  // the fourth shows 5.
  fx->Print(preview.Canvas(), 7, 15, 0, 0);
  fx->Print(preview.Canvas(), 7, 15, 0, 0);
  EXPECT_EQ(printtest::PageTexts(Page()), (QStringList{"#4", "#4", "#4", "#5"}));
}

// --- data fields -----------------------------------------------------------------

class DataPrintTest : public ObjectPrintTest {
 protected:
  void SetUp() override {
    ObjectPrintTest::SetUp();
    // Four records in two columns; the set is bound to the designer before it is opened.
    data.SetColumns({QStringLiteral("Name"), QStringLiteral("City")});
    data.AppendRecord({QStringLiteral("Kim"), QStringLiteral("Seoul")});
    data.AppendRecord({QStringLiteral("Lee"), QStringLiteral("Busan")});
    data.AppendRecord({QStringLiteral("Park"), QStringLiteral("Daegu")});
    data.AppendRecord({QStringLiteral("Choi"), QStringLiteral("Incheon")});
    designer.SetDataSource(&data);
    data.Open();
  }
  // A 50 x 5 mm data field at left 2, bound to a column; callers vary the top so the fields of one
  // label stack down.
  TMCData* Field(const QString& column, long double top) {
    auto* f = Create<TMCData>(otData, 2, top, 50, 5);
    f->SetDataField(column);
    return f;
  }
  void RunData() {
    // Data-unit run: with PrintAllData, each record gets one label, instead of a label count
    // deciding the run length.
    settings.PrintUnit = 3;
    settings.PrintAllData = true;
    TmcPrintEngine engine(designer, settings);
    engine.PrintToPreview(preview, false, false, false);
  }
};

TEST_F(DataPrintTest, DataUnitPrintsOneRecordPerLabel) {
  Field(QStringLiteral("Name"), 2);
  Field(QStringLiteral("City"), 8);
  auto* fx = Create<TMCFxLabel>(otFxLabel, 2, 14, 40, 5);
  fx->TokenStr = QStringLiteral("{SERIALNO}");
  // MoveTo is zero-based (MoveTo(1) shows Lee below), so this makes Park current; the run still
  // starts from Kim.
  data.MoveTo(2);
  RunData();
  // Each label gives name, city and serial, and the serial follows the record order.
  EXPECT_EQ(AllTexts(), (QStringList{"Kim", "Seoul", "1", "Lee", "Busan", "2", "Park", "Daegu", "3", "Choi",
                                     "Incheon", "4"}));
  const auto boxes = ObjectsOf<TmcTextBoxObject>(Page());
  ASSERT_EQ(boxes.size(), 12u);
  // Record 2 on the second label across.
  EXPECT_EQ(boxes[3]->X1, H(7 + LabelW() + 2.5L + 2));
  EXPECT_EQ(boxes[3]->Y1, H(15 + 2));
  EXPECT_EQ(data.RecNo(), 2);  // back on the record current before the run
}

TEST_F(DataPrintTest, RepeatedRecordsKeepTheirNumberInARow) {
  Field(QStringLiteral("Name"), 2);
  auto* fx = Create<TMCFxLabel>(otFxLabel, 2, 14, 40, 5);
  fx->TokenStr = QStringLiteral("{SERIALNO}");
  settings.DataRepeat = true;
  settings.RepeatCount = 2;
  // With two repeats, a record's labels come one after the other and share its serial, so 16
  // labels carry 1 to 4.
  settings.RepeatEach = false;
  RunData();
  EXPECT_EQ(AllTexts(), (QStringList{"Kim", "1", "Kim", "1", "Lee", "2", "Lee", "2", "Park", "3", "Park", "3", "Choi",
                                     "4", "Choi", "4"}));
}

TEST_F(DataPrintTest, LabelUnitPrintsTheCurrentRecordOnEveryLabel) {
  Field(QStringLiteral("Name"), 2);
  // A label-unit run ignores the record list and prints the current record, Lee, on every label.
  data.MoveTo(1);
  Run(3);
  EXPECT_EQ(AllTexts(), (QStringList{"Lee", "Lee", "Lee"}));
}

TEST_F(DataPrintTest, PrintsTheRecordEvenWhenTheCaptionHasNotFollowed) {
  auto* f = Field(QStringLiteral("City"), 2);
  data.blockSignals(true);  // the record moves with the data-aware controls disabled
  data.MoveTo(3);
  data.blockSignals(false);
  // The caption still shows record 0 because no change signal reached the field, yet Print reads
  // the data set's current record.
  EXPECT_EQ(f->Caption(), QStringLiteral("Seoul"));
  f->Print(preview.Canvas(), 7, 15, 0, 0);
  EXPECT_EQ(printtest::PageTexts(Page()), QStringList{"Incheon"});
}

TEST_F(DataPrintTest, UnboundFieldsPrintTheirCaption) {
  // No column of that name exists in the set.
  Field(QStringLiteral("Zip"), 2);
  Run(1);
  // With a source bound but the column missing, the caption carries an error mark.
  EXPECT_EQ(AllTexts(), QStringList{"[Zip] ERROR !!"});
  // With no source at all, the bare bracketed field name is printed.
  designer.SetDataSource(nullptr);
  Run(1);
  EXPECT_EQ(AllTexts(), QStringList{"[Zip]"});
}

// --- word art ----------------------------------------------------------------------

// A sheet with one big label whose origin and size fall on whole pixels at 96 ppi, so
// that the page and the screen lay out the same box.
TmcSheetInfo InchSheet() {
  // A single 1 x 1 label: the 25.4 mm margins are 96 px at 96 ppi, the 127 mm width is 480 px and
  // the 101.6 mm height is 384 px; the right and bottom margins are whatever A4 leaves over.
  TmcSheetInfo s;
  s.SheetCode = QStringLiteral("A4");
  s.SheetWidth = 210;
  s.SheetHeight = 297;
  s.LabelRows = 1;
  s.LabelCols = 1;
  s.LeftMargin = 25.4L;
  s.TopMargin = 25.4L;
  s.RightMargin = 210 - 25.4L - 127;
  s.BottomMargin = 297 - 25.4L - 101.6L;
  return s;
}

struct WordArtCase {
  // The name becomes the instance's test name suffix; the other fields are copied into the word
  // art's settings.
  const char* name;
  TWordArtType type;
  int angle, rotateAngle;
  TArcDirection direction;
  bool shadow, shadow3D;
};

class WordArtPrint : public ObjectPrintTest, public ::testing::WithParamInterface<WordArtCase> {};

TEST_P(WordArtPrint, PageObjectDrawsTheScreenLayout) {
  const WordArtCase& c = GetParam();
  designer.ApplySheet(InchSheet(), false);
  // Zoom 100 at scroll 0 makes screen pixels equal 96 ppi device pixels, with the label at the
  // view's origin.
  designer.SetZoom(100);
  designer.SetScrollPosition(0, 0);
  // 12.7 mm = 48 px, 6.35 mm = 24 px and 76.2 mm = 288 px at 96 ppi, all whole pixels.
  auto* w = Create<TMCWordArt>(otWordArt, 12.7L, 6.35L, 76.2L, 76.2L);
  w->SetCaption(QStringLiteral("Tessary Art"));
  w->SetFont(Font(QStringLiteral("Arial"), 16, 0x0000C0, fsBold));
  w->Art.WordartType = c.type;
  w->Art.Angle = c.angle;
  w->Art.RotateAngle = c.rotateAngle;
  w->Art.ArcDirection = c.direction;
  w->Art.ShowShadow = c.shadow;
  w->Art.Shadow3D = c.shadow3D;
  w->Art.Total3DStep = 5;
  w->Art.ShadowDistance = 1.5L;
  w->Art.ShadowColor = 0x808080;

  Run(1);
  const auto arts = ObjectsOf<TmcWordArtObject>(Page());
  ASSERT_EQ(arts.size(), 1u);
  const TmcWordArtObject& a = *arts[0];
  EXPECT_EQ(a.Kind, 23);
  // Label origin 25.4 plus bounds gives 38.1, 31.75, 114.3 and 107.95 mm, which is 3810, 3175,
  // 11430, 10795.
  EXPECT_EQ(QRect(QPoint(a.X1, a.Y1), QPoint(a.X2, a.Y2)), QRect(QPoint(3810, 3175), QPoint(11430, 10795)));
  EXPECT_EQ(a.Text, QStringLiteral("Tessary Art"));
  EXPECT_EQ(a.Font, (TmcFont{0x0000C0, QStringLiteral("Arial"), 16, fsBold}));
  EXPECT_EQ(a.Art.WordartType, c.type);
  EXPECT_EQ(a.Art.Angle, c.angle);
  EXPECT_EQ(a.Art.RotateAngle, c.rotateAngle);
  EXPECT_EQ(a.Art.ArcDirection, c.direction);
  EXPECT_EQ(a.Art.ShowShadow, c.shadow);
  EXPECT_EQ(a.Art.ShadowColor, 0x808080u);
  // ShadowAngle and Shadow3DColor are not set above, so these are the defaults carried into the
  // record.
  EXPECT_EQ(a.Art.ShadowAngle, 315);
  EXPECT_EQ(a.Art.ShadowDistance, 1.5L);
  EXPECT_EQ(a.Art.Shadow3D, c.shadow3D);
  EXPECT_EQ(a.Art.Shadow3DColor, mc::clBlack);
  EXPECT_EQ(a.Art.Total3DStep, 5);
  EXPECT_EQ(a.OuterClip().Kind, ckRoundRect);
  // The outer clip starts at the label origin with no adjustment, since InchSheet sets none.
  EXPECT_EQ(a.OuterClip().X1, 25.4L);
  EXPECT_EQ(a.PageNumber, 1);

  // The same layout as on screen at 96 ppi and zoom 100: same box, same pieces.
  const QRect bounds = w->BoundsRect();
  ASSERT_EQ(bounds, QRect(48, 24, 288, 288));
  // Screen layout at the object's pixel size of 288 x 288.
  const TWordArtLayout screen = w->Layout(bounds.width(), bounds.height());
  TWordArtSpec art = w->ArtStyle();
  // Rebuilds the layout from the recorded object alone: hundredths back to pixels at 96 ppi (3810
  // becomes 144 and 11430 becomes 432, a width of 288), the recorded font at 96 ppi, and
  // millimetre lengths such as the shadow distance converted at the same resolution.
  const TWordArtLayout page = LayoutWordArt(art, mc::PageToDevice(a.X2, 96) - mc::PageToDevice(a.X1, 96),
                                            mc::PageToDevice(a.Y2, 96) - mc::PageToDevice(a.Y1, 96),
                                            QFontMetrics(a.Font.ToQFont(96)),
                                            [](long double mm) { return mc::MmToDevice(mm, 96); });
  ASSERT_EQ(page.Pieces.size(), screen.Pieces.size());
  // A non-empty layout ensures the piece-by-piece loop compares something.
  ASSERT_FALSE(screen.Pieces.empty());
  for (size_t i = 0; i < page.Pieces.size(); ++i) {
    EXPECT_EQ(page.Pieces[i].Text, screen.Pieces[i].Text) << i;
    EXPECT_EQ(page.Pieces[i].Pos, screen.Pieces[i].Pos) << i;
    EXPECT_EQ(page.Pieces[i].Escapement, screen.Pieces[i].Escapement) << i;
    EXPECT_EQ(page.Pieces[i].Color, screen.Pieces[i].Color) << i;
  }

  // And the same pixels: the object painted on screen against the page drawn at 96 ppi.
  QImage onScreen = printtest::WhiteImage(bounds.right() + 1, bounds.bottom() + 1);
  {
    QPainter p(&onScreen);
    designer.PaintObject(p, *w);
  }
  const QImage onPage = printtest::DrawPageImage(preview, 1, 96);
  const QRect pageBox = bounds.translated(96, 96);  // the label origin is one inch in
  int differing = 0, ink = 0;
  for (int y = 0; y < bounds.height(); ++y)
    for (int x = 0; x < bounds.width(); ++x) {
      // Alpha is masked off so only colour is compared.
      const QRgb s = onScreen.pixel(bounds.x() + x, bounds.y() + y) & 0xFFFFFF;
      const QRgb g = onPage.pixel(pageBox.x() + x, pageBox.y() + y) & 0xFFFFFF;
      if (s != 0xFFFFFF) ++ink;
      if (s != g) ++differing;
    }
  // More than 200 inked pixels ensures a zero difference is not just two blank boxes agreeing.
  EXPECT_GT(ink, 200);
  EXPECT_EQ(differing, 0);
  // Nothing of it lies outside its box.
  EXPECT_EQ(printtest::Ink(onPage, onPage.rect()), printtest::Ink(onPage, pageBox));
}

// The cases cover a straight line with and without a flat shadow, and an arc each way, the last
// one rotated 45 degrees with a 3D shadow.
INSTANTIATE_TEST_SUITE_P(Kinds, WordArtPrint,
                         ::testing::Values(WordArtCase{"Line30", wtLine, 30, 0, adCW, false, false},
                                           WordArtCase{"LineFlatShadow", wtLine, 0, 0, adCW, true, false},
                                           WordArtCase{"ArcCW", wtArc, 30, 0, adCW, false, false},
                                           WordArtCase{"ArcCCW3D", wtArc, 30, 45, adCCW, true, true}),
                         [](const ::testing::TestParamInfo<WordArtCase>& info) { return info.param.name; });

TEST_F(ObjectPrintTest, BlankWordArtRecordsButDrawsNothing) {
  auto* w = Create<TMCWordArt>(otWordArt, 2, 2, 40, 20);
  // A caption made only of spaces.
  w->SetCaption(QStringLiteral("   "));
  Run(1);
  ASSERT_EQ(ObjectsOf<TmcWordArtObject>(Page()).size(), 1u);
  // 800 x 1200 covers the whole A4 page at 96 ppi, about 794 x 1123 pixels.
  EXPECT_EQ(printtest::Ink(printtest::DrawPageImage(preview, 1, 96), QRect(0, 0, 800, 1200)), 0);
}

// --- recorded pages drawn at printer resolution ------------------------------------

int Px300(long double mm) { return static_cast<int>(mc::Round(mm / 25.4L * 300)); }

TEST_F(ObjectPrintTest, TextLandsInItsBoxOnAPageAt300Dpi) {
  auto* l = Create<TMCLabel>(otLabel, 4, 5, 50, 8);
  l->SetCaption(QStringLiteral("HELLO"));
  l->SetFont(Font(QStringLiteral("Arial"), 14));
  auto* fx = Create<TMCFxLabel>(otFxLabel, 4, 18, 50, 8);
  fx->TokenStr = QStringLiteral("No {SERIALNO}");
  fx->SetFont(Font(QStringLiteral("Arial"), 14));
  auto* memo = Create<TMCMemo>(otMemo, 4, 26, 50, 6);
  memo->SetCaption(QStringLiteral("NOT PRINTED"));
  // Four labels: the first row full and one label on the second.
  Run(4);
  const QImage img = printtest::DrawPageImage(preview, 1, 300);
  // A4 at 300 dpi: 210 / 25.4 x 300 = 2480.3 and 297 / 25.4 x 300 = 3507.9, rounded.
  ASSERT_EQ(img.size(), QSize(2480, 3508));
  // Line height of 14 pt Arial at 300 dpi, the farthest one line of ink may reach below a box's
  // top.
  const int glyphH = QFontMetrics(TmcFont{mc::clBlack, QStringLiteral("Arial"), 14, 0}.ToQFont(300)).height();
  int total = 0;
  for (int k = 0; k < 4; ++k) {
    const long double x = 7 + (k % 3) * (LabelW() + 2.5L), y = 15 + (k / 3) * LabelH();
    for (long double top : {5.0L, 18.0L}) {
      // A QRect built from two points includes both, so the right and bottom edges stop one pixel
      // before the box's far side.
      const QRect box(QPoint(Px300(x + 4), Px300(y + top)), QPoint(Px300(x + 54) - 1, Px300(y + top + 8) - 1));
      const int ink = printtest::Ink(img, box);
      total += ink;
      EXPECT_GT(ink, 300) << "label " << k << " top " << static_cast<double>(top);
      // Left-aligned and at the top of its box: the ink starts within a few pixels of
      // the box's left edge and within one line of its top.
      QRect inkBox;
      for (int yy = box.top(); yy <= box.bottom(); ++yy)
        for (int xx = box.left(); xx <= box.right(); ++xx)
          if (!printtest::IsWhite(img, xx, yy)) inkBox |= QRect(xx, yy, 1, 1);
      // 12 pixels at 300 dpi is about 1 mm.
      EXPECT_LE(inkBox.left() - box.left(), 12) << k;
      EXPECT_LE(inkBox.bottom() - box.top(), glyphH) << k;
      // Short text inks less than half the 50 mm width, so it is not stretched or spread across
      // the box.
      EXPECT_LT(inkBox.width(), box.width() / 2) << k;
    }
  }
  // Nothing else is on the page: the memo is not there, no label of a fifth position.
  EXPECT_EQ(printtest::Ink(img, img.rect()), total);
}

// --- tessary-batch end to end ---------------------------------------------------------

QString Poppler(const QString& tool, const QStringList& args) {
  // Returns an empty string when the tool is not on the path or runs longer than 60 s; otherwise
  // returns its standard output decoded as UTF-8.
  const QString exe = QStandardPaths::findExecutable(tool);
  if (exe.isEmpty()) return {};
  QProcess p;
  p.start(exe, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Saves one design to a temporary folder and drives the separate tessary-batch program on it.
class BatchPrintTest : public ObjectPrintTest {
 protected:
  mc::test::TTempFolder tmp;
  QString design;

  void SetUp() override {
    ObjectPrintTest::SetUp();
    // Replaces the clipped sheet with the plain one, so the dump shows outer clips exactly at the
    // label edges.
    designer.ApplySheet(printtest::Sheet3x8(), false);
    // Spans x + 3 to x + 60 and y + 3 to y + 10 of each label, as the dump and PNG checks expect.
    auto* l = Create<TMCLabel>(otLabel, 3, 3, 57, 7);
    l->SetCaption(QStringLiteral("Tessary label"));
    l->SetFont(Font(QStringLiteral("Arial"), 12));
    auto* fx = Create<TMCFxLabel>(otFxLabel, 3, 12, 30, 6);
    // Design files keep no digit count: a loaded numbered label counts with one digit.
    fx->TokenStr = QStringLiteral("No {SERIALNO}");
    fx->UpdateCaption();
    fx->SetFont(Font(QStringLiteral("Arial"), 11));
    // Spans 30 to 62 mm across and 12 to 30 mm down within the label.
    auto* w = Create<TMCWordArt>(otWordArt, 30, 12, 32, 18);
    w->SetCaption(QStringLiteral("WORDART"));
    w->Art.Angle = 0;
    w->SetFont(Font(QStringLiteral("Arial"), 14, 0xC00000, fsBold));
    // Saved with the design but expected in no output.
    auto* memo = Create<TMCMemo>(otMemo, 3, 25, 40, 6);
    memo->SetCaption(QStringLiteral("SECRET NOTE"));
    design = tmp.File(QStringLiteral("labels.dgn"));
    // An ASSERT in SetUp stops the case before the body runs if saving fails.
    ASSERT_TRUE(mc::SaveToFile(designer, design));
  }
  // Runs tessary-batch with a fresh user (no settings of the machine's user).
  int Batch(const QStringList& args, QString* err = nullptr, QByteArray* out = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The config folder is created up front so the program finds an existing, empty directory.
    QDir().mkpath(tmp.File(QStringLiteral("home/config")));
    env.insert(QStringLiteral("HOME"), tmp.File(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.File(QStringLiteral("home/config")));
    env.insert(QStringLiteral("TESSARY_DOCUMENTS"), tmp.File(QStringLiteral("home")));
    // The offscreen platform lets the program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(mc::test::BuildFolder() + QStringLiteral("tessary-batch"), args);
    // A run over 120 s counts as -1, as does a crash, through the exit status check below.
    if (!p.waitForFinished(120000)) return -1;
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    if (out) *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
};

TEST_F(BatchPrintTest, PdfHoldsEveryLabelsText) {
  const QString pdf = tmp.File(QStringLiteral("out.pdf"));
  QString err;
  ASSERT_EQ(Batch({design, QStringLiteral("-o"), pdf, QStringLiteral("--count"), QStringLiteral("30")}, &err), 0)
      << err.toStdString();
  // 30 labels at 24 per page make 2 pages, reported on standard error.
  EXPECT_TRUE(err.contains(QLatin1String("Pages: 2, labels: 30"))) << err.toStdString();
  ASSERT_TRUE(QFile::exists(pdf));
  // The PDF tools are optional: when they are missing the case is skipped rather than failed,
  // after the file's existence has been checked.
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "poppler-utils missing";
  const QString info = Poppler(QStringLiteral("pdfinfo"), {pdf});
  // The \b keeps a page count such as 20 from matching.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
  const QString text = Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  // The plain text and the word art each appear once per label.
  EXPECT_EQ(text.count(QLatin1String("Tessary label")), 30) << text.toStdString();
  EXPECT_EQ(text.count(QLatin1String("WORDART")), 30);
  // Spot checks at both page ends: 24 is last on page 1, 25 is first on page 2, and 30 is last.
  for (int n : {1, 2, 24, 25, 30}) EXPECT_TRUE(text.contains(QStringLiteral("No %1").arg(n))) << n;
  EXPECT_FALSE(text.contains(QLatin1String("No 31")));
  EXPECT_FALSE(text.contains(QLatin1String("SECRET NOTE")));
}

TEST_F(BatchPrintTest, PageDumpHasEveryObjectAtItsLabel) {
  const QString json = tmp.File(QStringLiteral("pages.json"));
  QString err;
  // --dump-pages writes the recorded pages as JSON to the output path instead of printing them.
  ASSERT_EQ(Batch({design, QStringLiteral("--dump-pages"), QStringLiteral("-o"), json, QStringLiteral("--count"),
                   QStringLiteral("30")},
                  &err),
            0)
      << err.toStdString();
  QFile f(json);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
  EXPECT_EQ(root[QStringLiteral("pageCount")].toInt(), 2);
  EXPECT_EQ(root[QStringLiteral("labelCount")].toInt(), 30);
  const QJsonArray pages = root[QStringLiteral("pages")].toArray();
  ASSERT_EQ(pages.size(), 2);
  QStringList numbers;
  int labels = 0, arts = 0;
  for (int n = 0; n < 2; ++n) {
    const QJsonArray objects = pages[n].toObject()[QStringLiteral("objects")].toArray();
    // Three objects per label in creation order, label, numbered label and word art, with the memo
    // absent: 24 labels give 72 on page 1 and 6 labels give 18 on page 2.
    EXPECT_EQ(objects.size(), (n == 0 ? 24 : 6) * 3) << n;
    for (int i = 0; i < objects.size(); ++i) {
      const QJsonObject o = objects[i].toObject();
      // For example, n = 1 and i = 5 give k = 25, the 26th label, in column 1 and row (25 % 24) /
      // 3 = 0.
      const int k = n * 24 + i / 3;  // label number in the run
      const long double x = 7 + (k % 3) * (LabelW() + 2.5L), y = 15 + ((k % 24) / 3) * LabelH();
      const QString cls = o[QStringLiteral("class")].toString();
      if (i % 3 == 0) {
        EXPECT_EQ(cls, QStringLiteral("TmcTextBoxObject"));
        EXPECT_EQ(o[QStringLiteral("text")].toString(), QStringLiteral("Tessary label"));
        EXPECT_EQ(o[QStringLiteral("x1")].toInt(), H(x + 3)) << k;
        EXPECT_EQ(o[QStringLiteral("y1")].toInt(), H(y + 3)) << k;
        EXPECT_EQ(o[QStringLiteral("x2")].toInt(), H(x + 60)) << k;
        EXPECT_EQ(o[QStringLiteral("y2")].toInt(), H(y + 10)) << k;
        const QJsonObject font = o[QStringLiteral("font")].toObject();
        EXPECT_EQ(font[QStringLiteral("name")].toString(), QStringLiteral("Arial"));
        EXPECT_EQ(font[QStringLiteral("size")].toInt(), 12);
        const QJsonObject outer = o[QStringLiteral("outerClip")].toObject();
        EXPECT_EQ(outer[QStringLiteral("kind")].toInt(), 0);
        // The outer clip lies exactly on the label edges with no adjustment; JSON doubles are
        // compared with a tolerance.
        EXPECT_NEAR(outer[QStringLiteral("x1")].toDouble(), static_cast<double>(x), 1e-9);
        EXPECT_NEAR(outer[QStringLiteral("x2")].toDouble(), static_cast<double>(x + LabelW()), 1e-9);
        EXPECT_EQ(o[QStringLiteral("innerClip")].toObject()[QStringLiteral("kind")].toInt(), 2);
        ++labels;
      } else if (i % 3 == 1) {
        EXPECT_EQ(cls, QStringLiteral("TmcTextBoxObject"));
        EXPECT_EQ(o[QStringLiteral("y1")].toInt(), H(y + 12)) << k;
        // Collected across both pages to check the whole numbering sequence at the end.
        numbers << o[QStringLiteral("text")].toString();
      } else {
        EXPECT_EQ(cls, QStringLiteral("TmcWordArtObject"));
        EXPECT_EQ(o[QStringLiteral("kind")].toInt(), 23);
        EXPECT_EQ(o[QStringLiteral("text")].toString(), QStringLiteral("WORDART"));
        EXPECT_EQ(o[QStringLiteral("x1")].toInt(), H(x + 30)) << k;
        EXPECT_EQ(o[QStringLiteral("y2")].toInt(), H(y + 30)) << k;
        EXPECT_EQ(o[QStringLiteral("angle")].toInt(), 0);
        ++arts;
      }
    }
  }
  EXPECT_EQ(labels, 30);
  EXPECT_EQ(arts, 30);
  QStringList expected;
  for (int n = 1; n <= 30; ++n) expected << QStringLiteral("No %1").arg(n);
  // No 1 to No 30 with a single digit count, in run order.
  EXPECT_EQ(numbers, expected);
}

TEST_F(BatchPrintTest, PngPagesShowTheLabels) {
  const QString dir = tmp.File(QStringLiteral("png"));
  QString err;
  ASSERT_EQ(Batch({design, QStringLiteral("-o"), dir, QStringLiteral("--png"), QStringLiteral("--dpi"),
                   QStringLiteral("150"), QStringLiteral("--count"), QStringLiteral("30")},
                  &err),
            0)
      << err.toStdString();
  // Page images are numbered from 0001 with four digits.
  const QImage first(dir + QStringLiteral("/page-0001.png"));
  ASSERT_FALSE(first.isNull()) << QDir(dir).entryList().join(' ').toStdString();
  // A4 at 150 dpi: 210 / 25.4 x 150 = 1240.2 and 297 / 25.4 x 150 = 1753.9, rounded.
  EXPECT_EQ(first.size(), QSize(1240, 1754));
  EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/page-0002.png")));
  EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/page-0003.png")));
  // Converted so Ink reads one pixel format whatever format the PNG was stored in.
  const QImage page = first.convertToFormat(QImage::Format_RGB32);
  auto px = [](long double mm) { return static_cast<int>(mc::Round(mm / 25.4L * 150)); };
  // Ink in the text box of every label position of the full first page.
  for (int k = 0; k < 24; ++k) {
    const long double x = 7 + (k % 3) * (LabelW() + 2.5L), y = 15 + (k / 3) * LabelH();
    // The first box is the label text and the second the numbered label; the smaller threshold
    // suits its shorter, smaller text.
    EXPECT_GT(printtest::Ink(page, QRect(QPoint(px(x + 3), px(y + 3)), QPoint(px(x + 60), px(y + 10)))), 100) << k;
    EXPECT_GT(printtest::Ink(page, QRect(QPoint(px(x + 3), px(y + 12)), QPoint(px(x + 33), px(y + 18)))), 50) << k;
  }
  // The second page has labels only in its first two rows.
  const QImage second = QImage(dir + QStringLiteral("/page-0002.png")).convertToFormat(QImage::Format_RGB32);
  // 15 + 2 x 33.375 = 81.75 mm, about pixel 483, the bottom of the two rows the remaining 6 labels
  // fill.
  EXPECT_GT(printtest::Ink(second, QRect(0, 0, second.width(), px(15 + 2 * LabelH()))), 1000);
  EXPECT_EQ(printtest::Ink(second, QRect(0, px(15 + 2 * LabelH()) + 1, second.width(), second.height())), 0);
}

}  // namespace
