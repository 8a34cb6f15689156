/*
 * Start-up helpers: find the base folder from the BaseDirectory setting, run the first-run set-up
 * without a window when it has work, and confirm the catalog file exists before any window opens.
 */
#include "app/Startup.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "app/FirstRunSetup.h"
#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"

namespace mc {

QString StartupBaseFolder() {
  TSettings s;
  return ResolveBaseFolder(s.ReadString(QStringLiteral("BaseDirectory")));
}

void InstallShippedDatabases(const QString& baseFolder) {
  TFirstRunSetup setup(PersonalFolder(), baseFolder);
  if (setup.Needed()) setup.Run();
}

bool CheckCatalog() {
  const QString catalog = CatalogFileName();
  // isFile rejects a folder of that name.
  if (QFileInfo(catalog).isFile()) return true;
  Messages().Error(QStringLiteral("There is no Kalbrix.mdb file.\r\n") + catalog);
  return false;
}

}  // namespace mc
