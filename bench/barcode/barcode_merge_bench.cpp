// SPDX-License-Identifier: GPL-2.0-or-later
// Merge printing with barcodes.
//
// BM_Merge/<records>/<barcodes>: an address design (three bound data fields on the A4 sheet of
//   3 x 8 labels) merged with generated records, recorded by the print engine and written as a
//   PDF; with barcodes = 1 the design also carries a bound Code 128 and a bound Data Matrix.
//   Goal: the barcodes at most double the time of the merge without them.
//   Counters: labels per second, PDF size, and pdf_images, the image objects in the PDF, which
//   must stay 0 (the symbols are written as vector rectangles and text).
// BM_Record/<records>/<barcodes>: the same without writing the PDF (recording only).
//
// Run: ./barcode_merge_bench [--benchmark_filter=...]; ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

#include "designer/MCDesigner.h"
#include "objects/MCBarcode.h"
#include "objects/MCLabel.h"
#include "objects/MCMemoryDataSet.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "support/Platform.h"
#include "support/TestSheets.h"

namespace {

std::map<std::pair<int, bool>, double>& CpuSeconds() {
  static std::map<std::pair<int, bool>, double> m;
  return m;
}

double ProcessCpu() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void FillData(TmcMemoryDataSet& data, int records) {
  data.SetColumns({QStringLiteral("Checked"), QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Code")});
  for (int i = 0; i < records; ++i)
    data.AppendRecord({QStringLiteral("1"), QStringLiteral("Member %1 Kim").arg(i), QStringLiteral("Seoul"),
                       QStringLiteral("ID-%1-%2").arg(100000 + i).arg(i % 97)});
  data.Open();
}

void BuildDesign(TmcDesigner& designer, TmcDataSet& data, bool barcodes) {
  designer.ApplySheet(mc::test::Sheet3x8(), false);
  designer.SetDataSource(&data);
  const QString columns[] = {QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Code")};
  for (int c = 0; c < 3; ++c) {
    auto* f = dynamic_cast<TMCData*>(designer.CreateObject(otData));
    f->SetObjectBounds(2, 2 + 4.5L * c, 34, 4);
    f->SetDataField(columns[c]);
  }
  if (!barcodes) return;
  auto* linear = dynamic_cast<TMCBarcode*>(designer.CreateObject(otBarcode));
  linear->SetObjectBounds(2, 16, 34, 14);
  TMCBarcodeSettings s;
  s.Symbology = mc::linear::bcCode128;
  s.DataGubun = dgField;
  s.DataField = QStringLiteral("Code");
  linear->ApplySettings(s);
  auto* matrix = dynamic_cast<TMC2DBarcode*>(designer.CreateObject(ot2DBarcode));
  matrix->SetObjectBounds(40, 4, 20, 20);
  TMC2DSettings m;
  m.Kind = 2;
  m.D2DataGubun = dg2DField;
  m.DataField = QStringLiteral("Code");
  matrix->ApplySettings(m);
}

int CountImages(const QByteArray& pdf) {
  return static_cast<int>(pdf.count("/Subtype /Image") + pdf.count("/Subtype/Image"));
}

void Run(benchmark::State& state, bool writePdf) {
  const int records = static_cast<int>(state.range(0));
  const bool barcodes = state.range(1) != 0;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
  TmcMemoryDataSet data;
  FillData(data, records);
  qint64 bytes = 0;
  int images = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double c0 = ProcessCpu();
    TmcDesigner designer;
    BuildDesign(designer, data, barcodes);
    TmcPrintSettings settings;
    settings.PrintUnit = 3;
    TmcPreview preview;
    preview.Header.Visible = preview.Footer.Visible = false;
    TmcPrintEngine engine(designer, settings);
    engine.PrintToPreview(preview, false, false, false);
    if (writePdf) {
      if (!preview.SavePdf(pdf)) state.SkipWithError("PDF not written");
      QFile f(pdf);
      if (f.open(QIODevice::ReadOnly)) {
        const QByteArray all = f.readAll();
        bytes = all.size();
        images = CountImages(all);
      }
      // BARCODE_BENCH_KEEP=file keeps a copy of the PDF to look at.
      if (const QByteArray keep = qgetenv("BARCODE_BENCH_KEEP"); !keep.isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(keep));
        QFile::copy(pdf, QString::fromLocal8Bit(keep));
      }
    }
    cpu += ProcessCpu() - c0;
  }
  if (writePdf) CpuSeconds()[{records, barcodes}] = cpu / static_cast<double>(state.iterations());
  state.counters["labels_per_s"] =
      benchmark::Counter(static_cast<double>(records) * state.iterations(), benchmark::Counter::kIsRate);
  if (writePdf) {
    state.counters["pdf_MB"] = bytes / 1048576.0;
    state.counters["pdf_images"] = images;
  }
}

void BM_Merge(benchmark::State& state) { Run(state, true); }
void BM_Record(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_Record)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Merge)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  mc::test::DefaultToOffscreen();
  QGuiApplication app(argc, argv);
  mc::SetPixelsPerInch(96);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [key, seconds] : CpuSeconds()) {
    if (!key.second) continue;
    const auto without = CpuSeconds().find({key.first, false});
    if (without == CpuSeconds().end() || without->second <= 0) continue;
    std::printf("%d records to PDF: CPU %.2f s with barcodes, %.2f s without, ratio %.2f (goal <= 2)\n", key.first,
                seconds, without->second, seconds / without->second);
  }
  return 0;
}
