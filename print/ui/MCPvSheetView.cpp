// SPDX-License-Identifier: GPL-2.0-or-later
#include "print/ui/MCPvSheetView.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace mc {

TmcPvSheet::TmcPvSheet(QWidget* parent) : QWidget(parent) {
  resize(213, 300);
  model_.Info.SheetColor = FromQColor(palette().color(QPalette::ToolTipBase));
  model_.Background = FromQColor(palette().color(QPalette::Window));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TmcPvSheet::Changed() {
  if (paintEnabled_) update();
}

void TmcPvSheet::SetSheetInfo(const TmcSheetInfo& info) {
  model_.Info = info;
  Changed();
}

void TmcPvSheet::SetPicture(const QImage& picture) {
  model_.Picture = picture;
  Changed();
}

void TmcPvSheet::Reset() {
  model_.Reset();
  Changed();
}

void TmcPvSheet::Assign(const TmcPvSheet& other) {
  model_.Info = other.model_.Info;
  model_.Picture = other.model_.Picture;
  Changed();
}

void TmcPvSheet::SetAcceptFirstLabelPos(bool on) {
  acceptFirstLabelPos_ = on;
  setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TmcPvSheet::SetStartPosition(int row, int col) {
  if (model_.SetStartPosition(row, col)) Changed();
}

void TmcPvSheet::SetPaintEnabled(bool on) {
  paintEnabled_ = on;
  if (on) update();
}

void TmcPvSheet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  model_.Paint(p, size());
}

void TmcPvSheet::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (!acceptFirstLabelPos_) return;
  const auto hit = model_.LabelAt(size(), event->position().toPoint());
  if (!hit || !model_.SetStartPosition(hit->Row, hit->Col)) return;
  Q_EMIT AfterPrintPositionChange(hit->Row, hit->Col);
  Changed();
}

}  // namespace mc
