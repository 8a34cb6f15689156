#pragma once
// Word art layout: one line of text drawn rotated on a straight baseline, or set
// character by character around a circle, with an optional flat or stepped shadow. The
// design surface and the printed page lay it out and draw it by the same rules, each at
// its own resolution.
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtGui/QPolygon>
#include <functional>
#include <vector>

#include "page/mcDrawing.h"

class QFont;
class QFontMetrics;
class QPainter;

// The attributes of a word art: what the design object keeps and its record holds, what
// a printed page keeps of it and what the drawing follows.
struct TWordArtStyle {
  TWordArtType WordartType = wtLine;
  int Angle = 30;
  int RotateAngle = 0;
  TArcDirection ArcDirection = adCW;
  bool ShowGuide = false;
  bool ShowShadow = false;
  mc::TColor ShadowColor = 0xC0C0C0;
  int ShadowAngle = 315;
  long double ShadowDistance = 1.0L;
  bool Shadow3D = false;
  mc::TColor Shadow3DColor = mc::clBlack;
  int Total3DStep = 100;
  bool operator==(const TWordArtStyle&) const = default;
};

// What a word art drawing needs: the attributes with the text and its colour.
struct TWordArtSpec : TWordArtStyle {
  QString Text;
  mc::TColor TextColor = mc::clBlack;
};

// One piece of text to draw: its cell's top-left corner relative to the drawing
// rectangle, its escapement in tenths of a degree counter-clockwise, and its colour.
struct TWordArtPiece {
  QString Text;
  QPoint Pos;
  int Escapement = 0;
  mc::TColor Color = mc::clBlack;
  bool Shadow = false;
};

struct TWordArtLayout {
  // In drawing order (shadows before the text they belong to).
  std::vector<TWordArtPiece> Pieces;
  // Line layout: the text's origin and its rotated box P0..P3.
  QPoint Origin;
  QPolygon TextBox;
  // Arc layout: the radius (centre (r, r)), the text height, and the angular span of
  // the text in tenths of a degree, from SpanEnd counter-clockwise to SpanStart.
  int Radius = 0;
  int TextHeight = 0;
  int TextWidth = 0;
  int SpanStart = 0;
  int SpanEnd = 0;
  bool FullCircle = false;
  bool Empty = true;
};

// blend(c1, c2, n, k): c1 when n <= 1 or k <= 1, c2 when k >= n, otherwise each of red,
// green and blue c1 + MulDiv(k, c2 - c1, n).
mc::TColor BlendColor(mc::TColor c1, mc::TColor c2, int n, int k);

// Lays the text out in a w x h rectangle with the drawing font's metrics; mmToPixels
// converts the shadow distance.
TWordArtLayout LayoutWordArt(const TWordArtSpec& art, int w, int h, const QFontMetrics& metrics,
                             const std::function<int(long double)>& mmToPixels);
// Draws a layout with font into the rectangle at the painter's origin (guides included
// when the art asks for them).
void PaintWordArt(QPainter& painter, const TWordArtLayout& layout, const TWordArtSpec& art, const QFont& font);
// Only the guides of an arc layout (its two circles and the four spokes from the rotation
// angle), in silver; the design view draws them over a word art whose guides are on.
void PaintWordArtGuides(QPainter& painter, const TWordArtLayout& layout, const TWordArtStyle& art);
