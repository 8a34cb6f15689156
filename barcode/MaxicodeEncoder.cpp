#include "barcode/MaxicodeEncoder.h"

#include "barcode/ReedSolomon.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace mc::maxicode {

namespace {

// ---------------------------------------------------------------------------------------------
// Character sets. Each set has 64 values; kNone marks values that are not characters (shifts,
// latches, ECI, numeric shift, pad).
constexpr int kNone = -1;
enum : int { kSetA = 0, kSetB = 1, kSetC = 2, kSetD = 3, kSetE = 4, kSetCount = 5 };

// Function codewords.
constexpr std::uint8_t kNumericShift = 31;  // any set: nine digits in the next five codewords
constexpr std::uint8_t kPad = 33;           // sets A and B
constexpr std::uint8_t kShiftAB = 59;       // A: shift to B; B: shift to A
constexpr std::uint8_t kTwoShiftA = 56;     // B only
constexpr std::uint8_t kThreeShiftA = 57;   // B only
constexpr std::uint8_t kLatchBFromA = 63;
constexpr std::uint8_t kLatchAFromB = 63;
constexpr std::uint8_t kLatchAFromCDE = 58;
constexpr std::uint8_t kLatchBFromCDE = 63;
constexpr std::uint8_t kStructuredAppend = 33;  // pad at the start of the message

// Shift codeword into C, D or E (from any other set); the same value read again in the target
// set locks it in.
constexpr std::uint8_t ShiftCode(int target) { return static_cast<std::uint8_t>(60 + (target - kSetC)); }

struct TCharsets {
  std::int16_t value[kSetCount][256];  // code value of a byte in a set, or kNone
};

constexpr TCharsets BuildCharsets() {
  TCharsets t{};
  for (auto& set : t.value)
    for (auto& v : set) v = kNone;
  auto put = [&t](int set, int value, int ch) { t.value[set][ch] = static_cast<std::int16_t>(value); };
  auto range = [&put](int set, int firstValue, int firstCh, int count) {
    for (int k = 0; k < count; ++k) put(set, firstValue + k, firstCh + k);
  };
  // Set A: upper case, digits and common punctuation.
  put(kSetA, 0, 0x0D);
  range(kSetA, 1, 'A', 26);
  range(kSetA, 32, ' ', 1);
  range(kSetA, 34, '"', 14);  // " # $ % & ' ( ) * + , - . /
  range(kSetA, 48, '0', 11);  // 0..9 :
  // Set B: lower case and the remaining ASCII punctuation.
  put(kSetB, 0, '`');
  range(kSetB, 1, 'a', 26);
  put(kSetB, 32, '{');
  put(kSetB, 34, '}');
  put(kSetB, 35, '~');
  put(kSetB, 36, 0x7F);
  range(kSetB, 37, ';', 5);  // ; < = > ?
  range(kSetB, 42, '[', 5);  // [ \ ] ^ _
  put(kSetB, 47, ' ');
  put(kSetB, 48, ',');
  put(kSetB, 49, '.');
  put(kSetB, 50, '/');
  put(kSetB, 51, ':');
  put(kSetB, 52, '@');
  put(kSetB, 53, '!');
  put(kSetB, 54, '|');
  // File, group and record separators share values 28..30 in sets A to D.
  for (int set = kSetA; set <= kSetD; ++set) range(set, 28, 0x1C, 3);
  // Set C: upper case accented letters and some symbols.
  range(kSetC, 0, 0xC0, 27);
  range(kSetC, 32, 0xDB, 5);
  {
    const int more[] = {0xAA, 0xAC, 0xB1, 0xB2, 0xB3, 0xB5, 0xB9, 0xBA, 0xBC, 0xBD, 0xBE};
    for (int k = 0; k < 11; ++k) put(kSetC, 37 + k, more[k]);
  }
  range(kSetC, 48, 0x80, 10);
  // Set D: lower case accented letters and some symbols.
  range(kSetD, 0, 0xE0, 27);
  range(kSetD, 32, 0xFB, 5);
  {
    const int more[] = {0xA1, 0xA8, 0xAB, 0xAF, 0xB0, 0xB4, 0xB7, 0xB8, 0xBB, 0xBF, 0x8A};
    for (int k = 0; k < 11; ++k) put(kSetD, 37 + k, more[k]);
  }
  range(kSetD, 48, 0x8B, 10);
  // Set E: control characters and the rest of the upper half.
  range(kSetE, 0, 0x00, 27);
  put(kSetE, 30, 0x1B);
  range(kSetE, 32, 0x1C, 4);
  {
    const int more[] = {0x9F, 0xA0, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA9, 0xAD, 0xAE, 0xB6};
    for (int k = 0; k < 12; ++k) put(kSetE, 36 + k, more[k]);
  }
  range(kSetE, 48, 0x95, 10);
  // The space is in every set; C, D and E hold it at 59.
  for (int set = kSetC; set <= kSetE; ++set) put(set, 59, ' ');
  return t;
}

constexpr TCharsets kCharsets = BuildCharsets();

inline int ValueIn(int set, std::uint8_t ch) { return kCharsets.value[set][ch]; }

// ---------------------------------------------------------------------------------------------
// Module map. Outside the middle the codewords run in bands of three rows, each codeword a block
// of two columns by three rows; the bands alternate direction (left to right first). The last
// eight codewords run down columns 28 and 29. Around the bull's eye the primary message and the
// orientation modules follow the fixed layout below.
//
// Middle part, rows 9..23 and columns 6..21: numbers are codeword bits (codeword * 6 + bit, bit 0
// the most significant), D/L dark/light orientation modules, '.' the bull's eye and '_' cells
// that belong to the bands.
const char* const kMiddle[15] = {
    "  _   _  79  78   D   D  13  12  37  36   2   L  44  43 109 108",  // row 9
    "  _   _  81  80  40   D  15  14  39  38   3   L   L  45 111 110",  // row 10
    "  _   _  83  82  41   .   .   .   .   .   5   4  47  46 113 112",  // row 11
    "103 102  55  54  16   .   .   .   .   .   .   .  20  19  85  84",  // row 12
    "105 104  57  56   .   .   .   .   .   .   .   .  22  21  87  86",  // row 13
    "107 106  59  58   .   .   .   .   .   .   .   .   .  23  89  88",  // row 14
    " 48   D  30   .   .   .   .   .   .   .   .   .   .   0  53  52",  // row 15
    " 49   L   D   .   .   .   .   .   .   .   .   .   .   .   D   L",  // row 16
    " 51  50  31   .   .   .   .   .   .   .   .   .   .   1   D  42",  // row 17
    " 97  96  61  60   .   .   .   .   .   .   .   .   .  26  91  90",  // row 18
    " 99  98  63  62   .   .   .   .   .   .   .   .  28  27  93  92",  // row 19
    "101 100  65  64  17   .   .   .   .   .   .   .  18  29  95  94",  // row 20
    "  _   _  73  72  32   .   .   .   .   .   .  10  67  66 115 114",  // row 21
    "  _   _  75  74   D   L   7   6  35  34  11   D  69  68 117 116",  // row 22
    "  _   _  77  76   D  33   9   8  25  24   L   D  71  70 119 118",  // row 23
};
constexpr int kMiddleTop = 9;
constexpr int kMiddleLeft = 6;

struct TModuleMap {
  TModuleInfo cell[kRows][kColumns];
  std::uint16_t bitCell[kCodewords * 6];  // row * kColumns + column of each codeword bit
  TMaxiGrid fixed;                        // the always dark modules
  bool valid = false;
};

TModuleMap BuildModuleMap() {
  TModuleMap m{};
  for (auto& row : m.cell)
    for (auto& c : row) c = {TModuleRole::mrAbsent, -1};
  auto setBit = [&m](int row, int column, int bit) {
    m.cell[row][column] = {TModuleRole::mrData, static_cast<std::int16_t>(bit)};
  };
  // Bands of three rows.
  int codeword = 20;
  for (int band = 0; band < 11; ++band) {
    const int top = band * 3;
    int columns[14];
    int count = 0;
    for (int c = 0; c < 28; c += 2) {
      const bool middleNarrow = (band == 3 || band == 7) && c >= 8 && c <= 21;
      const bool middleWide = (band >= 4 && band <= 6) && c >= 6 && c <= 21;
      if (!middleNarrow && !middleWide) columns[count++] = c;
    }
    if (band % 2 == 1) std::reverse(columns, columns + count);
    for (int k = 0; k < count; ++k, ++codeword) {
      const int left = columns[k];
      for (int bit = 0; bit < 6; ++bit) setBit(top + bit / 2, left + 1 - bit % 2, codeword * 6 + bit);
    }
  }
  // The last eight codewords down the right-hand columns.
  int bit = codeword * 6;
  for (int row = 1; row < kRows; ++row) {
    if (row % 2 == 0) setBit(row, 29, bit++);
    setBit(row, 28, bit++);
  }
  // Fillers at the top right.
  m.cell[0][28] = {TModuleRole::mrDark, -1};
  m.cell[0][29] = {TModuleRole::mrDark, -1};
  // The middle.
  for (int r = 0; r < 15; ++r) {
    const char* p = kMiddle[r];
    for (int c = 0; c < 16; ++c) {
      while (*p == ' ') ++p;
      const int row = kMiddleTop + r;
      const int column = kMiddleLeft + c;
      if (*p == '_') {
        ++p;
      } else if (*p == 'D') {
        m.cell[row][column] = {TModuleRole::mrDark, -1};
        ++p;
      } else if (*p == 'L') {
        m.cell[row][column] = {TModuleRole::mrLight, -1};
        ++p;
      } else if (*p == '.') {
        m.cell[row][column] = {TModuleRole::mrFinder, -1};
        ++p;
      } else {
        int v = 0;
        while (*p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
        setBit(row, column, v);
      }
    }
  }
  // Reverse lookup and a consistency check: every bit exactly once, odd rows without column 29.
  int seen[kCodewords * 6] = {};
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const TModuleInfo& info = m.cell[row][column];
      if (info.role != TModuleRole::mrData) continue;
      ++seen[info.bit];
      m.bitCell[info.bit] = static_cast<std::uint16_t>(row * kColumns + column);
    }
  }
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      m.fixed.dark[row][column] = m.cell[row][column].role == TModuleRole::mrDark;
  m.valid = std::all_of(std::begin(seen), std::end(seen), [](int s) { return s == 1; });
  for (int row = 1; row < kRows; row += 2) m.valid = m.valid && m.cell[row][29].role == TModuleRole::mrAbsent;
  return m;
}

const TModuleMap& ModuleMap() {
  static const TModuleMap map = BuildModuleMap();
  return map;
}

// ---------------------------------------------------------------------------------------------
// Shortest encodation by dynamic programming over the latched code set.
constexpr int kMaxInput = 2 * 93 + 16;  // anything longer cannot fit in any mode
constexpr int kInfinity = 1 << 20;

enum class TOp : std::uint8_t { opNone, opDirect, opShift, opTwoShiftA, opThreeShiftA, opNumeric };

struct TStep {
  std::int16_t from;    // input position before the step
  TOp op;
  std::uint8_t target;  // opShift: the set shifted into
};

inline bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Sets a byte belongs to (bit s for set s).
struct TSetMasks {
  std::uint8_t mask[256];
};

constexpr TSetMasks BuildSetMasks() {
  TSetMasks m{};
  for (int ch = 0; ch < 256; ++ch)
    for (int s = 0; s < kSetCount; ++s)
      if (kCharsets.value[s][ch] != kNone) m.mask[ch] = static_cast<std::uint8_t>(m.mask[ch] | (1u << s));
  return m;
}

constexpr TSetMasks kSetMasks = BuildSetMasks();

// Sets a single character can be shifted into: A and B shift into each other and into C, D and
// E; C, D and E shift only among themselves.
constexpr unsigned kShiftTargets[kSetCount] = {0b11110, 0b11101, 0b11000, 0b10100, 0b01100};

void EmitLatch(int from, int to, std::vector<std::uint8_t>& out) {
  if (from == to) return;
  if (to == kSetA) {
    out.push_back(from == kSetB ? kLatchAFromB : kLatchAFromCDE);
  } else if (to == kSetB) {
    out.push_back(from == kSetA ? kLatchBFromA : kLatchBFromCDE);
  } else {
    out.push_back(ShiftCode(to));
    out.push_back(ShiftCode(to));
  }
}

struct TPlan {
  int cost = kInfinity;
  int endSet = kSetA;
};

// The search state: the cheapest way to have encoded the first i bytes and be latched in set s,
// and how it was reached (for the backtrack).
struct TSearch {
  int arrive[kMaxInput + 1][kSetCount];         // cost on arrival at position i in set s
  TStep step[kMaxInput + 1][kSetCount];
  int settled[kMaxInput + 1][kSetCount];        // after optional latching
  std::int8_t latchFrom[kMaxInput + 1][kSetCount];

  TPlan Run(const std::uint8_t* in, int n) {
    // Lengths of the digit and set A runs starting at each position (capped).
    std::uint8_t digitRun[kMaxInput + 1];
    std::uint8_t aRun[kMaxInput + 1];
    digitRun[n] = 0;
    aRun[n] = 0;
    for (int i = n - 1; i >= 0; --i) {
      digitRun[i] = IsDigit(in[i]) ? static_cast<std::uint8_t>(std::min(digitRun[i + 1] + 1, 9)) : 0;
      aRun[i] = (kSetMasks.mask[in[i]] & 1) ? static_cast<std::uint8_t>(std::min(aRun[i + 1] + 1, 3)) : 0;
    }
    for (int i = 0; i <= n; ++i)
      for (int s = 0; s < kSetCount; ++s) arrive[i][s] = kInfinity;
    arrive[0][kSetA] = 0;
    for (int i = 0; i <= n; ++i) {
      // Latching: staying costs nothing; latches into A or B cost 1, into C, D or E 2. A chain of
      // latches never beats the direct one, so the cheapest other set suffices.
      int best = kInfinity, bestSet = -1, second = kInfinity, secondSet = -1;
      for (int s = 0; s < kSetCount; ++s) {
        const int c = arrive[i][s];
        if (c < best) {
          second = best;
          secondSet = bestSet;
          best = c;
          bestSet = s;
        } else if (c < second) {
          second = c;
          secondSet = s;
        }
      }
      for (int to = 0; to < kSetCount; ++to) {
        const int otherCost = to == bestSet ? second : best;
        const int otherSet = to == bestSet ? secondSet : bestSet;
        const int viaLatch = otherCost >= kInfinity ? kInfinity : otherCost + (to >= kSetC ? 2 : 1);
        if (arrive[i][to] <= viaLatch) {
          settled[i][to] = arrive[i][to];
          latchFrom[i][to] = static_cast<std::int8_t>(to);
        } else {
          settled[i][to] = viaLatch;
          latchFrom[i][to] = static_cast<std::int8_t>(otherSet);
        }
      }
      if (i == n) break;
      const unsigned mask = kSetMasks.mask[in[i]];
      const bool numeric = digitRun[i] >= 9;
      for (int s = 0; s < kSetCount; ++s) {
        const int base = settled[i][s];
        if (base >= kInfinity) continue;
        auto relax = [this, i](int j, int s2, int cost, TOp op, int target) {
          if (cost <= arrive[j][s2]) {  // on a tie the later start wins: numeric shifts come first
            arrive[j][s2] = cost;
            step[j][s2] = {static_cast<std::int16_t>(i), op, static_cast<std::uint8_t>(target)};
          }
        };
        if (numeric) relax(i + 9, s, base + 6, TOp::opNumeric, 0);
        if (mask & (1u << s)) {
          relax(i + 1, s, base + 1, TOp::opDirect, 0);
        } else if (const unsigned targets = mask & kShiftTargets[s]) {
          relax(i + 1, s, base + 2, TOp::opShift, std::countr_zero(targets));
        }
        if (s == kSetB && aRun[i] >= 2) {
          relax(i + 2, s, base + 3, TOp::opTwoShiftA, 0);
          if (aRun[i] >= 3) relax(i + 3, s, base + 4, TOp::opThreeShiftA, 0);
        }
      }
    }
    // Ending in C, D or E costs a latch before padding: on a tie prefer A and B.
    TPlan plan;
    for (const int s : {kSetA, kSetB, kSetC, kSetD, kSetE}) {
      if (arrive[n][s] < plan.cost) {
        plan.cost = arrive[n][s];
        plan.endSet = s;
      }
    }
    return plan;
  }

  void Emit(const std::uint8_t* in, int n, int endSet, std::vector<std::uint8_t>& out) {
    // Backtrack into a list of (position, set) steps, then emit forwards.
    struct TItem {
      std::int16_t pos;
      std::int8_t set;
      std::int8_t latchedFrom;
    };
    TItem items[kMaxInput + 1];
    int count = 0;
    int i = n;
    int s = endSet;
    while (i > 0) {
      const TStep& st = step[i][s];
      const int from = st.from;
      items[count++] = {static_cast<std::int16_t>(i), static_cast<std::int8_t>(s), latchFrom[from][s]};
      i = from;
      s = latchFrom[from][s];
    }
    for (int k = count - 1; k >= 0; --k) {
      const int pos = items[k].pos;
      const int set = items[k].set;
      const TStep& st = step[pos][set];
      EmitLatch(items[k].latchedFrom, set, out);
      const int at = st.from;
      switch (st.op) {
        case TOp::opDirect:
          out.push_back(static_cast<std::uint8_t>(ValueIn(set, in[at])));
          break;
        case TOp::opShift:
          out.push_back(st.target <= kSetB ? kShiftAB : ShiftCode(st.target));
          out.push_back(static_cast<std::uint8_t>(ValueIn(st.target, in[at])));
          break;
        case TOp::opTwoShiftA:
        case TOp::opThreeShiftA: {
          const int len = st.op == TOp::opTwoShiftA ? 2 : 3;
          out.push_back(len == 2 ? kTwoShiftA : kThreeShiftA);
          for (int k2 = 0; k2 < len; ++k2) out.push_back(static_cast<std::uint8_t>(ValueIn(kSetA, in[at + k2])));
          break;
        }
        case TOp::opNumeric: {
          std::uint32_t v = 0;
          for (int k2 = 0; k2 < 9; ++k2) v = v * 10 + static_cast<std::uint32_t>(in[at + k2] - '0');
          out.push_back(kNumericShift);
          for (int shift = 24; shift >= 0; shift -= 6) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0x3F));
          break;
        }
        case TOp::opNone:
          break;
      }
    }
  }
};

thread_local TSearch t_search;

void UnpackBits(std::uint64_t v, std::uint8_t* cw) {
  for (int k = 0; k < kPrimaryData; ++k) {
    cw[k] = static_cast<std::uint8_t>(v & 0x3F);
    v >>= 6;
  }
}

bool ParseThreeDigits(const QByteArray& text, int& value) {
  if (text.size() > 3) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

bool TMaxiGrid::operator==(const TMaxiGrid& other) const {
  return std::memcmp(dark, other.dark, sizeof dark) == 0;
}

const TModuleInfo& ModuleAt(int row, int column) {
  static const TModuleInfo absent{TModuleRole::mrAbsent, -1};
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return absent;
  return ModuleMap().cell[row][column];
}

int CodeSetAValue(std::uint8_t ch) { return ValueIn(kSetA, ch); }

int EncodedLength(const QByteArray& bytes) {
  if (bytes.size() > kMaxInput) return kInfinity;
  return t_search.Run(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<int>(bytes.size())).cost;
}

bool EncodeCharacters(const std::uint8_t* bytes, int length, int capacity, std::vector<std::uint8_t>& out) {
  if (length < 0 || length > kMaxInput) return false;
  TSearch& search = t_search;
  const TPlan plan = search.Run(bytes, length);
  if (plan.cost > capacity) return false;
  const std::size_t start = out.size();
  search.Emit(bytes, length, plan.endSet, out);
  int used = static_cast<int>(out.size() - start);
  if (used < capacity) {
    // Padding is the pad character of set A (and B); from C, D or E latch back to A first.
    if (plan.endSet >= kSetC) {
      out.push_back(kLatchAFromCDE);
      ++used;
    }
    out.insert(out.end(), static_cast<std::size_t>(capacity - used), kPad);
  }
  return true;
}

void PackPrimaryMode2(std::uint8_t* cw, std::uint32_t postal, int postalDigits, int country, int service) {
  const std::uint64_t v = 2ULL | (std::uint64_t(postal & 0x3FFFFFFF) << 4) | (std::uint64_t(postalDigits & 0x3F) << 34) |
                          (std::uint64_t(country & 0x3FF) << 40) | (std::uint64_t(service & 0x3FF) << 50);
  UnpackBits(v, cw);
}

void PackPrimaryMode3(std::uint8_t* cw, const QByteArray& postal, int country, int service) {
  std::uint64_t code = 0;
  for (int k = 0; k < 6; ++k) {
    const int value = k < postal.size() ? CodeSetAValue(static_cast<std::uint8_t>(postal[k])) : CodeSetAValue(' ');
    code = (code << 6) | static_cast<std::uint64_t>(value < 0 ? CodeSetAValue(' ') : value);
  }
  const std::uint64_t v = 3ULL | (code << 4) | (std::uint64_t(country & 0x3FF) << 40) | (std::uint64_t(service & 0x3FF) << 50);
  UnpackBits(v, cw);
}

void CheckCodewords(const std::uint8_t* data, int dataCount, std::uint8_t* check, int checkCount) {
  std::fill(check, check + checkCount, 0);
  // The symbol has blocks of 10 (primary), 20 (standard secondary) and 28 (enhanced secondary).
  if (checkCount != 10 && checkCount != 20 && checkCount != 28) return;
  mc::rs::TReedSolomon::MaxiCode().Encode(data, dataCount, 1, checkCount, check);
}

void AddErrorCorrection(std::array<std::uint8_t, kCodewords>& cw, bool extended) {
  CheckCodewords(cw.data(), kPrimaryData, cw.data() + kPrimaryData, kPrimaryCheck);
  const int secondaryData = extended ? 68 : 84;
  const int halfCheck = extended ? 28 : 20;
  const int halfData = secondaryData / 2;
  std::uint8_t even[42], odd[42], evenCheck[28], oddCheck[28];
  const int first = kPrimaryData + kPrimaryCheck;
  for (int k = 0; k < halfData; ++k) {
    even[k] = cw[first + 2 * k];
    odd[k] = cw[first + 2 * k + 1];
  }
  CheckCodewords(even, halfData, evenCheck, halfCheck);
  CheckCodewords(odd, halfData, oddCheck, halfCheck);
  for (int k = 0; k < halfCheck; ++k) {
    cw[first + secondaryData + 2 * k] = evenCheck[k];
    cw[first + secondaryData + 2 * k + 1] = oddCheck[k];
  }
}

TMaxiGrid PlaceCodewords(const std::array<std::uint8_t, kCodewords>& cw) {
  const TModuleMap& map = ModuleMap();
  TMaxiGrid grid = map.fixed;
  bool* cells = &grid.dark[0][0];
  const std::uint16_t* where = map.bitCell;
  for (int k = 0; k < kCodewords; ++k, where += 6) {
    const unsigned v = cw[static_cast<std::size_t>(k)];
    for (int bit = 0; bit < 6; ++bit) cells[where[bit]] = (v >> (5 - bit)) & 1u;
  }
  return grid;
}

TMaxiSymbol Encode(const TMaxiMessage& message) {
  TMaxiSymbol symbol;
  if (!ModuleMap().valid) {
    symbol.error = QStringLiteral("The MaxiCode module map is inconsistent.");
    return symbol;
  }
  int mode = message.mode;
  if (mode < 2 || mode > 6) {
    symbol.error = QStringLiteral("MaxiCode mode %1 is not one of 2 to 6.").arg(mode);
    return symbol;
  }
  if (message.numberOfCodes < 1 || message.numberOfCodes > 8) {
    symbol.error = QStringLiteral("The number of codes must lie in 1 to 8 (it is %1).").arg(message.numberOfCodes);
    return symbol;
  }
  if (message.positionOfCode < 1 || message.positionOfCode > message.numberOfCodes) {
    symbol.error = QStringLiteral("The position of the code must lie in 1 to %1 (it is %2).")
                       .arg(message.numberOfCodes)
                       .arg(message.positionOfCode);
    return symbol;
  }

  std::vector<std::uint8_t> msg;
  msg.reserve(kCodewords);
  std::array<std::uint8_t, kCodewords>& cw = symbol.codewords;
  QByteArray text = message.data;

  if (mode == 2 || mode == 3) {
    QByteArray postal = message.postalCode;
    QByteArray country = message.country;
    QByteArray service = message.serviceClass;
    if (postal.isEmpty()) {
      // "[)>" RS "01" GS yy postal GS country GS service GS rest: the three fields move into the
      // primary message, the rest (with its header) stays in the secondary message.
      static const QByteArray header("[)>\x1e" "01\x1d", 7);
      if (text.startsWith(header) && text.size() > 9) {
        const int g1 = static_cast<int>(text.indexOf('\x1d', 9));
        const int g2 = g1 < 0 ? -1 : static_cast<int>(text.indexOf('\x1d', g1 + 1));
        const int g3 = g2 < 0 ? -1 : static_cast<int>(text.indexOf('\x1d', g2 + 1));
        if (g3 > 0) {
          postal = text.mid(9, g1 - 9);
          country = text.mid(g1 + 1, g2 - g1 - 1);
          service = text.mid(g2 + 1, g3 - g2 - 1);
          text = text.left(9) + text.mid(g3 + 1);
        }
      }
    }
    int countryValue = 0;
    int serviceValue = 0;
    if (!ParseThreeDigits(country.trimmed(), countryValue)) {
      symbol.error = QStringLiteral("The country code \"%1\" is not a number of up to three digits.").arg(QString::fromLatin1(country));
      return symbol;
    }
    if (!ParseThreeDigits(service.trimmed(), serviceValue)) {
      symbol.error = QStringLiteral("The service class \"%1\" is not a number of up to three digits.").arg(QString::fromLatin1(service));
      return symbol;
    }
    if (mode == 2) {
      QByteArray digits;
      bool numeric = true;
      for (const char c : postal) {
        if (c == '-' || c == ' ') continue;
        if (c < '0' || c > '9') numeric = false;
        digits.append(c);
      }
      if (numeric && digits.size() <= 9) {
        std::uint32_t value = 0;
        for (const char c : digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
        PackPrimaryMode2(cw.data(), value, static_cast<int>(digits.size()), countryValue, serviceValue);
      } else {
        mode = 3;  // an alphanumeric postal code needs the alphanumeric structured carrier
      }
    }
    if (mode == 3) {
      QByteArray code = postal.toUpper();
      if (code.size() > 6) code.replace(' ', QByteArray()).replace('-', QByteArray());
      if (code.size() > 6) {
        symbol.error = QStringLiteral("The postal code \"%1\" is longer than 6 characters.").arg(QString::fromLatin1(postal));
        return symbol;
      }
      for (const char c : code) {
        const auto u = static_cast<std::uint8_t>(c);
        if (u < 0x20 || CodeSetAValue(u) < 0) {
          symbol.error = QStringLiteral("The postal code \"%1\" holds a character a MaxiCode postal code cannot carry.")
                             .arg(QString::fromLatin1(postal));
          return symbol;
        }
      }
      PackPrimaryMode3(cw.data(), code, countryValue, serviceValue);
    }
  } else {
    cw[0] = static_cast<std::uint8_t>(mode);
  }

  const bool extended = mode == 5;
  const int capacity = (mode == 2 || mode == 3) ? 84 : (extended ? 77 : 93);
  int room = capacity;
  if (message.numberOfCodes > 1) {
    msg.push_back(kStructuredAppend);
    msg.push_back(static_cast<std::uint8_t>(((message.positionOfCode - 1) << 3) | (message.numberOfCodes - 1)));
    room -= 2;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.constData());
  const int length = static_cast<int>(text.size());
  if (!EncodeCharacters(bytes, length, room, msg)) {
    const int needed = length > kMaxInput ? -1 : t_search.Run(bytes, length).cost;
    symbol.error = needed < 0 ? QStringLiteral("The data (%1 bytes) is too long for a MaxiCode symbol (room for %2 codewords).")
                                    .arg(length)
                                    .arg(room)
                              : QStringLiteral("The data needs %1 codewords; a mode %2 MaxiCode symbol has room for %3.")
                                    .arg(needed)
                                    .arg(mode)
                                    .arg(room);
    return symbol;
  }

  if (mode == 2 || mode == 3) {
    std::copy(msg.begin(), msg.end(), cw.begin() + kPrimaryData + kPrimaryCheck);
  } else {
    std::copy(msg.begin(), msg.begin() + 9, cw.begin() + 1);
    std::copy(msg.begin() + 9, msg.end(), cw.begin() + kPrimaryData + kPrimaryCheck);
  }
  AddErrorCorrection(cw, extended);
  symbol.grid = PlaceCodewords(cw);
  symbol.mode = mode;
  symbol.ok = true;
  return symbol;
}

}  // namespace mc::maxicode
