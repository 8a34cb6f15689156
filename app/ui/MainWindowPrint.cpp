// The main window's print commands: "Print Preview", "Print" and the print range, at the end
// of the File menu and on the basic toolbar. The work is done by print/ui/PrintCommands.
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"
#include "print/mcPrintEngine.h"
#include "print/ui/fmPreview.h"
#include "designer/MCDesigner.h"

namespace mc {

void TfmMain::CreatePrintCommands(QMenu* file, QToolBar* basic) {
  filePrintCmd_ = MakeCommand(this, "FilePrintCmd", QStringLiteral("Print(&P)..."), QKeySequence(Qt::CTRL | Qt::Key_P));
  filePreviewCmd_ = MakeCommand(this, "FilePreviewCmd", QStringLiteral("Print Preview(&V)"));
  filePrintRangeCmd_ = MakeCommand(this, "FilePrintRangeCmd", QStringLiteral("Set Printing Area..."));
  connect(filePreviewCmd_, &QAction::triggered, this, [this] { FilePreview(); });
  // The print range dialog comes with the print options; until then Print previews first,
  // and the preview window prints.
  connect(filePrintCmd_, &QAction::triggered, this, [this] { FilePreview(); });

  // The menu names the print range command "Set Printing Range".
  file->addAction(MenuAlias(this, filePrintRangeCmd_, "mnFilePrintRange", QStringLiteral("Set Printing Range")));
  file->addAction(filePreviewCmd_);
  file->addAction(filePrintCmd_);
  basic->addAction(filePreviewCmd_);
  basic->addAction(filePrintCmd_);
}

void TfmMain::UpdatePrintCommands(bool open) {
  for (QAction* a : {filePrintCmd_, filePreviewCmd_, filePrintRangeCmd_}) a->setEnabled(open);
}

bool TfmMain::FilePreview() {
  if (!designer_->HasDesign()) return false;
  previewRequest_.DesignFileName = DesignFileName;
  previewRequest_.TakeSettings(Env, *printSettings_);
  return ShowPrintPreview(this, *designer_, *printSettings_, previewRequest_, ShowPreviewWindow);
}

}  // namespace mc
