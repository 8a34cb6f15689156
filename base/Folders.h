#pragma once
// Folders of the program. Every folder name ends in "/".
#include <QtCore/QString>

namespace mc {

// The user's documents folder ("Personal"), + "/". Overridable for tests and tools;
// the environment variable TESSARY_DOCUMENTS overrides it as well.
QString PersonalFolder();
void SetPersonalFolder(const QString& folder);  // empty restores the default

// The program's own folder (where the executable and the shipped databases lie), + "/".
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// "BaseDirectory" rule: the value with a trailing "/" when it names an existing folder,
// else the program's folder.
QString ResolveBaseFolder(const QString& baseDirectorySetting);
// The base folder without its last folder; "/" when nothing is left.
QString ParentFolderOf(const QString& folder);

QString WithTrailingSlash(QString path);

// PersonalFolder() + "Kalbrix/Tessary6/"
QString TessaryFolder();
// TessaryFolder() + "Kalbrix.mdb"
QString CatalogFileName();
// TessaryFolder() + "empty.mdb"
QString EmptyDatabaseFileName();
// TessaryFolder() + "Temp/"
QString TempFolder();

// "My Documents\" prefixed values are placed under PersonalFolder(); others unchanged.
QString ResolveDocumentsPath(const QString& value);

}  // namespace mc
