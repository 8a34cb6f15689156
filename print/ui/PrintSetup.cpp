/*
 * Keeps the user's printer and paper between runs and prints previews onto a QPrinter.
 * ApplyPrinterChoice puts the saved queue and paper on a printer, the replaceable PrintSetupDialog
 * lets the user change them, and KeepPrinterChoice saves them back unless the output is a PDF
 * file. PrintToPrinter turns the QPrinter into a TPrintRequest, either an output file or a queue
 * with paper and copies. It passes the page range to PrintPreviewPages and drives an optional
 * progress window whose Stop ends the job.
 */
#include "print/ui/PrintSetup.h"

#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "base/Messages.h"
#include "page/mcPreview.h"
#include "print/mcPrintJob.h"
#include "print/ui/fmPrintProg.h"

namespace mc {

namespace {
// A PDF format with an empty file name does not count as printing to a file.
bool PrintsToFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}
}  // namespace

void ApplyPrinterChoice(QPrinter& printer) {
  const TPrinterChoice choice = LoadPrinterChoice();
  // A saved printer that no longer exists leaves the QPrinter on the printer it started with; the
  // paper is still tried.
  if (!choice.Printer.isEmpty() && QueueState(choice.Printer).Exists) printer.setPrinterName(choice.Printer);
  if (choice.Media.isEmpty()) return;
  const QPrinterInfo info(printer);
  // Paper is matched by QPageSize key among the printer's supported sizes; no match leaves the
  // current page size.
  for (const QPageSize& size : info.supportedPageSizes())
    if (size.key() == choice.Media) {
      printer.setPageSize(size);
      break;
    }
}

void KeepPrinterChoice(const QPrinter& printer) {
  if (PrintsToFile(printer) || printer.printerName().isEmpty()) return;
  SavePrinterChoice({printer.printerName(), printer.pageLayout().pageSize().key()});
}

QString PrinterCaption(const QPrinter& printer) {
  if (PrintsToFile(printer)) return QStringLiteral("PDF file: ") + printer.outputFileName();
  const QString name = printer.printerName();
  return name.isEmpty() ? QStringLiteral("(no printer)") : name;
}

std::function<bool(QPrinter&, QWidget*)>& PrintSetupDialog() {
  // A function-local static, so a replacement assigned through the returned reference holds for
  // every later caller; an empty function makes RunPrintSetup answer false.
  static std::function<bool(QPrinter&, QWidget*)> dialog = [](QPrinter& printer, QWidget* parent) {
    // The print dialog chooses the printer and its paper without printing: its button says so.
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    if (auto* box = dialog.findChild<QDialogButtonBox*>())
      if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
  };
  return dialog;
}

bool RunPrintSetup(QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  ApplyPrinterChoice(printer);
  if (!PrintSetupDialog() || !PrintSetupDialog()(printer, parent)) return false;
  KeepPrinterChoice(printer);
  return true;
}

int PrintToPrinter(TmcPreview& preview, QPrinter& printer, int fromPage, int toPage, QWidget* parent) {
  TPrintRequest request;
  if (PrintsToFile(printer)) {
    request.OutputFile = printer.outputFileName();
  } else {
    // An empty printer name falls back to ChosenQueue, and copies are clamped to at least 1.
    request.Queue = printer.printerName().isEmpty() ? ChosenQueue() : printer.printerName();
    request.PreferredMedia = printer.pageLayout().pageSize().key();
    request.Copies = std::max(1, printer.copyCount());
  }
  request.Title = preview.Title;
  std::unique_ptr<TfmPrintProg> window;
  if (parent) {
    window = std::make_unique<TfmPrintProg>(parent);
    window->setWindowTitle(QStringLiteral("Printing..."));
    // The label counts the range, e.g. pages 3 to 5 read "Page: 0 of 3".
    window->lbProgress->setText(QStringLiteral("Page: 0 of %1").arg(std::max(0, toPage - fromPage + 1)));
    window->Start(toPage - fromPage + 1);
  }
  const TPrintResult result = PrintPreviewPages(preview, request, fromPage, toPage, [&](int done, int total) {
    // With no window the callback always answers true, so the job runs to the end.
    if (!window) return true;
    // Each page lets the window breathe: Stop ends the job after this page.
    return window->PageBreak(QStringLiteral("Page: %1 of %2").arg(done).arg(total), done, total);
  });
  if (window) window->Finish();
  // On failure the error is shown and 0 is answered, not result.Pages.
  if (!result.Ok()) {
    Messages().Error(result.Error);
    return 0;
  }
  return result.Pages;
}

}  // namespace mc
