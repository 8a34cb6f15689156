// SPDX-License-Identifier: GPL-2.0-or-later
#include "print/ui/mcPreviewView.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

// Pixels of dark background around the pages, which is also the gap between two pages shown side
// by side.
constexpr int kBorder = 20;

// A magnifier cursor with a plus or a minus.
QCursor ZoomCursor(bool plus) {
  // The magnifier is drawn twice, first white 4 px wide and then black 2 px wide, so it stays
  // visible on light and dark backgrounds. The hotspot (11, 11) is the lens centre.
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 4));
  p.drawEllipse(QRectF(3, 3, 16, 16));
  p.drawLine(QPointF(17, 17), QPointF(27, 27));
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QRectF(3, 3, 16, 16));
  p.drawLine(QPointF(17, 17), QPointF(27, 27));
  p.drawLine(QPointF(7, 11), QPointF(15, 11));
  if (plus) p.drawLine(QPointF(11, 7), QPointF(11, 15));
  p.end();
  return QCursor(pm, 11, 11);
}

}  // namespace

// Mouse tracking is on for the widget and the viewport, so moves without a button still update the
// cursor mode. Page changes, clears and page-size changes re-render unless the preview is busy.
TmcPreviewView::TmcPreviewView(TmcPreview* preview, QWidget* parent) : QAbstractScrollArea(parent), preview_(preview) {
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
  if (preview_) {
    auto render = [this] {
      if (preview_ && !preview_->Busy) Render();
    };
    connect(preview_, &TmcPreview::PageChange, this, render);
    connect(preview_, &TmcPreview::Cleared, this, render);
    connect(preview_, &TmcPreview::PageSizeChange, this, render);
  }
  UpdateScrollBars();
}

TmcPreviewView::~TmcPreviewView() = default;

int TmcPreviewView::ScreenPpi() const { return mc::PixelsPerInch(); }

// Paper inches times screen ppi times zoom/100, rounded. For example, 8.27 in wide at 96 ppi and
// zoom 12 gives round(95.2) = 95 px.
QSize TmcPreviewView::PaperOnScreen() const {
  if (!preview_) return {};
  const long double z = zoom_ / 100.0L;
  return {static_cast<int>(mc::Round(z * preview_->PaperWidth().Inch() * ScreenPpi())),
          static_cast<int>(mc::Round(z * preview_->PaperHeight().Inch() * ScreenPpi()))};
}

// Holds n pages side by side with kBorder gaps, plus the shadow and a kBorder on each side. For
// example, one 95 px page with a 2 px shadow gives 95 + 2 + 40 = 137 px wide.
QSize TmcPreviewView::PageImageSize() const {
  if (!preview_) return {};
  const QSize paper = PaperOnScreen();
  const int shadow = Shadow.Visible ? Shadow.Width : 0;
  const int n = std::max(1, pagesShown_);
  return {n * paper.width() + (n - 1) * kBorder + shadow + 2 * kBorder, paper.height() + shadow + 2 * kBorder};
}

// Page i is shifted right by i times (page width + kBorder) from the first page's corner.
QRect TmcPreviewView::PaperRect(int i) const {
  const QSize paper = PaperOnScreen();
  return QRect(PaperOrigin() + QPoint(i * (paper.width() + kBorder), 0), paper);
}

void TmcPreviewView::SetPagesShown(int pages) {
  // Only one or two pages side by side are allowed. An unchanged count skips the re-render.
  pages = std::clamp(pages, 1, 2);
  if (pages == pagesShown_) return;
  pagesShown_ = pages;
  Render();
}

// The image is centred when it is smaller than the viewport in that direction, otherwise offset by
// the scroll value. The paper then starts kBorder further in.
QPoint TmcPreviewView::PaperOrigin() const {
  const QSize image = PageImageSize();
  const QSize view = viewport()->size();
  const int x = image.width() < view.width() ? (view.width() - image.width()) / 2 : -horizontalScrollBar()->value();
  const int y = image.height() < view.height() ? (view.height() - image.height()) / 2 : -verticalScrollBar()->value();
  return {x + kBorder, y + kBorder};
}

void TmcPreviewView::UpdateScrollBars() {
  const QSize image = PageImageSize();
  const QSize view = viewport()->size();
  // Each range is how far the image overflows the viewport, and 0 when it fits, so a page that
  // fits cannot scroll.
  horizontalScrollBar()->setRange(0, std::max(0, image.width() - view.width()));
  verticalScrollBar()->setRange(0, std::max(0, image.height() - view.height()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setPageStep(view.height());
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
}

void TmcPreviewView::Render() {
  UpdateScrollBars();
  viewport()->update();
}

// Ignored without a preview or while it is busy, and clamped to MinZoom..MaxZoom. Each bar keeps
// its fraction of the maximum: at 150 of 300 (0.5), a new maximum of 500 gives 250. ZoomChanged
// carries the old and new zoom.
void TmcPreviewView::SetZoom(int zoom) {
  if (!preview_ || preview_->Busy) return;
  zoom = std::clamp(zoom, MinZoom, MaxZoom);
  if (zoom == zoom_) return;
  // Keep the same relative scroll position.
  // (From a page that fitted: centred across, from the top down.)
  auto relative = [](const QScrollBar* bar, double fitted) {
    return bar->maximum() > 0 ? static_cast<double>(bar->value()) / bar->maximum() : fitted;
  };
  const double rx = relative(horizontalScrollBar(), 0.5), ry = relative(verticalScrollBar(), 0.0);
  const int old = zoom_;
  zoom_ = zoom;
  UpdateScrollBars();
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(rx * horizontalScrollBar()->maximum())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(ry * verticalScrollBar()->maximum())));
  Q_EMIT ZoomChanged(old, zoom_);
  viewport()->update();
}

void TmcPreviewView::ZoomToWidth() {
  if (!preview_ || preview_->PaperWidth().Value() <= 0) return;
  const double inches = static_cast<double>(preview_->PaperWidth().Inch());
  const int n = std::max(1, pagesShown_);
  // The viewport width minus 40 px of borders and the gaps between pages, divided by the width of
  // n pages at 100%, times 100, truncated, then 5 less. For example, 840 px and one 8.27 in page
  // at 96 ppi give 800 / 793.9 × 100 → 100, then 95.
  SetZoom(static_cast<int>(std::trunc((maximumViewportSize().width() - 40 - (n - 1) * kBorder) /
                                      (n * inches * ScreenPpi()) * 100)) -
          5);
}

void TmcPreviewView::ZoomToHeight() {
  if (!preview_ || preview_->PaperHeight().Value() <= 0) return;
  const double inches = static_cast<double>(preview_->PaperHeight().Inch());
  // Fits one page's height with the same 40 px of borders but without the 5 reduction.
  SetZoom(static_cast<int>(std::trunc((maximumViewportSize().height() - 40) / (inches * ScreenPpi()) * 100)));
}

void TmcPreviewView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  if (!preview_) return;
  const int shadow = Shadow.Visible ? Shadow.Width : 0;
  // Draws from the current page number on, stopping past PageCount, so a last odd page shows
  // alone. The shadow strips are offset down and right by the shadow width, and the black outline
  // lies one pixel outside the white paper.
  for (int i = 0; i < pagesShown_; ++i) {
    const int number = preview_->PageNumber() + i;
    if (number > preview_->PageCount()) break;
    const QRect paper = PaperRect(i);
    if (Shadow.Visible) {
      p.fillRect(QRect(paper.right() + 1, paper.top() + shadow, shadow, paper.height()), Shadow.Color);
      p.fillRect(QRect(paper.left() + shadow, paper.bottom() + 1, paper.width(), shadow), Shadow.Color);
    }
    p.fillRect(paper, Qt::white);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(paper.adjusted(-1, -1, 0, 0));

    // The page at screen resolution, stretched to the zoom.
    p.save();
    // The page is drawn at screen ppi into a painter scaled by zoom/100 and clipped to the paper,
    // so nothing spills into the borders.
    p.setClipRect(paper);
    p.translate(paper.topLeft());
    p.scale(zoom_ / 100.0, zoom_ / 100.0);
    preview_->DrawPage(p, number, ScreenPpi(), QPoint(0, 0), TmcDrawTarget::Screen);
    p.restore();

    if (preview_->Margins.Visible) {
      const double z = zoom_ / 100.0;
      // Millimetre margins become screen pixels at the current zoom, and the dotted frame is inset
      // from each paper edge by its margin.
      const auto px = [this, z](long double mm) {
        return static_cast<int>(std::lround(mc::MmToDevice(mm, ScreenPpi()) * z));
      };
      const QRect m(QPoint(paper.left() + px(preview_->Margins.Left), paper.top() + px(preview_->Margins.Top)),
                    QPoint(paper.right() - px(preview_->Margins.Right), paper.bottom() - px(preview_->Margins.Bottom)));
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(MarginColor, 1, Qt::DotLine));
      p.drawRect(m);
    }
  }
  // The rubber band is drawn only while a Ctrl drag-zoom has a band.
  if (mode_ == mmDragZoom && !band_.isNull()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(band_.normalized());
  }
}

void TmcPreviewView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// Returns the number of the shown page under pos, or 0 when pos is on no page. InsidePage relies
// on that 0.
int TmcPreviewView::PageAt(const QPoint& pos) const {
  if (!preview_) return 0;
  for (int i = 0; i < pagesShown_; ++i) {
    const int number = preview_->PageNumber() + i;
    if (number > preview_->PageCount()) break;
    if (PaperRect(i).contains(pos)) return number;
  }
  return 0;
}

bool TmcPreviewView::InsidePage(const QPoint& pos) const { return PageAt(pos) != 0; }

TmcUnits TmcPreviewView::ToUnits(int pixels) const {
  TmcUnits u;
  // Pixels to inches to mm, times 100, with the zoom undone, rounded and clamped to int32. For
  // example, 96 px at 96 ppi and zoom 100 give 2540.
  u.SetValue(mc::ClampInt32(mc::Round(pixels / static_cast<long double>(ScreenPpi()) * 25.4L * 100 / (zoom_ / 100.0L))));
  return u;
}

// Order of precedence: panning needs a held left button, AllowPanning, movement past the threshold
// and no drag-zoom already running; then Ctrl gives drag zoom, Shift gives zoom out, and otherwise
// zoom in. Outside every page there is no mode. The cursor follows the mode.
void TmcPreviewView::UpdateMode(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, const QPoint& pos) {
  TMouseMode mode = mmNone;
  if (InsidePage(pos)) {
    if ((buttons & Qt::LeftButton) && AllowPanning && moved_ && mode_ != mmDragZoom)
      mode = mmPanning;
    else if ((modifiers & Qt::ControlModifier) && AllowDragZoom)
      mode = mmDragZoom;
    else if ((modifiers & Qt::ShiftModifier) && AllowMouseZoom)
      mode = mmZoomOut;
    else if (AllowMouseZoom)
      mode = mmZoomIn;
  }
  if (pressed_ && mode_ == mmDragZoom) mode = mmDragZoom;  // a drag keeps its mode
  mode_ = mode;
  switch (mode_) {
    case mmPanning:
      viewport()->setCursor(Qt::ClosedHandCursor);
      break;
    case mmDragZoom:
    case mmZoomIn:
      viewport()->setCursor(ZoomCursor(true));
      break;
    case mmZoomOut:
      viewport()->setCursor(ZoomCursor(false));
      break;
    default:
      viewport()->unsetCursor();
  }
}

void TmcPreviewView::CenterOn(const QPoint& pos) {
  // Scrolls so pos comes to the viewport's centre, as far as the scroll ranges allow.
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + pos.x() - viewport()->width() / 2);
  verticalScrollBar()->setValue(verticalScrollBar()->value() + pos.y() - viewport()->height() / 2);
}

void TmcPreviewView::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  moved_ = false;
  // The mode is chosen with no buttons, so a fresh press never starts in panning mode. Only a left
  // press on a page starts tracking.
  UpdateMode(event->modifiers(), Qt::NoButton, pos);
  if (!InsidePage(pos) || event->button() != Qt::LeftButton) return;
  pressed_ = true;
  pressPos_ = pos;
  pressScroll_ = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
  band_ = QRect();
  // PageAt minus the current page number gives the index of the shown page, so the reported point
  // is relative to that page's corner.
  const QPoint rel = pos - PaperRect(PageAt(pos) - preview_->PageNumber()).topLeft();
  Q_EMIT PageMouseDown(ToUnits(rel.x()), ToUnits(rel.y()));
}

void TmcPreviewView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Movement counts only past 3 px (Manhattan distance), so a slightly shaky click still zooms.
  if (pressed_ && (pos - pressPos_).manhattanLength() > 3) moved_ = true;
  UpdateMode(event->modifiers(), event->buttons(), pos);
  if (pressed_ && mode_ == mmPanning) {
    const QPoint d = pos - pressPos_;
    // The scroll offset at the press minus the mouse offset, so the page follows the hand.
    horizontalScrollBar()->setValue(pressScroll_.x() - d.x());
    verticalScrollBar()->setValue(pressScroll_.y() - d.y());
  } else if (pressed_ && mode_ == mmDragZoom) {
    band_ = QRect(pressPos_, pos);
    viewport()->update();
  }
  if (const int page = PageAt(pos)) {
    const QPoint rel = pos - PaperRect(page - preview_->PageNumber()).topLeft();
    Q_EMIT PageMouseMove(ToUnits(rel.x()), ToUnits(rel.y()));
  }
}

void TmcPreviewView::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_ || event->button() != Qt::LeftButton) return;
  pressed_ = false;
  const QPoint pos = event->position().toPoint();
  // Measured from the first shown page's origin, whichever page is under the pointer.
  const QPoint rel = pos - PaperOrigin();
  Q_EMIT PageMouseUp(ToUnits(rel.x()), ToUnits(rel.y()));
  if (mode_ == mmDragZoom) {
    const QRect r = band_.normalized();
    band_ = QRect();
    viewport()->update();
    if (r.width() > 0 && r.height() > 0) {
      const QPoint paperPoint = r.topLeft() - PaperOrigin();
      // The band is scaled to fill the viewport in its tighter direction. For example, a 200×100
      // band in an 800×600 view gives min(4, 6) = 4, so zoom 50 becomes 200. k is the zoom ratio
      // actually applied after clamping, and the scroll puts the band's corner at the view's
      // top-left. A zero-size band does nothing.
      const double factor = std::min(static_cast<double>(viewport()->width()) / r.width(),
                                     static_cast<double>(viewport()->height()) / r.height());
      const double old = zoom_;
      SetZoom(static_cast<int>(std::lround(zoom_ * factor)));
      const double k = zoom_ / old;
      horizontalScrollBar()->setValue(static_cast<int>(std::lround(paperPoint.x() * k)) + kBorder);
      verticalScrollBar()->setValue(static_cast<int>(std::lround(paperPoint.y() * k)) + kBorder);
    }
  } else if (!moved_ && (mode_ == mmZoomIn || mode_ == mmZoomOut)) {
    // A click zoom happens only without movement. It optionally centres the pointer first, and
    // SetZoom then keeps that relative position.
    if (CenterOnMouseZoom) CenterOn(pos);
    if (mode_ == mmZoomIn)
      ZoomIn();
    else
      ZoomOut();
  }
  // Clears the movement flag and recomputes the mode with the buttons now released.
  moved_ = false;
  UpdateMode(event->modifiers(), event->buttons(), pos);
}

void TmcPreviewView::keyPressEvent(QKeyEvent* event) {
  // The mode is refreshed at the pointer's current position, so pressing or releasing Ctrl or
  // Shift changes the cursor without moving the mouse. Other keys pass on for scrolling.
  UpdateMode(event->modifiers(), Qt::NoButton, viewport()->mapFromGlobal(QCursor::pos()));
  switch (event->key()) {
    case Qt::Key_PageDown:
      if (preview_) preview_->NextPage();
      return;
    case Qt::Key_PageUp:
      if (preview_) preview_->PrevPage();
      return;
    case Qt::Key_Plus:
      ZoomIn();
      return;
    case Qt::Key_Minus:
      ZoomOut();
      return;
    default:
      QAbstractScrollArea::keyPressEvent(event);
  }
}

void TmcPreviewView::keyReleaseEvent(QKeyEvent* event) {
  UpdateMode(event->modifiers(), Qt::NoButton, viewport()->mapFromGlobal(QCursor::pos()));
  QAbstractScrollArea::keyReleaseEvent(event);
}

void TmcPreviewView::leaveEvent(QEvent* event) {
  // Leaving the view clears the mode so no zoom cursor lingers.
  mode_ = mmNone;
  viewport()->unsetCursor();
  QAbstractScrollArea::leaveEvent(event);
}

void TmcPreviewView::wheelEvent(QWheelEvent* event) {
  // Ctrl+wheel zooms one step per event, chosen by the sign of the vertical delta, and consumes
  // the event. A plain wheel scrolls.
  if (event->modifiers() & Qt::ControlModifier) {
    if (event->angleDelta().y() > 0)
      ZoomIn();
    else if (event->angleDelta().y() < 0)
      ZoomOut();
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}
