// SPDX-License-Identifier: GPL-2.0-or-later
// Build tool: creates an SQLite database from a file of SQL statements (or an empty one).
// Usage: tessary-mkdb OUT.db [STATEMENTS.sql [--templates DIR]]
// With --templates, the gLabels templates of DIR are imported when the folder exists.
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cstdio>

#include "catalog/TemplateImport.h"

// A catalog's version: a digest of its label sheet rows, recorded as About "CatalogVersion",
// so that a catalog with other sheets reaches the users' copies once (catalog/CatalogMerge).
int RecordVersion(const QString& file) {
  // Returns 0 on success, or 1 when the file cannot be opened or the version row cannot be
  // written. The inner block ends the database handle and its queries before the connection is
  // removed below.
  int rc = 0;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mkdb-version"));
    db.setDatabaseName(file);
    if (!db.open()) return 1;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // A table that is missing or cannot be read is skipped, so it adds nothing to the digest and
    // does not fail the build.
    for (const char* table : {"TA100", "TA110", "TA120", "TA130"}) {
      QSqlQuery q(db);
      // Sorting on the first two columns makes the digest depend on the rows' values rather than
      // on the order they were inserted in.
      if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)))) continue;
      // Each column of each row is fed as text followed by a separator character, so field
      // boundaries count: the values "ab","c" and "a","bc" hash differently.
      while (q.next())
        for (int i = 0; i < q.record().count(); ++i) hash.addData((q.value(i).toString() + QLatin1Char('\x1f')).toUtf8());
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO About (ITEM, DESCRIPTION) VALUES ('CatalogVersion', ?)"));
    // Only the first 16 hex digits of the SHA-1 digest are kept, that is 64 of its 160 bits.
    q.addBindValue(QString::fromLatin1(hash.result().toHex().left(16)));
    if (!q.exec()) {
      std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
      rc = 1;
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("mkdb-version"));
  return rc;
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tessary-mkdb OUT.db [STATEMENTS.sql [--templates DIR]]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  // The old output is deleted first so the statements always run against a new, empty database.
  QFile::remove(out);
  int rc = 0;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mkdb"));
    db.setDatabaseName(out);
    if (!db.open()) {
      std::fprintf(stderr, "cannot create %s\n", argv[1]);
      return 1;
    }
    QSqlQuery q(db);
    QString sql;
    if (argc > 2) {
      QFile f(QString::fromLocal8Bit(argv[2]));
      if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
      }
      sql = QString::fromUtf8(f.readAll());
    } else {
      sql = QStringLiteral("CREATE TABLE t (x INTEGER);\nDROP TABLE t;\n");  // writes the file header
    }
    QString statement;
    // A line whose trimmed text starts with -- is dropped, and a statement runs once a line ends
    // with ';'. A statement may span lines, but text after the last such line is never run.
    for (const QString& line : sql.split(QLatin1Char('\n'))) {
      if (line.trimmed().startsWith(QLatin1String("--"))) continue;
      statement += line + QLatin1Char('\n');
      if (line.trimmed().endsWith(QLatin1Char(';'))) {
        // The first failing statement is printed with its error and ends the run with code 1.
        if (!q.exec(statement.trimmed())) {
          std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(statement));
          rc = 1;
          break;
        }
        statement.clear();
      }
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("mkdb"));
  // Templates are imported only after every statement succeeded, and only when --templates is
  // exactly the third argument and is followed by a folder. A missing folder is reported but is
  // not an error.
  if (rc == 0 && argc > 4 && QString::fromLatin1(argv[3]) == QLatin1String("--templates")) {
    const QString folder = QString::fromLocal8Bit(argv[4]);
    if (QFileInfo(folder).isDir()) {
      const mc::TTemplateImportResult result = mc::ImportTemplateFolder(out, folder);
      std::printf("gLabels templates of %s: %s", argv[4], qPrintable(result.Summary()));
      if (!result.Ok) rc = 1;
    } else {
      std::printf("no gLabels templates at %s; the catalog holds the shipped sheets only\n", argv[4]);
    }
  }
  // The version is recorded after any template import, so the digest covers the imported sheets
  // too. It is skipped when no statements file was given.
  if (rc == 0 && argc > 2) rc = RecordVersion(out);
  return rc;
}
