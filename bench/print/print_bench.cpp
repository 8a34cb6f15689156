// SPDX-License-Identifier: GPL-2.0-or-later
// Printing benchmarks.
//
// BM_Record100kLabelsWithPicture: 100,000 labels, each with a text box and one shared
//   picture, recorded by the print engine into a preview (no drawing). Reports labels per
//   second, the peak resident memory of the process and the memory the pages hold.
// BM_AddressLabelsToPdf: an address design (five data fields, a numbered label and a
//   rectangle) on an A4 3 x 8 sheet merged with generated records into a PDF file, as
//   `tessary-batch DESIGN --data FILE -o OUT.pdf` does. Reports labels per second.
// BM_MegabyteCaption: a design whose text label holds a 1 MB caption (words of 1 to 12
//   letters) is opened from its file, painted at 100 % zoom, printed on one label and
//   written as a PDF file. Goal: under a second (wrapping is linear in the text).
//
// Run: ./print_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <fstream>
#include <string>

#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "objects/MCLabel.h"
#include "objects/MCMemoryDataSet.h"
#include "objects/MCObjectPrint.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "support/Platform.h"
#include "support/TestSheets.h"

namespace {

// Peak resident set size of the process in MB.
double PeakRssMb() {
  // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes. It is the high-water
  // mark of the whole process, so it also holds the peaks of benchmarks that ran earlier in the
  // same run.
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

// Current resident set size in MB.
double RssMb() {
  // The second field of /proc/self/statm is the count of resident pages, which is scaled by the
  // page size into megabytes. If the file can't be read, resident stays 0 and the result is 0.
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1048576.0);
}

using mc::test::Sheet3x8;

// Text box graphic whose text comes from a callback each time it prints, so one object can show a
// different text on every label. The box is 3 mm from the label's left edge, 55 x 4 mm, and its
// top is given by the caller.
class TText : public TMCGraphic {
 public:
  TText(long double top, std::function<QString()> text) : TMCGraphic(otLabel), text_(std::move(text)) {
    FLeft = 3;
    FTop = top;
    FWidth = 55;
    FHeight = 4;
  }
  // x and y are the label's origin in millimetres and the box is offset from it by the object's
  // own bounds. As in the other graphics, the clip shapes for this label are computed from the
  // designer's sheet before drawing.
  void Print(TmcCanvas& canvas, long double x, long double y, long double ax, long double ay) override {
    canvas.Brush = TmcBrushRec{mc::clWhite, bsClear};
    canvas.Font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 9, 0};
    TmcClipShape outer, inner;
    mc::LabelClipPair(Designer->LabelSheet(), x, y, ax, ay, outer, inner);
    canvas.LabelTextBox(text_(), taLeftJustify, x + FLeft, y + FTop, x + FLeft + FWidth, y + FTop + FHeight, tlTop,
                        false, true, true, 1, 0, ucMillimeters, outer, inner);
  }

 private:
  std::function<QString()> text_;
};

// One picture stretched into a 15 x 15 mm square whose corner is 45 mm right of and 10 mm below
// the label's origin.
class TPicture : public TMCGraphic {
 public:
  // QImage is implicitly shared, so taking it by value here does not copy the pixels unless one of
  // the copies is written to.
  explicit TPicture(QImage image) : TMCGraphic(otImage), image_(std::move(image)) {
    FLeft = 45;
    FTop = 10;
    FWidth = 15;
    FHeight = 15;
  }
  void Print(TmcCanvas& canvas, long double x, long double y, long double ax, long double ay) override {
    TmcClipShape outer, inner;
    mc::LabelClipPair(Designer->LabelSheet(), x, y, ax, ay, outer, inner);
    canvas.LabelStretchDraw(image_, ucMillimeters, x + FLeft, y + FTop, x + FLeft + FWidth, y + FTop + FHeight, outer,
                            inner, false);
  }

 private:
  QImage image_;
};

// Frame drawn 1 mm inside the label, 61 x 31 mm, with a 0.2 mm solid black pen and a clear brush.
class TRect : public TMCGraphic {
 public:
  TRect() : TMCGraphic(otRect) {
    FLeft = 1;
    FTop = 1;
    FWidth = 61;
    FHeight = 31;
  }
  void Print(TmcCanvas& canvas, long double x, long double y, long double ax, long double ay) override {
    canvas.Brush = TmcBrushRec{mc::clWhite, bsClear};
    canvas.Pen = TmcPenRec{mc::clBlack, psSolid, 1};
    canvas.PenWidth = 0.2L;
    TmcClipShape outer, inner;
    mc::LabelClipPair(Designer->LabelSheet(), x, y, ax, ay, outer, inner);
    canvas.LabelRectangle(ucMillimeters, outer, x + FLeft, y + FTop, x + FLeft + FWidth, y + FTop + FHeight, inner);
  }
};

// A numbered label as the real one records it: the template expanded with the running number.
class TNumbered : public TMCGraphic {
 public:
  TNumbered() : TMCGraphic(otFxLabel) {}
  // The running number of the next label. Print increments it after use, so the first label reads
  // "No. 00001" (five digits, zero padded, base 10) and the second "No. 00002".
  int n = 1;
  // Putting n back to 1 makes the count start again from "No. 00001".
  void ResetCounter() override { n = 1; }
  void Print(TmcCanvas& canvas, long double x, long double y, long double ax, long double ay) override {
    TmcClipShape outer, inner;
    mc::LabelClipPair(Designer->LabelSheet(), x, y, ax, ay, outer, inner);
    canvas.LabelTextBox(QStringLiteral("No. %1").arg(n++, 5, 10, QLatin1Char('0')), taRightJustify, x + 40, y + 27,
                        x + 60, y + 31, tlTop, false, true, true, 1, 0, ucMillimeters, outer, inner);
  }
};

void BM_Record100kLabelsWithPicture(benchmark::State& state) {
  const int labels = static_cast<int>(state.range(0));
  // The 800 x 600 picture is built once, outside the loop, and every label stretches this same
  // image.
  QImage picture(800, 600, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  double held = 0;
  int pages = 0;
  for (auto _ : state) {
    // Building the designer, its sheet and its objects is not timed. Only engine construction and
    // PrintToPreview are.
    state.PauseTiming();
    TmcDesigner designer;
    designer.ApplySheet(Sheet3x8(), false);
    int k = 0;
    // k is declared inside the loop, so it restarts at 0 each iteration and the labels read "Label
    // number 1", "Label number 2" and so on.
    designer.AddObject(std::make_unique<TText>(3, [&k] { return QStringLiteral("Label number %1").arg(++k); }));
    designer.AddObject(std::make_unique<TPicture>(picture));
    TmcPrintSettings settings;
    settings.LabelCount = labels;
    auto preview = std::make_unique<TmcPreview>();
    // RSS is taken just before recording, so held is the growth while the preview is still alive,
    // which is the memory reported as pages_MB.
    const double before = RssMb();
    state.ResumeTiming();
    TmcPrintEngine engine(designer, settings);
    engine.PrintToPreview(*preview, true, false, false);
    state.PauseTiming();
    held = RssMb() - before;
    pages = preview->PageCount();
    // The preview is freed while timing is paused, so releasing its pages is not counted in the
    // time.
    preview.reset();
    state.ResumeTiming();
  }
  // kIsRate divides the total by the elapsed time, which gives labels per second.
  state.counters["labels_per_s"] = benchmark::Counter(static_cast<double>(labels) * state.iterations(),
                                                      benchmark::Counter::kIsRate);
  state.counters["pages"] = pages;
  state.counters["pages_MB"] = held;
  state.counters["peak_rss_MB"] = PeakRssMb();
}
// Iterations(1) makes a single measured run, and the counters come from that run.
BENCHMARK(BM_Record100kLabelsWithPicture)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AddressLabelsToPdf(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
  const QStringList columns{QStringLiteral("Name"), QStringLiteral("Company"), QStringLiteral("Street"),
                            QStringLiteral("City"), QStringLiteral("Zip")};
  // The data set is filled once, before the timed loop. For i = 100 the record is "Member 100
  // Kim", "Company 3 Ltd." (100 % 97), "101 Main Street", "Seoul", "10100".
  TmcMemoryDataSet data;
  data.SetColumns(columns);
  for (int i = 0; i < records; ++i)
    data.AppendRecord({QStringLiteral("Member %1 Kim").arg(i), QStringLiteral("Company %1 Ltd.").arg(i % 97),
                       QStringLiteral("%1 Main Street").arg(i % 500 + 1), QStringLiteral("Seoul"),
                       QStringLiteral("%1").arg(10000 + i % 89999)});
  data.Open();
  qint64 bytes = 0;
  // The whole body is timed: building the design, recording the labels and writing the PDF.
  for (auto _ : state) {
    TmcDesigner designer;
    designer.ApplySheet(Sheet3x8(), false);
    designer.SetDataSource(&data);
    for (int c = 0; c < columns.size(); ++c) {
      const QString column = columns[c];
      // Five boxes with tops at 2, 7, 12, 17 and 22 mm (2 + 5 * c). column is captured by value
      // because it is a loop local, and the text is read from the data set only when the box
      // prints.
      designer.AddObject(std::make_unique<TText>(2 + 5 * c, [&data, column] { return data.DisplayText(column); }));
    }
    designer.AddObject(std::make_unique<TNumbered>());
    designer.AddObject(std::make_unique<TRect>());
    TmcPrintSettings settings;
    settings.PrintUnit = 3;
    TmcPreview preview;
    // With header and footer hidden, the PDF pages carry only the labels.
    preview.Header.Visible = preview.Footer.Visible = false;
    TmcPrintEngine engine(designer, settings);
    engine.PrintToPreview(preview, false, false, false);
    // SkipWithError marks the run as failed, but the rest of this body still runs. The size read
    // next then belongs to whatever file is at that path.
    if (!preview.SavePdf(pdf)) state.SkipWithError("PDF not written");
    // Size of the last written PDF, reported in megabytes.
    bytes = QFile(pdf).size();
  }
  state.counters["labels_per_s"] = benchmark::Counter(static_cast<double>(records) * state.iterations(),
                                                      benchmark::Counter::kIsRate);
  state.counters["pdf_MB"] = bytes / 1048576.0;
  state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_AddressLabelsToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MegabyteCaption(benchmark::State& state) {
  const int bytes = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  const QString design = dir.filePath(QStringLiteral("caption.dgn"));
  QString caption;
  // Each pass advances seed by a linear congruential step and appends one word and a space. The
  // word repeats one letter, 'a' + (seed >> 24) % 26, for 1 + (seed >> 16) % 12 times, which is 1
  // to 12. The fixed start makes the caption identical on every run.
  for (unsigned seed = 1; caption.size() < bytes; ++seed) {
    seed = seed * 1103515245u + 12345u;
    caption += QString(1 + static_cast<int>((seed >> 16) % 12), QChar(u'a' + static_cast<int>(seed >> 24) % 26));
    caption += QLatin1Char(' ');
  }
  // Cuts the tail of the last word so the caption holds exactly bytes characters.
  caption.truncate(bytes);
  {
    // The design is built and saved in its own scope before the timed loop, so saving is not timed
    // and this designer is gone before the loop loads the file.
    TmcDesigner designer;
    designer.ApplySheet(Sheet3x8(), false);
    auto* label = static_cast<TMCLabel*>(designer.CreateObject(otLabel));
    label->SetObjectBounds(3, 3, 55, 30);
    label->SetCaption(caption);
    label->Show();
    if (!mc::SaveToFile(designer, design)) state.SkipWithError("design not written");
  }
  int lines = 0;
  for (auto _ : state) {
    TmcDesigner designer;
    // Loading the file is part of the timed work of every iteration.
    if (!mc::LoadFromFile(designer, design).Ok()) state.SkipWithError("design not read");
    QImage screen(800, 600, QImage::Format_RGB32);
    QPainter painter(&screen);
    // Painting happens into the image first, and DisplayLines is read only after it.
    designer.Paint(painter);
    painter.end();
    for (TMCGraphic* o : designer.Objects())
      if (auto* label = dynamic_cast<TMCLabel*>(o)) lines = static_cast<int>(label->DisplayLines.size());
    TmcPrintSettings settings;
    TmcPreview preview;
    TmcPrintEngine engine(designer, settings);
    engine.PrintToPreview(preview, false, false, false);
    if (!preview.SavePdf(dir.filePath(QStringLiteral("caption.pdf")))) state.SkipWithError("PDF not written");
  }
  state.counters["screen_lines"] = lines;
  state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_MegabyteCaption)->Arg(64 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Runs before QGuiApplication is constructed.
  mc::test::DefaultToOffscreen();
  QGuiApplication app(argc, argv);
  // A fixed 96 pixels per inch keeps screen layout the same on every machine.
  mc::SetPixelsPerInch(96);
  // Called after QGuiApplication, so the benchmark flags are parsed from whatever arguments Qt
  // leaves.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
