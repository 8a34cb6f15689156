// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The data management window "Data Management" (TfmInputData) with its dialogs — "Add
// Group", "Member Property" (and the address entry form of address books), "Manage Group",
// "Conditional Search & Selection", "Set Printing Range" — and the windows that shape data
// files: "Create user definition database", "Modify Structure" and the compaction window.
// The work is done by the models (data/AddressBook.h, data/FieldDefinitions.h); the windows
// show them and ask. Every modal dialog of these windows runs through DataDialogExec(), so
// tests can drive the real windows.
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>

#include "data/AddressBook.h"
#include "data/FieldDefinitions.h"
#include "data/UDM.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace mc {

class TmcMemberGrid;

// Runs a modal dialog of the data windows and answers its result (default: exec()).
std::function<int(QDialog&)>& DataDialogExec();
inline int ExecDataDialog(QDialog& dialog) { return DataDialogExec()(dialog); }

// "Add Group": a group name, "New Group" at first; OK only with a name.
class TfrmAddGroup : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAddGroup(bool allowCancel = true, QWidget* parent = nullptr);
  QLineEdit* GroupName = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  void accept() override;
};

// "Member Property": every member field except the system columns, for the current member
// of the book (or a new one). For address books the address entry form: the continuous
// entry box reads "연속입력" and the delivery choice writes "발송구분".
class TfrmMemberProperty : public QDialog {
  Q_OBJECT
 public:
  TfrmMemberProperty(TmcAddressBook& book, bool adding, bool addressForm, QWidget* parent = nullptr);
  QCheckBox* Continuous = nullptr;
  QComboBox* Delivery = nullptr;  // "Sort mail:" House / Company (address form only)
  QPushButton* OkButton = nullptr;
  // The editor of a field (QLineEdit, QPlainTextEdit or QCheckBox); nullptr when none.
  QWidget* Editor(const QString& field) const;
  // Types a value into a field's editor.
  void SetText(const QString& field, const QString& text);
  // Posts the member; with "Continuous" starts the next one and stays open.
  void accept() override;
  void reject() override;

 private:
  void LoadEditors();
  bool StoreEditors();
  TmcAddressBook& book_;
  bool addressForm_;
  QStringList fields_;
  QList<QWidget*> editors_;
};

// "Manage Group": copy or move the checked members to a group.
class TfrmManageGroup : public QDialog {
  Q_OBJECT
 public:
  TfrmManageGroup(const QList<TmcGroup>& groups, QWidget* parent = nullptr);
  QListWidget* Groups = nullptr;
  QComboBox* Mode = nullptr;  // "Copy" / "Move"
  QCheckBox* Deselect = nullptr;  // "Move and Deselecct"
  int ChosenGroup() const;
  bool Moving() const;

 private:
  QList<TmcGroup> groups_;
};

// "Conditional Search & Selection": marks the members whose field contains a keyword.
class TfrmConditionalSearch : public QDialog {
  Q_OBJECT
 public:
  TfrmConditionalSearch(TmcAddressBook& book, QWidget* parent = nullptr);
  QComboBox* FieldName = nullptr;
  QLineEdit* Keyword = nullptr;
  QRadioButton* CurrentGroup = nullptr;
  QRadioButton* AllGroups = nullptr;
  QRadioButton* Select = nullptr;
  QRadioButton* Deselect = nullptr;
  QRadioButton* Invert = nullptr;
  QPushButton* FindButton = nullptr;
  QPushButton* CloseButton = nullptr;
  // Runs the search; answers the members marked (-1 when it failed).
  int Find();

 private:
  TmcAddressBook& book_;
};

// "Set Printing Range".
class TfrmPrintRange : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmPrintRange(int rangeKind, QWidget* parent = nullptr);
  QRadioButton* AllMembers = nullptr;    // "All Group, All Member" (3)
  QRadioButton* GroupMembers = nullptr;  // "Current Group Member" (2)
  QRadioButton* Selected = nullptr;      // "Seleted Member" (1)
  QPushButton* ChangeSheet = nullptr;
  int RangeKind() const;
};

// The data management window.
class TfmInputData : public QDialog {
  Q_OBJECT
 public:
  TfmInputData(TfmDM& dm, const TmcDataWindowRequest& request, QWidget* parent = nullptr);
  ~TfmInputData() override;

  TmcAddressBook& Book() { return *book_; }
  TmcDataWindowResult Result() const { return result_; }

  // Controls, named for tests.
  QTableWidget* GroupGrid = nullptr;
  TmcMemberGrid* MemberGrid = nullptr;
  QLabel* Status = nullptr;
  QLabel* ReadOnlyNote = nullptr;
  QPushButton* AddMemberButton = nullptr;
  QPushButton* DeleteMemberButton = nullptr;
  QPushButton* AddGroupButton = nullptr;
  QPushButton* DeleteGroupButton = nullptr;
  QPushButton* SelectAllMembersButton = nullptr;
  QPushButton* SelectAllGroupsButton = nullptr;
  QPushButton* GroupManagementButton = nullptr;
  QPushButton* FindMemberButton = nullptr;
  QPushButton* PrintRangeButton = nullptr;
  QPushButton* SaveExcelButton = nullptr;
  QPushButton* LabelDesignButton = nullptr;
  QComboBox* Delivery = nullptr;  // "Sort mail:" (address books only)

  // The commands (the buttons call them).
  void AddGroup();
  void DeleteGroup();
  void AddMember();
  void EditMember();
  void DeleteMember();
  void SelectAllMembers();
  void SelectAllGroups();
  void ManageGroups();
  void FindMembers();
  bool SetPrintingRange();
  void SaveAsExcel();
  void LabelDesign();
  void ChooseGroup(int number);
  // Opens the groups and members (once; showing the window does it).
  void Activate();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  bool TryClose();
  void FillGroups();
  void UpdateStatus();
  void UpdateButtons();
  bool Writable();
  // Closing: answers whether the window may close.
  bool Leave();
  void FinishLabelDesign();
  template <typename F>
  void Guarded(F f);

  TfmDM& dm_;
  TmcDataWindowRequest request_;
  std::unique_ptr<TmcAddressBook> book_;
  TmcDataWindowResult result_;
  bool activated_ = false;
  bool labelDesign_ = false;
  bool leaving_ = false;
  bool fillingGroups_ = false;
  bool addressBook_ = false;
};

// "Create user definition database": the fields of a new data file.
class TfrmCreateDatabase : public QDialog {
  Q_OBJECT
 public:
  // catalog: the catalog connection (sample tables); typeCode: the wizard's type code (0 none).
  TfrmCreateDatabase(TmcConnection& catalog, int typeCode = 0, QWidget* parent = nullptr);
  TmcFieldList& Fields() { return definition_.Fields(); }

  QComboBox* Class = nullptr;          // "Class"
  QListWidget* SampleFields = nullptr;  // "Sample Field"
  QListWidget* FieldList = nullptr;     // "Field List"
  QLineEdit* FieldName = nullptr;       // "Field Name :"
  QComboBox* FieldType = nullptr;       // "Field Type :"
  QSpinBox* FieldSize = nullptr;        // "Field Size :"
  QPushButton* AddSampleButton = nullptr;     // ">"
  QPushButton* AddAllSampleButton = nullptr;  // ">>"
  QPushButton* AddUserButton = nullptr;       // ">" of the user definition
  QPushButton* RemoveButton = nullptr;        // "<"
  QPushButton* RemoveAllButton = nullptr;     // "<<"
  QPushButton* CopyBackButton = nullptr;      // "<-"
  QPushButton* RenameButton = nullptr;        // "Rename Field..."
  QPushButton* CreateButton = nullptr;        // "Create"
  QPushButton* CancelButton = nullptr;

  void ChooseClass(int index);
  void AddSample();
  void AddAllSamples();
  void AddUser();
  void RemoveField();
  void RemoveAll();
  void CopyBack();
  void RenameField();
  void TypeChanged();
  void reject() override;

 private:
  void FillFieldList(int chosen);
  void UpdateButtons();
  TmcConnection& catalog_;
  int typeCode_;
  QList<TmcSampleTable> tables_;
  QList<TmcFieldInfo> samples_;
  TmcFieldDefinition definition_;
};

// "Modify Structure": fields to add to and remove from the open member table.
class TfrmModifyStructure : public QDialog {
  Q_OBJECT
 public:
  TfrmModifyStructure(const QStringList& currentFields, QWidget* parent = nullptr);
  TmcStructureChange& Change() { return change_; }

  QListWidget* CurrentFields = nullptr;
  QListWidget* ToRemove = nullptr;  // "Fields to be Removed"
  QListWidget* ToAdd = nullptr;     // "Fields to be Added"
  QLineEdit* FieldName = nullptr;
  QComboBox* FieldType = nullptr;
  QSpinBox* FieldSize = nullptr;
  QPushButton* DeleteButton = nullptr;        // "Delete Field"
  QPushButton* AddButton = nullptr;           // "Add"
  QPushButton* CancelAddButton = nullptr;     // "Cancel Added Field"
  QPushButton* CancelRemoveButton = nullptr;  // "Cancel Removed Field"
  QPushButton* OkButton = nullptr;

  void DeleteField();
  void AddField();
  void CancelAdded();
  void CancelRemoved();
  void TypeChanged();
  void accept() override;

 private:
  void FillLists();
  void UpdateButtons();
  TmcStructureChange change_;
};

// "Compression/Recovery...": compacts the data file at path with the window "Restoring and
// compressing files..." and its messages. The file open on the data module is closed
// during the work and opened again afterwards.
bool CompactDataFileWithWindow(TfmDM& dm, const QString& path, QWidget* parent = nullptr);

// Installs the data management window as the data module's data window (parent owns it).
void InstallDataManagementWindow(QWidget* parent);

}  // namespace mc
