/*
 * Implements the base design object: fonts scaled to a zoom and resolution, millimetre geometry
 * turned into the designer's pixels and back, and the default answers to the designer's editing
 * and print calls. Geometry is written either directly in mm (SetObjectBounds, the unit setters)
 * or from a pixel rectangle (SetBoundsRect), and each path ends in UpdateBounds, whose base only
 * asks for a repaint. Zoom, resolution, scroll and label size come from the owning TMCObjectOwner
 * when one is set and fall back to local values otherwise. Each notification to the owner is
 * skipped while there is none. Drags end in FinishMove or FinishResize, which pass through the
 * pixel rectangle.
 */
#include "objects/MCObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "objects/MCObjectKinds.h"
#include "objects/MCObjectOwner.h"
#include "sheet/MCSheet.h"
#include "objects/MCObjectPrint.h"


QFont TMCFont::ToQFont(int zoomPercent, int ppi) const {
  QFont f(Name);
  // The size is rounded to whole points at the zoom before the pixel conversion: 10 pt at 150%
  // gives 15 pt, and at 96 ppi MulDiv(15, 96, 72) gives 20 pixels.
  const long long points = mc::Round(static_cast<long double>(Size) * zoomPercent / 100.0L);
  f.setPixelSize(std::max(1, mc::MulDiv(static_cast<int>(points), ppi, 72)));
  f.setBold(Style & fsBold);
  f.setItalic(Style & fsItalic);
  f.setUnderline(Style & fsUnderline);
  f.setStrikeOut(Style & fsStrikeOut);
  return f;
}

QSizeF DefaultObjectSize(TObjectType kind) {
  const TMCObjectKind* k = mc::FindObjectKind(kind);
  return k ? k->DefaultSize : QSizeF(0, 0);
}

TMCGraphic::TMCGraphic(TObjectType kind) : ObjectKind(kind) {
  Brush.Style = bsSolid;
  // A kind with no row in the kind table keeps an empty KindCaption.
  if (const TMCObjectKind* k = mc::FindObjectKind(kind)) KindCaption = k->Caption;
}

QString TMCGraphic::EditorKind() const {
  const TMCObjectKind* k = mc::FindObjectKind(ObjectKind);
  return k ? k->Dialog : QString();
}

TMCGraphic::~TMCGraphic() = default;

void TMCGraphic::SetDesigner(TMCObjectOwner* designer) {
  if (Designer == designer) return;
  Designer = designer;
  DesignerChanged();
}

void TMCGraphic::StyleChanged() { Repaint(); }

void TMCGraphic::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Repaint();
}

// zoom_ counts only while no designer is attached; SetZoom still stores it then.
int TMCGraphic::Zoom() const { return Designer ? Designer->Zoom() : zoom_; }

void TMCGraphic::SetZoom(int zoom) {
  // Zero or negative zooms are ignored, since PixelsToMm divides by the zoom.
  if (zoom <= 0) return;
  zoom_ = zoom;
  UpdateBounds();
}

void TMCGraphic::SetRulerUnit(TRulerUnit unit) {
  rulerUnit_ = unit;
  Repaint();
}

int TMCGraphic::PixelsPerInch() const { return Designer ? Designer->PixelsPerInch() : mc::PixelsPerInch(); }
int TMCGraphic::ScrollX() const { return Designer ? Designer->ScrollX() : 0; }
int TMCGraphic::ScrollY() const { return Designer ? Designer->ScrollY() : 0; }

void TMCGraphic::SetObjectLeft(long double value) {
  // The value is in the ruler unit: with inches, 1 is stored as 25.4 mm.
  FLeft = FromUnit(value);
  UpdateBounds();
}
void TMCGraphic::SetObjectTop(long double value) {
  FTop = FromUnit(value);
  UpdateBounds();
}
void TMCGraphic::SetObjectWidth(long double value) {
  FWidth = FromUnit(value);
  UpdateBounds();
}
void TMCGraphic::SetObjectHeight(long double value) {
  FHeight = FromUnit(value);
  UpdateBounds();
}
void TMCGraphic::SetPenWidth(long double value) {
  FPenWidth = FromUnit(value);
  UpdateBounds();
}

int TMCGraphic::MmToPixels(long double mm) const { return mc::MmToPixelsSigned(mm, Zoom(), PixelsPerInch()); }

long double TMCGraphic::PixelsToMm(long double pixels) const { return mc::PixelsToMm(pixels, Zoom(), PixelsPerInch()); }

QRect TMCGraphic::BoundsRect() const {
  // Only the position subtracts the scroll offset. At 100% and 96 ppi, FLeft 10 mm gives
  // Round(37.8) = 38 pixels, drawn at 38 - ScrollX. Width and height are rounded separately.
  return QRect(MmToPixels(FLeft) - ScrollX(), MmToPixels(FTop) - ScrollY(), MmToPixels(FWidth), MmToPixels(FHeight));
}

void TMCGraphic::Repaint() {
  if (Designer) Designer->ObjectRepaint(*this);
}

void TMCGraphic::MarkModified() {
  if (Designer) Designer->ObjectModified(*this);
}

void TMCGraphic::RefreshHandles() {
  if (Designer) Designer->RefreshHandles(this);
}

long double TMCGraphic::LabelWidth() const { return Designer ? Designer->LabelSheet().Width : 0; }
long double TMCGraphic::LabelHeight() const { return Designer ? Designer->LabelSheet().Height : 0; }

bool TMCGraphic::HitTest(int x, int y) const {
  if (!visible_) return false;
  const QRect b = BoundsRect();
  // The 4-pixel margin lets an object with zero height, such as a flat line, still be hit: y must
  // lie in [top - 4, top + 4).
  return x >= b.x() - 4 && x < RectRight(b) + 4 && y >= b.y() - 4 && y < RectBottom(b) + 4;
}

void TMCGraphic::UpdateBounds() { Repaint(); }

void TMCGraphic::SetBoundsRect(const QRect& r) {
  int left = r.x(), top = r.y(), right = RectRight(r), bottom = RectBottom(r);
  // A rectangle dragged leftwards or upwards has a negative extent; swapping keeps FWidth and
  // FHeight non-negative.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Scroll is added back, undoing its subtraction in BoundsRect, so the stored mm stay relative to
  // the label.
  FLeft = PixelsToMm(left + ScrollX());
  FTop = PixelsToMm(top + ScrollY());
  FWidth = PixelsToMm(right - left);
  FHeight = PixelsToMm(bottom - top);
  UpdateBounds();
}

void TMCGraphic::SetObjectBounds(long double left, long double top, long double width, long double height) {
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  UpdateBounds();
}

bool TMCGraphic::Edit(int) { return true; }

bool TMCGraphic::CopyStyle(const TMCGraphic& source, int mask) {
  // Mask 3 copies only the fill colour and style; mask 36 copies the outline colour and the pen
  // width. StyleChanged repaints even for mask 0.
  if (mask & 1) Brush.Color = source.Brush.Color;
  if (mask & 2) Brush.Style = source.Brush.Style;
  if (mask & 4) Pen.Color = source.Pen.Color;
  if (mask & 8) Pen.Mode = source.Pen.Mode;
  if (mask & 16) Pen.Style = source.Pen.Style;
  if (mask & 32) FPenWidth = source.FPenWidth;
  StyleChanged();
  return true;
}

void TMCGraphic::Print(TmcCanvas& canvas, long double, long double, long double, long double) {
  // Position and clip arguments are ignored here; the base records no primitive of its own.
  mc::SetCanvasStyle(canvas, *this);
}

void TMCGraphic::RecordView(TmcCanvas& canvas) { Print(canvas, 0, 0, 0, 0); }

void TMCGraphic::LabelClip(long double x, long double y, long double clipAdjustX, long double clipAdjustY,
                           TmcClipShape& outer, TmcClipShape& inner) const {
  // Without a designer there is no label, so both shapes are reset to their defaults.
  if (!Designer) {
    outer = TmcClipShape{};
    inner = TmcClipShape{};
    return;
  }
  mc::LabelClipPair(Designer->LabelSheet(), x, y, clipAdjustX, clipAdjustY, outer, inner);
}

QRect TMCGraphic::GetBoundsRect() const { return BoundsRect(); }

bool TMCGraphic::ResizeTravel(QPoint, int, int&, int&) const { return true; }

void TMCGraphic::ConstrainTravel(QPoint start, int& x, int& y) const {
  const int dx = x - start.x(), dy = y - start.y();
  // Travel shrinks to the shorter axis and keeps each sign: from (0,0) to (10,-4) gives (4,-4).
  // Travel along one axis only gives m = 0 and snaps back to start.
  const int m = std::min(std::abs(dx), std::abs(dy));
  x = start.x() + (dx < 0 ? -m : dx > 0 ? m : 0);
  y = start.y() + (dy < 0 ? -m : dy > 0 ? m : 0);
}

// A move passes through pixels, so all four mm values are rebuilt from rounded pixels, not just
// shifted.
void TMCGraphic::FinishMove(int dx, int dy) { SetBoundsRect(GetBoundsRect().translated(dx, dy)); }


void TMCGraphic::FinishResize(const QRect& frame) { SetBoundsRect(frame); }

bool TMCGraphic::IntersectsRect(const QRect& r, bool partial) const {
  const QRect b = BoundsRect();
  // Only the object's own right and bottom grow by one pixel; r's edges are used as given.
  const int ol = b.x(), ot = b.y(), orr = RectRight(b) + 1, ob = RectBottom(b) + 1;
  const int rl = r.x(), rt = r.y(), rr = RectRight(r), rb = RectBottom(r);
  // A partial match needs overlap of positive area on both axes; otherwise the grown box must lie
  // wholly inside r.
  if (partial) return std::max(ol, rl) < std::min(orr, rr) && std::max(ot, rt) < std::min(ob, rb);
  return ol >= rl && ot >= rt && orr <= rr && ob <= rb;
}

bool TMCGraphic::KeyResize(int dw, int dh, QSize& size) const {
  // size is changed even when false is returned: width 1 with dw = -3 becomes -2 and the call
  // answers false.
  size += QSize(dw, dh);
  return size.width() >= 1 && size.height() >= 1;
}

void TMCGraphic::FitToLabel() {
  // Without a designer the label sizes are 0, so the object collapses to an empty box at the
  // origin.
  SetObjectBounds(0, 0, LabelWidth(), LabelHeight());
  RefreshHandles();
}

void TMCGraphic::CenterOnLabel() {
  // The size is kept. On a 100 x 50 mm label a 30 x 10 mm object goes to (35, 20); an object wider
  // than the label gets a negative left.
  SetObjectBounds((LabelWidth() - FWidth) / 2, (LabelHeight() - FHeight) / 2, FWidth, FHeight);
  RefreshHandles();
}
