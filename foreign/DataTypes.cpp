// SPDX-License-Identifier: GPL-2.0-or-later
#include "foreign/DataTypes.h"

#include <QtCore/QRegularExpression>

namespace mc {

TmcFieldType FieldTypeOfDeclared(const QString& declared, int* size, bool primaryKey) {
  // Captures a type word made of letters, digits, underscores and inner spaces, plus an optional
  // "(n)" or "(n,m)". Only n is kept.
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_ ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)"));
  int n = 0;
  const auto m = re.match(declared);
  // When the pattern fails, as for "VARCHAR(x)", the whole trimmed text becomes the word. It then
  // usually matches nothing below and gives ftUnknown.
  const QString word = m.hasMatch() ? m.captured(1).toUpper() : declared.trimmed().toUpper();
  const bool hasSize = m.hasMatch() && !m.captured(2).isEmpty();
  if (hasSize) n = m.captured(2).toInt();
  TmcFieldType type = TmcFieldType::ftUnknown;
  int reported = 0;
  // TEXT with a size counts as sized text: "TEXT(50)" gives ftString of size 50, while plain
  // "TEXT" falls to ftMemo below.
  if (word == QLatin1String("VARCHAR") || word == QLatin1String("NVARCHAR") || word == QLatin1String("CHAR") ||
      word == QLatin1String("NCHAR") || word == QLatin1String("CHARACTER") ||
      word == QLatin1String("VARYING CHARACTER") || word == QLatin1String("NATIVE CHARACTER") ||
      (word == QLatin1String("TEXT") && hasSize)) {
    type = TmcFieldType::ftString;
    reported = n;
  } else if (word == QLatin1String("LONGTEXT") || word == QLatin1String("MEMO") || word == QLatin1String("TEXT") ||
             word == QLatin1String("CLOB") || word == QLatin1String("NTEXT")) {
    type = TmcFieldType::ftMemo;
  } else if (word == QLatin1String("BOOLEAN") || word == QLatin1String("BOOL") || word == QLatin1String("BIT") ||
             word == QLatin1String("LOGICAL") || word == QLatin1String("YESNO")) {
    type = TmcFieldType::ftBoolean;
  } else if (word == QLatin1String("INTEGER") || word == QLatin1String("INT") || word == QLatin1String("LONG") ||
             word == QLatin1String("BIGINT") || word == QLatin1String("MEDIUMINT") || word == QLatin1String("INT8") ||
             word == QLatin1String("INTEGER4")) {
    // Only the exact word INTEGER on a primary key gives an automatic number. "INT" or "BIGINT" on
    // a primary key stays ftInteger.
    type = primaryKey && word == QLatin1String("INTEGER") ? TmcFieldType::ftAutoInc : TmcFieldType::ftInteger;
  } else if (word == QLatin1String("SMALLINT") || word == QLatin1String("SHORT") || word == QLatin1String("INT2")) {
    type = TmcFieldType::ftSmallint;
  } else if (word == QLatin1String("TINYINT") || word == QLatin1String("BYTE")) {
    type = TmcFieldType::ftByte;
  } else if (word == QLatin1String("DOUBLE") || word == QLatin1String("DOUBLE PRECISION") ||
             word == QLatin1String("FLOAT") || word == QLatin1String("REAL") || word == QLatin1String("DECIMAL") ||
             word == QLatin1String("NUMERIC") || word == QLatin1String("NUMBER") || word == QLatin1String("SINGLE")) {
    // The size and the scale are dropped: "NUMERIC(10,2)" gives ftFloat with size 0.
    type = TmcFieldType::ftFloat;
  } else if (word == QLatin1String("CURRENCY") || word == QLatin1String("MONEY")) {
    type = TmcFieldType::ftCurrency;
  } else if (word == QLatin1String("DATETIME") || word == QLatin1String("TIMESTAMP")) {
    type = TmcFieldType::ftDateTime;
  } else if (word == QLatin1String("DATE")) {
    type = TmcFieldType::ftDate;
  } else if (word == QLatin1String("TIME")) {
    type = TmcFieldType::ftTime;
  } else if (word == QLatin1String("BINARY") || word == QLatin1String("VARBINARY")) {
    type = TmcFieldType::ftBytes;
    reported = n;
  } else if (word == QLatin1String("BLOB") || word == QLatin1String("LONGBINARY") ||
             word == QLatin1String("OLEOBJECT") || word == QLatin1String("IMAGE")) {
    type = TmcFieldType::ftBlob;
  } else if (word == QLatin1String("GUID")) {
    // A GUID is reported as text of 38 characters.
    type = TmcFieldType::ftString;
    reported = 38;
  }
  // Only sized text, binary and GUID types report a size; every other kind reports 0.
  if (size) *size = reported;
  return type;
}

QString SqlTypeOfField(TmcFieldType type, int size) {
  switch (type) {
    case TmcFieldType::ftString:
    case TmcFieldType::ftWideString:
      // A size of 0 gives an unbounded "VARCHAR".
      return size != 0 ? QStringLiteral("VARCHAR(%1)").arg(size) : QStringLiteral("VARCHAR");
    case TmcFieldType::ftSmallint:
    case TmcFieldType::ftInteger:
    case TmcFieldType::ftByte:
    case TmcFieldType::ftAutoInc:
      // All integer kinds become LONG, the automatic number included.
      return QStringLiteral("LONG");
    case TmcFieldType::ftBoolean:
      return QStringLiteral("LOGICAL");
    case TmcFieldType::ftFloat:
      return QStringLiteral("DOUBLE");
    case TmcFieldType::ftCurrency:
      return QStringLiteral("CURRENCY");
    case TmcFieldType::ftDate:
    case TmcFieldType::ftTime:
    case TmcFieldType::ftDateTime:
      return QStringLiteral("DATETIME");
    case TmcFieldType::ftMemo:
      return QStringLiteral("MEMO");
    // ftBytes, ftBlob and ftUnknown have no type word, so the answer is empty.
    default:
      return QString();
  }
}

int DefaultDisplayWidth(TmcFieldType type, int size) {
  switch (type) {
    case TmcFieldType::ftString:
    case TmcFieldType::ftWideString:
      // Text without a size gets a width of 20.
      return size > 0 ? size : 20;
    case TmcFieldType::ftBoolean:
      return 5;
    case TmcFieldType::ftDate:
    case TmcFieldType::ftTime:
    case TmcFieldType::ftDateTime:
      return 18;
    case TmcFieldType::ftMemo:
      return 10;
    default:
      return 10;
  }
}

QString QuoteSqlName(const QString& name) {
  QString n = name;
  // Example: a"b becomes "a""b".
  n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + n + QLatin1Char('"');
}

QString BracketSqlName(const QString& name) {
  QString n = name;
  // Example: a]b becomes [a]]b].
  n.replace(QLatin1Char(']'), QStringLiteral("]]"));
  return QLatin1Char('[') + n + QLatin1Char(']');
}

}  // namespace mc
