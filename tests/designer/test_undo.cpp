// Undo and redo, groups, the program's clipboard, stacking, locking and alignment on the
// designer's model (no window).
#include <gtest/gtest.h>

#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>

#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "files/ObjectStream.h"
#include "objects/MCLabel.h"
#include "support/DesignerSupport.h"
#include "support/TestSupport.h"

namespace {

class UndoTest : public ::testing::Test {
 protected:
  // The clipboard pointer sends cut, copy and paste to this fixture's clipboard. designer is
  // declared after clipboard, so it is destroyed first and never outlives the object it points to.
  void SetUp() override {
    objtest::SetUpDesigner(designer);
    mc::InstallObjectStreams();
    designer.Clipboard = &clipboard;
  }
  // A rectangle at millimetre geometry, shown, not recorded.
  TMCGraphic* Rect(long double left, long double top, long double width = 10, long double height = 5) {
    // CreateObject adds no history step. Tests that count steps start from objects made this way.
    TMCGraphic* o = designer.CreateObject(otRect);
    o->SetObjectBounds(left, top, width, height);
    o->Brush.Style = bsSolid;  // filled: a click anywhere inside hits it
    o->Show();
    return o;
  }
  // Selection order matters: alignment measures against the first selected object, and equal
  // spacing follows this order.
  void SelectOnly(std::initializer_list<TMCGraphic*> objects) {
    designer.ClearSelection();
    for (TMCGraphic* o : objects) designer.Select(o);
  }
  // Left mouse click at the centre of an object.
  void Click(TMCGraphic* o) {
    // The centre is taken in pixels from BoundsRect. Rect fills the brush so the click hits there.
    const QPoint c = o->BoundsRect().center();
    designer.Editing().MouseDownAt(Qt::LeftButton, c.x(), c.y(), Qt::NoModifier);
    designer.Editing().MouseUpAt(c.x(), c.y(), Qt::NoModifier);
  }
  // Comparing whole serialised designs shows an undo restored every field, group and stacking
  // place, not just the ones a test checks.
  QByteArray Bytes() const { return mc::DesignFileBytes(designer); }

  mc::TScopedEditors editors;
  TmcClipboard clipboard;
  TmcDesigner designer;
};

TEST_F(UndoTest, DrawMoveThenUndoTwiceTakesBackTheMoveThenTheObject) {
  TMCGraphic* o = designer.CreateObjectInteractive(otRect, QRect(40, 40, 80, 60));
  ASSERT_NE(o, nullptr);
  const long double left = o->FLeft;
  // Every change to the history emits this signal. Its first argument is 0 once the list is empty.
  QSignalSpy history(&designer, &TmcDesigner::AfterUndoInfoChange);
  designer.Editing().MoveSelectionBy(5, 0);
  EXPECT_NE(o->FLeft, left);
  ASSERT_EQ(designer.UndoList().size(), 2u);
  EXPECT_EQ(designer.UndoList()[0]->Kind, ukCreation);
  EXPECT_EQ(designer.UndoList()[1]->Kind, ukGeometry);
  // Clearing the flag first shows that Undo itself marks the design as modified again.
  designer.SetModified(false);
  designer.Undo();
  EXPECT_EQ(o->FLeft, left);
  EXPECT_TRUE(designer.Modified());
  // Undoing the creation removes the object and its selection, and empties the list.
  designer.Undo();
  EXPECT_EQ(designer.ObjectCount(), 0);
  EXPECT_TRUE(designer.Selection().empty());
  EXPECT_TRUE(designer.UndoList().empty());
  EXPECT_GE(history.count(), 3);
  EXPECT_EQ(history.last().at(0).toInt(), 0);
  designer.Undo();  // an empty history does nothing
  EXPECT_EQ(designer.ObjectCount(), 0);
}

TEST_F(UndoTest, DeletedObjectsComeBackSelectedAndOlderStepsActOnThem) {
  TMCGraphic* a = Rect(5, 5);
  TMCGraphic* b = Rect(30, 20);
  SelectOnly({a});
  designer.Editing().MoveSelectionBy(10, 0);
  const long double movedLeft = a->FLeft;
  SelectOnly({a, b});
  designer.DeleteSelection();
  EXPECT_EQ(designer.ObjectCount(), 0);
  EXPECT_TRUE(designer.Selection().empty());
  designer.Undo();
  ASSERT_EQ(designer.ObjectCount(), 2);
  ASSERT_EQ(designer.Selection().size(), 2u);
  // The restored objects are new pointers, so they are read from Objects() instead of reusing a
  // and b.
  TMCGraphic* a2 = designer.Objects()[0];
  TMCGraphic* b2 = designer.Objects()[1];
  EXPECT_TRUE(designer.IsSelected(a2));
  EXPECT_TRUE(designer.IsSelected(b2));
  EXPECT_EQ(a2->FLeft, movedLeft);
  EXPECT_EQ(b2->FLeft, 30);
  // The move step still finds a even though it was recreated by the undo above.
  designer.Undo();  // the move made before the deletion
  EXPECT_EQ(a2->FLeft, 5);
  EXPECT_EQ(b2->FLeft, 30);
}

TEST_F(UndoTest, AStepNamingAnObjectThatHasGoneIsSkipped) {
  TMCGraphic* a = Rect(5, 5);
  TMCGraphic* b = Rect(30, 5);
  SelectOnly({a, b});
  designer.Editing().MoveSelectionBy(4, 0);
  // TakeObject removes a without a step. Undoing the move then skips a and still puts b back.
  designer.TakeObject(a).reset();  // gone without a step
  designer.Undo();
  EXPECT_EQ(b->FLeft, 30);
  EXPECT_EQ(designer.ObjectCount(), 1);
}

TEST_F(UndoTest, OnlyTheLastMaxUndoLevelStepsRemain) {
  TMCGraphic* a = Rect(5, 5);
  designer.SetMaxUndoLevel(2);
  SelectOnly({a});
  std::vector<long double> lefts{a->FLeft};
  for (int i = 0; i < 3; ++i) {
    designer.Editing().MoveSelectionBy(3, 0);
    lefts.push_back(a->FLeft);
  }
  // With level 2, the first of the three moves is dropped. Undo can go back only to lefts[1], and
  // the third Undo finds nothing.
  EXPECT_EQ(designer.UndoList().size(), 2u);
  designer.Undo();
  designer.Undo();
  designer.Undo();  // nothing left
  EXPECT_EQ(a->FLeft, lefts[1]);
  // Lowering the level trims at once.
  for (int i = 0; i < 2; ++i) designer.Editing().MoveSelectionBy(1, 0);
  // Two steps exist here; lowering the level to 1 drops the older one straight away.
  designer.SetMaxUndoLevel(1);
  EXPECT_EQ(designer.UndoList().size(), 1u);
}

TEST_F(UndoTest, StyleStepsKeepTheValueOfTheirCode) {
  auto* label = static_cast<TMCCustomLabel*>(designer.CreateObject(otLabel));
  label->SetObjectBounds(5, 5, 30, 8);
  TMCGraphic* rect = Rect(40, 5);
  SelectOnly({label, rect});
  struct Case {
    int code;
    size_t infos;  // codes 10 to 40 concern the text object only
  };
  for (const Case c : {Case{usFont, 1}, Case{usAlignment, 1}, Case{usLayout, 1}, Case{usFontColor, 1},
                       Case{usFill, 2}, Case{usOutline, 2}}) {
    // RecordStyle stores the selected objects' current values for that code. Text codes keep an
    // entry only for the label, while fill and outline keep one for each object.
    designer.RecordStyle(c.code);
    EXPECT_EQ(designer.UndoList().back()->Infos.size(), c.infos) << c.code;
  }
  designer.ClearUndo();
  const TMCFont font = label->Font();
  designer.RecordStyle(usFont);
  TMCFont big = font;
  big.Size = 30;
  big.Name = QStringLiteral("Arial");
  label->SetFont(big);
  designer.RecordStyle(usFill);
  label->SetColor(0x00FF00);
  label->SetTransparent(false);
  rect->Brush.Color = 0x0000FF;
  rect->Pen.Color = 0x00FFFF;
  designer.RecordStyle(usAlignment);
  label->SetAlignment(taRightJustify);
  // Undo runs newest first: alignment, then the fill step (the label's transparency and the rect's
  // colours), then the font.
  designer.Undo();
  EXPECT_EQ(label->Alignment(), taLeftJustify);
  designer.Undo();
  EXPECT_TRUE(label->Transparent());
  EXPECT_EQ(rect->Brush.Color, mc::clWhite);
  EXPECT_EQ(rect->Pen.Color, mc::clBlack);
  designer.Undo();
  EXPECT_EQ(label->Font(), font);
  // Redo brings every value back.
  designer.Redo();
  designer.Redo();
  designer.Redo();
  EXPECT_EQ(label->Font(), big);
  EXPECT_FALSE(label->Transparent());
  EXPECT_EQ(rect->Pen.Color, mc::TColor(0x00FFFF));
  EXPECT_EQ(label->Alignment(), taRightJustify);
  // An empty step is only removed.
  SelectOnly({rect});
  // Only the rect is selected, so the font step gets no entries.
  designer.RecordStyle(usFont);
  EXPECT_TRUE(designer.UndoList().back()->Infos.empty());
  // Undoing the empty step just removes it, so the label's alignment from the redone step stays.
  designer.Undo();
  EXPECT_EQ(label->Alignment(), taRightJustify);
}

TEST_F(UndoTest, RedoFollowsUndoAndANewChangeForgetsIt) {
  TMCGraphic* a = Rect(5, 5);
  SelectOnly({a});
  designer.Editing().MoveSelectionBy(2, 0);
  const long double moved = a->FLeft;
  designer.Undo();
  EXPECT_TRUE(designer.CanRedo());
  designer.Redo();
  EXPECT_EQ(a->FLeft, moved);
  EXPECT_EQ(designer.UndoList().size(), 1u);
  designer.Undo();
  // Keys: Ctrl+Y and Ctrl+Shift+Z redo, Ctrl+Z undoes.
  designer.Editing().KeyDown(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(a->FLeft, moved);
  designer.Editing().KeyDown(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(a->FLeft, 5);
  designer.Editing().KeyDown(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(a->FLeft, moved);
  designer.Undo();
  // A new recorded change clears the redo list.
  designer.Editing().MoveSelectionBy(0, 3);  // a new change
  EXPECT_FALSE(designer.CanRedo());
  designer.Undo();
  // SetModified(true) also clears it, as the last Undo had filled it.
  designer.SetModified(true);  // any change of the design's own
  EXPECT_FALSE(designer.CanRedo());
}

TEST_F(UndoTest, NestedGroupsSurviveSavingAndReleaseLevelByLevel) {
  TMCGraphic* a = Rect(5, 5);
  TMCGraphic* b = Rect(20, 5);
  TMCGraphic* c = Rect(40, 5);
  SelectOnly({a, b});
  designer.BindGroup();
  ASSERT_EQ(designer.Groups.Count(), 1);
  TGroupInfo* g1 = designer.Groups.At(0);
  EXPECT_EQ(g1->Id, 1);
  // After the first group, NextGroupId holds the id just given out.
  EXPECT_EQ(designer.NextGroupId, 1);
  EXPECT_EQ(designer.Selection(), (std::vector<TSelItem>{g1}));
  EXPECT_EQ(a->GroupId, 1);
  designer.Select(c);
  designer.BindGroup();
  ASSERT_EQ(designer.Groups.Count(), 2);
  TGroupInfo* g2 = designer.Groups.At(1);
  EXPECT_EQ(g1->ParentGroup, g2);
  // The outer group lists its own object c first, then the nested group's members from last to
  // first.
  EXPECT_EQ(g2->AllObjects(), (std::vector<TMCGraphic*>{c, b, a}));  // last member first
  EXPECT_EQ(g2->AllSubgroups(), (std::vector<TGroupInfo*>{g1}));
  EXPECT_TRUE(g2->ContainsObject(a));
  EXPECT_EQ(designer.Groups.GroupOf(a), g2);
  EXPECT_EQ(g2->BoundsRect(), g1->BoundsRect().united(c->GetBoundsRect()));
  // A group with no members has a zero rectangle.
  EXPECT_EQ(TGroupInfo{}.BoundsRect(), QRect(0, 0, 0, 0));

  mc::test::TTempFolder dir;
  const QString file = dir.File("groups.dgn");
  ASSERT_TRUE(mc::SaveToFile(designer, file));
  TmcDesigner e;
  ASSERT_TRUE(mc::LoadFromFile(e, file).Ok());
  ASSERT_EQ(e.ObjectCount(), 3);
  ASSERT_EQ(e.Groups.Count(), 2);
  TMCGraphic* a2 = e.Objects()[0];
  const QPoint p = a2->BoundsRect().center();
  // Clicking a member of the loaded design selects its outermost group, so saving and loading kept
  // the nesting.
  e.Editing().MouseDownAt(Qt::LeftButton, p.x(), p.y(), Qt::NoModifier);
  e.Editing().MouseUpAt(p.x(), p.y(), Qt::NoModifier);
  ASSERT_EQ(e.Selection().size(), 1u);
  TGroupInfo* outer = e.Selection()[0].Group;
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->ParentGroup, nullptr);
  EXPECT_EQ(outer->AllObjects().size(), 3u);
  // Releasing takes off one level: the outer group goes, and the selection becomes the inner group
  // and the object c.
  e.ReleaseGroup();
  ASSERT_EQ(e.Selection().size(), 2u);
  TGroupInfo* inner = e.Selection()[0].Group ? e.Selection()[0].Group : e.Selection()[1].Group;
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->ParentGroup, nullptr);
  EXPECT_TRUE(e.Selection()[0] == e.Objects()[2] || e.Selection()[1] == e.Objects()[2]);
  EXPECT_EQ(e.Groups.Count(), 1);
  e.ClearSelection();
  e.Select(inner);
  e.ReleaseGroup();
  EXPECT_EQ(e.Selection(), (std::vector<TMCGraphic*>{e.Objects()[0], e.Objects()[1]}));
  EXPECT_EQ(e.Groups.Count(), 0);
  // Releasing the last level clears the members' GroupId to 0.
  EXPECT_EQ(e.Objects()[0]->GroupId, 0);
}

TEST_F(UndoTest, BindAndReleaseNeedTheirSelection) {
  TMCGraphic* a = Rect(5, 5);
  TMCGraphic* b = Rect(20, 5);
  SelectOnly({a});
  // Binding needs at least two selected items.
  designer.BindGroup();  // one item: nothing
  EXPECT_EQ(designer.Groups.Count(), 0);
  designer.ReleaseGroup();  // not a group: nothing
  SelectOnly({a, b});
  designer.BindGroup();
  designer.Select(Rect(50, 5));
  // Releasing needs every selected item to be a group. One plain object among them stops it.
  designer.ReleaseGroup();  // a group and an object: nothing
  EXPECT_EQ(designer.Groups.Count(), 1);
}

TEST_F(UndoTest, AGroupMovesResizesAndDeletesAsOneItem) {
  TMCGraphic* a = Rect(5, 5);
  TMCGraphic* b = Rect(20, 10);
  TMCGraphic* c = Rect(50, 30);
  SelectOnly({a, b});
  designer.BindGroup();
  designer.ClearSelection();
  // Clicking any member selects the whole group as one item with one set of handles.
  Click(b);  // a member selects its group
  ASSERT_EQ(designer.Selection().size(), 1u);
  ASSERT_TRUE(designer.Selection()[0].IsGroup());
  EXPECT_EQ(designer.SelectionHandles().size(), 1u);
  EXPECT_TRUE(designer.IsSelected(a));
  const long double la = a->FLeft, lb = b->FLeft;
  // Ctrl+Right moves the group by the 5-step of the arrow-key table.
  designer.Editing().KeyDown(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_GT(a->FLeft, la);
  // (each lands on a whole pixel)
  EXPECT_NEAR(static_cast<double>(b->FLeft - a->FLeft), static_cast<double>(lb - la), 0.3);
  designer.Select(c);
  const QByteArray before = Bytes();
  designer.DeleteSelection();
  EXPECT_EQ(designer.ObjectCount(), 0);
  EXPECT_EQ(designer.Groups.Count(), 0);
  designer.Undo();
  EXPECT_EQ(Bytes(), before);  // back at their stacking places, with their group
  ASSERT_EQ(designer.Groups.Count(), 1);
  // The undo selects the group and c again, which are two items.
  EXPECT_EQ(designer.Selection().size(), 2u);
  designer.Redo();
  EXPECT_EQ(designer.ObjectCount(), 0);
  designer.Undo();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(UndoTest, CutThenPasteTwiceGivesTwoCopiesInPlace) {
  TMCGraphic* a = Rect(5, 6);
  TMCGraphic* b = Rect(20, 7);
  Rect(60, 40);
  SelectOnly({a, b});
  QSignalSpy clip(&designer, &TmcDesigner::ChangeClipboard);
  // Cutting copies to the clipboard, announces it once, and deletes the selection as a recorded
  // step.
  designer.CutSelection();
  EXPECT_EQ(clip.count(), 1);
  EXPECT_EQ(designer.ObjectCount(), 1);
  designer.Paste(true);
  ASSERT_EQ(designer.ObjectCount(), 3);
  TMCGraphic* first1 = designer.Objects()[1];
  TMCGraphic* first2 = designer.Objects()[2];
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{first1, first2}));
  // Pasting keeps the millimetre positions of the copies: first1 is at 5, 6 like a was.
  EXPECT_EQ(first1->FLeft, 5);
  EXPECT_EQ(first1->FTop, 6);
  EXPECT_EQ(first2->FLeft, 20);
  designer.Paste(true);
  ASSERT_EQ(designer.ObjectCount(), 5);
  EXPECT_EQ(designer.Selection(), (std::vector<TMCGraphic*>{designer.Objects()[3], designer.Objects()[4]}));
  EXPECT_EQ(designer.Objects()[3]->FLeft, 5);
  EXPECT_EQ(designer.Objects()[4]->FTop, 7);
  // Pasting is not recorded: undo takes back the cut's deletion.
  designer.Undo();
  // 5 objects plus the 2 the cut deleted gives 7.
  EXPECT_EQ(designer.ObjectCount(), 7);
}

TEST_F(UndoTest, CopyAGroupAndPasteGivesAnIndependentGroup) {
  TMCGraphic* a = Rect(5, 6);
  TMCGraphic* b = Rect(20, 7);
  SelectOnly({a, b});
  designer.BindGroup();
  designer.CopySelection();
  designer.Paste(true);
  ASSERT_EQ(designer.Groups.Count(), 2);
  // The pasted copy of the group gets its own id, so releasing one group leaves the other intact.
  EXPECT_NE(designer.Groups.At(0)->Id, designer.Groups.At(1)->Id);
  ASSERT_EQ(designer.Selection().size(), 1u);
  EXPECT_EQ(designer.Selection()[0].Group, designer.Groups.At(1));
  EXPECT_EQ(designer.Groups.At(0)->AllObjects().size(), 2u);
  // Paste(false) adds the copies but keeps the selection on the group pasted before. 2 originals +
  // 2 + 2 copies = 6.
  designer.Paste(false);  // not selecting
  EXPECT_EQ(designer.Selection()[0].Group, designer.Groups.At(1));
  EXPECT_EQ(designer.ObjectCount(), 6);
}

TEST_F(UndoTest, PasteWithAnEmptyClipboardDoesNothing) {
  designer.Paste(true);
  designer.SelectAll();
  designer.CopySelection();  // nothing selected: the clipboard stays empty
  EXPECT_TRUE(clipboard.Empty());
  EXPECT_EQ(designer.ObjectCount(), 0);
}

TEST_F(UndoTest, HorizontalEqualSpacesInSelectionOrder) {
  TMCGraphic* o1 = Rect(0, 5);
  TMCGraphic* o2 = Rect(70, 10);
  TMCGraphic* o3 = Rect(3, 15);
  TMCGraphic* o4 = Rect(30, 20);
  SelectOnly({o1, o2, o3, o4});
  // Code 14 spaces objects horizontally in selection order between the first (0) and the last
  // (30). The inner ones get (30 - 0) / 3 steps: 10 and 20.
  designer.AlignSelection(14);
  EXPECT_EQ(o1->FLeft, 0);
  EXPECT_EQ(o4->FLeft, 30);
  EXPECT_NEAR(static_cast<double>(o2->FLeft), 10, 1e-12);
  EXPECT_NEAR(static_cast<double>(o3->FLeft), 20, 1e-12);
  EXPECT_EQ(o2->FTop, 10);  // only the horizontal place changes
  designer.Undo();
  EXPECT_EQ(o2->FLeft, 70);
  EXPECT_EQ(o3->FLeft, 3);
}

TEST_F(UndoTest, AlignmentCodesMoveEveryObjectAfterTheFirst) {
  struct Case {
    int code;
    long double left, top, width, height;  // the second object afterwards
  };
  // First: 10, 20, 20 x 10; second: 40, 5, 6 x 4.
  for (const Case& c : {Case{11, 10, 5, 6, 4}, Case{12, 17, 5, 6, 4}, Case{13, 24, 5, 6, 4}, Case{21, 40, 20, 6, 4},
                       Case{22, 40, 23, 6, 4}, Case{23, 40, 26, 6, 4}, Case{31, 40, 5, 20, 4},
                       Case{32, 40, 5, 6, 10}, Case{33, 40, 5, 20, 10}}) {
    designer.DeleteAllObjects();
    TMCGraphic* f = Rect(10, 20, 20, 10);
    TMCGraphic* x = Rect(40, 5, 6, 4);
    SelectOnly({f, x});
    designer.AlignSelection(c.code);
    EXPECT_NEAR(static_cast<double>(x->FLeft), static_cast<double>(c.left), 1e-12) << c.code;
    EXPECT_NEAR(static_cast<double>(x->FTop), static_cast<double>(c.top), 1e-12) << c.code;
    EXPECT_NEAR(static_cast<double>(x->FWidth), static_cast<double>(c.width), 1e-12) << c.code;
    EXPECT_NEAR(static_cast<double>(x->FHeight), static_cast<double>(c.height), 1e-12) << c.code;
    EXPECT_EQ(f->FLeft, 10) << c.code;
  }
}

TEST_F(UndoTest, SendToBackKeepsEveryObjectAboveTheLabelFace) {
  TMCGraphic* top = Rect(5, 5, 20, 20);
  top->Brush.Color = 0x0000FF;  // red
  TMCGraphic* low = Rect(40, 5, 20, 20);
  SelectOnly({top});
  // Sending to the back puts the object first in Objects, the lowest place.
  designer.SendToBack();
  EXPECT_EQ(designer.Objects().front(), top);
  EXPECT_EQ(designer.Objects().back(), low);
  // Even at the lowest place, the object is still found by ObjectAt and painted over the label
  // face, red at its centre.
  EXPECT_EQ(designer.ObjectAt(top->BoundsRect().center().x(), top->BoundsRect().center().y()), top);
  QImage image(designer.SurfaceSize() + QSize(10, 10), QImage::Format_ARGB32);
  image.fill(Qt::gray);
  QPainter painter(&image);
  designer.Paint(painter);
  painter.end();
  EXPECT_EQ(QColor(image.pixel(top->BoundsRect().center())), QColor(Qt::red));
  designer.BringToFront();
  EXPECT_EQ(designer.Objects().back(), top);
}

TEST_F(UndoTest, StackingKeepsTheOrderOfTheObjectsMoved) {
  TMCGraphic* o0 = Rect(0, 0);
  TMCGraphic* o1 = Rect(0, 10);
  TMCGraphic* o2 = Rect(0, 20);
  TMCGraphic* o3 = Rect(0, 30);
  SelectOnly({o2, o0});
  designer.BringToFront();
  // Both selected objects go to the top in their old stacking order (o0 below o2), not in
  // selection order (o2 first).
  EXPECT_EQ(designer.Objects(), (std::vector<TMCGraphic*>{o1, o3, o0, o2}));
  designer.SendToBack();
  EXPECT_EQ(designer.Objects(), (std::vector<TMCGraphic*>{o0, o2, o1, o3}));
}

TEST_F(UndoTest, ALockedObjectMovesByAlignmentOnly) {
  TMCGraphic* f = Rect(10, 20);
  TMCGraphic* locked = Rect(40, 5);
  SelectOnly({f, locked});
  // Locking applies to every selected object, so the first object is locked too.
  designer.SetLocked(true);
  EXPECT_TRUE(locked->Locked);
  EXPECT_TRUE(f->Locked);
  // A move leaves locked objects where they are.
  designer.Editing().MoveSelectionBy(5, 5);
  EXPECT_EQ(locked->FLeft, 40);
  // Alignment ignores the lock: code 11 sets locked's left to the first object's left, 10.
  designer.AlignSelection(11);
  EXPECT_EQ(locked->FLeft, 10);
  designer.SetLocked(false);
  EXPECT_FALSE(locked->Locked);
}

TEST_F(UndoTest, FitAndCentreOnTheLabelAreUndone) {
  TMCGraphic* o = Rect(3, 4, 10, 6);
  SelectOnly({o});
  designer.CenterSelectionOnLabel();
  // The expected values imply a 90 x 60 mm label: (90 - 10) / 2 = 40 and (60 - 6) / 2 = 27.
  EXPECT_EQ(o->FLeft, 40);
  EXPECT_EQ(o->FTop, 27);
  designer.FitSelectionToLabel();
  EXPECT_EQ(o->FWidth, 90);
  EXPECT_EQ(o->FHeight, 60);
  // Both steps are undone, newest first, back to the original place and size.
  designer.Undo();
  designer.Undo();
  EXPECT_EQ(o->FLeft, 3);
  EXPECT_EQ(o->FWidth, 10);
}

TEST_F(UndoTest, DeleteKeyAndClipboardKeysReachTheDesigner) {
  TMCGraphic* a = Rect(5, 5);
  SelectOnly({a});
  designer.Editing().KeyDown(Qt::Key_C, Qt::ControlModifier);
  designer.Editing().KeyDown(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(designer.ObjectCount(), 2);
  // Ctrl+X cuts the pasted copy, which Paste left selected.
  designer.Editing().KeyDown(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(designer.ObjectCount(), 1);
  designer.Editing().KeyDown(Qt::Key_A, Qt::ControlModifier);
  designer.Editing().KeyDown(Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(designer.ObjectCount(), 0);
  // Ctrl+Z restores only the last step, the deletion of the single object that was left.
  designer.Editing().KeyDown(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(designer.ObjectCount(), 1);
}

TEST_F(UndoTest, OpeningOrClearingADesignForgetsTheHistory) {
  TMCGraphic* a = Rect(5, 5);
  SelectOnly({a});
  designer.DeleteSelection();
  // ClearDesign empties both lists, even though the deletion was undoable.
  designer.ClearDesign();
  EXPECT_FALSE(designer.CanUndo());
  EXPECT_FALSE(designer.CanRedo());
}

// ---------------------------------------------------------------------------
// Random edits, then undo them all and do them all again.

class RandomEdits : public UndoTest {
 protected:
  // One random edit; answers false when it could not be made.
  bool Edit(QRandomGenerator& rng, bool unrecorded) {
    // pick may return the same object twice, so selectSome can select fewer than n objects.
    auto pick = [&] { return designer.Objects()[rng.bounded(designer.ObjectCount())]; };
    auto selectSome = [&] {
      designer.ClearSelection();
      const int n = 1 + rng.bounded(4);
      for (int i = 0; i < n && designer.ObjectCount(); ++i) designer.Select(pick());
    };
    // Kinds 0 to 7 make recorded steps. Kinds 8 to 11 change the design without a step.
    const int kinds = unrecorded ? 12 : 8;
    switch (rng.bounded(kinds)) {
      case 0: {
        const int x = rng.bounded(300), y = rng.bounded(200);
        const TObjectType kind = rng.bounded(3) == 0 ? otLabel : (rng.bounded(2) ? otRect : otEllipse);
        // The returned pointer converts to false when no object was created.
        return designer.CreateObjectInteractive(kind, QRect(x, y, 10 + rng.bounded(60), 10 + rng.bounded(40)));
      }
      case 1:
        if (!designer.ObjectCount()) return false;
        selectSome();
        designer.Editing().MoveSelectionBy(rng.bounded(11) - 5, rng.bounded(11) - 5);
        return true;
      case 2:
        if (!designer.ObjectCount()) return false;
        selectSome();
        designer.Editing().ResizeSelectionBy(rng.bounded(7) - 3, rng.bounded(7) - 3);
        return true;
      case 3: {
        if (!designer.ObjectCount()) return false;
        selectSome();
        static const int codes[] = {usFont, usAlignment, usLayout, usFontColor, usFill, usOutline};
        const int code = codes[rng.bounded(6)];
        // Recording before changing keeps the old values as the step's contents. Shapes given a
        // text code add nothing to the step.
        designer.RecordStyle(code);
        for (TMCGraphic* o : designer.SelectedObjects()) {
          auto* text = dynamic_cast<TMCCustomLabel*>(o);
          const mc::TColor colour = rng.bounded(0x1000000);
          switch (code) {
            case usFont:
              if (text) text->SetFontSize(6 + rng.bounded(20));
              break;
            case usAlignment:
              if (text) text->SetAlignment(static_cast<TAlignment>(rng.bounded(3)));
              break;
            case usLayout:
              if (text) text->SetLayout(static_cast<TTextLayout>(rng.bounded(3)));
              break;
            case usFontColor:
              if (text) text->SetFontColor(colour);
              break;
            case usFill:
              if (text) {
                text->SetColor(colour);
                text->SetTransparent(false);
                break;
              }
              o->Brush.Color = colour;
              break;
            default:
              o->Pen.Color = colour;
              // The fill is set to the outline's complement, so the two colours always differ.
              o->Brush.Color = colour ^ 0xFFFFFF;
              break;
          }
        }
        return true;
      }
      case 4:
        if (!designer.ObjectCount()) return false;
        selectSome();
        designer.DeleteSelection();
        return true;
      case 5: {
        if (designer.ObjectCount() < 2) return false;
        selectSome();
        static const int codes[] = {11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33};
        // The first selected object is the reference. selectSome may end up with one object, since
        // picks can repeat.
        designer.AlignSelection(codes[rng.bounded(11)]);
        return true;
      }
      case 6:
        if (!designer.ObjectCount()) return false;
        selectSome();
        if (rng.bounded(2))
          designer.CenterSelectionOnLabel();
        else
          designer.FitSelectionToLabel();
        return true;
      case 7:
        if (!designer.ObjectCount()) return false;
        selectSome();
        designer.CutSelection();
        return true;
      // Not recorded: groups, paste, stacking.
      case 8:
        // Without objects, selectSome selects nothing and BindGroup needs two items, so this does
        // nothing.
        selectSome();
        designer.BindGroup();
        return true;
      case 9:
        if (!designer.ObjectCount()) return false;
        designer.ClearSelection();
        designer.Select(pick());
        designer.ReleaseGroup();
        return true;
      case 10:
        // Pastes whatever the last cut left; an empty clipboard does nothing.
        designer.Paste(true);
        return true;
      default:
        selectSome();
        if (rng.bounded(2))
          designer.BringToFront();
        else
          designer.SendToBack();
        return true;
    }
  }
  void Start(QRandomGenerator& rng) {
    // 12 random rectangles made with Rect, which records no step.
    for (int i = 0; i < 12; ++i) Rect(rng.bounded(80), rng.bounded(50), 3 + rng.bounded(20), 2 + rng.bounded(10));
    // Groups made before the history starts, nested too.
    SelectOnly({designer.Objects()[0], designer.Objects()[1]});
    designer.BindGroup();
    designer.Select(designer.Objects()[2]);
    designer.BindGroup();
    SelectOnly({designer.Objects()[5], designer.Objects()[6], designer.Objects()[7]});
    designer.BindGroup();
    // Clearing the history makes the groups part of the starting design rather than undoable
    // steps.
    designer.ClearUndo();
  }
};

TEST_F(RandomEdits, UndoingEveryStepGivesBackTheFirstBytesAndRedoTheLast) {
  // The level is high enough that no step is dropped, so undoing everything reaches the start.
  designer.SetMaxUndoLevel(100000);
  // A fixed seed makes every run make the same edits.
  QRandomGenerator rng(20261215);
  Start(rng);
  const QByteArray original = Bytes();
  int edits = 0;
  while (edits < 400)
    if (Edit(rng, false)) ++edits;
  const QByteArray final = Bytes();
  ASSERT_NE(final, original);
  // Steps without any entry (a text style asked of shapes only) are only removed.
  const auto steps = std::count_if(designer.UndoList().begin(), designer.UndoList().end(),
                                   [](const auto& step) { return !step->Empty(); });
  EXPECT_GT(steps, 300);
  while (designer.CanUndo()) designer.Undo();
  EXPECT_EQ(Bytes(), original);
  // Only non-empty steps reach the redo list, because empty style steps are dropped on undo.
  EXPECT_EQ(static_cast<long>(designer.RedoList().size()), static_cast<long>(steps));
  while (designer.CanRedo()) designer.Redo();
  EXPECT_EQ(Bytes(), final);
}

TEST_F(RandomEdits, WithGroupsPastesAndStackingBetweenStepsRedoStillGivesTheLastBytes) {
  designer.SetMaxUndoLevel(100000);
  QRandomGenerator rng(4242);
  Start(rng);
  int edits = 0;
  while (edits < 300)
    if (Edit(rng, true)) ++edits;
  const QByteArray final = Bytes();
  while (designer.CanUndo()) designer.Undo();
  // Whatever was not recorded stays; every group still names objects of the design.
  for (int i = 0; i < designer.Groups.Count(); ++i)
    for (TMCGraphic* o : designer.Groups.At(i)->Objects) EXPECT_TRUE(designer.OwnsObject(o));
  while (designer.CanRedo()) designer.Redo();
  // Redoing everything still rebuilds the exact final bytes, even with the unrecorded edits made
  // between steps.
  EXPECT_EQ(Bytes(), final);
}

}  // namespace
