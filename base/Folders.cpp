// SPDX-License-Identifier: GPL-2.0-or-later
#include "base/Folders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace mc {

namespace {
QString g_personal;
QString g_program;
QString g_shipped;
QString g_tessary;
QString g_temp;

// The program's own subfolder of a writable XDG location.
QString XdgFolder(QStandardPaths::StandardLocation location, const char* fallback) {
  QString root = QStandardPaths::writableLocation(location);
  if (root.isEmpty()) root = QDir::homePath() + QLatin1String(fallback);
  return WithTrailingSlash(root) + QStringLiteral("Kalbrix/Tessary/");
}
}  // namespace

QString WithTrailingSlash(QString path) {
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

QString PersonalFolder() {
  if (!g_personal.isEmpty()) return g_personal;
  const QString env = qEnvironmentVariable("TESSARY_DOCUMENTS");
  if (!env.isEmpty()) return WithTrailingSlash(env);
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) docs = QDir::homePath();
  return WithTrailingSlash(docs);
}

void SetPersonalFolder(const QString& folder) { g_personal = folder.isEmpty() ? QString() : WithTrailingSlash(folder); }

QString ProgramFolder() {
  if (!g_program.isEmpty()) return g_program;
  if (QCoreApplication::instance()) return WithTrailingSlash(QCoreApplication::applicationDirPath());
  return WithTrailingSlash(QDir::currentPath());
}

void SetProgramFolder(const QString& folder) { g_program = folder.isEmpty() ? QString() : WithTrailingSlash(folder); }

QString ShippedDataFolder() {
  if (!g_shipped.isEmpty()) return g_shipped;
  const QString env = qEnvironmentVariable("TESSARY_DATA_DIR");
  if (!env.isEmpty()) return WithTrailingSlash(env);
  const QString program = ProgramFolder();
  // An installation: <prefix>/bin/tessary beside <prefix>/share/tessary/.
  const QString installed = QDir::cleanPath(program + QStringLiteral("../share/tessary"));
  if (QFileInfo(installed + QStringLiteral("/Kalbrix.mdb")).isFile()) return WithTrailingSlash(installed);
  return program;
}

void SetShippedDataFolder(const QString& folder) {
  g_shipped = folder.isEmpty() ? QString() : WithTrailingSlash(folder);
}

QString ResolveBaseFolder(const QString& setting) {
  if (!setting.isEmpty() && QFileInfo(setting).isDir()) return WithTrailingSlash(setting);
  return ShippedDataFolder();
}

QString ParentFolderOf(const QString& folder) {
  QString f = WithTrailingSlash(folder);
  f.chop(1);
  const int slash = f.lastIndexOf(QLatin1Char('/'));
  if (slash <= 0) return QStringLiteral("/");
  return f.left(slash + 1);
}

QString TessaryFolder() {
  if (!g_tessary.isEmpty()) return g_tessary;
  return XdgFolder(QStandardPaths::GenericDataLocation, "/.local/share");
}
void SetTessaryFolder(const QString& folder) { g_tessary = folder.isEmpty() ? QString() : WithTrailingSlash(folder); }
QString OldTessaryFolder() { return PersonalFolder() + QStringLiteral("Kalbrix/Tessary6/"); }
QString CatalogFileName() { return TessaryFolder() + QStringLiteral("Kalbrix.mdb"); }
QString EmptyDatabaseFileName() { return TessaryFolder() + QStringLiteral("empty.mdb"); }
QString TempFolder() {
  if (!g_temp.isEmpty()) return g_temp;
  return XdgFolder(QStandardPaths::GenericCacheLocation, "/.cache") + QStringLiteral("Temp/");
}
void SetTempFolder(const QString& folder) { g_temp = folder.isEmpty() ? QString() : WithTrailingSlash(folder); }

QString HelpFolderOf(const QString& base) { return WithTrailingSlash(base) + QStringLiteral("help/"); }
QString ImageFolderOf(const QString& base) { return WithTrailingSlash(base) + QStringLiteral("Image/"); }
QString TemplateFolderOf(const QString& base) { return WithTrailingSlash(base) + QStringLiteral("Template/"); }

QString ResolveDocumentsPath(const QString& value) {
  QString v = value;
  v.replace(QLatin1Char('\\'), QLatin1Char('/'));
  static const QString prefix = QStringLiteral("My Documents/");
  if (v.startsWith(prefix, Qt::CaseInsensitive)) v = PersonalFolder() + v.mid(prefix.size());
  return WithTrailingSlash(v);
}

}  // namespace mc
