// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target of the label template importer (the input's layout is in TemplateInput.h).
// Every template must be imported or skipped with its reason; nothing may crash, hang or trip
// a sanitizer, and every imported sheet holds a label.
#include <QtCore/QCoreApplication>
#include <cstdint>

#include "TemplateInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "template_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  const mc::TTemplateScan scan =
      mc::fuzz::RunTemplateInput(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  for (const mc::TTemplateSheet& s : scan.Sheets)
    if (!(s.Across >= 1 && s.Down >= 1)) __builtin_trap();  // a sheet must hold a label
  return 0;
}
