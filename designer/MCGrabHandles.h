// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Grab handles: the eight small squares placed around a selected item (an object or a
// group) through which the user resizes it. The designer keeps one set per selection
// entry and paints them over the objects; each handle is a 7 x 7 pixel square in
// designer client pixels centred on a corner or an edge midpoint of the item.
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/qnamespace.h>
#include <array>
#include <cstdint>

class QPainter;
class TMCGraphic;
class TmcDesigner;
struct TGroupInfo;
using TMCGroup = TGroupInfo;

// How a handle looks and whether it may start a resize.
enum TCHShowMode : std::uint8_t {
  smActive = 0,     // white square with a black frame, resizing allowed
  smInActive = 1,   // grey square with a black frame, no resizing
  smGrayed = 2,     // grey square without frame, resizing allowed
  smInvisible = 3,  // nothing painted, no resizing
};

// Handle positions: 1 top-left, 2 top, 3 top-right, 4 left, 5 right, 6 bottom-left,
// 7 bottom, 8 bottom-right.
constexpr int kHandleSize = 7;

// Centre of the handle at position (1-8) on an item rectangle (x, y, w, h):
// 1 (x, y), 2 (x + w div 2, y), 3 (x + w, y), 4 (x, y + h div 2), 5 (x + w, y + h div 2),
// 6 (x, y + h), 7 (x + w div 2, y + h), 8 (x + w, y + h).
QPoint HandleCentre(const QRect& item, int position);
// The handle's square: (centre - 3, centre - 3), 7 x 7.
QRect HandleSquare(const QRect& item, int position);
// The sizing cursor of a position: 1 and 8 north-west/south-east, 3 and 6
// north-east/south-west, 2 and 7 north-south, 4 and 5 west-east.
Qt::CursorShape HandleCursor(int position);

// The pixel rectangle of a group: the union of its members' bounds at any depth.
QRect GroupPixelRect(const TMCGroup& group);

class TGrabHandle {
 public:
  explicit TGrabHandle(int position = 1) : position_(position) {}
  int Position() const { return position_; }
  // smInvisible until an item is assigned.
  TCHShowMode ShowMode = smInvisible;
  // The item's pixel rectangle when the handle was last placed.
  QRect ItemRect;
  // The handle's square is placed and shown.
  bool Shown = false;
  // Set while the handle holds the pointer for a resize.
  bool Capturing = false;

  // May start a resize (active and grayed handles).
  bool Active() const { return ShowMode == smActive || ShowMode == smGrayed; }
  QRect Square() const { return HandleSquare(ItemRect, position_); }
  // The cursor over the handle: its sizing cursor while active, else the arrow.
  Qt::CursorShape Cursor() const { return Active() ? HandleCursor(position_) : Qt::ArrowCursor; }
  // Shown, not invisible, and the point lies in the square.
  bool Contains(const QPoint& p) const;
  void Place(const QRect& itemRect);
  void Paint(QPainter& painter) const;

 private:
  int position_;
};

// The eight handles of one item.
class TGrabHandles {
 public:
  explicit TGrabHandles(TmcDesigner* designer) : designer_(designer) {
    for (int i = 0; i < 8; ++i) handles_[static_cast<size_t>(i)] = TGrabHandle(i + 1);
  }
  TmcDesigner* Designer() const { return designer_; }

  // The selected item: an object or a group (the other is null).
  TMCGraphic* Object() const { return object_; }
  TMCGroup* Group() const { return group_; }
  // Assigns the item to the eight handles, places them and shows them with ShowMode.
  void SetItem(TMCGraphic* object);
  void SetItem(TMCGroup* group);

  // Applies to the eight handles (selection handles are always smActive).
  TCHShowMode ShowMode() const { return showMode_; }
  void SetShowMode(TCHShowMode mode);

  // Places the handles again from the item's current pixel rectangle.
  void Replace();
  // Hides or shows the handles; showing places them again.
  bool Shown() const { return shown_; }
  void SetShown(bool shown);

  // The item's pixel rectangle: the object's bounds, or the union of a group's members.
  QRect ItemRect() const;

  TGrabHandle& Handle(int position) { return handles_[static_cast<size_t>(position - 1)]; }
  const TGrabHandle& Handle(int position) const { return handles_[static_cast<size_t>(position - 1)]; }
  // The position of the handle under the point, 0 when none. Where the squares of a
  // small item overlap, the later position wins (bottom-right first).
  int HandleAt(const QPoint& p) const;
  void Paint(QPainter& painter) const;

 private:
  TmcDesigner* designer_;
  TMCGraphic* object_ = nullptr;
  TMCGroup* group_ = nullptr;
  TCHShowMode showMode_ = smActive;
  bool shown_ = true;
  std::array<TGrabHandle, 8> handles_;
};
