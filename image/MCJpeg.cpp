// SPDX-License-Identifier: GPL-2.0-or-later
// JPEG decoding and encoding through libjpeg, in memory. Errors of the library come back
// through longjmp into the calling function, which answers them as a message.
#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "image/MCPicture.h"

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace mc {

namespace {

// Progressive files with more scans than this are refused (a file of endless scans would
// decode for ever).
constexpr int kMaxScans = 1000;

// The error manager must stay the first member: libjpeg holds a pointer to Manager, and the
// callbacks cast that pointer back to the whole struct to reach Jump, Message and Truncated.
struct TJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX] = {};
  bool Truncated = false;
};

// Replaces libjpeg's default exit. It formats the pending message into Message, then jumps back to
// the setjmp of the calling function, which destroys the codec struct and reports the message.
[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->Message);
  std::longjmp(e->Jump, 1);
}

// A negative level marks a warning. Only the premature-end warning is kept, because libjpeg pads
// missing data and goes on; every other message is dropped.
void OnMessage(j_common_ptr cinfo, int level) {
  auto* e = reinterpret_cast<TJpegError*>(cinfo->err);
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) e->Truncated = true;
}

// libjpeg calls this as decoding advances. Beyond kMaxScans input scans it raises an error through
// error_exit, so OnError jumps out of the decode.
void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    cinfo->err->msg_code = JERR_BAD_PROGRESSION;
    (*cinfo->err->error_exit)(cinfo);
  }
}

QString JpegError(const TJpegError& e) {
  return QStringLiteral("The JPEG picture cannot be read: %1.").arg(QString::fromLatin1(e.Message));
}

}  // namespace

// Reads only the header, so size, progression and component count come back without decoding any
// pixels.
bool ReadJpegInfo(const QByteArray& bytes, TJpegInfo& info, QString& error) {
  jpeg_decompress_struct cinfo{};
  TJpegError err;
  cinfo.err = jpeg_std_error(&err.Manager);
  err.Manager.error_exit = OnError;
  err.Manager.emit_message = OnMessage;
  // setjmp returns 0 on the first pass and 1 when OnError jumps back here.
  if (setjmp(err.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    error = JpegError(err);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  info.Size = QSize(int(cinfo.image_width), int(cinfo.image_height));
  info.Progressive = jpeg_has_multiple_scans(&cinfo);
  info.Components = cinfo.num_components;
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// On any failure the result is a null QImage and error holds the message.
QImage DecodeJpeg(const QByteArray& bytes, const TJpegOptions& options, QString& error) {
  jpeg_decompress_struct cinfo{};
  TJpegError err;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = OnProgress;
  cinfo.err = jpeg_std_error(&err.Manager);
  err.Manager.error_exit = OnError;
  err.Manager.emit_message = OnMessage;
  QImage image;  // outside the jump's reach
  if (setjmp(err.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    error = JpegError(err);
    return {};
  }
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.scale_num = 1;
  // libjpeg scales by 1/denominator during decoding, and Scale is capped at 3 (1/8). For example,
  // Scale 2 gives 1/4, so a 4000 x 3000 picture decodes to 1000 x 750.
  cinfo.scale_denom = 1u << std::min<int>(options.Scale, 3);
  // A one-component source is always decoded as grey, whatever the option says.
  const bool grey = options.Grayscale || cinfo.num_components == 1;
  cinfo.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // Performance 1 trades quality for speed: a fast integer DCT, with no fancy upsampling and no
  // block smoothing.
  if (options.Performance == 1) {
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.do_block_smoothing = FALSE;
  } else {
    cinfo.dct_method = JDCT_ISLOW;
  }
  // The output size is computed before decompression starts, so an oversized picture is refused
  // before any pixel memory is allocated.
  jpeg_calc_output_dimensions(&cinfo);
  const QSize size(int(cinfo.output_width), int(cinfo.output_height));
  // The product is taken in 64 bits so that two large int dimensions cannot overflow.
  if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxPicturePixels) {
    jpeg_destroy_decompress(&cinfo);
    error = QStringLiteral(
                "The picture is too large (%1 x %2 pixels); pictures of up to %3 million pixels can be used.")
                .arg(size.width())
                .arg(size.height())
                .arg(kMaxPicturePixels / 1'000'000);
    return {};
  }
  jpeg_start_decompress(&cinfo);
  image = QImage(size, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
  if (image.isNull()) {
    jpeg_destroy_decompress(&cinfo);
    error = QStringLiteral("There is not enough memory for the picture.");
    return {};
  }
  // Each row is decoded straight into the QImage scanline. Grayscale8 and RGB888 have the same
  // byte layout as libjpeg's grey and RGB output.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  // A truncated file still decodes with padded data, but the result is refused here instead of
  // being returned.
  if (err.Truncated) {
    error = QStringLiteral("The JPEG picture cannot be read: the file ends too early.");
    return {};
  }
  // PixelFormat 1 reduces colour output to 8-bit indexed with threshold dithering; grey output
  // stays as it is.
  if (options.PixelFormat == 1 && !grey) image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  return image;
}

QByteArray EncodeJpeg(const QImage& source, int quality, bool progressive) {
  if (source.isNull()) return {};
  const bool grey = source.format() == QImage::Format_Grayscale8;
  const QImage image = grey ? source : source.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct cinfo{};
  TJpegError err;
  cinfo.err = jpeg_std_error(&err.Manager);
  err.Manager.error_exit = OnError;
  // libjpeg allocates the output buffer. It is freed with free both after a jump and after
  // success.
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  if (setjmp(err.Jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return {};
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = JDIMENSION(image.width());
  cinfo.image_height = JDIMENSION(image.height());
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // TRUE limits the quantization tables to baseline values.
  jpeg_set_quality(&cinfo, std::clamp(quality, 0, 100), TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The cast is needed only because libjpeg's row type is not const; the rows are only read.
    auto* row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  QByteArray result(reinterpret_cast<const char*>(out), qsizetype(outSize));
  std::free(out);
  return result;
}

}  // namespace mc
