// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// dsActiveMember: the member table seen as the data set that the data fields of a design
// follow (the designer's data source).
#include <QtCore/QPointer>

#include "data/MemberTable.h"
#include "objects/MCDataSet.h"

namespace mc {

class TmcMemberDataSource : public TmcDataSet {
  Q_OBJECT
 public:
  explicit TmcMemberDataSource(TmcMemberTable* table, QObject* parent = nullptr);

  TmcMemberTable* Table() const { return table_; }

  bool Active() const override;
  // Every column of the table, hidden ones included, in column order.
  QStringList ColumnNames() const override;
  QString DisplayText(const QString& column) const override;

 private:
  QPointer<TmcMemberTable> table_;
};

}  // namespace mc
