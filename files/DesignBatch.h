#pragma once

namespace mc {
// tessary-batch --dump FILE and --resave IN OUT.
void RegisterFileBatchCommands();
}
