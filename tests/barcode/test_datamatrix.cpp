// Data Matrix component: every symbol drawn here is read back with zxing-cpp and libdmtx,
// and sizes and module grids are compared with libzint's for the same data.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <zint.h>

#include <memory>
#include <ostream>
#include <random>

#include "base/CodePage.h"
#include "barcode/Datamatrix.h"
#include "barcode/DatamatrixEncoder.h"
#include "support/SymbolSupport.h"

namespace dm = mc::datamatrix;

namespace {

// Paints the symbol on an image just big enough for it and its margins.
QImage Render(TDatamatrix& sym) {
  // Prepare builds the grid first, because the image size below depends on its rows and columns.
  sym.Prepare();
  const dm::TModuleGrid& g = sym.Grid();
  // For example, a 10 x 10 grid with 4-pixel dots and margin 30 gives 2 * 30 + 10 * 4 = 100
  // pixels.
  const int w = 2 * sym.Margin() + g.Cols * sym.PixelsDot();
  const int h = 2 * sym.Margin() + g.Rows * sym.PixelsDot();
  // The minimum of 1 keeps the image valid when the grid is empty and the margin is 0.
  QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  // Grey marks any pixel the component did not paint, so it is distinct from both module colours.
  img.fill(Qt::gray);
  // The component is sized to the image, so its background covers exactly the painted area.
  sym.SetWidth(img.width());
  sym.SetHeight(img.height());
  QPainter p(&img);
  sym.paintBarcode(p);
  return img;
}

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(static_cast<char>(v));
  return out;
}

// ~dNNN escapes for every byte of data, so any byte value can be put in Code.
QString TildeBytes(const QByteArray& data) {
  QString out;
  // Every byte takes three digits: byte 7 becomes "~d007" and byte 255 becomes "~d255".
  for (char c : data) out += QStringLiteral("~d%1").arg(static_cast<uchar>(c), 3, 10, QLatin1Char('0'));
  return out;
}

QByteArray AllBytes() {
  QByteArray out;
  for (int i = 0; i < 256; ++i) out.append(static_cast<char>(i));
  return out;
}

// Module size: large symbols stay quick to read, and libdmtx still finds them.
int DotFor(int modules) { return modules <= 26 ? 4 : 3; }

// Renders and decodes with both readers; zxingExpected differs from expected only for FNC1.
void ExpectDecodes(TDatamatrix& sym, const QByteArray& expected, const QByteArray* zxingExpected = nullptr) {
  const QImage img = Render(sym);
  // An empty grid means encoding failed; LastError says why.
  ASSERT_FALSE(sym.Grid().Empty()) << sym.LastError().toStdString();
  // The painted image as it is, unless its margin is too thin for any reader.
  const auto zx = mc::test::DecodeWithZXing(sym.Margin() >= 4 ? img : mc::test::WithQuietZone(img, 8), "DataMatrix");
  ASSERT_TRUE(zx.has_value()) << "zxing-cpp could not read " << sym.Code().toStdString();
  EXPECT_EQ(*zx, zxingExpected ? *zxingExpected : expected) << "zxing-cpp, code " << sym.Code().toStdString();
  // libdmtx 0.7.7 interleaves the check codewords of 144 x 144 symbols the other way from
  // libzint, zxing-cpp and the readers in the field, so it cannot read them (see the module
  // comparison with libzint for that size).
  if (sym.Grid().Rows == 144) return;
  const auto dx = mc::test::DecodeWithDmtx(mc::test::WithQuietZone(img, 8));
  ASSERT_TRUE(dx.has_value()) << "libdmtx could not read " << sym.Code().toStdString();
  EXPECT_EQ(*dx, expected) << "libdmtx, code " << sym.Code().toStdString();
}

struct TZintSymbol {
  // The custom deleter frees the zint symbol on every return, including the early error return in
  // Zint.
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s{ZBarcode_Create(), ZBarcode_Delete};
  // encoded_data packs 8 modules per byte, lowest bit first. Column 11 is bit 3 of byte 1.
  bool Dark(int row, int col) const { return (s->encoded_data[row][col >> 3] >> (col & 7)) & 1; }
};

// libzint's Data Matrix for the same bytes: size 0 = automatic (squares only), else 1..30.
std::unique_ptr<TZintSymbol> Zint(const QByteArray& data, int size, bool fast) {
  auto z = std::make_unique<TZintSymbol>();
  z->s->symbology = BARCODE_DATAMATRIX;
  // DATA_MODE encodes the bytes as given. FAST_MODE switches libzint to its look-ahead encodation
  // instead of the optimal one.
  z->s->input_mode = DATA_MODE | (fast ? FAST_MODE : 0);
  // Option 2 holds the size index, or 0 to choose automatically. The format index f passed by
  // EverySizeFullOfDigitsMatchesLibzintModuleForModule only works if both numberings agree, which
  // the asserts on rows and width there confirm.
  z->s->option_2 = size;
  z->s->option_3 = DM_SQUARE;
  const int rc = ZBarcode_Encode(z->s.get(), reinterpret_cast<const unsigned char*>(data.constData()), static_cast<int>(data.size()));
  // Return codes below ZINT_ERROR are warnings, and the symbol is still usable.
  if (rc >= ZINT_ERROR) return nullptr;
  return z;
}

// RandomContentRoundTrips indexes this array with rng() % 6, so it needs exactly six entries.
TEncoding AllEncodings[] = {TEncoding::E_ASCII, TEncoding::E_C40, TEncoding::E_TEXT, TEncoding::E_BASE256,
                            TEncoding::E_NONE, TEncoding::E_AUTO};

}  // namespace

TEST(Datamatrix, DefaultsAreThoseOfTheComponent) {
  TDatamatrix sym;
  EXPECT_EQ(sym.Code(), QStringLiteral("This is a test of the barcode DataMatrix"));
  EXPECT_EQ(sym.Encoding(), TEncoding::E_ASCII);
  EXPECT_EQ(sym.PreferredFormat(), TFormat::AUTO);
  EXPECT_EQ(sym.CalculatedFormat(), TFormat::AUTO);
  EXPECT_EQ(sym.PixelsDot(), 4);
  EXPECT_EQ(sym.Margin(), 30);
  EXPECT_FALSE(sym.ProcessTilde());
  // A new component starts with rebuild set, so its first paint encodes the code.
  EXPECT_TRUE(sym.rebuild());
  EXPECT_EQ(sym.BackColor(), mc::clWhite);
  EXPECT_EQ(sym.BarColor(), mc::clBlack);
  EXPECT_TRUE(sym.AutoFit());
  EXPECT_EQ(sym.offsetX(), 0);
  EXPECT_EQ(sym.offsetY(), 0);
  ExpectDecodes(sym, "This is a test of the barcode DataMatrix");
}

// Nothing is prepared or sized by hand here: paintBarcode encodes on its own. The end position is
// 30 + 10 * 4 = 70 on each axis.
TEST(Datamatrix, TenByTenWithFourPixelDotsAndMarginThirtyEndsAtSeventy) {
  TDatamatrix sym;
  sym.SetCode(QStringLiteral("123456"));
  QImage img(200, 200, QImage::Format_RGB32);
  QPainter p(&img);
  sym.paintBarcode(p);
  p.end();
  EXPECT_EQ(sym.CalculatedFormat(), TFormat::C10X10);
  EXPECT_EQ(sym.CurrentX(), 70);
  EXPECT_EQ(sym.CurrentY(), 70);
  // Painting clears rebuild once the grid is built.
  EXPECT_FALSE(sym.rebuild());
}

// The worked example of the standard: "123456" in a 10 x 10 symbol.
TEST(Datamatrix, CodewordsOfTheStandardsExample) {
  const dm::TEncodeResult r = dm::Encode(dm::UnitsFromCode(QStringLiteral("123456"), false), TEncoding::E_ASCII, TFormat::AUTO);
  ASSERT_TRUE(r.Ok);
  // The first three codewords are digit pairs (130 + 12 = 142, 130 + 34 = 164, 130 + 56 = 186).
  // The last five are the error-correction codewords of the 10 x 10 size.
  const std::vector<std::uint8_t> expected = {142, 164, 186, 114, 25, 5, 88, 102};
  EXPECT_EQ(r.Codewords, expected);
}

struct TRoundTrip {
  const char* name;
  QString code;
  TEncoding encoding;
  bool tilde;
  QByteArray expected;
};

// PrintTo makes gtest print the case name instead of dumping the struct's bytes.
void PrintTo(const TRoundTrip& c, std::ostream* os) { *os << c.name; }

class DatamatrixRoundTrip : public ::testing::TestWithParam<TRoundTrip> {};

TEST_P(DatamatrixRoundTrip, DecodesToItsInput) {
  const TRoundTrip& c = GetParam();
  TDatamatrix sym;
  sym.SetCode(c.code);
  sym.SetEncoding(c.encoding);
  sym.SetProcessTilde(c.tilde);
  sym.SetPixelsDot(3);
  ExpectDecodes(sym, c.expected);
}

// For the Korean cases the expected bytes are mc::ToAnsi of the text, so the symbol must hold
// code-page bytes.
const QString kKorean = QStringLiteral("서울특별시 강남구 테헤란로 123, 홍길동 귀하");
const QString kAddress = QStringLiteral("Kalbrix Ltd., 42 Harbour Road, Unit 7B, Busan 48058");

// The name lambda gives each instance its case name in test output.
INSTANTIATE_TEST_SUITE_P(
    Content, DatamatrixRoundTrip,
    ::testing::Values(
        TRoundTrip{"TextAscii", kAddress, TEncoding::E_ASCII, false, kAddress.toLatin1()},
        TRoundTrip{"TextC40", kAddress, TEncoding::E_C40, false, kAddress.toLatin1()},
        TRoundTrip{"TextText", kAddress, TEncoding::E_TEXT, false, kAddress.toLatin1()},
        TRoundTrip{"TextBase256", kAddress, TEncoding::E_BASE256, false, kAddress.toLatin1()},
        TRoundTrip{"TextNone", kAddress, TEncoding::E_NONE, false, kAddress.toLatin1()},
        TRoundTrip{"TextAuto", kAddress, TEncoding::E_AUTO, false, kAddress.toLatin1()},
        TRoundTrip{"DigitsAscii", QStringLiteral("0123456789012345678901234567890123456789"), TEncoding::E_ASCII, false,
                   "0123456789012345678901234567890123456789"},
        TRoundTrip{"OddDigitsC40", QStringLiteral("1234567"), TEncoding::E_C40, false, "1234567"},
        TRoundTrip{"DigitsAuto", QStringLiteral("20240517000123"), TEncoding::E_AUTO, false, "20240517000123"},
        TRoundTrip{"UpperC40", QStringLiteral("SERIAL NO ABC123XYZ"), TEncoding::E_C40, false, "SERIAL NO ABC123XYZ"},
        TRoundTrip{"LowerText", QStringLiteral("serial number abc123xyz"), TEncoding::E_TEXT, false, "serial number abc123xyz"},
        TRoundTrip{"PunctuationC40", QStringLiteral("a!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"), TEncoding::E_C40, false,
                   "a!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
        TRoundTrip{"PunctuationText", QStringLiteral("A!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"), TEncoding::E_TEXT, false,
                   "A!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
        TRoundTrip{"ControlCharsAscii", QStringLiteral("A\tB\r\nC"), TEncoding::E_ASCII, false, "A\tB\r\nC"},
        TRoundTrip{"ControlCharsC40", QStringLiteral("A\tB\r\nC\x1f"), TEncoding::E_C40, false, "A\tB\r\nC\x1f"},
        TRoundTrip{"AllBytesBase256", TildeBytes(AllBytes()), TEncoding::E_BASE256, true, AllBytes()},
        TRoundTrip{"AllBytesAscii", TildeBytes(AllBytes()), TEncoding::E_ASCII, true, AllBytes()},
        TRoundTrip{"AllBytesC40", TildeBytes(AllBytes()), TEncoding::E_C40, true, AllBytes()},
        TRoundTrip{"AllBytesText", TildeBytes(AllBytes()), TEncoding::E_TEXT, true, AllBytes()},
        TRoundTrip{"AllBytesAuto", TildeBytes(AllBytes()), TEncoding::E_AUTO, true, AllBytes()},
        TRoundTrip{"ShortBinaryBase256", QStringLiteral("~d000~d255~d128"), TEncoding::E_BASE256, true, Bytes({0, 255, 128})},
        TRoundTrip{"KoreanAscii", kKorean, TEncoding::E_ASCII, false, mc::ToAnsi(kKorean)},
        TRoundTrip{"KoreanC40", kKorean, TEncoding::E_C40, false, mc::ToAnsi(kKorean)},
        TRoundTrip{"KoreanText", kKorean, TEncoding::E_TEXT, false, mc::ToAnsi(kKorean)},
        TRoundTrip{"KoreanBase256", kKorean, TEncoding::E_BASE256, false, mc::ToAnsi(kKorean)},
        TRoundTrip{"KoreanAuto", kKorean, TEncoding::E_AUTO, false, mc::ToAnsi(kKorean)},
        TRoundTrip{"X12ByLookAhead", QStringLiteral("ISA*00*0000000000*ZZ*SENDER>RECEIVER*T\r"), TEncoding::E_AUTO, false,
                   "ISA*00*0000000000*ZZ*SENDER>RECEIVER*T\r"},
        TRoundTrip{"EdifactByLookAhead", QStringLiteral("UNB+UNOA:1+SENDER:ZZ+RECEIVER:ZZ+240517:1200+0001'"),
                   TEncoding::E_AUTO, false, "UNB+UNOA:1+SENDER:ZZ+RECEIVER:ZZ+240517:1200+0001'"},
        TRoundTrip{"MixedAuto", QStringLiteral("SN 20240517-0042 lot abc/DEF 가나"), TEncoding::E_AUTO, false,
                   mc::ToAnsi(QStringLiteral("SN 20240517-0042 lot abc/DEF 가나"))},
        TRoundTrip{"TildePair", QStringLiteral("A~~B"), TEncoding::E_ASCII, true, "A~B"},
        TRoundTrip{"TildeByte", QStringLiteral("~d065~d066~d013"), TEncoding::E_AUTO, true, "AB\r"},
        TRoundTrip{"TildeUnknownStaysLiteral", QStringLiteral("~x ~d999 ~d12 end~"), TEncoding::E_ASCII, true,
                   "~x ~d999 ~d12 end~"},
        TRoundTrip{"TildeOffIsLiteral", QStringLiteral("~d065~~~1"), TEncoding::E_C40, false, "~d065~~~1"}),
    [](const ::testing::TestParamInfo<TRoundTrip>& info) { return std::string(info.param.name); });

TEST(Datamatrix, TildeOneIsFnc1) {
  // zxing-cpp reports FNC1 inside the data as GS; libdmtx leaves it out.
  for (TEncoding e : {TEncoding::E_ASCII, TEncoding::E_C40, TEncoding::E_TEXT, TEncoding::E_BASE256, TEncoding::E_AUTO}) {
    SCOPED_TRACE(TDatamatrix::EncodingName(e).toStdString());
    TDatamatrix sym;
    sym.SetProcessTilde(true);
    sym.SetEncoding(e);
    sym.SetCode(QStringLiteral("10ABC123~121XYZ"));
    // The literal is split because a hex escape keeps reading hex digits: "\x1d21" would form a
    // single character.
    const QByteArray zx("10ABC123\x1d" "21XYZ");
    ExpectDecodes(sym, "10ABC12321XYZ", &zx);
  }
  const dm::TUnits units = dm::UnitsFromCode(QStringLiteral("~1A"), true);
  // With tilde processing, "~1" becomes the single unit kFnc1 followed by "A", so there are two
  // units.
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0], dm::kFnc1);
  // FNC1 comes out first as codeword 232.
  EXPECT_EQ(dm::EncodeData(units, TEncoding::E_AUTO).front(), 232);
}

// Every size, chosen with PreferredFormat and filled to the last data codeword with digit
// pairs (ASCII, so libzint builds the very same codewords): the module grids must be equal.
TEST(Datamatrix, EverySizeFullOfDigitsMatchesLibzintModuleForModule) {
  for (int f = 1; f <= dm::kFormatCount; ++f) {
    const TFormat format = static_cast<TFormat>(f);
    const dm::TSymbolSize& size = dm::SymbolSize(format);
    SCOPED_TRACE(TDatamatrix::FormatName(format).toStdString());
    QByteArray digits;
    // Two digits make one ASCII codeword, so 2 * DataCodewords digits fill the symbol exactly. The
    // (i * 7 + f) % 10 pattern changes with every size; for f = 1 it starts 1, 8, 5, 2.
    for (int i = 0; i < 2 * size.DataCodewords; ++i) digits.append(static_cast<char>('0' + (i * 7 + f) % 10));
    TDatamatrix sym;
    sym.SetCode(QString::fromLatin1(digits));
    sym.SetPreferredFormat(format);
    sym.SetPixelsDot(DotFor(size.Cols));
    sym.SetMargin(10);
    ExpectDecodes(sym, digits);
    ASSERT_EQ(sym.CalculatedFormat(), format);
    ASSERT_EQ(sym.Grid().Rows, size.Rows);
    ASSERT_EQ(sym.Grid().Cols, size.Cols);
    const auto z = Zint(digits, f, false);
    ASSERT_TRUE(z);
    ASSERT_EQ(z->s->rows, size.Rows);
    ASSERT_EQ(z->s->width, size.Cols);
    int differing = 0;
    for (int r = 0; r < size.Rows; ++r)
      for (int c = 0; c < size.Cols; ++c) differing += sym.Grid().Dark(r, c) != z->Dark(r, c);
    EXPECT_EQ(differing, 0);
    // One digit pair more no longer fits: the next size of the same shape is taken.
    sym.SetCode(QString::fromLatin1(digits + "12"));
    sym.Prepare();
    // Format 24 has nothing larger, so the grid stays empty. Format 30 moves to C32X32, and every
    // other size moves to the next format number.
    if (f == 24) EXPECT_TRUE(sym.Grid().Empty());
    else if (f == 30) EXPECT_EQ(sym.CalculatedFormat(), TFormat::C32X32);  // 50 codewords
    else EXPECT_EQ(sym.CalculatedFormat(), static_cast<TFormat>(f + 1));
  }
}

// Every size with text near its capacity in each encodation that the preferred size allows.
TEST(Datamatrix, EverySizeNearCapacityInEachEncodation) {
  const QByteArray text = "LOT 4711 Serial-No. 00042/B, Made in Korea; best before 2025-12-31. ";
  for (int f = 1; f <= dm::kFormatCount; ++f) {
    const TFormat format = static_cast<TFormat>(f);
    const dm::TSymbolSize& size = dm::SymbolSize(format);
    for (TEncoding e : {TEncoding::E_ASCII, TEncoding::E_C40, TEncoding::E_TEXT, TEncoding::E_BASE256, TEncoding::E_AUTO}) {
      SCOPED_TRACE(TDatamatrix::FormatName(format).toStdString() + " " + TDatamatrix::EncodingName(e).toStdString());
      // The longest prefix of repeated text that still fits the size.
      QByteArray data;
      // Binary search for the longest prefix of the repeated text that encodes into exactly this
      // format. Rounding mid up ends the loop: with lo 5 and hi 6, mid is 6. If that fits, lo
      // becomes 6; otherwise hi becomes 5. Rounding down would give mid 5 and set lo to 5 forever.
      int lo = 0, hi = 3200;
      auto repeatText = [&text](int n) {
        QByteArray d;
        while (d.size() < n) d += text;
        return d.left(n);
      };
      while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        const dm::TEncodeResult r = dm::Encode(dm::UnitsFromCode(QString::fromLatin1(repeatText(mid)), false), e, format);
        // A result that is Ok but larger than the preferred format counts as not fitting, because
        // Encode may move to a bigger size.
        if (r.Ok && r.Format == format) lo = mid;
        else hi = mid - 1;
      }
      // A result of 0 would mean not even one character fits this size in this encodation.
      ASSERT_GT(lo, 0);
      data = repeatText(lo);
      TDatamatrix sym;
      sym.SetCode(QString::fromLatin1(data));
      sym.SetEncoding(e);
      sym.SetPreferredFormat(format);
      sym.SetPixelsDot(DotFor(size.Cols));
      sym.SetMargin(10);
      ExpectDecodes(sym, data);
      EXPECT_EQ(sym.CalculatedFormat(), format);
    }
  }
}

// Every length from 1 to 60 in each encodation, with a mix of character classes: this walks
// each encodation's end of data through every remainder against every symbol capacity.
TEST(Datamatrix, EveryLengthInEachEncodation) {
  const QString pool = QStringLiteral("AB12cd 34EF*>\r56gh!@78IJ-09KLmn.,/QR99");
  for (TEncoding e : AllEncodings) {
    for (int len = 1; len <= 60; ++len) {
      QString code;
      // Starting the pattern at len gives each length a different mix of characters, so each
      // length ends on different classes.
      for (int i = 0; i < len; ++i) code += pool[(i * 5 + len) % pool.size()];
      SCOPED_TRACE(TDatamatrix::EncodingName(e).toStdString() + " " + code.toStdString());
      TDatamatrix sym;
      sym.SetCode(code);
      sym.SetEncoding(e);
      sym.SetPixelsDot(3);
      sym.SetMargin(6);
      ExpectDecodes(sym, code.toLatin1());
    }
  }
}

// Random data of every kind through every encodation; a fixed seed keeps it repeatable.
TEST(Datamatrix, RandomContentRoundTrips) {
  // The seed only makes runs repeatable; any fixed value would do.
  std::mt19937 rng(20240517);
  const char* alphabets[] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", "abcdefghijklmnopqrstuvwxyz 0123456789",
                             "ABCDEFGHIJ0123456789*> \r", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!\"#$%&'()*+,-./:;<=>?@[\\]^"};
  for (int round = 0; round < 150; ++round) {
    // Kinds 0 to 4 draw from the matching alphabet, and kind 5 draws any byte from 0 to 255.
    const int kind = round % 6;
    const int len = 1 + static_cast<int>(rng() % 90);
    QByteArray data;
    for (int i = 0; i < len; ++i) {
      if (kind == 5) {
        data.append(static_cast<char>(rng() % 256));
      } else {
        const char* a = alphabets[kind];
        data.append(a[rng() % strlen(a)]);
      }
    }
    const TEncoding e = AllEncodings[rng() % 6];
    SCOPED_TRACE("round " + std::to_string(round) + " " + TDatamatrix::EncodingName(e).toStdString());
    TDatamatrix sym;
    sym.SetProcessTilde(true);
    // Escaping every byte lets binary data, including zero bytes, pass through Code unchanged.
    sym.SetCode(TildeBytes(data));
    sym.SetEncoding(e);
    sym.SetPixelsDot(3);
    sym.SetMargin(6);
    // In about one round in three a preferred format from 25 to 30 is set; data too large for it
    // falls back to a larger symbol.
    if (rng() % 3 == 0) sym.SetPreferredFormat(static_cast<TFormat>(25 + rng() % 6));
    ExpectDecodes(sym, data);
  }
}

TEST(Datamatrix, AutoChoosesTheEncodationOfTheLookAhead) {
  struct TCase {
    const char* data;
    int latch;  // first codeword that is not an ASCII data codeword, 0 = none
  };
  const TCase cases[] = {
      {"12345678901234567890", 0},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 230},
      {"abcdefghijklmnopqrstuvwxyz", 239},
      {"A*B>C*D>E*F>G*H>I*J>", 238},
      {"A!B@C#D$E%F^G&H(I)J+K:L;M", 240},
      {"Ab", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.data);
    const std::vector<std::uint8_t> cw = dm::EncodeData(dm::UnitsFromCode(QString::fromLatin1(c.data), false), TEncoding::E_AUTO);
    // Finds the first latch codeword (230 C40, 231 Base 256, 238 X12, 239 Text, 240 EDIFACT). 0
    // means the data stayed ASCII.
    int found = 0;
    for (std::uint8_t v : cw)
      if (v == 230 || v == 231 || v == 238 || v == 239 || v == 240) {
        found = v;
        break;
      }
    EXPECT_EQ(found, c.latch);
  }
  // Binary data latches Base 256.
  QByteArray bin;
  for (int i = 0; i < 40; ++i) bin.append(static_cast<char>(128 + i * 3));
  const std::vector<std::uint8_t> cw = dm::EncodeData(dm::UnitsFromCode(TildeBytes(bin), true), TEncoding::E_AUTO);
  EXPECT_EQ(cw.front(), 231);
  // Digits first stay ASCII digit pairs, then upper case switches to C40.
  const std::vector<std::uint8_t> mixed =
      dm::EncodeData(dm::UnitsFromCode(QStringLiteral("123456ABCDEFGHIJKLMNOPQR"), false), TEncoding::E_AUTO);
  ASSERT_GE(mixed.size(), 4u);
  // Each ASCII digit pair is 130 plus its value, so "12" becomes 142.
  EXPECT_EQ(mixed[0], 130 + 12);
  EXPECT_EQ(mixed[1], 130 + 34);
  EXPECT_EQ(mixed[2], 130 + 56);
  EXPECT_EQ(mixed[3], 230);
}

// E_AUTO follows the same look-ahead as libzint's fast mode, so the sizes agree; libzint's
// default (an optimal encodation) is never beaten, and E_ASCII matches it for plain digits.
TEST(Datamatrix, AutoSizesAgreeWithLibzint) {
  const QByteArray cases[] = {
      "SN-000123456",
      "ABC-12345-XYZ",
      "Order 4711, item 0815",
      "1234567890123456789012345678901234567890",
      "HELLO WORLD THIS IS AN UPPER CASE LABEL 123",
      "hello world this is a lower case label with numbers 0123",
      "Kalbrix Ltd., 42 Harbour Road, Unit 7B, Busan 48058, Republic of Korea",
      "ISA*00*0000000000*ZZ*SENDER>RECEIVER*T\r",
      "UNB+UNOA:1+SENDER:ZZ+RECEIVER:ZZ+240517:1200+0001'",
      "LOT:A1B2C3 EXP:2025-12-31 QTY:100 REF:PO-99887766",
  };
  for (const QByteArray& data : cases) {
    SCOPED_TRACE(data.toStdString());
    TDatamatrix sym;
    sym.SetEncoding(TEncoding::E_AUTO);
    sym.SetCode(QString::fromLatin1(data));
    sym.Prepare();
    // The sizes must match libzint's fast mode exactly. libzint's optimal mode may be smaller or
    // equal, never larger.
    const auto fast = Zint(data, 0, true);
    ASSERT_TRUE(fast);
    EXPECT_EQ(sym.Grid().Rows, fast->s->rows);
    EXPECT_EQ(sym.Grid().Cols, fast->s->width);
    const auto best = Zint(data, 0, false);
    ASSERT_TRUE(best);
    EXPECT_GE(sym.Grid().Rows, best->s->rows);
    ExpectDecodes(sym, data);
  }
  TDatamatrix digits;
  digits.SetCode(QStringLiteral("12345678901234567"));
  digits.Prepare();
  // For plain digits the default ASCII encoding is as small as libzint's optimal encoding.
  EXPECT_EQ(digits.Grid().Rows, Zint("12345678901234567", 0, false)->s->rows);
}

TEST(Datamatrix, RectangularPreferredSizeFallsBackToLargerSymbols) {
  TDatamatrix sym;
  sym.SetPreferredFormat(TFormat::C8X18);
  // 27 codewords do not fit C8X18, so the next rectangle that holds them, C16X36, is used.
  sym.SetCode(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));  // 27 ASCII codewords
  ExpectDecodes(sym, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(sym.CalculatedFormat(), TFormat::C16X36);
  sym.SetCode(QString(60, u'x'));  // beyond every rectangle: smallest square that holds it
  ExpectDecodes(sym, QByteArray(60, 'x'));
  EXPECT_EQ(sym.CalculatedFormat(), TFormat::C32X32);
}

TEST(Datamatrix, TooMuchDataPaintsOnlyTheBackground) {
  // 1600 letters, 4000 digits and an empty code all leave the grid empty and paint only the
  // background.
  for (const QString& code : {QString(1600, u'A'), QString(4000, u'7'), QString()}) {
    TDatamatrix sym;
    sym.SetCode(code);
    // Colours are stored as 0x00BBGGRR: 0x00FFFF is red 255, green 255, blue 0, which shows as
    // qRgb(255, 255, 0).
    sym.SetBackColor(0x00FFFF);  // yellow
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    sym.paintBarcode(p);
    p.end();
    EXPECT_TRUE(sym.Grid().Empty());
    EXPECT_EQ(sym.CalculatedFormat(), TFormat::AUTO);
    // With no symbol, CurrentX is only offset 0 plus margin 30.
    EXPECT_EQ(sym.CurrentX(), 30);
    for (int y = 0; y < 200; y += 7)
      for (int x = 0; x < 200; x += 7) ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 0));
    // An empty code also builds no grid, but only codes that failed to fit must set an error.
    if (!code.isEmpty()) {
      EXPECT_FALSE(sym.LastError().isEmpty());
    }
  }
  // The largest symbol still takes 1556 bytes in Base 256.
  TDatamatrix big;
  big.SetEncoding(TEncoding::E_BASE256);
  big.SetCode(QString(1555, u'z'));
  big.Prepare();
  EXPECT_EQ(big.CalculatedFormat(), TFormat::C144X144);
  big.SetCode(QString(1556, u'z'));
  big.Prepare();
  EXPECT_TRUE(big.Grid().Empty());
}

TEST(Datamatrix, PaintsEachModuleAsAWholePixelSquare) {
  TDatamatrix sym;
  sym.SetCode(QStringLiteral("Pixel check"));
  sym.SetPixelsDot(3);
  sym.SetMargin(5);
  sym.SetOffsetX(7);
  sym.SetOffsetY(2);
  sym.SetBarColor(0x0000FF);   // red
  sym.SetBackColor(0xFFFF00);  // cyan
  QImage img(150, 150, QImage::Format_RGB32);
  img.fill(Qt::black);
  sym.SetWidth(140);
  sym.SetHeight(140);
  QPainter p(&img);
  sym.paintBarcode(p);
  p.end();
  const dm::TModuleGrid& g = sym.Grid();
  ASSERT_FALSE(g.Empty());
  // The end position is offset + margin + modules * dot, for example 7 + 5 + Cols * 3.
  EXPECT_EQ(sym.CurrentX(), 7 + 5 + g.Cols * 3);
  EXPECT_EQ(sym.CurrentY(), 2 + 5 + g.Rows * 3);
  for (int r = 0; r < g.Rows; ++r)
    for (int c = 0; c < g.Cols; ++c)
      for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
          ASSERT_EQ(img.pixel(12 + c * 3 + dx, 7 + r * 3 + dy), g.Dark(r, c) ? qRgb(255, 0, 0) : qRgb(0, 255, 255))
              << r << "," << c;
  // The component's rectangle at the offsets is background, outside it untouched.
  EXPECT_EQ(img.pixel(7, 2), qRgb(0, 255, 255));
  // The 140 x 140 component at (7, 2) ends at pixel (146, 141). Pixels one step outside stay the
  // black fill.
  EXPECT_EQ(img.pixel(146, 141), qRgb(0, 255, 255));
  EXPECT_EQ(img.pixel(6, 1), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(147, 142), qRgb(0, 0, 0));
  // Finder pattern: solid left column and bottom row, alternating top row.
  for (int i = 0; i < g.Rows; ++i) EXPECT_TRUE(g.Dark(i, 0));
  for (int i = 0; i < g.Cols; ++i) EXPECT_TRUE(g.Dark(g.Rows - 1, i));
  // The top row alternates, starting dark at column 0.
  for (int i = 0; i < g.Cols; ++i) EXPECT_EQ(g.Dark(0, i), i % 2 == 0);
}

TEST(Datamatrix, AutoSizeStretchesTheSymbolOverTheComponent) {
  TDatamatrix sym;
  sym.SetCode(QStringLiteral("Stretch!"));  // 14 x 14
  sym.SetMargin(4);
  sym.SetPixelsDot(1);
  sym.SetWidth(220);
  sym.SetHeight(220);
  QImage img(220, 220, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  sym.paintBarcodeAutoSize(p);
  p.end();
  ASSERT_EQ(sym.Grid().Rows, 14);
  // The bitmap was (CurrentX + Margin) = 22 pixels: every module became 10 x 10.
  EXPECT_EQ(sym.CurrentX(), 18);
  for (int r = 0; r < 14; ++r)
    for (int c = 0; c < 14; ++c) {
      const QRgb expected = sym.Grid().Dark(r, c) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
      // The centre and both corners of each 10 x 10 block are checked, so each module must cover
      // its whole block.
      ASSERT_EQ(img.pixel(40 + c * 10 + 5, 40 + r * 10 + 5), expected);
      ASSERT_EQ(img.pixel(40 + c * 10, 40 + r * 10), expected);
      ASSERT_EQ(img.pixel(40 + c * 10 + 9, 40 + r * 10 + 9), expected);
    }
  EXPECT_EQ(mc::test::DecodeWithZXing(img, "DataMatrix").value_or("-"), QByteArray("Stretch!"));
  EXPECT_EQ(mc::test::DecodeWithDmtx(img).value_or("-"), QByteArray("Stretch!"));
  // Paint() with AutoFit does the same; without it the symbol keeps its module size.
  QImage img2(220, 220, QImage::Format_RGB32);
  QPainter p2(&img2);
  // AutoFit is still at its default of true here, so Paint must produce the same image as
  // paintBarcodeAutoSize.
  sym.Paint(p2);
  p2.end();
  EXPECT_EQ(img2, img);
  sym.SetAutoFit(false);
  QImage img3(220, 220, QImage::Format_RGB32);
  QPainter p3(&img3);
  sym.Paint(p3);
  p3.end();
  EXPECT_EQ(sym.CurrentX(), 18);
  // Without AutoFit the modules stay 1 pixel. Pixel (4, 4) is the first module, and (100, 100) is
  // past the 18-pixel symbol, inside the white background.
  EXPECT_EQ(img3.pixel(4, 4), sym.Grid().Dark(0, 0) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  EXPECT_EQ(img3.pixel(100, 100), qRgb(255, 255, 255));
}

TEST(Datamatrix, PrintPaintsAtThePositionAndResetsTheOffsets) {
  TDatamatrix sym;
  sym.SetCode(QStringLiteral("123456"));
  QImage img(300, 300, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  sym.Print(p, 50, 60);
  p.end();
  // Print draws at (50, 60) as if those were the offsets, then sets both offsets back to 0.
  EXPECT_EQ(sym.CurrentX(), 50 + 70);
  EXPECT_EQ(sym.CurrentY(), 60 + 70);
  EXPECT_EQ(sym.offsetX(), 0);
  EXPECT_EQ(sym.offsetY(), 0);
  // The bottom-left finder module lies at 50 + 30 across and 60 + 30 + 9 * 4 down.
  EXPECT_EQ(img.pixel(80, 90 + 9 * 4), qRgb(0, 0, 0));  // bottom-left module of the finder
  EXPECT_EQ(img.pixel(49, 59), qRgb(0, 0, 0));          // outside the component
}

TEST(Datamatrix, ChangesSetRebuildAndPaintingClearsIt) {
  TDatamatrix sym;
  QImage img(200, 200, QImage::Format_RGB32);
  QPainter p(&img);
  sym.paintBarcode(p);
  EXPECT_FALSE(sym.rebuild());
  const auto first = sym.Grid().Modules;
  sym.SetMargin(10);
  // Any property change, even the margin alone, sets rebuild again.
  EXPECT_TRUE(sym.rebuild());
  sym.paintBarcode(p);
  sym.SetEncoding(TEncoding::E_C40);
  EXPECT_TRUE(sym.rebuild());
  sym.paintBarcode(p);
  // The C40 encoding gives a different grid than the default ASCII encoding.
  EXPECT_NE(sym.Grid().Modules, first);
  const TFormat c40Format = sym.CalculatedFormat();
  // Without rebuild the last encoding is painted again.
  sym.SetCode(QStringLiteral("other"));
  // SetCode sets rebuild, so clearing it afterwards keeps the C40 grid and its format. In the
  // opposite order, the new code would be encoded.
  sym.SetRebuild(false);
  sym.paintBarcode(p);
  EXPECT_EQ(sym.CalculatedFormat(), c40Format);
  EXPECT_NE(c40Format, TFormat::C10X10);
  p.end();
}

TEST(Datamatrix, SetOptionByPublishedName) {
  TDatamatrix sym;
  // Names and enum values are matched without regard to case.
  EXPECT_TRUE(sym.SetOption(QStringLiteral("Encoding"), QStringLiteral("E_C40")));
  EXPECT_EQ(sym.Encoding(), TEncoding::E_C40);
  EXPECT_TRUE(sym.SetOption(QStringLiteral("encoding"), QStringLiteral("e_auto")));
  EXPECT_EQ(sym.Encoding(), TEncoding::E_AUTO);
  EXPECT_TRUE(sym.SetOption(QStringLiteral("PreferredFormat"), QStringLiteral("C16X48")));
  EXPECT_EQ(sym.PreferredFormat(), TFormat::C16X48);
  EXPECT_TRUE(sym.SetOption(QStringLiteral("PREFERREDFORMAT"), QStringLiteral("auto")));
  EXPECT_EQ(sym.PreferredFormat(), TFormat::AUTO);
  EXPECT_TRUE(sym.SetOption(QStringLiteral("PixelsDot"), QStringLiteral("3")));
  EXPECT_EQ(sym.PixelsDot(), 3);
  EXPECT_TRUE(sym.SetOption(QStringLiteral("Margin"), QStringLiteral("0")));
  EXPECT_EQ(sym.Margin(), 0);
  EXPECT_TRUE(sym.SetOption(QStringLiteral("ProcessTilde"), QStringLiteral("true")));
  EXPECT_TRUE(sym.ProcessTilde());
  EXPECT_TRUE(sym.SetOption(QStringLiteral("AutoFit"), QStringLiteral("0")));
  EXPECT_FALSE(sym.AutoFit());
  EXPECT_TRUE(sym.SetOption(QStringLiteral("BarColor"), QStringLiteral("#0000ff")));
  // "#0000ff" is blue, stored in the high byte, which gives 0xFF0000. "clYellow" and "$FFFFFF" are
  // also accepted.
  EXPECT_EQ(sym.BarColor(), 0xFF0000u);
  EXPECT_TRUE(sym.SetOption(QStringLiteral("BackColor"), QStringLiteral("clYellow")));
  EXPECT_EQ(sym.BackColor(), 0x00FFFFu);
  EXPECT_TRUE(sym.SetOption(QStringLiteral("BackColor"), QStringLiteral("$FFFFFF")));
  EXPECT_EQ(sym.BackColor(), mc::clWhite);
  EXPECT_TRUE(sym.SetOption(QStringLiteral("offsetX"), QStringLiteral("-4")));
  EXPECT_EQ(sym.offsetX(), -4);
  EXPECT_TRUE(sym.SetOption(QStringLiteral("Code"), QStringLiteral("A=B")));
  EXPECT_EQ(sym.Code(), QStringLiteral("A=B"));
  EXPECT_TRUE(sym.SetOption(QStringLiteral("rebuild"), QStringLiteral("false")));
  EXPECT_FALSE(sym.rebuild());

  // These are rejected: unknown enum values, sizes not in the table, non-positive or non-numeric
  // dots, a negative margin, a bad boolean or colour, the read-only CalculatedFormat and CurrentX,
  // and unknown or empty names.
  const std::pair<const char*, const char*> bad[] = {
      {"Encoding", "E_X12"},      {"Encoding", ""},         {"PreferredFormat", "C10X12"}, {"PreferredFormat", "C8X8"},
      {"PixelsDot", "0"},         {"PixelsDot", "-2"},      {"PixelsDot", "four"},         {"Margin", "-1"},
      {"ProcessTilde", "maybe"},  {"BarColor", "notacolour"}, {"CalculatedFormat", "C10X10"}, {"CurrentX", "5"},
      {"Colour", "red"},          {"", "1"},
  };
  for (const auto& [name, value] : bad) {
    EXPECT_FALSE(sym.SetOption(QString::fromLatin1(name), QString::fromLatin1(value))) << name << "=" << value;
  }
  // Rejected options leave the values set earlier unchanged.
  EXPECT_EQ(sym.PixelsDot(), 3);
  EXPECT_EQ(sym.Encoding(), TEncoding::E_AUTO);
}

TEST(Datamatrix, OutOfRangeSettersAreClamped) {
  TDatamatrix sym;
  // Out-of-range values are clamped: the dot size becomes 1 and the margin becomes 0.
  sym.SetPixelsDot(0);
  EXPECT_EQ(sym.PixelsDot(), 1);
  sym.SetMargin(-5);
  EXPECT_EQ(sym.Margin(), 0);
  sym.SetCode(QStringLiteral("margin zero"));
  sym.SetPixelsDot(3);
  ExpectDecodes(sym, "margin zero");  // the readers get their quiet zone from the helper
  // A huge module size does not try to build a giant bitmap.
  sym.SetPixelsDot(100000);
  sym.SetWidth(50);
  sym.SetHeight(50);
  QImage img(50, 50, QImage::Format_RGB32);
  QPainter p(&img);
  sym.paintBarcodeAutoSize(p);
  p.end();
  // The centre pixel only has to be the white background; nothing else about the output is
  // required.
  EXPECT_EQ(img.pixel(25, 25), qRgb(255, 255, 255));
}
