#include <gtest/gtest.h>

#include <QtSql/QSqlField>
#include <QtSql/QSqlRecord>

#include "TestSupport.h"
#include "catalog/Catalog.h"

using namespace mc;

namespace {
QString BuiltCatalog() { return test::BuildFolder() + "Kalbrix.mdb"; }
}  // namespace

TEST(Catalog, ShipsRealSheetsWithKalBrixFirst) {
  TCatalog c(BuiltCatalog());
  ASSERT_TRUE(c.IsOpen());
  const auto sheets = c.Sheets();
  ASSERT_GE(sheets.size(), 5u);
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
    EXPECT_EQ(it->Info.LabelRows, e.across) << e.label;
    EXPECT_EQ(it->Info.LabelCols, e.down) << e.label;
    EXPECT_NEAR(double(it->Info.LabelWidth()), double(e.w), 1e-9) << e.label;
    EXPECT_NEAR(double(it->Info.LabelHeight()), double(e.h), 1e-9) << e.label;
    EXPECT_EQ(it->Info.LabelStyle, e.style) << e.label;
    EXPECT_EQ(it->Info.HoleStyle, e.hole) << e.label;
    EXPECT_EQ(it->Info.LabelGubun, "Labels");
    EXPECT_EQ(it->Info.ProtectCode, "0000000000");
  }
  EXPECT_EQ(c.DisplayUnit("LETTER"), "INCH");
  EXPECT_EQ(c.DisplayUnit("A4"), "MM");
  EXPECT_EQ(c.DisplayUnit("nothing"), "");
  auto found = c.FindSheet("KalBrix", "Address Labels", "KB-1438");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Info.SheetCode, "A4");
  EXPECT_FALSE(c.FindSheet("KalBrix", "Address Labels", "nope"));
}

TEST(Catalog, RowValuesMapOntoTheRecord) {
  QSqlRecord row;
  auto add = [&](const char* name, const QVariant& v) {
    QSqlField f(QLatin1String(name), v.metaType());
    f.setValue(v);
    row.append(f);
  };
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
  // Unknown codes fall back to the plain kinds.
  QSqlRecord other;
  TmcSheetInfo o;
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
