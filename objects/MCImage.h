#pragma once
// Pictures on a label: the image kind and the clip-art kind share one class and differ
// only in the clip-art flag and where the open-picture dialog starts. The picture lives in
// the object (and in design files); the object never refers back to the file it came from.
#include "image/MCPicture.h"
#include "objects/MCObject.h"

// How an image takes its size from its picture.
enum TImageSizeMode : std::int32_t {
  smOriginal = 0,    // "Adjust to the original size"
  smProportion = 1,  // "Adjust to the proportion of the original"
  smStretch = 2,     // "Adjust to the object area size"
};

// The request the open-picture dialog answers: where it starts and the file chosen.
class TPictureFileRequest : public mc::TEditable {
 public:
  QString EditorKind() const override { return QStringLiteral("Open Picture"); }
  QString StartFolder;
  QString FileName;  // empty: nothing chosen
};

class TMCImage : public TMCGraphic {
 public:
  // otImage or otClipArt.
  explicit TMCImage(TObjectType kind = otImage);

  const TMCPicture& Picture() const { return picture_; }
  void SetPicture(const TMCPicture& picture);
  // Loads a picture file; false (and the message in error) when it cannot be read, the
  // picture then stays as it was.
  bool LoadFromFile(const QString& fileName, QString* error = nullptr);

  std::int32_t SizeMode() const { return sizeMode_; }
  void SetSizeMode(std::int32_t mode) { sizeMode_ = mode; }
  bool ClipArt() const { return clipArt_; }
  void SetClipArt(bool clipArt) { clipArt_ = clipArt; }

  // The clip-art folder the open-picture dialog starts in for clip art (set by the main
  // window with the designer's).
  static inline QString ClipArtFolder;

  // The rectangle R takes from the picture by size mode (pixels, R as given).
  QRect SizedRect(const QRect& r) const;

  // emCreate: the open-picture dialog, then the property dialog as emInPlace; emProperties
  // and emInPlace: the property dialog ("Image Property"). A cancelled dialog answers false
  // only for emInPlace, so that a cancelled creation removes the object.
  bool Edit(int mode) override;
  // After the property dialog was confirmed: takes the picture, the JPEG options and the
  // size mode, sizes the object again, re-places the handles and marks the design modified.
  void ApplyProperties(const TMCPicture& picture, std::int32_t sizeMode);

  void SetBoundsRect(const QRect& r) override;
  bool KeyResize(int dw, int dh, QSize& size) const override;
  // Only a proportional or stretched picture is resized by a drag; in proportion mode a
  // corner travels along the diagonal, and an edge does not resize.
  bool DragResizable() const override { return sizeMode_ == smProportion || sizeMode_ == smStretch; }
  bool ResizeTravel(QPoint start, int handle, int& x, int& y) const override;
  void FitToLabel() override;
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY) override;

 private:
  TMCPicture picture_;
  std::int32_t sizeMode_ = smProportion;
  bool clipArt_ = false;
};
