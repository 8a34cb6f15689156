// The main window's Edit menu and the commands on the selection: grouping, copying and
// pasting, aligning and undoing through the actions and the keys, with their enabling.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include "base/Editors.h"
#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCDesignerView.h"
#include "designer/ui/PositionWindow.h"
#include "support/TestSheets.h"
#include "support/TestSupport.h"

namespace {

// Fixture that builds the real main window on a fixed default sheet, so each test starts with a
// designer that already holds a design and has nothing selected. Commands are found by their
// object names in the window.
class EditCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    mc::InstallShippedDatabases(mc::test::BuildFolder());
    // The test is skipped, not failed, when installing the shipped databases left no catalog file.
    if (!QFile::exists(mc::CatalogFileName())) GTEST_SKIP() << "catalog database not built";
    mc::TSettings s;
    // These settings are written before the window is constructed, so that its start-up sees this
    // sheet; the assertion below then checks that a design exists.
    s.WriteString("DefaultSheetComp", "KalBrix");
    s.WriteString("DefaultSheetType", "Address Labels");
    s.WriteString("DefaultSheetCode", "KB-1438");
    w = std::make_unique<mc::TfmMain>();
    w->show();
    // The window has to be exposed before the key clicks sent through the designer view can reach
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(w->Designer()->HasDesign());
    d = w->Designer();
  }
  void TearDown() override {
    // Clears the modified flag before the window is destroyed, so teardown meets no pending
    // changes. The null check covers a SetUp that skipped before the window was made.
    if (w) w->Designer()->SetModified(false);
  }
  // Returns null when no action has that name; the caption test asserts against that.
  QAction* Command(const char* name) const { return mc::test::FindAction(*w, name); }
  // Makes an 8 x 4 rectangle at the given top-left and shows it without selecting it, which is why
  // Cut and Bind Group start disabled.
  TMCGraphic* Rect(long double left, long double top) {
    TMCGraphic* o = d->CreateObject(otRect);
    o->SetObjectBounds(left, top, 8, 4);
    o->Show();
    return o;
  }
  void Key(int key, Qt::KeyboardModifiers m) {
    // Focus goes to the view's key sink first, so each shortcut takes the same path as a keystroke
    // typed by the user.
    QWidget* sink = w->DesignerView()->KeySink();
    sink->setFocus();
    QTest::keyClick(sink, static_cast<Qt::Key>(key), m);
  }

  // Members are built in declaration order and destroyed in reverse, so the isolated user, the
  // captured message boxes and the editors outlive the window held in w.
  mc::test::TIsolatedUser user;
  mc::TScopedMessages boxes;
  mc::TScopedEditors editors;
  std::unique_ptr<mc::TfmMain> w;
  // Borrowed from the window; it is valid only while w lives.
  TmcDesigner* d = nullptr;
};

TEST_F(EditCommands, CaptionsOfTheEditAndSelectionCommands) {
  struct Case {
    const char* name;
    const char* caption;
  };
  // Each caption is compared exactly, including its & mnemonic marker.
  for (const Case c : {Case{"EditUndoCmd", "Undo(&U)"}, Case{"EditCutCmd", "Cut(&T)"}, Case{"EditCopyCmd", "Copy(&C)"},
                       Case{"EditPasteCmd", "Paste(&P)"}, Case{"EditDeleteCmd", "Delete(&D)"},
                       Case{"BringToFrontCmd", "Bring to front"}, Case{"SendToBackCmd", "Send to back"},
                       Case{"BindGroupCmd", "Bind Group"}, Case{"ReleaseGroupCmd", "Release Group"},
                       Case{"AlignObjHorzLeft", "Horizontal Left"}, Case{"AlignObjHorzEqual", "Horizontal Equal"},
                       Case{"AlignObjVertEqual", "Vertical Equal"}, Case{"LockCmd", "Object Lock"},
                       Case{"FitToLabelCmd", "Align to label size"},
                       Case{"CenterOnLabelCmd", "Align to label center"}}) {
    QAction* a = Command(c.name);
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
  }
  // Ctrl+Y also redoes in the next test, so Redo answers to at least two key sequences.
  EXPECT_TRUE(Command("EditRedoCmd")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
}

TEST_F(EditCommands, GroupCopyPasteAlignAndUndoThroughTheCommands) {
  TMCGraphic* a = Rect(5, 5);
  TMCGraphic* b = Rect(20, 9);
  TMCGraphic* c = Rect(30, 14);
  EXPECT_FALSE(Command("EditUndoCmd")->isEnabled());
  EXPECT_FALSE(Command("EditCutCmd")->isEnabled());
  EXPECT_FALSE(Command("BindGroupCmd")->isEnabled());
  // Select adds to the selection instead of replacing it, which is how a and b both end up
  // selected.
  d->Select(a);
  EXPECT_TRUE(Command("EditCutCmd")->isEnabled());
  EXPECT_FALSE(Command("BindGroupCmd")->isEnabled());
  d->Select(b);
  EXPECT_TRUE(Command("BindGroupCmd")->isEnabled());
  EXPECT_TRUE(Command("AlignObjHorzLeft")->isEnabled());
  // Horizontal Left needs two selected items; Horizontal Equal stays off until a third is
  // selected.
  EXPECT_FALSE(Command("AlignObjHorzEqual")->isEnabled());  // three items needed
  Command("BindGroupCmd")->trigger();
  ASSERT_TRUE(d->SelectionIsOneGroup());
  EXPECT_TRUE(Command("ReleaseGroupCmd")->isEnabled());
  d->Select(c);
  EXPECT_FALSE(Command("ReleaseGroupCmd")->isEnabled());  // a group and an object
  d->ClearSelection();
  // Selecting one member selects its whole group, so releasing the group leaves both a and b
  // selected.
  d->Select(a);
  Command("ReleaseGroupCmd")->trigger();
  EXPECT_EQ(d->Groups.Count(), 0);
  EXPECT_EQ(d->Selection(), (std::vector<TMCGraphic*>{a, b}));

  // Copy and paste through the commands.
  EXPECT_FALSE(Command("EditPasteCmd")->isEnabled());
  Command("EditCopyCmd")->trigger();
  EXPECT_TRUE(Command("EditPasteCmd")->isEnabled());
  Command("EditPasteCmd")->trigger();
  // Three rectangles plus two pasted copies. The copy of a at index 3 keeps a's left of 5, so
  // paste adds its copies with no offset.
  ASSERT_EQ(d->ObjectCount(), 5);
  EXPECT_EQ(d->Selection().size(), 2u);
  EXPECT_EQ(d->Objects()[3]->FLeft, 5);

  // Align through the command and the position window, then undo through the keys.
  d->ClearSelection();
  d->Select(b);
  d->Select(c);
  Command("AlignObjHorzLeft")->trigger();
  // c's left moves from 30 to 20, which is b's left.
  EXPECT_EQ(c->FLeft, 20);
  w->PositionWindow()->AlignButton(21)->click();
  // The button with index 21 moves c's top from 14 to 9, which is b's top.
  EXPECT_EQ(c->FTop, 9);
  EXPECT_TRUE(Command("EditUndoCmd")->isEnabled());
  // Undo runs newest first: Ctrl+Z restores the top to 14 and leaves the left at 20, and the Undo
  // command then restores the left to 30.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(c->FTop, 14);
  EXPECT_TRUE(Command("EditRedoCmd")->isEnabled());
  Command("EditUndoCmd")->trigger();
  EXPECT_EQ(c->FLeft, 30);
  // Redo replays in the original order, by key and then by command. With both steps replayed, Redo
  // is disabled.
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(c->FLeft, 20);
  Command("EditRedoCmd")->trigger();
  EXPECT_EQ(c->FTop, 9);
  EXPECT_FALSE(Command("EditRedoCmd")->isEnabled());

  // Delete and cut through the commands; undo brings them back.
  Command("EditDeleteCmd")->trigger();
  EXPECT_EQ(d->ObjectCount(), 3);
  Command("EditUndoCmd")->trigger();
  EXPECT_EQ(d->ObjectCount(), 5);
  EXPECT_EQ(d->Selection().size(), 2u);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(d->ObjectCount(), 3);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(d->ObjectCount(), 5);
}

// The checked state of Lock follows the Locked flag of the object selected.
TEST_F(EditCommands, LockStackingAndTheLabelCommandsFollowTheSelection) {
  TMCGraphic* a = Rect(5, 5);
  TMCGraphic* b = Rect(20, 9);
  d->Select(b);
  EXPECT_FALSE(Command("LockCmd")->isChecked());
  Command("LockCmd")->trigger();
  EXPECT_TRUE(b->Locked);
  d->ClearSelection();
  d->Select(b);
  EXPECT_TRUE(Command("LockCmd")->isChecked());
  Command("SendToBackCmd")->trigger();
  // The object list is in stacking order, from back to front: Send to back puts b first and Bring
  // to front puts b last.
  EXPECT_EQ(d->Objects().front(), b);
  Command("BringToFrontCmd")->trigger();
  EXPECT_EQ(d->Objects().back(), b);
  Command("CenterOnLabelCmd")->trigger();
  // Centering on the label places the middle of b at half the sheet width.
  EXPECT_NEAR(static_cast<double>(b->FLeft + b->FWidth / 2), static_cast<double>(d->Sheet.Width / 2), 1e-9);
  Command("EditUndoCmd")->trigger();
  // Undo reverts only the centering, returning b to 20; a was never touched.
  EXPECT_EQ(b->FLeft, 20);
  EXPECT_EQ(a->FLeft, 5);
  // The popup menus carry the commands.
  auto* popup = w->findChild<QMenu*>(QStringLiteral("PopupObject"));
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->actions().contains(Command("EditCutCmd")));
  // The view's PopupObject is the same menu that the window holds under that object name.
  EXPECT_EQ(w->DesignerView()->PopupObject.data(), popup);
}

}  // namespace

TEST_F(EditCommands, ClipFilesSaveTheSelectionAndAddItBackSelected) {
  QTemporaryDir dir;
  const QString clip = dir.filePath("two.clp");
  // The file choosers are replaced by lambdas that return the temporary path, so no dialog opens.
  w->ChooseClipSaveFile = [&] { return clip; };
  w->ChooseClipOpenFile = [&] { return clip; };
  EXPECT_EQ(Command("EditClipToFile")->text(), "Save Clip File...");
  EXPECT_EQ(Command("EditFileToClip")->text(), "Open Clip File...");
  TMCGraphic* a = Rect(5, 5);
  TMCGraphic* b = Rect(20, 9);
  EXPECT_FALSE(Command("EditClipToFile")->isEnabled());
  EXPECT_TRUE(Command("EditFileToClip")->isEnabled());
  d->Select(a);
  d->Select(b);
  Command("BindGroupCmd")->trigger();
  d->SetModified(false);
  ASSERT_TRUE(Command("EditClipToFile")->isEnabled());
  Command("EditClipToFile")->trigger();
  // Saving a clip file leaves the design's modified flag as it was.
  EXPECT_FALSE(d->Modified());
  ASSERT_TRUE(QFile::exists(clip));
  Command("EditFileToClip")->trigger();
  Command("EditFileToClip")->trigger();
  // Each load adds a copy of the two grouped rectangles: 2 + 2 + 2 = 6 objects.
  EXPECT_EQ(d->ObjectCount(), 6);
  EXPECT_EQ(d->Groups.Count(), 3);  // the original and two independent copies
  EXPECT_TRUE(d->Modified());
  // The second load's objects are the ones selected.
  const auto selected = d->SelectedObjects();
  ASSERT_EQ(selected.size(), 2u);
  for (TMCGraphic* o : selected) EXPECT_TRUE(o == d->Objects()[4] || o == d->Objects()[5]);
  // No message box was raised during the save or either load.
  EXPECT_TRUE(boxes.boxes.empty());
}
