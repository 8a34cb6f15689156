// Mouse and keyboard editing driven by real events on an offscreen design surface at
// 96 pixels per inch: drawing with the tools, selecting, rubber bands, moving, resizing
// through the grab handles, the arrow keys, double-click editing, the pointer shape and
// position, and the position window.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "base/Editors.h"
#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCDesignerView.h"
#include "designer/ui/PositionWindow.h"
#include "objects/MCLabel.h"
#include "objects/MCWordArt.h"
#include "support/TestSheets.h"
#include "support/TestSupport.h"

namespace {

// An empty modifier set, the default for every Pointer call.
const Qt::KeyboardModifiers kNoMods;

// Presses, moves and releases on a design surface. Moves are sent as mouse events with
// the modifiers held, as the window system delivers them during a drag.
class Pointer {
 public:
  explicit Pointer(QWidget* surface) : surface_(surface) {}
  void Press(QPoint p, Qt::KeyboardModifiers m = kNoMods, Qt::MouseButton b = Qt::LeftButton) {
    buttons_ |= b;
    QTest::mousePress(surface_, b, m, p);
  }
  void Move(QPoint p, Qt::KeyboardModifiers m = kNoMods) {
    // Moves are built by hand rather than with QTest so that they carry the buttons still held
    // from Press and the modifiers given here; the event's own button is NoButton, as for any
    // motion.
    QMouseEvent e(QEvent::MouseMove, QPointF(p), surface_->mapToGlobal(QPointF(p)), Qt::NoButton, buttons_, m);
    QApplication::sendEvent(surface_, &e);
  }
  void Release(QPoint p, Qt::KeyboardModifiers m = kNoMods, Qt::MouseButton b = Qt::LeftButton) {
    buttons_ &= ~b;
    QTest::mouseRelease(surface_, b, m, p);
  }
  void Click(QPoint p, Qt::KeyboardModifiers m = kNoMods) {
    Press(p, m);
    Release(p, m);
  }
  // A drag in a few steps.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = kNoMods) {
    // QPoint division rounds to the nearest pixel: a drag from (50, 40) to (250, 190) passes
    // through (117, 90) and (183, 140) before reaching its end.
    Press(from, m);
    Move(from + (to - from) / 3, m);
    Move(from + (to - from) * 2 / 3, m);
    Move(to, m);
    Release(to, m);
  }
  // What a widget receives for a double-click: press, release, double-click, release.
  // A modal dialog opened by the double-click takes the last release.
  void DoubleClick(QPoint p, bool finalRelease = true) {
    Press(p);
    Release(p);
    // The double-click event names the left button both as its button and as the one held down.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(p), surface_->mapToGlobal(QPointF(p)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface_, &dbl);
    if (finalRelease) QTest::mouseRelease(surface_, Qt::LeftButton, kNoMods, p);
  }

 private:
  QWidget* surface_;
  // Buttons pressed and not yet released. Press adds one and Release removes it, so a Move sent
  // between them reports a drag; it starts with no buttons.
  Qt::MouseButtons buttons_;
};

// A geometry in millimetres, in the same long double type as an object's FLeft, FTop, FWidth and
// FHeight.
struct MmRect {
  long double l, t, w, h;
};
// Compares the millimetre fields rather than the pixel bounds, so a change smaller than a pixel,
// such as rounding through pixels, still fails the test.
void ExpectSameGeometry(const TMCGraphic* a, const TMCGraphic* b) {
  EXPECT_DOUBLE_EQ(double(a->FLeft), double(b->FLeft));
  EXPECT_DOUBLE_EQ(double(a->FTop), double(b->FTop));
  EXPECT_DOUBLE_EQ(double(a->FWidth), double(b->FWidth));
  EXPECT_DOUBLE_EQ(double(a->FHeight), double(b->FHeight));
}
void ExpectGeometry(const TMCGraphic* o, const MmRect& r) {
  EXPECT_DOUBLE_EQ(double(o->FLeft), double(r.l));
  EXPECT_DOUBLE_EQ(double(o->FTop), double(r.t));
  EXPECT_DOUBLE_EQ(double(o->FWidth), double(r.w));
  EXPECT_DOUBLE_EQ(double(o->FHeight), double(r.h));
}

// The members are built in declaration order: the editors first, then the designer, then the view
// that is given the designer, then the Pointer on the view's surface. Reordering them would hand a
// member something not yet built.
class Editing : public ::testing::Test {
 protected:
  void SetUp() override {
    // 605 x 416 pixels: no scrolling in the view
    designer.ApplySheet(mc::test::SingleLabelSheet(160, 110), false);
    view.resize(720, 520);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The window must be active so that keyboard focus, and with it every Key call, reaches the
    // view.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  }

  // A numbered label (plain rectangle hit test, a property dialog) at a pixel rectangle.
  TMCGraphic* Add(const QRect& r, TObjectType kind = otFxLabel) {
    // The object is placed in pixels through SetBoundsRect and shown; nothing here selects it.
    TMCGraphic* o = designer.CreateObject(kind);
    o->SetBoundsRect(r);
    o->Show();
    return o;
  }
  void Key(int key, Qt::KeyboardModifiers m = kNoMods) {
    QWidget* target = QApplication::focusWidget();
    // Keys go to whichever widget has focus, so a test must first give the key sink focus, usually
    // with a click on the surface.
    ASSERT_EQ(target, view.KeySink());
    QTest::keyClick(target, static_cast<Qt::Key>(key), m);
  }
  Qt::CursorShape CursorShape() const { return view.Surface()->cursor().shape(); }

  // Records each editor request with its kind and mode; after Answer(false) it declines, as the
  // cancelled-creation tests rely on.
  mc::TScopedEditors editors;
  TmcDesigner designer;
  TmcDesignerView view{&designer};
  Pointer mouse{view.Surface()};
};

// ---------------------------------------------------------------------------
// Drawing tools

struct ClickCase {
  TObjectType kind;
  QSize size;  // default size in pixels at 96 pixels per inch
};

class ClickWithATool : public Editing, public ::testing::WithParamInterface<ClickCase> {};

// A click with no travel gives the kind's default size at 96 pixels per inch, for example 50 mm *
// 96 / 25.4 = 189 pixels. The stored millimetre position equals PixelsToMm of the click point, so
// no rounding is added.
TEST_P(ClickWithATool, GivesTheDefaultSizeWithTheTopLeftCornerAtTheClick) {
  const ClickCase c = GetParam();
  designer.DrawObjectType = c.kind;
  mouse.Click(QPoint(40, 30));
  ASSERT_EQ(designer.ObjectCount(), 1);
  const TMCGraphic* o = designer.Objects()[0];
  EXPECT_EQ(o->ObjectKind, c.kind);
  EXPECT_EQ(o->BoundsRect(), QRect(QPoint(40, 30), c.size));
  EXPECT_DOUBLE_EQ(double(o->FLeft), double(designer.PixelsToMm(40)));
  EXPECT_DOUBLE_EQ(double(o->FTop), double(designer.PixelsToMm(30)));
  EXPECT_TRUE(designer.Modified());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClickWithATool,
                         ::testing::Values(ClickCase{otWordArt, {189, 151}},  // 50 x 40 mm
                                           ClickCase{otFxLabel, {151, 13}},   // 40 x 3.5 mm
                                           ClickCase{otLabel, {117, 13}},     // 31 x 3.5 mm
                                           ClickCase{otMemo, {113, 76}}));    // 30 x 20 mm

TEST_F(Editing, AClickedNumberedLabelIsCentredAndAClickedTextLabelStartsEditing) {
  // Continuous mode keeps the tool between the two clicks. The numbered label comes out centred;
  // the text label opens straight into in-place editing through a "Text Property" request.
  designer.SingleDrawMode = false;
  designer.DrawObjectType = otFxLabel;
  mouse.Click(QPoint(10, 10));
  auto* fx = dynamic_cast<TMCFxLabel*>(designer.Objects().back());
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->Alignment(), taCenter);
  designer.DrawObjectType = otLabel;
  mouse.Click(QPoint(10, 100));
  auto* label = dynamic_cast<TMCLabel*>(designer.Objects().back());
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->Editing());
  ASSERT_FALSE(editors.requests.empty());
  EXPECT_EQ(editors.requests.back().kind, QStringLiteral("Text Property"));
  EXPECT_EQ(editors.requests.back().mode, emInPlace);
}

TEST_F(Editing, DraggingFromBottomRightToTopLeftGivesTheSameObject) {
  designer.SingleDrawMode = false;
  designer.DrawObjectType = otWordArt;
  mouse.Drag(QPoint(50, 40), QPoint(250, 190));
  designer.ClearSelection();  // a drag from its corner handle would resize it
  mouse.Drag(QPoint(250, 190), QPoint(50, 40));
  ASSERT_EQ(designer.ObjectCount(), 2);
  // Either drag direction normalizes to the same rectangle from (50, 40) to (250, 190), so the two
  // objects agree in millimetres too.
  EXPECT_EQ(designer.Objects()[0]->BoundsRect(), QRect(50, 40, 200, 150));
  ExpectSameGeometry(designer.Objects()[0], designer.Objects()[1]);
}

TEST_F(Editing, TheOutlineIsShownWhileDrawingAndGoneAfterwards) {
  designer.DrawObjectType = otWordArt;
  const QImage before = view.Surface()->grab().toImage();
  mouse.Press(QPoint(50, 40));
  // The press alone draws nothing; the outline appears with the first move and ends where the
  // pointer is.
  EXPECT_FALSE(designer.Editing().OutlineShown());
  mouse.Move(QPoint(150, 90));
  EXPECT_TRUE(designer.Editing().OutlineShown());
  EXPECT_EQ(designer.Editing().OutlineEnd(), QPoint(150, 90));
  const QImage drawing = view.Surface()->grab().toImage();
  int changed = 0;
  // Columns 55 to 144 of the top edge at y = 40 are 90 pixels, and every one of them must change;
  // the interior at (100, 65) must not, so the outline is not filled.
  for (int x = 55; x < 145; ++x) changed += drawing.pixel(x, 40) != before.pixel(x, 40);
  EXPECT_EQ(changed, 90);  // a solid line along the top edge
  EXPECT_EQ(drawing.pixel(100, 65), before.pixel(100, 65));
  mouse.Release(QPoint(150, 90));
  EXPECT_FALSE(designer.Editing().OutlineShown());
  ASSERT_EQ(designer.ObjectCount(), 1);
  // The object spans press to release: 100 by 50 pixels.
  EXPECT_EQ(designer.Objects()[0]->BoundsRect(), QRect(50, 40, 100, 50));
}

TEST_F(Editing, ShiftMakesABoxSquareWithTheSmallerTravel) {
  designer.DrawObjectType = otWordArt;
  mouse.Press(QPoint(300, 300), Qt::ShiftModifier);
  mouse.Move(QPoint(200, 260), Qt::ShiftModifier);
  // The travel is 200 left and 80 up; the smaller, 80, sets both sides, and the square grows from
  // the press toward the pointer: 300 - 80 = 220 for both left and top.
  mouse.Move(QPoint(100, 220), Qt::ShiftModifier);  // 200 left, 80 up
  mouse.Release(QPoint(100, 220), Qt::ShiftModifier);
  ASSERT_EQ(designer.ObjectCount(), 1);
  EXPECT_EQ(designer.Objects()[0]->BoundsRect(), QRect(220, 220, 80, 80));
}

TEST_F(Editing, ShiftMakesALineHorizontalOrVertical) {
  designer.DrawObjectType = otLine;
  // Only the moves carry Shift, so the constraint is read from each move's modifiers. From (100,
  // 100), a move to (180, 130) is wider than tall and gives (180, 100); a move to (130, 20) is
  // taller than wide and gives (100, 20). DragLast holds the constrained point as well.
  mouse.Press(QPoint(100, 100));
  mouse.Move(QPoint(180, 130), Qt::ShiftModifier);
  EXPECT_EQ(designer.Editing().OutlineEnd(), QPoint(180, 100));
  mouse.Move(QPoint(130, 20), Qt::ShiftModifier);
  EXPECT_EQ(designer.Editing().OutlineEnd(), QPoint(100, 20));
  EXPECT_EQ(designer.Editing().DragLast, QPoint(100, 20));
  mouse.Move(QPoint(130, 20));  // without Shift the point is free
  EXPECT_EQ(designer.Editing().OutlineEnd(), QPoint(130, 20));
  mouse.Release(QPoint(130, 20));
}

TEST_F(Editing, SingleDrawModeReturnsToTheSelectToolAndContinuousKeepsTheTool) {
  // The spy is created before DrawObjectType is assigned, and its count stays 1 after two
  // assignments, so writing the field directly emits nothing; only the return to select after
  // drawing in single draw mode emits, carrying otNone.
  QSignalSpy toolChange(&designer, &TmcDesigner::AfterDrawObjectTypeChange);
  designer.DrawObjectType = otFxLabel;
  mouse.Click(QPoint(20, 20));
  EXPECT_EQ(designer.DrawObjectType, otNone);
  ASSERT_EQ(toolChange.size(), 1);
  EXPECT_EQ(toolChange[0][0].value<TObjectType>(), otNone);
  // Back on the select tool, a drag over empty space makes a rubber band and creates nothing.
  mouse.Drag(QPoint(300, 300), QPoint(400, 350));  // the next drag is a rubber band
  EXPECT_EQ(designer.ObjectCount(), 1);

  designer.SingleDrawMode = false;
  designer.DrawObjectType = otFxLabel;
  // With continuous mode on, a click and a drag each create one object, which takes the count from
  // 1 to 3, and the tool stays.
  mouse.Click(QPoint(20, 100));
  mouse.Drag(QPoint(20, 200), QPoint(200, 240));
  EXPECT_EQ(designer.ObjectCount(), 3);
  EXPECT_EQ(designer.DrawObjectType, otFxLabel);
  EXPECT_EQ(toolChange.size(), 1);
}

TEST_F(Editing, ACancelledCreationLeavesNothingAndStillReturnsToSelect) {
  // The declined creation dialog leaves no object and no selection, yet the tool still goes back
  // to select.
  editors.Answer(false);
  designer.DrawObjectType = otWordArt;
  mouse.Click(QPoint(20, 20));
  EXPECT_EQ(designer.ObjectCount(), 0);
  EXPECT_TRUE(designer.Selection().empty());
  EXPECT_EQ(designer.DrawObjectType, otNone);
}

// ---------------------------------------------------------------------------
// Selecting and moving

TEST_F(Editing, AClickSelectsAndADragMovesWithAFrameUntilTheRelease) {
  TMCGraphic* o = Add(QRect(100, 100, 120, 30));
  // A press on an unselected object selects it and starts a move at once.
  mouse.Press(QPoint(150, 110));
  ASSERT_EQ(designer.Selection().size(), 1u);
  EXPECT_EQ(designer.Selection()[0], o);
  EXPECT_TRUE(designer.Editing().Moving);
  mouse.Move(QPoint(170, 150));
  EXPECT_EQ(o->BoundsRect(), QRect(100, 100, 120, 30));  // only the frame moves
  ASSERT_EQ(designer.Editing().Track(*o).Frames().size(), 1u);
  // The frame is the bounds shifted by the travel of (20, 40).
  EXPECT_EQ(designer.Editing().Track(*o).Frames()[0], QRect(120, 140, 120, 30));
  mouse.Release(QPoint(170, 150));
  EXPECT_EQ(o->BoundsRect(), QRect(120, 140, 120, 30));
  EXPECT_TRUE(designer.Editing().Track(*o).Frames().empty());
  EXPECT_FALSE(designer.Editing().Moving);
  EXPECT_TRUE(designer.Modified());
  // The handles went with the object.
  ASSERT_EQ(designer.SelectionHandles().size(), 1u);
  // Handle 8 sits at x + width, y + height of the moved object: 120 + 120 = 240 and 140 + 30 =
  // 170.
  EXPECT_EQ(designer.HandleAt(240, 170).Position, 8);
}

TEST_F(Editing, AClickWithoutTravelMovesNothing) {
  TMCGraphic* o = Add(QRect(100, 100, 120, 30));
  // These millimetre bounds fall between pixels; a click without travel must leave them exactly as
  // they are and must not mark the design modified.
  o->SetObjectBounds(26.1L, 26.3L, 31.7L, 8.1L);  // not on whole pixels
  mouse.Click(QPoint(150, 110));
  ExpectGeometry(o, {26.1L, 26.3L, 31.7L, 8.1L});
  EXPECT_FALSE(designer.Modified());
}

TEST_F(Editing, ShiftClickTogglesAndCtrlClickSelectsWithoutMoving) {
  TMCGraphic* a = Add(QRect(50, 50, 100, 20));
  TMCGraphic* b = Add(QRect(50, 150, 100, 20));
  mouse.Click(QPoint(60, 55));
  mouse.Click(QPoint(60, 155), Qt::ShiftModifier);
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{a, b}));
  EXPECT_EQ(designer.SelectionHandles().size(), 2u);
  mouse.Click(QPoint(60, 55), Qt::ShiftModifier);  // deselects a selected object
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{b}));
  EXPECT_EQ(designer.SelectionHandles().size(), 1u);

  // A Ctrl press replaces the selection with the object under the pointer, here turning {b} into
  // {a}, and starts no move, so the following drag leaves neither a frame nor a change.
  mouse.Press(QPoint(60, 55), Qt::ControlModifier);
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{a}));
  EXPECT_FALSE(designer.Editing().Moving);
  mouse.Move(QPoint(200, 100), Qt::ControlModifier);
  mouse.Release(QPoint(200, 100), Qt::ControlModifier);
  EXPECT_EQ(a->BoundsRect(), QRect(50, 50, 100, 20));
  EXPECT_TRUE(designer.Editing().Track(*a).Frames().empty());
}

TEST_F(Editing, AClickOnEmptySpaceClearsTheSelectionUnlessCtrlIsHeld) {
  TMCGraphic* a = Add(QRect(50, 50, 100, 20));
  mouse.Click(QPoint(60, 55));
  // A Ctrl click on empty space keeps the selection; a plain one clears it and its handles.
  mouse.Click(QPoint(400, 300), Qt::ControlModifier);
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{a}));
  mouse.Click(QPoint(400, 300));
  EXPECT_TRUE(designer.Selection().empty());
  EXPECT_TRUE(designer.SelectionHandles().empty());
}

TEST_F(Editing, ARubberBandSelectsWhollyInsideWithoutCtrlAndTouchingWithCtrl) {
  TMCGraphic* inside = Add(QRect(100, 100, 50, 20));
  TMCGraphic* across = Add(QRect(180, 100, 80, 20));  // reaches past the band's right edge
  TMCGraphic* outside = Add(QRect(100, 300, 50, 20));
  mouse.Press(QPoint(90, 90));
  mouse.Move(QPoint(150, 120));
  EXPECT_TRUE(designer.Editing().RubberBandShown());
  // The band runs from the press to the pointer: (90, 90) to (150, 120) is 60 by 30.
  EXPECT_EQ(designer.Editing().RubberBand(), QRect(90, 90, 60, 30));
  mouse.Move(QPoint(220, 130));
  EXPECT_EQ(designer.Editing().RubberBand(), QRect(90, 90, 130, 40));
  mouse.Release(QPoint(220, 130));
  EXPECT_FALSE(designer.Editing().RubberBandShown());
  // Without Ctrl only wholly enclosed objects count: the band covers x 90..219, and across reaches
  // to 259.
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{inside}));

  // With Ctrl the band adds what it touches, drawn from bottom-right to top-left.
  mouse.Drag(QPoint(230, 310), QPoint(200, 90), Qt::ControlModifier);
  // This band covers x 200..230 and y 90..310; it touches only across, which is added after
  // inside.
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{inside, across}));
  // This band covers x 60..140 and y 310..330 and touches outside, which spans y 300..319.
  mouse.Drag(QPoint(140, 330), QPoint(60, 310), Qt::ControlModifier);
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{inside, across, outside}));
  // Without Ctrl a new band starts a new selection.
  mouse.Drag(QPoint(60, 280), QPoint(300, 340));
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{outside}));
}

TEST_F(Editing, AMoveDragsTheWholeSelectionAndEscCancelsIt) {
  TMCGraphic* a = Add(QRect(50, 50, 100, 20));
  TMCGraphic* b = Add(QRect(50, 150, 100, 20));
  designer.Select(a);
  designer.Select(b);
  // The press lands on b, which is already selected, so both objects stay selected and both get a
  // frame.
  mouse.Press(QPoint(60, 155));
  mouse.Move(QPoint(90, 175));
  EXPECT_EQ(designer.Editing().Track(*a).Frames().size(), 1u);
  EXPECT_EQ(designer.Editing().Track(*b).Frames().size(), 1u);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(designer.Editing().Moving);
  EXPECT_TRUE(designer.Editing().Track(*a).Frames().empty());
  EXPECT_EQ(CursorShape(), Qt::ArrowCursor);
  // Once cancelled, the rest of the drag and its release are ignored until the next press.
  mouse.Move(QPoint(120, 190));
  mouse.Release(QPoint(120, 190));
  EXPECT_EQ(a->BoundsRect(), QRect(50, 50, 100, 20));
  EXPECT_EQ(b->BoundsRect(), QRect(50, 150, 100, 20));
  EXPECT_EQ(designer.Selection().size(), 2u);  // Esc during a move keeps the selection
  EXPECT_FALSE(designer.Modified());

  // A drag after the cancel moves both objects by the same (30, 20).
  mouse.Drag(QPoint(60, 155), QPoint(90, 175));
  EXPECT_EQ(a->BoundsRect(), QRect(80, 70, 100, 20));
  EXPECT_EQ(b->BoundsRect(), QRect(80, 170, 100, 20));
  Key(Qt::Key_Escape);  // idle: clears the selection
  EXPECT_TRUE(designer.Selection().empty());
}

TEST_F(Editing, ALockedObjectDoesNotMoveOrResize) {
  TMCGraphic* o = Add(QRect(100, 100, 120, 30));
  o->Locked = true;
  // A locked object is still selected by the press, but neither a body drag, a handle drag nor an
  // arrow key changes its bounds.
  mouse.Drag(QPoint(150, 110), QPoint(250, 200));
  EXPECT_EQ(o->BoundsRect(), QRect(100, 100, 120, 30));
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{o}));
  mouse.Drag(QPoint(220, 130), QPoint(300, 200));  // bottom-right handle
  EXPECT_EQ(o->BoundsRect(), QRect(100, 100, 120, 30));
  Key(Qt::Key_Right, Qt::ControlModifier);
  Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(o->BoundsRect(), QRect(100, 100, 120, 30));
}

// ---------------------------------------------------------------------------
// Resizing through the grab handles

struct HandleDragCase {
  // Handle number, read off the cases below: 1 top-left, 2 top middle, 3 top-right, 4 left middle,
  // 5 right middle, 6 bottom-left, 7 bottom middle, 8 bottom-right.
  int position;
  QPoint travel;
  QRect result;
};

class HandleDrag : public Editing, public ::testing::WithParamInterface<HandleDragCase> {};

TEST_P(HandleDrag, ResizesTheSelectedObject) {
  const HandleDragCase c = GetParam();
  TMCGraphic* o = Add(QRect(100, 100, 120, 40));
  designer.Select(o);
  const QPoint at = HandleCentre(QRect(100, 100, 120, 40), c.position);
  mouse.Press(at);
  EXPECT_TRUE(designer.Editing().Resizing);
  // Pressing a handle of the selected object starts a resize and keeps the selection as it is.
  EXPECT_TRUE(designer.Selection().size() == 1u);  // a press on a handle keeps the selection
  mouse.Move(at + c.travel / 2);
  mouse.Move(at + c.travel);
  ASSERT_EQ(designer.Editing().Track(*o).Frames().size(), 1u);
  EXPECT_EQ(designer.Editing().Track(*o).Frames()[0], c.result);
  // During the drag only the frame changes; the object takes the frame's rectangle at the release,
  // and handle 8 then follows its new corner.
  EXPECT_EQ(o->BoundsRect(), QRect(100, 100, 120, 40));
  mouse.Release(at + c.travel);
  EXPECT_FALSE(designer.Editing().Resizing);
  EXPECT_EQ(o->BoundsRect(), c.result);
  EXPECT_TRUE(designer.Editing().Track(*o).Frames().empty());
  EXPECT_TRUE(designer.Modified());
  EXPECT_EQ(designer.HandleAt(RectRight(c.result), RectBottom(c.result)).Position, 8);
}

INSTANTIATE_TEST_SUITE_P(Positions, HandleDrag,
                         ::testing::Values(HandleDragCase{8, {30, 20}, {100, 100, 150, 60}},
                                           HandleDragCase{1, {-10, 10}, {90, 110, 130, 30}},
                                           HandleDragCase{5, {40, 25}, {100, 100, 160, 40}},   // only x counts
                                           HandleDragCase{7, {40, 25}, {100, 100, 120, 65}},   // only y counts
                                           HandleDragCase{3, {20, -20}, {100, 80, 140, 60}},
                                           HandleDragCase{6, {-20, 20}, {80, 100, 140, 60}}));

TEST_F(Editing, WithADrawingToolAPressOnAHandleDrawsANewObject) {
  // Address lines are laid out by drawing each field right under the one before.
  TMCGraphic* o = Add(QRect(100, 100, 120, 40));
  designer.Select(o);
  // SetDrawObjectType is used here, not a direct assignment, so the tool change takes effect and
  // the cursor over a handle becomes a cross.
  designer.SetDrawObjectType(otRect);
  const QPoint bottomLeft = HandleCentre(QRect(100, 100, 120, 40), 6);
  mouse.Move(bottomLeft);
  EXPECT_EQ(CursorShape(), Qt::CrossCursor);
  mouse.Drag(bottomLeft, bottomLeft + QPoint(120, 40));
  // With a drawing tool the press at the handle starts a new rectangle instead of resizing, and
  // the selected object keeps its bounds.
  EXPECT_FALSE(designer.Editing().Resizing);
  EXPECT_EQ(o->BoundsRect(), QRect(100, 100, 120, 40));
  ASSERT_EQ(designer.ObjectCount(), 2);
  EXPECT_EQ(designer.Objects().back()->ObjectKind, otRect);
}

struct CollapseCase {
  int position;
  QPoint travel;
  QRect result;
};

class HandleCollapse : public Editing, public ::testing::WithParamInterface<CollapseCase> {};

// An edge dragged exactly onto the opposite edge keeps 1 pixel on its own side of it. Dragged
// further, the rectangle turns over: handle 8 moved 150 left goes from x 220 to 70, so the old
// left edge at 100 becomes the right edge and the width is 30.
TEST_P(HandleCollapse, AnEdgeDraggedOntoTheOppositeOneLeavesAPixel) {
  const CollapseCase c = GetParam();
  TMCGraphic* o = Add(QRect(100, 100, 120, 40));
  designer.Select(o);
  const QPoint at = HandleCentre(QRect(100, 100, 120, 40), c.position);
  mouse.Drag(at, at + c.travel);
  EXPECT_EQ(o->BoundsRect(), c.result);
}

INSTANTIATE_TEST_SUITE_P(Edges, HandleCollapse,
                         ::testing::Values(CollapseCase{7, {0, -40}, {100, 100, 120, 1}},   // bottom onto top
                                           CollapseCase{2, {0, 40}, {100, 139, 120, 1}},    // top onto bottom
                                           CollapseCase{5, {-120, 0}, {100, 100, 1, 40}},   // right onto left
                                           CollapseCase{4, {120, 0}, {219, 100, 1, 40}},    // left onto right
                                           CollapseCase{8, {-120, -40}, {100, 100, 1, 1}},  // corner onto corner
                                           CollapseCase{8, {-150, 0}, {70, 100, 30, 40}}));  // past it: turned over

TEST_F(Editing, TheKeyboardDoesNotShrinkAnObjectToNothing) {
  TMCGraphic* o = Add(QRect(100, 100, 3, 40));
  // The click at (101, 110) lies inside the 3-pixel-wide object and selects it. Each Shift+Left
  // takes one pixel off: 3, 2, 1, and then the width stays at 1.
  mouse.Click(QPoint(101, 110));
  for (int i = 0; i < 5; ++i) Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(o->BoundsRect(), QRect(100, 100, 1, 40));
}

TEST_F(Editing, AClickOnAHandleChangesNothingAndEscCancelsAResize) {
  TMCGraphic* o = Add(QRect(100, 100, 120, 40));
  o->SetObjectBounds(26.1L, 26.3L, 31.7L, 10.1L);
  designer.Select(o);
  const QRect b = o->BoundsRect();
  const QPoint corner(RectRight(b), RectBottom(b));
  // The press at the corner lands on handle 8; with no travel the millimetre bounds, which are not
  // on whole pixels, stay exact.
  mouse.Click(corner);
  ExpectGeometry(o, {26.1L, 26.3L, 31.7L, 10.1L});
  EXPECT_FALSE(designer.Modified());

  mouse.Press(corner);
  mouse.Move(corner + QPoint(50, 50));
  // Esc cancels the resize mid-drag; the later release applies nothing and the selection stays.
  Key(Qt::Key_Escape);
  EXPECT_FALSE(designer.Editing().Resizing);
  EXPECT_TRUE(designer.Editing().Track(*o).Frames().empty());
  mouse.Release(corner + QPoint(50, 50));
  ExpectGeometry(o, {26.1L, 26.3L, 31.7L, 10.1L});
  EXPECT_EQ(designer.Selection().size(), 1u);
}

TEST_F(Editing, AHandleResizesEverySelectedObjectByTheSameTravel) {
  TMCGraphic* a = Add(QRect(50, 50, 100, 20));
  TMCGraphic* b = Add(QRect(50, 150, 60, 20));
  designer.Select(a);
  designer.Select(b);
  // The travel of (20, 10) is added to both objects: a goes from 100 by 20 to 120 by 30, and b
  // from 60 by 20 to 80 by 30.
  mouse.Drag(QPoint(150, 70), QPoint(170, 80));  // a's bottom-right handle
  EXPECT_EQ(a->BoundsRect(), QRect(50, 50, 120, 30));
  EXPECT_EQ(b->BoundsRect(), QRect(50, 150, 80, 30));
}

// ---------------------------------------------------------------------------
// Keyboard

TEST_F(Editing, ArrowKeysMoveAndResizeTheSelection) {
  TMCGraphic* o = Add(QRect(100, 100, 120, 40));
  mouse.Click(QPoint(150, 110));  // selects and gives the key sink the focus
  ASSERT_EQ(QApplication::focusWidget(), view.KeySink());
  // Ctrl with an arrow moves by 5 pixels and a plain arrow by 1; Shift resizes by 1, and
  // Ctrl+Shift resizes by 5. Up shrinks the height and Right widens.
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(o->BoundsRect(), QRect(105, 100, 120, 40));
  Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(o->BoundsRect(), QRect(105, 100, 120, 39));
  Key(Qt::Key_Left);
  Key(Qt::Key_Down);
  EXPECT_EQ(o->BoundsRect(), QRect(104, 101, 120, 39));
  Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(o->BoundsRect(), QRect(104, 101, 125, 39));
  EXPECT_TRUE(designer.Modified());
  EXPECT_EQ(designer.HandleAt(229, 140).Position, 8);  // the handles followed
  // Height 39 falls by 5 seven times, to 4; the eighth step would give -1 and is refused.
  for (int i = 0; i < 8; ++i) Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(o->BoundsRect().height(), 4);  // a step below zero height is refused
}

TEST_F(Editing, ArrowKeysWithoutASelectionDoNotScroll) {
  // The 605 by 416 label is now larger than the 300 by 200 view, so the view can scroll; the click
  // on empty space gives the key sink focus and leaves nothing selected.
  view.resize(300, 200);  // the label is larger than the view now
  mouse.Click(QPoint(250, 150));
  Key(Qt::Key_Down);
  Key(Qt::Key_Right);
  EXPECT_EQ(designer.ScrollX(), 0);
  EXPECT_EQ(designer.ScrollY(), 0);
  EXPECT_FALSE(designer.Modified());
}

TEST_F(Editing, CtrlASelectsEverything) {
  Add(QRect(10, 10, 50, 20));
  Add(QRect(10, 100, 50, 20));
  // The click on empty space gives the key sink focus for the shortcut.
  mouse.Click(QPoint(400, 300));
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(designer.Selection().size(), 2u);
  EXPECT_EQ(designer.SelectionHandles().size(), 2u);
}

// ---------------------------------------------------------------------------
// Double-click, right click, pointer

TEST_F(Editing, DoubleClickOpensThePropertyDialogWithoutAMove) {
  TMCGraphic* o = Add(QRect(100, 100, 120, 30));
  o->SetObjectBounds(26.1L, 26.3L, 31.7L, 8.1L);
  // The property dialog request is recorded once, with the properties mode. The numeric MouseState
  // is checked only as the value it holds after this sequence.
  mouse.DoubleClick(QPoint(150, 110), false);  // the dialog took the release
  ASSERT_EQ(editors.requests.size(), 1u);
  EXPECT_EQ(editors.requests[0].kind, QStringLiteral("UDF Label Property"));
  EXPECT_EQ(editors.requests[0].mode, emProperties);
  EXPECT_FALSE(designer.Editing().Moving);  // the press that came with the double-click was skipped
  EXPECT_EQ(designer.Editing().MouseState, 2);
  EXPECT_FALSE(designer.Editing().SkipNextMouseDown);
  // The final release was not sent, so the Pointer still reports the left button held and this
  // move looks like a drag; nothing may move and no frame may appear.
  mouse.Move(QPoint(200, 200));
  ExpectGeometry(o, {26.1L, 26.3L, 31.7L, 8.1L});
  EXPECT_TRUE(designer.Editing().Track(*o).Frames().empty());
  mouse.Release(QPoint(200, 200));
  ExpectGeometry(o, {26.1L, 26.3L, 31.7L, 8.1L});
  // The next drag moves as usual.
  mouse.Drag(QPoint(150, 110), QPoint(160, 110));
  // 26.1 mm is about 98.65 pixels at 96 per inch; after 10 pixels of travel the test expects the
  // left edge at pixel 109.
  EXPECT_EQ(o->BoundsRect().x(), 109);
}

TEST_F(Editing, DoubleClickOnATextLabelEditsItInPlaceAndOnEmptySpaceDoesNothing) {
  auto* label = static_cast<TMCLabel*>(Add(QRect(100, 100, 120, 30), otLabel));
  // A double-click on empty space requests no editor.
  mouse.DoubleClick(QPoint(400, 300));
  EXPECT_TRUE(editors.requests.empty());
  // A double-click on a text label edits it in place and does not move it.
  mouse.DoubleClick(QPoint(150, 110));
  ASSERT_EQ(editors.requests.size(), 1u);
  EXPECT_EQ(editors.requests[0].kind, QStringLiteral("Text Property"));
  EXPECT_EQ(editors.requests[0].mode, emInPlace);
  EXPECT_TRUE(label->Editing());
  EXPECT_EQ(label->BoundsRect(), QRect(100, 100, 120, 30));
}

TEST_F(Editing, RightClickSelectsTheObjectAndAsksForTheMatchingMenu) {
  TMCGraphic* a = Add(QRect(50, 50, 100, 20));
  TMCGraphic* b = Add(QRect(50, 150, 100, 20));
  QSignalSpy popup(&designer, &TmcDesigner::PopupRequested);
  designer.Select(a);
  // A right click replaces the selection with the object under the pointer; on empty space it
  // keeps the selection. PopupRequested carries true when an object was hit and false otherwise,
  // and no object moves.
  mouse.Press(QPoint(60, 155), kNoMods, Qt::RightButton);
  mouse.Release(QPoint(60, 155), kNoMods, Qt::RightButton);
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{b}));
  mouse.Press(QPoint(400, 300), kNoMods, Qt::RightButton);
  mouse.Release(QPoint(400, 300), kNoMods, Qt::RightButton);
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{b}));  // empty place: unchanged
  ASSERT_EQ(popup.size(), 2);
  EXPECT_TRUE(popup[0][0].toBool());
  EXPECT_FALSE(popup[1][0].toBool());
  EXPECT_EQ(b->BoundsRect(), QRect(50, 150, 100, 20));
}

TEST_F(Editing, TheCursorFollowsToolObjectsLocksAndHandles) {
  TMCGraphic* o = Add(QRect(100, 100, 120, 30));
  TMCGraphic* locked = Add(QRect(100, 300, 120, 30));
  locked->Locked = true;
  // Arrow over empty space, SizeAll over a movable object, Arrow again with Ctrl held, and
  // Forbidden over a locked object. Over a selected object's handles the cursor follows the
  // handle's direction, and a drawing tool shows a cross everywhere.
  mouse.Move(QPoint(400, 250));
  EXPECT_EQ(CursorShape(), Qt::ArrowCursor);
  mouse.Move(QPoint(150, 110));
  EXPECT_EQ(CursorShape(), Qt::SizeAllCursor);
  mouse.Move(QPoint(150, 110), Qt::ControlModifier);
  EXPECT_EQ(CursorShape(), Qt::ArrowCursor);
  mouse.Move(QPoint(150, 310));
  EXPECT_EQ(CursorShape(), Qt::ForbiddenCursor);
  designer.Select(o);
  mouse.Move(QPoint(220, 130));
  EXPECT_EQ(CursorShape(), Qt::SizeFDiagCursor);
  mouse.Move(QPoint(160, 130));
  EXPECT_EQ(CursorShape(), Qt::SizeVerCursor);
  designer.SetDrawObjectType(otWordArt);
  mouse.Move(QPoint(150, 110));
  EXPECT_EQ(CursorShape(), Qt::CrossCursor);
}

TEST_F(Editing, ThePointerIsReportedInMillimetresFromTheLabelCorner) {
  QSignalSpy position(&designer, &TmcDesigner::SetRulerPosition);
  // At 100 % zoom 96 and 48 pixels are 25.4 and 12.7 mm. At 200 % the same 96 pixels cover only 48
  // document pixels, 12.7 mm.
  mouse.Move(QPoint(96, 48));
  ASSERT_EQ(position.size(), 1);
  EXPECT_DOUBLE_EQ(position[0][0].toDouble(), 25.4);
  EXPECT_DOUBLE_EQ(position[0][1].toDouble(), 12.7);
  designer.SetZoom(200);
  mouse.Move(QPoint(96, 48));
  EXPECT_DOUBLE_EQ(position.last()[0].toDouble(), 12.7);
}

TEST_F(Editing, HandlesAndTheRubberBandArePaintedOverTheObjects) {
  TMCGraphic* o = Add(QRect(100, 100, 120, 30));
  const QImage plain = view.Surface()->grab().toImage();
  designer.Select(o);
  const QImage selected = view.Surface()->grab().toImage();
  // The handle is white at its centre and has a black frame 3 pixels out, which was not black
  // before selecting; a point away from the object is unchanged.
  EXPECT_EQ(selected.pixel(220, 130), 0xFFFFFFFFu);  // centre of handle 8
  EXPECT_EQ(selected.pixel(217, 127), 0xFF000000u);  // its frame
  EXPECT_NE(plain.pixel(217, 127), 0xFF000000u);
  EXPECT_EQ(selected.pixel(160, 127), 0xFF000000u);  // handle 7's frame
  EXPECT_EQ(selected.pixel(300, 250), plain.pixel(300, 250));

  mouse.Press(QPoint(400, 200));
  mouse.Move(QPoint(500, 300));
  const QImage band = view.Surface()->grab().toImage();
  int changed = 0;
  // Along the band's top edge, 99 columns are checked. More than 20 and fewer than 90 of them
  // change, so the line is dotted; the interior is not filled, and the band is erased on release.
  for (int x = 401; x < 500; ++x) changed += band.pixel(x, 200) != plain.pixel(x, 200);
  EXPECT_GT(changed, 20);  // dotted
  EXPECT_LT(changed, 90);
  EXPECT_EQ(band.pixel(450, 250), plain.pixel(450, 250));
  mouse.Release(QPoint(500, 300));
  EXPECT_EQ(view.Surface()->grab().toImage().pixel(450, 200), plain.pixel(450, 200));
}

// ---------------------------------------------------------------------------
// Position window

class Position : public Editing {
 protected:
  // Built after everything in Editing, since base members are constructed first, so the designer
  // and view already exist.
  TfmPosition window{&designer, &view};
  QString Text(QLineEdit* e) const { return e->text(); }
};

TEST_F(Position, ShowsOneObjectInTheRulerUnitAndZerosGreyedForTwo) {
  TMCGraphic* a = Add(QRect(0, 0, 10, 10));
  TMCGraphic* b = Add(QRect(0, 50, 10, 10));
  // 25.4, 12.7, 50.8 and 6.35 mm are 96, 48, 192 and 24 pixels at 96 per inch.
  a->SetObjectBounds(25.4L, 12.7L, 50.8L, 6.35L);
  // With nothing selected, every field shows zeros and is disabled and read-only.
  for (QLineEdit* e : {window.EditX, window.EditY, window.EditW, window.EditH}) {
    EXPECT_EQ(e->text(), QStringLiteral("0.000"));
    EXPECT_FALSE(e->isEnabled());
    EXPECT_TRUE(e->isReadOnly());
  }
  // The point 10 right and 5 down from handle 1's centre lies inside a, and the click selects it
  // alone.
  mouse.Click(HandleCentre(a->BoundsRect(), 1) + QPoint(10, 5));
  EXPECT_EQ(Text(window.EditX), QStringLiteral("25.400"));
  EXPECT_EQ(Text(window.EditY), QStringLiteral("12.700"));
  EXPECT_EQ(Text(window.EditW), QStringLiteral("50.800"));
  EXPECT_EQ(Text(window.EditH), QStringLiteral("6.350"));
  EXPECT_TRUE(window.EditX->isEnabled());
  // The fields follow the ruler unit: 25.4 mm shows as 1.000 inch.
  designer.SetRulerUnit(ruInch);
  EXPECT_EQ(Text(window.EditX), QStringLiteral("1.000"));
  EXPECT_EQ(Text(window.EditY), QStringLiteral("0.500"));
  EXPECT_EQ(Text(window.EditW), QStringLiteral("2.000"));
  EXPECT_EQ(Text(window.EditH), QStringLiteral("0.250"));
  designer.SetRulerUnit(ruMM);
  Key(Qt::Key_Right, Qt::ControlModifier);  // 5 pixels
  EXPECT_EQ(Text(window.EditX), TfmPosition::FormatLength(designer.PixelsToMm(96 + 5)));

  // Adding b makes two selected objects, and the fields go back to disabled zeros.
  designer.Select(b);
  for (QLineEdit* e : {window.EditX, window.EditY, window.EditW, window.EditH}) {
    EXPECT_EQ(e->text(), QStringLiteral("0.000"));
    EXPECT_FALSE(e->isEnabled());
  }
}

TEST_F(Position, AlignmentButtonsNeedTheAlignmentAndEnoughItems) {
  Add(QRect(0, 0, 10, 10));
  Add(QRect(0, 50, 10, 10));
  Add(QRect(0, 100, 10, 10));
  ASSERT_EQ(window.AlignButtons.size(), 8u);
  EXPECT_EQ(window.AlignButton(11)->toolTip(), QStringLiteral("Alignment Left"));
  EXPECT_EQ(window.AlignButton(14)->toolTip(), QStringLiteral("Alignment Horizontal"));
  EXPECT_EQ(window.AlignButton(22)->toolTip(), QStringLiteral("Alignment Center"));
  EXPECT_EQ(window.AlignButton(24)->toolTip(), QStringLiteral("Alignment Vertical"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Position & Aligntment"));
  designer.SelectAll();
  // Align is not set yet, so every button is disabled even with all three objects selected.
  for (QToolButton* b : window.AlignButtons) EXPECT_FALSE(b->isEnabled());  // no alignment yet

  std::vector<int> codes;
  window.Align = [&codes](int code) { codes.push_back(code); };
  designer.ClearSelection();
  designer.Select(designer.Objects()[0]);
  designer.Select(designer.Objects()[1]);
  // With two objects selected, the buttons for codes 11 to 13 and 21 to 23 are enabled; codes 14
  // and 24 need three objects. A click passes its button's code to Align.
  for (int code : {11, 12, 13, 21, 22, 23}) EXPECT_TRUE(window.AlignButton(code)->isEnabled()) << code;
  EXPECT_FALSE(window.AlignButton(14)->isEnabled());
  EXPECT_FALSE(window.AlignButton(24)->isEnabled());
  designer.Select(designer.Objects()[2]);
  EXPECT_TRUE(window.AlignButton(24)->isEnabled());
  window.AlignButton(24)->click();
  window.AlignButton(13)->click();
  EXPECT_EQ(codes, (std::vector<int>{24, 13}));
}

// ---------------------------------------------------------------------------
// Main window tools

class MainWindowTools : public ::testing::Test {
 protected:
  void SetUp() override {
    // The databases must be installed and the default sheet written to settings before the main
    // window is created, so that it opens with a design; without the catalog the test is skipped.
    mc::InstallShippedDatabases(mc::test::BuildFolder());
    if (!QFile::exists(mc::CatalogFileName())) GTEST_SKIP() << "catalog database not built";
    mc::TSettings s;
    s.WriteString("DefaultSheetComp", "KalBrix");
    s.WriteString("DefaultSheetType", "Address Labels");
    s.WriteString("DefaultSheetCode", "KB-1438");
    w = std::make_unique<mc::TfmMain>();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(w->Designer()->HasDesign());
  }
  void TearDown() override {
    // Clears the modified flag before w is destroyed.
    if (w) w->Designer()->SetModified(false);
  }
  QWidget* Surface() const { return w->DesignerView()->Surface(); }
  // Looks the action up by its object name in the main window.
  QAction* Command(const char* name) const { return mc::test::FindAction(*w, name); }
  mc::test::TIsolatedUser user;
  mc::TScopedMessages boxes;
  mc::TScopedEditors editors;
  std::unique_ptr<mc::TfmMain> w;
};

TEST_F(MainWindowTools, TheToolReturnsToSelectObjectUnlessContinuousIsDown) {
  ASSERT_TRUE(Command("MCWordartCmd")->isEnabled());
  EXPECT_EQ(Command("MCWordartCmd")->text(), QStringLiteral("Wordart"));
  EXPECT_EQ(Command("MCFxLabelCmd")->text(), QStringLiteral("UDF Label"));
  EXPECT_FALSE(Command("MCMemoCmd")->isVisible());
  EXPECT_FALSE(Command("ContinuousCmd")->isChecked());
  // The tool command sets the drawing tool. After one click the designer returns to select and the
  // command check marks follow it; ContinuousCmd keeps the tool for further clicks until
  // MCNoSelectCmd is triggered.
  Command("MCWordartCmd")->trigger();
  EXPECT_EQ(w->Designer()->DrawObjectType, otWordArt);
  Pointer mouse(Surface());
  mouse.Click(QPoint(20, 20));
  EXPECT_EQ(w->Designer()->ObjectCount(), 1);
  EXPECT_EQ(w->Designer()->DrawObjectType, otNone);
  EXPECT_TRUE(Command("MCNoSelectCmd")->isChecked());
  EXPECT_FALSE(Command("MCWordartCmd")->isChecked());

  Command("ContinuousCmd")->trigger();
  Command("MCFxLabelCmd")->trigger();
  mouse.Click(QPoint(20, 200));
  mouse.Click(QPoint(200, 200));
  EXPECT_EQ(w->Designer()->ObjectCount(), 3);
  EXPECT_EQ(w->Designer()->DrawObjectType, otFxLabel);
  EXPECT_TRUE(Command("MCFxLabelCmd")->isChecked());
  Command("MCNoSelectCmd")->trigger();
  EXPECT_EQ(w->Designer()->DrawObjectType, otNone);
}

// Every shape tool draws its kind with a drag; the table asks for its dialog first and is
// not created when that is cancelled.
TEST_F(MainWindowTools, ShapeToolsDrawTheirKinds) {
  const struct {
    QAction* tool;
    const char* caption;
    TObjectType kind;
    const char* kindCaption;
  } cases[] = {
      {Command("MCLineCmd"), "Line", otLine, "Line"},
      {Command("MCArrowCmd"), "Arrow", otArrow, "Line"},
      {Command("MCRectCmd"), "Rect", otRect, "Rect"},
      {Command("MCRoundRectCmd"), "Round Rect", otRoundRect, "Rect"},
      {Command("MCCircleCmd"), "Circle", otEllipse, "Circle"},
      {Command("MCGradRectCmd"), "Gradient", otGradRect, "Gradient"},
      {Command("MCTableCmd"), "Table", otTable, "Table"},
  };
  Pointer mouse(Surface());
  // Each shape is dragged 100 by 30 pixels, 40 pixels below the one before, so no drag starts on
  // an object drawn earlier.
  int y = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    ASSERT_TRUE(c.tool->isEnabled());
    EXPECT_EQ(c.tool->text(), QString::fromLatin1(c.caption));
    const int before = w->Designer()->ObjectCount();
    c.tool->trigger();
    EXPECT_EQ(w->Designer()->DrawObjectType, c.kind);
    mouse.Drag(QPoint(20, y), QPoint(120, y + 30));
    ASSERT_EQ(w->Designer()->ObjectCount(), before + 1);
    const TMCGraphic* made = w->Designer()->Objects().back();
    EXPECT_EQ(made->KindCaption, QString::fromLatin1(c.kindCaption));
    EXPECT_TRUE(Command("MCNoSelectCmd")->isChecked());
    y += 40;
  }
  ASSERT_EQ(editors.requests.size(), 1u);  // only the table opens a dialog on creation
  EXPECT_EQ(editors.requests[0].mode, emCreate);

  // With the dialog declined, the table tool's drag adds no object.
  editors.Answer(false);
  const int before = w->Designer()->ObjectCount();
  Command("MCTableCmd")->trigger();
  mouse.Drag(QPoint(200, 20), QPoint(300, 60));
  EXPECT_EQ(w->Designer()->ObjectCount(), before);
}

TEST_F(MainWindowTools, ThePositionWindowFollowsTheSelectionAndItsCommand) {
  TfmPosition* pos = w->PositionWindow();
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(Command("ShowPositionWindowCmd")->text(), QStringLiteral("Object Position and Aligntment Window"));
  EXPECT_TRUE(Command("ShowPositionWindowCmd")->isChecked());  // shown by default
  EXPECT_TRUE(pos->isVisible());
  Command("MCFxLabelCmd")->trigger();
  Pointer mouse(Surface());
  // 38 pixels * 25.4 / 96 = 10.054 mm, and 19 pixels give 5.027 mm; the new label's default width
  // of 151 pixels gives 39.952 mm.
  mouse.Click(QPoint(38, 19));  // 10 x 5 mm from the label corner
  EXPECT_EQ(pos->EditX->text(), QStringLiteral("10.054"));
  EXPECT_EQ(pos->EditY->text(), QStringLiteral("5.027"));
  EXPECT_EQ(pos->EditW->text(), QStringLiteral("39.952"));  // 151 pixels
  // Closing the window unchecks its command, and triggering the command shows it again.
  pos->close();
  EXPECT_FALSE(Command("ShowPositionWindowCmd")->isChecked());
  Command("ShowPositionWindowCmd")->trigger();
  EXPECT_TRUE(pos->isVisible());
  // The status line shows the pointer position.
  QMouseEvent move(QEvent::MouseMove, QPointF(96, 48), Surface()->mapToGlobal(QPointF(96, 48)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Surface(), &move);
  // The status line's part 2 shows the pointer in millimetres with two decimals.
  EXPECT_EQ(w->StatusText(2), QStringLiteral("X: 25.40  Y: 12.70"));
}

}  // namespace

namespace {

TEST_F(MainWindowTools, ThePositionWindowIsAToolWindowOfTheMainWindowAtTheDesignAreasCorner) {
  TfmPosition* pos = w->PositionWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return pos->isVisible(); }));
  EXPECT_EQ(pos->parentWidget(), w.get());
  // A tool window owned by the main window, not kept above other applications, and wide enough for
  // its title plus 96 pixels.
  EXPECT_EQ(pos->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_FALSE(pos->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_GE(pos->width(), pos->fontMetrics().horizontalAdvance(pos->windowTitle()) + 96);
  // No place saved yet: the design area's top right corner.
  QWidget* area = w->DesignerView();
  const QPoint corner = area->mapToGlobal(QPoint(area->width(), 0));
  // (the design area may settle a pixel or two after the window was placed)
  EXPECT_NEAR(pos->frameGeometry().x(), corner.x() - pos->frameGeometry().width() - 5, 4);
  EXPECT_NEAR(pos->frameGeometry().y(), corner.y(), 4);
}

}  // namespace

#include "designer/ui/MCRuler.h"

namespace {

TEST(Ruler, ThePointerMarkerIsBlueOverABlackScale) {
  TmcDesigner designer;
  TmcSheetInfo info;
  // Default sheet info, with nothing set.
  designer.ApplySheet(info, false);
  TMCRuler ruler(&designer, Qt::Horizontal);
  ruler.resize(200, 20);
  // The marker at x = 50 is drawn blue at the middle of the ruler's height, while the bottom row
  // at x = 0 is the black tick of the scale.
  ruler.MarkPosition(50);
  const QImage image = ruler.grab().toImage();
  EXPECT_EQ(image.pixelColor(50, 10), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(0, 19), QColor(Qt::black));  // the tick at zero
}

}  // namespace
