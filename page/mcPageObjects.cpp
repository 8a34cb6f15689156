// Drawing and dumping of the page objects.
#include "page/mcPageObjects.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>
#include <algorithm>
#include <cmath>

#include "base/MCUtils.h"
#include "page/mcDrawing.h"
#include "page/mcWordArtLayout.h"
#include "page/mcPreview.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A short form of mc::PageToDevice, so that the drawing code converts a stored coordinate together
// with its axis offset in one call.
int Dev(std::int32_t v, int ppi, int offset) { return mc::PageToDevice(v, ppi, offset); }

QColor Color(mc::TColor c) { return mc::ObjectColor(c); }


// A clear brush becomes Qt::NoBrush, which the figure helpers test in order to skip the fill.
QBrush MakeBrush(const TmcBrushRec& b) {
  const Qt::BrushStyle style = mc::QtBrushStyle(b.Style);
  if (style == Qt::NoBrush) return Qt::NoBrush;
  return QBrush(Color(b.Color), style);
}


// The pen-width rule: a solid pen is nint(ppi x width / 25.4) wide, at least 1; any
// other style is 1 pixel wide.
int PenPixels(const TmcPenRec& pen, long double penWidthMm, int ppi) {
  // Example: a solid 0.5 mm pen at 600 ppi gives 600 x 0.5 / 25.4 = 11.8, so 12 pixels. A dashed
  // pen of any width is 1 pixel, and a zero result is raised to 1.
  int w = 1;
  if (pen.Style == psSolid || pen.Style == psInsideFrame) w = mc::MmToDevice(penWidthMm, ppi);
  return w <= 0 ? 1 : w;
}

// A clear style gives Qt::NoPen, so the outline is skipped. Square caps and mitre joins give the
// pen square ends and corners.
QPen MakePen(const TmcPenRec& pen, long double penWidthMm, int ppi) {
  const Qt::PenStyle style = mc::QtPenStyle(pen.Style);
  if (style == Qt::NoPen) return Qt::NoPen;
  QPen p(Color(pen.Color), PenPixels(pen, penWidthMm, ppi), style, Qt::SquareCap, Qt::MiterJoin);
  return p;
}

// A device rectangle from its edges; right and bottom exclusive, as the figure calls take them.
struct TBox {
  int x1, y1, x2, y2;
  int Width() const { return x2 - x1; }
  int Height() const { return y2 - y1; }
  QRect Rect() const { return QRect(x1, y1, x2 - x1, y2 - y1); }
  // The outline path: the pen runs through the first and the last pixel of the box.
  QRect Outline() const { return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1); }
};

// Converts the stored corners and then orders them, so a figure with reversed corners still has x1
// <= x2 and y1 <= y2.
TBox Box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int ppi, QPoint offset) {
  TBox b{Dev(x1, ppi, offset.x()), Dev(y1, ppi, offset.y()), Dev(x2, ppi, offset.x()), Dev(y2, ppi, offset.y())};
  if (b.x2 < b.x1) std::swap(b.x1, b.x2);
  if (b.y2 < b.y1) std::swap(b.y1, b.y2);
  return b;
}

// A figure drawn as the system draws a filled, outlined rectangle: the brush fills the
// box, the pen outlines it.
void DrawRectangle(QPainter& p, const TBox& b, const QPen& pen, const QBrush& brush) {
  // An empty box draws nothing. The brush fills the whole box, including the pixels the outline
  // then covers. The outline is drawn with no brush, so it does not fill the inside again.
  if (b.Width() <= 0 || b.Height() <= 0) return;
  if (brush.style() != Qt::NoBrush) p.fillRect(b.Rect(), brush);
  if (pen.style() != Qt::NoPen) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(b.Outline());
  }
}

// Unlike DrawRectangle, the pen and the brush go to a single drawEllipse call, and Qt::NoPen or
// Qt::NoBrush leaves that part out. The ellipse is inscribed in Outline, one pixel inside the
// exclusive edges.
void DrawEllipse(QPainter& p, const TBox& b, const QPen& pen, const QBrush& brush) {
  if (b.Width() <= 0 || b.Height() <= 0) return;
  p.setPen(pen);
  p.setBrush(brush);
  p.drawEllipse(b.Outline());
}

void DrawRoundRect(QPainter& p, const TBox& b, int ew, int eh, const QPen& pen, const QBrush& brush) {
  if (b.Width() <= 0 || b.Height() <= 0) return;
  // Zero or negative corner sizes fall back to a plain rectangle. ew and eh are the full sizes of
  // the corner ellipse, so half of each is passed as the radius.
  if (ew <= 0 || eh <= 0) return DrawRectangle(p, b, pen, brush);
  p.setPen(pen);
  p.setBrush(brush);
  p.drawRoundedRect(b.Outline(), ew / 2.0, eh / 2.0, Qt::AbsoluteSize);
}

// The kind is always written. The coordinates and corner sizes are written only when there is a
// clip.
QJsonObject ClipJson(const TmcClipShape& c) {
  QJsonObject o;
  o[QStringLiteral("kind")] = c.Kind;
  if (c.Kind != ckNone) {
    o[QStringLiteral("x1")] = static_cast<double>(c.X1);
    o[QStringLiteral("y1")] = static_cast<double>(c.Y1);
    o[QStringLiteral("x2")] = static_cast<double>(c.X2);
    o[QStringLiteral("y2")] = static_cast<double>(c.Y2);
    o[QStringLiteral("roundWidth")] = static_cast<double>(c.RoundWidth);
    o[QStringLiteral("roundHeight")] = static_cast<double>(c.RoundHeight);
  }
  return o;
}

QJsonObject BrushJson(const TmcBrushRec& b) {
  // Colours are written as qint64, so values with the high bit set, such as the system colours
  // 0x800000nn, keep their unsigned value in JSON.
  return QJsonObject{{QStringLiteral("color"), static_cast<qint64>(b.Color)}, {QStringLiteral("style"), b.Style}};
}

QJsonObject PenJson(const TmcPenRec& p) {
  return QJsonObject{{QStringLiteral("color"), static_cast<qint64>(p.Color)},
                     {QStringLiteral("style"), p.Style},
                     {QStringLiteral("width"), p.Width}};
}

QJsonObject FontJson(const TmcFont& f) {
  return QJsonObject{{QStringLiteral("color"), static_cast<qint64>(f.Color)},
                     {QStringLiteral("name"), f.Name},
                     {QStringLiteral("size"), f.Size},
                     {QStringLiteral("style"), f.Style}};
}

QJsonObject TableItemJson(const TmcTableItem& t) {
  return QJsonObject{{QStringLiteral("fixed"), t.Fixed},
                     {QStringLiteral("size"), static_cast<double>(t.Size)},
                     {QStringLiteral("transparent"), t.Transparent},
                     {QStringLiteral("color"), static_cast<qint64>(t.Color)}};
}

// A text box's text that breaking leaves on one line and that QPainter::drawText(rect,
// flags, text) lays out on one line, shaped once: the layout drawText would build (a
// QTextLayout in the painter's font, left-aligned, wrapped at the box width when word
// breaking is on), or nothing when the text is not such a line. Texts with tabs, bars,
// page fields, line or paragraph breaks, blanks or control characters at either end,
// decorated fonts or a painter set to right-to-left always go the general way.
std::unique_ptr<QTextLayout> SingleLineLayout(const QPainter& canvas, const QString& text, int flags,
                                              int maxWidth) {
  // Empty texts, texts longer than 4096 UTF-16 units, and texts that start or end with a blank or
  // a control character are left to the general path.
  const qsizetype n = text.size();
  if (n == 0 || n > 4096 || text.front().unicode() <= 0x20 || text.back().unicode() <= 0x20) return nullptr;
  // Characters below 0x20 and the listed special characters send the text to the general path. '|'
  // is one of them because BreakTextLine ends a line there.
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == u'|' || u == u'{' || u == 0x9C || u == QChar::LineSeparator ||
        u == QChar::ParagraphSeparator)
      return nullptr;
  }
  const QFont& font = canvas.font();
  const Qt::LayoutDirection direction = canvas.layoutDirection();  // Auto unless set
  if (font.underline() || font.strikeOut() || font.overline() || direction == Qt::RightToLeft) return nullptr;
  auto layout = std::make_unique<QTextLayout>(text, font);
  QTextOption option;
  option.setTextDirection(direction);
  option.setAlignment(Qt::AlignLeft);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  if (!line.isValid()) return nullptr;
  // With word wrap, the line may be only as wide as the box. Without it, the width is effectively
  // unbounded, so QTextLayout keeps the whole text on the line.
  line.setLineWidth((flags & Qt::TextWordWrap) ? std::max(0, maxWidth) : 0x01000000);
  line.setPosition(QPointF(0, 0));
  layout->endLayout();
  // The whole text on the one line, and measured as breaking measures it (the shaped
  // advance, rounded) within the width.
  if (line.textStart() != 0 || line.textLength() != n) return nullptr;
  // A natural width of 100.4 rounds to 100 and passes in a 100-pixel box, while 100.6 rounds to
  // 101 and returns null. So even without word wrap, a text wider than the box goes the general
  // way.
  if (qRound(line.naturalTextWidth()) > maxWidth) return nullptr;
  return layout;
}

// Draws a one-line layout into r the way QPainter::drawText(r, flags, text) draws its own
// layout of the text: aligned by the line's advance, clipped to r when the text's extent
// leaves it.
void DrawSingleLine(QPainter& canvas, const QTextLayout& layout, const QRect& r, int flags) {
  // The text is placed by the line's advance, and the clip test uses its natural width. Example:
  // box width 100, advance 60, centred: the line starts 20 pixels in. Left alignment keeps both
  // offsets at 0.
  const QTextLine line = layout.lineAt(0);
  const QRectF box(r);
  const qreal width = line.naturalTextWidth();
  const qreal height = line.ascent() + line.descent();
  qreal boundsX = 0, x = 0;
  if (flags & Qt::AlignRight) {
    boundsX = box.width() - width;
    x = box.width() - line.horizontalAdvance();
  } else if (flags & Qt::AlignHCenter) {
    boundsX = (box.width() - width) / 2;
    x = (box.width() - line.horizontalAdvance()) / 2;
  }
  // The clip is set only when it is needed and is undone by restore, so the painter's existing
  // clip is narrowed for this line alone.
  const bool clip = !box.contains(QRectF(box.x() + boundsX, box.y(), width, height));
  if (clip) {
    canvas.save();
    canvas.setClipRect(box, Qt::IntersectClip);
  }
  line.draw(&canvas, QPointF(box.x() + x, box.y()));
  if (clip) canvas.restore();
}

}  // namespace

// --- line layout helpers -------------------------------------------------------

namespace mc {

// Splits at CR LF, at a lone CR or at a lone LF: "a", CR LF, CR LF, "b" gives "a", "" and "b". A
// break at the very end adds no empty paragraph, and an empty text gives an empty list.
QStringList SplitTextParagraphs(const QString& text) {
  QStringList paragraphs;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    const qsizetype start = i;
    while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) ++i;
    paragraphs.append(text.mid(start, i - start));
    if (i < n && text[i] == QLatin1Char('\r')) ++i;
    if (i < n && text[i] == QLatin1Char('\n')) ++i;
  }
  return paragraphs;
}

// Returns the UTF-16 length of the longest prefix of whole graphemes that fits, or 0 when not even
// the first one does. firstEnd receives the length of the first grapheme, so the caller can still
// make progress. characters, when given, brings in a grapheme count as the first guess and returns
// the count taken, which is at least 1.
qsizetype FitCharacters(QStringView text, qsizetype& firstEnd, const std::function<bool(QStringView)>& fits,
                        qsizetype* characters) {
  const qsizetype n = text.size();
  firstEnd = 0;
  const qsizetype hint = characters ? std::max<qsizetype>(0, *characters) : 0;
  if (characters) *characters = 0;
  if (n == 0) return 0;
  // Character ends within a window at the start of the text: an end inside the window is
  // final, the window's own end only when the window reaches the end of the text.
  std::vector<qsizetype> ends;
  qsizetype window = 0;
  auto grow = [&] {
    // The first window is 128 units without a guess. With a guess it is 2 x hint + 2, but at least
    // 16: hint 5 gives 16 and hint 20 gives 42. It is capped at the text length. Each later call
    // doubles the window and scans the boundaries again from the start.
    window = window == 0 ? std::min<qsizetype>(n, hint > 0 ? std::max<qsizetype>(16, 2 * hint + 2) : 128)
                         : std::min(n, window * 2);
    ends.clear();
    // Boundaries are searched only within the window. A boundary at the window's end might cut a
    // grapheme that goes on, so it is kept only once the window covers the whole text.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), window);
    for (qsizetype b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary())
      if (b < window || window == n) ends.push_back(b);
  };
  grow();
  while (ends.empty() && window < n) grow();
  // A window that holds no complete grapheme is widened until one appears. At full length the
  // text's end always counts, so ends is not empty here.
  firstEnd = ends.front();
  // Search from a first guess. Without one: the whole window first (most label texts fit
  // whole), doubling while it fits. With one (as many characters as the line before
  // took): steps of 1, 2, 4, ... up or down from it, as lines of one text tend to take
  // about as many characters. Then the gap is halved.
  qsizetype lo = 0, hi = 0;  // lo characters fit; hi do not (0: not known yet)
  // Widens the window until count graphemes are known or the text ends. It returns the count
  // actually available, so a guess past the end becomes the whole text.
  auto available = [&](qsizetype count) {
    while (static_cast<qsizetype>(ends.size()) < count && window < n) grow();
    return std::min(count, static_cast<qsizetype>(ends.size()));
  };
  // ends[count - 1] is the UTF-16 end of the count-th grapheme, so the test only ever measures
  // whole graphemes.
  auto fitsCount = [&](qsizetype count) { return fits(text.left(ends[count - 1])); };
  // Example with hint 10 that does not fit: 9 fails, then 7 fits, leaving lo 7 and hi 9, and the
  // halving below tests 8. If every count down to 1 fails, lo stays 0.
  if (hint > 0) {
    const qsizetype guess = available(hint);
    if (fitsCount(guess)) {
      lo = guess;
      for (qsizetype step = 1; hi == 0; step *= 2) {
        const qsizetype next = available(lo + step);
        // When available returns lo, no grapheme is left, so the whole text fits and hi stays 0.
        // The halving loop is then skipped, because hi - lo is negative.
        if (next == lo) break;  // everything fits
        if (fitsCount(next))
          lo = next;
        else
          hi = next;
      }
    } else {
      hi = guess;
      for (qsizetype step = 1; hi > 1; step *= 2) {
        const qsizetype next = std::max<qsizetype>(1, hi - step);
        if (fitsCount(next)) {
          lo = next;
          break;
        }
        hi = next;
      }
    }
  } else {
    // Starts with every grapheme the first window holds and doubles the count while it fits.
    qsizetype probe = static_cast<qsizetype>(ends.size());
    while (hi == 0) {
      probe = available(probe);
      if (probe == lo) break;  // everything fits
      if (fitsCount(probe)) {
        lo = probe;
        probe *= 2;
      } else {
        hi = probe;
      }
    }
  }
  // Bisection keeps lo fitting and hi failing until the two are adjacent.
  while (hi - lo > 1) {
    const qsizetype mid = lo + (hi - lo) / 2;
    if (fitsCount(mid))
      lo = mid;
    else
      hi = mid;
  }
  // The count is at least 1 because the caller takes one grapheme even when none fits. This keeps
  // the next line's guess positive.
  if (characters) *characters = std::max<qsizetype>(lo, 1);
  return lo == 0 ? 0 : ends[lo - 1];
}

// Breaks one paragraph into lines no wider than maxWidth by the font's advance, and stops after
// maxLines lines when maxLines is not negative. Example with blank breaking on and a width that
// fits "ab c" but not "ab cd": fit is 4, moving back to just after the space gives 3, the line is
// "ab", and the next line starts at "cd".
QStringList BreakTextLine(const QString& paragraph, const QFontMetrics& metrics, int maxWidth, bool blankBreaking,
                          qsizetype maxLines) {
  QStringList lines;
  const QStringView all(paragraph);
  const qsizetype n = all.size();
  const auto fits = [&metrics, maxWidth](QStringView s) {
    return metrics.horizontalAdvance(QString::fromRawData(s.data(), s.size())) <= maxWidth;
  };
  qsizetype start = 0;
  qsizetype characters = 0;  // how many the line before took: the next line's first guess
  while (start < n && (maxLines < 0 || lines.size() < maxLines)) {
    const QStringView p = all.mid(start);
    qsizetype first = 0;
    qsizetype fit = FitCharacters(p, first, fits, &characters);
    // When not even one grapheme fits, one is taken anyway. So every pass advances, and a
    // character wider than the box gets a line of its own.
    if (fit == 0) {
      fit = first;
    } else if (blankBreaking && fit < p.size()) {
      for (qsizetype i = fit - 1; i >= 0; --i) {
        if (p[i] == QLatin1Char(' ')) {
          fit = i + 1;
          break;
        }
      }
    }
    QStringView piece = p.left(fit);
    // A '|' ends the line before it and is consumed, even when more text would fit.
    const qsizetype bar = piece.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
      fit = bar + 1;
      piece = p.left(bar);
    }
    qsizetype len = piece.size();
    while (len > 0 && piece[len - 1].unicode() <= 0x20) --len;
    // Trailing blanks and control characters are dropped from each line. The loop below skips
    // those that would open the next line, so a break never shows as leading spaces.
    lines.append(piece.left(len).toString());
    start += fit;
    while (start < n && all[start].unicode() <= 0x20) ++start;
  }
  return lines;
}

}  // namespace mc

// --- dumping -------------------------------------------------------------------

const TmcClipShape& TmcBaseObject::NoClip() {
  // One shared empty clip, built on first use, that objects without a clip can return by
  // reference.
  static const TmcClipShape none;
  return none;
}

// Each subclass Dump below calls its parent's Dump first and then adds its own keys, so a record
// holds the fields of every level.
void TmcBaseObject::Dump(QJsonObject& json) const {
  json[QStringLiteral("class")] = QString::fromLatin1(ClassName());
  json[QStringLiteral("kind")] = Kind;
  json[QStringLiteral("x1")] = X1;
  json[QStringLiteral("y1")] = Y1;
  json[QStringLiteral("pageNumber")] = PageNumber;
  json[QStringLiteral("cuttingLine")] = CuttingLine;
  json[QStringLiteral("outerClip")] = ClipJson(OuterClip());
  json[QStringLiteral("innerClip")] = ClipJson(InnerClip());
}

void TmcTextObject::Dump(QJsonObject& json) const {
  TmcBaseObject::Dump(json);
  json[QStringLiteral("brush")] = BrushJson(Brush);
  json[QStringLiteral("text")] = Text;
  json[QStringLiteral("font")] = FontJson(Font);
}

void TmcTextBoxObject::Dump(QJsonObject& json) const {
  TmcTextObject::Dump(json);
  json[QStringLiteral("x2")] = X2;
  json[QStringLiteral("y2")] = Y2;
  json[QStringLiteral("wordWrapGubun")] = WordWrapGubun;
  json[QStringLiteral("wordWrapBase")] = WordWrapBase;
  json[QStringLiteral("rowDist")] = static_cast<double>(RowDist);
  json[QStringLiteral("alignment")] = Alignment;
  json[QStringLiteral("layout")] = Layout;
  json[QStringLiteral("pen")] = PenJson(Pen);
  json[QStringLiteral("wordWrap")] = WordWrap;
}

void TmcWordArtObject::Dump(QJsonObject& json) const {
  TmcTextObject::Dump(json);
  json[QStringLiteral("x2")] = X2;
  json[QStringLiteral("y2")] = Y2;
  json[QStringLiteral("pen")] = PenJson(Pen);
  json[QStringLiteral("wordartType")] = static_cast<int>(Art.WordartType);
  json[QStringLiteral("angle")] = Art.Angle;
  json[QStringLiteral("rotateAngle")] = Art.RotateAngle;
  json[QStringLiteral("arcDirection")] = static_cast<int>(Art.ArcDirection);
  json[QStringLiteral("showShadow")] = Art.ShowShadow;
  json[QStringLiteral("shadowColor")] = static_cast<qint64>(Art.ShadowColor);
  json[QStringLiteral("shadowAngle")] = Art.ShadowAngle;
  json[QStringLiteral("shadowDistance")] = static_cast<double>(Art.ShadowDistance);
  json[QStringLiteral("shadow3D")] = Art.Shadow3D;
  json[QStringLiteral("shadow3DColor")] = static_cast<qint64>(Art.Shadow3DColor);
  json[QStringLiteral("total3DStep")] = Art.Total3DStep;
}

void TmcLineObject::Dump(QJsonObject& json) const {
  TmcBaseObject::Dump(json);
  json[QStringLiteral("pen")] = PenJson(Pen);
  json[QStringLiteral("x2")] = X2;
  json[QStringLiteral("y2")] = Y2;
  json[QStringLiteral("penWidth")] = static_cast<double>(PenWidth);
}

void TmcArrowObject::Dump(QJsonObject& json) const {
  TmcLineObject::Dump(json);
  json[QStringLiteral("startHead")] = StartHead;
  json[QStringLiteral("startSize")] = StartSize.Value();
  json[QStringLiteral("endHead")] = EndHead;
  json[QStringLiteral("endSize")] = EndSize.Value();
  json[QStringLiteral("lineDirection")] = LineDirection;
}

void TmcSimpleShape::Dump(QJsonObject& json) const {
  TmcBaseObject::Dump(json);
  json[QStringLiteral("x2")] = X2;
  json[QStringLiteral("y2")] = Y2;
  json[QStringLiteral("brush")] = BrushJson(Brush);
  json[QStringLiteral("pen")] = PenJson(Pen);
  json[QStringLiteral("penWidth")] = static_cast<double>(PenWidth);
}

void TmcRoundRectShape::Dump(QJsonObject& json) const {
  TmcSimpleShape::Dump(json);
  json[QStringLiteral("roundWidth")] = RoundWidth;
  json[QStringLiteral("roundHeight")] = RoundHeight;
}

void TmcGradRectShape::Dump(QJsonObject& json) const {
  TmcSimpleShape::Dump(json);
  json[QStringLiteral("startColor")] = static_cast<qint64>(StartColor);
  json[QStringLiteral("endColor")] = static_cast<qint64>(EndColor);
  json[QStringLiteral("direction")] = Direction;
  json[QStringLiteral("precision")] = Precision;
  json[QStringLiteral("showFrame")] = ShowFrame;
}

void TmcTableShape::Dump(QJsonObject& json) const {
  TmcSimpleShape::Dump(json);
  QJsonArray rows, cols;
  // Rows and columns are written as separate arrays, with one object per item in stored order.
  for (const TmcTableItem& t : Table.Rows) rows.append(TableItemJson(t));
  for (const TmcTableItem& t : Table.Cols) cols.append(TableItemJson(t));
  json[QStringLiteral("rows")] = rows;
  json[QStringLiteral("cols")] = cols;
}

void TmcZipBarcode::Dump(QJsonObject& json) const {
  TmcSimpleShape::Dump(json);
  json[QStringLiteral("text")] = ZipText;
  json[QStringLiteral("barColor")] = static_cast<qint64>(BarColor);
  json[QStringLiteral("backColor")] = static_cast<qint64>(BackColor);
  json[QStringLiteral("transparent")] = Transparent;
}

void TmcGraphicObject::Dump(QJsonObject& json) const {
  TmcBaseObject::Dump(json);
  json[QStringLiteral("x2")] = X2;
  json[QStringLiteral("y2")] = Y2;
  // The picture size comes from the same source that Draw uses, checked in the same order: the
  // bitmap, then Art, then the bounding rectangle of the recorded picture.
  json[QStringLiteral("isBitmap")] = IsBitmap;
  if (IsBitmap) {
    json[QStringLiteral("pictureWidth")] = Bitmap.width();
    json[QStringLiteral("pictureHeight")] = Bitmap.height();
  } else if (Art) {
    json[QStringLiteral("pictureWidth")] = qRound(Art->Size().width());
    json[QStringLiteral("pictureHeight")] = qRound(Art->Size().height());
  } else {
    const QRect r = Metafile.boundingRect();
    json[QStringLiteral("pictureWidth")] = r.width();
    json[QStringLiteral("pictureHeight")] = r.height();
  }
  json[QStringLiteral("hasPicture")] = HasPicture();
}

// --- drawing -------------------------------------------------------------------

void TmcTextObject::Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const {
  const QFont font = Font.ToQFont(ppi);
  canvas.setFont(font);
  const QFontMetrics metrics = canvas.fontMetrics();
  const QString text = preview.ExpandPageFields(Text, PageNumber);
  const int x = Dev(X1, ppi, offset.x()), y = Dev(Y1, ppi, offset.y());
  // The background covers only the text's advance and the font's height from the top-left corner.
  // The text is then drawn on its baseline, ascent pixels below y.
  if (Brush.Style != bsClear)
    canvas.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), Color(Brush.Color));
  canvas.setPen(Color(Font.Color));
  canvas.drawText(QPoint(x, y + metrics.ascent()), text);
}

void TmcTextBoxObject::Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const {
  // AlignTop is fixed because the vertical layout is done below by moving y1, not through drawText
  // flags. Any alignment value other than right or centre counts as left.
  int flags = Qt::AlignTop | Qt::TextExpandTabs;
  switch (Alignment) {
    case taRightJustify:
      flags |= Qt::AlignRight;
      break;
    case taCenter:
      flags |= Qt::AlignHCenter;
      break;
    default:
      flags |= Qt::AlignLeft;
  }
  if (WordWrap) flags |= Qt::TextWordWrap;

  const QFont font = Font.ToQFont(ppi);
  canvas.setFont(font);
  const QFontMetrics metrics = canvas.fontMetrics();
  const int x1 = Dev(X1, ppi, offset.x()), x2 = Dev(X2, ppi, offset.x());
  int y1 = Dev(Y1, ppi, offset.y());
  const int y2 = Dev(Y2, ppi, offset.y());

  if (Brush.Style != bsClear) {
    // The background gets a 1-pixel edge in the brush's own colour, so a patterned brush also gets
    // a solid border of that colour.
    const TBox b{x1, y1, x2, y2};
    QPen edge(Color(Brush.Color), 1);
    DrawRectangle(canvas, b, edge, MakeBrush(Brush));
  }

  const int lineH = metrics.height();  // the height of "M"
  const QString text = preview.ExpandPageFields(Text, PageNumber);
  // Most label texts are one line that fits: shaped once, measured and drawn from that.
  const std::unique_ptr<QTextLayout> single = SingleLineLayout(canvas, text, flags, x2 - x1);
  const int rowGap = mc::MmToDevice(RowDist, ppi);
  // With the text at the top and lines going down, the lines starting within 5 pixels of
  // the bottom or below are never drawn: only the ones above are broken, and one more,
  // which tells whether the last drawn line is the text's last (a long text in a small
  // box is not broken to its end).
  qsizetype maxLines = -1;
  if (Layout == tlTop) {
    const long long pitch = WordWrapBase == 1 ? static_cast<long long>(lineH) + rowGap : rowGap;
    const long long room = static_cast<long long>(y2) - 5 - y1;
    // Example: y1 0, y2 105, lineH 20, gap 0, WordWrapBase 1. The room is 100 and the pitch 20, so
    // ceil(100 / 20) = 5, plus 1 gives 6. Tops 0 to 80 pass the y2 - 5 test; the sixth line, at
    // 100, is broken but not drawn. A pitch of 0 or less leaves the count unlimited, and a
    // negative room gives 1.
    if (pitch > 0) maxLines = static_cast<qsizetype>(std::clamp<long long>((room + pitch - 1) / pitch, 0, 1LL << 40)) + 1;
  }
  QStringList lines;
  if (single) {
    lines.append(text);
  } else {
    for (const QString& paragraph : mc::SplitTextParagraphs(text)) {
      // Once the budget is spent, later paragraphs are not broken at all. Each call gets only the
      // lines still left, and an empty paragraph still takes one line.
      if (maxLines >= 0 && lines.size() >= maxLines) break;
      if (paragraph.isEmpty())
        lines.append(QString());
      else
        lines.append(mc::BreakTextLine(paragraph, metrics, x2 - x1, WordWrapGubun,
                                       maxLines < 0 ? -1 : maxLines - lines.size()));
    }
  }
  // An empty text still yields one empty line, so n is at least 1 in the layout arithmetic below.
  if (lines.isEmpty()) lines.append(QString());
  const int n = static_cast<int>(lines.size());

  if (Layout != tlTop) {
    // Example with 3 lines, lineH 20 and gap 4: WordWrapBase 1 gives 2 x 4 + 3 x 20 = 68, and the
    // fixed pitch gives 2 x 4 + 20 = 28.
    long long total = WordWrapBase == 1 ? static_cast<long long>(rowGap) * (n - 1) + static_cast<long long>(n) * lineH
                                        : static_cast<long long>(rowGap) * (n - 1) + lineH;
    if (total < 0) total = 0;
    if (Layout == tlBottom) {
      // Bottom and centre layouts only ever move the text down. A text taller than the box stays
      // at the top.
      if (y2 - y1 - total > 0) y1 = static_cast<int>(y2 - total);
    } else {
      // For example, a 100-pixel box and a 68-pixel text give d = 16.
      const long long d = (y2 - y1 - total) / 2;  // truncated toward zero
      if (d > 0) y1 += static_cast<int>(d);
    }
  }

  canvas.setPen(Color(Font.Color));
  canvas.setBrush(Qt::NoBrush);
  // The line pitch: the line height plus the gap, or with a fixed pitch the gap alone.
  const int pitch = WordWrapBase == 1 ? lineH + rowGap : rowGap;
  // (A damaged file's pitch may be huge or negative: lines that run out of the device range
  // cannot show, so the loop ends there.)
  long long top = y1;
  for (int i = 0; i < n; ++i) {
    QRect r;
    // A single line gets the whole box as its rectangle. With several lines, each gets a strip
    // lineH high, and the last one runs down to y2.
    if (n == 1) {
      r = QRect(x1, y1, x2 - x1, y2 - y1);
    } else {
      if (i > 0) top += pitch;
      if (top < -mc::kPixelLimit || top > mc::kPixelLimit) break;
      const long long bottom = i == n - 1 ? y2 : top + lineH;
      r = QRect(x1, static_cast<int>(top), x2 - x1, static_cast<int>(bottom - top));
    }
    // Uses the same y2 - 5 bound as maxLines, so the extra line broken there is never drawn.
    if (!(r.top() < y2 - 5)) continue;
    if (single) {
      // The layout shaped during the single-line test is drawn directly, instead of drawText
      // laying out the same text again.
      DrawSingleLine(canvas, *single, r, flags);
      continue;
    }
    const QString line = preview.ExpandPageFields(lines[i], PageNumber);
    canvas.drawText(r, flags, line);
  }
}

void TmcWordArtObject::Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const {
  (void)preview;
  // A text that is empty or only whitespace draws nothing.
  if (Text.trimmed().isEmpty()) return;
  const QFont font = Font.ToQFont(ppi);
  const TBox b = Box(X1, Y1, X2, Y2, ppi, offset);
  TWordArtSpec art;
  // Copies only the TWordArtStyle part of the spec from the stored style. The text, colour and
  // guide are then set separately, and the guide is always off on the page.
  static_cast<TWordArtStyle&>(art) = Art;
  art.ShowGuide = false;
  art.Text = Text;
  art.TextColor = Font.Color;
  canvas.setFont(font);
  // The layout works in box-relative pixels and converts millimetres at this resolution. The
  // translate below moves its origin to the box's top-left corner, and restore undoes it.
  const TWordArtLayout layout = LayoutWordArt(art, b.Width(), b.Height(), canvas.fontMetrics(),
                                              [ppi](long double mm) { return mc::MmToDevice(mm, ppi); });
  canvas.save();
  canvas.setBrush(Qt::NoBrush);
  canvas.translate(b.x1, b.y1);
  PaintWordArt(canvas, layout, art, font);
  canvas.restore();
}

void TmcLineObject::Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const {
  (void)preview;
  QPen pen = MakePen(Pen, PenWidth, ppi);
  // Pens wider than a pixel get round caps in place of MakePen's square ones.
  if (pen.widthF() > 1) pen.setCapStyle(Qt::RoundCap);
  canvas.setPen(pen);
  canvas.setBrush(Qt::NoBrush);
  canvas.drawLine(QPoint(Dev(X1, ppi, offset.x()), Dev(Y1, ppi, offset.y())),
                  QPoint(Dev(X2, ppi, offset.x()), Dev(Y2, ppi, offset.y())));
}

// The head is 2s long and s wide at its base: h is the length from the tip to a corner, and alpha
// is the half angle, atan(1/4), about 14 degrees. Example, s = 10: g is 20, h = sqrt(25 + 400),
// about 20.6, and the corners lie at theta plus and minus 14 degrees from p. With s = 0, all three
// points are p.
std::array<QPoint, 3> TmcArrowObject::HeadGeometry(QPoint p, double theta, int s) {
  const double g = 2.0 * s;
  const double h = std::sqrt(static_cast<double>(s) * s / 4.0 + g * g);
  const double alpha = g == 0 ? 0.0 : std::atan(s / g / 2.0);
  auto nint = [](double v) { return static_cast<int>(mc::Round(v)); };
  const QPoint b1 = p + QPoint(nint(h * std::cos(theta + alpha)), nint(h * std::sin(theta + alpha)));
  const QPoint b2 = p + QPoint(nint(h * std::cos(theta - alpha)), nint(h * std::sin(theta - alpha)));
  return {p, b1, b2};
}

// Returns the start head's angle, which points from the start towards the end, and the end head's
// angle, which is opposite to it. Example: start (0, 0), end (-10, 0): atan gives 0, and the test
// cos 0 x -10 < 0 flips it to -pi, so the start head's corners point towards the end. The end head
// then uses -2pi.
std::array<double, 2> TmcArrowObject::HeadAngles(QPoint start, QPoint end) {
  const QPoint d = end - start;
  // A vertical line has no slope, so pi/2 is used and the test below picks the sign. Two equal
  // points count as pointing towards the end.
  const double theta = d.x() == 0 ? kPi / 2 : std::atan(static_cast<double>(d.y()) / d.x());
  const bool towardsEnd = std::cos(theta) * d.x() + std::sin(theta) * d.y() >= 0;
  const double startTheta = towardsEnd ? theta : theta - kPi;
  return {startTheta, startTheta - kPi};
}

void TmcArrowObject::Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const {
  // The shaft is drawn by the line code first. The heads use the same pen, and a brush in the pen
  // colour for the filled styles.
  TmcLineObject::Draw(canvas, ppi, preview, offset);
  const QPoint p1(Dev(X1, ppi, offset.x()), Dev(Y1, ppi, offset.y()));
  const QPoint p2(Dev(X2, ppi, offset.x()), Dev(Y2, ppi, offset.y()));
  QPen pen = MakePen(Pen, PenWidth, ppi);
  canvas.setPen(pen);
  canvas.setBrush(Color(Pen.Color));
  auto head = [&](QPoint p, double t, std::uint8_t style, const TmcValue& size) {
    // The head size is converted from inches to device pixels and rounded.
    const int s = static_cast<int>(mc::Round(ppi * size.Inch()));
    const std::array<QPoint, 3> g = HeadGeometry(p, t, s);
    // Each call stores its geometry in HeadPoints, so after Draw it holds the end head's points.
    HeadPoints = g;
    // Style 1 draws an open V from corner to tip to corner, style 2 a triangle filled with the pen
    // colour, and style 5 a circle of size s centred on the end. Any other value draws no head.
    switch (style) {
      case 1: {
        const QPoint line[3] = {g[1], g[0], g[2]};
        canvas.drawPolyline(line, 3);
        break;
      }
      case 2: {
        const QPoint poly[3] = {g[0], g[1], g[2]};
        canvas.drawPolygon(poly, 3);
        break;
      }
      case 5:
        DrawEllipse(canvas, TBox{p.x() - s / 2, p.y() - s / 2, p.x() + s / 2, p.y() + s / 2}, pen,
                    QBrush(Color(Pen.Color)));
        break;
      default:
        break;
    }
  };
  // The recorded direction only says which corner each end sits on; the heads follow the
  // ends themselves, so that a vertical line drawn upwards and a line never placed still
  // get heads pointing outwards.
  const std::array<double, 2> angles = HeadAngles(p1, p2);
  head(p1, angles[0], StartHead, StartSize);
  head(p2, angles[1], EndHead, EndSize);
}

void TmcRectangleShape::Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const {
  (void)preview;
  DrawRectangle(canvas, Box(X1, Y1, X2, Y2, ppi, offset), MakePen(Pen, PenWidth, ppi), MakeBrush(Brush));
}

void TmcEllipseShape::Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const {
  (void)preview;
  DrawEllipse(canvas, Box(X1, Y1, X2, Y2, ppi, offset), MakePen(Pen, PenWidth, ppi), MakeBrush(Brush));
}

void TmcRoundRectShape::Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const {
  (void)preview;
  // The corner sizes convert as ppi x size / 2540 and are clamped to the int range; for example,
  // 254 at 600 ppi gives 60 pixels.
  const int ew = mc::ClampInt32(mc::Round(static_cast<long double>(ppi) * RoundWidth / 2540.0L));
  const int eh = mc::ClampInt32(mc::Round(static_cast<long double>(ppi) * RoundHeight / 2540.0L));
  DrawRoundRect(canvas, Box(X1, Y1, X2, Y2, ppi, offset), ew, eh, MakePen(Pen, PenWidth, ppi), MakeBrush(Brush));
}

void TmcGradRectShape::Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const {
  (void)preview;
  // The edges are taken as converted, without ordering, so a box with x2 < x1 or y2 < y1 draws
  // nothing here.
  const TBox b{Dev(X1, ppi, offset.x()), Dev(Y1, ppi, offset.y()), Dev(X2, ppi, offset.x()), Dev(Y2, ppi, offset.y())};
  if (b.Width() <= 0 || b.Height() <= 0) return;
  // Stored directions outside the four known values fall back to left to right.
  const auto direction = static_cast<TGradDirection>(Direction >= gdLeftToRight && Direction <= gdBottomToTop ? Direction : gdLeftToRight);
  mc::PaintGradient(canvas, b.Rect(), StartColor, EndColor, direction, Precision);
  // The frame, when shown, is drawn over the gradient with no fill.
  if (ShowFrame) DrawRectangle(canvas, b, MakePen(Pen, PenWidth, ppi), Qt::NoBrush);
}

// Fixed items keep their size, and the other items share what is left equally. Example: 50 mm
// available, fixed items of 10 and 20, and two loose items: each loose item gets 10 and the total
// is 50. With no loose item or no room left, loose items get 0 and the total is the fixed sum,
// which may exceed the box.
void TmcTableShape::TableSizes(const std::vector<TmcTableItem>& items, long double available, long double& autoSize,
                               long double& total) {
  long double fixedSum = 0;
  int loose = 0;
  for (const TmcTableItem& t : items) {
    if (t.Fixed)
      fixedSum += t.Size;
    else
      ++loose;
  }
  if (loose == 0 || available <= fixedSum) {
    autoSize = 0;
    total = fixedSum;
  } else {
    autoSize = (available - fixedSum) / loose;
    total = fixedSum + autoSize * loose;
  }
}

void TmcTableShape::Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const {
  (void)preview;
  const int left = Dev(X1, ppi, offset.x()), top = Dev(Y1, ppi, offset.y());
  // The box's coordinates are divided by 100 to get millimetres, the unit that TableSizes and px
  // work in.
  const long double w = (static_cast<long double>(X2) - X1) / 100.0L;
  const long double h = (static_cast<long double>(Y2) - Y1) / 100.0L;
  long double rowAuto = 0, rowTotal = 0, colAuto = 0, colTotal = 0;
  TableSizes(Table.Rows, h, rowAuto, rowTotal);
  TableSizes(Table.Cols, w, colAuto, colTotal);
  auto px = [ppi](long double mm) { return mc::MmToDevice(mm, ppi); };
  const int tw = px(colTotal), th = px(rowTotal);
  const QPen pen = MakePen(Pen, PenWidth, ppi);
  const QBrush brush = MakeBrush(Brush);
  // The brush fills only the table's own extent, which can be smaller or larger than the object's
  // box.
  if (brush.style() != Qt::NoBrush && tw > 0 && th > 0) canvas.fillRect(QRect(left, top, tw, th), brush);

  long double at = 0;
  for (const TmcTableItem& c : Table.Cols) {
    const long double size = c.Fixed ? c.Size : colAuto;
    // Each edge is converted from its cumulative millimetre position, so rounding never adds up
    // across items.
    const int a = px(at), z = px(at + size);
    if (!c.Transparent && z > a && th > 0) canvas.fillRect(QRect(left + a, top, z - a, th), Color(c.Color));
    at += size;
  }
  at = 0;
  for (const TmcTableItem& r : Table.Rows) {
    const long double size = r.Fixed ? r.Size : rowAuto;
    const int a = px(at), z = px(at + size);
    // Row colours are painted after column colours, so where a coloured row crosses a coloured
    // column, the row's colour shows.
    if (!r.Transparent && z > a && tw > 0) canvas.fillRect(QRect(left, top + a, tw, z - a), Color(r.Color));
    at += size;
  }

  // The frame covers the total table extent. The inner lines stop one pixel short of the exclusive
  // right and bottom edges, in line with the frame's Outline.
  DrawRectangle(canvas, TBox{left, top, left + tw, top + th}, pen, Qt::NoBrush);
  canvas.setPen(pen);
  at = 0;
  // Only the n - 1 boundaries between items get a line; the outer edges belong to the frame.
  for (std::size_t i = 0; i + 1 < Table.Rows.size(); ++i) {
    at += Table.Rows[i].Fixed ? Table.Rows[i].Size : rowAuto;
    const int y = top + px(at);
    canvas.drawLine(QPoint(left, y), QPoint(left + tw - 1, y));
  }
  at = 0;
  for (std::size_t i = 0; i + 1 < Table.Cols.size(); ++i) {
    at += Table.Cols[i].Fixed ? Table.Cols[i].Size : colAuto;
    const int x = left + px(at);
    canvas.drawLine(QPoint(x, top), QPoint(x, top + th - 1));
  }
}

// Each pattern is read as six bits from the highest, 32, downwards, one bit per bar slot. Any
// non-digit gives 0 and so leaves its six slots empty.
int TmcZipBarcode::DigitPattern(QChar c) {
  static constexpr int patterns[10] = {57, 15, 23, 39, 27, 43, 51, 29, 45, 53};
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') ? patterns[u - u'0'] : 0;
}

void TmcZipBarcode::Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const {
  (void)preview;
  constexpr long double pitch = 1.67L, barWidth = 0.55L, barHeight = 4.0L;
  const int x1 = Dev(X1, ppi, offset.x()), y1 = Dev(Y1, ppi, offset.y());
  const int h = mc::MmToDevice(barHeight, ppi);
  // A transparent barcode paints only its bars.
  if (!Transparent) {
    // The background spans seven characters of six slots each, minus the gap after the last bar.
    const int w = mc::MmToDevice(pitch * 6 * 7 - (pitch - barWidth), ppi);
    canvas.fillRect(QRect(x1, y1, w, h), Color(BackColor));
  }
  const int bw = mc::MmToDevice(barWidth, ppi);
  const long double x1mm = X1 / 100.0L;
  for (qsizetype i = 0; i < ZipText.size(); ++i) {
    const int pattern = DigitPattern(ZipText[i]);
    for (int j = 0; j < 6; ++j) {
      if (!(pattern & (32 >> j))) continue;
      // Each slot's position is converted from its absolute millimetre place, and then the x
      // offset is subtracted, so the bar spacing does not drift with rounding.
      const int x = mc::MmToDevice(x1mm + pitch * 6 * i + pitch * j, ppi) - offset.x();
      canvas.fillRect(QRect(x, y1, bw, h), Color(BarColor));
    }
  }
}

void TmcGraphicObject::Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const {
  (void)preview;
  if (!HasPicture()) return;
  const TBox b = Box(X1, Y1, X2, Y2, ppi, offset);
  if (b.Width() <= 0 || b.Height() <= 0) return;
  if (IsBitmap) {
    // Sharp lines and small text of a logo stay sharp in a PDF: only pictures that are lossy
    // themselves may be stored as JPEG there.
    const bool lossless = Bitmap.text(QLatin1String(mc::kLossyImageKey)).isEmpty();
    const bool before = canvas.testRenderHint(QPainter::LosslessImageRendering);
    canvas.setRenderHint(QPainter::LosslessImageRendering, lossless);
    canvas.drawImage(b.Rect(), Bitmap);
    canvas.setRenderHint(QPainter::LosslessImageRendering, before);
    return;
  }
  if (Art) {
    const QSizeF size = Art->Size();
    // Art with no positive size is skipped, as is a recorded picture with an empty bounding
    // rectangle below.
    if (size.width() <= 0 || size.height() <= 0) return;
    Art->Paint(canvas, QRectF(b.Rect()));
    return;
  }
  const QRect br = Metafile.boundingRect();
  if (br.width() <= 0 || br.height() <= 0) return;
  canvas.save();
  canvas.translate(b.x1, b.y1);
  // Playing a picture scales it by the device's resolution over the picture's own; the box
  // is already in device pixels.
  const QPaintDevice* device = canvas.device();
  // Without a device, both factors are 1.
  const double fx = device ? static_cast<double>(Metafile.logicalDpiX()) / device->logicalDpiX() : 1.0;
  const double fy = device ? static_cast<double>(Metafile.logicalDpiY()) / device->logicalDpiY() : 1.0;
  // The transforms act on the picture in reverse order of the calls. Its resolution scaling is
  // undone, its bounding rectangle is moved to the origin, it is scaled to the box, and it is
  // placed at the box's corner.
  canvas.scale(static_cast<double>(b.Width()) / br.width(), static_cast<double>(b.Height()) / br.height());
  canvas.translate(-br.topLeft());
  canvas.scale(fx, fy);
  canvas.drawPicture(QPoint(0, 0), Metafile);
  canvas.restore();
}

namespace mc {

// Unknown style numbers give a solid fill.
Qt::BrushStyle QtBrushStyle(std::uint8_t style) {
  switch (style) {
    case bsSolid:
      return Qt::SolidPattern;
    case bsClear:
      return Qt::NoBrush;
    case bsHorizontal:
      return Qt::HorPattern;
    case bsVertical:
      return Qt::VerPattern;
    case bsFDiagonal:
      return Qt::BDiagPattern;  // the system's forward diagonal runs up to the right
    case bsBDiagonal:
      return Qt::FDiagPattern;
    case bsCross:
      return Qt::CrossPattern;
    case bsDiagCross:
      return Qt::DiagCrossPattern;
    default:
      return Qt::SolidPattern;
  }
}

// psSolid, psInsideFrame and any unknown value give a solid line.
Qt::PenStyle QtPenStyle(std::uint8_t style) {
  switch (style) {
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

}  // namespace mc
