// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A connection to one database file: the catalog, the data file the user works with, or the
// target of a conversion. The own data files and the catalog are SQLite databases; the
// connection string names which reader opens a file, by its extension.
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <memory>

#include "foreign/DataFileKind.h"
#include "foreign/DataTypes.h"

namespace mc {

class TmcForeignFile;

// The provider settings of a file, chosen by its type.
struct TmcConnectionString {
  QString FileName;  // the file itself
  QString Type;      // first three letters of the extension, lower case ("mdb", "db", "xls", …)
  TDataReader Reader = TDataReader::drNone;
  QString DataSource;          // the file ("mdb", "xls") or its folder with a trailing "/" (the others)
  QString ExtendedProperties;  // "\"\"", "Excel 8.0", "Paradox 7.x", "dBase 5.0", "Text", "HTML Import"
  bool ReadOnly = false;       // opened for reading only (batch printing): nothing can change the file
  // "Provider=<reader>;Data Source=<source>;Extended Properties=<properties>"; the
  // provider part alone when the type has no reader.
  QString Text() const;
};

class TmcConnection : public QObject {
  Q_OBJECT
 public:
  // role names the connection in messages and in the Qt connection name.
  explicit TmcConnection(const QString& role, QObject* parent = nullptr);
  ~TmcConnection() override;

  QString Role() const { return role_; }
  bool Connected() const;
  const TmcConnectionString& ConnectionString() const { return connectionString_; }
  QString FileName() const { return connectionString_.FileName; }

  // Closes the connection if open and opens it with the settings. Errors (the file is not a
  // database, no reader for its type) raise TDatabaseError; the connection then stays closed.
  // Files of other kinds (Access, Excel, Paradox, dBase, CSV) are opened read-only through
  // their readers (ForeignData.h); TableNames and Fields answer for them too.
  void Open(const TmcConnectionString& settings);
  // Closes every table on the connection (BeforeClose), then the connection.
  void Close();

  // The Qt connection (invalid while closed or for readers other than SQLite).
  QSqlDatabase Database() const;
  // The file on the connection as a foreign file to read tables from (for an SQLite file a
  // read-only reader is opened on first use). TDatabaseError while closed.
  TmcForeignFile& Reader();

  // Tables and views in name order, without system tables.
  QStringList TableNames() const;
  // The table's name as stored when a table or view of that name exists (case-insensitive).
  QString FindTable(const QString& name) const;
  // The columns of a table in column order; TDatabaseError when there is no such table.
  QList<TmcFieldDef> Fields(const QString& table) const;
  // Both TB_GROUP and TB_MEMBER are present as tables (case-insensitive); views of those
  // names do not make a data file of this program.
  bool IsOwnFormat() const;

  // Runs one statement in the Jet dialect (through the Jet translation). Values reach the
  // statement only through the bound parameters (positional "?" in order). Errors raise
  // TDatabaseError. Answers the rows the last translated statement changed.
  int Execute(const QString& jetStatement, const QVariantList& parameters = {});

  // Whether the file can be written now: a write lock is taken and released at once,
  // without waiting for another program that holds the file. False for readers other than
  // SQLite and for read-only connections.
  bool ProbeWritable();
  bool ReadOnly() const { return connectionString_.ReadOnly; }

  // Transactions on the open connection.
  void BeginTransaction();
  void Commit();
  void Rollback();

 Q_SIGNALS:
  void BeforeClose();
  void AfterOpen();

 private:
  void RequireSqlite() const;
  QString role_;
  QString qtName_;
  TmcConnectionString connectionString_;
  bool open_ = false;
  std::shared_ptr<TStatementClock> clock_;
  std::unique_ptr<TmcForeignFile> foreign_;
};

// Rolls back unless committed.
class TmcTransaction {
 public:
  explicit TmcTransaction(TmcConnection& connection) : connection_(connection) { connection_.BeginTransaction(); }
  ~TmcTransaction() {
    if (!done_) {
      try {
        connection_.Rollback();
      } catch (...) {
      }
    }
  }
  void Commit() {
    connection_.Commit();
    done_ = true;
  }
  TmcTransaction(const TmcTransaction&) = delete;
  TmcTransaction& operator=(const TmcTransaction&) = delete;

 private:
  TmcConnection& connection_;
  bool done_ = false;
};

}  // namespace mc
