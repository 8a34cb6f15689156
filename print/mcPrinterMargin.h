// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Printer margin corrections: two named profiles of left and top offsets (mm), one of them
// active, and the test page from which the user measures the correction.
#include <QtCore/QString>
#include <vector>

class TmcPreview;

namespace mc {

struct TEnvironment;

struct TmcMarginProfiles {
  bool FirstActive = true;  // "ActivePrinter" is "Printer1"
  QString Name1 = QStringLiteral("Printer 1");
  QString Name2 = QStringLiteral("Printer 2");
  double Left1 = 0, Top1 = 0, Left2 = 0, Top2 = 0;

  double ActiveLeft() const { return FirstActive ? Left1 : Left2; }
  double ActiveTop() const { return FirstActive ? Top1 : Top2; }
  bool operator==(const TmcMarginProfiles&) const = default;

  // The environment's copies ("Printer1" selects profile 1, anything else profile 2).
  static TmcMarginProfiles From(const TEnvironment& env);
  // Into the environment's copies and the settings ("ActivePrinter", "Printer1", "Printer2",
  // "Printer1_LeftMargin", ...).
  void Save(TEnvironment& env) const;
};

// One line of the test page: its text and how far below the first line it sits (mm).
struct TmcMarginTestLine {
  int Offset;
  const char* Text;
};
const std::vector<TmcMarginTestLine>& MarginTestLines();

// Records the test page into the preview's current page for the correction (left, top):
// the instructions in Times New Roman 10 points bold from (left + 40, nint(top + 40)) mm, then
// a line 30 mm below the top edge and one 30 mm right of the left edge, shifted by the
// correction, drawn lineWidth mm wide.
void RecordMarginTestPage(TmcPreview& preview, double left, double top, double lineWidth);

}  // namespace mc
