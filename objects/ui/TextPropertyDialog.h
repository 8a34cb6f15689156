#pragma once
// The property dialog of text labels ("Text Property"), numbered labels and data fields:
// alignment, layout, transparency, auto size, wrapping, line interval, font and
// background; the numbered label adds its template, figures, start and increment, the
// data field its column.
#include <QtWidgets/QDialog>

#include "objects/MCLabel.h"
#include "objects/ui/DialogFields.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TfmTextProperty : public QDialog {
  Q_OBJECT
 public:
  enum TKind { tkText, tkFxLabel, tkField };
  // mode: the object's edit mode (the field list preselects the column only for emProperties).
  TfmTextProperty(TMCCustomLabel& object, TKind kind, int mode, QWidget* parent = nullptr);

  // The settings as the controls show them.
  TMCTextProperties Properties() const;
  TMCFxProperties FxProperties() const;
  QString ChosenField() const;
  // Writes the settings into the object (after the dialog was confirmed).
  void ApplyToObject();

  // The example line of the figures setting, e.g. "Serial NO., Ex) 001, 002, 003, ...".
  static QString SerialExample(int digits);
  // The token list entries and the token each one adds.
  static QStringList TokenItems();
  static QString TokenOf(const QString& item);

  // Controls, reachable for tests.
  QButtonGroup* Alignment = nullptr;
  QButtonGroup* Layout = nullptr;
  QCheckBox* TransparentBox = nullptr;
  QCheckBox* AutoSizeBox = nullptr;
  QButtonGroup* WrapKind = nullptr;
  QButtonGroup* WrapBase = nullptr;
  QDoubleSpinBox* RowDistEdit = nullptr;
  QComboBox* TokenList = nullptr;
  QPushButton* AddButton = nullptr;
  QLineEdit* TemplateEdit = nullptr;
  QSpinBox* DigitsEdit = nullptr;
  QLabel* DigitsCaption = nullptr;
  QLabel* Example = nullptr;
  QSpinBox* StartEdit = nullptr;
  QSpinBox* StepEdit = nullptr;
  QListWidget* Fields = nullptr;

  void ChooseBackground(const QColor& color);

 private:
  void UpdateDigitsVisibility();
  TMCCustomLabel& object_;
  TKind kind_;
  TMCFont font_;
  mc::TColor color_;
  // The controls of each settings field (the numbered label's only for its dialog).
  mc::TDialogFields<TMCTextProperties> fields_;
  mc::TDialogFields<TMCFxProperties> fxFields_;
};
