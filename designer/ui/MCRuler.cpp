/*
 * Computes and draws a ruler's scale beside the design surface. The static ScaleTicks turns zoom,
 * unit, resolution, indent, scroll and length into tick positions, lengths and numbers, and
 * paintEvent draws them with the blue pointer mark. A ruler built for a designer copies the
 * designer's resolution, zoom, unit and scroll in FollowDesigner each time RulerChanged fires, and
 * turns its pointer reports from millimetres into a mark. Every setter ignores an unchanged value
 * and otherwise schedules a repaint.
 */
#include "designer/ui/MCRuler.h"

#include <QtGui/QPainter>

#include "base/MCUtils.h"
#include "designer/MCDesigner.h"

namespace {

// Where a tick starts across the ruler; since every tick runs to the far edge, a smaller start
// draws a longer line.
constexpr int kLongTick = 5;
constexpr int kMediumTick = 8;
constexpr int kShortTick = 12;

}  // namespace

// Starts at the program's screen resolution; the designer's own resolution replaces it once
// FollowDesigner runs.
TMCRuler::TMCRuler(QWidget* parent) : QWidget(parent), ppi_(mc::PixelsPerInch()) {
  resize(200, 20);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  setAutoFillBackground(false);
}

// The 12-pixel font set here replaces the 8-point font the delegated constructor chose.
TMCRuler::TMCRuler(TmcDesigner* designer, Qt::Orientation orientation, QWidget* parent) : TMCRuler(parent) {
  designer_ = designer;
  setObjectName(orientation == Qt::Horizontal ? QStringLiteral("TopRuler") : QStringLiteral("LeftRuler"));
  if (orientation == Qt::Vertical) SetRulerKind(rkLeft);
  QFont f = font();
  f.setPixelSize(12);  // the design window's rulers use 12-pixel numbers
  setFont(f);
  FollowDesigner();
  connect(designer_, &TmcDesigner::RulerChanged, this, &TMCRuler::FollowDesigner);
  // Example: 10 mm at zoom 100 and 96 ppi is Round(37.795) = 38 pixels; with the scroll at 20 the
  // mark goes to 18. A result below zero is dropped by MarkPosition.
  connect(designer_, &TmcDesigner::SetRulerPosition, this, [this](double x, double y) {
    // The designer reports millimetres from the label corner; the marker wants client pixels.
    const double mm = kind_ == rkTop ? x : y;
    MarkPosition(mc::MmToPixelsSigned(mm, zoom_, ppi_) - scroll_);
  });
}

// The scroll axis follows the ruler's kind: horizontal scroll for the top ruler, vertical for the
// left one.
void TMCRuler::FollowDesigner() {
  SetPixelsPerInch(designer_->PixelsPerInch());
  SetZoom(designer_->Zoom());
  SetRulerUnit(designer_->RulerUnit());
  SetScroll(kind_ == rkTop ? designer_->ScrollX() : designer_->ScrollY());
}

void TMCRuler::SetZoom(int zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  update();
}

void TMCRuler::SetRulerKind(TRulerKind kind) {
  if (kind == kind_) return;
  kind_ = kind;
  if (kind == rkLeft) {
    if (width() > 20) resize(height(), width());
  } else {
    resize(height(), width());
  }
  update();
}

void TMCRuler::SetRulerUnit(TRulerUnit unit) {
  if (unit == unit_) return;
  unit_ = unit;
  update();
}

void TMCRuler::SetIndent(int indent) {
  if (indent == indent_) return;
  indent_ = indent;
  update();
}

void TMCRuler::SetScroll(int scroll) {
  if (scroll == scroll_) return;
  scroll_ = scroll;
  update();
}

// A resolution of zero or less is refused and the previous one kept.
void TMCRuler::SetPixelsPerInch(int ppi) {
  if (ppi == ppi_ || ppi <= 0) return;
  ppi_ = ppi;
  update();
}

// Because negative positions are refused, no call can bring the mark back to -1 once one is set.
void TMCRuler::MarkPosition(int p) {
  if (p == mark_ || p < 0) return;
  mark_ = p;
  update();
}

QSize TMCRuler::sizeHint() const { return kind_ == rkTop ? QSize(200, 20) : QSize(20, 200); }

// s is one unit in pixels. At 96 ppi and zoom 100 in millimetres, s = 3.7795, the zoom lies in
// 70..149 (band 1) and the step is 2 mm. Every fifth tick (10 mm) is long and numbered i / 5 in
// centimetres: i = 5 gives Round(37.795) = 38 pixels and the number 1. Band 0 steps 5 units and
// numbers every second tick. Band 2 steps 1 unit, numbers every tenth tick and draws a medium tick
// every fifth.
std::vector<TMCRuler::TTick> TMCRuler::ScaleTicks(int zoom, TRulerUnit unit, int ppi, int indent, int scroll,
                                                  int length) {
  std::vector<TTick> ticks;
  // With zoom or ppi at zero or below, s would not be positive, so p would never reach length and
  // the loop would not end.
  if (zoom <= 0 || ppi <= 0) return ticks;
  // One unit: a millimetre, or a tenth of an inch.
  const long double s = unit == ruInch ? ppi / 10.0L * zoom / 100.0L : ppi / 25.4L * zoom / 100.0L;
  const int lower = unit == ruInch ? 30 : 70;
  const int upper = unit == ruInch ? 69 : 149;
  const int band = zoom < lower ? 0 : zoom > upper ? 2 : 1;
  const int step = band == 0 ? 5 : band == 2 ? 1 : 2;  // units between two ticks
  for (long long i = 0;; ++i) {
    const long double units = static_cast<long double>(step) * i;
    const long long p = indent + mc::Round(s * units) - scroll;
    if (p >= length) break;
    // Ticks scrolled off before the indent are skipped, but the loop goes on, because later ticks
    // still lie ahead.
    if (p < indent) continue;
    TTick t;
    t.Pos = static_cast<int>(p);
    switch (band) {
      case 0:
        if (i % 2 == 0) {
          t.Start = kLongTick;
          t.Number = static_cast<int>(i / 2);
        }
        break;
      case 2:
        if (i % 10 == 0) {
          t.Start = kLongTick;
          t.Number = static_cast<int>(i / 10);
        } else if (i % 5 == 0) {
          t.Start = kMediumTick;
        }
        break;
      default:
        if (i % 5 == 0) {
          t.Start = kLongTick;
          t.Number = static_cast<int>(i / 5);
        }
        break;
    }
    ticks.push_back(t);
  }
  return ticks;
}

std::vector<TMCRuler::TTick> TMCRuler::Ticks() const {
  return ScaleTicks(zoom_, unit_, ppi_, indent_, scroll_, Length());
}

// Numbers are drawn two pixels past their tick, to its right on the top ruler and below it on the
// left ruler.
void TMCRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  const bool top = kind_ == rkTop;
  for (const TTick& t : Ticks()) {
    if (top) {
      p.drawLine(t.Pos, t.Start, t.Pos, height() - 1);
      if (t.Number >= 0)
        p.drawText(QRect(t.Pos + 2, 2, 60, height() - 2), Qt::AlignLeft | Qt::AlignTop, QString::number(t.Number));
    } else {
      p.drawLine(t.Start, t.Pos, width() - 1, t.Pos);
      if (t.Number >= 0)
        p.drawText(QRect(0, t.Pos + 2, width(), 40), Qt::AlignLeft | Qt::AlignTop, QString::number(t.Number));
    }
  }
  // The mark is drawn after the ticks, so it lies on top of them, offset by the indent like the
  // scale's zero.
  if (mark_ >= 0) {
    p.setPen(QPen(Qt::blue, 1, Qt::SolidLine));
    const int at = indent_ + mark_;
    if (top)
      p.drawLine(at, 0, at, height() - 1);
    else
      p.drawLine(0, at, width() - 1, at);
  }
}
