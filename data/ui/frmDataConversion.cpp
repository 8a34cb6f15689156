/*
 * A progress dialog that runs one converter exactly once, when it is first shown. showEvent defers
 * Run through a zero-delay timer. Run counts the records and drives the converter with a callback.
 * The callback updates the group and overall bars, pumps events and returns false once Stop was
 * pressed. After the result message, a 100 ms timer sets closing_ and ends the dialog with
 * Accepted only on success. Until closing_ is set, closeEvent and reject refuse to close it.
 */
#include "data/ui/frmDataConversion.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "base/CodePage.h"
#include "base/Messages.h"
#include "data/Conversion.h"
#include "data/DataFiles.h"
#include "foreign/ForeignData.h"
#include "data/MemberColumns.h"
#include "data/MemberTable.h"
#include "data/CsvExport.h"
#include "data/ui/MemberGrid.h"
#include "base/Folders.h"

namespace mc {

// --- Data Conversion --------------------------------------------------------------------

TfrmDataConversion::TfrmDataConversion(TmcConverter& converter, QWidget* parent)
    : QDialog(parent), converter_(converter) {
  setObjectName(QStringLiteral("frmDataConversion"));
  setWindowTitle(QStringLiteral("Data Conversion"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Original File :"), new QLabel(QFileInfo(converter.SourcePath()).fileName()));
  form->addRow(QStringLiteral("Conversion File :"), new QLabel(QFileInfo(converter.TargetPath()).fileName()));
  layout->addLayout(form);
  TableCaption = new QLabel(QStringLiteral("Group[]"));
  TableBar = new QProgressBar;
  TableBar->setTextVisible(false);
  TableText = new QLabel(QStringLiteral("0/0"));
  AllBar = new QProgressBar;
  AllBar->setTextVisible(false);
  AllText = new QLabel(QStringLiteral("0/0"));
  auto row = [&](QLabel* caption, QProgressBar* bar, QLabel* text) {
    auto* h = new QHBoxLayout;
    h->addWidget(caption);
    h->addWidget(bar, 1);
    h->addWidget(text);
    layout->addLayout(h);
  };
  row(TableCaption, TableBar, TableText);
  row(new QLabel(QStringLiteral("All")), AllBar, AllText);
  StopButton = new QPushButton(QStringLiteral("Stop"));
  StopButton->setObjectName(QStringLiteral("btnStop"));
  layout->addWidget(StopButton, 0, Qt::AlignRight);
  // The flag is read by the progress callback on its next call.
  connect(StopButton, &QPushButton::clicked, this, [this] { stop_ = true; });
  resize(420, 160);
}

void TfrmDataConversion::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  // started_ keeps a later show event from starting a second run, and the zero timer lets the show
  // finish first.
  QTimer::singleShot(0, this, &TfrmDataConversion::Run);
}

void TfrmDataConversion::Run() {
  running_ = true;
  auto finish = [this] {
    running_ = false;
    // closing_ is set before done so that the close guards below let this close through.
    QTimer::singleShot(100, this, [this] {
      closing_ = true;
      done(success_ ? QDialog::Accepted : QDialog::Rejected);
    });
  };
  // With no tables, success_ stays false and the dialog ends as Rejected.
  if (converter_.Tables().isEmpty()) {
    Messages().Warning(QStringLiteral("There is no table to convert."));
    finish();
    return;
  }
  QElapsedTimer repaint;
  repaint.start();
  qint64 lastTable = -1;
  try {
    const qint64 total = converter_.CountRecords();
    // QProgressBar works in int, so record counts above INT_MAX are clamped.
    AllBar->setRange(0, static_cast<int>(std::min<qint64>(total, INT_MAX)));
    AllText->setText(QStringLiteral("0/%1").arg(total));
    converter_.Run([&](const TmcConversionProgress& p) {
      // The texts follow every record; the window repaints at most every 50 ms so that a
      // large file converts at full speed and the Stop button stays answered.
      const bool newTable = p.TableDone == 0 && lastTable != p.AllDone;
      if (newTable) {
        lastTable = p.AllDone;
        TableCaption->setText(QStringLiteral("Group[") + p.Table + QLatin1Char(']'));
        TableBar->setRange(0, static_cast<int>(std::min<qint64>(p.TableTotal, INT_MAX)));
      }
      if (newTable || repaint.elapsed() >= 50) {
        TableBar->setMaximum(static_cast<int>(std::min<qint64>(p.TableTotal, INT_MAX)));
        TableBar->setValue(static_cast<int>(std::min<qint64>(p.TableDone, INT_MAX)));
        AllBar->setMaximum(static_cast<int>(std::min<qint64>(p.AllTotal, INT_MAX)));
        AllBar->setValue(static_cast<int>(std::min<qint64>(p.AllDone, INT_MAX)));
        TableText->setText(QStringLiteral("%1/%2").arg(p.TableDone).arg(p.TableTotal));
        AllText->setText(QStringLiteral("%1/%2").arg(p.AllDone).arg(p.AllTotal));
        // Processing events here is what lets a Stop click reach stop_ during the run.
        QCoreApplication::processEvents();
        repaint.restart();
      }
      return !stop_;
    });
    // This point is reached only when Run returned without throwing.
    success_ = true;
    // The last group is complete too, whatever the last repaint showed.
    TableText->setText(QStringLiteral("%1/%1").arg(TableBar->maximum()));
    TableBar->setValue(TableBar->maximum());
    AllText->setText(QStringLiteral("%1/%1").arg(AllBar->maximum()));
    AllBar->setValue(AllBar->maximum());
    Messages().Information(QStringLiteral("It successfully completed data conversion."));
  } catch (const TmcConversionStopped& e) {
    Messages().Information(e.Text());
  } catch (const TDatabaseError& e) {
    Messages().Error(QStringLiteral("Data conversion has failed for not known reasons.") + QStringLiteral("\r\n") +
                     e.Text());
  }
  finish();
}

// Closing from the title bar is ignored until the run has finished.
void TfrmDataConversion::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TfrmDataConversion::reject() {
  // Escape reaches reject and is ignored while closing_ is false.
  if (closing_) QDialog::reject();
}

}  // namespace mc
