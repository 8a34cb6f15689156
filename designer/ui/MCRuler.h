// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// TMCRuler: the scale beside the design surface, in millimetres (numbered in centimetres)
// or inches (ticks every tenth), at the designer's zoom, shifted by the designer's scroll
// position, with a blue line marking the pointer.
//
// The scale's zero lies Indent pixels from the ruler's start; a tick at unit count u lies
// at Indent + Round(s x u) - Scroll, s being one millimetre or one tenth of an inch in
// pixels at the zoom. The zoom chooses one of three tick densities (ScaleTicks).
#include <QtWidgets/QWidget>
#include <vector>

#include "objects/MCObjectTypes.h"

class TmcDesigner;

enum TRulerKind : std::uint8_t { rkTop = 0, rkLeft = 1 };

class TMCRuler : public QWidget {
  Q_OBJECT
 public:
  // A free ruler: 200 x 20 pixels, 8-point font, top kind, millimetres, zoom 100.
  explicit TMCRuler(QWidget* parent = nullptr);
  // A ruler that follows a designer: its zoom, unit and scroll position whenever they
  // change, and the pointer on the design. Horizontal is the top ruler (the objects are
  // named "TopRuler" and "LeftRuler").
  TMCRuler(TmcDesigner* designer, Qt::Orientation orientation, QWidget* parent = nullptr);

  int Zoom() const { return zoom_; }
  void SetZoom(int zoom);
  TRulerKind RulerKind() const { return kind_; }
  // A left ruler wider than 20 pixels (or a top ruler going back) exchanges width and height.
  void SetRulerKind(TRulerKind kind);
  TRulerUnit RulerUnit() const { return unit_; }
  void SetRulerUnit(TRulerUnit unit);
  int Indent() const { return indent_; }
  void SetIndent(int indent);
  int Scroll() const { return scroll_; }
  void SetScroll(int scroll);
  // The resolution the scale is drawn at (the program's screen resolution by default).
  int PixelsPerInch() const { return ppi_; }
  void SetPixelsPerInch(int ppi);

  // Marks the pointer at p designer client pixels (the line is drawn at Indent + p). The
  // same position again or a negative one changes nothing.
  void MarkPosition(int p);
  // The marked position, -1 for none.
  int MarkedPosition() const { return mark_; }

  // One tick of the scale: its position along the ruler, where it starts across the ruler
  // (5 long, 8 medium, 12 short; it runs to the far edge) and its number (-1: none).
  struct TTick {
    int Pos = 0;
    int Start = 12;
    int Number = -1;
    bool operator==(const TTick&) const = default;
  };
  // Every tick that lies from indent up to (not including) length.
  static std::vector<TTick> ScaleTicks(int zoom, TRulerUnit unit, int ppi, int indent, int scroll, int length);
  std::vector<TTick> Ticks() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int Length() const { return kind_ == rkTop ? width() : height(); }
  void FollowDesigner();
  TmcDesigner* designer_ = nullptr;
  int zoom_ = 100;
  TRulerKind kind_ = rkTop;
  TRulerUnit unit_ = ruMM;
  int indent_ = 0;
  int scroll_ = 0;
  int ppi_ = 96;
  int mark_ = -1;
};
