/*
 * Keeps a process-wide list of batch commands in registration order. RunBatch offers the arguments
 * to each in turn, and the first command that answers ends the run.
 */
#include "app/BatchCommands.h"

#include <QtCore/QTextStream>
#include <vector>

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
  for (const Entry& e : Commands()) {
    const int rc = e.command(args);
    // A negative code declines. When every command declines, the usage lines are printed and the
    // code is 2.
    if (rc >= 0) return rc;
  }
  QTextStream err(stderr);
  err << "usage:" << Qt::endl;
  for (const Entry& e : Commands()) err << "  tessary-batch " << e.usage << Qt::endl;
  return 2;
}

}  // namespace mc
