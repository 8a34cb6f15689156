// SPDX-License-Identifier: GPL-2.0-or-later
#include "catalog/CatalogBatch.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

#include "base/BatchCommands.h"
#include "base/Folders.h"
#include "catalog/TemplateImport.h"
#include "data/UDM.h"

namespace mc {

QString CatalogInUse() {
  const QString own = CatalogFileName();
  if (QFileInfo(own).isFile()) return own;
  const QString base = TfmDM::GetBaseDirectory() + QStringLiteral("Kalbrix.mdb");
  return QFileInfo(base).isFile() ? base : own;
}

int ImportTemplatesCommand(const QStringList& args) {
  if (args.isEmpty() || args[0] != QLatin1String("--import-templates")) return -1;
  QString folder, catalog;
  for (int i = 1; i < args.size(); ++i) {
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
  return result.Ok ? 0 : 1;
}

void RegisterCatalogBatchCommands() {
  RegisterBatchCommand(QStringLiteral("--import-templates"), QStringLiteral("--import-templates DIR [--catalog FILE]"),
                       ImportTemplatesCommand);
}

}  // namespace mc
