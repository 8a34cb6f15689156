// The picture editor's window: its start command (a cancelled one closes it at once), the
// value dialog's rules, zoom buttons at their limits, regions drawn with the mouse, Cut,
// undo, Save as File and the closing question; and the user's job from the main window's
// Image menu to an applied, saved, reopened and printed design, with the turn commands and
// the GIF rule.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

#include "ImageWindowSupport.h"
#include "PictureFixtures.h"
#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "image/edit/ImageEditing.h"
#include "image/ui/ImageEditor.h"
#include "objects/MCImage.h"
#include "support/PrintSupport.h"
#include "support/TestSupport.h"

using namespace mc;
using namespace mc::imaging;

namespace {

TMCPicture Pic(const QByteArray& bytes) {
  TMCPicture::TLoad load = TMCPicture::FromData(bytes);
  EXPECT_TRUE(load.Ok()) << load.Error.toStdString();
  return load.Picture;
}

bool Near(QColor a, QColor b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Replaces the editor's seams for one test.
struct TEditorSeams {
  TAskImageValues ask = AskImageValues();
  TChooseImageSaveFile choose = ChooseImageSaveFile();
  TRunImageEditor run = RunImageEditor();
  ~TEditorSeams() {
    AskImageValues() = ask;
    ChooseImageSaveFile() = choose;
    RunImageEditor() = run;
  }
};

// Shows the window and makes it the active one, as a click on it would (shortcuts need it).
void ShowActive(QWidget& w) {
  w.show();
  w.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

QAction* EditorAction(QWidget& editor, const char* name) {
  QAction* a = editor.findChild<QAction*>(QLatin1String(name));
  EXPECT_NE(a, nullptr) << name;
  return a;
}

class ImageEditorTest : public ::testing::Test {
 protected:
  test::TTempFolder tmp;
  TScopedMessages boxes;
  TEditorSeams seams;
};

// The AskImageValues seam returns an empty optional, which the editor treats as a cancelled start
// command, so no value dialog opens.
TEST_F(ImageEditorTest, ACancelledStartCommandClosesTheEditorAtOnceWithoutAQuestion) {
  AskImageValues() = [](const TImageCommand&, const TValues&, const TValuesPreview&, QWidget*) {
    return std::optional<TValues>();
  };
  // The arguments are the picture, the start command 1050, the largest number of undo points kept
  // (the next tests show three commands at 2 keep only 2), and the folder for the editor's working
  // files.
  TfmImage editor(Pic(picturetest::Bmp(30, 20, Qt::red)), 1050, 5, tmp.Path());
  QTimer guard;  // a failing close must not hang the test
  guard.setSingleShot(true);
  // A stuck editor is ended with 99 rather than Rejected, so a hang turns into a failed
  // expectation instead of a timeout of the whole run.
  QObject::connect(&guard, &QTimer::timeout, &editor, [&] { editor.done(99); });
  guard.start(10000);
  // exec() runs the start command as the window shows; the cancel closes it there and then, with
  // Rejected.
  EXPECT_EQ(editor.exec(), QDialog::Rejected);
  // After the cancel, StartCommand() reports -999 rather than 1050.
  EXPECT_EQ(editor.StartCommand(), -999);
  EXPECT_FALSE(editor.Apply());
  EXPECT_TRUE(editor.ResultFile().isEmpty());
  EXPECT_TRUE(boxes.boxes.empty());
  // The cancelled command left no undo point behind.
  EXPECT_TRUE(editor.UndoStack().IsEmpty());
}

TEST_F(ImageEditorTest, AStartCommandRunsWhenTheWindowShowsAndClosingAsksToApply) {
  // The seam receives the command code and, as starting values, the picture's own width and height
  // (30 and 20), then answers 60 by 10.
  AskImageValues() = [](const TImageCommand& c, const TValues& initial, const TValuesPreview&, QWidget*) {
    EXPECT_EQ(c.Code, 1050);
    EXPECT_EQ(initial, (TValues{30, 20}));
    return std::optional<TValues>(TValues{60, 10});
  };
  TfmImage editor(Pic(picturetest::Bmp(30, 20, Qt::red)), 1050, 5, tmp.Path());
  editor.show();
  // QTRY_COMPARE polls the event loop because the start command runs only after the window is
  // shown, not in the constructor.
  QTRY_COMPARE(editor.Image().size(), QSize(60, 10));
  // Status panes: 1 the pixel size, 2 the bits per pixel, 3 the save state, 4 the region.
  EXPECT_EQ(editor.StatusText(1), QStringLiteral("60 X 10"));
  EXPECT_EQ(editor.StatusText(2), QStringLiteral("24 BPP"));
  EXPECT_EQ(editor.StatusText(3), QStringLiteral("File Not Saved"));
  EXPECT_EQ(editor.StatusText(4), QStringLiteral("NO REGION"));
  EXPECT_TRUE(EditorAction(editor, "ImgUndoCmd")->isEnabled());
  // Cut (1060) needs a region, and none has been drawn yet.
  EXPECT_FALSE(EditorAction(editor, "ImgCmd1060")->isEnabled());
  // Cancel keeps the window open; Yes writes the result in the picture's own kind.
  boxes.AnswerCancel();
  // With Cancel queued, the closing question appears and the window stays open; exactly one box
  // has been shown so far.
  editor.close();
  EXPECT_TRUE(editor.isVisible());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Do you want to apply to the modified image?"));
  EXPECT_EQ(boxes.boxes[0].kind, TMessageKind::mkQuestionYNC);
  boxes.AnswerYes();
  editor.close();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_TRUE(editor.Apply());
  // The result goes into the working folder as "$." plus the picture's own extension, here "$.BMP"
  // for a bitmap.
  EXPECT_EQ(editor.ResultFile(), QDir(tmp.Path()).filePath(QStringLiteral("$.BMP")));
  const TMCPicture::TLoad back = TMCPicture::FromFile(editor.ResultFile());
  ASSERT_TRUE(back.Ok());
  EXPECT_EQ(back.Picture.Kind(), pkBitmap);
  EXPECT_EQ(back.Picture.Size(), QSize(60, 10));
}

// Start command 0 opens the editor with nothing to run; the source keeps its format name "WMF"
// until it is applied.
TEST_F(ImageEditorTest, AMetafileAppliedComesBackAsAJpeg) {
  TfmImage editor(Pic(picturetest::PlaceableWmf(1000, 500, 1000, Qt::blue)), 0, 5, tmp.Path());
  EXPECT_EQ(editor.SourceFormat(), QStringLiteral("WMF"));
  editor.show();
  // RunCommandWith runs command 2110 with the given values and asks for none; here it inverts, so
  // blue becomes yellow (255, 255, 0), the colour checked below.
  ASSERT_TRUE(editor.RunCommandWith(2110, {}));
  boxes.AnswerYes();
  editor.close();
  ASSERT_TRUE(editor.Apply());
  // A metafile cannot be written back as such, so the applied result is read back as a JPEG; Near
  // allows for its lossy colours.
  const TMCPicture::TLoad back = TMCPicture::FromFile(editor.ResultFile());
  ASSERT_TRUE(back.Ok());
  EXPECT_EQ(back.Picture.Kind(), pkJPEG);
  EXPECT_TRUE(
      Near(back.Picture.Image().pixelColor(back.Picture.Width() / 2, back.Picture.Height() / 2), QColor(255, 255, 0)));
}

TEST_F(ImageEditorTest, NothingChangedClosesWithoutAQuestionAndUndoFilesGoWithTheWindow) {
  {
    TfmImage editor(Pic(picturetest::Bmp(30, 20, Qt::red)), 0, 2, tmp.Path());
    ShowActive(editor);
    // Three inversions with an undo level of 2: each command adds an undo point, but only the last
    // two are kept, each as one "$." file on disk.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(editor.RunCommandWith(2110, {}));
    EXPECT_EQ(editor.UndoStack().Count(), 2);
    EXPECT_EQ(QDir(tmp.Path()).entryList({QStringLiteral("$.*")}, QDir::Files).size(), 2);
    // Ctrl+Z reaches the editor only because ShowActive made its window active.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);  // undo
    EXPECT_EQ(editor.UndoStack().Count(), 1);
    // Red inverted three times is cyan; undoing the third step leaves two inversions, which is red
    // again.
    EXPECT_TRUE(Near(editor.Image().pixelColor(5, 5), Qt::red));
    // The picture is changed, so closing asks; No closes without applying.
    boxes.AnswerNo();
    editor.close();
    EXPECT_FALSE(editor.Apply());
  }
  // Once the editor is gone, its undo files are gone too.
  EXPECT_TRUE(QDir(tmp.Path()).entryList({QStringLiteral("$.*")}, QDir::Files).isEmpty());
  // An editor that ran nothing closes without any question and has nothing to apply.
  TfmImage untouched(Pic(picturetest::Bmp(30, 20, Qt::red)), 0, 2, tmp.Path());
  untouched.show();
  boxes.boxes.clear();
  untouched.close();
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_FALSE(untouched.Apply());
}

TEST_F(ImageEditorTest, TheZoomButtonsStopAtTheirLimitsAndTheZoomDialogSetsTheRatio) {
  TfmImage editor(Pic(picturetest::Bmp(30, 20, Qt::red)), 0, 5, tmp.Path());
  editor.show();
  QAction* plus = EditorAction(editor, "ImgZoomPlusCmd");
  QAction* minus = EditorAction(editor, "ImgZoomMinusCmd");
  // 790 lies one step below the 800 limit; Zoom In stops at 800 and then disables itself.
  editor.SetZoom(790);
  plus->trigger();
  EXPECT_EQ(editor.Zoom(), 800);
  EXPECT_FALSE(plus->isEnabled());
  // Likewise 20 steps down to the lower limit 10, which disables Zoom Out and enables Zoom In
  // again.
  editor.SetZoom(20);
  minus->trigger();
  EXPECT_EQ(editor.Zoom(), 10);
  EXPECT_FALSE(minus->isEnabled());
  EXPECT_TRUE(plus->isEnabled());
  EditorAction(editor, "ImgFitCmd")->trigger();
  // Fit reports a zoom of 0, and Zoom In from there goes to 100.
  EXPECT_EQ(editor.Zoom(), 0);
  plus->trigger();
  EXPECT_EQ(editor.Zoom(), 100);
  // "Zoom In / Zoom Out...": the value dialog starting at the current zoom.
  RunImageEditor() = [](QDialog& d) {
    auto& value = dynamic_cast<TfmLeadGetValue&>(d);
    EXPECT_EQ(value.windowTitle(), QStringLiteral("Zoom In/Zoom Out"));
    EXPECT_EQ(value.Value(), 100);
    value.Box()->setText(QStringLiteral("250"));
    value.accept();
    return value.result();
  };
  EditorAction(editor, "ImgZoomCmd")->trigger();
  EXPECT_EQ(editor.Zoom(), 250);
  // Real Size puts the zoom back to 100 from any value.
  EditorAction(editor, "ImgRealSizeCmd")->trigger();
  EXPECT_EQ(editor.Zoom(), 100);
}

TEST_F(ImageEditorTest, TheValueDialogAcceptsOnlyANumberWithinItsRange) {
  // The range is -100 to 100 and the box starts at 25, as the checks below show.
  TfmLeadGetValue d(QStringLiteral("Brightness"), QStringLiteral("Brightness:"), -100, 100, 1, 10, 25);
  d.show();
  EXPECT_EQ(d.Box()->text(), QStringLiteral("25"));
  struct TCase {
    const char* Text;
    bool OkEnabled;
  };
  // Only text that parses as a whole number enables OK: an empty box, a lone minus sign and
  // letters do not.
  for (const TCase& c :
       {TCase{"", false}, TCase{"-", false}, TCase{"-5", true}, TCase{"abc", false}, TCase{"70", true}}) {
    d.Box()->clear();
    QTest::keyClicks(d.Box(), QLatin1String(c.Text));
    EXPECT_EQ(d.OkButton()->isEnabled(), c.OkEnabled) << c.Text;
  }
  // The last case typed was 70.
  EXPECT_EQ(d.Value(), 70);  // the scroll bar follows the box
  // 300 lies outside -100..100: accept() shows one message box, leaves the result Rejected and
  // keeps the dialog open.
  d.Box()->setText(QStringLiteral("300"));
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  d.Box()->setText(QStringLiteral("-100"));
  // A real click at the lower bound -100 is accepted, so the range includes both of its ends.
  QTest::mouseClick(d.OkButton(), Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Value(), -100);
}

TEST_F(ImageEditorTest, TheValuesDialogAsksEveryValueOfACommand) {
  // Shear: an angle, a direction to choose and a background colour.
  RunImageEditor() = [](QDialog& d) {
    // The values dialog names its controls Value0, Value1 and so on, by the position of each
    // value: a spin box for a number, a combo box for a choice.
    EXPECT_EQ(d.objectName(), QStringLiteral("fmImageValues"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Shear"));
    auto* angle = d.findChild<QSpinBox*>(QStringLiteral("Value0"));
    auto* direction = d.findChild<QComboBox*>(QStringLiteral("Value1"));
    EXPECT_NE(angle, nullptr);
    EXPECT_NE(direction, nullptr);
    // A missing control ends the seam with Rejected instead of dereferencing null.
    if (!angle || !direction) return int(QDialog::Rejected);
    EXPECT_EQ(angle->value(), 20);
    EXPECT_EQ(angle->maximum(), 80);
    EXPECT_EQ(direction->count(), 2);
    angle->setValue(30);
    direction->setCurrentIndex(1);
    d.accept();
    return d.result();
  };
  // The third value, the colour 0xFFFFFF, has no control looked up here and comes back unchanged.
  const std::optional<TValues> shear = AskImageValues()(*FindImageCommand(1040), {20, 0, 0xFFFFFF}, {}, nullptr);
  ASSERT_TRUE(shear);
  EXPECT_EQ(*shear, (TValues{30, 1, 0xFFFFFF}));
  // Angle: its resize check box; a cancelled dialog gives nothing.
  RunImageEditor() = [](QDialog& d) {
    // For command 1034 the second value is a check box; unchecking it returns 0 in that slot.
    auto* resize = d.findChild<QCheckBox*>(QStringLiteral("Value1"));
    EXPECT_NE(resize, nullptr);
    if (resize) resize->setChecked(false);
    d.accept();
    return d.result();
  };
  EXPECT_EQ(AskImageValues()(*FindImageCommand(1034), {45, 1, 0xFFFFFF}, {}, nullptr), (TValues{45, 0, 0xFFFFFF}));
  RunImageEditor() = [](QDialog& d) {
    d.reject();
    return d.result();
  };
  // A rejected dialog yields an empty optional, never partly edited values.
  EXPECT_FALSE(AskImageValues()(*FindImageCommand(1034), {45, 1, 0xFFFFFF}, {}, nullptr));
  // A command of one number asks through "Get Value".
  RunImageEditor() = [](QDialog& d) {
    // A command with a single value opens TfmLeadGetValue instead of the values dialog.
    auto* value = dynamic_cast<TfmLeadGetValue*>(&d);
    EXPECT_NE(value, nullptr);
    if (!value) return int(QDialog::Rejected);
    EXPECT_EQ(value->Value(), 128);
    value->Box()->setText(QStringLiteral("200"));
    value->accept();
    return value->result();
  };
  EXPECT_EQ(AskImageValues()(*FindImageCommand(2130), {128}, {}, nullptr), (TValues{200}));
}

TEST_F(ImageEditorTest, TheValueDialogsShowWhatTheirValuesWouldDo) {
  // A 400 by 300 grey picture: the preview is a copy at most 200 pixels wide.
  TfmImage editor(Pic(picturetest::Bmp(400, 300, QColor(100, 100, 100))), 0, 5, tmp.Path());
  editor.show();
  int shown = 0;
  // The same seam serves both dialogs: TfmLeadGetValue for Brightness, and the values dialog
  // (channel combo Value1) for Add Noise.
  RunImageEditor() = [&](QDialog& d) {
    auto* preview = d.findChild<QLabel*>(QStringLiteral("lbPreview"));
    EXPECT_NE(preview, nullptr);
    if (!preview) return int(QDialog::Rejected);
    EXPECT_FALSE(preview->isHidden());
    const QImage before = preview->pixmap().toImage();
    EXPECT_LE(before.width(), 200);  // a small copy of the picture
    EXPECT_FALSE(before.isNull());
    if (auto* value = dynamic_cast<TfmLeadGetValue*>(&d)) {
      value->Box()->setText(QStringLiteral("100"));  // Brightness +100
      // The preview is redrawn as soon as the text changes, before the dialog is accepted.
      EXPECT_NE(preview->pixmap().toImage(), before);
      value->accept();
    } else if (auto* channel = d.findChild<QComboBox*>(QStringLiteral("Value1"))) {
      channel->setCurrentIndex(1);  // Add Noise on red only
      EXPECT_NE(preview->pixmap().toImage(), before);
      d.accept();
    }
    ++shown;
    return d.result();
  };
  // RunCommand, unlike RunCommandWith, asks for the values through AskImageValues and so through
  // the seam above.
  ASSERT_TRUE(editor.RunCommand(2040));
  // Brightness +100 on grey 100 lifts the red channel above 150.
  EXPECT_GT(editor.Image().pixelColor(10, 10).red(), 150);
  ASSERT_TRUE(editor.RunCommand(1077));
  EXPECT_EQ(shown, 2);
  // Any later question about applying the changes is answered No.
  boxes.AnswerNo();
}

TEST_F(ImageEditorTest, ARegionDrawnWithTheMouseIsShownCutAndCancelled) {
  TfmImage editor(Pic(picturetest::Bmp(120, 80, Qt::red)), 0, 5, tmp.Path());
  // The window is made large enough that the 120 by 80 picture has room on the canvas for the
  // mouse points below.
  editor.resize(600, 400);
  ShowActive(editor);
  EditorAction(editor, "ImgRegionRectangle")->trigger();
  QWidget* canvas = editor.findChild<QWidget*>(QStringLiteral("ImageCanvas"));
  ASSERT_NE(canvas, nullptr);
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(10, 20));
  QTest::mouseMove(canvas, QPoint(30, 40));
  // Release at (49, 59) is an inclusive end point, so the region runs from (10, 20) to (50, 60),
  // 40 by 40 pixels.
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(49, 59));
  EXPECT_EQ(editor.StatusText(4), QStringLiteral("(10,20)-(50,60)"));
  EXPECT_TRUE(EditorAction(editor, "ImgCmd1060")->isEnabled());
  // A command through the region changes only the region.
  ASSERT_TRUE(editor.RunCommandWith(2110, {}));
  // (30, 40) lies inside the region and turns cyan; (5, 5) lies outside and stays red.
  EXPECT_TRUE(Near(editor.Image().pixelColor(30, 40), Qt::cyan));
  EXPECT_TRUE(Near(editor.Image().pixelColor(5, 5), Qt::red));
  // Cut keeps the region's rectangle; the region goes.
  EditorAction(editor, "ImgCmd1060")->trigger();
  // Cut crops the picture to the region's 40 by 40 rectangle and places the pixels on the
  // clipboard.
  EXPECT_EQ(editor.Image().size(), QSize(40, 40));
  EXPECT_EQ(editor.StatusText(1), QStringLiteral("40 X 40"));
  EXPECT_EQ(editor.StatusText(4), QStringLiteral("NO REGION"));
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
  // Cancel Region (Shift+Del).
  editor.SetRegion(MakeRegion(TRegionKind::Ellipse, QRect(0, 0, 20, 20)));
  EXPECT_NE(editor.StatusText(4), QStringLiteral("NO REGION"));
  QTest::keyClick(&editor, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(editor.StatusText(4), QStringLiteral("NO REGION"));
  boxes.AnswerNo();
}

TEST_F(ImageEditorTest, SaveAsFileWritesThePicturesKindAndReplacesOnlyAfterTheQuestion) {
  TfmImage editor(Pic(picturetest::Jpeg(40, 30, Qt::red)), 0, 5, tmp.Path());
  ShowActive(editor);
  QString suffix, filter;
  const QString target = tmp.File(QStringLiteral("saved.jpg"));
  // ImageFolder is handed to the save seam as its starting folder.
  editor.ImageFolder = tmp.Path();
  QString folder;
  // The seam records what the editor passes (suffix, filter in "name|pattern|" form, start folder)
  // and answers the target path.
  ChooseImageSaveFile() = [&](const QString& s, const QString& f, const QString& start, QWidget*) {
    suffix = s, filter = f, folder = start;
    return target;
  };
  // Ctrl+S reaches Save as File only in the active window.
  QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(suffix, QStringLiteral("jpg"));
  EXPECT_EQ(filter, QStringLiteral("JPEG Image File (*.jpg)|*.jpg|"));
  EXPECT_EQ(folder, tmp.Path());
  ASSERT_TRUE(QFile::exists(target));
  // After a save, pane 3 shows the file's size in bytes followed by ",MEMORY".
  EXPECT_EQ(editor.StatusText(3), QString::number(QFileInfo(target).size()) + QStringLiteral(" bytes,MEMORY"));
  // The lambda reads the saved file so Pic can confirm that it is still a JPEG.
  EXPECT_EQ(Pic([&] {
              QFile f(target);
              f.open(QIODevice::ReadOnly);
              return f.readAll();
            }())
                .Kind(),
            pkJPEG);
  const qint64 before = QFileInfo(target).size();
  // Enlarging to 400 by 300 makes the next file larger, so a replacement shows in its size.
  ASSERT_TRUE(editor.RunCommandWith(1050, {400, 300}));
  // The seam still answers the same path, which now exists: No leaves the file untouched.
  boxes.AnswerNo();
  EditorAction(editor, "ImgSaveAsCmd")->trigger();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("There already exists ") + target +
                                     QStringLiteral(" file.Do you want to change the existing file to this?"));
  EXPECT_EQ(QFileInfo(target).size(), before);
  // Yes overwrites it with the larger picture.
  boxes.AnswerYes();
  EditorAction(editor, "ImgSaveAsCmd")->trigger();
  EXPECT_GT(QFileInfo(target).size(), before);
  boxes.AnswerNo();
}

TEST_F(ImageEditorTest, AFailedCommandShowsTheErrorAndKeepsItsUndoPoint) {
  TfmImage editor(Pic(picturetest::Bmp(30, 20, Qt::red)), 0, 5, tmp.Path());
  editor.show();
  // A 30000 by 30000 resize fails: RunCommandWith returns false and the error goes to one box
  // captioned "Error".
  EXPECT_FALSE(editor.RunCommandWith(1050, {30000, 30000}));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Error"));
  EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("Error: ")));
  EXPECT_EQ(editor.Image().size(), QSize(30, 20));
  // The picture stays 30 by 20, and the undo point taken before the command is kept.
  EXPECT_EQ(editor.UndoStack().Count(), 1);
  boxes.AnswerNo();
}

// --- from the main window -------------------------------------------------------------------

class ImageMenuTest : public ImageEditorTest {
 protected:
  void SetUp() override { picturetest::StartOnTheAddressSheet(); }
  // Place writes the bytes to a file and passes its path to DroppedFile, as a drop would; the new
  // object is taken to be the designer's last, and the cast gives null if that is not an image.
  TMCImage* Place(TfmMain& w, const QString& name, const QByteArray& bytes) {
    QFile f(tmp.File(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    w.DroppedFile(tmp.File(name));
    return dynamic_cast<TMCImage*>(w.Designer()->Objects().back());
  }
  // A depth-first search of the menu and its submenus by object name; it returns null when nothing
  // matches.
  static QAction* MenuItem(QMenu* menu, const QString& name) {
    for (QAction* a : menu->actions()) {
      if (a->objectName() == name) return a;
      if (a->menu())
        if (QAction* inner = MenuItem(a->menu(), name)) return inner;
    }
    return nullptr;
  }
  test::TIsolatedUser user;
};

TEST_F(ImageMenuTest, AnImageMenuCommandIsAppliedSavedReopenedAndPrinted) {
  TfmMain w;
  ASSERT_TRUE(w.StartWithDefaultSheet());
  w.show();
  TMCImage* image = Place(w, QStringLiteral("red.jpg"), picturetest::Jpeg(64, 32, QColor(220, 20, 20)));
  ASSERT_NE(image, nullptr);
  // The object's geometry is kept so the checks below can prove that editing leaves it unchanged.
  const long double left = image->FLeft, top = image->FTop, width = image->FWidth, height = image->FHeight;
  QMenu* menu = w.findChild<QMenu*>(QStringLiteral("mnImage"));
  ASSERT_NE(menu, nullptr);
  // aboutToShow lets the menu set each item's enabled state for the object placed.
  Q_EMIT menu->aboutToShow();
  QAction* invert = MenuItem(menu, QStringLiteral("ImageCmd2110"));
  ASSERT_NE(invert, nullptr);
  ASSERT_TRUE(invert->isEnabled());
  ASSERT_TRUE(MenuItem(menu, QStringLiteral("ImageModifyCmd"))->isEnabled());
  // The editor opens with Invert started; the user also mirrors, takes that back, and closes
  // applying the change.
  bool ran = false;
  // The seam shows the editor without a modal loop and waits up to 500 times 10 ms for the start
  // command's undo point.
  RunImageEditor() = [&](QDialog& d) {
    auto& editor = dynamic_cast<TfmImage&>(d);
    d.show();
    for (int i = 0; i < 500 && editor.UndoStack().Count() != 1; ++i) QTest::qWait(10);
    EXPECT_EQ(editor.UndoStack().Count(), 1);
    EXPECT_EQ(editor.Image().size(), QSize(64, 32));  // the JPEG at its full size
    // 7 comes from w.Env.MaxImageUndoLevel, which is set further down before the menu is clicked.
    EXPECT_EQ(editor.UndoStack().Level(), 7);         // MaxImageUndoLevel
    // (220, 20, 20) inverted is (255-220, 255-20, 255-20) = (35, 235, 235).
    EXPECT_TRUE(Near(editor.Image().pixelColor(10, 10), QColor(35, 235, 235)));
    // Mirroring adds a second undo point; the toolbar's undo button takes it back, leaving one.
    EditorAction(editor, "ImgCmd1010")->trigger();
    // The undo button of the editor's toolbar.
    auto* tools = editor.findChild<QToolBar*>(QStringLiteral("ImageToolbar"));
    QWidget* undoButton = tools ? tools->widgetForAction(EditorAction(editor, "ImgUndoCmd")) : nullptr;
    EXPECT_NE(undoButton, nullptr);
    if (undoButton) QTest::mouseClick(undoButton, Qt::LeftButton);
    EXPECT_EQ(editor.UndoStack().Count(), 1);
    boxes.AnswerYes();
    editor.close();
    ran = true;
    return editor.result();
  };
  w.Env.MaxImageUndoLevel = 7;
  // Cleared here, so that Modified() below proves the applied edit set it.
  w.Designer()->SetModified(false);
  // Image(&M) > Color > Invert, clicked.
  QMenuBar* bar = w.menuBar();
  // Real clicks through the menu bar, the Color submenu and the item; each menu opens
  // asynchronously, hence the waits.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
  QMenu* color = w.findChild<QMenu*>(QStringLiteral("mnImageColor"));
  ASSERT_NE(color, nullptr);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(color->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return color->isVisible(); }, 2000));
  QTest::mouseClick(color, Qt::LeftButton, {}, color->actionGeometry(invert).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
  EXPECT_EQ(image->Picture().Kind(), pkJPEG);
  EXPECT_EQ(image->Picture().Size(), QSize(64, 32));
  EXPECT_TRUE(Near(image->Picture().Image().pixelColor(10, 10), QColor(35, 235, 235)));
  // The new picture keeps the object's position and size exactly.
  EXPECT_EQ(image->FLeft, left);
  EXPECT_EQ(image->FTop, top);
  EXPECT_EQ(image->FWidth, width);
  EXPECT_EQ(image->FHeight, height);
  EXPECT_TRUE(w.Designer()->Modified());
  // The editor's "$." working files are gone from the shared temporary folder.
  EXPECT_TRUE(QDir(TempFolder()).entryList({QStringLiteral("$.*")}, QDir::Files).isEmpty());

  // Saved, reopened, printed: the label shows the inverted picture.
  const QString file = tmp.File(QStringLiteral("edited.dgn"));
  // The file dialog is replaced by a lambda that answers the path.
  w.ChooseSaveFile = [&](const QString&) { return file; };
  ASSERT_TRUE(w.FileSave());
  TmcDesigner reopened;
  ASSERT_EQ(LoadFromFile(reopened, file).Result, TDesignRead::Ok);
  TMCImage* back = nullptr;
  for (TMCGraphic* o : reopened.Objects())
    if (auto* i = dynamic_cast<TMCImage*>(o)) back = i;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Picture().Kind(), pkJPEG);
  // The reopened design holds the very same JPEG bytes.
  EXPECT_EQ(back->Picture().Data(), image->Picture().Data());
  TmcPreview preview;
  preview.SetPaperSize(TmcPaperSize::A4);
  preview.Header.Visible = false;
  preview.Footer.Visible = false;
  TmcPrintSettings settings;
  settings.PrintUnit = 1;
  settings.LabelCount = 1;
  TmcPrintEngine(reopened, settings).PrintToPreview(preview, false, false, false);
  // Page 1 is drawn at resolution 100; a tolerance of 40 then tells the inverted cyan from the
  // original red.
  const QImage page = printtest::DrawPageImage(preview, 1, 100);
  ASSERT_FALSE(page.isNull());
  int cyan = 0, red = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (Near(c, QColor(35, 235, 235), 40)) ++cyan;
      if (Near(c, QColor(220, 20, 20), 40)) ++red;
    }
  EXPECT_GT(cyan, 100);
  // None of the original red reaches the printed page.
  EXPECT_EQ(red, 0);
}

TEST_F(ImageMenuTest, ACancelledStartCommandLeavesTheObjectUnchanged) {
  TfmMain w;
  ASSERT_TRUE(w.StartWithDefaultSheet());
  TMCImage* image = Place(w, QStringLiteral("red.bmp"), picturetest::Bmp(20, 10, Qt::red));
  const QByteArray before = image->Picture().Data();
  // The start command is cancelled through the AskImageValues seam, before any editor result
  // exists.
  AskImageValues() = [](const TImageCommand&, const TValues&, const TValuesPreview&, QWidget*) {
    return std::optional<TValues>();
  };
  w.Designer()->SetModified(false);
  // Command 2040 started from the main window: with the cancel, the picture's bytes, the modified
  // flag and the message list all stay as they were.
  test::FindAction(w, "ImageCmd2040")->trigger();
  EXPECT_EQ(image->Picture().Data(), before);
  EXPECT_FALSE(w.Designer()->Modified());
  EXPECT_TRUE(boxes.boxes.empty());
  // The object menu's "Image Modify..." opens the editor without a start command.
  int opened = 0;
  // The seam records that the editor opened with start command 0 and closes it as Rejected, so
  // nothing is applied.
  RunImageEditor() = [&](QDialog& d) {
    EXPECT_EQ(dynamic_cast<TfmImage&>(d).StartCommand(), 0);
    ++opened;
    return int(QDialog::Rejected);
  };
  QAction* item = w.findChild<QAction*>(QStringLiteral("pmImageModify"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("Image Modify..."));
  item->trigger();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(image->Picture().Data(), before);
}

TEST_F(ImageMenuTest, TurningAJpegKeepsItAJpegAtItsFullResolution) {
  TfmMain w;
  ASSERT_TRUE(w.StartWithDefaultSheet());
  TMCImage* image = Place(w, QStringLiteral("wide.jpg"), picturetest::Jpeg(80, 40, Qt::blue));
  TMCPicture shown = image->Picture();
  TJpegOptions half;
  // Scale is a display option; EditableImage below still gives the full 80 by 40 pixels turned.
  half.Scale = 1;  // shown at 1:2
  shown.SetJpegOptions(half);
  image->SetPicture(shown);
  test::FindAction(w, "RotateCWCmd")->trigger();
  EXPECT_EQ(image->Picture().Kind(), pkJPEG);
  // A clockwise turn swaps the sides, 80 by 40 to 40 by 80, and keeps the scale option.
  EXPECT_EQ(EditableImage(image->Picture()).size(), QSize(40, 80));
  EXPECT_EQ(image->Picture().JpegOptions().Scale, 1);
  EXPECT_TRUE(QDir(TempFolder()).entryList({QStringLiteral("$.*")}, QDir::Files).isEmpty());
  // Its blocks turn as they are: four turns give back exactly the pixels it had.
  const QImage original = EditableImage(shown);
  // Together with the first turn this makes four, and the pixels compare exactly equal, so the
  // turns lose nothing.
  for (int i = 0; i < 3; ++i) test::FindAction(w, "RotateCWCmd")->trigger();
  EXPECT_EQ(EditableImage(image->Picture()), original);
  // A JPEG whose edges hold partial blocks turns its pixels, still a JPEG at its full size.
  TMCImage* odd = Place(w, QStringLiteral("odd.jpg"), picturetest::Jpeg(30, 21, Qt::green));
  // TurnJpeg returns empty bytes for 30 by 21, whose edges hold partial blocks; the command still
  // turns the pixels and stays a JPEG.
  ASSERT_TRUE(TurnJpeg(odd->Picture().Data(), 90).isEmpty());
  test::FindAction(w, "RotateCCWCmd")->trigger();
  EXPECT_EQ(odd->Picture().Kind(), pkJPEG);
  EXPECT_EQ(EditableImage(odd->Picture()).size(), QSize(21, 30));
  // A metafile asks first and becomes a JPEG.
  TMCImage* wmf = Place(w, QStringLiteral("m.wmf"), picturetest::PlaceableWmf(1000, 500, 1000, Qt::red));
  const QSize size = wmf->Picture().Size();
  // No to the metafile question leaves it a metafile; Yes turns it and makes it a JPEG with its
  // sides swapped.
  boxes.AnswerNo();
  test::FindAction(w, "RotateCCWCmd")->trigger();
  EXPECT_EQ(wmf->Picture().Kind(), pkMetafile);
  boxes.AnswerYes();
  test::FindAction(w, "RotateCCWCmd")->trigger();
  EXPECT_EQ(wmf->Picture().Kind(), pkJPEG);
  EXPECT_EQ(wmf->Picture().Size(), size.transposed());
  // One question per attempt, so two boxes in all.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_TRUE(
      boxes.boxes[0].text.startsWith(QStringLiteral("The current image in modification is in Windows Meta Format")));
}

TEST_F(ImageMenuTest, AGifPictureCannotBeModifiedButCanBeSaved) {
  TfmMain w;
  ASSERT_TRUE(w.StartWithDefaultSheet());
  Place(w, QStringLiteral("g.gif"), picturetest::Gif(Qt::green));
  QMenu* menu = w.findChild<QMenu*>(QStringLiteral("mnImage"));
  // The menu sets its enabled states only on aboutToShow, so it is emitted here.
  Q_EMIT menu->aboutToShow();
  QAction* modify = MenuItem(menu, QStringLiteral("ImageModifyCmd"));
  ASSERT_NE(modify, nullptr);
  EXPECT_FALSE(modify->isEnabled());
  // For a GIF, Modify and the commands (1010 here) are disabled, while saving the picture stays
  // enabled.
  EXPECT_EQ(modify->statusTip(), QStringLiteral("It does not support GIF image editing for license issues."));
  EXPECT_FALSE(MenuItem(menu, QStringLiteral("ImageCmd1010"))->isEnabled());
  EXPECT_TRUE(MenuItem(menu, QStringLiteral("ImageSaveCmd"))->isEnabled());
}

}  // namespace

namespace {

// Not a check: with TESSARY_SCREENSHOT_DESIGN set, writes a design with one photo on the
// default sheet for a screenshot of the editor under Xvfb (scripts/screenshot FILE.dgn).
TEST_F(ImageMenuTest, WritesADesignForTheScreenshot) {
  // An unset variable skips the test, so ordinary runs write nothing.
  const QString target = qEnvironmentVariable("TESSARY_SCREENSHOT_DESIGN");
  if (target.isEmpty()) GTEST_SKIP() << "TESSARY_SCREENSHOT_DESIGN is not set";
  TfmMain w;
  ASSERT_TRUE(w.StartWithDefaultSheet());
  QImage photo(480, 320, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) {
      // A disc of radius 90 around (240, 160) in one colour; elsewhere a gradient, red from 40 at
      // x = 0 to 40 + 479*180/480 = 219 at the right edge, green from 80 to 199 down the picture.
      const bool disc = (x - 240) * (x - 240) + (y - 160) * (y - 160) < 90 * 90;
      photo.setPixel(x, y, disc ? qRgb(240, 200, 40) : qRgb(40 + x * 180 / 480, 80 + y * 120 / 320, 160));
    }
  TMCImage* image = Place(w, QStringLiteral("photo.jpg"), EncodeJpeg(photo, 90));
  ASSERT_NE(image, nullptr);
  // The object is placed at (5, 5), 60 by 40, on the default sheet.
  image->SetObjectBounds(5, 5, 60, 40);
  w.ChooseSaveFile = [&](const QString&) { return target; };
  ASSERT_TRUE(w.FileSave());
}

}  // namespace
