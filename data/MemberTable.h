#pragma once
// The member table (tbActiveMember and the member tables of the data windows): a static
// cursor over one table of a data connection, with a filter of one column, an order from
// index field names, navigation, values, locate and editing.
//
// The cursor keeps only the keys of its records (in order); values are read a page at a
// time when asked for and kept in a small cache, so a table of any size opens and moves
// quickly. As with a static cursor, the set of records is fixed at opening:
// records added by other cursors appear after Refresh or a new Open.
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "data/Connection.h"
#include "foreign/DataTypes.h"

class QSqlQuery;

namespace mc {

enum class TmcTableState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TmcLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };

// The records a cursor shows: those whose Column equals Value. Text is the filter as the
// program states it ("Checked=True", "Group_No =7").
struct TmcTableFilter {
  QString Column;  // empty: every record
  QVariant Value;
  QString Text;
  bool Active() const { return !Column.isEmpty(); }
};

// The filter of a member range kind: 1 the checked members, 2 the members of the group,
// any other value all members.
TmcTableFilter MemberRangeFilter(int rangeKind, int group);

class TmcMemberTable : public QObject {
  Q_OBJECT
 public:
  explicit TmcMemberTable(TmcConnection* connection, QObject* parent = nullptr);
  ~TmcMemberTable() override;

  TmcConnection* Connection() const { return connection_; }

  // --- settings ------------------------------------------------------------
  QString TableName() const { return tableName_; }
  void SetTableName(const QString& name);  // default "TB_MEMBER"; only while closed
  // Sort order: field names separated by ";", each plain or in brackets, optionally
  // followed by ASC or DESC ("[Name]", "Group_No;[Zip Code] DESC"). Every name must be a
  // column of the table. On an open table the records are sorted again and the current
  // record stays current; a name that is no column raises TDatabaseError and nothing changes.
  QString IndexFieldNames() const { return indexFieldNames_; }
  void SetIndexFieldNames(const QString& names);
  // Filter; takes effect at the next Open.
  const TmcTableFilter& Filter() const { return filter_; }
  void SetFilter(const TmcTableFilter& filter) { filter_ = filter; }
  // Fields not shown in grids (their Visible flag is false after opening).
  void SetHiddenFields(const QStringList& names) { hiddenFields_ = names; }
  // The display widths of the main window's grid: a field longer than 20 characters gets
  // 50 when its name contains "Address", else 15.
  void SetMemberDisplayWidths(bool on) { memberDisplayWidths_ = on; }

  // Opens the member range: closes, sets the index field names (Group_No when empty),
  // the filter of the range kind, hides Checked, Group_No and Member_No, and opens.
  void OpenActiveMembers(int rangeKind, int group, const QString& indexFields);

  // --- open and close ------------------------------------------------------
  // Raises TDatabaseError when the connection is closed, the table, a filter column or an
  // index field does not exist; the table then stays closed.
  void Open();
  // Closes; an edit that was not posted is discarded.
  void Close();
  bool Active() const { return state_ != TmcTableState::dsInactive; }
  TmcTableState State() const { return state_; }
  // Reads the records again (same filter and order); the current record stays current
  // when it still exists, else the record at the same position.
  void Refresh();

  // --- navigation (an edit is posted first) -------------------------------
  void First();
  void Prior();
  void Next();
  void Last();
  // Moves by distance records; answers how far it moved.
  int MoveBy(int distance);
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  bool IsEmpty() const { return keys_.empty(); }
  // 1-based number of the current record; 0 when there is none.
  int RecNo() const;
  void SetRecNo(int recNo);
  int RecordCount() const;

  // --- fields of the current record ---------------------------------------
  const QList<TmcFieldDef>& Fields() const { return fields_; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  QStringList FieldNames() const;
  // Index of a field (names compare without regard to case); -1 when there is none.
  int FieldIndex(const QString& name) const;
  void SetFieldVisible(const QString& name, bool visible);
  QVariant Value(int field) const;
  QVariant Value(const QString& field) const;
  QString DisplayText(int field) const;
  QString DisplayText(const QString& field) const;
  bool IsNull(int field) const { return Value(field).isNull(); }
  // Group_No of the current record; 0 when closed or there is no record.
  int CurrentGroupNo() const;

  // Values of any record by 0-based position, without moving.
  QVariant ValueAt(int row, int field) const;
  QString DisplayTextAt(int row, int field) const;
  // The display text of a value of a field.
  static QString DisplayTextOf(const TmcFieldDef& field, const QVariant& value);

  // Makes the first record (in order) whose field matches current. Options: loPartialKey
  // (the value begins the field's text), loCaseInsensitive. No match: false, the position
  // stays. The value reaches the statement as a parameter.
  bool Locate(const QString& field, const QVariant& value, int options = 0);

  // --- editing -------------------------------------------------------------
  void Edit();
  // Starts a new record; it is added at the end when posted.
  void Append();
  // Sets a field of the record being edited. Text longer than the field is cut to its
  // size; a value that does not fit the field's kind raises TDatabaseError.
  void SetValue(int field, const QVariant& value);
  void SetValue(const QString& field, const QVariant& value);
  void Post();
  void Cancel();
  // Deletes the current record; the next one becomes current (the previous at the end).
  void Delete();
  // Posts a modified edit, cancels an unmodified one.
  void CheckBrowseMode();
  bool Modified() const;

  // While disabled, moves do not announce RecordChanged; enabling announces the record.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disabled_ > 0; }

 Q_SIGNALS:
  void AfterOpen();
  void AfterClose();
  // Another record became current, or the current record's values changed.
  void RecordChanged();
  void StateChanged();
  // The order or the set of records changes as a whole (open, close, refresh, sort).
  void AboutToReset();
  void Reset();
  void RowAboutToBeRemoved(int row);
  void RowRemoved(int row);
  void RowAboutToBeInserted(int row);
  void RowInserted(int row);
  void RowChanged(int row);
  void FieldsChanged();
  void IndexFieldNamesChanged(const QString& names);

 private:
  struct TPage;
  struct TOrderTerm {
    int field;
    bool descending;
  };
  class TResetGuard;

  std::vector<TOrderTerm> ParseIndexFieldNames(const QString& names) const;
  QString OrderClause(const std::vector<TOrderTerm>& order) const;
  QString WhereClause() const;
  std::optional<QVariant> ComparableValue(const TmcFieldDef& field, const QVariant& value) const;
  void BindFilter(QSqlQuery& q) const;
  void ReadKeys(const std::vector<TOrderTerm>& order);
  const TPage& Page(int page) const;
  void ClearCache(bool keysChanged = true) const;
  QVariant StoredToValue(const TmcFieldDef& field, const QVariant& stored) const;
  QVariant ValueToStored(const TmcFieldDef& field, const QVariant& value) const;
  int PositionOfKey(qint64 key) const;
  void MoveTo(int index, bool setBof, bool setEof);
  void AnnounceRecord();
  void RequireActive() const;
  void RequireField(int field) const;
  void SetState(TmcTableState state);

  QPointer<TmcConnection> connection_;
  QString tableName_ = QStringLiteral("TB_MEMBER");
  QString storedTableName_;
  QString indexFieldNames_;
  std::vector<TOrderTerm> order_;
  TmcTableFilter filter_;
  int filterField_ = -1;
  bool filterNever_ = false;
  QVariant filterStored_;
  QStringList hiddenFields_;
  bool memberDisplayWidths_ = false;
  QList<TmcFieldDef> fields_;
  QString rowid_;

  TmcTableState state_ = TmcTableState::dsInactive;
  std::vector<qint64> keys_;
  int current_ = -1;
  bool bof_ = true;
  bool eof_ = true;
  int disabled_ = 0;

  // Edit buffer.
  std::vector<QVariant> buffer_;
  std::vector<bool> changed_;

  // Page cache (mutable: reading is logically const).
  struct TCache;
  std::unique_ptr<TCache> cache_;
};

}  // namespace mc
