// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/ui/FirstRunWindow.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include "app/FirstRunSetup.h"

namespace mc {

// Qt::Dialog makes this a separate dialog-style window even when a parent is given. The bar runs
// from 0 to 100, and its "%p%" format shows 40, for example, as "40%".
TFirstRunWindow::TFirstRunWindow(QWidget* parent) : QWidget(parent, Qt::Dialog) {
  setWindowTitle(QStringLiteral("Under configuration to run"));
  setObjectName(QStringLiteral("FirstRunWindow"));
  auto* layout = new QVBoxLayout(this);
  message_ = new QLabel(QStringLiteral("Setting structure of Directory File to run\n\n"
                                       "The time required depends on system\n \nPlease wait......"),
                        this);
  message_->setObjectName(QStringLiteral("lbMessage"));
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("pbProgress"));
  bar_->setRange(0, 100);
  bar_->setFormat(QStringLiteral("%p%"));
  bar_->setTextVisible(true);
  bar_->setValue(0);
  step_ = new QLabel(QStringLiteral("Configuring Directory used when executing Tessary6"), this);
  step_->setObjectName(QStringLiteral("lbStep"));
  layout->addWidget(message_);
  layout->addWidget(bar_);
  layout->addWidget(step_);
  setMinimumWidth(360);
}

// The set-up runs on the calling thread, so the bar is repainted at once and pending events are
// processed. User input is excluded, so clicks and keys are not handled in the middle of a step.
void TFirstRunWindow::SetProgress(int percent) {
  bar_->setValue(percent);
  if (isVisible()) repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int TFirstRunWindow::Progress() const { return bar_->value(); }
QString TFirstRunWindow::ProgressText() const { return bar_->text(); }
QString TFirstRunWindow::MessageText() const { return message_->text(); }
QString TFirstRunWindow::StepText() const { return step_->text(); }

bool RunFirstRunSetup(TFirstRunSetup& setup, QWidget* parent) {
  // When nothing is needed, no window is made and false is returned. Otherwise the window on the
  // stack lives only for the duration of Run, which reports each percent to the bar.
  if (!setup.Needed()) return false;
  TFirstRunWindow window(parent);
  window.show();
  window.SetProgress(0);
  setup.Run([&window](int percent) { window.SetProgress(percent); });
  window.close();
  return true;
}

}  // namespace mc
