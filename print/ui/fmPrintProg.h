// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The progress window of a print run: "Preview Data Creating...", the page and label
// counts, a progress bar and "Stop". It stays on top and cannot be closed by the user;
// at every page break the engine updates it and lets pending window messages run, so
// that Stop can be pressed.
#include <QtWidgets/QDialog>

#include "print/mcPrintEngine.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TfmPrintProg : public QDialog, public TmcPrintProgress {
  Q_OBJECT
 public:
  explicit TfmPrintProg(QWidget* parent = nullptr);

  QLabel* lbProgress = nullptr;
  QProgressBar* pbProgress = nullptr;
  QPushButton* btAbort = nullptr;
  bool StopPressed() const { return stop_; }

  void Start(int total) override;
  bool PageBreak(const QString& text, int done, int total) override;
  void Finish() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}  // Escape does not close it

 private:
  bool stop_ = false;
};
