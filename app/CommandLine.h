// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window program's command line: "--help" and "--version" answer on standard output
// and end the program; anything else is left to the window (the first argument names a
// design or template to open).
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mc {

struct TProgramArguments {
  enum TAction { paRun, paHelp, paVersion, paFolders };
  TAction Action = paRun;
  QString Text;  // what --help or --version writes
};

// args without the program name.
TProgramArguments ParseProgramArguments(const QStringList& args);
// The text of "tessary --help".
QString ProgramUsage();
// The text of "tessary --folders": every folder the program reads or writes, one per line
// ("name: folder" and " (missing)" when it does not exist), with the shipped catalog.
QString FolderReport();

}  // namespace mc
