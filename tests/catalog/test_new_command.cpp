// The main window's "New" and start-up through the sheet selection window.
#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "catalog/ui/fmModifySheet.h"
#include "catalog/ui/fmSelectSheet.h"
#include "objects/MCObject.h"
#include "print/mcPageDump.h"
#include "print/ui/fmPreview.h"
#include "print/ui/fmPrintRange.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "support/TestSupport.h"

using namespace mc;
using mc::test::FindAction;

namespace {

// Each test here drives a real main window against the shipped databases, installed fresh before
// every test, with the user isolated for the test.
class NewCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallShippedDatabases(test::BuildFolder()); }
  // These three settings name the default sheet that StartWithDefaultSheet and start-up look up.
  void SetDefault(const char* company, const char* type, const char* code) {
    TSettings s;
    s.WriteString("DefaultSheetComp", company);
    s.WriteString("DefaultSheetType", type);
    s.WriteString("DefaultSheetCode", code);
  }
  // Runs f while the selection window is open (modal), then closes it with OK or Cancel.
  void WhileOpen(TfmSelectSheet* window, std::function<void()> f, bool ok) {
    // A zero-delay timer only fires once an event loop runs. Here that is the modal selection
    // window's own loop, so f runs while the window is open. Using the window as the context drops
    // the call if the window is destroyed first.
    QTimer::singleShot(0, window, [=] {
      f();
      // Clicking the real OK button runs the window's own accept handling, whereas reject() stands
      // for Cancel.
      if (ok)
        window->OkButton()->click();
      else
        window->reject();
    });
  }
  test::TIsolatedUser user;
  TScopedMessages boxes;
};

}  // namespace

TEST_F(NewCommandTest, NewUsesTheSelectionWindowAndChangeSheetOpensOnTheDesignsSheet) {
  // The default sheet is KB-1438, so the window must open on it for the first design.
  SetDefault("KalBrix", "Address Labels", "KB-1438");
  TfmMain w;
  ASSERT_TRUE(w.StartWithDefaultSheet());
  TfmSelectSheet* window = w.SelectSheetWindow();
  ASSERT_TRUE(window);
  QString shownCode;
  WhileOpen(window, [&] {
    shownCode = window->CodeList()->currentItem()->text();
    // This changes the choice inside the open window to KB-3010 in landscape before OK closes it.
    window->FindSheetByNames("KalBrix", "Address Labels", "KB-3010");
    window->SetLandscape(true);
  }, true);
  // FileNew shows the window modally, and that is what fires the queued lambda above.
  w.FileNew();
  EXPECT_EQ(shownCode, "KB-1438");  // opened on the design's own sheet
  EXPECT_EQ(w.Designer()->Sheet.CatalogLabel, "KB-3010");
  EXPECT_TRUE(w.Designer()->Landscape);
  EXPECT_EQ(w.DesignFileName, w.DesignFolder + "New Design.dgn");
  // A design read from a file opens "Change Sheet" on its sheet too.
  const QString file = user.Documents() + "saved.dgn";
  ASSERT_TRUE(mc::SaveToFile(*w.Designer(), file));
  // The default is reset to KB-1438 so that, if Change Sheet opens on KB-3010, this proves the
  // window follows the design's sheet and not the default.
  SetDefault("KalBrix", "Address Labels", "KB-1438");
  TfmMain other;
  ASSERT_TRUE(other.StartWithDefaultSheet());
  other.OpenDesign(file, false);
  ASSERT_EQ(other.Designer()->Sheet.CatalogLabel, "KB-3010");
  // This window is cancelled, so the design's sheet must stay as it was.
  WhileOpen(other.SelectSheetWindow(), [&] { shownCode = other.SelectSheetWindow()->CodeList()->currentItem()->text(); },
            false);
  FindAction(other, "ChangeSheetCmd")->trigger();
  EXPECT_EQ(shownCode, "KB-3010");
  EXPECT_EQ(other.Designer()->Sheet.CatalogLabel, "KB-3010");  // cancelled: nothing changed
}

TEST_F(NewCommandTest, StartUpShowsTheSelectionWindowWithoutADefaultSheet) {
  TfmMain w;
  w.StartupSelection = true;
  int runs = 0;
  // Replacing RunModal keeps a real modal loop from blocking the test. The hook chooses KB-1054,
  // clicks OK and returns 1 as the window's result.
  w.SelectSheetWindow()->RunModal = [&](TfmSelectSheet& window) {
    ++runs;
    EXPECT_TRUE(window.StartupMode());
    window.FindSheetByNames("KalBrix", "Business Cards", "KB-1054");
    window.OkButton()->click();
    return 1;
  };
  w.show();
  // Showing the window starts the start-up work, and the wait gives queued events time to run it.
  QTest::qWait(50);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(w.Designer()->HasDesign());
  EXPECT_EQ(w.Designer()->Sheet.CatalogLabel, "KB-1054");
  EXPECT_EQ(w.DesignFileName, w.DesignFolder + "New Design.dgn");
}

TEST_F(NewCommandTest, StartUpWithAGoneDefaultSheetShowsNothing) {
  SetDefault("KalBrix", "Address Labels", "KB-GONE");
  TfmMain w;
  w.StartupSelection = true;
  int runs = 0;
  // This returns the running count, so any call shows up as runs > 0.
  w.SelectSheetWindow()->RunModal = [&](TfmSelectSheet&) { return ++runs; };
  w.show();
  QTest::qWait(50);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(w.Designer()->HasDesign());
  EXPECT_EQ(w.Designer()->Sheet.CatalogLabel, "");
  // With a default sheet that exists the design starts on it.
  SetDefault("KalBrix", "Address Labels", "KB-3010");
  TfmMain other;
  other.StartupSelection = true;
  other.show();
  QTest::qWait(50);
  EXPECT_EQ(other.Designer()->Sheet.CatalogLabel, "KB-3010");
}

// A user's own sheet, made through the window: New → "Label Editing" → Num Rows 3, Num Cols 2
// and a typed label height → Save → Close → OK; the design is on that sheet, and a sheet's
// worth of labels prints 3 rows of 2 labels of that size.
TEST_F(NewCommandTest, ASheetEditedFromTheSelectionWindowIsTheOneThatPrints) {
  SetDefault("KalBrix", "Address Labels", "KB-1438");
  TfmMain w;
  ASSERT_TRUE(w.StartWithDefaultSheet());
  TfmSelectSheet* window = w.SelectSheetWindow();
  ASSERT_TRUE(window);
  bool edited = false;
  WhileOpen(window, [&] {
    ASSERT_TRUE(window->FindSheetByNames("KalBrix", "Address Labels", "KB-1438"));
    // This is queued before the click below. The click opens the sheet editor modally, the
    // editor's loop runs this lambda, and activeModalWidget is then the editor.
    QTimer::singleShot(0, window, [&] {
      auto* editor = qobject_cast<TfmModifySheet*>(QApplication::activeModalWidget());
      ASSERT_TRUE(editor);
      editor->RowsEdit()->setValue(3);
      editor->ColsEdit()->setValue(2);
      editor->LabelHeightEdit()->setValue(90);
      // An ASSERT inside a lambda only returns from the lambda, so the result of Save is kept and
      // checked after FileNew.
      edited = editor->Save();
      editor->close();
    });
    QTest::mouseClick(window->LabelEditingButton(), Qt::LeftButton);
  }, true);
  w.FileNew();
  ASSERT_TRUE(edited);
  const TmcSheetInfo& sheet = w.Designer()->SheetInfo;
  EXPECT_EQ(w.Designer()->Sheet.CatalogLabel, "KB-1438");
  // Setting 3 in RowsEdit lands in LabelCols, and the number of labels across is held in
  // LabelRows.
  EXPECT_EQ(sheet.LabelCols, 3);  // rows down
  EXPECT_EQ(sheet.LabelRows, 2);  // labels across
  EXPECT_NEAR(double(sheet.LabelHeight()), 90, 1e-6);

  // The label gets a text object, so every printed label adds one object with a "text" key to the
  // page dump.
  auto* text = w.Designer()->CreateObject(otLabel);
  text->SetObjectBounds(2, 2, 30, 6);
  text->Show();
  int labels = 0;
  // The preview hook walks every page's JSON dump and counts the objects that carry text.
  w.ShowPreviewWindow = [&](TfmPreview& preview) {
    for (int p = 0; p < preview.Preview().PageCount(); ++p) {
      const QJsonObject page = PageToJson(preview.Preview().Page(p));
      for (const QJsonValue o : page["objects"].toArray()) labels += o.toObject().contains("text") ? 1 : 0;
    }
  };
  // The print range is limited to one sheet.
  w.ShowPrintRangeWindow = [](TfmPrintRange& d) {
    d.rbSheets->click();
    d.seSheets->setValue(1);
    return true;
  };
  ASSERT_TRUE(w.FilePrintRange());
  EXPECT_TRUE(w.FilePreview());
  // One sheet of 3 by 2 labels gives 6 text objects.
  EXPECT_EQ(labels, 6);
}
