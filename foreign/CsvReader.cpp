// Delimited text files (.csv, .txt, .tsv): RFC 4180 quoting (quotes doubled inside quoted
// values, line breaks inside them), a header row of field names, the separator given by a
// first line "sep=;" (as Excel writes it) or sniffed from the header (comma, semicolon, tab or
// "|"; always tab for .tsv), in the encoding detected (data/TextEncoding.h) or chosen.
#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <vector>

#include "base/CodePage.h"
#include "foreign/ForeignData.h"
#include "foreign/TextEncoding.h"

namespace mc {

namespace {

constexpr qint64 kChunk = 256 * 1024;

// Splits records into raw fields.
class TCsvParser {
 public:
  // Splits UTF-8 bytes from the source into fields, removing enclosing quotes and collapsing
  // doubled ones, but does not decode them to text. line_ counts physical lines (an LF, a CRLF and
  // a lone CR each count once) so that errors can name where a record began. record_ counts
  // records, and the skipped sep line is one of them.
  TCsvParser(TmcUtf8Source* source, char separator) : bytes_(source), separator_(separator) {}

  // Skips the first line (a "sep=" line); it counts as a record.
  void SkipLine() {
    // A lone CR ends the line here. A CR that is followed by LF keeps the loop going, so the LF is
    // consumed as well. The end of data (a negative value) also stops the loop.
    for (int c = Get(); c >= 0 && c != '\n'; c = Get())
      if (c == '\r' && Peek() != '\n') break;
    ++line_;
    ++record_;
  }

  // Reads one record (blank lines are skipped). False at the end of the data. An unclosed
  // quote or an over-long record sets error and answers false.
  bool Read(std::vector<QByteArray>& fields) {
    fields.clear();
    for (;;) {
      // Blank lines are consumed before the record starts, so "a,b\n\n\nc,d" gives two records,
      // and each line break still advances line_.
      const int c = Peek();
      if (c == '\r' || c == '\n') {
        Get();
        if (c == '\n' || Peek() != '\n') ++line_;
        continue;
      }
      if (c < 0) return false;
      break;
    }
    // record_ rises only once a non-blank record begins, so it matches the row number that errors
    // report.
    ++record_;
    startLine_ = line_;
    QByteArray field;
    // bytes is not reset at a separator, so the limit applies to all fields of the record
    // together; separators and enclosing quotes are not counted.
    qsizetype bytes = 0;
    auto grow = [&](char ch) {
      field.append(ch);
      if (++bytes > kMaxForeignValueBytes) {
        error_ = QStringLiteral("a record longer than %1 MB (is a quote not closed?).").arg(kMaxForeignValueBytes >> 20);
        return false;
      }
      return true;
    };
    bool fieldStart = true;
    for (;;) {
      int c = Get();
      // A quote opens a quoted value only as the first byte of a field. Anywhere else it is kept
      // as an ordinary byte.
      if (c == '"' && fieldStart) {
        fieldStart = false;
        for (;;) {
          c = Get();
          if (c < 0) {
            error_ = QStringLiteral("a quoted value that begins on line %1 has no closing quote.").arg(startLine_);
            return false;
          }
          if (c == '"') {
            // Inside quotes, a doubled quote gives one quote: "a""b" becomes a"b.
            if (Peek() == '"') {
              Get();
              if (!grow('"')) return false;
              continue;
            }
            // After the closing quote the outer loop continues with fieldStart false, so bytes up
            // to the next separator are appended unquoted: "ab"cd becomes abcd.
            break;
          }
          // Line breaks inside quotes stay in the value and still advance line_, so a later error
          // names the right line.
          if (c == '\n' || (c == '\r' && Peek() != '\n')) ++line_;
          if (!grow(static_cast<char>(c))) return false;
        }
        continue;
      }
      fieldStart = false;
      if (c == separator_) {
        fields.push_back(field);
        field.clear();
        fieldStart = true;
        continue;
      }
      // The end of data ends the last record as well, so a file without a final line break still
      // yields its last row. A CR takes its following LF with it.
      if (c < 0 || c == '\r' || c == '\n') {
        if (c == '\r' && Peek() == '\n') Get();
        if (c >= 0) ++line_;
        // Example: "x,,y" yields the three fields x, empty and y, and a trailing separator yields
        // a final empty field.
        fields.push_back(field);
        return true;
      }
      if (!grow(static_cast<char>(c))) return false;
    }
  }

  qint64 Record() const { return record_; }
  qint64 StartLine() const { return startLine_; }
  const QString& Error() const { return error_; }

 private:
  int Peek() { return bytes_.Peek(); }
  int Get() { return bytes_.Get(); }

  TmcUtf8Bytes bytes_;
  char separator_;
  qint64 record_ = 0;
  qint64 line_ = 1;
  qint64 startLine_ = 1;
  QString error_;
};

class TCsvFile;

// Reads the data rows of a TCsvFile. The constructor moves the parser past the optional sep line
// and the header, then each Next splits one record and decodes it against the header's field list.
// Row() is the parser's record count, which includes the header and the sep line.
class TCsvRows : public TmcRowReader {
 public:
  TCsvRows(const TCsvFile& file, std::unique_ptr<QIODevice> device);
  bool Next(QVariantList& values) override;
  qint64 Row() const override { return parser_.Record(); }

 private:
  const TCsvFile& file_;
  // The order of declaration matters: members are built in this order, source_ reads through
  // device_ and parser_ reads through source_.
  std::unique_ptr<QIODevice> device_;
  TmcUtf8Source source_;
  TCsvParser parser_;
  // The source already turns the file's encoding into UTF-8, so values are always decoded as
  // UTF-8.
  TmcTextDecoder decoder_{QStringLiteral("UTF-8")};
  std::vector<QByteArray> raw_;
};

// Unlike IsTextFileType, this does not accept "vcf". The constructor maps any type it rejects to
// "csv".
bool IsTextType(const QString& type) {
  return type == QLatin1String("csv") || type == QLatin1String("txt") || type == QLatin1String("tsv");
}

class TCsvFile : public TmcForeignFile {
 public:
  // Given bytes, the file reads from its own QByteArray instead of the path. The path then only
  // supplies the type and the table name.
  TCsvFile(const QString& path, const QByteArray* bytes) : TmcForeignFile(path) {
    if (bytes) bytes_ = *bytes;
    inMemory_ = bytes != nullptr;
    type_ = DataFileType(path);
    if (!IsTextType(type_)) type_ = QStringLiteral("csv");
    // Detection runs here, so the encoding, the separator and the fields are ready before any
    // other call. A file without a header row throws from the constructor.
    Inspect(QString());
  }

  // There is one table, named by the base name and the type: "people.csv" gives "people#csv".
  QStringList TableNames() override { return {FileBaseName(FileName()) + QLatin1Char('#') + type_}; }
  QList<TmcFieldDef> Fields(const QString& table) override {
    RequireSingleTable(table);
    return fields_;
  }
  std::unique_ptr<TmcRowReader> Rows(const QString& table) override {
    RequireSingleTable(table);
    return std::make_unique<TCsvRows>(*this, OpenDevice());
  }
  QString TextEncoding() const override { return encoding_; }
  QString DetectedTextEncoding() const override { return detected_; }
  // Re-reads the separator and the header in the forced encoding. detected_ keeps the first
  // detection, since Inspect sets it only when nothing is forced.
  void SetTextEncoding(const QString& encoding) override {
    if (!IsKnownEncoding(encoding)) throw FileError(QStringLiteral("the encoding %1 is not known.").arg(encoding));
    Inspect(encoding);
  }

  // The file from its start, past the byte-order mark of the encoding.
  std::unique_ptr<QIODevice> OpenDevice() const {
    // Each call opens a fresh device, so every reader starts at the first byte. Skipping bomBytes_
    // keeps the byte-order mark out of the first field name.
    std::unique_ptr<QIODevice> device = OpenRaw();
    if (bomBytes_ > 0) device->read(bomBytes_);
    return device;
  }

  TDatabaseError Error(qint64 row, const QString& what) const { return RowError(row, what); }
  const QList<TmcFieldDef>& FieldList() const { return fields_; }
  char Separator() const { return separator_; }
  bool SeparatorLine() const { return sepLine_; }
  QString Encoding() const { return encoding_; }

 private:
  std::unique_ptr<QIODevice> OpenRaw() const {
    std::unique_ptr<QIODevice> device = OpenTextDevice(FileName(), inMemory_ ? &bytes_ : nullptr);
    if (!device) throw FileError(QStringLiteral("the file cannot be read."));
    return device;
  }

  // Reads the encoding (detected unless forced), the separator and the header row.
  void Inspect(const QString& forced) {
    std::unique_ptr<QIODevice> device = OpenRaw();
    // peek does not advance the device, so the first four bytes stay available for the byte-order
    // mark even though detection then reads on.
    const QByteArray head = device->peek(4);
    if (forced.isEmpty()) {
      const TmcTextEncodingGuess guess = DetectTextEncoding(*device, AnsiCodePage());
      encoding_ = guess.Encoding;
      detected_ = guess.Encoding;
    } else {
      encoding_ = forced;
    }
    bomBytes_ = ByteOrderMarkBytes(head, encoding_);
    fields_.clear();
    // The first line as text: "sep=X" names the separator, else it is sniffed.
    device = OpenDevice();
    // Detection has moved the device, so it is opened again from just past the mark before the
    // first line is read.
    QByteArray first;
    {
      TmcUtf8Source source(device.get(), encoding_, FileName());
      QByteArray chunk(kChunk, Qt::Uninitialized);
      // Reads until a line break appears or kChunk bytes are gathered. A longer first line is
      // sniffed from its start only.
      while (first.size() < kChunk) {
        const qint64 n = source.Read(chunk.data(), kChunk);
        if (n <= 0) break;
        first.append(chunk.constData(), n);
        if (first.contains('\n')) break;
      }
    }
    sepLine_ = false;
    // Matches "sep=X" in any case, with nothing after X but a line break or the end of data.
    // "sep=;\r\n" gives ';', while "sep=;x" or "sep=\"" counts as data and is sniffed.
    if (first.size() >= 5 && first.first(4).toLower() == "sep=" &&
        (first.size() == 5 || first[5] == '\r' || first[5] == '\n') && first[4] != '"' && first[4] != '\r' &&
        first[4] != '\n') {
      separator_ = first[4];
      sepLine_ = true;
    } else {
      separator_ = type_ == QLatin1String("tsv") ? '\t' : Sniff(first);
    }
    // The header row.
    device = OpenDevice();
    TmcUtf8Source source(device.get(), encoding_, FileName());
    TCsvParser parser(&source, separator_);
    // The sep line counts as record 1, so errors in the header report record 2.
    if (sepLine_) parser.SkipLine();
    std::vector<QByteArray> raw;
    if (!parser.Read(raw)) {
      if (!parser.Error().isEmpty()) throw RowError(parser.Record(), parser.Error());
      throw FileError(QStringLiteral("the file holds no header row of field names."));
    }
    // Empty names at the end of the header are separators after the last field.
    while (raw.size() > 1 && raw.back().trimmed().isEmpty()) raw.pop_back();
    // The count is checked after trailing empty names are dropped: the header "a,b,," splits into
    // a, b, "" and "" and keeps a and b. A header of only empty names keeps one.
    if (static_cast<int>(raw.size()) > kMaxForeignFields)
      throw RowError(parser.Record(), QStringLiteral("the header names %1 fields; at most %2 are allowed.")
                                          .arg(raw.size())
                                          .arg(kMaxForeignFields));
    QStringList names;
    // The parser yields UTF-8 whatever the file's encoding, so names are decoded as UTF-8.
    for (const QByteArray& r : raw) names << QString::fromUtf8(r);
    for (const QString& n : UniqueFieldNames(names)) {
      // Every column becomes text of at most 255 characters, since the file declares no types.
      TmcFieldDef f;
      f.Name = n;
      f.Type = TmcFieldType::ftWideString;
      f.Size = 255;
      f.DeclaredType = QStringLiteral("VARCHAR(255)");
      f.DisplayWidth = DefaultDisplayWidth(f.Type, f.Size);
      fields_ << f;
    }
  }

  // The separator of the first line: the most frequent of comma, semicolon, tab and "|"
  // outside quotes (comma when none occurs; on a tie the earlier of that order).
  static char Sniff(const QByteArray& head) {
    const char candidates[] = {',', ';', '\t', '|'};
    int counts[4] = {0, 0, 0, 0};
    bool quoted = false;
    // Quotes toggle a flag, so separators inside a quoted header name are not counted, and a line
    // break ends the scan only outside quotes. Example: "a;b;c,d" counts one comma and two
    // semicolons and gives ';'.
    for (char c : head) {
      if (c == '"') quoted = !quoted;
      if (quoted) continue;
      if (c == '\r' || c == '\n') break;
      for (int i = 0; i < 4; ++i)
        if (c == candidates[i]) ++counts[i];
    }
    int best = 0;
    // The strict > keeps the earlier candidate on a tie, so with no candidate at all the answer is
    // ','.
    for (int i = 1; i < 4; ++i)
      if (counts[i] > counts[best]) best = i;
    return candidates[best];
  }

  bool inMemory_ = false;
  QByteArray bytes_;
  QString type_;
  int bomBytes_ = 0;
  QString encoding_;
  QString detected_;
  char separator_ = ',';
  bool sepLine_ = false;
  QList<TmcFieldDef> fields_;
};

TCsvRows::TCsvRows(const TCsvFile& file, std::unique_ptr<QIODevice> device)
    : file_(file),
      device_(std::move(device)),
      source_(device_.get(), file.Encoding(), file.FileName()),
      parser_(&source_, file.Separator()) {
  // Repeats Inspect's steps so that Next starts at the data. The sep line is skipped, then the
  // header record is read and dropped; only a parse error there throws.
  if (file.SeparatorLine()) parser_.SkipLine();
  // The header row.
  if (!parser_.Read(raw_) && !parser_.Error().isEmpty()) throw file_.Error(parser_.Record(), parser_.Error());
}

bool TCsvRows::Next(QVariantList& values) {
  if (!parser_.Read(raw_)) {
    if (!parser_.Error().isEmpty()) throw file_.Error(parser_.Record(), parser_.Error());
    return false;
  }
  const int count = static_cast<int>(file_.FieldList().size());
  // Values beyond the header are accepted only when blank, as after trailing separators. With
  // three fields, "1,2,3," passes but "1,2,3,4" throws.
  if (static_cast<int>(raw_.size()) > count) {
    for (size_t i = count; i < raw_.size(); ++i)
      if (!raw_[i].trimmed().isEmpty())
        throw file_.Error(parser_.Record(), QStringLiteral("the row has %1 values; the header names %2 fields.")
                                                .arg(raw_.size())
                                                .arg(count));
  }
  values.resize(count);
  for (int i = 0; i < count; ++i) {
    // Missing trailing values and empty fields both become null, not an empty string. A field
    // holding spaces keeps its spaces.
    if (i >= static_cast<int>(raw_.size()) || raw_[i].isEmpty()) {
      values[i] = QVariant();
      continue;
    }
    values[i] = decoder_.Decode(raw_[i]);
  }
  return true;
}

}  // namespace

std::unique_ptr<TmcForeignFile> OpenCsvFile(const QString& path) { return std::make_unique<TCsvFile>(path, nullptr); }

std::unique_ptr<TmcForeignFile> OpenCsvBytes(const QByteArray& bytes, const QString& name) {
  return std::make_unique<TCsvFile>(name, &bytes);
}

}  // namespace mc
