/*
 * Registers one editor per object kind in the editor registry under its dialog's name, and
 * provides the font chooser used by the object dialogs. Each entry casts the target to the kind it
 * expects and answers false when the cast fails. Most entries run a modal dialog parented to the
 * active window and write back only on acceptance. The text entry can instead open an in-place
 * memo box on the design surface, and the table dialog is told whether it was confirmed or
 * cancelled. "Open Picture" only fills a file request.
 */
#include "objects/ui/ObjectEditors.h"

#include <QtWidgets/QApplication>
#include <QtGui/QFontInfo>
#include <QtWidgets/QFontDialog>
#include <algorithm>

#include "base/Editors.h"
#include "objects/MCObjectOwner.h"
#include "objects/MCLabel.h"
#include "objects/MCWordArt.h"
#include "objects/ui/BarcodeDialogs.h"
#include "objects/ui/GradientPropertyDialog.h"
#include "objects/ui/ImagePropertyDialog.h"
#include "objects/ui/MCMemoBox.h"
#include "objects/ui/ShapePropertyDialog.h"
#include "objects/ui/TablePropertyDialog.h"
#include "objects/ui/TextPropertyDialog.h"
#include "objects/ui/WordArtPropertyDialog.h"

namespace {

// activeWindow is null when none of the application's windows is active, and the dialog is then
// top-level.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// The design surface showing an object's owner, if a window shows it.
QWidget* SurfaceOf(const TMCObjectOwner* owner) {
  return owner ? qobject_cast<QWidget*>(owner->EditSurface()) : nullptr;
}

// Shared by the three text-like kinds, which differ only in kind; mode is passed through to the
// dialog.
bool RunTextDialog(TMCCustomLabel& object, TfmTextProperty::TKind kind, int mode) {
  TfmTextProperty dialog(object, kind, mode, DialogParent());
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.ApplyToObject();
  return true;
}

}  // namespace

bool ChooseObjectFont(TMCFont& font, QWidget* parent) {
  QFont current(font.Name);
  // Sizes below 1 open as 1 point; each style flag sets its own QFont attribute.
  current.setPointSize(std::max(1, font.Size));
  current.setBold(font.Style & fsBold);
  current.setItalic(font.Style & fsItalic);
  current.setUnderline(font.Style & fsUnderline);
  current.setStrikeOut(font.Style & fsStrikeOut);
  // A family that is not installed (a design made elsewhere) is drawn with its metric-compatible
  // substitute: the dialog opens there instead of on its own first entry.
  const QString shown = QFontInfo(current).family();
  current.setFamily(shown);
  QFontDialog dialog(current, parent);
  dialog.setWindowTitle(QStringLiteral("Font - %1").arg(font.Name));
  if (dialog.exec() != QDialog::Accepted) return false;
  // The family that was shown is passed on so that ApplyChosenFont can tell whether the user
  // changed it.
  ApplyChosenFont(font, shown, dialog.selectedFont());
  return true;
}

// An unchanged family keeps the stored name: a design font that is not installed opens on its
// substitute, and leaving that substitute alone keeps the original name. Size is clamped to
// 1..255, and the style is rebuilt from the four flags alone.
void ApplyChosenFont(TMCFont& font, const QString& shownFamily, const QFont& chosen) {
  if (chosen.family() != shownFamily) font.Name = chosen.family();
  font.Size = std::clamp(chosen.pointSize(), 1, 255);
  font.Style = static_cast<std::uint8_t>((chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0) |
                                         (chosen.underline() ? fsUnderline : 0) | (chosen.strikeOut() ? fsStrikeOut : 0));
}

void RegisterObjectEditors() {
  RegisterBarcodeEditors();
  auto& registry = mc::EditorRegistry();
  registry.Register(QStringLiteral("Image Property"), [](mc::TEditable& target, int) {
    auto* image = dynamic_cast<TMCImage*>(&target);
    if (!image) return false;
    TfmImageProperty dialog(*image, DialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.ApplyToObject();
    return true;
  });
  registry.Register(QStringLiteral("Open Picture"), [](mc::TEditable& target, int) {
    auto* request = dynamic_cast<TPictureFileRequest*>(&target);
    // The target is the file request itself; the result is whether a file was chosen.
    return request && RunOpenPictureDialog(*request, DialogParent());
  });
  registry.Register(QStringLiteral("Text Property"), [](mc::TEditable& target, int mode) {
    auto* label = dynamic_cast<TMCLabel*>(&target);
    if (!label) return false;
    // In-place editing needs the design surface of the label's owner and gives up without one.
    if (mode == emInPlace) {
      QWidget* surface = SurfaceOf(label->Designer);
      if (!surface) return false;
      new TmcMemoBox(*label, surface);  // frees itself when it loses the focus
      return true;
    }
    return RunTextDialog(*label, TfmTextProperty::tkText, mode);
  });
  registry.Register(QStringLiteral("UDF Label Property"), [](mc::TEditable& target, int mode) {
    auto* fx = dynamic_cast<TMCFxLabel*>(&target);
    return fx && RunTextDialog(*fx, TfmTextProperty::tkFxLabel, mode);
  });
  registry.Register(QStringLiteral("Field Property"), [](mc::TEditable& target, int mode) {
    auto* data = dynamic_cast<TMCData*>(&target);
    return data && RunTextDialog(*data, TfmTextProperty::tkField, mode);
  });
  registry.Register(QStringLiteral("Line Property"), [](mc::TEditable& target, int) {
    auto* shape = dynamic_cast<TMCShape*>(&target);
    if (!shape) return false;
    TfmShapeProperty dialog(*shape, DialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.ApplyToObject();
    return true;
  });
  registry.Register(QStringLiteral("Gradient Property"), [](mc::TEditable& target, int) {
    auto* gradient = dynamic_cast<TMCGradRect*>(&target);
    if (!gradient) return false;
    TfmGradientProperty dialog(*gradient, DialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.ApplyToObject();
    return true;
  });
  registry.Register(QStringLiteral("Table Property"), [](mc::TEditable& target, int) {
    auto* table = dynamic_cast<TMCTable*>(&target);
    if (!table) return false;
    TfmTableProperty dialog(*table, DialogParent());
    // The table dialog is told the outcome both ways, instead of an ApplyToObject call.
    if (dialog.exec() != QDialog::Accepted) {
      dialog.Cancelled();
      return false;
    }
    dialog.Confirmed();
    return true;
  });
  registry.Register(QStringLiteral("Wordart Property"), [](mc::TEditable& target, int) {
    auto* art = dynamic_cast<TMCWordArt*>(&target);
    if (!art) return false;
    // Like the other dialogs, the word-art settings reach the object only after acceptance.
    TfmWordArtProperty dialog(*art, DialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.ApplyToObject();
    return true;
  });
}
