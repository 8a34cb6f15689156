// SPDX-License-Identifier: GPL-2.0-or-later
#include "barcode/PDF417Encoder.h"

#include <algorithm>
#include <array>

#include "barcode/PDF417Tables.h"
#include "barcode/ReedSolomon.h"

namespace mc::pdf417 {

namespace {

// ---------------------------------------------------------------------------------------------
// Text compaction

enum TSubMode : int { smAlpha = 0, smLower = 1, smMixed = 2, smPunct = 3 };
// Bit k stands for submode k, so SubModeBit(sub) tests membership against Mask directly.
constexpr std::uint8_t kInAlpha = 1, kInLower = 2, kInMixed = 4, kInPunct = 8;

// Sub-codes with a meaning in several submodes.
constexpr int kSpace = 26;
constexpr int kAlphaLatchLower = 27, kAlphaLatchMixed = 28;
constexpr int kLowerShiftAlpha = 27, kLowerLatchMixed = 28;
constexpr int kMixedLatchPunct = 25, kMixedLatchLower = 27, kMixedLatchAlpha = 28;
constexpr int kPunctLatchAlpha = 29;
constexpr int kShiftPunct = 29;  // in alpha, lower and mixed; also the pad of an odd count

// Mask holds the submodes a byte belongs to; Value holds its sub-code in each submode, -1 where it
// is absent.
struct TTextTable {
  std::array<std::uint8_t, 256> Mask{};
  std::array<std::array<std::int8_t, 4>, 256> Value{};
};

constexpr TTextTable MakeTextTable() {
  TTextTable t{};
  for (auto& v : t.Value) v = {-1, -1, -1, -1};
  for (int c = 'A'; c <= 'Z'; ++c) {
    t.Mask[c] |= kInAlpha;
    t.Value[c][smAlpha] = static_cast<std::int8_t>(c - 'A');
  }
  for (int c = 'a'; c <= 'z'; ++c) {
    t.Mask[c] |= kInLower;
    t.Value[c][smLower] = static_cast<std::int8_t>(c - 'a');
  }
  // A sub-code is the position in the string, e.g. '0' is 0 and '&' is 10. Characters such as
  // '\r', ',', ':', '-', '.', '$', '/' and '*' also appear in the punctuation list, so their mask
  // has two bits.
  const char mixed[] = "0123456789&\r\t,:#-.$/+%*=^";
  for (int i = 0; mixed[i]; ++i) {
    const auto c = static_cast<unsigned char>(mixed[i]);
    t.Mask[c] |= kInMixed;
    t.Value[c][smMixed] = static_cast<std::int8_t>(i);
  }
  const char punct[] = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";
  for (int i = 0; punct[i]; ++i) {
    const auto c = static_cast<unsigned char>(punct[i]);
    t.Mask[c] |= kInPunct;
    t.Value[c][smPunct] = static_cast<std::int8_t>(i);
  }
  // Space shares sub-code 26 in alpha, lower and mixed but is not in punctuation.
  t.Mask[' '] |= kInAlpha | kInLower | kInMixed;
  t.Value[' '][smAlpha] = t.Value[' '][smLower] = t.Value[' '][smMixed] = kSpace;
  return t;
}

constexpr TTextTable kText = MakeTextTable();

inline bool IsText(std::uint8_t c) { return kText.Mask[c] != 0; }
inline bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
inline std::uint8_t SubModeBit(int sub) { return static_cast<std::uint8_t>(1u << sub); }

// Emits the latch sub-codes from one submode to another, routing through mixed or alpha where no
// direct latch exists: lower to alpha gives 28 (to mixed) then 28 (to alpha), punctuation to lower
// gives 29 then 27. AppendText calls it only with from != to, so the alpha branch's else covers
// just mixed and punctuation.
void PushLatch(int from, int to, std::vector<int>& sub) {
  switch (from) {
    case smAlpha:
      if (to == smLower) sub.push_back(kAlphaLatchLower);
      else { sub.push_back(kAlphaLatchMixed); if (to == smPunct) sub.push_back(kMixedLatchPunct); }
      break;
    case smLower:
      sub.push_back(kLowerLatchMixed);
      if (to == smAlpha) sub.push_back(kMixedLatchAlpha);
      else if (to == smPunct) sub.push_back(kMixedLatchPunct);
      break;
    case smMixed:
      sub.push_back(to == smAlpha ? kMixedLatchAlpha : to == smLower ? kMixedLatchLower : kMixedLatchPunct);
      break;
    default:  // punctuation: only back to alpha
      sub.push_back(kPunctLatchAlpha);
      if (to == smLower) sub.push_back(kAlphaLatchLower);
      else if (to == smMixed) sub.push_back(kAlphaLatchMixed);
      break;
  }
}

// Text compaction of s[0, n) (all text characters), continuing in submode sub. A character not
// in the current submode is shifted when the next one does not share a submode with it, else the
// encoder latches to a submode holding both.
void AppendText(const std::uint8_t* s, int n, int& sub, std::vector<int>& out, std::vector<int>& codes) {
  // codes is scratch storage reused by callers; pairing restarts on every call, so each call pads
  // its own odd count, while sub carries the submode across calls.
  codes.clear();
  for (int i = 0; i < n; ++i) {
    const std::uint8_t c = s[i];
    const std::uint8_t mask = kText.Mask[c];
    if (mask & SubModeBit(sub)) {
      codes.push_back(kText.Value[c][sub]);
      continue;
    }
    // At the last character nextMask is 0, so it is always handled as a single character.
    const std::uint8_t nextMask = i + 1 < n ? kText.Mask[s[i + 1]] : 0;
    const bool single = (mask & nextMask) == 0;
    if (single) {
      // Only lower has a shift to alpha; e.g. "aBc" in lower gives 0, 27, 1, 2 without leaving
      // lower.
      if (sub == smLower && (mask & kInAlpha)) {
        codes.push_back(kLowerShiftAlpha);
        codes.push_back(kText.Value[c][smAlpha]);
        continue;
      }
      // A punctuation shift applies from alpha, lower or mixed and leaves the submode unchanged.
      if ((mask & kInPunct) && sub != smPunct) {
        codes.push_back(kShiftPunct);
        codes.push_back(kText.Value[c][smPunct]);
        continue;
      }
    }
    // Latches to the lowest-numbered submode (alpha, lower, mixed, punctuation order) holding this
    // character, or holding both it and the next one. In alpha, "12" latches once to mixed rather
    // than shifting per digit.
    const std::uint8_t target = single ? mask : static_cast<std::uint8_t>(mask & nextMask);
    int to = smAlpha;
    while (!(target & SubModeBit(to))) ++to;
    PushLatch(sub, to, codes);
    sub = to;
    codes.push_back(kText.Value[c][sub]);
  }
  // Sub-codes pair into one codeword as high * 30 + low, e.g. (1, 2) gives 32; the largest pair,
  // (29, 29), gives 899, still below 900.
  if (codes.size() % 2) codes.push_back(kShiftPunct);
  for (std::size_t i = 0; i < codes.size(); i += 2) out.push_back(codes[i] * 30 + codes[i + 1]);
}

// Text compaction for arbitrary bytes (control block fields): bytes outside the text character
// set go through single byte shifts.
void AppendTextWithShifts(const std::string& s, std::vector<int>& out) {
  // Each field starts in alpha regardless of earlier fields; a non-text byte is sent as a byte
  // shift followed by its raw value, and the submode in effect is kept across it.
  int sub = smAlpha;
  std::vector<int> codes;
  const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
  const int n = static_cast<int>(s.size());
  int i = 0;
  while (i < n) {
    int j = i;
    while (j < n && IsText(p[j])) ++j;
    if (j > i) AppendText(p + i, j - i, sub, out, codes);
    if (j < n) {
      out.push_back(kShiftByte);
      out.push_back(p[j]);
      ++j;
    }
    i = j;
  }
}

// ---------------------------------------------------------------------------------------------
// Numeric and byte compaction

// Base-900 digits of the decimal number "1" + digits (at most 44 digits per call).
void AppendNumericGroup(const std::uint8_t* digits, int n, std::vector<int>& out) {
  // dec holds the leading 1 plus up to 44 digits. Repeated long division of the decimal digit
  // array by 900 yields base-900 digits least significant first. The leading 1 keeps leading
  // zeros: "000" is 1000, which becomes 1, 100.
  std::array<std::uint8_t, 45> dec{};
  int len = 0;
  dec[len++] = 1;
  for (int i = 0; i < n; ++i) dec[len++] = static_cast<std::uint8_t>(digits[i] - '0');
  // Sixteen slots suffice since any 45-digit number is below 900^16.
  std::array<int, 16> base900{};
  int count = 0;
  int start = 0;
  while (start < len) {
    int rem = 0;
    for (int i = start; i < len; ++i) {
      const int cur = rem * 10 + dec[i];
      dec[i] = static_cast<std::uint8_t>(cur / 900);
      rem = cur % 900;
    }
    base900[count++] = rem;
    while (start < len && dec[start] == 0) ++start;
  }
  for (int i = count - 1; i >= 0; --i) out.push_back(base900[i]);
}

void AppendNumeric(const std::uint8_t* digits, int n, std::vector<int>& out) {
  // Each block of 44 digits is converted separately with its own leading 1.
  for (int i = 0; i < n; i += 44) AppendNumericGroup(digits + i, std::min(44, n - i), out);
}

// Negative values are written as 0 and the text is zero-padded to minDigits, e.g. segment 3 with
// five digits is "00003", i.e. 100003, giving 111, 103.
void AppendDecimal(long long value, int minDigits, std::vector<int>& out) {
  std::string s = std::to_string(value < 0 ? 0 : value);
  if (static_cast<int>(s.size()) < minDigits) s.insert(0, minDigits - s.size(), '0');
  AppendNumeric(reinterpret_cast<const std::uint8_t*>(s.data()), static_cast<int>(s.size()), out);
}

// Byte compaction payload (no mode codeword): six bytes become five codewords, the rest one each.
void AppendBytes(const std::uint8_t* p, int n, std::vector<int>& out) {
  // Six bytes form a 48-bit big-endian value written as five base-900 digits, most significant
  // first; 900^5 exceeds 2^48, so it always fits. Leftover bytes stay as their values 0..255.
  int i = 0;
  for (; i + 6 <= n; i += 6) {
    std::uint64_t v = 0;
    for (int k = 0; k < 6; ++k) v = (v << 8) | p[i + k];
    int cw[5];
    for (int k = 4; k >= 0; --k) {
      cw[k] = static_cast<int>(v % 900);
      v /= 900;
    }
    out.insert(out.end(), cw, cw + 5);
  }
  for (; i < n; ++i) out.push_back(p[i]);
}

struct TRun {
  TCompaction Kind;
  int Start;
  int Length;
};

// Splits the data into runs of one compaction each.
void SplitRuns(const std::uint8_t* p, int n, TCompaction mode, std::vector<TRun>& runs) {
  // Byte mode gives one run over everything. Text mode alternates text and byte runs. Numeric mode
  // takes digit runs of at least 13, or the whole data when it is all digits; the gaps become text
  // or byte runs, so "AB" followed by 14 digits gives a text run and a numeric run. Empty data
  // gives no runs in text and numeric modes.
  runs.clear();
  if (mode == TCompaction::Byte) {
    runs.push_back({TCompaction::Byte, 0, n});
    return;
  }
  auto addTextOrBytes = [&](int from, int to) {
    int i = from;
    while (i < to) {
      const bool text = IsText(p[i]);
      int j = i + 1;
      while (j < to && IsText(p[j]) == text) ++j;
      runs.push_back({text ? TCompaction::Text : TCompaction::Byte, i, j - i});
      i = j;
    }
  };
  if (mode == TCompaction::Text) {
    addTextOrBytes(0, n);
    return;
  }
  // Numeric: the whole data when it is all digits, else digit runs long enough to pay off.
  constexpr int kMinNumericRun = 13;
  int i = 0;
  int pending = 0;
  while (i < n) {
    if (!IsDigit(p[i])) {
      ++i;
      continue;
    }
    int j = i;
    while (j < n && IsDigit(p[j])) ++j;
    if (j - i >= kMinNumericRun || (i == 0 && j == n)) {
      addTextOrBytes(pending, i);
      runs.push_back({TCompaction::Numeric, i, j - i});
      pending = j;
    }
    i = j;
  }
  addTextOrBytes(pending, n);
}

// Writes count bits most significant first, one byte (0 or 1) per module.
void WriteBits(std::uint8_t* row, int& pos, std::uint32_t bits, int count) {
  for (int i = count - 1; i >= 0; --i) row[pos++] = static_cast<std::uint8_t>((bits >> i) & 1u);
}

// Each codeword takes 17 modules: a leading dark module followed by the 16 bits from the cluster's
// pattern table.
void WriteCodeword(std::uint8_t* row, int& pos, int cluster, int codeword) {
  row[pos++] = 1;
  WriteBits(row, pos, kClusterPatterns[cluster][codeword], 16);
}

constexpr std::uint32_t kStartPattern = 0x1fea8;  // 81111113, 17 modules
constexpr std::uint32_t kStopPattern = 0x3fa29;   // 711311121, 18 modules

// Two columns give 20 + 34 + 1 = 55 modules; three give 20 + 51 + 10 + 1 = 82.
int MicroModuleWidth(int columns) {
  // Row address patterns (10 modules), codewords (17), the centre pattern of 3 and 4 columns,
  // and the one-module stop bar.
  return 20 + 17 * columns + (columns >= 3 ? 10 : 0) + 1;
}

}  // namespace

// -----------------------------------------------------------------------------------------------

std::vector<std::vector<bool>> TModuleGrid::ToRows() const {
  // Expands the flat module array into one vector per row via Dark.
  std::vector<std::vector<bool>> rows(static_cast<std::size_t>(Rows), std::vector<bool>(static_cast<std::size_t>(Cols)));
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) rows[r][c] = Dark(r, c);
  return rows;
}

std::vector<int> CompactData(std::span<const std::uint8_t> data, TCompaction mode, bool micro) {
  std::vector<int> out;
  out.reserve(data.size() + 8);
  std::vector<TRun> runs;
  const auto* p = data.data();
  SplitRuns(p, static_cast<int>(data.size()), mode, runs);
  // Full PDF417 starts in text compaction, so a leading text run needs no latch; the micro variant
  // starts with no mode and always emits one. Each text latch resets the submode to alpha.
  enum { cmNone, cmText, cmByte, cmNumeric } current = micro ? cmNone : cmText;
  int sub = smAlpha;
  std::vector<int> codes;
  codes.reserve(data.size() * 2 + 2);
  for (const TRun& run : runs) {
    switch (run.Kind) {
      case TCompaction::Text:
        if (current != cmText) {
          out.push_back(kLatchText);
          current = cmText;
          sub = smAlpha;
        }
        AppendText(p + run.Start, run.Length, sub, out, codes);
        break;
      case TCompaction::Byte:
        // A lone non-text byte inside text uses a byte shift and keeps text mode, which saves the
        // latch back.
        if (run.Length == 1 && current == cmText) {
          out.push_back(kShiftByte);
          out.push_back(p[run.Start]);
        } else {
          // The full-byte latch marks a run that is a multiple of six bytes, which AppendBytes
          // encodes wholly in five-codeword groups.
          out.push_back(run.Length % 6 == 0 ? kLatchByteFull : kLatchByte);
          AppendBytes(p + run.Start, run.Length, out);
          current = cmByte;
        }
        break;
      case TCompaction::Numeric:
        out.push_back(kLatchNumeric);
        AppendNumeric(p + run.Start, run.Length, out);
        current = cmNumeric;
        break;
    }
  }
  return out;
}

// Returns nothing when no block is present. The segment index is five numeric digits capped at
// 99998, then the file id as base-900 digits most significant first (0 gives a single 0, 1000
// gives 1, 100). Optional fields follow with designators 0..5, text ones skipped when empty and
// numeric ones when zero or negative; only the last segment gets the terminator.
std::vector<int> MacroCodewords(const TMacroBlock& block) {
  std::vector<int> out;
  if (!block.Present()) return out;
  out.push_back(kMacroBegin);
  AppendDecimal(std::min(block.SegmentIndex, 99998), 5, out);
  // File id: base-900 digits, at least one codeword.
  std::vector<int> id;
  long long v = std::max(block.FileId, 0);
  do {
    id.push_back(static_cast<int>(v % 900));
    v /= 900;
  } while (v > 0);
  out.insert(out.end(), id.rbegin(), id.rend());
  auto textField = [&](int designator, const std::string& value) {
    if (value.empty()) return;
    out.push_back(kMacroOptionalField);
    out.push_back(designator);
    AppendTextWithShifts(value, out);
  };
  auto numberField = [&](int designator, long long value, int minDigits) {
    if (value <= 0) return;
    out.push_back(kMacroOptionalField);
    out.push_back(designator);
    AppendDecimal(value, minDigits, out);
  };
  textField(0, block.FileName);
  numberField(1, block.SegmentCount, 5);
  numberField(2, block.TimeStamp, 1);
  textField(3, block.Sender);
  textField(4, block.Addressee);
  numberField(5, block.FileSize, 1);
  if (block.LastSegment) out.push_back(kMacroTerminator);
  return out;
}

// Three ranges: below 900 gives 927 and the number; 1000 gives 926, 0, 100; 810900..811799 gives
// 925 and the offset. Zero, negatives and larger numbers give no designator.
std::vector<int> EciCodewords(int eci) {
  if (eci <= 0) return {};
  if (eci < 900) return {927, eci};
  if (eci < 810900) return {926, eci / 900 - 1, eci % 900};
  if (eci < 811800) return {925, eci - 810900};
  return {};
}

std::vector<int> ErrorCorrection(std::span<const int> data, int ecCount) {
  // The count is clamped to 1..928 so the Reed-Solomon encoder always gets at least one check
  // codeword.
  std::vector<int> ec(static_cast<std::size_t>(std::clamp(ecCount, 1, 928)), 0);
  mc::rs::TReedSolomon::PDF417().Encode(data.data(), static_cast<int>(data.size()), 1, static_cast<int>(ec.size()), ec.data());
  return ec;
}

int EffectiveColumns(int columns) { return columns >= 1 && columns <= 30 ? columns : 1; }
int EffectiveECLevel(int level) { return std::clamp(level, 0, 8); }
int EffectiveMaxRows(int maxRows) { return maxRows > 0 ? std::min(maxRows, 90) : 90; }

// Row indicators encode rows, level and columns, rotating by cluster r % 3, with base 30 for each
// group of three rows. For 10 rows, level 2 and 10 columns, row 4 (cluster 1) gets left 36 and
// right 33. A row is start 17 + indicator 17 + 17 per column + indicator 17 + stop 18 modules, so
// 10 columns give 239; compact rows drop the right indicator and stop, end with one dark module,
// and give 205. codewords must hold rows * columns entries.
TModuleGrid LayoutPDF417(std::span<const int> codewords, int rows, int columns, int ecLevel, bool compact) {
  TModuleGrid grid;
  grid.Rows = rows;
  grid.Cols = compact ? 17 + 17 + 17 * columns + 1 : 17 + 17 + 17 * columns + 17 + 18;
  grid.Modules.assign(static_cast<std::size_t>(grid.Rows) * grid.Cols, 0);
  const int rowsValue = (rows - 1) / 3;
  const int ecValue = ecLevel * 3 + (rows - 1) % 3;
  const int colsValue = columns - 1;
  for (int r = 0; r < rows; ++r) {
    std::uint8_t* row = grid.Modules.data() + static_cast<std::size_t>(r) * grid.Cols;
    const int cluster = r % 3;
    const int base = 30 * (r / 3);
    int left = 0, right = 0;
    switch (cluster) {
      case 0: left = base + rowsValue; right = base + colsValue; break;
      case 1: left = base + ecValue; right = base + rowsValue; break;
      default: left = base + colsValue; right = base + ecValue; break;
    }
    int pos = 0;
    WriteBits(row, pos, kStartPattern, 17);
    WriteCodeword(row, pos, cluster, left);
    for (int c = 0; c < columns; ++c) WriteCodeword(row, pos, cluster, codewords[static_cast<std::size_t>(r) * columns + c]);
    if (compact) {
      row[pos++] = 1;
    } else {
      WriteCodeword(row, pos, cluster, right);
      WriteBits(row, pos, kStopPattern, 18);
    }
  }
  return grid;
}

TPDF417Size SizePDF417(int payload, int control, const TPDF417Params& params) {
  TPDF417Size size;
  const int columns = EffectiveColumns(params.Columns);
  // Level n gives 2 << n check codewords: 2 at level 0, 512 at level 8.
  const int ecCount = 2 << EffectiveECLevel(params.ECLevel);
  const int maxRows = EffectiveMaxRows(params.MaxRows);
  const int fixed = 1 + control + ecCount;  // length descriptor, control block, error correction
  // At least one slot must remain for data below both the row-limited capacity and 928.
  if (fixed >= std::min(maxRows * columns, 928)) {
    size.Error = TEncodeError::NoRoomForData;
    return size;
  }
  const int needed = fixed + payload;
  if (needed > 928) {
    size.Error = TEncodeError::TooManyCodewords;
    size.ErrorValue = needed;
    return size;
  }
  // For 50 payload codewords, no control block, level 2 and 10 columns: fixed is 9 and needed is
  // 59, so rows = max(6, 3, MinRows).
  const int rows = std::max({(needed + columns - 1) / columns, 3, params.MinRows});
  if (rows > maxRows) {
    size.Error = TEncodeError::TooManyRows;
    size.ErrorValue = rows;
    return size;
  }
  // The symbol holds at most 928 codewords, padding included.
  if (rows * columns > 928) {
    size.Error = TEncodeError::TooManyCodewords;
    size.ErrorValue = rows * columns;
    return size;
  }
  size.Rows = rows;
  return size;
}

TPDF417Symbol EncodePDF417(std::span<const std::uint8_t> data, const TPDF417Params& params, const TMacroBlock& macro) {
  TPDF417Symbol sym;
  sym.Columns = EffectiveColumns(params.Columns);
  sym.ECLevel = EffectiveECLevel(params.ECLevel);
  if (data.empty() && !macro.Present()) {
    sym.Error = TEncodeError::Empty;
    return sym;
  }
  const int ecCount = 2 << sym.ECLevel;
  const std::vector<int> payload = CompactData(data, params.Mode, false);
  const std::vector<int> control = MacroCodewords(macro);
  const TPDF417Size size = SizePDF417(static_cast<int>(payload.size()), static_cast<int>(control.size()), params);
  if (size.Error != TEncodeError::None) {
    sym.Error = size.Error;
    sym.ErrorValue = size.ErrorValue;
    return sym;
  }
  const int rows = size.Rows;
  sym.Rows = rows;
  // The length descriptor counts every codeword but the error correction, itself included; in the
  // example above it is 60 - 8 = 52, leaving one pad.
  const int dataCount = rows * sym.Columns - ecCount;
  std::vector<int>& cw = sym.Codewords;
  cw.reserve(static_cast<std::size_t>(rows) * sym.Columns);
  cw.push_back(dataCount);
  cw.insert(cw.end(), payload.begin(), payload.end());
  // Pads go between the payload and the control block so the block ends the data region;
  // SizePDF417 guarantees the count is not negative.
  cw.insert(cw.end(), static_cast<std::size_t>(dataCount) - payload.size() - 1 - control.size(), kPadCodeword);
  cw.insert(cw.end(), control.begin(), control.end());
  const std::vector<int> ec = ErrorCorrection(cw, ecCount);
  cw.insert(cw.end(), ec.begin(), ec.end());
  sym.Grid = LayoutPDF417(cw, rows, sym.Columns, sym.ECLevel, params.Compact);
  return sym;
}

int MicroDataCapacity(int format) {
  // Data slots excluding error correction; an index outside the table has none.
  if (format < 0 || format >= kMicroFormatCount) return 0;
  const TMicroFormatInfo& f = kMicroFormats[format];
  return f.Columns * f.Rows - f.ECCodewords;
}

// Without autoconfigure only the preferred format is tried. With it, the first format of the same
// column count that holds the data wins; failing that, the fitting format with the smallest module
// area (width times rows) wins, with ties going to the earlier entry. -1 when none fits.
int ChooseMicroFormat(int dataCodewords, int preferredFormat, bool autoconfigurate) {
  preferredFormat = std::clamp(preferredFormat, 0, kMicroFormatCount - 1);
  if (!autoconfigurate) return dataCodewords <= MicroDataCapacity(preferredFormat) ? preferredFormat : -1;
  const int columns = kMicroFormats[preferredFormat].Columns;
  for (int f = 0; f < kMicroFormatCount; ++f)  // rows ascend within a column count
    if (kMicroFormats[f].Columns == columns && dataCodewords <= MicroDataCapacity(f)) return f;
  int best = -1;
  long bestArea = 0;
  for (int f = 0; f < kMicroFormatCount; ++f) {
    if (dataCodewords > MicroDataCapacity(f)) continue;
    const long area = static_cast<long>(MicroModuleWidth(kMicroFormats[f].Columns)) * kMicroFormats[f].Rows;
    if (best < 0 || area < bestArea) {
      best = f;
      bestArea = area;
    }
  }
  return best;
}

TModuleGrid LayoutMicroPDF417(std::span<const int> codewords, int format) {
  const TMicroFormatInfo& f = kMicroFormats[format];
  TModuleGrid grid;
  grid.Rows = f.Rows;
  grid.Cols = MicroModuleWidth(f.Columns);
  grid.Modules.assign(static_cast<std::size_t>(grid.Rows) * grid.Cols, 0);
  // Pattern numbers run 1..52; the cluster follows the left pattern number.
  const int centreAfter = f.Columns == 3 ? 1 : f.Columns == 4 ? 2 : -1;
  for (int r = 0; r < f.Rows; ++r) {
    std::uint8_t* row = grid.Modules.data() + static_cast<std::size_t>(r) * grid.Cols;
    // Row address patterns cycle through 52 entries from the format's starting numbers, and the
    // cluster follows the left pattern's position.
    const int left = (f.LeftRap - 1 + r) % 52;
    const int cluster = (f.LeftRap - 1 + r) % 3;
    int pos = 0;
    WriteBits(row, pos, kSideRapPatterns[left], 10);
    for (int c = 0; c < f.Columns; ++c) {
      if (c == centreAfter) WriteBits(row, pos, kCentreRapPatterns[(f.CentreRap - 1 + r) % 52], 10);
      WriteCodeword(row, pos, cluster, codewords[static_cast<std::size_t>(r) * f.Columns + c]);
    }
    WriteBits(row, pos, kSideRapPatterns[(f.RightRap - 1 + r) % 52], 10);
    // The single dark module is the stop bar counted in MicroModuleWidth.
    row[pos++] = 1;
  }
  return grid;
}

TMicroSymbol EncodeMicroPDF417(std::span<const std::uint8_t> data, const TMicroParams& params, const TMacroBlock& macro) {
  TMicroSymbol sym;
  if (data.empty() && !macro.Present()) {
    sym.Error = TEncodeError::Empty;
    return sym;
  }
  // Micro symbols have no length descriptor: ECI designator, compacted data, pads, control block,
  // then error correction, whose count comes from the format table.
  std::vector<int> payload = EciCodewords(params.Eci);
  const std::vector<int> body = CompactData(data, params.Mode, true);
  payload.insert(payload.end(), body.begin(), body.end());
  const std::vector<int> control = MacroCodewords(macro);
  const int needed = static_cast<int>(payload.size() + control.size());
  const int format = ChooseMicroFormat(needed, params.PreferredFormat, params.Autoconfigurate);
  if (format < 0) {
    sym.Error = TEncodeError::TooManyCodewords;
    sym.ErrorValue = needed;
    return sym;
  }
  const TMicroFormatInfo& f = kMicroFormats[format];
  sym.Format = format;
  sym.Rows = f.Rows;
  sym.Columns = f.Columns;
  std::vector<int>& cw = sym.Codewords;
  cw.reserve(static_cast<std::size_t>(f.Rows) * f.Columns);
  cw = payload;
  // ChooseMicroFormat only returns formats with capacity >= needed, so the pad count is never
  // negative.
  cw.insert(cw.end(), static_cast<std::size_t>(MicroDataCapacity(format) - needed), kPadCodeword);
  cw.insert(cw.end(), control.begin(), control.end());
  const std::vector<int> ec = ErrorCorrection(cw, f.ECCodewords);
  cw.insert(cw.end(), ec.begin(), ec.end());
  sym.Grid = LayoutMicroPDF417(cw, format);
  return sym;
}

// Bound of three bytes per codeword; negative counts give 0.
int MaxBytesFor(int codewords) { return 3 * std::max(codewords, 0); }

// Greedy split: from each offset, returns the offsets as soon as the remainder fits as the last
// segment; otherwise it binary-searches the longest prefix shorter than the rest and at most
// maxLength that fits as a non-last segment. This assumes fits only turns false as length grows.
// With size 10 and fits true up to 4 bytes, the offsets are 0, 4, 8. An empty result means one
// byte does not fit, a last single byte does not fit, or more than 99999 segments.
std::vector<int> SplitSegments(int size, int maxLength,
                               const std::function<bool(int offset, int length, bool last)>& fits) {
  std::vector<int> offsets{0};
  int offset = 0;
  constexpr int kMaxSegments = 99999;
  while (true) {
    const int rest = size - offset;
    if (rest <= maxLength && fits(offset, rest, true)) return offsets;
    if (rest <= 1 || !fits(offset, 1, false)) return {};
    // Largest prefix that fits; the codeword count grows with the length.
    int lo = 1, hi = std::min(rest - 1, maxLength);
    while (lo < hi) {
      // mid rounds up so lo always advances and the loop ends with lo being a length that fits.
      const int mid = lo + (hi - lo + 1) / 2;
      if (fits(offset, mid, false)) lo = mid;
      else hi = mid - 1;
    }
    offset += lo;
    offsets.push_back(offset);
    if (static_cast<int>(offsets.size()) > kMaxSegments) return {};
  }
}

}  // namespace mc::pdf417
