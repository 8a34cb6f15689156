#pragma once
// The dialog "Add Group" of the data management window.
#include "data/ui/DataWindowBase.h"

namespace mc {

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

}  // namespace mc
