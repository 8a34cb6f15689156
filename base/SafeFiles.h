// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Files the program reads and writes for the user, made safe against what a file system can
// hold: special files (FIFOs, devices, folders), files larger than the format can hold, a
// full disk, and an output that would land on one of its own inputs.
//
// Every output goes to a temporary file beside its target with every write, the flush and
// the sync checked, and is renamed over the target only once all of them succeeded; on any
// failure the temporary file is removed and the old file stays as it was. A target that is
// a symbolic link is written through (the link keeps pointing at the new contents).
#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QSaveFile>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

namespace mc {

// "" when fileName may be written (nothing there yet, or a regular file after following
// links, in a folder that exists); otherwise the reason it may not.
QString CheckOutputTarget(const QString& fileName);

// "" when fileName is a regular file after following links; otherwise the reason ("There is
// no X file.", "X is not a regular file.").
QString CheckInputFile(const QString& fileName);

// Reads a whole regular file of at most maxBytes. False with the reason in error for a
// missing file, a special file (nothing is read from a FIFO or a device) or a larger file.
bool ReadRegularFile(const QString& fileName, qint64 maxBytes, QByteArray* bytes, QString* error);

// Whether both names lead to the same existing file (device and inode, links followed).
bool IsSameFile(const QString& a, const QString& b);
// "" when output is none of inputs; otherwise the refusal naming both.
QString CheckOutputNotInput(const QString& output, const QStringList& inputs);

// A file written through a temporary file beside it. Writes go through a device that checks
// each one: QFile counts a short write (a full disk, a file size limit) as success, so the
// rest is written again until it goes or the system names the cause.
class TSafeFile {
 public:
  explicit TSafeFile(const QString& fileName);
  ~TSafeFile();
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;

  bool Open(QString* error);
  QIODevice& Device() { return device_; }
  bool Failed() const { return !cause_.isNull(); }
  QString Error() const;
  // Writes what is buffered, flushes, syncs and renames over the target; false (and nothing
  // left behind) when anything failed.
  bool Commit(QString* error);
  // Drops the temporary file.
  void Cancel();

 private:
  class TCheckedDevice : public QIODevice {
   public:
    explicit TCheckedDevice(TSafeFile& owner) : owner_(owner) {}

   protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

   private:
    TSafeFile& owner_;
  };
  bool Drain();

  QString name_;
  QSaveFile file_;
  TCheckedDevice device_;
  QByteArray buffer_;
  QString cause_;  // null while every write went
};

// Writes a file through write(device) into a temporary file that replaces fileName only
// when write answered true and every write reached the disk. False with the reason in
// error otherwise (write may leave a cause in error); fileName is then untouched.
bool WriteFileSafely(const QString& fileName, const std::function<bool(QIODevice&)>& write, QString* error);
bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* error);

// The name a file is replaced under: a symbolic link's final target, so that replacing it
// writes through the link; the name itself otherwise.
QString ReplacedFileName(const QString& fileName);

// Puts a finished file in place of target in one step (rename(2)): readers see the old
// file or the new one, never none. False with the reason in error.
bool ReplaceFile(const QString& finished, const QString& target, QString* error);

// Removes an SQLite database file together with its journals ("-journal", "-wal", "-shm").
void RemoveDatabaseFile(const QString& path);

}  // namespace mc
