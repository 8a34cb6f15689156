#pragma once
// Barcode objects: the linear barcode (TMCBarcode), the postal barcode (TMCZipBarcode) and
// the two-dimensional barcode (TMC2DBarcode). Each takes its content from a fixed text, a
// column of the open data file or (linear only) a running serial number, keeps the drawing
// of its symbol and stretches it over its rectangle on screen and in print.
#include <QtCore/QStringList>
#include <QtGui/QPicture>
#include <functional>
#include <memory>

#include "barcode/LinearSymbol.h"
#include "objects/MCObject.h"

class TmcFieldDataLink;
class TmcVectorArt;


// Content source of linear and postal barcodes.
enum TmcDataGubun : std::uint8_t { dgFixed = 0, dgField = 1, dgSerial = 2 };
// Content source of two-dimensional barcodes (the serial source is never used).
enum Tmc2DDataGubun : std::uint8_t { dg2DFixed = 0, dg2DField = 1, dg2DSerial = 2 };

// The symbol drawing of a barcode object for the text last asked for, which the screen and
// the printed labels share: it is made when first asked for and again only when the text or
// the object's settings changed (Invalidate).
class TmcSymbolCache {
 public:
  // Makes the drawing of a text (null when it gives no symbol; error receives why).
  using TMake = std::function<std::shared_ptr<const TmcVectorArt>(const QString& text, QString* error)>;
  explicit TmcSymbolCache(TMake make);
  ~TmcSymbolCache();
  TmcSymbolCache(const TmcSymbolCache&) = delete;
  TmcSymbolCache& operator=(const TmcSymbolCache&) = delete;

  // The settings changed: the next request makes the drawing again.
  void Invalidate();
  // The drawing of a text; null when the text cannot be encoded.
  const std::shared_ptr<const TmcVectorArt>& Art(const QString& text);
  // Why the text gives no symbol; empty when it gives one.
  const QString& Error(const QString& text);
  // The drawing as a vector picture of its own size; null when there is none.
  const QPicture& Picture(const QString& text);

 private:
  TMake make_;
  bool valid_ = false;
  QString text_, error_;
  std::shared_ptr<const TmcVectorArt> art_;
  bool pictureMade_ = false;
  QPicture picture_;
};

// The columns a barcode dialog offers: every column of the data set except the
// system columns.
QStringList BarcodeColumns(const TmcFieldDataLink& link);

// What the "Barcode Property" dialog edits.
struct TMCBarcodeSettings {
  std::uint8_t Symbology = 0;
  QString BarcodeText;
  bool ShowText = true;
  bool BarTransparent = false;
  mc::TColor BarBackColor = mc::clWhite;
  mc::TColor BarLinesColor = mc::clBlack;
  TMCFont BarFont{QStringLiteral("Arial"), 20, mc::clBlack, 0};
  int BarAngle = 0;  // 0, 90, 180, 270; not stored in files
  bool StartStopLines = true;  // not stored in files
  TmcDataGubun DataGubun = dgFixed;
  QString DataField;
  long double SerialStart = 1, SerialEnd = 1, SerialStep = 1;
  QString SerialPrefix, SerialSuffix;
  std::int32_t NumberWidth = 1;  // 1..8
  bool ZeroPadding = false;
};

class TMCBarcode : public TMCGraphic {
 public:
  TMCBarcode();
  ~TMCBarcode() override;

  TMCBarcodeSettings Settings;
  bool AdvanceAfterPrint = true;
  long double CurrentSerial = 1;

  // The rendered symbol of CurrentText() (a vector picture; null while the text cannot be
  // encoded), made when it is next asked for or shown.
  const QPicture& Picture() const;
  // Why the current text gives no symbol; empty when it gives one.
  const QString& RenderError() const;
  // The text encoded now: the fixed text, the bound column's value ("x" while the column is
  // unavailable) or the formatted serial start.
  QString CurrentText() const;
  // prefix + number + suffix; number is the shortest decimal text of value, with zero padding
  // left-padded with "0" to width characters or cut to its first width characters.
  static QString SerialText(const QString& prefix, long double value, int width, bool zeroPadding,
                            const QString& suffix);
  // The shortest decimal text of a value ("12", "1.5").
  static QString NumberText(long double value);

  // Takes settings (clamped to their ranges) and renders.
  void ApplySettings(const TMCBarcodeSettings& settings);
  // The settings changed: the symbol is made again when next asked for; repaints.
  void Render();
  // The symbol of a text with the object's settings.
  mc::linear::TLinearSymbol Encode(const QString& text) const;
  mc::linear::TLinearStyle Style() const;

  TmcFieldDataLink& DataLink() const { return *link_; }
  QStringList SelectableColumns() const;

  // The dialog; true when it was confirmed and a symbol was made.
  bool Edit(int mode) override;
  // 1 font name, 2 font size, 4 font style of the source's text font (a linear barcode), each
  // followed by a new rendering.
  bool CopyStyle(const TMCGraphic& source, int mask) override;
  // Records the symbol of the text of this label (a serial symbol renders its number first);
  // a text that cannot be encoded records nothing.
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY) override;
  // The symbol of CurrentText(): the serial start, never advancing.
  void RecordView(TmcCanvas& canvas) override;
  void ResetCounter() override { CurrentSerial = Settings.SerialStart; }
  void SetAdvanceAfterPrint(bool advance) override { AdvanceAfterPrint = advance; }
  void StepCounter() override;
  void DataSourceChanged() override;

  // The text this print records (what Print encodes; does not advance).
  QString PrintText() const;

 protected:
  void DesignerChanged() override { DataSourceChanged(); }

 private:
  void Rebind();
  void RecordChanged();
  void RecordArt(TmcCanvas& canvas, std::shared_ptr<const TmcVectorArt> art, long double x, long double y,
                 long double clipAdjustX, long double clipAdjustY);
  std::unique_ptr<TmcFieldDataLink> link_;
  mutable TmcSymbolCache symbols_;
};

// The postal barcode: a six-digit postal code with its check digit, drawn by the object.
class TMCZipBarcode : public TMCGraphic {
 public:
  static constexpr long double kWidth = 69.22L;
  static constexpr long double kHeight = 4.2L;

  TMCZipBarcode();
  ~TMCZipBarcode() override;

  TmcDataGubun DataGubun = dgFixed;  // dgFixed or dgField
  QString DataField;
  mc::TColor BarColor = mc::clBlack;
  mc::TColor BackColor = mc::clWhite;
  bool Transparent = true;

  // The six digits (the symbol string reversed without its check digit).
  QString ZipCode() const;
  // Keeps the digits of text: the first six, or padded with "0" to six; repaints.
  void SetZipCode(const QString& text);
  // The six digits in reverse order after the check digit, reversed: 7 characters.
  const QString& SymbolString() const { return FSymbol; }
  static int CheckDigit(const QString& sixDigits);
  // The symbol string of a text.
  static QString SymbolOf(const QString& text);

  void SetDataField(const QString& field);
  void SetDataGubun(TmcDataGubun gubun);
  TmcFieldDataLink& DataLink() const { return *link_; }
  QStringList SelectableColumns() const;

  bool Edit(int mode) override;
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY) override;
  // The size is fixed.
  void SetBoundsRect(const QRect& r) override;
  void SetObjectBounds(long double left, long double top, long double width, long double height) override;
  bool KeyResize(int dw, int dh, QSize& size) const override;
  bool DragResizable() const override { return false; }
  // Centres on the label instead.
  void FitToLabel() override { CenterOnLabel(); }
  void DataSourceChanged() override;

 protected:
  void DesignerChanged() override { DataSourceChanged(); }

 private:
  void Rebind();
  QString FSymbol;
  std::unique_ptr<TmcFieldDataLink> link_;
};

// The option records of the four symbol kinds (pixel sizes as the symbol components take them).
struct TJP417 {
  QString Code;
  std::uint8_t Mode = 0;  // TPDFEncoding
  std::int32_t ECLevel = 2;
  bool Truncated = false;
  std::int32_t Rows = 0;
  std::int32_t Columns = 10;
  std::int32_t ModuleWidth = 1, ModuleHeight = 7;
  mc::TColor BackColor = mc::clWhite, BarColor = mc::clBlack;
  std::int32_t LeftMargin = 10, TopMargin = 10;
};
struct TJMP417 {
  QString Code;
  std::uint8_t Mode = 0;     // TMPDFEncoding
  std::uint8_t Format = 1;   // TMicroPDF417Formats ("1 X 14")
  std::int32_t ModuleWidth = 1, ModuleHeight = 7;
  mc::TColor BackColor = mc::clWhite, BarColor = mc::clBlack;
  std::int32_t LeftMargin = 10, TopMargin = 10;
};
struct TJDatamatrix {
  QString Code;
  bool ProcessTilde = true;
  std::uint8_t Encoding = 5;  // TEncoding (E_AUTO)
  std::uint8_t Format = 0;    // TFormat (AUTO)
  std::int32_t PixelsDot = 4;
  std::int32_t Margin = 30;
  mc::TColor BackColor = mc::clWhite, BarColor = mc::clBlack;
};
struct TJMaxicode {
  QString Data;
  QString Country = QStringLiteral("880");
  QString ZipCode = QStringLiteral("415-070");
  QString ServiceClass = QStringLiteral("999");
  std::int32_t Mode = 2;
  std::int32_t Resolution = 200;
  std::int32_t NumberOfCodes = 1;
  std::int32_t PositionOfCode = 1;
  mc::TColor BackColor = mc::clWhite, BarColor = mc::clBlack;
  bool ProcessTilde = true;
  std::int32_t LeftMargin = 0, TopMargin = 0;
};

// What the 2D dialog edits.
struct TMC2DSettings {
  std::uint8_t Kind = 0;  // 0 PDF417, 1 MicroPDF417, 2 Data Matrix, 3 MaxiCode
  TJP417 PDF417;
  TJMP417 MicroPDF417;
  TJDatamatrix Datamatrix;
  TJMaxicode Maxicode;
  Tmc2DDataGubun D2DataGubun = dg2DFixed;
  QString DataField;
  // "Fit size" of each page: the symbol fills the object (else it keeps its module size
  // within the picture of the page's preview).
  bool FitSize[4] = {true, true, true, true};
};

class TMC2DBarcode : public TMCGraphic {
 public:
  static constexpr int kKindCount = 4;
  TMC2DBarcode();
  ~TMC2DBarcode() override;

  TMC2DSettings Settings;

  const QPicture& Picture() const;
  const QString& RenderError() const;
  // The text of the current kind's record.
  QString Text() const;
  void SetText(const QString& text);
  // The text encoded now: the record's text, or the bound column's value ("x" while the column
  // is unavailable).
  QString CurrentText() const;
  QString PrintText() const;

  void ApplySettings(const TMC2DSettings& settings);
  // The settings changed: the symbol of CurrentText() is made again when next asked for;
  // repaints.
  void Render();
  // The picture of a text with the object's settings; error receives why no symbol was made.
  QPicture RenderText(const QString& text, QString* error) const;
  // The same as a drawing kept by printed pages; null when no symbol was made.
  std::shared_ptr<const TmcVectorArt> RenderArt(const QString& text, QString* error) const;

  TmcFieldDataLink& DataLink() const { return *link_; }
  QStringList SelectableColumns() const;

  bool Edit(int mode) override;
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY) override;
  void DataSourceChanged() override;
  // A symbol of fixed size (not "Fit size") is made again for the new size.
  void UpdateBounds() override;

  // The text a new object's dialog shows for a kind when the object has none.
  static QString DefaultText(int kind);

 protected:
  void DesignerChanged() override { DataSourceChanged(); }

 private:
  void Rebind();
  std::unique_ptr<TmcFieldDataLink> link_;
  // The size of a symbol that does not fit its object (empty when it does).
  QSize FixedSymbolSize() const;
  mutable TmcSymbolCache symbols_;
  mutable QSize fixedSize_;  // the fixed size the symbol was last made for
};
