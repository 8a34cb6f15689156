// Text objects: paragraph splitting, line breaking, measured heights, auto size, the
// property changes, data fields following a data set, numbered labels and in-place editing.
#include <QtCore/QTextBoundaryFinder>
#include <QtCore/QTimeZone>
#include <functional>
#include <limits>
#include <QtCore/QtMath>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>

#include "base/Editors.h"
#include "objects/MCMemoryDataSet.h"
#include "page/mcPageObjects.h"
#include "support/DesignerSupport.h"

using objtest::Create;

namespace {

// A monospaced font, so that widths are multiples of one character's advance.
TMCFont MonoFont() {
  TMCFont f;
  f.Name = QStringLiteral("Courier New");
  f.Size = 10;
  return f;
}

QFont Mono() { return MonoFont().ToQFont(100, 96); }
QFontMetricsF MonoMetrics() { return QFontMetricsF(Mono()); }
// The width of n monospaced characters.
qreal Chars(int n) { return MonoMetrics().horizontalAdvance(QString(n, QLatin1Char('x'))); }

// --- paragraphs -------------------------------------------------------------------

struct SplitCase {
  // The paragraph text to split.
  QString text;
  // The expected paragraphs, in order, without their line break characters.
  QStringList paragraphs;
};

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, BreaksAtCrLfCrOrLf) {
  EXPECT_EQ(TMCCustomLabel::SplitParagraphs(GetParam().text), GetParam().paragraphs);
}

// The rows require that CR LF counts as one break while a lone CR or LF each count as one. A final
// break adds no empty paragraph: "a\r\n" gives {"a"}, but "a\n\r" gives {"a", ""} because LF then
// CR are two breaks. "\r\n" alone still gives one empty paragraph, and empty text gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTable,
    ::testing::Values(SplitCase{QString(), {}}, SplitCase{QStringLiteral("a"), {QStringLiteral("a")}},
                      SplitCase{QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
                      SplitCase{QStringLiteral("a\nb\rc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
                      SplitCase{QStringLiteral("a\r\n"), {QStringLiteral("a")}},
                      SplitCase{QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
                      SplitCase{QStringLiteral("\r\n"), {QString()}},
                      SplitCase{QStringLiteral("a\n\r"), {QStringLiteral("a"), QString()}}));

// --- line breaking ------------------------------------------------------------------

struct WrapCase {
  QString text;
  int widthInChars;  // the width: this many monospaced characters
  // Added to the character width, so -1 puts the limit one pixel short of widthInChars characters.
  int extraPixels;
  // True breaks at the last blank that fits; false breaks after the last character that fits.
  bool wordMode;
  QStringList lines;
};

class WrapTable : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTable, BreaksAfterTheLastFittingCharacterOrBlank) {
  const WrapCase c = GetParam();
  // Guards the table: if the font were not really monospaced, the character-count widths below
  // would not mean what the rows expect.
  ASSERT_EQ(MonoMetrics().horizontalAdvance(QStringLiteral("aaa bbb c")), Chars(9));
  EXPECT_EQ(TMCCustomLabel::WrapParagraph(c.text, Mono(), Chars(c.widthInChars) + c.extraPixels, c.wordMode), c.lines);
}

// Traced with width 9 in word mode: "aaa bbb c" fits, so the break falls after the blank at index
// 7. The blank is dropped, giving "aaa bbb" and "ccc". For "abc  def" at width 4, "abc " fits and
// is cut at its blank, and the second blank is stripped from the start of "def". For "ab   " at
// width 3, the rest after "ab" is all blanks, so no empty line follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTable,
    ::testing::Values(
        WrapCase{QStringLiteral("aaa bbb ccc"), 9, 0, true, {QStringLiteral("aaa bbb"), QStringLiteral("ccc")}},
        WrapCase{QStringLiteral("aaa bbb ccc"), 9, 0, false, {QStringLiteral("aaa bbb c"), QStringLiteral("cc")}},
        WrapCase{QStringLiteral("aaa bbb ccc"), 11, 0, true, {QStringLiteral("aaa bbb ccc")}},
        // no blank: broken after the last fitting character even in word mode
        WrapCase{QStringLiteral("abcdefghij"), 4, 0, true,
                 {QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ij")}},
        WrapCase{QStringLiteral("abcdefghij"), 4, -1, true,
                 {QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("ghi"), QStringLiteral("j")}},
        WrapCase{QStringLiteral("abc  def"), 4, 0, true, {QStringLiteral("abc"), QStringLiteral("def")}},
        // nothing fits: one character per line
        WrapCase{QStringLiteral("abc"), 1, -1, true, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        WrapCase{QStringLiteral("abc"), 0, 0, false, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        WrapCase{QStringLiteral("   "), 5, 0, true, {QString()}},
        // leading blanks of a paragraph stay on its first line
        WrapCase{QStringLiteral("  ab cd"), 5, 0, true, {QStringLiteral("  ab"), QStringLiteral("cd")}},
        WrapCase{QStringLiteral("ab   "), 3, 0, true, {QStringLiteral("ab")}}));

// A width of one pixel fits no syllable, so each line takes exactly one whole syllable rather than
// nothing.
TEST(Wrap, KoreanSyllablesAreNeverSplit) {
  const QFontMetricsF fm = MonoMetrics();
  const QString text = QStringLiteral("한국어텍스트");
  EXPECT_EQ(TMCCustomLabel::WrapParagraph(text, Mono(), 1, true),
            (QStringList{QStringLiteral("한"), QStringLiteral("국"), QStringLiteral("어"), QStringLiteral("텍"),
                         QStringLiteral("스"), QStringLiteral("트")}));
  // Exactly two syllables wide, so letter mode packs them in pairs.
  const qreal two = fm.horizontalAdvance(QStringLiteral("한국"));
  EXPECT_EQ(TMCCustomLabel::WrapParagraph(text, Mono(), two, false),
            (QStringList{QStringLiteral("한국"), QStringLiteral("어텍"), QStringLiteral("스트")}));
}

TEST(Wrap, KoreanWordsBreakAtBlanks) {
  const QFontMetricsF fm = MonoMetrics();
  // Wide enough for "대한 민국 만" but not "만세", so word mode goes back to the blank before "만세"
  // instead of splitting it.
  const qreal w = fm.horizontalAdvance(QStringLiteral("대한 민국 만"));
  EXPECT_EQ(TMCCustomLabel::WrapParagraph(QStringLiteral("대한 민국 만세"), Mono(), w, true),
            (QStringList{QStringLiteral("대한 민국"), QStringLiteral("만세")}));
}

TEST(Wrap, CombiningSequencesAndSurrogatePairsStayWhole) {
  const QString e = QStringLiteral("e\u0301");
  // At width 0 nothing fits, so each line takes one grapheme: "e" with its combining accent stays
  // one unit.
  EXPECT_EQ(TMCCustomLabel::WrapParagraph(e + e + e, Mono(), 0, true), (QStringList{e, e, e}));
  const QString hangulJamo = QStringLiteral("\u1112\u1161\u11AB");  // one syllable from three jamo
  // Three jamo that form one syllable are one grapheme, so they are never separated even though
  // one pixel fits none of them.
  EXPECT_EQ(TMCCustomLabel::WrapParagraph(hangulJamo + hangulJamo, Mono(), 1, false),
            (QStringList{hangulJamo, hangulJamo}));
  const QString smile = QString::fromUcs4(U"\U0001F600");
  // A character outside the BMP is two UTF-16 units; a break between them would leave a lone low
  // surrogate.
  EXPECT_EQ(TMCCustomLabel::WrapParagraph(smile + smile, Mono(), 0, true), (QStringList{smile, smile}));
}

// Mixes precomposed syllables, combining marks, a three-jamo syllable, a surrogate pair and a
// double-mark sequence, and sweeps every whole-pixel width.
TEST(Wrap, NoLineStartsInsideACharacterAtAnyWidth) {
  const QFontMetricsF fm = MonoMetrics();
  const QString text = QStringLiteral("가e\u0301나\u1112\u1161\u11ABx") + QString::fromUcs4(U"\U0001F600") +
                       QStringLiteral("o\u0308\u0304다");
  // The last width is wider than the whole text, so the sweep ends with the single-line case.
  for (int width = 0; width <= fm.horizontalAdvance(text) + 1; ++width) {
    const QStringList lines = TMCCustomLabel::WrapParagraph(text, Mono(), width, false);
    // The text has no blanks, so nothing may be trimmed: joining the lines must give back the text
    // exactly.
    EXPECT_EQ(lines.join(QString()), text) << "width " << width;
    for (const QString& line : lines) {
      ASSERT_FALSE(line.isEmpty());
      EXPECT_FALSE(line[0].isMark()) << "width " << width;
      EXPECT_FALSE(line[0].isLowSurrogate()) << "width " << width;
      EXPECT_FALSE(line[0].unicode() >= 0x1160 && line[0].unicode() <= 0x11FF) << "width " << width;
    }
  }
}

// The break points a scan over every character gives: what the search must find.
QStringList ScannedLines(const QString& paragraph, const QFont& font, qreal width, bool wordMode) {
  // Reference breaker: for each line it measures every grapheme prefix of the remaining text until
  // one is too wide, so its cost grows with the square of the line length. It serves only as the
  // answer the real wrap must match.
  const QFontMetricsF m(font);
  QStringList lines;
  QString rest = paragraph;
  while (!rest.isEmpty()) {
    qsizetype fit = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, rest);
    // The end of the first grapheme, kept so that a line can always take at least one grapheme
    // when nothing fits.
    qsizetype first = finder.toNextBoundary();
    // fit ends as the longest grapheme-aligned prefix whose width is at most the limit; 0 means
    // not even one grapheme fits.
    for (qsizetype end = first; end > 0; end = finder.toNextBoundary()) {
      if (m.horizontalAdvance(rest.left(end)) > width) break;
      fit = end;
    }
    // With fit 0 the line is forced to one grapheme, so the loop always progresses and a zero
    // width still yields text.
    qsizetype take = fit == 0 ? first : fit;
    // The blank search is skipped when nothing fit or when the whole rest fits; with no blank in
    // the prefix, take stays at fit, so a long word is cut mid-word.
    if (fit > 0 && wordMode && fit < rest.size()) {
      const qsizetype blank = rest.left(fit).lastIndexOf(QLatin1Char(' '));
      // Taking up to and including the blank puts it on this line, where the trim below removes
      // it.
      if (blank >= 0) take = blank + 1;
    }
    // Trailing spaces and control characters (codes up to 0x20) are trimmed from the line. The
    // next line's leading ones are removed too, so a line that is only blanks becomes an empty
    // string. Leading blanks of the paragraph's first line are not touched.
    QString line = rest.left(take);
    while (!line.isEmpty() && line.back().unicode() <= 0x20) line.chop(1);
    lines.append(line);
    rest = rest.mid(take);
    while (!rest.isEmpty() && rest.front().unicode() <= 0x20) rest.remove(0, 1);
  }
  return lines;
}

// Words of 1 to 12 letters, some Korean, some with double blanks, from a fixed seed.
QString Words(int count, unsigned seed) {
  QString text;
  for (int i = 0; i < count; ++i) {
    // A linear congruential step in unsigned arithmetic: it wraps modulo 2^32, so a given seed
    // always yields the same text.
    seed = seed * 1103515245u + 12345u;
    // Word length from 1 to 12.
    const int len = 1 + static_cast<int>((seed >> 16) % 12);
    // About one word in seven takes the Korean branch; each of its letters is a consecutive code
    // from a seed-chosen start.
    for (int k = 0; k < len; ++k)
      text += (seed >> 8) % 7 == 0 ? QChar(0xAC00 + static_cast<int>((seed >> 4) % 400) + k)
                                   : QChar(u'a' + (k * 7 + static_cast<int>(seed >> 20)) % 26);
    // About one word in nine ends with two blanks, which exercises dropping more than one blank at
    // a break.
    text += (seed >> 12) % 9 == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
  }
  return text;
}

TEST(Wrap, FindsTheBreaksAScanFindsAtEveryWidth) {
  // The long word is wider than many of the widths below, which forces the mid-word cut in word
  // mode as well.
  const QString text = Words(60, 7) + QStringLiteral("supercalifragilisticexpialidocious") + Words(20, 9);
  // Widths 0, 7, ..., 399 in both modes, each compared with the reference scan.
  for (int width = 0; width <= 400; width += 7) {
    for (bool wordMode : {true, false}) {
      EXPECT_EQ(TMCCustomLabel::WrapParagraph(text, Mono(), width, wordMode),
                ScannedLines(text, Mono(), width, wordMode))
          << "width " << width << (wordMode ? " words" : " letters");
    }
  }
}

// A 64 KB caption (an old build took 30 s to open it): wrapped in one pass, as words and as
// a single word without blanks, by the label itself and by the printed text box.
TEST(Wrap, SixtyFourKilobyteCaptionsWrapInOnePass) {
  QString words;
  // Appends hundred-word batches until the text reaches at least 32K characters.
  for (unsigned seed = 1; words.size() < 32 * 1024; ++seed) words += Words(100, seed);
  const QString letters(32 * 1024, QLatin1Char('x'));
  const qreal width = Chars(40);
  const QStringList byWord = TMCCustomLabel::WrapParagraph(words, Mono(), width, true);
  // Each line is at most 40 characters, plus at least one dropped blank between lines, so the
  // count must exceed the text size over 41.
  ASSERT_GT(byWord.size(), 32 * 1024 / 41);
  // No line may be wider than the limit.
  for (const QString& line : byWord) ASSERT_LE(MonoMetrics().horizontalAdvance(line), width);
  // Blanks are removed before comparing, because breaks drop them; the letters and their order
  // must survive intact.
  EXPECT_EQ(byWord.join(QString()).remove(QLatin1Char(' ')), QString(words).remove(QLatin1Char(' ')));
  const QStringList byLetter = TMCCustomLabel::WrapParagraph(letters, Mono(), width, true);
  // 32768 = 819 × 40 + 8, so 819 full lines and one of 8 letters: 820 in all.
  ASSERT_EQ(byLetter.size(), 32 * 1024 / 40 + (32 * 1024 % 40 ? 1 : 0));
  EXPECT_EQ(byLetter.front(), QString(40, QLatin1Char('x')));
  const QFontMetrics print(Mono());
  // The printing path uses integer font metrics and a floored width, and wraps the words and the
  // letters together in one paragraph.
  const QStringList printed = mc::BreakTextLine(words + letters, print, qFloor(width), true);
  // It holds both texts, so it needs more lines than the letters alone.
  EXPECT_GT(printed.size(), byLetter.size());
  EXPECT_EQ(printed.join(QString()).remove(QLatin1Char(' ')), QString(words + letters).remove(QLatin1Char(' ')));
}

// --- heights ---------------------------------------------------------------------

struct HeightCase {
  // lines, line height h, interval p, base (1 or 2) and the expected height.
  int lines, h, p, base, height;
};

class HeightTable : public ::testing::TestWithParam<HeightCase> {};

TEST_P(HeightTable, MeasuresLinesWithTheInterval) {
  const HeightCase c = GetParam();
  EXPECT_EQ(TMCCustomLabel::MeasuredHeight(c.lines, c.h, c.p, c.base), c.height);
}

// The rows require this: base 1 gives lines × h + (lines − 1) × p, and base 2 gives h + (lines −
// 1) × p, both clamped at 0. For example, {3, 15, 2, 1} gives 45 + 4 = 49, and {3, 15, -4, 2}
// gives 15 − 8 = 7. {3, 5, -4, 2} would be −3, so it gives 0, and zero lines give 0.
INSTANTIATE_TEST_SUITE_P(Cases, HeightTable,
                         ::testing::Values(HeightCase{3, 15, 0, 1, 45}, HeightCase{3, 15, 2, 1, 49},
                                           HeightCase{3, 15, -4, 2, 7}, HeightCase{3, 5, -4, 2, 0},
                                           HeightCase{1, 15, -4, 2, 15}, HeightCase{0, 15, 2, 1, 0},
                                           HeightCase{2, 15, -20, 1, 10}, HeightCase{2, 15, -40, 1, 0},
                                           HeightCase{3, 15, 6, 2, 27}));

class TextObjects : public objtest::DesignerTest {
 protected:
  // Sets the monospaced font before the bounds and caption, so the first wrap already uses it, and
  // shows the label before returning it.
  TMCLabel* Label(const QRect& r, const QString& caption) {
    auto* label = Create<TMCLabel>(designer, otLabel);
    label->SetFont(MonoFont());
    label->SetBoundsRect(r);
    label->SetCaption(caption);
    label->Show();
    return label;
  }
};

TEST_F(TextObjects, ReflowWrapsToTheObjectWidth) {
  // Rounded up so that nine characters still fit in the integer width.
  const int w = qCeil(Chars(9));
  auto* label = Label(QRect(10, 10, w, 40), QStringLiteral("aaa bbb ccc\r\n\r\nxy"));
  // TextLines keeps paragraphs, including the empty one between the two breaks. DisplayLines holds
  // them after wrapping, and the empty paragraph stays an empty line.
  EXPECT_EQ(label->TextLines, (QStringList{QStringLiteral("aaa bbb ccc"), QString(), QStringLiteral("xy")}));
  EXPECT_EQ(label->DisplayLines,
            (QStringList{QStringLiteral("aaa bbb"), QStringLiteral("ccc"), QString(), QStringLiteral("xy")}));
  // False switches to breaking after the last fitting letter, as in the letter-mode table row.
  label->SetWordWrapGubun(false);
  EXPECT_EQ(label->DisplayLines, (QStringList{QStringLiteral("aaa bbb c"), QStringLiteral("cc"), QString(),
                                              QStringLiteral("xy")}));
}

TEST_F(TextObjects, ReflowFollowsAResize) {
  const int w = qCeil(Chars(9));
  auto* label = Label(QRect(10, 10, w, 40), QStringLiteral("aaa bbb ccc"));
  EXPECT_EQ(label->DisplayLines.size(), 2);
  // The drag starts on the right edge and ends three characters further right, so eleven
  // characters fit and the two lines join.
  designer.Editing().Track(*label).BeginResize(10 + w, 50, 5);
  designer.Editing().Track(*label).EndResize(10 + w + qCeil(Chars(3)), 50);
  EXPECT_EQ(label->DisplayLines, QStringList{QStringLiteral("aaa bbb ccc")});
}

TEST_F(TextObjects, ASixtyFourKilobyteCaptionOpensAndPaints) {
  QString caption;
  for (int i = 0; caption.size() < 64 * 1024; ++i) caption += QStringLiteral("word%1 ").arg(i % 1000);
  auto* label = Label(QRect(10, 10, qCeil(Chars(30)), 60), caption);
  // Each display line of a 30-character-wide label holds at most 30 characters, so 64K characters
  // need more than 64K / 30 lines.
  ASSERT_GT(label->DisplayLines.size(), 64 * 1024 / 30);
  for (const QString& line : label->DisplayLines) ASSERT_LE(line.size(), 30);
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  // Nothing is checked after painting: the test passes as long as the paint finishes.
  designer.Paint(p);
}

TEST_F(TextObjects, ZoomedFontSizeRoundsHalfToEven) {
  auto* label = Create<TMCLabel>(designer, otLabel);
  struct {
    int points, zoom, pixels;
  } cases[] = {{10, 100, 13}, {10, 125, 16}, {11, 150, 21}, {13, 150, 27}, {10, 200, 27}};
  // 12.5 -> 12 points (16 px); 16.5 -> 16 points (21 px); 19.5 -> 20 points (27 px)
  for (const auto& c : cases) {
    TMCFont f;
    f.Size = c.points;
    label->SetFont(f);
    designer.SetZoom(c.zoom);
    EXPECT_EQ(label->ScreenFont().pixelSize(), c.pixels) << c.points << " pt at " << c.zoom << "%";
  }
}

TEST_F(TextObjects, FixedPitchWithNegativeIntervalMeasuresHMinusTwoMillimetres) {
  // Three paragraphs, so three display lines and two intervals.
  auto* label = Label(QRect(10, 10, 200, 40), QStringLiteral("a\r\nb\r\nc"));
  label->SetWordWrapBase(2);
  label->SetRowDist(-1);
  EXPECT_EQ(label->LineIntervalPixels(), -4);
  // Base 2 counts one line height plus two intervals of −4, clamped at 0.
  EXPECT_EQ(label->MeasureTextHeight(), std::max(0, label->TextHeightM() - 8));
  label->SetWordWrapBase(1);
  // Base 1 counts all three line heights plus the same two intervals.
  EXPECT_EQ(label->MeasureTextHeight(), 3 * label->TextHeightM() - 8);
}

TEST_F(TextObjects, AutoSizeKeepsLeftAndRightEdgesAndFollowsTheText) {
  // Every alignment must keep both horizontal edges and the top; only the height follows the line
  // count.
  for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
    auto* label = Label(QRect(40, 20, 120, 100), QStringLiteral("one"));
    label->SetAlignment(alignment);
    // Taken as long double from the stored fields, so the equality checks below are exact.
    const long double left = label->FLeft, right = label->FLeft + label->FWidth, top = label->FTop;
    label->SetAutoSize(true);
    const int h = label->TextHeightM();
    EXPECT_EQ(label->BoundsRect().height(), h);
    label->SetCaption(QStringLiteral("one\r\ntwo\r\nthree"));  // grows
    EXPECT_EQ(label->BoundsRect().height(), 3 * h);
    EXPECT_EQ(label->FLeft, left);
    EXPECT_EQ(label->FLeft + label->FWidth, right);
    EXPECT_EQ(label->FTop, top);
    label->SetCaption(QStringLiteral("x"));  // shrinks
    EXPECT_EQ(label->BoundsRect().height(), h);
    EXPECT_EQ(label->FLeft + label->FWidth, right);
    EXPECT_EQ(label->BoundsRect().x(), 40);
  }
}

TEST_F(TextObjects, NoAutoSizeWhileLoadingOrSwitchedOff) {
  auto* label = Label(QRect(40, 20, 120, 100), QStringLiteral("one"));
  label->SetCaption(QStringLiteral("one\r\ntwo"));
  // Without AutoSize a caption change leaves the height as set.
  EXPECT_EQ(label->BoundsRect().height(), 100);
  label->Loading = true;
  // While Loading is set, turning AutoSize on does not resize.
  label->SetAutoSize(true);
  EXPECT_EQ(label->BoundsRect().height(), 100);
  label->Loading = false;
  // Once Loading is cleared, an explicit AdjustBounds applies the pending auto size: two lines
  // tall.
  label->AdjustBounds();
  EXPECT_EQ(label->BoundsRect().height(), 2 * label->TextHeightM());
}

TEST_F(TextObjects, PropertyChangesMarkTheDesignModifiedOnlyWhenTheyChange) {
  auto* label = Label(QRect(40, 20, 120, 100), QStringLiteral("one"));
  // For each property, same sets the value the label already has and other sets a different one.
  // Each entry touches only its own property, so an earlier entry's other never spoils a later
  // entry's same.
  struct Change {
    const char* name;
    std::function<void()> same, other;
  } changes[] = {
      {"Alignment", [&] { label->SetAlignment(taLeftJustify); }, [&] { label->SetAlignment(taCenter); }},
      {"Layout", [&] { label->SetLayout(tlTop); }, [&] { label->SetLayout(tlBottom); }},
      {"Transparent", [&] { label->SetTransparent(true); }, [&] { label->SetTransparent(false); }},
      {"WordWrapGubun", [&] { label->SetWordWrapGubun(true); }, [&] { label->SetWordWrapGubun(false); }},
      {"WordWrapBase", [&] { label->SetWordWrapBase(1); }, [&] { label->SetWordWrapBase(2); }},
      {"RowDist", [&] { label->SetRowDist(0); }, [&] { label->SetRowDist(1.5L); }},
      {"WordWrap", [&] { label->SetWordWrap(false); }, [&] { label->SetWordWrap(true); }},
      {"AutoSize", [&] { label->SetAutoSize(false); }, [&] { label->SetAutoSize(true); }},
      {"Caption", [&] { label->SetCaption(QStringLiteral("one")); }, [&] { label->SetCaption(QStringLiteral("two")); }},
      {"Color", [&] { label->SetColor(mc::clWindow); }, [&] { label->SetColor(0x00FFFF); }},
  };
  // Cleared before each pair, so each flag reflects only that pair's calls.
  for (auto& c : changes) {
    designer.SetModified(false);
    c.same();
    EXPECT_FALSE(designer.Modified()) << c.name;
    c.other();
    EXPECT_TRUE(designer.Modified()) << c.name;
  }
}

TEST_F(TextObjects, ToolbarFontSettersChangeTheFontAndReflow) {
  auto* label = Label(QRect(40, 20, 120, 100), QStringLiteral("one"));
  designer.SetModified(false);
  // A size change alone must mark the design modified.
  label->SetFontSize(20);
  EXPECT_EQ(label->Font().Size, 20);
  EXPECT_TRUE(designer.Modified());
  label->SetFontName(QStringLiteral("Arial"));
  label->SetFontStyle(fsBold | fsItalic);
  EXPECT_EQ(label->Font().Name, QStringLiteral("Arial"));
  EXPECT_TRUE(label->ScreenFont().bold());
  EXPECT_TRUE(label->ScreenFont().italic());
  // The same pixel size as 10 points at 200% zoom in the zoom table.
  EXPECT_EQ(label->ScreenFont().pixelSize(), 27);
}

TEST_F(TextObjects, ResizeByIsRefusedWithAutoSize) {
  auto* label = Label(QRect(40, 20, 120, 100), QStringLiteral("one"));
  // Accepted while AutoSize is off and refused once it is on.
  EXPECT_TRUE(designer.Mapping().ResizeBy(*label, 5, 0));
  label->SetAutoSize(true);
  EXPECT_FALSE(designer.Mapping().ResizeBy(*label, 5, 0));
}

TEST_F(TextObjects, FitToLabelSwitchesAutoSizeOff) {
  auto* label = Label(QRect(40, 20, 120, 100), QStringLiteral("one"));
  label->SetAutoSize(true);
  label->FitToLabel();
  // FitToLabel leaves AutoSize off afterwards.
  EXPECT_FALSE(label->AutoSize());
  EXPECT_EQ(label->FWidth, 90);
  EXPECT_EQ(label->FHeight, 60);
}

TEST_F(TextObjects, CopyStyleTakesTheMaskedTextAttributes) {
  auto* source = Label(QRect(0, 0, 100, 20), QStringLiteral("s"));
  auto* target = Label(QRect(0, 30, 100, 20), QStringLiteral("t"));
  TMCFont f;
  f.Name = QStringLiteral("Arial");
  f.Size = 22;
  f.Style = fsBold;
  f.Color = 0x0000FF;
  source->SetFont(f);
  source->SetColor(0x00FF00);
  source->SetAlignment(taCenter);
  source->SetRowDist(2);
  const TMCFont before = target->Font();
  // This mask copies the font name, the size and the row distance. The style, the font colour, the
  // fill colour and the alignment stay as they were.
  EXPECT_TRUE(target->CopyStyle(*source, 2 | 4 | 1024));
  EXPECT_EQ(target->Font().Name, QStringLiteral("Arial"));
  EXPECT_EQ(target->Font().Size, 22);
  EXPECT_EQ(target->Font().Style, before.Style);
  EXPECT_EQ(target->Font().Color, before.Color);
  EXPECT_EQ(target->Color(), mc::clWindow);
  EXPECT_EQ(target->Alignment(), taLeftJustify);
  EXPECT_EQ(target->RowDist(), 2);
  // This mask covers the fill colour, the font style, the font colour and the alignment.
  EXPECT_TRUE(target->CopyStyle(*source, 1 | 8 | 16 | 32));
  EXPECT_EQ(target->Color(), 0x00FF00u);
  EXPECT_EQ(target->Font().Style, fsBold);
  EXPECT_EQ(target->Font().Color, 0x0000FFu);
  EXPECT_EQ(target->Alignment(), taCenter);
  // A shape is not a text kind: nothing happens.
  TMCGraphic shape(otRect);
  shape.Brush.Color = 0x123456;
  // A source that is not a text kind still returns true, but copies nothing, even with every mask
  // bit set.
  EXPECT_TRUE(target->CopyStyle(shape, 0xFFFF));
  EXPECT_EQ(target->Color(), 0x00FF00u);
}

TEST_F(TextObjects, TextDialogConfirmationTakesAutoSizeAndTheOppositeWordWrap) {
  mc::TScopedEditors editors;
  auto* label = Label(QRect(40, 20, 120, 100), QStringLiteral("one\r\ntwo"));
  // Stands in for the user: it changes the properties and confirms.
  editors.AnswerWith([](mc::TEditable& target, int) {
    auto& l = dynamic_cast<TMCCustomLabel&>(target);
    TMCTextProperties p = l.TextProperties();
    p.AutoSize = true;
    p.Alignment = taRightJustify;
    p.Layout = tlCenter;
    l.ApplyTextProperties(p);
    return true;
  });
  designer.SetModified(false);
  EXPECT_TRUE(label->Edit(emProperties));
  ASSERT_EQ(editors.requests.size(), 1u);
  // The request kind names the dialog that was asked for.
  EXPECT_EQ(editors.requests[0].kind, QStringLiteral("Text Property"));
  EXPECT_TRUE(label->AutoSize());
  // The dialog set only AutoSize, yet WordWrap ends up false.
  EXPECT_FALSE(label->WordWrap());
  EXPECT_EQ(label->Alignment(), taRightJustify);
  EXPECT_EQ(label->Layout(), tlCenter);
  // AutoSize applied at once: two paragraphs give two line heights.
  EXPECT_EQ(label->BoundsRect().height(), 2 * label->TextHeightM());
  EXPECT_TRUE(designer.Modified());
}

TEST_F(TextObjects, MemosHaveNoDialog) {
  mc::TScopedEditors editors;
  auto* memo = Create<TMCMemo>(designer, otMemo);
  // A new memo starts with a fixed caption.
  EXPECT_EQ(memo->Caption(), QStringLiteral("Enter contents"));
  EXPECT_TRUE(memo->Edit(emCreate));
  EXPECT_TRUE(memo->Edit(emProperties));
  // Both create and properties edits succeed without asking any editor.
  EXPECT_TRUE(editors.requests.empty());
}

// --- in-place editing ----------------------------------------------------------------

TEST_F(TextObjects, InPlaceEditingHidesTheLabelAndCopiesEveryChange) {
  mc::TScopedEditors editors;
  auto* label = Label(QRect(40, 20, 120, 30), QStringLiteral("Enter contents"));
  designer.Select(label);
  // Entering in-place edit hides the label, removes it from the selection and registers it as the
  // designer's in-place edit object.
  EXPECT_TRUE(label->Edit(emInPlace));
  ASSERT_EQ(editors.requests.size(), 1u);
  EXPECT_EQ(editors.requests[0].mode, emInPlace);
  EXPECT_TRUE(label->Editing());
  EXPECT_FALSE(label->Visible());
  EXPECT_FALSE(designer.IsSelected(label));
  EXPECT_EQ(designer.InPlaceEditObject, label);
  EXPECT_EQ(label->InPlaceEditorRect(), QRect(40, 20, 120, 35));
  // Each text change is copied to the caption and reflowed immediately.
  label->InPlaceTextChanged(QStringLiteral("Hello\r\nworld"));
  EXPECT_EQ(label->Caption(), QStringLiteral("Hello\r\nworld"));
  EXPECT_EQ(label->DisplayLines.size(), 2);
  // Ending the edit shows the label again and clears the designer's edit object.
  label->EndInPlaceEdit();
  EXPECT_FALSE(label->Editing());
  EXPECT_TRUE(label->Visible());
  EXPECT_EQ(designer.InPlaceEditObject, nullptr);
  // After the edit ends, changes are ignored.
  label->InPlaceTextChanged(QStringLiteral("late"));  // no editor any more
  EXPECT_EQ(label->Caption(), QStringLiteral("Hello\r\nworld"));
}

TEST_F(TextObjects, AnEditorThatCannotStartEndsEditingAtOnce) {
  mc::TScopedEditors editors;
  // The editor refuses to start, so the label must go back to its normal state at once.
  editors.Answer(false);
  auto* label = Label(QRect(40, 20, 120, 30), QStringLiteral("x"));
  label->Edit(emInPlace);
  EXPECT_FALSE(label->Editing());
  EXPECT_TRUE(label->Visible());
  EXPECT_EQ(designer.InPlaceEditObject, nullptr);
}

// --- data fields ----------------------------------------------------------------------

class DataFields : public objtest::DesignerTest {
 protected:
  // Five columns and two records. The first three columns are left out of SelectableColumns below.
  void SetUp() override {
    objtest::DesignerTest::SetUp();
    data.SetColumns({QStringLiteral("Checked"), QStringLiteral("Member_No"), QStringLiteral("Group_No"),
                     QStringLiteral("Name"), QStringLiteral("City")});
    data.AppendRecord({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Kim"),
                       QStringLiteral("Seoul")});
    data.AppendRecord({QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Lee"),
                       QStringLiteral("Busan")});
  }
  TMCData* Field(const QString& column) {
    auto* f = Create<TMCData>(designer, otData);
    f->SetBoundsRect(QRect(10, 10, 200, 20));
    // The caption is bound by column name; until a record can be read it shows the name in
    // brackets.
    f->SetDataField(column);
    f->Show();
    return f;
  }
  TmcMemoryDataSet data;
};

TEST_F(DataFields, CaptionsFollowTheDataSetState) {
  auto* f = Field(QStringLiteral("Name"));
  EXPECT_EQ(f->Caption(), QStringLiteral("[Name]"));  // no data source
  // Attaching a closed data set keeps the placeholder.
  designer.SetDataSource(&data);
  EXPECT_EQ(f->Caption(), QStringLiteral("[Name]"));  // closed
  data.Open();
  EXPECT_EQ(f->Caption(), QStringLiteral("Kim"));
  data.Next();
  EXPECT_EQ(f->Caption(), QStringLiteral("Lee"));
  // An edit to the current record reaches the caption at once.
  data.SetValue(QStringLiteral("Name"), QStringLiteral("Park"));
  EXPECT_EQ(f->Caption(), QStringLiteral("Park"));
  data.Close();
  EXPECT_EQ(f->Caption(), QStringLiteral("[Name]"));
  // Reopening starts again at the first record.
  data.Open();
  EXPECT_EQ(f->Caption(), QStringLiteral("Kim"));
}

TEST_F(DataFields, AMissingColumnShowsError) {
  designer.SetDataSource(&data);
  data.Open();
  auto* f = Field(QStringLiteral("Zip"));
  // A column the open data set lacks gives an error caption, which stays the same across records.
  EXPECT_EQ(f->Caption(), QStringLiteral("[Zip] ERROR !!"));
  data.Next();
  EXPECT_EQ(f->Caption(), QStringLiteral("[Zip] ERROR !!"));
  // After Next the current record is the second, hence Busan.
  f->SetDataField(QStringLiteral("city"));  // column names compare without case
  EXPECT_EQ(f->Caption(), QStringLiteral("Busan"));
}

TEST_F(DataFields, RecordChangesDoNotModifyTheDesign) {
  designer.SetDataSource(&data);
  data.Open();
  Field(QStringLiteral("Name"));
  designer.SetModified(false);
  // Moving to another record changes captions but must not mark the design modified.
  data.Next();
  EXPECT_FALSE(designer.Modified());
}

TEST_F(DataFields, AutoSizedFieldsFollowTheirText) {
  designer.SetDataSource(&data);
  data.Open();
  auto* f = Field(QStringLiteral("Name"));
  f->SetAutoSize(true);
  const int h = f->TextHeightM();
  EXPECT_EQ(f->BoundsRect().height(), h);
  // A two-line value makes the auto-sized field two line heights tall.
  data.SetValue(QStringLiteral("Name"), QStringLiteral("a\r\nb"));
  EXPECT_EQ(f->BoundsRect().height(), 2 * h);
}

TEST_F(DataFields, AnotherDataSourceRebinds) {
  auto* f = Field(QStringLiteral("Name"));
  TmcMemoryDataSet other;
  other.SetColumns({QStringLiteral("Name")});
  other.AppendRecord({QStringLiteral("Choi")});
  other.Open();
  designer.SetDataSource(&data);
  EXPECT_EQ(f->Caption(), QStringLiteral("[Name]"));
  // Switching sources rebinds to the new one; it is already open, so the value shows at once.
  designer.SetDataSource(&other);
  EXPECT_EQ(f->Caption(), QStringLiteral("Choi"));
  // The old source's state changes no longer reach the field.
  data.Open();  // no longer followed
  EXPECT_EQ(f->Caption(), QStringLiteral("Choi"));
}

TEST_F(DataFields, ADestroyedDataSetBehavesAsClosed) {
  auto* f = Field(QStringLiteral("Name"));
  {
    TmcMemoryDataSet temporary;
    temporary.SetColumns({QStringLiteral("Name")});
    temporary.AppendRecord({QStringLiteral("Jung")});
    temporary.Open();
    designer.SetDataSource(&temporary);
    EXPECT_EQ(f->Caption(), QStringLiteral("Jung"));
  }
  EXPECT_EQ(f->Caption(), QStringLiteral("[Name]"));
  // The designer drops the destroyed source, so the field falls back to the placeholder.
  EXPECT_EQ(designer.DataSource(), nullptr);
}

TEST_F(DataFields, TheDialogOffersAllButTheBookkeepingColumns) {
  designer.SetDataSource(&data);
  auto* f = Field(QStringLiteral("Name"));
  // No columns are offered while the data set is closed.
  EXPECT_TRUE(f->SelectableColumns().isEmpty());
  data.Open();
  EXPECT_EQ(f->SelectableColumns(), (QStringList{QStringLiteral("Name"), QStringLiteral("City")}));
}

TEST_F(DataFields, EditAnswersFalseWithoutAnOpenFile) {
  mc::TScopedEditors editors;
  designer.SetDataSource(&data);
  // With the data set closed, creation is refused before any editor is asked, and nothing is
  // added.
  EXPECT_EQ(designer.CreateObjectInteractive(otData, QRect(0, 0, 100, 20)), nullptr);
  EXPECT_TRUE(editors.requests.empty());
  EXPECT_EQ(designer.ObjectCount(), 0);

  data.Open();
  // Stands in for the field dialog: it picks City and confirms.
  editors.AnswerWith([](mc::TEditable& target, int) {
    auto& d = dynamic_cast<TMCData&>(target);
    d.ApplyFieldProperties(QStringLiteral("City"), d.TextProperties());
    return true;
  });
  auto* created = dynamic_cast<TMCData*>(designer.CreateObjectInteractive(otData, QRect(0, 0, 100, 20)));
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->DataField(), QStringLiteral("City"));
  // The new field shows City from the first record.
  EXPECT_EQ(created->Caption(), QStringLiteral("Seoul"));

  editors.Answer(false);  // the field dialog cancelled at creation
  // Cancelling at creation discards the object, so the count stays 1.
  EXPECT_EQ(designer.CreateObjectInteractive(otData, QRect(0, 0, 100, 20)), nullptr);
  EXPECT_EQ(designer.ObjectCount(), 1);
  editors.Answer(false);  // cancelled properties keep the object
  // Cancelling a properties edit still returns true and keeps the object.
  EXPECT_TRUE(created->Edit(emProperties));
}

// --- numbered labels ----------------------------------------------------------------

struct TokenCase {
  QString text;
  std::int32_t n;
  int digits;
  QTime time;
  QString expected;
};

class TokenTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTable, ExpandsEveryToken) {
  const TokenCase c = GetParam();
  const QDateTime now(QDate(2025, 3, 7), c.time);
  // The locale is fixed, so long dates and AM/PM markers do not depend on the machine's settings.
  EXPECT_EQ(TMCFxLabel::ExpandTokens(c.text, c.n, c.digits, now, QLocale(QLocale::English, QLocale::UnitedStates)),
            c.expected);
}

// The serial number is zero-padded to the digit count, a longer number is never cut, and a minus
// sign goes before the padding. Every occurrence is replaced. TIME:2 puts the marker before a
// 12-hour clock, so 00:40 is AM 12:40 and 12:00 is PM 12:00. Lowercase tokens and unknown formats
// stay as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenTable,
    ::testing::Values(
        TokenCase{QStringLiteral("{SERIALNO}"), 7, 3, QTime(9, 0), QStringLiteral("007")},
        TokenCase{QStringLiteral("{SERIALNO}"), 1234, 3, QTime(9, 0), QStringLiteral("1234")},
        TokenCase{QStringLiteral("No.{SERIALNO}-{SERIALNO}"), 42, 4, QTime(9, 0), QStringLiteral("No.0042-0042")},
        TokenCase{QStringLiteral("{SERIALNO}"), 5, 1, QTime(9, 0), QStringLiteral("5")},
        TokenCase{QStringLiteral("{SERIALNO}"), -7, 3, QTime(9, 0), QStringLiteral("-007")},
        TokenCase{QStringLiteral("{SERIALNO}"), 2147483647, 9, QTime(9, 0), QStringLiteral("2147483647")},
        TokenCase{QStringLiteral("{DATE:1}"), 1, 1, QTime(9, 0), QStringLiteral("25-03-07")},
        TokenCase{QStringLiteral("{DATE:2}"), 1, 1, QTime(9, 0), QStringLiteral("2025-03-07")},
        TokenCase{QStringLiteral("{DATE:3}"), 1, 1, QTime(9, 0), QStringLiteral("Friday, March 7, 2025")},
        TokenCase{QStringLiteral("{TIME:1}"), 1, 1, QTime(15, 5, 9), QStringLiteral("15:05")},
        TokenCase{QStringLiteral("{TIME:2}"), 1, 1, QTime(15, 5), QStringLiteral("PM 03:05")},
        TokenCase{QStringLiteral("{TIME:2}"), 1, 1, QTime(0, 40), QStringLiteral("AM 12:40")},
        TokenCase{QStringLiteral("{TIME:2}"), 1, 1, QTime(12, 0), QStringLiteral("PM 12:00")},
        TokenCase{QStringLiteral("{TIME:2}"), 1, 1, QTime(11, 59), QStringLiteral("AM 11:59")},
        TokenCase{QStringLiteral("{TIME:3}"), 1, 1, QTime(7, 8, 9), QStringLiteral("07:08:09")},
        TokenCase{QStringLiteral("{serialno} {DATE:9}"), 1, 1, QTime(7, 8), QStringLiteral("{serialno} {DATE:9}")}));

TEST(FxLabel, TimeSeparatorComesFromTheLocale) {
  EXPECT_EQ(TMCFxLabel::TimeSeparator(QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral(":"));
  EXPECT_EQ(TMCFxLabel::TimeSeparator(QLocale(QLocale::Finnish, QLocale::Finland)), QStringLiteral("."));
  const QDateTime now(QDate(2025, 3, 7), QTime(15, 5, 9));
  // The seconds format uses the locale's separator too, here a dot.
  EXPECT_EQ(TMCFxLabel::ExpandTokens(QStringLiteral("{TIME:3}"), 1, 1, now, QLocale(QLocale::Finnish, QLocale::Finland)),
            QStringLiteral("15.05.09"));
  EXPECT_EQ(TMCFxLabel::ExpandTokens(QStringLiteral("{DATE:3}"), 1, 1, now, QLocale(QLocale::Korean, QLocale::SouthKorea)),
            QLocale(QLocale::Korean, QLocale::SouthKorea).toString(QDate(2025, 3, 7), QLocale::LongFormat));
}

TEST_F(TextObjects, NumberedLabelShowsTheStartNumberAndPrintsRunningNumbers) {
  auto* fx = Create<TMCFxLabel>(designer, otFxLabel);
  // The caption stays empty until the token properties are applied.
  EXPECT_EQ(fx->Caption(), QString());
  TMCFxProperties p = fx->FxProperties();
  p.TokenStr = QStringLiteral("A-{SERIALNO}");
  p.Digits = 3;
  p.StartNo = 7;
  p.StepNo = 5;
  designer.SetModified(false);
  fx->ApplyFxProperties(p);
  // The screen shows the start number padded to three digits.
  EXPECT_EQ(fx->Caption(), QStringLiteral("A-007"));
  EXPECT_TRUE(designer.Modified());
  fx->ResetCounter();
  // Each print returns the current number, then adds StepNo: 7, 12, 17, leaving 22.
  EXPECT_EQ(fx->NextPrintCaption(), QStringLiteral("A-007"));
  EXPECT_EQ(fx->NextPrintCaption(), QStringLiteral("A-012"));
  EXPECT_EQ(fx->NextPrintCaption(), QStringLiteral("A-017"));
  fx->AdvanceAfterPrint = false;
  // With advancing off, the counter stays at 22 across prints.
  EXPECT_EQ(fx->NextPrintCaption(), QStringLiteral("A-022"));
  EXPECT_EQ(fx->NextPrintCaption(), QStringLiteral("A-022"));
  fx->ResetCounter();
  // Reset returns the counter to StartNo.
  EXPECT_EQ(fx->CurrentNo, 7);
  EXPECT_EQ(fx->Caption(), QStringLiteral("A-007"));  // the screen keeps the start number
}

TEST_F(TextObjects, NumberedLabelCounterWrapsInsteadOfOverflowing) {
  auto* fx = Create<TMCFxLabel>(designer, otFxLabel);
  // Set directly on the fields, without the properties dialog.
  fx->TokenStr = QStringLiteral("{SERIALNO}");
  fx->StartNo = 2147483647;
  fx->StepNo = 1;
  fx->ResetCounter();
  EXPECT_EQ(fx->NextPrintCaption(), QStringLiteral("2147483647"));
  // The largest int32 plus one step wraps to the smallest int32 instead of overflowing.
  EXPECT_EQ(fx->CurrentNo, std::numeric_limits<std::int32_t>::min());
}

TEST_F(TextObjects, NumberedLabelAnswersItsDialog) {
  mc::TScopedEditors editors;
  auto* fx = Create<TMCFxLabel>(designer, otFxLabel);
  editors.Answer(false);
  // Edit returns the editor's answer: false when cancelled, true when confirmed, for both
  // properties and create.
  EXPECT_FALSE(fx->Edit(emProperties));
  editors.Answer(true);
  EXPECT_TRUE(fx->Edit(emCreate));
  ASSERT_EQ(editors.requests.size(), 2u);
  // The second request asks for the numbered label's own dialog kind.
  EXPECT_EQ(editors.requests[1].kind, QStringLiteral("UDF Label Property"));
}

}  // namespace
