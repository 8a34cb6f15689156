#pragma once
// What the picture editor keeps besides its window: the undo stack of files, the zoom steps,
// the regions, the status panels' texts, and the picture's way in (full resolution from the
// picture layer) and out (a result file of the picture's own kind).
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <optional>

#include "image/MCPicture.h"

namespace mc::imaging {

// --- undo ------------------------------------------------------------------------------------

// The editor's undo points: files "$.001", "$.002", ... in a folder, at most Level of them;
// the counter restarts at 1 after Level. Each file holds the pixels exactly (a small header
// and the raw rows), written through a temporary file, so an undo point restores exactly the
// picture it was taken of and a full disk drops the point instead of leaving a torn file.
// The files are deleted when undone, pushed out, or when the stack goes.
class TImageUndoStack {
 public:
  TImageUndoStack(QString folder, int level);
  ~TImageUndoStack();
  TImageUndoStack(const TImageUndoStack&) = delete;
  TImageUndoStack& operator=(const TImageUndoStack&) = delete;

  // Takes an undo point of image; false (and nothing kept) when the file could not be written.
  bool Push(const QImage& image);
  // The picture of the last point (removed with its file); nullopt when empty or unreadable.
  std::optional<QImage> Undo();
  // Removes the last point without loading it (a cancelled command).
  void DropLast();
  void Clear();

  bool IsEmpty() const { return files_.isEmpty(); }
  int Count() const { return files_.size(); }
  const QStringList& Files() const { return files_; }
  int Counter() const { return counter_; }
  bool Wrapped() const { return wrapped_; }
  int Level() const { return level_; }

 private:
  QString folder_;
  int level_;
  int counter_ = 0;
  bool wrapped_ = false;
  QStringList files_;
  void RemoveLast();
};

// Writes and reads the undo files' own lossless form.
bool WriteRawImage(const QImage& image, const QString& fileName);
std::optional<QImage> ReadRawImage(const QString& fileName);

// --- zoom ------------------------------------------------------------------------------------

// 0 = fitted to the window, else 10 .. 800 per cent. The buttons step by 30 (from fitted
// they go to 100) and disable themselves at the limits.
struct TImageZoom {
  static constexpr int kMin = 10, kMax = 800, kStep = 30;
  int Zoom = 100;
  void Plus();
  void Minus();
  void Set(int zoom);  // 0 or 10 .. 800 (clamped)
  bool PlusEnabled() const { return Zoom == 0 || Zoom < kMax; }
  bool MinusEnabled() const { return Zoom == 0 || Zoom > kMin; }
  // The scale at which the picture is shown in a view of the given size.
  double Scale(QSize picture, QSize view) const;
};

// --- regions ---------------------------------------------------------------------------------

enum class TRegionKind : unsigned char { None, Rectangle, Ellipse, RoundRect, FreeHand };

// The rectangle a drag from one pixel to another covers, both pixels included.
QRect DragRect(QPoint from, QPoint to);
// A region of a kind over the rectangle a mouse drag spans (picture pixels); free hand
// regions are the polygon of the points.
QPainterPath MakeRegion(TRegionKind kind, const QRect& drag, const QPolygon& points = {});
// Parses "X,Y,W,H" (the batch command's region); nullopt for anything else.
std::optional<QRect> ParseRegion(const QString& text);

// --- status panels ---------------------------------------------------------------------------

QString StatusSize(const QImage& image);           // "640 X 480"
QString StatusDepth(const QImage& image);          // "24 BPP"
QString StatusFile(qint64 fileSize);               // "12345 bytes,MEMORY", or "File Not Saved" (< 0)
QString StatusRegion(const QPainterPath& region);  // "(l,t)-(r,b)" or "NO REGION"

// --- the picture in and out ------------------------------------------------------------------

// "BMP", "WMF", "JPG", "GIF" (and "PNG", "ICO" for those bitmaps) for a picture's format.
QString SourceFormatOf(const TMCPicture& picture);
// The pixels the editor works on: a JPEG at its full resolution in colour, whatever its
// display options; any other kind as the picture layer decodes it.
QImage EditableImage(const TMCPicture& picture);
// The format a result of a source format is written in: metafiles come back as JPEG; GIF
// has no result format (empty).
QString ResultFormat(const QString& sourceFormat);
// The bytes of image in a format ("BMP", "PNG", "ICO", "JPG"; an icon over 256 pixels a side
// as PNG); empty when it cannot be encoded.
QByteArray EncodeImage(const QImage& image, const QString& format, bool progressiveJpeg = false);
// Writes image in a format through a temporary file beside fileName, renamed when complete;
// false with error set on failure (the old file, if any, stays as it was).
bool SaveImageFile(const QImage& image, const QString& format, const QString& fileName, QString& error,
                   bool progressiveJpeg = false);
// The picture read back from a result file, keeping the display options of the picture it
// replaces (a JPEG's scale and the like).
TMCPicture::TLoad LoadResultPicture(const QString& fileName, const TMCPicture& before);

}  // namespace mc::imaging
