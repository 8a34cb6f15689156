// Screen painting, checked on images at 96 pixels per inch against pixel facts (where ink
// lies), not against stored pictures.
#include <QtGui/QPainter>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "objects/MCBarcode.h"
#include "objects/MCShapes.h"
#include "page/mcPageObjects.h"
#include "page/mcPreview.h"
#include "page/mcRecording.h"
#include "support/DesignerSupport.h"
#include "support/PrintSupport.h"

using objtest::Create;
using objtest::InkBounds;

namespace {

// Opaque mid grey; its grey level is 153, well above Dark's threshold of 70, so untouched
// background never counts as ink.
constexpr QRgb kBackground = 0xFF999999;

// Text cores; the sheet's shadow (0x555555) and the grey guides are lighter.
bool Dark(QRgb c) { return qGray(c) < 70; }

// The ink (dark pixels) of an image.
QRect DarkBounds(const QImage& img) {
  // Starts empty and grows by a 1 x 1 rectangle for each dark pixel, so an image without dark
  // pixels gives an empty rectangle, which the tests read as no ink.
  QRect bounds;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (Dark(img.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

class Painting : public objtest::DesignerTest {
 protected:
  void SetUp() override {
    objtest::DesignerTest::SetUp();
    // Guides stay off so they add no pixels to a render unless a test turns them on.
    designer.ShowTextGuides = false;
  }
  // The designer paints the drag frames over the objects itself.
  QImage Render(bool /*overlays*/ = false, QSize size = QSize(420, 300)) {
    // The default 420 x 300 image is larger than the 340 x 227 pixel label sheet, so pixels around
    // the sheet show the background.
    QImage img(size, QImage::Format_RGB32);
    img.fill(kBackground);
    QPainter p(&img);
    designer.Paint(p);
    return img;
  }
  // Every helper label gets a 14-point font and is shown, since hidden objects paint nothing.
  TMCLabel* Label(const QRect& r, const QString& caption) {
    auto* l = Create<TMCLabel>(designer, otLabel);
    TMCFont f;
    f.Size = 14;
    l->SetFont(f);
    l->SetBoundsRect(r);
    l->SetCaption(caption);
    l->Show();
    return l;
  }
};

TEST_F(Painting, TextLiesInsideTheLabelAndFollowsAlignmentAndLayout) {
  auto* l = Label(QRect(20, 20, 200, 80), QStringLiteral("Hello"));
  // The label spans x 20 to 219 and y 20 to 99; left and top layout put the ink within 6 pixels of
  // the left edge and within one text height of the top.
  QRect ink = DarkBounds(Render());
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(QRect(20, 20, 200, 80).contains(ink));
  EXPECT_LT(ink.left(), 20 + 6);
  EXPECT_LT(ink.top(), 20 + l->TextHeightM());

  l->SetAlignment(taRightJustify);
  l->SetLayout(tlBottom);
  // Right and bottom layout move the ink to within 6 pixels of the right edge at 220, into the
  // last text height above the bottom at 100, and never below it.
  ink = DarkBounds(Render());
  EXPECT_GT(ink.right(), 220 - 6);
  EXPECT_GT(ink.top(), 100 - l->TextHeightM());
  EXPECT_LE(ink.bottom(), 100);

  l->SetAlignment(taCenter);
  l->SetLayout(tlCenter);
  // Centred both ways, the ink centre lies near the box centre at (120, 60).
  ink = DarkBounds(Render());
  EXPECT_NEAR(ink.center().x(), 120, 3);
  EXPECT_NEAR(ink.center().y(), 60, 6);
}

TEST_F(Painting, EveryDisplayLineIsDrawnAtItsPitch) {
  auto* l = Label(QRect(20, 20, 200, 200), QStringLiteral("A\r\nA\r\nA"));
  const int h = l->TextHeightM();
  const QImage one = Render();
  const QRect threeLines = DarkBounds(one);
  // Three lines have two gaps between them, so the ink grows by 2 x 19 pixels.
  l->SetRowDist(5);  // + 19 pixels per line
  const QRect spaced = DarkBounds(Render());
  EXPECT_EQ(spaced.height() - threeLines.height(), 2 * 19);
  // With base 2 a line advances by the interval alone instead of text height plus interval, so
  // against the unspaced ink the height changes by 2 x (19 - h), a negative amount when the text
  // is taller than 19 pixels.
  l->SetWordWrapBase(2);  // the pitch is the interval alone
  const QRect fixed = DarkBounds(Render());
  EXPECT_EQ(fixed.height() - threeLines.height(), 2 * (19 - h));
}

TEST_F(Painting, OpaqueLabelsFillTheirBackground) {
  auto* l = Label(QRect(20, 20, 200, 80), QStringLiteral("x"));
  // (210, 90) lies inside the label, nine pixels in from its right and bottom edges.
  EXPECT_EQ(Render().pixel(210, 90) & 0xFFFFFF, 0xFFFFFFu);  // label face shows through
  l->SetTransparent(false);
  // With red in the low byte, 0x00FFFF means full red and green, which the screen pixel shows as
  // 0xFFFF00.
  l->SetColor(0x00FFFF);  // yellow
  EXPECT_EQ(Render().pixel(210, 90) & 0xFFFFFF, 0xFFFF00u);
  // The label covers x 20 to 219, so x 221 is already outside and keeps the white.
  EXPECT_EQ(Render().pixel(221, 90) & 0xFFFFFF, 0xFFFFFFu);  // just outside
}

TEST_F(Painting, TextGuidesMarkTheCorners) {
  // 0x0000FF holds red in the low byte, so the guides show as 0xFF0000.
  designer.SetTextGuides(true, 4, 0x0000FF);  // red guides
  Label(QRect(20, 20, 100, 50), QString());
  QImage img = Render();
  auto red = [&](int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0xFF0000u; };
  // The label covers x 20 to 119 and y 20 to 69; each corner gets two arms of exactly 4 pixels
  // along its edges, so pixel 24 on either edge is the first one left clear.
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(red(20 + i, 20)) << i;
    EXPECT_TRUE(red(20, 20 + i)) << i;
    EXPECT_TRUE(red(119 - i, 69)) << i;
    EXPECT_TRUE(red(119, 69 - i)) << i;
    EXPECT_TRUE(red(119 - i, 20)) << i;
    EXPECT_TRUE(red(20, 69 - i)) << i;
  }
  EXPECT_FALSE(red(24, 20));
  EXPECT_FALSE(red(20, 24));
  EXPECT_FALSE(red(70, 20));
  // A length beyond both sides joins the arms into the whole frame.
  designer.SetTextGuides(true, 999, 0x0000FF);  // the whole frame
  img = Render();
  for (int x = 20; x < 120; ++x) EXPECT_TRUE(red(x, 20) && red(x, 69)) << x;
  for (int y = 20; y < 70; ++y) EXPECT_TRUE(red(20, y) && red(119, y)) << y;
  designer.SetTextGuides(false, 999, 0x0000FF);
  EXPECT_FALSE((Render().pixel(20, 20) & 0xFFFFFF) == 0xFF0000u);
}

TEST_F(Painting, ObjectsAreClippedToTheLabel) {
  // The label is 90 x 60 mm = 340 x 227 pixels; this label reaches past its right edge.
  auto* l = Label(QRect(300, 20, 100, 40), QStringLiteral("WWWWWWWW"));
  // Filled black so that the part beyond the sheet edge at x 340 would be dark if it were drawn; x
  // 330 lies inside the sheet and x 360 outside.
  l->SetTransparent(false);
  l->SetColor(0x000000);
  QImage img = Render();
  EXPECT_TRUE(Dark(img.pixel(330, 30)));
  EXPECT_FALSE(Dark(img.pixel(360, 30)));
  // Without clipping the same part is drawn past the sheet edge.
  designer.SetClipToLabel(false);
  img = Render();
  EXPECT_TRUE(Dark(img.pixel(360, 30)));
}

TEST_F(Painting, HiddenObjectsAreNotPainted) {
  auto* l = Label(QRect(20, 20, 200, 80), QStringLiteral("Hello"));
  l->Hide();
  EXPECT_TRUE(DarkBounds(Render()).isEmpty());
}

TEST_F(Painting, LabelsGrowWithTheZoom) {
  Label(QRect(20, 20, 100, 40), QStringLiteral("Zoom"));
  const QRect at100 = DarkBounds(Render());
  designer.SetZoom(200);
  // The larger image keeps the doubled drawing inside it; height and left edge double within 3
  // pixels of rounding.
  const QRect at200 = DarkBounds(Render(false, QSize(900, 600)));
  EXPECT_NEAR(at200.height(), 2 * at100.height(), 3);
  EXPECT_NEAR(at200.left(), 2 * at100.left(), 3);
}

TEST_F(Painting, RotatedLineWordArtStandsUpright) {
  auto* a = Create<TMCWordArt>(designer, otWordArt);
  a->SetCaption(QStringLiteral("VERTICAL"));
  // At 90 degrees the line of text runs vertically, so its ink is more than twice as tall as wide
  // and stays centred on the box centre at (120, 120).
  a->Art.Angle = 90;
  a->SetBoundsRect(QRect(20, 20, 200, 200));
  a->Show();
  const QRect ink = DarkBounds(Render());
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GT(ink.height(), 2 * ink.width());
  EXPECT_NEAR(ink.center().x(), 120, 4);
  EXPECT_NEAR(ink.center().y(), 120, 4);
}

TEST_F(Painting, DragFramesArePaintedOverTheObjectsAndErasedByRedrawing) {
  auto* l = Label(QRect(20, 20, 100, 40), QString());
  const QImage before = Render(true);
  // The tracked frame is left for the designer to paint on the next render; because it is dotted,
  // between 15 and 59 of the 60 pixels along its top edge change, while its inside stays as
  // before.
  designer.Editing().Track(*l).DrawDragFrame(QRect(50, 50, 60, 30));
  const QImage framed = Render(true);
  EXPECT_NE(framed.pixel(50, 50), before.pixel(50, 50));
  int changed = 0;
  for (int x = 50; x < 110; ++x) changed += framed.pixel(x, 50) != before.pixel(x, 50);
  EXPECT_GE(changed, 15);  // dotted
  EXPECT_LT(changed, 60);
  EXPECT_EQ(framed.pixel(80, 65), before.pixel(80, 65));
  // Drawing the same frame a second time removes it, so the render equals the one before the first
  // frame.
  designer.Editing().Track(*l).DrawDragFrame(QRect(50, 50, 60, 30));
  EXPECT_EQ(Render(true), before);
}

TEST_F(Painting, WordArtDragFramesShowTheTextShape) {
  auto* arc = Create<TMCWordArt>(designer, otWordArt);
  arc->Art.WordartType = wtArc;
  // The caption is repeated until the text runs round the whole ring, so the frame shows full
  // circles.
  arc->SetCaption(QString(QStringLiteral("FULL CIRCLE ")).repeated(10));  // round the whole ring
  arc->SetBoundsRect(QRect(20, 10, 200, 200));
  const QImage before = Render(true);
  designer.Editing().Track(*arc).DrawDragFrame(QRect(20, 10, 200, 200));
  const QImage framed = Render(true);
  // Compares a 3 x 3 neighbourhood, so a frame line one pixel off still counts.
  auto changedNear = [&](QPoint p) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (framed.pixel(p.x() + dx, p.y() + dy) != before.pixel(p.x() + dx, p.y() + dy)) return true;
    return false;
  };
  const int ht = QFontMetrics(arc->ScreenFont()).height();
  // The box spans y 10 to 209 with radius 100, so the outer circle reaches y 209 and the inner one
  // sits one font height above it.
  EXPECT_TRUE(changedNear(QPoint(120, 209)));       // bottom of the outer circle
  EXPECT_TRUE(changedNear(QPoint(120, 209 - ht)));  // bottom of the inner circle
  EXPECT_TRUE(changedNear(QPoint(221 - 2, 110)) || changedNear(QPoint(219, 112)));  // the rectangle's right edge
  EXPECT_FALSE(changedNear(QPoint(120, 110)));      // nothing at the centre
  designer.Editing().Track(*arc).DrawDragFrame(QRect(20, 10, 200, 200));
  EXPECT_EQ(Render(true), before);

  // For a line the frame is the text's own box centred in the object: pixels change along its top
  // edge across the text's width, and none change 3 pixels above it.
  arc->Art.WordartType = wtLine;  // a line shows its rotated text box
  arc->Art.Angle = 0;
  arc->SetCaption(QStringLiteral("Line"));
  const QImage beforeLine = Render(true);
  designer.Editing().Track(*arc).DrawDragFrame(QRect(20, 10, 200, 200));
  const QImage lineFrame = Render(true);
  const QFontMetrics fm(arc->ScreenFont());
  const int top = 10 + (200 - fm.height()) / 2;
  const int left = 20 + (200 - fm.horizontalAdvance(QStringLiteral("Line"))) / 2;
  int onTop = 0, above = 0;
  for (int x = left; x < left + fm.horizontalAdvance(QStringLiteral("Line")); ++x) {
    onTop += lineFrame.pixel(x, top) != beforeLine.pixel(x, top);
    above += lineFrame.pixel(x, top - 3) != beforeLine.pixel(x, top - 3);
  }
  EXPECT_GT(onTop, 3);
  EXPECT_EQ(above, 0);
}

// One object of each kind, as the designer shows them: saved for a look and checked
// against facts: the arc text lies on its circle, the texts inside their objects.
TEST_F(Painting, DesignWithEveryTextKind) {
  // The wider sheet leaves room for the two circles to the right of the other objects.
  objtest::SetUpDesigner(designer, 120, 80);  // 454 x 302 pixels
  designer.ShowTextGuides = true;
  designer.TextGuideLength = 4;

  auto* label = Create<TMCLabel>(designer, otLabel);
  TMCFont f;
  f.Size = 12;
  label->SetFont(f);
  label->SetBoundsRect(QRect(10, 10, 200, 40));
  // An explicit break plus wrapping at the 200-pixel width; the check at the end expects three
  // display lines.
  label->SetCaption(QStringLiteral("Text label\r\n한글 라벨 wraps at its width and wraps again here"));
  label->Show();

  auto* fx = Create<TMCFxLabel>(designer, otFxLabel);
  TMCFxProperties p = fx->FxProperties();
  p.TokenStr = QStringLiteral("No. {SERIALNO}");
  p.Digits = 4;
  p.StartNo = 12;
  p.Text.Alignment = taCenter;
  p.Text.Transparent = false;
  // This value reads the same in either byte order, so the screen pixel is 0xE0FFE0 as well.
  p.Text.Color = 0xE0FFE0;
  fx->ApplyFxProperties(p);
  fx->SetBoundsRect(QRect(10, 60, 200, 24));
  fx->Show();

  auto* memo = Create<TMCMemo>(designer, otMemo);
  memo->SetBoundsRect(QRect(10, 95, 120, 40));
  memo->Show();

  auto* data = Create<TMCData>(designer, otData);
  data->SetDataField(QStringLiteral("Name"));
  data->SetBoundsRect(QRect(10, 140, 120, 20));
  data->Show();

  auto* line = Create<TMCWordArt>(designer, otWordArt);
  line->SetCaption(QStringLiteral("Word art"));
  line->SetFontSize(16);
  line->Art.ShowShadow = true;
  line->Art.Shadow3D = true;
  line->Art.Total3DStep = 20;
  line->Art.Shadow3DColor = 0x800000;
  line->SetBoundsRect(QRect(10, 170, 190, 120));
  line->Show();

  auto* arc = Create<TMCWordArt>(designer, otWordArt);
  arc->Art.WordartType = wtArc;
  arc->SetCaption(QStringLiteral("ROUND DISC LABEL * 원형 *"));
  arc->SetFontSize(14);
  arc->Art.ShowGuide = true;
  arc->Art.ShowShadow = true;
  arc->Art.ShadowColor = 0xA0A0A0;
  const QRect arcBox(230, 20, 200, 200);
  arc->SetBoundsRect(arcBox);
  arc->Show();

  auto* lower = Create<TMCWordArt>(designer, otWordArt);  // the same circle, read inside along the bottom
  lower->Art.WordartType = wtArc;
  lower->Art.ArcDirection = adCCW;
  lower->Art.RotateAngle = 180;
  lower->SetCaption(QStringLiteral("counter-clockwise 아래"));
  lower->SetFontSize(14);
  lower->SetBoundsRect(arcBox);
  lower->Show();

  const QImage img = Render(false, QSize(480, 330));
  // The image is written out only to be looked at; nothing reads it back.
  img.save(QStringLiteral("/tmp/objects.png"));

  // Every dark pixel of the arc's box lies in the ring of the text.
  const int r = 100, ht = QFontMetrics(arc->ScreenFont()).height();
  const QPoint centre(arcBox.x() + r, arcBox.y() + r);
  int onRing = 0;
  // Distances are taken from the centre of each pixel; both arc word arts share this box, so the
  // ring check covers the two texts together.
  for (int y = arcBox.top(); y <= arcBox.bottom(); ++y)
    for (int x = arcBox.left(); x <= arcBox.right(); ++x) {
      if (!Dark(img.pixel(x, y))) continue;
      const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
      // The ring runs from one font height inside the radius out to the radius, with 2 pixels of
      // slack on either side.
      EXPECT_GE(d, r - ht - 2.0) << x << "," << y;
      EXPECT_LE(d, r + 2.0) << x << "," << y;
      ++onRing;
    }
  // Requiring more than 200 dark pixels keeps an empty drawing from passing the loop with no
  // checks made.
  EXPECT_GT(onRing, 200);
  // The texts cover the top and the bottom of the ring, not its sides.
  auto darkIn = [&](const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += Dark(img.pixel(x, y));
    return n;
  };
  // A 40-pixel band one font height deep holds text at the top and at the bottom of the ring,
  // while a band on the left side, below the centre, holds none.
  EXPECT_GT(darkIn(QRect(centre.x() - 20, arcBox.top(), 40, ht)), 20);
  EXPECT_GT(darkIn(QRect(centre.x() - 20, arcBox.bottom() - ht, 40, ht)), 20);
  EXPECT_EQ(darkIn(QRect(arcBox.left(), centre.y() + 20, ht, 20)), 0);

  // The texts lie inside their objects.
  for (TMCCustomLabel* o : {static_cast<TMCCustomLabel*>(label), static_cast<TMCCustomLabel*>(fx),
                            static_cast<TMCCustomLabel*>(memo), static_cast<TMCCustomLabel*>(data)}) {
    const QRect b = o->BoundsRect();
    // The copy takes 3 extra pixels on each side, so any ink spilling past the bounds falls
    // outside the rectangle at (3, 3) of the object's size.
    QImage part = img.copy(b.adjusted(-3, -3, 3, 3));
    QRect ink = DarkBounds(part);
    ASSERT_FALSE(ink.isEmpty()) << o->KindCaption.toStdString();
    EXPECT_TRUE(QRect(3, 3, b.width(), b.height()).contains(ink)) << o->KindCaption.toStdString();
  }
  EXPECT_EQ(label->DisplayLines.size(), 3);
  // Start 12 padded to 4 digits.
  EXPECT_EQ(fx->Caption(), QStringLiteral("No. 0012"));
  // The data object shows its field name in brackets here.
  EXPECT_EQ(data->Caption(), QStringLiteral("[Name]"));
  // (12, 80) lies inside the numbered label, which spans y 60 to 83, so it shows the opaque
  // background.
  EXPECT_EQ(img.pixel(12, 80) & 0xFFFFFF, 0xE0FFE0u);  // the numbered label's background
}

// --- the screen shows what prints ---------------------------------------------------------

// One object of each kind, set up on the designer (mm geometry).
struct TScreenCase {
  // Becomes part of the parameterised test's name.
  const char* Name;
  // Builds the object on the given designer and returns it placed and shown.
  std::function<TMCGraphic*(TmcDesigner&)> Make;
};

TMCGraphic* Place(TMCGraphic* o, long double l, long double t, long double w, long double h) {
  // Bounds are given in millimetres; the object is then shown, since hidden objects are not
  // painted.
  o->SetObjectBounds(l, t, w, h);
  o->Show();
  return o;
}

// Each case builds one object; every case runs at zoom 100 and at zoom 200.
const TScreenCase kScreenCases[] = {
    {"TextWithLineBreakBar",
     [](TmcDesigner& d) {
       auto* l = Create<TMCLabel>(d, otLabel);
       l->SetCaption(QStringLiteral("first|second line|third"));
       return Place(l, 3, 4, 50, 30);
     }},
    {"TextLongerThanItsBox",  // lines starting near the bottom or below are not drawn
     [](TmcDesigner& d) {
       auto* l = Create<TMCLabel>(d, otLabel);
       l->SetCaption(QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen"));
       return Place(l, 3, 4, 30, 9);
     }},
    {"OpaqueCentredText",
     [](TmcDesigner& d) {
       auto* l = Create<TMCLabel>(d, otLabel);
       l->SetCaption(QStringLiteral("centre\r\nof it"));
       l->SetTransparent(false);
       l->SetColor(0xC0FFFF);
       l->SetAlignment(taCenter);
       l->SetLayout(tlCenter);
       return Place(l, 5, 5, 60, 25);
     }},
    {"Table",
     [](TmcDesigner& d) {
       auto* t = Create<TMCTable>(d, otTable);
       // A fixed first row of size 4 and an opaque second column give the comparison rows, columns
       // and a fill to cover.
       t->Table.Row(0).Fixed = true;
       t->Table.Row(0).Size = 4;
       t->Table.Col(1).Transparent = false;
       t->Table.Col(1).Color = 0x80FF80;
       t->FPenWidth = 0.5L;
       return Place(t, 4, 4, 60, 30);
     }},
    {"RoundRectangle",
     [](TmcDesigner& d) {
       auto* r = Create<TMCRect>(d, otRoundRect);
       r->Brush = TMCBrush{0xFF8080, bsDiagCross};
       r->FPenWidth = 0.8L;
       return Place(r, 6, 6, 40, 20);
     }},
    {"Ellipse", [](TmcDesigner& d) { return Place(Create<TMCEllipse>(d, otEllipse), 10, 8, 50, 30); }},
    {"Arrow",
     [](TmcDesigner& d) {
       auto* l = Create<TMCLine>(d, otArrow);
       l->LineDirection = ldLBRT;
       return Place(l, 2, 2, 50, 30);
     }},
    {"GradientRectangle",
     [](TmcDesigner& d) {
       auto* g = Create<TMCGradRect>(d, otGradRect);
       g->SetShowFrame(true);
       return Place(g, 5, 5, 40, 20);
     }},
    {"ArcWordArt",
     [](TmcDesigner& d) {
       auto* w = Create<TMCWordArt>(d, otWordArt);
       w->Art.WordartType = wtArc;
       w->Art.ShowShadow = true;
       w->SetCaption(QStringLiteral("AROUND THE DISC"));
       return Place(w, 10, 2, 50, 50);
     }},
    {"Code128",
     [](TmcDesigner& d) {
       auto* b = Create<TMCBarcode>(d, otBarcode);
       // Settings are copied, changed and then applied as a whole through ApplySettings.
       TMCBarcodeSettings s = b->Settings;
       s.Symbology = mc::linear::bcCode128;
       s.BarcodeText = QStringLiteral("TESSARY-42");
       b->ApplySettings(s);
       return Place(b, 5, 5, 60, 20);
     }},
    {"DataMatrix",
     [](TmcDesigner& d) {
       auto* b = Create<TMC2DBarcode>(d, ot2DBarcode);
       TMC2DSettings s = b->Settings;
       s.Kind = 2;
       s.Datamatrix.Code = QStringLiteral("Tessary");
       b->ApplySettings(s);
       return Place(b, 5, 5, 30, 30);
     }},
    {"PostalBarcode", [](TmcDesigner& d) { return Place(Create<TMCZipBarcode>(d, otZipBarcode), 5, 5, 0, 0); }},
};

// Uses its own designer rather than the painting fixture, with text guides off so the screen holds
// only what prints.
class ScreenAsPrinted : public ::testing::TestWithParam<std::tuple<TScreenCase, int>> {
 protected:
  void SetUp() override {
    objtest::SetUpDesigner(designer);
    designer.ShowTextGuides = false;
  }
  TmcDesigner designer;
};

// What the view shows of an object is, pixel for pixel, the object's printed page object drawn
// at the view's resolution: zoom 100 at 96 pixels per inch is the page at 96 ppi, zoom 200 at
// 192 ppi.
TEST_P(ScreenAsPrinted, TheViewDrawsThePrintedPageObject) {
  const auto& [c, zoom] = GetParam();
  designer.SetZoom(zoom);
  TMCGraphic* o = c.Make(designer);
  const QSize size = designer.SurfaceSize();
  // The screen side draws the single object on a white image of the surface's size.
  QImage screen = printtest::WhiteImage(size.width(), size.height());
  {
    QPainter p(&screen);
    designer.PaintObject(p, *o);
  }
  TmcPreview preview;
  // Clipping, header and footer are off so the page holds only the object's own drawing.
  preview.ClippingEnabled = false;
  preview.Header.Visible = preview.Footer.Visible = false;
  // Printed with all four offsets at zero.
  o->Print(preview.Canvas(), 0, 0, 0, 0);
  ASSERT_EQ(preview.Page(1).Count(), 1);
  // Drawn at 96 x zoom / 100 pixels per inch, 96 at zoom 100 and 192 at zoom 200, and cut to the
  // screen image's size.
  const QImage page = printtest::DrawPageImage(preview, 1, 96 * zoom / 100).copy(screen.rect());
  // More than 50 inked pixels are required so that two blank images cannot agree trivially.
  EXPECT_GT(printtest::Ink(screen, screen.rect()), 50);
  int differing = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      differing += (screen.pixel(x, y) & 0xFFFFFF) != (page.pixel(x, y) & 0xFFFFFF);
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenAsPrinted,
                         ::testing::Combine(::testing::ValuesIn(kScreenCases), ::testing::Values(100, 200)),
                         [](const auto& info) {
                           // Names come out as the case name, "At" and the zoom, such as
                           // TableAt200.
                           return std::string(std::get<0>(info.param).Name) + "At" +
                                  std::to_string(std::get<1>(info.param));
                         });

TEST_F(Painting, TheLineBreakBarAndTheLineLimitShowAsTheyPrint) {
  // "|" breaks the line on screen too (the screen used to show it as a character), and the
  // lines that start in the last 5 pixels of the box are not drawn.
  auto* l = Label(QRect(20, 20, 300, 200), QStringLiteral("AAAA|AAAA"));
  const QRect twoLines = DarkBounds(Render());
  EXPECT_GT(twoLines.height(), l->TextHeightM());
  // Two lines of four letters are narrower than one line holding all nine characters would be.
  EXPECT_LT(twoLines.width(), 160);
  // Now the box is the text height plus 4 pixels, so the second line would start 4 pixels above
  // the bottom, inside the last 5, and is left out.
  l->SetBoundsRect(QRect(20, 20, 300, l->TextHeightM() + 4));
  const QRect oneLine = DarkBounds(Render());
  EXPECT_LT(oneLine.height(), l->TextHeightM());
}

TEST_F(Painting, TheRecordingIsKeptUntilTheObjectChanges) {
  auto* l = Label(QRect(20, 20, 200, 80), QStringLiteral("Hello"));
  Render();
  // The view keeps a recording of each object's printed form; for the label its page holds one
  // object.
  const TmcRecording& recording = designer.ViewRecording(*l);
  ASSERT_EQ(recording.Page().Count(), 1);
  // Kept to check that later renders reuse this same recorded object.
  const TmcBaseObject* first = recording.Page().Objects[0].get();
  Render();
  designer.SetZoom(200);  // the recording is in millimetres: a new zoom draws it again
  Render();
  // Neither the repeat render nor the zoom change recorded the object again.
  EXPECT_EQ(designer.ViewRecording(*l).Page().Objects[0].get(), first);
  // A caption change makes the next render record the object again.
  l->SetCaption(QStringLiteral("Changed"));
  Render();
  const auto* text = dynamic_cast<const TmcTextBoxObject*>(designer.ViewRecording(*l).Page().Objects[0].get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text, QStringLiteral("Changed"));
  // A change of the geometry that told nobody still shows.
  l->FLeft += 10;
  Render();
  EXPECT_EQ(dynamic_cast<const TmcTextBoxObject&>(*designer.ViewRecording(*l).Page().Objects[0]).X1,
            mc::ToHundredths(l->FLeft, ucMillimeters));
}

TEST_F(Painting, ShowingAdvancesNoCounterAndShowsWhatThePrintDoesNot) {
  auto* fx = Create<TMCFxLabel>(designer, otFxLabel);
  TMCFxProperties p = fx->FxProperties();
  p.TokenStr = QStringLiteral("No. {SERIALNO}");
  p.StartNo = 7;
  fx->ApplyFxProperties(p);
  // After the reset the current number is the start number, 7, as checked below.
  fx->ResetCounter();
  Place(fx, 2, 2, 40, 8);
  auto* serial = Create<TMCBarcode>(designer, otBarcode);
  TMCBarcodeSettings s = serial->Settings;
  s.Symbology = mc::linear::bcCode128;
  s.DataGubun = dgSerial;
  s.SerialStart = 5;
  serial->ApplySettings(s);
  Place(serial, 2, 12, 40, 15);
  auto* memo = Create<TMCMemo>(designer, otMemo);
  memo->SetCaption(QStringLiteral("a note"));
  Place(memo, 2, 30, 40, 8);
  // Three renders leave the numbered label at 7 and the serial barcode at 5, so painting advances
  // neither counter.
  for (int i = 0; i < 3; ++i) Render();
  EXPECT_EQ(fx->CurrentNo, 7);
  EXPECT_EQ(serial->CurrentSerial, 5);
  // The memo shows on screen and prints nothing.
  EXPECT_EQ(designer.ViewRecording(*memo).Page().Count(), 1);
  TmcPreview preview;
  memo->Print(preview.Canvas(), 0, 0, 0, 0);
  EXPECT_EQ(preview.Page(1).Count(), 0);
  EXPECT_FALSE(DarkBounds(Render().copy(memo->BoundsRect())).isEmpty());
}

TEST_F(Painting, ObjectsLieUnderTheirBoundsAtEveryZoom) {
  // Zooms whose resolution is not whole (120 % of 96 ppi is 115.2) draw scaled.
  for (int zoom : {40, 70, 100, 120, 250, 400}) {
    // Each zoom starts from an empty design.
    designer.DeleteAllObjects();
    designer.SetZoom(zoom);
    auto* r = Create<TMCRect>(designer, otRect);
    // Solid black fill without an outline, so the ink is exactly the filled area.
    r->Brush = TMCBrush{0x000000, bsSolid};
    r->Pen.Style = psClear;
    Place(r, 10, 8, 30, 20);
    const QImage img = Render(false, designer.SurfaceSize());
    const QRect ink = DarkBounds(img);
    const QRect b = r->BoundsRect();
    // Each edge of the ink lies within 1 pixel of the bounds the object reports at that zoom.
    EXPECT_LE(std::abs(ink.left() - b.left()), 1) << zoom;
    EXPECT_LE(std::abs(ink.top() - b.top()), 1) << zoom;
    EXPECT_LE(std::abs(ink.right() - b.right()), 1) << zoom;
    EXPECT_LE(std::abs(ink.bottom() - b.bottom()), 1) << zoom;
  }
}

}  // namespace
