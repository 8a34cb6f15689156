// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/CommandLine.h"

#include <QtCore/QFileInfo>

#include "base/Folders.h"
#include "app/Startup.h"

namespace mc {

// Fixed English text, which ParseProgramArguments hands back for -h and --help.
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
      "      --folders  show the folders the program reads and writes, and end\n"
      "\n"
      "The headless companion tessary-batch renders, prints and converts designs and data files\n"
      "(tessary-batch --help lists its commands).\n");
}

// Scans left to right, and the first of --help, -h, --version or --folders decides; other
// arguments are skipped, so {"a.dgn", "--version"} gives paVersion.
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
    if (a == QLatin1String("--folders")) {
      result.Action = TProgramArguments::paFolders;
      return result;  // the text needs the application object: FolderReport()
    }
    // Nothing after "--" is looked at: {"--", "--help"} stays paRun with an empty Text.
    if (a == QLatin1String("--")) break;  // what follows are file names
  }
  return result;
}

// Writes one line per folder. Each path is checked on disk, so an absent folder is still listed,
// with " (missing)" added.
QString FolderReport() {
  const QString base = StartupBaseFolder();
  QString out;
  auto line = [&out](const char* name, const QString& path) {
    out += QLatin1String(name) + QStringLiteral(": ") + path +
           (QFileInfo::exists(path) ? QString() : QStringLiteral(" (missing)")) + QLatin1Char('\n');
  };
  line("program", ProgramFolder());
  line("shipped data", ShippedDataFolder());
  line("base", base);
  // The shipped catalog is looked for directly in the base folder, while the user's catalog is
  // whatever CatalogFileName() gives.
  line("shipped catalog", base + QStringLiteral("Kalbrix.mdb"));
  line("help", HelpFolderOf(base));
  line("templates", TemplateFolderOf(base));
  line("images", ImageFolderOf(base));
  line("user data", TessaryFolder());
  line("catalog", CatalogFileName());
  line("temporary", TempFolder());
  line("documents", PersonalFolder());
  return out;
}

}  // namespace mc
