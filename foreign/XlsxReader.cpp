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

namespace mc {

namespace {

constexpr int kTypeGuessRows = 8;   // data rows that decide a column's kind
constexpr int kMaxColumn = 16384;  // column XFD
// The fewest bytes of a sheet's cell that uses a shared string ('<c t="s"><v>0</v></c>').
constexpr qint64 kSharedCellBytes = 20;
// All shared strings together (in UTF-16, twice as many bytes).
constexpr qint64 kMaxSharedStringCharacters = qint64(256) << 20;

// minizip reads the zip through these: the file mapped into memory instead of stdio. minizip
// seeks before nearly every small read (it walks an entry's extra field four bytes at a time),
// and through stdio each of those seeks costs system calls: a 600 KB workbook whose entries
// carried 60 KB extra fields took 1.8 s to open, mapped it takes milliseconds.
struct TMappedZip {
  QFile file;
  QByteArray copy;  // when the file cannot be mapped
  const uchar* data = nullptr;
  quint64 size = 0;
  quint64 pos = 0;
};

voidpf ZCALLBACK MappedOpen(voidpf, const void* name, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  auto zip = std::make_unique<TMappedZip>();
  zip->file.setFileName(QFile::decodeName(static_cast<const char*>(name)));
  if (!zip->file.open(QIODevice::ReadOnly)) return nullptr;
  zip->size = static_cast<quint64>(zip->file.size());
  if (zip->size > 0) {
    zip->data = zip->file.map(0, zip->file.size());
    if (!zip->data) {
      zip->copy = zip->file.readAll();
      if (static_cast<quint64>(zip->copy.size()) != zip->size) return nullptr;
      zip->data = reinterpret_cast<const uchar*>(zip->copy.constData());
    }
  }
  return zip.release();
}

uLong ZCALLBACK MappedRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* zip = static_cast<TMappedZip*>(stream);
  if (zip->pos >= zip->size) return 0;
  const quint64 n = std::min<quint64>(size, zip->size - zip->pos);
  std::memcpy(buf, zip->data + zip->pos, n);
  zip->pos += n;
  return static_cast<uLong>(n);
}

uLong ZCALLBACK MappedWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK MappedTell(voidpf, voidpf stream) { return static_cast<TMappedZip*>(stream)->pos; }

long ZCALLBACK MappedSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* zip = static_cast<TMappedZip*>(stream);
  quint64 base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = zip->pos;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = zip->size;
      break;
    default:
      return -1;
  }
  // Like fseek: a position past the end is allowed (reads there return nothing).
  if (offset > std::numeric_limits<quint64>::max() - base) return -1;
  zip->pos = base + offset;
  return 0;
}

int ZCALLBACK MappedClose(voidpf, voidpf stream) {
  delete static_cast<TMappedZip*>(stream);
  return 0;
}

int ZCALLBACK MappedError(voidpf, voidpf) { return 0; }

unzFile OpenMappedZip(const QString& path) {
  zlib_filefunc64_def functions{};
  functions.zopen64_file = MappedOpen;
  functions.zread_file = MappedRead;
  functions.zwrite_file = MappedWrite;
  functions.ztell64_file = MappedTell;
  functions.zseek64_file = MappedSeek;
  functions.zclose_file = MappedClose;
  functions.zerror_file = MappedError;
  functions.opaque = nullptr;
  return unzOpen2_64(QFile::encodeName(path).constData(), &functions);
}

// One part of the zip, fed to an XML reader as it is unpacked.
class TZipPart {
 public:
  TZipPart(const QString& zipPath, const QString& part, const QString& fileName, bool namespaces = true)
      : fileName_(QFileInfo(fileName).fileName()), part_(part) {
    xml_.setNamespaceProcessing(namespaces);
    zip_ = OpenMappedZip(zipPath);
    if (!zip_) throw Damaged(QStringLiteral("it is not a zip archive"));
    if (unzLocateFile(zip_, part.toUtf8().constData(), 2) != UNZ_OK) {
      found_ = false;
      return;
    }
    if (unzOpenCurrentFile(zip_) != UNZ_OK) {
      // The destructor does not run for a constructor that throws: close here.
      unzClose(zip_);
      zip_ = nullptr;
      throw Damaged(QStringLiteral("the part %1 cannot be unpacked").arg(part));
    }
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
  // The size the zip directory gives the part unpacked (0 when it is not there).
  qint64 StatedSize() const {
    if (!open_) return 0;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return 0;
    return static_cast<qint64>(std::min<ZPOS64_T>(info.uncompressed_size, ZPOS64_T(kMaxForeignXmlBytes)));
  }
  QXmlStreamReader& Xml() { return xml_; }

  // The next token, unpacking more of the part when the reader needs it. Malformed XML and
  // zip damage raise TDatabaseError.
  QXmlStreamReader::TokenType Next() {
    for (;;) {
      const QXmlStreamReader::TokenType t = xml_.readNext();
      if (t == QXmlStreamReader::Invalid) {
        if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError && !ended_) {
          Feed();
          continue;
        }
        if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError)
          throw Damaged(QStringLiteral("the part %1 ends early (it is truncated)").arg(part_));
        throw Damaged(QStringLiteral("the part %1 is not well-formed XML (%2)").arg(part_, xml_.errorString()));
      }
      return t;
    }
  }

  // Text of the current element up to its end (nested elements included).
  QString ElementText() {
    QString text;
    int depth = 1;
    while (depth > 0) {
      const auto t = Next();
      if (t == QXmlStreamReader::StartElement) ++depth;
      if (t == QXmlStreamReader::EndElement) --depth;
      if (t == QXmlStreamReader::Characters) {
        text += xml_.text();
        if (text.size() > kMaxForeignValueBytes) throw Damaged(QStringLiteral("a value is too long"));
      }
      if (t == QXmlStreamReader::EndDocument) throw Damaged(QStringLiteral("the part %1 ends early").arg(part_));
    }
    return text;
  }

  // Reads the next unpacked bytes of the part; 0 at its end (checksum checked).
  int ReadRaw(char* buffer, int size) {
    if (ended_ || !open_) return 0;
    const int n = unzReadCurrentFile(zip_, buffer, static_cast<unsigned>(size));
    if (n < 0) throw Damaged(QStringLiteral("the part %1 cannot be unpacked (zip error %2)").arg(part_).arg(n));
    if (n == 0) {
      ended_ = true;
      const int rc = unzCloseCurrentFile(zip_);
      open_ = false;
      if (rc == UNZ_CRCERROR) throw Damaged(QStringLiteral("the part %1 fails its checksum").arg(part_));
      return 0;
    }
    total_ += n;
    if (total_ > kMaxForeignXmlBytes) throw Damaged(QStringLiteral("the part %1 unpacks to more than 2 GB").arg(part_));
    return n;
  }
  const QString& PartName() const { return part_; }

  // Counts the row elements of the rest of the part from its raw bytes (no XML parsing).
  qint64 CountRowTags() {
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
      for (qsizetype i = chunk.indexOf("row"); i >= 0; i = chunk.indexOf("row", i + 3)) {
        if (i == 0 || i + 3 >= chunk.size()) continue;
        const char before = chunk[i - 1];
        const char after = chunk[i + 3];
        if ((before == '<' || before == ':') && (after == ' ' || after == '>' || after == '/')) ++rows;
      }
      carry = chunk.right(4);
    }
    return rows;
  }

  TDatabaseError Damaged(const QString& what) const {
    return TDatabaseError(QStringLiteral("%1: the workbook is damaged: %2.").arg(fileName_, what));
  }

 private:
  void Feed() {
    char buffer[64 * 1024];
    const int n = unzReadCurrentFile(zip_, buffer, sizeof buffer);
    if (n < 0) throw Damaged(QStringLiteral("the part %1 cannot be unpacked (zip error %2)").arg(part_).arg(n));
    if (n == 0) {
      ended_ = true;
      const int rc = unzCloseCurrentFile(zip_);
      open_ = false;
      if (rc == UNZ_CRCERROR) throw Damaged(QStringLiteral("the part %1 fails its checksum").arg(part_));
      return;
    }
    total_ += n;
    if (total_ > kMaxForeignXmlBytes) throw Damaged(QStringLiteral("the part %1 unpacks to more than 2 GB").arg(part_));
    xml_.addData(QByteArray(buffer, n));
  }

  QString fileName_;
  QString part_;
  unzFile zip_ = nullptr;
  bool open_ = false;
  bool found_ = false;
  bool ended_ = false;
  qint64 total_ = 0;
  QXmlStreamReader xml_;
};


// A small pull parser of the XML of sheets and shared strings, straight over the unpacked
// bytes: start, end and empty element tags with their names (without prefix) and
// attributes, and the text between tags with the five entities and character references
// decoded. Comments, processing instructions and CDATA sections are understood; a document
// type declaration is refused. Tags must nest; damage raises the part's TDatabaseError.
class TXmlScanner {
 public:
  enum TKind { xkStart, xkEnd, xkEmpty, xkEnd0 };
  explicit TXmlScanner(TZipPart& part) : part_(part) {}

  // The next tag (text before it is skipped). xkEnd0 at the end of the part.
  TKind Next() {
    for (;;) {
      const qsizetype lt = Find('<', kMaxForeignValueBytes);
      if (lt < 0) {
        if (!stack_.empty()) throw Ends();
        return xkEnd0;
      }
      pos_ = lt;
      if (!Ensure(2)) throw Ends();
      const char c = buf_[pos_ + 1];
      if (c == '?') {
        SkipPast("?>");
        continue;
      }
      if (c == '!') {
        if (!Ensure(9)) throw Ends();
        if (Starts("<!--")) {
          SkipPast("-->");
          continue;
        }
        if (Starts("<![CDATA[")) {
          SkipPast("]]>");
          continue;
        }
        throw Bad(QStringLiteral("a document type declaration is not allowed"));
      }
      return ReadTag();
    }
  }

  QByteArrayView Name() const { return QByteArrayView(name_); }
  bool Is(const char* local) const { return name_ == local; }
  // An attribute's value by name without prefix; empty when absent.
  QString Attribute(const char* local) const { return QString::fromUtf8(AttributeBytes(local)); }
  QByteArray AttributeBytes(const char* local) const {
    const QByteArray key(local);
    qsizetype i = 0;
    const qsizetype n = attrs_.size();
    while (i < n) {
      while (i < n && IsSpace(attrs_[i])) ++i;
      const qsizetype nameStart = i;
      while (i < n && attrs_[i] != '=' && !IsSpace(attrs_[i])) ++i;
      QByteArrayView name(attrs_.constData() + nameStart, i - nameStart);
      const qsizetype colon = name.lastIndexOf(':');
      if (colon >= 0) name = name.sliced(colon + 1);
      while (i < n && IsSpace(attrs_[i])) ++i;
      if (i >= n || attrs_[i] != '=') {
        if (nameStart == i) break;
        throw Bad(QStringLiteral("an attribute has no value"));
      }
      ++i;
      while (i < n && IsSpace(attrs_[i])) ++i;
      if (i >= n || (attrs_[i] != '"' && attrs_[i] != '\'')) throw Bad(QStringLiteral("an attribute value is not quoted"));
      const char quote = attrs_[i++];
      const qsizetype end = attrs_.indexOf(quote, i);
      if (end < 0) throw Bad(QStringLiteral("an attribute value is not closed"));
      if (name == key) return Decode(QByteArrayView(attrs_.constData() + i, end - i));
      i = end + 1;
    }
    return QByteArray();
  }

  // The text of the current start element up to its end tag (text of nested elements
  // included); after an empty element tag, empty.
  QString Text(bool emptyTag) { return QString::fromUtf8(TextBytes(emptyTag)); }
  QByteArray TextBytes(bool emptyTag) {
    if (emptyTag) return QByteArray();
    QByteArray text;
    const size_t depth = stack_.size();
    for (;;) {
      const qsizetype lt = Find('<', kMaxForeignValueBytes);
      if (lt < 0) throw Ends();
      text += Decode(QByteArrayView(buf_.constData() + pos_, lt - pos_));
      if (text.size() > kMaxForeignValueBytes) throw part_.Damaged(QStringLiteral("a value is too long"));
      pos_ = lt;
      if (!Ensure(9)) throw Ends();
      if (Starts("<![CDATA[")) {
        const qsizetype end = FindSeq("]]>", kMaxForeignValueBytes);
        if (end < 0) throw Ends();
        text.append(buf_.constData() + pos_ + 9, end - pos_ - 9);
        pos_ = end + 3;
        continue;
      }
      const TKind k = Next();
      if (k == xkEnd && stack_.size() < depth) break;
    }
    return text;
  }

  // Skips the rest of the current element (after a start tag).
  void Skip(bool emptyTag) {
    if (emptyTag) return;
    const size_t depth = stack_.size();
    while (stack_.size() >= depth)
      if (Next() == xkEnd0) throw Ends();
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  TDatabaseError Bad(const QString& what) const {
    return part_.Damaged(QStringLiteral("the part %1 is not well-formed XML (%2)").arg(part_.PartName(), what));
  }
  TDatabaseError Ends() const {
    return part_.Damaged(QStringLiteral("the part %1 ends early (it is truncated)").arg(part_.PartName()));
  }

  // At least n bytes from pos_ in the buffer; false when the part ends first.
  bool Ensure(qsizetype n) {
    while (buf_.size() - pos_ < n)
      if (!Load()) return false;
    return true;
  }
  bool Load() {
    if (pos_ > 0 && pos_ >= buf_.size() / 2) {
      buf_.remove(0, pos_);
      pos_ = 0;
    }
    char chunk[64 * 1024];
    const int n = part_.ReadRaw(chunk, sizeof chunk);
    if (n <= 0) return false;
    buf_.append(chunk, n);
    return true;
  }
  // Position of c at or after pos_ (loading more, at most limit bytes ahead); -1 at the end.
  qsizetype Find(char c, qsizetype limit) {
    qsizetype from = pos_;
    for (;;) {
      const qsizetype i = buf_.indexOf(c, from);
      if (i >= 0) return i;
      from = buf_.size();
      if (from - pos_ > limit) throw part_.Damaged(QStringLiteral("a value is too long"));
      const qsizetype keep = from - pos_;
      if (!Load()) return -1;
      from = pos_ + keep;
    }
  }
  qsizetype FindSeq(const char* seq, qsizetype limit) {
    const qsizetype len = static_cast<qsizetype>(strlen(seq));
    qsizetype from = pos_;
    for (;;) {
      const qsizetype i = buf_.indexOf(seq, from);
      if (i >= 0) return i;
      const qsizetype keep = std::max<qsizetype>(0, buf_.size() - pos_ - len);
      if (buf_.size() - pos_ > limit) throw part_.Damaged(QStringLiteral("a value is too long"));
      if (!Load()) return -1;
      from = pos_ + keep;
    }
  }
  bool Starts(const char* s) const { return QByteArrayView(buf_).sliced(pos_).startsWith(s); }
  void SkipPast(const char* seq) {
    const qsizetype i = FindSeq(seq, kMaxForeignValueBytes);
    if (i < 0) throw Ends();
    pos_ = i + static_cast<qsizetype>(strlen(seq));
  }

  TKind ReadTag() {
    // pos_ at '<'; find the closing '>' outside quoted values.
    qsizetype i = pos_ + 1;
    char quote = 0;
    for (;;) {
      if (i >= buf_.size()) {
        const qsizetype offset = i - pos_;
        if (offset > (1 << 20)) throw Bad(QStringLiteral("a tag is too long"));
        if (!Load()) throw Ends();
        i = pos_ + offset;
        continue;
      }
      const char c = buf_[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      } else if (c == '<') {
        throw Bad(QStringLiteral("a tag holds \"<\""));
      }
      ++i;
    }
    QByteArrayView tag(buf_.constData() + pos_ + 1, i - pos_ - 1);
    pos_ = i + 1;
    TKind kind = xkStart;
    if (tag.startsWith('/')) {
      kind = xkEnd;
      tag = tag.sliced(1);
    } else if (tag.endsWith('/')) {
      kind = xkEmpty;
      tag = tag.chopped(1);
    }
    qsizetype n = 0;
    while (n < tag.size() && !IsSpace(tag[n])) ++n;
    QByteArrayView qualified = tag.first(n);
    if (qualified.isEmpty()) throw Bad(QStringLiteral("a tag has no name"));
    const qsizetype colon = qualified.lastIndexOf(':');
    // Names and attributes are copied into buffers that keep their capacity: a sheet has
    // millions of tags, and an allocation per tag was a fifth of the reading time.
    Assign(name_, colon >= 0 ? qualified.sliced(colon + 1) : qualified);
    if (kind == xkEnd) {
      if (stack_.empty() || Open(stack_.size() - 1) != qualified)
        throw Bad(QStringLiteral("the end tag %1 does not match").arg(QString::fromUtf8(qualified)));
      names_.truncate(stack_.back());
      stack_.pop_back();
      attrs_.truncate(0);
    } else {
      Assign(attrs_, tag.sliced(n));
      if (kind == xkStart) {
        if (stack_.size() > 256) throw Bad(QStringLiteral("elements nest too deeply"));
        stack_.push_back(names_.size());
        names_.append(qualified.data(), qualified.size());
      }
    }
    return kind;
  }

  static void Assign(QByteArray& to, QByteArrayView from) {
    to.resize(from.size());
    if (!from.isEmpty()) memcpy(to.data(), from.data(), from.size());
  }
  // The qualified name of the open element at level i.
  QByteArrayView Open(size_t i) const {
    const qsizetype start = stack_[i];
    const qsizetype end = i + 1 < stack_.size() ? stack_[i + 1] : names_.size();
    return QByteArrayView(names_.constData() + start, end - start);
  }

  QByteArray Decode(QByteArrayView raw) const {
    if (!raw.contains('&')) return raw.toByteArray();
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      const qsizetype semi = raw.indexOf(';', i);
      if (semi < 0 || semi - i > 12) throw Bad(QStringLiteral("an entity is not closed"));
      const QByteArrayView e = raw.sliced(i + 1, semi - i - 1);
      if (e == "lt") out += '<';
      else if (e == "gt") out += '>';
      else if (e == "amp") out += '&';
      else if (e == "quot") out += '"';
      else if (e == "apos") out += '\'';
      else if (e.startsWith('#')) {
        bool ok = false;
        const uint code = e.startsWith("#x") ? e.sliced(2).toByteArray().toUInt(&ok, 16) : e.sliced(1).toByteArray().toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
          throw Bad(QStringLiteral("a character reference is not valid"));
        const char32_t c = code;
        out += QString::fromUcs4(&c, 1).toUtf8();
      } else {
        throw Bad(QStringLiteral("the entity &%1; is not known").arg(QString::fromUtf8(e)));
      }
      i = semi;
    }
    return out;
  }

  TZipPart& part_;
  QByteArray buf_;
  qsizetype pos_ = 0;
  QByteArray name_;
  QByteArray attrs_;
  QByteArray names_;           // qualified names of the open elements, one after another
  std::vector<qsizetype> stack_;  // where each open element's name starts in names_
};

// A name without its prefix.
QStringView Local(QStringView n) {
  const auto colon = n.indexOf(u':');
  return colon < 0 ? n : n.mid(colon + 1);
}

// The value of an attribute named without its prefix (with or without namespace processing).
QString Attribute(const QXmlStreamAttributes& attributes, QStringView name) {
  for (const QXmlStreamAttribute& a : attributes)
    if (Local(a.qualifiedName()) == name) return a.value().toString();
  return {};
}
QString Attribute(const QXmlStreamReader& xml, QStringView name) { return Attribute(xml.attributes(), name); }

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
    if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;
      continue;
    }
    if (c == u'[') {
      const int end = code.indexOf(u']', i);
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
  if (plain.contains(QLatin1String("general"))) return false;
  for (QChar c : plain)
    if (c == u'y' || c == u'd' || c == u'h' || c == u's' || c == u'm' || c == u'e' || c == u'g') return true;
  return false;
}

bool IsBuiltinDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Column number (0-based) of a cell reference such as "AB12"; -1 when it is not one.
int ColumnOfReference(QStringView ref) {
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
  if (letters == 0 || col > kMaxColumn) return -1;
  return col - 1;
}

struct TWorkbook {
  QStringList sheetNames;
  QStringList sheetParts;
  QStringList sharedStrings;
  QSet<int> dateStyles;  // cell format indexes whose number format shows a date
};

// A raw cell: its kind and text.
enum class TCellKind { ckEmpty, ckNumber, ckDate, ckText, ckBool };

struct TCell {
  TCellKind kind = TCellKind::ckEmpty;
  QVariant value;
};

class TXlsxFile;

// Reads the rows of a sheet: the first row is the header.
class TSheetStream {
 public:
  TSheetStream(const TXlsxFile& file, const TWorkbook& book, const QString& part);
  // The next row with at least one value (cells by column). False at the end.
  bool NextRow(std::vector<TCell>& cells, qint64& rowNumber);

 private:
  TCell ReadCell(qint64 row, bool emptyTag);
  const TWorkbook& book_;
  TZipPart part_;
  TXmlScanner xml_;
  qint64 lastRow_ = 0;
  bool inData_ = false;
  bool done_ = false;
};

class TXlsxRows : public TmcRowReader {
 public:
  TXlsxRows(const TXlsxFile& file, const TWorkbook& book, const QString& part, const QList<TmcFieldDef>& fields);
  bool Next(QVariantList& values) override;
  qint64 Row() const override { return row_; }

 private:
  const TXlsxFile& file_;
  TSheetStream stream_;
  QList<TmcFieldDef> fields_;
  std::vector<TCell> cells_;
  qint64 row_ = 0;
};

class TXlsxFile : public TmcForeignFile {
 public:
  explicit TXlsxFile(const QString& path) : TmcForeignFile(path) {
    CheckZipDirectory();
    ReadWorkbook();
    ReadStyles();
    ReadSharedStrings();
  }

  QStringList TableNames() override {
    QStringList names;
    for (const QString& n : book_.sheetNames) names << n + QLatin1Char('$');
    return names;
  }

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
    const int sheet = Sheet(table);
    {
      // Most writers state the used range near the top (<dimension ref="A1:H100001"/>):
      // reading it spares unpacking the whole sheet once more.
      TZipPart part(FileName(), book_.sheetParts[sheet], FileName(), false);
      if (!part.Found()) throw part.Damaged(QStringLiteral("the sheet part %1 is missing").arg(book_.sheetParts[sheet]));
      QByteArray head(8192, '\0');
      int got = 0;
      while (got < head.size()) {
        const int n = part.ReadRaw(head.data() + got, static_cast<int>(head.size()) - got);
        if (n <= 0) break;
        got += n;
      }
      head.truncate(got);
      const qint64 rows = DimensionRows(head);
      if (rows >= 0) return std::max<qint64>(0, rows - 1);
    }
    TZipPart part(FileName(), book_.sheetParts[sheet], FileName(), false);
    return std::max<qint64>(0, part.CountRowTags() - 1);
  }

  // The rows of the range a sheet's dimension element states before its data; -1 when the
  // head holds none.
  static qint64 DimensionRows(const QByteArray& head) {
    const qsizetype data = head.indexOf("sheetData");
    qsizetype at = head.indexOf("dimension ");
    if (at < 0 || (data >= 0 && at > data)) return -1;
    at = head.indexOf("ref=", at);
    if (at < 0 || at + 5 >= head.size()) return -1;
    const char quote = head[at + 4];
    const qsizetype end = head.indexOf(quote, at + 5);
    if (end < 0) return -1;
    const QByteArray ref = head.mid(at + 5, end - at - 5);
    auto rowOf = [](const QByteArray& cell) -> qint64 {
      qsizetype i = 0;
      while (i < cell.size() && (cell[i] < '0' || cell[i] > '9')) ++i;
      bool ok = false;
      const qint64 r = cell.mid(i).toLongLong(&ok);
      return ok && r >= 1 && r <= 1048576 ? r : -1;
    };
    const qsizetype colon = ref.indexOf(':');
    const qint64 first = rowOf(colon < 0 ? ref : ref.left(colon));
    const qint64 last = colon < 0 ? first : rowOf(ref.mid(colon + 1));
    if (first < 0 || last < first) return -1;
    return last - first + 1;
  }

  std::unique_ptr<TmcRowReader> Rows(const QString& table) override {
    const int sheet = Sheet(table);
    Fields(table);
    return std::make_unique<TXlsxRows>(*this, book_, book_.sheetParts[sheet], fields_[sheet]);
  }

  // The text of a cell (for names and text columns).
  static QString CellText(const TCell& c) {
    switch (c.kind) {
      case TCellKind::ckEmpty:
        return QString();
      case TCellKind::ckNumber:
        return SpreadsheetNumberText(c.value.toDouble());
      case TCellKind::ckDate:
        return SpreadsheetDateText(c.value.toDateTime());
      case TCellKind::ckBool:
        return c.value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
      case TCellKind::ckText:
        return c.value.toString();
    }
    return QString();
  }

  TDatabaseError Error(qint64 row, const QString& what) const { return RowError(row, what); }

 private:
  int Sheet(const QString& table) const {
    QString name = table;
    if (name.endsWith(QLatin1Char('$'))) name.chop(1);
    for (int i = 0; i < book_.sheetNames.size(); ++i)
      if (book_.sheetNames[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    throw FileError(QStringLiteral("there is no sheet %1.").arg(table));
  }

  // minizip walks the zip's central directory by the lengths each entry gives and steps
  // through an entry's extra field four bytes at a time, reading past the end of the file
  // when the field claims more than is there: 64 KB of claimed extra field cost some 50,000
  // system calls each time an entry is looked at, and every part opened looks at them again.
  // So the directory is walked once here: every entry must lie whole inside it.
  void CheckZipDirectory() const {
    QFile file(FileName());
    if (!file.open(QIODevice::ReadOnly)) return;  // minizip reports the file it cannot open
    const qint64 size = file.size();
    constexpr qint64 kEndRecord = 22;  // the end of central directory record without its comment
    if (size < kEndRecord) throw FileError(QStringLiteral("the workbook is damaged: it is not a zip archive."));
    // The end record is the last one in the final 64 KB (its comment is at most 65535 bytes).
    const qint64 tailStart = std::max<qint64>(0, size - kEndRecord - 0xFFFF);
    if (!file.seek(tailStart)) throw FileError(QStringLiteral("the file cannot be read."));
    const QByteArray tail = file.read(size - tailStart);
    const qsizetype end = tail.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    if (end < 0 || tail.size() - end < kEndRecord)
      return;  // minizip refuses it with its own message
    const auto* e = reinterpret_cast<const uchar*>(tail.constData() + end);
    const quint32 entries = qFromLittleEndian<quint16>(e + 10);
    const quint32 dirSize = qFromLittleEndian<quint32>(e + 12);
    const quint32 dirOffset = qFromLittleEndian<quint32>(e + 16);
    if (entries == 0xFFFF || dirSize == 0xFFFFFFFFu || dirOffset == 0xFFFFFFFFu)
      return;  // a zip64 directory: its own records give the numbers
    const qint64 endAt = tailStart + end;
    if (qint64(dirOffset) + dirSize > endAt) return;  // minizip refuses it
    // minizip finds the directory right before the end record (data may precede the zip).
    const qint64 dirStart = endAt - dirSize;
    if (!file.seek(dirStart)) throw FileError(QStringLiteral("the file cannot be read."));
    const QByteArray dir = file.read(dirSize);
    if (dir.size() != qsizetype(dirSize)) throw FileError(QStringLiteral("the file cannot be read."));
    constexpr qsizetype kEntry = 46;  // a central directory entry without name, extra field and comment
    qsizetype at = 0;
    for (quint32 i = 0; i < entries; ++i) {
      if (dir.size() - at < kEntry || !dir.mid(at, 4).startsWith(QByteArrayLiteral("PK\x01\x02")))
        throw FileError(QStringLiteral("the workbook is damaged: the zip directory ends after %1 of its %2 entries.")
                            .arg(i)
                            .arg(entries));
      const auto* c = reinterpret_cast<const uchar*>(dir.constData() + at);
      const qsizetype whole = kEntry + qFromLittleEndian<quint16>(c + 28) + qFromLittleEndian<quint16>(c + 30) +
                              qFromLittleEndian<quint16>(c + 32);
      if (dir.size() - at < whole)
        throw FileError(QStringLiteral("the workbook is damaged: the entry %1 of the zip directory runs past its end.")
                            .arg(i + 1));
      at += whole;
    }
  }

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
      if (target.isEmpty()) target = QStringLiteral("worksheets/sheet%1.xml").arg(book_.sheetNames.size() + 1);
      target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
      if (name.isEmpty()) continue;
      if (book_.sheetNames.size() >= 4096) throw wb.Damaged(QStringLiteral("it names too many sheets"));
      book_.sheetNames << name;
      book_.sheetParts << target;
    }
  }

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
          const int id = Attribute(x, u"numFmtId").toInt();
          if (IsBuiltinDateFormat(id) || customDates.contains(id)) book_.dateStyles.insert(xfIndex);
          ++xfIndex;
        }
      } else if (x.isEndElement() && x.name() == u"cellXfs") {
        inCellXfs = false;
      }
    }
  }

  void ReadSharedStrings() {
    TZipPart ss(FileName(), QStringLiteral("xl/sharedStrings.xml"), FileName(), false);
    if (!ss.Found()) return;
    // Only as many strings as the sheets have cells can ever be used: a cell that refers to
    // one takes at least kSharedCellBytes of its sheet. Strings beyond those are not read,
    // however large the part unpacks.
    qint64 usable = 0;
    for (const QString& part : book_.sheetParts) {
      TZipPart sheet(FileName(), part, FileName(), false);
      usable += sheet.StatedSize() / kSharedCellBytes + 1;
    }
    qint64 characters = 0;
    TXmlScanner xml(ss);
    QString current;
    bool inItem = false;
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
        if (xml.Is("si") && inItem) {
          inItem = false;
          if (!keep()) break;
        }
        continue;
      }
      const bool empty = k == TXmlScanner::xkEmpty;
      if (xml.Is("si")) {
        current.clear();
        if (empty) {
          if (!keep()) break;
        } else {
          inItem = true;
        }
      } else if (xml.Is("rPh")) {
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

TSheetStream::TSheetStream(const TXlsxFile& file, const TWorkbook& book, const QString& part)
    : book_(book), part_(file.FileName(), part, file.FileName(), false), xml_(part_) {
  if (!part_.Found()) throw part_.Damaged(QStringLiteral("the sheet part %1 is missing").arg(part));
}

TCell TSheetStream::ReadCell(qint64 row, bool emptyTag) {
  const QByteArray type = xml_.AttributeBytes("t");
  const QByteArray style = xml_.AttributeBytes("s");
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
        bytes = xml_.TextBytes(empty);
        haveValue = true;
      } else if (xml_.Is("is")) {
        // Inline string: its text runs, without phonetic guides.
        QByteArray text;
        if (!empty) {
          for (;;) {
            const auto u = xml_.Next();
            if (u == TXmlScanner::xkEnd0) throw part_.Damaged(QStringLiteral("the sheet ends inside a cell"));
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
    cell.value = value.trimmed() == u"1";
  } else if (type == "d") {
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
  if (cell.kind == TCellKind::ckText && cell.value.toString().isEmpty()) cell = TCell();
  return cell;
}

bool TSheetStream::NextRow(std::vector<TCell>& cells, qint64& rowNumber) {
  while (!done_) {
    const auto t = xml_.Next();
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
      if (inData_) xml_.Skip(t == TXmlScanner::xkEmpty);
      continue;
    }
    const QString r = xml_.Attribute("r");
    qint64 number = r.isEmpty() ? lastRow_ + 1 : r.toLongLong();
    if (number <= lastRow_ || number > 1048576)
      throw part_.Damaged(QStringLiteral("the row number %1 is out of order").arg(r));
    lastRow_ = number;
    cells.clear();
    bool any = false;
    int column = -1;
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
      int col = column + 1;
      if (!ref.isEmpty()) {
        col = ColumnOfReference(ref);
        if (col < 0) throw part_.Damaged(QStringLiteral("row %1 has the cell reference %2").arg(number).arg(ref));
      }
      if (col <= column || col >= kMaxColumn)
        throw part_.Damaged(QStringLiteral("the cells of row %1 are out of order").arg(number));
      column = col;
      TCell cell = ReadCell(number, empty);
      if (cell.kind == TCellKind::ckEmpty) continue;
      if (static_cast<int>(cells.size()) <= col) cells.resize(col + 1);
      cells[col] = std::move(cell);
      any = true;
    }
    if (!any) continue;
    rowNumber = number;
    return true;
  }
  return false;
}

TXlsxRows::TXlsxRows(const TXlsxFile& file, const TWorkbook& book, const QString& part, const QList<TmcFieldDef>& fields)
    : file_(file), stream_(file, book, part), fields_(fields) {
  stream_.NextRow(cells_, row_);  // the header
}

bool TXlsxRows::Next(QVariantList& values) {
  if (fields_.isEmpty() || !stream_.NextRow(cells_, row_)) return false;
  const int count = static_cast<int>(fields_.size());
  for (int i = count; i < static_cast<int>(cells_.size()); ++i)
    if (cells_[i].kind != TCellKind::ckEmpty)
      throw file_.Error(row_, QStringLiteral("a value stands in column %1, right of the %2 named fields.").arg(i + 1).arg(count));
  values.resize(count);
  for (int i = 0; i < count; ++i) {
    if (i >= static_cast<int>(cells_.size()) || cells_[i].kind == TCellKind::ckEmpty) {
      values[i] = QVariant();
      continue;
    }
    const TCell& c = cells_[i];
    switch (fields_[i].Type) {
      case TmcFieldType::ftFloat:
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

std::unique_ptr<TmcForeignFile> OpenXlsxFile(const QString& path) { return std::make_unique<TXlsxFile>(path); }

}  // namespace mc
