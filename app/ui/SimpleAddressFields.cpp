/*
 * Turns a simple address file's column list into label positions in millimetres, placing some
 * columns from the right edge of the label width and others from its left edge, all 6.88 high.
 */
#include "app/ui/SimpleAddressFields.h"

#include "data/MemberColumns.h"

namespace mc {

std::vector<TSimpleFieldPlace> SimpleAddressPlaces(const QStringList& columns, long double w) {
  std::vector<TSimpleFieldPlace> places;
  for (const QString& column : columns) {
    if (IsSystemColumn(column)) continue;
    TSimpleFieldPlace p;
    p.Column = column;
    p.Height = 6.88L;
    if (column == QLatin1String("Name")) {
      // With w = 90, Name runs from 40.1 to 70, right-aligned, leaving room for Jonching from
      // 75.18 to 90.
      p.Left = w - 49.9L, p.Top = 19.76L, p.Width = 29.9L;
      p.Alignment = taRightJustify;
    } else if (column == QLatin1String("Jonching")) {
      p.Left = w - 14.82L, p.Top = 19.76L, p.Width = 14.82L;
    } else if (column == QLatin1String("Address_No")) {
      p.Left = w - 28.84L, p.Top = 28.64L, p.Width = 28.84L;
    } else if (column == QLatin1String("Address")) {
      p.Left = 2, p.Top = 2, p.Width = w - 4;
    } else if (column == QLatin1String("Address1")) {
      p.Left = 2, p.Top = 10.88L, p.Width = w - 4;
    } else {
      // break rather than continue: columns after an unknown one are dropped even when they are
      // known.
      break;
    }
    places.push_back(p);
  }
  return places;
}

}  // namespace mc
