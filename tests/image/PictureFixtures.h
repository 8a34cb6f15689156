// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Small pictures of every kind, made in memory: each is one solid colour (or, for the
// metafiles, one filled rectangle over their whole frame) so that tests can find them on a
// printed page by colour.
#include <QtCore/QByteArray>
#include <QtGui/QColor>
#include <QtGui/QImage>

namespace picturetest {

QImage Solid(int w, int h, QColor color);
QByteArray Bmp(int w, int h, QColor color);
QByteArray Png(int w, int h, QColor color);
QByteArray Jpeg(int w, int h, QColor color, bool progressive = false);
// A 32-bit icon.
QByteArray Ico(int w, int h, QColor color);
// A 1 x 1 GIF of one colour.
QByteArray Gif(QColor color);
// A metafile drawing one rectangle filled with color over its frame of w x h logical units;
// the placeable header states `inch` units per inch.
QByteArray PlaceableWmf(int w, int h, int inch, QColor color);
QByteArray PlainWmf(int w, int h, QColor color);
// An enhanced metafile whose frame is w x h hundredths of a millimetre.
QByteArray Emf(int w, int h, QColor color);

}  // namespace picturetest
