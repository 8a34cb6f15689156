// libFuzzer targets of the readers of foreign data files, one per reader kind chosen at
// build time (TESSARY_FUZZ_KIND): "csv" the CSV reader on the bytes, "dbf" the dBase reader
// (header checks, then shapelib) and "xlsx" the Excel 2007 reader (minizip and the XML
// parts) on the bytes written to a file. Every table is read to its end; damage must come
// back as TDatabaseError, never as a crash, a hang or a sanitizer report.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdint>
#include <memory>

#include "data/ForeignData.h"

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
#else
#if defined(TESSARY_FUZZ_DBF)
    const QString path = env.temp.path() + QStringLiteral("/fuzz.dbf");
#else
    const QString path = env.temp.path() + QStringLiteral("/fuzz.xlsx");
#endif
    {
      QFile f(path);
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
      f.write(bytes);
    }
#if defined(TESSARY_FUZZ_DBF)
    auto file = mc::OpenDbfFile(path);
#else
    auto file = mc::OpenXlsxFile(path);
#endif
#endif
    ReadEverything(*file);
  } catch (const mc::TDatabaseError&) {
  }
  return 0;
}
