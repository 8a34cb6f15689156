#pragma once
// "Data Print" (TfmPrintDataRange): the member list report of the address book window that
// opens it. It chooses the members (the range), the columns and the page layout, loads and
// saves report templates (.dgp), offers the catalog's ready-made templates ("Return
// Address") and shows the report in "Print Preview" (TfmDataPreview).
//
// The window takes its member table, current group and range kind through TmcReportMembers,
// so any address book window can open it.
#include <QtWidgets/QDialog>
#include <functional>
#include <vector>

#include "data/MemberTable.h"
#include "data/ReportMembers.h"
#include "print/mcReport.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QWidget;
class TmcPreview;

namespace mc {

class TmcConnection;

// A row of the catalog's report templates (TA340); file names relative to the template folder.
struct TmcReportTemplateRow {
  QString Name, Description, Picture, File;
};
// The rows of TA340 in SORT_ORDR order; none when the catalog is closed or lacks the table.
std::vector<TmcReportTemplateRow> ReadReportTemplateRows(TmcConnection* catalog);

class TfmPrintDataRange : public QDialog {
  Q_OBJECT
 public:
  TfmPrintDataRange(const TmcReportMembers& source, TmcConnection* catalog, const QString& templateFolder,
                    QWidget* parent = nullptr);
  ~TfmPrintDataRange() override;

  TmcReportLayout& Layout() { return layout_; }
  const QStringList& AvailableFields() const { return available_; }
  TmcMemberTable& tbMember() { return members_; }

  // "Print Range"
  QRadioButton* rbAll = nullptr;
  QRadioButton* rbGroup = nullptr;
  QRadioButton* rbSelect = nullptr;
  QTabWidget* Pages = nullptr;        // "Report Design", "Return Address"
  QTabWidget* DesignPages = nullptr;  // "Select Field" ... "Footer"
  QComboBox* cbPaperSize = nullptr;
  QRadioButton* rbPortrait = nullptr;   // "Port..."
  QRadioButton* rbLandscape = nullptr;  // "Land..."
  QPushButton* btOpen = nullptr;
  QPushButton* btSave = nullptr;
  // "Select Field"
  QListWidget* lbAllField = nullptr;
  QListWidget* lbSelectedField1 = nullptr;
  QPushButton* sbAddField = nullptr;
  QPushButton* sbRemoveField = nullptr;
  QPushButton* sbRemoveFieldAll = nullptr;
  // "Field Property"
  QListWidget* lbSelectedField2 = nullptr;
  QLineEdit* edHeaderName = nullptr;
  QDoubleSpinBox* seColumnWidth = nullptr;
  QRadioButton* rbAlignLeft = nullptr;
  QRadioButton* rbAlignCenter = nullptr;
  QRadioButton* rbAlignRight = nullptr;
  QDoubleSpinBox* seColumnMargin = nullptr;
  QPushButton* btColumnFont = nullptr;
  // "Other"
  QLineEdit* edTitle = nullptr;
  QDoubleSpinBox* seLeftMargin = nullptr;
  QDoubleSpinBox* seTopMargin = nullptr;
  QDoubleSpinBox* seBottomMargin = nullptr;
  QDoubleSpinBox* seRightMargin = nullptr;
  QCheckBox* cbOddEven = nullptr;
  QPushButton* btColumnHeaderFont = nullptr;
  // "Header"
  QCheckBox* cbHeaderVisible = nullptr;
  QRadioButton* rbHeaderAlignLeft = nullptr;
  QRadioButton* rbHeaderAlignCenter = nullptr;
  QRadioButton* rbHeaderAlignRight = nullptr;
  QCheckBox* cbHeaderShowLine = nullptr;
  QLineEdit* edHeaderCaption = nullptr;
  QDoubleSpinBox* seHeaderDistance = nullptr;
  QLabel* lbHeaderDistance = nullptr;
  QPushButton* btHeaderFont = nullptr;
  // "Footer"
  QCheckBox* cbFooterVisible = nullptr;
  QRadioButton* rbFooterAlignLeft = nullptr;
  QRadioButton* rbFooterAlignCenter = nullptr;
  QRadioButton* rbFooterAlignRight = nullptr;
  QCheckBox* cbFooterShowLine = nullptr;
  QLineEdit* edFooterCaption = nullptr;
  QPushButton* btFooterFont = nullptr;
  // "Return Address"
  QTableWidget* dgTemplate = nullptr;
  QWidget* imgTemplate = nullptr;
  QPushButton* btApplyTemplate = nullptr;
  // Bottom
  QCheckBox* cbSinglePage = nullptr;
  QPushButton* btPreview = nullptr;
  QPushButton* btCancel = nullptr;

  // The open and save dialogs ("Report Template File(*.dgp)|*.dgp"); empty cancels. Replaced
  // in tests.
  std::function<QString(QWidget* parent, bool save)> ChooseTemplateFile;
  // The font dialog shared by every font button; false cancels. Replaced in tests.
  std::function<bool(TmcReportFont& font, QWidget* parent)> ChooseFont;

  // 1 "Selected Member", 2 "Current Group Member", 3 "All Group, All Member".
  int RangeKind() const;
  // Opens tbMember on the chosen range in the order of the address book window.
  bool ApplyMemberRange();
  // Records the report of tbMember into the preview with the progress window.
  bool GenerateReport(TmcPreview& preview, bool firstPageOnly);
  // Loads a template and shows it (false with a message when the file cannot be read; a file
  // read up to a bad value shows what was read, with a message).
  bool LoadReportTemplate(const QString& fileName);
  bool SaveReportTemplate(const QString& fileName);

  // The commands of the buttons.
  void AddField();
  void RemoveField();
  void RemoveAllFields();
  void OpenTemplate();
  void SaveTemplate();
  void ApplyTemplate();
  void Preview();
  // The catalog template of the grid row; -1 none.
  int TemplateRow() const;
  const std::vector<TmcReportTemplateRow>& Templates() const { return templates_; }

 private:
  QWidget* BuildSelectField();
  QWidget* BuildFieldProperty();
  QWidget* BuildOther();
  QWidget* BuildHeader(bool header);
  QWidget* BuildReturnAddress();
  void Connect();
  void ShowSettings();
  void ShowColumns(int chosen);
  void ShowColumn();
  void UpdateButtons();
  void UpdateHeaderFooter();
  void TemplateRowChanged();
  TmcColumnInfo* ChosenColumn();
  void EditFont(TmcReportFont& font);

  const TmcReportMembers& source_;
  QString templateFolder_;
  TmcMemberTable members_;
  TmcReportLayout layout_;
  QStringList available_;
  std::vector<TmcReportTemplateRow> templates_;
  bool loading_ = false;
};

}  // namespace mc
