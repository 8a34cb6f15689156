// The address book model: groups, check marks, search, copy and move of checked members,
// structure changes, the field definitions of new files, compaction and read-only files.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include "data/AddressBook.h"
#include "data/FieldDefinitions.h"
#include "data/MemberColumns.h"
#include "support/DataSupport.h"

using namespace mc;

namespace {

// Each test gets a new data file built from the sample fields and an address book bound to dm's
// first connection. The book member is declared after dm, so dm exists before its connection's
// address is taken.
class AddressBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TmcFieldList fields;
    test::AddSampleFields(fields);
    path = user.Temp.File("book.mdb");
    // Creating the file is a precondition for every test. ASSERT_TRUE ends the test here and
    // reports dm's last error, so no later step runs against a missing file.
    ASSERT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
  }
  // Names of the members the book shows, in order.
  QStringList Names() {
    QStringList names;
    TmcMemberTable& m = book.Members();
    // Reads the book's member view, which holds the current group only. Row order is the order the
    // tests compare against.
    for (int r = 0; r < m.RecordCount(); ++r) names << m.DisplayTextAt(r, m.FieldIndex("Name"));
    return names;
  }
  QStringList Checked() {
    QStringList names;
    TmcMemberTable& m = book.Members();
    // Only rows whose checked column reads true count, and only rows in the current group's view.
    // Members of other groups never appear, even when they are checked.
    for (int r = 0; r < m.RecordCount(); ++r)
      if (m.ValueAt(r, m.FieldIndex(kCheckedColumn)).toBool()) names << m.DisplayTextAt(r, m.FieldIndex("Name"));
    return names;
  }
  test::TDataUser user;
  // Captures the message boxes the code shows. The read-only test later reads the last captured
  // text from them.
  TScopedMessages boxes;
  TfmDM dm;
  QString path;
  TmcAddressBook book{&dm.connData1};
};

}  // namespace

TEST_F(AddressBookTest, EmptyFileHasNoGroupUntilOneIsAdded) {
  book.Open();
  EXPECT_TRUE(book.Groups().isEmpty());
  // -1 is the current group when the file has no group at all.
  EXPECT_EQ(book.CurrentGroup(), -1);
  // A name of spaces only is refused. The name passed on the next line shows the surrounding
  // spaces are trimmed before storing.
  EXPECT_THROW(book.AddGroup("   "), TDatabaseError);
  const int g = book.AddGroup("  Friends ");
  book.SetCurrentGroup(g);
  ASSERT_EQ(book.Groups().size(), 1);
  EXPECT_EQ(book.Groups()[0].Name, "Friends");
  EXPECT_EQ(book.CurrentGroup(), g);
  // The last group cannot go.
  EXPECT_THROW(book.DeleteGroup(g), TDatabaseError);
  // CountRows reads the file itself, not the book, so the single row shows the refused delete
  // never reached the database.
  EXPECT_EQ(test::CountRows(path, "TB_GROUP"), 1);
}

TEST_F(AddressBookTest, GroupsSwitchMembersAndDeleteWithTheirMembers) {
  const int a = test::AddGroup(dm.connData1, "A");
  const int b = test::AddGroup(dm.connData1, "B");
  for (const char* n : {"Kim", "Lee"}) test::AddMember(dm.connData1, a, n, "", {}, false);
  test::AddMember(dm.connData1, b, "Park", "", {}, false);
  book.Open(b);
  EXPECT_EQ(book.CurrentGroup(), b);
  EXPECT_EQ(Names(), QStringList({"Park"}));
  book.SetCurrentGroup(a);
  EXPECT_EQ(Names(), QStringList({"Kim", "Lee"}));
  // The member view is filtered by group number, in exactly this text form, with no space after
  // the equals sign.
  EXPECT_EQ(book.Members().Filter().Text, "Group_No =" + QString::number(a));
  EXPECT_EQ(book.MemberCount(a), 2);
  book.RenameGroup(a, "Family");
  EXPECT_EQ(book.CurrentGroupName(), "Family");
  book.DeleteGroup(a);
  // Deleting the current group moves the book to the remaining group B. Its two members go with
  // it: TB_MEMBER drops from 3 rows to 1.
  EXPECT_EQ(book.CurrentGroup(), b);
  EXPECT_EQ(Names(), QStringList({"Park"}));
  EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 1);
}

TEST_F(AddressBookTest, SelectAllMembersTogglesFromTheCurrentMember) {
  const int g = test::AddGroup(dm.connData1, "G");
  const int other = test::AddGroup(dm.connData1, "Other");
  test::AddMember(dm.connData1, g, "Kim", "", {}, true);
  test::AddMember(dm.connData1, g, "Lee", "", {}, false);
  test::AddMember(dm.connData1, other, "Park", "", {}, false);
  // Kim was added first, so Kim is the current member right after Open.
  book.Open(g);
  // The current member (Kim) is checked: every member of the group is unchecked.
  EXPECT_FALSE(book.CheckAllInGroup());
  EXPECT_TRUE(Checked().isEmpty());
  // The first call found Kim checked, so it cleared the group and returned false. Now Kim is
  // unchecked, so this call checks every member of the group and returns true.
  EXPECT_TRUE(book.CheckAllInGroup());
  EXPECT_EQ(Checked(), QStringList({"Kim", "Lee"}));
  // CheckedCount covers the whole file, as the search test shows. The result is 2, not 3, because
  // Park in the other group stays unchecked.
  EXPECT_EQ(book.CheckedCount(), 2);  // the other group is untouched
  // The row index is zero-based. Row 1 is Lee, who goes from checked to unchecked.
  book.ToggleChecked(1);
  EXPECT_EQ(Checked(), QStringList({"Kim"}));
}

TEST_F(AddressBookTest, MoveClearsMarksOnlyWithTheBox) {
  const int a = test::AddGroup(dm.connData1, "A");
  const int b = test::AddGroup(dm.connData1, "B");
  test::AddMember(dm.connData1, a, "Kim", "", {}, true);
  test::AddMember(dm.connData1, a, "Lee", "", {}, false);
  test::AddMember(dm.connData1, b, "Park", "", {}, true);
  book.Open(a);
  // Moving the checked members to their own group keeps their marks.
  EXPECT_EQ(book.MoveChecked(a, false), 2);
  EXPECT_EQ(Names(), QStringList({"Kim", "Lee", "Park"}));
  EXPECT_EQ(book.CheckedCount(), 2);
  EXPECT_EQ(book.MoveChecked(b, true), 2);
  EXPECT_EQ(Names(), QStringList({"Lee"}));
  EXPECT_EQ(book.CheckedCount(), 0);
  // After the move, the cursor is on record number 1, the only row left in group A (Lee).
  EXPECT_EQ(book.Members().RecNo(), 1);
}

TEST_F(AddressBookTest, CopyMakesNewUncheckedMembersAndKeepsTheOriginalsChecked) {
  const int a = test::AddGroup(dm.connData1, "A");
  const int b = test::AddGroup(dm.connData1, "B");
  for (const char* n : {"Kim", "Lee", "Park"}) test::AddMember(dm.connData1, a, n, QString(n) + " street", 30, true);
  test::AddMember(dm.connData1, a, "Choi", "", {}, false);
  book.Open(b);
  // Copying takes the three checked members of A into B, the current group. The unchecked member
  // Choi stays behind.
  EXPECT_EQ(book.CopyChecked(b), 3);
  EXPECT_EQ(Names(), QStringList({"Kim", "Lee", "Park"}));
  EXPECT_TRUE(Checked().isEmpty());
  TmcMemberTable& m = book.Members();
  for (int r = 0; r < 3; ++r) {
    // Four members existed before the copy. Numbers above 4 show the copies are new rows, not the
    // originals moved.
    EXPECT_GT(m.ValueAt(r, m.FieldIndex(kMemberNoColumn)).toInt(), 4);
    EXPECT_EQ(m.ValueAt(r, m.FieldIndex("Age")).toInt(), 30);
  }
  EXPECT_EQ(m.DisplayTextAt(1, m.FieldIndex("Address")), "Lee street");
  book.SetCurrentGroup(a);
  EXPECT_EQ(Checked(), QStringList({"Kim", "Lee", "Park"}));
  // 4 originals + 3 copies = 7 rows in the file.
  EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 7);
}

// Letters are found whatever their case, in every script, not only in ASCII.
TEST_F(AddressBookTest, SearchIgnoresCaseInEveryScript) {
  const int a = test::AddGroup(dm.connData1, "A");
  // The last name is plain "asa". It lets a case below tell accented from unaccented letters.
  for (const char* name : {"Åsa Öberg", "ÉLODIE", "Straße 5", "Σωκράτης", "Дмитрий", "김철수", "asa"})
    test::AddMember(dm.connData1, a, QString::fromUtf8(name), "", {}, false);
  book.Open(a);
  // Each case pairs a keyword with the number of members it must find. "åsa" finds only "Åsa
  // Öberg", not "asa", so accents are not stripped. "STRASSE" finds nothing, so ß is not matched
  // as SS. "SA" finds "Åsa Öberg" and "asa".
  const struct {
    const char* keyword;
    int found;
  } cases[] = {{"åsa", 1}, {"ÅSA", 1}, {"öBERG", 1}, {"élodie", 1}, {"STRASSE", 0}, {"σωκρ", 1},
               {"ДМИТ", 1}, {"철수", 1},  {"SA", 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(book.SearchAndMark("Name", QString::fromUtf8(c.keyword), true, TmcSearchMark::smSelect), c.found)
        << c.keyword;
    // An empty keyword matches every member. Deselecting with it clears all marks, so each case
    // counts from nothing checked.
    book.SearchAndMark("Name", QString(), true, TmcSearchMark::smDeselect);
  }
}

TEST_F(AddressBookTest, SearchFindsQuotesAndWildcardsAsThemselves) {
  const int a = test::AddGroup(dm.connData1, "A");
  const int b = test::AddGroup(dm.connData1, "B");
  test::AddMember(dm.connData1, a, "O'Brien", "", {}, false);
  test::AddMember(dm.connData1, a, "Kim \"Jay\"", "", {}, false);
  test::AddMember(dm.connData1, a, "100% cotton", "", {}, false);
  test::AddMember(dm.connData1, a, "obrien", "", {}, false);
  test::AddMember(dm.connData1, b, "Dan O'Neil", "", {}, false);
  book.Open(a);
  struct TCase {
    const char* keyword;
    bool all;
    TmcSearchMark mark;
    int marked;
    // checkedAfter is a running total, because the cases run in order on the same marks. The
    // second case returns 2 because it counts every match: the already checked O'Brien and Dan
    // O'Neil in group B.
    int checkedAfter;
  } cases[] = {
      {"'", false, TmcSearchMark::smSelect, 1, 1},        // a quote finds the quote, in this group only
      {"'", true, TmcSearchMark::smSelect, 2, 2},         // and in all groups
      {"\"", false, TmcSearchMark::smSelect, 1, 3},       // a double quote too
      {"%", false, TmcSearchMark::smSelect, 1, 4},        // a wildcard is a character
      {"'; DROP TABLE TB_MEMBER; --", true, TmcSearchMark::smSelect, 0, 4},
      {"BRIEN", false, TmcSearchMark::smInvert, 2, 4},   // without regard to case: one off, one on
      {"", true, TmcSearchMark::smDeselect, 5, 0},
  };
  // The fifth case finds nothing and adds no mark. "BRIEN" with invert turns O'Brien off and
  // obrien on, so 2 are marked and the total stays 4.
  for (const TCase& c : cases) {
    EXPECT_EQ(book.SearchAndMark("Name", QString::fromUtf8(c.keyword), c.all, c.mark), c.marked) << c.keyword;
    EXPECT_EQ(book.CheckedCount(), c.checkedAfter) << c.keyword;
  }
  // Still 5 rows after all searches, including the one whose keyword holds a statement.
  EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 5);
  // The checked column and a column that does not exist are both refused as search fields.
  EXPECT_THROW(book.SearchAndMark("Checked", "x", true, TmcSearchMark::smSelect), TDatabaseError);
  EXPECT_THROW(book.SearchAndMark("Nope", "x", true, TmcSearchMark::smSelect), TDatabaseError);
}

TEST_F(AddressBookTest, AddedMembersBelongToTheCurrentGroupUnchecked) {
  const int g = test::AddGroup(dm.connData1, "G");
  book.Open(g);
  // The new row takes the current group's number and an unchecked mark without the test setting
  // either.
  book.AppendMember();
  book.Members().SetValue("Name", "New");
  book.Members().Post();
  EXPECT_EQ(Names(), QStringList({"New"}));
  EXPECT_EQ(book.Members().Value(kGroupNoColumn).toInt(), g);
  EXPECT_FALSE(book.Members().Value(kCheckedColumn).toBool());
  // Deletes the current record, which is the one just posted, leaving the group empty.
  book.DeleteMember();
  EXPECT_TRUE(book.Members().IsEmpty());
}

TEST_F(AddressBookTest, ALockedFileOpensReadOnlyAndRefusesEdits) {
  const int g = test::AddGroup(dm.connData1, "G");
  test::AddMember(dm.connData1, g, "Kim", "", {}, false);
  // The file is closed so it can be reopened below while another connection holds it.
  dm.CloseDataFile();
  {
    // Another program holds the file for writing.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-writer");
    other.setDatabaseName(path);
    ASSERT_TRUE(other.open());
    QSqlQuery q(other);
    // BEGIN IMMEDIATE takes the write lock on the file. The program's own open must still succeed,
    // falling back to reading only, while that lock is held.
    ASSERT_TRUE(q.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(dm.OpenDataConnection(dm.connData1, path));
    q.exec("ROLLBACK");
    // The query and the connection are released inside this block. That way no handle still uses
    // "other-writer" when removeDatabase runs after the block.
    q = QSqlQuery();
    other.close();
  }
  QSqlDatabase::removeDatabase("other-writer");
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_TRUE(boxes.boxes.back().text.contains("It is opened for reading only."));
  book.Open(g);
  EXPECT_TRUE(book.ReadOnly());
  EXPECT_EQ(Names(), QStringList({"Kim"}));
  // Each write path throws while the file is read-only: groups, check marks, marks set by search,
  // and column changes.
  EXPECT_THROW(book.AddGroup("X"), TDatabaseError);
  EXPECT_THROW(book.CheckAllInGroup(), TDatabaseError);
  EXPECT_THROW(book.SearchAndMark("Name", "K", true, TmcSearchMark::smSelect), TDatabaseError);
  TmcFieldList add;
  add.Add(TmcFieldInfo{"Zip", "VARCHAR", 10});
  EXPECT_THROW(dm.ModifyMemberTable(&add, nullptr), TDatabaseError);
  // Still the one group added before the lock, so the refused AddGroup wrote nothing.
  EXPECT_EQ(test::CountRows(path, "TB_GROUP"), 1);
}

TEST_F(AddressBookTest, StructureChangeKeepsEveryOtherValueAndIsAllOrNothing) {
  const int g = test::AddGroup(dm.connData1, "G");
  test::AddMember(dm.connData1, g, "Kim", "Seoul", 41, true);
  test::AddMember(dm.connData1, g, "Lee", "Busan", 7, false);
  dm.tbActiveMember.OpenActiveMembers(3, 0, QString());
  TmcFieldList add, drop;
  add.Add(TmcFieldInfo{"Zip Code", "VARCHAR", 10});
  drop.Add(TmcFieldInfo{"Rate"});
  // One call adds "Zip Code" and drops "Rate". Afterward the active member table must be open
  // again, with the new columns and the old rows.
  ASSERT_TRUE(dm.ModifyMemberTable(&add, &drop));
  TmcMemberTable& t = dm.tbActiveMember;
  ASSERT_TRUE(t.Active());
  EXPECT_LT(t.FieldIndex("Rate"), 0);
  ASSERT_GE(t.FieldIndex("Zip Code"), 0);
  ASSERT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(t.DisplayTextAt(0, t.FieldIndex("Name")), "Kim");
  EXPECT_EQ(t.DisplayTextAt(0, t.FieldIndex("Address")), "Seoul");
  EXPECT_EQ(t.ValueAt(0, t.FieldIndex("Age")).toInt(), 41);
  EXPECT_TRUE(t.ValueAt(0, t.FieldIndex(kCheckedColumn)).toBool());
  EXPECT_EQ(t.DisplayTextAt(1, t.FieldIndex("Address")), "Busan");
  // The added column holds NULL in existing rows. Every other value shown above is kept.
  EXPECT_TRUE(t.ValueAt(1, t.FieldIndex("Zip Code")).isNull());

  // Names that could close their brackets or end the statement are refused before anything runs.
  const QStringList fieldsBefore = t.FieldNames();
  // Each list pairs a valid name with a bad one. The bad names are a bracket, a semicolon, the
  // reserved checked column, an existing column and a blank. FieldNames staying unchanged shows
  // "Fine" was not added either.
  for (const char* bad : {"Bad]Name", "a;b", "Checked", "Name", " "}) {
    TmcFieldList badAdd;
    badAdd.Add(TmcFieldInfo{"Fine", "VARCHAR", 10});
    badAdd.Add(TmcFieldInfo{bad, "VARCHAR", 10});
    EXPECT_THROW(dm.ModifyMemberTable(&badAdd, nullptr), TDatabaseError) << bad;
  }
  TmcFieldList missing;
  missing.Add(TmcFieldInfo{"Age"});
  missing.Add(TmcFieldInfo{"Nowhere"});
  // Dropping Age together with a column that does not exist fails as a whole, so Age survives.
  EXPECT_THROW(dm.ModifyMemberTable(nullptr, &missing), TDatabaseError);
  ASSERT_TRUE(t.Active());
  EXPECT_EQ(t.FieldNames(), fieldsBefore);
}

TEST(FieldDefinitions, TypeNamesSizesAndUniqueNames) {
  // Seven display names, in the order that TypeIndexOfWord numbers them.
  EXPECT_EQ(FieldTypeNames(), QStringList({"Label", "Integer", "Real", "Currency", "Date/Time", "Memo", "Yes/No"}));
  const std::pair<const char*, const char*> words[] = {
      {"Label", "VARCHAR"},     {"Integer", "LONG"},         {"Real", "DOUBLE"},   {"Currency", "CURRENCY"},
      {"Date/Time", "DATETIME"}, {"Memo", "MEMO"},           {"Yes/No", "LOGICAL"}, {"일련번호", "AUTOINCREMENT"},
      {"이진수", "BINARY"},      {"OLE 개체", "OLEOBJECT"}, {"Colour", ""}};
  // Names outside the seven also map to words. An unknown name ("Colour") gives an empty word.
  for (const auto& [name, word] : words) EXPECT_EQ(TypeWordOfName(QString::fromUtf8(name)), word) << name;
  EXPECT_EQ(TypeIndexOfWord("VARCHAR"), 0);
  EXPECT_EQ(TypeIndexOfWord("LOGICAL"), 6);
  // BINARY has a type word but is not among the seven, so its index is -1.
  EXPECT_EQ(TypeIndexOfWord("BINARY"), -1);

  TmcFieldDefinition d;
  TmcFieldInfo name{"Name", "VARCHAR", 30};
  EXPECT_EQ(d.AddSample(name), 0);
  // A repeated name is renamed. In both this case and the case-insensitive clash "name" below, the
  // added suffix equals the item's index: "Name1" at 1, "name2" at 2.
  EXPECT_EQ(d.AddSample(name), 1);
  EXPECT_EQ(d.Fields().Names(1), "Name1");
  EXPECT_EQ(d.AddUser("name", "Label", 20.6), 2);
  EXPECT_EQ(d.Fields().Names(2), "name2");
  // Size 20.6 becomes 21, rounded.
  EXPECT_EQ(d.Fields().Items(2)->FieldSize, 21);
  EXPECT_EQ(d.AddUser("Born", "Date/Time", 50), 3);
  EXPECT_EQ(d.Fields().Items(3)->DataType, "DATETIME");
  // A Date/Time field keeps no size: 50 becomes 0.
  EXPECT_EQ(d.Fields().Items(3)->FieldSize, 0);
  QString why;
  // Brackets, semicolons, a blank name and the reserved Member_No are refused with -1.
  for (const char* bad : {"a]b", "[x", "x;y", "   ", "Member_No"}) EXPECT_EQ(d.AddUser(bad, "Label", 10, &why), -1) << bad;
  EXPECT_FALSE(d.Rename(0, "Name1", &why));
  EXPECT_TRUE(d.Rename(0, "Full Name"));
  EXPECT_EQ(d.Fields().Items(0)->TargetName, "Full Name");
  // Removing the last field leaves none chosen.
  EXPECT_EQ(d.Remove(3), 2);
  d.RemoveAll();
  EXPECT_EQ(d.Remove(0), -1);
  EXPECT_EQ(d.Fields().Count(), 0);
}

TEST(FieldDefinitions, StructureWindowListsAndQuestions) {
  TmcStructureChange c({"Name", "Address"});
  QString why;
  // The question without "now" is shown while nothing is queued for removal.
  EXPECT_EQ(c.Question(), "Do you want to modify the data structure?");
  EXPECT_TRUE(c.Remove("Address"));
  EXPECT_FALSE(c.Remove("Address", &why));
  EXPECT_EQ(why, "This field has already been deleted. Check the 'Fields to be removed' list.");
  EXPECT_EQ(c.ToRemove().Count(), 1);
  // Once a removal is queued, the question changes to warn that deleted fields cannot be
  // recovered.
  EXPECT_EQ(c.Question(), "Do you want to modify the data structure now?\r\nIf you delete the existing field you can not recover it.");
  const std::pair<const char*, const char*> refused[] = {
      {"Group_No", "This is a field name that is reserved on the system. Change the name."},
      {"name", "There exists a file with the same name in 'Current Fields' list. Change the name."},
      {"x]y", "A field name can not hold \"[\", \"]\" or \";\". Change the name."}};
  for (const auto& [name, text] : refused) {
    // The refusals cover a reserved name, a case-insensitive clash with a current field, and a
    // bracket character. Each one leaves its own message in why.
    EXPECT_FALSE(c.Add(name, "Label", 50, &why));
    EXPECT_EQ(why, text);
  }
  EXPECT_TRUE(c.Add(" Zip ", "Label", 8));
  // " Zip " was stored trimmed, so "Zip" clashes with it, whatever the type.
  EXPECT_FALSE(c.Add("Zip", "Integer", 0, &why));
  EXPECT_EQ(why, "Field with same name has already been added. Change the name.");
  EXPECT_EQ(c.ToAdd().Names(0), "Zip");
  // Cancelling the only queued item leaves nothing chosen (-1). With both lists empty, HasChanges
  // turns false.
  EXPECT_EQ(c.CancelAdd(0), -1);
  EXPECT_EQ(c.CancelRemove(0), -1);
  EXPECT_FALSE(c.HasChanges());
}

TEST_F(AddressBookTest, SampleTablesComeFromTheCatalog) {
  ASSERT_TRUE(dm.OpenCatalog());
  const QList<TmcSampleTable> tables = SampleTables(dm.connKalBrix);
  ASSERT_FALSE(tables.isEmpty());
  const QList<TmcFieldInfo> fields = SampleFields(dm.connKalBrix, tables[0].Number);
  // The first catalog table is expected to define 26 fields. Its first field is text of size 30
  // and is selected by default.
  ASSERT_EQ(fields.size(), 26);
  EXPECT_EQ(fields[0].FieldName, QString::fromUtf8("이름"));
  EXPECT_EQ(fields[0].DataType, "VARCHAR");
  EXPECT_EQ(fields[0].FieldSize, 30);
  EXPECT_TRUE(fields[0].Selected);
}

TEST_F(AddressBookTest, CompactionReplacesTheFileAndKeepsItsData) {
  const int g = test::AddGroup(dm.connData1, "G");
  // 200 members, each with a 500-character address and Age equal to its index. The delete then
  // leaves ages 0 to 9, which is 10 rows.
  for (int i = 0; i < 200; ++i) test::AddMember(dm.connData1, g, QString("M%1").arg(i), QString(500, 'x'), i, false);
  dm.connData1.Execute("DELETE FROM TB_MEMBER WHERE Age >= 10");
  // The file is closed before compacting, since compaction replaces the file on disk.
  dm.CloseDataFile();
  const qint64 before = QFileInfo(path).size();
  QString error;
  ASSERT_TRUE(CompactDataFile(path, &error)) << error.toStdString();
  EXPECT_LT(QFileInfo(path).size(), before);
  EXPECT_EQ(test::CountRows(path, "TB_MEMBER"), 10);
  // No ".compact~" file is left beside the data file after success.
  EXPECT_FALSE(QFile::exists(path + ".compact~"));
  // A file that is not a data file is left as it was.
  const QString text = user.Temp.File("note.mdb");
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a database");
  f.close();
  // Compacting a file that is not a database fails and leaves its bytes exactly as written.
  EXPECT_FALSE(CompactDataFile(text, &error));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "not a database");
}
