/*
 * Builds the report progress window and throttles its updates. The report engine calls Row for
 * each member row, and the label is rewritten and pending events are processed only on the first
 * row, the last row, or after at least 50 ms since the last update. Stop sets a flag, and Row
 * returns its negation, so the engine sees Stop at the next row.
 */
#include "print/ui/fmDataPrintProg.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfmDataPrintProg::TfmDataPrintProg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("TfmDataPrintProg"));
  setWindowTitle(QStringLiteral("Preview"));
  // While the report runs, pending window messages run too: only Stop may be pressed.
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  lbProgress = new QLabel(QStringLiteral("Page : 0, Record. : 0/0 Working..."), this);
  lbProgress->setObjectName(QStringLiteral("lbProgress"));
  btAbort = new QPushButton(QStringLiteral("Stop"), this);
  btAbort->setObjectName(QStringLiteral("btAbort"));
  layout->addWidget(lbProgress);
  layout->addWidget(btAbort, 0, Qt::AlignHCenter);
  connect(btAbort, &QPushButton::clicked, this, [this] {
    stop_ = true;
    btAbort->setEnabled(false);
  });
  setMinimumWidth(320);
  clock_.start();
}

// Example: with 1000 rows arriving 1 ms apart, the text changes at row 1, then at about every 50th
// row, and at row 1000.
bool TfmDataPrintProg::Row(int pageOnView, int count, int total) {
  if (count == 1 || count == total || clock_.elapsed() >= 50) {
    lbProgress->setText(mc::ReportProgressText(pageOnView, count, total));
    QCoreApplication::processEvents();
    clock_.restart();
  }
  return !stop_;
}

void TfmDataPrintProg::closeEvent(QCloseEvent* event) { event->ignore(); }
