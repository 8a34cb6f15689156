// SPDX-License-Identifier: GPL-2.0-or-later
#include "objects/ui/GradientPropertyDialog.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace {

// Paints a 16 by 12 swatch of the colour and sets it as the button's icon, so each colour button
// shows its current choice next to its caption.
void ShowColor(QPushButton* button, mc::TColor color) {
  QPixmap swatch(16, 12);
  swatch.fill(mc::ObjectColor(color));
  button->setIcon(QIcon(swatch));
}

}  // namespace

// The three colours are copied into members here; the colour buttons and UpdateControls work only
// on these copies, so the object itself keeps its colours until ApplyToObject writes them.
TfmGradientProperty::TfmGradientProperty(TMCGradRect& object, QWidget* parent)
    : QDialog(parent),
      object_(object),
      startColor_(object.StartColor()),
      endColor_(object.EndColor()),
      frameColor_(object.Pen.Color) {
  setObjectName(QStringLiteral("GradientProperty"));
  setWindowTitle(object.KindCaption + QStringLiteral(" property"));
  auto* main = new QVBoxLayout(this);

  auto* colours = new QGroupBox(QStringLiteral("Color"), this);
  auto* colourGrid = new QGridLayout(colours);
  StartColorButton = new QPushButton(QStringLiteral("Start Color..."), colours);
  EndColorButton = new QPushButton(QStringLiteral("End Color..."), colours);
  colourGrid->addWidget(StartColorButton, 0, 0);
  colourGrid->addWidget(EndColorButton, 0, 1);
  main->addWidget(colours);

  auto* directionBox = new QGroupBox(QStringLiteral("Direction"), this);
  auto* directionGrid = new QGridLayout(directionBox);
  // Button ids 0 to 3 follow the caption order and are cast back to TGradDirection in
  // ApplyToObject; the grid puts two per row at (i / 2, i % 2), so id 2, "Top To Bottom", lands in
  // row 1, column 0.
  Direction = new QButtonGroup(this);
  const char* captions[] = {"Left To Right", "Right To Left", "Top To Bottom", "Bottom To Top"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(QString::fromLatin1(captions[i]), directionBox);
    Direction->addButton(b, i);
    directionGrid->addWidget(b, i / 2, i % 2);
  }
  main->addWidget(directionBox);

  auto* precisionRow = new QGridLayout();
  PrecisionEdit = new QSpinBox(this);
  // setValue clamps a stored precision to 2..3000, which is why the value actually shown is
  // recorded in shownPrecision_ below.
  PrecisionEdit->setRange(2, 3000);
  precisionRow->addWidget(new QLabel(QStringLiteral("Precision :"), this), 0, 0);
  precisionRow->addWidget(PrecisionEdit, 0, 1);
  main->addLayout(precisionRow);

  auto* frameBox = new QGroupBox(QStringLiteral("Frame"), this);
  auto* frameGrid = new QGridLayout(frameBox);
  FrameBox = new QCheckBox(QStringLiteral("Frame"), frameBox);
  FrameColorButton = new QPushButton(QStringLiteral("Color..."), frameBox);
  FrameWidthEdit = new QDoubleSpinBox(frameBox);
  FrameWidthEdit->setRange(0, 10);
  FrameWidthEdit->setSingleStep(0.1);
  FrameWidthEdit->setDecimals(1);
  FrameWidthEdit->setSuffix(QStringLiteral(" mm"));
  frameGrid->addWidget(FrameBox, 0, 0);
  frameGrid->addWidget(FrameColorButton, 0, 1);
  frameGrid->addWidget(new QLabel(QStringLiteral("Width :"), frameBox), 1, 0);
  frameGrid->addWidget(FrameWidthEdit, 1, 1);
  main->addWidget(frameBox);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  main->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // A stored direction above gdBottomToTop checks the last button instead.
  Direction->button(std::min<int>(object.Direction(), gdBottomToTop))->setChecked(true);
  PrecisionEdit->setValue(object.Precision());
  FrameBox->setChecked(object.ShowFrame());
  FrameWidthEdit->setValue(static_cast<double>(object.FPenWidth));
  // Both values are read back after the spin boxes have rounded and clamped them: a stored width
  // of 0.37 shows as 0.4, and if the user leaves it alone, value() still equals shownWidth_, so
  // ApplyToObject keeps the stored 0.37.
  shownWidth_ = FrameWidthEdit->value();
  shownPrecision_ = PrecisionEdit->value();

  // Each colour button opens the colour dialog on its current choice; an invalid colour, as
  // returned on cancel, leaves the choice unchanged.
  connect(StartColorButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ObjectColor(startColor_), this);
    if (c.isValid()) ChooseStartColor(c);
  });
  connect(EndColorButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ObjectColor(endColor_), this);
    if (c.isValid()) ChooseEndColor(c);
  });
  connect(FrameColorButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ObjectColor(frameColor_), this);
    if (c.isValid()) ChooseFrameColor(c);
  });
  // The frame check box enables or disables the frame colour and width; the call below sets that
  // state and draws all three swatches before the dialog is shown.
  connect(FrameBox, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  UpdateControls();
}

// Each Choose method converts the colour into its member and redraws the swatches; nothing reaches
// the object here.
void TfmGradientProperty::ChooseStartColor(const QColor& color) {
  startColor_ = mc::FromQColor(color);
  UpdateControls();
}

void TfmGradientProperty::ChooseEndColor(const QColor& color) {
  endColor_ = mc::FromQColor(color);
  UpdateControls();
}

void TfmGradientProperty::ChooseFrameColor(const QColor& color) {
  frameColor_ = mc::FromQColor(color);
  UpdateControls();
}

// The frame controls follow the check box, and the swatches are drawn from the members.
void TfmGradientProperty::UpdateControls() {
  FrameColorButton->setEnabled(FrameBox->isChecked());
  FrameWidthEdit->setEnabled(FrameBox->isChecked());
  ShowColor(StartColorButton, startColor_);
  ShowColor(EndColorButton, endColor_);
  ShowColor(FrameColorButton, frameColor_);
}

void TfmGradientProperty::ApplyToObject() {
  object_.SetStartColor(startColor_);
  object_.SetEndColor(endColor_);
  // checkedId is -1 when no button is checked; max turns that into 0, the first direction.
  object_.SetDirection(static_cast<TGradDirection>(std::max(0, Direction->checkedId())));
  // (A stored band count outside the edit's range stays unless it is edited.)
  if (PrecisionEdit->value() != shownPrecision_) object_.SetPrecision(PrecisionEdit->value());
  object_.SetShowFrame(FrameBox->isChecked());
  // The frame colour is written even when the frame is switched off, so the chosen colour is kept
  // on the object.
  object_.Pen.Color = frameColor_;
  // The edit shows one decimal: an untouched width keeps its stored value.
  if (FrameWidthEdit->value() != shownWidth_) object_.FPenWidth = FrameWidthEdit->value();
  // Confirmed is called only after every value has been written.
  object_.Confirmed();
}
