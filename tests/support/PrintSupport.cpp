// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/PrintSupport.h"

#include <QtGui/QPainter>

#include "page/mcPageObjects.h"

namespace printtest {

TTestRect::TTestRect(long double left, long double top, long double width, long double height, mc::TColor color)
    : TMCGraphic(otRect), FillColor(color) {
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
}

void TTestRect::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                      long double clipAdjustY) {
  // Counts each call so a test can check how many times the rectangle was drawn, for example once
  // per printed label.
  ++Prints;
  canvas.Brush = TmcBrushRec{FillColor, bsSolid};
  canvas.Pen = TmcPenRec{FillColor, psSolid, 1};
  canvas.PenWidth = 0;
  TmcClipShape outer, inner;
  // LabelClipPair derives the outer and inner clip shapes from the designer's sheet at this
  // label's origin. The rectangle is drawn inside them, so it is cut off at the label's edge. Its
  // corners are offsets in millimetres from x and y: a label at x = 7 with FLeft = 2 starts
  // drawing at 9 mm.
  mc::LabelClipPair(Designer->LabelSheet(), x, y, clipAdjustX, clipAdjustY, outer, inner);
  canvas.LabelRectangle(ucMillimeters, outer, x + FLeft, y + FTop, x + FLeft + FWidth, y + FTop + FHeight, inner);
}

// The default box is 40 x 5 mm at 2 mm from the label's top-left corner.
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
  // Text() is called here on every print, so the function can return a different string each time,
  // such as a counter.
  canvas.LabelTextBox(Text(), taLeftJustify, x + FLeft, y + FTop, x + FLeft + FWidth, y + FTop + FHeight, tlTop, false,
                      true, true, 1, 0, ucMillimeters, outer, inner);
}

TTestFxLabel::TTestFxLabel() {
  FLeft = 2;
  // Top 10 puts this box below TTestText's default box, which covers 2 to 7 mm.
  FTop = 10;
  FWidth = 40;
  FHeight = 5;
  TokenStr = QStringLiteral("No {SERIALNO}");
}

void TTestFxLabel::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                         long double clipAdjustY) {
  TmcClipShape outer, inner;
  mc::LabelClipPair(Designer->LabelSheet(), x, y, clipAdjustX, clipAdjustY, outer, inner);
  // The drawn caption comes from NextPrintCaption, which is called once per print, not from
  // TokenStr directly.
  canvas.LabelTextBox(NextPrintCaption(), taLeftJustify, x + FLeft, y + FTop, x + FLeft + FWidth, y + FTop + FHeight,
                      tlTop, false, true, true, 1, 0, ucMillimeters, outer, inner);
}

QStringList PageTexts(const TmcPage& page) {
  QStringList texts;
  // Only TmcTextBoxObject entries are kept, found by ObjectsOf's dynamic_cast, in the page's
  // object order.
  for (const auto* o : ObjectsOf<TmcTextBoxObject>(page)) texts << o->Text;
  return texts;
}

QImage WhiteImage(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

QImage DrawPageImage(const TmcPreview& preview, int page, int ppi, QPoint offset, TmcDrawTarget target) {
  // The image has the paper's pixel size at ppi and starts white, so any non-white pixel
  // afterwards is ink drawn by DrawPage.
  const QSize size = preview.PaperPixels(ppi);
  QImage img = WhiteImage(size.width(), size.height());
  QPainter p(&img);
  preview.DrawPage(p, page, ppi, offset, target);
  return img;
}

// The mask drops the alpha byte, so only RGB is compared. An anti-aliased grey pixel counts as
// neither white nor black.
bool IsWhite(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }
bool IsBlack(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; }

}  // namespace printtest
