#pragma once
// "Environment Options": undo depths and the default label sheet ("Edit"), clipping,
// image print mode and label outline ("Print/Preview"), and the default document folders
// and the ANSI code page of texts ("File Path"). OK writes the values through TEnvironment, only when something changed.
#include <QtWidgets/QDialog>
#include <optional>

#include "base/Environment.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace mc {

class TfrmEnvSet : public QDialog {
  Q_OBJECT
 public:
  // Filled from env (the base folder from the settings); env receives the values on OK.
  explicit TfrmEnvSet(TEnvironment& env, QWidget* parent = nullptr);

  // The catalog names of the sheet on the design screen; nullopt while no sheet is shown
  // (then "Specify the current label as the default" is disabled).
  void SetCurrentSheet(const std::optional<TSheetNames>& sheet);

  // After OK: whether anything was changed and written. The caller then applies the
  // clipping flags, outline, undo depth and text border to its windows and designer.
  bool Changed() const { return changed_; }
  bool Saved() const { return saved_; }

  // Controls, for the caller and for tests.
  QTabWidget* Pages() const { return pages_; }
  QSpinBox* DesignUndo() const { return seDesignUndo_; }
  QSpinBox* ImageUndo() const { return seImageUndo_; }
  QLabel* DefaultLabel() const { return lbDefaultLabel_; }
  QPushButton* NoDefaultButton() const { return btnNoDefault_; }
  QPushButton* CurrentDefaultButton() const { return btnCurrentDefault_; }
  QCheckBox* Clipping() const { return cbClipping_; }
  QCheckBox* ClippingInner() const { return cbInner_; }
  QCheckBox* ClippingOuter() const { return cbOuter_; }
  QRadioButton* DirectMode() const { return rbDirect_; }
  QRadioButton* CompatibleMode() const { return rbCompatible_; }
  QDoubleSpinBox* LineWidth() const { return seLineWidth_; }
  QPushButton* LineColorPanel() const { return pnLineColor_; }
  QLineEdit* DataPath() const { return edDataPath_; }
  QLineEdit* DesignPath() const { return edDesignPath_; }
  QLineEdit* AddressPath() const { return edAddressPath_; }
  QPushButton* DefaultPathsButton() const { return btnDefaultPaths_; }
  QComboBox* CodePage() const { return cbCodePage_; }  // "ANSI Code Page :" (setting "AnsiCodePage")
  QPushButton* OkButton() const { return btnOk_; }
  QPushButton* CancelButton() const { return btnCancel_; }

  // Sets the outline colour as if chosen in the colour chooser.
  void SetLineColor(int color);

 private:
  void BuildEditPage();
  void BuildPrintPage();
  void BuildPathPage();
  void Fill();
  void MarkChanged();
  void ShowDefaultSheet();
  void UpdateClippingControls();
  void ChooseLineColor();
  void ChooseFolder(QLineEdit* edit);
  void Confirm();

  TEnvironment& env_;
  TSheetNames sheet_;
  std::optional<TSheetNames> current_;
  int lineColor_ = 0;
  int textBorderColor_ = 0;
  double lineWidth_ = 0.0;  // the stored width, kept exactly until the user edits it
  bool lineWidthEdited_ = false;
  bool filling_ = false;
  bool changed_ = false;
  bool saved_ = false;

  QTabWidget* pages_;
  // Edit
  QSpinBox* seDesignUndo_;
  QSpinBox* seImageUndo_;
  QLabel* lbDefaultLabel_;
  QPushButton* btnNoDefault_;
  QPushButton* btnCurrentDefault_;
  QCheckBox* cbTextBorder_;
  QSpinBox* seTextBorderLength_;
  QCheckBox* cbScreenClipping_;
  // Print/Preview
  QCheckBox* cbClipping_;
  QCheckBox* cbInner_;
  QCheckBox* cbOuter_;
  QRadioButton* rbDirect_;
  QRadioButton* rbCompatible_;
  QDoubleSpinBox* seLineWidth_;
  QPushButton* pnLineColor_;
  // File Path
  QLineEdit* edDataPath_;
  QLineEdit* edDesignPath_;
  QLineEdit* edAddressPath_;
  QLineEdit* edBasePath_;
  QPushButton* btnDefaultPaths_;
  QComboBox* cbCodePage_;

  QPushButton* btnOk_;
  QPushButton* btnCancel_;
};

}  // namespace mc
