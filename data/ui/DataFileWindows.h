// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The windows of opening and converting data files — the table chooser "Select Converted
// File" (frmSelectConverted.h), the conversion window "Data Conversion" (frmDataConversion.h)
// and the record search "Data Search" (frmDataSearch.h), each in a file of its own and
// included here — and the export of a grid into a CSV file; InstallDataFileWindows makes
// the data module use them.
#include <QtWidgets/QDialog>
#include <functional>

#include "data/UDM.h"
#include "data/ui/frmDataConversion.h"
#include "data/ui/frmDataSearch.h"
#include "data/ui/frmSelectConverted.h"

namespace mc {

// "Filter A|*.a|Filter B|*.b" as a Qt file dialog filter ("Filter A (*.a);;Filter B (*.b)").
QString QtFileFilter(const QString& filter);

// "There already exists <name> file. Do you want to change the existing file to this?".
// Columns in the grid's order with their titles; the current record stays.
bool ExportGridToCsv(QWidget* grid, QString fileName, bool header, const QString& folder, bool ask);
// The save dialog of the export (replaced by tests): proposed path, folder, filter → path.
// It says that values a spreadsheet would run as formulas get a leading "'", and its check
// box "cbPlainValues" (ExportWritesPlainValues) writes them as they are.
std::function<QString(const QString& proposed, const QString& folder, const QString& filter)>& ExportSaveDialog();
// Whether the export writes values as they are, for programs other than spreadsheets (false:
// formulas are quoted); the save dialog's check box sets it.
bool& ExportWritesPlainValues();
// The save dialog itself (what ExportSaveDialog runs unless replaced).
QString RunExportSaveDialog(const QString& proposed, const QString& folder, const QString& filter);

// Makes the data module's open and conversion operations use these windows (and the save
// dialog) with parent as their owner.
void InstallDataFileWindows(QWidget* parent);

}  // namespace mc
