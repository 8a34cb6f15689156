// The picture editor on a 3000 x 2000 photo: every command of the table on the whole picture
// with its dialog's initial values (goal: at most 1 s CPU each), one undo point written and
// read back (goal: at most 150 ms), and opening the editor's window on the picture (goal:
// under 300 ms).
#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <random>

#include "image/MCPicture.h"
#include "image/edit/ImageCommands.h"
#include "image/edit/ImageEditing.h"
#include "image/ui/ImageEditor.h"

namespace {

using namespace mc::imaging;

// Something like a photo: smooth gradients, shapes and sensor noise.
const QImage& Photo() {
  static const QImage image = [] {
    QImage out(3000, 2000, QImage::Format_RGB888);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> noise(-10, 10);
    for (int y = 0; y < out.height(); ++y) {
      uchar* p = out.scanLine(y);
      for (int x = 0; x < out.width(); ++x, p += 3) {
        const bool disc = (x - 1500) * (x - 1500) + (y - 1000) * (y - 1000) < 600 * 600;
        p[0] = static_cast<uchar>(std::clamp(40 + x * 180 / 3000 + noise(random), 0, 255));
        p[1] = static_cast<uchar>(std::clamp((disc ? 200 : 60 + y * 120 / 2000) + noise(random), 0, 255));
        p[2] = static_cast<uchar>(std::clamp(90 + ((x / 40 + y / 40) % 2) * 60 + noise(random), 0, 255));
      }
    }
    return out;
  }();
  return image;
}

void BM_Command(benchmark::State& state, const TImageCommand* command) {
  const QImage& photo = Photo();
  const TValues values = InitialValues(*command, photo.size());
  QPainterPath region;
  if (command->NeedsRegion) region.addRect(500, 400, 2000, 1200);
  QSize size;
  for (auto _ : state) {
    const TRunResult r = RunImageCommand(*command, photo, values, region);
    if (!r.Ok()) state.SkipWithError(qPrintable(r.Error));
    size = r.Image.size();
  }
  state.counters["width"] = size.width();
  state.counters["height"] = size.height();
}

void BM_UndoPoint(benchmark::State& state) {
  QTemporaryDir dir;
  TImageUndoStack undo(dir.path(), 50);
  const QImage& photo = Photo();
  for (auto _ : state) {
    if (!undo.Push(photo)) state.SkipWithError("the undo point was not written");
    std::optional<QImage> back = undo.Undo();
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_UndoPoint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoPointWriteOnly(benchmark::State& state) {
  QTemporaryDir dir;
  TImageUndoStack undo(dir.path(), 50);
  const QImage& photo = Photo();
  for (auto _ : state)
    if (!undo.Push(photo)) state.SkipWithError("the undo point was not written");
}
BENCHMARK(BM_UndoPointWriteOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenEditor(benchmark::State& state) {
  static const TMCPicture picture = TMCPicture::FromData(mc::EncodeJpeg(Photo(), 90)).Picture;
  QTemporaryDir dir;
  for (auto _ : state) {
    TfmImage editor(picture, 0, 50, dir.path());
    editor.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(editor.Image().width());
  }
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

// "90 CW" of the main window on a 3000 x 2000 JPEG: its blocks turned without decoding, and
// (for comparison) the same picture turned through its pixels and encoded again.
void BM_TurnJpegHidden(benchmark::State& state) {
  static const TMCPicture picture = TMCPicture::FromData(mc::EncodeJpeg(Photo(), 90)).Picture;
  QTemporaryDir dir;
  for (auto _ : state) {
    QString error;
    if (TfmImage::RunHidden(picture, 1031, dir.path(), error).isEmpty()) state.SkipWithError(qPrintable(error));
  }
}
BENCHMARK(BM_TurnJpegHidden)->Unit(benchmark::kMillisecond);

void BM_TurnJpegThroughPixels(benchmark::State& state) {
  static const QByteArray jpeg = mc::EncodeJpeg(Photo(), 90);
  for (auto _ : state) {
    QString error;
    const QImage pixels = mc::DecodeJpeg(jpeg, TJpegOptions{}, error);
    const TRunResult r = RunImageCommand(*FindImageCommand(1031), pixels, {});
    benchmark::DoNotOptimize(mc::EncodeJpeg(r.Image, 92));
  }
}
BENCHMARK(BM_TurnJpegThroughPixels)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitializeImaging();
  for (const TImageCommand& c : ImageCommands()) {
    QString name = QStringLiteral("BM_Command/%1/").arg(c.Code) + QString::fromUtf8(c.Caption);
    name.remove(QLatin1String("...")).remove(QLatin1Char('&')).replace(QLatin1Char(' '), QLatin1Char('_'));
    benchmark::RegisterBenchmark(name.toStdString().c_str(), BM_Command, &c)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
