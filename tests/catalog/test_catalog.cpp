// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlField>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "catalog/Catalog.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {
// The catalog is read from the build folder, where the tests expect Kalbrix.mdb.
QString BuiltCatalog() { return test::BuildFolder() + "Kalbrix.mdb"; }
}  // namespace

TEST(Catalog, ShipsRealSheetsWithKalBrixFirst) {
  TCatalog c(BuiltCatalog());
  ASSERT_TRUE(c.IsOpen());
  const auto sheets = c.Sheets();
  ASSERT_GE(sheets.size(), 5u);
  // The first sheet Sheets returns must belong to KalBrix.
  EXPECT_EQ(sheets.front().Company, "KalBrix");
  const struct {
    const char* label;
    int across, down;
    long double w, h;
    TmcSheetStyle style;
    TmcHoleStyle hole;
  } expected[] = {
      {"KB-2438", 3, 8, 70, 37, stRectangle, hsNone},
      {"KB-1438", 2, 7, 99.1L, 38.1L, stRectangle, hsNone},
      {"KB-3010", 3, 10, 66.675L, 25.4L, stRectangle, hsNone},
      {"KB-CD117", 1, 2, 117, 117, stEllipse, hsEllipse},
      {"KB-0101", 1, 1, 199.6L, 289.1L, stRectangle, hsNone},
  };
  for (const auto& e : expected) {
    auto it = std::find_if(sheets.begin(), sheets.end(), [&](const TCatalogSheet& s) { return s.Label == e.label; });
    ASSERT_NE(it, sheets.end()) << e.label;
    // Each row's across value is compared with LabelRows, and its down value with LabelCols.
    EXPECT_EQ(it->Info.LabelRows, e.across) << e.label;
    EXPECT_EQ(it->Info.LabelCols, e.down) << e.label;
    // The long double sizes are converted to double and must match within 1e-9.
    EXPECT_NEAR(double(it->Info.LabelWidth()), double(e.w), 1e-9) << e.label;
    EXPECT_NEAR(double(it->Info.LabelHeight()), double(e.h), 1e-9) << e.label;
    EXPECT_EQ(it->Info.LabelStyle, e.style) << e.label;
    EXPECT_EQ(it->Info.HoleStyle, e.hole) << e.label;
    // Every listed sheet is of kind "Labels" and has the protect code "0000000000".
    EXPECT_EQ(it->Info.LabelGubun, "Labels");
    EXPECT_EQ(it->Info.ProtectCode, "0000000000");
  }
  // DisplayUnit maps a sheet code to its unit; an unknown code gives an empty string.
  EXPECT_EQ(c.DisplayUnit("LETTER"), "INCH");
  EXPECT_EQ(c.DisplayUnit("A4"), "MM");
  EXPECT_EQ(c.DisplayUnit("nothing"), "");
  auto found = c.FindSheet("KalBrix", "Address Labels", "KB-1438");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Info.SheetCode, "A4");
  // An unknown label name gives an empty result.
  EXPECT_FALSE(c.FindSheet("KalBrix", "Address Labels", "nope"));
}

TEST(Catalog, RowValuesMapOntoTheRecord) {
  QSqlRecord row;
  // Builds each field with the type of its value, so the record looks like a database row.
  auto add = [&](const char* name, const QVariant& v) {
    QSqlField f(QLatin1String(name), v.metaType());
    f.setValue(v);
    row.append(f);
  };
  // The codes are chosen so the expected results follow: LABL_TYPE 3 gives stImage, LABL_CARD 2
  // gives "Cards" and HOLE_TYPE 1 gives hsRectangle.
  add("LABL_TYPE", 3);
  add("IMAG_GUBN", 1);
  add("IMAG_PATH", "heart.bmp");
  add("LABL_CARD", 2);
  add("HOLE_TYPE", 1);
  add("LABL_ROWS", 4);
  add("LABL_COLS", 6);
  add("MAGN_TOPX", 12.5);
  add("SHET_COLR", 0xFFFFFF);
  add("SYNC_CODE", "1234567890");
  TmcSheetInfo r;
  r.StartCol = 2;  // fields the row does not carry keep their value
  // The relative IMAG_PATH gets the "/img/" folder put in front, giving /img/heart.bmp.
  TCatalog::FillSheetInfo(r, row, "/img/");
  EXPECT_EQ(r.LabelStyle, stImage);
  EXPECT_EQ(r.ImagePath, "/img/heart.bmp");
  EXPECT_EQ(r.LabelGubun, "Cards");
  EXPECT_EQ(r.HoleStyle, hsRectangle);
  EXPECT_EQ(r.LabelRows, 4);
  EXPECT_EQ(r.LabelCols, 6);
  EXPECT_EQ(r.TopMargin, 12.5L);
  EXPECT_EQ(r.SheetColor, 0xFFFFFFu);
  EXPECT_EQ(r.ProtectCode, "1234567890");
  EXPECT_EQ(r.StartCol, 2);
  // A full path is kept as it is.
  row.setValue("IMAG_PATH", "/pictures/star.bmp");
  TmcSheetInfo full;
  TCatalog::FillSheetInfo(full, row, "/img/");
  EXPECT_EQ(full.ImagePath, "/pictures/star.bmp");
  // Unknown codes fall back to the plain kinds.
  QSqlRecord other;
  TmcSheetInfo o;
  // An empty record has none of the fields, so every mapped value comes out as its default.
  TCatalog::FillSheetInfo(o, other, "/img/");
  EXPECT_EQ(o.LabelStyle, stRectangle);
  EXPECT_EQ(o.HoleStyle, hsNone);
  EXPECT_EQ(o.LabelGubun, "Labels");
}

TEST(Catalog, MissingFileIsNotOpen) {
  TCatalog c("/nonexistent/Kalbrix.mdb");
  EXPECT_FALSE(c.IsOpen());
  EXPECT_TRUE(c.Sheets().empty());
}

// Every catalog row, shipped or imported, stores the label size and count its geometry gives,
// with its labels on the paper.
TEST(Catalog, EveryRowAgreesWithItsGeometry) {
  TCatalog c(BuiltCatalog());
  ASSERT_TRUE(c.IsOpen());
  // The test queries the table through the catalog's own named connection.
  QSqlDatabase db = QSqlDatabase::database(c.ConnectionName());
  QSqlQuery q(db);
  ASSERT_TRUE(q.exec("select * from TA130"));
  int rows = 0;
  while (q.next()) {
    ++rows;
    TmcSheetInfo i;
    // An empty image folder is passed, since only sizes and counts are checked here.
    TCatalog::FillSheetInfo(i, q.record(), QString());
    const std::string name = q.value("LABL_NAME").toString().toStdString();
    EXPECT_GE(i.LabelRows, 1) << name;
    EXPECT_GE(i.LabelCols, 1) << name;
    // Sizes computed from the geometry must match the stored LABL_WIDT and LABL_HIGT within 0.001.
    EXPECT_NEAR(double(i.LabelWidth()), q.value("LABL_WIDT").toDouble(), 0.001) << name;
    EXPECT_NEAR(double(i.LabelHeight()), q.value("LABL_HIGT").toDouble(), 0.001) << name;
    // The label count from the geometry must equal the stored LABL_NUMS.
    EXPECT_EQ(i.LabelCount(), q.value("LABL_NUMS").toInt()) << name;
    for (long double m : {i.LeftMargin, i.RightMargin, i.TopMargin, i.BottomMargin, i.DistRows, i.DistCols})
      EXPECT_GE(double(m), -0.01) << name;
    // Label names are at most 30 characters.
    EXPECT_LE(q.value("LABL_NAME").toString().size(), 30) << name;
  }
  EXPECT_GE(rows, 20);
}

// The common A4 and US Letter formats, from their published dimensions.
TEST(Catalog, ShipsCommonA4AndLetterFormats) {
  // There is no IsOpen check here. A catalog that is not open gives no sheets, so the ASSERT_NE
  // below fails on the first label.
  TCatalog c(BuiltCatalog());
  const struct {
    const char* label;
    const char* code;
    int across, down;
    double w, h;
    const char* kind;
  } expected[] = {
      {"KB-2138", "A4", 3, 7, 63.5, 38.1, "Labels"},      {"KB-2434", "A4", 3, 8, 63.5, 33.9, "Labels"},
      {"KB-1634", "A4", 2, 8, 99.1, 33.9, "Labels"},      {"KB-4025", "A4", 4, 10, 45.7, 25.4, "Labels"},
      {"KB-6521", "A4", 5, 13, 38.1, 21.2, "Labels"},     {"KB-0868", "A4", 2, 4, 99.1, 67.7, "Labels"},
      {"KB-1054", "A4", 2, 5, 85, 54, "Cards"},           {"KB-2025", "LETTER", 2, 10, 101.6, 25.4, "Labels"},
      {"KB-8013", "LETTER", 4, 20, 44.45, 12.7, "Labels"}, {"KB-1089", "LETTER", 2, 5, 88.9, 50.8, "Cards"},
  };
  const auto sheets = c.Sheets();
  for (const auto& e : expected) {
    auto it = std::find_if(sheets.begin(), sheets.end(), [&](const TCatalogSheet& s) { return s.Label == e.label; });
    ASSERT_NE(it, sheets.end()) << e.label;
    EXPECT_EQ(it->Company, "KalBrix");
    // Each format is filed under the expected sheet code, "A4" or "LETTER".
    EXPECT_EQ(it->Info.SheetCode, e.code) << e.label;
    EXPECT_EQ(it->Info.LabelRows, e.across) << e.label;
    EXPECT_EQ(it->Info.LabelCols, e.down) << e.label;
    EXPECT_NEAR(double(it->Info.LabelWidth()), e.w, 0.001) << e.label;
    EXPECT_NEAR(double(it->Info.LabelHeight()), e.h, 0.001) << e.label;
    // The 85 × 54 and 88.9 × 50.8 formats are of kind "Cards"; the rest are "Labels".
    EXPECT_EQ(it->Info.LabelGubun, e.kind) << e.label;
  }
}
