// SPDX-License-Identifier: GPL-2.0-or-later
#include "ImageSupport.h"

#include <algorithm>

namespace mc::test {

namespace {

// Only the RGB bits are compared, so alpha is ignored; transparent white 0x00FFFFFF matches
// background 0xFFFFFF.
bool Differs(QRgb pixel, QRgb background) { return (pixel & 0xFFFFFF) != (background & 0xFFFFFF); }

}  // namespace

int CountDifferent(const QImage& img, const QRect& rect, QRgb background) {
  int n = 0;
  // Clipping to the image means parts of rect outside it count nothing.
  const QRect r = rect.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (Differs(img.pixel(x, y), background)) ++n;
  return n;
}

QRect InkBounds(const QImage& img, QRgb background) {
  // 32-bit images are read line by line (large pages); others pixel by pixel.
  const bool direct = img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32;
  // x2 stays -1 until a differing pixel is found, which marks an image with no ink.
  int x1 = img.width(), y1 = img.height(), x2 = -1, y2 = -1;
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* line = direct ? reinterpret_cast<const QRgb*>(img.constScanLine(y)) : nullptr;
    for (int x = 0; x < img.width(); ++x) {
      if (Differs(line ? line[x] : img.pixel(x, y), background)) {
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
      }
    }
  }
  // The two-corner QRect includes both corners, so one differing pixel gives a 1 x 1 rectangle.
  return x2 < 0 ? QRect() : QRect(QPoint(x1, y1), QPoint(x2, y2));
}

}  // namespace mc::test
