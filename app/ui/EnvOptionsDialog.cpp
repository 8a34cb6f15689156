/*
 * Builds a three-tab options dialog over a TEnvironment, loads its values into the controls,
 * tracks whether the user changed any of them, and writes them back on OK. The constructor builds
 * the Edit, Print/Preview and File Path pages and wires every editable control's change signal to
 * MarkChanged. It then calls Fill, which raises filling_ so that the signals fired while loading
 * set neither changed_ nor lineWidthEdited_. Some controls are created hidden so their stored
 * values still travel from Fill to Confirm unchanged. Confirm copies every control into env_ and
 * saves only when changed_ is set, and the caller may call SetCurrentSheet afterwards to allow
 * taking the current label as the default.
 */
#include "app/ui/EnvOptionsDialog.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <climits>
#include <tuple>

#include "base/CodePage.h"
#include "base/Folders.h"
#include "base/Settings.h"

namespace mc {

namespace {

// Stored colours are 0x00BBGGRR.
QColor ColorOf(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// Packs a QColor back into the stored layout, with red in the low byte and alpha dropped; for
// example red 0x12, green 0x34 and blue 0x56 give 0x563412, and ColorOf of that value gives the
// same colour back.
int ColorValue(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The explanatory texts are long sentences, so the label wraps to the width of its page instead of
// widening the dialog.
QLabel* Note(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

}  // namespace

// The pages must exist before Fill, which writes into their controls, and before SetCurrentSheet,
// which touches the current-default button. The sheet starts as none, so that button stays
// disabled until the caller supplies one.
TfrmEnvSet::TfrmEnvSet(TEnvironment& env, QWidget* parent) : QDialog(parent), env_(env) {
  setWindowTitle(QStringLiteral("Environment Options"));
  setObjectName(QStringLiteral("frmEnvSet"));
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("pcEnvSet"));
  BuildEditPage();
  BuildPrintPage();
  BuildPathPage();

  btnOk_ = new QPushButton(QStringLiteral("OK"), this);
  btnOk_->setObjectName(QStringLiteral("btnOK"));
  btnOk_->setDefault(true);
  btnCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  // OK goes through Confirm, which writes and then accepts; Cancel rejects at once and leaves env_
  // untouched whatever was edited.
  connect(btnOk_, &QPushButton::clicked, this, &TfrmEnvSet::Confirm);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk_);
  buttons->addWidget(btnCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);

  // Runs after every connection is made, so only the filling_ guard in MarkChanged keeps the
  // loading from counting as a change.
  Fill();
  SetCurrentSheet(std::nullopt);
}

void TfrmEnvSet::BuildEditPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsEdit"));
  auto* layout = new QVBoxLayout(page);

  auto* gbUndo = new QGroupBox(QStringLiteral("Maximum number of execution Undo"), page);
  auto* undo = new QGridLayout(gbUndo);
  seDesignUndo_ = new QSpinBox(gbUndo);
  seDesignUndo_->setObjectName(QStringLiteral("seDesignUndo"));
  // The spin boxes clamp what Fill loads: a stored design undo depth of 0 shows as 1, and is
  // written back as 1 if OK follows any other change.
  seDesignUndo_->setRange(1, 10000);
  seImageUndo_ = new QSpinBox(gbUndo);
  seImageUndo_->setObjectName(QStringLiteral("seImageUndo"));
  seImageUndo_->setRange(1, 999);
  undo->addWidget(new QLabel(QStringLiteral("Edit Design Screen :"), gbUndo), 0, 0);
  undo->addWidget(seDesignUndo_, 0, 1);
  undo->addWidget(new QLabel(QStringLiteral("Edit Image Screen :"), gbUndo), 1, 0);
  undo->addWidget(seImageUndo_, 1, 1);
  undo->setColumnStretch(2, 1);
  layout->addWidget(gbUndo);

  auto* gbSheet = new QGroupBox(QStringLiteral("Default Label Sheet"), page);
  auto* sheet = new QGridLayout(gbSheet);
  sheet->addWidget(Note(QStringLiteral("Specify a frequently used label sheet as the default label sheet and you do "
                                       "not need to select a label sheet every time the program runs."),
                        gbSheet),
                   0, 0, 1, 3);
  sheet->addWidget(new QLabel(QStringLiteral("Default Label :"), gbSheet), 1, 0);
  lbDefaultLabel_ = new QLabel(gbSheet);
  lbDefaultLabel_->setObjectName(QStringLiteral("lbDefaultLabel"));
  sheet->addWidget(lbDefaultLabel_, 1, 1, 1, 2);
  btnNoDefault_ = new QPushButton(QStringLiteral("Not specified"), gbSheet);
  btnNoDefault_->setObjectName(QStringLiteral("btnNoDefault"));
  btnCurrentDefault_ = new QPushButton(QStringLiteral("Specify the current label as the default"), gbSheet);
  btnCurrentDefault_->setObjectName(QStringLiteral("btnCurrentDefault"));
  auto* row = new QHBoxLayout;
  row->addWidget(btnNoDefault_);
  row->addWidget(btnCurrentDefault_);
  row->addStretch();
  sheet->addLayout(row, 2, 0, 1, 3);
  layout->addWidget(gbSheet);
  // Resets sheet_ to a default-constructed TSheetNames; env_ receives it only through
  // SetDefaultSheet in Confirm.
  connect(btnNoDefault_, &QPushButton::clicked, this, [this] {
    sheet_ = TSheetNames{};
    ShowDefaultSheet();
    MarkChanged();
  });
  connect(btnCurrentDefault_, &QPushButton::clicked, this, [this] {
    // Without a current sheet the click leaves sheet_ as it was and marks nothing.
    if (!current_) return;
    sheet_ = *current_;
    ShowDefaultSheet();
    MarkChanged();
  });

  // Kept with their values but not shown: the text-border marks and screen clipping.
  cbTextBorder_ = new QCheckBox(QStringLiteral("Text Border"), page);
  cbTextBorder_->setObjectName(QStringLiteral("cbTextBorder"));
  seTextBorderLength_ = new QSpinBox(page);
  seTextBorderLength_->setObjectName(QStringLiteral("seTextBorderLength"));
  // The full int range means Fill never clamps the stored length, so it returns to env_ exactly as
  // loaded.
  seTextBorderLength_->setRange(INT_MIN, INT_MAX);
  cbScreenClipping_ = new QCheckBox(QStringLiteral("Screen Clipping"), page);
  cbScreenClipping_->setObjectName(QStringLiteral("cbScreenClipping"));
  // Added to the layout but hidden, these widgets take no space; their values and connections
  // still work, so Confirm writes back what Fill loaded.
  for (QWidget* w : std::initializer_list<QWidget*>{cbTextBorder_, seTextBorderLength_, cbScreenClipping_}) {
    w->setVisible(false);
    layout->addWidget(w);
  }
  layout->addStretch();

  // Each of these signals also fires from Fill's setters, and MarkChanged ignores them while
  // filling_ is set.
  connect(seDesignUndo_, &QSpinBox::valueChanged, this, &TfrmEnvSet::MarkChanged);
  connect(seImageUndo_, &QSpinBox::valueChanged, this, &TfrmEnvSet::MarkChanged);
  connect(cbTextBorder_, &QCheckBox::toggled, this, &TfrmEnvSet::MarkChanged);
  connect(seTextBorderLength_, &QSpinBox::valueChanged, this, &TfrmEnvSet::MarkChanged);
  connect(cbScreenClipping_, &QCheckBox::toggled, this, &TfrmEnvSet::MarkChanged);
  pages_->addTab(page, QStringLiteral("Edit"));
}

void TfrmEnvSet::BuildPrintPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsPrint"));
  auto* layout = new QVBoxLayout(page);

  // The group box has no title; the clipping check box at its top serves as its heading and
  // switches the two area boxes below it.
  auto* gbClip = new QGroupBox(page);
  auto* clip = new QVBoxLayout(gbClip);
  cbClipping_ = new QCheckBox(QStringLiteral("Object Clipping"), gbClip);
  cbClipping_->setObjectName(QStringLiteral("cbClipping"));
  clip->addWidget(cbClipping_);
  clip->addWidget(Note(QStringLiteral("In case objects (character string, graphics, drawings) are out of label area "
                                      "it determines whether to exclude from printing."),
                       gbClip));
  auto* areas = new QHBoxLayout;
  cbInner_ = new QCheckBox(QStringLiteral("Inside Area"), gbClip);
  cbInner_->setObjectName(QStringLiteral("cbInner"));
  cbOuter_ = new QCheckBox(QStringLiteral("Outside Area"), gbClip);
  cbOuter_->setObjectName(QStringLiteral("cbOuter"));
  // Indents the area boxes under the clipping check box they depend on.
  areas->addSpacing(16);
  areas->addWidget(cbInner_);
  areas->addWidget(cbOuter_);
  areas->addStretch();
  clip->addLayout(areas);
  clip->addWidget(Note(QStringLiteral("If print speed is slow abnormally, please try to print it after cancelling "
                                      "clipping."),
                       gbClip));
  layout->addWidget(gbClip);

  auto* gbImage = new QGroupBox(QStringLiteral("Image Print"), page);
  auto* image = new QVBoxLayout(gbImage);
  // Both radio buttons share gbImage as parent, so Qt makes them mutually exclusive and exactly
  // one is checked after Fill.
  rbDirect_ = new QRadioButton(QStringLiteral("Direct printing Mode"), gbImage);
  rbDirect_->setObjectName(QStringLiteral("rbDirect"));
  rbCompatible_ = new QRadioButton(QStringLiteral("Compatible Mode"), gbImage);
  rbCompatible_->setObjectName(QStringLiteral("rbCompatible"));
  image->addWidget(rbDirect_);
  image->addWidget(Note(QStringLiteral("It is used when there is no particular problem in printing drawings and can "
                                       "be more advantageous in printing time and image quality than Compatible "
                                       "Mode."),
                        gbImage));
  image->addWidget(rbCompatible_);
  image->addWidget(
      Note(QStringLiteral("Choose this when there is a problem in printing drawings from Direct printing mode."), gbImage));
  layout->addWidget(gbImage);

  auto* gbOutline = new QGroupBox(QStringLiteral("Label Outline"), page);
  auto* outline = new QGridLayout(gbOutline);
  seLineWidth_ = new QDoubleSpinBox(gbOutline);
  seLineWidth_->setObjectName(QStringLiteral("seLineWidth"));
  // With one decimal the spin box rounds what it shows; for example a stored 0.123 shows as 0.1.
  // lineWidth_ keeps the exact value for Confirm unless the user edits the box.
  seLineWidth_->setRange(0.0, 10.0);
  seLineWidth_->setSingleStep(0.1);
  seLineWidth_->setDecimals(1);
  // A flat, self-filling button serves as a colour swatch: SetLineColor paints it, and a click
  // opens the colour chooser.
  pnLineColor_ = new QPushButton(gbOutline);
  pnLineColor_->setObjectName(QStringLiteral("pnLineColor"));
  pnLineColor_->setFlat(true);
  pnLineColor_->setAutoFillBackground(true);
  pnLineColor_->setFixedSize(48, 20);
  outline->addWidget(new QLabel(QStringLiteral("Line Width :"), gbOutline), 0, 0);
  outline->addWidget(seLineWidth_, 0, 1);
  outline->addWidget(new QLabel(QStringLiteral("(Millimeter)"), gbOutline), 0, 2);
  outline->addWidget(new QLabel(QStringLiteral("Line Color :"), gbOutline), 1, 0);
  outline->addWidget(pnLineColor_, 1, 1);
  outline->setColumnStretch(3, 1);
  layout->addWidget(gbOutline);
  layout->addStretch();

  // The area boxes are enabled or disabled before the change is marked, so they follow the
  // clipping box at once.
  connect(cbClipping_, &QCheckBox::toggled, this, [this] {
    UpdateClippingControls();
    MarkChanged();
  });
  connect(cbInner_, &QCheckBox::toggled, this, &TfrmEnvSet::MarkChanged);
  connect(cbOuter_, &QCheckBox::toggled, this, &TfrmEnvSet::MarkChanged);
  // Only Direct is connected: the pair is exclusive, so switching to either mode toggles rbDirect_
  // and thus marks the change.
  connect(rbDirect_, &QRadioButton::toggled, this, &TfrmEnvSet::MarkChanged);
  connect(seLineWidth_, &QDoubleSpinBox::valueChanged, this, [this] {
    // Fill's setValue may round the stored width and must not count as an edit; otherwise Confirm
    // would replace the exact lineWidth_ with the rounded value.
    if (filling_) return;
    lineWidthEdited_ = true;
    MarkChanged();
  });
  connect(pnLineColor_, &QPushButton::clicked, this, &TfrmEnvSet::ChooseLineColor);
  pages_->addTab(page, QStringLiteral("Print/Preview"));
}

void TfrmEnvSet::BuildPathPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsPath"));
  auto* layout = new QVBoxLayout(page);
  auto* gbPath = new QGroupBox(QStringLiteral("Specify Document Path"), page);
  auto* grid = new QGridLayout(gbPath);

  // Builds one label, line edit and "..." button at the given grid row. The button opens
  // ChooseFolder for that edit, and typing marks a change. All three widgets are returned so that
  // a caller can keep the edit or hide the whole row.
  auto chooser = [this, gbPath, grid](const QString& caption, const QString& name, int row) {
    auto* label = new QLabel(caption, gbPath);
    auto* edit = new QLineEdit(gbPath);
    edit->setObjectName(name);
    auto* browse = new QToolButton(gbPath);
    browse->setText(QStringLiteral("..."));
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(browse, row, 2);
    connect(browse, &QToolButton::clicked, this, [this, edit] { ChooseFolder(edit); });
    connect(edit, &QLineEdit::textChanged, this, &TfrmEnvSet::MarkChanged);
    return std::tuple{label, edit, browse};
  };
  edDataPath_ = std::get<1>(chooser(QStringLiteral("General Data File Path (*.mdb) :"), QStringLiteral("edDataPath"), 0));
  edDesignPath_ = std::get<1>(chooser(QStringLiteral("Design File (*.dgn) :"), QStringLiteral("edDesignPath"), 1));
  // Kept but not shown: the address book folder and the base folder.
  auto [addrLabel, addrEdit, addrBrowse] =
      chooser(QStringLiteral("Address File (*.mdb) :"), QStringLiteral("edAddressPath"), 2);
  auto [baseLabel, baseEdit, baseBrowse] = chooser(QStringLiteral("Base Folder :"), QStringLiteral("edBasePath"), 3);
  edAddressPath_ = addrEdit;
  edBasePath_ = baseEdit;
  // The hidden rows still hold the address and base folder texts that Fill loads, and Confirm
  // writes them back.
  for (QWidget* w : std::initializer_list<QWidget*>{addrLabel, addrEdit, addrBrowse, baseLabel, baseEdit, baseBrowse})
    w->setVisible(false);

  btnDefaultPaths_ = new QPushButton(QStringLiteral("Save in My Document folder (Default)"), gbPath);
  btnDefaultPaths_->setObjectName(QStringLiteral("btnDefaultPaths"));
  grid->addWidget(btnDefaultPaths_, 4, 1, 1, 2, Qt::AlignRight);
  grid->setColumnStretch(1, 1);
  // Sets the address, data and design edits to the default constants, including the hidden address
  // edit. Each setText marks a change through textChanged; the base folder is left alone.
  connect(btnDefaultPaths_, &QPushButton::clicked, this, [this] {
    edAddressPath_->setText(QString::fromLatin1(kDefaultAddressPath));
    edDataPath_->setText(QString::fromLatin1(kDefaultDataPath));
    edDesignPath_->setText(QString::fromLatin1(kDefaultDesignPath));
  });
  layout->addWidget(gbPath);

  // The code page of texts that do not say their own: design files, older address books,
  // dBase, Paradox and Access 97 tables, and text files whose bytes tell nothing.
  auto* gbCode = new QGroupBox(QStringLiteral("Text Encoding"), page);
  auto* code = new QGridLayout(gbCode);
  cbCodePage_ = new QComboBox(gbCode);
  cbCodePage_->setObjectName(QStringLiteral("cbCodePage"));
  // Each item carries its Name as user data; Fill looks the setting up by that data, and Confirm
  // saves the data rather than the caption.
  for (const TmcCodePageChoice& c : KnownCodePages(true)) cbCodePage_->addItem(c.Caption, c.Name);
  code->addWidget(new QLabel(QStringLiteral("ANSI Code Page :"), gbCode), 0, 0);
  code->addWidget(cbCodePage_, 0, 1);
  code->addWidget(Note(QStringLiteral("Texts of design files and of data files that do not name their code page are "
                                      "read and written in this code page."),
                       gbCode),
                  1, 0, 1, 2);
  code->setColumnStretch(1, 1);
  layout->addWidget(gbCode);
  connect(cbCodePage_, &QComboBox::currentIndexChanged, this, &TfrmEnvSet::MarkChanged);
  layout->addStretch();
  pages_->addTab(page, QStringLiteral("File Path"));
}

void TfrmEnvSet::Fill() {
  // Raised first, since every setter below emits the change signals wired in the Build methods.
  filling_ = true;
  seDesignUndo_->setValue(env_.MaxUndoLevel);
  seImageUndo_->setValue(env_.MaxImageUndoLevel);
  sheet_ = env_.DefaultSheet();
  ShowDefaultSheet();
  cbTextBorder_->setChecked(env_.ShowTextBorder);
  seTextBorderLength_->setValue(env_.TextBorderLength);
  textBorderColor_ = env_.TextBorderColor;
  cbScreenClipping_->setChecked(env_.ClippingScreenEnabled);

  cbClipping_->setChecked(env_.ClippingEnabled);
  cbInner_->setChecked(env_.ClippingInner);
  cbOuter_->setChecked(env_.ClippingOuter);
  UpdateClippingControls();
  (env_.ImagePrintMode == 0 ? rbDirect_ : rbCompatible_)->setChecked(true);
  // Kept unrounded, with the edited flag cleared, so Confirm uses this exact value until the user
  // edits the box.
  lineWidth_ = env_.LabelOutline_Width;
  lineWidthEdited_ = false;
  seLineWidth_->setValue(lineWidth_);
  SetLineColor(env_.LabelOutline_Color);

  edAddressPath_->setText(env_.DefaultAddressPath);
  edDataPath_->setText(env_.DefaultDataPath);
  edDesignPath_->setText(env_.DefaultDesignPath);
  TSettings s;
  // The base folder comes from the settings key "BaseDirectory", empty when absent, not from env_;
  // Confirm nevertheless stores it into env_.BaseDirectory.
  edBasePath_->setText(s.ReadString(QStringLiteral("BaseDirectory"), QString()));
  // MatchFixedString compares the item data case-insensitively. A code page the list does not know
  // is appended with its name as both caption and data, so it stays selected and is saved back
  // unchanged.
  int page = cbCodePage_->findData(AnsiCodePage(), Qt::UserRole, Qt::MatchFixedString);
  if (page < 0) {
    cbCodePage_->addItem(AnsiCodePage(), AnsiCodePage());
    page = cbCodePage_->count() - 1;
  }
  cbCodePage_->setCurrentIndex(page);
  // Both flags are cleared last, so anything reported during the loading is discarded and the
  // dialog starts unchanged.
  filling_ = false;
  changed_ = false;
}

// The tool tip and status tip carry the hint only while no sheet is current; the empty string
// clears a hint left by an earlier call.
void TfrmEnvSet::SetCurrentSheet(const std::optional<TSheetNames>& sheet) {
  current_ = sheet;
  btnCurrentDefault_->setEnabled(current_.has_value());
  const QString hint =
      current_ ? QString() : QStringLiteral("There is no label currently editing. Please select a label sheet first.");
  btnCurrentDefault_->setToolTip(hint);
  btnCurrentDefault_->setStatusTip(hint);
}

// Every control handler funnels into this method; while Fill is running it does nothing.
void TfrmEnvSet::MarkChanged() {
  if (!filling_) changed_ = true;
}

void TfrmEnvSet::ShowDefaultSheet() {
  // A complete sheet reads as "Type (Code)"; for example Type "A4" with Code "100" shows "A4
  // (100)". An incomplete sheet reads "Not specified".
  lbDefaultLabel_->setText(sheet_.Complete() ? sheet_.Type + QStringLiteral(" (") + sheet_.Code + QLatin1Char(')')
                                             : QStringLiteral("Not specified"));
}

void TfrmEnvSet::UpdateClippingControls() {
  // The area boxes keep their checked state while disabled, and Confirm writes that state whatever
  // the main box says.
  cbInner_->setEnabled(cbClipping_->isChecked());
  cbOuter_->setEnabled(cbClipping_->isChecked());
}

void TfrmEnvSet::SetLineColor(int color) {
  // Only a different value marks a change, so choosing the colour already shown leaves changed_ as
  // it was.
  const bool differs = color != lineColor_;
  lineColor_ = color;
  // The swatch is painted through a style sheet with the "#rrggbb" name; for example 0x0000FF
  // gives red 255 and paints "#ff0000".
  pnLineColor_->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                  .arg(ColorOf(color).name()));
  if (differs) MarkChanged();
}

void TfrmEnvSet::ChooseLineColor() {
  // The chooser starts on the current colour; cancelling returns an invalid colour, and nothing
  // changes.
  const QColor c = QColorDialog::getColor(ColorOf(lineColor_), this, QStringLiteral("Line Color"));
  if (c.isValid()) SetLineColor(ColorValue(c));
}

void TfrmEnvSet::ChooseFolder(QLineEdit* edit) {
  // Browsing starts at the trimmed text resolved through ResolveDocumentsPath, or at
  // env_.PersonalFolder when the edit is empty or holds only blanks. A cancelled chooser returns
  // an empty string and the edit keeps its text. A chosen folder is written with native
  // separators, which marks a change through textChanged.
  QString start = edit->text().trimmed();
  start = start.isEmpty() ? env_.PersonalFolder : ResolveDocumentsPath(start);
  const QString dir = QFileDialog::getExistingDirectory(this, windowTitle(), start);
  if (!dir.isEmpty()) edit->setText(QDir::toNativeSeparators(dir));
}

void TfrmEnvSet::Confirm() {
  // Without a change nothing is written and Saved stays false; the dialog is accepted either way.
  if (changed_) {
    env_.ClippingEnabled = cbClipping_->isChecked();
    env_.ClippingInner = cbInner_->isChecked();
    env_.ClippingOuter = cbOuter_->isChecked();
    env_.ClippingScreenEnabled = cbScreenClipping_->isChecked();
    env_.ImagePrintMode = rbDirect_->isChecked() ? 0 : 1;
    // The exact stored width survives unless the box was edited, so a width of 0.123 is not
    // rewritten as 0.1.
    env_.LabelOutline_Width = lineWidthEdited_ ? seLineWidth_->value() : lineWidth_;
    env_.LabelOutline_Color = lineColor_;
    env_.MaxUndoLevel = seDesignUndo_->value();
    env_.MaxImageUndoLevel = seImageUndo_->value();
    env_.ShowTextBorder = cbTextBorder_->isChecked();
    env_.TextBorderColor = textBorderColor_;
    env_.TextBorderLength = seTextBorderLength_->value();
    env_.SetDefaultSheet(sheet_);
    env_.DefaultAddressPath = edAddressPath_->text();
    env_.DefaultDataPath = edDataPath_->text();
    env_.DefaultDesignPath = edDesignPath_->text();
    env_.BaseDirectory = edBasePath_->text();
    // Every field, the hidden ones included, is set before SaveOptions so that one save stores
    // them all. The code page is saved separately, from the selected item's data.
    env_.SaveOptions();
    SaveAnsiCodePageSetting(cbCodePage_->currentData().toString());
    saved_ = true;
  }
  accept();
}

}  // namespace mc
