// SPDX-License-Identifier: GPL-2.0-or-later
#include "barcode/Symbol2D.h"

#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace mc {

void TSymbolComponent::PaintFailure(QPainter&) const {}

// Offsets are cleared so both trial paintings put the symbol at the margins from (0, 0). They are
// restored before anything reaches canvas.
void TSymbolComponent::paintBarcodeAutoSize(QPainter& canvas) {
  const QPoint saved = Offsets();
  SetOffsets({});
  {
    // The scratch image exists only so paintBarcode sets FCurrentX/FCurrentY and FLastError. Its
    // pixels are discarded when the block ends.
    QImage scratch(100, 100, QImage::Format_RGB32);
    QPainter p(&scratch);
    paintBarcode(p);
  }
  const TFrame frame = Frame();
  // The right and bottom margins mirror the left and top ones. For example, MarginX 10 and
  // CurrentX 130 give a bitmap 140 pixels wide.
  const int w = FCurrentX + frame.MarginX;
  const int h = FCurrentY + frame.MarginY;
  // A symbol counts only when the painting reported no error and its edges lie past the margins,
  // that is, it has a nonzero extent.
  const bool symbol = FLastError.isEmpty() && FCurrentX > frame.MarginX && FCurrentY > frame.MarginY;
  QImage bitmap;
  // The bitmap stays null when there is no symbol or it would be too large. The branch below then
  // shows PaintFailure over the background.
  if (symbol && w <= kMaxBitmapSide && h <= kMaxBitmapSide) {
    bitmap = QImage(w, h, QImage::Format_RGB32);
    bitmap.fill(frame.BackColor);
    QPainter p(&bitmap);
    paintBarcode(p);
  }
  SetOffsets(saved);
  const QRect target(saved.x(), saved.y(), frame.Width, frame.Height);
  canvas.fillRect(target, frame.BackColor);
  if (bitmap.isNull()) {
    PaintFailure(canvas);
    return;
  }
  canvas.save();
  // Smoothing is turned off so stretched modules keep hard edges instead of being blurred.
  canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
  canvas.drawImage(target, bitmap);
  canvas.restore();
}

void TSymbolComponent::Paint(QPainter& canvas) {
  const TFrame frame = Frame();
  if (frame.AutoFit) {
    paintBarcodeAutoSize(canvas);
    return;
  }
  // Without AutoFit, nothing at all is painted for an empty or oversized component, not even the
  // background.
  if (frame.Width <= 0 || frame.Height <= 0 || frame.Width > kMaxBitmapSide || frame.Height > kMaxBitmapSide) return;
  const QPoint saved = Offsets();
  SetOffsets({});
  // The symbol keeps its natural size here. Whatever lies beyond the component's size is cut off
  // by the bitmap.
  QImage bitmap(frame.Width, frame.Height, QImage::Format_RGB32);
  bitmap.fill(frame.BackColor);
  {
    QPainter p(&bitmap);
    paintBarcode(p);
  }
  SetOffsets(saved);
  canvas.drawImage(saved, bitmap);
}

void TSymbolComponent::Print(QPainter& canvas, int x, int y) {
  // Print paints straight onto canvas with no bitmap. The offsets are then set to zero, not back
  // to their earlier values.
  SetOffsets({x, y});
  paintBarcode(canvas);
  SetOffsets({});
}

std::optional<int> ParseIntOption(const QString& value) {
  bool ok = false;
  // Base 10 parsing fails on trailing text, an empty string and values outside int.
  const int v = value.trimmed().toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return v;
}

std::optional<qint64> ParseInt64Option(const QString& value) {
  bool ok = false;
  const qint64 v = value.trimmed().toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return v;
}

std::optional<bool> ParseBoolOption(const QString& value) {
  const QString v = value.trimmed().toLower();
  // The comparison is case-insensitive because the text is lowered first.
  if (v == u"true" || v == u"1" || v == u"yes" || v == u"on") return true;
  if (v == u"false" || v == u"0" || v == u"no" || v == u"off") return false;
  return std::nullopt;
}

std::optional<QColor> ParseColorOption(const QString& value) {
  const QColor c(value.trimmed());
  if (!c.isValid()) return std::nullopt;
  return c;
}

bool SetIntOption(int& field, const QString& value, int min, int max) {
  const auto v = ParseIntOption(value);
  // The bounds are inclusive, so SetIntOption(f, "5", 0, 5) succeeds.
  if (!v || *v < min || *v > max) return false;
  field = *v;
  return true;
}

bool SetInt64Option(qint64& field, const QString& value, qint64 min, qint64 max) {
  const auto v = ParseInt64Option(value);
  if (!v || *v < min || *v > max) return false;
  field = *v;
  return true;
}

bool SetBoolOption(bool& field, const QString& value) {
  const auto v = ParseBoolOption(value);
  if (!v) return false;
  field = *v;
  return true;
}

bool SetColorOption(QColor& field, const QString& value) {
  const auto v = ParseColorOption(value);
  if (!v) return false;
  field = *v;
  return true;
}

}  // namespace mc
