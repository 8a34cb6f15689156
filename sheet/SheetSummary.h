// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include <QtCore/QString>

#include "sheet/MCSheet.h"

namespace mc {

// The status line's description of the current sheet. displayUnit is the catalog's
// DISP_UNIT of the sheet's paper code: "INCH" shows inches, anything else millimetres.
QString SheetSummary(const TmcSheetInfo& info, const QString& catalogLabel, const QString& displayUnit);

}  // namespace mc
