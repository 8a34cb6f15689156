// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/DesignerSupport.h"

#include "support/TestSheets.h"

namespace objtest {

// Applies a single-label sheet of the given size, then zoom 100 and the scroll origin.
void SetUpDesigner(TmcDesigner& designer, long double width, long double height) {
  designer.ApplySheet(mc::test::SingleLabelSheet(width, height), false);
  designer.SetZoom(100);
  designer.SetScrollPosition(0, 0);
}

}  // namespace objtest
