// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Translation of statements written in the Jet (Access) SQL dialect into SQLite statements.
// Every statement the program sends to a data file or the catalog goes through here, so
// that statements keep their Jet text while the files are SQLite databases.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mc {

struct TJetTranslation {
  QStringList Statements;  // SQLite statements, to run in this order
  QString Error;           // why the statement cannot be translated; empty on success
  bool Ok() const { return Error.isEmpty(); }
};

// Translates one Jet statement (a single trailing ";" is allowed; a second statement is
// refused). What it does:
// - names in brackets [x] or back quotes become quoted names "x";
// - strings in double quotes become strings in single quotes; #date# literals become
//   ISO date strings; TRUE/FALSE (and YES/NO/ON/OFF after DEFAULT) become 1/0;
// - CREATE TABLE column types: AUTOINCREMENT/COUNTER/IDENTITY → INTEGER PRIMARY KEY
//   AUTOINCREMENT, LOGICAL/YESNO/BIT → BOOLEAN, LONG/INT → INTEGER, SHORT → SMALLINT,
//   BYTE → TINYINT, DOUBLE/FLOAT/NUMBER → DOUBLE, SINGLE/REAL → REAL, CURRENCY/MONEY →
//   CURRENCY, DATETIME/DATE/TIME → DATETIME, MEMO/LONGTEXT/NOTE and TEXT without size →
//   LONGTEXT, VARCHAR(n)/TEXT(n)/CHAR(n) → VARCHAR(n) (n from 1 to 255; no size → 255),
//   BINARY → BINARY, OLEOBJECT/LONGBINARY/IMAGE → BLOB, DECIMAL(p,s) → DECIMAL(p,s);
//   WITH COMPRESSION is dropped;
// - ALTER TABLE t ADD [COLUMN] a, b … and ALTER TABLE t DROP [COLUMN] a, b … become one
//   statement per column;
// - DROP INDEX i ON t becomes DROP INDEX i.
// Other statements (SELECT, INSERT, UPDATE, DELETE, CREATE INDEX, DROP TABLE) keep their
// words with the literal and name rules above.
TJetTranslation TranslateJetSql(const QString& jet);

}  // namespace mc
