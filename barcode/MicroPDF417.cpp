/*
 * Adapts TMicroPDF417's published properties to the shared MicroPDF417 encoder. Params and
 * MacroFields turn the properties into encoder parameters and a control block. Fits and
 * MaxSegmentBytes let the base class split Code into structured-append segments, and
 * PDFStructuredAppendSegment picks which segment CurrentSegment returns. Encode and paintBarcode
 * both encode that current segment the same way; only painting records the rows and columns of the
 * symbol it drew. SetOption maps option names onto the properties after the base class has had a
 * chance to handle shared ones.
 */
#include "barcode/MicroPDF417.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <limits>

#include "base/CodePage.h"
#include "barcode/PDF417Tables.h"

using namespace mc::pdf417;

namespace {

// Index i here must equal the enumerator value of the same name, because SetOption casts the
// matching index straight to TMicroPDF417Formats.
const char* const kFormatNames[kMicroFormatCount] = {
    "FORMAT_1X11", "FORMAT_1X14", "FORMAT_1X17", "FORMAT_1X20", "FORMAT_1X24", "FORMAT_1X28", "FORMAT_2X8",
    "FORMAT_2X11", "FORMAT_2X14", "FORMAT_2X17", "FORMAT_2X20", "FORMAT_2X23", "FORMAT_2X26", "FORMAT_3X6",
    "FORMAT_3X8",  "FORMAT_3X10", "FORMAT_3X12", "FORMAT_3X15", "FORMAT_3X20", "FORMAT_3X26", "FORMAT_3X32",
    "FORMAT_3X38", "FORMAT_3X44", "FORMAT_4X4",  "FORMAT_4X6",  "FORMAT_4X8",  "FORMAT_4X10", "FORMAT_4X12",
    "FORMAT_4X15", "FORMAT_4X20", "FORMAT_4X26", "FORMAT_4X32", "FORMAT_4X38", "FORMAT_4X44",
};

}  // namespace

int TMicroPDF417::PDFRows() const {
  // FRows is 0 until a symbol has been painted, so the preferred format's table entry answers
  // instead; the clamp keeps an out-of-range enum value inside the table.
  return FRows > 0 ? FRows : kMicroFormats[std::clamp(static_cast<int>(preferredFormat), 0, kMicroFormatCount - 1)].Rows;
}

int TMicroPDF417::PDFColumns() const {
  return FColumns > 0 ? FColumns
                      : kMicroFormats[std::clamp(static_cast<int>(preferredFormat), 0, kMicroFormatCount - 1)].Columns;
}

TMicroParams TMicroPDF417::Params() const {
  TMicroParams p;
  // Binary and any other value fall through to byte compaction.
  p.Mode = PDFMode == PDF_TEXT ? TCompaction::Text : PDFMode == PDF_NUMERIC ? TCompaction::Numeric : TCompaction::Byte;
  p.PreferredFormat = std::clamp(static_cast<int>(preferredFormat), 0, kMicroFormatCount - 1);
  p.Autoconfigurate = Autoconfigurate;
  p.Eci = Eci;
  return p;
}

TMacroBlock TMicroPDF417::MacroFields() const {
  TMacroBlock b;
  // A count of -1 (no split done) becomes 0, which MacroCodewords treats as "leave the segment
  // count field out".
  b.SegmentCount = PDFStructuredAppendSegmentCount > 0 ? PDFStructuredAppendSegmentCount : 0;
  b.FileId = PDFStructuredAppendFileId;
  b.FileName = StdBytes(PDFStructuredAppendFileName);
  b.Sender = StdBytes(PDFStructuredAppendSender);
  b.Addressee = StdBytes(PDFStructuredAppendAddresse);
  b.TimeStamp = PDFStructuredAppendTimeStamp;
  b.FileSize = PDFStructuredAppendFileSize;
  return b;
}

// Counts the codewords EncodeMicroPDF417 would need for data[offset, offset + length): ECI
// designator, micro compaction (no assumed initial text mode) and the control block. It fits when
// ChooseMicroFormat finds a format under the current preferred format and Autoconfigurate rules.
bool TMicroPDF417::Fits(const QByteArray& data, int offset, int length, const TMacroBlock& block) const {
  const TMicroParams params = Params();
  const int payload = static_cast<int>(EciCodewords(params.Eci).size() +
                                       CompactData(Bytes(data, offset, length), params.Mode, true).size());
  const int control = static_cast<int>(MacroCodewords(block).size());
  return ChooseMicroFormat(payload + control, params.PreferredFormat, params.Autoconfigurate) >= 0;
}

// Upper bound in bytes for one segment, from the data capacity of the last format in the table at
// three bytes per codeword.
int TMicroPDF417::MaxSegmentBytes() const { return MaxBytesFor(MicroDataCapacity(kMicroFormatCount - 1)); }

TMicroSymbol TMicroPDF417::Encode() const {
  const TSegment seg = CurrentSegment();
  // Without a current segment nothing is compacted; the caller gets a symbol marked Empty.
  if (!seg.Exists) {
    TMicroSymbol empty;
    empty.Error = TEncodeError::Empty;
    return empty;
  }
  return EncodeMicroPDF417(Bytes(seg.Data), Params(), seg.Block);
}

void TMicroPDF417::paintBarcode(QPainter& canvas) {
  const QPoint origin = BeginPaint(canvas);
  const TSegment seg = CurrentSegment();
  if (!seg.Exists) return;
  const TMicroSymbol symbol = EncodeMicroPDF417(Bytes(seg.Data), Params(), seg.Block);
  // No data and no control block: the canvas keeps only the background that BeginPaint produced,
  // with no error text.
  if (symbol.Error == TEncodeError::Empty) return;
  if (!symbol.Ok()) {
    // Drawing a symbol that lost part of the data would be worse than drawing none.
    PaintFailureText(canvas, QStringLiteral("Configuration not posible, length=") + QString::number(symbol.ErrorValue));
    return;
  }
  // Stored only after a successful encode, so PDFRows and PDFColumns report the format actually
  // chosen, which under Autoconfigurate can differ from preferredFormat.
  FRows = symbol.Rows;
  FColumns = symbol.Columns;
  PaintSymbol(canvas, symbol.Grid, origin, seg);
}

void TMicroPDF417::resetStructuredAppendPDF() {
  // Segment -1 is what SegmentIndex hands the base class to mean no structured append.
  PDFStructuredAppendSegment = -1;
  PDFStructuredAppendSegmentCount = -1;
  ClearSegments();
}

void TMicroPDF417::prepareStructuredAppendPDF() {
  const int count = SplitSegments();
  PDFStructuredAppendSegment = 0;
  // A split that fails (count 0 or less) leaves the count at -1, so the control block carries no
  // count field while segment 0 is still selected.
  PDFStructuredAppendSegmentCount = count > 0 ? count : -1;
}

bool TMicroPDF417::SetOption(const QString& name, const QString& value) {
  const QString key = name.trimmed().toLower();
  // A shared option name is settled by the base class; its result is returned as is, even false.
  if (const auto shared = SetSharedOption(key, value)) return *shared;
  constexpr qint64 kBig64 = std::numeric_limits<qint64>::max();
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
      // The value was upper-cased above, so "format_2x8" also matches.
      if (v == QLatin1String(kFormatNames[i])) {
        preferredFormat = static_cast<TMicroPDF417Formats>(i);
        return true;
      }
    }
    return false;
  }
  if (key == QLatin1String("autoconfigurate")) return mc::SetBoolOption(Autoconfigurate, value);
  if (key == QLatin1String("eci")) return mc::SetIntOption(Eci, value, 0, 811799);
  // The upper limit matches the 99998 cap that MacroCodewords applies to the segment index.
  if (key == QLatin1String("pdfstructuredappendsegment")) return mc::SetIntOption(PDFStructuredAppendSegment, value, -1, 99998);
  if (key == QLatin1String("pdfstructuredappendsegmentcount")) return mc::SetIntOption(PDFStructuredAppendSegmentCount, value, -1, 99999);
  if (key == QLatin1String("pdfstructuredappendfileid")) return mc::SetIntOption(PDFStructuredAppendFileId, value, 0, 0x7fffffff);
  if (key == QLatin1String("pdfstructuredappendfilename")) {
    PDFStructuredAppendFileName = value;
    return true;
  }
  if (key == QLatin1String("pdfstructuredappendtimestamp")) return mc::SetInt64Option(PDFStructuredAppendTimeStamp, value, 0, kBig64);
  if (key == QLatin1String("pdfstructuredappendsender")) {
    PDFStructuredAppendSender = value;
    return true;
  }
  if (key == QLatin1String("pdfstructuredappendaddresse")) {
    PDFStructuredAppendAddresse = value;
    return true;
  }
  if (key == QLatin1String("pdfstructuredappendfilesize")) return mc::SetInt64Option(PDFStructuredAppendFileSize, value, 0, kBig64);
  return false;
}
