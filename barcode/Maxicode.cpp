/*
 * Draws a MaxiCode symbol in printer dots from the component's content and options. The resolution
 * and L setters rerun ComputeGeometry, which stores the hexagon size, row pitch, ring radii,
 * centre and preferred size in fields that the size getters and both painters read. paintBarcode
 * fills the frame, calls Encode (content bytes plus the postal fields, handed to
 * maxicode::Encode), then draws the dark hexagons and the bull's eye over them. SetOption checks
 * each textual value before it calls the matching setter.
 */
#include "barcode/Maxicode.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygon>

#include <algorithm>
#include <vector>

#include "base/CodePage.h"
#include "base/MCUtils.h"

namespace mc {

namespace {

// Limits shared by the setters and SetOption, so both accept the same resolution and symbol-width
// ranges.
constexpr int kMinResolution = 1;
constexpr int kMaxResolution = 4800;
constexpr long double kMinL = 1.0L;
constexpr long double kMaxL = 1000.0L;

// Accepts zero to three ASCII digits after trimming, so an empty or blank value also passes.
bool IsUpToThreeDigits(const QString& text) {
  const QString t = text.trimmed();
  if (t.size() > 3) return false;
  return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The outline of one hexagon of w x h dots as a staircase polygon with corners on dot
// boundaries, so that filling it sets exactly the dots whose centres lie inside the ideal
// hexagon (pointed top and bottom, vertical sides at the full width).
QPolygon HexagonOutline(int w, int h) {
  std::vector<int> left(static_cast<std::size_t>(h)), right(static_cast<std::size_t>(h));
  // The top and bottom quarter of the height form the pointed caps, where the half-width shrinks
  // linearly to zero. For w = 8, h = 9: quarter = 2.25 and half = 4. Row 0 has y = 0.5 and reach ≈
  // 0.89, so it keeps the dots with centres in [3.11, 4.89], giving a = 3 and b = 5.
  const long double quarter = h / 4.0L;
  const long double half = w / 2.0L;
  for (int j = 0; j < h; ++j) {
    const long double y = j + 0.5L;
    long double reach = half;  // half-width at this height
    if (y < quarter) reach = half * (y / quarter);
    else if (y > h - quarter) reach = half * ((h - y) / quarter);
    int a = 0;
    int b = 0;
    // dots x with centre x + 0.5 within [half - reach, half + reach]
    for (int x = 0; x < w; ++x) {
      const long double cx = x + 0.5L;
      // The small tolerance counts a centre that lies exactly on the ideal edge as inside.
      if (cx >= half - reach - 1e-9L && cx <= half + reach + 1e-9L) {
        // The first hit sets the left edge a; later hits only extend b, so each row is one
        // contiguous run [a, b).
        if (b == a) a = x;
        b = x + 1;
      }
    }
    if (b == a) {  // always keep the middle dot so the hexagon is h dots tall
      a = (w - 1) / 2;
      b = a + 1;
    }
    left[static_cast<std::size_t>(j)] = a;
    right[static_cast<std::size_t>(j)] = b;
  }
  QPolygon poly;
  // The right edge is walked downwards and the left edge upwards. A vertex pair is added only
  // where the boundary changes, which gives the vertical-then-horizontal steps of the staircase.
  for (int j = 0; j < h; ++j) {
    const int b = right[static_cast<std::size_t>(j)];
    if (poly.isEmpty() || poly.last().x() != b) {
      if (!poly.isEmpty()) poly << QPoint(poly.last().x(), j);
      poly << QPoint(b, j);
    }
  }
  poly << QPoint(right[static_cast<std::size_t>(h - 1)], h);
  for (int j = h - 1; j >= 0; --j) {
    const int a = left[static_cast<std::size_t>(j)];
    if (poly.last().x() != a) {
      poly << QPoint(poly.last().x(), j + 1);
      poly << QPoint(a, j + 1);
    }
  }
  // Closes the outline back at the top-left corner of row 0.
  poly << QPoint(left[0], 0);
  return poly;
}

}  // namespace

// Builds the geometry from the default resolution and width, so Width() and Height() are usable
// before any setter runs.
TMaxicode::TMaxicode() { ComputeGeometry(); }

void TMaxicode::setMode(int value) {
  if (value >= 2 && value <= 6) mode_ = value;
}

void TMaxicode::setNumberOfCodes(int value) {
  if (value >= 1 && value <= 8) numberOfCodes_ = value;
}

// The position is not compared with numberOfCodes here; Encode reports a position past the count.
void TMaxicode::setPositionOfCode(int value) {
  if (value >= 1 && value <= 8) positionOfCode_ = value;
}

void TMaxicode::setResolution(int dpi) {
  if (dpi < kMinResolution || dpi > kMaxResolution) return;
  resolution_ = dpi;
  ComputeGeometry();
}

void TMaxicode::setL(double mm) {
  const long double v = mm;
  // The negated test also rejects NaN, because every comparison with NaN is false.
  if (!(v >= kMinL && v <= kMaxL)) return;
  l_ = v;
  ComputeGeometry();
}

// A stored width of 0 means automatic: the left margin plus the symbol. The offsets are not
// included.
int TMaxicode::Width() const { return width_ > 0 ? width_ : leftMargin_ + preferredWidth_; }
int TMaxicode::Height() const { return height_ > 0 ? height_ : topMargin_ + preferredHeight_; }

void TMaxicode::setSize(int width, int height) {
  // Negative sizes become 0 and so select the automatic size.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
}

// Dots per millimetre are taken as resolution / 25. The hexagon width comes from the symbol
// width L over 29 hexagons; a width whose symbol falls outside the nominal size window is moved
// one dot towards the ideal value and tried once more.
void TMaxicode::ComputeGeometry() {
  const long double d = resolution_ / 25.0L;
  static const long double kRingFactors[6] = {3.87L, 3.2L, 2.53L, 1.86L, 1.18L, 0.51L};
  // Ring radii scale with dots per millimetre. At 200 dpi, d = 8, so the largest radius is
  // Round(30.96).
  for (int k = 0; k < 6; ++k) rings_[k] = static_cast<int>(Round(d * kRingFactors[k]));

  // Example: 200 dpi and 25.5 mm give d·L = 204 dots, so ideal ≈ 7.03 and w = 7.
  const long double ideal = static_cast<long double>(Round(d * l_)) / 29.0L;
  int w = static_cast<int>(Round(ideal));
  int h = 0;
  int p = 0;
  // The lambda writes h (about w·1.1547) and the row pitch p (about w·0.866) as side effects.
  // Whichever call runs last decides the values that are stored. For w = 7 at d = 8: h = 8, p = 6,
  // symbol width 25.375 mm and height 24 mm, so it is accepted.
  auto accepted = [d, &h, &p](int width) {
    h = static_cast<int>(Round(width * 1.1547L));
    p = static_cast<int>(Round(width * 0.8660L));
    const long double symbolWidth = width * 29.0L / d;
    const long double symbolHeight = 32.0L * p / d;
    return symbolWidth >= 24.0L && symbolWidth <= 27.0L && symbolHeight >= 22.9L && symbolHeight <= 25.8L;
  };
  if (!accepted(w)) {
    // Moves one dot towards the ideal width; a tie at exactly w moves up.
    w += ideal >= w ? 1 : -1;
    accepted(w);  // taken even when it fails too
  }
  // Very low resolutions can round w to 0; one dot is the floor.
  if (w < 1) {
    w = 1;
    accepted(w);
  }
  h = std::max(h, 1);
  p = std::max(p, 1);
  wHexagon_ = w;
  hHexagon_ = h;
  rowPitch_ = p;
  // This is the centre of the hexagon at column 14 of row 16, an even and so unshifted row. For w
  // = 7, h = 8, p = 6 it is (101, 100).
  centre_ = QPoint(w / 2 + 14 * w, h / 2 + 16 * p);
  // Thirty hexagon widths leave room for the half-width shift of odd rows. The height runs to the
  // top of row 32 plus one full hexagon.
  preferredWidth_ = 30 * w;
  preferredHeight_ = 32 * p + h;
}

QByteArray TMaxicode::ExpandTilde(const QString& text) {
  QByteArray out;
  QString literal;
  const int n = static_cast<int>(text.size());
  // Plain characters gather in literal and pass through ToAnsi in chunks. Escaped bytes are
  // appended raw, without code-page conversion.
  for (int i = 0; i < n; ++i) {
    const QChar c = text[i];
    // A tilde as the last character is kept literally.
    if (c == QLatin1Char('~') && i + 1 < n) {
      const QChar next = text[i + 1];
      if (next == QLatin1Char('~')) {
        literal += QLatin1Char('~');
        ++i;
        continue;
      }
      // Three characters must follow the 'd'. A shorter tail, non-digits, or a value over 255
      // (such as "~d300") leaves the text as written.
      if ((next == QLatin1Char('d') || next == QLatin1Char('D')) && i + 4 < n) {
        int value = 0;
        bool digits = true;
        for (int k = 2; k <= 4 && digits; ++k) {
          const QChar dch = text[i + k];
          digits = dch >= QLatin1Char('0') && dch <= QLatin1Char('9');
          value = value * 10 + (dch.unicode() - '0');
        }
        // Example: "A~d065" yields 'A' followed by byte 65.
        if (digits && value <= 255) {
          out += ToAnsi(literal);
          literal.clear();
          out += static_cast<char>(value);
          i += 4;
          continue;
        }
      }
    }
    literal += c;
  }
  out += ToAnsi(literal);
  return out;
}

QByteArray TMaxicode::ContentBytes() const { return processTilde_ ? ExpandTilde(data_) : ToAnsi(data_); }

maxicode::TMaxiSymbol TMaxicode::Encode() const {
  maxicode::TMaxiMessage message;
  message.mode = mode_;
  message.data = ContentBytes();
  // The postal code goes through the code page, while country and service class go through
  // Latin-1.
  message.postalCode = ToAnsi(zipCode_.trimmed());
  message.country = country_.trimmed().toLatin1();
  message.serviceClass = serviceClass_.trimmed().toLatin1();
  message.numberOfCodes = numberOfCodes_;
  message.positionOfCode = positionOfCode_;
  return maxicode::Encode(message);
}

void TMaxicode::paintBarcode(QPainter& painter) {
  FLastError.clear();
  const int originX = leftMargin_ + offsetX_;
  const int originY = topMargin_ + offsetY_;
  // The background covers the frame at the offsets, not at the margins, so the margins are painted
  // too.
  painter.fillRect(QRect(offsetX_, offsetY_, Width(), Height()), backColor_);
  // CurrentX/CurrentY start at the origin, so every early return leaves them there.
  FCurrentX = originX;
  FCurrentY = originY;
  if (data_.isEmpty()) return;
  const maxicode::TMaxiSymbol symbol = Encode();
  if (!symbol.ok) {
    FLastError = symbol.error;
    return;
  }
  // Modules come first so that the finder rings paint over them.
  PaintModules(painter, symbol.grid, originX, originY);
  PaintFinder(painter, originX, originY);
  // After a successful paint, CurrentX/CurrentY mark the symbol's bottom-right corner.
  FCurrentX = originX + preferredWidth_;
  FCurrentY = originY + preferredHeight_;
}

TSymbolComponent::TFrame TMaxicode::Frame() const {
  TFrame f;
  f.Width = Width();
  f.Height = Height();
  f.MarginX = leftMargin_;
  f.MarginY = topMargin_;
  f.BackColor = backColor_;
  return f;
}

void TMaxicode::SetOffsets(QPoint offsets) {
  offsetX_ = offsets.x();
  offsetY_ = offsets.y();
}

void TMaxicode::PaintModules(QPainter& painter, const maxicode::TMaxiGrid& grid, int originX, int originY) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(barColor_);
  const QPolygon hexagon = HexagonOutline(wHexagon_, hHexagon_);
  for (int row = 0; row < maxicode::kRows; ++row) {
    const int y = originY + row * rowPitch_;
    // Odd rows are shifted by half a hexagon to interlock the honeycomb.
    const int shift = (row % 2 == 1) ? wHexagon_ / 2 : 0;
    for (int column = 0; column < maxicode::kColumns; ++column) {
      if (!grid.dark[row][column]) continue;
      painter.drawPolygon(hexagon.translated(originX + column * wHexagon_ + shift, y));
    }
  }
  painter.restore();
}

// Six filled circles centred on the symbol centre, from the largest inwards, dark first.
void TMaxicode::PaintFinder(QPainter& painter, int originX, int originY) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  const QPoint centre(originX + centre_.x(), originY + centre_.y());
  for (int k = 0; k < 6; ++k) {
    // Each smaller circle covers the middle of the previous one, leaving alternating rings;
    // indices 0, 2 and 4 are dark.
    painter.setBrush(k % 2 == 0 ? barColor_ : backColor_);
    const int r = rings_[k];
    painter.drawEllipse(QRect(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
  }
  painter.restore();
}

bool TMaxicode::SetOption(const QString& name, const QString& value) {
  // Names match after trimming and lower-casing, so "ZipCode " selects zipcode.
  const QString key = name.trimmed().toLower();
  int i = 0;
  bool b = false;
  if (key == QLatin1String("data")) {
    setData(value);
    return true;
  }
  if (key == QLatin1String("mode")) {
    if (!SetIntOption(i, value, 2, 6)) return false;
    setMode(i);
    return true;
  }
  if (key == QLatin1String("zipcode")) {
    const QString t = value.trimmed();
    // Accepts up to 16 printable ASCII characters; the mode-specific checks happen in Encode.
    if (t.size() > 16) return false;
    for (const QChar c : t)
      if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    setZipCode(t);
    return true;
  }
  if (key == QLatin1String("country") || key == QLatin1String("serviceclass")) {
    if (!IsUpToThreeDigits(value)) return false;
    if (key == QLatin1String("country")) setCountry(value.trimmed());
    else setServiceClass(value.trimmed());
    return true;
  }
  if (key == QLatin1String("numberofcodes") || key == QLatin1String("positionofcode")) {
    if (!SetIntOption(i, value, 1, 8)) return false;
    if (key == QLatin1String("numberofcodes")) setNumberOfCodes(i);
    else setPositionOfCode(i);
    return true;
  }
  if (key == QLatin1String("processtilde")) {
    if (!SetBoolOption(b, value)) return false;
    setProcessTilde(b);
    return true;
  }
  if (key == QLatin1String("resolution")) {
    if (!SetIntOption(i, value, kMinResolution, kMaxResolution)) return false;
    setResolution(i);
    return true;
  }
  if (key == QLatin1String("l")) {
    bool ok = false;
    const double mm = value.trimmed().toDouble(&ok);
    if (!ok || !(mm >= static_cast<double>(kMinL) && mm <= static_cast<double>(kMaxL))) return false;
    setL(mm);
    return true;
  }
  if (key == QLatin1String("leftmargin") || key == QLatin1String("topmargin")) {
    if (!SetIntOption(i, value, 0, 100000)) return false;
    if (key == QLatin1String("leftmargin")) setLeftMargin(i);
    else setTopMargin(i);
    return true;
  }
  if (key == QLatin1String("offsetx") || key == QLatin1String("offsety")) {
    if (!SetIntOption(i, value, -100000, 100000)) return false;
    if (key == QLatin1String("offsetx")) setOffsetX(i);
    else setOffsetY(i);
    return true;
  }
  if (key == QLatin1String("width") || key == QLatin1String("height")) {
    if (!SetIntOption(i, value, 0, 100000)) return false;
    // Changing one dimension keeps the other as stored, including 0 for automatic.
    if (key == QLatin1String("width")) setSize(i, height_);
    else setSize(width_, i);
    return true;
  }
  if (key == QLatin1String("backcolor") || key == QLatin1String("barcolor")) {
    const QString t = value.trimmed();
    if (!QColor::isValidColor(t)) return false;
    if (key == QLatin1String("backcolor")) setBackColor(QColor(t));
    else setBarColor(QColor(t));
    return true;
  }
  // Unknown names change nothing and report false.
  return false;
}

}  // namespace mc
