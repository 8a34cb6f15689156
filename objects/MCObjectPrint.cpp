// SPDX-License-Identifier: GPL-2.0-or-later
#include "objects/MCObjectPrint.h"

namespace mc {

void SetCanvasStyle(TmcCanvas& canvas, const TMCGraphic& object) {
  canvas.Brush = TmcBrushRec{object.Brush.Color, object.Brush.Style};
  // The pen width is kept in mm, and PixelsPerInch / 25.4 gives pixels per mm. For example, 96 dpi
  // and 0.5 mm give 1.89, which rounds to 2 device pixels.
  const int width = static_cast<int>(Round(PixelsPerInch() / 25.4L * object.FPenWidth));
  canvas.Pen = TmcPenRec{object.Pen.Color, object.Pen.Style, width};
  canvas.PenWidth = object.FPenWidth;
}

TmcFont ToCanvasFont(const TMCFont& font) { return TmcFont{font.Color, font.Name, font.Size, font.Style}; }

void LabelClipPair(const TMCSheet& sheet, long double x, long double y, long double clipAdjustX,
                   long double clipAdjustY, TmcClipShape& outer, TmcClipShape& inner) {
  outer = TmcClipShape{};
  // The outer clip is the sheet outline grown by the adjustment on every side. Any style other
  // than stEllipse clips as a rounded rectangle.
  outer.Kind = sheet.Style() == stEllipse ? ckEllipse : ckRoundRect;
  outer.X1 = x - clipAdjustX;
  outer.Y1 = y - clipAdjustY;
  outer.X2 = x + sheet.Width + clipAdjustX;
  outer.Y2 = y + sheet.Height + clipAdjustY;
  if (outer.Kind == ckRoundRect) {
    outer.RoundWidth = sheet.RoundWidth;
    outer.RoundHeight = sheet.RoundHeight;
  }
  inner = TmcClipShape{};
  // With no hole, inner stays default-constructed. Otherwise the hole is shrunk on every side by
  // the same adjustment that grows the outline.
  if (sheet.HoleStyle == hsNone) return;
  inner.Kind = sheet.HoleStyle == hsEllipse ? ckEllipse : ckRoundRect;
  inner.X1 = x + sheet.HoleLeft + clipAdjustX;
  inner.Y1 = y + sheet.HoleTop + clipAdjustY;
  inner.X2 = x + sheet.HoleLeft + sheet.HoleWidth - clipAdjustX;
  inner.Y2 = y + sheet.HoleTop + sheet.HoleHeight - clipAdjustY;
  inner.RoundWidth = sheet.HoleRoundWidth;
  inner.RoundHeight = sheet.HoleRoundHeight;
}

}  // namespace mc
