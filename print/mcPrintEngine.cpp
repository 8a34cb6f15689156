// SPDX-License-Identifier: GPL-2.0-or-later
#include "print/mcPrintEngine.h"

#include <algorithm>

#include "designer/MCDesigner.h"
#include "objects/MCLabel.h"
#include "objects/MCMemoryDataSet.h"
#include "page/mcPreview.h"

// --- record navigation -----------------------------------------------------------

namespace {

// A data set that navigates itself, used through the interface without owning it.
class TBorrowedNavigator : public TmcDataNavigator {
 public:
  // Forwards every call to the wrapped navigator. Destroying the wrapper leaves the data set
  // alone, which lets MakeDataNavigator return a unique_ptr for a set it does not own.
  explicit TBorrowedNavigator(TmcDataNavigator& n) : n_(n) {}
  bool Active() const override { return n_.Active(); }
  int RecordCount() const override { return n_.RecordCount(); }
  void First() override { n_.First(); }
  void Next() override { n_.Next(); }
  bool Eof() const override { return n_.Eof(); }
  Bookmark GetBookmark() const override { return n_.GetBookmark(); }
  void GotoBookmark(Bookmark b) override { n_.GotoBookmark(b); }
  QString FirstFieldText() const override { return n_.FirstFieldText(); }
  void DisableControls() override { n_.DisableControls(); }
  void EnableControls() override { n_.EnableControls(); }

 private:
  TmcDataNavigator& n_;
};

// The in-memory data set of the objects.
class TMemoryNavigator : public TmcDataNavigator {
 public:
  // Adds an end flag over a memory data set that moves by RecNo, and uses the record number as its
  // bookmark.
  explicit TMemoryNavigator(TmcMemoryDataSet& d) : d_(d) {}
  bool Active() const override { return d_.Active(); }
  int RecordCount() const override { return d_.RecordCount(); }
  void First() override {
    // An empty set is at its end as soon as it is rewound.
    eof_ = d_.RecordCount() == 0;
    d_.First();
  }
  void Next() override {
    // RecNo counts from 0. With 3 records at RecNo 2, 3 >= 3, so Next sets the end flag instead of
    // moving, and the cursor stays on the last record.
    if (d_.RecNo() + 1 >= d_.RecordCount()) {
      eof_ = true;
      return;
    }
    d_.Next();
  }
  bool Eof() const override { return eof_ || d_.RecordCount() == 0; }
  Bookmark GetBookmark() const override { return d_.RecNo(); }
  void GotoBookmark(Bookmark b) override {
    // Jumping to a bookmark clears the end flag, so a walk can start again from there.
    eof_ = false;
    d_.MoveTo(static_cast<int>(b));
  }
  QString FirstFieldText() const override {
    const QStringList columns = d_.ColumnNames();
    // With no columns the text is empty, which the engine treats as no data to print.
    return columns.isEmpty() ? QString() : d_.DisplayText(columns.first());
  }
  void DisableControls() override { d_.DisableControls(); }
  void EnableControls() override { d_.EnableControls(); }

 private:
  TmcMemoryDataSet& d_;
  bool eof_ = false;
};

// A function-local static that stays empty until SetDataNavigatorFactory installs a factory.
mc::TDataNavigatorFactory& Factory() {
  static mc::TDataNavigatorFactory factory;
  return factory;
}

}  // namespace

namespace mc {

void SetDataNavigatorFactory(TDataNavigatorFactory factory) { Factory() = std::move(factory); }

// Tries in turn a data set that navigates itself (wrapped without ownership), then the installed
// factory, which may decline by answering null, and then a memory data set. Otherwise it answers
// nullptr, which the engine reports as a data file that is not open.
std::unique_ptr<TmcDataNavigator> MakeDataNavigator(TmcDataSet* dataSet) {
  if (!dataSet) return nullptr;
  if (auto* own = dynamic_cast<TmcDataNavigator*>(dataSet)) return std::make_unique<TBorrowedNavigator>(*own);
  if (Factory()) {
    if (auto n = Factory()(dataSet)) return n;
  }
  if (auto* memory = qobject_cast<TmcMemoryDataSet*>(dataSet)) return std::make_unique<TMemoryNavigator>(*memory);
  return nullptr;
}

}  // namespace mc

// --- engine ------------------------------------------------------------------------

TmcPrintEngine::TmcPrintEngine(TmcDesigner& designer, TmcPrintSettings& settings)
    : designer_(designer), settings_(settings) {}

TmcPrintEngine::~TmcPrintEngine() = default;

// In portrait, c steps across from the left margin; in landscape, r steps along x from the top
// margin. For example, in portrait with LeftMargin 5, LabelWidth 60, DistRows 3, c = 2 and no
// adjustment, x is 5 + 2 * 63 = 131.
long double TmcPrintEngine::LabelOriginX(int r, int c, long double leftAdjust, long double topAdjust,
                                         long double paperHeight) const {
  (void)paperHeight;
  const TmcSheetInfo& s = designer_.SheetInfo;
  if (!designer_.Landscape) return leftAdjust + s.LeftMargin + c * (s.LabelWidth() + s.DistRows);
  return topAdjust + s.TopMargin + r * (s.LabelHeight() + s.DistCols);
}

long double TmcPrintEngine::LabelOriginY(int r, int c, long double leftAdjust, long double topAdjust,
                                         long double paperHeight) const {
  const TmcSheetInfo& s = designer_.SheetInfo;
  if (!designer_.Landscape) return topAdjust + s.TopMargin + r * (s.LabelHeight() + s.DistCols);
  // In landscape the column index is reversed: with LabelRows 3, c = 0 takes 2 steps from a base
  // at paperHeight - SheetWidth + RightMargin. leftAdjust is subtracted along this axis.
  return (paperHeight - s.SheetWidth) + s.RightMargin - leftAdjust +
         (s.LabelRows - 1 - c) * (s.LabelWidth() + s.DistRows);
}

QPointF TmcPrintEngine::LabelOrigin(int r, int c, long double leftAdjust, long double topAdjust,
                                    long double paperHeight) const {
  return QPointF(static_cast<double>(LabelOriginX(r, c, leftAdjust, topAdjust, paperHeight)),
                 static_cast<double>(LabelOriginY(r, c, leftAdjust, topAdjust, paperHeight)));
}

// Used when a repeated record set starts over, so that its numbers repeat too.
void TmcPrintEngine::ResetCounters() {
  for (TMCGraphic* object : designer_.Objects()) object->ResetCounter();
}

// Draws, for every grid position on the current page, the label outline or the stretched sheet
// picture, followed by the hole. The pen colour and width come from the print settings.
void TmcPrintEngine::DrawCuttingLines(TmcPreview& preview, long double topAdjust, long double leftAdjust) {
  const TmcSheetInfo& s = designer_.SheetInfo;
  const TMCSheet& shape = designer_.Sheet;
  const bool landscape = designer_.Landscape;
  TmcCanvas& canvas = preview.Canvas();
  canvas.Brush = TmcBrushRec{mc::clBlack, bsClear};
  canvas.Pen = TmcPenRec{settings_.LabelOutlineColor, psSolid, 1};
  canvas.PenWidth = settings_.LabelOutlineWidth;
  const long double lw = shape.Width, lh = shape.Height;
  const long double paperHeight = preview.PaperHeight().MM();

  auto guide = [&](long double x, long double y) {
    switch (s.LabelStyle) {
      case stRectangle:
        if (!landscape)
          canvas.RoundRect(ucMillimeters, true, x, y, x + lw, y + lh, 2 * s.RoundWidth, 2 * s.RoundHeight);
        else
          canvas.RoundRect(ucMillimeters, true, x, y, x + lw, y + lh, 2 * s.RoundHeight, 2 * s.RoundWidth);
        break;
      case stEllipse:
        canvas.Ellipse(ucMillimeters, true, x, y, x + lw, y + lh);
        break;
      // The picture covers the whole label, and no hole is drawn over it.
      case stImage:
        canvas.StretchDraw(shape.Picture(), ucMillimeters, x, y, x + lw, y + lh, true);
        return;
    }
    long double hx1, hy1, hx2, hy2, rw, rh;
    if (!landscape) {
      hx1 = x + s.HoleLeft;
      hy1 = y + s.HoleTop;
      hx2 = hx1 + s.HoleWidth;
      hy2 = hy1 + s.HoleHeight;
      rw = 2 * s.HoleRoundWidth;
      rh = 2 * s.HoleRoundHeight;
    } else {
      // In landscape the hole's offsets, size and rounding swap axes.
      hx1 = x + s.HoleTop;
      hy1 = y + shape.HoleTop;
      hx2 = hx1 + s.HoleHeight;
      hy2 = hy1 + s.HoleWidth;
      rw = 2 * s.HoleRoundHeight;
      rh = 2 * s.HoleRoundWidth;
    }
    if (s.HoleStyle == hsRectangle)
      canvas.RoundRect(ucMillimeters, true, hx1, hy1, hx2, hy2, rw, rh);
    else if (s.HoleStyle == hsEllipse)
      canvas.Ellipse(ucMillimeters, true, hx1, hy1, hx2, hy2);
  };

  for (int r = 0; r < s.LabelCols; ++r) {
    if (!landscape) {
      for (int c = 0; c < s.LabelRows; ++c)
        guide(leftAdjust + s.LeftMargin + c * (lw + s.DistRows), topAdjust + s.TopMargin + r * (lh + s.DistCols));
    } else {
      const long double x = topAdjust + s.TopMargin + r * (lw + s.DistCols);
      // Landscape positions are visited from the highest c down to 0.
      for (int c = s.LabelRows - 1; c >= 0; --c)
        guide(x, (paperHeight - s.SheetWidth) + s.RightMargin - leftAdjust + c * (lh + s.DistRows));
    }
  }
}

void TmcPrintEngine::PrintToPreview(TmcPreview& preview, bool cuttingLines, bool printerAdjust, bool firstPageOnly) {
  PrintSheetLabels(preview, cuttingLines, printerAdjust, firstPageOnly);
}

void TmcPrintEngine::PrintSheetLabels(TmcPreview& preview, bool cuttingLines, bool printerAdjust,
                                      bool firstPageOnly) {
  // Reset at the start, so the counts describe only this run, even if it is refused below.
  labelsPrinted_ = 0;
  labelsAsked_ = 0;
  stopped_ = false;
  TmcPrintSettings& st = settings_;
  const TmcSheetInfo& sheet = designer_.SheetInfo;
  const int across = sheet.LabelRows, down = sheet.LabelCols;
  const bool hasGrid = across > 0 && down > 0;
  // The start is clamped into the grid. For example, a start row of 9 on a sheet 4 labels down
  // becomes 3.
  const int startRow = hasGrid ? std::clamp(st.PrintStartRow, 0, down - 1) : 0;
  const int startCol = hasGrid ? std::clamp(st.PrintStartCol, 0, across - 1) : 0;
  const int repeatCount = std::max(1, st.RepeatCount);

  // 1. How many labels.
  long long n = 0;
  std::unique_ptr<TmcDataNavigator> ownedData;
  TmcDataNavigator* data = nullptr;
  TmcDataNavigator::Bookmark remembered = 0, startMark = 0;
  switch (st.PrintUnit) {
    case 1:
      n = st.LabelCount;
      break;
    case 2:
      // The full sheets minus the skipped positions. For example, 2 sheets of 3 across and 4 down,
      // starting at row 1, column 2, give 24 - 3 - 2 = 19 labels.
      n = static_cast<long long>(st.SheetCount) * across * down - static_cast<long long>(across) * startRow - startCol;
      break;
    case 3: {
      data = Data;
      if (!data) {
        ownedData = mc::MakeDataNavigator(designer_.DataSource());
        data = ownedData.get();
      }
      if (!data || !data->Active()) throw TmcPrintError(QStringLiteral("Data file is not open."));
      if (data->FirstFieldText().isEmpty() || data->RecordCount() <= 0)
        throw TmcPrintError(QStringLiteral("There is not data to print."));
      // The guard below returns to this record when the run ends.
      remembered = data->GetBookmark();
      data->First();
      const int records = data->RecordCount();
      if (st.StartRecNo < 1) st.StartRecNo = 1;
      if (st.PrintAllData) {
        startMark = data->GetBookmark();
        n = records;
      } else if (records < st.StartRecNo) {
        startMark = data->GetBookmark();
        st.StartRecNo = 1;
        n = std::min(st.DataCount, records);
        if (st.DataCount > n) st.DataCount = static_cast<int>(n);
      } else {
        // Controls are detached while skipping, so the skipped records are not shown one by one.
        data->DisableControls();
        for (int i = 1; i < st.StartRecNo; ++i) data->Next();
        data->EnableControls();
        startMark = data->GetBookmark();
        // For example, 10 records from record 4 with DataCount 5 give min(5, 7) = 5. DataCount is
        // trimmed to what is actually printed.
        n = std::min(st.DataCount, records - st.StartRecNo + 1);
        if (st.DataCount > n) st.DataCount = static_cast<int>(n);
      }
      // For example, 5 records repeated 3 times make 15 labels.
      if (st.DataRepeat) n *= repeatCount;
      break;
    }
    default:
      n = 0;
  }
  // A sheet without labels across or down has no place for a label.
  if (!hasGrid) n = 0;
  n = std::min<long long>(n, INT32_MAX);
  // Refused before preview.Clear, so the preview keeps its old pages.
  if (LabelLimit > 0 && n > LabelLimit)
    throw TmcPrintError(QStringLiteral("The run asks for %1 labels; at most %2 can be kept in memory.")
                            .arg(n)
                            .arg(LabelLimit));
  const int total = static_cast<int>(n);
  labelsAsked_ = total;

  // 2. A fresh preview and the progress window.
  preview.Busy = true;
  preview.Clear();
  // Pages handed out while recording need the page total before it is reached.
  if (preview.Streaming())
    preview.SetPageTotal(firstPageOnly ? 1
                                       : PagesFor(total, static_cast<long long>(startRow) * across + startCol,
                                                  static_cast<long long>(across) * down));
  if (Progress) Progress->Start(total);
  // The destructor runs on every exit after this point: normal end, break or an exception. It ends
  // the progress, returns to the remembered record, and re-enables controls only when they were
  // detached.
  struct TFinish {
    TmcPrintEngine* engine;
    TmcPreview& preview;
    TmcDataNavigator* data;
    TmcDataNavigator::Bookmark remembered;
    bool detached = false;
    ~TFinish() {
      if (engine->Progress) engine->Progress->Finish();
      if (data) data->GotoBookmark(remembered);
      // Enabling again announces the remembered record once to the data-aware controls.
      if (data && detached) data->EnableControls();
      preview.Busy = false;
    }
  } finish{this, preview, data, remembered};

  // 3. The adjustment of the run.
  const long double leftAdjust = printerAdjust ? st.PrintLeftAdjust : 0;
  const long double topAdjust = printerAdjust ? st.PrintTopAdjust : 0;
  const long double paperHeight = preview.PaperHeight().MM();
  const bool landscape = designer_.Landscape;
  // In landscape the clip adjustments swap axes, like the label coordinates.
  const long double clipX = landscape ? sheet.ClipAdjustY : sheet.ClipAdjustX;
  const long double clipY = landscape ? sheet.ClipAdjustX : sheet.ClipAdjustY;

  // 4. Counters start again; numbered objects advance after each label unless records
  // repeat in a row. (A "Data Repeat" left over from an earlier data run does not stop
  // them for labels and sheets, where nothing steps them per record.)
  const bool repeatsRecords = st.PrintUnit == 3 && st.DataRepeat;
  // False only when records repeat in a row without RepeatEach. In that case step below advances
  // the counters once per record.
  const bool advance = !repeatsRecords || st.RepeatEach;
  for (TMCGraphic* object : designer_.Objects()) {
    object->ResetCounter();
    object->SetAdvanceAfterPrint(advance);
  }

  // 5. Sheet pictures lie under the content.
  if (cuttingLines && sheet.LabelStyle == stImage) DrawCuttingLines(preview, topAdjust, leftAdjust);

  // 6. - 7. The walk. The design's controls do not follow the records meanwhile: data
  // fields print from the data set itself (TMCData::PrintCaption).
  if (data) {
    data->DisableControls();
    finish.detached = true;
  }
  int r = startRow, c = startCol;
  bool step = false;
  // The records in one set. For example, 3 records repeated twice give total 6 and perSet 3.
  const int perSet = st.DataRepeat ? std::max(1, total / repeatCount) : 1;
  TmcCanvas& canvas = preview.Canvas();
  for (int k = 1; k <= total; ++k) {
    const long double x = LabelOriginX(r, c, leftAdjust, topAdjust, paperHeight);
    const long double y = LabelOriginY(r, c, leftAdjust, topAdjust, paperHeight);
    for (TMCGraphic* object : designer_.Objects()) {
      // step was set after the previous label, when its record was left.
      if (step) object->StepCounter();
      object->Print(canvas, x, y, clipX, clipY);
    }
    labelsPrinted_ = k;

    // c runs across and r runs down. Returning to (0, 0) means the next label starts a new page.
    if (++c >= across) {
      c = 0;
      if (++r >= down) r = 0;
    }
    // k < total keeps a run that exactly fills a sheet from adding an empty page. firstPageOnly
    // stops at the first page break.
    if (r == 0 && c == 0 && k < total) {
      if (firstPageOnly) break;
      const QString text =
          QString::asprintf("Page: %d,  Labels: %d/%d Progress...", preview.PageNumber(), k, total);
      if (Progress && !Progress->PageBreak(text, k, total)) {
        stopped_ = true;
        break;
      }
      // Outlines are drawn over the content before the page closes; a sheet picture is drawn first
      // on the new page, under its content.
      if (cuttingLines && sheet.LabelStyle != stImage) DrawCuttingLines(preview, topAdjust, leftAdjust);
      preview.NewPage();
      // A stream failure stops the run the same way as a cancelled progress.
      if (preview.StreamFailed()) {  // the output could not take the page: no use going on
        stopped_ = true;
        break;
      }
      if (cuttingLines && sheet.LabelStyle == stImage) DrawCuttingLines(preview, topAdjust, leftAdjust);
    }

    if (data) {
      if (st.DataRepeat && st.RepeatEach) {
        // With 3 records repeated twice, k = 1 and 2 step to the next record. At k = 3 the walk
        // returns to startMark and resets the counters, k = 4 and 5 step, and at k = 6 it returns
        // again.
        if (k % perSet != 0) {
          data->Next();
        } else {
          data->GotoBookmark(startMark);
          ResetCounters();
        }
      } else if (st.DataRepeat) {
        // With repeatCount 2, labels 1 and 2 print the first record. At k = 2 the data moves on,
        // and the next label steps its counters.
        step = k % repeatCount == 0;
        if (step) data->Next();
      } else {
        data->Next();
      }
    }
  }

  // 8. Outlines over the content of the last page.
  if (cuttingLines && sheet.LabelStyle != stImage) DrawCuttingLines(preview, topAdjust, leftAdjust);
  // 9. - 10. (the guard frees the progress and returns to the remembered record)
  preview.Busy = false;
  // (Pages already handed out are gone: a streaming preview stays on its last page.)
  if (!preview.Streaming()) preview.GoToPage(1);
}

// For example, 10 labels from index 5 with 12 per page give 1 + 14 / 12 = 2 pages. No labels or no
// grid still count as 1 page, and the result is capped at INT32_MAX.
int TmcPrintEngine::PagesFor(long long labels, long long startIndex, long long perPage) {
  if (labels <= 0 || perPage <= 0) return 1;
  return static_cast<int>(std::min<long long>(1 + (startIndex + labels - 1) / perPage, INT32_MAX));
}
