#pragma once
// TmcPvSheet: the sheet picture control of the selection, sheet editing and print range
// windows. It shows a TmcPvSheetModel and, when AcceptFirstLabelPos is on, lets a click on
// a label choose the print start position.
#include <QtWidgets/QWidget>

#include "print/MCPvSheet.h"

namespace mc {

class TmcPvSheet : public QWidget {
  Q_OBJECT
 public:
  explicit TmcPvSheet(QWidget* parent = nullptr);

  const TmcPvSheetModel& Model() const { return model_; }
  const TmcSheetInfo& SheetInfo() const { return model_.Info; }
  void SetSheetInfo(const TmcSheetInfo& info);
  const QImage& Picture() const { return model_.Picture; }
  void SetPicture(const QImage& picture);
  // Changes fields of the record and repaints once.
  template <typename F>
  void Modify(F&& change) {
    change(model_.Info);
    Changed();
  }
  long double LabelWidth() const { return model_.LabelWidth(); }
  long double LabelHeight() const { return model_.LabelHeight(); }
  // Sets the reset record (A4, no labels).
  void Reset();
  // Copies another picture's record and picture.
  void Assign(const TmcPvSheet& other);

  bool AcceptFirstLabelPos() const { return acceptFirstLabelPos_; }
  void SetAcceptFirstLabelPos(bool on);
  void SetStartPosition(int row, int col);

  // The paint switch: while off, changes do not repaint; turning it on repaints.
  void SetPaintEnabled(bool on);
  bool PaintEnabled() const { return paintEnabled_; }

  QSize sizeHint() const override { return {213, 300}; }

 Q_SIGNALS:
  void AfterPrintPositionChange(int row, int col);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Changed();
  TmcPvSheetModel model_;
  bool acceptFirstLabelPos_ = false;
  bool paintEnabled_ = true;
};

}  // namespace mc
