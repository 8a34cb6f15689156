// Converting a CSV file, a tab-separated UTF-16 text (Excel's "Unicode Text"), a vCard file,
// an Excel 2007 workbook and a LibreOffice sheet of 100,000 rows (cards) and 8 columns into the
// own format (TESSARY_BENCH_ROWS overrides the count): rows per second and the peak resident
// memory after converting a tenth of the rows and after all of them, which shows whether
// memory grows with the row count. Goal: at least 50,000 rows/s.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <malloc.h>

#include "base/Folders.h"
#include "base/Settings.h"
#include "data/Conversion.h"
#include "foreign/ForeignData.h"
#include "data/UDM.h"
#include "support/DataFixtures.h"
#include "support/DataSupport.h"

namespace {

// The peak resident memory since the last ResetPeak (VmHWM).
long PeakKb() {
  // Reads the Linux per-process status file, so this works only where /proc exists.
  QFile f("/proc/self/status");
  f.open(QIODevice::ReadOnly);
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}
void ResetPeak() {
  // Writing "5" to clear_refs resets the kernel's peak resident size to the current one. If the
  // open fails, the old peak remains.
  QFile f("/proc/self/clear_refs");
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Each name contains a Hangul syllable, so every reader handles non-ASCII text.
QString Name(int i) { return QStringLiteral("Member %1 김").arg(i); }

// The CSV has CRLF line ends and no byte-order mark. The address is quoted because it holds
// commas, and the note has doubled quotes inside quotes. For example, i = 5 gives Zip 10005, Phone
// 010-0005, Age 25 and Joined 2024-01-06.
void WriteCsv(const QString& path, int rows) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("Name,Company,Address,Zip,Phone,Age,Joined,Note\r\n");
  for (int i = 0; i < rows; ++i)
    f.write(QStringLiteral("%1,Company %2,\"%3 Teheran-ro, Gangnam-gu, Seoul\",%4,010-%5,%6,2024-01-%7,\"said \"\"hi\"\"\"\r\n")
                .arg(Name(i))
                .arg(i % 20)
                .arg(i)
                .arg(10000 + i % 90000)
                .arg(i % 10000, 4, 10, QLatin1Char('0'))
                .arg(20 + i % 60)
                .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                .toUtf8());
}

// Every cell string carries a kind prefix in the form mc::test::WriteXlsx takes. Numbers go in as
// numbers, and the date column as a serial value that cycles over 365 consecutive days.
void WriteXlsx(const QString& path, int rows) {
  mc::test::TXlsxRows sheet;
  // One extra row is reserved for the header.
  sheet.reserve(rows + 1);
  sheet << QStringList{"s:Name", "s:Company", "s:Address", "s:Zip", "s:Phone", "s:Age", "s:Joined", "s:Note"};
  for (int i = 0; i < rows; ++i)
    sheet << QStringList{"s:" + Name(i),
                         QStringLiteral("s:Company %1").arg(i % 20),
                         QStringLiteral("s:%1 Teheran-ro, Gangnam-gu, Seoul").arg(i),
                         QStringLiteral("n:%1").arg(10000 + i % 90000),
                         QStringLiteral("s:010-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                         QStringLiteral("n:%1").arg(20 + i % 60),
                         QStringLiteral("d:%1").arg(45292 + i % 365),
                         QStringLiteral("s:note %1").arg(i % 7)};
  mc::test::WriteXlsx(path, {{"Members", sheet}});
}

// The same rows as tab-separated text in UTF-16 with its byte-order mark.
void WriteUnicodeText(const QString& path, int rows) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  // U+FEFF at the very start is the byte-order mark.
  QString text = QStringLiteral("\uFEFFName\tCompany\tAddress\tZip\tPhone\tAge\tJoined\tNote\r\n");
  for (int i = 0; i < rows; ++i) {
    text += QStringLiteral("%1\tCompany %2\t%3 Teheran-ro, Gangnam-gu, Seoul\t%4\t010-%5\t%6\t2024-01-%7\tnote %8\r\n")
                .arg(Name(i))
                .arg(i % 20)
                .arg(i)
                .arg(10000 + i % 90000)
                .arg(i % 10000, 4, 10, QLatin1Char('0'))
                .arg(20 + i % 60)
                .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                .arg(i % 7);
    // After about a million characters (2 MB of UTF-16), the buffer is flushed, so memory stays
    // bounded whatever the row count. The bytes are written in host byte order, which the mark
    // records.
    if (text.size() > (1 << 20)) {
      f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
      text.clear();
    }
  }
  // Writes whatever is left after the last flush.
  f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// One card a member: name parts, organisation, address, two phones, e-mail.
void WriteVcards(const QString& path, int rows) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  QByteArray out;
  for (int i = 0; i < rows; ++i) {
    // The comma inside ADR is escaped as "\,". %5 fills both phone numbers and %3 also fills the
    // e-mail, so each card's values come from i.
    out += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:%1\r\nN:%1;Given;;;\r\nORG:Company %2;Sales\r\n"
                          "ADR;TYPE=HOME:;;%3 Teheran-ro\\, Gangnam-gu;Seoul;;%4;Korea\r\nTEL;TYPE=CELL:010-%5\r\n"
                          "TEL;TYPE=WORK:02-%5\r\nEMAIL:member%3@example.com\r\nEND:VCARD\r\n")
               .arg(Name(i))
               .arg(i % 20)
               .arg(i)
               .arg(10000 + i % 90000)
               .arg(i % 10000, 4, 10, QLatin1Char('0'))
               .toUtf8();
    // Flushes about every megabyte, as the text writer does.
    if (out.size() > (1 << 20)) {
      f.write(out);
      out.clear();
    }
  }
  f.write(out);
}

// A LibreOffice sheet: text, numbers and dates as Calc writes them.
void WriteOds(const QString& path, int rows) {
  auto text = [](const QString& v) {
    return "<table:table-cell office:value-type=\"string\"><text:p>" + v.toUtf8() + "</text:p></table:table-cell>";
  };
  auto number = [](int v) {
    return "<table:table-cell office:value-type=\"float\" office:value=\"" + QByteArray::number(v) + "\"><text:p>" +
           QByteArray::number(v) + "</text:p></table:table-cell>";
  };
  // The whole content.xml is built in memory before it is zipped.
  QByteArray x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
      "<table:table table:name=\"Members\"><table:table-row>";
  for (const char* h : {"Name", "Company", "Address", "Zip", "Phone", "Age", "Joined", "Note"}) x += text(h);
  x += "</table:table-row>";
  for (int i = 0; i < rows; ++i) {
    x += "<table:table-row>" + text(Name(i)) + text(QStringLiteral("Company %1").arg(i % 20)) +
         text(QStringLiteral("%1 Teheran-ro, Gangnam-gu, Seoul").arg(i)) + number(10000 + i % 90000) +
         text(QStringLiteral("010-%1").arg(i % 10000, 4, 10, QLatin1Char('0'))) + number(20 + i % 60) +
         "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-01-" +
         QByteArray::number(10 + i % 18) + "\"><text:p>x</text:p></table:table-cell>" +
         text(QStringLiteral("note %1").arg(i % 7)) + "<table:table-cell table:number-columns-repeated=\"1016\"/></table:table-row>";
  }
  // One element declares 1,048,000 empty rows after the data. The sheet therefore claims over a
  // million rows while holding only rows data rows.
  x += "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell table:number-columns-repeated=\"1024\"/>"
       "</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>";
  // The zip lists the mimetype entry before content.xml.
  mc::test::WriteZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", x}});
}

// Reading alone: opening the file and every row, without writing.
void ReadOnly(const char* label, const QString& source, mc::TDataReader reader, const QString& type, int rows) {
  QElapsedTimer t;
  t.start();
  auto file = mc::OpenForeignFile(source, reader);
  const double open = t.elapsed() / 1000.0;
  // The first table the file offers for this type. value(0) gives an empty name if there is none.
  const QString table = mc::ConvertibleTables(*file, type).value(0);
  file->Fields(table);
  const double fields = t.elapsed() / 1000.0;
  auto r = file->Rows(table);
  QVariantList values;
  int n = 0;
  while (r->Next(values)) ++n;
  const double seconds = t.elapsed() / 1000.0;
  std::printf("%-6s %7d rows read only: %6.2f s (open %.2f s, fields %.2f s), %8.0f rows/s\n", label, n, seconds, open,
              fields - open, rows / seconds);
}

// Opening the source and building the field list happen before the timer and the peak reset. Only
// counting and conversion are timed and included in the peak.
void Convert(const char* label, const QString& source, mc::TDataReader reader, const QString& type, int rows) {
  mc::TfmDM dm;
  auto file = mc::OpenForeignFile(source, reader);
  const QString table = mc::ConvertibleTables(*file, type).value(0);
  mc::TmcFieldList fields;
  mc::FillConversionFields(file->Fields(table), fields);
  const QString target = source + ".mdb";
  // Hands freed heap back to the system first, so the peak reset starts from a low resident size.
  malloc_trim(0);
  ResetPeak();
  // Read right after the reset, so "before" is the current resident size rather than an earlier
  // peak.
  const long before = PeakKb();
  QElapsedTimer t;
  t.start();
  mc::TmcConverter converter(dm, *file, 3, type, {table}, &fields, target);
  // Counting is timed as part of the total and is also printed on its own.
  const qint64 counted = converter.CountRecords();
  const double countSeconds = t.elapsed() / 1000.0;
  qint64 progressCalls = 0;
  // The progress callback returns true on every call.
  converter.Run([&](const mc::TmcConversionProgress&) {
    ++progressCalls;
    return true;
  });
  const double seconds = t.elapsed() / 1000.0;
  // If CountRecords gave something other than the generated row count, the line is marked as
  // estimated.
  std::printf("%-6s %7d rows: %6.2f s (counting %.2f s), %8.0f rows/s, resident %ld KB before, peak %ld KB during%s\n",
              label, rows, seconds, countSeconds, rows / seconds, before, PeakKb(),
              counted == rows ? "" : "  (row count estimated)");
  // Each target is deleted after its run, so the finished book files do not pile up in the
  // temporary folder.
  QFile::remove(target);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Overrides the row count. A value that is not a number gives 0.
  const int rows = qEnvironmentVariableIsSet("TESSARY_BENCH_ROWS") ? qEnvironmentVariableIntValue("TESSARY_BENCH_ROWS")
                                                                   : 100000;
  QTemporaryDir dir;
  mc::test::UseDataFolder(dir.path());
  // Each format is written at a tenth of the rows and at the full count. With the default, that is
  // 10,000 and 100,000 rows.
  for (const int n : {rows / 10, rows}) {
    WriteCsv(dir.path() + QStringLiteral("/m%1.csv").arg(n), n);
    WriteXlsx(dir.path() + QStringLiteral("/m%1.xlsx").arg(n), n);
    WriteUnicodeText(dir.path() + QStringLiteral("/m%1.txt").arg(n), n);
    WriteVcards(dir.path() + QStringLiteral("/m%1.vcf").arg(n), n);
    WriteOds(dir.path() + QStringLiteral("/m%1.ods").arg(n), n);
  }
  // Runs after all files are written and before any conversion.
  malloc_trim(0);  // give back what writing the files took, so that the runs start low
  std::printf("files written, peak RSS %ld KB\n", PeakKb());
  // Every format is converted at both sizes. Comparing their peaks shows whether memory grows with
  // the row count.
  for (const int n : {rows / 10, rows}) {
    Convert("csv", dir.path() + QStringLiteral("/m%1.csv").arg(n), mc::TDataReader::drText, "csv", n);
    Convert("xlsx", dir.path() + QStringLiteral("/m%1.xlsx").arg(n), mc::TDataReader::drExcel, "xls", n);
    Convert("utf16", dir.path() + QStringLiteral("/m%1.txt").arg(n), mc::TDataReader::drText, "txt", n);
    Convert("vcard", dir.path() + QStringLiteral("/m%1.vcf").arg(n), mc::TDataReader::drText, "vcf", n);
    Convert("ods", dir.path() + QStringLiteral("/m%1.ods").arg(n), mc::TDataReader::drExcel, "ods", n);
  }
  // Reading alone is measured only at the full row count.
  ReadOnly("csv", dir.path() + QStringLiteral("/m%1.csv").arg(rows), mc::TDataReader::drText, "csv", rows);
  ReadOnly("xlsx", dir.path() + QStringLiteral("/m%1.xlsx").arg(rows), mc::TDataReader::drExcel, "xls", rows);
  ReadOnly("utf16", dir.path() + QStringLiteral("/m%1.txt").arg(rows), mc::TDataReader::drText, "txt", rows);
  ReadOnly("vcard", dir.path() + QStringLiteral("/m%1.vcf").arg(rows), mc::TDataReader::drText, "vcf", rows);
  ReadOnly("ods", dir.path() + QStringLiteral("/m%1.ods").arg(rows), mc::TDataReader::drExcel, "ods", rows);
  return 0;
}
