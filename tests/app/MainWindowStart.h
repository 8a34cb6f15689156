#pragma once
// The main window of the window tests: shipped databases installed, the default sheet
// KB-1438 set, shown at 900 x 650 with its design open.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <memory>

#include "base/Folders.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "designer/MCDesigner.h"
#include "support/TestSupport.h"

namespace mc::test {

inline std::unique_ptr<TfmMain> StartMainWindowOnDefaultSheet() {
  InstallShippedDatabases(BuildFolder());
  EXPECT_TRUE(QFile::exists(CatalogFileName()));
  TSettings s;
  s.WriteString("DefaultSheetComp", "KalBrix");
  s.WriteString("DefaultSheetType", "Address Labels");
  s.WriteString("DefaultSheetCode", "KB-1438");
  auto w = std::make_unique<TfmMain>();
  w->resize(900, 650);
  w->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  EXPECT_TRUE(w->Designer()->HasDesign());
  return w;
}

}  // namespace mc::test
