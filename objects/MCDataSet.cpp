// SPDX-License-Identifier: GPL-2.0-or-later
#include "objects/MCDataSet.h"

// A closed data set has no columns; an open one matches any of its column names regardless of
// case, so "name" finds "NAME".
bool TmcDataSet::HasColumn(const QString& column) const {
  if (!Active()) return false;
  return ColumnNames().contains(column, Qt::CaseInsensitive);
}

TmcFieldDataLink::TmcFieldDataLink(QObject* parent) : QObject(parent) {}

void TmcFieldDataLink::SetDataSet(TmcDataSet* dataSet) {
  // Setting the same data set again returns early, so its signals are never connected twice.
  if (dataSet_ == dataSet) return;
  if (dataSet_) disconnect(dataSet_, nullptr, this, nullptr);
  dataSet_ = dataSet;
  if (dataSet_) {
    auto active = [this] {
      if (ActiveChange) ActiveChange();
    };
    connect(dataSet_, &TmcDataSet::Opened, this, active);
    connect(dataSet_, &TmcDataSet::Closed, this, active);
    connect(dataSet_, &TmcDataSet::RecordChanged, this, [this] {
      if (DataChange) DataChange();
    });
    // A data set that goes away behaves as a closed one.
    connect(dataSet_, &QObject::destroyed, this, [this] {
      // The link forgets the data set and reports a change of activity, so its owner sees it as
      // closed.
      dataSet_ = nullptr;
      if (ActiveChange) ActiveChange();
    });
  }
}
