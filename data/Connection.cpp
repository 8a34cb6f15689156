// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/Connection.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "foreign/ForeignData.h"
#include "data/JetSql.h"

#include <QtCore/QElapsedTimer>
#include <QtSql/QSqlDriver>
#include <sqlite3.h>

namespace mc {

// The provider part is always written; a reader of drNone stops there, so its text is just
// "Provider=<name>;" with no Data Source or Extended Properties.
QString TmcConnectionString::Text() const {
  QString text = QStringLiteral("Provider=") + DataReaderName(Reader) + QLatin1Char(';');
  if (Reader == TDataReader::drNone) return text;
  return text + QStringLiteral("Data Source=") + DataSource + QStringLiteral(";Extended Properties=") +
         ExtendedProperties;
}

namespace {

// Prefers the driver's own message and falls back to Qt's full text when the driver gave none. An
// empty what yields the detail alone; otherwise the result reads "what: detail".
QString SqlError(const QString& what, const QSqlError& e) {
  QString detail = e.databaseText();
  if (detail.isEmpty()) detail = e.text();
  return what.isEmpty() ? detail : what + QStringLiteral(": ") + detail;
}

// Shared by every connection and only ever incremented, so each Qt connection name is unique even
// when two connections share a role.
int g_connectionCounter = 0;

// casefold(x): the text case-folded letter by letter for comparisons that ignore case in
// every script ("Åsa" and "åsa", "ΣΩ" and "σω" fold alike), which SQLite's own lower() and
// NOCASE do only for ASCII letters. NULL stays NULL.
void CaseFold(sqlite3_context* context, int, sqlite3_value** values) {
  // NULL is handled first because NULL would otherwise be read as text below; returning NULL keeps
  // comparisons against NULL columns as SQL expects.
  if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
  // Read after sqlite3_value_text so that the count is of the UTF-8 form that call produced.
  const int bytes = sqlite3_value_bytes(values[0]);
  const QByteArray folded = QString::fromUtf8(text, bytes).toCaseFolded().toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, because folded is freed when the function
  // returns.
  sqlite3_result_text(context, folded.constData(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

}  // namespace

// The Qt name joins the role and the shared counter: the third connection made, with role "data",
// is registered as "data#3".
TmcConnection::TmcConnection(const QString& role, QObject* parent)
    : QObject(parent), role_(role), qtName_(QStringLiteral("%1#%2").arg(role).arg(++g_connectionCounter)) {}

TmcConnection::~TmcConnection() {
  // Close runs first so BeforeClose reaches the open tables before the Qt registration is dropped.
  Close();
  if (QSqlDatabase::contains(qtName_)) QSqlDatabase::removeDatabase(qtName_);
}

bool TmcConnection::Connected() const { return open_; }

QSqlDatabase TmcConnection::Database() const {
  // Passing false to database() looks the entry up without opening it; foreign readers and closed
  // connections get an invalid handle.
  if (!open_ || connectionString_.Reader != TDataReader::drSqlite) return QSqlDatabase();
  return QSqlDatabase::database(qtName_, false);
}

void TmcConnection::Open(const TmcConnectionString& settings) {
  Close();
  // The settings are stored before the checks, so after a failed Open ConnectionString() describes
  // the refused file while Connected() stays false.
  connectionString_ = settings;
  if (settings.Reader == TDataReader::drNone)
    throw TDatabaseError(QStringLiteral("The file %1 is of a type no reader opens.").arg(settings.FileName));
  if (!QFileInfo(settings.FileName).isFile())
    throw TDatabaseError(QStringLiteral("There is no %1 file.").arg(settings.FileName));
  if (settings.Reader != TDataReader::drSqlite) {
    // Foreign files need no Qt connection: their reader is the whole connection, and Database()
    // stays invalid for them.
    foreign_ = OpenForeignFile(settings.FileName, settings.Reader);
    open_ = true;
    Q_EMIT AfterOpen();
    return;
  }
  {
    // A second Open on the same object reuses the Qt entry registered by the first instead of
    // adding a duplicate name.
    QSqlDatabase db = QSqlDatabase::contains(qtName_) ? QSqlDatabase::database(qtName_, false)
                                                      : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qtName_);
    // Opened through a URI in read-write mode so that a missing file is never created.
    QUrl url = QUrl::fromLocalFile(QFileInfo(settings.FileName).absoluteFilePath());
    // The path becomes a file URL with percent-encoding, so a space in the path cannot end the
    // file name early; the mode query is only read because of QSQLITE_OPEN_URI below.
    db.setDatabaseName(url.toString(QUrl::FullyEncoded) + (settings.ReadOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw")));
    // The busy timeout lets a statement wait up to 5000 ms for another holder of the file's lock
    // before failing.
    db.setConnectOptions(settings.ReadOnly ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                                           : QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) throw TDatabaseError(SqlError(QStringLiteral("Cannot open ") + settings.FileName, db.lastError()));
    // The result is held in clock_ for as long as the connection lasts.
    clock_ = LimitStatements(db);
    // casefold exists only on this handle, so it has to be registered again on each Open.
    if (sqlite3* h = SqliteHandle(db))
      sqlite3_create_function_v2(h, "casefold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &CaseFold, nullptr,
                                 nullptr, nullptr);
    QSqlQuery q(db);
    // SQLite reads the file only when asked: make sure it is a database now.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
      const QString text = SqlError(QStringLiteral("Cannot open ") + settings.FileName, q.lastError());
      // The query is released before close so no prepared statement is still active on the
      // database when it closes.
      q = QSqlQuery();
      db.close();
      throw TDatabaseError(text);
    }
    // The member table refers to its group as Jet's relationships do.
    q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
  }
  // Reached only when every check passed; any exception above leaves open_ false.
  open_ = true;
  Q_EMIT AfterOpen();
}

void TmcConnection::Close() {
  if (!open_) return;
  // Emitted while open_ is still true, so handlers can still use the connection to close their
  // tables.
  Q_EMIT BeforeClose();
  open_ = false;
  // Also drops a reader that Reader() opened lazily on an SQLite file.
  foreign_.reset();
  if (QSqlDatabase::contains(qtName_)) {
    QSqlDatabase db = QSqlDatabase::database(qtName_, false);
    db.close();
  }
}

void TmcConnection::RequireSqlite() const {
  if (!open_) throw TDatabaseError(QStringLiteral("The %1 connection is not open.").arg(role_));
  if (connectionString_.Reader != TDataReader::drSqlite)
    throw TDatabaseError(
        QStringLiteral("The %1 reader is not available.").arg(DataReaderName(connectionString_.Reader)));
}

TmcForeignFile& TmcConnection::Reader() {
  if (!open_) throw TDatabaseError(QStringLiteral("The %1 connection is not open.").arg(role_));
  // For an SQLite file the reader is made on the first call and kept until Close; foreign files
  // already got theirs in Open.
  if (!foreign_) foreign_ = OpenSqliteForeignFile(connectionString_.FileName);
  return *foreign_;
}

QStringList TmcConnection::TableNames() const {
  // Foreign files answer from their reader; every other case must be an open SQLite file or raises
  // TDatabaseError.
  if (open_ && connectionString_.Reader != TDataReader::drSqlite && foreign_) return foreign_->TableNames();
  RequireSqlite();
  QSqlQuery q(Database());
  q.setForwardOnly(true);
  // The underscore is escaped because it is a LIKE wildcard: without ESCAPE, names such as
  // "sqliteXfoo" would be hidden too.
  if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE")))
    throw TDatabaseError(SqlError(QString(), q.lastError()));
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  // A failure while stepping only ends the loop, so the error is checked afterwards rather than
  // answering a short list.
  if (q.lastError().isValid()) throw TDatabaseError(SqlError(QString(), q.lastError()));
  return names;
}

// Answers the first case-insensitive match, or an empty string when there is none.
QString TmcConnection::FindTable(const QString& name) const {
  for (const QString& t : TableNames())
    if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
  return QString();
}

QList<TmcFieldDef> TmcConnection::Fields(const QString& table) const {
  if (open_ && connectionString_.Reader != TDataReader::drSqlite && foreign_) return foreign_->Fields(table);
  RequireSqlite();
  const QString stored = FindTable(table);
  if (stored.isEmpty()) throw TDatabaseError(QStringLiteral("There is no table %1.").arg(table));
  QSqlQuery q(Database());
  q.setForwardOnly(true);
  // The table name is bound, not spliced into the text; pk is the column's position in the primary
  // key and 0 for other columns.
  q.prepare(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"));
  q.addBindValue(stored);
  if (!q.exec()) throw TDatabaseError(SqlError(QString(), q.lastError()));
  struct TRow {
    QString name, type;
    bool notNull;
    int pk;
  };
  QList<TRow> rows;
  // Counts primary-key columns so that only a key of exactly one column is passed to
  // FieldTypeOfDeclared as true; with a two-column key, keys is 2 and neither column is flagged.
  int keys = 0;
  while (q.next()) {
    rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() != 0, q.value(3).toInt()});
    if (rows.back().pk > 0) ++keys;
  }
  QList<TmcFieldDef> fields;
  for (const TRow& r : rows) {
    TmcFieldDef f;
    f.Name = r.name;
    f.DeclaredType = r.type;
    f.Type = FieldTypeOfDeclared(r.type, &f.Size, r.pk > 0 && keys == 1);
    f.Required = r.notNull;
    f.DisplayWidth = DefaultDisplayWidth(f.Type, f.Size);
    fields.append(f);
  }
  return fields;
}

bool TmcConnection::IsOwnFormat() const {
  if (connectionString_.Reader != TDataReader::drSqlite) return false;
  QSqlQuery q(Database());
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                             "AND (name = 'TB_GROUP' COLLATE NOCASE OR name = 'TB_MEMBER' COLLATE NOCASE)")))
    throw TDatabaseError(SqlError(QString(), q.lastError()));
  // The tables are only counted, so a file holding one of them answers 1 and is not a data file of
  // this program.
  return q.next() && q.value(0).toInt() == 2;
}

int TmcConnection::Execute(const QString& jetStatement, const QVariantList& parameters) {
  RequireSqlite();
  const TJetTranslation t = TranslateJetSql(jetStatement);
  if (!t.Ok()) throw TDatabaseError(t.Error);
  // Each translated statement gets the whole parameter list bound, so several statements sharing
  // one list are refused.
  if (!parameters.isEmpty() && t.Statements.size() > 1)
    throw TDatabaseError(QStringLiteral("A statement with parameters must change one column at a time."));
  int affected = 0;
  for (int i = 0; i < t.Statements.size(); ++i) {
    QSqlQuery q(Database());
    if (!q.prepare(t.Statements[i])) throw TDatabaseError(SqlError(QString(), q.lastError()));
    for (const QVariant& v : parameters) q.addBindValue(v);
    if (!q.exec()) throw TDatabaseError(SqlError(QString(), q.lastError()));
    // Overwritten on each pass, so only the last translated statement's count is answered.
    affected = q.numRowsAffected();
  }
  return affected;
}

bool TmcConnection::ProbeWritable() {
  if (!open_ || connectionString_.Reader != TDataReader::drSqlite || connectionString_.ReadOnly) return false;
  QSqlQuery q(Database());
  // With a zero timeout BEGIN IMMEDIATE fails at once when another program holds the lock, instead
  // of waiting 5 seconds.
  q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
  const bool ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
  if (ok) q.exec(QStringLiteral("ROLLBACK"));
  // Restores the same 5000 ms wait that Open set through the connect options.
  q.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
  return ok;
}

void TmcConnection::BeginTransaction() {
  RequireSqlite();
  QSqlDatabase db = Database();
  if (!db.transaction()) throw TDatabaseError(SqlError(QString(), db.lastError()));
}

void TmcConnection::Commit() {
  RequireSqlite();
  QSqlDatabase db = Database();
  if (!db.commit()) throw TDatabaseError(SqlError(QString(), db.lastError()));
}

void TmcConnection::Rollback() {
  // Silent while closed, so the TmcTransaction destructor can call it after the connection went
  // away.
  if (!open_) return;
  QSqlDatabase db = Database();
  if (db.isValid()) db.rollback();
}

}  // namespace mc
