// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// "Print Range": the print unit and counts, the record range and its repetition, the first
// label position on the first sheet (a click on the sheet picture or the Row and Col
// spinners) and the two preview options. The state lives in a TmcPrintRange; the window
// shows it and keeps it in step.
#include <QtWidgets/QDialog>
#include <functional>

#include "print/mcPrintRange.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class TmcDesigner;

namespace mc {

class TmcPvSheet;

class TfmPrintRange : public QDialog {
  Q_OBJECT
 public:
  explicit TfmPrintRange(QWidget* parent = nullptr);

  // Opening: the sheet (with the picture of picture-shaped labels), the settings, the main
  // window's options and whether a member table is open.
  void Load(const TmcSheetInfo& sheet, const QImage& labelPicture, const TmcPrintSettings& settings,
            const TmcPrintOptions& options, bool dataAvailable);
  // OK: hands the choices over (nothing happens on Cancel).
  void Apply(TmcPrintSettings& settings, TmcPrintOptions& options);

  // The state as the controls hold it.
  const TmcPrintRange& Range() const { return range_; }

  TmcPvSheet* PreviewSheet = nullptr;
  QRadioButton* rbLabels = nullptr;
  QSpinBox* seLabels = nullptr;
  QLabel* lbLabelsUnit = nullptr;  // "(EA)"
  QRadioButton* rbSheets = nullptr;
  QSpinBox* seSheets = nullptr;
  QLabel* lbSheetsUnit = nullptr;  // "(Sheets)"
  QLabel* lbCnvSheets = nullptr;
  QLabel* lbCnvLabels = nullptr;
  QRadioButton* rbData = nullptr;
  QCheckBox* cbAllData = nullptr;
  QCheckBox* cbRangeData = nullptr;
  QLabel* lbFrom = nullptr;
  QSpinBox* seStartRecNo = nullptr;
  QLabel* lbTo = nullptr;
  QSpinBox* seDataCount = nullptr;
  QCheckBox* cbMultiple = nullptr;
  QLabel* lbMultiple = nullptr;
  QSpinBox* seMultiple = nullptr;
  QCheckBox* cbMultiEach = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Image2 = nullptr;
  QSpinBox* seRow = nullptr;
  QSpinBox* seCol = nullptr;
  QCheckBox* cbSinglePage = nullptr;
  QCheckBox* cbLabelLayout = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Reads the controls into the state.
  void Collect();
  // Shows the state: enabling, colours, notes, spinners.
  void ApplyRules();
  void UpdateNotes();
  TmcPrintRange range_;
  bool updating_ = false;
};

// The repeat-style illustrations: the record range printed, then again (each set), or each
// record printed in a row.
QPixmap RepeatStyleIllustration(bool wholeRange);

// The "Set Printing Area..." command: the window over the designer's sheet (and its label
// picture), the settings and the options; OK hands them back. show replaces the modal run
// (tests) and answers whether OK was chosen.
bool RunPrintRange(QWidget* parent, const TmcDesigner& designer, TmcPrintSettings& settings, TmcPrintOptions& options,
                   bool dataAvailable, const std::function<bool(TfmPrintRange&)>& show = {});

}  // namespace mc
