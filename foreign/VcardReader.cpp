// vCard address files (.vcf) of versions 2.1, 3.0 and 4.0 as phones and e-mail programs
// write them: one row per card with the usual fields (formatted name, the parts of the
// name, organisation, title, the parts of the preferred or first address, phones by kind,
// two e-mail addresses, a note). Folded lines are unfolded, quoted-printable values (with
// their soft line breaks) decoded, and text is taken in the charset a property names, else
// in the file's encoding (UTF-8, detected or chosen). Escapes are undone after decoding, so
// a trail byte of a double-byte code page never passes for one.
//
// Bounded: a property (after unfolding) of more than 16 MB is refused, unless it is one this
// reader does not use (a photo), which is skipped without being kept; cards nest at most 8
// deep (2.1 agents); a line outside a card, a card without its end, a broken quoted-printable
// escape or text the encoding refuses raise TDatabaseError naming the file and the line.
#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <array>
#include <map>
#include <memory>
#include <cstring>
#include <vector>

#include "base/CodePage.h"
#include "foreign/ForeignData.h"
#include "foreign/TextEncoding.h"

namespace mc {

namespace {

constexpr int kMaxCardDepth = 8;

enum TVcardField {
  vfFullName,
  vfFamilyName,
  vfGivenName,
  vfAdditionalNames,
  vfPrefix,
  vfSuffix,
  vfOrganization,
  vfDepartment,
  vfTitle,
  vfPoBox,
  vfExtendedAddress,
  vfStreet,
  vfCity,
  vfRegion,
  vfPostalCode,
  vfCountry,
  vfHomePhone,
  vfWorkPhone,
  vfMobilePhone,
  vfFax,
  vfPhone,
  vfEmail,
  vfEmail2,
  vfNote,
  vfCount
};

const std::array<const char*, vfCount> kFieldNames = {
    "FullName", "FamilyName", "GivenName", "AdditionalNames", "Prefix",     "Suffix",    "Organization", "Department",
    "Title",    "POBox",      "ExtendedAddress", "Street",   "City",       "Region",    "PostalCode",   "Country",
    "HomePhone", "WorkPhone", "MobilePhone",     "Fax",      "Phone",      "Email",     "Email2",       "Note"};

// Splits the file into lines (LF, CR LF or CR), with the line number of each.
class TLineReader {
 public:
  explicit TLineReader(TmcUtf8Source* source) : bytes_(source) {}

  // The next physical line without its end; false at the end of the file. Past limit bytes
  // the rest of the line is dropped and overflow set.
  bool Read(QByteArray& line, qsizetype limit, bool& overflow) {
    line.resize(0);
    overflow = false;
    if (Peek() < 0) return false;
    ++line_;
    for (;;) {
      // Up to the end of the line within the buffer, taken whole.
      const QByteArrayView buffered = bytes_.Buffered();
      if (buffered.isEmpty()) break;
      const char* from = buffered.data();
      const qint64 avail = buffered.size();
      const char* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(avail)));
      const char* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<size_t>(lf ? lf - from : avail)));
      const char* end = cr ? cr : lf;
      const qint64 n = end ? end - from : avail;
      const qint64 room = std::max<qint64>(0, limit - line.size());
      if (n > room) overflow = true;
      line.append(from, std::min(n, room));
      bytes_.Skip(n);
      if (!end) continue;
      bytes_.Skip(1);  // the CR or LF
      if (end == cr && bytes_.Peek() == '\n') bytes_.Skip(1);
      break;
    }
    return true;
  }
  // The first byte of the next line (-1 at the end).
  int Peek() { return bytes_.Peek(); }
  qint64 Line() const { return line_; }

 private:
  TmcUtf8Bytes bytes_;
  qint64 line_ = 0;
};

// One property: its name (upper case, without group), parameters and raw value bytes.
struct TProperty {
  QByteArray name;
  QList<QPair<QByteArray, QByteArray>> params;  // (upper-case name or empty for a bare value, value)
  QByteArray value;
  qint64 line = 0;

  bool HasType(const char* type) const {
    for (const auto& p : params) {
      if (!p.first.isEmpty() && p.first != "TYPE") continue;
      for (const QByteArray& t : p.second.split(','))
        if (t.trimmed().toUpper() == type) return true;
    }
    return false;
  }
  QByteArray Param(const char* name) const {
    for (const auto& p : params)
      if (p.first == name) return p.second;
    return QByteArray();
  }
  bool Preferred() const { return HasType("PREF") || !Param("PREF").isEmpty(); }
  bool QuotedPrintable() const {
    return Param("ENCODING").toUpper() == "QUOTED-PRINTABLE" || HasType("QUOTED-PRINTABLE");
  }
  bool Binary() const {
    const QByteArray e = Param("ENCODING").toUpper();
    return e == "B" || e == "BASE64" || HasType("BASE64");
  }
};

bool ContainsNoCase(QByteArrayView text, const char* word) {
  const qsizetype n = static_cast<qsizetype>(std::strlen(word));
  for (qsizetype i = 0; i + n <= text.size(); ++i)
    if (qstrnicmp(text.data() + i, word, static_cast<size_t>(n)) == 0) return true;
  return false;
}

bool IsUsed(const QByteArray& name) {
  return name == "FN" || name == "N" || name == "ORG" || name == "TITLE" || name == "ADR" || name == "TEL" ||
         name == "EMAIL" || name == "NOTE" || name == "BEGIN" || name == "END" || name == "VERSION";
}

bool IsWide(const QString& encoding) {
  const QString up = encoding.toUpper();
  return up.startsWith(QLatin1String("UTF-16")) || up.startsWith(QLatin1String("UTF-32"));
}

class TVcardFile;

class TVcardRows : public TmcRowReader {
 public:
  TVcardRows(const TVcardFile& file, std::unique_ptr<QIODevice> device);
  bool Next(QVariantList& values) override;
  qint64 Row() const override { return cards_; }

 private:
  // The next logical line (unfolded, quoted-printable soft breaks joined); false at the end.
  bool NextProperty(TProperty& p);
  void Parse(const QByteArray& line, qint64 number, TProperty& p) const;
  QString Text(const TProperty& p) const;
  QStringList Components(const TProperty& p) const;
  TDatabaseError LineError(qint64 line, const QString& what) const;

  const TVcardFile& file_;
  std::unique_ptr<QIODevice> device_;
  TmcUtf8Source source_;
  TLineReader lines_;
  QString encoding_;  // the file's encoding for properties without a charset
  bool converted_;    // the whole file was converted to UTF-8 (UTF-16): charsets do not apply
  bool forced_;       // the user chose the encoding
  QByteArray line_;  // the current logical line (its buffer kept from line to line)
  mutable std::map<QString, std::unique_ptr<TmcTextDecoder>> decoders_;
  qint64 cards_ = 0;
};

class TVcardFile : public TmcForeignFile {
 public:
  TVcardFile(const QString& path, const QByteArray* bytes) : TmcForeignFile(path) {
    if (bytes) bytes_ = *bytes;
    inMemory_ = bytes != nullptr;
    for (const char* n : kFieldNames) {
      TmcFieldDef f;
      f.Name = QString::fromLatin1(n);
      f.Type = TmcFieldType::ftWideString;
      f.Size = 255;
      f.DeclaredType = QStringLiteral("VARCHAR(255)");
      f.DisplayWidth = DefaultDisplayWidth(f.Type, f.Size);
      fields_ << f;
    }
    std::unique_ptr<QIODevice> device = OpenRaw();
    const QByteArray head = device->peek(4);
    const TmcTextEncodingGuess guess = DetectTextEncoding(*device, AnsiCodePage());
    detected_ = guess.Encoding;
    Choose(guess.Encoding, head);
    // A file that is no vCard is refused at once: its first line must begin a card.
    Rows(TableNames().first())->Next(first_);
  }

  QStringList TableNames() override { return {FileBaseName(FileName()) + QStringLiteral("#vcf")}; }
  QList<TmcFieldDef> Fields(const QString& table) override {
    RequireSingleTable(table);
    return fields_;
  }
  std::unique_ptr<TmcRowReader> Rows(const QString& table) override {
    RequireSingleTable(table);
    std::unique_ptr<QIODevice> device = OpenRaw();
    if (bomBytes_ > 0) device->read(bomBytes_);
    return std::make_unique<TVcardRows>(*this, std::move(device));
  }
  // The cards, counted from the lines that begin and end them (cards inside cards are not
  // counted); the rows read later may differ only for a damaged file, which they refuse.
  qint64 RecordCount(const QString& table) override {
    RequireSingleTable(table);
    std::unique_ptr<QIODevice> device = OpenRaw();
    if (bomBytes_ > 0) device->read(bomBytes_);
    TmcUtf8Source source(device.get(), IsWide(encoding_) ? encoding_ : QStringLiteral("UTF-8"), FileName());
    TLineReader lines(&source);
    QByteArray line;
    bool overflow = false;
    qint64 cards = 0;
    int depth = 0;
    while (lines.Read(line, 64, overflow)) {
      if (line.size() < 9 || (line[0] != 'B' && line[0] != 'b' && line[0] != 'E' && line[0] != 'e')) continue;
      const QByteArray word = line.trimmed().toUpper();
      if (word == "BEGIN:VCARD") {
        if (depth++ == 0) ++cards;
      } else if (word == "END:VCARD" && depth > 0) {
        --depth;
      }
    }
    return cards;
  }
  QString TextEncoding() const override { return encoding_; }
  QString DetectedTextEncoding() const override { return detected_; }
  void SetTextEncoding(const QString& encoding) override {
    if (!IsKnownEncoding(encoding)) throw FileError(QStringLiteral("the encoding %1 is not known.").arg(encoding));
    std::unique_ptr<QIODevice> device = OpenRaw();
    Choose(encoding, device->peek(4));
    forced_ = true;
  }

  const QString& Encoding() const { return encoding_; }
  bool Forced() const { return forced_; }
  QString Name() const { return QFileInfo(FileName()).fileName(); }

 private:
  void Choose(const QString& encoding, const QByteArray& head) {
    encoding_ = encoding;
    bomBytes_ = ByteOrderMarkBytes(head, encoding);
  }
  std::unique_ptr<QIODevice> OpenRaw() const {
    std::unique_ptr<QIODevice> device = OpenTextDevice(FileName(), inMemory_ ? &bytes_ : nullptr);
    if (!device) throw FileError(QStringLiteral("the file cannot be read."));
    return device;
  }

  bool inMemory_ = false;
  QByteArray bytes_;
  QString encoding_;
  QString detected_;
  int bomBytes_ = 0;
  bool forced_ = false;
  QList<TmcFieldDef> fields_;
  QVariantList first_;
};

TVcardRows::TVcardRows(const TVcardFile& file, std::unique_ptr<QIODevice> device)
    : file_(file),
      device_(std::move(device)),
      // Text in UTF-16 is converted whole; any other is read as bytes and decoded per property.
      source_(device_.get(), IsWide(file.Encoding()) ? file.Encoding() : QStringLiteral("UTF-8"), file.FileName()),
      lines_(&source_),
      encoding_(file.Encoding()),
      converted_(IsWide(file.Encoding())),
      forced_(file.Forced()) {}

TDatabaseError TVcardRows::LineError(qint64 line, const QString& what) const {
  return TDatabaseError(QStringLiteral("%1, line %2: %3").arg(file_.Name()).arg(line).arg(what));
}

bool TVcardRows::NextProperty(TProperty& p) {
  QByteArray& line = line_;
  qint64 number = 0;
  bool overflow = false;
  for (;;) {
    if (!lines_.Read(line, kMaxForeignValueBytes + 1, overflow)) return false;
    number = lines_.Line();
    bool blank = true;
    for (char c : line)
      if (c != ' ' && c != '\t') {
        blank = false;
        break;
      }
    if (!blank) break;
  }
  // The name decides whether a long value is kept (and so refused) or skipped.
  const qsizetype colon = line.indexOf(':');
  const QByteArrayView head = QByteArrayView(line).first(colon < 0 ? std::min<qsizetype>(line.size(), 256) : colon);
  const qsizetype dot = head.indexOf('.');
  const qsizetype semi = head.indexOf(';');
  QByteArrayView nameView = head.first(semi < 0 ? head.size() : semi);
  if (dot >= 0 && (semi < 0 || dot < semi)) nameView = nameView.sliced(dot + 1);
  const QByteArray name = nameView.trimmed().toByteArray().toUpper();
  const bool keep = IsUsed(name);
  const bool qp = ContainsNoCase(head, "QUOTED-PRINTABLE");
  qsizetype total = line.size();
  auto tooLong = [&] {
    if (keep) throw LineError(number, QStringLiteral("the property %1 is longer than %2 MB.")
                                          .arg(QString::fromLatin1(name))
                                          .arg(kMaxForeignValueBytes >> 20));
    line.clear();
  };
  if (overflow) tooLong();
  bool soft = qp && line.endsWith('=');
  QByteArray next;
  for (;;) {
    // A quoted-printable soft line break: the value goes on in the next line as it is.
    const int c = lines_.Peek();
    if (c < 0 || (!soft && c != ' ' && c != '\t')) break;
    if (!lines_.Read(next, kMaxForeignValueBytes + 1, overflow)) break;
    if (soft) {
      if (line.endsWith('=')) line.chop(1);
    } else {
      next.remove(0, 1);  // the folding blank
    }
    soft = qp && next.endsWith('=');
    total += next.size();
    if (overflow || total > kMaxForeignValueBytes) {
      tooLong();
      total = kMaxForeignValueBytes + 1;
      continue;
    }
    if (keep) line += next;
  }
  if (!keep) {
    // A property this reader does not use: only its name is kept.
    p = TProperty();
    p.name = name;
    p.line = number;
    return true;
  }
  Parse(line, number, p);
  return true;
}

void TVcardRows::Parse(const QByteArray& line, qint64 number, TProperty& p) const {
  p = TProperty();
  p.line = number;
  // The name and parameters end at the first ":" outside a quoted parameter value.
  qsizetype colon = -1;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    if (c == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon < 0) throw LineError(number, QStringLiteral("the line is no property (it holds no \":\")."));
  const QByteArrayView head = QByteArrayView(line).first(colon);
  p.value = line.mid(colon + 1);
  // The name, then the parameters between ";" outside quotes (views into the line).
  qsizetype start = 0;
  bool first = true;
  quoted = false;
  for (qsizetype i = 0; i <= head.size(); ++i) {
    if (i < head.size()) {
      const char c = head[i];
      if (c == '"') quoted = !quoted;
      if (c != ';' || quoted) continue;
    }
    const QByteArrayView part = head.sliced(start, i - start).trimmed();
    start = i + 1;
    if (first) {
      first = false;
      const qsizetype dot = part.indexOf('.');
      p.name = (dot >= 0 ? part.sliced(dot + 1) : part).toByteArray().toUpper();
      continue;
    }
    const qsizetype eq = part.indexOf('=');
    if (eq < 0) {
      p.params.append({QByteArray(), part.toByteArray()});
      continue;
    }
    QByteArrayView v = part.sliced(eq + 1).trimmed();
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.sliced(1, v.size() - 2);
    p.params.append({part.first(eq).trimmed().toByteArray().toUpper(), v.toByteArray()});
  }
}

// The value as text: quoted-printable decoded, then the charset applied.
QString TVcardRows::Text(const TProperty& p) const {
  QByteArray bytes = p.value;
  if (p.QuotedPrintable()) {
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != '=') {
        out += bytes[i];
        continue;
      }
      if (i + 1 >= bytes.size()) break;  // a soft break at the very end
      const QByteArray escape = bytes.mid(i, 3);
      auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
      if (escape.size() != 3 || !hex(escape[1]) || !hex(escape[2]))
        throw LineError(p.line, QStringLiteral("the quoted-printable value holds \"%1\", which is no escape.")
                                    .arg(QString::fromLatin1(escape)));
      const int v = escape.mid(1).toInt(nullptr, 16);
      out += static_cast<char>(v);
      i += 2;
    }
    bytes = out;
  }
  if (converted_) return QString::fromUtf8(bytes);
  QString charset = QString::fromLatin1(p.Param("CHARSET"));
  if (charset.isEmpty()) {
    // Cards of 3.0 and 4.0 are UTF-8, and a file may mix cards: a value without a charset that
    // is well-formed UTF-8 is taken as such unless the user chose an encoding.
    int carry = 0;
    if (!forced_ && IsUtf8Chunk(bytes.constData(), bytes.size(), carry) && carry == 0) return QString::fromUtf8(bytes);
    charset = encoding_;
  }
  if (charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0) return QString::fromUtf8(bytes);
  // One decoder a charset for the whole file; a charset iconv does not know reads as the file.
  auto it = decoders_.find(charset.toUpper());
  if (it == decoders_.end()) {
    const QString known = IsKnownEncoding(charset) ? charset : encoding_;
    it = decoders_.emplace(charset.toUpper(), std::make_unique<TmcTextDecoder>(known)).first;
  }
  return it->second->Decode(bytes);
}

// The components of a structured value (split at ";" not escaped), each unescaped.
QStringList TVcardRows::Components(const TProperty& p) const {
  const QString text = Text(p);
  if (!text.contains(QLatin1Char('\\')) && !text.contains(QLatin1Char(';'))) return {text};
  QStringList out;
  QString part;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\\') && i + 1 < text.size()) {
      const QChar e = text[++i];
      if (e == QLatin1Char('n') || e == QLatin1Char('N')) {
        part += QLatin1Char('\n');
      } else {
        part += e;
      }
      continue;
    }
    if (c == QLatin1Char(';')) {
      out << part;
      part.clear();
      continue;
    }
    part += c;
  }
  out << part;
  return out;
}

bool TVcardRows::Next(QVariantList& values) {
  TProperty p;
  // Up to the next card.
  for (;;) {
    if (!NextProperty(p)) return false;
    if (p.name == "BEGIN" && p.value.trimmed().toUpper() == "VCARD") break;
    throw LineError(p.line, QStringLiteral("the line lies outside a card (BEGIN:VCARD ... END:VCARD)."));
  }
  const qint64 begin = p.line;
  ++cards_;
  values.clear();
  values.resize(vfCount);
  QList<QString> texts(vfCount);
  bool preferredAddress = false, haveAddress = false;
  int depth = 1;
  for (;;) {
    if (!NextProperty(p))
      throw LineError(begin, QStringLiteral("the card that begins here has no END:VCARD."));
    if (p.name == "BEGIN") {
      if (++depth > kMaxCardDepth) throw LineError(p.line, QStringLiteral("cards nest too deeply."));
      continue;
    }
    if (p.name == "END") {
      if (--depth == 0) break;
      continue;
    }
    if (depth > 1 || p.Binary()) continue;
    auto set = [&](int field, const QString& v) {
      if (texts[field].isEmpty()) texts[field] = v.trimmed();
    };
    if (p.name == "FN") {
      set(vfFullName, Components(p).join(QLatin1Char(';')));
    } else if (p.name == "N") {
      const QStringList c = Components(p);
      for (int i = 0; i < 5 && i < c.size(); ++i) set(vfFamilyName + i, c[i]);
    } else if (p.name == "ORG") {
      const QStringList c = Components(p);
      set(vfOrganization, c.value(0));
      set(vfDepartment, c.mid(1).join(QStringLiteral(", ")));
    } else if (p.name == "TITLE") {
      set(vfTitle, Components(p).join(QLatin1Char(';')));
    } else if (p.name == "NOTE") {
      set(vfNote, Components(p).join(QLatin1Char(';')));
    } else if (p.name == "ADR") {
      // The preferred address, else the first.
      if (haveAddress && (preferredAddress || !p.Preferred())) continue;
      const QStringList c = Components(p);
      for (int i = 0; i < 7; ++i) texts[vfPoBox + i] = c.value(i).trimmed();
      haveAddress = true;
      preferredAddress = p.Preferred();
    } else if (p.name == "TEL") {
      QString number = Components(p).join(QLatin1Char(';')).trimmed();
      if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) number = number.mid(4);
      if (p.HasType("CELL")) {
        set(vfMobilePhone, number);
      } else if (p.HasType("FAX")) {
        set(vfFax, number);
      } else if (p.HasType("HOME")) {
        set(vfHomePhone, number);
      } else if (p.HasType("WORK")) {
        set(vfWorkPhone, number);
      } else {
        set(vfPhone, number);
      }
    } else if (p.name == "EMAIL") {
      const QString mail = Components(p).join(QLatin1Char(';')).trimmed();
      if (texts[vfEmail].isEmpty()) {
        texts[vfEmail] = mail;
      } else if (p.Preferred()) {
        texts[vfEmail2] = texts[vfEmail];
        texts[vfEmail] = mail;
      } else {
        set(vfEmail2, mail);
      }
    }
  }
  for (int i = 0; i < vfCount; ++i)
    if (!texts[i].isEmpty()) values[i] = texts[i];
  return true;
}

}  // namespace

std::unique_ptr<TmcForeignFile> OpenVcardFile(const QString& path) { return std::make_unique<TVcardFile>(path, nullptr); }

std::unique_ptr<TmcForeignFile> OpenVcardBytes(const QByteArray& bytes, const QString& name) {
  return std::make_unique<TVcardFile>(name, &bytes);
}

}  // namespace mc
