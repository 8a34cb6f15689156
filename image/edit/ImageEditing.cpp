/*
 * Keeps the picture editor's state outside its window and converts pictures in and out of it: undo
 * points stored as raw pixel files, zoom steps, selection regions, status-panel texts, and
 * decoding and encoding for editing. TImageUndoStack names its files from a counter that wraps at
 * its level. Push writes each file through WriteRawImage, and Undo reads the newest one back with
 * ReadRawImage. TImageZoom holds one number, where 0 means fit, and Scale turns it into a factor.
 * SourceFormatOf, ResultFormat and EncodeImage chain so that a picture is written back in a format
 * derived from its own kind, and LoadResultPicture reads that file again, carrying over the old
 * JPEG options.
 */
#include "image/edit/ImageEditing.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtGui/QImageWriter>
#include <algorithm>
#include <cstring>

#include "image/edit/ImageCommands.h"

namespace mc::imaging {

// --- undo ------------------------------------------------------------------------------------

namespace {

// Eight bytes that open every raw undo file; ReadRawImage compares all eight before it trusts the
// rest of the header.
constexpr char kRawMagic[8] = {'T', 'S', 'R', 'A', 'W', '0', '1', '\n'};

// Written and read as its raw bytes in host order: eight chars and then four qint32 fields make 24
// bytes. BytesPerLine is kept so that a reader whose QImage would lay rows out with another stride
// rejects the file instead of misreading it.
struct TRawHeader {
  char Magic[8];
  qint32 Width, Height, Format, BytesPerLine;
};

}  // namespace

// Writes the header and then the image's bits in one block, through QSaveFile, so fileName is
// replaced only if commit succeeds; a null image or any short write returns false and the save is
// discarded.
bool WriteRawImage(const QImage& image, const QString& fileName) {
  if (image.isNull()) return false;
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  TRawHeader h;
  std::memcpy(h.Magic, kRawMagic, sizeof kRawMagic);
  h.Width = image.width(), h.Height = image.height(), h.Format = image.format();
  h.BytesPerLine = static_cast<qint32>(image.bytesPerLine());
  if (file.write(reinterpret_cast<const char*>(&h), sizeof h) != sizeof h) return false;
  const auto size = static_cast<qint64>(image.sizeInBytes());
  if (file.write(reinterpret_cast<const char*>(image.constBits()), size) != size) return false;
  return file.commit();
}

std::optional<QImage> ReadRawImage(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  TRawHeader h;
  if (file.read(reinterpret_cast<char*>(&h), sizeof h) != sizeof h || std::memcmp(h.Magic, kRawMagic, 8) != 0)
    return std::nullopt;
  // Rejects a format number outside Qt's enum and any size for which CheckEditSize returns a
  // non-empty text, before a QImage of that size is allocated.
  if (h.Format <= QImage::Format_Invalid || h.Format >= QImage::NImageFormats ||
      !CheckEditSize(QSize(h.Width, h.Height)).isEmpty())
    return std::nullopt;
  QImage image(h.Width, h.Height, static_cast<QImage::Format>(h.Format));
  // The file must be exactly header plus pixels: a 10 x 10 Format_RGB32 image has 40 bytes a line,
  // so its file must be 24 + 400 = 424 bytes.
  if (image.isNull() || image.bytesPerLine() != h.BytesPerLine ||
      file.size() != static_cast<qint64>(sizeof h) + image.sizeInBytes())
    return std::nullopt;
  const auto size = static_cast<qint64>(image.sizeInBytes());
  if (file.read(reinterpret_cast<char*>(image.bits()), size) != size) return std::nullopt;
  // The raw form stores no colour table, so these palette formats are refused even when the bytes
  // match.
  if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
      image.format() == QImage::Format_MonoLSB)
    return std::nullopt;  // undo points are taken of the editor's own formats only
  return image;
}

// A level below 1 becomes 1, so Push always keeps at least one point; the folder is created if it
// is missing.
TImageUndoStack::TImageUndoStack(QString folder, int level) : folder_(std::move(folder)), level_(std::max(1, level)) {
  QDir().mkpath(folder_);
}

TImageUndoStack::~TImageUndoStack() { Clear(); }

// Worked case at level 3: after three pushes the list is $.001, $.002, $.003; the fourth push
// resets the counter to 1, takes "$.001" out of the list and appends it, so the list reads $.002,
// $.003, $.001 and the oldest file is overwritten.
bool TImageUndoStack::Push(const QImage& image) {
  if (++counter_ > level_) {
    counter_ = 1;
    wrapped_ = true;
  }
  const QString name = QDir(folder_).filePath(QStringLiteral("$.%1").arg(counter_, 3, 10, QLatin1Char('0')));
  // A wrapped counter may name a file still in the list (the oldest): it is pushed out first.
  files_.removeAll(name);
  files_.append(name);
  while (files_.size() > level_) QFile::remove(files_.takeFirst());
  // On a failed write the name leaves both the list and the disk, and the counter steps back (from
  // 1 to level after a wrap), so the next push reuses this name.
  if (!WriteRawImage(image, name)) {
    files_.removeLast();
    QFile::remove(name);
    counter_ = counter_ == 1 && wrapped_ ? level_ : counter_ - 1;
    return false;
  }
  return true;
}

void TImageUndoStack::RemoveLast() {
  QFile::remove(files_.takeLast());
  // Steps the counter back the same way Push steps it forward: below 1 it becomes level after a
  // wrap, and 0 before one.
  counter_ = counter_ <= 1 ? (wrapped_ ? level_ : 0) : counter_ - 1;
}

std::optional<QImage> TImageUndoStack::Undo() {
  if (files_.isEmpty()) return std::nullopt;
  // The newest file is removed even when it cannot be read, so a bad point returns nullopt once
  // and is then gone.
  std::optional<QImage> image = ReadRawImage(files_.last());
  RemoveLast();
  return image;
}

void TImageUndoStack::DropLast() {
  if (!files_.isEmpty()) RemoveLast();
}

void TImageUndoStack::Clear() {
  for (const QString& f : files_) QFile::remove(f);
  files_.clear();
}

// --- zoom ------------------------------------------------------------------------------------

void TImageZoom::Plus() { Zoom = Zoom == 0 ? 100 : std::min(kMax, Zoom + kStep); }
// From fit (0), Minus goes to 100 like Plus; otherwise it clamps at kMin, so 20 becomes 10.
void TImageZoom::Minus() { Zoom = Zoom == 0 ? 100 : std::max(kMin, Zoom - kStep); }
// Any nonzero value is clamped, so 5 gives 10 and 1000 gives 800; only exactly 0 selects fitting.
void TImageZoom::Set(int zoom) { Zoom = zoom == 0 ? 0 : std::clamp(zoom, kMin, kMax); }

double TImageZoom::Scale(QSize picture, QSize view) const {
  if (Zoom != 0) return Zoom / 100.0;
  // Fitting an empty picture or an empty view returns 1.0, which avoids a division by zero.
  if (picture.isEmpty() || view.isEmpty()) return 1.0;
  // Fit takes the smaller ratio so the whole picture shows: 800 x 600 in a 400 x 400 view gives
  // min(0.5, 0.667) = 0.5.
  return std::min(static_cast<double>(view.width()) / picture.width(),
                  static_cast<double>(view.height()) / picture.height());
}

// --- regions ---------------------------------------------------------------------------------

QRect DragRect(QPoint from, QPoint to) {
  // A QRect built from two corners includes both, so a drag from (5,5) to (2,8) yields left 2, top
  // 5, width 4, height 4.
  return QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
               QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
}

QPainterPath MakeRegion(TRegionKind kind, const QRect& drag, const QPolygon& points) {
  QPainterPath path;
  const QRect r = drag;
  switch (kind) {
    case TRegionKind::None:
      break;
    case TRegionKind::Rectangle:
      path.addRect(r);
      break;
    case TRegionKind::Ellipse:
      path.addEllipse(r);
      break;
    case TRegionKind::RoundRect: {
      // The corner radius is a quarter of the shorter side, for example 40 for a 200 x 160 drag.
      const qreal radius = std::min(r.width(), r.height()) / 4.0;
      path.addRoundedRect(r, radius, radius);
      break;
    }
    case TRegionKind::FreeHand:
      // Fewer than three points cannot enclose an area, so the path stays empty and callers treat
      // it as no region.
      if (points.size() >= 3) {
        path.addPolygon(points);
        path.closeSubpath();
      }
      break;
  }
  return path;
}

std::optional<QRect> ParseRegion(const QString& text) {
  // Four unsigned numbers of one to six digits, with commas between and spaces allowed around
  // them; a minus sign or a fifth field fails the match.
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\d{1,6})\\s*,\\s*(\\d{1,6})\\s*,\\s*(\\d{1,6})\\s*,\\s*(\\d{1,6})\\s*$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const QRect r(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
  // A zero width or height is rejected, for example "10,20,0,5".
  if (r.isEmpty()) return std::nullopt;
  return r;
}

// --- status panels ---------------------------------------------------------------------------

QString StatusSize(const QImage& image) { return QStringLiteral("%1 X %2").arg(image.width()).arg(image.height()); }

QString StatusDepth(const QImage& image) {
  const int depth =
      image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_RGB888 ? 24 : image.depth();
  return QString::number(depth) + QStringLiteral(" BPP");
}

QString StatusFile(qint64 fileSize) {
  return fileSize < 0 ? QStringLiteral("File Not Saved") : QString::number(fileSize) + QStringLiteral(" bytes,MEMORY");
}

QString StatusRegion(const QPainterPath& region) {
  if (region.isEmpty()) return QStringLiteral("NO REGION");
  // QRect::right() is left + width - 1, so adding 1 prints the exclusive edge: a 10 x 5 region at
  // the origin reads "(0,0)-(10,5)".
  const QRect r = region.boundingRect().toAlignedRect();
  return QStringLiteral("(%1,%2)-(%3,%4)").arg(r.left()).arg(r.top()).arg(r.right() + 1).arg(r.bottom() + 1);
}

// --- the picture in and out ------------------------------------------------------------------

QString SourceFormatOf(const TMCPicture& picture) {
  switch (picture.Kind()) {
    case pkMetafile:
      return QStringLiteral("WMF");
    case pkJPEG:
      return QStringLiteral("JPG");
    case pkGIF:
      return QStringLiteral("GIF");
    case pkIcon:
      return QStringLiteral("ICO");
    default:
      // Other kinds are bitmaps: PNG when the picture layer reports that format, otherwise BMP.
      return picture.Format() == QLatin1String("PNG") ? QStringLiteral("PNG") : QStringLiteral("BMP");
  }
}

QImage EditableImage(const TMCPicture& picture) {
  // A JPEG is decoded again from its bytes with default options; if that decode fails, the picture
  // layer's own image is used.
  if (picture.Kind() == pkJPEG) {
    QString error;
    QImage full = DecodeJpeg(picture.Data(), TJpegOptions{}, error);
    if (!full.isNull()) return full;
  }
  return picture.Image();
}

QString ResultFormat(const QString& sourceFormat) {
  if (sourceFormat == QLatin1String("WMF") || sourceFormat == QLatin1String("JPG")) return QStringLiteral("JPG");
  if (sourceFormat == QLatin1String("GIF")) return {};
  if (sourceFormat == QLatin1String("PNG") || sourceFormat == QLatin1String("ICO")) return sourceFormat;
  // Anything else, BMP included, is written as BMP.
  return QStringLiteral("BMP");
}

QByteArray EncodeImage(const QImage& image, const QString& format, bool progressiveJpeg) {
  if (image.isNull()) return {};
  // JPEG goes through EncodeJpeg at quality 92; every other format uses QImageWriter into an
  // in-memory buffer.
  if (format == QLatin1String("JPG")) return EncodeJpeg(image, 92, progressiveJpeg);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // An icon holds at most 256 x 256 pixels: a larger one is kept as a PNG.
  const bool bigIcon = format == QLatin1String("ICO") && (image.width() > 256 || image.height() > 256);
  QImageWriter writer(&buffer, bigIcon ? QByteArray("PNG") : format.toLatin1());
  // Bitmaps keep their alpha only as PNG or icon; a BMP is written as 24-bit pixels.
  const QImage pixels = format == QLatin1String("BMP") ? image.convertToFormat(QImage::Format_RGB888) : image;
  // A writer failure, such as an unsupported format name, returns an empty array, which
  // SaveImageFile reports as an encoding error.
  if (!writer.write(pixels)) return {};
  return bytes;
}

bool SaveImageFile(const QImage& image, const QString& format, const QString& fileName, QString& error,
                   bool progressiveJpeg) {
  const QByteArray bytes = EncodeImage(image, format, progressiveJpeg);
  if (bytes.isEmpty()) {
    error = QStringLiteral("The picture cannot be written as %1.").arg(format);
    return false;
  }
  QSaveFile file(fileName);
  // QSaveFile writes to a temporary file and renames it only on commit, so a failed write or
  // commit leaves fileName untouched.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    error = QStringLiteral("The file %1 cannot be written.").arg(fileName);
    return false;
  }
  return true;
}

TMCPicture::TLoad LoadResultPicture(const QString& fileName, const TMCPicture& before) {
  TMCPicture::TLoad load = TMCPicture::FromFile(fileName);
  // The old display options are copied only when both the old and the new picture are JPEG;
  // progressive display is cleared when the new file is not progressive.
  if (load.Ok() && load.Picture.Kind() == pkJPEG && before.Kind() == pkJPEG) {
    TJpegOptions options = before.JpegOptions();
    if (!load.Picture.JpegProgressive()) options.ProgressiveDisplay = false;
    load.Picture.SetJpegOptions(options);
  }
  return load;
}

}  // namespace mc::imaging
