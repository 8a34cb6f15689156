// Repainting a design of 1,000 objects of every common kind (text labels, rectangles,
// ellipses, lines, tables, Code 128 barcodes, word art) at 400 %: the whole surface and a
// 1280 x 1024 view at its top-left corner, each painted RUNS times after one first painting
// (goal: under 50 ms each). A last figure repaints after one object changed.
//
//   designer_paint_bench [OBJECTS] [RUNS] [ZOOM]
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "designer/MCDesigner.h"
#include "objects/MCBarcode.h"
#include "objects/MCLabel.h"
#include "objects/MCShapes.h"
#include "objects/MCWordArt.h"
#include "support/TestSheets.h"

namespace {

using Clock = std::chrono::steady_clock;

// Converts a steady_clock duration to fractional milliseconds; for example, 1,500,000 ns becomes
// 1.5.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Objects cycle through the seven kinds by i % 7, so i = 9 is an ellipse. They sit 40 to a row,
// 4.9 apart across and 5.9 apart down with size 4.5 x 5.5, so neighbours leave a 0.4 gap. For i =
// 41, left is 5.9 and top is 6.9.
void Fill(TmcDesigner& d, int objects) {
  d.ApplySheet(mc::test::SingleLabelSheet(200, 150), false);
  constexpr TObjectType kinds[] = {otLabel, otRect, otEllipse, otLine, otTable, otBarcode, otWordArt};
  for (int i = 0; i < objects; ++i) {
    const TObjectType kind = kinds[i % 7];
    TMCGraphic* o = d.CreateObject(kind);
    // Each cast succeeds only for its own kind, so every object gets at most one kind of content.
    if (auto* label = dynamic_cast<TMCLabel*>(o)) label->SetCaption(QStringLiteral("Text %1|second line").arg(i));
    if (auto* barcode = dynamic_cast<TMCBarcode*>(o)) {
      // Copies the settings, changes symbology and text, then applies them as a whole.
      TMCBarcodeSettings s = barcode->Settings;
      s.Symbology = mc::linear::bcCode128;
      s.BarcodeText = QString::number(1000 + i);
      barcode->ApplySettings(s);
    }
    if (auto* art = dynamic_cast<TMCWordArt*>(o)) art->SetCaption(QStringLiteral("Art %1").arg(i));
    o->SetObjectBounds(1 + (i % 40) * 4.9L, 1 + (i / 40) * 5.9L, 4.5L, 5.5L);
    o->Show();
  }
}

struct TStats {
  double Min = 0, Median = 0, Max = 0;
};

// Takes the vector by value, so sorting leaves the caller's order alone. For an even count the
// median is the upper middle: 20 runs give v[10].
TStats Stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

// The fill happens before the clock starts. Ending the painter is inside the timed span.
double PaintOnce(TmcDesigner& d, QImage& image) {
  image.fill(Qt::white);
  const auto t0 = Clock::now();
  QPainter p(&image);
  d.Paint(p);
  p.end();
  return Ms(Clock::now() - t0);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int objects = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
  const int zoom = argc > 3 ? std::atoi(argv[3]) : 400;

  TmcDesigner d;
  Fill(d, objects);
  // The zoom is set after filling. whole is then sized from SurfaceSize at that zoom.
  d.SetZoom(zoom);
  QImage whole(d.SurfaceSize(), QImage::Format_RGB32);
  // A fixed 1280 x 1024 image; the painter clips whatever lies outside it.
  QImage view(QSize(1280, 1024), QImage::Format_RGB32);
  // The first painting is kept apart from the timed runs.
  const double first = PaintOnce(d, whole);
  std::vector<double> surface, window, changed;
  for (int r = 0; r < runs; ++r) surface.push_back(PaintOnce(d, whole));
  for (int r = 0; r < runs; ++r) window.push_back(PaintOnce(d, view));
  // Run r nudges object r modulo the count right by 0.1, keeping its size. With 1,000 objects and
  // 20 runs, objects 0 to 19 move once each.
  for (int r = 0; r < runs; ++r) {
    TMCGraphic* o = d.Objects()[static_cast<size_t>(r) % d.Objects().size()];
    o->SetObjectBounds(o->FLeft + 0.1L, o->FTop, o->FWidth, o->FHeight);
    changed.push_back(PaintOnce(d, whole));
  }
  std::printf("%d objects at %d %% (%d x %d pixels), %d runs (ms: min / median / max; goal < 50 each)\n", objects,
              zoom, whole.width(), whole.height(), runs);
  std::printf("  %-28s %8.3f\n", "first painting", first);
  // Pointers to the vectors avoid copying them into the pairs.
  for (const auto& [name, v] : {std::pair{"whole surface", &surface},
                                {"1280 x 1024 view", &window},
                                {"after one object moved", &changed}}) {
    const TStats s = Stats(*v);
    std::printf("  %-28s %8.3f %8.3f %8.3f\n", name, s.Min, s.Median, s.Max);
  }
  return 0;
}
