// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The table's dialog: row and column counts, fill and line, and per row and per column
// the fixed size, the transparency and the background colour. Entries are edited in the
// object as they change; the counts are applied when a row or column page is entered,
// and cancelling restores the counts the dialog started with.
#include <QtWidgets/QDialog>

#include "objects/MCShapes.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TfmTableProperty : public QDialog {
  Q_OBJECT
 public:
  explicit TfmTableProperty(TMCTable& object, QWidget* parent = nullptr);

  // One page of line settings: rows or columns.
  struct TLinePage {
    QLabel* Heading = nullptr;  // "Line n:" / "Column n:"
    QCheckBox* FixedBox = nullptr;  // "Fit Height" / "Fit Width"
    QDoubleSpinBox* SizeEdit = nullptr;
    QCheckBox* TransparentBox = nullptr;
    QPushButton* ColorButton = nullptr;
    QPushButton* PreviousButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* ApplyAllButton = nullptr;  // "Apply to All Rows" / "Apply to All Columns"
    int Index = 0;  // the entry shown
  };

  // After the dialog: Confirmed applies the counts, the fill and line, repaints and marks
  // the design modified; Cancelled restores the counts the dialog started with.
  void Confirmed();
  void Cancelled();

  // Shows the row (column) page, applying the counts first, as choosing the tab does.
  void ShowRowPage();
  void ShowColPage();
  // What the colour button of a page does once a colour is picked.
  void ChooseRowColor(const QColor& color);
  void ChooseColColor(const QColor& color);
  // The settings "Fill / Line..." chose.
  void SetFillLine(const TMCBrush& brush, const TMCPen& pen, long double penWidth);

  // Controls, reachable for tests.
  QTabWidget* Pages = nullptr;  // the table, rows and columns
  QSpinBox* RowCountEdit = nullptr;
  QSpinBox* ColCountEdit = nullptr;
  QPushButton* FillLineButton = nullptr;
  TLinePage Rows;
  TLinePage Cols;

 private:
  void BuildLinePage(TLinePage& page, bool rows);
  void ApplyCounts();
  std::vector<TmcTableItem>& Items(bool rows);
  void ShowEntry(bool rows);
  void EntryChanged(bool rows);
  void RunFillLineDialog();

  TMCTable& object_;
  int startRows_;
  int startCols_;
  TMCBrush brush_;
  TMCPen pen_;
  long double penWidth_;
  bool loading_ = false;
};
