/*
 * Supplies the fixtures the print tests share: a portrait A4 sheet of 3 x 8 labels, three label
 * objects that draw themselves through the canvas, and helpers that read back recorded pages and
 * rendered images. Each object's Print first asks mc::LabelClipPair for an outer and inner clip,
 * built from the designer's sheet at the label origin and the given clip adjustments, then draws
 * its box at x + FLeft, y + FTop. The image helpers count a pixel as ink whenever its RGB part is
 * not pure white, with alpha masked off, so WhiteImage gives the blank background that Ink and
 * InkBounds are measured against.
 */
#include "PrintTestSupport.h"

#include <QtGui/QPainter>

#include "page/mcPageObjects.h"

namespace printtest {

// The tests derive the label size from these fields: width (210 - 7 - 7 - 2 * 2.5) / 3 = 63.67 mm
// and height (297 - 15 - 15) / 8 = 33.375 mm, with the 2.5 mm gap taken between the three columns.
TmcSheetInfo Sheet3x8() {
  TmcSheetInfo s;
  s.SheetCode = QStringLiteral("A4");
  s.SheetWidth = 210;
  s.SheetHeight = 297;
  s.LabelRows = 3;
  s.LabelCols = 8;
  s.LeftMargin = 7;
  s.RightMargin = 7;
  s.TopMargin = 15;
  s.BottomMargin = 15;
  s.DistRows = 2.5L;
  s.DistCols = 0;
  return s;
}

TTestRect::TTestRect(long double left, long double top, long double width, long double height, mc::TColor color)
    : TMCGraphic(otRect), FillColor(color) {
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
}

void TTestRect::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                      long double clipAdjustY) {
  // Counts every call so a test can tell how many labels drew this object.
  ++Prints;
  // Brush and pen share FillColor, so the outline matches the fill and the rectangle comes out as
  // one solid block.
  canvas.Brush = TmcBrushRec{FillColor, bsSolid};
  canvas.Pen = TmcPenRec{FillColor, psSolid, 1};
  canvas.PenWidth = 0;
  TmcClipShape outer, inner;
  mc::LabelClipPair(Designer->LabelSheet(), x, y, clipAdjustX, clipAdjustY, outer, inner);
  canvas.LabelRectangle(ucMillimeters, outer, x + FLeft, y + FTop, x + FLeft + FWidth, y + FTop + FHeight, inner);
}

TTestText::TTestText(std::function<QString()> text) : TMCGraphic(otLabel), Text(std::move(text)) {
  FLeft = 2;
  FTop = 2;
  FWidth = 40;
  FHeight = 5;
}

void TTestText::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                      long double clipAdjustY) {
  canvas.Brush = TmcBrushRec{mc::clWhite, bsClear};
  canvas.Font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 10, 0};
  TmcClipShape outer, inner;
  mc::LabelClipPair(Designer->LabelSheet(), x, y, clipAdjustX, clipAdjustY, outer, inner);
  // Text is called at each Print rather than once, so a lambda that reads the current data record
  // yields that record's value on each label.
  canvas.LabelTextBox(Text(), taLeftJustify, x + FLeft, y + FTop, x + FLeft + FWidth, y + FTop + FHeight, tlTop, false,
                      true, true, 1, 0, ucMillimeters, outer, inner);
}

TTestFxLabel::TTestFxLabel() {
  FLeft = 2;
  FTop = 10;
  FWidth = 40;
  FHeight = 5;
  // The tests expect this template to come out as "No 7", "No 9" and so on, with the number put in
  // place of {SERIALNO}.
  TokenStr = QStringLiteral("No {SERIALNO}");
}

void TTestFxLabel::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                         long double clipAdjustY) {
  TmcClipShape outer, inner;
  mc::LabelClipPair(Designer->LabelSheet(), x, y, clipAdjustX, clipAdjustY, outer, inner);
  // The caption comes from NextPrintCaption at each Print, not from a fixed string.
  canvas.LabelTextBox(NextPrintCaption(), taLeftJustify, x + FLeft, y + FTop, x + FLeft + FWidth, y + FTop + FHeight,
                      tlTop, false, true, true, 1, 0, ucMillimeters, outer, inner);
}

QStringList PageTexts(const TmcPage& page) {
  QStringList texts;
  // Collects the text of each text box on the page in recorded order, which follows the order the
  // labels were printed.
  for (const auto* o : ObjectsOf<TmcTextBoxObject>(page)) texts << o->Text;
  return texts;
}

QImage WhiteImage(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

QImage DrawPageImage(const TmcPreview& preview, int page, int ppi, QPoint offset, TmcDrawTarget target) {
  const QSize size = preview.PaperPixels(ppi);
  QImage img = WhiteImage(size.width(), size.height());
  QPainter p(&img);
  preview.DrawPage(p, page, ppi, offset, target);
  return img;
}

// Only the colour channels are compared, so a pixel's alpha never makes it count as ink or as
// blank.
bool IsWhite(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }
bool IsBlack(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; }

int Ink(const QImage& img, const QRect& rect) {
  int n = 0;
  // Clipping the rectangle to the image keeps an area that reaches past the edges from reading
  // outside it; QRect's bottom and right are inclusive, hence the <= bounds.
  const QRect r = rect.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (!IsWhite(img, x, y)) ++n;
  return n;
}

QRect InkBounds(const QImage& img) {
  // The bounds start inverted, so the first ink pixel sets all four; x2 stays at -1 when no ink is
  // found.
  int x1 = img.width(), y1 = img.height(), x2 = -1, y2 = -1;
  for (int y = 0; y < img.height(); ++y) {
    // Reading each scan line as QRgb takes every pixel as 32 bits, as in the Format_RGB32 images
    // these tests compare.
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if ((line[x] & 0xFFFFFF) != 0xFFFFFF) {
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
      }
    }
  }
  // A null QRect stands for a blank image, so callers can test isEmpty().
  return x2 < 0 ? QRect() : QRect(QPoint(x1, y1), QPoint(x2, y2));
}

}  // namespace printtest
