// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/Conversion.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <limits>
#include <sqlite3.h>
#include <sys/types.h>

#include "base/SafeFiles.h"

#include "foreign/ForeignData.h"
#include "data/MemberColumns.h"
#include "data/UDM.h"

namespace mc {

// The fixed list of address-book columns, built once. In mode 1, CopyTables looks each one up by
// name in the member table and in the source, and refuses the conversion when the member table
// lacks one.
const QStringList& AddressBookColumns() {
  static const QStringList columns = {
      QStringLiteral("이름"),       QStringLiteral("휴대폰"),     QStringLiteral("홈페이지"),
      QStringLiteral("집전화번호"), QStringLiteral("집팩스"),     QStringLiteral("전자우편"),
      QStringLiteral("집우편번호"), QStringLiteral("집주소"),     QStringLiteral("회사명"),
      QStringLiteral("부서"),       QStringLiteral("직위"),       QStringLiteral("회사전화"),
      QStringLiteral("회사팩스"),   QStringLiteral("회사우편번호"), QStringLiteral("회사주소"),
      QStringLiteral("생일"),       QStringLiteral("결혼기념일"), QStringLiteral("메모"),
      QStringLiteral("발송이름"),   QStringLiteral("발송회사"),   QStringLiteral("발송부서"),
      QStringLiteral("발송직위"),   QStringLiteral("발송주소"),   QStringLiteral("발송우편번호"),
      QStringLiteral("발송구분"),   QStringLiteral("존칭")};
  return columns;
}

// Spreadsheet sheets lose their trailing "$" ("Sheet1$" becomes "Sheet1"); text tables lose the
// "#type" suffix that ConvertibleTables adds ("people#csv" becomes "people"); all other names are
// answered unchanged.
QString GroupNameOfTable(const QString& table, const QString& fileType) {
  if ((fileType == QLatin1String("xls") || fileType == QLatin1String("ods")) && table.endsWith(QLatin1Char('$')))
    return table.left(table.size() - 1);
  if (IsTextFileType(fileType)) {
    const int hash = table.indexOf(QLatin1Char('#'));
    if (hash >= 0) return table.left(hash);
  }
  return table;
}

// Rebuilds the list from scratch. Fields whose type has no SQL type start unselected; system
// column names get "_" appended and start unselected, so they cannot clash with the member table's
// own columns.
void FillConversionFields(const QList<TmcFieldDef>& fields, TmcFieldList& list) {
  list.Clear();
  for (const TmcFieldDef& f : fields) {
    TmcFieldInfo info;
    info.FieldName = f.Name;
    info.TargetName = f.Name;
    info.DataType = SqlTypeOfField(f.Type, 0);
    info.FieldSize = f.Size;
    info.Selected = !info.DataType.isEmpty();
    if (IsSystemColumn(f.Name)) {
      info.TargetName = f.Name + QLatin1Char('_');
      info.Selected = false;
    }
    list.Add(info);
  }
}

QString CheckTargetName(const TmcFieldList& list, int index, const QString& name) {
  // Compared case-insensitively against every other row, but not against the row being renamed, so
  // keeping a row's own name is accepted.
  for (int i = 0; i < list.Count(); ++i)
    if (i != index && list.Items(i)->TargetName.compare(name, Qt::CaseInsensitive) == 0)
      return QStringLiteral("There exits a Filed with the same name. Change the name.");
  if (IsSystemColumn(name))
    return QStringLiteral("This is a field name that is reserved in the system. Change the name.");
  return QString();
}

QString FirstTableFieldDefinitions(TmcForeignFile& source) {
  const QStringList tables = source.TableNames();
  // A source with no tables ends the operation through TmcSilentAbort instead of answering an
  // empty definition.
  if (tables.isEmpty()) throw TmcSilentAbort();
  return TableFieldDefinitions(source, tables.first());
}

QString TableFieldDefinitions(TmcForeignFile& source, const QString& table) {
  QStringList parts;
  for (const TmcFieldDef& f : source.Fields(table)) {
    QString name = f.Name;
    // System column names get "_" appended and types with no SQL form become OLEOBJECT, so no
    // source field is dropped from the definition.
    if (IsSystemColumn(name)) name += QLatin1Char('_');
    QString type = SqlTypeOfField(f.Type, f.Size);
    if (type.isEmpty()) type = QStringLiteral("OLEOBJECT");
    parts << BracketSqlName(name) + QLatin1Char(' ') + type;
  }
  return parts.join(QStringLiteral(", "));
}

QStringList ConvertibleTables(TmcForeignFile& source, const QString& fileType) {
  // Quotes are stripped and only names ending in "$" are kept and sorted case-insensitively: "'My
  // List$'" becomes "My List$".
  if (fileType == QLatin1String("xls") || fileType == QLatin1String("ods")) {
    QStringList names;
    for (QString n : source.TableNames()) {
      n.remove(QLatin1Char('\''));
      if (n.endsWith(QLatin1Char('$'))) names << n;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
  }
  const QString base = FileBaseName(source.FileName());
  // Single-table formats yield one table named after the file; text files add "#" and the type,
  // which GroupNameOfTable strips again. Any other type answers an empty list.
  if (fileType == QLatin1String("db") || fileType == QLatin1String("dbf")) return {base};
  if (IsTextFileType(fileType)) return {base + QLatin1Char('#') + fileType};
  return {};
}

QString ChooserTableName(const QString& table, const QString& fileType) { return GroupNameOfTable(table, fileType); }

namespace {

// Zero-padded fixed widths, independent of locale, for storing date and time values as text.
QString DateTimeText(const QDateTime& dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                           t.second());
}

// Midnight date-times give the date alone, booleans give "True" or "False", and whole doubles
// under 1e15 print without a decimal point: 3.0 gives "3", while 2.5 gives "2.5" through 15
// significant digits.
QString TextOf(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : DateTimeText(dt);
    }
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: {
      const double d = v.toDouble();
      if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
      return QString::number(d, 'g', 15);
    }
    default:
      return v.toString();
  }
}

// The value to store in a member column of a kind; a value that does not fit the kind is
// kept as its text rather than lost.
QVariant Stored(const QVariant& v, TmcFieldType type) {
  // Null or invalid values become SQL NULL for every kind.
  if (v.isNull() || !v.isValid()) return QVariant();
  switch (type) {
    case TmcFieldType::ftBoolean:
      // Booleans are stored as 1 or 0, any nonzero number as 1; other values fall back to their
      // text.
      if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
      if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) return v.toDouble() != 0 ? 1 : 0;
      return TextOf(v);
    case TmcFieldType::ftInteger:
    case TmcFieldType::ftSmallint:
    case TmcFieldType::ftByte:
    case TmcFieldType::ftAutoInc:
    case TmcFieldType::ftFloat:
    case TmcFieldType::ftCurrency:
      // Integers pass as they are; whole doubles under 9e15 become integers for the integer kinds
      // (42.0 becomes 42), while ftFloat and ftCurrency keep the double.
      if (v.typeId() == QMetaType::LongLong) return v;
      if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (type != TmcFieldType::ftFloat && type != TmcFieldType::ftCurrency && d == std::floor(d) &&
            std::fabs(d) < 9e15)
          return static_cast<qint64>(d);
        return d;
      }
      // A boolean stored in a numeric column becomes -1 for true and 0 for false.
      if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
      if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Text is trimmed, then read as an integer and then as a finite double: " 12 " stores 12,
        // "1e3" stores 1000.0, and "abc" falls through to be stored as text.
        const QString t = v.toString().trimmed();
        const qint64 i = t.toLongLong(&ok);
        if (ok) return i;
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d)) return d;
      }
      return TextOf(v);
    case TmcFieldType::ftDate:
    case TmcFieldType::ftTime:
    case TmcFieldType::ftDateTime:
      if (v.typeId() == QMetaType::QDateTime) return DateTimeText(v.toDateTime());
      return TextOf(v);
    case TmcFieldType::ftBlob:
    case TmcFieldType::ftBytes:
      // Only byte arrays are kept in binary columns; any other value is stored as NULL.
      return v.typeId() == QMetaType::QByteArray ? v : QVariant();
    default:
      return TextOf(v);
  }
}

// Answers the case-insensitive position of name, or -1 when no field has it.
int IndexOf(const QList<TmcFieldDef>& fields, const QString& name) {
  for (int i = 0; i < fields.size(); ++i)
    if (fields[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString SqlError(const QSqlQuery& q) {
  QString t = q.lastError().databaseText();
  return t.isEmpty() ? q.lastError().text() : t;
}

// One INSERT run for every row of a table, its values bound straight onto SQLite's prepared
// statement as Qt's SQLite driver binds them (Qt's positional binding formats a placeholder
// name for every value, which was a third of a wide table's conversion).
class TRowInsert {
 public:
  TRowInsert(const QSqlDatabase& db, const QString& sql) {
    // Prepared once per table and reused for every row; the raw handle comes from the Qt
    // connection, so that connection must stay open while this object lives.
    db_ = SqliteHandle(db);
    if (!db_) throw TDatabaseError(QStringLiteral("The target file is not open."));
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr) != SQLITE_OK)
      throw TDatabaseError(Error());
  }
  ~TRowInsert() { sqlite3_finalize(stmt_); }
  TRowInsert(const TRowInsert&) = delete;
  TRowInsert& operator=(const TRowInsert&) = delete;

  // index: 0-based.
  void Bind(int index, const QVariant& v) {
    // Callers count from 0; SQLite parameters count from 1.
    const int at = index + 1;
    if (v.isNull() || !v.isValid()) {
      sqlite3_bind_null(stmt_, at);
      return;
    }
    switch (v.typeId()) {
      case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt_, at, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        return;
      }
      case QMetaType::Int:
      case QMetaType::Bool:
        sqlite3_bind_int(stmt_, at, v.toInt());
        return;
      case QMetaType::Double:
        sqlite3_bind_double(stmt_, at, v.toDouble());
        return;
      case QMetaType::UInt:
      case QMetaType::LongLong:
        sqlite3_bind_int64(stmt_, at, v.toLongLong());
        return;
      case QMetaType::QDateTime:
        BindText(at, v.toDateTime().toString(Qt::ISODateWithMs));
        return;
      case QMetaType::QString:
        BindText(at, v.toString());
        return;
      default:
        BindText(at, v.toString());
        return;
    }
  }
  // Runs the statement with the values bound; raises TDatabaseError with SQLite's reason.
  void Exec() {
    const int rc = sqlite3_step(stmt_);
    // Reset and cleared before the result is checked, so the statement is ready for the next row
    // even after a failure, and no value from one row carries into the next.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    if (rc != SQLITE_DONE) throw TDatabaseError(Error());
  }
  QString Error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

 private:
  void BindText(int at, const QString& text) {
    // The length is given in bytes, two per QChar, so SQLite reads exactly text.size() UTF-16
    // units.
    sqlite3_bind_text16(stmt_, at, text.utf16(), static_cast<int>(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

TmcConverter::TmcConverter(TfmDM& dm, TmcForeignFile& source, int mode, QString sourceType, QStringList tables,
                           const TmcFieldList* fields, QString targetPath)
    : dm_(dm),
      source_(source),
      mode_(mode),
      type_(std::move(sourceType)),
      tables_(std::move(tables)),
      fields_(fields),
      target_(std::move(targetPath)) {
  // A database of the own layout made by another engine (an Access file holding TB_GROUP
  // and TB_MEMBER): its groups and members are carried across as they are.
  if (mode_ == 2) {
    QString group, member;
    for (const QString& t : tables_) {
      if (t.compare(QLatin1String("TB_GROUP"), Qt::CaseInsensitive) == 0) group = t;
      if (t.compare(QLatin1String("TB_MEMBER"), Qt::CaseInsensitive) == 0) member = t;
    }
    if (!group.isEmpty() && !member.isEmpty()) {
      ownLayout_ = true;
      tables_ = {group, member};
    }
  }
}

QString TmcConverter::SourcePath() const { return source_.FileName(); }

qint64 TmcConverter::CountRecords() {
  // counts_ runs parallel to tables_, and the copy loops read it by the same index.
  counts_.clear();
  total_ = 0;
  for (const QString& t : tables_) {
    counts_.push_back(source_.RecordCount(t));
    total_ += counts_.back();
  }
  return total_;
}

void TmcConverter::Run(const TProgress& progress) {
  if (tables_.isEmpty()) throw TDatabaseError(QStringLiteral("There is no table to convert."));
  // Mode 3 converts exactly one table with a field list; any other shape is refused before any
  // file is touched.
  if (mode_ == 3 && (!fields_ || tables_.size() != 1))
    throw TDatabaseError(QStringLiteral("A conversion of one table needs its table and fields."));
  if (total_ < 0) CountRecords();
  // Refuses a target that is the source, whether matched by absolute path or by file identity.
  if (QFileInfo(target_).absoluteFilePath() == QFileInfo(source_.FileName()).absoluteFilePath() ||
      IsSameFile(target_, source_.FileName()))
    throw TDatabaseError(QStringLiteral("The original file is identical to subject file. Please do it again!"));
  // A target that is a symbolic link is written through: the file it points at is replaced.
  const QString absTarget = QFileInfo(ReplacedFileName(target_)).absoluteFilePath();
  if (const QString why = CheckOutputTarget(absTarget); !why.isEmpty()) throw TDatabaseError(why);
  const QFileInfo info(absTarget);
  // Clears leftovers of dead conversions in the target's folder before a new temporary file is
  // made there.
  RemoveStaleConversionFiles(info.absolutePath());
  QString temp;
  // The name holds the process id and 8 random hex digits, drawn again until no file has it;
  // RemoveStaleConversionFiles matches this same shape.
  do {
    temp = info.absolutePath() + QStringLiteral("/.~") + info.completeBaseName() +
           QStringLiteral("-%1-%2.mdb")
               .arg(QCoreApplication::applicationPid())
               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  } while (QFileInfo::exists(temp));
  // On any exception or stop the guard closes connData2 and deletes the temporary file, so a
  // failed run leaves the target untouched.
  auto cleanup = qScopeGuard([&] {
    dm_.connData2.Close();
    RemoveDatabaseFile(temp);  // with a journal a failed write (a full disk) left behind
  });
  if (!dm_.CopyEmptyDatabase(temp)) throw TDatabaseError(dm_.LastError());
  dm_.connData2.Open(TfmDM::BuildConnectionString(temp));
  {
    // Schema and rows are written in one transaction; an exception before Commit makes the
    // transaction's destructor roll it back.
    TmcTransaction transaction(dm_.connData2);
    CreateSchema();
    CopyTables(progress);
    transaction.Commit();
  }
  dm_.connData2.Close();
  // Put the finished file in place of the target in one step: a conversion killed at any
  // moment leaves the old target or the new one, never none.
  for (TmcConnection* c : {&dm_.connData1, &dm_.connData2})
    if (c->Connected() && QFileInfo(ReplacedFileName(c->FileName())).absoluteFilePath() == absTarget) c->Close();
  QString error;
  if (!ReplaceFile(temp, absTarget, &error)) throw TDatabaseError(error);
  // ReplaceFile has moved the file away; this call only removes a journal that may remain.
  RemoveDatabaseFile(temp);  // only its journal can be left
  cleanup.dismiss();
}

void RemoveStaleConversionFiles(const QString& folder) {
  // ".~<name>-<process>-<random>.mdb" (its journals, its copy of the empty file) of a conversion whose process has
  // gone: a conversion killed before it could clean up.
  static const QRegularExpression own(QStringLiteral("^\\.~.*-([0-9]+)-[0-9a-f]{8}\\.mdb(-journal|-wal|-shm|\\.copy~)?$"));
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden | QDir::System)) {
    const QRegularExpressionMatch m = own.match(name);
    if (!m.hasMatch()) continue;
    const qint64 pid = m.captured(1).toLongLong();
    // A process id outside pid_t's range counts as gone; otherwise only ESRCH from kill(pid, 0)
    // does, so a live process of another user (EPERM) keeps its files.
    const bool gone = pid <= 0 || pid > std::numeric_limits<pid_t>::max() ||
                      (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    if (gone) QFile::remove(dir.filePath(name));
  }
}

// Mode 1 takes its member columns from the catalog, own-layout sources keep their member fields
// minus system columns, mode 2 copies the first table's fields, and mode 3 uses the selected
// fields; the member index is created for every mode except 3.
void TmcConverter::CreateSchema() {
  TmcConnection& target = dm_.connData2;
  QString definitions;
  if (mode_ == 1) {
    definitions = dm_.CatalogFieldDefinitions(QStringLiteral("기본주소록"));
    if (definitions.isEmpty())
      throw TDatabaseError(QStringLiteral("The catalog holds no table definition 기본주소록."));
  } else if (ownLayout_) {
    QStringList parts;
    for (const TmcFieldDef& f : source_.Fields(tables_[1])) {
      if (IsSystemColumn(f.Name)) continue;
      QString type = SqlTypeOfField(f.Type, f.Size);
      if (type.isEmpty()) type = QStringLiteral("OLEOBJECT");
      parts << BracketSqlName(f.Name) + QLatin1Char(' ') + type;
    }
    definitions = parts.join(QStringLiteral(", "));
  } else if (mode_ == 2) {
    definitions = TableFieldDefinitions(source_, tables_.first());
  } else {
    QStringList parts;
    for (int i = 0; i < fields_->Count(); ++i) {
      const TmcFieldInfo* f = fields_->Items(i);
      if (!f->Selected) continue;
      // VARCHAR sizes are clamped to 1..255: a size of 0 gives VARCHAR(1) and 300 gives
      // VARCHAR(255).
      const QString type = f->DataType == QLatin1String("VARCHAR")
                               ? QStringLiteral("VARCHAR(%1)").arg(std::clamp(f->FieldSize, 1, 255))
                               : f->DataType;
      parts << BracketSqlName(f->TargetName) + QLatin1Char(' ') + type;
    }
    if (parts.isEmpty()) throw TDatabaseError(QStringLiteral("No field is selected for the conversion."));
    definitions = parts.join(QStringLiteral(", "));
  }
  target.Execute(GroupTableStatement());
  target.Execute(MemberTableStatement(definitions));
  if (mode_ != 3) target.Execute(MemberIndexStatement());
}

void TmcConverter::CopyOwnLayout(const TProgress& progress) {
  QSqlDatabase db = dm_.connData2.Database();
  const QList<TmcFieldDef> members = dm_.connData2.Fields(QStringLiteral("TB_MEMBER"));
  const QString sourceName = QFileInfo(source_.FileName()).fileName();
  TmcConversionProgress p;
  p.AllTotal = total_;
  QVariantList values;
  // Counts one row and asks progress whether to go on; false ends the whole conversion with
  // TmcConversionStopped.
  auto step = [&] {
    ++p.TableDone;
    ++p.AllDone;
    // The totals grow when more rows arrive than were counted, so done never passes total.
    if (p.AllDone > p.AllTotal) p.AllTotal = p.AllDone;
    if (p.TableDone > p.TableTotal) p.TableTotal = p.TableDone;
    if (progress && !progress(p)) throw TmcConversionStopped();
  };
  // Groups, keeping their names and order; old numbers map to the new ones.
  QHash<qint64, qint64> groups;
  {
    const QList<TmcFieldDef> fields = source_.Fields(tables_[0]);
    const int number = IndexOf(fields, kGroupNoColumn);
    const int name = IndexOf(fields, QStringLiteral("Group_Name"));
    if (number < 0) throw TDatabaseError(QStringLiteral("%1: TB_GROUP has no Group_No.").arg(sourceName));
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO TB_GROUP (Group_Name) VALUES (?)"))) throw TDatabaseError(SqlError(insert));
    p.Table = tables_[0];
    p.TableDone = 0;
    p.TableTotal = counts_[0];
    if (progress && !progress(p)) throw TmcConversionStopped();
    auto rows = source_.Rows(tables_[0]);
    while (rows->Next(values)) {
      insert.bindValue(0, name >= 0 ? values.value(name) : QVariant());
      if (!insert.exec()) throw TDatabaseError(SqlError(insert));
      // Maps each old group number to the newly assigned one; when two rows share an old number,
      // the later one wins.
      groups.insert(values.value(number).toLongLong(), insert.lastInsertId().toLongLong());
      step();
    }
  }
  // Members, with their checked flag and group; the user's fields by name.
  const QList<TmcFieldDef> fields = source_.Fields(tables_[1]);
  const int checked = IndexOf(fields, kCheckedColumn);
  const int group = IndexOf(fields, kGroupNoColumn);
  if (group < 0) throw TDatabaseError(QStringLiteral("%1: TB_MEMBER has no Group_No.").arg(sourceName));
  std::vector<std::pair<int, int>> map;
  QStringList columns = {QuoteSqlName(kCheckedColumn), QuoteSqlName(kGroupNoColumn)};
  QStringList marks = {QStringLiteral("?"), QStringLiteral("?")};
  for (int i = 0; i < fields.size(); ++i) {
    if (IsSystemColumn(fields[i].Name)) continue;
    const int column = IndexOf(members, fields[i].Name);
    // Source fields the member table lacks are skipped; members map member column to source field.
    if (column < 0) continue;
    map.emplace_back(column, i);
    columns << QuoteSqlName(members[column].Name);
    marks << QStringLiteral("?");
  }
  TRowInsert insert(db, QStringLiteral("INSERT INTO TB_MEMBER (%1) VALUES (%2)")
                            .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
  p.Table = tables_[1];
  p.TableDone = 0;
  p.TableTotal = counts_[1];
  if (progress && !progress(p)) throw TmcConversionStopped();
  auto rows = source_.Rows(tables_[1]);
  while (rows->Next(values)) {
    const qint64 old = values.value(group).toLongLong();
    // A member whose group is not in the copied TB_GROUP stops the conversion, naming the file,
    // row and group.
    if (!groups.contains(old))
      throw TDatabaseError(QStringLiteral("%1, row %2: the member belongs to group %3, which TB_GROUP does not hold.")
                               .arg(sourceName)
                               .arg(rows->Row())
                               .arg(old));
    // A source without a checked flag stores 0.
    insert.Bind(0, checked >= 0 ? Stored(values.value(checked), TmcFieldType::ftBoolean) : QVariant(0));
    insert.Bind(1, groups.value(old));
    for (int i = 0; i < static_cast<int>(map.size()); ++i)
      insert.Bind(i + 2, Stored(values.value(map[i].second), members[map[i].first].Type));
    try {
      insert.Exec();
    } catch (const TDatabaseError& e) {
      throw TDatabaseError(QStringLiteral("%1, row %2: %3").arg(sourceName).arg(rows->Row()).arg(e.Text()));
    }
    step();
  }
}

// Own-layout sources take their own path; otherwise each source table becomes one new group, named
// after the table (stripped of its sheet or type suffix in mode 3), and its rows become that
// group's members.
void TmcConverter::CopyTables(const TProgress& progress) {
  if (ownLayout_) return CopyOwnLayout(progress);
  QSqlDatabase db = dm_.connData2.Database();
  const QList<TmcFieldDef> members = dm_.connData2.Fields(QStringLiteral("TB_MEMBER"));
  QSqlQuery group(db);
  if (!group.prepare(QStringLiteral("INSERT INTO TB_GROUP (Group_Name) VALUES (?)")))
    throw TDatabaseError(SqlError(group));
  TmcConversionProgress p;
  p.AllTotal = total_;
  QVariantList values;
  for (int t = 0; t < tables_.size(); ++t) {
    const QString& table = tables_[t];
    p.Table = mode_ == 3 ? GroupNameOfTable(table, type_) : table;
    p.TableDone = 0;
    p.TableTotal = counts_[t];
    if (progress && !progress(p)) throw TmcConversionStopped();
    group.bindValue(0, p.Table);
    if (!group.exec()) throw TDatabaseError(SqlError(group));
    const qint64 groupNo = group.lastInsertId().toLongLong();

    // Which source field feeds which member column.
    const QList<TmcFieldDef> sourceFields = source_.Fields(table);
    std::vector<std::pair<int, int>> map;  // member column, source field (-1: none)
    if (mode_ == 2) {
      // In mode 2 source fields fill member columns by position from the fourth on: with 10 member
      // columns room is 7, and a table of 8 fields is refused.
      const int room = static_cast<int>(members.size()) - 3;
      if (sourceFields.size() > room)
        throw TDatabaseError(QStringLiteral("The table %1 has %2 fields; the first table has %3.")
                                 .arg(table)
                                 .arg(sourceFields.size())
                                 .arg(room));
      for (int i = 0; i < sourceFields.size(); ++i) map.emplace_back(i + 3, i);
    } else if (mode_ == 3) {
      for (int i = 0; i < fields_->Count(); ++i) {
        const TmcFieldInfo* f = fields_->Items(i);
        if (!f->Selected) continue;
        // Mode 3 matches by name, the target name in the member table and the field name in the
        // source; either missing stops the conversion.
        const int column = IndexOf(members, f->TargetName);
        const int field = IndexOf(sourceFields, f->FieldName);
        if (column < 0 || field < 0)
          throw TDatabaseError(QStringLiteral("The field %1 cannot be converted.").arg(f->FieldName));
        map.emplace_back(column, field);
      }
    } else {
      for (const QString& name : AddressBookColumns()) {
        const int column = IndexOf(members, name);
        if (column < 0) throw TDatabaseError(QStringLiteral("The member table has no column %1.").arg(name));
        // A source lacking one of these columns maps to -1, which leaves that column NULL for each
        // row.
        map.emplace_back(column, IndexOf(sourceFields, name));
      }
    }
    QStringList columns = {QuoteSqlName(kCheckedColumn), QuoteSqlName(kGroupNoColumn)};
    // Checked is written as a literal 0; the first bound value is the group number, and mapped
    // values follow from index 1.
    QStringList marks = {QStringLiteral("0"), QStringLiteral("?")};
    for (const auto& m : map) {
      columns << QuoteSqlName(members[m.first].Name);
      marks << QStringLiteral("?");
    }
    TRowInsert insert(db, QStringLiteral("INSERT INTO TB_MEMBER (%1) VALUES (%2)")
                              .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));

    auto rows = source_.Rows(table);
    while (rows->Next(values)) {
      insert.Bind(0, groupNo);
      for (int i = 0; i < static_cast<int>(map.size()); ++i) {
        const auto& [column, field] = map[i];
        // A field past the end of a short row's values, or a -1 field, binds NULL.
        const QVariant v = field >= 0 && field < values.size() ? values[field] : QVariant();
        // Mode 1 stores every value as text; the other modes convert through Stored to the
        // column's kind.
        insert.Bind(i + 1, mode_ == 1 ? (v.isNull() ? QVariant() : QVariant(TextOf(v)))
                                      : Stored(v, members[column].Type));
      }
      try {
        insert.Exec();
      } catch (const TDatabaseError& e) {
        // SQLite's message is wrapped with the source file's name and the row, so the user can
        // find the failing record.
        throw TDatabaseError(QStringLiteral("%1, row %2: %3")
                                 .arg(QFileInfo(source_.FileName()).fileName())
                                 .arg(rows->Row())
                                 .arg(e.Text()));
      }
      ++p.TableDone;
      ++p.AllDone;
      if (p.AllDone > p.AllTotal) p.AllTotal = p.AllDone;
      if (p.TableDone > p.TableTotal) p.TableTotal = p.TableDone;
      if (progress && !progress(p)) throw TmcConversionStopped();
    }
  }
}

}  // namespace mc
