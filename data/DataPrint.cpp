/*
 * Lets the print engine walk member records and open data files for batch jobs. A registered
 * factory wraps the table of any member data source in a navigator that uses record numbers as
 * bookmarks. A registered opener opens a data file read-only on its own connection and rejects
 * files not in this program's format. It opens the requested range of active members at the first
 * record and returns a data set that owns both the connection and the table. Nothing is installed
 * until RegisterDataPrinting runs.
 */
#include "data/DataPrint.h"

#include <QtCore/QFileInfo>

#include "data/Connection.h"
#include "foreign/DataTypes.h"
#include "data/MemberColumns.h"
#include "data/MemberDataSource.h"
#include "data/MemberTable.h"
#include "data/UDM.h"
#include "print/mcPrintBatch.h"
#include "print/mcPrintEngine.h"

namespace mc {

namespace {

class TMemberNavigator : public TmcDataNavigator {
 public:
  explicit TMemberNavigator(TmcMemberTable* table) : table_(table) {}
  // Active is the only member that tests for a null table; the others call through table_
  // directly.
  bool Active() const override { return table_ && table_->Active(); }
  int RecordCount() const override { return table_->RecordCount(); }
  void First() override { table_->First(); }
  void Next() override { table_->Next(); }
  bool Eof() const override { return table_->Eof(); }
  // A bookmark is the record number, so returning to it is a SetRecNo narrowed back to int.
  Bookmark GetBookmark() const override { return table_->RecNo(); }
  void GotoBookmark(Bookmark b) override { table_->SetRecNo(static_cast<int>(b)); }
  // Returns the display text of the first column that is not a system column, or an empty string
  // when every column is a system column.
  QString FirstFieldText() const override {
    const QStringList names = table_->FieldNames();
    for (const QString& n : names)
      if (!IsSystemColumn(n)) return table_->DisplayText(n);
    return {};
  }
  void DisableControls() override { table_->DisableControls(); }
  void EnableControls() override { table_->EnableControls(); }

 private:
  TmcMemberTable* table_;
};

// A data file opened on its own for a batch job: connection, table and data set together.
class TBatchMemberData : public TmcMemberDataSource {
 public:
  // The base receives table.get() before the unique_ptr is moved into table_. Moving the pointer
  // does not move the table, so the base's pointer stays valid while table_ owns it.
  TBatchMemberData(std::unique_ptr<TmcConnection> connection, std::unique_ptr<TmcMemberTable> table)
      : TmcMemberDataSource(table.get()), connection_(std::move(connection)), table_(std::move(table)) {}
  // The table is closed before the connection it reads through.
  ~TBatchMemberData() override {
    table_->Close();
    connection_->Close();
  }

 private:
  std::unique_ptr<TmcConnection> connection_;
  std::unique_ptr<TmcMemberTable> table_;
};

// Returns nullptr, with the reason in *error when error is given, for a missing file, a file not
// in this program's format or a database error.
std::unique_ptr<TmcDataSet> OpenBatchData(const QString& fileName, const TBatchDataRange& range, QString* error) {
  if (!QFileInfo(fileName).isFile()) {
    if (error) *error = QStringLiteral("There is no ") + fileName + QStringLiteral(" file.");
    return nullptr;
  }
  try {
    auto connection = std::make_unique<TmcConnection>(QStringLiteral("batchData"));
    TmcConnectionString settings = TfmDM::BuildConnectionString(fileName);
    settings.ReadOnly = true;  // printing never changes the data file
    connection->Open(settings);
    if (!connection->IsOwnFormat()) {
      if (error) *error = fileName + QStringLiteral(" is not a data file of this program (no TB_GROUP and TB_MEMBER).");
      return nullptr;
    }
    auto table = std::make_unique<TmcMemberTable>(connection.get());
    table->OpenActiveMembers(range.Kind, range.Group, range.IndexFields);
    // The data set starts at the first member, so a batch print begins at the top of the range.
    table->First();
    return std::make_unique<TBatchMemberData>(std::move(connection), std::move(table));
  } catch (const TDatabaseError& e) {
    if (error) *error = e.Text();
    return nullptr;
  }
}

}  // namespace

void RegisterDataPrinting() {
  // Data sets that are not member data sources, or that have no table, get nullptr from this
  // factory.
  SetDataNavigatorFactory([](TmcDataSet* set) -> std::unique_ptr<TmcDataNavigator> {
    auto* members = dynamic_cast<TmcMemberDataSource*>(set);
    if (!members || !members->Table()) return nullptr;
    return std::make_unique<TMemberNavigator>(members->Table());
  });
  SetBatchDataOpener(OpenBatchData);
}

}  // namespace mc
