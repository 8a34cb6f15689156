// The object base: conversions, bounds, hit test, moving and resizing, keyboard editing,
// fitting, style copy, and the designer's object factory.
#include <QtTest/QSignalSpy>

#include "base/Editors.h"
#include "support/DesignerSupport.h"

using objtest::Create;

namespace {

// Fixture for the object tests: it builds on the shared designer fixture and adds a helper that
// places a shown object, plus a teardown that resets the static Shift hook.
class ObjectBase : public objtest::DesignerTest {
 protected:
  // A visible object whose pixel bounds are exactly r.
  TMCGraphic* Placed(const QRect& r = QRect(100, 100, 50, 30)) {
    auto* o = designer.CreateObject(otMemo);
    o->SetBoundsRect(r);
    o->Show();
    return o;
  }
  void TearDown() override {
    // TDragTrack::ShiftPressed is a static hook that some tests replace; resetting it here keeps
    // later tests from resizing as if Shift were held.
    TDragTrack::ShiftPressed = [] { return false; };
  }
};

// One row of the millimetre-to-pixel table: a length in millimetres, the zoom in percent, and the
// rounded pixel count expected back.
struct MmCase {
  long double mm;
  int zoom;
  int pixels;
};

class MmToPixelsTable : public ObjectBase, public ::testing::WithParamInterface<MmCase> {};

// Negative lengths give negative pixels; huge ones stop at the pixel range.
TEST_P(MmToPixelsTable, RoundsNegativesTooAndStaysInThePixelRange) {
  // The zoom goes on the designer before the object is created, and the check on Zoom() confirms
  // the object reports the designer's zoom.
  const MmCase c = GetParam();
  designer.SetZoom(c.zoom);
  auto* o = designer.CreateObject(otMemo);
  EXPECT_EQ(o->Zoom(), c.zoom);
  EXPECT_EQ(o->MmToPixels(c.mm), c.pixels);
}

// Pixels are mm * 96 / 25.4 * zoom / 100, rounded to nearest. For example 10 mm at 200 gives
// 75.59, so 76; -1 mm at 100 gives -3.78, so -4; 1 mm at 40 gives 1.51, so 2; 100 mm at 25 gives
// 94.49, so 94. Lengths of plus or minus 1e30 come back as plus or minus kPixelLimit.
INSTANTIATE_TEST_SUITE_P(Cases, MmToPixelsTable,
                         ::testing::Values(MmCase{10, 200, 76}, MmCase{-1, 100, -4}, MmCase{-10, 200, -76},
                                           MmCase{0, 100, 0}, MmCase{25.4L, 100, 96}, MmCase{1, 40, 2},
                                           MmCase{100, 25, 94}, MmCase{1e30L, 100, mc::kPixelLimit},
                                           MmCase{-1e30L, 400, -mc::kPixelLimit}));

TEST_F(ObjectBase, PixelsToMmIsTheUnroundedInverse) {
  auto* o = designer.CreateObject(otMemo);
  // At zoom 100, 96 pixels are exactly one inch, 25.4 mm. At zoom 200 one pixel is half of 25.4 /
  // 96, written here as 25.4 / 192. No rounding is applied in this direction.
  EXPECT_NEAR(static_cast<double>(o->PixelsToMm(96)), 25.4, 1e-12);
  designer.SetZoom(200);
  EXPECT_NEAR(static_cast<double>(o->PixelsToMm(1)), 25.4 / 192, 1e-12);
}

// A memo built on its own has no designer. It starts at zoom 100 and keeps whatever SetZoom gives
// it, so 10 mm at 200 gives the same 76 pixels as in the table.
TEST_F(ObjectBase, AnObjectWithoutDesignerKeepsItsOwnZoom) {
  TMCMemo memo;
  EXPECT_EQ(memo.Zoom(), 100);
  memo.SetZoom(200);
  EXPECT_EQ(memo.MmToPixels(10), 76);
}

// The backward rectangle starts at (150, 120) with size (-100, -80), which covers the same pixels
// as (50, 40, 100, 80). Both objects must therefore store identical millimetres.
TEST_F(ObjectBase, SetBoundsRectNormalisesDraggedRectangles) {
  auto* forward = designer.CreateObject(otMemo);
  auto* backward = designer.CreateObject(otMemo);
  forward->SetBoundsRect(QRect(50, 40, 100, 80));
  backward->SetBoundsRect(QRect(150, 120, -100, -80));  // dragged from bottom-right to top-left
  EXPECT_EQ(forward->FLeft, backward->FLeft);
  EXPECT_EQ(forward->FTop, backward->FTop);
  EXPECT_EQ(forward->FWidth, backward->FWidth);
  EXPECT_EQ(forward->FHeight, backward->FHeight);
  // At zoom 100 with no scroll, 50 pixels are 50 * 25.4 / 96 mm. The stored left edge equals this
  // unrounded value.
  EXPECT_NEAR(static_cast<double>(forward->FLeft), 50 * 25.4 / 96, 1e-12);
  EXPECT_NEAR(static_cast<double>(forward->FHeight), 80 * 25.4 / 96, 1e-12);
  EXPECT_EQ(backward->BoundsRect(), QRect(50, 40, 100, 80));
}

// Pixel bounds are client coordinates, so the scroll offset is added before converting to
// millimetres. Changing the zoom or scroll afterwards changes only the pixels that BoundsRect
// reports.
TEST_F(ObjectBase, BoundsFollowScrollAndZoomWhileMillimetresStay) {
  auto* o = designer.CreateObject(otMemo);
  designer.SetScrollPosition(10, 20);
  o->SetBoundsRect(QRect(50, 40, 100, 80));
  // Pixel 50 plus scroll 10, and pixel 40 plus scroll 20, both give label pixel 60, so FLeft and
  // FTop come out the same.
  EXPECT_NEAR(static_cast<double>(o->FLeft), 60 * 25.4 / 96, 1e-12);
  EXPECT_NEAR(static_cast<double>(o->FTop), 60 * 25.4 / 96, 1e-12);
  EXPECT_EQ(o->BoundsRect(), QRect(50, 40, 100, 80));
  const long double left = o->FLeft, width = o->FWidth;
  designer.SetScrollPosition(0, 0);
  designer.SetZoom(400);
  EXPECT_EQ(o->FLeft, left);
  EXPECT_EQ(o->FWidth, width);
  // With scroll cleared, 60 label pixels at zoom 100 become 240 at zoom 400; sizes 100 and 80
  // become 400 and 320.
  EXPECT_EQ(o->BoundsRect(), QRect(240, 240, 400, 320));
}

TEST_F(ObjectBase, SetObjectBoundsStoresMillimetresUnchanged) {
  auto* o = designer.CreateObject(otMemo);
  o->SetObjectBounds(10.123L, 20.5L, 30.25L, 4.75L);
  EXPECT_EQ(o->FLeft, 10.123L);
  EXPECT_EQ(o->FTop, 20.5L);
  EXPECT_EQ(o->FWidth, 30.25L);
  EXPECT_EQ(o->FHeight, 4.75L);
  // Each millimetre value is converted and rounded on its own: 10.123 mm is 38.26 px, so 38; 20.5
  // mm is 77.48, so 77; 30.25 mm is 114.33, so 114; 4.75 mm is 17.95, so 18.
  EXPECT_EQ(o->BoundsRect(), QRect(38, 77, 114, 18));
}

// One hit-test probe: a client point and whether HitTest should report the placed object.
struct HitCase {
  int x, y;
  bool hit;
};

class HitTestTable : public ObjectBase, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTestTable, GrowsTheBoundsByFourPixels) {
  auto* o = Placed();  // pixels 100..149 x 100..129
  EXPECT_EQ(o->HitTest(GetParam().x, GetParam().y), GetParam().hit);
}

// The bounds 100..149 by 100..129 grown by four give an inclusive hit area of 96..153 by 96..133.
// Each pair of rows checks the last pixel inside and the first pixel outside on one side.
INSTANTIATE_TEST_SUITE_P(Cases, HitTestTable,
                         ::testing::Values(HitCase{96, 110, true}, HitCase{95, 110, false}, HitCase{153, 110, true},
                                           HitCase{154, 110, false}, HitCase{120, 96, true}, HitCase{120, 95, false},
                                           HitCase{120, 133, true}, HitCase{120, 134, false}, HitCase{125, 115, true}));

// The probe point lies well inside the bounds, so only visibility decides. The designer's ObjectAt
// also skips the hidden object and answers null.
TEST_F(ObjectBase, HiddenObjectsAreNotHit) {
  auto* o = Placed();
  o->Hide();
  EXPECT_FALSE(o->HitTest(120, 110));
  EXPECT_EQ(designer.ObjectAt(120, 110), nullptr);
}

// The ruler unit changes only what the Object* and PenWidth accessors read and write. FLeft,
// FWidth, FPenWidth and the other fields stay in millimetres.
TEST_F(ObjectBase, RulerUnitPresentsInchesWhileMillimetresStayStored) {
  auto* o = designer.CreateObject(otMemo);
  o->SetObjectBounds(25.4L, 50.8L, 12.7L, 5);
  o->SetRulerUnit(ruInch);
  EXPECT_NEAR(static_cast<double>(o->ObjectLeft()), 1.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(o->ObjectTop()), 2.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(o->ObjectWidth()), 0.5, 1e-15);
  // The factory's default pen width of 0.2 mm reads back as 0.2 / 25.4 inch.
  EXPECT_NEAR(static_cast<double>(o->PenWidth()), 0.2 / 25.4, 1e-15);
  o->SetObjectWidth(1.0L);
  EXPECT_NEAR(static_cast<double>(o->FWidth), 25.4, 1e-15);
  // Setters take inches under ruInch: a width of 1.0 stores 25.4 mm and a pen width of 0.01 stores
  // 0.254 mm.
  o->SetPenWidth(0.01L);
  EXPECT_NEAR(static_cast<double>(o->FPenWidth), 0.254, 1e-15);
  // Here the fixture's label is 90 by 60 mm, so fitting stores exactly those values. ObjectWidth
  // then reports 90 / 25.4 inch until the unit is switched back.
  o->FitToLabel();  // fitting works in millimetres whatever the unit
  EXPECT_EQ(o->FWidth, 90);
  EXPECT_EQ(o->FHeight, 60);
  EXPECT_NEAR(static_cast<double>(o->ObjectWidth()), 90 / 25.4, 1e-15);
  o->SetRulerUnit(ruMM);
  EXPECT_EQ(o->ObjectWidth(), 90);
}

TEST_F(ObjectBase, NewObjectsTakeTheDesignersRulerUnit) {
  designer.SetRulerUnit(ruInch);
  EXPECT_EQ(designer.CreateObject(otLabel)->RulerUnit(), ruInch);
}

// Track(*o) returns the object's drag tracker. BeginMove only records the grab point, each
// MoveTrack keeps exactly one frame for the travel from that point, and EndMove erases the frame
// and applies the travel.
TEST_F(ObjectBase, MoveDrawsOneReversibleFrameAndEndsAtTheTravel) {
  auto* o = Placed();
  designer.Editing().Track(*o).BeginMove(110, 110);
  EXPECT_TRUE(designer.Editing().Track(*o).Frames().empty());
  designer.Editing().Track(*o).MoveTrack(120, 115);
  ASSERT_EQ(designer.Editing().Track(*o).Frames().size(), 1u);
  // The travel from (110, 110) to (120, 115) is (+10, +5), so the frame is the bounds shifted to
  // (110, 105).
  EXPECT_EQ(designer.Editing().Track(*o).Frames()[0], QRect(110, 105, 50, 30));
  designer.Editing().Track(*o).MoveTrack(130, 115);
  ASSERT_EQ(designer.Editing().Track(*o).Frames().size(), 1u);
  EXPECT_EQ(designer.Editing().Track(*o).Frames()[0], QRect(120, 105, 50, 30));
  // The second call repeats the previous point, so the frame list is left as it is and one frame
  // remains.
  designer.Editing().Track(*o).MoveTrack(130, 115);  // same point: nothing changes
  EXPECT_EQ(designer.Editing().Track(*o).Frames().size(), 1u);
  designer.Editing().Track(*o).EndMove(130, 115);
  EXPECT_TRUE(designer.Editing().Track(*o).Frames().empty());
  EXPECT_EQ(o->BoundsRect(), QRect(120, 105, 50, 30));
}

// EndMove needs no prior MoveTrack. The travel (+5, 0) is applied directly and no frame is left
// behind.
TEST_F(ObjectBase, EndMoveWithoutTrackLeavesNoFrame) {
  auto* o = Placed();
  designer.Editing().Track(*o).BeginMove(110, 110);
  designer.Editing().Track(*o).EndMove(115, 110);
  EXPECT_TRUE(designer.Editing().Track(*o).Frames().empty());
  EXPECT_EQ(o->BoundsRect(), QRect(105, 100, 50, 30));
}

// CancelMove removes the frame and ends the move without touching geometry. A later EndMove then
// has no move to finish and changes nothing.
TEST_F(ObjectBase, CancelMoveErasesTheFrameAndKeepsTheGeometry) {
  auto* o = Placed();
  const long double left = o->FLeft;
  designer.Editing().Track(*o).BeginMove(110, 110);
  designer.Editing().Track(*o).MoveTrack(150, 150);
  designer.Editing().Track(*o).CancelMove();
  EXPECT_TRUE(designer.Editing().Track(*o).Frames().empty());
  EXPECT_EQ(o->FLeft, left);
  // The end point gives a travel of (+40, +40), yet FLeft must stay as it was because the move was
  // cancelled.
  designer.Editing().Track(*o).EndMove(150, 150);  // no move under way any more
  EXPECT_EQ(o->FLeft, left);
}

// Frames are drawn reversibly, so drawing a rectangle that is already listed erases it rather than
// adding a second copy.
TEST_F(ObjectBase, DrawDragFrameTwiceErases) {
  auto* o = Placed();
  designer.Editing().Track(*o).DrawDragFrame(QRect(1, 2, 3, 4));
  designer.Editing().Track(*o).DrawDragFrame(QRect(5, 6, 7, 8));
  EXPECT_EQ(designer.Editing().Track(*o).Frames().size(), 2u);
  designer.Editing().Track(*o).DrawDragFrame(QRect(1, 2, 3, 4));
  ASSERT_EQ(designer.Editing().Track(*o).Frames().size(), 1u);
  EXPECT_EQ(designer.Editing().Track(*o).Frames()[0], QRect(5, 6, 7, 8));
}

// With Locked set, every path is checked: drag move, drag resize, and the mapping's keyboard
// MoveBy and ResizeBy. None may draw a frame or change pixels or millimetres.
TEST_F(ObjectBase, LockedObjectsIgnoreEveryMoveAndResize) {
  auto* o = Placed();
  o->Locked = true;
  const QRect before = o->BoundsRect();
  const long double l = o->FLeft, t = o->FTop, w = o->FWidth, h = o->FHeight;
  designer.Editing().Track(*o).BeginMove(110, 110);
  designer.Editing().Track(*o).MoveTrack(150, 150);
  designer.Editing().Track(*o).EndMove(150, 150);
  designer.Editing().Track(*o).BeginResize(150, 130, 8);
  designer.Editing().Track(*o).ResizeTrack(170, 170);
  designer.Editing().Track(*o).EndResize(170, 170);
  designer.Mapping().MoveBy(*o, 5, 5);
  // ResizeBy returns false to report that nothing changed, which is what a locked object must
  // answer.
  EXPECT_FALSE(designer.Mapping().ResizeBy(*o, 5, 5));
  EXPECT_TRUE(designer.Editing().Track(*o).Frames().empty());
  EXPECT_EQ(o->BoundsRect(), before);
  EXPECT_EQ(o->FLeft, l);
  EXPECT_EQ(o->FTop, t);
  EXPECT_EQ(o->FWidth, w);
  EXPECT_EQ(o->FHeight, h);
}

// One resize handle with the four edge factors BeginResize should report, and the frame expected
// after the travel.
struct ResizeCase {
  int handle;
  long double fl, ft, fr, fb;
  QRect result;  // after a travel of (+10, +6) on (100, 100, 50, 30)
};

class ResizeTable : public ObjectBase, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeTable, HandlesMoveTheirEdges) {
  const ResizeCase c = GetParam();
  auto* o = Placed();
  // The grab point is arbitrary, since only the travel to (210, 206) matters. BeginResize sets the
  // factors from the handle number.
  designer.Editing().Track(*o).BeginResize(200, 200, c.handle);
  EXPECT_EQ(designer.Editing().Track(*o).ResizeFactorLeft(), c.fl);
  EXPECT_EQ(designer.Editing().Track(*o).ResizeFactorTop(), c.ft);
  EXPECT_EQ(designer.Editing().Track(*o).ResizeFactorRight(), c.fr);
  EXPECT_EQ(designer.Editing().Track(*o).ResizeFactorBottom(), c.fb);
  designer.Editing().Track(*o).ResizeTrack(210, 206);
  ASSERT_EQ(designer.Editing().Track(*o).Frames().size(), 1u);
  EXPECT_EQ(designer.Editing().Track(*o).Frames()[0], c.result);
  designer.Editing().Track(*o).EndResize(210, 206);
  EXPECT_TRUE(designer.Editing().Track(*o).Frames().empty());
  EXPECT_EQ(o->BoundsRect(), c.result);
}

// On (100, 100, 50, 30) a travel of (+10, +6) moves only the edges that the handle drives. Handles
// 1, 2 and 4 share the same factor row but move different edges: both, top only and left only. So
// the factors alone do not pick which edges move.
INSTANTIATE_TEST_SUITE_P(Handles, ResizeTable,
                         ::testing::Values(ResizeCase{1, 1, 1, 0, 0, RectLTRB(110, 106, 150, 130)},
                                           ResizeCase{2, 1, 1, 0, 0, RectLTRB(100, 106, 150, 130)},
                                           ResizeCase{3, 0, 1, 1, 0, RectLTRB(100, 106, 160, 130)},
                                           ResizeCase{4, 1, 1, 0, 0, RectLTRB(110, 100, 150, 130)},
                                           ResizeCase{5, 0, 1, 1, 0, RectLTRB(100, 100, 160, 130)},
                                           ResizeCase{6, 1, 0, 0, 1, RectLTRB(110, 100, 150, 136)},
                                           ResizeCase{7, 1, 0, 0, 1, RectLTRB(100, 100, 150, 136)},
                                           ResizeCase{8, 0, 0, 1, 1, RectLTRB(100, 100, 160, 136)}));

// Handle 8 drags the bottom-right corner. Ending at x 90 puts the right edge at 90, left of the
// left edge at 100, and SetBoundsRect normalises that to (90, 100, 10, 30).
TEST_F(ObjectBase, ResizingPastTheOppositeEdgeNormalises) {
  auto* o = Placed();
  designer.Editing().Track(*o).BeginResize(150, 130, 8);
  designer.Editing().Track(*o).EndResize(90, 130);  // right edge dragged 10 pixels left of the left edge
  EXPECT_EQ(o->BoundsRect(), QRect(90, 100, 10, 30));
}

// With Shift held, a corner handle moves both axes by the smaller travel and keeps each sign.
TEST_F(ObjectBase, ShiftMakesCornerTravelEqual) {
  TDragTrack::ShiftPressed = [] { return true; };
  auto* o = Placed();
  designer.Editing().Track(*o).BeginResize(150, 130, 8);
  // From (150, 130) the travel (+30, +10) becomes (+10, +10), giving right 160 and bottom 140.
  EXPECT_EQ(designer.Editing().Track(*o).ResizeFrame(180, 140), RectLTRB(100, 100, 160, 140));
  EXPECT_EQ(designer.Editing().Track(*o).ResizeFrame(120, 140),
            RectLTRB(100, 100, 140, 140));                // (-30, +10) -> (-10, +10)
  // Handle 7 is taken as an edge handle: only the bottom moves by +10, and the +30 across is
  // dropped whatever Shift says.
  designer.Editing().Track(*o).BeginResize(150, 130, 7);  // edge handles ignore Shift
  EXPECT_EQ(designer.Editing().Track(*o).ResizeFrame(180, 140), RectLTRB(100, 100, 150, 140));
}

// Objects that share a GroupId and GroupRect scale as one. Each edge factor is that edge's
// position across the group, counted from the edge opposite the handle.
TEST_F(ObjectBase, GroupMembersScaleTheGroupAsAWhole) {
  auto* a = Placed(QRect(0, 0, 100, 100));
  auto* b = Placed(QRect(100, 0, 100, 100));
  for (auto* o : {a, b}) {
    o->GroupId = 1;
    designer.Editing().Track(*o).GroupRect = QRect(0, 0, 200, 100);
  }
  designer.Editing().Track(*a).BeginResize(200, 50, 5);
  designer.Editing().Track(*b).BeginResize(200, 50, 5);
  // The group spans 0..200. Object a spans 0..100, so its factors are 0 and 0.5; b spans 100..200,
  // so its factors are 0.5 and 1.
  EXPECT_EQ(designer.Editing().Track(*a).ResizeFactorLeft(), 0);
  EXPECT_EQ(designer.Editing().Track(*a).ResizeFactorRight(), 0.5L);
  EXPECT_EQ(designer.Editing().Track(*b).ResizeFactorLeft(), 0.5L);
  EXPECT_EQ(designer.Editing().Track(*b).ResizeFactorRight(), 1);
  // A travel of +100 moves each edge by its factor times 100: a's right edge goes to 150, b's left
  // edge to 150 and b's right edge to 300, so the pair still meets.
  designer.Editing().Track(*a).EndResize(300, 50);
  designer.Editing().Track(*b).EndResize(300, 50);
  EXPECT_EQ(a->BoundsRect(), RectLTRB(0, 0, 150, 100));
  EXPECT_EQ(b->BoundsRect(), RectLTRB(150, 0, 300, 100));

  // Left handle: the group grows to the left.
  designer.Editing().Track(*a).GroupRect = designer.Editing().Track(*b).GroupRect = RectLTRB(0, 0, 300, 100);
  designer.Editing().Track(*a).BeginResize(0, 50, 4);
  designer.Editing().Track(*b).BeginResize(0, 50, 4);
  designer.Editing().Track(*a).EndResize(-150, 50);
  designer.Editing().Track(*b).EndResize(-150, 50);
  // With the group at 0..300 and the left handle, factors count from the right edge. A travel of
  // -150 moves a's left edge (factor 1) to -150, and the shared edge at 150 (factor 0.5) to 75.
  // b's right edge has factor 0 and stays at 300.
  EXPECT_EQ(a->BoundsRect(), RectLTRB(-150, 0, 75, 100));
  EXPECT_EQ(b->BoundsRect(), RectLTRB(75, 0, 300, 100));
}

// Each scaled offset is factor times travel, rounded half to even. With fL = 0.5, travels of 5, 7
// and 3 give 2.5, 3.5 and 1.5, which round to 2, 4 and 2.
TEST_F(ObjectBase, GroupOffsetsRoundHalfToEven) {
  auto* b = Placed(QRect(100, 0, 100, 100));
  b->GroupId = 1;
  designer.Editing().Track(*b).GroupRect = QRect(0, 0, 200, 100);
  designer.Editing().Track(*b).BeginResize(200, 50, 5);                   // fL = 0.5
  EXPECT_EQ(designer.Editing().Track(*b).ResizeFrame(205, 50).x(), 102);  // 2.5 -> 2
  EXPECT_EQ(designer.Editing().Track(*b).ResizeFrame(207, 50).x(), 104);  // 3.5 -> 4
  EXPECT_EQ(designer.Editing().Track(*b).ResizeFrame(203, 50).x(), 102);  // 1.5 -> 2
}

// As with a move, cancelling removes the frame and leaves the bounds as they were placed.
TEST_F(ObjectBase, CancelResizeErasesTheFrame) {
  auto* o = Placed();
  designer.Editing().Track(*o).BeginResize(150, 130, 8);
  designer.Editing().Track(*o).ResizeTrack(170, 150);
  designer.Editing().Track(*o).CancelResize();
  EXPECT_TRUE(designer.Editing().Track(*o).Frames().empty());
  EXPECT_EQ(o->BoundsRect(), QRect(100, 100, 50, 30));
}

// One IntersectsRect probe: the rectangle, whether partial overlap is enough, and the expected
// answer.
struct IntersectCase {
  QRect r;
  bool partial;
  bool result;
};

class IntersectTable : public ObjectBase, public ::testing::WithParamInterface<IntersectCase> {};

// The placed bounds, grown by one pixel on the right and bottom, are compared with the probe.
// Partial mode needs any overlap; otherwise the probe must contain the whole grown rectangle.
TEST_P(IntersectTable, UsesTheRectangleGrownByOne) {
  auto* o = Placed();  // tested rectangle (100, 100) - (151, 131)
  EXPECT_EQ(o->IntersectsRect(GetParam().r, GetParam().partial), GetParam().result);
}

// The corner rectangles are given by their edges. Touching at (150, 130) counts as overlap, but
// starting at x 151 does not. A probe that ends at (150, 130) is one pixel short of containing the
// object.
INSTANTIATE_TEST_SUITE_P(Cases, IntersectTable,
                         ::testing::Values(IntersectCase{RectLTRB(150, 130, 160, 140), true, true},
                                           IntersectCase{RectLTRB(151, 100, 160, 140), true, false},
                                           IntersectCase{RectLTRB(0, 0, 101, 101), true, true},
                                           IntersectCase{RectLTRB(100, 100, 151, 131), false, true},
                                           IntersectCase{RectLTRB(100, 100, 150, 130), false, false},
                                           IntersectCase{RectLTRB(0, 0, 400, 400), false, true},
                                           IntersectCase{RectLTRB(150, 130, 160, 140), false, false}));

// One view setting for the mapping table: a zoom in percent and a scroll position in pixels.
struct MappingCase {
  int zoom;
  int scrollX, scrollY;
};

class ViewMappingTable : public ObjectBase, public ::testing::WithParamInterface<MappingCase> {};

// The designer's mapping shows an object exactly where its own millimetres put it, a
// client point maps back to the label millimetres under it, and a keyboard move keeps
// the pixel size the object shows.
TEST_P(ViewMappingTable, BoundsFollowTheZoomAndScrollAndKeyMovesKeepTheShownSize) {
  const MappingCase c = GetParam();
  auto* o = designer.CreateObject(otMemo);
  o->SetObjectBounds(12.3L, 45.6L, 20.05L, 7.7L);
  o->Show();
  designer.SetZoom(c.zoom);
  designer.SetScrollPosition(c.scrollX, c.scrollY);
  const TmcViewMapping view = designer.Mapping();
  EXPECT_EQ(view.Zoom, c.zoom);
  EXPECT_EQ(view.ScrollX, c.scrollX);
  EXPECT_EQ(view.ScrollY, c.scrollY);
  // Millimetres to pixels at this zoom. Each edge is rounded from its millimetres before the
  // scroll is subtracted, so width and height are rounded on their own, not taken as the
  // difference of rounded edges.
  const long double f = 96 / 25.4L * c.zoom / 100;
  const QRect b = view.Bounds(*o);
  EXPECT_EQ(b, QRect(static_cast<int>(mc::Round(12.3L * f)) - c.scrollX, static_cast<int>(mc::Round(45.6L * f)) - c.scrollY,
                     static_cast<int>(mc::Round(20.05L * f)), static_cast<int>(mc::Round(7.7L * f))));
  // PointToMm adds the scroll back and divides by the factor without rounding. The shown top-left
  // therefore maps to its rounded pixel position, not to the exact 12.3 and 45.6 mm.
  const QPointF mm = view.PointToMm(QPoint(b.x(), b.y()));
  EXPECT_NEAR(mm.x(), static_cast<double>((b.x() + c.scrollX) / f), 1e-9);
  EXPECT_NEAR(mm.y(), static_cast<double>((b.y() + c.scrollY) / f), 1e-9);
  // A keyboard move shifts the shown bounds by exactly the given pixels, and the stored width and
  // height in millimetres stay untouched.
  view.MoveBy(*o, 7, -2);
  EXPECT_EQ(view.Bounds(*o), b.translated(7, -2));
  EXPECT_EQ(o->FWidth, 20.05L);
  EXPECT_EQ(o->FHeight, 7.7L);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewMappingTable,
                         ::testing::Values(MappingCase{100, 0, 0}, MappingCase{25, 3, 0}, MappingCase{200, 10, 20},
                                           MappingCase{400, 333, 71}));

// ResizeBy changes the width and height by pixel deltas. It refuses a zero delta and any result of
// zero or negative size, answering false and leaving the bounds alone.
TEST_F(ObjectBase, ResizeByRefusesEmptySizesAndNoChange) {
  auto* o = Placed();
  EXPECT_FALSE(designer.Mapping().ResizeBy(*o, 0, 0));
  EXPECT_FALSE(designer.Mapping().ResizeBy(*o, -51, 0));
  EXPECT_FALSE(designer.Mapping().ResizeBy(*o, 0, -31));
  EXPECT_EQ(o->BoundsRect(), QRect(100, 100, 50, 30));
  EXPECT_TRUE(designer.Mapping().ResizeBy(*o, 5, -3));
  EXPECT_EQ(o->BoundsRect(), QRect(100, 100, 55, 27));
  EXPECT_NEAR(static_cast<double>(o->FWidth), 55 * 25.4 / 96, 1e-12);
  // Width 55 with -55 would reach zero and is refused. With -54 the width becomes one pixel, which
  // is accepted.
  EXPECT_FALSE(designer.Mapping().ResizeBy(*o, -55, 0));  // an object never loses its whole width
  EXPECT_TRUE(designer.Mapping().ResizeBy(*o, -54, 0));
  EXPECT_EQ(o->BoundsRect().width(), 1);
}

// MoveBy works from the shown position: the object shows at (90, 80), moves to (95, 77), and is
// stored at label pixels (105, 97), which are then converted to millimetres.
TEST_F(ObjectBase, MoveByAddsTheScrollPosition) {
  auto* o = Placed();
  designer.SetScrollPosition(10, 20);  // the object now shows at (90, 80)
  designer.Mapping().MoveBy(*o, 5, -3);
  EXPECT_EQ(o->BoundsRect().topLeft(), QPoint(95, 77));
  EXPECT_NEAR(static_cast<double>(o->FLeft), 105 * 25.4 / 96, 1e-12);
  EXPECT_NEAR(static_cast<double>(o->FTop), 97 * 25.4 / 96, 1e-12);
  const long double left = o->FLeft;
  // A zero move must not even round the stored millimetres, so FLeft stays bit for bit equal.
  designer.Mapping().MoveBy(*o, 0, 0);
  EXPECT_EQ(o->FLeft, left);
}

// Centring keeps the size and works in millimetres on the 90 by 60 label: (90 - 20) / 2 gives 35
// and (60 - 10) / 2 gives 25. Fitting then sets the object to the whole label from the origin.
TEST_F(ObjectBase, FitAndCentreOnTheLabel) {
  auto* o = designer.CreateObject(otMemo);
  o->SetObjectBounds(3, 4, 20, 10);
  o->CenterOnLabel();
  EXPECT_EQ(o->FLeft, 35);
  EXPECT_EQ(o->FTop, 25);
  EXPECT_EQ(o->FWidth, 20);
  o->FitToLabel();
  EXPECT_EQ(o->FLeft, 0);
  EXPECT_EQ(o->FTop, 0);
  EXPECT_EQ(o->FWidth, 90);
  EXPECT_EQ(o->FHeight, 60);
}

TEST_F(ObjectBase, FittingUsesTheLabelAsShownInLandscape) {
  TmcSheetInfo info;
  info.SheetWidth = 90;
  info.SheetHeight = 60;
  // The sheet is applied with the flag set to true. Fitting must match the designer's resulting
  // Sheet width and height rather than the 90 and 60 passed in.
  designer.ApplySheet(info, true);
  auto* o = designer.CreateObject(otMemo);
  o->FitToLabel();
  EXPECT_EQ(o->FWidth, designer.Sheet.Width);
  EXPECT_EQ(o->FHeight, designer.Sheet.Height);
}

// One CopyStyle mask and which of the six style attributes it should copy.
struct StyleCase {
  int mask;
  bool brushColor, brushStyle, penColor, penMode, penStyle, penWidth;
};

// These tests use standalone graphics and need no designer fixture.
class CopyStyleTable : public ::testing::TestWithParam<StyleCase> {};

TEST_P(CopyStyleTable, CopiesOnlyTheMaskedAttributes) {
  const StyleCase c = GetParam();
  TMCGraphic source(otRect), target(otRect);
  source.Brush = {0x0000FF, bsCross};
  source.Pen = {0x00FF00, psDash, pmXor};
  source.FPenWidth = 1.5L;
  // An untouched graphic of the same kind gives the default value expected for every attribute the
  // mask does not copy.
  const TMCGraphic fresh(otRect);
  EXPECT_TRUE(target.CopyStyle(source, c.mask));
  EXPECT_EQ(target.Brush.Color, c.brushColor ? source.Brush.Color : fresh.Brush.Color);
  EXPECT_EQ(target.Brush.Style, c.brushStyle ? source.Brush.Style : fresh.Brush.Style);
  EXPECT_EQ(target.Pen.Color, c.penColor ? source.Pen.Color : fresh.Pen.Color);
  EXPECT_EQ(target.Pen.Mode, c.penMode ? source.Pen.Mode : fresh.Pen.Mode);
  EXPECT_EQ(target.Pen.Style, c.penStyle ? source.Pen.Style : fresh.Pen.Style);
  EXPECT_EQ(target.FPenWidth, c.penWidth ? source.FPenWidth : fresh.FPenWidth);
}

// Each bit selects one attribute: 1 brush colour, 2 brush style, 4 pen colour, 8 pen mode, 16 pen
// style, 32 pen width. Mask 0 copies nothing, 63 copies all six, and every mask reports true.
INSTANTIATE_TEST_SUITE_P(Masks, CopyStyleTable,
                         ::testing::Values(StyleCase{0, false, false, false, false, false, false},
                                           StyleCase{1, true, false, false, false, false, false},
                                           StyleCase{2, false, true, false, false, false, false},
                                           StyleCase{4, false, false, true, false, false, false},
                                           StyleCase{8, false, false, false, true, false, false},
                                           StyleCase{16, false, false, false, false, true, false},
                                           StyleCase{32, false, false, false, false, false, true},
                                           StyleCase{63, true, true, true, true, true, true}));

// Default sizes are in millimetres as width by height for each kind. A single click with a drawing
// tool uses them, as the factory test below shows.
TEST(DefaultObjectSize, ByKind) {
  EXPECT_EQ(DefaultObjectSize(otLabel), QSizeF(31, 3.5));
  EXPECT_EQ(DefaultObjectSize(otMemo), QSizeF(30, 20));
  EXPECT_EQ(DefaultObjectSize(otData), QSizeF(30, 3.5));
  EXPECT_EQ(DefaultObjectSize(otFxLabel), QSizeF(40, 3.5));
  EXPECT_EQ(DefaultObjectSize(otWordArt), QSizeF(50, 40));
  EXPECT_EQ(DefaultObjectSize(otZipBarcode), QSizeF(69.1, 4.3));
  EXPECT_EQ(DefaultObjectSize(otTable), QSizeF(80, 40));
  EXPECT_EQ(DefaultObjectSize(otRoundRect), QSizeF(20, 20));
}

// --- the designer's factory ------------------------------------------------------

struct KindCase {
  // One factory case: the kind requested and the caption the new object must carry.
  TObjectType kind;
  const char* caption;
};

class Factory : public objtest::DesignerTest {};

class CreateObjectTable : public objtest::DesignerTest, public ::testing::WithParamInterface<KindCase> {};

// The factory's contract covers each listed kind. The object is hidden, owned and listed by the
// designer, takes the designer's zoom and the page id for new objects, has a 0.2 mm pen, no group
// and no lock, and is not selected.
TEST_P(CreateObjectTable, MakesAHiddenObjectOwnedByTheDesigner) {
  designer.SetZoom(150);
  designer.NewObjectPageId = 1;
  TMCGraphic* o = designer.CreateObject(GetParam().kind);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->ObjectKind, GetParam().kind);
  EXPECT_EQ(o->KindCaption, QString::fromLatin1(GetParam().caption));
  EXPECT_EQ(o->Designer, &designer);
  EXPECT_FALSE(o->Visible());
  EXPECT_EQ(o->Zoom(), 150);
  EXPECT_EQ(o->PageId, 1);
  EXPECT_EQ(o->Tag, 10001);
  EXPECT_EQ(o->FPenWidth, 0.2L);
  EXPECT_EQ(o->GroupId, 0);
  EXPECT_FALSE(o->Locked);
  ASSERT_EQ(designer.ObjectCount(), 1);
  EXPECT_EQ(designer.Objects()[0], o);
  EXPECT_TRUE(designer.Selection().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CreateObjectTable,
                         ::testing::Values(KindCase{otLabel, "Label"}, KindCase{otMemo, "Memo"}, KindCase{otData, "Data"},
                                           KindCase{otWordArt, "Wordart"}, KindCase{otFxLabel, "UDF Label"}));

// Sheet, designer, group-info and none are not drawable kinds. CreateObject answers null for each
// of them and adds nothing to the list.
TEST_F(Factory, CreateObjectAnswersNothingForOtherKinds) {
  for (TObjectType kind : {otSheet, otDesigner, otGroupInfo, otNone}) EXPECT_EQ(designer.CreateObject(kind), nullptr);
  EXPECT_EQ(designer.ObjectCount(), 0);
}

TEST_F(Factory, CreateObjectInteractivePlacesShowsAndSelects) {
  // TScopedEditors records each editor request in place of showing a dialog, so the test can check
  // which property editor was asked for and in what mode.
  mc::TScopedEditors editors;
  auto* label = designer.CreateObject(otMemo);
  designer.Select(label);
  QSignalSpy selected(&designer, &TmcDesigner::AfterSelectedChange);
  // The interactive path normalises the dragged rectangle, asks the kind's property editor in
  // create mode, and then shows, selects and marks the designer modified.
  TMCGraphic* o = designer.CreateObjectInteractive(otFxLabel, QRect(200, 100, -100, -40));
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(editors.requests.size(), 1u);
  EXPECT_EQ(editors.requests[0].kind, QStringLiteral("UDF Label Property"));
  EXPECT_EQ(editors.requests[0].mode, emCreate);
  EXPECT_TRUE(o->Visible());
  EXPECT_EQ(o->BoundsRect(), QRect(100, 60, 100, 40));
  ASSERT_EQ(designer.Selection().size(), 1u);
  EXPECT_EQ(designer.Selection()[0], o);
  // The spy was attached after the memo was selected, so only the new object's selection can have
  // emitted AfterSelectedChange.
  EXPECT_FALSE(selected.isEmpty());
  EXPECT_TRUE(designer.Modified());
  auto* fx = static_cast<TMCFxLabel*>(o);
  EXPECT_FALSE(fx->AutoSize());
  EXPECT_TRUE(fx->WordWrap());
}

TEST_F(Factory, CancelledCreationFreesTheObjectAndChangesNothing) {
  mc::TScopedEditors editors;
  // Answer(false) makes the recorded editor decline. Creation must then free the new object and
  // leave the list, selection and modified flag as they were.
  editors.Answer(false);
  auto* existing = designer.CreateObject(otMemo);
  designer.Select(existing);
  designer.SetModified(false);
  QSignalSpy selected(&designer, &TmcDesigner::AfterSelectedChange);
  EXPECT_EQ(designer.CreateObjectInteractive(otWordArt, QRect(10, 10, 100, 100)), nullptr);
  ASSERT_EQ(editors.requests.size(), 1u);
  EXPECT_EQ(editors.requests[0].kind, QStringLiteral("Wordart Property"));
  EXPECT_EQ(designer.ObjectCount(), 1);
  EXPECT_EQ(designer.Objects()[0], existing);
  ASSERT_EQ(designer.Selection().size(), 1u);
  EXPECT_EQ(designer.Selection()[0], existing);
  // No selection signal may fire on a cancelled creation, and the modified flag stays false as set
  // before the call.
  EXPECT_TRUE(selected.isEmpty());
  EXPECT_FALSE(designer.Modified());
}

// Text labels skip the create dialog entirely. They get a placeholder caption instead, and the
// editor records no request.
TEST_F(Factory, TextLabelsAreCreatedWithoutADialog) {
  mc::TScopedEditors editors;
  auto* o = designer.CreateObjectInteractive(otLabel, QRect(10, 10, 100, 20));
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(editors.requests.empty());
  EXPECT_EQ(static_cast<TMCLabel*>(o)->Caption(), QStringLiteral("Enter contents"));
}

// A click whose two points coincide gives the kind's default size. 40 by 3.5 mm at zoom 100 is
// 151.18 by 13.23 pixels, so 151 by 13.
TEST_F(Factory, AClickWithAToolGivesTheDefaultSizeAndReturnsToSelect) {
  mc::TScopedEditors editors;
  designer.DrawObjectType = otFxLabel;
  QSignalSpy toolChange(&designer, &TmcDesigner::AfterDrawObjectTypeChange);
  auto* fx = dynamic_cast<TMCFxLabel*>(designer.DrawObjectAt(QPoint(30, 40), QPoint(30, 40)));
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->BoundsRect(), QRect(30, 40, 151, 13));  // 40 x 3.5 mm
  EXPECT_EQ(fx->Alignment(), taCenter);
  // After one drawn object the tool falls back to otNone, and AfterDrawObjectTypeChange fires once
  // with that value.
  EXPECT_EQ(designer.DrawObjectType, otNone);
  ASSERT_EQ(toolChange.size(), 1);
  EXPECT_EQ(toolChange[0][0].value<TObjectType>(), otNone);
  // With otNone as the tool, DrawObjectAt creates nothing and answers null.
  EXPECT_EQ(designer.DrawObjectAt(QPoint(30, 40), QPoint(30, 40)), nullptr);  // the select tool draws nothing
}

TEST_F(Factory, ContinuousDrawingKeepsTheToolAndNewTextLabelsStartEditing) {
  mc::TScopedEditors editors;
  // With SingleDrawMode off, the tool stays selected after each object is drawn.
  designer.SingleDrawMode = false;
  designer.DrawObjectType = otLabel;
  // The two points are opposite corners in either order: (100, 80) and (20, 40) give the rectangle
  // (20, 40, 80, 40).
  auto* label = dynamic_cast<TMCLabel*>(designer.DrawObjectAt(QPoint(100, 80), QPoint(20, 40)));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->BoundsRect(), QRect(20, 40, 80, 40));
  // A freshly drawn text label starts in-place editing, recorded as a single emInPlace request
  // rather than a create dialog.
  EXPECT_TRUE(label->Editing());
  ASSERT_EQ(editors.requests.size(), 1u);
  EXPECT_EQ(editors.requests[0].mode, emInPlace);
  EXPECT_EQ(designer.DrawObjectType, otLabel);
  label->EndInPlaceEdit();
  // Ending the edit lets the still-selected label tool draw a second object, so the designer holds
  // two.
  EXPECT_NE(designer.DrawObjectAt(QPoint(0, 0), QPoint(10, 10)), nullptr);
  EXPECT_EQ(designer.ObjectCount(), 2);
}

}  // namespace
