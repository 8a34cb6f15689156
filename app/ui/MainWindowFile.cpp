// The main window's File menu: new (through the sheet selection window), open, the recent
// designs, close, save and save as; the start of the program on a sheet; dropped files.
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QCursor>
#include <QtGui/QKeySequence>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <utility>

#include "base/Folders.h"
#include "base/MCUtils.h"
#include "base/Messages.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"
#include "files/DesignFile.h"
#include "catalog/ui/fmSelectSheet.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCDesignerView.h"
#include "objects/MCImage.h"
#include "designer/ui/PositionWindow.h"

namespace mc {

namespace {
const QString kDesignFilter = QStringLiteral("Kalbrix Design File(*.dgn);;Kalbrix Design Template File(*.dgt)");
const QString kTitle = QStringLiteral("Kalbrix Tessary 6");
}  // namespace

void TfmMain::CreateFileCommands() {
  fileNewCmd_ = MakeCommand(this, "FileNewCmd");
  fileOpenCmd_ = MakeCommand(this, "FileOpenCmd");
  fileSaveCmd_ = MakeCommand(this, "FileSaveCmd");
  fileSaveAsCmd_ = MakeCommand(this, "FileSaveAsCmd");
  fileNewWorkCmd_ = MakeCommand(this, "FileNewWorkCmd");
  fileNewWorkCmd_->setEnabled(false);  // the label wizard is not part of this version yet
  fileExitCmd_ = MakeCommand(this, "FileExitCmd");
  fileCloseCmd_ = MakeCommand(this, "FileCloseCmd");
  connect(fileNewCmd_, &QAction::triggered, this, &TfmMain::FileNew);
  connect(fileOpenCmd_, &QAction::triggered, this, &TfmMain::FileOpen);
  connect(fileSaveCmd_, &QAction::triggered, this, [this] { FileSave(); });
  connect(fileSaveAsCmd_, &QAction::triggered, this, [this] { FileSaveAs(); });
  connect(fileCloseCmd_, &QAction::triggered, this, &TfmMain::FileClose);
  connect(fileExitCmd_, &QAction::triggered, this, &QWidget::close);

  basicToolbar_ = addToolBar(QStringLiteral("Basic"));
  basicToolbar_->setObjectName(QStringLiteral("BasicToolbar"));
  basicToolbar_->addAction(fileNewCmd_);
  basicToolbar_->addAction(fileOpenCmd_);
  basicToolbar_->addAction(fileSaveCmd_);
  basicToolbar_->addSeparator();

  QMenu* file = menuBar()->addMenu(QStringLiteral("File(&F)"));
  file->setObjectName(QStringLiteral("mnFile"));
  file->addAction(fileNewCmd_);
  file->addAction(fileOpenCmd_);
  file->addAction(fileCloseCmd_);
  file->addSeparator();
  file->addAction(fileSaveCmd_);
  file->addAction(fileSaveAsCmd_);
  file->addSeparator();
  CreatePrintCommands(file, basicToolbar_);
  file->addSeparator();
  file->addAction(fileNewWorkCmd_);
  file->addSeparator();
  recentMenu_ = file->addMenu(QStringLiteral("Recent File"));
  recentMenu_->setObjectName(QStringLiteral("mnRecentFile"));
  file->addSeparator();
  // The menu names the exit command "Exit(&X)"; toolbars keep the action's caption.
  QAction* exitItem = MenuAlias(this, fileExitCmd_, "mnFileExit");
  exitItem->setShortcut(fileExitCmd_->shortcut());
  fileExitCmd_->setShortcut({});
  file->addAction(exitItem);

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
  connect(designer_, &TmcDesigner::DropFiles, this, &TfmMain::DroppedFile);
}

void TfmMain::UpdateFileCommands(bool open) {
  for (QAction* a : {fileSaveAsCmd_, fileCloseCmd_}) a->setEnabled(open);
  fileSaveCmd_->setEnabled(open && designer_->Modified());
}

void TfmMain::UpdateTitle() {
  QString title = kTitle;
  if (!DesignFileName.isEmpty()) title += QStringLiteral(" [") + QFileInfo(DesignFileName).fileName() + QLatin1Char(']');
  setWindowTitle(title);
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
  SelectObjectTool();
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
    SelectObjectTool();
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
  SelectObjectTool();
}

void TfmMain::OpenDesign(const QString& fileName, bool askToSave) {
  if (askToSave && !SavePrompt()) return;
  ReadDesignFile(fileName, false);
}

bool TfmMain::ReadDesignFile(const QString& fileName, bool fromRecentList) {
  // The design's data file is opened once the whole design has been read: a design that
  // cannot be read is closed with one report, without asking for its data file.
  readingDesign_ = true;
  TDesignReadResult r = LoadFromFile(*designer_, fileName);
  if (r.Result == TDesignRead::NewerVersion) {
    if (AskOpenNewerDesign(r.NewerStream)) {
      r = LoadFromFile(*designer_, fileName, true);
    } else if (r.NewerStream) {
      // The sheet has been read: the design opens without the objects of the newer stream.
      r.Result = TDesignRead::Ok;
    } else {
      // Nothing was read: the design stays as it was.
      r.Result = TDesignRead::Refused;
    }
  }
  readingDesign_ = false;
  const bool reconnect = std::exchange(reconnectAfterRead_, false);
  if (r.Result == TDesignRead::NotDesign) Messages().Information(NotDesignMessage());
  if (r.Result == TDesignRead::Ok) {
    if (reconnect) ReconnectDesignData();
    AfterOpened(fileName);
    if (designer_->LegacyLoaded) {
      // A design of the older format is saved in the current one: under a new name, so that
      // the older file stays as it was. Until then it is unnamed, as a new design is, and
      // every command works on it.
      DesignFileName = DesignFolder + QStringLiteral("New Design.dgn");
      UpdateTitle();
      UpdateCommands();
    }
    if (!r.Warning.isEmpty()) Messages().Warning(r.Warning);
    return true;
  }
  if (!r.Error.isEmpty())
    Messages().Error(fromRecentList ? QStringLiteral("There is an error in opening a design file.\r\n") + r.Error
                                    : r.Error);
  if (r.DesignReplaced || !designer_->HasDesign()) {
    // What a failed read left behind is no design to work on: the design is closed.
    designer_->ClearDesign();
    DesignFileName.clear();
    SelectObjectTool();
  }
  // Otherwise the file was refused before anything was read: the design stays as it was,
  // with its name.
  UpdateTitle();
  UpdateCommands();
  return false;
}

bool TfmMain::AskOpenNewerDesign(bool stream) {
  return Messages().Question(NewerVersionQuestion(stream), QStringLiteral("Question"));
}

void TfmMain::FileOpen() {
  // With no design open the dialog starts in the design folder.
  const QString start = DesignFileName.isEmpty() ? DesignFolder : DesignFileName;
  const QString name = ChooseOpenFile ? ChooseOpenFile(start) : QString();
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
  const bool ok = SaveToFile(*designer_, DesignFileName);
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
    const bool ok = SaveToFile(*designer_, name);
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

void TfmMain::FileClose() {
  if (!SavePrompt()) return;
  designer_->ClearDesign();
  DesignFileName.clear();
  UpdateTitle();
  UpdateCommands();
  SelectObjectTool();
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
  // Pictures become image objects where the pointer is; other files are ignored.
  static const QStringList pictures{QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("GIF"),
                                    QStringLiteral("ICO"), QStringLiteral("EMF"), QStringLiteral("WMF")};
  if (!pictures.contains(ext)) return;
  const QPoint at = view_->viewport()->mapFromGlobal(QCursor::pos());
  designer_->AddImageFromFile(fileName, smProportion, -1, -1, at.x(), at.y());
}

}  // namespace mc
