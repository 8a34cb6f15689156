// One input of image_command_fuzz, the way `tessary-batch --image-command` takes it: byte 0
// picks the command of the table, byte 1 holds flags (bit 0: values follow, bit 1: a region
// follows, bits 2-3: the output kind PNG/BMP/JPG/PNG); then, when flagged, one 16-bit
// little-endian value per value of the command and four 16-bit values X, Y, W, H; the rest is
// the picture file. Pictures over 512 x 512 pixels and results over 4 megapixels are skipped
// so that an input stays quick. The fuzz target and the test suite's replay of the seeds and
// kept corpus both run inputs through here.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QRect>
#include <optional>
#include <vector>

#include "image/MCPicture.h"
#include "image/edit/ImageBatch.h"
#include "image/edit/ImageCommands.h"

namespace mc::fuzz {

// Answers the batch step's exit code (-1 for a skipped input).
inline int RunImageCommandInput(const QByteArray& bytes) {
  using namespace mc::imaging;
  if (bytes.size() < 2) return -1;
  const auto commands = ImageCommands();
  const TImageCommand& command = commands[static_cast<unsigned char>(bytes[0]) % commands.size()];
  const int flags = static_cast<unsigned char>(bytes[1]);
  qsizetype pos = 2;
  auto next16 = [&](int& out) {
    if (pos + 2 > bytes.size()) return false;
    out = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[pos]) |
                                    (static_cast<unsigned char>(bytes[pos + 1]) << 8));
    pos += 2;
    return true;
  };
  std::optional<std::vector<int>> values;
  if (flags & 1) {
    values.emplace();
    for (size_t i = 0; i < command.Values.size(); ++i) {
      int v = 0;
      if (!next16(v)) return -1;
      values->push_back(v);
    }
  }
  std::optional<QRect> region;
  if (flags & 2) {
    int r[4];
    for (int& v : r)
      if (!next16(v)) return -1;
    region = QRect(r[0], r[1], r[2], r[3]);
  }
  const QByteArray picture = bytes.mid(pos);
  const TMCPicture::TLoad load = TMCPicture::FromData(picture);
  if (load.Ok() && static_cast<qint64>(load.Picture.Width()) * load.Picture.Height() > 512 * 512) return -1;
  if (load.Ok() && values && CheckValues(command, *values).isEmpty()) {
    const QSize result = ResultSize(command, *values, load.Picture.Size());
    if (static_cast<qint64>(result.width()) * result.height() > 4'000'000) return -1;
  }
  static const char* const kFormats[4] = {"PNG", "BMP", "JPG", "PNG"};
  QByteArray out;
  QString error;
  const int rc = RunImageCommandOnBytes(picture, command.Code, values, region,
                                        QLatin1String(kFormats[(flags >> 2) & 3]), out, error);
  // Every outcome is an exit code with a message, or a picture.
  if (rc == 0 && out.isEmpty()) __builtin_trap();
  if (rc != 0 && error.isEmpty()) __builtin_trap();
  return rc;
}

}  // namespace mc::fuzz
