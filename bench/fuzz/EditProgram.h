// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A program of edits on a designer, as the editing fuzz target and the replay of its seeds
// read it: the first byte says how many four-byte edits follow (operation, three operands);
// what follows the edits is the design they apply to.
#include <QtCore/QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "designer/MCDesigner.h"

namespace mc::fuzz {

constexpr std::array<int, 10> kAlignCodes = {11, 12, 13, 14, 21, 22, 23, 24, 31, 32};
constexpr std::array<int, 8> kKeys = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                      Qt::Key_Delete, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Return};

// One edit: op picks the operation, a, b and c are its operands.
inline void Edit(TmcDesigner& d, std::uint8_t op, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  const int count = d.ObjectCount();
  TmcEditController& e = d.Editing();
  const auto sa = static_cast<std::int8_t>(a), sb = static_cast<std::int8_t>(b);
  const auto shift = (c & 1) ? Qt::ShiftModifier : (c & 2) ? Qt::ControlModifier : Qt::NoModifier;
  switch (op % 22) {
    case 0: d.SelectAll(); break;
    case 1: d.ClearSelection(); break;
    case 2:
      if (count > 0) d.Select(d.Objects()[a % count]);
      break;
    case 3: d.CopySelection(); break;
    case 4: d.CutSelection(); break;
    case 5: d.Paste(c & 1); break;
    case 6: d.Undo(); break;
    case 7: d.Redo(); break;
    case 8: d.DeleteSelection(); break;
    case 9: d.BindGroup(); break;
    case 10: d.ReleaseGroup(); break;
    case 11: d.BringToFront(); break;
    case 12: d.SendToBack(); break;
    case 13: d.SetLocked(c & 1); break;
    case 14: d.AlignSelection(kAlignCodes[a % kAlignCodes.size()]); break;
    case 15: d.FitSelectionToLabel(); break;
    case 16: d.CenterSelectionOnLabel(); break;
    case 17: e.MoveSelectionBy(sa, sb); break;
    case 18: e.ResizeSelectionBy(sa, sb); break;
    case 19: {  // a drag from one point to another, with the left or the right button
      const int x = a * 3, y = b * 3;
      e.MouseDownAt((c & 4) ? Qt::RightButton : Qt::LeftButton, x, y, shift);
      e.MouseMoveAt(x + static_cast<std::int8_t>(c), y - static_cast<std::int8_t>(c), shift);
      e.MouseUpAt(x + static_cast<std::int8_t>(c), y - static_cast<std::int8_t>(c), shift);
      break;
    }
    case 20: d.SelectInRect(QRect(a * 2, b * 2, c * 2, c * 2), c & 1); break;
    default: (void)e.KeyDown(kKeys[a % kKeys.size()], shift); break;
  }
}


// The edits of an input and the design bytes behind them.
struct TEditProgram {
  std::vector<std::array<std::uint8_t, 4>> Edits;
  QByteArray Design;
};

inline TEditProgram SplitEditProgram(const std::uint8_t* data, size_t size) {
  TEditProgram p;
  if (size < 1) return p;
  const size_t edits = std::min<size_t>(data[0], (size - 1) / 4);
  for (size_t i = 0; i < edits; ++i) {
    const std::uint8_t* e = data + 1 + 4 * i;
    p.Edits.push_back({e[0], e[1], e[2], e[3]});
  }
  const std::uint8_t* design = data + 1 + 4 * edits;
  p.Design = QByteArray(reinterpret_cast<const char*>(design), static_cast<qsizetype>(data + size - design));
  return p;
}

inline void RunEdits(TmcDesigner& d, const TEditProgram& p) {
  for (const auto& e : p.Edits) Edit(d, e[0], e[1], e[2], e[3]);
}

}  // namespace mc::fuzz
