/*
 * Keeps the recorded pages, the paper and the one routine that draws a page for screen, printer,
 * PDF and images. Pages live in pages_, after handedOver_ pages already given to a streaming sink
 * and freed, so page n sits at index n - handedOver_ - 1 and every lookup refuses freed numbers.
 * The paper is held in hundredths of a millimetre, already turned to the orientation, and
 * PaperPixels converts it to device pixels. DrawPage serves RenderToPicture, PrintPages and
 * PageImage, while SavePdf and SavePngs hand pages one at a time to the outputs of mcPageOutput.
 */
#include "page/mcPreview.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QTime>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPdfWriter>
#include <QtGui/QPicture>
#include <algorithm>
#include <cmath>

#include "base/Messages.h"
#include "page/mcPageOutput.h"

TmcPreview::TmcPreview(QObject* parent) : QObject(parent), canvas_(std::make_unique<TmcCanvas>(*this)) {
  state_ = mcCreating;
  pages_.push_back(std::make_unique<TmcPage>(*this, 1));
  ApplyPaper();
  state_ = mcIdle;
}

TmcPreview::~TmcPreview() = default;

// --- pages ---------------------------------------------------------------------

void TmcPreview::ShowError(const QString& message) const {
  mc::Messages().Error(QStringLiteral("TmcPreview Error...\n\n") + message);
}

// Example: after three pages were handed over, pages_ holds page 4 at index 0; Page(4) answers it,
// and Page(3) shows the error and answers the current page.
TmcPage& TmcPreview::Page(int n) {
  if (n <= handedOver_ || n > PageCount()) {
    ShowError(QStringLiteral("Page is out of range."));
    return CurrentPage();
  }
  return *pages_[n - handedOver_ - 1];
}

const TmcPage& TmcPreview::Page(int n) const { return const_cast<TmcPreview*>(this)->Page(n); }

// Pages are popped one at a time with a CanvasChange for each; the streaming counters are reset
// but sink_ is left as it is.
void TmcPreview::Clear() {
  while (!pages_.empty()) {
    pages_.pop_back();
    Q_EMIT CanvasChange();
  }
  handedOver_ = 0;
  streamFailed_ = false;
  pages_.push_back(std::make_unique<TmcPage>(*this, 1));
  current_ = 0;
  viewPage_ = 1;
  Q_EMIT PageChange(1);
  Q_EMIT Cleared();
}

void TmcPreview::NewPage() {
  if (sink_) {
    // The page is complete: out it goes, and its objects with it.
    const int n = PageCount();
    // After the first failure, later pages are no longer offered and are freed unwritten. Example:
    // handedOver_ 2 and one page give n = 3; afterwards handedOver_ is 3, pages_ is empty, and
    // page 4 is pushed at index 0.
    if (!streamFailed_ && !sink_(n)) streamFailed_ = true;
    pages_.clear();
    handedOver_ = n;
    current_ = 0;
  }
  pages_.push_back(std::make_unique<TmcPage>(*this, PageCount() + 1));
  GoToPage(PageCount());
  Q_EMIT NewPageAdded();
}

void TmcPreview::BeginStreaming(TPageSink sink) {
  sink_ = std::move(sink);
  streamFailed_ = false;
}

bool TmcPreview::EndStreaming() {
  if (!sink_) return !streamFailed_;
  const int n = PageCount();
  // The page being recorded is handed over only if NewPage has not already done so; it stays in
  // pages_ and can still be viewed. pageTotal_ is reset so {NUMPAGES} counts the pages again.
  if (!streamFailed_ && n > handedOver_ && !sink_(n)) streamFailed_ = true;
  sink_ = nullptr;
  pageTotal_ = 0;
  return !streamFailed_;
}

void TmcPreview::GoToPage(int n) {
  if (n <= handedOver_ || n > PageCount()) {
    ShowError(QStringLiteral("Page is out of range."));
    return;
  }
  current_ = n - handedOver_ - 1;
  viewPage_ = n;
  Q_EMIT PageChange(n);
}

void TmcPreview::FirstPage() {
  if (viewPage_ != 1) GoToPage(std::max(1, handedOver_ + 1));
}

void TmcPreview::PrevPage() {
  if (viewPage_ > handedOver_ + 1) GoToPage(viewPage_ - 1);
}

void TmcPreview::NextPage() {
  if (viewPage_ < PageCount()) GoToPage(viewPage_ + 1);
}

void TmcPreview::LastPage() {
  if (viewPage_ != PageCount()) GoToPage(PageCount());
}

// --- paper ---------------------------------------------------------------------

QSize TmcPreview::PaperHundredths(TmcPaperSize size) {
  // Sizes are portrait except C5, which is wider than high; ApplyPaper turns every named size to
  // the orientation. Custom has no fixed size and answers 0 x 0.
  switch (size) {
    case TmcPaperSize::A3:
      return {29700, 42000};
    case TmcPaperSize::A4:
      return {21000, 29700};
    case TmcPaperSize::A5:
      return {14800, 21000};
    case TmcPaperSize::A6:
      return {10500, 14800};
    case TmcPaperSize::B4:
      return {25700, 36400};
    case TmcPaperSize::B5:
      return {17600, 25000};
    case TmcPaperSize::C5:
      return {22900, 16300};
    case TmcPaperSize::Legal:
      return {21590, 35560};
    case TmcPaperSize::Letter:
      return {21590, 27940};
    case TmcPaperSize::Custom:
      break;
  }
  return {0, 0};
}

TmcPaperSize TmcPreview::PaperForSheetCode(const QString& code) {
  if (code == QLatin1String("A3")) return TmcPaperSize::A3;
  if (code == QLatin1String("A4")) return TmcPaperSize::A4;
  if (code == QLatin1String("A5")) return TmcPaperSize::A5;
  if (code == QLatin1String("A6")) return TmcPaperSize::A6;
  if (code == QLatin1String("B4")) return TmcPaperSize::B4;
  if (code == QLatin1String("B5")) return TmcPaperSize::B5;
  // The A and B codes must match exactly, while only LEGAL and LETTER ignore case; C5 is never
  // chosen.
  const QString upper = code.toUpper();
  if (upper == QLatin1String("LEGAL")) return TmcPaperSize::Legal;
  if (upper == QLatin1String("LETTER")) return TmcPaperSize::Letter;
  return TmcPaperSize::A4;
}

void TmcPreview::SetSheetPaper(const QString& sheetCode, long double widthMm, long double heightMm) {
  if (!(widthMm > 0) || !(heightMm > 0) || !std::isfinite(static_cast<double>(widthMm)) ||
      !std::isfinite(static_cast<double>(heightMm))) {
    SetPaperSize(PaperForSheetCode(sheetCode));
    return;
  }
  const TmcPaperSize named = PaperForSheetCode(sheetCode);
  const QSize s = PaperHundredths(named);
  const long double w = std::min(widthMm, heightMm), h = std::max(widthMm, heightMm);
  // A named paper is taken when the sheet really has its size (within half a millimetre)
  // and stands upright; a sheet wider than high keeps its own custom page.
  if (widthMm <= heightMm && std::abs(static_cast<double>(w * 100 - s.width())) <= 50 &&
      std::abs(static_cast<double>(h * 100 - s.height())) <= 50) {
    SetPaperSize(named);
    return;
  }
  SetPageSize(ucMillimeters, widthMm, heightMm);
}

// Custom sizes are stored unturned and swapped for landscape; named sizes are swapped whenever
// their order disagrees with the orientation, so A4 in landscape gives 29700 x 21000.
void TmcPreview::ApplyPaper() {
  std::int32_t w = 0, h = 0;
  if (paperSize_ == TmcPaperSize::Custom) {
    w = mc::ToHundredths(customWidth_, ucMillimeters);
    h = mc::ToHundredths(customHeight_, ucMillimeters);
    if (orientation_ == mcLandscape) std::swap(w, h);
  } else {
    const QSize s = PaperHundredths(paperSize_);
    w = s.width();
    h = s.height();
    if ((orientation_ == mcPortrait && w > h) || (orientation_ == mcLandscape && w < h)) std::swap(w, h);
  }
  paperWidth_.SetValue(w);
  paperHeight_.SetValue(h);
  Q_EMIT PageSizeChange();
}

void TmcPreview::SetPaperSize(TmcPaperSize size) {
  paperSize_ = size;
  ApplyPaper();
}

void TmcPreview::SetOrientation(TmcOrientation orientation) {
  orientation_ = orientation;
  if (paperSize_ == TmcPaperSize::Custom) {
    ApplyPaper();
    return;
  }
  // Named papers swap only when the order does not match the orientation yet.
  std::int32_t w = paperWidth_.Value(), h = paperHeight_.Value();
  if ((orientation_ == mcPortrait && w > h) || (orientation_ == mcLandscape && w < h)) {
    paperWidth_.SetValue(h);
    paperHeight_.SetValue(w);
    Q_EMIT PageSizeChange();
  }
}

void TmcPreview::SetPageSize(TmcUnitCode units, long double width, long double height) {
  // Both sides pass through whole hundredths of a millimetre, so any unit is stored in millimetres
  // at that precision.
  customWidth_ = mc::FromHundredths(mc::ToHundredths(width, units), ucMillimeters);
  customHeight_ = mc::FromHundredths(mc::ToHundredths(height, units), ucMillimeters);
  paperSize_ = TmcPaperSize::Custom;
  ApplyPaper();
}

QSize TmcPreview::PaperPixels(int ppi) const {
  // Hundredths of a millimetre over 2540 give inches: A4 at 300 ppi is 21000 / 2540 x 300 = 2480.3
  // and 29700 / 2540 x 300 = 3507.9, so 2480 x 3508 pixels.
  auto px = [ppi](std::int32_t v) { return mc::ClampInt32(mc::Round(v / 2540.0L * ppi)); };
  return {px(paperWidth_.Value()), px(paperHeight_.Value())};
}

// --- page fields -----------------------------------------------------------------

QString TmcPreview::ExpandPageFields(const QString& text, int pageNumber) const {
  if (!text.contains(QLatin1Char('{'))) return text;
  QString s = text;
  const auto replaceAll = [&s](const QString& marker, const QString& value) {
    // Repeats while the marker is left; a value that rebuilds the marker cannot loop.
    for (int guard = 0; guard < 16 && s.contains(marker); ++guard) s.replace(marker, value);
  };
  if (s.contains(QLatin1String("{DATE}")))
    replaceAll(QStringLiteral("{DATE}"), QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
  if (s.contains(QLatin1String("{TIME}")))
    replaceAll(QStringLiteral("{TIME}"), QTime::currentTime().toString(QStringLiteral("hh:mm")));
  replaceAll(QStringLiteral("{PAGE}"), QString::number(pageNumber));
  // While streaming, PageCount stops at the page being recorded, so the total given by
  // SetPageTotal is shown when it is set.
  replaceAll(QStringLiteral("{NUMPAGES}"), QString::number(pageTotal_ > 0 ? pageTotal_ : PageCount()));
  return s;
}

// --- drawing ---------------------------------------------------------------------

namespace {

QPainterPath ClipShapePath(const TmcClipShape& c, int ppi, QPoint offset) {
  auto dev = [ppi](long double mm) { return mc::MmToDevice(mm, ppi); };
  // Corners become device pixels relative to the painter's origin and are normalized, so reversed
  // corners still give a proper rectangle.
  const int x1 = dev(c.X1) - offset.x(), y1 = dev(c.Y1) - offset.y();
  const int x2 = dev(c.X2) - offset.x(), y2 = dev(c.Y2) - offset.y();
  const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
  QPainterPath path;
  if (c.Kind == ckEllipse) {
    path.addEllipse(r);
  } else {
    const int ew = 2 * dev(c.RoundWidth), eh = 2 * dev(c.RoundHeight);
    if (ew <= 0 || eh <= 0)
      path.addRect(r);
    else
      path.addRoundedRect(r, ew / 2.0, eh / 2.0, Qt::AbsoluteSize);
  }
  return path;
}

bool IsPlainRect(const TmcClipShape& c) {
  return c.Kind == ckRoundRect && (c.RoundWidth <= 0 || c.RoundHeight <= 0);
}

}  // namespace

bool TmcPreview::ApplyClip(QPainter& painter, const TmcBaseObject& object, int ppi, QPoint offset) const {
  const QSize paper = PaperPixels(ppi);
  const QRect paperRect(-offset.x(), -offset.y(), paper.width(), paper.height());
  if (object.OuterClip().Kind == ckNone) {
    // Unclipped content still stays on the paper.
    painter.setClipRect(paperRect);
    return false;
  }
  // A hole is cut only when inner clipping is on and the object has an inner shape; otherwise the
  // outer shape or the paper alone limits drawing.
  const bool cutHole = ClippingInner && object.InnerClip().Kind != ckNone;
  if (!cutHole) {
    if (!ClippingOuter) {
      painter.setClipRect(paperRect);
    } else if (IsPlainRect(object.OuterClip())) {
      // A plain rectangle is kept within the paper; the path clip of the other shapes is not
      // intersected with it.
      const QRect r = ClipShapePath(object.OuterClip(), ppi, offset).boundingRect().toRect();
      painter.setClipRect(r.intersected(paperRect));
    } else {
      painter.setClipPath(ClipShapePath(object.OuterClip(), ppi, offset));
    }
    return true;
  }
  QPainterPath region;
  if (ClippingOuter)
    region = ClipShapePath(object.OuterClip(), ppi, offset);
  else
    region.addRect(paperRect);
  // The region is the outer shape, or the whole paper when outer clipping is off, minus the inner
  // shape.
  region = region.subtracted(ClipShapePath(object.InnerClip(), ppi, offset));
  painter.setClipPath(region);
  return true;
}

void TmcPreview::DrawHeaderFooter(QPainter& p, const TmcHeaderFooter& hf, bool header, int pageNumber, int ppi,
                                  QPoint offset) const {
  const QSize paper = PaperPixels(ppi);
  const int left = mc::MmToDevice(Margins.Left, ppi);
  const int right = paper.width() - mc::MmToDevice(Margins.Right, ppi);
  const QFont font = hf.Font.ToQFont(ppi);
  p.setFont(font);
  const QFontMetrics metrics = p.fontMetrics();
  const QString text = ExpandPageFields(hf.Caption, pageNumber);
  const int tw = metrics.horizontalAdvance(text);
  // Centred example: margins at 100 and 900 pixels and a caption 200 wide give x = 100 + (900 -
  // 200 - 100) / 2 = 400.
  int x = left;
  if (hf.Alignment == taRightJustify)
    x = right - tw;
  else if (hf.Alignment == taCenter)
    x = left + (right - tw - left) / 2;
  x -= offset.x();
  const int blank = metrics.height();
  // The header's top sits on the top margin; the footer's text sits one line height above the
  // bottom margin, and drawText below adds the ascent to reach the baseline.
  const int y = header ? mc::MmToDevice(Margins.Top, ppi) : paper.height() - mc::MmToDevice(Margins.Bottom, ppi) - blank;
  p.setBrush(Qt::NoBrush);
  p.setPen(mc::ToQColor(hf.Font.Color));
  p.drawText(QPoint(x, y - offset.y() + metrics.ascent()), text);
  if (hf.ShowLine) {
    const int screen = std::max(1, mc::PixelsPerInch());
    // The pen width is in screen pixels and is scaled to the device: width 2 on a 96 ppi screen at
    // 300 ppi gives 6.25, rounded to 6, and never less than 1.
    const int w = std::max<int>(1, static_cast<int>(mc::Round(static_cast<long double>(ppi) / screen * hf.Pen.Width)));
    p.setPen(QPen(mc::ToQColor(hf.Pen.Color), w));
    const int ly = (header ? y + blank : y) - offset.y();
    p.drawLine(QPoint(left - offset.x(), ly), QPoint(right - offset.x(), ly));
  }
}

void TmcPreview::DrawPage(QPainter& painter, int pageNumber, int ppi, QPoint offset, TmcDrawTarget target) const {
  const TmcPage& page = Page(pageNumber);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // The objects of one label follow each other with the same clip shapes: the clip is
  // built once for them (a label with a hole costs a region subtraction).
  const TmcBaseObject* clipped = nullptr;
  for (const auto& object : page.Objects) {
    if (target == TmcDrawTarget::Printer && object->CuttingLine && !PrintCuttingLine) continue;
    // The clip is rebuilt only when the object shares neither the last clipped object's Clips nor
    // equal shapes; skipped cutting lines leave the current clip unchanged.
    if (ClippingEnabled &&
        !(clipped && (clipped->Clips == object->Clips || (clipped->OuterClip() == object->OuterClip() &&
                                                          clipped->InnerClip() == object->InnerClip())))) {
      ApplyClip(painter, *object, ppi, offset);
      clipped = object.get();
    }
    painter.save();
    object->Draw(painter, ppi, *this, offset);
    painter.restore();
  }
  // Clipping is switched off so the header and footer are not cut by the last object's clip.
  painter.setClipping(false);
  if (Header.Visible) DrawHeaderFooter(painter, Header, true, page.PageNumber, ppi, offset);
  if (Footer.Visible) DrawHeaderFooter(painter, Footer, false, page.PageNumber, ppi, offset);
  painter.restore();
}

void TmcPreview::RenderToPicture(int pageNumber, QPicture& picture, int ppi) const {
  // The picture is bounded by the paper so that even an empty page keeps the paper's size; it is
  // drawn as a Screen target, so cutting lines show.
  picture = QPicture();
  const QSize paper = PaperPixels(ppi);
  picture.setBoundingRect(QRect(QPoint(0, 0), paper));
  QPainter p(&picture);
  DrawPage(p, pageNumber, ppi, QPoint(0, 0), TmcDrawTarget::Screen);
}

int TmcPreview::PrintPages(QPagedPaintDevice& device, QPainter& painter, int ppi, QPoint offset, int fromPage,
                           int toPage, const std::function<bool(int, int)>& progress) {
  fromPage = std::max(1, fromPage);
  toPage = std::min(PageCount(), toPage);
  if (fromPage > toPage) return 0;
  Printing = true;
  int printed = 0;
  const int copies = std::max(1, PrintCopies);
  bool stop = false;
  // newPage separates pages and copies but never follows the last one. Example: pages 2 to 3 with
  // two copies print 2, 3, 2, 3 and answer 4.
  for (int copy = 1; copy <= copies && !stop; ++copy) {
    if (copy > 1) device.newPage();
    for (int n = fromPage; n <= toPage; ++n) {
      DrawPage(painter, n, ppi, offset, TmcDrawTarget::Printer);
      ++printed;
      if (n < toPage) device.newPage();
      // The total reported is PageCount, not the number of pages this run will print.
      if (progress && !progress(printed, PageCount())) {
        stop = true;
        break;
      }
    }
  }
  Printing = false;
  return printed;
}

bool TmcPreview::SavePdf(const QString& fileName, QString* error, int resolution) {
  // Stops at the first page that fails; when Finish is not reached or fails, the destructor of out
  // removes the temporary file.
  mc::TPdfOutput out(*this, fileName, resolution);
  bool ok = out.Begin();
  for (int n = 1; ok && n <= PageCount(); ++n) ok = out.WritePage(n);
  ok = ok && out.Finish();
  if (!ok && error) *error = out.Error();
  return ok;
}

QImage TmcPreview::PageImage(int pageNumber, int dpi, TmcDrawTarget target) const {
  const QSize size = PaperPixels(dpi);
  // An empty paper or one above 400 million pixels is refused before allocating; TPngOutput
  // reports the resulting null image as too large.
  if (size.isEmpty() || static_cast<long long>(size.width()) * size.height() > 400LL * 1000 * 1000) return {};
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull()) return {};
  image.fill(Qt::white);
  // Dots per metre from dots per inch: 300 / 0.0254 = 11811.02, stored as 11811.
  const int dpm = static_cast<int>(mc::Round(dpi / 0.0254L));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  QPainter painter(&image);
  const bool printing = Printing;
  const_cast<TmcPreview*>(this)->Printing = target == TmcDrawTarget::Printer;
  DrawPage(painter, pageNumber, dpi, QPoint(0, 0), target);
  const_cast<TmcPreview*>(this)->Printing = printing;
  return image;
}

bool TmcPreview::SavePngs(const QString& folder, int dpi, QString* error, QStringList* written) {
  mc::TPngOutput out(*this, folder, dpi);
  bool ok = out.Begin();
  for (int n = 1; ok && n <= PageCount(); ++n) ok = out.WritePage(n);
  // Finish runs even after a failed page so the workers are waited for and written pages removed;
  // placing it first keeps a false ok from short-circuiting it.
  ok = out.Finish() && ok;
  if (!ok && error) *error = out.Error();
  if (ok && written) written->append(out.Written());
  return ok;
}
