#pragma once
// The data management window "Data Management" (TfmInputData), the compaction window and
// the installation of the data management window; the dialogs of these windows have a file
// each (included here). The work is done by the models (data/AddressBook.h,
// data/FieldDefinitions.h); the windows show them and ask. Every modal dialog of these windows
// runs through DataDialogExec(), so tests can drive the real windows.
#include "data/ui/DataWindowBase.h"
#include "data/ui/frmAddGroup.h"
#include "data/ui/frmMemberProperty.h"
#include "data/ui/frmManageGroup.h"
#include "data/ui/frmConditionalSearch.h"
#include "data/ui/frmPrintRange.h"
#include "data/ui/frmCreateDatabase.h"
#include "data/ui/frmModifyStructure.h"

namespace mc {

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
  QPushButton* DataPrintButton = nullptr;  // "Data Print"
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
  // "Data Print": the member list report window on this window's members (fmInputDataPrint.cpp).
  void DataPrint();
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

// "Compression/Recovery...": compacts the data file at path with the window "Restoring and
// compressing files..." and its messages. The file open on the data module is closed
// during the work and opened again afterwards.
bool CompactDataFileWithWindow(TfmDM& dm, const QString& path, QWidget* parent = nullptr);

// Installs the data management window as the data module's data window (parent owns it).
void InstallDataManagementWindow(QWidget* parent);

}  // namespace mc
