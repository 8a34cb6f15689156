/*
 * Tests TSheetSelection's company → product → code chain, its filter, its status line and how it
 * applies a sheet to a designer. The fixture copies the catalog into a temporary file and opens it
 * on a named connection. Tests change rows with Exec before calling Opened, which builds a
 * selection with "/img/" as its picture folder, opens it and moves to the home company. Whenever a
 * company, product or code has no valid sheet, the selection shows a reset record: A4 with no
 * labels. The last test reads the build's full catalog read-only and skips when that catalog is
 * small.
 */
#include <gtest/gtest.h>

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include "catalog/SheetSelection.h"
#include "designer/MCDesigner.h"
#include "support/CatalogSupport.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {

// The shipped catalog in a temporary file, open on its own connection, with extra rows.
class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::MakeCatalog(file));
    // A named connection keeps the test's catalog apart from any default connection.
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("selection-test"));
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open());
  }
  void TearDown() override {
    db.close();
    // The handle is cleared before removeDatabase so nothing still uses the connection.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("selection-test"));
  }
  void Exec(const QString& sql) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
  }
  TSheetSelection Opened() {
    // The picture folder "/img/" is put in front of row picture paths, as PIC-1 shows.
    TSheetSelection s(db, QStringLiteral("/img/"));
    EXPECT_TRUE(s.Open());
    // Without this call the current company would not be the home one that the tests expect.
    s.PositionOnHomeCompany();
    return s;
  }
  QStringList Names(const std::vector<const TSelCode*>& codes) {
    QStringList out;
    for (const TSelCode* c : codes) out << c->Name;
    return out;
  }
  test::TTempFolder tmp;
  // tmp is declared above file, so the folder exists before File() is asked for a path in it.
  QString file = tmp.File("Kalbrix.mdb");
  QSqlDatabase db;
};

}  // namespace

TEST_F(SelectionTest, OpensOnKalBrixWithTheChainFilled) {
  TSheetSelection s = Opened();
  ASSERT_TRUE(s.CurrentCompany());
  EXPECT_EQ(s.CurrentCompany()->Name, "KalBrix");
  // KalBrix has five products. The first is Address Labels, whose first code, KB-2438, becomes
  // current.
  ASSERT_EQ(s.Products().size(), 5u);
  EXPECT_EQ(s.CurrentProduct()->Name, "Address Labels");
  EXPECT_EQ(s.CurrentCode()->Name, "KB-2438");
  EXPECT_TRUE(s.HasSheet());
  EXPECT_EQ(s.StatusText(),
            "Address labels 70 x 37 mm (24 per sheet) (A4 [210.0 x 297.0 mm], Size: 70.00 x 37.00 mm,  Labels: 24)");
  // Changing the product refills the codes and makes the first one current.
  s.SetProductIndex(1);
  EXPECT_EQ(s.CurrentProduct()->Name, "CD/DVD Labels");
  EXPECT_EQ(Names(s.Codes()), QStringList{"KB-CD117"});
  EXPECT_EQ(s.SheetInfo().LabelStyle, stEllipse);
}

// A company whose name starts with KalBrix is chosen even when another company sorts before it.
// Acme, with SORT_ORDR 0, is chosen only once no name fits.
TEST_F(SelectionTest, HomeCompanyByPrefixElseTheFirst) {
  Exec("update TA110 set COMP_NAME = 'KalBrix Korea' where COMP_NOXX = 1");
  Exec("insert into TA110 (COMP_NAME, SORT_ORDR) values ('Acme', 0)");
  EXPECT_EQ(Opened().CurrentCompany()->Name, "KalBrix Korea");
  Exec("update TA110 set COMP_NAME = 'Other' where COMP_NOXX = 1");
  EXPECT_EQ(Opened().CurrentCompany()->Name, "Acme");
}

TEST_F(SelectionTest, CompanyWithoutProductsShowsTheResetRecord) {
  // A company with no products at all.
  Exec("insert into TA110 (COMP_NAME, SORT_ORDR) values ('Empty Co', 9)");
  TSheetSelection s = Opened();
  int empty = -1;
  for (size_t i = 0; i < s.Companies().size(); ++i)
    if (s.Companies()[i]->Name == "Empty Co") empty = static_cast<int>(i);
  ASSERT_GE(empty, 0);
  s.SetCompanyIndex(empty);
  EXPECT_EQ(s.CurrentCompany()->Name, "Empty Co");
  EXPECT_TRUE(s.Products().empty());
  EXPECT_TRUE(s.Codes().empty());
  EXPECT_FALSE(s.HasSheet());
  EXPECT_FALSE(s.CurrentSheet());
  // The reset record is A4, 210 x 297, with zero rows and columns, a white sheet and a protect
  // code of ten zeros.
  const TmcSheetInfo r = s.SheetInfo();
  EXPECT_EQ(r.SheetCode, "A4");
  EXPECT_EQ(double(r.SheetWidth), 210);
  EXPECT_EQ(double(r.SheetHeight), 297);
  EXPECT_EQ(r.LabelRows, 0);
  EXPECT_EQ(r.LabelCols, 0);
  EXPECT_EQ(r.SheetColor, clWhite);
  EXPECT_EQ(r.ProtectCode, "0000000000");
  EXPECT_EQ(s.StatusText(), "");
  // OK now hides the designer's sheet.
  TmcDesigner d;
  // The designer first gets a real sheet so that applying the reset record can be seen to clear
  // it.
  d.ApplySheet(Opened().SheetInfo(), false);
  ASSERT_TRUE(d.HasDesign());
  s.ApplySheetTo(d, false);
  EXPECT_FALSE(d.HasDesign());
}

TEST_F(SelectionTest, StatusLineUnitsAndKinds) {
  // LABL_CARD = 2 makes KB-1438's status line count Cards instead of Labels.
  Exec("update TA130 set LABL_CARD = 2 where LABL_NAME = 'KB-1438'");
  TSheetSelection s = Opened();
  ASSERT_TRUE(s.FindSheetByNames("KalBrix", "Address Labels", "KB-3010"));
  EXPECT_EQ(s.DisplayUnit(), "Inch");
  // A letter sheet is shown in inches: the 2 5/8 in label width is written as a fraction in the
  // description and as 2.63 in the size.
  EXPECT_EQ(s.StatusText(), "Address labels 2 5/8 x 1 inch (30 per sheet) (LETTER [8.5 x 11.0 Inch], "
                            "Size: 2.63 x 1.00 Inch,  Labels: 30)");
  ASSERT_TRUE(s.FindSheetByNames("KalBrix", "Address Labels", "KB-1438"));
  EXPECT_EQ(s.DisplayUnit(), "mm");
  EXPECT_TRUE(s.StatusText().endsWith(",  Cards: 14)")) << s.StatusText().toStdString();
}

TEST_F(SelectionTest, PictureRowsAndNonsenseRows) {
  // IMAG_GUBN 2 keeps the row's IMAG_PATH out of the image path, while PIC-1 below, with IMAG_GUBN
  // 1, takes it.
  Exec("insert into TA130 (TYPE_NOXX, LABL_NAME, LABL_DESC, SHET_CODE, SHET_WIDT, SHET_HIGT, LABL_TYPE, IMAG_GUBN, "
       "IMAG_PATH, LABL_ROWS, LABL_COLS, SORT_ORDR) values (3, 'PIC-2', 'Hearts', 'A4', 210, 297, 3, 2, 'heart.bmp', "
       "2, 2, 10)");
  Exec("insert into TA130 (TYPE_NOXX, LABL_NAME, LABL_DESC, SHET_CODE, SHET_WIDT, SHET_HIGT, LABL_TYPE, IMAG_GUBN, "
       "IMAG_PATH, LABL_ROWS, LABL_COLS, SORT_ORDR) values (3, 'PIC-1', 'Hearts', 'A4', 210, 297, 3, 1, 'heart.bmp', "
       "2, 2, 11)");
  // This row has no geometry at all, and HUGE asks for 10000 rows with no left margin.
  Exec("insert into TA130 (TYPE_NOXX, LABL_NAME, SORT_ORDR) values (3, 'NULLS', 12)");
  Exec("insert into TA130 (TYPE_NOXX, LABL_NAME, SHET_WIDT, SHET_HIGT, LABL_ROWS, LABL_COLS, MAGN_LEFT, SORT_ORDR) "
       "values (3, 'HUGE', 210, 297, 10000, 1, 0, 13)");
  TSheetSelection s = Opened();
  // Image style without a picture path taken from the row.
  ASSERT_TRUE(s.FindSheetByNames("KalBrix", "Full Page Labels", "PIC-2"));
  EXPECT_EQ(s.SheetInfo().LabelStyle, stImage);
  EXPECT_EQ(s.SheetInfo().ImagePath, "");
  EXPECT_EQ(s.MissingPicture(), "");
  // A picture that is not there is named.
  ASSERT_TRUE(s.FindSheetByNames("KalBrix", "Full Page Labels", "PIC-1"));
  // The row path is joined onto the "/img/" folder, and since no such file exists MissingPicture
  // names it.
  EXPECT_EQ(s.SheetInfo().ImagePath, "/img/heart.bmp");
  EXPECT_EQ(s.MissingPicture(), "/img/heart.bmp");
  // Rows with null or nonsense geometry show the reset record.
  for (const char* name : {"NULLS", "HUGE"}) {
    ASSERT_TRUE(s.FindSheetByNames("KalBrix", "Full Page Labels", name));
    EXPECT_FALSE(s.HasSheet()) << name;
    EXPECT_EQ(s.SheetInfo().LabelRows, 0) << name;
    EXPECT_EQ(s.StatusText(), "") << name;
  }
}

// Each miss must leave the current code unchanged, including a company name that differs only in
// case.
TEST_F(SelectionTest, FindingByNamesLeavesTheListsOnAMiss) {
  TSheetSelection s = Opened();
  ASSERT_TRUE(s.FindSheetByNames("KalBrix", "Address Labels", "KB-1438"));
  const struct {
    const char *company, *product, *code;
  } misses[] = {{"Nobody", "Address Labels", "KB-1438"},
                {"KalBrix", "Nothing", "KB-1438"},
                {"KalBrix", "Address Labels", "KB-9999"},
                {"kalbrix", "Address Labels", "KB-2438"}};  // names compare exactly
  for (const auto& m : misses) {
    EXPECT_FALSE(s.FindSheetByNames(m.company, m.product, m.code)) << m.company << m.product << m.code;
    EXPECT_EQ(s.CurrentCode()->Name, "KB-1438");
  }
}

TEST_F(SelectionTest, FilterNarrowsEveryList) {
  TSheetSelection s = Opened();
  const int all = s.MatchCount();
  // The test catalog has 33 sheets in all.
  EXPECT_EQ(all, 33);
  // Filtering is case-insensitive and narrows the company, product and code lists all at once.
  s.SetFilter("kb-2434");
  EXPECT_EQ(s.MatchCount(), 1);
  ASSERT_EQ(s.Companies().size(), 1u);
  ASSERT_EQ(s.Products().size(), 1u);
  EXPECT_EQ(Names(s.Codes()), QStringList{"KB-2434"});
  EXPECT_TRUE(s.HasSheet());
  // Paper and grid: "A4 3 x 8" and "a4 3×8" are the same search.
  s.SetFilter("A4 3 x 8");
  EXPECT_EQ(Names(s.Codes()), (QStringList{"KB-2438", "KB-2434"}));
  s.SetFilter("a4 3×8");
  EXPECT_EQ(s.MatchCount(), 2);
  // Descriptions and product names.
  s.SetFilter("business");
  EXPECT_EQ(s.CurrentProduct()->Name, "Business Cards");
  EXPECT_EQ(Names(s.Codes()), (QStringList{"KB-1054", "KB-1089"}));
  // This selects KB-1089, the second business card code.
  s.SetCodeIndex(1);
  // Nothing matches: empty lists and the reset record.
  s.SetFilter("no such sheet");
  EXPECT_TRUE(s.Companies().empty());
  EXPECT_FALSE(s.HasSheet());
  // Clearing the filter shows everything again.
  s.SetFilter("business");
  s.SetCodeIndex(1);
  s.SetFilter("");
  EXPECT_EQ(s.MatchCount(), all);
  // Clearing the filter keeps the current sheet, KB-1089, and refills the other lists.
  EXPECT_EQ(s.CurrentCode()->Name, "KB-1089");  // the current sheet stays current
  EXPECT_EQ(s.Products().size(), 5u);
}

TEST_F(SelectionTest, CodeTypedWholeBecomesCurrent) {
  // With SORT_ORDR 0 in product 1, X-KB-1438 sorts ahead of KB-1438.
  Exec("insert into TA130 (TYPE_NOXX, LABL_NAME, SHET_WIDT, SHET_HIGT, LABL_ROWS, LABL_COLS, SORT_ORDR) "
       "values (1, 'X-KB-1438', 210, 297, 1, 1, 0)");
  TSheetSelection s = Opened();
  // A partial code makes the first match current.
  s.SetFilter("kb-143");
  EXPECT_EQ(s.CurrentCode()->Name, "X-KB-1438");  // the first that matches
  // When a code is typed whole, the exact match becomes current even though it is listed second.
  s.SetFilter("KB-1438");
  EXPECT_EQ(Names(s.Codes()), (QStringList{"X-KB-1438", "KB-1438"}));
  EXPECT_EQ(s.CurrentCode()->Name, "KB-1438");
}

TEST_F(SelectionTest, ApplyingAndDefaultSheets) {
  TSheetSelection s = Opened();
  TmcDesigner d;
  ASSERT_TRUE(s.FindSheetByNames("KalBrix", "Address Labels", "KB-1438"));
  // With true the sheet is turned, so its width becomes 38.1.
  s.ApplySheetTo(d, true);
  EXPECT_TRUE(d.HasDesign());
  EXPECT_TRUE(d.Landscape);
  EXPECT_EQ(d.SheetInfo.StartRow, 0);
  EXPECT_EQ(d.Sheet.CatalogCompany, "KalBrix");
  EXPECT_EQ(d.Sheet.CatalogType, "Address Labels");
  EXPECT_EQ(d.Sheet.CatalogLabel, "KB-1438");
  EXPECT_NEAR(double(d.Sheet.Width), 38.1, 1e-9);  // turned
  // A default sheet that is no longer in the catalog leaves the designer without a sheet.
  EXPECT_FALSE(s.SelectDefaultSheet(d, "KalBrix", "KB-GONE", "Address Labels"));
  EXPECT_FALSE(d.HasDesign());
  EXPECT_EQ(d.Sheet.CatalogLabel, "");
  EXPECT_TRUE(s.SelectDefaultSheet(d, "KalBrix", "KB-3010", "Address Labels"));
  EXPECT_TRUE(d.HasDesign());
  EXPECT_EQ(d.SheetInfo.SheetCode, "LETTER");
}

TEST_F(SelectionTest, ReopeningKeepsTheCurrentNames) {
  TSheetSelection s = Opened();
  ASSERT_TRUE(s.FindSheetByNames("KalBrix", "Shipping Labels", "KB-1051"));
  // The row is changed behind the open selection, and Open must reload it while staying on the
  // same names.
  Exec("update TA130 set LABL_ROWS = 1 where LABL_NAME = 'KB-1051'");
  ASSERT_TRUE(s.Open());
  EXPECT_EQ(s.CurrentCode()->Name, "KB-1051");
  EXPECT_EQ(s.SheetInfo().LabelRows, 1);
}

// The catalog built with the installed gLabels templates: 5160 and an A4 3 x 8 sheet are
// found by typing.
TEST(SelectionFullCatalog, FindsAvery5160AndA4ThreeByEight) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("full-catalog"));
  db.setDatabaseName(test::BuildFolder() + "Kalbrix.mdb");
  // This connection is read-only because the test reads the shipped build's catalog.
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  ASSERT_TRUE(db.open());
  {
    TSheetSelection s(db);
    ASSERT_TRUE(s.Open());
    // Fewer than 1000 sheets means the catalog holds only its own rows.
    if (s.MatchCount() < 1000) GTEST_SKIP() << "the catalog was built without gLabels templates";
    s.PositionOnHomeCompany();
    // Typing "5160" can match codes from several companies, so the loops below walk the filtered
    // lists to reach Avery's 5160.
    s.SetFilter("5160");
    // The code typed whole is made current.
    EXPECT_EQ(s.CurrentCode()->Name, "5160");
    bool found = false;
    for (size_t c = 0; c < s.Companies().size() && !found; ++c) {
      s.SetCompanyIndex(static_cast<int>(c));
      if (s.CurrentCompany()->Name != "Avery") continue;
      for (size_t p = 0; p < s.Products().size() && !found; ++p) {
        s.SetProductIndex(static_cast<int>(p));
        for (size_t i = 0; i < s.Codes().size() && !found; ++i)
          if (s.Codes()[i]->Name == "5160") {
            s.SetCodeIndex(static_cast<int>(i));
            found = true;
          }
      }
    }
    ASSERT_TRUE(found);
    // LabelRows holds the 3 labels across, and LabelCols holds the 10 down.
    EXPECT_EQ(s.SheetInfo().LabelRows, 3);
    EXPECT_EQ(s.SheetInfo().LabelCols, 10);
    EXPECT_TRUE(s.StatusText().contains("(LETTER [8.5 x 11.0 Inch], Size: 2.63 x 1.00 Inch,  Labels: 30)"))
        << s.StatusText().toStdString();
    // The grid search also works with no spaces, and at least five A4 3 x 8 sheets must match.
    s.SetFilter("A4 3x8");
    EXPECT_GE(s.MatchCount(), 5);
    ASSERT_TRUE(s.HasSheet());
    EXPECT_EQ(s.SheetInfo().SheetCode, "A4");
    EXPECT_EQ(s.SheetInfo().LabelRows, 3);
    EXPECT_EQ(s.SheetInfo().LabelCols, 8);
  }
  db.close();
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("full-catalog"));
}
