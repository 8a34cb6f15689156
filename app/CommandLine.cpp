#include "app/CommandLine.h"

namespace mc {

QString ProgramUsage() {
  return QStringLiteral(
      "Usage: tessary [OPTION] [FILE]\n"
      "Kalbrix Tessary 6, a label designer and label printer.\n"
      "\n"
      "FILE is a design (.dgn) or design template (.dgt) to open at start.\n"
      "\n"
      "Options:\n"
      "  -h, --help     show this text and end\n"
      "      --version  show the program's version and end\n"
      "\n"
      "The headless companion tessary-batch renders, prints and converts designs and data files\n"
      "(tessary-batch --help lists its commands).\n");
}

TProgramArguments ParseProgramArguments(const QStringList& args) {
  TProgramArguments result;
  for (const QString& a : args) {
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      result.Action = TProgramArguments::paHelp;
      result.Text = ProgramUsage();
      return result;
    }
    if (a == QLatin1String("--version")) {
      result.Action = TProgramArguments::paVersion;
      result.Text = QStringLiteral("tessary %1\n").arg(QStringLiteral(TESSARY_VERSION));
      return result;
    }
    if (a == QLatin1String("--")) break;  // what follows are file names
  }
  return result;
}

}  // namespace mc
