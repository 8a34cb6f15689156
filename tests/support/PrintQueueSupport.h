#pragma once
// The tests' own print server (scripts/cups-test-server): a private cupsd in a folder of the
// build, on a local socket, started by CTest's fixture or, when it is not running, by the
// first test that asks for it. What it spooled and logged is read back for the checks.
#include <QtCore/QList>
#include <QtCore/QSizeF>
#include <QtCore/QString>

namespace mc::test {

// A document as the server keeps it (the job's file, through pdfinfo and pdftotext).
struct TSpooledDocument {
  QString File;
  int Pages = 0;
  QList<QSizeF> PageSizesMm;
  QString Info;  // pdfinfo's output
  QString PageText(int page) const;
};

// The page log line of a job.
struct TPageLogEntry {
  int Pages = 0;
  QString Media;
};

class TCupsServer {
 public:
  static TCupsServer& Get();
  ~TCupsServer();
  bool Running() const { return skip_.isEmpty(); }
  // Why there is no server ("" when it runs).
  const QString& SkipReason() const { return skip_; }
  const QString& Folder() const { return folder_; }
  TSpooledDocument Spooled(int job) const;
  // Waits until the job has ended; true when it completed.
  bool WaitForJob(int job, int seconds = 60) const;
  TPageLogEntry PageLog(int job) const;
  // The server's log lines of a job (the filters' messages).
  QString JobLog(int job) const;
  // The newest job of a queue with that title (0 when it has none).
  int LastJob(const char* queue, const QString& title) const;
  // One attribute of a job as text ("" when it has none).
  QString JobAttribute(int job, const char* name) const;

 private:
  TCupsServer();
  QString folder_, skip_;
  bool startedHere_ = false;
};

}  // namespace mc::test
