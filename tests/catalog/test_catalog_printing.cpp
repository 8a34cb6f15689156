/*
 * Checks that sheets picked from the catalog built for the tests print where their geometry says.
 * Each test opens that catalog read-only on a named connection. It finds a sheet with
 * TSheetSelection by company, product and code, applies it to a TmcDesigner, runs a TmcPrintEngine
 * into a TmcPreview and then inspects the pages. The selection lives in an inner block, so it is
 * gone before the connection is closed and removed at the end.
 */
#include <gtest/gtest.h>

#include <QtSql/QSqlDatabase>
#include <set>

#include "catalog/SheetSelection.h"
#include "designer/MCDesigner.h"
#include "page/mcPageObjects.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "support/TestSupport.h"

using namespace mc;

// Avery 5160 from the installed gLabels templates, chosen the way the window chooses it and
// printed with cutting lines: every label lands where the template puts it.
TEST(CatalogPrinting, Avery5160PrintsAtTheTemplatePositions) {
  // The connection has a name of its own so it cannot clash with other tests' connections, and the
  // read-only option means printing can never write to the catalog.
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("print-catalog"));
  db.setDatabaseName(test::BuildFolder() + "Kalbrix.mdb");
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  ASSERT_TRUE(db.open());
  {
    // This is declared inside the block so the selection is destroyed before db.close() and
    // removeDatabase() run below.
    TSheetSelection s(db);
    ASSERT_TRUE(s.Open());
    if (!s.FindSheetByNames("Avery", "Address Labels", "5160")) {
      // GTEST_SKIP returns from the test, so the connection is closed here because the cleanup at
      // the end would not run.
      db.close();
      GTEST_SKIP() << "the catalog was built without gLabels templates";
    }
    TmcDesigner designer;
    // With false the sheet is applied unturned; ApplyingAndDefaultSheets shows that true sets
    // Landscape.
    s.ApplySheetTo(designer, false);
    ASSERT_TRUE(designer.HasDesign());
    TmcPrintSettings settings;
    settings.PrintUnit = 1;
    // Thirty labels fill exactly one 5160 sheet of 3 across and 10 down, which is why exactly one
    // page is expected.
    settings.LabelCount = 30;
    TmcPreview preview;
    preview.SetOrientation(mcPortrait);
    preview.SetPaperSize(TmcPreview::PaperForSheetCode(designer.SheetInfo.SheetCode));
    TmcPrintEngine engine(designer, settings);
    engine.PrintToPreview(preview, true, false, false);
    ASSERT_EQ(preview.PageCount(), 1);
    // This holds the top-left corners of the cutting-line objects, one per label. Because it is a
    // set, a label drawn twice counts once, so the size check below needs 30 distinct positions.
    std::set<std::pair<int, int>> printed;
    for (const auto& o : preview.Page(1).Objects)
      if (o->CuttingLine) printed.emplace(o->X1, o->Y1);
    ASSERT_EQ(printed.size(), 30u);
    // Template: x0 = 0.15625 in, y0 = 0.5 in, pitch 2.78125 in across and 1 in down.
    for (int r = 0; r < 10; ++r) {
      for (int c = 0; c < 3; ++c) {
        // One inch is 2540 hundredths of a mm. For example, c = 1 and r = 2 give x = (0.15625 +
        // 2.78125) * 2540 = 7461.25 and y = 2.5 * 2540 = 6350.
        const double x = (0.15625 + c * 2.78125) * 2540, y = (0.5 + r) * 2540;  // hundredths of a mm
        const bool hit = std::any_of(printed.begin(), printed.end(), [&](const std::pair<int, int>& p) {
          // The one-unit tolerance absorbs the rounding of the exact template positions to the
          // integer X1 and Y1.
          return std::abs(p.first - x) <= 1 && std::abs(p.second - y) <= 1;
        });
        EXPECT_TRUE(hit) << "row " << r << " col " << c;
      }
    }
  }
  db.close();
  // The handle is reset so no QSqlDatabase still refers to the connection when removeDatabase
  // runs.
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("print-catalog"));
}

// The label-printer products of the catalog: one label a sheet, printed on a page of the
// label's own size with the sizes their makers publish; continuous tape is as long as its sheet.
TEST(CatalogPrinting, LabelPrinterProductsPrintOneLabelPerPageOfTheirSize) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("print-catalog-rolls"));
  db.setDatabaseName(test::BuildFolder() + "Kalbrix.mdb");
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  ASSERT_TRUE(db.open());
  {
    // Width and height are in mm. The Zebra sizes are inch sizes converted, for example 4 in =
    // 101.6 mm.
    const struct {
      const char *company, *product, *code;
      double width, height;
    } cases[] = {
        {"Brother", "DK Die-cut Labels", "DK-11201", 29, 90},  {"Brother", "DK Die-cut Labels", "DK-11202", 62, 100},
        {"Brother", "DK Die-cut Labels", "DK-11204", 17, 54},  {"Brother", "DK Die-cut Labels", "DK-11208", 38, 90},
        {"Brother", "DK Die-cut Labels", "DK-11209", 62, 29},  {"Brother", "DK Continuous Tape", "DK-22205", 62, 100},
        {"Brother", "DK Continuous Tape", "DK-22210", 29, 100}, {"Dymo", "LabelWriter Labels", "99010", 28, 89},
        {"Dymo", "LabelWriter Labels", "99012", 36, 89},       {"Dymo", "LabelWriter Labels", "99014", 54, 101},
        {"Dymo", "LabelWriter Labels", "11354", 32, 57},       {"Zebra", "Direct Thermal Labels", "Z-4x6", 101.6, 152.4},
        {"Zebra", "Direct Thermal Labels", "Z-2.25x1.25", 57.15, 31.75},
    };
    TSheetSelection s(db);
    ASSERT_TRUE(s.Open());
    for (const auto& c : cases) {
      ASSERT_TRUE(s.FindSheetByNames(c.company, c.product, c.code)) << c.code;
      TmcDesigner designer;
      s.ApplySheetTo(designer, false);
      ASSERT_TRUE(designer.HasDesign()) << c.code;
      // A label-printer product holds a single label on each sheet.
      EXPECT_EQ(designer.SheetInfo.LabelRows * designer.SheetInfo.LabelCols, 1) << c.code;
      TmcPrintSettings settings;
      settings.PrintUnit = 1;
      // With one label per sheet, three labels must give three pages.
      settings.LabelCount = 3;
      TmcPreview preview;
      // The paper is set from the sheet's own width and height rather than looked up by code, so
      // each page has the size of the label.
      preview.SetSheetPaper(designer.SheetInfo.SheetCode, designer.SheetInfo.SheetWidth, designer.SheetInfo.SheetHeight);
      TmcPrintEngine(designer, settings).PrintToPreview(preview, true, false, false);
      EXPECT_EQ(preview.PageCount(), 3) << c.code;
      // Preview sizes are in hundredths of a mm, so DK-11201's 29 mm must come out as 2900 ± 1.
      EXPECT_NEAR(preview.PaperWidth().Value(), c.width * 100, 1) << c.code;
      EXPECT_NEAR(preview.PaperHeight().Value(), c.height * 100, 1) << c.code;
    }
  }
  db.close();
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("print-catalog-rolls"));
}
