/*
 * Edits one catalog sheet row, chosen through three linked lists: company, then its products, then
 * that product's codes. FillCompanies, FillProducts and FillCodes each refill their list and
 * cascade down to LoadRow, which reads the row into row_; ShowRow pushes row_ into the controls
 * while loading_ is set so their signals write nothing back. Every user edit runs ControlChanged,
 * which reads the controls back into row_, marks it changed and redraws the preview and status.
 * Lengths stay in millimetres in row_ and are shown divided by factor_ (1 or 25.4). Before any
 * navigation, list editing or closing, LeaveRow offers to save unsaved changes.
 */
#include "catalog/ui/fmModifySheet.h"

#include <QtCore/QFileInfo>
#include <cmath>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "base/Folders.h"
#include "base/Messages.h"
#include "catalog/ui/fmListEditor.h"
#include "catalog/ui/fmSelectSheet.h"
#include "print/ui/MCPvSheetView.h"

namespace mc {

namespace {

const QString kImageFilter = QStringLiteral("Image File(*.bmp *.emf *.wmf);;All Files(*)");

// Range 0–1000 in the shown unit with six decimals; ControlChanged and LabelSizeChanged decide
// whether the user edited a box by comparing at this precision.
QDoubleSpinBox* LengthBox(QWidget* parent) {
  auto* b = new QDoubleSpinBox(parent);
  b->setRange(0, 1000);
  b->setDecimals(6);
  b->setSingleStep(0.1);
  b->setMinimumWidth(110);
  b->setAlignment(Qt::AlignRight);
  return b;
}

// Shows a colour as a 28×14 filled icon on its button.
void PaintSwatch(QToolButton* b, TColor c) {
  QPixmap px(28, 14);
  px.fill(ToQColor(c));
  b->setIcon(QIcon(px));
  b->setIconSize(px.size());
}

}  // namespace

TfmModifySheet::TfmModifySheet(TfmSelectSheet& selection, TRulerUnit unit, QWidget* parent)
    : QDialog(parent), selection_(selection), db_(selection.Selection().Database()) {
  setObjectName(QStringLiteral("fmModifySheet"));
  setWindowTitle(QStringLiteral("Edit Label"));
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(12, 12, 12, 12);
  root->setSpacing(12);
  auto* left = new QVBoxLayout;
  left->setSpacing(8);
  root->addLayout(left, 1);

  // The three lists with their editors.
  auto* lists = new QGroupBox(this);
  auto* lg = new QGridLayout(lists);
  company_ = new QComboBox(lists);
  product_ = new QComboBox(lists);
  code_ = new QComboBox(lists);
  // Each row's Edit... button opens RunListEditor for its own list; the list value is copied into
  // the lambda.
  const struct {
    const char* title;
    QComboBox* box;
    const char* hint;
    TCatalogList list;
  } rowsOfLists[] = {{"Sheet Size:", company_, "Product Company   Append/Modify/Delete", TCatalogList::Companies},
                     {"Label Type", product_, "Label Type   Append/Modify/Delete", TCatalogList::Products},
                     {"Label Code:", code_, "Label Code Append/Modify/Delete", TCatalogList::Codes}};
  int r = 0;
  for (const auto& l : rowsOfLists) {
    lg->addWidget(new QLabel(QLatin1String(l.title), lists), r, 0);
    l.box->setMinimumWidth(220);
    l.box->setMaxVisibleItems(20);
    lg->addWidget(l.box, r, 1);
    auto* edit = new QToolButton(lists);
    edit->setText(QStringLiteral("Edit..."));
    edit->setToolTip(QLatin1String(l.hint));
    const TCatalogList which = l.list;
    connect(edit, &QToolButton::clicked, this, [this, which] { RunListEditor(which); });
    lg->addWidget(edit, r, 2);
    ++r;
  }
  lg->setColumnStretch(1, 1);
  left->addWidget(lists);

  // Holds every edit group, so SetControlsEnabled can disable all of them at once when no row is
  // loaded.
  editArea_ = new QWidget(this);
  auto* ea = new QGridLayout(editArea_);
  ea->setContentsMargins(0, 0, 0, 0);
  ea->setHorizontalSpacing(10);
  ea->setVerticalSpacing(8);
  left->addWidget(editArea_, 1);

  // Unit.
  auto* unitBox = new QGroupBox(QStringLiteral("Unit"), editArea_);
  auto* ul = new QHBoxLayout(unitBox);
  mm_ = new QRadioButton(QStringLiteral("Millimeter(MM)"), unitBox);
  inch_ = new QRadioButton(QStringLiteral("Inch(Inch)"), unitBox);
  ul->addWidget(mm_);
  ul->addWidget(inch_);
  ul->addStretch(1);

  // Sheet.
  auto* sheetBox = new QGroupBox(QStringLiteral("Sheet"), editArea_);
  auto* sf = new QFormLayout(sheetBox);
  desc_ = new QLineEdit(sheetBox);
  desc_->setMaxLength(40);
  desc_->setMinimumWidth(280);
  paper_ = new QComboBox(sheetBox);
  width_ = LengthBox(sheetBox);
  height_ = LengthBox(sheetBox);
  sheetColor_ = new QToolButton(sheetBox);
  labelColor_ = new QToolButton(sheetBox);
  sheetColor_->setObjectName(QStringLiteral("btSheetColor"));
  labelColor_->setObjectName(QStringLiteral("btLabelColor"));
  equalColor_ = new QCheckBox(QStringLiteral("Equal To Label / Sheet Color"), sheetBox);
  rows_ = new QSpinBox(sheetBox);
  cols_ = new QSpinBox(sheetBox);
  for (QSpinBox* s : {rows_, cols_}) {
    s->setRange(1, 100);
    s->setAlignment(Qt::AlignRight);
  }
  sf->addRow(QStringLiteral("Label Desc:"), desc_);
  sf->addRow(QStringLiteral("Sheet"), paper_);
  sf->addRow(QStringLiteral("Width"), width_);
  sf->addRow(QStringLiteral("Hight"), height_);
  auto* colors = new QHBoxLayout;
  colors->addWidget(new QLabel(QStringLiteral("Sheet Color"), sheetBox));
  colors->addWidget(sheetColor_);
  colors->addSpacing(12);
  colors->addWidget(new QLabel(QStringLiteral("Label Color"), sheetBox));
  colors->addWidget(labelColor_);
  colors->addStretch(1);
  sf->addRow(colors);
  sf->addRow(equalColor_);
  sf->addRow(QStringLiteral("Num Rows:"), rows_);
  sf->addRow(QStringLiteral("Num Cols:"), cols_);
  // The label size follows from the sheet, the margins, the gaps and the counts; typing one
  // moves the right or bottom margin so that the labels take that size.
  labelWidth_ = LengthBox(sheetBox);
  labelHeight_ = LengthBox(sheetBox);
  labelWidth_->setObjectName(QStringLiteral("edLabelWidth"));
  labelHeight_->setObjectName(QStringLiteral("edLabelHeight"));
  sf->addRow(QStringLiteral("Label Width"), labelWidth_);
  sf->addRow(QStringLiteral("Label Height"), labelHeight_);

  // Label style.
  auto* styleBox = new QGroupBox(QStringLiteral("Label style"), editArea_);
  auto* sl = new QGridLayout(styleBox);
  style_ = new QButtonGroup(this);
  // Button ids 0, 1 and 2 are what ShowRow, ControlChanged and SetControlsEnabled map to
  // rectangle, ellipse and image.
  const char* styles[] = {"Rect", "Cercle", "Image"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(QLatin1String(styles[i]), styleBox);
    style_->addButton(b, i);
    sl->addWidget(b, 0, i);
  }
  external_ = new QCheckBox(QStringLiteral("External file"), styleBox);
  imageFile_ = new QLineEdit(styleBox);
  browse_ = new QToolButton(styleBox);
  browse_->setText(QStringLiteral("..."));
  sl->addWidget(external_, 1, 0);
  sl->addWidget(imageFile_, 1, 1, 1, 2);
  sl->addWidget(browse_, 1, 3);

  // Margins, distances and roundings.
  auto* marginBox = new QGroupBox(QStringLiteral("Margins"), editArea_);
  auto* mg = new QGridLayout(marginBox);
  // The column names key lengths_ for LengthEdit; ShowRow and ControlChanged list the same names
  // in their own arrays, so a new length control must be added in all three places.
  const struct {
    const char* column;
    const char* title;
    int row, col;
  } lengthControls[] = {{"MAGN_LEFT", "Left margin", 0, 0},     {"MAGN_RIGT", "Right margin", 0, 2},
                        {"MAGN_TOPX", "Top margin", 1, 0},      {"MAGN_BOTM", "Bottom margin", 1, 2},
                        {"DIST_ROWS", "Horz Distance", 2, 0},   {"DIST_COLS", "Vert Distance", 2, 2},
                        {"ROND_WIDT", "Round Width", 3, 0},     {"ROND_HIGT", "Round Heigh", 3, 2}};
  for (const auto& c : lengthControls) {
    auto* box = LengthBox(marginBox);
    mg->addWidget(new QLabel(QLatin1String(c.title), marginBox), c.row, c.col);
    mg->addWidget(box, c.row, c.col + 1);
    lengths_.push_back({c.column, box});
  }

  // Hole.
  auto* holeBox = new QGroupBox(QStringLiteral("Hole"), editArea_);
  auto* hg = new QGridLayout(holeBox);
  holeStyle_ = new QComboBox(holeBox);
  // Index 0 is no hole, 1 a rectangle and 2 an ellipse, as mapped in ShowRow and ControlChanged.
  holeStyle_->addItems({QStringLiteral("None"), QStringLiteral("Rect"), QStringLiteral("Cercle")});
  hg->addWidget(new QLabel(QStringLiteral("Style:"), holeBox), 0, 0);
  hg->addWidget(holeStyle_, 0, 1);
  const struct {
    const char* column;
    const char* title;
    int row, col;
  } holeControls[] = {{"HOLE_LEFT", "Left:", 1, 0}, {"HOLE_TOPX", "Top:", 1, 2},
                      {"HOLE_WIDT", "Width:", 2, 0}, {"HOLE_HIGT", "Height:", 2, 2}};
  for (const auto& c : holeControls) {
    auto* box = LengthBox(holeBox);
    hg->addWidget(new QLabel(QLatin1String(c.title), holeBox), c.row, c.col);
    hg->addWidget(box, c.row, c.col + 1);
    lengths_.push_back({c.column, box});
  }

  ea->addWidget(unitBox, 0, 0);
  ea->addWidget(sheetBox, 1, 0, 2, 1);
  ea->addWidget(styleBox, 0, 1);
  ea->addWidget(marginBox, 1, 1);
  ea->addWidget(holeBox, 2, 1);
  ea->setRowStretch(3, 1);

  // Preview, status and buttons.
  auto* right = new QVBoxLayout;
  auto* previewBox = new QGroupBox(QStringLiteral("Preview"), this);
  auto* pl = new QVBoxLayout(previewBox);
  pl->setContentsMargins(6, 6, 6, 6);
  preview_ = new TmcPvSheet(previewBox);
  preview_->setFixedSize(213, 300);
  pl->addWidget(preview_, 0, Qt::AlignHCenter);
  right->addWidget(previewBox);
  status_ = new QLabel(this);
  status_->setWordWrap(true);
  status_->setFixedWidth(240);
  status_->setFrameShape(QFrame::StyledPanel);
  status_->setFrameShadow(QFrame::Sunken);
  status_->setMinimumHeight(48);
  status_->setContentsMargins(6, 4, 6, 4);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  right->addWidget(status_);
  right->addStretch(1);
  save_ = new QPushButton(QStringLiteral("Save"), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  save_->setAutoDefault(false);
  close->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(close);
  right->addLayout(buttons);
  root->addLayout(right);

  // Seams default to the real dialogs.
  ChooseColor = [this](const QColor& start) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(start, this);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  // Returns an empty string on cancel, which the browse handler treats as no choice.
  ChooseImageFile = [this](const QString& start) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Open"), start, kImageFilter);
  };

  // Wiring.
  connect(save_, &QPushButton::clicked, this, [this] { Save(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // Only the button being turned on acts, so one unit switch runs SetInch once.
  connect(mm_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) SetInch(false);
  });
  connect(inch_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) SetInch(true);
  });
  // activated fires only on user picks, not on the setCurrentIndex calls in the Fill methods;
  // unsaved changes are offered for saving before the lower lists and the row are reloaded.
  connect(company_, &QComboBox::activated, this, [this] {
    LeaveRow();
    FillProducts(QString());
  });
  connect(product_, &QComboBox::activated, this, [this] {
    LeaveRow();
    FillCodes(QString());
  });
  connect(code_, &QComboBox::activated, this, [this] {
    LeaveRow();
    LoadRow();
  });
  connect(desc_, &QLineEdit::textEdited, this, &TfmModifySheet::ControlChanged);
  // The paper's size is written into row_ and its boxes before ControlChanged reads them.
  connect(paper_, &QComboBox::activated, this, [this] {
    PaperChosen();
    ControlChanged();
  });
  for (QDoubleSpinBox* b : {width_, height_})
    connect(b, &QDoubleSpinBox::valueChanged, this, &TfmModifySheet::ControlChanged);
  for (QSpinBox* b : {rows_, cols_}) connect(b, &QSpinBox::valueChanged, this, &TfmModifySheet::ControlChanged);
  // Label size edits go to LabelSizeChanged, which turns them into margins instead of storing
  // them.
  connect(labelWidth_, &QDoubleSpinBox::valueChanged, this, [this] { LabelSizeChanged(); });
  connect(labelHeight_, &QDoubleSpinBox::valueChanged, this, [this] { LabelSizeChanged(); });
  for (auto& [column, box] : lengths_) connect(box, &QDoubleSpinBox::valueChanged, this, &TfmModifySheet::ControlChanged);
  connect(style_, &QButtonGroup::idClicked, this, &TfmModifySheet::ControlChanged);
  connect(external_, &QCheckBox::toggled, this, &TfmModifySheet::ControlChanged);
  connect(imageFile_, &QLineEdit::textEdited, this, &TfmModifySheet::ControlChanged);
  connect(holeStyle_, &QComboBox::currentIndexChanged, this, &TfmModifySheet::ControlChanged);
  connect(equalColor_, &QCheckBox::toggled, this, &TfmModifySheet::ControlChanged);
  // The picked colour is written straight into row_.Info.
  connect(sheetColor_, &QToolButton::clicked, this, [this] { PickColor(sheetColor_, row_.Info.SheetColor); });
  connect(labelColor_, &QToolButton::clicked, this, [this] { PickColor(labelColor_, row_.Info.LabelColor); });
  connect(browse_, &QToolButton::clicked, this, [this] {
    const QString start = imageFile_->text().isEmpty() ? ProgramFolder() : imageFile_->text();
    QString file = ChooseImageFile ? ChooseImageFile(start) : QString();
    if (file.isEmpty()) return;
    // A picture of the image folder is stored by its name, as the shipped rows are.
    const QString folder = selection_.Selection().ImageFolder();
    if (!folder.isEmpty() && file.startsWith(folder) && !file.mid(folder.size()).contains(QLatin1Char('/')))
      file = file.mid(folder.size());
    imageFile_->setText(file);
    ControlChanged();
  });

  // Opening.
  loading_ = true;
  papers_ = PaperSizes(db_);
  for (const TPaperSize& p : papers_) paper_->addItem(p.Code);
  // The first paper whose code starts with "A4" is the default; ShowRow replaces it with the row's
  // own code when the list holds it.
  for (int i = 0; i < paper_->count(); ++i)
    if (paper_->itemText(i).startsWith(QLatin1String("A4"))) {
      paper_->setCurrentIndex(i);
      break;
    }
  (unit == ruInch ? inch_ : mm_)->setChecked(true);
  // Set here whatever the toggled signal above did, so the shown unit is the one passed in.
  factor_ = unit == ruInch ? 25.4 : 1;
  TSheetSelection& sel = selection_.Selection();
  // FillCompanies already cascades to the first product and code; the next two calls move to the
  // selection's current product and code, each loading the row again.
  FillCompanies(sel.CurrentCompany() ? sel.CurrentCompany()->Name : QString());
  if (sel.CurrentProduct()) FillProducts(sel.CurrentProduct()->Name);
  if (sel.CurrentCode()) FillCodes(sel.CurrentCode()->Name);
  loading_ = false;
  changed_ = false;
  save_->setEnabled(false);
  resize(sizeHint());
}

TfmModifySheet::~TfmModifySheet() = default;

// Looks a column name up among the margin and hole boxes, then the sheet width and height; an
// unknown name gives null, and the callers use the result without checking.
QDoubleSpinBox* TfmModifySheet::LengthEdit(const char* column) const {
  for (const auto& [c, box] : lengths_)
    if (qstrcmp(c, column) == 0) return box;
  if (qstrcmp(column, "SHET_WIDT") == 0) return width_;
  if (qstrcmp(column, "SHET_HIGT") == 0) return height_;
  return nullptr;
}

QRadioButton* TfmModifySheet::StyleButton(int position) const {
  return qobject_cast<QRadioButton*>(style_->button(position));
}

// The row id kept as item data, or 0 when the list is empty; RunListEditor reads 0 as no parent.
qlonglong TfmModifySheet::CurrentId(QComboBox* list) const {
  return list->currentIndex() >= 0 ? list->currentData().toLongLong() : 0;
}

// Selects the named company, else the first, else none (-1), then refills the products below it.
void TfmModifySheet::FillCompanies(const QString& select) {
  company_->clear();
  for (const TCatalogListRow& r : CatalogListRows(db_, TCatalogList::Companies, 0)) company_->addItem(r.Name, r.Id);
  const int i = company_->findText(select, Qt::MatchExactly);
  company_->setCurrentIndex(i >= 0 ? i : (company_->count() ? 0 : -1));
  FillProducts(QString());
}

void TfmModifySheet::FillProducts(const QString& select) {
  product_->clear();
  // With no company, the products stay empty, so the codes stay empty too and LoadRow shows a
  // default row.
  if (company_->currentIndex() >= 0)
    for (const TCatalogListRow& r : CatalogListRows(db_, TCatalogList::Products, CurrentId(company_)))
      product_->addItem(r.Name, r.Id);
  const int i = product_->findText(select, Qt::MatchExactly);
  product_->setCurrentIndex(i >= 0 ? i : (product_->count() ? 0 : -1));
  FillCodes(QString());
}

void TfmModifySheet::FillCodes(const QString& select) {
  code_->clear();
  if (product_->currentIndex() >= 0)
    for (const TCatalogListRow& r : CatalogListRows(db_, TCatalogList::Codes, CurrentId(product_)))
      code_->addItem(r.Name, r.Id);
  const int i = code_->findText(select, Qt::MatchExactly);
  code_->setCurrentIndex(i >= 0 ? i : (code_->count() ? 0 : -1));
  LoadRow();
}

void TfmModifySheet::LoadRow() {
  row_ = TSheetRow{};
  // With no code, or when the load fails, row_ stays a default row.
  if (code_->currentIndex() >= 0 && !LoadSheetRow(db_, CurrentId(code_), row_)) row_ = TSheetRow{};
  ShowRow();
  changed_ = false;
  save_->setEnabled(false);
}

// loading_ is restored, not just cleared, so a call during opening keeps the guard set for the
// rest of the constructor.
void TfmModifySheet::ShowRow() {
  const bool wasLoading = loading_;
  loading_ = true;
  const TmcSheetInfo& i = row_.Info;
  desc_->setText(row_.Description);
  // A paper code not in the list leaves the combo on its current entry.
  const int p = paper_->findText(i.SheetCode, Qt::MatchExactly);
  if (p >= 0) paper_->setCurrentIndex(p);
  width_->setValue(ToUnit(i.SheetWidth, factor_));
  height_->setValue(ToUnit(i.SheetHeight, factor_));
  PaintSwatch(sheetColor_, i.SheetColor);
  PaintSwatch(labelColor_, i.LabelColor);
  // LabelRows counts the labels across (the columns), LabelCols those down (the rows).
  rows_->setValue(i.LabelCols);
  cols_->setValue(i.LabelRows);
  external_->setChecked(row_.ExternalImage);
  style_->button(i.LabelStyle == stEllipse ? 1 : i.LabelStyle == stImage ? 2 : 0)->setChecked(true);
  imageFile_->setText(i.LabelStyle == stImage ? row_.ImageFile : QString());
  holeStyle_->setCurrentIndex(i.HoleStyle == hsRectangle ? 1 : i.HoleStyle == hsEllipse ? 2 : 0);
  const std::pair<const char*, long double> values[] = {
      {"MAGN_LEFT", i.LeftMargin}, {"MAGN_RIGT", i.RightMargin}, {"MAGN_TOPX", i.TopMargin},
      {"MAGN_BOTM", i.BottomMargin}, {"DIST_ROWS", i.DistRows},  {"DIST_COLS", i.DistCols},
      {"ROND_WIDT", i.RoundWidth},  {"ROND_HIGT", i.RoundHeight}, {"HOLE_LEFT", i.HoleLeft},
      {"HOLE_TOPX", i.HoleTop},     {"HOLE_WIDT", i.HoleWidth},  {"HOLE_HIGT", i.HoleHeight}};
  // Each length is shown in the current unit: 25.4 mm shows as 1 with factor_ 25.4.
  for (const auto& [column, value] : values) LengthEdit(column)->setValue(ToUnit(value, factor_));
  // The box is ticked exactly when both colours are already equal.
  equalColor_->setChecked(i.SheetColor == i.LabelColor);
  loading_ = wasLoading;
  SetControlsEnabled();
  UpdatePreviewAndStatus();
}

// The edit area needs a loaded row; width and height are typed only for the free paper size,
// roundings only for rectangles, an image file only for the image style and hole lengths only with
// a hole style.
void TfmModifySheet::SetControlsEnabled() {
  const bool any = row_.Id != kNoSheetRow;
  editArea_->setEnabled(any);
  const bool free = paper_->currentText() == kFreePaperSize;
  width_->setEnabled(free);
  height_->setEnabled(free);
  const int style = style_->checkedId();
  LengthEdit("ROND_WIDT")->setEnabled(style == 0);
  LengthEdit("ROND_HIGT")->setEnabled(style == 0);
  imageFile_->setEnabled(style == 2);
  browse_->setEnabled(style == 2);
  const bool hole = holeStyle_->currentIndex() > 0;
  for (const char* c : {"HOLE_LEFT", "HOLE_TOPX", "HOLE_WIDT", "HOLE_HIGT"}) LengthEdit(c)->setEnabled(hole);
}

void TfmModifySheet::PaperChosen() {
  const int i = paper_->currentIndex();
  if (i < 0 || i >= static_cast<int>(papers_.size())) return;
  // The free size keeps the width and height the user typed.
  if (papers_[static_cast<size_t>(i)].Code == kFreePaperSize) return;  // the user types the size
  const bool wasLoading = loading_;
  // loading_ keeps the setValue calls from running ControlChanged; the caller runs it next, and
  // its take finds the boxes matching row_, so the exact paper size is kept.
  loading_ = true;
  row_.Info.SheetWidth = papers_[static_cast<size_t>(i)].Width;
  row_.Info.SheetHeight = papers_[static_cast<size_t>(i)].Height;
  width_->setValue(ToUnit(row_.Info.SheetWidth, factor_));
  height_->setValue(ToUnit(row_.Info.SheetHeight, factor_));
  loading_ = wasLoading;
}

void TfmModifySheet::PickColor(QToolButton* button, TColor& target) {
  // Does nothing without a loaded row or without a ChooseColor seam.
  if (row_.Id == kNoSheetRow || !ChooseColor) return;
  const auto c = ChooseColor(ToQColor(target));
  if (!c) return;
  target = FromQColor(*c);
  PaintSwatch(button, target);
  ControlChanged();
}

void TfmModifySheet::ControlChanged() {
  if (loading_) return;
  TmcSheetInfo& i = row_.Info;
  // A length is taken from its control only when the user changed what it shows, so that
  // values survive being shown in inches unchanged.
  auto take = [this](const QDoubleSpinBox* box, long double& target) {
    const double scale = std::pow(10.0, box->decimals());
    const double shown = std::round(ToUnit(target, factor_) * scale) / scale;
    if (std::abs(box->value() - shown) > 0.5 / scale) target = FromUnit(box->value(), factor_);
  };
  row_.Description = desc_->text();
  i.SheetCode = paper_->currentText();
  take(width_, i.SheetWidth);
  take(height_, i.SheetHeight);
  // Crossed like ShowRow: LabelCols comes from the rows box and LabelRows from the columns box.
  i.LabelCols = rows_->value();
  i.LabelRows = cols_->value();
  const int style = style_->checkedId();
  i.LabelStyle = style == 1 ? stEllipse : style == 2 ? stImage : stRectangle;
  row_.ExternalImage = external_->isChecked();
  row_.ImageFile = imageFile_->text();
  // ImagePath is set only for the image style, while ImageFile keeps the typed name for every
  // style.
  i.ImagePath = style == 2 ? row_.ImageFile : QString();
  const int hole = holeStyle_->currentIndex();
  i.HoleStyle = hole == 1 ? hsRectangle : hole == 2 ? hsEllipse : hsNone;
  long double* targets[] = {&i.LeftMargin, &i.RightMargin, &i.TopMargin, &i.BottomMargin, &i.DistRows, &i.DistCols,
                            &i.RoundWidth, &i.RoundHeight, &i.HoleLeft,  &i.HoleTop,      &i.HoleWidth, &i.HoleHeight};
  const char* columns[] = {"MAGN_LEFT", "MAGN_RIGT", "MAGN_TOPX", "MAGN_BOTM", "DIST_ROWS", "DIST_COLS",
                           "ROND_WIDT", "ROND_HIGT", "HOLE_LEFT", "HOLE_TOPX", "HOLE_WIDT", "HOLE_HIGT"};
  for (size_t n = 0; n < std::size(columns); ++n) take(LengthEdit(columns[n]), *targets[n]);
  // When ticked, the sheet colour follows the label colour and its swatch is repainted.
  if (equalColor_->isChecked()) {
    i.SheetColor = i.LabelColor;
    PaintSwatch(sheetColor_, i.SheetColor);
  }
  SetControlsEnabled();
  UpdatePreviewAndStatus();
  // Without a loaded row, edits still redraw the preview but never enable Save.
  if (row_.Id != kNoSheetRow) {
    changed_ = true;
    save_->setEnabled(true);
  }
}

void TfmModifySheet::ShowLabelSize() {
  const bool wasLoading = loading_;
  loading_ = true;
  // A negative computed size is shown as 0; loading_ keeps LabelSizeChanged from reacting to this
  // setValue.
  labelWidth_->setValue(ToUnit(std::max<long double>(0, row_.Info.LabelWidth()), factor_));
  labelHeight_->setValue(ToUnit(std::max<long double>(0, row_.Info.LabelHeight()), factor_));
  loading_ = wasLoading;
}

void TfmModifySheet::LabelSizeChanged() {
  if (loading_ || row_.Id == kNoSheetRow) return;
  TmcSheetInfo& i = row_.Info;
  const auto margin = [this](const QDoubleSpinBox* box, long double size, long double start, int count,
                             long double gap) -> std::optional<long double> {
    const double scale = std::pow(10.0, box->decimals());
    const double shown = std::round(ToUnit(size, factor_) * scale) / scale;
    if (std::abs(box->value() - shown) <= 0.5 / scale) return std::nullopt;  // not changed by the user
    const long double label = FromUnit(box->value(), factor_);
    return std::max<long double>(0, size - start - count * label - (count - 1) * gap);
  };
  const bool wasLoading = loading_;
  loading_ = true;
  // LabelRows counts the labels across, so it pairs with the width and the across gap DistRows.
  if (const auto right = margin(labelWidth_, i.SheetWidth, i.LeftMargin, i.LabelRows, i.DistRows)) {
    i.RightMargin = *right;
    LengthEdit("MAGN_RIGT")->setValue(ToUnit(i.RightMargin, factor_));
  }
  if (const auto bottom = margin(labelHeight_, i.SheetHeight, i.TopMargin, i.LabelCols, i.DistCols)) {
    i.BottomMargin = *bottom;
    LengthEdit("MAGN_BOTM")->setValue(ToUnit(i.BottomMargin, factor_));
  }
  loading_ = wasLoading;
  // The margin boxes now match row_, so ControlChanged keeps the exact margins while it reads the
  // other controls.
  ControlChanged();
}

void TfmModifySheet::UpdatePreviewAndStatus() {
  ShowLabelSize();
  // Painting is off while the sheet info and picture are replaced, so the preview is not drawn
  // with the new info and the old picture.
  preview_->SetPaintEnabled(false);
  TmcSheetInfo info = row_.Info;
  // The shadow colour stays the preview's own, not the row's.
  info.ShadowColor = preview_->SheetInfo().ShadowColor;
  // A picture named without a folder lives in the image folder.
  QString file = info.ImagePath.trimmed();
  if (!file.isEmpty() && !QFileInfo(file).isAbsolute()) file = selection_.Selection().ImageFolder() + file;
  info.ImagePath = file;
  preview_->SetSheetInfo(info);
  QImage picture;
  // Without the image style or an existing file the picture stays empty.
  if (info.LabelStyle == stImage && QFileInfo(file).isFile()) picture.load(file);
  preview_->SetPicture(picture);
  preview_->SetPaintEnabled(true);
  status_->setText(row_.Id != kNoSheetRow ? SheetEditStatus(row_) : QString());
}

void TfmModifySheet::SetInch(bool inch) {
  const double factor = inch ? 25.4 : 1;
  // Picking the unit already shown changes nothing.
  if (factor == factor_) return;
  factor_ = factor;
  const bool wasChanged = changed_;
  ShowRow();  // re-shows every length in the new unit; not a change
  // Save keeps the enabled state it had before the switch.
  changed_ = wasChanged;
  save_->setEnabled(changed_);
}

bool TfmModifySheet::Save() {
  bool ok = true;
  // Only a loaded row is written; a write error shows a warning and makes the result false.
  if (row_.Id != kNoSheetRow) {
    const QString error = SaveSheetRow(db_, row_);
    if (!error.isEmpty()) {
      Messages().Warning(QStringLiteral("There is an error while saving the changes!!"));
      ok = false;
    }
  }
  // Either way the product code list is read again.
  const QString code = code_->currentText();
  const bool wasLoading = loading_;
  loading_ = true;
  code_->clear();
  if (product_->currentIndex() >= 0)
    for (const TCatalogListRow& r : CatalogListRows(db_, TCatalogList::Codes, CurrentId(product_)))
      code_->addItem(r.Name, r.Id);
  // The previous code is reselected by name, else the first entry.
  code_->setCurrentIndex(std::max(0, code_->findText(code, Qt::MatchExactly)));
  loading_ = wasLoading;
  // After a failed write the row is read again from the database, dropping the unsaved edits.
  if (!ok) LoadRow();  // the row keeps its old values
  UpdatePreviewAndStatus();
  changed_ = false;
  save_->setEnabled(false);
  return ok;
}

void TfmModifySheet::LeaveRow() {
  // Asks only when there are unsaved changes; answering no clears the flag, and the edits stay in
  // row_ only until the next LoadRow.
  if (!changed_) return;
  if (Messages().Question(QStringLiteral("Changed values are now saved. Do you want to save them?"))) Save();
  changed_ = false;
  save_->setEnabled(false);
}

void TfmModifySheet::RunListEditor(TCatalogList list) {
  LeaveRow();
  QString name;
  // The EditList seam replaces the dialog; name then stays empty and the lists keep their current
  // names.
  if (EditList) {
    EditList(list);
  } else {
    const qlonglong parent = list == TCatalogList::Products ? CurrentId(company_)
                             : list == TCatalogList::Codes  ? CurrentId(product_)
                                                            : 0;
    // Products need a company and codes a product; without one no editor opens.
    if (list != TCatalogList::Companies && parent == 0) return;
    QComboBox* box = list == TCatalogList::Companies ? company_ : list == TCatalogList::Products ? product_ : code_;
    TfmListEditor editor(db_, list, parent, box->currentText(), this);
    editor.exec();
    name = editor.CurrentName();
  }
  // The lists are read again and positioned on the editor's current name.
  const QString companyName = list == TCatalogList::Companies && !name.isEmpty() ? name : company_->currentText();
  const QString productName = list == TCatalogList::Products && !name.isEmpty() ? name : product_->currentText();
  const QString codeName = list == TCatalogList::Codes && !name.isEmpty() ? name : code_->currentText();
  // The order matters, since each list is read under the current entry of the one above; each call
  // cascades down and reloads the row.
  FillCompanies(companyName);
  FillProducts(productName);
  FillCodes(codeName);
  // The selection window reads the catalog again and moves to the same company, product and code.
  selection_.Reload();
  selection_.FindSheetByNames(companyName, productName, codeName);
}

void TfmModifySheet::reject() {
  // Escape also offers to save unsaved changes first.
  LeaveRow();  // Escape leaves the row too
  QDialog::reject();
}

void TfmModifySheet::closeEvent(QCloseEvent* event) {
  // The Close button calls close(), so it also passes through here and offers to save.
  LeaveRow();
  QDialog::closeEvent(event);
}

}  // namespace mc
