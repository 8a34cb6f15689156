/*
 * Implements the line, rectangle, ellipse, gradient-rectangle and table design objects: moving
 * their settings to and from the property dialog, hit testing in designer client pixels, and
 * recording to a canvas in page millimetres. Each Print first calls TMCGraphic::Print, then builds
 * the label clip pair with LabelClip and records one label primitive offset by the label origin
 * (x, y). The shape settings are listed once in templated field lists that both ShapeProperties
 * and ApplyShapeProperties use. Derived kinds copy and clamp their own fields, then hand on to
 * TMCShape::ApplyShapeProperties for the shared fields, bounds and modified flag. Lines keep a
 * direction beside a box grown by kLineMargin, and both their millimetre and pixel end points are
 * derived from these two.
 */
#include "objects/MCShapes.h"
#include "objects/PropertyFields.h"

#include <QtGui/QPolygonF>
#include <algorithm>
#include <cmath>

#include "objects/MCObjectPrint.h"
#include "page/mcPageObjects.h"

namespace {

// The pixel width an outline is drawn and inset with: 0 for a clear pen, the object's
// pen width for solid pens, one pixel for the patterned ones.
int OutlineWidth(const TMCGraphic& o) {
  if (o.Pen.Style == psClear) return 0;
  // std::max turns a negative pixel width from PenWidthPixels into 0.
  if (o.Pen.Style == psSolid || o.Pen.Style == psInsideFrame) return std::max(0, o.PenWidthPixels());
  return 1;
}

}  // namespace

namespace mc {

TLineDirection DirectionOfDrag(const QRect& d) {
  // The rectangle is read as dragged, so right or bottom can be smaller than left or top. For
  // example, a drag from (50,50) to (10,80) fails the first three tests and gives ldRTLB. A
  // zero-size drag gives ldLTRB.
  const int left = d.x(), top = d.y(), right = RectRight(d), bottom = RectBottom(d);
  if (right >= left && bottom >= top) return ldLTRB;
  if (right >= left && top >= bottom) return ldLBRT;
  if (left >= right && top >= bottom) return ldRBLT;
  return ldRTLB;
}

TLineDirection DirectionOfEnds(QPointF start, QPointF end) {
  // When x is equal, the start counts as the left end. When y is equal, the start counts as the
  // top end. So start (3,3) and end (3,3) gives ldLTRB.
  if (start.x() <= end.x()) return start.y() <= end.y() ? ldLTRB : ldLBRT;
  return start.y() > end.y() ? ldRBLT : ldRTLB;
}

namespace {
// Shared by the mm and pixel versions. Each case puts the start and end at the corners named by
// the direction, inset by m. For example, ldLBRT with w 30, h 20 and m 5 gives start (5,15) and
// end (25,5).
template <class T, class Make>
auto Ends(TLineDirection d, T w, T h, T m, Make make) {
  switch (d) {
    case ldLBRT:
      return std::array{make(m, h - m), make(w - m, m)};
    case ldRBLT:
      return std::array{make(w - m, h - m), make(m, m)};
    case ldRTLB:
      return std::array{make(w - m, m), make(m, h - m)};
    default:
      return std::array{make(m, m), make(w - m, h - m)};
  }
}
}  // namespace

std::array<TMmPoint, 2> LineEndsMm(TLineDirection d, long double w, long double h, long double m) {
  return Ends(d, w, h, m, [](long double x, long double y) { return TMmPoint{x, y}; });
}

std::array<QPoint, 2> LineEnds(TLineDirection d, int w, int h, int m) {
  return Ends(d, w, h, m, [](int x, int y) { return QPoint(x, y); });
}

TTableSizes TableLineSizes(const std::vector<TmcTableItem>& items, int availablePixels,
                           const std::function<int(long double)>& mmToPixels,
                           const std::function<long double(long double)>& pixelsToMm) {
  long double fixed = 0;
  // Counting the loose lines keeps the share division below from dividing by zero when every line
  // is fixed.
  int loose = 0;
  for (const TmcTableItem& t : items) {
    if (t.Fixed)
      fixed += t.Size;
    else
      ++loose;
  }
  TTableSizes out;
  long double share = 0;
  if (loose > 0 && mmToPixels(fixed) < availablePixels) {
    share = (pixelsToMm(availablePixels) - fixed) / loose;
    out.Total = pixelsToMm(availablePixels);
  } else {
    out.Total = fixed;
  }
  out.Sizes.reserve(items.size());
  for (const TmcTableItem& t : items) out.Sizes.push_back(t.Fixed ? t.Size : share);
  return out;
}

}  // namespace mc

// ---------------------------------------------------------------------------
// TMCShape

bool TMCShape::Edit(int mode) {
  // The dialog's result is ignored.
  if (mode == emProperties) mc::Editors().Edit(*this, mode);
  return true;
}

namespace {

// The shape dialog's settings beside the members that keep them, listed once for both
// directions: every shape, then rectangles and lines.
template <class P, class O, class F>
void EachShapeProperty(P& p, O& o, F&& copy) {
  // copy is mc::ToProperties or mc::ToObject, so a field added to this list is both read into the
  // dialog and applied back.
  copy(p.Brush, o.Brush);
  copy(p.Pen, o.Pen);
  copy(p.PenWidth, o.FPenWidth);
  copy(p.PenFollowsFill, o.PenFollowsFill);
}

template <class P, class O, class F>
void EachRectProperty(P& p, O& o, F&& copy) {
  copy(p.RoundWidth, o.RoundWidth);
  copy(p.RoundHeight, o.RoundHeight);
}

template <class P, class O, class F>
void EachLineProperty(P& p, O& o, F&& copy) {
  copy(p.StartArrowStyle, o.StartArrowStyle);
  copy(p.StartArrowSize, o.StartArrowSize);
  copy(p.EndArrowStyle, o.EndArrowStyle);
  copy(p.EndArrowSize, o.EndArrowSize);
}

}  // namespace

TMCShapeProperties TMCShape::ShapeProperties() const {
  TMCShapeProperties p;
  EachShapeProperty(p, *this, mc::ToProperties);
  return p;
}

void TMCShape::ApplyShapeProperties(const TMCShapeProperties& p) {
  EachShapeProperty(p, *this, mc::ToObject);
  // PenFollowsFill replaces whatever pen colour the dialog sent with the fill colour.
  if (PenFollowsFill) Pen.Color = Brush.Color;
  // The pen width is clamped to 0–10 mm before UpdateBounds and StyleChanged, so both see the
  // final value.
  FPenWidth = std::clamp(FPenWidth, 0.0L, 10.0L);
  UpdateBounds();
  StyleChanged();
  MarkModified();
}

int TMCShape::OutlinePixels() const { return OutlineWidth(*this); }

QPainterPath TMCShape::FigurePath(const QRectF& r) const {
  QPainterPath path;
  path.addRect(r);
  return path;
}

bool TMCShape::FigureHit(int x, int y) const {
  if (!Visible()) return false;
  const QRect b = BoundsRect();
  // The pixel is tested at its centre against the floating-point path.
  const QPointF p(x + 0.5, y + 0.5);
  // The first test uses the figure grown by 4 pixels on each side. A point outside it is never a
  // hit.
  if (!FigurePath(QRectF(b.adjusted(-4, -4, 4, 4))).contains(p)) return false;
  if (Brush.Style != bsClear) return true;
  const QRect inner = b.adjusted(4, 4, -4, -4);
  // With a clear fill, only the band between the grown figure and the figure shrunk by 4 pixels
  // counts. If the bounds are 8 pixels or less across, the shrunk rect is empty and the whole
  // grown figure counts.
  return inner.width() <= 0 || inner.height() <= 0 || !FigurePath(QRectF(inner)).contains(p);
}

// ---------------------------------------------------------------------------
// TMCRect

TMCRect::TMCRect(bool round) : TMCShape(otRect) {
  Brush.Style = bsClear;
  if (round) {
    RoundWidth = 2.0L;
    RoundHeight = 2.0L;
  }
}

void TMCRect::SetRoundWidth(long double mm) {
  // Exact comparison skips the repaint for an unchanged value. The setters neither clamp nor mark
  // the design modified.
  if (RoundWidth == mm) return;
  RoundWidth = mm;
  Repaint();
}

void TMCRect::SetRoundHeight(long double mm) {
  if (RoundHeight == mm) return;
  RoundHeight = mm;
  Repaint();
}

QString TMCRect::PropertyCaption() const {
  return IsRound() ? QStringLiteral("Round Rect Property") : TMCShape::PropertyCaption();
}

TMCShapeProperties TMCRect::ShapeProperties() const {
  TMCShapeProperties p = TMCShape::ShapeProperties();
  EachRectProperty(p, *this, mc::ToProperties);
  return p;
}

void TMCRect::ApplyShapeProperties(const TMCShapeProperties& p) {
  EachRectProperty(p, *this, mc::ToObject);
  // The radii are clamped to 0–100 mm before the base call, so its UpdateBounds and MarkModified
  // see the final radii.
  RoundWidth = std::clamp(RoundWidth, 0.0L, 100.0L);
  RoundHeight = std::clamp(RoundHeight, 0.0L, 100.0L);
  TMCShape::ApplyShapeProperties(p);
}

QPainterPath TMCRect::FigurePath(const QRectF& r) const {
  QPainterPath path;
  // A plain rectangle (both radii 0) gives the same path as TMCShape::FigurePath.
  if (!IsRound()) {
    path.addRect(r);
    return path;
  }
  // The corner ellipse is 2 x MmToPixels(radius) wide and high.
  path.addRoundedRect(r, std::max(0, MmToPixels(RoundWidth)), std::max(0, MmToPixels(RoundHeight)),
                      Qt::AbsoluteSize);
  return path;
}

bool TMCRect::HitTest(int x, int y) const { return FigureHit(x, y); }

bool TMCRect::IntersectsRect(const QRect& r, bool partial) const {
  // Full-containment selection and plain rectangles use the base test. Partial selection of a
  // rounded rectangle tests the rounded outline, so a marquee that touches only a cut-off corner
  // misses it.
  if (!partial || !IsRound()) return TMCShape::IntersectsRect(r, partial);
  // normalized() is used because the marquee can be dragged up or left, which gives a negative
  // width or height.
  return FigurePath(QRectF(BoundsRect())).intersects(QRectF(r.normalized()));
}

void TMCRect::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                    long double clipAdjustY) {
  TMCGraphic::Print(canvas, x, y, clipAdjustX, clipAdjustY);
  TmcClipShape outer, inner;
  LabelClip(x, y, clipAdjustX, clipAdjustY, outer, inner);
  // Page coordinates are the label origin plus the object's offset, all in mm.
  const long double x1 = x + FLeft, y1 = y + FTop, x2 = x1 + FWidth, y2 = y1 + FHeight;
  if (IsRound())
    canvas.LabelRoundRect(ucMillimeters, outer, x1, y1, x2, y2, 2 * RoundWidth, 2 * RoundHeight, inner, false);
  else
    canvas.LabelRectangle(ucMillimeters, outer, x1, y1, x2, y2, inner);
}

// ---------------------------------------------------------------------------
// TMCEllipse

TMCEllipse::TMCEllipse() : TMCShape(otEllipse) {}

QPainterPath TMCEllipse::FigurePath(const QRectF& r) const {
  QPainterPath path;
  path.addEllipse(r);
  return path;
}

bool TMCEllipse::HitTest(int x, int y) const { return FigureHit(x, y); }

bool TMCEllipse::IntersectsRect(const QRect& r, bool partial) const {
  // Unlike TMCRect, partial selection always tests the ellipse itself, so the corners of the
  // bounds outside the ellipse do not select it.
  if (!partial) return TMCShape::IntersectsRect(r, partial);
  return FigurePath(QRectF(BoundsRect())).intersects(QRectF(r.normalized()));
}

void TMCEllipse::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                       long double clipAdjustY) {
  TMCGraphic::Print(canvas, x, y, clipAdjustX, clipAdjustY);
  TmcClipShape outer, inner;
  LabelClip(x, y, clipAdjustX, clipAdjustY, outer, inner);
  const long double x1 = x + FLeft, y1 = y + FTop;
  canvas.LabelEllipse(ucMillimeters, outer, x1, y1, x1 + FWidth, y1 + FHeight, inner, false);
}

// ---------------------------------------------------------------------------
// TMCLine

TMCLine::TMCLine(bool arrow) : TMCShape(otLine) {
  // Lines are created unfilled. With PenFollowsFill set, the dialog's brush colour becomes the pen
  // colour.
  Brush = TMCBrush{mc::clWhite, bsClear};
  if (arrow) EndArrowStyle = asSolidArrow;
}

QString TMCLine::PropertyCaption() const {
  return HasHeads() ? QStringLiteral("Arrow property") : TMCShape::PropertyCaption();
}

TMCShapeProperties TMCLine::ShapeProperties() const {
  TMCShapeProperties p = TMCShape::ShapeProperties();
  EachLineProperty(p, *this, mc::ToProperties);
  return p;
}

void TMCLine::ApplyShapeProperties(const TMCShapeProperties& p) {
  EachLineProperty(p, *this, mc::ToObject);
  // Arrow sizes are only floored at 0; they have no upper clamp.
  StartArrowSize = std::max(0.0L, StartArrowSize);
  EndArrowSize = std::max(0.0L, EndArrowSize);
  TMCShape::ApplyShapeProperties(p);
}

std::array<mc::TMmPoint, 2> TMCLine::EndsMm() const {
  return mc::LineEndsMm(LineDirection, FWidth, FHeight, mc::kLineMargin);
}

std::array<QPoint, 2> TMCLine::EndsPixels() const {
  const QRect b = BoundsRect();
  // The ends come back relative to the box, so the box's top-left is added. The margin is
  // converted at the current zoom.
  auto e = mc::LineEnds(LineDirection, b.width(), b.height(), MmToPixels(mc::kLineMargin));
  return {e[0] + b.topLeft(), e[1] + b.topLeft()};
}

void TMCLine::SetBoundsRect(const QRect& r) {
  // The direction is taken only on the first placement. Later calls keep it and only renormalise
  // the box.
  if (LineDirection == ldNone) LineDirection = mc::DirectionOfDrag(r);
  int left = r.x(), top = r.y(), right = RectRight(r), bottom = RectBottom(r);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Adding ScrollX/ScrollY turns client pixels into unscrolled ones. For example, at 4 px/mm with
  // no scroll, a drag from x 40 to 80 gives FLeft 10 − 5 = 5 mm and FWidth 10 + 10 = 20 mm.
  FLeft = PixelsToMm(left + ScrollX()) - mc::kLineMargin;
  FTop = PixelsToMm(top + ScrollY()) - mc::kLineMargin;
  FWidth = PixelsToMm(right - left) + 2 * mc::kLineMargin;
  FHeight = PixelsToMm(bottom - top) + 2 * mc::kLineMargin;
  UpdateBounds();
}

QRect TMCLine::GetBoundsRect() const {
  const QRect b = BoundsRect();
  const int m = MmToPixels(mc::kLineMargin);
  return QRect(b.x() + m, b.y() + m, b.width() - 2 * m, b.height() - 2 * m);
}

bool TMCLine::HitTest(int x, int y) const {
  if (!Visible()) return false;
  const auto e = EndsPixels();
  // With coincident ends, the distance formula would divide by a zero length, so a zero-length
  // line is never hit.
  if (e[0] == e[1]) return false;
  // The tolerance is half the pen width in pixels plus 4.
  const double t = MmToPixels(FPenWidth / 2) + 4;
  const double x1 = e[0].x(), y1 = e[0].y(), x2 = e[1].x(), y2 = e[1].y();
  // A quick reject for points outside the ends' bounding box grown by the tolerance.
  if (x < std::min(x1, x2) - t || x > std::max(x1, x2) + t || y < std::min(y1, y2) - t || y > std::max(y1, y2) + t)
    return false;
  const double dx = x2 - x1, dy = y2 - y1;
  // This is the perpendicular distance to the line through both ends. For example, ends (0,0) and
  // (10,0) with point (5,3) give |0·5 − 10·3| / 10 = 3.
  const double distance = std::abs(dy * (x - x1) - dx * (y - y1)) / std::hypot(dx, dy);
  return distance <= t;
}

bool TMCLine::IntersectsRect(const QRect& r, bool partial) const {
  // Partial selection tests a band 2 pixels to either side of the segment. A zero-length line uses
  // a 4-pixel square at its point.
  if (!partial) return TMCShape::IntersectsRect(r, partial);
  const auto e = EndsPixels();
  const QPointF p1 = e[0], p2 = e[1];
  QPainterPath band;
  const double length = std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
  if (length == 0) {
    band.addRect(QRectF(p1.x() - 2, p1.y() - 2, 4, 4));
  } else {
    // n is the unit normal to the segment, scaled to 2 pixels.
    const QPointF n(-(p2.y() - p1.y()) / length * 2, (p2.x() - p1.x()) / length * 2);
    band.addPolygon(QPolygonF({p1 + n, p2 + n, p2 - n, p1 - n}));
    band.closeSubpath();
  }
  return band.intersects(QRectF(r.normalized()));
}

void TMCLine::ConstrainTravel(QPoint s, int& x, int& y) const {
  // The axis that moved less is pinned to the start. For example, travel (+10, +3) keeps y, so the
  // line stays horizontal. On a tie, y is pinned.
  if (std::abs(x - s.x()) < std::abs(y - s.y()))
    x = s.x();
  else
    y = s.y();
}

void TMCLine::FinishMove(int dx, int dy) {
  // Locked lines and zero travel are ignored. Otherwise only the position is recomputed from the
  // moved pixel corner, and FWidth/FHeight stay in mm.
  if (Locked || (dx == 0 && dy == 0)) return;
  const QRect b = BoundsRect();
  SetObjectBounds(PixelsToMm(b.x() + dx + ScrollX()), PixelsToMm(b.y() + dy + ScrollY()), FWidth, FHeight);
}

void TMCLine::FinishResize(const QRect& frame) {
  // Where the ends land in the resized frame, kept as dragged.
  const auto e = mc::LineEnds(LineDirection, frame.width(), frame.height(), 0);
  const TLineDirection turned = mc::DirectionOfEnds(e[0] + frame.topLeft(), e[1] + frame.topLeft());
  TMCShape::FinishResize(frame);
  LineDirection = turned;
  Repaint();
}

void TMCLine::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                    long double clipAdjustY) {
  TMCGraphic::Print(canvas, x, y, clipAdjustX, clipAdjustY);
  TmcClipShape outer, inner;
  LabelClip(x, y, clipAdjustX, clipAdjustY, outer, inner);
  const auto e = EndsMm();
  // EndsMm is relative to the object box, so the label origin and the object's position are added.
  const long double x1 = x + FLeft + e[0].X, y1 = y + FTop + e[0].Y;
  const long double x2 = x + FLeft + e[1].X, y2 = y + FTop + e[1].Y;
  if (!HasHeads()) {
    canvas.LabelLine(ucMillimeters, outer, x1, y1, x2, y2, inner);
    return;
  }
  // ldNone is recorded as ldLTRB, which matches where LineEndsMm placed the ends.
  const std::uint8_t direction = LineDirection == ldNone ? ldLTRB : LineDirection;
  canvas.LabelArrow(ucMillimeters, StartArrowStyle, x1, y1, x2, y2, StartArrowSize, EndArrowStyle, EndArrowSize,
                    direction, outer, inner);
}

// ---------------------------------------------------------------------------
// TMCGradRect

TMCGradRect::TMCGradRect() : TMCGraphic(otGradRect) {
  Brush.Style = bsSolid;
}

bool TMCGradRect::Edit(int mode) {
  if (mode == emProperties) mc::Editors().Edit(*this, mode);
  return true;
}

void TMCGradRect::SetStartColor(mc::TColor c) {
  if (startColor_ == c) return;
  startColor_ = c;
  Repaint();
}

void TMCGradRect::SetEndColor(mc::TColor c) {
  if (endColor_ == c) return;
  endColor_ = c;
  Repaint();
}

void TMCGradRect::SetDirection(TGradDirection d) {
  if (direction_ == d) return;
  direction_ = d;
  Repaint();
}

void TMCGradRect::SetPrecision(int n) {
  if (precision_ == n) return;
  precision_ = n;
  Repaint();
}

void TMCGradRect::SetShowFrame(bool on) {
  if (showFrame_ == on) return;
  showFrame_ = on;
  Repaint();
}

void TMCGradRect::Confirmed() {
  UpdateBounds();
  Repaint();
  MarkModified();
}

void TMCGradRect::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                        long double clipAdjustY) {
  TMCGraphic::Print(canvas, x, y, clipAdjustX, clipAdjustY);
  TmcClipShape outer, inner;
  LabelClip(x, y, clipAdjustX, clipAdjustY, outer, inner);
  const long double x1 = x + FLeft, y1 = y + FTop;
  canvas.LabelGradRect(ucMillimeters, startColor_, x1, y1, x1 + FWidth, y1 + FHeight, endColor_, direction_,
                       precision_, showFrame_, outer, inner);
}

// ---------------------------------------------------------------------------
// TMCTable

TMCTable::TMCTable() : TMCGraphic(otTable) {
  Brush.Style = bsClear;
  // A new table has 3 × 3 entries before any dialog runs.
  Table.SetRowCount(3);
  Table.SetColCount(3);
}

bool TMCTable::Edit(int mode) {
  // For create and properties, the editor's answer is returned. Other modes return true without a
  // dialog.
  if (mode == emCreate || mode == emProperties) return mc::Editors().Edit(*this, mode);
  return true;
}

void TMCTable::Confirmed() {
  UpdateBounds();
  Repaint();
  MarkModified();
}

int TMCTable::OutlinePixels() const { return OutlineWidth(*this); }

int TMCTable::Available(int pixels) const {
  const int p = OutlinePixels();
  // When there is an outline, the pen width minus one pixel is taken off. For example, 200 px with
  // a 3 px pen leaves 198, and a clear pen leaves all 200.
  return pixels - p + (p != 0 ? 1 : 0);
}

mc::TTableSizes TMCTable::RowSizes() const {
  // The conversions are passed as lambdas so that TableLineSizes works at this object's current
  // zoom.
  return mc::TableLineSizes(
      Table.Rows, Available(BoundsRect().height()), [this](long double mm) { return MmToPixels(mm); },
      [this](long double px) { return PixelsToMm(px); });
}

mc::TTableSizes TMCTable::ColSizes() const {
  return mc::TableLineSizes(
      Table.Cols, Available(BoundsRect().width()), [this](long double mm) { return MmToPixels(mm); },
      [this](long double px) { return PixelsToMm(px); });
}

QRect TMCTable::TableRect() const {
  const QRect b = BoundsRect();
  // The origin is inset by half the outline, and the size comes from the mm totals. So when the
  // fixed lines overflow, the rect can extend past BoundsRect.
  const int a = OutlinePixels() / 2;
  return QRect(b.x() + a, b.y() + a, MmToPixels(ColSizes().Total), MmToPixels(RowSizes().Total));
}

bool TMCTable::HitTest(int x, int y) const {
  if (!Visible()) return false;
  const QRect t = TableRect().adjusted(-4, -4, 4, 4);
  // The hit area is the table rect grown by 4 pixels, with right and bottom exclusive.
  return x >= t.x() && x < RectRight(t) && y >= t.y() && y < RectBottom(t);
}

void TMCTable::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                     long double clipAdjustY) {
  TMCGraphic::Print(canvas, x, y, clipAdjustX, clipAdjustY);
  TmcClipShape outer, inner;
  LabelClip(x, y, clipAdjustX, clipAdjustY, outer, inner);
  const long double x1 = x + FLeft, y1 = y + FTop;
  canvas.LabelTable(Table, ucMillimeters, x1, y1, x1 + FWidth, y1 + FHeight, outer, inner);
}
