// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/DataFixtures.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <shapefil.h>
#include <zip.h>

extern "C" {
#include <paradox.h>
}

namespace mc::test {

// Removes any old file, then writes each part as a deflated entry, in the map's key order. After
// the first failing step the short-circuit skips every later call in the loop. The archive is
// still closed so the handle is released. The result is false if any entry or the close failed.
bool WriteZip(const QString& path, const QMap<QString, QByteArray>& parts) {
  QFile::remove(path);
  zipFile zf = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  bool ok = true;
  for (auto it = parts.begin(); it != parts.end(); ++it) {
    zip_fileinfo info{};
    ok = ok && zipOpenNewFileInZip(zf, it.key().toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zf, it.value().constData(), static_cast<unsigned>(it.value().size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
  }
  return zipClose(zf, nullptr) == ZIP_OK && ok;
}

namespace {

// HTML escaping covers &, <, > and the double quote, which is enough for the text content and the
// quoted attribute values of the generated XML.
QByteArray Escape(const QString& s) { return s.toHtmlEscaped().toUtf8(); }

// Turns a zero-based column index into spreadsheet letters in bijective base 26: the index becomes
// one-based, and each step prepends the letter for (col-1)%26. Example: index 27 becomes 28,
// 27%26=1 gives "B", col=27/26=1, then 0 gives "A", so "AB". Index 0 is "A", 25 is "Z" and 26 is
// "AA".
QByteArray ColumnName(int col) {
  QByteArray name;
  ++col;
  while (col > 0) {
    const int r = (col - 1) % 26;
    name.prepend(static_cast<char>('A' + r));
    col = (col - 1) / 26;
  }
  return name;
}

}  // namespace

// Builds a minimal workbook: each sheet's XML, plus the sheet list, its relationships, a shared
// string table, styles and content types. Shared strings are collected across all sheets in
// first-seen order, so equal texts on different sheets share one index. Sheet n is always
// relationship rIdn and target worksheets/sheetn.xml, so the three lists stay in step by position
// alone.
QMap<QString, QByteArray> XlsxParts(const QList<QPair<QString, TXlsxRows>>& sheets) {
  QMap<QString, QByteArray> parts;
  QStringList shared;
  QHash<QString, int> sharedIndex;
  QByteArray workbook =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
  QByteArray rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  // Sheet ids, relationship ids and part names all use the one-based position of the sheet.
  for (int s = 0; s < sheets.size(); ++s) {
    const QByteArray n = QByteArray::number(s + 1);
    workbook += "<sheet name=\"" + Escape(sheets[s].first) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet" +
            n + ".xml\"/>";
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    const TXlsxRows& rows = sheets[s].second;
    // The used range, as spreadsheet programs write it before the data.
    int widest = 1;
    // widest starts at 1 so rows that hold no cells still span column A. For example, rows of 2
    // and 5 cells give A1:E2.
    for (const auto& row : rows) widest = std::max(widest, static_cast<int>(row.size()));
    // A sheet with no rows gets no dimension element at all.
    if (!rows.isEmpty())
      xml += "<dimension ref=\"A1:" + ColumnName(widest - 1) + QByteArray::number(rows.size()) + "\"/>";
    xml += "<sheetData>";
    // Every row gets a row element, even when all its codes are empty, so row numbers stay
    // one-based positions.
    for (int r = 0; r < rows.size(); ++r) {
      const QByteArray rn = QByteArray::number(r + 1);
      xml += "<row r=\"" + rn + "\">";
      for (int c = 0; c < rows[r].size(); ++c) {
        const QString& code = rows[r][c];
        // An empty code writes no cell, but its position still counts, so later cells keep their
        // column letters.
        if (code.isEmpty()) continue;
        const QByteArray ref = ColumnName(c) + rn;
        // The value is whatever follows the two-character prefix such as "s:"; the separator
        // character itself is not checked.
        const QString v = code.mid(2);
        // A code whose first letter is none of s, i, n, d or b writes nothing for that cell.
        switch (code[0].toLatin1()) {
          case 's': {
            // Reuses the index of an identical text seen before, otherwise appends it. For
            // example, "s:Kim" twice, on any sheets, gives index 0 both times.
            int i = sharedIndex.value(v, -1);
            if (i < 0) {
              shared << v;
              i = shared.size() - 1;
              sharedIndex.insert(v, i);
            }
            xml += "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number(i) + "</v></c>";
            break;
          }
          case 'i':
            xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + Escape(v) + "</t></is></c>";
            break;
          case 'n':
            // Numbers, dates and booleans are copied as given into the value, without escaping.
            xml += "<c r=\"" + ref + "\"><v>" + v.toUtf8() + "</v></c>";
            break;
          case 'd':
            // Style 1 is the second cellXfs entry, which applies number format 164, the yyyy-mm-dd
            // format defined in the styles part below.
            xml += "<c r=\"" + ref + "\" s=\"1\"><v>" + v.toUtf8() + "</v></c>";
            break;
          case 'b':
            xml += "<c r=\"" + ref + "\" t=\"b\"><v>" + v.toUtf8() + "</v></c>";
            break;
        }
      }
      xml += "</row>";
    }
    xml += "</sheetData></worksheet>";
    parts.insert(QStringLiteral("xl/worksheets/sheet%1.xml").arg(s + 1), xml);
  }
  workbook += "</sheets></workbook>";
  rels += "</Relationships>";
  // count is the number of distinct strings in the table, not the number of cells that refer to
  // them.
  QByteArray sst =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
      QByteArray::number(shared.size()) + "\">";
  for (const QString& t : shared) sst += "<si><t xml:space=\"preserve\">" + Escape(t) + "</t></si>";
  sst += "</sst>";
  parts.insert(QStringLiteral("xl/workbook.xml"), workbook);
  parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
  parts.insert(QStringLiteral("xl/sharedStrings.xml"), sst);
  parts.insert(QStringLiteral("xl/styles.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
               "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/></numFmts>"
               "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\" applyNumberFormat=\"1\"/></cellXfs>"
               "</styleSheet>");
  parts.insert(QStringLiteral("[Content_Types].xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
  return parts;
}

// Zips the parts made by XlsxParts into path.
bool WriteXlsx(const QString& path, const QList<QPair<QString, TXlsxRows>>& sheets) {
  return WriteZip(path, XlsxParts(sheets));
}

// Creates the table with the given code page and adds the fields; if a field is refused, the file
// is closed and false returned. Missing values in a short record become empty byte strings through
// value(). Once the fields are added, the result is true whatever the individual attribute writes
// returned.
bool WriteDbf(const QString& path, const char* codePage, const QList<TDbfFieldSpec>& fields,
              const QList<QList<QByteArray>>& records, const QList<int>& deleted) {
  QFile::remove(path);
  DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), codePage);
  if (!h) return false;
  for (const TDbfFieldSpec& f : fields)
    if (DBFAddNativeFieldType(h, f.name.toLatin1().constData(), f.type, f.width, f.decimals) < 0) {
      DBFClose(h);
      return false;
    }
  for (int r = 0; r < records.size(); ++r) {
    for (int c = 0; c < fields.size(); ++c) {
      const QByteArray v = records[r].value(c);
      // Character fields go through the library's string writer; numeric and other fields are
      // written raw at exactly the field width.
      if (fields[c].type == 'C') {
        DBFWriteStringAttribute(h, r, c, v.constData());
      } else if (fields[c].type == 'N') {
        // Numbers are right-aligned with spaces; truncate keeps only the first width bytes of a
        // longer value. For example, "42" in a width 5 field becomes "   42".
        QByteArray padded = v.rightJustified(fields[c].width, ' ', true);
        DBFWriteAttributeDirectly(h, r, c, padded.data());
      } else {
        // Dates and logicals are left-aligned and space-padded, e.g. "T" in width 1 stays "T" and
        // "20240101" fills width 8.
        QByteArray padded = v.leftJustified(fields[c].width, ' ', true);
        DBFWriteAttributeDirectly(h, r, c, padded.data());
      }
    }
    // Only indexes that are also record positions take effect; others in deleted are ignored.
    if (deleted.contains(r)) DBFMarkRecordDeleted(h, r, 1);
  }
  DBFClose(h);
  return true;
}

// Writes a fixed three-field layout whose 32-byte record holds Name at offset 0 (20 bytes), Age at
// 20 (4) and Rate at 24 (8). The number of rows follows names; a missing age or rate is 0 through
// value().
bool WriteParadox(const QString& path, int codepage, const QList<QByteArray>& names, const QList<int>& ages,
                  const QList<double>& rates) {
  QFile::remove(path);
  pxdoc_t* doc = PX_new();
  if (!doc) return false;
  // The field array comes from the document's own allocator.
  auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, 3 * sizeof(pxfield_t), "fields"));
  fields[0].px_fname = PX_strdup(doc, "Name");
  fields[0].px_ftype = pxfAlpha;
  fields[0].px_flen = 20;
  fields[0].px_fdc = 0;
  fields[1].px_fname = PX_strdup(doc, "Age");
  fields[1].px_ftype = pxfLong;
  fields[1].px_flen = 4;
  fields[1].px_fdc = 0;
  fields[2].px_fname = PX_strdup(doc, "Rate");
  fields[2].px_ftype = pxfNumber;
  fields[2].px_flen = 8;
  fields[2].px_fdc = 0;
  if (PX_create_file(doc, fields, 3, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) < 0) {
    PX_delete(doc);
    return false;
  }
  // The code page is set after the file is created, through the library's float-valued setting.
  PX_set_value(doc, "codepage", static_cast<float>(codepage));
  for (int r = 0; r < names.size(); ++r) {
    // Each record starts zero-filled, so a short name leaves the rest of its 20 bytes zero.
    QByteArray data(20 + 4 + 8, '\0');
    QByteArray name = names[r];
    // A non-const copy of the name is passed, since the call takes a plain char pointer.
    PX_put_data_alpha(doc, data.data(), 20, name.data());
    PX_put_data_long(doc, data.data() + 20, 4, ages.value(r));
    PX_put_data_double(doc, data.data() + 24, 8, rates.value(r));
    PX_put_record(doc, data.data());
  }
  // Closes the file before the document is deleted.
  PX_close(doc);
  PX_delete(doc);
  return true;
}

}  // namespace mc::test
