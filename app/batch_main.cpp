// tessary-batch: the headless companion of the program (render, dump, print to PDF).
#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>

#include "base/BatchCommands.h"
#include "barcode/SymbolBatch.h"
#include "catalog/CatalogBatch.h"
#include "data/DataBatch.h"
#include "data/DataPrint.h"
#include "data/ReportBatch.h"
#include "files/DesignBatch.h"
#include "image/edit/ImageBatch.h"
#include "print/mcPrintBatch.h"

int main(int argc, char** argv) {
  // Defaults to the offscreen platform so rendering works without a display; a platform set by the
  // caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // RunBatch offers the arguments to commands in registration order, so an earlier command wins
  // when two would accept.
  mc::RegisterFileBatchCommands();
  mc::RegisterSymbolBatchCommands();
  mc::RegisterPrintBatchCommands();
  mc::RegisterDataPrinting();
  mc::RegisterReportBatchCommands();
  mc::RegisterCatalogBatchCommands();
  mc::RegisterDataFileBatchCommands();
  mc::imaging::RegisterImageBatchCommands();
  // The program name is dropped, and RunBatch's code becomes the exit code.
  return mc::RunBatch(QCoreApplication::arguments().mid(1));
}
