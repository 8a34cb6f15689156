// SPDX-License-Identifier: GPL-2.0-or-later
// Excel 2007 workbooks (.xlsx): a zip (read with minizip) of XML parts read with
// QXmlStreamReader. The workbook names the sheets, the relationships their parts, the
// styles which number formats are dates, the shared strings hold the text cells; a sheet is
// read row by row straight from the zip, never whole.
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unzip.h>

#include "foreign/ForeignData.h"
#include "foreign/ZipXml.h"

namespace mc {

namespace {

constexpr int kTypeGuessRows = 8;   // data rows that decide a column's kind
constexpr int kMaxColumn = 16384;  // column XFD
// The fewest bytes of a sheet's cell that uses a shared string ('<c t="s"><v>0</v></c>').
constexpr qint64 kSharedCellBytes = 20;
// All shared strings together (in UTF-16, twice as many bytes).
constexpr qint64 kMaxSharedStringCharacters = qint64(256) << 20;

// A name without its prefix.
QStringView Local(QStringView n) {
  // For example, "x:sheet" becomes "sheet"; a name without a colon comes back whole.
  const auto colon = n.indexOf(u':');
  return colon < 0 ? n : n.mid(colon + 1);
}

// The value of an attribute named without its prefix (with or without namespace processing).
QString Attribute(const QXmlStreamAttributes& attributes, QStringView name) {
  // The first attribute whose local name matches wins, so "r:id" answers to "id". A missing
  // attribute and an empty one both give an empty string.
  for (const QXmlStreamAttribute& a : attributes)
    if (Local(a.qualifiedName()) == name) return a.value().toString();
  return {};
}
QString Attribute(const QXmlStreamReader& xml, QStringView name) { return Attribute(xml.attributes(), name); }

// Decides whether a number format code shows a date or time. For example, "yyyy-mm-dd" and
// "[h]:mm" give true, while "[Red]0.00" and "0.00 \"days\"" give false, because brackets and
// quoted text are dropped before the letters are checked.
bool IsDateFormatCode(QString code) {
  // Remove quoted text, escaped characters and bracketed sections (colours, conditions,
  // locales), keeping elapsed-time brackets.
  QString plain;
  bool quoted = false;
  for (int i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == u'"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    // A backslash, underscore or asterisk takes the following character with it, so "\d" never
    // counts as a day letter.
    if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;
      continue;
    }
    if (c == u'[') {
      const int end = code.indexOf(u']', i);
      // An unclosed bracket ends the scan; the letters gathered before it still decide.
      if (end < 0) break;
      const QString inner = code.mid(i + 1, end - i - 1).toLower();
      if (inner == u"h" || inner == u"hh" || inner == u"m" || inner == u"mm" || inner == u"s" || inner == u"ss")
        plain += inner;
      i = end;
      continue;
    }
    plain += c.toLower();
  }
  // The first section decides.
  plain = plain.section(u';', 0, 0);
  // Checked before the letter scan because "general" itself contains 'g' and 'e', which would
  // otherwise mark it as a date.
  if (plain.contains(QLatin1String("general"))) return false;
  for (QChar c : plain)
    if (c == u'y' || c == u'd' || c == u'h' || c == u's' || c == u'm' || c == u'e' || c == u'g') return true;
  return false;
}

// Format ids in these ranges count as dates without any numFmt entry in the styles part; any other
// id is a date only through a custom code.
bool IsBuiltinDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Column number (0-based) of a cell reference such as "AB12"; -1 when it is not one.
int ColumnOfReference(QStringView ref) {
  // Reads the letters as bijective base 26. For example, "AB12": A gives 1, B gives 1*26+2=28, the
  // digit stops the scan, and 27 is returned. "XFD" gives 16384 and returns 16383. The digits
  // after the letters are not checked.
  int col = 0;
  int letters = 0;
  for (QChar c : ref) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') {
      col = col * 26 + (u - u'A' + 1);
    } else if (u >= u'a' && u <= u'z') {
      col = col * 26 + (u - u'a' + 1);
    } else {
      break;
    }
    // Checked after each letter, so a fourth letter is rejected before col can grow further.
    if (++letters > 3) return -1;
  }
  if (letters == 0 || col > kMaxColumn) return -1;
  return col - 1;
}

// Filled once by the TXlsxFile constructor and then only read; every stream keeps a reference to
// it, so it must outlive them.
struct TWorkbook {
  QStringList sheetNames;
  // Zip entry paths parallel to sheetNames, already resolved to full paths (for example
  // "xl/worksheets/sheet1.xml").
  QStringList sheetParts;
  // Indexed by the number a cell holds when its t attribute is "s"; empty items stay in the list
  // so the indexes line up.
  QStringList sharedStrings;
  QSet<int> dateStyles;  // cell format indexes whose number format shows a date
};

// A raw cell: its kind and text.
using TCellKind = TmcCellKind;
using TCell = TmcSheetCell;

class TXlsxFile;

// Reads the rows of a sheet: the first row is the header.
class TSheetStream {
 public:
  // Throws when the part is not in the zip.
  TSheetStream(const TXlsxFile& file, const TWorkbook& book, const QString& part);
  // The next row with at least one value (cells by column). False at the end.
  bool NextRow(std::vector<TCell>& cells, qint64& rowNumber);

 private:
  // Called with the scanner on a <c> tag. It reads the t and s attributes first and then consumes
  // the children up to </c>; emptyTag is true for a self-closing <c/>.
  TCell ReadCell(qint64 row, bool emptyTag);
  const TWorkbook& book_;
  TZipPart part_;
  TXmlScanner xml_;
  // The last row number seen. Rows without an r attribute continue from it, and any stated number
  // must be larger.
  qint64 lastRow_ = 0;
  // True only between <sheetData> and its end; rows are read only there.
  bool inData_ = false;
  // Set at </sheetData> or at the end of the part; every later call returns false at once.
  bool done_ = false;
};

// Skips the header row on construction, then turns each further row into values for the given
// fields.
class TXlsxRows : public TmcRowReader {
 public:
  TXlsxRows(const TXlsxFile& file, const TWorkbook& book, const QString& part, const QList<TmcFieldDef>& fields);
  bool Next(QVariantList& values) override;
  qint64 Row() const override { return row_; }

 private:
  // Used only to build row errors, so the file must outlive this reader.
  const TXlsxFile& file_;
  TSheetStream stream_;
  QList<TmcFieldDef> fields_;
  std::vector<TCell> cells_;
  qint64 row_ = 0;
};

class TXlsxFile : public TmcForeignFile {
 public:
  explicit TXlsxFile(const QString& path) : TmcForeignFile(path) {
    CheckZipDirectory(FileName());
    // The workbook must be read first, because ReadSharedStrings sizes its limit from the sheet
    // parts that ReadWorkbook finds.
    ReadWorkbook();
    ReadStyles();
    ReadSharedStrings();
  }

  // Each sheet appears with a '$' appended; Sheet strips it again.
  QStringList TableNames() override {
    QStringList names;
    for (const QString& n : book_.sheetNames) names << n + QLatin1Char('$');
    return names;
  }

  // Cached per sheet index. The first call reads the header and up to kTypeGuessRows data rows
  // through a stream of its own. A sheet with no rows caches an empty list, and its row reader
  // then yields nothing.
  QList<TmcFieldDef> Fields(const QString& table) override {
    const int sheet = Sheet(table);
    auto it = fields_.find(sheet);
    if (it != fields_.end()) return *it;
    TSheetStream stream(*this, book_, book_.sheetParts[sheet]);
    std::vector<TCell> cells;
    qint64 row = 0;
    QList<TmcFieldDef> fields;
    if (stream.NextRow(cells, row)) {
      while (!cells.empty() && cells.back().kind == TCellKind::ckEmpty) cells.pop_back();
      if (static_cast<int>(cells.size()) > kMaxForeignFields)
        throw RowError(row, QStringLiteral("the header names %1 fields; at most %2 are allowed.")
                                .arg(cells.size())
                                .arg(kMaxForeignFields));
      // The kinds of the first data rows decide each column's type.
      TmcSheetFields guess(cells);
      // The cells vector is reused for each row, and the header row number is overwritten by the
      // last data row read.
      for (int n = 0; n < kTypeGuessRows && stream.NextRow(cells, row); ++n) guess.See(cells);
      fields = guess.Fields();
    }
    // Cached even when empty, so Rows can index fields_ right after calling Fields.
    fields_.insert(sheet, fields);
    return fields;
  }

  // An estimate for progress: the sheet's row elements less the header (rows without a
  // value are counted too).
  qint64 RecordCount(const QString& table) override {
    const int sheet = Sheet(table);
    {
      // Most writers state the used range near the top (<dimension ref="A1:H100001"/>):
      // reading it spares unpacking the whole sheet once more.
      TZipPart part(FileName(), book_.sheetParts[sheet], FileName(), false);
      if (!part.Found()) throw part.Damaged(QStringLiteral("the sheet part %1 is missing").arg(book_.sheetParts[sheet]));
      // Only the first 8192 raw bytes are read; the dimension element must fall within them.
      QByteArray head(8192, '\0');
      int got = 0;
      while (got < head.size()) {
        // A single read may return fewer bytes than asked for, so the loop fills the buffer until
        // it is full or the part ends.
        const int n = part.ReadRaw(head.data() + got, static_cast<int>(head.size()) - got);
        if (n <= 0) break;
        got += n;
      }
      head.truncate(got);
      const qint64 rows = DimensionRows(head);
      // For example, "A1:H100001" gives 100001 rows, and the header leaves 100000.
      if (rows >= 0) return std::max<qint64>(0, rows - 1);
    }
    // Fallback: counts the row tags of the whole part, unpacking it to the end.
    TZipPart part(FileName(), book_.sheetParts[sheet], FileName(), false);
    return std::max<qint64>(0, part.CountRowTags() - 1);
  }

  // The rows of the range a sheet's dimension element states before its data; -1 when the
  // head holds none.
  static qint64 DimensionRows(const QByteArray& head) {
    // Searches the bytes rather than parsing XML. The trailing space keeps "dimension" from
    // matching other words, and a match after "sheetData" is ignored.
    const qsizetype data = head.indexOf("sheetData");
    qsizetype at = head.indexOf("dimension ");
    if (at < 0 || (data >= 0 && at > data)) return -1;
    at = head.indexOf("ref=", at);
    // Requires a quote character and at least one byte after it. The quote is whatever character
    // follows "ref=", so single and double quotes both work.
    if (at < 0 || at + 5 >= head.size()) return -1;
    const char quote = head[at + 4];
    const qsizetype end = head.indexOf(quote, at + 5);
    if (end < 0) return -1;
    const QByteArray ref = head.mid(at + 5, end - at - 5);
    // Skips the column letters and reads the row, for example "H100001" gives 100001. A row
    // outside 1..1048576 or an unreadable one gives -1.
    auto rowOf = [](const QByteArray& cell) -> qint64 {
      qsizetype i = 0;
      while (i < cell.size() && (cell[i] < '0' || cell[i] > '9')) ++i;
      bool ok = false;
      const qint64 r = cell.mid(i).toLongLong(&ok);
      return ok && r >= 1 && r <= 1048576 ? r : -1;
    };
    const qsizetype colon = ref.indexOf(':');
    const qint64 first = rowOf(colon < 0 ? ref : ref.left(colon));
    // A single-cell ref such as "A1" gives first equal to last, so the range has 1 row.
    const qint64 last = colon < 0 ? first : rowOf(ref.mid(colon + 1));
    if (first < 0 || last < first) return -1;
    return last - first + 1;
  }

  std::unique_ptr<TmcRowReader> Rows(const QString& table) override {
    const int sheet = Sheet(table);
    // Called for its side effect of filling fields_[sheet] before it is indexed.
    Fields(table);
    return std::make_unique<TXlsxRows>(*this, book_, book_.sheetParts[sheet], fields_[sheet]);
  }

  // Lets the row reader report an error that carries a row number.
  TDatabaseError Error(qint64 row, const QString& what) const { return RowError(row, what); }

 private:
  // Matches case-insensitively, with or without the trailing '$'; the first matching sheet wins.
  int Sheet(const QString& table) const {
    QString name = table;
    if (name.endsWith(QLatin1Char('$'))) name.chop(1);
    for (int i = 0; i < book_.sheetNames.size(); ++i)
      if (book_.sheetNames[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    throw FileError(QStringLiteral("there is no sheet %1.").arg(table));
  }

  // Maps each relationship Id to its Target, then lists the sheets in workbook order. A missing
  // relationships part is allowed: every sheet then falls back to "worksheets/sheetN.xml".
  void ReadWorkbook() {
    QHash<QString, QString> targets;
    {
      TZipPart rels(FileName(), QStringLiteral("xl/_rels/workbook.xml.rels"), FileName());
      if (rels.Found())
        while (rels.Next() != QXmlStreamReader::EndDocument)
          if (rels.Xml().isStartElement() && rels.Xml().name() == u"Relationship")
            targets.insert(Attribute(rels.Xml(), u"Id"), Attribute(rels.Xml(), u"Target"));
    }
    TZipPart wb(FileName(), QStringLiteral("xl/workbook.xml"), FileName());
    if (!wb.Found()) throw wb.Damaged(QStringLiteral("it holds no xl/workbook.xml"));
    while (wb.Next() != QXmlStreamReader::EndDocument) {
      QXmlStreamReader& x = wb.Xml();
      if (!x.isStartElement() || x.name() != u"sheet") continue;
      const QString name = Attribute(x, u"name");
      const QString id = Attribute(x, u"id");
      QString target = targets.value(id);
      // N is the count of sheets kept so far plus one, so the fallback counts only named sheets.
      if (target.isEmpty()) target = QStringLiteral("worksheets/sheet%1.xml").arg(book_.sheetNames.size() + 1);
      // A leading '/' makes the target a path from the zip root; any other target is taken
      // relative to "xl/".
      target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
      if (name.isEmpty()) continue;
      // At most 4096 sheets are accepted; one more throws.
      if (book_.sheetNames.size() >= 4096) throw wb.Damaged(QStringLiteral("it names too many sheets"));
      book_.sheetNames << name;
      book_.sheetParts << target;
    }
  }

  // Records which cellXfs indexes use a date format. A numFmt is only known to xf entries read
  // after it. Without a styles part no style is a date, so every number stays a number.
  void ReadStyles() {
    TZipPart st(FileName(), QStringLiteral("xl/styles.xml"), FileName());
    if (!st.Found()) return;
    QSet<int> customDates;
    bool inCellXfs = false;
    int xfIndex = 0;
    while (st.Next() != QXmlStreamReader::EndDocument) {
      QXmlStreamReader& x = st.Xml();
      if (x.isStartElement()) {
        if (x.name() == u"numFmt") {
          if (IsDateFormatCode(Attribute(x, u"formatCode")))
            customDates.insert(Attribute(x, u"numFmtId").toInt());
        } else if (x.name() == u"cellXfs") {
          inCellXfs = true;
        } else if (x.name() == u"xf" && inCellXfs) {
          // A missing numFmtId reads as 0, which is not a date.
          const int id = Attribute(x, u"numFmtId").toInt();
          if (IsBuiltinDateFormat(id) || customDates.contains(id)) book_.dateStyles.insert(xfIndex);
          ++xfIndex;
        }
      } else if (x.isEndElement() && x.name() == u"cellXfs") {
        inCellXfs = false;
      }
    }
  }

  // Loads the shared strings in order, stopping early when more could not be referenced and
  // throwing when the total or a single string is too long.
  void ReadSharedStrings() {
    TZipPart ss(FileName(), QStringLiteral("xl/sharedStrings.xml"), FileName(), false);
    if (!ss.Found()) return;
    // Only as many strings as the sheets have cells can ever be used: a cell that refers to
    // one takes at least kSharedCellBytes of its sheet. Strings beyond those are not read,
    // however large the part unpacks.
    qint64 usable = 0;
    for (const QString& part : book_.sheetParts) {
      TZipPart sheet(FileName(), part, FileName(), false);
      // For example, a sheet part whose StatedSize is 2000 allows 101 strings.
      usable += sheet.StatedSize() / kSharedCellBytes + 1;
    }
    qint64 characters = 0;
    TXmlScanner xml(ss);
    QString current;
    bool inItem = false;
    // Appends the current string and returns false once the list reaches usable, which ends the
    // read.
    auto keep = [&] {
      characters += current.size();
      if (characters > kMaxSharedStringCharacters)
        throw ss.Damaged(QStringLiteral("the shared strings hold more than %1 million characters")
                             .arg(kMaxSharedStringCharacters / 1000000));
      book_.sharedStrings << current;
      return book_.sharedStrings.size() < usable;
    };
    for (;;) {
      const auto k = xml.Next();
      if (k == TXmlScanner::xkEnd0) break;
      if (k == TXmlScanner::xkEnd) {
        // Text runs inside <r> elements are joined because every <t> in the item adds to current.
        if (xml.Is("si") && inItem) {
          inItem = false;
          if (!keep()) break;
        }
        continue;
      }
      const bool empty = k == TXmlScanner::xkEmpty;
      if (xml.Is("si")) {
        current.clear();
        // An empty <si/> is still kept as an empty string, so later indexes stay aligned.
        if (empty) {
          if (!keep()) break;
        } else {
          inItem = true;
        }
      } else if (xml.Is("rPh")) {
        // Phonetic guides are skipped whole, so their <t> text is not added.
        xml.Skip(empty);
      } else if (xml.Is("t") && inItem) {
        current += xml.Text(empty);
        if (current.size() > kMaxForeignValueBytes) throw ss.Damaged(QStringLiteral("a shared string is too long"));
      }
    }
  }

  TWorkbook book_;
  QHash<int, QList<TmcFieldDef>> fields_;
};

// part_ is declared before xml_, so it is built first and the scanner reads an open part.
TSheetStream::TSheetStream(const TXlsxFile& file, const TWorkbook& book, const QString& part)
    : book_(book), part_(file.FileName(), part, file.FileName(), false), xml_(part_) {
  if (!part_.Found()) throw part_.Damaged(QStringLiteral("the sheet part %1 is missing").arg(part));
}

TCell TSheetStream::ReadCell(qint64 row, bool emptyTag) {
  const QByteArray type = xml_.AttributeBytes("t");
  const QByteArray style = xml_.AttributeBytes("s");
  // A missing s attribute means style 0, which is never treated as a date.
  const int styleIndex = style.isEmpty() ? 0 : style.toInt();
  QByteArray bytes;
  QString value;
  bool haveValue = false;
  if (!emptyTag) {
    for (;;) {
      const auto k = xml_.Next();
      if (k == TXmlScanner::xkEnd0) throw part_.Damaged(QStringLiteral("the sheet ends inside a cell"));
      if (k == TXmlScanner::xkEnd) break;  // </c>
      const bool empty = k == TXmlScanner::xkEmpty;
      if (xml_.Is("v")) {
        // If a cell has several <v> children, the last one wins.
        bytes = xml_.TextBytes(empty);
        haveValue = true;
      } else if (xml_.Is("is")) {
        // Inline string: its text runs, without phonetic guides.
        QByteArray text;
        if (!empty) {
          for (;;) {
            const auto u = xml_.Next();
            if (u == TXmlScanner::xkEnd0) throw part_.Damaged(QStringLiteral("the sheet ends inside a cell"));
            // Only </is> ends the loop; the end tags of <t> and <r> inside it are passed over.
            if (u == TXmlScanner::xkEnd && xml_.Is("is")) break;
            if (u == TXmlScanner::xkStart && xml_.Is("rPh")) {
              xml_.Skip(false);
            } else if ((u == TXmlScanner::xkStart || u == TXmlScanner::xkEmpty) && xml_.Is("t")) {
              text += xml_.TextBytes(u == TXmlScanner::xkEmpty);
              if (text.size() > kMaxForeignValueBytes) throw part_.Damaged(QStringLiteral("a value is too long"));
            }
          }
        }
        bytes = text;
        haveValue = true;
      } else {
        // Formula children are skipped; the cached result in <v> supplies the value.
        xml_.Skip(empty);  // formulas and other children
      }
    }
  }
  if (type == "s" && haveValue) {
    bool ok = false;
    const qlonglong i = bytes.trimmed().toLongLong(&ok);
    if (!ok || i < 0 || i >= book_.sharedStrings.size())
      throw part_.Damaged(QStringLiteral("row %1 refers to shared string %2, which does not exist")
                              .arg(row)
                              .arg(QString::fromUtf8(bytes.left(40))));
    TCell cell;
    // An empty shared string gives an empty cell, so it cannot make a row count as having values.
    if (book_.sharedStrings[static_cast<int>(i)].isEmpty()) return cell;
    cell.kind = TCellKind::ckText;
    cell.value = book_.sharedStrings[static_cast<int>(i)];
    return cell;
  }
  // Cells of any type other than text, booleans and dates hold numbers (the common case), read
  // straight from the bytes.
  const bool number = type != "inlineStr" && type != "str" && type != "e" && type != "b" && type != "d";
  if (number) {
    TCell cell;
    if (!haveValue || bytes.trimmed().isEmpty()) return cell;
    bool ok = false;
    const double d = bytes.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
      throw part_.Damaged(QStringLiteral("row %1 holds the number \"%2\", which is none")
                              .arg(row)
                              .arg(QString::fromUtf8(bytes.left(40))));
    // For example, s="3" with 3 in dateStyles and v "45000" becomes a date through
    // SpreadsheetDate. If that date is invalid, the cell falls through to a plain number.
    if (styleIndex != 0 && book_.dateStyles.contains(styleIndex)) {
      const QDateTime dt = SpreadsheetDate(d);
      if (dt.isValid()) {
        cell.kind = TCellKind::ckDate;
        cell.value = dt;
        return cell;
      }
    }
    cell.kind = TCellKind::ckNumber;
    cell.value = d;
    return cell;
  }
  value = QString::fromUtf8(bytes);
  TCell cell;
  if (!haveValue) return cell;
  if (type == "b") {
    cell.kind = TCellKind::ckBool;
    // Only "1" is true; any other text is false.
    cell.value = value.trimmed() == u"1";
  } else if (type == "d") {
    // Tries a full ISO date-time first, then a bare date at midnight UTC; if neither parses, the
    // text is kept as it is.
    QDateTime dt = QDateTime::fromString(value.trimmed(), Qt::ISODate);
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(value.trimmed(), Qt::ISODate), QTime(0, 0), Qt::UTC);
    if (dt.isValid()) {
      cell.kind = TCellKind::ckDate;
      cell.value = dt;
    } else {
      cell.kind = TCellKind::ckText;
      cell.value = value;
    }
  } else {  // inline strings, formula strings and errors
    cell.kind = TCellKind::ckText;
    cell.value = value;
  }
  // Empty text becomes an empty cell, as with shared strings.
  if (cell.kind == TCellKind::ckText && cell.value.toString().isEmpty()) cell = TCell();
  return cell;
}

bool TSheetStream::NextRow(std::vector<TCell>& cells, qint64& rowNumber) {
  while (!done_) {
    const auto t = xml_.Next();
    // The end of sheetData ends the stream; nothing after it is read.
    if (t == TXmlScanner::xkEnd0 || (t == TXmlScanner::xkEnd && xml_.Is("sheetData"))) {
      done_ = true;
      break;
    }
    if (t == TXmlScanner::xkEnd) continue;
    if (xml_.Is("sheetData")) {
      inData_ = t == TXmlScanner::xkStart;
      continue;
    }
    if (!inData_ || !xml_.Is("row")) {
      // Outside sheetData, elements are not skipped, so the scan walks down through the
      // worksheet's children until it reaches sheetData.
      if (inData_) xml_.Skip(t == TXmlScanner::xkEmpty);
      continue;
    }
    const QString r = xml_.Attribute("r");
    // A missing r continues from the last row. A non-numeric r reads as 0 and is rejected as out
    // of order. Rows must be strictly increasing and at most 1048576.
    qint64 number = r.isEmpty() ? lastRow_ + 1 : r.toLongLong();
    if (number <= lastRow_ || number > 1048576)
      throw part_.Damaged(QStringLiteral("the row number %1 is out of order").arg(r));
    lastRow_ = number;
    cells.clear();
    bool any = false;
    int column = -1;
    // A self-closing row still advances lastRow_ but holds no cells.
    if (t == TXmlScanner::xkEmpty) continue;
    for (;;) {
      const auto u = xml_.Next();
      if (u == TXmlScanner::xkEnd0) throw part_.Damaged(QStringLiteral("the sheet ends inside row %1").arg(number));
      if (u == TXmlScanner::xkEnd) break;  // </row>
      const bool empty = u == TXmlScanner::xkEmpty;
      if (!xml_.Is("c")) {
        xml_.Skip(empty);
        continue;
      }
      const QString ref = xml_.Attribute("r");
      // A cell without a reference takes the column after the previous cell.
      int col = column + 1;
      if (!ref.isEmpty()) {
        col = ColumnOfReference(ref);
        if (col < 0) throw part_.Damaged(QStringLiteral("row %1 has the cell reference %2").arg(number).arg(ref));
      }
      // Columns must strictly increase; a cell in B followed by one in A throws.
      if (col <= column || col >= kMaxColumn)
        throw part_.Damaged(QStringLiteral("the cells of row %1 are out of order").arg(number));
      column = col;
      TCell cell = ReadCell(number, empty);
      if (cell.kind == TCellKind::ckEmpty) continue;
      // Empty cells never grow the vector. It ends at the last column with a value, and the gaps
      // are default (empty) cells.
      if (static_cast<int>(cells.size()) <= col) cells.resize(col + 1);
      cells[col] = std::move(cell);
      any = true;
    }
    // A row whose cells are all empty is skipped, and the loop moves to the next row.
    if (!any) continue;
    rowNumber = number;
    return true;
  }
  return false;
}

TXlsxRows::TXlsxRows(const TXlsxFile& file, const TWorkbook& book, const QString& part, const QList<TmcFieldDef>& fields)
    : file_(file), stream_(file, book, part), fields_(fields) {
  // Consumes the header; if the sheet has none, the first Next simply finds no row.
  stream_.NextRow(cells_, row_);  // the header
}

bool TXlsxRows::Next(QVariantList& values) {
  // A sheet with no fields yields no rows, even if it holds data.
  if (fields_.isEmpty() || !stream_.NextRow(cells_, row_)) return false;
  // A nonzero result is reported as the column of a value lying right of the named fields.
  if (const int stray = SpreadsheetRowValues(cells_, fields_, values))
    throw file_.Error(row_, QStringLiteral("a value stands in column %1, right of the %2 named fields.")
                                .arg(stray)
                                .arg(fields_.size()));
  return true;
}

}  // namespace

// The constructor reads the workbook, styles and shared strings at once, so a damaged file throws
// here, before any sheet is read.
std::unique_ptr<TmcForeignFile> OpenXlsxFile(const QString& path) { return std::make_unique<TXlsxFile>(path); }

}  // namespace mc
