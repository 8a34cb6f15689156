// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <cmath>
#include <limits>

#include "print/MCPvSheet.h"
#include "print/ui/MCPvSheetView.h"

using namespace mc;

namespace {

QImage Painted(const TmcPvSheetModel& m, QSize size) {
  QImage img(size, QImage::Format_RGB32);
  QPainter p(&img);
  m.Paint(p, size);
  return img;
}

QColor At(const QImage& img, QPoint pt) { return img.pixelColor(pt); }

}  // namespace

TEST(PvSheet, StartsAsAnA4SheetOfSixteenLabels) {
  TmcPvSheetModel m;
  EXPECT_EQ(m.Info.SheetCode, "A4");
  EXPECT_EQ(m.Info.LabelRows, 2);
  EXPECT_EQ(m.Info.LabelCols, 8);
  EXPECT_EQ(double(m.LabelWidth()), 98.75);
  EXPECT_EQ(double(m.LabelHeight()), 34.125);
  EXPECT_EQ(m.Info.ShadowColor, clBlack);
  m.Reset();
  EXPECT_EQ(m.Info.LabelRows, 0);
  EXPECT_EQ(m.Info.LabelCols, 0);
  EXPECT_EQ(m.Info.SheetWidth, 210);
  EXPECT_EQ(m.Info.SheetColor, clWhite);
  EXPECT_EQ(m.Info.ProtectCode, "0000000000");
  EXPECT_FALSE(SheetGeometryPlausible(m.Info));
}

// The paper is fitted into the control less 3 pixels and centred the other way.
TEST(PvSheet, PaperIsFittedAndCentred) {
  const struct {
    double w, h;
    QSize control;
    QRect sheet;
  } cases[] = {
      {210, 297, {213, 300}, QRect(0, 0, 210, 297)},
      {210, 297, {300, 300}, QRect(43, 0, 210, 297)},   // centred across
      {297, 210, {213, 300}, QRect(0, 74, 210, 148)},   // wider than high: centred down
      {215.9, 279.4, {163, 203}, QRect(3, 0, 154, 200)},
  };
  for (const auto& c : cases) {
    TmcPvSheetModel m;
    m.Info.SheetWidth = c.w;
    m.Info.SheetHeight = c.h;
    const TmcPvSheetGeometry g = m.Geometry(c.control);
    EXPECT_EQ(g.Sheet, c.sheet) << c.w << " x " << c.h;
    EXPECT_NEAR(g.Scale, c.sheet.width() / c.w, 1e-12);
  }
}

// Clicks pick the label under the point, edges included; gaps and margins pick nothing.
TEST(PvSheet, HitTestFindsTheLabelUnderThePoint) {
  TmcPvSheetModel m;  // scale 1 in 213 x 300: labels 98.75 x 34.125 from (5, 14), gap 2.5 across
  const QSize size(213, 300);
  const TmcPvSheetGeometry g = m.Geometry(size);
  EXPECT_EQ(m.LabelBox(g, 0, 1), QRect(QPoint(106, 14), QPoint(205, 48)));
  const struct {
    QPoint pt;
    std::optional<TmcLabelPos> hit;
  } cases[] = {
      {{50, 20}, TmcLabelPos{0, 0}},  {{150, 20}, TmcLabelPos{0, 1}}, {{105, 20}, std::nullopt},  // gap
      {{2, 20}, std::nullopt},        {{50, 5}, std::nullopt},        {{106, 14}, TmcLabelPos{0, 1}},  // corner
      {{150, 290}, std::nullopt},     {{150, 270}, TmcLabelPos{7, 1}}, {{50, 60}, TmcLabelPos{1, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(m.LabelAt(size, c.pt), c.hit) << c.pt.x() << "," << c.pt.y();
}

TEST(PvSheet, LabelsBeforeTheStartAreSilver) {
  for (TmcSheetStyle style : {stRectangle, stEllipse, stImage}) {
    TmcPvSheetModel m;
    m.Info.LabelStyle = style;
    m.Info.LabelColor = 0x00FFFF;  // yellow
    m.Info.StartRow = 1;
    m.Info.StartCol = 1;
    const QImage img = Painted(m, {213, 300});
    // Centres of labels (0,0), (0,1), (1,0) before the start; (1,1) and later in the label colour.
    const int y0 = 14 + 17, y1 = 48 + 17;
    // Image labels before the start carry a red cross through their centre; look beside it.
    const int dx = style == stImage ? 20 : 0;
    EXPECT_EQ(At(img, {55 + dx, y0}), QColor(192, 192, 192)) << int(style);
    EXPECT_EQ(At(img, {155 + dx, y0}), QColor(192, 192, 192)) << int(style);
    EXPECT_EQ(At(img, {55 + dx, y1}), QColor(192, 192, 192)) << int(style);
    EXPECT_EQ(At(img, {155 + dx, y1}), QColor(255, 255, 0)) << int(style);
    EXPECT_EQ(At(img, {55 + dx, y1 + 34}), QColor(255, 255, 0)) << int(style);
    if (style == stImage) {
      // The cross is drawn smoothly: reddish on the diagonal through the centre.
      const QColor cross = At(img, {54, 31});
      EXPECT_GT(cross.red(), 200);
      EXPECT_LT(cross.green(), 100);
      EXPECT_EQ(At(img, {155, y1}), QColor(255, 255, 0));
    }
  }
}

// Records that cannot be drawn paint the paper at most and pick nothing.
TEST(PvSheet, NonsenseGeometryIsNotDrawn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto cases = std::vector<std::function<void(TmcSheetInfo&)>>{
      [](TmcSheetInfo& i) { i.LabelRows = 0; },
      [](TmcSheetInfo& i) { i.LabelCols = -3; },
      [](TmcSheetInfo& i) { i.LabelRows = 10000; },
      [&](TmcSheetInfo& i) { i.SheetWidth = nan; },
      [](TmcSheetInfo& i) { i.SheetHeight = 0; },
      [](TmcSheetInfo& i) { i.LeftMargin = 500; },  // no room for the labels
      [&](TmcSheetInfo& i) { i.DistRows = nan; },
      [](TmcSheetInfo& i) { i.SheetWidth = 1e300; },
  };
  for (size_t n = 0; n < cases.size(); ++n) {
    TmcPvSheetModel m;
    cases[n](m.Info);
    EXPECT_FALSE(SheetGeometryPlausible(m.Info)) << n;
    EXPECT_FALSE(m.LabelAt({213, 300}, {50, 20})) << n;
    Painted(m, {213, 300});
    Painted(m, {2, 2});
  }
}

TEST(PvSheet, ClickChoosesTheStartPositionWhenAccepted) {
  TmcPvSheet w;
  w.resize(213, 300);
  QSignalSpy spy(&w, &TmcPvSheet::AfterPrintPositionChange);
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(150, 60));
  EXPECT_EQ(spy.count(), 0);  // not accepting
  EXPECT_EQ(w.SheetInfo().StartRow, 0);
  w.SetAcceptFirstLabelPos(true);
  EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(150, 60));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toInt(), 1);  // row
  EXPECT_EQ(spy[0][1].toInt(), 1);  // col
  EXPECT_EQ(w.SheetInfo().StartRow, 1);
  EXPECT_EQ(w.SheetInfo().StartCol, 1);
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(150, 60));  // same label: no change
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(105, 20));  // the gap: no change
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(w.SheetInfo().StartCol, 1);
  w.SetLabelRows(4);
  w.SetHoleStyle(hsEllipse);
  w.SetSheetCode("LETTER");
  EXPECT_EQ(w.SheetInfo().LabelRows, 4);
  EXPECT_EQ(w.SheetInfo().HoleStyle, hsEllipse);
  EXPECT_EQ(w.SheetInfo().SheetCode, "LETTER");
  TmcPvSheet copy;
  copy.Assign(w);
  EXPECT_EQ(copy.SheetInfo(), w.SheetInfo());
}
