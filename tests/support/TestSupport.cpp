/*
 * Supplies shared test helpers: temporary folders that last as long as their owner, and an
 * isolated user whose documents and settings point at such folders while it lives. It also
 * resolves the shared and build folders from environment variables, falling back to compiled-in
 * paths, and looks up window commands strictly by object name.
 */
#include "TestSupport.h"

#include "base/Folders.h"
#include "base/Settings.h"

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
  TSettings::UseFolder(settings_.Path());
}

TIsolatedUser::~TIsolatedUser() {
  SetPersonalFolder(QString());
}

QString SharedFolder() {
  QString p = qEnvironmentVariable("TESSARY_SHARED");
  if (p.isEmpty()) p = QStringLiteral(TESSARY_SHARED_DIR);
  // The result is empty when the folder is missing, so a test can skip when there are no fixtures.
  if (!p.isEmpty() && QDir(p).exists()) return WithTrailingSlash(QDir(p).absolutePath());
  return QString();
}

QString BuildFolder() {
  const QString p = qEnvironmentVariable("TESSARY_BUILD");
  return WithTrailingSlash(p.isEmpty() ? QStringLiteral(TESSARY_BINARY_DIR) : p);
}

QAction* FindAction(QWidget& window, const char* name) {
  const QList<QAction*> found = window.findChildren<QAction*>(QLatin1String(name));
  // Exactly one match is accepted. ADD_FAILURE records why, and the throw ends the test before a
  // null command can be used.
  if (found.size() == 1) return found.front();
  const std::string what = std::string(found.isEmpty() ? "no command " : "more than one command ") + name + " in " +
                           window.objectName().toStdString();
  ADD_FAILURE() << what;
  throw std::logic_error(what);
}

}  // namespace mc::test
