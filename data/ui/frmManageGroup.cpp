/*
 * Builds a dialog that lets the user pick one of the given groups and choose between copying and
 * moving, then reports that choice to the caller once the dialog closes. Rows are added in the
 * order of the list passed in, and a copy of that list is kept so that a row index maps back to a
 * group number. The dialog itself changes no data.
 */
#include "data/ui/frmManageGroup.h"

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

// --- Manage Group ------------------------------------------------------------

TfrmManageGroup::TfrmManageGroup(const QList<TmcGroup>& groups, QWidget* parent) : QDialog(parent), groups_(groups) {
  setObjectName(QStringLiteral("frmManageGroup"));
  setWindowTitle(QStringLiteral("Manage Group"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Move all selected items to") + kNoBreakSpace + QStringLiteral(":"), this));
  Groups = new QListWidget(this);
  for (const TmcGroup& g : groups) Groups->addItem(g.Name);
  // With no groups the list has no current row, and ChosenGroup then answers -1.
  Groups->setCurrentRow(groups.isEmpty() ? -1 : 0);
  layout->addWidget(Groups);
  Mode = new QComboBox(this);
  Mode->addItems({QStringLiteral("Copy"), QStringLiteral("Move")});
  // Index 1 is "Move" and is the default; Moving tests this index, so the order of the two items
  // matters.
  Mode->setCurrentIndex(1);
  layout->addWidget(Mode);
  Deselect = new QCheckBox(QStringLiteral("Move and Deselecct"), this);
  layout->addWidget(Deselect);
  // The deselect option only applies to moving, so it is enabled only at index 1; the connection
  // is made after the default is set, and the box starts enabled because widgets are enabled when
  // created.
  connect(Mode, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int index) { Deselect->setEnabled(index == 1); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int TfrmManageGroup::ChosenGroup() const {
  const int row = Groups->currentRow();
  // No row, or a row outside the kept list, gives -1; for example, row 2 of three groups returns
  // groups_[2].Number.
  return row >= 0 && row < groups_.size() ? groups_[row].Number : -1;
}

bool TfrmManageGroup::Moving() const { return Mode->currentIndex() == 1; }

}  // namespace mc
