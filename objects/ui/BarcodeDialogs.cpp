/*
 * Builds the property dialogs of the linear, postal and 2D barcode objects and registers them with
 * the editor registry under their captions. Each dialog copies the object's settings when it is
 * built. Most settings are bound to controls through a dialog-fields table, which shows them once
 * and reads them back; the colours, font and data source are held in the dialog's own members. The
 * linear dialog derives its contents text from the chosen data source and redraws a preview on
 * every control change by reading its settings back and encoding them. The object changes only
 * when the registered editor sees the dialog accepted and calls ApplyToObject.
 */
#include "objects/ui/BarcodeDialogs.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "base/Editors.h"
#include "base/Messages.h"
#include "barcode/Datamatrix.h"
#include "objects/MCDataSet.h"
#include "objects/ui/ObjectEditors.h"

namespace {

// Each dialog is parented on the application's active window; with no active window Qt returns
// null and the dialog opens as a top-level window.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// Shows a colour on a button as a 16 x 12 pixel swatch icon; it is called again after each colour
// choice so the button keeps up with the value the dialog holds.
void ShowColor(QPushButton* button, mc::TColor color) {
  QPixmap swatch(16, 12);
  swatch.fill(mc::ToQColor(color));
  button->setIcon(QIcon(swatch));
}

// Qt clamps typed values into [min, max], both ends included.
QSpinBox* Spin(QWidget* parent, int min, int max) {
  auto* s = new QSpinBox(parent);
  s->setRange(min, max);
  return s;
}

// The column list of a data-source part: the selectable columns with the bound one chosen, or,
// while the data set is closed, the bound column's name alone (disabled).
void FillColumns(QComboBox* box, const TmcFieldDataLink& link, const QString& field) {
  const QStringList columns = BarcodeColumns(link);
  // With no columns the box holds at most the bound name and is disabled, so the saved binding
  // stays visible but cannot be changed.
  if (columns.isEmpty()) {
    if (!field.isEmpty()) box->addItem(field);
    box->setEnabled(false);
    return;
  }
  box->addItems(columns);
  // Qt::MatchFixedString compares without case, so a bound "name" selects a column "NAME"; a name
  // that is not in the list falls back to the first column rather than to no selection.
  const int i = box->findText(field, Qt::MatchFixedString);
  box->setCurrentIndex(i >= 0 ? i : 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// "Barcode Property"

TfmBarcodeProperty::TfmBarcodeProperty(TMCBarcode& object, int mode, QWidget* parent)
    : QDialog(parent), object_(object), shown_(object.Settings) {
  setObjectName(QStringLiteral("BarcodeProperty"));
  setWindowTitle(QStringLiteral("Barcode Property"));
  // In create mode the shown settings get a sample text. The symbology becomes EAN-13 only when
  // the new object has no text of its own and uses direct input, so an object created with other
  // settings keeps its symbology.
  if (mode == emCreate) {
    shown_.BarcodeText = QStringLiteral("9771210107001");
    if (object.Settings.BarcodeText.isEmpty() && object.Settings.DataGubun == dgFixed)
      shown_.Symbology = mc::linear::bcEan13;
  }
  auto* main = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  SymbologyBox = new QComboBox(this);
  // Items are added in symbology order from 0 to kSymbologyCount - 1, so a combo index equals the
  // symbology value that the Index binding below reads and writes.
  for (int i = 0; i < mc::linear::kSymbologyCount; ++i) SymbologyBox->addItem(mc::linear::SymbologyCaption(i));
  TextEdit = new QLineEdit(this);
  form->addRow(QStringLiteral("Barcode :"), SymbologyBox);
  form->addRow(QStringLiteral("Contents :"), TextEdit);
  ShowTextBox = new QCheckBox(this);
  form->addRow(QStringLiteral("Show contents :"), ShowTextBox);
  TransparentBox = new QCheckBox(this);
  form->addRow(QStringLiteral("Transparent :"), TransparentBox);
  AngleBox = new QComboBox(this);
  // The four angles go in steps of 90 in order, which keeps index = angle / 90 for the angle
  // binding below.
  AngleBox->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
  form->addRow(QStringLiteral("Rotate Barcode :"), AngleBox);
  StartStopBox = new QCheckBox(this);
  form->addRow(QStringLiteral("Start End Line Indication :"), StartStopBox);
  BackColorButton = new QPushButton(QStringLiteral("Background..."), this);
  BarColorButton = new QPushButton(QStringLiteral("Bar..."), this);
  FontButton = new QPushButton(QStringLiteral("Font..."), this);
  auto* styleRow = new QHBoxLayout();
  styleRow->addWidget(BackColorButton);
  styleRow->addWidget(BarColorButton);
  styleRow->addWidget(FontButton);
  form->addRow(styleRow);
  main->addLayout(form);

  auto* source = new QGroupBox(QStringLiteral("Data"), this);
  auto* grid = new QGridLayout(source);
  DirectInput = new QRadioButton(QStringLiteral("Direct Input"), source);
  FieldConnect = new QRadioButton(QStringLiteral("Field Connect"), source);
  SerialNo = new QRadioButton(QStringLiteral("Serial No."), source);
  FieldBox = new QComboBox(source);
  PrefixEdit = new QLineEdit(source);
  SuffixEdit = new QLineEdit(source);
  // Serial start, end and step are reals in ±1e12, shown to three decimals.
  auto number = [source] {
    auto* e = new QDoubleSpinBox(source);
    e->setRange(-1e12, 1e12);
    e->setDecimals(3);
    return e;
  };
  StartEdit = number();
  EndEdit = number();
  StepEdit = number();
  // Number of serial digits, from 1 to 8.
  WidthEdit = Spin(source, 1, 8);
  PaddingBox = new QCheckBox(QStringLiteral("Fill the blanks before figures with '0'"), source);
  grid->addWidget(DirectInput, 0, 0);
  grid->addWidget(FieldConnect, 1, 0);
  grid->addWidget(FieldBox, 1, 1, 1, 3);
  grid->addWidget(SerialNo, 2, 0);
  grid->addWidget(new QLabel(QStringLiteral("Header :"), source), 3, 0);
  grid->addWidget(PrefixEdit, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Footer :"), source), 3, 2);
  grid->addWidget(SuffixEdit, 3, 3);
  grid->addWidget(new QLabel(QStringLiteral("Start :"), source), 4, 0);
  grid->addWidget(StartEdit, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("End :"), source), 4, 2);
  grid->addWidget(EndEdit, 4, 3);
  grid->addWidget(new QLabel(QStringLiteral("Step :"), source), 5, 0);
  grid->addWidget(StepEdit, 5, 1);
  grid->addWidget(new QLabel(QStringLiteral("Serial number digit :"), source), 5, 2);
  grid->addWidget(WidthEdit, 5, 3);
  grid->addWidget(PaddingBox, 6, 0, 1, 4);
  main->addWidget(source);

  // The settings with their controls, shown now and read back by Settings(); the data source
  // (direct input, a column, a serial number) follows below.
  using S = TMCBarcodeSettings;
  fields_.Index(SymbologyBox, &S::Symbology);
  fields_.Text(TextEdit, &S::BarcodeText);
  fields_.Check(ShowTextBox, &S::ShowText);
  fields_.Check(TransparentBox, &S::BarTransparent);
  // Angles convert through 90: a BarAngle of 270 shows index 3, and index 2 reads back as 180.
  fields_.Field([this](const S& t) { AngleBox->setCurrentIndex(t.BarAngle / 90); },
                [this](S& t) { t.BarAngle = AngleBox->currentIndex() * 90; });
  fields_.Check(StartStopBox, &S::StartStopLines);
  fields_.Text(PrefixEdit, &S::SerialPrefix);
  fields_.Text(SuffixEdit, &S::SerialSuffix);
  fields_.Real(StartEdit, &S::SerialStart);
  // The end is never before the start.
  fields_.Field([this](const S& t) { EndEdit->setValue(static_cast<double>(t.SerialEnd)); },
                [this](S& t) { t.SerialEnd = std::max(EndEdit->value(), StartEdit->value()); });
  fields_.Real(StepEdit, &S::SerialStep);
  fields_.Spin(WidthEdit, &S::NumberWidth);
  fields_.Check(PaddingBox, &S::ZeroPadding);
  // The controls are filled here, before any of the change handlers below are connected, so
  // filling them draws no preview; the SourceChanged call at the end draws the first one.
  fields_.Show(shown_);

  // Without a data source there is nothing to connect to.
  const bool hasSource = object.DataLink().DataSet() != nullptr;
  // Runs even without a data source; the box then lists only the bound name.
  FillColumns(FieldBox, object.DataLink(), shown_.DataField);
  FieldConnect->setEnabled(hasSource);
  // An object bound to a column opens on direct input when it has no data set.
  if (!hasSource || shown_.DataGubun == dgFixed) DirectInput->setChecked(true);
  else if (shown_.DataGubun == dgField) FieldConnect->setChecked(true);
  else SerialNo->setChecked(true);
  // A serial source needs no data set, so it is selected again even when the check above fell back
  // to direct input for lack of one.
  if (shown_.DataGubun == dgSerial) SerialNo->setChecked(true);

  Preview = new QLabel(this);
  Preview->setObjectName(QStringLiteral("BarcodePreview"));
  Preview->setMinimumSize(268, 100);
  Preview->setAlignment(Qt::AlignCenter);
  Preview->setWordWrap(true);
  main->addWidget(Preview);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  main->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  ShowColor(BackColorButton, shown_.BarBackColor);
  ShowColor(BarColorButton, shown_.BarLinesColor);
  connect(BackColorButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ToQColor(shown_.BarBackColor), this);
    if (c.isValid()) ChooseBackColor(mc::FromQColor(c));
  });
  connect(BarColorButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ToQColor(shown_.BarLinesColor), this);
    if (c.isValid()) ChooseBarColor(mc::FromQColor(c));
  });
  connect(FontButton, &QPushButton::clicked, this, [this] {
    TMCFont f = shown_.BarFont;
    if (ChooseObjectFont(f, this)) ChooseFont(f);
  });
  auto refresh = [this] { UpdatePreview(); };
  // An ISSN shows its first 7 characters (8 with a "-") and the add-on after a blank.
  connect(SymbologyBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    // For "1234-5679 05" the dash keeps 8 characters, "1234-567", and the add-on after the first
    // blank is appended, giving "1234-567 05"; without a dash, "12345679 05" becomes "1234567 05".
    // The text is trimmed only under direct input, because the other sources write the text
    // themselves.
    if (index == mc::linear::bcISSN && DirectInput->isChecked()) {
      const QString t = TextEdit->text();
      const qsizetype blank = t.indexOf(u' ');
      QString shown = t.left(t.contains(u'-') ? 8 : 7);
      if (blank >= 0) shown += u' ' + t.mid(blank + 1);
      // Setting the text fires textChanged, which draws one extra preview before the call below.
      TextEdit->setText(shown);
    }
    UpdatePreview();
  });
  connect(TextEdit, &QLineEdit::textChanged, this, refresh);
  for (QCheckBox* b : {ShowTextBox, TransparentBox, StartStopBox, PaddingBox})
    connect(b, &QCheckBox::toggled, this, refresh);
  connect(AngleBox, &QComboBox::currentIndexChanged, this, refresh);
  // Every source control goes through SourceChanged, so the contents text is derived before the
  // preview is drawn. The end box is not connected, because the serial text is made from the start
  // alone.
  for (QRadioButton* b : {DirectInput, FieldConnect, SerialNo})
    connect(b, &QRadioButton::toggled, this, [this] { SourceChanged(); });
  connect(FieldBox, &QComboBox::currentIndexChanged, this, [this] { SourceChanged(); });
  for (QLineEdit* e : {PrefixEdit, SuffixEdit}) connect(e, &QLineEdit::textChanged, this, [this] { SourceChanged(); });
  for (QDoubleSpinBox* e : {StartEdit, StepEdit})
    connect(e, &QDoubleSpinBox::valueChanged, this, [this] { SourceChanged(); });
  connect(WidthEdit, &QSpinBox::valueChanged, this, [this] { SourceChanged(); });
  // Sets the first contents text, the read-only state and the preview from the values just shown.
  SourceChanged();
}

// The colours and the font have no control binding; they live in shown_, which Settings copies
// from. Each choice therefore updates shown_ and redraws the preview.
void TfmBarcodeProperty::ChooseBackColor(mc::TColor c) {
  shown_.BarBackColor = c;
  ShowColor(BackColorButton, c);
  UpdatePreview();
}

void TfmBarcodeProperty::ChooseBarColor(mc::TColor c) {
  shown_.BarLinesColor = c;
  ShowColor(BarColorButton, c);
  UpdatePreview();
}

void TfmBarcodeProperty::ChooseFont(const TMCFont& font) {
  shown_.BarFont = font;
  UpdatePreview();
}

// A column choice shows the current record's value; serial edits show the formatted start value.
void TfmBarcodeProperty::SourceChanged() {
  // The end follows the start upward in the controls as well, so raising the start past the end
  // moves the end with it.
  if (EndEdit->value() < StartEdit->value()) EndEdit->setValue(StartEdit->value());
  if (FieldConnect->isChecked()) {
    TmcDataSet* data = object_.DataLink().DataSet();
    const QString field = FieldBox->currentText();
    // The record's value is copied only when the data set is open and has the column; otherwise
    // the text stays as it was.
    if (data && data->Active() && data->HasColumn(field)) TextEdit->setText(data->DisplayText(field));
  } else if (SerialNo->isChecked()) {
    // The serial text shows only the first number: prefix, start value in the chosen width, then
    // suffix.
    TextEdit->setText(TMCBarcode::SerialText(PrefixEdit->text(), StartEdit->value(), WidthEdit->value(),
                                             PaddingBox->isChecked(), SuffixEdit->text()));
  }
  // Only direct input lets the user type, because the other sources overwrite the text on every
  // change.
  TextEdit->setReadOnly(!DirectInput->isChecked());
  UpdatePreview();
}

TMCBarcodeSettings TfmBarcodeProperty::Settings() const {
  // Starting from shown_ carries over the colours, font and bound column name, which have no
  // control binding; Take then overwrites every bound setting from its control.
  TMCBarcodeSettings s = shown_;
  fields_.Take(s);
  // When neither field nor serial is checked, the source is direct input. The column name is
  // replaced only for a field source, so the other sources keep the last bound column.
  s.DataGubun = FieldConnect->isChecked() ? dgField : SerialNo->isChecked() ? dgSerial : dgFixed;
  if (s.DataGubun == dgField) s.DataField = FieldBox->currentText();
  return s;
}

void TfmBarcodeProperty::UpdatePreview() {
  // The preview is built from Settings, so it encodes exactly what ApplyToObject would write.
  const TMCBarcodeSettings s = Settings();
  mc::linear::TLinearOptions o;
  o.Symbology = s.Symbology;
  o.Text = s.BarcodeText;
  o.ShowText = s.ShowText;
  o.StartStopLines = s.StartStopLines;
  const mc::linear::TLinearSymbol symbol = mc::linear::EncodeLinear(o);
  const QSize size = mc::linear::PreviewSize(s.Symbology, s.BarAngle);
  // The label widens to the symbol's preview size, up to 654 pixels; an 800-pixel preview asks for
  // 654.
  Preview->setMinimumWidth(std::min(size.width(), 654));
  if (!symbol.Ok()) {
    // A failed encoding replaces the picture with the encoder's message, or with a generic one
    // when the encoder gives none. PreviewError reports the same text until an encoding succeeds.
    previewError_ = symbol.Error.isEmpty() ? QStringLiteral("The text cannot be encoded") : symbol.Error;
    Preview->setPixmap(QPixmap());
    Preview->setText(previewError_);
    return;
  }
  previewError_.clear();
  // A scratch barcode holds the settings so that its Style() supplies the colours and font for
  // painting, without touching the edited object.
  TMCBarcode scratch;
  scratch.Settings = s;
  QPixmap pixmap(size);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  mc::linear::PaintLinear(p, symbol, QRectF(QPointF(0, 0), QSizeF(size)), scratch.Style());
  p.end();
  Preview->setPixmap(pixmap);
}

bool TfmBarcodeProperty::ApplyToObject() {
  object_.ApplySettings(Settings());
  // Success is judged by the picture the object renders from the new settings: a null picture
  // means the text gave no symbol, and the registered editor passes that false on.
  return !object_.Picture().isNull();
}

// ---------------------------------------------------------------------------
// Postal barcode

TfmZipBarcodeProperty::TfmZipBarcodeProperty(TMCZipBarcode& object, QWidget* parent)
    : QDialog(parent), object_(object), back_(object.BackColor), bar_(object.BarColor) {
  setObjectName(QStringLiteral("ZipBarcodeProperty"));
  setWindowTitle(QStringLiteral("우편번호 바코드 등록정보"));
  auto* main = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  ContentEdit = new QLineEdit(this);
  // The mask takes six digits around a fixed dash; the stored code "123456" shows as "123-456"
  // because the dash is inserted after the third character.
  ContentEdit->setInputMask(QStringLiteral("999-999"));
  const QString zip = object.ZipCode();
  ContentEdit->setText(zip.left(3) + u'-' + zip.mid(3));
  form->addRow(QStringLiteral("내용:"), ContentEdit);
  DirectInput = new QRadioButton(QStringLiteral("직접입력"), this);
  FieldConnect = new QRadioButton(QStringLiteral("필드연결"), this);
  FieldBox = new QComboBox(this);
  // This list leaves out the system columns under their Korean captions as well.
  FillColumns(FieldBox, object.DataLink(), object.DataField);
  // Each caption is removed only when findText finds it; a missing caption returns -1 and is
  // skipped.
  for (const char* hidden : {"선택", "그룹일련번호", "구성원일련번호"}) {
    const int i = FieldBox->findText(QString::fromUtf8(hidden));
    if (i >= 0) FieldBox->removeItem(i);
  }
  // Field connection is selected only when the object uses it and a data set exists; otherwise
  // direct input is selected.
  FieldConnect->setEnabled(object.DataLink().DataSet() != nullptr);
  (object.DataGubun == dgField && FieldConnect->isEnabled() ? FieldConnect : DirectInput)->setChecked(true);
  form->addRow(DirectInput);
  form->addRow(FieldConnect);
  form->addRow(QStringLiteral("필드:"), FieldBox);
  BackColorButton = new QPushButton(this);
  BarColorButton = new QPushButton(this);
  ShowColor(BackColorButton, back_);
  ShowColor(BarColorButton, bar_);
  form->addRow(QStringLiteral("배경색:"), BackColorButton);
  form->addRow(QStringLiteral("바코드 색:"), BarColorButton);
  TransparentBox = new QCheckBox(QStringLiteral("배경화면 투명"), this);
  TransparentBox->setChecked(object.Transparent);
  form->addRow(TransparentBox);
  main->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  main->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Colour choices change only back_ and bar_; the object receives them in ApplyToObject, so
  // Cancel leaves it untouched.
  connect(BackColorButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ToQColor(back_), this);
    if (c.isValid()) {
      back_ = mc::FromQColor(c);
      ShowColor(BackColorButton, back_);
    }
  });
  connect(BarColorButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(mc::ToQColor(bar_), this);
    if (c.isValid()) {
      bar_ = mc::FromQColor(c);
      ShowColor(BarColorButton, bar_);
    }
  });
}

// Writes every setting back, with the code passed as the masked text including its dash. The bound
// column changes only for a field source, so switching to direct input keeps the earlier column
// name on the object.
void TfmZipBarcodeProperty::ApplyToObject() {
  object_.BackColor = back_;
  object_.BarColor = bar_;
  object_.Transparent = TransparentBox->isChecked();
  object_.SetZipCode(ContentEdit->text());
  if (FieldConnect->isChecked()) {
    object_.DataField = FieldBox->currentText();
    object_.SetDataGubun(dgField);
  } else {
    object_.SetDataGubun(dgFixed);
  }
}

// ---------------------------------------------------------------------------
// 2D barcode

Tfm2DBarcodeProperty::Tfm2DBarcodeProperty(TMC2DBarcode& object, int mode, QWidget* parent)
    : QDialog(parent), object_(object), base_(object.Settings) {
  setObjectName(QStringLiteral("Barcode2DProperty"));
  setWindowTitle(QStringLiteral("2D 바코드 등록정보"));
  const TMC2DSettings& s = base_;
  auto* main = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  // The four pages follow one order: PDF417, MicroPDF417, Datamatrix, Maxicode. Index k names the
  // same kind in Content, FitSize, the tab index and the Kind that Settings writes.
  const QString texts[4] = {s.PDF417.Code, s.MicroPDF417.Code, s.Datamatrix.Code, s.Maxicode.Data};
  const char* names[4] = {"PDF417", "Macro PDF417", "Datamatrix", "Maxicode"};
  QFormLayout* forms[4];
  for (int k = 0; k < 4; ++k) {
    auto* page = new QWidget(Pages);
    forms[k] = new QFormLayout(page);
    Content[k] = new QPlainTextEdit(page);
    QString text = texts[k];
    // Only in create mode does an empty content get the kind's default text; an object being
    // edited keeps its empty content.
    if (mode == emCreate && text.isEmpty()) text = TMC2DBarcode::DefaultText(k);
    Content[k]->setPlainText(text);
    forms[k]->addRow(QStringLiteral("내용:"), Content[k]);
    FitSize[k] = new QCheckBox(page);
    forms[k]->addRow(QStringLiteral("크기 자동맞춤:"), FitSize[k]);
    Pages->addTab(page, QString::fromLatin1(names[k]));
  }
  auto modes = [](QWidget* parent, const QStringList& items) {
    auto* b = new QComboBox(parent);
    b->addItems(items);
    return b;
  };
  const QStringList pdfModes = {QStringLiteral("BINARY"), QStringLiteral("TEXT"), QStringLiteral("NUMERIC")};
  QWidget* p0 = Pages->widget(0);
  PdfMode = modes(p0, pdfModes);
  PdfECLevel = Spin(p0, 0, 8);
  PdfTruncated = new QCheckBox(p0);
  PdfRows = Spin(p0, 0, 90);
  PdfColumns = Spin(p0, 0, 40);
  PdfModuleWidth = Spin(p0, 1, 100);
  PdfModuleHeight = Spin(p0, 1, 100);
  forms[0]->addRow(QStringLiteral("Mode:"), PdfMode);
  forms[0]->addRow(QStringLiteral("EC Level:"), PdfECLevel);
  forms[0]->addRow(QStringLiteral("Truncated:"), PdfTruncated);
  forms[0]->addRow(QStringLiteral("Rows:"), PdfRows);
  forms[0]->addRow(QStringLiteral("Columns:"), PdfColumns);
  forms[0]->addRow(QStringLiteral("Module width:"), PdfModuleWidth);
  forms[0]->addRow(QStringLiteral("Module height:"), PdfModuleHeight);

  QWidget* p1 = Pages->widget(1);
  MicroMode = modes(p1, pdfModes);
  QStringList formats;
  // Micro formats are listed by column count, then by rows. The 6, 7, 10 and 11 row choices give
  // 34 entries, so index 0 is "1 X 11" and index 6 is "2 X 8"; the Format binding stores this
  // index.
  for (int columns : {1, 2, 3, 4}) {
    static const std::vector<std::vector<int>> rows = {{11, 14, 17, 20, 24, 28},
                                                       {8, 11, 14, 17, 20, 23, 26},
                                                       {6, 8, 10, 12, 15, 20, 26, 32, 38, 44},
                                                       {4, 6, 8, 10, 12, 15, 20, 26, 32, 38, 44}};
    for (int r : rows[columns - 1]) formats << QStringLiteral("%1 X %2").arg(columns).arg(r);
  }
  MicroFormat = modes(p1, formats);
  MicroModuleWidth = Spin(p1, 1, 100);
  MicroModuleHeight = Spin(p1, 1, 100);
  forms[1]->addRow(QStringLiteral("Mode:"), MicroMode);
  forms[1]->addRow(QStringLiteral("Format:"), MicroFormat);
  forms[1]->addRow(QStringLiteral("Module width:"), MicroModuleWidth);
  forms[1]->addRow(QStringLiteral("Module height:"), MicroModuleHeight);

  QWidget* p2 = Pages->widget(2);
  DmTilde = new QCheckBox(p2);
  DmEncoding = modes(p2, {QStringLiteral("ASCII"), QStringLiteral("C40"), QStringLiteral("TEXT"),
                          QStringLiteral("BASE256"), QStringLiteral("NONE"), QStringLiteral("AUTO")});
  QStringList dmFormats = {QStringLiteral("AUTO")};
  // AUTO sits at index 0 and format f at index f, for f from 1 to 30, so the combo index equals
  // the TFormat value that the Format binding stores.
  for (int f = 1; f <= 30; ++f) dmFormats << TDatamatrix::FormatName(static_cast<TFormat>(f));
  DmFormat = modes(p2, dmFormats);
  DmPixelsDot = Spin(p2, 1, 100);
  DmMargin = Spin(p2, 0, 1000);
  forms[2]->addRow(QStringLiteral("Process tilde:"), DmTilde);
  forms[2]->addRow(QStringLiteral("Encoding:"), DmEncoding);
  forms[2]->addRow(QStringLiteral("Format:"), DmFormat);
  forms[2]->addRow(QStringLiteral("Pixels per dot:"), DmPixelsDot);
  forms[2]->addRow(QStringLiteral("Margin:"), DmMargin);

  QWidget* p3 = Pages->widget(3);
  MaxiMode = Spin(p3, 2, 6);
  MaxiResolution = Spin(p3, 50, 1200);
  MaxiCount = Spin(p3, 1, 8);
  MaxiPosition = Spin(p3, 1, 8);
  MaxiCountry = new QLineEdit(p3);
  MaxiZip = new QLineEdit(p3);
  MaxiService = new QLineEdit(p3);
  MaxiTilde = new QCheckBox(p3);
  forms[3]->addRow(QStringLiteral("Mode:"), MaxiMode);
  forms[3]->addRow(QStringLiteral("Resolution:"), MaxiResolution);
  forms[3]->addRow(QStringLiteral("Number of codes:"), MaxiCount);
  forms[3]->addRow(QStringLiteral("Position:"), MaxiPosition);
  forms[3]->addRow(QStringLiteral("Country:"), MaxiCountry);
  forms[3]->addRow(QStringLiteral("Postal code:"), MaxiZip);
  forms[3]->addRow(QStringLiteral("Service class:"), MaxiService);
  forms[3]->addRow(QStringLiteral("Process tilde:"), MaxiTilde);
  // A Kind above 3 opens on the last page.
  Pages->setCurrentIndex(std::min<int>(s.Kind, 3));
  main->addWidget(Pages);
  // Every kind's options with their controls, shown now and read back by Settings().
  for (int k = 0; k < 4; ++k) fields_.Check(FitSize[k], [k](auto& t) -> auto& { return t.FitSize[k]; });
  fields_.Index(PdfMode, [](auto& t) -> auto& { return t.PDF417.Mode; });
  fields_.Spin(PdfECLevel, [](auto& t) -> auto& { return t.PDF417.ECLevel; });
  fields_.Check(PdfTruncated, [](auto& t) -> auto& { return t.PDF417.Truncated; });
  fields_.Spin(PdfRows, [](auto& t) -> auto& { return t.PDF417.Rows; });
  fields_.Spin(PdfColumns, [](auto& t) -> auto& { return t.PDF417.Columns; });
  fields_.Spin(PdfModuleWidth, [](auto& t) -> auto& { return t.PDF417.ModuleWidth; });
  fields_.Spin(PdfModuleHeight, [](auto& t) -> auto& { return t.PDF417.ModuleHeight; });
  fields_.Index(MicroMode, [](auto& t) -> auto& { return t.MicroPDF417.Mode; });
  fields_.Index(MicroFormat, [](auto& t) -> auto& { return t.MicroPDF417.Format; });
  fields_.Spin(MicroModuleWidth, [](auto& t) -> auto& { return t.MicroPDF417.ModuleWidth; });
  fields_.Spin(MicroModuleHeight, [](auto& t) -> auto& { return t.MicroPDF417.ModuleHeight; });
  fields_.Check(DmTilde, [](auto& t) -> auto& { return t.Datamatrix.ProcessTilde; });
  fields_.Index(DmEncoding, [](auto& t) -> auto& { return t.Datamatrix.Encoding; });
  fields_.Index(DmFormat, [](auto& t) -> auto& { return t.Datamatrix.Format; });
  fields_.Spin(DmPixelsDot, [](auto& t) -> auto& { return t.Datamatrix.PixelsDot; });
  fields_.Spin(DmMargin, [](auto& t) -> auto& { return t.Datamatrix.Margin; });
  fields_.Spin(MaxiMode, [](auto& t) -> auto& { return t.Maxicode.Mode; });
  fields_.Spin(MaxiResolution, [](auto& t) -> auto& { return t.Maxicode.Resolution; });
  fields_.Spin(MaxiCount, [](auto& t) -> auto& { return t.Maxicode.NumberOfCodes; });
  fields_.Spin(MaxiPosition, [](auto& t) -> auto& { return t.Maxicode.PositionOfCode; });
  fields_.Text(MaxiCountry, [](auto& t) -> auto& { return t.Maxicode.Country; });
  fields_.Text(MaxiZip, [](auto& t) -> auto& { return t.Maxicode.ZipCode; });
  fields_.Text(MaxiService, [](auto& t) -> auto& { return t.Maxicode.ServiceClass; });
  fields_.Check(MaxiTilde, [](auto& t) -> auto& { return t.Maxicode.ProcessTilde; });
  // As in the linear dialog, Show fills the controls from the copied settings, and Take in
  // Settings reads them back.
  fields_.Show(s);

  auto* source = new QGroupBox(this);
  auto* row = new QHBoxLayout(source);
  DirectInput = new QRadioButton(QStringLiteral("직접입력"), source);
  FieldConnect = new QRadioButton(QStringLiteral("필드연결"), source);
  FieldBox = new QComboBox(source);
  FillColumns(FieldBox, object.DataLink(), s.DataField);
  // The same system captions are removed as in the postal dialog.
  for (const char* hidden : {"선택", "그룹일련번호", "구성원일련번호"}) {
    const int i = FieldBox->findText(QString::fromUtf8(hidden));
    if (i >= 0) FieldBox->removeItem(i);
  }
  // Field connection needs a data set and is selected only when the settings name a field source.
  FieldConnect->setEnabled(object.DataLink().DataSet() != nullptr);
  (s.D2DataGubun == dg2DField && FieldConnect->isEnabled() ? FieldConnect : DirectInput)->setChecked(true);
  row->addWidget(DirectInput);
  row->addWidget(FieldConnect);
  row->addWidget(FieldBox);
  main->addWidget(source);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  main->addWidget(buttons);
  // OK goes through the accept override, which checks the current page's content before closing.
  connect(buttons, &QDialogButtonBox::accepted, this, &Tfm2DBarcodeProperty::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TMC2DSettings Tfm2DBarcodeProperty::Settings() const {
  TMC2DSettings s = base_;
  // currentIndex is -1 only for a tab widget without pages; the max keeps Kind at 0 in that case.
  s.Kind = static_cast<std::uint8_t>(std::max(0, Pages->currentIndex()));
  // Line breaks are stripped from every page's content, so text typed on several lines is stored
  // as one line.
  auto text = [this](int k) { return Content[k]->toPlainText().remove(u'\n').remove(u'\r'); };
  s.PDF417.Code = text(0);
  s.MicroPDF417.Code = text(1);
  s.Datamatrix.Code = text(2);
  s.Maxicode.Data = text(3);
  fields_.Take(s);
  // As in the linear dialog, the column name is replaced only for a field source.
  s.D2DataGubun = FieldConnect->isChecked() ? dg2DField : dg2DFixed;
  if (s.D2DataGubun == dg2DField) s.DataField = FieldBox->currentText();
  return s;
}

void Tfm2DBarcodeProperty::accept() {
  // Only the page on show is checked, so the other kinds may stay empty. After the message,
  // returning before QDialog::accept keeps the dialog open.
  if (Content[std::max(0, Pages->currentIndex())]->toPlainText().isEmpty()) {
    mc::Messages().Information(QStringLiteral("Data Set"));
    return;
  }
  QDialog::accept();
}

// Writes the whole copy, all four kinds included, with the shown page as Kind.
void Tfm2DBarcodeProperty::ApplyToObject() { object_.ApplySettings(Settings()); }

// ---------------------------------------------------------------------------

void RegisterBarcodeEditors() {
  auto& registry = mc::EditorRegistry();
  // Each editor casts the target to its own object type. It answers false for any other type and
  // for a cancelled dialog, and the linear editor also answers false when the text renders no
  // symbol.
  registry.Register(QStringLiteral("Barcode Property"), [](mc::TEditable& target, int mode) {
    auto* barcode = dynamic_cast<TMCBarcode*>(&target);
    if (!barcode) return false;
    TfmBarcodeProperty dialog(*barcode, mode, DialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    return dialog.ApplyToObject();
  });
  // The mode is ignored, because the postal dialog has no create behaviour.
  registry.Register(QStringLiteral("우편번호 바코드 등록정보"), [](mc::TEditable& target, int) {
    auto* zip = dynamic_cast<TMCZipBarcode*>(&target);
    if (!zip) return false;
    TfmZipBarcodeProperty dialog(*zip, DialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.ApplyToObject();
    return true;
  });
  registry.Register(QStringLiteral("2D 바코드 등록정보"), [](mc::TEditable& target, int mode) {
    auto* symbol = dynamic_cast<TMC2DBarcode*>(&target);
    if (!symbol) return false;
    Tfm2DBarcodeProperty dialog(*symbol, mode, DialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.ApplyToObject();
    return true;
  });
}
