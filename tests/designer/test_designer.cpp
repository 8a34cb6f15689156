// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include "designer/MCDesigner.h"
#include "designer/ui/MCDesignerView.h"

namespace {

class CountingObject : public TMCGraphic {
 public:
  explicit CountingObject(QRect r, int* deaths) : TMCGraphic(otRect), rect(r), deaths_(deaths) {}
  ~CountingObject() override { ++*deaths_; }
  bool HitTest(int x, int y) const override { return rect.contains(x, y); }
  QRect rect;

 private:
  int* deaths_;
};

TmcSheetInfo SmallSheet() {
  TmcSheetInfo r;
  r.SheetWidth = 100;
  r.SheetHeight = 50;
  return r;
}

}  // namespace

TEST(Designer, ObjectsStackAndHitTopmostFirst) {
  TmcDesigner d;
  int deaths = 0;
  d.AddObject(std::make_unique<CountingObject>(QRect(0, 0, 50, 50), &deaths));
  d.AddObject(std::make_unique<CountingObject>(QRect(25, 25, 50, 50), &deaths));
  EXPECT_EQ(d.ObjectCount(), 2);
  EXPECT_EQ(d.ObjectAt(30, 30), d.Objects()[1]);
  EXPECT_EQ(d.ObjectAt(5, 5), d.Objects()[0]);
  EXPECT_EQ(d.ObjectAt(100, 100), nullptr);
  EXPECT_EQ(d.Objects()[0]->Designer, &d);
}

TEST(Designer, ClearDesignResetsTheDocument) {
  TmcDesigner d;
  d.ApplySheet(SmallSheet(), false);
  int deaths = 0;
  d.AddObject(std::make_unique<CountingObject>(QRect(0, 0, 5, 5), &deaths));
  d.Select(d.Objects()[0]);
  d.CurrentLabel = 7;
  d.NewObjectPageId = 1;
  d.PageExists[3] = true;
  d.NextGroupId = 4;
  d.SetModified(true);
  QSignalSpy modified(&d, &TmcDesigner::ChangeModified);
  QSignalSpy selection(&d, &TmcDesigner::AfterSelectedChange);
  d.ClearDesign();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(d.ObjectCount(), 0);
  EXPECT_TRUE(d.Selection().empty());
  EXPECT_FALSE(d.HasDesign());
  EXPECT_FALSE(d.Modified());
  EXPECT_EQ(d.CurrentLabel, 1);
  EXPECT_EQ(d.NewObjectPageId, 10001);
  EXPECT_FALSE(d.PageExists[3]);
  EXPECT_EQ(d.NextGroupId, 0);
  EXPECT_EQ(modified.count(), 1);
  EXPECT_EQ(selection.count(), 1);
}

TEST(Designer, ModifiedRaisesChangeModifiedEveryTime) {
  TmcDesigner d;
  QSignalSpy spy(&d, &TmcDesigner::ChangeModified);
  d.SetModified(true);
  d.SetModified(true);
  d.SetModified(false);
  EXPECT_EQ(spy.count(), 3);
}

TEST(Designer, SelectionHasNoDuplicates) {
  TmcDesigner d;
  int deaths = 0;
  d.AddObject(std::make_unique<CountingObject>(QRect(0, 0, 5, 5), &deaths));
  d.AddObject(std::make_unique<CountingObject>(QRect(0, 0, 5, 5), &deaths));
  d.Select(d.Objects()[0]);
  d.Select(d.Objects()[0]);
  EXPECT_EQ(d.Selection().size(), 1u);
  d.SelectAll();
  EXPECT_EQ(d.Selection().size(), 2u);
  d.Deselect(d.Objects()[0]);
  EXPECT_FALSE(d.IsSelected(d.Objects()[0]));
  auto taken = d.TakeObject(d.Objects()[1]);
  EXPECT_TRUE(d.Selection().empty());
  EXPECT_EQ(d.ObjectCount(), 1);
}

TEST(Designer, PointerPositionInMillimetres) {
  TmcDesigner d;
  QSignalSpy spy(&d, &TmcDesigner::SetRulerPosition);
  d.ReportPointer(96, 48);
  d.SetZoom(200);
  d.SetScrollPosition(96, 0);
  d.ReportPointer(96, 0);
  ASSERT_EQ(spy.count(), 2);
  EXPECT_NEAR(spy[0][0].toDouble(), 25.4, 1e-9);
  EXPECT_NEAR(spy[0][1].toDouble(), 12.7, 1e-9);
  EXPECT_NEAR(spy[1][0].toDouble(), 25.4, 1e-9);  // (96 + 96) px at 200 %
}

TEST(Designer, DroppedFileGoesToListenerOrIsOpened) {
  TmcDesigner d;
  // Nobody listens: the designer tries to open it as a design (which fails quietly here).
  d.DropFile("/tmp/none.dgn");
  QString got;
  QObject::connect(&d, &TmcDesigner::DropFiles, [&](const QString& f) { got = f; });
  d.DropFile(QString(300, 'a'));
  EXPECT_EQ(got.size(), 255);
}

TEST(DesignerView, WheelScrollsByTwentyPixelsAndDropsReachTheDesigner) {
  TmcDesigner d;
  TmcSheetInfo r;
  r.SheetWidth = 400;
  r.SheetHeight = 400;
  d.ApplySheet(r, false);
  TmcDesignerView view(&d);
  view.resize(200, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &down);
  EXPECT_EQ(view.verticalScrollBar()->value(), 20);
  EXPECT_EQ(d.ScrollY(), 20);
  QWheelEvent up(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &up);
  EXPECT_EQ(d.ScrollY(), 0);

  QString dropped;
  QObject::connect(&d, &TmcDesigner::DropFiles, [&](const QString& f) { dropped = f; });
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile("/tmp/a.dgt"), QUrl::fromLocalFile("/tmp/b.dgn")});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &drop);
  EXPECT_EQ(dropped, "/tmp/a.dgt");  // only the first file counts
}
