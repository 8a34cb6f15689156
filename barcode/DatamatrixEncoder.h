// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Data Matrix ECC 200 encoder: data units -> codewords -> module grid. Nothing here draws;
// the TDatamatrix component paints the grid, the tests and the batch tool read it directly.
#include <QtCore/QString>

#include <cstdint>
#include <vector>

// Encodation of the symbol's data. E_NONE encodes like E_ASCII (plain ASCII encodation with
// digit pairs and upper shift); E_AUTO switches between ASCII, C40, Text, X12, EDIFACT and
// Base 256 with the look-ahead of the ECC 200 standard.
enum class TEncoding : std::uint8_t { E_ASCII, E_C40, E_TEXT, E_BASE256, E_NONE, E_AUTO };

// Symbol size, rows x columns. AUTO takes the smallest square symbol that holds the data.
// The ordinals match the design file byte and libzint's size numbers (1..30).
enum class TFormat : std::uint8_t {
  AUTO,
  C10X10, C12X12, C14X14, C16X16, C18X18, C20X20, C22X22, C24X24, C26X26,
  C32X32, C36X36, C40X40, C44X44, C48X48, C52X52, C64X64, C72X72, C80X80,
  C88X88, C96X96, C104X104, C120X120, C132X132, C144X144,
  C8X18, C8X32, C12X26, C12X36, C16X36, C16X48
};

namespace mc::datamatrix {

constexpr int kFormatCount = 30;  // TFormat values after AUTO

// One input unit: a byte 0..255, or kFnc1 for the FNC1 function character.
constexpr std::uint16_t kFnc1 = 0x100;
using TUnits = std::vector<std::uint16_t>;

// Geometry and error correction of one ECC 200 symbol size.
struct TSymbolSize {
  int Rows, Cols;              // whole symbol, finder patterns included
  int RegionRows, RegionCols;  // data area of one region, without its finder pattern
  int RegionsV, RegionsH;      // regions down and across
  int DataCodewords, EccCodewords, Blocks;
};
const TSymbolSize& SymbolSize(TFormat format);  // format must not be AUTO

// The module grid of a symbol: Rows x Cols, row-major, 1 = dark.
struct TModuleGrid {
  int Rows = 0;
  int Cols = 0;
  std::vector<std::uint8_t> Modules;
  bool Empty() const { return Rows == 0 || Cols == 0; }
  bool Dark(int row, int col) const { return Modules[static_cast<std::size_t>(row) * Cols + col] != 0; }
};

struct TEncodeResult {
  bool Ok = false;
  TFormat Format = TFormat::AUTO;
  int DataLength = 0;                   // codewords carrying data, before padding
  std::vector<std::uint8_t> Codewords;  // data codewords (padded) followed by the interleaved ECC
  TModuleGrid Grid;
  QString Error;                        // why nothing was encoded (Ok false)
};

// Encodes units into the preferred size; when the data does not fit there, the next larger
// size of the same shape is used (rectangles fall back to squares). AUTO: smallest square.
TEncodeResult Encode(const TUnits& units, TEncoding encoding, TFormat preferred);

// Data codewords only (no padding, no size choice): what the encodation produced for the
// data when the symbol leaves room after it. For tests and diagnostics.
std::vector<std::uint8_t> EncodeData(const TUnits& units, TEncoding encoding);

// "~" escapes understood when tilde processing is on:
//   ~~      a tilde
//   ~1      FNC1
//   ~dNNN   the byte NNN (three decimal digits, 000..255)
// Any other "~" stays a literal tilde. Literal text is converted with the configured ANSI
// code page. Without tilde processing every character is literal.
TUnits UnitsFromCode(const QString& code, bool processTilde);

}  // namespace mc::datamatrix
