// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestSheets.h"

namespace mc::test {

// Keeps PlainSheet3x8's code, size and 3 x 8 layout, and sets only margins and gaps.
TmcSheetInfo Sheet3x8() {
  TmcSheetInfo s = PlainSheet3x8();
  s.LeftMargin = 7;
  s.RightMargin = 7;
  s.TopMargin = 15;
  s.BottomMargin = 15;
  s.DistRows = 2.5L;
  s.DistCols = 0;
  return s;
}

TmcSheetInfo PlainSheet3x8() {
  TmcSheetInfo s;
  s.SheetCode = QStringLiteral("A4");
  s.SheetWidth = 210;
  s.SheetHeight = 297;
  s.LabelRows = 3;
  s.LabelCols = 8;
  return s;
}

// Only size and a 1 x 1 layout are set. No SheetCode is given, and all other fields keep
// TmcSheetInfo's defaults.
TmcSheetInfo SingleLabelSheet(long double width, long double height) {
  TmcSheetInfo s;
  s.SheetWidth = width;
  s.SheetHeight = height;
  s.LabelRows = 1;
  s.LabelCols = 1;
  return s;
}

}  // namespace mc::test
