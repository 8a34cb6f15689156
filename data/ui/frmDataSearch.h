#pragma once
// The record search "Data Search".
#include <QtWidgets/QDialog>
#include <functional>

#include "data/UDM.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace mc {

class TmcMemberTable;

// "Data Search": finds the first record whose field begins with the keyword.
class TfrmDataSearch : public QDialog {
  Q_OBJECT
 public:
  TfrmDataSearch(TmcMemberTable& table, QWidget* parent = nullptr);
  QComboBox* FieldNames = nullptr;  // "Field Name :"
  QLineEdit* Keyword = nullptr;     // "Keyword :"
  QPushButton* FindButton = nullptr;
  QPushButton* CloseButton = nullptr;
  bool Find();

 private:
  TmcMemberTable& table_;
};

// Writes the rows of a data grid to a CSV file: only the program's member grid is accepted
// (false otherwise). An empty file name becomes the current time "yyyyMMddhhmmss.csv"; with
// ask, the save dialog (ExportSaveDialog) proposes it in folder (the program's folder when
// empty) and Cancel abandons silently; an existing file is replaced only after the question

}  // namespace mc
