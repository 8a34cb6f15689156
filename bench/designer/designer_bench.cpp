// Editing a design of 1,000 objects: Select All, one keyboard move of the selection and its
// Undo, each timed on its own (goal: under 50 ms each), and the memory the history keeps
// for 100 such moves (geometry steps only). Then repainting a design of 1,000 objects of
// every common kind (text labels, rectangles, ellipses, lines, tables, Code 128 barcodes,
// word art) at ZOOM (400 %): the whole surface and a 1280 x 1024 view at its top-left corner,
// each painted RUNS times after one first painting, and the whole surface after one object
// changed (goal: under 50 ms each).
//
//   designer_bench [OBJECTS] [RUNS] [ZOOM]
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "designer/MCDesigner.h"
#include "objects/MCBarcode.h"
#include "objects/MCLabel.h"
#include "objects/MCWordArt.h"
#include "support/TestSheets.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Resident memory of the process in kB (Linux).
long RssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void Fill(TmcDesigner& d, int objects) {
  d.ApplySheet(mc::test::SingleLabelSheet(200, 150), false);
  for (int i = 0; i < objects; ++i) {
    TMCGraphic* o = d.CreateObject(i % 2 ? otRect : otEllipse);
    o->SetObjectBounds(1 + (i % 40) * 4.5L, 1 + (i / 40) * 5.5L, 4, 5);
    o->Show();
  }
}

struct TStats {
  double Min = 0, Median = 0, Max = 0;
};

TStats Stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

// Every common kind in turn, each with its content.
void FillKinds(TmcDesigner& d, int objects) {
  d.ApplySheet(mc::test::SingleLabelSheet(200, 150), false);
  constexpr TObjectType kinds[] = {otLabel, otRect, otEllipse, otLine, otTable, otBarcode, otWordArt};
  for (int i = 0; i < objects; ++i) {
    TMCGraphic* o = d.CreateObject(kinds[i % 7]);
    if (auto* label = dynamic_cast<TMCLabel*>(o)) label->SetCaption(QStringLiteral("Text %1|second line").arg(i));
    if (auto* barcode = dynamic_cast<TMCBarcode*>(o)) {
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

double PaintOnce(TmcDesigner& d, QImage& image) {
  image.fill(Qt::white);
  const auto t0 = Clock::now();
  QPainter p(&image);
  d.Paint(p);
  p.end();
  return Ms(Clock::now() - t0);
}

void PrintStats(const char* name, const std::vector<double>& v) {
  const TStats s = Stats(v);
  std::printf("  %-24s %8.3f %8.3f %8.3f\n", name, s.Min, s.Median, s.Max);
}

void Repainting(int objects, int runs, int zoom) {
  TmcDesigner d;
  FillKinds(d, objects);
  d.SetZoom(zoom);
  QImage whole(d.SurfaceSize(), QImage::Format_RGB32);
  QImage view(QSize(1280, 1024), QImage::Format_RGB32);
  const double first = PaintOnce(d, whole);
  std::vector<double> surface, window, changed;
  for (int r = 0; r < runs; ++r) surface.push_back(PaintOnce(d, whole));
  for (int r = 0; r < runs; ++r) window.push_back(PaintOnce(d, view));
  for (int r = 0; r < runs; ++r) {
    TMCGraphic* o = d.Objects()[static_cast<size_t>(r) % d.Objects().size()];
    o->SetObjectBounds(o->FLeft + 0.1L, o->FTop, o->FWidth, o->FHeight);
    changed.push_back(PaintOnce(d, whole));
  }
  std::printf(
      "repainting %d objects of every kind at %d %% (%d x %d pixels), %d runs (ms: min / median / max; "
      "goal < 50 each)\n",
      objects, zoom, whole.width(), whole.height(), runs);
  std::printf("  %-24s %8.3f\n", "first painting", first);
  PrintStats("whole surface", surface);
  PrintStats("1280 x 1024 view", window);
  PrintStats("after one object moved", changed);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int objects = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
  const int zoom = argc > 3 ? std::atoi(argv[3]) : 400;

  TmcDesigner d;
  d.SetMaxUndoLevel(100000);
  Fill(d, objects);
  std::vector<double> selectAll, move, undo;
  for (int r = 0; r < runs; ++r) {
    d.ClearSelection();
    auto t0 = Clock::now();
    d.SelectAll();
    auto t1 = Clock::now();
    d.Editing().KeyDown(Qt::Key_Right, Qt::ControlModifier);
    auto t2 = Clock::now();
    d.Undo();
    auto t3 = Clock::now();
    selectAll.push_back(Ms(t1 - t0));
    move.push_back(Ms(t2 - t1));
    undo.push_back(Ms(t3 - t2));
  }
  std::printf("%d objects, %d runs (ms: min / median / max; goal < 50 each)\n", objects, runs);
  for (const auto& [name, v] : {std::pair{"Select All", &selectAll}, {"keyboard move", &move}, {"Undo", &undo}})
    PrintStats(name, *v);

  // Memory of 100 moves of every object (geometry steps only).
  d.ClearUndo();
  d.SelectAll();
  const long before = RssKb();
  for (int i = 0; i < 100; ++i) d.Editing().KeyDown(Qt::Key_Down, Qt::NoModifier);
  const long after = RssKb();
  size_t payload = 0;
  for (const auto& step : d.UndoList()) payload += sizeof(TUndoList) + step->Infos.capacity() * sizeof(TUndoInfo);
  std::printf("100 move steps of %d objects: %zu steps, %.1f KB held by the steps (%zu bytes per object and step), "
              "resident memory +%ld KB\n",
              objects, d.UndoList().size(), payload / 1024.0, sizeof(TUndoInfo), after - before);

  Repainting(objects, runs, zoom);
  return 0;
}
