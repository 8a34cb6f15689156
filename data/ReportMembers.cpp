/*
 * Supplies a member list report with its data: the fields the report may show, the range filter
 * and the rows it prints. ApplyMemberRange reopens a report's member table with the window's table
 * name and order and the filter of the range kind. TmcMemberReportRows then reads that table by
 * position.
 */
#include "data/ReportMembers.h"

#include "data/MemberColumns.h"

namespace mc {

QString TmcReportMembers::CheckedColumn() const { return kCheckedColumn; }
QString TmcReportMembers::GroupColumn() const { return kGroupNoColumn; }
QStringList TmcReportMembers::HiddenColumns() const { return SystemColumns(); }

// A closed table gives an empty list; hidden names compare without regard to case.
QStringList ReportAvailableFields(const TmcMemberTable& table, const QStringList& hiddenColumns) {
  QStringList out;
  if (!table.Active()) return out;
  for (const QString& name : table.FieldNames())
    if (!hiddenColumns.contains(name, Qt::CaseInsensitive)) out << name;
  return out;
}

// For example, kind 2 with group 7 gives Column Group_No, Value 7 and Text "Group_No=7"; any kind
// other than 1 or 2 gives an inactive filter.
TmcTableFilter ReportRangeFilter(int rangeKind, int group, const QString& checkedColumn, const QString& groupColumn) {
  switch (rangeKind) {
    case 1:
      return {checkedColumn, QVariant(true), checkedColumn + QStringLiteral("=True")};
    case 2:
      return {groupColumn, QVariant(group), groupColumn + QLatin1Char('=') + QString::number(group)};
    default:
      return {};
  }
}

void ApplyMemberRange(TmcMemberTable& members, const TmcReportMembers& source, int rangeKind) {
  members.Close();
  const TmcMemberTable& shown = source.MemberTable();
  members.SetTableName(shown.TableName());
  // For kind 2 the group is the source's current group, which can be -1 when the window has none.
  members.SetFilter(
      ReportRangeFilter(rangeKind, source.CurrentGroupNo(), source.CheckedColumn(), source.GroupColumn()));
  // The report follows the order the window shows.
  members.SetIndexFieldNames(shown.IndexFieldNames());
  members.Open();
}

TmcMemberReportRows::TmcMemberReportRows(const TmcMemberTable& table, const QStringList& hiddenColumns)
    : table_(table), names_(ReportAvailableFields(table, hiddenColumns)) {
  // Field positions are looked up once here; Text maps the report's field number through them to
  // the table's field index.
  for (const QString& n : names_) fields_.push_back(table.FieldIndex(n));
}

// A closed table reports no rows rather than its record count.
int TmcMemberReportRows::RowCount() const { return table_.Active() ? table_.RecordCount() : 0; }

QString TmcMemberReportRows::Text(int row, int field) const {
  return table_.DisplayTextAt(row, fields_[static_cast<std::size_t>(field)]);
}

}  // namespace mc
