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

// One value as an exported grid writes it: NUL characters dropped; trimmed; when it holds
// both a carriage return and a line feed, carriage returns are removed and line feeds become
// blanks; empty becomes one blank; unless plain, a value a spreadsheet would take for a
// formula (CsvStartsFormula) gets a leading single quote; text (quoted true) is written in
// double quotes with inner quotes doubled. A bare value that holds a comma, a quote or a
// line break is quoted too, so that every value stays one field for any reader.
QString CsvValue(QString text, bool quoted, bool plain = false);

// Whether a spreadsheet would run a value as a formula: it begins with "=", "+", "-", "@", a
// tab or a carriage return, and is not a plain negative number ("-12", "-0.5").
bool CsvStartsFormula(const QString& text);

// The visible fields of the table in order, titled by their names.
QList<TmcCsvColumn> VisibleCsvColumns(const TmcMemberTable& table);

// Writes every record of the open table (first to last, without moving it) into path:
// with header one line of the titles in double quotes, then one line per record; lines end
// in carriage return and line feed; the text is UTF-8 with a byte order mark. Values follow
// CsvValue (with plain, formulas are written as they are, for programs other than
// spreadsheets). The file is written beside path with every write checked and put in place
// only when complete, so a full disk keeps the old file. TDatabaseError on failure.
void WriteMembersCsv(const TmcMemberTable& table, const QList<TmcCsvColumn>& columns, const QString& path,
                     bool header, bool plain = false);

}  // namespace mc
