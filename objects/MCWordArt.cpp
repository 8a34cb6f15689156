#include "objects/MCWordArt.h"

#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QFontMetrics>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "print/mcObjectPrint.h"
#include "print/mcTypes.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

long double TenthsToRadians(long double tenths) { return tenths * kPi / 1800.0L; }

int RoundInt(long double v) { return static_cast<int>(mc::Round(v)); }
int TruncInt(long double v) { return static_cast<int>(mc::Trunc(v)); }

QStringList Clusters(const QString& s) {
  QStringList parts;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
  qsizetype start = 0;
  qsizetype p = finder.toNextBoundary();
  while (p > 0) {
    parts.append(s.mid(start, p - start));
    start = p;
    p = finder.toNextBoundary();
  }
  if (start < s.size()) parts.append(s.mid(start));
  return parts;
}

constexpr int kMax3DSteps = 3000;

// An angle in degrees as tenths of a degree, reduced to one turn (a damaged file's angle of
// billions of degrees turns the text as its remainder does, without overflowing).
int Tenths(int degrees) { return degrees % 360 * 10; }

// Shadow pieces for text drawn at pos with escapement e (tenths): one flat shadow, or the 3D steps.
void AddShadows(std::vector<TWordArtPiece>& pieces, const TWordArtSpec& art, const QString& text, QPoint pos,
                int escapement, long double thetaTenths, const std::function<int(long double)>& mmToPixels) {
  if (!art.ShowShadow) return;
  const long double theta = TenthsToRadians(thetaTenths);
  const long double c = std::cos(theta), s = std::sin(theta);
  if (!art.Shadow3D) {
    const int d = mmToPixels(art.ShadowDistance);
    pieces.push_back({text, QPoint(pos.x() + RoundInt(c * d), pos.y() - RoundInt(s * d)), escapement,
                      art.ShadowColor, true});
    return;
  }
  // At most the 3,000 steps the dialog offers: a damaged file's count of billions would keep
  // the loop going for minutes while drawing the same few positions.
  const int n = std::min(art.Total3DStep, kMax3DSteps);
  if (n < 2) return;
  QPoint last(0, 0);
  for (int k = n - 1; k >= 1; --k) {
    const int d = mmToPixels(art.ShadowDistance / (n - 1) * k);
    const QPoint p(pos.x() + RoundInt(c * d), pos.y() - RoundInt(s * d));
    if (p == last) continue;
    last = p;
    pieces.push_back({text, p, escapement, BlendColor(art.Shadow3DColor, art.ShadowColor, n - 1, k), true});
  }
}

}  // namespace

mc::TColor BlendColor(mc::TColor c1, mc::TColor c2, int n, int k) {
  if (n <= 1 || k <= 1) return c1;
  if (k >= n) return c2;
  const mc::TColor a = mc::ColorToRGB(c1), b = mc::ColorToRGB(c2);
  mc::TColor result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    const int v = std::clamp(x + mc::MulDiv(k, y - x, n), 0, 255);
    result |= static_cast<mc::TColor>(v) << shift;
  }
  return result;
}

TWordArtLayout LayoutWordArt(const TWordArtSpec& art, int w, int h, const QFontMetrics& metrics,
                             const std::function<int(long double)>& mmToPixels) {
  TWordArtLayout layout;
  const int wt = metrics.horizontalAdvance(art.Text);
  const int ht = metrics.height();
  layout.TextWidth = wt;
  layout.TextHeight = ht;
  if (art.WordartType == wtLine) {
    const int e = Tenths(art.Angle);
    const long double a = TenthsToRadians(e);
    const long double ca = std::cos(a), sa = std::sin(a);
    const QPoint p0(TruncInt(((w - ca * wt) - sa * ht) * 0.5L), TruncInt((sa * wt + (h - ca * ht)) * 0.5L));
    const QPoint p1 = p0 + QPoint(TruncInt(ca * wt), -TruncInt(sa * wt));
    const QPoint p2 = p1 + QPoint(TruncInt(sa * ht), TruncInt(ca * ht));
    const QPoint p3 = p0 + QPoint(TruncInt(sa * ht), TruncInt(ca * ht));
    layout.Origin = p0;
    layout.TextBox = QPolygon({p0, p1, p2, p3});
    AddShadows(layout.Pieces, art, art.Text, p0, e, static_cast<long double>(e) + Tenths(art.ShadowAngle), mmToPixels);
    layout.Pieces.push_back({art.Text, p0, e, art.TextColor, false});
    layout.Empty = art.Text.isEmpty();
    return layout;
  }

  // Arc: nothing when the caption is blank or the circle too small for the text.
  const int r = std::min(w, h) / 2;
  layout.Radius = r;
  const long double circle = (r - ht / 2.0L) * 2 * kPi;
  if (art.Text.trimmed().isEmpty() || !(circle > 0)) return layout;
  layout.Empty = false;
  int angle = Tenths(art.RotateAngle) + RoundInt(wt * 3600.0L / circle * 0.5L) + 900;
  layout.SpanStart = angle;
  const QStringList chars = Clusters(art.Text);
  std::vector<int> widths;
  int total = 0;
  for (const QString& ch : chars) {
    widths.push_back(metrics.horizontalAdvance(ch));
    total += RoundInt(widths.back() * 3600.0L / circle);
  }
  layout.SpanEnd = layout.SpanStart - total;
  layout.FullCircle = total >= 3600;

  auto place = [&](const QString& ch, int a, int e, int radius) {
    const long double rad = TenthsToRadians(a);
    const QPoint pos(r + RoundInt(std::cos(rad) * radius), r - RoundInt(std::sin(rad) * radius));
    AddShadows(layout.Pieces, art, ch, pos, e, static_cast<long double>(e) + Tenths(art.ShadowAngle), mmToPixels);
    layout.Pieces.push_back({ch, pos, e, art.TextColor, false});
  };
  if (art.ArcDirection == adCW) {
    for (int i = 0; i < chars.size(); ++i) {
      const int e = angle - RoundInt(widths[i] * 1800.0L / circle) - 900;
      place(chars[i], angle, e, r);
      angle -= RoundInt(widths[i] * 3600.0L / circle);
    }
  } else {
    for (int i = static_cast<int>(chars.size()) - 1; i >= 0; --i) {
      angle -= RoundInt(widths[i] * 3600.0L / circle);
      const int e = angle + RoundInt(widths[i] * 1800.0L / circle) - 2700;
      place(chars[i], angle, e, r - ht);
    }
  }
  return layout;
}

void PaintWordArt(QPainter& painter, const TWordArtLayout& layout, const TWordArtSpec& art, const QFont& font) {
  if (layout.Empty) return;
  painter.save();
  painter.setFont(font);
  const int ascent = QFontMetrics(font).ascent();
  for (const TWordArtPiece& piece : layout.Pieces) {
    painter.save();
    painter.translate(piece.Pos);
    painter.rotate(-piece.Escapement / 10.0);
    painter.setPen(mc::ObjectColor(piece.Color));
    painter.drawText(QPoint(0, ascent), piece.Text);
    painter.restore();
  }
  if (art.ShowGuide && art.WordartType == wtArc) {
    const int r = layout.Radius, ht = layout.TextHeight;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(mc::ObjectColor(mc::clSilver), 0, Qt::DotLine));
    painter.drawEllipse(QRect(0, 0, 2 * r, 2 * r));
    if (ht < r) painter.drawEllipse(QRect(ht, ht, 2 * (r - ht), 2 * (r - ht)));
    painter.setPen(QPen(mc::ObjectColor(mc::clSilver), 0, Qt::DashDotLine));
    for (int k = 0; k < 4; ++k) {
      const long double rad = TenthsToRadians(static_cast<long double>(Tenths(art.RotateAngle)) + 900.0L * k);
      painter.drawLine(QPoint(r, r), QPoint(r + RoundInt(std::cos(rad) * r), r - RoundInt(std::sin(rad) * r)));
    }
  }
  painter.restore();
}

// ---------------------------------------------------------------------------
// TMCWordArt

TMCWordArt::TMCWordArt() : TMCCustomLabel(otWordArt) {
  KindCaption = QStringLiteral("Wordart");
  FCaption = QStringLiteral("Enter contents");
}

bool TMCWordArt::Edit(int mode) { return mc::Editors().Edit(*this, mode); }

TWordArtSpec TMCWordArt::ArtStyle() const {
  TWordArtSpec s;
  s.Text = FCaption;
  s.WordartType = WordartType;
  s.Angle = Angle;
  s.RotateAngle = RotateAngle;
  s.ArcDirection = ArcDirection;
  s.ShowGuide = ShowGuide;
  s.ShowShadow = ShowShadow;
  s.ShadowColor = ShadowColor;
  s.ShadowAngle = ShadowAngle;
  s.ShadowDistance = ShadowDistance;
  s.Shadow3D = Shadow3D;
  s.Shadow3DColor = Shadow3DColor;
  s.Total3DStep = Total3DStep;
  s.TextColor = FFont.Color;
  return s;
}

TWordArtLayout TMCWordArt::Layout(int w, int h) const {
  return LayoutWordArt(ArtStyle(), w, h, QFontMetrics(ScreenFont()), [this](long double mm) { return MmToPixels(mm); });
}

TMCWordArtProperties TMCWordArt::WordArtProperties() const {
  TMCWordArtProperties p;
  p.Caption = FCaption;
  p.WordartType = WordartType;
  p.Font = FFont;
  p.Angle = Angle;
  p.Alignment = FAlignment;
  p.RotateAngle = RotateAngle;
  p.ArcDirection = ArcDirection;
  p.ShowGuide = ShowGuide;
  p.ShowShadow = ShowShadow;
  p.ShadowAngle = ShadowAngle;
  p.ShadowDistance = ShadowDistance;
  p.ShadowColor = ShadowColor;
  p.Shadow3D = Shadow3D;
  p.Shadow3DColor = Shadow3DColor;
  p.Total3DStep = Total3DStep;
  return p;
}

void TMCWordArt::ApplyWordArtProperties(const TMCWordArtProperties& p) {
  FCaption = p.Caption;
  WordartType = p.WordartType;
  FFont = p.Font;
  Angle = p.Angle;
  FAlignment = p.Alignment;
  RotateAngle = p.RotateAngle;
  ArcDirection = p.ArcDirection;
  ShowGuide = p.ShowGuide;
  ShowShadow = p.ShowShadow;
  ShadowAngle = p.ShadowAngle;
  ShadowDistance = p.ShadowDistance;
  ShadowColor = p.ShadowColor;
  Shadow3D = p.Shadow3D;
  Shadow3DColor = p.Shadow3DColor;
  Total3DStep = p.Total3DStep;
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
  canvas.LabelWordArt(FCaption, WordartType, x + FLeft, y + FTop, x + FLeft + FWidth, y + FTop + FHeight, Angle,
                      RotateAngle, ArcDirection, ShowShadow, ShadowColor, ShadowAngle, ShadowDistance, Shadow3D,
                      Shadow3DColor, Total3DStep, ucMillimeters, outer, inner);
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
  if (WordartType == wtLine) return l.TextBox.containsPoint(p, Qt::OddEvenFill);
  if (l.Empty) return false;
  const long double dx = p.x() - l.Radius, dy = l.Radius - p.y();
  const long double dist = std::hypot(dx, dy);
  if (dist > l.Radius || dist < l.Radius - l.TextHeight) return false;
  if (l.FullCircle) return true;
  const long double angle = std::atan2(dy, dx) * 1800.0L / kPi;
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
  if (WordartType == wtLine) {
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
  if (WordartType == wtLine) {
    TMCCustomLabel::FitToLabel();
    return;
  }
  const long double lw = LabelWidth(), lh = LabelHeight();
  const long double side = std::min(lw, lh) - 0.6L;
  SetObjectBounds((lw - side) / 2, (lh - side) / 2, side, side);
  RefreshHandles();
}

void TMCWordArt::CenterOnLabel() {
  if (WordartType == wtLine) {
    TMCCustomLabel::CenterOnLabel();
    return;
  }
  const long double side = std::min(FWidth, FHeight);
  SetObjectBounds((LabelWidth() - side) / 2, (LabelHeight() - side) / 2, side, side);
  RefreshHandles();
}
