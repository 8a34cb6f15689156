/*
 * Builds the dialog that collects the fields to add to and remove from the open member table into
 * a TmcStructureChange, which the caller reads through Change after the dialog is accepted. Every
 * button and double click edits change_ first and then redraws both pending lists from it through
 * FillLists, so those lists only mirror change_. UpdateButtons runs after every list, name or
 * change update, and it keeps OK enabled only while change_ holds changes. On OK the change's own
 * question decides whether to accept, discard or stay.
 */
#include "data/ui/frmModifyStructure.h"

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

// --- Modify Structure --------------------------------------------------------

TfrmModifyStructure::TfrmModifyStructure(const QStringList& currentFields, QWidget* parent)
    : QDialog(parent), change_(currentFields) {
  setObjectName(QStringLiteral("frmModifyStructure"));
  setWindowTitle(QStringLiteral("Modify Structure"));
  auto* layout = new QGridLayout(this);
  CurrentFields = new QListWidget(this);
  CurrentFields->addItems(currentFields);
  ToRemove = new QListWidget(this);
  ToAdd = new QListWidget(this);
  layout->addWidget(new QLabel(QStringLiteral("Current Fields"), this), 0, 0);
  layout->addWidget(CurrentFields, 1, 0);
  DeleteButton = Button(this, QStringLiteral("Delete Field"), "DeleteButton");
  layout->addWidget(DeleteButton, 2, 0);
  layout->addWidget(new QLabel(QStringLiteral("Fields to be Removed"), this), 0, 1);
  layout->addWidget(ToRemove, 1, 1);
  CancelRemoveButton = Button(this, QStringLiteral("Cancel Removed Field"), "CancelRemoveButton");
  layout->addWidget(CancelRemoveButton, 2, 1);
  auto* addition = new QGroupBox(QStringLiteral("Additional Field"), this);
  auto* form = new QFormLayout(addition);
  FieldName = new QLineEdit(addition);
  FieldType = new QComboBox(addition);
  FieldType->addItems(FieldTypeNames());
  FieldSize = new QSpinBox(addition);
  // A range of 1 to 255 with a value of 50 matches what TypeChanged sets for a VARCHAR type.
  FieldSize->setRange(1, 255);
  FieldSize->setValue(50);
  form->addRow(QStringLiteral("Field Name :"), FieldName);
  form->addRow(QStringLiteral("Field Type :"), FieldType);
  form->addRow(QStringLiteral("Field Size :"), FieldSize);
  AddButton = Button(addition, QStringLiteral("Add"), "AddButton");
  form->addRow(AddButton);
  layout->addWidget(addition, 3, 0);
  auto* added = new QVBoxLayout;
  added->addWidget(new QLabel(QStringLiteral("Fields to be Added"), this));
  added->addWidget(ToAdd);
  CancelAddButton = Button(this, QStringLiteral("Cancel Added Field"), "CancelAddButton");
  added->addWidget(CancelAddButton);
  layout->addLayout(added, 3, 1);
  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons, 4, 0, 1, 2);

  connect(DeleteButton, &QPushButton::clicked, this, &TfrmModifyStructure::DeleteField);
  // A double click on a current field does the same as Delete Field, and the two pending lists
  // likewise mirror their cancel buttons.
  connect(CurrentFields, &QListWidget::itemDoubleClicked, this, [this] { DeleteField(); });
  connect(AddButton, &QPushButton::clicked, this, &TfrmModifyStructure::AddField);
  connect(CancelAddButton, &QPushButton::clicked, this, &TfrmModifyStructure::CancelAdded);
  connect(ToAdd, &QListWidget::itemDoubleClicked, this, [this] { CancelAdded(); });
  connect(CancelRemoveButton, &QPushButton::clicked, this, &TfrmModifyStructure::CancelRemoved);
  connect(ToRemove, &QListWidget::itemDoubleClicked, this, [this] { CancelRemoved(); });
  // activated fires only when the user picks a type, not on programmatic changes.
  connect(FieldType, qOverload<int>(&QComboBox::activated), this, &TfrmModifyStructure::TypeChanged);
  for (QListWidget* list : {CurrentFields, ToAdd, ToRemove})
    connect(list, &QListWidget::currentRowChanged, this, &TfrmModifyStructure::UpdateButtons);
  connect(FieldName, &QLineEdit::textChanged, this, &TfrmModifyStructure::UpdateButtons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmModifyStructure::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Brings the buttons in line with the still empty pending lists before the dialog is shown.
  UpdateButtons();
}

void TfrmModifyStructure::FillLists() {
  // Both pending lists are rebuilt from change_, keeping the selected row where the new length
  // allows.
  for (auto [list, fields] : {std::pair{ToAdd, &change_.ToAdd()}, std::pair{ToRemove, &change_.ToRemove()}}) {
    const int row = list->currentRow();
    list->clear();
    for (int i = 0; i < fields->Count(); ++i) list->addItem(fields->Names(i));
    // The row is clamped to the new length: row 2 in a list shrunk to two items becomes 1, and an
    // empty list or no previous selection gives -1.
    list->setCurrentRow(std::min(row, list->count() - 1));
  }
  UpdateButtons();
}

void TfrmModifyStructure::DeleteField() {
  if (!CurrentFields->currentItem()) return;
  QString why;
  // Remove may refuse without giving a reason, in which case nothing is shown.
  if (!change_.Remove(CurrentFields->currentItem()->text(), &why) && !why.isEmpty()) Messages().Information(why);
  FillLists();
  // The last row of the removal list is selected even when the removal was refused.
  ToRemove->setCurrentRow(ToRemove->count() - 1);
}

void TfrmModifyStructure::AddField() {
  QString why;
  // Add judges the name, type and size; on refusal its reason is shown and the lists stay as they
  // were.
  if (!change_.Add(FieldName->text(), FieldType->currentText(), FieldSize->value(), &why)) {
    Messages().Information(why);
    return;
  }
  FillLists();
  ToAdd->setCurrentRow(ToAdd->count() - 1);
}

void TfrmModifyStructure::CancelAdded() {
  // CancelAdd returns the row to select afterwards; FillLists first restores the old row clamped,
  // and then this answer replaces it.
  const int next = change_.CancelAdd(ToAdd->currentRow());
  FillLists();
  ToAdd->setCurrentRow(next);
}

void TfrmModifyStructure::CancelRemoved() {
  const int next = change_.CancelRemove(ToRemove->currentRow());
  FillLists();
  ToRemove->setCurrentRow(next);
}

void TfrmModifyStructure::TypeChanged() {
  // Only VARCHAR types take a size: they get 50 within 1 to 255, and every other type gets 0 with
  // the box disabled.
  const bool label = TypeWordOfName(FieldType->currentText()) == QLatin1String("VARCHAR");
  FieldSize->setMinimum(label ? 1 : 0);
  FieldSize->setValue(label ? 50 : 0);
  FieldSize->setEnabled(label);
}

void TfrmModifyStructure::UpdateButtons() {
  DeleteButton->setEnabled(CurrentFields->currentRow() >= 0);
  CancelAddButton->setEnabled(ToAdd->currentRow() >= 0);
  CancelRemoveButton->setEnabled(ToRemove->currentRow() >= 0);
  // Add needs a name that is not just blanks; whether the name is valid is left to change_.Add.
  AddButton->setEnabled(!FieldName->text().trimmed().isEmpty());
  OkButton->setEnabled(change_.HasChanges());
}

void TfrmModifyStructure::accept() {
  // OK is normally disabled without changes; this guard also covers accept reached by other paths.
  if (!change_.HasChanges()) return;
  // Yes accepts, and No closes as rejected, dropping the pending changes.
  switch (Messages().QuestionYesNoCancel(change_.Question())) {
    case ycYes:
      QDialog::accept();
      return;
    case ycNo:
      QDialog::reject();
      return;
    default:
      return;  // back to the window
  }
}

}  // namespace mc
