// SPDX-License-Identifier: GPL-2.0-or-later
// Windows metafiles to SVG: WMF (placeable and plain) through libwmf's SVG device, EMF
// through libemf2svg. The SVG is then drawn by Qt's SVG renderer as vector paths.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdlib>

#include "image/MCPicture.h"

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace mc {

namespace {
const QString kNoMetafile = QStringLiteral("The metafile is damaged or is not a metafile this program can read.");

quint32 U32At(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 U16At(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  return quint16(p[0] | p[1] << 8);
}

}  // namespace

bool WmfRecordsSound(const QByteArray& wmf) {
  qsizetype at = 0;
  const qsizetype n = wmf.size();
  if (n >= 22 && U32At(wmf, 0) == 0x9AC6CDD7u) at = 22;  // placeable header
  if (n - at < 18) return false;
  const quint16 type = U16At(wmf, at), headerWords = U16At(wmf, at + 2);
  if ((type != 1 && type != 2) || headerWords != 9) return false;
  at += 18;
  // Every record states its size in words (at least its own six bytes) and must end within
  // the file; the end-of-file record closes the chain. libwmf trusts these sizes and never
  // comes back from a chain that does not add up.
  while (n - at >= 6) {
    const quint32 words = U32At(wmf, at);
    if (words < 3 || words > quint32((n - at) / 2)) return false;
    if (U16At(wmf, at + 4) == 0) return true;
    at += qsizetype(words) * 2;
  }
  return false;
}

QByteArray WmfToSvg(const QByteArray& wmf, QString& error) {
  if (!WmfRecordsSound(wmf)) {
    error = kNoMetafile;
    return {};
  }
  wmfAPI* api = nullptr;
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api) wmf_api_destroy(api);
    error = QStringLiteral("The metafile player cannot start.");
    return {};
  }
  // libwmf reads from a buffer it may not change, but its interface is not const.
  QByteArray data = wmf;
  QByteArray svg;
  wmfD_Rect bbox{};
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(data.data()), long(data.size())) == wmf_E_None &&
      wmf_scan(api, 0, &bbox) == wmf_E_None) {
    wmf_svg_t* device = WMF_SVG_GetData(api);
    device->out = wmf_stream_create(api, nullptr);
    device->Description = const_cast<char*>("Tessary");
    device->bbox = bbox;
    unsigned int w = 0, h = 0;
    wmf_display_size(api, &w, &h, 96, 96);
    device->width = w ? w : 1;
    device->height = h ? h : 1;
    device->flags |= WMF_SVG_INLINE_IMAGES;
    const wmf_error_t played = wmf_play(api, 0, &bbox);
    char* buffer = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, device->out, &buffer, &length);
    if (played == wmf_E_None && buffer && length > 0) svg = QByteArray(buffer, qsizetype(length));
  }
  wmf_api_destroy(api);
  if (svg.isEmpty()) error = kNoMetafile;
  return svg;
}

QByteArray EmfToSvg(const QByteArray& emf, QString& error) {
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  const QSize frame = MetafileFrameSize(emf);
  options.imgWidth = frame.isValid() ? frame.width() : 0;
  options.imgHeight = frame.isValid() ? frame.height() : 0;
  QByteArray data = emf;
  char* out = nullptr;
  size_t length = 0;
  const int ok = emf2svg(data.data(), size_t(data.size()), &out, &length, &options);
  QByteArray svg;
  if (ok && out && length > 0) svg = QByteArray(out, qsizetype(length));
  std::free(out);
  if (svg.isEmpty()) error = kNoMetafile;
  return svg;
}

}  // namespace mc
