// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The recorded pages as JSON, so that an engine run can be checked without drawing:
// {"paper": {...}, "pageCount": n, "labelCount": m, "pages": [{"page": 1, "objects": [...]}, ...]}.
// Every page object lists its class, kind, coordinates in hundredths of a millimetre,
// text, clip pair and attributes (TmcBaseObject::Dump).
#include <QtCore/QJsonObject>

class QIODevice;
class TmcPreview;
class TmcPage;

namespace mc {
QJsonObject PageToJson(const TmcPage& page);
// Writes the document page by page (large runs are not held twice in memory).
bool WritePagesJson(const TmcPreview& preview, int labelCount, QIODevice& out);
}  // namespace mc
