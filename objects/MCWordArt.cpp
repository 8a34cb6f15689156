/*
 * Implements the word-art label: its caption, font, alignment and TWordArtStyle are copied to and
 * from the property dialog, laid out in screen pixels for hit testing, and recorded to the canvas.
 * Line-type art acts like a plain label when fitting, and it is hit tested against its text box.
 * Other types lie along a circle in a square box, so fitting and centring make the box square and
 * hit testing checks a ring sector.
 */
#include "objects/MCWordArt.h"

#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QFontMetrics>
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
  // The stored style is sliced into the spec's TWordArtStyle base, then the text and colour are
  // added.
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
  // ReflowLines runs before Repaint so the repaint uses the new caption's lines.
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

bool TMCWordArt::HitTest(int x, int y) const {
  if (!Visible()) return false;
  const QRect b = BoundsRect();
  const QPoint p(x - b.x(), y - b.y());
  if (p.x() < 0 || p.y() < 0 || p.x() >= b.width() || p.y() >= b.height()) return false;
  const TWordArtLayout l = Layout(b.width(), b.height());
  if (Art.WordartType == wtLine) return l.TextBox.containsPoint(p, Qt::OddEvenFill);
  if (l.Empty) return false;
  // The circle's centre is (Radius, Radius) in box pixels, with y flipped to point upward.
  const long double dx = p.x() - l.Radius, dy = l.Radius - p.y();
  const long double dist = std::hypot(dx, dy);
  // Only the ring one text height deep inside the radius is hit.
  if (dist > l.Radius || dist < l.Radius - l.TextHeight) return false;
  if (l.FullCircle) return true;
  // Angles are in tenths of a degree. fromEnd is the angle past SpanEnd, wrapped into [0, 3600).
  // For example, SpanEnd 900, SpanStart 2700 and a point at 1800 give 900 ≤ 1800, which is a hit.
  const long double angle = std::atan2(dy, dx) * 1800.0L / std::numbers::pi_v<long double>;
  long double fromEnd = std::fmod(angle - l.SpanEnd, 3600.0L);
  if (fromEnd < 0) fromEnd += 3600.0L;
  return fromEnd <= l.SpanStart - l.SpanEnd;
}

void TMCWordArt::FitToLabel() {
  if (Art.WordartType == wtLine) {
    TMCCustomLabel::FitToLabel();
    return;
  }
  const long double lw = LabelWidth(), lh = LabelHeight();
  // The side is the smaller label dimension less 0.6 mm, centred on the label. For example, a 50 ×
  // 30 label gives a 29.4 square at (10.3, 0.3).
  const long double side = std::min(lw, lh) - 0.6L;
  SetObjectBounds((lw - side) / 2, (lh - side) / 2, side, side);
  RefreshHandles();
}

void TMCWordArt::CenterOnLabel() {
  if (Art.WordartType == wtLine) {
    TMCCustomLabel::CenterOnLabel();
    return;
  }
  // The box is shrunk to a square of its smaller side, then centred.
  const long double side = std::min(FWidth, FHeight);
  SetObjectBounds((LabelWidth() - side) / 2, (LabelHeight() - side) / 2, side, side);
  RefreshHandles();
}
