#pragma once
// A drawing kept as page objects: recorded once through its own recording canvas and drawn as
// often as wanted, at any resolution, through the page drawing every printed page takes
// (TmcPreview::DrawPage). The design view keeps one per design object, so that the screen
// shows an object by the very code that prints it.
#include <QtCore/QPoint>
#include <memory>

#include "page/mcPreview.h"

class QPainter;

class TmcRecording {
 public:
  TmcRecording();
  ~TmcRecording();
  TmcRecording(const TmcRecording&) = delete;
  TmcRecording& operator=(const TmcRecording&) = delete;

  // Forgets what was recorded and answers the canvas to record afresh into.
  TmcCanvas& Restart();
  // The page objects recorded since the last Restart.
  const TmcPage& Page() const { return preview_->Page(1); }
  bool Empty() const { return preview_->Page(1).Objects.empty(); }

  // Draws the recording onto a device of ppi pixels per inch whose origin lies offset device
  // pixels from the recording's origin, as the screen shows it: unclipped (the view clips to
  // its label), without header and footer, cutting lines included.
  void Draw(QPainter& painter, int ppi, QPoint offset) const;

 private:
  std::unique_ptr<TmcPreview> preview_;
};
