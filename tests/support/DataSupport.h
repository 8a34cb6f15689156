#pragma once
#include <functional>
// Helpers of the data tests and benchmarks: an isolated user whose Tessary folder holds the
// built catalog and empty template, and own-format data files made through the data module.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

#include "base/Messages.h"
#include "data/UDM.h"
#include "support/TestSupport.h"

namespace mc::test {

// Copies the named databases of the build folder (e.g. "Kalbrix.mdb", "empty.mdb") into the
// Tessary folder, which it creates, writable by the owner.
void InstallDatabases(const QStringList& names);

// Settings in folder/settings, documents in folder and the empty data file template in its
// Tessary folder: what the data module needs in a program without the test main.
void UseDataFolder(const QString& folder);

// A user with Kalbrix.mdb and empty.mdb in the Tessary folder.
class TDataUser {
 public:
  TDataUser();
  ~TDataUser();
  QString Documents() const { return user_->Documents(); }
  TTempFolder Temp;

 private:
  std::unique_ptr<TIsolatedUser> user_;
};

// Field list: Name VARCHAR(20), Address VARCHAR(50), Age LONG, Birth DATETIME,
// Price CURRENCY, Note MEMO, Vip LOGICAL, Rate DOUBLE.
void AddSampleFields(TmcFieldList& fields);

// Counts rows of a table straight through SQLite (-1 when the table is missing).
int CountRows(const QString& file, const QString& table);
// Tables of a file straight through SQLite.
QStringList TablesOf(const QString& file);

// Adds a group and answers its number.
int AddGroup(TmcConnection& c, const QString& name);
// Adds a member: values for Name, Address, Age (empty: null), checked flag.
void AddMember(TmcConnection& c, int group, const QString& name, const QString& address, const QVariant& age,
               bool checked);

// An own-format data file of one group ("Members") with n members named name(i), i from 1,
// living in "Seoul", aged i, none checked.
void MakeMemberFile(const QString& path, int n, const std::function<QString(int)>& name);

// Saves a design on the A4 3 x 8 sheet with one data field showing "Name" at path; it names
// dataFile with the member range when one is given.
void SaveMergeDesign(const QString& path, const QString& dataFile = {}, int rangeKind = 3);

}  // namespace mc::test
