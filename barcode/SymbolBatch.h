// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace mc {
// tessary-batch --symbol KIND --text TEXT [--option NAME=VALUE ...] -o OUT.png
// tessary-batch --barcode INDEX --text TEXT [--hide-text] [--angle A] -o OUT.png|OUT.svg (one linear symbol)
void RegisterSymbolBatchCommands();
}
