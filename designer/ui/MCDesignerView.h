#pragma once
// The scrolling design surface: shows the designer's label and objects on the 0x999999
// background and hands pointer, wheel and dropped files to the designer.
#include <QtWidgets/QAbstractScrollArea>

class TmcDesigner;

class TmcDesignerView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TmcDesignerView(TmcDesigner* designer, QWidget* parent = nullptr);
  TmcDesigner* Designer() const { return designer_; }
  // Mouse handling of the editing tools plugs in here.
  QWidget* Surface() const { return viewport(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void UpdateScrollRange();
  TmcDesigner* designer_;
};
