#pragma once
// Decoding helpers for symbol tests: zxing-cpp and libdmtx read what we paint.
#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <optional>

namespace mc::test {

// Decodes the first symbol zxing-cpp finds in img; format is one of "PDF417", "DataMatrix",
// "MaxiCode", "QRCode" (empty: any). Returns the raw bytes of the decoded text, or nothing.
std::optional<QByteArray> DecodeWithZXing(const QImage& img, const char* format = "");
// Decodes a Data Matrix symbol with libdmtx (the image should have a quiet zone).
std::optional<QByteArray> DecodeWithDmtx(const QImage& img);
// Adds a white border of margin pixels and scales by factor (nearest neighbour).
QImage WithQuietZone(const QImage& img, int margin, int factor = 1);

}  // namespace mc::test
