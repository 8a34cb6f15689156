#pragma once
// The drawing kinds of a label: lines and arrows, plain and rounded rectangles,
// ellipses, gradient-filled rectangles and ruled tables. They draw with the object's pen
// (outline, width in mm) and brush (fill) and record one clipped primitive, which the
// printed page and the design view draw alike.
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <array>

#include "objects/MCObject.h"
#include "page/mcTypes.h"

// Which corners of a line's box its start and end points occupy.
enum TLineDirection : std::uint8_t {
  ldLTRB = 0,  // left-top -> right-bottom
  ldLBRT = 1,  // left-bottom -> right-top
  ldRBLT = 2,  // right-bottom -> left-top
  ldRTLB = 3,  // right-top -> left-bottom
  ldNone = 4,  // not placed yet
};

// Arrowheads. Styles 3 and 4 are kept and recorded but draw no head.
enum TArrowStyle : std::uint8_t {
  asNone = 0,
  asArrow = 1,       // open head of two strokes
  asSolidArrow = 2,  // filled triangle
  asSolidArrow2 = 3,
  asDiamond = 4,
  asEllipse = 5,  // filled circle, diameter = size
};


namespace mc {

// The margin (mm) by which a line's object box exceeds the line's own box on every side.
constexpr long double kLineMargin = 5.0L;

// The direction a dragged rectangle (kept as dragged, not normalised) gives a new line.
TLineDirection DirectionOfDrag(const QRect& dragged);
// The direction that puts the start point where it lies relative to the end point.
TLineDirection DirectionOfEnds(QPointF start, QPointF end);
// The start and end points of a line in its w x h object box with margin m on each side
// (ldNone is placed like ldLTRB).
struct TMmPoint {
  long double X = 0, Y = 0;
  bool operator==(const TMmPoint&) const = default;
};
std::array<TMmPoint, 2> LineEndsMm(TLineDirection direction, long double w, long double h, long double m);
std::array<QPoint, 2> LineEnds(TLineDirection direction, int w, int h, int m);
// The angle of a line from p1 to p2 (pi / 2 when vertical), as the heads use it.


// The lengths of a table's rows (or columns) for an available length in pixels: the
// fixed lines keep their size; when not every line is fixed and the fixed sizes leave
// room, the others share the rest equally, otherwise they get nothing. Sizes in mm.
struct TTableSizes {
  std::vector<long double> Sizes;
  long double Total = 0;
};
TTableSizes TableLineSizes(const std::vector<TmcTableItem>& items, int availablePixels,
                           const std::function<int(long double)>& mmToPixels,
                           const std::function<long double(long double)>& pixelsToMm);

}  // namespace mc

// What the shape dialog ("Line Property") edits.
struct TMCShapeProperties {
  TMCBrush Brush;
  TMCPen Pen;
  long double PenWidth = 0.2L;  // mm
  bool PenFollowsFill = false;
  long double RoundWidth = 0, RoundHeight = 0;  // rectangles only
  std::uint8_t StartArrowStyle = asNone, EndArrowStyle = asNone;  // lines only
  long double StartArrowSize = 1.0L, EndArrowSize = 1.0L;
};

// Lines, rectangles and ellipses: one property dialog, pen inset, outline hit testing.
class TMCShape : public TMCGraphic {
 public:
  using TMCGraphic::TMCGraphic;
  // emProperties opens the shape dialog; every mode answers true.
  bool Edit(int mode) override;
  // The dialog's caption.
  virtual QString PropertyCaption() const { return KindCaption + QStringLiteral(" property"); }
  virtual TMCShapeProperties ShapeProperties() const;
  // Takes the confirmed settings, repaints and marks the design modified.
  virtual void ApplyShapeProperties(const TMCShapeProperties& properties);

  // The pixel width the outline is drawn and inset with (0 for a clear pen).
  int OutlinePixels() const;
  // The outline path of the figure drawn in the rectangle (kinds override).
  virtual QPainterPath FigurePath(const QRectF& r) const;

 protected:
  // Clear fill: a band of 4 pixels on either side of the outline; any other fill:
  // anywhere inside the figure grown by 4 pixels.
  bool FigureHit(int x, int y) const;
};

class TMCRect : public TMCShape {
 public:
  // A rounded rectangle starts with 2 mm corner radii; both kinds are otRect.
  explicit TMCRect(bool round = false);
  // Corner radii in mm; both 0 gives a plain rectangle.
  long double RoundWidth = 0;
  long double RoundHeight = 0;
  bool IsRound() const { return RoundWidth != 0 || RoundHeight != 0; }
  void SetRoundWidth(long double mm);
  void SetRoundHeight(long double mm);

  QString PropertyCaption() const override;
  TMCShapeProperties ShapeProperties() const override;
  void ApplyShapeProperties(const TMCShapeProperties& properties) override;

  bool HitTest(int x, int y) const override;
  bool IntersectsRect(const QRect& r, bool partial) const override;
  // A plain rectangle records a label rectangle, a round one a label round rectangle
  // whose corner ellipse is twice the radii (so that print shows the corners of the screen).
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY) override;
  // The corner ellipse is 2 x MmToPixels(radius) wide and high.
  QPainterPath FigurePath(const QRectF& r) const override;
};

class TMCEllipse : public TMCShape {
 public:
  TMCEllipse();
  bool HitTest(int x, int y) const override;
  bool IntersectsRect(const QRect& r, bool partial) const override;
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
             long double clipAdjustY) override;
  QPainterPath FigurePath(const QRectF& r) const override;
};

class TMCLine : public TMCShape {
 public:
  // An arrow is a line with a solid head at its end; both kinds are otLine.
  explicit TMCLine(bool arrow = false);
  TLineDirection LineDirection = ldNone;
  std::uint8_t StartArrowStyle = asNone;
  long double StartArrowSize = 1.0L;  // mm
  std::uint8_t EndArrowStyle = asNone;
  long double EndArrowSize = 1.0L;  // mm
  bool HasHeads() const { return StartArrowStyle != asNone || EndArrowStyle != asNone; }

  QString PropertyCaption() const override;
  TMCShapeProperties ShapeProperties() const override;
  void ApplyShapeProperties(const TMCShapeProperties& properties) override;

  // Start and end in the object's own millimetres, and in designer client pixels.
  std::array<mc::TMmPoint, 2> EndsMm() const;
  std::array<QPoint, 2> EndsPixels() const;

  // R is the line's own box: the first placement takes the direction from the dragged
  // rectangle; the box is normalised and grown by the 5 mm margin.
  void SetBoundsRect(const QRect& r) override;
  // The line's own box: the control rectangle less the margin on each side.
  QRect GetBoundsRect() const override;
  bool HitTest(int x, int y) const override;
  bool IntersectsRect(const QRect& r, bool partial) const override;
  // A move keeps the size: the line moves by the travel.
  // A moved line keeps its millimetre size: only its pixel corner moves.
  void FinishMove(int dx, int dy) override;
  // With Shift held the line stays horizontal or vertical.
  void ConstrainTravel(QPoint start, int& x, int& y) const override;
  // Moves the dragged end, keeps the other, and turns the direction to match.
  void FinishResize(const QRect& frame) override;
  bool FlatResizeAllowed() const override { return true; }
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX,
             long double clipAdjustY) override;
};

class TMCGradRect : public TMCGraphic {
 public:
  TMCGradRect();
  // emProperties opens the gradient dialog; every mode answers true.
  bool Edit(int mode) override;

  mc::TColor StartColor() const { return startColor_; }
  mc::TColor EndColor() const { return endColor_; }
  TGradDirection Direction() const { return direction_; }
  int Precision() const { return precision_; }
  bool ShowFrame() const { return showFrame_; }
  // Each setter repaints when the value changes.
  void SetStartColor(mc::TColor c);
  void SetEndColor(mc::TColor c);
  void SetDirection(TGradDirection d);
  void SetPrecision(int n);
  void SetShowFrame(bool on);
  // After a confirmed dialog: repaints and marks the design modified.
  void Confirmed();

  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY) override;

 private:
  mc::TColor startColor_ = mc::clBlack;
  mc::TColor endColor_ = mc::clWhite;
  TGradDirection direction_ = gdLeftToRight;
  int precision_ = 100;
  bool showFrame_ = false;
};

class TMCTable : public TMCGraphic {
 public:
  TMCTable();
  // emCreate and emProperties open the table dialog and answer whether it was confirmed.
  bool Edit(int mode) override;

  TmcTableList Table;  // 3 rows and 3 columns when created

  // Row heights and column widths (mm) at the current zoom, and the totals.
  mc::TTableSizes RowSizes() const;
  mc::TTableSizes ColSizes() const;
  // The painted table area in designer client pixels (what hit testing uses).
  QRect TableRect() const;
  // Repaints after a change of the entries.
  void Changed() { Repaint(); }
  // After a confirmed dialog: repaints and marks the design modified.
  void Confirmed();

  bool HitTest(int x, int y) const override;
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY) override;

 private:
  int OutlinePixels() const;
  int Available(int pixels) const;
};
