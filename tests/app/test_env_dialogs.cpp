// The first-run window, "Environment Options" and "Select Clipart Path", driven on
// offscreen widgets.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

#include "base/CodePage.h"
#include "base/Environment.h"
#include "app/FirstRunSetup.h"
#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "app/ui/ClipArtPathDialog.h"
#include "app/ui/EnvOptionsDialog.h"
#include "app/ui/FirstRunWindow.h"
#include "support/TestSupport.h"

using namespace mc;

// Readable QString values in failure messages.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Reads a value straight from the stored settings under the program's own organization and
// application keys, bypassing TEnvironment and TSettings, so a test sees what was really written;
// an absent key gives an invalid QVariant, whose toString() is empty and toInt() is 0.
QVariant Raw(const QString& name) { return QSettings(QStringLiteral("Kalbrix"), QStringLiteral("Tessary")).value(name); }

// The button must be visible and enabled before the press, so a hidden or disabled control fails
// here instead of the click silently doing nothing; a fatal assertion in this void helper ends
// only the helper, not the calling test.
void Click(QAbstractButton* b) {
  ASSERT_TRUE(b->isVisible());
  ASSERT_TRUE(b->isEnabled());
  // Check boxes and radio buttons react only on their indicator and text, not on the
  // whole (stretched) widget, so they are clicked through the button itself.
  if (b->isCheckable())
    b->click();
  else
    QTest::mouseClick(b, Qt::LeftButton);
}

// Each test gets an isolated user folder, a temporary program folder, captured message boxes and
// an environment loaded from the settings.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program folder is set before LoadSettings because the environment derives
    // ProgramParentFolder from it, which ClipArtDialogProgramDrive checks against the parent of
    // program_.
    SetProgramFolder(program_.Path());
    env_.LoadSettings();
  }
  // Clearing the program folder keeps the process-wide setting from pointing at this fixture's
  // temporary folder once the test is over.
  void TearDown() override { SetProgramFolder(QString()); }

  test::TIsolatedUser user_;
  test::TTempFolder program_;
  // Message boxes land in boxes_.boxes with their caption and text instead of appearing, so the
  // clip art tests clear and inspect that list.
  TScopedMessages boxes_;
  // Declared last, so it is constructed after the user, program folder and message capture it
  // depends on, and destroyed before them.
  TEnvironment env_;
};

}  // namespace

// ---- "Under configuration to run" ----

TEST_F(DialogTest, FirstRunWindowTextsAndProgress) {
  TFirstRunWindow w;
  EXPECT_EQ(w.windowTitle(), "Under configuration to run");
  EXPECT_EQ(w.MessageText(),
            "Setting structure of Directory File to run\n\nThe time required depends on system\n \nPlease wait......");
  EXPECT_EQ(w.StepText(), "Configuring Directory used when executing Tessary6");
  w.show();
  w.SetProgress(40);
  EXPECT_EQ(w.Progress(), 40);
  // The progress value 40 is also shown as the text "40%".
  EXPECT_EQ(w.ProgressText(), "40%");
}

TEST_F(DialogTest, FirstRunWindowShownOnlyWhenThereIsWork) {
  // Two empty database files in the program folder give the first-run setup work to do.
  QFile(program_.File("Kalbrix.mdb")).open(QIODevice::WriteOnly);
  QFile(program_.File("empty.mdb")).open(QIODevice::WriteOnly);
  TFirstRunSetup setup(user_.Documents(), program_.Path());
  // A run that did its work returns true, leaving the catalog file and the Design folder under the
  // user's documents.
  EXPECT_TRUE(RunFirstRunSetup(setup));
  EXPECT_TRUE(QFileInfo(CatalogFileName()).isFile());
  EXPECT_TRUE(QFileInfo(user_.Documents() + "Kalbrix/AppData/Design").isDir());
  TFirstRunSetup again(user_.Documents(), program_.Path());
  // With everything already in place, a second setup returns false, so there is nothing to show.
  EXPECT_FALSE(RunFirstRunSetup(again));
}

// ---- "Environment Options" ----

TEST_F(DialogTest, OptionsDialogPagesAndCaptions) {
  TfrmEnvSet dlg(env_);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Environment Options");
  ASSERT_EQ(dlg.Pages()->count(), 3);
  EXPECT_EQ(dlg.Pages()->tabText(0), "Edit");
  EXPECT_EQ(dlg.Pages()->tabText(1), "Print/Preview");
  EXPECT_EQ(dlg.Pages()->tabText(2), "File Path");
  EXPECT_EQ(dlg.OkButton()->text(), "OK");
  EXPECT_EQ(dlg.CancelButton()->text(), "Cancel");
  // Design undo ranges from 1 to 10000 and image undo up to 999; fresh settings give 100 and 50.
  EXPECT_EQ(dlg.DesignUndo()->minimum(), 1);
  EXPECT_EQ(dlg.DesignUndo()->maximum(), 10000);
  EXPECT_EQ(dlg.ImageUndo()->maximum(), 999);
  EXPECT_EQ(dlg.DesignUndo()->value(), 100);
  EXPECT_EQ(dlg.ImageUndo()->value(), 50);
  EXPECT_EQ(dlg.LineWidth()->maximum(), 10.0);
  EXPECT_DOUBLE_EQ(dlg.LineWidth()->singleStep(), 0.1);
  EXPECT_EQ(dlg.DefaultLabel()->text(), "Not specified");
  EXPECT_TRUE(dlg.CompatibleMode()->isChecked());
  // Paths are shown in their stored "My Documents\..." form with backslashes, not resolved to real
  // folders.
  EXPECT_EQ(dlg.DataPath()->text(), "My Documents\\Kalbrix\\AppData\\Data");
  EXPECT_EQ(dlg.DesignPath()->text(), "My Documents\\Kalbrix\\AppData\\Design");
  // Kept but not shown.
  dlg.Pages()->setCurrentIndex(2);
  // isVisible() is true only for widgets on the current tab, so page 2 is made current first; the
  // address and base path edits exist but stay hidden.
  EXPECT_TRUE(dlg.DataPath()->isVisible());
  EXPECT_FALSE(dlg.AddressPath()->isVisible());
  EXPECT_EQ(dlg.findChild<QLineEdit*>("edBasePath")->isVisible(), false);
  dlg.Pages()->setCurrentIndex(0);
  EXPECT_FALSE(dlg.findChild<QCheckBox*>("cbTextBorder")->isVisible());
  EXPECT_FALSE(dlg.findChild<QCheckBox*>("cbScreenClipping")->isVisible());
}

TEST_F(DialogTest, ChangingOnlyTheDefaultSheetStoresIt) {
  TfrmEnvSet dlg(env_);
  // Giving the dialog a current sheet is what enables the "current label" button.
  dlg.SetCurrentSheet(TSheetNames{"KalBrix", "Address Labels", "L-100"});
  dlg.show();
  Click(dlg.CurrentDefaultButton());
  // The label shows the sheet type followed by its code in parentheses.
  EXPECT_EQ(dlg.DefaultLabel()->text(), "Address Labels (L-100)");
  Click(dlg.OkButton());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(dlg.Saved());
  EXPECT_EQ(Raw("DefaultSheetComp").toString(), "KalBrix");
  EXPECT_EQ(Raw("DefaultSheetType").toString(), "Address Labels");
  EXPECT_EQ(Raw("DefaultSheetCode").toString(), "L-100");
  EXPECT_TRUE(env_.HasDefaultSheet());
  // Everything else kept its value.
  EXPECT_EQ(Raw("MaxUndoLevel").toInt(), 100);
  EXPECT_EQ(Raw("ImagePrintMode").toInt(), 1);
  EXPECT_EQ(Raw("DefaultDataPath").toString(), "My Documents\\Kalbrix\\AppData\\Data");

  // A fresh environment reading the settings gets the same three names back, so the choice
  // outlives env_.
  TEnvironment restarted;
  restarted.LoadSettings();
  EXPECT_EQ(restarted.DefaultSheet(), (TSheetNames{"KalBrix", "Address Labels", "L-100"}));
}

TEST_F(DialogTest, NotSpecifiedClearsTheDefaultSheet) {
  // A stored default sheet makes the dialog open showing it rather than "Not specified".
  env_.SetDefaultSheet({"KalBrix", "Address Labels", "L-100"});
  env_.SaveOptions();
  TfrmEnvSet dlg(env_);
  dlg.show();
  EXPECT_EQ(dlg.DefaultLabel()->text(), "Address Labels (L-100)");
  Click(dlg.NoDefaultButton());
  EXPECT_EQ(dlg.DefaultLabel()->text(), "Not specified");
  Click(dlg.OkButton());
  // "Not specified" stores empty strings for the sheet names.
  EXPECT_EQ(Raw("DefaultSheetComp").toString(), "");
  EXPECT_EQ(Raw("DefaultSheetCode").toString(), "");
  EXPECT_FALSE(env_.HasDefaultSheet());
}

TEST_F(DialogTest, CurrentLabelButtonNeedsASheet) {
  TfrmEnvSet dlg(env_);
  dlg.show();
  // Without a current sheet the button is disabled and its tooltip says why; setting a sheet on
  // the open dialog enables it and empties the tooltip.
  EXPECT_FALSE(dlg.CurrentDefaultButton()->isEnabled());
  EXPECT_EQ(dlg.CurrentDefaultButton()->toolTip(),
            "There is no label currently editing. Please select a label sheet first.");
  dlg.SetCurrentSheet(TSheetNames{"KalBrix", "CD/DVD Labels", "CD-1"});
  EXPECT_TRUE(dlg.CurrentDefaultButton()->isEnabled());
  EXPECT_TRUE(dlg.CurrentDefaultButton()->toolTip().isEmpty());
}

TEST_F(DialogTest, OkWithoutChangesWritesNothing) {
  TfrmEnvSet dlg(env_);
  dlg.show();
  // A value written after the dialog loaded; since OK with no changes saves nothing, 77 survives
  // instead of being overwritten with the dialog's 100.
  TSettings().WriteInteger("MaxUndoLevel", 77);  // changed behind the dialog's back
  Click(dlg.OkButton());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.Saved());
  EXPECT_EQ(Raw("MaxUndoLevel").toInt(), 77);
}

TEST_F(DialogTest, CancelWritesNothing) {
  TfrmEnvSet dlg(env_);
  dlg.show();
  dlg.DesignUndo()->setValue(500);
  // Cancel rejects, and neither the storage nor env_.MaxUndoLevel takes the 500 typed into the
  // box.
  Click(dlg.CancelButton());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(Raw("MaxUndoLevel").toInt(), 100);
  EXPECT_EQ(env_.MaxUndoLevel, 100);
}

TEST_F(DialogTest, PrintPageValuesAreWritten) {
  {
    TSettings s;
    // A width finer than the box's 0.1 step; the block ends this TSettings before env_ reloads.
    s.WriteReal("LabelOutline_Width", 0.15);  // finer than the box shows
  }
  env_.LoadSettings();
  TfrmEnvSet dlg(env_);
  dlg.show();
  dlg.Pages()->setCurrentIndex(1);
  // Clipping is on by default, so the inner choice starts enabled; turning clipping off disables
  // both inner and outer.
  EXPECT_TRUE(dlg.ClippingInner()->isEnabled());
  Click(dlg.Clipping());
  EXPECT_FALSE(dlg.ClippingInner()->isEnabled());
  EXPECT_FALSE(dlg.ClippingOuter()->isEnabled());
  Click(dlg.DirectMode());
  dlg.SetLineColor(0x0000FF);
  Click(dlg.OkButton());
  EXPECT_EQ(Raw("ClippingEnabled").toInt(), 0);
  // The disabled inner choice keeps its stored value 1.
  EXPECT_EQ(Raw("ClippingInner").toInt(), 1);
  EXPECT_EQ(Raw("ImagePrintMode").toInt(), 0);
  EXPECT_EQ(Raw("LabelOutline_Color").toInt(), 0x0000FF);
  // A width the user did not touch is kept at 0.15, not replaced by the box's display value.
  EXPECT_EQ(env_.LabelOutline_Width, 0.15);  // not rounded by the box
  EXPECT_FALSE(env_.ClippingEnabled);
  EXPECT_EQ(env_.ImagePrintMode, 0);
}

TEST_F(DialogTest, LineWidthAndUndoLevelsEdited) {
  TfrmEnvSet dlg(env_);
  dlg.show();
  dlg.LineWidth()->setValue(0.5);
  // QSpinBox clamps to its maximum, so both env_ and the storage receive 10000.
  dlg.DesignUndo()->setValue(20000);  // clamped by the box
  dlg.ImageUndo()->setValue(12);
  Click(dlg.OkButton());
  EXPECT_EQ(env_.LabelOutline_Width, 0.5);
  EXPECT_EQ(env_.MaxUndoLevel, 10000);
  EXPECT_EQ(Raw("MaxUndoLevel").toInt(), 10000);
  EXPECT_EQ(Raw("MaxImageUndoLevel").toInt(), 12);
}

TEST_F(DialogTest, FilePathsAreStoredAsTypedAndResolved) {
  test::TTempFolder elsewhere;
  const QString labels = elsewhere.Path() + "labels";
  TfrmEnvSet dlg(env_);
  dlg.show();
  dlg.Pages()->setCurrentIndex(2);
  // An absolute path is stored exactly as typed; the resolved folder gains a trailing "/".
  dlg.DataPath()->setText(labels);
  // A "My Documents\" path is resolved against the user's documents folder: this one becomes
  // Documents + "Designs 2024/".
  dlg.DesignPath()->setText("My Documents\\Designs 2024");
  Click(dlg.OkButton());
  EXPECT_EQ(Raw("DefaultDataPath").toString(), labels);
  EXPECT_EQ(Raw("DefaultDesignPath").toString(), "My Documents\\Designs 2024");
  EXPECT_EQ(env_.DataFolder, labels + "/");
  EXPECT_EQ(env_.DesignFolder, user_.Documents() + "Designs 2024/");
  // Accepting creates both folders.
  EXPECT_TRUE(QFileInfo(labels).isDir());
  EXPECT_TRUE(QFileInfo(env_.DesignFolder).isDir());
}

TEST_F(DialogTest, DefaultPathsButtonRestoresTheThreeDefaults) {
  // A non-default address path is loaded first, so the reset button has something to undo.
  TSettings().WriteString("DefaultAddressPath", "/tmp");
  env_.LoadSettings();
  test::TTempFolder elsewhere;
  TfrmEnvSet dlg(env_);
  dlg.show();
  dlg.Pages()->setCurrentIndex(2);
  dlg.DataPath()->setText(elsewhere.Path());
  // The button puts the data, design and address paths back to their "My Documents\..." defaults.
  Click(dlg.DefaultPathsButton());
  EXPECT_EQ(dlg.DataPath()->text(), "My Documents\\Kalbrix\\AppData\\Data");
  EXPECT_EQ(dlg.AddressPath()->text(), "My Documents\\Kalbrix\\AppData\\Address");
  Click(dlg.OkButton());
  EXPECT_EQ(Raw("DefaultAddressPath").toString(), "My Documents\\Kalbrix\\AppData\\Address");
  // The stored default resolves to the documents folder plus the default address path, with a
  // trailing "/".
  EXPECT_EQ(env_.AddressFolder, user_.Documents() + "Kalbrix/AppData/Address/");
}

// ---- "Select Clipart Path" ----

TEST_F(DialogTest, ClipArtDialogOpensOnTheInstallationMediumWithoutAChoice) {
  // With nothing chosen yet, the dialog opens on the CD-ROM choice with the first drive; the path
  // edit stays disabled until the folder choice is clicked.
  TClipArtPathDialog dlg(env_, QStringList{"/media/a", "/media/b"});
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Select Clipart Path");
  EXPECT_TRUE(dlg.CdRomChoice()->isChecked());
  EXPECT_EQ(dlg.DriveBox()->currentText(), "/media/a");
  EXPECT_TRUE(dlg.DriveBox()->isEnabled());
  EXPECT_FALSE(dlg.PathEdit()->isEnabled());
  Click(dlg.FolderChoice());
  EXPECT_FALSE(dlg.DriveBox()->isEnabled());
  EXPECT_TRUE(dlg.PathEdit()->isEnabled());
}

TEST_F(DialogTest, ClipArtDialogOpensOnTheStoredChoice) {
  env_.ClipArtDirGubun = caCdRom;
  env_.ClipArtDir = "/media/b";
  {
    // Each dialog lives in its own block, so it is built from the environment values set just
    // before it.
    TClipArtPathDialog dlg(env_, QStringList{"/media/a", "/media/b"});
    EXPECT_TRUE(dlg.CdRomChoice()->isChecked());
    EXPECT_EQ(dlg.DriveBox()->currentText(), "/media/b");
  }
  env_.ClipArtDirGubun = caFolder;
  env_.ClipArtDir = "/srv/clipart";
  {
    TClipArtPathDialog dlg(env_, QStringList{});
    EXPECT_TRUE(dlg.FolderChoice()->isChecked());
    EXPECT_EQ(dlg.PathEdit()->text(), "/srv/clipart");
  }
  env_.ClipArtDirGubun = caProgramDrive;
  {
    TClipArtPathDialog dlg(env_, QStringList{});
    EXPECT_TRUE(dlg.ProgramDriveChoice()->isChecked());
  }
}

TEST_F(DialogTest, ClipArtDialogRandomLocationChecks) {
  test::TTempFolder art;
  // Blank text, a missing folder and an existing folder; an empty message marks the accepted case.
  const struct {
    QString path;
    QString message;  // empty: accepted
  } cases[] = {
      {"   ", "Clipart path is not selected."},
      {art.Path() + "missing", "The path is not valid. Please Confirm it."},
      {art.Path(), ""},
  };
  for (const auto& c : cases) {
    // Boxes are cleared on each pass so every case counts only its own box.
    boxes_.boxes.clear();
    TClipArtPathDialog dlg(env_, QStringList{});
    dlg.show();
    Click(dlg.FolderChoice());
    dlg.PathEdit()->setText(c.path);
    Click(dlg.OkButton());
    if (c.message.isEmpty()) {
      EXPECT_TRUE(boxes_.boxes.empty());
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
    } else {
      ASSERT_EQ(boxes_.boxes.size(), 1u) << c.path.toStdString();
      EXPECT_EQ(boxes_.boxes[0].caption, "Information");
      EXPECT_EQ(boxes_.boxes[0].text, c.message);
      // A refused path shows one "Information" box and leaves the dialog open without accepting.
      EXPECT_TRUE(dlg.isVisible());  // stays open
      EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
  }
  // Only the last, accepted case is stored: the folder kind, the path as typed, and ClipArtFolder
  // equal to that path.
  EXPECT_EQ(Raw("ClipArtDirGubun").toInt(), caFolder);
  EXPECT_EQ(Raw("ClipArtDir").toString(), art.Path());
  EXPECT_EQ(env_.ClipArtFolder, art.Path());
}

TEST_F(DialogTest, ClipArtDialogMediumNeedsItsClipArtFolder) {
  test::TTempFolder medium;
  TClipArtPathDialog dlg(env_, QStringList{medium.Path()});
  dlg.show();
  // A medium with no ClipArt subfolder is refused, and nothing is stored (caNone).
  Click(dlg.OkButton());
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "The CD-ROM path is not valid or there is no Kalbrix CD in the drive.");
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Raw("ClipArtDirGubun").toInt(), caNone);

  // Once the subfolder exists, OK on the same dialog accepts: ClipArtDir stores the medium root,
  // and ClipArtFolder appends "ClipArt/".
  QDir().mkpath(medium.Path() + "ClipArt");
  Click(dlg.OkButton());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Raw("ClipArtDirGubun").toInt(), caCdRom);
  EXPECT_EQ(Raw("ClipArtDir").toString(), medium.Path());
  EXPECT_EQ(env_.ClipArtFolder, medium.Path() + "ClipArt/");

  boxes_.boxes.clear();
  // Without any drive, the CD-ROM choice is refused as well.
  TClipArtPathDialog none(env_, QStringList{});
  none.show();
  Click(none.CdRomChoice());
  Click(none.OkButton());
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_NE(none.result(), QDialog::Accepted);
}

TEST_F(DialogTest, ClipArtDialogProgramDrive) {
  TClipArtPathDialog dlg(env_, QStringList{});
  dlg.show();
  Click(dlg.ProgramDriveChoice());
  Click(dlg.OkButton());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Raw("ClipArtDirGubun").toInt(), caProgramDrive);
  // The program-drive choice stores no path; its folder is derived as ProgramParentFolder +
  // "ClipArt/".
  EXPECT_EQ(Raw("ClipArtDir").toString(), "");
  EXPECT_EQ(env_.ClipArtFolder, env_.ProgramParentFolder + "ClipArt/");
  EXPECT_EQ(env_.ProgramParentFolder, ParentFolderOf(program_.Path()));
}

TEST_F(DialogTest, ClipArtToolWithoutALocationOpensTheDialog) {
  int asked = 0;
  // The callback stands in for the dialog: with no location chosen, one box is shown and the
  // dialog is asked for once; cancelling makes the whole call return false.
  EXPECT_FALSE(EnsureClipArtFolder(env_, nullptr, [&](TEnvironment&, QWidget*) {
    ++asked;
    return false;  // cancelled
  }));
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "Clipart path is not selected.\nChoose the Clipart path first to use it.");

  test::TTempFolder art;
  boxes_.boxes.clear();
  // A callback that saves a folder choice makes the call succeed, and ClipArtFolder follows it.
  EXPECT_TRUE(EnsureClipArtFolder(env_, nullptr, [&](TEnvironment& env, QWidget*) {
    env.SaveClipArt(caFolder, art.Path());
    return true;
  }));
  EXPECT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(env_.ClipArtFolder, art.Path());
  // Chosen now: no more questions.
  boxes_.boxes.clear();
  // The comma expression reports a failure if the dialog is ever asked for, then returns false;
  // once a location exists, neither the dialog nor a box appears.
  EXPECT_TRUE(EnsureClipArtFolder(env_, nullptr, [&](TEnvironment&, QWidget*) { return ADD_FAILURE(), false; }));
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(DialogTest, ClipArtToolWithAMissingFolder) {
  const struct {
    int kind;
    QString message;
  } cases[] = {
      {caCdRom,
       "Clipart path is not selected as CD-ROM.\nThe CD-ROM path is not valid or there is no Kalbrix CD in the "
       "drive.\nIf you want to change the Clipart path, press 'File'->'Change Clipart path'."},
      {caFolder,
       "Clipart path is set as random location.\nRandomly selected Clipart path has been deleted or changed.\nIf "
       "you want to change the Clipart path, press 'File'->'Change clipart path'."},
      {caProgramDrive, ""},
  };
  for (const auto& c : cases) {
    boxes_.boxes.clear();
    // CD-ROM and folder kinds get a path that does not exist; the program-drive kind uses its
    // derived folder.
    env_.SaveClipArt(c.kind, c.kind == caProgramDrive ? QString() : QStringLiteral("/no/such/clip/art"));
    // Removing the derived folder makes the program-drive location missing too.
    if (c.kind == caProgramDrive) QDir(env_.ClipArtFolder).removeRecursively();
    // A missing folder never opens the dialog; the call returns false, with a box for the CD-ROM
    // and folder kinds and silently for the program drive.
    EXPECT_FALSE(EnsureClipArtFolder(env_, nullptr, [](TEnvironment&, QWidget*) { return ADD_FAILURE(), false; }));
    if (c.message.isEmpty()) {
      EXPECT_TRUE(boxes_.boxes.empty());
    } else {
      ASSERT_EQ(boxes_.boxes.size(), 1u) << c.kind;
      EXPECT_EQ(boxes_.boxes[0].text, c.message);
    }
  }
}

// The ANSI code page (setting "AnsiCodePage") is shown on the "File Path" page; choosing
// another writes it and reading and writing texts use it at once.
TEST_F(DialogTest, TheAnsiCodePageIsShownAndChosen) {
  // Fresh settings already hold CP949.
  EXPECT_EQ(Raw("AnsiCodePage").toString(), "CP949");  // written with its default at start
  TfrmEnvSet dlg(env_);
  dlg.show();
  dlg.Pages()->setCurrentIndex(2);
  ASSERT_TRUE(dlg.CodePage()->isVisible());
  EXPECT_EQ(dlg.CodePage()->currentText(), "Korean (CP949)");
  // UTF-16LE is not offered.
  EXPECT_EQ(dlg.CodePage()->findData("UTF-16LE"), -1);  // no ANSI text is in UTF-16
  dlg.CodePage()->setFocus();
  const int wanted = dlg.CodePage()->findData("WINDOWS-1252");
  ASSERT_GE(wanted, 0);
  while (dlg.CodePage()->currentIndex() < wanted) QTest::keyClick(dlg.CodePage(), Qt::Key_Down);
  Click(dlg.OkButton());
  EXPECT_TRUE(dlg.Saved());
  EXPECT_EQ(Raw("AnsiCodePage").toString(), "WINDOWS-1252");
  EXPECT_EQ(AnsiCodePage(), "WINDOWS-1252");
  // The new code page takes effect at once: "é" becomes a single byte.
  EXPECT_EQ(ToAnsi(QStringLiteral("é")), QByteArray("\xE9"));
  // The next start reads it; a name iconv does not know keeps the default.
  SetAnsiCodePage(QString());
  env_.LoadSettings();
  EXPECT_EQ(AnsiCodePage(), "WINDOWS-1252");
  TSettings().WriteString("AnsiCodePage", "NO-SUCH-PAGE");
  env_.LoadSettings();
  // An unknown code page name falls back to CP949.
  EXPECT_EQ(AnsiCodePage(), "CP949");
  // Reset so later tests start without a process-wide code page.
  SetAnsiCodePage(QString());
}
