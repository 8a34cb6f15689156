#pragma once
// Word art: one line of text drawn rotated on a straight baseline, or set character by
// character around a circle, with an optional flat or stepped shadow. The layout is a
// free function so that printed pages draw it by the same rules at their resolution.
#include <QtGui/QPolygon>
#include <functional>
#include <vector>

#include "objects/MCLabel.h"
#include "page/mcWordArtLayout.h"

class QFontMetrics;


// The settings of the "Wordart Property" dialog: the word art attributes with the
// caption, the font and the alignment.
struct TMCWordArtProperties : TWordArtStyle {
  QString Caption;
  TMCFont Font;
  TAlignment Alignment = taLeftJustify;
};

class TMCWordArt : public TMCCustomLabel {
 public:
  TMCWordArt();
  // Every mode opens the dialog and answers its result.
  bool Edit(int mode) override;

  TWordArtStyle Art;
  // Repaints after a change of Art.
  void Changed() { Repaint(); }

  // Art with the caption and the font colour.
  TWordArtSpec ArtStyle() const;
  // The layout in a w x h rectangle at the current zoom.
  TWordArtLayout Layout(int w, int h) const;

  TMCWordArtProperties WordArtProperties() const;
  void ApplyWordArtProperties(const TMCWordArtProperties& properties);

  bool HitTest(int x, int y) const override;
  void FitToLabel() override;
  void CenterOnLabel() override;
  // The size is the drawing box; it never follows the text.
  void AdjustBounds() override {}
  // Records one label word art over the object's rectangle in the object's font; the
  // page object lays it out with LayoutWordArt at the page's resolution.
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY) override;
  // The screen shows what prints (the guides are the design view's).
  void RecordView(TmcCanvas& canvas) override { TMCGraphic::RecordView(canvas); }
};
