// Lossless quarter turns of a JPEG: the coded blocks are turned as they are (libturbojpeg's
// transform), so a picture turned four times is the picture it was.
#include <turbojpeg.h>

#include "image/MCPicture.h"

namespace mc {

QByteArray TurnJpeg(const QByteArray& jpeg, int degrees) {
  int op = 0;
  switch (degrees) {
    case 90: op = TJXOP_ROT90; break;
    case 180: op = TJXOP_ROT180; break;
    case 270: op = TJXOP_ROT270; break;
    default: return {};
  }
  tjhandle handle = tjInitTransform();
  if (!handle) return {};
  tjtransform transform{};
  transform.op = op;
  // Refuses pictures whose edges hold partial blocks: those cannot be turned without loss or
  // trimming, and the caller turns the pixels instead.
  transform.options = TJXOPT_PERFECT;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  const int rc = tjTransform(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                             static_cast<unsigned long>(jpeg.size()), 1, &out, &outSize, &transform, 0);
  QByteArray result;
  if (rc == 0 && out) result = QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
  tjFree(out);
  tjDestroy(handle);
  return result;
}

}  // namespace mc
