// SPDX-License-Identifier: GPL-2.0-or-later
#include "page/mcPageOutput.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>
#include <QtGui/QImageWriter>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <algorithm>
#include <map>

#include "page/mcPreview.h"

namespace mc {

namespace {

// Adds the cause only when there is one: WriteError("a.pdf", "") gives "Cannot write a.pdf."
QString WriteError(const QString& fileName, const QString& cause) {
  return cause.isEmpty() ? QStringLiteral("Cannot write %1.").arg(fileName)
                         : QStringLiteral("Cannot write %1: %2.").arg(fileName, cause);
}

}  // namespace

// --- PDF ---------------------------------------------------------------------------

struct TPdfOutput::TPrivate {
  TmcPreview& preview;
  QString fileName;
  int resolution;
  TSafeFile file;
  std::unique_ptr<QPdfWriter> writer;
  QPainter painter;
  // Pages drawn so far; WritePage calls newPage only when this is above zero, because the writer
  // already holds the first page.
  int pages = 0;
  QString error;
  TPrivate(TmcPreview& p, const QString& f, int r) : preview(p), fileName(f), resolution(r), file(f) {}
  bool Fail(const QString& text) {
    error = text;
    return false;
  }
  // Copies the safe file's own error text, so a device cause such as a full disk is reported
  // instead of the generic message.
  bool DeviceFailed() {
    if (!file.Failed()) return false;
    error = file.Error();
    return true;
  }
};

TPdfOutput::TPdfOutput(TmcPreview& preview, const QString& fileName, int resolution)
    : d_(std::make_unique<TPrivate>(preview, fileName, resolution)) {}

TPdfOutput::~TPdfOutput() {
  if (d_->painter.isActive()) d_->painter.end();
  d_->writer.reset();
  d_->file.Cancel();  // nothing left when the output was not finished
}

const QString& TPdfOutput::Error() const { return d_->error; }

// Refuses an empty paper, then sets up the writer so each page is exactly the paper with no
// margins. QPageSize takes the short side first and the orientation carries the turn: 29700 x
// 21000 hundredths becomes a 210 x 297 mm page in Landscape.
bool TPdfOutput::Begin() {
  const std::int32_t w = d_->preview.PaperWidth().Value(), h = d_->preview.PaperHeight().Value();
  if (w <= 0 || h <= 0) return d_->Fail(QStringLiteral("The paper size is empty."));
  if (!d_->file.Open(&d_->error)) return false;
  d_->writer = std::make_unique<QPdfWriter>(&d_->file.Device());
  QPdfWriter& writer = *d_->writer;
  writer.setResolution(d_->resolution);
  writer.setTitle(d_->preview.Title);
  writer.setCreator(QStringLiteral("Tessary"));
  const QPageSize size(QSizeF(std::min(w, h) / 100.0, std::max(w, h) / 100.0), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  writer.setPageLayout(QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                   QPageLayout::Millimeter));
  if (!d_->painter.begin(&writer)) return d_->Fail(d_->file.Failed() ? d_->file.Error() : WriteError(d_->fileName, {}));
  return true;
}

bool TPdfOutput::WritePage(int pageNumber) {
  if (!d_->painter.isActive()) return d_->Fail(WriteError(d_->fileName, QString()));
  if (d_->pages > 0 && !d_->writer->newPage()) {
    if (!d_->DeviceFailed()) d_->error = WriteError(d_->fileName, QString());
    return false;
  }
  // Printing is raised for the drawing and then restored, so the page is drawn as printed output
  // and the preview keeps its own state.
  const bool printing = d_->preview.Printing;
  d_->preview.Printing = true;
  d_->preview.DrawPage(d_->painter, pageNumber, d_->resolution, QPoint(0, 0), TmcDrawTarget::Printer);
  d_->preview.Printing = printing;
  ++d_->pages;
  return !d_->DeviceFailed();
}

// The device error is checked before the painter's result so that a concrete cause wins over the
// generic text; only a file whose painter ended cleanly is committed.
bool TPdfOutput::Finish() {
  if (!d_->painter.isActive()) return d_->Fail(WriteError(d_->fileName, QString()));
  const bool ended = d_->painter.end();
  d_->writer.reset();
  if (d_->DeviceFailed()) {
    d_->file.Cancel();
    return false;
  }
  if (!ended) {
    d_->file.Cancel();
    return d_->Fail(WriteError(d_->fileName, QString()));
  }
  return d_->file.Commit(&d_->error);
}

// --- PNG ---------------------------------------------------------------------------

struct TPngOutput::TPrivate {
  TmcPreview& preview;
  QString folder;
  int dpi;
  QThreadPool pool;
  // Mebibytes of images drawn but not yet written: what waits for the encoders is bounded by
  // memory, whatever the number of cores.
  QSemaphore budget;
  QMutex mutex;
  // Keyed by page, so Written lists the files in page order whatever order the workers finish in.
  std::map<int, QString> written;  // guarded by mutex
  QString error;                   // guarded by mutex
  bool failed = false;             // guarded by mutex
  TPrivate(TmcPreview& p, const QString& f, int d) : preview(p), folder(f), dpi(d) {}
  bool Failed() {
    QMutexLocker lock(&mutex);
    return failed;
  }
  void Fail(const QString& text) {
    QMutexLocker lock(&mutex);
    // Keeps the first error only; later failures just set the flag.
    if (!failed) error = text;
    failed = true;
  }
};

TPngOutput::TPngOutput(TmcPreview& preview, const QString& folder, int dpi)
    : d_(std::make_unique<TPrivate>(preview, folder, dpi)) {
  // Each waiting page holds a whole image (35 MB for A4 at 300 dpi): a few at a time.
  const int threads = std::max(1, QThread::idealThreadCount());
  d_->pool.setMaxThreadCount(threads);
  // The semaphore starts with the whole budget; WritePage takes a page's share and its worker
  // gives it back.
  d_->budget.release(WaitingBudgetMiB());
}

// One process-wide value, read when an output is constructed and again by each WritePage.
int& TPngOutput::WaitingBudgetMiB() {
  static int budget = kWaitingBudgetMiB;
  return budget;
}

// Workers hold a raw pointer to the private data, so the pool must be drained before d_ is
// destroyed.
TPngOutput::~TPngOutput() { d_->pool.waitForDone(); }

const QString& TPngOutput::Error() const { return d_->error; }

QStringList TPngOutput::Written() const {
  QStringList files;
  for (const auto& [page, file] : d_->written) files.append(file);
  return files;
}

bool TPngOutput::Begin() {
  const QFileInfo info(d_->folder);
  if (info.exists() && !info.isDir()) {
    d_->error = QStringLiteral("Cannot create the folder %1: it is a file.").arg(d_->folder);
    return false;
  }
  if (!info.exists() && !QDir().mkpath(d_->folder)) {
    d_->error = QStringLiteral("Cannot create the folder %1.").arg(d_->folder);
    return false;
  }
  return true;
}

bool TPngOutput::WritePage(int pageNumber) {
  // Once any worker has failed no more pages are drawn; the false answer reaches the preview's
  // sink and marks the stream failed.
  if (d_->Failed()) return false;
  QImage image = d_->preview.PageImage(pageNumber, d_->dpi, TmcDrawTarget::Printer);
  if (image.isNull()) {
    d_->Fail(QStringLiteral("Page %1 is too large for %2 dpi.").arg(pageNumber).arg(d_->dpi));
    return false;
  }
  // Numbers are padded to at least four digits: page 7 gives page-0007.png, page 12345 gives
  // page-12345.png.
  const QString path = QDir(d_->folder).filePath(QStringLiteral("page-%1.png").arg(pageNumber, 4, 10, QLatin1Char('0')));
  // An image larger than the whole budget waits alone.
  const int mib = static_cast<int>(std::clamp<qint64>((image.sizeInBytes() + (1 << 20) - 1) >> 20, 1,
                                                       std::max(1, WaitingBudgetMiB())));
  d_->budget.acquire(mib);
  TPrivate* d = d_.get();
  d_->pool.start([d, image = std::move(image), path, pageNumber, mib] {
    if (!d->Failed()) {
      QString error;
      const bool ok = WriteFileSafely(
          path,
          [&image, &error](QIODevice& device) {
            QImageWriter writer(&device, "png");
            // quality q asks for zlib level (100 - q) * 9 / 91
            writer.setQuality(100 - (kCompressionLevel * 91 + 8) / 9);
            if (writer.write(image)) return true;
            error = writer.errorString();
            return false;
          },
          &error);
      if (ok) {
        QMutexLocker lock(&d->mutex);
        d->written[pageNumber] = path;
      } else {
        d->Fail(error);
      }
    }
    // Released whether the write succeeded, failed or was skipped, so the drawing thread is never
    // left blocked in acquire.
    d->budget.release(mib);
  });
  return true;
}

// Once the pool is drained no worker touches failed or written; on failure every page already
// written is removed so no partial set remains.
bool TPngOutput::Finish() {
  d_->pool.waitForDone();
  if (!d_->failed) return true;
  for (const auto& [page, file] : d_->written) QFile::remove(file);
  d_->written.clear();
  return false;
}

// --- batch output files ---------------------------------------------------------------

TPageFileOutput::TPageFileOutput(TmcPreview& preview, const QString& output, bool png, int dpi) : preview_(preview) {
  // Only one of png_ and pdf_ is set; the PDF takes its default resolution and dpi goes unused.
  if (png)
    png_ = std::make_unique<TPngOutput>(preview, output, dpi);
  else
    pdf_ = std::make_unique<TPdfOutput>(preview, output);
}

TPageFileOutput::~TPageFileOutput() = default;

// The sink is installed only after the output opened, so no page reaches an output that could not
// begin.
bool TPageFileOutput::Begin() {
  if (!(png_ ? png_->Begin() : pdf_->Begin())) return false;
  if (png_)
    preview_.BeginStreaming([this](int n) { return png_->WritePage(n); });
  else
    preview_.BeginStreaming([this](int n) { return pdf_->WritePage(n); });
  return true;
}

// EndStreaming comes first because it hands the last recorded page to the sink; both calls always
// run so the output is completed or cleaned up even after a failed page.
bool TPageFileOutput::Finish() {
  const bool streamed = preview_.EndStreaming();
  const bool finished = png_ ? png_->Finish() : pdf_->Finish();
  return streamed && finished;
}

const QString& TPageFileOutput::Error() const { return png_ ? png_->Error() : pdf_->Error(); }

}  // namespace mc
