// The main window's side of pictures: picture files dropped on the design become image
// objects; the clip-art tool works only with an existing clip-art folder.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtTest/QTest>

#include "ImageWindowSupport.h"
#include "PictureFixtures.h"
#include "base/Environment.h"
#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "designer/MCDesigner.h"
#include "objects/MCImage.h"
#include "support/TestSupport.h"

using namespace mc;
using mc::test::FindAction;

namespace {

class ImageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { picturetest::StartOnTheAddressSheet(); }
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile f(tmp.File(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return tmp.File(name);
  }
  test::TIsolatedUser user;
  test::TTempFolder tmp;
  TScopedMessages boxes;
};

TEST_F(ImageWindowTest, DroppedPictureFilesBecomeImages) {
  TfmMain w;
  ASSERT_TRUE(w.StartWithDefaultSheet());
  TmcDesigner& d = *w.Designer();
  const int before = d.ObjectCount();
  for (const auto& [name, bytes] :
       {std::pair{QStringLiteral("a.bmp"), picturetest::Bmp(20, 10, Qt::red)},
        std::pair{QStringLiteral("b.JPG"), picturetest::Jpeg(20, 10, Qt::red)},
        std::pair{QStringLiteral("c.gif"), picturetest::Gif(Qt::red)},
        std::pair{QStringLiteral("d.ico"), picturetest::Ico(16, 16, Qt::red)},
        std::pair{QStringLiteral("e.wmf"), picturetest::PlaceableWmf(1000, 1000, 1000, Qt::red)},
        std::pair{QStringLiteral("f.emf"), picturetest::Emf(2540, 2540, Qt::red)}})
    w.DroppedFile(Write(name, bytes));
  ASSERT_EQ(d.ObjectCount(), before + 6);
  for (int i = before; i < d.ObjectCount(); ++i) {
    auto* image = dynamic_cast<TMCImage*>(d.Objects()[i]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->SizeMode(), smProportion);
    EXPECT_FALSE(image->Picture().IsNull());
  }
  EXPECT_TRUE(d.IsSelected(d.Objects().back()));
  EXPECT_TRUE(d.Modified());
  // Other files are ignored; a damaged picture gives one error box and no object.
  w.DroppedFile(Write(QStringLiteral("g.png"), picturetest::Png(4, 4, Qt::red)));
  w.DroppedFile(Write(QStringLiteral("h.txt"), "text"));
  EXPECT_TRUE(boxes.boxes.empty());
  w.DroppedFile(Write(QStringLiteral("i.bmp"), "BM not really"));
  EXPECT_EQ(d.ObjectCount(), before + 6);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Error"));
}

TEST_F(ImageWindowTest, TheClipArtToolNeedsAnExistingClipArtFolder) {
  TfmMain w;
  ASSERT_TRUE(w.StartWithDefaultSheet());
  QAction* tool = FindAction(w, "MCClipartCmd");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->text(), QStringLiteral("Clipart"));
  ASSERT_NE(FindAction(w, "MCImageCmd"), nullptr);

  // A chosen folder that has gone: the message, and the select tool instead.
  w.Env.ClipArtDirGubun = caFolder;
  w.Env.ClipArtDir = tmp.File(QStringLiteral("gone"));
  w.Env.ClipArtFolder = tmp.File(QStringLiteral("gone/"));
  tool->trigger();
  EXPECT_EQ(w.Designer()->DrawObjectType, otNone);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("Clipart path is set as random location.")));

  // An existing folder: the tool is chosen and new clip art starts there.
  QDir().mkpath(tmp.File(QStringLiteral("art")));
  w.Env.ClipArtFolder = tmp.File(QStringLiteral("art/"));
  tool->trigger();
  EXPECT_EQ(w.Designer()->DrawObjectType, otClipArt);
  EXPECT_EQ(TMCImage::ClipArtFolder, tmp.File(QStringLiteral("art/")));
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

}  // namespace

#include "objects/ui/MCImageListBox.h"

namespace {

TEST_F(ImageWindowTest, TheImageListBoxDrawsPicturesIconsAndText) {
  TmcImageListBox list;
  list.addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
  EXPECT_EQ(list.sizeHintForRow(0), 20);
  const QString file = Write(QStringLiteral("pic.bmp"), picturetest::Bmp(10, 10, Qt::blue));
  list.OnGetImageFile = [&](int i) { return i == 0 ? file : QString(); };
  QImage canvas(100, 20, QImage::Format_RGB32);
  auto draw = [&](int index, bool selected) {
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    list.DrawItem(p, index, canvas.rect(), selected, false);
  };
  // A picture stretched inside the item less the offset.
  draw(0, false);
  EXPECT_EQ(canvas.pixel(50, 10) & 0xFFFFFF, 0x0000FFu);
  EXPECT_NE(canvas.pixel(1, 1) & 0xFFFFFF, 0x0000FFu);
  // No file: the text on the list's colour; selected: the bar colour and the bar font's red.
  draw(1, false);
  EXPECT_EQ(canvas.pixel(90, 10) & 0xFFFFFF, QColor(0xD7, 0xE9, 0xD6).rgb() & 0xFFFFFF);
  draw(1, true);
  bool red = false;
  for (int x = 0; x < 40 && !red; ++x)
    for (int y = 0; y < 20 && !red; ++y) red = qRed(canvas.pixel(x, y)) > 180 && qGreen(canvas.pixel(x, y)) < 120;
  EXPECT_TRUE(red);
  // Odd and even colours.
  list.OddEvenColors = true;
  draw(1, false);
  EXPECT_EQ(canvas.pixel(90, 10) & 0xFFFFFF, 0xD1D1D1u);
  draw(2, false);
  EXPECT_EQ(canvas.pixel(90, 10) & 0xFFFFFF, 0xE1E1E1u);
}

}  // namespace
