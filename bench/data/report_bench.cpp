// Member list reports over a data file of 100,000 members (TESSARY_BENCH_MEMBERS overrides):
// four columns (Name, Company, Address, Phone) written as a PDF by `tessary-batch --report`
// in a child process (CPU time and peak memory of that process, pages, PDF size), and the
// "Only first page preview" of the same range inside this process (opening the range and
// recording the first page, as the Data Print window's Preview does), plus the whole report
// recorded and counted without drawing.
//   report_bench [RUNS]
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtSql/QSqlQuery>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "data/Connection.h"
#include "data/ReportMembers.h"
#include "data/UDM.h"
#include "page/mcPreview.h"
#include "print/mcReport.h"
#include "support/DataSupport.h"

namespace {

const int kMembers =
    qEnvironmentVariableIsSet("TESSARY_BENCH_MEMBERS") ? qEnvironmentVariableIntValue("TESSARY_BENCH_MEMBERS") : 100000;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

bool MakeData(mc::TfmDM& dm, const QString& file) {
  mc::TmcFieldList fields;
  auto add = [&](const char* name, const char* type, int size) { fields.Add(mc::TmcFieldInfo{name, type, size}); };
  add("Name", "VARCHAR", 30);
  add("Company", "VARCHAR", 40);
  add("Address", "VARCHAR", 100);
  add("Zip", "VARCHAR", 10);
  add("Phone", "VARCHAR", 20);
  if (!dm.CreateDataFile(file, fields)) {
    std::fprintf(stderr, "cannot create: %s\n", qPrintable(dm.LastError()));
    return false;
  }
  mc::TmcConnection& c = dm.connData1;
  mc::TmcTransaction tr(c);
  c.Execute("INSERT INTO TB_GROUP (Group_Name) VALUES (?)", {QString("Everyone")});
  QSqlQuery q(c.Database());
  q.prepare("INSERT INTO TB_MEMBER (Checked, Group_No, Name, Company, Address, Zip, Phone) VALUES (0, 1, ?, ?, ?, ?, ?)");
  for (int i = 0; i < kMembers; ++i) {
    q.addBindValue(QString("Member %1").arg(i, 6, 10, QChar('0')));
    q.addBindValue(QString("Company %1").arg(i % 977));
    q.addBindValue(QString("%1 Harbour Road, Busan").arg(i));
    q.addBindValue(QString("%1").arg(10000 + i % 90000));
    q.addBindValue(QString("010-%1").arg(i, 8, 10, QChar('0')));
    if (!q.exec()) return false;
  }
  tr.Commit();
  dm.CloseDataFile();
  return true;
}

struct TChild {
  double cpu = 0, wall = 0;
  long peakKb = 0;
  int rc = -1;
  QString err;
};

// Runs the batch program as a child; its CPU time and peak resident memory from wait4.
TChild RunChild(const QString& program, const QStringList& args) {
  TChild r;
  QElapsedTimer wall;
  wall.start();
  std::vector<QByteArray> bytes{program.toLocal8Bit()};
  for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& b : bytes) argv.push_back(b.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  r.wall = wall.elapsed() / 1000.0;
  r.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  r.peakKb = usage.ru_maxrss;
  r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The Data Print window as the data management window lends it its members.
class TSource : public mc::TmcReportMembers {
 public:
  explicit TSource(const mc::TmcMemberTable& t) : t_(t) {}
  const mc::TmcMemberTable& MemberTable() const override { return t_; }
  int CurrentGroupNo() const override { return 1; }
  int RangeKind() const override { return 3; }

 private:
  const mc::TmcMemberTable& t_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
  QTemporaryDir dir;
  if (qEnvironmentVariableIsSet("TESSARY_BENCH_KEEP")) {  // keeps the data file and template for profiling
    dir.setAutoRemove(false);
    std::printf("files kept in %s\n", qPrintable(dir.path()));
  }
  mc::test::UseDataFolder(dir.path());
  const QString data = dir.path() + "/members.mdb";
  {
    mc::TfmDM dm;
    QElapsedTimer t;
    t.start();
    if (!MakeData(dm, data)) return 1;
    std::printf("data file of %d members made in %.2f s\n", kMembers, t.elapsed() / 1000.0);
  }
  TmcReportLayout layout = TmcReportLayout::WithFields({"Name", "Company", "Address", "Phone"});
  layout.Columns[2].ColumnWidth = 70;
  const QString dgp = dir.path() + "/four.dgp";
  QString error;
  if (!mc::SaveReportTemplate(dgp, layout, &error)) return 1;

  const QString batch = QCoreApplication::applicationDirPath() + "/tessary-batch";
  const QString pdf = dir.path() + "/report.pdf";
  std::vector<double> cpu, wall;
  long peak = 0;
  for (int i = 0; i < runs; ++i) {
    const TChild c = RunChild(batch, {"--report", dgp, "--data", data, "-o", pdf});
    if (c.rc != 0) {
      std::fprintf(stderr, "tessary-batch failed (%d)\n", c.rc);
      return 1;
    }
    cpu.push_back(c.cpu);
    wall.push_back(c.wall);
    peak = std::max(peak, c.peakKb);
  }
  std::sort(cpu.begin(), cpu.end());
  std::sort(wall.begin(), wall.end());
  std::printf("tessary-batch --report, %d members, 4 columns to PDF: CPU min %.2f s, median %.2f s; wall median %.2f s; "
              "peak %.1f MB; PDF %.1f MB\n",
              kMembers, cpu.front(), cpu[cpu.size() / 2], wall[wall.size() / 2], peak / 1024.0,
              QFileInfo(pdf).size() / 1048576.0);

  // In this process: the range opened and the first page recorded ("Only first page preview"),
  // then the whole report recorded and counted, nothing drawn.
  mc::TmcConnection connection("bench");
  connection.Open(mc::TfmDM::BuildConnectionString(data));
  mc::TmcMemberTable shown(&connection);
  shown.SetIndexFieldNames("Member_No");
  shown.Open();
  std::vector<double> first;
  for (int i = 0; i < std::max(runs, 5); ++i) {
    const double t0 = CpuSeconds();
    QElapsedTimer w;
    w.start();
    mc::TmcMemberTable members(&connection);
    mc::ApplyMemberRange(members, TSource(shown), 3);
    const mc::TmcMemberReportRows rows(members);
    TmcPreview preview;
    const mc::TmcReportResult r = mc::GenerateReport(preview, layout, rows, true);
    first.push_back((CpuSeconds() - t0) * 1000);
    if (i == 0) std::printf("first page: %d rows, %lld ms wall\n", r.Rows, static_cast<long long>(w.elapsed()));
  }
  std::sort(first.begin(), first.end());
  std::printf("Only first page preview (open the range, record page 1): CPU min %.1f ms, median %.1f ms\n", first.front(),
              first[first.size() / 2]);
  {
    mc::TmcMemberTable members(&connection);
    mc::ApplyMemberRange(members, TSource(shown), 3);
    const mc::TmcMemberReportRows rows(members);
    TmcPreview preview;
    const double t0 = CpuSeconds();
    const int pages = mc::ReportPageCount(preview, layout, rows);
    const double count = CpuSeconds() - t0;
    std::printf("counting the pages (measuring every cell, nothing recorded): %d pages, CPU %.2f s\n", pages, count);
  }
  return 0;
}
