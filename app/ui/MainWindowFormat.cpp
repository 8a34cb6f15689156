// The main window's format commands: the sheet of the design ("Change Sheet", "Landscape
// Paper" in the Design menu) and the font toolbar.
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"
#include "designer/MCDesigner.h"

namespace mc {

namespace {

// Turns the design's paper; a window without a design has nothing to turn.
void SetLandscape(TmcDesigner& designer, bool on) {
  if (!designer.HasDesign()) return;
  designer.ApplySheet(designer.SheetInfo, on);
  designer.SetModified(true);
}

QComboBox* FontBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setEditable(true);
  return box;
}

}  // namespace

QMenu* TfmMain::CreateFormatCommands() {
  changeSheetCmd_ = MakeCommand(this, "ChangeSheetCmd", QStringLiteral("Change Sheet(&S)..."));
  landscapeCmd_ = MakeCommand(this, "LandscapeCmd", QStringLiteral("Landscape Paper"));
  landscapeCmd_->setCheckable(true);
  connect(changeSheetCmd_, &QAction::triggered, this, &TfmMain::FileNew);
  connect(landscapeCmd_, &QAction::triggered, this, [this](bool on) { SetLandscape(*designer_, on); });

  QMenu* design = menuBar()->addMenu(QStringLiteral("Design(&G)"));
  design->addAction(changeSheetCmd_);
  design->addAction(landscapeCmd_);

  addToolBarBreak();
  fontToolbar_ = addToolBar(QStringLiteral("Font"));
  fontToolbar_->setObjectName(QStringLiteral("FontToolbar"));
  fontName_ = FontBox(this, "cbFontName");
  fontName_->addItem(QStringLiteral("Times New Roman"));
  fontName_->setMinimumWidth(160);
  fontSize_ = FontBox(this, "cbFontSize");
  for (int s : {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) fontSize_->addItem(QString::number(s));
  fontSize_->setCurrentText(QStringLiteral("10"));
  fontToolbar_->addWidget(fontName_);
  fontToolbar_->addWidget(fontSize_);
  fontName_->setEnabled(false);
  fontSize_->setEnabled(false);
  return design;
}

void TfmMain::UpdateFormatCommands(bool open) {
  for (QAction* a : {changeSheetCmd_, landscapeCmd_}) a->setEnabled(open);
  landscapeCmd_->setChecked(open && designer_->Landscape);
}

}  // namespace mc
