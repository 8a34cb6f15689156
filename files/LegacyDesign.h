#pragma once
// Designs of the older "5.0" format: read only, converted into the current model and saved
// in the current format. Reading is in two steps: ParseLegacyDesign turns the bytes into
// plain records (every count and length checked against what remains), and the converter
// (LegacyConvert.cpp) builds the sheet, objects and groups from them.
#include <QtCore/QByteArray>
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <cstdint>
#include <vector>

#include "base/MCUtils.h"

namespace mc {

inline constexpr char kLegacyDesignHeader[] = "KalbrixTessary 5.0 Design File  ";  // 32 bytes
inline constexpr int kLegacyObjectsStart = 37;

// Lengths are kept as stored: tenths of a millimetre.
struct TLegacySheet {
  QByteArray CatalogType, CatalogLabel, Description;
  std::int32_t Across = 0, Down = 0;
  std::int32_t LabelWidth = 0, LabelHeight = 0;
  std::int32_t LeftMargin = 0, TopMargin = 0, GapAcross = 0, GapDown = 0;
  std::int32_t Corner = 0;
  TColor Color = 0;
  std::int32_t Hole = 0, HoleCorner = 0;
  bool Landscape = false;
};

struct TLegacyPen {
  TColor Color = 0;
  std::int32_t Width = 0;  // 0.1 mm
};

struct TLegacyFill {
  TColor Color = 0;
  std::uint8_t Flag = 0;  // 128: clear
  std::int32_t Pattern = 0;
};

struct TLegacyFont {
  std::int32_t Height = 0;
  std::int32_t Weight = 0;
  bool Italic = false, Underline = false, StrikeOut = false;
  QByteArray Face;
  // The point size the height in pixels stands for.
  int PointSize() const;
};

struct TLegacyRecord {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // 0.1 mm on the label
  std::int32_t Kind = 0;
  // Texts, data fields and barcodes.
  TColor TextColor = 0, BackColor = 0;
  bool Transparent = false;
  std::int32_t Alignment = -1;  // the stored code
  TLegacyFont Font;
  QByteArray Text;       // the caption of a text label
  QByteArray FieldName;  // the column of a data field or data-driven barcode
  bool Barcode = false;  // kind 1: a data-driven barcode rather than a data field
  std::int32_t OldSymbology = -1;
  bool ShowText = true;
  TColor BarLinesColor = 0, BarBackColor = 0;
  QByteArray BarcodeText;
  // Shapes and lines.
  TLegacyPen Pen;
  TLegacyFill Fill;
  std::int32_t CornerWidth = 0, CornerHeight = 0;
  std::vector<QPoint> Points;  // 0.1 mm
  // Pictures.
  std::uint8_t PictureFormat = 0;  // 'f' packed bitmap, 'g' metafile
  QByteArray PictureData;
  // Group markers: members of the group that the next records form.
  std::int32_t Members = 0;
};

struct TLegacyDesign {
  bool HasDataFile = false;
  QByteArray DataFileName;
  TLegacySheet Sheet;
  std::vector<TLegacyRecord> Records;
  // Why reading stopped before the end of the file (a damaged or unknown record); the
  // records before it are kept.
  QString StoppedAt;
};

// Whether the bytes start with the older format's header.
bool IsLegacyDesign(const QByteArray& bytes);

// Parses an older design. Damage in the data or sheet section raises TReadError; damage in
// the object records stops reading there (StoppedAt says where and why).
TLegacyDesign ParseLegacyDesign(const QByteArray& bytes);

// The index in the symbology list of an older symbology code; -1 for codes it does not know.
int LegacySymbology(int oldCode);

// Group markers nest at most this deep; deeper markers are ignored.
inline constexpr int kMaxLegacyGroupDepth = 10;

}  // namespace mc
