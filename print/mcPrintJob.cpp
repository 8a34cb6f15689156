/*
 * Chooses the paper a page prints on and sends a preview's recorded pages to a CUPS queue, or into
 * a PDF file instead. ChooseMedia works only on the list QueueMedia reads through Qt. The queue
 * helpers ask CUPS directly for destinations, state and messages, and keep the chosen printer in
 * the settings. TPrintDocument must be used as Begin, then WritePage for each page, then Finish.
 * It sets the preview's Printing flag while it runs and restores the earlier value in Finish or in
 * its destructor. PrintPreviewPages drives that sequence over a clamped page range and reports the
 * result.
 */
#include "print/mcPrintJob.h"

#include <cups/cups.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <memory>

#include "base/Settings.h"
#include "page/mcPageOutput.h"
#include "page/mcPreview.h"

namespace mc {

namespace {

// Sizes agree within a millimetre: queues give whole points (28 mm = 79.4 pt is "w79").
constexpr double kMatchMm = 1.0;

// Sizes within kMatchMm count as equal; for example, a queue's 79 pt (about 27.9 mm) matches a 28
// mm page.
bool Near(double a, double b) { return std::abs(a - b) <= kMatchMm; }

// Lengths in messages and custom media keys: one decimal, a point, no separators.
QString Mm(double v) {
  // Drops a trailing ".0", so 28.0 gives "28" and 27.87 gives "27.9".
  QString t = QString::number(v, 'f', 1);
  if (t.endsWith(QLatin1String(".0"))) t.chop(2);
  return t;
}

}  // namespace

TMediaChoice ChooseMedia(double pageWidth, double pageHeight, const TMediaList& media, const QString& preferredKey,
                         const QString& queueName) {
  TMediaChoice c;
  // The negated comparisons also reject NaN, because NaN > 0 is false; isfinite rejects
  // infinities.
  if (!(pageWidth > 0) || !(pageHeight > 0) || !std::isfinite(pageWidth) || !std::isfinite(pageHeight)) {
    c.Error = QStringLiteral("The page has no size.");
    return c;
  }
  // The choice takes the media's key and the size the queue gives, not the page's size, so Width
  // and Height describe the paper as the queue holds it.
  auto take = [&c](const TMedia& m, bool landscape, bool exact) {
    c.Ok = true;
    c.Key = m.Key;
    c.Width = m.Width;
    c.Height = m.Height;
    c.Landscape = landscape;
    c.Exact = exact;
  };
  // 1. The queue's own media of the page's size, as it stands or turned.
  for (const TMedia& m : media.Sizes)
    if (Near(m.Width, pageWidth) && Near(m.Height, pageHeight)) {
      take(m, false, true);
      return c;
    }
  // Turned match: a 100 x 62 page on a queue's 62 x 100 media is taken with Landscape set.
  for (const TMedia& m : media.Sizes)
    if (Near(m.Width, pageHeight) && Near(m.Height, pageWidth)) {
      take(m, true, true);
      return c;
    }
  // 2. A custom size of the page's own size (upright, as rolls feed).
  const double shortSide = std::min(pageWidth, pageHeight), longSide = std::max(pageWidth, pageHeight);
  // A custom size is always named short side first, so a 100 x 62 page asks for "Custom.62x100mm"
  // and is marked landscape. A zero maximum means no upper limit; minimums of zero always pass.
  if (media.Custom) {
    const bool fits = (media.MaxWidth <= 0 || shortSide <= media.MaxWidth + kMatchMm) &&
                      (media.MaxHeight <= 0 || longSide <= media.MaxHeight + kMatchMm) &&
                      shortSide + kMatchMm >= media.MinWidth && longSide + kMatchMm >= media.MinHeight;
    if (fits) {
      TMedia m{QStringLiteral("Custom.%1x%2mm").arg(Mm(shortSide), Mm(longSide)), QString(), shortSide, longSide};
      take(m, pageWidth > pageHeight, true);
      return c;
    }
  }
  // 3. A larger media that holds the page (drawn from the corner, not scaled).
  auto holds = [&](const TMedia& m, bool& landscape) {
    // Upright is tried before turned, so a media that holds the page both ways is used upright.
    if (m.Width + kMatchMm >= pageWidth && m.Height + kMatchMm >= pageHeight) {
      landscape = false;
      return true;
    }
    if (m.Width + kMatchMm >= pageHeight && m.Height + kMatchMm >= pageWidth) {
      landscape = true;
      return true;
    }
    return false;
  };
  bool landscape = false;
  // The preferred media counts only here, after the exact and custom steps; an empty key skips
  // this loop.
  for (const TMedia& m : media.Sizes)
    if (!preferredKey.isEmpty() && m.Key == preferredKey && holds(m, landscape)) {
      take(m, landscape, false);
      return c;
    }
  const TMedia* best = nullptr;
  bool bestLandscape = false;
  // Picks the smallest area that holds the page; with equal areas the strict comparison keeps the
  // earlier entry.
  for (const TMedia& m : media.Sizes) {
    bool l = false;
    if (holds(m, l) && (!best || m.Width * m.Height < best->Width * best->Height)) {
      best = &m;
      bestLandscape = l;
    }
  }
  if (best) {
    take(*best, bestLandscape, false);
    return c;
  }
  // An empty offer gets its own message, so it is not reported as a page that is too large.
  if (media.Sizes.isEmpty() && !media.Custom) {
    c.Error = QStringLiteral("The printer \"%1\" offers no paper sizes.").arg(queueName);
    return c;
  }
  c.Error = QStringLiteral("The page of this sheet (%1 x %2 mm) is larger than any paper the printer \"%3\" offers.")
                .arg(Mm(pageWidth), Mm(pageHeight), queueName);
  return c;
}

// --- print queues ---------------------------------------------------------------------------------

QString PrintServerName() { return QString::fromLocal8Bit(cupsServer()); }

bool PrintServerReachable() {
  // Only checks that a connection opens within five seconds; the connection is closed at once.
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
  if (!http) return false;
  httpClose(http);
  return true;
}

QStringList PrintQueues() {
  cups_dest_t* dests = nullptr;
  // The destination array is freed right after the names are copied out of it.
  const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  QStringList names;
  QString def;
  for (int i = 0; i < n; ++i) {
    // Instances are skipped, so each queue is listed once under its plain name.
    if (dests[i].instance) continue;
    const QString name = QString::fromLocal8Bit(dests[i].name);
    if (dests[i].is_default) def = name;
    names << name;
  }
  cupsFreeDests(n, dests);
  // Sorts case-insensitively first, then moves the default queue to the front.
  names.sort(Qt::CaseInsensitive);
  if (!def.isEmpty()) {
    names.removeAll(def);
    names.prepend(def);
  }
  return names;
}

QString DefaultPrintQueue() {
  // A null name asks CUPS for the default destination.
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) return {};
  const QString name = QString::fromLocal8Bit(dest->name);
  cupsFreeDests(1, dest);
  return name;
}

TQueueState QueueState(const QString& queue) {
  TQueueState s;
  if (queue.isEmpty()) return s;
  // The encoded name is kept because the IPP request below needs it after the destination is
  // freed.
  const QByteArray name = queue.toLocal8Bit();
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
  if (!dest) return s;
  s.Exists = true;
  auto option = [dest](const char* key) {
    const char* v = cupsGetOption(key, dest->num_options, dest->options);
    return v ? QString::fromUtf8(v) : QString();
  };
  // A missing "printer-is-accepting-jobs" option leaves the queue accepting; only the literal text
  // "false" closes it.
  s.Stopped = option("printer-state") == QLatin1String("5");
  s.Accepting = option("printer-is-accepting-jobs") != QLatin1String("false");
  s.Message = option("printer-state-message");
  // The option lambda reads from dest, so it must not be called after this free.
  cupsFreeDests(1, dest);
  // Asks the server only when there is no message yet and the queue is stopped or not accepting.
  if (s.Message.isEmpty() && (s.Stopped || !s.Accepting)) {
    // The reason a queue was stopped or closed is the server's, asked for on its own.
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     name.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    const char* wanted[] = {"printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
    // cupsDoRequest consumes the request, so only the response is deleted here.
    if (ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")) {
      if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        s.Message = QString::fromUtf8(ippGetString(a, 0, nullptr));
      ippDelete(response);
    }
  }
  return s;
}

QString QueueProblem(const QString& queue) {
  // An empty name here means no queue was found, neither a chosen nor a default one.
  if (queue.isEmpty()) return QStringLiteral("No printer is set up on this computer.");
  const TQueueState s = QueueState(queue);
  const QString reason = s.Message.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(s.Message);
  // For a missing queue, an unreachable server is reported first, then an unknown name.
  if (!s.Exists) {
    if (!PrintServerReachable())
      return QStringLiteral("The print server (%1) cannot be reached.").arg(PrintServerName());
    return QStringLiteral("There is no printer \"%1\".").arg(queue);
  }
  if (s.Stopped) return QStringLiteral("The printer \"%1\" is stopped%2.").arg(queue, reason);
  if (!s.Accepting) return QStringLiteral("The printer \"%1\" does not accept jobs%2.").arg(queue, reason);
  return {};
}

TMediaList QueueMedia(const QString& queue) {
  TMediaList list;
  const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
  if (info.isNull()) return list;
  for (const QPageSize& size : info.supportedPageSizes()) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    list.Sizes.push_back({size.key(), size.name(), mm.width(), mm.height()});
  }
  list.Custom = info.supportsCustomPageSizes();
  // Qt gives the physical limits in points; 72 points are 25.4 mm.
  const double ptToMm = 25.4 / 72.0;
  const QPageSize min = info.minimumPhysicalPageSize(), max = info.maximumPhysicalPageSize();
  // An invalid size leaves the limit at zero, which ChooseMedia reads as unknown.
  if (min.isValid()) {
    list.MinWidth = min.sizePoints().width() * ptToMm;
    list.MinHeight = min.sizePoints().height() * ptToMm;
  }
  if (max.isValid()) {
    list.MaxWidth = max.sizePoints().width() * ptToMm;
    list.MaxHeight = max.sizePoints().height() * ptToMm;
  }
  return list;
}

TPrinterChoice LoadPrinterChoice() {
  TSettings s;
  TPrinterChoice c;
  // Keys that are absent leave empty strings, which mean the default queue.
  if (s.Exists(QStringLiteral("PrinterName"))) c.Printer = s.ReadString(QStringLiteral("PrinterName"));
  if (s.Exists(QStringLiteral("PrinterMedia"))) c.Media = s.ReadString(QStringLiteral("PrinterMedia"));
  return c;
}

void SavePrinterChoice(const TPrinterChoice& choice) {
  TSettings s;
  s.WriteString(QStringLiteral("PrinterName"), choice.Printer);
  s.WriteString(QStringLiteral("PrinterMedia"), choice.Media);
  s.Sync();
}

QString ChosenQueue() {
  const TPrinterChoice c = LoadPrinterChoice();
  // Each call asks the server again whether the chosen queue still exists.
  if (!c.Printer.isEmpty() && QueueState(c.Printer).Exists) return c.Printer;
  return DefaultPrintQueue();
}

// --- the job ------------------------------------------------------------------------------------

struct TPrintDocument::TPrivate {
  TmcPreview& preview;
  TPrintRequest request;
  TPrintResult result;
  std::unique_ptr<QTemporaryFile> file;
  std::unique_ptr<QPdfWriter> writer;
  std::unique_ptr<TPdfOutput> pdf;  // a PDF file instead of a queue
  QPainter painter;
  bool begun = false, finished = false, printing = false;
  TPrivate(TmcPreview& p, TPrintRequest r) : preview(p), request(std::move(r)) {}
  // Keeps only the first error and always returns false, so callers can write "return ok ||
  // d.Fail(...)".
  bool Fail(const QString& error) {
    if (result.Error.isEmpty()) result.Error = error;
    return false;
  }
};

TPrintDocument::TPrintDocument(TmcPreview& preview, TPrintRequest request)
    : d_(std::make_unique<TPrivate>(preview, std::move(request))) {}

TPrintDocument::~TPrintDocument() {
  // Covers runs that end without Finish: the painter is closed, and Printing is restored only if
  // Begin had saved it.
  if (d_->painter.isActive()) d_->painter.end();
  if (d_->begun) d_->preview.Printing = d_->printing;
}

const TPrintResult& TPrintDocument::Result() const { return d_->result; }

bool TPrintDocument::Begin() {
  TPrivate& d = *d_;
  d.begun = true;
  // The earlier flag is saved so that Finish or the destructor can put it back.
  d.printing = d.preview.Printing;
  d.preview.Printing = true;
  if (!d.request.OutputFile.isEmpty()) {
    d.pdf = std::make_unique<TPdfOutput>(d.preview, d.request.OutputFile, d.request.Resolution);
    // A PDF output file bypasses every queue check and media choice.
    return d.pdf->Begin() || d.Fail(d.pdf->Error());
  }
  // A queue: its state and its media are checked before a page is drawn.
  if (const QString problem = QueueProblem(d.request.Queue); !problem.isEmpty()) return d.Fail(problem);
  // The paper values are divided by 100 to give the millimetres ChooseMedia takes.
  const double pw = d.preview.PaperWidth().Value() / 100.0, ph = d.preview.PaperHeight().Value() / 100.0;
  d.result.Media = ChooseMedia(pw, ph, QueueMedia(d.request.Queue), d.request.PreferredMedia, d.request.Queue);
  if (!d.result.Media.Ok) return d.Fail(d.result.Media.Error);
  // The temporary file lives as long as the document, so the path is still valid when Finish hands
  // it to CUPS.
  d.file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tessary-print-XXXXXX.pdf"));
  if (!d.file->open())
    return d.Fail(QStringLiteral("The print document cannot be written: %1").arg(d.file->errorString()));
  // The document's page is the media (turned when the page lies across it); the page's
  // objects keep their place from the paper's corner.
  d.writer = std::make_unique<QPdfWriter>(d.file.get());
  d.writer->setResolution(d.request.Resolution);
  d.writer->setTitle(d.request.Title);
  d.writer->setCreator(QStringLiteral("Tessary"));
  const TMediaChoice& m = d.result.Media;
  // Zero margins and full-page mode let the preview draw from the paper's corner at (0, 0); the
  // orientation turns the media when the page lies across it.
  QPageLayout layout(QPageSize(QSizeF(m.Width, m.Height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                     m.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
  layout.setMode(QPageLayout::FullPageMode);
  if (!d.writer->setPageLayout(layout)) return d.Fail(QStringLiteral("The page size cannot be set up."));
  if (!d.painter.begin(d.writer.get())) return d.Fail(QStringLiteral("The print document cannot be written."));
  return true;
}

bool TPrintDocument::WritePage(int pageNumber) {
  TPrivate& d = *d_;
  // Once an error is recorded, later pages are refused without drawing.
  if (!d.result.Error.isEmpty()) return false;
  if (d.pdf) {
    if (!d.pdf->WritePage(pageNumber)) return d.Fail(d.pdf->Error());
  } else {
    if (!d.painter.isActive()) return d.Fail(QStringLiteral("The print document was not begun."));
    // QPdfWriter already has a first page, so a new page is started only between pages.
    if (d.result.Pages > 0) d.writer->newPage();
    d.preview.DrawPage(d.painter, pageNumber, d.request.Resolution, QPoint(0, 0), TmcDrawTarget::Printer);
  }
  ++d.result.Pages;
  return true;
}

bool TPrintDocument::Finish() {
  TPrivate& d = *d_;
  // A second Finish repeats the earlier outcome without sending the job again.
  if (d.finished) return d.result.Ok();
  d.finished = true;
  // Printing is restored before the error checks, so failed runs restore it too.
  d.preview.Printing = d.printing;
  if (!d.result.Error.isEmpty()) return false;
  if (d.pdf) return d.pdf->Finish() || d.Fail(d.pdf->Error());
  if (d.result.Pages == 0) return d.Fail(QStringLiteral("There are no pages to print."));
  // Ending the painter completes the PDF; the file is flushed and checked before it is closed and
  // sent.
  if (!d.painter.end() || !d.file->flush() || d.file->error() != QFileDevice::NoError)
    return d.Fail(QStringLiteral("The print document cannot be written: %1").arg(d.file->errorString()));
  d.file->close();

  const QByteArray media = d.result.Media.Key.toUtf8();
  // Copies are clamped to at least one, and the option is sent only for more than one.
  const QByteArray copies = QByteArray::number(std::max(1, d.request.Copies));
  cups_option_t* options = nullptr;
  int count = 0;
  count = cupsAddOption("media", media.constData(), count, &options);
  if (d.request.Copies > 1) count = cupsAddOption("copies", copies.constData(), count, &options);
  // The document's pages are the media: nothing to fit.
  count = cupsAddOption("print-scaling", "none", count, &options);
  const QByteArray queue = d.request.Queue.toLocal8Bit();
  const QByteArray path = QFile::encodeName(d.file->fileName());
  const QByteArray title = d.request.Title.isEmpty() ? QByteArray("Tessary") : d.request.Title.toUtf8();
  // A non-positive job number counts as refusal; CUPS's last error text names the reason.
  const int job = cupsPrintFile(queue.constData(), path.constData(), title.constData(), count, options);
  cupsFreeOptions(count, options);
  if (job <= 0)
    return d.Fail(QStringLiteral("The printer \"%1\" refused the job: %2")
                      .arg(d.request.Queue, QString::fromUtf8(cupsLastErrorString())));
  d.result.JobId = job;
  return true;
}

TPrintResult PrintPreviewPages(TmcPreview& preview, const TPrintRequest& request, int fromPage, int toPage,
                               const std::function<bool(int, int)>& progress) {
  // Clamps the range to the preview; for example, 0..10 on a 4-page preview becomes 1..4 with
  // Total 4.
  fromPage = std::max(1, fromPage);
  toPage = std::min(preview.PageCount(), toPage);
  TPrintDocument document(preview, request);
  TPrintResult total;
  total.Total = std::max(0, toPage - fromPage + 1);
  bool stopped = false;
  // An empty range returns before Begin, so the preview's Printing flag is never touched.
  if (fromPage > toPage) {
    total.Error = QStringLiteral("There are no pages to print.");
    return total;
  }
  if (document.Begin()) {
    for (int n = fromPage; n <= toPage; ++n) {
      if (!document.WritePage(n)) break;
      // Progress gets the pages written so far; a false answer after the last page does not count
      // as a stop.
      if (progress && !progress(document.Result().Pages, total.Total)) {
        stopped = n < toPage;
        break;
      }
    }
    // Finish runs even after a failed page, so Printing is restored and the recorded error stays
    // in the result.
    document.Finish();
  }
  // Total and Stopped come from this loop, replacing the document's own values.
  TPrintResult result = document.Result();
  result.Total = total.Total;
  result.Stopped = stopped;
  return result;
}

}  // namespace mc
