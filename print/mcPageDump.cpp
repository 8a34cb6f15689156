// SPDX-License-Identifier: GPL-2.0-or-later
#include "print/mcPageDump.h"

#include <QtCore/QIODevice>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include "page/mcPreview.h"

namespace mc {

// Each object writes its own fields into a fresh JSON object through Dump. The array keeps the
// page's object order, and the page number sits beside it.
QJsonObject PageToJson(const TmcPage& page) {
  QJsonArray objects;
  for (const auto& o : page.Objects) {
    QJsonObject json;
    o->Dump(json);
    objects.append(json);
  }
  return QJsonObject{{QStringLiteral("page"), page.PageNumber}, {QStringLiteral("objects"), objects}};
}

bool WritePagesJson(const TmcPreview& preview, int labelCount, QIODevice& out) {
  const QJsonObject paper{{QStringLiteral("width"), preview.PaperWidth().Value()},
                          {QStringLiteral("height"), preview.PaperHeight().Value()},
                          {QStringLiteral("orientation"),
                           preview.Orientation() == mcLandscape ? QStringLiteral("landscape")
                                                                : QStringLiteral("portrait")}};
  // The outer object is written by hand rather than through one QJsonDocument, so only one page's
  // JSON exists at a time. The header ends by opening the "pages" array.
  QByteArray head = "{\"paper\":" + QJsonDocument(paper).toJson(QJsonDocument::Compact) +
                    ",\"pageCount\":" + QByteArray::number(preview.PageCount()) +
                    ",\"labelCount\":" + QByteArray::number(labelCount) + ",\"pages\":[\n";
  if (out.write(head) != head.size()) return false;
  for (int n = 1; n <= preview.PageCount(); ++n) {
    QByteArray page = QJsonDocument(PageToJson(preview.Page(n))).toJson(QJsonDocument::Compact);
    // Every page but the last gets a comma. With three pages the lines end ",", "," and nothing,
    // which keeps the array valid JSON.
    if (n < preview.PageCount()) page += ",";
    page += "\n";
    if (out.write(page) != page.size()) return false;
  }
  // The closing "]}\n" is three bytes. A shorter write here, like any short write above, makes the
  // whole dump fail.
  return out.write("]}\n") == 3;
}

}  // namespace mc
