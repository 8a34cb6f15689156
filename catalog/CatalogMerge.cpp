// SPDX-License-Identifier: GPL-2.0-or-later
#include "catalog/CatalogMerge.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QUuid>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

namespace mc {

namespace {

struct TMergeFailed {
  QString What;
};

// One private connection, closed and removed when it goes out of scope.
class TConnection {
 public:
  // A fresh UUID gives every connection a unique name, so merges never share a connection.
  explicit TConnection(const QString& file) : name_(QUuid::createUuid().toString()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(file);
    db.open();
  }
  ~TConnection() {
    { QSqlDatabase::database(name_, false).close(); }
    QSqlDatabase::removeDatabase(name_);
  }
  QSqlDatabase Db() const { return QSqlDatabase::database(name_, false); }

 private:
  QString name_;
};

// Any prepare or exec failure becomes TMergeFailed carrying the driver's message. Merge relies on
// this to roll back.
QSqlQuery Exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery q(db);
  if (!q.prepare(sql)) throw TMergeFailed{q.lastError().text()};
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec()) throw TMergeFailed{q.lastError().text()};
  return q;
}

QString VersionIn(QSqlDatabase db, const QString& schema) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT DESCRIPTION FROM %1.About WHERE ITEM = ?").arg(schema));
  q.addBindValue(QLatin1String(kCatalogVersionItem));
  // A schema without an About table or a version row gives an empty string.
  if (!q.exec() || !q.next()) return QString();
  return q.value(0).toString();
}

// The columns both catalogs' tables have, in the shipped table's order.
QStringList CommonColumns(QSqlDatabase db, const QString& table) {
  auto columns = [&](const QString& schema) {
    QStringList out;
    QSqlQuery q = Exec(db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, table));
    while (q.next()) out << q.value(1).toString();
    return out;
  };
  const QStringList mine = columns(QStringLiteral("main"));
  QStringList common;
  for (const QString& c : columns(QStringLiteral("shipped")))
    if (mine.contains(c, Qt::CaseInsensitive)) common << c;
  if (common.isEmpty()) throw TMergeFailed{table + QStringLiteral(" is missing")};
  return common;
}

// Wraps a name in double quotes and doubles any quote inside, so a"b becomes "a""b".
QString Quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

void Merge(QSqlDatabase db, TCatalogMerge& m) {
  // Paper codes.
  m.Papers = Exec(db, QStringLiteral("INSERT INTO main.TA100 SELECT * FROM shipped.TA100 WHERE SHET_CODE NOT IN "
                                     "(SELECT SHET_CODE FROM main.TA100 WHERE SHET_CODE IS NOT NULL)"))
                 .numRowsAffected();
  // Companies by name.
  m.Companies = Exec(db, QStringLiteral("INSERT INTO main.TA110 (COMP_NAME, SORT_ORDR) SELECT COMP_NAME, SORT_ORDR "
                                        "FROM shipped.TA110 WHERE COMP_NAME NOT IN "
                                        "(SELECT COMP_NAME FROM main.TA110 WHERE COMP_NAME IS NOT NULL) "
                                        "ORDER BY COMP_NOXX"))
                    .numRowsAffected();
  QHash<QString, qlonglong> companies;  // name -> the copy's number
  // Read from the highest number down. QHash::insert overwrites, so for duplicate names the lowest
  // number wins. Companies added above get their numbers from the copy.
  for (QSqlQuery q = Exec(db, QStringLiteral("SELECT COMP_NAME, COMP_NOXX FROM main.TA110 ORDER BY COMP_NOXX DESC"));
       q.next();)
    companies.insert(q.value(0).toString(), q.value(1).toLongLong());

  // Products by company and name.
  QHash<QString, qlonglong> products;  // company + "\n" + product -> the copy's number
  for (QSqlQuery q = Exec(db, QStringLiteral("SELECT c.COMP_NAME, t.TYPE_NAME, t.TYPE_NOXX FROM main.TA120 t "
                                             "JOIN main.TA110 c ON c.COMP_NOXX = t.COMP_NOXX ORDER BY t.TYPE_NOXX DESC"));
       q.next();)
    products.insert(q.value(0).toString() + QLatin1Char('\n') + q.value(1).toString(), q.value(2).toLongLong());
  qlonglong nextProduct = 1;
  // Products are inserted with explicit numbers, starting one past the copy's highest, or at 1 in
  // an empty table.
  if (QSqlQuery q = Exec(db, QStringLiteral("SELECT COALESCE(MAX(TYPE_NOXX), 0) + 1 FROM main.TA120")); q.next())
    nextProduct = q.value(0).toLongLong();
  for (QSqlQuery q = Exec(db, QStringLiteral("SELECT c.COMP_NAME, t.TYPE_NAME, t.SORT_ORDR FROM shipped.TA120 t "
                                             "JOIN shipped.TA110 c ON c.COMP_NOXX = t.COMP_NOXX ORDER BY t.TYPE_NOXX"));
       q.next();) {
    const QString key = q.value(0).toString() + QLatin1Char('\n') + q.value(1).toString();
    // Products already in the copy are skipped, and so are products whose company the copy lacks.
    if (products.contains(key) || !companies.contains(q.value(0).toString())) continue;
    Exec(db, QStringLiteral("INSERT INTO main.TA120 (TYPE_NOXX, COMP_NOXX, TYPE_NAME, SORT_ORDR) VALUES (?, ?, ?, ?)"),
         {nextProduct, companies.value(q.value(0).toString()), q.value(1), q.value(2)});
    // The new key is recorded so a duplicate product in the shipped catalog is inserted only once.
    products.insert(key, nextProduct++);
    ++m.Products;
  }

  // Label sheets by company, product and name; the copy numbers them itself.
  QStringList columns = CommonColumns(db, QStringLiteral("TA130"));
  // Sheet numbers come from the copy, and product numbers are remapped to the copy's own, so
  // neither is copied.
  columns.removeIf([](const QString& c) {
    return c.compare(QLatin1String("LABL_NOXX"), Qt::CaseInsensitive) == 0 ||
           c.compare(QLatin1String("TYPE_NOXX"), Qt::CaseInsensitive) == 0;
  });
  QStringList quoted, selected, marks;
  for (const QString& c : columns) {
    quoted << Quoted(c);
    selected << QStringLiteral("l.") + Quoted(c);
    marks << QStringLiteral("?");
  }
  QHash<QString, bool> sheets;  // product key + "\n" + label name
  for (QSqlQuery q = Exec(db, QStringLiteral("SELECT c.COMP_NAME, t.TYPE_NAME, l.LABL_NAME FROM main.TA130 l "
                                             "JOIN main.TA120 t ON t.TYPE_NOXX = l.TYPE_NOXX "
                                             "JOIN main.TA110 c ON c.COMP_NOXX = t.COMP_NOXX"));
       q.next();)
    sheets.insert(q.value(0).toString() + QLatin1Char('\n') + q.value(1).toString() + QLatin1Char('\n') +
                      q.value(2).toString(),
                  true);
  const QString insert = QStringLiteral("INSERT INTO main.TA130 (TYPE_NOXX, %1) VALUES (?, %2)")
                             .arg(quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
  for (QSqlQuery q = Exec(db, QStringLiteral("SELECT c.COMP_NAME, t.TYPE_NAME, l.LABL_NAME, %1 FROM shipped.TA130 l "
                                             "JOIN shipped.TA120 t ON t.TYPE_NOXX = l.TYPE_NOXX "
                                             "JOIN shipped.TA110 c ON c.COMP_NOXX = t.COMP_NOXX ORDER BY l.LABL_NOXX")
                                  .arg(selected.join(QLatin1Char(','))));
       q.next();) {
    const QString product = q.value(0).toString() + QLatin1Char('\n') + q.value(1).toString();
    const QString key = product + QLatin1Char('\n') + q.value(2).toString();
    if (sheets.contains(key) || !products.contains(product)) continue;
    QVariantList values{products.value(product)};
    // Index 3 + i skips the three name columns that lead the select.
    for (int i = 0; i < columns.size(); ++i) values << q.value(3 + i);
    Exec(db, insert, values);
    sheets.insert(key, true);
    ++m.Sheets;
  }
  Exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS main.About (ITEM VARCHAR(50), DESCRIPTION TEXT)"));
  // The version is replaced last, inside the same transaction. A rolled-back merge keeps the old
  // version, so the next start tries again.
  Exec(db, QStringLiteral("DELETE FROM main.About WHERE ITEM = ?"), {QLatin1String(kCatalogVersionItem)});
  Exec(db, QStringLiteral("INSERT INTO main.About (ITEM, DESCRIPTION) VALUES (?, ?)"),
       {QLatin1String(kCatalogVersionItem), m.Version});
}

}  // namespace

QString CatalogVersion(const QString& catalogFile) {
  // Checked first because opening a missing file through QSQLITE would create an empty database.
  if (!QFileInfo(catalogFile).isFile()) return QString();
  TConnection c(catalogFile);
  if (!c.Db().isOpen()) return QString();
  return VersionIn(c.Db(), QStringLiteral("main"));
}

TCatalogMerge MergeShippedCatalog(const QString& userFile, const QString& shippedFile) {
  TCatalogMerge m;
  m.Version = CatalogVersion(shippedFile);
  if (m.Version.isEmpty()) {
    m.Error = QStringLiteral("the shipped catalog has no version");
    return m;
  }
  if (!QFileInfo(userFile).isFile()) {
    m.Error = QStringLiteral("there is no copy of the catalog");
    return m;
  }
  TConnection c(userFile);
  QSqlDatabase db = c.Db();
  if (!db.isOpen()) {
    m.Error = db.lastError().text();
    return m;
  }
  // A copy already at the shipped version is Ok with Merged left false and all counts at zero.
  if (VersionIn(db, QStringLiteral("main")) == m.Version) {
    m.Ok = true;
    return m;
  }
  try {
    // SQLite refuses ATTACH inside a transaction, so the shipped catalog is attached before the
    // transaction begins.
    Exec(db, QStringLiteral("ATTACH DATABASE ? AS shipped"), {shippedFile});
  } catch (const TMergeFailed& f) {
    m.Error = f.What;
    return m;
  }
  if (!db.transaction()) {
    m.Error = db.lastError().text();
  } else {
    try {
      Merge(db, m);
      if (!db.commit()) throw TMergeFailed{db.lastError().text()};
      m.Ok = m.Merged = true;
    } catch (const TMergeFailed& f) {
      db.rollback();
      m.Error = f.What;
      // After a rollback the copy is unchanged, so the counts are reset to zero to match it.
      m.Papers = m.Companies = m.Products = m.Sheets = 0;
    }
  }
  // Detaches on every path that reached ATTACH, including a transaction that never began.
  QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE shipped"));
  return m;
}

}  // namespace mc
