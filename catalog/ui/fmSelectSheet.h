#pragma once
// "New": the sheet selection window. Three cascading lists (company, product, product code)
// over the catalog with a filter box that narrows them as the user types, the sheet picture,
// "Landscape", the status line, and the "Label Editing" button that opens the catalog editor
// "Edit Label", where users add and change their own sheets.
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>

#include "catalog/SheetSelection.h"
#include "designer/MCDesigner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace mc {

class TmcPvSheet;

class TfmSelectSheet : public QDialog {
  Q_OBJECT
 public:
  // The request number the main window posts to show the window in start-up mode.
  static constexpr int kStartupRequest = 1025;

  TfmSelectSheet(QSqlDatabase catalog, const QString& imageFolder, QWidget* parent = nullptr);
  ~TfmSelectSheet() override;

  TSheetSelection& Selection() { return *selection_; }
  bool Landscape() const;
  void SetLandscape(bool on);

  // Puts the current product code's sheet on a designer (hides its sheet without one).
  void ApplySheetTo(TmcDesigner& designer);
  bool FindSheetByNames(const QString& company, const QString& product, const QString& code);
  bool SelectDefaultSheet(TmcDesigner& designer, const QString& company, const QString& code, const QString& product);

  // Posts the start-up request; when it arrives the window shows itself modally and OK
  // starts a new design through StartNewDesign.
  void RequestStartup();
  bool StartupMode() const { return startupMode_; }
  std::function<void(TfmSelectSheet&)> StartNewDesign;
  // Seam for tests: runs the window modally (default: exec()).
  std::function<int(TfmSelectSheet&)> RunModal;
  // Seam for tests: runs the "Edit Label" window (default: the real window, modal).
  std::function<void(TfmSelectSheet&)> EditLabels;
  // The designer whose ruler unit "Edit Label" follows.
  TmcDesigner* Designer = nullptr;

  // Re-reads the lists (after the catalog was edited), keeping the current names.
  void Reload();

  // Widgets, for tests and the screenshot tool.
  QComboBox* CompanyList() const { return company_; }
  QListWidget* ProductList() const { return products_; }
  QListWidget* CodeList() const { return codes_; }
  QLineEdit* FilterBox() const { return filter_; }
  QCheckBox* LandscapeBox() const { return landscape_; }
  QLabel* StatusLine() const { return status_; }
  QPushButton* LabelEditingButton() const { return labelEditing_; }
  QPushButton* OkButton() const { return ok_; }
  TmcPvSheet* Preview() const { return preview_; }
  QLabel* MissingImageText() const { return missingText_; }
  QLabel* MissingImageName() const { return missingName_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void customEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void FillCompanies();
  void FillProducts();
  void FillCodes();
  void ShowSheet();
  void Accept();

  std::unique_ptr<TSheetSelection> selection_;
  QComboBox* company_ = nullptr;
  QListWidget* products_ = nullptr;
  QListWidget* codes_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QLabel* matches_ = nullptr;
  QCheckBox* landscape_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* labelEditing_ = nullptr;
  QPushButton* ok_ = nullptr;
  TmcPvSheet* preview_ = nullptr;
  QLabel* missingText_ = nullptr;
  QLabel* missingName_ = nullptr;
  bool filling_ = false;
  bool startupMode_ = false;
};

}  // namespace mc
