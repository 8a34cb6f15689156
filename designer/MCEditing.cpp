// SPDX-License-Identifier: GPL-2.0-or-later
#include "designer/MCEditing.h"

#include <QtCore/QSizeF>
#include <algorithm>
#include <cstdlib>

#include "objects/MCObject.h"

namespace mc {

// Width and height are plain differences, so a drag from (50,40) up-left to (20,10) gives
// (50,40,-30,-30).
QRect DraggedRect(const QPoint& a, const QPoint& b) { return QRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y()); }

QRect NormalizedDragRect(const QPoint& a, const QPoint& b) {
  return RectLTRB(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y()));
}

QRect NormalizeRect(const QRect& r) {
  return NormalizedDragRect(QPoint(r.x(), r.y()), QPoint(RectRight(r), RectBottom(r)));
}

QPoint ConstrainDrawPoint(TObjectType kind, const QPoint& start, const QPoint& p) {
  const int dx = p.x() - start.x(), dy = p.y() - start.y();
  // A tie in travel falls to the horizontal case; start (10,10) and p (40,20) give (40,10).
  if (kind == otLine || kind == otArrow) {
    if (std::abs(dx) < std::abs(dy)) return QPoint(start.x(), p.y());
    return QPoint(p.x(), start.y());
  }
  // Both travels shrink to the smaller one with their signs kept: the same drag gives m = 10 and
  // (20,20); a zero travel makes m zero, so p collapses onto start.
  const int m = std::min(std::abs(dx), std::abs(dy));
  return QPoint(start.x() + (dx < 0 ? -m : dx > 0 ? m : 0), start.y() + (dy < 0 ? -m : dy > 0 ? m : 0));
}

QRect DrawnObjectRect(TObjectType kind, const QPoint& start, const QPoint& end,
                      const std::function<int(long double)>& mmToPixels) {
  // Any movement, even one pixel, counts as a drag; only an exact click uses the kind's default
  // size.
  if (start != end) return DraggedRect(start, end);
  const QSizeF size = DefaultObjectSize(kind);
  return QRect(start.x(), start.y(), mmToPixels(size.width()), mmToPixels(size.height()));
}

TOutlineShape OutlineShapeOf(TObjectType kind) {
  switch (kind) {
    case otLine:
    case otArrow:
      return osLine;
    case otEllipse:
      return osEllipse;
    case otRoundRect:
      return osRoundRect;
    // Every kind not listed gets the rectangle outline.
    default:
      return osRectangle;
  }
}

TKeyEdit ArrowKeyEdit(int key, Qt::KeyboardModifiers modifiers) {
  int dx = 0, dy = 0;
  switch (key) {
    case Qt::Key_Left:
      dx = -1;
      break;
    case Qt::Key_Right:
      dx = 1;
      break;
    case Qt::Key_Up:
      dy = -1;
      break;
    case Qt::Key_Down:
      dy = 1;
      break;
    default:
      return {};
  }
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool shift = modifiers & Qt::ShiftModifier;
  // Ctrl sets the step and Shift the kind independently: Ctrl+Shift+Left gives keResize, DX -5, DY
  // 0; other keys returned keNone above.
  const int step = ctrl ? 5 : 1;
  return TKeyEdit{shift ? TKeyEdit::keResize : TKeyEdit::keMove, dx * step, dy * step};
}

}  // namespace mc
