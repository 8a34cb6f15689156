/*
 * Moves the two margin profiles between TmcMarginProfiles and the printer fields of the
 * environment, and draws the margin test page from which the user measures the correction. From
 * and Save are mirror images of each other, except that Save also calls SavePrinterProfiles
 * afterwards. The test page draws the fixed instruction lines and then two reference lines, and
 * every position is shifted by the correction passed in.
 */
#include "print/mcPrinterMargin.h"

#include "base/Environment.h"
#include "base/MCUtils.h"
#include "page/mcPreview.h"

namespace mc {

TmcMarginProfiles TmcMarginProfiles::From(const TEnvironment& env) {
  TmcMarginProfiles p;
  // Only the exact text "Printer1" selects the first profile. Any other text, including an empty
  // one, selects the second.
  p.FirstActive = env.ActivePrinter == QLatin1String("Printer1");
  p.Name1 = env.Printer1;
  p.Name2 = env.Printer2;
  p.Left1 = env.Printer1_LeftMargin;
  p.Top1 = env.Printer1_TopMargin;
  p.Left2 = env.Printer2_LeftMargin;
  p.Top2 = env.Printer2_TopMargin;
  return p;
}

void TmcMarginProfiles::Save(TEnvironment& env) const {
  // Writes back one of the two names that From recognises, so saving and loading again keeps the
  // same choice.
  env.ActivePrinter = FirstActive ? QStringLiteral("Printer1") : QStringLiteral("Printer2");
  env.Printer1 = Name1;
  env.Printer2 = Name2;
  env.Printer1_LeftMargin = Left1;
  env.Printer1_TopMargin = Top1;
  env.Printer2_LeftMargin = Left2;
  env.Printer2_TopMargin = Top2;
  env.SavePrinterProfiles();
}

const std::vector<TmcMarginTestLine>& MarginTestLines() {
  // Built once, on the first call. Each offset is added to the y position of the first line.
  static const std::vector<TmcMarginTestLine> lines = {
      {0, "It sets printer margins."},
      {8, "It printed two lines of 30mm on the left margin and 30mm on the upper margin."},
      {16, "Measure the left and upper margins using a ruler."},
      {24, "Input the discrepancy in Margin Modification field."},
      {32, "For example, if the actual margins of the printout are 28mm for the left"},
      {40, "margin and 31.5mm for the upper margin"},
      {48, "insert 2 in left margin,   (30.0 - 28.0 =  2.0) "},
      {56, "and insert -1.5 in upper margin.  (30.0 - 31.5 = -1.5)"},
      {71, "Reprint the test document for double checking."},
      {86, "<TIP>"},
      {94, "You can save unnecessary use of label sheets "},
      {102, "by printing in A4 using Label outline printing function."},
      {110, "For use of Label outline printing function, "},
      {118, "you go to 'File'->'Set Printing Area' dialogue box print after checking off "},
      {126, "'Print Label Outlines 'or press the button on the left side of 'Print' on Preview and print."},
      {141, "You can save the labor of changing the setting value each time by optimizing "},
      {149, "2separate printers and select one of them depending on the need."},
  };
  return lines;
}

void RecordMarginTestPage(TmcPreview& preview, double left, double top, double lineWidth) {
  TmcCanvas& c = preview.Canvas();
  c.Font = TmcFont{clBlack, QStringLiteral("Times New Roman"), 10, fsBold};
  const long double x = static_cast<long double>(left) + 40;
  // Only y is rounded to a whole millimetre. With left 2 and top -2, the text starts at (42, 38).
  const long double y = static_cast<long double>(Round(static_cast<long double>(top) + 40));
  for (const TmcMarginTestLine& line : MarginTestLines())
    c.TextOut(QString::fromLatin1(line.Text), ucMillimeters, x, y + line.Offset);
  c.Brush = TmcBrushRec{clBlack, bsClear};
  c.PenWidth = lineWidth;
  const long double l = left, t = top;
  // The horizontal line runs 160 mm to the right of the corner (left + 30, top + 30), and the
  // vertical line runs 170 mm down from the same corner.
  c.Line(ucMillimeters, l + 30, t + 30, l + 190, t + 30);
  c.Line(ucMillimeters, l + 30, t + 30, l + 30, t + 200);
}

}  // namespace mc
