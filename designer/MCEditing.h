// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The geometry decisions of mouse and keyboard editing, kept apart from the designer's
// state so that they can be checked on their own: drag rectangles, the Shift constraint
// of the drawing tools, the rectangle a tool creates, and the arrow-key steps.
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/qnamespace.h>
#include <functional>

#include "objects/MCObjectTypes.h"

namespace mc {

// The rectangle a drag from a to b spans, exactly as dragged (width and height may be
// negative): object placement works out the direction of lines from it.
QRect DraggedRect(const QPoint& a, const QPoint& b);
// The same rectangle normalised: left and top are the smaller coordinates, width and
// height the travel (right and bottom exclusive).
QRect NormalizedDragRect(const QPoint& a, const QPoint& b);
// A rectangle with its edges swapped where needed so that left <= right and top <= bottom.
QRect NormalizeRect(const QRect& r);

// Shift held while a drawing tool drags from start to p: for lines and arrows the smaller
// of the horizontal and vertical travel is dropped (the line becomes horizontal or
// vertical); for every other kind the larger travel is cut to the smaller one, keeping
// its direction (a square box).
QPoint ConstrainDrawPoint(TObjectType kind, const QPoint& start, const QPoint& p);

// The rectangle a drawing tool of the kind creates for a drag from start to end: a click
// (start = end) gives the kind's default size with its top-left corner at the click;
// a drag gives the dragged rectangle. mmToPixels converts the default size.
QRect DrawnObjectRect(TObjectType kind, const QPoint& start, const QPoint& end,
                      const std::function<int(long double)>& mmToPixels);

// The outline a drawing tool shows while dragging.
enum TOutlineShape { osLine, osEllipse, osRoundRect, osRectangle };
TOutlineShape OutlineShapeOf(TObjectType kind);

// What an arrow key does to the selection: no modifier moves 1 pixel, Ctrl moves 5,
// Shift resizes by 1, Ctrl+Shift resizes by 5. Left and Up are negative, Right and Down
// positive; Left/Right act on x or width, Up/Down on y or height.
struct TKeyEdit {
  enum TKind { keNone, keMove, keResize };
  TKind Kind = keNone;
  int DX = 0;
  int DY = 0;
  bool operator==(const TKeyEdit&) const = default;
};
TKeyEdit ArrowKeyEdit(int key, Qt::KeyboardModifiers modifiers);

}  // namespace mc
