// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/DataBatch.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

#include "base/BatchCommands.h"
#include "base/SafeFiles.h"
#include "data/Conversion.h"
#include "data/CsvExport.h"
#include "foreign/ForeignData.h"
#include "data/UDM.h"

namespace mc {

namespace {

int Fail(const QString& text) {
  QTextStream(stderr) << text << Qt::endl;
  return 1;
}

// Converts a foreign file: every table of an Access database (fields by position), one
// table of any other kind (the first, or the one named) with all its fields; a text file in
// the encoding named, else in the one detected.
int Convert(const QString& source, const QString& target, const QString& tableName, const QString& encoding) {
  if (!QFileInfo(source).exists()) return Fail(QStringLiteral("There is no ") + source + QStringLiteral(" file."));
  if (const QString why = CheckInputFile(source); !why.isEmpty()) return Fail(why);
  // Exactly ".mdb": the file type's three letters would let "*.mdbx" pass.
  if (QFileInfo(target).suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) != 0)
    return Fail(QStringLiteral("The target must be named *.mdb."));
  // The plain path comparison and IsSameFile must both pass, so a target that names the source in
  // either form is refused before anything is opened.
  if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath() || IsSameFile(source, target))
    return Fail(QStringLiteral("The original file is identical to subject file. Please do it again!"));
  if (const QString why = CheckOutputTarget(target); !why.isEmpty()) return Fail(why);
  TfmDM dm;
  try {
    dm.connData1.Open(TfmDM::BuildConnectionString(source));
    // A file that is not foreign is already in the own format, and converting it is refused.
    if (!dm.IsForeignFile(dm.connData1))
      return Fail(source + QStringLiteral(" is already a data file of this program."));
    const QString type = DataFileType(source);
    TmcForeignFile& reader = dm.connData1.Reader();
    // --encoding is accepted only when the reader reports a text encoding; an empty TextEncoding
    // marks a file that is not text.
    if (!encoding.isEmpty()) {
      if (reader.TextEncoding().isEmpty()) return Fail(source + QStringLiteral(" is not a text file: --encoding does not apply."));
      reader.SetTextEncoding(encoding);
    }
    // Access files use mode 2 (every table, fields by position). Every other kind uses mode 3,
    // which copies one table with the field list filled below.
    const int mode = IsAccessFileType(type) ? 2 : 3;
    QStringList tables;
    TmcFieldList fields;
    if (mode == 2) {
      tables = reader.TableNames();
      // The match ignores case and keeps every hit, so the tables "Addr" and "addr" are both
      // copied for --table ADDR.
      if (!tableName.isEmpty()) {
        QStringList chosen;
        for (const QString& t : tables)
          if (t.compare(tableName, Qt::CaseInsensitive) == 0) chosen << t;
        if (chosen.isEmpty()) return Fail(QStringLiteral("%1 has no table %2.").arg(source, tableName));
        tables = chosen;
      }
    } else {
      const QStringList offered = ConvertibleTables(reader, type);
      QString table = offered.value(0);
      if (!tableName.isEmpty()) {
        table.clear();
        // A name matches either the raw table name or its chooser name, so "sheet1" finds
        // "Sheet1$". When several match, the last one wins.
        for (const QString& t : offered)
          if (t.compare(tableName, Qt::CaseInsensitive) == 0 ||
              ChooserTableName(t, type).compare(tableName, Qt::CaseInsensitive) == 0)
            table = t;
        if (table.isEmpty()) return Fail(QStringLiteral("%1 has no table %2.").arg(source, tableName));
      }
      // This is reached without --table when ConvertibleTables offered nothing for the file type.
      if (table.isEmpty()) return Fail(QStringLiteral("There is no table to convert."));
      const QList<TmcFieldDef> tableFields = reader.Fields(table);
      if (tableFields.isEmpty()) {
        // An empty first sheet: the others are offered rather than a conversion of nothing.
        QStringList names;
        for (const QString& t : offered) names << ChooserTableName(t, type);
        return Fail(QStringLiteral("The table %1 of %2 has no fields. Name the table to convert with --table NAME: %3.")
                        .arg(ChooserTableName(table, type), source, names.join(QStringLiteral(", "))));
      }
      tables << table;
      FillConversionFields(tableFields, fields);
    }
    // The field list is passed only in mode 3; mode 2 gets nullptr.
    TmcConverter converter(dm, reader, mode, type, tables, mode == 3 ? &fields : nullptr, target);
    // The records are counted before Run, so the progress already carries the overall total.
    converter.CountRecords();
    qint64 total = 0;
    // The callback keeps the last AllDone as the count to report and always answers true, so a
    // batch conversion is never stopped.
    converter.Run([&](const TmcConversionProgress& p) {
      total = p.AllDone;
      return true;
    });
    QTextStream(stdout) << QStringLiteral("%1 records of %2 tables converted into %3")
                               .arg(total)
                               .arg(tables.size())
                               .arg(target)
                        << Qt::endl;
    return 0;
  } catch (const TmcSilentAbort&) {
    // This gives the same message as an empty offer.
    return Fail(QStringLiteral("There is no table to convert."));
  } catch (const TDatabaseError& e) {
    return Fail(QStringLiteral("Data conversion has failed: ") + e.Text());
  }
}

int ExportCsv(const QString& data, const QString& out, bool plain) {
  if (!QFileInfo(data).exists()) return Fail(QStringLiteral("There is no ") + data + QStringLiteral(" file."));
  if (const QString why = CheckInputFile(data); !why.isEmpty()) return Fail(why);
  if (const QString why = CheckOutputNotInput(out, {data}); !why.isEmpty()) return Fail(why);
  try {
    TmcConnection connection(QStringLiteral("exportData"));
    connection.Open(TfmDM::BuildConnectionString(data));
    if (!connection.IsOwnFormat())
      return Fail(data + QStringLiteral(" is not a data file of this program (no TB_GROUP and TB_MEMBER)."));
    TmcMemberTable table(&connection);
    table.OpenActiveMembers(3, 0, QString());
    WriteMembersCsv(table, VisibleCsvColumns(table), out, true, plain);
    // RecordCount is read while the table is still open, before Close.
    QTextStream(stdout) << QStringLiteral("%1 records written to %2").arg(table.RecordCount()).arg(out) << Qt::endl;
    table.Close();
    return 0;
  } catch (const TDatabaseError& e) {
    return Fail(e.Text());
  }
}

}  // namespace

void RegisterDataFileBatchCommands() {
  RegisterBatchCommand(QStringLiteral("--convert"),
                       QStringLiteral("--convert SOURCE TARGET.mdb [--table NAME] [--encoding NAME]"),
                       [](const QStringList& a) {
                         // Any other first argument gives -1.
                         if (a.value(0) != QLatin1String("--convert")) return -1;
                         const QString usage =
                             QStringLiteral("usage: tessary-batch --convert SOURCE TARGET.mdb [--table NAME] [--encoding NAME]");
                         // a[0] is the command, a[1] the source and a[2] the target, and the
                         // options follow in pairs, so the size must be odd and at least 3. For
                         // example, 5 arguments (with --table NAME) pass, while 4 fail.
                         if (a.size() < 3 || a.size() % 2 == 0) return Fail(usage);
                         QString table, encoding;
                         for (int i = 3; i + 1 < a.size(); i += 2) {
                           // Each option may be given once. "--table A --table B" falls through to
                           // the usage line, and so does any unknown word.
                           if (a[i] == QLatin1String("--table") && table.isEmpty()) {
                             table = a[i + 1];
                           } else if (a[i] == QLatin1String("--encoding") && encoding.isEmpty()) {
                             encoding = a[i + 1];
                           } else {
                             return Fail(usage);
                           }
                         }
                         return Convert(a[1], a[2], table, encoding);
                       });
  // Values a spreadsheet would run as formulas get a leading "'"; --plain writes them as they are.
  RegisterBatchCommand(QStringLiteral("--export-csv"), QStringLiteral("--export-csv DATA.mdb OUT.csv [--plain]"),
                       [](const QStringList& a) {
                         if (a.value(0) != QLatin1String("--export-csv")) return -1;
                         // --plain is taken only as the fourth of exactly four arguments; any
                         // other fourth word, or more arguments, gives the usage line.
                         const bool plain = a.size() == 4 && a[3] == QLatin1String("--plain");
                         if (a.size() != 3 && !plain)
                           return Fail(QStringLiteral("usage: tessary-batch --export-csv DATA.mdb OUT.csv [--plain]"));
                         return ExportCsv(a[1], a[2], plain);
                       });
}

}  // namespace mc
