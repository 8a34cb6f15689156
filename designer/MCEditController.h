#pragma once
// The editing controller: what the mouse and the keyboard are doing on a designer (a
// drawing, a move, a resize, a rubber band, the pointer shape) and the operations that
// turn pointer and key events into changes of the design. The designer owns one; the
// view hands it its events.
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/Qt>
#include <memory>
#include <unordered_map>
#include <vector>

#include "designer/MCDragTrack.h"

class QPainter;
class TGrabHandles;
class TMCGraphic;
class TmcDesigner;

class TmcEditController {
 public:
  explicit TmcEditController(TmcDesigner& designer);
  TmcEditController(const TmcEditController&) = delete;
  TmcEditController& operator=(const TmcEditController&) = delete;

  // Points are designer client pixels.
  QPoint DragStart, DragLast;
  // 0 left button down, 1 right button down, 2 idle.
  int MouseState = 2;
  bool Moving = false;
  bool Resizing = false;
  // The selected objects (groups expanded) taking part in a move or resize.
  std::vector<TMCGraphic*> DragObjects;
  // Set by a double-click: the mouse-down that follows is ignored once.
  bool SkipNextMouseDown = false;

  void MouseDownAt(Qt::MouseButton button, int x, int y, Qt::KeyboardModifiers shift);
  void MouseMoveAt(int x, int y, Qt::KeyboardModifiers shift);
  void MouseUpAt(int x, int y, Qt::KeyboardModifiers shift);
  void DoubleClickAt(int x, int y);
  // From the grab handles, with the point in designer client pixels.
  void HandleMouseDown(TGrabHandles* set, int position, Qt::MouseButton button, int x, int y);
  void HandleMouseMove(int x, int y);
  void HandleMouseUp(int x, int y);
  // A grab handle holds the pointer (a resize through it is under way).
  bool HandleCapturing() const { return captureSet_ != nullptr; }
  // Keyboard editing: the view mapping moves or resizes every selected object by pixels.
  void MoveSelectionBy(int dx, int dy);
  void ResizeSelectionBy(int dw, int dh);
  // A key reached the designer; true when it was used.
  bool KeyDown(int key, Qt::KeyboardModifiers shift);
  // The pointer shape for a point: the cross with a drawing tool; with the select tool
  // and Ctrl not held the "no" cursor over a locked object and the four-way cursor over
  // any other (or inside a selection of exactly one object); a handle's own cursor over
  // an active handle; otherwise the arrow.
  Qt::CursorShape CursorAt(int x, int y, Qt::KeyboardModifiers shift) const;
  Qt::CursorShape Cursor() const { return cursor_; }
  void UpdateCursor(int x, int y, Qt::KeyboardModifiers shift);
  // What is drawn over the objects while dragging.
  bool OutlineShown() const { return outlineShown_; }
  QPoint OutlineEnd() const { return outlineEnd_; }
  bool RubberBandShown() const { return rubberBandShown_; }
  // The rubber band's rectangle, normalised.
  QRect RubberBand() const;
  // Paints the outline of a drawing tool and the rubber band.
  void PaintOverlays(QPainter& painter) const;
  // The move or resize of an object by the mouse (made on first use), and the one under way
  // or last made (null when none was).
  TDragTrack& Track(TMCGraphic& object);
  const TDragTrack* FindTrack(const TMCGraphic* object) const;

  // --- the designer's side ------------------------------------------------------
  // An object left the design.
  void Forget(TMCGraphic* object);
  // Every object left the design: nothing is dragged any more.
  void Reset();
  // The selection's grab handles were rebuilt: a resize whose handle went away ends.
  void HandlesChanged(const std::vector<std::unique_ptr<TGrabHandles>>& sets);

 private:
  void SetCursorShape(Qt::CursorShape shape);
  void PaintOutline(QPainter& painter) const;
  void PaintRubberBand(QPainter& painter) const;

  TmcDesigner& d_;
  TGrabHandles* captureSet_ = nullptr;
  int capturePosition_ = 0;
  QPoint resizeStart_;
  bool resizeTravel_ = false;
  bool outlineShown_ = false;
  QPoint outlineEnd_;
  bool rubberBandShown_ = false;
  QPoint rubberBandEnd_;
  Qt::CursorShape cursor_ = Qt::ArrowCursor;
  std::unordered_map<const TMCGraphic*, std::unique_ptr<TDragTrack>> tracks_;
};
