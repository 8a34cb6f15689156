#pragma once
// What the design fuzz targets do with whatever they read: write it again, paint it on a
// small screen image and print it once into a preview page drawn at a low resolution, so
// that hostile values reach the writing, painting and printing of every object kind.
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"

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
