// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QProcess>

#include "app/CommandLine.h"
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
  TScopedMessages boxes;
  EXPECT_FALSE(CheckCatalog());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Error");
  EXPECT_EQ(boxes.boxes[0].text, "There is no Kalbrix.mdb file.\r\n" + CatalogFileName());
}

TEST(Startup, ProgramEndsNonZeroWithoutCatalog) {
  test::TTempFolder docs, config, emptyBase, data;
  // The base folder setting points at a folder without the shipped databases.
  QDir().mkpath(config.Path() + "Kalbrix");
  QFile conf(config.Path() + "Kalbrix/Tessary.conf");
  ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
  conf.write(("[General]\nBaseDirectory=" + emptyBase.Path() + "\n").toUtf8());
  conf.close();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", config.Path());
  env.insert("TESSARY_DOCUMENTS", docs.Path());
  env.insert("XDG_DATA_HOME", data.Path());
  env.insert("TESSARY_MESSAGES", "console");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(test::BuildFolder() + "tessary", {});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(p.exitCode(), 0);
  EXPECT_TRUE(p.readAllStandardError().contains("Error: There is no Kalbrix.mdb file.\r\n" +
                                                 (data.Path() + "Kalbrix/Tessary/Kalbrix.mdb").toUtf8()));
}

TEST(RecentFiles, CapacityOrderAndNumbering) {
  test::TIsolatedUser user;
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
  EXPECT_EQ(reloaded.Files(), templates.Files());
  EXPECT_TRUE(IsDesignFileName("/a/B.DGN"));
  EXPECT_FALSE(IsDesignFileName("/a/b.dgt"));
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputForBothPrograms) {
  const struct {
    const char* program;
    const char* option;
    const char* expected;
  } cases[] = {
      {"tessary", "--help", "Usage: tessary [OPTION] [FILE]"},
      {"tessary", "-h", "Usage: tessary [OPTION] [FILE]"},
      {"tessary", "--version", "tessary " TESSARY_VERSION},
      {"tessary-batch", "--help", "tessary-batch --import-templates DIR"},
      {"tessary-batch", "--version", "tessary-batch " TESSARY_VERSION},
  };
  for (const auto& c : cases) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display at all: the window program must answer before it needs one.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DISPLAY");
    p.setProcessEnvironment(env);
    p.start(test::BuildFolder() + c.program, {QString::fromLatin1(c.option)});
    ASSERT_TRUE(p.waitForFinished(30000)) << c.program << " " << c.option;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << c.program << " " << c.option;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QLatin1String(c.expected))) << c.program << " " << c.option << ": " << out.toStdString();
  }
  EXPECT_EQ(ParseProgramArguments({"/x/card.dgn"}).Action, TProgramArguments::paRun);
  EXPECT_EQ(ParseProgramArguments({"--", "--help"}).Action, TProgramArguments::paRun);
}

TEST(CommandLine, BatchWithoutACommandShowsTheUsageOnStandardErrorAndFails) {
  QProcess p;
  p.start(test::BuildFolder() + "tessary-batch", {"--no-such-command"});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 2);
  EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
  EXPECT_TRUE(p.readAllStandardError().contains("Usage: tessary-batch COMMAND"));
}
