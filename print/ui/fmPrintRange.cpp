/*
 * Builds the Print Range dialog and links its widgets to a TmcPrintRange, range_, which holds the
 * values and decides which controls are enabled and what the sheet and label notes say. Widgets
 * feed range_ through Collect, and ApplyRules and UpdateNotes read their state back from it. Load
 * fills range_ from the settings and the sheet before the dialog is shown, and Apply writes range_
 * back into the settings and options. The start position is kept the same in the row and column
 * spin boxes and on the clickable sheet picture, and updating_ stops handlers from reacting to
 * values the dialog sets itself.
 */
#include "print/ui/fmPrintRange.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include "designer/MCDesigner.h"
#include "print/ui/DialogButtons.h"
#include "print/ui/MCPvSheetView.h"

namespace mc {

namespace {

// Each spin box gets the given bounds and a minimum width of 80.
QSpinBox* Spin(QWidget* parent, const char* name, int lo, int hi) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QLatin1String(name));
  s->setRange(lo, hi);
  s->setMinimumWidth(80);
  return s;
}

QLabel* Caption(QWidget* parent, const QString& text, const char* name = nullptr) {
  auto* l = new QLabel(text, parent);
  if (name) l->setObjectName(QLatin1String(name));
  return l;
}

// A disabled edit is painted in the button face colour, an enabled one in the window colour.
void Enable(QWidget* w, bool on) {
  w->setEnabled(on);
  // Only the Base role changes, in all three colour groups, so the field shows the same colour
  // whether the window is active or inactive.
  QPalette pal = w->palette();
  const QColor base = QApplication::palette().color(on ? QPalette::Base : QPalette::Button);
  pal.setColor(QPalette::Active, QPalette::Base, base);
  pal.setColor(QPalette::Inactive, QPalette::Base, base);
  pal.setColor(QPalette::Disabled, QPalette::Base, base);
  w->setPalette(pal);
}

}  // namespace

// The pixmap is 3*26+4*3 = 90 by 2*16+3*3 = 41 pixels. Box i sits in column i % 3 and row i / 3,
// and its number n picks colours[n - 1] for the fill.
QPixmap RepeatStyleIllustration(bool wholeRange) {
  // Six small labels in two rows: 1 2 3 / 1 2 3 for the whole range again, 1 1 2 / 2 3 3 in a row.
  const int w = 26, h = 16, gap = 3;
  QPixmap pix(3 * w + 4 * gap, 2 * h + 3 * gap);
  pix.fill(Qt::white);
  QPainter p(&pix);
  const int seq[2][6] = {{1, 2, 3, 1, 2, 3}, {1, 1, 2, 2, 3, 3}};
  const QColor colours[3] = {QColor(0xFF, 0xE0, 0xA0), QColor(0xB0, 0xE0, 0xFF), QColor(0xC8, 0xF0, 0xC0)};
  for (int i = 0; i < 6; ++i) {
    const int n = seq[wholeRange ? 0 : 1][i];
    const QRect box(gap + (i % 3) * (w + gap), gap + (i / 3) * (h + gap), w, h);
    p.setPen(QColor(96, 96, 96));
    p.setBrush(colours[n - 1]);
    p.drawRoundedRect(box, 3, 3);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, QString::number(n));
  }
  return pix;
}

TfmPrintRange::TfmPrintRange(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmPrintRange"));
  setWindowTitle(QStringLiteral("Print Range"));

  PreviewSheet = new TmcPvSheet(this);
  PreviewSheet->setObjectName(QStringLiteral("PreviewSheet"));
  PreviewSheet->setFixedSize(213, 300);
  PreviewSheet->setToolTip(QStringLiteral("when you click on the position, Initial position is set."));
  // A click on the sheet picture picks the first label, and the choice comes back through
  // AfterPrintPositionChange.
  PreviewSheet->SetAcceptFirstLabelPos(true);

  // "Print Repetition".
  auto* repetition = new QGroupBox(QStringLiteral("Print Repetition"), this);
  auto* grid = new QGridLayout(repetition);
  rbLabels = new QRadioButton(QStringLiteral("Label unit"), repetition);
  rbLabels->setObjectName(QStringLiteral("rbLabels"));
  // Labels, sheets and both record numbers share the range 1 to TmcPrintRange::kMaxCount; the
  // repeat count has its own bounds from kMinRepeat to kMaxRepeat.
  seLabels = Spin(repetition, "seLabels", 1, TmcPrintRange::kMaxCount);
  lbLabelsUnit = Caption(repetition, QStringLiteral("(EA)"));
  lbCnvSheets = Caption(repetition, QString(), "lbCnvSheets");
  rbSheets = new QRadioButton(QStringLiteral("Sheet unit"), repetition);
  rbSheets->setObjectName(QStringLiteral("rbSheets"));
  seSheets = Spin(repetition, "seSheets", 1, TmcPrintRange::kMaxCount);
  lbSheetsUnit = Caption(repetition, QStringLiteral("(Sheets)"));
  lbCnvLabels = Caption(repetition, QString(), "lbCnvLabels");
  rbData = new QRadioButton(QStringLiteral("Data unit"), repetition);
  rbData->setObjectName(QStringLiteral("rbData"));
  // The ids 1, 2 and 3 are the same Unit values that Collect writes and Load reads.
  auto* units = new QButtonGroup(this);
  units->addButton(rbLabels, 1);
  units->addButton(rbSheets, 2);
  units->addButton(rbData, 3);

  cbAllData = new QCheckBox(QStringLiteral("All"), repetition);
  cbAllData->setObjectName(QStringLiteral("cbAllData"));
  cbRangeData = new QCheckBox(QStringLiteral("Data Range"), repetition);
  cbRangeData->setObjectName(QStringLiteral("cbRangeData"));
  // The exclusive group makes the two check boxes behave like radio buttons: checking one clears
  // the other.
  auto* range = new QButtonGroup(this);
  range->addButton(cbAllData);
  range->addButton(cbRangeData);
  range->setExclusive(true);
  lbFrom = Caption(repetition, QStringLiteral("From :"));
  seStartRecNo = Spin(repetition, "seStartRecNo", 1, TmcPrintRange::kMaxCount);
  lbTo = Caption(repetition, QStringLiteral("To :"));
  seDataCount = Spin(repetition, "seDataCount", 1, TmcPrintRange::kMaxCount);
  cbMultiple = new QCheckBox(QStringLiteral("Data Repeat"), repetition);
  cbMultiple->setObjectName(QStringLiteral("cbMultiple"));
  lbMultiple = Caption(repetition, QStringLiteral("Repeat count:"));
  seMultiple = Spin(repetition, "seMultiple", TmcPrintRange::kMinRepeat, TmcPrintRange::kMaxRepeat);
  cbMultiEach = new QCheckBox(QStringLiteral("Repeat Style"), repetition);
  cbMultiEach->setObjectName(QStringLiteral("cbMultiEach"));
  Image1 = new QLabel(repetition);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(RepeatStyleIllustration(true));
  Image2 = new QLabel(repetition);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setPixmap(RepeatStyleIllustration(false));

  int row = 0;
  grid->addWidget(rbLabels, row, 0);
  grid->addWidget(seLabels, row, 1);
  grid->addWidget(lbLabelsUnit, row, 2);
  grid->addWidget(lbCnvSheets, row, 3);
  ++row;
  grid->addWidget(rbSheets, row, 0);
  grid->addWidget(seSheets, row, 1);
  grid->addWidget(lbSheetsUnit, row, 2);
  grid->addWidget(lbCnvLabels, row, 3);
  ++row;
  grid->addWidget(rbData, row, 0);
  grid->addWidget(cbAllData, row, 1);
  grid->addWidget(cbRangeData, row, 2, 1, 2);
  ++row;
  auto* fromTo = new QHBoxLayout;
  fromTo->addWidget(lbFrom);
  fromTo->addWidget(seStartRecNo);
  fromTo->addSpacing(8);
  fromTo->addWidget(lbTo);
  fromTo->addWidget(seDataCount);
  fromTo->addStretch(1);
  grid->addLayout(fromTo, row, 1, 1, 3);
  ++row;
  grid->addWidget(cbMultiple, row, 1);
  auto* repeat = new QHBoxLayout;
  repeat->addWidget(lbMultiple);
  repeat->addWidget(seMultiple);
  repeat->addStretch(1);
  grid->addLayout(repeat, row, 2, 1, 2);
  ++row;
  grid->addWidget(cbMultiEach, row, 1);
  auto* images = new QHBoxLayout;
  images->addWidget(Image1);
  images->addWidget(Image2);
  images->addStretch(1);
  grid->addLayout(images, row, 2, 1, 2);
  grid->setColumnStretch(3, 1);

  // "Start Position".
  auto* start = new QGroupBox(QStringLiteral("Start Position"), this);
  auto* startRow = new QHBoxLayout(start);
  // Row and column start with the range 1 to 1; ApplyRules later sets their real maxima from
  // range_.
  seRow = Spin(start, "seRow", 1, 1);
  seCol = Spin(start, "seCol", 1, 1);
  // Typed, stepped or picked on the picture: a typed number counts once it is complete.
  for (QSpinBox* s : {seRow, seCol}) s->setKeyboardTracking(false);
  startRow->addWidget(Caption(start, QStringLiteral("Row:")));
  startRow->addWidget(seRow);
  startRow->addSpacing(12);
  startRow->addWidget(Caption(start, QStringLiteral("Col:")));
  startRow->addWidget(seCol);
  startRow->addStretch(1);

  cbSinglePage = new QCheckBox(QStringLiteral("Only first page preview"), this);
  cbSinglePage->setObjectName(QStringLiteral("cbSinglePage"));
  cbSinglePage->setToolTip(QStringLiteral("Preview Speed is enhanced in case of lots of sheets."));
  cbSinglePage->setChecked(true);
  cbLabelLayout = new QCheckBox(QStringLiteral("Print cutting line"), this);
  cbLabelLayout->setObjectName(QStringLiteral("cbLabelLayout"));
  cbLabelLayout->setToolTip(QStringLiteral("Print data included outlines of each label"));

  QDialogButtonBox* buttons = OkCancelButtons(this);

  auto* right = new QVBoxLayout;
  right->addWidget(repetition);
  right->addWidget(start);
  right->addWidget(cbSinglePage);
  right->addWidget(cbLabelLayout);
  right->addStretch(1);
  right->addWidget(buttons);
  auto* top = new QHBoxLayout(this);
  top->addWidget(PreviewSheet, 0, Qt::AlignTop);
  top->addLayout(right, 1);

  // Every click on the choices re-applies the rules and the note.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{rbLabels, rbSheets, rbData, cbAllData, cbRangeData,
                                                                    cbMultiple, cbMultiEach, cbSinglePage,
                                                                    cbLabelLayout})
    connect(b, &QAbstractButton::toggled, this, [this] {
      // Values that Load, ApplyRules, Apply or the picture handler set come with updating_ on and
      // are not read back into range_.
      if (updating_) return;
      Collect();
      ApplyRules();
    });
  for (QSpinBox* s : {seLabels, seSheets, seStartRecNo, seDataCount, seMultiple})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      if (updating_) return;
      Collect();
      UpdateNotes();
    });
  connect(seRow, &QSpinBox::valueChanged, this, [this](int v) {
    if (updating_) return;
    // range_ takes the row first, and the picture then shows range_'s StartRow and StartCol rather
    // than the raw spin box value.
    range_.SetRow(v);
    PreviewSheet->SetStartPosition(range_.StartRow, range_.StartCol);
    UpdateNotes();
  });
  connect(seCol, &QSpinBox::valueChanged, this, [this](int v) {
    if (updating_) return;
    range_.SetCol(v);
    PreviewSheet->SetStartPosition(range_.StartRow, range_.StartCol);
    UpdateNotes();
  });
  // The click goes into range_ first. The spin boxes are then set from range_ with updating_ on,
  // so their handlers do not send the position back to the picture.
  connect(PreviewSheet, &TmcPvSheet::AfterPrintPositionChange, this, [this](int r, int c) {
    range_.SetStart(r, c);
    updating_ = true;
    seRow->setValue(range_.RowValue());
    seCol->setValue(range_.ColValue());
    updating_ = false;
    UpdateNotes();
  });
  ApplyRules();
}

// Painting is off while the sheet, the picture and the start position are set, so the picture is
// drawn only once they are all in place. The widgets are then filled from range_ with updating_
// on, and ApplyRules runs once at the end with every value set.
void TfmPrintRange::Load(const TmcSheetInfo& sheet, const QImage& labelPicture, const TmcPrintSettings& settings,
                         const TmcPrintOptions& options, bool dataAvailable) {
  range_.Load(settings, sheet, options, dataAvailable);
  PreviewSheet->SetPaintEnabled(false);
  PreviewSheet->SetSheetInfo(sheet);
  PreviewSheet->SetPicture(labelPicture);
  PreviewSheet->SetStartPosition(range_.StartRow, range_.StartCol);
  PreviewSheet->SetPaintEnabled(true);
  updating_ = true;
  seLabels->setValue(range_.Labels);
  seSheets->setValue(range_.Sheets);
  (range_.Unit == 3 ? rbData : range_.Unit == 2 ? rbSheets : rbLabels)->setChecked(true);
  (range_.AllData ? cbAllData : cbRangeData)->setChecked(true);
  seStartRecNo->setValue(range_.From);
  seDataCount->setValue(range_.To);
  cbMultiple->setChecked(range_.Multiple);
  seMultiple->setValue(range_.RepeatCount);
  cbMultiEach->setChecked(range_.RepeatEach);
  cbSinglePage->setChecked(range_.Options.OnlyFirstPage);
  cbLabelLayout->setChecked(range_.Options.PrintCuttingLine);
  updating_ = false;
  ApplyRules();
}

// ApplyRules runs again when the dialog appears, so the enabling and notes shown match range_ at
// that moment.
void TfmPrintRange::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ApplyRules();
}

// Unit is 3 for Data, 2 for Sheets and otherwise 1. AllData is true unless Data Range is checked,
// so with neither box checked the range counts as All.
void TfmPrintRange::Collect() {
  range_.Unit = rbData->isChecked() ? 3 : rbSheets->isChecked() ? 2 : 1;
  range_.Labels = seLabels->value();
  range_.Sheets = seSheets->value();
  range_.AllData = !cbRangeData->isChecked();
  range_.From = seStartRecNo->value();
  range_.To = seDataCount->value();
  range_.Multiple = cbMultiple->isChecked();
  range_.RepeatCount = seMultiple->value();
  range_.RepeatEach = cbMultiEach->isChecked();
  range_.Options.OnlyFirstPage = cbSinglePage->isChecked();
  range_.Options.PrintCuttingLine = cbLabelLayout->isChecked();
}

// Enable also recolours the spin boxes, while labels and check boxes only get setEnabled. The row
// and column ranges are set before their values so that a value is not clamped by an old, smaller
// range. updating_ keeps any clamping or value change from feeding back into range_.
void TfmPrintRange::ApplyRules() {
  const TmcPrintRangeEnabling e = range_.Enabling();
  Enable(seLabels, e.Labels);
  lbLabelsUnit->setEnabled(e.Labels);
  Enable(seSheets, e.Sheets);
  lbSheetsUnit->setEnabled(e.Sheets);
  rbData->setEnabled(e.DataUnit);
  for (QWidget* w : std::initializer_list<QWidget*>{cbAllData, cbRangeData, cbMultiple}) w->setEnabled(e.DataChoices);
  Enable(seStartRecNo, e.Range);
  Enable(seDataCount, e.Range);
  lbFrom->setEnabled(e.Range);
  lbTo->setEnabled(e.Range);
  Enable(seMultiple, e.Repeat);
  lbMultiple->setEnabled(e.Repeat);
  cbMultiEach->setEnabled(e.Repeat);
  Image1->setVisible(e.Image1);
  Image2->setVisible(e.Image2);
  updating_ = true;
  seRow->setRange(1, range_.RowMax());
  seCol->setRange(1, range_.ColMax());
  seRow->setValue(range_.RowValue());
  seCol->setValue(range_.ColValue());
  updating_ = false;
  Enable(seRow, e.Row);
  Enable(seCol, e.Col);
  UpdateNotes();
}

// Both note texts are always set, and the enabling flags decide which of them is visible.
void TfmPrintRange::UpdateNotes() {
  const TmcPrintRangeEnabling e = range_.Enabling();
  lbCnvSheets->setText(range_.SheetsNote());
  lbCnvLabels->setText(range_.LabelsNote());
  lbCnvSheets->setVisible(e.SheetsNote);
  lbCnvLabels->setVisible(e.LabelsNote);
}

// Collect runs first so that edits made since the last signal are included. After range_.Apply,
// the To spin box is set again from range_ with updating_ on.
void TfmPrintRange::Apply(TmcPrintSettings& settings, TmcPrintOptions& options) {
  Collect();
  range_.Apply(settings, options);
  updating_ = true;
  seDataCount->setValue(range_.To);
  updating_ = false;
}

// The dialog runs through show when one is given, otherwise modally through exec. Settings and
// options are written only when it is accepted; a rejected dialog leaves them as they were.
bool RunPrintRange(QWidget* parent, const TmcDesigner& designer, TmcPrintSettings& settings, TmcPrintOptions& options,
                   bool dataAvailable, const std::function<bool(TfmPrintRange&)>& show) {
  TfmPrintRange dialog(parent);
  // The picture shows the sheet as the catalog describes it, upright.
  dialog.Load(designer.SheetInfo, designer.Sheet.Picture_P, settings, options, dataAvailable);
  const bool accepted = show ? show(dialog) : dialog.exec() == QDialog::Accepted;
  if (accepted) dialog.Apply(settings, options);
  return accepted;
}

}  // namespace mc
