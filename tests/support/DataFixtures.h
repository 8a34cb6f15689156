// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Small foreign data files written by the tests themselves: Excel 2007 workbooks (minizip),
// dBase tables (shapelib) and Paradox tables (pxlib).
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mc::test {

// Writes a zip of the given parts (name → bytes). False on failure.
bool WriteZip(const QString& path, const QMap<QString, QByteArray>& parts);

// One sheet's rows of cells, each cell a small code: "s:text" a shared string, "i:text" an
// inline string, "n:42.5" a number, "d:45000" a number in a date format, "b:1" a boolean,
// "" no cell.
using TXlsxRows = QList<QStringList>;

// The XML parts of a workbook with the named sheets (shared strings, styles where style 1
// shows dates, relationships).
QMap<QString, QByteArray> XlsxParts(const QList<QPair<QString, TXlsxRows>>& sheets);
bool WriteXlsx(const QString& path, const QList<QPair<QString, TXlsxRows>>& sheets);

// A dBase field: name, type ('C', 'N', 'D', 'L'), width, decimals.
struct TDbfFieldSpec {
  QString name;
  char type;
  int width;
  int decimals;
};
// Writes a dBase table with a language driver (e.g. "LDID/78" for CP949): records of raw
// byte strings per field (dates "YYYYMMDD", logicals "T"/"F"); the records in deleted are
// marked deleted.
bool WriteDbf(const QString& path, const char* codePage, const QList<TDbfFieldSpec>& fields,
              const QList<QList<QByteArray>>& records, const QList<int>& deleted = {});

// A Paradox table of an alpha field "Name" (width 20), a long integer "Age" and a number
// "Rate"; names given as raw bytes in the code page (codepage, e.g. 949).
bool WriteParadox(const QString& path, int codepage, const QList<QByteArray>& names, const QList<int>& ages,
                  const QList<double>& rates);

}  // namespace mc::test
