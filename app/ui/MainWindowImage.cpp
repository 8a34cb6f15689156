// The main window's picture commands: "Modify(&E)..." and the Image menu's processing items
// open the picture editor on the single selected image (with the item's command started),
// "90 CW" and "270 CW" turn every selected image through the hidden editor, so that a JPEG
// stays a JPEG at its full resolution. A result file the editor reports replaces the
// object's picture; the object keeps its place.
#include <QtCore/QFile>
#include <QtGui/QAction>

#include "base/Environment.h"
#include "base/Folders.h"
#include "base/Messages.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PictureTurns.h"
#include "designer/MCDesigner.h"
#include "image/edit/ImageCommands.h"
#include "image/edit/ImageEditing.h"
#include "image/ui/ImageEditor.h"
#include "objects/MCImage.h"

namespace mc {

namespace {

// The program's temporary folder, where the editor keeps its undo files and its result.
QString EditorFolder(const TEnvironment& env) { return env.TempFolder.isEmpty() ? TempFolder() : env.TempFolder; }

// Loads a result file into the image and removes the file; false when it cannot be read.
bool TakeResult(TMCImage& image, const QString& file) {
  const TMCPicture::TLoad load = imaging::LoadResultPicture(file, image.Picture());
  QFile::remove(file);
  if (!load.Ok()) {
    Messages().Error(load.Error);
    return false;
  }
  image.SetPicture(load.Picture);
  return true;
}

}  // namespace

void TfmMain::ConnectPictureEditor() {
  imaging::InitializeImaging();  // GraphicsMagick's resource limits hold from the start
  for (const TCommandRow& row : CommandRows()) {
    const QByteArray name(row.Name);
    if (!name.startsWith("ImageCmd") && name != "ImageModifyCmd") continue;
    if (QAction* a = findChild<QAction*>(QLatin1String(row.Name)))
      connect(a, &QAction::triggered, this, [this, code = row.Tag] { ModifyPicture(code); });
  }
}

void TfmMain::ModifyPicture(int code) {
  const auto& selection = designer_->Selection();
  auto* image = selection.size() == 1 ? dynamic_cast<TMCImage*>(selection.front().Object) : nullptr;
  if (!image || image->Picture().IsNull() || image->Picture().Kind() == pkGIF) return;
  imaging::TfmImage editor(image->Picture(), code, Env.MaxImageUndoLevel, EditorFolder(Env), this);
  editor.ImageFolder = Env.ImageFolder;
  imaging::RunImageEditor()(editor);
  if (!editor.Apply() || editor.ResultFile().isEmpty() || !QFile::exists(editor.ResultFile())) return;
  const long double left = image->FLeft, top = image->FTop, width = image->FWidth, height = image->FHeight;
  if (!TakeResult(*image, editor.ResultFile())) return;
  image->SetObjectBounds(left, top, width, height);
  designer_->ReplaceAllHandles();
  designer_->SetModified(true);
  designer_->Repaint();
  UpdateSelectionCommands();
}

bool TurnSelectedPictures(TmcDesigner& designer, int tag) {
  const QString folder = designer.TempFolder.isEmpty() ? TempFolder() : designer.TempFolder;
  bool changed = false;
  for (TMCGraphic* o : designer.SelectedObjects()) {
    auto* image = dynamic_cast<TMCImage*>(o);
    if (!image || image->Picture().IsNull() || image->Picture().Kind() == pkGIF) continue;
    if (image->Picture().IsMetafile() &&
        !Messages().Question(QStringLiteral(
            "The current image in modification is in Windows Meta Format(*.WMF).\r\nApplying the image will change "
            "the format to JPG.\r\nWill you apply the image as JPG format?")))
      continue;
    QString error;
    const QString result = imaging::TfmImage::RunHidden(image->Picture(), tag, folder, error);
    if (result.isEmpty()) {
      Messages().Error(QStringLiteral("Error: ") + error);
      continue;
    }
    const long double width = image->FWidth, height = image->FHeight;
    if (!TakeResult(*image, result)) continue;
    image->SetObjectBounds(image->FLeft, image->FTop, height, width);
    changed = true;
  }
  return changed;
}

}  // namespace mc
