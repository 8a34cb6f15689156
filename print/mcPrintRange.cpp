/*
 * Keeps the values of the Print Range window apart from the window itself. Load copies the print
 * settings and the sheet size into the fields and clamps each one into its allowed range. Edits
 * then change the fields, either directly or through SetRow, SetCol and SetStart, and Apply writes
 * them back. Enabling and the two notes are worked out from the current fields on every call.
 * Start positions are stored 0-based, while the Row and Col spinners count from 1.
 */
#include "print/mcPrintRange.h"

#include <algorithm>

#include "base/MCUtils.h"

namespace mc {

namespace {
// Clamps in 64 bits before narrowing, so a value far beyond the range of int still lands on a
// bound.
int Clamp(long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, hi)); }
}  // namespace

void TmcPrintRange::Load(const TmcPrintSettings& s, const TmcSheetInfo& sheet, const TmcPrintOptions& options,
                         bool dataAvailable) {
  Across = std::max(1, sheet.LabelRows);
  Down = std::max(1, sheet.LabelCols);
  DataAvailable = dataAvailable;
  Unit = s.PrintUnit >= 1 && s.PrintUnit <= 3 ? s.PrintUnit : 1;
  if (Unit == 3 && !DataAvailable) Unit = 1;
  Labels = Clamp(s.LabelCount, 1, kMaxCount);
  Sheets = Clamp(s.SheetCount, 1, kMaxCount);
  AllData = s.PrintAllData;
  From = Clamp(s.StartRecNo, 1, kMaxCount);
  // The sum is taken in 64 bits. For example, StartRecNo 5 and DataCount 10 give To = 14, and
  // Apply turns that back into DataCount 14 - 5 + 1 = 10.
  To = Clamp(static_cast<long long>(s.StartRecNo) + s.DataCount - 1, 1, kMaxCount);
  Multiple = s.DataRepeat;
  RepeatCount = Clamp(s.RepeatCount, kMinRepeat, kMaxRepeat);
  RepeatEach = s.RepeatEach;
  // Keeps the start cell inside the sheet: rows 0 to Down - 1 and columns 0 to Across - 1.
  StartRow = Clamp(s.PrintStartRow, 0, Down - 1);
  StartCol = Clamp(s.PrintStartCol, 0, Across - 1);
  Options = options;
}

void TmcPrintRange::Apply(TmcPrintSettings& s, TmcPrintOptions& options) {
  s.LabelCount = Labels;
  s.SheetCount = Sheets;
  s.PrintUnit = static_cast<std::uint8_t>(Unit);
  s.PrintAllData = AllData;
  // Raises To in place, so the object itself holds the corrected range after Apply returns.
  if (From > To) To = From;
  s.StartRecNo = From;
  s.DataCount = To - From + 1;
  s.DataRepeat = Multiple;
  s.RepeatCount = RepeatCount;
  s.RepeatEach = RepeatEach;
  s.PrintStartRow = StartRow;
  s.PrintStartCol = StartCol;
  options = Options;
}

TmcPrintRangeEnabling TmcPrintRange::Enabling() const {
  TmcPrintRangeEnabling e;
  e.Labels = e.SheetsNote = Unit == 1;
  e.Sheets = e.LabelsNote = Unit == 2;
  e.DataUnit = DataAvailable;
  e.DataChoices = Unit == 3;
  e.Range = Unit == 3 && !AllData;
  e.Repeat = Unit == 3 && Multiple;
  e.Image1 = RepeatEach;
  e.Image2 = !RepeatEach;
  e.Row = RowMax() > 1;
  e.Col = ColMax() > 1;
  return e;
}

long long TmcPrintRange::SheetsForLabels() const {
  const long long n = std::max(1, LabelsPerSheet());
  // Example: a sheet 3 across and 4 down holds 12 labels, and a start at row 1, column 2 gives
  // index 5. Then 20 labels fill indices 5 to 24, so (5 + 20 - 1) / 12 + 1 = 3 sheets.
  return (static_cast<long long>(StartIndex()) + Labels - 1) / n + 1;
}

long long TmcPrintRange::LabelsForSheets() const {
  // With the same sheet and start, 2 sheets hold 2 * 12 - 5 = 19 labels.
  return static_cast<long long>(Sheets) * LabelsPerSheet() - StartIndex();
}

QString TmcPrintRange::SheetsNote() const {
  return QStringLiteral("[ %1 Sheets]").arg(FormatNumber(static_cast<long double>(SheetsForLabels()), 0));
}

QString TmcPrintRange::LabelsNote() const {
  return QStringLiteral("[ %1 EA]").arg(FormatNumber(static_cast<long double>(LabelsForSheets()), 0));
}

// A spinner value of 0 gives row 0, and 9 on a sheet 4 labels down gives row 3.
void TmcPrintRange::SetRow(int value) { StartRow = std::clamp(value, 1, RowMax()) - 1; }

void TmcPrintRange::SetCol(int value) { StartCol = std::clamp(value, 1, ColMax()) - 1; }

void TmcPrintRange::SetStart(int row, int col) {
  StartRow = std::clamp(row, 0, RowMax() - 1);
  StartCol = std::clamp(col, 0, ColMax() - 1);
}

}  // namespace mc
