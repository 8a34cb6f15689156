// SPDX-License-Identifier: GPL-2.0-or-later
#include "print/ui/fmPrintProg.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// The window stays on top and has only a title bar with no close button. Its contents are the text
// label, a progress bar running from 0 to 100 and Stop.
TfmPrintProg::TfmPrintProg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("TfmPrintProg"));
  setWindowTitle(QStringLiteral("Preview Data Creating..."));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  lbProgress = new QLabel(QStringLiteral("Page : 0, Label : 0/0 Creation completion"), this);
  lbProgress->setObjectName(QStringLiteral("lbProgress"));
  pbProgress = new QProgressBar(this);
  pbProgress->setObjectName(QStringLiteral("pbProgress"));
  pbProgress->setRange(0, 100);
  pbProgress->setValue(0);
  btAbort = new QPushButton(QStringLiteral("Stop"), this);
  btAbort->setObjectName(QStringLiteral("btAbort"));
  layout->addWidget(lbProgress);
  layout->addWidget(pbProgress);
  layout->addWidget(btAbort, 0, Qt::AlignHCenter);
  connect(btAbort, &QPushButton::clicked, this, [this] {
    stop_ = true;
    btAbort->setEnabled(false);
  });
  setMinimumWidth(320);
}

// Each run resets Stop, enables its button again and clears the bar. With a parent, the window is
// centred over the parent's top-level window. processEvents paints it before the engine starts its
// work.
void TfmPrintProg::Start(int total) {
  (void)total;
  stop_ = false;
  btAbort->setEnabled(true);
  pbProgress->setValue(0);
  if (parentWidget()) {
    adjustSize();
    move(parentWidget()->window()->geometry().center() - rect().center());
  }
  show();
  QCoreApplication::processEvents();
}

// The bar shows the percentage done, and the product is taken in long long so that done * 100
// cannot overflow int. Example: 37 of 120 gives 30. A total of zero or less leaves the bar as it
// was. Returning false asks the engine to stop.
bool TfmPrintProg::PageBreak(const QString& text, int done, int total) {
  lbProgress->setText(text);
  if (total > 0) pbProgress->setValue(static_cast<int>(static_cast<long long>(done) * 100 / total));
  QCoreApplication::processEvents();
  return !stop_;
}

void TfmPrintProg::Finish() { hide(); }

// Ignoring the close request keeps the window up until Finish hides it.
void TfmPrintProg::closeEvent(QCloseEvent* event) { event->ignore(); }
