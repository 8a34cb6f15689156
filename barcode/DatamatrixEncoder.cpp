/*
 * Turns text into Data Matrix ECC 200 symbols. UnitsFromCode makes units (bytes 0..255 and FNC1)
 * from a QString; TEncoder::Run writes them as codewords, switching among ASCII, C40, Text, X12,
 * EDIFACT and Base 256 by forced choice or look-ahead, and leaves an unfinished C40, Text, X12 or
 * EDIFACT ending open. Encode asks CloseTail, without writing, which candidate size that ending
 * fits, closes it for that size, randomises Base 256 data, pads, adds interleaved Reed-Solomon
 * check codewords and sets the bits onto the module grid through a per-size TPlacement map built
 * once and cached. Run must come before CloseTail, and only the last CloseTail call writes.
 */
#include "barcode/DatamatrixEncoder.h"

#include "base/CodePage.h"
#include "barcode/ReedSolomon.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>

namespace mc::datamatrix {

namespace {

// ---------------------------------------------------------------------------------------
// Symbol sizes, in TFormat order (C10X10 first).

constexpr TSymbolSize kSizes[kFormatCount] = {
    {10, 10, 8, 8, 1, 1, 3, 5, 1},          {12, 12, 10, 10, 1, 1, 5, 7, 1},
    {14, 14, 12, 12, 1, 1, 8, 10, 1},       {16, 16, 14, 14, 1, 1, 12, 12, 1},
    {18, 18, 16, 16, 1, 1, 18, 14, 1},      {20, 20, 18, 18, 1, 1, 22, 18, 1},
    {22, 22, 20, 20, 1, 1, 30, 20, 1},      {24, 24, 22, 22, 1, 1, 36, 24, 1},
    {26, 26, 24, 24, 1, 1, 44, 28, 1},      {32, 32, 14, 14, 2, 2, 62, 36, 1},
    {36, 36, 16, 16, 2, 2, 86, 42, 1},      {40, 40, 18, 18, 2, 2, 114, 48, 1},
    {44, 44, 20, 20, 2, 2, 144, 56, 1},     {48, 48, 22, 22, 2, 2, 174, 68, 1},
    {52, 52, 24, 24, 2, 2, 204, 84, 2},     {64, 64, 14, 14, 4, 4, 280, 112, 2},
    {72, 72, 16, 16, 4, 4, 368, 144, 4},    {80, 80, 18, 18, 4, 4, 456, 192, 4},
    {88, 88, 20, 20, 4, 4, 576, 224, 4},    {96, 96, 22, 22, 4, 4, 696, 272, 4},
    {104, 104, 24, 24, 4, 4, 816, 336, 6},  {120, 120, 18, 18, 6, 6, 1050, 408, 6},
    {132, 132, 20, 20, 6, 6, 1304, 496, 8}, {144, 144, 22, 22, 6, 6, 1558, 620, 10},
    {8, 18, 6, 16, 1, 1, 5, 7, 1},          {8, 32, 6, 14, 1, 2, 10, 11, 1},
    {12, 26, 10, 24, 1, 1, 16, 14, 1},      {12, 36, 10, 16, 1, 2, 22, 18, 1},
    {16, 36, 14, 16, 1, 2, 32, 24, 1},      {16, 48, 14, 22, 1, 2, 49, 28, 1},
};
// The first 24 entries of kSizes are the square sizes, 10 x 10 up to 144 x 144; the six after them
// are rectangular, and CandidateSizes relies on this split.
constexpr int kSquareCount = 24;
// The largest data capacity in kSizes (the 144 x 144 entry); EncodeData passes more than this to
// CloseTail so every open ending closes as it would with unlimited room.
constexpr int kMaxData = 1558;

// ---------------------------------------------------------------------------------------
// Module placement: for every module of a symbol, 0 light, 1 dark, else 2 + codeword * 8 +
// bit (bit 0 = most significant). Built once per size.

class TPlacement {
 public:
  // Places codewords in a bare data area of nrow_ x ncol_ (all regions joined, borders left out),
  // then spreads that area over the full symbol, adding each region's border of finder and timing
  // modules.
  explicit TPlacement(const TSymbolSize& s) {
    nrow_ = s.RegionsV * s.RegionRows;
    ncol_ = s.RegionsH * s.RegionCols;
    area_.assign(static_cast<std::size_t>(nrow_) * ncol_, 0);
    Place();
    map_.resize(static_cast<std::size_t>(s.Rows) * s.Cols);
    // Each region is its data block plus one border module on every side, hence the +2; e.g. 10 x
    // 10 has RegionRows 8, so rh is 10 and row 9 is the solid bottom edge.
    const int rh = s.RegionRows + 2, rw = s.RegionCols + 2;
    for (int r = 0; r < s.Rows; ++r) {
      // vr and hr pick the region, lr and lc the position inside it counting its border; a data
      // module at local (lr, lc) is area cell (vr * RegionRows + lr - 1, hr * RegionCols + lc -
      // 1).
      const int vr = r / rh, lr = r % rh;
      for (int c = 0; c < s.Cols; ++c) {
        const int hr = c / rw, lc = c % rw;
        std::uint16_t v;
        if (lc == 0 || lr == rh - 1) v = 1;                 // solid left and bottom edges
        else if (lr == 0) v = (lc % 2 == 0) ? 1 : 0;        // alternating top edge
        else if (lc == rw - 1) v = (lr % 2 == 1) ? 1 : 0;   // alternating right edge
        else v = area_[static_cast<std::size_t>(vr * s.RegionRows + lr - 1) * ncol_ + hr * s.RegionCols + lc - 1];
        map_[static_cast<std::size_t>(r) * s.Cols + c] = v;
      }
    }
    // The area is needed only while building; just the map is kept in the cache.
    area_.clear();
    area_.shrink_to_fit();
  }
  const std::vector<std::uint16_t>& Map() const { return map_; }

 private:
  // Sets one area module to codeword chr, bit bit. A position off the top or left wraps to the
  // opposite side with the shift the placement rules give; e.g. with nrow_ 10 a row of -1 becomes
  // 9 and col gains 4 - (14 % 8) = -2.
  void Module(int row, int col, int chr, int bit) {
    if (row < 0) {
      row += nrow_;
      col += 4 - ((nrow_ + 4) % 8);
    }
    if (col < 0) {
      col += ncol_;
      row += 4 - ((ncol_ + 4) % 8);
    }
    area_[static_cast<std::size_t>(row) * ncol_ + col] = static_cast<std::uint16_t>(2 + chr * 8 + bit);
  }
  // The standard "utah" shape of one codeword around (row, col).
  void Utah(int row, int col, int chr) {
    Module(row - 2, col - 2, chr, 0);
    Module(row - 2, col - 1, chr, 1);
    Module(row - 1, col - 2, chr, 2);
    Module(row - 1, col - 1, chr, 3);
    Module(row - 1, col, chr, 4);
    Module(row, col - 2, chr, 5);
    Module(row, col - 1, chr, 6);
    Module(row, col, chr, 7);
  }
  // Corner1 to Corner4 are the fixed shapes for codewords that meet the area's corners; Place uses
  // each only at the sweep position and column count it tests for.
  void Corner1(int chr) {
    Module(nrow_ - 1, 0, chr, 0);
    Module(nrow_ - 1, 1, chr, 1);
    Module(nrow_ - 1, 2, chr, 2);
    Module(0, ncol_ - 2, chr, 3);
    Module(0, ncol_ - 1, chr, 4);
    Module(1, ncol_ - 1, chr, 5);
    Module(2, ncol_ - 1, chr, 6);
    Module(3, ncol_ - 1, chr, 7);
  }
  void Corner2(int chr) {
    Module(nrow_ - 3, 0, chr, 0);
    Module(nrow_ - 2, 0, chr, 1);
    Module(nrow_ - 1, 0, chr, 2);
    Module(0, ncol_ - 4, chr, 3);
    Module(0, ncol_ - 3, chr, 4);
    Module(0, ncol_ - 2, chr, 5);
    Module(0, ncol_ - 1, chr, 6);
    Module(1, ncol_ - 1, chr, 7);
  }
  void Corner3(int chr) {
    Module(nrow_ - 3, 0, chr, 0);
    Module(nrow_ - 2, 0, chr, 1);
    Module(nrow_ - 1, 0, chr, 2);
    Module(0, ncol_ - 2, chr, 3);
    Module(0, ncol_ - 1, chr, 4);
    Module(1, ncol_ - 1, chr, 5);
    Module(2, ncol_ - 1, chr, 6);
    Module(3, ncol_ - 1, chr, 7);
  }
  void Corner4(int chr) {
    Module(nrow_ - 1, 0, chr, 0);
    Module(nrow_ - 1, ncol_ - 1, chr, 1);
    Module(0, ncol_ - 3, chr, 2);
    Module(0, ncol_ - 2, chr, 3);
    Module(0, ncol_ - 1, chr, 4);
    Module(1, ncol_ - 3, chr, 5);
    Module(1, ncol_ - 2, chr, 6);
    Module(1, ncol_ - 1, chr, 7);
  }
  bool Free(int row, int col) const { return area_[static_cast<std::size_t>(row) * ncol_ + col] == 0; }

  // Walks the area in diagonal sweeps from (4, 0), alternating up-right and down-left, and puts a
  // utah shape at each free anchor; chr counts codewords in placement order, so codeword n of the
  // area is cw[n] in Encode.
  void Place() {
    int chr = 0, row = 4, col = 0;
    do {
      // ncol_ % 8 == 4 implies ncol_ % 4 == 0, so Corner2 and Corner3 never both fire at one
      // point.
      if (row == nrow_ && col == 0) Corner1(chr++);
      if (row == nrow_ - 2 && col == 0 && ncol_ % 4) Corner2(chr++);
      if (row == nrow_ - 2 && col == 0 && ncol_ % 8 == 4) Corner3(chr++);
      if (row == nrow_ + 4 && col == 2 && ncol_ % 8 == 0) Corner4(chr++);
      // Up and to the right.
      do {
        // The bounds test lets a sweep run past the edge; only anchors inside the area and still
        // unset get a shape, and Module wraps the parts of it that fall off.
        if (row < nrow_ && col >= 0 && Free(row, col)) Utah(row, col, chr++);
        row -= 2;
        col += 2;
      } while (row >= 0 && col < ncol_);
      // From the end of the up-right sweep to the start of the down-left one: one row down, three
      // columns right.
      row += 1;
      col += 3;
      // Down and to the left.
      do {
        if (row >= 0 && col < ncol_ && Free(row, col)) Utah(row, col, chr++);
        row += 2;
        col -= 2;
      } while (row < nrow_ && col >= 0);
      // Likewise into the next up-right sweep.
      row += 3;
      col += 1;
    } while (row < nrow_ || col < ncol_);
    // Sizes whose area leaves the bottom-right corner unfilled get the fixed pattern.
    if (Free(nrow_ - 1, ncol_ - 1)) {
      // The bottom-right module and the one diagonally above-left of it become dark; the other two
      // of that 2 x 2 stay 0 (light).
      area_[static_cast<std::size_t>(nrow_) * ncol_ - 1] = 1;
      area_[static_cast<std::size_t>(nrow_ - 1) * ncol_ - 2] = 1;
    }
  }

  // nrow_ and ncol_ size the data area only, borders excluded; area_ holds it row-major while
  // building, and map_ the whole symbol row-major with the same value coding.
  int nrow_ = 0, ncol_ = 0;
  std::vector<std::uint16_t> area_;
  std::vector<std::uint16_t> map_;
};

// Builds each size's placement on first use, once per index even under concurrent calls
// (std::call_once), and keeps it for the rest of the program; index must be 0..kFormatCount-1.
const TPlacement& Placement(int index) {
  static std::array<std::once_flag, kFormatCount> once;
  static std::array<std::unique_ptr<TPlacement>, kFormatCount> cache;
  std::call_once(once[index], [index] { cache[index] = std::make_unique<TPlacement>(kSizes[index]); });
  return *cache[index];
}

// ---------------------------------------------------------------------------------------
// Character classes.

enum TScheme : std::uint8_t { kAscii, kC40, kText, kX12, kEdifact, kBase256, kSchemeCount };

// Latch codewords by scheme index; the ASCII entry is never written, as Run latches only into a
// scheme other than ASCII.
constexpr std::uint8_t kLatch[kSchemeCount] = {0, 230, 239, 238, 240, 231};
constexpr std::uint8_t kUnlatch = 254;
constexpr std::uint8_t kUpperShift = 235;
constexpr std::uint8_t kFnc1Codeword = 232;
constexpr std::uint8_t kPad = 129;

inline bool IsDigit(std::uint16_t u) { return u >= '0' && u <= '9'; }
// Bytes ASCII can write only behind an Upper Shift, two codewords each.
inline bool IsExtended(std::uint16_t u) { return u >= 128 && u < 256; }
inline bool IsC40Native(std::uint16_t u) { return u == ' ' || IsDigit(u) || (u >= 'A' && u <= 'Z'); }
inline bool IsTextNative(std::uint16_t u) { return u == ' ' || IsDigit(u) || (u >= 'a' && u <= 'z'); }
inline bool IsX12(std::uint16_t u) { return u == 13 || u == '*' || u == '>' || IsC40Native(u); }
inline bool IsX12Terminator(std::uint16_t u) { return u == 13 || u == '*' || u == '>'; }
// EDIFACT stores u & 0x3F, six bits; e.g. 'A' 65 gives 1, ' ' 32 gives 32.
inline bool IsEdifact(std::uint16_t u) { return u >= 32 && u <= 94; }

// C40 (text false) or Text (text true) values of one unit; answers how many (1..4).
int CtValues(std::uint16_t u, bool text, std::uint8_t* out) {
  int n = 0;
  // FNC1 is Shift 2 (value 1) followed by 27.
  if (u == kFnc1) {
    out[0] = 1;
    out[1] = 27;
    return 2;
  }
  // A byte 128..255 gets Shift 2 and 30 first, then its value less 128 is coded as usual; this is
  // how a unit reaches four values.
  if (u >= 128) {
    out[n++] = 1;
    out[n++] = 30;  // upper shift
    u = static_cast<std::uint16_t>(u - 128);
  }
  if (u == ' ') {
    out[n++] = 3;
  } else if (IsDigit(u)) {
    out[n++] = static_cast<std::uint8_t>(u - '0' + 4);
  } else if (u >= 'A' && u <= 'Z') {
    // 'A' is one value, 14, in C40 but Shift 3 (2) then 1 in Text; lowercase letters are the other
    // way round.
    if (text) {
      out[n++] = 2;
      out[n++] = static_cast<std::uint8_t>(u - 'A' + 1);
    } else {
      out[n++] = static_cast<std::uint8_t>(u - 'A' + 14);
    }
  } else if (u >= 'a' && u <= 'z') {
    if (text) {
      out[n++] = static_cast<std::uint8_t>(u - 'a' + 14);
    } else {
      out[n++] = 2;
      out[n++] = static_cast<std::uint8_t>(u - 'a' + 1);
    }
  } else if (u < 32) {
    // Control codes take Shift 1 (0) and their own value; punctuation 33..47, 58..64 and 91..95
    // take Shift 2 (1) with values 0..14, 15..21 and 22..26, e.g. ':' 58 gives 1, 15.
    out[n++] = 0;
    out[n++] = static_cast<std::uint8_t>(u);
  } else if (u <= 47) {
    out[n++] = 1;
    out[n++] = static_cast<std::uint8_t>(u - 33);
  } else if (u <= 64) {
    out[n++] = 1;
    out[n++] = static_cast<std::uint8_t>(u - 58 + 15);
  } else if (u <= 95) {
    out[n++] = 1;
    out[n++] = static_cast<std::uint8_t>(u - 91 + 22);
  } else {  // 96 and 123..127 in the third shift set
    out[n++] = 2;
    out[n++] = static_cast<std::uint8_t>(u - 96);
  }
  return n;
}

// Needs IsX12(u); the last line covers 'A'..'Z' as 14..39.
std::uint8_t X12Value(std::uint16_t u) {
  if (u == 13) return 0;
  if (u == '*') return 1;
  if (u == '>') return 2;
  if (u == ' ') return 3;
  if (IsDigit(u)) return static_cast<std::uint8_t>(u - '0' + 4);
  return static_cast<std::uint8_t>(u - 'A' + 14);
}

// ---------------------------------------------------------------------------------------
// The encodation state machine. Run() encodes everything except the end of a C40, Text,
// X12 or EDIFACT segment that reaches the end of the data: how that ends depends on the
// room left in the symbol, so CloseTail() settles it once the size is known.

class TEncoder {
 public:
  // Only C40, Text and Base 256 can be forced; every other encoding value, AUTO included, sets
  // forced_ to ASCII, so X12 and EDIFACT are reached only through the look-ahead in auto mode.
  TEncoder(const TUnits& units, TEncoding encoding)
      : in_(units.data()), n_(static_cast<int>(units.size())), auto_(encoding == TEncoding::E_AUTO) {
    switch (encoding) {
      case TEncoding::E_C40: forced_ = kC40; break;
      case TEncoding::E_TEXT: forced_ = kText; break;
      case TEncoding::E_BASE256: forced_ = kBase256; break;
      default: forced_ = kAscii; break;
    }
    cw_.reserve(n_ + 16);
  }

  void Run();
  // Whether the open end fits a symbol of cap data codewords; with apply, writes it.
  bool CloseTail(int cap, bool apply);
  // The smallest data capacity that an EDIFACT exit written by Run needs; Encode skips sizes below
  // it.
  int MinCapacity() const { return minCap_; }
  std::vector<std::uint8_t>& Codewords() { return cw_; }
  const std::vector<std::pair<int, int>>& Base256Ranges() const { return b256_; }

 private:
  TScheme LookAhead(int pos, TScheme current) const;
  bool CanStart(TScheme s, std::uint16_t u) const {
    switch (s) {
      case kC40:
      case kText: return u != kFnc1;
      case kX12: return IsX12(u);
      case kEdifact: return IsEdifact(u);
      case kBase256: return u < 256;
      default: return true;
    }
  }
  int EncodeAscii(int pos);  // one codeword's worth; answers the next position
  void EncodeAsciiRange(int from) {
    for (int p = from; p < n_;) p = EncodeAscii(p);
  }
  int AsciiCost(int from) const;
  // Packs three values 0..39 as 1600a + 40b + c + 1 into two codewords, high byte first; e.g. C40
  // "ABC" (14, 15, 16) gives 23017, written as 89, 233.
  void PushTriplet(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const int v = 1600 * a + 40 * b + c + 1;
    cw_.push_back(static_cast<std::uint8_t>(v >> 8));
    cw_.push_back(static_cast<std::uint8_t>(v & 0xFF));
  }
  void PackEdifact(bool unlatch);
  void EndBase256();
  // Schemes left at the same position gather in the bitmask; Run checks it so it does not latch
  // straight back into any of them at that position.
  void Leave(TScheme s, int pos) {
    if (exitPos_ != pos) {
      exitPos_ = pos;
      exited_ = 0;
    }
    exited_ |= 1u << s;
    mode_ = kAscii;
  }

  const std::uint16_t* in_;
  int n_;
  bool auto_;
  TScheme forced_ = kAscii;
  TScheme mode_ = kAscii;
  std::vector<std::uint8_t> cw_;
  std::vector<std::pair<int, int>> b256_;  // Base 256 codewords to randomise: [first, end)
  int minCap_ = 0;
  int asciiUntil_ = 0;  // positions before this are written in ASCII without looking ahead
  int exitPos_ = -1;    // where a scheme was last left, and which ones were left there
  unsigned exited_ = 0;

  // Current C40 / Text / X12 segment: every value with the unit it belongs to.
  int segStart_ = 0;  // codeword index of the first triplet
  // cw_ already holds each complete triplet, so cw_.size() stays segStart_ + 2 * (segVals_.size()
  // / 3); segUnit_ gives each value's unit and segFirst_ marks a unit's first value, so a cut
  // falls only between units.
  std::vector<std::uint8_t> segVals_;
  std::vector<int> segUnit_;
  std::vector<std::uint8_t> segFirst_;
  // Current EDIFACT group (up to 4 values) and segment start.
  std::uint8_t edf_[4] = {};
  // Unit positions of the values still pending in the group, so CloseTail can rewrite them in
  // ASCII.
  int edfUnit_[4] = {};
  int edfCount_ = 0;
  // Current Base 256 segment.
  std::vector<std::uint8_t> b256Data_;
};

// A digit pair goes out as 130 + its value ("42" gives 172), FNC1 as 232, a byte 128..255 as Upper
// Shift then byte - 127 (200 gives 235, 73), any other unit as u + 1.
int TEncoder::EncodeAscii(int pos) {
  const std::uint16_t u = in_[pos];
  if (IsDigit(u) && pos + 1 < n_ && IsDigit(in_[pos + 1])) {
    cw_.push_back(static_cast<std::uint8_t>(130 + (u - '0') * 10 + (in_[pos + 1] - '0')));
    return pos + 2;
  }
  if (u == kFnc1) {
    cw_.push_back(kFnc1Codeword);
  } else if (u >= 128) {
    cw_.push_back(kUpperShift);
    cw_.push_back(static_cast<std::uint8_t>(u - 127));
  } else {
    cw_.push_back(static_cast<std::uint8_t>(u + 1));
  }
  return pos + 1;
}

// Counts the codewords EncodeAscii would write from from to the end, pairing digits the same way;
// CloseTail uses it to test whether an ending written in ASCII fits.
int TEncoder::AsciiCost(int from) const {
  int cost = 0;
  for (int p = from; p < n_;) {
    const std::uint16_t u = in_[p];
    if (IsDigit(u) && p + 1 < n_ && IsDigit(in_[p + 1])) {
      ++cost;
      p += 2;
      continue;
    }
    cost += IsExtended(u) ? 2 : 1;
    ++p;
  }
  return cost;
}

// The look-ahead test of the standard, counts kept in twelfths of a codeword.
TScheme TEncoder::LookAhead(int pos, TScheme current) const {
  // Starting costs: from ASCII every other scheme costs its latch (12), Base 256 three twelfths
  // more; from another scheme, ASCII costs the unlatch, the others unlatch plus latch, and staying
  // in the current scheme is free.
  int cnt[kSchemeCount];
  if (current == kAscii) {
    cnt[kAscii] = 0;
    cnt[kC40] = cnt[kText] = cnt[kX12] = cnt[kEdifact] = 12;
    cnt[kBase256] = 15;
  } else {
    cnt[kAscii] = 12;
    cnt[kC40] = cnt[kText] = cnt[kX12] = cnt[kEdifact] = 24;
    cnt[kBase256] = 27;
    cnt[current] = 0;
  }
  auto ceil12 = [](int v) { return (v + 11) / 12 * 12; };
  auto minOf = [&cnt](std::initializer_list<TScheme> s) {
    int m = 1 << 30;
    for (TScheme x : s) m = std::min(m, cnt[x]);
    return m;
  };
  for (int p = pos;; ++p) {
    // At the end of the data every count is rounded up to whole codewords and the first rule that
    // holds wins; ASCII wins every tie, and C40 is the fallback.
    if (p == n_) {
      for (int& c : cnt) c = ceil12(c);
      if (cnt[kAscii] <= minOf({kC40, kText, kX12, kEdifact, kBase256})) return kAscii;
      if (cnt[kBase256] < minOf({kAscii, kC40, kText, kX12, kEdifact})) return kBase256;
      if (cnt[kEdifact] < minOf({kAscii, kC40, kText, kX12, kBase256})) return kEdifact;
      if (cnt[kText] < minOf({kAscii, kC40, kX12, kEdifact, kBase256})) return kText;
      if (cnt[kX12] < minOf({kAscii, kC40, kText, kEdifact, kBase256})) return kX12;
      return kC40;
    }
    // Per unit, in twelfths: ASCII 6 per digit, else rounds up to a whole codeword and adds 1 or
    // 2; C40 and Text 2/3 native, 4/3 shifted, 8/3 extended; X12 2/3 in its set, else 10/3 or
    // 13/3; EDIFACT 3/4; Base 256 one codeword, four for FNC1.
    const std::uint16_t u = in_[p];
    const bool ext = IsExtended(u);
    // ASCII
    if (IsDigit(u)) cnt[kAscii] += 6;
    else cnt[kAscii] = ceil12(cnt[kAscii]) + (ext ? 24 : 12);
    // C40 and Text
    cnt[kC40] += IsC40Native(u) ? 8 : ext ? 32 : 16;
    cnt[kText] += IsTextNative(u) ? 8 : ext ? 32 : 16;
    // X12
    cnt[kX12] += IsX12(u) ? 8 : ext ? 52 : 40;
    // EDIFACT
    cnt[kEdifact] += IsEdifact(u) ? 9 : ext ? 51 : 39;
    // Base 256
    cnt[kBase256] += u == kFnc1 ? 48 : 12;

    // After at least four units a scheme must lead by a whole codeword (12), else another unit is
    // read; e.g. four digits from ASCII give ASCII 24 and C40 12 + 32 = 44, so ASCII is chosen.
    if (p - pos >= 3) {
      if (cnt[kAscii] + 12 <= minOf({kC40, kText, kX12, kEdifact, kBase256})) return kAscii;
      if (cnt[kBase256] + 12 <= cnt[kAscii] || cnt[kBase256] + 12 < minOf({kC40, kText, kX12, kEdifact}))
        return kBase256;
      if (cnt[kEdifact] + 12 < minOf({kAscii, kC40, kText, kX12, kBase256})) return kEdifact;
      if (cnt[kText] + 12 < minOf({kAscii, kC40, kX12, kEdifact, kBase256})) return kText;
      if (cnt[kX12] + 12 < minOf({kAscii, kC40, kText, kEdifact, kBase256})) return kX12;
      // C40 is weighed against all but X12 here; a tie with X12 goes to X12 only when an X12
      // terminator (CR, '*' or '>') comes before the run of X12 characters ends.
      if (cnt[kC40] + 12 < minOf({kAscii, kText, kEdifact, kBase256})) {
        if (cnt[kC40] < cnt[kX12]) return kC40;
        if (cnt[kC40] == cnt[kX12]) {
          for (int q = p + 1; q < n_ && IsX12(in_[q]); ++q)
            if (IsX12Terminator(in_[q])) return kX12;
          return kC40;
        }
      }
    }
  }
}

// Puts the pending values, plus 31 when unlatching, into 6-bit fields from the top of a 24-bit
// word and writes only the bytes they reach: 4 values give 3 bytes, 2 give 2, 1 gives 1. Run packs
// as soon as 4 are pending, so k stays at most 4.
void TEncoder::PackEdifact(bool unlatch) {
  int k = edfCount_;
  std::uint8_t v[4] = {edf_[0], edf_[1], edf_[2], edf_[3]};
  if (unlatch) v[k++] = 31;
  for (int i = k; i < 4; ++i) v[i] = 0;
  const std::uint32_t bits = (std::uint32_t(v[0]) << 18) | (std::uint32_t(v[1]) << 12) | (std::uint32_t(v[2]) << 6) | v[3];
  const int bytes = (6 * k + 7) / 8;
  for (int i = 0; i < bytes; ++i) cw_.push_back(static_cast<std::uint8_t>(bits >> (16 - 8 * i)));
  edfCount_ = 0;
}

// Writes the length field and the data after the latch: one byte up to 249, else len / 250 + 249
// and len % 250 (300 gives 250, 50). The range recorded starts at the length field, so Encode
// randomises it with the data.
void TEncoder::EndBase256() {
  const int len = static_cast<int>(b256Data_.size());
  if (len == 0) {
    cw_.pop_back();  // nothing was written after the latch: take it back
    return;
  }
  const int start = static_cast<int>(cw_.size());
  if (len <= 249) {
    cw_.push_back(static_cast<std::uint8_t>(len));
  } else {
    cw_.push_back(static_cast<std::uint8_t>(len / 250 + 249));
    cw_.push_back(static_cast<std::uint8_t>(len % 250));
  }
  cw_.insert(cw_.end(), b256Data_.begin(), b256Data_.end());
  b256_.emplace_back(start, static_cast<int>(cw_.size()));
  b256Data_.clear();
}

// pos moves only when a unit is written; a latch or a leave uses continue, so the same unit is
// handled again in the new mode.
void TEncoder::Run() {
  int pos = 0;
  while (pos < n_) {
    const std::uint16_t u = in_[pos];
    switch (mode_) {
      case kAscii: {
        // FNC1 never starts a latch, and units before asciiUntil_, those a mid-triplet cut handed
        // back, are written without a look-ahead.
        if (pos >= asciiUntil_ && u != kFnc1) {
          TScheme next = kAscii;
          if (auto_) {
            // A digit pair stays in ASCII without a look-ahead, one codeword holding both digits.
            if (!(IsDigit(u) && pos + 1 < n_ && IsDigit(in_[pos + 1]))) next = LookAhead(pos, kAscii);
          } else {
            next = forced_;
          }
          // A scheme left at this very position is not entered again there.
          if (next != kAscii && exitPos_ == pos && (exited_ & (1u << next))) next = kAscii;
          // A scheme that cannot hold this unit is not latched; the unit goes out in ASCII and the
          // latch is tried again at the next unit.
          if (next != kAscii && CanStart(next, u)) {
            cw_.push_back(kLatch[next]);
            mode_ = next;
            // segStart_ is the index right after the latch, so segStart_ - 1 is the latch itself;
            // cuts and CloseTail rely on this.
            segStart_ = static_cast<int>(cw_.size());
            segVals_.clear();
            segUnit_.clear();
            segFirst_.clear();
            edfCount_ = 0;
            continue;
          }
        }
        pos = EncodeAscii(pos);
        break;
      }
      case kC40:
      case kText:
      case kX12: {
        const std::size_t nv = segVals_.size();
        // FNC1 always goes out in ASCII: some readers lose their shift state on a C40 FNC1.
        const bool native = mode_ == kX12 ? IsX12(u) : u != kFnc1;
        // Only at a triplet boundary can the segment end without losing pending values.
        if (nv % 3 == 0) {
          const bool leave = !native || (auto_ && LookAhead(pos, mode_) != mode_);
          if (leave) {
            if (nv == 0) cw_.pop_back();  // latch with nothing after it
            else cw_.push_back(kUnlatch);
            Leave(mode_, pos);
            continue;
          }
        } else if (!native) {
          // Mid-triplet: back to a triplet boundary that starts a unit; the units from
          // there on go out in ASCII instead.
          int b = static_cast<int>(nv - nv % 3);
          while (b > 0 && !segFirst_[b]) b -= 3;
          // E.g. C40 "AB" then FNC1: two values pending, b is 0, so the latch goes too and A and B
          // are rewritten in ASCII, with asciiUntil_ at the FNC1 so no look-ahead runs on them.
          const int first = segUnit_[b];
          if (b == 0) {
            cw_.resize(segStart_ - 1);  // nothing left of the segment, not even its latch
          } else {
            // Each complete triplet before b is two codewords; only those stay, then the unlatch.
            cw_.resize(segStart_ + 2 * (b / 3));
            cw_.push_back(kUnlatch);
          }
          asciiUntil_ = pos;
          Leave(mode_, first);
          // Back to the first unit that was not fully written in a triplet.
          pos = first;
          continue;
        }
        std::uint8_t v[4];
        int k;
        if (mode_ == kX12) {
          v[0] = X12Value(u);
          k = 1;
        } else {
          k = CtValues(u, mode_ == kText, v);
        }
        for (int i = 0; i < k; ++i) {
          segVals_.push_back(v[i]);
          segUnit_.push_back(pos);
          segFirst_.push_back(i == 0);
          if (segVals_.size() % 3 == 0) {
            const std::size_t e = segVals_.size();
            PushTriplet(segVals_[e - 3], segVals_[e - 2], segVals_[e - 1]);
          }
        }
        ++pos;
        break;
      }
      case kEdifact: {
        // EDIFACT ends on a unit outside 32..94 or, in auto mode, when the look-ahead prefers
        // another scheme.
        const bool leave = !IsEdifact(u) || (auto_ && LookAhead(pos, kEdifact) != kEdifact);
        if (leave) {
          // No pending value and no codeword since the latch mean an empty segment, so its latch
          // is taken back.
          if (edfCount_ == 0 && static_cast<int>(cw_.size()) == segStart_) {
            cw_.pop_back();
          } else {
            // The decoder reads EDIFACT only while more than two codewords remain.
            minCap_ = std::max(minCap_, static_cast<int>(cw_.size()) + 3);
            PackEdifact(true);
          }
          Leave(kEdifact, pos);
          continue;
        }
        edfUnit_[edfCount_] = pos;
        edf_[edfCount_++] = static_cast<std::uint8_t>(u & 0x3F);
        // Four values fill three codewords exactly and are written at once.
        if (edfCount_ == 4) PackEdifact(false);
        ++pos;
        break;
      }
      case kBase256: {
        // FNC1 has no Base 256 form, so it ends the segment; data gathers in b256Data_ and is
        // written with its length when the segment ends.
        const bool leave = u == kFnc1 || (auto_ && LookAhead(pos, kBase256) != kBase256);
        if (leave) {
          EndBase256();
          Leave(kBase256, pos);
          continue;
        }
        b256Data_.push_back(static_cast<std::uint8_t>(u));
        ++pos;
        break;
      }
      default: break;
    }
  }
  // Base 256 is closed here whatever the room, as its ending does not depend on the symbol size;
  // C40, Text, X12 and EDIFACT stay open for CloseTail.
  if (mode_ == kBase256) {
    EndBase256();
    mode_ = kAscii;
  }
}

// With apply false nothing is written, so Encode can test each candidate size before the single
// call with apply true.
bool TEncoder::CloseTail(int cap, bool apply) {
  const int base = static_cast<int>(cw_.size());
  switch (mode_) {
    case kC40:
    case kText:
    case kX12: {
      const int nv = static_cast<int>(segVals_.size());
      const int k = nv % 3;
      if (nv == 0) {  // latched at the very end: drop the latch
        if (cap < base - 1) return false;
        if (apply) cw_.pop_back();
        return true;
      }
      if (k == 0) {
        if (cap < base) return false;
        // With one codeword left the decoder returns to ASCII by itself.
        if (apply && cap >= base + 2) cw_.push_back(kUnlatch);
        return true;
      }
      // E.g. Text with "ab" pending (14, 15) and cap = base + 2: the triplet 14, 15, 0 fills both
      // codewords.
      if (k == 2 && mode_ != kX12 && cap == base + 2) {
        // Two values and two codewords left: complete the triplet with a Shift 1 pad.
        if (apply) PushTriplet(segVals_[nv - 2], segVals_[nv - 1], 0);
        return true;
      }
      // Back to a triplet boundary that starts a unit; the rest goes out in ASCII.
      int b = nv - k;
      while (b > 0 && !segFirst_[b]) b -= 3;
      // from is the first unit not fully inside a complete triplet, and a its cost in ASCII.
      const int from = segUnit_[b];
      const int a = AsciiCost(from);
      if (b == 0) {  // nothing left in the segment: no latch at all
        const int start = segStart_ - 1;
        if (cap < start + a) return false;
        if (apply) {
          cw_.resize(start);
          EncodeAsciiRange(from);
        }
        return true;
      }
      // cwB ends the kept triplets. When the rest is one ASCII codeword and exactly one codeword
      // remains, it follows without an unlatch; e.g. four C40 values with one unit pending, a 1:
      // cap = cwB + 1 writes it bare, cap = cwB + 2 adds 254 first.
      const int cwB = segStart_ + 2 * (b / 3);
      const bool implicit = a == 1 && cap == cwB + 1;
      if (!implicit && cap < cwB + 1 + a) return false;
      if (apply) {
        cw_.resize(cwB);
        if (!implicit) cw_.push_back(kUnlatch);
        EncodeAsciiRange(from);
      }
      return true;
    }
    case kEdifact: {
      // The first unit of the unpacked group, or the end of the data when none is pending, which
      // makes a 0.
      const int from = edfCount_ > 0 ? edfUnit_[0] : n_;
      const int a = AsciiCost(from);
      if (base == segStart_) {  // no complete group: plain ASCII without the latch
        if (cap < base - 1 + a) return false;
        if (apply) {
          cw_.pop_back();
          EncodeAsciiRange(from);
        }
        return true;
      }
      // r is the room left after the codewords already written.
      const int r = cap - base;
      if (r < 0) return false;
      if (r <= 2) {
        // Two codewords or fewer left: the decoder is back in ASCII there.
        if (a > r) return false;
        if (apply) EncodeAsciiRange(from);
        return true;
      }
      // With three or more left, the pending values and the unlatch value pack into at most three
      // codewords.
      if (apply) PackEdifact(true);
      return true;
    }
    // ASCII or a closed Base 256: nothing is open, the codewords need only fit.
    default:
      return cap >= base;
  }
}

// AUTO tries every square from the smallest; a square preference tries it and the larger squares.
std::vector<int> CandidateSizes(TFormat preferred) {
  std::vector<int> out;
  if (preferred == TFormat::AUTO) {
    for (int i = 0; i < kSquareCount; ++i) out.push_back(i);
    return out;
  }
  // TFormat values are kSizes indices plus one, as Encode's Format = chosen + 1 shows.
  const int idx = static_cast<int>(preferred) - 1;
  if (idx < kSquareCount) {
    for (int i = idx; i < kSquareCount; ++i) out.push_back(i);
  } else {
    // A rectangle preference tries that rectangle and those after it, then every square from the
    // smallest.
    for (int i = idx; i < kFormatCount; ++i) out.push_back(i);
    for (int i = 0; i < kSquareCount; ++i) out.push_back(i);
  }
  return out;
}

}  // namespace

// A format outside the table is clamped to the first or last entry.
const TSymbolSize& SymbolSize(TFormat format) {
  const int idx = std::clamp(static_cast<int>(format) - 1, 0, kFormatCount - 1);
  return kSizes[idx];
}

// Only the codewords, closed as if room were unlimited; no size is chosen and no randomising,
// padding or check codewords are added.
std::vector<std::uint8_t> EncodeData(const TUnits& units, TEncoding encoding) {
  TEncoder e(units, encoding);
  e.Run();
  // With plenty of room every open end closes the same way.
  e.CloseTail(kMaxData + 8, true);
  return e.Codewords();
}

// Fails with an Error and no grid for empty or oversized input or when no candidate fits;
// otherwise Ok with codewords, grid and the chosen Format.
TEncodeResult Encode(const TUnits& units, TEncoding encoding, TFormat preferred) {
  TEncodeResult res;
  if (units.empty()) {
    res.Error = QStringLiteral("No data to encode");
    return res;
  }
  if (units.size() > 3200) {  // more than any symbol can hold in any encodation
    res.Error = QStringLiteral("Too much data for a Data Matrix symbol");
    return res;
  }
  TEncoder enc(units, encoding);
  enc.Run();
  int chosen = -1;
  for (int idx : CandidateSizes(preferred)) {
    const int cap = kSizes[idx].DataCodewords;
    // The first candidate whose ending fits wins, so the order of CandidateSizes is the size
    // preference.
    if (cap < enc.MinCapacity()) continue;
    if (enc.CloseTail(cap, false)) {
      chosen = idx;
      break;
    }
  }
  if (chosen < 0) {
    res.Error = QStringLiteral("Too much data for a Data Matrix symbol");
    return res;
  }
  const TSymbolSize& size = kSizes[chosen];
  const int cap = size.DataCodewords;
  // Known to fit from the test above; now the chosen ending is written.
  enc.CloseTail(cap, true);
  std::vector<std::uint8_t>& cw = enc.Codewords();
  // DataLength counts the codewords before padding.
  res.DataLength = static_cast<int>(cw.size());

  // Base 256 codewords are randomised by their position (255-state).
  for (const auto& [first, end] : enc.Base256Ranges()) {
    for (int i = first; i < end; ++i) {
      // i + 1 is the 1-based codeword position; e.g. the first codeword (i 0) gets 149 % 255 + 1 =
      // 150 added, mod 256.
      const int r = (149 * (i + 1)) % 255 + 1;
      cw[i] = static_cast<std::uint8_t>((cw[i] + r) & 0xFF);
    }
  }
  // Padding: 129, then 253-state randomised pads.
  if (res.DataLength < cap) {
    // The first pad is 129 as is; a later pad at 1-based position p is 129 + (149p mod 253) + 1,
    // less 254 above 254; e.g. DataLength 1, cap 3: 129 at position 2, then 447 mod 253 = 194, 129
    // + 195 = 324, 324 - 254 = 70.
    cw.push_back(kPad);
    for (int p = res.DataLength + 2; p <= cap; ++p) {
      int v = kPad + (149 * p) % 253 + 1;
      if (v > 254) v -= 254;
      cw.push_back(static_cast<std::uint8_t>(v));
    }
  }

  // Error correction per block, interleaved. In 144 x 144 symbols the two shorter blocks
  // (155 data codewords) lead each round of the interleaved check codewords.
  const int blocks = size.Blocks;
  const int eccPer = size.EccCodewords / blocks;
  const int eccShift = size.Rows == 144 ? 2 : 0;
  // cw grows to the full count so the check codewords can be written in place after the data.
  cw.resize(static_cast<std::size_t>(cap) + size.EccCodewords);
  const mc::rs::TReedSolomon& rs = mc::rs::TReedSolomon::DataMatrix();
  std::uint8_t ecc[255];
  for (int b = 0; b < blocks; ++b) {
    // Block b takes data codewords b, b + blocks, ...; the rounding gives the extra ones to the
    // first blocks. E.g. 144 x 144: cap 1558, 10 blocks, 62 check codewords each: blocks 0..7 hold
    // 156, blocks 8 and 9 hold 155, and eccShift 2 moves those two to slots 0 and 1.
    const int count = (cap - b + blocks - 1) / blocks;
    rs.Encode(cw.data() + b, count, blocks, eccPer, ecc);
    const int slot = (b + eccShift) % blocks;
    // Check codeword j of a block goes to cap + j * blocks + slot, interleaving the blocks round
    // by round.
    for (int j = 0; j < eccPer; ++j) cw[cap + j * blocks + slot] = ecc[j];
  }

  // Module grid.
  const std::vector<std::uint16_t>& map = Placement(chosen).Map();
  res.Grid.Rows = size.Rows;
  res.Grid.Cols = size.Cols;
  // Modules hold 0 or 1 per module, row-major like the map.
  res.Grid.Modules.resize(map.size());
  const std::uint8_t* c = cw.data();
  std::uint8_t* m = res.Grid.Modules.data();
  for (std::size_t i = 0, e = map.size(); i < e; ++i) {
    // A value of 2 or more selects codeword and bit: v = 2 + 5 * 8 + 0 = 42 reads codeword 5
    // shifted right by 7, its most significant bit.
    const unsigned v = map[i];
    m[i] = v < 2 ? static_cast<std::uint8_t>(v) : static_cast<std::uint8_t>((c[(v - 2) >> 3] >> (7 - ((v - 2) & 7))) & 1);
  }
  res.Codewords = std::move(cw);
  // Inverse of idx = format - 1 in CandidateSizes.
  res.Format = static_cast<TFormat>(chosen + 1);
  res.Ok = true;
  return res;
}

// With processTilde, "~~" is a literal tilde, "~1" is FNC1 and "~d" with three ASCII digits up to
// 255 is that byte; any other tilde, a trailing one included, stays as written. E.g. "A~d066~1"
// gives 65, 66, FNC1.
TUnits UnitsFromCode(const QString& code, bool processTilde) {
  TUnits out;
  out.reserve(code.size());
  QString literal;
  // A run with any character from 128 up is converted whole by mc::ToAnsi, each byte it yields
  // becoming a unit; a run is flushed before each escape so units keep the order of the text.
  auto flush = [&] {
    if (literal.isEmpty()) return;
    bool plain = true;
    for (QChar ch : literal)
      if (ch.unicode() >= 128) {
        plain = false;
        break;
      }
    if (plain) {  // ASCII is the same in every ANSI code page
      for (QChar ch : literal) out.push_back(ch.unicode());
    } else {
      const QByteArray bytes = mc::ToAnsi(literal);
      for (char b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    }
    literal.clear();
  };
  if (!processTilde) {
    literal = code;
    flush();
    return out;
  }
  const qsizetype n = code.size();
  for (qsizetype i = 0; i < n;) {
    const QChar ch = code[i];
    if (ch == u'~' && i + 1 < n) {
      const QChar next = code[i + 1];
      if (next == u'~') {
        literal += u'~';
        i += 2;
        continue;
      }
      if (next == u'1') {
        flush();
        out.push_back(kFnc1);
        i += 2;
        continue;
      }
      // QChar::isDigit also accepts digits of other scripts, so the < 128 tests keep this to
      // '0'..'9'.
      if (next == u'd' && i + 4 < n && code[i + 2].isDigit() && code[i + 3].isDigit() && code[i + 4].isDigit() &&
          code[i + 2].unicode() < 128 && code[i + 3].unicode() < 128 && code[i + 4].unicode() < 128) {
        const int v = (code[i + 2].unicode() - '0') * 100 + (code[i + 3].unicode() - '0') * 10 + (code[i + 4].unicode() - '0');
        // Over 255, e.g. "~d300", it falls through: the tilde goes in as a literal and the
        // following characters are read as text.
        if (v <= 255) {
          flush();
          out.push_back(static_cast<std::uint16_t>(v));
          i += 5;
          continue;
        }
      }
    }
    literal += ch;
    ++i;
  }
  flush();
  return out;
}

}  // namespace mc::datamatrix
