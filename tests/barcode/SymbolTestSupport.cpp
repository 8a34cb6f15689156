/*
 * Decodes painted test symbols with two independent readers, zxing-cpp and libdmtx, and pads
 * images with a white quiet zone. Each decoder converts the QImage into the pixel layout its
 * library reads and returns the raw decoded bytes, or nothing when no symbol is found.
 */
#include "SymbolTestSupport.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <dmtx.h>

#include <QtGui/QPainter>

namespace mc::test {

std::optional<QByteArray> DecodeWithZXing(const QImage& src, const char* format) {
  // Grayscale8 stores one byte per pixel, which matches ImageFormat::Lum. The stride is passed
  // separately because Qt may pad each row.
  const QImage img = src.convertToFormat(QImage::Format_Grayscale8);
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  hints.setTryRotate(true);
  // A null or empty format leaves every format enabled.
  if (format && *format) hints.setFormats(ZXing::BarcodeFormatsFromString(format));
  ZXing::ImageView view(img.constBits(), img.width(), img.height(), ZXing::ImageFormat::Lum,
                        static_cast<int>(img.bytesPerLine()));
  const ZXing::Result r = ZXing::ReadBarcode(view, hints);
  if (!r.isValid()) return std::nullopt;
  const auto& bytes = r.bytes();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::optional<QByteArray> DecodeWithDmtx(const QImage& src) {
  QImage img = src.convertToFormat(QImage::Format_RGB888);
  DmtxImage* di = dmtxImageCreate(img.bits(), img.width(), img.height(), DmtxPack24bppRGB);
  if (!di) return std::nullopt;
  // libdmtx needs the padding bytes at the end of each row. For example, width 70 gives 210 bytes
  // of pixels in a 212-byte scanline, so the padding is 2.
  dmtxImageSetProp(di, DmtxPropRowPadBytes, static_cast<int>(img.bytesPerLine() - img.width() * 3));
  std::optional<QByteArray> out;
  // Scale 1 searches every pixel, not a subsampled image.
  DmtxDecode* dec = dmtxDecodeCreate(di, 1);
  if (dec) {
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), 5000);
    DmtxRegion* reg = dmtxRegionFindNext(dec, &timeout);
    if (reg) {
      DmtxMessage* msg = dmtxDecodeMatrixRegion(dec, reg, DmtxUndefined);
      if (msg) {
        // The bytes are copied before the message is destroyed, because msg->output belongs to
        // msg.
        out = QByteArray(reinterpret_cast<const char*>(msg->output), static_cast<qsizetype>(msg->outputIdx));
        dmtxMessageDestroy(&msg);
      }
      dmtxRegionDestroy(&reg);
    }
    dmtxDecodeDestroy(&dec);
  }
  dmtxImageDestroy(&di);
  return out;
}

QImage WithQuietZone(const QImage& img, int margin, int factor) {
  // Fast, nearest-neighbour scaling keeps module edges sharp. For example, an 80-pixel image with
  // factor 2 and margin 8 becomes 160 + 16 = 176 pixels wide.
  QImage scaled = factor == 1 ? img : img.scaled(img.width() * factor, img.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  QImage out(scaled.width() + 2 * margin, scaled.height() + 2 * margin, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(margin, margin, scaled);
  return out;
}

}  // namespace mc::test
