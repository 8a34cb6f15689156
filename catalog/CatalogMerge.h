// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The sheets of a newer shipped catalog reach the user's own copy of it: every paper code,
// company, product and label sheet the user's copy lacks is added, while the user's own
// rows (edited or added) stay as they are. The shipped catalog's version (About
// "CatalogVersion") is recorded in the copy, so each shipped catalog is merged once.
#include <QtCore/QString>

namespace mc {

// The About row that carries a catalog's version.
inline constexpr const char* kCatalogVersionItem = "CatalogVersion";

// A catalog file's version text; empty when it has none or cannot be read.
QString CatalogVersion(const QString& catalogFile);

struct TCatalogMerge {
  bool Ok = false;      // the copy is up to date (merged now or before)
  bool Merged = false;  // rows were looked at and the version recorded now
  QString Error;        // why nothing was changed
  QString Version;      // the shipped version now recorded
  int Papers = 0, Companies = 0, Products = 0, Sheets = 0;  // rows added
};

// Merges shippedFile into userFile when the shipped version differs from the one recorded
// in the user's copy. One transaction: on any error the copy stays as it was.
TCatalogMerge MergeShippedCatalog(const QString& userFile, const QString& shippedFile);

}  // namespace mc
