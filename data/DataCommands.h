// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which record commands of the main window are enabled, and the record status text, from
// the state of the active member table.
#include <QtCore/QString>

namespace mc {

class TmcMemberTable;

struct TmcDataCommands {
  bool First = false;            // "First Record(&F)"
  bool Prior = false;            // "Prev Record(&P)"
  bool Next = false;             // "Next Record(&N)"
  bool Last = false;             // "Last Record(&L)"
  bool Random = false;           // "Random Record(&S)..."
  bool CloseFile = false;        // "Close File(&C)"
  bool CurrentData = false;      // "Current Data(&E)..." and the current-data button
  bool ModifyStructure = false;  // "Modify Structure..."
  bool SaveAs = false;           // "Save as(&A)..."
  bool SaveAsText = false;       // "Save As Text(Excel) File(&X)..."
  bool operator==(const TmcDataCommands&) const = default;
};

// First and Prev while open and not at the beginning, Next and Last while open and not at
// the end, Random while open and the first field of the current record is not null, the
// file commands while open.
TmcDataCommands UpdateDataCommands(bool open, bool bof, bool eof, bool firstFieldNull);
TmcDataCommands UpdateDataCommands(const TmcMemberTable* table);

// "Current Data: <record number> / <record count>" while the table is open,
// "Current Data : 0 / 0" while it is closed (or there is none).
QString DataStatusText(const TmcMemberTable* table);

}  // namespace mc
