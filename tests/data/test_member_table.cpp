// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtSql/QSqlQuery>

#include "data/DataCommands.h"
#include "data/MemberDataSource.h"
#include "data/UDM.h"
#include "objects/MCDataSet.h"
#include "support/DataSupport.h"

using namespace mc;

namespace {

// Five members in three groups (the third empty), added out of group order:
//   Choi (g2, 40), Kim (g1, 30, checked), Jung (g2, 35, checked), lee (g1, 25), Park (g1, no age, checked)
class MemberTable : public ::testing::Test {
 protected:
  // A third group, g3, gets no members, so it can be opened as an empty range.
  void SetUp() override {
    TmcFieldList fields;
    test::AddSampleFields(fields);
    path = user.Temp.File("members.mdb");
    ASSERT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
    g1 = test::AddGroup(dm.connData1, "one");
    g2 = test::AddGroup(dm.connData1, "two");
    g3 = test::AddGroup(dm.connData1, "three");
    test::AddMember(dm.connData1, g2, "Choi", "Daegu", 40, false);
    test::AddMember(dm.connData1, g1, "Kim", "Seoul", 30, true);
    test::AddMember(dm.connData1, g2, "Jung", "Seoul", 35, true);
    test::AddMember(dm.connData1, g1, "lee", "Busan", 25, false);
    test::AddMember(dm.connData1, g1, "Park", "Incheon", QVariant(), true);
  }

  // Reads each row by index through DisplayTextAt rather than by moving the cursor as Walk does,
  // so both ways of reading can be compared.
  QStringList Names(TmcMemberTable& t) {
    QStringList names;
    const int f = t.FieldIndex("Name");
    for (int r = 0; r < t.RecordCount(); ++r) names << t.DisplayTextAt(r, f);
    return names;
  }

  // Walks the cursor from the first record to the end.
  QStringList Walk(TmcMemberTable& t) {
    QStringList names;
    t.First();
    // This relies on Eof turning true only after Next is called on the last record; on an empty
    // table First leaves Eof true and the list stays empty.
    while (!t.Eof()) {
      names << t.DisplayText("Name");
      t.Next();
    }
    return names;
  }

  // Five members and three groups are the fixture's counts; any change to them would mean a test
  // value reached the file as a command.
  void ExpectIntact() {
    EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 5);
    EXPECT_EQ(test::CountRows(path, "TB_GROUP"), 3);
  }

  test::TDataUser user;
  TScopedMessages boxes;
  TfmDM dm;
  // Bound to dm's table, so it must be declared after dm.
  TmcMemberTable& table = dm.tbActiveMember;
  QString path;
  int g1 = 0, g2 = 0, g3 = 0;
};

}  // namespace

TEST_F(MemberTable, RangeKindsFilterTheMembers) {
  // Kind 1 filters on Checked whatever the group, kind 2 filters on the given group, and kinds 3
  // and 0 give no active filter.
  EXPECT_EQ(MemberRangeFilter(1, 0).Text, "Checked=True");
  EXPECT_EQ(MemberRangeFilter(2, 7).Text, "Group_No =7");
  EXPECT_FALSE(MemberRangeFilter(3, 7).Active());
  EXPECT_FALSE(MemberRangeFilter(0, 7).Active());

  table.OpenActiveMembers(3, 0, "");
  EXPECT_EQ(Walk(table), QStringList({"Kim", "lee", "Park", "Choi", "Jung"}));
  EXPECT_EQ(table.IndexFieldNames(), "Group_No");
  EXPECT_EQ(table.Filter().Text, "");

  table.OpenActiveMembers(1, 0, "");
  EXPECT_EQ(Walk(table), QStringList({"Kim", "Park", "Jung"}));
  EXPECT_EQ(table.Filter().Text, "Checked=True");

  table.OpenActiveMembers(2, g2, "");
  EXPECT_EQ(Walk(table), QStringList({"Choi", "Jung"}));
  EXPECT_EQ(table.Filter().Text, "Group_No =" + QString::number(g2));

  // An empty group still opens: zero records, RecNo 0, both Bof and Eof, a null value and group
  // number 0.
  table.OpenActiveMembers(2, g3, "");
  EXPECT_TRUE(table.Active());
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_EQ(table.RecNo(), 0);
  EXPECT_TRUE(table.Bof());
  EXPECT_TRUE(table.Eof());
  EXPECT_TRUE(table.Value("Name").isNull());
  EXPECT_EQ(table.CurrentGroupNo(), 0);
  // The open table writes "Current Data:" without a space before the colon; a closed table writes
  // it with one.
  EXPECT_EQ(DataStatusText(&table), "Current Data: 0 / 0");
}

TEST_F(MemberTable, SystemColumnsAreHiddenAndLongFieldsGetTheirWidths) {
  table.OpenActiveMembers(3, 0, "");
  QStringList visible;
  for (const TmcFieldDef& f : table.Fields())
    if (f.Visible) visible << f.Name;
  EXPECT_EQ(visible, QStringList({"Name", "Address", "Age", "Birth", "Price", "Note", "Vip", "Rate"}));
  // The system columns come first among the field names even though they are hidden.
  EXPECT_EQ(table.FieldNames().mid(0, 3), QStringList({"Checked", "Member_No", "Group_No"}));
  EXPECT_EQ(table.Fields()[table.FieldIndex("Name")].DisplayWidth, 20);     // not longer than 20
  EXPECT_EQ(table.Fields()[table.FieldIndex("Address")].DisplayWidth, 50);  // longer, named Address
}

// Each index text is paired with the name order it must produce; brackets are optional and field
// names ignore case.
TEST_F(MemberTable, IndexFieldNamesOrderTheRecords) {
  const struct {
    const char* index;
    QStringList names;
  } rows[] = {
      {"", {"Kim", "lee", "Park", "Choi", "Jung"}},
      {"Group_No", {"Kim", "lee", "Park", "Choi", "Jung"}},
      {"[Name]", {"Choi", "Jung", "Kim", "lee", "Park"}},
      {"name", {"Choi", "Jung", "Kim", "lee", "Park"}},
      {"[Name] DESC", {"Park", "lee", "Kim", "Jung", "Choi"}},
      {"Age;[Name]", {"Park", "lee", "Kim", "Jung", "Choi"}},
      {"[Address];Name DESC", {"lee", "Choi", "Park", "Kim", "Jung"}},
      {"Member_No", {"Choi", "Kim", "Jung", "lee", "Park"}},
  };
  // Every case is checked by row index and by walking the cursor, so both paths must agree on the
  // order.
  for (const auto& r : rows) {
    table.OpenActiveMembers(3, 0, r.index);
    EXPECT_EQ(Names(table), r.names) << r.index;
    EXPECT_EQ(Walk(table), r.names) << r.index;
  }
}

TEST_F(MemberTable, BadIndexFieldNamesAreRejected) {
  // Unknown fields, unbalanced brackets, trailing statements, a doubled DESC, double-quoted names,
  // COLLATE and subqueries must all throw.
  const char* bad[] = {"[Nope]",
                       "Name]; DROP TABLE TB_MEMBER; --",
                       "[Na]me]",
                       "Name; DROP TABLE TB_MEMBER",
                       "1; DROP TABLE TB_MEMBER",
                       "[Name] DESC; x",
                       "Name DESC DESC",
                       "\"Name\"",
                       "Name COLLATE BINARY",
                       "(SELECT 1)"};
  for (const char* b : bad) {
    // A failed open leaves the table closed rather than half open.
    EXPECT_THROW(table.OpenActiveMembers(3, 0, b), TDatabaseError) << b;
    EXPECT_FALSE(table.Active()) << b;
  }
  ExpectIntact();
  // On an open table a bad order changes nothing: order and record stay.
  table.OpenActiveMembers(3, 0, "[Name]");
  // In Name order record 3 is Kim; the refused order must keep both the order and Kim as current.
  table.SetRecNo(3);
  EXPECT_THROW(table.SetIndexFieldNames("[Name]; DROP TABLE TB_MEMBER"), TDatabaseError);
  EXPECT_EQ(table.IndexFieldNames(), "[Name]");
  EXPECT_EQ(table.DisplayText("Name"), "Kim");
  EXPECT_EQ(Names(table), QStringList({"Choi", "Jung", "Kim", "lee", "Park"}));
  ExpectIntact();
}

TEST_F(MemberTable, SortingAnOpenTableKeepsTheCurrentRecord) {
  table.OpenActiveMembers(3, 0, "");
  // In the default Group_No order Choi is record 4.
  ASSERT_TRUE(table.Locate("Name", "Choi"));
  EXPECT_EQ(table.RecNo(), 4);
  QString announced;
  QObject::connect(&table, &TmcMemberTable::IndexFieldNamesChanged, [&](const QString& n) { announced = n; });
  // Sorting keeps the same member current, so Choi moves from record 4 to record 1, and the new
  // order is announced.
  table.SetIndexFieldNames("[Name]");
  EXPECT_EQ(announced, "[Name]");
  EXPECT_EQ(table.DisplayText("Name"), "Choi");
  EXPECT_EQ(table.RecNo(), 1);
  EXPECT_EQ(Names(table), QStringList({"Choi", "Jung", "Kim", "lee", "Park"}));
}

TEST_F(MemberTable, CursorMovesAndItsEnds) {
  table.OpenActiveMembers(3, 0, "");
  // Opening puts the cursor on record 1 with Bof already true.
  EXPECT_EQ(table.RecordCount(), 5);
  EXPECT_EQ(table.RecNo(), 1);
  EXPECT_TRUE(table.Bof());
  EXPECT_FALSE(table.Eof());
  table.Next();
  EXPECT_EQ(table.RecNo(), 2);
  EXPECT_FALSE(table.Bof());
  // Last sets Eof directly, and Next there stays on record 5.
  table.Last();
  EXPECT_EQ(table.RecNo(), 5);
  EXPECT_TRUE(table.Eof());
  EXPECT_FALSE(table.Bof());
  table.Next();  // at the end: stays
  EXPECT_EQ(table.RecNo(), 5);
  EXPECT_TRUE(table.Eof());
  table.Prior();
  EXPECT_EQ(table.RecNo(), 4);
  EXPECT_FALSE(table.Eof());
  table.First();
  EXPECT_TRUE(table.Bof());
  table.Prior();  // at the beginning: stays
  EXPECT_EQ(table.RecNo(), 1);
  EXPECT_TRUE(table.Bof());
  // Moving onto the last record is not yet the end; one more Next is.
  table.SetRecNo(4);
  table.Next();
  EXPECT_EQ(table.RecNo(), 5);
  EXPECT_FALSE(table.Eof());
  table.Next();
  EXPECT_TRUE(table.Eof());
  table.First();
  // MoveBy returns the distance actually moved: from 1 by 2 reaches 3 (2); from 3 by 10 stops at 5
  // (2); from 5 by -10 stops at 1 (-4).
  EXPECT_EQ(table.MoveBy(2), 2);
  EXPECT_EQ(table.RecNo(), 3);
  EXPECT_EQ(table.MoveBy(10), 2);
  EXPECT_TRUE(table.Eof());
  EXPECT_EQ(table.MoveBy(-10), -4);
  EXPECT_TRUE(table.Bof());
  // Out-of-range record numbers are clamped to the last record.
  table.SetRecNo(99);
  EXPECT_EQ(table.RecNo(), 5);
  EXPECT_EQ(DataStatusText(&table), "Current Data: 5 / 5");
  table.Close();
  EXPECT_EQ(table.RecNo(), 0);
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_EQ(DataStatusText(&table), "Current Data : 0 / 0");
  EXPECT_EQ(DataStatusText(nullptr), "Current Data : 0 / 0");
  // Moving a closed table throws instead of doing nothing.
  EXPECT_THROW(table.Next(), TDatabaseError);
}

TEST_F(MemberTable, RecordCommandsFollowTheCursor) {
  struct TRow {
    bool open, bof, eof, firstNull;
    TmcDataCommands expected;
  };
  // Builds the expected command set: First and Prior share one flag, Next and Last another, and
  // the five file commands a third.
  auto cmds = [](bool first, bool next, bool random, bool file) {
    TmcDataCommands c;
    c.First = c.Prior = first;
    c.Next = c.Last = next;
    c.Random = random;
    c.CloseFile = c.CurrentData = c.ModifyStructure = c.SaveAs = c.SaveAsText = file;
    return c;
  };
  // In these cases First and Prior need an open table not at Bof, Next and Last one not at Eof,
  // and the file commands need only an open table.
  const TRow rows[] = {
      {false, true, true, true, cmds(false, false, false, false)},
      {false, false, false, false, cmds(false, false, false, false)},
      {true, true, false, false, cmds(false, true, true, true)},
      {true, false, true, false, cmds(true, false, true, true)},
      {true, false, false, false, cmds(true, true, true, true)},
      {true, true, true, true, cmds(false, false, false, true)},
  };
  for (const TRow& r : rows)
    EXPECT_EQ(UpdateDataCommands(r.open, r.bof, r.eof, r.firstNull), r.expected)
        << r.open << r.bof << r.eof << r.firstNull;

  EXPECT_EQ(UpdateDataCommands(&table), cmds(false, false, false, false));
  table.OpenActiveMembers(3, 0, "");
  // Just after opening, Bof is true, so First and Prior are off.
  EXPECT_EQ(UpdateDataCommands(&table), cmds(false, true, true, true));
  table.Next();
  EXPECT_EQ(UpdateDataCommands(&table), cmds(true, true, true, true));
  table.Last();
  // After Last, Eof is true, so Next and Last are off.
  EXPECT_EQ(UpdateDataCommands(&table), cmds(true, false, true, true));
  table.OpenActiveMembers(2, g3, "");
  EXPECT_EQ(UpdateDataCommands(&table), cmds(false, false, false, true));
}

TEST_F(MemberTable, LocateFindsTheFirstMatchInOrder) {
  table.OpenActiveMembers(3, 0, "");
  // Locate searches in the current order and stops at the first match: Kim comes before Jung, the
  // other Seoul member.
  EXPECT_TRUE(table.Locate("Address", "Seoul"));
  EXPECT_EQ(table.DisplayText("Name"), "Kim");
  EXPECT_TRUE(table.Locate("Name", "Ju", loPartialKey));
  EXPECT_EQ(table.DisplayText("Name"), "Jung");
  const int at = table.RecNo();
  // Partial keys are compared case-sensitively unless loCaseInsensitive is given; a failed Locate
  // leaves the cursor where it was.
  EXPECT_FALSE(table.Locate("Name", "ju", loPartialKey));  // case-sensitive
  EXPECT_EQ(table.RecNo(), at);
  EXPECT_TRUE(table.Locate("Name", "LE", loPartialKey | loCaseInsensitive));
  EXPECT_EQ(table.DisplayText("Name"), "lee");
  EXPECT_TRUE(table.Locate("name", "KIM", loCaseInsensitive));
  EXPECT_EQ(table.RecNo(), 1);
  EXPECT_TRUE(table.Locate("Age", "35"));
  EXPECT_EQ(table.DisplayText("Name"), "Jung");
  // A partial integer key 3 matches Kim's 30 first in Group_No order, ahead of Jung's 35.
  EXPECT_TRUE(table.Locate("Age", 3, loPartialKey));
  EXPECT_EQ(table.DisplayText("Name"), "Kim");
  // A null key matches Park's null age.
  EXPECT_TRUE(table.Locate("Age", QVariant()));
  EXPECT_EQ(table.DisplayText("Name"), "Park");
  // Text that is not a number fails on a numeric field, while an unknown field name throws.
  EXPECT_FALSE(table.Locate("Age", "not a number"));
  EXPECT_THROW(table.Locate("Nope", "x"), TDatabaseError);
  // Only the records of the range are searched.
  table.OpenActiveMembers(2, g2, "");
  EXPECT_FALSE(table.Locate("Name", "Kim"));
  EXPECT_TRUE(table.Locate("Address", "Seoul"));
  EXPECT_EQ(table.DisplayText("Name"), "Jung");
}

TEST_F(MemberTable, EditingPostsToTheFile) {
  table.OpenActiveMembers(3, 0, "");
  int changes = 0;
  QObject::connect(&table, &TmcMemberTable::RecordChanged, [&] { ++changes; });
  // The counter is reset after Locate so that only the edits below are counted.
  ASSERT_TRUE(table.Locate("Name", "lee"));
  changes = 0;
  table.Edit();
  EXPECT_EQ(table.State(), TmcTableState::dsEdit);
  // The 29-character name is cut to its first 20 characters, which end in a space: "Lee Sun-shin
  // of the ".
  table.SetValue("Name", "Lee Sun-shin of the long name");  // cut to 20 characters
  table.SetValue("Birth", QDate(2000, 1, 2));
  table.SetValue("Price", "1234.5");
  table.SetValue("Vip", true);
  table.SetValue("Rate", 0.1);
  table.SetValue("Note", "line1\r\nline2");
  // A bad number, the system key Member_No and an unknown field all throw, and Age keeps 25.
  EXPECT_THROW(table.SetValue("Age", "abc"), TDatabaseError);
  EXPECT_THROW(table.SetValue("Member_No", 99), TDatabaseError);
  EXPECT_THROW(table.SetValue("Nope", 1), TDatabaseError);
  EXPECT_EQ(table.Value("Age").toInt(), 25);
  // At least one RecordChanged for each of the six accepted values.
  EXPECT_GE(changes, 6);
  EXPECT_TRUE(table.Modified());
  table.Post();
  EXPECT_EQ(table.State(), TmcTableState::dsBrowse);
  EXPECT_EQ(table.DisplayText("Name"), "Lee Sun-shin of the ");
  EXPECT_EQ(table.DisplayText("Birth"), "2000-01-02");
  // Displayed values are formatted by type: an ISO date, currency with grouping and two decimals,
  // True for a flag, and Note keeps its CR LF.
  EXPECT_EQ(table.DisplayText("Price"), "$1,234.50");
  EXPECT_EQ(table.DisplayText("Vip"), "True");
  EXPECT_EQ(table.DisplayText("Rate"), "0.1");
  EXPECT_EQ(table.DisplayText("Note"), "line1\r\nline2");
  EXPECT_EQ(table.DisplayText("Checked"), "False");
  // Read back through a fresh cursor.
  table.OpenActiveMembers(3, 0, "");
  ASSERT_TRUE(table.Locate("Name", "Lee Sun", loPartialKey));
  EXPECT_EQ(table.Value("Birth").toDateTime().date(), QDate(2000, 1, 2));
  EXPECT_EQ(table.Value("Birth").toDateTime().time(), QTime(0, 0));
  EXPECT_DOUBLE_EQ(table.Value("Price").toDouble(), 1234.5);
  EXPECT_EQ(table.Value("Vip").toBool(), true);

  // Cancel restores; moving posts a modified edit.
  table.Edit();
  table.SetValue("Address", "Nowhere");
  // Cancel drops the edit, so Address goes back to Busan.
  table.Cancel();
  EXPECT_EQ(table.DisplayText("Address"), "Busan");
  table.Edit();
  table.SetValue("Address", "Jeju");
  // Moving the cursor posts a modified edit, so the table is back in browse state and the file
  // holds Jeju.
  table.First();
  EXPECT_EQ(table.State(), TmcTableState::dsBrowse);
  ASSERT_TRUE(table.Locate("Address", "Jeju"));
}

TEST_F(MemberTable, AppendingAddsAtTheEnd) {
  // Group g1 ordered by Name holds Kim, lee and Park.
  table.OpenActiveMembers(2, g1, "[Name]");
  table.Append();
  EXPECT_EQ(table.State(), TmcTableState::dsInsert);
  table.SetValue("Name", "Zed");
  // Group_No is required: the post fails and the insert stays.
  EXPECT_THROW(table.Post(), TDatabaseError);
  EXPECT_EQ(table.State(), TmcTableState::dsInsert);
  table.SetValue("Group_No", g1);
  table.Post();
  EXPECT_EQ(table.RecordCount(), 4);
  // After the post the record is the fourth and current; Member_No 6 follows the five existing
  // members, and Checked defaults to False.
  EXPECT_EQ(table.RecNo(), 4);
  EXPECT_EQ(table.DisplayText("Name"), "Zed");
  EXPECT_EQ(table.DisplayText("Checked"), "False");
  EXPECT_EQ(table.Value("Member_No").toInt(), 6);
  EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 6);
  table.Append();
  // Cancelling an append adds nothing and returns to Zed.
  table.Cancel();
  EXPECT_EQ(table.RecordCount(), 4);
  EXPECT_EQ(table.DisplayText("Name"), "Zed");
}

TEST_F(MemberTable, DeletingMovesToTheNextRecord) {
  table.OpenActiveMembers(3, 0, "[Name]");  // Choi, Jung, Kim, lee, Park
  table.SetRecNo(2);
  // Deleting Jung (record 2) brings Kim into record 2.
  table.Delete();
  EXPECT_EQ(table.RecordCount(), 4);
  EXPECT_EQ(table.RecNo(), 2);
  EXPECT_EQ(table.DisplayText("Name"), "Kim");
  table.Last();
  // Deleting the last record (Park) leaves nothing after it, so the cursor goes to the new last
  // record, lee, at 3.
  table.Delete();
  EXPECT_EQ(table.DisplayText("Name"), "lee");
  EXPECT_EQ(table.RecNo(), 3);
  EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 3);
  table.First();
  table.Delete();
  table.Delete();
  table.Delete();
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_TRUE(table.Bof() && table.Eof());
  // Deleting from an empty table throws.
  EXPECT_THROW(table.Delete(), TDatabaseError);
}

TEST_F(MemberTable, HostileUserValuesChangeNothing) {
  // Strings made of SQL fragments, quotes and LIKE wildcards, each of which must be treated only
  // as a value.
  const QString hostile[] = {"1; DROP TABLE TB_MEMBER",
                             "'); DROP TABLE TB_MEMBER; --",
                             "\"; DELETE FROM TB_GROUP; \"",
                             "[Name]; DELETE FROM TB_MEMBER",
                             "x' OR '1'='1",
                             "%",
                             "_"};
  table.OpenActiveMembers(3, 0, "");
  for (const QString& h : hostile) {
    // None matches a name, and the wildcards % and _ do not match any name even as a partial key.
    EXPECT_FALSE(table.Locate("Name", h)) << h.toStdString();
    EXPECT_FALSE(table.Locate("Name", h, loPartialKey | loCaseInsensitive)) << h.toStdString();
    EXPECT_FALSE(table.Locate("Age", h)) << h.toStdString();
    // Used as field names or as index text, each one throws.
    EXPECT_THROW(table.Locate(h, "Kim"), TDatabaseError) << h.toStdString();
    EXPECT_THROW(table.SetIndexFieldNames(h), TDatabaseError) << h.toStdString();
  }
  ExpectIntact();
  // Group numbers and filter values typed by a user are only values.
  for (const QString& h : hostile) {
    // Filtering Group_No by each string yields no rows.
    table.SetFilter({"Group_No", h, "Group_No =" + h});
    table.Open();
    EXPECT_EQ(table.RecordCount(), 0) << h.toStdString();
    // Putting the string first, where Group_No was, makes Open throw.
    table.SetFilter({h, 1, h});
    EXPECT_THROW(table.Open(), TDatabaseError) << h.toStdString();
  }
  ExpectIntact();
  // Stored values come back as typed.
  table.OpenActiveMembers(3, 0, "");
  for (const QString& h : hostile) {
    table.First();
    table.Edit();
    // Each string is stored as Address, displayed back unchanged and found again by Locate.
    table.SetValue("Address", h);
    table.Post();
    EXPECT_EQ(table.DisplayText("Address"), h);
    EXPECT_TRUE(table.Locate("Address", h));
    EXPECT_THROW(table.SetValue(h, "x"), TDatabaseError);
  }
  ExpectIntact();
  // The member table is still there under its own name.
  EXPECT_EQ(dm.connData1.FindTable("TB_MEMBER"), "TB_MEMBER");
}

TEST_F(MemberTable, SignalsOnOpenCloseAndRecordChange) {
  int opened = 0, closed = 0, changed = 0;
  QObject::connect(&table, &TmcMemberTable::AfterOpen, [&] { ++opened; });
  QObject::connect(&table, &TmcMemberTable::AfterClose, [&] { ++closed; });
  QObject::connect(&table, &TmcMemberTable::RecordChanged, [&] { ++changed; });
  // One AfterOpen per open.
  table.OpenActiveMembers(3, 0, "");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 0);
  changed = 0;
  table.Next();
  table.Next();
  table.Last();
  EXPECT_EQ(changed, 3);
  // Last on the last record does not move, so RecordChanged is not emitted.
  table.Last();  // no move, no announcement
  EXPECT_EQ(changed, 3);
  // While controls are disabled, moves emit nothing, and EnableControls then emits a single
  // RecordChanged.
  table.DisableControls();
  table.First();
  table.Next();
  EXPECT_EQ(changed, 3);
  table.EnableControls();
  EXPECT_EQ(changed, 4);
  // Closing the data file closes the table.
  dm.CloseDataFile();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(table.Active());
  EXPECT_THROW(table.Open(), TDatabaseError);
}

TEST_F(MemberTable, RefreshShowsRecordsAddedElsewhereAndKeepsTheRecord) {
  table.OpenActiveMembers(3, 0, "[Name]");
  ASSERT_TRUE(table.Locate("Name", "Kim"));
  test::AddMember(dm.connData1, g1, "Ahn", "Ulsan", 20, false);
  // The count stays at 5 until Refresh: the open cursor does not see Ahn, who was added through
  // the connection.
  EXPECT_EQ(table.RecordCount(), 5);  // a static cursor
  // Refresh rereads the rows but keeps Kim current; Ahn sorts first by Name.
  table.Refresh();
  EXPECT_EQ(table.RecordCount(), 6);
  EXPECT_EQ(table.DisplayText("Name"), "Kim");
  EXPECT_EQ(Names(table).first(), "Ahn");
}

TEST_F(MemberTable, ManyRecordsReadAPageAtATime) {
  {
    TmcTransaction tr(dm.connData1);
    for (int i = 0; i < 1000; ++i)
      test::AddMember(dm.connData1, i % 2 ? g1 : g2, QString::asprintf("m%04d", i), "a", i, i % 3 == 0);
    tr.Commit();
  }
  table.OpenActiveMembers(3, 0, "[Name] DESC");
  ASSERT_EQ(table.RecordCount(), 1005);
  const int name = table.FieldIndex("Name");
  const int age = table.FieldIndex("Age");
  // Order without regard to case: Park, m0999 … m0000, lee, Kim, Jung, Choi.
  EXPECT_EQ(table.DisplayTextAt(0, name), "Park");
  EXPECT_EQ(table.DisplayTextAt(1001, name), "lee");
  // Back to front and at random, past the cache.
  for (int r = 1000; r >= 1; r -= 7) EXPECT_EQ(table.DisplayTextAt(r, name), QString::asprintf("m%04d", 1000 - r)) << r;
  for (int r : {500, 3, 999, 64, 63, 128, 1000, 1}) EXPECT_EQ(table.ValueAt(r, age).toInt(), 1000 - r) << r;
  // Row numbers outside 0 to 1004 give a null value.
  EXPECT_TRUE(table.ValueAt(1005, name).isNull());
  EXPECT_TRUE(table.ValueAt(-1, name).isNull());
  table.Last();
  // Choi is last after lee, Kim and Jung in rows 1001 to 1004.
  EXPECT_EQ(table.DisplayText(name), "Choi");
  table.OpenActiveMembers(1, 0, "");
  // The 334 checked new members plus Kim, Jung and Park.
  EXPECT_EQ(table.RecordCount(), 334 + 3);
  ASSERT_TRUE(table.Locate("Name", "m0999"));
  EXPECT_EQ(table.Value("Age").toInt(), 999);
}

TEST_F(MemberTable, TheDataSourceFeedsFieldLinks) {
  TmcMemberDataSource& ds = dm.dsActiveMember;
  TmcFieldDataLink link;
  int active = 0, data = 0;
  link.ActiveChange = [&] { ++active; };
  link.DataChange = [&] { ++data; };
  // The link is attached before the table opens, so it is not yet bound to a field.
  link.SetDataSet(&ds);
  link.SetFieldName("Name");
  EXPECT_FALSE(link.Bound());
  table.OpenActiveMembers(3, 0, "");
  // Opening the table fires ActiveChange once and binds the link to Name.
  EXPECT_EQ(active, 1);
  EXPECT_TRUE(link.Bound());
  // Column lookup ignores case, and the column names include the hidden system columns.
  EXPECT_TRUE(ds.HasColumn("name"));
  EXPECT_TRUE(ds.ColumnNames().contains("Checked"));
  EXPECT_EQ(link.DisplayText(), "Kim");
  table.Next();
  EXPECT_EQ(link.DisplayText(), "lee");
  // Moving to lee updates the link's text and fires DataChange.
  EXPECT_GE(data, 1);
  // An unknown column gives empty text.
  EXPECT_EQ(ds.DisplayText("Nope"), "");
  dm.CloseDataFile();
  // Closing the data file fires ActiveChange again and unbinds the link; the source then shows
  // empty text.
  EXPECT_EQ(active, 2);
  EXPECT_FALSE(link.Bound());
  EXPECT_EQ(ds.DisplayText("Name"), "");
}

TEST_F(MemberTable, AColumnNamedRowidDoesNotConfuseTheKeys) {
  // Adds a user column named rowid and gives every row the same value 'x'.
  dm.ExecuteSql(dm.connData1, "ALTER TABLE TB_MEMBER ADD [rowid] VARCHAR(10)");
  dm.ExecuteSql(dm.connData1, "UPDATE TB_MEMBER SET [rowid] = 'x'");
  // With every rowid equal, the order falls back to Name.
  table.OpenActiveMembers(3, 0, "[rowid];[Name]");
  EXPECT_EQ(Names(table), QStringList({"Choi", "Jung", "Kim", "lee", "Park"}));
  table.SetRecNo(2);
  table.Edit();
  table.SetValue("Address", "moved");
  // The edit and the delete must still reach only the current record, Jung, even though every row
  // has the same rowid value.
  table.Post();
  EXPECT_EQ(table.DisplayText("Name"), "Jung");
  EXPECT_EQ(table.DisplayText("Address"), "moved");
  table.Delete();
  EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 4);
  EXPECT_EQ(Names(table), QStringList({"Choi", "Kim", "lee", "Park"}));
}
