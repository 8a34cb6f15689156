// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a clip file of 5,000 to 50,000 shapes into a design, with the objects read
// selected (as "Load Clip" does) and without: milliseconds per run, the best of three.
// Goal: the selection costs time in proportion to the objects (it was quadratic: 10,000
// objects 5.3 s, 50,000 over 150 s).
//
//   clip_bench [OBJECTS...]
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "files/ObjectStream.h"
#include "support/TestSheets.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  mc::InstallObjectStreams();
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {5000, 10000, 20000, 50000};
  QTemporaryDir dir;
  std::printf("%8s %14s %14s\n", "objects", "selected ms", "unselected ms");
  for (int n : counts) {
    const QString clip = dir.filePath(QStringLiteral("clip-%1.clp").arg(n));
    {
      TmcDesigner d;
      d.ApplySheet(mc::test::SingleLabelSheet(200, 150), false);
      for (int i = 0; i < n; ++i) {
        TMCGraphic* o = d.CreateObject(i % 2 ? otRect : otEllipse);
        o->SetObjectBounds(1 + (i % 40) * 4.5L, 1 + (i / 40 % 25) * 5.5L, 4, 5);
      }
      d.SelectAll();
      if (!mc::SaveClipFile(d, clip)) return 1;
    }
    double best[2] = {1e18, 1e18};
    for (int run = 0; run < 3; ++run)
      for (int selected = 0; selected < 2; ++selected) {
        TmcDesigner d;
        d.ApplySheet(mc::test::SingleLabelSheet(200, 150), false);
        const auto start = Clock::now();
        if (!mc::LoadClipFile(d, clip, selected == 0)) return 1;
        best[selected] = std::min(best[selected], Ms(Clock::now() - start));
      }
    std::printf("%8d %14.1f %14.1f\n", n, best[0], best[1]);
  }
  return 0;
}
