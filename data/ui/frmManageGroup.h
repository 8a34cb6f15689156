#pragma once
// The dialog "Manage Group" of the data management window.
#include "data/ui/DataWindowBase.h"

namespace mc {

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

}  // namespace mc
