#pragma once
// The picture layer: one picture as image and clip-art objects hold it — a bitmap (BMP or
// PNG), an icon, a Windows metafile (placeable or plain WMF, or EMF), a JPEG with its five
// display options, or a GIF. The original bytes are kept, so that saving writes back exactly
// what was read; the decoded pixels (or, for metafiles, the vector drawing) are made once on
// first use and shared by every copy of the picture, so one picture on many labels decodes
// once and a PDF holds it once.
//
// Nothing here shows a window: failures come back as a message text.
#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtGui/QPicture>
#include <cstdint>
#include <memory>

class QPainter;

// The stored kind byte of a picture.
enum TPictureKind : std::uint8_t {
  pkNone = 0,
  pkBitmap = 1,  // BMP, and PNG kept as a bitmap
  pkIcon = 2,
  pkMetafile = 3,  // WMF (placeable or plain) or EMF
  pkJPEG = 4,
  pkGIF = 5,
};

// The display options a JPEG carries, in the order they are stored.
struct TJpegOptions {
  std::uint8_t PixelFormat = 0;  // 0 24-bit, 1 8-bit
  std::uint8_t Scale = 0;        // 0 1:1, 1 1:2, 2 1:4, 3 1:8
  bool Grayscale = false;
  std::uint8_t Performance = 0;  // 0 quality, 1 speed
  bool ProgressiveDisplay = false;
  bool operator==(const TJpegOptions&) const = default;
};

namespace mc {

// Decoded pictures larger than this many pixels are refused.
constexpr qint64 kMaxPicturePixels = 50'000'000;

// The file name filter of the open-picture dialog and the extensions it accepts.
QString PictureFileFilter();
QStringList PictureFileExtensions();  // upper case, without the dot

}  // namespace mc

class TMCPicture {
 public:
  TMCPicture() = default;

  bool IsNull() const { return !d_; }
  TPictureKind Kind() const { return d_ ? d_->Kind : pkNone; }
  // The bytes as read (a whole file of the picture's format).
  QByteArray Data() const { return d_ ? d_->Bytes : QByteArray(); }
  // "BMP", "PNG", "ICO", "WMF", "EMF", "JPG", "GIF" (empty for no picture).
  QString Format() const { return d_ ? d_->Format : QString(); }
  // Width x height in pixels (metafiles: their frame at 96 pixels per inch; JPEGs: at their scale).
  QSize Size() const { return d_ ? d_->PixelSize : QSize(); }
  int Width() const { return Size().width(); }
  int Height() const { return Size().height(); }
  bool IsMetafile() const { return Kind() == pkMetafile; }

  // JPEG options (ignored by other kinds). Changing them decodes the picture again on next use.
  TJpegOptions JpegOptions() const { return d_ ? d_->Jpeg : TJpegOptions(); }
  void SetJpegOptions(const TJpegOptions& options);
  // Whether the JPEG is progressively encoded (the progressive display option needs it).
  bool JpegProgressive() const { return d_ && d_->Progressive; }

  // The decoded pixels (metafiles: drawn at their pixel size); null when there is no picture.
  QImage Image() const;
  // The vector drawing of a metafile (its bounding rectangle is the frame (0, 0, Width, Height)).
  QPicture Vector() const;

  // Draws the picture stretched into target.
  void Draw(QPainter& painter, const QRectF& target) const;

  // The same picture, by content.
  bool operator==(const TMCPicture& other) const;
  // Whether two values share one decoded copy.
  bool SharesWith(const TMCPicture& other) const { return d_ == other.d_; }

  // --- loading -------------------------------------------------------------------
  struct TLoad;
  // Reads a picture from a file's bytes; the kind is found from the content.
  static TLoad FromData(const QByteArray& bytes, const TJpegOptions& jpeg = {});
  // The same, but the content must be of the stated kind (as object records say it).
  static TLoad FromData(const QByteArray& bytes, TPictureKind kind, const TJpegOptions& jpeg = {});
  static TLoad FromFile(const QString& fileName);
  // A picture made from pixels (stored as a BMP).
  static TMCPicture FromImage(const QImage& image);

  // The length of a self-delimiting picture (BMP, PNG, icon) at the start of bytes; -1
  // when the data does not hold one whole picture.
  static qsizetype SelfDelimitedLength(const QByteArray& bytes, qsizetype pos, TPictureKind kind);

 private:
  struct TData {
    TPictureKind Kind = pkNone;
    QString Format;
    QByteArray Bytes;
    QSize PixelSize;
    TJpegOptions Jpeg;
    bool Progressive = false;
    // Caches, filled on first use.
    mutable bool Decoded = false;
    mutable QImage Pixels;
    mutable QPicture Drawing;
  };
  std::shared_ptr<const TData> d_;
  void Decode() const;
  friend struct TPictureLoader;
};

struct TMCPicture::TLoad {
  TMCPicture Picture;
  QString Error;  // empty when Picture holds the picture
  bool Ok() const { return Error.isEmpty(); }
};

namespace mc {

// JPEG coding (libjpeg): decodes with the display options; encodes at a quality (0-100).
struct TJpegInfo {
  QSize Size;  // full size
  bool Progressive = false;
  int Components = 0;
};
// Reads the header; false with error set for data that is no JPEG.
bool ReadJpegInfo(const QByteArray& bytes, TJpegInfo& info, QString& error);
QImage DecodeJpeg(const QByteArray& bytes, const TJpegOptions& options, QString& error);
QByteArray EncodeJpeg(const QImage& image, int quality, bool progressive = false);
// A JPEG turned clockwise by 90, 180 or 270 degrees without decoding (its coded blocks turned);
// empty when the picture's edges hold partial blocks or the data is no JPEG.
QByteArray TurnJpeg(const QByteArray& jpeg, int degrees);

// Metafiles to SVG (libwmf, libemf2svg); empty with error set on failure.
QByteArray WmfToSvg(const QByteArray& wmf, QString& error);
// Whether a WMF's header and record chain add up: each record's size within the file, down to
// the end-of-file record. WmfToSvg refuses the others.
bool WmfRecordsSound(const QByteArray& wmf);
QByteArray EmfToSvg(const QByteArray& emf, QString& error);

// The pixel size of a metafile's frame at 96 pixels per inch, read from its header (invalid
// when the header is damaged).
QSize MetafileFrameSize(const QByteArray& bytes);

}  // namespace mc
