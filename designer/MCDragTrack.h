#pragma once
// The running move or resize of one object by the mouse, as the editing controller keeps it:
// the start and last points, the edge factors of a resize (a grouped object scales with its
// group), and the reversible frames shown meanwhile. The object itself only answers what its
// kind changes (TMCGraphic's drag hooks: the frame's base rectangle, Shift, flat resizes,
// resize travel, how a move or resize ends).
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <functional>
#include <vector>

class TMCGraphic;

class TDragTrack {
 public:
  // changed is called whenever the frames shown change.
  TDragTrack(TMCGraphic& object, std::function<void()> changed);

  TMCGraphic& Object() const { return *object_; }
  // The frames shown now (the designer draws them over all objects).
  const std::vector<QRect>& Frames() const { return frames_; }
  // Shows R as a reversible frame: drawing the same R twice erases it.
  void DrawDragFrame(const QRect& r);

  // Ignored for a locked object.
  void BeginMove(int x, int y);
  void MoveTrack(int x, int y);
  void EndMove(int x, int y);
  void CancelMove();
  // While Shift is held: the kind's constrained travel from the drag start.
  void ConstrainToShift(int& x, int& y) const;
  // Handles: 1 top-left, 2 top, 3 top-right, 4 left, 5 right, 6 bottom-left, 7 bottom,
  // 8 bottom-right (0 none). Ignored for a locked object or a kind that cannot be resized.
  void BeginResize(int x, int y, int handle);
  void ResizeTrack(int x, int y);
  void EndResize(int x, int y);
  void CancelResize();
  // The frame rectangle a resize travel to (x, y) gives.
  QRect ResizeFrame(int x, int y) const;

  bool Dragging() const { return dragging_; }
  QPoint DragStart() const { return dragStart_; }
  // The bounding pixel rectangle of the object's group, stored before a resize so that the
  // group scales as a whole; empty when the object is not grouped.
  QRect GroupRect;
  // Resize factors of the running resize (left, top, right, bottom edges).
  long double ResizeFactorLeft() const { return fL_; }
  long double ResizeFactorTop() const { return fT_; }
  long double ResizeFactorRight() const { return fR_; }
  long double ResizeFactorBottom() const { return fB_; }

  // Whether Shift is held (the keyboard state by default; tests replace it).
  static std::function<bool()> ShiftPressed;

 private:
  void EraseFrame();
  void ShowFrame(const QRect& r);
  // The resize travel point the kind uses; false when the travel does not resize.
  bool TravelPoint(int& x, int& y) const;

  TMCGraphic* object_;
  std::function<void()> changed_;
  std::vector<QRect> frames_;
  bool dragging_ = false;
  bool firstFrame_ = true;
  QPoint dragStart_, dragLast_;
  int handle_ = 0;
  long double fL_ = 1, fT_ = 1, fR_ = 0, fB_ = 0;
  QRect lastFrame_;
  bool frameShown_ = false;
};
