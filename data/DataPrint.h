// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Printing one label per member: the member table as the print engine's record navigation,
// and the data files of tessary-batch --data.

namespace mc {
// Installs the navigator factory for member data sources and the batch data opener.
void RegisterDataPrinting();
}
