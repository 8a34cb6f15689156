/*
 * Builds the main window and keeps its commands enabled. It sets up the icon theme, makes QActions
 * from the command list, and lays out the rulers, the design view and the member grid. It also
 * loads settings and recent lists, opens the first design when the window is first shown, and
 * stores the view settings on close. The constructor's order matters: CreateCentral makes the
 * designer commands that later steps look up, and CollectCommands must follow every Create step.
 * Enabling works in two steps: CommandState merges the designer's state with what the window
 * knows, and ApplyCommandStates runs each collected row's rule against that state.
 */
#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QMenuBar>
#include <QtGui/QScreen>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <stdexcept>

#include "base/Messages.h"
#include "app/Startup.h"
#include "data/ui/MemberGrid.h"
#include "print/mcPrintEngine.h"
#include "catalog/ui/fmSelectSheet.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCDesignerView.h"
#include "objects/MCImage.h"
#include "data/DataCommands.h"
#include "designer/ui/MCRuler.h"
#include "designer/ui/PositionWindow.h"
#include "app/ui/DesignerCommands.h"

namespace mc {

// A null or empty name gives an empty icon. A leading ':' marks a Qt resource path. Any other name
// is looked up in the icon themes that UseIconTheme sets up.
QIcon CommandIcon(const char* icon) {
  if (!icon || !*icon) return {};
  if (icon[0] == ':') return QIcon(QLatin1String(icon));
  return QIcon::fromTheme(QLatin1String(icon));
}

void UseIconTheme() {
  // The themes of the system's data folders (platforms without a desktop theme know none).
  QStringList paths = QIcon::themeSearchPaths();
  // For each generic data folder D, D/icons is added only if it exists and is not already listed,
  // so repeated calls add no duplicates.
  for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    const QString icons = QDir(dir).filePath(QStringLiteral("icons"));
    if (!paths.contains(icons) && QFileInfo(icons).isDir()) paths << icons;
  }
  QIcon::setThemeSearchPaths(paths);
  // The desktop's icon theme; without one, or for names it lacks, the installed Breeze theme.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
    QIcon::setThemeName(QStringLiteral("breeze"));
  if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
}

// Builds an action only from its command row, so a caption or key changed in the list shows up
// here without further edits.
QAction* MakeCommand(QObject* owner, const char* name) {
  // Caption, shortcuts, hint, icon, tag and check state come from the command list only.
  const TCommandRow* row = FindCommandRow(QLatin1String(name));
  // A name missing from the list throws while the window is being built, so a misspelt command
  // name fails at startup rather than leaving a dead action.
  if (!row) throw std::logic_error(std::string("no command row ") + name);
  auto* a = new QAction(QString::fromUtf8(row->Caption), owner);
  a->setObjectName(QLatin1String(name));
  QList<QKeySequence> keys;
  // Both keys go into one shortcut list, with the primary one first; empty entries are skipped, so
  // a row with no keys gets no shortcuts at all.
  for (const char* key : {row->Shortcut, row->OtherShortcut})
    if (key && *key) keys << QKeySequence(QLatin1String(key));
  if (!keys.isEmpty()) a->setShortcuts(keys);
  if (*row->Hint) {
    a->setStatusTip(QString::fromUtf8(row->Hint));
    // The ampersand is stripped from the caption before the hint is added: a caption "&Undo" with
    // hint "Undo the last step" gives the tooltip "Undo: Undo the last step".
    a->setToolTip(a->text().remove(QLatin1Char('&')) + QStringLiteral(": ") + QString::fromUtf8(row->Hint));
  }
  a->setIcon(CommandIcon(row->Icon));
  a->setIconVisibleInMenu(true);
  // A tag of 0 stores no data at all, so readers of data() see an invalid QVariant for untagged
  // commands.
  if (row->Tag != 0) a->setData(row->Tag);
  if (row->Checkable) a->setCheckable(true);
  if (row->Hidden) a->setVisible(false);
  return a;
}

// Picks the caption in this order: an explicit caption first, then the alias row of that name,
// then the command's own text. Only the enabled state keeps following the command afterwards; the
// icon and status tip are copied once.
QAction* MenuAlias(QObject* owner, QAction* command, const char* name, const QString& caption) {
  const TAliasRow* row = caption.isEmpty() ? FindAliasRow(QLatin1String(name)) : nullptr;
  auto* item = new QAction(row                 ? QString::fromUtf8(row->Caption)
                           : caption.isEmpty() ? command->text()
                                               : caption,
                           owner);
  item->setObjectName(QLatin1String(name));
  // Keeps the command's object name on the alias so that the command an entry stands for can be
  // found by name.
  item->setProperty("command", command->objectName());
  item->setIcon(command->icon());
  item->setStatusTip(command->statusTip());
  item->setEnabled(command->isEnabled());
  QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
  // The item is the receiver, so this connection ends when the item is destroyed.
  QObject::connect(command, &QAction::changed, item, [command, item] { item->setEnabled(command->isEnabled()); });
  return item;
}

TfmMain::TfmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("fmMain"));
  UseIconTheme();
  designer_ = new TmcDesigner(this);
  dm_ = std::make_unique<TfmDM>();
  dm_->OpenCatalog();  // a failure has been reported; the program checks CatalogOpen()
  printSettings_ = std::make_unique<TmcPrintSettings>();
  CreateCentral();
  CreateFileCommands();
  CreateDataCommands();
  CreateEditCommands(CreateFormatCommands());
  CreateViewCommands();
  CreateZoomCommands();
  CreateImageCommands();
  CreateHelpCommands();
  ArrangeMenus();
  CreateStatusLine();
  CollectCommands();
  LoadEnvironment();
  connect(designer_, &TmcDesigner::ChangeModified, this, &TfmMain::UpdateCommands);
  PrepareDesigner();
  LoadRecentLists();
  const QStringList args = QCoreApplication::arguments();
  // Only the first argument is taken, and only when it is not an option; for example, "prog -x
  // file" opens no file.
  if (args.size() > 1 && !args[1].startsWith(QLatin1Char('-'))) commandLineFile_ = args[1];
  UpdateTitle();
  UpdateCommands();
  UpdateDataCommandStates();
  RestorePlace();
}

void TfmMain::CollectCommands() {
  // The window's own commands; the designer's are enabled by their owner.
  for (const TCommandRow& row : CommandRows()) {
    // The designer's commands are skipped here because TmcDesignerCommands::Apply enables them.
    // Only actions that are direct children of the window are found, so rows without a
    // window-owned action are left out.
    if (designerCommands_->Command(row.Name)) continue;
    if (auto* a = findChild<QAction*>(QLatin1String(row.Name), Qt::FindDirectChildrenOnly)) commands_.emplace_back(&row, a);
  }
}

TCommandState TfmMain::CommandState() const {
  // The designer's own state, then what the window adds: the design's file name, the member
  // table and the help pages.
  TCommandState s = designerCommands_->State();
  // An unsaved, unnamed design counts as no design for the Design rule, even while a sheet is
  // shown.
  s.Design = s.Surface && !DesignFileName.isEmpty();
  s.TableOpen = dm_->tbActiveMember.Active();
  s.Data = UpdateDataCommands(&dm_->tbActiveMember);
  s.HelpFound = helpFound_;
  return s;
}

void TfmMain::ApplyCommandStates() {
  if (commands_.empty()) return;  // still being built
  const TCommandState state = CommandState();
  for (const auto& [row, action] : commands_) action->setEnabled(CommandEnabled(row->Rule, state));
  designerCommands_->Apply(state);
  // The record entries of the popup menus are hidden, not just disabled, while no member table is
  // open.
  for (QAction* item : popupRecordItems_) item->setVisible(state.TableOpen);
}

// Removes and appends each listed menu in turn, so the listed menus end up last and in this order.
// Menus not in the list stay in front, in their earlier order.
void TfmMain::ArrangeMenus() {
  QMenuBar* bar = menuBar();
  const QList<QAction*> present = bar->actions();
  for (const char* name : {"mnFile", "mnEdit", "mnView", "mnDesign", "mnDatabase", "mnImage", "mnTools", "mnHelp"}) {
    for (QAction* a : present) {
      if (a->menu() && a->menu()->objectName() == QLatin1String(name)) {
        bar->removeAction(a);
        bar->addAction(a);
      }
    }
  }
}

// Every Ctrl+wheel event on the viewport is consumed, even one with no vertical delta or with no
// design open, so the view never scrolls while Ctrl is held. A positive delta zooms in.
bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+wheel on the design zooms around the pointer; the plain wheel scrolls.
  if (watched == view_->viewport() && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      const int delta = wheel->angleDelta().y();
      if (delta != 0 && designer_->HasDesign()) ZoomAt(delta > 0, wheel->position().toPoint());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

TfmMain::~TfmMain() {
  // The data module closes its table as it goes; the window must not follow that any more.
  disconnect(&dm_->tbActiveMember, nullptr, this, nullptr);
  designer_->SetDataSource(nullptr);
  delete selectSheet_;  // it reads through the data module's catalog connection
  selectSheet_ = nullptr;
  dm_.reset();
  // All four recent lists are saved here, while closeEvent saves only the design and template
  // lists.
  recentDesigns_.Save();
  recentTemplates_.Save();
  recentData_.Save();
  recentAddresses_.Save();
  // Drops the pointer to this window's clipboard_, which PrepareDesigner handed to the designer.
  designer_->Clipboard = nullptr;
}

// The grid is two by two: the option button in the corner, the rulers along the top and left, and
// the view filling the rest. The 20-pixel sizes keep the corner and rulers aligned.
void TfmMain::CreateCentral() {
  auto* splitter = new QSplitter(Qt::Vertical, this);
  auto* area = new QWidget(splitter);
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  auto* option = new QToolButton(area);
  option->setObjectName(QStringLiteral("btnOption"));
  option->setFixedSize(20, 20);
  topRuler_ = new TMCRuler(designer_, Qt::Horizontal, area);
  leftRuler_ = new TMCRuler(designer_, Qt::Vertical, area);
  topRuler_->setFixedHeight(20);
  leftRuler_->setFixedWidth(20);
  view_ = new TmcDesignerView(designer_, area);
  // The scales' zero lies over the design surface's first pixel, inside the view's frame.
  topRuler_->SetIndent(view_->frameWidth());
  leftRuler_->SetIndent(view_->frameWidth());
  grid->addWidget(option, 0, 0);
  grid->addWidget(topRuler_, 0, 1);
  grid->addWidget(leftRuler_, 1, 0);
  grid->addWidget(view_, 1, 1);
  connect(designer_, &TmcDesigner::RulerChanged, this, [this] {
    topRuler_->setVisible(designer_->ShowRuler());
    leftRuler_->setVisible(designer_->ShowRuler());
  });
  dataGrid_ = new TmcMemberGrid(splitter);
  dataGrid_->setObjectName(QStringLiteral("dgActiveMember"));
  dataGrid_->setMinimumHeight(53);
  dataGrid_->SetTable(&dm_->tbActiveMember);
  dataGrid_->hide();  // shown while a data file is open
  connect(dataGrid_, &TmcMemberGrid::IndexFieldNamesChanged, this,
          [this](const QString& names) { dm_->MemberIndexFields = names; });
  splitter->addWidget(area);
  splitter->addWidget(dataGrid_);
  // Gives the design area and the member grid a starting split of 600 to 86 pixels; the user can
  // move it afterwards.
  splitter->setSizes({600, 86});
  setCentralWidget(splitter);
  positionWindow_ = new TfmPosition(designer_, view_, this);
  // The editing commands of the designer, enabled with the window's own.
  designerCommands_ = new TmcDesignerCommands(designer_, view_, this);
  // The designer calls Refresh to have every command re-enabled and Changed when its selection
  // changes.
  designerCommands_->Refresh = [this] { ApplyCommandStates(); };
  designerCommands_->Changed = [this] { UpdateSelectionCommands(); };
}

QAction* TfmMain::Cmd(const char* name) const { return designerCommands_->Command(name); }

void TfmMain::LoadEnvironment() {
  Env.LoadSettings();
  Env.ResolveFolders();
  Env.CreateFolders();
  Env.ResolveDefaultFolders();
  ImageFolder = Env.ImageFolder;
  TemplateFolder = Env.TemplateFolder;
  HelpFolder = Env.HelpFolder;
  // Help is treated as present only if index.html exists in the help folder; CommandState reads
  // this for the Help rule.
  helpFound_ = QFileInfo::exists(QDir(HelpFolder).filePath(QStringLiteral("index.html")));
  DesignFolder = Env.DesignFolder;
  designer_->TempFolder = Env.TempFolder;
  designer_->ClipArtFolder = Env.ClipArtFolder;
  TMCImage::ClipArtFolder = Env.ClipArtFolder;
  ApplyEnvironment();
}

void TfmMain::PrepareDesigner() {
  designer_->SetZoom(100);
  designer_->DrawObjectType = otNone;
  designer_->SingleDrawMode = true;
  // With no file name, CommandState reports no design until one is opened or saved.
  DesignFileName.clear();
  designer_->Clipboard = &clipboard_;
  designer_->DesignMode = 1;
  designer_->ForcedDesignMode = 1;
}

void TfmMain::LoadRecentLists() {
  recentDesigns_.Load();
  recentTemplates_.Load();
  recentData_.Load();
  recentAddresses_.Load();
  UpdateRecentMenu();
}

void TfmMain::RestorePlace() {
  // The last place and size, kept on a screen that is there now.
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
  setGeometry(PlaceMainWindow(Env.MainWindowPlace, screens, QSize(1100, 760)));
  // The normal geometry is set before maximizing, so un-maximizing returns to the stored place.
  // closeEvent stores normalGeometry for the same reason.
  if (Env.MainWindowMaximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void TfmMain::UpdateCommands() {
  // Both a file name and a design are needed; an unnamed sheet counts as not open for the file,
  // print and edit updates.
  const bool open = !DesignFileName.isEmpty() && designer_->HasDesign();
  UpdateFileCommands(open);
  UpdatePrintCommands(open);
  UpdateEditCommands(open);
  ApplyCommandStates();
  UpdateSheetSummary();
}

void TfmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Later shows, such as restoring from minimized, must not reopen a design. The startup choice
  // goes in order: the command-line file, then the catalog selection, then the default sheet.
  if (shown_) return;
  shown_ = true;
  view_->setFocus();
  if (!commandLineFile_.isEmpty())
    OpenDesign(commandLineFile_, false);
  else if (StartupSelection)
    StartFromCatalog();
  else
    StartWithDefaultSheet();
  positionWindow_->ClearPosition();
  positionWindow_->adjustSize();
  positionWindow_->move(Env.PositionWindowLeft, Env.PositionWindowTop);
  // Shown once the main window has its place on the screen, so that a window that would lie
  // off the screen goes to the design area's top right corner.
  QTimer::singleShot(0, this, [this] { showPositionWindowCmd_->setChecked(Env.ShowPositionWindow); });
}

void TfmMain::closeEvent(QCloseEvent* event) {
  if (designer_->HasDesign() && designer_->Modified()) {
    const int answer = Messages().QuestionYesNoCancel(QStringLiteral("Will you save the design?"));
    if (answer == ycCancel) {
      event->ignore();
      return;
    }
    // A save that fails or is cancelled keeps the window open. "No" closes without saving.
    if (answer == ycYes && !FileSave()) {
      event->ignore();
      return;
    }
  }
  Env.ShowBasicToolbar = basicToolbar_->isVisible();
  Env.ShowFontToolbar = fontToolbar_->isVisible();
  Env.ShowDrawingToolbar = drawingToolbar_->isVisible();
  Env.ShowStatusline = statusBar()->isVisible();
  Env.ShowRuler = designer_->ShowRuler();
  Env.MainWindowMaximized = isMaximized();
  Env.MainWindowPlace = isMaximized() ? normalGeometry() : geometry();
  Env.ShowPositionWindow = showPositionWindowCmd_->isChecked();
  Env.PositionWindowLeft = positionWindow_->x();
  Env.PositionWindowTop = positionWindow_->y();
  Env.SaveViewSettings(showPositionWindowCmd_->isVisible());
  recentDesigns_.Save();
  recentTemplates_.Save();
  event->accept();
}

}  // namespace mc
