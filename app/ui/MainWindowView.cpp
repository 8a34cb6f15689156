// The main window's view: the Tools menu ("Environment Options") and the View menu (the
// position window), the settings that show or hide its parts, the status line.
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

#include "app/Folders.h"
#include "app/MCUtils.h"
#include "sheet/SheetSummary.h"
#include "app/ui/EnvOptionsDialog.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"
#include "designer/MCDesigner.h"
#include "designer/ui/PositionWindow.h"

namespace mc {

void TfmMain::CreateViewCommands() {
  QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools(&T)"));
  QAction* options = tools->addAction(QStringLiteral("Environment Options"));
  options->setObjectName(QStringLiteral("EnvironmentOptionsCmd"));
  connect(options, &QAction::triggered, this, &TfmMain::EnvironmentOptions);

  showPositionWindowCmd_ =
      MakeCommand(this, "ShowPositionWindowCmd", QStringLiteral("Object Position and Aligntment Window"));
  showPositionWindowCmd_->setCheckable(true);
  showPositionWindowCmd_->setData(7);
  connect(showPositionWindowCmd_, &QAction::toggled, this, [this](bool on) { positionWindow_->setVisible(on); });
  connect(positionWindow_, &TfmPosition::Closed, this, [this] { showPositionWindowCmd_->setChecked(false); });
  QMenu* view = menuBar()->addMenu(QStringLiteral("View(&V)"));
  view->setObjectName(QStringLiteral("mnView"));
  view->addAction(showPositionWindowCmd_);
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
  connect(designer_, &TmcDesigner::SetRulerPosition, this, [this](double x, double y) {
    status_[2]->setText(QStringLiteral("X: %1  Y: %2").arg(FormatNumber(x, 2), FormatNumber(y, 2)));
  });
}

QString TfmMain::StatusText(int panel) const { return status_[panel]->text(); }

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

void TfmMain::ApplyEnvironment() {
  designer_->SetClipToLabel(Env.ClippingScreenEnabled);
  designer_->SetMaxUndoLevel(Env.MaxUndoLevel);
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

}  // namespace mc
