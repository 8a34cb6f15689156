// SPDX-License-Identifier: GPL-2.0-or-later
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
// drawn on the calling thread and encoded on a pool of worker threads; the pages drawn and
// waiting for an encoder hold at most WaitingBudgetMiB() of images (one page at least).
class TPngOutput {
 public:
  TPngOutput(TmcPreview& preview, const QString& folder, int dpi);
  ~TPngOutput();
  TPngOutput(const TPngOutput&) = delete;
  TPngOutput& operator=(const TPngOutput&) = delete;

  // The zlib level PNG files are written with (measured: bench/README.md).
  static constexpr int kCompressionLevel = 3;
  // Images waiting for the encoders, in mebibytes: four A4 pages at 300 dpi.
  static constexpr int kWaitingBudgetMiB = 144;
  // The budget outputs made from now on use (tests make it small).
  static int& WaitingBudgetMiB();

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

// The PDF file or the folder of PNG pages a batch job writes, fed by its preview page by
// page as the pages are completed (the preview streams into it from Begin on).
class TPageFileOutput {
 public:
  // png: one PNG file per page at dpi in the folder output; else the PDF file output.
  TPageFileOutput(TmcPreview& preview, const QString& output, bool png, int dpi);
  ~TPageFileOutput();
  TPageFileOutput(const TPageFileOutput&) = delete;
  TPageFileOutput& operator=(const TPageFileOutput&) = delete;
  // Opens the output and starts the preview streaming into it; false with Error().
  bool Begin();
  // Ends the preview's streaming and completes the output; false with Error() (a PDF is
  // then not written, PNG pages written so far are removed).
  bool Finish();
  const QString& Error() const;

 private:
  TmcPreview& preview_;
  std::unique_ptr<TPdfOutput> pdf_;
  std::unique_ptr<TPngOutput> png_;
};

}  // namespace mc
