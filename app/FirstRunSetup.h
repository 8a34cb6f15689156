// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// First-run folder set-up: the AppData folders under the user's documents folder, the user's
// copies of the two shipped databases in the program's XDG data folder (taken over from the
// documents folder where older versions kept them), and the move of the folders of older
// versions ("Kalbrix/Data" and friends) into "Kalbrix/AppData".
#include <QtCore/QString>
#include <functional>

namespace mc {

// Result of moving one old folder.
struct TFolderMigration {
  QString From;
  QString To;
  bool Existed = false;  // the old folder was there
  int Copied = 0;        // files now present in To (copied, or already there unchanged)
  int Failed = 0;        // entries that could not be copied; the old folder then stays
  bool Removed = false;  // the old folder was deleted
};

// Copies every file below from into to, file by file, keeping subfolders. A file that
// already exists in to is left alone: identical content counts as copied, different
// content as failed. Only when nothing failed is from deleted, so no data is lost.
// Symbolic links to folders and special files are not followed and count as failed.
TFolderMigration MigrateFolder(const QString& from, const QString& to);

// Copies source to target when target does not exist (the target's folder is created);
// the copy is made writable by its owner. True when target exists afterwards.
bool CopyWhenMissing(const QString& source, const QString& target);

class TFirstRunSetup {
 public:
  // Progress in percent: 0, 20, 40, 60, 80, 90, 100.
  using TProgress = std::function<void(int percent)>;

  // Uses PersonalFolder(), ShippedDataFolder() and TessaryFolder().
  TFirstRunSetup();
  // programFolder holds the shipped databases; the copies go to TessaryFolder().
  TFirstRunSetup(const QString& personalFolder, const QString& programFolder);
  TFirstRunSetup(const QString& personalFolder, const QString& programFolder, const QString& tessaryFolder);

  // False when none of the old folders exists and both databases are in place: then
  // nothing is done and no window is shown.
  bool Needed() const;

  // Runs every step (failures are ignored; the catalog check at start-up follows).
  void Run(const TProgress& progress = {});

  QString AppDataFolder() const { return personal_ + QStringLiteral("Kalbrix/AppData/"); }
  QString OldFolder(const QString& name) const { return personal_ + QStringLiteral("Kalbrix/") + name + QLatin1Char('/'); }
  QString TessaryFolder() const { return tessary_; }
  // Where older versions kept the copies: the documents folder's "Kalbrix/Tessary6/".
  QString OldTessaryFolder() const { return personal_ + QStringLiteral("Kalbrix/Tessary6/"); }

  bool CatalogInPlace = false;  // after Run: Kalbrix.mdb exists in the Tessary folder
  bool EmptyInPlace = false;    // after Run: empty.mdb exists there
  TFolderMigration Data;
  TFolderMigration Design;
  TFolderMigration Address;

 private:
  // The user's database: the copy an older version left in the documents folder, else the
  // shipped one. True when the copy exists afterwards.
  bool PlaceDatabase(const QString& name) const;

  QString personal_;
  QString program_;
  QString tessary_;
};

}  // namespace mc
