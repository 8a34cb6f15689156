/*
 * Serves the address book: groups are read from TB_GROUP into an in-memory list, and members_ is a
 * table view over TB_MEMBER reopened whenever the current group changes. Bulk edits such as check
 * all, search and mark, copy, move and delivery fields run as one SQL statement inside a
 * TmcTransaction, after CheckBrowseMode on members_ and before RefreshMembers re-reads the view.
 * Every method that writes first calls RequireWritable, which throws TDatabaseError when there is
 * no connection, it is not connected, or it is read-only. Queries that fail here also throw
 * TDatabaseError with the driver's text, and GroupsChanged and CurrentGroupChanged tell the views
 * what moved.
 */
#include "data/AddressBook.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "data/Connection.h"
#include "data/MemberColumns.h"

namespace mc {

namespace {

const QString kGroupTable = QStringLiteral("TB_GROUP");
const QString kLineBreak = QStringLiteral("\r\n");

// Prefers the database's own message and falls back to the combined QSqlError text when the driver
// gives none.
QString SqlErrorText(const QSqlError& e) { return e.databaseText().isEmpty() ? e.text() : e.databaseText(); }

// A LIKE pattern that finds text anywhere, with the pattern's own characters escaped by "\".
QString ContainsPattern(const QString& text) {
  QString escaped;
  escaped.reserve(text.size() + 8);
  // Example: 50%_off becomes %50\%\_off%, which the ESCAPE clause in SearchAndMark reads as that
  // literal text anywhere in the value.
  for (const QChar c : text) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) escaped += QLatin1Char('\\');
    escaped += c;
  }
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

}  // namespace

TmcAddressBook::TmcAddressBook(TmcConnection* connection, QObject* parent)
    : QObject(parent), connection_(connection), members_(connection) {}

TmcAddressBook::~TmcAddressBook() = default;

bool TmcAddressBook::ReadOnly() const {
  return !connection_ || !connection_->Connected() || connection_->ConnectionString().ReadOnly;
}

void TmcAddressBook::RequireWritable() const {
  if (ReadOnly())
    throw TDatabaseError(QStringLiteral("The data file %1 is open for reading only: the change cannot be saved.")
                             .arg(connection_ ? connection_->FileName() : QString()));
}

void TmcAddressBook::Open(int group, const QString& indexFields) {
  members_.Close();
  members_.SetHiddenFields({kGroupNoColumn, kMemberNoColumn});
  members_.SetMemberDisplayWidths(false);
  // A blank index list falls back to ordering by member number.
  members_.SetIndexFieldNames(indexFields.trimmed().isEmpty() ? QString(kMemberNoColumn) : indexFields);
  ReadGroups();
  // If the requested group no longer exists the lowest-numbered group is used, and -1 when there
  // are no groups.
  currentGroup_ = IndexOfGroup(group) >= 0 ? group : (groups_.isEmpty() ? -1 : groups_.first().Number);
  ReopenMembers();
  Q_EMIT GroupsChanged();
  Q_EMIT CurrentGroupChanged(currentGroup_);
}

void TmcAddressBook::Close() { members_.Close(); }

void TmcAddressBook::ReadGroups() {
  groups_.clear();
  QSqlQuery q(connection_->Database());
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT Group_No, Group_Name FROM TB_GROUP ORDER BY Group_No")))
    throw TDatabaseError(SqlErrorText(q.lastError()));
  while (q.next()) groups_.append({q.value(0).toInt(), q.value(1).toString()});
  // next() returning false can mean an error as well as the end of the rows, so lastError is
  // checked after the loop.
  if (q.lastError().isValid()) throw TDatabaseError(SqlErrorText(q.lastError()));
}

void TmcAddressBook::ReopenMembers() {
  members_.Close();
  // A negative group, meaning there are no groups, uses a default-constructed filter; the filter
  // is set while the view is closed and takes effect on Open.
  members_.SetFilter(currentGroup_ >= 0 ? MemberRangeFilter(2, currentGroup_) : TmcTableFilter());
  members_.Open();
}

void TmcAddressBook::RefreshMembers() {
  if (members_.Active()) members_.Refresh();
}

QString TmcAddressBook::CurrentGroupName() const {
  const int i = IndexOfGroup(currentGroup_);
  return i < 0 ? QString() : groups_[i].Name;
}

int TmcAddressBook::IndexOfGroup(int number) const {
  for (int i = 0; i < groups_.size(); ++i)
    if (groups_[i].Number == number) return i;
  return -1;
}

void TmcAddressBook::SetCurrentGroup(int number) {
  // Returns early when the group is already shown and the view is open; an unknown number is
  // ignored without an error.
  if (number == currentGroup_ && members_.Active()) return;
  if (IndexOfGroup(number) < 0) return;
  members_.CheckBrowseMode();
  currentGroup_ = number;
  ReopenMembers();
  Q_EMIT CurrentGroupChanged(currentGroup_);
}

// The insert and last_insert_rowid() run in one transaction on the same connection, so the number
// returned is the rowid SQLite gave the new row; finish() releases the query before Commit.
int TmcAddressBook::AddGroup(const QString& name) {
  RequireWritable();
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) throw TDatabaseError(QStringLiteral("A group needs a name."));
  TmcTransaction transaction(*connection_);
  connection_->Execute(QStringLiteral("INSERT INTO TB_GROUP (Group_Name) VALUES (?)"), {trimmed});
  QSqlQuery q(connection_->Database());
  if (!q.exec(QStringLiteral("SELECT last_insert_rowid()")) || !q.next())
    throw TDatabaseError(SqlErrorText(q.lastError()));
  const int number = q.value(0).toInt();
  q.finish();
  transaction.Commit();
  ReadGroups();
  Q_EMIT GroupsChanged();
  return number;
}

// An unknown number updates no rows and does not throw; the group list is still re-read and
// announced.
void TmcAddressBook::RenameGroup(int number, const QString& name) {
  RequireWritable();
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) throw TDatabaseError(QStringLiteral("A group needs a name."));
  TmcTransaction transaction(*connection_);
  connection_->Execute(QStringLiteral("UPDATE TB_GROUP SET Group_Name = ? WHERE Group_No = ?"), {trimmed, number});
  transaction.Commit();
  ReadGroups();
  Q_EMIT GroupsChanged();
}

int TmcAddressBook::MemberCount(int group) const {
  QSqlQuery q(connection_->Database());
  q.setForwardOnly(true);
  q.prepare(QStringLiteral("SELECT count(*) FROM TB_MEMBER WHERE Group_No = ?"));
  q.addBindValue(group);
  if (!q.exec() || !q.next()) throw TDatabaseError(SqlErrorText(q.lastError()));
  return q.value(0).toInt();
}

void TmcAddressBook::DeleteGroup(int number) {
  RequireWritable();
  // At least two groups must exist, so deleting never empties the group list; an unknown number
  // then returns without changes.
  if (groups_.size() <= 1) throw TDatabaseError(QStringLiteral("Group has to be at least more than one so it can not delete."));
  if (IndexOfGroup(number) < 0) return;
  members_.CheckBrowseMode();
  {
    TmcTransaction transaction(*connection_);
    // The group's members are deleted before the group row, both in the same transaction.
    connection_->Execute(QStringLiteral("DELETE FROM TB_MEMBER") + kLineBreak + QStringLiteral("WHERE Group_No = ?"),
                         {number});
    connection_->Execute(QStringLiteral("DELETE FROM TB_GROUP WHERE Group_No = ?"), {number});
    transaction.Commit();
  }
  ReadGroups();
  Q_EMIT GroupsChanged();
  // When the shown group was deleted, the view moves to the lowest-numbered group that remains.
  if (number == currentGroup_) {
    currentGroup_ = groups_.isEmpty() ? -1 : groups_.first().Number;
    ReopenMembers();
    Q_EMIT CurrentGroupChanged(currentGroup_);
  }
}

// System columns are left out, so this is the set of user columns that copies and searches may
// name.
QStringList TmcAddressBook::MemberFields() const {
  QStringList names;
  for (const TmcFieldDef& f : members_.Fields())
    if (!IsSystemColumn(f.Name)) names << f.Name;
  return names;
}

void TmcAddressBook::AppendMember() {
  RequireWritable();
  if (currentGroup_ < 0) throw TDatabaseError(QStringLiteral("There is no group to add a member to."));
  // The new row gets the current group and an unchecked mark but is not posted here.
  members_.Append();
  members_.SetValue(kGroupNoColumn, currentGroup_);
  members_.SetValue(kCheckedColumn, false);
}

void TmcAddressBook::DeleteMember() {
  RequireWritable();
  members_.Delete();
}

// row is zero-based while RecNo is one-based, so row 0 is RecNo 1. An out-of-range row, or a table
// without the Checked column, changes nothing.
void TmcAddressBook::ToggleChecked(int row) {
  RequireWritable();
  const int field = members_.FieldIndex(kCheckedColumn);
  if (field < 0 || row < 0 || row >= members_.RecordCount()) return;
  if (members_.RecNo() != row + 1) members_.SetRecNo(row + 1);
  const bool editing = members_.State() == TmcTableState::dsEdit || members_.State() == TmcTableState::dsInsert;
  const bool checked = members_.Value(field).toBool();
  if (!editing) members_.Edit();
  members_.SetValue(field, !checked);
  if (!editing) members_.Post();  // a member being edited only changes its buffer
}

// The new value is the opposite of the current member's mark: a checked current row unchecks
// everyone, and no current row (RecNo 0) checks everyone. With no current group nothing is
// written, but the value is still returned.
bool TmcAddressBook::CheckAllInGroup() {
  RequireWritable();
  members_.CheckBrowseMode();
  const bool value = !(members_.RecNo() > 0 && members_.Value(kCheckedColumn).toBool());
  if (currentGroup_ < 0) return value;
  {
    TmcTransaction transaction(*connection_);
    connection_->Execute(QStringLiteral("UPDATE TB_MEMBER SET Checked = ? WHERE Group_No = ?"),
                         {value ? 1 : 0, currentGroup_});
    transaction.Commit();
  }
  RefreshMembers();
  return value;
}

// Same toggle rule as CheckAllInGroup, applied to every member of every group.
bool TmcAddressBook::CheckAllGroups() {
  RequireWritable();
  members_.CheckBrowseMode();
  const bool value = !(members_.RecNo() > 0 && members_.Value(kCheckedColumn).toBool());
  {
    TmcTransaction transaction(*connection_);
    connection_->Execute(QStringLiteral("UPDATE TB_MEMBER SET Checked = ?"), {value ? 1 : 0});
    transaction.Commit();
  }
  RefreshMembers();
  return value;
}

// Counts checked members in all groups, not only the current one.
int TmcAddressBook::CheckedCount() const {
  QSqlQuery q(connection_->Database());
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT count(*) FROM TB_MEMBER WHERE Checked = 1")) || !q.next())
    throw TDatabaseError(SqlErrorText(q.lastError()));
  return q.value(0).toInt();
}

// Resolves the name through members_, so the bracketed result uses the stored spelling; system
// columns and names holding brackets are rejected because they cannot be quoted as [name].
QString TmcAddressBook::QuotedMemberField(const QString& field) const {
  const int index = members_.FieldIndex(field);
  if (index < 0 || IsSystemColumn(field))
    throw TDatabaseError(QStringLiteral("%1 is not a field of the members.").arg(field));
  const QString stored = members_.Fields()[index].Name;
  if (stored.contains(QLatin1Char('[')) || stored.contains(QLatin1Char(']')))
    throw TDatabaseError(QStringLiteral("The field name %1 cannot be used in a statement.").arg(stored));
  return QLatin1Char('[') + stored + QLatin1Char(']');
}

int TmcAddressBook::SearchAndMark(const QString& field, const QString& keyword, bool allGroups, TmcSearchMark mark) {
  RequireWritable();
  const QString column = QuotedMemberField(field);
  members_.CheckBrowseMode();
  QString set;
  switch (mark) {
    case TmcSearchMark::smSelect:
      set = QStringLiteral("Checked = True");
      break;
    case TmcSearchMark::smDeselect:
      set = QStringLiteral("Checked = False");
      break;
    case TmcSearchMark::smInvert:
      set = QStringLiteral("Checked = NOT Checked");
      break;
  }
  // Letters match whatever their case, in every script.
  QString statement = QStringLiteral("UPDATE TB_MEMBER SET ") + set + QStringLiteral(" WHERE casefold(") + column +
                      QStringLiteral(") LIKE casefold(?) ESCAPE '\\'");
  // Example: keyword ab becomes %ab% and matches xABy, since both sides go through casefold().
  // When allGroups is false, the current group's number binds to the second ?.
  QVariantList parameters{ContainsPattern(keyword)};
  if (!allGroups) {
    statement += QStringLiteral(" AND Group_No = ?");
    parameters << currentGroup_;
  }
  int affected = 0;
  {
    TmcTransaction transaction(*connection_);
    affected = connection_->Execute(statement, parameters);
    transaction.Commit();
  }
  RefreshMembers();
  return affected;
}

// Copies every checked member from any group into group, with the copies unchecked. Only user
// columns are listed, so member numbers and other system columns are left to the table's defaults,
// and ORDER BY Member_No keeps the copies in their original order.
int TmcAddressBook::CopyChecked(int group) {
  RequireWritable();
  if (IndexOfGroup(group) < 0) throw TDatabaseError(QStringLiteral("There is no group %1.").arg(group));
  members_.CheckBrowseMode();
  QStringList columns;
  for (const QString& f : MemberFields()) columns << QuotedMemberField(f);
  const QString userColumns = columns.isEmpty() ? QString() : QStringLiteral(", ") + columns.join(QStringLiteral(", "));
  const QString statement = QStringLiteral("INSERT INTO TB_MEMBER (Checked, Group_No") + userColumns +
                            QStringLiteral(") SELECT False, ") + QString::number(group) + userColumns +
                            QStringLiteral(" FROM TB_MEMBER WHERE Checked = True ORDER BY Member_No");
  int copied = 0;
  {
    TmcTransaction transaction(*connection_);
    copied = connection_->Execute(statement);
    transaction.Commit();
  }
  RefreshMembers();
  return copied;
}

// Moves every checked member of any group into group, and with deselect also clears their marks.
int TmcAddressBook::MoveChecked(int group, bool deselect) {
  RequireWritable();
  if (IndexOfGroup(group) < 0) throw TDatabaseError(QStringLiteral("There is no group %1.").arg(group));
  members_.CheckBrowseMode();
  const bool currentMoves = members_.RecNo() > 0 && members_.Value(kCheckedColumn).toBool();
  const QString statement = QStringLiteral("UPDATE TB_MEMBER SET Group_No = ") + QString::number(group) + kLineBreak +
                            (deselect ? QStringLiteral(", Checked = False ") + kLineBreak : QString()) +
                            QStringLiteral(" WHERE Checked = True");
  int moved = 0;
  {
    TmcTransaction transaction(*connection_);
    moved = connection_->Execute(statement);
    transaction.Commit();
  }
  RefreshMembers();
  // A checked current member may have left the shown group, so the view returns to its first row.
  if (currentMoves && members_.Active() && !members_.IsEmpty()) members_.First();
  return moved;
}

// For each target column that exists, copies the home or company source column, and sets an empty
// string when that source column is absent. Returns 0 without a statement when no target or kind
// column exists.
int TmcAddressBook::ApplyDelivery(bool company) {
  RequireWritable();
  if (currentGroup_ < 0) return 0;
  members_.CheckBrowseMode();
  struct TCopy {
    const char* target;
    const char* home;
    const char* company;
  };
  static const TCopy copies[] = {{"발송이름", "이름", "이름"},         {"발송주소", "집주소", "회사주소"},
                                 {"발송우편번호", "집우편번호", "회사우편번호"}, {"발송회사", nullptr, "회사명"},
                                 {"발송부서", nullptr, "부서"},         {"발송직위", nullptr, "직위"}};
  const QStringList fields = MemberFields();
  // Column names are matched without regard to case, and a null source counts as absent;
  // QuotedMemberField then supplies the stored spelling.
  auto has = [&](const char* name) { return name && fields.contains(QString::fromUtf8(name), Qt::CaseInsensitive); };
  QStringList sets;
  for (const TCopy& c : copies) {
    if (!has(c.target)) continue;
    const char* source = company ? c.company : c.home;
    sets << QuotedMemberField(QString::fromUtf8(c.target)) + QStringLiteral(" = ") +
                (has(source) ? QuotedMemberField(QString::fromUtf8(source)) : QStringLiteral("''"));
  }
  QVariantList parameters;
  if (has("발송구분")) {
    sets << QuotedMemberField(QStringLiteral("발송구분")) + QStringLiteral(" = ?");
    // The delivery-kind column gets a fixed word for company or home, bound as a parameter.
    parameters << (company ? QStringLiteral("회사") : QStringLiteral("집"));
  }
  if (sets.isEmpty()) return 0;
  // The group number goes last so it binds to the final ? in the WHERE clause, after the optional
  // delivery-kind value.
  parameters << currentGroup_;
  int changed = 0;
  {
    TmcTransaction transaction(*connection_);
    changed = connection_->Execute(
        QStringLiteral("UPDATE TB_MEMBER SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Group_No = ?"),
        parameters);
    transaction.Commit();
  }
  RefreshMembers();
  return changed;
}

}  // namespace mc
