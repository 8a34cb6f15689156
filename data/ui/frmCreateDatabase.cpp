/*
 * A dialog that builds the field list of a new table. Sample tables read from the catalog fill the
 * Class combo. Choosing a class loads that class's sample fields into samples_. The add, remove,
 * rename and user-field actions all change definition_, which is the only store of the chosen
 * fields. FillFieldList rebuilds the visible list from it after every change, and UpdateButtons
 * derives each button's enabled state from the current selections and counts. Cancel asks for
 * confirmation when a nonzero wizard type code was given.
 */
#include "data/ui/frmCreateDatabase.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "base/Folders.h"
#include "base/Messages.h"
#include "foreign/ForeignData.h"
#include "data/MemberColumns.h"
#include "data/ui/DataFileWindows.h"
#include "data/ui/MemberGrid.h"
#include "data/ui/DataWindowParts.h"

namespace mc {

using namespace dataui;

// --- Create user definition database -----------------------------------------

TfrmCreateDatabase::TfrmCreateDatabase(TmcConnection& catalog, int typeCode, QWidget* parent)
    : QDialog(parent), catalog_(catalog), typeCode_(typeCode) {
  setObjectName(QStringLiteral("frmCreateDatabase"));
  setWindowTitle(QStringLiteral("Create user definition database"));
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(
      QStringLiteral("You can create a new table by selecting sample table classification, sample field and pressing "
                     "Add [>,>>], Delete[<,<<]. For items not found in the sample table, you can add using user "
                     "definition field."),
      this);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* columns = new QHBoxLayout;
  // Sample tables.
  auto* sample = new QGroupBox(QStringLiteral("Sample Table"), this);
  auto* sampleLayout = new QFormLayout(sample);
  Class = new QComboBox(sample);
  SampleFields = new QListWidget(sample);
  sampleLayout->addRow(QStringLiteral("Class"), Class);
  sampleLayout->addRow(QStringLiteral("Sample Field"), SampleFields);
  columns->addWidget(sample);
  // Buttons between.
  auto* middle = new QVBoxLayout;
  AddSampleButton = Button(this, QStringLiteral(">"), "AddSampleButton");
  AddAllSampleButton = Button(this, QStringLiteral(">>"), "AddAllSampleButton");
  RemoveButton = Button(this, QStringLiteral("<"), "RemoveButton");
  RemoveAllButton = Button(this, QStringLiteral("<<"), "RemoveAllButton");
  CopyBackButton = Button(this, QStringLiteral("<-"), "CopyBackButton");
  for (QPushButton* b : {AddSampleButton, AddAllSampleButton, RemoveButton, RemoveAllButton, CopyBackButton})
    middle->addWidget(b);
  middle->addStretch();
  columns->addLayout(middle);
  // The new table.
  auto* table = new QGroupBox(QStringLiteral("New Table"), this);
  auto* tableLayout = new QVBoxLayout(table);
  tableLayout->addWidget(new QLabel(QStringLiteral("Field List"), table));
  FieldList = new QListWidget(table);
  tableLayout->addWidget(FieldList);
  RenameButton = Button(table, QStringLiteral("Rename Field..."), "RenameButton");
  tableLayout->addWidget(RenameButton);
  columns->addWidget(table);
  layout->addLayout(columns);
  // User definition.
  auto* user = new QGroupBox(QStringLiteral("Create user definition Field"), this);
  auto* userLayout = new QHBoxLayout(user);
  auto* userForm = new QFormLayout;
  FieldName = new QLineEdit(user);
  FieldType = new QComboBox(user);
  FieldType->addItems(FieldTypeNames());
  FieldSize = new QSpinBox(user);
  // This 1 to 255 range with a default of 50 matches the VARCHAR setup that TypeChanged applies.
  FieldSize->setRange(1, 255);
  FieldSize->setValue(50);
  userForm->addRow(QStringLiteral("Field Name :"), FieldName);
  userForm->addRow(QStringLiteral("Field Type :"), FieldType);
  userForm->addRow(QStringLiteral("Field Size :"), FieldSize);
  userLayout->addLayout(userForm);
  AddUserButton = Button(user, QStringLiteral(">"), "AddUserButton");
  userLayout->addWidget(AddUserButton);
  layout->addWidget(user);
  auto* buttons = new QHBoxLayout;
  CreateButton = Button(this, QStringLiteral("Create"), "CreateButton");
  CancelButton = Button(this, QStringLiteral("Cancel"), "CancelButton");
  buttons->addStretch();
  buttons->addWidget(CreateButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);

  connect(Class, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfrmCreateDatabase::ChooseClass);
  connect(AddSampleButton, &QPushButton::clicked, this, &TfrmCreateDatabase::AddSample);
  connect(SampleFields, &QListWidget::itemDoubleClicked, this, [this] { AddSample(); });
  connect(AddAllSampleButton, &QPushButton::clicked, this, &TfrmCreateDatabase::AddAllSamples);
  connect(AddUserButton, &QPushButton::clicked, this, &TfrmCreateDatabase::AddUser);
  connect(RemoveButton, &QPushButton::clicked, this, &TfrmCreateDatabase::RemoveField);
  connect(FieldList, &QListWidget::itemDoubleClicked, this, [this] { RemoveField(); });
  connect(RemoveAllButton, &QPushButton::clicked, this, &TfrmCreateDatabase::RemoveAll);
  connect(CopyBackButton, &QPushButton::clicked, this, &TfrmCreateDatabase::CopyBack);
  connect(RenameButton, &QPushButton::clicked, this, &TfrmCreateDatabase::RenameField);
  // activated fires only on a user choice, not on setCurrentIndex, so CopyBack sets the size box
  // itself.
  connect(FieldType, qOverload<int>(&QComboBox::activated), this, &TfrmCreateDatabase::TypeChanged);
  connect(FieldName, &QLineEdit::textChanged, this, &TfrmCreateDatabase::UpdateButtons);
  connect(FieldList, &QListWidget::currentRowChanged, this, &TfrmCreateDatabase::UpdateButtons);
  connect(SampleFields, &QListWidget::currentRowChanged, this, &TfrmCreateDatabase::UpdateButtons);
  connect(CreateButton, &QPushButton::clicked, this, &QDialog::accept);
  // Cancel goes through the overridden reject, so the wizard question applies to it.
  connect(CancelButton, &QPushButton::clicked, this, &TfrmCreateDatabase::reject);

  try {
    // If this fails, tables_ stays empty and the dialog still opens, with an empty Class list and
    // the add buttons disabled.
    tables_ = mc::SampleTables(catalog_, typeCode_);
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
  }
  for (const TmcSampleTable& t : tables_) Class->addItem(t.Name);
  if (!tables_.isEmpty()) ChooseClass(0);
  UpdateButtons();
}

void TfrmCreateDatabase::ChooseClass(int index) {
  SampleFields->clear();
  samples_.clear();
  // An index outside tables_, such as -1 from an empty combo, leaves the sample list empty but
  // still refreshes the buttons.
  if (index < 0 || index >= tables_.size()) return UpdateButtons();
  try {
    // A failed read leaves samples_ in the cleared state from above.
    samples_ = mc::SampleFields(catalog_, tables_[index].Number);
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
  }
  for (const TmcFieldInfo& f : samples_) SampleFields->addItem(f.FieldName);
  // The first sample is preselected so that ">" works at once.
  SampleFields->setCurrentRow(samples_.isEmpty() ? -1 : 0);
  UpdateButtons();
}

// The list is rebuilt in full from definition_; chosen is the row to select, and -1 selects none.
void TfrmCreateDatabase::FillFieldList(int chosen) {
  FieldList->clear();
  for (int i = 0; i < definition_.Fields().Count(); ++i) FieldList->addItem(definition_.Fields().Names(i));
  FieldList->setCurrentRow(chosen);
  UpdateButtons();
}

void TfrmCreateDatabase::AddSample() {
  const int row = SampleFields->currentRow();
  if (row < 0 || row >= samples_.size()) return;
  // AddSample returns the position of the field in the definition, and that row becomes the
  // selection.
  const int index = definition_.AddSample(samples_[row]);
  FillFieldList(index);
  // Moving to the next sample lets repeated ">" clicks walk down the list; on the last row the
  // selection stays put.
  if (row + 1 < samples_.size()) SampleFields->setCurrentRow(row + 1);
}

void TfrmCreateDatabase::AddAllSamples() {
  // With no samples, index stays -1 and no row is selected; otherwise it ends as the last added
  // field's position.
  int index = -1;
  for (const TmcFieldInfo& f : samples_) index = definition_.AddSample(f);
  FillFieldList(index);
}

void TfrmCreateDatabase::AddUser() {
  QString why;
  // On failure the index is negative and why holds the reason, which is shown as information.
  const int index = definition_.AddUser(FieldName->text(), FieldType->currentText(), FieldSize->value(), &why);
  if (index < 0) {
    Messages().Information(why);
    return;
  }
  FillFieldList(index);
}

// Remove's return value becomes the selected row after the rebuild.
void TfrmCreateDatabase::RemoveField() { FillFieldList(definition_.Remove(FieldList->currentRow())); }

void TfrmCreateDatabase::RemoveAll() {
  definition_.RemoveAll();
  FillFieldList(-1);
}

void TfrmCreateDatabase::CopyBack() {
  // Items gives null for an invalid row such as -1, which makes this a no-op.
  const TmcFieldInfo* f = definition_.Fields().Items(FieldList->currentRow());
  if (!f) return;
  FieldName->setText(f->FieldName);
  // An unknown type word gives a negative index, which max turns into the first type.
  FieldType->setCurrentIndex(std::max(0, TypeIndexOfWord(f->DataType)));
  FieldSize->setEnabled(f->DataType == QLatin1String("VARCHAR"));
  // A VARCHAR size is clamped to the box range, so 300 shows as 255; other types show the box
  // minimum.
  FieldSize->setValue(f->DataType == QLatin1String("VARCHAR") ? std::clamp(f->FieldSize, 1, 255) : FieldSize->minimum());
}

void TfrmCreateDatabase::RenameField() {
  const int row = FieldList->currentRow();
  if (row < 0) return;
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("frmRenameField"));
  dialog.setWindowTitle(QStringLiteral("Rename Field"));
  dialog.setLabelText(QStringLiteral("Rename Field :"));
  dialog.setTextValue(definition_.Fields().Names(row));
  // Only an accepted dialog leads to a rename.
  if (ExecDataDialog(dialog) != QDialog::Accepted) return;
  QString why;
  if (!definition_.Rename(row, dialog.textValue(), &why)) {
    Messages().Information(why);
    return;
  }
  // The renamed row stays selected.
  FillFieldList(row);
}

void TfrmCreateDatabase::TypeChanged() {
  // The flag is true only for a VARCHAR type name.
  const bool label = TypeWordOfName(FieldType->currentText()) == QLatin1String("VARCHAR");
  // A non-VARCHAR type gets size 0 with the box disabled; VARCHAR gets 1 as the minimum and 50 as
  // the value.
  FieldSize->setMinimum(label ? 1 : 0);
  FieldSize->setValue(label ? 50 : 0);
  FieldSize->setEnabled(label);
}

void TfrmCreateDatabase::UpdateButtons() {
  const bool sample = SampleFields->currentRow() >= 0;
  const bool chosen = FieldList->currentRow() >= 0;
  // Both Create and "<<" need at least one field in the definition.
  const bool any = definition_.Fields().Count() > 0;
  AddSampleButton->setEnabled(sample);
  AddAllSampleButton->setEnabled(!samples_.isEmpty());
  RemoveButton->setEnabled(chosen);
  CopyBackButton->setEnabled(chosen);
  RenameButton->setEnabled(chosen);
  RemoveAllButton->setEnabled(any);
  CreateButton->setEnabled(any);
  // A whitespace-only field name keeps the user-field ">" disabled.
  AddUserButton->setEnabled(!FieldName->text().trimmed().isEmpty());
}

void TfrmCreateDatabase::reject() {
  // Declining the question keeps the dialog open; with type code 0 it closes without asking.
  if (typeCode_ != 0 && !Messages().Question(QStringLiteral("There is no field created. Do you want to exit Wizard?")))
    return;
  QDialog::reject();
}

}  // namespace mc
