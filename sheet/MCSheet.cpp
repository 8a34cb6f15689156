// SPDX-License-Identifier: GPL-2.0-or-later
#include "sheet/MCSheet.h"

#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <stdexcept>

#include "image/MCPicture.h"

// The labels across share what is left after both margins and the gaps between them. With
// SheetWidth 210, margins 5 and 5, two labels across and DistRows 2, each label is (210 - 10 - 2)
// / 2 = 99 mm.
long double TmcSheetInfo::LabelWidth() const {
  return (SheetWidth - LeftMargin - RightMargin - (LabelRows - 1) * DistRows) / LabelRows;
}

long double TmcSheetInfo::LabelHeight() const {
  return (SheetHeight - TopMargin - BottomMargin - (LabelCols - 1) * DistCols) / LabelCols;
}

// Each step moves one label plus one gap: in the example above, LabelLeft(1) = 5 + (99 + 2) = 106.
long double TmcSheetInfo::LabelLeft(int i) const { return LeftMargin + i * (LabelWidth() + DistRows); }
long double TmcSheetInfo::LabelTop(int j) const { return TopMargin + j * (LabelHeight() + DistCols); }

TMCSheet::TMCSheet() = default;

// Each setter that changes what is shown calls Notify so the Changed callback can repaint;
// SetCatalogNames does not.
void TMCSheet::SetVisible(bool v) {
  visible_ = v;
  Notify();
}

void TMCSheet::SetStyle(TmcSheetStyle s) {
  style_ = s;
  Notify();
}

void TMCSheet::SetBrushColor(mc::TColor c) {
  BrushColor = c;
  Notify();
}

void TMCSheet::SetPicture(bool landscape) {
  landscapePicture_ = landscape;
  Notify();
}

void TMCSheet::Assign(const TMCSheet& other) {
  Width = other.Width;
  Height = other.Height;
  Notify();
}

void TMCSheet::SetCatalogNames(const QString& company, const QString& type, const QString& label) {
  CatalogCompany = company;
  CatalogType = type;
  CatalogLabel = label;
}

namespace {

// A rounded rectangle as the region calls make it: corner ellipse ew x eh pixels.
QPainterPath RoundRectPath(int x1, int y1, int x2, int y2, int ew, int eh) {
  QPainterPath path;
  const QRectF r(x1, y1, x2 - x1, y2 - y1);
  // A zero or negative ellipse size gives a plain rectangle; otherwise half the ellipse size is
  // used as the corner radius in pixels.
  if (ew <= 0 || eh <= 0)
    path.addRect(r);
  else
    path.addRoundedRect(r, ew / 2.0, eh / 2.0, Qt::AbsoluteSize);
  return path;
}

}  // namespace

QPainterPath TMCSheet::Region(int zoom, int ppi, int hs, int vs) const {
  if (!visible_) return {};
  auto px = [&](long double mm) { return mc::MmToPixels(mm, zoom, ppi); };
  QPainterPath label;
  const int w = px(Width), h = px(Height);
  switch (style_) {
    case stRectangle:
      // RoundWidth is doubled into an ellipse size here and halved again in RoundRectPath, so the
      // corner radius is RoundWidth in pixels, up to rounding.
      label = RoundRectPath(-hs, -vs, w - hs, h - vs, px(2 * RoundWidth), px(2 * RoundHeight));
      break;
    case stEllipse:
      label.addEllipse(QRectF(-hs, -vs, w, h));
      break;
    case stImage:
      label.addRect(QRectF(-hs, -vs, w, h));
      break;
  }
  if (HoleStyle == hsNone) return label;
  // The hole is placed in millimetres from the label's corner and shifted by the same hs, vs as
  // the label.
  const int hx1 = px(HoleLeft) - hs, hy1 = px(HoleTop) - vs;
  const int hx2 = px(HoleLeft + HoleWidth) - hs, hy2 = px(HoleTop + HoleHeight) - vs;
  QPainterPath hole;
  if (HoleStyle == hsRectangle)
    hole = RoundRectPath(hx1, hy1, hx2, hy2, px(2 * HoleRoundWidth), px(2 * HoleRoundHeight));
  else
    hole.addEllipse(QRectF(hx1, hy1, hx2 - hx1, hy2 - hy1));
  return label.subtracted(hole);
}

void TMCSheet::PaintFace(QPainter& p, const QPainterPath& region, int zoom, int ppi, int hs, int vs) const {
  if (!visible_ || region.isEmpty()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  // The rectangle is 3 pixels larger than the label to match the shadow offset; the picture is
  // scaled into it and clipped to the region.
  const QRect client(-hs, -vs, mc::MmToPixels(Width, zoom, ppi) + 3, mc::MmToPixels(Height, zoom, ppi) + 3);
  if (style_ == stImage) {
    p.setClipPath(region);
    const QImage& pic = Picture();
    if (!pic.isNull())
      p.drawImage(client, pic);
    else
      p.fillRect(client, mc::ToQColor(BrushColor));
  } else {
    // The shadow is filled first, 3 pixels right and down, and the face is filled over it, so only
    // the shadow's lower and right rim shows.
    p.fillPath(region.translated(3, 3), mc::ToQColor(ShadowColor));
    p.fillPath(region, mc::ToQColor(BrushColor));
  }
  p.restore();
}

QString PortraitPicturePath(const TmcSheetInfo& info) {
  const QString p = info.ImagePath.trimmed();
  return (!p.isEmpty() && QFileInfo(p).isFile()) ? p : QString();
}

QString LandscapePicturePath(const QString& portraitPath) {
  if (portraitPath.isEmpty()) return {};
  // The underscore goes before the last four characters: label.bmp becomes label_.bmp.
  const QString l = portraitPath.left(portraitPath.size() - 4) + QLatin1Char('_') + portraitPath.right(4);
  return QFileInfo(l).isFile() ? l : QString();
}

namespace {
// A picture that cannot be read (not a picture, damaged, too large) is treated as a missing
// one: the label shows its colour and the design stays usable.
// Any picture the picture layer reads serves (bitmaps, icons, metafiles, JPEG, GIF).
QImage LoadPicture(const QString& path) { return TMCPicture::FromFile(path).Picture.Image(); }
}  // namespace

// The portrait branch fills only Picture_P and the landscape branch only Picture_L, so the picture
// of the other orientation keeps its earlier value.
void LayoutSheetShape(TMCSheet& s, const TmcSheetInfo& r, bool landscape) {
  const QString P = PortraitPicturePath(r);
  const QString L = LandscapePicturePath(P);
  s.HoleStyle = r.HoleStyle;
  if (!landscape) {
    s.Width = r.LabelWidth();
    s.Height = r.LabelHeight();
    s.RoundWidth = r.RoundWidth;
    s.RoundHeight = r.RoundHeight;
    s.HoleLeft = r.HoleLeft;
    s.HoleTop = r.HoleTop;
    s.HoleWidth = r.HoleWidth;
    s.HoleHeight = r.HoleHeight;
    s.HoleRoundWidth = r.HoleRoundWidth;
    s.HoleRoundHeight = r.HoleRoundHeight;
    if (s.Style() != stImage || P.isEmpty())
      s.Picture_P = QImage();
    else
      s.Picture_P = LoadPicture(P);
  } else {
    // In landscape, the label's sizes, corner sizes and hole sizes swap. The hole's distance from
    // the right edge becomes its distance from the top: a hole at left 10, width 5, on a 90 mm
    // label lies 90 - 10 - 5 = 75 mm down.
    s.Width = r.LabelHeight();
    s.Height = r.LabelWidth();
    s.RoundWidth = r.RoundHeight;
    s.RoundHeight = r.RoundWidth;
    s.HoleLeft = r.HoleTop;
    s.HoleTop = r.LabelWidth() - r.HoleLeft - r.HoleWidth;
    s.HoleWidth = r.HoleHeight;
    s.HoleHeight = r.HoleWidth;
    s.HoleRoundWidth = r.HoleRoundHeight;
    s.HoleRoundHeight = r.HoleRoundWidth;
    // Image style falls back to the portrait picture when there is no landscape file, and to no
    // picture when neither file exists.
    if (s.Style() != stImage)
      s.Picture_L = QImage();
    else if (!L.isEmpty())
      s.Picture_L = LoadPicture(L);
    else if (!P.isEmpty())
      s.Picture_L = LoadPicture(P);
    else
      s.Picture_L = QImage();
  }
  // Switches the picture in use to the orientation just laid out, which also notifies.
  s.SetPicture(landscape);
}
