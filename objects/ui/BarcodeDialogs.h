#pragma once
// The property dialogs of the barcode objects: "Barcode Property" (linear barcodes), the postal
// barcode's dialog and the 2D barcode's dialog with one page per symbol kind. Each edits a copy
// of the object's settings and writes it back with ApplyToObject once confirmed.
#include <QtWidgets/QDialog>

#include "objects/MCBarcode.h"
#include "objects/ui/DialogFields.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// Registers the three dialogs with the editor registry.
void RegisterBarcodeEditors();

class TfmBarcodeProperty : public QDialog {
  Q_OBJECT
 public:
  TfmBarcodeProperty(TMCBarcode& object, int mode, QWidget* parent = nullptr);

  // The settings as the controls show them.
  TMCBarcodeSettings Settings() const;
  // Writes them into the object and renders; false when the text gives no symbol.
  bool ApplyToObject();
  // Why the preview shows no symbol (empty when it shows one).
  QString PreviewError() const { return previewError_; }
  void ChooseBackColor(mc::TColor c);
  void ChooseBarColor(mc::TColor c);
  void ChooseFont(const TMCFont& font);

  QComboBox* SymbologyBox = nullptr;
  QLineEdit* TextEdit = nullptr;
  QCheckBox* ShowTextBox = nullptr;
  QCheckBox* TransparentBox = nullptr;
  QCheckBox* StartStopBox = nullptr;
  QComboBox* AngleBox = nullptr;
  QPushButton* BackColorButton = nullptr;
  QPushButton* BarColorButton = nullptr;
  QPushButton* FontButton = nullptr;
  QRadioButton* DirectInput = nullptr;
  QRadioButton* FieldConnect = nullptr;
  QRadioButton* SerialNo = nullptr;
  QComboBox* FieldBox = nullptr;
  QLineEdit* PrefixEdit = nullptr;
  QLineEdit* SuffixEdit = nullptr;
  QDoubleSpinBox* StartEdit = nullptr;
  QDoubleSpinBox* EndEdit = nullptr;
  QDoubleSpinBox* StepEdit = nullptr;
  QSpinBox* WidthEdit = nullptr;
  QCheckBox* PaddingBox = nullptr;
  QLabel* Preview = nullptr;

 private:
  void UpdatePreview();
  void SourceChanged();
  TMCBarcode& object_;
  TMCBarcodeSettings shown_;
  // The controls of each setting.
  mc::TDialogFields<TMCBarcodeSettings> fields_;
  QString previewError_;
};

class TfmZipBarcodeProperty : public QDialog {
  Q_OBJECT
 public:
  TfmZipBarcodeProperty(TMCZipBarcode& object, QWidget* parent = nullptr);
  void ApplyToObject();
  void ChooseBackColor(mc::TColor c) { back_ = c; }
  void ChooseBarColor(mc::TColor c) { bar_ = c; }

  QLineEdit* ContentEdit = nullptr;  // "999-999"
  QRadioButton* DirectInput = nullptr;
  QRadioButton* FieldConnect = nullptr;
  QComboBox* FieldBox = nullptr;
  QPushButton* BackColorButton = nullptr;
  QPushButton* BarColorButton = nullptr;
  QCheckBox* TransparentBox = nullptr;

 private:
  TMCZipBarcode& object_;
  mc::TColor back_, bar_;
};

class Tfm2DBarcodeProperty : public QDialog {
  Q_OBJECT
 public:
  Tfm2DBarcodeProperty(TMC2DBarcode& object, int mode, QWidget* parent = nullptr);

  TMC2DSettings Settings() const;
  void ApplyToObject();
  // OK: an empty content shows "Data Set" and keeps the dialog open.
  void accept() override;

  QTabWidget* Pages = nullptr;  // "PDF417", "Macro PDF417", "Datamatrix", "Maxicode"
  QPlainTextEdit* Content[4] = {};
  QCheckBox* FitSize[4] = {};
  QRadioButton* DirectInput = nullptr;
  QRadioButton* FieldConnect = nullptr;
  QComboBox* FieldBox = nullptr;
  // PDF417
  QComboBox* PdfMode = nullptr;
  QSpinBox* PdfECLevel = nullptr;
  QCheckBox* PdfTruncated = nullptr;
  QSpinBox* PdfRows = nullptr;
  QSpinBox* PdfColumns = nullptr;
  QSpinBox* PdfModuleWidth = nullptr;
  QSpinBox* PdfModuleHeight = nullptr;
  // MicroPDF417
  QComboBox* MicroMode = nullptr;
  QComboBox* MicroFormat = nullptr;
  QSpinBox* MicroModuleWidth = nullptr;
  QSpinBox* MicroModuleHeight = nullptr;
  // Data Matrix
  QCheckBox* DmTilde = nullptr;
  QComboBox* DmEncoding = nullptr;
  QComboBox* DmFormat = nullptr;
  QSpinBox* DmPixelsDot = nullptr;
  QSpinBox* DmMargin = nullptr;
  // MaxiCode
  QSpinBox* MaxiMode = nullptr;
  QSpinBox* MaxiResolution = nullptr;
  QSpinBox* MaxiCount = nullptr;
  QSpinBox* MaxiPosition = nullptr;
  QLineEdit* MaxiCountry = nullptr;
  QLineEdit* MaxiZip = nullptr;
  QLineEdit* MaxiService = nullptr;
  QCheckBox* MaxiTilde = nullptr;

 private:
  TMC2DBarcode& object_;
  TMC2DSettings base_;
  // The controls of each kind's options.
  mc::TDialogFields<TMC2DSettings> fields_;
};
