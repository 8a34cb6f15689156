// The main window's command list: every command with its caption, shortcut and places, the
// enabling rules over typical selections, the zoom steps, and the format, sheet and picture
// commands acting on the design.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/MainCommands.h"
#include "app/ui/MainWindow.h"
#include "catalog/Catalog.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCDesignerView.h"
#include "objects/MCImage.h"
#include "objects/MCLabel.h"
#include "objects/MCShapes.h"
#include "support/TestSupport.h"
#include "MainWindowStart.h"

using namespace mc;
using mc::test::FindAction;

namespace {

// ---------------------------------------------------------------------------
// Without a window: the zoom steps and the helpers.

TEST(ZoomSteps, StepsAndTheirEnds) {
  // Each case runs a step string from a fresh TZoomSteps at 100 % and gives the zoom and enabled
  // states expected afterwards. Each '+' or '-' moves by 30, so nine pluses reach 370 and a tenth
  // stops at 400.
  struct Case {
    const char* steps;  // '+' Zoom Plus, '-' Zoom Minus, 'r' Zoom Real, digits: the zoom menu's value
    int zoom;
    bool plus, minus;
  };
  const Case cases[] = {
      {"", 100, true, true},
      {"-", 70, true, true},
      {"--", 40, true, false},   // lands on 40 % and disables itself
      {"--+", 70, true, true},   // Zoom Plus enables Zoom Minus first
      {"---", 40, true, false},
      {"+", 130, true, true},
      {"+++++++++", 370, true, true},
      {"++++++++++", 400, false, true},
      {"+++++++++++", 400, false, true},
      {"++++++++++-", 370, true, true},
      {"++++++++++r", 100, true, true},
  };
  // SCOPED_TRACE labels any failure with the step string, because several cases share the same
  // expected numbers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    TZoomSteps z;
    // Characters other than '+', '-' and 'r' are skipped, so an empty string checks the starting
    // state: 100 % with both directions enabled.
    for (const char* p = c.steps; *p; ++p) {
      if (*p == '+') z.Plus();
      if (*p == '-') z.Minus();
      if (*p == 'r') z.Real();
    }
    EXPECT_EQ(z.Zoom, c.zoom);
    EXPECT_EQ(z.PlusEnabled, c.plus);
    EXPECT_EQ(z.MinusEnabled, c.minus);
  }
  // The zoom menu: its own value, Minus off at 40 %, Plus off at 400 %.
  for (const auto& [zoom, plus, minus] : {std::tuple{400, false, true}, std::tuple{40, true, false},
                                          std::tuple{150, true, true}}) {
    // Two Minus steps first put the object at 40 % with Minus disabled, so Set() has to recompute
    // both flags rather than keep the earlier ones.
    TZoomSteps z;
    z.Minus();
    z.Minus();
    z.Set(zoom);
    EXPECT_EQ(z.Zoom, zoom);
    EXPECT_EQ(z.PlusEnabled, plus) << zoom;
    EXPECT_EQ(z.MinusEnabled, minus) << zoom;
  }
  // The zoom menu runs from largest to smallest; these 13 values are the captions the window's
  // zoom menu is checked against in ZoomCommandsAndTheZoomMenu.
  const std::vector<int> menu(ZoomMenuSteps().begin(), ZoomMenuSteps().end());
  EXPECT_EQ(menu, (std::vector<int>{400, 350, 300, 250, 200, 150, 120, 100, 80, 70, 60, 50, 40}));
}

TEST(ZoomSteps, FitAndThePointUnderThePointer) {
  // A 70 x 37 mm label (265 x 140 pixels at 96 ppi) in a 1000 x 600 view.
  EXPECT_EQ(FitZoom(265, 140, 1000, 600), 369);  // 980 x 100 / 265
  // A 120 x 100 view would need a zoom far under 40 %, so the result is clamped up to the lower
  // end.
  EXPECT_EQ(FitZoom(265, 140, 120, 100), 40);    // never below 40 %
  EXPECT_EQ(FitZoom(10, 10, 2000, 2000), 400);   // never above 400 %
  // A zero content width gives 100 % instead of a division by zero.
  EXPECT_EQ(FitZoom(0, 140, 1000, 600), 100);
  // Content pixel 300 under the pointer at 100 pixels: at twice the zoom it is pixel 600.
  EXPECT_EQ(ScrollForZoom(200, 100, 100, 200), 500);
  // Content pixel 0 + 50 = 50 at 100 % becomes 65 at 130 %; keeping it under the pointer at 50
  // needs a scroll of 65 - 50 = 15.
  EXPECT_EQ(ScrollForZoom(0, 50, 100, 130), 15);
  // An old zoom of 0 returns the scroll unchanged (7), since there is no ratio to scale by.
  EXPECT_EQ(ScrollForZoom(7, 3, 0, 130), 7);
}

// Checks every command row once. Names must be unique, captions non-empty, and each row must be
// hidden or have at least one place to appear.
TEST(CommandList, RowsAreUniqueAndComplete) {
  QStringList names;
  for (const TCommandRow& row : CommandRows()) {
    EXPECT_FALSE(names.contains(QLatin1String(row.Name))) << row.Name;
    names << QLatin1String(row.Name);
    // Caption is a C string, so dereferencing it tests that its first character is not the
    // terminator.
    EXPECT_TRUE(*row.Caption) << row.Name;
    EXPECT_TRUE(row.Hidden || !CommandPlaces(row).isEmpty()) << row.Name << " is shown nowhere";
  }
  // FindCommandRow looks rows up by name and returns nullptr for an unknown name, as the next line
  // checks.
  EXPECT_EQ(FindCommandRow(QStringLiteral("ZoomPlusCmd"))->Caption, std::string("Zoom Plus(+30%)"));
  EXPECT_EQ(FindCommandRow(QStringLiteral("nothing")), nullptr);
}

// Calls CommandEnabled directly on hand-built states, so rules can be checked for combinations
// that are hard to set up through the window's selection.
TEST(CommandList, RulesOverStatesTheWindowRarelyReaches) {
  // Builds each case's state by starting from an open design with a surface and then applying the
  // case's own changes.
  auto state = [](auto change) {
    TCommandState s;
    s.Design = s.Surface = true;
    change(s);
    return s;
  };
  struct Case {
    const char* what;
    TCommandRule rule;
    TCommandState state;
    bool on;
  };
  // The GIF cases differ only in which object comes first. Rotate follows the first selected
  // object, so a GIF picture first disables turning even though the selection has a picture.
  const Case cases[] = {
      {"a GIF image first turns nothing", TCommandRule::Rotate,
       state([](TCommandState& s) { s.Selected = 2; s.FirstKind = otImage; s.SelectionHasPicture = true; s.FirstIsGifPicture = true; }), false},
      {"a GIF image second turns", TCommandRule::Rotate,
       state([](TCommandState& s) { s.Selected = 2; s.FirstKind = otLabel; s.SelectionHasPicture = true; }), true},
      {"a barcode has a font", TCommandRule::Font, state([](TCommandState& s) { s.Selected = 1; s.FirstKind = otBarcode; }), true},
      {"and auto size", TCommandRule::AutoSize, state([](TCommandState& s) { s.Selected = 1; s.FirstKind = otBarcode; }), true},
      {"word art has no auto size", TCommandRule::AutoSize, state([](TCommandState& s) { s.Selected = 1; s.FirstKind = otWordArt; }), false},
      {"word art has a font colour", TCommandRule::FontColor, state([](TCommandState& s) { s.Selected = 1; s.FirstKind = otWordArt; }), true},
      {"word art has no text layout", TCommandRule::TextLayout, state([](TCommandState& s) { s.Selected = 1; s.FirstKind = otWordArt; }), false},
      {"a table has a fill", TCommandRule::FillColor, state([](TCommandState& s) { s.Selected = 1; s.FirstKind = otTable; }), true},
      {"a gradient has none", TCommandRule::FillColor, state([](TCommandState& s) { s.Selected = 1; s.FirstKind = otGradRect; }), false},
      {"a numbered label has no outline", TCommandRule::LineColor, state([](TCommandState& s) { s.Selected = 1; s.FirstKind = otFxLabel; }), false},
      {"an unnamed design still pastes", TCommandRule::Paste, state([](TCommandState& s) { s.Design = false; s.ClipboardFull = true; }), true},
      {"but prints nothing", TCommandRule::Design, state([](TCommandState& s) { s.Design = false; }), false},
      {"saving needs a change", TCommandRule::Modified, state([](TCommandState&) {}), false},
      {"the data tool needs a design", TCommandRule::DataTool, state([](TCommandState& s) { s.Design = false; s.TableOpen = true; }), false},
      {"help needs its pages", TCommandRule::Help, state([](TCommandState&) {}), false},
      {"zoom plus at its end", TCommandRule::ZoomPlus, state([](TCommandState& s) { s.ZoomPlus = false; }), false},
  };
  // The case's description is streamed into the failure message, because several cases test the
  // same rule.
  for (const Case& c : cases) EXPECT_EQ(CommandEnabled(c.rule, c.state), c.on) << c.what;
}

// The line's end arrow style and the rectangle's round width change the kind named in the Property
// caption. A null object gives the generic caption.
TEST(CommandList, PropertyCaptionNamesTheKind) {
  TMCLine arrow(true);
  arrow.KindCaption = QStringLiteral("Line");
  arrow.EndArrowStyle = 1;
  TMCLine line(false);
  line.KindCaption = QStringLiteral("Line");
  TMCRect round(true);
  round.KindCaption = QStringLiteral("Rect");
  round.RoundWidth = 2;
  TMCRect rect(false);
  rect.KindCaption = QStringLiteral("Rect");
  EXPECT_EQ(PropertyCaption(nullptr), "Preperty(&G)...");
  EXPECT_EQ(PropertyCaption(&arrow), "Arrow property(&G)...");
  EXPECT_EQ(PropertyCaption(&line), "Line property(&G)...");
  EXPECT_EQ(PropertyCaption(&round), "Round Rect property(&G)...");
  EXPECT_EQ(PropertyCaption(&rect), "Rect property(&G)...");
}

// ---------------------------------------------------------------------------
// The window.

class CommandsTest : public ::testing::Test {
 protected:
  // Every window test starts on the default sheet with an open design. The ASSERT stops the test
  // early if no design is open.
  void SetUp() override {
    w = test::StartMainWindowOnDefaultSheet();
    d = w->Designer();
    ASSERT_TRUE(d->HasDesign());
  }
  void TearDown() override {
    // Clears the modified flag while the window still exists, so the teardown never meets a design
    // with unsaved changes.
    if (w) d->SetModified(false);
  }
  // Looks the action up on the window by object name through the shared test helper.
  QAction* Command(const char* name) const { return FindAction(*w, name); }
  template <class T = TMCGraphic>
  T* Add(TObjectType kind, long double left, long double top) {
    // Creates the object through the designer, places it with a 20 x 8 size and shows it. The
    // dynamic_cast gives nullptr if the created kind is not a T.
    TMCGraphic* o = d->CreateObject(kind);
    o->SetObjectBounds(left, top, 20, 8);
    o->Show();
    return dynamic_cast<T*>(o);
  }
  TMCImage* Picture(long double left, long double top, int w = 20, int h = 10) {
    auto* image = Add<TMCImage>(otImage, left, top);
    // The pixel size (w x h) is separate from the object's size in the design, which is always set
    // to 20 x 10 below.
    QImage pixels(w, h, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    pixels.setPixel(0, 0, qRgb(0, 0, 255));  // a corner that shows the turn
    image->SetPicture(TMCPicture::FromImage(pixels));
    // Bounds are set again after the picture is attached, so the object keeps a 20 x 10 size
    // whatever the picture's pixel size.
    image->SetObjectBounds(left, top, 20, 10);
    return image;
  }
  void Select(std::initializer_list<TMCGraphic*> objects) {
    // Clearing first makes each Select() call set the whole selection, not add to it. An empty
    // list leaves nothing selected.
    d->ClearSelection();
    for (TMCGraphic* o : objects) d->Select(o);
  }

  // Members are destroyed in reverse order, so the window goes first, then the captured message
  // boxes, then the isolated user.
  test::TIsolatedUser user;
  TScopedMessages boxes;
  std::unique_ptr<TfmMain> w;
  TmcDesigner* d = nullptr;
};

// Whether a menu (with its submenus) or a toolbar shows the command, itself or through an
// entry standing for it.
bool Shows(const QList<QAction*>& actions, const QString& name) {
  // A match is an action whose object name is the command, or an entry whose "command" property
  // names it. Submenus are searched recursively.
  for (QAction* a : actions) {
    if (a->objectName() == name || a->property("command").toString() == name) return true;
    if (a->menu() && Shows(a->menu()->actions(), name)) return true;
  }
  return false;
}

// Compares every command row with its action: caption, shortcut, checkability, visibility, tag and
// icon, and then each place where it must be shown.
TEST_F(CommandsTest, EveryCommandHasItsCaptionShortcutAndPlaces) {
  for (const TCommandRow& row : CommandRows()) {
    SCOPED_TRACE(row.Name);
    QAction* a = Command(row.Name);
    EXPECT_EQ(a->text(), QString::fromUtf8(row.Caption));
    // The exit command's shortcut sits on its menu entry "Exit(&X)".
    QKeySequence key = a->shortcut();
    // When the action has no shortcut of its own, the first entry that stands for the command and
    // has a shortcut supplies it. If no entry has one, the key stays empty and is compared with
    // the row's shortcut.
    if (key.isEmpty())
      for (QAction* alias : w->findChildren<QAction*>())
        if (alias->property("command").toString() == QLatin1String(row.Name) && !alias->shortcut().isEmpty())
          key = alias->shortcut();
    EXPECT_EQ(key, QKeySequence(QLatin1String(row.Shortcut)));
    EXPECT_EQ(a->isCheckable(), row.Checkable);
    EXPECT_EQ(a->isVisible(), !row.Hidden);
    // A tag of zero means the row has no tag, so the action's data is only checked for non-zero
    // tags.
    if (row.Tag) {
      EXPECT_EQ(a->data().toInt(), row.Tag);
    }
    if (*row.Icon) {
      EXPECT_FALSE(a->icon().isNull()) << row.Icon;
      // Icon names that start with ':' are Qt resource paths and must exist as files. Other names
      // must be found in the icon theme.
      if (row.Icon[0] == ':') {
        EXPECT_TRUE(QFile::exists(QLatin1String(row.Icon))) << row.Icon;
      } else {
        EXPECT_TRUE(QIcon::hasThemeIcon(QLatin1String(row.Icon))) << row.Icon;
      }
    }
    for (const QString& place : CommandPlaces(row)) {
      // Places are widget object names. A missing widget stops this row's checks through ASSERT.
      QWidget* where = w->findChild<QWidget*>(place);
      ASSERT_NE(where, nullptr) << place.toStdString();
      QList<QAction*> shown = where->actions();
      // Toolbar buttons made as widgets of their own (the real-size button with its zoom menu).
      if (qobject_cast<QToolBar*>(where))
        for (QToolButton* button : where->findChildren<QToolButton*>())
          if (button->defaultAction()) shown << button->defaultAction();
      // The collected list holds the widget's own actions plus the default actions of toolbar
      // buttons built as separate widgets.
      EXPECT_TRUE(Shows(shown, QLatin1String(row.Name))) << "not in " << place.toStdString();
    }
  }
  // The main menus in their order.
  QStringList menus;
  // Menu bar entries are read in order, so this also checks the order of the main menus.
  for (QAction* a : w->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"File(&F)", "Edit(&E)", "View(&V)", "Design(&G)", "Database(&D)", "Image(&M)",
                                "Tools(&T)", "&Help"}));
  // The designer's popup menus are the window's.
  EXPECT_EQ(w->DesignerView()->PopupObject.data(), w->findChild<QMenu*>("PopupObject"));
  EXPECT_EQ(w->DesignerView()->PopupDesigner.data(), w->findChild<QMenu*>("PopupDesigner"));
}

// Menu entries with their own captions are alias rows. Each one carries the caption, names its
// command in the "command" property, and must be enabled exactly when its command is enabled.
TEST_F(CommandsTest, MenuEntriesWithTheirOwnCaptionsComeFromTheAliasRows) {
  for (const TAliasRow& row : AliasRows()) {
    SCOPED_TRACE(row.Name);
    QAction* entry = Command(row.Name);
    EXPECT_EQ(entry->text(), QString::fromUtf8(row.Caption));
    EXPECT_EQ(entry->property("command").toString(), QLatin1String(row.Command));
    ASSERT_NE(FindCommandRow(QLatin1String(row.Command)), nullptr);
    EXPECT_EQ(entry->isEnabled(), Command(row.Command)->isEnabled());
  }
  // Alias rows are found by the entry's name. A command's name finds no alias row.
  EXPECT_EQ(FindAliasRow(QStringLiteral("mnObjectLock"))->Caption, std::string("Object Lock(&L)"));
  EXPECT_EQ(FindAliasRow(QStringLiteral("LockCmd")), nullptr);
}

// The selections the enabling rules are checked on.
enum Scene { Empty, OneText, OneImage, OneGroup, GroupAndImage, Mixed, SceneCount };

TEST_F(CommandsTest, EnablingFollowsTheSelection) {
  // Builds the scenes' objects: a label, a rectangle and an ellipse bound into one group, and a
  // picture.
  auto* text = Add(otLabel, 2, 2);
  auto* rect = Add(otRect, 30, 2);
  auto* ellipse = Add(otEllipse, 30, 15);
  TMCImage* image = Picture(60, 2);
  Select({rect, ellipse});
  // BindGroupCmd acts on the current selection, so rect and ellipse must both be selected before
  // it is triggered.
  Command("BindGroupCmd")->trigger();
  // After binding, the scenes select the group through rect, which now belongs to it.
  TMCGraphic* grouped = rect;
  auto scene = [&](Scene s) {
    switch (s) {
      case Empty: Select({}); break;
      case OneText: Select({text}); break;
      case OneImage: Select({image}); break;
      case OneGroup: Select({grouped}); break;
      case GroupAndImage: Select({grouped, image}); break;
      case Mixed: Select({text, grouped, image}); break;
      default: break;
    }
  };
  struct Case {
    const char* name;
    // Each row gives the expected enabled state in the six scenes, in the order of the Scene enum.
    bool on[SceneCount];  // Empty, OneText, OneImage, OneGroup, GroupAndImage, Mixed (text, group, image)
  };
  const Case cases[] = {
      {"EditCutCmd", {0, 1, 1, 1, 1, 1}},
      {"EditCopyCmd", {0, 1, 1, 1, 1, 1}},
      {"EditDeleteCmd", {0, 1, 1, 1, 1, 1}},
      {"EditClipToFile", {0, 1, 1, 1, 1, 1}},
      {"BringToFrontCmd", {0, 1, 1, 1, 1, 1}},
      {"SendToBackCmd", {0, 1, 1, 1, 1, 1}},
      {"LockCmd", {0, 1, 1, 1, 1, 1}},
      {"EditPropertyCmd", {0, 1, 1, 0, 0, 1}},
      {"EditTextCmd", {0, 1, 0, 0, 0, 0}},
      {"BindGroupCmd", {0, 0, 0, 0, 1, 1}},
      {"ReleaseGroupCmd", {0, 0, 0, 1, 0, 0}},
      {"AlignObjHorzLeft", {0, 0, 0, 0, 1, 1}},
      {"AlignObjVertBottom", {0, 0, 0, 0, 1, 1}},
      {"AlignObjHorzEqual", {0, 0, 0, 0, 0, 1}},
      {"AlignObjVertEqual", {0, 0, 0, 0, 0, 1}},
      {"FontCmd", {0, 1, 0, 0, 0, 1}},
      {"FontBoldCmd", {0, 1, 0, 0, 0, 1}},
      {"AlignmentLeftCmd", {0, 1, 0, 0, 0, 1}},
      {"AlignBottomCmd", {0, 1, 0, 0, 0, 1}},
      {"RowDistUpCmd", {0, 1, 0, 0, 0, 1}},
      {"AutoSizeCmd", {0, 1, 0, 0, 0, 1}},
      {"FontColorCmd", {0, 1, 0, 0, 0, 1}},
      {"BrushColorCmd", {0, 1, 0, 0, 0, 1}},
      {"PenColorCmd", {0, 0, 1, 0, 0, 0}},
      {"RotateCWCmd", {0, 0, 1, 0, 1, 1}},
      {"RotateCCWCmd", {0, 0, 1, 0, 1, 1}},
      {"ImageSaveCmd", {0, 0, 1, 0, 0, 0}},
      {"ImageModifyCmd", {0, 0, 1, 0, 0, 0}},
      {"ImageCmd1050", {0, 0, 1, 0, 0, 0}},
      {"EditSelectAllCmd", {1, 1, 1, 1, 1, 1}},
      {"ChangeSheetCmd", {1, 1, 1, 1, 1, 1}},
      {"EditPasteCmd", {0, 0, 0, 0, 0, 0}},    // nothing copied yet
  };
  // Scenes are applied one after another on the same window, so each scene must fully replace the
  // previous selection, which Select() does.
  for (int s = 0; s < SceneCount; ++s) {
    scene(static_cast<Scene>(s));
    for (const Case& c : cases) EXPECT_EQ(Command(c.name)->isEnabled(), c.on[s]) << c.name << " in scene " << s;
    // The font name box follows the same pattern as FontCmd: enabled only when the selection
    // includes the text label.
    const bool fontBox[SceneCount] = {false, true, false, false, false, true};
    EXPECT_EQ(w->findChild<QWidget*>("cbFontName")->isEnabled(), fontBox[s]) << s;
  }
  // Copying enables Paste; closing the design disables everything that needs one.
  scene(OneText);
  // Copying one label fills the clipboard, which is the only change between this check and the
  // all-disabled EditPasteCmd row above.
  Command("EditCopyCmd")->trigger();
  EXPECT_TRUE(Command("EditPasteCmd")->isEnabled());
  // The modified flag is cleared before FileClose so closing goes ahead with no design left. The
  // lists below then split commands that need a design from those that do not.
  d->SetModified(false);
  w->FileClose();
  for (const char* name : {"EditPasteCmd", "EditCutCmd", "EditSelectAllCmd", "ChangeSheetCmd", "FilePrintCmd",
                           "ZoomFitCmd", "MCLabelCmd", "FontCmd"})
    EXPECT_FALSE(Command(name)->isEnabled()) << name;
  for (const char* name : {"FileNewCmd", "FileOpenCmd", "ZoomRealCmd", "ShowRulerCmd", "HelpAboutCmd", "DataOpenCmd"})
    EXPECT_TRUE(Command(name)->isEnabled()) << name;
}

// Builds a data file with one group and three members, then checks the record commands while the
// member table is closed, on its first record, on its last record and closed again.
TEST_F(CommandsTest, TheDataCommandsFollowTheMemberTable) {
  test::TTempFolder dir;
  TfmDM& dm = w->DataModule();
  TmcFieldList fields;
  fields.Add(TmcFieldInfo{"Name", "VARCHAR", 30});
  const QString path = dir.File("members.mdb");
  // The failure message includes the data module's last error, so a failed create shows its cause.
  ASSERT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
  dm.connData1.Execute("INSERT INTO TB_GROUP (Group_Name) VALUES (?)", {QStringLiteral("Friends")});
  for (int i = 1; i <= 3; ++i)
    dm.connData1.Execute("INSERT INTO TB_MEMBER (Checked, Group_No, [Name]) VALUES (?, ?, ?)",
                         {0, 1, QStringLiteral("Member %1").arg(i)});
  // The file is closed after filling it, so the "closed" case really starts with no member table
  // open.
  dm.CloseDataFile();
  const char* const names[] = {"MCDataCmd", "DataFirstCmd", "DataPrevCmd", "DataNextCmd", "DataLastCmd",
                               "DataRandomCmd", "DataCloseCmd", "DataCurrentCmd", "DataModifyStructureCmd"};
  struct Case {
    const char* when;
    // The nine flags follow the order of the names array above.
    bool on[9];
    bool popupRecords;  // the record moves of the popup menus shown
  };
  const Case cases[] = {
      {"closed", {0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"first record", {1, 0, 0, 1, 1, 1, 1, 1, 1}, true},
      {"last record", {1, 1, 1, 0, 0, 1, 1, 1, 1}, true},
      {"closed again", {0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    // Each case first makes its own change: reopening the design data opens the member table on
    // its first record, DataLastCmd moves to the last, and DataCloseCmd closes it.
    if (QLatin1String(c.when) == QLatin1String("first record")) {
      TmcDesignData state;
      state.DataKind = "OWN";
      state.DataFileName = path;
      state.RangeKind = 3;
      dm.ReopenDesignData(state, {});
      ASSERT_TRUE(dm.tbActiveMember.Active());
    }
    if (QLatin1String(c.when) == QLatin1String("last record")) Command("DataLastCmd")->trigger();
    if (QLatin1String(c.when) == QLatin1String("closed again")) Command("DataCloseCmd")->trigger();
    // On the first record of three, First and Prev are disabled and Next and Last are enabled. On
    // the last record this is reversed.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Command(names[i])->isEnabled(), c.on[i]) << names[i];
    for (const char* popup : {"PopupObject", "PopupDesigner"}) {
      int shown = 0;
      // Counts the visible popup entries whose command starts with "Data". Four are expected while
      // records are open and none while closed.
      for (QAction* a : w->findChild<QMenu*>(popup)->actions())
        if (a->property("command").toString().startsWith("Data") && a->isVisible()) ++shown;
      EXPECT_EQ(shown, c.popupRecords ? 4 : 0) << popup;
    }
  }
}

TEST_F(CommandsTest, ZoomCommandsAndTheZoomMenu) {
  QAction* minus = Command("ZoomMinusCmd");
  QAction* plus = Command("ZoomPlusCmd");
  EXPECT_EQ(d->Zoom(), 100);
  minus->trigger();
  minus->trigger();
  // Two Minus steps reach 40 %, the lower end, and disable Minus. One Plus step then gives 70 %
  // and enables Minus again.
  EXPECT_EQ(d->Zoom(), 40);
  EXPECT_FALSE(minus->isEnabled());
  plus->trigger();
  EXPECT_EQ(d->Zoom(), 70);
  EXPECT_TRUE(minus->isEnabled());
  // The zoom menu of the real-size button.
  QMenu* menu = w->findChild<QMenu*>("PopupZoom");
  ASSERT_NE(menu, nullptr);
  QStringList captions;
  for (QAction* a : menu->actions()) captions << a->text();
  EXPECT_EQ(captions.first(), "400%");
  EXPECT_EQ(captions.last(), "40%");
  EXPECT_EQ(captions.size(), 13);
  // The first menu entry is 400 %, the upper end, so Plus turns off while Minus stays on.
  menu->actions().first()->trigger();
  EXPECT_EQ(d->Zoom(), 400);
  EXPECT_FALSE(plus->isEnabled());
  EXPECT_TRUE(minus->isEnabled());
  Command("ZoomRealCmd")->trigger();
  EXPECT_EQ(d->Zoom(), 100);
  EXPECT_TRUE(plus->isEnabled() && minus->isEnabled());
  // Fit Label: the largest zoom at which the label fits the view.
  Command("ZoomFitCmd")->trigger();
  const QSize view = w->DesignerView()->viewport()->size();
  EXPECT_GT(d->Zoom(), 100);
  EXPECT_LE(d->SurfaceSize().width(), view.width());
  EXPECT_LE(d->SurfaceSize().height(), view.height());
}

TEST_F(CommandsTest, CtrlWheelZoomsAroundThePointer) {
  // Resizing and processing events lays out the view first, so the scroll bars have their ranges
  // before the zoom is set.
  w->resize(900, 520);
  QApplication::processEvents();
  w->SetZoom(250);  // the label is larger than the view: both scroll bars move
  QWidget* viewport = w->DesignerView()->viewport();
  QScrollBar* hbar = w->DesignerView()->horizontalScrollBar();
  QScrollBar* vbar = w->DesignerView()->verticalScrollBar();
  ASSERT_GT(hbar->maximum(), 0);
  // Scrolling to the middle leaves room on both sides, so keeping the point under the pointer
  // needs a real scroll change.
  hbar->setValue(hbar->maximum() / 2);
  vbar->setValue(vbar->maximum() / 2);
  const QPoint at(100, 40);
  // Returns the design position in mm under the pointer: scroll value plus pointer offset,
  // converted from pixels at the current zoom.
  auto mmUnderPointer = [&] {
    return std::pair{double(d->PixelsToMm(hbar->value() + at.x())), double(d->PixelsToMm(vbar->value() + at.y()))};
  };
  const auto before = mmUnderPointer();
  auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
    // Builds a vertical wheel event at the pointer position in viewport and global coordinates.
    // The delta is 120 per notch, and the sign chooses the direction.
    QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
  };
  // One notch up with Ctrl adds one 30 % step: 250 becomes 280. The mm under the pointer must stay
  // within 0.2 mm.
  wheel(120, Qt::ControlModifier);
  EXPECT_EQ(d->Zoom(), 280);
  auto after = mmUnderPointer();
  EXPECT_NEAR(after.first, before.first, 0.2);
  // The vertical position is only compared when the vertical bar has a range; otherwise it cannot
  // be kept.
  if (vbar->maximum() > 0) {
    EXPECT_NEAR(after.second, before.second, 0.2);
  }
  wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(d->Zoom(), 250);
  after = mmUnderPointer();
  EXPECT_NEAR(after.first, before.first, 0.2);
  // Without Ctrl the wheel scrolls and leaves the zoom.
  wheel(-120, Qt::NoModifier);
  EXPECT_EQ(d->Zoom(), 250);
}

TEST_F(CommandsTest, ChangeSheetKeepsTheObjects) {
  Add(otLabel, 2, 2);
  Add(otRect, 10, 10);
  const QString name = w->DesignFileName;
  TCatalog catalog(CatalogFileName());
  const TCatalogSheet cd = *catalog.FindSheet("KalBrix", "CD/DVD Labels", "KB-CD117");
  int asked = 0;
  // Replaces the sheet chooser with a hook that counts the calls and returns the CD label. The
  // window shows no dialog.
  w->ChooseSheet = [&] {
    ++asked;
    return std::optional<TfmMain::SheetChoice>({cd, false});
  };
  d->SetModified(false);
  Command("ChangeSheetCmd")->trigger();
  EXPECT_EQ(asked, 1);
  // The design was just marked unmodified, so no save question is expected before the sheet
  // changes.
  EXPECT_TRUE(boxes.boxes.empty());  // nothing to save first: the design stays
  EXPECT_EQ(d->ObjectCount(), 2);
  EXPECT_EQ(d->Sheet.CatalogLabel, "KB-CD117");
  EXPECT_EQ(d->Sheet.Style(), stEllipse);
  // The objects are kept and the file name stays. The design becomes modified and the status bar
  // names the new label.
  EXPECT_TRUE(d->Modified());
  EXPECT_EQ(w->DesignFileName, name);
  EXPECT_TRUE(w->StatusText(0).contains("KB-CD117"));
  // Cancelled: nothing changes.
  w->ChooseSheet = [] { return std::optional<TfmMain::SheetChoice>(); };
  d->SetModified(false);
  Command("ChangeSheetCmd")->trigger();
  EXPECT_EQ(d->Sheet.CatalogLabel, "KB-CD117");
  EXPECT_FALSE(d->Modified());
}

// Changing onto a smaller label says how many objects now lie outside it, and Undo puts the
// design back on the sheet it was on.
TEST_F(CommandsTest, ChangeSheetOntoASmallerLabelWarnsAndUndoes) {
  Add(otLabel, 2, 2);
  // The rectangle is moved to 60,30 with a 10 x 5 size, which places it outside the smaller label
  // checked below.
  TMCGraphic* far = Add(otRect, 60, 30);  // beyond a 38.1 x 21.2 mm label
  far->SetObjectBounds(60, 30, 10, 5);
  const QString before = d->Sheet.CatalogLabel;
  const TmcSheetInfo beforeInfo = d->SheetInfo;
  TCatalog catalog(CatalogFileName());
  const auto small = catalog.FindSheet("KalBrix", "Address Labels", "KB-6521");
  ASSERT_TRUE(small);
  // The new label must be narrower than 60 mm, or the rectangle would not end up outside it.
  ASSERT_LT(double(small->Info.LabelWidth()), 60.0);
  w->ChooseSheet = [&] { return std::optional<TfmMain::SheetChoice>({*small, false}); };
  boxes.boxes.clear();
  Command("ChangeSheetCmd")->trigger();
  // Exactly one box is expected: the warning. Its text begins with the count of objects left
  // outside (here 1).
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Care");
  EXPECT_TRUE(boxes.boxes[0].text.startsWith("1 object lies outside the new label")) << boxes.boxes[0].text.toStdString();
  EXPECT_EQ(d->Sheet.CatalogLabel, "KB-6521");
  // One Undo restores both the catalog label and the full sheet info and keeps both objects. Redo
  // then applies the smaller sheet again.
  Command("EditUndoCmd")->trigger();
  EXPECT_EQ(d->Sheet.CatalogLabel, before);
  EXPECT_TRUE(d->SheetInfo == beforeInfo);
  EXPECT_EQ(d->ObjectCount(), 2);
  Command("EditRedoCmd")->trigger();
  EXPECT_EQ(d->Sheet.CatalogLabel, "KB-6521");
}

TEST_F(CommandsTest, FormatCommandsSetTheFirstObjectAndTheOthersFollow) {
  auto* a = Add<TMCLabel>(otLabel, 2, 2);
  auto* b = Add<TMCLabel>(otLabel, 2, 12);
  auto* rect = Add(otRect, 30, 2);
  TMCFont font = a->Font();
  font.Name = QStringLiteral("Arial");
  font.Size = 14;
  a->SetFont(font);
  // Two labels and a rectangle are selected, with label a first. The toolbar reflects a's font and
  // alignment.
  Select({a, b, rect});
  // The toolbar shows the first object.
  auto* names = w->findChild<QComboBox*>("cbFontName");
  auto* sizes = w->findChild<QComboBox*>("cbFontSize");
  EXPECT_EQ(names->currentText(), "Arial");
  EXPECT_EQ(sizes->currentText(), "14");
  EXPECT_FALSE(Command("FontBoldCmd")->isChecked());
  EXPECT_TRUE(Command("AlignmentLeftCmd")->isChecked());

  struct Case {
    const char* what;
    std::function<void()> act;
    std::function<bool(const TMCLabel&)> done;
  };
  // Each case changes one attribute through its command or toolbar box. The check then runs on
  // both labels, so the second selected label must follow the first.
  const Case cases[] = {
      {"bold",
       [&] {
         // The check state is set before emitting triggered(true), so the result does not depend
         // on the action's earlier check state, as a plain trigger() would toggle it.
         Command("FontBoldCmd")->setChecked(true);
         Q_EMIT Command("FontBoldCmd")->triggered(true);
       },
       [](const TMCLabel& l) { return l.Font().Bold(); }},
      {"size",
       [&] {
         // Setting the text alone does not apply the size; activated is emitted to send it the way
         // a user's choice would.
         sizes->setCurrentText("20");
         Q_EMIT sizes->activated(0);
       },
       [](const TMCLabel& l) { return l.Font().Size == 20; }},
      {"centre", [&] { Command("AlignmentCenterCmd")->trigger(); },
       [](const TMCLabel& l) { return l.Alignment() == taCenter; }},
      {"bottom", [&] { Command("AlignBottomCmd")->trigger(); },
       [](const TMCLabel& l) { return l.Layout() == tlBottom; }},
      {"line spacing", [&] { Command("RowDistUpCmd")->trigger(); },
       [](const TMCLabel& l) { return l.RowDist() == 0.5L; }},
      {"auto size", [&] { Command("AutoSizeCmd")->trigger(); },
       [](const TMCLabel& l) { return l.AutoSize() && !l.WordWrap(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the flag before each case checks that this case's command marks the design
    // modified.
    d->SetModified(false);
    c.act();
    EXPECT_TRUE(c.done(*a));
    EXPECT_TRUE(c.done(*b));  // the other selected label follows
    EXPECT_TRUE(d->Modified());
  }
  // After all six cases the font name set earlier is still Arial, so each command changed only its
  // own attribute.
  EXPECT_EQ(a->Font().Name, "Arial");  // only the attribute changed
  // Undo takes the alignment back for both.
  Command("EditUndoCmd")->trigger();  // auto size is no step of its own; the layout step goes first
  // After one Undo, both labels have the top layout again.
  EXPECT_EQ(a->Layout(), tlTop);
  EXPECT_EQ(b->Layout(), tlTop);

  // Colours: the chosen colour goes to the swatch and the selection.
  QColor answer = Qt::red;
  // The colour hook replaces the colour dialog. Changing answer changes what the next colour
  // command receives.
  w->ChooseColor = [&](const QColor&) { return std::optional<QColor>(answer); };
  Command("BrushColorCmd")->trigger();
  // Red is stored as 0x0000FF here and blue as 0xFF0000. The same value goes to swatch 1, to the
  // label (which stops being transparent), and to the rectangle's brush, which becomes solid.
  EXPECT_EQ(w->SwatchColor(1), 0x0000FFu);
  EXPECT_FALSE(a->Transparent());
  EXPECT_EQ(a->Color(), 0x0000FFu);
  EXPECT_EQ(rect->Brush.Color, 0x0000FFu);
  EXPECT_EQ(rect->Brush.Style, bsSolid);
  answer = Qt::blue;
  Command("FontColorCmd")->trigger();
  EXPECT_EQ(a->Font().Color, 0xFF0000u);
  EXPECT_EQ(b->Font().Color, 0xFF0000u);
  // Undoing the font colour gives label a its earlier colour 0x000000 again.
  Command("EditUndoCmd")->trigger();
  EXPECT_EQ(a->Font().Color, 0x000000u);
  // The line colour is the rectangle's own command.
  Select({rect});
  EXPECT_TRUE(Command("PenColorCmd")->isEnabled());
  answer = Qt::green;
  Command("PenColorCmd")->trigger();
  EXPECT_EQ(rect->Pen.Color, 0x00FF00u);
  // The font dialog gives the first object its face, size and style (the colour stays).
  Select({a});
  // The font hook gets the first object's current font as its preset and changes only face, size
  // and style. The colour it returns is the preset's own.
  w->ChooseFont = [](const TMCFont& preset) {
    TMCFont f = preset;
    f.Name = QStringLiteral("Liberation Sans");
    f.Size = 9;
    f.Style = fsItalic;
    return std::optional<TMCFont>(f);
  };
  Command("FontCmd")->trigger();
  EXPECT_EQ(a->Font().Name, "Liberation Sans");
  EXPECT_EQ(a->Font().Size, 9);
  EXPECT_EQ(a->Font().Style, fsItalic);
  // The toolbar follows the new font: the name box shows the new face and the italic command
  // becomes checked.
  EXPECT_EQ(names->currentText(), "Liberation Sans");
  EXPECT_TRUE(Command("FontItalicCmd")->isChecked());
}

TEST_F(CommandsTest, PicturesTurnAndSaveToTheirOwnKind) {
  TMCImage* image = Picture(5, 5, 20, 10);
  const long double width = image->FWidth, height = image->FHeight;
  Select({image});
  d->SetModified(false);
  // Turning a 20 x 10 picture clockwise gives 10 x 20 pixels. The blue corner pixel at (0,0) must
  // end up at (9,0), and the object's width and height swap.
  Command("RotateCWCmd")->trigger();
  EXPECT_EQ(image->Picture().Size(), QSize(10, 20));
  EXPECT_EQ(image->Picture().Kind(), pkBitmap);  // raster pictures turn without loss
  EXPECT_EQ(image->Picture().Image().pixel(9, 0), qRgb(0, 0, 255));  // the top left corner went to the top right
  EXPECT_EQ(image->FWidth, height);
  EXPECT_EQ(image->FHeight, width);
  EXPECT_TRUE(d->Modified());
  // Turning back counter-clockwise must return the blue pixel to (0,0).
  Command("RotateCCWCmd")->trigger();
  EXPECT_EQ(image->Picture().Image().pixel(0, 0), qRgb(0, 0, 255));

  test::TTempFolder dir;
  QString suffix, filter;
  // The save hook records the suffix and filter it is given and returns a file in the temporary
  // folder, so no dialog opens.
  w->ChoosePictureSaveFile = [&](const QString& s, const QString& f) {
    suffix = s;
    filter = f;
    return dir.File("saved.bmp");
  };
  Command("ImageSaveCmd")->trigger();
  EXPECT_EQ(suffix, "BMP");
  EXPECT_EQ(filter, "Bitmaps (*.bmp)|*.bmp|");
  QFile saved(dir.File("saved.bmp"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The saved file must hold exactly the picture's data bytes.
  EXPECT_EQ(saved.readAll(), image->Picture().Data());
  saved.close();
  // An existing file is replaced only after the question.
  boxes.AnswerNo();
  const QByteArray before = image->Picture().Data();
  Command("RotateCWCmd")->trigger();
  Command("ImageSaveCmd")->trigger();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  // The question names the full path of the existing file.
  EXPECT_EQ(boxes.boxes[0].text,
            "There already exists " + dir.File("saved.bmp") + " file.Do you want to change the existion file to this?");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), before);
}

TEST_F(CommandsTest, ViewTogglesShowTheirPartsAndAreSaved) {
  struct Case {
    const char* name;
    std::function<bool()> shown;
  };
  // Each case pairs a view command with a check that its part is really shown. Every one starts
  // checked and visible, and one trigger unchecks and hides it.
  const Case cases[] = {
      {"ShowBasicToolbarCmd", [&] { return w->findChild<QToolBar*>("BasicToolbar")->isVisible(); }},
      {"ShowFontToolbarCmd", [&] { return w->findChild<QToolBar*>("FontToolbar")->isVisible(); }},
      {"ShowDrawingToolbarCmd", [&] { return w->findChild<QToolBar*>("DrawingToolbar")->isVisible(); }},
      {"ShowStatuslineCmd", [&] { return w->statusBar()->isVisible(); }},
      {"ShowRulerCmd", [&] { return d->ShowRuler(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Command(c.name)->isChecked());
    EXPECT_TRUE(c.shown());
    Command(c.name)->trigger();
    EXPECT_FALSE(Command(c.name)->isChecked());
    EXPECT_FALSE(c.shown());
  }
  // The ruler units: the View menu's items and the options menu's move together.
  Command("OptionUnitInchCmd")->trigger();
  EXPECT_EQ(d->RulerUnit(), ruInch);
  EXPECT_TRUE(Command("RulerUnitInchCmd")->isChecked());
  EXPECT_FALSE(Command("RulerUnitMMCmd")->isChecked());
  // Closing the window writes the settings. Loading them into a fresh TEnvironment shows the
  // hidden parts stored as off.
  ASSERT_TRUE(w->close());
  TEnvironment saved;
  saved.LoadSettings();
  EXPECT_FALSE(saved.ShowFontToolbar);
  EXPECT_FALSE(saved.ShowRuler);
  EXPECT_FALSE(saved.ShowStatusline);
  // A new window reads the stored settings: the font toolbar starts unchecked, and the data
  // window, never toggled here, stays checked.
  TfmMain again;
  EXPECT_FALSE(FindAction(again, "ShowFontToolbarCmd")->isChecked());
  EXPECT_TRUE(FindAction(again, "ShowDataWindowCmd")->isChecked());
}

TEST_F(CommandsTest, HelpCommandsOpenTheirPagesInTheBrowser) {
  QList<QUrl> opened;
  // The URL hook collects the addresses instead of starting a browser and reports success.
  w->OpenUrl = [&](const QUrl& url) {
    opened << url;
    return true;
  };
  Command("HelpHomePageCmd")->trigger();
  Command("HelpRemoteCmd")->trigger();
  ASSERT_EQ(opened.size(), 2);
  // Home page and remote help open two different http(s) addresses, and no message box is shown.
  EXPECT_TRUE(opened[0].scheme().startsWith("http"));
  EXPECT_NE(opened[0], opened[1]);
  EXPECT_FALSE(Command("HelpContentsCmd")->isEnabled());  // no help pages in the test's folders
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace

#include "app/ui/SimpleAddressFields.h"

namespace {

TEST(SimpleAddressFields, PlacesFollowTheLabelWidth) {
  const QStringList columns{"Checked", "Member_No", "Group_No", "Name", "Jonching", "Address_No", "Address", "Address1",
                            "Phone", "Name"};
  // Works out places for a list of columns on a 90 mm wide label. The system columns are skipped,
  // and the list stops at "Phone", so the last "Name" gets no place.
  const auto places = SimpleAddressPlaces(columns, 90);
  struct Expected {
    const char* column;
    double left, top, width;
    TAlignment alignment;
  };
  // The tops step by 8.88 mm (2, 10.88, 19.76, 28.64), and every height is 6.88. Address and
  // Address1 span 90 - 2 x 2 = 86 mm. Name ends at 40.1 + 29.9 = 70 and is right-justified.
  const Expected expected[] = {
      {"Name", 40.1, 19.76, 29.9, taRightJustify},      {"Jonching", 75.18, 19.76, 14.82, taLeftJustify},
      {"Address_No", 61.16, 28.64, 28.84, taLeftJustify}, {"Address", 2, 2, 86, taLeftJustify},
      {"Address1", 2, 10.88, 86, taLeftJustify},
  };
  // The places follow the column order of the input, so they are compared index by index.
  ASSERT_EQ(places.size(), std::size(expected));  // "Phone" has no place and ends the list
  for (size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(expected[i].column);
    EXPECT_EQ(places[i].Column, expected[i].column);
    EXPECT_NEAR(double(places[i].Left), expected[i].left, 1e-9);
    EXPECT_NEAR(double(places[i].Top), expected[i].top, 1e-9);
    EXPECT_NEAR(double(places[i].Width), expected[i].width, 1e-9);
    EXPECT_NEAR(double(places[i].Height), 6.88, 1e-9);
    EXPECT_EQ(places[i].Alignment, expected[i].alignment);
  }
  // With Phone first the list ends at once, so nothing is placed.
  EXPECT_TRUE(SimpleAddressPlaces({"Phone", "Name"}, 90).empty());
  // The system columns are left out whatever their case, as everywhere else.
  const auto lower = SimpleAddressPlaces({"checked", "MEMBER_NO", "group_no", "Name"}, 90);
  ASSERT_EQ(lower.size(), 1u);
  EXPECT_EQ(lower[0].Column, "Name");
}

// Placing fields on the open design adds two data objects from these four columns, then nothing
// once the design is closed.
TEST_F(CommandsTest, SimpleAddressFieldsBecomeDataFields) {
  const int before = d->ObjectCount();
  EXPECT_EQ(w->PlaceSimpleAddressFields({"Checked", "Name", "Address", "Memo"}), 2);
  ASSERT_EQ(d->ObjectCount(), before + 2);
  // The new objects are appended after the existing ones, so the first added one is at index
  // before.
  auto* name = dynamic_cast<TMCData*>(d->Objects()[before]);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->DataField(), "Name");
  // The Name field sits 49.9 mm in from the sheet's right edge; on a 90 mm label that is the 40.1
  // expected above.
  EXPECT_NEAR(double(name->FLeft), double(d->Sheet.Width - 49.9L), 1e-9);
  EXPECT_EQ(name->Alignment(), taRightJustify);
  EXPECT_EQ(name->Font().Name, "Times New Roman");
  EXPECT_EQ(name->Font().Size, 12);
  EXPECT_FALSE(name->AutoSize());
  EXPECT_FALSE(name->WordWrap());
  EXPECT_TRUE(name->Visible());
  EXPECT_TRUE(d->Modified());
  // The flag is cleared so FileClose closes the design without a save question. The placement
  // afterwards then has no design and places nothing.
  d->SetModified(false);
  w->FileClose();
  EXPECT_EQ(w->PlaceSimpleAddressFields({"Name"}), 0);  // no design, nothing placed
}

}  // namespace
