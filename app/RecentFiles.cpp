/*
 * Stores a newest-first list of paths under numbered settings values in one section. Load reads
 * numbers first_ to first_ + capacity_ - 1, Add and Remove change only memory, and Save rewrites
 * the section.
 */
#include "app/RecentFiles.h"

#include "base/Settings.h"

namespace mc {

void TRecentFiles::Load() {
  files_.clear();
  TSettings s(section_);
  for (int i = 0; i < capacity_; ++i) {
    const QString name = QString::number(first_ + i);
    if (!s.Exists(name)) continue;
    const QString f = s.ReadString(name);
    // Gaps, empty values and repeats are dropped, so the loaded list comes out compacted.
    if (!f.isEmpty() && !files_.contains(f)) files_ << f;
  }
}

void TRecentFiles::Save() const {
  TSettings s(section_);
  // Every value in the section is deleted first, so numbers above the new length do not survive.
  for (const QString& name : s.ValueNames()) s.Delete(name);
  for (int i = 0; i < files_.size(); ++i) s.WriteString(QString::number(first_ + i), files_[i]);
  s.Sync();
}

void TRecentFiles::Add(const QString& fileName) {
  if (fileName.isEmpty()) return;
  files_.removeAll(fileName);
  // With capacity 3 and [a, b, c], adding b gives [b, a, c]; adding d gives [d, a, b, c], trimmed
  // to [d, a, b].
  files_.prepend(fileName);
  while (files_.size() > capacity_) files_.removeLast();
}

void TRecentFiles::Remove(const QString& fileName) { files_.removeAll(fileName); }

// Compares only the last three characters, ignoring case.
bool IsDesignFileName(const QString& fileName) { return fileName.right(3).toUpper() == QLatin1String("DGN"); }

}  // namespace mc
