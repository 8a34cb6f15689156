// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target of the program's outputs on a file system that fails them: each input
// runs one batch output against a small file system filled to a chosen number of free
// bytes, a read-only file system or a special file (OutputInput.h) and checks that it
// ends, leaves its inputs and, when it fails, its old target and folder as they were.
// Needs root (the file systems are tmpfs mounts). Built by scripts/fuzz.
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "OutputInput.h"
#include "base/MCUtils.h"

namespace {
struct TOutputFuzzEnvironment {
  TOutputFuzzEnvironment() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "output_fuzz";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
    mc::SetPixelsPerInch(96);
    mc::fuzz::RegisterEveryBatchCommand();
    // The empty data file conversions start from, beside the program as the build puts it.
    const QString empty = QCoreApplication::applicationDirPath() + QStringLiteral("/empty.mdb");
    if (!QFileInfo::exists(empty)) {
      {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("empty"));
        db.setDatabaseName(empty);
        if (db.open()) QSqlQuery(db).exec(QStringLiteral("VACUUM"));
      }
      QSqlDatabase::removeDatabase(QStringLiteral("empty"));
    }
    places = std::make_unique<mc::fuzz::TOutputPlaces>(QStringLiteral(TESSARY_SOURCE_DIR "/bench/fuzz/seeds/images220.dgn"),
                                                       QStringLiteral(TESSARY_SOURCE_DIR "/bench/fuzz/seeds-merge/members-a.mdb"));
    if (!places->Ready()) {
      std::fprintf(stderr, "output_fuzz: the file systems cannot be mounted (run as root)\n");
      std::abort();
    }
  }
  std::unique_ptr<QGuiApplication> app;
  std::unique_ptr<mc::fuzz::TOutputPlaces> places;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static TOutputFuzzEnvironment env;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(std::min<size_t>(size, 4096)));
  const QString broken = mc::fuzz::RunOutputCase(*env.places, bytes);
  if (!broken.isEmpty()) {
    std::fprintf(stderr, "output_fuzz: %s\n", broken.toLocal8Bit().constData());
    __builtin_trap();
  }
  return 0;
}
