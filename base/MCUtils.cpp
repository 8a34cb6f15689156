/*
 * Turns long double geometry into integers and pixels, and holds small file-name and number-format
 * helpers. Round and Trunc go through Saturate, so NaN and out-of-range values give defined
 * results. The millimetre conversions take their resolution from PixelsPerInch, which prefers a
 * value set through SetPixelsPerInch and otherwise asks the primary screen at each call.
 */
#include "base/MCUtils.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <atomic>
#include <algorithm>
#include <cmath>
#include <limits>

namespace mc {

namespace {
// Values beyond the 64-bit range (and NaN) saturate instead of being undefined.
std::int64_t Saturate(long double v) {
  // NaN is handled first because every comparison with it below would be false.
  if (std::isnan(v)) return 0;
  constexpr long double lo = -9223372036854775808.0L;
  constexpr long double hi = 9223372036854775807.0L;
  if (v <= lo) return std::numeric_limits<std::int64_t>::min();
  if (v >= hi) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(v);
}
}  // namespace

std::int64_t Round(long double value) {
  // rintl rounds like nearbyintl in the default FE_TONEAREST mode (half to even) without
  // saving and restoring the floating-point environment on every call.
  return Saturate(std::rintl(value));
}

std::int64_t Trunc(long double value) { return Saturate(std::truncl(value)); }

namespace {
// Zero or a negative value means unset, so the screen is asked instead.
std::atomic<int> g_ppi{0};
}

int PixelsPerInch() {
  int ppi = g_ppi.load();
  if (ppi > 0) return ppi;
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* s = app->primaryScreen()) ppi = static_cast<int>(std::lround(s->logicalDotsPerInch()));
  }
  return ppi > 0 ? ppi : 96;
}

void SetPixelsPerInch(int ppi) { g_ppi.store(ppi); }

int MmToPixels(long double mm, int zoomPercent, int ppi) {
  if (!(mm > 0)) return 0;
  return MmToPixelsSigned(mm, zoomPercent, ppi);
}

int MmToPixelsSigned(long double mm, int zoomPercent, int ppi) {
  // At 96 ppi and zoom 100 the factor is about 3.7795 pixels per mm, so 10 mm rounds to 38.
  const long double factor = static_cast<long double>(ppi) / 25.4L * zoomPercent / 100.0L;
  return static_cast<int>(std::clamp<std::int64_t>(Round(mm * factor), -kPixelLimit, kPixelLimit));
}

long double PixelsToMm(long double pixels, int zoomPercent, int ppi) {
  const long double factor = static_cast<long double>(ppi) / 25.4L * zoomPercent / 100.0L;
  return pixels / factor;
}

QString FileNamePart(const QString& path) {
  const int slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return path.mid(slash + 1);
}

QString BaseNameBeforeFirstDot(const QString& path) {
  const QString name = FileNamePart(path);
  const int dot = name.indexOf('.');
  return dot < 0 ? QString() : name.left(dot);
}

QString ExtensionAfterFirstDot(const QString& path) {
  const QString name = FileNamePart(path);
  const int dot = name.indexOf('.');
  // At most three characters are kept: 'photo.jpeg' gives 'jpe', and 'a.tar.gz' gives 'tar'.
  return dot < 0 ? QString() : name.mid(dot + 1, 3);
}

QString FormatNumber(long double value, int decimals) {
  QLocale c(QLocale::C);
  // The C locale omits group separators by default; resetting the options turns them on, so 1234.5
  // with 2 decimals gives '1,234.50'.
  c.setNumberOptions(QLocale::DefaultNumberOptions);
  return c.toString(static_cast<double>(value), 'f', decimals);
}

}  // namespace mc
