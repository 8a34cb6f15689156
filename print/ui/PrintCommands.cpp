/*
 * Runs the print preview command through the print engine. TakeSettings copies clipping and image
 * mode from the environment into the request, and the outline and margin adjustments into the
 * print settings. SetUpPreviewWindow moves the sheet and the request onto a preview window.
 * RecordPreview runs the engine into a TmcPreview under a progress window and turns a
 * TmcPrintError into a message and false. ShowPrintPreview records once and hands the window a
 * Regenerate callback, so a later print records every page again with the printer adjustment the
 * window asks for.
 */
#include "print/ui/PrintCommands.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>

#include "base/Environment.h"
#include "base/Messages.h"
#include "designer/MCDesigner.h"
#include "print/mcPrintEngine.h"
#include "print/ui/fmPreview.h"
#include "print/ui/fmPrintProg.h"

namespace mc {

// Only clipping, image mode, outline and margins are taken; OnlyFirstPage and PrintCuttingLine
// keep whatever the caller set.
void TPreviewRequest::TakeSettings(const TEnvironment& env, TmcPrintSettings& settings) {
  ClippingEnabled = env.ClippingEnabled;
  ClippingInner = env.ClippingInner;
  ClippingOuter = env.ClippingOuter;
  ImagePrintMode = env.ImagePrintMode;
  settings.LabelOutlineWidth = env.LabelOutline_Width;
  settings.LabelOutlineColor = static_cast<TColor>(env.LabelOutline_Color);
  settings.PrintLeftAdjust = env.ActiveLeftMargin();
  settings.PrintTopAdjust = env.ActiveTopMargin();
}

void SetUpPreviewWindow(TfmPreview& window, const TmcDesigner& designer, const TPreviewRequest& request) {
  TmcPreview& preview = window.Preview();
  const TmcSheetInfo& sheet = designer.SheetInfo;
  preview.SetOrientation(designer.Landscape ? mcLandscape : mcPortrait);
  preview.SetSheetPaper(sheet.SheetCode, sheet.SheetWidth, sheet.SheetHeight);
  window.NoteText = sheet.LabelName + QStringLiteral(" -") + sheet.SheetCode + QStringLiteral(" ") +
                    (designer.Landscape ? QStringLiteral("Vertical sheet") : QStringLiteral("horizontal sheet"));
  preview.ClippingEnabled = request.ClippingEnabled;
  preview.ClippingInner = request.ClippingInner;
  preview.ClippingOuter = request.ClippingOuter;
  // Clipping enabled with neither inner nor outer chosen is stored as disabled, and
  // ClippingEnabledSetting gets this corrected value, not the request's.
  if (!preview.ClippingInner && !preview.ClippingOuter) preview.ClippingEnabled = false;
  window.ClippingEnabledSetting = preview.ClippingEnabled;
  preview.ImagePrintMode = request.ImagePrintMode;
  window.SetPrintCuttingLine(request.PrintCuttingLine);
  preview.Title = QStringLiteral("Kalbrix Design File [") + QFileInfo(request.DesignFileName).fileName() +
                  QLatin1Char(']');
  // An empty name leaves ProposedPdfName as it was; otherwise "/docs/a.b.mcd" gives
  // "/docs/a.b.pdf", because completeBaseName drops only the last suffix.
  if (!request.DesignFileName.isEmpty()) {
    const QFileInfo design(request.DesignFileName);
    window.ProposedPdfName = design.path() + QLatin1Char('/') + design.completeBaseName() + QStringLiteral(".pdf");
  }
}

bool RecordPreview(QWidget* parent, TmcDesigner& designer, TmcPrintSettings& settings, TmcPreview& preview,
                   bool cuttingLines, bool printerAdjust, bool firstPageOnly) {
  TfmPrintProg progress(parent);
  TmcPrintEngine engine(designer, settings);
  engine.Progress = &progress;
  // Long recordings let the window breathe now and then (Stop, repaints).
  QElapsedTimer clock;
  clock.start();
  // Preview calls this hook during recording; events are processed at most once per 100 ms, so
  // Stop and repaints get through without slowing every page.
  preview.ProcessMessages = [&clock] {
    if (clock.elapsed() < 100) return;
    QCoreApplication::processEvents();
    clock.restart();
  };
  bool ok = true;
  try {
    engine.PrintToPreview(preview, cuttingLines, printerAdjust, firstPageOnly);
  } catch (const TmcPrintError& e) {
    Messages().Error(e.Message());
    ok = false;
  }
  // Cleared before returning because the hook captures the local clock by reference.
  preview.ProcessMessages = nullptr;
  return ok;
}

bool ShowPrintPreview(QWidget* parent, TmcDesigner& designer, TmcPrintSettings& settings, TPreviewRequest& request,
                      const std::function<void(TfmPreview&)>& show) {
  TfmPreview window(parent);
  SetUpPreviewWindow(window, designer, request);
  window.PrintCuttingLineChanged = [&request](bool on) { request.PrintCuttingLine = on; };
  // Reprints always draw cutting lines and every page, whatever the request said; designer and
  // settings are captured by reference, which holds because the window lives only inside this
  // function.
  window.Regenerate = [&, parent](TmcPreview& preview, bool printerAdjust) {
    return RecordPreview(parent, designer, settings, preview, true, printerAdjust, false);
  };
  // The first recording honours OnlyFirstPage and uses no printer adjustment; if it fails, the
  // window is never shown.
  if (!RecordPreview(parent, designer, settings, window.Preview(), true, false, request.OnlyFirstPage)) return false;
  window.UpdateNavigation();
  if (show)
    show(window);
  else
    window.exec();
  return true;
}

}  // namespace mc
