// Linear symbols: every one of the 32 symbologies encodes a sample of its kind into bars (the
// ones a reader knows read back to the text with the check digits the symbology adds), text a
// symbology cannot carry gives a reason instead of bars, the check digits of the mappings,
// the readable text and guard bar options, and rotated drawing.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <zint.h>

#include <cmath>

#include "barcode/LinearSymbol.h"
#include "support/SymbolSupport.h"

using namespace mc::linear;

namespace {

// One row of the symbology table. `symbology` picks the encoder and `text` is what it is given.
// `readable` must equal the symbol's Readable text exactly. `decoded` is compared with a read-back
// of the drawn bars; its first character is tested, so an empty string skips the read-back.
struct Sample {
  int symbology;
  const char* text;
  const char* readable;  // what the symbol carries
  const char* decoded;   // what a reader gives back; empty: no reader knows the symbology
};

// One row per symbology, with the check digit each mapping appends visible in `readable`. For
// example, EAN-13 "400638133393" has weighted sum 4+0+0+18+3+24+1+9+3+9+9+9 = 89, so the check
// digit is 1. Code 39 shows its asterisks in the readable text, but the reader leaves them out.
// Codabar keeps A…B because Read asks for start and end characters. The GS1-128 read-back loses
// the parentheses around the identifiers.
const Sample kSamples[kSymbologyCount] = {
    {bcEan8, "1234567", "12345670", "12345670"},
    {bcEan13, "400638133393", "4006381333931", "4006381333931"},
    {bcCodabar, "12345", "A12345B", "A12345B"},
    {bcCode39Standard, "CODE39", "*CODE39*", "CODE39"},
    {bcCode39Full, "Code39ext", "Code39ext", ""},
    {bcCode93Standard, "CODE93", "CODE93", "CODE93"},
    {bcCode93Full, "code93", "code93", "code93"},
    {bcCode128, "Code 128", "Code 128", "Code 128"},
    {bcABCCodabar, "A1234B", "A1234B", "A1234B"},
    {bc25Datalogic, "123456", "123456", ""},
    {bc25Interleaved, "12345678", "12345678", "12345678"},
    {bc25Matrix, "123456", "123456", ""},
    {bc25Industrial, "123456", "123456", ""},
    {bc25IATA, "123456", "123456", ""},
    {bc25Invert, "123456", "123456", ""},
    {bcITF, "1234567890123", "12345678901231", "12345678901231"},
    {bcISBN, "978030640615", "9780306406157", "9780306406157"},
    {bcISSN, "0317-8471", "9770317847001", "9770317847001"},
    {bcISMN, "M-2306-7118-7", "9790230671187", "9790230671187"},
    {bcUPCA, "03600029145", "036000291452", "036000291452"},
    {bcUPCE0, "123456", "01234565", "01234565"},
    {bcUPCE1, "123456", "11234562", "11234562"},
    {bcUPCShipping, "1234567890123", "12345678901231", "12345678901231"},
    {bcJAN8, "4912345", "49123456", "49123456"},
    {bcJAN13, "491234567890", "4912345678904", "4912345678904"},
    {bcMSIPlessey, "1234567", "12345674", ""},
    {bcPostNet, "12345", "", ""},
    {bcOPC, "020711721", "0207117219", "0207117219"},
    {bcEan128, "(01)09501101020917(10)AB1", "(01)09501101020917(10)AB1", "010950110102091710AB1"},
    {bc25Coop, "123456", "123456", ""},
    {bcCode11, "123-45", "123-4552", ""},
    {bcPZN, "123456", "PZN -01234562", ""},
};

// Maps symbol units to pixels at `scale` per unit. For a quarter turn it swaps width and height,
// so the painted rectangle already has the rotated shape. It leaves 40 white pixels on every side
// as a quiet zone. Example: Width 60, Height 20, scale 4 and angle 90 give a 80×240 rectangle in a
// 120×320 image.
QImage Draw(const TLinearSymbol& s, int angle = 0, int scale = 4) {
  const bool quarter = angle == 90 || angle == 270;
  QSizeF size(s.Width * scale, s.Height * scale);
  if (quarter) size.transpose();
  QImage img(static_cast<int>(size.width()) + 80, static_cast<int>(size.height()) + 80, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  TLinearStyle style;
  style.Angle = angle;
  PaintLinear(p, s, QRectF(QPointF(40, 40), size), style);
  return img;
}

// Converts to 8-bit grey so the pixels can be handed over as luminance, passing bytesPerLine
// because rows may be padded. Returns an empty string when nothing is found, so a failed read
// never equals a non-empty expectation.
QString Read(const QImage& img) {
  const QImage grey = img.convertToFormat(QImage::Format_Grayscale8);
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  hints.setTryRotate(true);
  // Keeps the Codabar start and stop letters, so "A12345B" reads back whole.
  hints.setReturnCodabarStartEnd(true);
  ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                        static_cast<int>(grey.bytesPerLine()));
  const ZXing::Result r = ZXing::ReadBarcode(view, hints);
  return r.isValid() ? QString::fromStdString(r.text()) : QString();
}

class EverySymbology : public ::testing::TestWithParam<Sample> {};

TEST_P(EverySymbology, EncodesItsSampleAndReadsBack) {
  const Sample& c = GetParam();
  TLinearOptions o;
  o.Symbology = c.symbology;
  o.Text = QString::fromLatin1(c.text);
  const TLinearSymbol s = EncodeLinear(o);
  // ASSERT ends this case before the bar checks when encoding failed; the message names the
  // symbology and its error.
  ASSERT_TRUE(s.Ok()) << SymbologyCaption(c.symbology).toStdString() << ": " << s.Error.toStdString();
  EXPECT_GT(s.Width, 10);
  EXPECT_GT(s.Height, 5);
  EXPECT_EQ(s.Readable, QLatin1String(c.readable));
  // Every bar must stay inside the symbol's box. The 1e-3 slack absorbs floating-point rounding at
  // the right and bottom edges.
  for (const TLinearBar& b : s.Bars) {
    EXPECT_GE(b.X, 0);
    EXPECT_LE(b.X + b.Width, s.Width + 1e-3);
    EXPECT_LE(b.Y + b.Height, s.Height + 1e-3);
  }
  // An empty `decoded` marks a symbology with no reader, so only the encoding itself is checked.
  if (*c.decoded) {
    EXPECT_EQ(Read(Draw(s)), QLatin1String(c.decoded));
  }
}

// Each instance is named by SymbologyName, so a failure names the symbology rather than an index.
INSTANTIATE_TEST_SUITE_P(Samples, EverySymbology, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                           return SymbologyName(info.param.symbology).toStdString();
                         });

struct Refused {
  int symbology;
  const char* text;
};

class RefusedTexts : public ::testing::TestWithParam<Refused> {};

// A refusal must show in all three ways together: Ok() false, a non-empty Error, and no bars left
// over from a partial encoding.
TEST_P(RefusedTexts, GiveAReasonAndNoBars) {
  TLinearOptions o;
  o.Symbology = GetParam().symbology;
  o.Text = QString::fromUtf8(GetParam().text);
  const TLinearSymbol s = EncodeLinear(o);
  EXPECT_FALSE(s.Ok());
  EXPECT_FALSE(s.Error.isEmpty());
  EXPECT_TRUE(s.Bars.empty());
}

// Letters, empty text and too many digits for the EAN family. Lower case in standard Code 93. A
// letter in interleaved 2 of 5. ITF lengths that are neither allowed one. OPC "0207117210", whose
// last digit is not the check digit 9 of "020711721". Hangul in Code 39. Symbology number 40,
// which is not in the table.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedTexts,
                         ::testing::Values(Refused{bcEan13, "12AB"}, Refused{bcEan13, ""}, Refused{bcEan8, "123456789"},
                                           Refused{bcCode93Standard, "lower"}, Refused{bc25Interleaved, "12a4"},
                                           Refused{bcITF, "1234"}, Refused{bcITF, "12345678901234"},
                                           Refused{bcOPC, "0207117210"}, Refused{bc25Invert, "12x"},
                                           Refused{bc25Coop, "A"}, Refused{bcUPCE1, "0123456"},
                                           Refused{bcISMN, "978123"}, Refused{bcEan128, "no identifiers"},
                                           Refused{bcCode39Standard, "한글"}, Refused{40, "1"}));

// 2 of 5 Invert is Industrial 2 of 5 with bars and spaces exchanged: the spaces between its
// narrow bars are, one for one, the bars libzint draws for Industrial 2 of 5 (start, digits,
// stop), in modules.
TEST(LinearSymbols, TwoOfFiveInvertIsIndustrialWithBarsAndSpacesExchanged) {
  const QByteArray digits = "1234509876";
  TLinearOptions o;
  o.Symbology = bc25Invert;
  o.Text = QString::fromLatin1(digits);
  o.ShowText = false;
  const TLinearSymbol invert = EncodeLinear(o);
  ASSERT_TRUE(invert.Ok()) << invert.Error.toStdString();
  std::vector<long> gaps;
  // Every bar must be one module wide. Each gap is the distance from one bar's right edge to the
  // next bar's left edge, rounded to whole modules, so N bars give N−1 gaps.
  for (std::size_t i = 0; i + 1 < invert.Bars.size(); ++i) {
    EXPECT_NEAR(invert.Bars[i].Width, 1.0, 1e-9);
    gaps.push_back(std::lround(invert.Bars[i + 1].X - (invert.Bars[i].X + invert.Bars[i].Width)));
  }

  zint_symbol* z = ZBarcode_Create();
  z->symbology = BARCODE_C25IND;
  z->show_hrt = 0;
  z->scale = 0.5f;  // one module = one unit
  // Any return below ZINT_ERROR counts as success, so libzint warnings do not fail the test.
  ASSERT_LT(ZBarcode_Encode_and_Buffer_Vector(z, reinterpret_cast<const unsigned char*>(digits.constData()),
                                              static_cast<int>(digits.size()), 0),
            ZINT_ERROR);
  std::vector<long> industrial;
  // Walks libzint's linked list of rectangles in drawing order, rounding each width to whole
  // modules.
  for (const zint_vector_rect* r = z->vector->rectangles; r; r = r->next) industrial.push_back(std::lround(r->width));
  ZBarcode_Delete(z);
  // Vector equality checks both the number of widths and their order, module for module.
  EXPECT_EQ(gaps, industrial);
}

TEST(LinearSymbols, CheckDigitsOfTheMappings) {
  // GS1 weighting of "400638133393" gives 89, so the check digit is 1, which is the digit the
  // EAN-13 sample appends. The OPC value 9 for "020711721" is the digit the OPC sample appends.
  EXPECT_EQ(Gs1CheckDigit(QStringLiteral("400638133393")), 1);
  EXPECT_EQ(Gs1CheckDigit(QStringLiteral("1234567890123")), 1);
  EXPECT_EQ(OpcCheckDigit(QStringLiteral("020711721")), 9);
  EXPECT_EQ(OpcCheckDigit(QStringLiteral("020489713")), 6);
}

// Five digits gain a check digit to make six. Alternating weights 3,1 from the right give
// 15+4+9+2+3 = 33, so the check digit is 7. Fifteen digits gain the GS1 check digit to make
// sixteen, and the drawn sixteen-digit symbol must read back to its readable text.
TEST(LinearSymbols, ItfSixAndSixteenGetTheirCheckDigitAndBearerBars) {
  TLinearOptions o;
  o.Symbology = bcITF;
  o.Text = QStringLiteral("12345");
  const TLinearSymbol six = EncodeLinear(o);
  ASSERT_TRUE(six.Ok());
  EXPECT_EQ(six.Readable, QLatin1String("123457"));
  o.Text = QStringLiteral("123456789012345");
  const TLinearSymbol sixteen = EncodeLinear(o);
  ASSERT_TRUE(sixteen.Ok());
  EXPECT_EQ(sixteen.Readable, QStringLiteral("123456789012345%1").arg(Gs1CheckDigit(QStringLiteral("123456789012345"))));
  EXPECT_EQ(Read(Draw(sixteen)), sixteen.Readable);
}

TEST(LinearSymbols, ReadableTextAndGuardBarsFollowTheirOptions) {
  TLinearOptions o;
  o.Symbology = bcEan13;
  o.Text = QStringLiteral("400638133393");
  const TLinearSymbol shown = EncodeLinear(o);
  o.ShowText = false;
  const TLinearSymbol hidden = EncodeLinear(o);
  EXPECT_FALSE(shown.Texts.empty());
  EXPECT_TRUE(hidden.Texts.empty());
  // Hiding the text must also shrink the symbol's height, not just empty Texts.
  EXPECT_LT(hidden.Height, shown.Height);
  // Despite its name, the lambda returns the difference between the tallest and the shortest bar.
  // This is positive only when some bars, the guard bars, extend beyond the others.
  auto tallest = [](const TLinearSymbol& s) {
    double h = 0, shortest = 1e9;
    for (const TLinearBar& b : s.Bars) {
      h = std::max(h, b.Height);
      shortest = std::min(shortest, b.Height);
    }
    return h - shortest;
  };
  o.ShowText = true;
  o.StartStopLines = true;
  EXPECT_GT(tallest(EncodeLinear(o)), 0);  // guard bars descend
  o.StartStopLines = false;
  EXPECT_EQ(tallest(EncodeLinear(o)), 0);
}

// Draw transposes the size for 90 and 270 degrees, so those images must be taller than wide. At
// 180 the proportions stay as drawn. Every angle must still read back the original text, with the
// reader's rotation attempts turned on.
TEST(LinearSymbols, RotatedSymbolsStillRead) {
  TLinearOptions o;
  o.Symbology = bcCode128;
  o.Text = QStringLiteral("Turned 90");
  const TLinearSymbol s = EncodeLinear(o);
  for (int angle : {90, 180, 270}) {
    const QImage img = Draw(s, angle);
    if (angle != 180) {
      EXPECT_GT(img.height(), img.width()) << angle;
    }
    EXPECT_EQ(Read(img), o.Text) << angle;
  }
}

// LinearPicture with the default style and Code 128's preview size at angle 0 must bound exactly
// 654×100. A 90-degree EAN-13 preview is taller than wide.
TEST(LinearSymbols, PicturesHaveThePreviewSize) {
  TLinearOptions o;
  o.Symbology = bcCode128;
  o.Text = QStringLiteral("x");
  const QPicture p = LinearPicture(EncodeLinear(o), TLinearStyle{}, PreviewSize(bcCode128, 0));
  EXPECT_EQ(p.boundingRect(), QRect(0, 0, 654, 100));
  EXPECT_EQ(PreviewSize(bcEan13, 90), QSize(100, 268));
}

}  // namespace
