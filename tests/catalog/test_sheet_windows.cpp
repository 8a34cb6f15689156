/*
 * Tests the catalog's sheet windows against a fresh SQLite catalog: the selection window that
 * follows its company, product and code lists, the "Edit Label" window that edits and saves one
 * TA130 row, and the list editor for companies, products and codes. Each test gets its own catalog
 * file and named connection from the fixture. It builds windows on that connection and drives
 * their widgets or replaceable callback hooks. It then reads the database back through Value to
 * check what was stored. Message boxes are caught by the fixture's scoped messages object, whose
 * scripted Yes or No answers decide the save and delete questions.
 */
#include <gtest/gtest.h>

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include "base/Messages.h"
#include "catalog/ui/fmListEditor.h"
#include "catalog/ui/fmModifySheet.h"
#include "catalog/ui/fmSelectSheet.h"
#include "designer/MCDesigner.h"
#include "print/ui/MCPvSheetView.h"
#include "support/CatalogSupport.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {

// Per-test fixture: a temporary folder holding a freshly built catalog, one named SQLite
// connection to it, and a message-box catcher that tests script with AnswerYes/AnswerNo and
// inspect through its boxes list.
class SheetWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion in SetUp stops the test before any window is built on a missing catalog.
    ASSERT_TRUE(test::MakeCatalog(file));
    // Every test reuses the fixed connection name "window-test", so TearDown must remove it before
    // the next SetUp adds it again.
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("window-test"));
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open());
  }
  void TearDown() override {
    db.close();
    // The fixture's copy of the handle is dropped before removeDatabase because Qt warns and keeps
    // the connection while any QSqlDatabase object still refers to it.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("window-test"));
  }
  // Returns the first column of the first row. A failed query or an empty result gives an invalid
  // QVariant, so checks against it fail rather than crash; isNull on the result also detects a
  // stored SQL null.
  QVariant Value(const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) return {};
    return q.value(0);
  }
  void Exec(const QString& sql) {
    QSqlQuery q(db);
    // The SQL text is printed on failure. As with any gtest helper, a fatal failure returns only
    // from Exec, not from the calling test.
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
  }
  // Declared before file, whose initializer calls tmp.File: members are constructed in declaration
  // order.
  test::TTempFolder tmp;
  QString file = tmp.File("Kalbrix.mdb");
  QSqlDatabase db;
  // Records every message box the windows raise, with its text and caption, and answers questions
  // with the reply last set.
  TScopedMessages boxes;
};

}  // namespace

TEST_F(SheetWindowTest, SelectionWindowFollowsTheLists) {
  TfmSelectSheet w(db, "/img/");
  EXPECT_EQ(w.windowTitle(), "New");
  EXPECT_EQ(w.CompanyList()->currentText(), "KalBrix");
  EXPECT_EQ(w.ProductList()->count(), 5);
  EXPECT_EQ(w.CodeList()->currentItem()->text(), "KB-2438");
  EXPECT_EQ(w.Preview()->SheetInfo().LabelRows, 3);
  EXPECT_TRUE(w.StatusLine()->text().startsWith("Address labels 70 x 37 mm"));
  // Selecting product row 1 must reload both the code list and the preview: its first code
  // KB-CD117 has an elliptic hole, which shows the preview follows the newly selected code.
  w.ProductList()->setCurrentRow(1);
  EXPECT_EQ(w.CodeList()->currentItem()->text(), "KB-CD117");
  EXPECT_EQ(w.Preview()->SheetInfo().HoleStyle, hsEllipse);
  // Typing narrows the lists; the product code list's keys go to the find box.
  w.show();
  // Keys typed into the code list are forwarded to the filter box. The filter matches without case
  // ("kb-20" finds KB-2025) and leaves that code selected, and its status line mentions inches.
  QTest::keyClicks(w.CodeList(), "kb-20");
  EXPECT_EQ(w.FilterBox()->text(), "kb-20");
  EXPECT_EQ(w.CodeList()->count(), 1);
  EXPECT_EQ(w.CodeList()->currentItem()->text(), "KB-2025");
  EXPECT_TRUE(w.StatusLine()->text().contains("Inch"));
  // Clearing the filter brings the full list back but keeps the current code selected.
  w.FilterBox()->clear();
  EXPECT_EQ(w.CodeList()->currentItem()->text(), "KB-2025");
  EXPECT_GT(w.CodeList()->count(), 1);
}

TEST_F(SheetWindowTest, CompanyWithoutProductsAndTheLabelEditingButton) {
  // A company with no products, inserted before the window is built so that the company list
  // contains it.
  Exec("insert into TA110 (COMP_NAME, SORT_ORDR) values ('Empty Co', 9)");
  TfmSelectSheet w(db, "/img/");
  w.CompanyList()->setCurrentIndex(w.CompanyList()->findText("Empty Co"));
  ASSERT_EQ(w.CompanyList()->currentText(), "Empty Co");
  EXPECT_EQ(w.ProductList()->count(), 0);
  EXPECT_EQ(w.CodeList()->count(), 0);
  // With no code selected the status line is empty, and the preview falls back to a zero-label
  // sheet that is still coded A4.
  EXPECT_EQ(w.StatusLine()->text(), "");
  EXPECT_EQ(w.Preview()->SheetInfo().LabelRows, 0);
  EXPECT_EQ(w.Preview()->SheetInfo().SheetCode, "A4");
  TmcDesigner d;
  // The designer is first given the preview's sheet. ApplySheetTo on a window without a selected
  // code must leave the designer without a design.
  d.ApplySheet(w.Preview()->SheetInfo(), false);
  w.ApplySheetTo(d);
  EXPECT_FALSE(d.HasDesign());
  // "Label Editing" is a visible command of the window.
  w.show();
  EXPECT_TRUE(w.LabelEditingButton()->isVisible());
  int edits = 0;
  // EditLabels is a replaceable hook; counting its calls shows that one click reaches it exactly
  // once.
  w.EditLabels = [&](TfmSelectSheet&) { ++edits; };
  QTest::mouseClick(w.LabelEditingButton(), Qt::LeftButton);
  EXPECT_EQ(edits, 1);
}

TEST_F(SheetWindowTest, MissingPictureIsNamed) {
  // Picture sheet (LABL_TYPE 3) whose IMAG_PATH names a file absent from the image folder. The
  // missing name displayed below is the folder "/img/" joined with that path.
  Exec("insert into TA130 (TYPE_NOXX, LABL_NAME, LABL_DESC, SHET_CODE, SHET_WIDT, SHET_HIGT, LABL_TYPE, IMAG_GUBN, "
       "IMAG_PATH, LABL_ROWS, LABL_COLS, SORT_ORDR) values (3, 'PIC-1', 'Hearts', 'A4', 210, 297, 3, 1, 'heart.bmp', "
       "2, 2, 11)");
  TfmSelectSheet w(db, "/img/");
  // Shown first, because isVisible is false for every child of a hidden window.
  w.show();
  ASSERT_TRUE(w.FindSheetByNames("KalBrix", "Full Page Labels", "PIC-1"));
  EXPECT_TRUE(w.MissingImageText()->isVisible());
  EXPECT_EQ(w.MissingImageText()->text(), "Can`t find image file");
  EXPECT_EQ(w.MissingImageName()->text(), "/img/heart.bmp");
  // Moving to a sheet without a picture hides the warning again.
  ASSERT_TRUE(w.FindSheetByNames("KalBrix", "Full Page Labels", "KB-0101"));
  EXPECT_FALSE(w.MissingImageText()->isVisible());
}

TEST_F(SheetWindowTest, StartupModeStartsANewDesignOnOk) {
  TfmSelectSheet w(db, "/img/");
  TmcDesigner d;
  // The designer is set to landscape before the run; the window copies this into its landscape box
  // while shown.
  d.Landscape = true;
  w.Designer = &d;
  int started = 0;
  w.StartNewDesign = [&](TfmSelectSheet& window) {
    ++started;
    window.ApplySheetTo(d);
  };
  bool modeWhileShown = false;
  // RunModal replaces the modal run: it records StartupMode while shown, clicks OK and returns 1,
  // so no real event loop blocks the test.
  w.RunModal = [&](TfmSelectSheet& window) {
    modeWhileShown = window.StartupMode();
    window.show();
    EXPECT_TRUE(window.LandscapeBox()->isChecked());  // follows the designer
    window.OkButton()->click();
    return 1;
  };
  w.RequestStartup();
  // Lets any work that RequestStartup queued on the event loop run before the checks.
  QCoreApplication::processEvents();
  EXPECT_TRUE(modeWhileShown);
  EXPECT_EQ(started, 1);
  // Start-up mode ends after OK, and the designer then carries the selected code KB-2438 as its
  // catalog label.
  EXPECT_FALSE(w.StartupMode());
  EXPECT_TRUE(d.HasDesign());
  EXPECT_EQ(d.Sheet.CatalogLabel, "KB-2438");
  // Outside start-up mode OK only closes the window.
  w.show();
  w.OkButton()->click();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(SheetWindowTest, DefaultSheetThatIsGoneLeavesNoSheet) {
  TfmSelectSheet w(db, "/img/");
  TmcDesigner d;
  // SelectDefaultSheet looks a sheet up by company, code and product, and gives the designer that
  // sheet's design when the sheet is found.
  ASSERT_TRUE(w.SelectDefaultSheet(d, "KalBrix", "KB-1438", "Address Labels"));
  EXPECT_TRUE(d.HasDesign());
  // An unknown code returns false and clears the designer's sheet, company included, rather than
  // keeping the earlier design.
  EXPECT_FALSE(w.SelectDefaultSheet(d, "KalBrix", "KB-GONE", "Address Labels"));
  EXPECT_FALSE(d.HasDesign());
  EXPECT_EQ(d.Sheet.CatalogCompany, "");
  EXPECT_EQ(w.CodeList()->currentItem()->text(), "KB-1438");  // the lists stayed
}

// "Edit Label": loading, live preview and status, units, saving through parameters.
TEST_F(SheetWindowTest, EditLabelSavesTheRow) {
  TfmSelectSheet select(db, "/img/");
  ASSERT_TRUE(select.FindSheetByNames("KalBrix", "Address Labels", "KB-2438"));
  // The edit window copies the selection window's current row; ruMM shows lengths in millimetres.
  TfmModifySheet w(select, ruMM);
  EXPECT_EQ(w.windowTitle(), "Edit Label");
  // Save starts disabled because nothing has changed yet.
  EXPECT_FALSE(w.SaveButton()->isEnabled());
  EXPECT_EQ(w.CodeList()->currentText(), "KB-2438");
  EXPECT_EQ(w.RowsEdit()->value(), 8);  // "Num Rows:" counts the labels down the sheet
  EXPECT_EQ(w.ColsEdit()->value(), 3);  // "Num Cols:" those across
  EXPECT_NEAR(w.LabelWidthEdit()->value(), 70, 1e-9);
  EXPECT_NEAR(w.LabelHeightEdit()->value(), 37, 1e-9);
  EXPECT_FALSE(w.SheetWidthEdit()->isEnabled());  // A4 is not the free size
  // Worked numbers: 3 across by 8 down gives 24 labels of 70 x 37 mm on an A4 sheet of 210 x 297
  // mm.
  EXPECT_EQ(w.StatusLine()->text(),
            "Address labels 70 x 37 mm (24 per sheet) (Sheet: A4 [210.0 x 297.0 ㎜], Label: 70.00 x 37.00 ㎜,  "
            "Labels: 24개)");
  // A change updates the preview and the status at once and enables "Save".
  w.RowsEdit()->setValue(7);
  // "Num Rows" set to 7 changes LabelCols, the count down the sheet. The label height is
  // recomputed from the usable height of 8 x 37 = 296 mm, giving 296 / 7 ≈ 42.29 mm and 3 x 7 = 21
  // labels.
  EXPECT_TRUE(w.SaveButton()->isEnabled());
  EXPECT_EQ(w.Preview()->SheetInfo().LabelCols, 7);
  EXPECT_TRUE(w.StatusLine()->text().contains("Label: 70.00 x 42.29 ㎜,  Labels: 21개")) << w.StatusLine()->text().toStdString();
  // Text reaches the database as a parameter, quotes and all.
  const QString evil = "x', LABL_ROWS = 99 --";
  // In Qt, setText does not emit textEdited, so the signal is emitted by hand to mark the
  // description changed as a typed edit would.
  w.DescriptionEdit()->setText(evil);
  Q_EMIT w.DescriptionEdit()->textEdited(evil);
  ASSERT_TRUE(w.Save());
  EXPECT_FALSE(w.SaveButton()->isEnabled());
  // The text, with its quote and SQL-like words, is stored verbatim and LABL_ROWS stays 3 rather
  // than 99. This holds only if the description is bound as a parameter.
  EXPECT_EQ(Value("select LABL_DESC from TA130 where LABL_NAME = 'KB-2438'").toString(), evil);
  EXPECT_EQ(Value("select LABL_ROWS from TA130 where LABL_NAME = 'KB-2438'").toInt(), 3);
  EXPECT_EQ(Value("select LABL_COLS from TA130 where LABL_NAME = 'KB-2438'").toInt(), 7);
  // LABL_HIGT stores the recomputed height 296 / 7, and LABL_NUMS stores the new count of 21.
  EXPECT_NEAR(Value("select LABL_HIGT from TA130 where LABL_NAME = 'KB-2438'").toDouble(), 296.0 / 7, 1e-9);
  EXPECT_EQ(Value("select LABL_NUMS from TA130 where LABL_NAME = 'KB-2438'").toInt(), 21);
  // A fixed row count confirms that Save updated the existing row and added none.
  EXPECT_EQ(Value("select count(*) from TA130").toInt(), 33);
  // An empty description is stored as null.
  w.DescriptionEdit()->clear();
  Q_EMIT w.DescriptionEdit()->textEdited(QString());
  ASSERT_TRUE(w.Save());
  EXPECT_TRUE(Value("select LABL_DESC from TA130 where LABL_NAME = 'KB-2438'").isNull());
}

TEST_F(SheetWindowTest, EditLabelUnitsAndPaperSizes) {
  // Switching the row to the free paper size makes the sheet width and height editable.
  Exec("update TA130 set SHET_CODE = 'User-defined' where LABL_NAME = 'KB-2438'");
  TfmSelectSheet select(db, "/img/");
  TfmModifySheet w(select, ruInch);
  // 25.4 mm per inch. Stored lengths stay in millimetres and are divided by this factor for
  // display, so 210 mm shows as 210 / 25.4 ≈ 8.267717 in.
  EXPECT_EQ(w.UnitFactor(), 25.4);
  EXPECT_TRUE(w.SheetWidthEdit()->isEnabled());  // the free size is typed
  EXPECT_NEAR(w.SheetWidthEdit()->value(), 8.267717, 1e-6);
  EXPECT_FALSE(w.SaveButton()->isEnabled());  // showing in another unit is no change
  // Switching back to millimetres shows 210 again and still marks no change.
  w.SetInch(false);
  EXPECT_NEAR(w.SheetWidthEdit()->value(), 210, 1e-9);
  EXPECT_FALSE(w.SaveButton()->isEnabled());
  w.SetInch(true);
  // Changes the across count so that Save has a real change to write.
  w.ColsEdit()->setValue(2);
  ASSERT_TRUE(w.Save());
  // Values shown in inches and not touched are stored as they were.
  EXPECT_EQ(Value("select SHET_WIDT from TA130 where LABL_NAME = 'KB-2438'").toDouble(), 210);
  // Exact equality here: untouched values are not rounded through the inch display.
  EXPECT_EQ(Value("select MAGN_TOPX from TA130 where LABL_NAME = 'KB-2438'").toDouble(), 0.5);
  // A typed value is taken in the unit shown.
  w.LengthEdit("MAGN_LEFT")->setValue(0.25);
  ASSERT_TRUE(w.Save());
  EXPECT_NEAR(Value("select MAGN_LEFT from TA130 where LABL_NAME = 'KB-2438'").toDouble(), 6.35, 1e-9);
  // Choosing "LETTER" fills the disabled width and height from the size table.
  const int letter = w.PaperList()->findText("LETTER");
  w.PaperList()->setCurrentIndex(letter);
  // activated is emitted by hand because setCurrentIndex does not emit it. Its handler fills the
  // size from the paper table and disables the fields.
  Q_EMIT w.PaperList()->activated(letter);
  EXPECT_FALSE(w.SheetWidthEdit()->isEnabled());
  // LETTER is 8.5 x 11 in: the width shows 8.5 in, and the height is stored as 11 x 25.4 = 279.4
  // mm.
  EXPECT_NEAR(w.SheetWidthEdit()->value(), 8.5, 1e-9);
  EXPECT_NEAR(double(w.Row().Info.SheetHeight), 279.4, 1e-9);
}

TEST_F(SheetWindowTest, EditLabelPictureRowsAndStyles) {
  // Picture sheet PIC-2, like PIC-1 but with IMAG_GUBN 2.
  Exec("insert into TA130 (TYPE_NOXX, LABL_NAME, LABL_DESC, SHET_CODE, SHET_WIDT, SHET_HIGT, LABL_TYPE, IMAG_GUBN, "
       "IMAG_PATH, LABL_ROWS, LABL_COLS, SORT_ORDR) values (3, 'PIC-2', 'Hearts', 'A4', 210, 297, 3, 2, 'heart.bmp', "
       "2, 2, 11)");
  TfmSelectSheet select(db, "/img/");
  ASSERT_TRUE(select.FindSheetByNames("KalBrix", "Full Page Labels", "PIC-2"));
  TfmModifySheet w(select, ruMM);
  // LABL_TYPE 3 appears as style button 2; further down, button 0 is saved as LABL_TYPE 1.
  EXPECT_TRUE(w.StyleButton(2)->isChecked());
  EXPECT_FALSE(w.ExternalFileBox()->isChecked());
  EXPECT_EQ(w.ImageFileEdit()->text(), "heart.bmp");
  EXPECT_TRUE(w.ImageFileEdit()->isEnabled());
  // The rounding lengths are disabled while the picture style is chosen.
  EXPECT_FALSE(w.LengthEdit("ROND_WIDT")->isEnabled());
  // A picture chosen from the image folder is stored by its name, another one by its path.
  w.ExternalFileBox()->setChecked(true);
  w.ChooseImageFile = [](const QString&) { return QStringLiteral("/img/star.bmp"); };
  // ChooseImageFile replaces the file dialog that the "..." button opens and returns a fixed path.
  for (QToolButton* b : w.findChildren<QToolButton*>())
    if (b->text() == "...") b->click();
  // A file inside the image folder is stored by its bare name, while the preview keeps the full
  // path.
  EXPECT_EQ(w.ImageFileEdit()->text(), "star.bmp");
  EXPECT_EQ(w.Preview()->SheetInfo().ImagePath, "/img/star.bmp");
  w.ChooseImageFile = [](const QString&) { return QStringLiteral("/elsewhere/moon.bmp"); };
  for (QToolButton* b : w.findChildren<QToolButton*>())
    if (b->text() == "...") b->click();
  EXPECT_EQ(w.ImageFileEdit()->text(), "/elsewhere/moon.bmp");
  ASSERT_TRUE(w.Save());
  EXPECT_EQ(Value("select IMAG_PATH from TA130 where LABL_NAME = 'PIC-2'").toString(), "/elsewhere/moon.bmp");
  // Saved with a path outside the image folder, the row gets IMAG_GUBN 1.
  EXPECT_EQ(Value("select IMAG_GUBN from TA130 where LABL_NAME = 'PIC-2'").toInt(), 1);
  // "Rect" enables the roundings; a hole style enables the hole lengths.
  w.StyleButton(0)->click();
  EXPECT_TRUE(w.LengthEdit("ROND_WIDT")->isEnabled());
  // Leaving the picture style disables the image field, and the next save clears IMAG_PATH to
  // null.
  EXPECT_FALSE(w.ImageFileEdit()->isEnabled());
  EXPECT_FALSE(w.LengthEdit("HOLE_LEFT")->isEnabled());
  // Hole style index 2 is the ellipse. It enables the hole lengths, and HOLE_TYPE stores that same
  // index.
  w.HoleStyleList()->setCurrentIndex(2);
  EXPECT_TRUE(w.LengthEdit("HOLE_LEFT")->isEnabled());
  EXPECT_EQ(w.Preview()->SheetInfo().HoleStyle, hsEllipse);
  ASSERT_TRUE(w.Save());
  EXPECT_EQ(Value("select LABL_TYPE from TA130 where LABL_NAME = 'PIC-2'").toInt(), 1);
  EXPECT_TRUE(Value("select IMAG_PATH from TA130 where LABL_NAME = 'PIC-2'").isNull());
  EXPECT_EQ(Value("select HOLE_TYPE from TA130 where LABL_NAME = 'PIC-2'").toInt(), 2);
}

TEST_F(SheetWindowTest, LeavingAChangedRowAsksToSave) {
  TfmSelectSheet select(db, "/img/");
  TfmModifySheet w(select, ruMM);
  // ColsEdit edits the across count, stored in LABL_ROWS.
  w.ColsEdit()->setValue(1);
  boxes.AnswerNo();
  // Changed values make LeaveRow ask once; the scripted No leaves the stored 3.
  w.LeaveRow();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Changed values are now saved. Do you want to save them?");
  EXPECT_EQ(Value("select LABL_ROWS from TA130 where LABL_NAME = 'KB-2438'").toInt(), 3);
  w.ColsEdit()->setValue(2);
  boxes.AnswerYes();
  // A Yes saves, so LABL_ROWS becomes 2.
  w.LeaveRow();
  EXPECT_EQ(Value("select LABL_ROWS from TA130 where LABL_NAME = 'KB-2438'").toInt(), 2);
  w.LeaveRow();  // nothing changed: no question
  EXPECT_EQ(boxes.boxes.size(), 2u);
  // A failed update warns and keeps the old row.
  Exec("create trigger refuse before update on TA130 begin select raise(abort, 'refused'); end");
  w.ColsEdit()->setValue(4);
  EXPECT_FALSE(w.Save());
  EXPECT_EQ(boxes.boxes.back().text, "There is an error while saving the changes!!");
  EXPECT_EQ(boxes.boxes.back().caption, "Care");
  // After the failure the controls return to the stored row (2), and Save is disabled again.
  EXPECT_EQ(w.ColsEdit()->value(), 2);
  EXPECT_EQ(Value("select LABL_ROWS from TA130 where LABL_NAME = 'KB-2438'").toInt(), 2);
  EXPECT_FALSE(w.SaveButton()->isEnabled());
}

TEST_F(SheetWindowTest, EditLabelColoursAndClosing) {
  TfmSelectSheet select(db, "/img/");
  TfmModifySheet w(select, ruMM);
  // Label and sheet colours both start white, so the equal-colour box is checked.
  ASSERT_TRUE(w.EqualColorBox()->isChecked());  // both white
  // ChooseColor replaces the colour dialog and always returns pure red.
  w.ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); };
  // The label colour button is the second colour swatch; choose through it.
  QToolButton* labelColour = nullptr;
  for (QToolButton* b : w.findChildren<QToolButton*>())
    if (b->objectName() == "btLabelColor") labelColour = b;
  ASSERT_TRUE(labelColour);
  labelColour->click();
  // Colours are stored with red in the low byte, so RGB (255, 0, 0) becomes 0x0000FF. Because the
  // equal box is checked, the sheet colour follows the label colour.
  EXPECT_EQ(w.Row().Info.LabelColor, 0x0000FFu);
  EXPECT_EQ(w.Row().Info.SheetColor, 0x0000FFu);  // "Equal To Label / Sheet Color"
  EXPECT_EQ(w.Preview()->SheetInfo().LabelColor, 0x0000FFu);
  EXPECT_TRUE(w.SaveButton()->isEnabled());
  // Escape with unsaved changes asks first.
  w.show();
  boxes.AnswerYes();
  // Escape with unsaved changes raises exactly one question; the scripted Yes saves both colours
  // before the window closes.
  QTest::keyClick(&w, Qt::Key_Escape);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(Value("select LABL_COLR from TA130 where LABL_NAME = 'KB-2438'").toLongLong(), 0x0000FF);
  EXPECT_EQ(Value("select SHET_COLR from TA130 where LABL_NAME = 'KB-2438'").toLongLong(), 0x0000FF);
}

TEST_F(SheetWindowTest, ListEditorAppendsRenamesAndDeletes) {
  // Editor for company 1's product list, with "CD/DVD Labels" selected.
  TfmListEditor e(db, TCatalogList::Products, 1, "CD/DVD Labels");
  EXPECT_EQ(e.CurrentName(), "CD/DVD Labels");
  // A name holding a quote and SQL words is appended as one new row (6 products) and TA120 stays
  // intact, which holds only if the name is bound as a parameter.
  e.NameEdit()->setText("Name'); drop table TA120; --");
  e.Append();
  EXPECT_EQ(Value("select count(*) from TA120 where COMP_NOXX = 1").toInt(), 6);
  EXPECT_EQ(e.CurrentName(), "Name'); drop table TA120; --");
  e.NameEdit()->setText("Round Labels");
  // Modify renames the current row, which is now the appended one.
  e.Modify();
  EXPECT_EQ(Value("select count(*) from TA120 where TYPE_NAME = 'Round Labels'").toInt(), 1);
  boxes.AnswerNo();
  // Delete asks first; the No keeps all 6 products.
  e.Delete();
  EXPECT_EQ(Value("select count(*) from TA120 where COMP_NOXX = 1").toInt(), 6);
  EXPECT_EQ(boxes.boxes.back().text, "Are you sure you want to remove Round Labels item and its all data?");
  boxes.AnswerYes();
  e.Delete();
  EXPECT_EQ(Value("select count(*) from TA120 where COMP_NOXX = 1").toInt(), 5);
  // Deleting a product keeps its codes in the catalog, no longer listed.
  TfmListEditor products(db, TCatalogList::Products, 1, "CD/DVD Labels");
  boxes.AnswerYes();
  products.Delete();
  // The deleted product's code row (TYPE_NOXX 2) remains in TA130, while the new selection window
  // lists only 4 products.
  EXPECT_EQ(Value("select count(*) from TA130 where TYPE_NOXX = 2").toInt(), 1);
  TfmSelectSheet select(db, "/img/");
  EXPECT_EQ(select.ProductList()->count(), 4);
}

// Enter and Close post a typed name that the list does not hold as a new row; they never
// rename the selected one (renaming is "Modify").
TEST_F(SheetWindowTest, ListEditorEnterAndCloseAppendTypedNames) {
  // Counted first, so the checks are relative to the companies the fixture catalog already has.
  const int before = Value("select count(*) from TA110").toInt();
  {
    TfmListEditor e(db, TCatalogList::Companies, 0, "KalBrix");
    e.show();
    e.NameEdit()->setText("Avery");
    // Return in the name field appends the typed name as a new company; the selected row keeps its
    // original name.
    QTest::keyClick(e.NameEdit(), Qt::Key_Return);
    EXPECT_EQ(Value("select count(*) from TA110").toInt(), before + 1);
    EXPECT_EQ(Value("select count(*) from TA110 where COMP_NAME = 'KalBrix'").toInt(), 1);
    EXPECT_EQ(e.CurrentName(), "Avery");
    // A name typed over the selected row and then closed is kept as a new row.
    e.NameEdit()->setText("Herma");
    // accept() closes the dialog, and closing also appends a typed name the list lacks. That makes
    // two new rows in all, checked after the editor's scope ends.
    e.accept();
  }
  EXPECT_EQ(Value("select count(*) from TA110").toInt(), before + 2);
  EXPECT_EQ(Value("select count(*) from TA110 where COMP_NAME in ('KalBrix', 'Avery', 'Herma')").toInt(), 3);
}

// A new product code is a usable sheet at once: one white A4 label, not an empty row.
TEST_F(SheetWindowTest, NewCodeStartsAsOneWhiteA4Label) {
  TfmListEditor codes(db, TCatalogList::Codes, 1, "KB-2438");
  codes.NameEdit()->setText("KB-NEW");
  // The new code is appended under the product of the selected code, where the selection window
  // then finds it by name.
  codes.Append();
  TfmSelectSheet select(db, "/img/");
  ASSERT_TRUE(select.FindSheetByNames("KalBrix", "Address Labels", "KB-NEW"));
  TfmModifySheet w(select, ruMM);
  EXPECT_EQ(w.CodeList()->currentText(), "KB-NEW");
  EXPECT_EQ(w.Row().Info.SheetCode, "A4");
  EXPECT_EQ(w.RowsEdit()->value(), 1);
  EXPECT_EQ(w.ColsEdit()->value(), 1);
  // 16777215 is 0xFFFFFF, white.
  EXPECT_EQ(w.Row().Info.SheetColor, 16777215);
  EXPECT_EQ(w.Row().Info.LabelColor, 16777215);
  // One label across a 210 mm A4 sheet is the full 210 mm wide.
  EXPECT_NEAR(w.LabelWidthEdit()->value(), 210, 1e-9);
  // For the fresh row the status must show real numbers rather than nan, and a count of one label.
  EXPECT_FALSE(w.StatusLine()->text().contains("nan")) << w.StatusLine()->text().toStdString();
  EXPECT_TRUE(w.StatusLine()->text().contains("Labels: 1개")) << w.StatusLine()->text().toStdString();
}

// Typing the label size moves the right and bottom margins; the counts follow their captions.
TEST_F(SheetWindowTest, EditLabelTypedLabelSizeKeepsTheSheetConsistent) {
  TfmSelectSheet select(db, "/img/");
  ASSERT_TRUE(select.FindSheetByNames("KalBrix", "Address Labels", "KB-2438"));
  TfmModifySheet w(select, ruMM);
  // RowsEdit sets the count down (LabelCols 4) and ColsEdit the count across (LabelRows 2).
  w.RowsEdit()->setValue(4);  // 4 rows down
  w.ColsEdit()->setValue(2);  // 2 columns across
  EXPECT_EQ(w.Preview()->SheetInfo().LabelCols, 4);
  EXPECT_EQ(w.Preview()->SheetInfo().LabelRows, 2);
  // Two labels across a 210 mm sheet with no side margins are 105 mm wide.
  EXPECT_NEAR(w.LabelWidthEdit()->value(), 105, 1e-9);
  // Typing 100 mm keeps the left margin and moves the right one: 210 − 2 x 100 = 10 mm.
  w.LabelWidthEdit()->setValue(100);
  EXPECT_NEAR(double(w.Row().Info.RightMargin), 10, 1e-9);
  EXPECT_NEAR(w.LengthEdit("MAGN_RIGT")->value(), 10, 1e-9);
  EXPECT_NEAR(double(w.Row().Info.LabelWidth()), 100, 1e-9);
  // Four labels of 70 mm under a 0.5 mm top margin leave 297 − 0.5 − 280 = 16.5 mm at the bottom.
  w.LabelHeightEdit()->setValue(70);
  EXPECT_NEAR(double(w.Row().Info.BottomMargin), 297 - 0.5 - 4 * 70, 1e-9);
  EXPECT_NEAR(double(w.Preview()->SheetInfo().LabelHeight()), 70, 1e-9);
  // A size larger than the sheet can hold stops at no margin.
  w.LabelWidthEdit()->setValue(200);
  EXPECT_NEAR(double(w.Row().Info.RightMargin), 0, 1e-9);
  ASSERT_TRUE(w.Save());
  EXPECT_EQ(Value("select LABL_ROWS from TA130 where LABL_NAME = 'KB-2438'").toInt(), 2);
  EXPECT_EQ(Value("select LABL_COLS from TA130 where LABL_NAME = 'KB-2438'").toInt(), 4);
  EXPECT_NEAR(Value("select LABL_WIDT from TA130 where LABL_NAME = 'KB-2438'").toDouble(), 105, 1e-9);
}
