/*
 * Builds one designer's commands as QActions from the command list, wires each to the designer or
 * to a handler here, and keeps their enabled and checked states in step with the designer. The
 * constructor creates the edit, format, view and tool actions in turn, and records each with its
 * command row in commands_. Command() finds an action by name and Apply() enables it by its row's
 * rule. Designer signals and window activation lead to Update, which defers to the window's
 * Refresh when set and otherwise applies State(). Format handlers let the first selected object
 * decide whether to act, then change every selected object that takes the attribute.
 * ShowFirstObject works the other way, setting the toolbar commands from that object.
 */
#include "app/ui/DesignerCommands.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QWidget>
#include <stdexcept>

#include "base/MCUtils.h"
#include "base/Messages.h"
#include "app/ui/MainWindowCommands.h"
#include "app/ui/PictureTurns.h"
#include "designer/MCDesigner.h"
#include "designer/MCUndo.h"
#include "designer/ui/MCDesignerView.h"
#include "files/DesignFile.h"
#include "files/ObjectStream.h"
#include "image/MCPicture.h"
#include "objects/MCBarcode.h"
#include "objects/MCImage.h"
#include "objects/MCLabel.h"
#include "objects/MCObjectKinds.h"

namespace mc {

namespace {

// Returns the Object of the first selection entry, or null when nothing is selected; an entry's
// Object may itself be null, so every caller treats null as nothing to act on.
TMCGraphic* FirstObject(const TmcDesigner& designer) {
  const auto& selection = designer.Selection();
  return selection.empty() ? nullptr : selection.front().Object;
}

// A swatch icon: the command's picture with a bar of the colour under it.
QIcon SwatchIcon(const char* icon, TColor color) {
  // The 22x22 icon keeps the command's picture in the top 18x16 and a 5-pixel colour bar below;
  // drawRect is one pixel smaller than fillRect because a one-pixel pen covers width+1 by
  // height+1, so both span x 1-20, y 17-21.
  QPixmap pixmap(22, 22);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  CommandIcon(icon).paint(&p, QRect(2, 0, 18, 16));
  p.fillRect(QRect(1, 17, 20, 5), ObjectColor(color));
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.drawRect(QRect(1, 17, 19, 4));
  return QIcon(pixmap);
}

// Indexed by "which": 0 font colour, 1 fill, 2 outline, the same index as swatch_ and the undo
// codes in ApplyColor.
const char* const kSwatchNames[3] = {"FontColorCmd", "BrushColorCmd", "PenColorCmd"};
const char* const kSwatchIcons[3] = {"format-text-color", "format-fill-color", "format-stroke-color"};
// Indexed [what][value]: what 0 is horizontal alignment, 1 is vertical layout; value 0-2 matches
// kAlign and kLayout in ApplyTextAlignment and the indices ShowFirstObject computes.
const char* const kTextAlignNames[2][3] = {{"AlignmentLeftCmd", "AlignmentCenterCmd", "AlignmentRightCmd"},
                                           {"AlignTopCmd", "AlignCenterCmd", "AlignBottomCmd"}};
// The order of the alignment submenu; its separators come from each action's data code, not from
// the position here.
const char* const kAlignNames[] = {"AlignObjHorzLeft",  "AlignObjHorzCenter", "AlignObjHorzRight",  "AlignObjHorzEqual",
                                   "AlignObjVertTop",   "AlignObjVertCenter", "AlignObjVertBottom", "AlignObjVertEqual",
                                   "AlignObjSameWidth", "AlignObjSameHeight", "AlignObjSameSize"};

// The designer's commands besides the drawing tools, whose names come from the kind table.
const char* const kNames[] = {
    "EditUndoCmd",       "EditRedoCmd",       "EditCutCmd",         "EditCopyCmd",        "EditPasteCmd",
    "EditDeleteCmd",     "EditSelectAllCmd",  "EditPropertyCmd",    "EditTextCmd",        "EditClipToFile",
    "EditFileToClip",    "BringToFrontCmd",   "SendToBackCmd",      "BindGroupCmd",       "ReleaseGroupCmd",
    "LockCmd",           "FitToLabelCmd",     "CenterOnLabelCmd",   "AlignObjHorzLeft",   "AlignObjHorzCenter",
    "AlignObjHorzRight", "AlignObjHorzEqual", "AlignObjVertTop",    "AlignObjVertCenter", "AlignObjVertBottom",
    "AlignObjVertEqual", "AlignObjSameWidth", "AlignObjSameHeight", "AlignObjSameSize",   "FontCmd",
    "FontBoldCmd",       "FontItalicCmd",     "FontUnderlineCmd",   "AlignmentLeftCmd",   "AlignmentCenterCmd",
    "AlignmentRightCmd", "AlignTopCmd",       "AlignCenterCmd",     "AlignBottomCmd",     "RowDistUpCmd",
    "RowDistDownCmd",    "AutoSizeCmd",       "FontColorCmd",       "BrushColorCmd",      "PenColorCmd",
    "RotateCWCmd",       "RotateCCWCmd",      "LandscapeCmd",       "ShowRulerCmd",       "RulerUnitMMCmd",
    "RulerUnitInchCmd",  "OptionUnitMMCmd",   "OptionUnitInchCmd",  "ZoomMinusCmd",       "ZoomPlusCmd",
    "ZoomRealCmd",       "ZoomFitCmd",        "MCNoSelectCmd",      "ContinuousCmd",
};

}  // namespace

// The signals are connected only after every action exists, because Update and ShowFirstObject
// look actions up by name and use the result without a null check.
TmcDesignerCommands::TmcDesignerCommands(TmcDesigner* designer, TmcDesignerView* view, QWidget* window)
    : QObject(window), designer_(designer), view_(view), window_(window) {
  setObjectName(QStringLiteral("DesignerCommands"));
  InstallObjectStreams();
  CreateEditCommands();
  CreateFormatCommands();
  CreateViewCommands();
  CreateTools();
  // A new selection also reloads the font, colour and alignment commands from the first selected
  // object.
  connect(designer_, &TmcDesigner::AfterSelectedChange, this, [this] {
    Update();
    ShowFirstObject();
  });
  connect(designer_, &TmcDesigner::AfterUndoInfoChange, this, &TmcDesignerCommands::Update);
  connect(designer_, &TmcDesigner::ChangeClipboard, this, &TmcDesignerCommands::Update);
  connect(designer_, &TmcDesigner::ChangeModified, this, &TmcDesignerCommands::Update);
  // Another window may have filled the shared clipboard meanwhile.
  window_->installEventFilter(this);
}

// The tool names are not in this list; CreateTools takes them from the object kind table.
std::span<const char* const> TmcDesignerCommands::Names() { return kNames; }

QAction* TmcDesignerCommands::Make(const char* name) {
  // The action is parented to window_; recording it with its row lets Apply enable it by the row's
  // rule and lets Command find it by name.
  QAction* a = MakeCommand(window_, name);
  commands_.emplace_back(FindCommandRow(QLatin1String(name)), a);
  return a;
}

QAction* TmcDesignerCommands::Command(const char* name) const {
  // A linear search by row name; it returns null for a name never passed to Make.
  for (const auto& [row, action] : commands_)
    if (qstrcmp(row->Name, name) == 0) return action;
  return nullptr;
}

bool TmcDesignerCommands::eventFilter(QObject* watched, QEvent* event) {
  // The base filter's result is returned, so activation is still handled normally after the
  // refresh.
  if (watched == window_ && event->type() == QEvent::WindowActivate) Update();
  return QObject::eventFilter(watched, event);
}

void TmcDesignerCommands::CreateEditCommands() {
  // The keys reach the designer through its view's key sink; the menus only show them.
  auto command = [this](const char* name) {
    // Only actions made through this lambda get WidgetShortcut; those made with Make alone (select
    // all, the clip files) keep the default context.
    QAction* a = Make(name);
    a->setShortcutContext(Qt::WidgetShortcut);
    return a;
  };
  QAction* undo = command("EditUndoCmd");
  QAction* redo = command("EditRedoCmd");
  QAction* cut = command("EditCutCmd");
  QAction* copy = command("EditCopyCmd");
  QAction* paste = command("EditPasteCmd");
  QAction* del = command("EditDeleteCmd");
  // A step taken back or done again may change what the font toolbar shows.
  connect(undo, &QAction::triggered, this, [this] {
    designer_->Undo();
    AfterChange();
  });
  connect(redo, &QAction::triggered, this, [this] {
    designer_->Redo();
    AfterChange();
  });
  connect(cut, &QAction::triggered, designer_, &TmcDesigner::CutSelection);
  connect(copy, &QAction::triggered, designer_, &TmcDesigner::CopySelection);
  connect(paste, &QAction::triggered, this, [this] { designer_->Paste(true); });
  connect(del, &QAction::triggered, designer_, &TmcDesigner::DeleteSelection);
  connect(Make("EditSelectAllCmd"), &QAction::triggered, designer_, &TmcDesigner::SelectAll);
  connect(command("EditPropertyCmd"), &QAction::triggered, this, &TmcDesignerCommands::EditProperty);
  connect(command("EditTextCmd"), &QAction::triggered, this, &TmcDesignerCommands::EditText);
  // Clip files: the selection's objects in a file of their own, added to any design later.
  connect(Make("EditClipToFile"), &QAction::triggered, this, &TmcDesignerCommands::SaveClipFile);
  connect(Make("EditFileToClip"), &QAction::triggered, this, &TmcDesignerCommands::OpenClipFile);

  connect(command("BringToFrontCmd"), &QAction::triggered, designer_, &TmcDesigner::BringToFront);
  connect(command("SendToBackCmd"), &QAction::triggered, designer_, &TmcDesigner::SendToBack);
  connect(command("BindGroupCmd"), &QAction::triggered, designer_, &TmcDesigner::BindGroup);
  connect(command("ReleaseGroupCmd"), &QAction::triggered, designer_, &TmcDesigner::ReleaseGroup);
  // The checked state goes to the designer; Apply later sets the check again from the first
  // object's Locked flag.
  connect(command("LockCmd"), &QAction::triggered, this, [this](bool on) { designer_->SetLocked(on); });
  connect(command("FitToLabelCmd"), &QAction::triggered, designer_, &TmcDesigner::FitSelectionToLabel);
  connect(command("CenterOnLabelCmd"), &QAction::triggered, designer_, &TmcDesigner::CenterSelectionOnLabel);

  alignMenu_ = new QMenu(QStringLiteral("Alignment objet"), window_);
  alignMenu_->setObjectName(QStringLiteral("mnAlignment"));
  for (const char* name : kAlignNames) {
    QAction* a = command(name);
    // The alignment code travels in the action's data and is captured by value, so each item sends
    // its own code.
    const int code = a->data().toInt();
    connect(a, &QAction::triggered, this, [this, code] { designer_->AlignSelection(code); });
    // The items with codes 21 and 31 get a separator above them.
    if (code == 21 || code == 31) alignMenu_->addSeparator();
    alignMenu_->addAction(a);
  }
}

void TmcDesignerCommands::EditProperty() {
  // The first selected object's dialog; every other selected object then takes its style.
  TMCGraphic* first = FirstObject(*designer_);
  if (!first) return;
  // When Edit returns false, no style is copied and no update is made.
  if (!first->Edit(emProperties)) return;
  for (TMCGraphic* o : designer_->SelectedObjects())
    if (o != first) o->CopyStyle(*first, 0x7FFFFFFF);
  Update();
  AfterChange();
}

void TmcDesignerCommands::EditText() {
  // "Modify character string": in-place editing of the one selected text label.
  const auto& selection = designer_->Selection();
  // Only a single selected object of kind otLabel is edited; a multiple selection or any other
  // kind does nothing.
  if (selection.size() == 1 && selection.front().Object && selection.front().Object->ObjectKind == otLabel)
    selection.front().Object->Edit(emInPlace);
}

void TmcDesignerCommands::SaveClipFile() {
  // With no chooser set, or with an empty name, nothing is saved.
  const QString file = ChooseClipSaveFile ? ChooseClipSaveFile() : QString();
  if (file.isEmpty()) return;
  QString error;
  if (!mc::SaveClipFile(*designer_, file, &error)) Messages().Error(error);
}

void TmcDesignerCommands::OpenClipFile() {
  const QString file = ChooseClipOpenFile ? ChooseClipOpenFile() : QString();
  if (file.isEmpty()) return;
  QString error;
  bool newer = false;
  // The first call passes false as its fifth argument and reports through newer; a retry differs
  // only in passing true there.
  if (!LoadClipFile(*designer_, file, true, &error, false, &newer)) {
    // A clip file of a newer version is read only when the user agrees.
    if (newer && Messages().Question(NewerVersionQuestion(true), QStringLiteral("Question")))
      LoadClipFile(*designer_, file, true, &error, true);
    // Whatever error text the attempts left is shown; empty text shows no message.
    if (!error.isEmpty()) Messages().Error(error);
  }
  // The commands are updated whether or not the load succeeded.
  Update();
}

void TmcDesignerCommands::AfterChange() {
  ShowFirstObject();
  if (Changed) Changed();
}

// --- format ---------------------------------------------------------------------------------

void TmcDesignerCommands::CreateFormatCommands() {
  connect(Make("FontCmd"), &QAction::triggered, this, &TmcDesignerCommands::FontDialog);
  // Each style command passes its tag from data, but ApplyFont applies the whole style that
  // ToolbarFont builds from all three checks; with bold checked and italic then clicked,
  // wanted.Style is bold|italic.
  for (const char* name : {"FontBoldCmd", "FontItalicCmd", "FontUnderlineCmd"}) {
    QAction* a = Make(name);
    connect(a, &QAction::triggered, this, [this, a] {
      if (!showingControls_) ApplyFont(a->data().toInt(), ToolbarFont());
    });
  }
  // Text alignment (left, centre, right) and layout (top, centre, bottom): one of each checked.
  for (int what = 0; what < 2; ++what) {
    // Each group is exclusive, so checking one item from ShowFirstObject unchecks the other two.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
      QAction* a = Make(kTextAlignNames[what][i]);
      group->addAction(a);
      connect(a, &QAction::triggered, this, [this, what, i] {
        if (!showingControls_) ApplyTextAlignment(what, i);
      });
    }
  }
  for (const char* name : {"RowDistUpCmd", "RowDistDownCmd"}) {
    QAction* a = Make(name);
    // The action's data is passed as the step in tenths.
    connect(a, &QAction::triggered, this, [this, a] { ApplyRowDist(a->data().toInt()); });
  }
  connect(Make("AutoSizeCmd"), &QAction::triggered, this, [this](bool on) {
    if (!showingControls_) ApplyAutoSize(on);
  });
  for (int which = 0; which < 3; ++which) {
    connect(Make(kSwatchNames[which]), &QAction::triggered, this, [this, which] { ChooseSwatch(which); });
    // This paints the initial swatches from swatch_: black font, white fill, black outline.
    UpdateSwatch(which);
  }
  for (const char* name : {"RotateCWCmd", "RotateCCWCmd"}) {
    QAction* a = Make(name);
    // The turn direction comes from the action's data tag.
    connect(a, &QAction::triggered, this, [this, a] { RotatePictures(a->data().toInt()); });
  }
  // Turns the design's paper; a designer without a design has nothing to turn.
  connect(Make("LandscapeCmd"), &QAction::triggered, this, [this](bool on) {
    if (!designer_->HasDesign()) return;
    // The current SheetInfo is applied again with the new orientation, and the design is marked
    // modified.
    designer_->ApplySheet(designer_->SheetInfo, on);
    designer_->SetModified(true);
  });
}

TMCFont TmcDesignerCommands::ToolbarFont() const {
  TMCFont f;
  // The window's answer wins; a size of zero or less becomes 10. Without FontFace, a text or
  // barcode first object supplies name and size; otherwise they stay at TMCFont's defaults.
  if (FontFace) {
    const auto [name, size] = FontFace();
    f.Name = name;
    f.Size = size > 0 ? size : 10;
  } else if (const auto* text = dynamic_cast<const TMCCustomLabel*>(FirstObject(*designer_))) {
    f.Name = text->Font().Name;
    f.Size = text->Font().Size;
  } else if (const auto* barcode = dynamic_cast<const TMCBarcode*>(FirstObject(*designer_))) {
    f.Name = barcode->Settings.BarFont.Name;
    f.Size = barcode->Settings.BarFont.Size;
  }
  // The style is rebuilt from the three checked states and the colour comes from the font swatch,
  // not from the object.
  f.Style = 0;
  if (Command("FontBoldCmd")->isChecked()) f.Style |= fsBold;
  if (Command("FontItalicCmd")->isChecked()) f.Style |= fsItalic;
  if (Command("FontUnderlineCmd")->isChecked()) f.Style |= fsUnderline;
  f.Color = swatch_[0];
  return f;
}

void TmcDesignerCommands::ApplyFont(int tag, const TMCFont& wanted) {
  TMCGraphic* first = FirstObject(*designer_);
  // The first object must have a font kind; otherwise nothing is recorded or changed.
  if (!first || !HasFontKind(first->ObjectKind)) return;
  // The style is recorded before any object changes, so an undo step covers the whole selection.
  designer_->RecordStyle(usFont);
  // The attribute of the tag (1 name, 2 size, 3-5 style) goes to every selected object with a font.
  for (TMCGraphic* o : designer_->SelectedObjects()) {
    if (!HasFontKind(o->ObjectKind)) continue;
    if (auto* text = dynamic_cast<TMCCustomLabel*>(o)) {
      if (tag == 1) text->SetFontName(wanted.Name);
      if (tag == 2) text->SetFontSize(wanted.Size);
      // The object's strike-out bit is kept, because no command here sets it; every other style
      // bit comes from wanted.
      if (tag >= 3) text->SetFontStyle(static_cast<std::uint8_t>((text->Font().Style & fsStrikeOut) | wanted.Style));
    } else if (auto* barcode = dynamic_cast<TMCBarcode*>(o)) {
      // Barcode settings are changed on a copy and given back whole through ApplySettings.
      TMCBarcodeSettings settings = barcode->Settings;
      if (tag == 1) settings.BarFont.Name = wanted.Name;
      if (tag == 2) settings.BarFont.Size = wanted.Size;
      if (tag >= 3)
        settings.BarFont.Style = static_cast<std::uint8_t>((settings.BarFont.Style & fsStrikeOut) | wanted.Style);
      barcode->ApplySettings(settings);
    }
  }
  designer_->ReplaceAllHandles();
  designer_->SetModified(true);
}

void TmcDesignerCommands::FontDialog() {
  TMCGraphic* first = FirstObject(*designer_);
  // Needs a font kind and a dialog; the dialog opens preset with the toolbar's font.
  if (!first || !HasFontKind(first->ObjectKind) || !ChooseFont) return;
  const std::optional<TMCFont> chosen = ChooseFont(ToolbarFont());
  if (chosen) ApplyChosenFont(*chosen);
}

void TmcDesignerCommands::ApplyChosenFont(const TMCFont& chosen) {
  TMCGraphic* first = FirstObject(*designer_);
  if (!first || !HasFontKind(first->ObjectKind)) return;
  // Unlike ApplyFont, only the first object is recorded and changed.
  designer_->RecordStyle({first}, usFont);
  if (auto* text = dynamic_cast<TMCCustomLabel*>(first)) {
    TMCFont f = chosen;
    f.Color = text->Font().Color;  // the dialog chooses the face; the colour has its swatch
    text->SetFont(f);
  } else if (auto* barcode = dynamic_cast<TMCBarcode*>(first)) {
    TMCBarcodeSettings settings = barcode->Settings;
    const TColor color = settings.BarFont.Color;
    settings.BarFont = chosen;
    // As with labels, the barcode keeps its own font colour and takes the rest from the dialog.
    settings.BarFont.Color = color;
    barcode->ApplySettings(settings);
  }
  designer_->ReplaceAllHandles();
  designer_->SetModified(true);
  // Reloads the toolbar so it shows the face just applied.
  ShowFirstObject();
}

void TmcDesignerCommands::ApplyTextAlignment(int what, int value) {
  TMCGraphic* first = FirstObject(*designer_);
  if (!first) return;
  // Alignment: text labels, data fields, numbered labels and word art; layout: the first three.
  auto takes = [what](const TMCGraphic* o) {
    return IsTextKind(o->ObjectKind) || (what == 0 && o->ObjectKind == otWordArt);
  };
  // If the first object doesn't take the setting, nothing is recorded or changed, even when later
  // ones would take it.
  if (!takes(first)) return;
  designer_->RecordStyle(what == 0 ? usAlignment : usLayout);
  static const TAlignment kAlign[3] = {taLeftJustify, taCenter, taRightJustify};
  static const TTextLayout kLayout[3] = {tlTop, tlCenter, tlBottom};
  for (TMCGraphic* o : designer_->SelectedObjects()) {
    auto* text = dynamic_cast<TMCCustomLabel*>(o);
    // Word art passes takes only for alignment, and it must also be a TMCCustomLabel to be
    // changed.
    if (!text || !takes(o)) continue;
    // value indexes the three-entry tables, so it must be 0, 1 or 2.
    if (what == 0)
      text->SetAlignment(kAlign[value]);
    else
      text->SetLayout(kLayout[value]);
  }
  designer_->SetModified(true);
}

void TmcDesignerCommands::ApplyRowDist(int tenths) {
  auto* first = dynamic_cast<TMCCustomLabel*>(FirstObject(*designer_));
  if (!first || !IsTextKind(first->ObjectKind)) return;
  // One distance is computed from the first object and given to every text object, so all of them
  // end up equal; with a first distance of 1.2 and tenths 1, each gets 1.3.
  const long double dist = first->RowDist() + tenths / 10.0L;
  for (TMCGraphic* o : designer_->SelectedObjects())
    if (auto* text = dynamic_cast<TMCCustomLabel*>(o); text && IsTextKind(o->ObjectKind)) text->SetRowDist(dist);
  designer_->ReplaceAllHandles();
  designer_->SetModified(true);
}

void TmcDesignerCommands::ApplyAutoSize(bool on) {
  auto* first = dynamic_cast<TMCCustomLabel*>(FirstObject(*designer_));
  if (!first || !IsTextKind(first->ObjectKind)) return;
  for (TMCGraphic* o : designer_->SelectedObjects()) {
    if (auto* text = dynamic_cast<TMCCustomLabel*>(o); text && IsTextKind(o->ObjectKind)) {
      // Auto size and word wrap are set opposite: turning auto size on turns wrapping off.
      text->SetWordWrap(!on);
      text->SetAutoSize(on);
    }
  }
  designer_->ReplaceAllHandles();
  designer_->SetModified(true);
}

void TmcDesignerCommands::UpdateSwatch(int which) {
  // The null check covers a name with no action.
  if (QAction* a = Command(kSwatchNames[which])) a->setIcon(SwatchIcon(kSwatchIcons[which], swatch_[which]));
}

void TmcDesignerCommands::ChooseSwatch(int which) {
  if (!ChooseColor) return;
  // The dialog opens preset with the swatch's current colour; Cancel leaves everything unchanged.
  const std::optional<QColor> chosen = ChooseColor(ObjectColor(swatch_[which]));
  if (chosen) ApplyColor(which, FromQColor(*chosen));
}

void TmcDesignerCommands::ApplyColor(int which, TColor color) {
  // The swatch changes even with nothing selected, so the next use starts from it; the undo record
  // and the object changes happen only when there is a selection.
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
          // When an object's pen follows its fill, the outline takes the same colour; case 2
          // mirrors this for the brush.
          if (o->PenFollowsFill) o->Pen.Color = color;
          o->StyleChanged();
        }
        break;
      default:  // outline
        // Text kinds have no outline and are skipped.
        if (IsTextKind(o->ObjectKind)) break;
        o->Pen.Color = color;
        if (o->PenFollowsFill) o->Brush.Color = color;
        o->StyleChanged();
        break;
    }
  }
  designer_->SetModified(true);
}

void TmcDesignerCommands::ShowFirstObject() {
  const TMCGraphic* first = designer_->HasDesign() ? FirstObject(*designer_) : nullptr;
  // Set while the commands are loaded from the object, so the format handlers that check
  // showingControls_ do nothing during this time.
  showingControls_ = true;
  std::optional<TMCFont> font;
  if (first) {
    const TObjectType kind = first->ObjectKind;
    const auto* text = dynamic_cast<const TMCCustomLabel*>(first);
    // The fill swatch comes from a text object's colour or from the brush of a rectangle, rounded
    // rectangle, ellipse or table; any other kind leaves the fill swatch as it was.
    if (IsTextKind(kind) && text)
      swatch_[1] = text->Color();
    else if (kind == otRect || kind == otRoundRect || kind == otEllipse || kind == otTable)
      swatch_[1] = first->Brush.Color;
    if (!IsTextKind(kind)) swatch_[2] = first->Pen.Color;
    // The font comes from a text object with a font kind or from a barcode's settings; only a text
    // object also sets the font-colour swatch.
    if (text && HasFontKind(kind)) font = text->Font();
    if (const auto* barcode = dynamic_cast<const TMCBarcode*>(first)) font = barcode->Settings.BarFont;
    if (font) {
      Command("FontBoldCmd")->setChecked(font->Style & fsBold);
      Command("FontItalicCmd")->setChecked(font->Style & fsItalic);
      Command("FontUnderlineCmd")->setChecked(font->Style & fsUnderline);
      if (text) swatch_[0] = font->Color;
    }
    if (text && IsTextKind(kind)) {
      // Enums are mapped back to the table indices: for example, taRightJustify gives 2, which
      // checks AlignmentRightCmd.
      const int align = text->Alignment() == taCenter ? 1 : text->Alignment() == taRightJustify ? 2 : 0;
      const int layout = text->Layout() == tlCenter ? 1 : text->Layout() == tlBottom ? 2 : 0;
      Command(kTextAlignNames[0][align])->setChecked(true);
      Command(kTextAlignNames[1][layout])->setChecked(true);
      Command("AutoSizeCmd")->setChecked(text->AutoSize());
    }
  }
  // The pointer to the local font is valid only during the call; null tells the window that no
  // font applies, including when nothing is selected.
  if (ShowFont) ShowFont(first && HasFontKind(first->ObjectKind) ? (font ? &*font : nullptr) : nullptr);
  for (int which = 0; which < 3; ++which) UpdateSwatch(which);
  showingControls_ = false;
}

void TmcDesignerCommands::RotatePictures(int tag) {
  // Through the picture editor without its window (app/ui/MainWindowImage.cpp).
  if (!TurnSelectedPictures(*designer_, tag)) return;
  designer_->ReplaceAllHandles();
  designer_->SetModified(true);
  Update();
}

// --- view: the ruler and the zoom --------------------------------------------------------------

void TmcDesignerCommands::CreateViewCommands() {
  QAction* ruler = Make("ShowRulerCmd");
  connect(ruler, &QAction::toggled, this, [this](bool on) {
    // toggled also fires when RulerChanged sets the check, so the comparison keeps the same value
    // from being set back.
    if (designer_->ShowRuler() != on) designer_->SetShowRuler(on);
  });
  // The ruler unit: radio items of the View menu and of the options menu of the ruler corner.
  auto* units = new QActionGroup(this);
  auto* options = new QActionGroup(this);
  for (const char* name : {"RulerUnitMMCmd", "RulerUnitInchCmd", "OptionUnitMMCmd", "OptionUnitInchCmd"}) {
    QAction* a = Make(name);
    (QByteArray(name).startsWith("Ruler") ? units : options)->addAction(a);
    connect(a, &QAction::triggered, this,
            [this, a] { designer_->SetRulerUnit(a->data().toInt() == 2 ? ruInch : ruMM); });
  }
  // The designer's change shows both the ruler's visibility and its unit on the commands.
  connect(designer_, &TmcDesigner::RulerChanged, this, [this, ruler] {
    ruler->setChecked(designer_->ShowRuler());
    ShowRulerUnit();
  });
  connect(Make("ZoomMinusCmd"), &QAction::triggered, this, &TmcDesignerCommands::ZoomMinus);
  connect(Make("ZoomPlusCmd"), &QAction::triggered, this, &TmcDesignerCommands::ZoomPlus);
  connect(Make("ZoomRealCmd"), &QAction::triggered, this, [this] { SetZoom(100); });
  connect(Make("ZoomFitCmd"), &QAction::triggered, this, &TmcDesignerCommands::ZoomToFit);
}

void TmcDesignerCommands::ShowRulerUnit() {
  const bool inch = designer_->RulerUnit() == ruInch;
  for (const char* name : {"RulerUnitMMCmd", "OptionUnitMMCmd"}) Command(name)->setChecked(!inch);
  for (const char* name : {"RulerUnitInchCmd", "OptionUnitInchCmd"}) Command(name)->setChecked(inch);
}

void TmcDesignerCommands::SetZoom(int zoom) {
  // The designer gets zoom_.Zoom, the value the steps settled on, and Update refreshes the plus
  // and minus enabling.
  zoom_.Set(zoom);
  designer_->SetZoom(zoom_.Zoom);
  Update();
}

void TmcDesignerCommands::ZoomPlus() {
  zoom_.Plus();
  designer_->SetZoom(zoom_.Zoom);
  Update();
}

void TmcDesignerCommands::ZoomMinus() {
  zoom_.Minus();
  designer_->SetZoom(zoom_.Zoom);
  Update();
}

void TmcDesignerCommands::ZoomToFit() {
  if (!designer_->HasDesign()) return;
  const QSize view = view_->viewport()->size();
  // The sheet is measured in pixels at zoom 100 with the designer's resolution, and FitZoom picks
  // the zoom that fits it into the viewport.
  SetZoom(FitZoom(MmToPixels(designer_->Sheet.Width, 100, designer_->PixelsPerInch()),
                  MmToPixels(designer_->Sheet.Height, 100, designer_->PixelsPerInch()), view.width(), view.height()));
}

void TmcDesignerCommands::ZoomAt(bool in, const QPoint& point) {
  const int from = zoom_.Zoom;
  // If the step is disabled, nothing changes, scroll positions included.
  if (in ? !zoom_.PlusEnabled : !zoom_.MinusEnabled) return;
  // The scroll positions and the old zoom are taken before the step, because ScrollForZoom works
  // from the old values and the new zoom.
  const int x = view_->horizontalScrollBar()->value(), y = view_->verticalScrollBar()->value();
  in ? ZoomPlus() : ZoomMinus();
  // The point of the label under the pointer stays under it.
  view_->horizontalScrollBar()->setValue(ScrollForZoom(x, point.x(), from, zoom_.Zoom));
  view_->verticalScrollBar()->setValue(ScrollForZoom(y, point.y(), from, zoom_.Zoom));
}

// --- drawing tools ------------------------------------------------------------------------------

void TmcDesignerCommands::CreateTools() {
  drawTools_ = new QActionGroup(this);
  drawTools_->setExclusive(true);
  // The select tool is made first and starts checked.
  selectTool_ = Make("MCNoSelectCmd");
  drawTools_->addAction(selectTool_);
  selectTool_->setChecked(true);
  for (const TMCObjectKind& kind : ObjectKinds()) {
    if (kind.ToolTag == 0 || !kind.Create) continue;  // kinds whose objects are still to come have no tool
    // Each kind's tool name is looked up in the command list like any other command.
    QAction* a = Make(kind.ToolName.toLatin1().constData());
    a->setVisible(!kind.ToolHidden);
    drawTools_->addAction(a);
    kindTools_.push_back(a);
    // The data tool is kept apart because Apply enables it by its own rule.
    if (kind.Kind == otData) dataTool_ = a;
  }
  QAction* continuous = Make("ContinuousCmd");
  // Continuous on means the designer leaves single-draw mode.
  connect(continuous, &QAction::toggled, this, [this](bool on) { designer_->SingleDrawMode = !on; });
  connect(drawTools_, &QActionGroup::triggered, this, &TmcDesignerCommands::ToolSelected);
  // Only the designer's return to otNone is mirrored; other kind changes leave the tools as they
  // are.
  connect(designer_, &TmcDesigner::AfterDrawObjectTypeChange, this, [this](TObjectType type) {
    if (type != otNone) return;
    // Mirror the designer: the select tool is shown as chosen without touching the designer.
    toolChangeHandling_ = false;
    ToolSelected(selectTool_);
    toolChangeHandling_ = true;
  });
}

void TmcDesignerCommands::SelectObjectTool() {
  // The designer is set directly, and setChecked doesn't emit triggered, so ToolSelected is not
  // entered again.
  designer_->DrawObjectType = otNone;
  selectTool_->setChecked(true);
}

void TmcDesignerCommands::ToolSelected(QAction* tool) {
  if (!tool) return;
  tool->setChecked(true);
  // Mirroring the designer leaves the focus alone: a new text label is being edited in place.
  if (!toolChangeHandling_) return;
  view_->setFocus();
  // The tool's data tag is mapped to the object kind.
  const TObjectType kind = KindOfToolTag(tool->data().toInt());
  // Without an EnsureClipArt answer, the clip-art tool is chosen like any other.
  if (kind == otClipArt && EnsureClipArt && !EnsureClipArt()) {
    // The clip-art tool needs its folder; without one the select tool is chosen instead.
    designer_->SetDrawObjectType(otNone);
    SelectObjectTool();
    return;
  }
  designer_->SetDrawObjectType(kind);
}

// --- enabling -------------------------------------------------------------------------------------

TCommandState TmcDesignerCommands::State() const {
  TCommandState s;
  s.Surface = designer_->HasDesign();
  // Both flags start from HasDesign; a window with its own state may overwrite Design.
  s.Design = s.Surface;
  s.Modified = designer_->Modified();
  s.CanUndo = designer_->CanUndo();
  s.CanRedo = designer_->CanRedo();
  s.ClipboardFull = designer_->Clipboard && !designer_->Clipboard->Empty();
  const auto& selection = designer_->Selection();
  s.Selected = static_cast<int>(selection.size());
  if (!selection.empty()) {
    s.FirstIsGroup = selection.front().IsGroup();
    if (const TMCGraphic* first = selection.front().Object) {
      s.FirstKind = first->ObjectKind;
      if (const auto* image = dynamic_cast<const TMCImage*>(first)) {
        s.FirstIsGifPicture = image->Picture().Kind() == pkGIF;
        // A single picture requires the first object to be an image and the only one selected.
        s.SinglePicture = selection.size() == 1;
      }
    }
  }
  // Unlike the first-object flags, this one is set by an image anywhere in the selection.
  for (const TMCGraphic* o : designer_->SelectedObjects())
    if (dynamic_cast<const TMCImage*>(o)) s.SelectionHasPicture = true;
  s.ZoomPlus = zoom_.PlusEnabled;
  s.ZoomMinus = zoom_.MinusEnabled;
  return s;
}

void TmcDesignerCommands::Apply(const TCommandState& state) {
  // Every recorded action, the tools included, is enabled by its row's rule first; the data tool's
  // own rule then overrides its result, so this order must stay.
  for (const auto& [row, action] : commands_) action->setEnabled(CommandEnabled(row->Rule, state));
  // The data fields' tool goes with the open member table.
  if (dataTool_) dataTool_->setEnabled(CommandEnabled(TCommandRule::DataTool, state));
  const TMCGraphic* first = state.Surface ? FirstObject(*designer_) : nullptr;
  // Lock and landscape are check states, not enabling, and are set here on every update.
  Command("LockCmd")->setChecked(first && first->Locked);
  Command("LandscapeCmd")->setChecked(state.Design && designer_->Landscape);
}

void TmcDesignerCommands::Update() {
  if (Refresh)
    Refresh();
  else
    Apply(State());
}

}  // namespace mc
