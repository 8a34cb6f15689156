#include "TestSupport.h"

#include "app/Folders.h"
#include "app/Settings.h"

#include <QtCore/QDir>
#include <QtCore/QSettings>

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
  if (!p.isEmpty() && QDir(p).exists()) return WithTrailingSlash(QDir(p).absolutePath());
  return QString();
}

QString BuildFolder() {
  const QString p = qEnvironmentVariable("TESSARY_BUILD");
  return WithTrailingSlash(p.isEmpty() ? QStringLiteral(TESSARY_BINARY_DIR) : p);
}

}  // namespace mc::test
