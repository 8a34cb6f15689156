#pragma once
// "Line Property": the dialog of lines, arrows, rectangles, rounded rectangles and
// ellipses: fill colour and pattern (or a clear fill), line colour, type and width,
// "Equal to Fill Color", the corner radii of rectangles and the arrowheads of lines.
#include <QtWidgets/QDialog>

#include "objects/MCShapes.h"
#include "objects/ui/DialogFields.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;

class TfmShapeProperty : public QDialog {
  Q_OBJECT
 public:
  explicit TfmShapeProperty(TMCShape& object, QWidget* parent = nullptr);

  // The settings as the controls show them.
  TMCShapeProperties Properties() const;
  // Writes the settings into the object (after the dialog was confirmed).
  void ApplyToObject() { object_.ApplyShapeProperties(Properties()); }

  // What the colour buttons do once a colour is picked.
  void ChooseFillColor(const QColor& color);
  void ChooseLineColor(const QColor& color);

  // The arrowhead styles the lists offer, in list order.
  static const std::uint8_t kArrowStyles[4];

  // Controls, reachable for tests.
  QComboBox* FillPattern = nullptr;  // solid, horizontal, vertical, the diagonals and crosses
  QCheckBox* TransparentBox = nullptr;
  QPushButton* FillColorButton = nullptr;
  QPushButton* LineColorButton = nullptr;
  QComboBox* LineType = nullptr;  // the pen styles in record order
  QDoubleSpinBox* LineWidthEdit = nullptr;
  QCheckBox* EqualToFillBox = nullptr;
  QGroupBox* CornerBox = nullptr;
  QDoubleSpinBox* RoundWidthEdit = nullptr;
  QDoubleSpinBox* RoundHeightEdit = nullptr;
  QGroupBox* ArrowBox = nullptr;
  QComboBox* StartStyle = nullptr;
  QDoubleSpinBox* StartSizeEdit = nullptr;
  QComboBox* EndStyle = nullptr;
  QDoubleSpinBox* EndSizeEdit = nullptr;

 private:
  void UpdateControls();
  TMCShape& object_;
  TMCShapeProperties start_;
  // The controls of each settings field.
  mc::TDialogFields<TMCShapeProperties> fields_;
  mc::TColor fillColor_;
  mc::TColor lineColor_;
};
