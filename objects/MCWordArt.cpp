// SPDX-License-Identifier: GPL-2.0-or-later
#include "objects/MCWordArt.h"

#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QFontMetrics>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "objects/MCObjectPrint.h"
#include "page/mcTypes.h"

// ---------------------------------------------------------------------------
// TMCWordArt

TMCWordArt::TMCWordArt() : TMCCustomLabel(otWordArt) {
  FCaption = QStringLiteral("Enter contents");
}

bool TMCWordArt::Edit(int mode) { return mc::Editors().Edit(*this, mode); }

TWordArtSpec TMCWordArt::ArtStyle() const {
  TWordArtSpec s;
  static_cast<TWordArtStyle&>(s) = Art;
  s.Text = FCaption;
  s.TextColor = FFont.Color;
  return s;
}

TWordArtLayout TMCWordArt::Layout(int w, int h) const {
  return LayoutWordArt(ArtStyle(), w, h, QFontMetrics(ScreenFont()), [this](long double mm) { return MmToPixels(mm); });
}

TMCWordArtProperties TMCWordArt::WordArtProperties() const {
  TMCWordArtProperties p;
  static_cast<TWordArtStyle&>(p) = Art;
  p.Caption = FCaption;
  p.Font = FFont;
  p.Alignment = FAlignment;
  return p;
}

void TMCWordArt::ApplyWordArtProperties(const TMCWordArtProperties& p) {
  Art = p;
  FCaption = p.Caption;
  FFont = p.Font;
  FAlignment = p.Alignment;
  ReflowLines();
  Repaint();
  MarkModified();
}

void TMCWordArt::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                       long double clipAdjustY) {
  TMCGraphic::Print(canvas, x, y, clipAdjustX, clipAdjustY);
  TmcClipShape outer, inner;
  LabelClip(x, y, clipAdjustX, clipAdjustY, outer, inner);
  canvas.Font = mc::ToCanvasFont(FFont);
  canvas.LabelWordArt(FCaption, Art, x + FLeft, y + FTop, x + FLeft + FWidth, y + FTop + FHeight, ucMillimeters, outer,
                      inner);
}

void TMCWordArt::PaintControl(QPainter& painter, const QRect& client) {
  if (!FTransparent) painter.fillRect(client, mc::ObjectColor(FColor));
  PaintWordArt(painter, Layout(client.width(), client.height()), ArtStyle(), ScreenFont());
}

bool TMCWordArt::HitTest(int x, int y) const {
  if (!Visible()) return false;
  const QRect b = BoundsRect();
  const QPoint p(x - b.x(), y - b.y());
  if (p.x() < 0 || p.y() < 0 || p.x() >= b.width() || p.y() >= b.height()) return false;
  const TWordArtLayout l = Layout(b.width(), b.height());
  if (Art.WordartType == wtLine) return l.TextBox.containsPoint(p, Qt::OddEvenFill);
  if (l.Empty) return false;
  const long double dx = p.x() - l.Radius, dy = l.Radius - p.y();
  const long double dist = std::hypot(dx, dy);
  if (dist > l.Radius || dist < l.Radius - l.TextHeight) return false;
  if (l.FullCircle) return true;
  const long double angle = std::atan2(dy, dx) * 1800.0L / std::numbers::pi_v<long double>;
  long double fromEnd = std::fmod(angle - l.SpanEnd, 3600.0L);
  if (fromEnd < 0) fromEnd += 3600.0L;
  return fromEnd <= l.SpanStart - l.SpanEnd;
}

void TMCWordArt::PaintDragFrame(QPainter& painter, const QRect& r) const {
  const QRect n = r.normalized();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster)
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  painter.drawRect(QRectF(n.x() + 0.5, n.y() + 0.5, std::max(0, n.width() - 1), std::max(0, n.height() - 1)));
  const TWordArtLayout l = Layout(n.width(), n.height());
  painter.translate(n.topLeft());
  if (Art.WordartType == wtLine) {
    painter.drawPolygon(l.TextBox);
  } else if (!l.Empty) {
    const int rad = l.Radius, inner = l.Radius - l.TextHeight;
    const QRect outerBox(0, 0, 2 * rad, 2 * rad);
    const QRect innerBox(rad - inner, rad - inner, 2 * inner, 2 * inner);
    if (l.FullCircle) {
      painter.drawEllipse(outerBox);
      if (inner > 0) painter.drawEllipse(innerBox);
    } else {
      const int start = l.SpanEnd * 16 / 10, span = (l.SpanStart - l.SpanEnd) * 16 / 10;
      painter.drawPie(outerBox, start, span);
      if (inner > 0) painter.drawArc(innerBox, start, span);
    }
  }
  painter.restore();
}

void TMCWordArt::FitToLabel() {
  if (Art.WordartType == wtLine) {
    TMCCustomLabel::FitToLabel();
    return;
  }
  const long double lw = LabelWidth(), lh = LabelHeight();
  const long double side = std::min(lw, lh) - 0.6L;
  SetObjectBounds((lw - side) / 2, (lh - side) / 2, side, side);
  RefreshHandles();
}

void TMCWordArt::CenterOnLabel() {
  if (Art.WordartType == wtLine) {
    TMCCustomLabel::CenterOnLabel();
    return;
  }
  const long double side = std::min(FWidth, FHeight);
  SetObjectBounds((LabelWidth() - side) / 2, (LabelHeight() - side) / 2, side, side);
  RefreshHandles();
}
