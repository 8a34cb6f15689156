/*
 * Restart clears the private preview's current page and hands out its canvas; Draw paints page 1
 * to the screen, unclipped and without header or footer, when anything was recorded.
 */
#include "page/mcRecording.h"

TmcRecording::TmcRecording() : preview_(std::make_unique<TmcPreview>()) {
  preview_->ClippingEnabled = false;
  preview_->Header.Visible = false;
  preview_->Footer.Visible = false;
}

TmcRecording::~TmcRecording() = default;

TmcCanvas& TmcRecording::Restart() {
  preview_->CurrentPage().Clear();
  return preview_->Canvas();
}

void TmcRecording::Draw(QPainter& painter, int ppi, QPoint offset) const {
  if (Empty()) return;
  preview_->DrawPage(painter, 1, ppi, offset, TmcDrawTarget::Screen);
}
