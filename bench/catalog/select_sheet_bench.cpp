// SPDX-License-Identifier: GPL-2.0-or-later
// The sheet selection window "New" over the catalog built into the build folder (1,600+
// sheets when glabels-data is installed). Goal: the window opens in under 200 ms.
//   BM_OpenWindow      create the window (read the lists, fill them, load the first sheet)
//   BM_OpenAndShow     create, show and paint it once (what the user waits for)
//   BM_ShowAgain       show the long-lived window again and paint it
//   BM_TypeFilter      type "A4 3x8" into the find box one key at a time, then clear it
//   BM_WalkCompanies   make every company current in turn (lists and preview follow)
#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <cstdio>
#include <memory>

#include "catalog/ui/fmSelectSheet.h"
#include "support/Platform.h"
#include "support/TestSupport.h"

namespace {

QSqlDatabase Catalog() {
  static bool opened = false;
  if (!opened) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-catalog"));
    db.setDatabaseName(mc::test::BuildFolder() + QStringLiteral("Kalbrix.mdb"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) std::fprintf(stderr, "cannot open the catalog\n");
    opened = true;
  }
  return QSqlDatabase::database(QStringLiteral("bench-catalog"));
}

void BM_OpenWindow(benchmark::State& state) {
  int sheets = 0;
  for (auto _ : state) {
    mc::TfmSelectSheet w(Catalog(), QString());
    sheets = w.Selection().MatchCount();
    benchmark::DoNotOptimize(w.CodeList());
  }
  state.counters["sheets"] = sheets;
}

void BM_OpenAndShow(benchmark::State& state) {
  for (auto _ : state) {
    mc::TfmSelectSheet w(Catalog(), QString());
    w.show();
    w.repaint();
    QCoreApplication::processEvents();
    w.hide();
  }
}

void BM_ShowAgain(benchmark::State& state) {
  mc::TfmSelectSheet w(Catalog(), QString());
  for (auto _ : state) {
    w.show();
    w.repaint();
    QCoreApplication::processEvents();
    w.hide();
  }
}

void BM_TypeFilter(benchmark::State& state) {
  mc::TfmSelectSheet w(Catalog(), QString());
  w.show();
  for (auto _ : state) {
    QTest::keyClicks(w.FilterBox(), "A4 3x8");
    w.FilterBox()->clear();
  }
}

void BM_WalkCompanies(benchmark::State& state) {
  mc::TfmSelectSheet w(Catalog(), QString());
  for (auto _ : state)
    for (int i = 0; i < w.CompanyList()->count(); ++i) w.CompanyList()->setCurrentIndex(i);
  state.counters["companies"] = w.CompanyList()->count();
}

}  // namespace

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkCompanies)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  mc::test::DefaultToOffscreen();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
