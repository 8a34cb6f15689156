// Recording a member list report into a preview.
#include "print/mcReport.h"

#include <algorithm>

namespace mc {

// Fills in the three numbers in order. Page 2, row 37 of 120 gives "Page : 2, Record : 37/120
// Progress...".
QString ReportProgressText(int page, int count, int total) {
  return QString::asprintf("Page : %d, Record : %d/%d Progress...", page, count, total);
}

namespace {

// Lengths from a template can be anything; the report works with values a page can hold.
long double Bounded(long double mm) { return std::clamp<long double>(mm, -100000.0L, 100000.0L); }

// Any value other than right or centre falls back to left, including out-of-range bytes read from
// a template.
TAlignment AlignmentOf(std::uint8_t a) {
  return a == taRightJustify ? taRightJustify : a == taCenter ? taCenter : taLeftJustify;
}

// Copies one header or footer section from the settings, converting its alignment byte and its
// report font.
void SetHeaderFooter(TmcHeaderFooter& hf, bool visible, std::uint8_t alignment, const QString& caption, bool showLine,
                     const TmcReportFont& font) {
  hf.Visible = visible;
  hf.Alignment = AlignmentOf(alignment);
  hf.Caption = caption;
  hf.ShowLine = showLine;
  hf.Font = font.ToFont();
}

// One run over the rows: recording into the preview, or counting the pages only.
class TReportRun {
 public:
  // The margins are bounded once here. The right edge and the paper height wait for SetUp, because
  // they come from the paper that SetUp sets.
  TReportRun(TmcPreview& preview, const TmcReportLayout& layout, const TmcReportRows& rows, bool record)
      : preview_(preview), canvas_(preview.Canvas()), layout_(layout), info_(layout.Info), rows_(rows),
        record_(record) {
    left_ = Bounded(info_.LeftMargin);
    top_ = Bounded(info_.TopMargin);
    bottom_ = Bounded(info_.BottomMargin);
    // Each column's field among the member fields (names compare without regard to case).
    const QStringList fields = rows.FieldNames();
    for (const TmcColumnInfo& c : layout.Columns) {
      int index = -1;
      for (int i = 0; i < fields.size() && index < 0; ++i)
        if (fields[i].compare(c.FieldName, Qt::CaseInsensitive) == 0) index = i;
      // -1 marks a column whose field is not among the member fields. Such a column draws no cell
      // text, but it still takes up its width and margin.
      fieldOf_.push_back(index);
      fonts_.push_back(c.Font.ToFont());
    }
  }

  // Sets up the preview (paper, title, margins, header and footer).
  void SetUp() {
    // Only a recording run clears the preview. A counting run still sets the paper, title,
    // margins, header and footer on it.
    if (record_) preview_.Clear();
    preview_.SetOrientation(info_.Orientation == 1 ? mcLandscape : mcPortrait);
    preview_.SetPaperSize(info_.PaperSize);
    preview_.Title = info_.Title;
    preview_.Margins.Left = left_;
    preview_.Margins.Top = top_;
    preview_.Margins.Right = Bounded(info_.RightMargin);
    preview_.Margins.Bottom = bottom_;
    SetHeaderFooter(preview_.Header, info_.HeaderVisible, info_.HeaderAlignment, info_.HeaderCaption,
                    info_.HeaderShowLine, info_.HeaderFont);
    SetHeaderFooter(preview_.Footer, info_.FooterVisible, info_.FooterAlignment, info_.FooterCaption,
                    info_.FooterShowLine, info_.FooterFont);
    // Read after the paper and orientation are set, minus the bounded right margin.
    right_ = preview_.PaperWidth().MM() - Bounded(info_.RightMargin);
    paperHeight_ = preview_.PaperHeight().MM();
    canvas_.PenWidth = 0;
  }

  TmcReportResult Run(bool firstPageOnly, TmcReportProgress* progress) {
    TmcReportResult result;
    SetUp();
    DrawColumnHeaders();
    const int total = rows_.RowCount();
    long double rowHeightSetting = Bounded(info_.RowHeight);
    const int columns = static_cast<int>(layout_.Columns.size());
    for (int row = 0; row < total; ++row) {
      long double rowHeight = 0;
      // A new page starts once y passes 9 mm above the bottom margin. For example, on 297 mm paper
      // with a 20 mm bottom margin, that happens once y passes 268 mm.
      if (y_ > paperHeight_ - (bottom_ + 9)) {
        // The first-page preview ends at the first break, and the result records that it stopped
        // there.
        if (firstPageOnly) {
          result.FirstPageOnly = true;
          break;
        }
        NewPage();
        DrawColumnHeaders();
      }
      long double x = left_;
      canvas_.Brush.Style = bsClear;
      for (int c = 0; c < columns; ++c) {
        const TmcColumnInfo& column = layout_.Columns[static_cast<std::size_t>(c)];
        const long double width = Bounded(column.ColumnWidth);
        canvas_.Font = fonts_[static_cast<std::size_t>(c)];
        const int field = fieldOf_[static_cast<std::size_t>(c)];
        if (field >= 0) {
          // A cell that runs past the right edge is drawn in a box cut off at right_, and no
          // further columns of that row are drawn.
          const bool cut = x + width > right_;
          const long double h = canvas_.TextRect(rows_.Text(row, field), AlignmentOf(column.Alignment), x, y_,
                                                 cut ? right_ : x + width, y_ + rowHeightSetting, record_,
                                                 ucMillimeters);
          // The row takes the height of its tallest cell. The same TextRect call serves both kinds
          // of run, with record_ as its flag.
          rowHeight = std::max(rowHeight, h);
          if (cut) break;
        }
        x = x + width + Bounded(column.ColumnMargin);
        if (x > right_) break;
      }
      ++result.Rows;
      // The callback receives the page being drawn and the row count so far. Answering false ends
      // the run after this row, which is still counted.
      if (progress && !progress->Row(preview_.PageNumber(), result.Rows, total)) {
        result.Stopped = true;
        break;
      }
      rowHeightSetting = rowHeight;
      // The next row starts below the tallest cell of this one.
      y_ += rowHeightSetting;
      if (info_.OddEvenBackColor && record_) {
        canvas_.Pen = TmcPenRec{clBlack, psDot, 1};
        canvas_.Line(ucMillimeters, left_, y_, right_, y_);
      }
    }
    return result;
  }

  int Pages() const { return pages_; }

 private:
  void NewPage() {
    // Pages are counted in both modes, but only a recording run adds a page to the preview.
    ++pages_;
    if (record_) preview_.NewPage();
  }

  void DrawColumnHeaders() {
    long double x = left_;
    // Rows start below the top margin, then the page header when it is visible, then the
    // column-header row. Example: top 20 mm, an "H" of 6 mm in the header font and HeaderDistance
    // 5 give 32 mm. A 4 mm column-header row then puts the rule at 37 mm and the first row at 38
    // mm.
    y_ = top_;
    TmcUnits units;
    if (info_.HeaderVisible) {
      canvas_.Font = info_.HeaderFont.ToFont();
      canvas_.TextHeight(QStringLiteral("H"), units);
      y_ = y_ + units.MM + 1 + Bounded(info_.HeaderDistance);
    }
    canvas_.Font = info_.ColumnHeaderFont.ToFont();
    canvas_.TextHeight(QStringLiteral("H"), units);
    const long double h = units.MM;
    // Column headers and their rule are drawn only when recording. Counting still moves y_ by the
    // same amounts, so the page breaks of both runs match.
    if (record_) {
      for (const TmcColumnInfo& c : layout_.Columns) {
        const long double width = Bounded(c.ColumnWidth);
        const TAlignment alignment = AlignmentOf(c.ColumnHeaderAlignment);
        // A column header that runs past the right edge is drawn cut off at right_ and ends the
        // header row, in the same way as the data rows are cut.
        if (x + width > right_) {
          canvas_.TextRect(c.ColumnHeaderName, alignment, x, y_, right_, y_ + h, true, ucMillimeters);
          break;
        }
        canvas_.TextRect(c.ColumnHeaderName, alignment, x, y_, x + width, y_ + h, true, ucMillimeters);
        x = x + width + Bounded(c.ColumnMargin);
      }
      canvas_.Pen = TmcPenRec{clBlack, psSolid, 2};
      canvas_.Line(ucMillimeters, left_, y_ + h + 1, right_, y_ + h + 1);
    }
    y_ = y_ + h + 2;
  }

  TmcPreview& preview_;
  TmcCanvas& canvas_;
  const TmcReportLayout& layout_;
  const TmcPreviewInfo& info_;
  const TmcReportRows& rows_;
  bool record_;
  std::vector<int> fieldOf_;
  std::vector<TmcFont> fonts_;
  long double left_ = 0, top_ = 0, bottom_ = 0, right_ = 0, paperHeight_ = 0;
  long double y_ = 0;
  // Starts at 1 because the first page exists before any break.
  int pages_ = 1;
};

// Only a visible header or footer counts, so a hidden caption containing {NUMPAGES} needs no page
// total.
bool ShowsPageTotal(const TmcPreviewInfo& info) {
  const QLatin1String marker("{NUMPAGES}");
  return (info.HeaderVisible && info.HeaderCaption.contains(marker)) ||
         (info.FooterVisible && info.FooterCaption.contains(marker));
}

}  // namespace

// Runs the whole report without recording and without progress, and keeps only the page count from
// it.
int ReportPageCount(TmcPreview& preview, const TmcReportLayout& layout, const TmcReportRows& rows) {
  TReportRun run(preview, layout, rows, false);
  run.Run(false, nullptr);
  return run.Pages();
}

TmcReportResult GenerateReport(TmcPreview& preview, const TmcReportLayout& layout, const TmcReportRows& rows,
                               bool firstPageOnly, TmcReportProgress* progress) {
  // A streamed page is drawn as soon as it is complete: its {NUMPAGES} needs the total first.
  if (preview.Streaming() && !firstPageOnly && ShowsPageTotal(layout.Info))
    preview.SetPageTotal(ReportPageCount(preview, layout, rows));
  // Busy is set for the recording run and its previous value is restored afterwards, so a caller
  // that had already set it finds it still set.
  const bool busy = preview.Busy;
  preview.Busy = true;
  TReportRun run(preview, layout, rows, true);
  const TmcReportResult result = run.Run(firstPageOnly, progress);
  preview.Busy = busy;
  return result;
}

}  // namespace mc
