// Pictures inserted from files (dropped on the design surface or placed by command).
#include "base/Messages.h"
#include "designer/MCDesigner.h"
#include "objects/MCImage.h"

TMCGraphic* TmcDesigner::AddImageFromFile(const QString& fileName, int mode, long double width, long double height,
                                          int x, int y) {
  TMCPicture::TLoad load = TMCPicture::FromFile(fileName);
  if (!load.Ok()) {
    mc::Messages().Error(load.Error);
    return nullptr;
  }
  auto* image = static_cast<TMCImage*>(CreateObject(otImage));
  if (!image) return nullptr;
  const QSizeF defaults = DefaultObjectSize(otImage);
  if (width < 0) width = defaults.width();
  if (height < 0) height = defaults.height();
  if (x < 0) x = 10;
  if (y < 0) y = 10;
  image->SetSizeMode(mode);
  image->SetPicture(load.Picture);
  image->SetBoundsRect(QRect(x, y, MmToPixels(width), MmToPixels(height)));
  image->Show();
  ClearSelection();
  Select(image);
  SetModified(true);
  RecordCreation(image);  // one step takes the picture away again
  return image;
}
