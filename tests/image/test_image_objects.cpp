// Image and clip-art objects: sizing by size mode, resizing, the property dialog and the
// open-picture dialog through the editor seam, inserting picture files, the image record
// (every kind, the JPEG options, empty pictures, old records, undecodable data), the dump
// of tessary-batch, and a design with a picture of every kind saved, reopened and printed.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QtEndian>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTabWidget>

#include "PictureFixtures.h"
#include "base/Editors.h"
#include "base/Messages.h"
#include "files/DesignFile.h"
#include "files/ObjectRecords.h"
#include "files/ObjectStream.h"
#include "objects/MCImage.h"
#include "objects/MCShapes.h"
#include "objects/ui/ImagePropertyDialog.h"
#include "support/DesignerSupport.h"
#include "support/PrintSupport.h"
#include "support/TestSupport.h"

using namespace mc;
using namespace picturetest;

namespace {

// A picture that fails to decode is reported with its error, and the empty picture is still
// returned, so the test goes on.
TMCPicture Pic(const QByteArray& bytes) {
  TMCPicture::TLoad load = TMCPicture::FromData(bytes);
  EXPECT_TRUE(load.Ok()) << load.Error.toStdString();
  return load.Picture;
}

// The QFile closes as it goes out of scope, so the bytes are on disk before the caller uses the
// path.
QString WriteFile(const test::TTempFolder& tmp, const QString& name, const QByteArray& bytes) {
  const QString path = tmp.File(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

class ImageObjects : public objtest::DesignerTest {
 protected:
  // The order matters: the size mode is set before the bounds, because SetBoundsRect sizes the
  // rectangle by the mode in force.
  TMCImage* NewImage(const QByteArray& bytes, std::int32_t mode, const QRect& r = QRect(10, 10, 200, 200)) {
    auto* image = objtest::Create<TMCImage>(designer, otImage);
    image->SetPicture(Pic(bytes));
    image->SetSizeMode(mode);
    image->SetBoundsRect(r);
    image->Show();
    return image;
  }
  TScopedMessages boxes;
  TScopedEditors editors;
  test::TTempFolder tmp;
};

// --- sizing ---------------------------------------------------------------------------

struct SizingCase {
  const char* name;
  std::int32_t mode;
  int zoom;
  QSize picture;
  QRect given;
  QRect expected;
};

class ImageSizing : public ImageObjects, public ::testing::WithParamInterface<SizingCase> {};

// SizedRect computes the rectangle without changing the object; SetBoundsRect must arrive at the
// same one.
TEST_P(ImageSizing, SetBoundsRectSizesByTheMode) {
  const SizingCase& c = GetParam();
  designer.SetZoom(c.zoom);
  auto* image = objtest::Create<TMCImage>(designer, otImage);
  if (c.picture.isValid()) image->SetPicture(Pic(Bmp(c.picture.width(), c.picture.height(), Qt::red)));
  image->SetSizeMode(c.mode);
  EXPECT_EQ(image->SizedRect(c.given), c.expected);
  image->SetBoundsRect(c.given);
  EXPECT_EQ(image->BoundsRect(), c.expected);
}

// Worked cases: 200x100 in 400x50 keeps height 50 and gets width 50*200/100 = 100; in 80x300 it
// keeps width 80 and gets height 40; 3x7 in 100x100 gets width 100*3/7 = 42.86, truncated to 42;
// at zoom 150, 121x31 becomes 181.5x46.5, stored as 182x46.
INSTANTIATE_TEST_SUITE_P(
    Modes, ImageSizing,
    ::testing::Values(
        // A wide, low rectangle: as high as the rectangle, as wide as the proportions allow.
        SizingCase{"ProportionWideLow", smProportion, 100, {200, 100}, {10, 20, 400, 50}, {10, 20, 100, 50}},
        SizingCase{"ProportionTallNarrow", smProportion, 100, {200, 100}, {10, 20, 80, 300}, {10, 20, 80, 40}},
        SizingCase{"ProportionTruncates", smProportion, 100, {3, 7}, {0, 0, 100, 100}, {0, 0, 42, 100}},
        SizingCase{"OriginalAtZoom100", smOriginal, 100, {120, 30}, {5, 6, 400, 400}, {5, 6, 120, 30}},
        SizingCase{"OriginalAtZoom150", smOriginal, 150, {121, 31}, {5, 6, 10, 10}, {5, 6, 182, 46}},
        SizingCase{"StretchKeepsTheRectangle", smStretch, 100, {200, 100}, {1, 2, 33, 44}, {1, 2, 33, 44}},
        SizingCase{"NoPictureKeepsTheRectangle", smOriginal, 100, {}, {1, 2, 33, 44}, {1, 2, 33, 44}}),
    [](const ::testing::TestParamInfo<SizingCase>& info) { return info.param.name; });

TEST_F(ImageObjects, KindsDifferInTheClipArtFlagAndCaption) {
  auto* image = objtest::Create<TMCImage>(designer, otImage);
  auto* clip = objtest::Create<TMCImage>(designer, otClipArt);
  EXPECT_FALSE(image->ClipArt());
  EXPECT_TRUE(clip->ClipArt());
  EXPECT_EQ(image->KindCaption, QStringLiteral("Image"));
  EXPECT_EQ(clip->KindCaption, QStringLiteral("Clipart"));
  EXPECT_EQ(image->SizeMode(), smProportion);
  EXPECT_EQ(image->Brush.Style, bsClear);
  // Clip art writes the same record tag as an image; the clip-art flag inside the record tells
  // them apart.
  EXPECT_EQ(RecordTag(*clip), otImage);
  EXPECT_EQ(DefaultObjectSize(otImage), QSizeF(50, 50));
  EXPECT_EQ(image->EditorKind(), QStringLiteral("Image Property"));
}

// --- the dialogs through the editor seam ------------------------------------------------

TEST_F(ImageObjects, SwitchingFromStretchToOriginalResizesToThePixelSizeAtTheZoom) {
  // At zoom 200, the 70 by 40 picture in Original mode becomes 140 by 80, anchored at the old
  // corner.
  designer.SetZoom(200);
  auto* image = NewImage(Bmp(70, 40, Qt::red), smStretch, QRect(10, 10, 300, 300));
  ASSERT_EQ(image->BoundsRect().size(), QSize(300, 300));
  designer.SetModified(false);
  // The editors seam answers the editor request with a lambda that does what the property dialog's
  // OK would.
  editors.AnswerWith([](TEditable& t, int) {
    auto& im = dynamic_cast<TMCImage&>(t);
    im.ApplyProperties(im.Picture(), smOriginal);
    return true;
  });
  EXPECT_TRUE(image->Edit(emProperties));
  EXPECT_EQ(image->SizeMode(), smOriginal);
  EXPECT_EQ(image->BoundsRect(), QRect(10, 10, 140, 80));
  EXPECT_TRUE(designer.Modified());
  ASSERT_EQ(editors.requests.size(), 1u);
  EXPECT_EQ(editors.requests[0].kind, QStringLiteral("Image Property"));
}

TEST_F(ImageObjects, CancelledPropertiesKeepTheObjectButACancelledCreationAddsNothing) {
  auto* image = NewImage(Bmp(10, 10, Qt::red), smStretch);
  editors.Answer(false);
  // A cancelled property dialog on an existing object still returns true, so the caller keeps the
  // object; in-place editing reports the cancel as false.
  EXPECT_TRUE(image->Edit(emProperties));  // the object stays
  editors.Answer(false);
  EXPECT_FALSE(image->Edit(emInPlace));

  const QString file = WriteFile(tmp, QStringLiteral("a.bmp"), Bmp(30, 10, Qt::red));
  const int before = designer.ObjectCount();
  editors.requests.clear();
  // A file is chosen, then the property dialog is cancelled.
  editors.AnswerWith([&](TEditable& t, int) {
    dynamic_cast<TPictureFileRequest&>(t).FileName = file;
    return true;
  });
  editors.Answer(false);
  EXPECT_EQ(designer.CreateObjectInteractive(otImage, QRect(5, 5, 100, 100)), nullptr);
  EXPECT_EQ(designer.ObjectCount(), before);
  ASSERT_EQ(editors.requests.size(), 2u);
  EXPECT_EQ(editors.requests[0].kind, QStringLiteral("Open Picture"));
  EXPECT_EQ(editors.requests[0].mode, emCreate);
  EXPECT_EQ(editors.requests[1].kind, QStringLiteral("Image Property"));
  EXPECT_EQ(editors.requests[1].mode, emInPlace);

  // No file chosen: nothing either, and no property dialog.
  editors.requests.clear();
  // A cancelled file choice ends creation before the property dialog, so only one request is made.
  editors.Answer(false);
  EXPECT_EQ(designer.CreateObjectInteractive(otClipArt, QRect(5, 5, 100, 100)), nullptr);
  EXPECT_EQ(designer.ObjectCount(), before);
  EXPECT_EQ(editors.requests.size(), 1u);

  // A file that is no picture: the error box, nothing added.
  const QString bad = WriteFile(tmp, QStringLiteral("bad.jpg"), QByteArray("not a picture at all"));
  editors.AnswerWith([&](TEditable& t, int) {
    dynamic_cast<TPictureFileRequest&>(t).FileName = bad;
    return true;
  });
  // An undecodable file shows an error box and adds nothing; the property dialog is not reached.
  EXPECT_EQ(designer.CreateObjectInteractive(otImage, QRect(5, 5, 100, 100)), nullptr);
  EXPECT_EQ(designer.ObjectCount(), before);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Error"));

  // Confirmed: the picture, sized in proportion inside the drawn rectangle.
  editors.AnswerWith([&](TEditable& t, int) {
    dynamic_cast<TPictureFileRequest&>(t).FileName = file;
    return true;
  });
  editors.Answer(true);
  auto* made = dynamic_cast<TMCImage*>(designer.CreateObjectInteractive(otImage, QRect(5, 5, 100, 100)));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Picture().Size(), QSize(30, 10));
  // 30 by 10 in a 100 by 100 rectangle with proportions: width 100, height 100*10/30 = 33.3,
  // truncated to 33.
  EXPECT_EQ(made->BoundsRect(), QRect(5, 5, 100, 33));
}

TEST_F(ImageObjects, TheOpenPictureDialogStartsInTheClipArtFolderForClipArt) {
  // ClipArtFolder is static, so it is cleared before the checks below, and no failure leaves it
  // set for later tests.
  TMCImage::ClipArtFolder = tmp.Path();
  QStringList folders;
  // Each Open Picture request records its start folder and cancels.
  auto record = [&](TEditable& t, int) {
    folders << dynamic_cast<TPictureFileRequest&>(t).StartFolder;
    return false;
  };
  editors.AnswerWith(record);
  editors.AnswerWith(record);
  objtest::Create<TMCImage>(designer, otClipArt)->Edit(emCreate);
  objtest::Create<TMCImage>(designer, otImage)->Edit(emCreate);
  TMCImage::ClipArtFolder.clear();
  EXPECT_EQ(folders, (QStringList{tmp.Path(), QString()}));
}

TEST_F(ImageObjects, ThePropertyDialogShowsTheJpegPageOnlyForJpegs) {
  auto* bmp = NewImage(Bmp(10, 10, Qt::red), smStretch);
  TfmImageProperty plain(*bmp);
  EXPECT_EQ(plain.windowTitle(), QStringLiteral("Image property"));
  // A bitmap has no JPEG page among the tabs.
  EXPECT_EQ(plain.Pages->indexOf(plain.JpegPage), -1);
  EXPECT_EQ(plain.SizeModes->checkedId(), smStretch);
  // Shown, the dialog draws no JPEG options over the picture or the tab header.
  plain.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
  EXPECT_FALSE(plain.JpegPage->isVisible());
  EXPECT_FALSE(plain.ScaleBox->isVisible());

  auto* jpg = NewImage(Jpeg(64, 32, Qt::red), smStretch, QRect(0, 0, 100, 100));
  TfmImageProperty dialog(*jpg);
  EXPECT_GE(dialog.Pages->indexOf(dialog.JpegPage), 0);
  // The progressive option is enabled only for a progressively encoded JPEG; the last check below
  // shows the other side.
  EXPECT_FALSE(dialog.ProgressiveBox->isEnabled());  // not progressively encoded
  EXPECT_EQ(dialog.ScaleBox->itemText(3), QStringLiteral("1:8"));
  EXPECT_EQ(dialog.ColorSpaceBox->itemText(0), QStringLiteral("Couleur"));
  // The index-1 choices of scale, colour space and performance, with Original mode, are written to
  // the object only when ApplyToObject runs.
  dialog.ScaleBox->setCurrentIndex(1);
  dialog.ColorSpaceBox->setCurrentIndex(1);
  dialog.PerformanceBox->setCurrentIndex(1);
  dialog.SizeModes->button(smOriginal)->click();
  designer.SetModified(false);
  dialog.ApplyToObject();
  EXPECT_EQ(jpg->Picture().JpegOptions(), (TJpegOptions{0, 1, true, 1, false}));
  EXPECT_EQ(jpg->SizeMode(), smOriginal);
  // 64 by 32 shown at 1:2 is 32 by 16 at zoom 100.
  EXPECT_EQ(jpg->BoundsRect(), QRect(0, 0, 32, 16));  // the picture at 1:2, zoom 100
  EXPECT_TRUE(designer.Modified());

  // Another file replaces the picture; a bitmap has no JPEG page.
  EXPECT_TRUE(dialog.ChangeImageFile(WriteFile(tmp, QStringLiteral("b.bmp"), Bmp(4, 4, Qt::red))));
  EXPECT_EQ(dialog.Pages->indexOf(dialog.JpegPage), -1);
  // "BMxx" is no picture: ChangeImageFile fails with one box, and the chosen picture stays the
  // b.bmp bitmap.
  EXPECT_FALSE(dialog.ChangeImageFile(WriteFile(tmp, QStringLiteral("c.bmp"), QByteArray("BMxx"))));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(dialog.ChosenPicture().Kind(), pkBitmap);

  auto* progressive = NewImage(Jpeg(16, 16, Qt::red, true), smStretch);
  TfmImageProperty third(*progressive);
  EXPECT_TRUE(third.ProgressiveBox->isEnabled());
}

// --- resizing -------------------------------------------------------------------------

TEST_F(ImageObjects, KeyboardResizingFollowsTheSizeMode) {
  auto* original = NewImage(Bmp(40, 20, Qt::red), smOriginal);
  // In Original mode the size follows the picture, so keyboard resizing is refused.
  EXPECT_FALSE(designer.Mapping().ResizeBy(*original, 5, 0));
  auto* proportion = NewImage(Bmp(40, 20, Qt::red), smProportion, QRect(0, 0, 100, 50));
  ASSERT_EQ(proportion->BoundsRect().size(), QSize(100, 50));
  // Changing one side in Proportion mode sets the other by the picture's 2:1: width +20 gives 120
  // by 60, height -10 gives 100 by 50.
  EXPECT_TRUE(designer.Mapping().ResizeBy(*proportion, 20, 0));
  EXPECT_EQ(proportion->BoundsRect().size(), QSize(120, 60));
  EXPECT_TRUE(designer.Mapping().ResizeBy(*proportion, 0, -10));
  EXPECT_EQ(proportion->BoundsRect().size(), QSize(100, 50));
  EXPECT_FALSE(designer.Mapping().ResizeBy(*proportion, -80, 0));  // 20 x 10: below 11 pixels high
  // With both sides changed, the proportions are not enforced: 100 by 50 plus (3, 4) is 103 by 54.
  EXPECT_TRUE(designer.Mapping().ResizeBy(*proportion, 3, 4));     // both: as any object
  EXPECT_EQ(proportion->BoundsRect().size(), QSize(103, 54));
  // A locked object refuses resizing; in Stretch mode only the side asked changes.
  proportion->Locked = true;
  EXPECT_FALSE(designer.Mapping().ResizeBy(*proportion, 10, 0));
  auto* stretch = NewImage(Bmp(40, 20, Qt::red), smStretch, QRect(0, 0, 100, 50));
  EXPECT_TRUE(designer.Mapping().ResizeBy(*stretch, 10, 0));
  EXPECT_EQ(stretch->BoundsRect().size(), QSize(110, 50));
}

TEST_F(ImageObjects, DraggingACornerInProportionModeKeepsTheProportions) {
  auto* image = NewImage(Bmp(40, 20, Qt::red), smProportion, QRect(10, 10, 100, 50));
  ASSERT_EQ(image->BoundsRect(), QRect(10, 10, 100, 50));
  // Handle 8 (bottom-right) dragged 50 to the right and anywhere up or down.
  designer.Editing().Track(*image).BeginResize(110, 60, 8);
  designer.Editing().Track(*image).ResizeTrack(140, 20);
  designer.Editing().Track(*image).EndResize(160, 200);
  EXPECT_EQ(image->BoundsRect(), QRect(10, 10, 150, 75));
  // A side handle does nothing in this mode.
  designer.Editing().Track(*image).BeginResize(160, 40, 5);
  designer.Editing().Track(*image).EndResize(200, 40);
  EXPECT_EQ(image->BoundsRect(), QRect(10, 10, 150, 75));
  // Original size: no resizing at all.
  image->SetSizeMode(smOriginal);
  designer.Editing().Track(*image).BeginResize(160, 85, 8);
  designer.Editing().Track(*image).EndResize(200, 120);
  EXPECT_EQ(image->BoundsRect(), QRect(10, 10, 150, 75));
}

TEST_F(ImageObjects, FitToLabelStretchesOverTheLabel) {
  auto* image = NewImage(Bmp(40, 20, Qt::red), smProportion);
  // FitToLabel switches to Stretch and covers the whole label, here 90 by 60 at its corner.
  image->FitToLabel();
  EXPECT_EQ(image->SizeMode(), smStretch);
  EXPECT_EQ(image->FLeft, 0);
  EXPECT_EQ(image->FTop, 0);
  EXPECT_EQ(image->FWidth, 90);
  EXPECT_EQ(image->FHeight, 60);
}

TEST_F(ImageObjects, PaintsThePictureOverItsBounds) {
  auto* image = NewImage(Png(10, 10, Qt::blue), smStretch, QRect(20, 30, 40, 50));
  // With no pen, the ink is the picture alone, exactly the bounds rectangle.
  image->Pen.Style = psClear;
  QImage canvas = printtest::WhiteImage(200, 200);
  {
    QPainter p(&canvas);
    designer.PaintObject(p, *image);
  }
  EXPECT_EQ(test::InkBounds(canvas), QRect(20, 30, 40, 50));
  // The mask drops the alpha byte, leaving pure blue at a point inside.
  EXPECT_EQ(canvas.pixel(40, 55) & 0xFFFFFF, 0x0000FFu);
}

// --- inserting picture files ----------------------------------------------------------

TEST_F(ImageObjects, AddImageFromFilePlacesAndSelectsTheImage) {
  const QString file = WriteFile(tmp, QStringLiteral("p.gif"), Gif(Qt::red));
  designer.SetModified(false);
  // The 1 by 1 GIF fills the 50 by 50 mm box as a square and lands at (15, 10), as the comment
  // below records.
  auto* image = dynamic_cast<TMCImage*>(designer.AddImageFromFile(file, smProportion, -1, -1, 15, -3));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ObjectKind, otImage);
  EXPECT_FALSE(image->ClipArt());
  EXPECT_TRUE(image->Visible());
  EXPECT_TRUE(designer.IsSelected(image));
  EXPECT_TRUE(designer.Modified());
  // 1 x 1 picture in a 50 x 50 mm box: a square as large as the box, at (15, 10).
  EXPECT_EQ(image->BoundsRect(), QRect(15, 10, designer.MmToPixels(50), designer.MmToPixels(50)));
  // Inserting is one undo step; redo brings the picture back.
  const int with = designer.ObjectCount();
  ASSERT_TRUE(designer.CanUndo());
  // Inserting is a single undo step: undo removes the image, and redo puts it back.
  designer.Undo();
  EXPECT_EQ(designer.ObjectCount(), with - 1);
  designer.Redo();
  EXPECT_EQ(designer.ObjectCount(), with);

  const int before = designer.ObjectCount();
  // The first 30 bytes of a bitmap cannot be decoded: nullptr, no object, one error box.
  const QString bad = WriteFile(tmp, QStringLiteral("bad.bmp"), Bmp(8, 8, Qt::red).left(30));
  EXPECT_EQ(designer.AddImageFromFile(bad, smProportion, -1, -1, 0, 0), nullptr);
  EXPECT_EQ(designer.ObjectCount(), before);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Error"));
}

// --- records --------------------------------------------------------------------------

constexpr int kHeaderSize = 74;

// The stream starts with the version as a 16-bit number, followed by one object record in the form
// ReadObjects reads.
QByteArray StreamOf(const TMCGraphic& o) {
  QByteArray out;
  TStreamWriter w(out);
  w.Int16(kStreamVersion);
  WriteObject(w, o);
  return out;
}

struct RecordCase {
  const char* name;
  QByteArray bytes;
};

class ImageRecords : public ImageObjects, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ImageRecords, EveryKindIsWrittenAndReadBackByteForByte) {
  auto* image = NewImage(GetParam().bytes, smStretch, QRect(3, 4, 50, 60));
  // The clip-art flag is set after creation, so the round trip must carry it in the record.
  image->SetClipArt(true);
  const QByteArray bytes = StreamOf(*image);
  TmcDesigner target;
  objtest::SetUpDesigner(target);
  ASSERT_TRUE(ReadObjects(target, bytes, false));
  ASSERT_EQ(target.ObjectCount(), 1);
  auto* back = dynamic_cast<TMCImage*>(target.Objects()[0]);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Picture().Data(), GetParam().bytes);
  EXPECT_EQ(back->Picture().Kind(), image->Picture().Kind());
  EXPECT_EQ(back->SizeMode(), smStretch);
  EXPECT_TRUE(back->ClipArt());
  EXPECT_EQ(back->KindCaption, QStringLiteral("ClipArt"));
  // Writing the object read back gives the same bytes, so nothing is lost or added either way.
  EXPECT_EQ(StreamOf(*back), bytes);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImageRecords,
                         ::testing::Values(RecordCase{"Bmp", Bmp(9, 7, Qt::red)},
                                           RecordCase{"Png", Png(9, 7, Qt::green)},
                                           RecordCase{"Ico", Ico(16, 16, Qt::blue)},
                                           RecordCase{"Wmf", PlaceableWmf(1000, 500, 1000, Qt::blue)},
                                           RecordCase{"Emf", Emf(2540, 1270, Qt::green)},
                                           RecordCase{"Jpeg", Jpeg(20, 10, Qt::red)},
                                           RecordCase{"Gif", Gif(Qt::magenta)}),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST_F(ImageObjects, AnEmptyImageRecordEndsAfterTheClipArtFlag) {
  auto* image = objtest::Create<TMCImage>(designer, otImage);
  image->SetObjectBounds(1, 2, 3, 4);
  auto* rect = objtest::Create<TMCRect>(designer, otRect);
  rect->SetObjectBounds(5, 6, 7, 8);
  QByteArray one = StreamOf(*image);
  // The version (2), one byte, the 74-byte common header, then P (1), the size mode (4) and the
  // clip-art flag (1), with no data after.
  EXPECT_EQ(one.size(), 2 + 1 + kHeaderSize + 1 + 4 + 1);
  EXPECT_EQ(one.at(2 + 1 + kHeaderSize), char(0));  // P = 0
  QByteArray stream;
  TStreamWriter w(stream);
  WriteAll(w, designer);
  TmcDesigner target;
  objtest::SetUpDesigner(target);
  // The rectangle after the empty image is read intact, so the empty record ends where it should.
  ASSERT_TRUE(ReadObjects(target, stream, false));
  ASSERT_EQ(target.ObjectCount(), 2);
  EXPECT_TRUE(dynamic_cast<TMCImage*>(target.Objects()[0])->Picture().IsNull());
  EXPECT_EQ(target.Objects()[1]->FLeft, 5);
}

TEST_F(ImageObjects, JpegOptionsSurviveSavingAndReloading) {
  auto* image = NewImage(Jpeg(64, 32, Qt::red, true), smProportion);
  TMCPicture p = image->Picture();
  ASSERT_TRUE(p.JpegProgressive());
  // These options are set on a progressive JPEG and must come back equal after a file save and
  // load.
  const TJpegOptions options{1, 2, true, 1, true};
  p.SetJpegOptions(options);
  image->SetPicture(p);
  const QString file = tmp.File(QStringLiteral("jpeg.dgn"));
  ASSERT_TRUE(SaveToFile(designer, file));
  TmcDesigner target;
  ASSERT_EQ(LoadFromFile(target, file).Result, TDesignRead::Ok);
  ASSERT_EQ(target.ObjectCount(), 1);
  auto* back = dynamic_cast<TMCImage*>(target.Objects()[0]);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Picture().JpegOptions(), options);
  // 64 by 32 decoded at 1:4 is 16 by 8.
  EXPECT_EQ(back->Picture().Size(), QSize(16, 8));  // decoded at 1:4
  EXPECT_EQ(back->Picture().Data(), image->Picture().Data());
}

// A common header of a version-130 stream (no Reserved, Locked or PageId).
void OldHeader(TStreamWriter& w) {
  // The four extended values are the object's bounds; the third, 40, is the width that
  // OldImageRecordsAreRead checks.
  for (long double v : {5.0L, 6.0L, 40.0L, 20.0L}) w.Ext(v);
  w.UInt32(0xFFFFFF);
  w.Byte(bsClear);
  w.UInt32(0);
  w.Byte(psSolid);
  w.Ext(0.2L);
  w.Byte(0);
  w.Int32(0);
}

// An old image record: E, the header, P, size mode, the clip-art flag when the version
// has it, the data without a length, and for a JPEG the options at E.
void OldImage(QByteArray& out, int version, std::uint8_t kind, const QByteArray& data, bool clipArt = false) {
  TStreamWriter w(out);
  w.Byte(otImage);
  // E is written as 0 first and patched after the data with the stream's size at that point, so
  // the reader finds where the unlengthed data ends.
  const qsizetype ePos = out.size();
  w.Int32(0);
  OldHeader(w);
  w.Byte(kind);
  w.Int32(smStretch);
  // Version 110 has no clip-art flag; 120 and later write it.
  if (version >= 120) w.Bool(clipArt);
  w.Bytes(data);
  qToLittleEndian<qint32>(qint32(out.size()), out.data() + ePos);
  // For a JPEG, the five option bytes follow at E, after the picture data.
  if (kind == pkJPEG) {
    for (std::uint8_t b : {1, 3, 1, 1, 0}) w.Byte(b);
  }
}

TEST_F(ImageObjects, OldImageRecordsAreRead) {
  // 110 lacks the clip-art flag, and 130 has it without the later header fields.
  for (int version : {110, 130}) {
    QByteArray stream;
    TStreamWriter w(stream);
    w.Int16(static_cast<std::int16_t>(version));
    OldImage(stream, version, pkJPEG, Jpeg(64, 64, Qt::red), true);
    OldImage(stream, version, pkBitmap, Bmp(7, 5, Qt::green));
    OldImage(stream, version, pkMetafile, PlaceableWmf(1000, 1000, 1000, Qt::blue));
    OldImage(stream, version, pkIcon, Ico(16, 16, Qt::blue));
    TmcDesigner target;
    objtest::SetUpDesigner(target);
    ASSERT_TRUE(ReadObjects(target, stream, false)) << version;
    ASSERT_EQ(target.ObjectCount(), 4) << version;
    std::vector<TMCImage*> images;
    for (TMCGraphic* o : target.Objects()) images.push_back(dynamic_cast<TMCImage*>(o));
    EXPECT_EQ(images[0]->Picture().Kind(), pkJPEG);
    EXPECT_EQ(images[0]->Picture().JpegOptions(), (TJpegOptions{1, 3, true, 1, false}));
    // The 64 by 64 JPEG is decoded at 8 by 8 under the options read.
    EXPECT_EQ(images[0]->Picture().Size(), QSize(8, 8));
    // The flag written as true survives only in the version that stores it.
    EXPECT_EQ(images[0]->ClipArt(), version >= 120);
    EXPECT_EQ(images[1]->Picture().Size(), QSize(7, 5));
    EXPECT_EQ(images[2]->Picture().Kind(), pkMetafile);
    EXPECT_EQ(images[3]->Picture().Kind(), pkIcon);
    for (TMCImage* i : images) {
      EXPECT_EQ(i->SizeMode(), smStretch);
      EXPECT_EQ(i->FWidth, 40);
    }
  }
}

TEST_F(ImageObjects, AnUndecodablePictureLoadsEmptyInOriginalSizeAndTheRestLoads) {
  auto* image = NewImage(Gif(Qt::red), smStretch);
  auto* rect = objtest::Create<TMCRect>(designer, otRect);
  rect->SetObjectBounds(5, 6, 7, 8);
  QByteArray stream;
  TStreamWriter w(stream);
  WriteAll(w, designer);
  // Spoil the GIF's bytes inside the record (same length).
  const QByteArray gif = image->Picture().Data();
  // The GIF bytes are found inside the stream and replaced with the same number of 'x', so the
  // record's lengths and offsets still hold.
  const int at = stream.indexOf(gif);
  ASSERT_GT(at, 0);
  stream.replace(at, gif.size(), QByteArray(gif.size(), 'x'));
  TmcDesigner target;
  objtest::SetUpDesigner(target);
  ASSERT_TRUE(ReadObjects(target, stream, false));
  ASSERT_EQ(target.ObjectCount(), 2);
  auto* back = dynamic_cast<TMCImage*>(target.Objects()[0]);
  EXPECT_TRUE(back->Picture().IsNull());
  // The undecodable picture loads empty with its size mode set to Original, and the rectangle
  // after it still loads.
  EXPECT_EQ(back->SizeMode(), smOriginal);
  EXPECT_EQ(target.Objects()[1]->FTop, 6);
}

TEST_F(ImageObjects, ABitmapThatRunsPastTheStreamIsADamagedFile) {
  NewImage(Bmp(20, 20, Qt::red), smStretch);
  QByteArray stream;
  TStreamWriter w(stream);
  WriteAll(w, designer);
  // Dropping the last 10 bytes cuts into the bitmap's data: ReadObjects throws TReadError and adds
  // no object.
  stream.chop(10);
  TmcDesigner target;
  objtest::SetUpDesigner(target);
  EXPECT_THROW(ReadObjects(target, stream, false), TReadError);
  EXPECT_EQ(target.ObjectCount(), 0);
}

TEST_F(ImageObjects, TheBatchDumpShowsEachImagesKindSizeModeAndLength) {
  NewImage(Jpeg(20, 10, Qt::red), smOriginal);
  NewImage(Emf(2540, 2540, Qt::green), smStretch);
  const QString file = tmp.File(QStringLiteral("dump.dgn"));
  ASSERT_TRUE(SaveToFile(designer, file));
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The batch tool runs without a display, with HOME in the temporary folder.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), tmp.Path());
  p.setProcessEnvironment(env);
  p.start(test::BuildFolder() + QStringLiteral("tessary-batch"), {QStringLiteral("--dump"), file});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  const QJsonArray objects = root[QStringLiteral("objects")].toArray();
  ASSERT_EQ(objects.size(), 2);
  const QJsonObject a = objects[0].toObject()[QStringLiteral("image")].toObject();
  EXPECT_EQ(a[QStringLiteral("pictureKind")].toInt(), pkJPEG);
  EXPECT_EQ(a[QStringLiteral("sizeMode")].toInt(), smOriginal);
  // dataLength is the picture's byte count, equal to that of a freshly made fixture of the same
  // kind.
  EXPECT_EQ(a[QStringLiteral("dataLength")].toInt(), Jpeg(20, 10, Qt::red).size());
  const QJsonObject b = objects[1].toObject()[QStringLiteral("image")].toObject();
  EXPECT_EQ(b[QStringLiteral("pictureKind")].toInt(), pkMetafile);
  EXPECT_EQ(b[QStringLiteral("format")].toString(), QStringLiteral("EMF"));
  EXPECT_EQ(b[QStringLiteral("sizeMode")].toInt(), smStretch);
}

// --- a design with a picture of every kind, saved, reopened and printed ----------------------

int Px300(long double mm) { return static_cast<int>(mc::Round(mm / 25.4L * 300)); }

// Same test as above, but on a QRgb and with the wider tolerance 48 for printed colours.
bool Near(QRgb a, QColor b, int tolerance = 48) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}

struct Placed {
  QByteArray bytes;
  QColor color;
  // Left and top are millimetres on the label; each picture is placed at 10 by 10 mm.
  long double left, top;
};

class PrintedImages : public ::testing::Test {
 protected:
  TScopedMessages boxes;
  test::TTempFolder tmp;

  static std::vector<Placed> Pictures() {
    // Eight kinds in two rows of four, 12 mm apart, each with the colour expected at its centre.
    return {
        {Bmp(20, 20, Qt::red), Qt::red, 2, 2},
        {Png(20, 20, QColor(0, 128, 0)), QColor(0, 128, 0), 14, 2},
        {Ico(16, 16, Qt::blue), Qt::blue, 26, 2},
        {Jpeg(32, 32, QColor(255, 128, 0)), QColor(255, 128, 0), 38, 2},
        {Gif(Qt::magenta), Qt::magenta, 2, 16},
        {PlaceableWmf(1000, 1000, 1000, Qt::blue), Qt::blue, 14, 16},
        {PlainWmf(500, 500, Qt::red), Qt::red, 26, 16},
        {Emf(2540, 2540, Qt::green), Qt::green, 38, 16},
    };
  }

  // Saves a design of the pictures (and the extra ones) and reads it back into target.
  void SaveAndReopen(const std::vector<Placed>& pictures, TmcDesigner& target, bool overhang) {
    TmcDesigner source;
    source.ApplySheet(printtest::Sheet3x8(), false);
    for (const Placed& p : pictures) {
      auto* image = dynamic_cast<TMCImage*>(source.CreateObject(otImage));
      image->SetPicture(Pic(p.bytes));
      image->SetSizeMode(smStretch);
      image->Pen.Style = psClear;
      image->SetObjectBounds(p.left, p.top, 10, 10);
      image->Show();
    }
    if (overhang) {
      // Over the label's right edge: what lies outside the label is not printed.
      auto* image = dynamic_cast<TMCImage*>(source.CreateObject(otImage));
      image->SetPicture(Pic(Bmp(10, 10, Qt::red)));
      image->SetSizeMode(smStretch);
      image->Pen.Style = psClear;
      image->SetObjectBounds(55, 2, 20, 10);
      image->Show();
    }
    const QString file = tmp.File(QStringLiteral("pictures.dgn"));
    ASSERT_TRUE(SaveToFile(source, file));
    ASSERT_EQ(LoadFromFile(target, file).Result, TDesignRead::Ok);
    ASSERT_EQ(target.ObjectCount(), source.ObjectCount());
  }

  // A4, no header or footer, PrintUnit 1, with the number of labels given.
  static void Print(TmcDesigner& d, TmcPreview& preview, int labels) {
    preview.SetPaperSize(TmcPaperSize::A4);
    preview.Header.Visible = false;
    preview.Footer.Visible = false;
    TmcPrintSettings settings;
    settings.PrintUnit = 1;
    settings.LabelCount = labels;
    TmcPrintEngine engine(d, settings);
    engine.PrintToPreview(preview, false, false, false);
  }

  QByteArray Pdf(TmcPreview& preview, const QString& name) {
    const QString file = tmp.File(name);
    QString error;
    // Saved at 300, the same resolution at which the tests draw pages.
    EXPECT_TRUE(preview.SavePdf(file, &error, 300)) << error.toStdString();
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
};

TEST_F(PrintedImages, EveryKindPrintsWhereItsObjectIsClippedToTheLabel) {
  TmcDesigner d;
  SaveAndReopen(Pictures(), d, true);
  TmcPreview preview;
  Print(d, preview, 1);
  const QImage page = printtest::DrawPageImage(preview, 1, 300);
  ASSERT_FALSE(page.isNull());
  const long double x0 = 7, y0 = 15;  // the first label's corner on the page
  for (const Placed& p : Pictures()) {
    // Px300 turns millimetres into pixels at 300 per inch: the first picture's centre, 7 + 2 + 5 =
    // 14 mm, is 14/25.4*300 = 165.4, so pixel 165.
    const QRgb centre = page.pixel(Px300(x0 + p.left + 5), Px300(y0 + p.top + 5));
    EXPECT_TRUE(Near(centre, p.color)) << std::hex << centre << " for " << p.color.name().toStdString();
    // Nothing of it beyond its box.
    EXPECT_EQ(page.pixel(Px300(x0 + p.left + 10) + 3, Px300(y0 + p.top + 5)) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(page.pixel(Px300(x0 + p.left + 5), Px300(y0 + p.top + 10) + 3) & 0xFFFFFF, 0xFFFFFFu);
  }
  // 7 + (210 - 14 - 5)/3 = 70.67 mm, pixel 835; the overhanging bitmap is red 6 pixels inside and
  // white 6 pixels outside.
  const long double labelRight = x0 + (210.0L - 14 - 5) / 3;
  EXPECT_TRUE(Near(page.pixel(Px300(labelRight) - 6, Px300(y0 + 7)), Qt::red));
  EXPECT_EQ(page.pixel(Px300(labelRight) + 6, Px300(y0 + 7)) & 0xFFFFFF, 0xFFFFFFu);

  // The PDF holds the raster pictures as images and the metafiles as paths.
  const QByteArray pdf = Pdf(preview, QStringLiteral("all.pdf"));
  const int images = int(pdf.count("/Subtype /Image"));
  // Each raster picture is one image object in the PDF, the metafiles none; 6 to 8 leaves room for
  // masks.
  EXPECT_GE(images, 6);  // five raster kinds and the overhanging bitmap (an icon may bring a mask)
  EXPECT_LE(images, 8);
}

TEST_F(PrintedImages, MetafilesPrintAsVectorsAndAPictureIsStoredOncePerDocument) {
  TmcDesigner vectors;
  SaveAndReopen({Pictures()[5], Pictures()[6], Pictures()[7]}, vectors, false);
  TmcPreview p1;
  Print(vectors, p1, 3);
  // Three labels of metafiles only, and no image object in the PDF.
  EXPECT_EQ(Pdf(p1, QStringLiteral("vectors.pdf")).count("/Subtype /Image"), 0);

  TmcDesigner raster;
  SaveAndReopen({Pictures()[0]}, raster, false);
  TmcPreview p2;
  Print(raster, p2, 48);  // two pages of labels
  ASSERT_EQ(p2.PageCount(), 2);
  // 48 labels of one bitmap over two pages still embed the picture as a single image object.
  EXPECT_EQ(Pdf(p2, QStringLiteral("raster.pdf")).count("/Subtype /Image"), 1);
}

}  // namespace
