#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "base/MCUtils.h"
#include "base/Settings.h"
#include "support/Platform.h"

int main(int argc, char** argv) {
  mc::test::DefaultToOffscreen();
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // Never touch the real user's settings or documents, also not from the programs the tests
  // start (they inherit these variables).
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("TESSARY_DOCUMENTS"))
    qputenv("TESSARY_DOCUMENTS", (home.path() + QStringLiteral("/documents")).toLocal8Bit());
  QApplication app(argc, argv);
  mc::SetPixelsPerInch(96);
  QTemporaryDir settings;
  mc::TSettings::UseFolder(settings.path());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
