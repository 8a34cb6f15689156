// LibreOffice and OpenDocument spreadsheets (.ods): a zip whose content.xml holds every sheet
// (table:table) with its rows and cells, read with the zip part and XML scanner the .xlsx
// reader uses (data/ZipXml.h: no document type declaration, so no entity expands; an unpacked
// part of at most 2 GB). Each sheet is a table "<name>$" whose first row with a value names the
// fields; the kinds of the first data rows decide each field's type (numbers, dates, yes/no,
// else text). Repeated rows and cells (table:number-rows-repeated, -columns-repeated) are
// expanded only where they hold a value: empty runs are skipped whatever their count, and a
// sheet is refused when its values would reach past 1,048,576 rows or 16,384 columns (what
// Calc itself holds), so a small file cannot claim billions of rows.
#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foreign/ForeignData.h"
#include "foreign/ZipXml.h"

namespace mc {

namespace {

constexpr int kTypeGuessRows = 8;
constexpr int kMaxColumns = 16384;
constexpr qint64 kMaxRows = 1048576;
const QString kContent = QStringLiteral("content.xml");

using TOdsCell = TmcSheetCell;

// "2024-01-05" or "2024-01-05T10:30:00(.fff)" as a date and time.
QDateTime OdsDate(const QString& text) {
  const QString t = text.trimmed();
  const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
  if (!d.isValid()) return QDateTime();
  QTime time(0, 0);
  if (t.size() > 11 && t[10] == QLatin1Char('T')) {
    time = QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) return QDateTime();
  }
  return QDateTime(d, time, Qt::UTC);
}

// A quick walk over the raw bytes of content.xml, tag by tag without parsing attributes
// (comments, CDATA sections and processing instructions skipped as the scanner skips them):
// the names of the sheets and the row elements of each (an estimate of its rows for progress).
// A tag longer than 1 MB or a part that ends inside one is damage.
class TOdsRawScan {
 public:
  explicit TOdsRawScan(const QString& path) : part_(path, kContent, path, false) {
    if (!part_.Found()) throw part_.Damaged(QStringLiteral("it holds no content.xml (is it a spreadsheet?)"));
    QByteArray buf;
    qsizetype pos = 0;
    char chunk[64 * 1024];
    bool ended = false;
    auto more = [&]() {
      if (ended) return false;
      if (pos > 0) {
        buf.remove(0, pos);
        pos = 0;
      }
      const int n = part_.ReadRaw(chunk, sizeof chunk);
      if (n <= 0) {
        ended = true;
        return false;
      }
      buf.append(chunk, n);
      return true;
    };
    auto skipPast = [&](const char* seq) {
      for (;;) {
        const qsizetype i = buf.indexOf(seq, pos);
        if (i >= 0) {
          pos = i + static_cast<qsizetype>(std::strlen(seq));
          return;
        }
        const qsizetype keep = std::max<qsizetype>(pos, buf.size() - 16);
        pos = keep;
        if (!more()) throw part_.Damaged(QStringLiteral("the part content.xml ends early (it is truncated)"));
      }
    };
    for (;;) {
      const qsizetype lt = buf.indexOf('<', pos);
      if (lt < 0) {
        pos = buf.size();
        if (!more()) break;
        continue;
      }
      pos = lt;
      while (buf.size() - pos < 9 && more()) {
      }
      const QByteArrayView at = QByteArrayView(buf).sliced(pos);
      if (at.startsWith("<!--")) {
        skipPast("-->");
        continue;
      }
      if (at.startsWith("<![CDATA[")) {
        skipPast("]]>");
        continue;
      }
      if (at.startsWith("<?")) {
        skipPast("?>");
        continue;
      }
      if (at.startsWith("<!"))
        throw part_.Damaged(QStringLiteral("the part content.xml is not well-formed XML (a document type declaration is "
                                           "not allowed)"));
      // The tag's end, outside quoted values.
      qsizetype i = pos + 1;
      char quote = 0;
      for (;;) {
        if (i >= buf.size()) {
          const qsizetype offset = i - pos;
          if (offset > (1 << 20)) throw part_.Damaged(QStringLiteral("the part content.xml holds a tag that is too long"));
          if (!more()) throw part_.Damaged(QStringLiteral("the part content.xml ends early (it is truncated)"));
          i = pos + offset;
          continue;
        }
        const char c = buf[i];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
        ++i;
      }
      Tag(QByteArrayView(buf.constData() + pos + 1, i - pos - 1));
      pos = i + 1;
    }
  }
  const QStringList& Names() const { return names_; }
  const QList<qint64>& Rows() const { return rows_; }

 private:
  void Tag(QByteArrayView tag) {
    if (tag.startsWith('/') || tag.startsWith('!')) return;
    qsizetype n = 0;
    while (n < tag.size() && tag[n] != ' ' && tag[n] != '\t' && tag[n] != '\r' && tag[n] != '\n' && tag[n] != '/') ++n;
    QByteArrayView name = tag.first(n);
    const qsizetype colon = name.lastIndexOf(':');
    if (colon >= 0) name = name.sliced(colon + 1);
    if (name == "table") {
      if (names_.size() >= 4096) throw part_.Damaged(QStringLiteral("it names too many sheets"));
      names_ << NameOf(tag.sliced(n));
      rows_ << 0;
    } else if (name == "table-row" && !rows_.isEmpty()) {
      ++rows_.last();
    }
  }
  // The value of the attribute "name" (any prefix), its entities decoded.
  QString NameOf(QByteArrayView attributes) const {
    for (qsizetype at = attributes.indexOf("name="); at >= 0; at = attributes.indexOf("name=", at + 5)) {
      if (at > 0 && attributes[at - 1] != ':' && attributes[at - 1] != ' ' && attributes[at - 1] != '\t' &&
          attributes[at - 1] != '\n' && attributes[at - 1] != '\r')
        continue;
      if (at + 5 >= attributes.size()) break;
      const char quote = attributes[at + 5];
      if (quote != '"' && quote != '\'') break;
      const qsizetype end = attributes.indexOf(quote, at + 6);
      if (end < 0) break;
      QString v = QString::fromUtf8(attributes.sliced(at + 6, end - at - 6));
      v.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
      v.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"));
      v.replace(QLatin1String("&amp;"), QLatin1String("&"));
      return v;
    }
    return QString();
  }

  TZipPart part_;
  QList<qint64> rows_;
  QStringList names_;
};

// The rows of one sheet, straight from content.xml.
class TOdsSheet {
 public:
  // Positions the reader at the sheet (0-based index) of content.xml.
  TOdsSheet(const QString& path, int sheet) : part_(path, kContent, path, false), xml_(part_) {
    if (!part_.Found()) throw part_.Damaged(QStringLiteral("it holds no content.xml"));
    int seen = 0;
    for (;;) {
      const auto k = xml_.Next();
      if (k == TXmlScanner::xkEnd0) throw part_.Damaged(QStringLiteral("the sheet %1 is missing").arg(sheet + 1));
      if ((k == TXmlScanner::xkStart || k == TXmlScanner::xkEmpty) && xml_.Is("table")) {
        if (seen++ == sheet) {
          ended_ = k == TXmlScanner::xkEmpty;
          return;
        }
        xml_.Skip(k == TXmlScanner::xkEmpty);
      }
    }
  }

  // The next row with a value (cells by column); false at the end of the sheet.
  bool NextRow(std::vector<TOdsCell>& cells, qint64& rowNumber) {
    for (;;) {
      if (repeatLeft_ > 0) {
        --repeatLeft_;
        ++row_;
        cells = repeated_;
        rowNumber = row_;
        return true;
      }
      if (ended_) return false;
      const auto k = xml_.Next();
      if (k == TXmlScanner::xkEnd0) throw part_.Damaged(QStringLiteral("content.xml ends inside a sheet"));
      if (k == TXmlScanner::xkEnd) {
        if (xml_.Is("table")) ended_ = true;
        continue;
      }
      const bool empty = k == TXmlScanner::xkEmpty;
      if (xml_.Is("table-row")) {
        const qint64 repeat = Repeat("number-rows-repeated");
        ReadRow(empty, cells);
        if (cells.empty()) {
          // Empty rows, however many, are skipped.
          row_ = std::min(row_ + repeat, kMaxRows + 1);
          continue;
        }
        if (row_ + repeat > kMaxRows)
          throw part_.Damaged(QStringLiteral("a sheet reaches past row %1").arg(kMaxRows));
        ++row_;
        rowNumber = row_;
        if (repeat > 1) {
          repeated_ = cells;
          repeatLeft_ = repeat - 1;
        }
        return true;
      }
      // Columns, header-row groups and row groups hold the rows; other elements are skipped.
      if (!xml_.Is("table-header-rows") && !xml_.Is("table-row-group") && !xml_.Is("table-rows")) xml_.Skip(empty);
    }
  }

  TZipPart& Part() { return part_; }

 private:
  qint64 Repeat(const char* attribute) const {
    const QByteArray text = xml_.AttributeBytes(attribute);
    if (text.isEmpty()) return 1;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < 1) throw part_.Damaged(QStringLiteral("a repeat count is not a positive number"));
    return n;
  }

  void ReadRow(bool emptyTag, std::vector<TOdsCell>& cells) {
    cells.clear();
    if (emptyTag) return;
    qint64 column = 0;
    for (;;) {
      const auto k = xml_.Next();
      if (k == TXmlScanner::xkEnd0) throw part_.Damaged(QStringLiteral("content.xml ends inside a row"));
      if (k == TXmlScanner::xkEnd) return;  // </table:table-row>
      const bool empty = k == TXmlScanner::xkEmpty;
      if (!xml_.Is("table-cell") && !xml_.Is("covered-table-cell")) {
        xml_.Skip(empty);
        continue;
      }
      const qint64 repeat = Repeat("number-columns-repeated");
      const TOdsCell cell = ReadCell(empty);
      if (cell.kind == TmcCellKind::ckEmpty) {
        column = std::min<qint64>(column + repeat, kMaxColumns + 1);
        continue;
      }
      if (column + repeat > kMaxColumns)
        throw part_.Damaged(QStringLiteral("a row reaches past column %1").arg(kMaxColumns));
      cells.resize(static_cast<size_t>(column + repeat));
      for (qint64 i = 0; i < repeat; ++i) cells[static_cast<size_t>(column + i)] = cell;
      column += repeat;
    }
  }

  TOdsCell ReadCell(bool emptyTag) {
    TOdsCell cell;
    const QByteArray type = xml_.AttributeBytes("value-type");
    QByteArray value;
    if (type == "float" || type == "percentage" || type == "currency") {
      value = xml_.AttributeBytes("value");
    } else if (type == "date") {
      value = xml_.AttributeBytes("date-value");
    } else if (type == "boolean") {
      value = xml_.AttributeBytes("boolean-value");
    }
    const QByteArray stringValue = type.isEmpty() || type == "string" ? xml_.AttributeBytes("string-value") : QByteArray();
    // The shown text: its paragraphs, one per line.
    QByteArray text;
    bool paragraphs = false;
    if (!emptyTag) {
      for (;;) {
        const auto k = xml_.Next();
        if (k == TXmlScanner::xkEnd0) throw part_.Damaged(QStringLiteral("content.xml ends inside a cell"));
        if (k == TXmlScanner::xkEnd) break;  // </table:table-cell>
        const bool empty = k == TXmlScanner::xkEmpty;
        if (xml_.Is("p")) {
          if (paragraphs) text += '\n';
          paragraphs = true;
          text += xml_.TextBytes(empty);
          if (text.size() > kMaxForeignValueBytes) throw part_.Damaged(QStringLiteral("a value is too long"));
        } else {
          xml_.Skip(empty);
        }
      }
    }
    if (type == "float" || type == "percentage" || type == "currency") {
      bool ok = false;
      const double d = value.toDouble(&ok);
      if (ok && std::isfinite(d)) {
        cell.kind = TmcCellKind::ckNumber;
        cell.value = d;
        return cell;
      }
    } else if (type == "date") {
      const QDateTime dt = OdsDate(QString::fromLatin1(value));
      if (dt.isValid()) {
        cell.kind = TmcCellKind::ckDate;
        cell.value = dt;
        return cell;
      }
    } else if (type == "boolean") {
      cell.kind = TmcCellKind::ckBool;
      cell.value = value == "true";
      return cell;
    }
    const QByteArray shown = !stringValue.isEmpty() ? stringValue : text;
    if (shown.isEmpty()) return cell;
    cell.kind = TmcCellKind::ckText;
    cell.value = QString::fromUtf8(shown);
    return cell;
  }

  TZipPart part_;
  TXmlScanner xml_;
  bool ended_ = false;
  qint64 row_ = 0;
  std::vector<TOdsCell> repeated_;
  qint64 repeatLeft_ = 0;
};

class TOdsFile;

class TOdsRows : public TmcRowReader {
 public:
  TOdsRows(const TOdsFile& file, int sheet, const QList<TmcFieldDef>& fields);
  bool Next(QVariantList& values) override;
  qint64 Row() const override { return row_; }

 private:
  const TOdsFile& file_;
  TOdsSheet sheet_;
  QList<TmcFieldDef> fields_;
  std::vector<TOdsCell> cells_;
  qint64 row_ = 0;
};

class TOdsFile : public TmcForeignFile {
 public:
  explicit TOdsFile(const QString& path) : TmcForeignFile(path) {
    CheckZipDirectory(path);
    const TOdsRawScan scan(path);
    for (const QString& n : scan.Names()) names_ << (n.isEmpty() ? QStringLiteral("Sheet%1").arg(names_.size() + 1) : n);
    names_ = UniqueFieldNames(names_);
    rowElements_ = scan.Rows();
  }

  QStringList TableNames() override {
    QStringList out;
    for (const QString& n : names_) out << n + QLatin1Char('$');
    return out;
  }

  QList<TmcFieldDef> Fields(const QString& table) override {
    const int sheet = Sheet(table);
    auto it = fields_.find(sheet);
    if (it != fields_.end()) return *it;
    TOdsSheet stream(FileName(), sheet);
    std::vector<TOdsCell> cells;
    qint64 row = 0;
    QList<TmcFieldDef> fields;
    if (stream.NextRow(cells, row)) {
      if (static_cast<int>(cells.size()) > kMaxForeignFields)
        throw RowError(row, QStringLiteral("the header names %1 fields; at most %2 are allowed.")
                                .arg(cells.size())
                                .arg(kMaxForeignFields));
      // The kinds of the first data rows decide each column's type.
      TmcSheetFields guess(cells);
      for (int n = 0; n < kTypeGuessRows && stream.NextRow(cells, row); ++n) guess.See(cells);
      fields = guess.Fields();
    }
    fields_.insert(sheet, fields);
    return fields;
  }

  std::unique_ptr<TmcRowReader> Rows(const QString& table) override {
    const int sheet = Sheet(table);
    return std::make_unique<TOdsRows>(*this, sheet, Fields(table));
  }

  // An estimate for progress: the sheet's row elements less the header (a run of repeated
  // rows counts once, an empty row too).
  qint64 RecordCount(const QString& table) override { return std::max<qint64>(0, rowElements_.value(Sheet(table)) - 1); }

  TDatabaseError Error(qint64 row, const QString& what) const { return RowError(row, what); }

 private:
  int Sheet(const QString& table) const {
    QString name = table;
    if (name.endsWith(QLatin1Char('$'))) name.chop(1);
    for (int i = 0; i < names_.size(); ++i)
      if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    throw FileError(QStringLiteral("there is no sheet %1.").arg(table));
  }

  QStringList names_;
  QList<qint64> rowElements_;  // of each sheet, counted when the file was opened
  QHash<int, QList<TmcFieldDef>> fields_;
};

TOdsRows::TOdsRows(const TOdsFile& file, int sheet, const QList<TmcFieldDef>& fields)
    : file_(file), sheet_(file.FileName(), sheet), fields_(fields) {
  // The header row.
  if (!fields_.isEmpty()) sheet_.NextRow(cells_, row_);
}

bool TOdsRows::Next(QVariantList& values) {
  if (fields_.isEmpty() || !sheet_.NextRow(cells_, row_)) return false;
  if (const int stray = SpreadsheetRowValues(cells_, fields_, values))
    throw file_.Error(row_, QStringLiteral("a value stands in column %1, right of the %2 named fields.")
                                .arg(stray)
                                .arg(fields_.size()));
  return true;
}

}  // namespace

std::unique_ptr<TmcForeignFile> OpenOdsFile(const QString& path) { return std::make_unique<TOdsFile>(path); }

}  // namespace mc
