/*
 * Paints a module grid onto a QPainter and keeps track of how the content splits into the symbols
 * of a Macro PDF417 set, shared by the row symbol components. TSegmentBook records the byte offset
 * where each segment starts, either by splitting everything at once or, segment by segment, as
 * each one is painted. CurrentSegment asks the book for its slice, PaintSymbol reports what was
 * painted, and the next segment's slice starts there. BeginPaint must come before painting, since
 * it clears the background, the drawing position and the last failure text.
 */
#include "barcode/PDF417Support.h"

#include <QtCore/QRect>
#include <QtGui/QPainter>
#include <algorithm>

#include "base/CodePage.h"

namespace mc::pdf417 {

void PaintModuleGrid(QPainter& canvas, const TModuleGrid& grid, int x, int y, int moduleWidth, int moduleHeight,
                     const QColor& barColor) {
  // Each row's runs of consecutive dark modules become one rectangle each; a row of width 10 with
  // dark modules 2..4 gives a single fillRect three modules wide.
  for (int r = 0; r < grid.Rows; ++r) {
    const int top = y + r * moduleHeight;
    int c = 0;
    while (c < grid.Cols) {
      if (!grid.Dark(r, c)) {
        ++c;
        continue;
      }
      int end = c + 1;
      while (end < grid.Cols && grid.Dark(r, end)) ++end;
      canvas.fillRect(x + c * moduleWidth, top, (end - c) * moduleWidth, moduleHeight, barColor);
      c = end;
    }
  }
}

void DrawFailureText(QPainter& canvas, const QString& text, const QColor& color) {
  // save/restore keep the caller's pen from changing.
  canvas.save();
  canvas.setPen(color);
  canvas.drawText(QRect(20, 20, 10000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  canvas.restore();
}

// A negative length means up to the end. The span points into data's buffer, so it is only usable
// while data is alive and unchanged.
std::span<const std::uint8_t> Bytes(const QByteArray& data, int offset, int length) {
  if (length < 0) length = static_cast<int>(data.size()) - offset;
  return {reinterpret_cast<const std::uint8_t*>(data.constData()) + offset, static_cast<std::size_t>(length)};
}

std::string StdBytes(const QString& text) { return mc::ToAnsi(text).toStdString(); }

// --- TSegmentBook ---

void TSegmentBook::Clear() {
  FContent.clear();
  FOffsets.clear();
}

int TSegmentBook::Split(const QByteArray& content, int maxLength, const TFits& fits) {
  FContent = content;
  FOffsets.clear();
  const std::vector<int> offsets = pdf417::SplitSegments(static_cast<int>(content.size()), maxLength, fits);
  // When some segment cannot hold a byte, the content is kept but no offsets are, so every segment
  // starts at 0.
  if (offsets.empty()) return 0;
  for (std::size_t i = 0; i < offsets.size(); ++i) FOffsets[static_cast<int>(i)] = offsets[i];
  // The end offset is stored under key count, which is one past the last segment index.
  FOffsets[static_cast<int>(offsets.size())] = static_cast<int>(content.size());
  return static_cast<int>(offsets.size());
}

int TSegmentBook::StartOf(const QByteArray& content, int index) const {
  // Offsets recorded for other content do not apply; an unknown index also starts at 0.
  if (FContent != content) return 0;
  const auto it = FOffsets.find(index);
  return it != FOffsets.end() ? it->second : 0;
}

TSegmentBook::TSlice TSegmentBook::Slice(const QByteArray& content, int index, int maxLength,
                                         const TFits& fits) const {
  TSlice slice;
  const int start = StartOf(content, index);
  // Start 0 always counts as existing; a recorded start at or past the end means all content went
  // into earlier segments.
  if (start > 0 && start >= content.size()) {
    slice.Exists = false;
    return slice;
  }
  int length = static_cast<int>(content.size()) - start;
  // The rest is too long, or does not fit with the block of a last segment, so this segment is
  // shortened and is not the last.
  if (length > maxLength || !fits(start, length, true)) {
    // As much as fits; the rest goes into the following segments.
    slice.Last = false;
    // Finds the largest length that fits, assuming fits holds for every length below one that
    // fits. The midpoint rounds up so lo = mid always advances: with 10 bytes left and up to 6
    // fitting, mid goes 5, 7, 6 and ends at lo = 6.
    int lo = 0, hi = std::min(length - 1, maxLength);
    while (lo < hi) {
      const int mid = lo + (hi - lo + 1) / 2;
      if (fits(start, mid, false)) lo = mid;
      else hi = mid - 1;
    }
    // Nothing fits: encode all of it and let the encoder tell why.
    if (lo > 0) length = lo;
    else slice.Last = true;
  }
  slice.Data = content.mid(start, length);
  return slice;
}

void TSegmentBook::Painted(const QByteArray& content, int index, int length) {
  if (FContent != content) {
    FContent = content;
    FOffsets.clear();
  }
  const auto it = FOffsets.find(index);
  const int start = it != FOffsets.end() ? it->second : 0;
  // Records where segment index + 1 begins, so painting segments in order lets each later one find
  // its start.
  FOffsets[index + 1] = start + length;
}

// --- TRowSymbolComponent ---

TMacroBlock TRowSymbolComponent::BlockFor(int index, int count, bool last) const {
  TMacroBlock b = MacroFields();
  b.SegmentIndex = index;
  // A count of 0 or less leaves the segment count field out.
  b.SegmentCount = count > 0 ? count : 0;
  b.LastSegment = last;
  return b;
}

TRowSymbolComponent::TSegment TRowSymbolComponent::CurrentSegment() const {
  TSegment seg;
  const QByteArray all = mc::ToAnsi(Code);
  if (all.isEmpty()) {
    seg.Exists = false;
    return seg;
  }
  const int index = SegmentIndex();
  // A negative segment index means no Macro set: the whole content, with no control block.
  if (index < 0) {
    seg.Data = all;
    return seg;
  }
  const int count = MacroFields().SegmentCount;
  const TSegmentBook::TSlice slice =
      FSegments.Slice(all, index, MaxSegmentBytes(), [&](int offset, int length, bool last) {
        return Fits(all, offset, length, BlockFor(index, count, last));
      });
  seg.Exists = slice.Exists;
  if (!seg.Exists) return seg;
  seg.Data = slice.Data;
  seg.Block = BlockFor(index, count, slice.Last);
  return seg;
}

int TRowSymbolComponent::SplitSegments() {
  const QByteArray all = mc::ToAnsi(Code);
  // Split with the segment count field in every block; its size does not depend on the count.
  return FSegments.Split(all, MaxSegmentBytes(), [&](int offset, int length, bool last) {
    return Fits(all, offset, length, BlockFor(0, 1, last));
  });
}

// Fills the whole frame with the background and returns the origin inside the margins; it also
// resets the drawing position and the last failure text.
QPoint TRowSymbolComponent::BeginPaint(QPainter& canvas) {
  canvas.fillRect(offsetX, offsetY, Width, Height, BackColor);
  const QPoint origin(LeftMargin + offsetX, TopMargin + offsetY);
  FCurrentX = origin.x();
  FCurrentY = origin.y();
  FLastError.clear();
  return origin;
}

void TRowSymbolComponent::PaintFailureText(QPainter& canvas, const QString& text) {
  FLastError = text;
  DrawFailureText(canvas, FLastError, BarColor);
}

void TRowSymbolComponent::PaintSymbol(QPainter& canvas, const TModuleGrid& grid, QPoint origin,
                                      const TSegment& seg) {
  // Modules are at least one pixel in each direction.
  const int moduleWidth = std::max(1, BarWidthPixels);
  const int moduleHeight = std::max(1, BarHeightPixels);
  PaintModuleGrid(canvas, grid, origin.x(), origin.y(), moduleWidth, moduleHeight, BarColor);
  // The drawing position moves to the symbol's bottom-right corner.
  FCurrentX = origin.x() + grid.Cols * moduleWidth;
  FCurrentY = origin.y() + grid.Rows * moduleHeight;
  // Remember where the next segment continues (after the last one: at the end, nothing left).
  if (seg.Block.Present()) FSegments.Painted(mc::ToAnsi(Code), seg.Block.SegmentIndex, static_cast<int>(seg.Data.size()));
}

// Returns nullopt for keys not handled here, otherwise the setter's result; the setters clamp or
// check against the listed ranges.
std::optional<bool> TRowSymbolComponent::SetSharedOption(const QString& key, const QString& value) {
  constexpr int kBig = kMaxOptionValue;
  if (key == u"code") {
    Code = value;
    return true;
  }
  if (key == u"barwidthpixels") return SetIntOption(BarWidthPixels, value, 1, 1000);
  if (key == u"barheightpixels") return SetIntOption(BarHeightPixels, value, 1, 1000);
  if (key == u"leftmargin") return SetIntOption(LeftMargin, value, 0, kBig);
  if (key == u"topmargin") return SetIntOption(TopMargin, value, 0, kBig);
  if (key == u"backcolor") return SetColorOption(BackColor, value);
  if (key == u"barcolor") return SetColorOption(BarColor, value);
  if (key == u"autofit") return SetBoolOption(AutoFit, value);
  if (key == u"offsetx") return SetIntOption(offsetX, value, -kBig, kBig);
  if (key == u"offsety") return SetIntOption(offsetY, value, -kBig, kBig);
  if (key == u"width") return SetIntOption(Width, value, 1, kBig);
  if (key == u"height") return SetIntOption(Height, value, 1, kBig);
  return std::nullopt;
}

TSymbolComponent::TFrame TRowSymbolComponent::Frame() const {
  TFrame f;
  f.Width = Width;
  f.Height = Height;
  f.MarginX = LeftMargin;
  f.MarginY = TopMargin;
  f.BackColor = BackColor;
  f.AutoFit = AutoFit;
  return f;
}

void TRowSymbolComponent::SetOffsets(QPoint offsets) {
  offsetX = offsets.x();
  offsetY = offsets.y();
}

void TRowSymbolComponent::PaintFailure(QPainter& canvas) const {
  // Only redraws the text stored by PaintFailureText since the last BeginPaint.
  if (!FLastError.isEmpty()) DrawFailureText(canvas, FLastError, BarColor);
}

}  // namespace mc::pdf417
