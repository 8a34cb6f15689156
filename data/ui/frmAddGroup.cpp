/*
 * A modal prompt for a group name, prefilled with "New Group" and limited to 30 characters. OK is
 * enabled only while the field has text, and accept() also refuses a name made only of spaces. The
 * caller decides at construction whether Cancel can be used.
 */
#include "data/ui/frmAddGroup.h"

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

// --- Add Group ---------------------------------------------------------------

TfrmAddGroup::TfrmAddGroup(bool allowCancel, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAddGroup"));
  setWindowTitle(QStringLiteral("Add Group"));
  auto* layout = new QFormLayout(this);
  GroupName = new QLineEdit(QStringLiteral("New Group"), this);
  GroupName->setMaxLength(30);
  layout->addRow(QStringLiteral("Group Name"), GroupName);
  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  CancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  // With allowCancel false, OK is the only working button.
  CancelButton->setEnabled(allowCancel);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAddGroup::accept);
  // The rejected signal closes the dialog only while Cancel is enabled.
  connect(buttons, &QDialogButtonBox::rejected, this, [this] {
    if (CancelButton->isEnabled()) reject();
  });
  // OK follows the raw text, so "   " still enables it; accept() below catches that case.
  connect(GroupName, &QLineEdit::textChanged, this, [this] { OkButton->setEnabled(!GroupName->text().isEmpty()); });
}

void TfrmAddGroup::accept() {
  // Trimming rejects whitespace-only names such as "  ", which the textChanged check lets through.
  if (GroupName->text().trimmed().isEmpty()) return;  // the dialog stays
  QDialog::accept();
}

}  // namespace mc
