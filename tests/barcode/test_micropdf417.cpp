// TMicroPDF417: zxing-cpp cannot read MicroPDF417, so the module grids are compared with
// libzint's symbols for the same data, column count and compaction.
#include <gtest/gtest.h>
#include <zint.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <random>

#include "base/CodePage.h"
#include "barcode/MicroPDF417.h"
#include "barcode/PDF417Tables.h"
#include "support/SymbolSupport.h"

using namespace mc::pdf417;

namespace {

using mc::test::TZintSymbol;

// Encodes data with libzint as MicroPDF417 at the given column count (option_2), with an optional
// ECI. Structured append is set only when saCount is positive. libzint picks the row count itself.
TZintSymbol Zint(const QByteArray& data, int columns, int eci = 0, int saIndex = 0, int saCount = 0,
                 const char* saId = nullptr) {
  return mc::test::EncodeWithZint(BARCODE_MICROPDF417, data, [&](zint_symbol& s) {
    s.option_2 = columns;
    s.eci = eci;
    if (saCount > 0) mc::test::SetZintStructuredAppend(s, saIndex, saCount, saId);
  });
}

// Row width in modules: two 10-module row address patterns, 17 per data column, a third 10-module
// pattern once there are 3 or more columns, and the 1-module stop bar. For example, 1 column gives
// 20+17+1 = 38, 3 columns give 20+51+10+1 = 82 and 4 columns give 20+68+10+1 = 99.
int ModuleWidth(int columns) { return 20 + 17 * columns + (columns >= 3 ? 10 : 0) + 1; }

// Returns the index of the first table entry with this column count, or -1 when there is none.
// Callers cast the result to TMicroPDF417Formats and use it as the starting format for
// autoconfiguration.
int FirstFormatWithColumns(int columns) {
  for (int f = 0; f < kMicroFormatCount; ++f)
    if (kMicroFormats[f].Columns == columns) return f;
  return -1;
}

// Mixed-case text with punctuation and brackets, long enough that its prefixes fill formats up to
// the largest ones.
const QString kText = QStringLiteral(
    "Tessary prints MicroPDF417 symbols on small labels: Parcel for Mr. KIM, Seoul; handle with care! "
    "The quick brown fox jumps over the lazy dog. THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG? "
    "Each row starts with a row address pattern, (left) [centre] {right}; ok. "
    "Pack my box with five dozen liquor jugs, said the Sphinx of black quartz: judge my vow.");

// Makes n digits without a short repeating cycle: digit i is (7i + i/3) mod 10, so for i = 0 to 4
// the string starts 0, 7, 4, 2, 9.
QString Digits(int n) {
  QString s;
  for (int i = 0; i < n; ++i) s.append(QChar('0' + (i * 7 + i / 3) % 10));
  return s;
}

// The shortest prefix of text whose libzint symbol with the format's column count has the
// format's size; empty when there is none.
QString PrefixForFormat(const QString& text, int format, int minLength = 1) {
  const TMicroFormatInfo& f = kMicroFormats[format];
  // Tries each length from minLength upwards, with one libzint encode per length. An Error below 5
  // is at most a libzint warning, so a symbol was made. The width check rejects symbols where
  // libzint chose other columns.
  for (int n = minLength; n <= text.size(); ++n) {
    const TZintSymbol z = Zint(text.left(n).toLatin1(), f.Columns);
    if (z.Error < 5 && z.Rows == f.Rows && z.Width == ModuleWidth(f.Columns)) return text.left(n);
  }
  return {};
}

// Names a format as columns x rows, such as "1x11", for failure messages and parameterised test
// names.
std::string FormatName(int f) {
  return std::to_string(kMicroFormats[f].Columns) + "x" + std::to_string(kMicroFormats[f].Rows);
}

}  // namespace

// The 1x11 default format gives PDFRows 11 and PDFColumns 1, and the default code must fit in it.
TEST(MicroPDF417, DefaultsAreThePublishedOnes) {
  TMicroPDF417 c;
  EXPECT_EQ(c.Code, QStringLiteral("This is a Micro PDF417 Barcode"));
  EXPECT_EQ(c.PDFMode, PDF_BINARY);
  EXPECT_EQ(c.preferredFormat, FORMAT_1X11);
  EXPECT_TRUE(c.Autoconfigurate);
  EXPECT_EQ(c.Eci, 0);
  EXPECT_EQ(c.BarWidthPixels, 1);
  EXPECT_EQ(c.BarHeightPixels, 7);
  EXPECT_EQ(c.LeftMargin, 10);
  EXPECT_EQ(c.TopMargin, 10);
  EXPECT_TRUE(c.AutoFit);
  EXPECT_EQ(c.PDFStructuredAppendSegment, -1);
  EXPECT_EQ(c.PDFRows(), 11);
  EXPECT_EQ(c.PDFColumns(), 1);
  EXPECT_TRUE(c.Encode().Ok());
}

TEST(MicroPDF417, FormatTableHasTheStandardSizes) {
  const int columns[] = {1, 2, 3, 4};
  // count is indexed by column count 1 to 4, so index 0 stays unused.
  int count[5] = {};
  for (int f = 0; f < kMicroFormatCount; ++f) {
    ++count[kMicroFormats[f].Columns];
    // Only neighbouring entries are compared, so rows must rise within each run of equal column
    // counts.
    if (f > 0 && kMicroFormats[f].Columns == kMicroFormats[f - 1].Columns) {
      EXPECT_GT(kMicroFormats[f].Rows, kMicroFormats[f - 1].Rows);
    }
    EXPECT_GT(MicroDataCapacity(f), 0);
  }
  // These counts give 6 + 7 + 10 + 11 = 34 formats in all.
  EXPECT_EQ(count[columns[0]], 6);
  EXPECT_EQ(count[columns[1]], 7);
  EXPECT_EQ(count[columns[2]], 10);
  EXPECT_EQ(count[columns[3]], 11);
  EXPECT_EQ(MicroDataCapacity(FORMAT_4X44), 126);
  EXPECT_EQ(MicroDataCapacity(FORMAT_1X11), 4);
}

class MicroPDF417Formats : public ::testing::TestWithParam<int> {};

// The prefix is chosen so libzint's symbol has exactly this format, which makes a module-by-module
// comparison possible with the format fixed on our side.
TEST_P(MicroPDF417Formats, TextSymbolEqualsLibzint) {
  const int format = GetParam();
  const QString code = PrefixForFormat(kText, format);
  ASSERT_FALSE(code.isEmpty()) << FormatName(format);
  const TZintSymbol z = Zint(code.toLatin1(), kMicroFormats[format].Columns);

  TMicroPDF417 c;
  c.Code = code;
  c.PDFMode = PDF_TEXT;
  c.preferredFormat = static_cast<TMicroPDF417Formats>(format);
  c.Autoconfigurate = false;
  const TMicroSymbol fixed = c.Encode();
  ASSERT_TRUE(fixed.Ok());
  EXPECT_EQ(fixed.Format, format);
  EXPECT_EQ(fixed.Grid.ToRows(), z.Modules) << FormatName(format) << " " << code.toStdString();

  // Autoconfigurate with the same column count arrives at the same format.
  c.Autoconfigurate = true;
  // Starting from the fewest-rows format with this column count, autoconfiguration must grow to
  // this format and stop there, giving libzint's grid again.
  c.preferredFormat = static_cast<TMicroPDF417Formats>(FirstFormatWithColumns(kMicroFormats[format].Columns));
  const TMicroSymbol chosen = c.Encode();
  EXPECT_EQ(chosen.Format, format);
  EXPECT_EQ(chosen.Grid.ToRows(), z.Modules);
}

TEST_P(MicroPDF417Formats, NumericSymbolEqualsLibzint) {
  const int format = GetParam();
  // Formats with fewer than 6 data codewords are skipped, and the prefix search starts at 13
  // digits.
  if (MicroDataCapacity(format) < 6) GTEST_SKIP() << "13 digits need 6 codewords";
  const QString code = PrefixForFormat(Digits(400), format, 13);
  ASSERT_FALSE(code.isEmpty()) << FormatName(format);
  const TZintSymbol z = Zint(code.toLatin1(), kMicroFormats[format].Columns);
  TMicroPDF417 c;
  c.Code = code;
  c.PDFMode = PDF_NUMERIC;
  c.preferredFormat = static_cast<TMicroPDF417Formats>(format);
  c.Autoconfigurate = false;
  const TMicroSymbol sym = c.Encode();
  ASSERT_TRUE(sym.Ok());
  // Numeric mode must open with the numeric latch instead of staying in the starting text
  // compaction.
  EXPECT_EQ(sym.Codewords[0], kLatchNumeric);
  EXPECT_EQ(sym.Grid.ToRows(), z.Modules) << FormatName(format) << " " << code.size() << " digits";
}

// Runs both format tests for every table index, naming each case by its size, such as "F4x44".
INSTANTIATE_TEST_SUITE_P(All, MicroPDF417Formats, ::testing::Range(0, kMicroFormatCount),
                         [](const auto& param_info) { return "F" + FormatName(param_info.param); });

struct TBytesCase {
  const char* Name;
  QByteArray Data;
  int Columns;
};

using mc::test::HighBytes;

QByteArray AllBytesInterleaved() {
  // Every byte value; no two text characters side by side, so libzint also uses byte compaction.
  QByteArray b;
  // Pair i holds byte i and byte 128 + i, so the 128 pairs give each of the 256 values once.
  for (int i = 0; i < 128; ++i) {
    b.append(static_cast<char>(i));
    b.append(static_cast<char>(128 + i));
  }
  return b;
}

class MicroPDF417Bytes : public ::testing::TestWithParam<TBytesCase> {};

// libzint picks the rows for the given columns. The table entry with those columns and rows then
// fixes our encoder to the same format, with byte compaction forced.
TEST_P(MicroPDF417Bytes, BinarySymbolEqualsLibzint) {
  const TBytesCase& tc = GetParam();
  const TZintSymbol z = Zint(tc.Data, tc.Columns);
  ASSERT_LT(z.Error, 5);
  ASSERT_EQ(z.Width, ModuleWidth(tc.Columns)) << "libzint changed the column count";
  int format = -1;
  for (int f = 0; f < kMicroFormatCount; ++f)
    if (kMicroFormats[f].Columns == tc.Columns && kMicroFormats[f].Rows == z.Rows) format = f;
  ASSERT_GE(format, 0);
  const TMicroSymbol sym =
      EncodeMicroPDF417({reinterpret_cast<const std::uint8_t*>(tc.Data.constData()), static_cast<std::size_t>(tc.Data.size())},
                        TMicroParams{TCompaction::Byte, format, false, 0});
  ASSERT_TRUE(sym.Ok());
  // A byte count that is a multiple of 6 opens with kLatchByteFull, any other with kLatchByte.
  // "one_byte", "seven_bytes" (7 % 6 = 1) and "bytes_40" take kLatchByte, while 6, 90 and 144
  // bytes and both 150-byte slices take kLatchByteFull.
  EXPECT_EQ(sym.Codewords[0], tc.Data.size() % 6 ? kLatchByte : kLatchByteFull);
  EXPECT_EQ(sym.Grid.ToRows(), z.Modules) << tc.Name;
}

// The two all-values slices are 150 bytes each: bytes 0 to 149 and bytes 106 to 255, overlapping
// in 106 to 149.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MicroPDF417Bytes,
    ::testing::Values(TBytesCase{"one_byte", QByteArray("\xb0", 1), 1}, TBytesCase{"six_bytes", HighBytes(6, 1), 2},
                      TBytesCase{"seven_bytes", HighBytes(7, 2), 3}, TBytesCase{"bytes_40", HighBytes(40, 3), 4},
                      TBytesCase{"bytes_90", HighBytes(90, 4), 3}, TBytesCase{"bytes_144", HighBytes(144, 5), 4},
                      TBytesCase{"all_256_values", AllBytesInterleaved().left(150), 4},
                      TBytesCase{"all_256_values_rest", AllBytesInterleaved().mid(106), 4}),
    [](const auto& param_info) { return std::string(param_info.param.Name); });

TEST(MicroPDF417, KoreanTextBecomesCP949BytesLikeLibzint) {
  TMicroPDF417 c;
  // Ten Hangul syllables. mc::ToAnsi turns each into two code-page bytes, which gives the 20
  // checked below.
  c.Code = QString::fromUtf8("홍길동귀하서울특별시");
  c.PDFMode = PDF_BINARY;
  // Autoconfigurate stays on, so FORMAT_4X4 only fixes 4 columns. The row count is compared with
  // the one libzint chooses.
  c.preferredFormat = FORMAT_4X4;
  const QByteArray bytes = mc::ToAnsi(c.Code);
  ASSERT_EQ(bytes.size(), 20);
  EXPECT_EQ(bytes.left(2), QByteArray("\xc8\xab", 2));  // 홍 in CP949
  const TMicroSymbol sym = c.Encode();
  ASSERT_TRUE(sym.Ok());
  // libzint gets the converted bytes, so both encoders see the same data.
  const TZintSymbol z = Zint(bytes, 4);
  EXPECT_EQ(sym.Rows, z.Rows);
  EXPECT_EQ(sym.Grid.ToRows(), z.Modules);
}

TEST(MicroPDF417, EciDesignatorComesFirstLikeLibzint) {
  TMicroPDF417 c;
  c.Code = QStringLiteral("ECI TEXT");
  c.PDFMode = PDF_TEXT;
  c.preferredFormat = FORMAT_2X8;
  // With Eci 3, the symbol must open with 927 and the ECI number before any data. libzint given
  // eci 3 must produce the same grid.
  c.Eci = 3;
  const TMicroSymbol sym = c.Encode();
  ASSERT_TRUE(sym.Ok());
  EXPECT_EQ(sym.Codewords[0], 927);
  EXPECT_EQ(sym.Codewords[1], 3);
  const TZintSymbol z = Zint(QByteArray("ECI TEXT"), 2, 3);
  ASSERT_LT(z.Error, 5);
  EXPECT_EQ(sym.Grid.ToRows(), z.Modules);
}

TEST(MicroPDF417, AutoconfigurateKeepsTheColumnsAndTakesTheFewestRows) {
  for (int columns = 1; columns <= 4; ++columns) {
    // Uses kText lengths 1, 8, 15, ..., 120 for each column count.
    for (int n = 1; n <= 120; n += 7) {
      TMicroPDF417 c;
      c.Code = kText.left(n);
      c.PDFMode = PDF_TEXT;
      c.preferredFormat = static_cast<TMicroPDF417Formats>(FirstFormatWithColumns(columns));
      const TMicroSymbol sym = c.Encode();
      ASSERT_TRUE(sym.Ok());
      const QByteArray bytes = kText.left(n).toLatin1();
      // This is the number of data codewords text compaction gives for this input. Which formats
      // can hold the data is judged against it.
      const int data = static_cast<int>(
          CompactData({reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())},
                      TCompaction::Text, true)
              .size());
      std::vector<int> holding;  // formats that hold the data
      for (int f = 0; f < kMicroFormatCount; ++f)
        if (MicroDataCapacity(f) >= data) holding.push_back(f);
      // holding is in table order, where rows rise within a column count, so the first match is
      // the fewest-rows format with these columns.
      const auto sameColumns = std::find_if(holding.begin(), holding.end(),
                                            [&](int f) { return kMicroFormats[f].Columns == columns; });
      if (sameColumns != holding.end()) {
        EXPECT_EQ(sym.Format, *sameColumns) << columns << " columns, " << n << " characters";
      } else {
        // No format with these columns holds the data: the smallest symbol of all does.
        auto area = [](int f) { return ModuleWidth(kMicroFormats[f].Columns) * kMicroFormats[f].Rows; };
        const int smallest = *std::min_element(holding.begin(), holding.end(),
                                               [&](int a, int b) { return area(a) < area(b); });
        EXPECT_EQ(sym.Format, smallest) << columns << " columns, " << n << " characters";
        EXPECT_NE(sym.Columns, columns);
      }
    }
  }
}

TEST(MicroPDF417, DataBeyondTheLargestFormatDrawsTheCodewordCount) {
  TMicroPDF417 c;
  // Twice kText needs more codewords than the 126 of the largest format, so autoconfiguration
  // finds nothing.
  c.Code = kText + kText;  // far more than 126 codewords
  c.PDFMode = PDF_TEXT;
  QImage img(300, 200, QImage::Format_RGB32);
  img.fill(Qt::gray);
  {
    QPainter p(&img);
    c.paintBarcode(p);
  }
  // The error text is 34 characters long up to and including the "=", so mid(34) is the codeword
  // count.
  ASSERT_TRUE(c.LastError().startsWith(QStringLiteral("Configuration not posible, length=")));
  const int count = c.LastError().mid(34).toInt();
  EXPECT_GT(count, 126);
  // Nothing was drawn, so the drawing position stays at the left margin.
  EXPECT_EQ(c.CurrentX(), c.LeftMargin);
  // Nothing but the background above the text position.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < c.Width; ++x) ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white));

  // A fixed format too small for the data fails the same way instead of dropping data.
  TMicroPDF417 fixed;
  // Puts 40 characters into FORMAT_1X11, which holds 4 data codewords, with autoconfiguration off.
  fixed.Code = kText.left(40);
  fixed.PDFMode = PDF_TEXT;
  fixed.preferredFormat = FORMAT_1X11;
  fixed.Autoconfigurate = false;
  EXPECT_FALSE(fixed.Encode().Ok());
  {
    QPainter p(&img);
    fixed.paintBarcode(p);
  }
  EXPECT_TRUE(fixed.LastError().startsWith(QStringLiteral("Configuration not posible, length=")));
}

TEST(MicroPDF417, ModulesArePaintedInWholePixels) {
  TMicroPDF417 c;
  c.Code = QStringLiteral("Whole pixels");
  c.preferredFormat = FORMAT_3X6;
  c.BarWidthPixels = 2;
  c.BarHeightPixels = 4;
  c.LeftMargin = 5;
  c.TopMargin = 3;
  // Modules start at LeftMargin + offsetX = 7 and TopMargin + offsetY = 4, which x0 and y0 below
  // repeat.
  c.offsetX = 2;
  c.offsetY = 1;
  c.BarColor = QColor(0, 128, 0);
  const TMicroSymbol sym = c.Encode();
  ASSERT_TRUE(sym.Ok());
  QImage img(260, 120, QImage::Format_RGB32);
  c.Width = 250;
  c.Height = 110;
  img.fill(Qt::gray);
  {
    QPainter p(&img);
    c.paintBarcode(p);
  }
  const int x0 = 7, y0 = 4;
  EXPECT_EQ(c.PDFColumns(), sym.Columns);
  EXPECT_EQ(c.PDFRows(), sym.Rows);
  EXPECT_EQ(sym.Grid.Cols, ModuleWidth(sym.Columns));
  // CurrentX and CurrentY end just past the last module: x0 + Cols * 2 and y0 + Rows * 4.
  EXPECT_EQ(c.CurrentX(), x0 + sym.Grid.Cols * 2);
  EXPECT_EQ(c.CurrentY(), y0 + sym.Grid.Rows * 4);
  for (int r = 0; r < sym.Grid.Rows; ++r)
    for (int col = 0; col < sym.Grid.Cols; ++col) {
      // Each module is a 2x4 pixel block. The first and last pixel of every block must both have
      // the module's colour.
      const QColor want = sym.Grid.Dark(r, col) ? c.BarColor : c.BackColor;
      ASSERT_EQ(img.pixelColor(x0 + col * 2, y0 + r * 4), want);
      ASSERT_EQ(img.pixelColor(x0 + col * 2 + 1, y0 + r * 4 + 3), want);
    }
  // Every row ends with the one-module stop bar.
  for (int r = 0; r < sym.Grid.Rows; ++r) EXPECT_TRUE(sym.Grid.Dark(r, sym.Grid.Cols - 1));
}

TEST(MicroPDF417, AutoSizeFillsTheComponent) {
  TMicroPDF417 c;
  c.Code = QStringLiteral("Auto size");
  c.Width = 300;
  c.Height = 400;
  QImage img(300, 400, QImage::Format_RGB32);
  img.fill(Qt::gray);
  {
    QPainter p(&img);
    // Paint with AutoFit on (the default) stretches the symbol over the whole 300x400 component.
    c.Paint(p);
  }
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(299, 399), QColor(Qt::white));
  // The stretch maps the natural width (symbol plus a left margin on both sides, CurrentX +
  // LeftMargin) onto 300 pixels. x lands in the middle of the first module column.
  const double scaleX = 300.0 / (c.CurrentX() + c.LeftMargin);
  const int x = static_cast<int>(c.LeftMargin * scaleX + scaleX / 2);
  const double scaleY = 400.0 / (c.CurrentY() + c.TopMargin);
  // One natural pixel below the top margin lies in the first symbol row, whose first module is
  // expected to be dark.
  EXPECT_EQ(img.pixelColor(x, static_cast<int>(c.TopMargin * scaleY + scaleY)), QColor(Qt::black));
}

TEST(MicroPDF417, EmptyCodePaintsOnlyTheBackground) {
  TMicroPDF417 c;
  c.Code.clear();
  // Even with a structured append segment selected, an empty code gives no error and no symbol.
  c.PDFStructuredAppendSegment = 0;
  QImage img(200, 200, QImage::Format_RGB32);
  img.fill(Qt::gray);
  {
    QPainter p(&img);
    c.paintBarcode(p);
  }
  EXPECT_TRUE(c.LastError().isEmpty());
  for (int y = 0; y < 200; y += 5)
    for (int x = 0; x < 200; x += 5) ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white));
}

TEST(MicroPDF417, StructuredAppendSplitsTheDataOverSegments) {
  TMicroPDF417 c;
  c.Code = kText;
  c.PDFMode = PDF_TEXT;
  // With FORMAT_4X20 fixed and file id 17, prepareStructuredAppendPDF works out how many segments
  // kText needs.
  c.preferredFormat = FORMAT_4X20;
  c.Autoconfigurate = false;
  c.PDFStructuredAppendFileId = 17;
  c.prepareStructuredAppendPDF();
  const int count = c.PDFStructuredAppendSegmentCount;
  ASSERT_GE(count, 3);
  QByteArray joined;
  for (int i = 0; i < count; ++i) {
    c.PDFStructuredAppendSegment = i;
    const TMicroSymbol sym = c.Encode();
    ASSERT_TRUE(sym.Ok()) << i;
    EXPECT_EQ(sym.Format, FORMAT_4X20);
    // SegmentData returns the bytes of the current segment. Joined in order, the segments must
    // give the whole text.
    joined += c.SegmentData();
    // The control block: 928, segment index as "1" + five digits in base 900, file id 17,
    // segment count field, and the terminator on the last segment.
    const int data = MicroDataCapacity(sym.Format);
    // Only the data codewords are searched, so error-correction codewords after them cannot be
    // mistaken for kMacroBegin or kMacroTerminator.
    const std::vector<int> cw(sym.Codewords.begin(), sym.Codewords.begin() + data);
    const auto begin = std::find(cw.begin(), cw.end(), kMacroBegin);
    ASSERT_NE(begin, cw.end());
    // Segment i is sent as 100000 + i in two base-900 codewords. For i = 2: 100002 / 900 = 111 and
    // 100002 % 900 = 102.
    const int index = 100000 + i;
    EXPECT_EQ(begin[1], index / 900);
    EXPECT_EQ(begin[2], index % 900);
    EXPECT_EQ(begin[3], 17);
    EXPECT_EQ(begin[4], kMacroOptionalField);
    EXPECT_EQ(begin[5], 1);
    EXPECT_EQ(cw.back() == kMacroTerminator, i == count - 1);
    if (i < count - 1) {
      // libzint numbers segments from 1 and takes the file id as the digits "017". The last
      // segment is not compared with libzint.
      const TZintSymbol z = Zint(c.SegmentData(), 4, 0, i + 1, count, "017");
      ASSERT_LT(z.Error, 5);
      EXPECT_EQ(sym.Grid.ToRows(), z.Modules) << "segment " << i;
    }
  }
  EXPECT_EQ(joined, kText.toLatin1());

  // Reset sets the segment and the count back to -1.
  c.resetStructuredAppendPDF();
  EXPECT_EQ(c.PDFStructuredAppendSegment, -1);
  EXPECT_EQ(c.PDFStructuredAppendSegmentCount, -1);
}

TEST(MicroPDF417, SetOptionSetsPublishedPropertiesByName) {
  TMicroPDF417 c;
  // Option names and enum values are matched without regard to case.
  EXPECT_TRUE(c.SetOption(QStringLiteral("preferredFormat"), QStringLiteral("FORMAT_2X8")));
  EXPECT_EQ(c.preferredFormat, FORMAT_2X8);
  EXPECT_TRUE(c.SetOption(QStringLiteral("PREFERREDFORMAT"), QStringLiteral("format_4x44")));
  EXPECT_EQ(c.preferredFormat, FORMAT_4X44);
  EXPECT_TRUE(c.SetOption(QStringLiteral("PDFMode"), QStringLiteral("PDF_NUMERIC")));
  EXPECT_EQ(c.PDFMode, PDF_NUMERIC);
  EXPECT_TRUE(c.SetOption(QStringLiteral("Autoconfigurate"), QStringLiteral("false")));
  EXPECT_FALSE(c.Autoconfigurate);
  EXPECT_TRUE(c.SetOption(QStringLiteral("Eci"), QStringLiteral("26")));
  EXPECT_EQ(c.Eci, 26);
  EXPECT_TRUE(c.SetOption(QStringLiteral("PDFStructuredAppendSegmentCount"), QStringLiteral("4")));
  EXPECT_EQ(c.PDFStructuredAppendSegmentCount, 4);
  // Each of these pairs is refused: a format or mode name that does not exist, the read-only
  // PDFRows, PDFColumns and CurrentY, a negative Eci, a non-number and an unknown name.
  for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
           {"preferredFormat", "FORMAT_5X5"},
           {"preferredFormat", "2X8"},
           {"PDFMode", "PDF417_TEXT"},
           {"PDFRows", "5"},
           {"PDFColumns", "2"},
           {"CurrentY", "1"},
           {"Eci", "-1"},
           {"BarHeightPixels", "x"},
           {"Bogus", "1"},
       }) {
    EXPECT_FALSE(c.SetOption(QString::fromLatin1(name), QString::fromLatin1(value))) << name << "=" << value;
  }
  // Refused options leave the values set before them in place.
  EXPECT_EQ(c.preferredFormat, FORMAT_4X44);
  EXPECT_EQ(c.PDFMode, PDF_NUMERIC);
}
