#pragma once
// The window "Modify Structure" of the open member table.
#include "data/ui/DataWindowBase.h"

namespace mc {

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

}  // namespace mc
