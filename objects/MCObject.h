#pragma once
// Base of every design object: millimetre geometry, the conversions to the designer's
// pixels, and the operations the designer's editing and the print engine call.
//
// Objects are plain classes owned by the designer. They never paint themselves: the design
// view shows what an object records (RecordView, by default its Print at the label's corner)
// through the page drawing, so the screen and the printed page are drawn by the same code.
// The millimetre fields are the only truth; the pixel bounds are always derived from them
// at the designer's current zoom and scroll position (designer/MCViewMapping.h for the
// designer's own drawing and keyboard editing).
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <cstdint>

#include "base/Editors.h"
#include "base/MCUtils.h"
#include "objects/MCObjectTypes.h"

class TMCObjectOwner;
class TmcCanvas;
struct TmcClipShape;


// Outline pen and fill brush of an object (colours 0x00BBGGRR or system colours).
struct TMCPen {
  mc::TColor Color = mc::clBlack;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
  bool operator==(const TMCPen&) const = default;
};

struct TMCBrush {
  mc::TColor Color = mc::clWhite;
  TBrushStyle Style = bsSolid;
  bool operator==(const TMCBrush&) const = default;
};

// A font as objects keep it: face name, size in points, colour, style bits (TFontStyleBit).
struct TMCFont {
  QString Name = QStringLiteral("Times New Roman");
  int Size = 10;
  mc::TColor Color = mc::clBlack;
  std::uint8_t Style = 0;
  bool operator==(const TMCFont&) const = default;

  bool Bold() const { return Style & fsBold; }
  bool Italic() const { return Style & fsItalic; }
  // The font shown at a zoom: Round(Size x zoom / 100) points at ppi pixels per inch,
  // set as a pixel size (points x ppi / 72, rounded) so that measuring does not depend
  // on the device painted on.
  QFont ToQFont(int zoomPercent, int ppi) const;
  // The same at a resolution, unzoomed (printing).
  QFont ToQFont(int ppi) const { return ToQFont(100, ppi); }
};

// Width x height in mm of an object placed with a single click.
QSizeF DefaultObjectSize(TObjectType kind);

// A rectangle from its edges (right and bottom exclusive), kept as given (no normalising).
inline QRect RectLTRB(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }
inline int RectRight(const QRect& r) { return r.x() + r.width(); }
inline int RectBottom(const QRect& r) { return r.y() + r.height(); }

class TMCGraphic : public mc::TEditable {
 public:
  explicit TMCGraphic(TObjectType kind);
  ~TMCGraphic() override;
  TMCGraphic(const TMCGraphic&) = delete;
  TMCGraphic& operator=(const TMCGraphic&) = delete;

  // --- identity and ownership -----------------------------------------------
  TObjectType ObjectKind = otNone;
  // The owning document (not owned). Set through SetDesigner so that kinds can attach to it.
  TMCObjectOwner* Designer = nullptr;
  QString KindCaption;
  int Tag = 10001;

  void SetDesigner(TMCObjectOwner* designer);
  // The owner's data source changed (data fields bind to the new one).
  virtual void DataSourceChanged() {}

  // --- geometry in millimetres (label origin = the label's top-left corner) -----
  long double FLeft = 0;
  long double FTop = 0;
  long double FWidth = 0;
  long double FHeight = 0;
  long double FPenWidth = 0.2L;

  // --- style ------------------------------------------------------------------
  TMCPen Pen;
  TMCBrush Brush;
  bool PenFollowsFill = false;
  // Repaints the object; call after changing Pen or Brush.
  void StyleChanged();

  // --- design state -----------------------------------------------------------
  std::int32_t GroupId = 0;
  std::int32_t Reserved = 0;
  bool Locked = false;
  std::int32_t PageId = 0;

  // Hidden until the designer shows it.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  // --- view -------------------------------------------------------------------
  // The zoom the object is shown at: the designer's zoom while it has one.
  int Zoom() const;
  void SetZoom(int zoom);
  TRulerUnit RulerUnit() const { return rulerUnit_; }
  void SetRulerUnit(TRulerUnit unit);
  int PixelsPerInch() const;
  int ScrollX() const;
  int ScrollY() const;

  // Published geometry in the ruler unit (inches = mm / 25.4); writing stores mm.
  long double ObjectLeft() const { return ToUnit(FLeft); }
  long double ObjectTop() const { return ToUnit(FTop); }
  long double ObjectWidth() const { return ToUnit(FWidth); }
  long double ObjectHeight() const { return ToUnit(FHeight); }
  long double PenWidth() const { return ToUnit(FPenWidth); }
  void SetObjectLeft(long double value);
  void SetObjectTop(long double value);
  void SetObjectWidth(long double value);
  void SetObjectHeight(long double value);
  void SetPenWidth(long double value);

  // Round(mm x (PixelsPerInch / 25.4 x Zoom / 100)); negative lengths give negative pixels.
  int MmToPixels(long double mm) const;
  // pixels / (PixelsPerInch / 25.4 x Zoom / 100), not rounded.
  long double PixelsToMm(long double pixels) const;

  // The control bounds in designer client pixels, derived from the mm geometry.
  QRect BoundsRect() const;
  // The pen width in pixels at the current zoom.
  int PenWidthPixels() const { return MmToPixels(FPenWidth); }

  // The property dialog of the kind.
  QString EditorKind() const override;

  // --- the operations the designer and the print engine call ------------------
  // Point (designer client pixels) inside the bounds grown by 4 pixels on every side.
  virtual bool HitTest(int x, int y) const;
  // Called whenever the mm geometry or the view changed; kinds re-lay out here.
  virtual void UpdateBounds();
  // R in designer client pixels, normalised; stores the mm geometry.
  virtual void SetBoundsRect(const QRect& r);
  // Stores the four mm values unchanged.
  virtual void SetObjectBounds(long double left, long double top, long double width, long double height);
  // emCreate: false cancels the creation; emProperties: property dialog; emInPlace:
  // in-place editing. The base answers true and does nothing.
  virtual bool Edit(int mode);
  // Copies the style attributes chosen by mask from source: 1 fill colour, 2 fill
  // style, 4 outline colour, 8 outline pen mode, 16 outline style, 32 pen width.
  virtual bool CopyStyle(const TMCGraphic& source, int mask);
  // Records the object for printing at label origin (x, y) mm on the page. The base sets
  // the canvas brush, pen and pen widths from the object; every kind calls it first and
  // then records its primitive with the label's clip pair (LabelClip).
  virtual void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY);
  // Records what the design shows of the object, with the label's corner at the page origin
  // and no clip adjustment: by default what Print records there. Kinds whose Print depends on
  // the run (running numbers, the record being printed) or that print nothing (memos) record
  // their design state instead; nothing here may advance a counter.
  virtual void RecordView(TmcCanvas& canvas);
  // --- what a drag of the editing controller asks of the kind (designer/MCDragTrack.h) ---
  // The rectangle a drag frame starts from: the control's pixel rectangle (left, top,
  // left + width, top + height); a line's own box.
  virtual QRect GetBoundsRect() const;
  // Whether a drag on a grab handle resizes the object (the postal barcode's size is fixed).
  virtual bool DragResizable() const { return true; }
  // The point a resize from start through the handle (1 top-left, 2 top, 3 top-right, 4 left,
  // 5 right, 6 bottom-left, 7 bottom, 8 bottom-right) uses for a travel to (x, y); false
  // when that travel does not resize.
  virtual bool ResizeTravel(QPoint start, int handle, int& x, int& y) const;
  // While Shift is held: equal horizontal and vertical travel from start.
  virtual void ConstrainTravel(QPoint start, int& x, int& y) const;
  // Whether a resize may leave the object flat in one direction (lines: horizontal, vertical).
  virtual bool FlatResizeAllowed() const { return false; }
  // A move by (dx, dy) pixels ended: the rectangle moves (SetBoundsRect).
  virtual void FinishMove(int dx, int dy);
  // A resize ended with the frame (designer client pixels): the object takes it.
  virtual void FinishResize(const QRect& frame);
  // Rubber-band selection against the rectangle (left, top, left + width + 1, top + height + 1).
  virtual bool IntersectsRect(const QRect& r, bool partial) const;
  // A keyboard resize by (dw, dh) pixels of the editing controller: size (the pixel size
  // shown) becomes the size the kind takes; false when the kind refuses it. The base grows
  // size by (dw, dh) and never lets it become empty.
  virtual bool KeyResize(int dw, int dh, QSize& size) const;
  // Before a print run.
  virtual void ResetCounter() {}
  // Numbered kinds: whether the running number advances by itself after each printed
  // label (set by the print engine before a run); the others ignore it.
  virtual void SetAdvanceAfterPrint(bool advance) { (void)advance; }
  // Numbered kinds advance their running number by one step; the others do nothing.
  virtual void StepCounter() {}
  virtual void FitToLabel();
  virtual void CenterOnLabel();

 protected:
  // Kinds that follow the owner's data source or other state attach here.
  virtual void DesignerChanged() {}

  // Calls on the designer (nothing when there is none).
  void Repaint();
  void MarkModified();
  void RefreshHandles();
  bool OnDesigner() const { return Designer != nullptr; }
  // The clip pair recorded with the object at the label whose page origin is (x, y) mm:
  // the designer's label outline grown and its hole shrunk by the clip adjustments. An
  // object on no designer has no label and records both shapes as none (unclipped).
  void LabelClip(long double x, long double y, long double clipAdjustX, long double clipAdjustY, TmcClipShape& outer,
                 TmcClipShape& inner) const;
  long double LabelWidth() const;
  long double LabelHeight() const;

  long double ToUnit(long double mm) const { return rulerUnit_ == ruInch ? mm / 25.4L : mm; }
  long double FromUnit(long double v) const { return rulerUnit_ == ruInch ? v * 25.4L : v; }

 private:
  bool visible_ = false;
  int zoom_ = 100;
  TRulerUnit rulerUnit_ = ruMM;
};
