// Mouse and keyboard editing on the designer: drawing with the tools, selecting by click
// and rubber band, moving, resizing through the grab handles, nudging with the arrow
// keys, double-click editing and the pointer shape.
//
// A left drag is exactly one of three things, fixed at the mouse-down by the tool and
// the point: drawing a new object (a drawing tool is active), moving the selection (the
// select tool on an object or inside the selection) or a rubber band (the select tool on
// an empty place). A resize runs from a grab handle's mouse-down to its mouse-up.
#include <QtGui/QPainter>
#include <QtGui/QPaintEngine>
#include <algorithm>

#include "designer/MCDesigner.h"
#include "designer/MCEditing.h"
#include "objects/MCLabel.h"

namespace {

bool Ctrl(Qt::KeyboardModifiers m) { return m & Qt::ControlModifier; }
bool Shift(Qt::KeyboardModifiers m) { return m & Qt::ShiftModifier; }

// Drawing twice with these settings erases on raster surfaces (the screen); elsewhere
// the overlay is simply drawn.
void UseReversiblePen(QPainter& painter, Qt::PenStyle style) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 0, style));
  painter.setBrush(Qt::NoBrush);
  if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster)
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
}

}  // namespace

// ---------------------------------------------------------------------------
// Selection helpers

void TmcDesigner::SyncSelectionHandles() {
  std::vector<std::unique_ptr<TGrabHandles>> sets;
  sets.reserve(selection_.size());
  for (TMCGraphic* item : selection_) {
    auto it = std::find_if(selectionHandles_.begin(), selectionHandles_.end(),
                           [item](const std::unique_ptr<TGrabHandles>& h) { return h && h->Object() == item; });
    if (it != selectionHandles_.end()) {
      sets.push_back(std::move(*it));
      continue;
    }
    auto set = std::make_unique<TGrabHandles>(this);
    set->SetShowMode(smActive);
    set->SetItem(item);
    sets.push_back(std::move(set));
  }
  selectionHandles_ = std::move(sets);
  // A resize whose handle went away with its item ends here.
  if (captureSet_ && std::none_of(selectionHandles_.begin(), selectionHandles_.end(),
                                  [this](const std::unique_ptr<TGrabHandles>& h) { return h.get() == captureSet_; })) {
    captureSet_ = nullptr;
    capturePosition_ = 0;
  }
}

void TmcDesigner::ReplaceAllHandles() {
  for (auto& set : selectionHandles_) set->Replace();
}

void TmcDesigner::RefreshHandles(TMCGraphic* object) {
  if (object && Groups.OutermostOf(object)) {
    ReplaceAllHandles();
  } else {
    for (auto& set : selectionHandles_)
      if (set->Object() == object) set->Replace();
  }
  Q_EMIT Repaint();
}

TmcDesigner::THandleHit TmcDesigner::HandleAt(int x, int y) const {
  const QPoint p(x, y);
  for (auto it = selectionHandles_.rbegin(); it != selectionHandles_.rend(); ++it) {
    (*it)->Replace();  // follow geometry changes that did not re-place the handles
    if (const int position = (*it)->HandleAt(p)) return THandleHit{it->get(), position};
  }
  return {};
}

void TmcDesigner::SelectInRect(const QRect& r, bool partial) {
  const std::vector<TMCGraphic*> objects = objects_;
  for (TMCGraphic* o : objects)
    if (o->Visible() && o->IntersectsRect(r, partial)) Select(o);
}

std::vector<TMCGraphic*> TmcDesigner::SelectedObjects() const {
  // The selection holds objects; a selected group would add its members here.
  return selection_;
}

bool TmcDesigner::PointInSelection(int x, int y) const {
  for (const auto& set : selectionHandles_) {
    const QRect r = set->ItemRect();
    if (x >= r.x() && x < RectRight(r) && y >= r.y() && y < RectBottom(r)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Tools and pointer shape

void TmcDesigner::SetDrawObjectType(TObjectType kind) {
  DrawObjectType = kind;
  Q_EMIT KeySinkFocusRequested();
}

Qt::CursorShape TmcDesigner::CursorAt(int x, int y, Qt::KeyboardModifiers shift) const {
  if (DrawObjectType != otNone) return Qt::CrossCursor;  // a press draws, even on a handle
  const THandleHit hit = HandleAt(x, y);
  if (hit.Set) return hit.Set->Handle(hit.Position).Cursor();
  if (!Ctrl(shift)) {
    const TMCGraphic* o = ObjectAt(x, y);
    if (!o && selection_.size() == 1 && PointInSelection(x, y)) o = selection_.front();
    if (o) return o->Locked ? Qt::ForbiddenCursor : Qt::SizeAllCursor;
  }
  return Qt::ArrowCursor;
}

void TmcDesigner::SetCursorShape(Qt::CursorShape shape) {
  if (shape == cursor_) return;
  cursor_ = shape;
  Q_EMIT CursorChanged(shape);
}

void TmcDesigner::UpdateCursor(int x, int y, Qt::KeyboardModifiers shift) { SetCursorShape(CursorAt(x, y, shift)); }

// ---------------------------------------------------------------------------
// Mouse

void TmcDesigner::MouseDownAt(Qt::MouseButton button, int x, int y, Qt::KeyboardModifiers shift) {
  if (SkipNextMouseDown) {
    SkipNextMouseDown = false;
    return;
  }
  Q_EMIT KeySinkFocusRequested();
  DragStart = DragLast = QPoint(x, y);
  if (button == Qt::LeftButton) {
    MouseState = 0;
    if (DrawObjectType != otNone) return;  // the drag draws the new object's outline
    TMCGraphic* o = ObjectAt(x, y);
    if (o || PointInSelection(x, y)) {
      if (o && Shift(shift)) {
        if (IsSelected(o))
          Deselect(o);
        else
          Select(o);
      } else if (o && !IsSelected(o)) {
        ClearSelection();
        Select(o);
      }
      if (!Ctrl(shift) && !selection_.empty()) {
        Moving = true;
        DragObjects = SelectedObjects();
        for (TMCGraphic* d : DragObjects) d->BeginMove(x, y);
      }
    } else if (!Ctrl(shift)) {
      ClearSelection();  // the drag becomes a rubber band
    }
  } else if (button == Qt::RightButton) {
    MouseState = 1;
    TMCGraphic* o = ObjectAt(x, y);
    if (o || PointInSelection(x, y)) {
      if (!PointInSelection(x, y)) {
        ClearSelection();
        Select(o);
      }
      Q_EMIT PopupRequested(true, x, y);
    } else {
      Q_EMIT PopupRequested(false, x, y);
    }
  }
}

void TmcDesigner::MouseMoveAt(int x, int y, Qt::KeyboardModifiers shift) {
  ReportPointer(x, y);
  UpdateCursor(x, y, shift);
  if (MouseState != 0) return;
  QPoint p(x, y);
  if (DrawObjectType != otNone) {
    if (Shift(shift)) p = mc::ConstrainDrawPoint(DrawObjectType, DragStart, p);
    outlineShown_ = p != DragStart;
    outlineEnd_ = p;
    Q_EMIT Repaint();
  } else if (Moving) {
    for (TMCGraphic* d : DragObjects) d->MoveTrack(x, y);
  } else {
    rubberBandShown_ = p != DragStart;
    rubberBandEnd_ = p;
    Q_EMIT Repaint();
  }
  DragLast = p;
}

void TmcDesigner::MouseUpAt(int x, int y, Qt::KeyboardModifiers shift) {
  if (MouseState == 0) {
    const bool travel = DragLast != DragStart;
    if (DrawObjectType != otNone) {
      outlineShown_ = false;
      Q_EMIT Repaint();
      DrawObjectAt(DragStart, travel ? DragLast : DragStart);
    } else if (Moving) {
      if (travel) {
        // The undo history records the geometry of DragObjects here once the designer keeps one.
        for (TMCGraphic* d : DragObjects) d->EndMove(x, y);
        ReplaceAllHandles();
        SetModified(true);
      } else {
        for (TMCGraphic* d : DragObjects) d->CancelMove();
      }
    } else if (travel) {
      rubberBandShown_ = false;
      Q_EMIT Repaint();
      SelectInRect(mc::NormalizedDragRect(DragStart, DragLast), Ctrl(shift));
    }
  }
  MouseState = 2;
  Moving = false;
  if (!captureSet_) Resizing = false;
  DragObjects.clear();
  if (SingleDrawMode && DrawObjectType != otNone) {
    DrawObjectType = otNone;
    Q_EMIT AfterDrawObjectTypeChange(otNone);
  }
  UpdateCursor(x, y, shift);
  // A text label that has just started editing in place keeps its editor focused.
  if (!InPlaceEditObject) Q_EMIT KeySinkFocusRequested();
}

void TmcDesigner::DoubleClickAt(int x, int y) {
  SkipNextMouseDown = true;
  TMCGraphic* o = ObjectAt(x, y);
  if (!o) return;
  o->Edit(o->ObjectKind == otLabel ? emInPlace : emProperties);
  ReplaceAllHandles();
  Q_EMIT Repaint();
}

// ---------------------------------------------------------------------------
// Grab handles

void TmcDesigner::HandleMouseDown(TGrabHandles* set, int position, Qt::MouseButton button, int x, int y) {
  if (!set || position < 1 || position > 8) return;
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  TGrabHandle& handle = set->Handle(position);
  if (!handle.Active()) return;
  Q_EMIT KeySinkFocusRequested();
  Resizing = true;
  DragObjects = SelectedObjects();
  // Members of a group that is resized as a whole scale by their place in the group.
  for (TMCGraphic* d : DragObjects) {
    d->GroupRect = QRect();
    const TMCGroup* g = Groups.OutermostOf(d);
    if (!g) continue;
    std::vector<TMCGraphic*> members;
    g->CollectObjects(members);
    const bool whole = std::all_of(members.begin(), members.end(), [this](TMCGraphic* m) {
      return std::find(DragObjects.begin(), DragObjects.end(), m) != DragObjects.end();
    });
    if (whole) d->GroupRect = GroupPixelRect(*g);
  }
  for (TMCGraphic* d : DragObjects) d->BeginResize(x, y, position);
  handle.Capturing = true;
  captureSet_ = set;
  capturePosition_ = position;
  resizeStart_ = QPoint(x, y);
  resizeTravel_ = false;
}

void TmcDesigner::HandleMouseMove(int x, int y) {
  ReportPointer(x, y);
  if (!captureSet_ || !Resizing) return;
  if (QPoint(x, y) != resizeStart_) resizeTravel_ = true;
  for (TMCGraphic* d : DragObjects) d->ResizeTrack(x, y);
}

void TmcDesigner::HandleMouseUp(int x, int y) {
  if (captureSet_) captureSet_->Handle(capturePosition_).Capturing = false;
  captureSet_ = nullptr;
  capturePosition_ = 0;
  if (!Resizing) return;
  Resizing = false;
  const std::vector<TMCGraphic*> objects = std::move(DragObjects);
  DragObjects.clear();
  if (!resizeTravel_ && QPoint(x, y) == resizeStart_) {
    // A click on a handle changes nothing (the geometry is not rounded to pixels).
    for (TMCGraphic* d : objects) d->CancelResize();
    return;
  }
  // The undo history records the geometry of the objects here once the designer keeps one.
  for (TMCGraphic* d : objects) d->EndResize(x, y);
  ReplaceAllHandles();
  SetModified(true);
  Q_EMIT Repaint();
}

// ---------------------------------------------------------------------------
// Keyboard

void TmcDesigner::MoveSelectionBy(int dx, int dy) {
  if (selection_.empty()) return;
  const std::vector<TMCGraphic*> objects = SelectedObjects();
  // The undo history records the geometry of the objects here once the designer keeps one.
  for (TMCGraphic* o : objects) {
    o->MoveBy(dx, dy);
    RefreshHandles(o);
  }
  if (!objects.empty()) SetModified(true);
}

void TmcDesigner::ResizeSelectionBy(int dw, int dh) {
  if (selection_.empty()) return;
  const std::vector<TMCGraphic*> objects = SelectedObjects();
  bool changed = false;
  for (TMCGraphic* o : objects) {
    if (!o->ResizeBy(dw, dh)) continue;
    RefreshHandles(o);
    changed = true;
  }
  if (changed) SetModified(true);
}

bool TmcDesigner::KeyDown(int key, Qt::KeyboardModifiers shift) {
  if (key == Qt::Key_Escape) {
    if (Moving) {
      for (TMCGraphic* d : DragObjects) d->CancelMove();
      DragObjects.clear();
      Moving = false;
      MouseState = 2;
      SetCursorShape(Qt::ArrowCursor);
    } else if (Resizing) {
      for (TMCGraphic* d : DragObjects) d->CancelResize();
      DragObjects.clear();
      Resizing = false;
      if (captureSet_) captureSet_->Handle(capturePosition_).Capturing = false;
      captureSet_ = nullptr;
      capturePosition_ = 0;
      SetCursorShape(Qt::ArrowCursor);
    } else {
      ClearSelection();
    }
    return true;
  }
  const mc::TKeyEdit edit = mc::ArrowKeyEdit(key, shift);
  if (edit.Kind == mc::TKeyEdit::keMove) {
    MoveSelectionBy(edit.DX, edit.DY);
    return true;
  }
  if (edit.Kind == mc::TKeyEdit::keResize) {
    ResizeSelectionBy(edit.DX, edit.DY);
    return true;
  }
  if (key == Qt::Key_A && Ctrl(shift) && !Shift(shift)) {
    SelectAll();
    return true;
  }
  // Delete and the clipboard and undo keys belong to the undo history and clipboard.
  return false;
}

// ---------------------------------------------------------------------------
// Overlays

QRect TmcDesigner::RubberBand() const { return mc::NormalizedDragRect(DragStart, rubberBandEnd_); }

void TmcDesigner::PaintOutline(QPainter& painter) const {
  painter.save();
  UseReversiblePen(painter, Qt::SolidLine);
  const QRect r = mc::NormalizedDragRect(DragStart, outlineEnd_);
  const QRectF f(r.x() + 0.5, r.y() + 0.5, std::max(0, r.width() - 1), std::max(0, r.height() - 1));
  switch (mc::OutlineShapeOf(DrawObjectType)) {
    case mc::osLine:
      painter.drawLine(DragStart, outlineEnd_);
      break;
    case mc::osEllipse:
      painter.drawEllipse(f);
      break;
    case mc::osRoundRect: {
      const int c = MmToPixels(4.0L);
      painter.drawRoundedRect(f, c / 2.0, c / 2.0);
      break;
    }
    default:
      painter.drawRect(f);
      break;
  }
  painter.restore();
}

void TmcDesigner::PaintRubberBand(QPainter& painter) const {
  painter.save();
  UseReversiblePen(painter, Qt::DotLine);
  const QRect r = RubberBand();
  painter.drawRect(QRectF(r.x() + 0.5, r.y() + 0.5, std::max(0, r.width() - 1), std::max(0, r.height() - 1)));
  painter.restore();
}

void TmcDesigner::PaintOverlays(QPainter& painter) {
  for (TMCGraphic* o : objects_) o->PaintDragFrames(painter);
  if (outlineShown_ && DrawObjectType != otNone) PaintOutline(painter);
  if (rubberBandShown_) PaintRubberBand(painter);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (auto& set : selectionHandles_) {
    set->Replace();
    set->Paint(painter);
  }
  painter.restore();
}
