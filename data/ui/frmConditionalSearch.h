#pragma once
// The dialog "Conditional Search & Selection" of the data management window.
#include "data/ui/DataWindowBase.h"

namespace mc {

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

}  // namespace mc
