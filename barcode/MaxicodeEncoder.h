// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// MaxiCode (ISO/IEC 16023) encoder: message bytes -> 144 codewords -> 33 x 30 module grid.
// Nothing here draws; TMaxicode paints the grid.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <vector>

namespace mc::maxicode {

constexpr int kRows = 33;
constexpr int kColumns = 30;
constexpr int kCodewords = 144;
constexpr int kPrimaryData = 10;   // codewords 0..9 (mode and structured carrier / first 9 characters)
constexpr int kPrimaryCheck = 10;  // codewords 10..19

// The symbol's modules: row i (0..32) from the top, column j (0..29) from the left; odd rows
// lie half a module to the right and have no column 29. True is a dark hexagon. The finder
// area in the middle is always false (the rings are drawn separately).
struct TMaxiGrid {
  bool dark[kRows][kColumns] = {};
  bool operator==(const TMaxiGrid& other) const;
};

// What a module position carries in the standard's layout.
enum class TModuleRole : std::uint8_t {
  mrData,        // one bit of a codeword
  mrDark,        // orientation module or filler, always dark
  mrLight,       // orientation module, always light
  mrFinder,      // covered by the bull's eye
  mrAbsent,      // column 29 of an odd row
};
struct TModuleInfo {
  TModuleRole role;
  std::int16_t bit;  // mrData: codeword * 6 + bit (0 = most significant bit of the codeword)
};
// The module map of the standard (the 864 codeword bits, 18 orientation modules, 2 fillers).
const TModuleInfo& ModuleAt(int row, int column);

// Everything the encoder needs, already in bytes.
struct TMaxiMessage {
  int mode = 4;                 // 2..6
  QByteArray data;              // the message (modes 2/3: the secondary message)
  QByteArray postalCode;        // modes 2/3; empty: taken from a "[)>" RS "01" GS message in data
  QByteArray country;           // modes 2/3: up to three digits
  QByteArray serviceClass;      // modes 2/3: up to three digits
  int numberOfCodes = 1;        // structured append: 1 (none) or 2..8 symbols
  int positionOfCode = 1;       // 1..numberOfCodes
};

struct TMaxiSymbol {
  bool ok = false;
  QString error;                // why nothing could be encoded (ok false)
  int mode = 0;                 // the mode actually used (mode 2 falls back to 3 for a non-numeric code)
  std::array<std::uint8_t, kCodewords> codewords{};
  TMaxiGrid grid;
};

// Encodes one symbol. Never throws; a message that does not fit or bad primary fields give
// ok == false with a readable error.
TMaxiSymbol Encode(const TMaxiMessage& message);

// Building blocks, public for tests and the benchmark.

// Codeword count that EncodeCharacters needs for bytes (code sets A..E, shifts, latches and
// numeric shifts chosen for the shortest result).
int EncodedLength(const QByteArray& bytes);
// Appends the character codewords for bytes to out when they fit in capacity codewords and pads
// the rest; false (out untouched) when they do not fit.
bool EncodeCharacters(const std::uint8_t* bytes, int length, int capacity, std::vector<std::uint8_t>& out);
// Packs mode 2 (numeric postal code, up to 9 digits) or mode 3 (up to 6 code set A characters)
// structured carrier fields into the ten primary data codewords.
void PackPrimaryMode2(std::uint8_t* cw, std::uint32_t postal, int postalDigits, int country, int service);
void PackPrimaryMode3(std::uint8_t* cw, const QByteArray& postal, int country, int service);
// Reed-Solomon check codewords over GF(64) (x^6 + x + 1, roots a^1..a^n).
void CheckCodewords(const std::uint8_t* data, int dataCount, std::uint8_t* check, int checkCount);
// Fills the primary check codewords and the interleaved secondary check codewords of cw
// (data already in place: primary 0..9, secondary from 20).
void AddErrorCorrection(std::array<std::uint8_t, kCodewords>& cw, bool extended);
// Lays the codewords out on the module grid.
TMaxiGrid PlaceCodewords(const std::array<std::uint8_t, kCodewords>& cw);

// Value of ch in code set A, or -1 (used for mode 3 postal codes).
int CodeSetAValue(std::uint8_t ch);

}  // namespace mc::maxicode
