// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/Translations.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WindowTexts.h"
#include "designer/MCDesigner.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {

// The compiled .qm files are looked up in the build folder's translations subfolder.
// TheEnglishFileTranslatesEveryKoreanText checks that both files are there.
QString Translations() { return test::BuildFolder() + "translations/"; }

// Starts the window as the program does: the texts of every window pass the walk.
class TranslatedWindowTest : public ::testing::Test {
 protected:
  // The translators are installed before TfmMain is constructed, so the texts the window sets
  // while it is built already go through them. The result is kept in loaded so tests can check
  // what was found.
  void Start(const QString& language) {
    loaded = InstallTranslations(language, Translations());
    test::UseDefaultAddressSheet();
    w = std::make_unique<TfmMain>();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  }
  // The order matters: the modified flag is cleared, then the window is destroyed, and only then
  // are the translators removed. The next test therefore starts untranslated and with no window
  // left over.
  void TearDown() override {
    if (w) w->Designer()->SetModified(false);
    w.reset();
    RemoveTranslations();
  }
  // Returns an empty string when no menu has that object name, so a missing menu fails the
  // comparison instead of dereferencing null.
  QString MenuTitle(const char* name) const {
    auto* m = w->menuBar()->findChild<QMenu*>(name);
    return m ? m->title() : QString();
  }

  // Members are built in this order, so the isolated user and the message capture exist before any
  // window and outlive it.
  test::TIsolatedUser user;
  TScopedMessages boxes;
  TWindowTexts texts;
  TTranslationsLoaded loaded;
  std::unique_ptr<TfmMain> w;
};

}  // namespace

// A non-empty setting wins after trimming and dropping its region (" en_US " gives "en"). An empty
// setting takes the language part of the first system language ("ko-KR" gives "ko"). No system
// language gives "C".
TEST(Translations, TheLanguageFollowsTheSettingElseTheSystem) {
  const struct {
    const char* setting;
    QStringList system;
    const char* expected;
  } cases[] = {
      {"", {"ko-KR", "en-US"}, "ko"}, {"", {"en-GB"}, "en"},   {"ko", {"en-US"}, "ko"}, {"C", {"ko-KR"}, "C"},
      {"", {}, "C"},                  {"", {"C"}, "C"},         {" en_US ", {"ko"}, "en"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChosenLanguage(c.setting, c.system), c.expected) << c.setting;
}

TEST(Translations, TheEnglishFileTranslatesEveryKoreanText) {
  QFile ts(QStringLiteral(TESSARY_SOURCE_DIR "/translations/tessary_en.ts"));
  ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(ts.readAll());
  // Any entry still marked unfinished in the source .ts would leave that Korean text untranslated
  // at run time.
  EXPECT_FALSE(text.contains("type=\"unfinished\""));
  EXPECT_TRUE(text.contains("<source>밀리미터(&amp;MM)</source>"));
  EXPECT_TRUE(QFile::exists(Translations() + "tessary_en.qm"));
  EXPECT_TRUE(QFile::exists(Translations() + "tessary_ko.qm"));
}

TEST_F(TranslatedWindowTest, AKoreanUserGetsKoreanMenusAndQtsOwnDialogsInKorean) {
  Start("ko");
  EXPECT_TRUE(loaded.Program);
  // loaded.Qt means qtbase's own Korean catalog was found as well, which the QPlatformTheme
  // "Cancel" check below relies on.
  EXPECT_TRUE(loaded.Qt);
  EXPECT_EQ(MenuTitle("mnFile"), "파일(&F)");
  EXPECT_EQ(MenuTitle("mnHelp"), "도움말(&H)");
  EXPECT_EQ(test::FindAction(*w, "FileNewCmd")->text(), "새로 만들기(&N)...");
  EXPECT_EQ(test::FindAction(*w, "FileSaveCmd")->text(), "저장(&S)");
  // Korean texts stay Korean.
  EXPECT_EQ(test::FindAction(*w, "RulerUnitMMCmd")->text(), "밀리미터(&MM)");
  // Qt's own texts come from qtbase's translation.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "취소");
}

TEST_F(TranslatedWindowTest, AnEnglishUserGetsTheKoreanTextsInEnglish) {
  Start("en");
  EXPECT_TRUE(loaded.Program);
  EXPECT_EQ(test::FindAction(*w, "RulerUnitMMCmd")->text(), "Millimetre(&MM)");
  EXPECT_EQ(test::FindAction(*w, "HelpIndexCmd")->text(), "Help Index");
  EXPECT_EQ(test::FindAction(*w, "FileNewCmd")->text(), "New(&N)...");
  EXPECT_EQ(MenuTitle("mnFile"), "File(&F)");
}

TEST_F(TranslatedWindowTest, WithoutATranslationTheTextsStayAsTheyAre) {
  Start("C");
  // With "C" no program catalog is loaded, so each text stays in its source language: English
  // texts stay English and Korean ones stay Korean.
  EXPECT_FALSE(loaded.Program);
  EXPECT_EQ(test::FindAction(*w, "FileNewCmd")->text(), "New(&N)...");
  EXPECT_EQ(test::FindAction(*w, "RulerUnitMMCmd")->text(), "밀리미터(&MM)");
  EXPECT_EQ(MenuTitle("mnFile"), "File(&F)");
}
