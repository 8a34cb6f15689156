// CSV text files: RFC 4180 quoting (quotes doubled inside quoted values, line breaks inside
// them), a header row of field names, the separator sniffed from the header (comma,
// semicolon or tab), UTF-8 with or without a byte order mark, else the ANSI code page.
#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <vector>

#include "base/CodePage.h"
#include "foreign/ForeignData.h"

namespace mc {

namespace {

constexpr qint64 kChunk = 256 * 1024;

// Splits records into raw fields.
class TCsvParser {
 public:
  TCsvParser(QIODevice* device, char separator) : device_(device), separator_(separator) {}

  // Reads one record (blank lines are skipped). False at the end of the data. An unclosed
  // quote or an over-long record sets error and answers false.
  bool Read(std::vector<QByteArray>& fields) {
    fields.clear();
    for (;;) {
      const int c = Peek();
      if (c == '\r' || c == '\n') {
        Get();
        if (c == '\n' || Peek() != '\n') ++line_;
        continue;
      }
      if (c < 0) return false;
      break;
    }
    ++record_;
    startLine_ = line_;
    QByteArray field;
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
      if (c == '"' && fieldStart) {
        fieldStart = false;
        for (;;) {
          c = Get();
          if (c < 0) {
            error_ = QStringLiteral("a quoted value that begins on line %1 has no closing quote.").arg(startLine_);
            return false;
          }
          if (c == '"') {
            if (Peek() == '"') {
              Get();
              if (!grow('"')) return false;
              continue;
            }
            break;
          }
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
      if (c < 0 || c == '\r' || c == '\n') {
        if (c == '\r' && Peek() == '\n') Get();
        if (c >= 0) ++line_;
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
  int Peek() {
    if (pos_ >= len_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
  }
  int Get() {
    if (pos_ >= len_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_++]);
  }
  bool Fill() {
    if (buffer_.size() < kChunk) buffer_.resize(kChunk);
    const qint64 n = device_->read(buffer_.data(), kChunk);
    pos_ = 0;
    len_ = n > 0 ? n : 0;
    return len_ > 0;
  }

  QIODevice* device_;
  char separator_;
  QByteArray buffer_;
  qint64 pos_ = 0;
  qint64 len_ = 0;
  qint64 record_ = 0;
  qint64 line_ = 1;
  qint64 startLine_ = 1;
  QString error_;
};

class TCsvFile;

class TCsvRows : public TmcRowReader {
 public:
  TCsvRows(const TCsvFile& file, std::unique_ptr<QIODevice> device);
  bool Next(QVariantList& values) override;
  qint64 Row() const override { return parser_.Record(); }

 private:
  const TCsvFile& file_;
  std::unique_ptr<QIODevice> device_;
  TCsvParser parser_;
  TmcTextDecoder decoder_;
  std::vector<QByteArray> raw_;
};

class TCsvFile : public TmcForeignFile {
 public:
  TCsvFile(const QString& path, const QByteArray* bytes) : TmcForeignFile(path) {
    if (bytes) bytes_ = *bytes;
    inMemory_ = bytes != nullptr;
    Inspect();
  }

  QStringList TableNames() override { return {FileBaseName(FileName()) + QStringLiteral("#csv")}; }
  QList<TmcFieldDef> Fields(const QString& table) override {
    RequireSingleTable(table);
    return fields_;
  }
  std::unique_ptr<TmcRowReader> Rows(const QString& table) override {
    RequireSingleTable(table);
    return std::make_unique<TCsvRows>(*this, OpenDevice());
  }

  std::unique_ptr<QIODevice> OpenDevice() const {
    std::unique_ptr<QIODevice> device;
    if (inMemory_) {
      auto buffer = std::make_unique<QBuffer>();
      buffer->setData(bytes_);
      device = std::move(buffer);
    } else {
      device = std::make_unique<QFile>(FileName());
    }
    if (!device->open(QIODevice::ReadOnly)) throw FileError(QStringLiteral("the file cannot be read."));
    if (bomBytes_ > 0) device->read(bomBytes_);
    return device;
  }

  TDatabaseError Error(qint64 row, const QString& what) const { return RowError(row, what); }
  const QList<TmcFieldDef>& FieldList() const { return fields_; }
  char Separator() const { return separator_; }
  QString CodePage() const { return codePage_; }

 private:
  void Inspect() {
    std::unique_ptr<QIODevice> device = OpenDevice();
    const QByteArray head = device->peek(4);
    if (head.startsWith("\xEF\xBB\xBF")) {
      bomBytes_ = 3;
    } else if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
      throw FileError(QStringLiteral("the file is in UTF-16; save it as UTF-8 or ANSI text."));
    }
    device = OpenDevice();
    // The code page: UTF-8 when every byte of the file is well-formed UTF-8, else ANSI.
    QByteArray chunk;
    chunk.resize(kChunk);
    int carry = 0;
    bool utf8 = true;
    QByteArray firstChunk;
    for (;;) {
      const qint64 n = device->read(chunk.data(), kChunk);
      if (n <= 0) break;
      if (firstChunk.isEmpty()) firstChunk = chunk.left(n);
      if (utf8 && !IsUtf8Chunk(chunk.constData(), n, carry)) utf8 = false;
      if (!utf8) break;
    }
    if (carry != 0) utf8 = false;
    codePage_ = bomBytes_ > 0 || utf8 ? QStringLiteral("UTF-8") : AnsiCodePage();
    separator_ = Sniff(firstChunk);
    // The header row.
    device = OpenDevice();
    TCsvParser parser(device.get(), separator_);
    std::vector<QByteArray> raw;
    if (!parser.Read(raw)) {
      if (!parser.Error().isEmpty()) throw RowError(1, parser.Error());
      throw FileError(QStringLiteral("the file holds no header row of field names."));
    }
    // Empty names at the end of the header are separators after the last field.
    while (raw.size() > 1 && raw.back().trimmed().isEmpty()) raw.pop_back();
    if (static_cast<int>(raw.size()) > kMaxForeignFields)
      throw RowError(1, QStringLiteral("the header names %1 fields; at most %2 are allowed.")
                            .arg(raw.size())
                            .arg(kMaxForeignFields));
    TmcTextDecoder decoder(codePage_);
    QStringList names;
    for (const QByteArray& r : raw) names << decoder.Decode(r);
    for (const QString& n : UniqueFieldNames(names)) {
      TmcFieldDef f;
      f.Name = n;
      f.Type = TmcFieldType::ftWideString;
      f.Size = 255;
      f.DeclaredType = QStringLiteral("VARCHAR(255)");
      f.DisplayWidth = DefaultDisplayWidth(f.Type, f.Size);
      fields_ << f;
    }
  }

  // The separator of the first line: the most frequent of comma, semicolon and tab outside
  // quotes (comma when none occurs).
  static char Sniff(const QByteArray& head) {
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (char c : head) {
      if (c == '"') quoted = !quoted;
      if (quoted) continue;
      if (c == '\r' || c == '\n') break;
      if (c == ',') ++comma;
      if (c == ';') ++semicolon;
      if (c == '\t') ++tab;
    }
    if (tab > comma && tab >= semicolon) return '\t';
    if (semicolon > comma) return ';';
    return ',';
  }

  bool inMemory_ = false;
  QByteArray bytes_;
  int bomBytes_ = 0;
  QString codePage_;
  char separator_ = ',';
  QList<TmcFieldDef> fields_;
};

TCsvRows::TCsvRows(const TCsvFile& file, std::unique_ptr<QIODevice> device)
    : file_(file), device_(std::move(device)), parser_(device_.get(), file.Separator()), decoder_(file.CodePage()) {
  // The header row.
  if (!parser_.Read(raw_) && !parser_.Error().isEmpty()) throw file_.Error(parser_.Record(), parser_.Error());
}

bool TCsvRows::Next(QVariantList& values) {
  if (!parser_.Read(raw_)) {
    if (!parser_.Error().isEmpty()) throw file_.Error(parser_.Record(), parser_.Error());
    return false;
  }
  const int count = static_cast<int>(file_.FieldList().size());
  if (static_cast<int>(raw_.size()) > count) {
    for (size_t i = count; i < raw_.size(); ++i)
      if (!raw_[i].trimmed().isEmpty())
        throw file_.Error(parser_.Record(), QStringLiteral("the row has %1 values; the header names %2 fields.")
                                                .arg(raw_.size())
                                                .arg(count));
  }
  values.resize(count);
  for (int i = 0; i < count; ++i) {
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
