// The main window's print commands: "Print Preview", "Print", the print range and the
// printer margin, at the end of the File menu and on the basic toolbar. The work is done by
// print/ui/PrintCommands, print/ui/fmPrintRange and print/ui/fmSetMargin.
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"
#include "data/DataPrint.h"
#include "print/mcPrintEngine.h"
#include "print/ui/fmPreview.h"
#include "print/ui/fmPrintRange.h"
#include "print/ui/PrintSetup.h"
#include "print/ui/fmSetMargin.h"
#include "designer/MCDesigner.h"

namespace mc {

void TfmMain::CreatePrintCommands(QMenu* file, QToolBar* basic) {
  // One label per record: the engine walks the member table through the data module.
  RegisterDataPrinting();
  filePrintCmd_ = MakeCommand(this, "FilePrintCmd");
  filePreviewCmd_ = MakeCommand(this, "FilePreviewCmd");
  filePrintRangeCmd_ = MakeCommand(this, "FilePrintRangeCmd");
  connect(filePreviewCmd_, &QAction::triggered, this, [this] { FilePreview(); });
  connect(filePrintRangeCmd_, &QAction::triggered, this, [this] { FilePrintRange(); });
  // Print: the print range, and on OK the preview, whose print action prints.
  connect(filePrintCmd_, &QAction::triggered, this, [this] {
    if (FilePrintRange()) FilePreview();
  });
  // "Print Setup": the printer and paper every print, preview and test print then use.
  auto* setup = MakeCommand(this, "FilePrintSetupCmd");
  connect(setup, &QAction::triggered, this, [this] { RunPrintSetup(this); });
  auto* margin = MakeCommand(this, "mnAdjustPrinterMargin");
  connect(margin, &QAction::triggered, this, [this] { AdjustPrinterMargin(); });

  // The menu names the print range command "Set Printing Range".
  file->addAction(MenuAlias(this, filePrintRangeCmd_, "mnFilePrintRange"));
  file->addAction(filePreviewCmd_);
  file->addAction(filePrintCmd_);
  file->addAction(setup);
  file->addAction(margin);
  basic->addAction(filePreviewCmd_);
  basic->addAction(filePrintCmd_);
}

void TfmMain::UpdatePrintCommands(bool open) {
  for (QAction* a : {filePrintCmd_, filePreviewCmd_, filePrintRangeCmd_}) a->setEnabled(open);
}

bool TfmMain::FilePrintRange() {
  if (!designer_->HasDesign()) return false;
  TmcPrintOptions options{previewRequest_.OnlyFirstPage, previewRequest_.PrintCuttingLine};
  if (!RunPrintRange(this, *designer_, *printSettings_, options, dm_->tbActiveMember.Active(), ShowPrintRangeWindow))
    return false;
  previewRequest_.OnlyFirstPage = options.OnlyFirstPage;
  previewRequest_.PrintCuttingLine = options.PrintCuttingLine;
  return true;
}

bool TfmMain::AdjustPrinterMargin() { return RunSetMargin(this, Env, *printSettings_, ShowSetMarginWindow); }

bool TfmMain::FilePreview() {
  if (!designer_->HasDesign()) return false;
  previewRequest_.DesignFileName = DesignFileName;
  previewRequest_.TakeSettings(Env, *printSettings_);
  return ShowPrintPreview(this, *designer_, *printSettings_, previewRequest_, ShowPreviewWindow);
}

}  // namespace mc
