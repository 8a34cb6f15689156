// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target of the clip file reader with the selection: arbitrary bytes are read as a
// clip file, the objects read are selected, and the selection is used (ClipInput.h). Built by
// scripts/fuzz with clang, ASan and UBSan.
#include <cstdint>

#include "ClipInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static TDesignFuzzEnvironment env;
  TmcDesigner designer;
  PrepareFuzzDesigner(env, designer);
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  mc::fuzz::ReadClipAndUseSelection(designer, bytes);
  return 0;
}
