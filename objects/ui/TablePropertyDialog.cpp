// SPDX-License-Identifier: GPL-2.0-or-later
#include "objects/ui/TablePropertyDialog.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Tab indices in the order the pages are added: the table page, then BuildLinePage for rows, then
// for columns.
constexpr int kTablePage = 0, kRowPage = 1, kColPage = 2;

void ShowColor(QPushButton* button, mc::TColor color) {
  QPixmap swatch(16, 12);
  swatch.fill(mc::ObjectColor(color));
  button->setIcon(QIcon(swatch));
}

// A count from 1 to 100; Qt clamps a value outside that range.
QSpinBox* CountEdit(int value, QWidget* parent) {
  auto* e = new QSpinBox(parent);
  e->setRange(1, 100);
  e->setValue(value);
  return e;
}

// The click handler holds color by reference and writes the pick into it, so the caller's variable
// must outlive the button.
QPushButton* ColorPickButton(mc::TColor& color, QWidget* parent) {
  auto* b = new QPushButton(QStringLiteral("Color..."), parent);
  ShowColor(b, color);
  QObject::connect(b, &QPushButton::clicked, parent, [b, &color, parent] {
    const QColor c = QColorDialog::getColor(mc::ObjectColor(color), parent);
    if (!c.isValid()) return;
    color = mc::FromQColor(c);
    ShowColor(b, color);
  });
  return b;
}

}  // namespace

// Counts are kept for Cancelled; brush, pen and width are copied so "Fill / Line..." can change
// them without touching the object until Confirmed.
TfmTableProperty::TfmTableProperty(TMCTable& object, QWidget* parent)
    : QDialog(parent),
      object_(object),
      startRows_(object.Table.RowCount()),
      startCols_(object.Table.ColCount()),
      brush_(object.Brush),
      pen_(object.Pen),
      penWidth_(object.FPenWidth) {
  setObjectName(QStringLiteral("TableProperty"));
  setWindowTitle(object.KindCaption + QStringLiteral(" property"));
  auto* main = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  main->addWidget(Pages);

  auto* tablePage = new QWidget(Pages);
  auto* grid = new QGridLayout(tablePage);
  // The spin boxes start at 1, so a table with no rows or columns shows 1.
  RowCountEdit = CountEdit(std::max(1, startRows_), tablePage);
  ColCountEdit = CountEdit(std::max(1, startCols_), tablePage);
  FillLineButton = new QPushButton(QStringLiteral("Fill / Line..."), tablePage);
  grid->addWidget(new QLabel(QStringLiteral("Rows :"), tablePage), 0, 0);
  grid->addWidget(RowCountEdit, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Columns :"), tablePage), 1, 0);
  grid->addWidget(ColCountEdit, 1, 1);
  grid->addWidget(FillLineButton, 2, 0, 1, 2);
  Pages->addTab(tablePage, QStringLiteral("Table"));
  // These two calls fix the tab order that kRowPage and kColPage name.
  BuildLinePage(Rows, true);
  BuildLinePage(Cols, false);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  main->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FillLineButton, &QPushButton::clicked, this, [this] { RunFillLineDialog(); });
  // Entering a row or column page first resizes the table to the counts, so the entries for new
  // rows or columns exist before ShowEntry loads one.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == kRowPage || page == kColPage) {
      ApplyCounts();
      ShowEntry(page == kRowPage);
    }
  });
}

// Builds one row or column page; every setting control reports to EntryChanged, which writes into
// the entry at page.Index.
void TfmTableProperty::BuildLinePage(TLinePage& page, bool rows) {
  auto* w = new QWidget(Pages);
  auto* grid = new QGridLayout(w);
  page.Heading = new QLabel(w);
  page.FixedBox = new QCheckBox(rows ? QStringLiteral("Fit Height") : QStringLiteral("Fit Width"), w);
  page.SizeEdit = new QDoubleSpinBox(w);
  // Sizes run from 0 to 300 mm in 0.1 steps, shown with one decimal.
  page.SizeEdit->setRange(0, 300);
  page.SizeEdit->setSingleStep(0.1);
  page.SizeEdit->setDecimals(1);
  page.SizeEdit->setSuffix(QStringLiteral(" mm"));
  page.TransparentBox = new QCheckBox(QStringLiteral("Transparent"), w);
  page.ColorButton = new QPushButton(QStringLiteral("Color..."), w);
  page.PreviousButton = new QPushButton(QStringLiteral("Previous"), w);
  page.NextButton = new QPushButton(QStringLiteral("Next"), w);
  page.ApplyAllButton =
      new QPushButton(rows ? QStringLiteral("Apply to All Rows") : QStringLiteral("Apply to All Columns"), w);
  grid->addWidget(page.Heading, 0, 0, 1, 2);
  grid->addWidget(page.FixedBox, 1, 0);
  grid->addWidget(page.SizeEdit, 1, 1);
  grid->addWidget(page.TransparentBox, 2, 0);
  grid->addWidget(page.ColorButton, 2, 1);
  auto* nav = new QHBoxLayout();
  nav->addWidget(page.PreviousButton);
  nav->addWidget(page.NextButton);
  nav->addWidget(page.ApplyAllButton);
  grid->addLayout(nav, 3, 0, 1, 2);
  Pages->addTab(w, rows ? QStringLiteral("Row") : QStringLiteral("Column"));

  connect(page.FixedBox, &QCheckBox::toggled, this, [this, rows] { EntryChanged(rows); });
  connect(page.SizeEdit, &QDoubleSpinBox::valueChanged, this, [this, rows] { EntryChanged(rows); });
  connect(page.TransparentBox, &QCheckBox::toggled, this, [this, rows] { EntryChanged(rows); });
  connect(page.ColorButton, &QPushButton::clicked, this, [this, rows] {
    auto& items = Items(rows);
    const TLinePage& p = rows ? Rows : Cols;
    // Guards an index past the end, such as on an empty list.
    if (p.Index >= static_cast<int>(items.size())) return;
    const QColor c = QColorDialog::getColor(mc::ObjectColor(items[p.Index].Color), this);
    if (!c.isValid()) return;
    rows ? ChooseRowColor(c) : ChooseColColor(c);
  });
  connect(page.PreviousButton, &QPushButton::clicked, this, [this, rows] {
    TLinePage& p = rows ? Rows : Cols;
    // Previous and Next never move past the ends; ShowEntry reloads the controls either way.
    if (p.Index > 0) --p.Index;
    ShowEntry(rows);
  });
  connect(page.NextButton, &QPushButton::clicked, this, [this, rows] {
    TLinePage& p = rows ? Rows : Cols;
    if (p.Index + 1 < static_cast<int>(Items(rows).size())) ++p.Index;
    ShowEntry(rows);
  });
  // Copies the shown entry as a whole over every entry of the list; the controls already show that
  // entry, so no reload is needed.
  connect(page.ApplyAllButton, &QPushButton::clicked, this, [this, rows] {
    auto& items = Items(rows);
    const TLinePage& p = rows ? Rows : Cols;
    if (p.Index >= static_cast<int>(items.size())) return;
    const TmcTableItem model = items[p.Index];
    for (TmcTableItem& t : items) t = model;
    object_.Changed();
  });
}

std::vector<TmcTableItem>& TfmTableProperty::Items(bool rows) { return rows ? object_.Table.Rows : object_.Table.Cols; }

// Resizes the table to the spin boxes, then pulls each page index back inside the new size.
// Example: with Rows.Index 7 and the rows cut to 5, the index becomes 4.
void TfmTableProperty::ApplyCounts() {
  object_.Table.SetRowCount(RowCountEdit->value());
  object_.Table.SetColCount(ColCountEdit->value());
  Rows.Index = std::min(Rows.Index, object_.Table.RowCount() - 1);
  Cols.Index = std::min(Cols.Index, object_.Table.ColCount() - 1);
  object_.Changed();
}

void TfmTableProperty::ShowRowPage() { Pages->setCurrentIndex(kRowPage); }
void TfmTableProperty::ShowColPage() { Pages->setCurrentIndex(kColPage); }

// Loads entry p.Index into the page after clamping it into range. loading_ stays set while the
// controls are filled, so their change signals do not write back through EntryChanged.
void TfmTableProperty::ShowEntry(bool rows) {
  TLinePage& p = rows ? Rows : Cols;
  const auto& items = Items(rows);
  if (items.empty()) return;
  p.Index = std::clamp(p.Index, 0, static_cast<int>(items.size()) - 1);
  const TmcTableItem& t = items[p.Index];
  loading_ = true;
  p.Heading->setText((rows ? QStringLiteral("Line ") : QStringLiteral("Column ")) + QString::number(p.Index + 1) +
                     QStringLiteral(":"));
  p.FixedBox->setChecked(t.Fixed);
  p.SizeEdit->setValue(static_cast<double>(t.Size));
  // Records the rounded size displayed, so EntryChanged can tell an untouched size from an edit.
  p.SizeEdit->setProperty("shown", p.SizeEdit->value());
  p.SizeEdit->setEnabled(t.Fixed);
  p.TransparentBox->setChecked(t.Transparent);
  ShowColor(p.ColorButton, t.Color);
  p.PreviousButton->setEnabled(p.Index > 0);
  p.NextButton->setEnabled(p.Index + 1 < static_cast<int>(items.size()));
  loading_ = false;
}

// Any one control changing writes all settings of the shown entry, because each of them reports
// here.
void TfmTableProperty::EntryChanged(bool rows) {
  if (loading_) return;
  TLinePage& p = rows ? Rows : Cols;
  auto& items = Items(rows);
  if (p.Index >= static_cast<int>(items.size())) return;
  TmcTableItem& t = items[p.Index];
  t.Fixed = p.FixedBox->isChecked();
  // The edit shows one decimal: an untouched size keeps its stored value.
  if (p.SizeEdit->value() != p.SizeEdit->property("shown").toDouble()) {
    t.Size = p.SizeEdit->value();
    // Moving "shown" to the new value makes the next edit compare against it rather than the
    // loaded one.
    p.SizeEdit->setProperty("shown", p.SizeEdit->value());
  }
  t.Transparent = p.TransparentBox->isChecked();
  p.SizeEdit->setEnabled(t.Fixed);
  object_.Changed();
}

// Sets the shown row's colour, clears its transparency, and reloads the page so the transparent
// box unchecks without a write back.
void TfmTableProperty::ChooseRowColor(const QColor& color) {
  if (Rows.Index >= object_.Table.RowCount()) return;
  object_.Table.Row(Rows.Index).Color = mc::FromQColor(color);
  object_.Table.Row(Rows.Index).Transparent = false;  // a background colour means a background
  ShowEntry(true);
  object_.Changed();
}

void TfmTableProperty::ChooseColColor(const QColor& color) {
  if (Cols.Index >= object_.Table.ColCount()) return;
  object_.Table.Col(Cols.Index).Color = mc::FromQColor(color);
  object_.Table.Col(Cols.Index).Transparent = false;
  ShowEntry(false);
  object_.Changed();
}

// Only stores the values; they reach the object in Confirmed.
void TfmTableProperty::SetFillLine(const TMCBrush& brush, const TMCPen& pen, long double penWidth) {
  brush_ = brush;
  pen_ = pen;
  penWidth_ = penWidth;
}

// Edits the table's fill and line in a modal dialog of its own. fill and line are locals the
// colour buttons write through their references, and the dialog ends before they go out of scope.
// On cancel nothing is stored.
void TfmTableProperty::RunFillLineDialog() {
  QDialog d(this);
  d.setWindowTitle(QStringLiteral("Fill / Line"));
  auto* grid = new QGridLayout(&d);
  mc::TColor fill = brush_.Color, line = pen_.Color;
  auto* transparent = new QCheckBox(QStringLiteral("Transparer"), &d);
  transparent->setChecked(brush_.Style == bsClear);
  auto* width = new QDoubleSpinBox(&d);
  width->setRange(0, 10);
  width->setSingleStep(0.1);
  width->setDecimals(1);
  width->setSuffix(QStringLiteral(" mm"));
  width->setValue(static_cast<double>(penWidth_));
  const double shown = width->value();
  grid->addWidget(new QLabel(QStringLiteral("Fill Color :"), &d), 0, 0);
  grid->addWidget(ColorPickButton(fill, &d), 0, 1);
  grid->addWidget(transparent, 1, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Line Color :"), &d), 2, 0);
  grid->addWidget(ColorPickButton(line, &d), 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Line Width :"), &d), 3, 0);
  grid->addWidget(width, 3, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  grid->addWidget(buttons, 4, 0, 1, 2);
  connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  if (d.exec() != QDialog::Accepted) return;
  // Only clear or solid is offered, so any other brush style the table had becomes solid.
  TMCBrush brush{fill, transparent->isChecked() ? bsClear : bsSolid};
  // The pen keeps everything but its colour from pen_.
  TMCPen pen = pen_;
  pen.Color = line;
  // An untouched width keeps the exact stored value: 0.123 shows as 0.1, and if left at 0.1 the
  // stored 0.123 stays.
  SetFillLine(brush, pen, width->value() == shown ? penWidth_ : static_cast<long double>(width->value()));
}

// Counts are applied again because they may have changed without a row or column page being
// entered.
void TfmTableProperty::Confirmed() {
  ApplyCounts();
  object_.Brush = brush_;
  object_.Pen = pen_;
  object_.FPenWidth = penWidth_;
  object_.Confirmed();
}

// Only the counts are put back; entry edits were written into the object as they were made, and
// the fill and line copies are dropped.
void TfmTableProperty::Cancelled() {
  object_.Table.SetRowCount(startRows_);
  object_.Table.SetColCount(startCols_);
  object_.Changed();
}
