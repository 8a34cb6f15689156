#pragma once
// The window "Create user definition database": the fields of a new data file.
#include "data/ui/DataWindowBase.h"

namespace mc {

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

}  // namespace mc
