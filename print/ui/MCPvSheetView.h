// SPDX-License-Identifier: GPL-2.0-or-later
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
  // One setter per field of the record; each repaints.
#define MC_PV_SHEET_SETTER(Type, Name) \
  void Set##Name(const Type& value) { \
    model_.Info.Name = value; \
    Changed(); \
  }
  MC_PV_SHEET_SETTER(QString, SheetCode)
  MC_PV_SHEET_SETTER(long double, SheetWidth)
  MC_PV_SHEET_SETTER(long double, SheetHeight)
  MC_PV_SHEET_SETTER(long double, RoundWidth)
  MC_PV_SHEET_SETTER(long double, RoundHeight)
  MC_PV_SHEET_SETTER(QString, LabelName)
  MC_PV_SHEET_SETTER(QString, LabelDescription)
  MC_PV_SHEET_SETTER(TmcSheetStyle, LabelStyle)
  MC_PV_SHEET_SETTER(QString, LabelGubun)
  MC_PV_SHEET_SETTER(TColor, SheetColor)
  MC_PV_SHEET_SETTER(TColor, LabelColor)
  MC_PV_SHEET_SETTER(std::int32_t, LabelRows)
  MC_PV_SHEET_SETTER(std::int32_t, LabelCols)
  MC_PV_SHEET_SETTER(long double, LeftMargin)
  MC_PV_SHEET_SETTER(long double, TopMargin)
  MC_PV_SHEET_SETTER(long double, RightMargin)
  MC_PV_SHEET_SETTER(long double, BottomMargin)
  MC_PV_SHEET_SETTER(long double, DistRows)
  MC_PV_SHEET_SETTER(long double, DistCols)
  MC_PV_SHEET_SETTER(QString, ImagePath)
  MC_PV_SHEET_SETTER(TmcHoleStyle, HoleStyle)
  MC_PV_SHEET_SETTER(long double, HoleLeft)
  MC_PV_SHEET_SETTER(long double, HoleTop)
  MC_PV_SHEET_SETTER(long double, HoleWidth)
  MC_PV_SHEET_SETTER(long double, HoleHeight)
  MC_PV_SHEET_SETTER(long double, HoleRoundWidth)
  MC_PV_SHEET_SETTER(long double, HoleRoundHeight)
  MC_PV_SHEET_SETTER(long double, ClipAdjustX)
  MC_PV_SHEET_SETTER(long double, ClipAdjustY)
  MC_PV_SHEET_SETTER(QString, ProtectCode)
  MC_PV_SHEET_SETTER(TColor, ShadowColor)
#undef MC_PV_SHEET_SETTER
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
