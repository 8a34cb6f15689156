/*
 * Test helpers that set a designer to a single-label sheet of a given size at 100% zoom with no
 * scroll, and scan an image for pixels whose colour differs from a background. The scans compare
 * only red, green and blue, so alpha differences never count.
 */
#include "ObjectTestSupport.h"

namespace objtest {

void SetUpDesigner(TmcDesigner& designer, long double width, long double height) {
  TmcSheetInfo info;
  info.SheetWidth = width;
  info.SheetHeight = height;
  info.LabelRows = 1;
  info.LabelCols = 1;
  designer.ApplySheet(info, false);
  designer.SetZoom(100);
  designer.SetScrollPosition(0, 0);
}

int CountDifferent(const QImage& img, const QRect& rect, QRgb background) {
  int n = 0;
  // Clipping to the image first keeps pixel() inside it; an empty intersection runs the loops zero
  // times and returns 0.
  const QRect r = rect.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) ++n;
  return n;
}

QRect InkBounds(const QImage& img, QRgb background) {
  QRect bounds;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

}  // namespace objtest
