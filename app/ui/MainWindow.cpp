#include "app/ui/MainWindow.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeySequence>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "app/Folders.h"
#include "app/MCUtils.h"
#include "app/Messages.h"
#include "app/Settings.h"
#include "sheet/SheetSummary.h"
#include "app/Startup.h"
#include "app/ui/EnvOptionsDialog.h"
#include "data/DataCommands.h"
#include "data/DataTypes.h"
#include "objects/MCObjectKinds.h"
#include "data/ui/MemberGrid.h"
#include "files/DesignFile.h"
#include "print/mcPrintEngine.h"
#include "print/ui/fmPreview.h"
#include "catalog/ui/fmSelectSheet.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCDesignerView.h"
#include "designer/ui/MCRuler.h"
#include "designer/ui/PositionWindow.h"

namespace mc {

namespace {
const QString kDesignFilter = QStringLiteral("Kalbrix Design File(*.dgn);;Kalbrix Design Template File(*.dgt)");
const QString kTitle = QStringLiteral("Kalbrix Tessary 6");
}  // namespace

TfmMain::TfmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("fmMain"));
  designer_ = new TmcDesigner(this);
  dm_ = std::make_unique<TfmDM>();
  dm_->OpenCatalog();  // a failure has been reported; the program checks CatalogOpen()
  printSettings_ = std::make_unique<TmcPrintSettings>();
  CreateActions();
  CreateCentral();
  positionWindow_ = new TfmPosition(designer_, view_, this);
  connect(positionWindow_, &TfmPosition::Closed, this, [this] { ShowPositionWindowCmd->setChecked(false); });
  CreateMenusAndToolbars();
  CreateStatusLine();

  // Folders and settings.
  Env.LoadSettings();
  Env.ResolveFolders();
  Env.CreateFolders();
  Env.ResolveDefaultFolders();
  ImageFolder = Env.ImageFolder;
  TemplateFolder = Env.TemplateFolder;
  HelpFolder = Env.HelpFolder;
  DesignFolder = Env.DesignFolder;
  designer_->TempFolder = Env.TempFolder;
  designer_->ClipArtFolder = Env.ClipArtFolder;
  ApplyEnvironment();

  // Dialog seams default to the real dialogs.
  ChooseSheet = [this]() -> std::optional<SheetChoice> {
    TfmSelectSheet* window = SelectSheetWindow();
    if (!window) return std::nullopt;
    // "Change Sheet" opens on the design's own sheet.
    if (designer_->HasDesign() && !designer_->Sheet.CatalogLabel.isEmpty())
      window->FindSheetByNames(designer_->Sheet.CatalogCompany, designer_->Sheet.CatalogType,
                               designer_->Sheet.CatalogLabel);
    if (window->exec() != QDialog::Accepted) return std::nullopt;
    if (auto sheet = window->Selection().CurrentSheet()) return SheetChoice{*sheet, window->Landscape()};
    // OK without a product code hides the sheet, after offering to save the design.
    if (designer_->HasDesign() && !SavePrompt()) return std::nullopt;
    window->ApplySheetTo(*designer_);
    DesignFileName.clear();
    UpdateTitle();
    UpdateCommands();
    return std::nullopt;
  };
  ChooseOpenFile = [this](const QString& start) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Open"), start, kDesignFilter);
  };
  ChooseSaveFile = [this](const QString& start) {
    QFileDialog dialog(this, QStringLiteral("Save"), start, kDesignFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("dgn"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the window asks itself
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };

  connect(designer_, &TmcDesigner::ChangeModified, this, &TfmMain::UpdateCommands);
  connect(designer_, &TmcDesigner::SetRulerPosition, this, [this](double x, double y) {
    status_[2]->setText(QStringLiteral("X: %1  Y: %2").arg(FormatNumber(x, 2), FormatNumber(y, 2)));
  });
  connect(designer_, &TmcDesigner::DropFiles, this, &TfmMain::DroppedFile);

  // Data: the labels follow the member table; the grid and the status line follow it too.
  designer_->SetDataSource(&dm_->dsActiveMember);
  TmcMemberTable* members = &dm_->tbActiveMember;
  connect(members, &TmcMemberTable::AfterOpen, this, [this] {
    dataGrid_->setVisible(Env.ShowDataWindow);
    status_[1]->setText(DataStatusText(&dm_->tbActiveMember));
    UpdateDataCommandStates();
    UpdateCommands();
  });
  connect(members, &TmcMemberTable::AfterClose, this, [this] {
    dataGrid_->hide();
    status_[1]->setText(QStringLiteral("Current Data : 0 / 0"));
    UpdateDataCommandStates();
    UpdateCommands();
  });
  connect(members, &TmcMemberTable::RecordChanged, this, [this] {
    status_[1]->setText(DataStatusText(&dm_->tbActiveMember));
    UpdateDataCommandStates();
  });
  connect(designer_, &TmcDesigner::AfterLoadFromFile, this, &TfmMain::ReconnectDesignData);
  ChooseDataFile = [this](const QString&) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Open"), Env.DataFolder,
                                        QStringLiteral("Kalbrix Data File(*.mdb)"));
  };
  connect(FilePreviewCmd, &QAction::triggered, this, [this] { FilePreview(); });
  // The print range dialog comes with the print options; until then Print previews first,
  // and the preview window prints.
  connect(FilePrintCmd, &QAction::triggered, this, [this] { FilePreview(); });
  connect(designer_, &TmcDesigner::AfterDrawObjectTypeChange, this, [this](TObjectType type) {
    if (type != otNone) return;
    // Mirror the designer: the select tool is shown as chosen without touching the designer.
    toolChangeHandling_ = false;
    DrawToolSelected(SelectToolCmd);
    toolChangeHandling_ = true;
  });

  designer_->SetZoom(100);
  designer_->DrawObjectType = otNone;
  designer_->SingleDrawMode = true;
  DesignFileName.clear();
  recentDesigns_.Load();
  recentTemplates_.Load();
  recentData_.Load();
  recentAddresses_.Load();
  UpdateRecentMenu();
  designer_->ClipboardStream = &clipboardStream_;
  const QStringList args = QCoreApplication::arguments();
  if (args.size() > 1 && !args[1].startsWith(QLatin1Char('-'))) commandLineFile_ = args[1];
  designer_->DesignMode = 1;
  designer_->ForcedDesignMode = 1;
  UpdateTitle();
  UpdateCommands();
  UpdateDataCommandStates();
  // The last place and size, kept on a screen that is there now.
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
  setGeometry(PlaceMainWindow(Env.MainWindowPlace, screens, QSize(1100, 760)));
  if (Env.MainWindowMaximized) setWindowState(windowState() | Qt::WindowMaximized);
}

TfmMain::~TfmMain() {
  // The data module closes its table as it goes; the window must not follow that any more.
  disconnect(&dm_->tbActiveMember, nullptr, this, nullptr);
  designer_->SetDataSource(nullptr);
  delete selectSheet_;  // it reads through the data module's catalog connection
  selectSheet_ = nullptr;
  dm_.reset();
  recentDesigns_.Save();
  recentTemplates_.Save();
  recentData_.Save();
  recentAddresses_.Save();
  designer_->ClipboardStream = nullptr;
}

void TfmMain::CreateActions() {
  auto make = [this](const char* name, const QString& caption, const QKeySequence& key = {}) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
  };
  FileNewCmd = make("FileNewCmd", QStringLiteral("New(&N)..."), QKeySequence(Qt::CTRL | Qt::Key_N));
  FileOpenCmd = make("FileOpenCmd", QStringLiteral("Open(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  FileSaveCmd = make("FileSaveCmd", QStringLiteral("Save(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S));
  FileSaveAsCmd = make("FileSaveAsCmd", QStringLiteral("Save as(&A)..."));
  FilePrintCmd = make("FilePrintCmd", QStringLiteral("Print(&P)..."), QKeySequence(Qt::CTRL | Qt::Key_P));
  FilePreviewCmd = make("FilePreviewCmd", QStringLiteral("Print Preview(&V)"));
  FilePrintRangeCmd = make("FilePrintRangeCmd", QStringLiteral("Set Printing Area..."));
  FileNewWorkCmd = make("FileNewWorkCmd", QStringLiteral("Wizard(&W)..."));
  FileNewWorkCmd->setEnabled(false);  // the label wizard is not part of this version yet
  FileExitCmd = make("FileExitCmd", QStringLiteral("Close(&X)"), QKeySequence(Qt::ALT | Qt::Key_X));
  FileCloseCmd = make("FileCloseCmd", QStringLiteral("Close(&C)"));
  ChangeSheetCmd = make("ChangeSheetCmd", QStringLiteral("Change Sheet(&S)..."));
  LandscapeCmd = make("LandscapeCmd", QStringLiteral("Landscape Paper"));
  LandscapeCmd->setCheckable(true);
  drawTools_ = new QActionGroup(this);
  drawTools_->setExclusive(true);
  auto tool = [&](const char* name, const QString& caption, int tag) {
    QAction* a = make(name, caption);
    a->setCheckable(true);
    a->setData(tag);
    drawTools_->addAction(a);
    return a;
  };
  SelectToolCmd = tool("MCNoSelectCmd", QStringLiteral("Select Object"), 100);
  SelectToolCmd->setChecked(true);
  MCLabelCmd = tool("MCLabelCmd", QStringLiteral("Label"), 101);
  MCMemoCmd = tool("MCMemoCmd", QStringLiteral("Label"), 102);
  MCMemoCmd->setVisible(false);
  MCDataCmd = tool("MCDataCmd", QStringLiteral("Data"), 108);
  MCWordartCmd = tool("MCWordartCmd", QStringLiteral("Wordart"), 109);
  MCFxLabelCmd = tool("MCFxLabelCmd", QStringLiteral("UDF Label"), 113);
  MCLineCmd = tool("MCLineCmd", QStringLiteral("Line"), 103);
  MCArrowCmd = tool("MCArrowCmd", QStringLiteral("Arrow"), 104);
  MCRectCmd = tool("MCRectCmd", QStringLiteral("Rect"), 105);
  MCCircleCmd = tool("MCCircleCmd", QStringLiteral("Circle"), 106);
  MCRoundRectCmd = tool("MCRoundRectCmd", QStringLiteral("Round Rect"), 114);
  MCGradRectCmd = tool("MCGradRectCmd", QStringLiteral("Gradient"), 115);
  MCTableCmd = tool("MCTableCmd", QStringLiteral("Table"), 116);
  ShowPositionWindowCmd = make("ShowPositionWindowCmd", QStringLiteral("Object Position and Aligntment Window"));
  ShowPositionWindowCmd->setCheckable(true);
  ShowPositionWindowCmd->setData(7);
  ContinuousCmd = make("ContinuousCmd", QStringLiteral("Continuous"));
  ContinuousCmd->setCheckable(true);
  SelectAllCmd = make("SelectAllCmd", QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A));

  connect(FileNewCmd, &QAction::triggered, this, &TfmMain::FileNew);
  connect(ChangeSheetCmd, &QAction::triggered, this, &TfmMain::FileNew);
  connect(FileOpenCmd, &QAction::triggered, this, &TfmMain::FileOpen);
  connect(FileSaveCmd, &QAction::triggered, this, [this] { FileSave(); });
  connect(FileSaveAsCmd, &QAction::triggered, this, [this] { FileSaveAs(); });
  connect(FileCloseCmd, &QAction::triggered, this, &TfmMain::FileClose);
  connect(FileExitCmd, &QAction::triggered, this, &QWidget::close);
  connect(LandscapeCmd, &QAction::triggered, this, [this](bool on) {
    if (!designer_->HasDesign()) return;
    designer_->ApplySheet(designer_->SheetInfo, on);
    designer_->SetModified(true);
  });
  DataFirstCmd = make("DataFirstCmd", QStringLiteral("First Record(&F)"));
  DataPrevCmd = make("DataPrevCmd", QStringLiteral("Prev Record(&P)"));
  DataNextCmd = make("DataNextCmd", QStringLiteral("Next Record(&N)"));
  DataLastCmd = make("DataLastCmd", QStringLiteral("Last Record(&L)"));
  connect(DataFirstCmd, &QAction::triggered, this, [this] { dm_->tbActiveMember.First(); });
  connect(DataPrevCmd, &QAction::triggered, this, [this] { dm_->tbActiveMember.Prior(); });
  connect(DataNextCmd, &QAction::triggered, this, [this] { dm_->tbActiveMember.Next(); });
  connect(DataLastCmd, &QAction::triggered, this, [this] { dm_->tbActiveMember.Last(); });
  connect(ContinuousCmd, &QAction::toggled, this, [this](bool on) { designer_->SingleDrawMode = !on; });
  connect(SelectAllCmd, &QAction::triggered, designer_, &TmcDesigner::SelectAll);
  connect(drawTools_, &QActionGroup::triggered, this, &TfmMain::DrawToolSelected);
  connect(ShowPositionWindowCmd, &QAction::toggled, this, [this](bool on) { positionWindow_->setVisible(on); });
}

void TfmMain::ApplyEnvironment() {
  designer_->SetClipToLabel(Env.ClippingScreenEnabled);
  designer_->MaxUndoLevel = Env.MaxUndoLevel;
  designer_->SetTextGuides(Env.ShowTextBorder, Env.TextBorderLength, static_cast<TColor>(Env.TextBorderColor));
  designer_->SetShowRuler(Env.ShowRuler);
  basicToolbar_->setVisible(Env.ShowBasicToolbar);
  fontToolbar_->setVisible(Env.ShowFontToolbar);
  drawingToolbar_->setVisible(Env.ShowDrawingToolbar);
  statusBar()->setVisible(Env.ShowStatusline);
}

void TfmMain::EnvironmentOptions() {
  TfrmEnvSet dialog(Env, this);
  if (designer_->HasDesign() && !designer_->Sheet.CatalogLabel.isEmpty())
    dialog.SetCurrentSheet(TSheetNames{designer_->Sheet.CatalogCompany, designer_->Sheet.CatalogType,
                                       designer_->Sheet.CatalogLabel});
  dialog.exec();
  if (dialog.Saved()) {
    Env.ResolveFolders();
    Env.ResolveDefaultFolders();
    DesignFolder = Env.DesignFolder;
    ApplyEnvironment();
  }
}

void TfmMain::CreateMenusAndToolbars() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("File(&F)"));
  file->setObjectName(QStringLiteral("mnFile"));
  file->addAction(FileNewCmd);
  file->addAction(FileOpenCmd);
  file->addAction(FileCloseCmd);
  file->addSeparator();
  file->addAction(FileSaveCmd);
  file->addAction(FileSaveAsCmd);
  file->addSeparator();
  // The menu names the print range command "Set Printing Range".
  auto* rangeItem = new QAction(QStringLiteral("Set Printing Range"), this);
  rangeItem->setObjectName(QStringLiteral("mnFilePrintRange"));
  connect(rangeItem, &QAction::triggered, FilePrintRangeCmd, &QAction::trigger);
  connect(FilePrintRangeCmd, &QAction::changed, rangeItem, [this, rangeItem] { rangeItem->setEnabled(FilePrintRangeCmd->isEnabled()); });
  file->addAction(rangeItem);
  file->addAction(FilePreviewCmd);
  file->addAction(FilePrintCmd);
  file->addSeparator();
  file->addAction(FileNewWorkCmd);
  file->addSeparator();
  recentMenu_ = file->addMenu(QStringLiteral("Recent File"));
  recentMenu_->setObjectName(QStringLiteral("mnRecentFile"));
  file->addSeparator();
  // The menu names the exit command "Exit(&X)"; toolbars keep the action's caption.
  auto* exitItem = new QAction(QStringLiteral("Exit(&X)"), this);
  exitItem->setObjectName(QStringLiteral("mnFileExit"));
  exitItem->setShortcut(FileExitCmd->shortcut());
  connect(exitItem, &QAction::triggered, FileExitCmd, &QAction::trigger);
  connect(FileExitCmd, &QAction::changed, exitItem, [this, exitItem] { exitItem->setEnabled(FileExitCmd->isEnabled()); });
  FileExitCmd->setShortcut({});
  file->addAction(exitItem);

  QMenu* database = menuBar()->addMenu(QStringLiteral("Database(&D)"));
  database->setObjectName(QStringLiteral("mnDatabase"));
  for (QAction* a : {DataFirstCmd, DataPrevCmd, DataNextCmd, DataLastCmd}) database->addAction(a);
  CreateDataFileCommands(database);

  QMenu* design = menuBar()->addMenu(QStringLiteral("Design(&G)"));
  design->addAction(ChangeSheetCmd);
  design->addAction(LandscapeCmd);
  design->addSeparator();
  design->addAction(SelectAllCmd);

  QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools(&T)"));
  QAction* options = tools->addAction(QStringLiteral("Environment Options"));
  options->setObjectName(QStringLiteral("EnvironmentOptionsCmd"));
  connect(options, &QAction::triggered, this, &TfmMain::EnvironmentOptions);

  basicToolbar_ = addToolBar(QStringLiteral("Basic"));
  basicToolbar_->setObjectName(QStringLiteral("BasicToolbar"));
  basicToolbar_->addAction(FileNewCmd);
  basicToolbar_->addAction(FileOpenCmd);
  basicToolbar_->addAction(FileSaveCmd);
  basicToolbar_->addSeparator();
  basicToolbar_->addAction(FilePreviewCmd);
  basicToolbar_->addAction(FilePrintCmd);
  addToolBarBreak();
  fontToolbar_ = addToolBar(QStringLiteral("Font"));
  fontToolbar_->setObjectName(QStringLiteral("FontToolbar"));
  fontName_ = new QComboBox(this);
  fontName_->setObjectName(QStringLiteral("cbFontName"));
  fontName_->setEditable(true);
  fontName_->addItem(QStringLiteral("Times New Roman"));
  fontName_->setMinimumWidth(160);
  fontSize_ = new QComboBox(this);
  fontSize_->setObjectName(QStringLiteral("cbFontSize"));
  fontSize_->setEditable(true);
  for (int s : {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) fontSize_->addItem(QString::number(s));
  fontSize_->setCurrentText(QStringLiteral("10"));
  fontToolbar_->addWidget(fontName_);
  fontToolbar_->addWidget(fontSize_);
  fontName_->setEnabled(false);
  fontSize_->setEnabled(false);

  drawingToolbar_ = new QToolBar(QStringLiteral("Drawing"), this);
  drawingToolbar_->setObjectName(QStringLiteral("DrawingToolbar"));
  addToolBar(Qt::LeftToolBarArea, drawingToolbar_);
  drawingToolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (QAction* a : {SelectToolCmd, MCLabelCmd, MCMemoCmd, MCDataCmd, MCWordartCmd, MCFxLabelCmd, MCLineCmd,
                     MCArrowCmd, MCRectCmd, MCRoundRectCmd, MCCircleCmd, MCGradRectCmd, MCTableCmd})
    drawingToolbar_->addAction(a);
  drawingToolbar_->addSeparator();
  drawingToolbar_->addAction(ContinuousCmd);

  QMenu* view = menuBar()->addMenu(QStringLiteral("View(&V)"));
  view->setObjectName(QStringLiteral("mnView"));
  view->addAction(ShowPositionWindowCmd);
}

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
  splitter->setSizes({600, 86});
  setCentralWidget(splitter);
}

void TfmMain::CreateStatusLine() {
  const int widths[3] = {400, 120, 130};
  for (int i = 0; i < 3; ++i) {
    status_[i] = new QLabel(this);
    status_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
    status_[i]->setMinimumWidth(i == 0 ? 0 : widths[i]);
    if (i == 0)
      statusBar()->addWidget(status_[i], 1);
    else
      statusBar()->addPermanentWidget(status_[i]);
  }
  status_[1]->setText(QStringLiteral("Current Data : 0 / 0"));
}

QString TfmMain::StatusText(int panel) const { return status_[panel]->text(); }

void TfmMain::UpdateTitle() {
  QString title = kTitle;
  if (!DesignFileName.isEmpty()) title += QStringLiteral(" [") + QFileInfo(DesignFileName).fileName() + QLatin1Char(']');
  setWindowTitle(title);
}

void TfmMain::UpdateCommands() {
  const bool open = !DesignFileName.isEmpty() && designer_->HasDesign();
  for (QAction* a : {ChangeSheetCmd, LandscapeCmd, FileSaveAsCmd, FilePrintCmd, FilePreviewCmd, FilePrintRangeCmd,
                     FileCloseCmd, SelectAllCmd, ContinuousCmd})
    a->setEnabled(open);
  FileSaveCmd->setEnabled(open && designer_->Modified());
  for (QAction* a : {MCLabelCmd, MCMemoCmd, MCWordartCmd, MCFxLabelCmd, MCLineCmd, MCArrowCmd, MCRectCmd,
                     MCCircleCmd, MCRoundRectCmd, MCGradRectCmd, MCTableCmd})
    a->setEnabled(open);
  MCDataCmd->setEnabled(open && dm_->tbActiveMember.Active());  // data fields need an open member table
  LandscapeCmd->setChecked(open && designer_->Landscape);
  if (!open) {
    designer_->DrawObjectType = otNone;
    SelectToolCmd->setChecked(true);
  }
  UpdateSheetSummary();
}

void TfmMain::UpdateSheetSummary() {
  if (DesignFileName.isEmpty() || !designer_->HasDesign()) {
    status_[0]->clear();
    return;
  }
  // Commands are updated after every edit: the catalog is asked only when the paper changes.
  const QString& code = designer_->SheetInfo.SheetCode;
  if (code != summaryCode_ || summaryUnit_.isNull()) {
    summaryCode_ = code;
    summaryUnit_ = TCatalog(CatalogFileName()).DisplayUnit(code);
    if (summaryUnit_.isNull()) summaryUnit_ = QLatin1String("");
  }
  status_[0]->setText(SheetSummary(designer_->SheetInfo, designer_->Sheet.CatalogLabel, summaryUnit_));
}

void TfmMain::UpdateRecentMenu() {
  recentMenu_->clear();
  int n = 1;
  for (const TRecentFiles* list : {&recentDesigns_, &recentTemplates_}) {
    for (const QString& f : list->Files()) {
      QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(QFileInfo(f).fileName()));
      a->setData(f);
      connect(a, &QAction::triggered, this, [this, f] { OpenRecent(f); });
    }
  }
  recentMenu_->setEnabled(!recentMenu_->isEmpty());
}

void TfmMain::AddToRecent(const QString& fileName) {
  (IsDesignFileName(fileName) ? recentDesigns_ : recentTemplates_).Add(fileName);
  UpdateRecentMenu();
}

bool TfmMain::SavePrompt() {
  if (!designer_->HasDesign() || !designer_->Modified()) return true;
  switch (Messages().QuestionYesNoCancel(QStringLiteral("Will you save the design?"))) {
    case ycYes:
      return FileSave();  // a save that failed or was cancelled stops what was asked
    case ycNo:
      return true;
    default:
      return false;
  }
}

void TfmMain::StartDesign(const TCatalogSheet& sheet, bool landscape) {
  designer_->DesignMode = 1;
  designer_->ClearDesign();
  designer_->Sheet.SetCatalogNames(sheet.Company, sheet.Type, sheet.Label);
  try {
    designer_->ApplySheet(sheet.Info, landscape);
  } catch (const std::exception& e) {
    Messages().Error(QString::fromStdString(e.what()));
  }
  DesignFileName = DesignFolder + QStringLiteral("New Design.dgn");
  UpdateTitle();
  UpdateCommands();
}

void TfmMain::FileNew() {
  const auto choice = ChooseSheet ? ChooseSheet() : std::nullopt;
  if (choice) {
    if (!DesignFileName.isEmpty() && !SavePrompt()) return;
    StartDesign(choice->Sheet, choice->Landscape);
  }
  designer_->DrawObjectType = otNone;
  SelectToolCmd->setChecked(true);
}

bool TfmMain::StartWithDefaultSheet() {
  const TSheetNames names = Env.DefaultSheet();
  TCatalog catalog(CatalogFileName());
  std::optional<TCatalogSheet> sheet;
  if (names.Complete()) sheet = catalog.FindSheet(names.Company, names.Type, names.Code, ImageFolder);
  if (!sheet) sheet = catalog.FirstSheet(ImageFolder);
  if (!sheet) return false;
  StartDesign(*sheet, false);
  return true;
}

TfmSelectSheet* TfmMain::SelectSheetWindow() {
  if (selectSheet_) return selectSheet_;
  if (!dm_->connKalBrix.Connected()) return nullptr;
  selectSheet_ = new TfmSelectSheet(dm_->connKalBrix.Database(), ImageFolder, this);
  selectSheet_->Designer = designer_;
  selectSheet_->StartNewDesign = [this](TfmSelectSheet& window) {
    if (auto sheet = window.Selection().CurrentSheet()) StartDesign(*sheet, window.Landscape());
    designer_->DrawObjectType = otNone;
    SelectToolCmd->setChecked(true);
    positionWindow_->ClearPosition();
  };
  return selectSheet_;
}

void TfmMain::StartFromCatalog() {
  TfmSelectSheet* window = SelectSheetWindow();
  const TSheetNames names = Env.DefaultSheet();
  if (!window) {
    StartWithDefaultSheet();
    return;
  }
  if (designer_->HasDesign() || !names.Complete()) {
    window->RequestStartup();
    return;
  }
  if (window->FindSheetByNames(names.Company, names.Type, names.Code)) {
    if (auto sheet = window->Selection().CurrentSheet()) StartDesign(*sheet, false);
  } else {
    designer_->Sheet.SetCatalogNames(QString(), QString(), QString());
    designer_->Sheet.SetVisible(false);
  }
}

void TfmMain::AfterOpened(const QString& fileName) {
  DesignFileName = fileName;
  UpdateTitle();
  UpdateCommands();
  AddToRecent(fileName);
  designer_->DrawObjectType = otNone;
  SelectToolCmd->setChecked(true);
}

void TfmMain::OpenDesign(const QString& fileName, bool askToSave) {
  if (askToSave && !SavePrompt()) return;
  ReadDesignFile(fileName, false);
}

bool TfmMain::ReadDesignFile(const QString& fileName, bool fromRecentList) {
  const TDesignReadResult r = LoadDesign(*designer_, fileName);
  if (r.Result == TDesignRead::Ok) {
    AfterOpened(fileName);
    return true;
  }
  if (!r.Error.isEmpty())
    Messages().Error(fromRecentList ? QStringLiteral("There is an error in opening a design file.\r\n") + r.Error
                                    : r.Error);
  if (r.DesignReplaced || !designer_->HasDesign()) {
    // What a failed read left behind is no design to work on: the design is closed.
    designer_->ClearDesign();
    DesignFileName.clear();
    designer_->DrawObjectType = otNone;
    SelectToolCmd->setChecked(true);
  }
  // Otherwise the file was refused before anything was read: the design stays as it was,
  // with its name.
  UpdateTitle();
  UpdateCommands();
  return false;
}

void TfmMain::FileOpen() {
  const QString name = ChooseOpenFile ? ChooseOpenFile(DesignFileName) : QString();
  if (name.isEmpty() || !QFileInfo(name).isFile()) return;
  OpenDesign(name, true);
}

void TfmMain::OpenRecent(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) {
    Messages().Information(QStringLiteral("It can not find the design file."));
    recentDesigns_.Remove(fileName);
    recentTemplates_.Remove(fileName);
    UpdateRecentMenu();
    return;
  }
  if (!SavePrompt()) return;
  ReadDesignFile(fileName, true);
}

bool TfmMain::FileSave() {
  if (!designer_->HasDesign()) return false;
  if (DesignFileName.isEmpty()) return FileSaveAs();
  if (BaseNameBeforeFirstDot(DesignFileName) == QLatin1String("New Design")) return FileSaveAs();
  CopyDataStateToDesigner();
  const bool ok = designer_->SaveToFile(DesignFileName);
  if (!ok) Messages().Error(QStringLiteral("There is an error in saving a design file."));
  UpdateCommands();
  return ok;
}

bool TfmMain::FileSaveAs() {
  if (!designer_->HasDesign()) return false;
  const QString start = DesignFileName.isEmpty() ? DesignFolder + QStringLiteral("New Design.dgn") : DesignFileName;
  for (;;) {
    const QString name = ChooseSaveFile ? ChooseSaveFile(start) : QString();
    if (name.isEmpty()) {
      UpdateCommands();
      return false;
    }
    if (QFileInfo::exists(name) &&
        !Messages().Question(QStringLiteral("There already exists ") + name + QStringLiteral("file. Will you overwrite the file?")))
      continue;  // the dialog opens again
    CopyDataStateToDesigner();
    const bool ok = designer_->SaveToFile(name);
    if (ok) {
      DesignFileName = name;
      AddToRecent(name);
      UpdateTitle();
    } else {
      Messages().Error(QStringLiteral("There is an error in saving a design file."));
    }
    UpdateCommands();
    return ok;
  }
}

void TfmMain::UpdateDataCommandStates() {
  const TmcDataCommands c = UpdateDataCommands(&dm_->tbActiveMember);
  DataFirstCmd->setEnabled(c.First);
  DataPrevCmd->setEnabled(c.Prior);
  DataNextCmd->setEnabled(c.Next);
  DataLastCmd->setEnabled(c.Last);
}

void TfmMain::CopyDataStateToDesigner() {
  const TmcDesignData data = dm_->DesignData();
  designer_->DataKind = data.DataKind;
  designer_->DataFileName = dm_->tbActiveMember.Active() ? data.DataFileName : QString();
  designer_->RangeKind = data.RangeKind;
  designer_->RangeGroup = data.RangeGroup;
  designer_->MemberIndexFields = data.MemberIndexFields;
}

void TfmMain::ReconnectDesignData() {
  if (!designer_->HasDesign()) return;
  TmcDesignData data;
  data.DataKind = designer_->DataKind;
  data.DataFileName = designer_->DataFileName;
  data.RangeKind = designer_->RangeKind;
  data.RangeGroup = designer_->RangeGroup;
  data.MemberIndexFields = designer_->MemberIndexFields;
  data.Legacy = designer_->LegacyLoaded;
  try {
    const TmcReopenOutcome outcome = dm_->ReopenDesignData(data, ChooseDataFile);
    if (outcome.FileNameChanged) {
      designer_->DataFileName = outcome.FileName;
      designer_->SetModified(true);
    }
    if (outcome.Action == TmcReopenAction::raOpenDataFile) dm_->OpenDataFile(outcome.FileName);
    if (outcome.Action == TmcReopenAction::raOpenAddressBook) dm_->OpenAddressBook(outcome.FileName);
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
  }
  UpdateCommands();
}

bool TfmMain::FilePreview() {
  if (!designer_->HasDesign()) return false;
  previewRequest_.DesignFileName = DesignFileName;
  previewRequest_.TakeSettings(Env, *printSettings_);
  return ShowPrintPreview(this, *designer_, *printSettings_, previewRequest_, ShowPreviewWindow);
}

void TfmMain::FileClose() {
  if (!SavePrompt()) return;
  designer_->ClearDesign();
  DesignFileName.clear();
  UpdateTitle();
  UpdateCommands();
  designer_->DrawObjectType = otNone;
  SelectToolCmd->setChecked(true);
}

void TfmMain::DroppedFile(const QString& fileName) {
  const QString ext = QFileInfo(fileName).suffix().toUpper();
  if (ext == QLatin1String("DGN") || ext == QLatin1String("DGT")) {
    OpenDesign(fileName, true);
    return;
  }
  if (!designer_->HasDesign()) {
    Messages().Information(QStringLiteral("There is no current design. Please select a label sheet first."));
    return;
  }
  // Pictures become image objects once image objects exist; other files are ignored.
}

void TfmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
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
  QTimer::singleShot(0, this, [this] { ShowPositionWindowCmd->setChecked(Env.ShowPositionWindow); });
}

void TfmMain::closeEvent(QCloseEvent* event) {
  if (designer_->HasDesign() && designer_->Modified()) {
    const int answer = Messages().QuestionYesNoCancel(QStringLiteral("Will you save the design?"));
    if (answer == ycCancel) {
      event->ignore();
      return;
    }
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
  Env.ShowPositionWindow = ShowPositionWindowCmd->isChecked();
  Env.PositionWindowLeft = positionWindow_->x();
  Env.PositionWindowTop = positionWindow_->y();
  Env.SaveViewSettings(ShowPositionWindowCmd->isVisible());
  recentDesigns_.Save();
  recentTemplates_.Save();
  event->accept();
}

TObjectType TfmMain::ToolKind(int tag) { return KindOfToolTag(tag); }

void TfmMain::DrawToolSelected(QAction* tool) {
  if (!tool) return;
  tool->setChecked(true);
  // Mirroring the designer leaves the focus alone: a new text label is being edited in place.
  if (!toolChangeHandling_) return;
  view_->setFocus();
  designer_->SetDrawObjectType(ToolKind(tool->data().toInt()));
}

}  // namespace mc
