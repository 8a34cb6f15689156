#pragma once
// Start-up steps that run before any window: the base folder, the shipped databases and
// the catalog check.
#include <QtCore/QString>

namespace mc {

struct TStartup {
  QString BaseFolder;
  QString CatalogFile;
};

// Reads "BaseDirectory" (the program's folder when it is empty or not a folder).
QString StartupBaseFolder();
// Copies "Kalbrix.mdb" and "empty.mdb" from the base folder into the user's Tessary
// folder when they are missing there; creates the folder. Failures are left to the check.
void InstallShippedDatabases(const QString& baseFolder);
// False (after the error box) when the catalog is missing: the program must end.
bool CheckCatalog();

}  // namespace mc
