// SPDX-License-Identifier: GPL-2.0-or-later
#include "base/SafeFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mc {

namespace {

QString WriteError(const QString& fileName, const QString& cause) {
  return cause.isEmpty() ? QStringLiteral("Cannot write %1.").arg(fileName)
                         : QStringLiteral("Cannot write %1: %2.").arg(fileName, cause);
}

// 64 KiB is the buffered amount at which writes are drained, and the step by which ReadRegularFile
// grows its buffer.
constexpr qsizetype kChunk = 1 << 16;

// stat follows links, so the callers judge the file a link leads to.
bool StatOf(const QString& name, struct stat* st) { return ::stat(QFile::encodeName(name).constData(), st) == 0; }

}  // namespace

QString CheckOutputTarget(const QString& fileName) {
  const QFileInfo info(fileName);
  // A missing file passes, but an existing one must be a regular file. The folder must exist
  // because the temporary file is created beside the target.
  if (info.exists() && !info.isFile())
    return QStringLiteral("Cannot write %1: it is not a regular file.").arg(fileName);
  if (!info.absoluteDir().exists()) return QStringLiteral("The folder of %1 does not exist.").arg(fileName);
  return {};
}

QString CheckInputFile(const QString& fileName) {
  struct stat st {};
  // Any stat failure, not only a missing file, is reported as a missing file.
  if (!StatOf(fileName, &st)) return QStringLiteral("There is no %1 file.").arg(fileName);
  if (!S_ISREG(st.st_mode)) return QStringLiteral("%1 is not a regular file.").arg(fileName);
  return {};
}

bool ReadRegularFile(const QString& fileName, qint64 maxBytes, QByteArray* bytes, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // Opened without waiting (a FIFO would wait for a writer), then checked on the handle itself.
  const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    return fail(e == ENOENT ? QStringLiteral("There is no %1 file.").arg(fileName)
                            : QStringLiteral("Cannot open %1: %2").arg(fileName, QString::fromLocal8Bit(std::strerror(e))));
  }
  struct stat st {};
  // Checking the opened handle means the test applies to the very file that will be read, not to a
  // name looked up a second time.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(QStringLiteral("%1 is not a regular file.").arg(fileName));
  }
  // This is checked before the buffer is sized. The limit is shown in MB but at least 1, so a
  // 500000-byte limit reads as 1 MB.
  if (st.st_size > maxBytes) {
    ::close(fd);
    return fail(QStringLiteral("%1 is larger than %2 MB.").arg(fileName).arg(std::max<qint64>(1, maxBytes >> 20)));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  QByteArray out;
  out.resize(static_cast<qsizetype>(st.st_size));
  qsizetype done = 0;
  while (true) {
    if (done == out.size()) {
      // The file may have grown since: read on, within the limit.
      if (out.size() >= maxBytes + 1) break;
      // Growth stops at maxBytes + 1 so that one byte past the limit can be seen: with maxBytes
      // 100 and a file grown to 101 bytes, done reaches 101 and the check after the loop fails.
      out.resize(static_cast<qsizetype>(std::min<qint64>(maxBytes + 1, out.size() + kChunk)));
    }
    const ssize_t got = ::read(fd, out.data() + done, static_cast<size_t>(out.size() - done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int e = errno;
      ::close(fd);
      return fail(QStringLiteral("Cannot read %1: %2").arg(fileName, QString::fromLocal8Bit(std::strerror(e))));
    }
    if (got == 0) break;
    done += got;
  }
  ::close(fd);
  if (done > maxBytes)
    return fail(QStringLiteral("%1 is larger than %2 MB.").arg(fileName).arg(std::max<qint64>(1, maxBytes >> 20)));
  // The file may also have shrunk, so only the bytes actually read are kept.
  out.truncate(done);
  if (bytes) *bytes = std::move(out);
  return true;
}

bool IsSameFile(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  if (!StatOf(a, &sa) || !StatOf(b, &sb)) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString CheckOutputNotInput(const QString& output, const QStringList& inputs) {
  for (const QString& in : inputs)
    if (IsSameFile(output, in))
      return QStringLiteral("The output %1 is the input file %2; it would be written over.").arg(output, in);
  return {};
}

// --- TSafeFile ---------------------------------------------------------------------------

TSafeFile::TSafeFile(const QString& fileName) : name_(fileName), file_(fileName), device_(*this) {}

// An object dropped without Commit removes its temporary file; after a successful Commit the file
// is closed, so Cancel does nothing.
TSafeFile::~TSafeFile() { Cancel(); }

QString TSafeFile::Error() const { return WriteError(name_, cause_); }

bool TSafeFile::Open(QString* error) {
  if (const QString why = CheckOutputTarget(name_); !why.isEmpty()) {
    if (error) *error = why;
    return false;
  }
  // Never write in place: a failed write must leave the old file as it was.
  file_.setDirectWriteFallback(false);
  // The file is unbuffered because buffering happens in buffer_, and each write to it is then
  // checked by Drain.
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    if (error) *error = WriteError(name_, file_.errorString());
    return false;
  }
  // Opening the device lets writes made through Device() reach writeData.
  device_.open(QIODevice::WriteOnly);
  return true;
}

qint64 TSafeFile::TCheckedDevice::writeData(const char* data, qint64 len) {
  // After the first failure every write answers -1, so the writer sees it and cause_ keeps the
  // first reason.
  if (owner_.Failed()) return -1;
  owner_.buffer_.append(data, len);
  if (owner_.buffer_.size() >= kChunk && !owner_.Drain()) return -1;
  return len;
}

bool TSafeFile::Drain() {
  const char* p = buffer_.constData();
  qint64 left = buffer_.size();
  while (left > 0) {
    const qint64 done = file_.write(p, left);
    // A short write loops to write the rest. Zero or -1 stops it, and an empty error text is
    // replaced so that Failed turns true.
    if (done <= 0) {
      const QString cause = file_.errorString();
      cause_ = cause.isEmpty() ? QStringLiteral("the data could not be written") : cause;
      return false;
    }
    p += done;
    left -= done;
  }
  buffer_.clear();
  return true;
}

bool TSafeFile::Commit(QString* error) {
  // Each step below runs only while nothing has failed, so cause_ holds the first reason; calling
  // Commit before Open fails here.
  if (!file_.isOpen() && !Failed()) cause_ = QStringLiteral("the file is not open");
  if (!Failed()) Drain();
  // QSaveFile's commit does not report a failed flush or sync: both are checked here, before
  // anything replaces the target.
  if (!Failed() && !file_.flush()) cause_ = file_.errorString();
  // EINVAL and ENOTSUP mean the file does not support syncing, so they are not treated as
  // failures.
  if (!Failed() && ::fsync(file_.handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
    cause_ = QString::fromLocal8Bit(std::strerror(errno));
  if (!Failed() && !file_.commit()) cause_ = file_.errorString();
  if (Failed()) {
    if (error) *error = Error();
    Cancel();
    return false;
  }
  return true;
}

void TSafeFile::Cancel() {
  if (file_.isOpen()) file_.cancelWriting();
  if (file_.isOpen()) file_.commit();  // removes the temporary file of a cancelled write
}

bool WriteFileSafely(const QString& fileName, const std::function<bool(QIODevice&)>& write, QString* error) {
  TSafeFile file(fileName);
  if (!file.Open(error)) return false;
  if (!write(file.Device())) {
    // The device's failure names the cause; otherwise the writer may have told one in error.
    if (error) *error = file.Failed() ? file.Error() : WriteError(fileName, *error);
    file.Cancel();
    return false;
  }
  return file.Commit(error);
}

bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* error) {
  // A local string is used when the caller gives none, because the inner call reads and writes
  // through error on a failed write.
  QString cause;
  return WriteFileSafely(
      fileName, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); },
      error ? error : &cause);
}

QString ReplacedFileName(const QString& fileName) {
  QFileInfo info(fileName);
  // A chain of links is followed to its end (at most a few steps, as the system does).
  for (int i = 0; i < 40 && info.isSymLink(); ++i) {
    const QString next = info.symLinkTarget();
    if (next.isEmpty()) break;
    info = QFileInfo(next);
  }
  // The original name is kept when no link was followed, or when the chain still ends on a link
  // after 40 steps. Otherwise the target's absolute path is returned, so 'out.pdf' linking to
  // '/data/out.pdf' is replaced as '/data/out.pdf'.
  return info.isSymLink() || info.filePath() == fileName ? fileName : info.absoluteFilePath();
}

bool ReplaceFile(const QString& finished, const QString& target, QString* error) {
  const QString final = ReplacedFileName(target);
  // The error names target as given, not the resolved name.
  if (std::rename(QFile::encodeName(finished).constData(), QFile::encodeName(final).constData()) != 0) {
    if (error)
      *error = QStringLiteral("The file %1 cannot be replaced: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  return true;
}

void RemoveDatabaseFile(const QString& path) {
  // Names that do not exist are skipped without error, since QFile::remove then just answers
  // false.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}

}  // namespace mc
