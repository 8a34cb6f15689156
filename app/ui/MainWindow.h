#pragma once
// The main window: menus, toolbars, the designer with its rulers, the data grid and the
// status line; turns document commands into designer operations. The commands of each
// menu live in their own source: MainWindowFile.cpp, MainWindowEdit.cpp, MainWindowView.cpp,
// MainWindowFormat.cpp, MainWindowData.cpp and MainWindowPrint.cpp.
#include <QtCore/QByteArray>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtWidgets/QMainWindow>
#include <functional>
#include <optional>
#include <vector>

#include "base/Environment.h"
#include "app/RecentFiles.h"
#include "catalog/Catalog.h"
#include "designer/MCClipboard.h"
#include "data/UDM.h"
#include "print/ui/PrintCommands.h"
#include <memory>
#include "app/ui/MainCommands.h"
#include "objects/MCObject.h"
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
class TMCGraphic;
class QToolButton;
class QFontComboBox;

namespace mc {

class TmcMemberGrid;
class TfmSelectSheet;
class TfmPrintRange;
class TfmSetMargin;
class TmcDesignerCommands;

class TfmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfmMain(QWidget* parent = nullptr);
  ~TfmMain() override;

  TmcDesigner* Designer() const { return designer_; }
  TmcDesignerView* DesignerView() const { return view_; }
  TfmPosition* PositionWindow() const { return positionWindow_; }
  TmcDesignerCommands* DesignerCommands() const { return designerCommands_; }
  TEnvironment Env;
  QString DesignFileName;
  QString DesignFolder;
  QString TemplateFolder;
  QString HelpFolder;
  QString ImageFolder;
  // The commands are the window's QActions, each with its command's object name
  // ("FileNewCmd", "MCNoSelectCmd", "DataOpenCmd", ...).

  // Seams for tests: the sheet chooser and the file dialogs (empty answer: cancelled).
  struct SheetChoice {
    TCatalogSheet Sheet;
    bool Landscape = false;
  };
  std::function<std::optional<SheetChoice>()> ChooseSheet;
  std::function<QString(const QString& start)> ChooseOpenFile;
  std::function<QString(const QString& start)> ChooseSaveFile;
  // The clip-file dialogs ("Save Clip File...", "Open Clip File..."); empty: cancelled.
  std::function<QString()> ChooseClipSaveFile;
  std::function<QString()> ChooseClipOpenFile;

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
  // The print settings the print range window edits and Preview and Print use.
  const TmcPrintSettings& PrintSettings() const { return *printSettings_; }
  // "Set Printing Area...": the print range window; true when OK handed its choices to the
  // print settings and the two preview options.
  bool FilePrintRange();
  // "Adjust Printer Margin": the printer margin window; true when OK was chosen.
  bool AdjustPrinterMargin();
  // Seams for tests: the modal runs of the two windows (answer whether OK was chosen).
  std::function<bool(TfmPrintRange&)> ShowPrintRangeWindow;
  std::function<bool(TfmSetMargin&)> ShowSetMarginWindow;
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
  // "Current Data(&E)...", "Modify Structure..." and "Compression/Recovery..."; the
  // structure window and the compaction file dialog run through these seams.
  void DataCurrent();
  void DataModifyStructure();
  void DataCompress();
  std::function<bool(QDialog& structure)> ShowStructureWindow;
  std::function<QString(const QString& title, const QString& start, const QString& filter)> ChooseCompactFile;
  const TRecentFiles& RecentDataFiles() const { return recentData_; }
  void EnvironmentOptions();
  // Hands the settings to the designer and the window (after start and the options dialog).
  void ApplyEnvironment();
  // A drawing tool was chosen: focus on the design, check the tool, and (while tool-change
  // handling is on) set the designer's DrawObjectType from the tool's tag.
  void DrawToolSelected(QAction* tool);
  // The kind a drawing tool's tag selects (otNone for the select tool).
  static TObjectType ToolKind(int tag);

  // What the enabling rules of the commands see now, and the commands enabled by them
  // (after every event of the designer and the member table).
  TCommandState CommandState() const;
  void ApplyCommandStates();
  // Zoom: the steps of "Zoom Plus(+30%)" and "Zoom Minus(-30%)", a zoom of the zoom menu,
  // "Fit Label", and a step around a point of the design view (Ctrl+wheel).
  const TZoomSteps& ZoomState() const;
  void ZoomPlus();
  void ZoomMinus();
  void SetZoom(int zoom);
  void ZoomToFit();
  void ZoomAt(bool in, const QPoint& viewportPoint);
  // "Change Sheet(&S)...": the chosen sheet replaces the design's; the objects stay.
  void ChangeSheet();
  // "90 CW" / "270 CW" on every selected image (tag 1031 or 1032).
  void RotatePictures(int tag);
  // The picture editor on the single selected image, with a command of its table started
  // (0: none); an applied result replaces the picture (app/ui/MainWindowImage.cpp).
  void ModifyPicture(int code);
  // "Save to Image File": the single selected picture into a file of its own kind.
  void SavePictureToFile();
  // The simple data window's fields: a data field for each address column with its place on
  // the label (none without a design); answers how many were placed.
  int PlaceSimpleAddressFields(const QStringList& columns);
  // The first selected object's font, colours and text settings shown on the font toolbar.
  void ShowFirstObjectControls();
  // Seams for tests: the font dialog (preset → chosen, nullopt for Cancel), the colour
  // dialog, the picture save dialog (title, default suffix, filter → path, empty for
  // Cancel) and the desktop's browser (answers whether it opened the address).
  std::function<std::optional<TMCFont>(const TMCFont& preset)> ChooseFont;
  std::function<std::optional<QColor>(const QColor& preset)> ChooseColor;
  std::function<QString(const QString& suffix, const QString& filter)> ChoosePictureSaveFile;
  std::function<bool(const QUrl& url)> OpenUrl;
  // The colours of the three swatches (font, fill, line) as 0x00BBGGRR.
  TColor SwatchColor(int which) const;
  // The font shown on the font toolbar.
  TMCFont ToolbarFont() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The window is built menu by menu; each creator makes its commands, their menu entries
  // and toolbar buttons, and connects them.
  void CreateCentral();  // MainWindow.cpp: rulers, design view, data grid, position window
  // MainWindowFile.cpp: the File menu (its print entries from CreatePrintCommands), the
  // recent designs and the basic toolbar.
  void CreateFileCommands();
  // MainWindowPrint.cpp: the print entries at the end of the File menu and the basic toolbar.
  void CreatePrintCommands(QMenu* file, QToolBar* basic);
  // MainWindowData.cpp: the Database menu, the record commands and the data file commands;
  // the window follows the member table.
  void CreateDataCommands();
  // MainWindowFormat.cpp: the Design menu's sheet commands and the font toolbar; answers the
  // Design menu.
  QMenu* CreateFormatCommands();
  // MainWindowEdit.cpp: "Select All" at the end of the Design menu, the drawing tools.
  void CreateEditCommands(QMenu* design);
  // MainWindowView.cpp: the Tools and View menus (the position window's command).
  void CreateViewCommands();
  void CreateStatusLine();  // MainWindowView.cpp
  // MainWindow.cpp: the folders and settings of the environment, the designer's start
  // state, the recent file lists and the window's last place.
  void LoadEnvironment();
  void PrepareDesigner();
  void LoadRecentLists();
  void RestorePlace();

  // Enabling by menu; open tells whether a named design is open.
  void UpdateFileCommands(bool open);
  void UpdatePrintCommands(bool open);
  void UpdateEditCommands(bool open);
  // The select tool becomes the drawing tool without asking the designer.
  void SelectObjectTool();
  // MainWindowEdit.cpp: the Edit menu, the selection commands of the Design menu and the
  // designer's popup menus; enabled from the designer's selection, history and clipboard.
  void CreateSelectionCommands(QMenu* design);
  void UpdateSelectionCommands();

  void UpdateSheetSummary();
  // MainWindowView.cpp: the view toggles, the ruler units, the zoom commands with the zoom
  // menu, the options menu of the ruler corner.
  void CreateZoomCommands();
  // MainWindowFormat.cpp: the text, colour and font commands of the font toolbar.
  void CreateFontCommands(QMenu* design);
  // A font name (tag 1) or size (2) chosen on the font toolbar.
  void ApplyFont(int tag);
  // MainWindowHelp.cpp: the Image and Help menus and the about window.
  void CreateImageCommands();
  void ConnectPictureEditor();
  void CreateHelpCommands();
  void ShowAbout();
  // Puts the main menus in their order.
  void ArrangeMenus();
  // Each command of the list with its action; and the aliases (menu entries with their
  // own caption) that show some of them in popup menus.
  std::vector<std::pair<const TCommandRow*, QAction*>> commands_;
  void CollectCommands();
  void UpdateRecentMenu();
  void AfterOpened(const QString& fileName);
  // Reads a design file; a failure is reported once and leaves either the previous design
  // (named, usable) or, when the read had already replaced it, no design.
  bool ReadDesignFile(const QString& fileName, bool fromRecentList);
  // The question before reading on in a design file made by a newer version (or with a
  // newer object stream); true to go on.
  bool AskOpenNewerDesign(bool stream);
  void AddToRecent(const QString& fileName);
  void UpdateDataFileCommands();
  void UpdateRecentDataMenu();
  QMenu* recentDataMenu_ = nullptr;
  // While ReadDesignFile reads, the designer's "loaded" signal only notes that the data file
  // is to be reconnected.
  bool readingDesign_ = false;
  bool reconnectAfterRead_ = false;

  // File menu.
  QAction* fileNewCmd_ = nullptr;
  QAction* fileOpenCmd_ = nullptr;
  QAction* fileSaveCmd_ = nullptr;
  QAction* fileSaveAsCmd_ = nullptr;
  QAction* fileNewWorkCmd_ = nullptr;
  QAction* fileExitCmd_ = nullptr;
  QAction* fileCloseCmd_ = nullptr;
  // Print entries of the File menu.
  QAction* filePrintCmd_ = nullptr;
  QAction* filePreviewCmd_ = nullptr;
  QAction* filePrintRangeCmd_ = nullptr;
  // Design menu: the sheet.
  QAction* changeSheetCmd_ = nullptr;
  QAction* landscapeCmd_ = nullptr;
  // Editing: select all and the drawing tools of the object kinds the designer makes
  // (the tag, 100 + n, selects the kind).
  QAction* selectAllCmd_ = nullptr;
  QAction* selectToolCmd_ = nullptr;
  QAction* continuousCmd_ = nullptr;
  // One drawing tool per object kind that has objects, in the kind table's order.
  std::vector<QAction*> kindTools_;
  // Edit menu and the commands on the selection.
  QAction* editUndoCmd_ = nullptr;
  QAction* editRedoCmd_ = nullptr;
  QAction* editCutCmd_ = nullptr;
  QAction* editCopyCmd_ = nullptr;
  QAction* editPasteCmd_ = nullptr;
  QAction* editDeleteCmd_ = nullptr;
  QAction* editClipToFileCmd_ = nullptr;
  QAction* editFileToClipCmd_ = nullptr;
  QAction* bringToFrontCmd_ = nullptr;
  QAction* sendToBackCmd_ = nullptr;
  QAction* bindGroupCmd_ = nullptr;
  QAction* releaseGroupCmd_ = nullptr;
  QAction* lockCmd_ = nullptr;
  QAction* fitToLabelCmd_ = nullptr;
  QAction* centerOnLabelCmd_ = nullptr;
  QMenu* popupObject_ = nullptr;
  QMenu* popupDesigner_ = nullptr;
  // View menu.
  QAction* showPositionWindowCmd_ = nullptr;
  // Database menu: the records and the data files.
  QAction* dataFirstCmd_ = nullptr;
  QAction* dataPrevCmd_ = nullptr;
  QAction* dataNextCmd_ = nullptr;
  QAction* dataLastCmd_ = nullptr;
  QAction* dataOpenCmd_ = nullptr;        // "Open(&O)..."
  QAction* dataNewCmd_ = nullptr;         // "New(&N)..."
  QAction* dataCloseCmd_ = nullptr;       // "Close File(&C)"
  QAction* dataSaveAsCmd_ = nullptr;      // "Save as(&A)..."
  QAction* dataSaveAsTextCmd_ = nullptr;  // "Save As Text(Excel) File(&X)..."
  QAction* dataRandomCmd_ = nullptr;      // "Random Record(&S)..."
  QAction* dataCurrentCmd_ = nullptr;     // "Current Data(&E)..."
  QAction* dataStructureCmd_ = nullptr;   // "Modify Structure..."
  QAction* dataCompressCmd_ = nullptr;    // "Compression/Recovery..."

  // The designer's editing commands (DesignerCommands.h) and one of them by name.
  TmcDesignerCommands* designerCommands_ = nullptr;
  QAction* Cmd(const char* name) const;
  TmcDesigner* designer_ = nullptr;
  TmcDesignerView* view_ = nullptr;
  TMCRuler* topRuler_ = nullptr;
  TMCRuler* leftRuler_ = nullptr;
  mc::TmcMemberGrid* dataGrid_ = nullptr;
  std::unique_ptr<TfmDM> dm_;
  std::unique_ptr<TmcPrintSettings> printSettings_;
  bool reconnectingData_ = false;  // a design's own data file is being opened again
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
  TmcClipboard clipboard_;
  TRecentFiles recentDesigns_{QStringLiteral("DesignFiles"), 9};
  TRecentFiles recentTemplates_{QStringLiteral("TemplateFiles"), 8, 10};
  TRecentFiles recentData_{QStringLiteral("DataFiles"), 9};
  TRecentFiles recentAddresses_{QStringLiteral("AddressFiles"), 9};
  QString commandLineFile_;
  QString summaryCode_;  // paper code whose display unit summaryUnit_ holds
  QString summaryUnit_;
  bool shown_ = false;
  TfmSelectSheet* selectSheet_ = nullptr;
  // Zoom, view and format controls.
  QMenu* popupZoom_ = nullptr;
  QMenu* popupOption_ = nullptr;
  QMenu* drawingMenu_ = nullptr;
  QAction* editPropertyCmd_ = nullptr;
  QAction* editTextCmd_ = nullptr;
  QAction* propertyItem_ = nullptr;      // the object menu's property entry
  QAction* imageModifyItem_ = nullptr;   // the object menu's picture entries
  QAction* imageSaveItem_ = nullptr;
  std::vector<QAction*> popupRecordItems_;  // record moves in the popup menus
  QAction* autoSizeButton_ = nullptr;
  bool helpFound_ = false;
  bool showingControls_ = false;  // the font toolbar is being set from an object
};

}  // namespace mc
