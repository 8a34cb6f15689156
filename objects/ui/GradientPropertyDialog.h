// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The gradient rectangle's dialog: start and end colours, direction, number of bands,
// and the frame ("Frame", its colour and width).
#include <QtWidgets/QDialog>

#include "objects/MCShapes.h"

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

class TfmGradientProperty : public QDialog {
  Q_OBJECT
 public:
  explicit TfmGradientProperty(TMCGradRect& object, QWidget* parent = nullptr);

  // Writes the settings into the object (after the dialog was confirmed).
  void ApplyToObject();

  void ChooseStartColor(const QColor& color);
  void ChooseEndColor(const QColor& color);
  void ChooseFrameColor(const QColor& color);
  mc::TColor StartColor() const { return startColor_; }
  mc::TColor EndColor() const { return endColor_; }
  mc::TColor FrameColor() const { return frameColor_; }

  // Controls, reachable for tests.
  QPushButton* StartColorButton = nullptr;
  QPushButton* EndColorButton = nullptr;
  QButtonGroup* Direction = nullptr;  // ids are the TGradDirection values
  QSpinBox* PrecisionEdit = nullptr;
  QCheckBox* FrameBox = nullptr;
  QPushButton* FrameColorButton = nullptr;
  QDoubleSpinBox* FrameWidthEdit = nullptr;

 private:
  void UpdateControls();
  TMCGradRect& object_;
  mc::TColor startColor_;
  mc::TColor endColor_;
  mc::TColor frameColor_;
  double shownWidth_ = 0;
  int shownPrecision_ = 0;
};
