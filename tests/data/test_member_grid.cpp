// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

#include "data/DataCommands.h"
#include "data/UDM.h"
#include "data/ui/MemberGrid.h"
#include "support/DataSupport.h"

using namespace mc;

namespace {

// Fixture with a fresh data file holding the sample fields, groups "one" and "two" and five
// members, opened as all active members and shown in a 900 by 300 grid bound to the table.
class MemberGrid : public ::testing::Test {
 protected:
  // Members are added out of group order, so the default Group_No order (Kim, lee, Park, Choi,
  // Jung) differs from insertion order; Park has a null Age.
  void SetUp() override {
    TmcFieldList fields;
    test::AddSampleFields(fields);
    path = user.Temp.File("grid.mdb");
    // ASSERT ends SetUp at once if the file cannot be created, and prints the data module's last
    // error.
    ASSERT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
    g1 = test::AddGroup(dm.connData1, "one");
    g2 = test::AddGroup(dm.connData1, "two");
    test::AddMember(dm.connData1, g2, "Choi", "Daegu", 40, false);
    test::AddMember(dm.connData1, g1, "Kim", "Seoul", 30, true);
    test::AddMember(dm.connData1, g2, "Jung", "Seoul", 35, true);
    test::AddMember(dm.connData1, g1, "lee", "Busan", 25, false);
    test::AddMember(dm.connData1, g1, "Park", "Incheon", QVariant(), true);
    // Range kind 3 applies no filter, and an empty index falls back to Group_No, so the grid
    // starts with all five rows.
    table.OpenActiveMembers(3, 0, "");
    grid.SetTable(&table);
    grid.resize(900, 300);
    grid.show();
  }

  // Looks the column up by field name each time, because the hidden system columns make model
  // column numbers differ from field numbers.
  QString Cell(int row, const char* field) {
    const int c = model().ColumnOfField(field);
    return model().data(model().index(row, c)).toString();
  }
  TmcMemberGridModel& model() { return *grid.GridModel(); }

  test::TDataUser user;
  // Records each message box shown and gives back the answer set by AnswerYes or AnswerNo.
  TScopedMessages boxes;
  TfmDM dm;
  // Bound to dm's table, so it must be declared after dm; grid comes later and so is destroyed
  // first, while its table still exists.
  TmcMemberTable& table = dm.tbActiveMember;
  TmcMemberGrid grid;
  QString path;
  int g1 = 0, g2 = 0;
};

}  // namespace

TEST_F(MemberGrid, ShowsTheMembersWithoutTheSystemColumns) {
  EXPECT_EQ(grid.objectName(), "dgActiveMember");
  // Eight visible fields remain once the three system columns are left out; row 2 is Park with no
  // age and row 4 is Jung, aged 35.
  ASSERT_EQ(model().columnCount(), 8);
  QStringList titles;
  for (int c = 0; c < model().columnCount(); ++c) titles << model().headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titles, QStringList({"Name", "Address", "Age", "Birth", "Price", "Note", "Vip", "Rate"}));
  EXPECT_EQ(model().ColumnOfField("Checked"), -1);
  EXPECT_EQ(model().ColumnOfField("Group_No"), -1);
  EXPECT_EQ(model().ColumnOfField("Member_No"), -1);
  EXPECT_EQ(model().rowCount(), 5);
  EXPECT_EQ(Cell(0, "Name"), "Kim");
  EXPECT_EQ(Cell(2, "Age"), "");
  EXPECT_EQ(Cell(4, "Age"), "35");
  const auto align =
      model().data(model().index(0, model().ColumnOfField("Age")), Qt::TextAlignmentRole).value<Qt::Alignment>();
  EXPECT_TRUE(align & Qt::AlignRight);
  // Address has display width 50, so its column is 50 average character widths plus 8 pixels: with
  // 7-pixel characters that is 358.
  EXPECT_EQ(grid.columnWidth(model().ColumnOfField("Address")), 50 * grid.fontMetrics().averageCharWidth() + 8);
  EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), -1);  // sorted by the hidden Group_No
  // Closing empties the model in both directions; reopening with kind 1 shows only the checked
  // members Kim, Jung and Park.
  table.Close();
  EXPECT_EQ(model().rowCount(), 0);
  EXPECT_EQ(model().columnCount(), 0);
  table.OpenActiveMembers(1, 0, "");
  EXPECT_EQ(model().rowCount(), 3);
  EXPECT_EQ(model().columnCount(), 8);
}

// A click on a title emits IndexFieldNamesChanged with the bracketed field name and reorders the
// table; names compare without regard to case, so lee follows Kim.
TEST_F(MemberGrid, ClickingAColumnTitleSortsByIt) {
  QString remembered;
  QObject::connect(&grid, &TmcMemberGrid::IndexFieldNamesChanged, [&](const QString& n) { remembered = n; });
  const int name = model().ColumnOfField("Name");
  QHeaderView* header = grid.horizontalHeader();
  // The click lands 5 pixels inside the Name section, wherever the earlier columns put it.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(name) + 5, 5));
  EXPECT_EQ(remembered, "[Name]");
  EXPECT_EQ(table.IndexFieldNames(), "[Name]");
  EXPECT_EQ(header->sortIndicatorSection(), name);
  QStringList names;
  for (int r = 0; r < model().rowCount(); ++r) names << Cell(r, "Name");
  EXPECT_EQ(names, QStringList({"Choi", "Jung", "Kim", "lee", "Park"}));
  const int age = model().ColumnOfField("Age");
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(age) + 5, 5));
  EXPECT_EQ(remembered, "[Age]");
  // Park comes first because his null age sorts ahead of every number.
  EXPECT_EQ(Cell(0, "Name"), "Park");
  EXPECT_EQ(header->sortIndicatorSection(), age);
}

// Grid rows count from 0 and RecNo from 1, so record 3 is row 2 and row 4 is record 5 (Jung).
TEST_F(MemberGrid, CurrentRowAndCurrentRecordFollowEachOther) {
  EXPECT_EQ(grid.currentIndex().row(), 0);
  table.SetRecNo(3);
  EXPECT_EQ(grid.currentIndex().row(), 2);
  grid.setCurrentIndex(model().index(4, 1));
  EXPECT_EQ(table.RecNo(), 5);
  EXPECT_EQ(table.DisplayText("Name"), "Jung");
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Up);
  EXPECT_EQ(table.RecNo(), 4);
  EXPECT_EQ(DataStatusText(&table), "Current Data: 4 / 5");
  // The grid never adds records.
  table.Last();
  // Down on the last row and Insert both leave five records and five rows.
  QTest::keyClick(&grid, Qt::Key_Down);
  QTest::keyClick(&grid, Qt::Key_Insert);
  EXPECT_EQ(table.RecordCount(), 5);
  EXPECT_EQ(model().rowCount(), 5);
}

TEST_F(MemberGrid, DeletingAsksFirst) {
  table.SetRecNo(2);
  boxes.AnswerNo();
  // With No as the answer, DeleteCurrentRecord returns false after one Query box, and the file
  // keeps all five members.
  EXPECT_FALSE(grid.DeleteCurrentRecord());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, TMessageKind::mkQuestion);
  EXPECT_EQ(boxes.boxes[0].caption, "Query");
  EXPECT_EQ(boxes.boxes[0].text, "Are you sure you want to remove its components?");
  EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 5);
  boxes.AnswerYes();
  // Yes removes lee (record 2); Park moves up into row 1 and the current row stays 1.
  EXPECT_TRUE(grid.DeleteCurrentRecord());
  EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 4);
  EXPECT_EQ(model().rowCount(), 4);
  EXPECT_EQ(Cell(1, "Name"), "Park");
  EXPECT_EQ(grid.currentIndex().row(), 1);
  // Ctrl+Delete asks too.
  grid.setFocus();
  boxes.AnswerNo();
  QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
  // Three boxes by now: the No, the Yes and this Ctrl+Delete question, which deletes nothing.
  EXPECT_EQ(boxes.boxes.size(), 3u);
  EXPECT_EQ(model().rowCount(), 4);
  boxes.AnswerYes();
  QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(model().rowCount(), 3);
  // Nothing to delete: no question.
  table.OpenActiveMembers(2, 999, "");
  EXPECT_FALSE(grid.DeleteCurrentRecord());
  EXPECT_EQ(boxes.boxes.size(), 4u);
}

TEST_F(MemberGrid, EditsPostAtOnceAndBadValuesAreRefused) {
  const QModelIndex name = model().index(1, model().ColumnOfField("Name"));
  EXPECT_TRUE(model().flags(name) & Qt::ItemIsEditable);
  // setData edits and posts the record in one step, leaving the table in browse state.
  EXPECT_TRUE(model().setData(name, "Lee"));
  EXPECT_EQ(table.RecNo(), 2);
  EXPECT_EQ(table.State(), TmcTableState::dsBrowse);
  EXPECT_EQ(Cell(1, "Name"), "Lee");
  const QModelIndex age = model().index(1, model().ColumnOfField("Age"));
  // A non-numeric age is refused with one error box; the cell keeps 25 and no edit stays open.
  EXPECT_FALSE(model().setData(age, "abc"));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, TMessageKind::mkError);
  EXPECT_EQ(Cell(1, "Age"), "25");
  EXPECT_EQ(table.State(), TmcTableState::dsBrowse);
  // SQL text in a value is stored as plain data: the cell shows it back and the file still has
  // five members.
  const QString hostile = "'); DROP TABLE TB_MEMBER; --";
  EXPECT_TRUE(model().setData(model().index(0, model().ColumnOfField("Address")), hostile));
  EXPECT_EQ(Cell(0, "Address"), hostile);
  EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 5);
  // A pending edit made elsewhere is posted when the grid is left.
  table.Edit();
  table.SetValue("Address", "Jeju");
  EXPECT_EQ(Cell(table.RecNo() - 1, "Address"), "Jeju");
  grid.PostPendingEdit();
  EXPECT_EQ(table.State(), TmcTableState::dsBrowse);
  table.Refresh();
  EXPECT_EQ(table.DisplayText("Address"), "Jeju");
}

TEST_F(MemberGrid, ScrollsATableOfThousandsOfRows) {
  {
    TmcTransaction tr(dm.connData1);
    // 3000 members added in one transaction and ordered by Member_No follow the first five, so row
    // 3004 holds n2999 (i = 2999).
    for (int i = 0; i < 3000; ++i) test::AddMember(dm.connData1, g1, QString::asprintf("n%04d", i), "a", i, false);
    tr.Commit();
  }
  table.OpenActiveMembers(3, 0, "Member_No");
  EXPECT_EQ(model().rowCount(), 3005);
  grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
  // Processing events lets the view lay out after the scroll before rowAt is read near the bottom
  // of the viewport.
  QApplication::processEvents();
  const int lastRow = grid.rowAt(grid.viewport()->height() - 2);
  EXPECT_GT(lastRow, 2900);
  // Moving the table cursor to either end moves the grid's current row with it, and First brings
  // row 0 back into view.
  table.Last();
  EXPECT_EQ(grid.currentIndex().row(), 3004);
  EXPECT_EQ(Cell(3004, "Name"), "n2999");
  table.First();
  EXPECT_EQ(grid.currentIndex().row(), 0);
  EXPECT_EQ(grid.rowAt(2), 0);
}
