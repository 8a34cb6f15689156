// SPDX-License-Identifier: GPL-2.0-or-later
#include "files/LegacyDesign.h"

#include <cstdlib>

#include "files/BinaryStream.h"

namespace mc {

namespace {

TColor ReadColor(TStreamReader& r) {
  const TColor red = r.Byte();
  const TColor green = r.Byte();
  const TColor blue = r.Byte();
  return red + 256 * green + 65536 * blue;
}

// int32 n, then n - 1 bytes and a terminating zero.
QByteArray CountedText(TStreamReader& r) {
  // n counts the terminator, so n = 1 is an empty text that still consumes one byte; n below 1 or
  // beyond the remaining bytes throws before anything is read.
  const std::int32_t n = r.Int32();
  if (n < 1 || n > r.Remaining()) throw TReadError("a counted text is longer than the file");
  QByteArray text = r.Bytes(n - 1);
  r.Skip(1);
  // The text also stops at the first zero inside the field, so any bytes after an embedded zero
  // are dropped.
  const qsizetype nul = text.indexOf('\0');
  if (nul >= 0) text.truncate(nul);
  return text;
}

// A zero-terminated text in a field of fixed size.
QByteArray FixedText(TStreamReader& r, int size) {
  QByteArray text = r.Bytes(size);
  const qsizetype nul = text.indexOf('\0');
  if (nul >= 0) text.truncate(nul);
  return text;
}

// A length stored before its text: checked against what remains.
std::int32_t TextLength(TStreamReader& r) {
  // Only an upper bound is checked here. A negative n passes, and each caller handles it: field
  // names and barcode texts throw, and a caption is simply not read.
  const std::int32_t n = r.Int32();
  if (n > r.Remaining()) throw TReadError("a text is longer than the file");
  return n;
}

TLegacyPen ReadPen(TStreamReader& r) {
  TLegacyPen pen;
  pen.Color = ReadColor(r);
  // The byte between colour and width is skipped here, while ReadFill keeps the byte at the same
  // position as Flag.
  r.Skip(1);
  pen.Width = r.Int32();
  return pen;
}

TLegacyFill ReadFill(TStreamReader& r) {
  TLegacyFill fill;
  fill.Color = ReadColor(r);
  fill.Flag = r.Byte();
  fill.Pattern = r.Int32();
  return fill;
}

// The 60-byte logical font record.
TLegacyFont ReadFont(TStreamReader& r) {
  // 4 + 12 + 4 + 3 + 5 + 32 bytes make up the 60.
  TLegacyFont font;
  font.Height = r.Int32();
  r.Skip(12);
  font.Weight = r.Int32();
  font.Italic = r.Byte() == 1;
  font.Underline = r.Byte() == 1;
  font.StrikeOut = r.Byte() == 1;
  r.Skip(5);
  font.Face = FixedText(r, 32);
  return font;
}

std::vector<QPoint> ReadPoints(TStreamReader& r, std::int32_t n) {
  // A count below 1 still has one stored point, so one point is read to stay in step with the
  // stream and is then dropped.
  const std::int32_t count = n < 1 ? 1 : n;
  // Each point is two int32, so 8 bytes. Checking against Remaining() / 8 before reserve keeps a
  // damaged count from reserving memory; n = 3 needs 24 remaining bytes.
  if (count > r.Remaining() / 8) throw TReadError("a polyline has more points than the file holds");
  std::vector<QPoint> points;
  points.reserve(static_cast<size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t x = r.Int32();
    const std::int32_t y = r.Int32();
    points.emplace_back(x, y);
  }
  if (n < 1) points.clear();  // the one point read belongs to no segment
  return points;
}

// The symbol part of both barcode bodies: symbology, readable text, colours and the text.
void ReadSymbolFields(TStreamReader& r, TLegacyRecord& o) {
  o.OldSymbology = r.Int32();
  r.Skip(12);
  // A stored 0 means the readable text is shown; any other value hides it.
  o.ShowText = r.Int32() == 0;
  r.Skip(24);
  o.BarLinesColor = ReadColor(r);
  r.Skip(1);
  o.BarBackColor = ReadColor(r);
  r.Skip(1 + 4);
  o.BarcodeText = FixedText(r, 48);
}

void ReadBody(TStreamReader& r, TLegacyRecord& o) {
  switch (o.Kind) {
    // Kind 1 is a data field, or a data-driven barcode when the int32 after the length is 1. The
    // leading colour is kept only for a field. The field name follows the body as length + 1
    // bytes, cut at the first zero.
    case 1: {
      const TColor c = ReadColor(r);
      r.Skip(1 + 4 + 4);
      const std::int32_t length = TextLength(r);
      o.Barcode = r.Int32() == 1;
      if (o.Barcode) {
        o.Font = ReadFont(r);
        ReadSymbolFields(r, o);
        r.Skip(116);
      } else {
        o.Font = ReadFont(r);
        o.TextColor = c;
        r.Skip(192);
        o.BackColor = ReadColor(r);
        o.Transparent = r.Byte() == 128;
        r.Skip(8);
        o.Alignment = r.Int32();
        r.Skip(12);
      }
      // The sign is checked only after the body, so a negative length first consumes the body and
      // then fails the record.
      if (length < 0) throw TReadError("a field name has a negative length");
      o.FieldName = FixedText(r, length + 1);
      break;
    }
    // Kind 2 is a text label. When length is above 0, the caption and one terminator byte close
    // the record; otherwise no caption bytes are read.
    case 2: {
      o.TextColor = ReadColor(r);
      r.Skip(5);
      const std::int32_t length = TextLength(r);
      o.Font = ReadFont(r);
      o.BackColor = ReadColor(r);
      o.Transparent = r.Byte() == 128;
      r.Skip(8);
      o.Alignment = r.Int32();
      r.Skip(8);
      if (length > 0) {
        o.Text = r.Bytes(length);
        r.Skip(1);
      }
      break;
    }
    case 3: {
      r.Skip(8);
      const std::int32_t length = TextLength(r);
      o.Font = ReadFont(r);
      o.BackColor = ReadColor(r);
      r.Skip(1);
      ReadSymbolFields(r, o);
      // The stored barcode text and its terminator are skipped. The text kept is the fixed 48-byte
      // field read by ReadSymbolFields.
      r.Skip(96);
      if (length < 0) throw TReadError("a barcode text has a negative length");
      r.Skip(length + 1);
      break;
    }
    // Kinds 4 and 9 store the point count before the width, and kind 9 has 8 more bytes before the
    // points.
    case 4:
    case 9: {
      o.Pen.Color = ReadColor(r);
      r.Skip(1 + 4);
      const std::int32_t n = r.Int32();
      o.Pen.Width = r.Int32();
      if (o.Kind == 9) r.Skip(8);
      o.Points = ReadPoints(r, n);
      break;
    }
    // Kind 5 is passed over as n 8-byte entries plus 4 bytes. n is checked first, so n * 8,
    // computed in qsizetype, stays inside the file.
    case 5: {
      r.Skip(8);
      const std::int32_t n = r.Int32();
      if (n < 0 || n > r.Remaining() / 8) throw TReadError("a skipped record is longer than the file");
      r.Skip(qsizetype(n) * 8 + 4);
      break;
    }
    case 6:
    case 8:
      o.Pen = ReadPen(r);
      o.Fill = ReadFill(r);
      break;
    case 7:
      o.Pen = ReadPen(r);
      o.Fill = ReadFill(r);
      o.CornerWidth = r.Int32();
      o.CornerHeight = r.Int32();
      break;
    // Kind 10 keeps length bytes of picture data as stored, tagged with its format byte.
    case 10: {
      r.Skip(4);
      o.PictureFormat = r.Byte();
      r.Skip(1 + 1 + 1 + 4);  // the size-mode byte has no effect
      const std::int32_t length = r.Int32();
      r.Skip(4);
      if (length < 0 || length > r.Remaining()) throw TReadError("a picture is longer than the file");
      o.PictureData = r.Bytes(length);
      break;
    }
    // Kind 99 is a group marker that carries only the count of the following records that form the
    // group.
    case 99:
      r.Skip(8);
      o.Members = r.Int32();
      break;
    // ParseLegacyDesign catches this error, stops at this record and keeps the records before it.
    default:
      throw TReadError("an object of an unknown kind");
  }
}

// No program writes objects beyond 10 m or with an inverted box; such values would only make
// drawings no renderer can handle.
void CheckPlacement(const TLegacyRecord& o) {
  constexpr std::int32_t kLimit = 100000;  // 10 m in tenths of a millimetre
  auto inside = [](std::int32_t v) { return v >= -kLimit && v <= kLimit; };
  if (!inside(o.Left) || !inside(o.Top) || !inside(o.Right) || !inside(o.Bottom))
    throw TReadError("an object lies outside any sheet");
  for (const QPoint& p : o.Points)
    if (!inside(p.x()) || !inside(p.y())) throw TReadError("a line point lies outside any sheet");
  // Kinds 4, 9, 5 and 99 are checked only against the limit. Their four-value box is not required
  // to be in order.
  const bool placedFromHead = o.Kind != 4 && o.Kind != 9 && o.Kind != 5 && o.Kind != 99;
  if (placedFromHead && (o.Right < o.Left || o.Bottom < o.Top)) throw TReadError("an object has a negative size");
}

}  // namespace

int TLegacyFont::PointSize() const {
  // std::abs(INT32_MIN) cannot be represented, so that one value is mapped to INT32_MAX first.
  // Heights may be negative or positive, and only the magnitude counts.
  const int h = std::abs(Height == INT32_MIN ? INT32_MAX : Height);
  // Magnitudes below 5 or above 96 come back unchanged as the point size.
  if (h < 5 || h > 96) return h;
  struct TStep {
    int upTo, points;
  };
  static const TStep steps[] = {{6, 4},   {7, 5},   {8, 6},   {10, 7},  {11, 8},  {12, 9},  {14, 10},
                                {15, 11}, {18, 12}, {20, 14}, {23, 16}, {26, 18}, {28, 20}, {31, 22},
                                {34, 24}, {36, 26}, {47, 28}, {63, 36}, {95, 48}, {96, 72}};
  // The first step whose upTo is at least h gives the size. Height -12 gives h = 12, and step {12,
  // 9} returns 9; h = 13 falls to {14, 10} and returns 10.
  for (const TStep& s : steps)
    if (h <= s.upTo) return s.points;
  return h;
}

bool IsLegacyDesign(const QByteArray& bytes) {
  // The header constant has 32 characters plus its terminator, and only the 32 are compared.
  // Shorter input fails before left() is used.
  return bytes.size() >= 32 && bytes.left(32) == QByteArray(kLegacyDesignHeader, 32);
}

int LegacySymbology(int code) {
  static const int table[39] = {
      1,  0,  1,  1,  19, 20, 15, 15, 3, 7,  28, 10, 29, 4, 4,  30, 2, 25, 3, 19,
      19, 0,  0,  20, 20, 1,  1,  1,  26, 26, 26, 1,  1, 1,  1,  1,  5, 6,  16};
  // Codes outside 0..38 give -1 instead of indexing past the table.
  return code >= 0 && code <= 38 ? table[code] : -1;
}

TLegacyDesign ParseLegacyDesign(const QByteArray& bytes) {
  if (!IsLegacyDesign(bytes)) throw TReadError("This is not a KalBrix design file.");
  TLegacyDesign design;
  TStreamReader r(bytes);
  r.Seek(kLegacyObjectsStart);
  const std::int32_t dataFlag = r.Int32();
  // A nonzero flag means a data file section follows: its name, a second counted text that is read
  // and discarded, and 5 skipped bytes.
  if (dataFlag != 0) {
    design.HasDataFile = true;
    design.DataFileName = CountedText(r);
    CountedText(r);
    r.Skip(5);
  }
  TLegacySheet& s = design.Sheet;
  s.CatalogType = CountedText(r);
  s.CatalogLabel = CountedText(r);
  s.Across = r.Int32();
  s.Down = r.Int32();
  s.LabelWidth = r.Int32();
  s.LabelHeight = r.Int32();
  s.LeftMargin = r.Int32();
  s.TopMargin = r.Int32();
  s.GapAcross = r.Int32();
  s.GapDown = r.Int32();
  s.Corner = r.Int32();
  // Each colour part is stored as an int32; only its low byte is kept before packing red, green
  // and blue as ReadColor does.
  const TColor red = r.Int32() & 0xFF;
  const TColor green = r.Int32() & 0xFF;
  const TColor blue = r.Int32() & 0xFF;
  s.Color = red + 256 * green + 65536 * blue;
  s.Hole = r.Int32();
  r.Skip(12);
  s.HoleCorner = r.Int32();
  s.Description = CountedText(r);
  s.Landscape = r.Int32() != 0;
  // Errors in the data and sheet sections propagate to the caller; only object records are read
  // under the catch below. The product is taken in qint64, with limits of 1..500 per direction and
  // 10000 labels in all.
  if (s.Across < 1 || s.Down < 1 || s.Across > 500 || s.Down > 500 || qint64(s.Across) * s.Down > 10000)
    throw TReadError("the sheet holds no labels or more than a sheet can");
  if (s.LabelWidth <= 0 || s.LabelHeight <= 0 || s.LabelWidth > 100000 || s.LabelHeight > 100000)
    throw TReadError("the label size is not positive");
  r.Skip(8);
  // Each record is five int32 (box and kind) followed by its kind's body, read until the reader
  // reaches the end.
  while (!r.AtEnd()) {
    const qsizetype at = r.Pos();
    TLegacyRecord o;
    try {
      o.Left = r.Int32();
      o.Top = r.Int32();
      o.Right = r.Int32();
      o.Bottom = r.Int32();
      o.Kind = r.Int32();
      ReadBody(r, o);
      CheckPlacement(o);
    } catch (const TReadError& e) {
      design.StoppedAt = QStringLiteral("the object record at byte %1 is damaged (%2); the objects before it were read.")
                             .arg(at)
                             .arg(QString::fromUtf8(e.what()));
      break;
    }
    design.Records.push_back(std::move(o));
  }
  return design;
}

}  // namespace mc
