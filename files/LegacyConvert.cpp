// SPDX-License-Identifier: GPL-2.0-or-later
// Converts a parsed older design into the current model: the sheet, then each record into
// objects, group markers into groups.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>
#include <algorithm>
#include <cstdlib>

#include "base/CodePage.h"
#include "base/SafeFiles.h"
#include "designer/MCDesigner.h"
#include "files/BinaryStream.h"
#include "files/DesignFile.h"
#include "files/LegacyDesign.h"
#include "files/ObjectStream.h"
#include "objects/MCBarcode.h"
#include "objects/MCImage.h"
#include "objects/MCLabel.h"
#include "objects/MCShapes.h"

namespace mc {

namespace {

// Older files store tenths of a millimetre; e.g. 253 becomes 25.3 mm.
long double Mm(std::int64_t tenths) { return static_cast<long double>(tenths) / 10.0L; }

void Place(TMCGraphic& o, const TLegacyRecord& r) {
  // Differences are taken in 64 bits so extreme stored coordinates cannot overflow; e.g. Left 100,
  // Right 600 gives left 10 mm, width 50 mm.
  o.SetObjectBounds(Mm(r.Left), Mm(r.Top), Mm(std::int64_t(r.Right) - r.Left), Mm(std::int64_t(r.Bottom) - r.Top));
}

TMCFont FontOf(const TLegacyFont& f, TColor color, const TMCFont& base) {
  // Starting from base keeps every setting the record does not carry.
  TMCFont font = base;
  // Sizes are stored in a byte: a hostile height must not become a font no renderer can draw.
  font.Size = std::clamp(f.PointSize(), 1, 255);
  // Only weights 700 and 400 change boldness; any other weight keeps base's bold bit.
  if (f.Weight == 700) font.Style |= fsBold;
  if (f.Weight == 400) font.Style &= ~fsBold;
  font.Style = f.Italic ? (font.Style | fsItalic) : (font.Style & ~fsItalic);
  font.Style = f.Underline ? (font.Style | fsUnderline) : (font.Style & ~fsUnderline);
  font.Style = f.StrikeOut ? (font.Style | fsStrikeOut) : (font.Style & ~fsStrikeOut);
  // An empty face name keeps base's font name.
  if (!f.Face.isEmpty()) font.Name = FromAnsi(f.Face);
  font.Color = color;
  return font;
}

void ApplyPenAndFill(TMCGraphic& o, const TLegacyPen& pen, const TLegacyFill& fill) {
  o.Pen.Color = pen.Color;
  o.Pen.Style = psSolid;
  o.SetPenWidth(Mm(pen.Width));
  o.Brush.Color = fill.Color;
  // Flag 128 makes the fill clear; otherwise a nonzero pattern takes the pen colour, and only
  // patterns 2 to 7 set the brush style, so pattern 1 changes just the colour.
  if (fill.Flag == 128) {
    o.Brush.Style = bsClear;
  } else if (fill.Pattern != 0) {
    o.Brush.Color = pen.Color;
    if (fill.Pattern > 1 && fill.Pattern <= 7) o.Brush.Style = static_cast<TBrushStyle>(fill.Pattern);
  }
}

// The symbol fields both barcode records carry, over a barcode's settings.
TMCBarcodeSettings SymbolSettings(TMCBarcodeSettings s, const TLegacyRecord& r) {
  // The bar font keeps its current colour; only the record's font fields are laid over it.
  s.BarFont = FontOf(r.Font, s.BarFont.Color, s.BarFont);
  // A symbology that LegacySymbology does not map (below 0) leaves the barcode's own.
  if (const int index = LegacySymbology(r.OldSymbology); index >= 0) s.Symbology = static_cast<std::uint8_t>(index);
  s.ShowText = r.ShowText;
  s.BarLinesColor = r.BarLinesColor;
  s.BarBackColor = r.BarBackColor;
  s.BarcodeText = FromAnsi(r.BarcodeText);
  return s;
}

// Packed bitmap data as a BMP file: the file header the data lacks, with the pixels found
// after the info header and the colour table.
QByteArray BmpOfPackedBitmap(const QByteArray& dib) {
  // Anything too short or with an impossible header size gives an empty array, which then fails to
  // decode as a picture.
  if (dib.size() < 16) return QByteArray();
  const auto* p = reinterpret_cast<const uchar*>(dib.constData());
  const quint32 headerSize = qFromLittleEndian<quint32>(p);
  if (headerSize < 12 || headerSize > quint32(dib.size())) return QByteArray();
  quint32 colors = 0;
  int bits = 0;
  // A 12-byte core header has the bit count at offset 10 and three-byte colour entries; e.g. 8
  // bits gives 256 * 3 = 768 bytes, and more than 8 bits gives no table.
  if (headerSize == 12) {
    bits = qFromLittleEndian<quint16>(p + 10);
    colors = bits <= 8 ? (1u << bits) * 3 : 0;
  } else if (dib.size() >= 40) {
    // A larger header has the bit count at 14, compression at 16 and colours used at 32; 0 used
    // with up to 8 bits means a full table, more than 256 is refused, and compression 3 with a
    // 40-byte header adds 12 bytes of masks.
    bits = qFromLittleEndian<quint16>(p + 14);
    const quint32 compression = qFromLittleEndian<quint32>(p + 16);
    quint32 used = qFromLittleEndian<quint32>(p + 32);
    if (used == 0 && bits <= 8) used = 1u << bits;
    if (used > 256) return QByteArray();
    colors = used * 4 + (compression == 3 && headerSize == 40 ? 12 : 0);
  }
  // The pixel offset counts the 14-byte file header, the info header and the table; e.g. header 40
  // with 256 four-byte colours gives 14 + 40 + 1024 = 1078.
  const quint32 offset = 14 + headerSize + colors;
  QByteArray file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  // The file size goes at offset 2 and the pixel offset at 10, both little-endian.
  qToLittleEndian<quint32>(quint32(14 + dib.size()), file.data() + 2);
  qToLittleEndian<quint32>(offset, file.data() + 10);
  return file + dib;
}

// Objects come from the designer's CreateObject (it owns them, hidden); they are shown once
// the whole file has been read.

struct TConverter {
  TmcDesigner& d;
  // Every object created, in creation order; ReadLegacyDesign sets their page and shows them after
  // the last record.
  std::vector<TMCGraphic*> shown;

  TMCGraphic* Create(TObjectType kind) {
    TMCGraphic* o = d.CreateObject(kind);
    shown.push_back(o);
    return o;
  }

  // A segment as an interactively placed line: its direction from start and end, its box the
  // segment's bounds grown by the 5 mm line margin.
  TMCGraphic* Line(QPoint a, QPoint b, const TLegacyPen& pen) {
    auto* line = static_cast<TMCLine*>(Create(otLine));
    // The rectangle spans from a to b and may have negative width or height; that sign is what
    // gives the direction.
    line->LineDirection = DirectionOfDrag(QRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y()));
    line->Pen.Color = pen.Color;
    line->Pen.Style = psSolid;
    line->SetPenWidth(Mm(pen.Width));
    const std::int64_t left = std::min(a.x(), b.x()), top = std::min(a.y(), b.y());
    // E.g. a = (100, 200), b = (300, 200) gives left 5, top 15, width 30, height 10 mm.
    line->SetObjectBounds(Mm(left) - 5, Mm(top) - 5, Mm(std::abs(std::int64_t(b.x()) - a.x())) + 10,
                          Mm(std::abs(std::int64_t(b.y()) - a.y())) + 10);
    return line;
  }

  TGroupInfo* NewGroup() {
    auto g = std::make_unique<TGroupInfo>();
    // NextGroupId is raised before use, so each new group gets an unused id.
    g->Id = ++d.NextGroupId;
    return d.Groups.Add(std::move(g));
  }

  // What one record yields: an object, a group of lines, or nothing.
  TGroupMember Convert(const TLegacyRecord& r) {
    switch (r.Kind) {
      case 2: {
        auto* o = static_cast<TMCLabel*>(Create(otLabel));
        o->SetFont(FontOf(r.Font, r.TextColor, o->Font()));
        o->SetColor(r.BackColor);
        o->SetTransparent(r.Transparent);
        if (r.Alignment == 0) o->SetAlignment(taLeftJustify);
        if (r.Alignment == 2) o->SetAlignment(taRightJustify);
        // Alignment codes other than 0, 2 and 16 keep the label's default.
        if (r.Alignment == 16) o->SetAlignment(taCenter);
        o->SetCaption(FromAnsi(r.Text));
        o->SetAutoSize(false);
        o->SetWordWrap(true);
        o->SetLayout(tlTop);
        Place(*o, r);
        return {o, nullptr};
      }
      case 1:
        // Kind 1 is a field-bound object: a barcode reading the field, or else a data object.
        if (r.Barcode) {
          auto* o = static_cast<TMCBarcode*>(Create(otBarcode));
          Place(*o, r);
          TMCBarcodeSettings s = SymbolSettings(o->Settings, r);
          s.DataGubun = dgField;
          s.DataField = FromAnsi(r.FieldName);
          o->ApplySettings(s);
          return {o, nullptr};
        } else {
          auto* o = static_cast<TMCData*>(Create(otData));
          o->SetFont(FontOf(r.Font, r.TextColor, o->Font()));
          o->Brush.Color = r.BackColor;
          o->SetTransparent(r.Transparent);
          if (r.Alignment == 0) o->SetAlignment(taLeftJustify);
          // Data objects use their own codes: 10 turns on autosize instead of choosing an
          // alignment.
          if (r.Alignment == 10) o->SetAutoSize(true);
          if (r.Alignment == 11) o->SetAlignment(taCenter);
          if (r.Alignment == 12) o->SetAlignment(taRightJustify);
          o->SetDataField(FromAnsi(r.FieldName));
          Place(*o, r);
          return {o, nullptr};
        }
      case 3: {
        auto* o = static_cast<TMCBarcode*>(Create(otBarcode));
        Place(*o, r);
        o->Brush.Color = r.BackColor;
        TMCBarcodeSettings s = SymbolSettings(o->Settings, r);
        // Kind 3 is a barcode with fixed text from the record, so any field name is cleared.
        s.DataGubun = dgFixed;
        s.DataField.clear();
        o->ApplySettings(s);
        return {o, nullptr};
      }
      case 4:
      // Kind 4 is an open polyline and 9 a closed one; e.g. three points give two segments, or
      // three with kind 9. Fewer than two points give nothing, one segment gives a lone line, and
      // more give a group of lines.
      case 9: {
        std::vector<std::pair<QPoint, QPoint>> segments;
        const auto& p = r.Points;
        if (p.size() >= 2) {
          for (size_t i = 0; i + 1 < p.size(); ++i) segments.emplace_back(p[i], p[i + 1]);
          if (r.Kind == 9) segments.emplace_back(p.back(), p.front());
        }
        if (segments.empty()) return {};
        std::vector<TMCGraphic*> lines;
        for (const auto& [a, b] : segments) lines.push_back(Line(a, b, r.Pen));
        if (lines.size() == 1) return {lines.front(), nullptr};
        TGroupInfo* g = NewGroup();
        for (TMCGraphic* l : lines) g->AddMember(l);
        return {nullptr, g};
      }
      case 6:
      case 7:
      case 8: {
        // Kind 6 is a rectangle with square corners, 7 a round rectangle whose stored corner sizes
        // are halved, and 8 an ellipse.
        TMCGraphic* o = Create(r.Kind == 8 ? otEllipse : otRect);
        ApplyPenAndFill(*o, r.Pen, r.Fill);
        if (r.Kind == 7) {
          auto* rect = static_cast<TMCRect*>(o);
          rect->SetRoundWidth(Mm(r.CornerWidth) / 2);
          rect->SetRoundHeight(Mm(r.CornerHeight) / 2);
        } else if (r.Kind == 6) {
          auto* rect = static_cast<TMCRect*>(o);
          rect->SetRoundWidth(0);
          rect->SetRoundHeight(0);
        }
        Place(*o, r);
        return {o, nullptr};
      }
      case 10: {
        auto* o = static_cast<TMCImage*>(Create(otImage));
        o->SetClipArt(false);
        Place(*o, r);
        TMCPicture::TLoad load;
        // 'f' data is a packed bitmap that needs a file header; 'g' data is a metafile.
        if (r.PictureFormat == 'f')
          load = TMCPicture::FromData(BmpOfPackedBitmap(r.PictureData), pkBitmap);
        else if (r.PictureFormat == 'g')
          load = TMCPicture::FromData(r.PictureData, pkMetafile);
        else
          load.Error = QStringLiteral("no picture");
        // The picture is tried now, so that data that cannot be decoded shows as none.
        const bool ok = load.Ok() && !load.Picture.IsNull() && !load.Picture.Image().isNull();
        if (ok) o->SetPicture(load.Picture);
        // Size mode 2 is used only with a decoded picture; otherwise it is 0.
        o->SetSizeMode(ok ? 2 : 0);
        return {o, nullptr};
      }
      default:  // kind 5 and group markers give no object
        return {};
    }
  }
};

}  // namespace

bool ReadLegacyDesign(TmcDesigner& d, const QString& fileName, QString* error, QString* warning) {
  QByteArray bytes;
  if (!ReadRegularFile(fileName, kMaxDesignFileBytes, &bytes, error)) return false;
  // The design is cleared before parsing, so a parse failure leaves an empty designer.
  d.ClearDesign();
  TLegacyDesign legacy;
  try {
    legacy = ParseLegacyDesign(bytes);
  } catch (const TReadError& e) {
    if (error) *error = QStringLiteral("%1\r\n%2").arg(fileName, QString::fromUtf8(e.what()));
    return false;
  }

  // Data settings: the older format knows only general data files.
  if (legacy.HasDataFile) {
    d.DataSettings.DataFileName = FromAnsi(legacy.DataFileName);
    // The string is stored as it stands; only the data file name is converted from the ANSI code
    // page.
    d.DataSettings.DataKind = QStringLiteral("일반자료");
  } else {
    d.DataSettings.DataFileName.clear();
    d.DataSettings.DataKind.clear();
    d.DataSettings.RangeKind = 1;
    d.DataSettings.RangeGroup = 0;
  }

  // The sheet: an A4 sheet whose right and bottom margins give back the stored label size.
  const TLegacySheet& s = legacy.Sheet;
  TmcSheetInfo info;
  info.LabelName = FromAnsi(s.CatalogLabel);
  info.LabelDescription = FromAnsi(s.Description);
  info.LabelStyle = stRectangle;
  // LabelGubun is not stored in older files, so the designer's current one is kept.
  info.LabelGubun = d.SheetInfo.LabelGubun;
  info.SheetCode = QStringLiteral("A4");
  info.SheetWidth = 210;
  info.SheetHeight = 297;
  info.RoundWidth = info.RoundHeight = Mm(s.Corner);
  info.SheetColor = info.LabelColor = s.Color;
  info.LabelRows = s.Across;
  info.LabelCols = s.Down;
  info.LeftMargin = Mm(s.LeftMargin);
  info.TopMargin = Mm(s.TopMargin);
  info.DistRows = Mm(s.GapAcross);
  info.DistCols = Mm(s.GapDown);
  // E.g. left margin 10, two labels of 90 mm, gap 5: right margin = 210 - 10 - 180 - 5 = 15.
  info.RightMargin = 210 - info.LeftMargin - s.Across * Mm(s.LabelWidth) - (s.Across - 1) * info.DistRows;
  info.BottomMargin = 297 - info.TopMargin - s.Down * Mm(s.LabelHeight) - (s.Down - 1) * info.DistCols;
  info.HoleStyle = hsRectangle;
  info.HoleLeft = info.HoleTop = info.HoleWidth = info.HoleHeight = Mm(s.Hole);
  info.HoleRoundWidth = info.HoleRoundHeight = Mm(s.HoleCorner);
  info.ImagePath.clear();
  info.ClipAdjustX = info.ClipAdjustY = 0;
  info.ProtectCode = QStringLiteral("0000000000");
  info.StartCol = info.StartRow = 0;
  d.Sheet.SetCatalogNames(QStringLiteral("KalBrix"), FromAnsi(s.CatalogType), FromAnsi(s.CatalogLabel));
  d.ApplySheet(info, s.Landscape);

  // The objects, with the nesting of the group markers.
  TConverter c{d, {}};
  struct TLevel {
    // A group marker announces how many following records belong to it; seen counts every record,
    // even one that makes no object.
    std::int32_t expected = 0;
    std::int32_t seen = 0;
    std::vector<TGroupMember> members;
  };
  std::vector<TLevel> levels;
  for (const TLegacyRecord& r : legacy.Records) {
    const TGroupMember made = c.Convert(r);
    if (r.Kind == 99) {
      // Markers without members, or past kMaxLegacyGroupDepth, open no level; their records then
      // count toward the enclosing level.
      if (r.Members > 0 && static_cast<int>(levels.size()) < kMaxLegacyGroupDepth)
        levels.push_back(TLevel{r.Members, 0, {}});
      continue;
    }
    // Records outside any group stay ungrouped but are still shown through c.shown.
    if (levels.empty()) continue;
    TGroupMember item = made;
    // Closing a level may complete its parent, so the new group is fed to the parent as one
    // member. E.g. marker(2), marker(2), A, B, C: A and B form G1, G1 is the outer level's first
    // member, and C closes it as {G1, C}.
    for (;;) {
      TLevel& level = levels.back();
      ++level.seen;
      if (item.Object || item.Group) level.members.push_back(item);
      if (level.seen < level.expected) break;
      TGroupInfo* g = nullptr;
      // A level whose records made nothing gives no group, but it still counted as one record of
      // its parent.
      if (!level.members.empty()) {
        g = c.NewGroup();
        for (const TGroupMember& m : level.members) {
          if (m.Object) g->AddMember(m.Object);
          else g->AddMember(m.Group);
        }
      }
      levels.pop_back();
      if (levels.empty()) break;
      item = TGroupMember{nullptr, g};
    }
  }
  for (TMCGraphic* o : c.shown) {
    // Each object, grouped or not, is given the designer's current page before being shown.
    o->PageId = d.NewObjectPageId;
    o->Show();
  }
  if (warning && !legacy.StoppedAt.isEmpty()) *warning = QStringLiteral("%1\r\n%2").arg(fileName, legacy.StoppedAt);
  d.SetModified(false);
  return true;
}

bool SaveClipFile(const TmcDesigner& d, const QString& fileName, QString* error) {
  return WriteFileSafely(fileName, TmcDesigner::Streams().WriteSelection(d), error);
}

bool LoadClipFile(TmcDesigner& d, const QString& fileName, bool selectRead, QString* error, bool acceptNewer,
                  bool* newer) {
  if (newer) *newer = false;
  QByteArray bytes;
  if (!ReadRegularFile(fileName, kMaxDesignFileBytes, &bytes, error)) return false;
  // A clip file starts with its little-endian stream version; a newer one is refused before
  // anything is added, with *newer set so the caller can ask and retry.
  if (bytes.size() >= 2 && qFromLittleEndian<std::int16_t>(bytes.constData()) > kStreamVersion && !acceptNewer) {
    if (newer) *newer = true;
    return false;
  }
  try {
    // ReadObjects adds to the design, so objects read before a TReadError remain.
    return ReadObjects(d, bytes, selectRead, acceptNewer);
  } catch (const TReadError& e) {
    if (error) *error = QStringLiteral("%1\r\n%2").arg(fileName, QString::fromUtf8(e.what()));
    return false;
  }
}

}  // namespace mc
