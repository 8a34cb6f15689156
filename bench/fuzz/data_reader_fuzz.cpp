// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer targets of the readers of foreign data files, one per reader kind chosen at
// build time (TESSARY_FUZZ_KIND): "csv" the delimited-text reader on the bytes (every encoding:
// byte-order marks, UTF-16, code pages), "vcard" the vCard reader on the bytes, "ods" the
// OpenDocument reader (the same zip and XML scanner as .xlsx) on the bytes written to a file,
// "dbf" the dBase reader
// (header checks, then shapelib), "xlsx" the Excel 2007 reader (minizip and the XML parts)
// and "xls" the Excel 97-2003 reader (FreeXL) on the bytes written to a file; "paradox" and
// "dbfmemo" split the bytes into a table and its memo file (.mb, .dbt) at the offset the first
// four bytes give (little-endian; past the end: no memo file); "access" the Access reader
// (mdbtools) and "sqlite" the reader of SQLite files not of the own format (schema and
// values, with a statement time limit of one second) on the bytes written to a file.
// Every table is read to its end; damage must come
// back as TDatabaseError, never as a crash, a hang or a sanitizer report.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdint>
#include <memory>

#include "foreign/ForeignData.h"

namespace {
struct TFuzzEnvironment {
  TFuzzEnvironment() {
    static int argc = 1;
    static char name[] = "data_reader_fuzz";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  std::unique_ptr<QCoreApplication> app;
  QTemporaryDir temp;
};

void ReadEverything(mc::TmcForeignFile& file) {
  QVariantList values;
  for (const QString& table : file.TableNames()) {
    file.Fields(table);
#if defined(TESSARY_FUZZ_SQLITE)
    // As a conversion does: the records are counted first (a view that never ends stops
    // there, at the time limit).
    file.RecordCount(table);
#endif
    auto rows = file.Rows(table);
    while (rows->Next(values)) {
    }
    file.RecordCount(table);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static TFuzzEnvironment env;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
#if defined(TESSARY_FUZZ_CSV)
    auto file = mc::OpenCsvBytes(bytes, QStringLiteral("fuzz.csv"));
#elif defined(TESSARY_FUZZ_VCARD)
    auto file = mc::OpenVcardBytes(bytes, QStringLiteral("fuzz.vcf"));
#else
    auto write = [](const QString& path, const QByteArray& b) {
      QFile f(path);
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
      return f.write(b) == b.size();
    };
#if defined(TESSARY_FUZZ_PARADOX) || defined(TESSARY_FUZZ_DBFMEMO)
#if defined(TESSARY_FUZZ_PARADOX)
    const QString path = env.temp.path() + QStringLiteral("/fuzz.db");
    const QString memo = env.temp.path() + QStringLiteral("/fuzz.mb");
#else
    const QString path = env.temp.path() + QStringLiteral("/fuzz.dbf");
    const QString memo = env.temp.path() + QStringLiteral("/fuzz.dbt");
#endif
    if (bytes.size() < 4) return 0;
    const quint32 split = static_cast<quint32>(data[0]) | static_cast<quint32>(data[1]) << 8 |
                          static_cast<quint32>(data[2]) << 16 | static_cast<quint32>(data[3]) << 24;
    const QByteArray rest = bytes.mid(4);
    QFile::remove(memo);
    if (split <= static_cast<quint32>(rest.size())) {
      if (!write(path, rest.left(split)) || !write(memo, rest.mid(split))) return 0;
    } else if (!write(path, rest)) {
      return 0;
    }
#if defined(TESSARY_FUZZ_PARADOX)
    auto file = mc::OpenParadoxFile(path);
#else
    auto file = mc::OpenDbfFile(path);
#endif
#else
#if defined(TESSARY_FUZZ_DBF)
    const QString path = env.temp.path() + QStringLiteral("/fuzz.dbf");
#elif defined(TESSARY_FUZZ_ACCESS) || defined(TESSARY_FUZZ_SQLITE)
    const QString path = env.temp.path() + QStringLiteral("/fuzz.mdb");
#elif defined(TESSARY_FUZZ_XLS)
    const QString path = env.temp.path() + QStringLiteral("/fuzz.xls");
#elif defined(TESSARY_FUZZ_ODS)
    const QString path = env.temp.path() + QStringLiteral("/fuzz.ods");
#else
    const QString path = env.temp.path() + QStringLiteral("/fuzz.xlsx");
#endif
    if (!write(path, bytes)) return 0;
#if defined(TESSARY_FUZZ_DBF)
    auto file = mc::OpenDbfFile(path);
#elif defined(TESSARY_FUZZ_ACCESS)
    auto file = mc::OpenAccessFile(path);
#elif defined(TESSARY_FUZZ_SQLITE)
    mc::SetStatementTimeLimit(1000);
    auto file = mc::OpenSqliteForeignFile(path);
#elif defined(TESSARY_FUZZ_XLS)
    auto file = mc::OpenXlsFile(path);
#elif defined(TESSARY_FUZZ_ODS)
    auto file = mc::OpenOdsFile(path);
#else
    auto file = mc::OpenXlsxFile(path);
#endif
#endif
#endif
    ReadEverything(*file);
  } catch (const mc::TDatabaseError&) {
  }
  return 0;
}
