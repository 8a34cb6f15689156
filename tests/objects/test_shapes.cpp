// Shapes and tables: the kinds the factory makes, screen painting with the pen inset,
// outline hit testing, line placement and heads, gradient bands, table sizing, print
// recording, the property dialogs, and a rectangle's way from the drawing tool through a
// saved file to the printed page.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <set>

#include "files/DesignFile.h"
#include "objects/MCShapes.h"
#include "objects/ui/GradientPropertyDialog.h"
#include "objects/ui/ObjectEditors.h"
#include "objects/ui/ShapePropertyDialog.h"
#include "objects/ui/TablePropertyDialog.h"
#include "page/mcPageObjects.h"
#include "support/DesignerSupport.h"
#include "support/PrintSupport.h"

using objtest::Create;
using printtest::ObjectsOf;

namespace {

// Converts millimetres to the hundredths that recorded page objects use. For example, H(15) is
// 1500, as the plain rectangle below is recorded at 10 + 5 mm.
std::int32_t H(long double mm) { return mc::ToHundredths(mm, ucMillimeters); }

// Paints the designer's objects on a white image of the designer's client size.
QImage PaintObjects(TmcDesigner& designer, QSize size = QSize(400, 300)) {
  // The image is RGB32 and filled with white, so Ink can treat any other pixel as painted.
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  // Objects are painted in the designer's list order with one painter, so later objects cover
  // earlier ones.
  for (TMCGraphic* o : designer.Objects()) designer.PaintObject(p, *o);
  p.end();
  return img;
}

// Drops the top byte of the QRgb and counts any pixel that is not pure white as ink.
bool Ink(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; }

// The pixels from a to b, both included, whichever way they lie.
QRect Span(QPoint a, QPoint b) {
  // Normalising the corners lets callers give a line's ends in either order, and the QRect built
  // from two points includes both of them.
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

class Shapes : public objtest::DesignerTest {
 protected:
  // Creates an object of the given kind, sets its pixel bounds and shows it. A hidden object is
  // never hit, so tests that click need the Show.
  template <class T>
  T* Place(TObjectType kind, const QRect& r) {
    T* o = Create<T>(designer, kind);
    o->SetBoundsRect(r);
    o->Show();
    return o;
  }
};

// --- the kinds ----------------------------------------------------------------------

TEST_F(Shapes, FactoryMakesEachKindWithItsDefaults) {
  // objectKind groups the variants: a round rectangle is a rectangle object and an arrow is a line
  // object, and each takes its group's caption.
  const struct {
    TObjectType kind;
    TObjectType objectKind;
    const char* caption;
    TBrushStyle brush;
  } cases[] = {
      {otRect, otRect, "Rect", bsClear},         {otRoundRect, otRect, "Rect", bsClear},
      {otEllipse, otEllipse, "Circle", bsSolid}, {otLine, otLine, "Line", bsClear},
      {otArrow, otLine, "Line", bsClear},        {otGradRect, otGradRect, "Gradient", bsSolid},
      {otTable, otTable, "Table", bsClear},
  };
  for (const auto& c : cases) {
    TMCGraphic* o = designer.CreateObject(c.kind);
    ASSERT_NE(o, nullptr) << int(c.kind);
    EXPECT_EQ(o->ObjectKind, c.objectKind) << int(c.kind);
    EXPECT_EQ(o->KindCaption, QString::fromLatin1(c.caption)) << int(c.kind);
    EXPECT_EQ(o->Brush.Style, c.brush) << int(c.kind);
    // Every kind starts with a 0.2 mm pen.
    EXPECT_EQ(o->FPenWidth, 0.2L);
  }
  auto* round = Create<TMCRect>(designer, otRoundRect);
  // A fresh round rectangle has 2 mm radii, so it is round at once, while a plain rectangle is
  // not.
  EXPECT_EQ(round->RoundWidth, 2.0L);
  EXPECT_EQ(round->RoundHeight, 2.0L);
  EXPECT_TRUE(round->IsRound());
  EXPECT_FALSE(Create<TMCRect>(designer, otRect)->IsRound());
  auto* arrow = Create<TMCLine>(designer, otArrow);
  EXPECT_EQ(arrow->StartArrowStyle, asNone);
  // An arrow starts with a head only at its end, and with no direction until it is first placed.
  EXPECT_EQ(arrow->EndArrowStyle, asSolidArrow);
  EXPECT_EQ(arrow->LineDirection, ldNone);
  EXPECT_EQ(arrow->StartArrowSize, 1.0L);
  auto* gradient = Create<TMCGradRect>(designer, otGradRect);
  EXPECT_EQ(gradient->StartColor(), mc::clBlack);
  EXPECT_EQ(gradient->EndColor(), 0xFFFFFFu);
  EXPECT_EQ(gradient->Direction(), gdLeftToRight);
  EXPECT_EQ(gradient->Precision(), 100);
  EXPECT_FALSE(gradient->ShowFrame());
  auto* table = Create<TMCTable>(designer, otTable);
  EXPECT_EQ(table->Table.RowCount(), 3);
  EXPECT_EQ(table->Table.ColCount(), 3);
  // Row 0 of the default table must equal the listed default entry field for field.
  EXPECT_EQ(table->Table.Row(0), (TmcTableItem{false, 0, true, 0xFFFFFF}));
}

// --- rectangles -----------------------------------------------------------------------

TEST_F(Shapes, RectangleDraggedBackwardsIsTheSameObject) {
  // The QRect built from two inclusive corners is 100 x 60 pixels. RectLTRB gives the same box
  // with its corners swapped, and it must normalise to identical millimetre bounds.
  auto* a = Place<TMCRect>(otRect, QRect(QPoint(20, 30), QPoint(119, 89)));
  auto* b = Place<TMCRect>(otRect, RectLTRB(120, 90, 20, 30));
  EXPECT_EQ(a->FLeft, b->FLeft);
  EXPECT_EQ(a->FTop, b->FTop);
  EXPECT_EQ(a->FWidth, b->FWidth);
  EXPECT_EQ(a->FHeight, b->FHeight);
  EXPECT_EQ(a->BoundsRect(), QRect(20, 30, 100, 60));
}

TEST_F(Shapes, OutlineHitTesting) {
  // A 100 x 60 pixel rectangle at (50, 40): its pixels run from 50 to 149 and 40 to 99.
  auto* clear = Place<TMCRect>(otRect, QRect(50, 40, 100, 60));
  // With a clear brush, only a band 4 pixels either side of the edge hits. With any fill the
  // inside hits too, while the outer limit stays at 4 pixels.
  const struct {
    QPoint at;
    bool clearHit;
    bool filledHit;
  } cases[] = {
      {{100, 70}, false, true},  // the middle
      {{46, 70}, true, true},    // 4 pixels outside the left edge
      {{45, 70}, false, false},  // 5 pixels outside
      {{153, 70}, true, true},   // 4 pixels outside the right edge
      {{154, 70}, false, false},
      {{53, 70}, true, true},   // inside the band on the inner side
      {{54, 70}, false, true},  // just past it
      {{100, 36}, true, true},  // 4 above
      {{100, 35}, false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(clear->HitTest(c.at.x(), c.at.y()), c.clearHit) << c.at.x() << "," << c.at.y();
  // Any brush style other than clear makes the inside count, so the same points are checked again
  // with bsDiagCross.
  clear->Brush.Style = bsDiagCross;
  for (const auto& c : cases)
    EXPECT_EQ(clear->HitTest(c.at.x(), c.at.y()), c.filledHit) << c.at.x() << "," << c.at.y();
  // A hidden object is never hit, not even on its edge.
  clear->Hide();
  EXPECT_FALSE(clear->HitTest(50, 70));
}

TEST_F(Shapes, RoundCornersAndEllipsesAreMissedOutsideTheirFigure) {
  auto* round = Place<TMCRect>(otRoundRect, QRect(50, 40, 100, 60));
  round->RoundWidth = round->RoundHeight = 8;  // 30 pixel radii
  round->Brush.Style = bsSolid;
  // The middle of the top edge, 2 pixels inside, lies within the figure.
  EXPECT_TRUE(round->HitTest(100, 42));
  EXPECT_FALSE(round->HitTest(48, 42));  // the cut-off corner
  auto* ellipse = Place<TMCEllipse>(otEllipse, QRect(200, 40, 100, 60));
  EXPECT_TRUE(ellipse->HitTest(250, 70));    // filled by default
  EXPECT_FALSE(ellipse->HitTest(201, 41));   // outside the ellipse in its box
  ellipse->Brush.Style = bsClear;
  EXPECT_FALSE(ellipse->HitTest(250, 70));
  // With a clear brush only the outline hits: the centre misses, while the top of the ellipse at y
  // 41 hits.
  EXPECT_TRUE(ellipse->HitTest(250, 41));
  // Rubber-band selection meets the figure, not its box corner.
  EXPECT_FALSE(ellipse->IntersectsRect(QRect(195, 35, 8, 8), true));
  // This box straddles the top of the ellipse, where the figure reaches its box.
  EXPECT_TRUE(ellipse->IntersectsRect(QRect(245, 35, 10, 10), true));
  EXPECT_FALSE(round->IntersectsRect(QRect(45, 35, 6, 6), true));
  // With false as the last argument, a rectangle that encloses the whole box counts as meeting it.
  EXPECT_TRUE(ellipse->IntersectsRect(QRect(190, 30, 200, 200), false));
}

// The screen draws a rectangle as it prints (the page drawing at the screen's resolution): the
// outline, p pixels wide, is centred on the object's edges, half of it outside, as on the page.
// (The screen used to inset the figure by half the pen, which the printed page never did.)
TEST_F(Shapes, PaintingDrawsTheOutlineAsItPrints) {
  // At 96 pixels per inch, 0.8 mm is about 3.02 pixels and 1.06 mm about 4.01, which gives the
  // expected 3 and 4. 0.2 mm, about 0.76 pixels, gives 1.
  const struct {
    long double penMm;
    int pixels;
  } cases[] = {{0.2L, 1}, {0.8L, 3}, {1.06L, 4}};
  for (const auto& c : cases) {
    // Each case paints a single rectangle, so the ink bounds belong to that rectangle alone.
    designer.DeleteAllObjects();
    auto* r = Place<TMCRect>(otRect, QRect(20, 20, 60, 40));
    r->FPenWidth = c.penMm;
    ASSERT_EQ(r->OutlinePixels(), c.pixels);
    const QImage img = PaintObjects(designer);
    TmcPreview preview;
    // Clipping, header and footer are turned off, so the page image holds only the rectangle,
    // drawn at the origin because Print gets zero offsets.
    preview.ClippingEnabled = false;
    preview.Header.Visible = preview.Footer.Visible = false;
    r->Print(preview.Canvas(), 0, 0, 0, 0);
    // Page 1, drawn at 96 dpi and cut to the screen image's size, must equal the screen painting
    // pixel for pixel.
    const QImage page = printtest::DrawPageImage(preview, 1, 96).copy(img.rect());
    EXPECT_EQ(img.convertToFormat(QImage::Format_RGB32), page.convertToFormat(QImage::Format_RGB32)) << c.pixels;
    // The pen's pixels before the left edge: none for a hairline, half of a wider pen.
    EXPECT_EQ(objtest::InkBounds(img, 0xFFFFFF).left(), 20 - c.pixels / 2) << c.pixels;
    // The left edge at x 20 is inked for every pen width.
    EXPECT_TRUE(Ink(img, 20, 50)) << c.pixels;
    EXPECT_FALSE(Ink(img, 50, 40)) << c.pixels;  // clear fill
  }
  designer.DeleteAllObjects();
  auto* filled = Place<TMCRect>(otRoundRect, QRect(20, 20, 60, 40));
  filled->Brush = TMCBrush{0x0000FF, bsSolid};
  // With the pen clear, no outline spreads past the edges, so the ink must start exactly at the
  // object's corner.
  filled->Pen.Style = psClear;
  const QImage img = PaintObjects(designer);
  EXPECT_EQ(img.pixel(50, 40) & 0xFFFFFF, 0xFF0000u);  // red fill (0x00BBGGRR)
  EXPECT_FALSE(Ink(img, 20, 20));                      // rounded corner
  EXPECT_EQ(objtest::InkBounds(img, 0xFFFFFF).topLeft(), QPoint(20, 20));
}

TEST_F(Shapes, RectanglesAndEllipsesRecordTheirFigure) {
  TmcPreview preview;
  TmcCanvas& canvas = preview.Canvas();
  auto* plain = Create<TMCRect>(designer, otRect);
  plain->SetObjectBounds(5, 6, 40, 10);
  plain->Brush = TMCBrush{0x123456, bsCross};
  plain->Pen = TMCPen{0x654321, psDash, pmCopy};
  plain->FPenWidth = 0.5L;
  auto* round = Create<TMCRect>(designer, otRoundRect);
  round->SetObjectBounds(1, 2, 30, 20);
  round->RoundHeight = 3;
  auto* ellipse = Create<TMCEllipse>(designer, otEllipse);
  ellipse->SetObjectBounds(2, 3, 10, 12);
  // Print places each figure at the offset plus the object's bounds: X1 = (10 + 5) x 100 = 1500
  // and X2 = (10 + 5 + 40) x 100 = 5500. The same four numbers passed to LabelClipPair give the
  // clips the record must carry.
  plain->Print(canvas, 10, 20, 0.5L, 0.25L);
  round->Print(canvas, 10, 20, 0.5L, 0.25L);
  ellipse->Print(canvas, 10, 20, 0.5L, 0.25L);

  const TmcPage& page = preview.Page(1);
  ASSERT_EQ(page.Count(), 3);
  const auto* r = dynamic_cast<const TmcRectangleShape*>(page.Objects[0].get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(QRect(QPoint(r->X1, r->Y1), QPoint(r->X2, r->Y2)), QRect(QPoint(1500, 2600), QPoint(5500, 3600)));
  EXPECT_EQ(r->Brush, (TmcBrushRec{0x123456, bsCross}));
  EXPECT_EQ(r->Pen, (TmcPenRec{0x654321, psDash, 2}));
  EXPECT_EQ(r->PenWidth, 0.5L);
  TmcClipShape outer, inner;
  mc::LabelClipPair(designer.Sheet, 10, 20, 0.5L, 0.25L, outer, inner);
  EXPECT_EQ(r->OuterClip(), outer);
  EXPECT_EQ(r->InnerClip(), inner);
  // The outer clip's left edge is the offset less the first extra argument: 10 - 0.5 = 9.5.
  EXPECT_EQ(outer.X1, 9.5L);

  // The page's corner ellipse is twice the radii, as the screen draws it.
  const auto* rr = dynamic_cast<const TmcRoundRectShape*>(page.Objects[1].get());
  ASSERT_NE(rr, nullptr);
  // The left edge is 10 + 1 = 11 mm and the bottom is 20 + 2 + 20 = 42 mm.
  EXPECT_EQ(rr->X1, H(11));
  EXPECT_EQ(rr->Y2, H(42));
  // The default 2 mm width is recorded as 400 and the 3 mm height as 600, each twice its radius in
  // hundredths.
  EXPECT_EQ(rr->RoundWidth, 400);
  EXPECT_EQ(rr->RoundHeight, 600);
  EXPECT_FALSE(rr->CuttingLine);
  EXPECT_EQ(rr->Brush.Style, bsClear);

  const auto* e = dynamic_cast<const TmcEllipseShape*>(page.Objects[2].get());
  ASSERT_NE(e, nullptr);
  // The ellipse box at (2, 3), sized 10 x 12, plus the offset (10, 20) runs from 12 to 22 mm
  // across and from 23 to 35 mm down.
  EXPECT_EQ(QRect(QPoint(e->X1, e->Y1), QPoint(e->X2, e->Y2)), QRect(QPoint(1200, 2300), QPoint(2200, 3500)));
  EXPECT_FALSE(e->CuttingLine);
}

// A rectangle's whole way: the drawing tool makes it, the design is saved and read
// again, and the print run records it on every label.
TEST_F(Shapes, RectangleGoesFromTheToolThroughAFileToThePage) {
  // Collects editor requests for the test's lifetime, so the check after drawing can see that
  // creating the object asked for none.
  mc::TScopedEditors editors;
  designer.DrawObjectType = otRoundRect;
  // DrawObjectAt takes the drag's two pixel corners and returns the object it created.
  TMCGraphic* drawn = designer.DrawObjectAt(QPoint(38, 76), QPoint(189, 151));
  ASSERT_NE(drawn, nullptr);
  auto* rect = dynamic_cast<TMCRect*>(drawn);
  ASSERT_NE(rect, nullptr);
  EXPECT_TRUE(editors.requests.empty());  // creating opens no dialog
  rect->Brush = TMCBrush{0x00FF00, bsSolid};
  rect->FPenWidth = 0.35L;
  rect->RoundWidth = 1.5L;
  const long double left = rect->FLeft, top = rect->FTop, width = rect->FWidth, height = rect->FHeight;
  EXPECT_NEAR(static_cast<double>(left), 10.05, 0.01);  // 38 px at 96 ppi

  // The design is written to bytes and read into a separate designer, so every value checked below
  // has passed through the file.
  const QByteArray file = mc::DesignFileBytes(designer);
  TmcDesigner loaded;
  ASSERT_EQ(mc::ReadDesign(loaded, file).Result, mc::TDesignRead::Ok);
  ASSERT_EQ(loaded.ObjectCount(), 1);
  auto* back = dynamic_cast<TMCRect*>(loaded.Objects()[0]);
  ASSERT_NE(back, nullptr);
  // A round rectangle reads back with the rectangle ObjectKind, as the factory gives it; its
  // roundness is carried by the radii.
  EXPECT_EQ(back->ObjectKind, otRect);
  EXPECT_EQ(back->FLeft, left);
  EXPECT_EQ(back->FTop, top);
  EXPECT_EQ(back->FWidth, width);
  EXPECT_EQ(back->FHeight, height);
  EXPECT_EQ(back->RoundWidth, 1.5L);
  // RoundHeight was never changed and keeps its 2 mm default through the file.
  EXPECT_EQ(back->RoundHeight, 2.0L);
  EXPECT_EQ(back->Brush, (TMCBrush{0x00FF00, bsSolid}));
  EXPECT_EQ(back->FPenWidth, 0.35L);
  EXPECT_TRUE(back->Visible());

  TmcPreview preview;
  preview.SetPaperSize(TmcPaperSize::A4);
  TmcPrintSettings settings;
  settings.PrintUnit = 1;
  settings.LabelCount = 1;
  TmcPrintEngine engine(loaded, settings);
  engine.PrintToPreview(preview, false, false, false);
  const auto shapes = ObjectsOf<TmcRoundRectShape>(preview.Page(1));
  ASSERT_EQ(shapes.size(), 1u);
  const QPointF origin = engine.LabelOrigin(0, 0, 0, 0, 297);
  // The expected positions are the label origin plus the millimetres stored before saving,
  // converted with H.
  EXPECT_EQ(shapes[0]->X1, H(origin.x() + left));
  EXPECT_EQ(shapes[0]->Y1, H(origin.y() + top));
  EXPECT_EQ(shapes[0]->X2, H(origin.x() + left + width));
  // The 1.5 mm RoundWidth is recorded as 300, twice the radius, just as on a single print.
  EXPECT_EQ(shapes[0]->RoundWidth, 300);
  EXPECT_EQ(shapes[0]->Brush, (TmcBrushRec{0x00FF00, bsSolid}));
}

TEST_F(Shapes, RoundRectangleDragFrameHasItsCorners) {
  auto* round = Place<TMCRect>(otRoundRect, QRect(20, 20, 100, 60));
  // The 5 mm radii are large enough that the frame's corner pixel is cut off.
  round->RoundWidth = round->RoundHeight = 5;
  round->Hide();
  designer.Editing().Track(*round).BeginMove(30, 30);
  // Moving from (30, 30) to (40, 40) shifts the frame by 10 pixels each way, so the frame starts
  // at (30, 30) with the object's size.
  designer.Editing().Track(*round).MoveTrack(40, 40);
  ASSERT_EQ(designer.Editing().Track(*round).Frames().size(), 1u);
  QImage img(200, 150, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  // Only the drag frames are painted here, onto a fresh white image.
  designer.PaintDragFrames(p, designer.Editing().Track(*round));
  p.end();
  EXPECT_EQ(objtest::InkBounds(img, 0xFFFFFF), QRect(30, 30, 100, 60));
  EXPECT_FALSE(Ink(img, 30, 30));  // the corner is rounded off
  // Cancelling the move leaves no frames behind.
  designer.Editing().Track(*round).CancelMove();
  EXPECT_TRUE(designer.Editing().Track(*round).Frames().empty());
}

// --- lines ------------------------------------------------------------------------------

TEST_F(Shapes, FirstPlacementTakesTheDirectionOfTheDrag) {
  // Each case gives the drag's start and end, the direction the first placement must take and the
  // ends the line must then report.
  const struct {
    QPoint from, to;
    // A vertical drag downwards takes ldLTRB and one upwards takes ldLBRT.
    TLineDirection direction;
    QPoint start, end;
  } cases[] = {
      {{40, 50}, {140, 100}, ldLTRB, {40, 50}, {140, 100}},
      {{40, 100}, {140, 50}, ldLBRT, {40, 100}, {140, 50}},
      {{140, 100}, {40, 50}, ldRBLT, {140, 100}, {40, 50}},  // bottom-right to top-left
      {{140, 50}, {40, 100}, ldRTLB, {140, 50}, {40, 100}},
      {{40, 50}, {40, 150}, ldLTRB, {40, 50}, {40, 150}},
      {{40, 150}, {40, 50}, ldLBRT, {40, 150}, {40, 50}},
  };
  for (const auto& c : cases) {
    auto* line = Create<TMCLine>(designer, otLine);
    // RectLTRB keeps the corners in drag order, unnormalised, so the line can read its direction
    // from them.
    line->SetBoundsRect(RectLTRB(c.from.x(), c.from.y(), c.to.x(), c.to.y()));
    EXPECT_EQ(line->LineDirection, c.direction) << c.from.x() << "," << c.from.y();
    const auto ends = line->EndsPixels();
    EXPECT_EQ(ends[0], c.start);
    EXPECT_EQ(ends[1], c.end);
    // The object box is the line's box grown by 5 mm; GetBoundsRect answers the line's box.
    EXPECT_EQ(line->GetBoundsRect(), Span(c.from, c.to).adjusted(0, 0, -1, -1));
    // 5 mm is taken off the smaller x. For x 40, 40 x 25.4 / 96 is about 10.58 mm, so FLeft is
    // about 5.58.
    EXPECT_NEAR(static_cast<double>(line->FLeft), std::min(c.from.x(), c.to.x()) * 25.4 / 96 - 5, 1e-9);
    // The width gains 5 mm on each side: a 100 pixel span is about 26.46 mm, so FWidth is about
    // 36.46.
    EXPECT_NEAR(static_cast<double>(line->FWidth), std::abs(c.to.x() - c.from.x()) * 25.4 / 96 + 10, 1e-9);
  }
}

TEST_F(Shapes, LineHitTestingFollowsTheSegment) {
  auto* line = Place<TMCLine>(otLine, RectLTRB(100, 100, 200, 150));
  // t = MmToPixels(0.1) + 4 = 4.
  const struct {
    QPoint at;
    bool hit;
  } cases[] = {
      {{150, 125}, true},  {{150, 129}, true},   // distance 3.6
      {{150, 131}, false},                       // distance 5.4
      {{96, 98}, true},    {{95, 98}, false},    // past the start, outside the grown box
      {{204, 152}, true},  {{205, 152}, false},  // past the end
      {{110, 140}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(line->HitTest(c.at.x(), c.at.y()), c.hit) << c.at.x() << "," << c.at.y();
  line->FPenWidth = 4;  // t = 8 + 4
  // (150, 136) lies about 9.8 pixels from the segment: outside the old band of 4, but inside the
  // widened band of 12.
  EXPECT_TRUE(line->HitTest(150, 136));
  // A line whose ends coincide is never hit.
  auto* dot = Place<TMCLine>(otLine, QRect(300, 200, 0, 0));
  EXPECT_FALSE(dot->HitTest(300, 200));
  // Rubber-band selection meets the segment, not the box.
  EXPECT_TRUE(line->IntersectsRect(QRect(145, 120, 10, 10), true));
  // This box holds no point of the segment, although it lies within the line's box.
  EXPECT_FALSE(line->IntersectsRect(QRect(100, 135, 20, 20), true));
}

TEST_F(Shapes, MovingKeepsTheSizeAndResizingTurnsTheDirection) {
  auto* line = Place<TMCLine>(otLine, RectLTRB(100, 100, 200, 150));
  const long double width = line->FWidth, height = line->FHeight;
  // The move begins at (150, 125) and ends at (170, 145), so the line shifts by 20 pixels each
  // way. Its box corner goes from (100, 100) to (120, 120), and the MoveTrack in between adds
  // nothing to that.
  designer.Editing().Track(*line).BeginMove(150, 125);
  designer.Editing().Track(*line).MoveTrack(160, 135);
  designer.Editing().Track(*line).EndMove(170, 145);
  EXPECT_EQ(line->FWidth, width);
  EXPECT_EQ(line->FHeight, height);
  EXPECT_EQ(line->GetBoundsRect().topLeft(), QPoint(120, 120));
  // A finished move leaves no drag frames.
  EXPECT_TRUE(designer.Editing().Track(*line).Frames().empty());

  // Dragging the end (bottom-right handle) past the start to its upper left.
  designer.Editing().Track(*line).BeginResize(220, 170, 8);
  // The end crosses to the upper left of the start, so the direction turns to ldRBLT while the
  // start stays put.
  designer.Editing().Track(*line).EndResize(60, 70);
  EXPECT_EQ(line->LineDirection, ldRBLT);
  const auto ends = line->EndsPixels();
  EXPECT_EQ(ends[0], QPoint(120, 120));  // the start stays
  EXPECT_EQ(ends[1], QPoint(60, 70));

  // A locked line ignores the resize, so its end and its direction stay unchanged.
  line->Locked = true;
  designer.Editing().Track(*line).BeginResize(60, 70, 1);
  designer.Editing().Track(*line).EndResize(0, 0);
  EXPECT_EQ(line->EndsPixels()[1], QPoint(60, 70));
  EXPECT_EQ(line->LineDirection, ldRBLT);
}

TEST_F(Shapes, ShiftKeepsALineHorizontalOrVertical) {
  auto* line = Place<TMCLine>(otLine, RectLTRB(100, 100, 200, 150));
  // The ShiftPressed hook is static and shared by every TDragTrack, so it is saved, made to report
  // Shift as held, and put back at the end.
  const auto saved = TDragTrack::ShiftPressed;
  TDragTrack::ShiftPressed = [] { return true; };
  designer.Editing().Track(*line).BeginMove(100, 100);
  int x = 130, y = 110;
  // From the move's start at (100, 100), an offset of 30 across and 10 down is snapped to
  // horizontal, giving (130, 100).
  designer.Editing().Track(*line).ConstrainToShift(x, y);
  EXPECT_EQ(QPoint(x, y), QPoint(130, 100));
  x = 105, y = 160;
  // An offset of 5 across and 60 down is snapped to vertical, giving (100, 160).
  designer.Editing().Track(*line).ConstrainToShift(x, y);
  EXPECT_EQ(QPoint(x, y), QPoint(100, 160));
  designer.Editing().Track(*line).CancelMove();
  TDragTrack::ShiftPressed = saved;
}

TEST_F(Shapes, HeadsPointOutwardsAndOddStylesDrawNothing) {
  // A vertical line drawn downwards: the start head uses the angle pi / 2, the end head the
  // opposite one; drawn upwards, the other way round.
  EXPECT_DOUBLE_EQ(TmcArrowObject::HeadAngles(QPoint(50, 10), QPoint(50, 90))[0], M_PI / 2);
  EXPECT_DOUBLE_EQ(TmcArrowObject::HeadAngles(QPoint(50, 10), QPoint(50, 90))[1], -M_PI / 2);
  EXPECT_DOUBLE_EQ(TmcArrowObject::HeadAngles(QPoint(50, 90), QPoint(50, 10))[0], -M_PI / 2);
  // Each case gives the drag, the head style used at both ends and whether the screen draws heads
  // for that style.
  const struct {
    QRect drag;  // as dragged
    std::uint8_t style;
    bool drawsHeads;
  } cases[] = {
      {RectLTRB(100, 40, 100, 200), asSolidArrow, true},  // vertical, downwards
      {RectLTRB(100, 200, 100, 40), asSolidArrow, true},  // vertical, upwards
      {RectLTRB(40, 100, 300, 100), asSolidArrow, true},
      {RectLTRB(300, 160, 40, 60), asEllipse, true},
      {RectLTRB(40, 100, 300, 100), asSolidArrow2, false},
      {RectLTRB(40, 100, 300, 100), asDiamond, false},
  };
  for (const auto& c : cases) {
    designer.DeleteAllObjects();
    auto* line = Place<TMCLine>(otLine, c.drag);
    line->StartArrowStyle = line->EndArrowStyle = c.style;
    line->StartArrowSize = line->EndArrowSize = 3;  // 11 pixels
    const auto ends = line->EndsPixels();
    const QImage img = PaintObjects(designer, QSize(400, 300));
    const QRect ink = objtest::InkBounds(img, 0xFFFFFF);
    const QRect segment = Span(ends[0], ends[1]);
    // For styles without drawn heads, the ink is exactly the segment's box.
    if (!c.drawsHeads) {
      EXPECT_EQ(ink, segment) << int(c.style);
      continue;
    }
    // Each head lies on the line's side of its end: the ink never passes an end.
    const bool vertical = ends[0].x() == ends[1].x();
    if (vertical) {
      EXPECT_EQ(ink.top(), segment.top()) << c.drag.y();
      EXPECT_EQ(ink.bottom(), segment.bottom()) << c.drag.y();
      EXPECT_GE(ink.width(), 5) << c.drag.y();  // the heads are there
    } else if (c.style == asSolidArrow) {
      EXPECT_EQ(ink.left(), segment.left());
      EXPECT_EQ(ink.right(), segment.right());
    } else {
      EXPECT_TRUE(Ink(img, ends[0].x() + 3, ends[0].y() + 3));  // a filled circle about the end
    }
  }
}

TEST_F(Shapes, LinesRecordALineOrAnArrow) {
  TmcPreview preview;
  auto* line = Create<TMCLine>(designer, otLine);
  line->SetObjectBounds(10, 20, 40, 30);  // line box (15, 25) - (45, 45)
  line->LineDirection = ldLBRT;
  // The page coordinates are the offset (7, 15), plus the object box, plus the line box inside it.
  line->Print(preview.Canvas(), 7, 15, 0, 0);
  auto* arrow = Create<TMCLine>(designer, otArrow);
  arrow->SetObjectBounds(10, 20, 40, 30);
  arrow->LineDirection = ldRTLB;
  arrow->StartArrowStyle = asDiamond;  // recorded although the screen draws no such head
  arrow->StartArrowSize = 2.5L;
  arrow->Print(preview.Canvas(), 7, 15, 0, 0);

  const TmcPage& page = preview.Page(1);
  ASSERT_EQ(page.Count(), 2);
  const auto* l = dynamic_cast<const TmcLineObject*>(page.Objects[0].get());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Kind, okLine);
  EXPECT_EQ(QPoint(l->X1, l->Y1), QPoint(H(7 + 10 + 5), H(15 + 20 + 25)));  // left-bottom
  EXPECT_EQ(QPoint(l->X2, l->Y2), QPoint(H(7 + 10 + 35), H(15 + 20 + 5)));  // right-top
  const auto* a = dynamic_cast<const TmcArrowObject*>(page.Objects[1].get());
  ASSERT_NE(a, nullptr);
  // ldRTLB starts at the right-top corner, at 7 + 10 + 35 = 52 and 15 + 20 + 5 = 40, and ends at
  // the left-bottom corner (22, 60).
  EXPECT_EQ(QPoint(a->X1, a->Y1), QPoint(H(52), H(40)));  // right-top
  EXPECT_EQ(QPoint(a->X2, a->Y2), QPoint(H(22), H(60)));
  EXPECT_EQ(a->StartHead, asDiamond);
  // Head sizes are recorded in hundredths: the 2.5 set here becomes 250, and the end's default of
  // 1 becomes 100.
  EXPECT_EQ(a->StartSize.Value(), 250);
  EXPECT_EQ(a->EndHead, asSolidArrow);
  EXPECT_EQ(a->EndSize.Value(), 100);
  EXPECT_EQ(a->LineDirection, ldRTLB);
}

// --- gradients --------------------------------------------------------------------------

std::vector<QRgb> Row(const QImage& img, int y) {
  // Collects one row's colours with the top byte dropped, so they compare against 0xRRGGBB
  // literals.
  std::vector<QRgb> out;
  for (int x = 0; x < img.width(); ++x) out.push_back(img.pixel(x, y) & 0xFFFFFF);
  return out;
}

TEST(Gradient, BandsFollowTheRule) {
  // Each case gives the image width, precision, direction, the number of distinct colours in a
  // row, and the colours of the first and last pixel.
  const struct {
    int width, precision;
    TGradDirection direction;
    std::size_t colours;
    QRgb first, last;
  } cases[] = {
      {10, 100, gdLeftToRight, 10, 0x000000, 0xFFFFFF},  // a 10 pixel gradient draws 10 bands
      {100, 4, gdLeftToRight, 4, 0x000000, 0xFFFFFF},
      {100, 4, gdRightToLeft, 4, 0xFFFFFF, 0x000000},
      {100, 1, gdLeftToRight, 1, 0x000000, 0x000000},  // precision 1: plain start colour
      {100, 0, gdRightToLeft, 1, 0x000000, 0x000000},
  };
  for (const auto& c : cases) {
    QImage img(c.width, 4, QImage::Format_RGB32);
    // The image is filled red first, so any pixel the gradient leaves unpainted adds an extra
    // colour to the count.
    img.fill(Qt::red);
    QPainter p(&img);
    mc::PaintGradient(p, img.rect(), mc::clBlack, mc::clWhite, c.direction, c.precision);
    p.end();
    const auto row = Row(img, 2);
    // Counting the distinct colours in row 2 counts the bands.
    EXPECT_EQ(std::set<QRgb>(row.begin(), row.end()).size(), c.colours) << c.width << "/" << c.precision;
    EXPECT_EQ(row.front(), c.first) << c.precision;
    EXPECT_EQ(row.back(), c.last) << c.precision;
  }
  // Vertical: bands across the height; the colour of band i is start + MulDiv(i, d, n - 1).
  QImage img(3, 30, QImage::Format_RGB32);
  QPainter p(&img);
  // With n = 3 and d = 0xF0 - 0x10 = 0xE0, band 1 is 0x10 + MulDiv(1, 0xE0, 2) = 0x80. Each band
  // is 10 pixels tall, so rows 0, 15 and 29 fall in bands 0, 1 and 2. The low byte of the
  // 0x00BBGGRR colour shows as the QRgb's red.
  mc::PaintGradient(p, img.rect(), 0x000010, 0x0000F0, gdTopToBottom, 3);
  p.end();
  EXPECT_EQ(img.pixel(1, 0) & 0xFFFFFF, 0x100000u);
  EXPECT_EQ(img.pixel(1, 15) & 0xFFFFFF, 0x800000u);
  EXPECT_EQ(img.pixel(1, 29) & 0xFFFFFF, 0xF00000u);
  QImage empty(5, 5, QImage::Format_RGB32);
  empty.fill(Qt::red);
  QPainter q(&empty);
  // A zero-width rectangle paints nothing, so the red fill survives.
  mc::PaintGradient(q, QRect(1, 1, 0, 3), mc::clBlack, mc::clWhite, gdLeftToRight, 10);
  q.end();
  EXPECT_EQ(empty.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(Shapes, GradientPaintsRepaintsAndRecords) {
  auto* g = Place<TMCGradRect>(otGradRect, QRect(10, 10, 50, 20));
  int repaints = 0;
  QObject::connect(&designer, &TmcDesigner::Repaint, [&] { ++repaints; });
  // Setting the precision to its current value of 100 emits no Repaint, while each real change
  // emits one.
  g->SetPrecision(100);
  EXPECT_EQ(repaints, 0);  // unchanged
  g->SetPrecision(5);
  g->SetShowFrame(true);
  EXPECT_EQ(repaints, 2);
  const QImage img = PaintObjects(designer);
  // x 11 lies just inside the frame at x 10, in the first band, which has the black start colour.
  EXPECT_EQ(img.pixel(11, 20) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(img.pixel(59, 20) & 0xFFFFFF, 0x000000u);  // the frame
  EXPECT_EQ(img.pixel(58, 20) & 0xFFFFFF, 0xFFFFFFu);  // the last band

  TmcPreview preview;
  g->SetStartColor(0x0000FF);
  g->SetDirection(gdBottomToTop);
  // Print records the colours, direction, precision and frame as set, with the box at the offset
  // plus the millimetre bounds.
  g->Print(preview.Canvas(), 7, 15, 0, 0);
  const auto* s = ObjectsOf<TmcGradRectShape>(preview.Page(1)).at(0);
  EXPECT_EQ(s->StartColor, 0x0000FFu);
  EXPECT_EQ(s->EndColor, 0xFFFFFFu);
  EXPECT_EQ(s->Direction, gdBottomToTop);
  EXPECT_EQ(s->Precision, 5);
  EXPECT_TRUE(s->ShowFrame);
  EXPECT_EQ(s->X1, H(7 + g->FLeft));
  EXPECT_EQ(s->Y2, H(15 + g->FTop + g->FHeight));
}

// The screen and the printed page band a gradient alike.
TEST_F(Shapes, GradientBandsOnScreenAndOnThePageAgree) {
  auto* g = Place<TMCGradRect>(otGradRect, QRect(0, 0, 120, 20));
  g->SetStartColor(0x203040);
  g->SetEndColor(0xF0E0D0);
  // Seven bands across 120 pixels, running right to left between two distinct end colours.
  g->SetPrecision(7);
  g->SetDirection(gdRightToLeft);
  const QImage screen = PaintObjects(designer, QSize(120, 20));
  TmcPreview preview;
  g->Print(preview.Canvas(), 0, 0, 0, 0);
  QImage page(120, 20, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  // The recorded page object draws itself from the origin at 96 dpi, the same resolution as the
  // screen.
  preview.Page(1).Objects.at(0)->Draw(p, 96, preview, QPoint(0, 0));
  p.end();
  // Collapses row 10 into the sequence of its band colours, so the comparison checks the colours
  // and their order but not the band widths.
  auto runs = [](const QImage& img) {
    std::vector<QRgb> out;
    for (QRgb c : Row(img, 10))
      if (out.empty() || out.back() != c) out.push_back(c);
    return out;
  };
  EXPECT_EQ(runs(screen).size(), 7u);
  EXPECT_EQ(runs(screen), runs(page));
}

// --- tables -------------------------------------------------------------------------------

TEST(TableList, Operations) {
  TmcTableList t;
  t.DeleteRow(0);  // nothing when empty
  EXPECT_EQ(t.RowCount(), 0);
  // An empty list has no loose row, so AllRowsFixed is true.
  EXPECT_TRUE(t.AllRowsFixed());
  t.SetRowCount(3);
  t.SetColCount(2);
  EXPECT_EQ(t.RowCount(), 3);
  // Rows added by SetRowCount are default entries.
  EXPECT_EQ(t.Row(2), TmcTableItem{});
  t.Row(0).Size = 1;
  t.Row(1).Size = 2;
  t.Row(2).Size = 3;
  // Deleting row 1 shifts the row of size 3 down into its place.
  t.DeleteRow(1);
  EXPECT_EQ(t.Row(1).Size, 3);
  t.DeleteRow(99);  // past the end: the last
  ASSERT_EQ(t.RowCount(), 1);
  EXPECT_EQ(t.Row(0).Size, 1);
  t.AddRow();
  t.AddCol();
  EXPECT_EQ(t.RowCount(), 2);
  EXPECT_EQ(t.ColCount(), 3);
  // With one of three columns fixed, two stay loose.
  t.Col(0).Fixed = true;
  EXPECT_FALSE(t.AllColsFixed());
  EXPECT_EQ(t.LooseColCount(), 2);
  // Shrinking to one column keeps only column 0, which is fixed, so every column is fixed.
  t.SetColCount(1);
  EXPECT_TRUE(t.AllColsFixed());
  EXPECT_EQ(t.LooseColCount(), 0);
  // A negative count empties the list rather than failing.
  t.SetRowCount(-4);
  EXPECT_EQ(t.RowCount(), 0);
  // Row() checks its index and throws std::out_of_range on an empty list.
  EXPECT_THROW(t.Row(0), std::out_of_range);
}

TEST_F(Shapes, TableSizing) {
  // px and mm convert between millimetres and the designer's pixels. TableLineSizes takes the
  // length in pixels and answers the sizes and the total in millimetres.
  auto px = [this](long double mm) { return designer.MmToPixels(mm); };
  auto mm = [this](long double p) { return designer.PixelsToMm(p); };
  // A fixed 30 mm entry and a default, loose one.
  TmcTableItem fixed{true, 30, true, 0};
  TmcTableItem loose{};
  // Fixed rows longer than the object: the others get nothing, the total is the fixed sum.
  auto a = mc::TableLineSizes({fixed, loose, fixed}, px(50), px, mm);
  EXPECT_EQ(a.Sizes, (std::vector<long double>{30, 0, 30}));
  EXPECT_EQ(a.Total, 60);
  // Two loose rows and no fixed ones share the length equally.
  auto b = mc::TableLineSizes({loose, loose}, 100, px, mm);
  EXPECT_EQ(b.Sizes[0], b.Sizes[1]);
  EXPECT_EQ(b.Total, mm(100));
  EXPECT_NEAR(static_cast<double>(b.Sizes[0] * 2), static_cast<double>(mm(100)), 1e-12);
  // A loose line next to a fixed one gets the length left over: the 50 mm, converted to pixels and
  // back, less 30.
  auto c = mc::TableLineSizes({fixed, loose}, px(50), px, mm);
  EXPECT_NEAR(static_cast<double>(c.Sizes[1]), static_cast<double>(mm(px(50)) - 30), 1e-12);
  auto d = mc::TableLineSizes({fixed}, px(50), px, mm);
  // A single fixed line is its own total even with 50 mm available.
  EXPECT_EQ(d.Total, 30);
}

TEST_F(Shapes, TablePaintsItsLinesAndRecordsItsList) {
  auto* t = Place<TMCTable>(otTable, QRect(10, 10, 91, 61));
  // Row 1 is made opaque with a colour, so its background gets painted.
  t->Table.Row(1).Transparent = false;
  t->Table.Row(1).Color = 0xFF0000;  // blue
  const QImage img = PaintObjects(designer);
  // 91 px less the 1 px pen plus 1: three 30 1/3 px columns; the inner lines at 30 and 61.
  EXPECT_EQ(objtest::InkBounds(img, 0xFFFFFF), QRect(10, 10, 91, 61));
  EXPECT_TRUE(Ink(img, 10 + 30, 15));
  EXPECT_TRUE(Ink(img, 10 + 61, 15));
  EXPECT_FALSE(Ink(img, 10 + 45, 15));
  EXPECT_EQ(img.pixel(30, 40) & 0xFFFFFF, 0x0000FFu);  // the middle row's background
  // Any point in the box hits, as do points up to 4 pixels outside it: (6, 6) hits and (5, 6) does
  // not.
  EXPECT_FALSE(t->HitTest(200, 40));
  EXPECT_TRUE(t->HitTest(55, 40));  // anywhere inside
  EXPECT_TRUE(t->HitTest(6, 6));
  EXPECT_FALSE(t->HitTest(5, 6));

  TmcPreview preview;
  t->Print(preview.Canvas(), 7, 15, 0, 0);
  const auto* s = ObjectsOf<TmcTableShape>(preview.Page(1)).at(0);
  // The recorded shape carries the whole row and column list, equal to the table's.
  EXPECT_EQ(s->Table, t->Table);
  EXPECT_EQ(s->X1, H(7 + t->FLeft));
  EXPECT_EQ(s->X2, H(7 + t->FLeft + t->FWidth));
}

// --- property dialogs ---------------------------------------------------------------------

class ShapeEditors : public Shapes {
 protected:
  // Registers the object editors, so Edit in these tests opens the property dialogs.
  void SetUp() override {
    Shapes::SetUp();
    RegisterObjectEditors();
  }
  // Schedules an answer to the next modal dialog. The zero-delay timer fires once the dialog's
  // event loop runs; it finds the active modal widget, lets before change its controls, then
  // accepts or rejects it. If no modal dialog is active, the ASSERT fails and returns from the
  // lambda.
  static void AnswerNextDialog(bool accept, std::function<void(QDialog&)> before = {}) {
    QTimer::singleShot(0, [accept, before] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      if (before) before(*d);
      accept ? d->accept() : d->reject();
    });
  }
};

TEST_F(ShapeEditors, ShapesOpenTheirDialogForPropertiesOnlyAndAlwaysAnswerTrue) {
  mc::TScopedEditors editors;
  // Recorded requests answer false by default, which the rectangle and the gradient ignore.
  editors.DefaultAnswer = false;
  auto* rect = Create<TMCRect>(designer, otRect);
  // A rectangle opens nothing when it is created, and it still answers true.
  EXPECT_TRUE(rect->Edit(emCreate));
  EXPECT_TRUE(editors.requests.empty());
  EXPECT_TRUE(rect->Edit(emProperties));
  ASSERT_EQ(editors.requests.size(), 1u);
  EXPECT_EQ(editors.requests[0].kind, QStringLiteral("Line Property"));
  EXPECT_TRUE(Create<TMCGradRect>(designer, otGradRect)->Edit(emProperties));
  EXPECT_EQ(editors.requests.back().kind, QStringLiteral("Gradient Property"));
  // The table answers the dialog's result, so a cancelled creation makes no table.
  auto* table = Create<TMCTable>(designer, otTable);
  // The table passes on the default false answer.
  EXPECT_FALSE(table->Edit(emCreate));
  EXPECT_EQ(editors.requests.back().kind, QStringLiteral("Table Property"));
  const int before = designer.ObjectCount();
  // With the dialog refused, interactive creation returns nullptr and leaves the object count as
  // it was.
  EXPECT_EQ(designer.CreateObjectInteractive(otTable, QRect(0, 0, 100, 50)), nullptr);
  EXPECT_EQ(designer.ObjectCount(), before);
  // Once requests answer true, the same creation yields a table.
  editors.Answer(true);
  EXPECT_NE(designer.CreateObjectInteractive(otTable, QRect(0, 0, 100, 50)), nullptr);
}

TEST_F(ShapeEditors, ShapeDialogCaptionsAndRanges) {
  const struct {
    TObjectType kind;
    const char* caption;
    bool corners, arrows;
  } cases[] = {
      {otRect, "Rect property", true, false},       {otRoundRect, "Round Rect Property", true, false},
      {otEllipse, "Circle property", false, false}, {otLine, "Line property", false, true},
      {otArrow, "Arrow property", false, true},
  };
  for (const auto& c : cases) {
    auto* shape = dynamic_cast<TMCShape*>(designer.CreateObject(c.kind));
    ASSERT_NE(shape, nullptr);
    TfmShapeProperty dialog(*shape);
    EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption));
    // The corner box is enabled only for the rectangle kinds, and the arrow box only for the line
    // kinds.
    EXPECT_EQ(dialog.CornerBox->isEnabled(), c.corners) << c.caption;
    EXPECT_EQ(dialog.ArrowBox->isEnabled(), c.arrows) << c.caption;
    // The edits carry the same limits the properties apply: a pen width of up to 10 in 0.1 steps
    // and radii of up to 100.
    EXPECT_EQ(dialog.LineWidthEdit->maximum(), 10);
    EXPECT_DOUBLE_EQ(dialog.LineWidthEdit->singleStep(), 0.1);
    EXPECT_EQ(dialog.RoundWidthEdit->maximum(), 100);
    // The head list offers four styles.
    EXPECT_EQ(dialog.StartStyle->count(), 4);
  }
}

TEST_F(ShapeEditors, RectangleDialogThroughTheEditorSeam) {
  auto* rect = Place<TMCRect>(otRect, QRect(10, 10, 100, 60));
  // Cleared first, so the check after the dialog shows that confirming it marked the design
  // modified.
  designer.SetModified(false);
  AnswerNextDialog(true, [](QDialog& d) {
    auto& dialog = static_cast<TfmShapeProperty&>(d);
    // A fresh rectangle has a clear brush, which shows as transparent and disables the pattern
    // list.
    EXPECT_TRUE(dialog.TransparentBox->isChecked());
    EXPECT_FALSE(dialog.FillPattern->isEnabled());
    dialog.ChooseFillColor(QColor(0, 0, 255));  // a colour means a fill
    EXPECT_FALSE(dialog.TransparentBox->isChecked());
    dialog.FillPattern->setCurrentIndex(5);  // cross
    // The line-type index is the pen style value itself.
    dialog.LineType->setCurrentIndex(psDot);
    dialog.LineWidthEdit->setValue(1.5);
    // Tying the line to the fill disables the line colour button.
    dialog.EqualToFillBox->setChecked(true);
    EXPECT_FALSE(dialog.LineColorButton->isEnabled());
    dialog.RoundWidthEdit->setValue(3.5);
  });
  EXPECT_TRUE(rect->Edit(emProperties));
  EXPECT_EQ(rect->Brush, (TMCBrush{0xFF0000, bsCross}));
  EXPECT_EQ(rect->Pen.Style, psDot);
  EXPECT_EQ(rect->Pen.Color, 0xFF0000u);  // equal to the fill colour
  EXPECT_TRUE(rect->PenFollowsFill);
  EXPECT_NEAR(static_cast<double>(rect->FPenWidth), 1.5, 1e-12);
  EXPECT_NEAR(static_cast<double>(rect->RoundWidth), 3.5, 1e-12);
  // RoundHeight stays 0, yet the non-zero RoundWidth alone makes the rectangle round.
  EXPECT_EQ(rect->RoundHeight, 0.0L);
  EXPECT_TRUE(rect->IsRound());
  EXPECT_TRUE(designer.Modified());

  // Cancelled: nothing changes, and the object still answers true.
  designer.SetModified(false);
  // The transparent box is checked and then the dialog is rejected, so the cross brush must stay
  // and the design must stay unmodified.
  AnswerNextDialog(false, [](QDialog& d) { static_cast<TfmShapeProperty&>(d).TransparentBox->setChecked(true); });
  EXPECT_TRUE(rect->Edit(emProperties));
  EXPECT_EQ(rect->Brush.Style, bsCross);
  EXPECT_FALSE(designer.Modified());

  // Confirmed untouched: lengths the edits show rounded keep their stored values.
  rect->FPenWidth = 0.25L;
  AnswerNextDialog(true);
  rect->Edit(emProperties);
  // The edit steps by 0.1, yet the stored 0.25 survives confirming the dialog untouched.
  EXPECT_EQ(rect->FPenWidth, 0.25L);
}

TEST_F(ShapeEditors, LineDialogKeepsAStoredStyleTheListLacks) {
  auto* line = Create<TMCLine>(designer, otLine);
  line->StartArrowStyle = asDiamond;
  TfmShapeProperty dialog(*line);
  // asDiamond is not one of the four entries, so no entry is selected.
  EXPECT_EQ(dialog.StartStyle->currentIndex(), -1);
  dialog.EndStyle->setCurrentIndex(3);
  // Applying keeps the stored start style that the list could not show, while the end takes index
  // 3, asEllipse.
  dialog.ApplyToObject();
  EXPECT_EQ(line->StartArrowStyle, asDiamond);
  EXPECT_EQ(line->EndArrowStyle, asEllipse);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Arrow property"));
}

TEST_F(ShapeEditors, GradientDialog) {
  auto* g = Create<TMCGradRect>(designer, otGradRect);
  TfmGradientProperty dialog(*g);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Gradient property"));
  // Precision ranges from 2 to 3000.
  EXPECT_EQ(dialog.PrecisionEdit->minimum(), 2);
  EXPECT_EQ(dialog.PrecisionEdit->maximum(), 3000);
  EXPECT_EQ(dialog.Direction->button(gdBottomToTop)->text(), QStringLiteral("Bottom To Top"));
  // The frame width edit is enabled only while the frame box is checked.
  EXPECT_FALSE(dialog.FrameWidthEdit->isEnabled());
  // The chosen colour is stored in 0x00BBGGRR order, so red becomes 0x0000FF.
  dialog.ChooseStartColor(QColor(255, 0, 0));
  // The frame colour goes to the pen's colour, and the frame width goes to the pen width.
  dialog.ChooseFrameColor(QColor(0, 255, 0));
  dialog.Direction->button(gdTopToBottom)->click();
  dialog.PrecisionEdit->setValue(40);
  dialog.FrameBox->setChecked(true);
  EXPECT_TRUE(dialog.FrameWidthEdit->isEnabled());
  dialog.FrameWidthEdit->setValue(0.5);
  // Cleared so that the modified flag afterwards comes from ApplyToObject.
  designer.SetModified(false);
  dialog.ApplyToObject();
  EXPECT_EQ(g->StartColor(), 0x0000FFu);
  EXPECT_EQ(g->Direction(), gdTopToBottom);
  EXPECT_EQ(g->Precision(), 40);
  EXPECT_TRUE(g->ShowFrame());
  EXPECT_EQ(g->Pen.Color, 0x00FF00u);
  EXPECT_NEAR(static_cast<double>(g->FPenWidth), 0.5, 1e-12);
  EXPECT_TRUE(designer.Modified());
}

TEST_F(ShapeEditors, TableDialogEditsEntriesAndCancelRestoresTheCounts) {
  auto* t = Create<TMCTable>(designer, otTable);
  {
    TfmTableProperty dialog(*t);
    EXPECT_EQ(dialog.RowCountEdit->maximum(), 100);
    EXPECT_EQ(dialog.RowCountEdit->minimum(), 1);
    // Count changes wait in the edits; entering a line page applies them to the table.
    dialog.RowCountEdit->setValue(5);
    dialog.ColCountEdit->setValue(2);
    EXPECT_EQ(t->Table.RowCount(), 3);  // not before a line page is entered
    dialog.ShowRowPage();
    EXPECT_EQ(t->Table.RowCount(), 5);
    EXPECT_EQ(t->Table.ColCount(), 2);
    EXPECT_EQ(dialog.Rows.Heading->text(), QStringLiteral("Line 1:"));
    EXPECT_EQ(dialog.Rows.FixedBox->text(), QStringLiteral("Fit Height"));
    EXPECT_EQ(dialog.Rows.SizeEdit->maximum(), 300);
    // Next moves the page to the following line, whose number shows in the heading.
    dialog.Rows.NextButton->click();
    EXPECT_EQ(dialog.Rows.Heading->text(), QStringLiteral("Line 2:"));
    dialog.Rows.FixedBox->setChecked(true);
    dialog.Rows.SizeEdit->setValue(12.5);
    dialog.ChooseRowColor(QColor(0, 0, 255));
    EXPECT_TRUE(t->Table.Row(1).Fixed);  // edited in place
    EXPECT_EQ(t->Table.Row(1).Size, 12.5L);
    EXPECT_FALSE(t->Table.Row(1).Transparent);
    dialog.Rows.NextButton->click();
    dialog.Rows.NextButton->click();
    dialog.Rows.NextButton->click();
    dialog.Rows.NextButton->click();
    EXPECT_EQ(dialog.Rows.Heading->text(), QStringLiteral("Line 5:"));
    EXPECT_FALSE(dialog.Rows.NextButton->isEnabled());
    dialog.ShowColPage();
    EXPECT_EQ(dialog.Cols.Heading->text(), QStringLiteral("Column 1:"));
    dialog.Cols.FixedBox->setChecked(true);
    // Apply-all copies the current column's fixed setting to every column.
    dialog.Cols.ApplyAllButton->click();
    EXPECT_TRUE(t->Table.AllColsFixed());
    // Cancelled puts back the row and column counts the dialog opened with.
    dialog.Cancelled();
  }
  // The counts the dialog started with; the change to a remaining row stays.
  EXPECT_EQ(t->Table.RowCount(), 3);
  EXPECT_EQ(t->Table.ColCount(), 3);
  EXPECT_TRUE(t->Table.Row(1).Fixed);
  EXPECT_TRUE(t->Table.Col(0).Fixed);
  EXPECT_FALSE(t->Table.Col(2).Fixed);  // added back with the defaults

  designer.SetModified(false);
  // A second dialog, this time confirmed.
  TfmTableProperty dialog(*t);
  dialog.RowCountEdit->setValue(4);
  // Sets the fill, the line and the pen width together.
  dialog.SetFillLine(TMCBrush{0x00FFFF, bsSolid}, TMCPen{0x0000FF, psSolid, pmCopy}, 0.4L);
  // Confirmed applies the new row count and the fill and line settings, and marks the design
  // modified.
  dialog.Confirmed();
  EXPECT_EQ(t->Table.RowCount(), 4);
  EXPECT_EQ(t->Brush, (TMCBrush{0x00FFFF, bsSolid}));
  EXPECT_EQ(t->FPenWidth, 0.4L);
  EXPECT_TRUE(designer.Modified());
}

}  // namespace
