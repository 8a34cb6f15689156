#pragma once
// "Wordart Property": caption, style (line or circle), font, angle and alignment or
// rotation, direction and guide, flat and stepped shadow.
#include <QtWidgets/QDialog>

#include "objects/MCWordArt.h"
#include "objects/ui/DialogFields.h"

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QSlider;
class QSpinBox;

class TfmWordArtProperty : public QDialog {
  Q_OBJECT
 public:
  explicit TfmWordArtProperty(TMCWordArt& object, QWidget* parent = nullptr);

  TMCWordArtProperties Properties() const;
  void ApplyToObject() { object_.ApplyWordArtProperties(Properties()); }

  QLineEdit* CaptionEdit = nullptr;
  QButtonGroup* Style = nullptr;
  QGroupBox* NormalBox = nullptr;
  QGroupBox* CircleBox = nullptr;
  QSlider* AngleSlider = nullptr;
  QSpinBox* AngleEdit = nullptr;
  QButtonGroup* Alignment = nullptr;
  QSlider* RotateSlider = nullptr;
  QSpinBox* RotateEdit = nullptr;
  QButtonGroup* Direction = nullptr;
  QCheckBox* GuideBox = nullptr;
  QCheckBox* ShadowBox = nullptr;
  QSpinBox* ShadowAngleEdit = nullptr;
  QDoubleSpinBox* ShadowDistanceEdit = nullptr;
  QCheckBox* Shadow3DBox = nullptr;
  QSpinBox* StepsEdit = nullptr;

 private:
  void UpdateStyle();
  TMCWordArt& object_;
  TMCFont font_;
  mc::TColor shadowColor_;
  mc::TColor shadow3DColor_;
  // The controls of each settings field.
  mc::TDialogFields<TMCWordArtProperties> fields_;
};
