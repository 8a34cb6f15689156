// Recording: units, lengths and every canvas operation's page object.
#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <cmath>
#include <limits>

#include "base/Messages.h"
#include "page/mcPageObjects.h"
#include "support/PrintSupport.h"

using namespace printtest;

namespace {

// One parameter row: a length in the given units and the whole hundredths of a millimetre that
// ToHundredths must store for it.
struct UnitCase {
  long double value;
  TmcUnitCode units;
  std::int32_t stored;
};

class UnitArithmetic : public ::testing::TestWithParam<UnitCase> {};

// The rows show how ToHundredths works: it scales by the unit (hundredths ×1, mm ×100, cm ×1000,
// inch ×2540), rounds halves to even (2.5 → 2, 3.5 → 4, -2.5 → -2), clamps values beyond the int32
// range to its limits, and stores NaN as 0.
TEST_P(UnitArithmetic, StoresRoundedHundredths) {
  const UnitCase c = GetParam();
  EXPECT_EQ(mc::ToHundredths(c.value, c.units), c.stored);
}

// Traced example: 0.375 mm × 100 = 37.5, and the nearest even whole number is 38. 0.00125 cm ×
// 1000 = 1.25, which rounds to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitArithmetic,
    ::testing::Values(UnitCase{2.5L, ucHundredths, 2}, UnitCase{3.5L, ucHundredths, 4},
                      UnitCase{-2.5L, ucHundredths, -2}, UnitCase{0.125L, ucMillimeters, 12},  // 12.5 -> 12
                      UnitCase{0.375L, ucMillimeters, 38},                                   // 37.5 -> 38
                      UnitCase{10.0L, ucMillimeters, 1000}, UnitCase{-0.125L, ucMillimeters, -12},
                      UnitCase{1.5L, ucCentimeters, 1500}, UnitCase{0.00125L, ucCentimeters, 1},  // 1.25 -> 1
                      UnitCase{1.0L, ucInches, 2540}, UnitCase{0.5L, ucInches, 1270},
                      UnitCase{1e30L, ucMillimeters, std::numeric_limits<std::int32_t>::max()},
                      UnitCase{-1e30L, ucMillimeters, std::numeric_limits<std::int32_t>::min()},
                      UnitCase{std::numeric_limits<long double>::quiet_NaN(), ucMillimeters, 0}));

// PageToDevice takes hundredths of a millimetre and pixels per inch. 1000 hundredths is 10 mm, 10
// / 25.4 inch, which is 37.795 pixels at 96 ppi.
TEST(Units, DeviceConversionRoundsAndSubtractsTheOffset) {
  // 10 mm at 96 ppi: 37.795 -> 38; at 300 ppi: 118.11 -> 118.
  EXPECT_EQ(mc::PageToDevice(1000, 96), 38);
  EXPECT_EQ(mc::PageToDevice(1000, 300), 118);
  // The third argument is an offset in device pixels. 118.11 rounds to 118, and 118 − 18 gives
  // 100.
  EXPECT_EQ(mc::PageToDevice(1000, 300, 18), 100);
  // 1 inch at 254 ppi is exactly 254 pixels; half a pixel rounds to even.
  EXPECT_EQ(mc::PageToDevice(2540, 254), 254);
  // 5 hundredths is 0.05 mm, which at 254 ppi is exactly 0.5 pixel. Half to even makes that 0, and
  // 1.5 pixels becomes 2.
  EXPECT_EQ(mc::PageToDevice(5, 254), 0);   // 0.5 -> 0
  EXPECT_EQ(mc::PageToDevice(15, 254), 2);  // 1.5 -> 2
  // 0.1 mm at 96 ppi is 0.378 pixel, so the result rounds to nothing.
  EXPECT_EQ(mc::MmToDevice(0.1L, 96), 0);
  // FromHundredths reverses the scaling without rounding: 1270 / 2540 = 0.5 inch.
  EXPECT_EQ(mc::FromHundredths(1270, ucInches), 0.5L);
  EXPECT_EQ(mc::FromHundredths(1234, ucMillimeters), 12.34L);
}

// TmcValue keeps one stored value in hundredths. Each setter converts through the same rounding
// and fires OnChange once, so three sets give three changes. The getters derive mm, cm, inch and
// 96-ppi pixels from the stored value: 2540 hundredths is 1 inch, which is 96 pixels.
TEST(Units, ValueAndUnitsRecords) {
  TmcValue v;
  int changes = 0;
  v.OnChange = [&changes] { ++changes; };
  v.SetMM(12.345L);  // 1234.5 -> 1234
  EXPECT_EQ(v.Value(), 1234);
  v.SetCM(1.5L);
  EXPECT_EQ(v.Value(), 1500);
  v.SetInch(1);
  EXPECT_EQ(v.Value(), 2540);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(v.MM(), 25.4L);
  EXPECT_EQ(v.CM(), 2.54L);
  EXPECT_EQ(v.Inch(), 1.0L);
  EXPECT_EQ(v.Pixels(), 96);

  // SetValue fills all three unit fields of the record from one hundredths value.
  TmcUnits u;
  u.SetValue(2540);
  EXPECT_EQ(u.MM, 25.4L);
  EXPECT_EQ(u.CM, 2.54L);
  EXPECT_EQ(u.Inch, 1.0L);
}

// The canvas member is a reference into the preview, so it must be declared after the preview;
// members are initialised in declaration order.
class CanvasTest : public ::testing::Test {
 protected:
  TmcPreview preview;
  TmcCanvas& canvas = preview.Canvas();
  // The clip pair handed to every Label* call; the tests check that it comes back unchanged on the
  // recorded object.
  TmcClipShape outer{ckRoundRect, 10, 20, 80, 60, 2, 3};
  TmcClipShape inner{ckEllipse, 15, 25, 20, 30, 0, 0};
  const TmcPage& page() { return preview.CurrentPage(); }
  // Fetches the newest object on the current page as T. A failure is only recorded, not stopped
  // on, so callers that dereference the result depend on the check passing.
  template <class T>
  const T* Last() {
    EXPECT_FALSE(page().Objects.empty());
    auto* o = dynamic_cast<const T*>(page().Objects.back().get());
    EXPECT_NE(o, nullptr);
    return o;
  }
  // Sets style values that differ from the defaults, so each recorded object can be checked to
  // carry the canvas state it was drawn with.
  void SetUp() override {
    canvas.Brush = TmcBrushRec{0x112233, bsSolid};
    canvas.Pen = TmcPenRec{0x445566, psDash, 3};
    canvas.PenWidth = 0.5L;
    canvas.Font = TmcFont{0x778899, QStringLiteral("Times New Roman"), 9, fsBold};
  }
};

// A preview that was just built already holds page 1 with no objects, and its canvas has no pen
// width.
TEST_F(CanvasTest, StartsWithArialFourteenAndOneEmptyPage) {
  TmcPreview fresh;
  EXPECT_EQ(fresh.Canvas().Font.Name, QStringLiteral("Arial"));
  EXPECT_EQ(fresh.Canvas().Font.Size, 14);
  EXPECT_EQ(fresh.Canvas().PenWidth, 0.0L);
  EXPECT_EQ(fresh.PageCount(), 1);
  EXPECT_EQ(fresh.CurrentPage().Count(), 0);
}

// Operations without the Label prefix record no clip pair (ckNone for both), and each emits
// CanvasChange once. Coordinates are stored in hundredths: 1.5 mm → 150, 1 cm → 1000, and the
// round corners 0.1 and 0.2 inch → 254 and 508.
TEST_F(CanvasTest, PlainOperationsRecordWithoutClipPair) {
  int changes = 0;
  QObject::connect(&preview, &TmcPreview::CanvasChange, [&changes] { ++changes; });
  canvas.TextOut(QStringLiteral("hi"), ucMillimeters, 1.5L, 2.25L);
  canvas.Line(ucCentimeters, 1, 2, 3, 4);
  canvas.Ellipse(ucMillimeters, true, 1, 2, 3, 4);
  canvas.RoundRect(ucInches, false, 0, 0, 1, 1, 0.1L, 0.2L);
  EXPECT_EQ(changes, 4);
  ASSERT_EQ(page().Count(), 4);
  for (const auto& o : page().Objects) {
    EXPECT_EQ(o->OuterClip().Kind, ckNone);
    EXPECT_EQ(o->InnerClip().Kind, ckNone);
  }
  auto* t = dynamic_cast<const TmcTextObject*>(page().Objects[0].get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Kind, okText);
  EXPECT_EQ(t->X1, 150);
  EXPECT_EQ(t->Y1, 225);
  EXPECT_EQ(t->Text, QStringLiteral("hi"));
  EXPECT_EQ(t->Font, canvas.Font);
  EXPECT_EQ(t->Brush, canvas.Brush);
  EXPECT_EQ(t->PageNumber, 1);

  auto* l = dynamic_cast<const TmcLineObject*>(page().Objects[1].get());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Kind, okLine);
  EXPECT_EQ(l->X1, 1000);
  EXPECT_EQ(l->Y2, 4000);
  EXPECT_EQ(l->Pen, canvas.Pen);
  EXPECT_EQ(l->PenWidth, 0.5L);

  auto* e = dynamic_cast<const TmcEllipseShape*>(page().Objects[2].get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Kind, okEllipse);
  EXPECT_TRUE(e->CuttingLine);
  EXPECT_EQ(e->Brush, canvas.Brush);

  auto* r = dynamic_cast<const TmcRoundRectShape*>(page().Objects[3].get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Kind, okRoundRect);
  EXPECT_FALSE(r->CuttingLine);
  EXPECT_EQ(r->X2, 2540);
  EXPECT_EQ(r->RoundWidth, 254);
  EXPECT_EQ(r->RoundHeight, 508);
}

// Each Label* call records the object type matching its name, together with the outer and inner
// clips passed in.
TEST_F(CanvasTest, LabelShapesKeepTheClipPairAndAttributes) {
  canvas.LabelLine(ucMillimeters, outer, 1, 2, 3, 4, inner);
  EXPECT_EQ(Last<TmcLineObject>()->OuterClip(), outer);
  EXPECT_EQ(Last<TmcLineObject>()->InnerClip(), inner);
  EXPECT_EQ(Last<TmcLineObject>()->Kind, okLine);

  // After the units and the head/coordinate arguments come the start size 1.5 and end size 2.0 in
  // millimetres. They are kept as TmcValue records of 150 and 200 hundredths.
  canvas.LabelArrow(ucMillimeters, 1, 1, 2, 3, 4, 1.5L, 2, 2.0L, 3, outer, inner);
  const auto* a = Last<TmcArrowObject>();
  EXPECT_EQ(a->Kind, okArrow);
  EXPECT_EQ(a->StartHead, 1);
  EXPECT_EQ(a->StartSize.Value(), 150);
  EXPECT_EQ(a->EndHead, 2);
  EXPECT_EQ(a->EndSize.Value(), 200);
  EXPECT_EQ(a->LineDirection, 3);
  EXPECT_EQ(a->PenWidth, 0.5L);
  EXPECT_EQ(a->InnerClip(), inner);

  canvas.LabelRectangle(ucMillimeters, outer, 1, 2, 3, 4, inner);
  EXPECT_EQ(Last<TmcRectangleShape>()->Kind, okRectangle);
  EXPECT_EQ(Last<TmcRectangleShape>()->Brush, canvas.Brush);
  EXPECT_EQ(Last<TmcRectangleShape>()->Pen, canvas.Pen);
  EXPECT_FALSE(Last<TmcRectangleShape>()->CuttingLine);

  canvas.LabelRoundRect(ucMillimeters, outer, 1, 2, 3, 4, 0.5L, 0.75L, inner, true);
  EXPECT_EQ(Last<TmcRoundRectShape>()->RoundWidth, 50);
  EXPECT_EQ(Last<TmcRoundRectShape>()->RoundHeight, 75);
  EXPECT_TRUE(Last<TmcRoundRectShape>()->CuttingLine);

  canvas.LabelEllipse(ucMillimeters, outer, 1, 2, 3, 4, inner, false);
  EXPECT_EQ(Last<TmcEllipseShape>()->OuterClip(), outer);

  // The gradient keeps its colours, direction, precision and frame flag exactly as given; only the
  // coordinates are converted.
  canvas.LabelGradRect(ucMillimeters, 0x0000FF, 1, 2, 3, 4, 0xFF0000, 2, 50, true, outer, inner);
  const auto* g = Last<TmcGradRectShape>();
  EXPECT_EQ(g->Kind, okGradRect);
  EXPECT_EQ(g->StartColor, 0x0000FFu);
  EXPECT_EQ(g->EndColor, 0xFF0000u);
  EXPECT_EQ(g->Direction, 2);
  EXPECT_EQ(g->Precision, 50);
  EXPECT_TRUE(g->ShowFrame);

  TmcTableList table;
  table.Rows = {TmcTableItem{true, 5, false, 0x00FF00}, TmcTableItem{}};
  table.Cols = {TmcTableItem{}, TmcTableItem{}, TmcTableItem{false, 0, false, 0xFF}};
  // The table list is stored whole and compares equal to the caller's, while 31 mm becomes X2 =
  // 3100.
  canvas.LabelTable(table, ucMillimeters, 1, 2, 31, 22, outer, inner);
  const auto* t = Last<TmcTableShape>();
  EXPECT_EQ(t->Kind, okTable);
  EXPECT_EQ(t->Table, table);
  EXPECT_EQ(t->X2, 3100);

  // This call takes no units argument, yet the coordinates come out as millimetres: 70 → 7000 and
  // 6.3 → 630.
  canvas.LabelZipBarcode(QStringLiteral("1234567"), 0x000080, 1, 2, 70, 6.3L, 0xFFFFFF, true, outer, inner);
  const auto* z = Last<TmcZipBarcode>();
  EXPECT_EQ(z->Kind, okZipBarcode);
  EXPECT_EQ(z->ZipText, QStringLiteral("1234567"));
  EXPECT_EQ(z->X2, 7000);
  EXPECT_EQ(z->Y2, 630);
  EXPECT_TRUE(z->Transparent);
  EXPECT_EQ(z->BarColor, 0x000080u);

  TWordArtStyle style;
  style.WordartType = wtArc;
  style.Angle = 30;
  style.RotateAngle = 90;
  style.ArcDirection = adCCW;
  style.ShowShadow = true;
  style.ShadowColor = 0xC0C0C0;
  style.ShadowAngle = 315;
  style.ShadowDistance = 1.5L;
  style.Shadow3D = true;
  style.Shadow3DColor = 0x123456;
  style.Total3DStep = 20;
  // Every field of the style reaches the object's Art record. The font is the canvas font, and 42
  // mm becomes Y2 = 4200.
  canvas.LabelWordArt(QStringLiteral("Art"), style, 1, 2, 41, 42, ucMillimeters, outer, inner);
  const auto* w = Last<TmcWordArtObject>();
  EXPECT_EQ(w->Kind, okWordArt);
  EXPECT_EQ(w->Text, QStringLiteral("Art"));
  EXPECT_EQ(w->Art.WordartType, wtArc);
  EXPECT_EQ(w->Art.Angle, 30);
  EXPECT_EQ(w->Art.RotateAngle, 90);
  EXPECT_EQ(w->Art.ArcDirection, adCCW);
  EXPECT_TRUE(w->Art.ShowShadow);
  EXPECT_EQ(w->Art.ShadowDistance, 1.5L);
  EXPECT_TRUE(w->Art.Shadow3D);
  EXPECT_EQ(w->Art.Total3DStep, 20);
  EXPECT_EQ(w->Font, canvas.Font);
  EXPECT_EQ(w->PageNumber, 1);
  EXPECT_EQ(w->Y2, 4200);
}

// The ProcessMessages hook runs once for each rectangle, table and gradient call, and never for
// lines or ellipses, so three runs are expected in total.
TEST_F(CanvasTest, OnlyRectanglesTablesAndGradientsLetMessagesRun) {
  int runs = 0;
  preview.ProcessMessages = [&runs] { ++runs; };
  canvas.LabelLine(ucMillimeters, outer, 1, 2, 3, 4, inner);
  canvas.LabelEllipse(ucMillimeters, outer, 1, 2, 3, 4, inner, false);
  EXPECT_EQ(runs, 0);
  canvas.LabelRectangle(ucMillimeters, outer, 1, 2, 3, 4, inner);
  canvas.LabelTable(TmcTableList{}, ucMillimeters, 1, 2, 3, 4, outer, inner);
  canvas.LabelGradRect(ucMillimeters, 0, 1, 2, 3, 4, 0, 0, 2, false, outer, inner);
  EXPECT_EQ(runs, 3);
}

// The 50 LabelStretchDraw calls plus the one StretchDraw call record 51 graphic objects, all
// holding one shared QImage.
TEST_F(CanvasTest, PicturesAreSharedNotCopied) {
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(Qt::red);
  for (int i = 0; i < 50; ++i)
    canvas.LabelStretchDraw(picture, ucMillimeters, i, 0, i + 10, 5, outer, inner, false);
  canvas.StretchDraw(picture, ucMillimeters, 0, 0, 1, 1, true);
  const auto graphics = ObjectsOf<TmcGraphicObject>(page());
  ASSERT_EQ(graphics.size(), 51u);
  for (const auto* g : graphics) {
    EXPECT_EQ(g->Kind, okGraphic);
    EXPECT_EQ(g->IsBitmap, 1);
    // Equal cache keys and pixel pointers show that the image was not deep-copied when it was
    // recorded.
    EXPECT_EQ(g->Bitmap.cacheKey(), picture.cacheKey());
    EXPECT_EQ(g->Bitmap.constBits(), picture.constBits());  // one pixel buffer for all
  }
  EXPECT_TRUE(graphics.back()->CuttingLine);
  EXPECT_EQ(graphics.front()->OuterClip(), outer);
  // The caller's later change does not reach the recording.
  picture.fill(Qt::blue);
  EXPECT_EQ(graphics.front()->Bitmap.pixel(0, 0), QColor(Qt::red).rgb());
  EXPECT_EQ(graphics.front()->Bitmap.constBits(), graphics.back()->Bitmap.constBits());

  QPicture metafile;
  {
    QPainter p(&metafile);
    p.drawRect(0, 0, 10, 10);
  }
  canvas.StretchDraw(metafile, ucMillimeters, 0, 0, 1, 1, false);
  // A picture (not a bitmap) is recorded with IsBitmap 0 and is stored as a picture.
  EXPECT_EQ(Last<TmcGraphicObject>()->IsBitmap, 0);
  EXPECT_TRUE(Last<TmcGraphicObject>()->HasPicture());
}

// TextHeight converts the font's 96-ppi line height to hundredths and adds nothing to the page.
// For example, a 19-pixel line gives 19 × 2540 / 96 = 502.7, which rounds to 503, and MM is then
// 5.03.
TEST_F(CanvasTest, TextHeightMeasuresOneLineOfTheCanvasFont) {
  TmcUnits h;
  canvas.TextHeight(QStringLiteral("Any {PAGE}"), h);
  const int px = QFontMetrics(canvas.Font.ToQFont(96)).height();
  EXPECT_EQ(h.Value, static_cast<int>(mc::Round(px * 2540.0L / 96)));
  EXPECT_EQ(h.MM, h.Value / 100.0L);
  EXPECT_EQ(page().Count(), 0);
}

// Empty text is recorded as one space. A Y2 that is not positive (here -1) is set to Y1, giving a
// box of zero height, while the returned height still measures one line.
TEST_F(CanvasTest, EmptyTextBoxRecordsABlankOfZeroHeight) {
  const long double height =
      canvas.LabelTextBox(QString(), taLeftJustify, 10, 20, 50, -1, tlTop, false, true, true, 1, 0, ucMillimeters,
                          outer, inner);
  const auto* t = Last<TmcTextBoxObject>();
  EXPECT_EQ(t->Text, QStringLiteral(" "));
  EXPECT_EQ(t->Y2, t->Y1);
  EXPECT_GT(height, 0);  // the blank still measures one line
  // A positive Y2 is kept.
  canvas.LabelTextBox(QString(), taLeftJustify, 10, 20, 50, 30, tlTop, false, true, true, 1, 0, ucMillimeters, outer,
                      inner);
  EXPECT_EQ(Last<TmcTextBoxObject>()->Y2, 3000);
  // TextRect as well.
  canvas.TextRect(QString(), taLeftJustify, 10, 20, 50, 0, true, ucMillimeters);
  EXPECT_EQ(Last<TmcTextBoxObject>()->Text, QStringLiteral(" "));
}

// With the draw flag false, TextRect only measures. The top, 2000 hundredths, is 75.59 pixels,
// rounded to 76. One line is added, the sum is converted back to hundredths and rounded, the top
// is subtracted, and the result is returned in the call's units. For example, with a 16-pixel
// line: 92 pixels → 2434 → 434 → 4.34 mm.
TEST_F(CanvasTest, MeasuringOnlyTextRectLeavesThePageAlone) {
  canvas.Font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 10, 0};
  const long double h = canvas.TextRect(QStringLiteral("one two three"), taLeftJustify, 10, 20, 100, 0, false,
                                        ucMillimeters);
  EXPECT_EQ(page().Count(), 0);
  const int linePx = QFontMetrics(canvas.Font.ToQFont(96)).height();
  const int top = static_cast<int>(mc::Round(2000 / 2540.0L * 96));
  const long double expected = (mc::Round((top + linePx) / 96.0L * 2540.0L) - 2000) / 100.0L;
  EXPECT_EQ(h, expected);
  // In centimetres the same height divided by 10.
  const long double cm = canvas.TextRect(QStringLiteral("one two three"), taLeftJustify, 1, 2, 10, 0, false,
                                         ucCentimeters);
  EXPECT_NEAR(static_cast<double>(cm), static_cast<double>(expected / 10), 1e-12);
}

// TextRect lowers Y2 to the bottom of the measured, wrapped text whenever the given Y2 lies above
// it, and it records the text box with top layout, word wrap and wrap base 0.
TEST_F(CanvasTest, TextRectBottomFollowsTheMeasuredText) {
  canvas.Font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 10, 0};
  // Y2 above the measured bottom: moved down to it.
  canvas.TextRect(QStringLiteral("a b c d e f g h i j k l m n o p"), taLeftJustify, 10, 20, 20, 20.5L, true,
                  ucMillimeters);
  const auto* moved = Last<TmcTextBoxObject>();
  EXPECT_GT(moved->Y2, 2050);
  EXPECT_TRUE(moved->WordWrap);
  EXPECT_EQ(moved->Layout, tlTop);
  EXPECT_EQ(moved->WordWrapBase, 0);
  // Y2 below it: kept.
  canvas.TextRect(QStringLiteral("short"), taCenter, 10, 20, 100, 90, true, ucMillimeters);
  EXPECT_EQ(Last<TmcTextBoxObject>()->Y2, 9000);
  EXPECT_EQ(Last<TmcTextBoxObject>()->Alignment, taCenter);
  // Y2 of exactly 0: the measured bottom.
  canvas.TextRect(QStringLiteral("short"), taLeftJustify, 10, 20, 100, 0, true, ucMillimeters);
  EXPECT_GT(Last<TmcTextBoxObject>()->Y2, 2000);
  // A label text box keeps a positive Y2 even above the text.
  canvas.LabelTextBox(QStringLiteral("a b c d e f g h i j k l m n o p"), taRightJustify, 10, 20, 20, 20.5L, tlBottom,
                      true, true, false, 2, 1.25L, ucMillimeters, outer, inner);
  const auto* label = Last<TmcTextBoxObject>();
  EXPECT_EQ(label->Y2, 2050);
  EXPECT_EQ(label->Layout, tlBottom);
  EXPECT_TRUE(label->WordWrap);
  EXPECT_FALSE(label->WordWrapGubun);
  EXPECT_EQ(label->WordWrapBase, 2);
  EXPECT_EQ(label->RowDist, 1.25L);
  EXPECT_EQ(label->Alignment, taRightJustify);
  EXPECT_EQ(label->Pen, canvas.Pen);
  EXPECT_EQ(label->OuterClip(), outer);
}

// NewPage moves the view to the new page, so after two calls page 3 receives the text. The object
// is also stamped with that number, which the {PAGE} text relies on.
TEST_F(CanvasTest, ObjectsGoToThePageOnViewWithItsNumber) {
  preview.NewPage();
  preview.NewPage();
  EXPECT_EQ(preview.PageNumber(), 3);
  canvas.TextOut(QStringLiteral("{PAGE}"), ucMillimeters, 1, 1);
  EXPECT_EQ(preview.Page(3).Count(), 1);
  EXPECT_EQ(preview.Page(1).Count(), 0);
  EXPECT_EQ(dynamic_cast<const TmcTextObject&>(*preview.Page(3).Objects[0]).PageNumber, 3);
}

// SetCanvasStyle copies the object's brush, its pen colour and style, and its pen width in
// millimetres. The pen record's third field is the width in 96-ppi pixels.
TEST(ObjectPrint, CanvasStyleComesFromTheObject) {
  TmcPreview preview;
  TTestRect object(0, 0, 1, 1);
  object.Brush = TMCBrush{0x123456, bsDiagCross};
  object.Pen = TMCPen{0x654321, psDashDot, pmCopy};
  object.FPenWidth = 0.8L;
  mc::SetCanvasStyle(preview.Canvas(), object);
  EXPECT_EQ(preview.Canvas().Brush, (TmcBrushRec{0x123456, bsDiagCross}));
  EXPECT_EQ(preview.Canvas().Pen, (TmcPenRec{0x654321, psDashDot, 3}));  // 0.8 mm at 96 ppi: 3.02 -> 3
  EXPECT_EQ(preview.Canvas().PenWidth, 0.8L);
  const TMCFont font{QStringLiteral("Courier New"), 11, 0x0000FF, fsItalic | fsUnderline};
  // ToCanvasFont reorders the fields (colour first) without changing their values.
  EXPECT_EQ(mc::ToCanvasFont(font), (TmcFont{0x0000FF, QStringLiteral("Courier New"), 11, fsItalic | fsUnderline}));
}

// Asking for page 5 of 2 shows one error box and leaves the view on page 2. Page(0) is also out of
// range, so it shows a second box and returns the current page.
TEST(Preview, PageLookupOutOfRangeShowsTheErrorAndKeepsTheView) {
  mc::TScopedMessages boxes;
  TmcPreview preview;
  preview.NewPage();
  preview.GoToPage(5);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("TmcPreview Error...\n\nPage is out of range."));
  EXPECT_EQ(preview.PageNumber(), 2);
  const TmcPage& p = preview.Page(0);
  EXPECT_EQ(p.PageNumber, 2);  // the current page instead
  EXPECT_EQ(boxes.boxes.size(), 2u);
}

// {PAGE} becomes the number passed in, everywhere it appears, and {NUMPAGES} becomes the page
// count, here 3. {TIME} expands to five characters. A field without its closing brace is left as
// text.
TEST(Preview, ExpandPageFields) {
  TmcPreview preview;
  preview.NewPage();
  preview.NewPage();
  EXPECT_EQ(preview.ExpandPageFields(QStringLiteral("{PAGE} of {NUMPAGES}, {PAGE}"), 2), QStringLiteral("2 of 3, 2"));
  EXPECT_EQ(preview.ExpandPageFields(QStringLiteral("{TIME}"), 1).size(), 5);
  EXPECT_FALSE(preview.ExpandPageFields(QStringLiteral("{DATE}"), 1).contains(QStringLiteral("{DATE}")));
  EXPECT_EQ(preview.ExpandPageFields(QStringLiteral("{PAGE"), 1), QStringLiteral("{PAGE"));
}

// The default paper is A4 in portrait order. Choosing landscape swaps width and height only when
// the paper is not already wider than high, and a named size chosen in landscape is stored in
// landscape order.
TEST(Preview, PaperSizesAndOrientation) {
  TmcPreview preview;
  EXPECT_EQ(preview.PaperWidth().Value(), 21000);
  EXPECT_EQ(preview.PaperHeight().Value(), 29700);
  preview.SetOrientation(mcLandscape);
  EXPECT_EQ(preview.PaperWidth().Value(), 29700);
  EXPECT_EQ(preview.PaperHeight().Value(), 21000);
  preview.SetOrientation(mcLandscape);  // already in landscape order: no swap
  EXPECT_EQ(preview.PaperWidth().Value(), 29700);
  preview.SetPaperSize(TmcPaperSize::Letter);
  EXPECT_EQ(preview.PaperWidth().Value(), 27940);
  EXPECT_EQ(preview.PaperHeight().Value(), 21590);
  preview.SetOrientation(mcPortrait);
  preview.SetPaperSize(TmcPaperSize::C5);  // wider than high, kept in portrait order
  EXPECT_EQ(preview.PaperWidth().Value(), 16300);
  // Custom paper without a size given is 0 × 0. SetPageSize then switches to Custom and, in
  // landscape, puts the larger side in the width. 15000 hundredths at 254 ppi is 1500 pixels.
  preview.SetPaperSize(TmcPaperSize::Custom);  // never given: 0 x 0
  EXPECT_EQ(preview.PaperWidth().Value(), 0);
  EXPECT_EQ(preview.PaperHeight().Value(), 0);
  preview.SetPageSize(ucCentimeters, 10, 15);
  EXPECT_EQ(preview.PaperSize(), TmcPaperSize::Custom);
  EXPECT_EQ(preview.PaperWidth().Value(), 10000);
  EXPECT_EQ(preview.PaperHeight().Value(), 15000);
  preview.SetOrientation(mcLandscape);
  preview.SetPageSize(ucMillimeters, 100, 150);  // landscape: width takes the height value
  EXPECT_EQ(preview.PaperWidth().Value(), 15000);
  EXPECT_EQ(preview.PaperHeight().Value(), 10000);
  EXPECT_EQ(preview.PaperPixels(254), QSize(1500, 1000));

  // Sheet codes map to paper sizes case-sensitively for A5 but not for Letter. Any code that is
  // not recognised falls back to A4.
  EXPECT_EQ(TmcPreview::PaperForSheetCode(QStringLiteral("A5")), TmcPaperSize::A5);
  EXPECT_EQ(TmcPreview::PaperForSheetCode(QStringLiteral("a5")), TmcPaperSize::A4);  // compared as they are
  EXPECT_EQ(TmcPreview::PaperForSheetCode(QStringLiteral("letter")), TmcPaperSize::Letter);
  EXPECT_EQ(TmcPreview::PaperForSheetCode(QStringLiteral("Legal")), TmcPaperSize::Legal);
  EXPECT_EQ(TmcPreview::PaperForSheetCode(QStringLiteral("X9")), TmcPaperSize::A4);
}

// Clear frees every page, rebuilds one empty page 1, and emits Cleared once. CanvasChange fires
// once for each of the three pages that existed.
TEST(Preview, ClearLeavesOneEmptyPage) {
  TmcPreview preview;
  int cleared = 0, changes = 0;
  QObject::connect(&preview, &TmcPreview::Cleared, [&cleared] { ++cleared; });
  preview.Canvas().Line(ucMillimeters, 0, 0, 1, 1);
  preview.NewPage();
  preview.NewPage();
  QObject::connect(&preview, &TmcPreview::CanvasChange, [&changes] { ++changes; });
  preview.Clear();
  EXPECT_EQ(preview.PageCount(), 1);
  EXPECT_EQ(preview.CurrentPage().Count(), 0);
  EXPECT_EQ(preview.PageNumber(), 1);
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(changes, 3);  // once per page freed
}

}  // namespace
