// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace mc {
// tessary-batch --dump FILE and --resave IN OUT.
void RegisterFileBatchCommands();
}
