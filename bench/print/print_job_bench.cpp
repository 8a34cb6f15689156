// Print jobs on a print queue.
//
// BM_DymoJob: 400 Dymo 99010 address labels (28 x 89 mm, one a page, a text box each)
//   recorded by the print engine and sent as one job: drawn into the queue's document and
//   handed to the queue "Dymo-LW450" when a print server offers it (CUPS_SERVER, e.g. the
//   tests' own: scripts/cups-test-server start DIR), else written as a PDF file. Reports
//   pages per second and the longest time between two progress calls, which is how long the
//   window waits for its events at most (goal: under 100 ms).
//
// Run: ./print_job_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <algorithm>

#include "designer/MCDesigner.h"
#include "objects/MCLabel.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "print/mcPrintJob.h"
#include "support/Platform.h"
#include "support/TestSheets.h"

namespace {

void BM_DymoJob(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  TmcDesigner designer;
  TmcSheetInfo sheet = mc::test::SingleLabelSheet(28, 89);
  sheet.SheetCode = QStringLiteral("User-defined");
  designer.ApplySheet(sheet, true);
  auto* text = static_cast<TMCLabel*>(designer.CreateObject(otLabel));
  text->SetCaption(QStringLiteral("Kalbrix Tessary\n221B Baker Street\nLondon NW1 6XE"));
  text->SetObjectBounds(4, 3, 80, 22);
  text->Show();
  const bool queue = mc::QueueState(QStringLiteral("Dymo-LW450")).Exists;
  QTemporaryDir dir;
  double longest = 0;
  for (auto _ : state) {
    TmcPrintSettings settings;
    settings.PrintUnit = 1;
    settings.LabelCount = pages;
    TmcPreview preview;
    preview.Header.Visible = preview.Footer.Visible = preview.Margins.Visible = false;
    preview.SetOrientation(mcLandscape);
    preview.SetSheetPaper(sheet.SheetCode, sheet.SheetWidth, sheet.SheetHeight);
    TmcPrintEngine(designer, settings).PrintToPreview(preview, false, false, false);
    mc::TPrintRequest request;
    request.Title = QStringLiteral("print_job_bench");
    if (queue)
      request.Queue = QStringLiteral("Dymo-LW450");
    else
      request.OutputFile = dir.filePath(QStringLiteral("dymo.pdf"));
    QElapsedTimer clock, gap;
    clock.start();
    gap.start();
    const mc::TPrintResult result = mc::PrintPreviewPages(preview, request, 1, preview.PageCount(), [&](int, int) {
      longest = std::max(longest, static_cast<double>(gap.nsecsElapsed()) / 1e6);
      gap.restart();
      return true;
    });
    if (!result.Ok()) state.SkipWithError(result.Error.toStdString().c_str());
    state.counters["pages_per_s"] = result.Pages / (clock.nsecsElapsed() / 1e9);
  }
  state.counters["longest_gap_ms"] = longest;
  state.counters["to_queue"] = queue ? 1 : 0;
}
BENCHMARK(BM_DymoJob)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  mc::test::DefaultToOffscreen();
  QGuiApplication app(argc, argv);
  mc::SetPixelsPerInch(96);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
