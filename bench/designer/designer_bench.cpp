// SPDX-License-Identifier: GPL-2.0-or-later
// Editing a design of 1,000 objects: Select All, one keyboard move of the selection and its
// Undo, each timed on its own (goal: under 50 ms each), and the memory the history keeps
// for 100 such moves (geometry steps only).
//
//   designer_bench [OBJECTS] [RUNS]
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "designer/MCDesigner.h"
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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int objects = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 20;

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
  for (const auto& [name, v] : {std::pair{"Select All", &selectAll}, {"keyboard move", &move}, {"Undo", &undo}}) {
    const TStats s = Stats(*v);
    std::printf("  %-14s %8.3f %8.3f %8.3f\n", name, s.Min, s.Median, s.Max);
  }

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
  return 0;
}
