#include "app/Startup.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "app/Folders.h"
#include "app/Messages.h"
#include "app/Settings.h"

namespace mc {

QString StartupBaseFolder() {
  TSettings s;
  return ResolveBaseFolder(s.ReadString(QStringLiteral("BaseDirectory")));
}

void InstallShippedDatabases(const QString& baseFolder) {
  QDir().mkpath(TessaryFolder());
  for (const QString& name : {QStringLiteral("Kalbrix.mdb"), QStringLiteral("empty.mdb")}) {
    const QString target = TessaryFolder() + name;
    const QString source = WithTrailingSlash(baseFolder) + name;
    if (!QFileInfo::exists(target) && QFileInfo::exists(source)) {
      QFile::copy(source, target);
      QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
  }
}

bool CheckCatalog() {
  const QString catalog = CatalogFileName();
  if (QFileInfo(catalog).isFile()) return true;
  Messages().Error(QStringLiteral("There is no Kalbrix.mdb file.\r\n") + catalog);
  return false;
}

}  // namespace mc
