// A user's print job from the main window to a real print queue: a merge designed on a Dymo
// 99010 label of the catalog, the Dymo queue chosen in "Print Setup", "Print" through the
// print range and the preview, and the job as the tests' own print server spooled it.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtPrintSupport/QPrinter>
#include <QtSql/QSqlDatabase>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

#include "base/Messages.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "catalog/SheetSelection.h"
#include "data/UDM.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "objects/MCLabel.h"
#include "print/mcPrintJob.h"
#include "print/ui/PrintSetup.h"
#include "print/ui/fmPreview.h"
#include "print/ui/fmPrintProg.h"
#include "print/ui/fmPrintRange.h"
#include "print/ui/fmSetMargin.h"
#include "support/DataSupport.h"
#include "support/PrintQueueSupport.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {

void MakeMembers(const QString& path, int n) {
  test::MakeMemberFile(path, n, [](int i) { return QStringLiteral("Customer %1").arg(i, 2, 10, QLatin1Char('0')); });
}

// A design on the catalog's Dymo 99010 (28 x 89 mm), laid across, with the member's name.
void SaveDymoDesign(const QString& path, const QString& data) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("journey-catalog"));
  db.setDatabaseName(test::BuildFolder() + "Kalbrix.mdb");
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  ASSERT_TRUE(db.open());
  {
    TSheetSelection s(db);
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.FindSheetByNames("Dymo", "LabelWriter Labels", "99010"));
    TmcDesigner d;
    s.ApplySheetTo(d, true);
    auto* field = static_cast<TMCData*>(d.CreateObject(otData));
    field->SetDataField("Name");
    field->SetObjectBounds(5, 8, 75, 10);
    field->Show();
    d.DataSettings.DataKind = "OWN";
    d.DataSettings.DataFileName = data;
    d.DataSettings.RangeKind = 3;
    ASSERT_TRUE(SaveToFile(d, path));
  }
  db.close();
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("journey-catalog"));
}

TEST(PrintJourney, ADymoMergeFromTheMainWindowPrintsOneLabelPerPageOnTheDymoQueue) {
  test::TCupsServer& server = test::TCupsServer::Get();
  if (!server.Running()) GTEST_SKIP() << server.SkipReason().toStdString();
  test::TDataUser user;
  InstallShippedDatabases(test::BuildFolder());
  TScopedMessages boxes;
  const QString data = user.Temp.File("customers.mdb");
  MakeMembers(data, 12);
  const QString design = user.Temp.File("Address labels.dgn");
  SaveDymoDesign(design, data);
  if (const QString shots = qEnvironmentVariable("TESSARY_SHOT_DIR"); !shots.isEmpty()) {
    QFile::remove(shots + "/dymo.dgn");
    QFile::remove(shots + "/customers.mdb");
    QFile::copy(design, shots + "/dymo.dgn");
    QFile::copy(data, shots + "/customers.mdb");
  }

  TfmMain w;
  w.resize(1100, 800);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.OpenDesign(design, false);
  ASSERT_TRUE(w.DataModule().tbActiveMember.Active());

  // File > Print Setup: the Dymo queue is chosen and kept.
  const auto systemDialog = PrintSetupDialog();
  QString offered;
  PrintSetupDialog() = [&](QPrinter& printer, QWidget*) {
    offered = printer.printerName();
    printer.setPrinterName(QStringLiteral("Dymo-LW450"));
    return true;
  };
  test::FindAction(w, "FilePrintSetupCmd")->trigger();
  PrintSetupDialog() = systemDialog;
  EXPECT_EQ(offered, QStringLiteral("Dymo-LW450"));  // the server's default before any choice
  EXPECT_EQ(LoadPrinterChoice().Printer, QStringLiteral("Dymo-LW450"));

  // File > Print: the range (every record), then the preview on the chosen printer.
  w.ShowPrintRangeWindow = [](TfmPrintRange& d) {
    EXPECT_TRUE(d.rbData->isEnabled());
    d.rbData->click();
    d.cbAllData->click();
    return true;
  };
  const int before = server.LastJob("Dymo-LW450", "Kalbrix Design File [Address labels.dgn]");
  bool shown = false;
  QString progress;
  w.ShowPreviewWindow = [&](TfmPreview& p) {
    shown = true;
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    EXPECT_EQ(p.pnDspPrt->text(), QStringLiteral("Dymo-LW450"));
    // The page is the label: 89 x 28 mm, designed across.
    EXPECT_EQ(p.Preview().PaperWidth().Value(), 8900);
    EXPECT_EQ(p.Preview().PaperHeight().Value(), 2800);
    if (const QString shots = qEnvironmentVariable("TESSARY_SHOT_DIR"); !shots.isEmpty())
      p.grab().save(shots + "/print-preview-dymo.png");
    p.ChoosePrinter = [](QPrinter& printer, QWidget*) { return printer.printerName() == "Dymo-LW450"; };
    // While the pages go out, the progress window counts them (the window keeps running).
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* prog = qobject_cast<TfmPrintProg*>(top);
            prog && prog->isVisible() && prog->windowTitle() == "Printing...") {
          const bool first = progress.isEmpty() || progress.startsWith("Page: 0 ");
          progress = prog->lbProgress->text();
          if (const QString shots = qEnvironmentVariable("TESSARY_SHOT_DIR"); first && !shots.isEmpty())
            prog->grab().save(shots + "/print-progress.png");
        }
    });
    watch.start();
    EXPECT_TRUE(p.PrintPages());
  };
  test::FindAction(w, "FilePrintCmd")->trigger();
  ASSERT_TRUE(shown) << (boxes.boxes.empty() ? std::string() : boxes.boxes.back().text.toStdString());
  for (const auto& b : boxes.boxes) ADD_FAILURE() << "box: " << b.text.toStdString();
  EXPECT_TRUE(QRegularExpression("^Page: ([1-9]|1[0-2]) of 12$").match(progress).hasMatch()) << progress.toStdString();

  const int job = server.LastJob("Dymo-LW450", "Kalbrix Design File [Address labels.dgn]");
  ASSERT_GT(job, before);
  const test::TSpooledDocument doc = server.Spooled(job);
  ASSERT_EQ(doc.Pages, 12) << doc.Info.toStdString();
  for (const QSizeF& size : doc.PageSizesMm) {
    EXPECT_NEAR(size.width(), 89, 0.5);
    EXPECT_NEAR(size.height(), 28, 0.5);
  }
  EXPECT_EQ(doc.PageText(1).trimmed(), QStringLiteral("Customer 01"));
  EXPECT_EQ(doc.PageText(12).trimmed(), QStringLiteral("Customer 12"));
  ASSERT_TRUE(server.WaitForJob(job)) << server.JobLog(job).toStdString();
  EXPECT_EQ(server.PageLog(job).Media, QStringLiteral("w79h252"));
  EXPECT_EQ(server.PageLog(job).Pages, 12);

  // "Test Print" of the margin window goes to the chosen printer too: its A4 page does not
  // fit a label printer, which it says instead of claiming the page was printed.
  boxes.boxes.clear();
  w.ShowSetMarginWindow = [](TfmSetMargin& d) {
    EXPECT_EQ(d.TestPrint(), 0);
    return false;
  };
  test::FindAction(w, "mnAdjustPrinterMargin")->trigger();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text,
            QStringLiteral(
                "The page of this sheet (210 x 297 mm) is larger than any paper the printer \"Dymo-LW450\" offers."));
}

}  // namespace
