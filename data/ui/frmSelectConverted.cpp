/*
 * Builds the dialog that previews a table of a foreign data source and lets the user choose,
 * rename and retype the fields to convert. ChooseTable loads a table's fields into fields_ through
 * FillConversionFields and shows up to kPreviewRows rows; ShowField copies one entry of fields_
 * into the edit controls, and ApplyField writes them back, with current_ naming that entry.
 * Changing the text encoding reloads the current table through the reader. Conversion applies the
 * field being edited before accepting, so fields_ then holds every edit.
 */
#include "data/ui/frmSelectConverted.h"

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

namespace {

// The number of rows read for the preview grid of each table; the rest of the table is not read
// here.
constexpr int kPreviewRows = 100;

struct TTypeName {
  const char* name;
  const char* word;
};
// Pairs each name shown in the type box with the type word stored in a field's DataType.
const TTypeName kTypes[] = {{"Label", "VARCHAR"}, {"Integer", "LONG"},      {"Real", "DOUBLE"},
                            {"Currency", "CURRENCY"}, {"Date/Time", "DATETIME"}, {"Memo", "MEMO"},
                            {"Yes/No", "LOGICAL"}};

// Unknown words fall back to "Label"; for example, "BLOB" shows as "Label".
QString TypeNameOf(const QString& word) {
  for (const TTypeName& t : kTypes)
    if (word == QLatin1String(t.word)) return QLatin1String(t.name);
  return QLatin1String("Label");
}

// Unknown names fall back to "VARCHAR".
QString TypeWordOf(const QString& name) {
  for (const TTypeName& t : kTypes)
    if (name == QLatin1String(t.name)) return QLatin1String(t.word);
  return QStringLiteral("VARCHAR");
}

}  // namespace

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
  auto* encodingLabel = new QLabel(QStringLiteral("Encoding :"));
  EncodingList = new QComboBox;
  EncodingList->setObjectName(QStringLiteral("cbEncoding"));
  top->addWidget(encodingLabel);
  top->addWidget(EncodingList, 1);
  layout->addLayout(top);
  {
    // Text files: every encoding offered, the one the bytes suggested marked and chosen.
    TmcForeignFile& reader = source_.Reader();
    const QString current = reader.TextEncoding();
    const QString detected = reader.DetectedTextEncoding();
    // An empty encoding marks a source that is not text, and the encoding controls are then
    // hidden.
    const bool text = !current.isEmpty();
    encodingLabel->setVisible(text);
    EncodingList->setVisible(text);
    if (text) {
      QList<TmcCodePageChoice> choices = KnownCodePages(false);
      auto has = [&](const QString& name) {
        for (const TmcCodePageChoice& c : choices)
          if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
      };
      for (const QString& extra : {current, detected})
        if (!extra.isEmpty() && !has(extra)) choices.append({extra.toUpper(), extra.toUpper()});
      for (const TmcCodePageChoice& c : choices) {
        const bool isDetected = c.Name.compare(detected, Qt::CaseInsensitive) == 0;
        EncodingList->addItem(isDetected ? c.Caption + QStringLiteral(" (detected)") : c.Caption, c.Name);
        // The entry matching the reader's encoding is selected; ChooseEncoding is connected to
        // activated, so this selection does not trigger it.
        if (c.Name.compare(current, Qt::CaseInsensitive) == 0) EncodingList->setCurrentIndex(EncodingList->count() - 1);
      }
      connect(EncodingList, qOverload<int>(&QComboBox::activated), this, &TfrmSelectConverted::ChooseEncoding);
    }
  }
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
  // ApplyField first stores edits the field controls have not yet applied, such as a name typed
  // without leaving the box.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    ApplyField();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  tables_ = ConvertibleTables(source_.Reader(), type_);
  for (const QString& t : tables_) TableList->addItem(ChooserTableName(t, type_));
  connect(TableList, qOverload<int>(&QComboBox::activated), this, &TfrmSelectConverted::ChooseTable);
  // Leaving a row stores its edits before the next field is shown.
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
  // With no convertible tables, Conversion stays disabled and nothing is loaded.
  ConversionButton->setEnabled(!tables_.isEmpty());
  if (!tables_.isEmpty()) ChooseTable(0);
  resize(640, 480);
}

void TfrmSelectConverted::ChooseTable(int index) {
  if (index < 0 || index >= tables_.size()) return;
  tableIndex_ = index;
  // Resetting current_ keeps the row change below from applying the controls, which still show the
  // previous table's field, to the new table.
  current_ = -1;
  TmcForeignFile& reader = source_.Reader();
  const QString table = tables_[index];
  const QList<TmcFieldDef> defs = reader.Fields(table);
  FillConversionFields(defs, fields_);
  {
    // Signals are blocked so that setting the check states does not run FieldChecked while the
    // list is being filled.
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
    // At most 100 rows are read, and a shorter table ends the loop when Next returns false.
    for (int r = 0; r < kPreviewRows && rows->Next(values); ++r) {
      Grid->insertRow(r);
      // Values beyond the field list are dropped, and each cell is formatted by the source field's
      // definition.
      for (int c = 0; c < values.size() && c < fields_.Count(); ++c)
        Grid->setItem(r, c, new QTableWidgetItem(TmcMemberTable::DisplayTextOf(defs[c], values[c])));
    }
  } catch (const TDatabaseError& e) {
    // A read error leaves the grid partly filled but keeps the field list usable.
    Messages().Error(e.Text());
  }
  // The columns of unchecked fields are hidden.
  for (int i = 0; i < fields_.Count(); ++i) Grid->setColumnHidden(i, !fields_.Items(i)->Selected);
  FieldList->setCurrentRow(fields_.Count() > 0 ? 0 : -1);
  // ShowField is called directly because setCurrentRow emits no row change when the row stays the
  // same, as with -1 for a table without fields.
  ShowField(FieldList->currentRow());
}

void TfrmSelectConverted::ChooseEncoding(int index) {
  const QString name = EncodingList->itemData(index).toString();
  TmcForeignFile& reader = source_.Reader();
  const QString previous = reader.TextEncoding();
  // Nothing happens for an entry without a name or for the encoding already in use.
  if (name.isEmpty() || name == previous) return;
  try {
    reader.SetTextEncoding(name);
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
    try {
      // The previous encoding is restored where possible, and a second failure is ignored.
      reader.SetTextEncoding(previous);
    } catch (const TDatabaseError&) {
    }
    // The box goes back to the encoding in use, with signals blocked while it changes.
    const QSignalBlocker block(EncodingList);
    EncodingList->setCurrentIndex(EncodingList->findData(previous));
    return;
  }
  // A new encoding changes the decoded values, so the table is reloaded: the one chosen before, or
  // the first when none has been chosen.
  ChooseTable(tableIndex_ < 0 ? 0 : tableIndex_);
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
  // Only VARCHAR fields keep a size, clamped to 0 to 255, so 300 shows as 255; other types show 0
  // with the box disabled.
  FieldSize->setValue(f->DataType == QLatin1String("VARCHAR") ? std::clamp(f->FieldSize, 0, 255) : 0);
  FieldSize->setEnabled(f->DataType == QLatin1String("VARCHAR"));
}

void TfrmSelectConverted::TypeChanged() {
  // When the user picks "Label", the size resets to 50; any other type resets it to 0 and disables
  // the box.
  const bool label = FieldType->currentText() == QLatin1String("Label");
  FieldSize->setValue(label ? 50 : 0);
  FieldSize->setEnabled(label);
}

void TfrmSelectConverted::ApplyField() {
  TmcFieldInfo* f = fields_.Items(current_);
  if (!f) return;
  // Type and size are stored on every call, but the name only when it has changed and passes both
  // checks.
  f->DataType = TypeWordOf(FieldType->currentText());
  f->FieldSize = FieldSize->value();
  const QString name = FieldName->text().trimmed();
  if (name == f->TargetName) return;
  QString refusal = CheckTargetName(fields_, current_, name);
  // CheckTargetName answers first; only when it accepts are empty names and names holding
  // brackets, such as "Name[1]", refused.
  if (refusal.isEmpty() && (name.isEmpty() || name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']'))))
    refusal = QStringLiteral("A field name may not be empty nor hold \"[\" or \"]\".");
  if (!refusal.isEmpty()) {
    Messages().Information(refusal);
    // On refusal the edit box returns to the stored name.
    FieldName->setText(f->TargetName);
    return;
  }
  f->TargetName = name;
  if (QListWidgetItem* item = FieldList->item(current_)) {
    // Blocked so that changing the item's text does not emit itemChanged and run FieldChecked.
    const QSignalBlocker block(FieldList);
    item->setText(name);
  }
  if (auto* header = Grid->horizontalHeaderItem(current_)) header->setText(name);
}

void TfrmSelectConverted::FieldChecked(QListWidgetItem* item) {
  const int row = FieldList->row(item);
  TmcFieldInfo* f = fields_.Items(row);
  if (!f) return;
  // The item's check box drives both the field's Selected flag and the visibility of its column.
  f->Selected = item->checkState() == Qt::Checked;
  Grid->setColumnHidden(row, !f->Selected);
}

}  // namespace mc
