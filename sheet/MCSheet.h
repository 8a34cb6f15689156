#pragma once
// The label sheet: the record describing a paper product and its grid of labels, and
// the label shape shown on the design surface.
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <cstdint>
#include <functional>

#include "base/MCUtils.h"

class QPainter;

enum TmcSheetStyle : std::uint8_t { stRectangle = 0, stEllipse = 1, stImage = 2 };
enum TmcHoleStyle : std::uint8_t { hsRectangle = 0, hsEllipse = 1, hsNone = 2 };

// A value record; assignment copies every field. Lengths are millimetres.
// LabelRows counts labels across the paper, LabelCols labels down; DistRows is the
// horizontal gap and DistCols the vertical one.
struct TmcSheetInfo {
  QString LabelName;
  QString LabelDescription;
  TmcSheetStyle LabelStyle = stRectangle;
  QString LabelGubun = QStringLiteral("Labels");
  QString SheetCode;
  long double SheetWidth = 0;
  long double SheetHeight = 0;
  long double RoundWidth = 0;
  long double RoundHeight = 0;
  mc::TColor SheetColor = mc::clWhite;
  mc::TColor LabelColor = mc::clWhite;
  std::int32_t LabelRows = 1;
  std::int32_t LabelCols = 1;
  long double LeftMargin = 0;
  long double TopMargin = 0;
  long double RightMargin = 0;
  long double BottomMargin = 0;
  long double DistRows = 0;
  long double DistCols = 0;
  QString ImagePath;
  TmcHoleStyle HoleStyle = hsNone;
  long double HoleLeft = 0;
  long double HoleTop = 0;
  long double HoleWidth = 0;
  long double HoleHeight = 0;
  long double HoleRoundWidth = 0;
  long double HoleRoundHeight = 0;
  long double ClipAdjustX = 0;
  long double ClipAdjustY = 0;
  QString ProtectCode = QStringLiteral("0000000000");
  mc::TColor ShadowColor = 0x555555;
  std::int32_t StartCol = 0;
  std::int32_t StartRow = 0;

  long double LabelWidth() const;
  long double LabelHeight() const;
  int LabelCount() const { return LabelRows * LabelCols; }
  // Top-left corner on the portrait paper of the label with across-index i, down-index j.
  long double LabelLeft(int i) const;
  long double LabelTop(int j) const;

  bool operator==(const TmcSheetInfo&) const = default;
};

class TMCSheet {
 public:
  TMCSheet();

  long double Width = 90;
  long double Height = 100;
  long double RoundWidth = 0;
  long double RoundHeight = 0;
  long double HoleLeft = 0, HoleTop = 0, HoleWidth = 0, HoleHeight = 0;
  long double HoleRoundWidth = 0, HoleRoundHeight = 0;
  TmcHoleStyle HoleStyle = hsNone;
  QImage Picture_P;
  QImage Picture_L;
  mc::TColor BrushColor = mc::clWhite;
  mc::TColor ShadowColor = 0x555555;
  QString CatalogCompany, CatalogType, CatalogLabel;

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  TmcSheetStyle Style() const { return style_; }
  void SetStyle(TmcSheetStyle s);
  void SetBrushColor(mc::TColor c);
  // The picture in use: Picture_P in portrait, Picture_L in landscape.
  const QImage& Picture() const { return landscapePicture_ ? Picture_L : Picture_P; }
  void SetPicture(bool landscape);
  void Assign(const TMCSheet& other);  // copies Width and Height only
  void SetCatalogNames(const QString& company, const QString& type, const QString& label);

  // Called whenever something visible changed (the designer repaints).
  std::function<void()> Changed;

  // Label region in client pixels with the label's top-left corner at (-hs, -vs):
  // the label shape minus the hole; empty while invisible.
  QPainterPath Region(int zoom, int ppi, int hs, int vs) const;
  // Paints the face (shadow, face colour or picture) clipped to region.
  void PaintFace(QPainter& p, const QPainterPath& region, int zoom, int ppi, int hs, int vs) const;

 private:
  void Notify() const {
    if (Changed) Changed();
  }
  bool visible_ = false;
  TmcSheetStyle style_ = stRectangle;
  bool landscapePicture_ = false;
};

// Turns the record into the shape shown on the design surface (portrait or turned a
// quarter turn counter-clockwise) and loads the face pictures. Raises std::runtime_error
// when a picture file exists but cannot be read.
void LayoutSheetShape(TMCSheet& sheet, const TmcSheetInfo& info, bool landscape);

// What a chosen sheet is applied to (the designer): the catalog and the wizard hand their
// choice over through here.
class TSheetHolder {
 public:
  virtual ~TSheetHolder() = default;
  // The one sequence every sheet change takes: the record, style, visibility, colour and
  // the label laid out for the orientation.
  virtual void ApplySheet(const TmcSheetInfo& info, bool landscape) = 0;
  // The label as it is shown.
  virtual TMCSheet& HeldSheet() = 0;
};
// Picture file names used by the layout: P (trimmed ImagePath when the file exists) and
// L (P with "_" before its last four characters, when that file exists).
QString PortraitPicturePath(const TmcSheetInfo& info);
QString LandscapePicturePath(const QString& portraitPath);
