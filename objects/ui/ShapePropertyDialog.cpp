/*
 * Edits the fill, line, corner and arrow settings of a shape, keeping the object's settings at
 * opening in start_. The constructor builds the controls and registers in fields_ a show/take pair
 * of lambdas per setting, then shows start_ in them. Properties() copies start_ and lets
 * fields_.Take overwrite what the controls hold, so settings with no field keep their starting
 * value. The two colours live in fillColor_ and lineColor_ rather than in a control; the colour
 * buttons set them through ChooseFillColor or ChooseLineColor, and UpdateControls redraws swatches
 * and enabling after each change.
 */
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

// A millimetre spin box from 0 to maximum in 0.1 steps with one decimal; Qt clamps and rounds what
// it is given to that range and precision.
QDoubleSpinBox* MmEdit(double maximum, QWidget* parent) {
  auto* e = new QDoubleSpinBox(parent);
  e->setRange(0, maximum);
  e->setSingleStep(0.1);
  e->setDecimals(1);
  e->setSuffix(QStringLiteral(" mm"));
  return e;
}

// A length in millimetres: the edit keeps one decimal, so the stored value stays when the
// edit still shows what it was given (an untouched value must not be rounded).
void MmField(mc::TDialogFields<TMCShapeProperties>& fields, QDoubleSpinBox* e, long double TMCShapeProperties::*field) {
  // The show half records the value actually displayed in the "shown" property, after the spin box
  // has rounded or clamped it.
  fields.Field(
      [=](const TMCShapeProperties& p) {
        e->setValue(static_cast<double>(p.*field));
        e->setProperty("shown", e->value());
      },
      [=](TMCShapeProperties& p) {
        // Example: a stored width of 1.23 displays and records 1.2; if the user leaves it, 1.2
        // equals 1.2 and the field keeps 1.23. A stored 12 in the 10 mm width edit likewise shows
        // 10 but stays 12.
        if (e->value() != e->property("shown").toDouble()) p.*field = e->value();
      });
}

QComboBox* ArrowList(QWidget* parent) {
  auto* list = new QComboBox(parent);
  for (const char* caption : {"None", "Arrow", "Solid Arrow", "Circle"}) list->addItem(QString::fromLatin1(caption));
  return list;
}

// A stored style the list does not offer shows no entry and stays as it is.
void ArrowField(mc::TDialogFields<TMCShapeProperties>& fields, QComboBox* list,
                std::uint8_t TMCShapeProperties::*field) {
  fields.Field(
      [=](const TMCShapeProperties& p) {
        // Index -1 clears the list's selection, which the take half reads as "leave the stored
        // style".
        int index = -1;
        for (int i = 0; i < 4; ++i)
          if (TfmShapeProperty::kArrowStyles[i] == p.*field) index = i;
        list->setCurrentIndex(index);
      },
      [=](TMCShapeProperties& p) {
        // currentIndex() is -1 only while nothing was chosen, so an unlisted style survives the
        // dialog.
        if (list->currentIndex() >= 0) p.*field = TfmShapeProperty::kArrowStyles[list->currentIndex()];
      });
}

// Draws the colour as a 16 by 12 swatch icon on the button.
void ShowColor(QPushButton* button, mc::TColor color) {
  QPixmap swatch(16, 12);
  swatch.fill(mc::ObjectColor(color));
  button->setIcon(QIcon(swatch));
}

}  // namespace

// Same order as the ArrowList captions: None, Arrow, Solid Arrow, Circle (asEllipse).
const std::uint8_t TfmShapeProperty::kArrowStyles[4] = {asNone, asArrow, asSolidArrow, asEllipse};

TfmShapeProperty::TfmShapeProperty(TMCShape& object, QWidget* parent)
    : QDialog(parent), object_(object), start_(object.ShapeProperties()) {
  setObjectName(QStringLiteral("LineProperty"));
  setWindowTitle(object.PropertyCaption());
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
  LineWidthEdit = MmEdit(10, lineBox);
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
  RoundWidthEdit = MmEdit(100, CornerBox);
  RoundHeightEdit = MmEdit(100, CornerBox);
  corner->addWidget(new QLabel(QStringLiteral("Width :"), CornerBox), 0, 0);
  corner->addWidget(RoundWidthEdit, 0, 1);
  corner->addWidget(new QLabel(QStringLiteral("Height :"), CornerBox), 1, 0);
  corner->addWidget(RoundHeightEdit, 1, 1);
  // Corners only apply to TMCRect objects; the group is disabled otherwise, but its fields are
  // still registered and take their values back.
  CornerBox->setEnabled(dynamic_cast<TMCRect*>(&object) != nullptr);
  main->addWidget(CornerBox);

  ArrowBox = new QGroupBox(QStringLiteral("Arrow"), this);
  auto* arrow = new QGridLayout(ArrowBox);
  StartStyle = ArrowList(ArrowBox);
  StartSizeEdit = MmEdit(50, ArrowBox);
  EndStyle = ArrowList(ArrowBox);
  EndSizeEdit = MmEdit(50, ArrowBox);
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

  using P = TMCShapeProperties;
  // The fill colour has no control of its own, so the field round-trips it through fillColor_,
  // which the colour button changes.
  fields_.Field([this](const P& p) { fillColor_ = p.Brush.Color; }, [this](P& p) { p.Brush.Color = fillColor_; });
  // The fill: a clear brush is the "Transparer" box, every other style an entry of the list.
  fields_.Field(
      [this](const P& p) {
        // A style not in kPatterns, such as bsClear, selects entry 0, so unchecking "Transparer"
        // falls back to Solid.
        int pattern = 0;
        for (int i = 0; i < 7; ++i)
          if (kPatterns[i] == p.Brush.Style) pattern = i;
        FillPattern->setCurrentIndex(pattern);
        TransparentBox->setChecked(p.Brush.Style == bsClear);
      },
      [this](P& p) {
        // max(0, ...) keeps a list with no selection from indexing kPatterns at -1.
        p.Brush.Style = TransparentBox->isChecked() ? bsClear : kPatterns[std::max(0, FillPattern->currentIndex())];
      });
  // Registered before the line colour, whose take half reads p.PenFollowsFill.
  fields_.Check(EqualToFillBox, &P::PenFollowsFill);
  // The line colour: the fill's while the line follows it.
  fields_.Field([this](const P& p) { lineColor_ = p.Pen.Color; },
                [this](P& p) { p.Pen.Color = p.PenFollowsFill ? fillColor_ : lineColor_; });
  // Styles past the list are shown as its last entry, "Inside Frame"; the take half casts the
  // index straight to TPenStyle, so list order must match the enum order.
  fields_.Field([this](const P& p) { LineType->setCurrentIndex(std::min<int>(p.Pen.Style, psInsideFrame)); },
                [this](P& p) { p.Pen.Style = static_cast<TPenStyle>(std::max(0, LineType->currentIndex())); });
  MmField(fields_, LineWidthEdit, &P::PenWidth);
  MmField(fields_, RoundWidthEdit, &P::RoundWidth);
  MmField(fields_, RoundHeightEdit, &P::RoundHeight);
  ArrowField(fields_, StartStyle, &P::StartArrowStyle);
  MmField(fields_, StartSizeEdit, &P::StartArrowSize);
  ArrowField(fields_, EndStyle, &P::EndArrowStyle);
  MmField(fields_, EndSizeEdit, &P::EndArrowSize);
  // Shown before the toggled signals are connected, so loading runs no handlers; UpdateControls
  // below then draws the initial state once.
  fields_.Show(start_);

  connect(FillColorButton, &QPushButton::clicked, this, [this] {
    // getColor returns an invalid colour when cancelled, which leaves the stored colour unchanged.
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

// The chosen colour replaces fillColor_; because a colour means a fill, the clear-fill box is
// unchecked.
void TfmShapeProperty::ChooseFillColor(const QColor& color) {
  fillColor_ = mc::FromQColor(color);
  TransparentBox->setChecked(false);  // picking a fill colour means a fill
  UpdateControls();
}

void TfmShapeProperty::ChooseLineColor(const QColor& color) {
  lineColor_ = mc::FromQColor(color);
  UpdateControls();
}

// While the line follows the fill, its button is disabled and shows the fill colour, which is what
// the line colour's take half will write. The pattern list is disabled while the fill is clear.
void TfmShapeProperty::UpdateControls() {
  const bool follows = EqualToFillBox->isChecked();
  LineColorButton->setEnabled(!follows);
  FillPattern->setEnabled(!TransparentBox->isChecked());
  ShowColor(FillColorButton, fillColor_);
  ShowColor(LineColorButton, follows ? fillColor_ : lineColor_);
}

// Starting from start_ keeps every setting that has no registered field as it was when the dialog
// opened.
TMCShapeProperties TfmShapeProperty::Properties() const {
  TMCShapeProperties p = start_;
  fields_.Take(p);
  return p;
}
