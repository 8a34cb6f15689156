// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the design fuzz targets do with whatever they read: write it again, paint it on a
// small screen image and print it once into a preview page drawn at a low resolution, so
// that hostile values reach the writing, painting and printing of every object kind.
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <memory>

#include "base/MCUtils.h"
#include "base/Messages.h"

#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"

// What every design fuzz target runs in: an offscreen application at 96 pixels per inch,
// scripted message boxes (Yes to every question) and a private temporary folder.
struct TDesignFuzzEnvironment {
  TDesignFuzzEnvironment() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "design_fuzz";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
    mc::SetPixelsPerInch(96);
    mc::SetMessages(&boxes);
    boxes.DefaultAnswer = mc::ycYes;
  }
  std::unique_ptr<QGuiApplication> app;
  mc::TScriptedMessages boxes;
  QTemporaryDir temp;
};

// A designer of a fuzz input: the environment's boxes forgotten, its temporary folder, the
// design mode fixed.
inline void PrepareFuzzDesigner(TDesignFuzzEnvironment& env, TmcDesigner& designer) {
  env.boxes.boxes.clear();
  designer.TempFolder = env.temp.path() + QLatin1Char('/');
  designer.ForcedDesignMode = 1;
}

inline void WritePaintAndPrint(TmcDesigner& designer) {
  (void)mc::DesignFileBytes(designer);
  QImage screen(160, 120, QImage::Format_RGB32);
  {
    QPainter painter(&screen);
    designer.Paint(painter);
  }
  TmcPrintSettings settings;
  TmcPreview preview;
  TmcPrintEngine engine(designer, settings);
  engine.PrintToPreview(preview, true, false, true);
  if (preview.PageCount() > 0) (void)preview.PageImage(0, 12);
}
