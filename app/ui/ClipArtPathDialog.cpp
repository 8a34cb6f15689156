/*
 * Lets the user choose where clip art is read from, and checks that choice before the clip-art
 * tool is used. CdRomDrives lists mounted optical or removable volumes, using sysfs to tell
 * whether a block device is removable, and their roots fill the drive box. The dialog opens on the
 * kind stored in the environment and enables only the controls of the chosen kind. On OK it
 * validates the choice and saves it through the environment before closing. EnsureClipArtFolder
 * runs the chooser when nothing has been chosen, then requires an existing ClipArtFolder.
 */
#include "app/ui/ClipArtPathDialog.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStorageInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "base/Environment.h"
#include "base/Folders.h"
#include "base/Messages.h"

namespace mc {

namespace {

// True when the block device (or the disk a partition belongs to) is marked removable.
bool IsRemovableDevice(const QString& device) {
  // Only paths under /dev name a block device here; anything else counts as not removable.
  if (!device.startsWith(QLatin1String("/dev/"))) return false;
  // Links such as /dev/cdrom are resolved first, so the name is the kernel's device name, for
  // example sr0 or sdb1.
  const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
  if (name.isEmpty()) return false;
  const QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
  if (sys.isEmpty()) return false;
  // A whole disk has its own removable file. A partition's sysfs folder lies inside its disk's
  // folder, so for sdb1 the parent's file answers. The first readable file decides.
  for (const QString& f : {sys + QStringLiteral("/removable"), sys + QStringLiteral("/../removable")}) {
    QFile file(f);
    if (file.open(QIODevice::ReadOnly)) return file.readAll().trimmed() == "1";
  }
  return false;
}

}  // namespace

QStringList CdRomDrives() {
  QStringList drives;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    // Volumes that are not valid or not ready are skipped, so an empty drive is not offered.
    if (!v.isValid() || !v.isReady()) continue;
    const QString fs = QString::fromLatin1(v.fileSystemType()).toLower();
    const QString device = QString::fromLocal8Bit(v.device());
    // Optical media are recognized by filesystem type or by device name, so a disc counts wherever
    // it is mounted.
    const bool optical = fs == QLatin1String("iso9660") || fs == QLatin1String("udf") ||
                         device.startsWith(QLatin1String("/dev/sr")) || device.startsWith(QLatin1String("/dev/cdrom"));
    if (optical || IsRemovableDevice(device)) drives << v.rootPath();
  }
  return drives;
}

TClipArtPathDialog::TClipArtPathDialog(TEnvironment& env, QWidget* parent)
    : TClipArtPathDialog(env, CdRomDrives(), parent) {}

TClipArtPathDialog::TClipArtPathDialog(TEnvironment& env, const QStringList& drives, QWidget* parent)
    : QDialog(parent), env_(env) {
  setWindowTitle(QStringLiteral("Select Clipart Path"));
  setObjectName(QStringLiteral("frmClipArtPath"));

  rbProgram_ = new QRadioButton(QStringLiteral("Program installed Drive (Hard Disk)"), this);
  rbProgram_->setObjectName(QStringLiteral("rbProgramDrive"));
  rbCdRom_ = new QRadioButton(QStringLiteral("Kalbrix Tessary 6 Installation CD (CD-ROM)"), this);
  rbCdRom_->setObjectName(QStringLiteral("rbCdRom"));
  lbDrive_ = new QLabel(QStringLiteral("CD-ROM Drive:"), this);
  cbDrive_ = new QComboBox(this);
  cbDrive_->setObjectName(QStringLiteral("cbDrive"));
  // drives may be empty; OK on the CD choice then fails because the drive text is empty.
  cbDrive_->addItems(drives);
  rbFolder_ = new QRadioButton(QStringLiteral("Random location"), this);
  rbFolder_->setObjectName(QStringLiteral("rbRandom"));
  lbPath_ = new QLabel(QStringLiteral("Path:"), this);
  edPath_ = new QLineEdit(this);
  edPath_->setObjectName(QStringLiteral("edPath"));
  btnBrowse_ = new QToolButton(this);
  btnBrowse_->setText(QStringLiteral("..."));
  btnOk_ = new QPushButton(QStringLiteral("OK"), this);
  btnOk_->setObjectName(QStringLiteral("btnOK"));
  btnOk_->setDefault(true);
  btnCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));

  auto* grid = new QGridLayout;
  grid->addWidget(rbProgram_, 0, 0, 1, 3);
  grid->addWidget(rbCdRom_, 1, 0, 1, 3);
  grid->addWidget(lbDrive_, 2, 1);
  grid->addWidget(cbDrive_, 2, 2);
  grid->addWidget(rbFolder_, 3, 0, 1, 3);
  grid->addWidget(lbPath_, 4, 1);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(edPath_);
  pathRow->addWidget(btnBrowse_);
  grid->addLayout(pathRow, 4, 2);
  grid->setColumnMinimumWidth(0, 16);
  grid->setColumnStretch(2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk_);
  buttons->addWidget(btnCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  setMinimumWidth(420);

  // Open on the current kind; "none chosen" opens on the installation medium.
  switch (env_.ClipArtDirGubun) {
    case caProgramDrive:
      rbProgram_->setChecked(true);
      break;
    case caFolder:
      rbFolder_->setChecked(true);
      edPath_->setText(env_.ClipArtDir);
      break;
    case caCdRom: {
      rbCdRom_->setChecked(true);
      // The saved folder is selected only when it is still among the drives.
      const int i = cbDrive_->findText(env_.ClipArtDir);
      if (i >= 0) cbDrive_->setCurrentIndex(i);
      break;
    }
    default:
      rbCdRom_->setChecked(true);
      break;
  }
  // Otherwise the first drive is preselected, so the box never starts with no selection while
  // drives exist.
  if (cbDrive_->currentIndex() < 0 && cbDrive_->count() > 0) cbDrive_->setCurrentIndex(0);

  // toggled fires for both the button turned off and the one turned on; each call reads the
  // current state, so the result is the same.
  for (QRadioButton* rb : {rbProgram_, rbCdRom_, rbFolder_})
    connect(rb, &QRadioButton::toggled, this, &TClipArtPathDialog::UpdateEnabled);
  connect(btnBrowse_, &QToolButton::clicked, this, &TClipArtPathDialog::BrowseFolder);
  connect(btnOk_, &QPushButton::clicked, this, &TClipArtPathDialog::Confirm);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Called once so the controls match the choice checked at start.
  UpdateEnabled();
}

void TClipArtPathDialog::UpdateEnabled() {
  const bool cd = rbCdRom_->isChecked();
  const bool folder = rbFolder_->isChecked();
  lbDrive_->setEnabled(cd);
  cbDrive_->setEnabled(cd);
  lbPath_->setEnabled(folder);
  edPath_->setEnabled(folder);
  btnBrowse_->setEnabled(folder);
}

void TClipArtPathDialog::BrowseFolder() {
  // Starts the browser at the typed path, or at the documents folder when the box is empty.
  const QString start = edPath_->text().trimmed().isEmpty() ? env_.PersonalFolder : edPath_->text().trimmed();
  const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Select Clipart Path"), start);
  // Cancelling the browser leaves the box unchanged.
  if (!dir.isEmpty()) edPath_->setText(QDir::toNativeSeparators(dir));
}

void TClipArtPathDialog::Confirm() {
  // The program drive needs no folder, so it is saved as caProgramDrive with an empty dir.
  int kind = caProgramDrive;
  QString dir;
  if (rbCdRom_->isChecked()) {
    dir = cbDrive_->currentText();
    // A drive counts only when it holds a ClipArt folder; on failure the dialog stays open.
    if (dir.isEmpty() || !QFileInfo(WithTrailingSlash(dir) + QStringLiteral("ClipArt")).isDir()) {
      Messages().Information(QStringLiteral("The CD-ROM path is not valid or there is no Kalbrix CD in the drive."));
      return;
    }
    kind = caCdRom;
  } else if (rbFolder_->isChecked()) {
    dir = edPath_->text().trimmed();
    if (dir.isEmpty()) {
      Messages().Information(QStringLiteral("Clipart path is not selected."));
      return;
    }
    if (!QFileInfo(dir).isDir()) {
      Messages().Information(QStringLiteral("The path is not valid. Please Confirm it."));
      return;
    }
    kind = caFolder;
  }
  // Only a validated choice reaches this point.
  env_.SaveClipArt(kind, dir);
  accept();
}

bool RunClipArtPathDialog(TEnvironment& env, QWidget* parent) {
  TClipArtPathDialog dialog(env, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool EnsureClipArtFolder(TEnvironment& env, QWidget* parent, const TClipArtChooser& choose) {
  // With nothing chosen, the chooser may set a kind after the message. The kind is read again
  // afterwards, and a cancelled chooser leaves caNone.
  if (env.ClipArtDirGubun == caNone) {
    Messages().Information(QStringLiteral("Clipart path is not selected.\nChoose the Clipart path first to use it."));
    if (choose) choose(env, parent);
    if (env.ClipArtDirGubun == caNone) return false;
  }
  // Whatever the kind, the tool needs ClipArtFolder to be an existing folder.
  if (!env.ClipArtFolder.isEmpty() && QFileInfo(env.ClipArtFolder).isDir()) return true;
  if (env.ClipArtDirGubun == caCdRom) {
    Messages().Information(QStringLiteral(
        "Clipart path is not selected as CD-ROM.\n"
        "The CD-ROM path is not valid or there is no Kalbrix CD in the drive.\n"
        "If you want to change the Clipart path, press 'File'->'Change Clipart path'."));
  } else if (env.ClipArtDirGubun == caFolder) {
    Messages().Information(QStringLiteral(
        "Clipart path is set as random location.\n"
        "Randomly selected Clipart path has been deleted or changed.\n"
        "If you want to change the Clipart path, press 'File'->'Change clipart path'."));
  }
  // For the program drive, a missing folder gives no message, only false.
  return false;
}

}  // namespace mc
