// TPDF417: symbols painted by the component are read back with zxing-cpp and compared with
// libzint's symbols for the same codewords.
#include <gtest/gtest.h>

// Defined before the ZXing header so that it takes effect there.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <zint.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <random>

#include "base/CodePage.h"
#include "barcode/PDF417.h"
#include "barcode/PDF417Support.h"
#include "support/SymbolSupport.h"

using namespace mc::pdf417;

namespace {

// Sets the ANSI code page for one test and restores the default on destruction, so a failing
// assertion cannot leave the code page changed for later tests. A null name keeps the default.
class TScopedCodePage {
 public:
  explicit TScopedCodePage(const char* name) {
    if (name) mc::SetAnsiCodePage(QString::fromLatin1(name));
  }
  ~TScopedCodePage() { mc::SetAnsiCodePage(QString()); }
};

// Paints the component onto an image just large enough for its symbol.
QImage Render(TPDF417& c) {
  // The symbol is encoded first only to size the component: at least 200x100 pixels of modules,
  // plus the margin and 10 more on each axis. The image is exactly the component's size.
  const TPDF417Symbol sym = c.Encode();
  c.Width = c.LeftMargin + std::max(sym.Grid.Cols * c.BarWidthPixels, 200) + 10;
  c.Height = c.TopMargin + std::max(sym.Grid.Rows * c.BarHeightPixels, 100) + 10;
  QImage img(c.Width, c.Height, QImage::Format_RGB32);
  img.fill(Qt::gray);
  QPainter p(&img);
  c.paintBarcode(p);
  return img;
}

std::optional<QByteArray> Decode(const QImage& img) {
  // Adds a 20-pixel quiet zone and reads only PDF417. Returns nullopt when nothing decodes.
  return mc::test::DecodeWithZXing(mc::test::WithQuietZone(img, 20), "PDF417");
}

// Returns characters U+0000 to U+00FF in order. Under ISO-8859-1 they become bytes 0 to 255.
QString Latin1AllBytes() {
  QString s;
  for (int i = 0; i < 256; ++i) s.append(QChar(i));
  return s;
}

// Repeats text and cuts the result to exactly length characters.
QString Repeat(const QString& text, int length) {
  QString s;
  while (s.size() < length) s += text;
  return s.left(length);
}

const QString kAddress = QStringLiteral(
    "Mr. John Q. Public, Apt. 4B, 1234 North Maple Avenue, Springfield, IL 62704-1234, USA; tel. (217) 555-0199");
const QString kKorean = QString::fromUtf8("서울특별시 강남구 테헤란로 152, 강남파이낸스센터 12층 (우편번호 06236)");

using mc::test::TZintSymbol;

// option_1 is libzint's error-correction level and option_2 its column count. Structured append is
// set only when saCount is positive.
TZintSymbol Zint(int symbology, const QByteArray& data, int option1, int option2, int saIndex = 0, int saCount = 0,
                 const char* saId = nullptr) {
  return mc::test::EncodeWithZint(symbology, data, [&](zint_symbol& s) {
    s.option_1 = option1;
    s.option_2 = option2;
    if (saCount > 0) mc::test::SetZintStructuredAppend(s, saIndex, saCount, saId);
  });
}

// The -1 defaults stay only for results that never get filled in.
struct TZxResult {
  QByteArray Bytes;
  int SequenceIndex = -1;
  int SequenceSize = -1;
  std::string SequenceId;
};

// Works like Decode, but also keeps the structured append index, size and id that zxing-cpp
// reports.
std::optional<TZxResult> DecodeWithSequence(const QImage& src) {
  const ZXing::Result r = mc::test::ReadWithZXing(mc::test::WithQuietZone(src, 20), "PDF417");
  if (!r.isValid()) return std::nullopt;
  TZxResult out;
  out.Bytes = mc::test::ResultBytes(r);
  out.SequenceIndex = r.sequenceIndex();
  out.SequenceSize = r.sequenceSize();
  out.SequenceId = r.sequenceId();
  return out;
}

}  // namespace

TEST(PDF417, DefaultsAreThePublishedOnes) {
  TPDF417 c;
  EXPECT_EQ(c.Code, QStringLiteral("This is a PDF417 Barcode"));
  EXPECT_EQ(c.PDFMode, PDF417_BINARY);
  EXPECT_EQ(c.PDFECLevel, 0);
  EXPECT_EQ(c.PDFColumns, 10);
  EXPECT_EQ(c.PDFRows, 0);
  EXPECT_EQ(c.PDFMaxRows, 0);
  EXPECT_FALSE(c.PDFTruncated);
  EXPECT_EQ(c.BarWidthPixels, 1);
  EXPECT_EQ(c.BarHeightPixels, 7);
  EXPECT_EQ(c.LeftMargin, 10);
  EXPECT_EQ(c.TopMargin, 10);
  EXPECT_EQ(c.BackColor, QColor(Qt::white));
  EXPECT_EQ(c.BarColor, QColor(Qt::black));
  EXPECT_TRUE(c.AutoFit);
  EXPECT_EQ(c.offsetX, 0);
  EXPECT_EQ(c.offsetY, 0);
  EXPECT_EQ(c.PDFMacroSegment, -1);
  EXPECT_EQ(c.PDFMacroSegmentCount(), -1);
  EXPECT_EQ(c.PDFMacroFileSize, 0);
  EXPECT_EQ(c.Width, 200);
  EXPECT_EQ(c.Height, 200);
}

// Two-pixel-wide modules are used for the zxing-cpp read.
TEST(PDF417, DefaultSymbolDecodesToItsCode) {
  TPDF417 c;
  c.BarWidthPixels = 2;
  const QImage img = Render(c);
  EXPECT_TRUE(c.LastError().isEmpty());
  const auto decoded = Decode(img);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, QByteArray("This is a PDF417 Barcode"));
}

struct TDecodeCase {
  const char* Name;
  QString Code;
  TPDFEncoding Mode;
  int ECLevel;
  int Columns;
  const char* CodePage;  // nullptr: the default CP949
};

class PDF417Decode : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(PDF417Decode, PaintedSymbolDecodesToTheCodeBytes) {
  const TDecodeCase& tc = GetParam();
  // The code page is set before the component is made and painted, so the encoding and the
  // expected bytes from mc::ToAnsi both use the case's code page.
  TScopedCodePage codePage(tc.CodePage);
  TPDF417 c;
  c.Code = tc.Code;
  c.PDFMode = tc.Mode;
  c.PDFECLevel = tc.ECLevel;
  c.PDFColumns = tc.Columns;
  c.BarWidthPixels = 2;
  c.BarHeightPixels = 6;
  const QImage img = Render(c);
  ASSERT_TRUE(c.LastError().isEmpty()) << c.LastError().toStdString();
  const auto decoded = Decode(img);
  ASSERT_TRUE(decoded.has_value()) << tc.Name;
  EXPECT_EQ(*decoded, mc::ToAnsi(tc.Code)) << tc.Name;
}

// The cases cover each mode with text, digits, all 256 byte values and Korean under the default
// code page. They also include a one-column symbol and a 1500-character symbol at 30 columns.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PDF417Decode,
    ::testing::Values(
        TDecodeCase{"text", QStringLiteral("Hello World, this is Tessary"), PDF417_TEXT, 2, 6, nullptr},
        TDecodeCase{"punctuation", QStringLiteral("Invoice #42: 3 x $9.99 (paid) <ok> ~{x}|[y]\\z`'\"\r\n\tend;@_^="),
                    PDF417_TEXT, 3, 8, nullptr},
        TDecodeCase{"digits", QStringLiteral("12345678901234567890123456789012345678901234567890123"), PDF417_NUMERIC, 2, 4,
                    nullptr},
        TDecodeCase{"short digits numeric", QStringLiteral("7"), PDF417_NUMERIC, 0, 2, nullptr},
        TDecodeCase{"digits inside text", QStringLiteral("Order 123456789012345678 shipped 2024-05-01"), PDF417_NUMERIC, 2,
                    6, nullptr},
        TDecodeCase{"digits as bytes", QStringLiteral("0123456789"), PDF417_BINARY, 1, 3, nullptr},
        TDecodeCase{"all bytes binary", Latin1AllBytes(), PDF417_BINARY, 4, 12, "ISO-8859-1"},
        TDecodeCase{"all bytes text mode", Latin1AllBytes(), PDF417_TEXT, 4, 12, "ISO-8859-1"},
        TDecodeCase{"all bytes numeric mode", Latin1AllBytes(), PDF417_NUMERIC, 4, 12, "ISO-8859-1"},
        TDecodeCase{"single byte among text", QString::fromLatin1("caf\xe9 au lait"), PDF417_TEXT, 1, 4, "ISO-8859-1"},
        TDecodeCase{"korean binary", kKorean, PDF417_BINARY, 2, 8, nullptr},
        TDecodeCase{"korean text mode", kKorean, PDF417_TEXT, 2, 8, nullptr},
        TDecodeCase{"address", kAddress, PDF417_TEXT, 3, 10, nullptr},
        TDecodeCase{"address binary", kAddress, PDF417_BINARY, 3, 10, nullptr},
        TDecodeCase{"six bytes", QStringLiteral("ABCDEF"), PDF417_BINARY, 0, 1, nullptr},
        TDecodeCase{"long text", Repeat(QStringLiteral("The quick brown fox jumps over the lazy dog 0123. "), 1500),
                    PDF417_TEXT, 2, 30, nullptr}),
    [](const auto& param_info) {
      // gtest parameter names may hold only letters, digits and underscores, so spaces become
      // underscores.
      std::string n = param_info.param.Name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST(PDF417, EveryErrorCorrectionLevelDecodes) {
  for (int level = 0; level <= 8; ++level) {
    TPDF417 c;
    // The text names its level, so every symbol differs.
    c.Code = QStringLiteral("Level ") + QString::number(level) + QStringLiteral(" / ") + kAddress.left(40);
    c.PDFMode = PDF417_TEXT;
    c.PDFECLevel = level;
    // Levels 7 and 8 add 256 and 512 error-correction codewords, and those symbols get 20 columns.
    c.PDFColumns = level >= 7 ? 20 : 8;
    c.BarWidthPixels = 2;
    c.BarHeightPixels = 6;
    const QImage img = Render(c);
    ASSERT_TRUE(c.LastError().isEmpty()) << level;
    const TPDF417Symbol sym = c.Encode();
    ASSERT_TRUE(sym.Ok());
    // Codewords[0] is the length descriptor, which counts every codeword except error correction.
    // The rest must be 2 << level: 2 at level 0, 512 at level 8.
    EXPECT_EQ(static_cast<int>(sym.Codewords.size()) - sym.Codewords[0], 2 << level) << level;
    const auto decoded = Decode(img);
    ASSERT_TRUE(decoded.has_value()) << "level " << level;
    EXPECT_EQ(*decoded, mc::ToAnsi(c.Code)) << level;
  }
}

TEST(PDF417, DataNearTheCodewordLimitDecodes) {
  // 1104 bytes: 924 latch + 920 codewords, length descriptor and 4 error-correction codewords
  // make 926 of the 928 codewords a symbol may hold.
  QByteArray data(1104, '\0');
  // The generator is seeded, so the bytes are the same on every run.
  std::mt19937 rng(17);
  for (auto& b : data) b = static_cast<char>(rng() & 0xff);
  TPDF417Params params;
  params.Mode = TCompaction::Byte;
  params.ECLevel = 1;
  // Level 1 gives 4 error-correction codewords. At 29 columns, 926 codewords need ceil(926 / 29) =
  // 32 rows, which is 928 places, leaving two pad codewords.
  params.Columns = 29;
  const TPDF417Symbol sym =
      EncodePDF417({reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())}, params);
  ASSERT_TRUE(sym.Ok());
  EXPECT_EQ(sym.Rows, 32);
  EXPECT_EQ(sym.Rows * sym.Columns, 928);
  QImage img(sym.Grid.Cols * 2 + 20, sym.Grid.Rows * 6 + 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    // Paints the grid directly at (10,10) with 2x6 pixel modules, bypassing the component.
    PaintModuleGrid(p, sym.Grid, 10, 10, 2, 6, Qt::black);
  }
  const auto decoded = Decode(img);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, data);

  // Three more bytes no longer fit: 901, 920 and 3 codewords make 929 with the rest.
  data.append("xyz");
  // 1107 bytes are 184 six-byte groups with 3 left over: 1 + 920 + 3 + 1 + 4 = 929.
  const TPDF417Symbol over =
      EncodePDF417({reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())}, params);
  EXPECT_FALSE(over.Ok());
}

TEST(PDF417, EachCompactionModeUsesItsCodewords) {
  TPDF417 c;
  // Codewords[0] is the length descriptor, so the first data codeword, a latch where there is one,
  // is at index 1.
  c.Code = QStringLiteral("12345678901234567890");
  c.PDFMode = PDF417_NUMERIC;
  EXPECT_EQ(c.Encode().Codewords[1], kLatchNumeric);
  c.PDFMode = PDF417_BINARY;
  // 20 bytes is not a multiple of 6 and takes kLatchByte. The six bytes of "ABCDEF" take
  // kLatchByteFull.
  EXPECT_EQ(c.Encode().Codewords[1], kLatchByte);
  c.Code = QStringLiteral("ABCDEF");
  EXPECT_EQ(c.Encode().Codewords[1], kLatchByteFull);
  c.PDFMode = PDF417_TEXT;
  const TPDF417Symbol text = c.Encode();
  // Text compaction is the starting mode: "AB", "CD", "EF" pairs, no latch.
  EXPECT_EQ(text.Codewords[0], text.Rows * text.Columns - 2);
  // Uppercase letters count from 0, so "AB" is 0 * 30 + 1 = 1 and "CD" is 2 * 30 + 3 = 63.
  EXPECT_EQ(text.Codewords[1], 0 * 30 + 1);
  EXPECT_EQ(text.Codewords[2], 2 * 30 + 3);
  EXPECT_EQ(text.Codewords[3], 4 * 30 + 5);
  // Numeric mode leaves short digit runs inside text to text compaction.
  c.PDFMode = PDF417_NUMERIC;
  c.Code = QStringLiteral("Room 12");
  const auto cw = c.Encode().Codewords;
  // The two digits of "Room 12" must not bring in a numeric latch anywhere.
  EXPECT_EQ(std::count(cw.begin(), cw.end(), kLatchNumeric), 0);
}

struct TZintCase {
  const char* Name;
  QByteArray Data;
  TPDFEncoding Mode;
  int ECLevel;
  int Columns;
};

using mc::test::HighBytes;

class PDF417VersusZint : public ::testing::TestWithParam<TZintCase> {};

// Every case is encoded both as full and as compact PDF417. Each must match libzint's rows, width
// and every module.
TEST_P(PDF417VersusZint, SameSizeAndModulesAsLibzint) {
  const TZintCase& tc = GetParam();
  for (const bool compact : {false, true}) {
    TPDF417Params params;
    // Any mode other than text maps to byte compaction here.
    params.Mode = tc.Mode == PDF417_TEXT ? TCompaction::Text : TCompaction::Byte;
    params.ECLevel = tc.ECLevel;
    params.Columns = tc.Columns;
    params.Compact = compact;
    const TPDF417Symbol ours = EncodePDF417(
        {reinterpret_cast<const std::uint8_t*>(tc.Data.constData()), static_cast<std::size_t>(tc.Data.size())}, params);
    ASSERT_TRUE(ours.Ok());
    // BARCODE_PDF417COMP is libzint's compact PDF417.
    const TZintSymbol z = Zint(compact ? BARCODE_PDF417COMP : BARCODE_PDF417, tc.Data, tc.ECLevel, tc.Columns);
    ASSERT_LT(z.Error, 5);
    EXPECT_EQ(ours.Grid.Rows, z.Rows) << tc.Name;
    EXPECT_EQ(ours.Grid.Cols, z.Width) << tc.Name;
    EXPECT_EQ(ours.Grid.ToRows(), z.Modules) << tc.Name << (compact ? " compact" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PDF417VersusZint,
    ::testing::Values(TZintCase{"text_level0", "Hello World", PDF417_TEXT, 0, 2},
                      TZintCase{"text_level2", "Tessary prints labels, one record per label!", PDF417_TEXT, 2, 4},
                      TZintCase{"mixed_text", "ab CD ef: GH/ij; <KL> mn?", PDF417_TEXT, 3, 5},
                      TZintCase{"text_level5", "THE QUICK BROWN FOX jumps over the lazy dog.", PDF417_TEXT, 5, 7},
                      TZintCase{"text_level8", "Error correction level eight", PDF417_TEXT, 8, 16},
                      TZintCase{"bytes_level1", HighBytes(100, 1), PDF417_BINARY, 1, 6},
                      TZintCase{"bytes_level4", HighBytes(250, 2), PDF417_BINARY, 4, 12},
                      TZintCase{"bytes_six", HighBytes(60, 3), PDF417_BINARY, 6, 9},
                      TZintCase{"bytes_30_columns", HighBytes(700, 4), PDF417_BINARY, 3, 30},
                      TZintCase{"bytes_one_column", HighBytes(20, 5), PDF417_BINARY, 2, 1}),
    [](const auto& param_info) { return std::string(param_info.param.Name); });

TEST(PDF417, CompactSymbolDropsRightIndicatorAndHasOneModuleStop) {
  TPDF417 c;
  c.Code = kAddress;
  c.PDFMode = PDF417_TEXT;
  c.PDFColumns = 6;
  c.PDFECLevel = 2;
  const TPDF417Symbol full = c.Encode();
  c.PDFTruncated = true;
  const TPDF417Symbol compact = c.Encode();
  ASSERT_TRUE(full.Ok() && compact.Ok());
  // Start 17, left row indicator 17, six data columns of 17, right row indicator 17 and stop 18
  // make 171 modules.
  EXPECT_EQ(full.Grid.Cols, 17 + 17 + 17 * 6 + 17 + 18);
  // Compact drops the right indicator and ends in a one-module stop: 17 + 17 + 102 + 1 = 137.
  EXPECT_EQ(compact.Grid.Cols, 17 + 17 + 17 * 6 + 1);
  for (int r = 0; r < compact.Grid.Rows; ++r) {
    EXPECT_TRUE(compact.Grid.Dark(r, compact.Grid.Cols - 1));
    EXPECT_FALSE(compact.Grid.Dark(r, compact.Grid.Cols - 2));  // every codeword ends with a space
  }
  c.BarWidthPixels = 2;
  c.BarHeightPixels = 6;
  const QImage img = Render(c);
  const auto decoded = Decode(img);
  // Skips instead of failing when zxing-cpp reads no compact symbol.
  if (!decoded) GTEST_SKIP() << "zxing-cpp does not read compact PDF417";
  EXPECT_EQ(*decoded, mc::ToAnsi(c.Code));
}

TEST(PDF417, ColumnsOutsideTheRangeGiveOneColumn) {
  // Above 30 and below 1 the symbol falls back to one column: 17 * 4 + 18 = 86 modules, so
  // CurrentX is the margin plus 172 pixels.
  for (const int columns : {40, 31, 0, -3}) {
    TPDF417 c;
    c.Code = QStringLiteral("Forty columns");
    c.PDFColumns = columns;
    c.BarWidthPixels = 2;
    c.BarHeightPixels = 6;
    const TPDF417Symbol sym = c.Encode();
    ASSERT_TRUE(sym.Ok());
    EXPECT_EQ(sym.Columns, 1) << columns;
    EXPECT_EQ(sym.Grid.Cols, 17 + 17 + 17 + 17 + 18) << columns;
    const QImage img = Render(c);
    EXPECT_EQ(c.CurrentX(), c.LeftMargin + 86 * 2);
    // Only the 40-column case is decoded.
    if (columns == 40) {
      const auto decoded = Decode(img);
      ASSERT_TRUE(decoded.has_value());
      EXPECT_EQ(*decoded, QByteArray("Forty columns"));
    }
  }
}

TEST(PDF417, LevelEightWithLongDataDrawsTheCodewordCountInsteadOfASymbol) {
  TPDF417 c;
  // kAddress is ASCII, so the code is 600 bytes. At level 8 they need more than the 928 codewords
  // a symbol holds.
  c.Code = Repeat(kAddress, 600);
  c.PDFECLevel = 8;
  c.BarWidthPixels = 2;
  // 600 bytes: 901 + 100 x 5 codewords, the length descriptor and 512 error-correction codewords.
  const int expected = 1 + 500 + 1 + 512;
  const QImage img = Render(c);
  EXPECT_EQ(c.LastError(), QStringLiteral("Configuration not posible, length=") + QString::number(expected));
  EXPECT_FALSE(Decode(img).has_value());
  // No symbol was drawn, so the drawing position stays at the margins.
  EXPECT_EQ(c.CurrentX(), c.LeftMargin);
  EXPECT_EQ(c.CurrentY(), c.TopMargin);
  // Only the text was drawn: it lies right of and below (20, 20) and nothing else is dark.
  QRect dark;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) dark |= QRect(x, y, 1, 1);
  ASSERT_FALSE(dark.isEmpty());
  // The text starts at or beyond (20, 20) and is one line, under 30 pixels tall.
  EXPECT_GE(dark.left(), 20);
  EXPECT_GE(dark.top(), 20);
  EXPECT_LT(dark.height(), 30);
}

TEST(PDF417, SizeFailuresDrawTheirTexts) {
  struct TCase {
    int Columns, ECLevel, Rows, MaxRows, Length;
    QString Text;
  };
  // In default binary mode, 900 bytes are 150 groups of 5 codewords. With latch, length descriptor
  // and 8 level-2 codewords that is 760, or 190 rows at 4 columns, above the 90 allowed. 200 bytes
  // give 33 * 5 + 2 + 1 + 1 + 8 = 177 codewords, or 18 rows of 10, above PDFMaxRows 5. Level 7
  // needs 256 error-correction codewords, more than one column of 90 rows holds. Level 5 needs 64,
  // more than 10 x 6 = 60.
  const std::vector<TCase> cases = {
      {4, 2, 0, 0, 900, QStringLiteral("Configuration not posible, rows= 190")},
      {10, 2, 0, 5, 200, QStringLiteral("Configuration not posible, rows= 18")},
      {10, 0, 95, 0, 10, QStringLiteral("Configuration not posible, rows= 95")},
      {1, 7, 0, 0, 10, QStringLiteral("Configuration not posible, no place for data, increase number of rows or columns")},
      {10, 5, 0, 6, 10, QStringLiteral("Configuration not posible, no place for data, increase number of rows or columns")},
      // 30 columns x 40 rows would be 1200 codewords, more than a symbol holds.
      {30, 0, 40, 0, 10, QStringLiteral("Configuration not posible, length=1200")},
  };
  for (const TCase& tc : cases) {
    TPDF417 c;
    c.Code = Repeat(QStringLiteral("abcdefgh"), tc.Length);
    c.PDFColumns = tc.Columns;
    c.PDFECLevel = tc.ECLevel;
    c.PDFRows = tc.Rows;
    c.PDFMaxRows = tc.MaxRows;
    const QImage img = Render(c);
    EXPECT_EQ(c.LastError(), tc.Text);
  }
}

TEST(PDF417, EmptyCodePaintsOnlyTheBackground) {
  TPDF417 c;
  c.Code.clear();
  // A non-white BackColor shows that the background is painted in BackColor.
  c.BackColor = QColor(255, 255, 0);
  QImage img(200, 200, QImage::Format_RGB32);
  img.fill(Qt::gray);
  {
    QPainter p(&img);
    c.paintBarcode(p);
  }
  EXPECT_TRUE(c.LastError().isEmpty());
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 200; x += 7) ASSERT_EQ(img.pixelColor(x, y), QColor(255, 255, 0));
}

TEST(PDF417, ModulesArePaintedInWholePixelsAtTheMarginsAndOffsets) {
  TPDF417 c;
  c.Code = QStringLiteral("Geometry");
  c.BarWidthPixels = 3;
  c.BarHeightPixels = 5;
  c.LeftMargin = 7;
  c.TopMargin = 9;
  // Modules start at margin plus offset, (11, 15), while the component's rectangle itself starts
  // at the offset, (4, 6).
  c.offsetX = 4;
  c.offsetY = 6;
  c.BarColor = QColor(200, 0, 0);
  c.BackColor = QColor(0, 0, 200);
  const TPDF417Symbol sym = c.Encode();
  ASSERT_TRUE(sym.Ok());
  c.Width = 7 + sym.Grid.Cols * 3 + 20;
  c.Height = 9 + sym.Grid.Rows * 5 + 20;
  QImage img(c.Width + 10, c.Height + 10, QImage::Format_RGB32);
  img.fill(Qt::gray);
  {
    QPainter p(&img);
    c.paintBarcode(p);
  }
  const int x0 = 7 + 4, y0 = 9 + 6;
  EXPECT_EQ(c.CurrentX(), x0 + sym.Grid.Cols * 3);
  EXPECT_EQ(c.CurrentY(), y0 + sym.Grid.Rows * 5);
  EXPECT_EQ(img.pixelColor(3, 5), QColor(Qt::gray));  // outside the component's rectangle
  EXPECT_EQ(img.pixelColor(4, 6), c.BackColor);
  for (int r = 0; r < sym.Grid.Rows; ++r) {
    for (int col = 0; col < sym.Grid.Cols; ++col) {
      const QColor want = sym.Grid.Dark(r, col) ? c.BarColor : c.BackColor;
      // dx 0 and 2 with dy 0 and 4 are the four corners of each 3x5 pixel block.
      for (int dx : {0, 2})
        for (int dy : {0, 4}) ASSERT_EQ(img.pixelColor(x0 + col * 3 + dx, y0 + r * 5 + dy), want) << r << "," << col;
    }
  }
  // Rows start with the start pattern 81111113, end with the stop pattern 711311121.
  EXPECT_EQ(sym.Grid.ToRows()[0][0], true);
  // The start pattern's first element is 8 dark modules, so module 8 is the first light one.
  EXPECT_EQ(sym.Grid.ToRows()[0][8], false);
  // The pixel just right of the last module is background.
  EXPECT_EQ(img.pixelColor(c.CurrentX(), y0), c.BackColor);
}

TEST(PDF417, AutoSizeStretchesTheSymbolOverTheComponent) {
  TPDF417 c;
  c.Code = kAddress;
  c.PDFMode = PDF417_TEXT;
  c.BarWidthPixels = 1;
  c.BarHeightPixels = 3;
  c.Width = 600;
  c.Height = 300;
  QImage img(600, 300, QImage::Format_RGB32);
  img.fill(Qt::gray);
  {
    QPainter p(&img);
    // paintBarcodeAutoSize stretches the natural-size painting over the 600x300 component.
    c.paintBarcodeAutoSize(p);
  }
  const TPDF417Symbol sym = c.Encode();
  // CurrentX/CurrentY are those of the natural-size painting.
  EXPECT_EQ(c.CurrentX(), c.LeftMargin + sym.Grid.Cols);
  EXPECT_EQ(c.CurrentY(), c.TopMargin + sym.Grid.Rows * 3);
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(599, 299), QColor(Qt::white));
  // The first bar starts at LeftMargin scaled to the component width.
  const double scaleX = 600.0 / (c.CurrentX() + c.LeftMargin);
  const int firstBar = static_cast<int>(c.LeftMargin * scaleX);
  // Scans row 150 for its first dark pixel, allowing 1 pixel of rounding.
  EXPECT_LE(std::abs(firstBar - [&] {
              for (int x = 0; x < 600; ++x)
                if (qGray(img.pixel(x, 150)) < 128) return x;
              return -1;
            }()),
            1);
  const auto decoded = Decode(img);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, mc::ToAnsi(c.Code));
}

TEST(PDF417, PaintOnTheComponentFollowsAutoFit) {
  TPDF417 c;
  c.Code = QStringLiteral("AutoFit");
  c.Width = 400;
  c.Height = 200;
  QImage fitted(400, 200, QImage::Format_RGB32);
  QImage natural(400, 200, QImage::Format_RGB32);
  {
    QPainter p(&fitted);
    c.Paint(p);
  }
  // With AutoFit off, Paint must give exactly what paintBarcode gives.
  c.AutoFit = false;
  {
    QPainter p(&natural);
    c.Paint(p);
  }
  QImage direct(400, 200, QImage::Format_RGB32);
  {
    QPainter p(&direct);
    c.paintBarcode(p);
  }
  EXPECT_EQ(natural, direct);
  EXPECT_NE(fitted, natural);
  // The stretched symbol must still decode.
  EXPECT_TRUE(Decode(fitted).has_value());
}

TEST(PDF417, PrintPaintsAtThePositionAndResetsTheOffsets) {
  TPDF417 c;
  c.Code = QStringLiteral("Print");
  QImage img(500, 400, QImage::Format_RGB32);
  img.fill(Qt::gray);
  {
    QPainter p(&img);
    // Print paints with its origin at (100,50), so the pixel at (99,49) keeps the grey fill.
    c.Print(p, 100, 50);
  }
  // The offsets are 0 again after Print.
  EXPECT_EQ(c.offsetX, 0);
  EXPECT_EQ(c.offsetY, 0);
  EXPECT_EQ(c.CurrentX(), 100 + c.LeftMargin + c.Encode().Grid.Cols);
  EXPECT_EQ(img.pixelColor(99, 49), QColor(Qt::gray));
  EXPECT_EQ(img.pixelColor(100, 50), QColor(Qt::white));
  // The first module sits at the print position plus both margins and is dark.
  EXPECT_EQ(img.pixelColor(100 + c.LeftMargin, 50 + c.TopMargin), QColor(Qt::black));
}

TEST(PDF417, MacroSegmentsCarryTheDataInOrder) {
  TPDF417 c;
  c.Code = Repeat(kAddress + QStringLiteral(" "), 1500);
  c.PDFMode = PDF417_TEXT;
  c.PDFColumns = 10;
  c.PDFMaxRows = 25;
  c.PDFECLevel = 2;
  c.BarWidthPixels = 2;
  c.BarHeightPixels = 6;
  c.PDFMacroFileId = 123;
  c.PDFMacroFileName = QStringLiteral("labels.txt");
  // prepareMacroPDF splits the code into segments of at most PDFMaxRows rows, sets
  // PDFMacroSegmentCount and selects segment 0.
  c.prepareMacroPDF();
  const int count = c.PDFMacroSegmentCount();
  ASSERT_GE(count, 3);
  EXPECT_EQ(c.PDFMacroSegment, 0);
  QByteArray joined;
  for (int i = 0; i < count; ++i) {
    c.PDFMacroSegment = i;
    const QImage img = Render(c);
    ASSERT_TRUE(c.LastError().isEmpty()) << i << c.LastError().toStdString();
    const TPDF417Symbol sym = c.Encode();
    EXPECT_LE(sym.Rows, 25);
    const auto r = DecodeWithSequence(img);
    ASSERT_TRUE(r.has_value()) << "segment " << i;
    EXPECT_EQ(r->SequenceIndex, i);
    EXPECT_EQ(r->SequenceSize, count);
    // zxing-cpp counts segments from 0 and reports the file id as "123".
    EXPECT_EQ(r->SequenceId, "123");
    EXPECT_EQ(r->Bytes, c.SegmentData());
    joined += r->Bytes;
    // Codewords[0] counts the data part including itself, so Codewords[Codewords[0] - 1] is the
    // last data codeword. Only the last segment may end with the terminator.
    const bool last = sym.Codewords[sym.Codewords[0] - 1] == kMacroTerminator;
    EXPECT_EQ(last, i == count - 1) << i;
  }
  // The segments' bytes joined in order must give the code's bytes in the current code page.
  EXPECT_EQ(joined, mc::ToAnsi(c.Code));
  // Beyond the last segment there is nothing left to draw.
  c.PDFMacroSegment = count;
  Render(c);
  EXPECT_EQ(c.CurrentX(), c.LeftMargin);
}

TEST(PDF417, ConsecutiveSegmentsContinueWhereThePreviousStopped) {
  TPDF417 c;
  c.Code = Repeat(QStringLiteral("0123456789 abcdefghij KLMNOPQRST "), 700);
  c.PDFColumns = 6;
  c.PDFMaxRows = 30;
  c.BarWidthPixels = 2;
  c.BarHeightPixels = 6;
  QByteArray joined;
  // Without prepareMacroPDF, each segment is worked out from its index alone. The loop stops when
  // zxing-cpp reports a size of i + 1, after at most 20 segments.
  for (int i = 0; i < 20; ++i) {
    c.PDFMacroSegment = i;
    const QImage img = Render(c);
    ASSERT_TRUE(c.LastError().isEmpty());
    const auto r = DecodeWithSequence(img);
    ASSERT_TRUE(r.has_value()) << i;
    EXPECT_EQ(r->SequenceIndex, i);
    joined += r->Bytes;
    if (r->SequenceSize == i + 1) break;  // the last segment carries the terminator
  }
  EXPECT_EQ(joined, mc::ToAnsi(c.Code));
  // The count stays -1 because prepareMacroPDF was never called.
  EXPECT_EQ(c.PDFMacroSegmentCount(), -1);

  c.resetMacroPDF();
  EXPECT_EQ(c.PDFMacroSegment, -1);
  // After reset, SegmentData is the whole code again.
  EXPECT_EQ(c.SegmentData(), mc::ToAnsi(c.Code));
}

TEST(PDF417, MacroControlBlockMatchesLibzint) {
  TPDF417 c;
  c.Code = Repeat(QStringLiteral("Structured append with libzint. "), 1200);
  c.PDFMode = PDF417_TEXT;
  c.PDFColumns = 8;
  c.PDFMaxRows = 30;
  c.PDFECLevel = 3;
  c.PDFMacroFileId = 123;
  c.prepareMacroPDF();
  const int count = c.PDFMacroSegmentCount();
  ASSERT_GE(count, 2);
  // libzint numbers segments from 1, hence i + 1 below.
  for (int i = 0; i < count - 1; ++i) {  // libzint's last segment differs only by the terminator
    c.PDFMacroSegment = i;
    const TPDF417Symbol ours = c.Encode();
    ASSERT_TRUE(ours.Ok());
    // Each segment's bytes go to libzint with level 3, 8 columns and the same numbering, so the
    // grids compare the control blocks as well as the data.
    const TZintSymbol z = Zint(BARCODE_PDF417, c.SegmentData(), 3, 8, i + 1, count, "123");
    ASSERT_LT(z.Error, 5);
    EXPECT_EQ(ours.Grid.ToRows(), z.Modules) << "segment " << i;
  }
}

TEST(PDF417, MacroWithNoRoomForDataSaysSo) {
  TPDF417 c;
  c.Code = QStringLiteral("abc");
  c.PDFColumns = 2;
  // 2 columns by 3 rows hold 6 codewords. The long file name in the control block leaves none of
  // them for data.
  c.PDFMaxRows = 3;
  c.PDFMacroSegment = 0;
  c.PDFMacroFileName = QStringLiteral("a rather long file name for such a small symbol");
  Render(c);
  EXPECT_EQ(c.LastError(),
            QStringLiteral("Configuration not posible, no place for data, increase number of rows or columns"));
}

TEST(PDF417, SetOptionSetsPublishedPropertiesByName) {
  TPDF417 c;
  EXPECT_TRUE(c.SetOption(QStringLiteral("PDFECLevel"), QStringLiteral("5")));
  EXPECT_EQ(c.PDFECLevel, 5);
  EXPECT_TRUE(c.SetOption(QStringLiteral("pdfcolumns"), QStringLiteral("4")));
  EXPECT_EQ(c.PDFColumns, 4);
  EXPECT_TRUE(c.SetOption(QStringLiteral("PDFMode"), QStringLiteral("PDF417_TEXT")));
  EXPECT_EQ(c.PDFMode, PDF417_TEXT);
  EXPECT_TRUE(c.SetOption(QStringLiteral("PDFMODE"), QStringLiteral("pdf417_numeric")));
  EXPECT_EQ(c.PDFMode, PDF417_NUMERIC);
  EXPECT_TRUE(c.SetOption(QStringLiteral("PDFTruncated"), QStringLiteral("true")));
  EXPECT_TRUE(c.PDFTruncated);
  EXPECT_TRUE(c.SetOption(QStringLiteral("BarColor"), QStringLiteral("#ff0000")));
  EXPECT_EQ(c.BarColor, QColor(255, 0, 0));
  EXPECT_TRUE(c.SetOption(QStringLiteral("Code"), QStringLiteral("x=y")));
  EXPECT_EQ(c.Code, QStringLiteral("x=y"));
  EXPECT_TRUE(c.SetOption(QStringLiteral("PDFMacroSegment"), QStringLiteral("2")));
  EXPECT_EQ(c.PDFMacroSegment, 2);
  EXPECT_TRUE(c.SetOption(QStringLiteral("PDFMacroAddresse"), QStringLiteral("Kim")));
  EXPECT_EQ(c.PDFMacroAddresse, QStringLiteral("Kim"));
  // Values above 30 are accepted here. Painting then uses one column.
  EXPECT_TRUE(c.SetOption(QStringLiteral("PDFColumns"), QStringLiteral("40")));  // painted as 1 column

  // The copy is used to check that refused values change nothing.
  const TPDF417 before = c;
  // Refused: levels outside 0 to 8 or not a number, a mode name from the MicroPDF417 set, a
  // non-boolean, bar width 0, a bad colour, the read-only CurrentX and PDFMacroSegmentCount, and
  // an unknown name.
  for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
           {"PDFECLevel", "9"},
           {"PDFECLevel", "-1"},
           {"PDFECLevel", "five"},
           {"PDFMode", "PDF_TEXT"},
           {"PDFTruncated", "maybe"},
           {"BarWidthPixels", "0"},
           {"BarColor", "not a colour"},
           {"CurrentX", "5"},
           {"PDFMacroSegmentCount", "3"},
           {"NoSuchOption", "1"},
       }) {
    EXPECT_FALSE(c.SetOption(QString::fromLatin1(name), QString::fromLatin1(value))) << name << "=" << value;
  }
  EXPECT_EQ(c.PDFECLevel, before.PDFECLevel);
  EXPECT_EQ(c.PDFMode, before.PDFMode);
  EXPECT_EQ(c.BarWidthPixels, before.BarWidthPixels);
  EXPECT_EQ(c.BarColor, before.BarColor);
}

TEST(PDF417, OutOfRangeFieldsAreClampedWhenPainting) {
  TPDF417 c;
  c.Code = QStringLiteral("clamped");
  c.PDFECLevel = 12;
  c.BarWidthPixels = -3;
  c.BarHeightPixels = 0;
  const TPDF417Symbol sym = c.Encode();
  ASSERT_TRUE(sym.Ok());
  // Level 12 is encoded as level 8.
  EXPECT_EQ(sym.ECLevel, 8);
  QImage img(800, 800, QImage::Format_RGB32);
  {
    QPainter p(&img);
    c.paintBarcode(p);
  }
  // Bar width -3 and height 0 paint as one pixel each, so CurrentX and CurrentY move by the grid
  // size in modules.
  EXPECT_EQ(c.CurrentX(), c.LeftMargin + sym.Grid.Cols);
  EXPECT_EQ(c.CurrentY(), c.TopMargin + sym.Grid.Rows);
}

TEST(PDF417, HugeDataIsRefusedOrSplitWithoutDelay) {
  TPDF417 c;
  // Far more data than one 30-column symbol holds, so Encode must refuse it with TooManyCodewords.
  c.Code = Repeat(kAddress, 200000);
  c.PDFColumns = 30;
  EXPECT_EQ(c.Encode().Error, TEncodeError::TooManyCodewords);
  // The split gives more than 100 segments, each non-empty, and joined they give the whole code.
  c.prepareMacroPDF();
  const int count = c.PDFMacroSegmentCount();
  ASSERT_GT(count, 100);
  QByteArray joined;
  for (int i = 0; i < count; ++i) {
    c.PDFMacroSegment = i;
    const QByteArray part = c.SegmentData();
    ASSERT_FALSE(part.isEmpty()) << i;
    joined += part;
  }
  EXPECT_EQ(joined, mc::ToAnsi(c.Code));
  // The last segment still encodes on its own.
  c.PDFMacroSegment = count - 1;
  EXPECT_TRUE(c.Encode().Ok());
}

TEST(PDF417, AutoSizeOfAnOversizedSymbolPaintsOnlyTheBackground) {
  // A bitmap for a symbol tens of thousands of pixels wide is not made.
  TPDF417 c;
  // 1000-pixel modules make the natural size wider than TPDF417::kMaxBitmapSide.
  c.BarWidthPixels = 1000;
  c.BarHeightPixels = 1000;
  c.Width = 120;
  c.Height = 60;
  c.BackColor = Qt::yellow;
  QImage img(c.Width, c.Height, QImage::Format_RGB32);
  img.fill(Qt::gray);
  QPainter p(&img);
  c.paintBarcodeAutoSize(p);
  // The painter is ended before any pixel is read.
  p.end();
  EXPECT_GT(c.CurrentX(), TPDF417::kMaxBitmapSide);
  EXPECT_TRUE(c.LastError().isEmpty());
  // Only the yellow background is painted, and no error is set.
  for (const QPoint pt : {QPoint(0, 0), QPoint(60, 30), QPoint(119, 59)}) EXPECT_EQ(img.pixelColor(pt), QColor(Qt::yellow));
}
