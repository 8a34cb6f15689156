// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "designer/MCDesigner.h"
#include "support/TestSupport.h"

namespace {

// A4, 2 across and 8 down, the sheet most tests use.
TmcSheetInfo A4TwoByEight() {
  // The derived sizes follow from these values. Width is (210 - 5 - 5 - 2.5) / 2 = 98.75, since
  // the 2.5 mm DistRows gap lies between the two labels across. Height is (297 - 14 - 10 - 7 * 0)
  // / 8 = 34.125.
  TmcSheetInfo r;
  r.SheetCode = "A4";
  r.SheetWidth = 210;
  r.SheetHeight = 297;
  r.LabelRows = 2;
  r.LabelCols = 8;
  r.LeftMargin = 5;
  r.TopMargin = 14;
  r.RightMargin = 5;
  r.BottomMargin = 10;
  r.DistRows = 2.5L;
  r.DistCols = 0;
  return r;
}

// The grey fill marks pixels that Paint does not cover.
QImage Render(TmcDesigner& d, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(0x99, 0x99, 0x99));
  QPainter p(&img);
  d.Paint(p);
  return img;
}

}  // namespace

TEST(SheetModel, DerivedGeometryOfA4TwoByEight) {
  const TmcSheetInfo r = A4TwoByEight();
  EXPECT_EQ(r.LabelWidth(), 98.75L);
  EXPECT_EQ(r.LabelHeight(), 34.125L);
  // The second label starts after the margin, the first label and the gap: 5 + 98.75 + 2.5 =
  // 106.25.
  EXPECT_EQ(r.LabelLeft(1), 106.25L);
  EXPECT_EQ(r.LabelTop(0), 14.0L);
  EXPECT_EQ(r.LabelCount(), 16);
}

TEST(SheetModel, RecordCopiesWhole) {
  TmcSheetInfo a = A4TwoByEight();
  a.ImagePath = "x.bmp";
  TmcSheetInfo b = a;
  b.ImagePath = "y.bmp";
  EXPECT_EQ(a.ImagePath, "x.bmp");
  b.ImagePath = "x.bmp";
  // Equality compares ImagePath too, so the two records match again only once b's path is set
  // back.
  EXPECT_EQ(a, b);
}

TEST(SheetModel, LandscapeTurnsLabelAndHole) {
  TmcSheetInfo r = A4TwoByEight();
  r.RoundWidth = 1;
  r.RoundHeight = 2;
  r.HoleStyle = hsRectangle;
  r.HoleLeft = 3;
  r.HoleTop = 4;
  r.HoleWidth = 5;
  r.HoleHeight = 6;
  r.HoleRoundWidth = 0.5L;
  r.HoleRoundHeight = 0.25L;
  TmcDesigner d;
  d.ApplySheet(r, true);
  EXPECT_TRUE(d.Landscape);
  // Turning swaps width and height. The hole's new left is its old top (4). Its new top counts
  // from the far side of the label: 98.75 - 3 - 5 = 90.75.
  EXPECT_EQ(d.Sheet.Width, 34.125L);
  EXPECT_EQ(d.Sheet.Height, 98.75L);
  EXPECT_EQ(d.Sheet.RoundWidth, 2.0L);
  EXPECT_EQ(d.Sheet.RoundHeight, 1.0L);
  EXPECT_EQ(d.Sheet.HoleLeft, 4.0L);
  EXPECT_EQ(d.Sheet.HoleTop, 90.75L);
  EXPECT_EQ(d.Sheet.HoleWidth, 6.0L);
  EXPECT_EQ(d.Sheet.HoleHeight, 5.0L);
  EXPECT_EQ(d.Sheet.HoleRoundWidth, 0.25L);
  EXPECT_EQ(d.Sheet.HoleRoundHeight, 0.5L);
  // The record itself is unchanged, and so are the derived sizes.
  EXPECT_EQ(d.SheetInfo.HoleLeft, 3.0L);
  // Only the turned geometry in Sheet changes. SheetInfo keeps the record as given, and LabelWidth
  // still reports the record's value.
  EXPECT_EQ(d.LabelWidth(), 98.75L);
  d.ApplySheet(r, false);
  EXPECT_EQ(d.Sheet.Width, 98.75L);
  EXPECT_EQ(d.Sheet.HoleTop, 4.0L);
}

TEST(SheetModel, PixelSizesAt96Dpi) {
  TmcDesigner d;
  d.ApplySheet(A4TwoByEight(), false);
  // 98.75 mm at 96 dpi is 373.2, rounded to 373 pixels. The surface is 3 pixels larger on each
  // axis.
  EXPECT_EQ(d.MmToPixels(d.Sheet.Width), 373);
  EXPECT_EQ(d.SurfaceSize(), QSize(376, mc::MmToPixels(34.125L, 100, 96) + 3));
}

TEST(SheetModel, ZoomChangesPixelsNotMillimetres) {
  TmcDesigner d;
  d.ApplySheet(A4TwoByEight(), false);
  d.SetZoom(40);
  const QSize small = d.SurfaceSize();
  const QRectF smallRegion = d.LabelRegion().boundingRect();
  d.SetZoom(400);
  const QSize big = d.SurfaceSize();
  EXPECT_EQ(d.Sheet.Width, 98.75L);
  EXPECT_EQ(d.Sheet.Height, 34.125L);
  // At zoom 40 the width is 98.75 * 96 / 25.4 * 0.4 = 149.3, rounded to 149. At zoom 400 it is
  // 1492.9, rounded to 1493. That is why the ratio is only near 10.
  EXPECT_EQ(small.width() - 3, mc::Round(98.75L * 96 / 25.4L * 0.4L));
  EXPECT_EQ(big.width() - 3, mc::Round(98.75L * 96 / 25.4L * 4));
  EXPECT_NEAR((big.width() - 3) / double(small.width() - 3), 10.0, 0.05);
  EXPECT_NEAR(d.LabelRegion().boundingRect().width() / smallRegion.width(), 10.0, 0.05);
}

TEST(SheetModel, RulerUnitChangesNothingStored) {
  TmcDesigner d;
  d.ApplySheet(A4TwoByEight(), false);
  const QSize before = d.SurfaceSize();
  d.SetRulerUnit(ruInch);
  EXPECT_EQ(d.SurfaceSize(), before);
  EXPECT_EQ(d.Sheet.Width, 98.75L);
}

TEST(SheetModel, RegionHolesByStyle) {
  TmcSheetInfo r = A4TwoByEight();
  r.HoleLeft = 10;
  r.HoleTop = 10;
  r.HoleWidth = 10;
  r.HoleHeight = 10;
  // 15 mm is 56.7, rounded to 57 pixels, so the point lies in the hole, which spans 10 to 20 mm on
  // both axes.
  const QPointF inHole(mc::MmToPixels(15, 100, 96), mc::MmToPixels(15, 100, 96));
  const QPointF onLabel(mc::MmToPixels(50, 100, 96), mc::MmToPixels(15, 100, 96));
  const struct {
    TmcHoleStyle style;
    bool holeCut;
  } cases[] = {{hsNone, false}, {hsRectangle, true}, {hsEllipse, true}};
  for (const auto& c : cases) {
    r.HoleStyle = c.style;
    TmcDesigner d;
    d.ApplySheet(r, false);
    // With hsNone the hole values are ignored and the point stays on the label.
    EXPECT_EQ(d.LabelRegion().contains(inHole), !c.holeCut) << int(c.style);
    EXPECT_TRUE(d.LabelRegion().contains(onLabel));
  }
}

TEST(SheetModel, EllipseLabelExcludesCorners) {
  TmcSheetInfo r = A4TwoByEight();
  r.LabelStyle = stEllipse;
  TmcDesigner d;
  d.ApplySheet(r, false);
  EXPECT_FALSE(d.LabelRegion().contains(QPointF(2, 2)));
  // The label is 373 x 129 pixels (34.125 mm is 128.98, rounded to 129). So (186, 64) is near its
  // centre, while (2, 2) lies outside the inscribed ellipse.
  EXPECT_TRUE(d.LabelRegion().contains(QPointF(186, 64)));
}

TEST(SheetModel, RegionFollowsScrollPosition) {
  TmcDesigner d;
  d.ApplySheet(A4TwoByEight(), false);
  d.SetScrollPosition(50, 20);
  const QRectF b = d.LabelRegion().boundingRect();
  // The region moves by the negative scroll offset.
  EXPECT_EQ(b.left(), -50);
  EXPECT_EQ(b.top(), -20);
}

TEST(SheetModel, InvisibleSheetHasEmptyRegion) {
  TmcDesigner d;
  d.ApplySheet(A4TwoByEight(), false);
  d.ClearDesign();
  EXPECT_TRUE(d.LabelRegion().isEmpty());
  EXPECT_FALSE(d.HasDesign());
}

TEST(SheetPainting, FaceShadowAndHole) {
  TmcSheetInfo r = A4TwoByEight();
  // 0x00FFFF has red and green at FF and blue at 0, which is yellow in 0x00BBGGRR.
  r.LabelColor = 0x00FFFF;  // yellow in 0x00BBGGRR
  r.HoleStyle = hsRectangle;
  r.HoleLeft = 10;
  r.HoleTop = 10;
  r.HoleWidth = 10;
  r.HoleHeight = 10;
  TmcDesigner d;
  d.ApplySheet(r, false);
  const QImage img = Render(d, 420, 160);
  EXPECT_EQ(img.pixelColor(100, 60), QColor(255, 255, 0));            // face
  // The face spans x 0 to 372. x 374 is in the 3-pixel strip beyond it that makes up the surface
  // width of 376, and x 378 is past the surface.
  EXPECT_EQ(img.pixelColor(374, 60), QColor(0x55, 0x55, 0x55));       // shadow right of the face
  EXPECT_EQ(img.pixelColor(378, 60), QColor(0x99, 0x99, 0x99));       // background beyond it
  // 13 mm is 49.1, rounded to 49 pixels, inside the 10 to 20 mm hole.
  const int hx = mc::MmToPixels(13, 100, 96);
  EXPECT_EQ(img.pixelColor(hx, hx), QColor(0x99, 0x99, 0x99));        // hole shows the background
}

TEST(SheetPainting, ImageLabelsPickTheirPictures) {
  mc::test::TTempFolder dir;
  QImage red(20, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  QImage blue(10, 20, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  ASSERT_TRUE(red.save(dir.File("heart.bmp")));
  TmcSheetInfo r = A4TwoByEight();
  r.LabelStyle = stImage;
  r.LabelColor = 0x00FF00;  // green
  // The spaces around the path show that it is trimmed before the file is opened.
  r.ImagePath = "  " + dir.File("heart.bmp") + " ";
  TmcDesigner d;
  // Without heart_.bmp the portrait picture is stretched into the turned label.
  d.ApplySheet(r, true);
  EXPECT_EQ(Render(d, 200, 400).pixelColor(20, 200), QColor(Qt::red));
  ASSERT_TRUE(blue.save(dir.File("heart_.bmp")));
  // Applying the sheet again picks up heart_.bmp, which the landscape label now shows instead of
  // the stretched heart.bmp.
  d.ApplySheet(r, true);
  EXPECT_EQ(Render(d, 200, 400).pixelColor(20, 200), QColor(Qt::blue));
  d.ApplySheet(r, false);
  // Portrait keeps using heart.bmp even though heart_.bmp now exists.
  EXPECT_EQ(Render(d, 400, 200).pixelColor(20, 20), QColor(Qt::red));
  // A missing picture shows the label colour in both orientations, also after one that had a picture.
  r.ImagePath = dir.File("missing.bmp");
  for (bool landscape : {false, true}) {
    d.ApplySheet(r, landscape);
    EXPECT_EQ(Render(d, 400, 400).pixelColor(20, 20), QColor(Qt::green)) << landscape;
  }
}

TEST(SheetPainting, AFileThatIsNoPictureShowsTheLabelColourLikeAMissingOne) {
  mc::test::TTempFolder dir;
  QFile f(dir.File("broken.bmp"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  TmcSheetInfo r = A4TwoByEight();
  r.LabelStyle = stImage;
  r.ImagePath = dir.File("broken.bmp");
  r.LabelColor = 0x00FF00;  // green
  TmcDesigner d;
  for (bool landscape : {false, true}) {
    // An unreadable picture must neither throw nor drop the design. The face falls back to
    // LabelColor as it does for a missing file.
    EXPECT_NO_THROW(d.ApplySheet(r, landscape));
    EXPECT_TRUE(d.HasDesign());
    EXPECT_EQ(Render(d, 400, 400).pixelColor(20, 20), QColor(Qt::green)) << landscape;
  }
}
