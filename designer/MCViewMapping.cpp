/*
 * Maps an object's millimetre geometry to scrolled designer pixels and applies keyboard move and
 * resize steps through that mapping, so new values come from whole pixel counts.
 */
#include "designer/MCViewMapping.h"

#include "objects/MCObject.h"

QRect TmcViewMapping::Bounds(const TMCGraphic& o) const {
  return QRect(MmToPixels(o.FLeft) - ScrollX, MmToPixels(o.FTop) - ScrollY, MmToPixels(o.FWidth),
               MmToPixels(o.FHeight));
}

void TmcViewMapping::MoveBy(TMCGraphic& o, int dx, int dy) const {
  if (o.Locked || (dx == 0 && dy == 0)) return;
  const QRect b = Bounds(o);
  // Scroll is added back so the stored millimetres stay relative to the design, not the view.
  o.FLeft = PixelsToMm(b.x() + dx + ScrollX);
  o.FTop = PixelsToMm(b.y() + dy + ScrollY);
  o.UpdateBounds();
}

bool TmcViewMapping::ResizeBy(TMCGraphic& o, int dw, int dh) const {
  if (o.Locked || (dw == 0 && dh == 0)) return false;
  const QRect b = Bounds(o);
  QSize size = b.size();
  if (!o.KeyResize(dw, dh, size)) return false;
  o.FWidth = PixelsToMm(size.width());
  o.FHeight = PixelsToMm(size.height());
  o.UpdateBounds();
  return true;
}
