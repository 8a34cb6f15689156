/*
 * A picture object that shows a loaded image or clip art on a label, its kind fixed by the
 * constructor. A size mode decides how bounds set on it are reshaped by SizedRect and how
 * arrow-key and drag resizing keep its aspect. Creating one asks for a file, loads it and then
 * opens the in-place editor. Printing stretches the picture over the object's rectangle in
 * millimetres, clipped to the label.
 */
#include "objects/MCImage.h"

#include <algorithm>
#include <cmath>

#include "base/Messages.h"
#include "objects/MCObjectOwner.h"
#include "objects/MCObjectPrint.h"
#include "page/mcTypes.h"

TMCImage::TMCImage(TObjectType kind) : TMCGraphic(kind == otClipArt ? otClipArt : otImage) {
  clipArt_ = kind == otClipArt;
  KindCaption = clipArt_ ? QStringLiteral("Clipart") : QStringLiteral("Image");
  Brush.Style = bsClear;
}

void TMCImage::SetPicture(const TMCPicture& picture) {
  picture_ = picture;
  Repaint();
}

bool TMCImage::LoadFromFile(const QString& fileName, QString* error) {
  TMCPicture::TLoad load = TMCPicture::FromFile(fileName);
  if (!load.Ok()) {
    if (error) *error = load.Error;
    return false;
  }
  SetPicture(load.Picture);
  return true;
}

QRect TMCImage::SizedRect(const QRect& r) const {
  const int pw = picture_.Width(), ph = picture_.Height();
  // A null picture or one without a positive size leaves the rectangle unchanged.
  if (picture_.IsNull() || pw <= 0 || ph <= 0) return r;
  switch (sizeMode_) {
    case smOriginal:
      // Original size scales the picture's size by the zoom percentage: 200 wide at zoom 50 gives
      // 100.
      return QRect(r.x(), r.y(), static_cast<int>(mc::Round(pw * Zoom() / 100.0L)),
                   static_cast<int>(mc::Round(ph * Zoom() / 100.0L)));
    // Width follows from the height first, then height from the width if too wide: picture 200x100
    // in 150x90 gives w=180>150, so 150x75.
    case smProportion: {
      const int rw = r.width(), rh = r.height();
      int w = static_cast<int>(std::trunc(static_cast<long double>(pw) * rh / ph));
      int h = rh;
      if (rw < w) {
        w = rw;
        h = static_cast<int>(std::trunc(static_cast<long double>(ph) * rw / pw));
      }
      return QRect(r.x(), r.y(), w, h);
    }
    default:
      return r;
  }
}

// The rectangle is normalized before sizing, so a drag to the left or upward still gives positive
// sizes.
void TMCImage::SetBoundsRect(const QRect& r) { TMCGraphic::SetBoundsRect(SizedRect(r.normalized())); }

bool TMCImage::Edit(int mode) {
  if (mode == emCreate) {
    TPictureFileRequest request;
    request.StartFolder = clipArt_ ? ClipArtFolder : QString();
    // A cancelled dialog or an empty file name creates no object.
    if (!mc::Editors().Edit(request, emCreate) || request.FileName.isEmpty()) return false;
    QString error;
    if (!LoadFromFile(request.FileName, &error)) {
      mc::Messages().Error(error);
      return false;
    }
    return Edit(emInPlace);
  }
  const bool confirmed = mc::Editors().Edit(*this, mode);
  // In properties mode the edit counts as done even when the dialog was cancelled.
  return confirmed || mode == emProperties;
}

void TMCImage::ApplyProperties(const TMCPicture& picture, std::int32_t sizeMode) {
  // The old bounds are set again so that the new size mode reshapes the same rectangle.
  const QRect current = BoundsRect();
  picture_ = picture;
  sizeMode_ = sizeMode;
  SetBoundsRect(current);
  RefreshHandles();
  MarkModified();
}

bool TMCImage::KeyResize(int dw, int dh, QSize& size) const {
  if (sizeMode_ == smOriginal) return false;
  // Proportional key resizing applies only when exactly one axis moves: picture 200x100 at width
  // 100 with dw=10 gives 110x55; anything below 11 is refused.
  if (sizeMode_ == smProportion && (dw == 0) != (dh == 0)) {
    const int pw = picture_.Width(), ph = picture_.Height();
    if (pw < 1 || ph < 1) return false;
    int w, h;
    if (dw != 0) {
      w = size.width() + dw;
      h = static_cast<int>(std::trunc(static_cast<long double>(w) * ph / pw));
    } else {
      h = size.height() + dh;
      w = static_cast<int>(std::trunc(static_cast<long double>(h) * pw / ph));
    }
    if (w < 11 || h < 11) return false;
    size = QSize(w, h);
    return true;
  }
  return TMCGraphic::KeyResize(dw, dh, size);
}

bool TMCImage::ResizeTravel(QPoint start, int handle, int& x, int& y) const {
  // Stretch accepts the travel as it is; modes other than proportional refuse it, as do handles
  // other than 1, 3, 6 and 8.
  if (sizeMode_ == smStretch) return true;
  if (sizeMode_ != smProportion) return false;
  if (handle != 1 && handle != 3 && handle != 6 && handle != 8) return false;
  const QRect b = BoundsRect();
  if (b.width() <= 0) return false;
  const long double d = static_cast<long double>(x - start.x()) / b.width();
  x = start.x() + static_cast<int>(std::trunc(d * b.width()));
  const int dy = static_cast<int>(std::trunc(d * b.height()));
  // Y moves by the same fraction of the height as x did of the width, downward for handles 1 and 8
  // and upward for 3 and 6.
  y = (handle == 1 || handle == 8) ? start.y() + dy : start.y() - dy;
  return true;
}

void TMCImage::FitToLabel() {
  // Stretch mode is set before the base fit, so later resizing no longer keeps the aspect or
  // original size.
  sizeMode_ = smStretch;
  TMCGraphic::FitToLabel();
}

void TMCImage::Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
                     long double clipAdjustY) {
  // The base drawing is recorded first, so the picture lies over it.
  TMCGraphic::Print(canvas, x, y, clipAdjustX, clipAdjustY);
  if (picture_.IsNull()) return;
  TmcClipShape outer, inner;
  LabelClip(x, y, clipAdjustX, clipAdjustY, outer, inner);
  const long double x1 = x + FLeft, y1 = y + FTop, x2 = x1 + FWidth, y2 = y1 + FHeight;
  // A metafile is drawn as vectors and anything else as a raster image, each stretched over the
  // same rectangle with the label's clip shapes.
  if (picture_.IsMetafile())
    canvas.LabelStretchDraw(picture_.Vector(), ucMillimeters, x1, y1, x2, y2, outer, inner, false);
  else
    canvas.LabelStretchDraw(picture_.Image(), ucMillimeters, x1, y1, x2, y2, outer, inner, false);
}
