// The settings structs of the property dialogs: what a dialog is filled with and what it
// hands back go through one list per struct, so every field set away from its default comes
// back unchanged, and the object's own limits apply on the way in.
#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <functional>

#include "objects/MCLabel.h"
#include "objects/MCShapes.h"
#include "objects/ui/BarcodeDialogs.h"
#include "objects/ui/ShapePropertyDialog.h"
#include "objects/ui/TextPropertyDialog.h"
#include "objects/ui/WordArtPropertyDialog.h"
#include "support/DesignerSupport.h"

using namespace mc;

namespace {

using PropertyFields = objtest::DesignerTest;

// Sets each of the nine fields that ExpectSameText compares, so any field the round trip drops or
// swaps shows up as a mismatch that names that field.
TMCTextProperties OddText() {
  TMCTextProperties p;
  p.Alignment = taRightJustify;
  p.Layout = tlCenter;
  p.Transparent = false;
  p.AutoSize = true;
  p.WordWrapGubun = false;
  // 2 is the wrapping base that is kept as given; the test below shows that another value, such as
  // 7, is stored as 1.
  p.WordWrapBase = 2;
  p.RowDist = 0.5L;  // the dialog shows tenths
  p.Font = TMCFont{QStringLiteral("DejaVu Sans Mono"), 17, 0x00123456, fsItalic};
  p.Color = 0x00654321;
  return p;
}

// Compares field by field rather than as a whole, so a failure names the field. RowDist is a long
// double compared exactly, so 0.5 must come back bit for bit and not as a rounded tenth.
void ExpectSameText(const TMCTextProperties& a, const TMCTextProperties& b) {
  EXPECT_EQ(a.Alignment, b.Alignment);
  EXPECT_EQ(a.Layout, b.Layout);
  EXPECT_EQ(a.Transparent, b.Transparent);
  EXPECT_EQ(a.AutoSize, b.AutoSize);
  EXPECT_EQ(a.WordWrapGubun, b.WordWrapGubun);
  EXPECT_EQ(a.WordWrapBase, b.WordWrapBase);
  EXPECT_EQ(a.RowDist, b.RowDist);
  EXPECT_EQ(a.Font, b.Font);
  EXPECT_EQ(a.Color, b.Color);
}

TEST_F(PropertyFields, TextPropertiesComeBackAsTheyWentIn) {
  // All three label kinds are created as TMCCustomLabel, so the same text fields must survive on
  // each one.
  for (TObjectType kind : {otLabel, otData, otFxLabel}) {
    // Tags every failure inside the loop with the kind that produced it.
    SCOPED_TRACE(kind);
    auto* text = objtest::Create<TMCCustomLabel>(designer, kind);
    ASSERT_NE(text, nullptr);
    const TMCTextProperties p = OddText();
    text->ApplyTextProperties(p);
    // Reading back through TextProperties checks the apply method and the getter as a pair.
    ExpectSameText(text->TextProperties(), p);
    EXPECT_FALSE(text->WordWrap());  // the opposite of auto size
    // Alignment and Color must also show through the object's own accessors, not only through the
    // struct.
    EXPECT_EQ(text->Alignment(), taRightJustify);
    EXPECT_EQ(text->Color(), 0x00654321u);
    // A wrapping base other than 2 is 1.
    TMCTextProperties odd = p;
    odd.WordWrapBase = 7;
    // AutoSize is turned off here, so WordWrap, its opposite, must read true afterwards.
    odd.AutoSize = false;
    text->ApplyTextProperties(odd);
    EXPECT_EQ(text->TextProperties().WordWrapBase, 1);
    EXPECT_TRUE(text->WordWrap());
  }
}

TEST_F(PropertyFields, NumberedLabelPropertiesComeBackWithTheirLimits) {
  auto* fx = objtest::Create<TMCFxLabel>(designer, otFxLabel);
  ASSERT_NE(fx, nullptr);
  TMCFxProperties p;
  p.TokenStr = QStringLiteral("Box ");
  p.Digits = 4;
  p.StartNo = 12;
  p.StepNo = 3;
  p.Text = OddText();
  fx->ApplyFxProperties(p);
  const TMCFxProperties back = fx->FxProperties();
  EXPECT_EQ(back.TokenStr, p.TokenStr);
  // Values inside their limits pass unchanged: 4 digits, start 12 and step 3.
  EXPECT_EQ(back.Digits, 4);
  EXPECT_EQ(back.StartNo, 12);
  EXPECT_EQ(back.StepNo, 3);
  ExpectSameText(back.Text, p.Text);
  p.Digits = 40;  // one to nine figures
  fx->ApplyFxProperties(p);
  // 40 lies above nine figures and is pinned to 9.
  EXPECT_EQ(fx->FxProperties().Digits, 9);
  // A negative count is pinned to the lower limit of 1.
  p.Digits = -2;
  fx->ApplyFxProperties(p);
  EXPECT_EQ(fx->FxProperties().Digits, 1);
}

TEST_F(PropertyFields, TheTextDialogShowsEveryFieldAndHandsItBack) {
  // Each label kind is paired with the dialog variant that opens for it.
  const struct {
    TObjectType kind;
    TfmTextProperty::TKind dialog;
  } cases[] = {
      {otLabel, TfmTextProperty::tkText}, {otData, TfmTextProperty::tkField}, {otFxLabel, TfmTextProperty::tkFxLabel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto* text = objtest::Create<TMCCustomLabel>(designer, c.kind);
    ASSERT_NE(text, nullptr);
    TMCTextProperties p = OddText();
    // On each pass the layout, wrap base, wrap flag and transparency change together with the
    // alignment, so each of those fields takes both of its values over the three passes.
    for (const TAlignment a : {taLeftJustify, taCenter, taRightJustify}) {
      p.Alignment = a;
      p.Layout = a == taCenter ? tlBottom : tlTop;
      p.WordWrapBase = a == taCenter ? 1 : 2;
      p.WordWrapGubun = a != taCenter;
      p.Transparent = a == taCenter;
      // The object is changed before the dialog is built, so the dialog must read the new state
      // when it opens.
      text->ApplyTextProperties(p);
      TfmTextProperty dialog(*text, c.dialog, emProperties);
      // Properties() is read straight back from the controls with no edit in between, so this
      // tests filling the controls and reading them back against the values the object holds after
      // its limits.
      ExpectSameText(dialog.Properties(), text->TextProperties());
    }
  }
  auto* fx = objtest::Create<TMCFxLabel>(designer, otFxLabel);
  TMCFxProperties p;
  // A token with braces in it must pass through the dialog as plain text.
  p.TokenStr = QStringLiteral("No. {SERIALNO}");
  p.Digits = 5;
  p.StartNo = 40;
  p.StepNo = 4;
  p.Text = OddText();
  fx->ApplyFxProperties(p);
  TfmTextProperty dialog(*fx, TfmTextProperty::tkFxLabel, emProperties);
  // FxProperties() hands back the number fields and the text fields in one struct.
  const TMCFxProperties back = dialog.FxProperties();
  EXPECT_EQ(back.TokenStr, p.TokenStr);
  EXPECT_EQ(back.Digits, 5);
  EXPECT_EQ(back.StartNo, 40);
  EXPECT_EQ(back.StepNo, 4);
  // The text part is compared with what the object holds after ApplyFxProperties, not with OddText
  // directly.
  ExpectSameText(back.Text, fx->TextProperties());
  // The example label built for 5 digits must match what SerialExample(5) gives, so the label
  // follows the Digits field.
  EXPECT_EQ(dialog.Example->text(), TfmTextProperty::SerialExample(5));
  // A start the controls cannot show is shown as their first value.
  fx->StartNo = 0;
  // StartNo is set on the field directly and not through ApplyFxProperties, so the dialog is what
  // meets the 0 and shows 1.
  TfmTextProperty zero(*fx, TfmTextProperty::tkFxLabel, emProperties);
  EXPECT_EQ(zero.FxProperties().StartNo, 1);
}

TEST_F(PropertyFields, TheWordArtDialogShowsEveryFieldAndHandsItBack) {
  auto* art = objtest::Create<TMCWordArt>(designer, otWordArt);
  ASSERT_NE(art, nullptr);
  // There are two passes, one per WordArt type. They flip every boolean and pick different angles,
  // directions and alignments, so each field takes two values.
  for (const bool arc : {false, true}) {
    SCOPED_TRACE(arc);
    // Starting from the object's own properties leaves every field not set here at the object's
    // value, so those fields cannot upset the whole-style comparison below.
    TMCWordArtProperties p = art->WordArtProperties();
    p.Caption = arc ? QStringLiteral("Around") : QStringLiteral("Straight");
    p.Font = TMCFont{QStringLiteral("DejaVu Serif"), 22, 0x00224466, fsBold};
    p.Alignment = arc ? taRightJustify : taCenter;
    p.WordartType = arc ? wtArc : wtLine;
    p.Angle = arc ? 200 : 45;
    p.RotateAngle = arc ? 90 : 300;
    p.ArcDirection = arc ? adCCW : adCW;
    p.ShowGuide = arc;
    p.ShowShadow = !arc;
    p.ShadowColor = 0x00909090;
    p.ShadowAngle = arc ? 10 : 315;
    // A fractional shadow distance must come through the dialog exactly.
    p.ShadowDistance = 2.5L;
    p.Shadow3D = arc;
    p.Shadow3DColor = 0x00010101;
    p.Total3DStep = arc ? 250 : 60;
    art->ApplyWordArtProperties(p);
    // The dialog is built after ApplyWordArtProperties, so it opens on the changed object.
    TfmWordArtProperty dialog(*art);
    const TMCWordArtProperties back = dialog.Properties();
    // The TWordArtStyle part is compared in one go through its operator==, wrapped in EXPECT_TRUE.
    // The fields outside that part are checked one by one below.
    EXPECT_TRUE(static_cast<const TWordArtStyle&>(back) == static_cast<const TWordArtStyle&>(p));
    EXPECT_EQ(back.Caption, p.Caption);
    EXPECT_EQ(back.Font, p.Font);
    EXPECT_EQ(back.Alignment, p.Alignment);
  }
}

TEST_F(PropertyFields, ShapePropertiesComeBackWithTheirLimits) {
  // Each case has a name, a shape kind, an edit made to the shape's current properties and a check
  // of what the object hands back afterwards.
  struct Case {
    const char* what;
    TObjectType kind;
    std::function<void(TMCShapeProperties&)> change;
    std::function<void(const TMCShapeProperties&)> expect;
  };
  const Case cases[] = {
      {"as they went in", otRoundRect,
       [](TMCShapeProperties& p) {
         // All of these values lie inside their limits, so each one should come back as set.
         p.Brush = TMCBrush{0x00AA0000, bsDiagCross};
         p.Pen = TMCPen{0x000000BB, psDot, pmCopy};
         p.PenWidth = 1.5L;
         p.RoundWidth = 3.25L;
         p.RoundHeight = 2.5L;
       },
       [](const TMCShapeProperties& p) {
         EXPECT_EQ(p.Brush, (TMCBrush{0x00AA0000, bsDiagCross}));
         EXPECT_EQ(p.Pen.Color, 0x000000BBu);
         EXPECT_EQ(p.Pen.Style, psDot);
         EXPECT_EQ(p.PenWidth, 1.5L);
         // PenFollowsFill keeps the value the new shape had, false here, so the pen keeps its own
         // colour.
         EXPECT_FALSE(p.PenFollowsFill);
         EXPECT_EQ(p.RoundWidth, 3.25L);
         EXPECT_EQ(p.RoundHeight, 2.5L);
       }},
      {"radii and pen width within their limits", otRoundRect,
       [](TMCShapeProperties& p) {
         // Each value is out of range: the pen width of 25 is pinned to 10, the radius of 150 to
         // 100, and the radius of -4 to 0.
         p.PenWidth = 25;
         p.RoundWidth = 150;
         p.RoundHeight = -4;
       },
       [](const TMCShapeProperties& p) {
         EXPECT_EQ(p.PenWidth, 10.0L);
         EXPECT_EQ(p.RoundWidth, 100.0L);
         EXPECT_EQ(p.RoundHeight, 0.0L);
       }},
      {"the pen follows the fill", otEllipse,
       [](TMCShapeProperties& p) {
         // The pen colour differs from the fill on purpose: with PenFollowsFill on, the stored pen
         // colour is replaced by the fill colour.
         p.Brush.Color = 0x0000CC00;
         p.Pen.Color = 0x00000001;
         p.PenFollowsFill = true;
       },
       [](const TMCShapeProperties& p) {
         EXPECT_TRUE(p.PenFollowsFill);
         EXPECT_EQ(p.Pen.Color, 0x0000CC00u);
       }},
      {"arrowheads", otArrow,
       [](TMCShapeProperties& p) {
         p.StartArrowStyle = asEllipse;
         p.StartArrowSize = 2.5L;
         p.EndArrowStyle = asSolidArrow;
         // A negative arrow size is stored as 0, while the positive 2.5 passes unchanged.
         p.EndArrowSize = -1;
       },
       [](const TMCShapeProperties& p) {
         EXPECT_EQ(p.StartArrowStyle, asEllipse);
         EXPECT_EQ(p.StartArrowSize, 2.5L);
         EXPECT_EQ(p.EndArrowStyle, asSolidArrow);
         EXPECT_EQ(p.EndArrowSize, 0.0L);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* shape = objtest::Create<TMCShape>(designer, c.kind);
    ASSERT_NE(shape, nullptr);
    // Starting from ShapeProperties keeps every field a case leaves alone at the kind's current
    // value.
    TMCShapeProperties p = shape->ShapeProperties();
    c.change(p);
    shape->ApplyShapeProperties(p);
    c.expect(shape->ShapeProperties());
  }
}

TEST_F(PropertyFields, TheShapeDialogShowsEveryFieldAndHandsItBack) {
  // Each case gives a shape kind, a brush style and whether the pen follows the fill.
  struct Case {
    TObjectType kind;
    TBrushStyle brush;
    bool follows;
  };
  // The four kinds include a rectangle, a round rectangle, an arrow and an ellipse. Half of them
  // have PenFollowsFill on and half off.
  for (const Case& c : {Case{otRoundRect, bsCross, false}, Case{otRect, bsClear, true}, Case{otArrow, bsSolid, false},
                        Case{otEllipse, bsFDiagonal, true}}) {
    SCOPED_TRACE(c.kind);
    auto* shape = objtest::Create<TMCShape>(designer, c.kind);
    ASSERT_NE(shape, nullptr);
    TMCShapeProperties p = shape->ShapeProperties();
    p.Brush = TMCBrush{0x00336699, c.brush};
    p.Pen = TMCPen{0x00996633, psDashDot, pmCopy};
    p.PenFollowsFill = c.follows;
    p.PenWidth = 0.35L;  // more decimals than the edit shows: kept while untouched
    p.RoundWidth = 2.25L;
    p.RoundHeight = 1.5L;
    p.StartArrowStyle = asSolidArrow;
    p.EndArrowStyle = asEllipse;
    p.StartArrowSize = 1.75L;
    p.EndArrowSize = 3.0L;
    shape->ApplyShapeProperties(p);
    // Expectations use the values stored after ApplyShapeProperties has applied its limits, so
    // only the dialog's filling and read-back are under test.
    const TMCShapeProperties stored = shape->ShapeProperties();
    TfmShapeProperty dialog(*shape);
    const TMCShapeProperties back = dialog.Properties();
    EXPECT_EQ(back.Brush, stored.Brush);
    EXPECT_EQ(back.Pen.Color, stored.Pen.Color);
    EXPECT_EQ(back.Pen.Style, stored.Pen.Style);
    EXPECT_EQ(back.PenFollowsFill, stored.PenFollowsFill);
    // PenWidth is checked against the literal 0.35 the object was given, not against a value
    // rounded to the edit's display.
    EXPECT_EQ(back.PenWidth, 0.35L);
    EXPECT_EQ(back.RoundWidth, stored.RoundWidth);
    EXPECT_EQ(back.RoundHeight, stored.RoundHeight);
    EXPECT_EQ(back.StartArrowStyle, stored.StartArrowStyle);
    EXPECT_EQ(back.EndArrowStyle, stored.EndArrowStyle);
    EXPECT_EQ(back.StartArrowSize, stored.StartArrowSize);
    EXPECT_EQ(back.EndArrowSize, stored.EndArrowSize);
  }
}

TEST_F(PropertyFields, TheTwoDimensionalDialogShowsEveryKindsOptionsAndHandsThemBack) {
  auto* code = objtest::Create<TMC2DBarcode>(designer, ot2DBarcode);
  ASSERT_NE(code, nullptr);
  // Copying the object's settings keeps every field this test does not set.
  TMC2DSettings s = code->Settings;
  // Kind 2 selects one kind, yet the sub-settings of every kind are filled below. The dialog must
  // therefore carry the options of kinds it is not showing.
  s.Kind = 2;
  // Two of the four FitSize entries are cleared, so the per-entry comparison sees both values.
  s.FitSize[1] = false;
  s.FitSize[3] = false;
  // Resetting PDF417 to a default-built value first means none of its fields comes from the
  // object.
  s.PDF417 = {};
  s.PDF417.Code = QStringLiteral("pdf");
  s.PDF417.Mode = 2;
  s.PDF417.ECLevel = 5;
  s.PDF417.Truncated = true;
  s.PDF417.Rows = 30;
  s.PDF417.Columns = 7;
  s.PDF417.ModuleWidth = 3;
  s.PDF417.ModuleHeight = 9;
  s.MicroPDF417.Code = QStringLiteral("micro");
  s.MicroPDF417.Mode = 1;
  s.MicroPDF417.Format = 12;
  s.MicroPDF417.ModuleWidth = 4;
  s.MicroPDF417.ModuleHeight = 6;
  s.Datamatrix.Code = QStringLiteral("matrix");
  s.Datamatrix.ProcessTilde = false;
  s.Datamatrix.Encoding = 3;
  s.Datamatrix.Format = 17;
  s.Datamatrix.PixelsDot = 5;
  s.Datamatrix.Margin = 12;
  s.Maxicode.Data = QStringLiteral("maxi");
  s.Maxicode.Mode = 3;
  s.Maxicode.Resolution = 600;
  s.Maxicode.NumberOfCodes = 4;
  s.Maxicode.PositionOfCode = 2;
  s.Maxicode.Country = QStringLiteral("410");
  s.Maxicode.ZipCode = QStringLiteral("06236");
  s.Maxicode.ServiceClass = QStringLiteral("001");
  s.Maxicode.ProcessTilde = false;
  code->ApplySettings(s);
  Tfm2DBarcodeProperty dialog(*code, emProperties);
  const TMC2DSettings back = dialog.Settings();
  EXPECT_EQ(back.Kind, 2);
  // All four entries are compared, and the streamed k names the index that failed.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(back.FitSize[k], s.FitSize[k]) << k;
  EXPECT_EQ(back.PDF417.Code, "pdf");
  EXPECT_EQ(back.PDF417.Mode, 2);
  EXPECT_EQ(back.PDF417.ECLevel, 5);
  EXPECT_TRUE(back.PDF417.Truncated);
  EXPECT_EQ(back.PDF417.Rows, 30);
  EXPECT_EQ(back.PDF417.Columns, 7);
  EXPECT_EQ(back.PDF417.ModuleWidth, 3);
  EXPECT_EQ(back.PDF417.ModuleHeight, 9);
  EXPECT_EQ(back.MicroPDF417.Code, "micro");
  EXPECT_EQ(back.MicroPDF417.Mode, 1);
  EXPECT_EQ(back.MicroPDF417.Format, 12);
  EXPECT_EQ(back.MicroPDF417.ModuleWidth, 4);
  EXPECT_EQ(back.MicroPDF417.ModuleHeight, 6);
  EXPECT_EQ(back.Datamatrix.Code, "matrix");
  EXPECT_FALSE(back.Datamatrix.ProcessTilde);
  EXPECT_EQ(back.Datamatrix.Encoding, 3);
  EXPECT_EQ(back.Datamatrix.Format, 17);
  EXPECT_EQ(back.Datamatrix.PixelsDot, 5);
  EXPECT_EQ(back.Datamatrix.Margin, 12);
  EXPECT_EQ(back.Maxicode.Data, "maxi");
  EXPECT_EQ(back.Maxicode.Mode, 3);
  EXPECT_EQ(back.Maxicode.Resolution, 600);
  EXPECT_EQ(back.Maxicode.NumberOfCodes, 4);
  EXPECT_EQ(back.Maxicode.PositionOfCode, 2);
  EXPECT_EQ(back.Maxicode.Country, "410");
  EXPECT_EQ(back.Maxicode.ZipCode, "06236");
  EXPECT_EQ(back.Maxicode.ServiceClass, "001");
  EXPECT_FALSE(back.Maxicode.ProcessTilde);
}

TEST_F(PropertyFields, TheBarcodeDialogShowsEverySettingAndHandsItBack) {
  auto* code = objtest::Create<TMCBarcode>(designer, otBarcode);
  ASSERT_NE(code, nullptr);
  TMCBarcodeSettings s = code->Settings;
  s.Symbology = 5;
  s.BarcodeText = QStringLiteral("ABC123");
  s.ShowText = false;
  s.BarTransparent = true;
  s.BarAngle = 270;
  s.StartStopLines = false;
  s.SerialPrefix = QStringLiteral("P-");
  s.SerialSuffix = QStringLiteral("-S");
  s.SerialStart = 10;
  s.SerialEnd = 5;  // before the start: the dialog hands back the start
  s.SerialStep = 2.5L;
  s.NumberWidth = 6;
  s.ZeroPadding = true;
  code->ApplySettings(s);
  TfmBarcodeProperty dialog(*code, emProperties);
  const TMCBarcodeSettings back = dialog.Settings();
  EXPECT_EQ(back.Symbology, 5);
  EXPECT_EQ(back.BarcodeText, "ABC123");
  EXPECT_FALSE(back.ShowText);
  EXPECT_TRUE(back.BarTransparent);
  EXPECT_EQ(back.BarAngle, 270);
  EXPECT_FALSE(back.StartStopLines);
  EXPECT_EQ(back.SerialPrefix, "P-");
  EXPECT_EQ(back.SerialSuffix, "-S");
  EXPECT_EQ(back.SerialStart, 10.0L);
  // The end of 5 lies before the start of 10, so SerialEnd comes back as 10.
  EXPECT_EQ(back.SerialEnd, 10.0L);
  // The fractional step of 2.5 passes through the dialog unchanged.
  EXPECT_EQ(back.SerialStep, 2.5L);
  EXPECT_EQ(back.NumberWidth, 6);
  EXPECT_TRUE(back.ZeroPadding);
  // DataGubun is not set here; it keeps the object's own setting and comes back as dgFixed.
  EXPECT_EQ(back.DataGubun, dgFixed);
}

}  // namespace
