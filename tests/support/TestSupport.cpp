// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestSupport.h"

#include "base/Folders.h"
#include "base/Settings.h"
#include "app/Startup.h"

#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtGui/QAction>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace mc::test {

TTempFolder::TTempFolder() : dir_(std::make_unique<QTemporaryDir>()) {}

QString TTempFolder::Path() const { return dir_->path() + QLatin1Char('/'); }

TIsolatedUser::TIsolatedUser() {
  SetPersonalFolder(docs_.Path());
  SetTessaryFolder(UserData());
  SetTempFolder(Temp());
  TSettings::UseFolder(settings_.Path());
}

TIsolatedUser::~TIsolatedUser() {
  SetPersonalFolder(QString());
  SetTessaryFolder(QString());
  SetTempFolder(QString());
}

void UseDefaultAddressSheet() {
  InstallShippedDatabases(BuildFolder());
  TSettings s;
  s.WriteString(QStringLiteral("DefaultSheetComp"), QStringLiteral("KalBrix"));
  s.WriteString(QStringLiteral("DefaultSheetType"), QStringLiteral("Address Labels"));
  s.WriteString(QStringLiteral("DefaultSheetCode"), QStringLiteral("KB-1438"));
}

QString SharedFolder() {
  QString p = qEnvironmentVariable("TESSARY_SHARED");
  if (p.isEmpty()) p = QStringLiteral(TESSARY_SHARED_DIR);
  if (!p.isEmpty() && QDir(p).exists()) return WithTrailingSlash(QDir(p).absolutePath());
  return QString();
}

QString BuildFolder() {
  const QString p = qEnvironmentVariable("TESSARY_BUILD");
  return WithTrailingSlash(p.isEmpty() ? QStringLiteral(TESSARY_BINARY_DIR) : p);
}

QAction* FindAction(QWidget& window, const char* name) {
  const QList<QAction*> found = window.findChildren<QAction*>(QLatin1String(name));
  if (found.size() == 1) return found.front();
  const std::string what = std::string(found.isEmpty() ? "no command " : "more than one command ") + name + " in " +
                           window.objectName().toStdString();
  ADD_FAILURE() << what;
  throw std::logic_error(what);
}

}  // namespace mc::test
