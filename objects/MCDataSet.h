// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The data a design can show: the records of the open data file, one of them current.
// Data fields follow a data set through a field link; the data module implements the
// data set over its member table, tests over an in-memory table.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

// Which data file a design prints from and which of its records: stored with the design
// and copied whole between the designer and the data module.
struct TDesignDataSettings {
  QString DataKind;      // "OWN" (own data file), the address book, or a converted foreign file
  QString DataFileName;
  int RangeKind = 3;     // which members print
  int RangeGroup = 0;    // the group of a group range
  QString MemberIndexFields;
  bool operator==(const TDesignDataSettings&) const = default;
};

class TmcDataSet : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~TmcDataSet() override = default;

  // Whether the data set is open.
  virtual bool Active() const = 0;
  // Column names in column order (empty while closed).
  virtual QStringList ColumnNames() const = 0;
  // The current record's display text of a column; empty when there is no current
  // record or no such column.
  virtual QString DisplayText(const QString& column) const = 0;
  // Whether the open data set has the column (names compare without regard to case).
  virtual bool HasColumn(const QString& column) const;

 Q_SIGNALS:
  void Opened();
  void Closed();
  // The current record changed: another record became current or its values changed.
  void RecordChanged();
};

// Follows one column of a data set: tells its owner when the data set opens or closes
// (ActiveChange) and when the current record changes (DataChange).
class TmcFieldDataLink : public QObject {
  Q_OBJECT
 public:
  explicit TmcFieldDataLink(QObject* parent = nullptr);

  TmcDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TmcDataSet* dataSet);
  // The column followed; empty follows nothing.
  const QString& FieldName() const { return fieldName_; }
  void SetFieldName(const QString& name) { fieldName_ = name; }

  bool Active() const { return dataSet_ && dataSet_->Active(); }
  // The data set is open and has the column.
  bool Bound() const { return Active() && !fieldName_.isEmpty() && dataSet_->HasColumn(fieldName_); }
  // The current record's display text of the column ("" when not bound).
  QString DisplayText() const { return Bound() ? dataSet_->DisplayText(fieldName_) : QString(); }

  std::function<void()> ActiveChange;
  std::function<void()> DataChange;

 private:
  QPointer<TmcDataSet> dataSet_;
  QString fieldName_;
};
