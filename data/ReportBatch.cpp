/*
 * Runs one headless member-list report job: RunReportBatch hands the arguments to Parse, which
 * fills a TJob, and Run carries the job out. Run opens the data file read-only through OpenData,
 * with the member table filtered to the range and ordered by member number. It then takes the
 * layout either from a template file or, for "default", from the member fields the data holds.
 * Finally it either writes that layout as a template or renders it into a PDF file or a folder of
 * PNG pages. TReportData owns the connection and the table for the whole run and closes both when
 * Run returns.
 */
#include "data/ReportBatch.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <memory>

#include "base/BatchCommands.h"
#include "data/Connection.h"
#include "data/MemberColumns.h"
#include "data/ReportMembers.h"
#include "data/UDM.h"
#include "page/mcPageOutput.h"
#include "page/mcPreview.h"
#include "print/mcReport.h"

namespace mc {

namespace {

const char* const kUsage =
    "--report TEMPLATE.dgp|default --data FILE [--range all|checked|group N] "
    "(-o OUT.pdf | -o DIR --png [--dpi N]) [--first-page-only] | "
    "--report TEMPLATE.dgp|default [--data FILE] --save-template OUT.dgp";

struct TJob {
  QString report;
  QString data;
  // 3 is the "all" range, for which ReportRangeFilter returns an empty filter, so every member is
  // read.
  int rangeKind = 3;
  int group = 0;
  QString output;
  bool png = false;
  // The default of 300 applies when --dpi is absent; the 1 to 2400 check runs only when the option
  // is given.
  int dpi = 300;
  bool firstPageOnly = false;
  QString saveTemplate;
};

QString Parse(const QStringList& args, TJob& job) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // Takes the argument after an option and moves i past it, so the loop does not read it again
    // as an option; it answers false when the option is the last argument.
    auto value = [&](QString& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    if (a == QLatin1String("--report")) {
      if (!value(job.report)) return QStringLiteral("--report needs a template file or \"default\"");
    } else if (a == QLatin1String("--data")) {
      if (!value(job.data)) return QStringLiteral("--data needs a data file");
    } else if (a == QLatin1String("-o")) {
      if (!value(job.output)) return QStringLiteral("-o needs a file or folder");
    } else if (a == QLatin1String("--save-template")) {
      if (!value(job.saveTemplate)) return QStringLiteral("--save-template needs a file");
    } else if (a == QLatin1String("--png")) {
      job.png = true;
    } else if (a == QLatin1String("--dpi")) {
      QString v;
      bool ok = false;
      if (value(v)) job.dpi = v.toInt(&ok);
      // A missing or non-numeric value leaves ok false, and "--dpi 0" parses but fails the range
      // test; either way the job stops with this message.
      if (!ok || job.dpi < 1 || job.dpi > 2400) return QStringLiteral("--dpi needs a number from 1 to 2400");
    } else if (a == QLatin1String("--first-page-only")) {
      job.firstPageOnly = true;
    } else if (a == QLatin1String("--range")) {
      QString v;
      if (!value(v)) return QStringLiteral("--range needs all, checked or group N");
      if (v == QLatin1String("all")) {
        job.rangeKind = 3;
      } else if (v == QLatin1String("checked")) {
        job.rangeKind = 1;
      } else if (v == QLatin1String("group")) {
        QString n;
        bool ok = false;
        // "--range group" with no number or a non-numeric one leaves ok false and ends parsing
        // here; rangeKind changes only after a valid number.
        if (value(n)) job.group = n.toInt(&ok);
        if (!ok) return QStringLiteral("--range group needs a group number");
        job.rangeKind = 2;
      } else {
        return QStringLiteral("--range is all, checked or group N, not \"%1\"").arg(v);
      }
    } else {
      // Any token that is not a known option is refused, a stray file name included.
      return QStringLiteral("unknown option %1").arg(a);
    }
  }
  // The checks that tie options together run after the loop, so the options may come in any order.
  if (job.report.isEmpty()) return QStringLiteral("--report needs a template file or \"default\"");
  // Rendering needs both --data and -o; writing a template forbids -o and makes --data optional.
  if (job.saveTemplate.isEmpty()) {
    if (job.data.isEmpty()) return QStringLiteral("--data FILE is needed");
    if (job.output.isEmpty()) return QStringLiteral("-o OUT.pdf or -o DIR --png is needed");
  } else if (!job.output.isEmpty()) {
    return QStringLiteral("--save-template excludes -o");
  }
  return {};
}

// The data file opened for reading only, with the member table on the range in member order.
struct TReportData {
  std::unique_ptr<TmcConnection> connection;
  std::unique_ptr<TmcMemberTable> members;
  // The table is closed before the connection it reads from; the table's member is also declared
  // after the connection, so it is destroyed first.
  ~TReportData() {
    if (members) members->Close();
    if (connection) connection->Close();
  }
};

bool OpenData(const TJob& job, TReportData& data, QTextStream& err) {
  // A missing file is reported here as a plain message instead of as a database error from Open.
  if (!QFileInfo(job.data).isFile()) {
    err << "There is no " << job.data << " file." << Qt::endl;
    return false;
  }
  try {
    data.connection = std::make_unique<TmcConnection>(QStringLiteral("reportData"));
    TmcConnectionString settings = TfmDM::BuildConnectionString(job.data);
    settings.ReadOnly = true;  // a report never changes the data file
    data.connection->Open(settings);
    // A readable file without the program's own tables ends the job with members still null; Run
    // then returns 1.
    if (!data.connection->IsOwnFormat()) {
      err << job.data << " is not a data file of this program (no TB_GROUP and TB_MEMBER)." << Qt::endl;
      return false;
    }
    data.members = std::make_unique<TmcMemberTable>(data.connection.get());
    data.members->SetFilter(ReportRangeFilter(job.rangeKind, job.group));
    // The report lists members in member-number order, whatever order the file was last shown in.
    data.members->SetIndexFieldNames(QString(kMemberNoColumn));
    data.members->Open();
  } catch (const TDatabaseError& e) {
    err << "Cannot open the data file " << job.data << ": " << e.Text() << Qt::endl;
    return false;
  }
  return true;
}

int Run(const TJob& job, QTextStream& err) {
  TReportData data;
  // The data stays closed only with --save-template, because Parse requires --data for rendering.
  if (!job.data.isEmpty() && !OpenData(job, data, err)) return 1;
  TmcReportLayout layout;
  if (job.report == QLatin1String("default")) {
    // Without data, "default" leaves the layout default-constructed, so a saved template then has
    // whatever columns that layout starts with.
    if (data.members) layout = TmcReportLayout::WithFields(ReportAvailableFields(*data.members, SystemColumns()));
  } else {
    QString error;
    TmcReportTemplateRead read;
    if (!LoadReportTemplate(job.report, layout, &error, &read)) {
      err << error << Qt::endl;
      return 1;
    }
    // A template that loads but whose read result is not Ok also ends the run with exit code 1,
    // its message prefixed with "Error: ".
    if (!read.Ok) {
      err << "Error: " << error << Qt::endl;
      return 1;
    }
  }
  // The template is written before the column check below, so a layout with no columns can still
  // be saved.
  if (!job.saveTemplate.isEmpty()) {
    QString error;
    if (!SaveReportTemplate(job.saveTemplate, layout, &error)) {
      err << error << Qt::endl;
      return 1;
    }
    err << "Template written: " << layout.Columns.size() << " columns" << Qt::endl;
    return 0;
  }
  if (layout.Columns.empty()) {
    err << "The report has no columns." << Qt::endl;
    return 1;
  }

  TmcPreview preview;
  preview.Margins.Visible = false;
  TPageFileOutput out(preview, job.output, job.png, job.dpi);
  // Output that cannot start fails before any member row is read.
  if (!out.Begin()) {
    err << out.Error() << Qt::endl;
    return 1;
  }
  // data.members is set here, since the rendering path always had --data opened successfully.
  const TmcMemberReportRows rows(*data.members);
  TmcReportResult result;
  try {
    result = GenerateReport(preview, layout, rows, job.firstPageOnly);
  } catch (const TDatabaseError& e) {
    // Streaming is ended on the preview before leaving, so a read error stops the pages already
    // begun; Finish is not called then.
    preview.EndStreaming();
    err << "Cannot read the data file " << job.data << ": " << e.Text() << Qt::endl;
    return 1;
  }
  if (!out.Finish()) {
    err << out.Error() << Qt::endl;
    return 1;
  }
  err << "Pages: " << preview.PageCount() << ", members: " << result.Rows << Qt::endl;
  return 0;
}

}  // namespace

int RunReportBatch(const QStringList& args, QTextStream& err) {
  // -1 tells the caller that the arguments are not a report job; only an exact "--report" argument
  // counts.
  if (!args.contains(QStringLiteral("--report"))) return -1;
  TJob job;
  const QString error = Parse(args, job);
  if (!error.isEmpty()) {
    // Parse errors give exit code 2 and print the usage line after the message.
    err << "tessary-batch: " << error << Qt::endl << "usage: tessary-batch " << kUsage << Qt::endl;
    return 2;
  }
  return Run(job, err);
}

void RegisterReportBatchCommands() {
  // The command is registered as "report" with the same usage text; each run writes its messages
  // to standard error.
  RegisterBatchCommand(QStringLiteral("report"), QString::fromLatin1(kUsage), [](const QStringList& args) {
    QTextStream err(stderr);
    return RunReportBatch(args, err);
  });
}

}  // namespace mc
