#include "designer/ui/MCRuler.h"

#include <QtGui/QPainter>
#include <cmath>

#include "designer/MCDesigner.h"

TMCRuler::TMCRuler(TmcDesigner* designer, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), designer_(designer), orientation_(orientation) {
  setObjectName(orientation == Qt::Horizontal ? QStringLiteral("TopRuler") : QStringLiteral("LeftRuler"));
  connect(designer_, &TmcDesigner::RulerChanged, this, qOverload<>(&QWidget::update));
  connect(designer_, &TmcDesigner::SetRulerPosition, this, [this](double x, double y) {
    const double mm = orientation_ == Qt::Horizontal ? x : y;
    const int scroll = orientation_ == Qt::Horizontal ? designer_->ScrollX() : designer_->ScrollY();
    MarkPosition(static_cast<int>(std::lround(designer_->MmToPixels(mm) - scroll)));
  });
  QFont f = font();
  f.setPixelSize(9);
  setFont(f);
}

QSize TMCRuler::sizeHint() const { return orientation_ == Qt::Horizontal ? QSize(100, 20) : QSize(20, 100); }

void TMCRuler::MarkPosition(int pixel) {
  mark_ = pixel;
  update();
}

void TMCRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  p.setPen(QPen(Qt::black, 1));  // the scale
  const bool horizontal = orientation_ == Qt::Horizontal;
  const int length = horizontal ? width() : height();
  const int depth = horizontal ? height() : width();
  const int scroll = horizontal ? designer_->ScrollX() : designer_->ScrollY();
  const bool inch = designer_->RulerUnit() == ruInch;
  // One tick per millimetre, or per sixteenth of an inch.
  const long double step = inch ? 25.4L / 16 : 1.0L;
  const int ticksPerLabel = inch ? 16 : 10;
  const long double pixelsPerTick = designer_->PixelsPerInch() / 25.4L * designer_->Zoom() / 100.0L * step;
  const int skip = pixelsPerTick < 3 ? (pixelsPerTick < 1.5L ? 4 : 2) : 1;
  for (int i = 0;; i += skip) {
    const int pos = static_cast<int>(std::lround(static_cast<double>(i * pixelsPerTick))) - scroll;
    if (pos > length) break;
    if (pos < 0) continue;
    int tick = depth / 5;
    if (i % ticksPerLabel == 0) {
      tick = depth / 2;
      const QString label = QString::number(i / ticksPerLabel);
      if (horizontal)
        p.drawText(pos + 2, depth / 2 - 1, label);
      else
        p.drawText(1, pos + 10, label);
    } else if (i % (ticksPerLabel / 2) == 0) {
      tick = depth / 3;
    }
    if (horizontal)
      p.drawLine(pos, depth - tick, pos, depth);
    else
      p.drawLine(depth - tick, pos, depth, pos);
  }
  if (mark_ >= 0) {
    p.setPen(QPen(Qt::blue, 1));  // the pointer marker
    if (horizontal)
      p.drawLine(mark_, 0, mark_, depth);
    else
      p.drawLine(0, mark_, depth, mark_);
  }
}
