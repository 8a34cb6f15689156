// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Codeword patterns, row address patterns and symbol formats of PDF417 and MicroPDF417.
#include <cstdint>

namespace mc::pdf417 {

// Patterns of codewords 0..928 in clusters 0, 3 and 6 (index 0, 1, 2): the 16 modules after the
// leading bar, most significant bit first, 1 = bar.
extern const std::uint16_t kClusterPatterns[3][929];

// MicroPDF417 row address patterns (10 modules, most significant bit first, 1 = bar).
// Entry i is pattern number i + 1; numbers run 1..52 and wrap around.
extern const std::uint16_t kSideRapPatterns[52];
extern const std::uint16_t kCentreRapPatterns[52];

struct TMicroFormatInfo {
  std::uint8_t Columns;
  std::uint8_t Rows;
  std::uint8_t ECCodewords;
  std::uint8_t LeftRap;    // row address pattern number of the first row
  std::uint8_t CentreRap;  // 0: the format has no centre pattern
  std::uint8_t RightRap;
};

inline constexpr int kMicroFormatCount = 34;
// In the order FORMAT_1X11 .. FORMAT_4X44 (columns, then rows).
extern const TMicroFormatInfo kMicroFormats[kMicroFormatCount];

}  // namespace mc::pdf417
