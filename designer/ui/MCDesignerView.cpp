// SPDX-License-Identifier: GPL-2.0-or-later
#include "designer/ui/MCDesignerView.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include "designer/MCDesigner.h"

namespace {

// Takes the keyboard focus for the designer; keys the designer does not use go on to
// the view (page keys scroll).
class TmcKeySink : public QWidget {
 public:
  // The sink sits at x = -1000, outside the view, so it is never seen. ClickFocus keeps Tab from
  // reaching it, and with input methods off, typed keys arrive as key presses.
  TmcKeySink(TmcDesigner* designer, QWidget* parent) : QWidget(parent), designer_(designer) {
    setObjectName(QStringLiteral("KeySink"));
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setGeometry(-1000, 0, 10, 10);
  }

 protected:
  // Only these four modifiers reach KeyDown, so flags such as the keypad flag don't change what a
  // key means. An ignored event passes on to the parent view.
  void keyPressEvent(QKeyEvent* event) override {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!designer_->Editing().KeyDown(event->key(), mods)) event->ignore();
  }
  // Tab keeps the focus on the design.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  TmcDesigner* designer_;
};

// The floating-point position is rounded to the nearest pixel.
QPoint PointOf(const QMouseEvent* event) { return event->position().toPoint(); }

}  // namespace

// Mouse tracking delivers moves with no button held, so the cursor and rulers follow the pointer.
// Background auto-fill is off because paintEvent fills the whole viewport. As focus proxy, the
// sink receives any focus given to the view. A request for focus is ignored while the view is
// hidden. UpdateScrollRange runs last so the designer has the clamped scroll position before the
// first paint.
TmcDesignerView::TmcDesignerView(TmcDesigner* designer, QWidget* parent)
    : QAbstractScrollArea(parent), designer_(designer) {
  setObjectName(QStringLiteral("Designer"));
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  setFocusPolicy(Qt::StrongFocus);
  keySink_ = new TmcKeySink(designer_, this);
  designer_->SetEditSurface(viewport());
  setFocusProxy(keySink_);
  resize(400, 250);
  horizontalScrollBar()->setTracking(true);
  verticalScrollBar()->setTracking(true);
  connect(designer_, &TmcDesigner::Repaint, viewport(), qOverload<>(&QWidget::update));
  connect(designer_, &TmcDesigner::LayoutChanged, this, &TmcDesignerView::UpdateScrollRange);
  connect(designer_, &TmcDesigner::KeySinkFocusRequested, this, [this] {
    if (isVisible()) keySink_->setFocus(Qt::MouseFocusReason);
  });
  connect(designer_, &TmcDesigner::CursorChanged, this, [this](Qt::CursorShape shape) { viewport()->setCursor(shape); });
  connect(designer_, &TmcDesigner::PopupRequested, this, &TmcDesignerView::ShowPopup);
  viewport()->setCursor(designer_->Editing().Cursor());
  UpdateScrollRange();
}

// Example: content 1200 pixels wide in a 400-pixel viewport gives range 0..800 with page step 400.
// Content that fits gives range 0..0. Setting the range may clamp the value, so the value is read
// back afterwards and handed to the designer.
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

// The grey fill comes first, so every area the designer leaves unpainted shows grey.
void TmcDesignerView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), QColor(0x99, 0x99, 0x99));
  designer_->Paint(p);
}

void TmcDesignerView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

// The deltas are unused; the designer always gets both absolute scroll bar values.
void TmcDesignerView::scrollContentsBy(int, int) {
  designer_->SetScrollPosition(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// While a handle holds the pointer, further presses are accepted and dropped. hit.Set is tested
// only when no drawing tool is chosen.
void TmcDesignerView::mousePressEvent(QMouseEvent* event) {
  const QPoint p = PointOf(event);
  event->accept();
  if (handleButton_ != Qt::NoButton) return;  // a resize is holding the pointer
  // With a drawing tool chosen a press always starts a new object, even on a handle.
  if (const auto hit = designer_->DrawObjectType == otNone ? designer_->HandleAt(p.x(), p.y()) : TmcDesigner::THandleHit{};
      hit.Set) {
    handleButton_ = event->button();
    designer_->Editing().HandleMouseDown(hit.Set, hit.Position, event->button(), p.x(), p.y());
    return;
  }
  designer_->Editing().MouseDownAt(event->button(), p.x(), p.y(), event->modifiers());
}

void TmcDesignerView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = PointOf(event);
  event->accept();
  if (handleButton_ != Qt::NoButton)
    designer_->Editing().HandleMouseMove(p.x(), p.y());
  else
    designer_->Editing().MouseMoveAt(p.x(), p.y(), event->modifiers());
}

// Releasing a different button during a handle drag is swallowed; the cursor is recomputed after
// the drag ends, for what now lies under the pointer.
void TmcDesignerView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = PointOf(event);
  event->accept();
  if (handleButton_ != Qt::NoButton) {
    if (event->button() != handleButton_) return;
    handleButton_ = Qt::NoButton;
    designer_->Editing().HandleMouseUp(p.x(), p.y());
    designer_->Editing().UpdateCursor(p.x(), p.y(), event->modifiers());
    return;
  }
  designer_->Editing().MouseUpAt(p.x(), p.y(), event->modifiers());
}

// Qt delivers the second press of a double-click as this event, so it is passed on as a press to
// keep each press paired with its release. DoubleClickAt runs only for the left button, with no
// grab and no handle under the pointer.
void TmcDesignerView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = PointOf(event);
  if (event->button() == Qt::LeftButton && handleButton_ == Qt::NoButton && !designer_->HandleAt(p.x(), p.y()).Set)
    designer_->Editing().DoubleClickAt(p.x(), p.y());
  // The press that comes with the double-click (the designer skips it after a double-click).
  mousePressEvent(event);
}

// A menu that was never set, or has since been destroyed, leaves the QPointer null and nothing is
// shown; x and y are viewport coordinates.
void TmcDesignerView::ShowPopup(bool objectMenu, int x, int y) {
  QMenu* menu = objectMenu ? PopupObject.data() : PopupDesigner.data();
  if (menu) menu->popup(viewport()->mapToGlobal(QPoint(x, y)));
}

// Only the sign of the vertical delta counts: each event scrolls 20 pixels, downward for a
// negative delta. A purely horizontal wheel does nothing.
void TmcDesignerView::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y();
  if (steps == 0) return;
  verticalScrollBar()->setValue(verticalScrollBar()->value() + (steps < 0 ? 20 : -20));
  event->accept();
}

// Only drags that carry URLs are accepted.
void TmcDesignerView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Of several dropped files, only the first URL reaches the designer.
void TmcDesignerView::dropEvent(QDropEvent* event) {
  const auto urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  designer_->DropFile(urls.first().toLocalFile());
  event->acceptProposedAction();
}
