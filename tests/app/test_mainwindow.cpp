/*
 * Drives the main window TfmMain through its public commands and checks its window title,
 * status-bar texts, which actions are enabled, and the message boxes it raises. Each test uses the
 * MainWindowTest fixture. The fixture installs the shipped databases, keeps settings in a per-test
 * user scope, and records message boxes in TScopedMessages. A test queues an answer (AnswerYes,
 * AnswerNo, AnswerCancel) before a command and inspects boxes.boxes afterwards. Dialogs are
 * replaced by assigning the window's hooks, such as ChooseSheet, ChooseSaveFile, ChooseDataFile
 * and ShowPreviewWindow, so nothing waits for a user. Start() writes a full default sheet into
 * settings before the window is created, so the window opens on that sheet.
 */
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "designer/MCDesigner.h"
#include "data/Conversion.h"
#include "data/DataFiles.h"
#include "files/DesignFile.h"
#include "designer/ui/MCDesignerView.h"
#include "objects/MCLabel.h"
#include "objects/ui/MCMemoBox.h"
#include "objects/ui/ObjectEditors.h"
#include "page/mcPageObjects.h"
#include "page/mcPreview.h"
#include "print/ui/fmPreview.h"

#include "foreign/ForeignData.h"
#include "support/TestSupport.h"

using namespace mc;
using mc::test::FindAction;

namespace {

// SetUp runs after user and boxes are constructed, and the window in each test is destroyed before
// them. Every settings write, window and box in a test therefore falls inside their lifetime.
class MainWindowTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, so no test runs its sheet lookups against a missing
  // catalog.
  void SetUp() override {
    InstallShippedDatabases(test::BuildFolder());
    ASSERT_TRUE(QFile::exists(CatalogFileName()));
  }
  // Starts the window with the catalog's 2 x 7 sheet as the default sheet.
  std::unique_ptr<TfmMain> Start() {
    // All three keys together name one sheet. The next test shows that leaving one key empty makes
    // the window fall back to another sheet.
    TSettings s;
    s.WriteString("DefaultSheetComp", "KalBrix");
    s.WriteString("DefaultSheetType", "Address Labels");
    s.WriteString("DefaultSheetCode", "KB-1438");
    auto w = std::make_unique<TfmMain>();
    // The window is shown and exposed so that later grabs, geometry and mouse events act on a real
    // window. EXPECT is used rather than ASSERT because gtest's fatal asserts only compile in
    // functions returning void.
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }
  // Constructed before each test body and destroyed after it, so its scope covers every settings
  // write the test makes.
  test::TIsolatedUser user;
  // Records each box the window would show, with its text, caption and kind, and replies with the
  // queued answer. Tests count and read the entries in boxes.boxes.
  TScopedMessages boxes;
};

}  // namespace

TEST_F(MainWindowTest, StartsWithTheDefaultSheet) {
  auto w = Start();
  // The title is the program name followed by the design file's name in brackets. A new design is
  // named "New Design.dgn".
  EXPECT_EQ(w->windowTitle(), "Kalbrix Tessary 6 [New Design.dgn]");
  EXPECT_TRUE(w->Designer()->HasDesign());
  EXPECT_EQ(w->Designer()->Sheet.CatalogLabel, "KB-1438");
  // The width is compared as a double within 1e-9 because it is a converted value.
  EXPECT_NEAR(double(w->Designer()->Sheet.Width), 99.1, 1e-9);
  // The label's columns and rows are printed in that order: 7 down, 2 across.
  EXPECT_EQ(w->StatusText(0),
            "Address labels 99.1 x 38.1 mm (14 per sheet): KB-1438 (A4 [210.0 x 297.0 mm], "
            "Size: 99.10 x 38.10 mm,  Labels: 7 x 2 = 14개)");
  // With no data file open, the counter reads 0 / 0 and has a space before the colon, unlike the
  // "Current Data: 1 / 5" form shown once a table is open.
  EXPECT_EQ(w->StatusText(1), "Current Data : 0 / 0");
  EXPECT_TRUE(FindAction(*w, "FileSaveAsCmd")->isEnabled());
  EXPECT_FALSE(FindAction(*w, "FileSaveCmd")->isEnabled());  // nothing modified yet
  // A valid default sheet starts the window without any box.
  EXPECT_TRUE(boxes.boxes.empty());
}

// DefaultSheetType is empty, so the three keys no longer name a sheet. The window falls back to
// the catalog's first sheet, KB-2438, although the code key still says KB-1438.
TEST_F(MainWindowTest, FallsBackToTheFirstSheetWithoutAFullDefault) {
  TSettings s;
  s.WriteString("DefaultSheetComp", "KalBrix");
  s.WriteString("DefaultSheetType", "");
  s.WriteString("DefaultSheetCode", "KB-1438");
  TfmMain w;
  // The window is never shown here. StartWithDefaultSheet is called directly, and its true result
  // means a sheet was applied.
  ASSERT_TRUE(w.StartWithDefaultSheet());
  EXPECT_EQ(w.Designer()->Sheet.CatalogLabel, "KB-2438");
}

// KB-3010 sits on a LETTER page, so the summary is given in inches: the page with one decimal and
// the label with two. On failure the whole text is streamed out.
TEST_F(MainWindowTest, InchSheetsAreSummarisedInInches) {
  TSettings s;
  s.WriteString("DefaultSheetComp", "KalBrix");
  s.WriteString("DefaultSheetType", "Address Labels");
  s.WriteString("DefaultSheetCode", "KB-3010");
  TfmMain w;
  ASSERT_TRUE(w.StartWithDefaultSheet());
  EXPECT_TRUE(w.StatusText(0).contains("(LETTER [8.5 x 11.0 Inch], Size: 2.63 x 1.00 Inch,  Labels: 10 x 3 = 30개)"))
      << w.StatusText(0).toStdString();
}

TEST_F(MainWindowTest, FileCommandsHaveTheirCaptionsAndShortcuts) {
  TfmMain w;
  // Each row pairs an action found by object name with its expected caption and shortcut. An empty
  // QKeySequence means the shortcut is not checked.
  const struct {
    QAction* action;
    const char* caption;
    QKeySequence key;
  } cases[] = {
      {FindAction(w, "FileNewCmd"), "New(&N)...", QKeySequence("Ctrl+N")},
      {FindAction(w, "FileOpenCmd"), "Open(&O)...", QKeySequence("Ctrl+O")},
      {FindAction(w, "FileSaveCmd"), "Save(&S)", QKeySequence("Ctrl+S")},
      {FindAction(w, "FileSaveAsCmd"), "Save as(&A)...", QKeySequence()},
      {FindAction(w, "FilePrintCmd"), "Print(&P)...", QKeySequence("Ctrl+P")},
      {FindAction(w, "FilePreviewCmd"), "Print Preview(&V)", QKeySequence()},
      {FindAction(w, "FilePrintRangeCmd"), "Set Printing Area...", QKeySequence()},
      {FindAction(w, "FileNewWorkCmd"), "Wizard(&W)...", QKeySequence()},
      {FindAction(w, "FileExitCmd"), "Close(&X)", QKeySequence()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.action->text(), c.caption);
    // Rows without a key skip the shortcut check rather than require that no shortcut is set.
    if (!c.key.isEmpty()) {
      EXPECT_EQ(c.action->shortcut(), c.key) << c.caption;
    }
  }
  // The File menu's own items carry different texts from the actions of the same commands, such as
  // "Exit(&X)" against "Close(&X)", so the menu is checked separately.
  QMenu* file = w.menuBar()->findChild<QMenu*>("mnFile");
  ASSERT_TRUE(file);
  QStringList texts;
  for (QAction* a : file->actions()) texts << a->text();
  EXPECT_TRUE(texts.contains("Exit(&X)"));
  EXPECT_TRUE(texts.contains("Set Printing Range"));
  EXPECT_TRUE(texts.contains("Recent File"));
  EXPECT_FALSE(FindAction(w, "FileNewWorkCmd")->isEnabled());  // no wizard yet: nothing that silently does nothing
  // mnFileExit is a separate action found by object name. Its Alt+X shortcut is checked apart from
  // FileExitCmd, which has no key in the table.
  QAction* exitItem = w.findChild<QAction*>("mnFileExit");
  ASSERT_TRUE(exitItem);
  EXPECT_EQ(exitItem->shortcut(), QKeySequence("Alt+X"));
}

TEST_F(MainWindowTest, NewAsksToSaveAModifiedDesign) {
  auto w = Start();
  w->Designer()->SetModified(true);
  // The CD sheet is looked up in the real catalog and handed back from ChooseSheet, so FileNew can
  // apply it without a dialog.
  TCatalog catalog(CatalogFileName());
  const TCatalogSheet cd = *catalog.FindSheet("KalBrix", "CD/DVD Labels", "KB-CD117");
  w->ChooseSheet = [&] { return std::optional<TfmMain::SheetChoice>({cd, false}); };
  // Cancel on the save question must stop FileNew before the new sheet is applied.
  boxes.AnswerCancel();
  w->FileNew();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Will you save the design?");
  EXPECT_EQ(boxes.boxes[0].caption, "Query");
  EXPECT_EQ(w->Designer()->Sheet.CatalogLabel, "KB-1438");  // Cancel leaves everything
  EXPECT_TRUE(w->Designer()->Modified());
  // No discards the changes. FileNew then applies the CD sheet, clears the modified flag and
  // resets the file name to the new-design name in the design folder.
  boxes.AnswerNo();
  w->FileNew();
  EXPECT_EQ(w->Designer()->Sheet.CatalogLabel, "KB-CD117");
  EXPECT_EQ(w->Designer()->Sheet.Style(), stEllipse);
  EXPECT_FALSE(w->Designer()->Modified());
  EXPECT_EQ(w->DesignFileName, w->DesignFolder + "New Design.dgn");
  // A cancelled sheet choice changes nothing and asks nothing.
  w->ChooseSheet = [] { return std::optional<TfmMain::SheetChoice>(); };
  w->FileNew();
  // The count stays at two, the save questions of the two earlier calls; this call adds nothing.
  EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(MainWindowTest, RecordCommandsNeedAnOpenTable) {
  TfmMain w;
  // A window with no data file open starts with all four record-navigation actions disabled.
  for (const char* name : {"DataFirstCmd", "DataPrevCmd", "DataNextCmd", "DataLastCmd"})
    EXPECT_FALSE(FindAction(w, name)->isEnabled()) << name;
  EXPECT_EQ(FindAction(w, "DataFirstCmd")->text(), "First Record(&F)");
  EXPECT_EQ(FindAction(w, "DataLastCmd")->text(), "Last Record(&L)");
}

TEST_F(MainWindowTest, CloseClearsTheDesign) {
  auto w = Start();
  // The design is unmodified, so FileClose asks nothing. It returns the window to its empty state:
  // bare title, Save As and Close disabled, and an empty sheet summary.
  w->FileClose();
  EXPECT_EQ(w->windowTitle(), "Kalbrix Tessary 6");
  EXPECT_FALSE(w->Designer()->HasDesign());
  EXPECT_FALSE(FindAction(*w, "FileSaveAsCmd")->isEnabled());
  EXPECT_FALSE(FindAction(*w, "FileCloseCmd")->isEnabled());
  EXPECT_EQ(w->StatusText(0), "");
}

TEST_F(MainWindowTest, ClosingTheWindowCanBeCancelled) {
  auto w = Start();
  w->Designer()->SetModified(true);
  boxes.AnswerCancel();
  // close() returns false while Cancel answers the save question, and the window stays visible. No
  // then lets the same call go through.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  boxes.AnswerNo();
  EXPECT_TRUE(w->close());
}

TEST_F(MainWindowTest, SavingNewDesignAlwaysAsksForAName) {
  auto w = Start();
  w->Designer()->SetModified(true);
  int asked = 0;
  // A new design has no saved file, so FileSave behaves like Save As. The hook is called once with
  // the current name, and its empty result cancels the save without changing DesignFileName or
  // raising a box.
  w->ChooseSaveFile = [&](const QString& start) {
    ++asked;
    EXPECT_EQ(start, w->DesignFileName);
    return QString();  // cancelled
  };
  EXPECT_FALSE(w->FileSave());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(w->DesignFileName, w->DesignFolder + "New Design.dgn");
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MainWindowTest, OverwriteNoOpensTheDialogAgain) {
  auto w = Start();
  test::TTempFolder dir;
  QFile existing(dir.File("old.dgn"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("x");
  existing.close();
  // The first answer names an existing file. After No to the overwrite question the dialog opens
  // again and gets an empty string, which cancels.
  QStringList answers{dir.File("old.dgn"), QString()};
  int asked = 0;
  // QStringList::value gives an empty QString past the end, so any further call would also cancel.
  w->ChooseSaveFile = [&](const QString&) { return answers.value(asked++); };
  boxes.AnswerNo();
  EXPECT_FALSE(w->FileSaveAs());
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "There already exists " + dir.File("old.dgn") + "file. Will you overwrite the file?");
  QFile check(dir.File("old.dgn"));
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), "x");  // nothing written
}

TEST_F(MainWindowTest, DroppedFiles) {
  TfmMain w;
  // Without a design, a dropped file only raises the "no current design" box. Once a sheet is
  // applied, the same .txt file is ignored without a box and the design stays.
  w.DroppedFile("/tmp/readme.txt");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "There is no current design. Please select a label sheet first.");
  ASSERT_TRUE(w.StartWithDefaultSheet());
  w.DroppedFile("/tmp/readme.txt");  // ignored
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_TRUE(w.Designer()->HasDesign());
}

TEST_F(MainWindowTest, MissingRecentDesignIsRemoved) {
  // The entries under the DesignFiles group form the recent list. Opening the missing first entry
  // shows an Information box and removes only that entry.
  TSettings recent("DesignFiles");
  recent.WriteString("1", "/nowhere/gone.dgn");
  recent.WriteString("2", "/nowhere/other.dgn");
  TfmMain w;
  ASSERT_EQ(w.RecentDesigns().Files().size(), 2);
  w.OpenRecent("/nowhere/gone.dgn");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "It can not find the design file.");
  EXPECT_EQ(boxes.boxes[0].caption, "Information");
  EXPECT_EQ(w.RecentDesigns().Files(), QStringList{"/nowhere/other.dgn"});
}

#include <QtSql/QSqlQuery>

#include "data/MemberTable.h"
#include "page/mcPreview.h"
#include "print/ui/fmPreview.h"

namespace {

// An own-format data file with a group and n members named "Member 1" ... "Member n".
QString MakeMembers(TfmDM& dm, const QString& path, int n) {
  // Creates the file with one Name column, adds one group and n unchecked members, each with
  // Group_No 1, and closes the file again.
  TmcFieldList fields;
  fields.Add(TmcFieldInfo{"Name", "VARCHAR", 30});
  EXPECT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
  dm.connData1.Execute("INSERT INTO TB_GROUP (Group_Name) VALUES (?)", {QStringLiteral("Friends")});
  for (int i = 1; i <= n; ++i)
    dm.connData1.Execute("INSERT INTO TB_MEMBER (Checked, Group_No, [Name]) VALUES (?, ?, ?)",
                         {0, 1, QStringLiteral("Member %1").arg(i)});
  // Closed so the data module holds no open table. The tests then reach the file only through the
  // design's data settings or an explicit reopen.
  dm.CloseDataFile();
  return path;
}

}  // namespace

TEST_F(MainWindowTest, OpeningADesignReconnectsItsDataFile) {
  auto w = Start();
  test::TTempFolder dir;
  const QString data = MakeMembers(w->DataModule(), dir.File("members.mdb"), 5);
  // The design records the data file with kind OWN and range kind 3. After saving, closing and
  // reopening, the window opens the member table from these settings.
  w->Designer()->DataSettings.DataKind = "OWN";
  w->Designer()->DataSettings.DataFileName = data;
  w->Designer()->DataSettings.RangeKind = 3;
  const QString design = dir.File("with data.dgn");
  ASSERT_TRUE(mc::SaveToFile(*w->Designer(), design));
  w->FileClose();
  w->OpenDesign(design, false);
  ASSERT_TRUE(w->DataModule().tbActiveMember.Active());
  EXPECT_EQ(w->DataModule().tbActiveMember.RecordCount(), 5);
  // Opening places the cursor on record 1 of 5, so First is disabled and Next is enabled.
  EXPECT_EQ(w->StatusText(1), "Current Data: 1 / 5");
  EXPECT_FALSE(FindAction(*w, "DataFirstCmd")->isEnabled());
  EXPECT_TRUE(FindAction(*w, "DataNextCmd")->isEnabled());
  // Last moves to 5 / 5, which disables Next and Last and enables Prev. Prev then steps back to 4
  // / 5.
  FindAction(*w, "DataLastCmd")->trigger();
  EXPECT_EQ(w->StatusText(1), "Current Data: 5 / 5");
  EXPECT_TRUE(FindAction(*w, "DataPrevCmd")->isEnabled());
  EXPECT_FALSE(FindAction(*w, "DataNextCmd")->isEnabled());
  EXPECT_FALSE(FindAction(*w, "DataLastCmd")->isEnabled());
  FindAction(*w, "DataPrevCmd")->trigger();
  EXPECT_EQ(w->StatusText(1), "Current Data: 4 / 5");
  // The grid is found by its object name. It is visible once a member table is open.
  EXPECT_TRUE(w->findChild<QWidget*>("dgActiveMember")->isVisible());
  // Saving stores the open data file with the design.
  w->Designer()->SetModified(true);
  // With a name other than the new-design default, FileSave succeeds without a ChooseSaveFile
  // hook.
  w->DesignFileName = dir.File("again.dgn");
  ASSERT_TRUE(w->FileSave());
  TmcDesigner check;
  // Loading into a separate designer checks what was written to the file, not the window's own
  // state.
  ASSERT_TRUE(mc::LoadFromFile(check, dir.File("again.dgn")).Ok());
  EXPECT_EQ(check.DataSettings.DataFileName, data);
}

TEST_F(MainWindowTest, AMovedDataFileIsAskedFor) {
  auto w = Start();
  test::TTempFolder dir;
  const QString data = MakeMembers(w->DataModule(), dir.File("moved.mdb"), 3);
  w->Designer()->DataSettings.DataKind = "OWN";
  // The recorded path lies in a folder that does not exist. Opening the design shows an
  // Information box and calls ChooseDataFile once. The real file it returns is opened, and the
  // design is marked modified so the new place gets saved.
  w->Designer()->DataSettings.DataFileName = dir.File("old place/moved.mdb");
  const QString design = dir.File("moved.dgn");
  ASSERT_TRUE(mc::SaveToFile(*w->Designer(), design));
  int asked = 0;
  w->ChooseDataFile = [&](const QString&) {
    ++asked;
    return data;
  };
  w->OpenDesign(design, false);
  EXPECT_EQ(asked, 1);
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_EQ(boxes.boxes.back().caption, "Information");
  EXPECT_TRUE(boxes.boxes.back().text.contains("it can not be opened. Please select the"));
  EXPECT_TRUE(w->DataModule().tbActiveMember.Active());
  EXPECT_TRUE(w->Designer()->Modified());  // the new place is to be saved
}

TEST_F(MainWindowTest, PreviewShowsTheRecordedPages) {
  auto w = Start();
  int pages = -1;
  // The hook stands in for showing the preview window and records its page count. A design on one
  // sheet gives at least one page.
  w->ShowPreviewWindow = [&](TfmPreview& preview) { pages = preview.Preview().PageCount(); };
  EXPECT_TRUE(w->FilePreview());
  EXPECT_GE(pages, 1);
}

// ---------------------------------------------------------------------------
// Failed opens never leave a design that cannot be saved or closed.

namespace {

// Replaces any existing content, and the file closes when f goes out of scope. ASSERT is allowed
// here because the function returns void.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Returns an empty array when the file cannot be opened, so callers can compare contents without a
// separate existence check.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(MainWindowTest, AFileRefusedBeforeReadingKeepsThePreviousDesignNamedAndSaveable) {
  test::TTempFolder dir;
  // Two files are refused before any reading: one that is too short and one made of 100 'x' bytes.
  // Each is tried through OpenDesign and through OpenRecent, with a fresh window each time.
  WriteBytes(dir.File("short.dgn"), "KALBRIX");
  WriteBytes(dir.File("text.dgn"), QByteArray(100, 'x'));
  for (const bool recent : {false, true}) {
    for (const QString& bad : {dir.File("short.dgn"), dir.File("text.dgn")}) {
      SCOPED_TRACE(bad.toStdString() + (recent ? " from the recent list" : ""));
      auto w = Start();
      const QString name = w->DesignFileName;
      w->Designer()->SetModified(true);
      // Cleared so that the count below covers only this iteration's boxes.
      boxes.boxes.clear();
      boxes.AnswerNo();  // do not save first
      // The failed open keeps the previous, still-modified design, which is why Save as well as
      // Save As stays enabled below.
      recent ? w->OpenRecent(bad) : w->OpenDesign(bad, true);
      ASSERT_EQ(boxes.boxes.size(), 2u);  // the save question and one report
      EXPECT_TRUE(w->Designer()->HasDesign());
      EXPECT_EQ(w->DesignFileName, name);
      EXPECT_TRUE(FindAction(*w, "FileSaveAsCmd")->isEnabled());
      EXPECT_TRUE(FindAction(*w, "FileSaveCmd")->isEnabled());
      // The short file raises an Error box, whose text is only checked on the recent-list path.
      // The text file raises the format message instead.
      if (bad.endsWith("short.dgn")) {
        EXPECT_EQ(boxes.boxes[1].caption, "Error");
        if (recent) {
          EXPECT_TRUE(boxes.boxes[1].text.startsWith("There is an error in opening a design file."));
        }
      } else {
        EXPECT_EQ(boxes.boxes[1].text, "This is not a KalBrix design file.");
      }
    }
  }
}

TEST_F(MainWindowTest, ANewerDesignIsOpenedOnlyWhenTheUserAgrees) {
  test::TTempFolder dir;
  auto w = Start();
  const QString name = w->DesignFileName;
  const QString newer = dir.File("newer.dgn");
  {
    TmcDesigner source;
    // Built in a separate designer on the window's sheet with one label, so only the overwritten
    // bytes 48 and 49 differ from a readable file.
    source.ApplySheet(w->Designer()->SheetInfo, false);
    source.CreateObject(otLabel)->SetObjectBounds(1, 1, 20, 5);
    QByteArray bytes = mc::DesignFileBytes(source);
    bytes[48] = char(221);  // file version 221
    bytes[49] = 0;
    WriteBytes(newer, bytes);
  }
  boxes.boxes.clear();
  boxes.AnswerNo();
  w->OpenDesign(newer, false);
  ASSERT_EQ(boxes.boxes.size(), 1u);  // the question, and nothing else
  EXPECT_EQ(boxes.boxes[0].caption, "Question");
  EXPECT_EQ(boxes.boxes[0].text, mc::NewerVersionQuestion(false));
  EXPECT_EQ(w->DesignFileName, name);  // the previous design stays
  // After the refusal, the start design is still in place with no objects.
  EXPECT_EQ(w->Designer()->ObjectCount(), 0);
  boxes.boxes.clear();
  boxes.AnswerYes();
  w->OpenDesign(newer, false);
  // Yes shows the same single question; the file then loads with its one label and the window
  // takes the file's name.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(w->DesignFileName, newer);
  EXPECT_EQ(w->Designer()->ObjectCount(), 1);
}

TEST_F(MainWindowTest, ADamagedDesignIsClosedAfterOneReport) {
  auto w = Start();
  test::TTempFolder dir;
  const QString good = dir.File("good.dgn");
  ASSERT_TRUE(mc::SaveToFile(*w->Designer(), good));
  QFile f(good);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The file is cut while it is being read rather than refused before reading. Unlike the refused
  // files, this closes the previous design instead of keeping it.
  WriteBytes(dir.File("cut.dgn"), bytes.left(bytes.size() - 20));  // the sheet record is cut short
  boxes.boxes.clear();
  w->OpenRecent(dir.File("cut.dgn"));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Error");
  EXPECT_FALSE(w->Designer()->HasDesign());
  EXPECT_EQ(w->windowTitle(), "Kalbrix Tessary 6");
  EXPECT_TRUE(FindAction(*w, "FileNewCmd")->isEnabled());
  EXPECT_TRUE(FindAction(*w, "FileOpenCmd")->isEnabled());
  EXPECT_TRUE(w->close());  // nothing to ask about
}

// A recent design that cannot be opened is reported in exactly one box: a missing file, a
// damaged file, and a damaged file whose sheet names a data file that has moved (the data
// file of a design that was not read is not looked for).
TEST_F(MainWindowTest, ARecentDesignThatCannotBeOpenedShowsOneBox) {
  test::TTempFolder dir;
  auto w = Start();
  // Saves the current design and writes a copy under the given name with its last 8 bytes dropped.
  // It is called after each change, so each cut file reflects the design at that moment.
  auto writeCut = [&](const QString& name) {
    ASSERT_TRUE(mc::SaveToFile(*w->Designer(), dir.File("whole.dgn")));
    QFile f(dir.File("whole.dgn"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    WriteBytes(dir.File(name), bytes.left(bytes.size() - 8));  // the last object is cut short
  };
  w->Designer()->CreateObject(otLabel);
  writeCut("cut.dgn");
  // The second cut file also names a data file in a folder that does not exist. Because the read
  // fails, the window must not look for that file.
  w->Designer()->DataSettings.DataKind = "OWN";
  w->Designer()->DataSettings.DataFileName = dir.File("moved away/members.mdb");
  writeCut("cut with data.dgn");
  const struct {
    const char* file;
    TMessageKind kind;
    const char* text;  // the start of the box's text
  } cases[] = {
      {"gone.dgn", TMessageKind::mkInformation, "It can not find the design file."},
      {"cut.dgn", TMessageKind::mkError, "There is an error in opening a design file."},
      {"cut with data.dgn", TMessageKind::mkError, "There is an error in opening a design file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case restarts from the default sheet, since a damaged file leaves the window without a
    // design.
    ASSERT_TRUE(w->StartWithDefaultSheet());
    int asked = 0;
    w->ChooseDataFile = [&](const QString&) {
      ++asked;
      return QString();
    };
    boxes.boxes.clear();
    w->OpenRecent(dir.File(c.file));
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.boxes.back().text.toStdString();
    EXPECT_EQ(boxes.boxes[0].kind, c.kind);
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(c.text)) << boxes.boxes[0].text.toStdString();
    // ChooseDataFile is never called and no table opens, even for the file that names a moved data
    // file.
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(w->DataModule().tbActiveMember.Active());
  }
}

TEST_F(MainWindowTest, YesToTheSaveQuestionSavesADesignWithoutANameUnderAChosenOne) {
  auto w = Start();
  test::TTempFolder dir;
  // With DesignFileName cleared, Yes to the close question goes through the save dialog. The
  // dialog is offered the new-design name in the design folder, the chosen file is written, and
  // close() completes.
  w->DesignFileName.clear();
  w->Designer()->SetModified(true);
  QString proposed;
  w->ChooseSaveFile = [&](const QString& start) {
    proposed = start;
    return dir.File("kept.dgn");
  };
  boxes.AnswerYes();
  EXPECT_TRUE(w->close());
  EXPECT_EQ(proposed, w->DesignFolder + "New Design.dgn");
  EXPECT_TRUE(QFile::exists(dir.File("kept.dgn")));
}

TEST_F(MainWindowTest, YesToTheSaveQuestionThatDoesNotSaveStopsTheCommand) {
  auto w = Start();
  w->Designer()->SetModified(true);
  // Yes followed by a cancelled name counts as not saved. FileClose keeps the design, and close()
  // returns false.
  w->ChooseSaveFile = [](const QString&) { return QString(); };  // the user cancels the name
  boxes.AnswerYes();
  w->FileClose();
  EXPECT_TRUE(w->Designer()->HasDesign());  // nothing lost
  boxes.AnswerYes();
  EXPECT_FALSE(w->close());
}

TEST_F(MainWindowTest, TheDataToolNeedsAnOpenMemberTable) {
  auto w = Start();
  // The data-field tool follows tbActiveMember. It is enabled after ReopenDesignData opens the
  // table from a settings record and disabled again once the table is closed.
  EXPECT_TRUE(FindAction(*w, "MCLabelCmd")->isEnabled());
  EXPECT_FALSE(FindAction(*w, "MCDataCmd")->isEnabled());
  test::TTempFolder dir;
  const QString data = MakeMembers(w->DataModule(), dir.File("members.mdb"), 2);
  TmcDesignData state;
  state.DataKind = "OWN";
  state.DataFileName = data;
  state.RangeKind = 3;
  w->DataModule().ReopenDesignData(state, {});
  ASSERT_TRUE(w->DataModule().tbActiveMember.Active());
  EXPECT_TRUE(FindAction(*w, "MCDataCmd")->isEnabled());
  w->DataModule().tbActiveMember.Close();
  EXPECT_FALSE(FindAction(*w, "MCDataCmd")->isEnabled());
}

TEST_F(MainWindowTest, TheWindowComesBackWhereItWas) {
  {
    auto w = Start();
    // The geometry set before close() is expected back on the next TfmMain built under the same
    // settings scope.
    w->setGeometry(50, 60, 700, 500);
    ASSERT_TRUE(w->close());
  }
  TfmMain again;
  EXPECT_EQ(again.geometry(), QRect(50, 60, 700, 500));
}

// ---------------------------------------------------------------------------
// The screen shows what prints.

namespace {

// The dark pixels of an image part, cut to their bounds.
QImage DarkMask(const QImage& img, const QRect& part) {
  // A pixel counts as dark when its gray value is below 128. ink grows to the smallest rectangle
  // holding every dark pixel: dark pixels at (3,5) and (10,7) give an 8 x 3 rectangle at (3,5).
  const QImage piece = img.copy(part);
  QRect ink;
  for (int y = 0; y < piece.height(); ++y)
    for (int x = 0; x < piece.width(); ++x)
      if (qGray(piece.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  // With no dark pixel, ink has size 0 x 0 and the returned mask is a null image.
  QImage mask(ink.size(), QImage::Format_Mono);
  // A new mono image holds undefined bits, so it is cleared before the dark pixels are set to 1.
  mask.fill(0);
  for (int y = 0; y < ink.height(); ++y)
    for (int x = 0; x < ink.width(); ++x)
      if (qGray(piece.pixel(ink.x() + x, ink.y() + y)) < 128) mask.setPixel(x, y, 1);
  return mask;
}

// The bands of rows holding dark pixels.
int InkBands(const QImage& mask) {
  // Counts runs of rows holding at least one set pixel. Set rows 0-4 and 9-12 with blank rows
  // between them give 2, so two text lines give two bands.
  int bands = 0;
  bool in = false;
  for (int y = 0; y < mask.height(); ++y) {
    bool any = false;
    // The scan of a row stops at its first set pixel.
    for (int x = 0; x < mask.width() && !any; ++x) any = mask.pixelIndex(x, y) != 0;
    if (any && !in) ++bands;
    in = any;
  }
  return bands;
}

}  // namespace

// A user draws a text label, types two lines parted by "|", zooms to 200 % and previews: the
// screen shows the two lines exactly as the printed page draws them (it used to show the "|").
TEST_F(MainWindowTest, ADrawnTextLabelShowsOnScreenAsItPrints) {
  RegisterObjectEditors();  // as the program does at start-up
  auto w = Start();
  TmcDesigner& d = *w->Designer();
  d.SetTextGuides(false, 4, 0xE8E8E8);
  QWidget* surface = w->DesignerView()->Surface();
  FindAction(*w, "MCLabelCmd")->trigger();
  // With the label tool chosen, a drag from (20,20) to (220,80) on the surface creates a label and
  // opens a TmcMemoBox on it for typing.
  QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseMove(surface, QPoint(220, 80));
  QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(220, 80));
  auto* box = surface->findChild<TmcMemoBox*>();
  ASSERT_NE(box, nullptr);
  QTest::keyClicks(box, QStringLiteral("FIRST|SECOND"));
  // The focus-out event ends editing, which commits the typed caption to the label checked below.
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(box, &out);
  ASSERT_EQ(d.ObjectCount(), 1);
  auto* label = dynamic_cast<TMCLabel*>(d.Objects()[0]);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), QStringLiteral("FIRST|SECOND"));
  FindAction(*w, "pmZoom200")->trigger();
  ASSERT_EQ(d.Zoom(), 200);
  // The selection is cleared and events are processed before the grab, so no selection marks are
  // part of the dark mask.
  d.ClearSelection();
  QApplication::processEvents();
  const QImage screen = surface->grab().toImage();
  const QImage shown = DarkMask(screen, label->BoundsRect());
  EXPECT_EQ(InkBands(shown), 2);

  QImage printed;
  // The hook takes the first text object on page 1. It renders the page with 192 as the resolution
  // and converts the object's corners with the same value. The far corner is pulled in by one
  // because QRect's two-point form includes it.
  w->ShowPreviewWindow = [&](TfmPreview& preview) {
    const TmcPreview& p = preview.Preview();
    const TmcTextBoxObject* text = nullptr;
    for (const auto& o : p.Page(1).Objects)
      if (!text) text = dynamic_cast<const TmcTextBoxObject*>(o.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text, QStringLiteral("FIRST|SECOND"));
    const QImage page = p.PageImage(1, 192);
    printed = DarkMask(page, QRect(QPoint(mc::PageToDevice(text->X1, 192), mc::PageToDevice(text->Y1, 192)),
                                   QPoint(mc::PageToDevice(text->X2, 192) - 1, mc::PageToDevice(text->Y2, 192) - 1)));
  };
  ASSERT_TRUE(w->FilePreview());
  ASSERT_FALSE(printed.isNull());
  // Equal sizes and equal masks mean the surface at 200 % and the printed page draw the same dark
  // pixels.
  EXPECT_EQ(shown.size(), printed.size());
  EXPECT_EQ(shown, printed);
}

// A design of the older format opens unnamed, as a new design: every command stays usable
// and Save asks for a name, so the older file is never written over.
TEST_F(MainWindowTest, AnOlderFormatDesignOpensUnnamedWithEveryCommand) {
  auto w = Start();
  const QString legacy = QStringLiteral(TESSARY_SOURCE_DIR "/tests/files/fixtures/legacy/shapes.dgn");
  ASSERT_TRUE(QFileInfo::exists(legacy));
  test::TTempFolder dir;
  const QString copy = dir.File("old.dgn");
  ASSERT_TRUE(QFile::copy(legacy, copy));
  // The bytes are read before opening, so the end can show the old file is unchanged.
  const QByteArray before = ReadBytes(copy);
  w->OpenDesign(copy, false);
  ASSERT_TRUE(w->Designer()->HasDesign());
  // The older file opens under the new-design name in the design folder, not as old.dgn.
  EXPECT_EQ(w->DesignFileName, w->DesignFolder + "New Design.dgn");
  for (const char* name : {"FileSaveAsCmd", "FilePrintCmd", "FilePreviewCmd", "FileCloseCmd", "MCLabelCmd"})
    EXPECT_TRUE(FindAction(*w, name)->isEnabled()) << name;
  FindAction(*w, "MCLabelCmd")->trigger();
  EXPECT_TRUE(FindAction(*w, "MCLabelCmd")->isEnabled());
  QString asked;
  w->ChooseSaveFile = [&](const QString& start) {
    asked = start;
    return dir.File("converted.dgn");
  };
  w->Designer()->SetModified(true);
  EXPECT_TRUE(w->FileSave());
  // Save proposes the new-design name, so the converted design goes to the chosen new file.
  EXPECT_TRUE(asked.endsWith("New Design.dgn")) << asked.toStdString();
  EXPECT_EQ(ReadBytes(copy), before);
  EXPECT_TRUE(QFileInfo::exists(dir.File("converted.dgn")));
}

// With no design open, Open starts in the design folder.
TEST_F(MainWindowTest, OpenStartsInTheDesignFolderWithoutADesign) {
  auto w = Start();
  w->FileClose();
  ASSERT_TRUE(w->DesignFileName.isEmpty());
  QString start;
  w->ChooseOpenFile = [&](const QString& s) {
    start = s;
    return QString();
  };
  w->FileOpen();
  // With no design open, ChooseOpenFile receives the design folder itself as its start.
  EXPECT_EQ(start, w->DesignFolder);
}

// A clip file of a newer version is read only when the user agrees; refused, it leaves the
// design as it was (not even marked modified).
TEST_F(MainWindowTest, ANewerClipFileAsksBeforeReading) {
  test::TTempFolder dir;
  auto w = Start();
  const QString clip = dir.File("newer.clp");
  {
    TmcDesigner source;
    source.ApplySheet(w->Designer()->SheetInfo, false);
    source.CreateObject(otLabel)->SetObjectBounds(1, 1, 20, 5);
    source.SelectAll();
    ASSERT_TRUE(SaveClipFile(source, clip));
    QByteArray bytes = ReadBytes(clip);
    // The first two bytes of the saved clip file are overwritten, marking a newer stream version.
    bytes[0] = char(221);  // stream version 221
    bytes[1] = 0;
    WriteBytes(clip, bytes);
  }
  w->Designer()->SetModified(false);
  // EditFileToClip reads the file returned by this hook into the window's design.
  w->ChooseClipOpenFile = [&] { return clip; };
  boxes.boxes.clear();
  boxes.AnswerNo();
  FindAction(*w, "EditFileToClip")->trigger();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, NewerVersionQuestion(true));
  EXPECT_EQ(w->Designer()->ObjectCount(), 0);
  EXPECT_FALSE(w->Designer()->Modified());
  boxes.boxes.clear();
  boxes.AnswerYes();
  FindAction(*w, "EditFileToClip")->trigger();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(w->Designer()->ObjectCount(), 1);
  EXPECT_TRUE(w->Designer()->Modified());
}

// A design whose data file is a foreign file (here a CSV text; an Access database of its own
// goes the same way) opens it through the open command, which converts it first; the
// converted file becomes the design's data file. A moved address book is looked for in the
// address folder.
TEST_F(MainWindowTest, ADesignOnAForeignDataFileConvertsItOnOpening) {
  auto w = Start();
  test::TTempFolder dir;
  const QString csv = dir.File("people.csv");
  WriteBytes(csv, "Name,City\r\nKim,Seoul\r\nLee,Busan\r\n");
  w->Designer()->DataSettings.DataKind = "OWN";
  w->Designer()->DataSettings.DataFileName = csv;
  const QString design = dir.File("csv.dgn");
  ASSERT_TRUE(mc::SaveToFile(*w->Designer(), design));
  // DataFileUi is global and outlives this window. It is copied here and restored right after
  // OpenDesign, so these hooks do not reach later tests.
  const TmcDataFileUi saved = DataFileUi();
  // ChooseTarget accepts the proposed name, ChooseTable takes the first convertible table with all
  // its fields, and ShowDataWindow returns the requested range and index fields unchanged.
  DataFileUi().ChooseTarget = [](const QString&, const QString& proposed, auto&&...) { return proposed; };
  DataFileUi().ChooseTable = [](TmcConnection& source, const QString& type, QString& table, TmcFieldList& fields) {
    table = ConvertibleTables(source.Reader(), type).value(0);
    FillConversionFields(source.Reader().Fields(table), fields);
    return true;
  };
  DataFileUi().ShowDataWindow = [](TfmDM&, const TmcDataWindowRequest& request) {
    TmcDataWindowResult result;
    result.RangeKind = request.RangeKind;
    result.IndexFields = request.IndexFields;
    return result;
  };
  // Yes answers the conversion question. The converted people.mdb replaces the CSV as the design's
  // data file, which marks the design modified.
  boxes.AnswerYes();  // convert it
  w->OpenDesign(design, false);
  DataFileUi() = saved;
  ASSERT_TRUE(w->DataModule().tbActiveMember.Active());
  EXPECT_EQ(w->DataModule().tbActiveMember.RecordCount(), 2);
  EXPECT_EQ(w->Designer()->DataSettings.DataFileName, dir.File("people.mdb"));
  EXPECT_TRUE(w->Designer()->Modified());

  // The look-up of a moved file follows the data kind.
  QString folder, filter;
  // The hook records the start folder and filter it is given, and returns an empty string to
  // cancel.
  w->ChooseDataOpenFile = [&](const QString&, const QString& start, const QString& f) {
    folder = start;
    filter = f;
    return QString();
  };
  // DM_ADDRESS starts in the address folder with only .mdb files offered. OWN starts in the data
  // folder with the filter for all supported types.
  w->ChooseDataFile(DM_ADDRESS);
  EXPECT_EQ(folder, w->Env.AddressFolder);
  EXPECT_EQ(filter, "Microsoft Access Data Files(*.mdb)|*.mdb");
  w->ChooseDataFile("OWN");
  EXPECT_EQ(folder, w->Env.DataFolder);
  EXPECT_TRUE(filter.startsWith("All Supported Files")) << filter.toStdString();
}
