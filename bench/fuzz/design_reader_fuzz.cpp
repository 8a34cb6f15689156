// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target: the design file reader (container, sheet record, object stream and
// records) on arbitrary bytes; whatever was read is written again, painted on a small
// screen image and printed once into a preview page drawn at a low resolution, so that
// hostile values reach the painting and printing of every object kind. Built by
// scripts/fuzz with clang, ASan and UBSan.
#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <cstdint>
#include <memory>

#include "base/Messages.h"
#include "FuzzPaint.h"
#include "base/MCUtils.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static TDesignFuzzEnvironment env;
  TmcDesigner designer;
  PrepareFuzzDesigner(env, designer);
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  (void)mc::ReadDesign(designer, bytes);
  // What was read must be writable again.
  WritePaintAndPrint(designer);
  return 0;
}
