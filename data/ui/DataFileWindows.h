#pragma once
// The windows of opening and converting data files: the table chooser "Select Converted
// File", the conversion window "Data Conversion" and the record search "Data Search";
// InstallDataFileWindows makes the data module use them.
#include <QtWidgets/QDialog>
#include <functional>

#include "data/UDM.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace mc {

class TmcConverter;
class TmcMemberTable;

// "Filter A|*.a|Filter B|*.b" as a Qt file dialog filter ("Filter A (*.a);;Filter B (*.b)").
QString QtFileFilter(const QString& filter);

// "Select Converted File": the tables of a source, the fields of the chosen one with their
// target names, types and sizes, and a grid of its first rows.
class TfrmSelectConverted : public QDialog {
  Q_OBJECT
 public:
  TfrmSelectConverted(TmcConnection& source, const QString& fileType, QWidget* parent = nullptr);

  QString Table() const { return tables_.value(tableIndex_); }
  TmcFieldList& Fields() { return fields_; }

  // Controls, named for tests.
  QComboBox* TableList = nullptr;        // "Table:"
  QListWidget* FieldList = nullptr;      // "Table Definition"
  QTableWidget* Grid = nullptr;          // the first rows
  QLineEdit* FieldName = nullptr;        // "Field Name :"
  QComboBox* FieldType = nullptr;        // "Field Type :"
  QSpinBox* FieldSize = nullptr;         // "Field Size :"
  QPushButton* ConversionButton = nullptr;

  // Chooses a table (rebuilds the field list and the grid).
  void ChooseTable(int index);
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

// "Data Conversion": runs a converter with two progress bars and a Stop button.
class TfrmDataConversion : public QDialog {
  Q_OBJECT
 public:
  TfrmDataConversion(TmcConverter& converter, QWidget* parent = nullptr);
  bool Success() const { return success_; }
  bool Running() const { return running_; }

  QLabel* TableCaption = nullptr;  // "Group[<table>]"
  QLabel* TableText = nullptr;     // "done/total"
  QLabel* AllText = nullptr;
  QProgressBar* TableBar = nullptr;
  QProgressBar* AllBar = nullptr;
  QPushButton* StopButton = nullptr;

  // Runs the conversion (called once the window shows).
  void Run();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  TmcConverter& converter_;
  bool started_ = false;
  bool running_ = false;
  bool stop_ = false;
  bool success_ = false;
  bool closing_ = false;
};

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
// "There already exists <name> file. Do you want to change the existing file to this?".
// Columns in the grid's order with their titles; the current record stays.
bool ExportGridToCsv(QWidget* grid, QString fileName, bool header, const QString& folder, bool ask);
// The save dialog of the export (replaced by tests): proposed path, folder, filter → path.
// It says that values a spreadsheet would run as formulas get a leading "'", and its check
// box "cbPlainValues" (ExportWritesPlainValues) writes them as they are.
std::function<QString(const QString& proposed, const QString& folder, const QString& filter)>& ExportSaveDialog();
// Whether the export writes values as they are, for programs other than spreadsheets (false:
// formulas are quoted); the save dialog's check box sets it.
bool& ExportWritesPlainValues();
// The save dialog itself (what ExportSaveDialog runs unless replaced).
QString RunExportSaveDialog(const QString& proposed, const QString& folder, const QString& filter);

// Makes the data module's open and conversion operations use these windows (and the save
// dialog) with parent as their owner.
void InstallDataFileWindows(QWidget* parent);

}  // namespace mc
