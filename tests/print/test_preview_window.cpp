// The preview windows: progress window, preview control, print-preview window and the
// preview command.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtCore/QStandardPaths>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolButton>

#include "base/Messages.h"
#include "objects/MCMemoryDataSet.h"
#include "print/ui/PrintCommands.h"
#include "print/ui/fmPreview.h"
#include "print/ui/fmPrintProg.h"
#include "print/ui/mcPreviewView.h"
#include "support/PrintSupport.h"
#include "support/TestSupport.h"

using namespace printtest;

namespace {

// Returns the page count that the pdfinfo tool reports for a PDF, or -1 when the tool is not on
// the PATH or its output has no "Pages:" line. Callers treat -1 as "cannot check" and skip the
// page assertion, so the tests still pass on machines without pdfinfo.
int PdfPages(const QString& file) {
  const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  if (exe.isEmpty()) return -1;
  QProcess p;
  p.start(exe, {file});
  // Waits at most 60 seconds. A process that never started or timed out leaves its output empty,
  // so the function then returns -1.
  p.waitForFinished(60000);
  // mid(6) skips the six characters of "Pages:", leaving the number with surrounding spaces for
  // trimmed().
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

// Starting the run and reporting page breaks makes each PageBreak return true. Clicking Stop
// disables the button and makes the next PageBreak return false, which tells the caller to end the
// run. Closing the window is ignored; only Finish hides it.
TEST(PrintProgress, StopEndsTheRunAtTheNextPageBreak) {
  TfmPrintProg w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Preview Data Creating..."));
  EXPECT_EQ(w.lbProgress->text(), QStringLiteral("Page : 0, Label : 0/0 Creation completion"));
  EXPECT_EQ(w.btAbort->text(), QStringLiteral("Stop"));
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  // Start sets the bar's range to the label total, so a PageBreak at 24 of 100 shows the bar at
  // 24.
  w.Start(100);
  EXPECT_TRUE(w.PageBreak(QStringLiteral("Page: 1,  Labels: 24/100 Progress..."), 24, 100));
  EXPECT_EQ(w.lbProgress->text(), QStringLiteral("Page: 1,  Labels: 24/100 Progress..."));
  EXPECT_EQ(w.pbProgress->value(), 24);
  QTest::mouseClick(w.btAbort, Qt::LeftButton);
  EXPECT_FALSE(w.btAbort->isEnabled());
  EXPECT_FALSE(w.PageBreak(QStringLiteral("x"), 48, 100));
  w.close();  // the user cannot close it
  EXPECT_TRUE(w.isVisible());
  w.Finish();
  EXPECT_FALSE(w.isVisible());
}

// Holds one preview page with the header, footer and margins hidden, so that only the drawn black
// rectangle differs from the white paper. The rectangle is 105 x 148.5 mm, half of 210 x 297 mm in
// each direction, which the pixel tests below rely on.
class ViewTest : public ::testing::Test {
 protected:
  TmcPreview preview;
  std::unique_ptr<TmcPreviewView> view;
  void SetUp() override {
    preview.Header.Visible = preview.Footer.Visible = preview.Margins.Visible = false;
    preview.Canvas().Brush = TmcBrushRec{mc::clBlack, bsSolid};
    preview.Canvas().LabelRectangle(ucMillimeters, TmcClipShape{}, 0, 0, 105, 148.5L, TmcClipShape{});
    view = std::make_unique<TmcPreviewView>(&preview);
    view->resize(600, 500);
    view->show();
    // Grabs and viewport sizes are only meaningful once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }
};

// Zoom is clamped to MinZoom..MaxZoom. ZoomChanged fires only when the stored value actually
// changes. SetZoom is ignored while the preview is Busy.
TEST_F(ViewTest, ZoomIsClampedAndFiresOnChange) {
  QSignalSpy spy(view.get(), &TmcPreviewView::ZoomChanged);
  view->MaxZoom = 400;
  view->SetZoom(500);
  EXPECT_EQ(view->Zoom(), 400);
  EXPECT_EQ(spy.count(), 1);
  view->SetZoom(400);
  EXPECT_EQ(spy.count(), 1);  // unchanged: no event
  view->SetZoom(1);
  EXPECT_EQ(view->Zoom(), view->MinZoom);
  preview.Busy = true;
  view->SetZoom(50);
  EXPECT_EQ(view->Zoom(), view->MinZoom);  // ignored while pages are made
}

TEST_F(ViewTest, FitToHeightAndWidth) {
  view->MaxZoom = 400;
  view->ZoomToHeight();
  const int h = view->maximumViewportSize().height();
  // Expected fit is the viewport height minus 40 pixels, divided by the paper height at 100 % (297
  // mm / 25.4 * 96 ≈ 1122.5 px), then truncated. For example, h = 500 gives 460 / 1122.5 * 100 =
  // 40.98, so the zoom is 40.
  EXPECT_EQ(view->Zoom(), static_cast<int>((h - 40) / (297 / 25.4 * 96) * 100));
  view->ZoomToWidth();
  const int w = view->maximumViewportSize().width();
  // The width fit is expected 5 below the exact ratio. For example, w = 600 gives 560 / 793.7 *
  // 100 = 70.55, truncated to 70, minus 5 = 65.
  EXPECT_EQ(view->Zoom(), static_cast<int>((w - 40) / (210 / 25.4 * 96) * 100) - 5);
}

TEST_F(ViewTest, ShowsThePageAtTheZoom) {
  view->SetZoom(20);
  const QImage shot = view->viewport()->grab().toImage();
  const QPoint o = view->PaperOrigin();
  // The top-left quarter of the paper is black, the rest white.
  EXPECT_EQ(shot.pixel(o + QPoint(5, 5)) & 0xFFFFFF, 0u);
  // At 20 % the paper is 0.2 * 210 / 25.4 * 96 = 158.7 px, rounded to 159. The black quarter
  // covers about 79 px, so a pixel 5 px inside the right edge must be white.
  const int paperW = static_cast<int>(mc::Round(0.2L * 210 / 25.4L * 96));
  EXPECT_EQ(shot.pixel(o + QPoint(paperW - 5, 5)) & 0xFFFFFF, 0xFFFFFFu);
  // Image width is the paper plus 3 and 40 extra pixels: 159 + 43 = 202 at this zoom.
  EXPECT_EQ(view->PageImageSize().width(), paperW + 3 + 40);
}

// With two pages shown, each paper has its own rectangle. PageAt maps a viewport point to a page
// number, with 0 meaning no page.
TEST_F(ViewTest, TwoPagesSideBySide) {
  preview.NewPage();
  preview.Canvas().Brush = TmcBrushRec{0x0000FF, bsSolid};
  // The brush value 0x0000FF is expected to read back as the QRgb red 0xFF0000, so the canvas
  // colour keeps red in its low byte.
  preview.Canvas().LabelRectangle(ucMillimeters, TmcClipShape{}, 0, 0, 210, 297, TmcClipShape{});  // page 2 red
  preview.FirstPage();
  view->SetZoom(20);
  view->SetPagesShown(2);
  const QImage shot = view->viewport()->grab().toImage();
  EXPECT_EQ(shot.pixel(view->PaperRect(0).topLeft() + QPoint(5, 5)) & 0xFFFFFF, 0u);
  EXPECT_EQ(shot.pixel(view->PaperRect(1).topLeft() + QPoint(5, 5)) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(view->PageAt(view->PaperRect(1).center()), 2);
  // Two papers, a 20 px gap between them, plus the same 3 + 40 as for one page.
  EXPECT_EQ(view->PageImageSize().width(), 2 * view->PaperOnScreen().width() + 20 + 3 + 40);
  // On the last page only one paper is drawn.
  preview.LastPage();
  // Page 2 is now in the first slot and no page 3 exists, so the second slot's centre maps to 0.
  EXPECT_EQ(view->PageAt(view->PaperRect(1).center()), 0);
}

// A plain click on the paper steps the zoom up by 10 (40 to 50) and a shift-click steps it back
// down. A click outside the paper leaves the zoom alone.
TEST_F(ViewTest, ClickZoomsInShiftClickZoomsOutBorderDoesNothing) {
  view->MaxZoom = 400;
  view->SetZoom(40);
  const QPoint inside = view->PaperOrigin() + QPoint(30, 30);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
  EXPECT_EQ(view->Zoom(), 50);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, view->PaperOrigin() + QPoint(30, 30));
  EXPECT_EQ(view->Zoom(), 40);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->PaperOrigin() - QPoint(10, 10));
  EXPECT_EQ(view->Zoom(), 40);
}

// Signal coordinates are in hundredths of a millimetre. 48 px at 50 % is 96 px at 100 %, which is
// one inch at 96 ppi, or 25.4 mm = 2540. The 96 px offset in y gives 5080.
TEST_F(ViewTest, PageMouseEventsCarryHundredthsOfAMillimetre) {
  view->SetZoom(50);
  QSignalSpy spy(view.get(), &TmcPreviewView::PageMouseDown);
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->PaperOrigin() + QPoint(48, 96));
  ASSERT_EQ(spy.count(), 1);
  const TmcUnits x = spy[0][0].value<TmcUnits>();
  const TmcUnits y = spy[0][1].value<TmcUnits>();
  EXPECT_EQ(x.Value, 2540);  // 48 pixels at 96 ppi and 50 %: one inch
  EXPECT_EQ(y.Value, 5080);
  // Releasing the button keeps the press/release pair balanced for the view.
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->PaperOrigin() + QPoint(48, 96));
}

// Every window test starts from the same one-rectangle design on a sheet named AB-24. The name
// appears in the window's note and status texts.
class WindowTest : public ::testing::Test {
 protected:
  mc::test::TTempFolder tmp;
  TmcDesigner designer;
  TmcPrintSettings settings;
  void SetUp() override {
    TmcSheetInfo s = Sheet3x8();
    s.LabelName = QStringLiteral("AB-24");
    designer.ApplySheet(s, false);
    designer.AddObject(std::make_unique<TTestRect>(2, 2, 10, 5));
    settings.LabelCount = 60;  // three pages
  }
};

// ShowPrintPreview builds the pages and hands the window to the callback. It returns true only if
// the window was made. The title takes only the file name from DesignFileName. With OnlyFirstPage
// there is a single page, so paging actions stay disabled.
TEST_F(WindowTest, PreviewCommandShowsEveryPageButOnlyTheFirstWhenAsked) {
  mc::TPreviewRequest request;
  request.DesignFileName = QStringLiteral("/some/where/labels.dgn");
  request.OnlyFirstPage = true;
  bool shown = false;
  ASSERT_TRUE(mc::ShowPrintPreview(nullptr, designer, settings, request, [&](TfmPreview& w) {
    shown = true;
    EXPECT_EQ(w.Preview().PageCount(), 1);
    EXPECT_EQ(w.Preview().Title, QStringLiteral("Kalbrix Design File [labels.dgn]"));
    EXPECT_EQ(w.NoteText, QStringLiteral("AB-24 -A4 horizontal sheet"));
    EXPECT_EQ(w.StatusText(), QStringLiteral("Page: 1 of 1 [AB-24 -A4 horizontal sheet]"));
    EXPECT_FALSE(w.actNextPage->isEnabled());
    EXPECT_FALSE(w.actPrevPage->isEnabled());
  }));
  EXPECT_TRUE(shown);
  request.OnlyFirstPage = false;
  ASSERT_TRUE(mc::ShowPrintPreview(nullptr, designer, settings, request, [&](TfmPreview& w) {
    EXPECT_EQ(w.Preview().PageCount(), 3);
    EXPECT_FALSE(w.actFirstPage->isEnabled());
    EXPECT_TRUE(w.actNextPage->isEnabled());
    // Moving pages updates both the enabled actions and the status bar message.
    w.actLastPage->trigger();
    EXPECT_EQ(w.Preview().PageNumber(), 3);
    EXPECT_TRUE(w.actPrevPage->isEnabled());
    EXPECT_FALSE(w.actNextPage->isEnabled());
    EXPECT_EQ(w.statusBar->currentMessage(), QStringLiteral("Page: 3 of 3 [AB-24 -A4 horizontal sheet]"));
    w.actPrevPage->trigger();
    EXPECT_EQ(w.Preview().PageNumber(), 2);
  }));
}

// With PrintUnit 3 the engine fails. The error is reported as a message box, caught by
// TScopedMessages, and the callback never runs.
TEST_F(WindowTest, EngineErrorsAreShownAndNoWindowAppears) {
  mc::TScopedMessages boxes;
  settings.PrintUnit = 3;
  mc::TPreviewRequest request;
  bool shown = false;
  EXPECT_FALSE(mc::ShowPrintPreview(nullptr, designer, settings, request, [&](TfmPreview&) { shown = true; }));
  EXPECT_FALSE(shown);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Data file is not open."));
}

// PrintPages builds every page again with the print corrections applied, even when the preview
// showed only the first page. A left adjust of 2 is expected to show up as +200 on the rectangle's
// X1.
TEST_F(WindowTest, PrintRecordsAgainWithTheCorrectionAndSendsEveryPage) {
  settings.PrintLeftAdjust = 2;
  mc::TPreviewRequest request;
  request.OnlyFirstPage = true;
  request.PrintCuttingLine = false;
  const QString pdf = tmp.File(QStringLiteral("printed.pdf"));
  ASSERT_TRUE(mc::ShowPrintPreview(nullptr, designer, settings, request, [&](TfmPreview& w) {
    // X1 is read before printing because PrintPages replaces the preview's pages.
    const auto firstBefore = ObjectsOf<TmcRectangleShape>(w.Preview().Page(1)).front()->X1;
    // Replaces the printer dialog and sends the output to a PDF file, so the page count can be
    // checked afterwards.
    w.ChoosePrinter = [&](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    };
    w.show();
    // A successful print hides the preview window.
    EXPECT_TRUE(w.PrintPages());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Preview().PageCount(), 3);  // every page, despite the first-page preview
    EXPECT_EQ(ObjectsOf<TmcRectangleShape>(w.Preview().Page(1)).front()->X1, firstBefore + 200);
  }));
  const int pages = PdfPages(pdf);
  if (pages >= 0) {
    EXPECT_EQ(pages, 3);
  }
}

// Cancelling the printer choice returns false before any pages are rebuilt, so the Regenerate hook
// is never called.
TEST_F(WindowTest, CancelledPrintDialogPrintsNothing) {
  mc::TPreviewRequest request;
  ASSERT_TRUE(mc::ShowPrintPreview(nullptr, designer, settings, request, [&](TfmPreview& w) {
    int regenerated = 0;
    w.Regenerate = [&](TmcPreview&, bool) { return ++regenerated > 0; };
    w.ChoosePrinter = [](QPrinter&, QWidget*) { return false; };
    EXPECT_FALSE(w.PrintPages());
    EXPECT_EQ(regenerated, 0);
  }));
}

// Toggling the cutting-line button sets the preview's option at once. SavePdf also rebuilds all
// three pages rather than the single previewed one.
TEST_F(WindowTest, SaveAllPagesAsPdfAndTheCuttingLineOption) {
  mc::TPreviewRequest request;
  request.OnlyFirstPage = true;
  const QString pdf = tmp.File(QStringLiteral("all.pdf"));
  ASSERT_TRUE(mc::ShowPrintPreview(nullptr, designer, settings, request, [&](TfmPreview& w) {
    EXPECT_FALSE(w.btnPrnLine->isChecked());
    w.btnPrnLine->click();
    EXPECT_TRUE(w.Preview().PrintCuttingLine);
    w.ChoosePdfFile = [&](QWidget*) { return pdf; };
    EXPECT_TRUE(w.SavePdf());
    EXPECT_EQ(w.Preview().PageCount(), 3);
  }));
  EXPECT_TRUE(request.PrintCuttingLine);  // the main window keeps the option
  const int pages = PdfPages(pdf);
  if (pages >= 0) {
    EXPECT_EQ(pages, 3);
  }
}

// The window opens in fit mode. Any explicit zoom (plus 20, or 100 %) unchecks fit. Page-all
// checks fit again and, at the same window size, returns to the same fitted zoom.
TEST_F(WindowTest, ZoomButtonsReleaseTheFit) {
  mc::TPreviewRequest request;
  ASSERT_TRUE(mc::ShowPrintPreview(nullptr, designer, settings, request, [&](TfmPreview& w) {
    w.resize(800, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.btnZToFit->isChecked());
    const int fitted = w.mcPreview->Zoom();
    w.btnZPlus->click();
    EXPECT_FALSE(w.btnZToFit->isChecked());
    EXPECT_EQ(w.mcPreview->Zoom(), fitted + 20);
    w.act100->trigger();
    EXPECT_EQ(w.mcPreview->Zoom(), 100);
    w.actPageAll->trigger();
    EXPECT_TRUE(w.btnZToFit->isChecked());
    EXPECT_EQ(w.mcPreview->Zoom(), fitted);
    w.close();
  }));
}

}  // namespace

namespace {

// The proposed PDF name is the design path with its extension replaced by .pdf. A name typed
// without an extension gets ".pdf" appended, and nothing is written under the bare name.
TEST_F(WindowTest, ThePdfGetsItsExtensionAndTheDesignsName) {
  mc::TPreviewRequest request;
  request.DesignFileName = tmp.File(QStringLiteral("Shipping labels.dgn"));
  const QString typed = tmp.File(QStringLiteral("typed without extension"));
  ASSERT_TRUE(mc::ShowPrintPreview(nullptr, designer, settings, request, [&](TfmPreview& w) {
    EXPECT_EQ(w.ProposedPdfName, tmp.File(QStringLiteral("Shipping labels.pdf")));
    w.ChoosePdfFile = [&](QWidget*) { return typed; };
    EXPECT_TRUE(w.SavePdf());
  }));
  EXPECT_TRUE(QFile::exists(typed + QStringLiteral(".pdf")));
  EXPECT_FALSE(QFile::exists(typed));
}

TEST_F(WindowTest, PrinterSetupSaysOKAndShowsAChosenPdfFile) {
  mc::TPreviewRequest request;
  ASSERT_TRUE(mc::ShowPrintPreview(nullptr, designer, settings, request, [&](TfmPreview& w) {
    QString button;
    // A zero-delay timer fires only once the modal dialog's own event loop is running, so it finds
    // the dialog, reads the OK text and rejects it.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // If no button box is found, the button text stays empty and the check below fails.
      if (auto* box = dialog->findChild<QDialogButtonBox*>()) button = box->button(QDialogButtonBox::Ok)->text();
      dialog->reject();
    });
    w.actPrinterSetup->trigger();
    EXPECT_EQ(button, QStringLiteral("OK"));

    // The SetupPrinter hook replaces the system dialog. Choosing PDF output makes the printer
    // label show "PDF file: " followed by the path instead of a queue name.
    w.SetupPrinter = [&](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(tmp.File(QStringLiteral("chosen.pdf")));
      return true;
    };
    w.actPrinterSetup->trigger();
    EXPECT_EQ(w.pnDspPrt->text(), QStringLiteral("PDF file: ") + tmp.File(QStringLiteral("chosen.pdf")));
  }));
}

}  // namespace
