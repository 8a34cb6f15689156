// SPDX-License-Identifier: GPL-2.0-or-later
#include "base/BatchCommands.h"

#include <QtCore/QTextStream>
#include <exception>
#include <vector>

#include "base/CodePage.h"

namespace mc {

namespace {
struct Entry {
  QString name;
  QString usage;
  TBatchCommand command;
};
std::vector<Entry>& Commands() {
  static std::vector<Entry> commands;
  return commands;
}
}  // namespace

void RegisterBatchCommand(const QString& name, const QString& usage, TBatchCommand command) {
  Commands().push_back({name, usage, std::move(command)});
}

QString BatchUsage() {
  QString text;
  QTextStream out(&text);
  out << "Usage: tessary-batch COMMAND [OPTIONS]" << Qt::endl
      << "The headless companion of Tessary: renders, dumps, converts and prints designs and data files." << Qt::endl
      << Qt::endl
      << "Commands:" << Qt::endl;
  for (const Entry& e : Commands()) out << "  tessary-batch " << e.usage << Qt::endl;
  out << "  tessary-batch --help       this text" << Qt::endl << "  tessary-batch --version    the program's version" << Qt::endl;
  return text;
}

bool IsBatchInfoRequest(const QStringList& args) {
  return args.size() == 1 &&
         (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") || args[0] == QLatin1String("--version"));
}

int RunBatch(const QStringList& args) {
  if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
    QTextStream(stdout) << BatchUsage();
    return 0;
  }
  if (args.size() == 1 && args[0] == QLatin1String("--version")) {
    QTextStream(stdout) << "tessary-batch " << TESSARY_VERSION << Qt::endl;
    return 0;
  }
  LoadAnsiCodePageSetting();
  for (const Entry& e : Commands()) {
    int rc = -1;
    try {
      rc = e.command(args);
    } catch (const std::exception& error) {
      // A database or file error no command caught ends the run with its cause, not an abort.
      QTextStream(stderr) << "tessary-batch: " << QString::fromUtf8(error.what()) << Qt::endl;
      return 1;
    }
    if (rc >= 0) return rc;
  }
  QTextStream(stderr) << BatchUsage();
  return 2;
}

}  // namespace mc
