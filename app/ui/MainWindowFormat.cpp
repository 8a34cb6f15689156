// The main window's format commands: the sheet of the design ("Change Sheet", "Landscape
// Paper" in the Design menu), the font toolbar (font name, size and style, text alignment
// and layout, line spacing, auto size, the three colour swatches), the font dialog and the
// turning of pictures. The commands are the designer's (DesignerCommands.h); the window
// places them and gives the font toolbar's boxes and its dialogs.
#include <QtGui/QAction>
#include <array>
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
#include "app/ui/DesignerCommands.h"
#include "designer/MCDesigner.h"

namespace mc {

QMenu* TfmMain::CreateFormatCommands() {
  changeSheetCmd_ = MakeCommand(this, "ChangeSheetCmd");
  landscapeCmd_ = Cmd("LandscapeCmd");
  connect(changeSheetCmd_, &QAction::triggered, this, &TfmMain::ChangeSheet);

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
  for (const char* name : {"FontBoldCmd", "FontItalicCmd", "FontUnderlineCmd"}) fontToolbar_->addAction(Cmd(name));
  fontToolbar_->addSeparator();

  // Text alignment (left, centre, right) and layout (top, centre, bottom), line spacing.
  auto* textMenu = new QMenu(QStringLiteral("Text Alignment"), this);
  textMenu->setObjectName(QStringLiteral("mnTextAlignment"));
  for (const auto& names : {std::array{"AlignmentLeftCmd", "AlignmentCenterCmd", "AlignmentRightCmd"},
                            std::array{"AlignTopCmd", "AlignCenterCmd", "AlignBottomCmd"}}) {
    for (const char* name : names) {
      textMenu->addAction(Cmd(name));
      fontToolbar_->addAction(Cmd(name));
    }
    textMenu->addSeparator();
    fontToolbar_->addSeparator();
  }
  for (const char* name : {"RowDistUpCmd", "RowDistDownCmd"}) {
    textMenu->addAction(Cmd(name));
    fontToolbar_->addAction(Cmd(name));
  }
  // "Auto Size" is not shown itself; its button on the font toolbar follows it.
  QAction* autoSize = Cmd("AutoSizeCmd");
  autoSizeButton_ = MenuAlias(this, autoSize, "btnAutoSize");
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
  for (const char* name : {"FontColorCmd", "BrushColorCmd", "PenColorCmd"}) fontToolbar_->addAction(Cmd(name));

  design->addSeparator();
  design->addAction(Cmd("FontCmd"));
  design->addMenu(textMenu);
  design->addSeparator();
  design->addAction(Cmd("RotateCWCmd"));
  design->addAction(Cmd("RotateCCWCmd"));

  // The toolbar's boxes give the font's name and size and show the first object's font.
  designerCommands_->FontFace = [this]() -> std::pair<QString, int> {
    bool ok = false;
    const int size = fontSize_->currentText().toInt(&ok);
    return {fontName_->currentText(), ok && size > 0 ? size : 10};
  };
  designerCommands_->ShowFont = [this](const TMCFont* font) {
    showingControls_ = true;
    const TMCGraphic* first =
        designer_->HasDesign() && !designer_->Selection().empty() ? designer_->Selection().front().Object : nullptr;
    fontName_->setEnabled(first && HasFontKind(first->ObjectKind));
    fontSize_->setEnabled(fontName_->isEnabled());
    if (font) {
      fontName_->setCurrentText(font->Name);
      fontSize_->setCurrentText(QString::number(font->Size));
    }
    showingControls_ = false;
  };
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
  // The window's dialogs (replaceable by tests) answer for its designer.
  designerCommands_->ChooseFont = [this](const TMCFont& preset) { return ChooseFont(preset); };
  designerCommands_->ChooseColor = [this](const QColor& preset) { return ChooseColor(preset); };
}

TMCFont TfmMain::ToolbarFont() const { return designerCommands_->ToolbarFont(); }

TColor TfmMain::SwatchColor(int which) const { return designerCommands_->SwatchColor(which); }

void TfmMain::ApplyFont(int tag) {
  if (!showingControls_) designerCommands_->ApplyFont(tag, ToolbarFont());
}

void TfmMain::ShowFirstObjectControls() {
  if (fontName_) designerCommands_->ShowFirstObject();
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

void TfmMain::RotatePictures(int tag) { designerCommands_->RotatePictures(tag); }

}  // namespace mc
