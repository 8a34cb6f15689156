/*
 * Edits an image object on a tab page that has a live preview, a button to replace the file and
 * three size-mode radio buttons, plus a JPEG tab that is present only while the dialog's picture
 * is a JPEG. The dialog works on its own copy, picture_: ChangeImageFile replaces that copy, and
 * ShowPicture then brings the tabs, the JPEG controls and the preview in line with it.
 * ChosenPicture and ChosenSizeMode read the controls back, and ApplyToObject hands both results to
 * the object in one call. RunOpenPictureDialog is the file picker used for the replacement.
 */
#include "objects/ui/ImagePropertyDialog.h"

#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <functional>

#include "base/Messages.h"

namespace {

// The preview panel: the picture sized by the dialog's size mode inside the panel.
class TImagePreview : public QWidget {
 public:
  // The preview keeps a reference to the dialog's picture and asks the mode callback on each
  // paint, so a repaint shows the current picture and the currently checked mode.
  TImagePreview(const TMCPicture& picture, std::function<int()> mode, QWidget* parent)
      : QWidget(parent), picture_(picture), mode_(std::move(mode)) {
    setObjectName(QStringLiteral("pnImage"));
    setMinimumSize(220, 180);
  }

 protected:
  // smOriginal draws at the picture's own size from the top left, and smProportion fits it while
  // keeping its aspect ratio (a 400 by 200 picture in the minimum 212 by 172 area becomes 212 by
  // 106); any other mode fills the area. The clip keeps a large original inside the border.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (picture_.IsNull()) return;
    const QRect area = rect().adjusted(4, 4, -4, -4);
    const int mode = mode_();
    QRect r = area;
    if (mode == smOriginal) {
      r = QRect(area.topLeft(), picture_.Size());
    } else if (mode == smProportion) {
      QSize s = picture_.Size();
      s.scale(area.size(), Qt::KeepAspectRatio);
      r = QRect(area.topLeft(), s);
    }
    p.setClipRect(area);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    picture_.Draw(p, r);
  }

 private:
  const TMCPicture& picture_;
  std::function<int()> mode_;
};

// Items are added in list order, so each entry's index is the option value it stands for.
QComboBox* Combo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  for (const char* item : items) box->addItem(QString::fromLatin1(item));
  return box;
}

}  // namespace

TfmImageProperty::TfmImageProperty(TMCImage& object, QWidget* parent)
    : QDialog(parent), object_(object), picture_(object.Picture()) {
  setObjectName(QStringLiteral("ImageProperty"));
  setWindowTitle(object.KindCaption + QStringLiteral(" property"));
  auto* main = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  main->addWidget(Pages);

  auto* imagePage = new QWidget(Pages);
  auto* imageLayout = new QVBoxLayout(imagePage);
  SizeModes = new QButtonGroup(this);
  // The mode is read at paint time through ChosenSizeMode; the idClicked connection below triggers
  // the repaint.
  Preview = new TImagePreview(picture_, [this] { return ChosenSizeMode(); }, imagePage);
  imageLayout->addWidget(Preview, 1);
  ChangeButton = new QPushButton(QStringLiteral("Change Image File..."), imagePage);
  imageLayout->addWidget(ChangeButton);
  auto* modeBox = new QGroupBox(QStringLiteral("Size"), imagePage);
  auto* modeLayout = new QVBoxLayout(modeBox);
  const char* captions[] = {"Adjust to the original size", "Adjust to the proportion of the original",
                            "Adjust to the object area size"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(QString::fromLatin1(captions[i]), modeBox);
    SizeModes->addButton(b, i);
    modeLayout->addWidget(b);
  }
  // A stored mode outside 0..2 checks the nearest button.
  if (QAbstractButton* b = SizeModes->button(std::clamp<int>(object.SizeMode(), 0, 2))) b->setChecked(true);
  imageLayout->addWidget(modeBox);
  Pages->addTab(imagePage, QStringLiteral("Image"));

  // The JPEG page is a tab only for a JPEG picture; out of the tabs it stays hidden in the
  // dialog, never drawn over the picture or the tab header.
  JpegPage = new QWidget(this);
  JpegPage->hide();
  auto* form = new QFormLayout(JpegPage);
  // The combo indexes map directly to the TJpegOptions fields PixelFormat, Scale and Performance;
  // on the colour-space list, index 1 means Grayscale.
  PixelFormatBox = Combo(JpegPage, "cbPixelFormat", {"24 bit", "8 bit"});
  ScaleBox = Combo(JpegPage, "cbScale", {"1:1", "1:2", "1:4", "1:8"});
  ColorSpaceBox = Combo(JpegPage, "cbColorSpace", {"Couleur", "Monochrome"});
  PerformanceBox = Combo(JpegPage, "cbPerformance", {"Quality", "Speed"});
  ProgressiveBox = new QCheckBox(QStringLiteral("Progressive JPEG"), JpegPage);
  form->addRow(QStringLiteral("Pixel Format"), PixelFormatBox);
  form->addRow(QStringLiteral("Scale"), ScaleBox);
  form->addRow(QStringLiteral("Color Space"), ColorSpaceBox);
  form->addRow(QStringLiteral("Performance"), PerformanceBox);
  form->addRow(ProgressiveBox);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  main->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ChangeButton, &QPushButton::clicked, this, &TfmImageProperty::BrowseImageFile);
  connect(SizeModes, &QButtonGroup::idClicked, Preview, qOverload<>(&QWidget::update));
  // Called last, once every control exists, to add the JPEG tab if needed and fill it.
  ShowPicture();
}

// Tab membership is taken from indexOf, so repeated calls add or remove the page only once.
// removeTab does not delete the page, so it is given back to the dialog and hidden, ready for a
// later JPEG.
void TfmImageProperty::ShowPicture() {
  const bool jpeg = picture_.Kind() == pkJPEG;
  const int at = Pages->indexOf(JpegPage);
  if (jpeg && at < 0) Pages->addTab(JpegPage, QStringLiteral("JPEG"));
  if (!jpeg && at >= 0) {
    Pages->removeTab(at);
    JpegPage->setParent(this);
    JpegPage->hide();
  }
  if (jpeg) {
    const TJpegOptions j = picture_.JpegOptions();
    PixelFormatBox->setCurrentIndex(j.PixelFormat);
    ScaleBox->setCurrentIndex(j.Scale);
    ColorSpaceBox->setCurrentIndex(j.Grayscale ? 1 : 0);
    PerformanceBox->setCurrentIndex(j.Performance);
    // Progressive display can be chosen only for a progressive file, and it shows as checked only
    // when it is both stored and possible.
    ProgressiveBox->setEnabled(picture_.JpegProgressive());
    ProgressiveBox->setChecked(j.ProgressiveDisplay && picture_.JpegProgressive());
  }
  Preview->update();
}

// On failure the error is reported and the current picture stays; on success the tabs and preview
// are brought in line with the new picture.
bool TfmImageProperty::ChangeImageFile(const QString& fileName) {
  TMCPicture::TLoad load = TMCPicture::FromFile(fileName);
  if (!load.Ok()) {
    mc::Messages().Error(load.Error);
    return false;
  }
  picture_ = load.Picture;
  ShowPicture();
  return true;
}

void TfmImageProperty::BrowseImageFile() {
  TPictureFileRequest request;
  // Clip-art objects start in the clip-art folder; an empty folder leaves the starting place to
  // QFileDialog.
  request.StartFolder = object_.ClipArt() ? TMCImage::ClipArtFolder : QString();
  if (RunOpenPictureDialog(request, this)) ChangeImageFile(request.FileName);
}

// For a JPEG, the options are rebuilt from a fresh TJpegOptions filled from the controls; max(0,
// ...) turns the -1 of a list with no current entry into 0. Other kinds are returned unchanged.
TMCPicture TfmImageProperty::ChosenPicture() const {
  TMCPicture p = picture_;
  if (p.Kind() == pkJPEG) {
    TJpegOptions j;
    j.PixelFormat = static_cast<std::uint8_t>(std::max(0, PixelFormatBox->currentIndex()));
    j.Scale = static_cast<std::uint8_t>(std::max(0, ScaleBox->currentIndex()));
    j.Grayscale = ColorSpaceBox->currentIndex() == 1;
    j.Performance = static_cast<std::uint8_t>(std::max(0, PerformanceBox->currentIndex()));
    j.ProgressiveDisplay = ProgressiveBox->isEnabled() && ProgressiveBox->isChecked();
    p.SetJpegOptions(j);
  }
  return p;
}

std::int32_t TfmImageProperty::ChosenSizeMode() const {
  const int id = SizeModes->checkedId();
  // With no button checked (-1), the object's stored mode is kept.
  return id < 0 ? object_.SizeMode() : id;
}

void TfmImageProperty::ApplyToObject() { object_.ApplyProperties(ChosenPicture(), ChosenSizeMode()); }

bool RunOpenPictureDialog(TPictureFileRequest& request, QWidget* parent) {
  const QString file =
      QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), request.StartFolder, mc::PictureFileFilter());
  request.FileName = file;
  // An empty name means the dialog was cancelled; request.FileName is overwritten either way.
  return !file.isEmpty();
}
