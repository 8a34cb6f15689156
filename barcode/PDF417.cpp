#include "barcode/PDF417.h"

#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>

#include "app/CodePage.h"
#include "barcode/PDF417Support.h"

using namespace mc::pdf417;

namespace {

std::span<const std::uint8_t> Bytes(const QByteArray& data) {
  return {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())};
}

std::string StdBytes(const QString& text) { return mc::ToAnsi(text).toStdString(); }

TCompaction CompactionOf(TPDFEncoding mode) {
  switch (mode) {
    case PDF417_TEXT: return TCompaction::Text;
    case PDF417_NUMERIC: return TCompaction::Numeric;
    default: return TCompaction::Byte;
  }
}

}  // namespace

TPDF417Params TPDF417::Params() const {
  TPDF417Params p;
  p.Mode = CompactionOf(PDFMode);
  p.ECLevel = PDFECLevel;
  p.Columns = PDFColumns;
  p.MinRows = PDFRows;
  p.MaxRows = PDFMaxRows;
  p.Compact = PDFTruncated;
  return p;
}

TMacroBlock TPDF417::BlockFor(int segment, bool last) const {
  TMacroBlock b;
  b.SegmentIndex = segment;
  b.SegmentCount = FMacroSegmentCount > 0 ? FMacroSegmentCount : 0;
  b.FileId = PDFMacroFileId;
  b.FileName = StdBytes(PDFMacroFileName);
  b.Sender = StdBytes(PDFMacroSender);
  b.Addressee = StdBytes(PDFMacroAddresse);
  b.TimeStamp = PDFMacroTimeStamp;
  b.FileSize = PDFMacroFileSize;
  b.LastSegment = last;
  return b;
}

std::vector<int> TPDF417::SplitFor(const QByteArray& data) const {
  const TPDF417Params params = Params();
  const auto* p = reinterpret_cast<const std::uint8_t*>(data.constData());
  // The optional segment count field (923, 1 and five digits) has the same size whatever the
  // count is.
  const int withoutCount = static_cast<int>(MacroCodewords(BlockFor(0, false)).size());
  const int countField = FMacroSegmentCount > 0 ? 0 : 4;
  const int control = withoutCount + countField;
  return SplitSegments(static_cast<int>(data.size()), MaxBytesFor(928), [&](int offset, int length, bool last) {
    const auto payload = CompactData({p + offset, static_cast<std::size_t>(length)}, params.Mode, false);
    return SizePDF417(static_cast<int>(payload.size()), control + (last ? 1 : 0), params).Error == TEncodeError::None;
  });
}

TPDF417::TSegment TPDF417::CurrentSegment() const {
  TSegment seg;
  const QByteArray all = mc::ToAnsi(Code);
  if (all.isEmpty()) {
    seg.Exists = false;
    return seg;
  }
  if (PDFMacroSegment < 0) {
    seg.Data = all;
    return seg;
  }
  const int index = PDFMacroSegment;
  int start = 0;
  if (FMacroData == all) {
    const auto it = FMacroOffsets.find(index);
    if (it != FMacroOffsets.end()) start = it->second;
  }
  const QByteArray rest = all.mid(start);
  if (start > 0 && rest.isEmpty()) {
    seg.Exists = false;
    return seg;
  }
  const TPDF417Params params = Params();
  const auto* p = reinterpret_cast<const std::uint8_t*>(rest.constData());
  auto fits = [&](int length, bool last) {
    const auto payload = CompactData({p, static_cast<std::size_t>(length)}, params.Mode, false);
    const int control = static_cast<int>(MacroCodewords(BlockFor(index, last)).size());
    return SizePDF417(static_cast<int>(payload.size()), control, params).Error == TEncodeError::None;
  };
  int length = static_cast<int>(rest.size());
  bool last = true;
  const int maxLength = MaxBytesFor(928);
  if (length > maxLength || !fits(length, true)) {
    // As much as fits; the rest goes into the following segments.
    last = false;
    int lo = 0, hi = std::min(length - 1, maxLength);
    while (lo < hi) {
      const int mid = lo + (hi - lo + 1) / 2;
      if (fits(mid, false)) lo = mid;
      else hi = mid - 1;
    }
    // Nothing fits: encode all of it and let the size check tell why.
    if (lo > 0) length = lo;
    else last = true;
  }
  seg.Data = rest.left(length);
  seg.Block = BlockFor(index, last);
  return seg;
}

QByteArray TPDF417::SegmentData() const { return CurrentSegment().Data; }

TPDF417Symbol TPDF417::Encode() const {
  const TSegment seg = CurrentSegment();
  if (!seg.Exists) {
    TPDF417Symbol empty;
    empty.Error = TEncodeError::Empty;
    return empty;
  }
  return EncodePDF417(Bytes(seg.Data), Params(), seg.Block);
}

QString TPDF417::ErrorText(const TPDF417Symbol& symbol) const {
  switch (symbol.Error) {
    case TEncodeError::TooManyRows:
      return QStringLiteral("Configuration not posible, rows= ") + QString::number(symbol.ErrorValue);
    case TEncodeError::TooManyCodewords:
      return QStringLiteral("Configuration not posible, length=") + QString::number(symbol.ErrorValue);
    case TEncodeError::NoRoomForData:
      return QStringLiteral("Configuration not posible, no place for data, increase number of rows or columns");
    default:
      return {};
  }
}

void TPDF417::paintBarcode(QPainter& canvas) {
  canvas.fillRect(offsetX, offsetY, Width, Height, BackColor);
  const int x = LeftMargin + offsetX;
  const int y = TopMargin + offsetY;
  FCurrentX = x;
  FCurrentY = y;
  FLastError.clear();
  const TSegment seg = CurrentSegment();
  if (!seg.Exists) return;
  const TPDF417Symbol symbol = EncodePDF417(Bytes(seg.Data), Params(), seg.Block);
  if (symbol.Error == TEncodeError::Empty) return;
  if (!symbol.Ok()) {
    FLastError = ErrorText(symbol);
    DrawFailureText(canvas, FLastError, BarColor);
    return;
  }
  const int moduleWidth = std::max(1, BarWidthPixels);
  const int moduleHeight = std::max(1, BarHeightPixels);
  PaintModuleGrid(canvas, symbol.Grid, x, y, moduleWidth, moduleHeight, BarColor);
  FCurrentX = x + symbol.Grid.Cols * moduleWidth;
  FCurrentY = y + symbol.Grid.Rows * moduleHeight;
  // Remember where the next segment continues (after the last one: at the end, nothing left).
  if (seg.Block.Present()) {
    const QByteArray all = mc::ToAnsi(Code);
    if (FMacroData != all) {
      FMacroData = all;
      FMacroOffsets.clear();
    }
    const auto it = FMacroOffsets.find(PDFMacroSegment);
    const int start = it != FMacroOffsets.end() ? it->second : 0;
    FMacroOffsets[PDFMacroSegment + 1] = start + static_cast<int>(seg.Data.size());
  }
}

void TPDF417::paintBarcodeAutoSize(QPainter& canvas) {
  const int savedX = offsetX, savedY = offsetY;
  offsetX = offsetY = 0;
  QImage scratch(100, 100, QImage::Format_RGB32);
  {
    QPainter p(&scratch);
    paintBarcode(p);
  }
  if (!FLastError.isEmpty() || FCurrentX <= LeftMargin || FCurrentY <= TopMargin) {
    offsetX = savedX;
    offsetY = savedY;
    canvas.fillRect(offsetX, offsetY, Width, Height, BackColor);
    if (!FLastError.isEmpty()) DrawFailureText(canvas, FLastError, BarColor);
    return;
  }
  QImage bitmap(FCurrentX + LeftMargin, FCurrentY + TopMargin, QImage::Format_RGB32);
  bitmap.fill(BackColor);
  {
    QPainter p(&bitmap);
    paintBarcode(p);
  }
  offsetX = savedX;
  offsetY = savedY;
  canvas.fillRect(offsetX, offsetY, Width, Height, BackColor);
  canvas.save();
  canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
  canvas.drawImage(QRect(offsetX, offsetY, Width, Height), bitmap);
  canvas.restore();
}

void TPDF417::Paint(QPainter& canvas) {
  if (AutoFit) {
    paintBarcodeAutoSize(canvas);
    return;
  }
  if (Width <= 0 || Height <= 0) return;
  const int savedX = offsetX, savedY = offsetY;
  offsetX = offsetY = 0;
  QImage bitmap(Width, Height, QImage::Format_RGB32);
  bitmap.fill(BackColor);
  {
    QPainter p(&bitmap);
    paintBarcode(p);
  }
  offsetX = savedX;
  offsetY = savedY;
  canvas.drawImage(offsetX, offsetY, bitmap);
}

void TPDF417::Print(QPainter& canvas, int x, int y) {
  offsetX = x;
  offsetY = y;
  paintBarcode(canvas);
  offsetX = 0;
  offsetY = 0;
}

void TPDF417::resetMacroPDF() {
  PDFMacroSegment = -1;
  FMacroSegmentCount = -1;
  FMacroData.clear();
  FMacroOffsets.clear();
}

void TPDF417::prepareMacroPDF() {
  const QByteArray all = mc::ToAnsi(Code);
  FMacroData = all;
  FMacroOffsets.clear();
  FMacroSegmentCount = -1;
  const std::vector<int> offsets = SplitFor(all);
  PDFMacroSegment = 0;
  if (offsets.empty()) return;  // painting shows why nothing fits
  for (std::size_t i = 0; i < offsets.size(); ++i) FMacroOffsets[static_cast<int>(i)] = offsets[i];
  FMacroOffsets[static_cast<int>(offsets.size())] = static_cast<int>(all.size());
  FMacroSegmentCount = static_cast<int>(offsets.size());
}

bool TPDF417::SetOption(const QString& name, const QString& value) {
  const QString key = name.trimmed().toLower();
  auto setInt = [&](int& field, int min, int max) {
    const auto v = ParseIntOption(value);
    if (!v || *v < min || *v > max) return false;
    field = *v;
    return true;
  };
  auto setInt64 = [&](qint64& field) {
    const auto v = ParseInt64Option(value);
    if (!v || *v < 0) return false;
    field = *v;
    return true;
  };
  auto setBool = [&](bool& field) {
    const auto v = ParseBoolOption(value);
    if (!v) return false;
    field = *v;
    return true;
  };
  auto setColor = [&](QColor& field) {
    const auto v = ParseColorOption(value);
    if (!v) return false;
    field = *v;
    return true;
  };
  constexpr int kBig = 1 << 20;
  if (key == QLatin1String("code")) {
    Code = value;
    return true;
  }
  if (key == QLatin1String("pdfmode")) {
    const QString v = value.trimmed().toUpper();
    if (v == QLatin1String("PDF417_BINARY")) PDFMode = PDF417_BINARY;
    else if (v == QLatin1String("PDF417_TEXT")) PDFMode = PDF417_TEXT;
    else if (v == QLatin1String("PDF417_NUMERIC")) PDFMode = PDF417_NUMERIC;
    else return false;
    return true;
  }
  if (key == QLatin1String("pdfeclevel")) return setInt(PDFECLevel, 0, 8);
  if (key == QLatin1String("pdfcolumns")) return setInt(PDFColumns, -kBig, kBig);
  if (key == QLatin1String("pdfrows")) return setInt(PDFRows, 0, kBig);
  if (key == QLatin1String("pdfmaxrows")) return setInt(PDFMaxRows, 0, kBig);
  if (key == QLatin1String("pdftruncated")) return setBool(PDFTruncated);
  if (key == QLatin1String("barwidthpixels")) return setInt(BarWidthPixels, 1, 1000);
  if (key == QLatin1String("barheightpixels")) return setInt(BarHeightPixels, 1, 1000);
  if (key == QLatin1String("leftmargin")) return setInt(LeftMargin, 0, kBig);
  if (key == QLatin1String("topmargin")) return setInt(TopMargin, 0, kBig);
  if (key == QLatin1String("backcolor")) return setColor(BackColor);
  if (key == QLatin1String("barcolor")) return setColor(BarColor);
  if (key == QLatin1String("autofit")) return setBool(AutoFit);
  if (key == QLatin1String("offsetx")) return setInt(offsetX, -kBig, kBig);
  if (key == QLatin1String("offsety")) return setInt(offsetY, -kBig, kBig);
  if (key == QLatin1String("width")) return setInt(Width, 1, kBig);
  if (key == QLatin1String("height")) return setInt(Height, 1, kBig);
  if (key == QLatin1String("pdfmacrosegment")) return setInt(PDFMacroSegment, -1, 99998);
  if (key == QLatin1String("pdfmacrofileid")) return setInt(PDFMacroFileId, 0, 0x7fffffff);
  if (key == QLatin1String("pdfmacrofilename")) {
    PDFMacroFileName = value;
    return true;
  }
  if (key == QLatin1String("pdfmacrotimestamp")) return setInt64(PDFMacroTimeStamp);
  if (key == QLatin1String("pdfmacrosender")) {
    PDFMacroSender = value;
    return true;
  }
  if (key == QLatin1String("pdfmacroaddresse")) {
    PDFMacroAddresse = value;
    return true;
  }
  if (key == QLatin1String("pdfmacrofilesize")) return setInt64(PDFMacroFileSize);
  return false;
}
