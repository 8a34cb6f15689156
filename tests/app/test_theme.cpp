// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QPalette>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QToolBar>

#include "base/Folders.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PaletteIcon.h"
#include "designer/MCDesigner.h"
#include "designer/ui/MCRuler.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {

QPalette DarkPalette() {
  QPalette p;
  const QColor face(0x2a, 0x2e, 0x32), text(0xee, 0xee, 0xee);
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Window, face);
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Button, face);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::Base, QColor(0x1e, 0x21, 0x24));
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    p.setColor(group, QPalette::HighlightedText, Qt::black);
  }
  p.setColor(QPalette::Disabled, QPalette::Window, face);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  return p;
}

// Sets a palette for one test and puts the previous one back.
class TScopedPalette {
 public:
  explicit TScopedPalette(const QPalette& p) : old_(QApplication::palette()) { QApplication::setPalette(p); }
  ~TScopedPalette() { QApplication::setPalette(old_); }

 private:
  QPalette old_;
};

// Pixels of an image (ignoring transparent ones) lighter or darker than a lightness.
int Count(const QImage& image, bool lighter, int lightness) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() < 128) continue;
      if (lighter ? c.lightness() > lightness : c.lightness() < lightness) ++n;
    }
  return n;
}

}  // namespace

TEST(Theme, OwnIconsTakeThePalettesTextColour) {
  const QIcon light = PaletteIcon(":/icons/barcode.svg");
  ASSERT_FALSE(light.isNull());
  const QImage onLight = light.pixmap(QSize(44, 44)).toImage();
  EXPECT_GT(Count(onLight, false, 60), 100);  // dark bars on a light theme
  EXPECT_EQ(Count(onLight, true, 200), 0);
  TScopedPalette dark(DarkPalette());
  const QImage onDark = PaletteIcon(":/icons/barcode.svg").pixmap(QSize(44, 44)).toImage();
  EXPECT_GT(Count(onDark, true, 200), 100);  // the same bars, light now
  EXPECT_EQ(Count(onDark, false, 60), 0);
  // Disabled icons are greyed, not black.
  const QImage disabled = PaletteIcon(":/icons/barcode.svg").pixmap(QSize(44, 44), QIcon::Disabled).toImage();
  EXPECT_EQ(Count(disabled, false, 40), 0);
  EXPECT_GT(Count(disabled, true, 60), 100);
  // Only the ink changes: the accent colours stay.
  EXPECT_EQ(InkedSvg("<rect fill=\"#232629\"/><rect fill=\"#3daee9\"/>", Qt::white),
            "<rect fill=\"#ffffff\"/><rect fill=\"#3daee9\"/>");
}

TEST(Theme, TheRulerIsReadableInADarkTheme) {
  TScopedPalette dark(DarkPalette());
  TMCRuler ruler;
  ruler.SetRulerKind(rkTop);
  ruler.SetPixelsPerInch(96);
  ruler.SetZoom(100);
  ruler.resize(400, 22);
  ruler.MarkPosition(150);
  const QImage image = ruler.grab().toImage();
  // A light face of its own with the black scale and the blue marker on it.
  EXPECT_GT(image.pixelColor(image.width() - 2, 1).lightness(), 200);
  EXPECT_GT(Count(image, false, 40), 40);
  EXPECT_EQ(image.pixelColor(150, 10), QColor(Qt::blue));
  // With a light theme the face is the theme's own window colour.
  QPalette light = QApplication::palette();
  light.setColor(QPalette::Window, QColor(0xd0, 0xe0, 0xf0));
  ruler.setPalette(light);
  EXPECT_EQ(ruler.grab().toImage().pixelColor(ruler.width() - 2, 1), QColor(0xd0, 0xe0, 0xf0));
}

TEST(Theme, TheMainWindowUnderADarkPaletteShowsLightTicksAndIcons) {
  test::TIsolatedUser user;
  TScopedMessages boxes;
  InstallShippedDatabases(test::BuildFolder());
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  TScopedPalette dark(DarkPalette());
  TfmMain w;
  w.resize(1000, 700);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::qWait(50);
  const QImage shot = w.grab().toImage();
  if (const QString out = qEnvironmentVariable("TESSARY_THEME_SHOT"); !out.isEmpty()) shot.save(out);
  // The drawing toolbar's own icons (table, barcode, ...) are light on the dark face.
  auto* drawing = w.findChild<QToolBar*>("DrawingToolbar");
  ASSERT_TRUE(drawing);
  const QRect area(drawing->mapTo(&w, QPoint(0, 0)), drawing->size());
  const QImage tools = shot.copy(area);
  EXPECT_GT(Count(tools, true, 180), 200);
  w.Designer()->SetModified(false);
}
