// SPDX-License-Identifier: GPL-2.0-or-later
// The system columns of the member table and the rule that recognises their names.
#include <gtest/gtest.h>

#include "data/MemberColumns.h"

using namespace mc;

namespace {

TEST(MemberColumns, SystemColumnsInColumnOrder) {
  EXPECT_EQ(SystemColumns(), QStringList({"Checked", "Member_No", "Group_No"}));
}

TEST(MemberColumns, IsSystemColumnIgnoresCaseButNothingElse) {
  struct Case {
    const char* name;
    bool system;
  };
  const Case cases[] = {
      {"Checked", true},  {"Member_No", true},   {"Group_No", true},   {"checked", true},    {"MEMBER_NO", true},
      {"group_no", true}, {"Checked_", false},   {"Group_No_", false}, {" Group_No", false}, {"Group No", false},
      {"GroupNo", false}, {"Group_Name", false}, {"Member", false},    {"Name", false},      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSystemColumn(QString::fromUtf8(c.name)), c.system) << c.name;
}

}  // namespace
