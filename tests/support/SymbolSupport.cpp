// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/SymbolSupport.h"

#include <dmtx.h>
#include <zint.h>

#include <QtGui/QPainter>
#include <cstdio>
#include <random>

namespace mc::test {

ZXing::Result ReadWithZXing(const QImage& src, const char* format) {
  // Grayscale8 has one byte per pixel, matching ZXing's Lum format. bytesPerLine is passed as the
  // row stride because Qt pads rows.
  const QImage img = src.convertToFormat(QImage::Format_Grayscale8);
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  hints.setTryRotate(true);
  // A null or empty format leaves the hint's formats unset, so any format is searched.
  if (format && *format) hints.setFormats(ZXing::BarcodeFormatsFromString(format));
  ZXing::ImageView view(img.constBits(), img.width(), img.height(), ZXing::ImageFormat::Lum,
                        static_cast<int>(img.bytesPerLine()));
  return ZXing::ReadBarcode(view, hints);
}

QByteArray ResultBytes(const ZXing::Result& result) {
  const auto& bytes = result.bytes();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::optional<QByteArray> DecodeWithZXing(const QImage& img, const char* format) {
  const ZXing::Result r = ReadWithZXing(img, format);
  // Returning nullopt when nothing is read keeps "no symbol" apart from a symbol with an empty
  // payload.
  if (!r.isValid()) return std::nullopt;
  return ResultBytes(r);
}

std::optional<QByteArray> DecodeWithDmtx(const QImage& src) {
  // RGB888 gives 3 bytes per pixel for DmtxPack24bppRGB. img must outlive di, because libdmtx
  // reads its buffer through bits().
  QImage img = src.convertToFormat(QImage::Format_RGB888);
  DmtxImage* di = dmtxImageCreate(img.bits(), img.width(), img.height(), DmtxPack24bppRGB);
  if (!di) return std::nullopt;
  // Row padding is the stride minus the pixel bytes. A width of 101 gives 303 bytes, a stride of
  // 304, and so 1 pad byte.
  dmtxImageSetProp(di, DmtxPropRowPadBytes, static_cast<int>(img.bytesPerLine() - img.width() * 3));
  std::optional<QByteArray> out;
  DmtxDecode* dec = dmtxDecodeCreate(di, 1);
  if (dec) {
    // The region search is limited to 5 seconds, and only the first region found is decoded.
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), 5000);
    DmtxRegion* reg = dmtxRegionFindNext(dec, &timeout);
    if (reg) {
      DmtxMessage* msg = dmtxDecodeMatrixRegion(dec, reg, DmtxUndefined);
      if (msg) {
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
  // With factor 1 no scaling is done. FastTransformation copies the nearest pixel, so module edges
  // stay sharp. A 20 px image with factor 3 and margin 10 becomes 60 + 2 x 10 = 80 px.
  QImage scaled = factor == 1 ? img : img.scaled(img.width() * factor, img.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  QImage out(scaled.width() + 2 * margin, scaled.height() + 2 * margin, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(margin, margin, scaled);
  return out;
}

QByteArray HighBytes(int n, unsigned seed) {
  std::mt19937 rng(seed);
  QByteArray b(n, '\0');
  // The fixed-seed mt19937 makes the sequence repeatable.
  for (auto& ch : b) ch = static_cast<char>(0x80 | (rng() & 0x7f));
  return b;
}

TZintSymbol EncodeWithZint(int symbology, const QByteArray& data, const std::function<void(zint_symbol&)>& setup) {
  zint_symbol* s = ZBarcode_Create();
  s->symbology = symbology;
  s->input_mode = DATA_MODE;
  // DATA_MODE is set before setup, so setup can override it.
  if (setup) setup(*s);
  TZintSymbol out;
  out.Error = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<int>(data.size()));
  // errtxt is copied before ZBarcode_Delete frees the symbol.
  out.ErrorText = s->errtxt;
  out.Rows = s->rows;
  out.Width = s->width;
  for (int r = 0; r < s->rows; ++r) {
    std::vector<bool> row(static_cast<std::size_t>(s->width));
    // encoded_data packs 8 modules per byte, least significant bit first. Column 10 is bit 2 of
    // byte 1.
    for (int c = 0; c < s->width; ++c) row[c] = (s->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    out.Modules.push_back(std::move(row));
  }
  ZBarcode_Delete(s);
  return out;
}

void SetZintStructuredAppend(zint_symbol& s, int index, int count, const char* id) {
  s.structapp.index = index;
  s.structapp.count = count;
  // snprintf truncates the id to the field's size and terminates it. A null id leaves the field as
  // it is.
  if (id) std::snprintf(s.structapp.id, sizeof s.structapp.id, "%s", id);
}

}  // namespace mc::test
