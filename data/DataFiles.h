// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Helpers of the Database menu commands that need no window.
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace mc {

class TmcFieldList;

// The copy "New(&N)..." keeps of a file it replaces: in the same folder, the file name up to
// its first dot + "_MMddhhmm." + the extension (data.mdb at 15:30 on 14 March →
// data_03141530.mdb).
QString BackupFileName(const QString& path, const QDateTime& now);

// Fields typed one per line as "name, type[, size]" (type: VARCHAR or Label, LONG or Integer,
// DOUBLE or Real, CURRENCY, DATETIME or Date/Time, MEMO, LOGICAL or Yes/No; a VARCHAR's size
// defaults to 50). Fills the list; answers why the lines cannot make a data file (empty when
// they can).
QString ParseFieldLines(const QString& text, TmcFieldList& fields);

// The filter of the data open dialog.
QString DataOpenFilter();

}  // namespace mc
