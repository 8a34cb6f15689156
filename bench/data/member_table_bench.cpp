// The member table over an own-format data file of 100,000 members (eight user fields):
// creating the file, opening the member range (in the default Group_No order, sorted by a
// text column, filtered to the checked members), moving first -> last -> first, walking
// every record as a merge print does, and scrolling the data grid from top to bottom both
// through its model (every cell read) and through the view (a repaint per page).
#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <cstdio>
#include <memory>

#include "base/Folders.h"
#include "base/Settings.h"
#include "data/UDM.h"
#include "data/ui/MemberGrid.h"
#include "support/DataSupport.h"
#include "support/Platform.h"

namespace {

// TESSARY_BENCH_MEMBERS overrides the member count.
const int kMembers =
    qEnvironmentVariableIsSet("TESSARY_BENCH_MEMBERS") ? qEnvironmentVariableIntValue("TESSARY_BENCH_MEMBERS") : 100000;
// Group_No values 1 to kGroups match the kGroups TB_GROUP rows inserted below.
constexpr int kGroups = 20;

// Holds the shared data file for all benchmarks. dir is declared first, so it is destroyed last,
// after dm.
struct TBenchData {
  QTemporaryDir dir;
  // The folder is removed on destruction unless TESSARY_BENCH_KEEP is set.
  TBenchData() { dir.setAutoRemove(!qEnvironmentVariableIsSet("TESSARY_BENCH_KEEP")); }
  std::unique_ptr<mc::TfmDM> dm;
  QString file;
  double createSeconds = 0;
};

TBenchData* g_data = nullptr;

// Built lazily on the first call and reused afterwards. main calls it once before any benchmark
// runs, so no benchmark's time includes making the file.
TBenchData& Data() {
  if (g_data) return *g_data;
  g_data = [] {
    auto* d = new TBenchData;
    mc::test::UseDataFolder(d->dir.path());
    d->dm = std::make_unique<mc::TfmDM>();
    d->file = d->dir.path() + "/members.mdb";
    mc::TmcFieldList fields;
    auto add = [&](const char* name, const char* type, int size) { fields.Add(mc::TmcFieldInfo{name, type, size}); };
    add("Name", "VARCHAR", 30);
    add("Company", "VARCHAR", 40);
    add("Address", "VARCHAR", 100);
    add("Zip", "VARCHAR", 10);
    add("Phone", "VARCHAR", 20);
    add("Age", "LONG", 0);
    add("Joined", "DATETIME", 0);
    add("Note", "MEMO", 0);
    QElapsedTimer t;
    t.start();
    // A failed create or insert (exit 2 below) ends the whole process, because no benchmark can
    // run without the data.
    if (!d->dm->CreateDataFile(d->file, fields)) {
      std::fprintf(stderr, "cannot create: %s\n", qPrintable(d->dm->LastError()));
      std::exit(1);
    }
    mc::TmcConnection& c = d->dm->connData1;
    // Every insert runs inside this one transaction, which is committed after the last member.
    mc::TmcTransaction tr(c);
    for (int g = 1; g <= kGroups; ++g)
      c.Execute("INSERT INTO TB_GROUP (Group_Name) VALUES (?)", {QString("Group %1").arg(g)});
    QSqlQuery q(c.Database());
    q.prepare(
        "INSERT INTO TB_MEMBER (Checked, Group_No, Name, Company, Address, Zip, Phone, Age, Joined, Note) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < kMembers; ++i) {
      // One member in seven is checked: indices 0, 7, 14 and so on, which makes 14,286 of 100,000.
      q.addBindValue(i % 7 == 0 ? 1 : 0);
      // The 64-bit product avoids int overflow. For i = 3: 3 * 7919 = 23757, 23757 % 20 = 17,
      // giving Group_No 18.
      q.addBindValue(static_cast<int>(1 + static_cast<qint64>(i) * 7919 % kGroups));
      // The 64-bit product matters here: 99999 * 104729 exceeds the int range. For i = 1: 104729 %
      // 100000 = 4729, giving "Member 004729", so names are not in insert order.
      q.addBindValue(QString("Member %1").arg(static_cast<qint64>(i) * 104729 % kMembers, 6, 10, QChar('0')));
      q.addBindValue(QString("Company %1").arg(i % 977));
      q.addBindValue(QString("%1 Harbour Road, Busan, Korea").arg(i));
      // Zip runs from 10000 to 99999, always five digits.
      q.addBindValue(QString("%1").arg(10000 + i % 90000));
      q.addBindValue(QString("010-%1").arg(i, 8, 10, QChar('0')));
      q.addBindValue(18 + i % 60);
      // The day is 1 + i % 28, padded to two digits, so it ranges from 01 to 28.
      q.addBindValue(QString("2020-01-%1 10:00:00").arg(1 + i % 28, 2, 10, QChar('0')));
      // Only every tenth member gets a note; the others get a null Note.
      q.addBindValue(i % 10 == 0 ? QVariant(QString("note %1").arg(i)) : QVariant());
      if (!q.exec()) std::exit(2);
    }
    q.finish();
    tr.Commit();
    // This includes creating the file as well as all inserts.
    d->createSeconds = t.elapsed() / 1000.0;
    std::fprintf(stderr, "data file: %s\n", qPrintable(d->file));
    return d;
  }();
  return *g_data;
}

void BM_CreateFile(benchmark::State& state) {
  // The loop only reads the cached file name. The "seconds" counter carries the one-time creation
  // measured in Data().
  for (auto _ : state) benchmark::DoNotOptimize(Data().file);
  state.counters["seconds"] = Data().createSeconds;
}

// Each iteration reopens the range with the same arguments. Timed work is one OpenActiveMembers
// plus RecordCount, and the counter shows the count after the last open.
void Open(benchmark::State& state, int rangeKind, const QString& index) {
  mc::TmcMemberTable& t = Data().dm->tbActiveMember;
  for (auto _ : state) {
    t.OpenActiveMembers(rangeKind, 0, index);
    benchmark::DoNotOptimize(t.RecordCount());
  }
  state.counters["records"] = t.RecordCount();
}

void BM_OpenAllByGroup(benchmark::State& state) { Open(state, 3, ""); }
void BM_OpenAllByName(benchmark::State& state) { Open(state, 3, "[Name]"); }
void BM_OpenChecked(benchmark::State& state) { Open(state, 1, ""); }

void BM_FirstLastFirst(benchmark::State& state) {
  mc::TmcMemberTable& t = Data().dm->tbActiveMember;
  // The range is opened once outside the loop, so only navigation is timed.
  t.OpenActiveMembers(3, 0, "");
  for (auto _ : state) {
    t.First();
    // Name is read after each move and passed to DoNotOptimize so the read is kept.
    benchmark::DoNotOptimize(t.DisplayText("Name"));
    t.Last();
    benchmark::DoNotOptimize(t.DisplayText("Name"));
    t.First();
    benchmark::DoNotOptimize(t.DisplayText("Name"));
  }
}

void BM_WalkEveryRecord(benchmark::State& state) {
  mc::TmcMemberTable& t = Data().dm->tbActiveMember;
  t.OpenActiveMembers(3, 0, "");
  for (auto _ : state) {
    // DisableControls and EnableControls bracket the whole walk, so each pass pairs them.
    t.DisableControls();
    t.First();
    qint64 n = 0;
    while (!t.Eof()) {
      n += t.DisplayText("Address").size();
      t.Next();
    }
    t.EnableControls();
    benchmark::DoNotOptimize(n);
  }
  // kIsIterationInvariantRate multiplies kMembers by the iteration count and divides by the time.
  // It therefore assumes each pass visits kMembers records.
  state.counters["records/s"] = benchmark::Counter(kMembers, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ScrollGridModel(benchmark::State& state) {
  mc::TmcMemberTable& t = Data().dm->tbActiveMember;
  t.OpenActiveMembers(3, 0, "");
  mc::TmcMemberGridModel model(&t);
  for (auto _ : state) {
    qint64 n = 0;
    // Rows and columns are taken once per pass. Every cell is then read through data() and
    // converted to text.
    const int rows = model.rowCount(), cols = model.columnCount();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) n += model.data(model.index(r, c)).toString().size();
    benchmark::DoNotOptimize(n);
  }
  state.counters["rows"] = model.rowCount();
}

void BM_ScrollGridView(benchmark::State& state) {
  mc::TmcMemberTable& t = Data().dm->tbActiveMember;
  t.OpenActiveMembers(3, 0, "");
  mc::TmcMemberGrid grid;
  grid.SetTable(&t);
  // This test is registered with Iterations(1).
  grid.resize(1000, 600);
  grid.show();
  // Delivers the pending show and resize events before timing starts.
  QApplication::processEvents();
  int pages = 0;
  for (auto _ : state) {
    QScrollBar* bar = grid.verticalScrollBar();
    pages = 0;
    // This steps one page at a time through the scroll range, repainting synchronously. If the
    // maximum were 90 and pageStep 30, v would take 0, 30, 60 and 90, and pages would be 4.
    for (int v = 0; v <= bar->maximum(); v += bar->pageStep(), ++pages) {
      bar->setValue(v);
      grid.viewport()->repaint();
    }
    // Returns to the top so a following pass starts from row 0.
    bar->setValue(0);
  }
  state.counters["pages"] = pages;
}

}  // namespace

BENCHMARK(BM_CreateFile)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAllByGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAllByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChecked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLastFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkEveryRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollGridModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollGridView)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Set up before QApplication is constructed.
  mc::test::DefaultToOffscreen();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Creates the data file here so no benchmark's timing includes it.
  Data();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // dm is released before the folder holding its file is removed.
  if (g_data) g_data->dm.reset();
  delete g_data;  // removes the temporary folder
  return 0;
}
