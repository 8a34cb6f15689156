#pragma once
// The dialog "Set Printing Range" of the data management window.
#include "data/ui/DataWindowBase.h"

namespace mc {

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

}  // namespace mc
