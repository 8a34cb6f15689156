// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the columns of a simple address file go on a label: "Name", "Jonching",
// "Address_No", "Address" and "Address1" each have their place, measured from the label's
// width. The simple data window has the main window place them as data fields.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

#include "page/mcDrawing.h"

namespace mc {

struct TSimpleFieldPlace {
  QString Column;
  long double Left = 0, Top = 0, Width = 0, Height = 0;  // mm
  TAlignment Alignment = taLeftJustify;
};

// The places of the columns in column order, the system columns ("Checked", "Group_No",
// "Member_No") skipped; the first column without a place ends the list.
std::vector<TSimpleFieldPlace> SimpleAddressPlaces(const QStringList& columns, long double labelWidth);

}  // namespace mc
