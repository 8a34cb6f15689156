// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// tessary-batch --import-templates DIR [--catalog FILE]: imports a folder of gLabels
// templates into the catalog in use (or FILE) and prints what was added and skipped.
#include <QtCore/QStringList>

namespace mc {

// The catalog the program uses: the user's copy, else the one in the base folder.
QString CatalogInUse();
// Runs the command; -1 when the arguments are not its own.
int ImportTemplatesCommand(const QStringList& args);
void RegisterCatalogBatchCommands();

}  // namespace mc
