/*
 * Reads and writes the catalog's product code rows (TA130) and maintains the company, product and
 * code lists that the label editor changes. LoadSheetRow fills a TSheetRow through
 * TCatalog::FillSheetInfo. SaveSheetRow writes it back through the named-parameter UPDATE that
 * SheetUpdateStatement builds from kColumns, so the column list and the bind calls must stay in
 * step. The list functions all take their table, key, name and parent columns from TableOf, so one
 * list is handled the same way by reading, appending, renaming and deleting. Only those fixed
 * table and column names are formatted into SQL text; every other value is a bound parameter.
 */
#include "catalog/SheetEditing.h"

#include <QtCore/QLocale>
#include <cmath>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "catalog/Catalog.h"

namespace mc {

namespace {

// Columns of the UPDATE in order.
const char* const kColumns[] = {"LABL_DESC", "SHET_CODE", "SHET_COLR", "SHET_WIDT", "SHET_HIGT", "LABL_TYPE",
                                "LABL_COLR", "LABL_ROWS", "LABL_COLS", "MAGN_LEFT", "MAGN_RIGT", "MAGN_TOPX",
                                "MAGN_BOTM", "DIST_ROWS", "DIST_COLS", "ROND_WIDT", "ROND_HIGT", "IMAG_GUBN",
                                "IMAG_PATH", "LABL_WIDT", "LABL_HIGT", "LABL_NUMS", "HOLE_TYPE", "HOLE_LEFT",
                                "HOLE_TOPX", "HOLE_WIDT", "HOLE_HIGT"};

// QVariant has no long double constructor, so every TmcSheetInfo length passes through this
// narrowing before it is bound.
double D(long double v) { return static_cast<double>(v); }

// Describes one list. A non-null parent column makes the list queries add a where clause with a
// bound parent key.
struct ListTable {
  const char* table;
  const char* key;
  const char* name;
  const char* parent;  // null for companies
};

// Any value other than Companies or Products, Codes included, maps to the product code table
// TA130.
ListTable TableOf(TCatalogList list) {
  switch (list) {
    case TCatalogList::Companies: return {"TA110", "COMP_NOXX", "COMP_NAME", nullptr};
    case TCatalogList::Products: return {"TA120", "TYPE_NOXX", "TYPE_NAME", "COMP_NOXX"};
    default: return {"TA130", "LABL_NOXX", "LABL_NAME", "TYPE_NOXX"};
  }
}

// Writes the query's last error text only when the caller passed a place for it, since the error
// pointer defaults to null.
void SetError(QString* error, const QSqlQuery& q) {
  if (error) *error = q.lastError().text();
}

}  // namespace

// False when the query fails or no row matches, leaving row untouched in both cases. On a hit the
// row is reset first, so no field of an earlier load survives.
bool LoadSheetRow(const QSqlDatabase& db, qlonglong id, TSheetRow& row) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("select * from TA130 where LABL_NOXX = ?"));
  q.addBindValue(id);
  if (!q.exec() || !q.next()) return false;
  const QSqlRecord r = q.record();
  row = TSheetRow{};
  row.Id = id;
  row.Description = r.value(QStringLiteral("LABL_DESC")).toString();
  TCatalog::FillSheetInfo(row.Info, r, QString());
  // Only IMAG_GUBN 1 reads as an external image; SaveSheetRow writes 2 for false.
  row.ExternalImage = r.value(QStringLiteral("IMAG_GUBN")).toInt() == 1;
  row.ImageFile = r.value(QStringLiteral("IMAG_PATH")).toString();
  // Overwrites whatever FillSheetInfo put in ImagePath with IMAG_PATH as stored.
  row.Info.ImagePath = row.ImageFile;
  return true;
}

// Builds one "COL = :P_COL" line per kColumns entry, with a comma after all but the last, and ends
// with the WHERE on :P_LABL_NOXX. For example, the last SET line is "  HOLE_HIGT = :P_HOLE_HIGT"
// with no comma.
QString SheetUpdateStatement() {
  QStringList lines{QStringLiteral("UPDATE"), QStringLiteral("  TA130"), QStringLiteral("SET ")};
  const int n = static_cast<int>(std::size(kColumns));
  for (int i = 0; i < n; ++i)
    lines << QStringLiteral("  %1 = :P_%1%2").arg(QLatin1String(kColumns[i]), i + 1 < n ? QStringLiteral(",") : QString());
  lines << QStringLiteral("WHERE") << QStringLiteral("  LABL_NOXX = :P_LABL_NOXX");
  return lines.join(QLatin1Char('\n'));
}

// Binds by name through the :P_ prefix, so the order of the bind calls is free, but each kColumns
// entry needs one. Answers the database's error text, a fallback text when that text is empty, or
// an empty string on success. An id that matches no row updates nothing and still succeeds.
QString SaveSheetRow(const QSqlDatabase& db, const TSheetRow& row) {
  const TmcSheetInfo& i = row.Info;
  QSqlQuery q(db);
  if (!q.prepare(SheetUpdateStatement())) return q.lastError().text();
  auto bind = [&](const char* column, const QVariant& v) { q.bindValue(QStringLiteral(":P_") + QLatin1String(column), v); };
  // LABL_TYPE is 2 for an ellipse, 3 for an image, and 1 for any other label style.
  const int type = i.LabelStyle == stEllipse ? 2 : i.LabelStyle == stImage ? 3 : 1;
  // An empty description is bound as a null string value, not as an empty text.
  bind("LABL_DESC", row.Description.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(row.Description));
  bind("SHET_CODE", i.SheetCode);
  bind("SHET_COLR", static_cast<qlonglong>(i.SheetColor));
  bind("SHET_WIDT", D(i.SheetWidth));
  bind("SHET_HIGT", D(i.SheetHeight));
  bind("LABL_TYPE", type);
  bind("LABL_COLR", static_cast<qlonglong>(i.LabelColor));
  bind("LABL_ROWS", i.LabelRows);
  bind("LABL_COLS", i.LabelCols);
  bind("MAGN_LEFT", D(i.LeftMargin));
  bind("MAGN_RIGT", D(i.RightMargin));
  bind("MAGN_TOPX", D(i.TopMargin));
  bind("MAGN_BOTM", D(i.BottomMargin));
  bind("DIST_ROWS", D(i.DistRows));
  bind("DIST_COLS", D(i.DistCols));
  bind("ROND_WIDT", D(i.RoundWidth));
  bind("ROND_HIGT", D(i.RoundHeight));
  bind("IMAG_GUBN", row.ExternalImage ? 1 : 2);
  // The path is kept only for image labels (type 3). Any other style writes null, so leaving the
  // image style drops the stored path.
  bind("IMAG_PATH", type == 3 ? QVariant(row.ImageFile) : QVariant(QMetaType(QMetaType::QString)));
  // Label width, height and count are derived from the geometry, not edited. For example, 3 rows
  // by 8 columns writes LABL_NUMS 24.
  bind("LABL_WIDT", D(i.LabelWidth()));
  bind("LABL_HIGT", D(i.LabelHeight()));
  bind("LABL_NUMS", i.LabelRows * i.LabelCols);
  // HOLE_TYPE is 1 for a rectangle, 2 for an ellipse and 0 for any other hole style.
  bind("HOLE_TYPE", i.HoleStyle == hsRectangle ? 1 : i.HoleStyle == hsEllipse ? 2 : 0);
  bind("HOLE_LEFT", D(i.HoleLeft));
  bind("HOLE_TOPX", D(i.HoleTop));
  bind("HOLE_WIDT", D(i.HoleWidth));
  bind("HOLE_HIGT", D(i.HoleHeight));
  bind("LABL_NOXX", row.Id);
  if (!q.exec()) return q.lastError().text().isEmpty() ? QStringLiteral("update failed") : q.lastError().text();
  return {};
}

// Uses the C locale with default options, so the decimal point is '.' and thousands are grouped.
// Each length is first rounded to nine decimals, then shown with one decimal for the sheet and two
// for the label.
QString SheetEditStatus(const TSheetRow& row) {
  const TmcSheetInfo& i = row.Info;
  QLocale c(QLocale::C);
  c.setNumberOptions(QLocale::DefaultNumberOptions);
  auto n = [&](long double v, int d) { return c.toString(std::round(static_cast<double>(v) * 1e9) / 1e9, 'f', d); };
  return QStringLiteral("%1 (Sheet: %2 [%3 x %4 ㎜], Label: %5 x %6 ㎜,  Labels: %7개)")
      .arg(row.Description, i.SheetCode, n(i.SheetWidth, 1), n(i.SheetHeight, 1), n(i.LabelWidth(), 2),
           n(i.LabelHeight(), 2))
      .arg(i.LabelRows * i.LabelCols);
}

// Answers an empty list when the query fails.
std::vector<TPaperSize> PaperSizes(const QSqlDatabase& db) {
  std::vector<TPaperSize> out;
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("select SHET_CODE, SHET_WIDT, SHET_HIGT from TA100 order by shet_code"))) return out;
  while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()});
  return out;
}

// Companies are read whole and parent is ignored for them. Products and codes are limited to the
// given parent key. Rows come in SORT_ORDR order, and a failed query gives an empty list.
std::vector<TCatalogListRow> CatalogListRows(const QSqlDatabase& db, TCatalogList list, qlonglong parent) {
  const ListTable t = TableOf(list);
  std::vector<TCatalogListRow> out;
  QSqlQuery q(db);
  QString sql = QStringLiteral("select %1, %2 from %3").arg(QLatin1String(t.key), QLatin1String(t.name), QLatin1String(t.table));
  if (t.parent) sql += QStringLiteral(" where %1 = ?").arg(QLatin1String(t.parent));
  sql += QStringLiteral(" order by SORT_ORDR");
  q.prepare(sql);
  if (t.parent) q.addBindValue(parent);
  if (!q.exec()) return out;
  while (q.next()) out.push_back({q.value(0).toLongLong(), q.value(1).toString()});
  return out;
}

// Takes the next SORT_ORDR within the parent, which is 1 for an empty list through coalesce, then
// inserts the row. Products get max(TYPE_NOXX)+1 over the whole table as their key. Companies and
// codes take the key the database assigns. Any failure answers 0.
qlonglong AppendCatalogRow(const QSqlDatabase& db, TCatalogList list, qlonglong parent, const QString& name,
                           QString* error) {
  const ListTable t = TableOf(list);
  QSqlQuery q(db);
  // The next sort position of the list.
  QString orderSql = QStringLiteral("select coalesce(max(SORT_ORDR), 0) + 1 from %1").arg(QLatin1String(t.table));
  if (t.parent) orderSql += QStringLiteral(" where %1 = ?").arg(QLatin1String(t.parent));
  q.prepare(orderSql);
  if (t.parent) q.addBindValue(parent);
  if (!q.exec() || !q.next()) {
    SetError(error, q);
    return 0;
  }
  const qlonglong order = q.value(0).toLongLong();
  qlonglong key = 0;
  if (list == TCatalogList::Products) {
    // TYPE_NOXX is a plain integer key.
    if (!q.exec(QStringLiteral("select coalesce(max(TYPE_NOXX), 0) + 1 from TA120")) || !q.next()) {
      SetError(error, q);
      return 0;
    }
    key = q.value(0).toLongLong();
    q.prepare(QStringLiteral("insert into TA120 (TYPE_NOXX, COMP_NOXX, TYPE_NAME, SORT_ORDR) values (?, ?, ?, ?)"));
    q.addBindValue(key);
    q.addBindValue(parent);
    q.addBindValue(name);
    q.addBindValue(order);
  } else if (list == TCatalogList::Companies) {
    q.prepare(QStringLiteral("insert into TA110 (COMP_NAME, SORT_ORDR) values (?, ?)"));
    q.addBindValue(name);
    q.addBindValue(order);
  } else {
    // A new product code starts as one white label filling an A4 sheet, a sheet every
    // control of the editing window can show and change.
    q.prepare(QStringLiteral(
        "insert into TA130 (TYPE_NOXX, LABL_NAME, SORT_ORDR, SHET_CODE, SHET_WIDT, SHET_HIGT, SHET_COLR, LABL_TYPE, "
        "IMAG_GUBN, LABL_CARD, LABL_COLR, LABL_ROWS, LABL_COLS, MAGN_LEFT, MAGN_RIGT, MAGN_TOPX, MAGN_BOTM, "
        "DIST_ROWS, DIST_COLS, ROND_WIDT, ROND_HIGT, HOLE_TYPE, HOLE_LEFT, HOLE_TOPX, HOLE_WIDT, HOLE_HIGT, "
        "LABL_WIDT, LABL_HIGT, LABL_NUMS) values (?, ?, ?, 'A4', 210, 297, 16777215, 1, 2, 1, 16777215, 1, 1, "
        "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 210, 297, 1)"));
    q.addBindValue(parent);
    q.addBindValue(name);
    q.addBindValue(order);
  }
  if (!q.exec()) {
    SetError(error, q);
    return 0;
  }
  // key is set only for products and is at least 1 there. A zero key therefore means the
  // database-assigned id, read through lastInsertId, is the answer.
  return key ? key : q.lastInsertId().toLongLong();
}

// Changes only the name column. An id with no row still answers true.
bool RenameCatalogRow(const QSqlDatabase& db, TCatalogList list, qlonglong id, const QString& name, QString* error) {
  const ListTable t = TableOf(list);
  QSqlQuery q(db);
  q.prepare(QStringLiteral("update %1 set %2 = ? where %3 = ?")
                .arg(QLatin1String(t.table), QLatin1String(t.name), QLatin1String(t.key)));
  q.addBindValue(name);
  q.addBindValue(id);
  if (q.exec()) return true;
  SetError(error, q);
  return false;
}

// An id that matches no row still answers true, because the delete succeeds with nothing removed.
bool DeleteCatalogRow(const QSqlDatabase& db, TCatalogList list, qlonglong id, QString* error) {
  const ListTable t = TableOf(list);
  QSqlQuery q(db);
  q.prepare(QStringLiteral("delete from %1 where %2 = ?").arg(QLatin1String(t.table), QLatin1String(t.key)));
  q.addBindValue(id);
  if (q.exec()) return true;
  SetError(error, q);
  return false;
}

}  // namespace mc
