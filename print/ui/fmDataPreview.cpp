/*
 * A maximized preview dialog over a TmcPreview and a QPrinter it owns. Page moves go through four
 * actions that the arrow buttons trigger. Every page change or new page runs UpdateNavigation
 * again, which enables the actions and swaps an arrow button for a greyed picture at either end.
 * Zoom follows the window height while "Real Size" is checked, or keeps a manual level set by the
 * zoom buttons. PrintAll hides the dialog, can regenerate every page through Regenerate, sends
 * them to the printer, and then closes.
 */
#include "print/ui/fmDataPreview.h"

#include <QtGui/QAction>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include "print/ui/PrintSetup.h"
#include "print/ui/fmPreview.h"
#include "print/ui/mcPreviewView.h"

TfmDataPreview::TfmDataPreview(QWidget* parent)
    : QDialog(parent), preview_(std::make_unique<TmcPreview>()), printer_(std::make_unique<QPrinter>()) {
  setObjectName(QStringLiteral("TfmDataPreview"));
  setWindowTitle(QStringLiteral("Print Preview"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  setMinimumSize(610, 550);
  setWindowState(windowState() | Qt::WindowMaximized);
  preview_->Margins.Visible = false;

  mcPreview = new TmcPreviewView(preview_.get(), this);
  mcPreview->setObjectName(QStringLiteral("mcPreview"));
  mcPreview->MaxZoom = 400;
  mcPreview->Shadow.Width = 2;

  // Actions are added to the dialog itself, so their PageUp, PageDown, Ctrl+Home and Ctrl+End
  // shortcuts work without any menu or toolbar.
  auto action = [this](const QString& text, const char* name) {
    auto* a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    addAction(a);
    return a;
  };
  actFirstPage = action(QStringLiteral("First Page"), "actFirstPage");
  actPrevPage = action(QStringLiteral("Prev Page"), "actPrevPage");
  actNextPage = action(QStringLiteral("Next Page"), "actNextPage");
  actLastPage = action(QStringLiteral("Last Page"), "actLastPage");
  actPrevPage->setShortcut(QKeySequence(Qt::Key_PageUp));
  actNextPage->setShortcut(QKeySequence(Qt::Key_PageDown));
  actFirstPage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
  actLastPage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));

  auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // With autoDefault off, pressing Enter does not click whichever of these buttons has focus.
    b->setAutoDefault(false);
    return b;
  };
  btClose = button(QStringLiteral("Close"), "btClose");
  btPrint = button(QStringLiteral("Print"), "btPrint");
  btPrevPage = button(QStringLiteral("Prev Page"), "btPrevPage");
  btNextPage = button(QStringLiteral("Next Page"), "btNextPage");
  btPrintSetup = button(QStringLiteral("Print Setup"), "btPrintSetup");
  btnZPlus = button(QStringLiteral("Zoom in"), "btnZPlus");
  btnZMinus = button(QStringLiteral("Zoom out"), "btnZMinus");
  btZoomToFit = button(QStringLiteral("Real Size"), "btZoomToFit");
  // Real Size starts checked, so resizing fits the page height until a zoom button unchecks it.
  btZoomToFit->setCheckable(true);
  btZoomToFit->setChecked(true);
  btPrevPage->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
  btNextPage->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));

  // The images that cover an arrow button while its page is not there.
  auto cover = [this](QPushButton* arrow, QStyle::StandardPixmap pixmap, const char* name, QLabel*& image) {
    auto* stack = new QStackedWidget(this);
    image = new QLabel(stack);
    image->setObjectName(QLatin1String(name));
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(style()->standardIcon(pixmap).pixmap(16, QIcon::Disabled));
    image->setToolTip(arrow->text());
    stack->addWidget(arrow);
    stack->addWidget(image);
    stack->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    stack->setFixedSize(arrow->sizeHint());
    return stack;
  };
  prevStack_ = cover(btPrevPage, QStyle::SP_ArrowLeft, "imgPre", imgPre);
  nextStack_ = cover(btNextPage, QStyle::SP_ArrowRight, "imgNext", imgNext);

  pnDspPrt = new QLabel(this);
  pnDspPrt->setObjectName(QStringLiteral("pnDspPrt"));
  pnDspPrt->setFrameShape(QFrame::StyledPanel);

  auto* top = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{btClose, btPrint, prevStack_, nextStack_, btPrintSetup, btnZPlus,
                                                    btnZMinus, btZoomToFit})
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

  // The buttons only trigger the actions, so a click and a shortcut take one path and share the
  // same enabled state.
  connect(btPrevPage, &QPushButton::clicked, actPrevPage, &QAction::trigger);
  connect(btNextPage, &QPushButton::clicked, actNextPage, &QAction::trigger);
  connect(actFirstPage, &QAction::triggered, this, [this] { preview_->FirstPage(); });
  connect(actPrevPage, &QAction::triggered, this, [this] { preview_->PrevPage(); });
  connect(actNextPage, &QAction::triggered, this, [this] { preview_->NextPage(); });
  connect(actLastPage, &QAction::triggered, this, [this] { preview_->LastPage(); });
  connect(btZoomToFit, &QPushButton::clicked, this, [this] {
    // Clicking a checkable button toggles it, so it is checked again here; a click while checked
    // still refits instead of turning fitting off.
    btZoomToFit->setChecked(true);
    FitHeight();
  });
  connect(btnZPlus, &QPushButton::clicked, this, [this] {
    btZoomToFit->setChecked(false);
    mcPreview->ZoomIn();
  });
  connect(btnZMinus, &QPushButton::clicked, this, [this] {
    btZoomToFit->setChecked(false);
    mcPreview->ZoomOut();
  });
  connect(btPrintSetup, &QPushButton::clicked, this, &TfmDataPreview::PrintSetup);
  connect(btPrint, &QPushButton::clicked, this, &TfmDataPreview::PrintAll);
  connect(btClose, &QPushButton::clicked, this, &QDialog::close);
  connect(preview_.get(), &TmcPreview::PageChange, this, [this](int) { UpdateNavigation(); });
  connect(preview_.get(), &TmcPreview::NewPageAdded, this, [this] { UpdateNavigation(); });

  // By default setup goes through the shared PrintSetupDialog; a caller can replace SetupPrinter
  // for this window alone.
  SetupPrinter = [](QPrinter& printer, QWidget* parent) {
    return mc::PrintSetupDialog() && mc::PrintSetupDialog()(printer, parent);
  };
  // The kept choice is applied before the caption is set, so the panel names the saved printer.
  mc::ApplyPrinterChoice(*printer_);
  ShowPrinterName();
  FitHeight();
  UpdateNavigation();
}

TfmDataPreview::~TfmDataPreview() = default;

void TfmDataPreview::ShowPrinterName() { pnDspPrt->setText(mc::PrinterCaption(*printer_)); }

QString TfmDataPreview::StatusText() const {
  return QStringLiteral("Page: %1 of %2").arg(preview_->PageNumber()).arg(preview_->PageCount());
}

// Any label other than imgPre is looked up in nextStack_.
bool TfmDataPreview::CoverShown(const QLabel* image) const {
  const QStackedWidget* stack = image == imgPre ? prevStack_ : nextStack_;
  return stack->currentWidget() == image;
}

// Cases, with count pages: 0 or 1 turns all four actions off and shows both pictures; page 1 of 3
// turns first and prev off and shows the left picture; page 3 of 3 turns next and last off and
// shows the right picture; page 2 of 3 shows and enables both buttons.
void TfmDataPreview::UpdateNavigation() {
  const int page = preview_->PageNumber(), count = preview_->PageCount();
  bool pre = false, next = false;
  if (count <= 1) {
    for (QAction* a : {actFirstPage, actPrevPage, actNextPage, actLastPage}) a->setEnabled(false);
    pre = next = true;
  } else if (page <= 1) {
    actFirstPage->setEnabled(false);
    actPrevPage->setEnabled(false);
    actNextPage->setEnabled(true);
    actLastPage->setEnabled(true);
    pre = true;
  } else {
    actFirstPage->setEnabled(true);
    actPrevPage->setEnabled(true);
    actNextPage->setEnabled(page < count);
    actLastPage->setEnabled(page < count);
    // The right picture shows only from the last page on (page >= count).
    next = page >= count;
  }
  btPrevPage->setEnabled(actPrevPage->isEnabled());
  btNextPage->setEnabled(actNextPage->isEnabled());
  prevStack_->setCurrentWidget(pre ? static_cast<QWidget*>(imgPre) : btPrevPage);
  nextStack_->setCurrentWidget(next ? static_cast<QWidget*>(imgNext) : btNextPage);
  statusBar->showMessage(StatusText());
}

void TfmDataPreview::FitHeight() { mcPreview->ZoomToHeight(); }

// Fits the height and gives the view keyboard focus each time the dialog is shown.
void TfmDataPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitHeight();
  mcPreview->setFocus();
  UpdateNavigation();
}

void TfmDataPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // While checked, the height fit follows the new size; otherwise SetZoom with the current zoom
  // applies the manual level again at the new size.
  if (btZoomToFit && btZoomToFit->isChecked())
    FitHeight();
  else if (mcPreview)
    mcPreview->SetZoom(mcPreview->Zoom());
}

void TfmDataPreview::PrintSetup() {
  // With no setup function or a cancelled dialog, the printer, the caption and the saved choice
  // stay as they were.
  if (!SetupPrinter || !SetupPrinter(*printer_, this)) return;
  mc::KeepPrinterChoice(*printer_);
  ShowPrinterName();
}

int TfmDataPreview::PrintAll() {
  // Hidden first and closed at the end whatever happens; the answer is the number of pages sent.
  hide();
  int sent = 0;
  // Every page, also when the preview showed only the first one.
  if (!Regenerate || Regenerate(*preview_)) {
    preview_->Title = QStringLiteral("Kalbrix Report [") + ReportTitle + QLatin1Char(']');
    if (parentWidget()) parentWidget()->window()->raise();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The range is every page, 1 to PageCount; the wait cursor is pushed around the send and
    // restored afterwards.
    sent = mc::PrintToPrinter(*preview_, *printer_, 1, preview_->PageCount(), this);
    QApplication::restoreOverrideCursor();
  }
  close();
  return sent;
}
