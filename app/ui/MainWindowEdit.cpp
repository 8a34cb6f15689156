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
#include "app/ui/DesignerCommands.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCDesignerView.h"
#include "designer/ui/PositionWindow.h"
#include "files/DesignFile.h"
#include "files/ObjectStream.h"
#include "objects/MCImage.h"
#include "objects/MCObjectKinds.h"

namespace mc {

// Builds the Edit and Design menu entries, then the drawing tools. `selectAllCmd_` is created
// first because `CreateSelectionCommands` adds it to the Edit menu it builds. The select tool and
// each kind tool come from `designerCommands_` and are added to both the Drawing submenu and the
// left toolbar. As the same `QAction` objects sit in both places, their checked and enabled states
// are shared. "Continuous" goes only on the toolbar, after a separator.
void TfmMain::CreateEditCommands(QMenu* design) {
  selectAllCmd_ = Cmd("EditSelectAllCmd");
  design->addSeparator();
  design->addAction(selectAllCmd_);
  CreateSelectionCommands(design);

  // The drawing tools are the designer's; the window asks for the clip-art folder.
  drawTools_ = designerCommands_->DrawTools();
  selectToolCmd_ = designerCommands_->SelectTool();
  kindTools_ = designerCommands_->KindTools();
  continuousCmd_ = Cmd("ContinuousCmd");
  // On failure it returns false and leaves both folders unchanged. On success it copies
  // `Env.ClipArtFolder` into the designer and into the static `TMCImage::ClipArtFolder`, so both
  // read the folder the user just confirmed.
  designerCommands_->EnsureClipArt = [this] {
    if (!EnsureClipArtFolder(Env, this)) return false;
    designer_->ClipArtFolder = Env.ClipArtFolder;
    TMCImage::ClipArtFolder = Env.ClipArtFolder;
    return true;
  };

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

// Creates the edit and selection commands, wires the clip-file dialogs and the position window,
// and builds the Edit menu and both popup menus from the same actions. `dataFirstCmd_` through
// `dataLastCmd_`, `fileSaveCmd_`, `filePrintCmd_`, `changeSheetCmd_`, `positionWindow_` and
// `view_` are all dereferenced here, so they must exist before this runs.
void TfmMain::CreateSelectionCommands(QMenu* design) {
  editUndoCmd_ = Cmd("EditUndoCmd");
  editRedoCmd_ = Cmd("EditRedoCmd");
  editCutCmd_ = Cmd("EditCutCmd");
  editCopyCmd_ = Cmd("EditCopyCmd");
  editPasteCmd_ = Cmd("EditPasteCmd");
  editDeleteCmd_ = Cmd("EditDeleteCmd");
  editClipToFileCmd_ = Cmd("EditClipToFile");
  editFileToClipCmd_ = Cmd("EditFileToClip");
  bringToFrontCmd_ = Cmd("BringToFrontCmd");
  sendToBackCmd_ = Cmd("SendToBackCmd");
  bindGroupCmd_ = Cmd("BindGroupCmd");
  releaseGroupCmd_ = Cmd("ReleaseGroupCmd");
  lockCmd_ = Cmd("LockCmd");
  fitToLabelCmd_ = Cmd("FitToLabelCmd");
  centerOnLabelCmd_ = Cmd("CenterOnLabelCmd");
  editPropertyCmd_ = Cmd("EditPropertyCmd");
  editTextCmd_ = Cmd("EditTextCmd");
  // One `QMenu` instance is added to both the Design menu and the object popup.
  QMenu* alignMenu = designerCommands_->AlignMenu();

  // Clip files: the selection's objects in a file of their own, added to any design later.
  static const QString clipFilter = QStringLiteral("Kalbrix Design Clip File(*.clp)");
  // Returns an empty string when the dialog is cancelled. The default suffix turns a typed "parts"
  // into "parts.clp". The dialog's own overwrite prompt is switched off.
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
  // The forwarders read `ChooseClipSaveFile` and `ChooseClipOpenFile` at call time, so replacing
  // either later takes effect. An empty function yields an empty name.
  designerCommands_->ChooseClipSaveFile = [this] { return ChooseClipSaveFile ? ChooseClipSaveFile() : QString(); };
  designerCommands_->ChooseClipOpenFile = [this] { return ChooseClipOpenFile ? ChooseClipOpenFile() : QString(); };
  // Alignment codes from the position window go unchanged to the designer's `AlignSelection`.
  positionWindow_->Align = [this](int code) { designer_->AlignSelection(code); };
  positionWindow_->Undo = [this] { designer_->Undo(); };

  QMenu* edit = new QMenu(QStringLiteral("Edit(&E)"), this);
  edit->setObjectName(QStringLiteral("mnEdit"));
  // Inserting before the Design menu's action places Edit immediately to its left in the menu bar.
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
      QAction* item = MenuAlias(this, move, name.constData());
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
  // The popup shows a checkable alias of `lockCmd_` under its own name.
  QAction* lockItem = MenuAlias(this, lockCmd_, "mnObjectLock");
  lockItem->setCheckable(true);
  // Whenever `lockCmd_` changes, the alias copies its checked state, so the popup's tick follows
  // the command.
  connect(lockCmd_, &QAction::changed, lockItem, [this, lockItem] { lockItem->setChecked(lockCmd_->isChecked()); });
  popupObject_->addAction(lockItem);
  // Before each showing, the popup is adjusted to the current selection. Both the alias and the
  // command get the property caption of the first selected object. Edit Text shows only when
  // exactly one object is selected and it is a label. The image entries show only for a single
  // `TMCImage` and are skipped while still null. Fit and Centre are hidden when nothing is
  // selected.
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
  // Fit and Centre are the same actions as in the Design menu. Without this, hiding them for an
  // empty selection would also leave them hidden there after the popup closes.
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
}

// `editUndoCmd_` is null until `CreateSelectionCommands` has run, so calls made before the menus
// exist do nothing.
void TfmMain::UpdateSelectionCommands() {
  if (!editUndoCmd_) return;
  ApplyCommandStates();
}

// When no design is open, the tool returns to the select tool as well.
void TfmMain::UpdateEditCommands(bool open) {
  UpdateSelectionCommands();
  if (!open) SelectObjectTool();
}

void TfmMain::SelectObjectTool() { designerCommands_->SelectObjectTool(); }

// The tag is mapped to an object kind by `KindOfToolTag`.
TObjectType TfmMain::ToolKind(int tag) { return KindOfToolTag(tag); }

// The selected tool is handed to the designer's commands to handle.
void TfmMain::DrawToolSelected(QAction* tool) { designerCommands_->ToolSelected(tool); }

}  // namespace mc
