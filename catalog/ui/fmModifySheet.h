#pragma once
// "Edit Label": edits the catalog's companies, products, product codes and the geometry of
// each sheet, with a live sheet picture. Reached from the selection window's hidden
// "Label Editing" button.
#include <QtWidgets/QDialog>
#include <functional>
#include <optional>

#include "base/MCUtils.h"
#include "catalog/SheetEditing.h"
#include "objects/MCObjectTypes.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace mc {

class TfmSelectSheet;
class TmcPvSheet;

class TfmModifySheet : public QDialog {
  Q_OBJECT
 public:
  TfmModifySheet(TfmSelectSheet& selection, TRulerUnit unit, QWidget* parent = nullptr);
  ~TfmModifySheet() override;

  // Seams: the colour chooser and the picture file chooser (empty answer: cancelled).
  std::function<std::optional<QColor>(const QColor&)> ChooseColor;
  std::function<QString(const QString& start)> ChooseImageFile;
  // Seam: the list editor of one list (default: the small Append/Modify/Delete window).
  std::function<void(TCatalogList list)> EditList;

  double UnitFactor() const { return factor_; }
  void SetInch(bool inch);
  bool Changed() const { return changed_; }
  const TSheetRow& Row() const { return row_; }
  // Saves the edited row ("Save"); false after the warning when the update failed.
  bool Save();
  // Asks to save unsaved changes before leaving the row; then the caller loads the next one.
  void LeaveRow();

  // Controls, for tests and the screenshot tool.
  QComboBox* CompanyList() const { return company_; }
  QComboBox* ProductList() const { return product_; }
  QComboBox* CodeList() const { return code_; }
  QLineEdit* DescriptionEdit() const { return desc_; }
  QComboBox* PaperList() const { return paper_; }
  QDoubleSpinBox* SheetWidthEdit() const { return width_; }
  QDoubleSpinBox* SheetHeightEdit() const { return height_; }
  QSpinBox* RowsEdit() const { return rows_; }
  QSpinBox* ColsEdit() const { return cols_; }
  QDoubleSpinBox* LabelWidthEdit() const { return labelWidth_; }
  QDoubleSpinBox* LabelHeightEdit() const { return labelHeight_; }
  QDoubleSpinBox* LengthEdit(const char* column) const;
  QRadioButton* StyleButton(int position) const;
  QCheckBox* ExternalFileBox() const { return external_; }
  QLineEdit* ImageFileEdit() const { return imageFile_; }
  QComboBox* HoleStyleList() const { return holeStyle_; }
  QCheckBox* EqualColorBox() const { return equalColor_; }
  QPushButton* SaveButton() const { return save_; }
  QLabel* StatusLine() const { return status_; }
  TmcPvSheet* Preview() const { return preview_; }

 public Q_SLOTS:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillCompanies(const QString& select);
  void FillProducts(const QString& select);
  void FillCodes(const QString& select);
  void LoadRow();
  void ShowRow();
  void ControlChanged();
  void UpdatePreviewAndStatus();
  void ShowLabelSize();
  void LabelSizeChanged();
  void SetControlsEnabled();
  void PaperChosen();
  void PickColor(QToolButton* button, TColor& target);
  void RunListEditor(TCatalogList list);
  qlonglong CurrentId(QComboBox* list) const;

  TfmSelectSheet& selection_;
  QSqlDatabase db_;
  TSheetRow row_;
  double factor_ = 1;
  bool changed_ = false;
  bool loading_ = false;
  std::vector<TPaperSize> papers_;

  QComboBox* company_ = nullptr;
  QComboBox* product_ = nullptr;
  QComboBox* code_ = nullptr;
  QRadioButton* mm_ = nullptr;
  QRadioButton* inch_ = nullptr;
  QLineEdit* desc_ = nullptr;
  QComboBox* paper_ = nullptr;
  QDoubleSpinBox* width_ = nullptr;
  QDoubleSpinBox* height_ = nullptr;
  QToolButton* sheetColor_ = nullptr;
  QToolButton* labelColor_ = nullptr;
  QCheckBox* equalColor_ = nullptr;
  QSpinBox* rows_ = nullptr;
  QSpinBox* cols_ = nullptr;
  QDoubleSpinBox* labelWidth_ = nullptr;
  QDoubleSpinBox* labelHeight_ = nullptr;
  QButtonGroup* style_ = nullptr;
  QCheckBox* external_ = nullptr;
  QLineEdit* imageFile_ = nullptr;
  QToolButton* browse_ = nullptr;
  std::vector<std::pair<const char*, QDoubleSpinBox*>> lengths_;
  QComboBox* holeStyle_ = nullptr;
  QPushButton* save_ = nullptr;
  QLabel* status_ = nullptr;
  TmcPvSheet* preview_ = nullptr;
  QWidget* editArea_ = nullptr;
};

}  // namespace mc
