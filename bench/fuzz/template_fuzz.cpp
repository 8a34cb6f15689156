// libFuzzer target of the label template importer: the bytes are one template file (and,
// read first, a paper-size and a category table cut from the same bytes at the first two
// NUL bytes). Every template must be imported or skipped with its reason; nothing may crash,
// hang or trip a sanitizer.
#include <QtCore/QCoreApplication>
#include <cstdint>
#include <memory>

#include "catalog/TemplateImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "template_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QByteArray templates = bytes, papers, categories;
  const qsizetype first = bytes.indexOf('\0');
  if (first >= 0) {
    const qsizetype second = bytes.indexOf('\0', first + 1);
    papers = bytes.left(first);
    if (second >= 0) {
      categories = bytes.mid(first + 1, second - first - 1);
      templates = bytes.mid(second + 1);
    } else {
      templates = bytes.mid(first + 1);
    }
  }
  mc::TTemplateReader reader;
  reader.AddPaperSizes(papers);
  reader.AddCategories(categories);
  mc::TTemplateScan scan;
  reader.ReadFile(QStringLiteral("fuzz-templates.xml"), templates, scan);
  reader.Finish(scan);
  for (const mc::TTemplateSheet& s : scan.Sheets)
    if (!(s.Across >= 1 && s.Down >= 1)) __builtin_trap();  // a sheet must hold a label
  return 0;
}
