#pragma once
// The preview window of member list reports ("Print Preview"): the recorded report pages
// with page navigation, zoom, the printer set-up and printing. Printing records every page
// again (the preview may show only the first) and sends them to the current printer.
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>

#include "page/mcPreview.h"

class QAction;
class QLabel;
class QPrinter;
class QPushButton;
class QStatusBar;
class QStackedWidget;
class TmcPreviewView;

class TfmDataPreview : public QDialog {
  Q_OBJECT
 public:
  explicit TfmDataPreview(QWidget* parent = nullptr);
  ~TfmDataPreview() override;

  TmcPreview& Preview() { return *preview_; }
  QPrinter& Printer() { return *printer_; }
  TmcPreviewView* mcPreview = nullptr;

  // Records every page of the report again into the preview (set by the Data Print window);
  // answers false when it failed.
  std::function<bool(TmcPreview& preview)> Regenerate;
  // The report's title: the print job is "Kalbrix Report [" + ReportTitle + "]".
  QString ReportTitle;
  // The printer set-up dialog (replaced in tests).
  std::function<bool(QPrinter& printer, QWidget* parent)> SetupPrinter;

  QPushButton* btClose = nullptr;
  QPushButton* btPrint = nullptr;
  QPushButton* btNextPage = nullptr;
  QPushButton* btPrevPage = nullptr;
  QPushButton* btPrintSetup = nullptr;
  QPushButton* btnZPlus = nullptr;
  QPushButton* btnZMinus = nullptr;
  QPushButton* btZoomToFit = nullptr;  // "Real Size", a sticky button
  QLabel* imgPre = nullptr;
  QLabel* imgNext = nullptr;
  QLabel* pnDspPrt = nullptr;
  QStatusBar* statusBar = nullptr;
  QAction* actFirstPage = nullptr;
  QAction* actPrevPage = nullptr;
  QAction* actNextPage = nullptr;
  QAction* actLastPage = nullptr;

  // "Page: n of m".
  QString StatusText() const;
  // The page actions, the cover images and the status text.
  void UpdateNavigation();
  // Whether the cover image hides its arrow button.
  bool CoverShown(const QLabel* image) const;
  // "Print": every page again, sent to the current printer; the window closes. Answers the
  // pages sent.
  int PrintAll();
  void PrintSetup();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitHeight();
  void ShowPrinterName();
  std::unique_ptr<TmcPreview> preview_;
  std::unique_ptr<QPrinter> printer_;
  QStackedWidget* prevStack_ = nullptr;
  QStackedWidget* nextStack_ = nullptr;
};
