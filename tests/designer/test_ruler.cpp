// The rulers beside the design surface: tick bands by zoom and unit, numbers, indent and
// scroll, the pointer marker, the kind switch and following the designer.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "base/MCUtils.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCRuler.h"
#include "support/TestSheets.h"

namespace {

using TTick = TMCRuler::TTick;
constexpr int kLong = 5, kMedium = 8, kShort = 12;

std::vector<TTick> Ticks(int zoom, TRulerUnit unit, int indent = 0, int scroll = 0, int length = 200) {
  return TMCRuler::ScaleTicks(zoom, unit, 96, indent, scroll, length);
}

// The first ticks of each band at 96 pixels per inch.
TEST(Ruler, TickBandsFollowZoomAndUnit) {
  const struct {
    int zoom;
    TRulerUnit unit;
    std::vector<TTick> first;
  } cases[] = {
      // zoom 100 in mm: a tick every 2 mm (7 or 8 pixels), a number every centimetre
      {100, ruMM, {{0, kLong, 0}, {8, kShort}, {15, kShort}, {23, kShort}, {30, kShort}, {38, kLong, 1}, {45, kShort}}},
      // zoom 40 in mm: a tick every 5 mm, a number every centimetre
      {40, ruMM, {{0, kLong, 0}, {8, kShort}, {15, kLong, 1}, {23, kShort}, {30, kLong, 2}}},
      // zoom 150 in mm: every millimetre, medium ticks at 5 mm, numbered centimetres
      {150,
       ruMM,
       {{0, kLong, 0}, {6, kShort}, {11, kShort}, {17, kShort}, {23, kShort}, {28, kMedium}, {34, kShort},
        {40, kShort}, {45, kShort}, {51, kShort}, {57, kLong, 1}}},
      // zoom 100 in inches: every tenth, medium half inches, numbered inches
      {100, ruInch, {{0, kLong, 0}, {10, kShort}, {19, kShort}, {29, kShort}, {38, kShort}, {48, kMedium}}},
  };
  for (const auto& c : cases) {
    const std::vector<TTick> ticks = Ticks(c.zoom, c.unit);
    ASSERT_GE(ticks.size(), c.first.size()) << c.zoom;
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(ticks[i], c.first[i]) << c.zoom << " tick " << i;
  }
  // Inches at zoom 100: the first inch number one inch (96 pixels) from the start.
  const auto inch = Ticks(100, ruInch);
  EXPECT_EQ(inch[10], (TTick{96, kLong, 1}));
  // The bands' limits: mm 70 and 149 stay in the middle band; inches 30 and 69 as well.
  EXPECT_EQ(Ticks(69, ruMM)[1].Pos, mc::Round(96 / 25.4L * 0.69L * 5));
  EXPECT_EQ(Ticks(70, ruMM)[1].Pos, mc::Round(96 / 25.4L * 0.70L * 2));
  EXPECT_EQ(Ticks(149, ruMM)[1].Pos, mc::Round(96 / 25.4L * 1.49L * 2));
  EXPECT_EQ(Ticks(150, ruMM)[1].Pos, mc::Round(96 / 25.4L * 1.50L * 1));
  EXPECT_EQ(Ticks(29, ruInch)[1].Pos, mc::Round(9.6L * 0.29L * 5));
  EXPECT_EQ(Ticks(30, ruInch)[1].Pos, mc::Round(9.6L * 0.30L * 2));
  EXPECT_EQ(Ticks(70, ruInch)[1].Pos, mc::Round(9.6L * 0.70L));
}

TEST(Ruler, IndentAndScrollShiftTheScale) {
  // The zero sits at the indent; a number every centimetre after it.
  const auto indented = Ticks(100, ruMM, 21);
  EXPECT_EQ(indented[0], (TTick{21, kLong, 0}));
  EXPECT_EQ(indented[5], (TTick{21 + 38, kLong, 1}));
  // Scrolled by 10 pixels: ticks before the indent are skipped, the rest move back.
  const auto scrolled = Ticks(100, ruMM, 21, 10);
  EXPECT_EQ(scrolled[0], (TTick{21 + 15 - 10, kShort}));
  EXPECT_EQ(scrolled[3], (TTick{21 + 38 - 10, kLong, 1}));
  // The scale ends before the ruler's length.
  for (const TTick& t : Ticks(100, ruMM, 0, 0, 60)) EXPECT_LT(t.Pos, 60);
  EXPECT_EQ(Ticks(100, ruMM, 0, 0, 60).back().Pos, 53);
  EXPECT_TRUE(Ticks(0, ruMM).empty());
}

int BlueColumns(const QImage& img, int y) {
  int n = 0;
  for (int x = 0; x < img.width(); ++x)
    if (img.pixelColor(x, y) == QColor(Qt::blue)) ++n;
  return n;
}

TEST(Ruler, PaintsTicksFromTheirStartToTheEdge) {
  TMCRuler ruler;
  ruler.SetPixelsPerInch(96);
  ruler.resize(200, 20);
  ruler.SetIndent(21);
  const QImage img = ruler.grab().toImage();
  // The long tick at zero runs from y 5 to the bottom, a short one from y 12.
  EXPECT_EQ(img.pixelColor(21, 5), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(21, 19), QColor(Qt::black));
  EXPECT_NE(img.pixelColor(21, 3), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(36, 12), QColor(Qt::black));  // 4 mm
  EXPECT_NE(img.pixelColor(36, 10), QColor(Qt::black));
  // Nothing drawn left of the indent.
  for (int x = 0; x < 21; ++x) EXPECT_NE(img.pixelColor(x, 19), QColor(Qt::black)) << x;
}

TEST(Ruler, MarkerLineFollowsThePointer) {
  TMCRuler ruler;
  ruler.resize(200, 20);
  ruler.SetIndent(21);
  EXPECT_EQ(ruler.MarkedPosition(), -1);
  ruler.MarkPosition(40);
  ruler.MarkPosition(40);  // the same place twice: still one line
  QImage img = ruler.grab().toImage();
  EXPECT_EQ(BlueColumns(img, 2), 1);
  EXPECT_EQ(img.pixelColor(61, 2), QColor(Qt::blue));
  EXPECT_EQ(img.pixelColor(61, 19), QColor(Qt::blue));
  ruler.MarkPosition(-1);  // no position: the old marker stays
  EXPECT_EQ(ruler.MarkedPosition(), 40);
  img = ruler.grab().toImage();
  EXPECT_EQ(img.pixelColor(61, 2), QColor(Qt::blue));
  ruler.MarkPosition(70);  // a new place: the old line is gone
  img = ruler.grab().toImage();
  EXPECT_EQ(BlueColumns(img, 2), 1);
  EXPECT_EQ(img.pixelColor(91, 2), QColor(Qt::blue));

  // A left ruler draws its marker across.
  TMCRuler left;
  left.SetRulerKind(rkLeft);
  EXPECT_EQ(left.size(), QSize(20, 200));
  left.SetIndent(1);
  left.MarkPosition(30);
  img = left.grab().toImage();
  EXPECT_EQ(img.pixelColor(2, 31), QColor(Qt::blue));
  EXPECT_EQ(img.pixelColor(17, 31), QColor(Qt::blue));
  left.SetRulerKind(rkTop);
  EXPECT_EQ(left.size(), QSize(200, 20));
}

TEST(Ruler, FollowsTheDesignersZoomUnitAndScroll) {
  TmcDesigner designer;
  designer.ApplySheet(mc::test::Sheet3x8(), false);
  TMCRuler top(&designer, Qt::Horizontal);
  TMCRuler left(&designer, Qt::Vertical);
  EXPECT_EQ(top.objectName(), "TopRuler");
  EXPECT_EQ(left.objectName(), "LeftRuler");
  EXPECT_EQ(left.RulerKind(), rkLeft);
  designer.SetZoom(150);
  designer.SetRulerUnit(ruInch);
  designer.SetScrollPosition(30, 45);  // the user scrolls
  EXPECT_EQ(top.Zoom(), 150);
  EXPECT_EQ(left.RulerUnit(), ruInch);
  EXPECT_EQ(top.Scroll(), 30);
  EXPECT_EQ(left.Scroll(), 45);
  // The pointer over the design marks its client position.
  designer.ReportPointer(25, 60);
  EXPECT_NEAR(top.MarkedPosition(), 25, 1);
  EXPECT_NEAR(left.MarkedPosition(), 60, 1);
}

}  // namespace
