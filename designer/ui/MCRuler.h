#pragma once
// A ruler beside the design surface, in millimetres or inches, following the designer's
// zoom and scroll position and marking the pointer.
#include <QtWidgets/QWidget>

class TmcDesigner;

class TMCRuler : public QWidget {
  Q_OBJECT
 public:
  TMCRuler(TmcDesigner* designer, Qt::Orientation orientation, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  void MarkPosition(int pixel);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TmcDesigner* designer_;
  Qt::Orientation orientation_;
  int mark_ = -1;
};
