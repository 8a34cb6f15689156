// SPDX-License-Identifier: GPL-2.0-or-later
#include "page/mcDrawing.h"

#include <QtGui/QPainter>
#include <algorithm>

namespace {
// Extracts the byte at the given bit offset. For a 0x00BBGGRR colour, shift 0 is red, 8 is green
// and 16 is blue.
int Channel(mc::TColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
}  // namespace

namespace mc {

TColor ColorToRGB(TColor color) {
  // A high byte of exactly 0x80 marks a system colour indexed by the low byte. Any other value is
  // taken as RGB with the high byte dropped, so 0x0200FF00 gives 0x0000FF00.
  if ((color & 0xFF000000u) != 0x80000000u) return color & 0x00FFFFFFu;
  // The classic Windows scheme; only these system colours occur in designs.
  switch (color & 0xFFu) {
    case 0:  // scroll bar
      return 0xC8C8C8;
    case 1:  // background
      return 0x000000;
    case 4:  // menu
    case 15:  // button face
      return 0xF0F0F0;
    case 5:  // window
    case 14:  // highlight text
      return 0xFFFFFF;
    case 13:  // highlight
      return 0xD77800;
    case 16:  // button shadow
      return 0xA0A0A0;
    case 17:  // grey text
      return 0x6D6D6D;
    case 20:  // button highlight
      return 0xFFFFFF;
    default:  // window text, menu text, caption text, frames
      return 0x000000;
  }
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long p = static_cast<long long>(a) * b;
  const long long q = c;
  const long long absP = p < 0 ? -p : p;
  const long long absQ = q < 0 ? -q : q;
  // Half the divisor is added to the magnitude before dividing, and the sign is restored
  // afterwards. MulDiv(1, 255, 2) is (255 + 1) / 2 = 128, and MulDiv(-3, 5, 2) is -((15 + 1) / 2)
  // = -8. The 64-bit product keeps a * b from overflowing.
  const long long r = (absP + absQ / 2) / absQ;
  return static_cast<int>(((p < 0) != (q < 0)) ? -r : r);
}


void PaintGradient(QPainter& painter, const QRect& r, TColor start, TColor end, TGradDirection direction,
                   int precision) {
  if (r.width() <= 0 || r.height() <= 0) return;
  TColor a = ColorToRGB(start), b = ColorToRGB(end);
  if (precision <= 1) {
    painter.fillRect(r, ToQColor(a));
    return;
  }
  if (direction == gdRightToLeft || direction == gdBottomToTop) std::swap(a, b);
  const bool horizontal = direction == gdLeftToRight || direction == gdRightToLeft;
  const int extent = horizontal ? r.width() : r.height();
  // With extent 10 and precision 4, n is 4 and the band edges are 0, 2, 5, 7 and 10. With extent
  // 1, n is still 2, so the first band is empty and the check below skips it.
  const int n = std::max(2, std::min({precision, extent, 1 << 16}));
  for (int i = 0; i < n; ++i) {
    const int from = static_cast<int>(static_cast<long long>(i) * extent / n);
    const int to = static_cast<int>(static_cast<long long>(i + 1) * extent / n);
    if (to <= from) continue;
    auto channel = [&](int shift) {
      // Because i runs up to n - 1, each channel goes from the start value exactly to the end
      // value. The mask keeps the result within a byte.
      return (Channel(a, shift) + MulDiv(i, Channel(b, shift) - Channel(a, shift), n - 1)) & 0xFF;
    };
    const QColor c(channel(0), channel(8), channel(16));
    const QRect band = horizontal ? QRect(r.x() + from, r.y(), to - from, r.height())
                                  : QRect(r.x(), r.y() + from, r.width(), to - from);
    painter.fillRect(band, c);
  }
}

}  // namespace mc
