// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A fresh catalog database for one test: the shipped statements run into a temporary file.
#include <QtCore/QFile>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace mc::test {

inline QString ShippedCatalogSql() { return QStringLiteral(TESSARY_SOURCE_DIR "/resources/catalog.sql"); }

// Runs the statements of the shipped catalog.sql into file (replacing it).
inline bool MakeCatalog(const QString& file) {
  QFile::remove(file);
  QFile sqlFile(ShippedCatalogSql());
  if (!sqlFile.open(QIODevice::ReadOnly)) return false;
  const QString sql = QString::fromUtf8(sqlFile.readAll());
  bool ok = true;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make-catalog"));
    db.setDatabaseName(file);
    if (!db.open()) return false;
    db.transaction();
    QSqlQuery q(db);
    QString statement;
    for (const QString& line : sql.split(QLatin1Char('\n'))) {
      if (line.trimmed().startsWith(QLatin1String("--"))) continue;
      statement += line + QLatin1Char('\n');
      if (line.trimmed().endsWith(QLatin1Char(';'))) {
        if (!q.exec(statement.trimmed())) ok = false;
        statement.clear();
      }
    }
    q.finish();
    db.commit();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("make-catalog"));
  return ok;
}

// Runs one statement on a catalog file; answers the first column of the first row.
inline QVariant CatalogValue(const QString& file, const QString& sql) {
  QVariant v;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("catalog-value"));
    db.setDatabaseName(file);
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(sql) && q.next()) v = q.value(0);
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("catalog-value"));
  return v;
}

}  // namespace mc::test
