// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What kind of data file a path holds and which reader opens it, and the time limit every
// SQLite statement the program runs keeps (own data files and foreign SQLite files alike).
#include <QtCore/QElapsedTimer>
#include <QtCore/QString>
#include <memory>

class QSqlDatabase;
struct sqlite3;

namespace mc {

// Which reader opens a file.
enum class TDataReader {
  drNone,     // no reader: the file type is not supported
  drSqlite,   // own data files, the catalog and the empty template
  drAccess,   // foreign Access (Jet) databases
  drExcel,    // workbooks: Excel 97-2003 and 2007 (.xls, .xlsx), OpenDocument (.ods)
  drParadox,  // Paradox 7.x tables
  drDBase,    // dBase 5.0 tables
  drText,     // text files: delimited (.csv, .txt, .tsv) and vCards (.vcf)
  drHtml,     // HTML tables
};

// "SQLite", "Access", "Excel", "Paradox", "dBase", "Text", "HTML"; empty for drNone.
QString DataReaderName(TDataReader reader);

// The file type: the extension's first three characters after the last dot, lower case.
QString DataFileType(const QString& path);
// Types of text files, one table each ("csv", "txt", "tsv", "vcf"), and of Access databases
// ("mdb", "acc" for .accdb), which convert every table.
bool IsTextFileType(const QString& type);
bool IsAccessFileType(const QString& type);
// Whether a file starts with the SQLite header; whether it is a Jet/ACE database.
bool IsSqliteFile(const QString& path);
bool IsJetFile(const QString& path);

// A single step of a statement that keeps the database busy longer than this (a recursive
// view in a hostile file, say) is interrupted with an error. Milliseconds; 0 for no limit.
void SetStatementTimeLimit(int milliseconds);
int StatementTimeLimit();

// Measures how long the database has been busy without a pause: SQLite calls the progress
// handler every few thousand steps while it works, so a gap between two calls means it was
// idle (between statements or rows) and the time starts again. Progress answers 1 (interrupt)
// once the busy time passes StatementTimeLimit().
struct TStatementClock {
  QElapsedTimer busy;
  QElapsedTimer sinceLastCall;

  static int Progress(void* context);
};

// The SQLite handle under an open Qt SQLite connection (null for other drivers or closed ones).
sqlite3* SqliteHandle(const QSqlDatabase& db);

// Puts a Qt SQLite connection under the statement time limit and, with maxValueBytes > 0,
// under SQLite's length limit for one text or blob (a larger value is an error, not an
// allocation). The answer must live as long as the connection (null for other drivers).
std::shared_ptr<TStatementClock> LimitStatements(const QSqlDatabase& db, int maxValueBytes = 0);
// Starts the busy time again (a reader between rows: only one step is limited).
void RestartStatementClock(TStatementClock& clock);

}  // namespace mc
