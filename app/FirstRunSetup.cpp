/*
 * Prepares the user's folders on first start: the two shipped databases are copied when missing,
 * and the old subfolders of the documents folder are moved into AppData. Files are copied one by
 * one with a size check. An existing target is compared byte for byte instead of being
 * overwritten, and an old folder is deleted only when every entry arrived. Needed() tells whether
 * Run() has work, and Run() reports progress while it creates folders, places the databases and
 * migrates the three old folders.
 */
#include "app/FirstRunSetup.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "base/Folders.h"

namespace mc {

namespace {

// Sizes are compared before opening, so files of different length are rejected without reading;
// after that, 64 KiB chunks are compared in step.
bool SameContent(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (fa.size() != fb.size()) return false;
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  constexpr qint64 kChunk = 1 << 16;
  while (!fa.atEnd()) {
    const QByteArray x = fa.read(kChunk);
    const QByteArray y = fb.read(kChunk);
    if (x != y) return false;
    if (x.isEmpty()) break;
  }
  // fb must be exhausted too, which also holds when both files are empty.
  return fb.atEnd();
}

// QFile::copy does not overwrite, so callers check the target first. A copy whose size differs
// from the source's is deleted and reported as failed.
bool CopyFileChecked(const QString& source, const QString& target) {
  if (!QFile::copy(source, target)) return false;
  if (QFileInfo(target).size() != QFileInfo(source).size()) {
    QFile::remove(target);
    return false;
  }
  QFile f(target);
  // Owner read and write are added because the copy may carry read-only permissions from the
  // source.
  f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
  return true;
}

// to must end in a slash, because file names are appended to it directly; the recursion adds the
// slash for subfolders. All counts go into m.
void CopyTree(const QString& from, const QString& to, TFolderMigration& m) {
  if (!QDir().mkpath(to)) {
    ++m.Failed;
    return;
  }
  const QFileInfoList entries =
      QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& e : entries) {
    const QString target = to + e.fileName();
    // A symlinked folder is counted as failed rather than followed, which keeps the old folder and
    // avoids link loops.
    if (e.isSymLink() && e.isDir()) {
      ++m.Failed;
    } else if (e.isDir()) {
      CopyTree(e.absoluteFilePath() + QLatin1Char('/'), target + QLatin1Char('/'), m);
    } else if (!e.isFile()) {
      ++m.Failed;  // sockets, pipes, devices, dangling links
    } else if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
      if (QFileInfo(target).isFile() && SameContent(e.absoluteFilePath(), target))
        ++m.Copied;
      else
        ++m.Failed;
    } else if (CopyFileChecked(e.absoluteFilePath(), target)) {
      ++m.Copied;
    } else {
      ++m.Failed;
    }
  }
}

}  // namespace

TFolderMigration MigrateFolder(const QString& from, const QString& to) {
  TFolderMigration m;
  m.From = WithTrailingSlash(from);
  m.To = WithTrailingSlash(to);
  const QFileInfo fi(m.From);
  m.Existed = fi.isDir();
  // A symlinked old folder reports Existed but copies and removes nothing.
  if (!m.Existed || fi.isSymLink()) return m;
  CopyTree(m.From, m.To, m);
  // Removal happens only after zero failures, so one unreadable file keeps the whole old folder.
  if (m.Failed == 0) m.Removed = QDir(m.From).removeRecursively();
  return m;
}

bool CopyWhenMissing(const QString& source, const QString& target) {
  // An existing target counts as in place whatever its content.
  if (QFileInfo::exists(target)) return true;
  if (!QFileInfo(source).isFile()) return false;
  QDir().mkpath(QFileInfo(target).absolutePath());
  return CopyFileChecked(source, target);
}

TFirstRunSetup::TFirstRunSetup() : TFirstRunSetup(PersonalFolder(), ProgramFolder()) {}

TFirstRunSetup::TFirstRunSetup(const QString& personalFolder, const QString& programFolder)
    : personal_(WithTrailingSlash(personalFolder)), program_(WithTrailingSlash(programFolder)) {}

// Any old folder that is still present means the migration has work.
bool TFirstRunSetup::Needed() const {
  for (const char* name : {"Address", "Data", "Design"})
    if (QFileInfo::exists(OldFolder(QString::fromLatin1(name)))) return true;
  return !QFileInfo::exists(TessaryFolder() + QStringLiteral("Kalbrix.mdb")) ||
         !QFileInfo::exists(TessaryFolder() + QStringLiteral("empty.mdb"));
}

void TFirstRunSetup::Run(const TProgress& progress) {
  auto report = [&](int percent) {
    if (progress) progress(percent);
  };
  // The AppData subfolders are created first, so each migration has a target even when its old
  // folder is absent.
  for (const char* name : {"Address/", "Data/", "Design/"}) QDir().mkpath(AppDataFolder() + QString::fromLatin1(name));
  report(0);

  report(20);
  CatalogInPlace = CopyWhenMissing(program_ + QStringLiteral("Kalbrix.mdb"), TessaryFolder() + QStringLiteral("Kalbrix.mdb"));
  report(40);
  EmptyInPlace = CopyWhenMissing(program_ + QStringLiteral("empty.mdb"), TessaryFolder() + QStringLiteral("empty.mdb"));
  report(60);

  Data = MigrateFolder(OldFolder(QStringLiteral("Data")), AppDataFolder() + QStringLiteral("Data/"));
  report(80);
  Design = MigrateFolder(OldFolder(QStringLiteral("Design")), AppDataFolder() + QStringLiteral("Design/"));
  report(90);
  Address = MigrateFolder(OldFolder(QStringLiteral("Address")), AppDataFolder() + QStringLiteral("Address/"));
  report(100);
}

}  // namespace mc
