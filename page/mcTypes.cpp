/*
 * Converts caller lengths to stored hundredths of a millimetre and back, and implements the
 * recording canvas that turns each drawing call into one page object on the preview's current
 * page. Each Label operation converts its corners with ToHundredths, copies the canvas attributes
 * the object needs and attaches clips through ShareClips, which hands consecutive objects of one
 * label the same shared copy. Append passes the object to the page and emits CanvasChange; a few
 * operations then let pending messages run. Text boxes are measured at screen resolution through a
 * cached TMeasuring, so that a box without a given bottom takes it from the laid-out text.
 */
#include "page/mcTypes.h"

#include <QtGui/QFontMetrics>
#include <algorithm>
#include <cmath>
#include <limits>

#include "page/mcPageObjects.h"
#include "page/mcPreview.h"

namespace mc {

// Every conversion below ends here, so an out-of-range 64-bit result saturates instead of
// wrapping; for example 3e9 becomes 2147483647.
std::int32_t ClampInt32(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

namespace {
// Round half to even of a product, kept within 32 bits (also for NaN and infinities).
std::int32_t RoundClamped(long double v) {
  // NaN compares false with both limits, so it has to be caught before them; it is stored as 0.
  if (std::isnan(v)) return 0;
  constexpr long double lo = std::numeric_limits<std::int32_t>::min();
  constexpr long double hi = std::numeric_limits<std::int32_t>::max();
  // The limits are tested on the long double before rounding, so infinities and products far
  // beyond 64 bits never reach Round.
  if (v <= lo) return std::numeric_limits<std::int32_t>::min();
  if (v >= hi) return std::numeric_limits<std::int32_t>::max();
  return ClampInt32(Round(v));
}
}  // namespace

// Multiplies into hundredths in long double and rounds once at the end; for example 1.25 inch is
// 1.25 x 2540 = 3175 hundredths and 12.345 cm is 12345.
std::int32_t ToHundredths(long double value, TmcUnitCode units) {
  switch (units) {
    case ucHundredths:
      return RoundClamped(value);
    case ucMillimeters:
      return RoundClamped(value * 100.0L);
    case ucCentimeters:
      return RoundClamped(value * 100.0L * 10.0L);
    case ucInches:
      return RoundClamped(value * 100.0L * 25.4L);
  }
  // An enumerator outside the four units is taken as hundredths.
  return RoundClamped(value);
}

// Inverse of ToHundredths without rounding: 3175 hundredths in inches is 3175 / 2540 = 1.25; an
// unknown unit returns the value unchanged.
long double FromHundredths(long double hundredths, TmcUnitCode units) {
  switch (units) {
    case ucHundredths:
      return hundredths;
    case ucMillimeters:
      return hundredths / 100.0L;
    case ucCentimeters:
      return hundredths / 1000.0L;
    case ucInches:
      return hundredths / 2540.0L;
  }
  return hundredths;
}

namespace {
// Device coordinates stay far inside the int range, so that widths and sums of them
// never overflow (2^28 pixels are 5.6 km at 1200 pixels per inch).
constexpr std::int64_t kDeviceLimit = mc::kPixelLimit;
// Clamps in 64 bits before narrowing, so the cast to int cannot overflow.
int DeviceClamped(std::int64_t v) { return static_cast<int>(std::clamp(v, -kDeviceLimit, kDeviceLimit)); }
}  // namespace

// Hundredths to inches to pixels, then shifted by the device origin: 2540 hundredths (one inch) at
// 300 ppi with offset 10 gives 300 - 10 = 290.
int PageToDevice(std::int32_t v, int ppi, int offset) {
  return DeviceClamped(Round(v / 100.0L / 25.4L * ppi) - offset);
}

int MmToDevice(long double mm, int ppi) {
  const long double v = ppi * mm / 25.4L;
  // As in RoundClamped, NaN, infinities and huge products are settled on the long double before
  // Round is called; 25.4 mm at 600 ppi gives 600.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<long double>(kDeviceLimit)) return static_cast<int>(kDeviceLimit);
  if (v <= -static_cast<long double>(kDeviceLimit)) return static_cast<int>(-kDeviceLimit);
  return DeviceClamped(Round(v));
}

}  // namespace mc

// Fills every unit from the same integer, so the four fields always agree: 2540 gives MM 25.4, CM
// 2.54 and Inch 1.
void TmcUnits::SetValue(std::int32_t hundredths) {
  Value = hundredths;
  MM = hundredths / 100.0L;
  CM = hundredths / 1000.0L;
  Inch = hundredths / 100.0L / 25.4L;
}

// Stores before notifying, so a handler that reads Value sees the new length; OnChange fires even
// when the value did not change and is skipped when unset.
void TmcValue::SetValue(std::int32_t hundredths) {
  value_ = hundredths;
  if (OnChange) OnChange();
}

// Reads the screen resolution at each call: 2540 hundredths at 96 ppi gives 96 pixels.
int TmcValue::Pixels() const { return mc::ClampInt32(mc::Round(value_ / 2540.0L * mc::PixelsPerInch())); }

QFont TmcFont::ToQFont(int ppi) const {
  QFont f(Name);
  // Points to pixels: 14 points at 96 ppi is 14 x 96 / 72 = 18.67, rounded to 19; a negative size
  // takes its magnitude, and the result is held between 1 and 100000 so setPixelSize always gets a
  // positive size.
  const long long px = std::llround(static_cast<double>(Size) * ppi / 72.0);
  f.setPixelSize(static_cast<int>(std::clamp<long long>(px < 0 ? -px : px, 1, 100000)));
  f.setBold(Style & fsBold);
  f.setItalic(Style & fsItalic);
  f.setUnderline(Style & fsUnderline);
  f.setStrikeOut(Style & fsStrikeOut);
  return f;
}

// --- TmcCanvas ---------------------------------------------------------------

namespace {
// Shared by the line-height probe and the full layout, so both lay text out the same way.
constexpr int kMeasureFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
}  // namespace

TmcCanvas::TmcCanvas(TmcPreview& preview) : preview_(preview) {}

// Metrics for one canvas font at one resolution; MeasureTextBottom reads the advance table only
// when asciiInFont holds.
struct TmcCanvas::TMeasuring {
  TmcFont font;
  int ppi = 0;
  QFontMetrics metrics{QFont()};
  int lineHeight = 0;     // one line of printable ASCII text in the font
  bool asciiInFont = false;  // every printable ASCII character is the font's own (no fallback)
  qreal advance[0x7F - 0x20] = {};  // the advance of each printable ASCII character
};

// Rebuilds only when the screen resolution or the canvas font, compared field by field, differs
// from the cached one. The rebuild replaces the shared pointer, so a reference returned before it
// should not be kept across a font change.
const TmcCanvas::TMeasuring& TmcCanvas::Measuring() const {
  const int ppi = mc::PixelsPerInch();
  if (measuring_ && measuring_->ppi == ppi && measuring_->font == Font) return *measuring_;
  auto m = std::make_shared<TMeasuring>();
  m->font = Font;
  m->ppi = ppi;
  m->metrics = QFontMetrics(MeasuringFont());
  // The line height is the laid-out height of "Mg" in an effectively unbounded box, with the same
  // flags as the full layout.
  m->lineHeight = m->metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), kMeasureFlags, QStringLiteral("Mg")).height();
  m->asciiInFont = true;
  const QFontMetricsF exact(MeasuringFont());
  // The loop stops at the first character the font lacks; later advances stay zero, which does not
  // matter because asciiInFont is then false and the table goes unread.
  for (char32_t c = 0x20; c < 0x7F && m->asciiInFont; ++c) {
    m->asciiInFont = m->metrics.inFontUcs4(c);
    m->advance[c - 0x20] = exact.horizontalAdvance(QChar(c));
  }
  measuring_ = std::move(m);
  return *measuring_;
}

long long TmcCanvas::MeasureTextBottom(const QString& text, int left, int top, int width) const {
  const TMeasuring& m = Measuring();
  if (m.asciiInFont && !text.isEmpty()) {
    // Shaping a text costs far more than adding up its advances; kerning and ligatures only
    // narrow a text of the font's own characters, so a sum with room to spare fits.
    qreal sum = 0;
    bool ascii = true;
    for (QChar c : text) {
      const char16_t u = c.unicode();
      // Control characters, tabs included, and anything past ASCII leave the fast path, so the
      // full layout handles tab expansion and every character outside the table.
      if (u < 0x20 || u >= 0x7F) {
        ascii = false;
        break;
      }
      sum += m.advance[u - 0x20];
    }
    // The sum gets 2% plus one pixel of slack: advances adding up to 98 px fit a width of 101 (98
    // x 1.02 + 1 = 100.96) but not a width of 100.
    if (ascii && sum * 1.02 + 1 < width) return static_cast<long long>(top) + m.lineHeight;
  }
  // Wrapping is bounded by width alone: the box is a quarter of the int range tall. The result is
  // widened to 64 bits before adding top.
  const QRect r = m.metrics.boundingRect(QRect(left, top, width, std::numeric_limits<int>::max() / 4), kMeasureFlags,
                                         text);
  return static_cast<long long>(top) + r.height();
}

// Ownership passes to the current page; CanvasChange fires once per appended object.
void TmcCanvas::Append(std::unique_ptr<TmcBaseObject> object) {
  preview_.CurrentPage().Add(std::move(object));
  Q_EMIT preview_.CanvasChange();
}

// Calls the preview's callback only when one is set; LabelRectangle, LabelGradRect and LabelTable
// call this after appending.
void TmcCanvas::LetMessagesRun() {
  if (preview_.ProcessMessages) preview_.ProcessMessages();
}

void TmcCanvas::TextHeight(const QString& text, TmcUnits& height) const {
  // The height of a line of text in the font: the same for every text, so the page
  // fields need not be expanded first.
  (void)text;
  const int ppi = mc::PixelsPerInch();
  const int px = Measuring().metrics.height();
  // Screen pixels back to hundredths: a 19-pixel line at 96 ppi is 19 x 2540 / 96 = 502.7, stored
  // as 503.
  height.SetValue(mc::ClampInt32(mc::Round(px * 2540.0L / ppi)));
}

// Records only the top-left anchor, with no box and no measuring; the text keeps the canvas brush
// and font but not the pen.
void TmcCanvas::TextOut(const QString& text, TmcUnitCode units, long double x, long double y) {
  auto o = std::make_unique<TmcTextObject>();
  o->X1 = mc::ToHundredths(x, units);
  o->Y1 = mc::ToHundredths(y, units);
  o->Brush = Brush;
  o->Font = Font;
  o->Text = text;
  o->PageNumber = preview_.PageNumber();
  Append(std::move(o));
}

// Shared body of TextRect, LabelTextBox and AddLabelTextBox. outerClip and innerClip are
// dereferenced only when isLabelBox is true, which is why TextRect can pass null for them.
long double TmcCanvas::RecordTextBox(const QString& text, TAlignment alignment, long double x1, long double y1,
                                     long double x2, long double y2, bool addToPage, TmcUnitCode units,
                                     bool isLabelBox, TTextLayout layout, bool wordWrap, bool wordWrapGubun,
                                     int wordWrapBase, long double rowDist, const TmcClipShape* outerClip,
                                     const TmcClipShape* innerClip, bool wantHeight) {
  auto o = std::make_unique<TmcTextBoxObject>();
  o->X1 = mc::ToHundredths(x1, units);
  o->Y1 = mc::ToHundredths(y1, units);
  o->X2 = mc::ToHundredths(x2, units);
  const bool empty = text.isEmpty();
  o->Text = text;
  // An empty text is stored as one space with its bottom at its top; a positive y2 still overrides
  // that bottom on the next step.
  if (empty) {
    o->Y2 = o->Y1;
    o->Text = QStringLiteral(" ");
  }
  // Only a positive y2 counts as a given bottom; zero or a negative value leaves Y2 as it stands.
  if (y2 > 0) o->Y2 = mc::ToHundredths(y2, units);
  o->Alignment = alignment;
  o->Brush = Brush;
  o->Font = Font;
  o->Pen = Pen;
  o->PageNumber = preview_.PageNumber();
  // Layout, wrap and clip settings are kept only for label boxes; a plain text box always wraps
  // and has no clips.
  if (isLabelBox) {
    o->Layout = layout;
    o->WordWrap = wordWrap;
    o->WordWrapGubun = wordWrapGubun;
    o->WordWrapBase = wordWrapBase;
    o->RowDist = rowDist;
    o->Clips = ShareClips(*outerClip, *innerClip);
  } else {
    o->WordWrap = true;
  }

  // A label box whose bottom is given keeps it whatever the text measures: without a
  // caller for the height there is nothing to measure.
  if (!wantHeight && isLabelBox && (y2 != 0 || empty)) {
    if (addToPage) Append(std::move(o));
    // AddLabelTextBox ignores the returned value, so 0 here costs it nothing.
    return 0;
  }

  // Measure the text block at screen resolution in the canvas font.
  const int ppi = mc::PixelsPerInch();
  // Page hundredths to screen pixels: 5080 hundredths (two inches) at 96 ppi is 192.
  auto px = [ppi](std::int32_t v) { return mc::ClampInt32(mc::Round(v / 2540.0L * ppi)); };
  const int left = px(o->X1), top = px(o->Y1), right = px(o->X2);
  // Page fields are expanded with the box's own page number, so the text measured is the expanded
  // one rather than the field codes.
  const QString measured = preview_.ExpandPageFields(o->Text, o->PageNumber);
  // A right edge left of the left edge is measured as width 0.
  const long long bottom = MeasureTextBottom(measured, left, top, std::max(0, right - left));
  // The measured bottom back to hundredths: 211 px at 96 ppi is 211 / 96 x 2540 = 5582.9, stored
  // as 5583.
  const std::int32_t m = mc::ClampInt32(mc::Round(bottom / static_cast<long double>(ppi) * 2540.0L));
  // A plain box only grows to the measured bottom. Any box with no given bottom and real text then
  // takes the measured bottom exactly.
  if (!isLabelBox && m > o->Y2) o->Y2 = m;
  if (y2 == 0 && !empty) o->Y2 = m;
  // The height runs from the top to the measured bottom even when the stored box is taller,
  // converted without rounding: top 2540 and bottom 5583 in millimetres give 30.43.
  const long double height = mc::FromHundredths(static_cast<long double>(m) - o->Y1, units);
  // Without addToPage the object is dropped and only the height is returned.
  if (addToPage) Append(std::move(o));
  return height;
}

long double TmcCanvas::TextRect(const QString& text, TAlignment alignment, long double x1, long double y1,
                                long double x2, long double y2, bool addToPage, TmcUnitCode units) {
  // wantHeight keeps its default of true, so a plain box is always measured.
  return RecordTextBox(text, alignment, x1, y1, x2, y2, addToPage, units, false, tlTop, true, false, 0, 0, nullptr,
                       nullptr);
}

long double TmcCanvas::LabelTextBox(const QString& text, TAlignment alignment, long double x1, long double y1,
                                    long double x2, long double y2, TTextLayout layout, bool wordWrap, bool addToPage,
                                    bool wordWrapGubun, int wordWrapBase, long double rowDist, TmcUnitCode units,
                                    const TmcClipShape& outerClip, const TmcClipShape& innerClip) {
  // wantHeight keeps its default, so unlike AddLabelTextBox this measures even when the bottom is
  // given, to return the height.
  return RecordTextBox(text, alignment, x1, y1, x2, y2, addToPage, units, true, layout, wordWrap, wordWrapGubun,
                       wordWrapBase, rowDist, &outerClip, &innerClip);
}

void TmcCanvas::AddLabelTextBox(const QString& text, TAlignment alignment, long double x1, long double y1,
                                long double x2, long double y2, TTextLayout layout, bool wordWrap, bool wordWrapGubun,
                                int wordWrapBase, long double rowDist, TmcUnitCode units,
                                const TmcClipShape& outerClip, const TmcClipShape& innerClip) {
  RecordTextBox(text, alignment, x1, y1, x2, y2, true, units, true, layout, wordWrap, wordWrapGubun, wordWrapBase,
                rowDist, &outerClip, &innerClip, false);
}

void TmcCanvas::Line(TmcUnitCode units, long double x1, long double y1, long double x2, long double y2) {
  // Empty clip shapes make ShareClips return null, so the line is unclipped.
  LabelLine(units, TmcClipShape{}, x1, y1, x2, y2, TmcClipShape{});
}

namespace {
// Converts the four corners and copies brush, pen and pen width from the canvas; callers add their
// own fields and clips before appending.
template <class Shape>
std::unique_ptr<Shape> MakeShape(const TmcCanvas& c, TmcUnitCode units, long double x1, long double y1, long double x2,
                                 long double y2) {
  auto o = std::make_unique<Shape>();
  o->X1 = mc::ToHundredths(x1, units);
  o->Y1 = mc::ToHundredths(y1, units);
  o->X2 = mc::ToHundredths(x2, units);
  o->Y2 = mc::ToHundredths(y2, units);
  o->Brush = c.Brush;
  o->Pen = c.Pen;
  o->PenWidth = c.PenWidth;
  return o;
}
}  // namespace

void TmcCanvas::Ellipse(TmcUnitCode units, bool cuttingLine, long double x1, long double y1, long double x2,
                        long double y2) {
  LabelEllipse(units, TmcClipShape{}, x1, y1, x2, y2, TmcClipShape{}, cuttingLine);
}

void TmcCanvas::RoundRect(TmcUnitCode units, bool cuttingLine, long double x1, long double y1, long double x2,
                          long double y2, long double roundWidth, long double roundHeight) {
  LabelRoundRect(units, TmcClipShape{}, x1, y1, x2, y2, roundWidth, roundHeight, TmcClipShape{}, cuttingLine);
}

namespace {
// Unlike MakeShape, copies no canvas attributes: a picture object keeps its box, picture, clips
// and cutting-line flag only.
std::unique_ptr<TmcGraphicObject> MakeGraphic(TmcUnitCode units, long double x1, long double y1, long double x2,
                                              long double y2) {
  auto o = std::make_unique<TmcGraphicObject>();
  o->X1 = mc::ToHundredths(x1, units);
  o->Y1 = mc::ToHundredths(y1, units);
  o->X2 = mc::ToHundredths(x2, units);
  o->Y2 = mc::ToHundredths(y2, units);
  return o;
}
}  // namespace

void TmcCanvas::StretchDraw(const QImage& graphic, TmcUnitCode units, long double x1, long double y1, long double x2,
                            long double y2, bool cuttingLine) {
  LabelStretchDraw(graphic, units, x1, y1, x2, y2, TmcClipShape{}, TmcClipShape{}, cuttingLine);
}

void TmcCanvas::StretchDraw(const QPicture& graphic, TmcUnitCode units, long double x1, long double y1, long double x2,
                            long double y2, bool cuttingLine) {
  LabelStretchDraw(graphic, units, x1, y1, x2, y2, TmcClipShape{}, TmcClipShape{}, cuttingLine);
}

// Only the last pair is remembered, so clip pairs A, A, B, A allocate three copies while
// consecutive objects of one label share one.
std::shared_ptr<const TmcLabelClips> TmcCanvas::ShareClips(const TmcClipShape& outer, const TmcClipShape& inner) {
  // Null stands for unclipped; pairs are compared field by field with the defaulted equality.
  if (outer.Kind == ckNone && inner.Kind == ckNone) return nullptr;
  if (!lastClips_ || lastClips_->Outer != outer || lastClips_->Inner != inner)
    lastClips_ = std::make_shared<const TmcLabelClips>(TmcLabelClips{outer, inner});
  return lastClips_;
}

void TmcCanvas::LabelStretchDraw(const QImage& graphic, TmcUnitCode units, long double x1, long double y1,
                                 long double x2, long double y2, const TmcClipShape& outerClip,
                                 const TmcClipShape& innerClip, bool cuttingLine) {
  auto o = MakeGraphic(units, x1, y1, x2, y2);
  o->Bitmap = graphic;  // shared, copied on the first write by either side
  o->IsBitmap = 1;
  o->Clips = ShareClips(outerClip, innerClip);
  o->CuttingLine = cuttingLine;
  Append(std::move(o));
}

void TmcCanvas::LabelStretchDraw(const QPicture& graphic, TmcUnitCode units, long double x1, long double y1,
                                 long double x2, long double y2, const TmcClipShape& outerClip,
                                 const TmcClipShape& innerClip, bool cuttingLine) {
  auto o = MakeGraphic(units, x1, y1, x2, y2);
  o->Metafile = graphic;
  o->IsBitmap = 0;
  o->Clips = ShareClips(outerClip, innerClip);
  o->CuttingLine = cuttingLine;
  Append(std::move(o));
}

void TmcCanvas::LabelStretchDraw(std::shared_ptr<const TmcVectorArt> art, TmcUnitCode units, long double x1,
                                 long double y1, long double x2, long double y2, const TmcClipShape& outerClip,
                                 const TmcClipShape& innerClip, bool cuttingLine) {
  auto o = MakeGraphic(units, x1, y1, x2, y2);
  // The art stays behind a shared pointer, so every label showing the same drawing refers to one
  // instance.
  o->Art = std::move(art);
  o->IsBitmap = 0;
  o->Clips = ShareClips(outerClip, innerClip);
  o->CuttingLine = cuttingLine;
  Append(std::move(o));
}

// Besides the box, keeps the canvas brush, font and pen, a copy of the style and the current page
// number.
void TmcCanvas::LabelWordArt(const QString& text, const TWordArtStyle& art, long double x1, long double y1,
                             long double x2, long double y2, TmcUnitCode units, const TmcClipShape& outerClip,
                             const TmcClipShape& innerClip) {
  auto o = std::make_unique<TmcWordArtObject>();
  o->X1 = mc::ToHundredths(x1, units);
  o->Y1 = mc::ToHundredths(y1, units);
  o->X2 = mc::ToHundredths(x2, units);
  o->Y2 = mc::ToHundredths(y2, units);
  o->Text = text;
  o->Brush = Brush;
  o->Font = Font;
  o->Pen = Pen;
  o->Art = art;
  o->Clips = ShareClips(outerClip, innerClip);
  o->PageNumber = preview_.PageNumber();
  Append(std::move(o));
}

void TmcCanvas::LabelLine(TmcUnitCode units, const TmcClipShape& outerClip, long double x1, long double y1,
                          long double x2, long double y2, const TmcClipShape& innerClip) {
  auto o = std::make_unique<TmcLineObject>();
  o->X1 = mc::ToHundredths(x1, units);
  o->Y1 = mc::ToHundredths(y1, units);
  o->X2 = mc::ToHundredths(x2, units);
  o->Y2 = mc::ToHundredths(y2, units);
  o->Pen = Pen;
  o->PenWidth = PenWidth;
  o->Clips = ShareClips(outerClip, innerClip);
  Append(std::move(o));
}

void TmcCanvas::LabelArrow(TmcUnitCode units, std::uint8_t startHead, long double x1, long double y1, long double x2,
                           long double y2, long double startSize, std::uint8_t endHead, long double endSize,
                           std::uint8_t lineDirection, const TmcClipShape& outerClip, const TmcClipShape& innerClip) {
  auto o = std::make_unique<TmcArrowObject>();
  o->X1 = mc::ToHundredths(x1, units);
  o->Y1 = mc::ToHundredths(y1, units);
  o->X2 = mc::ToHundredths(x2, units);
  o->Y2 = mc::ToHundredths(y2, units);
  o->Pen = Pen;
  o->PenWidth = PenWidth;
  o->StartHead = startHead;
  // Head sizes are converted with the line's unit and stored in hundredths.
  o->StartSize.SetValue(mc::ToHundredths(startSize, units));
  o->EndHead = endHead;
  o->EndSize.SetValue(mc::ToHundredths(endSize, units));
  o->LineDirection = lineDirection;
  o->Clips = ShareClips(outerClip, innerClip);
  Append(std::move(o));
}

void TmcCanvas::LabelRectangle(TmcUnitCode units, const TmcClipShape& outerClip, long double x1, long double y1,
                               long double x2, long double y2, const TmcClipShape& innerClip) {
  auto o = MakeShape<TmcRectangleShape>(*this, units, x1, y1, x2, y2);
  o->Clips = ShareClips(outerClip, innerClip);
  Append(std::move(o));
  LetMessagesRun();
}

void TmcCanvas::LabelRoundRect(TmcUnitCode units, const TmcClipShape& outerClip, long double x1, long double y1,
                               long double x2, long double y2, long double roundWidth, long double roundHeight,
                               const TmcClipShape& innerClip, bool cuttingLine) {
  auto o = MakeShape<TmcRoundRectShape>(*this, units, x1, y1, x2, y2);
  o->RoundWidth = mc::ToHundredths(roundWidth, units);
  o->RoundHeight = mc::ToHundredths(roundHeight, units);
  o->Clips = ShareClips(outerClip, innerClip);
  o->CuttingLine = cuttingLine;
  Append(std::move(o));
}

void TmcCanvas::LabelEllipse(TmcUnitCode units, const TmcClipShape& outerClip, long double x1, long double y1,
                             long double x2, long double y2, const TmcClipShape& innerClip, bool cuttingLine) {
  auto o = MakeShape<TmcEllipseShape>(*this, units, x1, y1, x2, y2);
  o->Clips = ShareClips(outerClip, innerClip);
  o->CuttingLine = cuttingLine;
  Append(std::move(o));
}

void TmcCanvas::LabelGradRect(TmcUnitCode units, mc::TColor startColor, long double x1, long double y1,
                              long double x2, long double y2, mc::TColor endColor, int direction, int precision,
                              bool showFrame, const TmcClipShape& outerClip, const TmcClipShape& innerClip) {
  // MakeShape adds the canvas brush and pen to the gradient colours and settings stored below.
  auto o = MakeShape<TmcGradRectShape>(*this, units, x1, y1, x2, y2);
  o->StartColor = startColor;
  o->EndColor = endColor;
  o->Direction = direction;
  o->Precision = precision;
  o->ShowFrame = showFrame;
  o->Clips = ShareClips(outerClip, innerClip);
  Append(std::move(o));
  LetMessagesRun();
}

void TmcCanvas::LabelTable(const TmcTableList& table, TmcUnitCode units, long double x1, long double y1,
                           long double x2, long double y2, const TmcClipShape& outerClip,
                           const TmcClipShape& innerClip) {
  // Each row and column is copied into the shape, so later changes to the caller's list do not
  // reach the recorded table.
  auto o = MakeShape<TmcTableShape>(*this, units, x1, y1, x2, y2);
  o->Table.Rows.reserve(table.Rows.size());
  for (const TmcTableItem& item : table.Rows) o->Table.Rows.push_back(item);
  o->Table.Cols.reserve(table.Cols.size());
  for (const TmcTableItem& item : table.Cols) o->Table.Cols.push_back(item);
  o->Clips = ShareClips(outerClip, innerClip);
  Append(std::move(o));
  LetMessagesRun();
}

void TmcCanvas::LabelZipBarcode(const QString& zipText, mc::TColor barColor, long double x1, long double y1,
                                long double x2, long double y2, mc::TColor backColor, bool transparent,
                                const TmcClipShape& outerClip, const TmcClipShape& innerClip) {
  // Always converts from millimetres, whatever unit the other calls use.
  auto o = MakeShape<TmcZipBarcode>(*this, ucMillimeters, x1, y1, x2, y2);
  o->ZipText = zipText;
  o->BarColor = barColor;
  o->BackColor = backColor;
  o->Transparent = transparent;
  o->Clips = ShareClips(outerClip, innerClip);
  Append(std::move(o));
}

// ---------------------------------------------------------------------------
// TmcTableList

void TmcTableList::DeleteAt(std::vector<TmcTableItem>& items, int index) {
  // The empty check must come first: pop_back on an empty vector is undefined.
  if (items.empty()) return;
  if (index < 0 || static_cast<std::size_t>(index) >= items.size())
    items.pop_back();
  else
    items.erase(items.begin() + index);
}

void TmcTableList::Resize(std::vector<TmcTableItem>& items, int count) {
  // max clamps a negative count before the cast to size_t, which would otherwise turn it into a
  // huge size.
  items.resize(static_cast<std::size_t>(std::max(0, count)));
}

// Counts entries that are not Fixed; the AllFixed and Loose queries all come down to this one
// count.
int TmcTableList::LooseCount(const std::vector<TmcTableItem>& items) {
  int n = 0;
  for (const TmcTableItem& t : items)
    if (!t.Fixed) ++n;
  return n;
}
