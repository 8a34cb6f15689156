#pragma once
// The print engine: walks the label positions of the sheet from the chosen start
// position, page after page, and has every design object record itself at each label's
// origin into a preview. What is produced depends on the print unit: a number of labels,
// a number of sheets, or one label per record of the open data file, optionally
// repeated. The engine never talks to a printer; the preview's pages are printed, shown
// or written to files afterwards.
#include <QtCore/QPointF>
#include <QtCore/QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "base/MCUtils.h"

class TmcDesigner;
class TmcPreview;
class TmcDataSet;
class TMCGraphic;

// The print settings the print-range and printer-margin dialogs set (kept by the caller
// from one run to the next).
struct TmcPrintSettings {
  std::uint8_t PrintUnit = 1;  // 1 labels, 2 sheets, 3 data records
  int LabelCount = 1;
  int SheetCount = 1;
  bool PrintAllData = true;
  int StartRecNo = 1;  // 1-based
  int DataCount = 1;
  bool DataRepeat = false;
  int RepeatCount = 2;
  bool RepeatEach = false;  // on: the whole range, then again; off: each record in a row
  int PrintStartRow = 0;    // 0-based, counted down the sheet
  int PrintStartCol = 0;    // 0-based, counted across
  long double PrintLeftAdjust = 0;  // mm, printer margin correction
  long double PrintTopAdjust = 0;
  long double LabelOutlineWidth = 0.1;      // mm, cutting lines
  mc::TColor LabelOutlineColor = 0xC0C0C0;  // silver
};

// Record navigation the engine needs for one label per record. The data module's member
// table implements it next to TmcDataSet; the engine finds it on the designer's data
// source with dynamic_cast (or through mc::SetDataNavigatorFactory).
class TmcDataNavigator {
 public:
  using Bookmark = std::int64_t;
  virtual ~TmcDataNavigator() = default;
  virtual bool Active() const = 0;
  virtual int RecordCount() const = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  virtual Bookmark GetBookmark() const = 0;
  virtual void GotoBookmark(Bookmark bookmark) = 0;
  // The display text of the current record's first field ("" when there is none).
  virtual QString FirstFieldText() const = 0;
  // Around moves that the data-aware controls need not follow.
  virtual void DisableControls() {}
  virtual void EnableControls() {}
};

namespace mc {
// How a data set is navigated: a data set that is itself a TmcDataNavigator is used as
// it is; otherwise the installed factory is asked; the in-memory data set of the
// objects is always navigable. nullptr when nothing fits.
using TDataNavigatorFactory = std::function<std::unique_ptr<TmcDataNavigator>(TmcDataSet*)>;
void SetDataNavigatorFactory(TDataNavigatorFactory factory);
std::unique_ptr<TmcDataNavigator> MakeDataNavigator(TmcDataSet* dataSet);
}  // namespace mc

// Progress of a run and its Stop button. The engine calls PageBreak at every page break;
// the window shows the text, lets pending window messages run and answers false once
// Stop was pressed.
class TmcPrintProgress {
 public:
  virtual ~TmcPrintProgress() = default;
  virtual void Start(int total) { (void)total; }
  virtual bool PageBreak(const QString& text, int done, int total) {
    (void)text, (void)done, (void)total;
    return true;
  }
  virtual void Finish() {}
};

// "Data file is not open." and "There is not data to print.": the run made no page.
class TmcPrintError : public std::runtime_error {
 public:
  explicit TmcPrintError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

class TmcPrintEngine {
 public:
  TmcPrintEngine(TmcDesigner& designer, TmcPrintSettings& settings);
  ~TmcPrintEngine();

  // Optional progress window (none: the run cannot be stopped).
  TmcPrintProgress* Progress = nullptr;
  // Unit 3: the records to walk; when unset, the designer's data source is navigated.
  TmcDataNavigator* Data = nullptr;
  // The most labels a run may ask for (0: no limit); more throw TmcPrintError before
  // anything is recorded. For runs whose pages all stay in memory.
  long long LabelLimit = 0;

  // Clears the preview and records the run. cuttingLines: the label outlines as guides;
  // printerAdjust: shift by the printer margin correction; firstPageOnly: stop at the
  // first page break. Throws TmcPrintError for unit 3 without data.
  void PrintToPreview(TmcPreview& preview, bool cuttingLines, bool printerAdjust, bool firstPageOnly);
  // Records the guides of every label position of the current page.
  void DrawCuttingLines(TmcPreview& preview, long double topAdjust, long double leftAdjust);

  // The pages a run of labels fills from a start position (index across, then down) on
  // a sheet of perPage labels; a run of no labels still has its one page.
  static int PagesFor(long long labels, long long startIndex, long long perPage);

  // The page position (mm) of the label at row r (down) and column c (across).
  QPointF LabelOrigin(int r, int c, long double leftAdjust, long double topAdjust, long double paperHeight) const;
  long double LabelOriginX(int r, int c, long double leftAdjust, long double topAdjust, long double paperHeight) const;
  long double LabelOriginY(int r, int c, long double leftAdjust, long double topAdjust, long double paperHeight) const;

  // Results of the last run: labels recorded, labels asked for, whether Stop ended it.
  int LabelsPrinted() const { return labelsPrinted_; }
  int LabelsAsked() const { return labelsAsked_; }
  bool Stopped() const { return stopped_; }

 private:
  void PrintSheetLabels(TmcPreview& preview, bool cuttingLines, bool printerAdjust, bool firstPageOnly);
  void ResetCounters();

  TmcDesigner& designer_;
  TmcPrintSettings& settings_;
  int labelsPrinted_ = 0;
  int labelsAsked_ = 0;
  bool stopped_ = false;
};
