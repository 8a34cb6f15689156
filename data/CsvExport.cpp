// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/CsvExport.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include "foreign/DataTypes.h"
#include "data/MemberTable.h"

namespace mc {

QString CsvValue(QString text, bool quoted) {
  text = text.trimmed();
  if (text.contains(QLatin1Char('\r')) && text.contains(QLatin1Char('\n'))) {
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  }
  if (text.isEmpty()) text = QStringLiteral(" ");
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
                     bool header) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw TDatabaseError(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
  QByteArray line = "\xEF\xBB\xBF";
  if (header) {
    QStringList titles;
    for (const TmcCsvColumn& c : columns) titles << QLatin1Char('"') + QString(c.Title).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    line += titles.join(QLatin1Char(',')).toUtf8() + "\r\n";
  }
  file.write(line);
  const int rows = table.Active() ? table.RecordCount() : 0;
  QStringList values;
  for (int r = 0; r < rows; ++r) {
    values.clear();
    for (const TmcCsvColumn& c : columns) {
      if (c.Field < 0 || c.Field >= table.FieldCount()) {
        values << CsvValue(QString(), false);
        continue;
      }
      const TmcFieldType type = table.Fields()[c.Field].Type;
      const bool text = type == TmcFieldType::ftString || type == TmcFieldType::ftWideString || type == TmcFieldType::ftMemo;
      values << CsvValue(table.DisplayTextAt(r, c.Field), text);
    }
    if (file.write(values.join(QLatin1Char(',')).toUtf8() + "\r\n") < 0)
      throw TDatabaseError(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
  }
  if (!file.commit()) throw TDatabaseError(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
}

}  // namespace mc
