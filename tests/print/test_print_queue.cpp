// Printing on a real print server: a private cupsd (scripts/cups-test-server, started by
// CTest's fixture or here when it is not running) with label-printer queues whose devices
// are files. The jobs the program sends are checked as the server spooled them: the document
// (pages, page size, text of the first and last page), the job's media and page count in
// the server's page log, and the driver's output.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "base/Messages.h"
#include "data/UDM.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "objects/MCLabel.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "print/mcPrintJob.h"
#include "print/ui/PrintSetup.h"
#include "print/ui/fmPrintProg.h"
#include "support/DataSupport.h"
#include "support/PrintQueueSupport.h"
#include "support/TestSheets.h"

using namespace mc;
using mc::test::TCupsServer;

namespace {

// A Dymo 99010 address label (28 x 89 mm, one label a sheet) designed across: a data field
// showing each member's name.
void SaveDymoDesign(const QString& path) {
  TmcDesigner d;
  TmcSheetInfo sheet = test::SingleLabelSheet(28, 89);
  sheet.SheetCode = QStringLiteral("User-defined");
  sheet.LabelName = QStringLiteral("99010");
  d.ApplySheet(sheet, true);
  auto* field = static_cast<TMCData*>(d.CreateObject(otData));
  field->SetDataField("Name");
  field->SetObjectBounds(4, 4, 70, 10);
  field->Show();
  ASSERT_TRUE(SaveToFile(d, path));
}

void MakeMembers(const QString& path, int n) {
  test::MakeMemberFile(path, n, [](int i) { return QStringLiteral("Member %1").arg(i, 2, 10, QLatin1Char('0')); });
}

struct TBatchRun {
  int Exit = -1;
  QString Err, Out;
};

TBatchRun Batch(const QStringList& args) {
  QProcess p;
  p.start(test::BuildFolder() + "tessary-batch", args);
  TBatchRun r;
  if (!p.waitForFinished(120000)) return r;
  r.Exit = p.exitCode();
  r.Err = QString::fromUtf8(p.readAllStandardError());
  r.Out = QString::fromUtf8(p.readAllStandardOutput());
  return r;
}

int JobOf(const QString& err) {
  const auto m = QRegularExpression(QStringLiteral("job (\\d+)")).match(err);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

class PrintQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TCupsServer::Get().Running()) GTEST_SKIP() << TCupsServer::Get().SkipReason().toStdString();
  }
  TCupsServer& server = TCupsServer::Get();
};

// 40 members merged onto Dymo 99010 labels by tessary-batch: 40 pages of 28 x 89 mm (the
// label across, so 89 x 28), one label each, sent with the LabelWriter's own 99010 media, and
// the driver prints them all without scaling.
TEST_F(PrintQueue, ADymoMergeIsOneLabelPerPageOnTheLabelsMedia) {
  test::TDataUser user;
  const QString data = user.Temp.File("customers.mdb");
  MakeMembers(data, 40);
  const QString design = user.Temp.File("dymo.dgn");
  SaveDymoDesign(design);

  const TBatchRun run = Batch({design, "--data", data, "--all", "--printer", "Dymo-LW450"});
  ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
  EXPECT_TRUE(run.Err.contains("Pages: 40, labels: 40")) << run.Err.toStdString();
  const int job = JobOf(run.Err);
  ASSERT_GT(job, 0) << run.Err.toStdString();

  const test::TSpooledDocument doc = server.Spooled(job);
  ASSERT_EQ(doc.Pages, 40) << doc.Info.toStdString();
  for (const QSizeF& size : doc.PageSizesMm) {
    EXPECT_NEAR(size.width(), 89, 0.5);
    EXPECT_NEAR(size.height(), 28, 0.5);
  }
  EXPECT_EQ(doc.PageText(1).trimmed(), QStringLiteral("Member 01"));
  EXPECT_EQ(doc.PageText(40).trimmed(), QStringLiteral("Member 40"));

  ASSERT_TRUE(server.WaitForJob(job)) << server.JobLog(job).toStdString();
  const test::TPageLogEntry log = server.PageLog(job);
  EXPECT_EQ(log.Media, QStringLiteral("w79h252"));  // the LabelWriter's 30252/99010 address label
  EXPECT_EQ(log.Pages, 40);
  const QString filters = server.JobLog(job);
  EXPECT_TRUE(filters.contains("raster2dymolw")) << filters.toStdString();
  EXPECT_FALSE(filters.contains("too large", Qt::CaseInsensitive));  // "Page too large ... scaling to fit"
  EXPECT_FALSE(filters.contains("to fit", Qt::CaseInsensitive));
  EXPECT_TRUE(filters.contains("Print scaling mode: Do not scale")) << filters.toStdString();
  // The driver itself reported every label it printed.
  EXPECT_EQ(filters.count(QRegularExpression(QStringLiteral("\\] PAGE: \\d+ \\d+"))), 40);
}

// A queue that cannot print ends the batch job with exit code 1 and says why, before a page
// is made; so does a sheet larger than any paper the queue has.
TEST_F(PrintQueue, QueuesThatCannotPrintAreClearErrors) {
  test::TDataUser user;
  const QString design = user.Temp.File("dymo.dgn");
  SaveDymoDesign(design);
  const QString a4 = user.Temp.File("a4.dgn");
  test::SaveMergeDesign(a4);
  struct Case {
    QString design, queue, message;
  } cases[] = {
      {design, "Nowhere", "There is no printer \"Nowhere\"."},
      {design, "Stopped", "The printer \"Stopped\" is stopped (Paper jam)."},
      {design, "Rejecting", "The printer \"Rejecting\" does not accept jobs (Out of labels)."},
      {design, "Full", "The printer \"Full\" refused the job: Quota limit reached."},
      {a4, "Dymo-LW450",
       "The page of this sheet (210 x 297 mm) is larger than any paper the printer \"Dymo-LW450\" offers."},
  };
  for (const Case& c : cases) {
    const TBatchRun run = Batch({c.design, "--printer", c.queue});
    EXPECT_EQ(run.Exit, 1) << c.queue.toStdString() << ": " << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(c.message)) << c.queue.toStdString() << ": " << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains("Pages:")) << c.queue.toStdString();
  }
}

// "--printer" alone lists the queues, the default first; "--copies" goes to the job.
TEST_F(PrintQueue, TheQueueListAndCopies) {
  const TBatchRun list = Batch({"--printer"});
  ASSERT_EQ(list.Exit, 0) << list.Err.toStdString();
  const QStringList lines = list.Out.split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines[0], QStringLiteral("Dymo-LW450 (default)"));
  EXPECT_TRUE(lines.contains("Stopped (stopped)"));
  EXPECT_TRUE(lines.contains("Rejecting (not accepting jobs)"));

  test::TDataUser user;
  const QString design = user.Temp.File("dymo.dgn");
  SaveDymoDesign(design);
  const TBatchRun run = Batch({design, "--count", "3", "--printer", "Dymo-LW450", "--copies", "2"});
  ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
  const int job = JobOf(run.Err);
  ASSERT_GT(job, 0);
  EXPECT_EQ(server.Spooled(job).Pages, 3);  // the document once, the copies by the server
  EXPECT_EQ(server.JobAttribute(job, "copies"), QStringLiteral("2"));
  EXPECT_TRUE(server.WaitForJob(job)) << server.JobLog(job).toStdString();
}

// Continuous tape: a 62 mm Brother roll whose label is as long as the design's sheet (62 x
// 150 mm) goes out as a custom size of that length, one label a page.
TEST_F(PrintQueue, ContinuousTapeIsAsLongAsTheLabel) {
  TScopedMessages boxes;
  TmcDesigner d;
  TmcSheetInfo sheet = test::SingleLabelSheet(62, 150);
  sheet.SheetCode = QStringLiteral("Continuous");
  d.ApplySheet(sheet, false);
  auto* text = static_cast<TMCLabel*>(d.CreateObject(otLabel));
  text->SetCaption("Fragile");
  text->SetObjectBounds(5, 5, 50, 12);
  text->Show();
  TmcPrintSettings settings;
  settings.PrintUnit = 1;
  settings.LabelCount = 2;
  TmcPreview preview;
  preview.Header.Visible = preview.Footer.Visible = preview.Margins.Visible = false;
  preview.SetSheetPaper(sheet.SheetCode, sheet.SheetWidth, sheet.SheetHeight);
  TmcPrintEngine(d, settings).PrintToPreview(preview, false, false, false);
  ASSERT_EQ(preview.PageCount(), 2);

  TPrintRequest request;
  request.Queue = QStringLiteral("Brother-QL570");
  request.Title = QStringLiteral("tape");
  const TPrintResult result = PrintPreviewPages(preview, request, 1, 2);
  ASSERT_TRUE(result.Ok()) << result.Error.toStdString();
  EXPECT_EQ(result.Media.Key, QStringLiteral("Custom.62x150mm"));
  const test::TSpooledDocument doc = server.Spooled(result.JobId);
  ASSERT_EQ(doc.Pages, 2);
  EXPECT_NEAR(doc.PageSizesMm[0].width(), 62, 0.5);
  EXPECT_NEAR(doc.PageSizesMm[0].height(), 150, 0.5);
  EXPECT_EQ(doc.PageText(2).trimmed(), QStringLiteral("Fragile"));
  ASSERT_TRUE(server.WaitForJob(result.JobId)) << server.JobLog(result.JobId).toStdString();
  EXPECT_EQ(server.PageLog(result.JobId).Media, QStringLiteral("Custom.62x150mm"));
}

// The preview's print path: the printer of "Print Setup" is the preview's, Stop in the
// progress ends the job after the current page, and the pages done are printed.
TEST_F(PrintQueue, StopEndsTheJobAfterTheCurrentPage) {
  test::TIsolatedUser user;
  TScopedMessages boxes;
  SavePrinterChoice({QStringLiteral("Brother-QL570"), QStringLiteral("62x29mm")});
  QPrinter printer(QPrinter::HighResolution);
  ApplyPrinterChoice(printer);
  EXPECT_EQ(printer.printerName(), QStringLiteral("Brother-QL570"));
  EXPECT_EQ(PrinterCaption(printer), QStringLiteral("Brother-QL570"));

  TmcPreview preview;
  preview.Header.Visible = preview.Footer.Visible = preview.Margins.Visible = false;
  preview.SetSheetPaper(QStringLiteral("User-defined"), 62, 29);
  for (int i = 2; i <= 5; ++i) preview.NewPage();
  TPrintRequest request;
  request.Queue = printer.printerName();
  int calls = 0;
  const TPrintResult result = PrintPreviewPages(preview, request, 1, 5, [&](int done, int total) {
    ++calls;
    EXPECT_EQ(total, 5);
    return done < 2;  // Stop pressed while page 2 was drawn
  });
  ASSERT_TRUE(result.Ok()) << result.Error.toStdString();
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(result.Pages, 2);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(result.Media.Key, QStringLiteral("62x29mm"));
  EXPECT_EQ(server.Spooled(result.JobId).Pages, 2);
}

// The same through the window path: Stop in the progress window, pressed while page 2 of 6
// goes out, ends the job after that page; the window stayed responsive all along.
TEST_F(PrintQueue, StopInTheProgressWindowEndsTheJobAfterTheCurrentPage) {
  test::TIsolatedUser user;
  TScopedMessages boxes;
  TmcPreview preview;
  preview.Header.Visible = preview.Footer.Visible = preview.Margins.Visible = false;
  preview.Title = QStringLiteral("Stopped after two labels");
  preview.SetOrientation(mcLandscape);
  preview.SetSheetPaper(QStringLiteral("User-defined"), 28, 89);
  for (int i = 2; i <= 6; ++i) preview.NewPage();
  QWidget parent;
  parent.show();
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(QStringLiteral("Dymo-LW450"));
  const int before = server.LastJob("Dymo-LW450", preview.Title);
  QStringList seen;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* prog = qobject_cast<TfmPrintProg*>(top); prog && prog->isVisible()) {
        if (seen.isEmpty() || seen.back() != prog->lbProgress->text()) seen << prog->lbProgress->text();
        if (prog->lbProgress->text() == "Page: 2 of 6" && prog->btAbort->isEnabled()) prog->btAbort->click();
      }
  });
  watch.start();
  EXPECT_EQ(PrintToPrinter(preview, printer, 1, 6, &parent), 2);
  watch.stop();
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(seen.contains("Page: 2 of 6")) << seen.join(", ").toStdString();
  EXPECT_FALSE(seen.contains("Page: 3 of 6")) << seen.join(", ").toStdString();
  const int job = server.LastJob("Dymo-LW450", preview.Title);
  ASSERT_GT(job, before);
  const test::TSpooledDocument doc = server.Spooled(job);
  EXPECT_EQ(doc.Pages, 2);
  ASSERT_FALSE(doc.PageSizesMm.isEmpty());
  EXPECT_NEAR(doc.PageSizesMm[0].width(), 89, 0.5);  // the 28 x 89 mm label laid across
  EXPECT_NEAR(doc.PageSizesMm[0].height(), 28, 0.5);
}

}  // namespace
