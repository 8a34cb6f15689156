// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Linear (one-dimensional) barcodes: the 32 symbologies a barcode object offers, encoded into
// bars and human-readable texts in symbol units (one unit = one module), and drawn as vectors
// (filled rectangles and text) onto any painter or into a QPicture.
//
// libzint encodes most symbologies; the few it lacks (2 of 5 Invert, 2 of 5 Coop, OPC, ITF-6,
// ITF-16, ISSN, ISMN, UPC-E1, ABC Codabar) are mapped onto its families or encoded here.
#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPicture>
#include <cstdint>
#include <vector>

class QPainter;

namespace mc::linear {

// The symbologies in the order of their stored index.
enum TBarcodeType : std::uint8_t {
  bcEan8, bcEan13, bcCodabar, bcCode39Standard, bcCode39Full, bcCode93Standard, bcCode93Full, bcCode128,
  bcABCCodabar, bc25Datalogic, bc25Interleaved, bc25Matrix, bc25Industrial, bc25IATA, bc25Invert, bcITF,
  bcISBN, bcISSN, bcISMN, bcUPCA, bcUPCE0, bcUPCE1, bcUPCShipping, bcJAN8, bcJAN13, bcMSIPlessey,
  bcPostNet, bcOPC, bcEan128, bc25Coop, bcCode11, bcPZN
};
constexpr int kSymbologyCount = 32;

// The wording of the property dialog ("EAN 8", "EAN 13", "Codebar", ...); empty out of range.
QString SymbologyCaption(int index);
// The enumeration name ("bcEan8", ...); empty out of range.
QString SymbologyName(int index);
// Symbologies of the Code 128 family (caption containing "128"): their preview is wider.
bool IsCode128Family(int index);

struct TLinearBar {
  double X = 0, Y = 0, Width = 0, Height = 0;
};
// A human-readable text: Y is its baseline, X its centre (Align 0), left (1) or right (2) edge.
struct TLinearText {
  double X = 0, Y = 0, Size = 0;
  int Align = 0;
  QString Text;
};

struct TLinearSymbol {
  QString Error;     // why no symbol could be made; empty when it was
  QString Readable;  // the text as the symbol carries it (check digits included)
  double Width = 0, Height = 0;
  std::vector<TLinearBar> Bars;
  std::vector<TLinearText> Texts;
  bool Ok() const { return Error.isEmpty() && !Bars.empty(); }
};

struct TLinearOptions {
  int Symbology = bcEan13;
  QString Text;
  bool ShowText = true;        // draw the human-readable text
  bool StartStopLines = true;  // EAN/UPC guard bars descend below the others
};

TLinearSymbol EncodeLinear(const TLinearOptions& options);

struct TLinearStyle {
  QColor BackColor = Qt::white;
  QColor BarColor = Qt::black;
  bool Transparent = false;
  // Family and style of the readable text. With FontPoints set the text has that size on
  // paper (TargetMm is the target's size in millimetres; without it the painter's device
  // resolution gives the size) and the bars take the height the text leaves; otherwise
  // FontScale scales the text the symbology lays out (1 = the laid-out size).
  QFont Font = QFont(QStringLiteral("Arial"));
  double FontScale = 1.0;
  double FontPoints = 0;
  QSizeF TargetMm;
  int Angle = 0;  // 0, 90, 180 or 270 (counter-clockwise)
};

// Draws the symbol filling target (the symbol turned by Angle first).
void PaintLinear(QPainter& painter, const TLinearSymbol& symbol, const QRectF& target, const TLinearStyle& style);
// The preview size of a symbology: 268 x 100 pixels, 654 wide for the Code 128 family; turned
// by a quarter when angle is 90 or 270.
QSize PreviewSize(int symbology, int angle);
// The symbol as a vector picture of the preview size (bounding rectangle set to it).
QPicture LinearPicture(const TLinearSymbol& symbol, const TLinearStyle& style, QSize size);

// The symbol as SVG in module units (scale pixels a module), in the style's colours, with its
// readable text at the laid-out size.
QByteArray LinearSvg(const TLinearSymbol& symbol, const TLinearStyle& style, double scale);

// Check digits the mappings use (exposed for tests): GS1 modulo 10 (weights 3 and 1 from
// the right) and the Optical Product Code's modulo 10 (weights 2 and 1 from the right,
// two-digit products summed as digits).
int Gs1CheckDigit(const QString& digits);
int OpcCheckDigit(const QString& digits);

}  // namespace mc::linear
