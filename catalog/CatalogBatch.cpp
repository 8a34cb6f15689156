// SPDX-License-Identifier: GPL-2.0-or-later
#include "catalog/CatalogBatch.h"

#include <algorithm>

#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

#include "base/BatchCommands.h"
#include "base/Folders.h"
#include "catalog/TemplateImport.h"
#include "data/UDM.h"

namespace mc {

QString CatalogInUse() {
  // Prefers the user's copy if it exists, else the one in the base folder. If neither exists, the
  // user's path is returned even though the file is missing.
  const QString own = CatalogFileName();
  if (QFileInfo(own).isFile()) return own;
  const QString base = TfmDM::GetBaseDirectory() + QStringLiteral("Kalbrix.mdb");
  return QFileInfo(base).isFile() ? base : own;
}

int ImportTemplatesCommand(const QStringList& args) {
  // -1 tells the caller these arguments belong to another command.
  if (args.isEmpty() || args[0] != QLatin1String("--import-templates")) return -1;
  QString folder, catalog;
  for (int i = 1; i < args.size(); ++i) {
    // --catalog takes the next argument. The first argument that is not an option becomes the
    // folder. A second folder, an unknown option or a trailing --catalog returns -1.
    if (args[i] == QLatin1String("--catalog") && i + 1 < args.size())
      catalog = args[++i];
    else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--")))
      folder = args[i];
    else
      return -1;
  }
  if (folder.isEmpty()) return -1;
  if (catalog.isEmpty()) catalog = CatalogInUse();
  const TTemplateImportResult result = ImportTemplateFolder(catalog, folder);
  QTextStream out(stdout);
  out << "Catalog: " << catalog << Qt::endl;
  out << result.Summary();
  if (!result.Skipped.empty()) {
    out << "Skipped:" << Qt::endl;
    for (const TTemplateSkip& k : result.Skipped)
      out << "  " << k.File << (k.Template.isEmpty() ? QString() : QStringLiteral(": ") + k.Template) << " - "
          << k.Reason << Qt::endl;
  }
  out.flush();
  // A folder none of whose templates could be taken is a failure too (templates already in
  // the catalog are not: importing a folder again adds nothing and is right).
  const bool takenOrKnown =
      result.Added > 0 || std::all_of(result.Skipped.begin(), result.Skipped.end(), [](const TTemplateSkip& k) {
        return k.Reason == QLatin1String("already in the catalog");
      });
  // Exits with 1 when nothing was added and at least one skip had a reason other than "already in
  // the catalog".
  if (result.Ok && !takenOrKnown) {
    QTextStream(stderr) << "No template of " << folder << " could be imported." << Qt::endl;
    return 1;
  }
  // A folder with no templates at all, with nothing added and nothing skipped, also exits with 1.
  if (result.Ok && result.Added == 0 && result.Skipped.empty()) {
    QTextStream(stderr) << "There is no template in " << folder << "." << Qt::endl;
    return 1;
  }
  return result.Ok ? 0 : 1;
}

void RegisterCatalogBatchCommands() {
  RegisterBatchCommand(QStringLiteral("--import-templates"), QStringLiteral("--import-templates DIR [--catalog FILE]"),
                       ImportTemplatesCommand);
}

}  // namespace mc
