// The main window's editing commands: the Edit menu (undo, redo, cut, copy, paste,
// delete, "Select All", the clip files), the commands on the selection (stacking, groups, locking,
// alignment, fitting and centring on the label), the designer's popup menus, and the
// drawing tools (the select tool, one tool per object kind, "Continuous") with their toolbar.
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QKeySequence>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

#include "base/Messages.h"
#include "app/ui/ClipArtPathDialog.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCDesignerView.h"
#include "designer/ui/PositionWindow.h"
#include "files/DesignFile.h"
#include "files/ObjectStream.h"
#include "objects/MCImage.h"
#include "objects/MCObjectKinds.h"

namespace mc {

void TfmMain::CreateEditCommands(QMenu* design) {
  selectAllCmd_ = MakeCommand(this, "EditSelectAllCmd", QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(selectAllCmd_, &QAction::triggered, designer_, &TmcDesigner::SelectAll);
  design->addSeparator();
  design->addAction(selectAllCmd_);
  CreateSelectionCommands(design);

  drawTools_ = new QActionGroup(this);
  drawTools_->setExclusive(true);
  auto tool = [this](const char* name, const QString& caption, int tag) {
    QAction* a = MakeCommand(this, name, caption);
    a->setCheckable(true);
    a->setData(tag);
    drawTools_->addAction(a);
    return a;
  };
  selectToolCmd_ = tool("MCNoSelectCmd", QStringLiteral("Select Object"), 100);
  selectToolCmd_->setChecked(true);
  for (const TMCObjectKind& kind : ObjectKinds()) {
    if (kind.ToolTag == 0 || !kind.Create) continue;  // kinds whose objects are still to come have no tool
    QAction* a = tool(kind.ToolName.toLatin1().constData(), kind.ToolCaption, kind.ToolTag);
    a->setVisible(!kind.ToolHidden);
    kindTools_.push_back(a);
    if (kind.Kind == otData) mcDataCmd_ = a;
  }
  continuousCmd_ = MakeCommand(this, "ContinuousCmd", QStringLiteral("Continuous"));
  continuousCmd_->setCheckable(true);
  connect(continuousCmd_, &QAction::toggled, this, [this](bool on) { designer_->SingleDrawMode = !on; });
  connect(drawTools_, &QActionGroup::triggered, this, &TfmMain::DrawToolSelected);
  connect(designer_, &TmcDesigner::AfterDrawObjectTypeChange, this, [this](TObjectType type) {
    if (type != otNone) return;
    // Mirror the designer: the select tool is shown as chosen without touching the designer.
    toolChangeHandling_ = false;
    DrawToolSelected(selectToolCmd_);
    toolChangeHandling_ = true;
  });

  // The tools in the Design menu's "Drawing(&D)" (also in the options menu of the ruler corner).
  drawingMenu_ = new QMenu(QStringLiteral("Drawing(&D)"), this);
  drawingMenu_->setObjectName(QStringLiteral("mnDrawing"));
  drawingMenu_->addAction(selectToolCmd_);
  for (QAction* a : kindTools_) drawingMenu_->addAction(a);
  design->addSeparator();
  design->addMenu(drawingMenu_);

  drawingToolbar_ = new QToolBar(QStringLiteral("Drawing"), this);
  drawingToolbar_->setObjectName(QStringLiteral("DrawingToolbar"));
  addToolBar(Qt::LeftToolBarArea, drawingToolbar_);
  drawingToolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  drawingToolbar_->setIconSize(QSize(22, 22));
  drawingToolbar_->addAction(selectToolCmd_);
  for (QAction* a : kindTools_) drawingToolbar_->addAction(a);
  drawingToolbar_->addSeparator();
  drawingToolbar_->addAction(continuousCmd_);
}

void TfmMain::CreateSelectionCommands(QMenu* design) {
  InstallObjectStreams();
  // The keys reach the designer through its key sink; the menus only show them.
  auto command = [this](const char* name, const QString& caption, const QKeySequence& key = {}) {
    QAction* a = MakeCommand(this, name, caption, key);
    a->setShortcutContext(Qt::WidgetShortcut);
    return a;
  };
  editUndoCmd_ = command("EditUndoCmd", QStringLiteral("Undo(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  editRedoCmd_ = command("EditRedoCmd", QStringLiteral("Redo(&R)"), QKeySequence(Qt::CTRL | Qt::Key_Y));
  editRedoCmd_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  editCutCmd_ = command("EditCutCmd", QStringLiteral("Cut(&T)"), QKeySequence(Qt::CTRL | Qt::Key_X));
  editCopyCmd_ = command("EditCopyCmd", QStringLiteral("Copy(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C));
  editPasteCmd_ = command("EditPasteCmd", QStringLiteral("Paste(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V));
  editDeleteCmd_ = command("EditDeleteCmd", QStringLiteral("Delete(&D)"), QKeySequence(Qt::Key_Delete));
  // A step taken back or done again may change what the font toolbar shows.
  connect(editUndoCmd_, &QAction::triggered, this, [this] {
    designer_->Undo();
    ShowFirstObjectControls();
  });
  connect(editRedoCmd_, &QAction::triggered, this, [this] {
    designer_->Redo();
    ShowFirstObjectControls();
  });
  connect(editCutCmd_, &QAction::triggered, designer_, &TmcDesigner::CutSelection);
  connect(editCopyCmd_, &QAction::triggered, designer_, &TmcDesigner::CopySelection);
  connect(editPasteCmd_, &QAction::triggered, this, [this] { designer_->Paste(true); });
  connect(editDeleteCmd_, &QAction::triggered, designer_, &TmcDesigner::DeleteSelection);

  // Clip files: the selection's objects in a file of their own, added to any design later.
  editClipToFileCmd_ = MakeCommand(this, "EditClipToFile", QStringLiteral("Save Clip File..."));
  editFileToClipCmd_ = MakeCommand(this, "EditFileToClip", QStringLiteral("Open Clip File..."));
  static const QString clipFilter = QStringLiteral("Kalbrix Design Clip File(*.clp)");
  ChooseClipSaveFile = [this] {
    QFileDialog dialog(this, QStringLiteral("Save"), QString(), clipFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("clp"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  ChooseClipOpenFile = [this] {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Open"), QString(), clipFilter);
  };
  connect(editClipToFileCmd_, &QAction::triggered, this, [this] {
    const QString file = ChooseClipSaveFile();
    if (file.isEmpty()) return;
    QString error;
    if (!SaveClipFile(*designer_, file, &error)) Messages().Error(error);
  });
  connect(editFileToClipCmd_, &QAction::triggered, this, [this] {
    const QString file = ChooseClipOpenFile();
    if (file.isEmpty()) return;
    QString error;
    bool newer = false;
    if (!LoadClipFile(*designer_, file, true, &error, false, &newer)) {
      if (newer && Messages().Question(NewerVersionQuestion(true), QStringLiteral("Question")))
        LoadClipFile(*designer_, file, true, &error, true);
      if (!error.isEmpty()) Messages().Error(error);
    }
    UpdateCommands();
  });

  bringToFrontCmd_ = command("BringToFrontCmd", QStringLiteral("Bring to front"));
  sendToBackCmd_ = command("SendToBackCmd", QStringLiteral("Send to back"));
  bindGroupCmd_ = command("BindGroupCmd", QStringLiteral("Bind Group"));
  releaseGroupCmd_ = command("ReleaseGroupCmd", QStringLiteral("Release Group"));
  lockCmd_ = command("LockCmd", QStringLiteral("Object Lock"));
  lockCmd_->setCheckable(true);
  fitToLabelCmd_ = command("FitToLabelCmd", QStringLiteral("Align to label size"));
  centerOnLabelCmd_ = command("CenterOnLabelCmd", QStringLiteral("Align to label center"));
  connect(bringToFrontCmd_, &QAction::triggered, designer_, &TmcDesigner::BringToFront);
  connect(sendToBackCmd_, &QAction::triggered, designer_, &TmcDesigner::SendToBack);
  connect(bindGroupCmd_, &QAction::triggered, designer_, &TmcDesigner::BindGroup);
  connect(releaseGroupCmd_, &QAction::triggered, designer_, &TmcDesigner::ReleaseGroup);
  connect(lockCmd_, &QAction::triggered, this, [this](bool on) { designer_->SetLocked(on); });
  connect(fitToLabelCmd_, &QAction::triggered, designer_, &TmcDesigner::FitSelectionToLabel);
  connect(centerOnLabelCmd_, &QAction::triggered, designer_, &TmcDesigner::CenterSelectionOnLabel);

  struct TAlignEntry {
    const char* Name;
    const char* Caption;
    int Code;
  };
  static const TAlignEntry kAlign[] = {
      {"AlignObjHorzLeft", "Horizontal Left", 11},    {"AlignObjHorzCenter", "Horizontal Center", 12},
      {"AlignObjHorzRight", "Horizontal Right", 13},  {"AlignObjHorzEqual", "Horizontal Equal", 14},
      {"AlignObjVertTop", "Vertical Top", 21},        {"AlignObjVertCenter", "Vertical Center", 22},
      {"AlignObjVertBottom", "Vertical Bottom", 23},  {"AlignObjVertEqual", "Vertical Equal", 24},
      {"AlignObjSameWidth", "Same Width", 31},        {"AlignObjSameHeight", "Same Height", 32},
      {"AlignObjSameSize", "Same Size", 33},
  };
  auto* alignMenu = new QMenu(QStringLiteral("Alignment objet"), this);
  alignMenu->setObjectName(QStringLiteral("mnAlignment"));
  for (const TAlignEntry& e : kAlign) {
    QAction* a = command(e.Name, QLatin1String(e.Caption));
    a->setData(e.Code);
    connect(a, &QAction::triggered, this, [this, code = e.Code] { designer_->AlignSelection(code); });
    alignCmds_.push_back(a);
    if (e.Code == 21 || e.Code == 31) alignMenu->addSeparator();
    alignMenu->addAction(a);
  }
  positionWindow_->Align = [this](int code) { designer_->AlignSelection(code); };
  positionWindow_->Undo = [this] { designer_->Undo(); };

  // Property: the first selected object's dialog; every other selected object then takes
  // its style.
  editPropertyCmd_ = command("EditPropertyCmd", QStringLiteral("Preperty(&G)..."));
  connect(editPropertyCmd_, &QAction::triggered, this, [this] {
    const auto& selection = designer_->Selection();
    if (selection.empty() || !selection.front().Object) return;
    TMCGraphic* first = selection.front().Object;
    if (!first->Edit(emProperties)) return;
    for (TMCGraphic* o : designer_->SelectedObjects())
      if (o != first) o->CopyStyle(*first, 0x7FFFFFFF);
    UpdateSelectionCommands();
    ShowFirstObjectControls();
  });
  // "Modify character string": in-place editing of the one selected text label.
  editTextCmd_ = command("EditTextCmd", QStringLiteral("Modify character string"));
  connect(editTextCmd_, &QAction::triggered, this, [this] {
    const auto& selection = designer_->Selection();
    if (selection.size() == 1 && selection.front().Object && selection.front().Object->ObjectKind == otLabel)
      selection.front().Object->Edit(emInPlace);
  });

  QMenu* edit = new QMenu(QStringLiteral("Edit(&E)"), this);
  edit->setObjectName(QStringLiteral("mnEdit"));
  menuBar()->insertMenu(design->menuAction(), edit);
  edit->addAction(editUndoCmd_);
  edit->addAction(editRedoCmd_);
  edit->addSeparator();
  edit->addAction(editCutCmd_);
  edit->addAction(editCopyCmd_);
  edit->addAction(editPasteCmd_);
  edit->addAction(editDeleteCmd_);
  edit->addSeparator();
  edit->addAction(selectAllCmd_);
  edit->addAction(editPropertyCmd_);
  edit->addSeparator();
  edit->addAction(editClipToFileCmd_);
  edit->addAction(editFileToClipCmd_);
  // The property entry names the kind of the first selected object.
  connect(edit, &QMenu::aboutToShow, this, [this] {
    const auto& selection = designer_->Selection();
    editPropertyCmd_->setText(PropertyCaption(selection.empty() ? nullptr : selection.front().Object));
  });

  design->addSeparator();
  design->addAction(bringToFrontCmd_);
  design->addAction(sendToBackCmd_);
  design->addSeparator();
  design->addAction(bindGroupCmd_);
  design->addAction(releaseGroupCmd_);
  design->addMenu(alignMenu);
  design->addAction(fitToLabelCmd_);
  design->addAction(centerOnLabelCmd_);
  design->addAction(lockCmd_);

  // The record moves of the popup menus show only while the member table is open.
  auto recordItems = [this](QMenu* menu, const char* prefix) {
    for (QAction* move : {dataFirstCmd_, dataPrevCmd_, dataNextCmd_, dataLastCmd_}) {
      const QByteArray name = QByteArray(prefix) + move->objectName().toLatin1();
      QAction* item = MenuAlias(this, move, name.constData(), move->text());
      item->setVisible(false);
      popupRecordItems_.push_back(item);
      menu->addAction(item);
    }
  };

  popupObject_ = new QMenu(this);
  popupObject_->setObjectName(QStringLiteral("PopupObject"));
  propertyItem_ = MenuAlias(this, editPropertyCmd_, "pmProperty", PropertyCaption(nullptr));
  popupObject_->addAction(propertyItem_);
  popupObject_->addAction(editTextCmd_);
  popupObject_->addSeparator();
  popupObject_->addAction(fitToLabelCmd_);
  popupObject_->addAction(centerOnLabelCmd_);
  popupObject_->addSeparator();
  popupObject_->addAction(editCutCmd_);
  popupObject_->addAction(editCopyCmd_);
  popupObject_->addAction(editPasteCmd_);
  popupObject_->addAction(editDeleteCmd_);
  popupObject_->addSeparator();
  recordItems(popupObject_, "pmObject");
  popupObject_->addSeparator();
  popupObject_->addAction(bringToFrontCmd_);
  popupObject_->addAction(sendToBackCmd_);
  popupObject_->addSeparator();
  popupObject_->addAction(bindGroupCmd_);
  popupObject_->addAction(releaseGroupCmd_);
  popupObject_->addMenu(alignMenu);
  popupObject_->addSeparator();
  popupObject_->addAction(editFileToClipCmd_);
  popupObject_->addAction(editClipToFileCmd_);
  popupObject_->addSeparator();
  QAction* lockItem = MenuAlias(this, lockCmd_, "mnObjectLock", QStringLiteral("Object Lock(&L)"));
  lockItem->setCheckable(true);
  connect(lockCmd_, &QAction::changed, lockItem, [this, lockItem] { lockItem->setChecked(lockCmd_->isChecked()); });
  popupObject_->addAction(lockItem);
  connect(popupObject_, &QMenu::aboutToShow, this, [this] {
    const auto& selection = designer_->Selection();
    const TMCGraphic* first = selection.empty() ? nullptr : selection.front().Object;
    const QString caption = PropertyCaption(first);
    propertyItem_->setText(caption);
    editPropertyCmd_->setText(caption);
    const bool single = selection.size() == 1 && first;
    editTextCmd_->setVisible(single && first->ObjectKind == otLabel);
    const bool picture = single && dynamic_cast<const TMCImage*>(first);
    if (imageModifyItem_) imageModifyItem_->setVisible(picture);
    if (imageSaveItem_) imageSaveItem_->setVisible(picture);
    fitToLabelCmd_->setVisible(!selection.empty());
    centerOnLabelCmd_->setVisible(!selection.empty());
  });
  connect(popupObject_, &QMenu::aboutToHide, this, [this] {
    fitToLabelCmd_->setVisible(true);
    centerOnLabelCmd_->setVisible(true);
  });

  popupDesigner_ = new QMenu(this);
  popupDesigner_->setObjectName(QStringLiteral("PopupDesigner"));
  popupDesigner_->addAction(editUndoCmd_);
  popupDesigner_->addAction(editRedoCmd_);
  popupDesigner_->addAction(editPasteCmd_);
  popupDesigner_->addSeparator();
  popupDesigner_->addAction(fileSaveCmd_);
  popupDesigner_->addAction(filePrintCmd_);
  popupDesigner_->addAction(changeSheetCmd_);
  popupDesigner_->addSeparator();
  recordItems(popupDesigner_, "pmDesigner");
  popupDesigner_->addSeparator();
  popupDesigner_->addAction(editFileToClipCmd_);
  popupDesigner_->addAction(editClipToFileCmd_);
  // The ruler entry joins once the View menu has made it (CreateZoomCommands).
  if (!view_->PopupObject) view_->PopupObject = popupObject_;
  if (!view_->PopupDesigner) view_->PopupDesigner = popupDesigner_;

  connect(designer_, &TmcDesigner::AfterSelectedChange, this, [this] {
    UpdateSelectionCommands();
    ShowFirstObjectControls();
  });
  connect(designer_, &TmcDesigner::AfterUndoInfoChange, this, &TfmMain::UpdateSelectionCommands);
  connect(designer_, &TmcDesigner::ChangeClipboard, this, &TfmMain::UpdateSelectionCommands);
}

void TfmMain::UpdateSelectionCommands() {
  if (!editUndoCmd_) return;
  ApplyCommandStates();
  const auto& selection = designer_->Selection();
  const TMCGraphic* first = designer_->HasDesign() && !selection.empty() ? selection.front().Object : nullptr;
  lockCmd_->setChecked(first && first->Locked);
}

void TfmMain::UpdateEditCommands(bool open) {
  UpdateSelectionCommands();
  if (!open) SelectObjectTool();
}

void TfmMain::SelectObjectTool() {
  designer_->DrawObjectType = otNone;
  selectToolCmd_->setChecked(true);
}

TObjectType TfmMain::ToolKind(int tag) { return KindOfToolTag(tag); }

void TfmMain::DrawToolSelected(QAction* tool) {
  if (!tool) return;
  tool->setChecked(true);
  // Mirroring the designer leaves the focus alone: a new text label is being edited in place.
  if (!toolChangeHandling_) return;
  view_->setFocus();
  const TObjectType kind = ToolKind(tool->data().toInt());
  if (kind == otClipArt) {
    // The clip-art tool needs its folder; without one the select tool is chosen instead.
    if (!EnsureClipArtFolder(Env, this)) {
      designer_->SetDrawObjectType(otNone);
      SelectObjectTool();
      return;
    }
    designer_->ClipArtFolder = Env.ClipArtFolder;
    TMCImage::ClipArtFolder = Env.ClipArtFolder;
  }
  designer_->SetDrawObjectType(kind);
}

}  // namespace mc
