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

int RunBatch(const QStringList& args) {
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
  QTextStream err(stderr);
  err << "usage:" << Qt::endl;
  for (const Entry& e : Commands()) err << "  tessary-batch " << e.usage << Qt::endl;
  return 2;
}

}  // namespace mc
