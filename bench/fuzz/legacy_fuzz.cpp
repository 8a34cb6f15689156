// libFuzzer target: designs of the older 5.0 format. Inputs that do not start with the older
// header get it put in front, so that the search spends its time on the sections and records.
// The converted design is written in the current format, painted and printed once.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <cstdint>
#include <memory>

#include "FuzzPaint.h"
#include "base/MCUtils.h"
#include "base/Messages.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "files/LegacyDesign.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static TDesignFuzzEnvironment env;
  env.boxes.boxes.clear();
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (!mc::IsLegacyDesign(bytes)) bytes.prepend(QByteArray(mc::kLegacyDesignHeader, 32) + QByteArray(5, '\0'));
  const QString path = env.temp.path() + QStringLiteral("/fuzz.dgn");
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(bytes);
  }
  TmcDesigner designer;
  const auto result = mc::LoadFromFile(designer, path);
  if (!result.Ok()) return 0;
  WritePaintAndPrint(designer);
  return 0;
}
