// MaxiCode component: geometry, painting, encodation, and round trips through zxing-cpp; the
// module grid is also compared with libzint's for the same content.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <zint.h>

#include "base/CodePage.h"
#include "barcode/Maxicode.h"
#include "barcode/MaxicodeEncoder.h"
#include "support/SymbolSupport.h"

namespace {

using mc::TMaxicode;
namespace mx = mc::maxicode;

const QByteArray kGS("\x1d");
const QByteArray kRS("\x1e");

// ---- rendering helpers ------------------------------------------------------------------------

QImage Paint(TMaxicode& m) {
  // The image adds the offsets to the component's Width and Height. The grey fill makes any pixel
  // the component leaves unpainted easy to tell from its background colour.
  QImage img(m.Width() + m.offsetX(), m.Height() + m.offsetY(), QImage::Format_RGB32);
  img.fill(Qt::gray);  // anything the component does not fill stays grey
  QPainter p(&img);
  m.paintBarcode(p);
  return img;
}

// Paints the component's grid at the component's geometry (no content encoding involved).
QImage PaintGrid(const TMaxicode& m, const mx::TMaxiGrid& grid, bool finder) {
  // Paints the grid at origin 0,0 with the component's own hexagon geometry. The finder is
  // optional, so module placement can be checked without any content encoding.
  QImage img(m.preferredWidth(), m.preferredHeight(), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  m.PaintModules(p, grid, 0, 0);
  if (finder) m.PaintFinder(p, 0, 0);
  return img;
}

// An independent, idealised rendering of a module grid (exact hexagons, anti-aliased), used to
// tell encoding faults from painting faults.
QImage RenderClean(const mx::TMaxiGrid& grid, double W = 24.0) {
  // W is the hexagon width, P the row pitch W·√3/2, and H the hexagon height 2W/√3. For W = 24, P
  // ≈ 20.78 and H ≈ 27.71, so the image is 720 × ceil(32·20.78 + 27.71) = 720 × 693.
  const double P = W * std::sqrt(3.0) / 2.0;
  const double H = W * 2.0 / std::sqrt(3.0);
  QImage img(static_cast<int>(std::ceil(30 * W)), static_cast<int>(std::ceil(32 * P + H)), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (int r = 0; r < mx::kRows; ++r)
    for (int c = 0; c < mx::kColumns; ++c) {
      if (!grid.dark[r][c]) continue;
      // Odd rows are shifted right by half a hexagon, which gives the staggered grid.
      const double x = c * W + ((r & 1) ? W / 2 : 0);
      const double y = r * P;
      QPolygonF hex;
      hex << QPointF(x + W / 2, y) << QPointF(x + W, y + H / 4) << QPointF(x + W, y + 3 * H / 4) << QPointF(x + W / 2, y + H)
          << QPointF(x, y + 3 * H / 4) << QPointF(x, y + H / 4);
      p.drawPolygon(hex);
    }
  // The centre is that of the hexagon at row 16, column 14.
  const QPointF centre(14 * W + W / 2, 16 * P + H / 2);
  const double radii[6] = {4.40, 3.64, 2.88, 2.12, 1.34, 0.58};
  // Discs are drawn largest first and alternate black and white, each smaller one painting over
  // the middle of the last. This leaves three dark rings around a light centre, because k = 5 is
  // white.
  for (int k = 0; k < 6; ++k) {
    p.setBrush(k % 2 == 0 ? Qt::black : Qt::white);
    p.drawEllipse(centre, radii[k] * W, radii[k] * W);
  }
  return img;
}

// Adds a 40-pixel quiet zone and asks the reader for MaxiCode only. Returns nullopt when nothing
// is read.
std::optional<QByteArray> Decode(const QImage& symbol) {
  return mc::test::DecodeWithZXing(mc::test::WithQuietZone(symbol, 40), "MaxiCode");
}

// Like Decode, but keeps the whole reader result, so tests can check the sequence fields and the
// reader-init flag.
ZXing::Result DecodeFull(const QImage& symbol) {
  return mc::test::ReadWithZXing(mc::test::WithQuietZone(symbol, 40), "MaxiCode");
}

// Keeps printable ASCII and writes every other byte as lower-case hex in angle brackets, without
// leading zeros. For example, 0x1D becomes "<1d>" and 0x04 becomes "<4>". Failure messages stay
// readable this way.
QByteArray Printable(const QByteArray& b) {
  QByteArray out;
  for (const char c : b) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) out += c;
    else out += "<" + QByteArray::number(u, 16) + ">";
  }
  return out;
}

// ---- libzint ----------------------------------------------------------------------------------

struct TZintResult {
  bool ok = false;
  std::string error;
  mx::TMaxiGrid grid;
};

// `option_1` carries the mode. The primary string is copied at most one byte short of libzint's
// buffer. Structured append is set only for more than one symbol. The result counts as ok only if
// libzint reported no error and produced the expected number of rows. Only then is its module
// matrix copied.
TZintResult ZintMaxicode(int mode, const QByteArray& data, const QByteArray& primary = {}, int count = 0, int position = 0) {
  const mc::test::TZintSymbol z = mc::test::EncodeWithZint(BARCODE_MAXICODE, data, [&](zint_symbol& s) {
    s.option_1 = mode;
    std::strncpy(s.primary, primary.constData(), sizeof s.primary - 1);
    if (count > 1) mc::test::SetZintStructuredAppend(s, position, count);
  });
  TZintResult r;
  r.ok = z.Error < ZINT_ERROR && z.Rows == mx::kRows;
  r.error = z.ErrorText;
  if (r.ok)
    for (int row = 0; row < mx::kRows; ++row)
      for (int col = 0; col < mx::kColumns; ++col) r.grid.dark[row][col] = z.Modules[row][col];
  return r;
}

// With `primaryOnly`, only data modules holding bits 0 to 119 are compared. That is 20 codewords
// of 6 bits, the primary message.
int CountDifferences(const mx::TMaxiGrid& a, const mx::TMaxiGrid& b, bool primaryOnly) {
  int n = 0;
  for (int row = 0; row < mx::kRows; ++row)
    for (int col = 0; col < mx::kColumns; ++col) {
      const mx::TModuleInfo& info = mx::ModuleAt(row, col);
      if (primaryOnly && !(info.role == mx::TModuleRole::mrData && info.bit < 120)) continue;
      if (a.dark[row][col] != b.dark[row][col]) ++n;
    }
  return n;
}

// Reads the codewords back off a module grid.
std::array<int, mx::kCodewords> ReadCodewords(const mx::TMaxiGrid& g) {
  std::array<int, mx::kCodewords> cw{};
  for (int r = 0; r < mx::kRows; ++r)
    for (int c = 0; c < mx::kColumns; ++c) {
      const mx::TModuleInfo& info = mx::ModuleAt(r, c);
      // Bit b of the module map is bit 5 − b % 6 of codeword b / 6, most significant first. So bit
      // 0 sets 0x20 in codeword 0, and bit 863 sets 1 in codeword 143.
      if (info.role == mx::TModuleRole::mrData && g.dark[r][c]) cw[static_cast<std::size_t>(info.bit / 6)] |= 1 << (5 - info.bit % 6);
    }
  return cw;
}

std::string CodewordList(const mx::TMaxiGrid& g, int count = 40) {
  const auto cw = ReadCodewords(g);
  std::string s;
  for (int i = 0; i < count; ++i) s += std::to_string(cw[static_cast<std::size_t>(i)]) + " ";
  return s;
}

// Message codewords in use (trailing pads and a latch before them left out).
int MessageLength(const mx::TMaxiGrid& g, int mode) {
  // In modes 4 to 6, codewords 1 to 9 of the primary message carry content, ahead of the secondary
  // data from codeword 20. That data is 68 codewords in mode 5 and 84 otherwise, so modes 4 and 6
  // hold 93, mode 5 holds 77, and modes 2 and 3 hold 84. Trailing 33s, the pad value, are removed
  // before counting.
  const auto cw = ReadCodewords(g);
  std::vector<int> msg;
  if (mode == 4 || mode == 5 || mode == 6) msg.assign(cw.begin() + 1, cw.begin() + 10);
  msg.insert(msg.end(), cw.begin() + 20, cw.begin() + 20 + (mode == 5 ? 68 : 84));
  while (!msg.empty() && msg.back() == 33) msg.pop_back();
  return static_cast<int>(msg.size());
}

// Fills a message structure field for field and runs the encoder. By default it makes a single
// symbol, position 1 of 1.
mx::TMaxiSymbol EncodeBytes(int mode, const QByteArray& data, const QByteArray& postal = {}, const QByteArray& country = {},
                            const QByteArray& service = {}, int count = 1, int position = 1) {
  mx::TMaxiMessage m;
  m.mode = mode;
  m.data = data;
  m.postalCode = postal;
  m.country = country;
  m.serviceClass = service;
  m.numberOfCodes = count;
  m.positionOfCode = position;
  return mx::Encode(m);
}

// ---- GF(64) written out independently for checking the check codewords -------------------------

int GfMulSlow(int a, int b) {
  // Carry-less shift-and-xor product of two 6-bit values, giving up to 11 bits. It is then reduced
  // from bit 11 downwards by xoring 0x43 shifted so that its bit 6 lands on the bit being cleared.
  // Example: 32·2 = 64, and bit 6 is set, so the result is 64 ^ 0x43 = 3.
  int r = 0;
  for (int i = 0; i < 6; ++i)
    if (b & (1 << i)) r ^= a << i;
  for (int bit = 11; bit >= 6; --bit)
    if (r & (1 << bit)) r ^= 0x43 << (bit - 6);
  return r;
}

// Evaluates the codeword polynomial (highest power first) at a^power.
int Syndrome(const std::vector<int>& cw, int power) {
  // x is 2 raised to `power` by repeated multiplication. Horner's rule then evaluates the
  // codewords as a polynomial, first codeword highest. The result is zero exactly when x is a
  // root.
  int x = 1;
  for (int i = 0; i < power; ++i) x = GfMulSlow(x, 2);
  int acc = 0;
  for (const int c : cw) acc = GfMulSlow(acc, x) ^ c;
  return acc;
}

// ===============================================================================================
// Geometry

struct TGeometryCase {
  // The resolution in dpi, the requested width L, and the expected hexagon width, hexagon height
  // and row pitch in dots.
  int dpi;
  double l;
  int w, h, p;
};

class MaxicodeGeometry : public ::testing::TestWithParam<TGeometryCase> {};

// The symbol is 30 hexagons wide and 32 row pitches plus one hexagon high, and its centre is the
// middle of row 16, column 14. At 200 dpi (7, 8, 6) this gives 210 × 200 and centre (3 + 98, 4 +
// 96) = (101, 100).
TEST_P(MaxicodeGeometry, HexagonSizeFollowsResolutionAndWidth) {
  const TGeometryCase c = GetParam();
  TMaxicode m;
  m.setResolution(c.dpi);
  m.setL(c.l);
  EXPECT_EQ(m.WHexagon(), c.w);
  EXPECT_EQ(m.HHexagon(), c.h);
  EXPECT_EQ(m.rowPitch(), c.p);
  EXPECT_EQ(m.preferredWidth(), 30 * c.w);
  EXPECT_EQ(m.preferredHeight(), 32 * c.p + c.h);
  EXPECT_EQ(m.symbolCentre(), QPoint(c.w / 2 + 14 * c.w, c.h / 2 + 16 * c.p));
}

// The in-line ratios use d = dpi / 25 dots per millimetre, with L·d divided by 29. For example,
// 250 dpi gives d = 10, and 25.5·10/29 = 8.79, which rounds to 9. The notes say when the rounded
// width was rejected for making the symbol too tall or too short, and which value is kept when no
// candidate passes.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MaxicodeGeometry,
    ::testing::Values(TGeometryCase{200, 25.5, 7, 8, 6},     // accepted at once
                      TGeometryCase{300, 25.5, 10, 12, 9},   // 11 is too tall: one dot down
                      TGeometryCase{400, 25.5, 14, 16, 12},  //
                      TGeometryCase{500, 25.5, 18, 21, 16},  //
                      TGeometryCase{600, 25.5, 21, 24, 18},  //
                      TGeometryCase{1200, 25.5, 42, 48, 36},
                      TGeometryCase{200, 26.5, 7, 8, 6},     // 212/29 = 7.31
                      TGeometryCase{300, 23.0, 10, 12, 9},   // 276/29 = 9.52 -> 10, accepted
                      TGeometryCase{250, 25.5, 9, 10, 8},    // 255/29 = 8.79 -> 9: 26.1 mm x 25.6 mm
                      TGeometryCase{350, 25.5, 13, 15, 11},  // 357/29 = 12.31 -> 12 too short: one dot up
                      TGeometryCase{100, 25.5, 3, 3, 3},     // 4 too wide, 3 too narrow: 3 is kept
                      TGeometryCase{200, 40.0, 12, 14, 10}));  // neither 11 nor 12 passes: 12 is kept

TEST(MaxicodeGeometryRules, DefaultsAndRings) {
  TMaxicode m;
  EXPECT_EQ(m.mode(), 4);
  EXPECT_EQ(m.resolution(), 200);
  EXPECT_DOUBLE_EQ(m.L(), 25.5);
  EXPECT_EQ(m.numberOfCodes(), 1);
  EXPECT_EQ(m.positionOfCode(), 1);
  EXPECT_TRUE(m.processTilde());
  EXPECT_EQ(m.LeftMargin(), 0);
  EXPECT_EQ(m.TopMargin(), 0);
  EXPECT_EQ(m.WHexagon(), 7);
  EXPECT_EQ(m.HHexagon(), 8);
  // d = 8 dots per millimetre: Round(8 x 3.87, 3.2, 2.53, 1.86, 1.18, 0.51)
  const int expected[6] = {31, 26, 20, 15, 9, 4};
  // Each radius is d times a fixed factor, rounded to whole dots. Changing the resolution must
  // recompute all six.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(m.ringRadius(k), expected[k]) << k;
  m.setResolution(300);  // d = 12: 46.44, 38.4, 30.36, 22.32, 14.16, 6.12
  const int expected300[6] = {46, 38, 30, 22, 14, 6};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(m.ringRadius(k), expected300[k]) << k;
}

TEST(MaxicodeGeometryRules, OutOfRangeValuesAreIgnored) {
  TMaxicode m;
  // Zero, negative and NaN values are all ignored, and the earlier resolution, L and hexagon width
  // stay. Modes 7 and 1 are refused as well, so the default mode 4 remains.
  m.setResolution(0);
  m.setResolution(-300);
  m.setL(0.0);
  m.setL(std::nan(""));
  EXPECT_EQ(m.resolution(), 200);
  EXPECT_DOUBLE_EQ(m.L(), 25.5);
  EXPECT_EQ(m.WHexagon(), 7);
  m.setMode(7);
  m.setMode(1);
  EXPECT_EQ(m.mode(), 4);
}

// ===============================================================================================
// Painting

TEST(MaxicodePainting, OneHexagonIsExactlyWByHDots) {
  // 450 dpi is included alongside the printer resolutions as a value outside the usual steps.
  for (const int dpi : {200, 300, 400, 500, 600, 450}) {
    TMaxicode m;
    m.setResolution(dpi);
    mx::TMaxiGrid grid;
    grid.dark[4][3] = true;  // an even row
    grid.dark[7][5] = true;  // an odd row, shifted right by w div 2
    const QImage img = PaintGrid(m, grid, false);
    const int w = m.WHexagon(), h = m.HHexagon(), p = m.rowPitch();
    // Returns the bounding box of dark pixels in a region together with how many there are.
    auto box = [&img](int x0, int y0, int x1, int y1) {
      QRect r;
      int count = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          if (qGray(img.pixel(x, y)) < 128) {
            r |= QRect(x, y, 1, 1);
            ++count;
          }
      return std::make_pair(r, count);
    };
    // Row 4 lies wholly above 6·p and row 7 below it, so each region sees exactly one hexagon.
    const auto [even, evenCount] = box(0, 0, img.width(), 6 * p);
    EXPECT_EQ(even, QRect(3 * w, 4 * p, w, h)) << dpi;
    const auto [odd, oddCount] = box(0, 6 * p, img.width(), img.height());
    // The odd-row hexagon starts w / 2 dots further right, using integer division. At 200 dpi that
    // is 5·7 + 3 = 38.
    EXPECT_EQ(odd, QRect(5 * w + w / 2, 7 * p, w, h)) << dpi;
    // Both hexagons must have the same dot count, so the odd-row shift does not change their
    // shape.
    EXPECT_EQ(evenCount, oddCount);
    // a hexagon covers about sqrt(3)/2 of its bounding box
    EXPECT_NEAR(evenCount / double(w * h), 0.75, 0.12) << dpi;
  }
}

// The symbol starts at offset plus margin: 5 + 10 = 15 across and 7 + 20 = 27 down. After
// painting, CurrentX and CurrentY point just past the symbol.
TEST(MaxicodePainting, SymbolSitsAtMarginsPlusOffsetsAndFillsTheBackground) {
  TMaxicode m;
  m.setData(QStringLiteral("MARGINS"));
  m.setLeftMargin(10);
  m.setTopMargin(20);
  m.setOffsetX(5);
  m.setOffsetY(7);
  m.setBackColor(QColor(255, 255, 0));
  const QImage img = Paint(m);
  ASSERT_TRUE(m.LastError().isEmpty()) << m.LastError().toStdString();
  EXPECT_EQ(m.CurrentX(), 15 + m.preferredWidth());
  EXPECT_EQ(m.CurrentY(), 27 + m.preferredHeight());
  QRect dark;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 60) dark |= QRect(x, y, 1, 1);
  // The top-right fillers are always dark: the symbol spans its full 30 columns from row 0.
  EXPECT_EQ(dark.top(), 27);
  EXPECT_EQ(dark.right(), 15 + m.preferredWidth() - 1);
  EXPECT_GE(dark.left(), 15);
  EXPECT_LE(dark.bottom(), 27 + m.preferredHeight() - 1);
  // The filled rectangle starts at the offsets.
  EXPECT_EQ(img.pixel(5, 7), QColor(255, 255, 0).rgb());
  // The pixel left of the offset and the one above it were never painted, so they keep the grey
  // fill.
  EXPECT_EQ(img.pixel(4, 7), QColor(Qt::gray).rgb());
  EXPECT_EQ(img.pixel(5, 6), QColor(Qt::gray).rgb());
}

TEST(MaxicodePainting, FinderRingsAreDrawnFromTheLargestInwards) {
  TMaxicode m;  // 200 dpi: radii 31 26 20 15 9 4 around (101, 100)
  m.setData(QStringLiteral("RINGS"));
  const QImage img = Paint(m);
  const QPoint c = m.symbolCentre();
  ASSERT_EQ(c, QPoint(101, 100));
  // Samples pixels along the centre row, dx dots to the right of the centre.
  auto darkAt = [&](int dx) { return qGray(img.pixel(c.x() + dx, c.y())) < 128; };
  EXPECT_FALSE(darkAt(0));   // light centre
  EXPECT_FALSE(darkAt(3));
  EXPECT_TRUE(darkAt(6));    // between 4 and 9
  EXPECT_FALSE(darkAt(12));  // between 9 and 15
  EXPECT_TRUE(darkAt(17));   // between 15 and 20
  EXPECT_FALSE(darkAt(23));  // between 20 and 26
  EXPECT_TRUE(darkAt(28));   // between 26 and 31
}

// With no data, the component paints only its background and reports no error.
TEST(MaxicodePainting, EmptyContentPaintsOnlyTheBackground) {
  TMaxicode m;
  m.setBackColor(QColor(10, 200, 30));
  const QImage img = Paint(m);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ASSERT_EQ(img.pixel(x, y), QColor(10, 200, 30).rgb());
  EXPECT_TRUE(m.LastError().isEmpty());
}

// Every pixel must be exactly the bar colour or the background colour, so painting adds no blended
// edge pixels. More than 1000 bar pixels shows that the bar colour was really used.
TEST(MaxicodePainting, ColoursAreUsed) {
  TMaxicode m;
  m.setData(QStringLiteral("COLOURS"));
  m.setBarColor(QColor(0, 0, 200));
  m.setBackColor(QColor(250, 250, 200));
  const QImage img = Paint(m);
  int bars = 0, other = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb px = img.pixel(x, y);
      if (px == QColor(0, 0, 200).rgb()) ++bars;
      else if (px != QColor(250, 250, 200).rgb()) ++other;
    }
  EXPECT_GT(bars, 1000);
  EXPECT_EQ(other, 0);
}

// ===============================================================================================
// Module map and error correction

TEST(MaxicodeModuleMap, HoldsEveryCodewordBitOnce) {
  // The map has 990 positions, 30 columns by 33 rows. 864 of them are data bits, 144 codewords of
  // 6 bits. That leaves 990 − 864 − 20 − 16 = 90 finder positions. `seen` proves that each bit
  // index appears exactly once.
  int data = 0, dark = 0, light = 0, finder = 0, absent = 0;
  std::vector<int> seen(864, 0);
  for (int r = 0; r < mx::kRows; ++r)
    for (int c = 0; c < mx::kColumns; ++c) {
      const mx::TModuleInfo& info = mx::ModuleAt(r, c);
      switch (info.role) {
        case mx::TModuleRole::mrData:
          ++data;
          ASSERT_GE(info.bit, 0);
          ASSERT_LT(info.bit, 864);
          ++seen[static_cast<std::size_t>(info.bit)];
          break;
        case mx::TModuleRole::mrDark: ++dark; break;
        case mx::TModuleRole::mrLight: ++light; break;
        case mx::TModuleRole::mrFinder: ++finder; break;
        case mx::TModuleRole::mrAbsent: ++absent; break;
      }
    }
  EXPECT_EQ(data, 864);
  EXPECT_EQ(dark, 13);  // 11 orientation modules and the two fillers at the top right
  EXPECT_EQ(light, 7);
  EXPECT_EQ(absent, 16);  // column 29 of the odd rows
  EXPECT_EQ(finder, 990 - 864 - 20 - 16);
  for (int b = 0; b < 864; ++b) EXPECT_EQ(seen[static_cast<std::size_t>(b)], 1) << b;
  // The finder area lies around the centre module (16, 14).
  EXPECT_EQ(mx::ModuleAt(16, 14).role, mx::TModuleRole::mrFinder);
  EXPECT_EQ(mx::ModuleAt(0, 28).role, mx::TModuleRole::mrDark);
  EXPECT_EQ(mx::ModuleAt(1, 29).role, mx::TModuleRole::mrAbsent);
}

TEST(MaxicodeModuleMap, CodewordBitsLandWhereTheirBitsSay) {
  // Only two codeword bits are set. So exactly two data modules may be dark, those holding bits 0
  // and 863. Fixed dark modules must still be dark, and light, finder and absent positions must
  // never be.
  std::array<std::uint8_t, mx::kCodewords> cw{};
  cw[0] = 0x20;   // most significant bit of codeword 0
  cw[143] = 0x01; // least significant bit of the last codeword
  const mx::TMaxiGrid g = mx::PlaceCodewords(cw);
  int darkData = 0;
  for (int r = 0; r < mx::kRows; ++r)
    for (int c = 0; c < mx::kColumns; ++c) {
      const mx::TModuleInfo& info = mx::ModuleAt(r, c);
      if (info.role == mx::TModuleRole::mrData && g.dark[r][c]) {
        ++darkData;
        EXPECT_TRUE(info.bit == 0 || info.bit == 863) << r << "," << c;
      }
      if (info.role == mx::TModuleRole::mrDark) {
        EXPECT_TRUE(g.dark[r][c]);
      }
      if (info.role == mx::TModuleRole::mrLight || info.role == mx::TModuleRole::mrFinder || info.role == mx::TModuleRole::mrAbsent) {
        EXPECT_FALSE(g.dark[r][c]);
      }
    }
  EXPECT_EQ(darkData, 2);
}

TEST(MaxicodeErrorCorrection, CheckCodewordsMakeEverySyndromeZero) {
  // The three check counts pair with data lengths 10, 42 and 34. These are the primary message and
  // the halves of the mode 4 and mode 5 secondary messages. Every syndrome from a^1 to a^n must
  // vanish.
  for (const int n : {10, 20, 28}) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(n == 10 ? 10 : (n == 20 ? 42 : 34)));
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>((i * 37 + 11 + n) % 64);
    std::vector<std::uint8_t> check(static_cast<std::size_t>(n));
    mx::CheckCodewords(data.data(), static_cast<int>(data.size()), check.data(), n);
    std::vector<int> all(data.begin(), data.end());
    all.insert(all.end(), check.begin(), check.end());
    for (int i = 1; i <= n; ++i) EXPECT_EQ(Syndrome(all, i), 0) << "n=" << n << " root " << i;
    // Flipping one bit of codeword 3 must leave at least one syndrome non-zero.
    all[3] ^= 1;  // a damaged codeword shows
    int nonZero = 0;
    for (int i = 1; i <= n; ++i) nonZero += Syndrome(all, i) != 0;
    EXPECT_GT(nonZero, 0);
  }
}

TEST(MaxicodeErrorCorrection, SecondaryChecksAreInterleavedOddAndEven) {
  for (const bool extended : {false, true}) {
    const mx::TMaxiSymbol s = EncodeBytes(extended ? 5 : 4, "INTERLEAVE 1234567890 abc");
    ASSERT_TRUE(s.ok);
    const int dataCount = extended ? 68 : 84;
    const int checks = extended ? 28 : 20;
    for (int parity = 0; parity < 2; ++parity) {
      std::vector<int> block;
      // Starting at codeword 20, even positions form one error-correction block and odd positions
      // the other. Mode 4 takes (84 + 40) / 2 = 62 codewords per block, 42 data and 20 checks.
      // Mode 5 takes 34 data and 28 checks.
      for (int i = parity; i < dataCount + 2 * checks; i += 2) block.push_back(s.codewords[static_cast<std::size_t>(20 + i)]);
      for (int i = 1; i <= checks; ++i) EXPECT_EQ(Syndrome(block, i), 0) << extended << parity << i;
    }
    // The primary message is 20 codewords, 10 data and 10 checks, in every mode.
    std::vector<int> primary(s.codewords.begin(), s.codewords.begin() + 20);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(Syndrome(primary, i), 0);
  }
}

// ===============================================================================================
// Encodation

struct TLengthCase {
  const char* name;
  QByteArray bytes;
  int codewords;
};

class MaxicodeEncodedLength : public ::testing::TestWithParam<TLengthCase> {};

TEST_P(MaxicodeEncodedLength, ShortestEncodation) {
  // Printable puts control and high bytes in the failure message. The per-case notes give the
  // codeword count of each expected choice.
  EXPECT_EQ(mx::EncodedLength(GetParam().bytes), GetParam().codewords) << Printable(GetParam().bytes).constData();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaxicodeEncodedLength,
    ::testing::Values(TLengthCase{"upper", "ABC 123", 7},                   // all in set A
                      TLengthCase{"lower", "abc", 4},                       // latch B + 3
                      TLengthCase{"oneLower", "aB", 3},                     // shift B a, B
                      TLengthCase{"nineDigits", "123456789", 6},            // numeric shift + 5
                      TLengthCase{"eightDigits", "12345678", 8},            // too short for it
                      TLengthCase{"twoShiftA", "abcdeFGhijk", 13},          // latch B, 5, 2-shift-A F G, 4
                      TLengthCase{"threeShiftA", "abcDEFghi", 11},          // latch B, 3, 3-shift-A, 3
                      TLengthCase{"latin1Lower", "\xe0\xe1\xe2\xe3", 6},    // lock-in D + 4
                      TLengthCase{"latin1One", "A\xe9Z", 4},                // shift D
                      TLengthCase{"controls", QByteArray("\x01\x02\x03", 3), 5},  // lock-in E + 3
                      TLengthCase{"separators", "A\x1d" "B\x1e" "C", 5},    // FS GS RS are in A..D
                      TLengthCase{"empty", "", 0}),
    [](const ::testing::TestParamInfo<TLengthCase>& p) { return std::string(p.param.name); });

TEST(MaxicodeEncodation, CapacityPerMode) {
  // 93 / 77 / 84 codewords of message in modes 4 and 6 / 5 / 2 and 3.
  struct TCase {
    int mode;
    int room;
  } cases[] = {{4, 93}, {6, 93}, {5, 77}, {2, 84}, {3, 84}};
  for (const auto& c : cases) {
    const QByteArray fits(c.room, 'X');
    const QByteArray tooLong(c.room + 1, 'X');
    // Postal code, country and class are supplied in every case. Modes 2 and 3 need them, and they
    // do not use message room in the other modes.
    EXPECT_TRUE(EncodeBytes(c.mode, fits, "12345", "840", "001").ok) << c.mode;
    const mx::TMaxiSymbol s = EncodeBytes(c.mode, tooLong, "12345", "840", "001");
    EXPECT_FALSE(s.ok) << c.mode;
    EXPECT_FALSE(s.error.isEmpty());
  }
  // Digits pack nine into six codewords: 135 digits + 3 = 93 codewords.
  EXPECT_TRUE(EncodeBytes(4, QByteArray(138, '7')).ok);
  // 139 digits take 15 numeric shifts (90 codewords) plus four single digits, 94 in all, one more
  // than mode 4 holds.
  EXPECT_FALSE(EncodeBytes(4, QByteArray(139, '7')).ok);
  // Structured append takes two codewords.
  EXPECT_TRUE(EncodeBytes(4, QByteArray(91, 'X'), {}, {}, {}, 2, 1).ok);
  EXPECT_FALSE(EncodeBytes(4, QByteArray(92, 'X'), {}, {}, {}, 2, 1).ok);
  // Far too long input is refused quickly and cleanly.
  EXPECT_FALSE(EncodeBytes(4, QByteArray(100000, 'X')).ok);
}

TEST(MaxicodeEncodation, PrimaryMessageBitsOfModes2And3) {
  std::uint8_t cw[10];
  // The loop reads cw[9] first, so cw[0] ends up as the least significant six bits. The fields
  // then sit at bits 0, 4, 34, 40 and 50. The length 9 is the digit count of the postal code.
  mx::PackPrimaryMode2(cw, 152382802u, 9, 840, 1);
  // 60 bits, least significant first: mode (4), postal code (30), length (6), country (10), class (10)
  std::uint64_t v = 0;
  for (int k = 9; k >= 0; --k) v = (v << 6) | cw[k];
  EXPECT_EQ(v & 0xF, 2u);
  EXPECT_EQ((v >> 4) & 0x3FFFFFFF, 152382802u);
  EXPECT_EQ((v >> 34) & 0x3F, 9u);
  EXPECT_EQ((v >> 40) & 0x3FF, 840u);
  EXPECT_EQ((v >> 50) & 0x3FF, 1u);
  // Mode 3 packs six code set A characters at 6 bits each, first character most significant. A
  // five-character code is padded with a space (32). Here 'B' is 2 and the digits are 48 plus
  // their value.
  mx::PackPrimaryMode3(cw, "B1050", 56, 999);
  v = 0;
  for (int k = 9; k >= 0; --k) v = (v << 6) | cw[k];
  EXPECT_EQ(v & 0xF, 3u);
  const std::uint64_t code = (v >> 4) & ((1ULL << 36) - 1);
  const int expected[6] = {2, 48 + 1, 48 + 0, 48 + 5, 48 + 0, 32};  // "B1050 " in code set A
  for (int k = 0; k < 6; ++k) EXPECT_EQ(static_cast<int>((code >> (6 * (5 - k))) & 0x3F), expected[k]) << k;
  EXPECT_EQ((v >> 40) & 0x3FF, 56u);
  EXPECT_EQ((v >> 50) & 0x3FF, 999u);
}

TEST(MaxicodeEncodation, BadOptionsGiveErrorsNotSymbols) {
  struct TCase {
    const char* what;
    mx::TMaxiSymbol symbol;
  } cases[] = {
      {"mode 1", EncodeBytes(1, "X")},
      {"mode 7", EncodeBytes(7, "X")},
      {"position beyond count", EncodeBytes(4, "X", {}, {}, {}, 2, 3)},
      {"nine codes", EncodeBytes(4, "X", {}, {}, {}, 9, 1)},
      {"letters in country", EncodeBytes(2, "X", "12345", "US", "001")},
      {"four-digit class", EncodeBytes(2, "X", "12345", "840", "1234")},
      {"long alphanumeric code", EncodeBytes(3, "X", "ABCDEFGH", "826", "001")},
      {"lower case is fine but a control is not", EncodeBytes(3, "X", QByteArray("AB\x01", 3), "826", "001")},
  };
  for (const auto& c : cases) {
    // Each bad option must be refused with a reason, rather than produce a symbol.
    EXPECT_FALSE(c.symbol.ok) << c.what;
    EXPECT_FALSE(c.symbol.error.isEmpty()) << c.what;
  }
}

TEST(MaxicodeEncodation, PaddingFollowsTheMessageInSetA) {
  // Four control characters: lock-in E, the characters, latch A, then pads.
  const mx::TMaxiSymbol s = EncodeBytes(4, QByteArray("\x01\x02\x03\x04", 4));
  ASSERT_TRUE(s.ok);
  // Codeword 0 holds the mode. The message follows in codewords 1 to 9. Codewords 20 to 103, the
  // whole secondary data of mode 4, are pads, because the message fits in the primary's nine.
  const int expected[10] = {4, 62, 62, 1, 2, 3, 4, 58, 33, 33};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(s.codewords[static_cast<std::size_t>(i)], expected[i]) << i;
  for (int i = 20; i < 104; ++i) EXPECT_EQ(s.codewords[static_cast<std::size_t>(i)], 33) << i;
}

TEST(MaxicodeEncodation, CarriageReturnIsValueZeroOfSetA) {
  const mx::TMaxiSymbol s = EncodeBytes(4, "A\rB");
  ASSERT_TRUE(s.ok);
  // 'A' and 'B' are 1 and 2 in set A, with the carriage return between them as 0. libzint must
  // produce the identical grid.
  EXPECT_EQ(s.codewords[1], 1);
  EXPECT_EQ(s.codewords[2], 0);
  EXPECT_EQ(s.codewords[3], 2);
  const TZintResult zint = ZintMaxicode(4, "A\rB");
  ASSERT_TRUE(zint.ok);
  EXPECT_EQ(CountDifferences(s.grid, zint.grid, false), 0);
}

TEST(MaxicodeEncodation, Mode2FallsBackToMode3ForAlphanumericCodes) {
  // The alphanumeric Canadian-style code cannot go into mode 2's numeric field, so the symbol
  // becomes mode 3, as the low four bits of codeword 0 show. "415-070" still counts as numeric
  // once its hyphen is dropped.
  const mx::TMaxiSymbol s = EncodeBytes(2, "X", "K1A0B1", "124", "001");
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.mode, 3);
  EXPECT_EQ(s.codewords[0] & 0x0F, 3);
  const mx::TMaxiSymbol hyphen = EncodeBytes(2, "X", "415-070", "880", "999");
  ASSERT_TRUE(hyphen.ok);
  EXPECT_EQ(hyphen.mode, 2);  // the separator is dropped from a numeric code
}

// ===============================================================================================
// Tilde escapes and options

TEST(MaxicodeTilde, Escapes) {
  struct TCase {
    QString in;
    QByteArray out;
  } cases[] = {
      {QStringLiteral("A~~B"), "A~B"},
      {QStringLiteral("~d065~d066"), "AB"},
      {QStringLiteral("x~d029y"), "x\x1dy"},
      {QStringLiteral("~d000"), QByteArray(1, '\0')},
      {QStringLiteral("~d255"), "\xff"},
      {QStringLiteral("~d256"), "~d256"},  // out of range: literal
      {QStringLiteral("~d12"), "~d12"},    // too short: literal
      {QStringLiteral("~dABC"), "~dABC"},
      {QStringLiteral("~x"), "~x"},
      {QStringLiteral("end~"), "end~"},
      {QStringLiteral("\uD55C~d030\uAE00"), mc::ToAnsi(QStringLiteral("\uD55C")) + "\x1e" + mc::ToAnsi(QStringLiteral("\uAE00"))},
  };
  // "~~" gives one tilde. "~d" followed by exactly three digits from 000 to 255 gives that byte.
  // Anything else, including a trailing tilde, stays literal. Non-Latin text around an escape goes
  // through mc::ToAnsi, and the escaped byte is inserted between.
  for (const auto& c : cases) EXPECT_EQ(TMaxicode::ExpandTilde(c.in), c.out) << c.in.toStdString();

  TMaxicode m;
  m.setData(QStringLiteral("~d065"));
  // ContentBytes expands escapes only while processTilde is on.
  EXPECT_EQ(m.ContentBytes(), QByteArray("A"));
  m.setProcessTilde(false);
  EXPECT_EQ(m.ContentBytes(), QByteArray("~d065"));
}

TEST(MaxicodeOptions, SetOptionByPublishedName) {
  // Option names match without regard to case. A refused value returns false and leaves the
  // earlier setting, so mode ends at 6 and the number of codes at 3. Derived sizes such as
  // WHexagon and preferredWidth cannot be set. Resolution 300 brings hexagons of 10 × 12, as in
  // the geometry table.
  TMaxicode m;
  struct TCase {
    const char* name;
    const char* value;
    bool ok;
  } cases[] = {
      {"mode", "2", true},          {"MODE", "6", true},          {"mode", "7", false},          {"mode", "x", false},
      {"zipCode", "152382802", true}, {"zipcode", "K1A 0B1", true}, {"country", "840", true},     {"country", "8400", false},
      {"country", "US", false},     {"serviceClass", "001", true}, {"serviceclass", "1a", false}, {"numberOfCodes", "3", true},
      {"numberOfCodes", "9", false}, {"positionOfCode", "2", true}, {"positionOfCode", "0", false}, {"processTilde", "false", true},
      {"processTilde", "maybe", false}, {"resolution", "300", true}, {"resolution", "0", false},   {"L", "25.5", true},
      {"l", "-1", false},           {"LeftMargin", "12", true},   {"topmargin", "-3", false},    {"BarColor", "#112233", true},
      {"backcolor", "notacolour", false}, {"offsetX", "4", true},  {"WHexagon", "7", false},      {"preferredWidth", "1", false},
      {"nonsense", "1", false},     {"data", "HELLO", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(m.SetOption(QString::fromLatin1(c.name), QString::fromLatin1(c.value)), c.ok) << c.name << "=" << c.value;
  EXPECT_EQ(m.mode(), 6);
  EXPECT_EQ(m.zipCode(), QStringLiteral("K1A 0B1"));
  EXPECT_EQ(m.country(), QStringLiteral("840"));
  EXPECT_EQ(m.serviceClass(), QStringLiteral("001"));
  EXPECT_EQ(m.numberOfCodes(), 3);
  EXPECT_EQ(m.positionOfCode(), 2);
  EXPECT_FALSE(m.processTilde());
  EXPECT_EQ(m.resolution(), 300);
  EXPECT_EQ(m.WHexagon(), 10);
  EXPECT_EQ(m.HHexagon(), 12);
  EXPECT_EQ(m.LeftMargin(), 12);
  EXPECT_EQ(m.BarColor(), QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(m.offsetX(), 4);
  EXPECT_EQ(m.data(), QStringLiteral("HELLO"));
}

TEST(MaxicodeOptions, EncodingErrorsLeaveTheBackgroundAndSayWhy) {
  TMaxicode m;
  // 200 characters exceed mode 4's 93 codewords. The symbol is left unpainted over the white
  // default background, and the check samples every third pixel.
  m.setData(QString(200, QLatin1Char('A')));
  const QImage img = Paint(m);
  EXPECT_FALSE(m.LastError().isEmpty());
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) ASSERT_EQ(img.pixel(x, y), QColor(Qt::white).rgb());
  m.setData(QStringLiteral("OK"));
  Paint(m);
  // A successful paint clears the previous error. Position 3 of 2 then sets a new one.
  EXPECT_TRUE(m.LastError().isEmpty());
  m.setNumberOfCodes(2);
  m.setPositionOfCode(3);
  Paint(m);
  EXPECT_FALSE(m.LastError().isEmpty());
}

// ===============================================================================================
// Round trips through zxing-cpp

struct TRoundTrip {
  const char* name;
  int mode;
  QString data;             // component content (tilde escapes on)
  QString zip, country, service;
  QByteArray expected;      // what the reader returns
};

// Non-Latin text, turned into bytes by mc::ToAnsi both for the expectation and, through the
// component, for the symbol.
QString Korean() { return QStringLiteral("\uC548\uB155\uD558\uC138\uC694 \uB9E5\uC2DC\uCF54\uB4DC \uD55C\uAE00 \uD14C\uC2A4\uD2B8"); }

// Builds zero-padded "~dNNN" escapes, for example 7 → "~d007". Bytes builds the same byte range
// directly for the expectation.
QString TildeBytes(int from, int to) {
  QString s;
  for (int b = from; b < to; ++b) s += QStringLiteral("~d%1").arg(b, 3, 10, QLatin1Char('0'));
  return s;
}

QByteArray Bytes(int from, int to) {
  QByteArray b;
  for (int i = from; i < to; ++i) b += static_cast<char>(i);
  return b;
}

// Expectations show the reader's output. In modes 2 and 3 the primary fields come first, each
// followed by GS. A hyphen is dropped from a numeric code. Class "1" becomes "001". A mode 3 code
// is upper-cased and space-padded to six. In the "[)>" cases the fields are taken from the message
// itself, or inserted after "96" when only the options carry them.
std::vector<TRoundTrip> RoundTrips() {
  const QByteArray text = "Hello, World! MaxiCode 0123456789 (test) #1";
  const QByteArray digits = "123456789012345678901234567890123456";
  const QByteArray ups = "[)>\x1e" "01\x1d" "96152382802\x1d" "840\x1d" "001\x1d" "1Z00004951\x1dUPSN\x1d" "06X610\x1d" "159\x1d"
                         "1234567\x1d" "1/1\x1d\x1dY\x1d" "634 ALPHA DR\x1dPITTSBURGH\x1dPA\x1e\x04";
  const QByteArray head2 = "152382802\x1d" "840\x1d" "001\x1d";
  std::vector<TRoundTrip> v = {
      {"mode2_text", 2, QString::fromLatin1(text), "152382802", "840", "001", head2 + text},
      {"mode2_digits", 2, QString::fromLatin1(digits), "12345", "840", "1", "12345\x1d" "840\x1d" "001\x1d" + digits},
      {"mode2_dialog_default", 2, "Maxicode 2D", "415-070", "880", "999", "415070\x1d" "880\x1d" "999\x1dMaxicode 2D"},
      {"mode2_formatted", 2, QString::fromLatin1(ups), "", "", "", ups},
      {"mode2_formatted_own_zip", 2, "[)>~d03001~d02996~d029TEXT", "15238", "840", "001",
       "[)>\x1e" "01\x1d" "96" "15238\x1d" "840\x1d" "001\x1d" "\x1dTEXT"},
      {"mode3_formatted_tilde", 3, "[)>~d03001~d02996B1050~d029056~d029999~d029PARCEL~d030~d004", "", "", "",
       "[)>\x1e" "01\x1d" "96B1050 \x1d" "056\x1d" "999\x1dPARCEL\x1e\x04"},
      {"mode3_text", 3, QString::fromLatin1(text), "B1050", "056", "999", "B1050 \x1d" "056\x1d" "999\x1d" + text},
      {"mode3_lower_postcode", 3, "Parcel", "w1t1ln", "826", "1", "W1T1LN\x1d" "826\x1d" "001\x1dParcel"},
      {"mode4_text", 4, QString::fromLatin1(text), "", "", "", text},
      {"mode4_digits", 4, QString::fromLatin1(digits), "", "", "", digits},
      {"mode5_text", 5, QString::fromLatin1(text), "", "", "", text},
      {"mode6_text", 6, "READER PROGRAMMING 6", "", "", "", "READER PROGRAMMING 6"},
      {"mode4_korean", 4, Korean(), "", "", "", mc::ToAnsi(Korean())},
      {"mode5_korean", 5, Korean().left(8), "", "", "", mc::ToAnsi(Korean().left(8))},
      {"mode4_long_upper", 4, QString(93, QLatin1Char('M')), "", "", "", QByteArray(93, 'M')},
      {"mode4_long_digits", 4, QString(138, QLatin1Char('4')), "", "", "", QByteArray(138, '4')},
      {"mode5_long", 5, QString(77, QLatin1Char('E')), "", "", "", QByteArray(77, 'E')},
      {"mode2_long", 2, QString(84, QLatin1Char('Q')), "90210", "840", "1", "90210\x1d" "840\x1d" "001\x1d" + QByteArray(84, 'Q')},
      {"mode4_mixed_case", 4, "aBcDeFgHiJ kLmNoP 12 qRsT", "", "", "", "aBcDeFgHiJ kLmNoP 12 qRsT"},
  };
  // Eight batches of 32 cover every byte value 0 to 255.
  for (int b = 0; b < 256; b += 32)
    v.push_back({"mode4_bytes", 4, TildeBytes(b, b + 32), "", "", "", Bytes(b, b + 32)});
  return v;
}

class MaxicodeRoundTrip : public ::testing::TestWithParam<TRoundTrip> {};

// The idealised rendering of the same grid is decoded first. If it fails, the encoding is at
// fault; if only the painted image fails, the painting is. The final raw comparison is kept
// because Printable output of a literal '<' can look like an escaped byte.
TEST_P(MaxicodeRoundTrip, PaintedSymbolDecodesToItsInput) {
  const TRoundTrip& c = GetParam();
  TMaxicode m;
  m.setMode(c.mode);
  m.setData(c.data);
  m.setZipCode(c.zip);
  m.setCountry(c.country);
  m.setServiceClass(c.service);
  m.setResolution(600);
  const QImage img = Paint(m);
  ASSERT_TRUE(m.LastError().isEmpty()) << m.LastError().toStdString();
  const mx::TMaxiSymbol symbol = m.Encode();
  ASSERT_TRUE(symbol.ok);

  const auto clean = Decode(RenderClean(symbol.grid));
  ASSERT_TRUE(clean.has_value()) << "the module grid itself does not decode";
  EXPECT_EQ(Printable(*clean), Printable(c.expected)) << "module grid";

  const auto painted = Decode(img);
  ASSERT_TRUE(painted.has_value()) << "the painted symbol does not decode";
  EXPECT_EQ(Printable(*painted), Printable(c.expected));
  EXPECT_EQ(*painted, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MaxicodeRoundTrip, ::testing::ValuesIn(RoundTrips()),
                         [](const ::testing::TestParamInfo<TRoundTrip>& p) {
                           // The index is appended because the eight byte batches share one name.
                           return std::string(p.param.name) + "_" + std::to_string(p.index);
                         });

TEST(MaxicodeRoundTripMore, BinaryBytesThroughTheEncoderInEveryMode) {
  // The component only supplies the 600-dpi geometry. Grids come straight from EncodeBytes. Mode
  // 3's "AB12" comes back space-padded to "AB12  ", and class "1" as "001".
  TMaxicode geometry;
  geometry.setResolution(600);
  for (const int mode : {2, 3, 4, 5, 6}) {
    for (int b = 0; b < 256; b += 16) {
      const QByteArray data = Bytes(b, b + 16);
      const mx::TMaxiSymbol s = EncodeBytes(mode, data, mode == 2 ? "12345" : "AB12", "840", "1");
      ASSERT_TRUE(s.ok) << mode << " " << b << " " << s.error.toStdString();
      const auto got = Decode(PaintGrid(geometry, s.grid, true));
      ASSERT_TRUE(got.has_value()) << mode << " " << b;
      const QByteArray head = mode == 2 ? QByteArray("12345\x1d" "840\x1d" "001\x1d") : mode == 3 ? QByteArray("AB12  \x1d" "840\x1d" "001\x1d") : QByteArray();
      EXPECT_EQ(Printable(*got), Printable(head + data)) << mode << " " << b;
    }
  }
}

TEST(MaxicodeRoundTripMore, RandomContentEncodesOrFailsCleanly) {
  // Byte classes chosen to exercise every code set, the shifts, latches and numeric shifts.
  std::mt19937 rng(20240611);
  // Draws 0 to n − 1 from the fixed-seed generator, so every run repeats the same rounds.
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int decoded = 0, refused = 0;
  for (int round = 0; round < 60; ++round) {
    const int mode = 2 + pick(5);
    QByteArray data;
    // Rounds 0 to 39 stay under 61 bytes. The last 20 go up to 140, so some exceed capacity and
    // must be refused.
    const int length = 1 + pick(round < 40 ? 60 : 140);
    while (data.size() < length) {
      switch (pick(7)) {
        // A run of one repeated digit, with its last digit redrawn.
        case 0: data += QByteArray(1 + pick(12), static_cast<char>('0' + pick(10))); data[data.size() - 1] = static_cast<char>('0' + pick(10)); break;
        case 1: data += static_cast<char>('A' + pick(26)); break;
        case 2: data += static_cast<char>('a' + pick(26)); break;
        case 3: data += " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"[pick(32)]; break;
        case 4: data += static_cast<char>(pick(32)); break;
        case 5: data += static_cast<char>(128 + pick(128)); break;
        default: data += QByteArray("1234567890", 10).left(1 + pick(10)); break;
      }
    }
    data.truncate(length);
    const mx::TMaxiSymbol s = EncodeBytes(mode, data, mode == 2 ? "90210" : "SW1A", "826", "7");
    // Room per mode is the same as in MessageLength. EncodedLength decides whether the encoder
    // must accept or refuse.
    const int room = mode == 5 ? 77 : (mode == 2 || mode == 3 ? 84 : 93);
    const int needed = mx::EncodedLength(data);
    if (needed > room) {
      EXPECT_FALSE(s.ok) << round;
      EXPECT_FALSE(s.error.isEmpty()) << round;
      ++refused;
      continue;
    }
    ASSERT_TRUE(s.ok) << round << " " << s.error.toStdString();
    const auto got = Decode(RenderClean(s.grid, 12.0));
    ASSERT_TRUE(got.has_value()) << round << " " << Printable(data).constData();
    const QByteArray head = mode == 2 ? QByteArray("90210\x1d" "826\x1d" "007\x1d") : mode == 3 ? QByteArray("SW1A  \x1d" "826\x1d" "007\x1d") : QByteArray();
    // zxing-cpp 1.4 reads code set A value 0 (carriage return) as a line feed; compare CR as LF.
    QByteArray expected = head + data;
    QByteArray read = *got;
    expected.replace('\r', '\n');
    read.replace('\r', '\n');
    EXPECT_EQ(Printable(read).toStdString(), Printable(expected).toStdString()) << "round " << round << " mode " << mode;
    ++decoded;
  }
  // The minimums make sure both the decoding and the refusing paths were exercised.
  EXPECT_GT(decoded, 30);
  EXPECT_GT(refused, 3);
}

TEST(MaxicodeRoundTripMore, StructuredAppendCarriesPositionAndCount) {
  for (const int mode : {2, 4, 5}) {
    TMaxicode m;
    m.setMode(mode);
    m.setZipCode(QStringLiteral("152382802"));
    m.setCountry(QStringLiteral("840"));
    m.setServiceClass(QStringLiteral("001"));
    m.setResolution(600);
    m.setNumberOfCodes(3);
    m.setPositionOfCode(2);
    m.setData(QStringLiteral("PART TWO OF THREE"));
    const QImage img = Paint(m);
    ASSERT_TRUE(m.LastError().isEmpty());
    const ZXing::Result r = DecodeFull(img);
    ASSERT_TRUE(r.isValid()) << mode;
    // Position 2 of 3 comes back as sequence size 3 and zero-based index 1. In mode 2 the decoded
    // text starts with the primary fields.
    EXPECT_EQ(r.sequenceSize(), 3) << mode;
    EXPECT_EQ(r.sequenceIndex(), 1) << mode;
    const QByteArray got(reinterpret_cast<const char*>(r.bytes().data()), static_cast<qsizetype>(r.bytes().size()));
    EXPECT_EQ(Printable(got), Printable((mode == 2 ? QByteArray("152382802\x1d" "840\x1d" "001\x1d") : QByteArray()) + "PART TWO OF THREE"));
  }
}

TEST(MaxicodeRoundTripMore, Mode6IsReaderProgramming) {
  TMaxicode m;
  m.setMode(6);
  m.setResolution(600);
  m.setData(QStringLiteral("CONFIGURE"));
  const ZXing::Result r = DecodeFull(Paint(m));
  ASSERT_TRUE(r.isValid());
  // Mode 6 must set the reader's reader-initialisation flag.
  EXPECT_TRUE(r.readerInit());
}

TEST(MaxicodeRoundTripMore, DecodesAtPrinterResolutions) {
  // At 200 dpi the hexagons are only 7 × 8 dots, the coarsest tested, and must still decode.
  for (const int dpi : {200, 300, 400, 500}) {
    TMaxicode m;
    m.setMode(4);
    m.setResolution(dpi);
    m.setData(QStringLiteral("Resolution check 42"));
    const auto got = mc::test::DecodeWithZXing(mc::test::WithQuietZone(Paint(m), 40), "MaxiCode");
    ASSERT_TRUE(got.has_value()) << dpi;
    EXPECT_EQ(*got, QByteArray("Resolution check 42")) << dpi;
  }
}

// ===============================================================================================
// Comparison with libzint

struct TZintCase {
  const char* name;
  int mode;
  QByteArray data;
  QByteArray zip, country, service;
  bool sameEncodation;  // both encoders are expected to choose the same codewords
};

class MaxicodeVersusZint : public ::testing::TestWithParam<TZintCase> {};

TEST_P(MaxicodeVersusZint, ModuleGridMatches) {
  const TZintCase& c = GetParam();
  const mx::TMaxiSymbol ours = EncodeBytes(c.mode, c.data, c.zip, c.country, c.service);
  ASSERT_TRUE(ours.ok) << ours.error.toStdString();
  QByteArray primary;
  if (c.mode == 2 || c.mode == 3)
    primary = c.zip + QByteArray(3 - c.country.size(), '0') + c.country + QByteArray(3 - c.service.size(), '0') + c.service;
  const TZintResult zint = ZintMaxicode(c.mode, c.data, primary);
  ASSERT_TRUE(zint.ok) << zint.error;
  if (c.mode == 2 || c.mode == 3) {
    EXPECT_EQ(CountDifferences(ours.grid, zint.grid, true), 0) << "primary message";
  }
  const int differences = CountDifferences(ours.grid, zint.grid, false);
  if (c.sameEncodation) {
    EXPECT_EQ(differences, 0) << "ours: " << CodewordList(ours.grid) << "\nzint: " << CodewordList(zint.grid);
  } else {
    // Where the two encoders may choose different codewords, ours must use no more message
    // codewords. The differing modules and first 30 codewords are printed for information.
    EXPECT_LE(MessageLength(ours.grid, c.mode), MessageLength(zint.grid, c.mode)) << "our encodation is longer";
  }
  if (!c.sameEncodation)
    std::printf("[   INFO   ] %s: %d modules differ from libzint's (codewords ours: %s/ zint: %s)\n", c.name, differences,
                CodewordList(ours.grid, 30).c_str(), CodewordList(zint.grid, 30).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaxicodeVersusZint,
    ::testing::Values(
        TZintCase{"mode2_upper", 2, "MAXICODE TEST 12345", "152382802", "840", "001", true},
        TZintCase{"mode2_short_zip", 2, "ABC", "12345", "840", "001", true},
        TZintCase{"mode3_upper", 3, "PARCEL 1/2", "B1050", "056", "999", true},
        TZintCase{"mode4_upper", 4, "THE QUICK BROWN FOX 0123456789", {}, {}, {}, true},
        TZintCase{"mode5_upper", 5, "EXTENDED ERROR CORRECTION", {}, {}, {}, true},
        TZintCase{"mode6_upper", 6, "READER INIT", {}, {}, {}, true},
        TZintCase{"mode4_lower", 4, "lower case text only", {}, {}, {}, true},
        TZintCase{"mode4_digits", 4, "123456789012345678", {}, {}, {}, true},
        TZintCase{"mode4_digit_run", 4, "ORDER 0123456789 NOW", {}, {}, {}, true},
        TZintCase{"mode4_ends_in_set_e", 4, QByteArray("\x01\x02\x03\x04", 4), {}, {}, {}, true},
        TZintCase{"mode4_ends_in_set_d", 4, "\xe0\xe1\xe2\xe3", {}, {}, {}, true},
        TZintCase{"mode4_mixed", 4, "Mixed Case Text With Shifts 42", {}, {}, {}, false},
        TZintCase{"mode4_latin1", 4, "Gr\xfc\xdf\x65 \xe0 \xc9t\xe9", {}, {}, {}, false},
        TZintCase{"mode2_mixed", 2, "Ship To: John Smith, 123 Main St.", "021440000", "840", "001", false},
        TZintCase{"mode3_mixed", 3, "Special delivery", "K1A0B1", "124", "2", false}),
    [](const ::testing::TestParamInfo<TZintCase>& p) { return std::string(p.param.name); });

TEST(MaxicodeVersusZintMore, FormattedMessageGivesThePrimaryFieldsToThePrimaryMessage) {
  // Our encoder takes postal code, country and class out of the "[)>" message; libzint is handed
  // them as its primary string and the message without them.
  const QByteArray head = "[)>\x1e" "01\x1d" "96";
  const QByteArray rest = "1Z00004951\x1dUPSN\x1d" "06X610\x1d" "159\x1d" "1234567\x1d" "1/1\x1d\x1dY\x1d" "634 ALPHA DR\x1dPITTSBURGH\x1dPA\x1e\x04";
  const mx::TMaxiSymbol ours = EncodeBytes(2, head + "152382802\x1d" "840\x1d" "001\x1d" + rest);
  ASSERT_TRUE(ours.ok) << ours.error.toStdString();
  // "152382802840001" is the postal code 152382802, country 840 and class 001. These are the same
  // fields our encoder takes from the message.
  const TZintResult zint = ZintMaxicode(2, head + rest, "152382802840001");
  ASSERT_TRUE(zint.ok) << zint.error;
  EXPECT_EQ(CountDifferences(ours.grid, zint.grid, true), 0);
  EXPECT_EQ(CountDifferences(ours.grid, zint.grid, false), 0) << "ours: " << CodewordList(ours.grid, 60) << "\nzint: " << CodewordList(zint.grid, 60);
}

TEST(MaxicodeVersusZintMore, StructuredAppendMatches) {
  // Position 3 of 4 in mode 4 must give exactly libzint's grid, structured append codewords
  // included.
  const mx::TMaxiSymbol ours = EncodeBytes(4, "SEQUENCE", {}, {}, {}, 4, 3);
  ASSERT_TRUE(ours.ok);
  const TZintResult zint = ZintMaxicode(4, "SEQUENCE", {}, 4, 3);
  ASSERT_TRUE(zint.ok) << zint.error;
  EXPECT_EQ(CountDifferences(ours.grid, zint.grid, false), 0);
}

}  // namespace
