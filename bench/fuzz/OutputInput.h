// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The step of the file-system fuzz target (output_fuzz) and of its replay in the tests: the
// bytes choose one batch output (--resave, --export-csv, --symbol, --barcode, a PDF, a page
// dump, a conversion, a clip file), the state of its target (on a small file system filled
// to a chosen number of free bytes, on a read-only file system, a FIFO, a link to a device,
// a folder, the input itself, a link to a file, a dangling link) and the size of what is
// written. The output then runs in the process and its result is checked:
// - it ends (a FIFO or a device never makes it wait),
// - the inputs are unchanged,
// - a failed output leaves the old target as it was and nothing new in its folder (no
//   temporary file, no journal),
// - an output that reports success has put a regular, complete file in place.
// The file systems are tmpfs mounts, so the step needs root; TOutputPlaces::Ready says
// whether they could be mounted.
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <cstdint>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/BatchCommands.h"
#include "barcode/SymbolBatch.h"
#include "catalog/CatalogBatch.h"
#include "data/DataBatch.h"
#include "data/DataPrint.h"
#include "files/DesignBatch.h"
#include "print/mcPrintBatch.h"

namespace mc::fuzz {

// The commands of tessary-batch, for running them in this process (once per process).
inline void RegisterEveryBatchCommand() {
  RegisterFileBatchCommands();
  RegisterSymbolBatchCommands();
  RegisterPrintBatchCommands();
  RegisterDataPrinting();
  RegisterCatalogBatchCommands();
  RegisterDataFileBatchCommands();
}

inline QByteArray FileDigest(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "missing";
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

inline QStringList Listing(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The folders the step writes into: a plain folder with the inputs, and two mount points.
class TOutputPlaces {
 public:
  // design and data: a design file and a data file of the own format to copy in as inputs.
  TOutputPlaces(const QString& design, const QString& data) {
    root_ = temp_.path() + QLatin1Char('/');
    QDir().mkpath(root_ + "in");
    QDir().mkpath(root_ + "full");
    QDir().mkpath(root_ + "ro");
    QDir().mkpath(root_ + "special");
    ready_ = QFile::copy(design, Design()) && QFile::copy(data, Data());
    QFile csv(Csv());
    ready_ = ready_ && csv.open(QIODevice::WriteOnly) &&
             csv.write("Name,Town\r\nAda,London\r\nGrace,Arlington\r\n=1+1,@SUM(A1)\r\n") > 0;
    csv.close();
    // A read-only file system holding an old output.
    ready_ = ready_ && ::mount("tmpfs", Ro().toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0;
    if (!ready_) return;
    roMounted_ = true;
    for (const char* name : {"out.dgn", "out.csv", "out.png", "out.svg", "out.pdf", "out.json", "out.mdb", "out.clp"}) {
      QFile f(Ro() + name);
      ready_ = ready_ && f.open(QIODevice::WriteOnly) && f.write("old output") == 10;
    }
    ready_ = ready_ && ::mount("tmpfs", Ro().toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    ready_ = ready_ && ::mkfifo((root_ + "special/fifo").toLocal8Bit().constData(), 0600) == 0;
    ready_ = ready_ && ::symlink("/dev/zero", (root_ + "special/zero").toLocal8Bit().constData()) == 0;
    ready_ = ready_ && ::symlink("/dev/null", (root_ + "special/null").toLocal8Bit().constData()) == 0;
    ready_ = ready_ && QDir().mkpath(root_ + "special/folder.out");
    ready_ = ready_ && ::symlink((root_ + "special/nowhere/x").toLocal8Bit().constData(),
                                 (root_ + "special/dangling").toLocal8Bit().constData()) == 0;
  }
  ~TOutputPlaces() {
    Unmount();
    if (roMounted_) ::umount2(Ro().toLocal8Bit().constData(), MNT_DETACH);
  }
  TOutputPlaces(const TOutputPlaces&) = delete;
  TOutputPlaces& operator=(const TOutputPlaces&) = delete;

  bool Ready() const { return ready_; }
  QString Design() const { return root_ + "in/design.dgn"; }
  QString Data() const { return root_ + "in/data.mdb"; }
  QString Csv() const { return root_ + "in/people.csv"; }
  QString Full() const { return root_ + "full/"; }
  QString Ro() const { return root_ + "ro/"; }
  QString Special() const { return root_ + "special/"; }

  // A fresh small file system of size bytes on Full() with an old output of name, then filled
  // so that free bytes remain.
  bool MountFull(int size, int free, const QString& name) {
    Unmount();
    const QByteArray options = "size=" + QByteArray::number(size);
    if (::mount("tmpfs", Full().toLocal8Bit().constData(), "tmpfs", 0, options.constData()) != 0) return false;
    fullMounted_ = true;
    QFile old(Full() + name);
    if (!old.open(QIODevice::WriteOnly) || old.write("old output") != 10) return false;
    old.close();
    QFile fill(Full() + "filler");
    if (!fill.open(QIODevice::WriteOnly)) return false;
    const QByteArray block(4096, 'x');
    while (true) {
      const qint64 room = FreeBytes();
      if (room <= free) break;
      const qint64 n = std::min<qint64>(block.size(), room - free);
      if (fill.write(block.constData(), n) != n || !fill.flush()) break;
    }
    return true;
  }
  qint64 FreeBytes() const;
  void Unmount() {
    if (fullMounted_) ::umount2(Full().toLocal8Bit().constData(), MNT_DETACH);
    fullMounted_ = false;
  }

 private:
  QTemporaryDir temp_;
  QString root_;
  bool ready_ = false;
  bool roMounted_ = false;
  bool fullMounted_ = false;
};

}  // namespace mc::fuzz

#include <sys/statvfs.h>

namespace mc::fuzz {

inline qint64 TOutputPlaces::FreeBytes() const {
  struct statvfs st {};
  if (::statvfs(Full().toLocal8Bit().constData(), &st) != 0) return 0;
  return static_cast<qint64>(st.f_bavail) * static_cast<qint64>(st.f_frsize);
}

// One case; "" when every check held, otherwise what went wrong.
inline QString RunOutputCase(TOutputPlaces& places, const QByteArray& bytes) {
  if (bytes.size() < 4) return {};
  const auto at = [&](int i) { return static_cast<std::uint8_t>(bytes[i]); };
  static const char* const kNames[] = {"out.dgn", "out.csv", "out.png", "out.svg",
                                       "out.pdf", "out.json", "out.mdb", "out.png"};
  const int kind = at(0) % 8;
  int where = at(1) % 8;
  // The input itself as the target only for outputs made from an input that is not a
  // design being resaved (--resave IN IN rewrites a design in place, as it may).
  if (where == 6 && (kind == 0 || kind == 2 || kind == 3 || kind == 7)) where = 7;
  const int free = at(2) * 512;  // 0 .. 130 KB left on the small file system
  const QString text = QString::fromLatin1(bytes.mid(4).toHex()).left(400);
  const QString name = QLatin1String(kNames[kind]);

  QString target;
  bool regularOld = false;  // the target is an old regular file that must survive a failure
  QString folder;           // where nothing may be left behind
  switch (where) {
    case 0:
    case 1:
      if (!places.MountFull(256 * 1024 + at(3) * 1024, free, name)) return {};
      target = places.Full() + name;
      regularOld = true;
      folder = places.Full();
      break;
    case 2:
      target = places.Ro() + name;
      regularOld = true;
      folder = places.Ro();
      break;
    case 3:
      target = places.Special() + "fifo";
      break;
    case 4:
      target = places.Special() + (at(3) % 2 ? "zero" : "null");
      break;
    case 5:
      target = places.Special() + "folder.out";
      break;
    case 6:
      // the input itself
      target = kind == 1 || (kind == 4 && at(3) % 2) ? places.Data() : kind == 6 ? places.Csv() : places.Design();
      break;
    default:
      target = places.Special() + "dangling";
      break;
  }
  const QByteArray design = FileDigest(places.Design()), data = FileDigest(places.Data()),
                   csv = FileDigest(places.Csv());
  const QByteArray oldTarget = regularOld ? FileDigest(target) : QByteArray();
  const QStringList before = folder.isEmpty() ? QStringList() : Listing(folder);

  QStringList args;
  switch (kind) {
    case 0:
      args = {"--resave", places.Design(), target};
      break;
    case 1:
      args = {"--export-csv", places.Data(), target};
      break;
    case 2:
      args = {"--symbol", "datamatrix", "--text", text.isEmpty() ? QStringLiteral("x") : text, "-o", target};
      break;
    case 3:
      args = {"--barcode", "8", "--text", text.left(40).isEmpty() ? QStringLiteral("x") : text.left(40), "-o", target};
      break;
    case 4:
      args = {"print", places.Design(), "--count", QString::number(1 + at(3) % 40), "-o", target};
      if (at(3) % 2) args << "--unit" << "labels" << "--data" << places.Data();
      break;
    case 5:
      args = {"print", places.Design(), "--count", QString::number(1 + at(3) % 40), "--dump-pages", "-o", target};
      break;
    case 6:
      args = {"--convert", places.Csv(), target};
      break;
    default:
      args = {"--barcode", "20", "--text", QString::number(at(3)), "-o", target};
      break;
  }
  const int rc = RunBatch(args);

  QString broken;
  if (FileDigest(places.Design()) != design || FileDigest(places.Data()) != data || FileDigest(places.Csv()) != csv)
    broken = QStringLiteral("an input changed");
  else if (rc != 0 && regularOld && FileDigest(target) != oldTarget)
    broken = QStringLiteral("a failed output changed its old target");
  else if (rc != 0 && !folder.isEmpty() && Listing(folder) != before)
    broken = QStringLiteral("a failed output left files behind: ") + Listing(folder).join(QLatin1Char(' '));
  else if (rc == 0 && (!QFileInfo(target).isFile() || QFileInfo(target).size() == 0))
    broken = QStringLiteral("a successful output left no complete file");
  else if (rc == 0 && where == 6)
    broken = QStringLiteral("an output replaced its own input");
  else if (rc == 0 && where >= 2 && where <= 5)
    broken = QStringLiteral("an output reported success on a read-only file system or a special file");
  places.Unmount();
  return broken.isEmpty() ? QString() : broken + QStringLiteral(" (") + args.join(QLatin1Char(' ')) + QLatin1Char(')');
}

}  // namespace mc::fuzz
