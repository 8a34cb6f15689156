// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Folders of the program. Every folder name ends in "/".
#include <QtCore/QString>

namespace mc {

// The user's documents folder ("Personal"), + "/". Overridable for tests and tools;
// the environment variable TESSARY_DOCUMENTS overrides it as well.
QString PersonalFolder();
void SetPersonalFolder(const QString& folder);  // empty restores the default

// The program's own folder (where the executable lies), + "/".
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The read-only data the program ships (the catalog as shipped, empty.mdb and the folders
// help/, Image/ (sheet pictures), Template/ (design and report templates), translations/), + "/": the folder
// TESSARY_DATA_DIR names when set; share/tessary/ beside the installation's bin/ folder;
// else the program's own folder (the build folder while developing). Nothing is ever
// written there.
QString ShippedDataFolder();
void SetShippedDataFolder(const QString& folder);  // empty restores the default

// "BaseDirectory" rule: the value with a trailing "/" when it names an existing folder,
// else the shipped data folder.
QString ResolveBaseFolder(const QString& baseDirectorySetting);
// The base folder without its last folder; "/" when nothing is left.
QString ParentFolderOf(const QString& folder);

QString WithTrailingSlash(QString path);

// The user's own copies of the shipped databases: the program's folder in the XDG data
// folder ($XDG_DATA_HOME/Kalbrix/Tessary/, what QStandardPaths::AppDataLocation names for
// the organisation "Kalbrix" and the application "Tessary", the same for both programs), + "/".
QString TessaryFolder();
void SetTessaryFolder(const QString& folder);  // empty restores the default
// The folder the versions before this one kept the copies in: PersonalFolder() + "Kalbrix/Tessary6/".
QString OldTessaryFolder();
// TessaryFolder() + "Kalbrix.mdb"
QString CatalogFileName();
// TessaryFolder() + "empty.mdb"
QString EmptyDatabaseFileName();
// Temporary files (label pages, picture working files): the XDG cache folder
// ($XDG_CACHE_HOME/Kalbrix/Tessary/Temp/), + "/".
QString TempFolder();
void SetTempFolder(const QString& folder);  // empty restores the default

// The shipped folders below a base folder: base + "help/", "Image/", "Template/".
QString HelpFolderOf(const QString& base);
QString ImageFolderOf(const QString& base);
QString TemplateFolderOf(const QString& base);

// "My Documents\" prefixed values are placed under PersonalFolder(); others unchanged.
QString ResolveDocumentsPath(const QString& value);

}  // namespace mc
