// A second window with a designer of its own gets the editing commands from the same command
// rows as the main window: the same captions, keys and icons, enabling by its own designer's
// state, and handlers acting on its own designer, with cut, copy and paste through the
// clipboard both designers share.
#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/DesignerCommands.h"
#include "app/ui/MainCommands.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"
#include "base/Folders.h"
#include "catalog/Catalog.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCDesignerView.h"
#include "objects/MCLabel.h"
#include "page/mcPageObjects.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "print/ui/fmPreview.h"
#include "support/DesignerSupport.h"
#include "support/TestSupport.h"
#include "MainWindowStart.h"

using namespace mc;
using mc::test::FindAction;

namespace {

// A bare window holding a designer and its view, as the design wizard or the field layout
// window will: the commands come from one TmcDesignerCommands, nothing else is wired.
struct TSecondWindow {
  TSecondWindow() {
    window.setObjectName(QStringLiteral("fmSecond"));
    designer = new TmcDesigner(&window);
    view = new TmcDesignerView(designer, &window);
    window.setCentralWidget(view);
    objtest::SetUpDesigner(*designer);
    commands = new TmcDesignerCommands(designer, view, &window);
    auto* edit = new QMenu(QStringLiteral("Edit(&E)"), &window);
    for (const char* name :
         {"EditUndoCmd", "EditRedoCmd", "EditCutCmd", "EditCopyCmd", "EditPasteCmd", "EditDeleteCmd"})
      edit->addAction(commands->Command(name));
    edit->addMenu(commands->AlignMenu());
    auto* drawing = new QMenu(QStringLiteral("Drawing(&D)"), &window);
    drawing->addAction(commands->SelectTool());
    for (QAction* tool : commands->KindTools()) drawing->addAction(tool);
    window.menuBar()->addMenu(edit);
    window.menuBar()->addMenu(drawing);
    commands->Update();
  }
  QAction* Command(const char* name) { return FindAction(window, name); }
  TMCGraphic* Add(TObjectType kind, long double left, long double top) {
    TMCGraphic* o = designer->CreateObject(kind);
    o->SetObjectBounds(left, top, 20, 8);
    o->Show();
    return o;
  }
  void Select(std::initializer_list<TMCGraphic*> objects) {
    designer->ClearSelection();
    for (TMCGraphic* o : objects) designer->Select(o);
  }
  // The window comes to the front (after another window filled the clipboard).
  void Activate() {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activate);
  }

  QMainWindow window;
  TmcDesigner* designer = nullptr;
  TmcDesignerView* view = nullptr;
  TmcDesignerCommands* commands = nullptr;
};

class DesignerCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = test::StartMainWindowOnDefaultSheet();
    ASSERT_TRUE(main->Designer()->HasDesign());
    second = std::make_unique<TSecondWindow>();
    second->designer->Clipboard = main->Designer()->Clipboard;  // the program's one clipboard
    second->commands->Update();
  }
  void TearDown() override {
    if (main) main->Designer()->SetModified(false);
    second.reset();
  }

  test::TIsolatedUser user;
  TScopedMessages boxes;
  std::unique_ptr<TfmMain> main;
  std::unique_ptr<TSecondWindow> second;
};

TEST_F(DesignerCommandsTest, TheSecondWindowsCommandsComeFromTheRows) {
  std::vector<const char*> names(TmcDesignerCommands::Names().begin(), TmcDesignerCommands::Names().end());
  names.push_back("MCLabelCmd");
  names.push_back("MCRectCmd");
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const TCommandRow* row = FindCommandRow(QLatin1String(name));
    ASSERT_NE(row, nullptr);
    QAction* a = second->Command(name);
    QAction* same = FindAction(*main, name);
    EXPECT_NE(a, same);
    EXPECT_EQ(a->text(), QString::fromUtf8(row->Caption));
    EXPECT_EQ(a->shortcut(), QKeySequence(QLatin1String(row->Shortcut)));
    EXPECT_EQ(a->shortcuts(), same->shortcuts());
    EXPECT_EQ(a->statusTip(), QString::fromUtf8(row->Hint));
    EXPECT_EQ(a->isCheckable(), row->Checkable);
    if (row->Tag) {
      EXPECT_EQ(a->data().toInt(), row->Tag);
    }
    EXPECT_EQ(a->icon().isNull(), same->icon().isNull());
  }
  // Redo has its second key in its row too.
  EXPECT_EQ(
      second->Command("EditRedoCmd")->shortcuts(),
      (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
  // A command the list does not hold cannot be made.
  EXPECT_THROW(MakeCommand(&second->window, "NoSuchCmd"), std::logic_error);
}

TEST_F(DesignerCommandsTest, EnablingFollowsTheSecondDesigner) {
  TSecondWindow& s = *second;
  TMCGraphic* a = s.Add(otRect, 5, 5);
  TMCGraphic* b = s.Add(otRect, 30, 20);
  TMCGraphic* c = s.Add(otLabel, 50, 40);
  struct Case {
    std::initializer_list<TMCGraphic*> selection;
    bool cut, align, alignEqual, font, bindGroup;
  };
  const Case cases[] = {
      {{}, false, false, false, false, false},    {{a}, true, false, false, false, false},
      {{c}, true, false, false, true, false},     {{a, b}, true, true, false, false, true},
      {{a, b, c}, true, true, true, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.selection.size());
    s.Select(k.selection);
    EXPECT_EQ(s.Command("EditCutCmd")->isEnabled(), k.cut);
    EXPECT_EQ(s.Command("EditDeleteCmd")->isEnabled(), k.cut);
    EXPECT_EQ(s.Command("AlignObjHorzLeft")->isEnabled(), k.align);
    EXPECT_EQ(s.Command("AlignObjHorzEqual")->isEnabled(), k.alignEqual);
    EXPECT_EQ(s.Command("FontBoldCmd")->isEnabled(), k.font);
    EXPECT_EQ(s.Command("BindGroupCmd")->isEnabled(), k.bindGroup);
    // A designer without a design file still selects all and draws.
    EXPECT_TRUE(s.Command("EditSelectAllCmd")->isEnabled());
    EXPECT_TRUE(s.Command("MCRectCmd")->isEnabled());
  }
  // The main window's commands follow its own designer: nothing is selected there.
  EXPECT_FALSE(FindAction(*main, "EditCutCmd")->isEnabled());
  EXPECT_FALSE(FindAction(*main, "AlignObjHorzLeft")->isEnabled());
  // A designer that shows no sheet edits nothing.
  s.designer->ClearDesign();
  s.commands->Update();
  EXPECT_FALSE(s.Command("EditSelectAllCmd")->isEnabled());
  EXPECT_FALSE(s.Command("EditPasteCmd")->isEnabled());
}

TEST_F(DesignerCommandsTest, HandlersActOnTheSecondDesigner) {
  TSecondWindow& s = *second;
  TMCGraphic* a = s.Add(otRect, 5, 5);
  TMCGraphic* b = s.Add(otRect, 30, 20);
  s.Select({a, b});
  EXPECT_FALSE(s.Command("EditUndoCmd")->isEnabled());
  s.Command("AlignObjHorzLeft")->trigger();
  EXPECT_NEAR(double(b->FLeft), 5.0, 1e-9);
  EXPECT_NEAR(double(b->FTop), 20.0, 1e-9);
  ASSERT_TRUE(s.Command("EditUndoCmd")->isEnabled());
  s.Command("EditUndoCmd")->trigger();
  EXPECT_NEAR(double(b->FLeft), 30.0, 1e-9);
  ASSERT_TRUE(s.Command("EditRedoCmd")->isEnabled());
  s.Command("EditRedoCmd")->trigger();
  EXPECT_NEAR(double(b->FLeft), 5.0, 1e-9);
  s.Command("BindGroupCmd")->trigger();
  EXPECT_TRUE(s.Command("ReleaseGroupCmd")->isEnabled());

  // The font style of a text label, from the label's own face (no font toolbar here).
  auto* text = dynamic_cast<TMCLabel*>(s.Add(otLabel, 10, 40));
  ASSERT_NE(text, nullptr);
  s.Select({text});
  const QString face = text->Font().Name;
  QAction* bold = s.Command("FontBoldCmd");
  ASSERT_TRUE(bold->isEnabled());
  bold->trigger();
  EXPECT_TRUE(text->Font().Style & fsBold);
  EXPECT_EQ(text->Font().Name, face);
  s.Command("AlignmentRightCmd")->trigger();
  EXPECT_EQ(text->Alignment(), taRightJustify);

  // Zoom and drawing tools belong to the designer they were made for.
  s.Command("ZoomPlusCmd")->trigger();
  EXPECT_EQ(s.designer->Zoom(), 130);
  EXPECT_EQ(main->Designer()->Zoom(), 100);
  EXPECT_EQ(main->ZoomState().Zoom, 100);
  s.Command("MCRectCmd")->trigger();
  EXPECT_EQ(s.designer->DrawObjectType, otRect);
  EXPECT_EQ(main->Designer()->DrawObjectType, otNone);
  EXPECT_TRUE(FindAction(*main, "MCNoSelectCmd")->isChecked());
  s.Command("MCNoSelectCmd")->trigger();
  EXPECT_EQ(s.designer->DrawObjectType, otNone);
  EXPECT_EQ(main->Designer()->ObjectCount(), 0);
}

TEST_F(DesignerCommandsTest, CutCopyAndPasteGoThroughTheSharedClipboard) {
  TSecondWindow& s = *second;
  TmcDesigner* d = main->Designer();
  // Copied in the main window ...
  auto* label = dynamic_cast<TMCLabel*>(d->CreateObject(otLabel));
  ASSERT_NE(label, nullptr);
  label->SetObjectBounds(4, 4, 30, 8);
  label->SetCaption(QStringLiteral("From the main window"));
  label->Show();
  d->ClearSelection();
  d->Select(label);
  EXPECT_FALSE(s.Command("EditPasteCmd")->isEnabled());
  FindAction(*main, "EditCopyCmd")->trigger();
  // ... the second window may paste once it comes to the front.
  s.Activate();
  ASSERT_TRUE(s.Command("EditPasteCmd")->isEnabled());
  s.Command("EditPasteCmd")->trigger();
  ASSERT_EQ(s.designer->ObjectCount(), 1);
  auto* pasted = dynamic_cast<TMCLabel*>(s.designer->Objects()[0]);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->Caption(), "From the main window");
  EXPECT_EQ(d->ObjectCount(), 1);  // the main design keeps its label
  // Cut in the second window, pasted in the main one.
  pasted->SetCaption(QStringLiteral("From the second window"));
  s.Select({pasted});
  s.Command("EditCutCmd")->trigger();
  EXPECT_EQ(s.designer->ObjectCount(), 0);
  EXPECT_TRUE(s.Command("EditUndoCmd")->isEnabled());
  main->activateWindow();
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(main.get(), &activate);
  ASSERT_TRUE(FindAction(*main, "EditPasteCmd")->isEnabled());
  FindAction(*main, "EditPasteCmd")->trigger();
  ASSERT_EQ(d->ObjectCount(), 2);
  auto* back = dynamic_cast<TMCLabel*>(d->Objects()[1]);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Caption(), "From the second window");
  // Undo in the second window brings its label back; the main design is untouched.
  s.Command("EditUndoCmd")->trigger();
  EXPECT_EQ(s.designer->ObjectCount(), 1);
  EXPECT_EQ(d->ObjectCount(), 2);
}

// The entry of a window's menu bar that stands for a command, found through its menus.
QAction* MenuEntry(QMainWindow& window, const char* name) {
  std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
    for (QAction* a : menu->actions()) {
      if (a->objectName() == QLatin1String(name)) return a;
      if (a->menu())
        if (QAction* inner = find(a->menu())) return inner;
    }
    return nullptr;
  };
  for (QAction* top : window.menuBar()->actions())
    if (top->menu())
      if (QAction* a = find(top->menu())) return a;
  ADD_FAILURE() << "no menu entry " << name;
  return nullptr;
}

// The user draws two rectangles in the second window, selects them with Ctrl+A, lines them
// up through the window's alignment menu, copies them with Ctrl+C and pastes them into the
// main window's design from its Edit menu; both designs print the rectangles lined up.
TEST_F(DesignerCommandsTest, DrawAlignCopyToTheMainWindowAndPrint) {
  TSecondWindow& s = *second;
  s.window.resize(700, 520);
  s.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.window));
  QWidget* surface = s.view->viewport();
  auto drag = [surface](QPoint from, QPoint to) {
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 3; ++step) {
      const QPoint p = from + (to - from) * step / 3;
      QMouseEvent move(QEvent::MouseMove, QPointF(p), surface->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(surface, &move);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
  };
  MenuEntry(s.window, "MCRectCmd")->trigger();
  drag(QPoint(40, 30), QPoint(140, 80));
  MenuEntry(s.window, "MCRectCmd")->trigger();
  drag(QPoint(90, 120), QPoint(200, 170));
  ASSERT_EQ(s.designer->ObjectCount(), 2);
  TMCGraphic* upper = s.designer->Objects()[0];
  TMCGraphic* lower = s.designer->Objects()[1];
  ASSERT_NE(upper->FLeft, lower->FLeft);
  EXPECT_TRUE(MenuEntry(s.window, "MCNoSelectCmd")->isChecked());  // one object per tool choice

  QTest::keyClick(s.view->KeySink(), Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(s.designer->Selection().size(), 2u);
  QAction* left = MenuEntry(s.window, "AlignObjHorzLeft");
  ASSERT_TRUE(left->isEnabled());
  left->trigger();
  EXPECT_EQ(lower->FLeft, upper->FLeft);
  QTest::keyClick(s.view->KeySink(), Qt::Key_C, Qt::ControlModifier);

  // The main window pastes what the second one copied.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(main.get(), &activate);
  QAction* paste = MenuEntry(*main, "EditPasteCmd");
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
  TmcDesigner* d = main->Designer();
  ASSERT_EQ(d->ObjectCount(), 2);
  EXPECT_EQ(d->Objects()[0]->FLeft, d->Objects()[1]->FLeft);
  EXPECT_NE(d->Objects()[0]->FTop, d->Objects()[1]->FTop);

  // What prints: the second design's label and the main window's labels.
  auto rectangles = [](const TmcPage& page) {
    std::vector<const TmcRectangleShape*> out;
    for (const auto& o : page.Objects)
      if (auto* r = dynamic_cast<const TmcRectangleShape*>(o.get()); r && !r->CuttingLine) out.push_back(r);
    return out;
  };
  TmcPrintSettings settings;
  TmcPreview preview;
  TmcPrintEngine(*s.designer, settings).PrintToPreview(preview, false, false, false);
  const auto printed = rectangles(preview.Page(0));
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0]->X1, printed[1]->X1);
  EXPECT_LT(printed[0]->Y1, printed[1]->Y1);

  int pairs = 0;
  main->ShowPreviewWindow = [&](TfmPreview& window) {
    const auto onPage = rectangles(window.Preview().Page(0));
    ASSERT_GE(onPage.size(), 2u);
    ASSERT_EQ(onPage.size() % 2, 0u);
    for (size_t i = 0; i + 1 < onPage.size(); i += 2, ++pairs) EXPECT_EQ(onPage[i]->X1, onPage[i + 1]->X1);
  };
  d->SetModified(false);
  ASSERT_TRUE(main->FilePreview());
  EXPECT_GE(pairs, 1);  // each printed label with both rectangles lined up
}

}  // namespace
