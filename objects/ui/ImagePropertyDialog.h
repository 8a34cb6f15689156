// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// "Image Property": the picture in a preview sized as the object would be, the file it can be
// replaced from, the size mode and, for JPEG pictures only, the JPEG page with the five
// display options.
#include <QtWidgets/QDialog>

#include "objects/MCImage.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QWidget;

class TfmImageProperty : public QDialog {
  Q_OBJECT
 public:
  explicit TfmImageProperty(TMCImage& object, QWidget* parent = nullptr);

  // Replaces the dialog's picture from a file; false (after the error box) when it cannot be read.
  bool ChangeImageFile(const QString& fileName);
  // The picture with the JPEG options of the page applied.
  TMCPicture ChosenPicture() const;
  std::int32_t ChosenSizeMode() const;
  // Writes the settings into the object (after the dialog was confirmed).
  void ApplyToObject();

  // Controls, reachable for tests.
  QTabWidget* Pages = nullptr;
  QWidget* Preview = nullptr;
  QPushButton* ChangeButton = nullptr;
  QButtonGroup* SizeModes = nullptr;  // ids are the size modes
  QWidget* JpegPage = nullptr;
  QComboBox* PixelFormatBox = nullptr;
  QComboBox* ScaleBox = nullptr;
  QComboBox* ColorSpaceBox = nullptr;
  QComboBox* PerformanceBox = nullptr;
  QCheckBox* ProgressiveBox = nullptr;

 private:
  void BrowseImageFile();
  void ShowPicture();
  TMCImage& object_;
  TMCPicture picture_;
};

// The open-picture dialog: answers the chosen file in request (empty when cancelled).
bool RunOpenPictureDialog(TPictureFileRequest& request, QWidget* parent);
