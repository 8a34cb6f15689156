// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/ui/PaletteIcon.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtGui/QGuiApplication>
#include <QtGui/QIconEngine>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtSvg/QSvgRenderer>

namespace mc {

namespace {

// Keeps the SVG bytes read once at construction and a per-engine cache of rendered pixmaps; each
// pixmap request recolours that SVG text with a colour taken from the current application palette.
class TPaletteIconEngine : public QIconEngine {
 public:
  explicit TPaletteIconEngine(QString file) : file_(std::move(file)) {
    QFile f(file_);
    // If the file cannot be opened, svg_ stays empty, so isNull reports the icon as null and
    // renders are blank.
    if (f.open(QIODevice::ReadOnly)) svg_ = f.readAll();
  }
  TPaletteIconEngine(const TPaletteIconEngine& other) = default;

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // Renders at device pixels: a 16x16 rect on a device with ratio 2.0 asks for a 32x32 pixmap,
    // which drawPixmap then fits into the rect.
    painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatioF(), mode, state));
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    const QPalette palette = QGuiApplication::palette();
    // Disabled takes the colour from the disabled group, Selected takes highlighted text, and
    // every other mode takes button text from the active group.
    const QColor ink = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                     mode == QIcon::Selected ? QPalette::HighlightedText : QPalette::ButtonText);
    // The ink is part of the key, so a palette change yields new keys instead of stale pixmaps;
    // the state argument plays no part.
    const QString key = QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(ink.name(QColor::HexArgb));
    if (auto it = cache_.constFind(key); it != cache_.constEnd()) return *it;
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    {
      QSvgRenderer renderer(InkedSvg(svg_, ink));
      QPainter p(&pix);
      renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (mode == QIcon::Disabled) {
      // The coloured parts fade too.
      QPixmap faded(size);
      faded.fill(Qt::transparent);
      QPainter p(&faded);
      p.setOpacity(0.55);
      p.drawPixmap(0, 0, pix);
      p.end();
      pix = faded;
    }
    // Past 64 entries the whole cache is emptied rather than evicting a single entry.
    if (cache_.size() > 64) cache_.clear();
    cache_.insert(key, pix);
    return pix;
  }

  // The defaulted copy carries the file name, SVG bytes and cache over to the clone.
  QIconEngine* clone() const override { return new TPaletteIconEngine(*this); }
  QString key() const override { return QStringLiteral("TPaletteIconEngine"); }
  bool isNull() override { return svg_.isEmpty(); }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

 private:
  QString file_;
  QByteArray svg_;
  QHash<QString, QPixmap> cache_;
};

}  // namespace

QByteArray InkedSvg(const QByteArray& svg, const QColor& ink) {
  QByteArray out = svg;
  const QByteArray colour = ink.name(QColor::HexRgb).toLatin1();
  // Only the all-lower and all-upper spellings are replaced, each with the ink as "#rrggbb"; the
  // ink's alpha is dropped and mixed-case spellings stay unchanged.
  out.replace(QByteArray(kIconInk), colour);
  out.replace(QByteArray(kIconInk).toUpper(), colour);
  return out;
}

QIcon PaletteIcon(const QString& svgFile) { return QIcon(new TPaletteIconEngine(svgFile)); }

}  // namespace mc
