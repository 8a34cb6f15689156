// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The data grid under the designer (dgActiveMember): the member table in rows, without the
// system columns Checked, Group_No and Member_No. Values are read only for the rows on
// view; the grid's current row and the table's current record follow each other.
#include <QtCore/QAbstractTableModel>
#include <QtCore/QPointer>
#include <QtWidgets/QTableView>
#include <functional>

#include "data/MemberTable.h"

namespace mc {

class TmcMemberGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TmcMemberGridModel(TmcMemberTable* table, QObject* parent = nullptr);

  TmcMemberTable* Table() const { return table_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Edits post at once; an error shows its message box and the value stays as it was.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  // Sorts the table by the column (index "[" + name + "]"; ascending).
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // The table field shown in a column; -1 when none.
  int FieldOfColumn(int column) const;
  // The column showing a field (case-insensitive name); -1 when hidden or absent.
  int ColumnOfField(const QString& name) const;
  // The column of the table's first index field; -1 when it is not shown.
  int SortColumn() const;

  // Shows a yes/no field as a check box; a click on it calls toggle (row) instead of editing.
  void SetCheckField(const QString& name, std::function<void(int row)> toggle);
  int CheckField() const { return checkField_; }
  // Nothing can be edited (the file is open for reading only).
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool ReadOnly() const { return readOnly_; }

 private:
  void RebuildColumns();
  QPointer<TmcMemberTable> table_;
  QList<int> columns_;
  int resetDepth_ = 0;
  QString checkName_;
  int checkField_ = -1;
  std::function<void(int)> toggle_;
  bool readOnly_ = false;
};

class TmcMemberGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TmcMemberGrid(QWidget* parent = nullptr);

  void SetTable(TmcMemberTable* table);
  TmcMemberTable* Table() const { return model_ ? model_->Table() : nullptr; }
  TmcMemberGridModel* GridModel() const { return model_; }

  // Asks "Are you sure you want to remove its components?" (Yes/No); Yes deletes the
  // current record. Answers whether a record was deleted.
  bool DeleteCurrentRecord();
  // Sorts by the column, as a click on its title does.
  void SortByColumn(int column);
  // Posts a pending edit (as leaving the grid does); errors show their message box.
  void PostPendingEdit();

 Q_SIGNALS:
  // The table's order changed by a click on a column title: remember as MemberIndexFields.
  void IndexFieldNamesChanged(const QString& names);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void FollowRecord();
  void AfterReset();
  TmcMemberGridModel* model_ = nullptr;
  bool following_ = false;
};

}  // namespace mc
