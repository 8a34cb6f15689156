/*
 * A dialog that marks address-book members whose chosen field contains a keyword. It fills the
 * field list once from the book, then waits for Find. Find reads the range and mark-mode radio
 * buttons and calls SearchAndMark on the book. It then re-sorts the members so that checked ones
 * lead and moves the cursor to the first. Find leaves the dialog open, so several searches can be
 * combined before Close.
 */
#include "data/ui/frmConditionalSearch.h"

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

// --- Conditional Search & Selection -------------------------------------------

TfrmConditionalSearch::TfrmConditionalSearch(TmcAddressBook& book, QWidget* parent) : QDialog(parent), book_(book) {
  setObjectName(QStringLiteral("frmConditionalSearch"));
  setWindowTitle(QStringLiteral("Conditional Search & Selection"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  FieldName = new QComboBox(this);
  // The field list is taken from the book once, at construction, and is not refreshed later.
  FieldName->addItems(book.MemberFields());
  form->addRow(QStringLiteral("Field Name :"), FieldName);
  Keyword = new QLineEdit(this);
  form->addRow(QStringLiteral("Key Word (Any string contained the word)"), Keyword);
  layout->addLayout(form);
  auto* range = new QGroupBox(QStringLiteral("Search Range"), this);
  auto* rangeLayout = new QHBoxLayout(range);
  CurrentGroup = new QRadioButton(QStringLiteral("Current Group"), range);
  AllGroups = new QRadioButton(QStringLiteral("All Groups"), range);
  // The defaults are a search of the current group that selects the found members.
  CurrentGroup->setChecked(true);
  rangeLayout->addWidget(CurrentGroup);
  rangeLayout->addWidget(AllGroups);
  layout->addWidget(range);
  auto* options = new QGroupBox(QStringLiteral("Selection Options for Search Results"), this);
  auto* optionLayout = new QHBoxLayout(options);
  Select = new QRadioButton(QStringLiteral("Select"), options);
  Deselect = new QRadioButton(QStringLiteral("Deselect"), options);
  Invert = new QRadioButton(QStringLiteral("Invert"), options);
  Select->setChecked(true);
  optionLayout->addWidget(Select);
  optionLayout->addWidget(Deselect);
  optionLayout->addWidget(Invert);
  layout->addWidget(options);
  auto* buttons = new QHBoxLayout;
  FindButton = Button(this, QStringLiteral("Find"), "FindButton");
  CloseButton = Button(this, QStringLiteral("Close"), "CloseButton");
  buttons->addStretch();
  buttons->addWidget(FindButton);
  buttons->addWidget(CloseButton);
  layout->addLayout(buttons);
  // A click ignores Find's count and does not close the dialog.
  connect(FindButton, &QPushButton::clicked, this, [this] { Find(); });
  // Close accepts the dialog rather than rejecting it.
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

int TfrmConditionalSearch::Find() {
  // An empty field combo gives -1 without searching.
  if (FieldName->currentIndex() < 0) return -1;
  // Invert is the fallback whenever neither Select nor Deselect is checked.
  const TmcSearchMark mark = Select->isChecked()     ? TmcSearchMark::smSelect
                             : Deselect->isChecked() ? TmcSearchMark::smDeselect
                                                     : TmcSearchMark::smInvert;
  try {
    // Only AllGroups is read; false means the current group.
    const int marked = book_.SearchAndMark(FieldName->currentText(), Keyword->text(), AllGroups->isChecked(), mark);
    // The checked members come first (as Access sorts its true, -1, before false) and the
    // list shows them from the top.
    book_.Members().SetIndexFieldNames(QStringLiteral("[Checked] DESC"));
    // The cursor moves to the top record, which under this sort is a checked member when any
    // exist.
    book_.Members().First();
    return marked;
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
    return -1;
  }
}

}  // namespace mc
