// SPDX-License-Identifier: GPL-2.0-or-later
#include "designer/MCGrabHandles.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <vector>

#include "designer/MCGroups.h"
#include "objects/MCObject.h"

// Halves use integer division, so item (10,20,9,6) puts handle 2 at (14,20) and handle 4 at
// (10,23); a position outside 1-8 falls back to the top-left corner.
QPoint HandleCentre(const QRect& item, int position) {
  const int x = item.x(), y = item.y(), w = item.width(), h = item.height();
  switch (position) {
    case 1:
      return {x, y};
    case 2:
      return {x + w / 2, y};
    case 3:
      return {x + w, y};
    case 4:
      return {x, y + h / 2};
    case 5:
      return {x + w, y + h / 2};
    case 6:
      return {x, y + h};
    case 7:
      return {x + w / 2, y + h};
    case 8:
      return {x + w, y + h};
    default:
      return {x, y};
  }
}

QRect HandleSquare(const QRect& item, int position) {
  const QPoint c = HandleCentre(item, position);
  // kHandleSize / 2 is 3, so the centre (14,20) gives the square (11,17,7,7) with the centre pixel
  // in its middle.
  return QRect(c.x() - kHandleSize / 2, c.y() - kHandleSize / 2, kHandleSize, kHandleSize);
}

Qt::CursorShape HandleCursor(int position) {
  switch (position) {
    case 1:
    case 8:
      return Qt::SizeFDiagCursor;
    case 3:
    case 6:
      return Qt::SizeBDiagCursor;
    case 2:
    case 7:
      return Qt::SizeVerCursor;
    case 4:
    case 5:
      return Qt::SizeHorCursor;
    default:
      return Qt::ArrowCursor;
  }
}

QRect GroupPixelRect(const TMCGroup& group) {
  std::vector<TMCGraphic*> members;
  // Members come from CollectObjects, so nesting at any depth counts; with no members the null
  // QRect is returned.
  group.CollectObjects(members);
  QRect r;
  for (const TMCGraphic* o : members) {
    const QRect b = o->GetBoundsRect();
    // The first member's bounds seed the union instead of being joined with the null rectangle,
    // which would pull its origin into the min and max.
    if (r.isNull()) {
      r = b;
      continue;
    }
    const int l = std::min(r.x(), b.x()), t = std::min(r.y(), b.y());
    const int rr = std::max(RectRight(r), RectRight(b)), bb = std::max(RectBottom(r), RectBottom(b));
    r = RectLTRB(l, t, rr, bb);
  }
  return r;
}

// ---------------------------------------------------------------------------
// TGrabHandle

bool TGrabHandle::Contains(const QPoint& p) const {
  // Hidden handles (Shown false) are never hit, even when active.
  return Shown && ShowMode != smInvisible && Square().contains(p);
}

void TGrabHandle::Place(const QRect& itemRect) {
  ItemRect = itemRect;
  Shown = true;
}

void TGrabHandle::Paint(QPainter& painter) const {
  if (!Shown || ShowMode == smInvisible) return;
  const QRect r = Square();
  switch (ShowMode) {
    case smActive:
      painter.fillRect(r, Qt::white);
      painter.setPen(QPen(Qt::black, 0));
      painter.setBrush(Qt::NoBrush);
      // A cosmetic pen outline reaches one pixel past the right and bottom edge, so the frame is
      // shrunk to stay inside the filled 7 x 7 square.
      painter.drawRect(r.adjusted(0, 0, -1, -1));
      break;
    case smInActive:
      painter.fillRect(r, QColor(0x80, 0x80, 0x80));
      painter.setPen(QPen(Qt::black, 0));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(r.adjusted(0, 0, -1, -1));
      break;
    case smGrayed:
      painter.fillRect(r, QColor(0x80, 0x80, 0x80));
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// TGrabHandles

void TGrabHandles::SetItem(TMCGraphic* object) {
  object_ = object;
  // Clearing the other pointer keeps exactly one item assigned; the stored mode is applied before
  // placing.
  group_ = nullptr;
  for (TGrabHandle& h : handles_) h.ShowMode = showMode_;
  Replace();
}

void TGrabHandles::SetItem(TMCGroup* group) {
  object_ = nullptr;
  group_ = group;
  for (TGrabHandle& h : handles_) h.ShowMode = showMode_;
  Replace();
}

void TGrabHandles::SetShowMode(TCHShowMode mode) {
  showMode_ = mode;
  // Without an item only the mode is stored; SetItem applies it later.
  if (!object_ && !group_) return;
  for (TGrabHandle& h : handles_) h.ShowMode = mode;
}

QRect TGrabHandles::ItemRect() const {
  if (object_) return object_->GetBoundsRect();
  if (group_) return GroupPixelRect(*group_);
  return {};
}

void TGrabHandles::Replace() {
  if (!object_ && !group_) return;
  const QRect r = ItemRect();
  for (TGrabHandle& h : handles_) {
    h.Place(r);
    // Place sets Shown, so it is reset here to keep a hidden set hidden while its squares still
    // follow the item.
    h.Shown = shown_;
  }
}

void TGrabHandles::SetShown(bool shown) {
  shown_ = shown;
  if (shown) {
    // Showing places again because the item may have moved while hidden; hiding leaves ItemRect as
    // it was.
    Replace();
  } else {
    for (TGrabHandle& h : handles_) h.Shown = false;
  }
}

int TGrabHandles::HandleAt(const QPoint& p) const {
  for (int position = 8; position >= 1; --position)
    if (Handle(position).Contains(p)) return position;
  return 0;
}

void TGrabHandles::Paint(QPainter& painter) const {
  for (const TGrabHandle& h : handles_) h.Paint(painter);
}
