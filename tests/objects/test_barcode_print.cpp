// SPDX-License-Identifier: GPL-2.0-or-later
// Printed linear barcodes read back: every symbology a reader knows is printed through the
// print engine for fixed, bound and serial content, the page is drawn at 300 dots per inch
// and each label's symbol must decode to its text. Serial numbers advance per printed label
// and follow the repeat style of a data run. Postal and 2D barcodes print vector pictures.
#include <gtest/gtest.h>

#include <QtGui/QPainter>

#include "objects/MCBarcode.h"
#include "objects/MCMemoryDataSet.h"
#include "page/mcPageObjects.h"
#include "support/PrintSupport.h"
#include "support/SymbolSupport.h"

namespace {

using mc::linear::Gs1CheckDigit;

// The label width the tests assume on A4: 210 mm less 7 mm side margins and two 2.5 mm gaps,
// shared by three columns, (210 - 14 - 5) / 3 = 63.67 mm.
long double LabelW() { return (210.0L - 7 - 7 - 2 * 2.5L) / 3; }
// 297 mm less 15 mm top and bottom margins over eight rows: 267 / 8 = 33.375 mm.
long double LabelH() { return (297.0L - 15 - 15) / 8; }
// Rounded millimetres to 300 dpi pixels, e.g. 63.67 mm gives 63.67 / 25.4 * 300 = 751.97, rounded
// to 752.
int Px300(long double mm) { return static_cast<int>(mc::Round(mm / 25.4L * 300)); }

// The text a reader gives back for what the object encodes: check digits the symbology adds,
// start and stop characters kept, application identifiers without their parentheses.
QString UpcEExpanded(const QString& d) {  // number system + six digits
  // d must have seven characters: the number system digit is dropped and the last of the six body
  // digits picks where the zeros go. E.g. "0123456" ends in 6, so the body becomes 12345 + 0000 +
  // 6, and the result "01234500006" has the eleven digits the check digit is computed over.
  const QString s = d.mid(1);
  const QChar last = s[5];
  QString body;
  if (last <= u'2') body = s.left(2) + last + QStringLiteral("0000") + s.mid(2, 3);
  else if (last == u'3') body = s.left(3) + QStringLiteral("00000") + s.mid(3, 2);
  else if (last == u'4') body = s.left(4) + QStringLiteral("00000") + s[4];
  else body = s.left(5) + QStringLiteral("0000") + last;
  return d.left(1) + body;
}

// The EAN/UPC family and ITF-14 gain one GS1 check digit over the given digits, e.g. "9638507"
// weighs 3,1,3,... from the right to a sum of 86 and gets 4, so the reader should return
// "96385074".
QString Expected(int symbology, const QString& text) {
  switch (symbology) {
    case mc::linear::bcEan8:
    case mc::linear::bcEan13:
    case mc::linear::bcUPCA:
    case mc::linear::bcITF:
      return text + QString::number(Gs1CheckDigit(text));
    case mc::linear::bcUPCE0: {
      // A six-digit UPC-E text gets number system 0 in front, so both the seven-digit form and its
      // check digit match what the reader reports.
      const QString d = text.size() == 6 ? u'0' + text : text;
      return d + QString::number(Gs1CheckDigit(UpcEExpanded(d)));
    }
    case mc::linear::bcEan128:
      // "(10)K1" is expected back as "10K1".
      return QString(text).remove(u'(').remove(u')');
    default:
      // Codabar is expected with its start and stop letters, because DecodeLabel asks the reader
      // to return them.
      return text;
  }
}

// One symbology with content for each source: a fixed text, three records for the bound run, and a
// serial run's prefix, start and suffix.
struct DecodeCase {
  const char* name;
  int symbology;
  const char* format;  // the reader's format name
  const char* fixed;
  const char* records[3];
  const char* prefix;
  long double start;
  const char* suffix;
};

// Prefixes are chosen so prefix plus number has a length the symbology takes: Ean8's "123456" with
// 5 is seven digits, UpcE's "01234" with 5 is six, and Itf's serials 123456 to 123458, like its
// records, keep an even digit count.
const DecodeCase kCases[] = {
    {"Ean8", mc::linear::bcEan8, "EAN8", "9638507", {"1234567", "5512345", "0000001"}, "123456", 5, ""},
    {"Ean13", mc::linear::bcEan13, "EAN13", "400638133393", {"977121010700", "590123412345", "012345678901"},
     "40063813339", 1, ""},
    {"UpcA", mc::linear::bcUPCA, "UPCA", "03600029145", {"01234567890", "72527273070", "04210000526"}, "0123456789", 1,
     ""},
    {"UpcE", mc::linear::bcUPCE0, "UPCE", "0123456", {"0425261", "0123453", "0654321"}, "01234", 5, ""},
    {"Code39", mc::linear::bcCode39Standard, "Code39", "CODE-39 $1", {"A1", "B22", "C333"}, "SER-", 7, ""},
    {"Code93", mc::linear::bcCode93Full, "Code93", "Code 93 ext", {"a1", "Bb2", "c-3"}, "N", 40, "z"},
    {"Code128", mc::linear::bcCode128, "Code128", "Lot 42/b", {"Kim 1", "Lee 22", "Park 333"}, "Lot ", 98, "/x"},
    {"Gs1_128", mc::linear::bcEan128, "Code128", "(01)09501101020917(10)ABC123", {"(10)K1", "(10)L22", "(21)P333"},
     "(10)B", 1, ""},
    {"Codabar", mc::linear::bcCodabar, "Codabar", "A12345B", {"A4567B", "C-89$D", "B1.5/2A"}, "A", 123, "B"},
    {"Itf", mc::linear::bc25Interleaved, "ITF", "12345678", {"001100", "987654", "24681357"}, "1234", 56, ""},
    {"Itf14", mc::linear::bcITF, "ITF", "1234567890123", {"0001234500001", "1540014128876", "2345678901234"},
     "123456789012", 3, ""},
};

enum class Source { Fixed, Bound, Serial };

struct DecodeParam {
  DecodeCase c;
  Source source;
};

// Names join case and source, e.g. "Code93Serial".
std::string ParamName(const ::testing::TestParamInfo<DecodeParam>& info) {
  const char* s = info.param.source == Source::Fixed ? "Fixed" : info.param.source == Source::Bound ? "Bound" : "Serial";
  return std::string(info.param.c.name) + s;
}

// Every case with every source: 11 cases times 3 sources gives 33 instances.
std::vector<DecodeParam> AllParams() {
  std::vector<DecodeParam> out;
  for (const DecodeCase& c : kCases)
    for (Source s : {Source::Fixed, Source::Bound, Source::Serial}) out.push_back({c, s});
  return out;
}

// What a reader finds in one label of a page drawn at 300 dpi.
QString DecodeLabel(const QImage& page, int k, const char* format) {
  // Label k sits in column k % 3 and row k / 3; for k = 4 that is column 1, row 1, so x = 7 +
  // 66.17 = 73.17 mm and y = 15 + 33.375 = 48.375 mm.
  const long double x = 7 + (k % 3) * (LabelW() + 2.5L), y = 15 + (k / 3) * LabelH();
  // The far corner is one pixel before the next label's first pixel, so neighbouring crops never
  // share a pixel.
  const QImage label = page.copy(QRect(QPoint(Px300(x), Px300(y)), QPoint(Px300(x + LabelW()) - 1, Px300(y + LabelH()) - 1)));
  const QImage grey = label.convertToFormat(QImage::Format_Grayscale8);
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  hints.setFormats(ZXing::BarcodeFormatsFromString(format));
  hints.setReturnCodabarStartEnd(true);
  // The view is one luminance byte per pixel; bytesPerLine is passed because Qt pads each scan
  // line.
  ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                        static_cast<int>(grey.bytesPerLine()));
  const ZXing::Result r = ZXing::ReadBarcode(view, hints);
  // A failed read becomes a marker that no expected text equals, so the comparison shows which
  // label failed.
  if (!r.isValid()) return QStringLiteral("<nothing>");
  return QString::fromStdString(r.text());
}

// Each test gets its own data set, designer, preview and settings; the data set is declared first,
// so it is destroyed last, after the designer that was given a pointer to it.
class BarcodePrintBase : public ::testing::Test {
 protected:
  TmcMemoryDataSet data;
  TmcDesigner designer;
  TmcPreview preview;
  TmcPrintSettings settings;

  void SetUp() override {
    // LabelW, LabelH and DecodeLabel assume this sheet laid out on A4.
    designer.ApplySheet(printtest::Sheet3x8(), false);
    preview.SetPaperSize(TmcPaperSize::A4);
    // With header and footer hidden, the page the reader scans holds only the labels.
    preview.Header.Visible = false;
    preview.Footer.Visible = false;
  }
  TMCBarcode* Barcode(const TMCBarcodeSettings& s) {
    auto* b = dynamic_cast<TMCBarcode*>(designer.CreateObject(otBarcode));
    EXPECT_NE(b, nullptr);
    // A 3 mm margin on every side inside one label.
    b->SetObjectBounds(3, 3, LabelW() - 6, LabelH() - 6);
    b->ApplySettings(s);
    b->Show();
    return b;
  }
  void OpenRecords(const QStringList& values) {
    data.SetColumns({QStringLiteral("Checked"), QStringLiteral("Code")});
    // Each record gets "1" in the Checked column.
    for (const QString& v : values) data.AppendRecord({QStringLiteral("1"), v});
    designer.SetDataSource(&data);
    data.Open();
  }
  void RunLabels(int n) {
    settings.PrintUnit = 1;
    settings.LabelCount = n;
    TmcPrintEngine engine(designer, settings);
    engine.PrintToPreview(preview, false, false, false);
  }
  void RunData() {
    settings.PrintUnit = 3;
    settings.PrintAllData = true;
    TmcPrintEngine engine(designer, settings);
    engine.PrintToPreview(preview, false, false, false);
  }
  // Page 1 drawn as for a 300 dpi printer: the image says it has 300 dots per inch, as a
  // printer does, so that pictures are played at that resolution.
  QImage Page300() {
    QImage page = printtest::WhiteImage(preview.PaperPixels(300).width(), preview.PaperPixels(300).height());
    page.setDotsPerMeterX(static_cast<int>(300 / 0.0254));
    page.setDotsPerMeterY(static_cast<int>(300 / 0.0254));
    QPainter p(&page);
    preview.DrawPage(p, 1, 300, {}, TmcDrawTarget::Printer);
    return page;
  }
  // Labels are read in sheet order, left to right, then top to bottom.
  QStringList Decoded(int labels, const char* format) {
    const QImage page = Page300();
    QStringList out;
    for (int k = 0; k < labels; ++k) out << DecodeLabel(page, k, format);
    return out;
  }
};

class PrintedBarcodes : public BarcodePrintBase, public ::testing::WithParamInterface<DecodeParam> {};

TEST_P(PrintedBarcodes, DecodeToTheirText) {
  const DecodeCase& c = GetParam().c;
  TMCBarcodeSettings s;
  s.Symbology = static_cast<std::uint8_t>(c.symbology);
  QStringList texts;
  switch (GetParam().source) {
    case Source::Fixed:
      s.BarcodeText = QString::fromLatin1(c.fixed);
      Barcode(s);
      RunLabels(3);
      // All three labels carry the same fixed text.
      texts = QStringList(3, s.BarcodeText);
      break;
    case Source::Bound:
      for (const char* r : c.records) texts << QString::fromLatin1(r);
      // The bound run prints one label per record, three in all.
      OpenRecords(texts);
      s.DataGubun = dgField;
      s.DataField = QStringLiteral("Code");
      Barcode(s);
      RunData();
      break;
    case Source::Serial:
      s.DataGubun = dgSerial;
      s.SerialPrefix = QString::fromLatin1(c.prefix);
      s.SerialSuffix = QString::fromLatin1(c.suffix);
      s.SerialStart = c.start;
      s.SerialStep = 1;
      Barcode(s);
      RunLabels(3);
      // Expected serials are formatted by the same SerialText the object uses, width 1 without
      // padding, e.g. Code93 expects "N40z", "N41z" and "N42z".
      for (int k = 0; k < 3; ++k)
        texts << TMCBarcode::SerialText(s.SerialPrefix, c.start + k, 1, false, s.SerialSuffix);
      break;
  }
  QStringList expected;
  for (const QString& t : texts) expected << Expected(c.symbology, t);
  // The three labels are compared as one list, so a mismatch shows every label's reading.
  EXPECT_EQ(Decoded(3, c.format), expected);
}

INSTANTIATE_TEST_SUITE_P(Readable, PrintedBarcodes, ::testing::ValuesIn(AllParams()), ParamName);

struct RepeatCase {
  bool repeatEach;
  const char* numbers[6];
};

class SerialRepeats : public BarcodePrintBase, public ::testing::WithParamInterface<RepeatCase> {};

// In a row, the serial advances once per record; by set, every set starts again.
TEST_P(SerialRepeats, FollowTheRepeatStyle) {
  // Three records with a repeat count of 2 give six labels, all on the first page.
  OpenRecords({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  TMCBarcodeSettings s;
  s.Symbology = mc::linear::bcCode128;
  s.DataGubun = dgSerial;
  s.SerialPrefix = QStringLiteral("S");
  Barcode(s);
  settings.DataRepeat = true;
  settings.RepeatCount = 2;
  settings.RepeatEach = GetParam().repeatEach;
  RunData();
  QStringList expected;
  for (const char* n : GetParam().numbers) expected << QStringLiteral("S") + QLatin1String(n);
  EXPECT_EQ(Decoded(6, "Code128"), expected);
}

INSTANTIATE_TEST_SUITE_P(Styles, SerialRepeats,
                         ::testing::Values(RepeatCase{false, {"1", "1", "2", "2", "3", "3"}},
                                           RepeatCase{true, {"1", "2", "3", "1", "2", "3"}}));

TEST_F(BarcodePrintBase, PostalBarcodePrintsItsSymbolString) {
  auto* z = dynamic_cast<TMCZipBarcode*>(designer.CreateObject(otZipBarcode));
  ASSERT_NE(z, nullptr);
  // The 1 mm bounds asked for are replaced by the postal barcode's fixed size, which the width
  // check below relies on.
  z->SetObjectBounds(2, 2, 1, 1);
  z->SetZipCode(QStringLiteral("135-080"));
  z->Show();
  RunLabels(1);
  const auto zips = printtest::ObjectsOf<TmcZipBarcode>(preview.Page(1));
  ASSERT_EQ(zips.size(), 1u);
  // "135-080" keeps its six digits 135080; the symbol string is them reversed, 080531, followed by
  // check digit 3.
  EXPECT_EQ(zips[0]->ZipText, QLatin1String("0805313"));
  // Compared in hundredths of a millimetre, the unit the printed object's X1 and X2 are given in.
  EXPECT_EQ(zips[0]->X2 - zips[0]->X1, mc::ToHundredths(TMCZipBarcode::kWidth, ucMillimeters));
}

TEST_F(BarcodePrintBase, BoundDataMatrixPrintsEachRecordAsVectorModules) {
  OpenRecords({QStringLiteral("first record"), QStringLiteral("second record")});
  auto* d = dynamic_cast<TMC2DBarcode*>(designer.CreateObject(ot2DBarcode));
  ASSERT_NE(d, nullptr);
  d->SetObjectBounds(5, 3, 25, 25);
  TMC2DSettings s;
  // Kind 2 is the kind read back below as DataMatrix.
  s.Kind = 2;
  s.D2DataGubun = dg2DField;
  s.DataField = QStringLiteral("Code");
  d->ApplySettings(s);
  d->Show();
  RunData();
  const auto pictures = printtest::ObjectsOf<TmcGraphicObject>(preview.Page(1));
  // Two records give two pictures on page 1, one per label.
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0]->IsBitmap, 0);
  const QImage page = Page300();
  for (int k = 0; k < 2; ++k) {
    const long double x = 7 + k * (LabelW() + 2.5L), y = 15;
    // A 35 by 31 mm crop from the label's corner holds the 25 mm symbol placed 5 mm and 3 mm in.
    const QImage label = page.copy(QRect(QPoint(Px300(x), Px300(y)), QPoint(Px300(x + 35), Px300(y + 31))));
    EXPECT_EQ(mc::test::DecodeWithZXing(label, "DataMatrix"),
              std::optional<QByteArray>(k == 0 ? QByteArray("first record") : QByteArray("second record")));
  }
}

}  // namespace
