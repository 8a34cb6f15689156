// SPDX-License-Identifier: GPL-2.0-or-later
#include "catalog/Catalog.h"

#include <QtCore/QAtomicInt>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

namespace mc {

namespace {
// Gives each TCatalog a distinct connection name. Qt keys connections by name, so several catalogs
// can be open at once, and the atomic add keeps the names distinct across threads.
QAtomicInt g_counter;
}

TCatalog::TCatalog(const QString& fileName)
    : connection_(QStringLiteral("catalog-%1").arg(g_counter.fetchAndAddRelaxed(1))) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
  db.setDatabaseName(fileName);
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  // A missing file leaves the connection closed. IsOpen then reports false and every query fails,
  // so DisplayUnit returns empty and Query returns no sheets.
  if (QFileInfo(fileName).isFile()) db.open();
}

TCatalog::~TCatalog() {
  {
    // The handle lives in its own block so it is released before removeDatabase. Qt warns about a
    // connection that is still in use when it is removed.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
}

bool TCatalog::IsOpen() const { return QSqlDatabase::database(connection_, false).isOpen(); }

QString TCatalog::DisplayUnit(const QString& sheetCode) const {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.prepare(QStringLiteral("select DISP_UNIT from TA100 where SHET_CODE = ?"));
  q.addBindValue(sheetCode);
  // Only the first matching row counts. Its value is trimmed and upper-cased, so " mm" becomes
  // "MM". No row or a failed query gives an empty string.
  if (q.exec() && q.next()) return q.value(0).toString().trimmed().toUpper();
  return {};
}

void TCatalog::FillSheetInfo(TmcSheetInfo& r, const QSqlRecord& row, const QString& imageFolder) {
  // Column names missing from the row give an invalid QVariant, so these read as 0 or as an empty
  // string.
  auto num = [&](const char* c) { return static_cast<long double>(row.value(QLatin1String(c)).toDouble()); };
  auto integer = [&](const char* c) { return row.value(QLatin1String(c)).toInt(); };
  auto text = [&](const char* c) { return row.value(QLatin1String(c)).toString(); };
  r.SheetCode = text("SHET_CODE");
  r.SheetWidth = num("SHET_WIDT");
  r.SheetHeight = num("SHET_HIGT");
  r.SheetColor = static_cast<TColor>(row.value(QStringLiteral("SHET_COLR")).toLongLong());
  switch (integer("LABL_TYPE")) {
    // LABL_TYPE 2 is an ellipse and 3 an image. Any other value, including a missing one, falls
    // back to a rectangle.
    case 2: r.LabelStyle = stEllipse; break;
    case 3: r.LabelStyle = stImage; break;
    default: r.LabelStyle = stRectangle; break;
  }
  if (r.LabelStyle == stImage && integer("IMAG_GUBN") == 1) {
    // A name is looked up in the image folder; a full path chosen in sheet editing is kept.
    const QString file = text("IMAG_PATH");
    // Absoluteness is tested on the trimmed name, but the untrimmed name is stored. A relative
    // name is joined to the folder by plain concatenation, so "a.png" with "/img/" gives
    // "/img/a.png", and the folder must end with a separator.
    r.ImagePath = QFileInfo(file.trimmed()).isAbsolute() ? file : imageFolder + file;
  }
  // Only 2 means cards. Every other value means labels.
  r.LabelGubun = integer("LABL_CARD") == 2 ? QStringLiteral("Cards") : QStringLiteral("Labels");
  r.LabelName = text("LABL_NAME");
  r.LabelDescription = text("LABL_DESC");
  r.LabelColor = static_cast<TColor>(row.value(QStringLiteral("LABL_COLR")).toLongLong());
  r.LabelRows = integer("LABL_ROWS");
  r.LabelCols = integer("LABL_COLS");
  r.LeftMargin = num("MAGN_LEFT");
  r.RightMargin = num("MAGN_RIGT");
  r.TopMargin = num("MAGN_TOPX");
  r.BottomMargin = num("MAGN_BOTM");
  r.DistRows = num("DIST_ROWS");
  r.DistCols = num("DIST_COLS");
  r.RoundWidth = num("ROND_WIDT");
  r.RoundHeight = num("ROND_HIGT");
  // Hole type 1 is a rectangle, 2 an ellipse, and anything else means no hole.
  switch (integer("HOLE_TYPE")) {
    case 1: r.HoleStyle = hsRectangle; break;
    case 2: r.HoleStyle = hsEllipse; break;
    default: r.HoleStyle = hsNone; break;
  }
  r.HoleLeft = num("HOLE_LEFT");
  r.HoleTop = num("HOLE_TOPX");
  r.HoleWidth = num("HOLE_WIDT");
  r.HoleHeight = num("HOLE_HIGT");
  r.HoleRoundWidth = num("HORO_WIDT");
  r.HoleRoundHeight = num("HORO_HIGT");
  r.ClipAdjustX = num("CLIP_ADJX");
  r.ClipAdjustY = num("CLIP_ADJY");
  r.ProtectCode = text("SYNC_CODE");
}

namespace {
const char* const kSheetQuery =
    "select c.COMP_NAME as CATL_COMP, t.TYPE_NAME as CATL_TYPE, s.* from TA130 s "
    "join TA120 t on t.TYPE_NOXX = s.TYPE_NOXX join TA110 c on c.COMP_NOXX = t.COMP_NOXX ";
}  // namespace

std::vector<TCatalogSheet> TCatalog::Query(const QString& where, const QVariantList& values, const QString& imageFolder,
                                           bool firstOnly) const {
  std::vector<TCatalogSheet> out;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  // Rows are read once, in order, so a forward-only query is enough.
  q.setForwardOnly(true);
  // The caller's where text goes between the joins and the ordering. With firstOnly, "limit 1"
  // keeps just the first sheet in catalog order.
  if (!q.prepare(QLatin1String(kSheetQuery) + where +
                 QStringLiteral(" order by c.SORT_ORDR, t.SORT_ORDR, s.SORT_ORDR") +
                 (firstOnly ? QStringLiteral(" limit 1") : QString())))
    return out;
  // Values bind positionally, in the order of the ? marks in where.
  for (const QVariant& v : values) q.addBindValue(v);
  // A failed prepare or exec returns an empty vector, the same result as no match.
  if (!q.exec()) return out;
  while (q.next()) {
    const QSqlRecord row = q.record();
    TCatalogSheet s;
    s.Company = row.value(QStringLiteral("CATL_COMP")).toString();
    s.Type = row.value(QStringLiteral("CATL_TYPE")).toString();
    s.Label = row.value(QStringLiteral("LABL_NAME")).toString();
    FillSheetInfo(s.Info, row, imageFolder);
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<TCatalogSheet> TCatalog::Sheets(const QString& imageFolder) const {
  return Query(QString(), {}, imageFolder, false);
}

std::optional<TCatalogSheet> TCatalog::FirstSheet(const QString& imageFolder) const {
  auto one = Query(QString(), {}, imageFolder, true);
  if (one.empty()) return std::nullopt;
  return std::move(one.front());
}

std::optional<TCatalogSheet> TCatalog::FindSheet(const QString& company, const QString& type, const QString& label,
                                                 const QString& imageFolder) const {
  // Company, product and label names must all match exactly. With several matches, the first in
  // catalog order wins.
  auto one = Query(QStringLiteral("where c.COMP_NAME = ? and t.TYPE_NAME = ? and s.LABL_NAME = ?"),
                   {company, type, label}, imageFolder, true);
  if (one.empty()) return std::nullopt;
  return std::move(one.front());
}

}  // namespace mc
