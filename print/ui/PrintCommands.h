// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The main window's "Print Preview" command over the print engine: the preview window
// set up from the sheet and the settings, the pages recorded with a progress window,
// the window shown; its "Print" records the pages again with the printer correction.
#include <QtCore/QString>
#include <functional>

class QWidget;
class TmcDesigner;
class TfmPreview;
class TmcPreview;
struct TmcPrintSettings;

namespace mc {
struct TEnvironment;

struct TPreviewRequest {
  QString DesignFileName;        // for the job title
  bool OnlyFirstPage = true;     // "Only first page preview"
  bool PrintCuttingLine = false; // "Print cutting line"; updated when the window changes it
  bool ClippingEnabled = true;   // settings "ClippingEnabled", "ClippingInner", "ClippingOuter"
  bool ClippingInner = true;
  bool ClippingOuter = true;
  int ImagePrintMode = 1;
  // The clipping, image mode and cutting-line outline of the environment.
  void TakeSettings(const TEnvironment& env, TmcPrintSettings& settings);
};

// Sets up a preview window for the designer's sheet: paper, orientation, note text,
// clipping, cutting lines and the job title.
void SetUpPreviewWindow(TfmPreview& window, const TmcDesigner& designer, const TPreviewRequest& request);

// Records the pages into the preview with the progress window; shows an engine error
// ("Data file is not open.", ...) and answers false.
bool RecordPreview(QWidget* parent, TmcDesigner& designer, TmcPrintSettings& settings, TmcPreview& preview,
                   bool cuttingLines, bool printerAdjust, bool firstPageOnly);

// The whole command: answers false when nothing was shown. show replaces the modal run
// of the window (tests).
bool ShowPrintPreview(QWidget* parent, TmcDesigner& designer, TmcPrintSettings& settings, TPreviewRequest& request,
                      const std::function<void(TfmPreview&)>& show = {});
}  // namespace mc
