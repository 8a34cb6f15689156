// Word art: colour blend, line and arc layout, shadows, hit tests, fitting and the dialog seam.
#include <cmath>

#include "base/Editors.h"
#include "support/DesignerSupport.h"

using objtest::Create;

namespace {

// Converts millimetres to pixels at 96 per inch by scaling with 96/25.4 and passing the result
// through mc::Round. One millimetre is about 3.78, which the shadow tests below treat as 4 pixels.
// Two millimetres is about 7.56.
int Px96(long double mm) { return static_cast<int>(mc::Round(mm * 96.0L / 25.4L)); }

// Every layout test measures with this font, so expected sizes taken from its QFontMetrics match
// what LayoutWordArt sees.
QFont TestFont(int points = 10) {
  TMCFont f;
  f.Size = points;
  return f.ToQFont(100, 96);
}

// Lays out the spec in a w by h box, measuring with TestFont at the given size and converting
// millimetre distances with Px96.
TWordArtLayout Lay(const TWordArtSpec& art, int w, int h, int points = 10) {
  return LayoutWordArt(art, w, h, QFontMetrics(TestFont(points)), Px96);
}

// Euclidean distance, used to check that arc letters lie on a circle of the expected radius.
double Distance(QPoint p, QPoint c) { return std::hypot(p.x() - c.x(), p.y() - c.y()); }

// One row of the blend table: the two colours, the n and k passed to BlendColor, and the colour
// expected back.
struct BlendCase {
  mc::TColor c1, c2;
  int n, k;
  mc::TColor result;
};

class BlendTable : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendTable, MixesChannelsWithMulDiv) {
  const BlendCase c = GetParam();
  EXPECT_EQ(BlendColor(c.c1, c.c2, c.n, c.k), c.result);
}

// The table expects each channel to be c1 plus (c2 - c1) * k / n with halves rounded away from
// zero. For example, 200 * 2 / 3 = 133.3 gives 0x85. Rows with k at or past n expect c2. The rows
// with 1 as n or k expect c1 unchanged. The last row checks that channels are blended separately:
// one byte goes 0xFF to 0x7F while another goes 0x00 to 0x80.
INSTANTIATE_TEST_SUITE_P(Cases, BlendTable,
                         ::testing::Values(BlendCase{0x000000, 0xC0C0C0, 1, 5, 0x000000},
                                           BlendCase{0x000000, 0xC0C0C0, 5, 1, 0x000000},
                                           BlendCase{0x000000, 0xC0C0C0, 5, 5, 0xC0C0C0},
                                           BlendCase{0x000000, 0xC0C0C0, 5, 7, 0xC0C0C0},
                                           BlendCase{0x000000, 0xC0C0C0, 4, 2, 0x606060},
                                           BlendCase{0x000000, 0xC8C8C8, 3, 2, 0x858585},
                                           BlendCase{0x000000, 0x010101, 4, 2, 0x010101},  // 0.5 rounds up
                                           BlendCase{0xFFFFFF, 0x000000, 4, 2, 0x7F7F7F},  // -127.5 -> -128
                                           BlendCase{0x0000FF, 0xFF0000, 4, 2, 0x80007F}));

// Angles beyond a turn lay out as their remainder, however large a damaged file makes them.
TEST(WordArt, AnglesBeyondATurnActAsTheirRemainder) {
  // Both layout types run the same checks, since each applies the angles on its own path.
  for (const TWordArtType type : {wtLine, wtArc}) {
    TWordArtSpec art;
    art.WordartType = type;
    art.Text = QStringLiteral("TURN");
    art.ShowShadow = true;
    art.Shadow3D = true;
    art.Total3DStep = 4;
    art.ShadowDistance = 2;
    // Lays the spec out with the first triple of angles, then with the second, and requires the
    // same number of pieces and, for each piece, the same position and escapement.
    auto same = [&](int a, int rotate, int shadow, int b, int rotateB, int shadowB) {
      art.Angle = a, art.RotateAngle = rotate, art.ShadowAngle = shadow;
      const TWordArtLayout x = Lay(art, 240, 240);
      art.Angle = b, art.RotateAngle = rotateB, art.ShadowAngle = shadowB;
      const TWordArtLayout y = Lay(art, 240, 240);
      ASSERT_EQ(x.Pieces.size(), y.Pieces.size());
      for (size_t i = 0; i < x.Pieces.size(); ++i) {
        EXPECT_EQ(x.Pieces[i].Pos, y.Pieces[i].Pos) << type << " " << a << " " << i;
        EXPECT_EQ(x.Pieces[i].Escapement, y.Pieces[i].Escapement) << type << " " << a << " " << i;
      }
    };
    same(370, 400, 725, 10, 40, 5);
    // C++ % keeps the sign, so negative angles are compared against negative remainders such as
    // -10.
    same(-370, -400, -725, -10, -40, -5);
    const int big = std::numeric_limits<std::int32_t>::max();
    // 2147483647 % 360 is 127, so the largest int must lay out exactly like 127 degrees.
    same(big, big, big, big % 360, big % 360, big % 360);
  }
}

// The box width of 201 is odd, so the expected origin relies on integer division truncating (201 -
// wt) / 2.
TEST(WordArtLine, AngleZeroCentresUnrotatedText) {
  TWordArtSpec art;
  art.Text = QStringLiteral("Hello");
  art.Angle = 0;
  const QFontMetrics fm(TestFont());
  const int wt = fm.horizontalAdvance(art.Text), ht = fm.height();
  const TWordArtLayout l = Lay(art, 201, 100);
  EXPECT_EQ(l.Origin, QPoint((201 - wt) / 2, (100 - ht) / 2));
  // The text box runs clockwise on screen from the origin: top-left, top-right, bottom-right,
  // bottom-left.
  EXPECT_EQ(l.TextBox, QPolygon({l.Origin, l.Origin + QPoint(wt, 0), l.Origin + QPoint(wt, ht), l.Origin + QPoint(0, ht)}));
  ASSERT_EQ(l.Pieces.size(), 1u);
  EXPECT_EQ(l.Pieces[0].Pos, l.Origin);
  EXPECT_EQ(l.Pieces[0].Escapement, 0);
}

TEST(WordArtLine, TheTextBoxIsCentredAtEveryAngle) {
  TWordArtSpec art;
  art.Text = QStringLiteral("Rotated text");
  for (int angle = 0; angle < 360; angle += 15) {
    art.Angle = angle;
    const TWordArtLayout l = Lay(art, 300, 200);
    const QPolygon& b = l.TextBox;
    // Corners 0 and 2 are opposite, so their midpoint is the box centre at any angle. The
    // 1.5-pixel tolerance absorbs rounding of the rotated corners.
    const QPointF centre = QPointF(b[0] + b[2]) / 2;
    EXPECT_NEAR(centre.x(), 150, 1.5) << angle;
    EXPECT_NEAR(centre.y(), 100, 1.5) << angle;
    // Escapement is in tenths of a degree, so 15 degrees is expected as 150.
    EXPECT_EQ(l.Pieces.back().Escapement, angle * 10);
  }
}

// The shadow piece comes first so the text draws over it.
TEST(WordArtLine, FlatShadowIsOffsetAlongTheShadowAngle) {
  TWordArtSpec art;
  art.Text = QStringLiteral("Shadow");
  art.Angle = 0;
  art.ShowShadow = true;
  art.ShadowAngle = 315;
  art.ShadowDistance = 1;  // 4 pixels
  const TWordArtLayout l = Lay(art, 200, 100);
  ASSERT_EQ(l.Pieces.size(), 2u);
  EXPECT_TRUE(l.Pieces[0].Shadow);
  EXPECT_EQ(l.Pieces[0].Color, art.ShadowColor);
  EXPECT_EQ(l.Pieces[0].Pos, l.Origin + QPoint(3, 3));  // cos 315 x 4 = 2.83, -sin 315 x 4 = 2.83
  EXPECT_FALSE(l.Pieces[1].Shadow);
  EXPECT_EQ(l.Pieces[1].Pos, l.Origin);

  // At 90 degrees the effective shadow angle is 405, which acts as 45. That gives cos 45 x 4 =
  // 2.83 and -sin 45 x 4 = -2.83, rounded to (3, -3).
  art.Angle = 90;  // the shadow turns with the text
  const TWordArtLayout turned = Lay(art, 200, 100);
  EXPECT_EQ(turned.Pieces[0].Pos, turned.Origin + QPoint(3, -3));
}

// Three steps give two shadow pieces ordered far to near: the farthest at the full distance in the
// shadow colour, and the nearest at half of it in the 3D colour.
TEST(WordArtLine, ThreeStepShadowDrawsFarStepInShadowColourAndNearStepIn3DColour) {
  TWordArtSpec art;
  art.Text = QStringLiteral("3D");
  art.Angle = 0;
  art.ShadowAngle = 0;
  art.ShowShadow = true;
  art.Shadow3D = true;
  art.Total3DStep = 3;
  art.ShadowDistance = 2;
  art.ShadowColor = 0xC0C0C0;
  art.Shadow3DColor = 0x000080;
  const TWordArtLayout l = Lay(art, 200, 100);
  ASSERT_EQ(l.Pieces.size(), 3u);
  EXPECT_EQ(l.Pieces[0].Pos, l.Origin + QPoint(Px96(2), 0));  // k = 2
  EXPECT_EQ(l.Pieces[0].Color, 0xC0C0C0u);
  EXPECT_EQ(l.Pieces[1].Pos, l.Origin + QPoint(Px96(1), 0));  // k = 1
  EXPECT_EQ(l.Pieces[1].Color, 0x000080u);
  EXPECT_FALSE(l.Pieces[2].Shadow);
}

// With 4 pixels spread over 99 steps, the offsets can only round to 4, 3, 2, 1 and 0. Steps that
// round to an offset already used are dropped. A step at offset 0 still appears, at the text's own
// position.
TEST(WordArtLine, StepsAtTheSamePositionAreDrawnOnce) {
  TWordArtSpec art;
  art.Text = QStringLiteral("3D");
  art.Angle = 0;
  art.ShadowAngle = 0;
  art.ShowShadow = true;
  art.Shadow3D = true;
  art.Total3DStep = 100;
  art.ShadowDistance = 1;  // 4 pixels in 99 steps
  const TWordArtLayout l = Lay(art, 200, 100);
  ASSERT_EQ(l.Pieces.size(), 6u);  // offsets 4, 3, 2, 1, 0 and the text
  for (int i = 0; i < 5; ++i) EXPECT_EQ(l.Pieces[i].Pos, l.Origin + QPoint(4 - i, 0)) << i;
  EXPECT_EQ(l.Pieces[0].Color, art.ShadowColor);

  // A damaged count of billions lays out like the dialog's most, 3,000 steps, at once.
  art.Total3DStep = std::numeric_limits<std::int32_t>::max();
  // The huge count must produce exactly the pieces of the 3,000-step layout, which also bounds the
  // work done.
  const TWordArtLayout huge = Lay(art, 200, 100);
  art.Total3DStep = 3000;
  const TWordArtLayout most = Lay(art, 200, 100);
  ASSERT_EQ(huge.Pieces.size(), most.Pieces.size());
  for (size_t i = 0; i < most.Pieces.size(); ++i) EXPECT_EQ(huge.Pieces[i].Pos, most.Pieces[i].Pos) << i;

  // The second case shows that a turned-off ShowShadow wins even when a valid step count is set.
  art.Total3DStep = 1;  // fewer than two steps: no shadow at all
  EXPECT_EQ(Lay(art, 200, 100).Pieces.size(), 1u);
  art.ShowShadow = false;
  art.Total3DStep = 3;
  EXPECT_EQ(Lay(art, 200, 100).Pieces.size(), 1u);
}

// In the 200 by 240 box the radius is 100, half the smaller side, and the test expects the circle
// centred at (100, 100).
TEST(WordArtArc, ClockwiseLettersSitOnTheOuterCircleCentredOnTop) {
  TWordArtSpec art;
  art.WordartType = wtArc;
  art.Text = QStringLiteral("CIRCLE TEXT");
  const TWordArtLayout l = Lay(art, 200, 240);
  EXPECT_EQ(l.Radius, 100);
  ASSERT_EQ(l.Pieces.size(), static_cast<size_t>(art.Text.size()));
  for (const auto& p : l.Pieces) EXPECT_NEAR(Distance(p.Pos, QPoint(100, 100)), 100, 1.0) << p.Text.toStdString();
  EXPECT_EQ(l.Pieces.front().Text, QStringLiteral("C"));
  EXPECT_LT(l.Pieces.front().Pos.x(), 100);  // starts left of the top
  EXPECT_GT(l.Pieces.back().Pos.x(), 100);
  for (size_t i = 1; i < l.Pieces.size(); ++i) {
    EXPECT_GT(l.Pieces[i].Pos.x(), l.Pieces[i - 1].Pos.x());  // clockwise along the top
    // Going clockwise along the top lowers the angle, so each letter's escapement is smaller than
    // the one before.
    EXPECT_LT(l.Pieces[i].Escapement, l.Pieces[i - 1].Escapement);
  }
  // Span ends are in tenths of a degree. Their sum near 1800 puts the middle near 90 degrees, the
  // top, within 1.5 degrees.
  EXPECT_LE(std::abs((l.SpanStart + l.SpanEnd) - 1800), 30);  // centred on the top
  EXPECT_FALSE(l.FullCircle);
}

// Turning by 90 degrees moves the middle letter B from the top to the leftmost point, near y =
// 100.
TEST(WordArtArc, RotateAngleTurnsTheCentreOfTheText) {
  TWordArtSpec art;
  art.WordartType = wtArc;
  art.Text = QStringLiteral("ABC");
  art.RotateAngle = 90;  // centred on the left
  const TWordArtLayout l = Lay(art, 200, 200);
  EXPECT_LT(l.Pieces[1].Pos.x(), 10);
  EXPECT_NEAR(l.Pieces[1].Pos.y(), 100, 12);
}

// Counter-clockwise letters sit one font height inside the radius and are stored in reverse order.
// With a rotation of 180, they read left to right along the bottom and stand upright there, within
// 10 degrees.
TEST(WordArtArc, CounterClockwiseDrawsInsideWithTheFirstCharacterLast) {
  TWordArtSpec art;
  art.WordartType = wtArc;
  art.ArcDirection = adCCW;
  art.RotateAngle = 180;  // the lower arc
  art.Text = QStringLiteral("BOTTOM");
  const QFontMetrics fm(TestFont());
  const TWordArtLayout l = Lay(art, 200, 200);
  ASSERT_EQ(l.Pieces.size(), 6u);
  for (const auto& p : l.Pieces) EXPECT_NEAR(Distance(p.Pos, QPoint(100, 100)), 100 - fm.height(), 1.0);
  EXPECT_EQ(l.Pieces.back().Text, QStringLiteral("B"));
  EXPECT_EQ(l.Pieces.front().Text, QStringLiteral("M"));
  EXPECT_LT(l.Pieces.back().Pos.x(), 100);  // left end of the lower arc
  EXPECT_GT(l.Pieces.back().Pos.y(), 100);
  EXPECT_GT(l.Pieces.front().Pos.x(), 100);
  EXPECT_NEAR(l.Pieces[2].Escapement, 0, 100);  // upright at the bottom
}

// Each character gets its own shadow piece placed just before it. The expected 4-pixel gap is
// straight down because cos 270 = 0 and -sin 270 = 1.
TEST(WordArtArc, ShadowsFollowEachCharacter) {
  TWordArtSpec art;
  art.WordartType = wtArc;
  art.Text = QStringLiteral("AB");
  art.ShowShadow = true;
  art.ShadowAngle = 270;
  const TWordArtLayout l = Lay(art, 200, 200);
  ASSERT_EQ(l.Pieces.size(), 4u);
  EXPECT_TRUE(l.Pieces[0].Shadow);
  EXPECT_EQ(l.Pieces[0].Text, QStringLiteral("A"));
  EXPECT_EQ(l.Pieces[1].Text, QStringLiteral("A"));
  EXPECT_TRUE(l.Pieces[2].Shadow);
  // Near the top the escapement is about 0, so 270 degrees points straight down.
  EXPECT_NEAR(l.Pieces[0].Pos.y() - l.Pieces[1].Pos.y(), 4, 1);
}

// Ninety-six characters on a circle of radius 50 need more than a turn. The span then covers at
// least 3600 tenths, counted downward from SpanStart because clockwise lowers the angle.
TEST(WordArtArc, LongTextWrapsPastAFullCircle) {
  TWordArtSpec art;
  art.WordartType = wtArc;
  art.Text = QString(QStringLiteral("WORDART ")).repeated(12);
  const TWordArtLayout l = Lay(art, 100, 100);
  EXPECT_TRUE(l.FullCircle);
  EXPECT_GE(l.SpanStart - l.SpanEnd, 3600);
}

// Whitespace-only text counts as blank. Even with the guide shown, it yields an empty layout.
TEST(WordArtArc, NothingForBlankTextOrATooSmallCircle) {
  TWordArtSpec art;
  art.WordartType = wtArc;
  art.ShowGuide = true;
  for (const QString& text : {QString(), QStringLiteral("   ")}) {
    art.Text = text;
    const TWordArtLayout l = Lay(art, 200, 200);
    EXPECT_TRUE(l.Empty);
    EXPECT_TRUE(l.Pieces.empty());
  }
  art.Text = QStringLiteral("Big");
  EXPECT_TRUE(Lay(art, 20, 20, 72).Pieces.empty());  // text taller than the circle
}

class WordArtObject : public objtest::DesignerTest {
 protected:
  // Creates a shown word-art object of the given type, caption and bounds. The angle is set to 0,
  // overriding the default of 30, so the text box is a plain centred rectangle.
  TMCWordArt* Art(TWordArtType type, const QRect& r, const QString& text) {
    auto* a = Create<TMCWordArt>(designer, otWordArt);
    a->Art.WordartType = type;
    a->Art.Angle = 0;
    a->SetCaption(text);
    a->SetBoundsRect(r);
    a->Show();
    return a;
  }
};

TEST_F(WordArtObject, NewWordArtDefaults) {
  auto* a = Create<TMCWordArt>(designer, otWordArt);
  EXPECT_EQ(a->Caption(), QStringLiteral("Enter contents"));
  EXPECT_EQ(a->Art.Angle, 30);
  EXPECT_EQ(a->Art.ShadowAngle, 315);
  EXPECT_EQ(a->Art.Total3DStep, 100);
  EXPECT_EQ(a->Art.ShadowColor, 0xC0C0C0u);
  EXPECT_TRUE(a->Transparent());
  EXPECT_FALSE(a->AutoSize());
}

// With angle 0 and short text, the text box is a small centred rectangle. A corner point inside
// the bounds therefore misses, and ObjectAt agrees with HitTest.
TEST_F(WordArtObject, LineHitTestIsTheTextBox) {
  auto* a = Art(wtLine, QRect(0, 0, 300, 100), QStringLiteral("Hello"));
  EXPECT_TRUE(a->HitTest(150, 50));
  EXPECT_FALSE(a->HitTest(3, 3));      // inside the rectangle, outside the text
  EXPECT_FALSE(a->HitTest(150, 103));  // outside the rectangle
  EXPECT_EQ(designer.ObjectAt(3, 3), nullptr);
  EXPECT_EQ(designer.ObjectAt(150, 50), a);
}

// The ring lies between the outer radius of 100 and the inner radius of 100 - ht, and only within
// the angles the text spans. Lengthening the caption widens that span to the full circle.
TEST_F(WordArtObject, ArcHitTestIsTheRingSector) {
  auto* a = Art(wtArc, QRect(0, 0, 200, 200), QStringLiteral("Top"));
  const int ht = QFontMetrics(a->ScreenFont()).height();
  EXPECT_TRUE(a->HitTest(100, ht / 2));      // on the text at the top
  EXPECT_FALSE(a->HitTest(100, 100));        // centre
  EXPECT_FALSE(a->HitTest(100, 200 - ht / 2));  // ring, but outside the text's span
  EXPECT_FALSE(a->HitTest(100, ht + 5));     // inside the inner circle
  a->SetCaption(QString(QStringLiteral("WORDART ")).repeated(20));
  EXPECT_TRUE(a->HitTest(100, 200 - ht / 2));  // the text runs round the whole ring
}

// The line case shows the label area is 90 by 60. For arcs, the fit is a square of side 60 - 2 x
// 0.3 = 59.4, centred across: (90 - 59.4) / 2 = 15.3. CenterOnLabel shrinks 50 by 40 to a 40
// square at ((90 - 40) / 2, (60 - 40) / 2) = (25, 10).
TEST_F(WordArtObject, FitAndCentreMakeASquareForArcs) {
  auto* a = Art(wtArc, QRect(0, 0, 100, 80), QStringLiteral("x"));
  a->FitToLabel();
  EXPECT_NEAR(static_cast<double>(a->FWidth), 59.4, 1e-12);
  EXPECT_NEAR(static_cast<double>(a->FHeight), 59.4, 1e-12);
  EXPECT_NEAR(static_cast<double>(a->FLeft), 15.3, 1e-12);
  EXPECT_NEAR(static_cast<double>(a->FTop), 0.3, 1e-12);
  a->SetObjectBounds(1, 2, 50, 40);
  a->CenterOnLabel();
  EXPECT_EQ(a->FWidth, 40);
  EXPECT_EQ(a->FHeight, 40);
  EXPECT_EQ(a->FLeft, 25);
  EXPECT_EQ(a->FTop, 10);

  // A line keeps its size and is only centred: (90 - 50) / 2 = 20. FitToLabel also turns off
  // AutoSize.
  auto* line = Art(wtLine, QRect(0, 0, 100, 80), QStringLiteral("x"));
  line->SetAutoSize(true);
  line->FitToLabel();
  EXPECT_FALSE(line->AutoSize());
  EXPECT_EQ(line->FWidth, 90);
  EXPECT_EQ(line->FHeight, 60);
  line->SetObjectBounds(1, 2, 50, 40);
  line->CenterOnLabel();
  EXPECT_EQ(line->FWidth, 50);
  EXPECT_EQ(line->FLeft, 20);
}

// Answer(false) makes the dialog decline, and Edit reports that. The callback then edits through
// WordArtProperties and ApplyWordArtProperties as a dialog would.
TEST_F(WordArtObject, EditAnswersTheDialogInEveryMode) {
  mc::TScopedEditors editors;
  auto* a = Art(wtLine, QRect(0, 0, 100, 80), QStringLiteral("x"));
  editors.Answer(false);
  EXPECT_FALSE(a->Edit(emProperties));
  editors.AnswerWith([](mc::TEditable& target, int) {
    auto& art = dynamic_cast<TMCWordArt&>(target);
    TMCWordArtProperties p = art.WordArtProperties();
    p.Caption = QStringLiteral("CD");
    p.WordartType = wtArc;
    p.ShowShadow = true;
    art.ApplyWordArtProperties(p);
    return true;
  });
  // Clearing the flag first means the later check proves that the accepted Edit marked the
  // designer modified.
  designer.SetModified(false);
  EXPECT_TRUE(a->Edit(emCreate));
  EXPECT_EQ(editors.requests.back().kind, QStringLiteral("Wordart Property"));
  EXPECT_EQ(a->Caption(), QStringLiteral("CD"));
  EXPECT_EQ(a->Art.WordartType, wtArc);
  EXPECT_TRUE(a->Art.ShowShadow);
  EXPECT_TRUE(designer.Modified());
}

// Dragging from (50, 50) to (60, 55) shifts the bounds by (10, 5). One frame shows that shift
// during the move. EndMove erases the frames and applies the new bounds.
TEST_F(WordArtObject, DragFramesOfAMoveAreErasedAtTheEnd) {
  auto* a = Art(wtArc, QRect(0, 0, 100, 100), QStringLiteral("Moving"));
  designer.Editing().Track(*a).BeginMove(50, 50);
  designer.Editing().Track(*a).MoveTrack(60, 55);
  ASSERT_EQ(designer.Editing().Track(*a).Frames().size(), 1u);
  EXPECT_EQ(designer.Editing().Track(*a).Frames()[0], QRect(10, 5, 100, 100));
  designer.Editing().Track(*a).EndMove(60, 55);
  EXPECT_TRUE(designer.Editing().Track(*a).Frames().empty());
  EXPECT_EQ(a->BoundsRect(), QRect(10, 5, 100, 100));
}

}  // namespace
