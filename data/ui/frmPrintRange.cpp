/*
 * Builds the dialog that chooses which members to print, coded as a number: 1 for the selected
 * members, 2 for the current group and 3 for all groups and members. The constructor turns the
 * incoming number into a checked radio button, and RangeKind turns the checked button back into a
 * number. The sheet button is shown but kept disabled.
 */
#include "data/ui/frmPrintRange.h"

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

// --- Set Printing Range ------------------------------------------------------

TfrmPrintRange::TfrmPrintRange(int rangeKind, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPrintRange"));
  setWindowTitle(QStringLiteral("Set Printing Range"));
  auto* layout = new QVBoxLayout(this);
  AllMembers = new QRadioButton(QStringLiteral("All Group, All Member"), this);
  GroupMembers = new QRadioButton(QStringLiteral("Current Group Member"), this);
  Selected = new QRadioButton(QStringLiteral("Seleted Member"), this);
  // The three buttons share a parent and are therefore auto-exclusive, so checking one unchecks
  // the others.
  for (QRadioButton* b : {AllMembers, GroupMembers, Selected}) layout->addWidget(b);
  (rangeKind == 1 ? Selected : rangeKind == 3 ? AllMembers : GroupMembers)->setChecked(true);
  ChangeSheet = Button(this, QStringLiteral("Change Sheet..."), "ChangeSheetButton");
  ChangeSheet->setEnabled(false);  // the sheet is chosen after the window closes
  layout->addWidget(ChangeSheet);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The buttons are tested for 1 and then 2; if neither is checked, the result is 3.
int TfrmPrintRange::RangeKind() const { return Selected->isChecked() ? 1 : GroupMembers->isChecked() ? 2 : 3; }

}  // namespace mc
