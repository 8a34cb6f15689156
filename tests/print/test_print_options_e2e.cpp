// From the main window's "Set Printing Area..." to the preview and its PDF, checked against
// tessary-batch given the same options.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include "base/Messages.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "designer/MCDesigner.h"
#include "print/mcPageDump.h"
#include "print/ui/fmPreview.h"
#include "print/ui/fmPrintRange.h"
#include "print/ui/fmSetMargin.h"
#include "support/DataSupport.h"
#include "support/ImageSupport.h"
#include "support/TestSheets.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {

void MakeMembers(const QString& path, int n) {
  TfmDM dm;
  TmcFieldList fields;
  test::AddSampleFields(fields);
  ASSERT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
  const int g = test::AddGroup(dm.connData1, "Friends");
  dm.connData1.BeginTransaction();
  for (int i = 1; i <= n; ++i) test::AddMember(dm.connData1, g, QStringLiteral("Member %1").arg(i), "Seoul", i, true);
  dm.connData1.Commit();
  dm.CloseDataFile();
}

// The pages of a PDF at a low resolution (empty when pdftoppm is missing).
QList<QImage> Rendered(const QString& pdf, const QString& prefix) {
  const QString tool = QStandardPaths::findExecutable("pdftoppm");
  if (tool.isEmpty()) return {};
  QProcess p;
  p.start(tool, {"-r", "40", "-png", pdf, prefix});
  if (!p.waitForFinished(60000)) return {};
  QList<QImage> pages;
  const QFileInfo info(prefix);
  for (const QString& f : QDir(info.path()).entryList({info.fileName() + "-*.png"}, QDir::Files, QDir::Name))
    pages << QImage(info.path() + "/" + f).convertToFormat(QImage::Format_RGB32);
  return pages;
}

}  // namespace

// A data file open, "Data unit", records 3 to 7, each printed twice in a row, starting at row
// 2, column 3: the preview holds exactly those ten labels from that position, and its PDF is
// what tessary-batch writes with the same options.
TEST(PrintOptionsEndToEnd, RangeRepeatsAndStartReachThePreviewAndMatchTheBatch) {
  test::TDataUser user;
  InstallShippedDatabases(test::BuildFolder());
  TScopedMessages boxes;
  const QString data = user.Temp.File("members.mdb");
  MakeMembers(data, 9);
  const QString design = user.Temp.File("merge.dgn");
  test::SaveMergeDesign(design, data, 3);

  TfmMain w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.OpenDesign(design, false);
  ASSERT_TRUE(w.DataModule().tbActiveMember.Active());

  w.ShowPrintRangeWindow = [](TfmPrintRange& d) {
    EXPECT_TRUE(d.rbData->isEnabled());
    d.rbData->click();
    d.cbRangeData->click();
    d.seStartRecNo->setValue(3);
    d.seDataCount->setValue(7);
    d.cbMultiple->click();
    d.seMultiple->setValue(2);
    d.seRow->setValue(2);
    d.seCol->setValue(3);
    return true;
  };
  ASSERT_TRUE(w.FilePrintRange());

  const QString guiPdf = user.Temp.File("gui.pdf");
  bool shown = false;
  w.ShowPreviewWindow = [&](TfmPreview& p) {
    shown = true;
    ASSERT_EQ(p.Preview().PageCount(), 1);
    QStringList texts;
    QList<QPoint> at;
    for (const auto& o : PageToJson(p.Preview().Page(1))["objects"].toArray()) {
      const QJsonObject obj = o.toObject();
      if (obj["text"].toString().isEmpty()) continue;
      texts << obj["text"].toString();
      at << QPoint(obj["x1"].toInt(), obj["y1"].toInt());
    }
    EXPECT_EQ(texts, (QStringList{"Member 3", "Member 3", "Member 4", "Member 4", "Member 5", "Member 5", "Member 6",
                                  "Member 6", "Member 7", "Member 7"}));
    ASSERT_EQ(at.size(), 10);
    // 70 x 37.125 mm labels without margins: the first at row 2, column 3, then across and down.
    EXPECT_GE(at[0].x(), 14000);
    EXPECT_LT(at[0].x(), 21000);
    EXPECT_GE(at[0].y(), 3712);
    EXPECT_LT(at[0].y(), 7425);
    for (int k = 0; k < 10; ++k) {
      const int index = 5 + k;
      EXPECT_NEAR(at[k].x() - at[0].x(), (index % 3 - 2) * 7000, 1) << k;
      EXPECT_NEAR(at[k].y() - at[0].y(), (index / 3 - 1) * 3712.5, 1) << k;
    }
    p.ChoosePdfFile = [&](QWidget*) { return guiPdf; };
    EXPECT_TRUE(p.SavePdf());
  };
  ASSERT_TRUE(w.FilePreview()) << (boxes.boxes.empty() ? std::string() : boxes.boxes.back().text.toStdString());
  ASSERT_TRUE(shown);
  ASSERT_TRUE(QFile::exists(guiPdf));

  // "Print" asks for the range first: Cancel shows no preview, OK shows it.
  int previews = 0;
  w.ShowPreviewWindow = [&](TfmPreview&) { ++previews; };
  w.ShowPrintRangeWindow = [](TfmPrintRange&) { return false; };
  test::FindAction(w, "FilePrintCmd")->trigger();
  EXPECT_EQ(previews, 0);
  w.ShowPrintRangeWindow = [](TfmPrintRange& d) {
    EXPECT_TRUE(d.rbData->isChecked());  // the choices are kept from one opening to the next
    EXPECT_EQ(d.seRow->value(), 2);
    return true;
  };
  test::FindAction(w, "FilePrintCmd")->trigger();
  EXPECT_EQ(previews, 1);
  // "Adjust Printer Margin" opens the margin window.
  bool margin = false;
  w.ShowSetMarginWindow = [&](TfmSetMargin& d) {
    margin = d.windowTitle() == "Adjust Printer Margin";
    return false;
  };
  test::FindAction(w, "mnAdjustPrinterMargin")->trigger();
  EXPECT_TRUE(margin);

  const QString batchPdf = user.Temp.File("batch.pdf");
  QProcess batch;
  batch.start(test::BuildFolder() + "tessary-batch",
              {design, "--unit", "data", "--from", "3", "--to", "7", "--repeat", "2", "--start-row", "2", "--start-col",
               "3", "-o", batchPdf});
  ASSERT_TRUE(batch.waitForFinished(60000));
  const QString err = QString::fromUtf8(batch.readAllStandardError());
  ASSERT_EQ(batch.exitCode(), 0) << err.toStdString();
  EXPECT_TRUE(err.contains("Pages: 1, labels: 10")) << err.toStdString();

  const QList<QImage> gui = Rendered(guiPdf, user.Temp.File("gui"));
  const QList<QImage> cli = Rendered(batchPdf, user.Temp.File("batch"));
  if (gui.isEmpty() && cli.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
  ASSERT_EQ(gui.size(), 1);
  ASSERT_EQ(cli.size(), 1);
  ASSERT_EQ(gui[0].size(), cli[0].size());
  EXPECT_GT(test::CountDifferent(gui[0], gui[0].rect()), 100);  // the labels were printed
  int differing = 0;
  for (int y = 0; y < gui[0].height(); ++y)
    for (int x = 0; x < gui[0].width(); ++x)
      if (gui[0].pixel(x, y) != cli[0].pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
}
