// SPDX-License-Identifier: GPL-2.0-or-later
#include "objects/ui/ShapePropertyDialog.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The fill patterns of the list, in list order (a clear fill is the "Transparer" box).
constexpr TBrushStyle kPatterns[] = {bsSolid, bsHorizontal, bsVertical, bsFDiagonal,
                                     bsBDiagonal, bsCross, bsDiagCross};

QDoubleSpinBox* MmEdit(double maximum, long double value, QWidget* parent) {
  auto* e = new QDoubleSpinBox(parent);
  e->setRange(0, maximum);
  e->setSingleStep(0.1);
  e->setDecimals(1);
  e->setSuffix(QStringLiteral(" mm"));
  e->setValue(static_cast<double>(value));
  e->setProperty("shown", e->value());
  return e;
}

// The edited length, or the stored one when the edit still shows what it was given (the
// edit keeps one decimal; an untouched value must not be rounded).
long double MmValue(const QDoubleSpinBox* e, long double stored) {
  return e->value() == e->property("shown").toDouble() ? stored : static_cast<long double>(e->value());
}

QComboBox* ArrowList(std::uint8_t style, QWidget* parent) {
  auto* list = new QComboBox(parent);
  for (const char* caption : {"None", "Arrow", "Solid Arrow", "Circle"}) list->addItem(QString::fromLatin1(caption));
  int index = -1;  // a stored style the list does not offer stays as it is
  for (int i = 0; i < 4; ++i)
    if (TfmShapeProperty::kArrowStyles[i] == style) index = i;
  list->setCurrentIndex(index);
  return list;
}

void ShowColor(QPushButton* button, mc::TColor color) {
  QPixmap swatch(16, 12);
  swatch.fill(mc::ObjectColor(color));
  button->setIcon(QIcon(swatch));
}

}  // namespace

const std::uint8_t TfmShapeProperty::kArrowStyles[4] = {asNone, asArrow, asSolidArrow, asEllipse};

TfmShapeProperty::TfmShapeProperty(TMCShape& object, QWidget* parent)
    : QDialog(parent), object_(object), start_(object.ShapeProperties()) {
  setObjectName(QStringLiteral("LineProperty"));
  setWindowTitle(object.PropertyCaption());
  fillColor_ = start_.Brush.Color;
  lineColor_ = start_.Pen.Color;
  auto* main = new QVBoxLayout(this);

  auto* fillBox = new QGroupBox(QStringLiteral("Fill"), this);
  auto* fill = new QGridLayout(fillBox);
  FillColorButton = new QPushButton(QStringLiteral("Color..."), fillBox);
  FillPattern = new QComboBox(fillBox);
  for (const char* caption : {"Solid", "Horizontal", "Vertical", "Forward Diagonal", "Backward Diagonal", "Cross",
                              "Diagonal Cross"})
    FillPattern->addItem(QString::fromLatin1(caption));
  TransparentBox = new QCheckBox(QStringLiteral("Transparer"), fillBox);
  fill->addWidget(new QLabel(QStringLiteral("Color :"), fillBox), 0, 0);
  fill->addWidget(FillColorButton, 0, 1);
  fill->addWidget(new QLabel(QStringLiteral("Pattern :"), fillBox), 1, 0);
  fill->addWidget(FillPattern, 1, 1);
  fill->addWidget(TransparentBox, 2, 0, 1, 2);
  main->addWidget(fillBox);

  auto* lineBox = new QGroupBox(QStringLiteral("Line"), this);
  auto* line = new QGridLayout(lineBox);
  LineColorButton = new QPushButton(QStringLiteral("Color..."), lineBox);
  LineType = new QComboBox(lineBox);
  for (const char* caption : {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Clear", "Inside Frame"})
    LineType->addItem(QString::fromLatin1(caption));
  LineWidthEdit = MmEdit(10, start_.PenWidth, lineBox);
  EqualToFillBox = new QCheckBox(QStringLiteral("Equal to Fill Color"), lineBox);
  line->addWidget(new QLabel(QStringLiteral("Color :"), lineBox), 0, 0);
  line->addWidget(LineColorButton, 0, 1);
  line->addWidget(new QLabel(QStringLiteral("Type :"), lineBox), 1, 0);
  line->addWidget(LineType, 1, 1);
  line->addWidget(new QLabel(QStringLiteral("Width :"), lineBox), 2, 0);
  line->addWidget(LineWidthEdit, 2, 1);
  line->addWidget(EqualToFillBox, 3, 0, 1, 2);
  main->addWidget(lineBox);

  CornerBox = new QGroupBox(QStringLiteral("Round Corner"), this);
  auto* corner = new QGridLayout(CornerBox);
  RoundWidthEdit = MmEdit(100, start_.RoundWidth, CornerBox);
  RoundHeightEdit = MmEdit(100, start_.RoundHeight, CornerBox);
  corner->addWidget(new QLabel(QStringLiteral("Width :"), CornerBox), 0, 0);
  corner->addWidget(RoundWidthEdit, 0, 1);
  corner->addWidget(new QLabel(QStringLiteral("Height :"), CornerBox), 1, 0);
  corner->addWidget(RoundHeightEdit, 1, 1);
  CornerBox->setEnabled(dynamic_cast<TMCRect*>(&object) != nullptr);
  main->addWidget(CornerBox);

  ArrowBox = new QGroupBox(QStringLiteral("Arrow"), this);
  auto* arrow = new QGridLayout(ArrowBox);
  StartStyle = ArrowList(start_.StartArrowStyle, ArrowBox);
  StartSizeEdit = MmEdit(50, start_.StartArrowSize, ArrowBox);
  EndStyle = ArrowList(start_.EndArrowStyle, ArrowBox);
  EndSizeEdit = MmEdit(50, start_.EndArrowSize, ArrowBox);
  arrow->addWidget(new QLabel(QStringLiteral("Start :"), ArrowBox), 0, 0);
  arrow->addWidget(StartStyle, 0, 1);
  arrow->addWidget(new QLabel(QStringLiteral("Size :"), ArrowBox), 0, 2);
  arrow->addWidget(StartSizeEdit, 0, 3);
  arrow->addWidget(new QLabel(QStringLiteral("End :"), ArrowBox), 1, 0);
  arrow->addWidget(EndStyle, 1, 1);
  arrow->addWidget(new QLabel(QStringLiteral("Size :"), ArrowBox), 1, 2);
  arrow->addWidget(EndSizeEdit, 1, 3);
  ArrowBox->setEnabled(dynamic_cast<TMCLine*>(&object) != nullptr);
  main->addWidget(ArrowBox);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  main->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  int pattern = 0;
  for (int i = 0; i < 7; ++i)
    if (kPatterns[i] == start_.Brush.Style) pattern = i;
  FillPattern->setCurrentIndex(pattern);
  TransparentBox->setChecked(start_.Brush.Style == bsClear);
  LineType->setCurrentIndex(std::min<int>(start_.Pen.Style, psInsideFrame));
  EqualToFillBox->setChecked(start_.PenFollowsFill);

  connect(FillColorButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ObjectColor(fillColor_), this);
    if (c.isValid()) ChooseFillColor(c);
  });
  connect(LineColorButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ObjectColor(lineColor_), this);
    if (c.isValid()) ChooseLineColor(c);
  });
  connect(EqualToFillBox, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  connect(TransparentBox, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  UpdateControls();
}

void TfmShapeProperty::ChooseFillColor(const QColor& color) {
  fillColor_ = mc::FromQColor(color);
  TransparentBox->setChecked(false);  // picking a fill colour means a fill
  UpdateControls();
}

void TfmShapeProperty::ChooseLineColor(const QColor& color) {
  lineColor_ = mc::FromQColor(color);
  UpdateControls();
}

void TfmShapeProperty::UpdateControls() {
  const bool follows = EqualToFillBox->isChecked();
  LineColorButton->setEnabled(!follows);
  FillPattern->setEnabled(!TransparentBox->isChecked());
  ShowColor(FillColorButton, fillColor_);
  ShowColor(LineColorButton, follows ? fillColor_ : lineColor_);
}

TMCShapeProperties TfmShapeProperty::Properties() const {
  TMCShapeProperties p = start_;
  p.Brush.Color = fillColor_;
  p.Brush.Style = TransparentBox->isChecked() ? bsClear : kPatterns[std::max(0, FillPattern->currentIndex())];
  p.PenFollowsFill = EqualToFillBox->isChecked();
  p.Pen.Color = p.PenFollowsFill ? fillColor_ : lineColor_;
  p.Pen.Style = static_cast<TPenStyle>(std::max(0, LineType->currentIndex()));
  p.PenWidth = MmValue(LineWidthEdit, start_.PenWidth);
  p.RoundWidth = MmValue(RoundWidthEdit, start_.RoundWidth);
  p.RoundHeight = MmValue(RoundHeightEdit, start_.RoundHeight);
  if (StartStyle->currentIndex() >= 0) p.StartArrowStyle = kArrowStyles[StartStyle->currentIndex()];
  if (EndStyle->currentIndex() >= 0) p.EndArrowStyle = kArrowStyles[EndStyle->currentIndex()];
  p.StartArrowSize = MmValue(StartSizeEdit, start_.StartArrowSize);
  p.EndArrowSize = MmValue(EndSizeEdit, start_.EndArrowSize);
  return p;
}
