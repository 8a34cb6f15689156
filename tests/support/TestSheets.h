// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Named label sheets the tests and benchmarks lay their designs out on.
#include "sheet/MCSheet.h"

namespace mc::test {

// A 3 x 8 sheet on A4: labels (210 - 7 - 7 - 2 x 2.5) / 3 = 63.667 mm wide and
// (297 - 15 - 15) / 8 = 33.375 mm high.
TmcSheetInfo Sheet3x8();
// A4 cut into 3 x 8 labels of 70 x 37.125 mm, without margins or gaps.
TmcSheetInfo PlainSheet3x8();
// One label of width x height mm filling the sheet.
TmcSheetInfo SingleLabelSheet(long double width, long double height);

}  // namespace mc::test
