// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The system columns of the member table TB_MEMBER. Every member row begins with them, in the
// order Checked, Member_No, Group_No, before the user's fields. Their names are reserved: no
// user field may bear one, whatever its case. Lists of columns shown to the user (field
// choosers, record views, search windows) leave them out.
#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mc {

// Yes/no, default false: the member is selected for printing.
inline constexpr QLatin1String kCheckedColumn("Checked");
// Automatic number, the key of the member.
inline constexpr QLatin1String kMemberNoColumn("Member_No");
// The member's group, a reference to TB_GROUP.
inline constexpr QLatin1String kGroupNoColumn("Group_No");

// The system columns in column order: Checked, Member_No, Group_No.
inline QStringList SystemColumns() { return {kCheckedColumn, kMemberNoColumn, kGroupNoColumn}; }

// Whether name is one of the system columns, compared without regard to case ("group_no"
// counts, "Group_No_" does not).
inline bool IsSystemColumn(const QString& name) {
  return name.compare(kCheckedColumn, Qt::CaseInsensitive) == 0 ||
         name.compare(kMemberNoColumn, Qt::CaseInsensitive) == 0 ||
         name.compare(kGroupNoColumn, Qt::CaseInsensitive) == 0;
}

}  // namespace mc
