/*
 * Presents one SQLite table as a record cursor. Open finds the table and its fields, then reads
 * the record keys of every row that passes the single-column filter, in the chosen order, into
 * keys_. It also prepares one query that fetches a page of 64 rows by key. Row values are read
 * lazily, a page at a time, into a most-recently-used cache and converted between stored SQLite
 * values and typed field values. Navigation moves current_ over keys_. Edit or Append fill
 * buffer_, SetValue marks changed_, and Post writes only the marked fields. Any navigation first
 * posts or cancels pending edits, and changes that reshape the set are wrapped in TResetGuard.
 */
#include "data/MemberTable.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <climits>
#include <optional>
#include <unordered_map>

#include "data/MemberColumns.h"

namespace mc {

namespace {

// Rows per cached page, which is also the number of placeholders in the prepared page query. At
// most 32 pages stay cached, so up to 2048 rows are held in memory.
constexpr int kPageSize = 64;
constexpr int kCachedPages = 32;

bool IsTextType(TmcFieldType t) {
  return t == TmcFieldType::ftString || t == TmcFieldType::ftWideString || t == TmcFieldType::ftMemo;
}

// Prefers the driver's own message and falls back to Qt's general text when the driver gives none.
QString SqlErrorText(const QSqlError& e) { return e.databaseText().isEmpty() ? e.text() : e.databaseText(); }

// Date-time values carry no time zone: they are kept as UTC date-times, so that every
// wall-clock value exists (no daylight-saving gaps) and none needs the zone rules.
QDateTime MakeDateTime(const QDate& d, const QTime& t) { return QDateTime(d, t, Qt::UTC); }

QString FormatDate(const QDate& d) { return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day()); }

QString FormatDateTime(const QDateTime& dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                           t.second());
}

// Returns -1 on any non-digit. That makes the QDate or QTime built from it invalid, so
// ParseDateTime falls through to the general formats.
int Digits(const QString& s, int from, int count) {
  int v = 0;
  for (int i = from; i < from + count; ++i) {
    const char16_t c = s[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
  }
  return v;
}

QDateTime ParseDateTime(const QString& text) {
  const QString s = text.trimmed();
  // The stored form "yyyy-MM-dd HH:mm:ss", read without the general parser.
  if (s.size() == 19 && s[4] == u'-' && s[7] == u'-' && (s[10] == u' ' || s[10] == u'T') && s[13] == u':' &&
      s[16] == u':') {
    const QDate d(Digits(s, 0, 4), Digits(s, 5, 2), Digits(s, 8, 2));
    const QTime t(Digits(s, 11, 2), Digits(s, 14, 2), Digits(s, 17, 2));
    if (d.isValid() && t.isValid()) return MakeDateTime(d, t);
  }
  static const char* formats[] = {"yyyy-MM-dd HH:mm:ss",
                                  "yyyy-MM-ddTHH:mm:ss",
                                  "yyyy-MM-dd HH:mm:ss.zzz",
                                  "yyyy-MM-ddTHH:mm:ss.zzz",
                                  "yyyy-MM-dd HH:mm",
                                  "yyyy-MM-dd",
                                  "yyyy/M/d H:mm:ss",
                                  "yyyy/M/d",
                                  "M/d/yyyy H:mm:ss",
                                  "M/d/yyyy",
                                  "H:mm:ss",
                                  "H:mm"};
  // Formats are tried in listed order and the first valid parse wins. Formats starting with H hold
  // a time only, and that time gets the fixed date 1899-12-30.
  for (const char* f : formats) {
    const QString fmt = QLatin1String(f);
    if (fmt.startsWith(QLatin1Char('H'))) {
      const QTime t = QTime::fromString(s, fmt);
      if (t.isValid()) return MakeDateTime(QDate(1899, 12, 30), t);
      continue;
    }
    // Formats with a time part parse as date-times; the rest parse as dates at midnight.
    if (fmt.contains(QLatin1Char('H'))) {
      QDateTime dt = QDateTime::fromString(s, fmt);
      if (dt.isValid()) return MakeDateTime(dt.date(), dt.time());
    } else {
      const QDate d = QDate::fromString(s, fmt);
      if (d.isValid()) return MakeDateTime(d, QTime(0, 0));
    }
  }
  return QDateTime();
}

std::optional<bool> ParseBoolean(const QVariant& v) {
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
    const QString s = v.toString().trimmed().toLower();
    // Both "1" and "-1" count as true. Any other text gives no result rather than false.
    if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("on") ||
        s == QLatin1String("1") || s == QLatin1String("-1"))
      return true;
    if (s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("off") || s == QLatin1String("0"))
      return false;
    return std::nullopt;
  }
  // Non-text values count as true when numeric and non-zero. A value that is not numeric gives no
  // result.
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (ok) return d != 0;
  return std::nullopt;
}

}  // namespace

// Range 1 keeps checked members and range 2 keeps one group. Any other kind returns a default
// filter. Each filter carries the column, the value to match and a text form.
TmcTableFilter MemberRangeFilter(int rangeKind, int group) {
  switch (rangeKind) {
    case 1:
      return {kCheckedColumn, QVariant(true), kCheckedColumn + QStringLiteral("=True")};
    case 2:
      return {kGroupNoColumn, QVariant(group), kGroupNoColumn + QStringLiteral(" =") + QString::number(group)};
    default:
      return {};
  }
}

struct TmcMemberTable::TPage {
  std::vector<std::vector<QVariant>> rows;
};

struct TmcMemberTable::TCache {
  // positions maps a key to its index in keys_. It is built lazily by PositionOfKey and marked
  // stale by positionsValid.
  std::vector<std::pair<int, std::shared_ptr<TPage>>> pages;  // most recent last
  std::unique_ptr<QSqlQuery> pageQuery;
  std::unordered_map<qint64, int> positions;
  bool positionsValid = false;
};

// Announces a reset of the whole set around a change, also when the change fails.
class TmcMemberTable::TResetGuard {
 public:
  explicit TResetGuard(TmcMemberTable& t) : t_(t) { Q_EMIT t_.AboutToReset(); }
  ~TResetGuard() { Q_EMIT t_.Reset(); }

 private:
  TmcMemberTable& t_;
};

// Closing the connection closes this table first, so no query outlives the database handle.
TmcMemberTable::TmcMemberTable(TmcConnection* connection, QObject* parent)
    : QObject(parent), connection_(connection), cache_(std::make_unique<TCache>()) {
  if (connection) connect(connection, &TmcConnection::BeforeClose, this, &TmcMemberTable::Close);
}

TmcMemberTable::~TmcMemberTable() {
  // No signals to the views while going away.
  blockSignals(true);
  Close();
}

void TmcMemberTable::SetTableName(const QString& name) {
  // The stored name is resolved only in Open, so renaming an open table would leave fields and
  // keys belonging to the old one.
  if (Active()) throw TDatabaseError(QStringLiteral("The table must be closed to change its name."));
  tableName_ = name;
}

// --- settings --------------------------------------------------------------

std::vector<TmcMemberTable::TOrderTerm> TmcMemberTable::ParseIndexFieldNames(const QString& names) const {
  std::vector<TOrderTerm> order;
  // Items are separated by semicolons, each optionally ending in ASC or DESC and optionally
  // wrapped in brackets. For example, "Name DESC; [GroupNo]" gives Name descending, then GroupNo
  // ascending. Blank items are skipped.
  for (const QString& raw : names.split(QLatin1Char(';'))) {
    QString item = raw.trimmed();
    if (item.isEmpty()) continue;
    bool descending = false;
    if (item.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
      descending = true;
      item.chop(5);
    } else if (item.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
      item.chop(4);
    }
    item = item.trimmed();
    if (item.startsWith(QLatin1Char('[')) && item.endsWith(QLatin1Char(']'))) item = item.mid(1, item.size() - 2);
    // A name still holding a bracket after unwrapping is rejected instead of looked up. Any
    // unknown name raises before anything is returned.
    const int field = item.contains(QLatin1Char('[')) || item.contains(QLatin1Char(']')) ? -1 : FieldIndex(item);
    if (field < 0)
      throw TDatabaseError(QStringLiteral("%1 is not a field of the table %2.").arg(raw.trimmed(), tableName_));
    order.push_back({field, descending});
  }
  return order;
}

QString TmcMemberTable::OrderClause(const std::vector<TOrderTerm>& order) const {
  // Filtered on another column than the first of the order, reading the matching records
  // and sorting them beats walking an index over every record ("+" keeps SQLite off it).
  const bool sortAfterFilter = filterField_ >= 0 && (order.empty() || order.front().field != filterField_);
  QStringList terms;
  for (const TOrderTerm& t : order) {
    const TmcFieldDef& f = fields_[t.field];
    QString term = (sortAfterFilter ? QStringLiteral("+") : QString()) + QuoteSqlName(f.Name);
    // Text sorts without regard to case, as Access databases sort.
    if (IsTextType(f.Type)) term += QStringLiteral(" COLLATE NOCASE");
    if (t.descending) term += QStringLiteral(" DESC");
    terms << term;
  }
  // rowid_ is always the final sort term. Rows that tie on every named field thus keep one fixed
  // order, so positions in keys_ stay the same across reads. For example, a filter on GroupNo with
  // order Name gives ORDER BY +"Name" COLLATE NOCASE, rowid.
  terms << rowid_;
  return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

std::optional<QVariant> TmcMemberTable::ComparableValue(const TmcFieldDef& field, const QVariant& value) const {
  try {
    // Over-long text is refused here rather than truncated as ValueToStored would do. With Size 5,
    // "Smithson" would otherwise be cut to "Smith" and match the wrong records.
    if (IsTextType(field.Type) && field.Size > 0 && value.toString().size() > field.Size) return std::nullopt;
    return ValueToStored(field, value);
  } catch (const TDatabaseError&) {
    return std::nullopt;  // a value the field cannot hold equals no value of it
  }
}

void TmcMemberTable::BindFilter(QSqlQuery& q) const {
  // This must bind exactly when WhereClause emits " = ?". The filter's placeholder comes first in
  // every statement that uses it, so callers bind it before their own parameters.
  if (filterField_ >= 0 && !filterNever_ && !filter_.Value.isNull()) q.addBindValue(filterStored_);
}

QString TmcMemberTable::WhereClause() const {
  if (filterField_ < 0) return QString();
  // "WHERE 0" selects no rows. It is used when the filter value cannot be held by the field, so
  // nothing could equal it.
  if (filterNever_) return QStringLiteral(" WHERE 0");
  if (filter_.Value.isNull())
    return QStringLiteral(" WHERE ") + QuoteSqlName(fields_[filterField_].Name) + QStringLiteral(" IS NULL");
  return QStringLiteral(" WHERE ") + QuoteSqlName(fields_[filterField_].Name) + QStringLiteral(" = ?");
}

void TmcMemberTable::SetIndexFieldNames(const QString& names) {
  // While closed the names are only stored. They are parsed against the fields at the next Open.
  if (!Active()) {
    indexFieldNames_ = names;
    Q_EMIT IndexFieldNamesChanged(names);
    return;
  }
  // Pending edits are posted or cancelled first, because re-reading keys discards the cache the
  // edit refers to.
  CheckBrowseMode();
  const std::vector<TOrderTerm> order = ParseIndexFieldNames(names);  // may raise: nothing changed yet
  const qint64 key = current_ >= 0 ? keys_[current_] : 0;
  const int oldIndex = current_;
  {
    // If ReadKeys raises, order_ and indexFieldNames_ keep their old values, and the guard still
    // announces Reset.
    TResetGuard guard(*this);
    ReadKeys(order);
    order_ = order;
    indexFieldNames_ = names;
    // The current record is followed by its key into the new order. If it is gone, or there was
    // none, the cursor goes to the first row.
    int pos = oldIndex >= 0 ? PositionOfKey(key) : -1;
    if (pos < 0) pos = keys_.empty() ? -1 : 0;
    current_ = pos;
    bof_ = current_ <= 0;
    eof_ = keys_.empty();
  }
  Q_EMIT IndexFieldNamesChanged(names);
  AnnounceRecord();
}

void TmcMemberTable::OpenActiveMembers(int rangeKind, int group, const QString& indexFields) {
  // Closing first makes the index names below only stored, not applied, so keys are read once, by
  // Open, with all settings in place.
  Close();
  // A blank order falls back to sorting by group number.
  SetIndexFieldNames(indexFields.trimmed().isEmpty() ? QString(kGroupNoColumn) : indexFields);
  SetFilter(MemberRangeFilter(rangeKind, group));
  SetHiddenFields(SystemColumns());
  SetMemberDisplayWidths(true);
  Open();
}

// --- open and close --------------------------------------------------------

void TmcMemberTable::ReadKeys(const std::vector<TOrderTerm>& order) {
  // A forward-only query lets the driver stream the keys instead of buffering the result set.
  QSqlQuery q(connection_->Database());
  q.setForwardOnly(true);
  const QString sql = QStringLiteral("SELECT ") + rowid_ + QStringLiteral(" FROM ") + QuoteSqlName(storedTableName_) +
                      WhereClause() + OrderClause(order);
  if (!q.prepare(sql)) throw TDatabaseError(SqlErrorText(q.lastError()));
  BindFilter(q);
  if (!q.exec()) throw TDatabaseError(SqlErrorText(q.lastError()));
  std::vector<qint64> keys;
  keys.reserve(1024);
  while (q.next()) keys.push_back(q.value(0).toLongLong());
  // A damaged file ends the rows early with an error: never take the first part for the whole.
  if (q.lastError().isValid()) throw TDatabaseError(SqlErrorText(q.lastError()));
  keys_ = std::move(keys);
  // Cached pages were laid out by the old key positions, so they must go.
  ClearCache();
}

void TmcMemberTable::Open() {
  if (Active()) Close();
  if (!connection_ || !connection_->Connected()) throw TDatabaseError(QStringLiteral("The data file is not open."));
  {
    // The guard sits outside the try block, so Reset is announced whether Open succeeds or throws.
    TResetGuard guard(*this);
    try {
      // FindTable gives the table's stored name, and every SQL statement below uses that name. An
      // empty result means the table does not exist.
      storedTableName_ = connection_->FindTable(tableName_);
      if (storedTableName_.isEmpty())
        throw TDatabaseError(QStringLiteral("There is no table %1 in %2.").arg(tableName_, connection_->FileName()));
      fields_ = connection_->Fields(storedTableName_);
      for (TmcFieldDef& f : fields_) {
        if (hiddenFields_.contains(f.Name, Qt::CaseInsensitive)) f.Visible = false;
        // Fields wider than 20 get a narrower display width: 50 if the name contains "Address",
        // else 15.
        if (memberDisplayWidths_ && f.Size > 20) f.DisplayWidth = f.Name.contains(QLatin1String("Address")) ? 50 : 15;
      }
      // The record key: the first of SQLite's names for it that no column has taken.
      rowid_.clear();
      // A column named rowid would hide SQLite's own key under that name, so the next alias is
      // tried. If a column has taken each of the three names, the table cannot be opened.
      for (const char* alias : {"rowid", "_rowid_", "oid"})
        if (FieldIndex(QLatin1String(alias)) < 0) {
          rowid_ = QLatin1String(alias);
          break;
        }
      if (rowid_.isEmpty()) throw TDatabaseError(QStringLiteral("The table %1 has no record key.").arg(tableName_));
      filterField_ = -1;
      filterNever_ = false;
      filterStored_ = QVariant();
      if (filter_.Active()) {
        filterField_ = FieldIndex(filter_.Column);
        if (filterField_ < 0)
          throw TDatabaseError(QStringLiteral("%1 is not a field of the table %2.").arg(filter_.Column, tableName_));
        // A null filter value is matched with IS NULL and needs no stored form.
        if (!filter_.Value.isNull()) {
          const auto stored = ComparableValue(fields_[filterField_], filter_.Value);
          filterNever_ = !stored;
          if (stored) filterStored_ = *stored;
        }
      }
      order_ = ParseIndexFieldNames(indexFieldNames_);
      ReadKeys(order_);
      // One fixed statement with 64 placeholders serves every page. It is prepared once here, and
      // Page only binds keys and re-executes it.
      QStringList marks;
      for (int i = 0; i < kPageSize; ++i) marks << QStringLiteral("?");
      cache_->pageQuery = std::make_unique<QSqlQuery>(connection_->Database());
      cache_->pageQuery->setForwardOnly(true);
      if (!cache_->pageQuery->prepare(QStringLiteral("SELECT ") + rowid_ + QStringLiteral(", * FROM ") +
                                      QuoteSqlName(storedTableName_) + QStringLiteral(" WHERE ") + rowid_ +
                                      QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')')))
        throw TDatabaseError(SqlErrorText(cache_->pageQuery->lastError()));
    } catch (...) {
      cache_->pageQuery.reset();
      keys_.clear();
      fields_.clear();
      ClearCache();
      throw;
    }
    state_ = TmcTableState::dsBrowse;
    current_ = keys_.empty() ? -1 : 0;
    // bof_ starts true and eof_ is true only for an empty set.
    bof_ = true;
    eof_ = keys_.empty();
    buffer_.clear();
    changed_.clear();
  }
  // StateChanged and AfterOpen follow the guard's Reset, so listeners already see the new rows and
  // fields.
  Q_EMIT StateChanged();
  Q_EMIT AfterOpen();
  AnnounceRecord();
}

void TmcMemberTable::Close() {
  if (!Active()) return;
  {
    TResetGuard guard(*this);
    state_ = TmcTableState::dsInactive;
    cache_->pageQuery.reset();
    keys_.clear();
    fields_.clear();
    ClearCache();
    buffer_.clear();
    changed_.clear();
    current_ = -1;
    bof_ = eof_ = true;
  }
  // The signals are sent after the guard's Reset, with the table already inactive.
  Q_EMIT StateChanged();
  Q_EMIT AfterClose();
}

void TmcMemberTable::Refresh() {
  RequireActive();
  CheckBrowseMode();
  // Key 0 is only a placeholder, because the lookup below is skipped when there was no current
  // row.
  const qint64 key = current_ >= 0 ? keys_[current_] : 0;
  const int old = current_;
  {
    TResetGuard guard(*this);
    ReadKeys(order_);
    int pos = old >= 0 ? PositionOfKey(key) : -1;
    // If the old record is gone, the cursor keeps its row number, clamped to the new size. For
    // example, row 10 with 8 rows left moves to row 7.
    if (pos < 0 && !keys_.empty()) pos = std::clamp(old, 0, static_cast<int>(keys_.size()) - 1);
    current_ = keys_.empty() ? -1 : pos;
    bof_ = current_ <= 0;
    eof_ = keys_.empty();
  }
  AnnounceRecord();
}

// --- cache -----------------------------------------------------------------

void TmcMemberTable::ClearCache(bool keysChanged) const {
  cache_->pages.clear();
  // Post passes false after an UPDATE, which changes no keys, so the key-to-position map stays
  // valid.
  if (keysChanged) {
    cache_->positions.clear();
    cache_->positionsValid = false;
  }
}

const TmcMemberTable::TPage& TmcMemberTable::Page(int page) const {
  auto& pages = cache_->pages;
  for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
    if (it->first == page) {
      // Most recently used last.
      if (it != pages.rbegin()) std::rotate(it.base() - 1, it.base(), pages.end());
      return *pages.back().second;
    }
  }
  auto p = std::make_shared<TPage>();
  // Page 2 covers rows 128 to 191, or fewer when keys_ ends sooner. Rows the query does not return
  // stay all null.
  const int from = page * kPageSize;
  const int to = std::min(from + kPageSize, static_cast<int>(keys_.size()));
  p->rows.assign(std::max(0, to - from), std::vector<QVariant>(fields_.size()));
  if (to > from && cache_->pageQuery) {
    QSqlQuery& q = *cache_->pageQuery;
    // Unused placeholders in a short last page repeat the page's last key. For example, 10 rows
    // leave 54 slots bound to keys_[to-1]. The IN list then matches each row only once.
    for (int i = 0; i < kPageSize; ++i) q.bindValue(i, keys_[std::min(from + i, to - 1)]);
    if (!q.exec()) throw TDatabaseError(SqlErrorText(q.lastError()));
    std::unordered_map<qint64, int> slot;
    // IN returns rows in no particular order, so each row is put in its slot by its key.
    for (int i = from; i < to; ++i) slot.emplace(keys_[i], i - from);
    while (q.next()) {
      const auto s = slot.find(q.value(0).toLongLong());
      if (s == slot.end()) continue;
      std::vector<QVariant>& row = p->rows[s->second];
      // Column 0 of the result is the key, so field f is read from column f+1.
      for (int f = 0; f < static_cast<int>(fields_.size()); ++f) row[f] = StoredToValue(fields_[f], q.value(f + 1));
    }
    if (q.lastError().isValid()) throw TDatabaseError(SqlErrorText(q.lastError()));
    // finish releases the statement's result, so the next page can re-execute it.
    q.finish();
  }
  pages.emplace_back(page, p);
  // Pages are evicted from the front, the least recently used end.
  if (static_cast<int>(pages.size()) > kCachedPages) pages.erase(pages.begin());
  return *p;
}

int TmcMemberTable::PositionOfKey(qint64 key) const {
  // The map is rebuilt from keys_ on first use after it was invalidated. Later lookups cost one
  // hash probe each.
  if (!cache_->positionsValid) {
    cache_->positions.clear();
    cache_->positions.reserve(keys_.size());
    for (int i = 0; i < static_cast<int>(keys_.size()); ++i) cache_->positions.emplace(keys_[i], i);
    cache_->positionsValid = true;
  }
  const auto it = cache_->positions.find(key);
  return it == cache_->positions.end() ? -1 : it->second;
}

// --- values ----------------------------------------------------------------

QVariant TmcMemberTable::StoredToValue(const TmcFieldDef& field, const QVariant& stored) const {
  if (stored.isNull()) return QVariant();
  switch (field.Type) {
    case TmcFieldType::ftBoolean: {
      const auto b = ParseBoolean(stored);
      // Stored values that fail to convert are returned as they are, so odd data still displays.
      // The same holds for numbers and dates below.
      return b ? QVariant(*b) : stored;
    }
    case TmcFieldType::ftInteger:
    case TmcFieldType::ftSmallint:
    case TmcFieldType::ftByte:
    case TmcFieldType::ftAutoInc: {
      bool ok = false;
      const qlonglong v = stored.toLongLong(&ok);
      return ok ? QVariant(v) : stored;
    }
    case TmcFieldType::ftFloat:
    case TmcFieldType::ftCurrency: {
      bool ok = false;
      const double v = stored.toDouble(&ok);
      return ok ? QVariant(v) : stored;
    }
    case TmcFieldType::ftDate:
    case TmcFieldType::ftTime:
    case TmcFieldType::ftDateTime: {
      const QDateTime dt = ParseDateTime(stored.toString());
      return dt.isValid() ? QVariant(dt) : stored;
    }
    case TmcFieldType::ftBlob:
    case TmcFieldType::ftBytes:
      return stored.toByteArray();
    default:
      // Text arriving as bytes is decoded as UTF-8.
      return stored.typeId() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(stored.toByteArray()))
                                                      : QVariant(stored.toString());
  }
}

QVariant TmcMemberTable::ValueToStored(const TmcFieldDef& field, const QVariant& value) const {
  auto invalid = [&] {
    return TDatabaseError(
        QStringLiteral("'%1' is not a valid value for the field %2.").arg(value.toString(), field.Name));
  };
  if (value.isNull() || !value.isValid()) return QVariant();
  // Blank text stores NULL for every type that is not text.
  const bool emptyText = value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
  switch (field.Type) {
    case TmcFieldType::ftString:
    case TmcFieldType::ftWideString: {
      QString s = value.typeId() == QMetaType::QDateTime ? FormatDateTime(value.toDateTime()) : value.toString();
      // Text fields cut values to their declared size. A size of 0 or less sets no limit.
      if (field.Size > 0 && s.size() > field.Size) s.truncate(field.Size);
      return s;
    }
    case TmcFieldType::ftMemo:
      return value.toString();
    case TmcFieldType::ftBoolean: {
      if (emptyText) return QVariant();
      const auto b = ParseBoolean(value);
      if (!b) throw invalid();
      return QVariant(*b ? 1 : 0);
    }
    case TmcFieldType::ftInteger:
    case TmcFieldType::ftSmallint:
    case TmcFieldType::ftByte:
    case TmcFieldType::ftAutoInc: {
      if (emptyText) return QVariant();
      bool ok = false;
      qlonglong v = 0;
      if (value.typeId() == QMetaType::QString) {
        v = value.toString().trimmed().toLongLong(&ok);
      } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        // A double is accepted only if it is whole: 3.0 stores 3, while 3.5 raises.
        ok = d == static_cast<double>(static_cast<qlonglong>(d));
        v = static_cast<qlonglong>(d);
      } else {
        v = value.toLongLong(&ok);
      }
      if (!ok) throw invalid();
      // ftByte allows 0 to 255 and ftSmallint allows -32768 to 32767. For example, 300 in a byte
      // field raises. The other integer types accept any 64-bit value.
      const qlonglong lo = field.Type == TmcFieldType::ftByte       ? 0
                           : field.Type == TmcFieldType::ftSmallint ? -32768
                                                                    : LLONG_MIN;
      const qlonglong hi = field.Type == TmcFieldType::ftByte       ? 255
                           : field.Type == TmcFieldType::ftSmallint ? 32767
                                                                    : LLONG_MAX;
      if (v < lo || v > hi) throw invalid();
      return QVariant(v);
    }
    case TmcFieldType::ftFloat:
    case TmcFieldType::ftCurrency: {
      if (emptyText) return QVariant();
      bool ok = false;
      double d = 0;
      if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        // The C locale comes first, so "1.5" is always read. The user's locale then catches forms
        // like "1,5".
        d = QLocale::c().toDouble(s, &ok);
        if (!ok) d = QLocale().toDouble(s, &ok);
      } else {
        d = value.toDouble(&ok);
      }
      if (!ok) throw invalid();
      return QVariant(d);
    }
    case TmcFieldType::ftDate:
    case TmcFieldType::ftTime:
    case TmcFieldType::ftDateTime: {
      if (emptyText) return QVariant();
      QDateTime dt;
      if (value.typeId() == QMetaType::QDateTime)
        dt = value.toDateTime();  // its wall-clock value is kept
      else if (value.typeId() == QMetaType::QDate)
        dt = MakeDateTime(value.toDate(), QTime(0, 0));
      else if (value.typeId() == QMetaType::QTime)
        dt = MakeDateTime(QDate(1899, 12, 30), value.toTime());
      else
        dt = ParseDateTime(value.toString());
      if (!dt.isValid()) throw invalid();
      // Every date and time is stored as "yyyy-MM-dd HH:mm:ss" text, which ParseDateTime's fast
      // path reads back.
      return FormatDateTime(dt);
    }
    case TmcFieldType::ftBlob:
    case TmcFieldType::ftBytes:
      return value.toByteArray();
    default:
      return value;
  }
}

QString TmcMemberTable::DisplayTextOf(const TmcFieldDef& field, const QVariant& value) {
  if (value.isNull() || !value.isValid()) return QString();
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
      if (field.Type == TmcFieldType::ftCurrency) return QLocale().toCurrencyString(value.toDouble());
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      // Time fields holding the fixed date of time-only values show just the time.
      if (dt.date() == QDate(1899, 12, 30) && field.Type == TmcFieldType::ftTime)
        return dt.time().toString(QStringLiteral("HH:mm:ss"));
      // Values at exactly midnight show as a date without a time.
      if (dt.time() == QTime(0, 0)) return FormatDate(dt.date());
      return FormatDateTime(dt);
    }
    case QMetaType::QByteArray:
      return QStringLiteral("(BLOB)");
    default:
      return value.toString();
  }
}

QVariant TmcMemberTable::ValueAt(int row, int field) const {
  // Out-of-range rows and fields give a null value instead of raising. That covers current_ of -1
  // when there is no record.
  if (!Active() || row < 0 || row >= static_cast<int>(keys_.size()) || field < 0 || field >= FieldCount())
    return QVariant();
  // The page is found by dividing the row number and the slot by the remainder. For example, row
  // 130 is page 2, slot 2.
  const TPage& p = Page(row / kPageSize);
  return p.rows[row % kPageSize][field];
}

QString TmcMemberTable::DisplayTextAt(int row, int field) const {
  if (field < 0 || field >= FieldCount()) return QString();
  return DisplayTextOf(fields_[field], ValueAt(row, field));
}

QVariant TmcMemberTable::Value(int field) const {
  if (!Active() || field < 0 || field >= FieldCount()) return QVariant();
  // While editing or inserting, values come from the edit buffer, so unposted changes are visible.
  if (state_ == TmcTableState::dsEdit || state_ == TmcTableState::dsInsert) return buffer_[field];
  return ValueAt(current_, field);
}

QVariant TmcMemberTable::Value(const QString& field) const { return Value(FieldIndex(field)); }

QString TmcMemberTable::DisplayText(int field) const {
  if (field < 0 || field >= FieldCount()) return QString();
  return DisplayTextOf(fields_[field], Value(field));
}

QString TmcMemberTable::DisplayText(const QString& field) const { return DisplayText(FieldIndex(field)); }

int TmcMemberTable::CurrentGroupNo() const {
  if (!Active()) return 0;
  // A null group number reads as 0.
  return Value(kGroupNoColumn).toInt();
}

QStringList TmcMemberTable::FieldNames() const {
  QStringList names;
  for (const TmcFieldDef& f : fields_) names << f.Name;
  return names;
}

int TmcMemberTable::FieldIndex(const QString& name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (fields_[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TmcMemberTable::SetFieldVisible(const QString& name, bool visible) {
  const int i = FieldIndex(name);
  if (i < 0 || fields_[i].Visible == visible) return;
  // Views are reset, because the set of visible columns changes.
  TResetGuard guard(*this);
  fields_[i].Visible = visible;
  Q_EMIT FieldsChanged();
}

// --- navigation ------------------------------------------------------------

int TmcMemberTable::RecNo() const { return Active() && current_ >= 0 ? current_ + 1 : 0; }

int TmcMemberTable::RecordCount() const { return Active() ? static_cast<int>(keys_.size()) : 0; }

void TmcMemberTable::RequireActive() const {
  if (!Active()) throw TDatabaseError(QStringLiteral("The table %1 is not open.").arg(tableName_));
}

void TmcMemberTable::AnnounceRecord() {
  // While DisableControls is in effect, record changes are not announced. EnableControls sends one
  // RecordChanged when the count reaches zero.
  if (disabled_ == 0) Q_EMIT RecordChanged();
}

void TmcMemberTable::MoveTo(int index, bool setBof, bool setEof) {
  // bof_ and eof_ are always set, but RecordChanged is sent only when the row really changes.
  const bool moved = index != current_;
  current_ = index;
  bof_ = setBof;
  eof_ = setEof;
  if (moved) AnnounceRecord();
}

void TmcMemberTable::First() {
  RequireActive();
  CheckBrowseMode();
  MoveTo(keys_.empty() ? -1 : 0, true, keys_.empty());
}

void TmcMemberTable::Last() {
  RequireActive();
  CheckBrowseMode();
  MoveTo(keys_.empty() ? -1 : static_cast<int>(keys_.size()) - 1, keys_.empty(), true);
}

void TmcMemberTable::Next() {
  RequireActive();
  CheckBrowseMode();
  // At the last row the cursor stays put and only eof_ is raised.
  if (keys_.empty() || current_ >= static_cast<int>(keys_.size()) - 1) {
    eof_ = true;
    return;
  }
  MoveTo(current_ + 1, false, false);
}

void TmcMemberTable::Prior() {
  RequireActive();
  CheckBrowseMode();
  if (keys_.empty() || current_ <= 0) {
    bof_ = true;
    return;
  }
  MoveTo(current_ - 1, false, false);
}

int TmcMemberTable::MoveBy(int distance) {
  RequireActive();
  CheckBrowseMode();
  if (keys_.empty()) {
    bof_ = eof_ = true;
    return 0;
  }
  const int last = static_cast<int>(keys_.size()) - 1;
  // The target is computed in long long so a large distance cannot overflow. For example, at row 3
  // of 10 with distance 20, the target is 23, the cursor goes to row 9, 6 is returned and eof_ is
  // set.
  const long long target = static_cast<long long>(current_) + distance;
  const int to = static_cast<int>(std::clamp<long long>(target, 0, last));
  const int moved = to - current_;
  MoveTo(to, target<0, target> last);
  return moved;
}

void TmcMemberTable::SetRecNo(int recNo) {
  RequireActive();
  CheckBrowseMode();
  if (keys_.empty()) return;
  // RecNo is 1-based. Out-of-range values are clamped to the first or last record.
  const int to = std::clamp(recNo, 1, static_cast<int>(keys_.size())) - 1;
  MoveTo(to, false, false);
}

bool TmcMemberTable::Locate(const QString& field, const QVariant& value, int options) {
  RequireActive();
  CheckBrowseMode();
  const int fi = FieldIndex(field);
  if (fi < 0) throw TDatabaseError(QStringLiteral("%1 is not a field of the table %2.").arg(field, tableName_));
  const TmcFieldDef& f = fields_[fi];
  const QString column = QuoteSqlName(f.Name);
  const bool partial = options & loPartialKey;
  const bool nocase = options & loCaseInsensitive;
  QString condition;
  QVariantList params;
  if (value.isNull() || !value.isValid()) {
    condition = column + QStringLiteral(" IS NULL");
  } else if (partial) {
    const QString text = value.toString();
    const QString head = QStringLiteral("substr(CAST(") + column + QStringLiteral(" AS TEXT), 1, length(?))");
    condition =
        nocase ? QStringLiteral("casefold(") + head + QStringLiteral(") = casefold(?)") : head + QStringLiteral(" = ?");
    params << text << text;
  } else {
    const auto stored = ComparableValue(f, value);
    // A value the field cannot hold matches nothing, so no query is run for it.
    if (!stored) return false;  // a value the field cannot hold matches nothing
    condition = nocase && IsTextType(f.Type) ? QStringLiteral("casefold(") + column + QStringLiteral(") = casefold(?)")
                                             : column + QStringLiteral(" = ?");
    params << *stored;
  }
  QString where = WhereClause();
  where = where.isEmpty() ? QStringLiteral(" WHERE ") + condition : where + QStringLiteral(" AND ") + condition;
  QSqlQuery q(connection_->Database());
  q.setForwardOnly(true);
  // The current order is used, so the first record found is the first match in cursor order, and
  // the filter is ANDed in.
  if (!q.prepare(QStringLiteral("SELECT ") + rowid_ + QStringLiteral(" FROM ") + QuoteSqlName(storedTableName_) +
                 where + OrderClause(order_)))
    throw TDatabaseError(SqlErrorText(q.lastError()));
  BindFilter(q);
  for (const QVariant& p : params) q.addBindValue(p);
  if (!q.exec()) throw TDatabaseError(SqlErrorText(q.lastError()));
  while (q.next()) {
    // Rows whose key is not in keys_ are skipped, and the next match is tried.
    const int pos = PositionOfKey(q.value(0).toLongLong());
    if (pos >= 0) {
      MoveTo(pos, false, false);
      return true;
    }
  }
  if (q.lastError().isValid()) throw TDatabaseError(SqlErrorText(q.lastError()));
  return false;
}

// --- editing ---------------------------------------------------------------

void TmcMemberTable::SetState(TmcTableState state) {
  if (state_ == state) return;
  state_ = state;
  Q_EMIT StateChanged();
}

// The edit or insert counts as modified if any field has been set since Edit or Append.
bool TmcMemberTable::Modified() const { return std::find(changed_.begin(), changed_.end(), true) != changed_.end(); }

void TmcMemberTable::Edit() {
  RequireActive();
  if (state_ == TmcTableState::dsEdit || state_ == TmcTableState::dsInsert) return;
  // With no current record, Edit starts an insert.
  if (current_ < 0) {
    Append();
    return;
  }
  buffer_.assign(fields_.size(), QVariant());
  for (int f = 0; f < FieldCount(); ++f) buffer_[f] = ValueAt(current_, f);
  changed_.assign(fields_.size(), false);
  // changed_ starts all false, so Post writes only the fields SetValue touches.
  SetState(TmcTableState::dsEdit);
}

void TmcMemberTable::Append() {
  RequireActive();
  CheckBrowseMode();
  buffer_.assign(fields_.size(), QVariant());
  changed_.assign(fields_.size(), false);
  SetState(TmcTableState::dsInsert);
  AnnounceRecord();
}

void TmcMemberTable::RequireField(int field) const {
  if (field < 0 || field >= FieldCount()) throw TDatabaseError(QStringLiteral("There is no such field."));
}

void TmcMemberTable::SetValue(int field, const QVariant& value) {
  RequireActive();
  RequireField(field);
  if (state_ != TmcTableState::dsEdit && state_ != TmcTableState::dsInsert)
    throw TDatabaseError(QStringLiteral("The table %1 is not in edit or insert mode.").arg(tableName_));
  const TmcFieldDef& f = fields_[field];
  if (f.Type == TmcFieldType::ftAutoInc)
    throw TDatabaseError(QStringLiteral("The field %1 cannot be modified.").arg(f.Name));
  // A round trip through the stored form keeps in the buffer what a later read would return. For
  // example, "yes" in a boolean field becomes true, and text longer than the field's size is cut.
  const QVariant stored = ValueToStored(f, value);  // raises for values the field cannot hold
  buffer_[field] = StoredToValue(f, stored);
  changed_[field] = true;
  AnnounceRecord();
}

void TmcMemberTable::SetValue(const QString& field, const QVariant& value) {
  const int i = FieldIndex(field);
  if (i < 0) throw TDatabaseError(QStringLiteral("%1 is not a field of the table %2.").arg(field, tableName_));
  SetValue(i, value);
}

void TmcMemberTable::Post() {
  RequireActive();
  if (state_ != TmcTableState::dsEdit && state_ != TmcTableState::dsInsert) return;
  QStringList columns;
  QVariantList values;
  for (int f = 0; f < FieldCount(); ++f) {
    if (!changed_[f]) continue;
    columns << QuoteSqlName(fields_[f].Name);
    values << ValueToStored(fields_[f], buffer_[f]);
  }
  QSqlQuery q(connection_->Database());
  const QString table = QuoteSqlName(storedTableName_);
  if (state_ == TmcTableState::dsEdit) {
    // An edit with no changed fields is cancelled rather than written.
    if (columns.isEmpty()) {
      Cancel();
      return;
    }
    QStringList sets;
    for (const QString& c : columns) sets << c + QStringLiteral(" = ?");
    if (!q.prepare(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE ") + rowid_ + QStringLiteral(" = ?")))
      throw TDatabaseError(SqlErrorText(q.lastError()));
    for (const QVariant& v : values) q.addBindValue(v);
    // The row is addressed by its record key, which is bound after the SET values to match the
    // placeholder order.
    q.addBindValue(keys_[current_]);
    if (!q.exec()) throw TDatabaseError(SqlErrorText(q.lastError()));
    q.finish();
    // The key list is unchanged, so only the cached pages are dropped.
    ClearCache(false);
    buffer_.clear();
    changed_.clear();
    SetState(TmcTableState::dsBrowse);
    Q_EMIT RowChanged(current_);
    AnnounceRecord();
    return;
  }
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  // With no field set, the row is inserted with the table's default values.
  const QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES")
                                        : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                                              columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                              marks.join(QStringLiteral(", ")) + QLatin1Char(')');
  if (!q.prepare(sql)) throw TDatabaseError(SqlErrorText(q.lastError()));
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec()) throw TDatabaseError(SqlErrorText(q.lastError()));
  // The new key is appended at the end of keys_ whatever the sort order. Its sorted place shows
  // only after the keys are read again.
  const qint64 key = q.lastInsertId().toLongLong();
  q.finish();
  const int row = static_cast<int>(keys_.size());
  Q_EMIT RowAboutToBeInserted(row);
  keys_.push_back(key);
  ClearCache();
  buffer_.clear();
  changed_.clear();
  state_ = TmcTableState::dsBrowse;
  current_ = row;
  bof_ = eof_ = false;
  Q_EMIT RowInserted(row);
  Q_EMIT StateChanged();
  AnnounceRecord();
}

void TmcMemberTable::Cancel() {
  if (state_ != TmcTableState::dsEdit && state_ != TmcTableState::dsInsert) return;
  const bool wasInsert = state_ == TmcTableState::dsInsert;
  buffer_.clear();
  changed_.clear();
  SetState(TmcTableState::dsBrowse);
  // Announcing is only needed if the insert's blank buffer was showing or a record is current.
  if (wasInsert || current_ >= 0) AnnounceRecord();
}

// Navigation and re-reads call this, so leaving a record saves its changes, or drops an edit that
// changed nothing.
void TmcMemberTable::CheckBrowseMode() {
  if (state_ != TmcTableState::dsEdit && state_ != TmcTableState::dsInsert) return;
  if (Modified())
    Post();
  else
    Cancel();
}

void TmcMemberTable::Delete() {
  RequireActive();
  // An unposted insert has no row in the table, so deleting it only cancels it.
  if (state_ == TmcTableState::dsInsert) {
    Cancel();
    return;
  }
  if (state_ == TmcTableState::dsEdit) Cancel();
  if (current_ < 0) throw TDatabaseError(QStringLiteral("There is no record to delete."));
  QSqlQuery q(connection_->Database());
  if (!q.prepare(QStringLiteral("DELETE FROM ") + QuoteSqlName(storedTableName_) + QStringLiteral(" WHERE ") + rowid_ +
                 QStringLiteral(" = ?")))
    throw TDatabaseError(SqlErrorText(q.lastError()));
  q.addBindValue(keys_[current_]);
  if (!q.exec()) throw TDatabaseError(SqlErrorText(q.lastError()));
  q.finish();
  const int row = current_;
  Q_EMIT RowAboutToBeRemoved(row);
  keys_.erase(keys_.begin() + row);
  ClearCache();
  if (keys_.empty()) {
    current_ = -1;
    bof_ = eof_ = true;
  } else {
    // The cursor stays at the same row number, which now holds the next record. If the last row
    // was deleted, it moves to the new last row.
    current_ = std::min(row, static_cast<int>(keys_.size()) - 1);
    bof_ = eof_ = false;
  }
  Q_EMIT RowRemoved(row);
  AnnounceRecord();
}

void TmcMemberTable::DisableControls() { ++disabled_; }

void TmcMemberTable::EnableControls() {
  // Extra calls past zero are ignored, so the count never goes negative.
  if (disabled_ == 0) return;
  if (--disabled_ == 0) Q_EMIT RecordChanged();
}

}  // namespace mc
