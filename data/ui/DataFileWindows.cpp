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

namespace {

constexpr int kPreviewRows = 100;

struct TTypeName {
  const char* name;
  const char* word;
};
const TTypeName kTypes[] = {{"Label", "VARCHAR"}, {"Integer", "LONG"},      {"Real", "DOUBLE"},
                            {"Currency", "CURRENCY"}, {"Date/Time", "DATETIME"}, {"Memo", "MEMO"},
                            {"Yes/No", "LOGICAL"}};

QString TypeNameOf(const QString& word) {
  for (const TTypeName& t : kTypes)
    if (word == QLatin1String(t.word)) return QLatin1String(t.name);
  return QLatin1String("Label");
}

QString TypeWordOf(const QString& name) {
  for (const TTypeName& t : kTypes)
    if (name == QLatin1String(t.name)) return QLatin1String(t.word);
  return QStringLiteral("VARCHAR");
}

}  // namespace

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

// --- Select Converted File ----------------------------------------------------------

TfrmSelectConverted::TfrmSelectConverted(TmcConnection& source, const QString& fileType, QWidget* parent)
    : QDialog(parent), source_(source), type_(fileType) {
  setObjectName(QStringLiteral("frmSelectConverted"));
  setWindowTitle(QStringLiteral("Select Converted File"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Table:")));
  TableList = new QComboBox;
  TableList->setObjectName(QStringLiteral("cbTable"));
  top->addWidget(TableList, 1);
  layout->addLayout(top);
  auto* middle = new QHBoxLayout;
  auto* definition = new QGroupBox(QStringLiteral("Table Definition"));
  auto* dl = new QVBoxLayout(definition);
  FieldList = new QListWidget;
  FieldList->setObjectName(QStringLiteral("clbFields"));
  dl->addWidget(FieldList);
  middle->addWidget(definition);
  auto* info = new QGroupBox(QStringLiteral("Field Information"));
  auto* form = new QFormLayout(info);
  FieldName = new QLineEdit;
  FieldName->setObjectName(QStringLiteral("edFieldName"));
  FieldType = new QComboBox;
  FieldType->setObjectName(QStringLiteral("cbFieldType"));
  for (const TTypeName& t : kTypes) FieldType->addItem(QLatin1String(t.name));
  FieldSize = new QSpinBox;
  FieldSize->setObjectName(QStringLiteral("edFieldSize"));
  FieldSize->setRange(0, 255);
  form->addRow(QStringLiteral("Field Name :"), FieldName);
  form->addRow(QStringLiteral("Field Type :"), FieldType);
  form->addRow(QStringLiteral("Field Size :"), FieldSize);
  middle->addWidget(info);
  layout->addLayout(middle);
  Grid = new QTableWidget;
  Grid->setObjectName(QStringLiteral("dgSource"));
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(Grid, 1);
  auto* buttons = new QDialogButtonBox;
  ConversionButton = buttons->addButton(QStringLiteral("Conversion"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    ApplyField();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  tables_ = ConvertibleTables(source_.Reader(), type_);
  for (const QString& t : tables_) TableList->addItem(ChooserTableName(t, type_));
  connect(TableList, qOverload<int>(&QComboBox::activated), this, &TfrmSelectConverted::ChooseTable);
  connect(FieldList, &QListWidget::currentRowChanged, this, [this](int row) {
    ApplyField();
    ShowField(row);
  });
  connect(FieldList, &QListWidget::itemChanged, this, &TfrmSelectConverted::FieldChecked);
  connect(FieldName, &QLineEdit::editingFinished, this, &TfrmSelectConverted::ApplyField);
  connect(FieldType, qOverload<int>(&QComboBox::activated), this, [this] {
    TypeChanged();
    ApplyField();
  });
  connect(FieldSize, &QSpinBox::editingFinished, this, &TfrmSelectConverted::ApplyField);
  ConversionButton->setEnabled(!tables_.isEmpty());
  if (!tables_.isEmpty()) ChooseTable(0);
  resize(640, 480);
}

void TfrmSelectConverted::ChooseTable(int index) {
  if (index < 0 || index >= tables_.size()) return;
  tableIndex_ = index;
  current_ = -1;
  TmcForeignFile& reader = source_.Reader();
  const QString table = tables_[index];
  const QList<TmcFieldDef> defs = reader.Fields(table);
  FillConversionFields(defs, fields_);
  {
    const QSignalBlocker block(FieldList);
    FieldList->clear();
    for (int i = 0; i < fields_.Count(); ++i) {
      auto* item = new QListWidgetItem(fields_.Items(i)->TargetName, FieldList);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(fields_.Items(i)->Selected ? Qt::Checked : Qt::Unchecked);
    }
  }
  Grid->clear();
  Grid->setColumnCount(fields_.Count());
  QStringList titles;
  for (int i = 0; i < fields_.Count(); ++i) titles << fields_.Items(i)->TargetName;
  Grid->setHorizontalHeaderLabels(titles);
  Grid->setRowCount(0);
  try {
    auto rows = reader.Rows(table);
    QVariantList values;
    for (int r = 0; r < kPreviewRows && rows->Next(values); ++r) {
      Grid->insertRow(r);
      for (int c = 0; c < values.size() && c < fields_.Count(); ++c)
        Grid->setItem(r, c, new QTableWidgetItem(TmcMemberTable::DisplayTextOf(defs[c], values[c])));
    }
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
  }
  for (int i = 0; i < fields_.Count(); ++i) Grid->setColumnHidden(i, !fields_.Items(i)->Selected);
  FieldList->setCurrentRow(fields_.Count() > 0 ? 0 : -1);
  ShowField(FieldList->currentRow());
}

void TfrmSelectConverted::ShowField(int index) {
  current_ = index;
  const TmcFieldInfo* f = fields_.Items(index);
  FieldName->setEnabled(f);
  FieldType->setEnabled(f);
  if (!f) {
    FieldName->clear();
    FieldSize->setEnabled(false);
    return;
  }
  FieldName->setText(f->TargetName);
  FieldType->setCurrentText(TypeNameOf(f->DataType));
  FieldSize->setValue(f->DataType == QLatin1String("VARCHAR") ? std::clamp(f->FieldSize, 0, 255) : 0);
  FieldSize->setEnabled(f->DataType == QLatin1String("VARCHAR"));
}

void TfrmSelectConverted::TypeChanged() {
  const bool label = FieldType->currentText() == QLatin1String("Label");
  FieldSize->setValue(label ? 50 : 0);
  FieldSize->setEnabled(label);
}

void TfrmSelectConverted::ApplyField() {
  TmcFieldInfo* f = fields_.Items(current_);
  if (!f) return;
  f->DataType = TypeWordOf(FieldType->currentText());
  f->FieldSize = FieldSize->value();
  const QString name = FieldName->text().trimmed();
  if (name == f->TargetName) return;
  QString refusal = CheckTargetName(fields_, current_, name);
  if (refusal.isEmpty() && (name.isEmpty() || name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']'))))
    refusal = QStringLiteral("A field name may not be empty nor hold \"[\" or \"]\".");
  if (!refusal.isEmpty()) {
    Messages().Information(refusal);
    FieldName->setText(f->TargetName);
    return;
  }
  f->TargetName = name;
  if (QListWidgetItem* item = FieldList->item(current_)) {
    const QSignalBlocker block(FieldList);
    item->setText(name);
  }
  if (auto* header = Grid->horizontalHeaderItem(current_)) header->setText(name);
}

void TfrmSelectConverted::FieldChecked(QListWidgetItem* item) {
  const int row = FieldList->row(item);
  TmcFieldInfo* f = fields_.Items(row);
  if (!f) return;
  f->Selected = item->checkState() == Qt::Checked;
  Grid->setColumnHidden(row, !f->Selected);
}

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
  connect(StopButton, &QPushButton::clicked, this, [this] { stop_ = true; });
  resize(420, 160);
}

void TfrmDataConversion::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  QTimer::singleShot(0, this, &TfrmDataConversion::Run);
}

void TfrmDataConversion::Run() {
  running_ = true;
  auto finish = [this] {
    running_ = false;
    QTimer::singleShot(100, this, [this] {
      closing_ = true;
      done(success_ ? QDialog::Accepted : QDialog::Rejected);
    });
  };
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
        QCoreApplication::processEvents();
        repaint.restart();
      }
      return !stop_;
    });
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

void TfrmDataConversion::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TfrmDataConversion::reject() {
  if (closing_) QDialog::reject();
}

// --- Data Search --------------------------------------------------------------------------

TfrmDataSearch::TfrmDataSearch(TmcMemberTable& table, QWidget* parent) : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("frmDataSearch"));
  setWindowTitle(QStringLiteral("Data Search"));
  auto* form = new QFormLayout(this);
  FieldNames = new QComboBox;
  for (const QString& n : table.FieldNames())
    if (!IsSystemColumn(n)) FieldNames->addItem(n);
  Keyword = new QLineEdit;
  form->addRow(QStringLiteral("Field Name :"), FieldNames);
  form->addRow(QStringLiteral("Keyword :"), Keyword);
  auto* buttons = new QDialogButtonBox;
  FindButton = buttons->addButton(QStringLiteral("Find"), QDialogButtonBox::ActionRole);
  CloseButton = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
  form->addRow(buttons);
  connect(FindButton, &QPushButton::clicked, this, &TfrmDataSearch::Find);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmDataSearch::Find() {
  if (FieldNames->currentText().isEmpty() || !table_.Active()) return false;
  return table_.Locate(FieldNames->currentText(), Keyword->text().trimmed(), loPartialKey);
}

// --- CSV export -----------------------------------------------------------------------------

bool& ExportWritesPlainValues() {
  static bool plain = false;
  return plain;
}

QString RunExportSaveDialog(const QString& proposed, const QString& folder, const QString& filter) {
  QFileDialog d(nullptr, QStringLiteral("Save"), folder, QtFileFilter(filter));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setDefaultSuffix(QStringLiteral("csv"));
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
  if (auto* grid = qobject_cast<QGridLayout*>(d.layout())) {
    const int row = grid->rowCount();
    grid->addWidget(note, row, 0, 1, grid->columnCount());
    grid->addWidget(plain, row + 1, 0, 1, grid->columnCount());
  }
  d.selectFile(proposed);
  if (d.exec() != QDialog::Accepted) return QString();
  ExportWritesPlainValues() = plain->isChecked();
  return d.selectedFiles().value(0);
}

std::function<QString(const QString&, const QString&, const QString&)>& ExportSaveDialog() {
  static std::function<QString(const QString&, const QString&, const QString&)> dialog = RunExportSaveDialog;
  return dialog;
}

bool ExportGridToCsv(QWidget* widget, QString fileName, bool header, const QString& folder, bool ask) {
  auto* grid = qobject_cast<TmcMemberGrid*>(widget);
  if (!grid || !grid->Table() || !grid->GridModel()) return false;
  if (fileName.isEmpty()) fileName = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".csv");
  if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".csv");
  if (ask) {
    const QString start = folder.isEmpty() ? ProgramFolder() : folder;
    const QString proposed = QFileInfo(fileName).isAbsolute() ? fileName : WithTrailingSlash(start) + fileName;
    fileName = ExportSaveDialog()(proposed, start, QStringLiteral("Text files (*.csv)|*.csv|All files (*.*)|*.*"));
    if (fileName.isEmpty()) return false;
  }
  if (QFileInfo::exists(fileName) &&
      !Messages().Question(QStringLiteral("There already exists ") + fileName +
                           QStringLiteral(" file. Do you want to change the existing file to this?")))
    return false;
  QList<TmcCsvColumn> columns;
  QHeaderView* h = grid->horizontalHeader();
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
  ui.ChooseTarget = [parent](const QString& title, const QString& proposed, const QString& folder,
                             const QString& filter) {
    QFileDialog dialog(parent, title, folder, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("mdb"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the data module asks itself
    dialog.selectFile(proposed);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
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
    return window.Success();
  };
}

}  // namespace mc
