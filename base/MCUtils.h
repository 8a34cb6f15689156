#pragma once
// Numeric helpers used wherever geometry turns into pixels or integers.
#include <QtCore/QString>
#include <cstdint>

namespace mc {

// Banker's rounding: halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
std::int64_t Round(long double value);
// Truncation toward zero.
std::int64_t Trunc(long double value);

// Logical screen resolution used for every millimetre/pixel conversion.
// Defaults to the primary screen's logical DPI when a GUI exists, else 96.
int PixelsPerInch();
void SetPixelsPerInch(int ppi);

// Pixel and device coordinates are kept within +-kPixelLimit, so that sums and differences
// of a few of them (a box's edges, a shadow's offset) stay within int whatever a file holds.
constexpr int kPixelLimit = 1 << 28;

// Round(mm * (ppi / 25.4 * zoom / 100)), 0 when mm is not greater than 0; at most kPixelLimit.
int MmToPixels(long double mm, int zoomPercent, int ppi = PixelsPerInch());
// Same conversion without clamping negatives to 0 (at least -kPixelLimit).
int MmToPixelsSigned(long double mm, int zoomPercent, int ppi = PixelsPerInch());
// Pixels back to millimetres: pixels / (ppi / 25.4 * zoom / 100).
long double PixelsToMm(long double pixels, int zoomPercent, int ppi = PixelsPerInch());

// File name helpers: the base name is the name part up to its first "." (empty when
// there is none); the extension is the three characters after that dot.
QString FileNamePart(const QString& path);
QString BaseNameBeforeFirstDot(const QString& path);
QString ExtensionAfterFirstDot(const QString& path);

// Delphi-style "%.Nn" number: N decimals with thousands separators (C locale).
QString FormatNumber(long double value, int decimals);

// The text key a picture's decoded pixels carry when the picture itself is lossy (a JPEG):
// printed pages may store such pixels as JPEG, every other picture is stored losslessly.
inline constexpr char kLossyImageKey[] = "Tessary-Lossy";

}  // namespace mc

#include <QtGui/QColor>
namespace mc {
// Colours are stored as 0x00BBGGRR values (red in the low byte).
using TColor = quint32;
inline QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline TColor FromQColor(const QColor& c) {
  return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) | (static_cast<TColor>(c.blue()) << 16);
}
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBlack = 0x000000;
}  // namespace mc
