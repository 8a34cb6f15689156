// The data management window and the file maintenance windows, driven through their
// dialog seam; and the whole way from "New(&N)..." to the labels the main window prints.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <deque>
#include <functional>
#include <map>

#include "base/Folders.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "data/DataPrint.h"
#include "data/MemberColumns.h"
#include "data/ui/DataWindows.h"
#include "data/ui/MemberGrid.h"
#include "designer/MCDesigner.h"
#include "objects/MCLabel.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "support/DataDialogScript.h"
#include "support/DataSupport.h"
#include "support/PrintSupport.h"

using namespace mc;

namespace {

using TScriptedDialogs = test::TDataDialogScript;

// Scripted handler for an add-group dialog: it types the given name, presses OK and returns the
// dialog's result code. The static_cast is unchecked, so it must only be registered for
// "frmAddGroup".
int AddGroupNamed(QDialog& d, const QString& name) {
  auto& dialog = static_cast<TfrmAddGroup&>(d);
  dialog.GroupName->setText(name);
  dialog.OkButton->click();
  return dialog.result();
}

// Each test gets a fresh data file, built from the sample fields in the temporary folder, with its
// path set on the data module before any window is made. Members are built in declaration order,
// so the message and dialog scripts exist before `dm`.
class DataManagement : public ::testing::Test {
 protected:
  void SetUp() override {
    TmcFieldList fields;
    test::AddSampleFields(fields);
    path = user.Temp.File("book.mdb");
    // A failed create stops SetUp and reports the module's last error. The tests then never run
    // against a missing file.
    ASSERT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
    dm.DataFileName = path;
  }
  test::TDataUser user;
  TScopedMessages boxes;
  TScriptedDialogs dialogs;
  TfmDM dm;
  QString path;
};

}  // namespace

// The fixture file has no groups. Activating the window must therefore force a first group before
// anything else, with Cancel disabled.
TEST_F(DataManagement, AnEmptyFileForcesAFirstGroupAndCancellingTheRangeKeepsTheEarlierOne) {
  TmcDataWindowRequest request;
  request.RangeKind = 3;
  TfmInputData window(dm, request);
  dialogs.On("frmAddGroup", [](QDialog& d) {
    auto& add = static_cast<TfrmAddGroup&>(d);
    EXPECT_EQ(add.GroupName->text(), "New Group");
    EXPECT_FALSE(add.CancelButton->isEnabled());
    add.GroupName->clear();
    // OK with an empty name leaves the dialog open. The handler can then set a real name and press
    // OK again within the same call.
    add.OkButton->click();  // an empty name does not close the dialog
    EXPECT_NE(add.result(), QDialog::Accepted);
    add.GroupName->setText("First");
    add.OkButton->click();
    return add.result();
  });
  window.show();
  // Activate, called after show, is what opens the forced add-group dialog. The group checks below
  // depend on it having run.
  window.Activate();
  ASSERT_EQ(window.Book().Groups().size(), 1);
  EXPECT_EQ(window.Book().CurrentGroupName(), "First");
  EXPECT_EQ(window.GroupGrid->item(0, 0)->text(), "First");
  // With a group but no members, the status reads 0 of 0 rather than 1 of 0.
  EXPECT_EQ(window.Status->text(), "Current Record: 0 / 0");

  // "Label Design": the range dialog asks; Cancel still closes and keeps range 3.
  dialogs.On("frmPrintRange", [](QDialog& d) {
    auto& range = static_cast<TfrmPrintRange&>(d);
    EXPECT_TRUE(range.AllMembers->isChecked());
    range.Selected->setChecked(true);
    range.reject();
    return range.result();
  });
  // The window hides even though the range dialog was rejected. The request's RangeKind of 3
  // survives because the "Selected" choice was never accepted.
  window.LabelDesignButton->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.Result().GoOnToLabelling);
  EXPECT_EQ(window.Result().RangeKind, 3);
  EXPECT_EQ(window.Result().Group, window.Book().CurrentGroup());
}

// The answer for the next message box is queued before each close. Cancel keeps the window open.
// Yes closes it, does not go on to labelling and disconnects the data file.
TEST_F(DataManagement, LeavingWithoutLabellingAsksAndClosesTheFile) {
  test::AddGroup(dm.connData1, "G");
  TmcDataWindowRequest request;
  TfmInputData window(dm, request);
  window.show();
  window.Activate();
  boxes.AnswerCancel();
  window.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(boxes.boxes.back().text, "Do you want to exit data input window without labeling?");
  boxes.AnswerYes();
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.Result().GoOnToLabelling);
  EXPECT_FALSE(dm.connData1.Connected());
}

// Three unchecked members go into group A and B stays empty. Opening on A, not by the file
// command, puts the cursor on record 1 of 3.
TEST_F(DataManagement, GroupsMembersCheckMarksAndGroupManagement) {
  const int a = test::AddGroup(dm.connData1, "A");
  const int b = test::AddGroup(dm.connData1, "B");
  for (const char* n : {"Kim", "Lee", "Park"}) test::AddMember(dm.connData1, a, n, "", {}, false);
  TmcDataWindowRequest request;
  request.OpenedByFileCommand = false;
  request.Group = a;
  TfmInputData window(dm, request);
  window.show();
  window.Activate();
  EXPECT_EQ(window.Status->text(), "Current Record: 1 / 3");
  TmcMemberGridModel* model = window.MemberGrid->GridModel();
  // Column 0 must be the check column, or the setData calls below would edit a data field instead
  // of the check mark.
  ASSERT_EQ(model->FieldOfColumn(0), model->CheckField());
  EXPECT_EQ(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);

  // The check column toggles one member at once.
  ASSERT_TRUE(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(window.Book().CheckedCount(), 1);
  // "All Select Member" from an unchecked current member checks them all, and back.
  window.Book().Members().First();
  window.SelectAllMembersButton->click();
  EXPECT_EQ(window.Book().CheckedCount(), 3);
  window.SelectAllMembersButton->click();
  EXPECT_EQ(window.Book().CheckedCount(), 0);
  model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
  model->setData(model->index(2, 0), Qt::Checked, Qt::CheckStateRole);

  // "Group Management": "Move and Deselecct" only for "Move".
  dialogs.On("frmManageGroup", [&](QDialog& d) {
    // Switching Mode to index 0 disables Deselect. Row 1 of the group list is B, so both checked
    // members move to B and stay checked, as the counts below show.
    auto& manage = static_cast<TfrmManageGroup&>(d);
    EXPECT_EQ(manage.Deselect->text(), "Move and Deselecct");
    EXPECT_TRUE(manage.Moving());
    manage.Mode->setCurrentIndex(0);
    EXPECT_FALSE(manage.Deselect->isEnabled());
    manage.Groups->setCurrentRow(1);
    EXPECT_EQ(manage.ChosenGroup(), b);
    manage.accept();
    return manage.result();
  });
  window.GroupManagementButton->click();
  EXPECT_EQ(window.Book().MemberCount(b), 2);
  EXPECT_EQ(window.Book().CheckedCount(), 2);

  // Deleting a group asks with its member count; the last group stays.
  window.GroupGrid->setCurrentCell(1, 0);
  // Selecting grid row 1 makes B the current group. Delete acts on B.
  EXPECT_EQ(window.Book().CurrentGroup(), b);
  boxes.AnswerYes();
  window.DeleteGroupButton->click();
  // The queued Yes confirms the delete. The prompt names the group and its member count, 2 after
  // the move.
  EXPECT_TRUE(boxes.boxes.back().text.contains("(B: 2 members)")) << boxes.boxes.back().text.toStdString();
  EXPECT_EQ(window.Book().Groups().size(), 1);
  window.DeleteGroupButton->click();
  EXPECT_EQ(boxes.boxes.back().text, "Group has to be at least more than one so it can not delete.");
  // Counting rows in the file itself confirms that the refused second delete left exactly one
  // group stored.
  EXPECT_EQ(test::CountRows(path, "TB_GROUP"), 1);

  // Renaming in the group grid.
  window.GroupGrid->item(0, 0)->setText("  Family ");
  // Editing the grid cell renames the group with surrounding spaces trimmed.
  EXPECT_EQ(window.Book().Groups()[0].Name, "Family");
}

TEST_F(DataManagement, FieldDefinitionWindowBuildsTheFieldList) {
  // The catalog connection must be open, because the window reads its classes and sample fields
  // from `connKalBrix`.
  ASSERT_TRUE(dm.OpenCatalog());
  TfrmCreateDatabase window(dm.connKalBrix);
  EXPECT_EQ(window.windowTitle(), "Create user definition database");
  ASSERT_GT(window.Class->count(), 0);
  EXPECT_FALSE(window.CreateButton->isEnabled());
  ASSERT_GT(window.SampleFields->count(), 0);
  const QString first = window.SampleFields->item(0)->text();
  window.AddSampleButton->click();
  // Adding a sample advances the selection to the next sample, so re-selecting row 0 is needed to
  // add the same one twice.
  EXPECT_EQ(window.SampleFields->currentRow(), 1);
  window.SampleFields->setCurrentRow(0);
  window.AddSampleButton->click();
  ASSERT_EQ(window.FieldList->count(), 2);
  // The second copy of the first sample is stored with "1" appended, keeping field names distinct.
  EXPECT_EQ(window.FieldList->item(1)->text(), first + "1");
  // A user field: "Date/Time" has size 0.
  window.FieldName->setText("Born");
  window.FieldType->setCurrentText("Date/Time");
  // TypeChanged is called directly so the size box follows the new type before the field is added.
  window.TypeChanged();
  EXPECT_EQ(window.FieldSize->value(), 0);
  EXPECT_FALSE(window.FieldSize->isEnabled());
  window.AddUserButton->click();
  ASSERT_EQ(window.Fields().Count(), 3);
  // Items is zero-based. The third field, index 2, is the user field after the two samples.
  EXPECT_EQ(window.Fields().Items(2)->DataType, "DATETIME");
  EXPECT_EQ(window.Fields().Items(2)->FieldSize, 0);
  // A name with "]" is refused with a message.
  window.FieldName->setText("a]b");
  window.AddUserButton->click();
  EXPECT_EQ(window.Fields().Count(), 3);
  EXPECT_EQ(boxes.boxes.back().text, "A field name can not hold \"[\", \"]\" or \";\". Change the name.");
  // Removing the last one leaves none chosen and disables "Create".
  window.RemoveAllButton->click();
  window.FieldName->setText("Only");
  window.FieldType->setCurrentText("Label");
  window.TypeChanged();
  // A "Label" field added after RemoveAll is the only entry in the list. Removing it then leaves
  // no row chosen and disables Create.
  window.AddUserButton->click();
  EXPECT_TRUE(window.CreateButton->isEnabled());
  window.FieldList->setCurrentRow(0);
  window.RemoveButton->click();
  EXPECT_EQ(window.FieldList->currentRow(), -1);
  EXPECT_FALSE(window.CreateButton->isEnabled());
}

TEST_F(DataManagement, StructureWindowAsksTheQuestionOfItsLists) {
  // OK stays disabled until the lists change, here by adding "Zip".
  TfrmModifyStructure window({"Name", "Address"});
  EXPECT_FALSE(window.OkButton->isEnabled());
  window.FieldName->setText("Zip");
  window.AddButton->click();
  EXPECT_TRUE(window.OkButton->isEnabled());
  boxes.AnswerCancel();
  // With Cancel queued, OK asks the plain question and the dialog is not accepted. With no field
  // marked for removal, there is no warning.
  window.OkButton->click();
  EXPECT_EQ(boxes.boxes.back().text, "Do you want to modify the data structure?");
  window.CurrentFields->setCurrentRow(1);
  window.DeleteButton->click();
  // A second delete of the same field is refused with a message and does not add it to ToRemove
  // twice.
  window.DeleteButton->click();
  EXPECT_EQ(boxes.boxes.back().text, "This field has already been deleted. Check the 'Fields to be removed' list.");
  EXPECT_EQ(window.ToRemove->count(), 1);
  boxes.AnswerYes();
  window.OkButton->click();
  // Once a field is marked for removal, the question adds the warning that deleted fields cannot
  // be recovered. Yes accepts the dialog.
  EXPECT_EQ(boxes.boxes.back().text,
            "Do you want to modify the data structure now?\r\nIf you delete the existing field you can not recover it.");
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

// New file from the catalog's sample definition, three groups, 50 members, 12 checked by a
// search, "Label Design" with the checked members: the labels the main window's designer
// prints from its member table are exactly those 12, in order.
TEST(DataManagementEndToEnd, NewFileToPrintedLabels) {
  test::TIsolatedUser user;
  test::TTempFolder temp;
  TScopedMessages boxes;
  // Shipped databases and the data-printing registration are set up before the main window. The
  // three default sheet settings are written before it is created.
  InstallShippedDatabases(test::BuildFolder());
  RegisterDataPrinting();
  TSettings s;
  s.WriteString("DefaultSheetComp", "KalBrix");
  s.WriteString("DefaultSheetType", "Address Labels");
  s.WriteString("DefaultSheetCode", "KB-1438");
  // DataFileUi() is a shared object. It is saved here and restored after the inner block, once the
  // window and scripts are gone.
  TmcDataFileUi savedUi = DataFileUi();
  {
    TScriptedDialogs dialogs;
    TfmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString name = QString::fromUtf8("이름");
    const QString path = temp.File("people.mdb");
    // The save-file chooser is replaced so "New" writes to the temporary path without showing a
    // file dialog.
    w.ChooseDataSaveFile = [&](auto&&...) { return path; };

    dialogs.On("frmCreateDatabase", [](QDialog& d) {
      auto& create = static_cast<TfrmCreateDatabase&>(d);
      create.Class->setCurrentIndex(0);
      create.AddAllSampleButton->click();
      EXPECT_EQ(create.FieldList->count(), 26);
      create.CreateButton->click();
      return create.result();
    });
    int groups[3] = {};
    QStringList expected;
    auto member = [&](int i) {
      // Every fourth number is a VIP, zero-padded to two digits: 4 gives "VIP 04", 5 gives "Guest
      // 05". Over 1 to 50 that adds 4, 8 … 48 to `expected`, 12 names in creation order.
      const QString n = (i % 4 == 0 ? QStringLiteral("VIP %1") : QStringLiteral("Guest %1")).arg(i, 2, 10, QChar('0'));
      if (i % 4 == 0) expected << n;
      return n;
    };
    dialogs.On("fmInputData", [&](QDialog& d) {
      auto& window = static_cast<TfmInputData&>(d);
      window.show();
      // The forced first group and the two button clicks use the three add-group handlers in
      // order: Family, Friends, Work.
      window.Activate();  // asks for the first group
      window.AddGroupButton->click();
      window.AddGroupButton->click();
      EXPECT_EQ(window.GroupGrid->rowCount(), 3);
      for (int g = 0; g < 3; ++g) groups[g] = window.Book().Groups()[g].Number;
      // 20, 20 and 10 members, entered in one "Member Property" run per group.
      const int counts[3] = {20, 20, 10};
      // `next` is shared across groups, so group 0 gets members 1–20, group 1 gets 21–40 and group
      // 2 gets 41–50.
      int next = 1;
      for (int g = 0; g < 3; ++g) {
        window.GroupGrid->setCurrentCell(g, 0);
        EXPECT_EQ(window.Book().CurrentGroup(), groups[g]);
        // `g` is captured by value because the handler runs after this loop step's variables
        // change. `next` and `counts` are captured by reference.
        dialogs.On("frmMemberProperty", [&, g](QDialog& pd) {
          auto& property = static_cast<TfrmMemberProperty&>(pd);
          // Continuous entry keeps the form open after each OK, so one dialog run enters a whole
          // group.
          EXPECT_TRUE(property.Continuous->isChecked());
          for (int k = 0; k < counts[g]; ++k) {
            property.SetText(name, member(next++));
            property.OkButton->click();
          }
          // OK once more on the next, empty form adds no blank member.
          const size_t shown = boxes.boxes.size();
          // An extra OK on the fresh empty form shows exactly one message and leaves the dialog
          // open or unaccepted without adding a member.
          property.OkButton->click();
          EXPECT_TRUE(property.isVisible() || property.result() == 0);
          EXPECT_EQ(boxes.boxes.size(), shown + 1);
          EXPECT_EQ(boxes.boxes.back().text, "The member has no values yet: enter them, or press Cancel.");
          property.reject();  // the next, empty member is dropped
          return property.result();
        });
        window.AddMemberButton->click();
        // The member table shows only the current group, so its count equals that group's entries
        // alone.
        EXPECT_EQ(window.Book().Members().RecordCount(), counts[g]);
      }
      // Check the VIPs of every group by a search.
      dialogs.On("frmConditionalSearch", [&](QDialog& sd) {
        auto& search = static_cast<TfrmConditionalSearch&>(sd);
        search.FieldName->setCurrentText(name);
        search.Keyword->setText("vip");
        search.AllGroups->setChecked(true);
        // Lowercase "vip" matches the "VIP" names, and All Groups widens the search to all 50
        // members. It finds the 12 multiples of four.
        EXPECT_EQ(search.Find(), 12);
        search.CloseButton->click();
        return search.result();
      });
      window.FindMemberButton->click();
      EXPECT_EQ(window.Book().CheckedCount(), 12);
      // The members found are in sight: first in the list, which shows them from the top.
      EXPECT_EQ(window.Book().Members().RecNo(), 1);
      EXPECT_TRUE(window.Book().Members().Value("Checked").toBool());
      EXPECT_EQ(window.MemberGrid->currentIndex().row(), 0);
      dialogs.On("frmPrintRange", [](QDialog& rd) {
        auto& range = static_cast<TfrmPrintRange&>(rd);
        range.Selected->setChecked(true);
        range.accept();
        return range.result();
      });
      // Choosing "Selected" and accepting gives the checked-members range that the module later
      // reports as RangeKind 1.
      window.LabelDesignButton->click();
      return window.result();
    });
    dialogs.On("frmAddGroup", [](QDialog& d) { return AddGroupNamed(d, "Family"); });
    dialogs.On("frmAddGroup", [](QDialog& d) { return AddGroupNamed(d, "Friends"); });
    dialogs.On("frmAddGroup", [](QDialog& d) { return AddGroupNamed(d, "Work"); });

    // Triggering "New" runs the whole scripted chain: the create dialog, then the input window,
    // until labelling is chosen.
    test::FindAction(w, "DataNewCmd")->trigger();
    ASSERT_EQ(expected.size(), 12);
    TfmDM& dm = w.DataModule();
    ASSERT_TRUE(dm.tbActiveMember.Active());
    EXPECT_EQ(dm.RangeKind, 1);
    EXPECT_EQ(dm.tbActiveMember.RecordCount(), 12);
    EXPECT_TRUE(test::FindAction(w, "DataCurrentCmd")->isEnabled());
    // The active member table holds only the 12 checked members, while the file still stores all
    // 50.
    EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 50);

    // The designer prints one label per member of the range.
    auto* field = static_cast<TMCData*>(w.Designer()->CreateObject(otData));
    field->SetObjectBounds(2, 2, 60, 8);
    field->SetDataField(name);
    field->Show();
    TmcPrintSettings settings;
    settings.PrintUnit = 3;
    TmcPreview preview;
    TmcPrintEngine engine(*w.Designer(), settings);
    engine.PrintToPreview(preview, false, false, false);
    QStringList printed;
    for (int p = 1; p <= preview.PageCount(); ++p) printed << printtest::PageTexts(preview.Page(p));
    EXPECT_EQ(printed, expected);

    // "Current Data(&E)..." opens the window again on the same range; closing it simply closes.
    dialogs.On("fmInputData", [&](QDialog& d) {
      auto& window = static_cast<TfmInputData&>(d);
      window.show();
      window.Activate();
      EXPECT_EQ(window.Book().RangeKind, 1);
      window.close();
      return window.result();
    });
    test::FindAction(w, "DataCurrentCmd")->trigger();
    EXPECT_EQ(dm.tbActiveMember.RecordCount(), 12);
    EXPECT_EQ(dm.RangeKind, 1);
  }
  DataFileUi() = savedUi;
}
