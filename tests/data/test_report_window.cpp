// "Data Print" and its "Print Preview": from the data management window's command through the
// report window and the preview to the printed pages.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTableWidget>
#include <functional>

#include "data/Connection.h"
#include "data/ui/DataWindows.h"
#include "data/ui/fmPrintDataRange.h"
#include "print/ui/fmDataPreview.h"
#include "print/ui/fmDataPrintProg.h"
#include "support/DataDialogScript.h"
#include "support/DataSupport.h"
#include "support/ReportSupport.h"

using namespace mc;

namespace {


// Returns pdfinfo's standard output, or an empty string when it does not finish within 60 s; the
// test reads the document title from it.
QString PdfInfo(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {file});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Clicking a disabled widget does nothing in Qt, so the check turns a silently ignored click into
// a failure. An ASSERT in a helper only leaves the helper; the calling test goes on.
void Click(QWidget* w) {
  ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  QTest::mouseClick(w, Qt::LeftButton);
}

// Matches the whole item text and makes the first match current; sbAddField acts on the current
// item.
void Choose(QListWidget* list, const QString& text) {
  const auto items = list->findItems(text, Qt::MatchExactly);
  ASSERT_FALSE(items.isEmpty()) << text.toStdString();
  list->setCurrentItem(items.first());
}

// Each test gets its own file with 90 friends, every third one checked (30), and one checked
// colleague in Work, so the checked range holds 31 members.
class ReportWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    TmcFieldList fields;
    test::AddSampleFields(fields);
    path = user.Temp.File("book.mdb");
    ASSERT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
    // dm stays open after setup, and the windows read through its connData1; DataFileName names
    // the file they work on.
    dm.DataFileName = path;
    friends = test::AddGroup(dm.connData1, "Friends");
    work = test::AddGroup(dm.connData1, "Work");
    dm.connData1.BeginTransaction();
    for (int i = 1; i <= 90; ++i)
      test::AddMember(dm.connData1, friends, QStringLiteral("Friend %1").arg(i, 2, 10, QLatin1Char('0')),
                      QStringLiteral("Seoul %1").arg(i), i, i % 3 == 0);
    test::AddMember(dm.connData1, work, "Colleague", "Busan", 40, true);
    dm.connData1.Commit();
  }
  test::TDataUser user;
  // boxes records the message boxes raised during the test, so their text can be asserted; dialogs
  // answers modal dialogs by class name.
  TScopedMessages boxes;
  test::TDataDialogScript dialogs;
  TfmDM dm;
  QString path;
  int friends = 0, work = 0;
};

using TBookMembers = test::TReportTestMembers;

}  // namespace

// The user's job: "Data Print" in the data management window, two columns, a title, Preview
// (first page only), Print: the printed PDF holds every member of the current group in order.
TEST_F(ReportWindow, DataPrintThroughPreviewToPrintedPages) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "poppler-utils missing";
  TmcDataWindowRequest request;
  // Range kind 2 with the Friends group opens the window on that group, and the print dialog is
  // expected to start with "Group" chosen.
  request.RangeKind = 2;
  request.Group = friends;
  TfmInputData window(dm, request);
  window.show();
  window.Activate();
  ASSERT_EQ(window.Book().CurrentGroup(), friends);
  const QString pdf = user.Temp.File("report.pdf");
  bool previewed = false;
  // The handler drives the print range dialog when the data window opens it and returns the
  // dialog's own result. Everything the user does in the dialog happens inside it.
  dialogs.On("TfmPrintDataRange", [&](QDialog& d) {
    auto& w = static_cast<TfmPrintDataRange&>(d);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Data Print");
    EXPECT_TRUE(w.rbGroup->isChecked());
    EXPECT_EQ(w.cbPaperSize->currentText(), "A4");
    // Preview and Save stay disabled until a column is chosen.
    EXPECT_FALSE(w.btPreview->isEnabled());
    EXPECT_FALSE(w.btSave->isEnabled());
    EXPECT_TRUE(w.cbSinglePage->isChecked());
    // The member fields without the system columns, in table order.
    QStringList all;
    for (int i = 0; i < w.lbAllField->count(); ++i) all << w.lbAllField->item(i)->text();
    EXPECT_EQ(all, QStringList({"Name", "Address", "Age", "Birth", "Price", "Note", "Vip", "Rate"}));
    Choose(w.lbAllField, "Name");
    Click(w.sbAddField);
    // After "Name" is added, the current item moves on to the next field, so the second click adds
    // Address without choosing it.
    EXPECT_EQ(w.lbAllField->currentItem()->text(), "Address");  // the choice moves on
    Click(w.sbAddField);
    EXPECT_EQ(w.lbSelectedField1->count(), 2);
    EXPECT_TRUE(w.btPreview->isEnabled());
    // "Field Property": the Address column centred and wider.
    w.lbSelectedField2->setCurrentRow(1);
    EXPECT_EQ(w.edHeaderName->text(), "Address");
    w.edHeaderName->clear();
    QTest::keyClicks(w.edHeaderName, "Home address");
    w.seColumnWidth->setValue(80);
    Click(w.rbAlignCenter);
    EXPECT_EQ(w.Layout().Columns[1].ColumnHeaderName, "Home address");
    EXPECT_EQ(w.Layout().Columns[1].ColumnWidth, 80);
    EXPECT_EQ(w.Layout().Columns[1].Alignment, taCenter);
    EXPECT_EQ(w.Layout().Columns[1].ColumnHeaderAlignment, taCenter);
    w.edTitle->clear();
    QTest::keyClicks(w.edTitle, "Friends");
    EXPECT_EQ(w.Layout().Info.Title, "Friends");

    // Registered inside the first handler, so it is in place before btPreview opens the preview.
    dialogs.On("TfmDataPreview", [&](QDialog& pd) {
      auto& p = static_cast<TfmDataPreview&>(pd);
      p.show();
      previewed = true;
      // Only the first page was recorded.
      EXPECT_EQ(p.Preview().PageCount(), 1);
      EXPECT_EQ(p.statusBar->currentMessage(), "Page: 1 of 1");
      // At page 1 of 1, both the previous-page and next-page pictures are covered.
      EXPECT_TRUE(p.CoverShown(p.imgPre));
      EXPECT_TRUE(p.CoverShown(p.imgNext));
      EXPECT_FALSE(p.actNextPage->isEnabled());
      EXPECT_TRUE(p.btZoomToFit->isChecked());
      // Zooming in leaves zoom-to-fit mode.
      Click(p.btnZPlus);
      EXPECT_FALSE(p.btZoomToFit->isChecked());
      // The printer is pointed at a PDF file so the printed pages can be read back after the
      // dialogs close.
      p.Printer().setOutputFormat(QPrinter::PdfFormat);
      p.Printer().setOutputFileName(pdf);
      Click(p.btPrint);
      EXPECT_FALSE(p.isVisible());
      // Printing recorded every page again.
      EXPECT_EQ(p.Preview().PageCount(), 2);
      EXPECT_EQ(p.Preview().Title, "Kalbrix Report [Friends]");
      return p.result();
    });
    // Printing happened inside the preview, so cancelling the range dialog afterwards leaves the
    // PDF in place.
    Click(w.btPreview);
    Click(w.btCancel);
    return w.result();
  });
  // The click runs both handlers. previewed proves the preview was opened, and boxes proves no
  // message box came up.
  Click(window.DataPrintButton);
  ASSERT_TRUE(previewed);
  EXPECT_TRUE(boxes.boxes.empty());
  const QString text = test::PdfText(pdf);
  // Each name is searched from the start, and at = -1 lets the first hit be at position 0.
  // Positions must strictly rise, so the friends appear in member order.
  qsizetype at = -1;
  for (int i = 1; i <= 90; ++i) {
    const qsizetype next = text.indexOf(QStringLiteral("Friend %1").arg(i, 2, 10, QLatin1Char('0')));
    ASSERT_GT(next, at) << i;
    at = next;
  }
  // Colleague is in the Work group, outside the printed range.
  EXPECT_FALSE(text.contains("Colleague"));
  // The renamed header and the page header appear once on each of the two pages.
  EXPECT_EQ(text.count("Home address"), 2);
  EXPECT_EQ(text.count("Kalbrix Report"), 2);  // the page header on both pages
  EXPECT_TRUE(text.contains("Page 2 / 2,"));
  // The document title also lands in the PDF metadata.
  EXPECT_TRUE(PdfInfo(pdf).contains("Kalbrix Report [Friends]"));
}

// The dialog is built directly over a source with range kind 1, the checked members, which starts
// it on rbSelect. The temp folder serves as the template folder.
TEST_F(ReportWindow, RangesColumnsTemplatesAndEnablingRules) {
  TmcMemberTable shown(&dm.connData1);
  shown.SetIndexFieldNames("[Name] DESC");
  shown.Open();
  const TBookMembers members(shown, friends, 1);
  TfmPrintDataRange w(members, nullptr, user.Temp.Path());
  w.show();
  EXPECT_TRUE(w.rbSelect->isChecked());
  // The same field twice; "<" removes the chosen one and keeps the choice in place.
  for (const char* f : {"Name", "Age", "Name"}) {
    Choose(w.lbAllField, f);
    Click(w.sbAddField);
  }
  ASSERT_EQ(w.Layout().Columns.size(), 3u);
  // Removing the last row moves the choice to the row that is now last (1), and the property list
  // follows.
  w.lbSelectedField1->setCurrentRow(2);
  Click(w.sbRemoveField);
  ASSERT_EQ(w.Layout().Columns.size(), 2u);
  EXPECT_EQ(w.lbSelectedField1->currentRow(), 1);
  EXPECT_EQ(w.lbSelectedField2->count(), 2);
  // Property controls are disabled while no column is chosen.
  w.lbSelectedField2->setCurrentRow(-1);
  EXPECT_FALSE(w.edHeaderName->isEnabled());
  EXPECT_FALSE(w.btColumnFont->isEnabled());
  // Unchecking "Print header" disables its controls.
  w.cbHeaderVisible->setChecked(false);
  EXPECT_FALSE(w.Layout().Info.HeaderVisible);
  EXPECT_FALSE(w.edHeaderCaption->isEnabled());
  EXPECT_FALSE(w.seHeaderDistance->isEnabled());
  // Hiding the header leaves the footer controls enabled.
  EXPECT_TRUE(w.edFooterCaption->isEnabled());
  Click(w.rbFooterAlignRight);
  EXPECT_EQ(w.Layout().Info.FooterAlignment, taRightJustify);
  // Each control writes straight into Layout(): paper size, orientation (1 is landscape) and
  // margins.
  w.cbPaperSize->setCurrentText("Letter");
  EXPECT_EQ(w.Layout().Info.PaperSize, TmcPaperSize::Letter);
  Click(w.rbLandscape);
  EXPECT_EQ(w.Layout().Info.Orientation, 1);
  w.seLeftMargin->setValue(12.5);
  EXPECT_EQ(w.Layout().Info.LeftMargin, 12.5L);
  // Fonts through the one font dialog.
  w.ChooseFont = [](TmcReportFont& f, QWidget*) {
    f.Name = "Arial";
    f.Size = 20;
    return true;
  };
  Click(w.btColumnHeaderFont);
  EXPECT_EQ(w.Layout().Info.ColumnHeaderFont.Size, 20);

  // Save, clear, open: everything comes back; the first column is chosen.
  const QString file = user.Temp.File("mine");
  // The chooser returns a name without extension, and saving appends ".dgp"; opening below gets
  // the full name.
  w.ChooseTemplateFile = [&](QWidget*, bool) { return file; };
  Click(w.btSave);
  ASSERT_TRUE(QFile::exists(file + ".dgp"));
  const TmcReportLayout saved = w.Layout();
  // Removing all columns disables Preview and Save again.
  Click(w.sbRemoveFieldAll);
  EXPECT_FALSE(w.btPreview->isEnabled());
  EXPECT_FALSE(w.btSave->isEnabled());
  w.ChooseTemplateFile = [&](QWidget*, bool) { return file + ".dgp"; };
  Click(w.btOpen);
  // Opening restores the whole layout, and the controls show it again.
  EXPECT_EQ(w.Layout(), saved);
  EXPECT_EQ(w.lbSelectedField2->currentRow(), 0);
  EXPECT_EQ(w.cbPaperSize->currentText(), "Letter");
  EXPECT_TRUE(w.rbLandscape->isChecked());
  EXPECT_FALSE(w.cbHeaderVisible->isChecked());
  EXPECT_DOUBLE_EQ(w.seLeftMargin->value(), 12.5);

  // A template that stops at a bad value: what was read shows, with the reason.
  QFile bad(user.Temp.File("bad.dgp"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("Title=Half\r\nFieldName=Zip\r\nFontSize=big\r\n");
  bad.close();
  w.ChooseTemplateFile = [&](QWidget*, bool) { return user.Temp.File("bad.dgp"); };
  Click(w.btOpen);
  EXPECT_EQ(w.edTitle->text(), "Half");
  EXPECT_EQ(w.lbSelectedField1->count(), 1);
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_TRUE(boxes.boxes.back().text.contains("'big' is not a valid integer value"));

  // The checked members in the order the address book window shows (names descending).
  ASSERT_TRUE(w.ApplyMemberRange());
  EXPECT_EQ(w.tbMember().RecordCount(), 31);
  w.tbMember().First();
  EXPECT_EQ(w.tbMember().DisplayText("Name"), "Friend 90");
}

// Row takes the page, the record and the record count, and returns false once aborted. Closing is
// refused before the abort, so the window stays visible.
TEST_F(ReportWindow, ProgressWindowStopsAndRefusesToClose) {
  TfmDataPrintProg progress;
  progress.show();
  EXPECT_EQ(progress.windowTitle(), "Preview");
  EXPECT_TRUE(progress.Row(1, 1, 10));
  EXPECT_EQ(progress.lbProgress->text(), "Page : 1, Record : 1/10 Progress...");
  progress.close();
  EXPECT_TRUE(progress.isVisible());
  progress.btAbort->click();
  EXPECT_FALSE(progress.btAbort->isEnabled());
  EXPECT_FALSE(progress.Row(1, 2, 10));
}

// A new preview already holds one page, so two NewPage calls make three; FirstPage goes back to
// page 1 before showing.
TEST_F(ReportWindow, PreviewNavigationFollowsThePageOnView) {
  TfmDataPreview p;
  TmcPreview& preview = p.Preview();
  preview.NewPage();
  preview.NewPage();
  preview.FirstPage();
  p.show();
  EXPECT_EQ(p.statusBar->currentMessage(), "Page: 1 of 3");
  EXPECT_TRUE(p.CoverShown(p.imgPre));
  EXPECT_FALSE(p.CoverShown(p.imgNext));
  EXPECT_FALSE(p.actFirstPage->isEnabled());
  EXPECT_TRUE(p.actLastPage->isEnabled());
  Click(p.btNextPage);
  EXPECT_EQ(p.statusBar->currentMessage(), "Page: 2 of 3");
  // On a middle page, neither picture is covered.
  EXPECT_FALSE(p.CoverShown(p.imgPre));
  EXPECT_FALSE(p.CoverShown(p.imgNext));
  p.actLastPage->trigger();
  EXPECT_TRUE(p.CoverShown(p.imgNext));
  EXPECT_FALSE(p.actNextPage->isEnabled());
  EXPECT_TRUE(p.actPrevPage->isEnabled());
  EXPECT_GE(p.minimumWidth(), 610);
}

// The catalog's ready-made templates: every TA340 row names a template and a picture of the
// template folder; each template reads without a fault, keeps its bytes when saved again, and
// "Apply" on "Return Address" loads it into the window.
TEST_F(ReportWindow, ShippedTemplatesApplyFromTheReturnAddressPage) {
  ASSERT_TRUE(dm.OpenCatalog());
  const QString folder = test::BuildFolder() + "Template/";
  const std::vector<TmcReportTemplateRow> rows = ReadReportTemplateRows(&dm.connKalBrix);
  ASSERT_GE(rows.size(), 4u);
  for (const TmcReportTemplateRow& t : rows) {
    SCOPED_TRACE(t.Name.toStdString());
    EXPECT_FALSE(t.Description.isEmpty());
    EXPECT_FALSE(QImage(folder + t.Picture).isNull());
    QFile f(folder + t.File);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    TmcReportLayout layout;
    // Each template must parse, have at least four columns, and write back to the very bytes it
    // was read from.
    EXPECT_TRUE(ReadReportTemplate(bytes, layout).Ok);
    EXPECT_GE(layout.Columns.size(), 4u);
    EXPECT_EQ(WriteReportTemplate(layout), bytes);
  }
  TmcMemberTable shown(&dm.connData1);
  shown.Open();
  const TBookMembers members(shown, friends, 3);
  TfmPrintDataRange w(members, &dm.connKalBrix, folder);
  w.show();
  // The grid shows one row per catalog row, in the order read.
  ASSERT_EQ(w.dgTemplate->rowCount(), static_cast<int>(rows.size()));
  EXPECT_EQ(w.dgTemplate->item(0, 0)->text(), rows[0].Name);
  // Row 3 is the fourth catalog template. Applying it switches to landscape, puts its first field
  // first and enables Preview.
  w.dgTemplate->setCurrentCell(3, 0);
  ASSERT_TRUE(w.btApplyTemplate->isEnabled());
  Click(w.btApplyTemplate);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(w.rbLandscape->isChecked());
  EXPECT_EQ(w.lbSelectedField1->item(0)->text(), QString::fromUtf8("발송이름"));
  EXPECT_TRUE(w.btPreview->isEnabled());
  // A row whose file is missing cannot be applied.
  TfmPrintDataRange elsewhere(members, &dm.connKalBrix, user.Temp.Path());
  EXPECT_FALSE(elsewhere.btApplyTemplate->isEnabled());
}
