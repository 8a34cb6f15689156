#pragma once
// The recording side of printing: units and lengths, the attribute records page objects
// keep, the clip shapes that tie label content to its label outline, and the recording
// canvas through which every producer of printed output draws.
//
// Page geometry is kept as integers in hundredths of a millimetre measured from the
// top-left corner of the paper. Callers pass long doubles with a unit code; the canvas
// converts (round half to even) and appends one page object per call to the preview's
// current page. Nothing is drawn while recording: page drawing (mcPreview.h) happens
// when a page is shown, printed or written to a file.
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPicture>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/MCUtils.h"
#include "page/mcDrawing.h"

class TmcPreview;
class TmcPage;
class TmcBaseObject;
struct TWordArtStyle;

// Unit of the values passed to the canvas.
enum TmcUnitCode : std::uint8_t {
  ucHundredths = 0,  // hundredths of a millimetre
  ucMillimeters = 1,
  ucCentimeters = 2,
  ucInches = 3,
};

namespace mc {
// A value in a unit as stored hundredths of a millimetre: value x 100 (mm), x 1000 (cm),
// x 2540 (inch), rounded half to even and kept inside the 32-bit range.
std::int32_t ToHundredths(long double value, TmcUnitCode units);
// Stored hundredths back to a unit (hundredths as they are, mm / 100, cm / 1000, inch / 2540).
long double FromHundredths(long double hundredths, TmcUnitCode units);
// A stored coordinate on a device: nint(v / 100 / 25.4 x ppi) - offset.
int PageToDevice(std::int32_t v, int ppi, int offset = 0);
// A length in millimetres on a device: nint(ppi x mm / 25.4).
int MmToDevice(long double mm, int ppi);
// Clamps a 64-bit value into the 32-bit range.
std::int32_t ClampInt32(std::int64_t v);
}  // namespace mc

// One length in several units at once. Fill from Value with SetValue.
struct TmcUnits {
  std::int32_t Value = 0;  // hundredths of a millimetre
  long double MM = 0;
  long double CM = 0;
  long double Inch = 0;
  void SetValue(std::int32_t hundredths);
};

// A length in hundredths of a millimetre with a change notification fired after every set.
class TmcValue {
 public:
  TmcValue() = default;
  explicit TmcValue(std::int32_t hundredths) : value_(hundredths) {}

  std::int32_t Value() const { return value_; }
  void SetValue(std::int32_t hundredths);
  void SetMM(long double mm) { SetValue(mc::ToHundredths(mm, ucMillimeters)); }
  void SetCM(long double cm) { SetValue(mc::ToHundredths(cm, ucCentimeters)); }
  void SetInch(long double inch) { SetValue(mc::ToHundredths(inch, ucInches)); }
  long double MM() const { return value_ / 100.0L; }
  long double CM() const { return value_ / 1000.0L; }
  long double Inch() const { return value_ / 100.0L / 25.4L; }
  // nint(v / 2540 x screen pixels per inch).
  int Pixels() const;

  std::function<void()> OnChange;

 private:
  std::int32_t value_ = 0;
};

// A font as a page object keeps it. Style: TFontStyleBit bits.
struct TmcFont {
  mc::TColor Color = mc::clBlack;
  QString Name = QStringLiteral("Arial");
  int Size = 14;  // points
  std::uint8_t Style = 0;
  bool operator==(const TmcFont&) const = default;
  // The font at a device resolution: the point size as a pixel size (points x ppi / 72,
  // rounded), so that text measures the same on every device of that resolution.
  QFont ToQFont(int ppi) const;
};

struct TmcBrushRec {
  mc::TColor Color = mc::clWhite;
  std::uint8_t Style = bsSolid;  // TBrushStyle
  bool operator==(const TmcBrushRec&) const = default;
};

struct TmcPenRec {
  mc::TColor Color = mc::clBlack;
  std::uint8_t Style = psSolid;  // TPenStyle
  int Width = 1;                 // device units as set on the canvas pen
  bool operator==(const TmcPenRec&) const = default;
};

// The outline or the hole of the label a piece of content belongs to, in page millimetres.
enum TmcClipKind : std::uint8_t { ckRoundRect = 0, ckEllipse = 1, ckNone = 2 };
struct TmcClipShape {
  std::uint8_t Kind = ckNone;
  long double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  long double RoundWidth = 0, RoundHeight = 0;  // corner radii (kind 0)
  bool operator==(const TmcClipShape&) const = default;
};

// The outline and the hole of one label. Every page object of a label shares one copy (a
// page holds thousands of objects; the two shapes are most of a small object's size).
struct TmcLabelClips {
  TmcClipShape Outer;
  TmcClipShape Inner;
  bool operator==(const TmcLabelClips&) const = default;
};

// A row or a column of a table as the table shape reads it.
struct TmcTableItem {
  bool Fixed = false;
  long double Size = 0;  // mm, used when Fixed
  bool Transparent = true;
  mc::TColor Color = mc::clWhite;
  bool operator==(const TmcTableItem&) const = default;
};

// The rows and columns of a ruled table. The list owns its entries; new entries take
// the defaults of TmcTableItem.
struct TmcTableList {
  std::vector<TmcTableItem> Rows;
  std::vector<TmcTableItem> Cols;
  bool operator==(const TmcTableList&) const = default;

  void AddRow() { Rows.emplace_back(); }
  void AddCol() { Cols.emplace_back(); }
  // Deletes the entry at index; an index past the end (or negative) deletes the last
  // one; nothing happens when the list is empty.
  void DeleteRow(int index) { DeleteAt(Rows, index); }
  void DeleteCol(int index) { DeleteAt(Cols, index); }
  // Adds default entries at the end or deletes from the end (negative counts give 0).
  void SetRowCount(int count) { Resize(Rows, count); }
  void SetColCount(int count) { Resize(Cols, count); }
  int RowCount() const { return static_cast<int>(Rows.size()); }
  int ColCount() const { return static_cast<int>(Cols.size()); }
  TmcTableItem& Row(int index) { return Rows.at(static_cast<std::size_t>(index)); }
  TmcTableItem& Col(int index) { return Cols.at(static_cast<std::size_t>(index)); }
  const TmcTableItem& Row(int index) const { return Rows.at(static_cast<std::size_t>(index)); }
  const TmcTableItem& Col(int index) const { return Cols.at(static_cast<std::size_t>(index)); }
  // True when every row (column) has its own size; also true for an empty list.
  bool AllRowsFixed() const { return LooseCount(Rows) == 0; }
  bool AllColsFixed() const { return LooseCount(Cols) == 0; }
  // The number of rows (columns) that share the free length.
  int LooseRowCount() const { return LooseCount(Rows); }
  int LooseColCount() const { return LooseCount(Cols); }

 private:
  static void DeleteAt(std::vector<TmcTableItem>& items, int index);
  static void Resize(std::vector<TmcTableItem>& items, int count);
  static int LooseCount(const std::vector<TmcTableItem>& items);
};

// The recording canvas of a preview. Every producer sets Brush, Font, Pen and PenWidth
// before recording; the canvas keeps them as the last caller left them.
// A drawing a page keeps as the code that paints it (a barcode symbol from its bars or
// modules) instead of a recorded picture: nothing to record, check or decode per label, and
// vector on every device. Size() is its own extent; Paint stretches it over target, given in
// the painter's coordinates, preferably without changing the painter's transformation (a PDF
// writer sets the clip again after every change of it). Shared between the labels that show
// the same drawing.
class TmcVectorArt {
 public:
  virtual ~TmcVectorArt() = default;
  virtual QSizeF Size() const = 0;
  virtual void Paint(QPainter& painter, const QRectF& target) const = 0;
};

class TmcCanvas {
 public:
  explicit TmcCanvas(TmcPreview& preview);
  TmcCanvas(const TmcCanvas&) = delete;
  TmcCanvas& operator=(const TmcCanvas&) = delete;

  TmcBrushRec Brush;
  TmcFont Font;  // initially "Arial", 14 points
  TmcPenRec Pen;
  long double PenWidth = 0;  // mm
  TmcPreview& Preview() const { return preview_; }

  // The canvas font at screen resolution (what measuring uses).
  QFont MeasuringFont() const { return Font.ToQFont(mc::PixelsPerInch()); }

  // The bottom (screen pixels) of text laid out word-wrapped from top in a box width wide,
  // in the canvas font, as the text-drawing call measures it. A text of printable ASCII
  // characters that fits on one line is not laid out: its height is the font's line height.
  long long MeasureTextBottom(const QString& text, int left, int top, int width) const;

  // Height of the text (page fields expanded) in the canvas font; records nothing.
  void TextHeight(const QString& text, TmcUnits& height) const;

  void TextOut(const QString& text, TmcUnitCode units, long double x, long double y);
  // The unclipped shape and picture operations below record what their Label
  // counterparts record with no clip shapes. The text box is not one of them: it grows to
  // the measured text and always wraps.

  // Records a word-wrapped text box (when addToPage) and answers the height of the text
  // block in the caller's unit.
  long double TextRect(const QString& text, TAlignment alignment, long double x1, long double y1, long double x2,
                       long double y2, bool addToPage, TmcUnitCode units);
  void Line(TmcUnitCode units, long double x1, long double y1, long double x2, long double y2);
  void Ellipse(TmcUnitCode units, bool cuttingLine, long double x1, long double y1, long double x2, long double y2);
  // roundWidth x roundHeight: the corner ellipse.
  void RoundRect(TmcUnitCode units, bool cuttingLine, long double x1, long double y1, long double x2, long double y2,
                 long double roundWidth, long double roundHeight);
  // The picture is shared with the caller (implicit sharing): neither side's later
  // changes reach the other.
  void StretchDraw(const QImage& graphic, TmcUnitCode units, long double x1, long double y1, long double x2,
                   long double y2, bool cuttingLine);
  void StretchDraw(const QPicture& graphic, TmcUnitCode units, long double x1, long double y1, long double x2,
                   long double y2, bool cuttingLine);

  long double LabelTextBox(const QString& text, TAlignment alignment, long double x1, long double y1, long double x2,
                           long double y2, TTextLayout layout, bool wordWrap, bool addToPage, bool wordWrapGubun,
                           int wordWrapBase, long double rowDist, TmcUnitCode units, const TmcClipShape& outerClip,
                           const TmcClipShape& innerClip);
  // A label text box as design objects print it: recorded like LabelTextBox with
  // AddToPage, but the text is measured only when the bottom is not given (y2 = 0), the
  // one case where the recorded box depends on it.
  void AddLabelTextBox(const QString& text, TAlignment alignment, long double x1, long double y1, long double x2,
                       long double y2, TTextLayout layout, bool wordWrap, bool wordWrapGubun, int wordWrapBase,
                       long double rowDist, TmcUnitCode units, const TmcClipShape& outerClip,
                       const TmcClipShape& innerClip);
  // The text is drawn in the canvas font and its colour.
  void LabelWordArt(const QString& text, const TWordArtStyle& art, long double x1, long double y1, long double x2,
                    long double y2, TmcUnitCode units, const TmcClipShape& outerClip, const TmcClipShape& innerClip);
  void LabelLine(TmcUnitCode units, const TmcClipShape& outerClip, long double x1, long double y1, long double x2,
                 long double y2, const TmcClipShape& innerClip);
  // Head sizes are lengths in units.
  void LabelArrow(TmcUnitCode units, std::uint8_t startHead, long double x1, long double y1, long double x2,
                  long double y2, long double startSize, std::uint8_t endHead, long double endSize,
                  std::uint8_t lineDirection, const TmcClipShape& outerClip, const TmcClipShape& innerClip);
  void LabelRectangle(TmcUnitCode units, const TmcClipShape& outerClip, long double x1, long double y1, long double x2,
                      long double y2, const TmcClipShape& innerClip);
  void LabelRoundRect(TmcUnitCode units, const TmcClipShape& outerClip, long double x1, long double y1, long double x2,
                      long double y2, long double roundWidth, long double roundHeight, const TmcClipShape& innerClip,
                      bool cuttingLine);
  void LabelEllipse(TmcUnitCode units, const TmcClipShape& outerClip, long double x1, long double y1, long double x2,
                    long double y2, const TmcClipShape& innerClip, bool cuttingLine);
  void LabelGradRect(TmcUnitCode units, mc::TColor startColor, long double x1, long double y1, long double x2,
                     long double y2, mc::TColor endColor, int direction, int precision, bool showFrame,
                     const TmcClipShape& outerClip, const TmcClipShape& innerClip);
  void LabelTable(const TmcTableList& table, TmcUnitCode units, long double x1, long double y1, long double x2,
                  long double y2, const TmcClipShape& outerClip, const TmcClipShape& innerClip);
  // Coordinates in millimetres.
  void LabelZipBarcode(const QString& zipText, mc::TColor barColor, long double x1, long double y1, long double x2,
                       long double y2, mc::TColor backColor, bool transparent, const TmcClipShape& outerClip,
                       const TmcClipShape& innerClip);
  void LabelStretchDraw(const QImage& graphic, TmcUnitCode units, long double x1, long double y1, long double x2,
                        long double y2, const TmcClipShape& outerClip, const TmcClipShape& innerClip,
                        bool cuttingLine);
  void LabelStretchDraw(const QPicture& graphic, TmcUnitCode units, long double x1, long double y1, long double x2,
                        long double y2, const TmcClipShape& outerClip, const TmcClipShape& innerClip,
                        bool cuttingLine);
  void LabelStretchDraw(std::shared_ptr<const TmcVectorArt> art, TmcUnitCode units, long double x1, long double y1,
                        long double x2, long double y2, const TmcClipShape& outerClip, const TmcClipShape& innerClip,
                        bool cuttingLine);

 private:
  long double RecordTextBox(const QString& text, TAlignment alignment, long double x1, long double y1, long double x2,
                            long double y2, bool addToPage, TmcUnitCode units, bool isLabelBox, TTextLayout layout,
                            bool wordWrap, bool wordWrapGubun, int wordWrapBase, long double rowDist,
                            const TmcClipShape* outerClip, const TmcClipShape* innerClip, bool wantHeight = true);
  // Appends to the current page and tells the preview.
  void Append(std::unique_ptr<TmcBaseObject> object);
  // The clips for the next object: the last label's copy when they are the same; none when
  // neither clips.
  std::shared_ptr<const TmcLabelClips> ShareClips(const TmcClipShape& outer, const TmcClipShape& inner);
  std::shared_ptr<const TmcLabelClips> lastClips_;
  // The measuring font's metrics, kept while the canvas font and the screen resolution stay
  // (a report measures hundreds of thousands of cells in a few fonts).
  struct TMeasuring;
  const TMeasuring& Measuring() const;
  mutable std::shared_ptr<TMeasuring> measuring_;
  // For the label operations that let pending window messages run.
  void LetMessagesRun();
  TmcPreview& preview_;
};
