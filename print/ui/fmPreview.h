#pragma once
// The print-preview window of the label designer: the recorded pages with page
// navigation and zoom, printing through the system print dialog, and saving all pages
// as one PDF file.
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>

#include "page/mcPreview.h"
#include "print/ui/PrintSetup.h"

class QAction;
class QLabel;
class QPrinter;
class QStatusBar;
class QToolButton;
class TmcPreviewView;

class TfmPreview : public QDialog {
  Q_OBJECT
 public:
  explicit TfmPreview(QWidget* parent = nullptr);
  ~TfmPreview() override;

  TmcPreview& Preview() { return *preview_; }
  TmcPreviewView* mcPreview = nullptr;
  QPrinter& Printer() { return *printer_; }

  // Shown in the status line after the page numbers, in brackets.
  QString NoteText;

  // Records the pages again for printed output (all pages; with the printer margin
  // correction when printerAdjust). Answers false when the run failed. Set by the caller.
  std::function<bool(TmcPreview& preview, bool printerAdjust)> Regenerate;
  // The system print dialog (replaced in tests). Answers whether to print.
  std::function<bool(QPrinter& printer, QWidget* parent)> ChoosePrinter;
  // The printer set-up dialog (replaced in tests).
  std::function<bool(QPrinter& printer, QWidget* parent)> SetupPrinter;
  // The file name for "Save as PDF" (replaced in tests); empty cancels. A name typed without
  // an extension gets ".pdf".
  std::function<QString(QWidget* parent)> ChoosePdfFile;
  // The name the PDF dialog proposes: the design's name with ".pdf".
  QString ProposedPdfName;
  // The "Print cutting line" option changed (the main window keeps it).
  std::function<void(bool on)> PrintCuttingLineChanged;
  // The clipping the preview's print run uses (the setting; printing does not keep the
  // exceptions a preview may have made).
  bool ClippingEnabledSetting = true;

  // The status text: "Page: n of m" and " [note]".
  QString StatusText() const;
  // Updates the navigation actions, the cover state and the status text.
  void UpdateNavigation();

  // The actions of the window.
  QAction* actPageAll = nullptr;
  QAction* act100 = nullptr;
  QAction* actWidth = nullptr;
  QAction* actFirstPage = nullptr;
  QAction* actPrevPage = nullptr;
  QAction* actNextPage = nullptr;
  QAction* actLastPage = nullptr;
  QAction* actPrinterSetup = nullptr;
  QAction* actPrint = nullptr;
  QAction* actSavePdf = nullptr;
  QAction* actTwoPages = nullptr;
  QToolButton* btnZToFit = nullptr;
  QToolButton* btnZMinus = nullptr;
  QToolButton* btnZPlus = nullptr;
  QToolButton* btnPrnLine = nullptr;
  QLabel* pnDspPrt = nullptr;
  QStatusBar* statusBar = nullptr;

  // "Print": the print dialog, then the pages again with the printer correction, sent to
  // the printer; the window closes. Answers whether pages were printed.
  bool PrintPages();
  // "Save as PDF": every page into one PDF file. Answers whether a file was written.
  bool SavePdf();
  void PrinterSetup();
  void SetPrintCuttingLine(bool on);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitHeight();
  void ShowPrinterName();
  std::unique_ptr<TmcPreview> preview_;
  std::unique_ptr<QPrinter> printer_;
  bool fitting_ = false;
};

