/*
 * Adapts TPDF417's published properties to the shared PDF417 encoder. Params maps mode, error
 * correction level, columns and row limits; MacroFields builds the Macro PDF417 control block from
 * the macro properties and the private FMacroSegmentCount. Fits and MaxSegmentBytes let the base
 * class split Code into macro segments, and PDFMacroSegment selects which one CurrentSegment
 * returns. Encode and paintBarcode encode that segment identically; painting either draws the
 * symbol or the error text for a size failure.
 */
#include "barcode/PDF417.h"

#include <QtGui/QPainter>
#include <limits>

#include "base/CodePage.h"

using namespace mc::pdf417;

namespace {

// Binary and any other value become byte compaction.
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

TMacroBlock TPDF417::MacroFields() const {
  TMacroBlock b;
  // Until prepareMacroPDF succeeds the count is -1; 0 here makes MacroCodewords omit the segment
  // count field.
  b.SegmentCount = FMacroSegmentCount > 0 ? FMacroSegmentCount : 0;
  b.FileId = PDFMacroFileId;
  b.FileName = StdBytes(PDFMacroFileName);
  b.Sender = StdBytes(PDFMacroSender);
  b.Addressee = StdBytes(PDFMacroAddresse);
  b.TimeStamp = PDFMacroTimeStamp;
  b.FileSize = PDFMacroFileSize;
  return b;
}

// Unlike the micro variant there is no ECI designator, and compaction starts in assumed text mode;
// SizePDF417 then applies the column, row and 928-codeword limits.
bool TPDF417::Fits(const QByteArray& data, int offset, int length, const TMacroBlock& block) const {
  const TPDF417Params params = Params();
  const auto payload = CompactData(Bytes(data, offset, length), params.Mode, false);
  const int control = static_cast<int>(MacroCodewords(block).size());
  return SizePDF417(static_cast<int>(payload.size()), control, params).Error == TEncodeError::None;
}

// 928 codewords is the whole symbol limit, giving a bound of 2784 bytes per segment.
int TPDF417::MaxSegmentBytes() const { return MaxBytesFor(928); }

TPDF417Symbol TPDF417::Encode() const {
  const TSegment seg = CurrentSegment();
  if (!seg.Exists) {
    TPDF417Symbol empty;
    empty.Error = TEncodeError::Empty;
    return empty;
  }
  return EncodePDF417(Bytes(seg.Data), Params(), seg.Block);
}

// Only the three size failures have text; Empty, None and any other error give an empty string.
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
  const QPoint origin = BeginPaint(canvas);
  const TSegment seg = CurrentSegment();
  if (!seg.Exists) return;
  const TPDF417Symbol symbol = EncodePDF417(Bytes(seg.Data), Params(), seg.Block);
  // Empty input draws nothing beyond what BeginPaint did, and shows no message.
  if (symbol.Error == TEncodeError::Empty) return;
  if (!symbol.Ok()) {
    PaintFailureText(canvas, ErrorText(symbol));
    return;
  }
  PaintSymbol(canvas, symbol.Grid, origin, seg);
}

void TPDF417::resetMacroPDF() {
  PDFMacroSegment = -1;
  FMacroSegmentCount = -1;
  ClearSegments();
}

void TPDF417::prepareMacroPDF() {
  // Cleared before splitting so any MacroFields call made while the data is being split sees no
  // segment count field.
  FMacroSegmentCount = -1;
  const int count = SplitSegments();
  PDFMacroSegment = 0;
  if (count > 0) FMacroSegmentCount = count;  // else painting shows why nothing fits
}

bool TPDF417::SetOption(const QString& name, const QString& value) {
  const QString key = name.trimmed().toLower();
  if (const auto shared = SetSharedOption(key, value)) return *shared;
  constexpr int kBig = kMaxOptionValue;
  constexpr qint64 kBig64 = std::numeric_limits<qint64>::max();
  if (key == u"pdfmode") {
    const QString v = value.trimmed().toUpper();
    if (v == u"PDF417_BINARY") PDFMode = PDF417_BINARY;
    else if (v == u"PDF417_TEXT") PDFMode = PDF417_TEXT;
    else if (v == u"PDF417_NUMERIC") PDFMode = PDF417_NUMERIC;
    else return false;
    return true;
  }
  if (key == u"pdfeclevel") return mc::SetIntOption(PDFECLevel, value, 0, 8);
  // Negative and large values are accepted here; EffectiveColumns turns anything outside 1..30
  // into one column at encode time.
  if (key == u"pdfcolumns") return mc::SetIntOption(PDFColumns, value, -kBig, kBig);
  if (key == u"pdfrows") return mc::SetIntOption(PDFRows, value, 0, kBig);
  if (key == u"pdfmaxrows") return mc::SetIntOption(PDFMaxRows, value, 0, kBig);
  if (key == u"pdftruncated") return mc::SetBoolOption(PDFTruncated, value);
  if (key == u"pdfmacrosegment") return mc::SetIntOption(PDFMacroSegment, value, -1, 99998);
  if (key == u"pdfmacrofileid") return mc::SetIntOption(PDFMacroFileId, value, 0, 0x7fffffff);
  if (key == u"pdfmacrofilename") {
    PDFMacroFileName = value;
    return true;
  }
  if (key == u"pdfmacrotimestamp") return mc::SetInt64Option(PDFMacroTimeStamp, value, 0, kBig64);
  if (key == u"pdfmacrosender") {
    PDFMacroSender = value;
    return true;
  }
  if (key == u"pdfmacroaddresse") {
    PDFMacroAddresse = value;
    return true;
  }
  if (key == u"pdfmacrofilesize") return mc::SetInt64Option(PDFMacroFileSize, value, 0, kBig64);
  return false;
}
