#pragma once
// tessary-batch --report: a member list report written headless.
//
//   tessary-batch --report TEMPLATE.dgp|default --data FILE [--range all|checked|group N]
//       (-o OUT.pdf | -o DIR --png [--dpi N]) [--first-page-only]
//   tessary-batch --report TEMPLATE.dgp|default [--data FILE] --save-template OUT.dgp
//
// "default" stands for the default settings with every member field of the data file as a
// column. --save-template writes the template as read.
#include <QtCore/QStringList>

class QTextStream;

namespace mc {
void RegisterReportBatchCommands();
// -1 when the arguments are not a report job, else the exit code (0 done, 1 a file could not
// be read or written, 2 usage).
int RunReportBatch(const QStringList& args, QTextStream& err);
}  // namespace mc
