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
  mcLabelCmd_ = tool("MCLabelCmd", QStringLiteral("Label"), 101);
  mcMemoCmd_ = tool("MCMemoCmd", QStringLiteral("Label"), 102);
  mcMemoCmd_->setVisible(false);
  mcDataCmd_ = tool("MCDataCmd", QStringLiteral("Data"), 108);
  mcWordartCmd_ = tool("MCWordartCmd", QStringLiteral("Wordart"), 109);
  mcFxLabelCmd_ = tool("MCFxLabelCmd", QStringLiteral("UDF Label"), 113);
  mcLineCmd_ = tool("MCLineCmd", QStringLiteral("Line"), 103);
  mcArrowCmd_ = tool("MCArrowCmd", QStringLiteral("Arrow"), 104);
  mcRectCmd_ = tool("MCRectCmd", QStringLiteral("Rect"), 105);
  mcCircleCmd_ = tool("MCCircleCmd", QStringLiteral("Circle"), 106);
  mcRoundRectCmd_ = tool("MCRoundRectCmd", QStringLiteral("Round Rect"), 114);
  mcGradRectCmd_ = tool("MCGradRectCmd", QStringLiteral("Gradient"), 115);
  mcTableCmd_ = tool("MCTableCmd", QStringLiteral("Table"), 116);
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
  for (QAction* a : {selectToolCmd_, mcLabelCmd_, mcMemoCmd_, mcDataCmd_, mcWordartCmd_, mcFxLabelCmd_, mcLineCmd_,
                     mcArrowCmd_, mcRectCmd_, mcRoundRectCmd_, mcCircleCmd_, mcGradRectCmd_, mcTableCmd_})
    drawingToolbar_->addAction(a);
  drawingToolbar_->addSeparator();
  drawingToolbar_->addAction(continuousCmd_);
}

void TfmMain::UpdateEditCommands(bool open) {
  for (QAction* a : {selectAllCmd_, continuousCmd_, mcLabelCmd_, mcMemoCmd_, mcWordartCmd_, mcFxLabelCmd_,
                     mcLineCmd_, mcArrowCmd_, mcRectCmd_, mcCircleCmd_, mcRoundRectCmd_, mcGradRectCmd_, mcTableCmd_})
    a->setEnabled(open);
  mcDataCmd_->setEnabled(open && dm_->tbActiveMember.Active());  // data fields need an open member table
  if (!open) SelectObjectTool();
}

void TfmMain::SelectObjectTool() {
  designer_->DrawObjectType = otNone;
  selectToolCmd_->setChecked(true);
}

TObjectType TfmMain::ToolKind(int tag) {
  switch (tag) {
    case 101:
      return otLabel;
    case 102:
      return otMemo;
    case 103:
      return otLine;
    case 104:
      return otArrow;
    case 105:
      return otRect;
    case 106:
      return otEllipse;
    case 107:
      return otBarcode;
    case 108:
      return otData;
    case 109:
      return otWordArt;
    case 110:
      return otClipArt;
    case 111:
      return otImage;
    case 112:
      return otZipBarcode;
    case 113:
      return otFxLabel;
    case 114:
      return otRoundRect;
    case 115:
      return otGradRect;
    case 116:
      return otTable;
    case 130:
      return ot2DBarcode;
    default:
      return otNone;
  }
}

void TfmMain::DrawToolSelected(QAction* tool) {
  if (!tool) return;
  tool->setChecked(true);
  // Mirroring the designer leaves the focus alone: a new text label is being edited in place.
  if (!toolChangeHandling_) return;
  view_->setFocus();
  designer_->SetDrawObjectType(ToolKind(tool->data().toInt()));
}

}  // namespace mc
