// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Pixel helpers for tests that look at what was painted.
#include <QtCore/QRect>
#include <QtGui/QImage>

namespace mc::test {

// The number of pixels of img inside rect that differ from background (colour only).
int CountDifferent(const QImage& img, const QRect& rect, QRgb background = 0xFFFFFF);
// The bounding rectangle of the pixels that differ from background (empty when none).
QRect InkBounds(const QImage& img, QRgb background = 0xFFFFFF);

}  // namespace mc::test
