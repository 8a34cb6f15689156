// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Basic types of the data layer: the database error, the kinds of field a data file holds
// and the description of one column of an open table.
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <stdexcept>

namespace mc {

// A database operation failed (the file cannot be opened, a statement was refused, a value
// does not fit its field). The text is meant for the user.
class TDatabaseError : public std::runtime_error {
 public:
  explicit TDatabaseError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& Text() const { return text_; }

 private:
  QString text_;
};

// The kind of a field as the data access layer reports it.
enum class TmcFieldType {
  ftUnknown,
  ftString,      // text with a length (VARCHAR(n))
  ftWideString,  // text with a length, wide characters
  ftSmallint,    // 16-bit integer
  ftInteger,     // 32/64-bit integer
  ftByte,        // 8-bit integer (Jet BYTE)
  ftAutoInc,     // automatic number
  ftBoolean,     // yes/no
  ftFloat,       // floating point
  ftCurrency,    // money
  ftDate,
  ftTime,
  ftDateTime,
  ftMemo,   // long text
  ftBytes,  // fixed binary data
  ftBlob,   // long binary data (OLE objects, pictures)
};

// One column of an open table.
struct TmcFieldDef {
  QString Name{};
  TmcFieldType Type = TmcFieldType::ftUnknown;
  int Size = 0;           // characters of a text field, else 0
  bool Required = false;  // NOT NULL
  bool Visible = true;    // shown in grids
  int DisplayWidth = 10;  // characters a grid gives the column
  QString DeclaredType{};  // the column's type as the file declares it
};

// The field kind and size of a declared SQLite column type (as written by the Jet
// translation: "VARCHAR(30)", "INTEGER", "BOOLEAN", "LONGTEXT", ...). primaryKey: the column
// is the table's single-column integer primary key (an automatic number).
TmcFieldType FieldTypeOfDeclared(const QString& declared, int* size = nullptr, bool primaryKey = false);

// The SQL type word of a field for the statements that copy a table's layout:
// "VARCHAR(n)" / "VARCHAR", "LONG", "LOGICAL", "DOUBLE", "CURRENCY", "DATETIME", "MEMO";
// empty for any other kind.
QString SqlTypeOfField(TmcFieldType type, int size);

// The width in characters a grid gives a field by default.
int DefaultDisplayWidth(TmcFieldType type, int size);

// Quotes a name for an SQLite statement ("name", inner quotes doubled).
QString QuoteSqlName(const QString& name);
// Brackets a name for a statement in the Jet dialect ("[name]", inner "]" doubled), so that
// a name chosen by a file or a user stays one name whatever it holds.
QString BracketSqlName(const QString& name);

}  // namespace mc
