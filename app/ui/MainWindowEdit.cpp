// The main window's editing commands: "Select All" and the drawing tools (the select tool,
// one tool per object kind, "Continuous") with their toolbar.
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCDesignerView.h"
#include "app/ui/ClipArtPathDialog.h"
#include "objects/MCImage.h"
#include "objects/MCObjectKinds.h"

namespace mc {

void TfmMain::CreateEditCommands(QMenu* design) {
  selectAllCmd_ = MakeCommand(this, "SelectAllCmd", QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(selectAllCmd_, &QAction::triggered, designer_, &TmcDesigner::SelectAll);
  design->addSeparator();
  design->addAction(selectAllCmd_);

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

  drawingToolbar_ = new QToolBar(QStringLiteral("Drawing"), this);
  drawingToolbar_->setObjectName(QStringLiteral("DrawingToolbar"));
  addToolBar(Qt::LeftToolBarArea, drawingToolbar_);
  drawingToolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  drawingToolbar_->addAction(selectToolCmd_);
  for (QAction* a : kindTools_) drawingToolbar_->addAction(a);
  drawingToolbar_->addSeparator();
  drawingToolbar_->addAction(continuousCmd_);
}

void TfmMain::UpdateEditCommands(bool open) {
  selectAllCmd_->setEnabled(open);
  continuousCmd_->setEnabled(open);
  for (QAction* a : kindTools_) a->setEnabled(open);
  mcDataCmd_->setEnabled(open && dm_->tbActiveMember.Active());  // data fields need an open member table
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
