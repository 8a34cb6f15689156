#pragma once
// The table chooser "Select Converted File" of opening and converting data files.
#include <QtWidgets/QDialog>
#include <functional>

#include "data/UDM.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace mc {

// "Select Converted File": the tables of a source, the fields of the chosen one with their
// target names, types and sizes, and a grid of its first rows; for a text file also the
// encoding it is read in ("Encoding :", the detected one chosen at start), which the user can
// change (fields and grid are then read again in it).
class TfrmSelectConverted : public QDialog {
  Q_OBJECT
 public:
  TfrmSelectConverted(TmcConnection& source, const QString& fileType, QWidget* parent = nullptr);

  QString Table() const { return tables_.value(tableIndex_); }
  TmcFieldList& Fields() { return fields_; }

  // Controls, named for tests.
  QComboBox* TableList = nullptr;        // "Table:"
  QComboBox* EncodingList = nullptr;     // "Encoding :" (shown for text files only)
  QListWidget* FieldList = nullptr;      // "Table Definition"
  QTableWidget* Grid = nullptr;          // the first rows
  QLineEdit* FieldName = nullptr;        // "Field Name :"
  QComboBox* FieldType = nullptr;        // "Field Type :"
  QSpinBox* FieldSize = nullptr;         // "Field Size :"
  QPushButton* ConversionButton = nullptr;

  // Chooses a table (rebuilds the field list and the grid).
  void ChooseTable(int index);
  // Reads the source in another encoding (an entry of EncodingList); a refusal is shown and
  // the previous encoding stays.
  void ChooseEncoding(int index);
  // Shows an entry's details.
  void ShowField(int index);
  // Applies the details to the shown entry (refusing a name already borne or reserved).
  void ApplyField();
  // The type changed: size 50 and editable for "Label", 0 and fixed otherwise.
  void TypeChanged();

 private:
  void FieldChecked(QListWidgetItem* item);
  TmcConnection& source_;
  QString type_;
  QStringList tables_;
  int tableIndex_ = -1;
  int current_ = -1;
  TmcFieldList fields_;
};

}  // namespace mc
