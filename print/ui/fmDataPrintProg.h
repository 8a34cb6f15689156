#pragma once
// The progress window of a member list report ("Preview"): the page, the member count and
// "Stop". It cannot be closed by the user; Stop ends the report after the current row.
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QDialog>

#include "print/mcReport.h"

class QLabel;
class QPushButton;

class TfmDataPrintProg : public QDialog, public TmcReportProgress {
  Q_OBJECT
 public:
  explicit TfmDataPrintProg(QWidget* parent = nullptr);

  QLabel* lbProgress = nullptr;
  QPushButton* btAbort = nullptr;
  bool StopPressed() const { return stop_; }

  // Shows the row's progress text; pending window messages run (a few times a second, so
  // that a long report is not slowed by repainting) and Stop is seen.
  bool Row(int pageOnView, int count, int total) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}  // Escape does not close it

 private:
  bool stop_ = false;
  QElapsedTimer clock_;
};
