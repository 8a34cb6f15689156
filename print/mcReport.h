#pragma once
// Member list reports: one row per member, one column per chosen member field, on pages
// with a title, a page header, a page footer and a column-header row on every page.
//
// The layout (settings and columns) is a plain value that report template files (.dgp)
// hold; GenerateReport records the report through the preview's recording canvas, page by
// page, so the same pages are shown, printed and written to PDF or PNG. The rows come
// through TmcReportRows, which the data layer implements over the member table.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <vector>

#include "base/MCUtils.h"
#include "page/mcPreview.h"

// A font of a report: name, size in points, colour, style (TFontStyleBit bits).
struct TmcReportFont {
  QString Name = QStringLiteral("Times New Roman");
  int Size = 12;
  mc::TColor Color = mc::clBlack;
  std::uint8_t Style = 0;
  bool operator==(const TmcReportFont&) const = default;
  TmcFont ToFont() const;
};

// The report settings; the field names are the keys of the template file.
struct TmcPreviewInfo {
  TmcPaperSize PaperSize = TmcPaperSize::A4;
  std::uint8_t Orientation = 0;  // 0 portrait, 1 landscape
  QString Title = QStringLiteral("Kalbrix Report");
  long double RowHeight = 4;
  long double LeftMargin = 15, TopMargin = 20, RightMargin = 15, BottomMargin = 20;
  TmcReportFont ColumnHeaderFont{QStringLiteral("Times New Roman"), 12, mc::clBlack, 0};
  bool HeaderVisible = true;
  std::uint8_t HeaderAlignment = 2;  // 0 left, 1 right, 2 centre
  QString HeaderCaption = QStringLiteral("Kalbrix Report");
  bool HeaderShowLine = false;
  TmcReportFont HeaderFont{QStringLiteral("Times New Roman"), 16, mc::clBlack, 0};
  long double HeaderDistance = 5;
  bool FooterVisible = true;
  std::uint8_t FooterAlignment = 0;
  QString FooterCaption = QStringLiteral("Page {PAGE} / {NUMPAGES},   {DATE}  {TIME}");
  bool FooterShowLine = true;
  TmcReportFont FooterFont{QStringLiteral("Times New Roman"), 11, mc::clBlack, 0};
  bool OddEvenBackColor = true;  // a dotted line under every row
  bool operator==(const TmcPreviewInfo&) const = default;
};

// One column: a member field.
struct TmcColumnInfo {
  QString FieldName;
  QString ColumnHeaderName;
  std::uint8_t ColumnHeaderAlignment = 0;
  long double ColumnWidth = 32;
  long double ColumnMargin = 3;
  std::uint8_t Alignment = 0;
  TmcReportFont Font{QStringLiteral("Times New Roman"), 9, mc::clBlack, 0};
  bool operator==(const TmcColumnInfo&) const = default;
  // A column of a field with the column defaults.
  static TmcColumnInfo ForField(const QString& fieldName);
};

// A whole report layout: the settings and the columns, left to right.
struct TmcReportLayout {
  TmcPreviewInfo Info;
  std::vector<TmcColumnInfo> Columns;
  bool operator==(const TmcReportLayout&) const = default;
  // The default settings with one column per field.
  static TmcReportLayout WithFields(const QStringList& fields);
};

namespace mc {

// The paper names of the paper box, in TmcPaperSize order ("A3" ... "Letter").
QStringList ReportPaperNames();

// --- template files -----------------------------------------------------------------

// The most columns a template may hold, and the largest template file read.
constexpr int kMaxReportColumns = 256;
constexpr qint64 kMaxReportTemplateBytes = 1024 * 1024;

// A length as template files write it: the shortest general form of at most 15 significant
// digits ("4", "12.5", "1E20", "1E-6").
QString FormatReportNumber(long double value);

// The template file's bytes: CR LF lines in the system code page.
QByteArray WriteReportTemplate(const TmcReportLayout& layout);

struct TmcReportTemplateRead {
  bool Ok = true;
  QString Error;  // why reading stopped
  int Line = 0;   // the line it stopped at (1-based), 0 when it did not stop
};
// Reads a template into layout, which starts from the defaults with no columns. A value
// that is not a number where one is expected stops the reading with an error; what was read
// before it (settings and columns, the column being read included) stays.
TmcReportTemplateRead ReadReportTemplate(const QByteArray& bytes, TmcReportLayout& layout);

// The files: false with the reason in error (a file that cannot be opened, read or
// written, or one larger than kMaxReportTemplateBytes). Loading answers true when the file
// was read, also when reading stopped at a bad value (then error says where); check
// read for that.
bool LoadReportTemplate(const QString& fileName, TmcReportLayout& layout, QString* error,
                        TmcReportTemplateRead* read = nullptr);
bool SaveReportTemplate(const QString& fileName, const TmcReportLayout& layout, QString* error);

// --- generating ---------------------------------------------------------------------

}  // namespace mc

// The members of a report, in report order: their field names (without the system
// columns) and the display text of any field of any row.
class TmcReportRows {
 public:
  virtual ~TmcReportRows() = default;
  virtual QStringList FieldNames() const = 0;
  virtual int RowCount() const = 0;
  virtual QString Text(int row, int field) const = 0;
};

// Told after every row; answering false stops the report after that row.
class TmcReportProgress {
 public:
  virtual ~TmcReportProgress() = default;
  virtual bool Row(int pageOnView, int count, int total) = 0;
};

namespace mc {

// The progress text after a row: "Page : %d, Record : %d/%d Progress...".
QString ReportProgressText(int page, int count, int total);

struct TmcReportResult {
  int Rows = 0;      // member rows recorded
  bool Stopped = false;  // Stop was pressed
  bool FirstPageOnly = false;  // ended at the first page break
};

// Records the report into the preview: clears it, sets paper, title, margins, header and
// footer from the settings, then the column-header row and one row per member, a new page
// (with its column-header row) whenever the next row would start below the bottom margin.
// With firstPageOnly it ends at the first page break. Streaming previews get each page as it
// completes; their page total is counted first (ReportPageCount) when a header or footer
// shows {NUMPAGES}.
TmcReportResult GenerateReport(TmcPreview& preview, const TmcReportLayout& layout, const TmcReportRows& rows,
                               bool firstPageOnly, TmcReportProgress* progress = nullptr);
// The pages the report takes (measures only; the preview's canvas is used for measuring).
int ReportPageCount(TmcPreview& preview, const TmcReportLayout& layout, const TmcReportRows& rows);

}  // namespace mc
