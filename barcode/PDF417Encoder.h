// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// PDF417 and MicroPDF417 encoding: data compaction, Reed-Solomon error correction over GF(929),
// the Macro PDF417 control block and the module grid of a symbol. No drawing happens here;
// the components, the preview and the tests all paint or inspect the grid this produces.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace mc::pdf417 {

enum class TCompaction : std::uint8_t {
  Byte,     // byte compaction for everything
  Text,     // text compaction; bytes outside its character set go through byte compaction
  Numeric,  // numeric compaction for digit runs, text compaction for the rest
};

// Dark and light modules of a symbol, row by row (1 = bar). Every codeword row is one module row.
struct TModuleGrid {
  int Rows = 0;
  int Cols = 0;  // modules per row
  std::vector<std::uint8_t> Modules;

  bool Dark(int row, int col) const { return Modules[static_cast<std::size_t>(row) * Cols + col] != 0; }
  bool Empty() const { return Rows == 0 || Cols == 0; }
  std::vector<std::vector<bool>> ToRows() const;
};

// The Macro PDF417 control block (structured append) of one symbol.
struct TMacroBlock {
  int SegmentIndex = -1;  // below 0: no control block
  int SegmentCount = 0;   // above 0: written as the optional segment count field
  int FileId = 0;         // written as base-900 codewords
  std::string FileName;   // optional text fields, left out when empty
  std::string Sender;
  std::string Addressee;
  long long TimeStamp = 0;  // optional numeric fields, left out when not above 0
  long long FileSize = 0;
  bool LastSegment = false;  // ends the block with the terminator 922

  bool Present() const { return SegmentIndex >= 0; }
};

// Codeword values with a special meaning.
inline constexpr int kLatchText = 900;
inline constexpr int kLatchByte = 901;
inline constexpr int kLatchNumeric = 902;
inline constexpr int kShiftByte = 913;
inline constexpr int kMacroOptionalField = 923;
inline constexpr int kMacroTerminator = 922;
inline constexpr int kLatchByteFull = 924;
inline constexpr int kMacroBegin = 928;
inline constexpr int kPadCodeword = 900;

// The data codewords of bytes in the given compaction. A PDF417 symbol starts in text
// compaction, so leading text needs no latch; a MicroPDF417 symbol (micro) always starts
// with an explicit mode codeword.
std::vector<int> CompactData(std::span<const std::uint8_t> data, TCompaction mode, bool micro);
// The codewords of a control block (empty when the block is absent).
std::vector<int> MacroCodewords(const TMacroBlock& block);
// ECI designator codewords (empty for eci 0 or an ECI number out of range).
std::vector<int> EciCodewords(int eci);
// The ecCount error-correction codewords (1..928) for the data codewords.
std::vector<int> ErrorCorrection(std::span<const int> data, int ecCount);

enum class TEncodeError : std::uint8_t {
  None,
  Empty,             // no data: nothing to draw
  TooManyRows,       // Value holds the row count
  TooManyCodewords,  // Value holds the codeword count
  NoRoomForData,     // error correction and control block fill the symbol
};

struct TPDF417Params {
  TCompaction Mode = TCompaction::Byte;
  int ECLevel = 0;    // 0..8
  int Columns = 10;   // data columns; outside 1..30 means 1
  int MinRows = 0;    // 0: as many as the data needs
  int MaxRows = 0;    // 0: no limit beyond 90 rows / 928 codewords
  bool Compact = false;
};

struct TPDF417Symbol {
  TEncodeError Error = TEncodeError::None;
  int ErrorValue = 0;
  int Rows = 0;
  int Columns = 0;
  int ECLevel = 0;
  std::vector<int> Codewords;  // length descriptor, data, control block, padding, error correction
  TModuleGrid Grid;
  bool Ok() const { return Error == TEncodeError::None; }
};

// Error-correction level and column count as the symbol uses them.
int EffectiveColumns(int columns);
int EffectiveECLevel(int level);
int EffectiveMaxRows(int maxRows);

struct TPDF417Size {
  TEncodeError Error = TEncodeError::None;
  int ErrorValue = 0;
  int Rows = 0;
};
// Rows of a symbol holding payload data codewords and a control block of control codewords,
// or why no symbol can hold them.
TPDF417Size SizePDF417(int payload, int control, const TPDF417Params& params);

// Encodes a complete PDF417 symbol.
TPDF417Symbol EncodePDF417(std::span<const std::uint8_t> data, const TPDF417Params& params,
                           const TMacroBlock& macro = {});
// Lays out complete codewords (rows x columns of them) as modules.
TModuleGrid LayoutPDF417(std::span<const int> codewords, int rows, int columns, int ecLevel, bool compact);

struct TMicroParams {
  TCompaction Mode = TCompaction::Byte;
  int PreferredFormat = 0;  // index into kMicroFormats
  bool Autoconfigurate = true;
  int Eci = 0;
};

struct TMicroSymbol {
  TEncodeError Error = TEncodeError::None;
  int ErrorValue = 0;
  int Format = -1;  // index into kMicroFormats
  int Rows = 0;
  int Columns = 0;
  std::vector<int> Codewords;  // data, control block, padding, error correction
  TModuleGrid Grid;
  bool Ok() const { return Error == TEncodeError::None; }
};

// The format used for dataCodewords codewords of data: with autoconfigurate the format with the
// fewest rows among those with the preferred format's column count, else the smallest symbol of
// all formats that holds them; without, the preferred format. -1 when nothing holds them.
int ChooseMicroFormat(int dataCodewords, int preferredFormat, bool autoconfigurate);
// Data codeword capacity of a format.
int MicroDataCapacity(int format);

TMicroSymbol EncodeMicroPDF417(std::span<const std::uint8_t> data, const TMicroParams& params,
                               const TMacroBlock& macro = {});
TModuleGrid LayoutMicroPDF417(std::span<const int> codewords, int format);

// No codeword carries more than three bytes of data, so no symbol carries more bytes than this.
int MaxBytesFor(int codewords);

// Splitting data over the symbols of a Macro PDF417 set. fits(offset, length, last) answers
// whether data[offset, offset + length) fits one symbol, which never holds more than maxLength
// bytes; the answer is the start offsets of the segments (first 0). Empty when some segment
// cannot hold even one byte.
std::vector<int> SplitSegments(int size, int maxLength,
                               const std::function<bool(int offset, int length, bool last)>& fits);

}  // namespace mc::pdf417
