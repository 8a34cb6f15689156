#pragma once
// "Print Setup": the printer and its paper chosen in the system print dialog, kept in the
// settings and given to every printer the program makes (the preview's, "Test Print"'s,
// the next run's). Printing a preview onto a QPrinter goes through the print job of
// print/mcPrintJob.h with a progress window and Stop.
#include <QtCore/QString>
#include <functional>

class QPrinter;
class QWidget;
class TmcPreview;

namespace mc {
// The printer and paper kept in the settings, put on a printer (a printer that has gone
// leaves the print server's default).
void ApplyPrinterChoice(QPrinter& printer);
// Keeps the printer's queue and paper in the settings (a PDF file is not kept).
void KeepPrinterChoice(const QPrinter& printer);
// What the preview shows as the printer: its queue name, "PDF file: NAME", or "(no printer)".
QString PrinterCaption(const QPrinter& printer);
// The dialog "Print Setup" runs (the system print dialog; tests replace it).
std::function<bool(QPrinter& printer, QWidget* parent)>& PrintSetupDialog();
// File menu "Print Setup": the dialog on the kept choice; OK keeps the new one.
bool RunPrintSetup(QWidget* parent);

// Sends pages from .. to of a preview to a printer (its queue, copies and paper, or the PDF
// file it names) with a progress window "Page n of N" and Stop (parent: the window it
// centres on; none shows no window). Errors are shown. Answers the pages sent.
int PrintToPrinter(TmcPreview& preview, QPrinter& printer, int fromPage, int toPage, QWidget* parent = nullptr);
}  // namespace mc
