// SPDX-License-Identifier: GPL-2.0-or-later
// The Reed-Solomon encoder the two-dimensional symbols share: the worked examples and generator
// tables printed in the symbol standards, and the check codewords other encoders (libdmtx,
// libzint) put into their symbols for the same data codewords.
#include <gtest/gtest.h>

#include <dmtx.h>
#include <zint.h>

#include <QtCore/QByteArray>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/SymbolSupport.h"
#include "barcode/DatamatrixEncoder.h"
#include "barcode/MaxicodeEncoder.h"
#include "barcode/PDF417Encoder.h"
#include "barcode/ReedSolomon.h"

namespace {

using mc::rs::TReedSolomon;

enum class TKind { DataMatrix, MaxiCode, PDF417 };

// Returns the shared code object for each kind. PDF417 breaks out of the switch to the trailing
// return, so every path returns a value without a default label.
const TReedSolomon& Code(TKind kind) {
  switch (kind) {
    case TKind::DataMatrix: return TReedSolomon::DataMatrix();
    case TKind::MaxiCode: return TReedSolomon::MaxiCode();
    case TKind::PDF417: break;
  }
  return TReedSolomon::PDF417();
}

// Gives the label streamed into failure messages, in the same switch-then-return form as Code.
const char* Name(TKind kind) {
  switch (kind) {
    case TKind::DataMatrix: return "Data Matrix";
    case TKind::MaxiCode: return "MaxiCode";
    case TKind::PDF417: break;
  }
  return "PDF417";
}

// Prefills the n check slots with -1, so a slot Encode never writes shows up as -1 in the
// comparison. Passes stride 1 because the data here is contiguous.
std::vector<int> Check(TKind kind, const std::vector<int>& data, int n) {
  std::vector<int> check(static_cast<std::size_t>(n), -1);
  Code(kind).Encode(data.data(), static_cast<int>(data.size()), 1, n, check.data());
  return check;
}

// The codeword polynomial (highest term first) at x, by Horner's rule.
int Evaluate(const TReedSolomon& rs, const std::vector<int>& word, int x) {
  // Horner's rule with the field's own Add and Mul keeps every step inside the field. For the word
  // {a, b, c} it computes ((0·x + a)·x + b)·x + c = a·x² + b·x + c.
  int v = 0;
  for (const int c : word) v = rs.Add(rs.Mul(v, x), c);
  return v;
}

// ---- Worked examples of the standards -------------------------------------------------------

struct TExample {
  const char* name;  // test name suffix
  // Streamed after a failed comparison, to say which printed example the expected numbers come
  // from.
  const char* source;
  TKind kind;
  std::vector<int> data;
  std::vector<int> check;
};
// Lets gtest show a parameter by its name instead of dumping the struct's bytes.
void PrintTo(const TExample& e, std::ostream* os) { *os << e.name; }

class ReedSolomonExample : public ::testing::TestWithParam<TExample> {};

TEST_P(ReedSolomonExample, GivesThePublishedCheckCodewords) {
  const TExample& e = GetParam();
  // The check length asked for is the length of the published list, so each example also fixes n.
  EXPECT_EQ(Check(e.kind, e.data, static_cast<int>(e.check.size())), e.check) << e.source;
}

// The lambda names each instance after its case, e.g.
// Standards/ReedSolomonExample.GivesThePublishedCheckCodewords/DataMatrix10x10.
INSTANTIATE_TEST_SUITE_P(
    Standards, ReedSolomonExample,
    ::testing::Values(
        // "123456" in a 10 x 10 symbol: digit pairs 12, 34, 56 as 142 164 186, five check codewords.
        TExample{"DataMatrix10x10", "ISO/IEC 16022, 10 x 10 example", TKind::DataMatrix, {142, 164, 186}, {114, 25, 5, 88, 102}},
        // "PDF417" at error correction level 1: length descriptor 5, text compaction 453 178 121 239.
        TExample{"PDF417Level1", "ISO/IEC 15438, level 1 example", TKind::PDF417, {5, 453, 178, 121, 239}, {452, 327, 657, 619}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TGeneratorCase {
  const char* name;  // test name suffix
  const char* source;
  TKind kind;
  std::vector<int> coefficients;  // x^0 first, the leading 1 left out
};
void PrintTo(const TGeneratorCase& g, std::ostream* os) { *os << g.name; }

class ReedSolomonGenerator : public ::testing::TestWithParam<TGeneratorCase> {};

TEST_P(ReedSolomonGenerator, MatchesThePrintedCoefficientTable) {
  const TGeneratorCase& g = GetParam();
  // The degree asked for is the number of listed coefficients. PDF417Level1, for example, checks a
  // degree-4 generator against its four lower coefficients.
  EXPECT_EQ(Code(g.kind).Generator(static_cast<int>(g.coefficients.size())), g.coefficients) << g.source;
}

INSTANTIATE_TEST_SUITE_P(
    Standards, ReedSolomonGenerator,
    ::testing::Values(TGeneratorCase{"PDF417Level0", "ISO/IEC 15438 level 0", TKind::PDF417, {27, 917}},
                      TGeneratorCase{"PDF417Level1", "ISO/IEC 15438 level 1", TKind::PDF417, {522, 568, 723, 809}},
                      TGeneratorCase{"PDF417Level2", "ISO/IEC 15438 level 2", TKind::PDF417, {237, 308, 436, 284, 646, 653, 428, 379}},
                      TGeneratorCase{"DataMatrix5", "ISO/IEC 16022, 5 check codewords", TKind::DataMatrix, {228, 48, 15, 111, 62}},
                      TGeneratorCase{"DataMatrix7", "ISO/IEC 16022, 7 check codewords", TKind::DataMatrix, {23, 68, 144, 134, 240, 92, 254}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The fields ------------------------------------------------------------------------------

TEST(ReedSolomonField, EveryNonZeroElementIsAPowerOfTheGenerator) {
  // Power over the q - 1 exponents 0..q-2 must reach every nonzero value and never 0. With q - 1
  // exponents and q - 1 nonzero values, this means each value is hit exactly once, so the element
  // is primitive.
  for (const TKind kind : {TKind::DataMatrix, TKind::MaxiCode, TKind::PDF417}) {
    const TReedSolomon& rs = Code(kind);
    const int q = rs.Field().Size;
    std::vector<bool> seen(static_cast<std::size_t>(q), false);
    for (int i = 0; i < q - 1; ++i) seen[static_cast<std::size_t>(rs.Power(i))] = true;
    EXPECT_FALSE(seen[0]) << Name(kind);
    for (int v = 1; v < q; ++v) EXPECT_TRUE(seen[static_cast<std::size_t>(v)]) << Name(kind) << " misses " << v;
    // The powers must cycle: a^(q-1) returns to 1.
    EXPECT_EQ(rs.Power(q - 1), 1) << Name(kind);
  }
  // The reduction by the primitive polynomial: a^8 = a^5 + a^3 + a^2 + 1, a^6 = a + 1.
  EXPECT_EQ(TReedSolomon::DataMatrix().Power(8), 0x2D);
  // In MaxiCode's six-bit field, a^6 = a + 1 is the bit pattern 000011, which is 0x03.
  EXPECT_EQ(TReedSolomon::MaxiCode().Power(6), 0x03);
  // The PDF417 field is the integers mod 929 with generator 3, so 3^7 = 2187 reduces to 2187 -
  // 2·929 = 329.
  EXPECT_EQ(TReedSolomon::PDF417().Power(7), 2187 % 929);
  // Subtraction in the prime field wraps: 3 - 5 = -2 ≡ 927 (mod 929).
  EXPECT_EQ(TReedSolomon::PDF417().Sub(3, 5), 927);
  // In the binary field, subtraction is XOR: 011 ^ 101 = 110, which is 6.
  EXPECT_EQ(TReedSolomon::DataMatrix().Sub(3, 5), 6);
}

// Check codewords make the whole codeword vanish at every root of the generator, and a damaged
// codeword no longer does; data of every length, every check length the symbols use.
TEST(ReedSolomonField, CodewordsVanishAtEveryRoot) {
  struct TRange {
    TKind kind;
    std::vector<int> lengths;
  };
  const TRange ranges[] = {
      {TKind::DataMatrix, {5, 7, 10, 11, 12, 14, 18, 20, 24, 28, 36, 42, 48, 56, 62, 68}},
      {TKind::MaxiCode, {10, 20, 28}},
      {TKind::PDF417, {2, 4, 8, 16, 32, 64, 128, 256, 512, 7, 11, 50}},
  };
  // A fixed seed makes the random data the same on every run.
  std::mt19937 rng(929);
  for (const TRange& r : ranges) {
    const TReedSolomon& rs = Code(r.kind);
    const int q = rs.Field().Size;
    for (const int n : r.lengths) {
      // The data length is 1..120 codewords.
      std::vector<int> data(static_cast<std::size_t>(1 + rng() % 120));
      // Each data value is a field element in 0..q-1.
      for (int& d : data) d = static_cast<int>(rng() % static_cast<unsigned>(q));
      std::vector<int> word = data;
      const std::vector<int> check = Check(r.kind, data, n);
      word.insert(word.end(), check.begin(), check.end());
      // The n roots are consecutive powers a^FirstRoot .. a^(FirstRoot+n-1). ASSERT stops at the
      // first root where the codeword does not vanish.
      for (int i = 0; i < n; ++i) ASSERT_EQ(Evaluate(rs, word, rs.Power(rs.Field().FirstRoot + i)), 0) << Name(r.kind) << " n=" << n;
      // Adding 1 to the middle codeword adds one term, 1·x^k, to a polynomial that vanished at
      // every root. So each root now gives root^k, which is nonzero.
      word[word.size() / 2] = rs.Add(word[word.size() / 2], 1);
      int nonZero = 0;
      for (int i = 0; i < n; ++i) nonZero += Evaluate(rs, word, rs.Power(rs.Field().FirstRoot + i)) != 0;
      EXPECT_GT(nonZero, 0) << Name(r.kind) << " n=" << n;
    }
  }
}

TEST(ReedSolomonField, StridedBytesGiveTheSameCheckAsTheBlockAlone) {
  const TReedSolomon& rs = TReedSolomon::DataMatrix();
  // Three blocks of 40 bytes each, interleaved byte by byte.
  std::vector<std::uint8_t> interleaved(3 * 40);
  // i * 89 + 7, truncated to a byte, gives varied values.
  for (std::size_t i = 0; i < interleaved.size(); ++i) interleaved[i] = static_cast<std::uint8_t>(i * 89 + 7);
  for (int b = 0; b < 3; ++b) {
    std::vector<int> block;
    for (std::size_t i = static_cast<std::size_t>(b); i < interleaved.size(); i += 3) block.push_back(interleaved[i]);
    std::array<std::uint8_t, 24> check{};
    // With start b and stride 3, Encode reads bytes b, b+3, ... b+117. These are the same 40 bytes
    // the loop above gathered into block.
    rs.Encode(interleaved.data() + b, 40, 3, 24, check.data());
    const std::vector<int> expected = Check(TKind::DataMatrix, block, 24);
    EXPECT_EQ(std::vector<int>(check.begin(), check.end()), expected) << "block " << b;
  }
}

TEST(ReedSolomonField, LengthsOutsideTheFieldLeaveTheCheckAlone) {
  // -7 marks slots that Encode must not touch.
  std::vector<int> check(4, -7);
  const std::vector<int> data{1, 2, 3};
  // Both n = 0 and n = 64 fall outside what MaxiCode's field allows, so neither call writes
  // anything.
  TReedSolomon::MaxiCode().Encode(data.data(), 3, 1, 0, check.data());
  TReedSolomon::MaxiCode().Encode(data.data(), 3, 1, 64, check.data());
  EXPECT_EQ(check, std::vector<int>(4, -7));
  EXPECT_TRUE(TReedSolomon::MaxiCode().Generator(64).empty());
  // 63 is the largest degree Generator accepts for MaxiCode; 64 gives an empty vector.
  EXPECT_EQ(TReedSolomon::MaxiCode().Generator(63).size(), 63u);
}

// ---- The symbols' entry points ---------------------------------------------------------------

TEST(ReedSolomonSymbols, EntryPointsUseTheirFields) {
  const std::vector<int> pdfData{5, 453, 178, 121, 239};
  // Same data and count as the PDF417Level1 example, so the entry point must give the same
  // published checks.
  EXPECT_EQ(mc::pdf417::ErrorCorrection(pdfData, 4), (std::vector<int>{452, 327, 657, 619}));
  // Out of range counts are clamped to 1..928.
  EXPECT_EQ(mc::pdf417::ErrorCorrection(pdfData, 0), Check(TKind::PDF417, pdfData, 1));
  // 5000 is clamped down to 928 check codewords.
  EXPECT_EQ(mc::pdf417::ErrorCorrection(pdfData, 5000).size(), 928u);

  std::array<std::uint8_t, 10> mxData{};
  // i * 7 % 64 keeps every value below 64, inside MaxiCode's six-bit symbols.
  for (std::size_t i = 0; i < mxData.size(); ++i) mxData[i] = static_cast<std::uint8_t>(i * 7 % 64);
  std::array<std::uint8_t, 28> mxCheck{};
  for (const int n : {10, 20, 28}) {
    // For each block length it accepts, CheckCodewords must agree with the generic code over the
    // same ten codewords.
    mc::maxicode::CheckCodewords(mxData.data(), 10, mxCheck.data(), n);
    EXPECT_EQ(std::vector<int>(mxCheck.begin(), mxCheck.begin() + n),
              Check(TKind::MaxiCode, std::vector<int>(mxData.begin(), mxData.end()), n));
  }
  // MaxiCode has no other block lengths: the check codewords stay zero.
  mxCheck.fill(9);
  // 12 is not an accepted length. The buffer was filled with 9 first, so zeros prove
  // CheckCodewords wrote them rather than leaving the buffer as it was.
  mc::maxicode::CheckCodewords(mxData.data(), 10, mxCheck.data(), 12);
  EXPECT_EQ(std::vector<int>(mxCheck.begin(), mxCheck.begin() + 12), std::vector<int>(12, 0));
}

// ---- Against other encoders ------------------------------------------------------------------

// libdmtx's codewords (data and interleaved check codewords) for every size up to 132 x 132;
// its 144 x 144 symbols order the check blocks differently (see test_datamatrix).
TEST(ReedSolomonSymbols, DataMatrixChecksMatchLibdmtx) {
  // Formats are numbered from 1 here; libdmtx's size request takes format - 1.
  for (int format = 1; format <= mc::datamatrix::kFormatCount; ++format) {
    const TFormat f = static_cast<TFormat>(format);
    const mc::datamatrix::TSymbolSize& size = mc::datamatrix::SymbolSize(f);
    if (size.Rows == 144) continue;
    DmtxEncode* enc = dmtxEncodeCreate();
    ASSERT_NE(enc, nullptr);
    dmtxEncodeSetProp(enc, DmtxPropSizeRequest, format - 1);
    dmtxEncodeSetProp(enc, DmtxPropScheme, DmtxSchemeAscii);
    dmtxEncodeSetProp(enc, DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(enc, DmtxPropMarginSize, 0);
    // The text differs per format. Trimming it to DataCodewords characters keeps ASCII mode, with
    // at most one codeword per character, inside the symbol's capacity.
    QByteArray text = "RS" + QByteArray::number(format) + " check codewords";
    text = text.left(size.DataCodewords);
    ASSERT_EQ(dmtxEncodeDataMatrix(enc, static_cast<int>(text.size()), reinterpret_cast<unsigned char*>(text.data())),
              DmtxPass)
        << format;
    // The codewords are copied out first because they belong to enc, which is destroyed on the
    // next line.
    const std::vector<std::uint8_t> code(enc->message->code, enc->message->code + enc->message->codeSize);
    dmtxEncodeDestroy(&enc);
    ASSERT_EQ(static_cast<int>(code.size()), size.DataCodewords + size.EccCodewords) << format;
    const int blocks = size.Blocks;
    // per assumes EccCodewords divides evenly among the blocks.
    const int per = size.EccCodewords / blocks;
    std::vector<std::uint8_t> check(static_cast<std::size_t>(per));
    for (int b = 0; b < blocks; ++b) {
      // count is the number of indices b, b + blocks, ... below DataCodewords, rounded up. With 5
      // data codewords and 2 blocks, block 0 gets (5+1)/2 = 3 (indices 0, 2, 4) and block 1 gets
      // (5-1+1)/2 = 2.
      const int count = (size.DataCodewords - b + blocks - 1) / blocks;
      TReedSolomon::DataMatrix().Encode(code.data() + b, count, blocks, per, check.data());
      for (int j = 0; j < per; ++j)
        EXPECT_EQ(check[j], code[static_cast<std::size_t>(size.DataCodewords + j * blocks + b)])
            << size.Rows << "x" << size.Cols << " block " << b << " check " << j;
    }
  }
}

// libzint's MaxiCode symbols, read back codeword by codeword: the primary block and the two
// interleaved halves of the secondary message carry the check codewords computed here.
TEST(ReedSolomonSymbols, MaxiCodeChecksMatchLibzint) {
  namespace mx = mc::maxicode;
  for (const int mode : {4, 5}) {
    const mc::test::TZintSymbol z = mc::test::EncodeWithZint(
        BARCODE_MAXICODE, "Reed-Solomon over GF(64), mode " + QByteArray::number(mode), [&](zint_symbol& s) { s.option_1 = mode; });
    ASSERT_LT(z.Error, ZINT_ERROR) << z.ErrorText;
    ASSERT_EQ(z.Rows, mx::kRows);
    std::vector<int> cw(mx::kCodewords, 0);
    for (int r = 0; r < mx::kRows; ++r)
      for (int c = 0; c < mx::kColumns; ++c) {
        const mx::TModuleInfo& info = mx::ModuleAt(r, c);
        // Data bit k belongs to codeword k / 6, at position 5 - k % 6, so the codeword's first bit
        // is its most significant. Only dark modules set bits; cw starts at zero.
        if (info.role == mx::TModuleRole::mrData && z.Modules[r][c]) cw[info.bit / 6] |= 1 << (5 - info.bit % 6);
      }
    // The first 10 codewords are the primary data, and the next 10 are its checks.
    const std::vector<int> primary(cw.begin(), cw.begin() + 10);
    EXPECT_EQ(Check(TKind::MaxiCode, primary, 10), std::vector<int>(cw.begin() + 10, cw.begin() + 20)) << "mode " << mode;
    // Mode 5 carries 68 secondary data and 2 × 28 checks; mode 4 carries 84 and 2 × 20. Both total
    // 124 after the primary block.
    const int secondary = mode == 5 ? 68 : 84;
    const int checks = mode == 5 ? 28 : 20;
    for (int parity = 0; parity < 2; ++parity) {
      std::vector<int> data, expected;
      // The secondary data and its checks are both split by index parity, starting at 20 and at 20
      // + secondary.
      for (int i = parity; i < secondary; i += 2) data.push_back(cw[static_cast<std::size_t>(20 + i)]);
      for (int i = parity; i < 2 * checks; i += 2) expected.push_back(cw[static_cast<std::size_t>(20 + secondary + i)]);
      EXPECT_EQ(Check(TKind::MaxiCode, data, checks), expected) << "mode " << mode << " parity " << parity;
    }
  }
}

}  // namespace
