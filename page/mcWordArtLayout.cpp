/*
 * Turns a word-art description into a list of positioned, rotated text pieces and then paints that
 * list, so layout and drawing stay separate. LayoutWordArt either centres the whole caption as one
 * rotated piece or splits it into grapheme clusters placed one by one around a circle. AddShadows
 * pushes each shadow piece before the text piece it belongs to. PaintWordArt then draws the pieces
 * in list order, so the text lands on top of its shadows. Angles are kept throughout as integer
 * tenths of a degree, counter-clockwise.
 */
#include "page/mcWordArtLayout.h"

#include <QtCore/QStringList>
#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// 1800 tenths make half a turn, so 900 tenths give pi/2.
long double TenthsToRadians(long double tenths) { return tenths * kPi / 1800.0L; }

int RoundInt(long double v) { return static_cast<int>(mc::Round(v)); }
int TruncInt(long double v) { return static_cast<int>(mc::Trunc(v)); }

// Splits on grapheme boundaries so that a base letter and its combining marks stay one piece on
// the arc. The loop ends when toNextBoundary returns -1, and any text after the last boundary is
// appended so nothing is lost.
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

// A cap on the number of 3D shadow steps drawn.
constexpr int kMax3DSteps = 3000;

// An angle in degrees as tenths of a degree, reduced to one turn (a damaged file's angle of
// billions of degrees turns the text as its remainder does, without overflowing).
int Tenths(int degrees) { return degrees % 360 * 10; }

// Shadow pieces for text drawn at pos with escapement e (tenths): one flat shadow, or the 3D steps.
void AddShadows(std::vector<TWordArtPiece>& pieces, const TWordArtSpec& art, const QString& text, QPoint pos,
                int escapement, long double thetaTenths, const std::function<int(long double)>& mmToPixels) {
  // The pieces go in the direction theta, counter-clockwise, so y is subtracted: screen y grows
  // downwards.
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
  // With fewer than 2 steps, the per-step distance below would divide by zero.
  if (n < 2) return;
  QPoint last(0, 0);
  // Goes from the farthest step to the nearest so that nearer copies paint over farther ones.
  // BlendColor gives ShadowColor at k = n-1 and Shadow3DColor at k = 1. Steps that round to the
  // previous pixel position are dropped.
  for (int k = n - 1; k >= 1; --k) {
    const int d = mmToPixels(art.ShadowDistance / (n - 1) * k);
    const QPoint p(pos.x() + RoundInt(c * d), pos.y() - RoundInt(s * d));
    if (p == last) continue;
    last = p;
    pieces.push_back({text, p, escapement, BlendColor(art.Shadow3DColor, art.ShadowColor, n - 1, k), true});
  }
}

}  // namespace

// BlendColor works channel by channel on the RGB form, in byte order. Example: channel 0 → 200
// with n = 4 and k = 2 gives 0 + 2*200/4 = 100. Each result is clamped to 0..255.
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
    // p0 is chosen so the rotated text box is centred in w × h. At angle 0 it is ((w-wt)/2,
    // (h-ht)/2); p1..p3 then follow the baseline and its normal.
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
  // Circumference of the circle through the middle of the text band. A glyph of width x therefore
  // spans x*3600/circle tenths.
  const long double circle = (r - ht / 2.0L) * 2 * kPi;
  // !(circle > 0) also rejects NaN. Returning here leaves Empty true, so nothing is painted.
  if (art.Text.trimmed().isEmpty() || !(circle > 0)) return layout;
  layout.Empty = false;
  // Starts half the caption's span before 90°, which centres the text at the top, offset by the
  // rotation. Example: wt = 600 and circle = 3600 give 300 tenths, so the start is 1200 when there
  // is no rotation.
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
  // The rounded glyph spans add up to a whole turn or more, so the text closes the circle.
  layout.FullCircle = total >= 3600;

  auto place = [&](const QString& ch, int a, int e, int radius) {
    const long double rad = TenthsToRadians(a);
    const QPoint pos(r + RoundInt(std::cos(rad) * radius), r - RoundInt(std::sin(rad) * radius));
    AddShadows(layout.Pieces, art, ch, pos, e, static_cast<long double>(e) + Tenths(art.ShadowAngle), mmToPixels);
    layout.Pieces.push_back({ch, pos, e, art.TextColor, false});
  };
  if (art.ArcDirection == adCW) {
    for (int i = 0; i < chars.size(); ++i) {
      // Clockwise text stands on the outer radius r. The escapement is the tangent at the glyph's
      // middle (angle minus half its span, minus 90°).
      const int e = angle - RoundInt(widths[i] * 1800.0L / circle) - 900;
      place(chars[i], angle, e, r);
      angle -= RoundInt(widths[i] * 3600.0L / circle);
    }
  } else {
    // Counter-clockwise text runs in reverse order on the inner radius r - ht. Each step first
    // moves the angle back by the glyph's span, so every glyph's start edge lies at the new angle.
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
    // Qt rotates clockwise on a y-down surface, so the counter-clockwise escapement is negated.
    painter.rotate(-piece.Escapement / 10.0);
    painter.setPen(mc::ObjectColor(piece.Color));
    // Pos is the top-left of the cell and drawText takes a baseline, hence the offset by the
    // ascent.
    painter.drawText(QPoint(0, ascent), piece.Text);
    painter.restore();
  }
  if (art.ShowGuide) PaintWordArtGuides(painter, layout, art);
  painter.restore();
}

void PaintWordArtGuides(QPainter& painter, const TWordArtLayout& layout, const TWordArtStyle& art) {
  if (layout.Empty || art.WordartType != wtArc) return;
  painter.save();
  const int r = layout.Radius, ht = layout.TextHeight;
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(mc::ObjectColor(mc::clSilver), 0, Qt::DotLine));
  painter.drawEllipse(QRect(0, 0, 2 * r, 2 * r));
  // The inner circle marks the inner edge of the text band. It is drawn only while that radius is
  // still positive.
  if (ht < r) painter.drawEllipse(QRect(ht, ht, 2 * (r - ht), 2 * (r - ht)));
  painter.setPen(QPen(mc::ObjectColor(mc::clSilver), 0, Qt::DashDotLine));
  // Four spokes, 90° apart, start at the rotation angle.
  for (int k = 0; k < 4; ++k) {
    const long double rad = TenthsToRadians(static_cast<long double>(Tenths(art.RotateAngle)) + 900.0L * k);
    painter.drawLine(QPoint(r, r), QPoint(r + RoundInt(std::cos(rad) * r), r - RoundInt(std::sin(rad) * r)));
  }
  painter.restore();
}
