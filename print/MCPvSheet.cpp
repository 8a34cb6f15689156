// SPDX-License-Identifier: GPL-2.0-or-later
#include "print/MCPvSheet.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cmath>

namespace mc {

namespace {
// Fill for labels that lie before the start position.
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kInfoBackground = 0xE1FFFF;  // the tooltip background of the classic palette

// Converted to double for isfinite; this also rejects NaN and infinities.
bool Finite(long double v) { return std::isfinite(static_cast<double>(v)); }
int RoundPx(double v) { return static_cast<int>(std::lround(v)); }
}  // namespace

// The limits keep later arithmetic in range: sheets up to 5000 mm, 1–100 labels each way, and
// every margin, gap and radius finite with magnitude up to 5000. Negative offsets pass.
bool SheetGeometryPlausible(const TmcSheetInfo& i) {
  if (!Finite(i.SheetWidth) || !Finite(i.SheetHeight) || i.SheetWidth <= 0 || i.SheetHeight <= 0 ||
      i.SheetWidth > 5000 || i.SheetHeight > 5000)
    return false;
  if (i.LabelRows < 1 || i.LabelCols < 1 || i.LabelRows > 100 || i.LabelCols > 100) return false;
  for (long double v : {i.LeftMargin, i.TopMargin, i.RightMargin, i.BottomMargin, i.DistRows, i.DistCols,
                        i.RoundWidth, i.RoundHeight, i.HoleLeft, i.HoleTop, i.HoleWidth, i.HoleHeight,
                        i.HoleRoundWidth, i.HoleRoundHeight})
    if (!Finite(v) || std::fabs(static_cast<double>(v)) > 5000) return false;
  // Label size is derived from the record, so it is checked after the inputs it is built from.
  const long double w = i.LabelWidth(), h = i.LabelHeight();
  return Finite(w) && Finite(h) && w > 0 && h > 0;
}

TmcSheetInfo DefaultPvSheetInfo() {
  TmcSheetInfo i;
  i.SheetCode = QStringLiteral("A4");
  i.SheetWidth = 210;
  i.SheetHeight = 297;
  i.RoundWidth = i.RoundHeight = 2.5L;
  i.LabelStyle = stRectangle;
  i.LabelGubun = QStringLiteral("Labels");
  i.SheetColor = kInfoBackground;
  i.LabelColor = clWhite;
  i.LabelRows = 2;
  i.LabelCols = 8;
  i.LeftMargin = 5;
  i.TopMargin = 14;
  i.RightMargin = 5;
  i.BottomMargin = 10;
  i.DistRows = 2.5L;
  i.DistCols = 0;
  i.ShadowColor = clBlack;
  i.StartRow = i.StartCol = 0;
  i.HoleStyle = hsNone;
  i.ProtectCode = QStringLiteral("0000000000");
  return i;
}

// With zero rows and columns the reset record fails SheetGeometryPlausible. Paint then draws the
// paper only.
TmcSheetInfo ResetPvSheetInfo() {
  TmcSheetInfo i = DefaultPvSheetInfo();
  i.SheetColor = clWhite;
  i.LabelColor = clWhite;
  i.LabelStyle = stRectangle;
  i.LabelRows = i.LabelCols = 0;
  i.LeftMargin = i.TopMargin = i.RightMargin = i.BottomMargin = 0;
  i.DistRows = i.DistCols = 0;
  i.RoundWidth = i.RoundHeight = 0;
  i.ClipAdjustX = i.ClipAdjustY = 0;
  i.ProtectCode = QStringLiteral("0000000000");
  return i;
}

TmcPvSheetModel::TmcPvSheetModel() : Info(DefaultPvSheetInfo()) {}

// ShadowColor survives the reset and the label picture is dropped.
void TmcPvSheetModel::Reset() {
  const TColor shadow = Info.ShadowColor;
  Info = ResetPvSheetInfo();
  Info.ShadowColor = shadow;
  Picture = QImage();
}

TmcPvSheetGeometry TmcPvSheetModel::Geometry(QSize control) const {
  TmcPvSheetGeometry g;
  const double sw = static_cast<double>(Info.SheetWidth), sh = static_cast<double>(Info.SheetHeight);
  // The 3 pixels reserved here match the shadow drawn at offset (3, 3) in Paint.
  const int availW = control.width() - 3, availH = control.height() - 3;
  if (!(sw > 0) || !(sh > 0) || !std::isfinite(sw) || !std::isfinite(sh) || availW <= 0 || availH <= 0) return g;
  // Fits by height first and, when too wide, by width instead, centring along the slack axis.
  // Example: 303 × 303 and A4 give avail 300, w = trunc(300*210/297) = 212 and x = 44.
  int w = static_cast<int>(std::trunc(availH * sw / sh));
  int h = availH;
  int x = 0, y = 0;
  if (w > availW) {
    w = availW;
    h = static_cast<int>(std::trunc(availW * sh / sw));
    y = (availH - h) / 2;
  } else {
    x = (availW - w) / 2;
  }
  g.Sheet = QRect(x, y, w, h);
  // Scale comes from the truncated pixel width, so it can be slightly below the exact fit.
  g.Scale = w / sw;
  // Kept apart from Sheet so an implausible record still shows its paper.
  g.Drawable = SheetGeometryPlausible(Info);
  return g;
}

QRect TmcPvSheetModel::LabelBox(const TmcPvSheetGeometry& g, int row, int col) const {
  const double lw = static_cast<double>(LabelWidth()), lh = static_cast<double>(LabelHeight());
  // Each edge is scaled and rounded from millimetre positions: x is margin plus col label widths
  // and col gaps, and y likewise for row. Neighbouring boxes thus round consistently.
  const double x = (col * lw + static_cast<double>(Info.LeftMargin) + col * static_cast<double>(Info.DistRows)) * g.Scale;
  const double y = (row * lh + static_cast<double>(Info.TopMargin) + row * static_cast<double>(Info.DistCols)) * g.Scale;
  const int left = RoundPx(x) + g.Sheet.left(), top = RoundPx(y) + g.Sheet.top();
  const int right = RoundPx(x + lw * g.Scale) + g.Sheet.left(), bottom = RoundPx(y + lh * g.Scale) + g.Sheet.top();
  return QRect(QPoint(left, top), QPoint(right, bottom));  // both edges belong to the box
}

// Returns nothing when the record can't be drawn. Otherwise it returns the first box in scan order
// that contains the point, so a point on an edge shared by two inclusive boxes goes to the earlier
// one.
std::optional<TmcLabelPos> TmcPvSheetModel::LabelAt(QSize control, QPoint point) const {
  const TmcPvSheetGeometry g = Geometry(control);
  if (!g.Drawable) return std::nullopt;
  for (int r = 0; r < Info.LabelCols; ++r)
    for (int c = 0; c < Info.LabelRows; ++c)
      if (LabelBox(g, r, c).contains(point)) return TmcLabelPos{r, c};
  return std::nullopt;
}

// Returns false without changing Info when the position is the same.
bool TmcPvSheetModel::SetStartPosition(int row, int col) {
  if (row == Info.StartRow && col == Info.StartCol) return false;
  Info.StartRow = row;
  Info.StartCol = col;
  return true;
}

void TmcPvSheetModel::Paint(QPainter& p, QSize control) const {
  p.save();
  // The whole control is painted, even when no sheet fits.
  p.fillRect(QRect(QPoint(0, 0), control), ToQColor(Background));
  const TmcPvSheetGeometry g = Geometry(control);
  if (g.Sheet.isEmpty()) {
    p.restore();
    return;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(ToQColor(Info.ShadowColor));
  p.drawRect(g.Sheet.translated(3, 3));
  p.setBrush(ToQColor(Info.SheetColor));
  p.drawRect(g.Sheet);
  if (!g.Drawable) {
    p.restore();
    return;
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPen outline(QColor(96, 96, 96), 1);
  // Start position as a linear index, StartRow * LabelRows + StartCol. Every label whose index r *
  // LabelRows + c is smaller is drawn as skipped.
  const int start = Info.StartRow * Info.LabelRows + Info.StartCol;
  const double rw = static_cast<double>(Info.RoundWidth) * g.Scale, rh = static_cast<double>(Info.RoundHeight) * g.Scale;
  for (int r = 0; r < Info.LabelCols; ++r) {
    for (int c = 0; c < Info.LabelRows; ++c) {
      const QRect box = LabelBox(g, r, c);
      // One pixel narrower and shorter than the inclusive box, so the 1-pixel outline stays within
      // it.
      const QRectF shape(box.left(), box.top(), box.width() - 1, box.height() - 1);
      const bool skipped = r * Info.LabelRows + c < start;
      p.setPen(outline);
      p.setBrush(ToQColor(skipped ? kSilver : Info.LabelColor));
      switch (Info.LabelStyle) {
        case stEllipse:
          p.drawEllipse(shape);
          break;
        case stImage:
          // Only labels still to be printed show the picture. A skipped one gets a silver
          // rectangle crossed in red.
          if (!Picture.isNull() && !skipped) {
            p.drawImage(shape, Picture);
          } else {
            p.drawRect(shape);
          }
          if (skipped) {
            p.setPen(QPen(Qt::red, 1));
            p.drawLine(shape.topLeft(), shape.bottomRight());
            p.drawLine(shape.topRight(), shape.bottomLeft());
          }
          break;
        default:
          p.drawRoundedRect(shape, rw, rh);
          break;
      }
      if (Info.HoleStyle == hsNone) continue;
      // The hole is placed relative to the label's top-left in scaled millimetres. It is outlined
      // with no fill: an ellipse, or a rounded rectangle for any other hole style.
      const QRectF hole(shape.left() + static_cast<double>(Info.HoleLeft) * g.Scale,
                        shape.top() + static_cast<double>(Info.HoleTop) * g.Scale,
                        static_cast<double>(Info.HoleWidth) * g.Scale, static_cast<double>(Info.HoleHeight) * g.Scale);
      p.setPen(outline);
      p.setBrush(Qt::NoBrush);
      if (Info.HoleStyle == hsEllipse)
        p.drawEllipse(hole);
      else
        p.drawRoundedRect(hole, static_cast<double>(Info.HoleRoundWidth) * g.Scale,
                          static_cast<double>(Info.HoleRoundHeight) * g.Scale);
    }
  }
  p.restore();
}

}  // namespace mc
