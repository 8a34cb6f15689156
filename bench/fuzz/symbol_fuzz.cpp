// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target: the two-dimensional symbol components with hostile text and options
// (the input's layout is in SymbolInput.h). The component must paint its symbol or its
// failure text, in bounded time and memory.
#include <QtGui/QGuiApplication>
#include <cstddef>
#include <cstdint>

#include "SymbolInput.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static auto* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mc::fuzz::RunSymbolInput(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  return 0;
}
