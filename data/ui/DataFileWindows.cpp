// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/ui/DataFileWindows.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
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

// Splits the filter at '|' into caption and pattern pairs, turns the ';' between patterns into
// spaces and joins the pairs with ";;". For example, "Text files (*.csv)|*.csv|All files
// (*.*)|*.*" becomes "Text files (*.csv) (*.csv);;All files (*.*) (*.*)". A trailing caption
// without patterns is dropped, because the loop needs both i and i + 1.
QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Workbooks of Excel 2007 and later count as "xls" by their first three letters.
    if (patterns.contains(QLatin1String("*.xls")) && !patterns.contains(QLatin1String("*.xlsx")))
      patterns += QStringLiteral(" *.xlsx");
    out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

// --- CSV export -----------------------------------------------------------------------------

bool& ExportWritesPlainValues() {
  // One process-wide flag shared by the save dialog, which sets it only when the user accepts, and
  // ExportGridToCsv, which passes it to the writer. The next dialog starts from the last choice.
  static bool plain = false;
  return plain;
}

QString RunExportSaveDialog(const QString& proposed, const QString& folder, const QString& filter) {
  QFileDialog d(nullptr, QStringLiteral("Save"), folder, QtFileFilter(filter));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setDefaultSuffix(QStringLiteral("csv"));
  // ExportGridToCsv asks about replacing an existing file after the dialog closes, so the dialog
  // must not ask as well.
  d.setOption(QFileDialog::DontConfirmOverwrite);
  // The dialog of the toolkit itself, which takes the note and the check box below.
  d.setOption(QFileDialog::DontUseNativeDialog);
  auto* note = new QLabel(QStringLiteral(
      "Values beginning with =, +, -, @, a tab or a carriage return are written with a leading ' "
      "so that spreadsheets show them as text instead of running them as formulas."));
  note->setObjectName(QStringLiteral("lbFormulaNote"));
  note->setWordWrap(true);
  auto* plain = new QCheckBox(QStringLiteral("Write values as they are (for programs other than spreadsheets)"));
  plain->setObjectName(QStringLiteral("cbPlainValues"));
  plain->setChecked(ExportWritesPlainValues());
  // The note and check box get new rows below all existing rows, each spanning every column, and
  // only when the dialog's layout is a grid.
  if (auto* grid = qobject_cast<QGridLayout*>(d.layout())) {
    const int row = grid->rowCount();
    grid->addWidget(note, row, 0, 1, grid->columnCount());
    grid->addWidget(plain, row + 1, 0, 1, grid->columnCount());
  }
  d.selectFile(proposed);
  // On Cancel the flag keeps its old value and an empty path is returned, which ExportGridToCsv
  // takes as a stop.
  if (d.exec() != QDialog::Accepted) return QString();
  ExportWritesPlainValues() = plain->isChecked();
  return d.selectedFiles().value(0);
}

// The export reaches its dialog only through this static std::function, so whatever is stored here
// replaces the real dialog.
std::function<QString(const QString&, const QString&, const QString&)>& ExportSaveDialog() {
  static std::function<QString(const QString&, const QString&, const QString&)> dialog = RunExportSaveDialog;
  return dialog;
}

// Returns false when the widget is not a member grid with a table and a model, when the dialog is
// cancelled, when replacing is declined, or when writing throws TDatabaseError.
bool ExportGridToCsv(QWidget* widget, QString fileName, bool header, const QString& folder, bool ask) {
  auto* grid = qobject_cast<TmcMemberGrid*>(widget);
  if (!grid || !grid->Table() || !grid->GridModel()) return false;
  // The default name is the current time as a fourteen-digit yyyyMMddhhmmss stamp plus ".csv".
  if (fileName.isEmpty()) fileName = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".csv");
  // "report" becomes "report.csv", while "report.txt" keeps its own suffix.
  if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".csv");
  if (ask) {
    const QString start = folder.isEmpty() ? ProgramFolder() : folder;
    // A relative name is placed in the start folder, so the dialog opens there with that name
    // selected.
    const QString proposed = QFileInfo(fileName).isAbsolute() ? fileName : WithTrailingSlash(start) + fileName;
    fileName = ExportSaveDialog()(proposed, start, QStringLiteral("Text files (*.csv)|*.csv|All files (*.*)|*.*"));
    if (fileName.isEmpty()) return false;
  }
  // This check also runs when ask is false, so an export without the dialog still asks before
  // replacing a file.
  if (QFileInfo::exists(fileName) &&
      !Messages().Question(QStringLiteral("There already exists ") + fileName +
                           QStringLiteral(" file. Do you want to change the existing file to this?")))
    return false;
  QList<TmcCsvColumn> columns;
  QHeaderView* h = grid->horizontalHeader();
  // Walks visual positions rather than logical ones, so the CSV keeps the column order the user
  // arranged. Hidden columns are skipped, and each column takes its title from the model header
  // and its field from FieldOfColumn.
  for (int v = 0; v < h->count(); ++v) {
    const int logical = h->logicalIndex(v);
    if (grid->isColumnHidden(logical)) continue;
    columns.append({grid->GridModel()->headerData(logical, Qt::Horizontal).toString(),
                    grid->GridModel()->FieldOfColumn(logical)});
  }
  try {
    WriteMembersCsv(*grid->Table(), columns, fileName, header, ExportWritesPlainValues());
  } catch (const TDatabaseError&) {
    return false;
  }
  return true;
}

// --- installation ---------------------------------------------------------------------------

void InstallDataFileWindows(QWidget* parent) {
  TmcDataFileUi& ui = DataFileUi();
  // ChooseTarget returns an empty string on Cancel and adds ".mdb" when the typed name has no
  // suffix.
  ui.ChooseTarget = [parent](const QString& title, const QString& proposed, const QString& folder,
                             const QString& filter) {
    QFileDialog dialog(parent, title, folder, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("mdb"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the data module asks itself
    dialog.selectFile(proposed);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  // Returns false on Cancel or when no table was picked. Otherwise it names the table and replaces
  // the caller's field list with copies of the chooser's fields, in the same order.
  ui.ChooseTable = [parent](TmcConnection& source, const QString& type, QString& table, TmcFieldList& fields) {
    TfrmSelectConverted chooser(source, type, parent);
    if (chooser.exec() != QDialog::Accepted || chooser.Table().isEmpty()) return false;
    table = chooser.Table();
    fields.Clear();
    for (int i = 0; i < chooser.Fields().Count(); ++i) fields.Add(*chooser.Fields().Items(i));
    return true;
  };
  ui.RunConversion = [parent](TmcConverter& converter) {
    TfrmDataConversion window(converter, parent);
    window.exec();
    // The answer comes from the window's Success(), not from the dialog's exec() code.
    return window.Success();
  };
}

}  // namespace mc
