/*
 * Runs the test suite in one fixed setting: the offscreen platform unless another is set, US
 * English number formats, 96 pixels per inch, and settings in a temporary folder deleted when main
 * returns.
 */
#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "app/MCUtils.h"
#include "app/Settings.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QApplication app(argc, argv);
  mc::SetPixelsPerInch(96);
  // Never touch the real user's settings.
  QTemporaryDir settings;
  mc::TSettings::UseFolder(settings.path());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
