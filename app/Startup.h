// SPDX-License-Identifier: GPL-2.0-or-later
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
// First-run set-up without a window: the user's folders, the shipped databases copied
// from the base folder when missing, old folders moved. Failures are left to the check.
void InstallShippedDatabases(const QString& baseFolder);
// False (after the error box) when the catalog is missing: the program must end.
bool CheckCatalog();

}  // namespace mc
