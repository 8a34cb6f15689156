// SPDX-License-Identifier: GPL-2.0-or-later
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
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("print-catalog"));
  db.setDatabaseName(test::BuildFolder() + "Kalbrix.mdb");
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  ASSERT_TRUE(db.open());
  {
    TSheetSelection s(db);
    ASSERT_TRUE(s.Open());
    if (!s.FindSheetByNames("Avery", "Address Labels", "5160")) {
      db.close();
      GTEST_SKIP() << "the catalog was built without gLabels templates";
    }
    TmcDesigner designer;
    s.ApplySheetTo(designer, false);
    ASSERT_TRUE(designer.HasDesign());
    TmcPrintSettings settings;
    settings.PrintUnit = 1;
    settings.LabelCount = 30;
    TmcPreview preview;
    preview.SetOrientation(mcPortrait);
    preview.SetPaperSize(TmcPreview::PaperForSheetCode(designer.SheetInfo.SheetCode));
    TmcPrintEngine engine(designer, settings);
    engine.PrintToPreview(preview, true, false, false);
    ASSERT_EQ(preview.PageCount(), 1);
    std::set<std::pair<int, int>> printed;
    for (const auto& o : preview.Page(1).Objects)
      if (o->CuttingLine) printed.emplace(o->X1, o->Y1);
    ASSERT_EQ(printed.size(), 30u);
    // Template: x0 = 0.15625 in, y0 = 0.5 in, pitch 2.78125 in across and 1 in down.
    for (int r = 0; r < 10; ++r) {
      for (int c = 0; c < 3; ++c) {
        const double x = (0.15625 + c * 2.78125) * 2540, y = (0.5 + r) * 2540;  // hundredths of a mm
        const bool hit = std::any_of(printed.begin(), printed.end(), [&](const std::pair<int, int>& p) {
          return std::abs(p.first - x) <= 1 && std::abs(p.second - y) <= 1;
        });
        EXPECT_TRUE(hit) << "row " << r << " col " << c;
      }
    }
  }
  db.close();
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("print-catalog"));
}
