// Barcode objects: content sources (fixed, bound, serial), the postal code's normalisation and
// fixed size, the error state, style copy, the dialogs through the editor seam, and the
// records of the three kinds (round trip, unstored settings, damaged and out-of-range values).
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <functional>
#include <limits>

#include "base/Editors.h"
#include "base/Messages.h"
#include "files/ObjectRecords.h"
#include "files/ObjectStream.h"
#include "objects/MCBarcode.h"
#include "objects/MCMemoryDataSet.h"
#include "objects/ui/BarcodeDialogs.h"
#include "page/mcPageObjects.h"
#include "page/mcPreview.h"
#include "page/mcRecording.h"
#include "support/DesignerSupport.h"

using objtest::Create;

namespace {

class Barcodes : public objtest::DesignerTest {
 protected:
  TmcMemoryDataSet data;  // outlives the designer's objects

  // Two records on four columns; only the first is checked, and the second zip is given without a
  // hyphen.
  void OpenData() {
    data.SetColumns({QStringLiteral("Checked"), QStringLiteral("Member_No"), QStringLiteral("Code"),
                     QStringLiteral("Zip")});
    data.AppendRecord({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4006381333931"),
                       QStringLiteral("135-080")});
    data.AppendRecord({QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("9771210107001"),
                       QStringLiteral("415070")});
    designer.SetDataSource(&data);
    data.Open();
  }
  // Writes every object of the designer and reads the stream into a fresh designer.
  void RoundTrip(TmcDesigner& target) {
    QByteArray bytes;
    mc::TStreamWriter w(bytes);
    mc::WriteAll(w, designer);
    // The ASSERT below only returns from this helper on failure, so each caller checks the object
    // count afterwards.
    objtest::SetUpDesigner(target);
    ASSERT_TRUE(mc::ReadObjects(target, bytes, false));
  }
};

// --- postal barcode -------------------------------------------------------------------

struct ZipCase {
  // The input text, the six-digit zip it becomes, and the symbol string: the zip reversed with its
  // check digit appended.
  const char* text;
  const char* zip;
  const char* symbol;
};

class ZipCodes : public ::testing::TestWithParam<ZipCase> {};

// The check digit brings the digit sum to a multiple of 10: "1234567890" is cut to 123456,
// reversed to 654321, and its sum 21 gets check 9; "12a" gives 120000, sum 3, check 7; empty input
// is six zeros with check 0.
TEST_P(ZipCodes, KeepSixDigitsAndAppendTheCheckDigitReversed) {
  TMCZipBarcode z;
  z.SetZipCode(QString::fromUtf8(GetParam().text));
  EXPECT_EQ(z.ZipCode(), QLatin1String(GetParam().zip));
  EXPECT_EQ(z.SymbolString(), QLatin1String(GetParam().symbol));
}

// 1+3+5+0+8+0 = 17: check digit 3; "12a" keeps 12 and pads.
INSTANTIATE_TEST_SUITE_P(Cases, ZipCodes,
                         ::testing::Values(ZipCase{"135-080", "135080", "0805313"}, ZipCase{"12a", "120000", "0000217"},
                                           ZipCase{"", "000000", "0000000"},
                                           ZipCase{"1234567890", "123456", "6543219"}));

TEST_F(Barcodes, PostalBarcodeCannotBeResizedAndCentresOnFit) {
  auto* z = Create<TMCZipBarcode>(designer, otZipBarcode);
  // Asking for 20 by 20 mm still leaves the fixed kWidth and kHeight.
  z->SetObjectBounds(5, 6, 20, 20);
  EXPECT_EQ(z->FWidth, TMCZipBarcode::kWidth);
  EXPECT_EQ(z->FHeight, TMCZipBarcode::kHeight);
  // Neither ResizeBy nor a full tracked drag 40 pixels past the corner changes the bounds.
  EXPECT_FALSE(designer.Mapping().ResizeBy(*z, 10, 10));
  const QRect before = z->BoundsRect();
  designer.Editing().Track(*z).BeginResize(before.right(), before.bottom(), 8);
  designer.Editing().Track(*z).ResizeTrack(before.right() + 40, before.bottom() + 40);
  designer.Editing().Track(*z).EndResize(before.right() + 40, before.bottom() + 40);
  EXPECT_EQ(z->BoundsRect(), before);
  // FitToLabel centres without resizing; the expectations take the label as 90 by 60 mm.
  z->FitToLabel();
  EXPECT_DOUBLE_EQ(static_cast<double>(z->FLeft), static_cast<double>((90 - TMCZipBarcode::kWidth) / 2));
  EXPECT_DOUBLE_EQ(static_cast<double>(z->FTop), static_cast<double>((60 - TMCZipBarcode::kHeight) / 2));
  EXPECT_EQ(z->FWidth, TMCZipBarcode::kWidth);
}

TEST_F(Barcodes, BoundPostalBarcodeFollowsTheRecordAndTakesZerosWhenTheDataCloses) {
  OpenData();
  auto* z = Create<TMCZipBarcode>(designer, otZipBarcode);
  z->DataField = QStringLiteral("Zip");
  z->SetDataGubun(dgField);
  // The zip follows the current record, "135-080" read as 135080, and after Close it falls back to
  // six zeros.
  EXPECT_EQ(z->ZipCode(), QLatin1String("135080"));
  data.Next();
  EXPECT_EQ(z->ZipCode(), QLatin1String("415070"));
  data.Close();
  EXPECT_EQ(z->ZipCode(), QLatin1String("000000"));
}

// --- linear barcode content ------------------------------------------------------------

struct SerialCase {
  long double value;
  int width;
  bool padding;
  const char* text;
};

class SerialTexts : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialTexts, FormatPrefixNumberSuffix) {
  const SerialCase c = GetParam();
  EXPECT_EQ(TMCBarcode::SerialText(QStringLiteral("A-"), c.value, c.width, c.padding, QStringLiteral("-Z")),
            QStringLiteral("A-%1-Z").arg(QLatin1String(c.text)));
}

// With padding the number is fitted to exactly width digits, so 7 becomes 007, 12 at width 1
// becomes 1 and 123456 at width 4 is cut to its leading 1234; without padding the width is ignored
// (12 at width 3 stays 12) and a fraction prints as 1.5.
INSTANTIATE_TEST_SUITE_P(Cases, SerialTexts,
                         ::testing::Values(SerialCase{7, 3, true, "007"}, SerialCase{12, 1, true, "1"},
                                           SerialCase{12, 1, false, "12"}, SerialCase{12, 3, false, "12"},
                                           SerialCase{1.5L, 1, false, "1.5"}, SerialCase{123456, 4, true, "1234"}));

TEST_F(Barcodes, SerialBarcodeShowsItsStartAndPrintsItsRunningNumber) {
  auto* b = Create<TMCBarcode>(designer, otBarcode);
  TMCBarcodeSettings s;
  s.Symbology = mc::linear::bcCode128;
  s.DataGubun = dgSerial;
  s.SerialStart = 7;
  s.SerialStep = 2;
  s.NumberWidth = 3;
  s.ZeroPadding = true;
  s.SerialPrefix = QStringLiteral("N");
  b->ApplySettings(s);
  // Start 7 at width 3 with padding after the prefix N is shown as N007.
  EXPECT_EQ(b->CurrentText(), QLatin1String("N007"));
  b->ResetCounter();
  b->StepCounter();
  // After ResetCounter and one StepCounter with step 2, the printed text is 9, while CurrentText
  // keeps showing the start.
  EXPECT_EQ(b->PrintText(), QLatin1String("N009"));
  EXPECT_EQ(b->CurrentText(), QLatin1String("N007"));
}

TEST_F(Barcodes, BoundBarcodeWithoutDataFileEncodesX) {
  auto* b = Create<TMCBarcode>(designer, otBarcode);
  TMCBarcodeSettings s;
  s.Symbology = mc::linear::bcCode39Standard;
  s.DataGubun = dgField;
  s.DataField = QStringLiteral("Code");
  b->ApplySettings(s);
  // With no data source the bound field has no value, and both the shown and the printed text fall
  // back to x.
  EXPECT_EQ(b->CurrentText(), QLatin1String("x"));
  EXPECT_EQ(b->PrintText(), QLatin1String("x"));
  EXPECT_FALSE(b->Picture().isNull());  // Code 39 draws "x" as "X"
  OpenData();
  EXPECT_EQ(b->CurrentText(), QLatin1String("4006381333931"));
  data.Next();
  EXPECT_EQ(b->CurrentText(), QLatin1String("9771210107001"));
  data.Close();
  // Closing the data returns the text to the placeholder.
  EXPECT_EQ(b->CurrentText(), QLatin1String("x"));
}

TEST_F(Barcodes, TextTheSymbologyCannotEncodeShowsTheErrorStateAndPrintsNothing) {
  auto* b = Create<TMCBarcode>(designer, otBarcode);
  b->SetObjectBounds(10, 10, 40, 20);
  b->Show();
  TMCBarcodeSettings s;
  s.Symbology = mc::linear::bcEan13;
  s.BarcodeText = QStringLiteral("ABC");
  b->ApplySettings(s);
  // EAN-13 takes digits only, so "ABC" leaves no picture and a non-empty error.
  EXPECT_TRUE(b->Picture().isNull());
  EXPECT_FALSE(b->RenderError().isEmpty());

  QImage img(400, 300, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    designer.PaintObject(p, *b);
  }
  int red = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == QColor(Qt::red)) ++red;
  // The error state is painted in pure red on screen; more than 50 red pixels shows it was drawn.
  EXPECT_GT(red, 50);

  TmcPreview preview;
  b->Print(preview.Canvas(), 0, 0, 0, 0);
  // Printing in the error state adds no object to the page.
  EXPECT_TRUE(preview.Page(1).Objects.empty());

  // Twelve digits clear the error, and the print then adds exactly one graphic object.
  s.BarcodeText = QStringLiteral("400638133393");
  b->ApplySettings(s);
  EXPECT_TRUE(b->RenderError().isEmpty());
  b->Print(preview.Canvas(), 0, 0, 0, 0);
  ASSERT_EQ(preview.Page(1).Objects.size(), 1u);
  const auto* g = dynamic_cast<const TmcGraphicObject*>(preview.Page(1).Objects[0].get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->IsBitmap, 0);  // a vector picture
}

// The screen and the printed labels share one symbol, made again only for a new text.
TEST_F(Barcodes, TheScreenAndThePrintShareOneSymbolPerText) {
  OpenData();
  auto* b = Create<TMCBarcode>(designer, otBarcode);
  TMCBarcodeSettings s;
  s.Symbology = mc::linear::bcCode128;
  s.DataGubun = dgField;
  s.DataField = QStringLiteral("Code");
  b->ApplySettings(s);
  b->SetObjectBounds(5, 5, 40, 15);
  b->Show();
  // The drawing held by the last object on page 1; comparing pointers shows the drawing is reused,
  // not merely equal.
  auto artOf = [](const TmcPreview& p) {
    return dynamic_cast<const TmcGraphicObject&>(*p.Page(1).Objects.back()).Art.get();
  };
  TmcPreview first, second;
  b->Print(first.Canvas(), 0, 0, 0, 0);
  b->Print(second.Canvas(), 0, 0, 0, 0);
  ASSERT_NE(artOf(first), nullptr);
  EXPECT_EQ(artOf(first), artOf(second));  // the same text: the same drawing
  // The designer's screen recording of the object holds that same drawing.
  const TmcRecording& shown = designer.ViewRecording(*b);
  EXPECT_EQ(dynamic_cast<const TmcGraphicObject&>(*shown.Page().Objects.back()).Art.get(), artOf(first));
  data.Next();
  TmcPreview third;
  b->Print(third.Canvas(), 0, 0, 0, 0);
  EXPECT_NE(artOf(third), artOf(first));  // the next record's text
}

// A 2D symbol that keeps its module size (not "Fit size") is made for the object's size: after
// a resize it is made again, on screen and in print.
TEST_F(Barcodes, AFixedSize2DSymbolFollowsAResize) {
  auto* d = Create<TMC2DBarcode>(designer, ot2DBarcode);
  TMC2DSettings s;
  s.Kind = 2;
  s.Datamatrix.Code = QStringLiteral("Tessary");
  s.FitSize[2] = false;
  d->ApplySettings(s);
  d->SetObjectBounds(5, 5, 20, 20);
  d->Show();
  auto printedSize = [&] {
    TmcPreview preview;
    d->Print(preview.Canvas(), 0, 0, 0, 0);
    return dynamic_cast<const TmcGraphicObject&>(*preview.Page(1).Objects.back()).Art->Size();
  };
  // Sizes are in 96 dpi device units; at 20 by 20 mm the printed art and the screen picture agree,
  // and after the resize to 30 by 25 mm both follow.
  EXPECT_EQ(printedSize(), QSizeF(mc::MmToDevice(20, 96), mc::MmToDevice(20, 96)));
  EXPECT_EQ(d->Picture().boundingRect().size(), QSize(mc::MmToDevice(20, 96), mc::MmToDevice(20, 96)));
  d->SetObjectBounds(5, 5, 30, 25);
  EXPECT_EQ(printedSize(), QSizeF(mc::MmToDevice(30, 96), mc::MmToDevice(25, 96)));
  EXPECT_EQ(d->Picture().boundingRect().size(), QSize(mc::MmToDevice(30, 96), mc::MmToDevice(25, 96)));
}

TEST_F(Barcodes, CopyStyleTakesTheTextFontPartsOfAnotherLinearBarcode) {
  auto* a = Create<TMCBarcode>(designer, otBarcode);
  auto* b = Create<TMCBarcode>(designer, otBarcode);
  TMCBarcodeSettings s = b->Settings;
  s.BarFont = TMCFont{QStringLiteral("Courier New"), 9, mc::clBlack, fsBold};
  b->ApplySettings(s);
  // The parts asked for here carry the font size and style, not its name, so a keeps Arial while
  // taking 9 and bold.
  EXPECT_TRUE(a->CopyStyle(*b, 2 | 4));
  EXPECT_EQ(a->Settings.BarFont.Name, QLatin1String("Arial"));
  EXPECT_EQ(a->Settings.BarFont.Size, 9);
  EXPECT_EQ(a->Settings.BarFont.Style, fsBold);
  auto* z = Create<TMCZipBarcode>(designer, otZipBarcode);
  // A postal barcode is not a style source for a linear one, so the copy answers false.
  EXPECT_FALSE(a->CopyStyle(*z, 1));
}

// A design whose barcode names no font (found by the fuzzer): Qt cannot record such a font in a
// picture, so the symbol is drawn with the default font instead of crashing.
TEST_F(Barcodes, ABarcodeFontWithoutANameDrawsWithTheDefaultFont) {
  auto* b = Create<TMCBarcode>(designer, otBarcode);
  TMCBarcodeSettings s = b->Settings;
  s.Symbology = mc::linear::bcCode128;
  s.BarcodeText = QStringLiteral("ABC-123");
  s.BarFont.Name = QString();
  b->ApplySettings(s);
  EXPECT_FALSE(b->Picture().isNull());
  EXPECT_EQ(b->Style().Font.family(), QLatin1String("Arial"));
}

// The dialog below lists 32 symbologies, captioned by index 0 to 31; index 32 is past the end and
// gives an empty caption, and 28, bcEan128, belongs to the Code 128 family.
TEST_F(Barcodes, EveryLinearSymbologyHasItsCaptionAndIndex) {
  EXPECT_EQ(mc::linear::SymbologyCaption(0), QLatin1String("EAN 8"));
  EXPECT_EQ(mc::linear::SymbologyCaption(7), QLatin1String("Code 128"));
  EXPECT_EQ(mc::linear::SymbologyCaption(31), QLatin1String("PZN"));
  EXPECT_EQ(mc::linear::SymbologyName(28), QLatin1String("bcEan128"));
  EXPECT_TRUE(mc::linear::IsCode128Family(28));
  EXPECT_FALSE(mc::linear::IsCode128Family(1));
  EXPECT_TRUE(mc::linear::SymbologyCaption(32).isEmpty());
}

// --- dialogs -----------------------------------------------------------------------------

TEST_F(Barcodes, EditGoesThroughTheSeamAndAnswersWhetherASymbolWasMade) {
  // While the scope lives, Edit calls go through the editors seam: each request's kind is recorded
  // and the AnswerWith function stands in for the dialog, returning whether it was confirmed.
  mc::TScopedEditors editors;
  auto* b = Create<TMCBarcode>(designer, otBarcode);
  editors.AnswerWith([](mc::TEditable& t, int) {
    auto& o = dynamic_cast<TMCBarcode&>(t);
    TMCBarcodeSettings s = o.Settings;
    s.Symbology = mc::linear::bcUPCA;
    s.BarcodeText = QStringLiteral("01234567890");
    o.ApplySettings(s);
    return true;
  });
  // Edit answers true only when the dialog was confirmed and a symbol was made.
  EXPECT_TRUE(b->Edit(emProperties));
  ASSERT_EQ(editors.requests.size(), 1u);
  EXPECT_EQ(editors.requests[0].kind, QLatin1String("Barcode Property"));
  editors.AnswerWith([](mc::TEditable& t, int) {
    auto& o = dynamic_cast<TMCBarcode&>(t);
    TMCBarcodeSettings s = o.Settings;
    s.BarcodeText = QStringLiteral("not digits");
    o.ApplySettings(s);
    return true;
  });
  EXPECT_FALSE(b->Edit(emProperties));  // confirmed, but no symbol
  auto* z = Create<TMCZipBarcode>(designer, otZipBarcode);
  auto* d = Create<TMC2DBarcode>(designer, ot2DBarcode);
  // Requests 2 and 3 record the postal and 2D dialog titles; their results are not checked.
  z->Edit(emProperties);
  d->Edit(emProperties);
  EXPECT_EQ(editors.requests[2].kind, QStringLiteral("우편번호 바코드 등록정보"));
  EXPECT_EQ(editors.requests[3].kind, QStringLiteral("2D 바코드 등록정보"));
}

TEST_F(Barcodes, LinearDialogShowsWhyTextCannotBeEncodedAndWritesItsSettings) {
  OpenData();
  auto* b = Create<TMCBarcode>(designer, otBarcode);
  TfmBarcodeProperty dialog(*b, emCreate);
  // Opened for creation with the data open, the text box already holds the second record's Code.
  EXPECT_EQ(dialog.TextEdit->text(), QLatin1String("9771210107001"));
  EXPECT_EQ(dialog.SymbologyBox->count(), 32);
  EXPECT_TRUE(dialog.PreviewError().isEmpty());
  // "12AB" makes the preview report why it cannot be encoded.
  dialog.TextEdit->setText(QStringLiteral("12AB"));
  EXPECT_FALSE(dialog.PreviewError().isEmpty());
  // The column list leaves out the system columns; a column choice shows its value.
  EXPECT_EQ(dialog.FieldBox->count(), 2);
  dialog.FieldConnect->setChecked(true);
  dialog.FieldBox->setCurrentIndex(0);
  EXPECT_EQ(dialog.TextEdit->text(), QLatin1String("4006381333931"));
  // ApplyToObject writes the field binding into the object's settings.
  EXPECT_TRUE(dialog.ApplyToObject());
  EXPECT_EQ(b->Settings.DataGubun, dgField);
  EXPECT_EQ(b->Settings.DataField, QLatin1String("Code"));
  // Serial edits show the formatted start value.
  dialog.SerialNo->setChecked(true);
  dialog.WidthEdit->setValue(3);
  dialog.PaddingBox->setChecked(true);
  dialog.StartEdit->setValue(7);
  // With no prefix, start 7 at width 3 with padding shows as 007.
  EXPECT_EQ(dialog.TextEdit->text(), QLatin1String("007"));
}

TEST_F(Barcodes, TwoDDialogKeepsItsPageAndRefusesEmptyContent) {
  // Message boxes raised while this scope lives are collected in boxes.
  mc::TScopedMessages messages;
  auto* d = Create<TMC2DBarcode>(designer, ot2DBarcode);
  Tfm2DBarcodeProperty dialog(*d, emCreate);
  // Four pages, one per 2D kind; page 2 holds the content that Kind 2 uses.
  EXPECT_EQ(dialog.Pages->count(), 4);
  EXPECT_EQ(dialog.Pages->tabText(1), QLatin1String("Macro PDF417"));
  EXPECT_EQ(dialog.Content[2]->toPlainText(), QStringLiteral("Datamatrix 2차원 바코드 입니다."));
  dialog.Pages->setCurrentIndex(2);
  dialog.Content[2]->setPlainText(QStringLiteral("AB\nCD"));
  dialog.ApplyToObject();
  EXPECT_EQ(d->Settings.Kind, 2);
  // The line break is dropped: "AB\nCD" is stored as "ABCD".
  EXPECT_EQ(d->Text(), QLatin1String("ABCD"));
  EXPECT_FALSE(d->Picture().isNull());
  dialog.Content[2]->setPlainText(QString());
  // Accepting with empty content is refused with one message box.
  dialog.accept();
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, QLatin1String("Data Set"));
}

// --- records -------------------------------------------------------------------------------

TEST_F(Barcodes, LinearRecordRoundTripsAndReloadsUnrotatedWithGuardBars) {
  auto* b = Create<TMCBarcode>(designer, otBarcode);
  b->SetObjectBounds(3, 4, 50, 20);
  TMCBarcodeSettings s;
  s.Symbology = mc::linear::bcCode93Full;
  s.BarcodeText = QStringLiteral("abc-12");
  s.ShowText = false;
  s.BarTransparent = true;
  s.BarBackColor = 0x00FFEEDD;
  s.BarLinesColor = 0x00112233;
  s.BarFont = TMCFont{QStringLiteral("Courier New"), 11, 0x0000FF, fsItalic};
  // The angle of 90 and StartStopLines false are set only to show they are not kept: the reload
  // comes back unrotated with guard bars.
  s.BarAngle = 90;
  s.StartStopLines = false;
  s.DataGubun = dgSerial;
  s.SerialStart = 5;
  s.SerialEnd = 50;
  s.SerialStep = 2.5L;
  s.SerialPrefix = QStringLiteral("P");
  s.SerialSuffix = QStringLiteral("S");
  s.NumberWidth = 4;
  s.ZeroPadding = true;
  b->ApplySettings(s);
  TmcDesigner other;
  RoundTrip(other);
  ASSERT_EQ(other.Objects().size(), 1u);
  auto* r = dynamic_cast<TMCBarcode*>(other.Objects()[0]);
  ASSERT_NE(r, nullptr);
  const TMCBarcodeSettings& t = r->Settings;
  EXPECT_EQ(t.Symbology, s.Symbology);
  EXPECT_EQ(t.BarcodeText, s.BarcodeText);
  EXPECT_EQ(t.ShowText, false);
  EXPECT_EQ(t.BarTransparent, true);
  EXPECT_EQ(t.BarBackColor, s.BarBackColor);
  EXPECT_EQ(t.BarLinesColor, s.BarLinesColor);
  EXPECT_EQ(t.BarFont, s.BarFont);
  EXPECT_EQ(t.DataGubun, dgSerial);
  EXPECT_EQ(t.SerialStart, 5);
  EXPECT_EQ(t.SerialEnd, 50);
  EXPECT_EQ(t.SerialStep, 2.5L);
  EXPECT_EQ(t.SerialPrefix, QLatin1String("P"));
  EXPECT_EQ(t.SerialSuffix, QLatin1String("S"));
  EXPECT_EQ(t.NumberWidth, 4);
  EXPECT_TRUE(t.ZeroPadding);
  EXPECT_EQ(t.BarAngle, 0);  // rotation is not stored
  EXPECT_TRUE(t.StartStopLines);
  // After the reload, serial start 5 at width 4 with padding between P and S is shown as P0005S.
  EXPECT_EQ(r->CurrentText(), QLatin1String("P0005S"));
  EXPECT_EQ(r->FWidth, 50);
}

TEST_F(Barcodes, PostalAnd2DRecordsRoundTripEveryKind) {
  auto* z = Create<TMCZipBarcode>(designer, otZipBarcode);
  z->SetZipCode(QStringLiteral("135-080"));
  z->Transparent = false;
  z->BackColor = 0x00ABCDEF;
  z->BarColor = 0x00123456;
  // Each 2D object gets every kind's settings block; only its Kind differs.
  for (int kind = 0; kind < 4; ++kind) {
    auto* d = Create<TMC2DBarcode>(designer, ot2DBarcode);
    TMC2DSettings s;
    s.Kind = static_cast<std::uint8_t>(kind);
    s.PDF417.ECLevel = 4;
    s.PDF417.Columns = 5;
    s.PDF417.Truncated = true;
    s.MicroPDF417.Format = 9;
    s.Datamatrix.Format = 3;
    s.Datamatrix.PixelsDot = 6;
    s.Maxicode.Mode = 4;
    s.Maxicode.Resolution = 300;
    d->ApplySettings(s);
    d->SetText(QStringLiteral("kind %1").arg(kind));
  }
  TmcDesigner other;
  RoundTrip(other);
  ASSERT_EQ(other.Objects().size(), 5u);
  auto* rz = dynamic_cast<TMCZipBarcode*>(other.Objects()[0]);
  ASSERT_NE(rz, nullptr);
  EXPECT_EQ(rz->ZipCode(), QLatin1String("135080"));
  EXPECT_FALSE(rz->Transparent);
  EXPECT_EQ(rz->BackColor, 0x00ABCDEFu);
  EXPECT_EQ(rz->BarColor, 0x00123456u);
  for (int kind = 0; kind < 4; ++kind) {
    auto* d = dynamic_cast<TMC2DBarcode*>(other.Objects()[kind + 1]);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Settings.Kind, kind);
    EXPECT_EQ(d->Text(), QStringLiteral("kind %1").arg(kind));
    // A failing kind prints its index and render error with the message.
    EXPECT_FALSE(d->Picture().isNull()) << kind << ": " << d->RenderError().toStdString();
  }
  // Object i holds kind i - 1, after the postal barcode at index 0; each is checked for the
  // settings block paired with its index.
  auto kindOf = [&](int i) { return dynamic_cast<TMC2DBarcode*>(other.Objects()[i])->Settings; };
  EXPECT_EQ(kindOf(1).PDF417.ECLevel, 4);
  EXPECT_EQ(kindOf(1).PDF417.Columns, 5);
  EXPECT_TRUE(kindOf(1).PDF417.Truncated);
  EXPECT_EQ(kindOf(2).MicroPDF417.Format, 9);
  EXPECT_EQ(kindOf(3).Datamatrix.PixelsDot, 6);
  EXPECT_EQ(kindOf(4).Maxicode.Mode, 4);
  EXPECT_EQ(kindOf(4).Maxicode.Resolution, 300);
}

// A record written field by field for a stream version.
void Header(mc::TStreamWriter& w, int version) {
  // Every object record starts with these fields, in the reader's order for the version; a missing
  // or extra field would misalign every field read after it. Versions after 142 add an int and a
  // flag, and 200 on adds one more int.
  for (long double v : {2.0L, 3.0L, 40.0L, 15.0L}) w.Ext(v);
  w.UInt32(mc::clWhite);
  w.Byte(bsClear);
  w.UInt32(mc::clBlack);
  w.Byte(psSolid);
  w.Ext(0.2L);
  w.Bool(false);
  w.Int32(0);
  if (version > 142) {
    w.Int32(0);
    w.Bool(false);
  }
  if (version >= 200) w.Int32(0);
}

// Version 110 and later carry seven serial fields after the font; a version 100 body stops at the
// font, so the reader keeps its serial defaults.
void LinearBody(mc::TStreamWriter& w, int version, std::uint8_t symbology, long double start = 1) {
  w.Byte(dgFixed);
  w.String(QString());
  w.Byte(symbology);
  w.String(QStringLiteral("CODE"));
  w.Bool(true);
  w.Bool(false);
  w.UInt32(mc::clWhite);
  w.UInt32(mc::clBlack);
  w.String(QStringLiteral("Arial"));
  w.Byte(12);
  w.UInt32(0);
  w.Byte(0);
  if (version >= 110) {
    w.Ext(start);
    w.Ext(1);
    w.Ext(1);
    w.String(QString());
    w.String(QString());
    w.Int32(1);
    w.Bool(false);
  }
}

// A stream is an Int16 version followed by the records written by the callback.
QByteArray Stream(int version, const std::function<void(mc::TStreamWriter&)>& records) {
  QByteArray bytes;
  mc::TStreamWriter w(bytes);
  w.Int16(static_cast<std::int16_t>(version));
  records(w);
  return bytes;
}

TEST_F(Barcodes, OldLinearRecordsKeepSerialDefaultsAndUnknownSymbologiesLoadAsTheFirst) {
  const QByteArray bytes = Stream(100, [](mc::TStreamWriter& w) {
    w.Byte(otBarcode);
    Header(w, 100);
    // Symbology 3 is expected to load as Code 39; 200 is past the 32 symbologies and is expected
    // to load as 0.
    LinearBody(w, 100, 3);
    w.Byte(otBarcode);
    Header(w, 100);
    LinearBody(w, 100, 200);
  });
  ASSERT_TRUE(mc::ReadObjects(designer, bytes, false, true));
  ASSERT_EQ(designer.Objects().size(), 2u);
  auto* a = dynamic_cast<TMCBarcode*>(designer.Objects()[0]);
  auto* b = dynamic_cast<TMCBarcode*>(designer.Objects()[1]);
  EXPECT_EQ(a->Settings.Symbology, mc::linear::bcCode39Standard);
  EXPECT_EQ(a->Settings.SerialStart, 1);
  EXPECT_EQ(a->Settings.NumberWidth, 1);
  EXPECT_FALSE(a->Picture().isNull());
  EXPECT_EQ(b->Settings.Symbology, 0);
}

TEST_F(Barcodes, DamagedBarcodeRecordsAreRefusedAndEarlierObjectsStay) {
  // A 2D record of an unknown kind cannot be read on.
  const QByteArray kind = Stream(220, [](mc::TStreamWriter& w) {
    w.Byte(otBarcode);
    Header(w, 220);
    // A valid linear record comes first, so the count of 1 after the throw shows earlier objects
    // are kept.
    LinearBody(w, 220, 7);
    w.Byte(ot2DBarcode);
    Header(w, 220);
    w.Byte(dg2DFixed);
    w.String(QString());
    // Kind 9 is none of the four 2D kinds.
    w.Byte(9);
    w.String(QStringLiteral("data"));
  });
  EXPECT_THROW(mc::ReadObjects(designer, kind, false), mc::TReadError);
  EXPECT_EQ(designer.Objects().size(), 1u);
  designer.DeleteAllObjects();
  // A serial value that is not a number.
  const QByteArray nan = Stream(220, [](mc::TStreamWriter& w) {
    w.Byte(otBarcode);
    Header(w, 220);
    // The serial start is NaN, a value that is not a number.
    LinearBody(w, 220, 7, std::numeric_limits<long double>::quiet_NaN());
  });
  EXPECT_THROW(mc::ReadObjects(designer, nan, false), mc::TReadError);
  // A record cut short.
  QByteArray cut = Stream(220, [](mc::TStreamWriter& w) {
    w.Byte(otZipBarcode);
    Header(w, 220);
    // The postal record ends after its data source byte, so the reader runs out of bytes.
    w.Byte(dgFixed);
  });
  EXPECT_THROW(mc::ReadObjects(designer, cut, false), mc::TReadError);
}

TEST_F(Barcodes, MaxiCodeRecordsIgnoreTheirThreeUnusedSlots) {
  // Two MaxiCode streams differ only in the three slots before mode 4; equal mode, country and
  // text show those values are read past and dropped.
  auto maxi = [](std::int32_t slot) {
    return Stream(220, [slot](mc::TStreamWriter& w) {
      w.Byte(ot2DBarcode);
      Header(w, 220);
      w.Byte(dg2DFixed);
      w.String(QString());
      w.Byte(3);
      w.String(QStringLiteral("MAXI"));
      for (int i = 0; i < 3; ++i) w.Int32(slot);
      w.Int32(4);
      w.Int32(200);
      w.Int32(1);
      w.Int32(1);
      w.Bool(true);
      w.UInt32(mc::clWhite);
      w.UInt32(mc::clBlack);
    });
  };
  ASSERT_TRUE(mc::ReadObjects(designer, maxi(0), false));
  ASSERT_TRUE(mc::ReadObjects(designer, maxi(0x7777), false));
  ASSERT_EQ(designer.Objects().size(), 2u);
  auto* a = dynamic_cast<TMC2DBarcode*>(designer.Objects()[0]);
  auto* b = dynamic_cast<TMC2DBarcode*>(designer.Objects()[1]);
  EXPECT_EQ(a->Settings.Maxicode.Mode, b->Settings.Maxicode.Mode);
  EXPECT_EQ(a->Settings.Maxicode.Country, b->Settings.Maxicode.Country);
  EXPECT_EQ(a->Text(), b->Text());
}

}  // namespace
