// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's Database menu on data files: open with conversion through the real
// conversion window, recent data files, new with the timestamped copy, close, save as,
// save as text and the record search.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtCore/QJsonArray>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>

#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "data/Conversion.h"
#include "foreign/ForeignData.h"
#include "data/ui/DataFileWindows.h"
#include "designer/MCDesigner.h"
#include "objects/MCLabel.h"
#include "print/mcPageDump.h"
#include "print/mcPrintEngine.h"
#include "print/ui/fmPreview.h"
#include "print/ui/fmPrintRange.h"
#include "support/TestSupport.h"

using namespace mc;
using mc::test::FindAction;

namespace {

// Keeps settings in a per-test user scope, puts files in a temporary folder, and records boxes.
// saved copies the global DataFileUi hooks when the fixture is built, and TearDown puts them back,
// so hooks set by one test never reach the next.
class MainWindowData : public ::testing::Test {
 protected:
  void SetUp() override { InstallShippedDatabases(test::BuildFolder()); }
  void TearDown() override { DataFileUi() = saved; }
  // The DataFileUi hooks are set after the window exists. A test may still replace any of them
  // afterwards, as the encoding test does with ChooseTable.
  std::unique_ptr<TfmMain> Start() {
    auto w = std::make_unique<TfmMain>();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The data management window goes on to labelling with the range it was given.
    DataFileUi().ShowDataWindow = [](TfmDM&, const TmcDataWindowRequest& request) {
      TmcDataWindowResult result;
      result.RangeKind = request.RangeKind;
      result.IndexFields = request.IndexFields;
      return result;
    };
    // The conversion window runs for real; the dialogs answer from the test.
    DataFileUi().ChooseTarget = [](const QString&, const QString& proposed, auto&&...) { return proposed; };
    DataFileUi().ChooseTable = [](TmcConnection& source, const QString& type, QString& table, TmcFieldList& fields) {
      table = ConvertibleTables(source.Reader(), type).value(0);
      FillConversionFields(source.Reader().Fields(table), fields);
      return true;
    };
    return w;
  }
  // Returns the full path inside the temporary folder, so tests can hand it to hooks and compare
  // it with the names the window reports.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = temp.File(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }
  test::TIsolatedUser user;
  test::TTempFolder temp;
  TScopedMessages boxes;
  TmcDataFileUi saved = DataFileUi();
};

}  // namespace

TEST_F(MainWindowData, OpenConvertsACsvFileAndOpensItsMembers) {
  auto w = Start();
  EXPECT_EQ(FindAction(*w, "DataOpenCmd")->text(), "Open(&O)...");
  EXPECT_FALSE(FindAction(*w, "DataCloseCmd")->isEnabled());
  EXPECT_FALSE(FindAction(*w, "DataSaveAsCmd")->isEnabled());
  const QString csv = Write("people.csv", "Name,City\r\nKim,Seoul\r\nLee,Busan\r\nPark,Daegu\r\n");
  QString filter;
  // The hook checks the dialog title, keeps the filter for the check below, and returns the CSV.
  w->ChooseDataOpenFile = [&](const QString& title, const QString&, const QString& f) {
    EXPECT_EQ(title, "Open");
    filter = f;
    return csv;
  };
  // Yes to the conversion question writes people.mdb beside the CSV. The recent list then holds
  // the CSV path, while the data module holds the converted name.
  boxes.AnswerYes();
  FindAction(*w, "DataOpenCmd")->trigger();
  EXPECT_TRUE(filter.startsWith("All Supported Files (*.mdb;*.xls;*.dbf ...)|*.mdb;*.accdb;*.xls;*.xlsx;*.ods;*.db;*.dbf;"
                                "*.csv;*.tsv;*.txt;*.vcf|"));
  ASSERT_TRUE(w->DataModule().tbActiveMember.Active());
  EXPECT_EQ(w->DataModule().DataFileName, temp.File("people.mdb"));
  EXPECT_EQ(w->StatusText(1), "Current Data: 1 / 3");
  EXPECT_EQ(w->RecentDataFiles().Files().value(0), csv);
  EXPECT_TRUE(FindAction(*w, "DataCloseCmd")->isEnabled());
  EXPECT_TRUE(FindAction(*w, "DataSaveAsTextCmd")->isEnabled());
  EXPECT_TRUE(FindAction(*w, "DataRandomCmd")->isEnabled());
  EXPECT_EQ(boxes.boxes.back().text, "It successfully completed data conversion.");

  // Random Record: the search window finds "Park".
  w->ShowDataSearch = [](QDialog& dialog) {
    auto* search = static_cast<TfrmDataSearch*>(&dialog);
    search->Keyword->setText("Pa");
    search->FindButton->click();
  };
  FindAction(*w, "DataRandomCmd")->trigger();
  EXPECT_EQ(w->DataModule().tbActiveMember.DisplayText("Name"), "Park");

  // Save As Text: the grid's rows into a CSV file.
  ExportSaveDialog() = [&](const QString& proposed, const QString&, const QString& f) {
    EXPECT_TRUE(proposed.endsWith("/people.csv")) << proposed.toStdString();
    EXPECT_EQ(f, "Text files (*.csv)|*.csv|All files (*.*)|*.*");
    return temp.File("export.csv");
  };
  FindAction(*w, "DataSaveAsTextCmd")->trigger();
  QFile exported(temp.File("export.csv"));
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  // The exported file quotes every field and ends each row with CRLF, with the header first and
  // the rows in record order.
  EXPECT_EQ(exported.readAll(), "\xEF\xBB\xBF\"Name\",\"City\"\r\n\"Kim\",\"Seoul\"\r\n\"Lee\",\"Busan\"\r\n\"Park\",\"Daegu\"\r\n");

  // Save as: the same name is refused, another name gets a copy.
  w->ChooseDataSaveFile = [&](auto&&...) { return w->DataModule().DataFileName; };
  FindAction(*w, "DataSaveAsCmd")->trigger();
  EXPECT_EQ(boxes.boxes.back().text, "It has the same name as the original file. Please do it again.");
  w->ChooseDataSaveFile = [&](auto&&...) { return temp.File("copy.mdb"); };
  FindAction(*w, "DataSaveAsCmd")->trigger();
  EXPECT_TRUE(TfmDM::IsOwnFormatFile(temp.File("copy.mdb")));
  EXPECT_EQ(w->DataModule().DataFileName, temp.File("people.mdb"));

  // Close File.
  FindAction(*w, "DataCloseCmd")->trigger();
  EXPECT_FALSE(w->DataModule().tbActiveMember.Active());
  EXPECT_EQ(w->StatusText(1), "Current Data : 0 / 0");
  EXPECT_FALSE(FindAction(*w, "DataCloseCmd")->isEnabled());
  EXPECT_TRUE(w->Designer()->Modified());
}

TEST_F(MainWindowData, MissingRecentDataFileIsRemoved) {
  auto w = Start();
  const QString csv = Write("gone.csv", "Name\nKim\n");
  w->ChooseDataOpenFile = [&](auto&&...) { return csv; };
  // No to the conversion question still records the CSV in the recent list. After the file is
  // deleted, OpenRecentData reports it and drops the entry.
  boxes.AnswerNo();  // do not convert
  FindAction(*w, "DataOpenCmd")->trigger();
  ASSERT_EQ(w->RecentDataFiles().Files().value(0), csv);
  QFile::remove(csv);
  w->OpenRecentData(csv);
  EXPECT_EQ(boxes.boxes.back().text, "It can not find the " + csv + " file.");
  EXPECT_FALSE(w->RecentDataFiles().Files().contains(csv));
}

TEST_F(MainWindowData, NewKeepsACopyOfTheFileItReplaces) {
  auto w = Start();
  const QString path = Write("data.mdb", "old data");
  w->ChooseDataSaveFile = [&](const QString& title, auto&&...) {
    EXPECT_EQ(title, "New");
    return path;
  };
  w->AskNewFields = [](TmcFieldList& fields) {
    fields.Add(TmcFieldInfo{"Name", "VARCHAR", 30});
    fields.Add(TmcFieldInfo{"Zip", "VARCHAR", 10});
    return true;
  };
  // The target already exists. Yes to the replace question moves the old bytes into a copy named
  // data_ plus eight characters, then creates an own-format file with the two fields from
  // AskNewFields.
  boxes.AnswerYes();
  FindAction(*w, "DataNewCmd")->trigger();
  EXPECT_EQ(boxes.boxes[0].text,
            "There already exists " + path + " file. Do you want to change the existion file to this?");
  const QStringList backups = QDir(temp.Path()).entryList({"data_????????.mdb"});
  ASSERT_EQ(backups.size(), 1);
  QFile backup(temp.File(backups[0]));
  ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
  EXPECT_EQ(backup.readAll(), "old data");
  EXPECT_TRUE(TfmDM::IsOwnFormatFile(path));
  EXPECT_TRUE(w->DataModule().tbActiveMember.Active());
  EXPECT_EQ(w->RecentDataFiles().Files().value(0), path);
}

// An export in a Western code page through Database → Open: the table chooser shows the
// encoding the bytes suggest, the user picks ISO-8859-15 with the keyboard (whose byte A4 is
// "€", not "¤"), converts through the real conversion window, and the labels print the
// names and prices as the file meant them.
TEST_F(MainWindowData, ATextFileIsReadInTheEncodingChosenConvertedAndPrinted) {
  auto w = Start();
  const QString csv = Write("prices.txt", "sep=;\r\nName;Price\r\nFran\xE7ois;10 \xA4\r\nJos\xE9;20 \xA4\r\n");
  w->ChooseDataOpenFile = [&](auto&&...) { return csv; };
  bool chosen = false;
  // This replaces the fixture's ChooseTable with the real chooser dialog, so its encoding list,
  // grid preview and field list all run. The chooser's table and fields are copied out as the
  // conversion's answer.
  DataFileUi().ChooseTable = [&](TmcConnection& source, const QString& type, QString& table, TmcFieldList& fields) {
    TfrmSelectConverted chooser(source, type, w.get());
    chooser.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    EXPECT_TRUE(chooser.EncodingList->isVisible());
    EXPECT_EQ(chooser.EncodingList->currentText(), "Western European (Windows-1252) (detected)");
    EXPECT_EQ(chooser.Grid->item(0, 0)->text(), "François");
    EXPECT_EQ(chooser.Grid->item(0, 1)->text(), "10 ¤");
    chooser.EncodingList->setFocus();
    const int wanted = chooser.EncodingList->findData("ISO-8859-15");
    // Down-key presses step the combo box to the wanted entry. The loop stops after 40 presses in
    // case the index stops moving.
    for (int i = 0; i < 40 && chooser.EncodingList->currentIndex() < wanted; ++i)
      QTest::keyClick(chooser.EncodingList, Qt::Key_Down);
    EXPECT_EQ(chooser.EncodingList->currentText(), "Western European (ISO-8859-15)");
    EXPECT_EQ(chooser.Grid->item(0, 1)->text(), "10 €");
    EXPECT_EQ(chooser.Grid->item(1, 0)->text(), "José");
    EXPECT_EQ(chooser.FieldList->count(), 2);
    QTest::mouseClick(chooser.ConversionButton, Qt::LeftButton);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    table = chooser.Table();
    for (int i = 0; i < chooser.Fields().Count(); ++i) fields.Add(*chooser.Fields().Items(i));
    chosen = true;
    return true;
  };
  boxes.AnswerYes();
  FindAction(*w, "DataOpenCmd")->trigger();
  ASSERT_TRUE(chosen);
  ASSERT_TRUE(w->DataModule().tbActiveMember.Active());
  EXPECT_EQ(w->DataModule().DataFileName, temp.File("prices.mdb"));
  EXPECT_EQ(boxes.boxes.back().text, "It successfully completed data conversion.");

  // Two data fields on the label, one label per record.
  TmcDesigner* d = w->Designer();
  // Two data fields, at heights 2 and 12, are bound to Name and Price.
  for (const char* column : {"Name", "Price"}) {
    auto* field = static_cast<TMCData*>(d->CreateObject(otData));
    field->SetObjectBounds(2, column == QLatin1String("Name") ? 2 : 12, 60, 8);
    field->SetDataField(QString::fromLatin1(column));
    field->Show();
  }
  // Choosing the data option in the print range window prints one label per record, so the preview
  // holds both records' texts.
  w->ShowPrintRangeWindow = [](TfmPrintRange& range) {
    range.rbData->click();
    return true;
  };
  ASSERT_TRUE(w->FilePrintRange());
  QStringList texts;
  // PageToJson lists page 1's objects in order; objects with empty text are skipped.
  w->ShowPreviewWindow = [&](TfmPreview& p) {
    for (const auto& o : PageToJson(p.Preview().Page(1))["objects"].toArray())
      if (!o.toObject()["text"].toString().isEmpty()) texts << o.toObject()["text"].toString();
  };
  ASSERT_TRUE(w->FilePreview());
  EXPECT_EQ(texts, (QStringList{"François", "10 €", "José", "20 €"}));
}

// Opening a data file makes the design print one label per record and names the file in
// the design (modified); closing it goes back to counting labels.
TEST_F(MainWindowData, OpeningADataFilePrintsOneLabelPerRecord) {
  auto w = Start();
  TmcDesigner* d = w->Designer();
  ASSERT_TRUE(d->HasDesign());
  auto* field = static_cast<TMCData*>(d->CreateObject(otData));
  field->SetObjectBounds(2, 2, 40, 6);
  field->Show();
  // The flag is reset so the check after opening shows that opening the data file itself marks the
  // design modified.
  d->SetModified(false);
  const QString csv = Write("people.csv", "Name,City\r\nKim,Seoul\r\nLee,Busan\r\nPark,Daegu\r\n");
  w->ChooseDataOpenFile = [&](auto&&...) { return csv; };
  boxes.AnswerYes();
  FindAction(*w, "DataOpenCmd")->trigger();
  ASSERT_TRUE(w->DataModule().tbActiveMember.Active());
  EXPECT_TRUE(d->Modified());
  // PrintUnit is 3 while a table is open and goes back to 1 after Close.
  EXPECT_EQ(w->PrintSettings().PrintUnit, 3);
  field->SetDataField("Name");

  // Collects the text of every object on every preview page, through the preview hook.
  auto printedTexts = [&] {
    QStringList texts;
    w->ShowPreviewWindow = [&](TfmPreview& preview) {
      for (int p = 0; p < preview.Preview().PageCount(); ++p) {
        const QJsonObject page = PageToJson(preview.Preview().Page(p));
        for (const QJsonValue o : page["objects"].toArray())
          if (o.toObject().contains("text")) texts << o.toObject()["text"].toString();
      }
    };
    EXPECT_TRUE(w->FilePreview());
    return texts;
  };
  EXPECT_EQ(printedTexts(), QStringList({"Kim", "Lee", "Park"}));

  FindAction(*w, "DataCloseCmd")->trigger();
  EXPECT_EQ(w->PrintSettings().PrintUnit, 1);
  EXPECT_EQ(printedTexts().size(), 1);  // one label, not "Data file is not open."
  for (const auto& b : boxes.boxes) EXPECT_NE(b.text, "Data file is not open.");
}

// "Save As Text(Excel) File(&X)..." through the save dialog itself: the dialog says that
// formulas are quoted; left as it is, values a spreadsheet would run get a leading "'"; with
// its check box ticked they are written as they are.
TEST_F(MainWindowData, TheExportQuotesFormulasUnlessTheDialogAsksForPlainValues) {
  auto w = Start();
  // Values begin with =, @, - and +. By default the =, @ and + values gain a leading apostrophe,
  // while -5 is written as it is.
  const QString csv = Write("sums.csv", "Name,City\r\n=1+1,@home\r\n-5,+49 30\r\nKim,Seoul\r\n");
  w->ChooseDataOpenFile = [&](auto&&...) { return csv; };
  boxes.AnswerYes();
  FindAction(*w, "DataOpenCmd")->trigger();
  ASSERT_TRUE(w->DataModule().tbActiveMember.Active());
  QString chosen;
  // RunExportSaveDialog shows the real file dialog, and the timer below answers it.
  ExportSaveDialog() = [&](const QString& proposed, const QString& folder, const QString& filter) {
    chosen = RunExportSaveDialog(proposed, folder, filter);
    return chosen;
  };
  ExportWritesPlainValues() = false;
  const QString out = temp.File("export.csv");
  QString note;
  // The 50 ms single-shot fires inside the modal dialog's event loop. It reads the note label,
  // sets the check box to the wanted state, types the path and accepts the dialog.
  auto answerDialog = [&](bool tickPlain) {
    QTimer::singleShot(50, [&, tickPlain] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(top);
        if (!dialog || !dialog->isVisible()) continue;
        auto* label = dialog->findChild<QLabel*>("lbFormulaNote");
        note = label ? label->text() : QString();
        auto* plain = dialog->findChild<QCheckBox*>("cbPlainValues");
        if (plain && plain->isChecked() != tickPlain) QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(5, plain->height() / 2));
        // Typed into the name field, as a user does.
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(out);
        QMetaObject::invokeMethod(dialog, "accept");
      }
    });
  };
  answerDialog(false);
  FindAction(*w, "DataSaveAsTextCmd")->trigger();
  EXPECT_TRUE(note.contains("leading '")) << note.toStdString();
  EXPECT_EQ(chosen, out);
  QFile exported(out);
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  EXPECT_EQ(exported.readAll(),
            "\xEF\xBB\xBF\"Name\",\"City\"\r\n\"'=1+1\",\"'@home\"\r\n\"-5\",\"'+49 30\"\r\n\"Kim\",\"Seoul\"\r\n");
  exported.close();
  // The second export writes to the same file, so Yes answers the replace question.
  boxes.AnswerYes();  // replace the file
  answerDialog(true);
  FindAction(*w, "DataSaveAsTextCmd")->trigger();
  // Ticking the box sets the global ExportWritesPlainValues, which is reset at the end so later
  // exports quote again.
  EXPECT_TRUE(ExportWritesPlainValues());
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  EXPECT_EQ(exported.readAll(),
            "\xEF\xBB\xBF\"Name\",\"City\"\r\n\"=1+1\",\"@home\"\r\n\"-5\",\"+49 30\"\r\n\"Kim\",\"Seoul\"\r\n");
  ExportWritesPlainValues() = false;
}
