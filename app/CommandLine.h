#pragma once
// The window program's command line: "--help" and "--version" answer on standard output
// and end the program; anything else is left to the window (the first argument names a
// design or template to open).
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mc {

struct TProgramArguments {
  enum TAction { paRun, paHelp, paVersion };
  TAction Action = paRun;
  QString Text;  // what --help or --version writes
};

// args without the program name.
TProgramArguments ParseProgramArguments(const QStringList& args);
// The text of "tessary --help".
QString ProgramUsage();

}  // namespace mc
