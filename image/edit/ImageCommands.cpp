/*
 * Holds the table of picture-editor commands, each with its code, captions, menu, dialog kind and
 * value specs, and applies a command to a QImage. RunImageCommand checks values and sizes against
 * the table and converts the image to 8-bit RGB or RGBA. It then dispatches by code in Apply,
 * either to GraphicsMagick through ThroughMagick or to the per-pixel functions here, which rely on
 * that layout. With a region, the command runs on the region's bounding rectangle and the result
 * is painted back through the region's path. InitializeImaging sets GraphicsMagick's resource
 * limits once; RunImageCommand calls it before any Magick work.
 */
#include "image/edit/ImageCommands.h"

#include <Magick++.h>
#include <magick/resource.h>

#include <QtGui/QPainter>
#include <QtGui/QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <mutex>
#include <climits>
#include <random>

namespace mc::imaging {

namespace {

using V = TValueSpec;
// Short names keep each row of the table on one line.
constexpr auto Num = TValueKind::Number;
constexpr auto Chk = TValueKind::Check;
constexpr auto Cho = TValueKind::Choice;
constexpr auto Col = TValueKind::Color;
constexpr auto D0 = TDialogKind::None;
constexpr auto DV = TDialogKind::Values;
constexpr auto DC = TDialogKind::Color;

// clang-format off
const std::vector<TImageCommand> kCommands = {
  {1010, "ImgCmd1010", "Horizontal Flip", "mnImgFlip", D0, {}},
  {1020, "ImgCmd1020", "Vertical Flip", "mnImgFlip", D0, {}},
  {1031, "ImgCmd1031", "90 CW", "mnImgRotate", D0, {}, "", false, true},
  {1032, "ImgCmd1032", "270 CW", "mnImgRotate", D0, {}, "", false, true},
  {1033, "ImgCmd1033", "180 CW", "mnImgRotate", D0, {}, "", false, true},
  {1034, "ImgCmd1034", "Angle(&A)...", "mnImgRotate", DV,
   {V{"Angle:", Num, -360, 360, 45, 1, 15}, V{"Resize", Chk, 0, 1, 1}, V{"Background", Col, 0, 0xFFFFFF, 0xFFFFFF}},
   "Rotate", false, true},
  {1040, "ImgCmd1040", "Shear(&Shear)...", "mnImg", DV,
   {V{"Angle:", Num, -80, 80, 20, 1, 10}, V{"Direction", Cho, 0, 1, 0, 1, 1, "Horizontal|Vertical"},
    V{"Background", Col, 0, 0xFFFFFF, 0xFFFFFF}},
   "Shear", false, true},
  {1050, "ImgCmd1050", "Size(Resi&ze)...", "mnImgSize", DV,
   {V{"Width:", Num, 1, kMaxEditSide, 0, 1, 100, "", TInitial::PictureWidth},
    V{"Height:", Num, 1, kMaxEditSide, 0, 1, 100, "", TInitial::PictureHeight}},
   "Size", false, true},
  {1051, "ImgCmd1051", "Resa&mple...", "mnImgSize", DV,
   {V{"Width:", Num, 1, kMaxEditSide, 0, 1, 100, "", TInitial::PictureWidth},
    V{"Height:", Num, 1, kMaxEditSide, 0, 1, 100, "", TInitial::PictureHeight}},
   "Resample", false, true},
  {1052, "ImgCmd1052", "B&icubic Resize...", "mnImgSize", DV,
   {V{"Width:", Num, 1, kMaxEditSide, 0, 1, 100, "", TInitial::PictureWidth},
    V{"Height:", Num, 1, kMaxEditSide, 0, 1, 100, "", TInitial::PictureHeight}},
   "Bicubic Resize", false, true},
  {1060, "ImgCmd1060", "Cut", "mnImgEdit", D0, {}, "", true, true},
  {1071, "ImgCmd1071", "Posterize...", "mnImgEffect", DV, {V{"Levels:", Num, 2, 64, 4, 1, 8}}, "Posterize"},
  {1072, "ImgCmd1072", "Mosaic...", "mnImgEffect", DV, {V{"Tile size:", Num, 2, 64, 8, 1, 8}}, "Mosaic"},
  {1073, "ImgCmd1073", "Average...", "mnImgEffect", DV, {V{"Neighbourhood:", Num, 3, 15, 3, 2, 4}}, "Average"},
  {1074, "ImgCmd1074", "Median...", "mnImgEffect", DV, {V{"Neighbourhood:", Num, 3, 15, 3, 2, 4}}, "Median"},
  {1075, "ImgCmd1075", "Sharpen...", "mnImgEffect", DV, {V{"Amount:", Num, 1, 100, 50, 1, 10}}, "Sharpen"},
  {1076, "ImgCmd1076", "Despeckle", "mnImgEffect", D0, {}},
  {1077, "ImgCmd1077", "Add Noise...", "mnImgEffect", DV,
   {V{"Range:", Num, 1, 100, 30, 1, 10}, V{"Channel", Cho, 0, 3, 0, 1, 1, "All|Red|Green|Blue"}}, "Add Noise"},
  {1078, "ImgCmd1078", "Oilify...", "mnImgEffect", DV, {V{"Neighbourhood:", Num, 3, 15, 3, 2, 4}}, "Oilify"},
  {1081, "ImgCmd1081", "Emboss...", "mnImgFilter", DV,
   {V{"Direction", Cho, 0, 7, 7, 1, 1, "North|North East|East|South East|South|South West|West|North West"},
    V{"Depth:", Num, 1, 100, 10, 1, 10}}, "Emboss"},
  {1082, "ImgCmd1082", "Radient...", "mnImgFilter", DV,
   {V{"Filter", Cho, 0, 7, 0, 1, 1, "North|North East|East|South East|South|South West|West|North West"}}, "Gradient"},
  {1083, "ImgCmd1083", "Laplacian...", "mnImgFilter", DV,
   {V{"Filter", Cho, 0, 5, 0, 1, 1, "Filter 1|Filter 2|Filter 3|Diagonal|Horizontal|Vertical"}}, "Laplacian"},
  {1084, "ImgCmd1084", "Sobel...", "mnImgFilter", DV, {V{"Filter", Cho, 0, 1, 0, 1, 1, "Horizontal|Vertical"}}, "Sobel"},
  {1085, "ImgCmd1085", "Prewitt...", "mnImgFilter", DV, {V{"Filter", Cho, 0, 1, 0, 1, 1, "Horizontal|Vertical"}}, "Prewitt"},
  {1086, "ImgCmd1086", "Shift and Difference...", "mnImgFilter", DV,
   {V{"Filter", Cho, 0, 2, 0, 1, 1, "Diagonal|Horizontal|Vertical"}}, "Shift and Difference"},
  {1087, "ImgCmd1087", "Line Segment...", "mnImgFilter", DV,
   {V{"Filter", Cho, 0, 3, 0, 1, 1, "Horizontal|Vertical|Left to right|Right to left"}}, "Line Segment"},
  {2011, "ImgCmd2011", "&View...", "mnImgHalftone", DV, {V{"Angle:", Num, -360, 360, 45, 1, 15}}, "Halftone"},
  {2012, "ImgCmd2012", "&Print...", "mnImgHalftone", DV, {V{"Angle:", Num, -360, 360, 45, 1, 15}}, "Halftone"},
  {2020, "ImgCmd2020", "GrayScale", "mnImgColor", D0, {}},
  {2030, "ImgCmd2030", "Color Resolution...", "mnImgColor", DV,
   {V{"Bits per pixel", Cho, 0, 3, 2, 1, 1, "1|4|8|24"}, V{"Dither", Chk, 0, 1, 0}}, "Color Resolution"},
  {2040, "ImgCmd2040", "Brightness...", "mnImgColor", DV, {V{"Brightness:", Num, -100, 100, 25, 1, 10}}, "Brightness"},
  {2050, "ImgCmd2050", "Contrast...", "mnImgColor", DV, {V{"Contrast:", Num, -100, 100, 25, 1, 10}}, "Contrast"},
  {2060, "ImgCmd2060", "Hue...", "mnImgColor", DV, {V{"Angle:", Num, -180, 180, 90, 1, 15}}, "Hue"},
  {2070, "ImgCmd2070", "Saturation...", "mnImgColor", DV, {V{"Saturation:", Num, -100, 100, 25, 1, 10}}, "Saturation"},
  {2080, "ImgCmd2080", "Gamma Correct...", "mnImgColor", DV, {V{"Gamma (x 100):", Num, 10, 500, 150, 1, 10}}, "Gamma Correct"},
  {2091, "ImgCmd2091", "E&qualize", "mnImgHistogram", D0, {}},
  {2092, "ImgCmd2092", "&Contrast...", "mnImgHistogram", DV, {V{"Contrast:", Num, -100, 100, 25, 1, 10}}, "Histogram Contrast"},
  {2101, "ImgCmd2101", "S&tretch", "mnImgIntensity", D0, {}},
  {2102, "ImgCmd2102", "&Detect...", "mnImgIntensity", DV,
   {V{"Low:", Num, 0, 255, 64, 1, 16}, V{"High:", Num, 0, 255, 192, 1, 16}}, "Intensity Detect"},
  {2110, "ImgCmd2110", "Invert", "mnImgColor", D0, {}},
  {2120, "ImgCmd2120", "Fill...", "mnImgColor", DC, {V{"Color", Col, 0, 0xFFFFFF, 0xFFFFFF}}, "Fill"},
  {2130, "ImgCmd2130", "Solarize...", "mnImgColor", DV, {V{"Threshold:", Num, 0, 255, 128, 1, 16}}, "Solarize"},
};
// clang-format on

// --- raw pixels ------------------------------------------------------------------------------

bool HasAlpha(const QImage& image) { return image.hasAlphaChannel(); }

// Expects the layout NormalizedImage produces, 3 or 4 bytes a pixel. The Magick constructor reads
// w * h * bpp contiguous bytes, so padded rows are first packed into a buffer.
Magick::Image ToMagick(const QImage& image) {
  const bool alpha = HasAlpha(image);
  const int w = image.width(), h = image.height(), bpp = alpha ? 4 : 3;
  if (image.bytesPerLine() == static_cast<qsizetype>(w) * bpp)  // rows without padding: no copy
    return Magick::Image(w, h, alpha ? "RGBA" : "RGB", Magick::CharPixel, image.constBits());
  std::vector<unsigned char> buffer(static_cast<size_t>(w) * h * bpp);
  for (int y = 0; y < h; ++y)
    std::copy_n(image.constScanLine(y), static_cast<size_t>(w) * bpp, buffer.data() + static_cast<size_t>(y) * w * bpp);
  Magick::Image m(w, h, alpha ? "RGBA" : "RGB", Magick::CharPixel, buffer.data());
  return m;
}

// A null QImage means the allocation failed. Throwing bad_alloc lets RunImageCommand report it as
// lack of memory.
QImage FromMagick(Magick::Image& m, bool alpha) {
  const int w = static_cast<int>(m.columns()), h = static_cast<int>(m.rows()), bpp = alpha ? 4 : 3;
  QImage out(w, h, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  if (out.isNull()) throw std::bad_alloc();
  // Magick writes contiguous rows, so it writes straight into the image only when the rows carry
  // no padding; otherwise it writes through a packed buffer copied row by row.
  if (out.bytesPerLine() == static_cast<qsizetype>(w) * bpp) {
    m.write(0, 0, w, h, alpha ? "RGBA" : "RGB", Magick::CharPixel, out.bits());
    return out;
  }
  std::vector<unsigned char> buffer(static_cast<size_t>(w) * h * bpp);
  m.write(0, 0, w, h, alpha ? "RGBA" : "RGB", Magick::CharPixel, buffer.data());
  for (int y = 0; y < h; ++y)
    std::copy_n(buffer.data() + static_cast<size_t>(y) * w * bpp, static_cast<size_t>(w) * bpp, out.scanLine(y));
  return out;
}

// Splits 0xRRGGBB into channels in 0..1: 0xFF8000 gives (1, 0.502, 0).
Magick::Color MagickColor(int rgb) {
  return Magick::ColorRGB(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

// Runs f on the picture's pixels as a Magick image.
QImage ThroughMagick(const QImage& image, const std::function<void(Magick::Image&)>& f) {
  Magick::Image m = ToMagick(image);
  f(m);
  // The result keeps an alpha channel exactly when the input had one.
  return FromMagick(m, HasAlpha(image));
}

// Calls f(pixel pointer) for every pixel's first three channels.
template <class F>
void ForEachPixel(QImage& image, F f) {
  // The fourth, alpha, byte is stepped over, so f never sees or changes alpha.
  const int bpp = HasAlpha(image) ? 4 : 3;
  for (int y = 0; y < image.height(); ++y) {
    unsigned char* p = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x, p += bpp) f(p);
  }
}

// Rounds to the nearest integer, then clamps: -3.7 gives 0 and 127.5 gives 128.
unsigned char Clamp255(double v) { return static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L)); }

// Integer luma with weights 0.299, 0.587 and 0.114, rounded: (255, 0, 0) gives (76245 + 500) /
// 1000 = 76.
int Luma(const unsigned char* p) { return (p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000; }

// --- the 3 x 3 kernels of the spatial filters -------------------------------------------------

using TKernel = std::array<double, 9>;

// The outer ring of a 3 x 3 kernel turned by steps of 45 degrees clockwise.
TKernel TurnRing(const TKernel& k, int steps) {
  // Ring positions run clockwise from the top-left corner, in row-major indices; the centre, index
  // 4, keeps its value. With steps 2, the top-left value moves to the top-right.
  static const int ring[8] = {0, 1, 2, 5, 8, 7, 6, 3};
  TKernel out = k;
  for (int i = 0; i < 8; ++i) out[ring[(i + steps) % 8]] = k[ring[i]];
  return out;
}

// which is the chosen filter, kept within the choice's range by CheckValues; each array has as
// many kernels as its command has choices. The default branch serves 1087, Line Segment.
TKernel FilterKernel(int code, int which) {
  switch (code) {
    case 1082:
      // The north kernel turned by which x 45 degrees, matching the order of the eight direction
      // choices.
      return TurnRing({1, 1, 1, 1, -2, 1, -1, -1, -1}, which);
    case 1083: {
      static const TKernel k[6] = {{0, -1, 0, -1, 4, -1, 0, -1, 0}, {-1, -1, -1, -1, 8, -1, -1, -1, -1},
                                   {1, -2, 1, -2, 4, -2, 1, -2, 1}, {-1, 0, -1, 0, 4, 0, -1, 0, -1},
                                   {0, -1, 0, 0, 2, 0, 0, -1, 0},   {0, 0, 0, -1, 2, -1, 0, 0, 0}};
      return k[which];
    }
    case 1084:
      return which == 0 ? TKernel{-1, -2, -1, 0, 0, 0, 1, 2, 1} : TKernel{-1, 0, 1, -2, 0, 2, -1, 0, 1};
    case 1085:
      return which == 0 ? TKernel{-1, -1, -1, 0, 0, 0, 1, 1, 1} : TKernel{-1, 0, 1, -1, 0, 1, -1, 0, 1};
    case 1086: {
      static const TKernel k[3] = {
          {-1, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, -1, 1, 0, 0, 0, 0}, {0, -1, 0, 0, 1, 0, 0, 0, 0}};
      return k[which];
    }
    default: {
      static const TKernel k[4] = {{-1, -1, -1, 2, 2, 2, -1, -1, -1},
                                   {-1, 2, -1, -1, 2, -1, -1, 2, -1},
                                   {2, -1, -1, -1, 2, -1, -1, -1, 2},
                                   {-1, -1, 2, -1, 2, -1, 2, -1, -1}};
      return k[which];
    }
  }
}

// --- the table's own operations ---------------------------------------------------------------

// The median of every n x n neighbourhood (edges repeat), per channel, by a histogram that
// slides along each row (Huang's method): each step adds and removes one column.
void Median(QImage& image, int n) {
  // Reads from a copy, so medians already written do not feed later windows.
  const QImage source = image.copy();
  const int bpp = HasAlpha(image) ? 4 : 3, w = image.width(), h = image.height(), r = n / 2;
  // For n = 3 there are 9 values and half = 4: the median is the value with exactly 4 smaller
  // values, the fifth in order.
  const int half = n * n / 2;  // values below the median
  std::vector<const unsigned char*> rows(n);
  for (int y = 0; y < h; ++y) {
    // Rows outside the picture repeat the edge row, just as columns repeat through the clamp in
    // column.
    for (int k = 0; k < n; ++k) rows[k] = source.constScanLine(std::clamp(y - r + k, 0, h - 1));
    unsigned char* out = image.scanLine(y);
    // Only the three colour channels are filtered; alpha stays as it was.
    for (int c = 0; c < 3; ++c) {
      int histogram[256] = {};
      auto column = [&](int x, int delta) {
        const int cx = std::clamp(x, 0, w - 1) * bpp + c;
        for (int k = 0; k < n; ++k) histogram[rows[k][cx]] += delta;
      };
      // Fills the first window, centred on x = 0, with the left edge column repeated r times.
      for (int x = -r; x <= r; ++x) column(x, 1);
      int median = 0, below = 0;  // below: values smaller than median
      for (int x = 0; x < w; ++x) {
        if (x > 0) {
          const int gone = std::clamp(x - r - 1, 0, w - 1) * bpp + c, come = std::clamp(x + r, 0, w - 1) * bpp + c;
          for (int k = 0; k < n; ++k) {
            const int a = rows[k][gone], b = rows[k][come];
            --histogram[a], ++histogram[b];
            // below is updated for the swap against the current median, so the moves below usually
            // take only a few steps.
            below += (b < median) - (a < median);
          }
        }
        // Move the median until just `half` values lie below it.
        while (below > half) below -= histogram[--median];
        while (below + histogram[median] <= half) below += histogram[median++];
        out[x * bpp + c] = static_cast<unsigned char>(median);
      }
    }
  }
}

// Removes speckles: a value above every one of its eight neighbours (or below them all) is
// brought down (or up) to the nearest of them.
void Despeckle(QImage& image) {
  // Reads from a copy, so each pixel is compared with its unchanged neighbours.
  const QImage source = image.copy();
  const int bpp = HasAlpha(image) ? 4 : 3, w = image.width(), h = image.height();
  for (int y = 0; y < h; ++y) {
    const unsigned char* rows[3] = {source.constScanLine(std::max(0, y - 1)), source.constScanLine(y),
                                    source.constScanLine(std::min(h - 1, y + 1))};
    unsigned char* out = image.scanLine(y);
    for (int x = 0; x < w; ++x) {
      const int xs[3] = {std::max(0, x - 1) * bpp, x * bpp, std::min(w - 1, x + 1) * bpp};
      for (int c = 0; c < 3; ++c) {
        const unsigned char centre = rows[1][xs[1] + c];
        unsigned char lo = 255, hi = 0;
        for (int dy = 0; dy < 3; ++dy)
          for (int dx = 0; dx < 3; ++dx) {
            if (dy == 1 && dx == 1) continue;
            const unsigned char v = rows[dy][xs[dx] + c];
            lo = std::min(lo, v), hi = std::max(hi, v);
          }
        // Clamping the centre into [lo, hi] handles both cases at once: a centre of 200 among
        // neighbours from 90 to 120 becomes 120, and a centre inside that range is unchanged.
        out[xs[1] + c] = std::clamp(centre, lo, hi);
      }
    }
  }
}

// Turns by any angle about the centre (bilinear), the corners filled with the background.
QImage Turn(const QImage& image, int degrees, int background) {
  // Qt's transformed grows the image to hold the turned picture and leaves the uncovered corners
  // transparent.
  const QImage turned = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                            .transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
  QImage out(turned.size(), QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) throw std::bad_alloc();
  // QColor::fromRgb ignores the alpha byte, so 0xRRGGBB gives an opaque background. The turned
  // picture is painted over it, so the corners show this colour.
  out.fill(QColor::fromRgb(static_cast<QRgb>(background)));
  QPainter p(&out);
  p.drawImage(0, 0, turned);
  p.end();
  // Returns to the 3- or 4-byte layout of the input.
  return out.convertToFormat(HasAlpha(image) ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
}

// Reduces the picture to at most `colors` colours: GraphicsMagick chooses the palette from a
// quarter-size copy, then every pixel takes its nearest palette colour (found once per cell
// of a 32 x 32 x 32 grid), with Floyd-Steinberg error diffusion when dithering.
void ReduceColors(QImage& image, int colors, bool dither) {
  // A quarter-size sample, never below 1 x 1, keeps quantizing quick. Since the sample has at
  // least one pixel, the palette is never empty.
  const QImage sample = image.scaled(std::max(1, image.width() / 4), std::max(1, image.height() / 4),
                                     Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const QImage reduced = ThroughMagick(sample, [&](Magick::Image& m) {
    m.quantizeColors(colors);
    m.quantizeTreeDepth(5);  // deeper trees take seconds to prune on a photo's colours
    m.quantizeDither(false);
    m.quantize();
  });
  std::vector<QRgb> palette;
  {
    // One bit for each 24-bit colour records each distinct palette colour once.
    std::vector<bool> seen(1 << 24);
    const int bpp = HasAlpha(reduced) ? 4 : 3;
    for (int y = 0; y < reduced.height(); ++y) {
      const unsigned char* p = reduced.constScanLine(y);
      for (int x = 0; x < reduced.width(); ++x, p += bpp) {
        const int key = (p[0] << 16) | (p[1] << 8) | p[2];
        if (!seen[key]) seen[key] = true, palette.push_back(static_cast<QRgb>(key));
      }
    }
  }
  std::vector<int> cell(32 * 32 * 32, -1);
  auto nearest = [&](int r, int g, int b) {
    // The cell key comes from the top 5 bits of each channel, and the search starts from the
    // cell's centre. (200, 100, 50) is cell (25, 12, 6), searched from (204, 100, 52).
    const int key = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    if (cell[key] < 0) {
      const int cr = (r & ~7) + 4, cg = (g & ~7) + 4, cb = (b & ~7) + 4;
      int best = 0, bestDistance = INT_MAX;
      for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - cr, dg = qGreen(palette[i]) - cg, db = qBlue(palette[i]) - cb;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
      }
      cell[key] = best;
    }
    return palette[cell[key]];
  };
  const int bpp = HasAlpha(image) ? 4 : 3, w = image.width();
  // Two error rows, each of w + 2 pixels with three channels, alternate by row parity. Index x + 1
  // holds pixel x, so x - 1 and x + 1 can be written without bounds checks.
  std::vector<int> errors(dither ? static_cast<size_t>(w + 2) * 3 * 2 : 0);
  for (int y = 0; y < image.height(); ++y) {
    unsigned char* p = image.scanLine(y);
    int* here = dither ? errors.data() + ((y & 1) ? (w + 2) * 3 : 0) : nullptr;
    int* next = dither ? errors.data() + ((y & 1) ? 0 : (w + 2) * 3) : nullptr;
    // next is cleared before this row spreads into it, while here still holds what the previous
    // row spread.
    if (dither) std::fill(next, next + (w + 2) * 3, 0);
    for (int x = 0; x < w; ++x, p += bpp) {
      int want[3] = {p[0], p[1], p[2]};
      if (dither)
        for (int c = 0; c < 3; ++c) want[c] = std::clamp(want[c] + here[(x + 1) * 3 + c] / 16, 0, 255);
      const QRgb got = nearest(want[0], want[1], want[2]);
      p[0] = static_cast<unsigned char>(qRed(got)), p[1] = static_cast<unsigned char>(qGreen(got));
      p[2] = static_cast<unsigned char>(qBlue(got));
      if (!dither) continue;
      for (int c = 0; c < 3; ++c) {
        const int e = want[c] - p[c];
        // Wanting 100 and getting 96 gives e = 4: 28 goes to the right, and 12, 20 and 4 to the
        // row below (left, under, right).
        here[(x + 2) * 3 + c] += e * 7;
        next[x * 3 + c] += e * 3;
        next[(x + 1) * 3 + c] += e * 5;
        next[(x + 2) * 3 + c] += e;
      }
    }
  }
}

void Posterize(QImage& image, int levels) {
  std::array<unsigned char, 256> map{};
  // With 4 levels, 100 maps to round(100 * 3 / 255) = 1, then 1 * 255 / 3 = 85.
  for (int v = 0; v < 256; ++v) map[v] = Clamp255(std::round(v * (levels - 1) / 255.0) * 255.0 / (levels - 1));
  ForEachPixel(image, [&](unsigned char* p) { p[0] = map[p[0]], p[1] = map[p[1]], p[2] = map[p[2]]; });
}

void Mosaic(QImage& image, int tile) {
  const int bpp = HasAlpha(image) ? 4 : 3;
  for (int ty = 0; ty < image.height(); ty += tile)
    for (int tx = 0; tx < image.width(); tx += tile) {
      const int x1 = std::min(image.width(), tx + tile), y1 = std::min(image.height(), ty + tile);
      long long sum[3] = {0, 0, 0};
      for (int y = ty; y < y1; ++y)
        for (int x = tx; x < x1; ++x)
          for (int c = 0; c < 3; ++c) sum[c] += image.constScanLine(y)[x * bpp + c];
      // Edge tiles are cut short and averaged over the pixels they really hold; adding n / 2
      // rounds the mean.
      const long long n = static_cast<long long>(x1 - tx) * (y1 - ty);
      for (int y = ty; y < y1; ++y)
        for (int x = tx; x < x1; ++x)
          for (int c = 0; c < 3; ++c) image.scanLine(y)[x * bpp + c] = static_cast<unsigned char>((sum[c] + n / 2) / n);
    }
}

void AddNoise(QImage& image, int range, int channel) {
  // A fixed seed: the same command on the same picture gives the same result.
  std::mt19937 random(12345);
  // Range 30 gives a spread of 30 * 255 / 100 = 76, so each affected channel moves by between -76
  // and 76.
  const int spread = range * 255 / 100;
  std::uniform_int_distribution<int> noise(-spread, spread);
  // Channel 0 adds noise to all three channels; 1, 2 and 3 add it to red, green or blue alone.
  // Noise is drawn only for the channels changed, so the sequence differs between choices.
  ForEachPixel(image, [&](unsigned char* p) {
    for (int c = 0; c < 3; ++c)
      if (channel == 0 || channel == c + 1) p[c] = Clamp255(p[c] + noise(random));
  });
}

void Emboss(QImage& image, int direction, int depth) {
  // Offsets in the order of the Emboss choices, from North clockwise; dy -1 is the row above.
  static const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  const QImage source = image.copy();
  const int bpp = HasAlpha(image) ? 4 : 3, w = image.width(), h = image.height();
  for (int y = 0; y < h; ++y) {
    unsigned char* out = image.scanLine(y);
    const unsigned char* ahead = source.constScanLine(std::clamp(y + dy[direction], 0, h - 1));
    const unsigned char* behind = source.constScanLine(std::clamp(y - dy[direction], 0, h - 1));
    for (int x = 0; x < w; ++x) {
      const int xa = std::clamp(x + dx[direction], 0, w - 1), xb = std::clamp(x - dx[direction], 0, w - 1);
      // Mid grey plus the luma difference across the pixel, scaled by depth / 10: a difference of
      // 20 at depth 10 gives 148, written to all three channels.
      const unsigned char v = Clamp255(128 + (Luma(ahead + xa * bpp) - Luma(behind + xb * bpp)) * depth / 10.0);
      out[x * bpp] = out[x * bpp + 1] = out[x * bpp + 2] = v;
    }
  }
}

void Halftone(QImage& image, int angle, bool print) {
  // A round-dot screen turned by the angle; cells of 6 pixels for the screen, 4 for printers.
  const double cell = print ? 4.0 : 6.0, a = angle * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const int bpp = HasAlpha(image) ? 4 : 3;
  for (int y = 0; y < image.height(); ++y) {
    unsigned char* p = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x, p += bpp) {
      // Pixel coordinates are turned by the angle into screen-cell units.
      const double u = (x * c + y * s) / cell, v = (-x * s + y * c) / cell;
      const double fu = u - std::floor(u) - 0.5, fv = v - std::floor(v) - 0.5;
      const double dot = std::sqrt(fu * fu + fv * fv) / std::sqrt(0.5);  // 0 at the cell's centre, 1 at its corner
      // A pixel turns black when its darkness exceeds its distance from the cell centre, so darker
      // areas get larger dots. Luma 128 gives darkness 0.498, black up to about half the way to
      // the corner.
      const unsigned char out = (255 - Luma(p)) / 255.0 > dot ? 0 : 255;
      p[0] = p[1] = p[2] = out;
    }
  }
}

void Grayscale(QImage& image) {
  ForEachPixel(image, [](unsigned char* p) { p[0] = p[1] = p[2] = static_cast<unsigned char>(Luma(p)); });
}

void Contrast(QImage& image, int amount) {
  // Spreads (or gathers) the values around the middle grey.
  const double f = amount >= 0 ? 100.0 / std::max(1, 100 - amount) : (100.0 + amount) / 100.0;
  std::array<unsigned char, 256> map{};
  for (int v = 0; v < 256; ++v) map[v] = Clamp255((v - 127.5) * f + 127.5);
  ForEachPixel(image, [&](unsigned char* p) { p[0] = map[p[0]], p[1] = map[p[1]], p[2] = map[p[2]]; });
}

void HistogramContrast(QImage& image, int amount) {
  // Stretches the intensity range that holds all but amount/2 per cent of the pixels at either
  // end to the full range (amount > 0), or gathers the range towards its mean (amount < 0).
  std::array<long long, 256> histogram{};
  ForEachPixel(image, [&](unsigned char* p) { ++histogram[Luma(p)]; });
  const long long total = static_cast<long long>(image.width()) * image.height();
  std::array<unsigned char, 256> map{};
  if (amount >= 0) {
    // Amount 25 on 10,000 pixels cuts up to 1,250 pixels from each end.
    const long long cut = total * amount / 200;
    int low = 0, high = 255;
    for (long long n = 0; low < 255 && n + histogram[low] <= cut; ++low) n += histogram[low];
    for (long long n = 0; high > 0 && n + histogram[high] <= cut; --high) n += histogram[high];
    // Keeps the divisor positive when nearly all pixels share one level.
    if (high <= low) high = low + 1;
    // The map is built from the luma histogram and applied to each colour channel alike.
    for (int v = 0; v < 256; ++v) map[v] = Clamp255((v - low) * 255.0 / (high - low));
  } else {
    long long sum = 0;
    for (int v = 0; v < 256; ++v) sum += histogram[v] * v;
    const double mean = total ? static_cast<double>(sum) / total : 127.5, f = (100.0 + amount) / 100.0;
    for (int v = 0; v < 256; ++v) map[v] = Clamp255(mean + (v - mean) * f);
  }
  ForEachPixel(image, [&](unsigned char* p) { p[0] = map[p[0]], p[1] = map[p[1]], p[2] = map[p[2]]; });
}

void IntensityDetect(QImage& image, int low, int high) {
  ForEachPixel(image, [&](unsigned char* p) {
    const int l = Luma(p);
    // Pixels whose luma lies in [low, high] turn white, the others black; CheckValues keeps low no
    // greater than high.
    p[0] = p[1] = p[2] = l >= low && l <= high ? 255 : 0;
  });
}

void Fill(QImage& image, int rgb) {
  // Only the colour bytes change and alpha stays. Through a region, only the path is filled,
  // because the result is painted back through it.
  const unsigned char r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  ForEachPixel(image, [&](unsigned char* p) { p[0] = r, p[1] = g, p[2] = b; });
}

// Cuts a rotated picture (enlarged to fit) back to the middle size x size.
QImage CentreCrop(const QImage& image, QSize size) {
  // The offsets centre the crop, for example (116 - 100) / 2 = 8 for a width grown from 100 to
  // 116.
  const int x = (image.width() - size.width()) / 2, y = (image.height() - size.height()) / 2;
  return image.copy(x, y, size.width(), size.height());
}

QImage Apply(const TImageCommand& cmd, const QImage& in, const TValues& v) {
  // out shares in's pixels until an in-place function writes to it; Qt then detaches it, so in
  // never changes.
  QImage out = in;
  switch (cmd.Code) {
    case 1010:
      return ThroughMagick(in, [](Magick::Image& m) { m.flop(); });
    case 1020:
      return ThroughMagick(in, [](Magick::Image& m) { m.flip(); });
    case 1031:
    case 1032:
    case 1033: {
      // The two 90-degree turns swap width and height, which ResultSize predicts.
      const double degrees = cmd.Code == 1031 ? 90 : cmd.Code == 1032 ? 270 : 180;
      return ThroughMagick(in, [&](Magick::Image& m) {
        m.backgroundColor(Magick::Color("white"));
        m.rotate(degrees);
      });
    }
    case 1034: {
      QImage turned = Turn(in, v[0], v[2]);
      // v[1] is Resize: when set, the picture grows to hold the turned picture; when clear, it is
      // cut back to the original size around the centre.
      return v[1] ? turned : CentreCrop(turned, in.size());
    }
    case 1040:
      return ThroughMagick(in, [&](Magick::Image& m) {
        m.backgroundColor(MagickColor(v[2]));
        // Direction 0 shears along x and direction 1 along y, by v[0] degrees.
        if (v[1] == 0)
          m.shear(v[0], 0);
        else
          m.shear(0, v[0]);
      });
    case 1050:
    case 1051:
    case 1052:
      return ThroughMagick(in, [&](Magick::Image& m) {
        Magick::Geometry g(v[0], v[1]);
        g.aspect(true);  // exactly the size asked for
        if (cmd.Code == 1050) {
          // Size samples the nearest pixels, Resample uses a triangle filter and Bicubic Resize a
          // cubic one.
          m.sample(g);
        } else {
          m.filterType(cmd.Code == 1051 ? Magick::TriangleFilter : Magick::CubicFilter);
          m.resize(g);
        }
      });
    case 1071:
      Posterize(out, v[0]);
      return out;
    case 1072:
      Mosaic(out, v[0]);
      return out;
    case 1073: {
      // OR-ing with 1 makes an even size odd, 4 becoming 5, so the kernel has a centre. Every one
      // of the n x n weights is equal.
      const int n = v[0] | 1;
      std::vector<double> kernel(static_cast<size_t>(n) * n, 1.0 / (n * n));
      return ThroughMagick(in, [&](Magick::Image& m) { m.convolve(n, kernel.data()); });
    }
    case 1074:
      Median(out, v[0] | 1);
      return out;
    case 1075:
      // Amount 50 gives an unsharp-mask amount of 2.0 with radius and sigma 1.
      return ThroughMagick(in, [&](Magick::Image& m) { m.unsharpmask(1.0, 1.0, v[0] / 25.0, 0.0); });
    case 1076:
      Despeckle(out);
      return out;
    case 1077:
      AddNoise(out, v[0], v[1]);
      return out;
    case 1078:
      // The oil-paint radius is half the odd neighbourhood: 3 gives 1 and 7 gives 3.
      return ThroughMagick(in, [&](Magick::Image& m) { m.oilPaint((v[0] | 1) / 2); });
    case 1081:
      Emboss(out, v[0], v[1]);
      return out;
    case 1082:
    case 1083:
    case 1084:
    case 1085:
    case 1086:
    case 1087: {
      const TKernel k = FilterKernel(cmd.Code, v[0]);
      return ThroughMagick(in, [&](Magick::Image& m) { m.convolve(3, k.data()); });
    }
    case 2011:
    case 2012:
      Halftone(out, v[0], cmd.Code == 2012);
      return out;
    case 2020:
      Grayscale(out);
      return out;
    case 2030: {
      static const int bits[4] = {1, 4, 8, 24};
      // 24 bits is already the normalized layout, so nothing changes. 1, 4 and 8 bits mean 2, 16
      // and 256 colours.
      if (bits[v[0]] == 24) return out;
      ReduceColors(out, 1 << bits[v[0]], v[1] != 0);
      return out;
    }
    case 2040:
      // Brightness from -100 to 100 maps to 0 to 200 per cent, where 100 leaves the picture as it
      // is.
      return ThroughMagick(in, [&](Magick::Image& m) { m.modulate(100.0 + v[0], 100.0, 100.0); });
    case 2050:
      Contrast(out, v[0]);
      return out;
    case 2060:
      // Hue from -180 to 180 degrees maps to 0 to 200 on GraphicsMagick's hue scale: 90 gives 150.
      return ThroughMagick(in, [&](Magick::Image& m) { m.modulate(100.0, 100.0, 100.0 + v[0] * 100.0 / 180.0); });
    case 2070:
      return ThroughMagick(in, [&](Magick::Image& m) { m.modulate(100.0, 100.0 + v[0], 100.0); });
    case 2080:
      // Gamma is stored times 100, so 150 gives 1.5.
      return ThroughMagick(in, [&](Magick::Image& m) { m.gamma(v[0] / 100.0); });
    case 2091:
      return ThroughMagick(in, [](Magick::Image& m) { m.equalize(); });
    case 2092:
      HistogramContrast(out, v[0]);
      return out;
    case 2101:
      return ThroughMagick(in, [](Magick::Image& m) { m.normalize(); });
    case 2102:
      IntensityDetect(out, v[0], v[1]);
      return out;
    case 2110:
      return ThroughMagick(in, [](Magick::Image& m) { m.negate(); });
    case 2120:
      Fill(out, v[0]);
      return out;
    case 2130:
      // The 0..255 threshold is passed as a percentage: 128 gives about 50.2.
      return ThroughMagick(in, [&](Magick::Image& m) { m.solarize(v[0] * 100.0 / 255.0); });
    default:
      return out;
  }
}

QSize RotatedSize(QSize size, double degrees) {
  const double a = degrees * M_PI / 180.0;
  // The bounding box of the turned rectangle: 100 x 50 at 30 degrees gives ceil(86.6 + 25) + 4 =
  // 116 by ceil(50 + 43.3) + 4 = 98.
  const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  // GraphicsMagick turns by three shears and adds a little border: allow for it.
  return QSize(static_cast<int>(std::ceil(size.width() * c + size.height() * s)) + 4,
               static_cast<int>(std::ceil(size.width() * s + size.height() * c)) + 4);
}

}  // namespace

// A view over the table, which lives for the whole program.
std::span<const TImageCommand> ImageCommands() { return kCommands; }

// Each code appears once in the table, so the first match is the only one.
const TImageCommand* FindImageCommand(int code) {
  for (const TImageCommand& c : kCommands)
    if (c.Code == code) return &c;
  return nullptr;
}

// Width and height specs take the picture's size, clamped to their range, and other specs take the
// table's value. A 640 x 480 picture gives Size (640, 480).
TValues InitialValues(const TImageCommand& command, QSize picture) {
  TValues out;
  for (const TValueSpec& s : command.Values)
    out.push_back(s.From == TInitial::PictureWidth    ? std::clamp(picture.width(), s.Min, s.Max)
                  : s.From == TInitial::PictureHeight ? std::clamp(picture.height(), s.Min, s.Max)
                                                      : s.Initial);
  return out;
}

// The count is checked first, which keeps the checks below and every v[i] in Apply in range.
QString CheckValues(const TImageCommand& command, const TValues& values) {
  if (values.size() != command.Values.size())
    return QStringLiteral("%1 takes %2 value(s), not %3.")
        .arg(QString::fromUtf8(command.Caption))
        .arg(command.Values.size())
        .arg(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    const TValueSpec& s = command.Values[i];
    if (values[i] < s.Min || values[i] > s.Max)
      return QStringLiteral("%1 %2 must lie between %3 and %4.")
          .arg(QString::fromUtf8(s.Caption).remove(QLatin1Char(':')))
          .arg(values[i])
          .arg(s.Min)
          .arg(s.Max);
  }
  // Low and High are compared only after both have passed their own ranges.
  if (command.Code == 2102 && values[0] > values[1]) return QStringLiteral("Low must not lie above High.");
  return {};
}

// Checks an empty size, then each side, then the total. RunImageCommand applies it to the source
// size and again to the size the command will produce.
QString CheckEditSize(QSize size) {
  if (size.width() < 1 || size.height() < 1) return QStringLiteral("The picture would be empty.");
  if (size.width() > kMaxEditSide || size.height() > kMaxEditSide)
    return QStringLiteral("A picture of %1 x %2 pixels is too large: no side may exceed %3 pixels.")
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxEditSide);
  // The product is taken in 64 bits, so two large sides cannot wrap an int.
  if (static_cast<long long>(size.width()) * size.height() > kMaxEditPixels)
    return QStringLiteral("A picture of %1 x %2 pixels is too large: at most 100 million pixels.")
        .arg(size.width())
        .arg(size.height());
  return {};
}

// Predicts the output size before any work, so oversized results are refused up front. The
// 180-degree turn and the effects keep the size.
QSize ResultSize(const TImageCommand& command, const TValues& v, QSize size) {
  switch (command.Code) {
    case 1031:
    case 1032:
      return size.transposed();
    case 1034:
      return v[1] ? RotatedSize(size, v[0]) : size;
    case 1040: {
      const double t = std::abs(std::tan(v[0] * M_PI / 180.0));
      // A shear grows one side by the other side times tan: 100 x 50 sheared 20 degrees
      // horizontally is ceil(100 + 50 * 0.364) + 2 = 121 wide.
      return v[1] == 0 ? QSize(static_cast<int>(std::ceil(size.width() + size.height() * t)) + 2, size.height())
                       : QSize(size.width(), static_cast<int>(std::ceil(size.height() + size.width() * t)) + 2);
    }
    case 1050:
    case 1051:
    case 1052:
      return QSize(v[0], v[1]);
    default:
      return size;
  }
}

void InitializeImaging() {
  static std::once_flag once;
  // call_once runs the setup exactly once, even when several threads start commands.
  std::call_once(once, [] {
    Magick::InitializeMagick(nullptr);
    // Pixels, width and height are allowed twice the edit limits. Memory is capped at 4 GiB, and
    // GraphicsMagick works with one thread.
    MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, kMaxEditPixels * 2);
    MagickLib::SetMagickResourceLimit(MagickLib::WidthResource, kMaxEditSide * 2);
    MagickLib::SetMagickResourceLimit(MagickLib::HeightResource, kMaxEditSide * 2);
    MagickLib::SetMagickResourceLimit(MagickLib::MemoryResource, 4LL << 30);  // bytes
    // No pixel cache on disk: what does not fit in memory fails.
    MagickLib::SetMagickResourceLimit(MagickLib::DiskResource, 0);
    MagickLib::SetMagickResourceLimit(MagickLib::ThreadsResource, 1);
  });
}

// Every function in this file relies on this layout: 3 or 4 bytes a pixel, in R, G, B (and A)
// order.
QImage NormalizedImage(const QImage& image) {
  return image.convertToFormat(HasAlpha(image) ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
}

TRunResult RunImageCommand(const TImageCommand& command, const QImage& image, const TValues& values) {
  return RunImageCommand(command, image, values, QPainterPath());
}

TRunResult RunImageCommand(const TImageCommand& command, const QImage& image, const TValues& values,
                           const QPainterPath& region) {
  TRunResult r;
  if (image.isNull()) return {QImage(), QStringLiteral("There is no picture.")};
  if (QString e = CheckValues(command, values); !e.isEmpty()) return {QImage(), e};
  if (QString e = CheckEditSize(image.size()); !e.isEmpty()) return {QImage(), e};
  // The region's bounding rectangle, rounded outward to whole pixels and cut to the picture.
  const QRect bounds = region.isEmpty() ? QRect() : region.boundingRect().toAlignedRect() & image.rect();
  if (!region.isEmpty() && bounds.isEmpty()) return {QImage(), QStringLiteral("The region lies outside the picture.")};
  if (command.NeedsRegion && bounds.isEmpty()) return {QImage(), QStringLiteral("Cut needs a region.")};
  const QSize workSize = bounds.isEmpty() ? image.size() : bounds.size();
  // With a region, only its rectangle is processed, so the predicted size is computed from that
  // rectangle.
  if (QString e = CheckEditSize(ResultSize(command, values, workSize)); !e.isEmpty()) return {QImage(), e};
  InitializeImaging();
  try {
    const QImage source = NormalizedImage(image);
    if (source.isNull()) return {QImage(), QStringLiteral("Not enough memory for the picture.")};
    // Cut copies the region onto white, so pixels of the bounding rectangle outside the path stay
    // white.
    if (command.NeedsRegion) {
      QImage cut(bounds.size(), source.format());
      cut.fill(Qt::white);
      QPainter p(&cut);
      p.setClipPath(region.translated(-bounds.topLeft()));
      p.drawImage(0, 0, source, bounds.x(), bounds.y(), bounds.width(), bounds.height());
      p.end();
      return {cut, {}};
    }
    if (bounds.isEmpty()) return {Apply(command, source, values), {}};
    // Through a region: the work area is the region's bounding rectangle; its result goes back
    // centred where the region was, through the region.
    const QImage work = Apply(command, source.copy(bounds), values);
    QImage out = source;
    QPainter p(&out);
    p.setClipPath(region);
    // A result of another size, such as a turn with Resize, is centred on the rectangle and still
    // clipped by the path.
    p.drawImage(
        QPoint(bounds.x() + (bounds.width() - work.width()) / 2, bounds.y() + (bounds.height() - work.height()) / 2),
        work);
    p.end();
    return {out, {}};
  } catch (const Magick::Exception& e) {
    // GraphicsMagick's exceptions come back as their message text.
    return {QImage(), QString::fromLocal8Bit(e.what())};
  } catch (const std::bad_alloc&) {
    return {QImage(), QStringLiteral("Not enough memory for the picture.")};
  }
}

}  // namespace mc::imaging
