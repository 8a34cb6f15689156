// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Page objects: one recorded drawing primitive each, in hundredths of a millimetre from
// the paper's top-left corner, and the page that owns them in recording order.
//
// Draw converts with the resolution and device offset of the target (mcTypes.h
// mc::PageToDevice) and paints onto any QPainter: the screen preview, a printer, a PDF
// writer or an image all go through the same code. Clipping to the label is not done
// here but by the page drawing of the preview (TmcPreview::DrawPage), which sets the
// clip region before each object.
#include <QtCore/QJsonObject>
#include <QtCore/QPoint>
#include <QtGui/QImage>
#include <QtGui/QPicture>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "page/mcTypes.h"
#include "page/mcWordArtLayout.h"

class QPainter;

// Kind codes of the page object classes.
enum TmcObjectKind : int {
  okText = 1,
  okLine = 2,
  okEllipse = 3,
  okRectangle = 4,
  okRoundRect = 5,
  okTextBox = 6,
  okGraphic = 9,
  okZipBarcode = 21,
  okArrow = 22,
  okWordArt = 23,
  okGradRect = 24,
  okTable = 25,
};

class TmcBaseObject {
 public:
  explicit TmcBaseObject(int kind) : Kind(kind) {}
  virtual ~TmcBaseObject() = default;
  TmcBaseObject(const TmcBaseObject&) = delete;
  TmcBaseObject& operator=(const TmcBaseObject&) = delete;

  int Kind;
  std::int32_t X1 = 0, Y1 = 0;
  int PageNumber = 0;
  bool CuttingLine = false;
  // The label's outline and hole (shared with the other objects of the label; null: none).
  std::shared_ptr<const TmcLabelClips> Clips;
  const TmcClipShape& OuterClip() const { return Clips ? Clips->Outer : NoClip(); }
  const TmcClipShape& InnerClip() const { return Clips ? Clips->Inner : NoClip(); }
  static const TmcClipShape& NoClip();

  // Paints the object onto a device of ppi pixels per inch whose origin lies offset
  // device pixels from the paper corner.
  virtual void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const = 0;
  virtual const char* ClassName() const = 0;
  // Every field for the page dump (coordinates in hundredths of a millimetre).
  virtual void Dump(QJsonObject& json) const;
};

class TmcTextObject : public TmcBaseObject {
 public:
  TmcTextObject() : TmcBaseObject(okText) {}
  TmcBrushRec Brush;
  QString Text;
  TmcFont Font;
  void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const override;
  const char* ClassName() const override { return "TmcTextObject"; }
  void Dump(QJsonObject& json) const override;

 protected:
  explicit TmcTextObject(int kind) : TmcBaseObject(kind) {}
};

class TmcTextBoxObject : public TmcTextObject {
 public:
  TmcTextBoxObject() : TmcTextObject(okTextBox) {}
  bool WordWrapGubun = false;  // break lines only at blanks
  int WordWrapBase = 0;        // 1: RowDist is the gap between lines; otherwise the line pitch
  long double RowDist = 0;     // mm
  std::uint8_t Alignment = taLeftJustify;
  std::uint8_t Layout = tlTop;
  std::int32_t X2 = 0, Y2 = 0;
  TmcPenRec Pen;
  bool WordWrap = false;
  void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const override;
  const char* ClassName() const override { return "TmcTextBoxObject"; }
  void Dump(QJsonObject& json) const override;
};

class TmcWordArtObject : public TmcTextObject {
 public:
  TmcWordArtObject() : TmcTextObject(okWordArt) {}
  std::int32_t X2 = 0, Y2 = 0;
  TmcPenRec Pen;
  // As the design object had it; the guides never print.
  TWordArtStyle Art;
  void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const override;
  const char* ClassName() const override { return "TmcWordArtObject"; }
  void Dump(QJsonObject& json) const override;
};

class TmcLineObject : public TmcBaseObject {
 public:
  TmcLineObject() : TmcBaseObject(okLine) {}
  TmcPenRec Pen;
  std::int32_t X2 = 0, Y2 = 0;
  long double PenWidth = 0;  // mm
  void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const override;
  const char* ClassName() const override { return "TmcLineObject"; }
  void Dump(QJsonObject& json) const override;

 protected:
  explicit TmcLineObject(int kind) : TmcBaseObject(kind) {}
};

class TmcArrowObject : public TmcLineObject {
 public:
  TmcArrowObject() : TmcLineObject(okArrow) {}
  std::uint8_t StartHead = 0;
  TmcValue StartSize;
  std::uint8_t EndHead = 0;
  TmcValue EndSize;
  std::uint8_t LineDirection = 0;
  // The three device points of the head drawn last: tip, first and second barb.
  mutable std::array<QPoint, 3> HeadPoints{};
  void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const override;
  const char* ClassName() const override { return "TmcArrowObject"; }
  void Dump(QJsonObject& json) const override;
  // The barbs of a head of size s device pixels at p (Draw uses it).
  static std::array<QPoint, 3> HeadGeometry(QPoint p, double theta, int s);
  // The angles of the start and the end head of a line from start to end, each turned so
  // that the head opens from its end towards the other one (heads point outwards): the
  // line's angle as atan gives it (a half turn at most, pi/2 when vertical), turned by pi
  // where it points away from the other end.
  static std::array<double, 2> HeadAngles(QPoint start, QPoint end);
};

class TmcSimpleShape : public TmcBaseObject {
 public:
  std::int32_t X2 = 0, Y2 = 0;
  TmcBrushRec Brush;
  TmcPenRec Pen;
  long double PenWidth = 0;  // mm
  void Dump(QJsonObject& json) const override;

 protected:
  explicit TmcSimpleShape(int kind) : TmcBaseObject(kind) {}
};

class TmcRectangleShape : public TmcSimpleShape {
 public:
  TmcRectangleShape() : TmcSimpleShape(okRectangle) {}
  void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const override;
  const char* ClassName() const override { return "TmcRectangleShape"; }
};

class TmcEllipseShape : public TmcSimpleShape {
 public:
  TmcEllipseShape() : TmcSimpleShape(okEllipse) {}
  void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const override;
  const char* ClassName() const override { return "TmcEllipseShape"; }
};

class TmcRoundRectShape : public TmcSimpleShape {
 public:
  TmcRoundRectShape() : TmcSimpleShape(okRoundRect) {}
  std::int32_t RoundWidth = 0, RoundHeight = 0;  // corner ellipse, hundredths of a mm
  void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const override;
  const char* ClassName() const override { return "TmcRoundRectShape"; }
  void Dump(QJsonObject& json) const override;
};

class TmcGradRectShape : public TmcSimpleShape {
 public:
  TmcGradRectShape() : TmcSimpleShape(okGradRect) {}
  mc::TColor StartColor = mc::clBlack, EndColor = mc::clWhite;
  int Direction = 0;  // 0 left to right, 1 right to left, 2 top to bottom, 3 bottom to top
  int Precision = 0;
  bool ShowFrame = false;
  void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const override;
  const char* ClassName() const override { return "TmcGradRectShape"; }
  void Dump(QJsonObject& json) const override;
};

class TmcTableShape : public TmcSimpleShape {
 public:
  TmcTableShape() : TmcSimpleShape(okTable) {}
  TmcTableList Table;
  void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const override;
  const char* ClassName() const override { return "TmcTableShape"; }
  void Dump(QJsonObject& json) const override;
  // Auto size of the lines that are not fixed and the total length (mm) for an
  // available length.
  static void TableSizes(const std::vector<TmcTableItem>& items, long double available, long double& autoSize,
                         long double& total);
};

class TmcZipBarcode : public TmcSimpleShape {
 public:
  TmcZipBarcode() : TmcSimpleShape(okZipBarcode) {}
  QString ZipText;
  mc::TColor BarColor = mc::clBlack, BackColor = mc::clWhite;
  bool Transparent = false;
  void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const override;
  const char* ClassName() const override { return "TmcZipBarcode"; }
  void Dump(QJsonObject& json) const override;
  // Six-module pattern of a digit (highest bit first); 0 for anything else.
  static int DigitPattern(QChar c);
};

class TmcGraphicObject : public TmcBaseObject {
 public:
  TmcGraphicObject() : TmcBaseObject(okGraphic) {}
  std::int32_t X2 = 0, Y2 = 0;
  QImage Bitmap;     // shared with the recorder and with every other label of the run
  QPicture Metafile;
  std::shared_ptr<const TmcVectorArt> Art;  // drawn instead of Metafile when set
  std::uint8_t IsBitmap = 1;  // 1 the picture is a bitmap, 0 a metafile or vector drawing
  bool HasPicture() const { return IsBitmap ? !Bitmap.isNull() : Art || !Metafile.isNull(); }
  void Draw(QPainter& canvas, int ppi, const TmcPreview& preview, QPoint offset) const override;
  const char* ClassName() const override { return "TmcGraphicObject"; }
  void Dump(QJsonObject& json) const override;
};

// One recorded page: its objects in recording order.
class TmcPage {
 public:
  TmcPage(TmcPreview& preview, int pageNumber) : Preview(&preview), PageNumber(pageNumber) {}
  TmcPreview* Preview;
  int PageNumber;
  std::vector<std::unique_ptr<TmcBaseObject>> Objects;

  void Add(std::unique_ptr<TmcBaseObject> object) { Objects.push_back(std::move(object)); }
  void Clear() { Objects.clear(); }
  int Count() const { return static_cast<int>(Objects.size()); }
};

namespace mc {
// The Qt fill pattern of a brush style (none for bsClear) and the Qt line style of a pen
// style (none for psClear), on screen and on the page alike.
Qt::BrushStyle QtBrushStyle(std::uint8_t style);
Qt::PenStyle QtPenStyle(std::uint8_t style);
// A text box's paragraph broken into lines at most maxWidth device pixels wide (see the
// page drawing rules): a line ends after the last fitting character, or with blank
// breaking at the last blank among the fitting characters; "|" forces a break and is
// dropped; one character is always taken; trailing blanks are removed from a line and
// leading blanks from the rest.
// Breaking stops after maxLines lines when it is not negative.
QStringList BreakTextLine(const QString& paragraph, const QFontMetrics& metrics, int maxWidth, bool blankBreaking,
                          qsizetype maxLines = -1);
// The length of the longest start of text made of whole characters (grapheme clusters)
// that fits, as fits(start) answers it (which must not grow false to true as the start
// lengthens); firstEnd receives the length of the first character. Only the characters
// near the answer are analysed and measured, so breaking a paragraph into lines costs
// time in proportion to its length whatever the width. 0 when not even one fits.
// characters, when given, holds a first guess of how many characters fit (the line
// before's count; 0 for none) and receives how many did (at least 1, as a line takes one).
qsizetype FitCharacters(QStringView text, qsizetype& firstEnd, const std::function<bool(QStringView)>& fits,
                        qsizetype* characters = nullptr);
// A text split into paragraphs at CR LF, CR or LF.
QStringList SplitTextParagraphs(const QString& text);
}  // namespace mc
