#pragma once
// What the data management and data file windows share: the modal seam every dialog of theirs
// runs through, so tests can drive the real windows.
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

}  // namespace mc
