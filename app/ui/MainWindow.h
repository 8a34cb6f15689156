#pragma once
// The main window: menus, toolbars, the designer with its rulers, the data grid and the
// status line; turns document commands into designer operations.
#include <QtCore/QByteArray>
#include <QtWidgets/QMainWindow>
#include <functional>
#include <optional>

#include "app/Environment.h"
#include "app/RecentFiles.h"
#include "catalog/Catalog.h"
#include "data/UDM.h"
#include "print/ui/PrintCommands.h"
#include <memory>
#include "objects/MCObjectTypes.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;
class QComboBox;
class QDialog;
class TmcDesigner;
class TmcDesignerView;
class TMCRuler;
class TfmPosition;

namespace mc {

class TmcMemberGrid;
class TfmSelectSheet;

class TfmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfmMain(QWidget* parent = nullptr);
  ~TfmMain() override;

  TmcDesigner* Designer() const { return designer_; }
  TmcDesignerView* DesignerView() const { return view_; }
  TfmPosition* PositionWindow() const { return positionWindow_; }
  TEnvironment Env;
  QString DesignFileName;
  QString DesignFolder;
  QString TemplateFolder;
  QString HelpFolder;
  QString ImageFolder;

  // Commands.
  QAction* FileNewCmd = nullptr;
  QAction* FileOpenCmd = nullptr;
  QAction* FileSaveCmd = nullptr;
  QAction* FileSaveAsCmd = nullptr;
  QAction* FilePrintCmd = nullptr;
  QAction* FilePreviewCmd = nullptr;
  QAction* FilePrintRangeCmd = nullptr;
  QAction* FileNewWorkCmd = nullptr;
  QAction* FileExitCmd = nullptr;
  QAction* FileCloseCmd = nullptr;
  QAction* ChangeSheetCmd = nullptr;
  QAction* LandscapeCmd = nullptr;
  QAction* SelectToolCmd = nullptr;
  QAction* ContinuousCmd = nullptr;
  // Drawing tools of the object kinds the designer makes (the tag, 100 + n, selects the kind).
  QAction* MCLabelCmd = nullptr;
  QAction* MCMemoCmd = nullptr;
  QAction* MCDataCmd = nullptr;
  QAction* MCWordartCmd = nullptr;
  QAction* MCFxLabelCmd = nullptr;
  QAction* MCLineCmd = nullptr;
  QAction* MCArrowCmd = nullptr;
  QAction* MCRectCmd = nullptr;
  QAction* MCCircleCmd = nullptr;
  QAction* MCRoundRectCmd = nullptr;
  QAction* MCGradRectCmd = nullptr;
  QAction* MCTableCmd = nullptr;
  QAction* ShowPositionWindowCmd = nullptr;
  QAction* SelectAllCmd = nullptr;
  QAction* DataFirstCmd = nullptr;
  QAction* DataPrevCmd = nullptr;
  QAction* DataNextCmd = nullptr;
  QAction* DataLastCmd = nullptr;
  // Database menu commands on data files (MainWindowData.cpp).
  QAction* DataOpenCmd = nullptr;        // "Open(&O)..."
  QAction* DataNewCmd = nullptr;         // "New(&N)..."
  QAction* DataCloseCmd = nullptr;       // "Close File(&C)"
  QAction* DataSaveAsCmd = nullptr;      // "Save as(&A)..."
  QAction* DataSaveAsTextCmd = nullptr;  // "Save As Text(Excel) File(&X)..."
  QAction* DataRandomCmd = nullptr;      // "Random Record(&S)..."

  // Seams for tests: the sheet chooser and the file dialogs (empty answer: cancelled).
  struct SheetChoice {
    TCatalogSheet Sheet;
    bool Landscape = false;
  };
  std::function<std::optional<SheetChoice>()> ChooseSheet;
  std::function<QString(const QString& start)> ChooseOpenFile;
  std::function<QString(const QString& start)> ChooseSaveFile;

  // Document commands.
  void FileNew();
  void FileOpen();
  bool FileSave();
  bool FileSaveAs();
  void FileClose();
  void OpenDesign(const QString& fileName, bool askToSave);
  void OpenRecent(const QString& fileName);
  void DroppedFile(const QString& fileName);
  // Starts with a sheet: the default sheet of the settings, else the first catalog sheet.
  bool StartWithDefaultSheet();
  // The program's start (set by main): the default sheet when it is set, else the sheet
  // selection window in start-up mode; a default sheet that is gone leaves no sheet.
  bool StartupSelection = false;
  void StartFromCatalog();
  // The long-lived sheet selection window "New" (null without a catalog).
  TfmSelectSheet* SelectSheetWindow();
  void StartDesign(const TCatalogSheet& sheet, bool landscape);
  // Yes/No/Cancel save question when the design is modified; false means stop.
  bool SavePrompt();

  QString StatusText(int panel) const;
  const TRecentFiles& RecentDesigns() const { return recentDesigns_; }
  const TRecentFiles& RecentTemplates() const { return recentTemplates_; }
  void UpdateTitle();
  void UpdateCommands();
  // The data module: the open data file and the member table the labels follow.
  TfmDM& DataModule() const { return *dm_; }
  bool CatalogOpen() const { return dm_->connKalBrix.Connected(); }
  // Copies the data state into the designer before a save.
  void CopyDataStateToDesigner();
  // Enables the record commands as the member table's position allows.
  void UpdateDataCommandStates();
  // After a design was read: re-open its data file (asking for it when it has moved).
  void ReconnectDesignData();
  // "Print Preview": the engine records the pages and the preview window shows them.
  bool FilePreview();
  // Seam for tests: replaces the modal run of the preview window.
  std::function<void(TfmPreview&)> ShowPreviewWindow;
  // Seam for tests: the file dialog asking for a moved data file.
  std::function<QString(const QString& dataKind)> ChooseDataFile;
  // Database menu on data files. Seams for tests: the open and save dialogs of data files
  // (title, start path, filter in "caption|patterns" pairs → chosen path, empty for Cancel),
  // the field list of a new file, the modal run of the search window.
  std::function<QString(const QString& title, const QString& start, const QString& filter)> ChooseDataOpenFile;
  std::function<QString(const QString& title, const QString& start, const QString& filter)> ChooseDataSaveFile;
  std::function<bool(TmcFieldList& fields)> AskNewFields;
  std::function<void(QDialog& search)> ShowDataSearch;
  void DataOpen();
  void OpenDataFile(const QString& fileName);
  void OpenRecentData(const QString& fileName);
  void DataNew();
  void DataCloseFile();
  void DataSaveAs();
  void DataSaveAsText();
  void DataRandomRecord();
  const TRecentFiles& RecentDataFiles() const { return recentData_; }
  void EnvironmentOptions();
  // Hands the settings to the designer and the window (after start and the options dialog).
  void ApplyEnvironment();
  // A drawing tool was chosen: focus on the design, check the tool, and (while tool-change
  // handling is on) set the designer's DrawObjectType from the tool's tag.
  void DrawToolSelected(QAction* tool);
  // The kind a drawing tool's tag selects (otNone for the select tool).
  static TObjectType ToolKind(int tag);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateActions();
  void CreateMenusAndToolbars();
  void CreateCentral();
  void CreateStatusLine();
  void UpdateSheetSummary();
  void UpdateRecentMenu();
  void AfterOpened(const QString& fileName);
  // Reads a design file; a failure is reported once and leaves either the previous design
  // (named, usable) or, when the read had already replaced it, no design.
  bool ReadDesignFile(const QString& fileName, bool fromRecentList);
  void AddToRecent(const QString& fileName);
  void CreateDataFileCommands(QMenu* database);
  void UpdateDataFileCommands();
  void UpdateRecentDataMenu();
  QMenu* recentDataMenu_ = nullptr;

  TmcDesigner* designer_ = nullptr;
  TmcDesignerView* view_ = nullptr;
  TMCRuler* topRuler_ = nullptr;
  TMCRuler* leftRuler_ = nullptr;
  mc::TmcMemberGrid* dataGrid_ = nullptr;
  std::unique_ptr<TfmDM> dm_;
  std::unique_ptr<TmcPrintSettings> printSettings_;
  TPreviewRequest previewRequest_;
  QLabel* status_[3] = {nullptr, nullptr, nullptr};
  QMenu* recentMenu_ = nullptr;
  QToolBar* basicToolbar_ = nullptr;
  QToolBar* fontToolbar_ = nullptr;
  QToolBar* drawingToolbar_ = nullptr;
  QComboBox* fontName_ = nullptr;
  QComboBox* fontSize_ = nullptr;
  QActionGroup* drawTools_ = nullptr;
  TfmPosition* positionWindow_ = nullptr;
  // While false, choosing a tool only mirrors the designer (DrawObjectType stays as it is).
  bool toolChangeHandling_ = true;
  QByteArray clipboardStream_;
  TRecentFiles recentDesigns_{QStringLiteral("DesignFiles"), 9};
  TRecentFiles recentTemplates_{QStringLiteral("TemplateFiles"), 8, 10};
  TRecentFiles recentData_{QStringLiteral("DataFiles"), 9};
  TRecentFiles recentAddresses_{QStringLiteral("AddressFiles"), 9};
  QString commandLineFile_;
  QString summaryCode_;  // paper code whose display unit summaryUnit_ holds
  QString summaryUnit_;
  bool shown_ = false;
  TfmSelectSheet* selectSheet_ = nullptr;
};

}  // namespace mc
