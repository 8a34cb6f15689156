// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>

#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/HelpPages.h"
#include "app/ui/MainCommands.h"
#include "app/ui/MainWindow.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCDesignerView.h"
#include "page/mcPreview.h"
#include "print/ui/fmPreview.h"
#include "support/PrintSupport.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {

// The help pages in the source tree. The path already ends in "/", so page names are appended
// directly.
QString SourceHelp() { return QStringLiteral(TESSARY_SOURCE_DIR "/help/"); }

// Returns an empty string when the file is missing, which the link check treats as a broken
// target.
QString ReadText(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// Every page listed for a window must exist, and every .html page must carry a licence tag. Every
// relative link must lead to an existing page and, when it has an anchor, to an element with that
// id.
TEST(HelpPages, EveryWindowsPageAndEveryLinkExists) {
  for (const QString& page : HelpPagesOfWindows()) EXPECT_TRUE(QFileInfo(SourceHelp() + page).isFile()) << page.toStdString();
  // Every link between the pages leads to a page and, with an anchor, to its place.
  const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)(?:#([^\"]+))?\""));
  for (const QString& name : QDir(SourceHelp()).entryList({"*.html"})) {
    const QString text = ReadText(SourceHelp() + name);
    EXPECT_TRUE(text.contains("SPDX-License-Identifier")) << name.toStdString();
    for (auto m = link.globalMatch(text); m.hasNext();) {
      const auto hit = m.next();
      const QString target = ReadText(SourceHelp() + hit.captured(1));
      EXPECT_FALSE(target.isEmpty()) << name.toStdString() << " -> " << hit.captured(1).toStdString();
      if (!hit.captured(2).isEmpty()) {
        EXPECT_TRUE(target.contains("id=\"" + hit.captured(2) + "\""))
            << name.toStdString() << " -> " << hit.captured(0).toStdString();
      }
    }
  }
}

TEST(HelpPages, TheMainWindowsPageListsEveryCommand) {
  const QString page = ReadText(SourceHelp() + "main.html");
  ASSERT_FALSE(page.isEmpty());
  for (const TCommandRow& row : CommandRows()) {
    // Captions are matched with their '&' markers removed and HTML-escaped, the form in which they
    // would appear in the page source.
    QString caption = QString::fromUtf8(row.Caption).remove('&').toHtmlEscaped();
    EXPECT_TRUE(page.contains(caption)) << row.Name << ": " << caption.toStdString();
  }
  // The batch page must also mention every command-line option listed below.
  const QString batch = ReadText(SourceHelp() + "batch.html");
  for (const char* command : {"--dump", "--resave", "--margin-test", "--symbol", "--barcode", "--import-templates",
                              "--convert", "--export-csv", "--help", "--version"})
    EXPECT_TRUE(batch.contains(command)) << command;
}

// OpenUrl is replaced with a recorder that returns true, so the tests see which pages would open
// without launching anything. TScopedMessages collects any message boxes shown.
class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseDefaultAddressSheet();
    w = std::make_unique<TfmMain>();
    w->OpenUrl = [this](const QUrl& url) {
      opened << url;
      return true;
    };
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QApplication::setActiveWindow(w.get());
  }
  // Marks the design unmodified before the window is destroyed.
  void TearDown() override { w->Designer()->SetModified(false); }

  test::TIsolatedUser user;
  TScopedMessages boxes;
  std::unique_ptr<TfmMain> w;
  QList<QUrl> opened;
};

// The two menu commands and F1 in the designer open the index, keywords and main pages, in that
// order. Each page must exist in the build's help folder, and no message box may appear.
TEST_F(HelpWindowTest, HelpMenuAndF1OpenThePagesOfTheInstalledHelpFolder) {
  // The build folder is where the program finds its shipped data while developing.
  EXPECT_EQ(w->HelpFolder, test::BuildFolder() + "help/");
  ASSERT_TRUE(test::FindAction(*w, "HelpContentsCmd")->isEnabled());
  test::FindAction(*w, "HelpContentsCmd")->trigger();
  test::FindAction(*w, "HelpIndexCmd")->trigger();
  QTest::keyClick(w->DesignerView(), Qt::Key_F1);
  ASSERT_EQ(opened.size(), 3);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(w->HelpFolder + "index.html"));
  EXPECT_EQ(opened[1], QUrl::fromLocalFile(w->HelpFolder + "keywords.html"));
  EXPECT_EQ(opened[2], QUrl::fromLocalFile(w->HelpFolder + "main.html"));
  for (const QUrl& url : opened) EXPECT_TRUE(QFileInfo(url.toLocalFile()).isFile()) << url.toString().toStdString();
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(HelpWindowTest, F1InAModalWindowOpensThatWindowsPage) {
  bool seen = false;
  // The timer fires once the dialog's modal loop is running. ASSERT_TRUE only leaves the lambda,
  // which is why seen is checked after trigger returns. Rejecting the dialog lets the trigger call
  // return.
  QTimer::singleShot(100, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(dialog);
    seen = true;
    QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(focus, Qt::Key_F1);
    if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
  });
  test::FindAction(*w, "EnvironmentOptionsCmd")->trigger();
  ASSERT_TRUE(seen);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(w->HelpFolder + "options.html"));
}

// A widget with no page of its own, a null pointer and a child widget all fall back to index.html.
TEST(HelpPages, WindowsWithoutAPageOfTheirOwnOpenTheContents) {
  QWidget plain;
  EXPECT_EQ(HelpPageOf(&plain), "index.html");
  EXPECT_EQ(HelpPageOf(nullptr), "index.html");
  QWidget child(&plain);
  EXPECT_EQ(HelpPageOf(&child), "index.html");
}

TEST_F(HelpWindowTest, TheAboutWindowNamesTheLicenceAndTheCatalogsOrigin) {
  QString build, license;
  // The labels are read while the dialog is modal, and accept then closes it so that trigger
  // returns.
  QTimer::singleShot(100, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(dialog);
    if (auto* l = dialog->findChild<QLabel*>("lbBuild")) build = l->text();
    if (auto* l = dialog->findChild<QLabel*>("lbLicense")) license = l->text();
    qobject_cast<QDialog*>(dialog)->accept();
  });
  test::FindAction(*w, "HelpAboutCmd")->trigger();
  EXPECT_TRUE(build.startsWith("Build: " TESSARY_VERSION " - ")) << build.toStdString();
  EXPECT_TRUE(license.contains("GPL-2.0-or-later")) << license.toStdString();
  EXPECT_TRUE(license.contains("gLabels")) << license.toStdString();
  EXPECT_TRUE(license.contains("glabels-data")) << license.toStdString();
}

// The template is opened through a stubbed ChooseOpenFile on Ctrl+O. The preview is captured
// instead of shown, and the first page must hold every template text at least once.
TEST_F(HelpWindowTest, ANewUserOpensAShippedTemplatePrintsItAndLooksUpHelp) {
  // The templates folder of the shipped data (the build folder while developing) holds the
  // design templates; Ctrl+O opens one.
  EXPECT_EQ(w->TemplateFolder, test::BuildFolder() + "Template/");
  const QString file = w->TemplateFolder + "Address label.dgt";
  ASSERT_TRUE(QFileInfo(file).isFile());
  QString started;
  w->ChooseOpenFile = [&](const QString& start) {
    started = start;
    return file;
  };
  QTest::keyClick(w->DesignerView(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(w->DesignFileName, file);
  EXPECT_EQ(w->Designer()->Sheet.CatalogLabel, "KB-1438");
  // What prints: the template's texts on every label of the first page.
  QStringList texts;
  // Replaces the preview display with a capture of page 1's texts.
  w->ShowPreviewWindow = [&](TfmPreview& preview) { texts = printtest::PageTexts(preview.Preview().Page(1)); };
  ASSERT_TRUE(w->FilePreview());
  for (const char* line : {"Name", "Street and number", "Postcode and town", "Country"})
    EXPECT_GE(texts.count(line), 1) << line;
  // F1 while working on it opens the main window's page; Ctrl+W closes the design.
  QTest::keyClick(w->DesignerView(), Qt::Key_F1);
  ASSERT_FALSE(opened.isEmpty());
  EXPECT_EQ(opened.back().fileName(), "main.html");
  // The preview left itself as the active window, so the main window is activated again before
  // Ctrl+W.
  QApplication::setActiveWindow(w.get());  // the preview window was the active one
  QTest::keyClick(w.get(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(w->Designer()->HasDesign());
  for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text.toStdString();
  // The template folder still holds its 3 shipped templates, which shows that opening, previewing
  // and closing wrote nothing there.
  EXPECT_EQ(QDir(w->TemplateFolder).entryList({"*.dgt"}, QDir::Files).size(), 3);  // nothing written there
}
