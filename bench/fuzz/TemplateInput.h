// SPDX-License-Identifier: GPL-2.0-or-later
// One input of template_fuzz: one template file and, read first, a paper-size and a category
// table cut from the same bytes at the first two NUL bytes. Every template is imported or
// skipped with its reason. The fuzz target and the test suite's replay of the seeds both run
// inputs through here.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "catalog/TemplateImport.h"

namespace mc::fuzz {

// The sheets the input imports.
inline TTemplateScan RunTemplateInput(const QByteArray& bytes) {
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
  TTemplateReader reader;
  reader.AddPaperSizes(papers);
  reader.AddCategories(categories);
  TTemplateScan scan;
  reader.ReadFile(QStringLiteral("fuzz-templates.xml"), templates, scan);
  reader.Finish(scan);
  return scan;
}

}  // namespace mc::fuzz
