// SPDX-License-Identifier: GPL-2.0-or-later
// Build tool: renders the application icon's SVG into the PNG sizes of the hicolor theme.
// Usage: tessary-mkicons ICON.svg OUTDIR SIZE... (writes OUTDIR/SIZExSIZE/apps/tessary.png)
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  // The offscreen platform lets the tool run without a display; a platform already set in the
  // environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: tessary-mkicons ICON.svg OUTDIR SIZE...\n");
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = QString::fromLatin1(argv[i]).toInt();
    // A size that is not a number reads as 0. Any size outside 1..1024 stops the run with code 2,
    // after the earlier sizes have been written.
    if (size <= 0 || size > 1024) return 2;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      // The painter lives in its own block so it has finished with the image before the save;
      // render scales the SVG to fill the whole square.
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      svg.render(&p);
    }
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
    QDir().mkpath(dir);
    if (!image.save(dir + QStringLiteral("/tessary.png"))) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(dir));
      return 1;
    }
  }
  return 0;
}
