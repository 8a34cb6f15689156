#pragma once
// TDatamatrix: the Data Matrix (ECC 200) symbol component. It holds the content and the
// options, encodes with the encoder of DatamatrixEncoder.h and paints the module grid onto
// any QPainter in whole pixels.
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>

#include "base/MCUtils.h"
#include "barcode/DatamatrixEncoder.h"
#include "barcode/Symbol2D.h"

class QPainter;

namespace mc::datamatrix {
// The dark modules of a grid as rectangles in module units, for painting in one call: the runs
// of each row, a run that repeats the one right above it (same columns) lengthening that
// one's rectangle.
QList<QRect> DarkRuns(const TModuleGrid& grid);
}  // namespace mc::datamatrix

// CurrentX/CurrentY, LastError, paintBarcodeAutoSize, Paint and Print come from
// mc::TSymbolComponent; Margin stands on both axes.
class TDatamatrix : public mc::TSymbolComponent {
 public:
  TDatamatrix();

  // Content. The bytes encoded are mc::ToAnsi(Code) (the configured ANSI code page).
  QString Code() const { return FCode; }
  void SetCode(const QString& value);
  TEncoding Encoding() const { return FEncoding; }
  void SetEncoding(TEncoding value);
  TFormat PreferredFormat() const { return FPreferredFormat; }
  void SetPreferredFormat(TFormat value);
  // The size of the last encoded symbol (AUTO when nothing could be encoded).
  TFormat CalculatedFormat() const { return FCalculatedFormat; }
  // "~" escapes (see mc::datamatrix::UnitsFromCode).
  bool ProcessTilde() const { return FProcessTilde; }
  void SetProcessTilde(bool value);
  // Re-encode before the next paint; set by every change of content or options.
  bool rebuild() const { return FRebuild; }
  void SetRebuild(bool value) { FRebuild = value; }

  // Drawing. PixelsDot is kept within 1..100000, Margin within 0..100000.
  int PixelsDot() const { return FPixelsDot; }
  void SetPixelsDot(int value);
  int Margin() const { return FMargin; }
  void SetMargin(int value);
  mc::TColor BackColor() const { return FBackColor; }
  void SetBackColor(mc::TColor value);
  mc::TColor BarColor() const { return FBarColor; }
  void SetBarColor(mc::TColor value);
  bool AutoFit() const { return FAutoFit; }
  void SetAutoFit(bool value);
  int offsetX() const { return FOffsetX; }
  void SetOffsetX(int value) { FOffsetX = value; }
  int offsetY() const { return FOffsetY; }
  void SetOffsetY(int value) { FOffsetY = value; }
  // The component's own rectangle (pixels).
  int Width() const { return FWidth; }
  void SetWidth(int value) { FWidth = value < 0 ? 0 : value; }
  int Height() const { return FHeight; }
  void SetHeight(int value) { FHeight = value < 0 ? 0 : value; }

  // Fills the component's rectangle (at the offsets) with BackColor and paints the symbol
  // with its top-left corner at (Margin + offsetX, Margin + offsetY).
  void paintBarcode(QPainter& canvas) override;

  // The module grid of the last encoding (empty when nothing was encoded) and why it failed.
  // (LastError: why the last encoding failed.)
  const mc::datamatrix::TModuleGrid& Grid() const { return FResult.Grid; }
  // Encodes now when rebuild is set (painting does this itself).
  void Prepare();

  // Sets a property by its published name (case-insensitive): Code, Encoding, PreferredFormat,
  // PixelsDot, Margin, ProcessTilde, rebuild, BackColor, BarColor, AutoFit, offsetX, offsetY,
  // Width, Height. False for an unknown name or a value the property does not take.
  bool SetOption(const QString& name, const QString& value);

  static QString EncodingName(TEncoding value);
  static QString FormatName(TFormat value);

 protected:
  TFrame Frame() const override;
  QPoint Offsets() const override { return {FOffsetX, FOffsetY}; }
  void SetOffsets(QPoint offsets) override;

 private:
  void Changed() { FRebuild = true; }

  QString FCode = QStringLiteral("This is a test of the barcode DataMatrix");
  TEncoding FEncoding = TEncoding::E_ASCII;
  TFormat FPreferredFormat = TFormat::AUTO;
  TFormat FCalculatedFormat = TFormat::AUTO;
  int FPixelsDot = 4;
  int FMargin = 30;
  bool FProcessTilde = false;
  bool FRebuild = true;
  mc::TColor FBackColor = mc::clWhite;
  mc::TColor FBarColor = mc::clBlack;
  bool FAutoFit = true;
  int FOffsetX = 0;
  int FOffsetY = 0;
  int FWidth = 200;
  int FHeight = 200;
  mc::datamatrix::TEncodeResult FResult;
};
