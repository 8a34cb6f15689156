// libFuzzer target: `tessary-batch --image-command` on hostile inputs, picture bytes x command
// x values x region (the input's layout is in ImageCommandInput.h). Each input ends in a
// picture or a refusal with a message, in bounded time and memory.
#include <QtGui/QGuiApplication>
#include <cstddef>
#include <cstdint>

#include "ImageCommandInput.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static auto* app = new QGuiApplication(*argc, *argv);
  (void)app;
  mc::imaging::InitializeImaging();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mc::fuzz::RunImageCommandInput(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  return 0;
}
