// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What TPDF417 and TMicroPDF417 share: the module painting, the published drawing properties,
// the options that set them and the bookkeeping of the segments of a Macro PDF417 /
// structured-append set.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <functional>
#include <map>
#include <optional>

#include "barcode/PDF417Encoder.h"
#include "barcode/Symbol2D.h"

class QPainter;

namespace mc::pdf417 {

// Paints the dark modules of grid as filled rectangles, moduleWidth x moduleHeight pixels each,
// with the top-left corner at (x, y); light modules are left as they are.
void PaintModuleGrid(QPainter& canvas, const TModuleGrid& grid, int x, int y, int moduleWidth, int moduleHeight,
                     const QColor& barColor);
// Draws a configuration failure text at (20, 20).
void DrawFailureText(QPainter& canvas, const QString& text, const QColor& color);

// data[offset, offset + length) (to the end when length is below 0) as the encoder takes it.
std::span<const std::uint8_t> Bytes(const QByteArray& data, int offset = 0, int length = -1);
// text in the ANSI code page, for the text fields of a macro control block.
std::string StdBytes(const QString& text);

// Where each segment of a Macro PDF417 set starts in the content bytes. fits(offset, length,
// last) answers whether content[offset, offset + length) fits one symbol.
class TSegmentBook {
 public:
  using TFits = std::function<bool(int offset, int length, bool last)>;
  struct TSlice {
    QByteArray Data;
    bool Last = true;
    bool Exists = true;  // false: the segments before it already carry all of the content
  };

  void Clear();
  // Splits content over as many segments of at most maxLength bytes as it needs and remembers
  // where each one starts; returns their count, 0 when some segment cannot hold even one byte.
  int Split(const QByteArray& content, int maxLength, const TFits& fits);
  // Segment index: from where the segment before it stopped (from the start when that is not
  // known) as much of content as fits one symbol.
  TSlice Slice(const QByteArray& content, int index, int maxLength, const TFits& fits) const;
  // Segment index was painted with length bytes: the next one continues behind them.
  void Painted(const QByteArray& content, int index, int length);

 private:
  int StartOf(const QByteArray& content, int index) const;

  QByteArray FContent;
  std::map<int, int> FOffsets;
};

// The component base of TPDF417 and TMicroPDF417: the drawing properties both publish, the
// painting of a row symbol's module grid and the segment selection of a macro set.
class TRowSymbolComponent : public TSymbolComponent {
 public:
  // Published properties.
  QString Code;
  int BarWidthPixels = 1;
  int BarHeightPixels = 7;
  int LeftMargin = 10;
  int TopMargin = 10;
  QColor BackColor = Qt::white;
  QColor BarColor = Qt::black;
  bool AutoFit = true;
  int offsetX = 0;
  int offsetY = 0;
  // Size of the component in pixels.
  int Width = 200;
  int Height = 200;

  // The bytes of Code carried by the symbol paintBarcode would draw now.
  QByteArray SegmentData() const { return CurrentSegment().Data; }

 protected:
  explicit TRowSymbolComponent(const QString& code) : Code(code) {}

  struct TSegment {
    QByteArray Data;
    TMacroBlock Block;
    bool Exists = true;
  };
  // The selected segment (below 0: no macro set), the block fields of the set (index, count
  // and last flag aside), whether data[offset, offset + length) fits one symbol with block, and
  // the most bytes a symbol can hold.
  virtual int SegmentIndex() const = 0;
  virtual TMacroBlock MacroFields() const = 0;
  virtual bool Fits(const QByteArray& data, int offset, int length, const TMacroBlock& block) const = 0;
  virtual int MaxSegmentBytes() const = 0;

  // The control block of segment index; count: the segment count field (0: none).
  TMacroBlock BlockFor(int index, int count, bool last) const;
  // The bytes and control block of the symbol to draw now.
  TSegment CurrentSegment() const;
  // Splits Code over as many segments as it needs; returns their count, 0 when none fits.
  int SplitSegments();
  void ClearSegments() { FSegments.Clear(); }

  // The start of paintBarcode: fills the component's rectangle at the offsets, forgets the last
  // symbol and returns the top-left corner of the next one.
  QPoint BeginPaint(QPainter& canvas);
  // Draws text instead of a symbol and keeps it as LastError.
  void PaintFailureText(QPainter& canvas, const QString& text);
  // Paints grid at origin in modules of BarWidthPixels x BarHeightPixels and takes its edges as
  // CurrentX/CurrentY; the next segment of a macro set then continues behind seg.
  void PaintSymbol(QPainter& canvas, const TModuleGrid& grid, QPoint origin, const TSegment& seg);

  // The options of the properties above; nothing when name is none of them.
  std::optional<bool> SetSharedOption(const QString& key, const QString& value);

  TFrame Frame() const override;
  QPoint Offsets() const override { return {offsetX, offsetY}; }
  void SetOffsets(QPoint offsets) override;
  void PaintFailure(QPainter& canvas) const override;

 private:
  TSegmentBook FSegments;
};

// Largest value of the options for sizes and positions.
constexpr int kMaxOptionValue = 1 << 20;

}  // namespace mc::pdf417
