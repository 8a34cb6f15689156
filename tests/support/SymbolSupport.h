// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Helpers for symbol tests: zxing-cpp and libdmtx read what we paint, libzint encodes the same
// data for comparison.
#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8 1
#endif
#include <ZXing/ReadBarcode.h>

struct zint_symbol;

namespace mc::test {

// Reads the first symbol zxing-cpp finds in img (trying hard, rotated too); format is one of
// "PDF417", "DataMatrix", "MaxiCode", "QRCode" (empty: any).
ZXing::Result ReadWithZXing(const QImage& img, const char* format = "");
// The raw bytes of a read symbol's text.
QByteArray ResultBytes(const ZXing::Result& result);
// The raw bytes of the text of the first symbol zxing-cpp finds in img, or nothing.
std::optional<QByteArray> DecodeWithZXing(const QImage& img, const char* format = "");
// Decodes a Data Matrix symbol with libdmtx (the image should have a quiet zone).
std::optional<QByteArray> DecodeWithDmtx(const QImage& img);
// Adds a white border of margin pixels and scales by factor (nearest neighbour).
QImage WithQuietZone(const QImage& img, int margin, int factor = 1);

// n pseudo-random bytes 0x80..0xFF, the same for the same seed.
QByteArray HighBytes(int n, unsigned seed);

// A symbol libzint encoded, module by module.
struct TZintSymbol {
  int Error = 0;  // ZBarcode_Encode's return value
  std::string ErrorText;
  int Rows = 0;
  int Width = 0;
  std::vector<std::vector<bool>> Modules;  // [row][column], true = dark
};
// Encodes data as raw bytes (DATA_MODE) in symbology; setup sets the options first.
TZintSymbol EncodeWithZint(int symbology, const QByteArray& data,
                           const std::function<void(zint_symbol&)>& setup = {});
// Makes the symbol segment index (from 1) of count, with the set's id when given.
void SetZintStructuredAppend(zint_symbol& s, int index, int count, const char* id = nullptr);

}  // namespace mc::test
