// SPDX-License-Identifier: GPL-2.0-or-later
#include "PictureFixtures.h"

#include <QtCore/QBuffer>
#include <QtCore/QtEndian>
#include <vector>

#include "image/MCPicture.h"

namespace picturetest {

namespace {

// TBytes appends little-endian integers to b, cutting each value to its width: U16(70000) writes
// 70000 - 65536 = 4464. Callers chain the calls with the comma operator, which runs them left to
// right, so the bytes come out in the order written.
class TBytes {
 public:
  void U8(int v) { b.append(char(v)); }
  void U16(int v) {
    char c[2];
    qToLittleEndian<quint16>(quint16(v), c);
    b.append(c, 2);
  }
  void U32(qint64 v) {
    char c[4];
    qToLittleEndian<quint32>(quint32(v), c);
    b.append(c, 4);
  }
  QByteArray b;
};

// ColorRef packs red into the low byte, then green, then blue, with the top byte zero: (0x11,
// 0x22, 0x33) becomes 0x00332211.
quint32 ColorRef(QColor c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

// Save encodes the image through a QBuffer into a byte array in memory, in the format Qt's writer
// names.
QByteArray Save(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// The records of a metafile drawing one filled rectangle (0, 0) - (w, h) with a null pen.
void WmfRecords(TBytes& o, int w, int h, QColor color) {
  // Each record opens with its size in 16-bit words, counting its own 6-byte size-and-function
  // header. SETWINDOWORG is 6 + 2 * 2 = 10 bytes, which is 5 words.
  o.U32(5), o.U16(0x020B), o.U16(0), o.U16(0);  // SETWINDOWORG y, x
  o.U32(5), o.U16(0x020C), o.U16(h), o.U16(w);  // SETWINDOWEXT y, x
  // 6 header bytes + style 2 + colour 4 + hatch 2 = 14 bytes = 7 words. A metafile numbers its
  // objects in creation order, so the brush is object 0 and the pen object 1, which the two
  // SELECTOBJECT records use.
  o.U32(7), o.U16(0x02FC), o.U16(0), o.U32(ColorRef(color)), o.U16(0);  // CREATEBRUSHINDIRECT
  o.U32(4), o.U16(0x012D), o.U16(0);                                     // SELECTOBJECT 0
  o.U32(8), o.U16(0x02FA), o.U16(5), o.U16(0), o.U16(0), o.U32(0);       // CREATEPENINDIRECT null
  o.U32(4), o.U16(0x012D), o.U16(1);                                     // SELECTOBJECT 1
  // The arguments run in reverse (bottom, right, top, left). With h and w they fill the whole
  // window extent set above.
  o.U32(7), o.U16(0x041B), o.U16(h), o.U16(w), o.U16(0), o.U16(0);       // RECTANGLE b, r, t, l
  // The end record is only its 6-byte header, 3 words.
  o.U32(3), o.U16(0x0000);                                               // EOF
}

// The body is a 9-word (18-byte) header followed by the records. Both header sizes, the file size
// and the largest record are counted in words.
QByteArray WmfBody(int w, int h, QColor color) {
  TBytes records;
  WmfRecords(records, w, h, color);
  TBytes o;
  // Type 1, a header length of 9 words, then the version field.
  o.U16(1), o.U16(9), o.U16(0x0300);
  // The records add up to 10 + 10 + 14 + 8 + 16 + 8 + 14 + 6 = 86 bytes, so the size is (18 + 86)
  // / 2 = 52 words.
  o.U32((18 + records.b.size()) / 2);  // size in words
  o.U16(2);                            // objects
  // CREATEPENINDIRECT, at 8 words, is the largest record.
  o.U32(8);                            // largest record in words
  o.U16(0);
  return o.b + records.b;
}

}  // namespace

// Format_RGB32 has no alpha channel, so every pixel is fully opaque.
QImage Solid(int w, int h, QColor color) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

QByteArray Bmp(int w, int h, QColor color) { return Save(Solid(w, h, color), "BMP"); }
QByteArray Png(int w, int h, QColor color) { return Save(Solid(w, h, color), "PNG"); }
QByteArray Jpeg(int w, int h, QColor color, bool progressive) {
  return mc::EncodeJpeg(Solid(w, h, color), 95, progressive);
}

// Builds a single-image icon file. A 6-byte directory and one 16-byte entry are followed by a DIB:
// a 40-byte header, w * h four-byte pixels, then a 1-bit mask.
QByteArray Ico(int w, int h, QColor color) {
  // Each mask row is padded to whole 32-bit units: w = 16 gives (16 + 31) / 32 * 4 = 4 bytes, and
  // w = 33 gives 8.
  const int maskRow = ((w + 31) / 32) * 4;
  // The size is computed in qint64 so large sizes do not overflow int. At 16 x 16 it is 40 + 1024
  // + 64 = 1128.
  const qint64 dib = 40 + qint64(w) * h * 4 + qint64(maskRow) * h;
  TBytes o;
  o.U16(0), o.U16(1), o.U16(1);
  // The directory's width and height fields are single bytes, so 256 or more is written as 0.
  o.U8(w >= 256 ? 0 : w), o.U8(h >= 256 ? 0 : h), o.U8(0), o.U8(0);
  // Planes 1, 32 bits per pixel, the DIB size, then its offset: 22 = 6 directory bytes + 16 entry
  // bytes.
  o.U16(1), o.U16(32), o.U32(dib), o.U32(22);
  // The DIB height is doubled because it covers the colour pixels and the mask stacked together.
  o.U32(40), o.U32(w), o.U32(2 * h), o.U16(1), o.U16(32), o.U32(0), o.U32(0), o.U32(0), o.U32(0), o.U32(0),
      o.U32(0);
  // Pixels go in blue, green, red, alpha order with alpha 255. Row order does not matter because
  // every pixel is the same.
  for (int i = 0; i < w * h; ++i) o.U8(color.blue()), o.U8(color.green()), o.U8(color.red()), o.U8(255);
  // An all-zero mask hides no pixel.
  for (int i = 0; i < maskRow * h; ++i) o.U8(0);
  return o.b;
}

// The logical screen and the single image are both 1 x 1.
QByteArray Gif(QColor color) {
  TBytes o;
  o.b = QByteArray("GIF89a", 6);
  // Flag 0x80 marks a global colour table at its smallest size of two entries. That matches the
  // six colour bytes that follow: color first, then black.
  o.U16(1), o.U16(1), o.U8(0x80), o.U8(0), o.U8(0);
  o.U8(color.red()), o.U8(color.green()), o.U8(color.blue()), o.U8(0), o.U8(0), o.U8(0);
  o.U8(0x2C), o.U16(0), o.U16(0), o.U16(1), o.U16(1), o.U8(0);
  // LZW minimum code size 2, then one data sub-block of two bytes, then the empty sub-block that
  // ends the data.
  o.U8(2), o.U8(2), o.U8(0x44), o.U8(0x01), o.U8(0);
  o.U8(0x3B);
  return o.b;
}

// Header fields: key, handle, bounding box (0, 0, w, h), units per inch, a reserved word, then the
// checksum. The standard metafile body follows.
QByteArray PlaceableWmf(int w, int h, int inch, QColor color) {
  TBytes o;
  o.U32(0x9AC6CDD7), o.U16(0), o.U16(0), o.U16(0), o.U16(w), o.U16(h), o.U16(inch), o.U32(0);
  quint16 sum = 0;
  // The checksum is the XOR of the header's first ten 16-bit words, which are the 20 bytes written
  // so far.
  for (int i = 0; i < 20; i += 2) sum ^= qFromLittleEndian<quint16>(o.b.constData() + i);
  o.U16(sum);
  return o.b + WmfBody(w, h, color);
}

QByteArray PlainWmf(int w, int h, QColor color) { return WmfBody(w, h, color); }

QByteArray Emf(int w, int h, QColor color) {
  // Reference device: 1000 x 1000 pixels on 100 x 100 mm, so 10 device units per mm.
  const int dw = w / 10, dh = h / 10;  // hundredths of a mm -> device units
  // Every EMF record is a type followed by its size in bytes. This brush record is 24 bytes: type,
  // size, handle index 1, style, colour and hatch.
  TBytes r;
  r.U32(39), r.U32(24), r.U32(1), r.U32(0), r.U32(ColorRef(color)), r.U32(0);  // CREATEBRUSHINDIRECT
  r.U32(37), r.U32(12), r.U32(1);                                              // SELECTOBJECT
  // With the high bit set, the value picks a stock object instead of a slot in the handle table.
  r.U32(37), r.U32(12), r.U32(0x80000008);                                     // SELECTOBJECT NULL_PEN
  // Unlike the WMF case, the rectangle is given left, top, right, bottom, in device units.
  r.U32(43), r.U32(24), r.U32(0), r.U32(0), r.U32(dw), r.U32(dh);              // RECTANGLE
  r.U32(14), r.U32(20), r.U32(0), r.U32(16), r.U32(20);                        // EOF
  TBytes o;
  // Header record type 1, 88 bytes long.
  o.U32(1), o.U32(88);
  // Bounds are inclusive device units, hence dw - 1. With w = 5000 (50 mm), dw = 500 and the
  // bounds end at 499.
  o.U32(0), o.U32(0), o.U32(dw - 1), o.U32(dh - 1);  // bounds
  o.U32(0), o.U32(0), o.U32(w), o.U32(h);            // frame
  o.U32(0x464D4520), o.U32(0x10000);
  // The total file size is the 88-byte header plus the records.
  o.U32(88 + r.b.size());
  // The header plus the five records written into r.
  o.U32(6);  // records
  // Two handles: slot 0, which is reserved, and the brush in slot 1.
  o.U16(2), o.U16(0);
  o.U32(0), o.U32(0), o.U32(0);
  // These two sizes fix 1000 / 100 = 10 device units per millimetre, the ratio dw and dh are
  // computed with.
  o.U32(1000), o.U32(1000);  // device pixels
  o.U32(100), o.U32(100);    // device millimetres
  return o.b + r.b;
}

}  // namespace picturetest
