/*
 * Builds the word art property dialog from plain Qt widgets and ties each control to one field of
 * TMCWordArtProperties through fields_. The constructor lays out the controls, registers every
 * control or kept value with fields_, fills them with Show from the object's current settings, and
 * finally sets which style box is enabled. Font and the two shadow colours live in members that
 * their buttons edit and that are registered with Kept, so Properties collects them together with
 * the widget values. ApplyToObject hands what Properties returns to the object.
 */
#include "objects/ui/WordArtPropertyDialog.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include "objects/ui/ObjectEditors.h"

namespace {

// Creates one radio button per caption in one exclusive group, with button ids 0, 1, 2 ... in
// caption order. The value lists given to fields_.Choice below follow that same order, and
// UpdateStyle relies on id 1 being the circle style.
QButtonGroup* Radios(const QStringList& captions, QBoxLayout* layout, QWidget* parent) {
  auto* group = new QButtonGroup(parent);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], parent);
    group->addButton(b, i);
    layout->addWidget(b);
  }
  return group;
}

// A 0-359 slider and spin box kept in step.
void AngleControls(QSlider*& slider, QSpinBox*& spin, QWidget* parent) {
  slider = new QSlider(Qt::Horizontal, parent);
  spin = new QSpinBox(parent);
  slider->setRange(0, 359);
  spin->setRange(0, 359);
  // Each control sets the other. The exchange stops after one round because Qt emits valueChanged
  // only when the value actually changes.
  QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
  QObject::connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
}

// Folds any integer into 0..359: -30 gives (-30 + 360) % 360 = 330, and 725 gives 5. The three
// angle fields hand it to fields_.Spin, matching the 0..359 range of their controls.
int Degrees(int v) { return ((v % 360) + 360) % 360; }

}  // namespace

// The font and the shadow colours are copied into members so that the buttons edit working copies.
// The object itself changes only through ApplyToObject.
TfmWordArtProperty::TfmWordArtProperty(TMCWordArt& object, QWidget* parent)
    : QDialog(parent),
      object_(object),
      font_(object.Font()),
      shadowColor_(object.Art.ShadowColor),
      shadow3DColor_(object.Art.Shadow3DColor) {
  setObjectName(QStringLiteral("WordartProperty"));
  setWindowTitle(QStringLiteral("Wordart Property"));
  auto* main = new QVBoxLayout(this);

  auto* captionRow = new QHBoxLayout();
  captionRow->addWidget(new QLabel(QStringLiteral("Caption :"), this));
  CaptionEdit = new QLineEdit(this);
  captionRow->addWidget(CaptionEdit);
  auto* fontButton = new QPushButton(QStringLiteral("Font..."), this);
  auto* fontColorButton = new QPushButton(QStringLiteral("Font Color..."), this);
  captionRow->addWidget(fontButton);
  captionRow->addWidget(fontColorButton);
  main->addLayout(captionRow);

  auto* styleBox = new QGroupBox(QStringLiteral("Style"), this);
  auto* styleLayout = new QHBoxLayout(styleBox);
  Style = Radios({QStringLiteral("Normal"), QStringLiteral("Circle(CD Label)")}, styleLayout, styleBox);
  main->addWidget(styleBox);

  NormalBox = new QGroupBox(QStringLiteral("Normal"), this);
  auto* normal = new QGridLayout(NormalBox);
  AngleControls(AngleSlider, AngleEdit, NormalBox);
  normal->addWidget(new QLabel(QStringLiteral("Angle :"), NormalBox), 0, 0);
  normal->addWidget(AngleSlider, 0, 1);
  normal->addWidget(AngleEdit, 0, 2);
  auto* alignRow = new QHBoxLayout();
  Alignment = Radios({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}, alignRow, NormalBox);
  normal->addLayout(alignRow, 1, 0, 1, 3);
  main->addWidget(NormalBox);

  CircleBox = new QGroupBox(QStringLiteral("Circle"), this);
  auto* circle = new QGridLayout(CircleBox);
  AngleControls(RotateSlider, RotateEdit, CircleBox);
  circle->addWidget(new QLabel(QStringLiteral("Rotation :"), CircleBox), 0, 0);
  circle->addWidget(RotateSlider, 0, 1);
  circle->addWidget(RotateEdit, 0, 2);
  auto* dirRow = new QHBoxLayout();
  Direction = Radios({QStringLiteral("CW"), QStringLiteral("CCW")}, dirRow, CircleBox);
  GuideBox = new QCheckBox(QStringLiteral("Guide"), CircleBox);
  dirRow->addWidget(GuideBox);
  circle->addLayout(dirRow, 1, 0, 1, 3);
  main->addWidget(CircleBox);

  auto* shadowBox = new QGroupBox(QStringLiteral("Shadow"), this);
  auto* shadow = new QGridLayout(shadowBox);
  ShadowBox = new QCheckBox(QStringLiteral("Shadow"), shadowBox);
  ShadowAngleEdit = new QSpinBox(shadowBox);
  ShadowAngleEdit->setRange(0, 359);
  ShadowDistanceEdit = new QDoubleSpinBox(shadowBox);
  ShadowDistanceEdit->setRange(0.1, 300);
  ShadowDistanceEdit->setSingleStep(0.1);
  ShadowDistanceEdit->setDecimals(1);
  auto* shadowColorButton = new QPushButton(QStringLiteral("Color..."), shadowBox);
  Shadow3DBox = new QCheckBox(QStringLiteral("3D Shadow"), shadowBox);
  auto* shadow3DColorButton = new QPushButton(QStringLiteral("Color..."), shadowBox);
  StepsEdit = new QSpinBox(shadowBox);
  StepsEdit->setRange(3, 3000);
  shadow->addWidget(ShadowBox, 0, 0);
  shadow->addWidget(new QLabel(QStringLiteral("Angle :"), shadowBox), 0, 1);
  shadow->addWidget(ShadowAngleEdit, 0, 2);
  shadow->addWidget(new QLabel(QStringLiteral("Distance :"), shadowBox), 1, 1);
  shadow->addWidget(ShadowDistanceEdit, 1, 2);
  shadow->addWidget(shadowColorButton, 0, 3);
  shadow->addWidget(Shadow3DBox, 2, 0);
  shadow->addWidget(new QLabel(QStringLiteral("Precision :"), shadowBox), 2, 1);
  shadow->addWidget(StepsEdit, 2, 2);
  shadow->addWidget(shadow3DColorButton, 2, 3);
  main->addWidget(shadowBox);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  main->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  using P = TMCWordArtProperties;
  // Every field is registered before the Show call at the end, so Show and Take both work over the
  // full list.
  fields_.Text(CaptionEdit, &P::Caption);
  fields_.Choice(Style, &P::WordartType, {wtLine, wtArc});
  fields_.Kept(font_, &P::Font);
  fields_.Spin(AngleEdit, &P::Angle, Degrees);
  fields_.Choice(Alignment, &P::Alignment, {taLeftJustify, taCenter, taRightJustify});
  fields_.Spin(RotateEdit, &P::RotateAngle, Degrees);
  fields_.Choice(Direction, &P::ArcDirection, {adCW, adCCW});
  fields_.Check(GuideBox, &P::ShowGuide);
  fields_.Check(ShadowBox, &P::ShowShadow);
  fields_.Spin(ShadowAngleEdit, &P::ShadowAngle, Degrees);
  fields_.Real(ShadowDistanceEdit, &P::ShadowDistance);
  fields_.Kept(shadowColor_, &P::ShadowColor);
  fields_.Check(Shadow3DBox, &P::Shadow3D);
  fields_.Kept(shadow3DColor_, &P::Shadow3DColor);
  fields_.Spin(StepsEdit, &P::Total3DStep);
  fields_.Show(object.WordArtProperties());

  connect(Style, &QButtonGroup::idClicked, this, [this] { UpdateStyle(); });
  // ChooseObjectFont edits font_ in place. The choice reaches the object only through the Kept
  // registration, when Properties is taken.
  connect(fontButton, &QPushButton::clicked, this, [this] { ChooseObjectFont(font_, this); });
  connect(fontColorButton, &QPushButton::clicked, this, [this] {
    // A cancelled colour dialog returns an invalid colour, which leaves the kept value unchanged.
    // The two shadow colour buttons below follow the same rule.
    const QColor c = QColorDialog::getColor(mc::ObjectColor(font_.Color), this);
    if (c.isValid()) font_.Color = mc::FromQColor(c);
  });
  connect(shadowColorButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ObjectColor(shadowColor_), this);
    if (c.isValid()) shadowColor_ = mc::FromQColor(c);
  });
  connect(shadow3DColorButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ObjectColor(shadow3DColor_), this);
    if (c.isValid()) shadow3DColor_ = mc::FromQColor(c);
  });
  // idClicked fires only on user clicks, not on the check that Show sets programmatically, so the
  // enabled state for the loaded style is set here once.
  UpdateStyle();
}

void TfmWordArtProperty::UpdateStyle() {
  // Only id 1, the circle style, enables the circle box. With no button checked the id is -1, and
  // the normal box stays enabled.
  const bool arc = Style->checkedId() == 1;
  NormalBox->setEnabled(!arc);
  CircleBox->setEnabled(arc);
}

TMCWordArtProperties TfmWordArtProperty::Properties() const {
  // Starting from the object's own settings keeps any field that has no control. Take then
  // overwrites each registered field.
  TMCWordArtProperties p = object_.WordArtProperties();
  fields_.Take(p);
  return p;
}
