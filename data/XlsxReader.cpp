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
#include <algorithm>
#include <cmath>
#include <unzip.h>

#include "data/ForeignData.h"

namespace mc {

namespace {

// Rows without any value do not count toward this number, since NextRow skips them.
constexpr int kTypeGuessRows = 8;   // data rows that decide a column's kind
// ColumnOfReference rejects a reference past this column, and NextRow rejects a column index equal
// to or above it.
constexpr int kMaxColumn = 16384;  // column XFD

// One part of the zip, fed to an XML reader as it is unpacked.
class TZipPart {
 public:
  // Opens its own handle on the archive for one part, so several TZipPart objects on the same file
  // can coexist. A missing part is not an error here: Found() answers false and the caller
  // decides. Only an archive that is no zip file, or a part that cannot be opened, throws.
  TZipPart(const QString& zipPath, const QString& part, const QString& fileName, bool namespaces = true)
      : fileName_(QFileInfo(fileName).fileName()), part_(part) {
    // Sheet readers pass false, so element names keep their prefix; that is why they compare
    // Local(qualifiedName()) rather than name().
    xml_.setNamespaceProcessing(namespaces);
    zip_ = unzOpen64(QFile::encodeName(zipPath).constData());
    if (!zip_) throw Damaged(QStringLiteral("it is not a zip archive"));
    // Case sensitivity 2 makes minizip match the part name ignoring case.
    if (unzLocateFile(zip_, part.toUtf8().constData(), 2) != UNZ_OK) {
      found_ = false;
      return;
    }
    if (unzOpenCurrentFile(zip_) != UNZ_OK) throw Damaged(QStringLiteral("the part %1 cannot be unpacked").arg(part));
    // open_ tells Feed and the destructor whether unzCloseCurrentFile is still due, so the current
    // file is closed once.
    open_ = true;
    found_ = true;
  }
  ~TZipPart() {
    if (open_) unzCloseCurrentFile(zip_);
    if (zip_) unzClose(zip_);
  }
  TZipPart(const TZipPart&) = delete;
  TZipPart& operator=(const TZipPart&) = delete;

  bool Found() const { return found_; }
  QXmlStreamReader& Xml() { return xml_; }

  // The next token, unpacking more of the part when the reader needs it. Malformed XML and
  // zip damage raise TDatabaseError.
  QXmlStreamReader::TokenType Next() {
    // The reader is fed lazily. A premature end while the zip still has bytes is a request for
    // more input, not an error, and after addData the same reader continues where it stopped.
    for (;;) {
      const QXmlStreamReader::TokenType t = xml_.readNext();
      if (t == QXmlStreamReader::Invalid) {
        if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError && !ended_) {
          Feed();
          continue;
        }
        // Once Feed has seen the zip end (ended_), a premature end means the XML itself is cut
        // short.
        if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError)
          throw Damaged(QStringLiteral("the part %1 ends early (it is truncated)").arg(part_));
        throw Damaged(QStringLiteral("the part %1 is not well-formed XML (%2)").arg(part_, xml_.errorString()));
      }
      return t;
    }
  }

  // Text of the current element up to its end (nested elements included).
  QString ElementText() {
    // Must be called right after a StartElement was returned. Depth starts at 1 for that element,
    // so the loop stops at its matching end and leaves the reader there. Example:
    // <t>ab<x>c</x></t> answers "abc". Callers also use it just to skip an element.
    QString text;
    int depth = 1;
    while (depth > 0) {
      const auto t = Next();
      if (t == QXmlStreamReader::StartElement) ++depth;
      if (t == QXmlStreamReader::EndElement) --depth;
      if (t == QXmlStreamReader::Characters) {
        // The limit is checked as the text grows, so a huge value is rejected before it is fully
        // built.
        text += xml_.text();
        if (text.size() > kMaxForeignValueBytes) throw Damaged(QStringLiteral("a value is too long"));
      }
      if (t == QXmlStreamReader::EndDocument) throw Damaged(QStringLiteral("the part %1 ends early").arg(part_));
    }
    return text;
  }

  // Counts the row elements of the rest of the part from its raw bytes (no XML parsing).
  qint64 CountRowTags() {
    // Reads the remaining raw bytes itself, bypassing xml_, so it suits a part whose XML is not
    // being read. It shares total_ and the size limit with Feed.
    qint64 rows = 0;
    QByteArray carry;
    for (;;) {
      char buffer[64 * 1024];
      const int n = unzReadCurrentFile(zip_, buffer, sizeof buffer);
      if (n < 0) throw Damaged(QStringLiteral("the part %1 cannot be unpacked (zip error %2)").arg(part_).arg(n));
      if (n == 0) break;
      total_ += n;
      if (total_ > kMaxForeignXmlBytes) throw Damaged(QStringLiteral("the part %1 unpacks to more than 2 GB").arg(part_));
      const QByteArray chunk = carry + QByteArray::fromRawData(buffer, n);
      // A match counts only when preceded by '<' or a prefix colon and followed by a space, '>' or
      // '/'. So "<row r=\"2\">" and "<x:row>" count, while "</row>" (preceded by '/') and "<rows"
      // do not.
      for (qsizetype i = chunk.indexOf("row"); i >= 0; i = chunk.indexOf("row", i + 3)) {
        // A match at index 0 has lost its preceding byte, and one at the very end has no following
        // byte. Such a tag is seen whole in the next chunk through the carried tail.
        if (i == 0 || i + 3 >= chunk.size()) continue;
        const char before = chunk[i - 1];
        const char after = chunk[i + 3];
        if ((before == '<' || before == ':') && (after == ' ' || after == '>' || after == '/')) ++rows;
      }
      // Keeping the last four bytes ("<row" is four long) joins a tag split between two reads at
      // the start of the next chunk.
      carry = chunk.right(4);
    }
    return rows;
  }

  // Answers the error rather than throwing it, so callers write throw part.Damaged(...). The
  // message names the workbook without its folder.
  TDatabaseError Damaged(const QString& what) const {
    return TDatabaseError(QStringLiteral("%1: the workbook is damaged: %2.").arg(fileName_, what));
  }

 private:
  void Feed() {
    char buffer[64 * 1024];
    const int n = unzReadCurrentFile(zip_, buffer, sizeof buffer);
    if (n < 0) throw Damaged(QStringLiteral("the part %1 cannot be unpacked (zip error %2)").arg(part_).arg(n));
    // Zero bytes means the part is exhausted. Closing the current file here lets minizip check the
    // CRC of everything read, so a corrupted part is reported even when its XML parsed.
    if (n == 0) {
      ended_ = true;
      const int rc = unzCloseCurrentFile(zip_);
      open_ = false;
      if (rc == UNZ_CRCERROR) throw Damaged(QStringLiteral("the part %1 fails its checksum").arg(part_));
      return;
    }
    // The unpacked total is capped at kMaxForeignXmlBytes whatever the compressed size, which
    // bounds the work a small archive can cause.
    total_ += n;
    if (total_ > kMaxForeignXmlBytes) throw Damaged(QStringLiteral("the part %1 unpacks to more than 2 GB").arg(part_));
    // The bytes are copied into a QByteArray because buffer is a local array that is gone once
    // Feed returns.
    xml_.addData(QByteArray(buffer, n));
  }

  QString fileName_;
  QString part_;
  unzFile zip_ = nullptr;
  bool open_ = false;
  bool found_ = false;
  bool ended_ = false;
  // Unpacked bytes so far, counted by both Feed and CountRowTags for the size limit.
  qint64 total_ = 0;
  QXmlStreamReader xml_;
};

// A name without its prefix.
QStringView Local(QStringView n) {
  // Example: "x:row" gives "row", "r:id" gives "id", and "row" stays "row".
  const auto colon = n.indexOf(u':');
  return colon < 0 ? n : n.mid(colon + 1);
}

// The value of an attribute named without its prefix (with or without namespace processing).
QString Attribute(const QXmlStreamAttributes& attributes, QStringView name) {
  // Matching by local name finds "r:id" as "id" with or without namespace processing. The first
  // match wins, and a missing attribute answers an empty string, the same as an empty one.
  for (const QXmlStreamAttribute& a : attributes)
    if (Local(a.qualifiedName()) == name) return a.value().toString();
  return {};
}
QString Attribute(const QXmlStreamReader& xml, QStringView name) { return Attribute(xml.attributes(), name); }

// Decides from the code text alone whether a custom number format shows a date or time.
// "yyyy-mm-dd" is one. "[Red]#,##0.00" loses its bracket, keeps no date letter and is not.
// "[h]:mm" keeps "h" and is one. "\"Days\"0" drops the quoted text and is not.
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
    // Backslash escapes the next character, and '_' and '*' take one for padding or fill. Skipping
    // that character keeps a literal such as \d from counting as a date letter.
    if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;
      continue;
    }
    if (c == u'[') {
      const int end = code.indexOf(u']', i);
      // An unclosed bracket ends the scan; the text gathered before it still decides.
      if (end < 0) break;
      const QString inner = code.mid(i + 1, end - i - 1).toLower();
      // Elapsed-time brackets such as [h] or [mm] are kept as their letters, so durations count as
      // times. Colours, conditions and locale tags are dropped.
      if (inner == u"h" || inner == u"hh" || inner == u"m" || inner == u"mm" || inner == u"s" || inner == u"ss")
        plain += inner;
      i = end;
      continue;
    }
    plain += c.toLower();
  }
  // The first section decides.
  plain = plain.section(u';', 0, 0);
  // A code holding "general" is not a date, even though "general" contains e and g from the letter
  // list below.
  if (plain.contains(QLatin1String("general"))) return false;
  for (QChar c : plain)
    if (c == u'y' || c == u'd' || c == u'h' || c == u's' || c == u'm' || c == u'e' || c == u'g') return true;
  return false;
}

// Built-in numFmtId values need no numFmt element in the styles part. They are judged by these
// fixed ranges, which the reader treats as date and time formats.
bool IsBuiltinDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Column number (0-based) of a cell reference such as "AB12"; -1 when it is not one.
int ColumnOfReference(QStringView ref) {
  // Letters are read in base 26 with A as 1, up to the first non-letter; the digits after them are
  // not checked. Example: "AB12" gives 1*26+2 = 28, answered as 27; "XFD" gives 16384, answered as
  // 16383.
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
    if (++letters > 3) return -1;
  }
  // No letters, more than three letters, or a column past kMaxColumn means the text is not a
  // reference.
  if (letters == 0 || col > kMaxColumn) return -1;
  return col - 1;
}

struct TWorkbook {
  // sheetNames and sheetParts are parallel: index i gives the shown name and the zip path of the
  // same sheet.
  QStringList sheetNames;
  QStringList sheetParts;
  // Entries follow si order; a cell of type "s" holds an index into this list.
  QStringList sharedStrings;
  // The indexes count xf elements inside cellXfs, which is the number a cell's s attribute names.
  QSet<int> dateStyles;  // cell format indexes whose number format shows a date
};

// A raw cell: its kind and text.
enum class TCellKind { ckEmpty, ckNumber, ckDate, ckText, ckBool };

// value holds a double for numbers, a QDateTime for dates, a QString for text and a bool for
// booleans. It stays invalid for ckEmpty.
struct TCell {
  TCellKind kind = TCellKind::ckEmpty;
  QVariant value;
};

class TXlsxFile;

// Reads the rows of a sheet: the first row is the header.
class TSheetStream {
 public:
  // Opens its own TZipPart on the sheet with namespace processing off, and throws when the part is
  // missing.
  TSheetStream(const TXlsxFile& file, const TWorkbook& book, const QString& part);
  // The next row with at least one value (cells by column). False at the end.
  bool NextRow(std::vector<TCell>& cells, qint64& rowNumber);

 private:
  TCell ReadCell(qint64 row);
  // Borrowed, so the workbook must outlive the stream.
  const TWorkbook& book_;
  TZipPart part_;
  // Last row number seen; each row must carry a higher number.
  qint64 lastRow_ = 0;
  // True once <sheetData> has started; row elements outside it are ignored.
  bool inData_ = false;
  bool done_ = false;
};

// Yields the data rows of one sheet, converted to the field types that Fields chose.
class TXlsxRows : public TmcRowReader {
 public:
  TXlsxRows(const TXlsxFile& file, const TWorkbook& book, const QString& part, const QList<TmcFieldDef>& fields);
  bool Next(QVariantList& values) override;
  qint64 Row() const override { return row_; }

 private:
  // A reference, so the TXlsxFile must outlive this reader, which also borrows its workbook.
  const TXlsxFile& file_;
  TSheetStream stream_;
  QList<TmcFieldDef> fields_;
  // Reused buffer holding the current row's cells by column.
  std::vector<TCell> cells_;
  qint64 row_ = 0;
};

class TXlsxFile : public TmcForeignFile {
 public:
  // The three workbook-wide parts are read here, each through a fresh TZipPart, so damage in any
  // of them raises TDatabaseError from the constructor. Date styles and shared strings are thus
  // loaded before ReadCell looks them up.
  explicit TXlsxFile(const QString& path) : TmcForeignFile(path) {
    ReadWorkbook();
    ReadStyles();
    ReadSharedStrings();
  }

  // Each sheet name gets a "$", e.g. "Sheet1" becomes "Sheet1$"; Sheet() strips it again.
  QStringList TableNames() override {
    QStringList names;
    for (const QString& n : book_.sheetNames) names << n + QLatin1Char('$');
    return names;
  }

  // The first row holding a value is the header, and its cells name the fields. The next
  // kTypeGuessRows rows with values decide the types. The result is cached per sheet, including an
  // empty list for a sheet without values.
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
      QStringList names;
      for (const TCell& c : cells) names << (c.kind == TCellKind::ckEmpty ? QString() : CellText(c));
      names = UniqueFieldNames(names);
      // The kinds of the first data rows decide each column's type.
      std::vector<int> kinds(names.size(), -1);  // -1 unseen, else TCellKind, 99 mixed
      // Example: a column with numbers in the first three data rows and text in the fourth moves
      // from ckNumber to 99 and becomes text. A column empty in every guessed row stays -1 and
      // also becomes text. Cells right of the header are ignored.
      for (int n = 0; n < kTypeGuessRows && stream.NextRow(cells, row); ++n)
        for (int i = 0; i < names.size() && i < static_cast<int>(cells.size()); ++i) {
          const int k = static_cast<int>(cells[i].kind);
          if (cells[i].kind == TCellKind::ckEmpty) continue;
          kinds[i] = kinds[i] == -1 || kinds[i] == k ? k : 99;
        }
      for (int i = 0; i < names.size(); ++i) {
        TmcFieldDef f;
        f.Name = names[i];
        switch (kinds[i]) {
          case static_cast<int>(TCellKind::ckNumber):
            f.Type = TmcFieldType::ftFloat;
            break;
          case static_cast<int>(TCellKind::ckDate):
            f.Type = TmcFieldType::ftDateTime;
            break;
          case static_cast<int>(TCellKind::ckBool):
            f.Type = TmcFieldType::ftBoolean;
            break;
          // Text, mixed and unseen columns all land here as 255-character wide strings.
          default:
            f.Type = TmcFieldType::ftWideString;
            f.Size = 255;
        }
        f.DisplayWidth = DefaultDisplayWidth(f.Type, f.Size);
        fields << f;
      }
    }
    fields_.insert(sheet, fields);
    return fields;
  }

  // An estimate for progress: the sheet's row elements less the header (rows without a
  // value are counted too).
  qint64 RecordCount(const QString& table) override {
    // Counts row tags on the raw bytes of a separate part, so the sheet is never parsed. One is
    // taken off for the header, and the result is never below 0.
    const int sheet = Sheet(table);
    TZipPart part(FileName(), book_.sheetParts[sheet], FileName(), false);
    if (!part.Found()) throw part.Damaged(QStringLiteral("the sheet part %1 is missing").arg(book_.sheetParts[sheet]));
    return std::max<qint64>(0, part.CountRowTags() - 1);
  }

  std::unique_ptr<TmcRowReader> Rows(const QString& table) override {
    const int sheet = Sheet(table);
    // Fills fields_ for this sheet first; the reader keeps its own copy of that list.
    Fields(table);
    return std::make_unique<TXlsxRows>(*this, book_, book_.sheetParts[sheet], fields_[sheet]);
  }

  // The text of a cell (for names and text columns).
  static QString CellText(const TCell& c) {
    // Whole numbers below 1e15 in magnitude print as integers, e.g. 42.0 gives "42"; others use 15
    // significant digits, e.g. 0.1 gives "0.1". Dates at midnight print as "yyyy-MM-dd" alone,
    // others with the time.
    switch (c.kind) {
      case TCellKind::ckEmpty:
        return QString();
      case TCellKind::ckNumber: {
        const double d = c.value.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
      }
      case TCellKind::ckDate: {
        const QDateTime dt = c.value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      }
      case TCellKind::ckBool:
        return c.value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
      case TCellKind::ckText:
        return c.value.toString();
    }
    return QString();
  }

  // Lets TXlsxRows raise the file's row errors through its reference.
  TDatabaseError Error(qint64 row, const QString& what) const { return RowError(row, what); }

 private:
  // Sheet names match ignoring case, with or without the trailing "$"; an unknown name raises
  // FileError.
  int Sheet(const QString& table) const {
    QString name = table;
    if (name.endsWith(QLatin1Char('$'))) name.chop(1);
    for (int i = 0; i < book_.sheetNames.size(); ++i)
      if (book_.sheetNames[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    throw FileError(QStringLiteral("there is no sheet %1.").arg(table));
  }

  void ReadWorkbook() {
    // Maps relationship Id to target; the relationships part is optional.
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
      // With namespace processing on, name() is the local name, so "sheet" matches whatever prefix
      // the part uses.
      if (!x.isStartElement() || x.name() != u"sheet") continue;
      const QString name = Attribute(x, u"name");
      // The relationship id is the r:id attribute, which Attribute finds by its local name "id".
      const QString id = Attribute(x, u"id");
      QString target = targets.value(id);
      // Without a relationship the part is guessed from position: the third named sheet becomes
      // "worksheets/sheet3.xml".
      if (target.isEmpty()) target = QStringLiteral("worksheets/sheet%1.xml").arg(book_.sheetNames.size() + 1);
      // A target starting with "/" is already a zip path ("/xl/worksheets/a.xml" gives
      // "xl/worksheets/a.xml"). Any other target is relative to xl/ ("worksheets/sheet1.xml" gives
      // "xl/worksheets/sheet1.xml").
      target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
      // A nameless sheet is skipped after its part was computed, so it takes no slot in either
      // list.
      if (name.isEmpty()) continue;
      if (book_.sheetNames.size() >= 4096) throw wb.Damaged(QStringLiteral("it names too many sheets"));
      book_.sheetNames << name;
      book_.sheetParts << target;
    }
  }

  // Without a styles part no cell format is a date, and every numeric cell stays a number.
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
          // Custom date formats are recorded by their numFmtId. An xf can only match a numFmt read
          // before it.
          if (IsDateFormatCode(Attribute(x, u"formatCode")))
            customDates.insert(Attribute(x, u"numFmtId").toInt());
        } else if (x.name() == u"cellXfs") {
          inCellXfs = true;
        } else if (x.name() == u"xf" && inCellXfs) {
          const int id = Attribute(x, u"numFmtId").toInt();
          if (IsBuiltinDateFormat(id) || customDates.contains(id)) book_.dateStyles.insert(xfIndex);
          ++xfIndex;
        }
      } else if (x.isEndElement() && x.name() == u"cellXfs") {
        inCellXfs = false;
      }
    }
  }

  // Without a shared-strings part the list stays empty, and any cell of type "s" later raises a
  // damage error.
  void ReadSharedStrings() {
    TZipPart ss(FileName(), QStringLiteral("xl/sharedStrings.xml"), FileName());
    if (!ss.Found()) return;
    QString current;
    bool inItem = false;
    // Nesting depth of rPh elements; text runs inside a phonetic guide are left out of the string.
    int phonetic = 0;
    while (ss.Next() != QXmlStreamReader::EndDocument) {
      QXmlStreamReader& x = ss.Xml();
      if (x.isStartElement()) {
        if (x.name() == u"si") {
          inItem = true;
          current.clear();
        } else if (x.name() == u"rPh") {
          ++phonetic;
        } else if (x.name() == u"t" && inItem && phonetic == 0) {
          current += ss.ElementText();
          if (current.size() > kMaxForeignValueBytes) throw ss.Damaged(QStringLiteral("a shared string is too long"));
        }
      } else if (x.isEndElement()) {
        if (x.name() == u"si") {
          // Appended at each si end, even when empty, so list positions match the indexes cells
          // refer to.
          book_.sharedStrings << current;
          inItem = false;
        } else if (x.name() == u"rPh") {
          --phonetic;
        }
      }
    }
  }

  TWorkbook book_;
  QHash<int, QList<TmcFieldDef>> fields_;
};

TSheetStream::TSheetStream(const TXlsxFile& file, const TWorkbook& book, const QString& part)
    : book_(book), part_(file.FileName(), part, file.FileName(), false) {
  if (!part_.Found()) throw part_.Damaged(QStringLiteral("the sheet part %1 is missing").arg(part));
}

// Called with the reader on a c start element. Reads its children up to the matching end and
// answers the cell's kind and value.
TCell TSheetStream::ReadCell(qint64 row) {
  QXmlStreamReader& x = part_.Xml();
  const QXmlStreamAttributes attributes = x.attributes();
  const QString type = Attribute(attributes, u"t");
  const QString style = Attribute(attributes, u"s");
  // No s attribute means cell format 0.
  const int styleIndex = style.isEmpty() ? 0 : style.toInt();
  QString value;
  bool haveValue = false;
  int depth = 1;
  while (depth > 0) {
    const auto t = part_.Next();
    if (t == QXmlStreamReader::EndDocument) throw part_.Damaged(QStringLiteral("the sheet ends inside a cell"));
    if (t == QXmlStreamReader::EndElement) {
      --depth;
      continue;
    }
    if (t != QXmlStreamReader::StartElement) continue;
    // A formula cell's cached result also arrives in v; the formula element itself is skipped by
    // the else branch.
    if (Local(x.qualifiedName()) == u"v") {
      value = part_.ElementText();
      haveValue = true;
    } else if (Local(x.qualifiedName()) == u"is") {
      // Inline string: its text runs, without phonetic guides.
      QString text;
      int d = 1;
      int phonetic = 0;
      while (d > 0) {
        const auto u = part_.Next();
        if (u == QXmlStreamReader::EndDocument) throw part_.Damaged(QStringLiteral("the sheet ends inside a cell"));
        if (u == QXmlStreamReader::StartElement) {
          if (Local(x.qualifiedName()) == u"rPh") ++phonetic;
          // ElementText consumes this t up to its end, so d is not raised for it; other children
          // raise d and lower it at their end.
          if (Local(x.qualifiedName()) == u"t" && phonetic == 0) {
            text += part_.ElementText();
            if (text.size() > kMaxForeignValueBytes) throw part_.Damaged(QStringLiteral("a value is too long"));
            continue;
          }
          ++d;
        } else if (u == QXmlStreamReader::EndElement) {
          if (Local(x.qualifiedName()) == u"rPh") --phonetic;
          --d;
        }
      }
      value = text;
      haveValue = true;
    } else {
      ++depth;  // formulas and other children: skipped
    }
  }
  TCell cell;
  if (!haveValue) return cell;
  // The value is an index into the shared strings, e.g. "2" gives the third entry. A non-number,
  // or an index outside the list, is damage.
  if (type == u"s") {
    bool ok = false;
    const qlonglong i = value.trimmed().toLongLong(&ok);
    if (!ok || i < 0 || i >= book_.sharedStrings.size())
      throw part_.Damaged(QStringLiteral("row %1 refers to shared string %2, which does not exist").arg(row).arg(value));
    cell.kind = TCellKind::ckText;
    cell.value = book_.sharedStrings[static_cast<int>(i)];
  } else if (type == u"inlineStr" || type == u"str" || type == u"e") {
    cell.kind = TCellKind::ckText;
    cell.value = value;
  } else if (type == u"b") {
    cell.kind = TCellKind::ckBool;
    cell.value = value.trimmed() == u"1";
  } else if (type == u"d") {
    // A full ISO date-time is tried first, then a date alone at midnight; if neither is valid, the
    // text is kept.
    QDateTime dt = QDateTime::fromString(value.trimmed(), Qt::ISODate);
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(value.trimmed(), Qt::ISODate), QTime(0, 0));
    if (dt.isValid()) {
      cell.kind = TCellKind::ckDate;
      cell.value = dt;
    } else {
      cell.kind = TCellKind::ckText;
      cell.value = value;
    }
  } else {
    // Type n or no type means a number. An empty value leaves the cell empty; any other unparsable
    // or infinite text is damage.
    bool ok = false;
    const double d = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) {
      if (value.trimmed().isEmpty()) return cell;
      throw part_.Damaged(QStringLiteral("row %1 holds the number \"%2\", which is none").arg(row).arg(value.left(40)));
    }
    // A number in a date-styled cell goes through SpreadsheetDate; when that gives no valid date,
    // it stays a number.
    if (book_.dateStyles.contains(styleIndex)) {
      const QDateTime dt = SpreadsheetDate(d);
      if (dt.isValid()) {
        cell.kind = TCellKind::ckDate;
        cell.value = dt;
        return cell;
      }
    }
    cell.kind = TCellKind::ckNumber;
    cell.value = d;
  }
  // Empty text counts as no value, so such a cell neither makes its row count nor fills a column.
  if (cell.kind == TCellKind::ckText && cell.value.toString().isEmpty()) cell = TCell();
  return cell;
}

bool TSheetStream::NextRow(std::vector<TCell>& cells, qint64& rowNumber) {
  QXmlStreamReader& x = part_.Xml();
  while (!done_) {
    const auto t = part_.Next();
    if (t == QXmlStreamReader::EndDocument) {
      done_ = true;
      break;
    }
    // The end of sheetData stops the stream, and later calls return false at once.
    if (t == QXmlStreamReader::EndElement && Local(x.qualifiedName()) == u"sheetData") {
      done_ = true;
      break;
    }
    if (t != QXmlStreamReader::StartElement) continue;
    if (Local(x.qualifiedName()) == u"sheetData") {
      inData_ = true;
      continue;
    }
    if (!inData_ || Local(x.qualifiedName()) != u"row") continue;
    const QString r = Attribute(x, u"r");
    // A row without r takes the next number. Numbers must increase and stay at most 1048576:
    // r="1", r="2", r="5" pass, but r="3" after r="5" is damage.
    qint64 number = r.isEmpty() ? lastRow_ + 1 : r.toLongLong();
    if (number <= lastRow_ || number > 1048576)
      throw part_.Damaged(QStringLiteral("the row number %1 is out of order").arg(r));
    lastRow_ = number;
    cells.clear();
    bool any = false;
    int column = -1;
    for (;;) {
      const auto u = part_.Next();
      if (u == QXmlStreamReader::EndDocument) throw part_.Damaged(QStringLiteral("the sheet ends inside row %1").arg(number));
      if (u == QXmlStreamReader::EndElement && Local(x.qualifiedName()) == u"row") break;
      if (u != QXmlStreamReader::StartElement) continue;
      if (Local(x.qualifiedName()) != u"c") {
        // Children of the row other than c are skipped whole.
        part_.ElementText();  // skip
        continue;
      }
      const QString ref = Attribute(x, u"r");
      // A cell without r takes the column after the previous cell.
      int col = column + 1;
      if (!ref.isEmpty()) {
        col = ColumnOfReference(ref);
        if (col < 0) throw part_.Damaged(QStringLiteral("row %1 has the cell reference %2").arg(number).arg(ref));
      }
      if (col <= column || col >= kMaxColumn)
        throw part_.Damaged(QStringLiteral("the cells of row %1 are out of order").arg(number));
      column = col;
      TCell cell = ReadCell(number);
      // Empty cells do not widen the vector. A row with values in A and C has three entries with
      // the middle one empty, and trailing empty cells are absent.
      if (cell.kind == TCellKind::ckEmpty) continue;
      if (static_cast<int>(cells.size()) <= col) cells.resize(col + 1);
      cells[col] = std::move(cell);
      any = true;
    }
    // A row without values is skipped, though its number has already advanced lastRow_.
    if (!any) continue;
    rowNumber = number;
    return true;
  }
  return false;
}

TXlsxRows::TXlsxRows(const TXlsxFile& file, const TWorkbook& book, const QString& part, const QList<TmcFieldDef>& fields)
    : file_(file), stream_(file, book, part), fields_(fields) {
  // The header row is consumed here, so Next starts at the first data row.
  stream_.NextRow(cells_, row_);  // the header
}

bool TXlsxRows::Next(QVariantList& values) {
  // A sheet without fields yields no rows.
  if (fields_.isEmpty() || !stream_.NextRow(cells_, row_)) return false;
  const int count = static_cast<int>(fields_.size());
  // Example: with three fields, a value at column index 4 raises "a value stands in column 5,
  // right of the 3 named fields."
  for (int i = count; i < static_cast<int>(cells_.size()); ++i)
    if (cells_[i].kind != TCellKind::ckEmpty)
      throw file_.Error(row_, QStringLiteral("a value stands in column %1, right of the %2 named fields.").arg(i + 1).arg(count));
  values.resize(count);
  for (int i = 0; i < count; ++i) {
    // Missing or empty cells give a null value.
    if (i >= static_cast<int>(cells_.size()) || cells_[i].kind == TCellKind::ckEmpty) {
      values[i] = QVariant();
      continue;
    }
    const TCell& c = cells_[i];
    switch (fields_[i].Type) {
      case TmcFieldType::ftFloat:
        // A cell whose kind does not match its column's type is handed over as its text, e.g.
        // "n/a" in a float column arrives as the string "n/a".
        values[i] = c.kind == TCellKind::ckNumber ? c.value : QVariant(TXlsxFile::CellText(c));
        break;
      case TmcFieldType::ftDateTime:
        values[i] = c.kind == TCellKind::ckDate ? c.value : QVariant(TXlsxFile::CellText(c));
        break;
      case TmcFieldType::ftBoolean:
        values[i] = c.kind == TCellKind::ckBool ? c.value : QVariant(TXlsxFile::CellText(c));
        break;
      default:
        values[i] = TXlsxFile::CellText(c);
    }
  }
  return true;
}

}  // namespace

// The workbook parts are read in the constructor, so a damaged workbook raises TDatabaseError
// here, before any table is listed.
std::unique_ptr<TmcForeignFile> OpenXlsxFile(const QString& path) { return std::make_unique<TXlsxFile>(path); }

}  // namespace mc
