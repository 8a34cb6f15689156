/*
 * Implements the text objects: a shared base that turns the caption into wrapped display lines
 * and, with AutoSize, sets the height from them, plus the label, memo, data-field and
 * numbered-label kinds. Setters store a value, reflow or adjust where the text geometry changes,
 * then go through Changed, which repaints and marks the design modified unless the change comes
 * from ShowCaption. The wrapped layout is cached against the pixel width, zoom and pixels per
 * inch, and EnsureLayout rebuilds it when any of them differs. Every printing kind ends in
 * PrintTextBox and differs only in the text: the caption, the data set's current value, or the
 * expanded template, which may advance the counter.
 */
#include "objects/MCLabel.h"
#include "objects/PropertyFields.h"

#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QFontMetrics>
#include <algorithm>

#include "data/MemberColumns.h"
#include "objects/MCObjectOwner.h"
#include "objects/MCDataSet.h"
#include "objects/MCObjectPrint.h"
#include "page/mcPageObjects.h"
#include "page/mcTypes.h"

namespace {

// The caption a new label or memo starts with.
const QString kEnterContents = QStringLiteral("Enter contents");

// Space, tab, CR, LF and every other code unit up to U+0020 count as blank here.
bool IsBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

}  // namespace

// ---------------------------------------------------------------------------
// TMCCustomLabel

TMCCustomLabel::TMCCustomLabel(TObjectType kind) : TMCGraphic(kind) { Brush.Style = bsClear; }

TMCCustomLabel::~TMCCustomLabel() = default;

// ShowCaption passes false, so a data-driven caption change repaints without marking the design
// modified.
void TMCCustomLabel::Changed(bool modify) {
  if (modify) MarkModified();
  Repaint();
}

// The ReflowLines call covers labels without AutoSize; AdjustBounds reflows again only when
// AutoSize is on.
void TMCCustomLabel::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  ReflowLines();
  AdjustBounds();
  Changed(true);
}

void TMCCustomLabel::ShowCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  ReflowLines();
  AdjustBounds();
  Changed(false);
}

void TMCCustomLabel::SetColor(mc::TColor color) {
  if (color == FColor) return;
  FColor = color;
  Changed(true);
}

// There is no equality check: every call reflows, adjusts, marks the design modified and re-places
// the handles.
void TMCCustomLabel::SetFont(const TMCFont& font) {
  FFont = font;
  ReflowLines();
  AdjustBounds();
  Changed(true);
  RefreshHandles();
}

void TMCCustomLabel::SetFontName(const QString& name) {
  TMCFont f = FFont;
  f.Name = name;
  SetFont(f);
}

void TMCCustomLabel::SetFontSize(int size) {
  TMCFont f = FFont;
  f.Size = size;
  SetFont(f);
}

void TMCCustomLabel::SetFontStyle(std::uint8_t style) {
  TMCFont f = FFont;
  f.Style = style;
  SetFont(f);
}

void TMCCustomLabel::SetFontColor(mc::TColor color) {
  TMCFont f = FFont;
  f.Color = color;
  SetFont(f);
}

void TMCCustomLabel::SetAlignment(TAlignment alignment) {
  if (alignment == FAlignment) return;
  FAlignment = alignment;
  Changed(true);
}

void TMCCustomLabel::SetLayout(TTextLayout layout) {
  if (layout == FLayout) return;
  FLayout = layout;
  Changed(true);
}

void TMCCustomLabel::SetTransparent(bool transparent) {
  if (transparent == FTransparent) return;
  FTransparent = transparent;
  Changed(true);
}

// AdjustBounds does nothing when AutoSize is turned off, so the height then stays as it was.
void TMCCustomLabel::SetAutoSize(bool autoSize) {
  if (autoSize == FAutoSize) return;
  FAutoSize = autoSize;
  MarkModified();
  AdjustBounds();
  Repaint();
}

// There is no reflow: WrapParagraph wraps by width whatever this flag says, and the flag only
// reaches the printed text box.
void TMCCustomLabel::SetWordWrap(bool wordWrap) {
  if (wordWrap == FWordWrap) return;
  FWordWrap = wordWrap;
  AdjustBounds();
  Changed(true);
}

// Word mode moves the break points, hence the reflow; the bounds are not adjusted here.
void TMCCustomLabel::SetWordWrapGubun(bool byWord) {
  if (byWord == FWordWrapGubun) return;
  FWordWrapGubun = byWord;
  ReflowLines();
  Changed(true);
}

void TMCCustomLabel::SetWordWrapBase(int base) {
  if (base == FWordWrapBase) return;
  FWordWrapBase = base;
  Changed(true);
}

void TMCCustomLabel::SetRowDist(long double mm) {
  if (mm == FRowDist) return;
  FRowDist = mm;
  Changed(true);
}

// Only a repaint: this setting does not mark the design modified.
void TMCCustomLabel::SetShowAccelChar(bool show) {
  if (show == FShowAccelChar) return;
  FShowAccelChar = show;
  Repaint();
}

// The font depends on Zoom and PixelsPerInch, which is why the cached layout is keyed on both.
QFont TMCCustomLabel::ScreenFont() const { return FFont.ToQFont(Zoom(), PixelsPerInch()); }

int TMCCustomLabel::TextHeightM() const { return QFontMetrics(ScreenFont()).height(); }

QStringList TMCCustomLabel::SplitParagraphs(const QString& text) {
  // The same paragraphs as the printed text box.
  return mc::SplitTextParagraphs(text);
}

QStringList TMCCustomLabel::WrapParagraph(const QString& paragraph, const QFont& font, qreal width, bool wordMode) {
  // Exact (unrounded) advances, so that a line that fits here is laid out on one line
  // when it is drawn. Break points are found by search, measuring only the characters
  // near each line's end (mc::FitCharacters), so long texts wrap in linear time.
  const QFontMetricsF metrics(font);
  // "Not greater" means an advance exactly equal to the width still fits; fromRawData measures
  // without copying the characters.
  const auto fits = [&metrics, width](QStringView s) {
    return !(metrics.horizontalAdvance(QString::fromRawData(s.data(), s.size())) > width);
  };
  QStringList lines;
  const QStringView all(paragraph);
  const qsizetype n = all.size();
  qsizetype start = 0;
  qsizetype characters = 0;  // how many the line before took: the next line's first guess
  while (start < n) {
    const QStringView rest = all.mid(start);
    qsizetype first = 0;
    // first is the length used when nothing fits; characters carries over as the starting guess.
    const qsizetype fit = mc::FitCharacters(rest, first, fits, &characters);
    qsizetype take = fit;
    if (fit == 0) {
      take = first;  // not even one character fits: take one whole character
    } else if (wordMode && fit < rest.size()) {
      // Example in word mode: for "ab cd" with four characters fitting, the scan back from "c"
      // finds the blank at index 2, so take is 3. With no blank in the fitting part, take stays
      // fit and the word is split.
      for (qsizetype i = fit - 1; i >= 0; --i) {
        if (rest[i] == QLatin1Char(' ')) {
          take = i + 1;
          break;
        }
      }
    }
    // take still includes the trimmed blanks, so for "ab " the line is "ab" and start advances by
    // 3. A paragraph of only blanks gives one empty line.
    qsizetype len = take;
    while (len > 0 && IsBlankOrControl(rest[len - 1])) --len;
    lines.append(rest.left(len).toString());
    start += take;
    while (start < n && IsBlankOrControl(all[start])) ++start;
  }
  return lines;
}

// The lines are wrapped to the object's pixel width at the current zoom, so DisplayLines depend on
// zoom as well as on the text.
void TMCCustomLabel::ReflowLines() {
  // A width of -1 never equals a real one, so the next EnsureLayout is sure to reflow.
  if (Loading) {
    // While the object is read its font, caption and bounds arrive one by one: the lines
    // are built once, when the bounds are set at the end (EnsureLayout).
    layoutWidth_ = -1;
    return;
  }
  const QFont font = ScreenFont();
  TextLines = SplitParagraphs(GetDisplayText());
  DisplayLines.clear();
  const int width = BoundsRect().width();
  for (const QString& paragraph : TextLines) {
    // An empty paragraph still takes one display line, so blank lines count in the measured
    // height.
    if (paragraph.isEmpty())
      DisplayLines.append(QString());
    else
      DisplayLines.append(WrapParagraph(paragraph, font, width, FWordWrapGubun));
  }
  // These three values are what EnsureLayout compares to decide whether the lines are stale.
  layoutWidth_ = width;
  layoutZoom_ = Zoom();
  layoutPpi_ = PixelsPerInch();
}

void TMCCustomLabel::EnsureLayout() {
  if (layoutWidth_ != BoundsRect().width() || layoutZoom_ != Zoom() || layoutPpi_ != PixelsPerInch()) ReflowLines();
}

// Example: 3 lines, h 16, p 4: base 1 gives 16×3 + 4×2 = 56 and base 2 gives 16 + 8 = 24. The long
// long arithmetic keeps large counts from overflowing, and a negative interval that drives the
// total below 0 clamps it to 0.
int TMCCustomLabel::MeasuredHeight(int lines, int h, int p, int base) {
  if (lines <= 0) return 0;
  const long long height = base == 1 ? static_cast<long long>(h) * lines + static_cast<long long>(p) * (lines - 1)
                                     : h + static_cast<long long>(p) * (lines - 1);
  return static_cast<int>(std::clamp<long long>(height, 0, INT32_MAX));
}

int TMCCustomLabel::MeasureTextHeight() {
  // The layout is brought up to date first, so the line count matches the current width and zoom.
  EnsureLayout();
  return MeasuredHeight(static_cast<int>(DisplayLines.size()), TextHeightM(), LineIntervalPixels(), FWordWrapBase);
}

void TMCCustomLabel::AdjustBounds() {
  // While loading, the bounds are kept exactly as read.
  if (!FAutoSize || Loading) return;
  ReflowLines();
  const int height = MeasureTextHeight();
  // Only the height follows the text: the width is not measured, so the left edge (and
  // for right-aligned text the right edge) stays exactly where it is in millimetres.
  FHeight = PixelsToMm(height);
  // This class's UpdateBounds, which rewraps if needed before the base updates the bounds.
  UpdateBounds();
}

void TMCCustomLabel::UpdateBounds() {
  EnsureLayout();
  TMCGraphic::UpdateBounds();
}

template <class P, class O, class F>
void TMCCustomLabel::EachTextProperty(P& p, O& o, F&& copy) {
  // The order of these calls is also the order of the copies. When one side is const, the template
  // deduces const for it, so TextProperties only reads the object and ApplyTextProperties only
  // reads the properties.
  copy(p.Alignment, o.FAlignment);
  copy(p.Layout, o.FLayout);
  copy(p.Transparent, o.FTransparent);
  copy(p.AutoSize, o.FAutoSize);
  copy(p.WordWrapGubun, o.FWordWrapGubun);
  copy(p.WordWrapBase, o.FWordWrapBase);
  copy(p.RowDist, o.FRowDist);
  copy(p.Font, o.FFont);
  copy(p.Color, o.FColor);
}

TMCTextProperties TMCCustomLabel::TextProperties() const {
  TMCTextProperties p;
  EachTextProperty(p, *this, mc::ToProperties);
  return p;
}

void TMCCustomLabel::ApplyTextProperties(const TMCTextProperties& p) {
  EachTextProperty(p, *this, mc::ToObject);
  // Any base other than 2 becomes 1; for example 0 or 3 both give 1.
  FWordWrapBase = FWordWrapBase == 2 ? 2 : 1;
  // WordWrap is not among the dialog's settings: it is always the opposite of AutoSize.
  FWordWrap = !FAutoSize;
  // Without AutoSize, AdjustBounds returns early, and the ReflowLines after it picks up the new
  // font and word mode.
  AdjustBounds();
  ReflowLines();
  Repaint();
  RefreshHandles();
  MarkModified();
}

bool TMCCustomLabel::CopyStyle(const TMCGraphic& source, int mask) {
  // A source that is not a text object copies nothing and still answers true.
  const auto* s = dynamic_cast<const TMCCustomLabel*>(&source);
  if (!s) return true;
  // Fields are assigned directly, without their setters, so nothing here marks the design
  // modified.
  if (mask & 1) FColor = s->FColor;
  if (mask & 2) FFont.Name = s->FFont.Name;
  if (mask & 4) FFont.Size = s->FFont.Size;
  if (mask & 8) FFont.Style = s->FFont.Style;
  if (mask & 16) FFont.Color = s->FFont.Color;
  if (mask & 32) FAlignment = s->FAlignment;
  if (mask & 64) FLayout = s->FLayout;
  if (mask & 128) FTransparent = s->FTransparent;
  if (mask & 256) FAutoSize = s->FAutoSize;
  if (mask & 512) FWordWrap = s->FWordWrap;
  if (mask & 1024) FRowDist = s->FRowDist;
  ReflowLines();
  AdjustBounds();
  Repaint();
  return true;
}

void TMCCustomLabel::FinishResize(const QRect& frame) {
  // With AutoSize, AdjustBounds then puts the height back to the text height, so a drag keeps only
  // the new width.
  TMCGraphic::FinishResize(frame);
  AdjustBounds();
  ReflowLines();
  RefreshHandles();
}

bool TMCCustomLabel::KeyResize(int dw, int dh, QSize& size) const {
  // An auto-sized text refuses keyboard resizing; its height belongs to the text.
  if (FAutoSize) return false;
  return TMCGraphic::KeyResize(dw, dh, size);
}

void TMCCustomLabel::FitToLabel() {
  // AutoSize is cleared first, so later AdjustBounds calls leave the fitted size alone.
  FAutoSize = false;
  TMCGraphic::FitToLabel();
  ReflowLines();
}

// The label origin is 0, 0 with no clip adjustment, and the height is the object's own.
void TMCCustomLabel::RecordView(TmcCanvas& canvas) { PrintTextBox(canvas, 0, 0, 0, 0, FCaption); }

long double TMCCustomLabel::HeightFor(const QString& text) const {
  // The shown caption already has its height in FHeight, so it is not measured again.
  if (!FAutoSize || Loading || text == FCaption) return FHeight;
  const QFont font = ScreenFont();
  const int width = BoundsRect().width();
  long long lines = 0;
  for (const QString& paragraph : SplitParagraphs(text))
    lines += paragraph.isEmpty() ? 1 : WrapParagraph(paragraph, font, width, FWordWrapGubun).size();
  const int n = static_cast<int>(std::min<long long>(lines, INT32_MAX));
  return PixelsToMm(MeasuredHeight(n, TextHeightM(), LineIntervalPixels(), FWordWrapBase));
}

void TMCCustomLabel::PrintTextBox(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                                  long double clipAdjustY, const QString& text) {
  PrintTextBox(canvas, x, y, clipAdjustX, clipAdjustY, text, FHeight);
}

void TMCCustomLabel::PrintTextBox(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                                  long double clipAdjustY, const QString& text, long double height) {
  // The base style is recorded first, so the text box lies on top of it.
  TMCGraphic::Print(canvas, x, y, clipAdjustX, clipAdjustY);
  TmcClipShape outer, inner;
  LabelClip(x, y, clipAdjustX, clipAdjustY, outer, inner);
  canvas.Brush = TmcBrushRec{FColor, static_cast<std::uint8_t>(FTransparent ? bsClear : bsSolid)};
  canvas.Font = mc::ToCanvasFont(FFont);
  // Coordinates are millimetres from the label origin; the height argument, rather than FHeight,
  // lets a data field print taller or shorter than it shows.
  canvas.AddLabelTextBox(text, FAlignment, x + FLeft, y + FTop, x + FLeft + FWidth, y + FTop + height, FLayout,
                         FWordWrap, FWordWrapGubun, FWordWrapBase, FRowDist, ucMillimeters, outer, inner);
}

// ---------------------------------------------------------------------------
// TMCLabel

TMCLabel::TMCLabel() : TMCCustomLabel(otLabel) {
  FCaption = kEnterContents;
}

TMCLabel::~TMCLabel() {
  // Sent whether or not an edit is running.
  if (Designer) Designer->InPlaceEditEnded(*this);
}

bool TMCLabel::Edit(int mode) {
  switch (mode) {
    case emCreate:
      return true;
    case emProperties:
      return mc::Editors().Edit(*this, emProperties);
    case emInPlace:
      // A second in-place request during an edit does nothing.
      if (FEditing) return true;
      BeginInPlaceEdit();
      // The editor lives until it loses the focus; one that could not start ends here.
      if (!mc::Editors().Edit(*this, emInPlace)) EndInPlaceEdit();
      return true;
    default:
      return true;
  }
}

void TMCLabel::BeginInPlaceEdit() {
  if (FEditing) return;
  // The flag is set before hiding and notifying the designer, so a repeated call returns at the
  // guard.
  FEditing = true;
  Hide();
  if (Designer) Designer->InPlaceEditStarted(*this);
}

void TMCLabel::InPlaceTextChanged(const QString& text) {
  if (!FEditing) return;
  // SetCaption marks the design modified on every keystroke the editor reports.
  SetCaption(text);
}

void TMCLabel::EndInPlaceEdit() {
  if (!FEditing) return;
  // The flag is cleared before the designer is told, so a second EndInPlaceEdit returns at the
  // guard.
  FEditing = false;
  if (Designer) Designer->InPlaceEditEnded(*this);
  Show();
  // The undo history records the change here once the designer keeps one.
}

QRect TMCLabel::InPlaceEditorRect() const {
  const QRect b = BoundsRect();
  return QRect(b.x(), b.y(), b.width(), b.height() + 5);
}

void TMCLabel::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                     long double clipAdjustY) {
  PrintTextBox(canvas, x, y, clipAdjustX, clipAdjustY, FCaption);
}

// ---------------------------------------------------------------------------
// TMCMemo

TMCMemo::TMCMemo() : TMCCustomLabel(otMemo) {
  FCaption = kEnterContents;
}

// The body is empty: nothing is recorded.
void TMCMemo::Print(TmcCanvas&, long double, long double, long double, long double) {}

// ---------------------------------------------------------------------------
// TMCData

TMCData::TMCData() : TMCCustomLabel(otData), link_(std::make_unique<TmcFieldDataLink>()) {
  // Opening or closing the data set rebinds; moving to another record only refreshes the caption.
  link_->ActiveChange = [this] { Rebind(); };
  link_->DataChange = [this] { RecordChanged(); };
}

TMCData::~TMCData() = default;

void TMCData::DesignerChanged() { DataSourceChanged(); }

void TMCData::DataSourceChanged() {
  // Without a designer the link gets no data set and Rebind shows the placeholder caption.
  link_->SetDataSet(Designer ? Designer->DataSource() : nullptr);
  Rebind();
}

void TMCData::SetDataField(const QString& field) {
  // Rebind runs even for the same field; only a real change marks the design modified.
  const bool changed = field != FDataField;
  FDataField = field;
  Rebind();
  if (changed) MarkModified();
}

void TMCData::Rebind() {
  // With field "Name": no open data gives "[Name]", and a missing column or an empty field name
  // gives "[Name] ERROR !!".
  if (!link_->Active()) {
    link_->SetFieldName(QString());
    ShowCaption(QLatin1Char('[') + FDataField + QLatin1Char(']'));
  } else if (FDataField.isEmpty() || !link_->DataSet()->HasColumn(FDataField)) {
    link_->SetFieldName(QString());
    ShowCaption(QLatin1Char('[') + FDataField + QStringLiteral("] ERROR !!"));
  } else {
    link_->SetFieldName(FDataField);
    RecordChanged();
  }
}

void TMCData::RecordChanged() {
  if (!link_->Bound()) return;
  ShowCaption(link_->DisplayText());
  // With AutoSize, the new value may have changed the height, so the handles move with it.
  if (FAutoSize) RefreshHandles();
}

QStringList TMCData::SelectableColumns() const {
  QStringList columns;
  if (!link_->Active()) return columns;
  for (const QString& c : link_->DataSet()->ColumnNames())
    if (!mc::IsSystemColumn(c)) columns.append(c);
  return columns;
}

bool TMCData::Edit(int mode) {
  // No dialog opens without an active link.
  if (!link_->Active()) return false;
  const bool confirmed = mc::Editors().Edit(*this, mode);
  return mode == emCreate ? confirmed : true;
}

void TMCData::ApplyFieldProperties(const QString& field, const TMCTextProperties& properties) {
  // The field goes first so that Rebind sets the caption before ApplyTextProperties reflows and
  // adjusts it.
  SetDataField(field);
  ApplyTextProperties(properties);
}

QString TMCData::PrintCaption() const {
  // Read from the data set itself: the engine may have moved the record with the
  // data-aware controls disabled, when the caption has not followed yet.
  if (!FDataField.isEmpty() && link_->DataSet() && link_->Active() && link_->DataSet()->HasColumn(FDataField))
    return link_->DataSet()->DisplayText(FDataField);
  return FCaption;
}

void TMCData::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                    long double clipAdjustY) {
  // The walk moves the records with the controls detached, so the caption on screen may
  // not follow: an auto-sized field measures its height from what it prints.
  const QString text = PrintCaption();
  // The height is measured from the printed text, not from the caption on screen.
  PrintTextBox(canvas, x, y, clipAdjustX, clipAdjustY, text, HeightFor(text));
}

// ---------------------------------------------------------------------------
// TMCFxLabel

TMCFxLabel::TMCFxLabel() : TMCCustomLabel(otFxLabel) {}

bool TMCFxLabel::Edit(int mode) { return mc::Editors().Edit(*this, mode); }

// Skips to the first h or H, past that run, then takes the first character before "m" that is not
// a letter, quote or blank. "HH:mm" gives ":", and "HH'h'mm" finds none and falls back to ":", as
// does a format with no hours.
QString TMCFxLabel::TimeSeparator(const QLocale& locale) {
  const QString format = locale.timeFormat(QLocale::ShortFormat);
  qsizetype i = 0;
  while (i < format.size() && format[i] != QLatin1Char('h') && format[i] != QLatin1Char('H')) ++i;
  while (i < format.size() && (format[i] == QLatin1Char('h') || format[i] == QLatin1Char('H'))) ++i;
  for (; i < format.size() && format[i] != QLatin1Char('m'); ++i) {
    const QChar c = format[i];
    if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace()) return QString(c);
  }
  return QStringLiteral(":");
}

QString TMCFxLabel::ExpandTokens(const QString& text, std::int32_t n, int digits, const QDateTime& now,
                                 const QLocale& locale) {
  QString s = text;
  // Outside 1 to 9 the digit count is clamped; the padding never truncates, so 42 with 1 digit
  // stays "42".
  const int d = std::clamp(digits, 1, 9);
  // Widening to long long lets the negation of INT32_MIN yield "2147483648" before "-" is
  // prepended. For example, -7 with 3 digits gives "-007".
  const long long v = n;
  QString number = QString::number(v < 0 ? -v : v).rightJustified(d, QLatin1Char('0'));
  if (v < 0) number.prepend(QLatin1Char('-'));
  const QDate date = now.date();
  const QTime time = now.time();
  const QString sep = TimeSeparator(locale);
  auto two = [](int x) { return QString::number(x).rightJustified(2, QLatin1Char('0')); };
  s.replace(QStringLiteral("{SERIALNO}"), number);
  // The year in two digits, taken modulo 100.
  s.replace(QStringLiteral("{DATE:1}"), two(date.year() % 100) + QLatin1Char('-') + two(date.month()) +
                                            QLatin1Char('-') + two(date.day()));
  s.replace(QStringLiteral("{DATE:2}"), QString::number(date.year()).rightJustified(4, QLatin1Char('0')) +
                                            QLatin1Char('-') + two(date.month()) + QLatin1Char('-') +
                                            two(date.day()));
  s.replace(QStringLiteral("{DATE:3}"), locale.toString(date, QLocale::LongFormat));
  s.replace(QStringLiteral("{TIME:1}"), two(time.hour()) + sep + two(time.minute()));
  // Hour 0 gives "AM 12", hour 12 gives "PM 12" and hour 13 gives "PM 01".
  const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  s.replace(QStringLiteral("{TIME:2}"), (time.hour() < 12 ? QStringLiteral("AM ") : QStringLiteral("PM ")) + two(h12) +
                                            sep + two(time.minute()));
  s.replace(QStringLiteral("{TIME:3}"), two(time.hour()) + sep + two(time.minute()) + sep + two(time.second()));
  return s;
}

QString TMCFxLabel::ExpandTokens(const QString& text, std::int32_t n) const {
  // The clock is read on each call, so each expansion uses the time of that call.
  return ExpandTokens(text, n, Digits, QDateTime::currentDateTime(), QLocale());
}

// SetCaption marks the design modified when the expanded text differs.
void TMCFxLabel::UpdateCaption() { SetCaption(ExpandTokens(TokenStr, StartNo)); }

QString TMCFxLabel::NextPrintCaption() {
  // The number is expanded before stepping, so the first print after ResetCounter shows StartNo.
  const QString text = ExpandTokens(TokenStr, CurrentNo);
  if (AdvanceAfterPrint) StepCounter();
  return text;
}

void TMCFxLabel::StepCounter() {
  // Unsigned addition wraps modulo 2^32, so INT32_MAX plus 1 becomes INT32_MIN instead of
  // overflowing a signed value.
  CurrentNo = static_cast<std::int32_t>(static_cast<std::uint32_t>(CurrentNo) + static_cast<std::uint32_t>(StepNo));
}

void TMCFxLabel::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                       long double clipAdjustY) {
  // Every call takes the next number when AdvanceAfterPrint is set.
  PrintTextBox(canvas, x, y, clipAdjustX, clipAdjustY, NextPrintCaption());
}

namespace {

// The numbered label's own properties beside its members (the text ones go their own way).
template <class P, class O, class F>
void EachFxProperty(P& p, O& o, F&& copy) {
  copy(p.TokenStr, o.TokenStr);
  copy(p.Digits, o.Digits);
  copy(p.StartNo, o.StartNo);
  copy(p.StepNo, o.StepNo);
}

}  // namespace

TMCFxProperties TMCFxLabel::FxProperties() const {
  TMCFxProperties p;
  EachFxProperty(p, *this, mc::ToProperties);
  // The text settings travel nested in Text and are taken back by ApplyTextProperties.
  p.Text = TextProperties();
  return p;
}

void TMCFxLabel::ApplyFxProperties(const TMCFxProperties& p) {
  EachFxProperty(p, *this, mc::ToObject);
  Digits = std::clamp(Digits, 1, 9);
  // The caption is set directly; ApplyTextProperties then reflows, adjusts, repaints and marks the
  // design modified.
  FCaption = ExpandTokens(TokenStr, StartNo);
  ApplyTextProperties(p.Text);
}
