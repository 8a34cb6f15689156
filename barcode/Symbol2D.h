// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// TSymbolComponent: what the two-dimensional symbol components (PDF417, MicroPDF417, Data Matrix,
// MaxiCode) have in common: the extent and failure of the last painting, the auto-size painting,
// the painting on the component itself and the printing, all over the component's paintBarcode.
// Also the parsers of the option values their SetOption takes.
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <optional>

class QPainter;

namespace mc {

class TSymbolComponent {
 public:
  virtual ~TSymbolComponent() = default;

  // Fills the component's rectangle at the offsets with BackColor and paints the symbol with its
  // top-left corner at the margins plus the offsets; afterwards CurrentX and CurrentY hold the
  // symbol's right and bottom edge.
  virtual void paintBarcode(QPainter& canvas) = 0;
  // Paints once on a 100 x 100 scratch image to learn CurrentX/CurrentY, again on a bitmap of
  // (CurrentX + left margin) x (CurrentY + top margin), then fills the component's rectangle with
  // BackColor and stretches that bitmap over it.
  void paintBarcodeAutoSize(QPainter& canvas);
  // Painting on the component itself: auto-sized with AutoFit, else through a bitmap of the
  // component's size at its natural size.
  void Paint(QPainter& canvas);
  // Painting inside a printed page at the component's position (x, y).
  void Print(QPainter& canvas, int x, int y);

  // Right and bottom edge of the last painted symbol.
  int CurrentX() const { return FCurrentX; }
  int CurrentY() const { return FCurrentY; }
  // Why the last painting drew no symbol; empty after a symbol.
  const QString& LastError() const { return FLastError; }

  // Bitmaps with a side longer than this many pixels are not made; the painting through a
  // bitmap then leaves only the background.
  static constexpr int kMaxBitmapSide = 20000;

 protected:
  // What the shared painting reads of the component.
  struct TFrame {
    int Width = 0;
    int Height = 0;
    int MarginX = 0;  // left of the symbol
    int MarginY = 0;  // above the symbol
    QColor BackColor;
    bool AutoFit = false;
  };
  virtual TFrame Frame() const = 0;
  virtual QPoint Offsets() const = 0;
  virtual void SetOffsets(QPoint offsets) = 0;
  // Draws what stands for a symbol that could not be made, after the auto-size painting filled
  // the background; nothing by default.
  virtual void PaintFailure(QPainter& canvas) const;

  int FCurrentX = 0;
  int FCurrentY = 0;
  QString FLastError;
};

// Option values: surrounding blanks are ignored; nothing when the text is not such a value.
std::optional<int> ParseIntOption(const QString& value);
std::optional<qint64> ParseInt64Option(const QString& value);
// "true", "1", "yes", "on" / "false", "0", "no", "off" (any case).
std::optional<bool> ParseBoolOption(const QString& value);
// A colour name or "#RRGGBB" as QColor reads it.
std::optional<QColor> ParseColorOption(const QString& value);

// Set field from value when it parses (and lies within min..max); false and field unchanged
// otherwise.
bool SetIntOption(int& field, const QString& value, int min, int max);
bool SetInt64Option(qint64& field, const QString& value, qint64 min, qint64 max);
bool SetBoolOption(bool& field, const QString& value);
bool SetColorOption(QColor& field, const QString& value);

}  // namespace mc
