// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/DataCommands.h"

#include "data/MemberTable.h"

namespace mc {

TmcDataCommands UpdateDataCommands(bool open, bool bof, bool eof, bool firstFieldNull) {
  TmcDataCommands c;
  c.First = c.Prior = open && !bof;
  c.Next = c.Last = open && !eof;
  c.Random = open && !firstFieldNull;
  c.CloseFile = c.CurrentData = c.ModifyStructure = c.SaveAs = c.SaveAsText = open;
  return c;
}

TmcDataCommands UpdateDataCommands(const TmcMemberTable* table) {
  // A missing or closed table is passed as at both ends with a null first field, so every command
  // in the result is false.
  if (!table || !table->Active()) return UpdateDataCommands(false, true, true, true);
  // A table with no fields counts as having a null first field, so Random stays off and field 0 is
  // never read.
  return UpdateDataCommands(true, table->Bof(), table->Eof(), table->FieldCount() == 0 || table->IsNull(0));
}

QString DataStatusText(const TmcMemberTable* table) {
  if (!table || !table->Active()) return QStringLiteral("Current Data : 0 / 0");
  return QString::asprintf("Current Data: %d / %d", table->RecNo(), table->RecordCount());
}

}  // namespace mc
