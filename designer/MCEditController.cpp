// Mouse and keyboard editing on the designer: drawing with the tools, selecting by click
// and rubber band, moving, resizing through the grab handles, nudging with the arrow
// keys, double-click editing and the pointer shape.
//
// A left drag is exactly one of three things, fixed at the mouse-down by the tool and
// the point: drawing a new object (a drawing tool is active), moving the selection (the
// select tool on an object or inside the selection) or a rubber band (the select tool on
// an empty place). A resize runs from a grab handle's mouse-down to its mouse-up.
#include "designer/MCEditController.h"

#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <algorithm>

#include "designer/MCDesigner.h"
#include "designer/MCEditing.h"

namespace {

// Modifier tests for Ctrl and Shift.
bool Ctrl(Qt::KeyboardModifiers m) { return m & Qt::ControlModifier; }
bool Shift(Qt::KeyboardModifiers m) { return m & Qt::ShiftModifier; }

// Drawing twice with these settings erases on raster surfaces (the screen); elsewhere
// the overlay is simply drawn.
void UseReversiblePen(QPainter& painter, Qt::PenStyle style) {
  // With antialiasing off every pixel is drawn fully, so a second identical draw inverts exactly
  // the same pixels back.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 0, style));
  painter.setBrush(Qt::NoBrush);
  // Raster operations work only on the raster paint engine; other engines draw the overlay
  // normally.
  if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster)
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
}

}  // namespace

TmcEditController::TmcEditController(TmcDesigner& designer) : d_(designer) {}

void TmcEditController::Forget(TMCGraphic* object) {
  // Every occurrence is removed, and the object's track is destroyed, so no later drag call
  // reaches it.
  DragObjects.erase(std::remove(DragObjects.begin(), DragObjects.end(), object), DragObjects.end());
  tracks_.erase(object);
}

void TmcEditController::Reset() {
  DragObjects.clear();
  tracks_.clear();
  Moving = false;
  Resizing = false;
  captureSet_ = nullptr;
}

void TmcEditController::HandlesChanged(const std::vector<std::unique_ptr<TGrabHandles>>& sets) {
  // A resize whose handle went away with its item ends here.
  if (captureSet_ && std::none_of(sets.begin(), sets.end(),
                                  [this](const std::unique_ptr<TGrabHandles>& h) { return h.get() == captureSet_; })) {
    captureSet_ = nullptr;
    capturePosition_ = 0;
  }
}

TDragTrack& TmcEditController::Track(TMCGraphic& object) {
  // operator[] inserts an empty entry for a new object. The track is then built with a callback
  // that repaints the designer whenever its frames change, and it stays after the drag so
  // FindTrack can still return it.
  std::unique_ptr<TDragTrack>& t = tracks_[&object];
  if (!t) t = std::make_unique<TDragTrack>(object, [this] { Q_EMIT d_.Repaint(); });
  return *t;
}

const TDragTrack* TmcEditController::FindTrack(const TMCGraphic* object) const {
  const auto it = tracks_.find(object);
  return it == tracks_.end() ? nullptr : it->second.get();
}

void TmcEditController::PaintOverlays(QPainter& painter) const {
  // The drawing outline is painted only while a drawing tool is active.
  if (outlineShown_ && d_.DrawObjectType != otNone) PaintOutline(painter);
  if (rubberBandShown_) PaintRubberBand(painter);
}

Qt::CursorShape TmcEditController::CursorAt(int x, int y, Qt::KeyboardModifiers shift) const {
  if (d_.DrawObjectType != otNone) return Qt::CrossCursor;  // a press draws, even on a handle
  const TmcDesigner::THandleHit hit = d_.HandleAt(x, y);
  // Handles are tested before objects, so a handle over an object shows the handle's cursor.
  if (hit.Set) return hit.Set->Handle(hit.Position).Cursor();
  if (!Ctrl(shift)) {
    const TMCGraphic* o = d_.ObjectAt(x, y);
    // With exactly one object selected, a point inside its selection but not on the object still
    // counts as over it.
    if (!o && d_.selection_.size() == 1 && d_.PointInSelection(x, y)) o = d_.selection_.front().Object;
    if (o) return o->Locked ? Qt::ForbiddenCursor : Qt::SizeAllCursor;
  }
  return Qt::ArrowCursor;
}

void TmcEditController::SetCursorShape(Qt::CursorShape shape) {
  // CursorChanged is emitted only when the shape actually differs.
  if (shape == cursor_) return;
  cursor_ = shape;
  Q_EMIT d_.CursorChanged(shape);
}

void TmcEditController::UpdateCursor(int x, int y, Qt::KeyboardModifiers shift) { SetCursorShape(CursorAt(x, y, shift)); }

// ---------------------------------------------------------------------------
// Mouse

void TmcEditController::MouseDownAt(Qt::MouseButton button, int x, int y, Qt::KeyboardModifiers shift) {
  // DoubleClickAt sets this flag, so the mouse-down that follows a double-click is dropped once.
  if (SkipNextMouseDown) {
    SkipNextMouseDown = false;
    return;
  }
  Q_EMIT d_.KeySinkFocusRequested();
  // Both points are reset for every button, so travel is measured from this press.
  DragStart = DragLast = QPoint(x, y);
  if (button == Qt::LeftButton) {
    MouseState = 0;
    if (d_.DrawObjectType != otNone) return;  // the drag draws the new object's outline
    TMCGraphic* o = d_.ObjectAt(x, y);
    if (o || d_.PointInSelection(x, y)) {
      // Shift toggles the object under the pointer. A move of whatever stays selected still starts
      // below unless Ctrl is held.
      if (o && Shift(shift)) {
        if (d_.IsSelected(o))
          d_.Deselect(o);
        else
          d_.Select(o);
      } else if (o && !d_.IsSelected(o)) {
        d_.ClearSelection();
        d_.Select(o);
      }
      if (!Ctrl(shift) && !d_.selection_.empty()) {
        Moving = true;
        DragObjects = d_.SelectedObjects();
        // Each selected object gets its own track, all starting from the same point.
        for (TMCGraphic* d : DragObjects) Track(*d).BeginMove(x, y);
      }
    } else if (!Ctrl(shift)) {
      // With Ctrl held the selection stays, and at mouse-up Ctrl is passed on to SelectInRect.
      d_.ClearSelection();  // the drag becomes a rubber band
    }
  } else if (button == Qt::RightButton) {
    MouseState = 1;
    TMCGraphic* o = d_.ObjectAt(x, y);
    if (o || d_.PointInSelection(x, y)) {
      // A right-click inside the selection keeps it; on an unselected object it selects that
      // object alone.
      if (!d_.PointInSelection(x, y)) {
        d_.ClearSelection();
        d_.Select(o);
      }
      Q_EMIT d_.PopupRequested(true, x, y);
    } else {
      Q_EMIT d_.PopupRequested(false, x, y);
    }
  }
}

void TmcEditController::MouseMoveAt(int x, int y, Qt::KeyboardModifiers shift) {
  d_.ReportPointer(x, y);
  UpdateCursor(x, y, shift);
  // Pointer reports and cursor updates happen for every move, but only a left-button drag goes
  // further.
  if (MouseState != 0) return;
  QPoint p(x, y);
  if (d_.DrawObjectType != otNone) {
    if (Shift(shift)) p = mc::ConstrainDrawPoint(d_.DrawObjectType, DragStart, p);
    outlineShown_ = p != DragStart;
    outlineEnd_ = p;
    Q_EMIT d_.Repaint();
  } else if (Moving) {
    // Moves use the raw point; the Shift constraint above applies only to drawing.
    for (TMCGraphic* d : DragObjects) Track(*d).MoveTrack(x, y);
  } else {
    rubberBandShown_ = p != DragStart;
    rubberBandEnd_ = p;
    Q_EMIT d_.Repaint();
  }
  DragLast = p;
}

void TmcEditController::MouseUpAt(int x, int y, Qt::KeyboardModifiers shift) {
  if (MouseState == 0) {
    // Travel compares the last move with the start, so a press and release with no move in between
    // counts as a click even if the release point differs.
    const bool travel = DragLast != DragStart;
    if (d_.DrawObjectType != otNone) {
      outlineShown_ = false;
      Q_EMIT d_.Repaint();
      // Without travel the object is drawn from a single point.
      d_.DrawObjectAt(DragStart, travel ? DragLast : DragStart);
    } else if (Moving) {
      if (travel) {
        // The geometry is recorded before EndMove changes it.
        d_.RecordGeometry(DragObjects);
        for (TMCGraphic* d : DragObjects) Track(*d).EndMove(x, y);
        d_.ReplaceAllHandles();
        d_.SetModified(true);
      } else {
        // A click without travel only erases the frames; any selection change made at mouse-down
        // stays.
        for (TMCGraphic* d : DragObjects) Track(*d).CancelMove();
      }
    } else if (travel) {
      rubberBandShown_ = false;
      Q_EMIT d_.Repaint();
      d_.SelectInRect(mc::NormalizedDragRect(DragStart, DragLast), Ctrl(shift));
    }
  }
  // The drag state is reset after every button, whether or not anything was dragged.
  MouseState = 2;
  Moving = false;
  // A resize still held through a captured handle keeps Resizing set.
  if (!captureSet_) Resizing = false;
  DragObjects.clear();
  // In single-draw mode the tool returns to selecting after one drawing.
  if (d_.SingleDrawMode && d_.DrawObjectType != otNone) {
    d_.DrawObjectType = otNone;
    Q_EMIT d_.AfterDrawObjectTypeChange(otNone);
  }
  UpdateCursor(x, y, shift);
  // A text label that has just started editing in place keeps its editor focused.
  if (!d_.InPlaceEditObject) Q_EMIT d_.KeySinkFocusRequested();
}

void TmcEditController::DoubleClickAt(int x, int y) {
  SkipNextMouseDown = true;
  TMCGraphic* o = d_.ObjectAt(x, y);
  if (!o) return;
  // Labels are edited in place, every other kind through its properties.
  o->Edit(o->ObjectKind == otLabel ? emInPlace : emProperties);
  d_.ReplaceAllHandles();
  Q_EMIT d_.Repaint();
}

// ---------------------------------------------------------------------------
// Grab handles

void TmcEditController::HandleMouseDown(TGrabHandles* set, int position, Qt::MouseButton button, int x, int y) {
  // Positions 1 to 8 follow TDragTrack's handle numbering; the left and right buttons both start a
  // resize.
  if (!set || position < 1 || position > 8) return;
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  TGrabHandle& handle = set->Handle(position);
  if (!handle.Active()) return;
  Q_EMIT d_.KeySinkFocusRequested();
  Resizing = true;
  DragObjects = d_.SelectedObjects();
  // Members of a group that is resized as a whole scale by their place in the group.
  for (TMCGraphic* d : DragObjects) {
    // GroupRect is cleared first, because tracks outlive a drag and could keep a stale group
    // rectangle.
    Track(*d).GroupRect = QRect();
    const TMCGroup* g = d_.Groups.OutermostOf(d);
    if (!g) continue;
    std::vector<TMCGraphic*> members;
    g->CollectObjects(members);
    // If only part of the outermost group is selected, GroupRect stays empty and each object
    // resizes on its own.
    const bool whole = std::all_of(members.begin(), members.end(), [this](TMCGraphic* m) {
      return std::find(DragObjects.begin(), DragObjects.end(), m) != DragObjects.end();
    });
    if (whole) Track(*d).GroupRect = GroupPixelRect(*g);
  }
  // This loop runs only after every GroupRect is set, because BeginResize reads GroupRect when it
  // computes the factors.
  for (TMCGraphic* d : DragObjects) Track(*d).BeginResize(x, y, position);
  handle.Capturing = true;
  captureSet_ = set;
  capturePosition_ = position;
  resizeStart_ = QPoint(x, y);
  resizeTravel_ = false;
}

void TmcEditController::HandleMouseMove(int x, int y) {
  d_.ReportPointer(x, y);
  if (!captureSet_ || !Resizing) return;
  // Once set, travel stays true, so a handle dragged away and back to its start still resizes.
  if (QPoint(x, y) != resizeStart_) resizeTravel_ = true;
  for (TMCGraphic* d : DragObjects) Track(*d).ResizeTrack(x, y);
}

void TmcEditController::HandleMouseUp(int x, int y) {
  // The capture is released even when Resizing was already cleared.
  if (captureSet_) captureSet_->Handle(capturePosition_).Capturing = false;
  captureSet_ = nullptr;
  capturePosition_ = 0;
  if (!Resizing) return;
  Resizing = false;
  // The list is moved out and then cleared, so DragObjects is empty before EndResize runs.
  const std::vector<TMCGraphic*> objects = std::move(DragObjects);
  DragObjects.clear();
  if (!resizeTravel_ && QPoint(x, y) == resizeStart_) {
    // A click on a handle changes nothing (the geometry is not rounded to pixels).
    for (TMCGraphic* d : objects) Track(*d).CancelResize();
    return;
  }
  // The geometry is recorded before EndResize changes it.
  d_.RecordGeometry(objects);
  for (TMCGraphic* d : objects) Track(*d).EndResize(x, y);
  d_.ReplaceAllHandles();
  d_.SetModified(true);
  Q_EMIT d_.Repaint();
}

// ---------------------------------------------------------------------------
// Keyboard

void TmcEditController::MoveSelectionBy(int dx, int dy) {
  if (d_.selection_.empty()) return;
  const std::vector<TMCGraphic*> objects = d_.SelectedObjects();
  d_.RecordGeometry(objects);
  const TmcViewMapping view = d_.Mapping();
  for (TMCGraphic* o : objects) view.MoveBy(*o, dx, dy);
  d_.ReplaceAllHandles();
  Q_EMIT d_.Repaint();
  // Modified is set only when the selection gave at least one object.
  if (!objects.empty()) d_.SetModified(true);
}

void TmcEditController::ResizeSelectionBy(int dw, int dh) {
  if (d_.selection_.empty()) return;
  const std::vector<TMCGraphic*> objects = d_.SelectedObjects();
  d_.RecordGeometry(objects);
  const TmcViewMapping view = d_.Mapping();
  bool changed = false;
  for (TMCGraphic* o : objects)
    if (view.ResizeBy(*o, dw, dh)) changed = true;
  d_.ReplaceAllHandles();
  Q_EMIT d_.Repaint();
  // The geometry is recorded either way, but modified is set only when at least one ResizeBy
  // reports a change.
  if (changed) d_.SetModified(true);
}

bool TmcEditController::KeyDown(int key, Qt::KeyboardModifiers shift) {
  // Escape cancels a move first, then a resize, and otherwise clears the selection; the key is
  // always used.
  if (key == Qt::Key_Escape) {
    if (Moving) {
      for (TMCGraphic* d : DragObjects) Track(*d).CancelMove();
      DragObjects.clear();
      Moving = false;
      // MouseState 2 makes further moves and the release of the held button do nothing.
      MouseState = 2;
      SetCursorShape(Qt::ArrowCursor);
    } else if (Resizing) {
      for (TMCGraphic* d : DragObjects) Track(*d).CancelResize();
      DragObjects.clear();
      Resizing = false;
      if (captureSet_) captureSet_->Handle(capturePosition_).Capturing = false;
      captureSet_ = nullptr;
      capturePosition_ = 0;
      SetCursorShape(Qt::ArrowCursor);
    } else {
      d_.ClearSelection();
    }
    return true;
  }
  // mc::ArrowKeyEdit decides from the key and modifiers whether an arrow key moves or resizes.
  const mc::TKeyEdit edit = mc::ArrowKeyEdit(key, shift);
  if (edit.Kind == mc::TKeyEdit::keMove) {
    MoveSelectionBy(edit.DX, edit.DY);
    return true;
  }
  if (edit.Kind == mc::TKeyEdit::keResize) {
    ResizeSelectionBy(edit.DX, edit.DY);
    return true;
  }
  if (key == Qt::Key_Delete && !Ctrl(shift)) {
    d_.DeleteSelection();
    return true;
  }
  // Every remaining shortcut needs Ctrl.
  if (!Ctrl(shift)) return false;
  switch (key) {
    case Qt::Key_A:
      // Ctrl+Shift+A is not used here.
      if (Shift(shift)) return false;
      d_.SelectAll();
      return true;
    case Qt::Key_C:
      d_.CopySelection();
      return true;
    case Qt::Key_V:
      d_.Paste(true);
      return true;
    case Qt::Key_X:
      d_.CutSelection();
      return true;
    case Qt::Key_Z:
      // Ctrl+Shift+Z and Ctrl+Y both redo.
      if (Shift(shift))
        d_.Redo();
      else
        d_.Undo();
      return true;
    case Qt::Key_Y:
      d_.Redo();
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Overlays

QRect TmcEditController::RubberBand() const { return mc::NormalizedDragRect(DragStart, rubberBandEnd_); }

void TmcEditController::PaintOutline(QPainter& painter) const {
  painter.save();
  UseReversiblePen(painter, Qt::SolidLine);
  const QRect r = mc::NormalizedDragRect(DragStart, outlineEnd_);
  // The half-pixel offset and the width minus one keep a one-pixel pen on the pixels of r. For
  // example (10,10,5,5) becomes (10.5,10.5,4,4) and covers pixels 10 to 14; max(0, ...) keeps
  // empty sizes from going negative.
  const QRectF f(r.x() + 0.5, r.y() + 0.5, std::max(0, r.width() - 1), std::max(0, r.height() - 1));
  switch (mc::OutlineShapeOf(d_.DrawObjectType)) {
    case mc::osLine:
      // The line uses the raw points, not the normalised rectangle, so its direction follows the
      // drag.
      painter.drawLine(DragStart, outlineEnd_);
      break;
    case mc::osEllipse:
      painter.drawEllipse(f);
      break;
    case mc::osRoundRect: {
      // The 4 mm corner size is converted to pixels, and half of it is used as the radius.
      const int c = d_.MmToPixels(4.0L);
      painter.drawRoundedRect(f, c / 2.0, c / 2.0);
      break;
    }
    default:
      painter.drawRect(f);
      break;
  }
  painter.restore();
}

void TmcEditController::PaintRubberBand(QPainter& painter) const {
  painter.save();
  UseReversiblePen(painter, Qt::DotLine);
  const QRect r = RubberBand();
  // The rubber band uses the same half-pixel inset as the outline.
  painter.drawRect(QRectF(r.x() + 0.5, r.y() + 0.5, std::max(0, r.width() - 1), std::max(0, r.height() - 1)));
  painter.restore();
}
