// The windows of converting data files: the table chooser, the conversion window and the
// record search, driven with QTest and answered through the scripted message boxes.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include "data/Conversion.h"
#include "data/DataFiles.h"
#include "foreign/ForeignData.h"
#include "data/ui/DataFileWindows.h"
#include "support/DataFixtures.h"
#include "support/DataSupport.h"

using namespace mc;

namespace {

// This fixture follows the data-module pattern, plus Csv. Csv writes the given bytes into the
// temporary folder and returns the path. The QFile closes when it leaves scope, so the bytes are
// on disk before the path is used.
class DataWindows : public ::testing::Test {
 protected:
  test::TDataUser user;
  TScopedMessages boxes;
  QString Csv(const QString& name, const QByteArray& bytes) {
    const QString path = user.Temp.File(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }
};

}  // namespace

// BackupFileName keeps the name only up to its first dot, so a.b.mdb becomes a_.... It then adds
// an underscore and an eight-digit stamp of month, day, hour and minute before .mdb, and the year
// is left out. ParseFieldLines reads "name, type[, size]" lines and skips blank ones. It maps
// Label to VARCHAR, Integer to LONG and Date/Time to DATETIME. It returns empty text on success,
// or a message for an unknown type or a reserved name.
TEST(DataFileHelpers, BackupNameFieldLinesAndFilters) {
  EXPECT_EQ(BackupFileName("/d/data.mdb", QDateTime(QDate(2026, 3, 14), QTime(15, 30))), "/d/data_03141530.mdb");
  EXPECT_EQ(BackupFileName("/d/a.b.mdb", QDateTime(QDate(2026, 12, 1), QTime(9, 5))), "/d/a_12010905.mdb");
  TmcFieldList fields;
  EXPECT_EQ(ParseFieldLines("Name, Label, 30\nAge, Integer\n\nBorn, Date/Time", fields), "");
  ASSERT_EQ(fields.Count(), 3);
  EXPECT_EQ(FieldDefinitionText(&fields), "[Name] VARCHAR(30), [Age] LONG, [Born] DATETIME");
  EXPECT_EQ(ParseFieldLines("Name, Colour", fields), "Line 1: the type Colour is not known.");
  EXPECT_EQ(ParseFieldLines("Checked, Yes/No", fields), "Checked is a field name that is reserved in the system.");
  // QtFileFilter rewrites "caption|patterns" into Qt's "caption (patterns)" form, with the pattern
  // list separated by spaces.
  EXPECT_EQ(QtFileFilter("Microsoft Access Data Files(*.mdb)|*.mdb"),
            "Microsoft Access Data Files(*.mdb) (*.mdb)");
  EXPECT_TRUE(QtFileFilter(DataOpenFilter()).startsWith(
      "All Supported Files (*.mdb;*.xls;*.dbf ...) (*.mdb *.accdb *.xls *.xlsx *.ods *.db *.dbf *.csv *.tsv *.txt "
      "*.vcf);;"));
}

// For a CSV, the chooser lists one table named after the file and reports it as name#kind. A
// source column called Checked clashes with a system field, so it is shown as Checked_, left
// unchecked and hidden in the grid. ApplyField refuses a reserved name or a name another entry
// already has ("name" clashes with Name), restores the edit box and leaves TargetName unchanged.
TEST_F(DataWindows, TableChooserListsFieldsAndRefusesBadRenames) {
  const QString path = Csv("people.csv", "Name,City,Checked\nKim,Seoul,1\nLee,Busan,0\n");
  TmcConnection source("source");
  source.Open(TfmDM::BuildConnectionString(path));
  TfrmSelectConverted chooser(source, "csv");
  chooser.show();
  ASSERT_EQ(chooser.TableList->count(), 1);
  EXPECT_EQ(chooser.TableList->itemText(0), "people");
  EXPECT_EQ(chooser.Table(), "people#csv");
  ASSERT_EQ(chooser.FieldList->count(), 3);
  EXPECT_EQ(chooser.FieldList->item(2)->text(), "Checked_");
  EXPECT_EQ(chooser.FieldList->item(2)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(chooser.Grid->isColumnHidden(2));
  EXPECT_EQ(chooser.Grid->rowCount(), 2);
  EXPECT_EQ(chooser.Grid->item(1, 1)->text(), "Busan");

  // Renames: a reserved name and a name borne by another entry are refused.
  chooser.FieldList->setCurrentRow(1);
  EXPECT_EQ(chooser.FieldName->text(), "City");
  for (const char* bad : {"Member_No", "name"}) {
    chooser.FieldName->setText(bad);
    chooser.ApplyField();
    EXPECT_EQ(chooser.FieldName->text(), "City");
    EXPECT_EQ(chooser.Fields().Items(1)->TargetName, "City");
  }
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].text, "This is a field name that is reserved in the system. Change the name.");
  EXPECT_EQ(boxes.boxes[1].text, "There exits a Filed with the same name. Change the name.");
  chooser.FieldName->setText("Town");
  chooser.ApplyField();
  EXPECT_EQ(chooser.Fields().Items(1)->TargetName, "Town");
  // A good rename updates the field, the list item and the grid header together.
  EXPECT_EQ(chooser.FieldList->item(1)->text(), "Town");
  EXPECT_EQ(chooser.Grid->horizontalHeaderItem(1)->text(), "Town");

  // Types: "Label" sizes 50 and editable, others 0 and fixed.
  chooser.FieldType->setCurrentText("Integer");
  // TypeChanged sets the size box to 0 and disables it for fixed-size types such as Integer, or to
  // 50 and enables it for Label. ApplyField then stores the SQL type, so Integer becomes LONG.
  chooser.TypeChanged();
  EXPECT_EQ(chooser.FieldSize->value(), 0);
  EXPECT_FALSE(chooser.FieldSize->isEnabled());
  chooser.ApplyField();
  EXPECT_EQ(chooser.Fields().Items(1)->DataType, "LONG");
  chooser.FieldType->setCurrentText("Label");
  chooser.TypeChanged();
  EXPECT_EQ(chooser.FieldSize->value(), 50);
  EXPECT_TRUE(chooser.FieldSize->isEnabled());

  // Unchecking hides the column and leaves the field out.
  chooser.FieldList->item(0)->setCheckState(Qt::Unchecked);
  // Unchecking alone updates Selected and hides the column, without any ApplyField, so the chooser
  // reacts to the item's check-state change.
  EXPECT_FALSE(chooser.Fields().Items(0)->Selected);
  EXPECT_TRUE(chooser.Grid->isColumnHidden(0));
}

// The conversion starts when the window is shown. close() during the run is refused, and the
// window closes itself after the success box. 300 rows of a one-column CSV become a group named
// after the table, both counters read 300/300, and TB_MEMBER gets 300 rows.
TEST_F(DataWindows, ConversionWindowRunsAndClosesItself) {
  QByteArray bytes = "Name\n";
  for (int i = 0; i < 300; ++i) bytes += "N" + QByteArray::number(i) + "\n";
  const QString path = Csv("many.csv", bytes);
  TfmDM dm;
  dm.connData1.Open(TfmDM::BuildConnectionString(path));
  TmcFieldList fields;
  FillConversionFields(dm.connData1.Reader().Fields("many#csv"), fields);
  TmcConverter converter(dm, dm.connData1.Reader(), 3, "csv", {"many#csv"}, &fields, user.Temp.File("many.mdb"));
  TfrmDataConversion window(converter);
  EXPECT_EQ(window.windowTitle(), "Data Conversion");
  window.show();
  window.close();  // refused while it works
  // qWaitFor keeps processing events for up to 10 seconds until the window hides, which gives the
  // conversion time to run.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
  EXPECT_TRUE(window.Success());
  EXPECT_EQ(window.TableCaption->text(), "Group[many]");
  EXPECT_EQ(window.AllText->text(), "300/300");
  EXPECT_EQ(window.TableText->text(), "300/300");
  EXPECT_EQ(window.TableBar->value(), 300);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "It successfully completed data conversion.");
  EXPECT_EQ(test::CountRows(user.Temp.File("many.mdb"), "TB_MEMBER"), 300);
}

// Clicking Stop shortly after show interrupts the 60000-row conversion. One box reports the stop,
// and the partial target file is deleted. The inner scope destroys that converter and window
// before the second case, where an empty table list and a null field list make the window warn
// under the caption Care and close.
TEST_F(DataWindows, ConversionWindowStopsAndWarnsWithoutTables) {
  QByteArray bytes = "Name,City\n";
  for (int i = 0; i < 60000; ++i) bytes += "Name " + QByteArray::number(i) + ",Seoul\n";
  const QString path = Csv("big.csv", bytes);
  TfmDM dm;
  dm.connData1.Open(TfmDM::BuildConnectionString(path));
  TmcFieldList fields;
  FillConversionFields(dm.connData1.Reader().Fields("big#csv"), fields);
  {
    TmcConverter converter(dm, dm.connData1.Reader(), 3, "csv", {"big#csv"}, &fields, user.Temp.File("big.mdb"));
    TfrmDataConversion window(converter);
    window.show();
    // singleShot queues the click so that it runs from the event loop inside qWaitFor, while the
    // conversion is under way.
    QTimer::singleShot(1, window.StopButton, &QPushButton::click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 60000));
    EXPECT_FALSE(window.Success());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Data conversion was stopped.");
    EXPECT_FALSE(QFileInfo::exists(user.Temp.File("big.mdb")));
  }
  // Clears the recorded boxes so the next size check counts only the second run.
  boxes.boxes.clear();
  TmcConverter none(dm, dm.connData1.Reader(), 2, "csv", {}, nullptr, user.Temp.File("none.mdb"));
  TfrmDataConversion window(none);
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "There is no table to convert.");
  EXPECT_EQ(boxes.boxes[0].caption, "Care");
}

// The search trims the keyword and moves the member table to the first record whose chosen field
// starts with it. "  Lee " therefore lands on Lee, which comes before Leeds. The field box begins
// with Name and leaves out Group_No. A keyword with no match returns false and keeps the current
// record.
TEST_F(DataWindows, SearchFindsTheFirstRecordBeginningWithTheKeyword) {
  TfmDM dm;
  TmcFieldList fields;
  test::AddSampleFields(fields);
  ASSERT_TRUE(dm.CreateDataFile(user.Temp.File("data.mdb"), fields));
  const int g = test::AddGroup(dm.connData1, "G");
  for (const char* n : {"Kim", "Lee", "Leeds", "Park"}) test::AddMember(dm.connData1, g, n, "Seoul", 1, false);
  dm.tbActiveMember.OpenActiveMembers(3, 0, QString());
  TfrmDataSearch search(dm.tbActiveMember);
  EXPECT_EQ(search.windowTitle(), "Data Search");
  EXPECT_EQ(search.FieldNames->itemText(0), "Name");
  EXPECT_EQ(search.FieldNames->findText("Group_No"), -1);
  search.Keyword->setText("  Lee ");
  QTest::mouseClick(search.FindButton, Qt::LeftButton);
  EXPECT_EQ(dm.tbActiveMember.DisplayText("Name"), "Lee");
  search.Keyword->setText("Zed");
  EXPECT_FALSE(search.Find());
  EXPECT_EQ(dm.tbActiveMember.DisplayText("Name"), "Lee");  // the position stays
}

// The chooser's encoding: offered for text files only, the guess marked; an encoding the text
// cannot be read in is refused with its message and the previous one stays, fields and grid
// as they were.
TEST_F(DataWindows, TableChooserOffersTheEncodingOfTextFilesOnly) {
  // The chooser guesses UTF-16 little-endian for these bytes, marks the guess as detected in the
  // list and reads the row through it.
  const QString path = Csv("wide.csv", QByteArray("\xFF\xFEN\0a\0m\0e\0\r\0\n\0K\0i\0m\0\xD8\0\r\0\n\0", 26));
  TmcConnection source("source");
  source.Open(TfmDM::BuildConnectionString(path));
  TfrmSelectConverted chooser(source, "csv");
  chooser.show();
  ASSERT_TRUE(chooser.EncodingList->isVisible());
  EXPECT_EQ(chooser.EncodingList->currentText(), "Unicode (UTF-16 little-endian) (detected)");
  EXPECT_EQ(chooser.Grid->item(0, 0)->text(), "KimØ");
  // Read as UTF-16 big-endian "Ø" (D8 00) is a lone surrogate: refused, nothing changes.
  chooser.ChooseEncoding(chooser.EncodingList->findData("UTF-16BE"));
  // After the refusal, the reader's encoding, the list selection, the grid and the field names all
  // keep their previous values. The last box carries the decoder's reason.
  EXPECT_EQ(source.Reader().TextEncoding(), "UTF-16LE");
  EXPECT_EQ(chooser.EncodingList->currentData().toString(), "UTF-16LE");
  EXPECT_EQ(chooser.Grid->item(0, 0)->text(), "KimØ");
  EXPECT_EQ(chooser.FieldList->item(0)->text(), "Name");
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_TRUE(boxes.boxes.back().text.contains("not valid UTF-16")) << boxes.boxes.back().text.toStdString();

  // A workbook has no encoding to choose.
  const QString book = Csv("book.xlsx", QByteArray());
  // Csv only reserves the path with an empty file, and WriteXlsx then writes a one-sheet workbook
  // over it. Opened with the xls kind, the chooser keeps the encoding list hidden.
  ASSERT_TRUE(test::WriteXlsx(book, {{"Sheet1", {{"s:Name"}, {"s:Kim"}}}}));
  TmcConnection workbook("workbook");
  workbook.Open(TfmDM::BuildConnectionString(book));
  TfrmSelectConverted other(workbook, "xls");
  other.show();
  EXPECT_FALSE(other.EncodingList->isVisible());
}
