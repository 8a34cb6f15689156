// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// "Adjust Printer Margin": two named printer profiles of left and top corrections (mm), the
// active one chosen by its radio button, a small page whose dotted margin frame moves with
// the correction, and "Test Print", which prints the measuring page on the current printer.
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>

#include "print/mcPrinterMargin.h"

class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class TmcPreview;
class TmcPreviewView;
struct TmcPrintSettings;

namespace mc {

struct TEnvironment;

class TfmSetMargin : public QDialog {
  Q_OBJECT
 public:
  explicit TfmSetMargin(QWidget* parent = nullptr);
  ~TfmSetMargin() override;

  // Shows the profiles; the preview's left and top margins become the bases of the frame.
  void Load(const TmcMarginProfiles& profiles);
  // The profiles as the controls hold them.
  TmcMarginProfiles Profiles() const;
  // Whether anything was changed since Load.
  bool Changed() const { return changed_; }
  // The pen width of the test page's lines (the cutting-line width, mm).
  double LineWidth = 0.1;

  // "Test Print": the page for the chosen profile's corrections to Printer(); nothing is
  // saved. Answers the pages sent.
  int TestPrint();
  // The printer the test page goes to (the current printer; tests point it at a PDF file).
  QPrinter& Printer() { return *printer_; }
  // The small preview and its page.
  TmcPreview& MarginPreview() { return *preview_; }
  // The margin frame's left and top (mm) as shown.
  double FrameLeft() const;
  double FrameTop() const;

  QRadioButton* rbPrinter1 = nullptr;
  QRadioButton* rbPrinter2 = nullptr;
  QLineEdit* edPrinter1 = nullptr;
  QLineEdit* edPrinter2 = nullptr;
  QGroupBox* gbMargin1 = nullptr;
  QGroupBox* gbMargin2 = nullptr;
  QDoubleSpinBox* seMargin11 = nullptr;  // profile 1 left
  QDoubleSpinBox* seMargin12 = nullptr;  // profile 1 top
  QDoubleSpinBox* seMargin21 = nullptr;  // profile 2 left
  QDoubleSpinBox* seMargin22 = nullptr;  // profile 2 top
  TmcPreviewView* prvMgn = nullptr;
  QPushButton* btTestPrint = nullptr;

 private:
  void ApplyChoice();
  void MoveFrame();
  std::unique_ptr<TmcPreview> preview_;
  std::unique_ptr<QPrinter> printer_;
  long double baseLeft_ = 0, baseTop_ = 0;
  bool loading_ = false;
  bool changed_ = false;
};

// The "Adjust Printer Margin" command: the dialog over the environment's profiles; OK with
// changes saves them (settings and the environment's copies) and gives the active profile's
// correction to the print settings. show replaces the modal run (tests); it answers whether
// the dialog was accepted.
bool RunSetMargin(QWidget* parent, TEnvironment& env, TmcPrintSettings& settings,
                  const std::function<bool(TfmSetMargin&)>& show = {});

}  // namespace mc
