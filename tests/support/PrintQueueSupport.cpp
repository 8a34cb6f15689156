/*
 * Runs tests against a private CUPS print server. A process-wide singleton starts the server
 * through a script when needed, points this process and its children at its socket, and stops it
 * at exit only if it started it. When the server cannot be used, skip_ holds the reason and
 * nothing is redirected. Tests find their job by queue and title, wait for it, then read its page
 * log entry, error log lines, IPP attributes and spooled PDF. The PDF is read through pdfinfo and
 * pdftotext.
 */
#include "support/PrintQueueSupport.h"

#include <cups/cups.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <algorithm>
#include <cstdlib>

#include "support/TestSupport.h"

namespace mc::test {

namespace {
// Answers standard output, or an empty string if the program does not finish within 60 seconds.
// Standard error and the exit code are ignored.
QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

// Extracts one page with its layout kept; "-" sends the text to standard output.
QString TSpooledDocument::PageText(int page) const {
  return Run(QStringLiteral("pdftotext"),
             {"-layout", "-f", QString::number(page), "-l", QString::number(page), File, "-"});
}

// Function-local static: made on the first call and destroyed at program exit, which stops the
// server.
TCupsServer& TCupsServer::Get() {
  static TCupsServer server;
  return server;
}

// The script runs only when neither the socket nor a skip-reason file exists. A failing script
// sets the skip reason before the file is read. After that comes the reason the script left in the
// file, and then the check for the socket. startedHere_ is set even when the script failed, so the
// destructor still runs the stop command.
TCupsServer::TCupsServer() {
  folder_ = qEnvironmentVariable("TESSARY_CUPS_TEST_DIR");
  if (folder_.isEmpty()) folder_ = BuildFolder() + QStringLiteral("cups-test");
  const QString socket = folder_ + QStringLiteral("/cups.sock");
  const QString script = QStringLiteral(TESSARY_SOURCE_DIR "/scripts/cups-test-server");
  if (!QFileInfo(socket).exists() && !QFileInfo::exists(folder_ + QStringLiteral("/skip-reason"))) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(script, {QStringLiteral("start"), folder_});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) skip_ = QStringLiteral("the print server script failed");
    startedHere_ = true;
  }
  QFile reason(folder_ + QStringLiteral("/skip-reason"));
  if (skip_.isEmpty() && reason.open(QIODevice::ReadOnly))
    skip_ = QStringLiteral("no print server: ") + QString::fromUtf8(reason.readAll()).trimmed();
  if (skip_.isEmpty() && !QFileInfo(socket).exists()) skip_ = QStringLiteral("no print server socket in ") + folder_;
  if (!skip_.isEmpty()) return;
  // This process and the programs it starts print through the private server only.
  qputenv("CUPS_SERVER", socket.toLocal8Bit());
  cupsSetServer(socket.toLocal8Bit().constData());
}

// Only a server this process started is stopped; the stop command's result changes nothing.
TCupsServer::~TCupsServer() {
  if (!startedHere_) return;
  const QByteArray cmd = "'" TESSARY_SOURCE_DIR "/scripts/cups-test-server' stop '" + folder_.toLocal8Bit() + "'";
  if (std::system(cmd.constData()) != 0) return;
}

// The spool name pads the job number to five digits, so job 42 is d00042-001. The page count and
// each page's size come from pdfinfo, converted from points to millimetres; for example, 595.28 x
// 841.89 pts gives about 210 x 297 mm.
TSpooledDocument TCupsServer::Spooled(int job) const {
  TSpooledDocument d;
  d.File = folder_ + QStringLiteral("/spool/d%1-001").arg(job, 5, 10, QLatin1Char('0'));
  d.Info = Run(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "100000", d.File});
  const auto pages =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(d.Info);
  if (pages.hasMatch()) d.Pages = pages.captured(1).toInt();
  auto it = QRegularExpression(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                               QRegularExpression::MultilineOption)
                .globalMatch(d.Info);
  while (it.hasNext()) {
    const auto m = it.next();
    d.PageSizesMm << QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72);
  }
  return d;
}

// Polls every 100 ms. A job not yet listed has state 0 and keeps the loop waiting. States from
// stopped upward end the wait, but only completed answers true.
bool TCupsServer::WaitForJob(int job, int seconds) const {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < seconds * 1000) {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    int state = 0;
    for (int i = 0; i < n; ++i)
      if (jobs[i].id == job) state = jobs[i].state;
    cupsFreeJobs(n, jobs);
    if (state >= IPP_JSTATE_STOPPED) {
      if (state != IPP_JSTATE_COMPLETED) return false;
      // The page log is written as the job ends.
      for (int i = 0; i < 50 && PageLog(job).Pages == 0; ++i) QThread::msleep(100);
      return true;
    }
    QThread::msleep(100);
  }
  return false;
}

// If several lines name the job, the last one wins; without a match, Pages stays 0. Media is taken
// from the second-to-last field.
TPageLogEntry TCupsServer::PageLog(int job) const {
  TPageLogEntry e;
  QFile f(folder_ + QStringLiteral("/log/page_log"));
  if (!f.open(QIODevice::ReadOnly)) return e;
  // "QUEUE USER JOB [DATE] total PAGES BILLING HOST TITLE MEDIA SIDES"
  const QRegularExpression line(QStringLiteral("^\\S+ \\S+ (\\d+) \\[[^\\]]*\\] total (\\d+) .* (\\S+) (\\S+)$"));
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const auto m = line.match(QString::fromUtf8(raw));
    if (m.hasMatch() && m.captured(1).toInt() == job) {
      e.Pages = m.captured(2).toInt();
      e.Media = m.captured(3);
    }
  }
  return e;
}

// Collects the error log lines tagged "[Job n]", each ending in a newline.
QString TCupsServer::JobLog(int job) const {
  QFile f(folder_ + QStringLiteral("/log/error_log"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray tag = "[Job " + QByteArray::number(job) + "]";
  QString out;
  for (const QByteArray& raw : f.readAll().split('\n'))
    if (raw.contains(tag)) out += QString::fromUtf8(raw) + QLatin1Char('\n');
  return out;
}

// Answers the highest job id with exactly this title on the queue, or 0 when none matches.
int TCupsServer::LastJob(const char* queue, const QString& title) const {
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
  int last = 0;
  for (int i = 0; i < n; ++i)
    if (QString::fromUtf8(jobs[i].title) == title) last = std::max(last, jobs[i].id);
  cupsFreeJobs(n, jobs);
  return last;
}

// Asks for the job's attributes by its job URI and formats the named one into a 256-byte buffer. A
// missing response or attribute gives an empty string.
QString TCupsServer::JobAttribute(int job, const char* name) const {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  QString value;
  if (response) {
    if (ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO)) {
      char buffer[256];
      ippAttributeString(a, buffer, sizeof buffer);
      value = QString::fromUtf8(buffer);
    }
    ippDelete(response);
  }
  return value;
}

}  // namespace mc::test
