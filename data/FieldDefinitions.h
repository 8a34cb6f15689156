// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The model behind the windows that shape data files: the field list of a new data file
// (from the catalog's sample table definitions or typed by the user), the lists of fields
// to add to and remove from the open member table, and compacting a data file.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/UDM.h"

namespace mc {

class TmcConnection;

// The type names offered to the user, in list order: "Label", "Integer", "Real",
// "Currency", "Date/Time", "Memo", "Yes/No".
QStringList FieldTypeNames();
// The SQL type word of a type name ("Label" → "VARCHAR", ..., also "일련번호" →
// "AUTOINCREMENT", "이진수" → "BINARY", "OLE 개체" → "OLEOBJECT"); empty for any other.
QString TypeWordOfName(const QString& typeName);
// The list position of a type word ("VARCHAR" 0 ... "LOGICAL" 6); -1 for any other.
int TypeIndexOfWord(const QString& typeWord);
// The size a type starts with: 50 for "VARCHAR", else 0.
int DefaultSizeOfWord(const QString& typeWord);

// Why a name typed by the user cannot name a field (empty when it can): it must not be
// empty after trimming, nor hold "[", "]" or ";", nor be longer than 64 characters.
QString CheckUserFieldName(const QString& name);

// The name itself when no field of the list bears it, else the name followed by 1, 2, 3 ...
// (the first free one). Names compare without regard to case.
QString UniqueFieldName(const TmcFieldList& list, const QString& name);

// One table definition of the catalog (TA210) and its sample fields (TA220).
struct TmcSampleTable {
  int Number = 0;  // TABL_NOXX
  QString Name;    // TABL_NAME
};
// The catalog's table definitions in SORT_ORDR order; typeCode other than 0 keeps only the
// rows with that TYPE_CODE.
QList<TmcSampleTable> SampleTables(TmcConnection& catalog, int typeCode = 0);
// The sample fields of a definition in SORT_ORDR order, as field records (Selected true,
// TargetName the name).
QList<TmcFieldInfo> SampleFields(TmcConnection& catalog, int tableNumber);

// The fields of a new data file as the field definition window builds them.
class TmcFieldDefinition {
 public:
  TmcFieldList& Fields() { return fields_; }
  const TmcFieldList& Fields() const { return fields_; }
  // Appends a sample field under a unique form of its name; answers its index.
  int AddSample(const TmcFieldInfo& sample);
  // Appends a field typed by the user (type name, size rounded and kept within 1..255 for
  // "Label"). Answers the index, or -1 with the reason in *why.
  int AddUser(const QString& name, const QString& typeName, double size, QString* why = nullptr);
  // Removes a field; answers the index that is chosen next (-1 when none is left).
  int Remove(int index);
  void RemoveAll() { fields_.Clear(); }
  // Renames a field; false with the reason in *why when the name cannot be used or another
  // field bears it.
  bool Rename(int index, const QString& name, QString* why = nullptr);

 private:
  TmcFieldList fields_;
};

// The lists of the structure window: fields of the open member table to remove and new
// fields to add.
class TmcStructureChange {
 public:
  // currentFields: the user's fields of the member table.
  explicit TmcStructureChange(const QStringList& currentFields) : current_(currentFields) {}
  const QStringList& CurrentFields() const { return current_; }
  TmcFieldList& ToAdd() { return add_; }
  TmcFieldList& ToRemove() { return remove_; }
  // Puts a current field on the removal list; false with the information text when it is
  // already there.
  bool Remove(const QString& field, QString* why = nullptr);
  // Puts a new field on the addition list; false with the information text when the name is
  // reserved, a current field's, already added or not usable.
  bool Add(const QString& name, const QString& typeName, double size, QString* why = nullptr);
  // Takes an entry off a list; answers the index chosen next (-1 when the list is empty).
  int CancelAdd(int index);
  int CancelRemove(int index);
  bool HasChanges() const { return add_.Count() > 0 || remove_.Count() > 0; }
  // The question "OK" asks.
  QString Question() const;

 private:
  QStringList current_;
  TmcFieldList add_;
  TmcFieldList remove_;
};

// Compacts an own data file: the database is written afresh into a temporary file beside
// it, which then replaces the file. The file is untouched when anything fails. False with
// the reason in *error.
bool CompactDataFile(const QString& path, QString* error = nullptr);

}  // namespace mc
