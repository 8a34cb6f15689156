/*
 * Builds the status-line text for a sheet record: description, catalog label, paper code, paper
 * size to one decimal and label size to two, in inches (millimetres divided by 25.4) or
 * millimetres, then LabelCols times LabelRows with their product.
 */
#include "sheet/SheetSummary.h"

#include "base/MCUtils.h"

namespace mc {

QString SheetSummary(const TmcSheetInfo& r, const QString& catalogLabel, const QString& displayUnit) {
  const bool inch = displayUnit.trimmed().compare(QLatin1String("INCH"), Qt::CaseInsensitive) == 0;
  const QString unit = inch ? QStringLiteral("Inch") : QStringLiteral("mm");
  const long double k = inch ? 25.4L : 1.0L;
  return QStringLiteral("%1: %2 (%3 [%4 x %5 %6], Size: %7 x %8 %6,  %9: %10 x %11 = %12개)")
      .arg(r.LabelDescription, catalogLabel, r.SheetCode, FormatNumber(r.SheetWidth / k, 1),
           FormatNumber(r.SheetHeight / k, 1), unit, FormatNumber(r.LabelWidth() / k, 2),
           FormatNumber(r.LabelHeight() / k, 2), r.LabelGubun)
      .arg(r.LabelCols)
      .arg(r.LabelRows)
      .arg(r.LabelRows * r.LabelCols);
}

}  // namespace mc
