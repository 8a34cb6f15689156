#pragma once
// What the picture tests of the main window share: the shipped databases and the address
// label sheet KB-1438 as the sheet a new design starts on.
#include "app/Startup.h"
#include "base/Settings.h"
#include "support/TestSupport.h"

namespace picturetest {

inline void StartOnTheAddressSheet() {
  mc::InstallShippedDatabases(mc::test::BuildFolder());
  mc::TSettings s;
  s.WriteString("DefaultSheetComp", "KalBrix");
  s.WriteString("DefaultSheetType", "Address Labels");
  s.WriteString("DefaultSheetCode", "KB-1438");
}

}  // namespace picturetest
