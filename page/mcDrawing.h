#pragma once
// Drawing values shared by design objects and printed pages: the fill, outline, text and
// word art styles as object records number them, stored colours and their conversion,
// and the gradient bands both the design surface and the printed page paint.
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <cstdint>

#include "base/MCUtils.h"

class QPainter;

// Fill styles, numbered as in object records.
enum TBrushStyle : std::uint8_t {
  bsSolid = 0,
  bsClear = 1,
  bsHorizontal = 2,
  bsVertical = 3,
  bsFDiagonal = 4,
  bsBDiagonal = 5,
  bsCross = 6,
  bsDiagCross = 7,
};

// Outline styles, numbered as in object records.
enum TPenStyle : std::uint8_t {
  psSolid = 0,
  psDash = 1,
  psDot = 2,
  psDashDot = 3,
  psDashDotDot = 4,
  psClear = 5,
  psInsideFrame = 6,
};

// Raster modes of an outline pen.
enum TPenMode : std::uint8_t {
  pmBlack = 0,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor,
};

// Horizontal and vertical alignment of text objects, numbered as in object records.
enum TAlignment : std::uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
enum TTextLayout : std::uint8_t { tlTop = 0, tlCenter = 1, tlBottom = 2 };

// Word art layouts and arc directions.
enum TWordArtType : std::uint8_t { wtLine = 0, wtArc = 1 };
enum TArcDirection : std::uint8_t { adCW = 0, adCCW = 1 };

// Font style bits as stored in records.
enum TFontStyleBit : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

enum TGradDirection : std::uint8_t {
  gdLeftToRight = 0,
  gdRightToLeft = 1,
  gdTopToBottom = 2,
  gdBottomToTop = 3,
};

namespace mc {
// System colours as they may appear in stored colours (0x800000nn).
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clMoneyGreen = 0xC0DCC0;
// A stored colour as a plain 0x00BBGGRR value (system colours resolved).
TColor ColorToRGB(TColor color);
// A stored colour ready for painting.
inline QColor ObjectColor(TColor color) { return ToQColor(ColorToRGB(color)); }
// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// Fills r with colour bands from start to end: nothing when r is empty, a solid fill
// with start for precision <= 1, otherwise max(2, min(precision, extent)) bands along
// the direction, each in (start + MulDiv(i, end - start, n - 1)) per channel. The page
// drawing of gradient rectangles paints through it at the printer's resolution. Bands
// are at least a pixel wide and at most 65,536, so a damaged band count stays bounded.
void PaintGradient(QPainter& painter, const QRect& r, TColor start, TColor end, TGradDirection direction,
                   int precision);

}  // namespace mc
