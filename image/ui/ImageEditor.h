#pragma once
// The picture editor "Image Modify" (TfmImage): a modal window over a copy of an image
// object's picture, with the commands of the operation table in its menus, regions drawn
// with the mouse, its own undo stack of files, zoom, status panels, "Save as File", and a
// result file that the object loads when the changes are applied. Also the value dialog
// "Get Value" (TfmLeadGetValue) and the dialog of commands with several values.
#include <QtCore/QPointer>
#include <QtGui/QPainterPath>
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "image/MCPicture.h"
#include "image/edit/ImageCommands.h"
#include "image/edit/ImageEditing.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QAction;
class QMenu;
class QTimer;

namespace mc::imaging {

// "Get Value": a caption, a scroll bar with a number box; OK only while the box holds a
// number, and only a number within minimum .. maximum is accepted.
class TfmLeadGetValue : public QDialog {
 public:
  TfmLeadGetValue(const QString& title, const QString& caption, int minimum, int maximum, int smallStep, int largeStep,
                  int initial, QWidget* parent = nullptr);
  int Value() const;
  // Shows what the value would do (a small picture for each value), under the scroll bar.
  void SetPreview(std::function<QImage(int)> preview);
  QLineEdit* Box() const { return box_; }
  QScrollBar* Bar() const { return bar_; }
  QPushButton* OkButton() const { return ok_; }
  void accept() override;

 private:
  QScrollBar* bar_;
  QLineEdit* box_;
  QPushButton* ok_;
  QLabel* preview_;
  std::function<QImage(int)> makePreview_;
  int min_, max_;
  void UpdatePreview();
};

// A small picture of what values would do (empty: no preview).
using TValuesPreview = std::function<QImage(const TValues&)>;
// Asks a command's values (the value dialog, the values dialog or the colour dialog), with a
// preview where one is given; nullopt when cancelled. Tests replace it.
using TAskImageValues = std::function<std::optional<TValues>(const TImageCommand&, const TValues& initial,
                                                             const TValuesPreview&, QWidget*)>;
TAskImageValues& AskImageValues();
// The file name for "Save as File" (suffix without dot, filter "caption|pattern|", the folder
// it starts in); empty when cancelled. Tests replace it.
using TChooseImageSaveFile =
    std::function<QString(const QString& suffix, const QString& filter, const QString& folder, QWidget*)>;
TChooseImageSaveFile& ChooseImageSaveFile();
// Runs the editor modally; tests replace it to drive the window.
using TRunImageEditor = std::function<int(QDialog&)>;
TRunImageEditor& RunImageEditor();

class TImageCanvas;

class TfmImage : public QDialog {
 public:
  // The editor on a copy of picture; undo files and the result go to tempFolder.
  TfmImage(const TMCPicture& picture, int startCommand, int undoLevel, const QString& tempFolder,
           QWidget* parent = nullptr);
  ~TfmImage() override;

  // Runs a command of the table (asking its values first); false when it was cancelled or
  // failed.
  bool RunCommand(int code);
  // The same with given values (no dialog).
  bool RunCommandWith(int code, const TValues& values);
  void Undo();
  void Cut();
  // Saves the image to the result file "$." + format in the temporary folder; false when
  // that fails.
  bool SaveResult();
  void SaveAsFile();

  void SetRegionKind(TRegionKind kind);
  void SetRegion(const QPainterPath& region);
  void CancelRegion();
  const QPainterPath& Region() const { return region_; }

  void ZoomPlus();
  void ZoomMinus();
  void SetZoom(int zoom);
  void AskZoom();
  int Zoom() const { return zoom_.Zoom; }

  const QImage& Image() const { return image_; }
  const TImageUndoStack& UndoStack() const { return *undo_; }
  QString SourceFormat() const { return sourceFormat_; }
  int StartCommand() const { return startCommand_; }
  bool Cancelled() const { return cancelled_; }
  bool Apply() const { return apply_; }
  bool Modified() const { return modified_; }
  QString ResultFile() const { return resultFile_; }
  QString StatusText(int panel) const;
  // Where "Save as File" starts (the program's image folder; the documents folder when empty).
  QString ImageFolder;

  // The hidden editor of the main window's turn commands: the command runs on the picture
  // and the result is saved at once. The result file, or empty with error set.
  static QString RunHidden(const TMCPicture& picture, int code, const QString& tempFolder, QString& error);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void CreateMenus();
  TValuesPreview PreviewOf(const TImageCommand& command) const;
  void SetImage(const QImage& image);
  void UpdateState();
  bool AskToClose();

  QImage image_;
  QString sourceFormat_;
  bool progressive_ = false;
  std::unique_ptr<TImageUndoStack> undo_;
  QString tempFolder_;
  int startCommand_;
  bool started_ = false;
  bool cancelled_ = false;
  bool apply_ = false;
  bool modified_ = false;
  bool closing_ = false;
  QString resultFile_;
  qint64 fileSize_ = -1;
  TImageZoom zoom_;
  TRegionKind regionKind_ = TRegionKind::None;
  QPainterPath region_;
  int frame_ = 0;  // 0 animated, 1 static, 2 without

  TImageCanvas* canvas_;
  QScrollArea* scroll_;
  QLabel* panels_[4];
  QAction* undoCmd_;
  QAction* cutCmd_;
  QAction* zoomPlusCmd_;
  QAction* zoomMinusCmd_;
  friend class TImageCanvas;
};

}  // namespace mc::imaging
