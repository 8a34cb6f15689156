// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Shared pieces of the printing tests: simple design objects that record themselves
// through the canvas, sheets, and pixel helpers.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <functional>
#include <vector>

#include "designer/MCDesigner.h"
#include "objects/MCLabel.h"
#include "objects/MCObjectPrint.h"
#include "page/mcPreview.h"
#include "page/mcTypes.h"
#include "print/mcPrintEngine.h"
#include "support/ImageSupport.h"
#include "support/TestSheets.h"

namespace printtest {

using mc::test::InkBounds;
using mc::test::Sheet3x8;

// A filled rectangle at (FLeft, FTop) of the label, clipped to the label.
class TTestRect : public TMCGraphic {
 public:
  TTestRect(long double left, long double top, long double width, long double height,
            mc::TColor color = mc::clBlack);
  mc::TColor FillColor;
  int Prints = 0;
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
             long double clipAdjustY) override;
};

// A text box whose text comes from a function called at every print.
class TTestText : public TMCGraphic {
 public:
  explicit TTestText(std::function<QString()> text);
  std::function<QString()> Text;
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
             long double clipAdjustY) override;
};

// A numbered label that records its expanded template, as the real one will.
class TTestFxLabel : public TMCFxLabel {
 public:
  TTestFxLabel();
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
             long double clipAdjustY) override;
};

// The text of every text box on a page, in recording order.
QStringList PageTexts(const TmcPage& page);
// Every page object of a class on a page.
template <class T>
std::vector<const T*> ObjectsOf(const TmcPage& page) {
  std::vector<const T*> out;
  for (const auto& o : page.Objects)
    if (auto* t = dynamic_cast<const T*>(o.get())) out.push_back(t);
  return out;
}

// A white image of w x h pixels.
QImage WhiteImage(int w, int h);
// Draws one object onto a white image of the paper at ppi (printer target).
QImage DrawPageImage(const TmcPreview& preview, int page, int ppi, QPoint offset = {},
                     TmcDrawTarget target = TmcDrawTarget::Printer);
// The number of pixels in rect that are not white.
inline int Ink(const QImage& img, const QRect& rect) { return mc::test::CountDifferent(img, rect); }
bool IsWhite(const QImage& img, int x, int y);
bool IsBlack(const QImage& img, int x, int y);

}  // namespace printtest
