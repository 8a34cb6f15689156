#pragma once
// Output files of printed pages: one PDF file, or one PNG file per page. Each file is
// written to a temporary file beside its target with every write checked, renamed over
// the target only once complete, and removed otherwise; the error text names the cause
// (no space left, no permission, ...). Targets that exist but are not regular files
// (folders, FIFOs, devices) are refused rather than replaced.
//
// Pages can be handed over one by one while the print engine records them
// (TmcPreview::BeginStreaming), so that a long run's memory does not grow with its pages.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

#include "base/SafeFiles.h"

class TmcPreview;
class QIODevice;

namespace mc {

// CheckOutputTarget, WriteFileSafely and TSafeFile live in base/SafeFiles.h.

// A PDF file of the preview's pages at a resolution (vector output).
class TPdfOutput {
 public:
  TPdfOutput(TmcPreview& preview, const QString& fileName, int resolution = 1200);
  ~TPdfOutput();  // an output not finished leaves no file behind
  TPdfOutput(const TPdfOutput&) = delete;
  TPdfOutput& operator=(const TPdfOutput&) = delete;

  bool Begin();
  // Draws page n as the next page of the file.
  bool WritePage(int pageNumber);
  // Completes the file and puts it in place.
  bool Finish();
  // Why the last call failed.
  const QString& Error() const;

 private:
  struct TPrivate;
  std::unique_ptr<TPrivate> d_;
};

// One PNG file per page ("page-0001.png", ...) in a folder at a resolution. Pages are
// drawn on the calling thread and encoded on a pool of worker threads, a few at a time.
class TPngOutput {
 public:
  TPngOutput(TmcPreview& preview, const QString& folder, int dpi);
  ~TPngOutput();
  TPngOutput(const TPngOutput&) = delete;
  TPngOutput& operator=(const TPngOutput&) = delete;

  // The zlib level PNG files are written with (measured: bench/README.md).
  static constexpr int kCompressionLevel = 3;

  bool Begin();
  bool WritePage(int pageNumber);
  // Waits for the workers; on any failure removes the pages this output wrote.
  bool Finish();
  const QString& Error() const;
  // The files written, in page order (after Finish).
  QStringList Written() const;

 private:
  struct TPrivate;
  std::unique_ptr<TPrivate> d_;
};

}  // namespace mc
