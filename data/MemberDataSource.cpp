// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/MemberDataSource.h"

namespace mc {

// Without a table nothing is connected and Active stays false. Table events are passed on as the
// data set's Opened, Closed and RecordChanged.
TmcMemberDataSource::TmcMemberDataSource(TmcMemberTable* table, QObject* parent) : TmcDataSet(parent), table_(table) {
  if (!table) return;
  connect(table, &TmcMemberTable::AfterOpen, this, &TmcDataSet::Opened);
  connect(table, &TmcMemberTable::AfterClose, this, &TmcDataSet::Closed);
  connect(table, &TmcMemberTable::RecordChanged, this, &TmcDataSet::RecordChanged);
  // A destroyed table also reports Closed. table_ is a QPointer, so it then reads null and Active
  // turns false.
  connect(table, &QObject::destroyed, this, &TmcDataSet::Closed);
}

bool TmcMemberDataSource::Active() const { return table_ && table_->Active(); }

// An inactive table yields an empty list rather than stale names.
QStringList TmcMemberDataSource::ColumnNames() const { return Active() ? table_->FieldNames() : QStringList(); }

QString TmcMemberDataSource::DisplayText(const QString& column) const {
  if (!Active()) return QString();
  try {
    return table_->DisplayText(column);
  } catch (const TDatabaseError&) {
    return QString();  // a value that cannot be read shows empty on the label
  }
}

}  // namespace mc
