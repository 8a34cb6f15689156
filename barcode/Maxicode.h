// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// TMaxicode: the MaxiCode symbol component. It keeps the content and options, works out the
// printer-dot geometry of the hexagons from the resolution and the symbol width, and paints the
// symbol onto any painter. The encoding itself lives in MaxicodeEncoder.
#include <QtCore/QByteArray>
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtGui/QColor>

#include "barcode/MaxicodeEncoder.h"
#include "barcode/Symbol2D.h"

class QPainter;

namespace mc {

// CurrentX/CurrentY, LastError, Paint and Print come from TSymbolComponent; the component has
// no AutoFit, so Paint draws the symbol at its natural size.
class TMaxicode : public TSymbolComponent {
 public:
  TMaxicode();

  // Content and options.
  const QString& data() const { return data_; }
  void setData(const QString& value) { data_ = value; }
  int mode() const { return mode_; }
  void setMode(int value);  // 2..6; other values are ignored
  const QString& zipCode() const { return zipCode_; }
  void setZipCode(const QString& value) { zipCode_ = value; }
  const QString& country() const { return country_; }
  void setCountry(const QString& value) { country_ = value; }
  const QString& serviceClass() const { return serviceClass_; }
  void setServiceClass(const QString& value) { serviceClass_ = value; }
  int numberOfCodes() const { return numberOfCodes_; }
  void setNumberOfCodes(int value);   // 1..8; other values are ignored
  int positionOfCode() const { return positionOfCode_; }
  void setPositionOfCode(int value);  // 1..8; other values are ignored
  bool processTilde() const { return processTilde_; }
  void setProcessTilde(bool value) { processTilde_ = value; }

  // Geometry: printer dots per inch and symbol width in millimetres. Both recompute the hexagon
  // size; values outside 1..4800 dpi and 1..1000 mm are ignored.
  int resolution() const { return resolution_; }
  void setResolution(int dpi);
  double L() const { return static_cast<double>(l_); }
  void setL(double mm);
  int WHexagon() const { return wHexagon_; }
  int HHexagon() const { return hHexagon_; }
  int rowPitch() const { return rowPitch_; }
  QPoint symbolCentre() const { return centre_; }  // from the symbol's top-left corner
  int preferredWidth() const { return preferredWidth_; }
  int preferredHeight() const { return preferredHeight_; }
  // Radii in dots of the six finder rings, largest first.
  int ringRadius(int index) const { return (index >= 0 && index < 6) ? rings_[index] : 0; }

  // Drawing.
  int LeftMargin() const { return leftMargin_; }
  void setLeftMargin(int value) { leftMargin_ = value; }
  int TopMargin() const { return topMargin_; }
  void setTopMargin(int value) { topMargin_ = value; }
  QColor BackColor() const { return backColor_; }
  void setBackColor(const QColor& value) { backColor_ = value; }
  QColor BarColor() const { return barColor_; }
  void setBarColor(const QColor& value) { barColor_ = value; }
  int offsetX() const { return offsetX_; }
  void setOffsetX(int value) { offsetX_ = value; }
  int offsetY() const { return offsetY_; }
  void setOffsetY(int value) { offsetY_ = value; }
  // The component's own rectangle; 0 means margins plus the preferred symbol size.
  int Width() const;
  int Height() const;
  void setSize(int width, int height);

  // Fills the component rectangle at the offsets with BackColor, encodes and paints the symbol
  // with its top-left corner at (LeftMargin + offsetX, TopMargin + offsetY). Empty content or
  // content that cannot be encoded leaves only the background (see LastError()).
  void paintBarcode(QPainter& painter) override;
  // The two layers of a painted symbol with its top-left corner at (originX, originY): the dark
  // hexagons of grid in BarColor, and the bull's eye rings.
  void PaintModules(QPainter& painter, const maxicode::TMaxiGrid& grid, int originX, int originY) const;
  void PaintFinder(QPainter& painter, int originX, int originY) const;

  // The content bytes (ANSI code page, "~" escapes expanded when processTilde) and the encoded
  // symbol for the current options, without drawing.
  QByteArray ContentBytes() const;
  maxicode::TMaxiSymbol Encode() const;

  // Sets a property by its published name (case-insensitive), e.g. "mode" "2", "zipCode"
  // "152382802", "resolution" "300". False for an unknown name or a value the property
  // does not accept.
  bool SetOption(const QString& name, const QString& value);

  // "~" escapes: "~~" is one tilde, "~dNNN" the byte with decimal value NNN (000..255). Any other
  // tilde stays as it is.
  static QByteArray ExpandTilde(const QString& text);

 protected:
  TFrame Frame() const override;
  QPoint Offsets() const override { return {offsetX_, offsetY_}; }
  void SetOffsets(QPoint offsets) override;

 private:
  void ComputeGeometry();

  QString data_;
  int mode_ = 4;
  QString zipCode_;
  QString country_;
  QString serviceClass_;
  int numberOfCodes_ = 1;
  int positionOfCode_ = 1;
  bool processTilde_ = true;
  int resolution_ = 200;
  long double l_ = 25.5L;
  int wHexagon_ = 0;
  int hHexagon_ = 0;
  int rowPitch_ = 0;
  QPoint centre_;
  int preferredWidth_ = 0;
  int preferredHeight_ = 0;
  int rings_[6] = {};
  int leftMargin_ = 0;
  int topMargin_ = 0;
  QColor backColor_ = Qt::white;
  QColor barColor_ = Qt::black;
  int offsetX_ = 0;
  int offsetY_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace mc
