// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A small file system of its own for a test (a tmpfs mount, so root is needed; Mounted()
// answers false otherwise and the test skips), filled up on request, or turned read-only;
// and a run of tessary-batch with a time limit.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include "support/TestSupport.h"

namespace mc::test {

class TSmallFileSystem {
 public:
  explicit TSmallFileSystem(qint64 bytes) {
    path_ = dir_.path() + QLatin1Char('/');
    const QByteArray options = "size=" + QByteArray::number(bytes);
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~TSmallFileSystem() {
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  TSmallFileSystem(const TSmallFileSystem&) = delete;
  TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;

  bool Mounted() const { return mounted_; }
  QString File(const QString& name) const { return path_ + name; }
  QString Path() const { return path_; }
  qint64 Free() const {
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(dir_.path()).constData(), &st) != 0) return 0;
    return static_cast<qint64>(st.f_bavail) * static_cast<qint64>(st.f_frsize);
  }
  // Fills the file system with a file ".filler" until at most free bytes are left.
  void Fill(qint64 free = 0) {
    QFile f(File(QStringLiteral(".filler")));
    if (!f.open(QIODevice::Append)) return;
    const QByteArray block(4096, 'x');
    while (Free() > free) {
      const qint64 n = std::min<qint64>(block.size(), Free() - free);
      if (f.write(block.constData(), n) != n || !f.flush()) break;
    }
  }
  // Makes the file system read-only.
  bool MakeReadOnly() {
    return ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  // The names in the folder (hidden ones too, without the filler).
  QStringList Listing() const {
    QStringList names = QDir(path_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    names.removeAll(QStringLiteral(".filler"));
    return names;
  }

 private:
  QTemporaryDir dir_;
  QString path_;
  bool mounted_ = false;
};

struct TBatchRun {
  int ExitCode = -1;
  bool Finished = false;  // false: killed at the time limit
  QString Err;
  QString Out;
};

// Runs tessary-batch of the build folder with args; kills it after seconds.
inline TBatchRun RunBatchProgram(const QStringList& args, int seconds = 60) {
  TBatchRun run;
  QProcess p;
  p.start(BuildFolder() + QStringLiteral("tessary-batch"), args);
  run.Finished = p.waitForFinished(seconds * 1000);
  if (!run.Finished) {
    p.kill();
    p.waitForFinished();
  }
  run.ExitCode = run.Finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  run.Err = QString::fromLocal8Bit(p.readAllStandardError());
  run.Out = QString::fromLocal8Bit(p.readAllStandardOutput());
  return run;
}

inline QByteArray ReadAllOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

inline bool WriteAllTo(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace mc::test
