// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window "Under configuration to run", shown while the first-run folder set-up works.
#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;

namespace mc {

class TFirstRunSetup;

class TFirstRunWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TFirstRunWindow(QWidget* parent = nullptr);

  // Shows percent on the bar and repaints at once.
  void SetProgress(int percent);
  int Progress() const;
  QString ProgressText() const;  // "40%"
  QString MessageText() const;
  QString StepText() const;

 private:
  QLabel* message_;
  QLabel* step_;
  QProgressBar* bar_;
};

// Runs the first-run set-up. When there is something to do, the window is shown during
// the steps and closed afterwards; answers whether it was shown.
bool RunFirstRunSetup(TFirstRunSetup& setup, QWidget* parent = nullptr);

}  // namespace mc
