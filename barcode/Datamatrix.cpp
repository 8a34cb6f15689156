// SPDX-License-Identifier: GPL-2.0-or-later
#include "barcode/Datamatrix.h"

#include <QtCore/QList>

#include <QtGui/QColor>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Each name's index is cast straight to TEncoding, so this order must match the enum's values.
constexpr std::array<const char*, 6> kEncodingNames = {"E_ASCII", "E_C40", "E_TEXT", "E_BASE256", "E_NONE", "E_AUTO"};
// As with the encodings, an index here is cast to TFormat, with AUTO at 0.
constexpr std::array<const char*, 31> kFormatNames = {
    "AUTO",     "C10X10",   "C12X12",   "C14X14",   "C16X16",   "C18X18", "C20X20", "C22X22",
    "C24X24",   "C26X26",   "C32X32",   "C36X36",   "C40X40",   "C44X44", "C48X48", "C52X52",
    "C64X64",   "C72X72",   "C80X80",   "C88X88",   "C96X96",   "C104X104", "C120X120", "C132X132",
    "C144X144", "C8X18",    "C8X32",    "C12X26",   "C12X36",   "C16X36", "C16X48"};

// "#RRGGBB", a colour name ("white", or Delphi style "clWhite"), "$BBGGRR" or a decimal
// 0x00BBGGRR value.
bool ParseColor(const QString& text, mc::TColor& out) {
  // Forms are tried in order: "$" hex, then decimal, then a colour name or "#RRGGBB", which fails
  // as a decimal; "$FF" gives 255, and any value above 0xFFFFFF is rejected.
  QString t = text.trimmed();
  if (t.isEmpty()) return false;
  if (t.startsWith(u'$')) {
    bool ok = false;
    const uint v = t.mid(1).toUInt(&ok, 16);
    if (!ok || v > 0xFFFFFF) return false;
    out = v;
    return true;
  }
  bool ok = false;
  const uint v = t.toUInt(&ok, 10);
  if (ok) {
    if (v > 0xFFFFFF) return false;
    out = v;
    return true;
  }
  // The "cl" prefix is removed only when an uppercase letter follows, so "clWhite" is looked up as
  // "White".
  if (t.size() > 2 && t.startsWith(QLatin1String("cl"), Qt::CaseInsensitive) && t[2].isUpper()) t = t.mid(2);
  const QColor c(t);
  if (!c.isValid()) return false;
  out = mc::FromQColor(c);
  return true;
}

}  // namespace

TDatamatrix::TDatamatrix() = default;

void TDatamatrix::SetCode(const QString& value) {
  FCode = value;
  Changed();
}

void TDatamatrix::SetEncoding(TEncoding value) {
  FEncoding = value;
  Changed();
}

void TDatamatrix::SetPreferredFormat(TFormat value) {
  FPreferredFormat = value;
  Changed();
}

void TDatamatrix::SetProcessTilde(bool value) {
  FProcessTilde = value;
  Changed();
}

void TDatamatrix::SetPixelsDot(int value) {
  // The setters clamp to wider ranges than SetOption accepts (1..1000 for pixels per module).
  FPixelsDot = std::clamp(value, 1, 100000);
  Changed();
}

void TDatamatrix::SetMargin(int value) {
  FMargin = std::clamp(value, 0, 100000);
  Changed();
}

void TDatamatrix::SetBackColor(mc::TColor value) {
  FBackColor = value;
  Changed();
}

void TDatamatrix::SetBarColor(mc::TColor value) {
  FBarColor = value;
  Changed();
}

void TDatamatrix::SetAutoFit(bool value) {
  FAutoFit = value;
  Changed();
}

void TDatamatrix::Prepare() {
  // Encoding runs only while FRebuild is set; the flag is cleared first, so each request rebuilds
  // once.
  if (!FRebuild) return;
  FRebuild = false;
  const mc::datamatrix::TUnits units = mc::datamatrix::UnitsFromCode(FCode, FProcessTilde);
  // A code that yields no units resets the result to its defaults, so paintBarcode draws only the
  // background.
  if (units.empty()) {
    FResult = {};
  } else {
    FResult = mc::datamatrix::Encode(units, FEncoding, FPreferredFormat);
  }
  // A failed encoding reports AUTO as its format, and its error is kept in FLastError.
  FCalculatedFormat = FResult.Ok ? FResult.Format : TFormat::AUTO;
  FLastError = FResult.Error;
}

namespace mc::datamatrix {

// Merges horizontal runs of dark modules into rectangles: a run that starts and ends exactly where
// a run above did extends that rectangle downward. Rows "0110" and "0110" give one QRect(1,0,2,2);
// rows "0110" and "0111" give two rectangles.
QList<QRect> DarkRuns(const TModuleGrid& grid) {
  QList<QRect> runs;
  struct TOpen {
    int c, e;
    qsizetype index;
  };
  std::vector<TOpen> above, here;
  for (int r = 0; r < grid.Rows; ++r) {
    // Modules are row-major, one byte each, and any nonzero byte is dark.
    const std::uint8_t* row = grid.Modules.data() + static_cast<std::size_t>(r) * grid.Cols;
    here.clear();
    std::size_t a = 0;
    for (int c = 0; c < grid.Cols;) {
      if (!row[c]) {
        ++c;
        continue;
      }
      int e = c + 1;
      while (e < grid.Cols && row[e]) ++e;
      while (a < above.size() && above[a].c < c) ++a;
      // Runs in above are sorted by start column, so a only moves forward as the runs of this row
      // are found.
      if (a < above.size() && above[a].c == c && above[a].e == e) {
        // QRect's bottom is inclusive, so setBottom(r) makes the rectangle cover row r.
        runs[above[a].index].setBottom(r);
        // Keeping the same index lets the next row extend this rectangle further.
        here.push_back(above[a]);
      } else {
        runs.append(QRect(c, r, e - c, 1));
        here.push_back({c, e, runs.size() - 1});
      }
      c = e;
    }
    // The runs of this row become above for the next row; here is cleared at the start of that
    // row.
    std::swap(above, here);
  }
  return runs;
}

}  // namespace mc::datamatrix

// Fills the whole frame when it has a size, then the symbol area, then draws the dark runs;
// FCurrentX and FCurrentY end at the symbol's bottom-right corner, or at its origin when the grid
// is empty.
void TDatamatrix::paintBarcode(QPainter& canvas) {
  Prepare();
  const QColor back = mc::ToQColor(FBackColor);
  const QColor bar = mc::ToQColor(FBarColor);
  if (FWidth > 0 && FHeight > 0) canvas.fillRect(QRect(FOffsetX, FOffsetY, FWidth, FHeight), back);
  const int x0 = FMargin + FOffsetX;
  const int y0 = FMargin + FOffsetY;
  const mc::datamatrix::TModuleGrid& g = FResult.Grid;
  if (g.Empty()) {
    FCurrentX = x0;
    FCurrentY = y0;
    return;
  }
  const int pd = FPixelsDot;
  // A 10x10 grid with pd 3, margin 2 and zero offsets covers (2,2) to (32,32), and FCurrentX
  // becomes 32.
  canvas.fillRect(QRect(x0, y0, g.Cols * pd, g.Rows * pd), back);
  // The runs in modules, painted in one call under one scaling: a page or a PDF then holds one
  // short path instead of one filled rectangle per run.
  const QList<QRect> runs = mc::datamatrix::DarkRuns(g);
  canvas.save();
  canvas.translate(x0, y0);
  // Scaling by pd lets the rectangles stay in module units, so one module becomes pd by pd pixels.
  canvas.scale(pd, pd);
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(bar);
  canvas.drawRects(runs);
  canvas.restore();
  FCurrentX = x0 + g.Cols * pd;
  FCurrentY = y0 + g.Rows * pd;
}

// One margin value serves for both X and Y.
mc::TSymbolComponent::TFrame TDatamatrix::Frame() const {
  TFrame f;
  f.Width = FWidth;
  f.Height = FHeight;
  f.MarginX = FMargin;
  f.MarginY = FMargin;
  f.BackColor = mc::ToQColor(FBackColor);
  f.AutoFit = FAutoFit;
  return f;
}

void TDatamatrix::SetOffsets(QPoint offsets) {
  FOffsetX = offsets.x();
  FOffsetY = offsets.y();
}

// Values beyond the table give an empty string.
QString TDatamatrix::EncodingName(TEncoding value) {
  const auto i = static_cast<std::size_t>(value);
  return i < kEncodingNames.size() ? QString::fromLatin1(kEncodingNames[i]) : QString();
}

QString TDatamatrix::FormatName(TFormat value) {
  const auto i = static_cast<std::size_t>(value);
  return i < kFormatNames.size() ? QString::fromLatin1(kFormatNames[i]) : QString();
}

bool TDatamatrix::SetOption(const QString& name, const QString& value) {
  // The name is trimmed and lowercased, so "PixelsDot" matches; the code value itself is kept as
  // given, untrimmed.
  const QString n = name.trimmed().toLower();
  if (n == u"code") {
    SetCode(value);
    return true;
  }
  if (n == u"encoding") {
    const QString v = value.trimmed();
    // Matched case-insensitively against the whole name: "e_c40" selects index 1.
    for (std::size_t i = 0; i < kEncodingNames.size(); ++i)
      if (v.compare(QLatin1String(kEncodingNames[i]), Qt::CaseInsensitive) == 0) {
        SetEncoding(static_cast<TEncoding>(i));
        return true;
      }
    return false;
  }
  if (n == u"preferredformat") {
    const QString v = value.trimmed();
    for (std::size_t i = 0; i < kFormatNames.size(); ++i)
      if (v.compare(QLatin1String(kFormatNames[i]), Qt::CaseInsensitive) == 0) {
        SetPreferredFormat(static_cast<TFormat>(i));
        return true;
      }
    return false;
  }
  int i = 0;
  bool b = false;
  mc::TColor c = 0;
  // parseInt writes the parsed value into i and fails on text that does not parse or falls outside
  // lo..hi.
  auto parseInt = [&](int lo, int hi) { return mc::SetIntOption(i, value, lo, hi); };
  if (n == u"pixelsdot") {
    if (!parseInt(1, 1000)) return false;
    SetPixelsDot(i);
    return true;
  }
  if (n == u"margin") {
    if (!parseInt(0, 10000)) return false;
    SetMargin(i);
    return true;
  }
  if (n == u"offsetx" || n == u"offsety") {
    if (!parseInt(-100000, 100000)) return false;
    if (n == u"offsetx") SetOffsetX(i);
    else SetOffsetY(i);
    return true;
  }
  if (n == u"width" || n == u"height") {
    if (!parseInt(0, 100000)) return false;
    if (n == u"width") SetWidth(i);
    else SetHeight(i);
    return true;
  }
  if (n == u"processtilde" || n == u"rebuild" || n == u"autofit") {
    // Rebuild is set directly, without going through Changed.
    if (!mc::SetBoolOption(b, value)) return false;
    if (n == u"processtilde") SetProcessTilde(b);
    else if (n == u"rebuild") SetRebuild(b);
    else SetAutoFit(b);
    return true;
  }
  if (n == u"backcolor" || n == u"barcolor") {
    if (!ParseColor(value, c)) return false;
    if (n == u"backcolor") SetBackColor(c);
    else SetBarColor(c);
    return true;
  }
  // Unknown option names give false and change nothing.
  return false;
}
