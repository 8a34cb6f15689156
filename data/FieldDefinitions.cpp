// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/FieldDefinitions.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <cmath>
#include <algorithm>
#include <cstdio>

#include "data/Connection.h"
#include "data/MemberColumns.h"

namespace mc {

namespace {

struct TTypeName {
  const char* name;
  const char* word;
};
// The offered names first, in list order; then the names only the map knows.
const TTypeName kTypes[] = {{"Label", "VARCHAR"},     {"Integer", "LONG"}, {"Real", "DOUBLE"},
                            {"Currency", "CURRENCY"}, {"Date/Time", "DATETIME"}, {"Memo", "MEMO"},
                            {"Yes/No", "LOGICAL"},    {"일련번호", "AUTOINCREMENT"}, {"이진수", "BINARY"},
                            {"OLE 개체", "OLEOBJECT"}};
// Only the first seven entries are offered in lists; the rest are recognised only by
// TypeWordOfName.
constexpr int kOfferedTypes = 7;

// Types other than VARCHAR get size 0. A VARCHAR size is rounded to nearest (ties to even in the
// default rounding mode) and clamped to 1..255: 30.6 → 31, 0.2 → 1, 300 → 255.
int RoundedSize(const QString& word, double size) {
  if (word != QLatin1String("VARCHAR")) return 0;
  const long long rounded = std::llround(std::nearbyint(size));
  return static_cast<int>(std::clamp<long long>(rounded, 1, 255));
}

// Every user-typed field starts selected, required and unindexed, with its target name equal to
// its name.
TmcFieldInfo UserField(const QString& name, const QString& word, int size) {
  TmcFieldInfo f;
  f.FieldName = name;
  f.DataType = word;
  f.FieldSize = size;
  f.TargetName = name;
  f.Selected = true;
  f.Required = true;
  f.Indexed = false;
  return f;
}

int IndexOfName(const TmcFieldList& list, const QString& name) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.Names(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// After deleting at removed, the same position is chosen, which now holds the next item, or the
// last item if the end was removed. Count 3, remove 2 → 1. -1 means the list is empty.
int NextChosen(int removed, int count) { return count == 0 ? -1 : std::min(removed, count - 1); }

}  // namespace

QStringList FieldTypeNames() {
  QStringList names;
  for (int i = 0; i < kOfferedTypes; ++i) names << QString::fromUtf8(kTypes[i].name);
  return names;
}

// Names match with exact case and include the names that are not offered. An unknown name gives an
// empty word.
QString TypeWordOfName(const QString& typeName) {
  for (const TTypeName& t : kTypes)
    if (typeName == QString::fromUtf8(t.name)) return QLatin1String(t.word);
  return QString();
}

// Only offered types are searched, so a word such as AUTOINCREMENT gives -1.
int TypeIndexOfWord(const QString& typeWord) {
  for (int i = 0; i < kOfferedTypes; ++i)
    if (typeWord == QLatin1String(kTypes[i].word)) return i;
  return -1;
}

int DefaultSizeOfWord(const QString& typeWord) { return typeWord == QLatin1String("VARCHAR") ? 50 : 0; }

// Judges the trimmed name only. Reserved names and duplicates are left to the callers. An empty
// result means the name is acceptable.
QString CheckUserFieldName(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("Type a field name.");
  if (trimmed.contains(QLatin1Char('[')) || trimmed.contains(QLatin1Char(']')) || trimmed.contains(QLatin1Char(';')))
    return QStringLiteral("A field name can not hold \"[\", \"]\" or \";\". Change the name.");
  for (const QChar c : trimmed)
    if (c.category() == QChar::Other_Control) return QStringLiteral("A field name can not hold control characters.");
  if (trimmed.size() > 64) return QStringLiteral("A field name can hold at most 64 characters.");
  return QString();
}

// Number suffixes are tried from 1 until no case-insensitive clash remains. With Name and Name1 in
// the list, "Name" becomes Name2.
QString UniqueFieldName(const TmcFieldList& list, const QString& name) {
  if (IndexOfName(list, name) < 0) return name;
  for (int n = 1;; ++n) {
    const QString candidate = name + QString::number(n);
    if (IndexOfName(list, candidate) < 0) return candidate;
  }
}

// Type code 0 lists every table. The result is empty when there is no catalog connection, and a
// failed query throws TDatabaseError.
QList<TmcSampleTable> SampleTables(TmcConnection& catalog, int typeCode) {
  QList<TmcSampleTable> tables;
  if (!catalog.Connected()) return tables;
  QSqlQuery q(catalog.Database());
  q.setForwardOnly(true);
  q.prepare(QStringLiteral("SELECT TABL_NOXX, TABL_NAME FROM TA210") +
            (typeCode != 0 ? QStringLiteral(" WHERE TYPE_CODE = ?") : QString()) +
            QStringLiteral(" ORDER BY SORT_ORDR, TABL_NOXX"));
  if (typeCode != 0) q.addBindValue(typeCode);
  if (!q.exec()) throw TDatabaseError(q.lastError().text());
  while (q.next()) tables.append({q.value(0).toInt(), q.value(1).toString()});
  return tables;
}

QList<TmcFieldInfo> SampleFields(TmcConnection& catalog, int tableNumber) {
  QList<TmcFieldInfo> fields;
  if (!catalog.Connected()) return fields;
  QSqlQuery q(catalog.Database());
  q.setForwardOnly(true);
  q.prepare(QStringLiteral("SELECT FILD_NAME, DATA_TYPE, FILD_SIZE, PINT_NUMB, FILD_REQD, FILD_INDX FROM TA220 "
                           "WHERE TABL_NOXX = ? ORDER BY SORT_ORDR"));
  q.addBindValue(tableNumber);
  if (!q.exec()) throw TDatabaseError(q.lastError().text());
  while (q.next()) {
    TmcFieldInfo f;
    f.FieldName = q.value(0).toString();
    // The type is trimmed and upper-cased so it compares with the type words in kTypes.
    f.DataType = q.value(1).toString().trimmed().toUpper();
    f.FieldSize = q.value(2).toInt();
    f.PrintNumber = q.value(3).toInt();
    f.Required = q.value(4).toInt() != 0;
    f.Indexed = q.value(5).toInt() != 0;
    f.TargetName = f.FieldName;
    f.Selected = true;
    fields.append(f);
  }
  return fields;
}

// --- the field definition window ---------------------------------------------

int TmcFieldDefinition::AddSample(const TmcFieldInfo& sample) {
  // The sample keeps its size, type and flags; only its name is made unique.
  TmcFieldInfo f = sample;
  f.FieldName = UniqueFieldName(fields_, sample.FieldName);
  f.TargetName = f.FieldName;
  f.Selected = true;
  return fields_.Add(f);
}

// Checks run in order: name rules, reserved name, then type, and the first failure is reported. A
// clash with an existing field is not rejected; the name gets a number suffix instead. Returns the
// new index, or -1.
int TmcFieldDefinition::AddUser(const QString& name, const QString& typeName, double size, QString* why) {
  QString reason = CheckUserFieldName(name);
  const QString word = TypeWordOfName(typeName);
  if (reason.isEmpty() && IsSystemColumn(name.trimmed()))
    reason = QStringLiteral("This is a field name that is reserved on the system. Change the name.");
  if (reason.isEmpty() && word.isEmpty()) reason = QStringLiteral("Choose a field type.");
  if (!reason.isEmpty()) {
    if (why) *why = reason;
    return -1;
  }
  const QString unique = UniqueFieldName(fields_, name.trimmed());
  return fields_.Add(UserField(unique, word, RoundedSize(word, size)));
}

// Returns the index to select next, or -1 for a bad index or an emptied list.
int TmcFieldDefinition::Remove(int index) {
  if (index < 0 || index >= fields_.Count()) return -1;
  fields_.Delete(index);
  return NextChosen(index, fields_.Count());
}

bool TmcFieldDefinition::Rename(int index, const QString& name, QString* why) {
  if (index < 0 || index >= fields_.Count()) return false;
  QString reason = CheckUserFieldName(name);
  const QString trimmed = name.trimmed();
  if (reason.isEmpty() && IsSystemColumn(trimmed))
    reason = QStringLiteral("This is a field name that is reserved on the system. Change the name.");
  const int other = IndexOfName(fields_, trimmed);
  // Renaming a field to its own name is allowed, including a change of case only.
  if (reason.isEmpty() && other >= 0 && other != index)
    reason = QStringLiteral("Field with same name has already been added. Change the name.");
  if (!reason.isEmpty()) {
    if (why) *why = reason;
    return false;
  }
  fields_.SetNames(index, trimmed);
  fields_.Items(index)->TargetName = trimmed;
  return true;
}

// --- the structure window ----------------------------------------------------

bool TmcStructureChange::Remove(const QString& field, QString* why) {
  // A field already in the remove list is reported. A field not in the current list is refused
  // without a reason, because current_ is searched with exact case.
  if (IndexOfName(remove_, field) >= 0) {
    if (why)
      *why = QStringLiteral("This field has already been deleted. Check the 'Fields to be removed' list.");
    return false;
  }
  if (!current_.contains(field)) return false;
  TmcFieldInfo f;
  f.FieldName = field;
  f.TargetName = field;
  remove_.Add(f);
  return true;
}

bool TmcStructureChange::Add(const QString& name, const QString& typeName, double size, QString* why) {
  const QString trimmed = name.trimmed();
  QString reason;
  // Only the first failing check is reported. The reserved and duplicate tests come before the
  // name rules, so a reserved name is reported as reserved.
  if (IsSystemColumn(trimmed))
    reason = QStringLiteral("This is a field name that is reserved on the system. Change the name.");
  else if (current_.contains(trimmed, Qt::CaseInsensitive))
    reason = QStringLiteral("There exists a file with the same name in 'Current Fields' list. Change the name.");
  else if (IndexOfName(add_, trimmed) >= 0)
    reason = QStringLiteral("Field with same name has already been added. Change the name.");
  else
    reason = CheckUserFieldName(trimmed);
  const QString word = TypeWordOfName(typeName);
  if (reason.isEmpty() && word.isEmpty()) reason = QStringLiteral("Choose a field type.");
  if (!reason.isEmpty()) {
    if (why) *why = reason;
    return false;
  }
  add_.Add(UserField(trimmed, word, RoundedSize(word, size)));
  return true;
}

int TmcStructureChange::CancelAdd(int index) {
  if (index < 0 || index >= add_.Count()) return -1;
  add_.Delete(index);
  return NextChosen(index, add_.Count());
}

int TmcStructureChange::CancelRemove(int index) {
  if (index < 0 || index >= remove_.Count()) return -1;
  remove_.Delete(index);
  return NextChosen(index, remove_.Count());
}

// The warning that a deleted field cannot be recovered appears only when removals are pending.
QString TmcStructureChange::Question() const {
  if (remove_.Count() > 0)
    return QStringLiteral("Do you want to modify the data structure now?") + QStringLiteral("\r\n") +
           QStringLiteral("If you delete the existing field you can not recover it.");
  return QStringLiteral("Do you want to modify the data structure?");
}

// --- compaction --------------------------------------------------------------

bool CompactDataFile(const QString& path, QString* error) {
  // Checks that the file is healthy, writes a compacted copy beside it with VACUUM INTO, then
  // renames the copy over the original. Any failure removes the copy and leaves the original as it
  // was.
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const QFileInfo info(path);
  if (!info.isFile()) return fail(QStringLiteral("There is no ") + path + QStringLiteral(" file."));
  if (!IsSqliteFile(path)) return fail(QStringLiteral("%1 is not a data file of this program.").arg(path));
  const QString work = info.absoluteFilePath() + QStringLiteral(".compact~");
  // A leftover work file is removed first because VACUUM INTO needs a target that does not exist
  // or is empty.
  QFile::remove(work);
  // A unique connection name keeps addDatabase from replacing a connection of the same name that
  // is still in use.
  const QString name = QStringLiteral("compact-") + QUuid::createUuid().toString(QUuid::Id128);
  QString why;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(info.absoluteFilePath());
    // SQLite waits up to 2000 ms for locks held by others before the statements fail.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) {
      why = db.lastError().text();
    } else {
      QSqlQuery q(db);
      // A quick check first: a damaged file is not copied over itself.
      if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
        why = QStringLiteral("The file is damaged.");
      else {
        // The check's result is released first, since SQLite refuses VACUUM while other statements
        // are still running.
        q.finish();
        q.prepare(QStringLiteral("VACUUM INTO ?"));
        q.addBindValue(work);
        if (!q.exec()) why = q.lastError().databaseText();
      }
      // The query and connection are released inside the block, so no QSqlDatabase object is in
      // use when removeDatabase runs.
      q = QSqlQuery();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  if (!why.isEmpty()) {
    QFile::remove(work);
    return fail(why);
  }
  // The copy takes the original's permissions, so the replaced file keeps its mode.
  QFile::setPermissions(work, QFile::permissions(path));
  // rename() replaces the file in one step: readers see the old file or the new one.
  if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
    // On failure the copy is removed and the original stays in place.
    QFile::remove(work);
    return fail(QStringLiteral("The file %1 cannot be replaced.").arg(path));
  }
  return true;
}

}  // namespace mc
