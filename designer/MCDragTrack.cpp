/*
 * Follows one object through a mouse move or resize and shows it as toggled frame rectangles.
 * Begin* stores the start point, and for a resize the handle and per-edge factors. Each *Track
 * call erases the previous frame and shows the next one. End* erases the last frame and hands the
 * offset or final rectangle to the object, while Cancel* only erases. Track and End calls do
 * nothing unless a Begin call set dragging_, and ShowFrame/EraseFrame must pair through lastFrame_
 * and frameShown_.
 */
#include "designer/MCDragTrack.h"

#include <QtGui/QGuiApplication>
#include <algorithm>

#include "base/MCUtils.h"
#include "objects/MCObject.h"

// The default reads the live keyboard state, not the state carried by a mouse event.
std::function<bool()> TDragTrack::ShiftPressed = [] {
  return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
};

TDragTrack::TDragTrack(TMCGraphic& object, std::function<void()> changed)
    : object_(&object), changed_(std::move(changed)) {}

void TDragTrack::DrawDragFrame(const QRect& r) {
  // A rectangle already listed is removed, so drawing the same rectangle twice leaves nothing,
  // like an XOR frame.
  auto it = std::find(frames_.begin(), frames_.end(), r);
  if (it != frames_.end())
    frames_.erase(it);
  else
    frames_.push_back(r);
  if (changed_) changed_();
}

void TDragTrack::ShowFrame(const QRect& r) {
  DrawDragFrame(r);
  lastFrame_ = r;
  frameShown_ = true;
}

void TDragTrack::EraseFrame() {
  // Without this guard a second erase would toggle the last frame back on.
  if (!frameShown_) return;
  DrawDragFrame(lastFrame_);
  frameShown_ = false;
}

void TDragTrack::BeginMove(int x, int y) {
  if (object_->Locked) return;
  EraseFrame();
  dragging_ = true;
  firstFrame_ = true;
  dragStart_ = dragLast_ = QPoint(x, y);
}

void TDragTrack::MoveTrack(int x, int y) {
  if (!dragging_) return;
  // After the first frame, an unmoved pointer draws nothing; the first call always shows a frame,
  // even at the start point.
  if (QPoint(x, y) == dragLast_ && !firstFrame_) return;
  if (!firstFrame_) EraseFrame();
  firstFrame_ = false;
  ShowFrame(object_->GetBoundsRect().translated(x - dragStart_.x(), y - dragStart_.y()));
  dragLast_ = QPoint(x, y);
}

void TDragTrack::EndMove(int x, int y) {
  if (!dragging_) return;
  dragging_ = false;
  EraseFrame();
  // The frame is gone even when the object became locked during the drag, but the object is not
  // moved.
  if (object_->Locked) return;
  object_->FinishMove(x - dragStart_.x(), y - dragStart_.y());
}

void TDragTrack::CancelMove() {
  if (!dragging_) return;
  dragging_ = false;
  EraseFrame();
}

void TDragTrack::ConstrainToShift(int& x, int& y) const {
  if (!ShiftPressed || !ShiftPressed()) return;
  object_->ConstrainTravel(dragStart_, x, y);
}

void TDragTrack::BeginResize(int x, int y, int handle) {
  if (object_->Locked || !object_->DragResizable()) return;
  EraseFrame();
  dragging_ = true;
  firstFrame_ = true;
  dragStart_ = dragLast_ = QPoint(x, y);
  handle_ = handle;
  const QRect b = object_->GetBoundsRect();
  const QRect& g = GroupRect;
  // The factors tie each edge to the group's far edge: with RectRight(g) at 100, g.width() 100 and
  // b.x() 20, fL_ is 0.8, so a 10-pixel drag moves the left edge 8 pixels.
  if (object_->GroupId != 0 && g.width() > 0 && g.height() > 0) {
    const long double gr = RectRight(g), gb = RectBottom(g);
    fL_ = (gr - b.x()) / g.width();
    fT_ = (gb - b.y()) / g.height();
    fR_ = (gr - b.x() - b.width()) / g.width();
    fB_ = (gb - b.y() - b.height()) / g.height();
  } else {
    fL_ = 1;
    fT_ = 1;
    fR_ = 0;
    fB_ = 0;
  }
  // Handles on the right or bottom side measure from the group's left or top edge instead; for an
  // ungrouped object this gives fL_ 0 and fR_ 1, so only the right edge follows.
  if (handle == 3 || handle == 5) {
    fL_ = 1 - fL_;
    fR_ = 1 - fR_;
  } else if (handle == 6 || handle == 7) {
    fT_ = 1 - fT_;
    fB_ = 1 - fB_;
  } else if (handle == 8) {
    fL_ = 1 - fL_;
    fT_ = 1 - fT_;
    fR_ = 1 - fR_;
    fB_ = 1 - fB_;
  }
}

bool TDragTrack::TravelPoint(int& x, int& y) const { return object_->ResizeTravel(dragStart_, handle_, x, y); }

QRect TDragTrack::ResizeFrame(int x, int y) const {
  int dx = 0, dy = 0;
  // Side handles move along one axis only; corner handles move both, with the Shift constraint;
  // any other handle gives no change.
  switch (handle_) {
    case 2:
    case 7:
      dy = y - dragStart_.y();
      break;
    case 4:
    case 5:
      dx = x - dragStart_.x();
      break;
    case 1:
    case 3:
    case 6:
    case 8:
      ConstrainToShift(x, y);
      dx = x - dragStart_.x();
      dy = y - dragStart_.y();
      break;
    default:
      break;
  }
  const QRect b = object_->GetBoundsRect();
  // For example dx 10 with fL_ 0.8 moves the left edge by mc::Round(8.0).
  int l = b.x() + static_cast<int>(mc::Round(dx * fL_));
  int t = b.y() + static_cast<int>(mc::Round(dy * fT_));
  int r = RectRight(b) + static_cast<int>(mc::Round(dx * fR_));
  int bt = RectBottom(b) + static_cast<int>(mc::Round(dy * fB_));
  // An edge dragged exactly onto the opposite one stops a pixel short of it: no resize leaves
  // an object without width or height (a line may lose one of the two, not both).
  const bool flatW = l == r, flatH = t == bt;
  const bool flatAllowed = object_->FlatResizeAllowed();
  // The edge that moved from its start position is the one pulled back.
  if (flatW && (!flatAllowed || flatH)) {
    if (l != b.x())
      l = r - 1;
    else
      r = l + 1;
  }
  if (flatH && !flatAllowed) {
    if (t != b.y())
      t = bt - 1;
    else
      bt = t + 1;
  }
  return RectLTRB(l, t, r, bt);
}

void TDragTrack::ResizeTrack(int x, int y) {
  if (!dragging_) return;
  if (!TravelPoint(x, y)) return;
  if (QPoint(x, y) == dragLast_ && !firstFrame_) return;
  if (!firstFrame_) EraseFrame();
  firstFrame_ = false;
  ShowFrame(ResizeFrame(x, y));
  dragLast_ = QPoint(x, y);
}

void TDragTrack::EndResize(int x, int y) {
  if (!dragging_) return;
  // A final point that does not resize cancels the resize instead of applying it.
  if (!TravelPoint(x, y)) {
    CancelResize();
    return;
  }
  dragging_ = false;
  EraseFrame();
  if (object_->Locked) return;
  // ResizeFrame reads the current bounds, so it must run before FinishResize changes them.
  const QRect frame = ResizeFrame(x, y);
  firstFrame_ = true;
  object_->FinishResize(frame);
}

void TDragTrack::CancelResize() {
  if (!dragging_) return;
  dragging_ = false;
  EraseFrame();
}
