// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The sheet picture: the whole label sheet scaled into a box, every label drawn in its
// shape, the labels before the print start position in silver. This is the model of the
// picture control (print/ui/MCPvSheetView.h): its record, the fitted geometry, the hit test
// that picks a start position and the painting, all testable without a window.
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QImage>
#include <optional>

#include "sheet/MCSheet.h"

class QPainter;

namespace mc {

// A sheet record whose geometry can be drawn: finite positive paper of at most 5 m, 1 to
// 100 labels each way, a positive label size and finite margins, gaps and radii.
bool SheetGeometryPlausible(const TmcSheetInfo& info);

// The record the picture starts with (A4 with 2 × 8 labels).
TmcSheetInfo DefaultPvSheetInfo();
// The reset record: A4, white, rectangles, no labels, everything else 0.
TmcSheetInfo ResetPvSheetInfo();

// A label position: down-index Row, across-index Col (0-based).
struct TmcLabelPos {
  int Row = 0;
  int Col = 0;
  bool operator==(const TmcLabelPos&) const = default;
};

struct TmcPvSheetGeometry {
  QRect Sheet;           // the drawn paper within the control
  double Scale = 0;      // pixels per millimetre
  bool Drawable = false; // the record can be drawn
};

class TmcPvSheetModel {
 public:
  TmcPvSheetModel();

  TmcSheetInfo Info;
  QImage Picture;  // face of picture-shaped labels
  TColor Background = 0xF0F0F0;  // the control's own colour

  long double LabelWidth() const { return Info.LabelWidth(); }
  long double LabelHeight() const { return Info.LabelHeight(); }
  void Reset();

  // The paper fitted into a control of the given size less 3 pixels for the shadow.
  TmcPvSheetGeometry Geometry(QSize control) const;
  // The box of the label at down-index row and across-index col.
  QRect LabelBox(const TmcPvSheetGeometry& g, int row, int col) const;
  // The label whose box holds the point (edges included): (row, col), rows scanned first.
  std::optional<TmcLabelPos> LabelAt(QSize control, QPoint point) const;
  // Stores a start position; true when it changed.
  bool SetStartPosition(int row, int col);

  void Paint(QPainter& p, QSize control) const;
};

}  // namespace mc
