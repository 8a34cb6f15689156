// Report template files (.dgp): the layout as "Key=Value" lines.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/CodePage.h"
#include "page/mcPageOutput.h"
#include "print/mcReport.h"

// Only the low four style bits are kept, so a style of 17 becomes 1. A size of 0 becomes 1, and
// 5000 becomes 1000.
TmcFont TmcReportFont::ToFont() const {
  // Sizes from a file can be anything: the page keeps a size a printer can draw.
  return TmcFont{Color, Name, std::clamp(Size, 1, 1000), static_cast<std::uint8_t>(Style & 0x0F)};
}

// The column header starts out as the field name itself. Width, margin, alignments and font keep
// the defaults of TmcColumnInfo.
TmcColumnInfo TmcColumnInfo::ForField(const QString& fieldName) {
  TmcColumnInfo c;
  c.FieldName = fieldName;
  c.ColumnHeaderName = fieldName;
  return c;
}

// Makes one column per field, in the order of the list. A name that appears twice gives two
// columns.
TmcReportLayout TmcReportLayout::WithFields(const QStringList& fields) {
  TmcReportLayout layout;
  for (const QString& f : fields) layout.Columns.push_back(TmcColumnInfo::ForField(f));
  return layout;
}

namespace mc {

QStringList ReportPaperNames() {
  return {QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"),    QStringLiteral("A6"),
          QStringLiteral("B4"), QStringLiteral("B5"), QStringLiteral("C5"), QStringLiteral("Legal"),
          QStringLiteral("Letter")};
}

// Trace for 12.5: "%.14Le" gives 1.25000000000000e+01, so the digits are 125000000000000 and the
// exponent is 1. Removing the trailing zeros leaves 125, and the point goes after exponent + 1 = 2
// digits, which gives "12.5".
QString FormatReportNumber(long double value) {
  // Infinities and NaN are written as 0, like zero itself, so the file always holds a number that
  // the reader accepts.
  if (!std::isfinite(value)) return QStringLiteral("0");
  if (value == 0) return QStringLiteral("0");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14Le", value);
  // "-d.dddddddddddddde+XX"
  QString text = QString::fromLatin1(buf);
  // The sign is taken off so that the digit handling sees only the mantissa, and it is put back on
  // at the end.
  const bool negative = text.startsWith(QLatin1Char('-'));
  if (negative) text.remove(0, 1);
  const int e = text.indexOf(QLatin1Char('e'));
  QString digits = text.left(e);
  digits.remove(QLatin1Char('.'));
  const int exponent = text.mid(e + 1).toInt();
  while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
  QString out;
  // Exponents of 15 or more, or below -5, use the E form with one digit before the point: 1e20
  // becomes "1E20" and 1.5e-7 becomes "1.5E-7".
  if (exponent >= 15 || exponent < -5) {
    out = digits.left(1);
    if (digits.size() > 1) out += QLatin1Char('.') + digits.mid(1);
    out += QLatin1Char('E') + QString::number(exponent);
  } else if (exponent < 0) {
    // For values below 1, -exponent - 1 zeros follow the point, so 0.001 (exponent -3) becomes
    // "0.001".
    out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
  } else if (digits.size() <= exponent + 1) {
    // Whole numbers are padded to exponent + 1 digits: 1200 has the digits 12 and exponent 3, so
    // two zeros are appended and no point is written.
    out = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
  } else {
    // Otherwise the point goes after exponent + 1 digits, as in the 12.5 example.
    out = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
  }
  return negative ? QLatin1Char('-') + out : out;
}

namespace {

// The first line of every template that is written. It holds no '=', so the reader skips it.
const char* const kFileTitle = "# Kalbrix Tessary 6 Report Template File";

// Papers not listed here, A3, B4 and C5 among them, give an empty name and write no PaperSize
// line, so reading such a template back keeps the default A4.
QString PaperLine(TmcPaperSize paper) {
  switch (paper) {
    case TmcPaperSize::A4:
      return QStringLiteral("A4");
    case TmcPaperSize::A5:
      return QStringLiteral("A5");
    case TmcPaperSize::A6:
      return QStringLiteral("A6");
    case TmcPaperSize::B5:
      return QStringLiteral("B5");
    case TmcPaperSize::Legal:
      return QStringLiteral("Legal");
    case TmcPaperSize::Letter:
      return QStringLiteral("Letter");
    default:
      return {};
  }
}

QString Int(int v) { return QString::number(v); }
QString Flag(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
// Written as a signed 32-bit number. The reader's Colour accepts this form as well as the unsigned
// one.
QString Color(TColor c) { return QString::number(static_cast<qint32>(c)); }

}  // namespace

// Keys are written in mixed case and read back without regard to case. Each column section starts
// with a blank line and a "# name" line, which the reader skips because they hold no '='.
// FieldName has to come first in each section, because on reading it is what starts a new column.
QByteArray WriteReportTemplate(const TmcReportLayout& layout) {
  const TmcPreviewInfo& i = layout.Info;
  QString s;
  auto line = [&s](const QString& text) {
    s += text;
    s += QStringLiteral("\r\n");
  };
  auto key = [&line](const char* name, const QString& value) { line(QLatin1String(name) + QLatin1Char('=') + value); };
  // A font key is the prefix followed by Name, Size, Color or Style, as in HeaderFontSize. The
  // reader uppercases it and splits it back into the HEADER prefix and FONTSIZE.
  auto font = [&key](const char* prefix, const TmcReportFont& f) {
    const QByteArray p(prefix);
    key((p + "Name").constData(), f.Name);
    key((p + "Size").constData(), Int(f.Size));
    key((p + "Color").constData(), Color(f.Color));
    // Writes only the low four style bits, the same bits that ToFont and the reader keep.
    key((p + "Style").constData(), Int(f.Style & 0x0F));
  };
  line(QLatin1String(kFileTitle));
  line({});
  if (const QString paper = PaperLine(i.PaperSize); !paper.isEmpty()) key("PaperSize", paper);
  key("Orientation", Int(i.Orientation));
  key("Title", i.Title);
  key("RowHeight", FormatReportNumber(i.RowHeight));
  key("LeftMargin", FormatReportNumber(i.LeftMargin));
  key("TopMargin", FormatReportNumber(i.TopMargin));
  key("RightMargin", FormatReportNumber(i.RightMargin));
  key("BottomMargin", FormatReportNumber(i.BottomMargin));
  font("ColumnHeaderFont", i.ColumnHeaderFont);
  key("HeaderDistance", FormatReportNumber(i.HeaderDistance));
  key("HeaderVisible", Flag(i.HeaderVisible));
  key("HeaderAlignment", Int(i.HeaderAlignment));
  key("HeaderCaption", i.HeaderCaption);
  key("HeaderShowLine", Flag(i.HeaderShowLine));
  font("HeaderFont", i.HeaderFont);
  key("HeaderDistance", FormatReportNumber(i.HeaderDistance));
  key("FooterVisible", Flag(i.FooterVisible));
  key("FooterAlignment", Int(i.FooterAlignment));
  key("FooterCaption", i.FooterCaption);
  key("FooterShowLine", Flag(i.FooterShowLine));
  font("FooterFont", i.FooterFont);
  key("OddEvenBackColor", Flag(i.OddEvenBackColor));
  for (const TmcColumnInfo& c : layout.Columns) {
    line({});
    line(QStringLiteral("# ") + c.FieldName);
    line({});
    key("FieldName", c.FieldName);
    key("ColumnHeaderName", c.ColumnHeaderName);
    key("ColumnHeaderAlignment", Int(c.ColumnHeaderAlignment));
    key("ColumnWidth", FormatReportNumber(c.ColumnWidth));
    key("ColumnMargin", FormatReportNumber(c.ColumnMargin));
    key("Alignment", Int(c.Alignment));
    font("Font", c.Font);
  }
  // ToAnsi converts the text to the system code page, and the reader converts it back with
  // FromAnsi.
  return ToAnsi(s);
}

namespace {

// The value conversions of the reader; false when the text is not such a number.
bool ParseReal(const QString& text, long double& out) {
  // Only ASCII digits, signs, '.', 'e' and 'E' get through, so words such as inf or nan and hex
  // forms never reach strtold. At most 64 characters are tried.
  if (text.isEmpty() || text.size() > 64) return false;
  for (QChar ch : text)
    if (!(ch.isDigit() && ch.unicode() < 128) && ch != QLatin1Char('.') && ch != QLatin1Char('-') &&
        ch != QLatin1Char('+') && ch != QLatin1Char('e') && ch != QLatin1Char('E'))
      return false;
  const QByteArray bytes = text.toLatin1();
  char* end = nullptr;
  const long double v = std::strtold(bytes.constData(), &end);
  // strtold has to use up the whole text, so "1.5e" or "1-2" stop early and are refused. A value
  // that overflows to infinity is refused as well.
  if (end != bytes.constData() + bytes.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseInt(const QString& text, qint64 min, qint64 max, qint64& out) {
  bool ok = false;
  // Reads base 10 only. A number outside [min, max] fails in the same way as text that is not a
  // number.
  const qint64 v = text.toLongLong(&ok, 10);
  if (!ok || v < min || v > max) return false;
  out = v;
  return true;
}

class TReader {
 public:
  explicit TReader(TmcReportLayout& layout) : layout_(layout) {}

  // False when the value does not convert (error_ says why).
  bool Apply(const QString& key, const QString& value) {
    key_ = key;
    value_ = value;
    // FIELDNAME starts a new column. The column being read, if there is one, is appended first, so
    // the keys of each column belong to the FIELDNAME above them.
    if (key == QLatin1String("FIELDNAME")) {
      if (column_) layout_.Columns.push_back(*column_);
      // Checked after the append: 256 columns are kept, and the 257th FIELDNAME stops the reading
      // with this error.
      if (static_cast<int>(layout_.Columns.size()) >= kMaxReportColumns) {
        column_.reset();
        error_ = QStringLiteral("The report template has more than %1 columns; the rest is left out.")
                     .arg(kMaxReportColumns);
        return false;
      }
      column_ = TmcColumnInfo::ForField(value);
      return true;
    }
    // Once a column has started, every later key is treated as a column key, so report settings
    // that come after it are ignored.
    if (column_) return ApplyColumn(key, *column_);
    return ApplySetting(key, layout_.Info);
  }

  // Appends the column being read.
  void Finish() {
    // Called after the loop even when reading stopped, so the column in progress is kept.
    if (column_) layout_.Columns.push_back(*column_);
    column_.reset();
  }
  const QString& Error() const { return error_; }

 private:
  bool Real(long double& out) {
    if (ParseReal(value_, out)) return true;
    error_ = QStringLiteral("'%1' is not a valid floating point value").arg(value_);
    return false;
  }
  bool Integer(qint64 min, qint64 max, qint64& out) {
    if (ParseInt(value_, min, max, out)) return true;
    error_ = QStringLiteral("'%1' is not a valid integer value").arg(value_);
    return false;
  }
  template <typename T>
  bool Small(T& out) {
    qint64 v = 0;
    if (!Integer(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), v)) return false;
    out = static_cast<T>(v);  // a byte keeps its low bits, as the program always stored them
    return true;
  }
  bool Bool(bool& out) {
    // Accepts true and false in any case, or any integer, where non-zero means true. "2" reads as
    // true, while "yes" is an error.
    if (value_.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return out = true, true;
    if (value_.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return out = false, true;
    qint64 v = 0;
    if (!ParseInt(value_, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), v)) {
      error_ = QStringLiteral("'%1' is not a valid boolean value").arg(value_);
      return false;
    }
    out = v != 0;
    return true;
  }
  bool Colour(TColor& out) {
    qint64 v = 0;
    // Accepts both the signed and the unsigned 32-bit forms, so -1 and 4294967295 give the same
    // bits.
    if (!Integer(std::numeric_limits<qint32>::min(), std::numeric_limits<quint32>::max(), v)) return false;
    out = static_cast<TColor>(static_cast<quint32>(v));
    return true;
  }
  bool Style(std::uint8_t& out) {
    qint64 v = 0;
    if (!Integer(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), v)) return false;
    // Uses the same mask as the writer: a style of 17 keeps 1.
    out = static_cast<std::uint8_t>(v & 0x0F);
    return true;
  }
  bool Size(int& out) {
    qint64 v = 0;
    // Any 32-bit size is stored here. The limit of 1 to 1000 is applied later, by ToFont.
    if (!Integer(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), v)) return false;
    out = static_cast<int>(v);
    return true;
  }
  // FONTNAME, FONTSIZE, FONTCOLOR, FONTSTYLE after a prefix; -1 when the key is none of them.
  int Font(const QString& key, const char* prefix, TmcReportFont& f) {
    // Returns 1 when the font key was read and 0 when its value failed to convert. Callers treat 0
    // as failure, and on -1 they go on to other keys.
    const QString p = QLatin1String(prefix);
    if (!key.startsWith(p)) return -1;
    const QString rest = key.mid(p.size());
    if (rest == QLatin1String("FONTNAME")) {
      f.Name = value_;
      return 1;
    }
    if (rest == QLatin1String("FONTSIZE")) return Size(f.Size);
    if (rest == QLatin1String("FONTCOLOR")) return Colour(f.Color);
    if (rest == QLatin1String("FONTSTYLE")) return Style(f.Style);
    return -1;
  }

  bool ApplySetting(const QString& key, TmcPreviewInfo& i) {
    if (key == QLatin1String("PAPERSIZE")) {
      // The paper name is compared exactly; any other value leaves the paper.
      static const QList<QPair<QString, TmcPaperSize>> papers = {
          {QStringLiteral("A4"), TmcPaperSize::A4},       {QStringLiteral("A5"), TmcPaperSize::A5},
          {QStringLiteral("A6"), TmcPaperSize::A6},       {QStringLiteral("B5"), TmcPaperSize::B5},
          {QStringLiteral("Legal"), TmcPaperSize::Legal}, {QStringLiteral("Letter"), TmcPaperSize::Letter}};
      // Case matters here: "a4" matches nothing and leaves the paper as it was.
      for (const auto& p : papers)
        if (value_ == p.first) i.PaperSize = p.second;
      return true;
    }
    if (key == QLatin1String("ORIENTATION")) return Small(i.Orientation);
    if (key == QLatin1String("TITLE")) return i.Title = value_, true;
    if (key == QLatin1String("ROWHEIGHT")) return Real(i.RowHeight);
    if (key == QLatin1String("LEFTMARGIN")) return Real(i.LeftMargin);
    if (key == QLatin1String("TOPMARGIN")) return Real(i.TopMargin);
    if (key == QLatin1String("RIGHTMARGIN")) return Real(i.RightMargin);
    if (key == QLatin1String("BOTTOMMARGIN")) return Real(i.BottomMargin);
    if (key == QLatin1String("HEADERDISTANCE")) return Real(i.HeaderDistance);
    if (key == QLatin1String("HEADERVISIBLE")) return Bool(i.HeaderVisible);
    if (key == QLatin1String("HEADERALIGNMENT")) return Small(i.HeaderAlignment);
    if (key == QLatin1String("HEADERCAPTION")) return i.HeaderCaption = value_, true;
    if (key == QLatin1String("HEADERSHOWLINE")) return Bool(i.HeaderShowLine);
    if (key == QLatin1String("FOOTERVISIBLE")) return Bool(i.FooterVisible);
    if (key == QLatin1String("FOOTERALIGNMENT")) return Small(i.FooterAlignment);
    if (key == QLatin1String("FOOTERCAPTION")) return i.FooterCaption = value_, true;
    if (key == QLatin1String("FOOTERSHOWLINE")) return Bool(i.FooterShowLine);
    if (key == QLatin1String("ODDEVENBACKCOLOR")) return Bool(i.OddEvenBackColor);
    // A key that matches none of the settings above is tried against the three font prefixes. For
    // example, COLUMNHEADERFONTSIZE reaches Font with the prefix COLUMNHEADER and the rest
    // FONTSIZE.
    for (auto [prefix, font] : {std::pair{"COLUMNHEADER", &i.ColumnHeaderFont}, std::pair{"HEADER", &i.HeaderFont},
                                std::pair{"FOOTER", &i.FooterFont}}) {
      const int r = Font(key, prefix, *font);
      if (r >= 0) return r == 1;
    }
    return true;  // any other key (column keys before the first field among them) is ignored
  }

  bool ApplyColumn(const QString& key, TmcColumnInfo& c) {
    if (key == QLatin1String("COLUMNHEADERNAME")) return c.ColumnHeaderName = value_, true;
    if (key == QLatin1String("COLUMNHEADERALIGNMENT")) return Small(c.ColumnHeaderAlignment);
    if (key == QLatin1String("COLUMNWIDTH")) return Real(c.ColumnWidth);
    if (key == QLatin1String("COLUMNMARGIN")) return Real(c.ColumnMargin);
    if (key == QLatin1String("ALIGNMENT")) return Small(c.Alignment);
    // Column fonts have no prefix, so FONTNAME, FONTSIZE, FONTCOLOR and FONTSTYLE inside a column
    // section set that column's font.
    const int r = Font(key, "", c.Font);
    if (r >= 0) return r == 1;
    return true;  // report keys after the first field are ignored
  }

  TmcReportLayout& layout_;
  std::optional<TmcColumnInfo> column_;
  // key_ and value_ hold the entry being applied, so the conversion helpers can read the value and
  // quote it in error_.
  QString key_, value_, error_;
};

}  // namespace

TmcReportTemplateRead ReadReportTemplate(const QByteArray& bytes, TmcReportLayout& layout) {
  // The layout is reset first, so nothing from an earlier template survives and all columns come
  // from this file.
  layout = TmcReportLayout();
  TReader reader(layout);
  TmcReportTemplateRead result;
  qsizetype start = 0;
  int lineNumber = 0;
  while (start < bytes.size()) {
    // Lines are split on LF, and a CR before the LF is removed further down, so files with CR LF
    // endings and files with LF endings both read.
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0) end = bytes.size();
    ++lineNumber;
    QByteArray raw = bytes.mid(start, end - start);
    start = end + 1;
    const qsizetype eq = raw.indexOf('=');
    // Lines without '=' are skipped before anything else is done, which covers the title, blank
    // lines and the "# name" lines.
    if (eq < 0) continue;
    if (raw.endsWith('\r')) raw.chop(1);
    const QString key = FromAnsi(raw.left(eq)).trimmed().toUpper();
    // The value is cut to 255 characters before trimming. A key or value that is empty after
    // trimming makes the line be skipped, so no entry can set a caption to empty.
    const QString value = FromAnsi(raw.mid(eq + 1)).left(255).trimmed();
    if (key.isEmpty() || value.isEmpty() || key.startsWith(QLatin1Char('#'))) continue;
    // The first value that fails to convert ends the reading. The line number counts every
    // LF-separated line from 1, skipped lines included.
    if (!reader.Apply(key, value)) {
      result.Ok = false;
      result.Error = reader.Error();
      result.Line = lineNumber;
      break;
    }
  }
  reader.Finish();
  return result;
}

bool LoadReportTemplate(const QString& fileName, TmcReportLayout& layout, QString* error,
                        TmcReportTemplateRead* read) {
  auto fail = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  QFile file(fileName);
  // A missing path or a directory is reported before any attempt to open it.
  if (!QFileInfo(fileName).isFile()) return fail(QStringLiteral("Cannot open file \"%1\". No such file.").arg(fileName));
  if (!file.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
  if (file.size() > kMaxReportTemplateBytes)
    return fail(QStringLiteral("\"%1\" is not a report template: the file is larger than %2 KB.")
                    .arg(fileName)
                    .arg(kMaxReportTemplateBytes / 1024));
  const QByteArray bytes = file.read(kMaxReportTemplateBytes + 1);
  if (file.error() != QFileDevice::NoError)
    return fail(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
  const TmcReportTemplateRead r = ReadReportTemplate(bytes, layout);
  if (read) *read = r;
  if (!r.Ok && error) *error = QStringLiteral("%1 (%2, line %3)").arg(r.Error, fileName).arg(r.Line);
  return true;
}

bool SaveReportTemplate(const QString& fileName, const TmcReportLayout& layout, QString* error) {
  const QByteArray bytes = WriteReportTemplate(layout);
  // The writer handed to WriteFileSafely answers true only when every byte has been written.
  return WriteFileSafely(fileName, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); }, error);
}

}  // namespace mc
