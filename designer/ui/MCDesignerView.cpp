#include "designer/ui/MCDesignerView.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include "designer/MCDesigner.h"

TmcDesignerView::TmcDesignerView(TmcDesigner* designer, QWidget* parent)
    : QAbstractScrollArea(parent), designer_(designer) {
  setObjectName(QStringLiteral("Designer"));
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  setFocusPolicy(Qt::StrongFocus);
  resize(400, 250);
  horizontalScrollBar()->setTracking(true);
  verticalScrollBar()->setTracking(true);
  connect(designer_, &TmcDesigner::Repaint, viewport(), qOverload<>(&QWidget::update));
  connect(designer_, &TmcDesigner::LayoutChanged, this, &TmcDesignerView::UpdateScrollRange);
  UpdateScrollRange();
}

void TmcDesignerView::UpdateScrollRange() {
  const QSize content = designer_->SurfaceSize();
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
  verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setPageStep(view.height());
  designer_->SetScrollPosition(horizontalScrollBar()->value(), verticalScrollBar()->value());
  viewport()->update();
}

void TmcDesignerView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), QColor(0x99, 0x99, 0x99));
  designer_->Paint(p);
}

void TmcDesignerView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

void TmcDesignerView::scrollContentsBy(int, int) {
  designer_->SetScrollPosition(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TmcDesignerView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  designer_->ReportPointer(pos.x(), pos.y());
  QAbstractScrollArea::mouseMoveEvent(event);
}

void TmcDesignerView::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y();
  if (steps == 0) return;
  verticalScrollBar()->setValue(verticalScrollBar()->value() + (steps < 0 ? 20 : -20));
  event->accept();
}

void TmcDesignerView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TmcDesignerView::dropEvent(QDropEvent* event) {
  const auto urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  designer_->DropFile(urls.first().toLocalFile());
  event->acceptProposedAction();
}
