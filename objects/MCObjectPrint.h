// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What design objects need to record themselves (their Print operation): the canvas
// style taken from the object, fonts as page objects keep them, and the clip pair of the
// label (its outline grown by the sheet's clip adjustment and its punch hole shrunk by
// it, in page millimetres) that goes with every label recording.
#include "sheet/MCSheet.h"
#include "objects/MCObject.h"
#include "page/mcTypes.h"

namespace mc {

// The first step of every object's Print: the canvas brush and pen from the object, the
// canvas pen's device width Round(PixelsPerInch / 25.4 x pen width) and PenWidth in mm.
void SetCanvasStyle(TmcCanvas& canvas, const TMCGraphic& object);

// An object's font as the canvas keeps it.
TmcFont ToCanvasFont(const TMCFont& font);

// sheet: the designer's label shape (turned in landscape); (x, y): the label's page
// origin; clipAdjustX/Y: the sheet's adjustments (swapped by the engine in landscape).
void LabelClipPair(const TMCSheet& sheet, long double x, long double y, long double clipAdjustX,
                   long double clipAdjustY, TmcClipShape& outer, TmcClipShape& inner);

}  // namespace mc
