// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The preview control: shows the page on view of a TmcPreview on a white sheet with a
// frame and a drop shadow, at a zoom in percent of real size, with scrolling, zoom
// buttons, mouse zoom (click to zoom in, Shift+click to zoom out, Ctrl+drag a rectangle)
// and panning (drag with the left button). The page is drawn by the preview's own page
// drawing at the screen resolution times the zoom.
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractScrollArea>

#include "page/mcPreview.h"

class TmcPreviewView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TmcPreviewView(TmcPreview* preview, QWidget* parent = nullptr);
  ~TmcPreviewView() override;

  TmcPreview* Preview() const { return preview_; }

  // Zoom in percent, clamped to MinZoom .. MaxZoom; ignored while the preview is busy.
  int Zoom() const { return zoom_; }
  void SetZoom(int zoom);
  int ZoomIncrement = 10;
  int MinZoom = 10;
  int MaxZoom = 100;
  void ZoomIn() { SetZoom(zoom_ + ZoomIncrement); }
  void ZoomOut() { SetZoom(zoom_ - ZoomIncrement); }
  // Zoom = trunc((width - 40) / (paper inches x ppi) x 100) - 5.
  void ZoomToWidth();
  // Zoom = trunc((height - 40) / (paper inches x ppi) x 100).
  void ZoomToHeight();

  struct TShadow {
    QColor Color = Qt::black;
    int Width = 3;
    bool Visible = true;
  } Shadow;
  // The pen colour of the dotted margin frame (shown when the preview's Margins are visible).
  QColor MarginColor = QColor(0xC0, 0xC0, 0xC0);
  bool AllowPanning = true, AllowDragZoom = true, AllowMouseZoom = true, CenterOnMouseZoom = true;

  // One page, or the page on view and the next side by side.
  int PagesShown() const { return pagesShown_; }
  void SetPagesShown(int pages);

  // The paper at the zoom in screen pixels.
  QSize PaperOnScreen() const;
  // The page image's size (the papers at the zoom, the 20-pixel border and the shadow).
  QSize PageImageSize() const;
  // Where the (first) paper's corner lies in the viewport.
  QPoint PaperOrigin() const;
  // The i-th paper shown (0: the page on view), in viewport pixels.
  QRect PaperRect(int i) const;
  // The number of the page under a viewport point, 0 for none.
  int PageAt(const QPoint& viewportPos) const;
  // Re-renders the page on view.
  void Render();

  enum TMouseMode { mmNone, mmPanning, mmZoomIn, mmZoomOut, mmDragZoom };
  TMouseMode MouseMode() const { return mode_; }

 Q_SIGNALS:
  void ZoomChanged(int oldZoom, int newZoom);
  // Positions relative to the paper's corner: pixels and hundredths of a millimetre.
  void PageMouseDown(const TmcUnits& x, const TmcUnits& y);
  void PageMouseMove(const TmcUnits& x, const TmcUnits& y);
  void PageMouseUp(const TmcUnits& x, const TmcUnits& y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int ScreenPpi() const;
  void UpdateScrollBars();
  void UpdateMode(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, const QPoint& pos);
  bool InsidePage(const QPoint& viewportPos) const;
  TmcUnits ToUnits(int pixels) const;
  void CenterOn(const QPoint& viewportPos);

  QPointer<TmcPreview> preview_;
  int zoom_ = 20;
  int pagesShown_ = 1;
  TMouseMode mode_ = mmNone;
  bool pressed_ = false;
  bool moved_ = false;
  QPoint pressPos_;
  QPoint pressScroll_;
  QRect band_;
};
