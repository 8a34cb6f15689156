// The main window's format commands: the sheet of the design ("Change Sheet", "Landscape
// Paper" in the Design menu), the font toolbar (font name, size and style, text alignment
// and layout, line spacing, auto size, the three colour swatches), the font dialog and the
// turning of pictures. They act on the first selected object; the other selected objects
// take the same attribute.
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "base/Messages.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"
#include "designer/MCDesigner.h"
#include "designer/MCUndo.h"
#include "image/MCPicture.h"
#include "objects/MCBarcode.h"
#include "objects/MCImage.h"
#include "objects/MCLabel.h"

namespace mc {

namespace {

// Turns the design's paper; a window without a design has nothing to turn.
void SetLandscape(TmcDesigner& designer, bool on) {
  if (!designer.HasDesign()) return;
  designer.ApplySheet(designer.SheetInfo, on);
  designer.SetModified(true);
}

TMCGraphic* FirstObject(const TmcDesigner& designer) {
  const auto& selection = designer.Selection();
  return selection.empty() ? nullptr : selection.front().Object;
}

// A swatch icon: the command's picture with a bar of the colour under it.
QIcon SwatchIcon(const char* icon, TColor color) {
  QPixmap pixmap(22, 22);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  CommandIcon(icon).paint(&p, QRect(2, 0, 18, 16));
  p.fillRect(QRect(1, 17, 20, 5), ObjectColor(color));
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.drawRect(QRect(1, 17, 19, 4));
  return QIcon(pixmap);
}

const char* const kSwatchIcons[3] = {"format-text-color", "format-fill-color", "format-stroke-color"};

}  // namespace

QMenu* TfmMain::CreateFormatCommands() {
  changeSheetCmd_ = MakeCommand(this, "ChangeSheetCmd", QStringLiteral("Change Sheet(&S)..."));
  landscapeCmd_ = MakeCommand(this, "LandscapeCmd", QStringLiteral("Landscape Paper"));
  landscapeCmd_->setCheckable(true);
  connect(changeSheetCmd_, &QAction::triggered, this, &TfmMain::ChangeSheet);
  connect(landscapeCmd_, &QAction::triggered, this, [this](bool on) { SetLandscape(*designer_, on); });

  QMenu* design = menuBar()->addMenu(QStringLiteral("Design(&G)"));
  design->setObjectName(QStringLiteral("mnDesign"));
  design->addAction(changeSheetCmd_);
  design->addAction(landscapeCmd_);
  // "Landscape Paper" in the File menu too, before the wizard.
  if (QMenu* file = menuBar()->findChild<QMenu*>(QStringLiteral("mnFile")))
    file->insertAction(fileNewWorkCmd_, landscapeCmd_);

  addToolBarBreak();
  fontToolbar_ = addToolBar(QStringLiteral("Font"));
  fontToolbar_->setObjectName(QStringLiteral("FontToolbar"));
  fontToolbar_->setIconSize(QSize(22, 22));
  auto* names = new QFontComboBox(this);
  names->setObjectName(QStringLiteral("cbFontName"));
  names->setEditable(true);
  names->setCurrentText(QStringLiteral("Times New Roman"));
  names->setMinimumWidth(160);
  fontName_ = names;
  fontSize_ = new QComboBox(this);
  fontSize_->setObjectName(QStringLiteral("cbFontSize"));
  fontSize_->setEditable(true);
  for (int s : {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) fontSize_->addItem(QString::number(s));
  fontSize_->setCurrentText(QStringLiteral("10"));
  fontToolbar_->addWidget(fontName_);
  fontToolbar_->addWidget(fontSize_);
  fontName_->setEnabled(false);
  fontSize_->setEnabled(false);
  connect(fontName_, &QComboBox::activated, this, [this] { ApplyFont(1); });
  connect(fontSize_, &QComboBox::activated, this, [this] { ApplyFont(2); });
  connect(fontSize_->lineEdit(), &QLineEdit::returnPressed, this, [this] { ApplyFont(2); });
  CreateFontCommands(design);
  return design;
}

void TfmMain::CreateFontCommands(QMenu* design) {
  auto* font = MakeCommand(this, "FontCmd", QStringLiteral("Font(&F)..."));
  connect(font, &QAction::triggered, this, &TfmMain::FontDialog);
  for (const char* name : {"FontBoldCmd", "FontItalicCmd", "FontUnderlineCmd"}) {
    QAction* a = MakeCommand(this, name, QString());
    connect(a, &QAction::triggered, this, [this, a] { ApplyFont(a->data().toInt()); });
    fontToolbar_->addAction(a);
  }
  fontToolbar_->addSeparator();

  // Text alignment (left, centre, right) and layout (top, centre, bottom): one of each checked.
  auto* textMenu = new QMenu(QStringLiteral("Text Alignment"), this);
  textMenu->setObjectName(QStringLiteral("mnTextAlignment"));
  const char* const alignNames[2][3] = {{"AlignmentLeftCmd", "AlignmentCenterCmd", "AlignmentRightCmd"},
                                        {"AlignTopCmd", "AlignCenterCmd", "AlignBottomCmd"}};
  for (int what = 0; what < 2; ++what) {
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
      QAction* a = MakeCommand(this, alignNames[what][i], QString());
      group->addAction(a);
      connect(a, &QAction::triggered, this, [this, what, i] { ApplyTextAlignment(what, i); });
      textMenu->addAction(a);
      fontToolbar_->addAction(a);
    }
    textMenu->addSeparator();
    fontToolbar_->addSeparator();
  }
  for (const char* name : {"RowDistUpCmd", "RowDistDownCmd"}) {
    QAction* a = MakeCommand(this, name, QString());
    connect(a, &QAction::triggered, this, [this, a] { ApplyRowDist(a->data().toInt()); });
    textMenu->addAction(a);
    fontToolbar_->addAction(a);
  }
  // "Auto Size" is not shown itself; its button on the font toolbar follows it.
  QAction* autoSize = MakeCommand(this, "AutoSizeCmd", QStringLiteral("Auto Size"));
  connect(autoSize, &QAction::triggered, this, [this](bool on) { ApplyAutoSize(on); });
  autoSizeButton_ = MenuAlias(this, autoSize, "btnAutoSize", autoSize->text());
  autoSizeButton_->setCheckable(true);
  autoSizeButton_->setToolTip(autoSize->toolTip());
  disconnect(autoSizeButton_, &QAction::triggered, autoSize, &QAction::trigger);
  connect(autoSizeButton_, &QAction::triggered, this, [autoSize](bool on) {
    autoSize->setChecked(on);
    Q_EMIT autoSize->triggered(on);
  });
  connect(autoSize, &QAction::changed, autoSizeButton_, [this, autoSize] { autoSizeButton_->setChecked(autoSize->isChecked()); });
  fontToolbar_->addAction(autoSizeButton_);
  fontToolbar_->addSeparator();

  const char* const swatchNames[3] = {"FontColorCmd", "BrushColorCmd", "PenColorCmd"};
  for (int which = 0; which < 3; ++which) {
    QAction* a = MakeCommand(this, swatchNames[which], QString());
    connect(a, &QAction::triggered, this, [this, which] { ApplyColor(which); });
    fontToolbar_->addAction(a);
    UpdateSwatch(which);
  }

  design->addSeparator();
  design->addAction(font);
  design->addMenu(textMenu);
  auto* cw = MakeCommand(this, "RotateCWCmd", QStringLiteral("90 CW"));
  auto* ccw = MakeCommand(this, "RotateCCWCmd", QStringLiteral("270 CW"));
  for (QAction* a : {cw, ccw}) {
    connect(a, &QAction::triggered, this, [this, a] { RotatePictures(a->data().toInt()); });
  }
  design->addSeparator();
  design->addAction(cw);
  design->addAction(ccw);

  ChooseFont = [this](const TMCFont& preset) -> std::optional<TMCFont> {
    QFont f(preset.Name, preset.Size);
    f.setBold(preset.Bold());
    f.setItalic(preset.Italic());
    f.setUnderline(preset.Style & fsUnderline);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, f, this);
    if (!ok) return std::nullopt;
    TMCFont out = preset;
    out.Name = chosen.family();
    out.Size = chosen.pointSize() > 0 ? chosen.pointSize() : preset.Size;
    out.Style = (chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0) | (chosen.underline() ? fsUnderline : 0) |
                (chosen.strikeOut() ? fsStrikeOut : 0);
    return out;
  };
  ChooseColor = [this](const QColor& preset) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(preset, this);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
}

void TfmMain::UpdateFormatCommands(bool open) {
  landscapeCmd_->setChecked(open && designer_->Landscape);
}

TMCFont TfmMain::ToolbarFont() const {
  TMCFont f;
  f.Name = fontName_->currentText();
  bool ok = false;
  const int size = fontSize_->currentText().toInt(&ok);
  f.Size = ok && size > 0 ? size : 10;
  f.Style = 0;
  if (auto* a = findChild<QAction*>(QStringLiteral("FontBoldCmd")); a && a->isChecked()) f.Style |= fsBold;
  if (auto* a = findChild<QAction*>(QStringLiteral("FontItalicCmd")); a && a->isChecked()) f.Style |= fsItalic;
  if (auto* a = findChild<QAction*>(QStringLiteral("FontUnderlineCmd")); a && a->isChecked()) f.Style |= fsUnderline;
  f.Color = swatch_[0];
  return f;
}

void TfmMain::ApplyFont(int tag) {
  if (showingControls_) return;
  TMCGraphic* first = FirstObject(*designer_);
  if (!first || !HasFontKind(first->ObjectKind)) return;
  const TMCFont wanted = ToolbarFont();
  designer_->RecordStyle(usFont);
  // The attribute of the tag (1 name, 2 size, 3-5 style) goes to every selected object with a font.
  for (TMCGraphic* o : designer_->SelectedObjects()) {
    if (!HasFontKind(o->ObjectKind)) continue;
    if (auto* text = dynamic_cast<TMCCustomLabel*>(o)) {
      if (tag == 1) text->SetFontName(wanted.Name);
      if (tag == 2) text->SetFontSize(wanted.Size);
      if (tag >= 3) text->SetFontStyle(static_cast<std::uint8_t>((text->Font().Style & fsStrikeOut) | wanted.Style));
    } else if (auto* barcode = dynamic_cast<TMCBarcode*>(o)) {
      TMCBarcodeSettings settings = barcode->Settings;
      if (tag == 1) settings.BarFont.Name = wanted.Name;
      if (tag == 2) settings.BarFont.Size = wanted.Size;
      if (tag >= 3) settings.BarFont.Style = static_cast<std::uint8_t>((settings.BarFont.Style & fsStrikeOut) | wanted.Style);
      barcode->ApplySettings(settings);
    }
  }
  designer_->ReplaceAllHandles();
  designer_->SetModified(true);
}

void TfmMain::FontDialog() {
  TMCGraphic* first = FirstObject(*designer_);
  if (!first || !HasFontKind(first->ObjectKind) || !ChooseFont) return;
  const std::optional<TMCFont> chosen = ChooseFont(ToolbarFont());
  if (!chosen) return;
  designer_->RecordStyle({first}, usFont);
  showingControls_ = true;
  fontName_->setCurrentText(chosen->Name);
  fontSize_->setCurrentText(QString::number(chosen->Size));
  findChild<QAction*>(QStringLiteral("FontBoldCmd"))->setChecked(chosen->Style & fsBold);
  findChild<QAction*>(QStringLiteral("FontItalicCmd"))->setChecked(chosen->Style & fsItalic);
  findChild<QAction*>(QStringLiteral("FontUnderlineCmd"))->setChecked(chosen->Style & fsUnderline);
  showingControls_ = false;
  if (auto* text = dynamic_cast<TMCCustomLabel*>(first)) {
    TMCFont f = *chosen;
    f.Color = text->Font().Color;  // the dialog chooses the face; the colour has its swatch
    text->SetFont(f);
  } else if (auto* barcode = dynamic_cast<TMCBarcode*>(first)) {
    TMCBarcodeSettings settings = barcode->Settings;
    const TColor color = settings.BarFont.Color;
    settings.BarFont = *chosen;
    settings.BarFont.Color = color;
    barcode->ApplySettings(settings);
  }
  designer_->ReplaceAllHandles();
  designer_->SetModified(true);
}

void TfmMain::ApplyTextAlignment(int what, int value) {
  if (showingControls_) return;
  TMCGraphic* first = FirstObject(*designer_);
  if (!first) return;
  // Alignment: text labels, data fields, numbered labels and word art; layout: the first three.
  auto takes = [what](const TMCGraphic* o) { return IsTextKind(o->ObjectKind) || (what == 0 && o->ObjectKind == otWordArt); };
  if (!takes(first)) return;
  designer_->RecordStyle(what == 0 ? usAlignment : usLayout);
  static const TAlignment kAlign[3] = {taLeftJustify, taCenter, taRightJustify};
  static const TTextLayout kLayout[3] = {tlTop, tlCenter, tlBottom};
  for (TMCGraphic* o : designer_->SelectedObjects()) {
    auto* text = dynamic_cast<TMCCustomLabel*>(o);
    if (!text || !takes(o)) continue;
    if (what == 0)
      text->SetAlignment(kAlign[value]);
    else
      text->SetLayout(kLayout[value]);
  }
  designer_->SetModified(true);
}

void TfmMain::ApplyRowDist(int tenths) {
  auto* first = dynamic_cast<TMCCustomLabel*>(FirstObject(*designer_));
  if (!first || !IsTextKind(first->ObjectKind)) return;
  const long double dist = first->RowDist() + tenths / 10.0L;
  for (TMCGraphic* o : designer_->SelectedObjects())
    if (auto* text = dynamic_cast<TMCCustomLabel*>(o); text && IsTextKind(o->ObjectKind)) text->SetRowDist(dist);
  designer_->ReplaceAllHandles();
  designer_->SetModified(true);
}

void TfmMain::ApplyAutoSize(bool on) {
  if (showingControls_) return;
  auto* first = dynamic_cast<TMCCustomLabel*>(FirstObject(*designer_));
  if (!first || !IsTextKind(first->ObjectKind)) return;
  for (TMCGraphic* o : designer_->SelectedObjects()) {
    if (auto* text = dynamic_cast<TMCCustomLabel*>(o); text && IsTextKind(o->ObjectKind)) {
      text->SetWordWrap(!on);
      text->SetAutoSize(on);
    }
  }
  designer_->ReplaceAllHandles();
  designer_->SetModified(true);
}

void TfmMain::UpdateSwatch(int which) {
  static const char* const names[3] = {"FontColorCmd", "BrushColorCmd", "PenColorCmd"};
  if (auto* a = findChild<QAction*>(QLatin1String(names[which]))) a->setIcon(SwatchIcon(kSwatchIcons[which], swatch_[which]));
}

void TfmMain::ApplyColor(int which) {
  if (!ChooseColor) return;
  const std::optional<QColor> chosen = ChooseColor(ObjectColor(swatch_[which]));
  if (!chosen) return;
  const TColor color = FromQColor(*chosen);
  const bool apply = FirstObject(*designer_) != nullptr;
  static const int kCodes[3] = {usFontColor, usFill, usOutline};
  if (apply) designer_->RecordStyle(kCodes[which]);
  swatch_[which] = color;
  UpdateSwatch(which);
  if (!apply) return;
  for (TMCGraphic* o : designer_->SelectedObjects()) {
    auto* text = dynamic_cast<TMCCustomLabel*>(o);
    switch (which) {
      case 0:  // font colour: text objects
        if (text) text->SetFontColor(color);
        break;
      case 1:  // fill: a text object becomes opaque on the colour; a figure gets a solid brush
        if (text) {
          text->SetTransparent(false);
          text->SetColor(color);
        } else {
          o->Brush.Color = color;
          o->Brush.Style = bsSolid;
          if (o->PenFollowsFill) o->Pen.Color = color;
          o->StyleChanged();
        }
        break;
      default:  // outline
        if (IsTextKind(o->ObjectKind)) break;
        o->Pen.Color = color;
        if (o->PenFollowsFill) o->Brush.Color = color;
        o->StyleChanged();
        break;
    }
  }
  designer_->SetModified(true);
}

void TfmMain::ShowFirstObjectControls() {
  if (!fontName_) return;
  const TMCGraphic* first = designer_->HasDesign() ? FirstObject(*designer_) : nullptr;
  showingControls_ = true;
  fontName_->setEnabled(first && HasFontKind(first->ObjectKind));
  fontSize_->setEnabled(fontName_->isEnabled());
  if (first) {
    const TObjectType kind = first->ObjectKind;
    const auto* text = dynamic_cast<const TMCCustomLabel*>(first);
    if (IsTextKind(kind) && text)
      swatch_[1] = text->Color();
    else if (kind == otRect || kind == otRoundRect || kind == otEllipse || kind == otTable)
      swatch_[1] = first->Brush.Color;
    if (!IsTextKind(kind)) swatch_[2] = first->Pen.Color;
    std::optional<TMCFont> font;
    if (text && HasFontKind(kind)) font = text->Font();
    if (const auto* barcode = dynamic_cast<const TMCBarcode*>(first)) font = barcode->Settings.BarFont;
    if (font) {
      fontName_->setCurrentText(font->Name);
      fontSize_->setCurrentText(QString::number(font->Size));
      findChild<QAction*>(QStringLiteral("FontBoldCmd"))->setChecked(font->Style & fsBold);
      findChild<QAction*>(QStringLiteral("FontItalicCmd"))->setChecked(font->Style & fsItalic);
      findChild<QAction*>(QStringLiteral("FontUnderlineCmd"))->setChecked(font->Style & fsUnderline);
      if (text) swatch_[0] = font->Color;
    }
    if (text && IsTextKind(kind)) {
      const int align = text->Alignment() == taCenter ? 1 : text->Alignment() == taRightJustify ? 2 : 0;
      const int layout = text->Layout() == tlCenter ? 1 : text->Layout() == tlBottom ? 2 : 0;
      const char* const alignNames[3] = {"AlignmentLeftCmd", "AlignmentCenterCmd", "AlignmentRightCmd"};
      const char* const layoutNames[3] = {"AlignTopCmd", "AlignCenterCmd", "AlignBottomCmd"};
      findChild<QAction*>(QLatin1String(alignNames[align]))->setChecked(true);
      findChild<QAction*>(QLatin1String(layoutNames[layout]))->setChecked(true);
      findChild<QAction*>(QStringLiteral("AutoSizeCmd"))->setChecked(text->AutoSize());
    }
  }
  for (int which = 0; which < 3; ++which) UpdateSwatch(which);
  showingControls_ = false;
}

void TfmMain::ChangeSheet() {
  if (!designer_->HasDesign() || !ChooseSheet) return;
  const std::optional<SheetChoice> choice = ChooseSheet();
  if (!choice || !designer_->HasDesign()) return;
  // The objects stay where they are on the label; only the sheet is replaced, as one step
  // that Undo takes back.
  int outside = 0;
  try {
    outside = designer_->ChangeSheet(choice->Sheet.Info, choice->Landscape, choice->Sheet.Company, choice->Sheet.Type,
                                     choice->Sheet.Label);
  } catch (const std::exception& e) {
    Messages().Error(QString::fromStdString(e.what()));
  }
  UpdateCommands();
  if (outside > 0)
    Messages().Warning(
        (outside == 1 ? QStringLiteral("1 object lies") : QStringLiteral("%1 objects lie").arg(outside)) +
        QStringLiteral(" outside the new label, wholly or in part, and will not print there.\r\n"
                       "Move them onto the label, or undo to go back to the previous sheet."));
}

void TfmMain::RotatePictures(int tag) {
  bool changed = false;
  for (TMCGraphic* o : designer_->SelectedObjects()) {
    auto* image = dynamic_cast<TMCImage*>(o);
    if (!image || image->Picture().IsNull()) continue;
    const TMCPicture& picture = image->Picture();
    QTransform turn;
    turn.rotate(tag == 1031 ? 90 : 270);
    TMCPicture turned;
    if (picture.IsMetafile()) {
      if (!Messages().Question(QStringLiteral(
              "The current image in modification is in Windows Meta Format(*.WMF).\r\nApplying the image will change "
              "the format to JPG.\r\nWill you apply the image as JPG format?")))
        continue;
      QImage pixels = picture.Image().convertToFormat(QImage::Format_RGB32);
      const TMCPicture::TLoad load = TMCPicture::FromData(EncodeJpeg(pixels.transformed(turn), 90), pkJPEG);
      if (!load.Ok()) continue;
      turned = load.Picture;
    } else {
      // Raster pictures turn without loss: the turned pixels are kept as a bitmap.
      turned = TMCPicture::FromImage(picture.Image().transformed(turn));
    }
    const long double width = image->FWidth, height = image->FHeight;
    image->SetPicture(turned);
    image->SetObjectBounds(image->FLeft, image->FTop, height, width);
    changed = true;
  }
  if (!changed) return;
  designer_->ReplaceAllHandles();
  designer_->SetModified(true);
  UpdateSelectionCommands();
}

}  // namespace mc
