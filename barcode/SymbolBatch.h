#pragma once

namespace mc {
// tessary-batch --symbol KIND --text TEXT [--option NAME=VALUE ...] -o OUT.png
void RegisterSymbolBatchCommands();
}
