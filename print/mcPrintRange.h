// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The state of the "Print Range" window without the window: what its controls hold, which
// of them are enabled, the conversion note beside the counts and the hand-over to the
// print settings. print/ui/fmPrintRange.h shows it.
#include <QtCore/QString>

#include "print/mcPrintEngine.h"
#include "sheet/MCSheet.h"

namespace mc {

// The two options the main window keeps beside the print settings.
struct TmcPrintOptions {
  bool OnlyFirstPage = true;      // "Only first page preview"
  bool PrintCuttingLine = false;  // "Print cutting line"
};

// Which controls are usable for the current choices.
struct TmcPrintRangeEnabling {
  bool Labels = false;       // seLabels and its caption
  bool Sheets = false;       // seSheets and its caption
  bool SheetsNote = false;   // lbCnvSheets shown (label unit)
  bool LabelsNote = false;   // lbCnvLabels shown (sheet unit)
  bool DataUnit = false;     // rbData can be chosen
  bool DataChoices = false;  // cbAllData, cbRangeData, cbMultiple
  bool Range = false;        // seStartRecNo, seDataCount and their captions
  bool Repeat = false;       // seMultiple, cbMultiEach
  bool Image1 = false;       // illustration of "range, then again"
  bool Image2 = false;       // illustration of "each record in a row"
  bool Row = false;          // seRow (more than one label down)
  bool Col = false;          // seCol (more than one label across)
  bool operator==(const TmcPrintRangeEnabling&) const = default;
};

class TmcPrintRange {
 public:
  static constexpr int kMaxCount = 99999;
  static constexpr int kMinRepeat = 2;
  static constexpr int kMaxRepeat = 100;

  // The sheet: labels across (LabelRows) and down (LabelCols).
  int Across = 1;
  int Down = 1;
  // Whether a member table is open ("Data unit" can be chosen).
  bool DataAvailable = false;

  // The controls.
  int Unit = 1;          // 1 "Label unit", 2 "Sheet unit", 3 "Data unit"
  int Labels = 1;        // seLabels
  int Sheets = 1;        // seSheets
  bool AllData = true;   // cbAllData checked (else cbRangeData)
  int From = 1;          // seStartRecNo
  int To = 1;            // seDataCount
  bool Multiple = false; // cbMultiple
  int RepeatCount = 2;   // seMultiple
  bool RepeatEach = false;  // cbMultiEach
  int StartRow = 0;      // 0-based, down the sheet
  int StartCol = 0;      // 0-based, across
  TmcPrintOptions Options;

  // Fills the controls from the settings, the sheet and the main window's options. A data
  // unit without a member table falls back to the label unit.
  void Load(const TmcPrintSettings& settings, const TmcSheetInfo& sheet, const TmcPrintOptions& options,
            bool dataAvailable);
  // OK: the settings and options from the controls ("To" is raised to "From").
  void Apply(TmcPrintSettings& settings, TmcPrintOptions& options);

  TmcPrintRangeEnabling Enabling() const;

  // The start position as an index across, then down.
  int StartIndex() const { return StartCol + Across * StartRow; }
  int LabelsPerSheet() const { return Across * Down; }
  // Sheets the label count fills from the start position, and labels the sheet count holds.
  long long SheetsForLabels() const;
  long long LabelsForSheets() const;
  // "[ n Sheets]" (label unit) and "[ n EA]" (sheet unit).
  QString SheetsNote() const;
  QString LabelsNote() const;

  // The Row and Col spinners: 1-based, up to the labels down and across.
  int RowMax() const { return Down < 1 ? 1 : Down; }
  int ColMax() const { return Across < 1 ? 1 : Across; }
  int RowValue() const { return StartRow + 1; }
  int ColValue() const { return StartCol + 1; }
  // A spinner change: the start position becomes value - 1 (kept within the sheet).
  void SetRow(int value);
  void SetCol(int value);
  // A click on the sheet picture.
  void SetStart(int row, int col);
};

}  // namespace mc
