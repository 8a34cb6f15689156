#pragma once
// The members of a member list report ("Data Print"): what the window that opens the report
// lends it (its member table, current group and range kind, through TmcReportMembers, so the
// data management window and the simple address window both can), the range of members the
// report prints (ApplyMemberRange) and the member table seen as the report's rows.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

#include "data/MemberColumns.h"
#include "data/MemberTable.h"
#include "print/mcReport.h"

namespace mc {

// The address book window behind a report.
class TmcReportMembers {
 public:
  virtual ~TmcReportMembers() = default;
  // The window's member table: its connection, table name, fields and order.
  virtual const TmcMemberTable& MemberTable() const = 0;
  // The number of the window's current group; -1 when there is none.
  virtual int CurrentGroupNo() const = 0;
  // The window's range kind: 1 checked members, 2 the current group, 3 all members.
  virtual int RangeKind() const = 0;
  // The columns that select members and the columns a report never shows; the own data
  // format's by default.
  virtual QString CheckedColumn() const;
  virtual QString GroupColumn() const;
  virtual QStringList HiddenColumns() const;
};

// The member fields a report may show: the table's fields except the hidden columns, in
// table order (none while the table is closed).
QStringList ReportAvailableFields(const TmcMemberTable& table, const QStringList& hiddenColumns);

// The filter of a report range: 1 "Checked=True", 2 "Group_No=" + group, else none.
TmcTableFilter ReportRangeFilter(int rangeKind, int group, const QString& checkedColumn = kCheckedColumn,
                                 const QString& groupColumn = kGroupNoColumn);

// Opens the report's member table on the range: closed first, the source's table, the
// range's filter and the order of the source's member table. Raises TDatabaseError.
void ApplyMemberRange(TmcMemberTable& members, const TmcReportMembers& source, int rangeKind);

// An open member table as the rows of a report (read by position, the table does not move).
class TmcMemberReportRows : public TmcReportRows {
 public:
  TmcMemberReportRows(const TmcMemberTable& table, const QStringList& hiddenColumns = SystemColumns());
  QStringList FieldNames() const override { return names_; }
  int RowCount() const override;
  QString Text(int row, int field) const override;

 private:
  const TmcMemberTable& table_;
  QStringList names_;
  std::vector<int> fields_;
};

}  // namespace mc
