#pragma once
// The designer's mapping between label millimetres and its client pixels: the zoom, the
// screen's pixels per inch and the scroll position the view shows the label at. Objects
// keep only millimetres; every pixel rectangle the designer draws, tests or edits with is
// derived here.
#include <QtCore/QPointF>
#include <QtCore/QRect>

#include "base/MCUtils.h"

class TMCGraphic;

struct TmcViewMapping {
  int Zoom = 100;
  int PixelsPerInch = 96;
  int ScrollX = 0;
  int ScrollY = 0;

  // Round(mm x (PixelsPerInch / 25.4 x Zoom / 100)); negative lengths give negative pixels.
  int MmToPixels(long double mm) const { return mc::MmToPixelsSigned(mm, Zoom, PixelsPerInch); }
  // pixels / (PixelsPerInch / 25.4 x Zoom / 100), not rounded.
  long double PixelsToMm(long double pixels) const { return mc::PixelsToMm(pixels, Zoom, PixelsPerInch); }
  // A client point as label millimetres.
  QPointF PointToMm(QPoint p) const {
    return QPointF(static_cast<double>(PixelsToMm(p.x() + ScrollX)), static_cast<double>(PixelsToMm(p.y() + ScrollY)));
  }
  // The object's rectangle in client pixels, derived from its millimetre geometry.
  QRect Bounds(const TMCGraphic& object) const;
  // Keyboard editing. A move by (dx, dy) pixels stores the moved pixel corner in mm (a
  // locked object and no travel change nothing); a resize grows the pixel size by
  // (dw, dh) when the kind allows that size (KeyResize) and answers whether it did.
  void MoveBy(TMCGraphic& object, int dx, int dy) const;
  bool ResizeBy(TMCGraphic& object, int dw, int dh) const;
};
