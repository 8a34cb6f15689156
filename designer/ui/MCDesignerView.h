// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The scrolling design surface: shows the designer's label and objects on the 0x999999
// background and hands pointer, keyboard, wheel and dropped files to the designer.
//
// Mouse presses go to the grab handle under the pointer when there is one (the handles
// lie above the objects), otherwise to the designer's editing; a press on a handle holds
// the pointer for the resize until its release. The keyboard focus rests on an
// off-screen key sink whose keys are the designer's KeyDown, so that the arrow keys edit
// the selection instead of scrolling.
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractScrollArea>

class QMenu;
class TmcDesigner;

class TmcDesignerView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TmcDesignerView(TmcDesigner* designer, QWidget* parent = nullptr);
  TmcDesigner* Designer() const { return designer_; }
  // The widget the designer paints on; in-place editors are its children.
  QWidget* Surface() const { return viewport(); }
  // The off-screen widget that takes the keyboard focus while the user works on the design.
  QWidget* KeySink() const { return keySink_; }
  // Menus for a right click on an object or the selection, and on empty space (not owned).
  QPointer<QMenu> PopupObject;
  QPointer<QMenu> PopupDesigner;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void UpdateScrollRange();
  void ShowPopup(bool objectMenu, int x, int y);
  TmcDesigner* designer_;
  QWidget* keySink_ = nullptr;
  // The button of a press that went to a grab handle; NoButton otherwise.
  Qt::MouseButton handleButton_ = Qt::NoButton;
};
