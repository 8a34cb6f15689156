// libFuzzer target of the report template reader (the input's steps are in ReportInput.h):
// hostile templates (huge lines, many columns, binary bytes, sizes and margins that are
// negative, huge or no numbers) must end in a layout or a clear error, never in a crash, a hang
// or a sanitizer report; a layout read and written must read and write back to the same bytes,
// and the report of three rows keeps to at most one page per row (plus the first).
#include <QtGui/QGuiApplication>
#include <cstdint>

#include "ReportInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "report_template_fuzz";
  static char* argv[] = {name, nullptr};
  static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
  (void)offscreen;
  const mc::fuzz::TReportInputResult r =
      mc::fuzz::RunReportInput(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  if (!r.WritesAgree) __builtin_trap();
  if (r.Columns > mc::kMaxReportColumns) __builtin_trap();
  if (r.Pages < 1 || r.Pages > 4 || r.FirstPagePages != 1) __builtin_trap();
  return 0;
}
