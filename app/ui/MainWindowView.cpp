// The main window's view: the Tools menu ("Environment Options") and the View menu (the
// position window), the settings that show or hide its parts, the status line.
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

#include "base/Folders.h"
#include "base/MCUtils.h"
#include "sheet/SheetSummary.h"
#include "app/ui/ClipArtPathDialog.h"
#include "app/ui/EnvOptionsDialog.h"
#include "data/ui/MemberGrid.h"
#include "designer/ui/MCDesignerView.h"
#include "objects/MCImage.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"
#include "app/ui/DesignerCommands.h"
#include "designer/MCDesigner.h"
#include "designer/ui/PositionWindow.h"

namespace mc {

// Expects the toolbars, positionWindow_ and dataGrid_ to exist already. CreateZoomCommands later
// finds the View menu by object name, so it must run after this.
void TfmMain::CreateViewCommands() {
  QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools(&T)"));
  tools->setObjectName(QStringLiteral("mnTools"));
  QAction* options = MakeCommand(this, "EnvironmentOptionsCmd");
  connect(options, &QAction::triggered, this, &TfmMain::EnvironmentOptions);
  QAction* clipArtPath = MakeCommand(this, "ClipArtPathCmd");
  connect(clipArtPath, &QAction::triggered, this, [this] {
    // Only an accepted dialog passes the new folder on, both to the designer and to the folder
    // that all images share.
    if (RunClipArtPathDialog(Env, this)) {
      designer_->ClipArtFolder = Env.ClipArtFolder;
      TMCImage::ClipArtFolder = Env.ClipArtFolder;
    }
  });
  tools->addAction(options);
  tools->addAction(clipArtPath);
  // Skipped when there is no File menu; when FileNewWorkCmd is not found, Qt appends the entries
  // instead.
  if (QMenu* file = menuBar()->findChild<QMenu*>(QStringLiteral("mnFile"))) {
    // In the File menu too, before the wizard.
    QAction* before = findChild<QAction*>(QStringLiteral("FileNewWorkCmd"));
    file->insertAction(before, options);
    file->insertAction(before, clipArtPath);
    file->insertSeparator(before);
  }

  showPositionWindowCmd_ = MakeCommand(this, "ShowPositionWindowCmd");
  // Connected to toggled rather than triggered, so a setChecked from code, such as the close
  // handler below or ApplyEnvironment, also shows or hides the window.
  connect(showPositionWindowCmd_, &QAction::toggled, this, [this](bool on) { positionWindow_->setVisible(on); });
  connect(positionWindow_, &TfmPosition::Closed, this, [this] { showPositionWindowCmd_->setChecked(false); });
  QMenu* view = menuBar()->addMenu(QStringLiteral("View(&V)"));
  view->setObjectName(QStringLiteral("mnView"));

  // The toggles of the window's parts (tags 1-7); each shows its part's state.
  auto toggle = [this, view](const char* name, auto show) {
    QAction* a = MakeCommand(this, name);
    connect(a, &QAction::toggled, this, show);
    view->addAction(a);
    return a;
  };
  toggle("ShowBasicToolbarCmd", [this](bool on) { basicToolbar_->setVisible(on); });
  toggle("ShowFontToolbarCmd", [this](bool on) { fontToolbar_->setVisible(on); });
  toggle("ShowDrawingToolbarCmd", [this](bool on) { drawingToolbar_->setVisible(on); });
  toggle("ShowStatuslineCmd", [this](bool on) { statusBar()->setVisible(on); });
  view->addAction(Cmd("ShowRulerCmd"));  // the designer's
  // The wish is stored in Env either way, but the grid appears only while a member table is
  // active.
  toggle("ShowDataWindowCmd", [this](bool on) {
    Env.ShowDataWindow = on;
    dataGrid_->setVisible(on && dm_->tbActiveMember.Active());
  });
  view->addAction(showPositionWindowCmd_);
  // The toolbars closed from their own context menu uncheck their command.
  for (const auto& entry : {std::pair{basicToolbar_, "ShowBasicToolbarCmd"}, std::pair{fontToolbar_, "ShowFontToolbarCmd"},
                            std::pair{drawingToolbar_, "ShowDrawingToolbarCmd"}}) {
    QToolBar* bar = entry.first;
    QAction* a = findChild<QAction*>(QLatin1String(entry.second));
    // Hides the toolbar's own show/hide action, so these commands stay the only toggles.
    bar->toggleViewAction()->setVisible(false);
    // isVisibleTo(this) judges visibility relative to the main window, so hiding the whole window
    // leaves the commands checked.
    connect(bar, &QToolBar::visibilityChanged, a, [this, bar, a](bool) { a->setChecked(bar->isVisibleTo(this)); });
  }
  // The ruler unit: radio items here and in the options menu of the ruler corner.
  QMenu* units = view->addMenu(QStringLiteral("눈금자 단위(&U)"));
  units->setObjectName(QStringLiteral("mnRulerUnit"));
  for (const char* name : {"RulerUnitMMCmd", "RulerUnitInchCmd"}) units->addAction(Cmd(name));
}

// Also fills the basic toolbar, so the edit and data commands must exist before this runs.
void TfmMain::CreateZoomCommands() {
  QMenu* view = menuBar()->findChild<QMenu*>(QStringLiteral("mnView"));
  QAction* minus = Cmd("ZoomMinusCmd");
  QAction* plus = Cmd("ZoomPlusCmd");
  QAction* real = Cmd("ZoomRealCmd");
  QAction* fit = Cmd("ZoomFitCmd");
  view->addSeparator();
  for (QAction* a : {minus, plus, real, fit}) view->addAction(a);

  // The zoom menu: the drop-down of the real-size button.
  popupZoom_ = new QMenu(this);
  popupZoom_->setObjectName(QStringLiteral("PopupZoom"));
  auto* zoomGroup = new QActionGroup(this);
  // One checkable item per zoom step, exclusive within zoomGroup; each item's data holds its
  // percent.
  for (const int percent : ZoomMenuSteps()) {
    QAction* a = popupZoom_->addAction(QStringLiteral("%1%").arg(percent));
    a->setObjectName(QStringLiteral("pmZoom%1").arg(percent));
    a->setData(percent);
    a->setCheckable(true);
    zoomGroup->addAction(a);
    connect(a, &QAction::triggered, this, [this, percent] { SetZoom(percent); });
  }
  connect(popupZoom_, &QMenu::aboutToShow, this, [this] {
    // The checks are refreshed each time the menu opens, from the current zoom; for example, at
    // zoom 150 the "150%" item is the one checked.
    for (QAction* a : popupZoom_->actions()) a->setChecked(a->data().toInt() == ZoomState().Zoom);
  });
  basicToolbar_->addSeparator();
  basicToolbar_->addAction(minus);
  auto* realButton = new QToolButton(this);
  realButton->setObjectName(QStringLiteral("btnZoomReal"));
  realButton->setDefaultAction(real);
  realButton->setMenu(popupZoom_);
  // Clicking the button runs real size, and its arrow opens the zoom menu.
  realButton->setPopupMode(QToolButton::MenuButtonPopup);
  realButton->setToolTip(QStringLiteral("Real Size(100%)"));
  basicToolbar_->addWidget(realButton);
  basicToolbar_->addAction(plus);
  basicToolbar_->addAction(fit);

  // The rest of the basic toolbar: editing and the records of the open data file.
  basicToolbar_->addSeparator();
  for (QAction* a : {editUndoCmd_, editRedoCmd_, editCutCmd_, editCopyCmd_, editPasteCmd_}) basicToolbar_->addAction(a);
  basicToolbar_->addSeparator();
  for (QAction* a : {dataFirstCmd_, dataPrevCmd_, dataNextCmd_, dataLastCmd_, dataCurrentCmd_}) basicToolbar_->addAction(a);

  // The options menu under the ruler corner button.
  popupOption_ = new QMenu(this);
  popupOption_->setObjectName(QStringLiteral("PopupOption"));
  popupOption_->addMenu(drawingMenu_);
  QAction* ruler = findChild<QAction*>(QStringLiteral("ShowRulerCmd"));
  popupOption_->addAction(ruler);
  QMenu* units = popupOption_->addMenu(QStringLiteral("Unit Ruler(&U)"));
  units->setObjectName(QStringLiteral("mnOptionUnit"));
  units->addAction(findChild<QAction*>(QStringLiteral("OptionUnitMMCmd")));
  units->addAction(findChild<QAction*>(QStringLiteral("OptionUnitInchCmd")));
  popupOption_->addAction(changeSheetCmd_);
  popupOption_->addSeparator();
  for (QAction* a : {minus, plus, real, fit}) popupOption_->addAction(a);
  if (auto* corner = findChild<QToolButton*>(QStringLiteral("btnOption"))) {
    corner->setIcon(QIcon::fromTheme(QStringLiteral("configure")));
    corner->setToolTip(QStringLiteral("Options"));
    // Opens the menu at the button's bottom-left corner, in screen coordinates.
    connect(corner, &QToolButton::clicked, this,
            [this, corner] { popupOption_->popup(corner->mapToGlobal(QPoint(0, corner->height()))); });
  }
  popupDesigner_->addSeparator();
  popupDesigner_->addAction(ruler);

  // The window's eventFilter then receives the design view's viewport events.
  view_->viewport()->installEventFilter(this);
}

// The zoom state lives in designerCommands_, and these methods only forward to it.
const TZoomSteps& TfmMain::ZoomState() const { return designerCommands_->Zoom(); }
void TfmMain::SetZoom(int zoom) { designerCommands_->SetZoom(zoom); }
void TfmMain::ZoomPlus() { designerCommands_->ZoomPlus(); }
void TfmMain::ZoomMinus() { designerCommands_->ZoomMinus(); }
void TfmMain::ZoomToFit() { designerCommands_->ZoomToFit(); }
void TfmMain::ZoomAt(bool in, const QPoint& point) { designerCommands_->ZoomAt(in, point); }

void TfmMain::CreateStatusLine() {
  const int widths[3] = {400, 120, 130};
  for (int i = 0; i < 3; ++i) {
    status_[i] = new QLabel(this);
    status_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
    // Panel 0 has no minimum width and takes the spare width; panels 1 and 2 stay permanent at the
    // right edge with fixed minimums.
    status_[i]->setMinimumWidth(i == 0 ? 0 : widths[i]);
    if (i == 0)
      statusBar()->addWidget(status_[i], 1);
    else
      statusBar()->addPermanentWidget(status_[i]);
  }
  status_[1]->setText(QStringLiteral("Current Data : 0 / 0"));
  // Panel 2 follows the ruler position the designer reports, with each coordinate formatted to 2
  // places.
  connect(designer_, &TmcDesigner::SetRulerPosition, this, [this](double x, double y) {
    status_[2]->setText(QStringLiteral("X: %1  Y: %2").arg(FormatNumber(x, 2), FormatNumber(y, 2)));
  });
}

// panel must be 0, 1 or 2; there is no bounds check.
QString TfmMain::StatusText(int panel) const { return status_[panel]->text(); }

void TfmMain::UpdateSheetSummary() {
  if (DesignFileName.isEmpty() || !designer_->HasDesign()) {
    status_[0]->clear();
    return;
  }
  // Commands are updated after every edit: the catalog is asked only when the paper changes.
  const QString& code = designer_->SheetInfo.SheetCode;
  // Example: after an edit on the same sheet, the code is unchanged and the cached unit is not
  // null, so the catalog is not opened again.
  if (code != summaryCode_ || summaryUnit_.isNull()) {
    summaryCode_ = code;
    summaryUnit_ = TCatalog(CatalogFileName()).DisplayUnit(code);
    // A missing unit is stored as a non-null empty string, so the check above does not ask the
    // catalog again on every update.
    if (summaryUnit_.isNull()) summaryUnit_ = QLatin1String("");
  }
  status_[0]->setText(SheetSummary(designer_->SheetInfo, designer_->Sheet.CatalogLabel, summaryUnit_));
}

// Pushes Env into the designer and the window's parts; it runs again after the options dialog is
// saved.
void TfmMain::ApplyEnvironment() {
  designer_->SetClipToLabel(Env.ClippingScreenEnabled);
  designer_->SetMaxUndoLevel(Env.MaxUndoLevel);
  designer_->SetTextGuides(Env.ShowTextBorder, Env.TextBorderLength, static_cast<TColor>(Env.TextBorderColor));
  designer_->SetShowRuler(Env.ShowRuler);
  basicToolbar_->setVisible(Env.ShowBasicToolbar);
  fontToolbar_->setVisible(Env.ShowFontToolbar);
  drawingToolbar_->setVisible(Env.ShowDrawingToolbar);
  statusBar()->setVisible(Env.ShowStatusline);
  // The toggles show the saved states.
  const std::pair<const char*, bool> checks[] = {
      {"ShowBasicToolbarCmd", Env.ShowBasicToolbar}, {"ShowFontToolbarCmd", Env.ShowFontToolbar},
      {"ShowDrawingToolbarCmd", Env.ShowDrawingToolbar}, {"ShowStatuslineCmd", Env.ShowStatusline},
      {"ShowRulerCmd", Env.ShowRuler}, {"ShowDataWindowCmd", Env.ShowDataWindow}};
  // setChecked emits toggled only when the state changes; in that case the toggle handlers run
  // again with the same Env value, which also shows or hides the data window.
  for (const auto& [name, on] : checks)
    if (auto* a = findChild<QAction*>(QLatin1String(name))) a->setChecked(on);
  designerCommands_->ShowRulerUnit();
}

void TfmMain::EnvironmentOptions() {
  TfrmEnvSet dialog(Env, this);
  // The dialog gets the current sheet only when a design is open and its sheet has a catalog
  // label.
  if (designer_->HasDesign() && !designer_->Sheet.CatalogLabel.isEmpty())
    dialog.SetCurrentSheet(TSheetNames{designer_->Sheet.CatalogCompany, designer_->Sheet.CatalogType,
                                       designer_->Sheet.CatalogLabel});
  dialog.exec();
  if (dialog.Saved()) {
    // The folders are resolved before DesignFolder is copied, so the window takes the resolved
    // path.
    Env.ResolveFolders();
    Env.ResolveDefaultFolders();
    DesignFolder = Env.DesignFolder;
    ApplyEnvironment();
  }
}

}  // namespace mc
