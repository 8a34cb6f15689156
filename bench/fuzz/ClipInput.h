// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The step of the clip file fuzz target (clip_fuzz) and of its replay in the tests: the bytes
// are read as a clip file into a design that already holds an object, with the objects read
// selected (as "Load Clip" does); the selection is then written out again as a clip, aligned,
// grouped, deleted and brought back, read once more, and what remains is written, painted
// and printed.
#include <QtCore/QByteArray>

#include "FuzzPaint.h"
#include "files/BinaryStream.h"
#include "files/ObjectStream.h"

namespace mc::fuzz {

inline void ReadClipAndUseSelection(TmcDesigner& designer, const QByteArray& bytes) {
  InstallObjectStreams();
  try {
    (void)TmcDesigner::Streams().ReadObjects(designer, bytes, true);
  } catch (const TReadError&) {
  }
  const QByteArray again = TmcDesigner::Streams().WriteSelection(designer);
  designer.AlignSelection(11);
  designer.BindGroup();
  designer.DeleteSelection();
  designer.Undo();
  try {
    (void)TmcDesigner::Streams().ReadObjects(designer, again, true);
  } catch (const TReadError&) {
  }
  WritePaintAndPrint(designer);
}

}  // namespace mc::fuzz
