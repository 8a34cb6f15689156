// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The catalog maintenance behind "Edit Label": reading one product code row, writing it back
// with one parameterised UPDATE, the paper size list, and appending, renaming and deleting
// companies, products and product codes. Values typed by the user reach SQL only as
// statement parameters.
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <vector>

#include "sheet/MCSheet.h"

namespace mc {

constexpr qlonglong kNoSheetRow = 999999;
const QString kFreePaperSize = QStringLiteral("User-defined");

// One TA130 row as the editor shows it (lengths in millimetres).
struct TSheetRow {
  qlonglong Id = kNoSheetRow;
  QString Description;         // LABL_DESC
  TmcSheetInfo Info;           // geometry and colours
  bool ExternalImage = false;  // IMAG_GUBN = 1
  QString ImageFile;           // IMAG_PATH as stored
};

// Reads a row; false when there is none.
bool LoadSheetRow(const QSqlDatabase& db, qlonglong id, TSheetRow& row);
// The UPDATE statement of a row, one column a line.
QString SheetUpdateStatement();
// Writes a row (label width, height and count from its geometry); the database's error text
// on failure, empty on success.
QString SaveSheetRow(const QSqlDatabase& db, const TSheetRow& row);

// "desc (Sheet: A4 [210.0 x 297.0 ㎜], Label: 70.00 x 37.00 ㎜,  Labels: 24개)".
QString SheetEditStatus(const TSheetRow& row);

struct TPaperSize {
  QString Code;
  double Width = 0;
  double Height = 0;
};
// TA100 ordered by code.
std::vector<TPaperSize> PaperSizes(const QSqlDatabase& db);

// Length shown in the editor's unit (factor 1 for millimetres, 25.4 for inches) and back.
inline double ToUnit(long double mm, double factor) { return static_cast<double>(mm / factor); }
inline long double FromUnit(double value, double factor) { return static_cast<long double>(value) * factor; }

// The three lists the editor maintains.
enum class TCatalogList { Companies, Products, Codes };

struct TCatalogListRow {
  qlonglong Id = 0;
  QString Name;
};

// Rows of a list: every company, the products of a company, the codes of a product.
std::vector<TCatalogListRow> CatalogListRows(const QSqlDatabase& db, TCatalogList list, qlonglong parent);
// Appends a row under its parent (a product's company, a code's product) at the end of the
// list; answers its key, or 0 on failure (error set).
qlonglong AppendCatalogRow(const QSqlDatabase& db, TCatalogList list, qlonglong parent, const QString& name,
                           QString* error = nullptr);
bool RenameCatalogRow(const QSqlDatabase& db, TCatalogList list, qlonglong id, const QString& name,
                      QString* error = nullptr);
// Removes the row only: products and codes under it stay without their parent.
bool DeleteCatalogRow(const QSqlDatabase& db, TCatalogList list, qlonglong id, QString* error = nullptr);

}  // namespace mc
