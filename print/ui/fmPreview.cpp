/*
 * Shows recorded preview pages in a zoomable view with page navigation, and prints them or saves
 * them as a PDF after the caller's Regenerate callback has recorded every page again. The
 * TmcPreview object holds the pages and emits PageChange and NewPageAdded, which drive
 * UpdateNavigation, while TmcPreviewView draws them. Fit mode is held by the checked btnZToFit
 * button: resizing and the two-page toggle refit the view, and any other zoom clears the button.
 * The printer choice, the printer set-up and the PDF file name come from std::function members
 * that get their defaults here and can be replaced.
 */
#include "print/ui/fmPreview.h"

#include <QtGui/QAction>
#include <QtGui/QPageLayout>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtCore/QFileInfo>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "base/Messages.h"
#include "print/ui/mcPreviewView.h"


TfmPreview::TfmPreview(QWidget* parent)
    : QDialog(parent), preview_(std::make_unique<TmcPreview>()), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setObjectName(QStringLiteral("TfmPreview"));
  setWindowTitle(QStringLiteral("Print Preview"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  resize(900, 760);

  // Only the recorded page content is drawn, because the preview's own header, footer and margin
  // marks are switched off.
  preview_->Header.Visible = false;
  preview_->Footer.Visible = false;
  preview_->Margins.Visible = false;

  mcPreview = new TmcPreviewView(preview_.get(), this);
  mcPreview->setObjectName(QStringLiteral("mcPreview"));
  // Zoom is in percent, as act100 sets 100, and the view steps it by 20 between 20 and 400.
  mcPreview->MaxZoom = 400;
  mcPreview->MinZoom = 20;
  mcPreview->ZoomIncrement = 20;
  mcPreview->Shadow.Width = 2;

  // Each action is also added to the dialog so that its shortcut works in this window, including
  // Ctrl+P, Page Up and Page Down.
  auto action = [this](const QString& text, const char* name) {
    auto* a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    addAction(a);
    return a;
  };
  actPageAll = action(QStringLiteral("Page All"), "actPageAll");
  act100 = action(QStringLiteral("100%"), "act100");
  actWidth = action(QStringLiteral("Width"), "actWidth");
  actFirstPage = action(QStringLiteral("First Page"), "actFirstPage");
  actPrevPage = action(QStringLiteral("Prev Page"), "actPrevPage");
  actNextPage = action(QStringLiteral("Next Page"), "actNextPage");
  actLastPage = action(QStringLiteral("Last Page"), "actLastPage");
  actPrinterSetup = action(QStringLiteral("Printer Setup"), "actPrinterSetup");
  actPrint = action(QStringLiteral("Print"), "actPrint");
  actPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  actSavePdf = action(QStringLiteral("Save as PDF..."), "actSavePdf");
  actSavePdf->setToolTip(QStringLiteral("Save all pages as one PDF file"));
  actTwoPages = action(QStringLiteral("Two Pages"), "actTwoPages");
  actTwoPages->setCheckable(true);
  actTwoPages->setToolTip(QStringLiteral("Show the page and the next one side by side"));
  actPrevPage->setShortcut(QKeySequence(Qt::Key_PageUp));
  actNextPage->setShortcut(QKeySequence(Qt::Key_PageDown));

  auto button = [this](const QString& text, const char* name) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  };
  btnZToFit = button(QStringLiteral("Print Preview"), "btnZToFit");
  btnZToFit->setCheckable(true);
  btnZToFit->setChecked(true);
  btnZMinus = button(QStringLiteral("Zoom Out"), "btnZMinus");
  btnZPlus = button(QStringLiteral("Zoom In"), "btnZPlus");
  // These buttons take their text, enabled state and checked state from their actions, so
  // UpdateNavigation only has to enable or disable the actions.
  auto* btnPrevPage = button(QString(), "btnPrevPage");
  btnPrevPage->setDefaultAction(actPrevPage);
  auto* btnNextPage = button(QString(), "btnNextPage");
  btnNextPage->setDefaultAction(actNextPage);
  auto* btnTwoPages = button(QString(), "btnTwoPages");
  btnTwoPages->setDefaultAction(actTwoPages);
  auto* btnSetup = button(QString(), "btnPrinterSetup");
  btnSetup->setDefaultAction(actPrinterSetup);
  btnPrnLine = button(QStringLiteral("Print Cutting Line"), "btnPrnLine");
  btnPrnLine->setCheckable(true);
  auto* btnPrint = button(QString(), "btnPrint");
  btnPrint->setDefaultAction(actPrint);
  auto* btnSavePdf = button(QString(), "btnSavePdf");
  btnSavePdf->setDefaultAction(actSavePdf);
  auto* btClose = button(QStringLiteral("Close"), "btClose");
  pnDspPrt = new QLabel(this);
  pnDspPrt->setObjectName(QStringLiteral("pnDspPrt"));
  pnDspPrt->setFrameShape(QFrame::StyledPanel);

  auto* top = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{btnZToFit, btnZMinus, btnZPlus, btnPrevPage, btnNextPage, btnTwoPages, btnSetup,
                                                    btnPrnLine, btnPrint, btnSavePdf, btClose})
    top->addWidget(w);
  top->addStretch(1);
  top->addWidget(pnDspPrt);
  statusBar = new QStatusBar(this);
  statusBar->setObjectName(QStringLiteral("StatusBar"));
  statusBar->setSizeGripEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->addLayout(top);
  layout->addWidget(mcPreview, 1);
  layout->addWidget(statusBar);

  connect(actPageAll, &QAction::triggered, this, [this] {
    btnZToFit->setChecked(true);
    FitHeight();
  });
  // Clicking a checked checkable button unchecks it, so the click is routed through actPageAll,
  // which checks the button again and refits.
  connect(btnZToFit, &QToolButton::clicked, actPageAll, &QAction::trigger);
  connect(btnZPlus, &QToolButton::clicked, this, [this] {
    btnZToFit->setChecked(false);
    mcPreview->ZoomIn();
  });
  connect(btnZMinus, &QToolButton::clicked, this, [this] {
    btnZToFit->setChecked(false);
    mcPreview->ZoomOut();
  });
  connect(act100, &QAction::triggered, this, [this] {
    btnZToFit->setChecked(false);
    mcPreview->SetZoom(100);
  });
  connect(actWidth, &QAction::triggered, this, [this] {
    btnZToFit->setChecked(false);
    mcPreview->ZoomToWidth();
  });
  // FitHeight changes the zoom itself. fitting_ tells this handler that those changes come from
  // the fit, so the button stays checked.
  connect(mcPreview, &TmcPreviewView::ZoomChanged, this, [this](int, int) {
    // A zoom by the mouse releases the fit.
    if (!fitting_) btnZToFit->setChecked(false);
  });
  connect(actFirstPage, &QAction::triggered, this, [this] { preview_->FirstPage(); });
  connect(actPrevPage, &QAction::triggered, this, [this] { preview_->PrevPage(); });
  connect(actNextPage, &QAction::triggered, this, [this] { preview_->NextPage(); });
  connect(actLastPage, &QAction::triggered, this, [this] { preview_->LastPage(); });
  // Showing two pages changes the space each page gets, so a window in fit mode refits.
  connect(actTwoPages, &QAction::toggled, this, [this](bool on) {
    mcPreview->SetPagesShown(on ? 2 : 1);
    if (btnZToFit->isChecked()) FitHeight();
  });
  connect(actPrinterSetup, &QAction::triggered, this, &TfmPreview::PrinterSetup);
  connect(actPrint, &QAction::triggered, this, &TfmPreview::PrintPages);
  connect(actSavePdf, &QAction::triggered, this, &TfmPreview::SavePdf);
  connect(btnPrnLine, &QToolButton::toggled, this, &TfmPreview::SetPrintCuttingLine);
  connect(btClose, &QToolButton::clicked, this, &QDialog::close);
  // A page change, or a page added while pages are recorded, refreshes the actions and the status
  // line.
  connect(preview_.get(), &TmcPreview::PageChange, this, [this](int) { UpdateNavigation(); });
  connect(preview_.get(), &TmcPreview::NewPageAdded, this, [this] { UpdateNavigation(); });

  // The default print dialog also offers printing to a file.
  ChoosePrinter = [](QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
  };
  // Set-up answers false when no set-up dialog has been registered through mc::PrintSetupDialog.
  SetupPrinter = [](QPrinter& printer, QWidget* parent) {
    return mc::PrintSetupDialog() && mc::PrintSetupDialog()(printer, parent);
  };
  // Cancelling the dialog gives an empty string, which SavePdf treats as a cancel.
  ChoosePdfFile = [this](QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Save as PDF"), ProposedPdfName, QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  mc::ApplyPrinterChoice(*printer_);
  ShowPrinterName();
  UpdateNavigation();
}

TfmPreview::~TfmPreview() = default;

void TfmPreview::ShowPrinterName() { pnDspPrt->setText(mc::PrinterCaption(*printer_)); }

// Example: page 2 of 5 with NoteText "draft" gives "Page: 2 of 5 [draft]"; an empty note adds
// nothing.
QString TfmPreview::StatusText() const {
  QString text = QStringLiteral("Page: %1 of %2").arg(preview_->PageNumber()).arg(preview_->PageCount());
  if (!NoteText.isEmpty()) text += QStringLiteral(" [") + NoteText + QLatin1Char(']');
  return text;
}

// With one page or none, every navigation action is off. Otherwise First and Prev need a page
// before the current one, and Next and Last need one after it, so on page 1 of 3 only Next and
// Last are on.
void TfmPreview::UpdateNavigation() {
  const int page = preview_->PageNumber(), count = preview_->PageCount();
  if (count <= 1) {
    for (QAction* a : {actFirstPage, actPrevPage, actNextPage, actLastPage}) a->setEnabled(false);
  } else {
    actFirstPage->setEnabled(page > 1);
    actPrevPage->setEnabled(page > 1);
    actNextPage->setEnabled(page < count);
    actLastPage->setEnabled(page < count);
  }
  statusBar->showMessage(StatusText());
}

// The fit keeps the smaller of the height-fit and width-fit zooms. Example: if the height fit
// gives 80 and the width fit 120, the zoom goes back to 80; if the width fit gives 60, it stays at
// 60. fitting_ is set for the whole fit.
void TfmPreview::FitHeight() {
  fitting_ = true;
  mcPreview->ZoomToHeight();
  // A label wider than high (a roll's label laid across) fits by its width instead, so that
  // the whole page stays in view.
  const int byHeight = mcPreview->Zoom();
  mcPreview->ZoomToWidth();
  if (mcPreview->Zoom() > byHeight) mcPreview->SetZoom(byHeight);
  fitting_ = false;
}

// The fit happens here, once the view has its real size. The focus then goes to the page view.
void TfmPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitHeight();
  mcPreview->setFocus();
  UpdateNavigation();
}

// Only fit mode refits on a resize; a zoom chosen by hand is kept.
void TfmPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (btnZToFit && btnZToFit->isChecked()) FitHeight();
}

// This runs from the button's toggled signal or from a direct call. The button is set only when it
// differs, so the nested call that setChecked triggers through toggled finds them equal.
void TfmPreview::SetPrintCuttingLine(bool on) {
  if (btnPrnLine->isChecked() != on) btnPrnLine->setChecked(on);
  preview_->PrintCuttingLine = on;
  if (PrintCuttingLineChanged) PrintCuttingLineChanged(on);
}

// A cancelled or missing set-up leaves the printer, the kept choice and the caption unchanged.
void TfmPreview::PrinterSetup() {
  if (!SetupPrinter || !SetupPrinter(*printer_, this)) return;
  mc::KeepPrinterChoice(*printer_);
  ShowPrinterName();
}

// Orientation and document name are set before the dialog so that it shows them. A cancelled
// dialog returns with the window still open. After a choice the window hides, the pages are
// recorded again with printerAdjust true and the clipping setting, and the window closes whether
// regeneration fails or the pages are sent.
bool TfmPreview::PrintPages() {
  printer_->setPageOrientation(preview_->Orientation() == mcLandscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
  printer_->setDocName(preview_->Title);
  if (!ChoosePrinter || !ChoosePrinter(*printer_, this)) return false;
  // The printer chosen here is the next print's too.
  mc::KeepPrinterChoice(*printer_);
  ShowPrinterName();
  hide();
  preview_->ClippingEnabled = ClippingEnabledSetting;
  if (Regenerate && !Regenerate(*preview_, true)) {
    close();
    return false;
  }
  // This window is hidden by now, so the caller's top-level window is raised and hosts the
  // progress window; without a parent the hidden dialog itself is the parent.
  if (parentWidget()) parentWidget()->window()->raise();
  QWidget* progressParent = parentWidget() ? parentWidget()->window() : static_cast<QWidget*>(this);
  // Pages 1 to PageCount after regeneration, so the whole recorded set.
  const int sent = mc::PrintToPrinter(*preview_, *printer_, 1, preview_->PageCount(), progressParent);
  close();
  return sent > 0;
}

// Unlike printing, saving keeps the window open. The pages are recorded again without the printer
// correction, written, and then the status line and the view are refreshed for the new page set.
// Example: a returned name "labels" becomes "labels.pdf", while "labels.PDF" already has a suffix
// and is kept.
bool TfmPreview::SavePdf() {
  QString file = ChoosePdfFile ? ChoosePdfFile(this) : QString();
  if (file.isEmpty()) return false;
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
  // Every page, also when the preview showed only the first one.
  if (Regenerate && !Regenerate(*preview_, false)) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  const bool ok = preview_->SavePdf(file, &error);
  QApplication::restoreOverrideCursor();
  // SavePdf fills error when it fails, and that text is shown as an error message.
  if (!ok) mc::Messages().Error(error);
  UpdateNavigation();
  mcPreview->Render();
  return ok;
}
