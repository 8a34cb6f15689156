// SPDX-License-Identifier: GPL-2.0-or-later
#include "foreign/DataFileKind.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <algorithm>
#include <sqlite3.h>

namespace mc {

namespace {
// The default is 120000 ms. It is read on every progress call, so a change also reaches
// connections that are already open.
int g_statementTimeLimit = 120000;

// Answers empty when the file cannot be opened, so the header tests below answer false for it.
QByteArray FileHead(const QString& path, int bytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.read(bytes);
}
}  // namespace

// Negative values are clamped to 0, which means no limit.
void SetStatementTimeLimit(int milliseconds) { g_statementTimeLimit = std::max(0, milliseconds); }
int StatementTimeLimit() { return g_statementTimeLimit; }

int TStatementClock::Progress(void* context) {
  auto* self = static_cast<TStatementClock*>(context);
  // The first call, or a call more than 250 ms after the previous one, starts the busy time again:
  // the gap counts as idle time.
  if (!self->sinceLastCall.isValid() || self->sinceLastCall.elapsed() > 250) self->busy.start();
  self->sinceLastCall.start();
  const int limit = g_statementTimeLimit;
  // A nonzero answer makes SQLite interrupt the running statement.
  return limit > 0 && self->busy.elapsed() > limit ? 1 : 0;
}

sqlite3* SqliteHandle(const QSqlDatabase& db) {
  const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
  // The handle is taken only when the driver reports it under the type name "sqlite3*"; any other
  // driver gives null.
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.constData());
}

std::shared_ptr<TStatementClock> LimitStatements(const QSqlDatabase& db, int maxValueBytes) {
  sqlite3* h = SqliteHandle(db);
  if (!h) return {};
  auto clock = std::make_shared<TStatementClock>();
  // SQLite calls Progress every 4000 virtual machine steps with the raw clock pointer. The
  // returned shared_ptr is what keeps that pointer alive.
  sqlite3_progress_handler(h, 4000, &TStatementClock::Progress, clock.get());
  if (maxValueBytes > 0) sqlite3_limit(h, SQLITE_LIMIT_LENGTH, maxValueBytes);
  return clock;
}

void RestartStatementClock(TStatementClock& clock) {
  // With both timers invalid, the next Progress call restarts the busy time.
  clock.busy.invalidate();
  clock.sinceLastCall.invalidate();
}

QString DataReaderName(TDataReader reader) {
  switch (reader) {
    case TDataReader::drSqlite:
      return QStringLiteral("SQLite");
    case TDataReader::drAccess:
      return QStringLiteral("Access");
    case TDataReader::drExcel:
      return QStringLiteral("Excel");
    case TDataReader::drParadox:
      return QStringLiteral("Paradox");
    case TDataReader::drDBase:
      return QStringLiteral("dBase");
    case TDataReader::drText:
      return QStringLiteral("Text");
    case TDataReader::drHtml:
      return QStringLiteral("HTML");
    case TDataReader::drNone:
      break;
  }
  return QString();
}

QString DataFileType(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return QString();
  // Examples: "Book.xlsx" gives "xls", "notes.TXT" gives "txt" and "archive.tar.gz" gives "gz".
  // Dots in folder names are ignored, and a name without a dot gives empty.
  return name.mid(dot + 1, 3).toLower();
}

bool IsTextFileType(const QString& type) {
  return type == QLatin1String("csv") || type == QLatin1String("txt") || type == QLatin1String("tsv") ||
         type == QLatin1String("vcf");
}

// "acc" is what DataFileType yields for .accdb.
bool IsAccessFileType(const QString& type) { return type == QLatin1String("mdb") || type == QLatin1String("acc"); }

// The 16 compared bytes include the trailing NUL.
bool IsSqliteFile(const QString& path) { return FileHead(path, 16) == QByteArray("SQLite format 3\0", 16); }

bool IsJetFile(const QString& path) {
  const QByteArray head = FileHead(path, 19);
  // A file shorter than 19 bytes gives a shorter slice and so answers false.
  return head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB";
}

}  // namespace mc
