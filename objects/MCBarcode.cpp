/*
 * Barcode objects: a linear barcode, a six-digit postal barcode and a two-dimensional barcode
 * (PDF417, Micro PDF417, Data Matrix, Maxicode). The linear and 2D objects pick their text (fixed,
 * a bound column of the current record, or for the linear one a serial number) and encode it into
 * a vector drawing. That drawing is held in a TmcSymbolCache keyed by the text and is stretched
 * over the object's rectangle both for its screen picture and for printing. Settings are
 * normalized in ApplySettings; Rebind then sets the data link's field and Render drops the cached
 * symbol. The postal barcode keeps its own reversed digit string and draws it through the canvas.
 */
#include "objects/MCBarcode.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/Editors.h"
#include "barcode/Datamatrix.h"
#include "barcode/Maxicode.h"
#include "barcode/MicroPDF417.h"
#include "barcode/PDF417.h"
#include "data/MemberColumns.h"
#include "objects/MCDataSet.h"
#include "objects/MCObjectOwner.h"
#include "objects/MCObjectPrint.h"

namespace {

// Placeholder text used while a bound column cannot be read, so the symbol still has something to
// encode.
constexpr const char* kUnavailable = "x";

// The bound column's text of the current record read from the data set itself (the print walk
// moves records with the objects detached); "x" while the column is unavailable.
QString BoundText(const TmcFieldDataLink& link, const QString& field) {
  TmcDataSet* data = link.DataSet();
  // Every condition must hold: an empty field name, a missing or inactive data set, or a column
  // the data set lacks all give the placeholder.
  if (!field.isEmpty() && data && data->Active() && data->HasColumn(field)) return data->DisplayText(field);
  return QString::fromLatin1(kUnavailable);
}

// Stretches a picture over the rectangle r of painter.
void DrawPicture(QPainter& painter, const QPicture& picture, const QRectF& r) {
  // The source rectangle is the picture's bounding rectangle, so pictures made here must have it
  // set to their full drawing size (see PictureOfArt and ComponentDrawing).
  const QRect br = picture.boundingRect();
  // Nothing is drawn for a null picture or when either rectangle has no area, which also keeps the
  // scale divisions below away from zero.
  if (picture.isNull() || br.width() <= 0 || br.height() <= 0 || r.width() <= 0 || r.height() <= 0) return;
  painter.save();
  painter.translate(r.topLeft());
  // The three steps map br onto r: for br 100x50 at (10,5) and r 200x100 at (30,40), the scale is
  // 2 by 2 and the point (10,5) lands on (30,40).
  painter.scale(r.width() / br.width(), r.height() / br.height());
  painter.translate(-br.topLeft());
  // Playing a picture scales it by the device's resolution over the picture's own.
  if (const QPaintDevice* device = painter.device())
    painter.scale(static_cast<double>(picture.logicalDpiX()) / device->logicalDpiX(),
                  static_cast<double>(picture.logicalDpiY()) / device->logicalDpiY());
  painter.drawPicture(QPoint(0, 0), picture);
  painter.restore();
}

// x and y are the offset of the object's parent on the page; the object's own left and top are
// added to them, in millimetres.
void PrintArtAt(TMCGraphic& o, TmcCanvas& canvas, std::shared_ptr<const TmcVectorArt> art, long double x,
                long double y, const TmcClipShape& outer, const TmcClipShape& inner) {
  const long double x1 = x + o.FLeft, y1 = y + o.FTop;
  // The art is stretched over the object's whole width and height, so its own Size only sets the
  // aspect the art was drawn for.
  canvas.LabelStretchDraw(std::move(art), ucMillimeters, x1, y1, x1 + o.FWidth, y1 + o.FHeight, outer, inner, false);
}

// A linear symbol painted from its bars and texts.
class LinearArt final : public TmcVectorArt {
 public:
  // size is the preview size chosen for the symbology and bar angle; it is what Size answers, not
  // the encoded symbol's extent.
  LinearArt(mc::linear::TLinearSymbol symbol, mc::linear::TLinearStyle style, QSize size)
      : symbol_(std::move(symbol)), style_(std::move(style)), size_(size) {}
  QSizeF Size() const override { return size_; }
  void Paint(QPainter& painter, const QRectF& target) const override {
    mc::linear::PaintLinear(painter, symbol_, target, style_);
  }

 private:
  mc::linear::TLinearSymbol symbol_;
  mc::linear::TLinearStyle style_;
  QSize size_;
};

// A recorded picture (symbols whose components encode again on every painting are recorded
// once instead).
class PictureArt final : public TmcVectorArt {
 public:
  explicit PictureArt(QPicture picture) : picture_(std::move(picture)) {}
  // The bounding rectangle is set by whoever recorded the picture, so this size includes the
  // background and margins.
  QSizeF Size() const override { return picture_.boundingRect().size(); }
  void Paint(QPainter& painter, const QRectF& target) const override { DrawPicture(painter, picture_, target); }
  const QPicture& Picture() const { return picture_; }

 private:
  QPicture picture_;
};

// A Data Matrix symbol from its module grid: the background over the whole size, the runs of
// dark modules of each row (cut to the size when it is a fixed one smaller than the symbol),
// all in the painter's coordinates.
class DatamatrixArt final : public TmcVectorArt {
 public:
  // The runs are found once (in modules; a fixed size smaller than the symbol cuts them), not
  // on every painting.
  DatamatrixArt(const mc::datamatrix::TModuleGrid& grid, int margin, int pixelsDot, QColor back, QColor bar, QSize size)
      : margin_(margin), pd_(pixelsDot), back_(back), bar_(bar), size_(size) {
    // The drawing's rectangle in module units, with the symbol's first module at (0,0). For margin
    // 10, pixelsDot 4 and size 100x100 it is (-2.5,-2.5) to (22.5,22.5), which holds a 20-module
    // grid whole.
    const QRectF area(-margin_ / double(pd_), -margin_ / double(pd_), size_.width() / double(pd_),
                      size_.height() / double(pd_));
    // With a fixed size of 60x60 the same area ends at 12.5 modules, so runs past it are cut and
    // runs wholly outside are dropped.
    for (const QRect& run : mc::datamatrix::DarkRuns(grid)) {
      const QRectF whole(run);
      if (area.contains(whole)) {
        runs_.append(whole);  // nearly always: only a fixed size smaller than the symbol cuts
      } else if (const QRectF cut = whole & area; !cut.isEmpty()) {
        runs_.append(cut);
      }
    }
  }
  QSizeF Size() const override { return size_; }
  // Runs are in module units: translating by the scaled margin and scaling by pixelsDot times the
  // target's stretch puts module m at target.x + (margin + m*pixelsDot)*kx.
  void Paint(QPainter& painter, const QRectF& target) const override {
    // The background covers the whole target even where no run reaches, matching the margins in
    // size_.
    painter.fillRect(target, back_);
    // The runs under one scaling: a PDF then holds short whole numbers.
    const double kx = target.width() / size_.width(), ky = target.height() / size_.height();
    // Transform, pen and brush are saved here and restored after drawing, so the caller's painter
    // state is left as it was.
    const QTransform unscaled = painter.transform();
    painter.translate(target.x() + margin_ * kx, target.y() + margin_ * ky);
    painter.scale(pd_ * kx, pd_ * ky);
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    // No pen, so adjacent runs are not widened by an outline and fill exactly their modules.
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar_);
    painter.drawRects(runs_);
    painter.setTransform(unscaled);
    painter.setBrush(brush);
    painter.setPen(pen);
  }

 private:
  QList<QRectF> runs_;
  int margin_, pd_;
  QColor back_, bar_;
  QSize size_;
};

// A drawing as a vector picture of its own size.
QPicture PictureOfArt(const TmcVectorArt& art) {
  // A recorded picture is handed back as is, so it is not recorded a second time.
  if (const auto* recorded = dynamic_cast<const PictureArt*>(&art)) return recorded->Picture();
  QPicture picture;
  {
    QPainter p(&picture);
    // Painting into a picture leaves its bounding rectangle at what was drawn; setting it to the
    // art's size keeps blank margins in place when DrawPicture stretches it.
    art.Paint(p, QRectF(QPointF(0, 0), art.Size()));
  }
  picture.setBoundingRect(QRect(QPoint(0, 0), art.Size().toSize()));
  return picture;
}

}  // namespace

QStringList BarcodeColumns(const TmcFieldDataLink& link) {
  QStringList columns;
  // An inactive link gives no columns, so no column can be chosen without an open data set.
  if (!link.Active()) return columns;
  // Columns for which mc::IsSystemColumn answers true are left out of the choice.
  for (const QString& c : link.DataSet()->ColumnNames())
    if (!mc::IsSystemColumn(c)) columns.append(c);
  return columns;
}

// ---------------------------------------------------------------------------
// TmcSymbolCache

TmcSymbolCache::TmcSymbolCache(TMake make) : make_(std::move(make)) {}

TmcSymbolCache::~TmcSymbolCache() = default;

// Both flags drop, so the next Art call encodes again even for the same text, and the next Picture
// call records again.
void TmcSymbolCache::Invalidate() {
  valid_ = false;
  pictureMade_ = false;
}

const std::shared_ptr<const TmcVectorArt>& TmcSymbolCache::Art(const QString& text) {
  // The cache holds one symbol only: alternating between two texts encodes on every call.
  if (valid_ && text == text_) return art_;
  error_.clear();
  // make_ may write a message even when it succeeds, which is why the error is cleared again on
  // success.
  art_ = make_(text, &error_);
  if (art_)
    error_.clear();
  else if (error_.isEmpty())
    error_ = QStringLiteral("The text cannot be encoded");
  text_ = text;
  valid_ = true;
  pictureMade_ = false;
  // The reference is to the cached member and stays valid only until the next call that encodes
  // again.
  return art_;
}

const QString& TmcSymbolCache::Error(const QString& text) {
  // Encodes for this text first, so the error always belongs to the text asked about.
  Art(text);
  return error_;
}

const QPicture& TmcSymbolCache::Picture(const QString& text) {
  const std::shared_ptr<const TmcVectorArt>& art = Art(text);
  // The picture is recorded at most once per encoded symbol; Art resets pictureMade_ whenever it
  // encodes again.
  if (!pictureMade_) {
    // A failed encoding gives a null QPicture, which TMCBarcode::Edit treats as failure.
    picture_ = art ? PictureOfArt(*art) : QPicture();
    pictureMade_ = true;
  }
  return picture_;
}

// ---------------------------------------------------------------------------
// TMCBarcode

TMCBarcode::TMCBarcode()
    : TMCGraphic(otBarcode),
      link_(std::make_unique<TmcFieldDataLink>()),
      symbols_([this](const QString& text, QString* error) -> std::shared_ptr<const TmcVectorArt> {
        // The cache calls this with the current or print text; Encode and Style read the settings
        // as they are at that moment.
        mc::linear::TLinearSymbol symbol = Encode(text);
        if (!symbol.Ok()) {
          *error = symbol.Error;
          return nullptr;
        }
        // The art's size comes from the symbology and angle alone, not from the encoded symbol's
        // length.
        return std::make_shared<const LinearArt>(std::move(symbol), Style(),
                                                 mc::linear::PreviewSize(Settings.Symbology, Settings.BarAngle));
      }) {
  Brush.Style = bsClear;
  link_->ActiveChange = [this] { Rebind(); };
  link_->DataChange = [this] { RecordChanged(); };
  // Encodes nothing yet: Render only drops the cache and asks for a repaint.
  Render();
}

// Only a repaint is asked for; the cache is keyed by text, so a new record's text misses it and
// encodes again.
void TMCBarcode::RecordChanged() {
  // The symbol follows the text: a new record's text makes it again when it is next shown.
  if (Settings.DataGubun == dgField) Repaint();
}

const QPicture& TMCBarcode::Picture() const { return symbols_.Picture(CurrentText()); }

const QString& TMCBarcode::RenderError() const { return symbols_.Error(CurrentText()); }

TMCBarcode::~TMCBarcode() = default;

QString TMCBarcode::NumberText(long double value) {
  // A whole number below 1e18 in size prints without a decimal part, e.g. 42.0 as "42"; the bound
  // keeps it within qint64.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18L)
    return QString::number(static_cast<qint64>(value));
  // Fractions, huge values and non-finite values fall back to the shortest 'g' form of a double,
  // e.g. 2.5 as "2.5".
  return QString::number(static_cast<double>(value), 'g', QLocale::FloatingPointShortest);
}

QString TMCBarcode::SerialText(const QString& prefix, long double value, int width, bool zeroPadding,
                               const QString& suffix) {
  QString number = NumberText(value);
  // Without zero padding, width is ignored and the number keeps its full length.
  if (zeroPadding) {
    width = std::clamp(width, 1, 8);
    // The number is cut to its first width characters or padded on the left: 7 with width 3 gives
    // "007", 12345 with width 3 gives "123".
    number = number.size() > width ? number.left(width) : number.rightJustified(width, u'0');
  }
  return prefix + number + suffix;
}

QString TMCBarcode::CurrentText() const {
  switch (Settings.DataGubun) {
    case dgField:
      return BoundText(*link_, Settings.DataField);
    // The design view shows the serial's starting value; the running counter is used only by
    // PrintText.
    case dgSerial:
      return SerialText(Settings.SerialPrefix, Settings.SerialStart, Settings.NumberWidth, Settings.ZeroPadding,
                        Settings.SerialSuffix);
    default:
      return Settings.BarcodeText;
  }
}

QString TMCBarcode::PrintText() const {
  if (Settings.DataGubun == dgSerial)
    return SerialText(Settings.SerialPrefix, CurrentSerial, Settings.NumberWidth, Settings.ZeroPadding,
                      Settings.SerialSuffix);
  return CurrentText();
}

mc::linear::TLinearStyle TMCBarcode::Style() const {
  mc::linear::TLinearStyle s;
  s.BackColor = mc::ToQColor(Settings.BarBackColor);
  s.BarColor = mc::ToQColor(Settings.BarLinesColor);
  s.Transparent = Settings.BarTransparent;
  // A font that names no family crashes Qt when a picture records it: such a name (a damaged
  // or hand-made design) falls back to the default font.
  s.Font = QFont(Settings.BarFont.Name.trimmed().isEmpty() ? QStringLiteral("Arial") : Settings.BarFont.Name);
  s.Font.setBold(Settings.BarFont.Style & fsBold);
  s.Font.setItalic(Settings.BarFont.Style & fsItalic);
  s.Font.setUnderline(Settings.BarFont.Style & fsUnderline);
  s.Font.setStrikeOut(Settings.BarFont.Style & fsStrikeOut);
  // The font size is clamped to 1..255 and divided by 20, so a size of 10 gives a scale of 0.5.
  s.FontScale = std::clamp(Settings.BarFont.Size, 1, 255) / 20.0;
  // The angle is passed through; ApplySettings keeps it to 0, 90, 180 or 270.
  s.Angle = Settings.BarAngle;
  return s;
}

// Only the symbology, text, text display and start/stop lines reach the encoder; colours and font
// go through Style at painting.
mc::linear::TLinearSymbol TMCBarcode::Encode(const QString& text) const {
  mc::linear::TLinearOptions o;
  o.Symbology = Settings.Symbology;
  o.Text = text;
  o.ShowText = Settings.ShowText;
  o.StartStopLines = Settings.StartStopLines;
  return mc::linear::EncodeLinear(o);
}

void TMCBarcode::Render() {
  symbols_.Invalidate();
  Repaint();
}

void TMCBarcode::ApplySettings(const TMCBarcodeSettings& settings) {
  Settings = settings;
  // Out-of-range values from a loaded or hand-made design are reset to defaults here rather than
  // rejected.
  if (Settings.Symbology >= mc::linear::kSymbologyCount) Settings.Symbology = 0;
  if (Settings.DataGubun > dgSerial) Settings.DataGubun = dgFixed;
  Settings.NumberWidth = std::clamp(Settings.NumberWidth, 1, 8);
  // Any angle other than 90, 180 or 270 becomes 0.
  if (Settings.BarAngle != 90 && Settings.BarAngle != 180 && Settings.BarAngle != 270) Settings.BarAngle = 0;
  // The end is raised to the start when it is lower.
  if (Settings.SerialEnd < Settings.SerialStart) Settings.SerialEnd = Settings.SerialStart;
  // Applying settings restarts the serial counter at its first value.
  CurrentSerial = Settings.SerialStart;
  // Rebind also renders, so the cached symbol built from the old settings is dropped.
  Rebind();
}

void TMCBarcode::DataSourceChanged() {
  // Without a designer the link is detached, and bound text reads as the placeholder.
  link_->SetDataSet(Designer ? Designer->DataSource() : nullptr);
  Rebind();
}

void TMCBarcode::Rebind() {
  // Only field mode binds a column; other modes clear the field name so record changes do not
  // reach this object through it.
  link_->SetFieldName(Settings.DataGubun == dgField ? Settings.DataField : QString());
  Render();
}

QStringList TMCBarcode::SelectableColumns() const { return BarcodeColumns(*link_); }

bool TMCBarcode::Edit(int mode) {
  // Cancelling the editor gives false; an accepted edit succeeds only if the current text encodes
  // into a non-null picture.
  if (!mc::Editors().Edit(*this, mode)) return false;
  return !Picture().isNull();
}

bool TMCBarcode::CopyStyle(const TMCGraphic& source, int mask) {
  const auto* other = dynamic_cast<const TMCBarcode*>(&source);
  // Only another linear barcode can give its style; any other object is refused.
  if (!other) return false;
  // Mask bits: 1 copies the font name, 2 the size, 4 the style; mask 6, for instance, copies size
  // and style.
  if (mask & 1) Settings.BarFont.Name = other->Settings.BarFont.Name;
  if (mask & 2) Settings.BarFont.Size = other->Settings.BarFont.Size;
  if (mask & 4) Settings.BarFont.Style = other->Settings.BarFont.Style;
  // Re-rendering and marking modified happen only when a font bit is set; a mask without them
  // still answers true.
  if (mask & 7) {
    Render();
    MarkModified();
  }
  return true;
}

void TMCBarcode::RecordArt(TmcCanvas& canvas, std::shared_ptr<const TmcVectorArt> art, long double x, long double y,
                           long double clipAdjustX, long double clipAdjustY) {
  // A text that does not encode prints no symbol, only what the base class printed.
  if (!art) return;
  TmcClipShape outer, inner;
  LabelClip(x, y, clipAdjustX, clipAdjustY, outer, inner);
  PrintArtAt(*this, canvas, std::move(art), x, y, outer, inner);
}

void TMCBarcode::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                       long double clipAdjustY) {
  TMCGraphic::Print(canvas, x, y, clipAdjustX, clipAdjustY);
  // The art is taken before the counter steps, so this copy shows the current serial and the next
  // copy the stepped one.
  std::shared_ptr<const TmcVectorArt> art = symbols_.Art(PrintText());
  if (Settings.DataGubun == dgSerial && AdvanceAfterPrint) StepCounter();
  RecordArt(canvas, std::move(art), x, y, clipAdjustX, clipAdjustY);
}

void TMCBarcode::RecordView(TmcCanvas& canvas) {
  TMCGraphic::Print(canvas, 0, 0, 0, 0);
  // The view uses CurrentText, so a serial barcode shows its starting value rather than the
  // running counter.
  RecordArt(canvas, symbols_.Art(CurrentText()), 0, 0, 0, 0);
}

void TMCBarcode::StepCounter() {
  if (Settings.DataGubun == dgSerial) CurrentSerial += Settings.SerialStep;
}

// ---------------------------------------------------------------------------
// TMCZipBarcode

TMCZipBarcode::TMCZipBarcode() : TMCGraphic(otZipBarcode), link_(std::make_unique<TmcFieldDataLink>()) {
  // The postal barcode always has the fixed kWidth x kHeight size; SetBoundsRect and
  // SetObjectBounds restore it.
  KindCaption = QStringLiteral("우편번호 바코드");
  FWidth = kWidth;
  FHeight = kHeight;
  link_->ActiveChange = [this] { Rebind(); };
  link_->DataChange = [this] {
    // A new record's text is applied only while in field mode with the column bound.
    if (DataGubun == dgField && link_->Bound()) SetZipCode(link_->DisplayText());
  };
  SetZipCode(QStringLiteral("000000"));
}

TMCZipBarcode::~TMCZipBarcode() = default;

int TMCZipBarcode::CheckDigit(const QString& six) {
  int sum = 0;
  // Each character counts as its digit value; SymbolOf passes six digits only.
  for (QChar c : six) sum += c.unicode() - u'0';
  // The sum's complement to the next multiple of ten: "123456" sums to 21, giving 9; a sum of 20
  // gives 0.
  return (10 - sum % 10) % 10;
}

QString TMCZipBarcode::SymbolOf(const QString& text) {
  QString digits;
  // Every non-digit is dropped; then the first six digits are kept and short input is padded with
  // zeros on the right.
  for (QChar c : text)
    if (c >= u'0' && c <= u'9') digits += c;
  digits = digits.left(6);
  while (digits.size() < 6) digits += u'0';
  QString s = QString::number(CheckDigit(digits)) + digits;
  // Check digit first, then the string reversed: "12-345" gives digits "123450", check 5,
  // "5123450", and the symbol "0543215".
  std::reverse(s.begin(), s.end());
  return s;
}

void TMCZipBarcode::SetZipCode(const QString& text) {
  const QString s = SymbolOf(text);
  // An unchanged symbol asks for no repaint.
  if (s == FSymbol) return;
  FSymbol = s;
  Repaint();
}

// Undoes SymbolOf's reversal and drops the leading check digit: "0543215" gives back "123450".
QString TMCZipBarcode::ZipCode() const {
  QString s = FSymbol;
  std::reverse(s.begin(), s.end());
  return s.mid(1);
}

void TMCZipBarcode::SetDataField(const QString& field) {
  DataField = field;
  Rebind();
}

void TMCZipBarcode::SetDataGubun(TmcDataGubun gubun) {
  // The postal barcode has no serial mode; every value other than field becomes fixed.
  DataGubun = gubun == dgField ? dgField : dgFixed;
  Rebind();
}

void TMCZipBarcode::DataSourceChanged() {
  link_->SetDataSet(Designer ? Designer->DataSource() : nullptr);
  Rebind();
}

void TMCZipBarcode::Rebind() {
  // Leaving field mode clears the link's field but keeps the last symbol shown.
  if (DataGubun != dgField) {
    link_->SetFieldName(QString());
    return;
  }
  link_->SetFieldName(DataField);
  // A bound column gives its text; an inactive link resets to zeros, while an active link without
  // the column keeps the symbol as it is.
  if (link_->Bound()) SetZipCode(link_->DisplayText());
  else if (!link_->Active()) SetZipCode(QStringLiteral("000000"));
}

QStringList TMCZipBarcode::SelectableColumns() const { return BarcodeColumns(*link_); }

bool TMCZipBarcode::Edit(int mode) { return mc::Editors().Edit(*this, mode); }

void TMCZipBarcode::SetBoundsRect(const QRect& r) {
  // The base class takes the new position, then width and height are forced back so dragging
  // cannot resize the symbol.
  TMCGraphic::SetBoundsRect(r);
  FWidth = kWidth;
  FHeight = kHeight;
  UpdateBounds();
}

void TMCZipBarcode::SetObjectBounds(long double left, long double top, long double, long double) {
  // The requested width and height are ignored.
  TMCGraphic::SetObjectBounds(left, top, kWidth, kHeight);
}

// Answers false for every key and leaves the size untouched.
bool TMCZipBarcode::KeyResize(int, int, QSize&) const { return false; }

void TMCZipBarcode::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                          long double clipAdjustY) {
  TMCGraphic::Print(canvas, x, y, clipAdjustX, clipAdjustY);
  // Read from the data set itself: the walk moves the records with the objects detached.
  QString symbol = FSymbol;
  // All conditions must hold; otherwise the stored symbol prints, so an unreadable column prints
  // the last shown code.
  if (DataGubun == dgField && link_->DataSet() && link_->DataSet()->Active() && !DataField.isEmpty() &&
      link_->DataSet()->HasColumn(DataField)) {
    symbol = SymbolOf(link_->DataSet()->DisplayText(DataField));
  }
  TmcClipShape outer, inner;
  LabelClip(x, y, clipAdjustX, clipAdjustY, outer, inner);
  const long double x1 = x + FLeft, y1 = y + FTop;
  canvas.LabelZipBarcode(symbol, BarColor, x1, y1, x1 + FWidth, y1 + FHeight, BackColor, Transparent, outer, inner);
}

// ---------------------------------------------------------------------------
// TMC2DBarcode

TMC2DBarcode::TMC2DBarcode()
    : TMCGraphic(ot2DBarcode),
      link_(std::make_unique<TmcFieldDataLink>()),
      symbols_([this](const QString& text, QString* error) {
        // The fixed size used for this encoding is remembered, so UpdateBounds can tell when the
        // cached symbol no longer fits.
        fixedSize_ = FixedSymbolSize();
        return RenderArt(text, error);
      }) {
  Brush.Style = bsClear;
  link_->ActiveChange = [this] { Rebind(); };
  // Only a repaint; the cache is keyed by text, so a new record's text encodes again when next
  // shown.
  link_->DataChange = [this] {
    // The symbol follows the text: a new record's text makes it again when it is next shown.
    if (Settings.D2DataGubun == dg2DField) Repaint();
  };
}

const QPicture& TMC2DBarcode::Picture() const { return symbols_.Picture(CurrentText()); }

const QString& TMC2DBarcode::RenderError() const { return symbols_.Error(CurrentText()); }

QSize TMC2DBarcode::FixedSymbolSize() const {
  // Kinds above 3 share the Maxicode flag. A fitting symbol gives an empty size, which lets
  // DrawingSize take the symbol's own extent.
  if (Settings.FitSize[std::min<int>(Settings.Kind, 3)]) return {};
  // The object's millimetre size in pixels at 96 dots, at least 1 each way.
  return QSize(std::max(1, mc::MmToDevice(FWidth, 96)), std::max(1, mc::MmToDevice(FHeight, 96)));
}

void TMC2DBarcode::UpdateBounds() {
  // Moving keeps the size and the cache; resizing with fitting off changes it and drops the symbol
  // so it is made again for the new size.
  if (FixedSymbolSize() != fixedSize_) symbols_.Invalidate();
  TMCGraphic::UpdateBounds();
}

TMC2DBarcode::~TMC2DBarcode() = default;

QString TMC2DBarcode::DefaultText(int kind) {
  switch (kind) {
    case 1:
      return QStringLiteral("Micro PDF417 2차원 바코드 입니다.");
    case 2:
      return QStringLiteral("Datamatrix 2차원 바코드 입니다.");
    case 3:
      return QStringLiteral("Maxicode 2차원 바코드 입니다.");
    default:
      return QStringLiteral("PDF417 2차원 바코드 입니다.");
  }
}

QString TMC2DBarcode::Text() const {
  // Each kind keeps its own text; any kind other than 1, 2 or 3 uses the PDF417 text.
  switch (Settings.Kind) {
    case 1:
      return Settings.MicroPDF417.Code;
    case 2:
      return Settings.Datamatrix.Code;
    case 3:
      return Settings.Maxicode.Data;
    default:
      return Settings.PDF417.Code;
  }
}

void TMC2DBarcode::SetText(const QString& text) {
  switch (Settings.Kind) {
    case 1:
      Settings.MicroPDF417.Code = text;
      break;
    case 2:
      Settings.Datamatrix.Code = text;
      break;
    case 3:
      Settings.Maxicode.Data = text;
      break;
    default:
      Settings.PDF417.Code = text;
  }
}

QString TMC2DBarcode::CurrentText() const {
  // Field mode reads the current record from the data set, giving the placeholder when the column
  // is unavailable.
  if (Settings.D2DataGubun == dg2DField) return BoundText(*link_, Settings.DataField);
  return Text();
}

QString TMC2DBarcode::PrintText() const { return CurrentText(); }

void TMC2DBarcode::ApplySettings(const TMC2DSettings& settings) {
  Settings = settings;
  // Kinds past the last are reset to PDF417 and unknown data modes to fixed, then Rebind renders.
  if (Settings.Kind >= kKindCount) Settings.Kind = 0;
  if (Settings.D2DataGubun > dg2DField) Settings.D2DataGubun = dg2DFixed;
  Rebind();
}

namespace {

// The size of a symbol's drawing: (right edge + left margin) x (bottom edge + top margin) of
// the symbol, or fixed when it is not empty; empty (with the reason) when there is none.
QSize DrawingSize(QPoint edge, int marginX, int marginY, QSize fixed, QString* error) {
  // The right edge already includes the left margin, so adding it again gives equal margins: edge
  // (120,80) with margins 10 and 5 gives 130x85.
  const QSize size = fixed.isEmpty() ? QSize(edge.x() + marginX, edge.y() + marginY) : fixed;
  if (size.width() <= 0 || size.height() <= 0) {
    // A zero or negative size, e.g. from a nonempty fixed size that is still not positive, is
    // reported as no data.
    if (error) *error = QStringLiteral("There is no data to encode");
    return {};
  }
  return size;
}

// The drawing of a symbol component, recorded once: the background over its size (see
// DrawingSize) and the modules on it. extent answers the symbol's right and bottom edge (or
// why there is none) before anything is painted.
template <typename C, typename Extent>
std::shared_ptr<const TmcVectorArt> ComponentDrawing(C& c, Extent extent, const QColor& back, int marginX, int marginY,
                                                     QSize fixed, QString* error) {
  QPoint edge;
  // The extent is asked first so an encoding error stops before anything is recorded.
  const QString why = extent(edge);
  // The error is always overwritten, so a successful extent clears any earlier message.
  if (error) *error = why;
  if (!why.isEmpty()) return nullptr;
  const QSize size = DrawingSize(edge, marginX, marginY, fixed, error);
  if (size.isEmpty()) return nullptr;
  QPicture picture;
  {
    QPainter p(&picture);
    const QRect all(QPoint(0, 0), size);
    p.fillRect(all, back);
    // The clip keeps modules past a fixed size smaller than the symbol out of the recording.
    p.setClipRect(all);
    c.paintBarcode(p);
  }
  // The bounding rectangle is the full drawing size, background and margins included, which
  // DrawPicture stretches over the target.
  picture.setBoundingRect(QRect(QPoint(0, 0), size));
  return std::make_shared<const PictureArt>(std::move(picture));
}

// The extent of a component learnt by painting it once on a scratch image.
template <typename C>
QString ScratchExtent(C& c, QPoint& edge) {
  // A one-pixel image is enough: the painting only serves to run the component's layout.
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter p(&scratch);
  c.paintBarcode(p);
  // After painting, CurrentX and CurrentY hold the right and bottom edge the component reached.
  edge = {c.CurrentX(), c.CurrentY()};
  return c.LastError();
}

}  // namespace

QPicture TMC2DBarcode::RenderText(const QString& text, QString* error) const {
  // Bypasses the cache and encodes the given text with the current settings each time.
  const std::shared_ptr<const TmcVectorArt> art = RenderArt(text, error);
  return art ? PictureOfArt(*art) : QPicture();
}

std::shared_ptr<const TmcVectorArt> TMC2DBarcode::RenderArt(const QString& text, QString* error) const {
  const TMC2DSettings& s = Settings;
  const QSize fixed = FixedSymbolSize();
  // Empty text is refused before any component is set up, with the same message as an empty
  // drawing.
  if (text.isEmpty()) {
    if (error) *error = QStringLiteral("There is no data to encode");
    return nullptr;
  }
  switch (s.Kind) {
    case 1: {
      const TJMP417& o = s.MicroPDF417;
      TMicroPDF417 c;
      c.Code = text;
      // Each setting is clamped into the range its component takes, so a damaged design cannot ask
      // for an invalid mode, format or size.
      c.PDFMode = static_cast<TMPDFEncoding>(std::min<int>(o.Mode, 2));
      c.preferredFormat = static_cast<TMicroPDF417Formats>(std::min<int>(o.Format, FORMAT_4X44));
      c.BarWidthPixels = std::clamp(o.ModuleWidth, 1, 100);
      c.BarHeightPixels = std::clamp(o.ModuleHeight, 1, 100);
      c.LeftMargin = std::clamp(o.LeftMargin, 0, 1000);
      c.TopMargin = std::clamp(o.TopMargin, 0, 1000);
      c.BackColor = mc::ToQColor(o.BackColor);
      c.BarColor = mc::ToQColor(o.BarColor);
      c.Width = c.Height = 0;
      return ComponentDrawing(c, [&](QPoint& e) { return ScratchExtent(c, e); }, c.BackColor, c.LeftMargin, c.TopMargin,
                              fixed, error);
    }
    case 2: {
      const TJDatamatrix& o = s.Datamatrix;
      TDatamatrix c;
      c.SetCode(text);
      c.SetProcessTilde(o.ProcessTilde);
      c.SetEncoding(static_cast<TEncoding>(std::min<int>(o.Encoding, static_cast<int>(TEncoding::E_AUTO))));
      c.SetPreferredFormat(static_cast<TFormat>(std::min<int>(o.Format, static_cast<int>(TFormat::C16X48))));
      c.SetPixelsDot(std::clamp(o.PixelsDot, 1, 100));
      c.SetMargin(std::clamp(o.Margin, 0, 1000));
      c.SetBackColor(o.BackColor);
      c.SetBarColor(o.BarColor);
      c.SetWidth(0);
      c.SetHeight(0);
      // The grid tells the extent without painting: the symbol is encoded once.
      c.Prepare();
      if (c.Grid().Empty()) {
        // The component's own error is used when it gave one; otherwise a generic one.
        if (error)
          *error = c.LastError().isEmpty() ? QStringLiteral("The text cannot be encoded") : c.LastError();
        return nullptr;
      }
      // Cleared before DrawingSize, which writes an error only when the size is empty.
      if (error) error->clear();
      const int pd = c.PixelsDot(), margin = c.Margin();
      // The edge is margin plus the grid's width in pixels, so the natural size is two margins
      // plus the grid: margin 10, 20 columns, 4 per module gives 100.
      const QSize size = DrawingSize({margin + c.Grid().Cols * pd, margin + c.Grid().Rows * pd}, margin, margin, fixed, error);
      if (size.isEmpty()) return nullptr;
      return std::make_shared<const DatamatrixArt>(c.Grid(), margin, pd, mc::ToQColor(o.BackColor),
                                                   mc::ToQColor(o.BarColor), size);
    }
    case 3: {
      const TJMaxicode& o = s.Maxicode;
      mc::TMaxicode c;
      c.setData(text);
      c.setMode(o.Mode);
      c.setCountry(o.Country);
      c.setZipCode(o.ZipCode);
      c.setServiceClass(o.ServiceClass);
      c.setNumberOfCodes(o.NumberOfCodes);
      c.setPositionOfCode(o.PositionOfCode);
      c.setProcessTilde(o.ProcessTilde);
      // Resolution is kept within 50..1200.
      c.setResolution(std::clamp(o.Resolution, 50, 1200));
      c.setLeftMargin(std::clamp(o.LeftMargin, 0, 1000));
      c.setTopMargin(std::clamp(o.TopMargin, 0, 1000));
      c.setBackColor(mc::ToQColor(o.BackColor));
      c.setBarColor(mc::ToQColor(o.BarColor));
      c.setSize(1, 1);
      return ComponentDrawing(c, [&](QPoint& e) { return ScratchExtent(c, e); }, c.BackColor(), c.LeftMargin(),
                              c.TopMargin(), fixed, error);
    }
    default: {
      const TJP417& o = s.PDF417;
      TPDF417 c;
      c.Code = text;
      c.PDFMode = static_cast<TPDFEncoding>(std::min<int>(o.Mode, 2));
      c.PDFECLevel = std::clamp(o.ECLevel, 0, 8);
      c.PDFTruncated = o.Truncated;
      c.PDFRows = std::clamp(o.Rows, 0, 90);
      c.PDFColumns = o.Columns;
      c.BarWidthPixels = std::clamp(o.ModuleWidth, 1, 100);
      c.BarHeightPixels = std::clamp(o.ModuleHeight, 1, 100);
      c.LeftMargin = std::clamp(o.LeftMargin, 0, 1000);
      c.TopMargin = std::clamp(o.TopMargin, 0, 1000);
      c.BackColor = mc::ToQColor(o.BackColor);
      c.BarColor = mc::ToQColor(o.BarColor);
      c.Width = c.Height = 0;
      return ComponentDrawing(c, [&](QPoint& e) { return ScratchExtent(c, e); }, c.BackColor, c.LeftMargin, c.TopMargin,
                              fixed, error);
    }
  }
}

void TMC2DBarcode::Render() {
  symbols_.Invalidate();
  Repaint();
}

void TMC2DBarcode::DataSourceChanged() {
  link_->SetDataSet(Designer ? Designer->DataSource() : nullptr);
  Rebind();
}

void TMC2DBarcode::Rebind() {
  link_->SetFieldName(Settings.D2DataGubun == dg2DField ? Settings.DataField : QString());
  Render();
}

QStringList TMC2DBarcode::SelectableColumns() const { return BarcodeColumns(*link_); }

bool TMC2DBarcode::Edit(int mode) { return mc::Editors().Edit(*this, mode); }

void TMC2DBarcode::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                         long double clipAdjustY) {
  TMCGraphic::Print(canvas, x, y, clipAdjustX, clipAdjustY);
  // The reference points into the cache; it stays valid here since nothing encodes again before
  // printing.
  const std::shared_ptr<const TmcVectorArt>& art = symbols_.Art(PrintText());
  // A text that fails to encode prints only what the base class printed.
  if (!art) return;
  TmcClipShape outer, inner;
  LabelClip(x, y, clipAdjustX, clipAdjustY, outer, inner);
  PrintArtAt(*this, canvas, art, x, y, outer, inner);
}
