// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Writing the rows of a member table to a CSV file, as the data grids export them.
#include <QtCore/QList>
#include <QtCore/QString>

namespace mc {

class TmcMemberTable;

struct TmcCsvColumn {
  QString Title;  // the header text
  int Field = -1; // field of the table; -1: a column without a field (an empty value)
};

// One value as an exported grid writes it: trimmed; when it holds both a carriage return
// and a line feed, carriage returns are removed and line feeds become blanks; empty becomes
// one blank; text (quoted true) is written in double quotes with inner quotes doubled.
// A bare value that holds a comma, a quote or a line break is quoted too, so that every
// value stays one field for any reader.
QString CsvValue(QString text, bool quoted);

// The visible fields of the table in order, titled by their names.
QList<TmcCsvColumn> VisibleCsvColumns(const TmcMemberTable& table);

// Writes every record of the open table (first to last, without moving it) into path:
// with header one line of the titles in double quotes, then one line per record; lines end
// in carriage return and line feed; the text is UTF-8 with a byte order mark. The file is
// written beside path and put in place when complete. TDatabaseError on failure.
void WriteMembersCsv(const TmcMemberTable& table, const QList<TmcCsvColumn>& columns, const QString& path,
                     bool header);

}  // namespace mc
