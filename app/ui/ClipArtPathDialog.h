// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// "Select Clipart Path": where the clip art lies (the program's drive, an installation
// medium, or any folder), and the checks made when the clip-art drawing tool is chosen.
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QToolButton;
class QLabel;

namespace mc {

struct TEnvironment;

// Mount folders of the mounted removable and optical media (the "CD-ROM Drive:" choices).
QStringList CdRomDrives();

class TClipArtPathDialog : public QDialog {
  Q_OBJECT
 public:
  // drives: the "CD-ROM Drive:" choices (CdRomDrives() in the program).
  TClipArtPathDialog(TEnvironment& env, const QStringList& drives, QWidget* parent = nullptr);
  explicit TClipArtPathDialog(TEnvironment& env, QWidget* parent = nullptr);

  QRadioButton* ProgramDriveChoice() const { return rbProgram_; }
  QRadioButton* CdRomChoice() const { return rbCdRom_; }
  QRadioButton* FolderChoice() const { return rbFolder_; }
  QComboBox* DriveBox() const { return cbDrive_; }
  QLineEdit* PathEdit() const { return edPath_; }
  QPushButton* OkButton() const { return btnOk_; }
  QPushButton* CancelButton() const { return btnCancel_; }

 private Q_SLOTS:
  void UpdateEnabled();
  void BrowseFolder();
  void Confirm();

 private:
  TEnvironment& env_;
  QRadioButton* rbProgram_;
  QRadioButton* rbCdRom_;
  QRadioButton* rbFolder_;
  QLabel* lbDrive_;
  QComboBox* cbDrive_;
  QLabel* lbPath_;
  QLineEdit* edPath_;
  QToolButton* btnBrowse_;
  QPushButton* btnOk_;
  QPushButton* btnCancel_;
};

// Shows the dialog modally; true when the user confirmed a location.
bool RunClipArtPathDialog(TEnvironment& env, QWidget* parent);

using TClipArtChooser = std::function<bool(TEnvironment&, QWidget*)>;

// Called when the user picks the clip-art drawing tool. Without a chosen location the user
// is told so and the dialog opens (through choose). Answers false when the tool cannot be
// used (no location chosen, or the chosen folder is missing): the caller then selects the
// selection tool. On true env.ClipArtFolder is the folder to hand to the designer.
bool EnsureClipArtFolder(TEnvironment& env, QWidget* parent, const TClipArtChooser& choose = RunClipArtPathDialog);

}  // namespace mc
