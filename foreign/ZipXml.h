// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the readers of zipped XML workbooks (.xlsx, .ods) share: a zip read through minizip
// from the file mapped into memory, one part of it unpacked as it is read (with a ceiling on
// its unpacked size), and a small pull parser of XML over those bytes that refuses document
// type declarations, so that no entity can expand.
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/QXmlStreamReader>
#include <cstring>
#include <vector>
#include <unzip.h>

#include "foreign/ForeignData.h"

namespace mc {

// Opens a zip through minizip over the file mapped into memory; nullptr when it is no zip.
unzFile OpenMappedZip(const QString& path);

// Walks the zip's central directory once: every entry must lie whole inside it (minizip
// otherwise reads past a damaged directory byte by byte). TDatabaseError names the file.
void CheckZipDirectory(const QString& path);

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

}  // namespace mc
