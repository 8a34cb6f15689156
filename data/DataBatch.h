// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// tessary-batch --convert SOURCE TARGET.mdb [--table NAME] and --export-csv DATA.mdb OUT.csv.

namespace mc {
void RegisterDataFileBatchCommands();
}
