// SPDX-License-Identifier: GPL-2.0-or-later
// Screen painting, checked on images at 96 pixels per inch against pixel facts (where ink
// lies), not against stored pictures.
#include <QtGui/QPainter>
#include <cmath>

#include "support/DesignerSupport.h"

using objtest::Create;
using objtest::InkBounds;

namespace {

constexpr QRgb kBackground = 0xFF999999;

// Text cores; the sheet's shadow (0x555555) and the grey guides are lighter.
bool Dark(QRgb c) { return qGray(c) < 70; }

// The ink (dark pixels) of an image.
QRect DarkBounds(const QImage& img) {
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
    designer.ShowTextGuides = false;
  }
  // The designer paints the drag frames over the objects itself.
  QImage Render(bool /*overlays*/ = false, QSize size = QSize(420, 300)) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(kBackground);
    QPainter p(&img);
    designer.Paint(p);
    return img;
  }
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
  QRect ink = DarkBounds(Render());
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(QRect(20, 20, 200, 80).contains(ink));
  EXPECT_LT(ink.left(), 20 + 6);
  EXPECT_LT(ink.top(), 20 + l->TextHeightM());

  l->SetAlignment(taRightJustify);
  l->SetLayout(tlBottom);
  ink = DarkBounds(Render());
  EXPECT_GT(ink.right(), 220 - 6);
  EXPECT_GT(ink.top(), 100 - l->TextHeightM());
  EXPECT_LE(ink.bottom(), 100);

  l->SetAlignment(taCenter);
  l->SetLayout(tlCenter);
  ink = DarkBounds(Render());
  EXPECT_NEAR(ink.center().x(), 120, 3);
  EXPECT_NEAR(ink.center().y(), 60, 6);
}

TEST_F(Painting, EveryDisplayLineIsDrawnAtItsPitch) {
  auto* l = Label(QRect(20, 20, 200, 200), QStringLiteral("A\r\nA\r\nA"));
  const int h = l->TextHeightM();
  const QImage one = Render();
  const QRect threeLines = DarkBounds(one);
  l->SetRowDist(5);  // + 19 pixels per line
  const QRect spaced = DarkBounds(Render());
  EXPECT_EQ(spaced.height() - threeLines.height(), 2 * 19);
  l->SetWordWrapBase(2);  // the pitch is the interval alone
  const QRect fixed = DarkBounds(Render());
  EXPECT_EQ(fixed.height() - threeLines.height(), 2 * (19 - h));
}

TEST_F(Painting, OpaqueLabelsFillTheirBackground) {
  auto* l = Label(QRect(20, 20, 200, 80), QStringLiteral("x"));
  EXPECT_EQ(Render().pixel(210, 90) & 0xFFFFFF, 0xFFFFFFu);  // label face shows through
  l->SetTransparent(false);
  l->SetColor(0x00FFFF);  // yellow
  EXPECT_EQ(Render().pixel(210, 90) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(Render().pixel(221, 90) & 0xFFFFFF, 0xFFFFFFu);  // just outside
}

TEST_F(Painting, TextGuidesMarkTheCorners) {
  designer.SetTextGuides(true, 4, 0x0000FF);  // red guides
  Label(QRect(20, 20, 100, 50), QString());
  QImage img = Render();
  auto red = [&](int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0xFF0000u; };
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
  l->SetTransparent(false);
  l->SetColor(0x000000);
  QImage img = Render();
  EXPECT_TRUE(Dark(img.pixel(330, 30)));
  EXPECT_FALSE(Dark(img.pixel(360, 30)));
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
  const QRect at200 = DarkBounds(Render(false, QSize(900, 600)));
  EXPECT_NEAR(at200.height(), 2 * at100.height(), 3);
  EXPECT_NEAR(at200.left(), 2 * at100.left(), 3);
}

TEST_F(Painting, RotatedLineWordArtStandsUpright) {
  auto* a = Create<TMCWordArt>(designer, otWordArt);
  a->SetCaption(QStringLiteral("VERTICAL"));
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
  l->DrawDragFrame(QRect(50, 50, 60, 30));
  const QImage framed = Render(true);
  EXPECT_NE(framed.pixel(50, 50), before.pixel(50, 50));
  int changed = 0;
  for (int x = 50; x < 110; ++x) changed += framed.pixel(x, 50) != before.pixel(x, 50);
  EXPECT_GE(changed, 15);  // dotted
  EXPECT_LT(changed, 60);
  EXPECT_EQ(framed.pixel(80, 65), before.pixel(80, 65));
  l->DrawDragFrame(QRect(50, 50, 60, 30));
  EXPECT_EQ(Render(true), before);
}

TEST_F(Painting, WordArtDragFramesShowTheTextShape) {
  auto* arc = Create<TMCWordArt>(designer, otWordArt);
  arc->Art.WordartType = wtArc;
  arc->SetCaption(QString(QStringLiteral("FULL CIRCLE ")).repeated(10));  // round the whole ring
  arc->SetBoundsRect(QRect(20, 10, 200, 200));
  const QImage before = Render(true);
  arc->DrawDragFrame(QRect(20, 10, 200, 200));
  const QImage framed = Render(true);
  auto changedNear = [&](QPoint p) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (framed.pixel(p.x() + dx, p.y() + dy) != before.pixel(p.x() + dx, p.y() + dy)) return true;
    return false;
  };
  const int ht = QFontMetrics(arc->ScreenFont()).height();
  EXPECT_TRUE(changedNear(QPoint(120, 209)));       // bottom of the outer circle
  EXPECT_TRUE(changedNear(QPoint(120, 209 - ht)));  // bottom of the inner circle
  EXPECT_TRUE(changedNear(QPoint(221 - 2, 110)) || changedNear(QPoint(219, 112)));  // the rectangle's right edge
  EXPECT_FALSE(changedNear(QPoint(120, 110)));      // nothing at the centre
  arc->DrawDragFrame(QRect(20, 10, 200, 200));
  EXPECT_EQ(Render(true), before);

  arc->Art.WordartType = wtLine;  // a line shows its rotated text box
  arc->Art.Angle = 0;
  arc->SetCaption(QStringLiteral("Line"));
  const QImage beforeLine = Render(true);
  arc->DrawDragFrame(QRect(20, 10, 200, 200));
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
  objtest::SetUpDesigner(designer, 120, 80);  // 454 x 302 pixels
  designer.ShowTextGuides = true;
  designer.TextGuideLength = 4;

  auto* label = Create<TMCLabel>(designer, otLabel);
  TMCFont f;
  f.Size = 12;
  label->SetFont(f);
  label->SetBoundsRect(QRect(10, 10, 200, 40));
  label->SetCaption(QStringLiteral("Text label\r\n한글 라벨 wraps at its width and wraps again here"));
  label->Show();

  auto* fx = Create<TMCFxLabel>(designer, otFxLabel);
  TMCFxProperties p = fx->FxProperties();
  p.TokenStr = QStringLiteral("No. {SERIALNO}");
  p.Digits = 4;
  p.StartNo = 12;
  p.Text.Alignment = taCenter;
  p.Text.Transparent = false;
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
  img.save(QStringLiteral("/tmp/objects.png"));

  // Every dark pixel of the arc's box lies in the ring of the text.
  const int r = 100, ht = QFontMetrics(arc->ScreenFont()).height();
  const QPoint centre(arcBox.x() + r, arcBox.y() + r);
  int onRing = 0;
  for (int y = arcBox.top(); y <= arcBox.bottom(); ++y)
    for (int x = arcBox.left(); x <= arcBox.right(); ++x) {
      if (!Dark(img.pixel(x, y))) continue;
      const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
      EXPECT_GE(d, r - ht - 2.0) << x << "," << y;
      EXPECT_LE(d, r + 2.0) << x << "," << y;
      ++onRing;
    }
  EXPECT_GT(onRing, 200);
  // The texts cover the top and the bottom of the ring, not its sides.
  auto darkIn = [&](const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += Dark(img.pixel(x, y));
    return n;
  };
  EXPECT_GT(darkIn(QRect(centre.x() - 20, arcBox.top(), 40, ht)), 20);
  EXPECT_GT(darkIn(QRect(centre.x() - 20, arcBox.bottom() - ht, 40, ht)), 20);
  EXPECT_EQ(darkIn(QRect(arcBox.left(), centre.y() + 20, ht, 20)), 0);

  // The texts lie inside their objects.
  for (TMCCustomLabel* o : {static_cast<TMCCustomLabel*>(label), static_cast<TMCCustomLabel*>(fx),
                            static_cast<TMCCustomLabel*>(memo), static_cast<TMCCustomLabel*>(data)}) {
    const QRect b = o->BoundsRect();
    QImage part = img.copy(b.adjusted(-3, -3, 3, 3));
    QRect ink = DarkBounds(part);
    ASSERT_FALSE(ink.isEmpty()) << o->KindCaption.toStdString();
    EXPECT_TRUE(QRect(3, 3, b.width(), b.height()).contains(ink)) << o->KindCaption.toStdString();
  }
  EXPECT_EQ(label->DisplayLines.size(), 3);
  EXPECT_EQ(fx->Caption(), QStringLiteral("No. 0012"));
  EXPECT_EQ(data->Caption(), QStringLiteral("[Name]"));
  EXPECT_EQ(img.pixel(12, 80) & 0xFFFFFF, 0xE0FFE0u);  // the numbered label's background
}

}  // namespace
