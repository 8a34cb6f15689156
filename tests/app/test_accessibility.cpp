// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WindowTexts.h"
#include "designer/MCDesigner.h"
#include "objects/MCObject.h"
#include "objects/ui/ObjectEditors.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {

// The controls of a window a person reaches with the keyboard that assistive technology
// would announce without a name.
QStringList Unnamed(QWidget* window) {
  // Controls that are hidden, take no focus, or are menus or scroll bars are left out. Each
  // remaining control whose accessible name is missing or blank is listed with the window title,
  // its object name and its class.
  QStringList out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->focusPolicy() == Qt::NoFocus || qobject_cast<QMenu*>(w) ||
        qobject_cast<QScrollBar*>(w))
      continue;
    // The viewport of a scroll area is its area's.
    if (qobject_cast<QAbstractScrollArea*>(w->parentWidget()) &&
        static_cast<QAbstractScrollArea*>(w->parentWidget())->viewport() == w)
      continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (a && !a->text(QAccessible::Name).trimmed().isEmpty()) continue;
    out << QStringLiteral("%1 %2 (%3)").arg(window->windowTitle(), w->objectName(), w->metaObject()->className());
  }
  return out;
}

class AccessibilityTest : public ::testing::Test {
 protected:
  // Each test gets a new main window with the object editors registered and the default address
  // sheet in use.
  void SetUp() override {
    RegisterObjectEditors();
    test::UseDefaultAddressSheet();
    w = std::make_unique<TfmMain>();
    w->resize(1000, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  }
  // Clears the modified flag that the tests leave on the design before the window is destroyed.
  void TearDown() override { w->Designer()->SetModified(false); }
  // Runs a command that opens a modal window and collects that window's unnamed controls.
  QStringList Walk(const char* command) {
    QStringList found;
    bool seen = false;
    // The timer fires 150 ms later, while trigger() is still running the modal window. It inspects
    // that window and closes it so trigger() returns. If no modal window is open by then, seen
    // stays false and the command is reported.
    QTimer::singleShot(150, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      seen = true;
      found = Unnamed(dialog);
      if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
      else dialog->close();
    });
    test::FindAction(*w, command)->trigger();
    if (!seen) found << QStringLiteral("%1 opened no window").arg(QLatin1String(command));
    return found;
  }

  test::TIsolatedUser user;
  TScopedMessages boxes;
  TWindowTexts texts;  // as the program installs it
  // Members are destroyed in reverse order, so the window goes before the window texts, the
  // message scope and the isolated user.
  std::unique_ptr<TfmMain> w;
};

}  // namespace

TEST_F(AccessibilityTest, EveryControlOfTheWindowsHasAName) {
  QStringList unnamed = Unnamed(w.get());
  // The main window's own controls are checked first, then those of each window these commands
  // open.
  for (const char* command : {"EnvironmentOptionsCmd", "ClipArtPathCmd", "FilePrintRangeCmd", "mnAdjustPrinterMargin",
                              "FileNewCmd", "ChangeSheetCmd", "HelpAboutCmd"})
    unnamed << Walk(command);
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join('\n').toStdString();
}

TEST_F(AccessibilityTest, EveryControlOfThePropertyWindowsHasAName) {
  QStringList unnamed;
  for (TObjectType kind : {otLabel, otFxLabel, otData, otWordArt, otLine, otRect, otRoundRect, otGradRect, otTable,
                           otBarcode, otZipBarcode, ot2DBarcode}) {
    // Each kind is created, sized, shown and selected so that EditPropertyCmd opens that kind's
    // property window. Its findings are prefixed with the kind's number.
    TMCGraphic* o = w->Designer()->CreateObject(kind);
    ASSERT_TRUE(o) << int(kind);
    o->SetObjectBounds(5, 5, 30, 10);
    o->Show();
    w->Designer()->Select(o);
    QStringList found = Walk("EditPropertyCmd");
    for (QString& f : found) f.prepend(QStringLiteral("kind %1: ").arg(int(kind)));
    unnamed << found;
  }
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join('\n').toStdString();
}
