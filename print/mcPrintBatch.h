#pragma once
// tessary-batch print jobs: a design merged and laid out by the print engine, written as a
// PDF file, as one PNG per page, or as the JSON dump of the recorded pages.
//
//   tessary-batch [print] DESIGN (-o OUT.pdf | -o DIR --png [--dpi N] | --dump-pages [-o OUT.json]
//       | --printer QUEUE [--copies N])
//       [--unit labels|sheets|data] [--count N] [--start-row R --start-col C] (from 1)
//       [--data FILE] (default: the design's own data file, with its member range) [--all | --from N --to M] [--repeat N [--repeat-each]]
//       [--cutting-lines] [--first-page-only] [--printer-adjust [--profile 1|2]]
//   tessary-batch --printer
//       lists the print queues (the default first, stopped ones marked)
//   tessary-batch --margin-test -o OUT.pdf [--profile 1|2]
//       the printer margin test page for the active (or the given) printer profile's correction
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class QTextStream;
class TmcDataSet;

namespace mc {

// Which members a batch job prints: a file given with --data prints all its members; the
// design's own data file prints the range the design saved (kind 1 checked, 2 one group,
// 3 all; the group; the sort fields).
struct TBatchDataRange {
  int Kind = 3;
  int Group = 0;
  QString IndexFields;
};
// Opens a data file for a data job; the data module installs it. Answers the data set
// (owned by the caller, open, on its first record) or nullptr with the reason in error.
using TBatchDataOpener =
    std::function<std::unique_ptr<TmcDataSet>(const QString& fileName, const TBatchDataRange& range, QString* error)>;
void SetBatchDataOpener(TBatchDataOpener opener);

// Registers the print job with the batch command registry (called from the batch program).
void RegisterPrintBatchCommands();

// One job; -1 when the arguments are not a print job, otherwise the exit code
// (0 done, 1 the design or the data could not be used or the output not written, 2 usage).
// Messages and the page and label counts go to err.
int RunPrintBatch(const QStringList& args, QTextStream& err);
// The queue list (--printer alone); -1 when the arguments are not its own.
int RunQueueListBatch(const QStringList& args, QTextStream& out, QTextStream& err);
// The margin test page job (--margin-test); -1 when the arguments are not its own.
int RunMarginTestBatch(const QStringList& args, QTextStream& err);

}  // namespace mc
