// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// TPDF417: paints a PDF417 symbol (optionally compact, optionally one segment of a Macro PDF417
// set) module by module in whole pixels onto any canvas.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "barcode/PDF417Encoder.h"
#include "barcode/PDF417Support.h"

class QPainter;

enum TPDFEncoding { PDF417_BINARY = 0, PDF417_TEXT = 1, PDF417_NUMERIC = 2 };

// The drawing properties (Code, BarWidthPixels, BarHeightPixels, LeftMargin, TopMargin,
// BackColor, BarColor, AutoFit, offsetX, offsetY, Width, Height), CurrentX/CurrentY, LastError,
// paintBarcodeAutoSize, Paint and Print come from TRowSymbolComponent.
class TPDF417 : public mc::pdf417::TRowSymbolComponent {
 public:
  TPDF417() : TRowSymbolComponent(QStringLiteral("This is a PDF417 Barcode")) {}

  // Published properties.
  TPDFEncoding PDFMode = PDF417_BINARY;
  int PDFECLevel = 0;    // 0..8
  int PDFColumns = 10;   // data columns; outside 1..30 the symbol gets one column
  int PDFRows = 0;       // minimum rows, 0 = as many as the data needs
  int PDFMaxRows = 0;    // 0 = no limit beyond 90 rows / 928 codewords
  bool PDFTruncated = false;
  // Macro PDF417 control block; segment -1 = no macro.
  int PDFMacroSegment = -1;
  int PDFMacroFileId = 0;
  QString PDFMacroFileName;
  qint64 PDFMacroTimeStamp = 0;
  QString PDFMacroSender;
  QString PDFMacroAddresse;
  qint64 PDFMacroFileSize = 0;

  int PDFMacroSegmentCount() const { return FMacroSegmentCount; }

  // Fills the component's rectangle at the offsets with BackColor and paints the symbol with its
  // top-left corner at (LeftMargin + offsetX, TopMargin + offsetY).
  void paintBarcode(QPainter& canvas) override;

  // Macro PDF417: resetMacroPDF ends macro mode; prepareMacroPDF splits Code over as many
  // segments as it needs (PDFMacroSegmentCount), remembers where each one starts and selects
  // segment 0. Painting segment n then draws the part of Code that segment n carries.
  void resetMacroPDF();
  void prepareMacroPDF();

  // Sets a published property by name (case-insensitive); false for an unknown name, a
  // read-only property or a value that does not fit the property.
  bool SetOption(const QString& name, const QString& value);

  // The symbol paintBarcode would draw now (for previews and tests).
  mc::pdf417::TPDF417Symbol Encode() const;

 protected:
  int SegmentIndex() const override { return PDFMacroSegment; }
  mc::pdf417::TMacroBlock MacroFields() const override;
  bool Fits(const QByteArray& data, int offset, int length, const mc::pdf417::TMacroBlock& block) const override;
  int MaxSegmentBytes() const override;

 private:
  mc::pdf417::TPDF417Params Params() const;
  QString ErrorText(const mc::pdf417::TPDF417Symbol& symbol) const;

  int FMacroSegmentCount = -1;
};
