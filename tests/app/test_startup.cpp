/*
 * Tests the program's first-run behaviour and its recent-file list. Each test that touches user
 * files first builds a test::TIsolatedUser. InstallShippedDatabases copies the catalog and the
 * empty database from the build folder, and leaves an existing catalog in place. CheckCatalog
 * reports a missing catalog through a captured message box. A child process of the built program
 * then shows that the same missing catalog makes the program exit with a non-zero code.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QProcess>

#include "base/Folders.h"
#include "base/Messages.h"
#include "app/RecentFiles.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "support/TestSupport.h"

using namespace mc;

TEST(Startup, CopiesTheShippedDatabasesOnce) {
  test::TIsolatedUser user;
  InstallShippedDatabases(test::BuildFolder());
  EXPECT_TRUE(QFile::exists(CatalogFileName()));
  EXPECT_TRUE(QFile::exists(EmptyDatabaseFileName()));
  // An existing catalog is never overwritten.
  QFile::remove(CatalogFileName());
  QFile mine(CatalogFileName());
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("mine");
  mine.close();
  InstallShippedDatabases(test::BuildFolder());
  QFile again(CatalogFileName());
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), "mine");
}

TEST(Startup, MissingCatalogIsAnError) {
  test::TIsolatedUser user;
  // boxes records every message raised while it lives. The test expects exactly one: an error
  // whose text ends with the catalog's full path.
  TScopedMessages boxes;
  EXPECT_FALSE(CheckCatalog());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Error");
  EXPECT_EQ(boxes.boxes[0].text, "There is no Kalbrix.mdb file.\r\n" + CatalogFileName());
}

TEST(Startup, ProgramEndsNonZeroWithoutCatalog) {
  // These are three separate folders: the documents root, the config home and an empty base
  // folder, so the child process finds no shipped databases to install.
  test::TTempFolder docs, config, emptyBase;
  // The base folder setting points at a folder without the shipped databases.
  QDir().mkpath(config.Path() + "Kalbrix");
  QFile conf(config.Path() + "Kalbrix/Tessary.conf");
  ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
  // The settings file goes under the config home that the child is given through XDG_CONFIG_HOME,
  // so the child reads this BaseDirectory and not the user's own.
  conf.write(("[General]\nBaseDirectory=" + emptyBase.Path() + "\n").toUtf8());
  conf.close();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", config.Path());
  env.insert("TESSARY_DOCUMENTS", docs.Path());
  // Console messages send the error text to standard error, where the test reads it; the offscreen
  // platform lets the program start without a display.
  env.insert("TESSARY_MESSAGES", "console");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(test::BuildFolder() + "tessary", {});
  // waitForFinished returns false if 30000 ms pass first, which fails the test instead of leaving
  // it hanging.
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(p.exitCode(), 0);
  // The expected path is built from the documents folder given in TESSARY_DOCUMENTS, which shows
  // that the catalog location follows that variable.
  EXPECT_TRUE(p.readAllStandardError().contains("Error: There is no Kalbrix.mdb file.\r\n" +
                                                 (docs.Path() + "Kalbrix/Tessary6/Kalbrix.mdb").toUtf8()));
}

TEST(RecentFiles, CapacityOrderAndNumbering) {
  test::TIsolatedUser user;
  // The capacity is 8 and the saved keys start at 10. Ten adds followed by re-adding "/t/3.dgt"
  // leave 8 entries with 3 on top and no duplicate. Save then writes keys 10 to 17, so "18" must
  // not exist.
  TRecentFiles templates("TemplateFiles", 8, 10);
  for (int i = 0; i < 10; ++i) templates.Add(QString("/t/%1.dgt").arg(i));
  templates.Add("/t/3.dgt");  // moves to the top
  EXPECT_EQ(templates.Files().size(), 8);
  EXPECT_EQ(templates.Files().front(), "/t/3.dgt");
  EXPECT_EQ(templates.Files().count("/t/3.dgt"), 1);
  templates.Save();
  TSettings section("TemplateFiles");
  EXPECT_EQ(section.ReadString("10"), "/t/3.dgt");
  EXPECT_FALSE(section.Exists("18"));
  TRecentFiles reloaded("TemplateFiles", 8, 10);
  reloaded.Load();
  // Load must give back the same entries in the same order that Save wrote.
  EXPECT_EQ(reloaded.Files(), templates.Files());
  // An upper-case .DGN counts as a design file, so the extension check ignores case; .dgt is a
  // template and does not count.
  EXPECT_TRUE(IsDesignFileName("/a/B.DGN"));
  EXPECT_FALSE(IsDesignFileName("/a/b.dgt"));
}
