#pragma once
// Command dispatch of tessary-batch. Each subsystem registers its commands here.
#include <QtCore/QStringList>
#include <functional>

namespace mc {

// A batch command answers -1 when the arguments are not its own, else its exit code.
using TBatchCommand = std::function<int(const QStringList& args)>;

void RegisterBatchCommand(const QString& name, const QString& usage, TBatchCommand command);
int RunBatch(const QStringList& args);

}  // namespace mc
