// The print options: the print range (its state, notes, enabling and window), the printer
// margin profiles and their window, and the margin test page.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTextStream>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include "base/Environment.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "files/DesignFile.h"
#include "print/mcPageDump.h"
#include "print/mcPrintBatch.h"
#include "print/mcPrintRange.h"
#include "print/mcPrinterMargin.h"
#include "print/ui/MCPvSheetView.h"
#include "print/ui/fmPrintRange.h"
#include "print/ui/fmSetMargin.h"
#include "print/ui/mcPreviewView.h"
#include "support/PrintSupport.h"
#include "support/TestSupport.h"

using namespace mc;
using namespace printtest;

namespace {

// A 3 x 8 sheet with the start at row 2, column 3 (counted from 1).
TmcPrintRange RangeOn3x8(int unit, int count) {
  // Start row and column are stored counted from 0, so 1 and 2 mean row 2, column 3. With 3 labels
  // across, the start index is 1 * 3 + 2 = 5. The count goes to both LabelCount and SheetCount, so
  // either unit reads it.
  TmcPrintSettings s;
  s.PrintUnit = static_cast<std::uint8_t>(unit);
  s.LabelCount = s.SheetCount = count;
  s.PrintStartRow = 1;
  s.PrintStartCol = 2;
  TmcPrintRange r;
  // The last argument false means no member table is open; the Load test shows it turns a data
  // unit back into labels.
  r.Load(s, Sheet3x8(), {}, false);
  return r;
}

// Whether a line passes near (x, y): a dark pixel within one pixel of it.
bool Dark(const QImage& img, int x, int y) {
  // Looks at the 3 x 3 pixels around the point and skips any outside the image, so a line that
  // rounding moved by one pixel still counts. A lightness under 200 counts as dark.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (img.valid(x + dx, y + dy) && img.pixelColor(x + dx, y + dy).lightness() < 200) return true;
  return false;
}

}  // namespace

// Unit 1 (labels) reports the sheets needed and unit 2 (sheets) reports the labels. A sheet holds
// 24 labels, and 5 are skipped, so 19 fit on the first sheet. 5000 labels take (5000 + 5) / 24 =
// 208.5, rounded up to 209 sheets. One sheet gives 24 - 5 = 19 labels.
TEST(PrintRange, ConversionNotesCountFromTheStartPosition) {
  const struct {
    int unit, count;
    QString note;
  } cases[] = {
      {1, 10, "[ 1 Sheets]"},  // 5 positions skipped + 10 labels fit on one sheet
      {1, 19, "[ 1 Sheets]"},  // exactly the rest of the first sheet
      {1, 20, "[ 2 Sheets]"},
      {1, 5000, "[ 209 Sheets]"},
      {2, 2, "[ 43 EA]"},      // 2 x 24 - 5
      {2, 1, "[ 19 EA]"},
  };
  for (const auto& c : cases) {
    const TmcPrintRange r = RangeOn3x8(c.unit, c.count);
    EXPECT_EQ(r.StartIndex(), 5);
    EXPECT_EQ(c.unit == 1 ? r.SheetsNote() : r.LabelsNote(), c.note) << c.unit << " " << c.count;
  }
  TmcPrintRange big = RangeOn3x8(2, 99999);
  // 99999 sheets x 24 - 5 = 2,399,971 labels, shown with comma separators.
  EXPECT_EQ(big.LabelsNote(), "[ 2,399,971 EA]");  // thousands separated
}

// Each row sets the unit and choices on a range of 3 across and 8 down and compares all twelve
// enabling flags at once. Repeat follows Multiple and DataU follows DataAvailable. Range is set
// only for unit 3 without AllData. Img1 shows when RepeatEach is set and Img2 when it is not.
TEST(PrintRange, EnablingFollowsTheChoices) {
  const struct {
    int unit;
    bool allData, multiple, each, data;
    TmcPrintRangeEnabling e;
  } cases[] = {
      // unit all  mult  each  data   Labels Sheets SNote LNote DataU DataCh Range Repeat Img1 Img2 Row Col
      {1, true, false, false, false, {true, false, true, false, false, false, false, false, false, true, true, true}},
      {2, true, false, true, true, {false, true, false, true, true, false, false, false, true, false, true, true}},
      {3, true, false, false, true, {false, false, false, false, true, true, false, false, false, true, true, true}},
      {3, false, false, false, true, {false, false, false, false, true, true, true, false, false, true, true, true}},
      {3, true, true, true, true, {false, false, false, false, true, true, false, true, true, false, true, true}},
      {3, false, true, false, true, {false, false, false, false, true, true, true, true, false, true, true, true}},
  };
  for (const auto& c : cases) {
    TmcPrintRange r;
    r.Across = 3;
    r.Down = 8;
    r.Unit = c.unit;
    r.AllData = c.allData;
    r.Multiple = c.multiple;
    r.RepeatEach = c.each;
    r.DataAvailable = c.data;
    EXPECT_EQ(r.Enabling(), c.e) << c.unit << c.allData << c.multiple << c.each;
  }
  // One label across: no column to choose; one label down: no row.
  TmcPrintRange one;
  // A sheet of a single 100 x 50 label, loaded with default settings.
  one.Load({}, mc::test::SingleLabelSheet(100, 50), {}, false);
  EXPECT_FALSE(one.Enabling().Row);
  EXPECT_FALSE(one.Enabling().Col);
}

// Load turns the stored 0-based start (7, 2) into the 1-based spinner values 8 and 3. It sets From
// = StartRecNo = 4 and To = 4 + 3 - 1 = 6. The options pair is read as OnlyFirstPage, then
// PrintCuttingLine. The last argument true keeps the data unit.
TEST(PrintRange, LoadAndApplyHandTheSettingsOver) {
  TmcPrintSettings s;
  s.PrintUnit = 3;
  s.PrintAllData = false;
  s.StartRecNo = 4;
  s.DataCount = 3;
  s.DataRepeat = true;
  s.RepeatCount = 5;
  s.RepeatEach = true;
  s.PrintStartRow = 7;
  s.PrintStartCol = 2;
  TmcPrintRange r;
  r.Load(s, Sheet3x8(), {false, true}, true);
  EXPECT_EQ(r.Unit, 3);
  EXPECT_EQ(r.From, 4);
  EXPECT_EQ(r.To, 6);  // StartRecNo + DataCount - 1
  EXPECT_EQ(r.RowValue(), 8);
  EXPECT_EQ(r.ColValue(), 3);
  EXPECT_EQ(r.RowMax(), 8);
  EXPECT_EQ(r.ColMax(), 3);
  EXPECT_FALSE(r.Options.OnlyFirstPage);
  EXPECT_TRUE(r.Options.PrintCuttingLine);

  // "From" beyond "To": "To" is raised to it.
  r.From = 9;
  r.To = 2;
  // SetRow and SetCol take 1-based values. Row 1 is stored as 0, and column 99 is held at the
  // sheet's 3 columns, stored as 2. Apply then raises To from 2 to From = 9, so DataCount = 9 - 9
  // + 1 = 1.
  r.SetRow(1);
  r.SetCol(99);  // kept within the sheet
  TmcPrintSettings out;
  TmcPrintOptions options;
  r.Apply(out, options);
  EXPECT_EQ(out.PrintUnit, 3);
  EXPECT_EQ(out.StartRecNo, 9);
  EXPECT_EQ(out.DataCount, 1);
  EXPECT_FALSE(out.PrintAllData);
  EXPECT_TRUE(out.DataRepeat);
  EXPECT_EQ(out.RepeatCount, 5);
  EXPECT_TRUE(out.RepeatEach);
  EXPECT_EQ(out.PrintStartRow, 0);
  EXPECT_EQ(out.PrintStartCol, 2);
  EXPECT_TRUE(options.PrintCuttingLine);

  // A data unit without an open member table falls back to labels.
  r.Load(s, Sheet3x8(), {}, false);
  EXPECT_EQ(r.Unit, 1);
}

// --- the print range window --------------------------------------------------------------

class PrintRangeWindow : public ::testing::Test {
 protected:
  // The dialog and settings are fixture members, so each test sets its settings before calling
  // Open.
  TfmPrintRange dialog;
  TmcPrintSettings settings;
  // Loads with an empty picture and default options, then waits until the window is exposed.
  // Visibility checks and mouse clicks then act on a laid-out window.
  void Open(const TmcSheetInfo& sheet, bool data = false) {
    dialog.Load(sheet, QImage(), settings, {}, data);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
  // The centre of the label at (row, col) on the sheet picture.
  QPoint LabelCentre(int row, int col) {
    // The geometry is computed for the widget's current size, so the centre matches the picture as
    // shown.
    const TmcPvSheetModel& m = dialog.PreviewSheet->Model();
    return m.LabelBox(m.Geometry(dialog.PreviewSheet->size()), row, col).center();
  }
};

TEST_F(PrintRangeWindow, PictureAndSpinnersChooseTheStartAndRefreshTheNote) {
  settings.LabelCount = 10;
  Open(Sheet3x8());
  EXPECT_EQ(dialog.windowTitle(), "Print Range");
  EXPECT_TRUE(dialog.rbLabels->isChecked());
  EXPECT_EQ(dialog.lbCnvSheets->text(), "[ 1 Sheets]");
  EXPECT_TRUE(dialog.lbCnvSheets->isVisible());
  EXPECT_FALSE(dialog.lbCnvLabels->isVisible());
  EXPECT_EQ(dialog.seRow->maximum(), 8);
  EXPECT_EQ(dialog.seCol->maximum(), 3);

  // A click on the label at row 2, column 3.
  QTest::mouseClick(dialog.PreviewSheet, Qt::LeftButton, {}, LabelCentre(1, 2));
  EXPECT_EQ(dialog.seRow->value(), 2);
  EXPECT_EQ(dialog.seCol->value(), 3);
  // Twenty labels from start index 5 overflow the 19 places left on the first sheet, so two sheets
  // are needed.
  dialog.seLabels->setValue(20);
  EXPECT_EQ(dialog.lbCnvSheets->text(), "[ 2 Sheets]");
  dialog.rbSheets->click();
  dialog.seSheets->setValue(2);
  // Two sheets give 2 x 24 - 5 = 43 labels. Switching to sheets swaps which note is shown and
  // which spinner is enabled.
  EXPECT_EQ(dialog.lbCnvLabels->text(), "[ 43 EA]");
  EXPECT_TRUE(dialog.lbCnvLabels->isVisible());
  EXPECT_FALSE(dialog.lbCnvSheets->isVisible());
  EXPECT_FALSE(dialog.seLabels->isEnabled());
  EXPECT_TRUE(dialog.seSheets->isEnabled());

  // A click in the gap between two labels changes nothing.
  const QPoint a = LabelCentre(0, 0), b = LabelCentre(0, 1);
  const TmcPvSheetModel& m = dialog.PreviewSheet->Model();
  const QRect left = m.LabelBox(m.Geometry(dialog.PreviewSheet->size()), 0, 0);
  const QRect right = m.LabelBox(m.Geometry(dialog.PreviewSheet->size()), 0, 1);
  // The gap must be wider than one pixel, so its midpoint lies outside both label boxes.
  ASSERT_GT(right.left() - left.right(), 1);
  QTest::mouseClick(dialog.PreviewSheet, Qt::LeftButton, {}, QPoint((left.right() + right.left()) / 2, a.y()));
  EXPECT_EQ(dialog.seRow->value(), 2);
  EXPECT_EQ(dialog.seCol->value(), 3);
  EXPECT_EQ(dialog.PreviewSheet->SheetInfo().StartRow, 1);
  EXPECT_EQ(dialog.PreviewSheet->SheetInfo().StartCol, 2);
  (void)b;

  // The spinners move the picture's start position.
  dialog.seRow->setValue(4);
  dialog.seCol->setValue(1);
  // Spinner row 4 and column 1 become the 0-based start (3, 0), which is index 3 x 3 + 0 = 9.
  EXPECT_EQ(dialog.PreviewSheet->SheetInfo().StartRow, 3);
  EXPECT_EQ(dialog.PreviewSheet->SheetInfo().StartCol, 0);
  EXPECT_EQ(dialog.lbCnvLabels->text(), "[ 39 EA]");  // 48 - 9
  // A typed row and column count as well.
  dialog.show();
  for (const auto& [box, typed] : {std::pair{dialog.seRow, "6"}, std::pair{dialog.seCol, "2"}}) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QLatin1String(typed));
    QTest::keyClick(box, Qt::Key_Return);
  }
  EXPECT_EQ(dialog.seRow->value(), 6);
  EXPECT_EQ(dialog.seCol->value(), 2);
  EXPECT_EQ(dialog.PreviewSheet->SheetInfo().StartRow, 5);
  EXPECT_EQ(dialog.PreviewSheet->SheetInfo().StartCol, 1);
  dialog.seRow->setValue(4);
  dialog.seCol->setValue(1);

  // Labels before the start are silver on the picture.
  const QImage img = dialog.PreviewSheet->grab().toImage();
  EXPECT_EQ(img.pixelColor(LabelCentre(2, 2)), QColor(192, 192, 192));
  EXPECT_NE(img.pixelColor(LabelCentre(3, 0)), QColor(192, 192, 192));

  TmcPrintOptions options;
  // Apply keeps LabelCount 20 from before the switch to sheets, and writes the start counted from
  // 0.
  dialog.Apply(settings, options);
  EXPECT_EQ(settings.PrintUnit, 2);
  EXPECT_EQ(settings.SheetCount, 2);
  EXPECT_EQ(settings.LabelCount, 20);
  EXPECT_EQ(settings.PrintStartRow, 3);
  EXPECT_EQ(settings.PrintStartCol, 0);
  EXPECT_TRUE(options.OnlyFirstPage);  // checked by default
}

// With LabelRows set to 1, the column spinner is disabled and held at 1 while the row spinner
// stays enabled.
TEST_F(PrintRangeWindow, OneLabelAcrossDisablesTheColumn) {
  TmcSheetInfo sheet = Sheet3x8();
  sheet.LabelRows = 1;
  Open(sheet);
  EXPECT_FALSE(dialog.seCol->isEnabled());
  EXPECT_TRUE(dialog.seRow->isEnabled());
  EXPECT_EQ(dialog.seCol->value(), 1);
}

TEST_F(PrintRangeWindow, DataChoicesNeedAMemberTableAndFollowTheirButtons) {
  // Opened without a member table, the data choices stay disabled. Loading again with data true
  // enables them.
  Open(Sheet3x8(), false);
  EXPECT_FALSE(dialog.rbData->isEnabled());
  EXPECT_FALSE(dialog.cbAllData->isEnabled());

  dialog.Load(Sheet3x8(), QImage(), settings, {}, true);
  EXPECT_TRUE(dialog.rbData->isEnabled());
  dialog.rbData->click();
  EXPECT_TRUE(dialog.cbAllData->isEnabled());
  EXPECT_TRUE(dialog.cbAllData->isChecked());
  EXPECT_FALSE(dialog.seStartRecNo->isEnabled());
  EXPECT_FALSE(dialog.seMultiple->isEnabled());
  EXPECT_FALSE(dialog.lbCnvSheets->isVisible());
  dialog.cbRangeData->click();
  EXPECT_FALSE(dialog.cbAllData->isChecked());
  EXPECT_TRUE(dialog.seStartRecNo->isEnabled());
  EXPECT_TRUE(dialog.seDataCount->isEnabled());
  dialog.cbMultiple->click();
  EXPECT_TRUE(dialog.seMultiple->isEnabled());
  EXPECT_TRUE(dialog.cbMultiEach->isEnabled());
  // The repeat count spinner runs from 2 to 100. Image2 shows while repeat-each is off, and Image1
  // replaces it once repeat-each is on.
  EXPECT_EQ(dialog.seMultiple->minimum(), 2);
  EXPECT_EQ(dialog.seMultiple->maximum(), 100);
  EXPECT_TRUE(dialog.Image2->isVisible());
  EXPECT_FALSE(dialog.Image1->isVisible());
  dialog.cbMultiEach->click();
  EXPECT_TRUE(dialog.Image1->isVisible());
  EXPECT_FALSE(dialog.Image2->isVisible());

  // seDataCount holds the last record: 3 is below From 8, so Apply raises the spinner to 8 and
  // stores DataCount = 8 - 8 + 1 = 1.
  dialog.seStartRecNo->setValue(8);
  dialog.seDataCount->setValue(3);
  TmcPrintOptions options;
  dialog.Apply(settings, options);
  EXPECT_EQ(settings.PrintUnit, 3);
  EXPECT_FALSE(settings.PrintAllData);
  EXPECT_EQ(settings.StartRecNo, 8);
  EXPECT_EQ(settings.DataCount, 1);
  EXPECT_EQ(dialog.seDataCount->value(), 8);  // raised to "From"
  EXPECT_TRUE(settings.DataRepeat);
  EXPECT_TRUE(settings.RepeatEach);
}

TEST_F(PrintRangeWindow, CancelKeepsTheSettings) {
  TmcDesigner designer;
  designer.ApplySheet(Sheet3x8(), false);
  settings.LabelCount = 7;
  // The pair is read as OnlyFirstPage true and PrintCuttingLine false.
  TmcPrintOptions options{true, false};
  // The callback edits the window and returns the button choice. False is Cancel, and neither the
  // settings nor the options may change. True is OK, which writes the label count, the cutting
  // line and the single-page choice back.
  EXPECT_FALSE(RunPrintRange(nullptr, designer, settings, options, false, [](TfmPrintRange& d) {
    d.seLabels->setValue(50);
    d.cbLabelLayout->setChecked(true);
    return false;
  }));
  EXPECT_EQ(settings.LabelCount, 7);
  EXPECT_FALSE(options.PrintCuttingLine);
  EXPECT_TRUE(RunPrintRange(nullptr, designer, settings, options, false, [](TfmPrintRange& d) {
    d.seLabels->setValue(50);
    d.cbLabelLayout->setChecked(true);
    d.cbSinglePage->setChecked(false);
    return true;
  }));
  EXPECT_EQ(settings.LabelCount, 50);
  EXPECT_TRUE(options.PrintCuttingLine);
  EXPECT_FALSE(options.OnlyFirstPage);
}

// --- printer margins ---------------------------------------------------------------------

class MarginWindow : public ::testing::Test {
 protected:
  // Message boxes are collected in boxes.boxes. The settings start without the margin keys, which
  // the tests expect to stay missing until OK saves a change.
  mc::test::TIsolatedUser user;
  mc::test::TTempFolder tmp;
  TScopedMessages boxes;
};

// Profile 2 is active, so only its controls are enabled. The frame adds the correction to the
// preview margins: left 15 + 1.5 = 16.5 and top 20 - 2 = 18.
TEST_F(MarginWindow, TheChosenProfileIsEditableAndMovesTheFrame) {
  TfmSetMargin dialog;
  TmcMarginProfiles p;
  p.FirstActive = false;
  p.Name1 = "Office";
  p.Name2 = "Laser";
  p.Left2 = 1.5;
  p.Top2 = -2;
  dialog.Load(p);
  EXPECT_EQ(dialog.windowTitle(), "Adjust Printer Margin");
  EXPECT_TRUE(dialog.rbPrinter2->isChecked());
  EXPECT_EQ(dialog.rbPrinter1->text(), "Office");
  EXPECT_EQ(dialog.rbPrinter2->text(), "Laser");
  EXPECT_FALSE(dialog.seMargin11->isEnabled());
  EXPECT_FALSE(dialog.edPrinter1->isEnabled());
  EXPECT_TRUE(dialog.seMargin21->isEnabled());
  EXPECT_EQ(dialog.gbMargin1->title(), "Adjust Margin (Unit:mm)");
  EXPECT_EQ(dialog.seMargin22->decimals(), 1);
  EXPECT_DOUBLE_EQ(dialog.seMargin22->singleStep(), 0.1);
  EXPECT_DOUBLE_EQ(dialog.seMargin22->minimum(), -500);
  EXPECT_FALSE(dialog.Changed());
  // The frame: the preview's margins (15, 20) plus the chosen correction.
  EXPECT_DOUBLE_EQ(dialog.FrameLeft(), 16.5);
  EXPECT_DOUBLE_EQ(dialog.FrameTop(), 18);
  EXPECT_EQ(dialog.prvMgn->Zoom(), 12);

  // Left 15 - 3.2 = 11.8. Choosing profile 1, whose correction is 0, puts the frame back at 15.
  dialog.seMargin21->setValue(-3.2);
  EXPECT_NEAR(dialog.FrameLeft(), 11.8, 1e-9);
  EXPECT_TRUE(dialog.Changed());
  dialog.edPrinter2->setText("Inkjet");
  EXPECT_EQ(dialog.rbPrinter2->text(), "Inkjet");
  dialog.rbPrinter1->click();
  EXPECT_TRUE(dialog.seMargin11->isEnabled());
  EXPECT_FALSE(dialog.seMargin21->isEnabled());
  EXPECT_DOUBLE_EQ(dialog.FrameLeft(), 15);
  // Profiles returns the edited name and value of profile 2 even though profile 1 is now the
  // chosen one.
  const TmcMarginProfiles out = dialog.Profiles();
  EXPECT_TRUE(out.FirstActive);
  EXPECT_EQ(out.Name2, "Inkjet");
  EXPECT_NEAR(out.Left2, -3.2, 1e-9);

  // The frame is drawn red and dotted on the small page.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Counts pure red pixels in the small page's viewport; more than 50 means the frame was drawn.
  const QImage img = dialog.prvMgn->viewport()->grab().toImage();
  int red = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == QColor(Qt::red)) ++red;
  EXPECT_GT(red, 50);
}

// After OK with changes, both profile names are written, and the untouched profile keeps its
// default name "Printer 1" and a zero margin. The active profile's correction is also copied into
// the environment and the print settings' adjust fields.
TEST_F(MarginWindow, OkSavesTheProfilesUnderTheirNamesCancelKeepsThem) {
  TEnvironment env;
  TmcPrintSettings settings;
  EXPECT_FALSE(RunSetMargin(nullptr, env, settings, [](TfmSetMargin& d) {
    d.seMargin11->setValue(4);
    return false;
  }));
  EXPECT_FALSE(TSettings().Exists("Printer1_LeftMargin"));
  // OK without a change writes nothing either.
  EXPECT_TRUE(RunSetMargin(nullptr, env, settings, [](TfmSetMargin&) { return true; }));
  EXPECT_FALSE(TSettings().Exists("ActivePrinter"));

  EXPECT_TRUE(RunSetMargin(nullptr, env, settings, [](TfmSetMargin& d) {
    d.rbPrinter2->click();
    d.edPrinter2->setText("Label printer");
    d.seMargin21->setValue(2);
    d.seMargin22->setValue(-1.5);
    return true;
  }));
  TSettings s;
  EXPECT_EQ(s.ReadString("ActivePrinter"), "Printer2");
  EXPECT_EQ(s.ReadString("Printer1"), "Printer 1");
  EXPECT_EQ(s.ReadString("Printer2"), "Label printer");
  EXPECT_DOUBLE_EQ(s.ReadReal("Printer2_LeftMargin"), 2);
  EXPECT_DOUBLE_EQ(s.ReadReal("Printer2_TopMargin"), -1.5);
  EXPECT_DOUBLE_EQ(s.ReadReal("Printer1_LeftMargin"), 0);
  EXPECT_EQ(env.ActivePrinter, "Printer2");
  EXPECT_DOUBLE_EQ(env.ActiveLeftMargin(), 2);
  EXPECT_DOUBLE_EQ(static_cast<double>(settings.PrintLeftAdjust), 2);
  EXPECT_DOUBLE_EQ(static_cast<double>(settings.PrintTopAdjust), -1.5);
}

// The test page's texts and lines; the lines lie 30 mm from the paper edges when no
// correction is needed and move with the correction.
TEST(MarginTestPage, TextsAndLinesSitWhereTheCorrectionPutsThem) {
  // Two cases: no correction, and left 2 with top -1.5. The page holds 19 objects, 17 of them with
  // text.
  const struct {
    double left, top;
  } cases[] = {{0, 0}, {2, -1.5}};
  for (const auto& c : cases) {
    TmcPreview preview;
    preview.Header.Visible = preview.Footer.Visible = false;
    RecordMarginTestPage(preview, c.left, c.top, 0.1);
    const QJsonArray objects = PageToJson(preview.Page(1))["objects"].toArray();
    ASSERT_EQ(objects.size(), 19);
    QStringList texts;
    for (const auto& o : objects)
      if (!o.toObject()["text"].toString().isEmpty()) texts << o.toObject()["text"].toString();
    ASSERT_EQ(texts.size(), 17);
    EXPECT_EQ(texts.first(), "It sets printer margins.");
    EXPECT_EQ(texts[6], "insert 2 in left margin,   (30.0 - 28.0 =  2.0) ");
    EXPECT_EQ(texts.last(), "2separate printers and select one of them depending on the need.");
    const QJsonObject first = objects[0].toObject();
    // The first text sits 40 mm in plus the correction, in hundredths. For left 2 that is (2 + 40)
    // x 100 = 4200. The top goes through Round before scaling.
    EXPECT_EQ(first["x1"].toInt(), static_cast<int>(std::lround((c.left + 40) * 100)));
    EXPECT_EQ(first["y1"].toInt(), static_cast<int>(Round(c.top + 40)) * 100);
    EXPECT_EQ(first["font"].toObject()["name"].toString(), "Times New Roman");
    EXPECT_EQ(objects[9].toObject()["y1"].toInt(), first["y1"].toInt() + 8600);  // "<TIP>"

    // 10 pixels a millimetre: the lines at 30 mm (+ correction), 160 and 170 mm long.
    const QImage img = DrawPageImage(preview, 1, 254);
    const int x = static_cast<int>(std::lround((30 + c.left) * 10)), y = static_cast<int>(std::lround((30 + c.top) * 10));
    EXPECT_TRUE(Dark(img, x + 100, y)) << c.left;
    EXPECT_TRUE(Dark(img, x + 1500, y)) << c.left;
    EXPECT_TRUE(Dark(img, x, y + 1600)) << c.left;
    EXPECT_TRUE(IsWhite(img, x + 100, y - 3));
    EXPECT_TRUE(IsWhite(img, x - 3, y + 100));
    // 1620 pixels is 162 mm along the top line, past its 160 mm length, so the check must find
    // white.
    EXPECT_TRUE(IsWhite(img, x + 1620, y));  // the line ends at 190 mm
  }
}

// "Test Print" sends the page through the printer path; a PDF printer stands in for the
// current printer. The lines lie 30 mm from the edges of the printed paper.
TEST_F(MarginWindow, TestPrintSendsThePageAndSaysSo) {
  TfmSetMargin dialog;
  dialog.Load(TmcMarginProfiles{});
  const QString pdf = tmp.File("margin.pdf");
  // The dialog's printer is sent to a PDF file, so Test Print writes a file that can be checked.
  dialog.Printer().setOutputFormat(QPrinter::PdfFormat);
  dialog.Printer().setOutputFileName(pdf);
  dialog.btTestPrint->click();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Information");
  EXPECT_EQ(boxes.boxes[0].text,
            "Test document has been printed. Adjust the margins with reference to the printed document.");
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_FALSE(TSettings().Exists("ActivePrinter"));  // nothing is saved
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
  QProcess p;
  p.start(pdftoppm, {"-r", "254", "-png", "-singlefile", pdf, tmp.File("margin")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QImage img(tmp.File("margin.png"));
  // A4 at 10 pixels a millimetre is 2100 x 2970. The default profiles carry no correction, so the
  // lines fall at pixel 300. One millimetre outside them, the page must be light.
  ASSERT_NEAR(img.width(), 2100, 1);  // A4 at 10 pixels a millimetre
  ASSERT_NEAR(img.height(), 2970, 1);
  EXPECT_TRUE(Dark(img, 800, 300));   // the top line at 30 mm
  EXPECT_TRUE(Dark(img, 300, 1200));  // the left line at 30 mm
  EXPECT_GT(img.pixelColor(800, 290).lightness(), 230);
  EXPECT_GT(img.pixelColor(290, 1200).lightness(), 230);
}

// tessary-batch writes the same test page, for the active profile or the one asked for, and
// a print job can take its correction from either profile.
TEST_F(MarginWindow, BatchTestPageAndProfileChoice) {
  {
    // The settings are written in their own scope, so the writer is gone before the runs read
    // them.
    TSettings s;
    s.WriteString("ActivePrinter", "Printer2");
    s.WriteReal("Printer2_LeftMargin", 2);
    s.WriteReal("Printer2_TopMargin", -1.5);
    s.WriteReal("Printer1_LeftMargin", 9);
  }
  QString err;
  // The run helper clears the collected errors, then calls the print job or the margin test page
  // job.
  auto run = [&](const QStringList& args, bool print = false) {
    err.clear();
    QTextStream stream(&err);
    return print ? RunPrintBatch(args, stream) : RunMarginTestBatch(args, stream);
  };
  // Without --margin-test the arguments are not a margin test job, so -1. A profile number of 3
  // returns 2, and so does a run without -o.
  EXPECT_EQ(run({"x.dgn", "-o", "a.pdf"}), -1);
  EXPECT_EQ(run({"--margin-test", "-o", tmp.File("bad.pdf"), "--profile", "3"}), 2);
  EXPECT_EQ(run({"--margin-test"}), 2);
  const QString pdf = tmp.File("test-page.pdf");
  ASSERT_EQ(run({"--margin-test", "-o", pdf}), 0) << err.toStdString();
  // With no --profile, the active profile Printer2 is used: left 2.0 and top -1.5.
  EXPECT_TRUE(err.contains("Margin test page for Printer 2: left 2.0 mm, top -1.5 mm")) << err.toStdString();
  ASSERT_EQ(run({"--margin-test", "-o", tmp.File("first.pdf"), "--profile", "1"}), 0);
  EXPECT_TRUE(err.contains("Printer 1: left 9.0 mm, top 0.0 mm")) << err.toStdString();

  TmcDesigner d;
  d.ApplySheet(Sheet3x8(), false);
  const QString design = tmp.File("sheet.dgn");
  ASSERT_TRUE(SaveToFile(d, design));
  // Dumps the pages of the saved sheet design, with cutting lines, to JSON. Returns the x1 of the
  // first object on page 1, in hundredths of a millimetre.
  auto firstX = [&](QStringList extra) {
    const QString out = tmp.File("dump.json");
    QStringList args{design, "--cutting-lines", "--dump-pages", "-o", out};
    args << extra;
    EXPECT_EQ(run(args, true), 0) << err.toStdString();
    QFile f(out);
    f.open(QIODevice::ReadOnly);
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    return root["pages"].toArray()[0].toObject()["objects"].toArray()[0].toObject()["x1"].toInt();
  };
  // The x1 of 700 gains the correction in hundredths: 2 mm from the active profile adds 200, and 9
  // mm from profile 1 adds 900.
  EXPECT_EQ(firstX({"--printer-adjust"}), 700 + 200);
  EXPECT_EQ(firstX({"--printer-adjust", "--profile", "1"}), 700 + 900);
  EXPECT_EQ(run({design, "--dump-pages", "--profile", "1"}, true), 2);  // only with --printer-adjust

  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
  QProcess p;
  p.start(pdftoppm, {"-r", "254", "-png", "-singlefile", pdf, tmp.File("page")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QImage img(tmp.File("page.png"));
  // The top line sits at 30 - 1.5 = 28.5 mm, which is 285 pixels. The left line sits at 30 + 2 =
  // 32 mm, which is 320 pixels. Pixel 300 must now be light.
  EXPECT_TRUE(Dark(img, 800, 285));   // 30 - 1.5 mm down
  EXPECT_TRUE(Dark(img, 320, 1200));  // 30 + 2 mm across
  EXPECT_GT(img.pixelColor(800, 300).lightness(), 230);
}
