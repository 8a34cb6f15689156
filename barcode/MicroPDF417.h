// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// TMicroPDF417: paints a MicroPDF417 symbol (optionally one segment of a structured-append set)
// module by module in whole pixels onto any canvas.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "barcode/PDF417Encoder.h"
#include "barcode/PDF417Support.h"

class QPainter;

enum TMPDFEncoding { PDF_BINARY = 0, PDF_TEXT = 1, PDF_NUMERIC = 2 };

// The symbol formats as columns x rows, in the order of the format table.
enum TMicroPDF417Formats {
  FORMAT_1X11, FORMAT_1X14, FORMAT_1X17, FORMAT_1X20, FORMAT_1X24, FORMAT_1X28,
  FORMAT_2X8, FORMAT_2X11, FORMAT_2X14, FORMAT_2X17, FORMAT_2X20, FORMAT_2X23, FORMAT_2X26,
  FORMAT_3X6, FORMAT_3X8, FORMAT_3X10, FORMAT_3X12, FORMAT_3X15, FORMAT_3X20, FORMAT_3X26,
  FORMAT_3X32, FORMAT_3X38, FORMAT_3X44,
  FORMAT_4X4, FORMAT_4X6, FORMAT_4X8, FORMAT_4X10, FORMAT_4X12, FORMAT_4X15, FORMAT_4X20,
  FORMAT_4X26, FORMAT_4X32, FORMAT_4X38, FORMAT_4X44,
};

// The drawing properties (Code, BarWidthPixels, BarHeightPixels, LeftMargin, TopMargin,
// BackColor, BarColor, AutoFit, offsetX, offsetY, Width, Height), CurrentX/CurrentY, LastError,
// paintBarcodeAutoSize, Paint and Print come from TRowSymbolComponent.
class TMicroPDF417 : public mc::pdf417::TRowSymbolComponent {
 public:
  TMicroPDF417() : TRowSymbolComponent(QStringLiteral("This is a Micro PDF417 Barcode")) {}

  // Published properties.
  TMPDFEncoding PDFMode = PDF_BINARY;
  TMicroPDF417Formats preferredFormat = FORMAT_1X11;
  // True: the format with the preferred format's column count and the fewest rows that holds the
  // data (any format when none of those does); false: exactly the preferred format.
  bool Autoconfigurate = true;
  int Eci = 0;  // 0 = no ECI designator
  // Structured append (Macro PDF417 control block); segment -1 = none.
  int PDFStructuredAppendSegment = -1;
  int PDFStructuredAppendSegmentCount = -1;  // above 0: written into the control block
  int PDFStructuredAppendFileId = 0;
  QString PDFStructuredAppendFileName;
  qint64 PDFStructuredAppendTimeStamp = 0;
  QString PDFStructuredAppendSender;
  QString PDFStructuredAppendAddresse;
  qint64 PDFStructuredAppendFileSize = 0;

  // Rows and columns of the last painted symbol (of the preferred format before any painting).
  int PDFRows() const;
  int PDFColumns() const;

  void paintBarcode(QPainter& canvas) override;

  // Structured append: resetStructuredAppendPDF ends it; prepareStructuredAppendPDF splits Code
  // over as many segments as it needs (PDFStructuredAppendSegmentCount), remembers where each
  // one starts and selects segment 0.
  void resetStructuredAppendPDF();
  void prepareStructuredAppendPDF();

  bool SetOption(const QString& name, const QString& value);

  mc::pdf417::TMicroSymbol Encode() const;

 protected:
  int SegmentIndex() const override { return PDFStructuredAppendSegment; }
  mc::pdf417::TMacroBlock MacroFields() const override;
  bool Fits(const QByteArray& data, int offset, int length, const mc::pdf417::TMacroBlock& block) const override;
  int MaxSegmentBytes() const override;

 private:
  mc::pdf417::TMicroParams Params() const;

  int FRows = 0;  // 0: nothing painted yet
  int FColumns = 0;
};
