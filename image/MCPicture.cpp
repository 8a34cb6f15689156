// SPDX-License-Identifier: GPL-2.0-or-later
#include "image/MCPicture.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <algorithm>

#include "base/MCUtils.h"

namespace mc {

// Each ";;"-separated entry is one filter of the open-picture dialog; the first entry lists the
// same eight extensions that PictureFileExtensions returns.
QString PictureFileFilter() {
  return QStringLiteral(
      "All pictures (*.bmp *.png *.ico *.wmf *.emf *.jpg *.jpeg *.gif);;Bitmaps (*.bmp *.png);;Icons (*.ico);;"
      "Metafiles (*.wmf *.emf);;JPEG Image File (*.jpg *.jpeg);;CompuServe GIF Image (*.gif)");
}

// Kept in step with the first filter entry above: the same eight extensions, upper case and
// without the dot.
QStringList PictureFileExtensions() {
  return {QStringLiteral("BMP"), QStringLiteral("PNG"), QStringLiteral("ICO"), QStringLiteral("WMF"),
          QStringLiteral("EMF"), QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("GIF")};
}

namespace {

// These readers do no bounds checking. Every caller in this file first checks the size of b
// against the offset plus the width read.
quint32 U32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 U16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
qint32 I32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<qint32>(b.constData() + at); }
qint16 I16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<qint16>(b.constData() + at); }

// Answers false when fewer than n bytes remain after pos. A pos past the end gives a negative
// remainder, so it also answers false.
bool StartsWith(const QByteArray& b, qsizetype pos, const char* magic, qsizetype n) {
  return b.size() - pos >= n && std::equal(magic, magic + n, b.constData() + pos);
}

// The format of a picture's bytes from their first bytes.
QString Sniff(const QByteArray& b) {
  // Signature tests come first. The plain WMF and icon tests that follow read header fields only,
  // so a file matching no signature falls through to them.
  if (StartsWith(b, 0, "BM", 2)) return QStringLiteral("BMP");
  if (StartsWith(b, 0, "\x89PNG\r\n\x1a\n", 8)) return QStringLiteral("PNG");
  if (StartsWith(b, 0, "\xFF\xD8\xFF", 3)) return QStringLiteral("JPG");
  if (StartsWith(b, 0, "GIF87a", 6) || StartsWith(b, 0, "GIF89a", 6)) return QStringLiteral("GIF");
  if (StartsWith(b, 0, "\xD7\xCD\xC6\x9A", 4)) return QStringLiteral("WMF");
  // EMF is recognized by a first record type of 1 and the four bytes " EMF" at offset 40 of its
  // header.
  if (b.size() >= 44 && U32(b, 0) == 1 && StartsWith(b, 40, " EMF", 4)) return QStringLiteral("EMF");
  // A plain WMF without the placeable header needs type 1 or 2, a header of 9 words (the value
  // WmfRecordsSound also demands) and one of two version words.
  if (b.size() >= 18 && (U16(b, 0) == 1 || U16(b, 0) == 2) && U16(b, 2) == 9 &&
      (U16(b, 4) == 0x0300 || U16(b, 4) == 0x0100))
    return QStringLiteral("WMF");
  // An icon needs a reserved word of 0, type 1 and at least one image. The empty result for
  // anything else makes KindOfFormat answer pkNone.
  if (b.size() >= 6 && U16(b, 0) == 0 && U16(b, 2) == 1 && U16(b, 4) > 0) return QStringLiteral("ICO");
  return {};
}

// PNG shares pkBitmap with BMP. The empty string or any unknown text gives pkNone, which the
// loader refuses.
TPictureKind KindOfFormat(const QString& f) {
  if (f == QLatin1String("BMP") || f == QLatin1String("PNG")) return pkBitmap;
  if (f == QLatin1String("ICO")) return pkIcon;
  if (f == QLatin1String("WMF") || f == QLatin1String("EMF")) return pkMetafile;
  if (f == QLatin1String("JPG")) return pkJPEG;
  if (f == QLatin1String("GIF")) return pkGIF;
  return pkNone;
}

// The cap is printed in whole millions: 50,000,000 / 1,000,000 prints 50.
QString TooLarge(QSize s) {
  return QStringLiteral("The picture is too large (%1 x %2 pixels); pictures of up to %3 million pixels can be used.")
      .arg(s.width())
      .arg(s.height())
      .arg(kMaxPicturePixels / 1'000'000);
}

// The product is taken in 64 bits, so 50,000 x 50,000 = 2,500,000,000 does not wrap an int and is
// refused. Zero or negative sides are refused too, so an invalid QSize never passes.
bool SizeAllowed(QSize s) {
  return s.width() > 0 && s.height() > 0 && qint64(s.width()) * s.height() <= kMaxPicturePixels;
}

const QString kDamaged = QStringLiteral("The picture file is damaged or is not a picture this program can read.");

// Raster formats through Qt's image readers, with the size checked before any pixel is read.
QImage ReadRaster(const QByteArray& bytes, const QString& format, QString& error) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format.toLatin1());
  // No orientation transform is applied, so the pixels come as stored and the size checked below
  // is the size returned.
  reader.setAutoTransform(false);
  if (!reader.canRead()) {
    error = kDamaged;
    return {};
  }
  // The reader gets this size from the header, without decoding. An invalid size, where the format
  // cannot tell, skips this check and leaves it to the check after read().
  const QSize size = reader.size();
  if (size.isValid() && !SizeAllowed(size)) {
    error = TooLarge(size);
    return {};
  }
  QImage image = reader.read();
  if (image.isNull()) {
    error = kDamaged;
    return {};
  }
  // The size is checked again on the decoded image, because the header may not have stated one.
  if (!SizeAllowed(image.size())) {
    error = TooLarge(image.size());
    return {};
  }
  return image;
}

}  // namespace

// Only a placeable WMF carries a frame. A plain WMF passes Sniff but fails the signature test here
// and gets an invalid size.
QSize MetafileFrameSize(const QByteArray& b) {
  const QString f = Sniff(b);
  if (f == QLatin1String("WMF") && StartsWith(b, 0, "\xD7\xCD\xC6\x9A", 4) && b.size() >= 22) {
    // The bounding box corners are signed 16-bit values, and the units per inch sit at offset 14.
    // For example, a box from 0 to 1440 at 1440 units per inch gives 1440 * 96 / 1440 = 96 pixels.
    const int w = std::abs(I16(b, 10) - I16(b, 6));
    const int h = std::abs(I16(b, 12) - I16(b, 8));
    const int inch = U16(b, 14);
    // A units-per-inch value of zero would divide by zero, and an empty box has no frame, so both
    // give an invalid size.
    if (inch <= 0 || w <= 0 || h <= 0) return {};
    // std::max keeps a very small frame at 1 pixel instead of 0.
    return QSize(std::max(1, qRound(w * 96.0 / inch)), std::max(1, qRound(h * 96.0 / inch)));
  }
  if (f == QLatin1String("EMF") && b.size() >= 40) {
    // rclFrame in hundredths of a millimetre.
    const qint64 w = qint64(I32(b, 32)) - I32(b, 24);
    const qint64 h = qint64(I32(b, 36)) - I32(b, 28);
    if (w <= 0 || h <= 0) return {};
    // There are 2540 hundredths of a millimetre in an inch. A frame 21000 wide (210 mm) gives
    // 21000 / 2540 * 96 ≈ 793.7, which rounds to 794.
    return QSize(std::max<int>(1, qRound(w / 2540.0 * 96)), std::max<int>(1, qRound(h / 2540.0 * 96)));
  }
  return {};
}

}  // namespace mc

// --- the loader -------------------------------------------------------------------

struct TPictureLoader {
  // Refusals come in this order: empty bytes, unknown format or wrong kind, per-kind header
  // checks, and last a full decode. A picture is therefore returned only after it has decoded.
  static TMCPicture::TLoad Load(const QByteArray& bytes, TPictureKind wanted, bool kindGiven,
                                const TJpegOptions& jpeg) {
    TMCPicture::TLoad result;
    if (bytes.isEmpty()) {
      result.Error = QStringLiteral("The picture file is empty.");
      return result;
    }
    const QString format = mc::Sniff(bytes);
    const TPictureKind kind = mc::KindOfFormat(format);
    // When kindGiven is set, content of a kind other than wanted is reported as damage, not as a
    // mismatch.
    if (kind == pkNone || (kindGiven && kind != wanted)) {
      result.Error = mc::kDamaged;
      return result;
    }
    // d stays mutable here. It becomes shared and const only when it is moved into the picture at
    // the end.
    auto d = std::make_shared<TMCPicture::TData>();
    d->Kind = kind;
    d->Format = format;
    d->Bytes = bytes;
    d->Jpeg = jpeg;
    QString error;
    if (kind == pkJPEG) {
      mc::TJpegInfo info;
      // The header alone tells whether the JPEG is progressive. The pixel size comes from the
      // decode, because it depends on the scale option.
      if (!mc::ReadJpegInfo(bytes, info, error)) {
        result.Error = error;
        return result;
      }
      d->Progressive = info.Progressive;
    } else if (kind == pkMetafile) {
      // The frame size may be invalid here; DecodeInto then falls back to the SVG's default size.
      d->PixelSize = mc::MetafileFrameSize(bytes);
    } else {
      // Self-delimiting kinds must hold one whole picture.
      if ((kind == pkBitmap || kind == pkIcon) && TMCPicture::SelfDelimitedLength(bytes, 0, kind) < 0) {
        result.Error = mc::kDamaged;
        return result;
      }
      // A bitmap header's size is believed only as far as the cap.
      if (format == QLatin1String("BMP") && bytes.size() >= 26) {
        // In 64 bits: a width of -2^31 has no positive int.
        const auto side = [&](int at) {
          // The negative height of a top-down bitmap counts as its absolute value.
          return static_cast<int>(std::min<qint64>(std::abs(qint64(mc::I32(bytes, at))), INT32_MAX));
        };
        const QSize stated(side(18), side(22));
        // An empty stated size, with a zero side, is left to the decoder instead of being refused
        // here.
        if (!mc::SizeAllowed(stated) && !stated.isEmpty()) {
          result.Error = mc::TooLarge(stated);
          return result;
        }
      }
    }
    // Decoding now, instead of on first use, is what lets a load report undecodable data. It also
    // leaves the caches filled.
    if (!DecodeInto(*d, error)) {
      result.Error = error;
      return result;
    }
    // TPictureLoader is a friend of TMCPicture, which is what lets it set d_.
    result.Picture.d_ = std::move(d);
    return result;
  }

  // Fills the caches of d; false with error for data that cannot be shown.
  static bool DecodeInto(const TMCPicture::TData& d, QString& error) {
    // Decoded is set first, so Decode() does not retry a failed decode on later use.
    d.Decoded = true;
    switch (d.Kind) {
      case pkJPEG: {
        d.Pixels = mc::DecodeJpeg(d.Bytes, d.Jpeg, error);
        if (d.Pixels.isNull()) return false;
        d.Pixels.setText(QLatin1String(mc::kLossyImageKey), QStringLiteral("jpeg"));
        // PixelSize is not mutable, so it is written through const_cast. Every TData decoded here
        // was created non-const by make_shared, which keeps the write defined.
        const_cast<TMCPicture::TData&>(d).PixelSize = d.Pixels.size();
        return true;
      }
      case pkMetafile: {
        const QByteArray svg =
            d.Format == QLatin1String("EMF") ? mc::EmfToSvg(d.Bytes, error) : mc::WmfToSvg(d.Bytes, error);
        if (svg.isEmpty()) return false;
        QSvgRenderer renderer(svg);
        if (!renderer.isValid()) {
          error = mc::kDamaged;
          return false;
        }
        QSize size = d.PixelSize;
        // The header frame takes priority; without one, the SVG's own default size is used.
        if (!size.isValid() || size.isEmpty()) size = renderer.defaultSize();
        if (size.isEmpty()) {
          error = mc::kDamaged;
          return false;
        }
        const_cast<TMCPicture::TData&>(d).PixelSize = size;
        // The SVG is recorded once into a QPicture at the pixel size, so later drawing replays
        // vector commands without parsing the SVG again.
        QPicture drawing;
        {
          QPainter p(&drawing);
          renderer.render(&p, QRectF(0, 0, size.width(), size.height()));
        }
        // The bounding rectangle is set to the frame (0, 0, w, h) so that Draw's scaling does not
        // depend on the extent of whatever happened to be painted.
        drawing.setBoundingRect(QRect(QPoint(0, 0), size));
        d.Drawing = drawing;
        return true;
      }
      default: {
        // BMP, PNG, icons and GIFs all go through Qt's image readers.
        d.Pixels = mc::ReadRaster(d.Bytes, d.Format, error);
        if (d.Pixels.isNull()) return false;
        const_cast<TMCPicture::TData&>(d).PixelSize = d.Pixels.size();
        return true;
      }
    }
  }
};

TMCPicture::TLoad TMCPicture::FromData(const QByteArray& bytes, const TJpegOptions& jpeg) {
  // With kindGiven false, the pkNone passed as wanted is never compared.
  return TPictureLoader::Load(bytes, pkNone, false, jpeg);
}

TMCPicture::TLoad TMCPicture::FromData(const QByteArray& bytes, TPictureKind kind, const TJpegOptions& jpeg) {
  // Used when a stored record states the kind; content of any other kind fails as damaged.
  return TPictureLoader::Load(bytes, kind, true, jpeg);
}

TMCPicture::TLoad TMCPicture::FromFile(const QString& fileName) {
  QFile f(fileName);
  TLoad result;
  if (!f.open(QIODevice::ReadOnly)) {
    // Only the file's base name goes into the message.
    result.Error = QStringLiteral("The picture file \"%1\" cannot be opened.").arg(QFileInfo(fileName).fileName());
    return result;
  }
  // No picture this program keeps is larger than its decoded pixels may be.
  if (f.size() > mc::kMaxPicturePixels * 4) {
    result.Error = QStringLiteral("The picture file is too large.");
    return result;
  }
  // The whole file is read into memory and its content decides the kind, with default JPEG
  // options.
  return FromData(f.readAll());
}

// The image is encoded as BMP so that Data() has file bytes to save, while the caches take the
// given image directly. Decoded is set, so nothing is decoded later.
TMCPicture TMCPicture::FromImage(const QImage& image) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  auto d = std::make_shared<TData>();
  d->Kind = pkBitmap;
  d->Format = QStringLiteral("BMP");
  d->Bytes = bytes;
  d->PixelSize = image.size();
  d->Decoded = true;
  d->Pixels = image;
  TMCPicture p;
  p.d_ = std::move(d);
  return p;
}

// Lengths count from pos, and a result other than -1 never exceeds the bytes available after pos.
qsizetype TMCPicture::SelfDelimitedLength(const QByteArray& b, qsizetype pos, TPictureKind kind) {
  const qsizetype avail = b.size() - pos;
  if (avail <= 0) return -1;
  if (kind == pkBitmap && mc::StartsWith(b, pos, "\x89PNG\r\n\x1a\n", 8)) {
    qsizetype at = pos + 8;
    // Each PNG chunk has a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC,
    // which makes 12 + len bytes. Chunks are walked until the IEND chunk.
    while (b.size() - at >= 12) {
      const quint32 len = qFromBigEndian<quint32>(b.constData() + at);
      const bool end = std::equal(b.constData() + at + 4, b.constData() + at + 8, "IEND");
      // The comparison is unsigned 32-bit against what remains after the 12 fixed bytes, so a huge
      // stated length is refused before the position can move past the end.
      if (len > quint32(b.size() - at - 12)) return -1;
      at += 12 + qsizetype(len);
      // The length includes the IEND chunk itself: the 8-byte signature plus chunks totalling 1000
      // bytes gives 1008.
      if (end) return at - pos;
    }
    return -1;
  }
  if (kind == pkBitmap) {
    // 54 bytes hold the 14-byte file header and a 40-byte info header, enough for every field read
    // below.
    if (avail < 54 || !mc::StartsWith(b, pos, "BM", 2)) return -1;
    qint64 size = mc::U32(b, pos + 2);
    if (size == 0) {
      // Some writers leave the file size out: the pixel offset plus the image size.
      const qint64 offBits = mc::U32(b, pos + 10);
      qint64 imageSize = mc::U32(b, pos + 34);
      if (imageSize == 0) {
        const qint64 w = std::abs(qint64(mc::I32(b, pos + 18)));
        const qint64 h = std::abs(qint64(mc::I32(b, pos + 22)));
        const qint64 bpp = mc::U16(b, pos + 28);
        // No bitmap the layer takes comes near these sizes; they would only overflow below.
        if (w > (1 << 24) || h > (1 << 24) || bpp > 64) return -1;
        // Rows are padded to 4 bytes. Width 10 at 24 bits is 240 bits, and (240 + 31) / 32 = 8
        // words, or 32 bytes a row; 5 rows make 160.
        imageSize = ((w * bpp + 31) / 32) * 4 * h;
      }
      size = offBits + imageSize;
    }
    // A stated or computed size under 26 bytes, or beyond the data, is refused.
    if (size < 26 || size > avail) return -1;
    return size;
  }
  if (kind == pkIcon) {
    // An icon directory is a 6-byte header followed by 16 bytes per entry. Each entry's fields at
    // +8 and +12 are the image's byte count and its offset.
    if (avail < 6 || mc::U16(b, pos) != 0 || mc::U16(b, pos + 2) != 1) return -1;
    const int count = mc::U16(b, pos + 4);
    if (count == 0 || avail < 6 + 16 * qsizetype(count)) return -1;
    qint64 end = 6 + 16 * qint64(count);
    for (int i = 0; i < count; ++i) {
      const qsizetype e = pos + 6 + 16 * i;
      // The icon ends at the furthest image end. With two entries, the directory takes 38 bytes;
      // images (1000 bytes at 38) and (500 bytes at 1038) give max(38, 1038, 1538) = 1538.
      const qint64 last = qint64(mc::U32(b, e + 8)) + mc::U32(b, e + 12);
      end = std::max(end, last);
    }
    if (end > avail) return -1;
    return end;
  }
  return -1;
}

void TMCPicture::SetJpegOptions(const TJpegOptions& options) {
  // Equal options leave the picture, and the decoded pixels it shares, untouched.
  if (!d_ || d_->Kind != pkJPEG || d_->Jpeg == options) return;
  // A new TData is built instead of changing d_, because d_ may be shared with other copies, which
  // keep their old options and pixels.
  auto d = std::make_shared<TData>();
  d->Kind = d_->Kind;
  d->Format = d_->Format;
  d->Bytes = d_->Bytes;
  d->Progressive = d_->Progressive;
  d->Jpeg = options;
  QString error;
  if (!TPictureLoader::DecodeInto(*d, error)) return;  // the same bytes decoded before
  // Only a successful decode replaces d_; on failure the picture keeps its previous options.
  d_ = std::move(d);
}

// Errors are dropped here. A failed decode leaves the caches empty with Decoded set, so Image()
// returns null and Draw() paints nothing.
void TMCPicture::Decode() const {
  if (!d_ || d_->Decoded) return;
  QString error;
  TPictureLoader::DecodeInto(*d_, error);
}

// For metafiles, the raster is made from the drawing on first request and cached in Pixels, which
// every copy sharing d_ sees.
QImage TMCPicture::Image() const {
  if (!d_) return {};
  Decode();
  if (d_->Kind != pkMetafile) return d_->Pixels;
  if (d_->Pixels.isNull() && !d_->Drawing.isNull()) {
    QSize s = d_->PixelSize;
    // A frame over the pixel cap is scaled to fit 4000 x 4000, keeping its aspect ratio: 8000 x
    // 16000 becomes 2000 x 4000.
    if (!mc::SizeAllowed(s)) s.scale(4000, 4000, Qt::KeepAspectRatio);
    QImage image(s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing was recorded at PixelSize, so the painter scales it by the same ratio as the
    // image; the ratio is 1 when the size was allowed.
    p.scale(double(s.width()) / d_->PixelSize.width(), double(s.height()) / d_->PixelSize.height());
    p.drawPicture(0, 0, d_->Drawing);
    p.end();
    d_->Pixels = image;
  }
  return d_->Pixels;
}

// Raster kinds leave Drawing null, so they return an empty QPicture.
QPicture TMCPicture::Vector() const {
  if (!d_) return QPicture();
  Decode();
  return d_->Drawing;
}

// Metafiles are replayed as vectors, scaled so that their bounding rectangle fills target. Rasters
// are stretched by drawImage.
void TMCPicture::Draw(QPainter& painter, const QRectF& target) const {
  if (!d_ || target.isEmpty()) return;
  Decode();
  if (d_->Kind == pkMetafile) {
    const QRect br = d_->Drawing.boundingRect();
    if (br.isEmpty()) return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / br.width(), target.height() / br.height());
    painter.drawPicture(-br.topLeft(), d_->Drawing);
    painter.restore();
    return;
  }
  if (!d_->Pixels.isNull()) painter.drawImage(target, d_->Pixels);
}

// Equality compares kind, bytes and JPEG options. The caches do not take part, and neither does
// the format text, which follows from the bytes.
bool TMCPicture::operator==(const TMCPicture& other) const {
  if (d_ == other.d_) return true;
  if (!d_ || !other.d_) return false;
  return d_->Kind == other.d_->Kind && d_->Bytes == other.d_->Bytes && d_->Jpeg == other.d_->Jpeg;
}
