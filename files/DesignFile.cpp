// SPDX-License-Identifier: GPL-2.0-or-later
#include "files/DesignFile.h"

#include "base/SafeFiles.h"

#include <map>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <cmath>
#include <QtCore/QFile>

#include "designer/MCDesigner.h"
#include "files/LegacyDesign.h"
#include "files/ObjectStream.h"

namespace mc {

const char kDesignHeader[49] = "KalBrix Tessary 6 Design File                 \r\n";
static_assert(sizeof(kDesignHeader) == 49);

namespace {

const char kLegacyHeader[] = "KalbrixTessary 5.0 Design File  ";  // 32 bytes
TLegacyReader g_legacyReader = nullptr;

}  // namespace

void SetLegacyReader(TLegacyReader reader) { g_legacyReader = reader; }

void WriteSheetRecord(TStreamWriter& w, const TmcDesigner& d) {
  const TmcSheetInfo& r = d.SheetInfo;
  w.String(d.Sheet.CatalogCompany);
  w.String(d.Sheet.CatalogType);
  w.String(d.Sheet.CatalogLabel);
  w.String(r.LabelDescription);
  w.Byte(r.LabelStyle);
  w.String(r.LabelGubun);
  w.String(r.SheetCode);
  for (long double v : {r.SheetWidth, r.SheetHeight, r.RoundWidth, r.RoundHeight}) w.Ext(v);
  w.UInt32(r.SheetColor);
  w.UInt32(r.LabelColor);
  w.Int32(r.LabelRows);
  w.Int32(r.LabelCols);
  for (long double v : {r.LeftMargin, r.TopMargin, r.RightMargin, r.BottomMargin, r.DistRows, r.DistCols}) w.Ext(v);
  w.String(r.ImagePath);
  w.Byte(r.HoleStyle);
  for (long double v : {r.HoleLeft, r.HoleTop, r.HoleWidth, r.HoleHeight, r.HoleRoundWidth, r.HoleRoundHeight}) w.Ext(v);
  w.Ext(r.ClipAdjustX);
  w.Ext(r.ClipAdjustY);
  w.String(r.ProtectCode);
  w.Bool(d.Landscape);
  w.String(d.DataSettings.DataKind);
  w.String(d.DataSettings.DataFileName);
  w.Int32(d.DataSettings.RangeKind);
  w.Int32(d.DataSettings.RangeGroup);
  w.String(d.DataSettings.MemberIndexFields);
}

void ReadSheetRecord(TStreamReader& rd, TmcDesigner& d, int version) {
  TmcSheetInfo r = d.SheetInfo;
  const QString company = rd.String();
  const QString type = rd.String();
  const QString label = rd.String();
  r.LabelName = label;
  r.LabelDescription = rd.String();
  const std::uint8_t style = rd.Byte();
  if (style > stImage) throw TReadError("The file is damaged: unknown label style " + std::to_string(style) + ".");
  r.LabelStyle = static_cast<TmcSheetStyle>(style);
  r.LabelGubun = version >= 150 ? rd.String() : QStringLiteral("Labels");
  r.SheetCode = rd.String();
  r.SheetWidth = rd.Ext();
  r.SheetHeight = rd.Ext();
  r.RoundWidth = rd.Ext();
  r.RoundHeight = rd.Ext();
  r.SheetColor = rd.UInt32();
  r.LabelColor = rd.UInt32();
  r.LabelRows = rd.Int32();
  r.LabelCols = rd.Int32();
  for (long double* v : {&r.LeftMargin, &r.TopMargin, &r.RightMargin, &r.BottomMargin, &r.DistRows, &r.DistCols}) *v = rd.Ext();
  r.ImagePath = rd.String();
  const std::uint8_t hole = rd.Byte();
  if (hole > hsNone) throw TReadError("The file is damaged: unknown hole style " + std::to_string(hole) + ".");
  r.HoleStyle = static_cast<TmcHoleStyle>(hole);
  for (long double* v : {&r.HoleLeft, &r.HoleTop, &r.HoleWidth, &r.HoleHeight, &r.HoleRoundWidth, &r.HoleRoundHeight})
    *v = rd.Ext();
  if (version >= 130) {
    r.ClipAdjustX = rd.Ext();
    r.ClipAdjustY = rd.Ext();
    r.ProtectCode = rd.String();
  } else {
    r.ClipAdjustX = 0;
    r.ClipAdjustY = 0;
    r.ProtectCode = QStringLiteral("0000000000");
  }
  const bool landscape = rd.Byte() != 0;
  // A sheet needs at least one label each way, at most as many labels as the sheet editor
  // can make (100 across by 100 down), and finite sizes of labels that have an area; anything
  // else is damage (a million labels on a sheet would have printing its first page take
  // gigabytes; a label without width has nothing to print on).
  if (r.LabelRows < 1 || r.LabelCols < 1 || std::int64_t{r.LabelRows} * r.LabelCols > kMaxLabelsPerSheet ||
      !std::isfinite(static_cast<double>(r.LabelWidth())) || !std::isfinite(static_cast<double>(r.LabelHeight())) ||
      !(r.LabelWidth() > 0) || !(r.LabelHeight() > 0))
    throw TReadError("The file is damaged: the label sheet is not valid.");
  d.Sheet.SetCatalogNames(company, type, label);
  r.StartCol = 0;
  r.StartRow = 0;
  try {
    d.ApplySheet(r, landscape);
  } catch (const std::runtime_error& e) {
    throw TReadError(e.what());
  }
  d.DataSettings.DataKind = rd.String();
  d.DataSettings.DataFileName = rd.String();
  d.DataSettings.RangeKind = rd.Int32();
  d.DataSettings.RangeGroup = rd.Int32();
  d.DataSettings.MemberIndexFields = rd.String();
}

QByteArray DesignFileBytes(const TmcDesigner& d) {
  QByteArray out;
  TStreamWriter w(out);
  w.Bytes(QByteArray(kDesignHeader, 48));
  w.Int16(kFileVersion);
  w.Byte(1);
  WriteSheetRecord(w, d);
  WriteAll(w, d);
  return out;
}

namespace {

// The page blocks of a per-label file, by page index. They are kept in memory: page files in
// a shared temporary folder would be read by another run unpacking a design at the same time.
using TPageBlocks = std::map<int, QByteArray>;

TPageBlocks ReadPageBlocks(TStreamReader& r, TmcDesigner& d) {
  TPageBlocks pages;
  while (!r.AtEnd()) {
    const std::int32_t index = r.Int32();
    const std::int32_t count = r.Count(1);
    const QByteArray block = r.Bytes(count);
    if (index < 0 || index > 500) continue;  // not a page of this design
    pages[index] = block;                    // a later block of the same page replaces it
    d.PageExists[static_cast<size_t>(index)] = true;
  }
  return pages;
}

bool ReadPage(TmcDesigner& d, const TPageBlocks& pages, int index, int pageId, bool acceptNewer) {
  d.NewObjectPageId = pageId;
  return ReadObjects(d, pages.at(index), false, acceptNewer);
}

// False when a page's stream is newer and acceptNewer is off (reading stops there).
bool AssemblePages(TmcDesigner& d, const TPageBlocks& pages, bool acceptNewer) {
  const int saved = d.NewObjectPageId;
  bool ok = true;
  try {
    if (d.PageExists[0]) ok = ReadPage(d, pages, 0, 1, acceptNewer);
    const int last = std::min(500, d.SheetInfo.LabelRows * d.SheetInfo.LabelCols);
    for (int n = 1; ok && n <= last; ++n) {
      if (!d.PageExists[static_cast<size_t>(n)]) continue;
      ok = ReadPage(d, pages, n, 10001, acceptNewer);
      break;
    }
  } catch (...) {
    d.NewObjectPageId = saved;
    throw;
  }
  d.NewObjectPageId = saved;
  return ok;
}

}  // namespace

QString NewerVersionQuestion(bool stream) {
  return stream ? QStringLiteral("This design file has been made with a more latest version.\r\n"
                                 "If you continue an unexpected fatal error can occur.\r\n"
                                 "Do you want to continue?")
                : QStringLiteral("This design file has been made wirh a more latest version.\r"
                                 "If you continue an unexpected fatal error can occur.\r"
                                 "Do you want to continue?");
}

QString NotDesignMessage() { return QStringLiteral("This is not a KalBrix design file."); }

TDesignReadResult ReadDesign(TmcDesigner& d, const QByteArray& bytes, bool acceptNewer) {
  TDesignReadResult result;
  if (bytes.size() < 46) {
    result.Error = QStringLiteral("The file is too short to be a design file.");
    return result;
  }
  if (bytes.left(7).toUpper() != "KALBRIX") {
    result.Result = TDesignRead::NotDesign;
    return result;
  }
  if (IsLegacyDesign(bytes)) {
    // Older designs are converted from their file (ReadLegacyDesign), never read as this format.
    result.Result = TDesignRead::Legacy;
    result.Error = QStringLiteral("This is a design of the older format (5.0); it is read from its file.");
    return result;
  }
  if (bytes.size() >= 50 && !acceptNewer) {
    // A newer file is refused before anything is replaced: the caller asks and reads again.
    TStreamReader head(bytes, 48);
    const int version = head.Int16();
    if (version > kFileVersion) {
      result.Version = version;
      result.Result = TDesignRead::NewerVersion;
      return result;
    }
  }
  d.ClearDesign();
  result.DesignReplaced = true;
  TStreamReader r(bytes, 48);
  bool ok = false;
  try {
    int version = r.Int16();
    if (version < 100) r.Seek(48);
    result.Version = version;
    const int layout = version >= 200 ? r.Byte() : 1;
    result.Layout = layout;
    d.DesignMode = static_cast<std::uint8_t>(d.ForcedDesignMode != 0 ? d.ForcedDesignMode : layout);
    ReadSheetRecord(r, d, version);
    if (layout == 2) {
      r.Skip(2);
      // A newer page stream stops reading there; what was read stands.
      result.NewerStream = !AssemblePages(d, ReadPageBlocks(r, d), acceptNewer);
    } else {
      // A newer stream (not accepted) keeps the sheet and no objects. The page ids stored
      // with the objects stay (1 marks those of a per-label file's common page).
      result.NewerStream = !ReadObjects(d, r, false, true, acceptNewer);
    }
    ok = true;
  } catch (const TReadError& e) {
    result.Error = QString::fromStdString(e.what());
    ok = false;
  }
  d.LegacyLoaded = false;
  d.SetModified(false);
  Q_EMIT d.AfterLoadFromFile();
  result.Result = !ok ? TDesignRead::Damaged : result.NewerStream ? TDesignRead::NewerVersion : TDesignRead::Ok;
  return result;
}

}  // namespace mc

namespace mc {

bool SaveToFile(TmcDesigner& d, const QString& fileName, QString* error) {
  // A folder, FIFO or device of that name is refused, not replaced by a regular file; the
  // design is written beside the old file and renamed over it only when every byte reached
  // the disk, so a failed save (a full disk) never destroys it.
  QString why;
  if (!WriteFileSafely(fileName, DesignFileBytes(d), &why)) {
    if (error) *error = why;
    return false;
  }
  d.SetModified(false);
  return true;
}

TDesignReadResult LoadFromFile(TmcDesigner& d, const QString& fileName, bool acceptNewer) {
  TDesignReadResult result;
  QByteArray bytes;
  if (!ReadRegularFile(fileName, kMaxDesignFileBytes, &bytes, &result.Error)) return result;
  const QByteArray head = bytes.left(46);
  if (head.size() >= 32 && head.left(32) == QByteArray(kLegacyHeader, 32)) {
    result.Result = TDesignRead::Legacy;
    result.DesignReplaced = true;
    const bool ok = g_legacyReader ? g_legacyReader(d, fileName)
                                   : ReadLegacyDesign(d, fileName, &result.Error, &result.Warning);
    if (ok) Q_EMIT d.AfterLoadFromFile();
    d.LegacyLoaded = true;
    result.Result = ok ? TDesignRead::Ok : TDesignRead::Damaged;
    return result;
  }
  result = ReadDesign(d, bytes, acceptNewer);
  if (result.Result == TDesignRead::Damaged && !result.Error.isEmpty())
    result.Error = QStringLiteral("%1\r\n%2").arg(fileName, result.Error);
  return result;
}

}  // namespace mc
