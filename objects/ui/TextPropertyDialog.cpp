/*
 * One dialog edits text labels of three kinds: tkField adds a list of data columns, tkFxLabel adds
 * a template with tokens and serial numbering, and other kinds show only the shared text settings.
 * Shared settings round-trip through fields_ as TMCTextProperties, the template settings through
 * fxFields_ as TMCFxProperties. The font and background colour live in font_ and color_, which
 * buttons change and the fields carry along through Kept. ApplyToObject uses the kind-specific
 * apply call when the object has the matching type, and otherwise the plain text one.
 */
#include "objects/ui/TextPropertyDialog.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <limits>

#include "objects/ui/ObjectEditors.h"

namespace {

// Builds a horizontal group of radio buttons whose ids are the caption indices and returns its
// button group through group; the Choice fields map those ids to values.
QGroupBox* RadioGroup(const QString& title, const QStringList& captions, QButtonGroup*& group, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QHBoxLayout(box);
  group = new QButtonGroup(box);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], box);
    group->addButton(b, i);
    layout->addWidget(b);
  }
  return box;
}

}  // namespace

QStringList TfmTextProperty::TokenItems() {
  return {QStringLiteral("Serial NO.  {SERIALNO} : 1, 2, 3, ..."), QStringLiteral("DATE1    {DATE:1} : YY-MM-DD"),
          QStringLiteral("DATE2   {DATE:2} : YYYY-MM-DD"),        QStringLiteral("DATE3    {DATE:3} : YYYY-MM-DD WEEK"),
          QStringLiteral("TIME1    {TIME:1} : HH:MM"),           QStringLiteral("TIME2    {TIME:2} : AM/PM HH:MM"),
          QStringLiteral("TIME3    {TIME:3} : HH:MM:SS")};
}

// Cuts out the first brace token, braces included: "DATE1    {DATE:1} : YY-MM-DD" gives
// "{DATE:1}". Without '{' or a following '}' the result is empty.
QString TfmTextProperty::TokenOf(const QString& item) {
  const qsizetype open = item.indexOf(QLatin1Char('{'));
  const qsizetype close = item.indexOf(QLatin1Char('}'), open);
  if (open < 0 || close < 0) return {};
  return item.mid(open, close - open + 1);
}

// Shows the first three serial numbers zero-padded to digits figures: 3 gives "Serial NO., Ex)
// 001, 002, 003, ...".
QString TfmTextProperty::SerialExample(int digits) {
  QString s = QStringLiteral("Serial NO., Ex) ");
  for (int n = 1; n <= 3; ++n) s += QString::number(n).rightJustified(digits, QLatin1Char('0')) + QStringLiteral(", ");
  return s + QStringLiteral("...");
}

// mode only matters for field labels, where emProperties selects the stored column.
TfmTextProperty::TfmTextProperty(TMCCustomLabel& object, TKind kind, int mode, QWidget* parent)
    : QDialog(parent), object_(object), kind_(kind), font_(object.Font()), color_(object.Color()) {
  setObjectName(QStringLiteral("TextProperty"));
  setWindowTitle(object.KindCaption + QStringLiteral(" property"));
  auto* main = new QVBoxLayout(this);

  if (kind_ == tkField) {
    auto* box = new QGroupBox(QStringLiteral("Field"), this);
    auto* l = new QVBoxLayout(box);
    Fields = new QListWidget(box);
    // For an object that is not TMCData, the list stays empty and ChosenField returns an empty
    // string.
    const auto* data = dynamic_cast<TMCData*>(&object);
    if (data) {
      Fields->addItems(data->SelectableColumns());
      // In emProperties mode, the stored column is matched ignoring case; otherwise, or when
      // nothing matches, the first column is selected.
      int row = -1;
      if (mode == emProperties)
        for (int i = 0; i < Fields->count(); ++i)
          if (Fields->item(i)->text().compare(data->DataField(), Qt::CaseInsensitive) == 0) row = i;
      if (row < 0 && Fields->count() > 0) row = 0;
      Fields->setCurrentRow(row);
    }
    l->addWidget(Fields);
    main->addWidget(box);
  }

  if (kind_ == tkFxLabel) {
    // fx may be null; the template controls then keep their defaults.
    auto* fx = dynamic_cast<TMCFxLabel*>(&object);
    auto* box = new QGroupBox(QStringLiteral("Contents"), this);
    auto* g = new QGridLayout(box);
    TokenList = new QComboBox(box);
    TokenList->addItems(TokenItems());
    AddButton = new QPushButton(QStringLiteral("Add"), box);
    TemplateEdit = new QLineEdit(box);
    DigitsCaption = new QLabel(QStringLiteral("Figures :"), box);
    DigitsEdit = new QSpinBox(box);
    DigitsEdit->setRange(1, 9);
    StartEdit = new QSpinBox(box);
    StartEdit->setRange(1, std::numeric_limits<int>::max());
    StepEdit = new QSpinBox(box);
    StepEdit->setRange(1, std::numeric_limits<int>::max());
    // The ranges keep what the controls show within 1 to 9 figures and from 1 on.
    using F = TMCFxProperties;
    fxFields_.Text(TemplateEdit, &F::TokenStr);
    fxFields_.Spin(DigitsEdit, &F::Digits);
    fxFields_.Spin(StartEdit, &F::StartNo);
    fxFields_.Spin(StepEdit, &F::StepNo);
    if (fx) fxFields_.Show(fx->FxProperties());
    // Created after the fields are shown, so the example uses the loaded number of figures.
    Example = new QLabel(SerialExample(DigitsEdit->value()), box);
    g->addWidget(TokenList, 0, 0, 1, 2);
    g->addWidget(AddButton, 0, 2);
    g->addWidget(TemplateEdit, 1, 0, 1, 3);
    g->addWidget(DigitsCaption, 2, 0);
    g->addWidget(DigitsEdit, 2, 1);
    g->addWidget(Example, 3, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Start No. :"), box), 4, 0);
    g->addWidget(StartEdit, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Increment :"), box), 5, 0);
    g->addWidget(StepEdit, 5, 1);
    main->addWidget(box);
    connect(AddButton, &QPushButton::clicked, this,
            [this] { TemplateEdit->setText(TemplateEdit->text() + TokenOf(TokenList->currentText())); });
    connect(TokenList, &QComboBox::currentIndexChanged, this, [this] { UpdateDigitsVisibility(); });
    connect(DigitsEdit, &QSpinBox::valueChanged, this, [this](int d) { Example->setText(SerialExample(d)); });
    // Sets the initial visibility, since currentIndexChanged does not fire for the first item.
    UpdateDigitsVisibility();
  }

  main->addWidget(RadioGroup(QStringLiteral("Alignment"),
                             {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}, Alignment,
                             this));
  main->addWidget(RadioGroup(QStringLiteral("Layout"),
                             {QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom")}, Layout, this));
  main->addWidget(RadioGroup(QStringLiteral("Word Wrap"), {QStringLiteral("Letter"), QStringLiteral("Word")}, WrapKind,
                             this));
  main->addWidget(RadioGroup(QStringLiteral("Line Spacing"), {QStringLiteral("Few"), QStringLiteral("Fix")}, WrapBase,
                             this));

  auto* options = new QGridLayout();
  TransparentBox = new QCheckBox(QStringLiteral("Transparent"), this);
  AutoSizeBox = new QCheckBox(QStringLiteral("Auto Align"), this);
  RowDistEdit = new QDoubleSpinBox(this);
  RowDistEdit->setRange(-100, 100);
  RowDistEdit->setSingleStep(0.1);
  RowDistEdit->setDecimals(1);
  options->addWidget(TransparentBox, 0, 0);
  options->addWidget(AutoSizeBox, 0, 1);
  options->addWidget(new QLabel(QStringLiteral("Line Interval (Unit : mm)"), this), 1, 0);
  options->addWidget(RowDistEdit, 1, 1);
  auto* fontButton = new QPushButton(QStringLiteral("Font..."), this);
  auto* fontColorButton = new QPushButton(QStringLiteral("Font Color..."), this);
  auto* backButton = new QPushButton(QStringLiteral("Background Color..."), this);
  options->addWidget(fontButton, 2, 0);
  options->addWidget(fontColorButton, 2, 1);
  options->addWidget(backButton, 3, 0);
  main->addLayout(options);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  main->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  using P = TMCTextProperties;
  // Button ids map to these values in order: id 0 is taLeftJustify, id 2 taRightJustify; for
  // WrapBase, id 0 stores 1 and id 1 stores 2.
  fields_.Choice(Alignment, &P::Alignment, {taLeftJustify, taCenter, taRightJustify});
  fields_.Choice(Layout, &P::Layout, {tlTop, tlCenter, tlBottom});
  fields_.Choice(WrapKind, &P::WordWrapGubun, {false, true});
  fields_.Choice(WrapBase, &P::WordWrapBase, {1, 2});
  fields_.Check(TransparentBox, &P::Transparent);
  fields_.Check(AutoSizeBox, &P::AutoSize);
  fields_.Real(RowDistEdit, &P::RowDist);
  // font_ and color_ have no control; Kept carries the members into the taken properties.
  fields_.Kept(font_, &P::Font);
  fields_.Kept(color_, &P::Color);
  fields_.Show(object.TextProperties());

  // Choosing Center or Right clears "Auto Align"; Left leaves it as it is.
  connect(Alignment, &QButtonGroup::idClicked, this, [this](int id) {
    if (id != 0) AutoSizeBox->setChecked(false);
  });
  // ChooseObjectFont edits font_ through its reference, so the return value is not needed here.
  connect(fontButton, &QPushButton::clicked, this, [this] { ChooseObjectFont(font_, this); });
  // The font colour is part of font_, not a control, so it travels with the font field.
  connect(fontColorButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ObjectColor(font_.Color), this);
    if (c.isValid()) font_.Color = mc::FromQColor(c);
  });
  connect(backButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ObjectColor(color_), this);
    if (c.isValid()) ChooseBackground(c);
  });
}

// A background colour means a background, so the transparent box is unchecked.
void TfmTextProperty::ChooseBackground(const QColor& color) {
  color_ = mc::FromQColor(color);
  TransparentBox->setChecked(false);
}

// Figures and the example apply only to {SERIALNO}; for the date and time tokens they are hidden,
// though the figures are still taken.
void TfmTextProperty::UpdateDigitsVisibility() {
  const bool serial = TokenOf(TokenList->currentText()) == QLatin1String("{SERIALNO}");
  DigitsCaption->setVisible(serial);
  DigitsEdit->setVisible(serial);
  Example->setVisible(serial);
}

// Built from a default record entirely by the registered fields, font and colour included.
TMCTextProperties TfmTextProperty::Properties() const {
  TMCTextProperties p;
  fields_.Take(p);
  return p;
}

// The text part comes from Properties(); fxFields_ then fills in template, figures, start and
// increment.
TMCFxProperties TfmTextProperty::FxProperties() const {
  TMCFxProperties p;
  p.Text = Properties();
  fxFields_.Take(p);
  return p;
}

// Empty when the dialog has no field list (not tkField) or no column is selected.
QString TfmTextProperty::ChosenField() const {
  if (!Fields || !Fields->currentItem()) return {};
  return Fields->currentItem()->text();
}

// A kind whose object lacks the matching type breaks out of the switch and falls back to applying
// the plain text properties.
void TfmTextProperty::ApplyToObject() {
  switch (kind_) {
    case tkFxLabel:
      if (auto* fx = dynamic_cast<TMCFxLabel*>(&object_)) {
        fx->ApplyFxProperties(FxProperties());
        return;
      }
      break;
    case tkField:
      if (auto* data = dynamic_cast<TMCData*>(&object_)) {
        data->ApplyFieldProperties(ChosenField(), Properties());
        return;
      }
      break;
    default:
      break;
  }
  object_.ApplyTextProperties(Properties());
}
