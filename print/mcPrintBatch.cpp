// SPDX-License-Identifier: GPL-2.0-or-later
#include "print/mcPrintBatch.h"

#include <algorithm>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

#include "base/BatchCommands.h"
#include "base/Environment.h"
#include "base/Folders.h"
#include "base/MCUtils.h"
#include "base/Settings.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "objects/MCDataSet.h"
#include "print/mcPageDump.h"
#include "page/mcPageOutput.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "print/mcPrintJob.h"
#include "print/mcPrinterMargin.h"

namespace mc {

namespace {

// A function-local static, so the opener exists before the first SetBatchDataOpener call. While
// nothing is installed it stays empty, and Run then refuses every data file.
TBatchDataOpener& Opener() {
  static TBatchDataOpener opener;
  return opener;
}

// Printed after a parse error, and registered as the help text of the print command.
const char* const kUsage =
    "[print] DESIGN (-o OUT.pdf | -o DIR --png [--dpi N] | --dump-pages [-o OUT.json] | --printer QUEUE [--copies N]) "
    "[--unit labels|sheets|data] [--count N] [--start-row R --start-col C (counted from 1)] "
    "[--data FILE (default: the design's data file)] "
    "[--all | --from N --to M] [--repeat N [--repeat-each]] [--cutting-lines] [--first-page-only] "
    "[--printer-adjust [--profile 1|2]]";
const char* const kMarginUsage = "--margin-test -o OUT.pdf [--profile 1|2]";
const char* const kQueuesUsage = "--printer (lists the print queues, the default first)";

// The most labels of a page dump, whose pages all stay in memory (about 3 KB a label).
constexpr long long kDumpLabelLimit = 200000;
// The page objects a page dump keeps at most (some 900 bytes each): a design of many objects
// gets fewer labels.
constexpr long long kDumpPageObjects = 400000;

// One print job as parsed. The ...Given flags tell an option given with its default value apart
// from one left out; Parse checks copiesGiven, and Run checks fromGiven and toGiven.
struct TJob {
  QString design;
  QString output;
  bool png = false;
  // Passed on only to the file output, which uses it for PNG pages.
  int dpi = 300;
  bool dump = false;
  QString printer;  // a print queue instead of an output file
  int copies = 1;
  bool copiesGiven = false;
  // Left empty until the end of Parse, which then chooses "data" when --data was given and
  // "labels" otherwise.
  QString unit;
  // Used as the label count and as the sheet count alike; Run copies it into both settings.
  int count = 1;
  bool countGiven = false;
  // Counted from 1 as typed; Run subtracts 1 for the engine, which counts from 0.
  int startRow = 1, startCol = 1;
  QString dataFile;
  bool all = false;
  // 0 means not given; a given value is bounded by Parse to 1..INT32_MAX.
  int from = 0, to = 0;
  bool fromGiven = false, toGiven = false;
  // 0 means no repetition; Run turns any positive value into DataRepeat with that RepeatCount.
  int repeat = 0;
  bool repeatEach = false;
  bool cuttingLines = false;
  bool firstPageOnly = false;
  bool printerAdjust = false;
  int profile = 0;  // 0: the active printer profile of the settings
};

// Parses the job; answers an empty string or the usage error.
QString Parse(const QStringList& args, TJob& job) {
  // The lambdas share i. value advances it past the consumed value, so the loop's ++i lands on the
  // next option.
  int i = 0;
  auto value = [&](const QString& option, QString& out) -> QString {
    // An option given as the last argument has no value, so a trailing "-o" answers "-o needs a
    // value".
    if (i + 1 >= args.size()) return option + QStringLiteral(" needs a value");
    out = args[++i];
    return {};
  };
  auto number = [&](const QString& option, int& out, int min, int max) -> QString {
    QString text;
    if (QString e = value(option, text); !e.isEmpty()) return e;
    bool ok = false;
    // ok is false for text that is not an int, so out-of-range input and words are refused alike.
    // For example, "--dpi 0" answers "--dpi needs a number from 1 to 2400, not "0"".
    const int v = text.toInt(&ok);
    if (!ok || v < min || v > max)
      return QStringLiteral("%1 needs a number from %2 to %3, not \"%4\"").arg(option).arg(min).arg(max).arg(text);
    out = v;
    return {};
  };
  for (; i < args.size(); ++i) {
    const QString& a = args[i];
    QString e;
    if (a == QLatin1String("-o")) {
      e = value(a, job.output);
    } else if (a == QLatin1String("--png")) {
      job.png = true;
    } else if (a == QLatin1String("--dpi")) {
      e = number(a, job.dpi, 1, 2400);
    } else if (a == QLatin1String("--dump-pages")) {
      job.dump = true;
    } else if (a == QLatin1String("--printer")) {
      e = value(a, job.printer);
      // An empty queue name would count as no printer in the checks below and quietly turn the job
      // into a file job.
      if (e.isEmpty() && job.printer.isEmpty()) e = QStringLiteral("--printer needs the name of a print queue");
    } else if (a == QLatin1String("--copies")) {
      e = number(a, job.copies, 1, 9999);
      job.copiesGiven = true;
    } else if (a == QLatin1String("--unit")) {
      e = value(a, job.unit);
      if (e.isEmpty() && job.unit != QLatin1String("labels") && job.unit != QLatin1String("sheets") &&
          job.unit != QLatin1String("data"))
        e = QStringLiteral("--unit is labels, sheets or data, not \"%1\"").arg(job.unit);
    } else if (a == QLatin1String("--count")) {
      e = number(a, job.count, 0, 99999999);
      job.countGiven = true;
    } else if (a == QLatin1String("--start-row")) {
      e = number(a, job.startRow, 1, 100000);
    } else if (a == QLatin1String("--start-col")) {
      e = number(a, job.startCol, 1, 100000);
    } else if (a == QLatin1String("--data")) {
      e = value(a, job.dataFile);
    } else if (a == QLatin1String("--all")) {
      job.all = true;
    } else if (a == QLatin1String("--from")) {
      e = number(a, job.from, 1, INT32_MAX);
      job.fromGiven = true;
    } else if (a == QLatin1String("--to")) {
      e = number(a, job.to, 1, INT32_MAX);
      job.toGiven = true;
    } else if (a == QLatin1String("--repeat")) {
      e = number(a, job.repeat, 1, 100000);
    } else if (a == QLatin1String("--repeat-each")) {
      job.repeatEach = true;
    } else if (a == QLatin1String("--cutting-lines")) {
      job.cuttingLines = true;
    } else if (a == QLatin1String("--first-page-only")) {
      job.firstPageOnly = true;
    } else if (a == QLatin1String("--printer-adjust")) {
      job.printerAdjust = true;
    } else if (a == QLatin1String("--profile")) {
      e = number(a, job.profile, 1, 2);
    } else if (a.startsWith(QLatin1Char('-'))) {
      e = QStringLiteral("unknown option %1").arg(a);
    } else if (job.design.isEmpty()) {
      job.design = a;
    } else {
      e = QStringLiteral("more than one design given (%1)").arg(a);
    }
    // The first error ends parsing, so later arguments are not examined.
    if (!e.isEmpty()) return e;
  }
  // These checks combine options, so they run only once every argument has been seen. Their order
  // decides which message is shown when several conflicts exist.
  if (job.design.isEmpty()) return QStringLiteral("no design given");
  if (!job.printer.isEmpty() && (job.dump || job.png || !job.output.isEmpty()))
    return QStringLiteral("--printer excludes -o, --png and --dump-pages");
  if (job.copiesGiven && job.printer.isEmpty()) return QStringLiteral("--copies needs --printer QUEUE");
  if (job.printer.isEmpty() && !job.dump && job.output.isEmpty())
    return QStringLiteral("-o OUT.pdf, -o DIR --png, --dump-pages or --printer QUEUE is needed");
  if (job.png && job.dump) return QStringLiteral("--png and --dump-pages exclude each other");
  if (job.all && (job.fromGiven || job.toGiven)) return QStringLiteral("--all excludes --from and --to");
  if (job.repeatEach && job.repeat == 0) return QStringLiteral("--repeat-each needs --repeat N");
  if (job.profile && !job.printerAdjust) return QStringLiteral("--profile needs --printer-adjust");
  // A job with --data defaults to data units. A data job without --data is still possible; Run
  // then takes the design's own data file.
  if (job.unit.isEmpty()) job.unit = job.dataFile.isEmpty() ? QStringLiteral("labels") : QStringLiteral("data");
  return {};
}

// The printer profiles of the settings, read without writing defaults; profile 1 or 2 is
// made the active one (0 keeps "ActivePrinter").
TmcMarginProfiles ReadProfiles(int profile) {
  TSettings s;
  TEnvironment env;
  // Each helper overwrites a value only when its key exists. A missing key keeps the TEnvironment
  // default, and nothing is written back.
  auto real = [&s](const char* name, double& out) {
    if (s.Exists(QLatin1String(name))) out = s.ReadReal(QLatin1String(name));
  };
  auto text = [&s](const char* name, QString& out) {
    if (s.Exists(QLatin1String(name))) out = s.ReadString(QLatin1String(name));
  };
  text("ActivePrinter", env.ActivePrinter);
  text("Printer1", env.Printer1);
  text("Printer2", env.Printer2);
  real("Printer1_LeftMargin", env.Printer1_LeftMargin);
  real("Printer1_TopMargin", env.Printer1_TopMargin);
  real("Printer2_LeftMargin", env.Printer2_LeftMargin);
  real("Printer2_TopMargin", env.Printer2_TopMargin);
  TmcMarginProfiles p = TmcMarginProfiles::From(env);
  // 1 makes the first profile active and 2 the second; 0 keeps what From derived from
  // ActivePrinter.
  if (profile) p.FirstActive = profile == 1;
  return p;
}

// The settings the program keeps, read without writing defaults.
void ReadSettings(TmcPreview& preview, TmcPrintSettings& settings, bool printerAdjust, int profile) {
  TSettings s;
  auto flag = [&s](const char* name, bool def) {
    const QString n = QLatin1String(name);
    return s.Exists(n) ? s.ReadFlag(n, def) : def;
  };
  // A flag missing from the settings counts as true.
  preview.ClippingEnabled = flag("ClippingEnabled", true);
  preview.ClippingInner = flag("ClippingInner", true);
  preview.ClippingOuter = flag("ClippingOuter", true);
  // With both inner and outer clipping off nothing would clip, so clipping as a whole is switched
  // off.
  if (!preview.ClippingInner && !preview.ClippingOuter) preview.ClippingEnabled = false;
  if (s.Exists(QStringLiteral("ImagePrintMode"))) preview.ImagePrintMode = s.ReadInteger(QStringLiteral("ImagePrintMode"));
  if (s.Exists(QStringLiteral("LabelOutline_Width")))
    settings.LabelOutlineWidth = s.ReadReal(QStringLiteral("LabelOutline_Width"));
  if (s.Exists(QStringLiteral("LabelOutline_Color")))
    settings.LabelOutlineColor = static_cast<TColor>(s.ReadInteger(QStringLiteral("LabelOutline_Color")));
  // The profiles are read only for --printer-adjust; otherwise the adjust fields keep their
  // defaults.
  if (printerAdjust) {
    const TmcMarginProfiles p = ReadProfiles(profile);
    settings.PrintLeftAdjust = p.ActiveLeft();
    settings.PrintTopAdjust = p.ActiveTop();
  }
}

// Loads the design and resolves the data. It then sets up the preview and the settings, and opens
// exactly one output (queue, dump or files) before the engine runs. Afterwards it finishes that
// output. It answers 0, 1 or 2, and every message goes to err.
int Run(const TJob& job, QTextStream& err) {
  TmcDesigner designer;
  designer.TempFolder = TempFolder();
  {
    TDesignReadResult read = LoadFromFile(designer, job.design);
    if (read.Result == TDesignRead::NewerVersion) {
      // Newer versions are read on; the question goes to stderr.
      err << "Question: " << NewerVersionQuestion(read.NewerStream) << Qt::endl;
      // The second load, with true, reads the newer design anyway, and its result replaces the
      // first for the checks below.
      read = LoadFromFile(designer, job.design, true);
    }
    if (read.Result == TDesignRead::NotDesign) err << "Information: " << NotDesignMessage() << Qt::endl;
    if (!read.Error.isEmpty()) err << "Error: " << read.Error << Qt::endl;
    // The notice and error lines above are informational; only a failed Ok() ends the run, with
    // exit code 1.
    if (!read.Ok()) {
      err << "Cannot read the design " << job.design << "." << Qt::endl;
      return 1;
    }
  }

  // Without --data a data job takes the design's own data file and member range, as the
  // program does when it opens the design.
  QString dataFile = job.dataFile;
  TBatchDataRange range;
  // Only a data job without --data borrows the design's file and saved range. With --data, range
  // keeps its defaults (kind 3, all members).
  if (dataFile.isEmpty() && job.unit == QLatin1String("data")) {
    if (designer.DataSettings.DataFileName.isEmpty()) {
      err << "--unit data needs --data FILE: the design " << job.design << " names no data file." << Qt::endl;
      return 2;
    }
    dataFile = designer.DataSettings.DataFileName;
    range.Kind = designer.DataSettings.RangeKind;
    range.Group = designer.DataSettings.RangeGroup;
    range.IndexFields = designer.DataSettings.MemberIndexFields;
  }
  // The output never replaces the design or the data file it is made from.
  if (!job.output.isEmpty()) {
    // This checks against the data file resolved above, so a design's own data file is covered as
    // well.
    if (const QString why = CheckOutputNotInput(job.output, {job.design, dataFile}); !why.isEmpty()) {
      err << why << Qt::endl;
      return 2;
    }
  }
  std::unique_ptr<TmcDataSet> data;
  if (!dataFile.isEmpty()) {
    // An empty opener means no data module was installed. The arguments were valid, so this exits
    // with 1, not the usage code 2.
    if (!Opener()) {
      err << "Cannot open the data file " << dataFile
          << ": this build has no data file support yet (the data module is not linked in)." << Qt::endl;
      return 1;
    }
    QString error;
    data = Opener()(dataFile, range, &error);
    if (!data) {
      err << "Cannot open the data file " << dataFile << (error.isEmpty() ? QString() : ": " + error) << "."
          << Qt::endl;
      return 1;
    }
    // data is owned by this function and stays alive until Run returns, which covers the whole
    // engine run that reads through the designer.
    designer.SetDataSource(data.get());
  }

  TmcPreview preview;
  preview.Header.Visible = false;
  preview.Footer.Visible = false;
  preview.Margins.Visible = false;
  preview.SetOrientation(designer.Landscape ? mcLandscape : mcPortrait);
  preview.SetSheetPaper(designer.SheetInfo.SheetCode, designer.SheetInfo.SheetWidth, designer.SheetInfo.SheetHeight);
  preview.Title = QStringLiteral("Kalbrix Design File [%1]").arg(QFileInfo(job.design).fileName());

  TmcPrintSettings settings;
  ReadSettings(preview, settings, job.printerAdjust, job.profile);
  preview.PrintCuttingLine = job.cuttingLines;
  // Matches the engine's PrintUnit cases: labels 1, sheets 2, data 3.
  settings.PrintUnit = job.unit == QLatin1String("labels") ? 1 : job.unit == QLatin1String("sheets") ? 2 : 3;
  settings.LabelCount = job.count;
  settings.SheetCount = job.count;
  settings.PrintStartRow = job.startRow - 1;
  settings.PrintStartCol = job.startCol - 1;
  // Neither --from nor --to means the whole data, the same as --all.
  settings.PrintAllData = job.all || (!job.fromGiven && !job.toGiven);
  const int from = job.fromGiven ? job.from : 1;
  // For example, --from 5 --to 3 raises to to 5, giving one record. With only --from 5, to stays
  // INT32_MAX.
  const int to = job.toGiven ? std::max(job.to, from) : INT32_MAX;  // "To" is raised to "From"
  settings.StartRecNo = from;
  // Computed in long long so that from 1 with to INT32_MAX gives exactly INT32_MAX without
  // overflowing int.
  settings.DataCount = static_cast<int>(std::min<long long>(static_cast<long long>(to) - from + 1, INT32_MAX));
  settings.DataRepeat = job.repeat > 0;
  // Never below 1, even without --repeat.
  settings.RepeatCount = std::max(1, job.repeat);
  settings.RepeatEach = job.repeatEach;

  TmcPrintEngine engine(designer, settings);
  // PDF and PNG pages are written as the engine completes them, so memory stays flat
  // however long the run; the page dump keeps every page and so has a limit.
  std::unique_ptr<TPageFileOutput> files;
  std::unique_ptr<TPrintDocument> printed;
  if (!job.printer.isEmpty()) {
    // A print queue is refused before a page is made when it cannot print (missing,
    // stopped, not accepting jobs, or no paper of the page's size); then the pages go into
    // its document as the engine completes them.
    TPrintRequest request;
    request.Queue = job.printer;
    request.Copies = job.copies;
    request.Title = preview.Title;
    // A saved printer choice lends its media only when it names this same queue.
    if (const TPrinterChoice kept = LoadPrinterChoice(); kept.Printer == job.printer) request.PreferredMedia = kept.Media;
    printed = std::make_unique<TPrintDocument>(preview, request);
    // A refused queue ends the job with exit code 1 before the engine records any page.
    if (!printed->Begin()) {
      err << printed->Result().Error << Qt::endl;
      return 1;
    }
    // Each completed page number is handed to the print document. The lambda holds printed by
    // reference, and printed outlives the streaming.
    preview.BeginStreaming([&printed](int n) { return printed->WritePage(n); });
  } else if (job.dump) {
    // Three design objects give perLabel 4 and 400000 / 4 = 100000 labels. One object gives
    // 200000; no objects give 400000, clamped to 200000; more than 400000 objects give 0, raised
    // to 1.
    const long long perLabel = static_cast<long long>(designer.Objects().size()) + 1;  // and its guide
    engine.LabelLimit = std::clamp(kDumpPageObjects / perLabel, 1LL, kDumpLabelLimit);
  } else {
    // A PDF file at job.output, or PNG pages in that directory at job.dpi.
    files = std::make_unique<TPageFileOutput>(preview, job.output, job.png, job.dpi);
    if (!files->Begin()) {
      err << files->Error() << Qt::endl;
      return 1;
    }
  }
  // TmcPrintError covers refused runs, such as closed or empty data or too many labels for a dump,
  // and ends with exit code 1.
  try {
    engine.PrintToPreview(preview, job.cuttingLines, job.printerAdjust, job.firstPageOnly);
  } catch (const TmcPrintError& e) {
    err << e.Message() << Qt::endl;
    return 1;
  }

  if (printed) {
    // EndStreaming is called before Finish in every case, and both results must succeed.
    const bool streamed = preview.EndStreaming();
    if (!printed->Finish() || !streamed) {
      err << printed->Result().Error << Qt::endl;
      return 1;
    }
    err << "Printer: " << job.printer << ", job " << printed->Result().JobId << ", media "
        << printed->Result().Media.Key << ", copies " << job.copies << Qt::endl;
  } else if (job.dump) {
    QString error;
    bool ok = true;
    if (job.output.isEmpty()) {
      QFile out;
      // Without -o the dump goes to standard output through a QFile opened on stdout.
      ok = out.open(stdout, QIODevice::WriteOnly) && WritePagesJson(preview, engine.LabelsPrinted(), out);
      if (!ok) error = QStringLiteral("Cannot write the page dump.");
    } else {
      // WriteFileSafely calls the writer with its own device and fills error when the write fails.
      ok = WriteFileSafely(
          job.output, [&](QIODevice& out) { return WritePagesJson(preview, engine.LabelsPrinted(), out); }, &error);
    }
    if (!ok) {
      err << error << Qt::endl;
      return 1;
    }
  } else if (!files->Finish()) {
    err << files->Error() << Qt::endl;
    return 1;
  }
  // The summary goes to err, which keeps stdout free for a dump written there.
  err << "Pages: " << preview.PageCount() << ", labels: " << engine.LabelsPrinted() << Qt::endl;
  return 0;
}

}  // namespace

int RunMarginTestBatch(const QStringList& args, QTextStream& err) {
  // -1 leaves the arguments to the other batch commands.
  if (args.value(0) != QLatin1String("--margin-test")) return -1;
  QString output;
  int profile = 0;
  QString error;
  // The loop stops at the first error. "-o" or "--profile" as the last argument falls through to
  // the else and is reported as an unknown or incomplete option.
  for (int i = 1; i < args.size() && error.isEmpty(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("-o") && i + 1 < args.size()) {
      output = args[++i];
    } else if (a == QLatin1String("--profile") && i + 1 < args.size()) {
      bool ok = false;
      profile = args[++i].toInt(&ok);
      if (!ok || profile < 1 || profile > 2) error = QStringLiteral("--profile is 1 or 2, not \"%1\"").arg(args[i]);
    } else {
      error = QStringLiteral("unknown or incomplete option %1").arg(a);
    }
  }
  if (error.isEmpty() && output.isEmpty()) error = QStringLiteral("-o OUT.pdf is needed");
  if (!error.isEmpty()) {
    err << "tessary-batch: " << error << Qt::endl << "usage: tessary-batch " << kMarginUsage << Qt::endl;
    return 2;
  }
  const TmcMarginProfiles p = ReadProfiles(profile);
  // The line width used when the settings have no LabelOutline_Width.
  double width = 0.1;
  {
    TSettings s;
    if (s.Exists(QStringLiteral("LabelOutline_Width"))) width = s.ReadReal(QStringLiteral("LabelOutline_Width"));
  }
  TmcPreview preview;
  preview.Header.Visible = false;
  preview.Footer.Visible = false;
  preview.Margins.Visible = false;
  preview.Title = QStringLiteral("Adjust Printer Margin");
  // The single test page is recorded directly with the active profile's offsets and saved as a
  // PDF, without the print engine.
  RecordMarginTestPage(preview, p.ActiveLeft(), p.ActiveTop(), width);
  QString saveError;
  if (!preview.SavePdf(output, &saveError)) {
    err << saveError << Qt::endl;
    return 1;
  }
  // Reports the profile that FirstActive selects, with its offsets rounded to one decimal.
  err << "Margin test page for " << (p.FirstActive ? p.Name1 : p.Name2) << ": left " << FormatNumber(p.ActiveLeft(), 1)
      << " mm, top " << FormatNumber(p.ActiveTop(), 1) << " mm" << Qt::endl;
  return 0;
}

int RunQueueListBatch(const QStringList& args, QTextStream& out, QTextStream& err) {
  // Only the single argument "--printer" is accepted here; "--printer QUEUE" belongs to the print
  // job.
  if (args != QStringList{QStringLiteral("--printer")}) return -1;
  const QStringList queues = PrintQueues();
  // An empty list is explained either as an unreachable print server or as no queues; both exit
  // with 1.
  if (queues.isEmpty()) {
    if (!PrintServerReachable())
      err << "The print server (" << PrintServerName() << ") cannot be reached." << Qt::endl;
    else
      err << "There are no print queues on this computer." << Qt::endl;
    return 1;
  }
  const QString def = DefaultPrintQueue();
  // Queues appear in the order PrintQueues gives, each followed by its markers.
  for (const QString& q : queues) {
    const TQueueState state = QueueState(q);
    out << q;
    if (q == def) out << " (default)";
    if (state.Stopped) out << " (stopped)";
    if (!state.Accepting) out << " (not accepting jobs)";
    out << Qt::endl;
  }
  return 0;
}

void SetBatchDataOpener(TBatchDataOpener opener) { Opener() = std::move(opener); }

// A leading "print" word is removed. Without it, the first argument must not be an option, and one
// of -o, --dump-pages or --printer must appear. So "--printer" alone answers -1, while "card -o
// out.pdf" is a print job.
int RunPrintBatch(const QStringList& argsIn, QTextStream& err) {
  QStringList args = argsIn;
  if (args.isEmpty()) return -1;
  if (args.first() == QLatin1String("print")) {
    args.removeFirst();
  } else if (args.first().startsWith(QLatin1Char('-')) ||
             !(args.contains(QStringLiteral("-o")) || args.contains(QStringLiteral("--dump-pages")) ||
               args.contains(QStringLiteral("--printer")))) {
    return -1;
  }
  TJob job;
  const QString error = Parse(args, job);
  if (!error.isEmpty()) {
    // Parse errors exit with the usage code 2.
    err << "tessary-batch: " << error << Qt::endl << "usage: tessary-batch " << kUsage << Qt::endl;
    return 2;
  }
  return Run(job, err);
}

// Each command's lambda opens its own stderr (and stdout) stream for that call only.
void RegisterPrintBatchCommands() {
  RegisterBatchCommand(QStringLiteral("margin-test"), QString::fromLatin1(kMarginUsage), [](const QStringList& args) {
    QTextStream err(stderr);
    return RunMarginTestBatch(args, err);
  });
  RegisterBatchCommand(QStringLiteral("printers"), QString::fromLatin1(kQueuesUsage), [](const QStringList& args) {
    QTextStream out(stdout), err(stderr);
    return RunQueueListBatch(args, out, err);
  });
  RegisterBatchCommand(QStringLiteral("print"), QString::fromLatin1(kUsage), [](const QStringList& args) {
    QTextStream err(stderr);
    return RunPrintBatch(args, err);
  });
}

}  // namespace mc
