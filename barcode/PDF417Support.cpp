#include "barcode/PDF417Support.h"

#include <QtCore/QRect>
#include <QtGui/QPainter>

namespace mc::pdf417 {

void PaintModuleGrid(QPainter& canvas, const TModuleGrid& grid, int x, int y, int moduleWidth, int moduleHeight,
                     const QColor& barColor) {
  for (int r = 0; r < grid.Rows; ++r) {
    const int top = y + r * moduleHeight;
    int c = 0;
    while (c < grid.Cols) {
      if (!grid.Dark(r, c)) {
        ++c;
        continue;
      }
      int end = c + 1;
      while (end < grid.Cols && grid.Dark(r, end)) ++end;
      canvas.fillRect(x + c * moduleWidth, top, (end - c) * moduleWidth, moduleHeight, barColor);
      c = end;
    }
  }
}

void DrawFailureText(QPainter& canvas, const QString& text, const QColor& color) {
  canvas.save();
  canvas.setPen(color);
  canvas.drawText(QRect(20, 20, 10000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  canvas.restore();
}

std::optional<int> ParseIntOption(const QString& value) {
  bool ok = false;
  const int v = value.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

std::optional<qint64> ParseInt64Option(const QString& value) {
  bool ok = false;
  const qint64 v = value.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return v;
}

std::optional<bool> ParseBoolOption(const QString& value) {
  const QString v = value.trimmed().toLower();
  if (v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes")) return true;
  if (v == QLatin1String("false") || v == QLatin1String("0") || v == QLatin1String("no")) return false;
  return std::nullopt;
}

std::optional<QColor> ParseColorOption(const QString& value) {
  const QColor c(value.trimmed());
  if (!c.isValid()) return std::nullopt;
  return c;
}

}  // namespace mc::pdf417
