#pragma once
// Painting and option parsing shared by TPDF417 and TMicroPDF417.
#include <QtCore/QString>
#include <QtGui/QColor>
#include <optional>

#include "barcode/PDF417Encoder.h"

class QPainter;

namespace mc::pdf417 {

// Paints the dark modules of grid as filled rectangles, moduleWidth x moduleHeight pixels each,
// with the top-left corner at (x, y); light modules are left as they are.
void PaintModuleGrid(QPainter& canvas, const TModuleGrid& grid, int x, int y, int moduleWidth, int moduleHeight,
                     const QColor& barColor);
// Draws a configuration failure text at (20, 20).
void DrawFailureText(QPainter& canvas, const QString& text, const QColor& color);

std::optional<int> ParseIntOption(const QString& value);
std::optional<qint64> ParseInt64Option(const QString& value);
std::optional<bool> ParseBoolOption(const QString& value);
std::optional<QColor> ParseColorOption(const QString& value);

}  // namespace mc::pdf417
