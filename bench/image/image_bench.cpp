// Pictures: how long each kind takes to read and decode, and one picture placed on 10,000
// labels: recording speed, how many decoded copies the pages hold (goal: one), and the PDF
// written from them (goal: the picture stored once; metafiles as paths, no image at all).
#include <benchmark/benchmark.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <set>

#include "PictureFixtures.h"
#include "base/MCUtils.h"
#include "designer/MCDesigner.h"
#include "objects/MCImage.h"
#include "page/mcPageObjects.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "support/Platform.h"
#include "support/TestSheets.h"

namespace {

using namespace picturetest;

// Builds the test picture from its coordinates alone: red rises across the width, green down the
// height, and blue repeats every 256 steps along x + y. For example, at x = 1500 of w = 3000, red
// is 1500 * 255 / 3000 = 127.
QImage Gradient(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) % 256));
  return image;
}

// Decodes the same bytes on every iteration. A failed decode is reported through SkipWithError
// with the picture's own message. The width and height counters keep the size from the last
// decode, so a scaled JPEG decode shows its reduced size. Bytes processed are iterations times the
// encoded length, so throughput is measured on the input bytes.
void DecodeBench(benchmark::State& state, const QByteArray& bytes, TJpegOptions options = {}) {
  QSize size;
  for (auto _ : state) {
    TMCPicture::TLoad load = TMCPicture::FromData(bytes, options);
    if (!load.Ok()) state.SkipWithError(qPrintable(load.Error));
    size = load.Picture.Size();
    // Keeps the decoded size observable, so the decode cannot be optimized away.
    benchmark::DoNotOptimize(size);
  }
  state.counters["width"] = size.width();
  state.counters["height"] = size.height();
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Encoded once, on the first call, at quality 90. Every argument pair of the JPEG benchmark then
// decodes the same bytes, and the encoding stays out of the timed loop.
const QByteArray& BigJpeg() {
  static const QByteArray bytes = mc::EncodeJpeg(Gradient(3000, 2000), 90);
  return bytes;
}

void BM_DecodeJpeg3000x2000(benchmark::State& state) {
  TJpegOptions o;
  // The two benchmark arguments become the Scale and Performance fields of TJpegOptions.
  o.Scale = static_cast<std::uint8_t>(state.range(0));
  o.Performance = static_cast<std::uint8_t>(state.range(1));
  DecodeBench(state, BigJpeg(), o);
}
// ArgsProduct runs all six pairs: Scale 0, 1 and 3, each with Performance 0 and 1.
BENCHMARK(BM_DecodeJpeg3000x2000)->ArgsProduct({{0, 1, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_DecodeBmp3000x2000(benchmark::State& state) {
  // The lambda runs once. The bytes are whatever TMCPicture::FromImage stores as Data for the
  // gradient.
  static const QByteArray bytes = [] {
    return TMCPicture::FromImage(Gradient(3000, 2000)).Data();
  }();
  DecodeBench(state, bytes);
}
BENCHMARK(BM_DecodeBmp3000x2000)->Unit(benchmark::kMillisecond);

void BM_DecodePlaceableWmf(benchmark::State& state) { DecodeBench(state, PlaceableWmf(2000, 1000, 1000, Qt::blue)); }
BENCHMARK(BM_DecodePlaceableWmf)->Unit(benchmark::kMicrosecond);

void BM_DecodeEmf(benchmark::State& state) { DecodeBench(state, Emf(5080, 2540, Qt::green)); }
BENCHMARK(BM_DecodeEmf)->Unit(benchmark::kMicrosecond);

// One picture on every label of a 10,000-label run, recorded and then written as a PDF.
void OnePictureOnManyLabels(benchmark::State& state, const QByteArray& bytes) {
  // The label count comes from the benchmark argument, which is 10,000 in both registrations
  // below.
  const int labels = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  std::size_t distinct = 0;
  qsizetype pdfImages = 0, pdfBytes = 0;
  int pages = 0;
  for (auto _ : state) {
    // Building the design and the preview is paused out of the timing, so only printing to the
    // preview and saving the PDF are measured.
    state.PauseTiming();
    TmcDesigner designer;
    designer.ApplySheet(mc::test::Sheet3x8(), false);
    auto* image = static_cast<TMCImage*>(designer.CreateObject(otImage));
    image->SetPicture(TMCPicture::FromData(bytes).Picture);
    image->SetSizeMode(smStretch);
    image->SetObjectBounds(3, 3, 40, 25);
    image->Show();
    TmcPrintSettings settings;
    settings.LabelCount = labels;
    TmcPreview preview;
    state.ResumeTiming();
    TmcPrintEngine engine(designer, settings);
    engine.PrintToPreview(preview, true, false, false);
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    preview.SavePdf(pdf, nullptr, 300);
    state.PauseTiming();
    pages = preview.PageCount();
    // A bitmap is keyed by its cacheKey and a metafile by the address of its data. Objects that
    // share one decoded copy therefore give one key: 10,000 labels sharing one picture count as 1.
    std::set<qint64> keys;
    for (int n = 1; n <= pages; ++n)
      for (const auto& o : preview.Page(n).Objects)
        if (const auto* g = dynamic_cast<const TmcGraphicObject*>(o.get()))
          keys.insert(g->IsBitmap ? g->Bitmap.cacheKey()
                                   : reinterpret_cast<qint64>(g->Metafile.data()));
    distinct = keys.size();
    QFile f(pdf);
    f.open(QIODevice::ReadOnly);
    const QByteArray written = f.readAll();
    // Counts the image objects written into the PDF by their subtype marker, compared against the
    // goals of one for the JPEG and none for the metafile.
    pdfImages = written.count("/Subtype /Image");
    pdfBytes = written.size();
    state.ResumeTiming();
  }
  // kIsRate divides labels times iterations by the elapsed time, which gives labels per second.
  state.counters["labels_per_s"] =
      benchmark::Counter(static_cast<double>(labels) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["pages"] = pages;
  state.counters["decoded_copies"] = static_cast<double>(distinct);
  state.counters["pdf_images"] = static_cast<double>(pdfImages);
  // 1048576 is 1024 * 1024, so the size is reported in MiB.
  state.counters["pdf_MB"] = pdfBytes / 1048576.0;
}

void BM_JpegOn10kLabelsToPdf(benchmark::State& state) {
  static const QByteArray bytes = mc::EncodeJpeg(Gradient(1200, 900), 90);
  OnePictureOnManyLabels(state, bytes);
}
// Iterations(1) makes each benchmark a single 10,000-label run.
BENCHMARK(BM_JpegOn10kLabelsToPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WmfOn10kLabelsToPdf(benchmark::State& state) {
  OnePictureOnManyLabels(state, PlaceableWmf(2000, 1000, 1000, Qt::blue));
}
BENCHMARK(BM_WmfOn10kLabelsToPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The offscreen default is set before QGuiApplication is constructed. The pixel density is fixed
  // at 96 before any benchmark runs.
  mc::test::DefaultToOffscreen();
  QGuiApplication app(argc, argv);
  mc::SetPixelsPerInch(96);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
