// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Command dispatch of tessary-batch. Each subsystem registers its commands here.
#include <QtCore/QStringList>
#include <functional>

namespace mc {

// A batch command answers -1 when the arguments are not its own, else its exit code.
using TBatchCommand = std::function<int(const QStringList& args)>;

void RegisterBatchCommand(const QString& name, const QString& usage, TBatchCommand command);
// "--help" writes the usage to standard output and "--version" the version, both answering
// 0; arguments no command takes write the usage to standard error and answer 2.
int RunBatch(const QStringList& args);
// True for "--help", "-h" and "--version" alone, which need no application object.
bool IsBatchInfoRequest(const QStringList& args);
// The usage text: every registered command with its arguments.
QString BatchUsage();

}  // namespace mc
