/*
 * Runs the picture editor dialog and its helper dialogs. TfmImage holds the working image, the
 * region, the zoom and an undo stack. Image menu actions call RunCommand, which asks for values
 * through the replaceable AskImageValues hook, pushes an undo point and applies RunImageCommand;
 * SetImage and UpdateState then refresh the status panels, the action states and the size of
 * TImageCanvas. The canvas draws the image at the zoom's scale and turns left-button drags into
 * regions, which it hands back through SetRegion. On close the user is asked whether to apply the
 * changes: a yes writes the image into the temporary folder through SaveResult, and RunHidden does
 * the same for a single command without showing any window.
 */
#include "image/ui/ImageEditor.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTimer>
#include <QtGui/QActionGroup>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QIntValidator>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "base/Folders.h"
#include "base/Messages.h"

namespace mc::imaging {

// --- "Get Value" -----------------------------------------------------------------------------

TfmLeadGetValue::TfmLeadGetValue(const QString& title, const QString& caption, int minimum, int maximum, int smallStep,
                                 int largeStep, int initial, QWidget* parent)
    : QDialog(parent), min_(minimum), max_(maximum) {
  setObjectName(QStringLiteral("fmLeadGetValue"));
  setWindowTitle(title.isEmpty() ? QStringLiteral("Get Value") : title);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(caption, this);
  label->setObjectName(QStringLiteral("lbCaption"));
  layout->addWidget(label);
  auto* row = new QHBoxLayout;
  bar_ = new QScrollBar(Qt::Horizontal, this);
  bar_->setObjectName(QStringLiteral("sbValue"));
  bar_->setRange(minimum, maximum);
  bar_->setSingleStep(smallStep);
  bar_->setPageStep(largeStep);
  bar_->setMinimumWidth(220);
  box_ = new QLineEdit(this);
  box_->setObjectName(QStringLiteral("edValue"));
  box_->setMaximumWidth(80);
  row->addWidget(bar_);
  row->addWidget(box_);
  layout->addLayout(row);
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("lbPreview"));
  preview_->setAlignment(Qt::AlignCenter);
  preview_->hide();
  layout->addWidget(preview_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfmLeadGetValue::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Rewrites the box only when its number differs, so typing "05" (value 5) is left as typed; the
  // text change then sets the same bar value, which emits nothing and ends the loop.
  connect(bar_, &QScrollBar::valueChanged, this, [this](int v) {
    if (box_->text().toInt() != v || box_->text().isEmpty()) box_->setText(QString::number(v));
    UpdatePreview();
  });
  // OK follows whether the text parses as an integer; an out-of-range number keeps OK enabled but
  // leaves the bar where it was, and accept then warns.
  connect(box_, &QLineEdit::textChanged, this, [this](const QString& text) {
    bool number = false;
    const int v = text.trimmed().toInt(&number);
    ok_->setEnabled(number);  // not empty, not "-" alone
    if (number && v >= min_ && v <= max_) bar_->setValue(v);
  });
  // setRange has already put the bar at minimum, so when initial equals minimum, setValue emits
  // nothing; setting the text here fills the box in either case.
  bar_->setValue(std::clamp(initial, minimum, maximum));
  box_->setText(QString::number(bar_->value()));
}

int TfmLeadGetValue::Value() const { return bar_->value(); }

// An empty function hides the preview label; a set one renders at once for the current value.
void TfmLeadGetValue::SetPreview(std::function<QImage(int)> preview) {
  makePreview_ = std::move(preview);
  preview_->setVisible(bool(makePreview_));
  UpdatePreview();
}

void TfmLeadGetValue::UpdatePreview() {
  // Runs on every bar change, so the preview callable is called once per value step.
  if (makePreview_) preview_->setPixmap(QPixmap::fromImage(makePreview_(bar_->value())));
}

// Parses the box itself rather than trusting the bar, which ignores out-of-range text; unparsable
// text closes nothing.
void TfmLeadGetValue::accept() {
  bool number = false;
  const int v = box_->text().trimmed().toInt(&number);
  if (!number) return;
  if (v < min_ || v > max_) {
    Messages().Warning(QStringLiteral("Enter a value between %1 and %2.").arg(min_).arg(max_));
    return;
  }
  // The bar takes the typed value so that Value() returns it after the dialog closes.
  bar_->setValue(v);
  QDialog::accept();
}

// --- the values dialog of commands with several values ---------------------------------------

namespace {

// The default modal runner behind RunImageEditor.
int ExecDialog(QDialog& d) { return d.exec(); }

std::optional<TValues> AskValuesDialog(const TImageCommand& c, const TValues& initial, const TValuesPreview& preview,
                                       QWidget* parent) {
  // A colour dialog yields a single RGB value: an empty initial list starts at white, and the
  // chosen colour is masked to its 24 RGB bits, which drops alpha.
  if (c.Dialog == TDialogKind::Color) {
    const int rgb = initial.empty() ? 0xFFFFFF : initial[0];
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(static_cast<QRgb>(rgb)), parent);
    if (!chosen.isValid()) return std::nullopt;
    return TValues{static_cast<int>(chosen.rgb() & 0xFFFFFF)};
  }
  // A single numeric value uses the slider dialog; initial must hold at least one element here.
  if (c.Values.size() == 1 && c.Values[0].Kind == TValueKind::Number) {
    const TValueSpec& s = c.Values[0];
    TfmLeadGetValue d(QString::fromUtf8(c.Title), QString::fromUtf8(s.Caption), s.Min, s.Max, s.SmallStep, s.LargeStep,
                      initial[0], parent);
    // The wrapper captures preview by reference, which stays valid because both it and d end with
    // this call.
    if (preview) d.SetPreview([&preview](int v) { return preview(TValues{v}); });
    if (RunImageEditor()(d) != QDialog::Accepted) return std::nullopt;
    return TValues{d.Value()};
  }
  // Several values: one row per spec, in order, and initial needs one entry per spec; each row
  // pushes a reader, so values() returns results in the order of c.Values.
  QDialog d(parent);
  d.setObjectName(QStringLiteral("fmImageValues"));
  d.setWindowTitle(QString::fromUtf8(c.Title));
  auto* form = new QFormLayout(&d);
  std::vector<std::function<int()>> read;
  for (size_t i = 0; i < c.Values.size(); ++i) {
    const TValueSpec& s = c.Values[i];
    const QString name = QStringLiteral("Value%1").arg(i);
    const QString caption = QString::fromUtf8(s.Caption);
    switch (s.Kind) {
      case TValueKind::Number: {
        auto* spin = new QSpinBox(&d);
        spin->setObjectName(name);
        spin->setRange(s.Min, s.Max);
        spin->setSingleStep(s.SmallStep);
        spin->setValue(initial[i]);
        form->addRow(caption, spin);
        read.push_back([spin] { return spin->value(); });
        break;
      }
      case TValueKind::Check: {
        auto* check = new QCheckBox(caption, &d);
        check->setObjectName(name);
        check->setChecked(initial[i] != 0);
        form->addRow(QString(), check);
        read.push_back([check] { return check->isChecked() ? 1 : 0; });
        break;
      }
      case TValueKind::Choice: {
        auto* combo = new QComboBox(&d);
        combo->setObjectName(name);
        // Choices is one '|'-separated list, and the stored value is the index of the chosen item.
        combo->addItems(QString::fromUtf8(s.Choices).split(QLatin1Char('|')));
        combo->setCurrentIndex(initial[i]);
        form->addRow(caption, combo);
        read.push_back([combo] { return combo->currentIndex(); });
        break;
      }
      case TValueKind::Color: {
        auto* button = new QPushButton(&d);
        button->setObjectName(name);
        // The colour lives in a shared int so the button's click handler, its painter and its
        // reader all see the same value after a pick.
        auto rgb = std::make_shared<int>(initial[i]);
        auto paint = [button, rgb] {
          button->setText(QColor::fromRgb(static_cast<QRgb>(*rgb)).name());
          button->setStyleSheet(
              QStringLiteral("background-color: %1").arg(QColor::fromRgb(static_cast<QRgb>(*rgb)).name()));
        };
        paint();
        // Each click opens a colour dialog; cancelling it leaves the colour as it was.
        QObject::connect(button, &QPushButton::clicked, &d, [&d, rgb, paint] {
          const QColor chosen = QColorDialog::getColor(QColor::fromRgb(static_cast<QRgb>(*rgb)), &d);
          if (chosen.isValid()) *rgb = static_cast<int>(chosen.rgb() & 0xFFFFFF);
          paint();
        });
        form->addRow(caption, button);
        read.push_back([rgb] { return *rgb; });
        break;
      }
    }
  }
  // Reads every widget at the moment it is called, so the result reflects the dialog's current
  // state each time.
  auto values = [&read] {
    TValues out;
    for (auto& r : read) out.push_back(r());
    return out;
  };
  if (preview) {
    auto* shown = new QLabel(&d);
    shown->setObjectName(QStringLiteral("lbPreview"));
    shown->setAlignment(Qt::AlignCenter);
    form->addRow(shown);
    auto update = [shown, &preview, values] { shown->setPixmap(QPixmap::fromImage(preview(values()))); };
    // Hooks every value widget so it redraws the preview. The colour button's clicked signal is
    // connected after its picker, and Qt calls slots in connection order, so the preview sees the
    // new colour. The OK/Cancel box is created after this scan, so its buttons are not hooked.
    for (QWidget* w : d.findChildren<QWidget*>()) {
      if (auto* spin = qobject_cast<QSpinBox*>(w)) QObject::connect(spin, &QSpinBox::valueChanged, &d, update);
      if (auto* check = qobject_cast<QCheckBox*>(w)) QObject::connect(check, &QCheckBox::toggled, &d, update);
      if (auto* combo = qobject_cast<QComboBox*>(w))
        QObject::connect(combo, &QComboBox::currentIndexChanged, &d, update);
      if (auto* button = qobject_cast<QPushButton*>(w)) QObject::connect(button, &QPushButton::clicked, &d, update);
    }
    // Draws the preview once for the initial values.
    update();
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  // Returns the values read only on acceptance; cancelling gives nullopt.
  if (RunImageEditor()(d) != QDialog::Accepted) return std::nullopt;
  return values();
}

QString DialogFilter(const QString& filter) {
  // Turns "description|pattern|" pairs into Qt's form by keeping each description: "Bitmaps
  // (*.bmp)|*.bmp|" gives "Bitmaps (*.bmp)", whose pattern in parentheses Qt reads. An odd
  // trailing part is dropped.
  const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
  return out.join(QStringLiteral(";;"));
}

struct TSaveKind {
  const char* Suffix;
  const char* Filter;
};

// Suffix and filter for the save dialog; any format not listed gets the bitmap pair.
TSaveKind SaveKindOf(const QString& format) {
  if (format == QLatin1String("JPG")) return {"jpg", "JPEG Image File (*.jpg)|*.jpg|"};
  if (format == QLatin1String("ICO")) return {"ico", "Icons (*.ico)|*.ico|"};
  if (format == QLatin1String("PNG")) return {"png", "PNG Image File (*.png)|*.png|"};
  if (format == QLatin1String("GIF")) return {"gif", "CompuServe GIF Image (*.gif)|*.gif|"};
  return {"bmp", "Bitmaps (*.bmp)|*.bmp|"};
}

// The format a saved file is written in: its extension's, else the picture's own.
QString FormatOfName(const QString& fileName, const QString& fallback) {
  // Case-insensitive through toUpper: "photo.jpeg" gives JPG and "icon.Ico" gives ICO, while
  // "a.gif" or a name without an extension falls back.
  const QString ext = QFileInfo(fileName).suffix().toUpper();
  if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG")) return QStringLiteral("JPG");
  if (ext == QLatin1String("BMP") || ext == QLatin1String("PNG") || ext == QLatin1String("ICO")) return ext;
  return fallback;
}

}  // namespace

// Each hook is a function-local static returned by reference, so assigning to it changes what
// every later call uses.
TAskImageValues& AskImageValues() {
  static TAskImageValues ask = AskValuesDialog;
  return ask;
}

TChooseImageSaveFile& ChooseImageSaveFile() {
  static TChooseImageSaveFile choose = [](const QString& suffix, const QString& filter, const QString& folder,
                                          QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Save as File"), folder, DialogFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the editor asks itself
    // An empty string means the user cancelled.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  return choose;
}

TRunImageEditor& RunImageEditor() {
  static TRunImageEditor run = ExecDialog;
  return run;
}

// --- the canvas ------------------------------------------------------------------------------

class TImageCanvas : public QWidget {
 public:
  // The canvas is a child of the editor and reads the editor's image, zoom, region and frame
  // directly.
  explicit TImageCanvas(TfmImage* editor) : QWidget(editor), editor_(editor) {
    setObjectName(QStringLiteral("ImageCanvas"));
    setMouseTracking(false);
    timer_ = new QTimer(this);
    // Every 120 ms the dash offset advances through 0..7, which moves the dashes of the region
    // outline.
    timer_->setInterval(120);
    connect(timer_, &QTimer::timeout, this, [this] {
      dash_ = (dash_ + 1) % 8;
      update();
    });
  }
  double Scale() const {
    // The scale follows the scroll area's viewport, so a fitted picture changes scale when the
    // window is resized.
    const QSize view = editor_->scroll_->viewport()->size();
    return editor_->zoom_.Scale(editor_->image_.size(), view);
  }
  void Relayout() {
    const double s = Scale();
    // The widget takes the image's scaled size, at least 1 x 1: 800 x 600 at 0.5 gives 400 x 300,
    // which the scroll area then scrolls or centres.
    resize(std::max(1, static_cast<int>(editor_->image_.width() * s)),
           std::max(1, static_cast<int>(editor_->image_.height() * s)));
    // The dash timer runs only with the animated frame (0) and a region, so the other frames cause
    // no timed repaints.
    if (editor_->frame_ == 0 && !editor_->region_.isEmpty())
      timer_->start();
    else
      timer_->stop();
    update();
  }
  QPoint ToPicture(QPoint p) const {
    const double s = Scale();
    // Converts widget points to picture pixels by dividing by the scale and clamping inside the
    // image: at scale 2, (101,51) becomes (50,25), and a point past the edge snaps to the last
    // pixel.
    return QPoint(std::clamp(static_cast<int>(p.x() / s), 0, std::max(0, editor_->image_.width() - 1)),
                  std::clamp(static_cast<int>(p.y() / s), 0, std::max(0, editor_->image_.height() - 1)));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const double s = Scale();
    // Smooths only when shrinking, so enlarged pixels stay as sharp blocks.
    p.setRenderHint(QPainter::SmoothPixmapTransform, s < 1.0);
    p.drawImage(QRectF(0, 0, editor_->image_.width() * s, editor_->image_.height() * s), editor_->image_);
    // During a drag, the drag shape is drawn instead of the stored region; frame 2 hides the
    // stored region but still shows a drag in progress.
    const QPainterPath shown = dragging_ ? drag_ : editor_->region_;
    if (shown.isEmpty() || (editor_->frame_ == 2 && !dragging_)) return;
    p.scale(s, s);
    // Width-0 pens are cosmetic, one device pixel wide at any scale; black dashes over solid white
    // stay visible on both light and dark pixels.
    QPen white(Qt::white, 0), black(Qt::black, 0, Qt::DashLine);
    black.setDashOffset(dash_);
    p.setPen(white);
    p.drawPath(shown);
    p.setPen(black);
    p.drawPath(shown);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Only the left button starts a drag, and only when a region kind other than None is chosen.
    if (e->button() != Qt::LeftButton || editor_->regionKind_ == TRegionKind::None) return;
    dragging_ = true;
    from_ = ToPicture(e->position().toPoint());
    points_ = QPolygon{from_};
    drag_ = QPainterPath();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Mouse tracking is off, so moves arrive only while a button is held; the dragging_ flag
    // further limits them to a left-button drag.
    if (!dragging_) return;
    const QPoint to = ToPicture(e->position().toPoint());
    points_ << to;
    // Rectangle kinds rebuild the shape from the press point and the current point; free hand
    // keeps every point visited as one polygon.
    drag_ = editor_->regionKind_ == TRegionKind::FreeHand ? MakeRegion(TRegionKind::FreeHand, {}, points_)
                                                          : MakeRegion(editor_->regionKind_, DragRect(from_, to));
    update();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!dragging_ || e->button() != Qt::LeftButton) return;
    // Adds the release point to the shape before handing it to SetRegion, which may still discard
    // it.
    mouseMoveEvent(e);
    dragging_ = false;
    editor_->SetRegion(drag_);
  }

 private:
  TfmImage* editor_;
  QTimer* timer_;
  int dash_ = 0;
  bool dragging_ = false;
  QPoint from_;
  // Every point of the current drag, used only by free-hand regions.
  QPolygon points_;
  QPainterPath drag_;
};

// --- the editor ------------------------------------------------------------------------------

TfmImage::TfmImage(const TMCPicture& picture, int startCommand, int undoLevel, const QString& tempFolder,
                   QWidget* parent)
    : QDialog(parent),
      sourceFormat_(SourceFormatOf(picture)),
      progressive_(picture.JpegProgressive()),
      undo_(std::make_unique<TImageUndoStack>(tempFolder, undoLevel)),
      tempFolder_(tempFolder),
      startCommand_(startCommand) {
  // Runs before EditableImage and NormalizedImage prepare image_.
  InitializeImaging();
  setObjectName(QStringLiteral("fmImage"));
  setWindowTitle(QStringLiteral("Image Modify"));
  resize(760, 560);
  image_ = NormalizedImage(EditableImage(picture));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("ImageScroll"));
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  canvas_ = new TImageCanvas(this);
  scroll_->setWidget(canvas_);
  // CreateMenus runs before the scroll area joins the layout, so the toolbar it adds lands above
  // the picture; undoCmd_ and the other actions must exist before UpdateState runs.
  CreateMenus();
  layout->addWidget(scroll_, 1);
  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar"));
  status->setSizeGripEnabled(false);
  for (int i = 0; i < 4; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    panels_[i]->setFrameShape(QFrame::StyledPanel);
    // The fourth panel, the region, takes the spare width.
    status->addWidget(panels_[i], i == 3 ? 1 : 0);
  }
  layout->addWidget(status);
  // Fills the panels and the action states once every widget exists.
  UpdateState();
}

TfmImage::~TfmImage() = default;

void TfmImage::CreateMenus() {
  auto* bar = new QMenuBar(this);
  layout()->setMenuBar(bar);
  // Helper that makes a named menu action with an optional shortcut, connected to slot.
  auto action = [this](QMenu* menu, const char* name, const QString& caption, auto slot, const QKeySequence& key = {}) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QMenu* file = bar->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("mnImgFile"));
  action(
      file, "ImgSaveAsCmd", QStringLiteral("Save as File"), [this] { SaveAsFile(); },
      QKeySequence(QStringLiteral("Ctrl+S")));
  file->addSeparator();
  action(file, "ImgCloseCmd", QStringLiteral("Close"), [this] { close(); });
  QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
  edit->setObjectName(QStringLiteral("mnImgEdit"));
  undoCmd_ = action(
      edit, "ImgUndoCmd", QStringLiteral("Undo"), [this] { Undo(); }, QKeySequence(QStringLiteral("Ctrl+Z")));
  undoCmd_->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
  cutCmd_ = action(edit, "ImgCmd1060", QStringLiteral("Cut"), [this] { Cut(); });
  cutCmd_->setIcon(QIcon::fromTheme(QStringLiteral("edit-cut")));

  QMenu* view = bar->addMenu(QStringLiteral("View"));
  view->setObjectName(QStringLiteral("mnImgView"));
  QMenu* select = view->addMenu(QStringLiteral("Select Region"));
  select->setObjectName(QStringLiteral("mnImgSelectRegion"));
  // The group makes the region kinds mutually exclusive, with None checked at the start.
  auto* kinds = new QActionGroup(this);
  const std::pair<const char*, TRegionKind> regionItems[] = {{"None", TRegionKind::None},
                                                             {"Rectangle", TRegionKind::Rectangle},
                                                             {"Ellipse", TRegionKind::Ellipse},
                                                             {"Round Rectangle", TRegionKind::RoundRect},
                                                             {"Free Hand", TRegionKind::FreeHand}};
  for (const auto& [caption, kind] : regionItems) {
    QAction* a = select->addAction(QLatin1String(caption));
    // Object names drop the spaces, for example ImgRegionRoundRectangle.
    a->setObjectName(QStringLiteral("ImgRegion") + QString::fromLatin1(caption).remove(QLatin1Char(' ')));
    a->setCheckable(true);
    a->setChecked(kind == TRegionKind::None);
    kinds->addAction(a);
    connect(a, &QAction::triggered, this, [this, kind = kind] { SetRegionKind(kind); });
  }
  action(
      view, "ImgCancelRegionCmd", QStringLiteral("Cancel Region"), [this] { CancelRegion(); },
      QKeySequence(QStringLiteral("Shift+Del")));
  QMenu* frame = view->addMenu(QStringLiteral("Frame"));
  frame->setObjectName(QStringLiteral("mnImgFrame"));
  auto* frames = new QActionGroup(this);
  const char* frameItems[] = {"Animated Frame", "Static Frame", "Without Frame"};
  // The index becomes frame_: 0 is animated, 1 static and 2 without a frame, which Relayout and
  // paintEvent test.
  for (int i = 0; i < 3; ++i) {
    QAction* a = frame->addAction(QLatin1String(frameItems[i]));
    a->setCheckable(true);
    a->setChecked(i == 0);
    frames->addAction(a);
    connect(a, &QAction::triggered, this, [this, i] {
      frame_ = i;
      canvas_->Relayout();
    });
  }
  view->addSeparator();
  QAction* real = action(view, "ImgRealSizeCmd", QStringLiteral("Real Size"), [this] { SetZoom(100); });
  real->setIcon(QIcon::fromTheme(QStringLiteral("zoom-original")));
  action(view, "ImgZoomCmd", QStringLiteral("Zoom In / Zoom Out..."), [this] { AskZoom(); });
  QAction* fit = action(view, "ImgFitCmd", QStringLiteral("Fit Image To Window"), [this] { SetZoom(0); });
  fit->setIcon(QIcon::fromTheme(QStringLiteral("zoom-fit-best")));

  // The image commands, in submenus of their kind.
  QMenu* image = bar->addMenu(QStringLiteral("Image"));
  image->setObjectName(QStringLiteral("mnImg"));
  struct TSub {
    const char* Name;
    const char* Caption;
    const char* Parent;
  };
  // A parent must come before its children, because each entry looks up its parent among the menus
  // already made; mnImgColor precedes mnImgHalftone for this reason.
  static const TSub kSubs[] = {{"mnImgFlip", "Flip", "mnImg"},
                               {"mnImgRotate", "Rotate", "mnImg"},
                               {"mnImgSize", "Size", "mnImg"},
                               {"mnImgEffect", "Effect", "mnImg"},
                               {"mnImgFilter", "Filter", "mnImg"},
                               {"mnImgColor", "Color", "mnImg"},
                               {"mnImgHalftone", "Halftone", "mnImgColor"},
                               {"mnImgHistogram", "Histogram", "mnImgColor"},
                               {"mnImgIntensity", "Intensity", "mnImgColor"}};
  QHash<QString, QMenu*> menus{{QStringLiteral("mnImg"), image}};
  for (const TSub& s : kSubs) {
    QMenu* m = menus.value(QLatin1String(s.Parent))->addMenu(QLatin1String(s.Caption));
    m->setObjectName(QLatin1String(s.Name));
    menus.insert(QLatin1String(s.Name), m);
  }
  for (const TImageCommand& c : ImageCommands()) {
    if (c.NeedsRegion) continue;  // Cut sits in the Edit menu
    // A command whose Menu names none of these menus goes straight into the Image menu.
    QMenu* m = menus.value(QLatin1String(c.Menu), image);
    const int code = c.Code;
    // The code is captured rather than the command, and RunCommand looks it up again.
    action(m, c.Name, QString::fromUtf8(c.Caption), [this, code] { RunCommand(code); });
  }

  auto* tools = new QToolBar(this);
  tools->setObjectName(QStringLiteral("ImageToolbar"));
  tools->addAction(undoCmd_);
  tools->addAction(cutCmd_);
  tools->addSeparator();
  zoomPlusCmd_ = tools->addAction(QIcon::fromTheme(QStringLiteral("zoom-in")), QStringLiteral("Zoom In(+30%)"));
  zoomPlusCmd_->setObjectName(QStringLiteral("ImgZoomPlusCmd"));
  connect(zoomPlusCmd_, &QAction::triggered, this, [this] { ZoomPlus(); });
  zoomMinusCmd_ = tools->addAction(QIcon::fromTheme(QStringLiteral("zoom-out")), QStringLiteral("Zoom Out(-30%)"));
  zoomMinusCmd_->setObjectName(QStringLiteral("ImgZoomMinusCmd"));
  connect(zoomMinusCmd_, &QAction::triggered, this, [this] { ZoomMinus(); });
  tools->addAction(real);
  tools->addAction(fit);
  // The toolbar joins the layout after the menu bar and before the scroll area is added.
  static_cast<QVBoxLayout*>(layout())->addWidget(tools);
}

// The region survives an edit unless the size changed and its bounding box no longer fits, for
// example after the picture shrinks below it.
void TfmImage::SetImage(const QImage& image) {
  const bool resized = image.size() != image_.size();
  image_ = image;
  if (resized && !region_.isEmpty() && !QRectF(image_.rect()).contains(region_.boundingRect()))
    region_ = QPainterPath();
  UpdateState();
}

// The single refresh point after any change: status texts, enabled actions and the canvas size are
// all derived from the current state.
void TfmImage::UpdateState() {
  panels_[0]->setText(StatusSize(image_));
  panels_[1]->setText(StatusDepth(image_));
  panels_[2]->setText(StatusFile(fileSize_));
  panels_[3]->setText(StatusRegion(region_));
  undoCmd_->setEnabled(!undo_->IsEmpty());
  cutCmd_->setEnabled(!region_.isEmpty());
  zoomPlusCmd_->setEnabled(zoom_.PlusEnabled());
  zoomMinusCmd_->setEnabled(zoom_.MinusEnabled());
  canvas_->Relayout();
}

// Panels count from 1, and out-of-range numbers are clamped, so 0 reads panel 1 and 9 reads panel
// 4.
QString TfmImage::StatusText(int panel) const { return panels_[std::clamp(panel, 1, 4) - 1]->text(); }

bool TfmImage::RunCommand(int code) {
  const TImageCommand* c = FindImageCommand(code);
  if (!c) return false;
  // A region command always means Cut, which needs no values.
  if (c->NeedsRegion) {
    Cut();
    return true;
  }
  cancelled_ = false;
  // The values start from the part of the region inside the image, or from the whole picture when
  // there is no region.
  const QSize work =
      region_.isEmpty() ? image_.size() : (region_.boundingRect().toAlignedRect() & image_.rect()).size();
  TValues values = InitialValues(*c, work);
  if (c->Dialog != TDialogKind::None) {
    const std::optional<TValues> chosen = AskImageValues()(*c, values, PreviewOf(*c), this);
    // Records the cancel so that the start command in showEvent can close the editor.
    if (!chosen) {
      cancelled_ = true;
      return false;
    }
    values = *chosen;
  }
  return RunCommandWith(code, values);
}

TValuesPreview TfmImage::PreviewOf(const TImageCommand& command) const {
  // Commands that change the size take their values in the picture's pixels: no preview.
  if (command.ChangesSize || image_.isNull()) return {};
  // Works on the same rectangle the command would, cut out so that the preview stays small.
  const QRect bounds = region_.isEmpty() ? image_.rect() : region_.boundingRect().toAlignedRect() & image_.rect();
  const QImage work = image_.copy(bounds);
  // Shrinks the area to fit 200 x 150, keeping its aspect: a 1000 x 600 area becomes 200 x 120,
  // and smaller areas are used as they are.
  const QImage small = work.width() > 200 || work.height() > 150
                           ? work.scaled(200, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : work;
  // Through a region, the preview shows the region's rectangle with the effect inside the region.
  QPainterPath shape;
  if (!region_.isEmpty()) {
    // QTransform applies the last operation first: points are shifted by -bounds and then scaled,
    // so with bounds at (100,50) and a scale of 0.2 the region point (600,350) maps to (100,60).
    QTransform to;
    to.scale(static_cast<double>(small.width()) / work.width(), static_cast<double>(small.height()) / work.height());
    to.translate(-bounds.x(), -bounds.y());
    shape = to.map(region_);
  }
  // Each call reruns the command on the small copy; a failed run shows the copy unchanged.
  return [&command, small, shape](const TValues& values) {
    const TRunResult r = RunImageCommand(command, small, values, shape);
    return r.Ok() ? r.Image : small;
  };
}

bool TfmImage::RunCommandWith(int code, const TValues& values) {
  const TImageCommand* c = FindImageCommand(code);
  if (!c) return false;
  cancelled_ = false;
  // The undo point first; one that cannot be written is dropped without a word.
  undo_->Push(image_);
  // The editor counts as modified from here, even if the command then fails.
  modified_ = true;
  // A wait cursor covers the command and is restored before any message box appears.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const TRunResult r = RunImageCommand(*c, image_, values, region_);
  QGuiApplication::restoreOverrideCursor();
  if (!r.Ok()) {
    // Refreshes the undo action, since the pushed point stays on the stack.
    UpdateState();
    Messages().Error(QStringLiteral("Error: ") + r.Error);
    return false;
  }
  SetImage(r.Image);
  return true;
}

void TfmImage::Undo() {
  // UpdateState runs even when no picture comes back, so Undo greys out once the stack is empty.
  if (std::optional<QImage> back = undo_->Undo()) SetImage(*back);
  UpdateState();
}

void TfmImage::Cut() {
  // Without a region, the whole picture is copied to the clipboard and nothing else changes.
  if (region_.isEmpty()) {
    QGuiApplication::clipboard()->setImage(image_);
    return;
  }
  // Runs the command of code 1060 with no values through the region; its result image is what
  // replaces the picture.
  const TRunResult r = RunImageCommand(*FindImageCommand(1060), image_, {}, region_);
  if (!r.Ok()) {
    Messages().Show(TMessageKind::mkError, QStringLiteral("Error"),
                    QStringLiteral("An error occured in your application, \n") + r.Error);
    return;
  }
  // The cut picture goes through the clipboard, as a paste elsewhere would take it.
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setImage(r.Image);
  // Reading the clipboard back checks that the platform accepted the image before the picture is
  // changed.
  if (clipboard->image().isNull()) {
    Messages().Show(TMessageKind::mkError, QStringLiteral("Error"), QStringLiteral("Invalid data on the clipboard"));
    return;
  }
  // The undo point and the clearing of the region come before SetImage, so the new picture starts
  // without a region.
  undo_->Push(image_);
  modified_ = true;
  region_ = QPainterPath();
  SetImage(r.Image);
}

bool TfmImage::SaveResult() {
  const QString format = ResultFormat(sourceFormat_);
  if (format.isEmpty() || image_.isNull()) return false;
  // The result is always named "$." plus the format in the temporary folder, for example "$.JPG",
  // and replaces any earlier result.
  const QString file = QDir(tempFolder_).filePath(QStringLiteral("$.") + format);
  QString error;
  if (!SaveImageFile(image_, format, file, error, progressive_)) {
    Messages().Error(error);
    return false;
  }
  // resultFile_ is set only after a complete write.
  resultFile_ = file;
  return true;
}

void TfmImage::SaveAsFile() {
  // A GIF, which has no result format, is offered as BMP.
  const QString own = ResultFormat(sourceFormat_).isEmpty() ? QStringLiteral("BMP") : ResultFormat(sourceFormat_);
  const TSaveKind kind = SaveKindOf(own);
  // ImageFolder is used only when it names an existing folder; otherwise the personal folder is
  // used.
  const QString folder = ImageFolder.isEmpty() || !QFileInfo(ImageFolder).isDir() ? PersonalFolder() : ImageFolder;
  const QString name = ChooseImageSaveFile()(QLatin1String(kind.Suffix), QLatin1String(kind.Filter), folder, this);
  if (name.isEmpty()) return;
  // The file dialog does not confirm overwrites, so the question is asked here; declining saves
  // nothing.
  if (QFileInfo::exists(name) &&
      !Messages().Question(QStringLiteral("There already exists ") + name + QStringLiteral(" file.") +
                           QStringLiteral("Do you want to change the existing file to this?")))
    return;
  QString error;
  // The extension picks the format; an unknown one writes the picture's own format under the
  // chosen name.
  if (!SaveImageFile(image_, FormatOfName(name, own), name, error, progressive_)) {
    Messages().Error(error);
    return;
  }
  // The size shown in the third panel is that of the saved file.
  fileSize_ = QFileInfo(name).size();
  UpdateState();
}

// Affects only the next drag; the current region stays.
void TfmImage::SetRegionKind(TRegionKind kind) { regionKind_ = kind; }

void TfmImage::SetRegion(const QPainterPath& region) {
  // A region whose bounding box misses the picture entirely is discarded, like an empty one.
  region_ =
      region.isEmpty() || (region.boundingRect().toAlignedRect() & image_.rect()).isEmpty() ? QPainterPath() : region;
  UpdateState();
}

void TfmImage::CancelRegion() { SetRegion(QPainterPath()); }

void TfmImage::ZoomPlus() {
  zoom_.Plus();
  UpdateState();
}

void TfmImage::ZoomMinus() {
  zoom_.Minus();
  UpdateState();
}

void TfmImage::SetZoom(int zoom) {
  zoom_.Set(zoom);
  UpdateState();
}

void TfmImage::AskZoom() {
  TfmLeadGetValue d(QStringLiteral("Zoom In/Zoom Out"), QStringLiteral("Ratio(%):"), TImageZoom::kMin, TImageZoom::kMax,
                    10, 100, zoom_.Zoom == 0 ? 100 : zoom_.Zoom, this);
  if (RunImageEditor()(d) == QDialog::Accepted) SetZoom(d.Value());
}

void TfmImage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateState();
  // The start command runs on the first show only.
  if (started_) return;
  started_ = true;
  if (startCommand_ == 0) return;
  // Queued so the window appears before any values dialog. A cancelled dialog closes the editor,
  // and -999 makes AskToClose skip its question.
  QTimer::singleShot(0, this, [this] {
    if (!RunCommand(startCommand_) && cancelled_) {
      startCommand_ = -999;
      close();
    }
  });
}

void TfmImage::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (zoom_.Zoom == 0) canvas_->Relayout();  // a fitted picture follows the window
}

bool TfmImage::AskToClose() {
  // apply_ is reset each time and set only by a successful Yes.
  apply_ = false;
  // No question is asked for a cancelled start command, an unmodified picture or a null image.
  if (startCommand_ == -999 || !modified_ || image_.isNull()) return true;
  switch (Messages().QuestionYesNoCancel(QStringLiteral("Do you want to apply to the modified image?"))) {
    case ycYes:
      // A failed save still closes the editor, with apply_ left false.
      apply_ = SaveResult();
      return true;
    case ycNo:
      return true;
    // Cancel, or any other answer, keeps the editor open.
    default:
      return false;
  }
}

void TfmImage::closeEvent(QCloseEvent* event) {
  // closing_ lets later close requests pass without asking again.
  if (closing_) return event->accept();
  if (!AskToClose()) return event->ignore();
  closing_ = true;
  event->accept();
  // Closing through the window ends the dialog with reject once the question has been answered.
  QDialog::reject();
}

void TfmImage::reject() {
  // Escape and Cancel come here; the same question guards them, and closing_ makes sure it is
  // asked only once.
  if (closing_) return QDialog::reject();
  if (!AskToClose()) return;
  closing_ = true;
  QDialog::reject();
}

QString TfmImage::RunHidden(const TMCPicture& picture, int code, const QString& tempFolder, QString& error) {
  // A JPEG turns without loss where its blocks allow; otherwise its pixels turn below.
  if (picture.Kind() == pkJPEG && (code == 1031 || code == 1032 || code == 1033)) {
    // Code 1031 turns the JPEG 90 degrees, 1032 turns it 270 and 1033 turns it 180; an empty
    // result or a failed write falls through to the pixel path.
    const QByteArray turned = TurnJpeg(picture.Data(), code == 1031 ? 90 : code == 1032 ? 270 : 180);
    const QString file = QDir(tempFolder).filePath(QStringLiteral("$.JPG"));
    QSaveFile out(file);
    if (!turned.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(turned) == turned.size() && out.commit())
      return file;
  }
  const TImageCommand* c = FindImageCommand(code);
  // An editor that is never shown: its undo level is 1, it has no region, and its start command
  // does not run, since only showEvent starts it.
  TfmImage editor(picture, code, 1, tempFolder);
  if (!c || editor.image_.isNull()) {
    error = QStringLiteral("The picture cannot be edited.");
    return {};
  }
  // Runs with the command's initial values for the whole picture, without a dialog.
  const TRunResult r = RunImageCommand(*c, editor.image_, InitialValues(*c, editor.image_.size()));
  if (!r.Ok()) {
    error = r.Error;
    return {};
  }
  editor.image_ = r.Image;
  const QString format = ResultFormat(editor.sourceFormat_);
  // GIF sources have no result format.
  if (format.isEmpty()) {
    error = QStringLiteral("A GIF picture cannot be written.");
    return {};
  }
  const QString file = QDir(tempFolder).filePath(QStringLiteral("$.") + format);
  // SaveImageFile fills error on failure; on success the caller gets the path of the result file.
  if (!SaveImageFile(editor.image_, format, file, error, editor.progressive_)) return {};
  return file;
}

}  // namespace mc::imaging
