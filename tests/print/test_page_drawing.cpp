// SPDX-License-Identifier: GPL-2.0-or-later
// Page drawing: device conversion, clipping, and how each kind of page object draws.
#include <gtest/gtest.h>

#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <limits>

#include "page/mcPageObjects.h"
#include "support/PrintSupport.h"

using namespace printtest;

namespace {

// Fixture for the drawing tests. Hiding the header and footer leaves only the objects each test
// records on the page. SetUp resets the canvas to a black solid brush and pen with PenWidth 0
// before every test. Draw renders whichever page is current at the given ppi. The offset is
// subtracted from every device coordinate: RectAtResolution and ClipFollowsTheDeviceOffset both
// expect ink moved up and left by it.
class DrawTest : public ::testing::Test {
 protected:
  TmcPreview preview;
  // Members are initialised in declaration order, so preview is constructed before this reference
  // binds to its canvas. Declaring canvas above preview would bind it to an object that does not
  // exist yet.
  TmcCanvas& canvas = preview.Canvas();
  void SetUp() override {
    preview.Header.Visible = false;
    preview.Footer.Visible = false;
    canvas.Brush = TmcBrushRec{mc::clBlack, bsSolid};
    canvas.Pen = TmcPenRec{mc::clBlack, psSolid, 1};
    canvas.PenWidth = 0;
  }
  // Always renders preview.PageNumber(). A test that needs another page, as
  // PageFieldsExpandWhenDrawn does, calls DrawPageImage directly.
  QImage Draw(int ppi, QPoint offset = {}, TmcDrawTarget target = TmcDrawTarget::Printer) {
    return DrawPageImage(preview, preview.PageNumber(), ppi, offset, target);
  }
};

// One resolution and device offset, in pixels, for the parameterised rectangle test.
struct RectCase {
  int ppi;
  QPoint offset;
};

class RectAtResolution : public DrawTest, public ::testing::WithParamInterface<RectCase> {};

// Worked case at 96 ppi with no offset: 10 mm is 37.8 and rounds to 38, 30 mm is 113.4 and rounds
// to 113, 20 mm is 75.6 and rounds to 76, and 25 mm is 94.5 and rounds to 94. So ink must cover x
// 38..112 and y 76..93. The second check counts every pixel of that box, so a gap in the fill
// fails as well as a wrong edge.
TEST_P(RectAtResolution, FillsTheConvertedBox) {
  const RectCase c = GetParam();
  canvas.LabelRectangle(ucMillimeters, TmcClipShape{}, 10, 20, 30, 25, TmcClipShape{});
  const QImage img = Draw(c.ppi, c.offset);
  // Converts mm to device pixels the same way the page is expected to. The far edges are
  // exclusive, hence the -1 on QRect's inclusive bottom-right corner.
  auto dev = [&](long double mm) { return static_cast<int>(mc::Round(mm / 25.4L * c.ppi)); };
  const QRect expected(QPoint(dev(10) - c.offset.x(), dev(20) - c.offset.y()),
                       QPoint(dev(30) - c.offset.x() - 1, dev(25) - c.offset.y() - 1));
  EXPECT_EQ(InkBounds(img), expected);
  EXPECT_EQ(Ink(img, expected), expected.width() * expected.height());
}

// Two resolutions, each without and with a device offset. At 96 ppi with offset {5, 7}, the left
// edge moves from 38 to 33 and the top edge from 76 to 69.
INSTANTIATE_TEST_SUITE_P(Resolutions, RectAtResolution,
                         ::testing::Values(RectCase{96, {}}, RectCase{300, {}}, RectCase{96, {5, 7}},
                                           RectCase{300, {50, 25}}));

// A black filled rectangle over 0..50 mm with an outline clip 10..40 mm and an elliptic hole.
class ClipTest : public DrawTest {
 protected:
  // Outline kind round-rect with both corner values 0, so its corners are square; it spans 10..40
  // mm.
  TmcClipShape outer{ckRoundRect, 10, 10, 40, 40, 0, 0};
  // Elliptic hole spanning 20..30 mm, so its centre is at 25 mm and its radius is 5 mm.
  TmcClipShape hole{ckEllipse, 20, 20, 30, 30, 0, 0};
  // Records the full 0..50 mm black rectangle with the given outline and hole as its two clips.
  void Record(const TmcClipShape& o, const TmcClipShape& i) {
    canvas.LabelRectangle(ucMillimeters, o, 0, 0, 50, 50, i);
  }
  // Pixel at mm at 254 ppi (10 pixels per mm).
  static QPoint At(double xmm, double ymm) { return QPoint(int(xmm * 10), int(ymm * 10)); }
  // At 254 ppi, x mm becomes x*10 pixels, so Black(img, 12, 12) probes pixel (120, 120).
  bool Black(const QImage& img, double x, double y) { return IsBlack(img, At(x, y).x(), At(x, y).y()); }
};

// The outline 10..40 mm is pixels 100..399, so the expected ink box is QRect(100, 100, 300, 300).
// The probe at 20.5 mm is about 6.4 mm from the ellipse centre at 25 mm, which is beyond the 5 mm
// radius. It therefore checks that the hole is an ellipse and not its bounding box.
TEST_F(ClipTest, OutlineMinusHole) {
  Record(outer, hole);
  const QImage img = Draw(254);
  EXPECT_FALSE(Black(img, 5, 5));    // outside the outline
  EXPECT_TRUE(Black(img, 12, 12));   // inside the outline
  EXPECT_FALSE(Black(img, 25, 25));  // in the hole
  EXPECT_TRUE(Black(img, 20.5, 20.5));  // in the hole's box but outside the ellipse
  EXPECT_FALSE(Black(img, 45, 45));
  EXPECT_EQ(InkBounds(img), QRect(100, 100, 300, 300));
}

// With ClippingOuter off, the whole 0..50 mm rectangle prints except the elliptic hole.
TEST_F(ClipTest, OuterOffCutsOnlyTheHole) {
  preview.ClippingOuter = false;
  Record(outer, hole);
  const QImage img = Draw(254);
  EXPECT_TRUE(Black(img, 5, 5));
  EXPECT_TRUE(Black(img, 45, 45));
  EXPECT_FALSE(Black(img, 25, 25));
}

// With ClippingInner off, the outline still clips but the hole is left filled.
TEST_F(ClipTest, InnerOffKeepsTheHoleFilled) {
  preview.ClippingInner = false;
  Record(outer, hole);
  const QImage img = Draw(254);
  EXPECT_TRUE(Black(img, 25, 25));
  EXPECT_FALSE(Black(img, 5, 5));
}

// A default TmcClipShape as the outline turns off all clipping for the object, and the hole is
// then ignored too.
TEST_F(ClipTest, OuterKindNoneIsNeverClipped) {
  Record(TmcClipShape{}, hole);
  const QImage img = Draw(254);
  EXPECT_TRUE(Black(img, 5, 5));
  EXPECT_TRUE(Black(img, 25, 25));  // the hole is not cut out either
}

// ClippingEnabled off overrides both clips that the object carries.
TEST_F(ClipTest, ClippingDisabledDrawsEverything) {
  preview.ClippingEnabled = false;
  Record(outer, hole);
  const QImage img = Draw(254);
  EXPECT_TRUE(Black(img, 5, 5));
  EXPECT_TRUE(Black(img, 25, 25));
}

// The ellipse probe at (11, 11) is about 19.8 mm from the centre (25, 25), which is beyond the 15
// mm radius. The rounded-rect probe at (60.5, 10.5) sits in the very corner of the 60..90 mm
// outline, where its 5, 5 corner values cut the corner away.
TEST_F(ClipTest, EllipticOutlineAndRoundCorners) {
  Record(TmcClipShape{ckEllipse, 10, 10, 40, 40, 0, 0}, TmcClipShape{});
  Record(TmcClipShape{ckRoundRect, 60, 10, 90, 40, 5, 5}, TmcClipShape{});
  canvas.LabelRectangle(ucMillimeters, TmcClipShape{ckRoundRect, 60, 10, 90, 40, 5, 5}, 50, 0, 100, 50,
                        TmcClipShape{});
  const QImage img = Draw(254);
  EXPECT_FALSE(Black(img, 11, 11));  // ellipse corner
  EXPECT_TRUE(Black(img, 25, 25));
  EXPECT_FALSE(Black(img, 60.5, 10.5));  // rounded corner (radius 5 mm)
  EXPECT_TRUE(Black(img, 65, 11));
}

// The clip is built once for consecutive objects of one label; an object of another
// label, or without a label, in between gets its own.
TEST_F(ClipTest, EachObjectKeepsItsOwnLabelsClipWhenLabelsAlternate) {
  // Two label outlines side by side: a spans x 10..20 mm and b spans x 30..40 mm. Both span y
  // 10..20 mm. Each rectangle is taller, 5..25 mm, so only the outline limits it.
  const TmcClipShape a{ckRoundRect, 10, 10, 20, 20, 0, 0}, b{ckRoundRect, 30, 10, 40, 20, 0, 0};
  // Sets the brush colour and records one rectangle across x1..x2 with the given outline clip and
  // no hole.
  auto rect = [this](mc::TColor color, const TmcClipShape& clip, long double x1, long double x2) {
    canvas.Brush = TmcBrushRec{color, bsSolid};
    canvas.LabelRectangle(ucMillimeters, clip, x1, 5, x2, 25, TmcClipShape{});
  };
  // Colours are written as BGR, so 0x0000FF is red. The blue object later on must end up clipped
  // to a again even though the unclipped green object comes between the two.
  rect(0x0000FF, a, 0, 100);             // red, label a only
  rect(0x00FF00, TmcClipShape{}, 45, 55);  // green, unclipped
  rect(0xFF0000, a, 0, 100);             // blue, label a only again
  rect(0x00FFFF, b, 0, 100);             // yellow, label b only
  rect(0xFF00FF, b, 0, 38);              // magenta, label b only, left part
  const QImage img = Draw(254);
  // Reads the pixel at mm coordinates (10 pixels per mm) and drops the alpha byte, which leaves
  // RGB. The stored BGR colour 0xFF0000 therefore reads back as 0x0000FF.
  auto at = [&img](long double x, long double y) {
    return img.pixel(static_cast<int>(x * 10), static_cast<int>(y * 10)) & 0xFFFFFF;
  };
  // Blue over red: the later object with label a covers the earlier one completely inside a.
  EXPECT_EQ(at(15, 15), 0x0000FFu);  // blue (RGB)
  EXPECT_EQ(at(50, 15), 0x00FF00u);  // green
  // Magenta spans 0..38 mm but is clipped to b (30..40 mm), so x 30..38 is magenta. At 39 mm the
  // yellow object below it still shows.
  EXPECT_EQ(at(35, 15), 0xFF00FFu);  // magenta
  EXPECT_EQ(at(39, 15), 0xFFFF00u);  // yellow
  EXPECT_EQ(at(25, 15), 0xFFFFFFu);  // between the labels nothing but ...
  EXPECT_EQ(at(45.5L, 7), 0x00FF00u);  // ... the unclipped object
  EXPECT_EQ(at(60, 15), 0xFFFFFFu);
}

// Clip regions move with the page: the ink box at 100, 100 shifts by the offset (30, 40) to 70,
// 60.
TEST_F(ClipTest, ClipFollowsTheDeviceOffset) {
  Record(outer, hole);
  const QImage img = Draw(254, QPoint(30, 40));
  EXPECT_EQ(InkBounds(img), QRect(70, 60, 300, 300));
}

// A page 260 mm long at 1200 ppi. The rectangle lands at 240 mm, which is 11338.6 pixels and
// rounds to 11339, and ends at 250 mm, which is 11811.0 pixels. Both lie past 10000 pixels. The
// outline is off, and the hole at 1..2 mm lies far away from the rectangle, so both edges must
// come out exactly.
TEST_F(ClipTest, WithoutTheOutlineNothingBeyondTenThousandPixelsIsLost) {
  // A long narrow paper at 1200 ppi: 250 mm is 11811 pixels down.
  preview.SetPageSize(ucMillimeters, 20, 260);
  preview.ClippingOuter = false;
  canvas.LabelRectangle(ucMillimeters, TmcClipShape{ckRoundRect, 0, 0, 20, 20, 0, 0}, 5, 240, 15, 250,
                        TmcClipShape{ckEllipse, 1, 1, 2, 2, 0, 0});
  const QImage img = Draw(1200);
  const QRect ink = InkBounds(img);
  EXPECT_EQ(ink.top(), static_cast<int>(mc::Round(240 / 25.4L * 1200)));
  EXPECT_EQ(ink.bottom() + 1, static_cast<int>(mc::Round(250 / 25.4L * 1200)));
}

// The round rect is recorded with true as its second argument and a clear brush, so only its
// outline could show. It inks the screen rendering. On the printer it inks nothing until
// PrintCuttingLine is set.
TEST_F(DrawTest, CuttingLinesShowOnScreenAndPrintOnlyWhenAsked) {
  canvas.Brush = TmcBrushRec{mc::clBlack, bsClear};
  canvas.RoundRect(ucMillimeters, true, 10, 10, 20, 20, 0, 0);
  EXPECT_GT(Ink(Draw(96, {}, TmcDrawTarget::Screen), QRect(0, 0, 200, 200)), 0);
  EXPECT_EQ(Ink(Draw(96, {}, TmcDrawTarget::Printer), QRect(0, 0, 200, 200)), 0);
  preview.PrintCuttingLine = true;
  EXPECT_GT(Ink(Draw(96, {}, TmcDrawTarget::Printer), QRect(0, 0, 200, 200)), 0);
}

// Renders the same page twice, including a {PAGE} field, and requires identical pixels. Drawing
// must therefore leave behind no state that changes the next draw.
TEST_F(DrawTest, DrawingIsRepeatable) {
  canvas.LabelArrow(ucMillimeters, 2, 10, 10, 40, 30, 2, 1, 2, 0, TmcClipShape{}, TmcClipShape{});
  canvas.TextOut(QStringLiteral("Page {PAGE}"), ucMillimeters, 10, 50);
  const QImage a = Draw(150), b = Draw(150);
  EXPECT_EQ(a, b);
}

// The text goes onto page 3 after two NewPage calls, and two more pages follow, so five pages
// exist when the page is drawn. {NUMPAGES} must therefore come out as 5, not the 3 it would be
// when recorded. The result is compared with a one-page preview that holds the literal digits in
// the same font and position.
TEST_F(DrawTest, PageFieldsExpandWhenDrawn) {
  canvas.Brush = TmcBrushRec{mc::clWhite, bsClear};
  canvas.Font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 20, 0};
  preview.NewPage();
  preview.NewPage();
  canvas.TextOut(QStringLiteral("{PAGE}"), ucMillimeters, 10, 10);      // on page 3
  canvas.TextOut(QStringLiteral("{NUMPAGES}"), ucMillimeters, 10, 30);  // 3 now, 5 when drawn
  preview.NewPage();
  preview.NewPage();
  // Page 3 is drawn explicitly, because the fixture's Draw would render the current page, which is
  // page 5.
  const QImage fields = DrawPageImage(preview, 3, 96);

  TmcPreview plain;
  plain.Header.Visible = plain.Footer.Visible = false;
  plain.Canvas().Brush = canvas.Brush;
  plain.Canvas().Font = canvas.Font;
  plain.Canvas().TextOut(QStringLiteral("3"), ucMillimeters, 10, 10);
  plain.Canvas().TextOut(QStringLiteral("5"), ucMillimeters, 10, 30);
  EXPECT_EQ(fields, DrawPageImage(plain, 1, 96));
}

// Solid brush under white text: the text cell's background is painted with the brush colour. Pixel
// (x, y) is the text origin at 10 mm, given as 1000 hundredths of a mm. It must read as red and
// not as the white page.
TEST_F(DrawTest, TextOutPaintsItsBackgroundUnlessClear) {
  canvas.Font = TmcFont{mc::clWhite, QStringLiteral("Arial"), 12, 0};
  canvas.Brush = TmcBrushRec{0x0000FF, bsSolid};  // red
  canvas.TextOut(QStringLiteral("AB"), ucMillimeters, 10, 10);
  const QImage img = Draw(96);
  // PageToDevice takes hundredths of a mm, so 1000 is the 10 mm where the text starts.
  const int x = mc::PageToDevice(1000, 96), y = mc::PageToDevice(1000, 96);
  EXPECT_EQ(img.pixel(x, y) & 0xFFFFFF, 0xFF0000u);
}

// --- text boxes ---------------------------------------------------------------

TEST(LineBreaking, BarsForceBreaksAndAreDropped) {
  const QFont font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 10, 0}.ToQFont(96);
  const QFontMetrics m(font);
  EXPECT_EQ(mc::BreakTextLine(QStringLiteral("one|two"), m, 1000, true), QStringList({"one", "two"}));
  EXPECT_EQ(mc::BreakTextLine(QStringLiteral("|a"), m, 1000, false), QStringList({"", "a"}));
  EXPECT_EQ(mc::BreakTextLine(QStringLiteral("a  |  b  "), m, 1000, true), QStringList({"a", "b"}));
}

// The width is exactly the advance of "ABCDE", so a line that is exactly as wide as maxWidth still
// fits and the first line is ABCDE. Joining the lines must give the word back, so splitting a word
// loses no character.
TEST(LineBreaking, LongWordsSplitAtTheLastFittingCharacter) {
  const QFont font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 10, 0}.ToQFont(96);
  const QFontMetrics m(font);
  const QString word = QStringLiteral("ABCDEFGHIJKLMNOP");
  const int width = m.horizontalAdvance(QStringLiteral("ABCDE"));
  const QStringList lines = mc::BreakTextLine(word, m, width, true);
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines.join(QString()), word);
  for (const QString& l : lines) EXPECT_LE(m.horizontalAdvance(l), width);
  EXPECT_EQ(lines.first(), QStringLiteral("ABCDE"));
  // Blank breaking ends a line at the last fitting blank.
  const QStringList words =
      mc::BreakTextLine(QStringLiteral("ABC DEF GHI"), m, m.horizontalAdvance(QStringLiteral("ABC DEF G")), true);
  // With blank breaking, the line backs up from "ABC DEF G" to the last blank, and that blank is
  // dropped.
  EXPECT_EQ(words, QStringList({"ABC DEF", "GHI"}));
  // Without it the line ends inside the word.
  const QStringList chars =
      mc::BreakTextLine(QStringLiteral("ABC DEF GHI"), m, m.horizontalAdvance(QStringLiteral("ABC DEF G")), false);
  EXPECT_EQ(chars, QStringList({"ABC DEF G", "HI"}));
}

// Each line as a scan over every character of the rest would end it.
QStringList ScannedBreaks(const QString& paragraph, const QFontMetrics& m, int maxWidth, bool blankBreaking) {
  QStringList lines;
  QString p = paragraph;
  while (!p.isEmpty()) {
    qsizetype fit = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, p);
    const qsizetype first = finder.toNextBoundary();
    // QTextBoundaryFinder returns -1 once there are no more boundaries, which ends the scan.
    for (qsizetype end = first; end > 0; end = finder.toNextBoundary()) {
      if (m.horizontalAdvance(p.left(end)) > maxWidth) break;
      fit = end;
    }
    if (fit == 0) {
      fit = first;
    } else if (blankBreaking && fit < p.size()) {
      const qsizetype blank = p.left(fit).lastIndexOf(QLatin1Char(' '));
      if (blank >= 0) fit = blank + 1;
    }
    QString piece = p.left(fit);
    // The bar check runs on the fitted piece, so a bar beyond the width limit is left for a later
    // line. The bar itself is consumed and is not printed.
    if (const qsizetype bar = piece.indexOf(QLatin1Char('|')); bar >= 0) {
      fit = bar + 1;
      piece = p.left(bar);
    }
    while (!piece.isEmpty() && piece.back().unicode() <= 0x20) piece.chop(1);
    lines.append(piece);
    p = p.mid(fit);
    while (!p.isEmpty() && p.front().unicode() <= 0x20) p.remove(0, 1);
  }
  return lines;
}

// Builds 300 words of 1 to 11 repeated letters. After word 0 and every 13th word comes " | ",
// after other multiples of 5 a double blank, and otherwise a single blank. Every 17th word adds
// two Hangul syllables. A 500-letter word at the end forces character splits. Widths run from -1
// up to 896 in steps of 13, in both modes, and BreakTextLine must match the scan every time.
TEST(LineBreaking, TheSearchFindsTheBreaksOfAScan) {
  const QFont font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 10, 0}.ToQFont(300);
  const QFontMetrics m(font);
  QString text;
  for (int i = 0; i < 300; ++i) {
    text += QString(1 + (i * 7) % 11, QChar(u'a' + i % 26));
    text += i % 13 == 0 ? QStringLiteral(" | ") : i % 5 == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
    if (i % 17 == 0) text += QStringLiteral("\uD55C\uAE00");
  }
  text += QString(500, QLatin1Char('W'));
  for (int width = -1; width <= 900; width += 13)
    for (bool blanks : {true, false})
      EXPECT_EQ(mc::BreakTextLine(text, m, width, blanks), ScannedBreaks(text, m, width, blanks)) << "width " << width;
}

// At width 0 nothing fits, so each line is a single grapheme. The base letter and its combining
// mark stay together, the surrogate pair stays whole, and the precomposed Hangul syllable is its
// own line.
TEST(LineBreaking, ACharacterIsNeverSplit) {
  const QFont font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 10, 0}.ToQFont(96);
  const QFontMetrics m(font);
  // "e" + combining acute, and a surrogate pair: each one character even at zero width.
  const QString text = QStringLiteral("e\u0301") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("\uAC00");
  const QStringList lines = mc::BreakTextLine(text, m, 0, false);
  EXPECT_EQ(lines, QStringList({QStringLiteral("e\u0301"), QString::fromUcs4(U"\U0001F600"), QStringLiteral("\uAC00")}));
}

// Box records a left-justified, top-aligned text box in Arial 10 with a clear brush. It then
// returns the page's last object so that tests can change Layout, RowDist or WordWrapBase after
// recording and before drawing. Tests call Box again after preview.Clear() instead of keeping the
// old pointer.
class TextBoxTest : public DrawTest {
 protected:
  TmcTextBoxObject* Box(const QString& text, long double x1, long double y1, long double x2, long double y2) {
    canvas.Brush = TmcBrushRec{mc::clWhite, bsClear};
    canvas.Font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 10, 0};
    canvas.LabelTextBox(text, taLeftJustify, x1, y1, x2, y2, tlTop, false, true, true, 1, 0, ucMillimeters,
                        TmcClipShape{}, TmcClipShape{});
    return const_cast<TmcTextBoxObject*>(
        dynamic_cast<const TmcTextBoxObject*>(preview.CurrentPage().Objects.back().get()));
  }
  // Pixel height of the Box font at the given ppi, the unit the line-position expectations are
  // built from.
  int LineH(int ppi) { return QFontMetrics(TmcFont{mc::clBlack, QStringLiteral("Arial"), 10, 0}.ToQFont(ppi)).height(); }
};

// A one-line text is shaped once and drawn from that layout: the pixels are those of
// QPainter::drawText into the box with the box's flags, for every alignment, with and
// without word breaking, for texts that fit, barely fit and overflow, at two resolutions.
TEST_F(TextBoxTest, OneLineTextsDrawAsDrawTextDrawsThem) {
  const QString texts[] = {QStringLiteral("Member 000123 Kim"), QStringLiteral("Smith & Sons, 12 Harbour Road"),
                           QStringLiteral("\uD55C\uAD6D\uC5B4 text"), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWW"),
                           QStringLiteral("ab cd ef gh ij kl mn op qr st uv wx yz")};
  preview.SetPageSize(ucMillimeters, 70, 12);
  for (const int ppi : {300, 1200}) {
    for (const QString& text : texts) {
      for (const TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
        for (const bool wrap : {false, true}) {
          for (const long double width : {20.0L, 30.0L, 55.0L}) {
            preview.Clear();
            canvas.Brush = TmcBrushRec{mc::clWhite, bsClear};
            const TmcFont font{mc::clBlack, QStringLiteral("Liberation Sans"), 9, 0};
            canvas.Font = font;
            canvas.LabelTextBox(text, alignment, 3, 2, 3 + width, 7, tlTop, wrap, true, true, 1, 0, ucMillimeters,
                                TmcClipShape{}, TmcClipShape{});
            const QImage drawn = Draw(ppi);
            QImage expected(drawn.size(), drawn.format());
            expected.fill(Qt::white);
            {
              QPainter p(&expected);
              p.setRenderHint(QPainter::Antialiasing, false);
              p.setRenderHint(QPainter::TextAntialiasing, true);
              p.setFont(font.ToQFont(ppi));
              const QFontMetrics m = p.fontMetrics();
              // The box in device pixels. Each edge is converted from hundredths of a mm on its
              // own, and the sizes are differences of converted edges, not converted differences,
              // so rounding matches the drawn box.
              const QRect r(mc::PageToDevice(300, ppi), mc::PageToDevice(200, ppi),
                            mc::PageToDevice(mc::ToHundredths(3 + width, ucMillimeters), ppi) - mc::PageToDevice(300, ppi),
                            mc::PageToDevice(700, ppi) - mc::PageToDevice(200, ppi));
              // Texts wider than the box need more than one line and are skipped. continue leaves
              // the block, so the painter is destroyed first.
              if (m.horizontalAdvance(text) > r.width()) continue;  // more lines: the general way
              p.setPen(Qt::black);
              const int h = alignment == taRightJustify ? Qt::AlignRight
                            : alignment == taCenter     ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
              p.drawText(r, h | Qt::AlignTop | Qt::TextExpandTabs | (wrap ? Qt::TextWordWrap : 0), text);
            }
            EXPECT_EQ(drawn, expected) << text.toStdString() << " at " << ppi << " ppi, alignment " << alignment
                                       << (wrap ? " wrapped" : "") << ", width " << static_cast<double>(width);
          }
        }
      }
    }
  }
}

// A bar inside a text box breaks the line just as a newline does, and the two pages must be
// pixel-identical.
TEST_F(TextBoxTest, BarBreaksTheLineAndNeverPrints) {
  Box(QStringLiteral("AAAA|BBBB"), 10, 10, 100, 40);
  const QImage bar = Draw(254);
  preview.Clear();
  Box(QStringLiteral("AAAA\nBBBB"), 10, 10, 100, 40);
  EXPECT_EQ(bar, Draw(254));
}

// The box is lineH + 3 pixels tall, so the second line would start 3 pixels above the bottom edge.
// It is dropped, and no ink reaches row 100 + lineH, where 100 is the box top at 10 mm. One more
// mm adds 10 pixels and the second line prints.
TEST_F(TextBoxTest, LinesNearTheBottomAreSkipped) {
  const int ppi = 254;
  const int lineH = LineH(ppi);
  // Box tall enough for the first line only: the second line's top lies within 5 pixels of the bottom.
  const long double y1 = 10;
  const long double boxH = (lineH + 3) / 10.0L;  // mm at 10 pixels per mm
  Box(QStringLiteral("AAAA\nBBBB"), 10, y1, 100, y1 + boxH);
  const QImage img = Draw(ppi);
  const QRect ink = InkBounds(img);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LT(ink.bottom(), 100 + lineH);  // nothing of the second line
  preview.Clear();
  Box(QStringLiteral("AAAA\nBBBB"), 10, y1, 100, y1 + boxH + 1.0L);  // 10 more pixels: now it prints
  EXPECT_GT(InkBounds(Draw(ppi)).bottom(), 100 + lineH);
}

// Six lines in a 100-pixel box overflow it. Centring must then give the same image as top layout
// instead of pushing text above the box.
TEST_F(TextBoxTest, CentredLayoutDoesNotMoveTextTallerThanTheBox) {
  auto* box = Box(QStringLiteral("A\nB\nC\nD\nE\nF"), 10, 10, 100, 20);
  box->Layout = tlCenter;
  const QImage centred = Draw(254);
  box->Layout = tlTop;
  EXPECT_EQ(centred, Draw(254));
  // A short text in a tall box moves down by half the free height.
  preview.Clear();
  box = Box(QStringLiteral("A"), 10, 10, 100, 50);
  const int topInk = InkBounds(Draw(254)).top();
  box->Layout = tlCenter;
  const int lineH = LineH(254);
  // A 400-pixel box (40 mm) with one line: centring moves it down by (400 - lineH) / 2 using
  // integer division, and bottom layout moves it by the whole 400 - lineH.
  EXPECT_EQ(InkBounds(Draw(254)).top() - topInk, (400 - lineH) / 2);
  box->Layout = tlBottom;
  EXPECT_EQ(InkBounds(Draw(254)).top() - topInk, 400 - lineH);
}

// RowDist 5 mm is 50 pixels at 254 ppi. With WordWrapBase 1 it is added after each line, giving a
// pitch of lineH + 50. With WordWrapBase 2 it is the whole pitch, 50 pixels, even though lines
// then overlap in height.
TEST_F(TextBoxTest, LinePitchFollowsTheIntervalRule) {
  auto* box = Box(QStringLiteral("A\nA"), 10, 10, 100, 90);
  box->RowDist = 5;  // 50 pixels at 254 ppi
  box->WordWrapBase = 1;  // gap between lines
  const QImage gap = Draw(254);
  box->WordWrapBase = 2;  // fixed pitch
  const QImage pitch = Draw(254);
  const int lineH = LineH(254);
  // Collects the first ink row of each band of ink. The two lines hold the same letter, so the
  // difference between their tops is the line pitch.
  auto rows = [](const QImage& img) {
    // Top of the two letters.
    std::vector<int> tops;
    bool inInk = false;
    for (int y = 0; y < img.height(); ++y) {
      const bool ink = Ink(img, QRect(0, y, img.width(), 1)) > 0;
      if (ink && !inInk) tops.push_back(y);
      inInk = ink;
    }
    return tops;
  };
  const auto g = rows(gap), p = rows(pitch);
  ASSERT_EQ(g.size(), 2u);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(g[1] - g[0], lineH + 50);
  EXPECT_EQ(p[1] - p[0], 50);
}

// The box spans 10..20 by 10..15 mm, which is pixels 100..199 by 100..149. Probe (190, 140) is far
// from the "x" and must be green. An ink box equal to the box shows the fill, which counts as ink,
// and shows that the text stays inside it.
TEST_F(TextBoxTest, FilledBoxIsPaintedBeforeTheText) {
  canvas.Brush = TmcBrushRec{0x00FF00, bsSolid};
  canvas.Font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 10, 0};
  canvas.LabelTextBox(QStringLiteral("x"), taLeftJustify, 10, 10, 20, 15, tlTop, false, true, true, 1, 0,
                      ucMillimeters, TmcClipShape{}, TmcClipShape{});
  const QImage img = Draw(254);
  EXPECT_EQ(img.pixel(190, 140) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(InkBounds(img), QRect(100, 100, 100, 50));
}

// --- shapes ---------------------------------------------------------------------

TEST(ArrowHeads, Geometry) {
  // s = 10: g = 20, h = sqrt(25 + 400), alpha = atan(1/4).
  const auto g = TmcArrowObject::HeadGeometry(QPoint(100, 100), 0, 10);
  // Index 0 is the tip. At angle 0 with size 10, the base corners lie 20 pixels along the axis and
  // 5 to either side.
  EXPECT_EQ(g[0], QPoint(100, 100));
  EXPECT_EQ(g[1], QPoint(120, 105));
  EXPECT_EQ(g[2], QPoint(120, 95));
  // At pi/2 the head turns so that its axis runs down the screen (+y): the base corners are at y
  // 20, with x -5 and 5.
  const auto v = TmcArrowObject::HeadGeometry(QPoint(0, 0), 3.14159265358979323846 / 2, 10);
  EXPECT_EQ(v[1], QPoint(-5, 20));
  EXPECT_EQ(v[2], QPoint(5, 20));
}

// A horizontal arrow from 10 to 40 mm with heads 1 mm (10 pixels) long at 254 ppi. HeadPoints
// records the last head drawn, which is the end head. Its tip is at (400, 200) and its base is 20
// pixels back towards the start, so it opens inwards. The filled probes check both heads, and the
// white probe checks that nothing extends past the start.
TEST_F(DrawTest, ArrowHeadsPointOutwards) {
  // Left-top to right-bottom, horizontal: the end head turns back by pi.
  canvas.LabelArrow(ucMillimeters, 2, 10, 20, 40, 20, 1, 2, 1, 0, TmcClipShape{}, TmcClipShape{});
  const QImage img = Draw(254);  // 10 pixels per mm, head size 1 mm = 10 pixels
  const auto* arrow = ObjectsOf<TmcArrowObject>(preview.CurrentPage()).front();
  EXPECT_EQ(arrow->HeadPoints[0], QPoint(400, 200));  // the end head was drawn last
  EXPECT_EQ(arrow->HeadPoints[1], QPoint(380, 195));
  EXPECT_EQ(arrow->HeadPoints[2], QPoint(380, 205));
  EXPECT_TRUE(IsBlack(img, 385, 202));  // inside the filled end head
  EXPECT_TRUE(IsBlack(img, 115, 202));  // inside the filled start head
  EXPECT_TRUE(IsWhite(img, 95, 200));   // nothing beyond the start point
  // A vertical arrow: angle pi/2.
  preview.Clear();
  canvas.LabelArrow(ucMillimeters, 0, 20, 10, 20, 40, 1, 2, 1, 0, TmcClipShape{}, TmcClipShape{});
  // The image is discarded; the draw is needed only because HeadPoints is filled while drawing.
  Draw(254);
  const auto* vertical = ObjectsOf<TmcArrowObject>(preview.CurrentPage()).front();
  EXPECT_EQ(vertical->HeadPoints[1], QPoint(205, 380));
  EXPECT_EQ(vertical->HeadPoints[2], QPoint(195, 380));
  // Drawn upwards (left-bottom to right-top): the end head at the top still opens downwards,
  // towards the start, and the start head at the bottom opens upwards.
  preview.Clear();
  // Drawn from 40 mm up to 10 mm. The end head's tip is at y 100 with its base at y 120, below it,
  // and the start head at the bottom opens upwards.
  canvas.LabelArrow(ucMillimeters, 2, 20, 40, 20, 10, 1, 2, 1, 1, TmcClipShape{}, TmcClipShape{});
  const QImage up = Draw(254);
  const auto* upwards = ObjectsOf<TmcArrowObject>(preview.CurrentPage()).front();
  EXPECT_EQ(upwards->HeadPoints[0], QPoint(200, 100));
  EXPECT_EQ(upwards->HeadPoints[1], QPoint(195, 120));
  EXPECT_EQ(upwards->HeadPoints[2], QPoint(205, 120));
  EXPECT_TRUE(IsBlack(up, 201, 115));  // inside the end head
  EXPECT_TRUE(IsBlack(up, 201, 385));  // inside the start head
  EXPECT_TRUE(IsWhite(up, 200, 95));   // nothing beyond the end point
  EXPECT_TRUE(IsWhite(up, 200, 405));  // nor beyond the start point
}

// Head kind 5: a filled circle of 20 pixels around the start at (100, 200). A point 12 pixels to
// its left stays white. The end head is drawn open, so its inside stays white.
TEST_F(DrawTest, CircleHeadAndOpenHead) {
  canvas.LabelArrow(ucMillimeters, 5, 10, 20, 40, 20, 2, 1, 2, 0, TmcClipShape{}, TmcClipShape{});
  const QImage img = Draw(254);
  EXPECT_TRUE(IsBlack(img, 100 + 5, 200 + 5));  // filled circle of 20 pixels around the start
  EXPECT_TRUE(IsWhite(img, 100 - 12, 200));
  EXPECT_TRUE(IsWhite(img, 385, 202));  // the open head is not filled
}

// The box is 10 pixels wide (100..109) and precision 100 gives 10 bands, so each band is one
// pixel. Band i has red MulDiv(i, 255, 9): 0 at the left, 28 for band 1, and 255 at the right.
// Pixel 110 is past the box and stays white.
TEST_F(DrawTest, GradientBands) {
  // 10 pixels wide, precision 100: 10 bands, black to white.
  canvas.LabelGradRect(ucMillimeters, mc::clBlack, 10, 10, 11, 12, mc::clWhite, 0, 100, false, TmcClipShape{},
                       TmcClipShape{});
  const QImage img = Draw(254);
  std::vector<int> reds;
  for (int x = 100; x < 110; ++x) reds.push_back(qRed(img.pixel(x, 105)));
  EXPECT_EQ(reds.front(), 0);
  EXPECT_EQ(reds.back(), 255);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(reds[i], mc::MulDiv(i, 255, 9));
  EXPECT_TRUE(IsWhite(img, 110, 105));
}

// Precision 1 gives a single band, and it is the start colour whichever direction is chosen. The
// BGR value 0x0000FF reads back as red in RGB.
TEST_F(DrawTest, GradientPrecisionOneIsTheStartColourEvenWhenSwapped) {
  canvas.LabelGradRect(ucMillimeters, 0x0000FF, 10, 10, 20, 20, 0xFF0000, 1, 1, false, TmcClipShape{},
                       TmcClipShape{});
  const QImage img = Draw(254);
  EXPECT_EQ(img.pixel(100, 100) & 0xFFFFFF, 0xFF0000u);  // red (0x0000FF as BGR)
  EXPECT_EQ(img.pixel(199, 199) & 0xFFFFFF, 0xFF0000u);
  // Right to left with more bands: the end colour on the left.
  preview.Clear();
  // Direction 1 with 50 bands runs right to left: the start colour is at the right edge and the
  // end colour at the left.
  canvas.LabelGradRect(ucMillimeters, 0x0000FF, 10, 10, 20, 20, 0xFF0000, 1, 50, false, TmcClipShape{},
                       TmcClipShape{});
  const QImage swapped = Draw(254);
  EXPECT_EQ(swapped.pixel(100, 150) & 0xFFFFFF, 0x0000FFu);  // blue
  EXPECT_EQ(swapped.pixel(199, 150) & 0xFFFFFF, 0xFF0000u);
  // An empty box draws nothing.
  preview.Clear();
  // x1 == x2 gives a zero-width box, which must leave no ink at all.
  canvas.LabelGradRect(ucMillimeters, 0, 10, 10, 10, 20, 0, 0, 50, true, TmcClipShape{}, TmcClipShape{});
  EXPECT_TRUE(InkBounds(Draw(254)).isEmpty());
}

// Each digit maps to a 6-bit bar pattern. A character that is not a digit maps to 0, meaning no
// bars.
TEST(ZipBarcode, DigitPatterns) {
  const int expected[10] = {57, 15, 23, 39, 27, 43, 51, 29, 45, 53};
  for (int d = 0; d < 10; ++d) EXPECT_EQ(TmcZipBarcode::DigitPattern(QChar('0' + d)), expected[d]);
  EXPECT_EQ(TmcZipBarcode::DigitPattern(QChar('x')), 0);
}

TEST_F(DrawTest, ZipBarcodeBarsSitOnTheModuleGrid) {
  // "1" = 001111: bars at modules 2..5. At 254 ppi a module is 16.7 pixels.
  canvas.LabelZipBarcode(QStringLiteral("10"), mc::clBlack, 10, 10, 80, 14.3L, mc::clWhite, true, TmcClipShape{},
                         TmcClipShape{});
  const QImage img = Draw(254);
  const int barW = static_cast<int>(mc::Round(254 * 0.55L / 25.4L));
  // 4 mm at 254 ppi is exactly 40 pixels, and this is also the expected ink height of the symbol.
  const int barH = static_cast<int>(mc::Round(254 * 4.0L / 25.4L));
  EXPECT_EQ(barH, 40);
  std::vector<int> starts;
  for (int x = 0; x < img.width(); ++x)
    if (IsBlack(img, x, 120) && (x == 0 || !IsBlack(img, x - 1, 120))) starts.push_back(x);
  std::vector<int> expected;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 6; ++j)
      if (TmcZipBarcode::DigitPattern(QChar(i == 0 ? '1' : '0')) & (32 >> j))
        expected.push_back(static_cast<int>(mc::Round(254 * (10 + 1.67L * 6 * i + 1.67L * j) / 25.4L)));
  EXPECT_EQ(starts, expected);
  ASSERT_FALSE(starts.empty());
  int run = 0;
  while (IsBlack(img, starts[0] + run, 120)) ++run;
  EXPECT_EQ(run, barW);
  EXPECT_EQ(InkBounds(img).height(), barH);
  // Opaque: the background box of the fixed symbol size.
  preview.Clear();
  // Transparent set to false with empty text. Only the background box shows, and its size is
  // fixed: 42 modules less one bar gap (1.67 - 0.55 mm). That is 69.02 mm, or 690 pixels, wide and
  // 40 pixels high.
  canvas.LabelZipBarcode(QStringLiteral(""), mc::clBlack, 10, 10, 80, 14.3L, 0x00FF00, false, TmcClipShape{},
                         TmcClipShape{});
  const QRect back = InkBounds(Draw(254));
  EXPECT_EQ(back, QRect(100, 100, static_cast<int>(mc::Round(254 * (1.67L * 42 - (1.67L - 0.55L)) / 25.4L)), barH));
}

// TableSizes(items, length, auto, total). Fixed items keep their size. The leftover length is
// shared equally by the auto items: (40 - 10) / 2 = 15 in the last case. If the fixed sizes exceed
// the length, auto is 0 and the total is the fixed sum, 50. With no auto items the total stays at
// the fixed sum, 15, and is not stretched to 40.
TEST(TableSizes, AutoAndFixedLines) {
  long double a = 0, t = 0;
  TmcTableShape::TableSizes({TmcTableItem{}, TmcTableItem{}}, 40, a, t);
  EXPECT_EQ(a, 20);
  EXPECT_EQ(t, 40);
  TmcTableShape::TableSizes({TmcTableItem{true, 30}, TmcTableItem{true, 20}, TmcTableItem{}}, 40, a, t);
  EXPECT_EQ(a, 0);  // the fixed rows are longer than the object
  EXPECT_EQ(t, 50);
  TmcTableShape::TableSizes({TmcTableItem{true, 10}, TmcTableItem{true, 5}}, 40, a, t);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(t, 15);
  TmcTableShape::TableSizes({TmcTableItem{true, 10}, TmcTableItem{}, TmcTableItem{}}, 40, a, t);
  EXPECT_EQ(a, 15);
  EXPECT_EQ(t, 40);
}

// The table is 20 × 15 mm, or 200 × 150 pixels at (100, 100). Row 1 is fixed at 5 mm with the
// fourth value as its green fill. The two auto rows share the remaining 10 mm, so grid lines fall
// at y 150 and 200. Two auto columns of 10 mm put a line at x 200.
TEST_F(DrawTest, TableGridLinesAndFills) {
  canvas.Brush = TmcBrushRec{mc::clWhite, bsClear};
  TmcTableList table;
  table.Rows = {TmcTableItem{true, 5, false, 0x00FF00}, TmcTableItem{}, TmcTableItem{}};
  table.Cols = {TmcTableItem{}, TmcTableItem{}};
  canvas.LabelTable(table, ucMillimeters, 10, 10, 30, 25, TmcClipShape{}, TmcClipShape{});
  const QImage img = Draw(254);
  EXPECT_EQ(InkBounds(img), QRect(100, 100, 200, 150));
  EXPECT_EQ(img.pixel(150, 120) & 0xFFFFFF, 0x00FF00u);  // the first row is filled green
  EXPECT_TRUE(IsWhite(img, 150, 170));
  EXPECT_TRUE(IsBlack(img, 150, 150));  // line after row 1 (5 mm)
  EXPECT_TRUE(IsBlack(img, 150, 200));  // after row 2 (5 + 5 mm)
  EXPECT_TRUE(IsBlack(img, 200, 220));  // between the columns (10 mm)
  EXPECT_TRUE(IsWhite(img, 150, 225));
}

// The ellipse fills 100..299 pixels, so (102, 102) lies outside it. The round rect's 8 mm corner
// gives an arc of 40-pixel radius centred at (440, 140). Point (440, 102) is 38 pixels from that
// centre and is inked, while (401, 101) falls outside the arc.
TEST_F(DrawTest, EllipseAndRoundRect) {
  canvas.LabelEllipse(ucMillimeters, TmcClipShape{}, 10, 10, 30, 30, TmcClipShape{}, false);
  canvas.LabelRoundRect(ucMillimeters, TmcClipShape{}, 40, 10, 60, 30, 8, 8, TmcClipShape{}, false);
  const QImage img = Draw(254);
  EXPECT_TRUE(IsBlack(img, 200, 200));
  EXPECT_TRUE(IsWhite(img, 102, 102));  // ellipse corner
  EXPECT_TRUE(IsBlack(img, 500, 200));
  EXPECT_TRUE(IsWhite(img, 401, 101));  // round corner (corner ellipse 8 mm)
  EXPECT_TRUE(IsBlack(img, 440, 102));
}

// Extreme inputs: a rectangle spanning the whole int32 range of hundredths, a gradient of ±1e12 mm
// with the largest int precision, a barcode containing a non-digit in a tiny box, and a pen width
// of 1e30 mm. Drawing must finish, and the full-range rectangle must still ink pixel (10, 10).
TEST_F(DrawTest, AbsurdGeometryNeitherCrashesNorHangs) {
  canvas.LabelRectangle(ucHundredths, TmcClipShape{}, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                        std::numeric_limits<std::int32_t>::max(), TmcClipShape{});
  canvas.LabelGradRect(ucMillimeters, mc::clBlack, -1e12L, 10, 1e12L, 20, mc::clWhite, 0,
                       std::numeric_limits<int>::max(), true, TmcClipShape{}, TmcClipShape{});
  canvas.LabelZipBarcode(QStringLiteral("12x4"), mc::clBlack, 1, 1, 2, 2, mc::clWhite, true, TmcClipShape{},
                         TmcClipShape{});
  canvas.PenWidth = 1e30L;
  canvas.LabelLine(ucMillimeters, TmcClipShape{}, 1, 1, 2, 2, TmcClipShape{});
  const QImage img = Draw(96);
  EXPECT_TRUE(IsBlack(img, 10, 10));
}

// A solid pen uses PenWidth: 1 mm is 10 pixels at 254 ppi, with one pixel of slack for rounding
// the line's centre.
TEST_F(DrawTest, LineWidthFollowsThePenRule) {
  canvas.PenWidth = 1.0L;  // 10 pixels at 254 ppi
  canvas.LabelLine(ucMillimeters, TmcClipShape{}, 10, 20, 40, 20, TmcClipShape{});
  const QRect solid = InkBounds(Draw(254));
  EXPECT_NEAR(solid.height(), 10, 1);
  preview.Clear();
  // Any style other than solid draws 1 pixel wide whatever PenWidth is.
  canvas.Pen.Style = psDot;  // any other style: 1 pixel
  canvas.LabelLine(ucMillimeters, TmcClipShape{}, 10, 20, 40, 20, TmcClipShape{});
  EXPECT_EQ(InkBounds(Draw(254)).height(), 1);
}

// A 4 × 2 picture is stretched to 200 × 100 pixels. The null image recorded second draws nothing,
// so the ink box is the first picture alone. Qt::blue reads back as RGB 0x0000FF.
TEST_F(DrawTest, PicturesStretchIntoTheBox) {
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  canvas.LabelStretchDraw(picture, ucMillimeters, 10, 10, 30, 20, TmcClipShape{}, TmcClipShape{}, false);
  canvas.LabelStretchDraw(QImage(), ucMillimeters, 50, 10, 70, 20, TmcClipShape{}, TmcClipShape{}, false);
  const QImage img = Draw(254);
  EXPECT_EQ(InkBounds(img), QRect(100, 100, 200, 100));
  EXPECT_EQ(img.pixel(150, 150) & 0xFFFFFF, 0x0000FFu);
}

// Every style field is set explicitly: a straight line at angle 0, no rotation, no shadow and no
// 3D steps.
TEST_F(DrawTest, WordArtUsesTheSharedLayout) {
  TWordArtStyle style;  // a straight line at angle 0, no shadow
  style.WordartType = wtLine;
  style.Angle = 0;
  style.RotateAngle = 0;
  style.ArcDirection = adCW;
  style.ShowShadow = false;
  style.ShadowColor = 0;
  style.ShadowAngle = 0;
  style.ShadowDistance = 0;
  style.Shadow3D = false;
  style.Shadow3DColor = 0;
  style.Total3DStep = 0;
  canvas.Brush = TmcBrushRec{mc::clWhite, bsClear};
  canvas.Font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 24, 0};
  canvas.LabelWordArt(QStringLiteral("   "), style, 10, 10, 60, 40, ucMillimeters, TmcClipShape{},
                      TmcClipShape{});
  // A text of blanks only leaves no ink.
  EXPECT_TRUE(InkBounds(Draw(254)).isEmpty());  // blank text: nothing
  preview.Clear();
  canvas.LabelWordArt(QStringLiteral("WORD"), style, 10, 10, 60, 40, ucMillimeters, TmcClipShape{},
                      TmcClipShape{});
  const QRect ink = InkBounds(Draw(254));
  ASSERT_FALSE(ink.isEmpty());
  // Angle 0: the text is centred in the box.
  EXPECT_NEAR(ink.center().x(), 350, 8);
  EXPECT_NEAR(ink.center().y(), 250, 25);
}

}  // namespace
