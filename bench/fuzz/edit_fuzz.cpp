// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target: editing a loaded design. The input is a program of edits (EditProgram.h:
// select, mouse drags, keyboard moves and resizes, copy, cut, paste, groups, stacking, lock,
// the alignments, undo and redo) followed by a design file. After the edits the design is
// written, read back, painted and printed, so that whatever an edit leaves behind must still
// be a sound design. Built by scripts/fuzz with clang, ASan and UBSan.
#include <cstdint>

#include "EditProgram.h"
#include "FuzzPaint.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static TDesignFuzzEnvironment env;
  env.boxes.boxes.clear();
  const mc::fuzz::TEditProgram program = mc::fuzz::SplitEditProgram(data, size);
  TmcDesigner designer;
  designer.TempFolder = env.temp.path() + QLatin1Char('/');
  designer.ForcedDesignMode = 1;
  if (!mc::ReadDesign(designer, program.Design).Ok()) return 0;
  mc::fuzz::RunEdits(designer, program);
  // What the edits left must be written, read back and printed as a sound design.
  const QByteArray written = mc::DesignFileBytes(designer);
  TmcDesigner again;
  again.TempFolder = designer.TempFolder;
  again.ForcedDesignMode = 1;
  if (!mc::ReadDesign(again, written).Ok()) __builtin_trap();
  if (again.ObjectCount() != designer.ObjectCount()) __builtin_trap();
  WritePaintAndPrint(again);
  return 0;
}
