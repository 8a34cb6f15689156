// SPDX-License-Identifier: GPL-2.0-or-later
// Geometry of editing, checked without windows: grab handle placement, hit tests and
// cursors, drag rectangles, the Shift constraint of the drawing tools, the rectangle a
// tool creates, and the arrow-key steps.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "designer/MCDesigner.h"
#include "designer/MCEditing.h"
#include "designer/MCGrabHandles.h"

namespace {

// An item rectangle with odd width and height, so that "div 2" shows.
const QRect kItem(10, 20, 31, 15);

struct HandleCase {
  int position;
  QPoint centre;
  Qt::CursorShape cursor;
};

class HandlePlacement : public ::testing::TestWithParam<HandleCase> {};

TEST_P(HandlePlacement, CentreSquareAndCursor) {
  const HandleCase c = GetParam();
  // kItem's right and bottom count one past QRect::right()/bottom(): 10 + 31 = 41 and 20 + 15 =
  // 35. The middles use whole-number halves: 10 + 31 div 2 = 25 and 20 + 15 div 2 = 27.
  EXPECT_EQ(HandleCentre(kItem, c.position), c.centre);
  // The grab square is 7 x 7 pixels around the centre, so it spans centre - 3 to centre + 3 on
  // each axis.
  EXPECT_EQ(HandleSquare(kItem, c.position), QRect(c.centre.x() - 3, c.centre.y() - 3, 7, 7));
  EXPECT_EQ(HandleCursor(c.position), c.cursor);
}

// Positions 1 to 3 run along the top from left to right, 4 and 5 are the left and right sides, and
// 6 to 8 run along the bottom. Corners 1 and 8 share the falling diagonal cursor, corners 3 and 6
// share the rising one.
INSTANTIATE_TEST_SUITE_P(EightPositions, HandlePlacement,
                         ::testing::Values(HandleCase{1, {10, 20}, Qt::SizeFDiagCursor},
                                           HandleCase{2, {25, 20}, Qt::SizeVerCursor},
                                           HandleCase{3, {41, 20}, Qt::SizeBDiagCursor},
                                           HandleCase{4, {10, 27}, Qt::SizeHorCursor},
                                           HandleCase{5, {41, 27}, Qt::SizeHorCursor},
                                           HandleCase{6, {10, 35}, Qt::SizeBDiagCursor},
                                           HandleCase{7, {25, 35}, Qt::SizeVerCursor},
                                           HandleCase{8, {41, 35}, Qt::SizeFDiagCursor}));

// From the table: smActive and smGrayed both resize and show the diagonal cursor. smInActive can
// still be hit but shows the arrow. smInvisible can neither be hit nor resize.
TEST(GrabHandle, ShowModesDecideResizingAndCursor) {
  struct Case {
    TCHShowMode mode;
    bool active;
    bool hit;
  };
  for (const Case c : {Case{smActive, true, true}, Case{smInActive, false, true}, Case{smGrayed, true, true},
                       Case{smInvisible, false, false}}) {
    // Handle 3 is the top-right one. For kItem its centre is (41, 20), so its square covers (38,
    // 17) to (44, 23).
    TGrabHandle h(3);
    h.ShowMode = c.mode;
    h.Place(kItem);
    EXPECT_EQ(h.Active(), c.active) << int(c.mode);
    EXPECT_EQ(h.Cursor(), c.active ? Qt::SizeBDiagCursor : Qt::ArrowCursor) << int(c.mode);
    EXPECT_EQ(h.Contains(QPoint(41, 20)), c.hit) << int(c.mode);
    EXPECT_EQ(h.Contains(QPoint(38, 17)), c.hit) << int(c.mode);  // the square's top-left pixel
    // The square's last column is 38 + 7 - 1 = 44, so x 45 misses in every show mode.
    EXPECT_FALSE(h.Contains(QPoint(45, 20)));                      // one past its right edge
  }
  // Before Place gets an item, a handle reports smInvisible, so it can't be hit.
  TGrabHandle fresh(1);
  EXPECT_EQ(fresh.ShowMode, smInvisible);  // until an item is assigned
}

class GrabHandlesTest : public ::testing::Test {
 protected:
  // These bounds put the bottom-right corner at (180, 90) and the top middle at (140, 50).
  void SetUp() override { object.SetBoundsRect(QRect(100, 50, 80, 40)); }
  TmcDesigner designer;
  TMCGraphic object{otRect};
};

TEST_F(GrabHandlesTest, SetItemPlacesEightActiveHandlesAndReplaceFollowsTheObject) {
  TGrabHandles set(&designer);
  set.SetItem(&object);
  for (int p = 1; p <= 8; ++p) {
    EXPECT_EQ(set.Handle(p).ShowMode, smActive);
    EXPECT_TRUE(set.Handle(p).Shown);
  }
  EXPECT_EQ(set.HandleAt(QPoint(180, 90)), 8);
  // (140, 47) is 3 pixels above handle 2's centre (140, 50), which is still on the square's top
  // row.
  EXPECT_EQ(set.HandleAt(QPoint(140, 47)), 2);
  EXPECT_EQ(set.HandleAt(QPoint(140, 70)), 0);  // the middle of the object is no handle
  object.SetBoundsRect(QRect(0, 0, 20, 10));
  // HandleAt reads the squares placed by SetItem, not the object's current bounds. Moving the
  // object leaves them where they were until Replace.
  EXPECT_EQ(set.HandleAt(QPoint(180, 90)), 8);  // still at the old place until re-placed
  set.Replace();
  EXPECT_EQ(set.HandleAt(QPoint(180, 90)), 0);
  // After Replace the new bounds (0, 0, 20, 10) put handle 8 at (20, 10).
  EXPECT_EQ(set.HandleAt(QPoint(20, 10)), 8);
}

TEST_F(GrabHandlesTest, HiddenHandlesAreNotHitAndShowingPlacesThemAgain) {
  TGrabHandles set(&designer);
  set.SetItem(&object);
  // While hidden, no handle answers HandleAt, not even the top-left one at (100, 50).
  set.SetShown(false);
  EXPECT_EQ(set.HandleAt(QPoint(100, 50)), 0);
  object.SetBoundsRect(QRect(10, 10, 50, 50));
  // Showing again places the handles from the current bounds (10, 10, 50, 50), so handle 1 sits at
  // (10, 10) and handle 8 at (60, 60).
  set.SetShown(true);
  EXPECT_EQ(set.HandleAt(QPoint(10, 10)), 1);
  EXPECT_EQ(set.HandleAt(QPoint(60, 60)), 8);
}

// On a 2 x 2 object all eight 7 x 7 squares overlap. (101, 101) lies in each of them, and the
// expected answer is handle 8.
TEST_F(GrabHandlesTest, OverlappingHandlesOfATinyObjectPreferTheBottomRight) {
  object.SetBoundsRect(QRect(100, 100, 2, 2));
  TGrabHandles set(&designer);
  set.SetItem(&object);
  EXPECT_EQ(set.HandleAt(QPoint(101, 101)), 8);
}

TEST_F(GrabHandlesTest, AGroupItemSpansItsMembers) {
  TMCGraphic other(otRect);
  other.SetBoundsRect(QRect(20, 200, 10, 10));
  TMCGroup inner;
  inner.Objects = {&other};
  TMCGroup outer;
  outer.Objects = {&object};
  outer.Groups = {&inner};
  // The union of (100..180, 50..90) from the direct member and (20..30, 200..210) from the nested
  // group's member gives left 20, top 50, right 180, bottom 210, i.e. 160 x 160.
  EXPECT_EQ(GroupPixelRect(outer), QRect(20, 50, 160, 160));
  TGrabHandles set(&designer);
  set.SetItem(&outer);
  EXPECT_EQ(set.ItemRect(), QRect(20, 50, 160, 160));
  EXPECT_EQ(set.HandleAt(QPoint(20, 50)), 1);
  EXPECT_EQ(set.HandleAt(QPoint(180, 210)), 8);
}

TEST_F(GrabHandlesTest, ActiveHandlesAreWhiteSquaresWithABlackFrame) {
  TGrabHandles set(&designer);
  set.SetItem(&object);
  // The grey fill shows which pixels Paint leaves untouched.
  QImage img(300, 200, QImage::Format_RGB32);
  img.fill(0xFF999999);
  QPainter p(&img);
  set.Paint(p);
  p.end();
  // Handle 8 spans (177, 87) - (183, 93).
  EXPECT_EQ(img.pixel(180, 90), 0xFFFFFFFFu);
  EXPECT_EQ(img.pixel(178, 88), 0xFFFFFFFFu);
  // The frame is the square's outermost ring: black at (177, 87) and (183, 93), white inside, grey
  // from (184, 94) on.
  EXPECT_EQ(img.pixel(177, 87), 0xFF000000u);
  EXPECT_EQ(img.pixel(183, 93), 0xFF000000u);
  EXPECT_EQ(img.pixel(184, 94), 0xFF999999u);
  EXPECT_EQ(img.pixel(140, 70), 0xFF999999u);  // nothing inside the object
}

// ---------------------------------------------------------------------------

TEST(DragRect, EveryDragDirectionGivesTheSameNormalisedRectangle) {
  const QRect expected(20, 30, 100, 50);
  // Each of the four ways of dragging between (20, 30) and (120, 80) gives a 100 x 50 rectangle
  // from the top-left corner.
  EXPECT_EQ(mc::NormalizedDragRect({20, 30}, {120, 80}), expected);
  EXPECT_EQ(mc::NormalizedDragRect({120, 80}, {20, 30}), expected);
  EXPECT_EQ(mc::NormalizedDragRect({20, 80}, {120, 30}), expected);
  EXPECT_EQ(mc::NormalizedDragRect({120, 30}, {20, 80}), expected);
  EXPECT_EQ(mc::NormalizeRect(mc::DraggedRect({120, 80}, {20, 30})), expected);
  // DraggedRect keeps the start as origin and may have negative size: (20 - 120, 30 - 80) = (-100,
  // -50).
  EXPECT_EQ(mc::DraggedRect({120, 80}, {20, 30}), QRect(120, 80, -100, -50));  // lines keep the direction
}

struct ConstrainCase {
  TObjectType kind;
  QPoint p;
  QPoint expected;
};

class ShiftConstraint : public ::testing::TestWithParam<ConstrainCase> {};

TEST_P(ShiftConstraint, FromStart100_100) {
  const ConstrainCase c = GetParam();
  // With start (100, 100): a line to (160, 120) travels dx 60, dy 20 and drops dy, giving (160,
  // 100). A box to (40, 130) travels dx -60, dy 30, so x shrinks to 100 - 30 = 70.
  EXPECT_EQ(mc::ConstrainDrawPoint(c.kind, QPoint(100, 100), c.p), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    LinesAndBoxes, ShiftConstraint,
    ::testing::Values(
        // Lines and arrows drop the smaller travel.
        ConstrainCase{otLine, {160, 120}, {160, 100}}, ConstrainCase{otLine, {120, 40}, {100, 40}},
        ConstrainCase{otArrow, {30, 90}, {30, 100}}, ConstrainCase{otArrow, {95, 170}, {100, 170}},
        // Boxes cut the larger travel to the smaller one, in every quadrant.
        ConstrainCase{otRect, {160, 120}, {120, 120}}, ConstrainCase{otRect, {40, 130}, {70, 130}},
        ConstrainCase{otEllipse, {130, 20}, {130, 70}}, ConstrainCase{otRoundRect, {20, 60}, {60, 60}},
        ConstrainCase{otWordArt, {300, 140}, {140, 140}}, ConstrainCase{otLabel, {100, 140}, {100, 100}}));

TEST(DrawnObjectRect, AClickGivesTheDefaultSizeAtTheClickAndADragTheDraggedRectangle) {
  const auto px = [](long double mm) { return mc::MmToPixels(mm, 100, 96); };
  // A click (start equals end) gives the kind's default size at the click point. For a rectangle
  // that is 20 mm at zoom 100 and 96 dpi: 20 * 96 / 25.4 = 75.6, rounded to 76.
  EXPECT_EQ(mc::DrawnObjectRect(otRect, {40, 50}, {40, 50}, px), QRect(40, 50, 76, 76));  // 20 x 20 mm
  EXPECT_EQ(mc::DrawnObjectRect(otLabel, {40, 50}, {40, 50}, px), QRect(40, 50, 117, 13));
  EXPECT_EQ(mc::DrawnObjectRect(otWordArt, {0, 0}, {0, 0}, px), QRect(0, 0, 189, 151));
  EXPECT_EQ(mc::DrawnObjectRect(otTable, {5, 5}, {5, 5}, px), QRect(5, 5, 302, 151));
  const auto px200 = [](long double mm) { return mc::MmToPixels(mm, 200, 96); };
  // Doubling the zoom doubles the default: 20 * 96 / 25.4 * 2 = 151.2, rounded to 151.
  EXPECT_EQ(mc::DrawnObjectRect(otRect, {40, 50}, {40, 50}, px200), QRect(40, 50, 151, 151));
  // A real drag is returned as dragged, not normalised: from (140, 150) to (40, 50) gives size
  // (-100, -100).
  EXPECT_EQ(mc::DrawnObjectRect(otRect, {140, 150}, {40, 50}, px), QRect(140, 150, -100, -100));
}

TEST(OutlineShape, FollowsTheKind) {
  EXPECT_EQ(mc::OutlineShapeOf(otLine), mc::osLine);
  // Arrows share the line outline, and labels share the plain rectangle.
  EXPECT_EQ(mc::OutlineShapeOf(otArrow), mc::osLine);
  EXPECT_EQ(mc::OutlineShapeOf(otEllipse), mc::osEllipse);
  EXPECT_EQ(mc::OutlineShapeOf(otRoundRect), mc::osRoundRect);
  EXPECT_EQ(mc::OutlineShapeOf(otRect), mc::osRectangle);
  EXPECT_EQ(mc::OutlineShapeOf(otLabel), mc::osRectangle);
}

struct KeyCase {
  int key;
  Qt::KeyboardModifiers mods;
  mc::TKeyEdit expected;
};

class ArrowKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ArrowKeys, Step) {
  const KeyCase c = GetParam();
  EXPECT_EQ(mc::ArrowKeyEdit(c.key, c.mods), c.expected);
}

constexpr auto kMove = mc::TKeyEdit::keMove;
constexpr auto kSize = mc::TKeyEdit::keResize;
const Qt::KeyboardModifiers kNone;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kBoth = Qt::ControlModifier | Qt::ShiftModifier;

// Plain arrows move by 1 and Ctrl arrows by 5. Shift resizes by 1, and Ctrl+Shift resizes by 5.
// Keys other than arrows give a default-constructed TKeyEdit.
INSTANTIATE_TEST_SUITE_P(
    Table, ArrowKeys,
    ::testing::Values(KeyCase{Qt::Key_Left, kNone, {kMove, -1, 0}}, KeyCase{Qt::Key_Right, kNone, {kMove, 1, 0}},
                      KeyCase{Qt::Key_Up, kNone, {kMove, 0, -1}}, KeyCase{Qt::Key_Down, kNone, {kMove, 0, 1}},
                      KeyCase{Qt::Key_Right, kCtrl, {kMove, 5, 0}}, KeyCase{Qt::Key_Up, kCtrl, {kMove, 0, -5}},
                      KeyCase{Qt::Key_Up, kShift, {kSize, 0, -1}}, KeyCase{Qt::Key_Right, kShift, {kSize, 1, 0}},
                      KeyCase{Qt::Key_Left, kBoth, {kSize, -5, 0}}, KeyCase{Qt::Key_Down, kBoth, {kSize, 0, 5}},
                      KeyCase{Qt::Key_Home, kNone, {}}, KeyCase{Qt::Key_A, kCtrl, {}}));

}  // namespace
