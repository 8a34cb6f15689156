// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The address book of an open data file: its groups (TB_GROUP), the members of the current
// group (a member table filtered on Group_No), the check marks that select members for
// printing, copying and moving checked members between groups, checking members by a
// search, and the range of members that prints. The data management window drives it; it
// shows no window itself and raises TDatabaseError when the file refuses a change.
//
// Every command that changes the file runs as one transaction: it is applied whole or not
// at all. Values typed by the user (group names, keywords) reach the statements only as
// bound parameters; field names are checked against the member table and bracketed.
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/MemberTable.h"

namespace mc {

class TmcConnection;

struct TmcGroup {
  int Number = 0;
  QString Name;
  bool operator==(const TmcGroup&) const = default;
};

// What a search does to the members it finds.
enum class TmcSearchMark { smSelect, smDeselect, smInvert };

class TmcAddressBook : public QObject {
  Q_OBJECT
 public:
  explicit TmcAddressBook(TmcConnection* connection, QObject* parent = nullptr);
  ~TmcAddressBook() override;

  TmcConnection* Connection() const { return connection_; }
  // The members of the current group (Checked shown, Group_No and Member_No hidden).
  TmcMemberTable& Members() { return members_; }
  const TmcMemberTable& Members() const { return members_; }

  // Reads the groups and opens the members of group (or of the first group when there is
  // no such group; -1 asks for the first). indexFields: the member order ("Member_No" when
  // empty).
  void Open(int group = -1, const QString& indexFields = {});
  void Close();
  bool Active() const { return members_.Active(); }
  // The file was opened for reading only: every change is refused.
  bool ReadOnly() const;

  // --- groups ----------------------------------------------------------------
  const QList<TmcGroup>& Groups() const { return groups_; }
  // Group_No of the current group; -1 when there is none.
  int CurrentGroup() const { return currentGroup_; }
  QString CurrentGroupName() const;
  int IndexOfGroup(int number) const;
  // Makes a group current: the members follow it.
  void SetCurrentGroup(int number);
  // Appends a group named name (trimmed; empty raises TDatabaseError) and answers its number.
  // The new group is not made current.
  int AddGroup(const QString& name);
  void RenameGroup(int number, const QString& name);
  // Members of a group, straight from the file.
  int MemberCount(int group) const;
  // Deletes a group and its members (refused with TDatabaseError for the last group). The
  // first remaining group becomes current when the current one went.
  void DeleteGroup(int number);

  // --- members ---------------------------------------------------------------
  // The user's fields of the member table (no system columns), in column order.
  QStringList MemberFields() const;
  // Starts a new member of the current group (Checked false); post it with Members().Post().
  void AppendMember();
  // Deletes the current member.
  void DeleteMember();
  // Toggles Checked of the member at 0-based row of the member table.
  void ToggleChecked(int row);
  // Sets Checked of every member of the current group to the opposite of the current
  // member's; answers the value set.
  bool CheckAllInGroup();
  // The same for every member of every group.
  bool CheckAllGroups();
  // Members checked in the whole file.
  int CheckedCount() const;
  // Marks the members whose field contains keyword anywhere (any characters, quotes and
  // wildcards included, compared without regard to case), in the current group or in all
  // groups. Answers the members marked. An unknown field raises TDatabaseError.
  int SearchAndMark(const QString& field, const QString& keyword, bool allGroups, TmcSearchMark mark);
  // Appends a copy of every checked member to group: new numbers, unchecked; the originals
  // stay checked. Answers the members copied.
  int CopyChecked(int group);
  // Moves every checked member to group; deselect clears their marks too. Answers the
  // members moved.
  int MoveChecked(int group, bool deselect);

  // Address books: copies, for every member of the current group, the home block (name,
  // home address and postal code; empty company, department and position) or the company
  // block into the recipient columns and sets "발송구분" to "집" or "회사". Columns the file
  // lacks are left out. Answers the members changed.
  int ApplyDelivery(bool company);

  // --- printing range ----------------------------------------------------------
  // 1 the checked members, 2 the current group, 3 all members.
  int RangeKind = 2;
  bool RangeChosen = false;
  void SetRange(int kind) {
    RangeKind = kind;
    RangeChosen = true;
  }

 Q_SIGNALS:
  void GroupsChanged();
  void CurrentGroupChanged(int number);

 private:
  void RequireWritable() const;
  void ReadGroups();
  void ReopenMembers();
  // Re-reads the members after a change made by a statement; the current member stays
  // current when it still shows.
  void RefreshMembers();
  QString QuotedMemberField(const QString& field) const;

  TmcConnection* connection_;
  TmcMemberTable members_;
  QList<TmcGroup> groups_;
  int currentGroup_ = -1;
};

}  // namespace mc
