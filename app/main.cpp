// tessary: the label designer.
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplashScreen>

#include "app/FirstRunSetup.h"
#include "base/Folders.h"
#include "app/ui/FirstRunWindow.h"
#include "base/Messages.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "catalog/ui/fmSelectSheet.h"
#include "app/ui/QtMessages.h"
#include "designer/MCDesigner.h"
#include "objects/ui/ObjectEditors.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessary 6"));
  // TESSARY_MESSAGES=console writes the boxes to stderr instead (headless runs).
  static mc::TQtMessages boxes;
  if (qEnvironmentVariable("TESSARY_MESSAGES") != QLatin1String("console")) mc::SetDefaultMessages(&boxes);

  const QString base = mc::StartupBaseFolder();
  {
    mc::TFirstRunSetup setup(mc::PersonalFolder(), base);
    mc::RunFirstRunSetup(setup);
  }
  if (!mc::CheckCatalog()) return 1;

  QPixmap splashPixmap(360, 120);
  splashPixmap.fill(Qt::white);
  QSplashScreen splash(splashPixmap);
  splash.setWindowTitle(QStringLiteral("KalBrix Tessary 6"));
  splash.showMessage(QStringLiteral("KalBrix Tessary 6\nBuild: ") + QStringLiteral(TESSARY_VERSION), Qt::AlignCenter);
  splash.show();
  app.processEvents();

  RegisterObjectEditors();
  mc::TfmMain window;
  if (!window.CatalogOpen()) return 1;  // "It can not connect to Kalbrix.mdb file..." was shown
  // scripts/screenshot: save what a user sees, then quit.
  const QString shot = qEnvironmentVariable("TESSARY_SCREENSHOT");
  // TESSARY_SCREENSHOT_SHOW="New", "Edit Label", "Print Range" or "Adjust Printer Margin" opens
  // that window before the shot.
  const QString showWindow = qEnvironmentVariable("TESSARY_SCREENSHOT_SHOW");
  // "Print Range" or "Adjust Printer Margin" starts with the default sheet and opens that dialog.
  const bool printDialog =
      showWindow == QLatin1String("Print Range") || showWindow == QLatin1String("Adjust Printer Margin");
  if (!shot.isEmpty() && printDialog) {
    QTimer::singleShot(300, &window, [&] {
      if (showWindow == QLatin1String("Print Range"))
        window.FilePrintRange();
      else
        window.AdjustPrinterMargin();
    });
  } else if (!shot.isEmpty() && !showWindow.isEmpty()) {
    QTimer::singleShot(300, &window, [&] {
      if (showWindow == QLatin1String("Edit Label"))
        QTimer::singleShot(400, &window, [&] {
          if (auto* select = window.SelectSheetWindow()) select->LabelEditingButton()->click();
        });
      // TESSARY_SCREENSHOT_FIND types into the selection window's find box.
      const QString find = qEnvironmentVariable("TESSARY_SCREENSHOT_FIND");
      if (!find.isEmpty())
        QTimer::singleShot(200, &window, [&window, find] {
          if (auto* select = window.SelectSheetWindow()) select->FilterBox()->setText(find);
        });
      if (auto* select = window.SelectSheetWindow(); select && !select->isVisible()) window.FileNew();
    });
  }
  if (!shot.isEmpty()) {
    const int delay = qEnvironmentVariableIntValue("TESSARY_SCREENSHOT_DELAY");
    QTimer::singleShot(delay > 0 ? delay : 1500, &window, [&] {
      QPixmap pix = window.screen() ? window.screen()->grabWindow(0) : QPixmap();
      if (pix.isNull() || qEnvironmentVariableIsSet("TESSARY_SCREENSHOT_WINDOW")) pix = window.grab();
      pix.save(shot);
      window.Designer()->SetModified(false);
      QApplication::quit();
    });
  }
  window.StartupSelection = !(printDialog && !shot.isEmpty());
  window.show();
  // The splash closes at once: the start-up selection window must not open under it while
  // the splash waits for the main window.
  splash.close();

  return app.exec();
}
