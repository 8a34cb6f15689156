/*
 * Works out the program's folders as '/'-separated names ending in '/'. PersonalFolder and
 * ProgramFolder return the value set through their setters when there is one, and otherwise find a
 * default at each call. The Tessary, catalog, empty-database and temp names are all built on
 * PersonalFolder, so overriding it moves them together.
 */
#include "base/Folders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace mc {

namespace {
// Empty means no override; the setters store an empty string to restore the default.
QString g_personal;
QString g_program;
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

QString ResolveBaseFolder(const QString& setting) {
  if (!setting.isEmpty() && QFileInfo(setting).isDir()) return WithTrailingSlash(setting);
  return ProgramFolder();
}

QString ParentFolderOf(const QString& folder) {
  QString f = WithTrailingSlash(folder);
  // Dropping the final '/' makes lastIndexOf find the separator before the last folder: '/a/b/'
  // gives '/a/', while '/a/' and 'a/' both give '/'.
  f.chop(1);
  const int slash = f.lastIndexOf(QLatin1Char('/'));
  if (slash <= 0) return QStringLiteral("/");
  return f.left(slash + 1);
}

QString TessaryFolder() { return PersonalFolder() + QStringLiteral("Kalbrix/Tessary6/"); }
QString CatalogFileName() { return TessaryFolder() + QStringLiteral("Kalbrix.mdb"); }
QString EmptyDatabaseFileName() { return TessaryFolder() + QStringLiteral("empty.mdb"); }
QString TempFolder() { return TessaryFolder() + QStringLiteral("Temp/"); }

QString ResolveDocumentsPath(const QString& value) {
  QString v = value;
  v.replace(QLatin1Char('\\'), QLatin1Char('/'));
  static const QString prefix = QStringLiteral("My Documents/");
  // The match ignores case and runs after backslashes became '/', so 'my documents\X' yields
  // PersonalFolder() + 'X/'.
  if (v.startsWith(prefix, Qt::CaseInsensitive)) v = PersonalFolder() + v.mid(prefix.size());
  return WithTrailingSlash(v);
}

}  // namespace mc
