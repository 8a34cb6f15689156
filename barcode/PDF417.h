#pragma once
// TPDF417: paints a PDF417 symbol (optionally compact, optionally one segment of a Macro PDF417
// set) module by module in whole pixels onto any canvas.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <map>

#include "barcode/PDF417Encoder.h"

class QPainter;

enum TPDFEncoding { PDF417_BINARY = 0, PDF417_TEXT = 1, PDF417_NUMERIC = 2 };

class TPDF417 {
 public:
  TPDF417() = default;

  // Published properties.
  QString Code = QStringLiteral("This is a PDF417 Barcode");
  TPDFEncoding PDFMode = PDF417_BINARY;
  int PDFECLevel = 0;    // 0..8
  int PDFColumns = 10;   // data columns; outside 1..30 the symbol gets one column
  int PDFRows = 0;       // minimum rows, 0 = as many as the data needs
  int PDFMaxRows = 0;    // 0 = no limit beyond 90 rows / 928 codewords
  bool PDFTruncated = false;
  int BarWidthPixels = 1;
  int BarHeightPixels = 7;
  int LeftMargin = 10;
  int TopMargin = 10;
  QColor BackColor = Qt::white;
  QColor BarColor = Qt::black;
  bool AutoFit = true;
  int offsetX = 0;
  int offsetY = 0;
  // Macro PDF417 control block; segment -1 = no macro.
  int PDFMacroSegment = -1;
  int PDFMacroFileId = 0;
  QString PDFMacroFileName;
  qint64 PDFMacroTimeStamp = 0;
  QString PDFMacroSender;
  QString PDFMacroAddresse;
  qint64 PDFMacroFileSize = 0;
  // Size of the component in pixels.
  int Width = 200;
  int Height = 200;

  int PDFMacroSegmentCount() const { return FMacroSegmentCount; }
  // Right and bottom edge of the last painted symbol.
  int CurrentX() const { return FCurrentX; }
  int CurrentY() const { return FCurrentY; }
  // The failure text the last painting drew instead of a symbol (empty after a symbol).
  QString LastError() const { return FLastError; }

  // Fills the component's rectangle at the offsets with BackColor and paints the symbol with its
  // top-left corner at (LeftMargin + offsetX, TopMargin + offsetY).
  void paintBarcode(QPainter& canvas);
  // Paints the symbol with its margins stretched over the component's full size.
  void paintBarcodeAutoSize(QPainter& canvas);
  // Painting on the component itself: auto-sized with AutoFit, else at its natural size.
  void Paint(QPainter& canvas);
  // Painting inside a printed page at the component's position (x, y).
  void Print(QPainter& canvas, int x, int y);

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
  // The bytes of Code carried by the symbol paintBarcode would draw now.
  QByteArray SegmentData() const;

 private:
  struct TSegment {
    QByteArray Data;
    mc::pdf417::TMacroBlock Block;
    bool Exists = true;
  };
  mc::pdf417::TPDF417Params Params() const;
  mc::pdf417::TMacroBlock BlockFor(int segment, bool last) const;
  TSegment CurrentSegment() const;
  std::vector<int> SplitFor(const QByteArray& data) const;
  QString ErrorText(const mc::pdf417::TPDF417Symbol& symbol) const;

  int FMacroSegmentCount = -1;
  int FCurrentX = 0;
  int FCurrentY = 0;
  QString FLastError;
  // Where each segment starts in the bytes of FMacroData.
  QByteArray FMacroData;
  std::map<int, int> FMacroOffsets;
};
