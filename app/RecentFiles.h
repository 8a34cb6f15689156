// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A recent-file list kept in its own section of the settings key ("DesignFiles", ...).
// Entries are full paths, newest first; values are named by their number.
#include <QtCore/QStringList>

namespace mc {

class TRecentFiles {
 public:
  TRecentFiles(const QString& section, int capacity, int firstNumber = 1)
      : section_(section), capacity_(capacity), first_(firstNumber) {}
  void Load();
  void Save() const;
  // Puts the file at the top (moving it when it is there already).
  void Add(const QString& fileName);
  void Remove(const QString& fileName);
  const QStringList& Files() const { return files_; }
  int FirstNumber() const { return first_; }
  const QString& Section() const { return section_; }

 private:
  QString section_;
  int capacity_;
  int first_;
  QStringList files_;
};

// Designs (".dgn") go into the design list, anything else into the template list.
bool IsDesignFileName(const QString& fileName);

}  // namespace mc
