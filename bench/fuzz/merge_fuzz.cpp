// libFuzzer target: merge printing from a hostile data file. The input is written as the
// program's own data file (an SQLite database) and a design with a bound data field, a bound
// barcode and a bound 2D symbol is merged from it into a page dump through the batch printing
// command, as `tessary-batch DESIGN --unit data --data FILE --all --dump-pages` does: broken
// tables, wrong column types, views, triggers and huge values must end in a clear error or in
// pages, never in a crash or a hang. Built by scripts/fuzz with clang, ASan and UBSan.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <cstdint>

#include "FuzzPaint.h"
#include "base/BatchCommands.h"
#include "base/Folders.h"
#include "base/Settings.h"
#include "data/DataPrint.h"
#include "objects/MCBarcode.h"
#include "objects/MCLabel.h"
#include "print/mcPrintBatch.h"

namespace {

struct TMergeFuzzEnvironment : TDesignFuzzEnvironment {
  TMergeFuzzEnvironment() {
    mc::TSettings::UseFolder(temp.path() + QStringLiteral("/settings"));
    mc::SetPersonalFolder(temp.path());
    mc::RegisterPrintBatchCommands();
    mc::RegisterDataPrinting();
    design = temp.path() + QStringLiteral("/merge.dgn");
    data = temp.path() + QStringLiteral("/members.mdb");
    pages = temp.path() + QStringLiteral("/pages.json");
    TmcDesigner d;
    TmcSheetInfo sheet;
    sheet.SheetCode = QStringLiteral("A4");
    sheet.SheetWidth = 210;
    sheet.SheetHeight = 297;
    sheet.LabelRows = 3;
    sheet.LabelCols = 8;
    d.ApplySheet(sheet, false);
    auto* field = static_cast<TMCData*>(d.CreateObject(otData));
    field->SetDataField(QStringLiteral("Name"));
    field->SetObjectBounds(2, 2, 60, 8);
    auto* linear = static_cast<TMCBarcode*>(d.CreateObject(otBarcode));
    linear->SetObjectBounds(2, 12, 40, 10);
    TMCBarcodeSettings s;
    s.Symbology = mc::linear::bcCode128;
    s.DataGubun = dgField;
    s.DataField = QStringLiteral("Address");
    linear->ApplySettings(s);
    auto* matrix = static_cast<TMC2DBarcode*>(d.CreateObject(ot2DBarcode));
    matrix->SetObjectBounds(45, 2, 15, 15);
    TMC2DSettings m;
    m.Kind = 2;
    m.D2DataGubun = dg2DField;
    m.DataField = QStringLiteral("Name");
    matrix->ApplySettings(m);
    d.DataSettings.DataKind = QStringLiteral("OWN");
    d.DataSettings.DataFileName = data;
    d.DataSettings.RangeKind = 3;
    if (!mc::SaveToFile(d, design)) __builtin_trap();
  }
  QString design, data, pages;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size) {
  static TMergeFuzzEnvironment env;
  env.boxes.boxes.clear();
  QFile::remove(env.data);
  QFile::remove(env.data + QStringLiteral("-journal"));
  QFile::remove(env.pages);
  {
    QFile f(env.data);
    if (!f.open(QIODevice::WriteOnly)) __builtin_trap();
    f.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(size));
  }
  (void)mc::RunBatch({env.design, QStringLiteral("--unit"), QStringLiteral("data"), QStringLiteral("--data"), env.data,
                      QStringLiteral("--all"), QStringLiteral("--dump-pages"), QStringLiteral("-o"), env.pages});
  return 0;
}
