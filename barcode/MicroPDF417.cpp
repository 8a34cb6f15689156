#include "barcode/MicroPDF417.h"

#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>

#include "app/CodePage.h"
#include "barcode/PDF417Support.h"
#include "barcode/PDF417Tables.h"

using namespace mc::pdf417;

namespace {

std::span<const std::uint8_t> Bytes(const QByteArray& data, int offset = 0, int length = -1) {
  if (length < 0) length = static_cast<int>(data.size()) - offset;
  return {reinterpret_cast<const std::uint8_t*>(data.constData()) + offset, static_cast<std::size_t>(length)};
}

std::string StdBytes(const QString& text) { return mc::ToAnsi(text).toStdString(); }

const char* const kFormatNames[kMicroFormatCount] = {
    "FORMAT_1X11", "FORMAT_1X14", "FORMAT_1X17", "FORMAT_1X20", "FORMAT_1X24", "FORMAT_1X28", "FORMAT_2X8",
    "FORMAT_2X11", "FORMAT_2X14", "FORMAT_2X17", "FORMAT_2X20", "FORMAT_2X23", "FORMAT_2X26", "FORMAT_3X6",
    "FORMAT_3X8",  "FORMAT_3X10", "FORMAT_3X12", "FORMAT_3X15", "FORMAT_3X20", "FORMAT_3X26", "FORMAT_3X32",
    "FORMAT_3X38", "FORMAT_3X44", "FORMAT_4X4",  "FORMAT_4X6",  "FORMAT_4X8",  "FORMAT_4X10", "FORMAT_4X12",
    "FORMAT_4X15", "FORMAT_4X20", "FORMAT_4X26", "FORMAT_4X32", "FORMAT_4X38", "FORMAT_4X44",
};

}  // namespace

int TMicroPDF417::PDFRows() const {
  return FRows > 0 ? FRows : kMicroFormats[std::clamp(static_cast<int>(preferredFormat), 0, kMicroFormatCount - 1)].Rows;
}

int TMicroPDF417::PDFColumns() const {
  return FColumns > 0 ? FColumns
                      : kMicroFormats[std::clamp(static_cast<int>(preferredFormat), 0, kMicroFormatCount - 1)].Columns;
}

TMicroParams TMicroPDF417::Params() const {
  TMicroParams p;
  p.Mode = PDFMode == PDF_TEXT ? TCompaction::Text : PDFMode == PDF_NUMERIC ? TCompaction::Numeric : TCompaction::Byte;
  p.PreferredFormat = std::clamp(static_cast<int>(preferredFormat), 0, kMicroFormatCount - 1);
  p.Autoconfigurate = Autoconfigurate;
  p.Eci = Eci;
  return p;
}

TMacroBlock TMicroPDF417::BlockFor(int segment, bool last) const {
  TMacroBlock b;
  b.SegmentIndex = segment;
  b.SegmentCount = PDFStructuredAppendSegmentCount > 0 ? PDFStructuredAppendSegmentCount : 0;
  b.FileId = PDFStructuredAppendFileId;
  b.FileName = StdBytes(PDFStructuredAppendFileName);
  b.Sender = StdBytes(PDFStructuredAppendSender);
  b.Addressee = StdBytes(PDFStructuredAppendAddresse);
  b.TimeStamp = PDFStructuredAppendTimeStamp;
  b.FileSize = PDFStructuredAppendFileSize;
  b.LastSegment = last;
  return b;
}

bool TMicroPDF417::Fits(const QByteArray& data, int offset, int length, const TMacroBlock& block) const {
  const TMicroParams params = Params();
  const int payload = static_cast<int>(EciCodewords(params.Eci).size() +
                                       CompactData(Bytes(data, offset, length), params.Mode, true).size());
  const int control = static_cast<int>(MacroCodewords(block).size());
  return ChooseMicroFormat(payload + control, params.PreferredFormat, params.Autoconfigurate) >= 0;
}

TMicroPDF417::TSegment TMicroPDF417::CurrentSegment() const {
  TSegment seg;
  const QByteArray all = mc::ToAnsi(Code);
  if (all.isEmpty()) {
    seg.Exists = false;
    return seg;
  }
  if (PDFStructuredAppendSegment < 0) {
    seg.Data = all;
    return seg;
  }
  const int index = PDFStructuredAppendSegment;
  int start = 0;
  if (FAppendData == all) {
    const auto it = FAppendOffsets.find(index);
    if (it != FAppendOffsets.end()) start = it->second;
  }
  if (start > 0 && start >= all.size()) {
    seg.Exists = false;
    return seg;
  }
  int length = static_cast<int>(all.size()) - start;
  bool last = true;
  const int maxLength = MaxBytesFor(MicroDataCapacity(kMicroFormatCount - 1));
  if (length > maxLength || !Fits(all, start, length, BlockFor(index, true))) {
    last = false;
    int lo = 0, hi = std::min(length - 1, maxLength);
    const TMacroBlock block = BlockFor(index, false);
    while (lo < hi) {
      const int mid = lo + (hi - lo + 1) / 2;
      if (Fits(all, start, mid, block)) lo = mid;
      else hi = mid - 1;
    }
    if (lo > 0) length = lo;
    else last = true;  // nothing fits: the encoder reports the length
  }
  seg.Data = all.mid(start, length);
  seg.Block = BlockFor(index, last);
  return seg;
}

QByteArray TMicroPDF417::SegmentData() const { return CurrentSegment().Data; }

TMicroSymbol TMicroPDF417::Encode() const {
  const TSegment seg = CurrentSegment();
  if (!seg.Exists) {
    TMicroSymbol empty;
    empty.Error = TEncodeError::Empty;
    return empty;
  }
  return EncodeMicroPDF417(Bytes(seg.Data), Params(), seg.Block);
}

void TMicroPDF417::paintBarcode(QPainter& canvas) {
  canvas.fillRect(offsetX, offsetY, Width, Height, BackColor);
  const int x = LeftMargin + offsetX;
  const int y = TopMargin + offsetY;
  FCurrentX = x;
  FCurrentY = y;
  FLastError.clear();
  const TSegment seg = CurrentSegment();
  if (!seg.Exists) return;
  const TMicroSymbol symbol = EncodeMicroPDF417(Bytes(seg.Data), Params(), seg.Block);
  if (symbol.Error == TEncodeError::Empty) return;
  if (!symbol.Ok()) {
    // Drawing a symbol that lost part of the data would be worse than drawing none.
    FLastError = QStringLiteral("Configuration not posible, length=") + QString::number(symbol.ErrorValue);
    DrawFailureText(canvas, FLastError, BarColor);
    return;
  }
  FRows = symbol.Rows;
  FColumns = symbol.Columns;
  const int moduleWidth = std::max(1, BarWidthPixels);
  const int moduleHeight = std::max(1, BarHeightPixels);
  PaintModuleGrid(canvas, symbol.Grid, x, y, moduleWidth, moduleHeight, BarColor);
  FCurrentX = x + symbol.Grid.Cols * moduleWidth;
  FCurrentY = y + symbol.Grid.Rows * moduleHeight;
  // Remember where the next segment continues (after the last one: at the end, nothing left).
  if (seg.Block.Present()) {
    const QByteArray all = mc::ToAnsi(Code);
    if (FAppendData != all) {
      FAppendData = all;
      FAppendOffsets.clear();
    }
    const auto it = FAppendOffsets.find(PDFStructuredAppendSegment);
    const int start = it != FAppendOffsets.end() ? it->second : 0;
    FAppendOffsets[PDFStructuredAppendSegment + 1] = start + static_cast<int>(seg.Data.size());
  }
}

void TMicroPDF417::paintBarcodeAutoSize(QPainter& canvas) {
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

void TMicroPDF417::Paint(QPainter& canvas) {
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

void TMicroPDF417::Print(QPainter& canvas, int x, int y) {
  offsetX = x;
  offsetY = y;
  paintBarcode(canvas);
  offsetX = 0;
  offsetY = 0;
}

void TMicroPDF417::resetStructuredAppendPDF() {
  PDFStructuredAppendSegment = -1;
  PDFStructuredAppendSegmentCount = -1;
  FAppendData.clear();
  FAppendOffsets.clear();
}

void TMicroPDF417::prepareStructuredAppendPDF() {
  const QByteArray all = mc::ToAnsi(Code);
  FAppendData = all;
  FAppendOffsets.clear();
  // Split with the segment count field in every block; its size does not depend on the count.
  PDFStructuredAppendSegmentCount = 1;
  const int maxLength = MaxBytesFor(MicroDataCapacity(kMicroFormatCount - 1));
  const std::vector<int> offsets =
      SplitSegments(static_cast<int>(all.size()), maxLength,
                    [&](int offset, int length, bool last) { return Fits(all, offset, length, BlockFor(0, last)); });
  PDFStructuredAppendSegment = 0;
  if (offsets.empty()) {
    PDFStructuredAppendSegmentCount = -1;
    return;
  }
  for (std::size_t i = 0; i < offsets.size(); ++i) FAppendOffsets[static_cast<int>(i)] = offsets[i];
  FAppendOffsets[static_cast<int>(offsets.size())] = static_cast<int>(all.size());
  PDFStructuredAppendSegmentCount = static_cast<int>(offsets.size());
}

bool TMicroPDF417::SetOption(const QString& name, const QString& value) {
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
    if (v == QLatin1String("PDF_BINARY")) PDFMode = PDF_BINARY;
    else if (v == QLatin1String("PDF_TEXT")) PDFMode = PDF_TEXT;
    else if (v == QLatin1String("PDF_NUMERIC")) PDFMode = PDF_NUMERIC;
    else return false;
    return true;
  }
  if (key == QLatin1String("preferredformat")) {
    const QString v = value.trimmed().toUpper();
    for (int i = 0; i < kMicroFormatCount; ++i) {
      if (v == QLatin1String(kFormatNames[i])) {
        preferredFormat = static_cast<TMicroPDF417Formats>(i);
        return true;
      }
    }
    return false;
  }
  if (key == QLatin1String("autoconfigurate")) return setBool(Autoconfigurate);
  if (key == QLatin1String("eci")) return setInt(Eci, 0, 811799);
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
  if (key == QLatin1String("pdfstructuredappendsegment")) return setInt(PDFStructuredAppendSegment, -1, 99998);
  if (key == QLatin1String("pdfstructuredappendsegmentcount")) return setInt(PDFStructuredAppendSegmentCount, -1, 99999);
  if (key == QLatin1String("pdfstructuredappendfileid")) return setInt(PDFStructuredAppendFileId, 0, 0x7fffffff);
  if (key == QLatin1String("pdfstructuredappendfilename")) {
    PDFStructuredAppendFileName = value;
    return true;
  }
  if (key == QLatin1String("pdfstructuredappendtimestamp")) return setInt64(PDFStructuredAppendTimeStamp);
  if (key == QLatin1String("pdfstructuredappendsender")) {
    PDFStructuredAppendSender = value;
    return true;
  }
  if (key == QLatin1String("pdfstructuredappendaddresse")) {
    PDFStructuredAppendAddresse = value;
    return true;
  }
  if (key == QLatin1String("pdfstructuredappendfilesize")) return setInt64(PDFStructuredAppendFileSize);
  return false;
}
