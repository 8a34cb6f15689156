// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A data set held in memory: named columns, records of display texts, a current record.
#include <QtCore/QList>

#include "objects/MCDataSet.h"

class TmcMemoryDataSet : public TmcDataSet {
  Q_OBJECT
 public:
  using TmcDataSet::TmcDataSet;

  void SetColumns(const QStringList& columns) { columns_ = columns; }
  // Appends a record (values in column order; missing values are empty).
  void AppendRecord(const QStringList& values) { records_.append(values); }
  int RecordCount() const { return static_cast<int>(records_.size()); }

  void Open();
  void Close();
  bool Active() const override { return active_; }
  QStringList ColumnNames() const override { return active_ ? columns_ : QStringList(); }
  QString DisplayText(const QString& column) const override;

  // Current record, 0-based; -1 when there is none.
  int RecNo() const { return active_ ? recNo_ : -1; }
  // Makes record i current (clamped to the records); raises RecordChanged.
  void MoveTo(int i);
  void First() { MoveTo(0); }
  void Next() { MoveTo(recNo_ + 1); }
  void Prior() { MoveTo(recNo_ - 1); }
  void Last() { MoveTo(RecordCount() - 1); }
  // Changes a value of the current record; raises RecordChanged.
  void SetValue(const QString& column, const QString& value);
  // While disabled (calls nest) moves raise nothing; enabling again raises RecordChanged once
  // when the record moved meanwhile, as a member table does for a print walk.
  void DisableControls() { ++disabled_; }
  void EnableControls();

 private:
  int ColumnIndex(const QString& column) const;
  QStringList columns_;
  QList<QStringList> records_;
  bool active_ = false;
  int recNo_ = 0;
  int disabled_ = 0;
  bool movedWhileDisabled_ = false;
};
