// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The label sheet catalog (Kalbrix.mdb, an SQLite database): companies, their products and
// each product's label sheets, and how a sheet row fills the sheet record.
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <optional>
#include <vector>

#include "sheet/MCSheet.h"

class QSqlRecord;

namespace mc {

struct TCatalogSheet {
  QString Company;  // COMP_NAME
  QString Type;     // TYPE_NAME
  QString Label;    // LABL_NAME
  TmcSheetInfo Info;
};

class TCatalog {
 public:
  // Opens the catalog file read-only on its own connection.
  explicit TCatalog(const QString& fileName);
  ~TCatalog();
  TCatalog(const TCatalog&) = delete;
  TCatalog& operator=(const TCatalog&) = delete;

  bool IsOpen() const;
  QString ConnectionName() const { return connection_; }

  // "INCH" or "MM" (upper case) for a paper code of TA100; empty when unknown.
  QString DisplayUnit(const QString& sheetCode) const;
  // Every sheet in catalog order (companies, products, sheets by SORT_ORDR).
  std::vector<TCatalogSheet> Sheets(const QString& imageFolder = QString()) const;
  // The first sheet in catalog order.
  std::optional<TCatalogSheet> FirstSheet(const QString& imageFolder = QString()) const;
  std::optional<TCatalogSheet> FindSheet(const QString& company, const QString& type, const QString& label,
                                         const QString& imageFolder = QString()) const;

  // Fills the record fields a TA130 row carries; other fields keep their value.
  static void FillSheetInfo(TmcSheetInfo& info, const QSqlRecord& row, const QString& imageFolder);

 private:
  std::vector<TCatalogSheet> Query(const QString& where, const QVariantList& values, const QString& imageFolder,
                                   bool firstOnly) const;
  QString connection_;
};

}  // namespace mc
