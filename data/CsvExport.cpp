// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/CsvExport.h"

#include <QtCore/QFileInfo>

#include "base/SafeFiles.h"

#include "foreign/DataTypes.h"
#include "data/MemberTable.h"

namespace mc {

namespace {

// A plain negative number ("-12", "-0.5") is data for any spreadsheet, never a formula.
bool IsNegativeNumber(const QString& text) {
  if (text.size() < 2 || text[0] != QLatin1Char('-')) return false;
  bool digits = false, point = false;
  for (qsizetype i = 1; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      digits = true;
    } else if (c == QLatin1Char('.') && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

}  // namespace

bool CsvStartsFormula(const QString& text) {
  if (text.isEmpty()) return false;
  const QChar c = text[0];
  if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('@') || c == QLatin1Char('\t') ||
      c == QLatin1Char('\r'))
    return true;
  return c == QLatin1Char('-') && !IsNegativeNumber(text);
}

QString CsvValue(QString text, bool quoted, bool plain) {
  // NUL bytes end a text for most readers and hide what follows: they are dropped.
  text.remove(QChar(0));
  text = text.trimmed();
  if (text.contains(QLatin1Char('\r')) && text.contains(QLatin1Char('\n'))) {
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  }
  // An empty value stays empty (a blank in its place would come back as data).
  // A spreadsheet runs a value beginning with "=", "+", "-", "@", a tab or a carriage return
  // as a formula: such a value gets a leading single quote, which makes it text.
  if (!plain && CsvStartsFormula(text)) text.prepend(QLatin1Char('\''));
  if (!quoted)
    quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r')) ||
             text.contains(QLatin1Char('\n'));
  if (!quoted) return text;
  text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

QList<TmcCsvColumn> VisibleCsvColumns(const TmcMemberTable& table) {
  QList<TmcCsvColumn> columns;
  for (int i = 0; i < table.FieldCount(); ++i)
    if (table.Fields()[i].Visible) columns.append({table.Fields()[i].Name, i});
  return columns;
}

void WriteMembersCsv(const TmcMemberTable& table, const QList<TmcCsvColumn>& columns, const QString& path,
                     bool header, bool plain) {
  const QString cannot = QStringLiteral("The file %1 cannot be written: %2");
  if (const QString why = CheckOutputTarget(path); !why.isEmpty()) throw TDatabaseError(why);
  TSafeFile file(path);
  QString error;
  if (!file.Open(&error)) throw TDatabaseError(error);
  QIODevice& out = file.Device();
  QByteArray line = "\xEF\xBB\xBF";
  if (header) {
    QStringList titles;
    for (const TmcCsvColumn& c : columns) {
      QString title = c.Title;
      title.remove(QChar(0));
      if (!plain && CsvStartsFormula(title)) title.prepend(QLatin1Char('\''));
      titles << QLatin1Char('"') + title.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }
    line += titles.join(QLatin1Char(',')).toUtf8() + "\r\n";
  }
  out.write(line);
  const int rows = table.Active() ? table.RecordCount() : 0;
  QStringList values;
  for (int r = 0; r < rows && !file.Failed(); ++r) {
    values.clear();
    for (const TmcCsvColumn& c : columns) {
      if (c.Field < 0 || c.Field >= table.FieldCount()) {
        values << CsvValue(QString(), false, plain);
        continue;
      }
      const TmcFieldType type = table.Fields()[c.Field].Type;
      const bool text = type == TmcFieldType::ftString || type == TmcFieldType::ftWideString || type == TmcFieldType::ftMemo;
      values << CsvValue(table.DisplayTextAt(r, c.Field), text, plain);
    }
    out.write(values.join(QLatin1Char(',')).toUtf8() + "\r\n");
  }
  // Every write, the flush and the sync are checked before the file replaces the old one.
  if (!file.Commit(&error)) throw TDatabaseError(error);
}

}  // namespace mc
