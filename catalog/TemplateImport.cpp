// SPDX-License-Identifier: GPL-2.0-or-later
#include "catalog/TemplateImport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QXmlStreamReader>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <set>

#include "base/SafeFiles.h"

namespace mc {

namespace {

constexpr double kMmPerInch = 25.4;
// Every length is kept in millimetres. A point is 1/72 inch, so 72 pt comes to 25.4 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr int kMaxCount = 100;             // labels each way, as design files allow
constexpr double kMaxLabel = 2000;         // mm
// Absurd refuses a paper width or height above this. Label sizes and waste are held to kMaxLabel
// instead.
constexpr double kMaxPaper = 5000;         // mm
constexpr double kTolerance = 0.01;        // mm a margin may fall below zero by rounding
// PaperCode of a template that gives its own page size, and of a sheet whose code the catalog
// already holds with other dimensions. WriteTemplateSheets never adds a TA100 row for it.
const QString kFreeSize = QStringLiteral("User-defined");

// Limits of the catalog's text columns.
constexpr int kCompanyChars = 40;
// Product and Description are cut to these lengths. A brand or part longer than kCompanyChars or
// kPartChars is not cut: its template is skipped.
constexpr int kProductChars = 50;
constexpr int kPartChars = 30;
constexpr int kDescChars = 40;
// PaperCodeOf cuts every paper id other than the two US sizes to this many characters.
constexpr int kCodeChars = 20;

// One Label-* element as read: Kind is the element name, such as Label-rectangle; Layouts holds
// the attributes of each Layout child, in document order.
struct RawLabel {
  QString Kind;
  QXmlStreamAttributes Attributes;
  std::vector<QXmlStreamAttributes> Layouts;
};

// One Template element, held unconverted until its whole file has parsed. Categories gathers the
// category of each Meta child that has one.
struct RawTemplate {
  QXmlStreamAttributes Attributes;
  QStringList Categories;
  std::vector<RawLabel> Labels;
};

// A missing attribute and one of only spaces both give an empty string, and callers treat empty as
// absent.
QString Attr(const QXmlStreamAttributes& a, const char* name) {
  return a.value(QLatin1String(name)).toString().trimmed();
}

// Uses description if present, else _description, else empty.
QString Description(const QXmlStreamAttributes& a) {
  QString d = Attr(a, "description");
  if (d.isEmpty()) d = Attr(a, "_description");
  return d;
}

// Reads a length attribute; a reason when it is missing or not a length.
struct LengthReader {
  // A reference member: the reader must not outlive the attributes it was built on.
  const QXmlStreamAttributes& attributes;
  QString error;
  // After the first error every later Get returns 0 without reading. A caller can chain several
  // Get calls and check error once; it names the first failing attribute.
  double Get(const char* name, std::optional<double> fallback = std::nullopt) {
    if (!error.isEmpty()) return 0;
    const QString text = Attr(attributes, name);
    if (text.isEmpty()) {
      // Only an absent attribute takes the fallback, so Get("round", 0.0) gives 0 when round is
      // missing. A present but unparsable value is still an error.
      if (fallback) return *fallback;
      error = QStringLiteral("missing attribute %1").arg(QLatin1String(name));
      return 0;
    }
    const auto v = ParseTemplateLength(text);
    if (!v) {
      // The offending text is cut to 40 characters so a long value cannot swamp the message.
      error = QStringLiteral("bad length \"%1\" in %2").arg(text.left(40), QLatin1String(name));
      return 0;
    }
    return *v;
  }
};

// True for NaN, infinity, zero, negatives and values above limit. Absurd(0, 5000) and Absurd(6000,
// 5000) are true; Absurd(210, 5000) is false.
bool Absurd(double v, double limit) { return !std::isfinite(v) || v <= 0 || v > limit; }

// The two US ids map to short codes, compared ignoring case. Any other id passes through, cut to
// kCodeChars characters.
QString PaperCodeOf(const QString& id) {
  if (id.compare(QLatin1String("US-Letter"), Qt::CaseInsensitive) == 0) return QStringLiteral("LETTER");
  if (id.compare(QLatin1String("US-Legal"), Qt::CaseInsensitive) == 0) return QStringLiteral("LEGAL");
  return id.left(kCodeChars);
}

}  // namespace

// Returns -1, 0 or 1. Digit runs compare by numeric value and other characters by case-folded code
// unit, so "L7160" sorts before "L16000" and "a2" before "A10".
int NaturalCompare(const QString& a, const QString& b) {
  int i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      int ie = i, je = j;
      while (ie < a.size() && a[ie].isDigit()) ++ie;
      while (je < b.size() && b[je].isDigit()) ++je;
      // Compare the digit runs by value: strip leading zeros, then length, then digits.
      int is = i, js = j;
      while (is + 1 < ie && a[is] == QLatin1Char('0')) ++is;
      while (js + 1 < je && b[js] == QLatin1Char('0')) ++js;
      // Once leading zeros are stripped, a longer run is the larger number. A run of only zeros
      // keeps one digit, because the strip stops one short of the run's end.
      if (ie - is != je - js) return (ie - is) < (je - js) ? -1 : 1;
      for (int k = 0; k < ie - is; ++k)
        if (a[is + k] != b[js + k]) return a[is + k] < b[js + k] ? -1 : 1;
      // Runs of equal value move both indexes past the run even when their leading zeros differ,
      // so "a007" and "a7" compare equal.
      i = ie;
      j = je;
      continue;
    }
    // Plain code-unit order after case folding, not locale collation.
    const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  // When one string is a prefix of the other after equal runs, the longer one sorts after.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// Accepts a decimal with optional sign and exponent, surrounding spaces and an optional unit, and
// returns millimetres. "1.5in" gives 38.1, "2cm" gives 20, "1pc" gives 12 pt (about 4.233), and
// "72" with no unit gives 25.4. Negative values pass, so callers check ranges.
std::optional<double> ParseTemplateLength(const QString& text) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)\\s*(pt|in|mm|cm|pc)?\\s*$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  bool ok = false;
  const double v = m.captured(1).toDouble(&ok);
  // A number that does not convert, or that converts to infinity or NaN, gives no length.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  const QString unit = m.captured(2);
  if (unit == QLatin1String("in")) return v * kMmPerInch;
  if (unit == QLatin1String("mm")) return v;
  if (unit == QLatin1String("cm")) return v * 10;
  if (unit == QLatin1String("pc")) return v * 12 * kMmPerPoint;
  return v * kMmPerPoint;  // pt, or no unit
}

// Only a default path; ReadFolder and ImportTemplateFolder take any folder.
QString DefaultTemplateFolder() { return QStringLiteral("/usr/share/libglabels-3.0/templates"); }

// Seeds papers_ and categories_ with built-in entries. LoadFolderTables later assigns by id, so a
// folder's own tables replace or extend them.
TTemplateReader::TTemplateReader() {
  // Sizes known without paper-sizes.xml (a user's own template folder has none).
  papers_[QStringLiteral("A4")] = {210, 297, false};
  papers_[QStringLiteral("A5")] = {148, 210, false};
  papers_[QStringLiteral("A6")] = {105, 148, false};
  papers_[QStringLiteral("A3")] = {297, 420, false};
  // Inch is true only for the US sizes. It decides the DISP_UNIT stored when WriteTemplateSheets
  // adds a new paper code.
  papers_[QStringLiteral("US-Letter")] = {215.9, 279.4, true};
  papers_[QStringLiteral("US-Legal")] = {215.9, 355.6, true};
  // Common category names, for folders without categories.xml.
  const std::pair<const char*, const char*> categories[] = {
      {"label", "Any label"},           {"round-label", "Round labels"},     {"elliptical-label", "Elliptical labels"},
      {"square-label", "Square labels"}, {"rectangle-label", "Rectangular labels"}, {"card", "Any card"},
      {"business-card", "Business cards"}, {"name-badge", "Name badges"},  {"media", "CD/DVD or other media"},
      {"mail", "Mailing and shipping"}, {"foldable", "Foldable cards"},    {"photo", "Photo products"},
      {"filing", "Filing labels"}};
  // Keyed by category id. Convert looks up a template's categories here to name its product.
  for (const auto& [id, name] : categories) categories_[QLatin1String(id)] = QLatin1String(name);
}

namespace {

// 4 << 20 is 4 MiB and 64 << 20 is 64 MiB; the latter matches the "larger than 64 MB" reason
// ReadFolder reports.
constexpr qint64 kMaxTableBytes = 4 << 20;           // paper-sizes.xml, categories.xml
constexpr qint64 kMaxTemplateFileBytes = 64 << 20;  // one template file

// Decodes the raw directory entry name in one stateless pass; any invalid UTF-8 sequence sets
// hasError.
bool IsUtf8Name(const QByteArray& raw) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = decoder.decode(raw);  // decodes only when made a QString
  return !decoder.hasError() && !decoded.isNull();
}

}  // namespace

// Either table may be absent, too large or not a regular file; then the constructor's defaults
// stay. ReadFolder calls this before any template, so that template sizes can be looked up.
void TTemplateReader::LoadFolderTables(const QString& folder) {
  const QDir dir(folder);
  // Only regular files are read (a FIFO or a link to a device of that name is passed over).
  QByteArray bytes;
  if (ReadRegularFile(dir.filePath(QStringLiteral("paper-sizes.xml")), kMaxTableBytes, &bytes, nullptr))
    AddPaperSizes(bytes);
  if (ReadRegularFile(dir.filePath(QStringLiteral("categories.xml")), kMaxTableBytes, &bytes, nullptr))
    AddCategories(bytes);
}

// Adds or replaces one size for each Paper-size element with an id and a sane width and height.
// Other entries are passed over silently, and an XML error stops reading but keeps the sizes
// already taken.
void TTemplateReader::AddPaperSizes(const QByteArray& xml) {
  QXmlStreamReader r(xml);
  while (!r.atEnd() && !r.hasError()) {
    r.readNext();
    if (!r.isStartElement() || r.name() != QLatin1String("Paper-size")) continue;
    const auto a = r.attributes();
    const QString id = Attr(a, "id");
    const auto w = ParseTemplateLength(Attr(a, "width"));
    const auto h = ParseTemplateLength(Attr(a, "height"));
    if (id.isEmpty() || !w || !h || Absurd(*w, kMaxPaper) || Absurd(*h, kMaxPaper)) continue;
    // Inch follows the written unit of the width: "8.5in" gives true and "215.9mm" false. Attr
    // trims first, so trailing spaces do not hide the unit.
    papers_[id] = {*w, *h, Attr(a, "width").endsWith(QLatin1String("in"))};
  }
}

void TTemplateReader::AddCategories(const QByteArray& xml) {
  QXmlStreamReader r(xml);
  while (!r.atEnd() && !r.hasError()) {
    r.readNext();
    if (!r.isStartElement() || r.name() != QLatin1String("Category")) continue;
    const auto a = r.attributes();
    QString name = Attr(a, "name");
    if (name.isEmpty()) name = Attr(a, "_name");
    // An entry needs both an id and a name; a later entry with the same id replaces an earlier
    // one.
    if (!Attr(a, "id").isEmpty() && !name.isEmpty()) categories_[Attr(a, "id")] = name;
  }
}

namespace {

// Turns one template into a catalog row, or answers why it cannot be one.
QString Convert(const RawTemplate& t, const std::map<QString, TTemplatePaper>& papers,
                const std::map<QString, QString>& categories, TTemplateSheet& s) {
  // Fills s in four stages (paper, label shape, grid, names) and stops at the first failure with
  // its reason. An empty return means s is complete. On failure s may be partly filled, and
  // ReadFile discards it.
  const auto& ta = t.Attributes;
  // Paper.
  const QString size = Attr(ta, "size");
  // An empty size, "Other" or "roll" means the template gives its own page width and height. Any
  // other size must be a known paper id.
  if (size.isEmpty() || size.compare(QLatin1String("Other"), Qt::CaseInsensitive) == 0 ||
      size.compare(QLatin1String("roll"), Qt::CaseInsensitive) == 0) {
    // A roll prints one label a page: its page is the size the template gives (a roll
    // without a length is continuous tape whose length only a design decides).
    const bool roll = size.compare(QLatin1String("roll"), Qt::CaseInsensitive) == 0;
    if (roll && (Attr(ta, "width").isEmpty() || Attr(ta, "height").isEmpty()))
      return QStringLiteral("roll of labels without a size");
    // For "Other" or an empty size, a missing width or height fails through the reader's error
    // rather than the roll message.
    LengthReader lr{ta, {}};
    s.Paper.Width = lr.Get("width");
    s.Paper.Height = lr.Get("height");
    if (!lr.error.isEmpty()) return lr.error;
    // Like AddPaperSizes, Inch follows the width's written unit.
    s.Paper.Inch = Attr(ta, "width").endsWith(QLatin1String("in"));
    s.PaperCode = kFreeSize;
  } else {
    // std::map lookup, so the id must match exactly, case included, unlike PaperCodeOf.
    const auto it = papers.find(size);
    if (it == papers.end()) return QStringLiteral("unknown paper size \"%1\"").arg(size.left(40));
    s.Paper = it->second;
    s.PaperCode = PaperCodeOf(size);
  }
  // Checked for both branches. papers_ already refuses absurd sizes, so this mainly catches a
  // template's own size, such as width "0" or "300in" (7620 mm).
  if (Absurd(s.Paper.Width, kMaxPaper) || Absurd(s.Paper.Height, kMaxPaper))
    return QStringLiteral("zero, negative or absurd paper size");

  // Label shape.
  if (t.Labels.empty()) return QStringLiteral("no label shape");
  // Only a template with exactly one shape, and below, exactly one layout, becomes a row.
  if (t.Labels.size() > 1) return QStringLiteral("several label shapes");
  const RawLabel& l = t.Labels.front();
  if (l.Layouts.empty()) return QStringLiteral("no layout");
  if (l.Layouts.size() > 1) {
    // Layouts of equal grids that only shift sideways are staggered rows.
    const auto& a = l.Layouts[0];
    const auto& b = l.Layouts[1];
    // Compares attribute text, not parsed lengths. Two layouts with nx "3" and dx "70mm" and x0
    // "10" against "45" count as staggered. "70mm" against "70.0mm" counts as a different dx and
    // reports several layouts.
    const bool staggered = Attr(a, "nx") == Attr(b, "nx") && Attr(a, "dx") == Attr(b, "dx") &&
                           Attr(a, "x0") != Attr(b, "x0");
    return staggered ? QStringLiteral("staggered rows") : QStringLiteral("several layouts");
  }
  // One reader serves every shape. The first missing or bad length stops all later Get calls, and
  // the check after the shape branches returns its message.
  LengthReader lr{l.Attributes, {}};
  if (l.Kind == QLatin1String("Label-rectangle")) {
    // Rectangles are written with LabelType 1; round, elliptical and disc shapes are written with
    // 2.
    s.LabelType = 1;
    s.LabelWidth = lr.Get("width");
    s.LabelHeight = lr.Get("height");
    const double round = lr.Get("round", 0.0);
    const double waste = lr.Get("waste", 0.0);
    // x_waste and y_waste each default to waste, which defaults to 0.
    s.ClipX = lr.Get("x_waste", waste);
    s.ClipY = lr.Get("y_waste", waste);
    // The corner radius is clamped to half the shorter side: round 20 on a 30 x 50 label gives 15.
    // The guard keeps the clamp's upper bound positive.
    if (lr.error.isEmpty() && s.LabelWidth > 0 && s.LabelHeight > 0)
      s.RoundWidth = s.RoundHeight = std::clamp(round, 0.0, std::min(s.LabelWidth, s.LabelHeight) / 2);
  } else if (l.Kind == QLatin1String("Label-round")) {
    s.LabelType = 2;
    // A radius of 15 mm gives a 30 x 30 box.
    s.LabelWidth = s.LabelHeight = 2 * lr.Get("radius");
    s.ClipX = s.ClipY = lr.Get("waste", 0.0);
  } else if (l.Kind == QLatin1String("Label-ellipse")) {
    s.LabelType = 2;
    s.LabelWidth = lr.Get("width");
    s.LabelHeight = lr.Get("height");
    s.ClipX = s.ClipY = lr.Get("waste", 0.0);
  } else if (l.Kind == QLatin1String("Label-cd")) {
    s.LabelType = 2;
    // For a disc, radius and hole are required. Width and height default to the diameter and may
    // not differ from it by more than kTolerance.
    const double radius = lr.Get("radius");
    const double hole = lr.Get("hole");
    s.LabelWidth = lr.Get("width", 2 * radius);
    s.LabelHeight = lr.Get("height", 2 * radius);
    s.ClipX = s.ClipY = lr.Get("waste", 0.0);
    // Checked only without a reader error, because a failed Get returns 0 and would give
    // misleading reasons here.
    if (lr.error.isEmpty()) {
      if (std::abs(s.LabelWidth - 2 * radius) > kTolerance || std::abs(s.LabelHeight - 2 * radius) > kTolerance)
        return QStringLiteral("disc cut to a box smaller than the disc");
      // The hole must be positive and smaller than the disc radius.
      if (!(hole > 0) || hole >= radius) return QStringLiteral("zero, negative or absurd disc hole");
      s.HoleType = 2;
      s.HoleWidth = s.HoleHeight = 2 * hole;
      // The hole is centred in the box: radius 58 and hole 11 give a 116 x 116 box with a 22 mm
      // hole at left and top 58 − 11 = 47.
      s.HoleLeft = s.LabelWidth / 2 - hole;
      s.HoleTop = s.LabelHeight / 2 - hole;
    }
  } else {
    return QStringLiteral("unknown label shape %1").arg(l.Kind.left(40));
  }
  // Reports the first missing or bad length met by any shape branch above.
  if (!lr.error.isEmpty()) return lr.error;
  if (Absurd(s.LabelWidth, kMaxLabel) || Absurd(s.LabelHeight, kMaxLabel))
    return QStringLiteral("zero, negative or absurd label size");
  // Waste must be finite and between 0 and kMaxLabel; it comes from lengths or fallbacks, not from
  // Absurd.
  if (!std::isfinite(s.ClipX) || !std::isfinite(s.ClipY) || s.ClipX < 0 || s.ClipY < 0 || s.ClipX > kMaxLabel ||
      s.ClipY > kMaxLabel)
    return QStringLiteral("negative or absurd waste");

  // Grid.
  const auto& la = l.Layouts.front();
  // nx and ny have no default, unlike the offsets and pitches.
  for (const char* n : {"nx", "ny"}) {
    if (Attr(la, n).isEmpty()) return QStringLiteral("missing attribute %1").arg(QLatin1String(n));
  }
  bool okx = false, oky = false;
  // Parses the trimmed text as an integer, so "3.0" or "3x" fails. Counts must lie in
  // 1..kMaxCount.
  const qlonglong nx = Attr(la, "nx").toLongLong(&okx);
  const qlonglong ny = Attr(la, "ny").toLongLong(&oky);
  if (!okx || !oky || nx < 1 || ny < 1 || nx > kMaxCount || ny > kMaxCount)
    return QStringLiteral("absurd label count %1 x %2").arg(Attr(la, "nx").left(20), Attr(la, "ny").left(20));
  // The range check above keeps both counts within int.
  s.Across = static_cast<int>(nx);
  s.Down = static_cast<int>(ny);
  LengthReader gr{la, {}};
  // Offsets and pitches default to 0, so a single column needs no dx and a single row needs no dy.
  const double x0 = gr.Get("x0", 0.0), y0 = gr.Get("y0", 0.0);
  const double dx = gr.Get("dx", 0.0), dy = gr.Get("dy", 0.0);
  if (!gr.error.isEmpty()) return gr.error;
  // dx and dy are pitches (label plus gap). A pitch shorter than the label, beyond a 1e-9 rounding
  // allowance, means neighbouring labels overlap.
  if (s.Across > 1 && dx < s.LabelWidth - 1e-9) return QStringLiteral("labels overlap across");
  if (s.Down > 1 && dy < s.LabelHeight - 1e-9) return QStringLiteral("labels overlap down");
  // Gap is pitch minus size: a label width of 63.5 with dx 66 gives 2.5. With one column the gap
  // is 0, whatever dx says.
  s.DistAcross = s.Across > 1 ? dx - s.LabelWidth : 0;
  s.DistDown = s.Down > 1 ? dy - s.LabelHeight : 0;
  s.Left = x0;
  s.Top = y0;
  // The far margins are what remains. A4 width 210, x0 7.2, three labels of 63.5 with gap 2.5 give
  // 210 − 7.2 − 190.5 − 5 = 7.3.
  s.Right = s.Paper.Width - x0 - s.Across * s.LabelWidth - (s.Across - 1) * s.DistAcross;
  s.Bottom = s.Paper.Height - y0 - s.Down * s.LabelHeight - (s.Down - 1) * s.DistDown;
  // Margins down to −kTolerance pass and are stored as computed, slightly negative.
  if (s.Left < -kTolerance || s.Top < -kTolerance || s.Right < -kTolerance || s.Bottom < -kTolerance)
    return QStringLiteral("labels extend beyond the paper");

  // Names.
  QString product = Description(ta);
  bool card = false;
  // The sheet counts as a card if any category is card or business-card.
  for (const QString& c : t.Categories) {
    if (c == QLatin1String("card") || c == QLatin1String("business-card")) card = true;
  }
  if (product.isEmpty()) {
    // Without a description, the first category in template order that has a known name, other
    // than the generic "label", names the product. Categories label and round-label give "Round
    // labels".
    for (const QString& c : t.Categories) {
      const auto it = categories.find(c);
      if (it != categories.end() && c != QLatin1String("label")) {
        product = it->second;
        break;
      }
    }
  }
  // The fallback name follows the card flag.
  if (product.isEmpty()) product = card ? QStringLiteral("Cards") : QStringLiteral("Labels");
  // Cards are written with 2 and everything else with 1.
  s.Card = card ? 2 : 1;
  s.Product = product.left(kProductChars);
  // Product and Description are the same text, cut to their own column limits.
  s.Description = product.left(kDescChars);
  return {};
}

}  // namespace

// Parses the whole file into RawTemplates before converting any, so a file with an XML error adds
// no sheets. Templates with equiv go to aliases_ for Finish. Conversion failures go to
// scan.Skipped and, keyed by brand and part, to skippedWhy_. file is the base name only.
void TTemplateReader::ReadFile(const QString& fileName, const QByteArray& xml, TTemplateScan& scan) {
  const QString file = QFileInfo(fileName).fileName();
  QXmlStreamReader r(xml);
  std::vector<RawTemplate> templates;
  bool rootSeen = false;
  while (!r.atEnd()) {
    r.readNext();
    if (r.hasError()) break;
    if (!r.isStartElement()) continue;
    // The first start element decides the file kind. A Glabels-templates root is entered, a bare
    // Template root is read as the only template, and anything else skips the file.
    if (!rootSeen) {
      rootSeen = true;
      if (r.name() == QLatin1String("Glabels-templates")) continue;
      if (r.name() != QLatin1String("Template")) {
        scan.Skipped.push_back({file, {}, QStringLiteral("not a gLabels template file")});
        return;
      }
    }
    // At this level any element other than Template is skipped whole, children included.
    if (r.name() != QLatin1String("Template")) {
      r.skipCurrentElement();
      continue;
    }
    RawTemplate t;
    t.Attributes = r.attributes();
    // Walks the Template's direct children until its end element.
    while (r.readNextStartElement()) {
      if (r.name() == QLatin1String("Meta")) {
        const QString c = Attr(r.attributes(), "category");
        if (!c.isEmpty()) t.Categories << c;
        r.skipCurrentElement();
      } else if (r.name().startsWith(QLatin1String("Label-"))) {
        RawLabel l;
        l.Kind = r.name().toString();
        l.Attributes = r.attributes();
        while (r.readNextStartElement()) {
          if (r.name() == QLatin1String("Layout")) l.Layouts.push_back(r.attributes());
          r.skipCurrentElement();
        }
        t.Labels.push_back(std::move(l));
      } else {
        r.skipCurrentElement();
      }
    }
    templates.push_back(std::move(t));
  }
  // The read loop breaks on the first error. Templates already gathered from this file are
  // dropped.
  if (r.hasError()) {
    scan.Skipped.push_back(
        {file, {}, QStringLiteral("not XML: %1 (line %2)").arg(r.errorString()).arg(r.lineNumber())});
    return;
  }
  // No start element at all, such as an empty or whitespace-only file.
  if (!rootSeen) {
    scan.Skipped.push_back({file, {}, QStringLiteral("not XML: empty file")});
    return;
  }
  for (const RawTemplate& t : templates) {
    const QString brand = Attr(t.Attributes, "brand");
    const QString part = Attr(t.Attributes, "part");
    // Used in messages; trimmed so a template lacking a brand shows just its part.
    const QString name = (brand + QLatin1Char(' ') + part).trimmed();
    if (brand.isEmpty() || part.isEmpty()) {
      scan.Skipped.push_back({file, name, QStringLiteral("missing brand or part")});
      continue;
    }
    // Too long to store, so the template is skipped instead of cut.
    if (brand.size() > kCompanyChars || part.size() > kPartChars) {
      scan.Skipped.push_back({file, name.left(80), QStringLiteral("brand or part name too long")});
      continue;
    }
    const QString equiv = Attr(t.Attributes, "equiv");
    // A template with equiv copies another part of the same brand. Finish resolves it after every
    // file is read, since the target may sit in a later file.
    if (!equiv.isEmpty()) {
      aliases_.push_back({file, brand, part, equiv, Description(t.Attributes)});
      continue;
    }
    TTemplateSheet s;
    s.File = file;
    s.Brand = brand;
    s.Part = part;
    const QString reason = Convert(t, papers_, categories_, s);
    if (!reason.isEmpty()) {
      scan.Skipped.push_back({file, name, reason});
      // emplace keeps the first reason recorded for a brand and part.
      skippedWhy_.emplace(std::pair{brand, part}, reason);
    } else
      scan.Sheets.push_back(std::move(s));
  }
}

// Runs once, after every ReadFile, and consumes aliases_. Each resolved alias copies its target
// sheet, taking its own file, part and, if given, description. It is then indexed so that other
// aliases may point at it.
void TTemplateReader::Finish(TTemplateScan& scan) {
  std::map<std::pair<QString, QString>, size_t> index;
  const auto& skippedWhy = skippedWhy_;
  // emplace keeps the first sheet met for a repeated brand and part.
  for (size_t i = 0; i < scan.Sheets.size(); ++i) index.emplace(std::pair{scan.Sheets[i].Brand, scan.Sheets[i].Part}, i);
  // An alias may name another alias: resolve until nothing more resolves.
  std::vector<Alias> pending = std::move(aliases_);
  aliases_.clear();
  bool progress = true;
  // Each round resolves whatever the index now reaches, and a round without progress ends the
  // loop. A chain C→B→A resolves over rounds in any order; an alias with a missing target, or one
  // in a cycle, stays pending.
  while (!pending.empty() && progress) {
    progress = false;
    std::vector<Alias> rest;
    for (const Alias& a : pending) {
      const auto it = index.find({a.Brand, a.Equiv});
      if (it == index.end()) {
        rest.push_back(a);
        continue;
      }
      // Copied by value, since the push_back below may move the vector's storage.
      TTemplateSheet s = scan.Sheets[it->second];
      s.File = a.File;
      s.Part = a.Part;
      if (!a.Description.isEmpty()) {
        s.Product = a.Description.left(kProductChars);
        s.Description = a.Description.left(kDescChars);
      }
      index.emplace(std::pair{a.Brand, a.Part}, scan.Sheets.size());
      scan.Sheets.push_back(std::move(s));
      progress = true;
    }
    pending = std::move(rest);
  }
  // For an unresolved alias, the reason is looked up only for its direct target: either that
  // target's conversion failure, or that it is absent.
  for (const Alias& a : pending) {
    const auto why = skippedWhy.find({a.Brand, a.Equiv});
    scan.Skipped.push_back({a.File, a.Brand + QLatin1Char(' ') + a.Part,
                            why != skippedWhy.end()
                                ? QStringLiteral("same as %1, which was skipped: %2").arg(a.Equiv, why->second)
                                : QStringLiteral("same as %1, which is not there").arg(a.Equiv.left(40))});
  }
}

// Loads the folder's tables, reads each .xml or .template file in sorted name order, then resolves
// aliases with Finish. The table files themselves are not read as templates.
TTemplateScan TTemplateReader::ReadFolder(const QString& folder) {
  TTemplateScan scan;
  LoadFolderTables(folder);
  const QDir dir(folder);
  static const QStringList tables = {QStringLiteral("paper-sizes.xml"), QStringLiteral("categories.xml"),
                                     QStringLiteral("vendors.xml")};
  // A trailing slash, so that a sibling such as /x/templates2 does not pass a prefix test against
  // /x/templates.
  const QString inside = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
  // The folder is listed through the system: names that are not UTF-8 cannot be opened by a
  // decoded name and are skipped with that reason rather than passed over.
  std::vector<QString> files;
  if (DIR* d = ::opendir(QFile::encodeName(folder).constData())) {
    while (const dirent* e = ::readdir(d)) {
      const QByteArray raw(e->d_name);
      // The suffix test is on raw bytes and case-sensitive, so "X.XML" is not read.
      if (!raw.endsWith(".xml") && !raw.endsWith(".template")) continue;
      if (!IsUtf8Name(raw)) {
        // Percent-encoding keeps slash, space, dot, dash and underscore as they are, so the
        // undecodable name can still be shown.
        scan.Skipped.push_back({QString::fromLatin1(raw.toPercentEncoding("/ .-_")), {},
                                QStringLiteral("the file name is not UTF-8")});
        continue;
      }
      files.push_back(QString::fromUtf8(raw));
    }
    ::closedir(d);
  }
  // Sorted by QString code-unit order, not NaturalCompare. This fixes the order of scan.Sheets and
  // so which sheet the alias index keeps for a repeated brand and part.
  std::sort(files.begin(), files.end());
  for (const QString& name : files) {
    if (tables.contains(name)) continue;
    const QString path = dir.filePath(name);
    const QFileInfo info(path);
    // Links that resolve outside the folder are refused, and so are dangling links, whose
    // canonical path is empty. Links resolving inside are followed.
    if (info.isSymLink() && !info.canonicalFilePath().startsWith(inside)) {
      scan.Skipped.push_back({name, {}, QStringLiteral("a link to a file outside the folder")});
      continue;
    }
    // Subfolders are not entered.
    if (info.isDir()) continue;
    QByteArray bytes;
    QString why;
    if (!ReadRegularFile(path, kMaxTemplateFileBytes, &bytes, &why)) {
      // The read gives no reason here, so one is chosen from QFileInfo: oversize, then not a
      // regular file, else unreadable.
      scan.Skipped.push_back({name, {},
                              info.isFile() && info.size() > kMaxTemplateFileBytes ? QStringLiteral("larger than 64 MB")
                              : info.exists() && !info.isFile()                    ? QStringLiteral("not a regular file")
                                                                                   : QStringLiteral("cannot be read")});
      continue;
    }
    ReadFile(name, bytes, scan);
  }
  Finish(scan);
  return scan;
}

// A failure line if not Ok, then totals, then one line per reason with its count right-aligned in
// five columns, most frequent first. stable_sort keeps ties in map order, which is QString order
// of the reasons.
QString TTemplateImportResult::Summary() const {
  QString out;
  if (!Ok) out += QStringLiteral("Import failed, the catalog is unchanged: %1\n").arg(Error);
  out += QStringLiteral("Added %1, skipped %2\n").arg(Added).arg(Skipped.size());
  std::map<QString, int> reasons;
  for (const TTemplateSkip& k : Skipped) {
    QString r = k.Reason;
    // Group file errors and alias chains by their kind.
    if (r.startsWith(QLatin1String("not XML"))) r = QStringLiteral("not XML");
    // Reasons with variable text collapse to a fixed key so that they count together.
    if (r.startsWith(QLatin1String("same as "))) r = QStringLiteral("same as a skipped or missing part");
    if (r.startsWith(QLatin1String("bad length"))) r = QStringLiteral("bad length");
    if (r.startsWith(QLatin1String("absurd label count"))) r = QStringLiteral("absurd label count");
    ++reasons[r];
  }
  std::vector<std::pair<QString, int>> sorted(reasons.begin(), reasons.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [reason, count] : sorted) out += QStringLiteral("  %1: %2\n").arg(count, 5).arg(reason);
  return out;
}

namespace {

// Thrown by Run and by a failed commit, so that WriteTemplateSheets's single catch rolls back
// every write.
struct Failed {
  QString what;
};

// Binds values positionally to the ? marks, in order. A failed prepare or exec throws Failed with
// the driver's message.
QSqlQuery Run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery q(db);
  if (!q.prepare(sql)) throw Failed{q.lastError().text()};
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec()) throw Failed{q.lastError().text()};
  return q;
}

// First column of the first row, or 0 when there is no row.
qlonglong Scalar(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery q = Run(db, sql, values);
  return q.next() ? q.value(0).toLongLong() : 0;
}

}  // namespace

// Writes every sheet in one transaction. Either all rows go in and Ok is set, or on any failure it
// rolls back and returns the error with only the scan's skips. Existing companies, products, paper
// codes and parts are loaded first so that matches are found in memory.
TTemplateImportResult WriteTemplateSheets(QSqlDatabase& db, const TTemplateScan& scan) {
  TTemplateImportResult result;
  result.Skipped = scan.Skipped;
  if (!db.isOpen()) {
    result.Error = QStringLiteral("the catalog is not open");
    return result;
  }
  // Only the presence of TA130 is checked before writing.
  if (!db.tables().contains(QStringLiteral("TA130"), Qt::CaseInsensitive)) {
    result.Error = QStringLiteral("the file is not a label sheet catalog");
    return result;
  }
  // Sheets in a stable order: company, product, part (numbers by value).
  std::vector<const TTemplateSheet*> sheets;
  for (const TTemplateSheet& s : scan.Sheets) sheets.push_back(&s);
  // Company, then product, then part, each by NaturalCompare. stable_sort keeps scan order for
  // sheets equal on all three.
  std::stable_sort(sheets.begin(), sheets.end(), [&](const TTemplateSheet* a, const TTemplateSheet* b) {
    if (int c = NaturalCompare(a->Brand, b->Brand)) return c < 0;
    if (int c = NaturalCompare(a->Product, b->Product)) return c < 0;
    return NaturalCompare(a->Part, b->Part) < 0;
  });

  if (!db.transaction()) {
    result.Error = db.lastError().text();
    return result;
  }
  std::vector<TTemplateSkip> skipped;
  int added = 0;
  try {
    // Makers, categories and part numbers are matched ignoring case, so that "APLI" and "Apli"
    // or "CD/DVD Labels" and "CD/DVD labels" are one entry (the spelling met first stays).
    const auto fold = [](const QString& name) { return name.toCaseFolded(); };
    // Each map is filled from the catalog below and extended by each row this import adds.
    std::map<QString, qlonglong> companies;                        // folded name → COMP_NOXX
    std::map<std::pair<qlonglong, QString>, qlonglong> products;  // (company, folded name) → TYPE_NOXX
    std::map<QString, std::pair<double, double>> codes;           // TA100
    std::set<std::pair<qlonglong, QString>> parts;                // (company, folded LABL_NAME)
    {
      QSqlQuery q = Run(db, QStringLiteral("select COMP_NOXX, COMP_NAME from TA110"));
      while (q.next()) companies.emplace(fold(q.value(1).toString()), q.value(0).toLongLong());
      q = Run(db, QStringLiteral("select TYPE_NOXX, COMP_NOXX, TYPE_NAME from TA120"));
      while (q.next())
        products.emplace(std::pair{q.value(1).toLongLong(), fold(q.value(2).toString())}, q.value(0).toLongLong());
      q = Run(db, QStringLiteral("select SHET_CODE, SHET_WIDT, SHET_HIGT from TA100"));
      while (q.next()) codes.emplace(q.value(0).toString(), std::pair{q.value(1).toDouble(), q.value(2).toDouble()});
      q = Run(db, QStringLiteral("select t.COMP_NOXX, s.LABL_NAME from TA130 s join TA120 t on t.TYPE_NOXX = s.TYPE_NOXX"));
      while (q.next()) parts.emplace(q.value(0).toLongLong(), fold(q.value(1).toString()));
    }
    // New companies take SORT_ORDR after the largest existing value: with a maximum of 12, they
    // get 13, 14 and so on.
    qlonglong companyOrder = Scalar(db, QStringLiteral("select coalesce(max(SORT_ORDR), 0) from TA110"));
    // TYPE_NOXX is chosen here and inserted explicitly, while a new company's id comes from
    // last_insert_rowid.
    qlonglong nextType = Scalar(db, QStringLiteral("select coalesce(max(TYPE_NOXX), 0) from TA120")) + 1;
    std::map<qlonglong, qlonglong> typeOrder, sheetOrder;

    for (const TTemplateSheet* s : sheets) {
      // Company.
      auto c = companies.find(fold(s->Brand));
      if (c == companies.end()) {
        Run(db, QStringLiteral("insert into TA110 (COMP_NAME, SORT_ORDR) values (?, ?)"),
            {s->Brand, ++companyOrder});
        // SQLite's id of the row just inserted on this connection.
        const qlonglong id = Scalar(db, QStringLiteral("select last_insert_rowid()"));
        c = companies.emplace(fold(s->Brand), id).first;
      }
      const qlonglong company = c->second;
      // A part is a duplicate if its company already holds it, in the catalog or earlier in this
      // import. The company row is added even when its only part is then skipped.
      if (!parts.emplace(company, fold(s->Part)).second) {
        skipped.push_back({s->File, s->Brand + QLatin1Char(' ') + s->Part, QStringLiteral("already in the catalog")});
        continue;
      }
      // Product.
      auto p = products.find({company, fold(s->Product)});
      if (p == products.end()) {
        // Each company's product SORT_ORDR is read from the catalog once and then counted up in
        // memory.
        if (!typeOrder.count(company))
          typeOrder[company] = Scalar(db, QStringLiteral("select coalesce(max(SORT_ORDR), 0) from TA120 where COMP_NOXX = ?"),
                                      {company});
        Run(db, QStringLiteral("insert into TA120 (TYPE_NOXX, COMP_NOXX, TYPE_NAME, SORT_ORDR) values (?, ?, ?, ?)"),
            {nextType, company, s->Product, ++typeOrder[company]});
        p = products.emplace(std::pair{company, fold(s->Product)}, nextType++).first;
      }
      const qlonglong type = p->second;
      // Paper code: a code the catalog knows with other dimensions becomes the free size.
      QString code = s->PaperCode;
      // A new code is stored with this sheet's size. A known code whose stored size differs by
      // more than kTolerance, such as A4 stored as 210 x 297 against a sheet of 210 x 300, is
      // written as the free size.
      if (code != kFreeSize) {
        const auto known = codes.find(code);
        if (known == codes.end()) {
          Run(db, QStringLiteral("insert into TA100 (SHET_CODE, SHET_WIDT, SHET_HIGT, DISP_UNIT) values (?, ?, ?, ?)"),
              {code, s->Paper.Width, s->Paper.Height, s->Paper.Inch ? QStringLiteral("INCH") : QStringLiteral("MM")});
          codes.emplace(code, std::pair{s->Paper.Width, s->Paper.Height});
        } else if (std::abs(known->second.first - s->Paper.Width) > kTolerance ||
                   std::abs(known->second.second - s->Paper.Height) > kTolerance) {
          code = kFreeSize;
        }
      }
      // SORT_ORDR of sheets continues per product, read once and then counted up.
      if (!sheetOrder.count(type))
        sheetOrder[type] = Scalar(db, QStringLiteral("select coalesce(max(SORT_ORDR), 0) from TA130 where TYPE_NOXX = ?"), {type});
      // Values bind in the order of the column list. LABL_NUMS is Across × Down: 3 × 7 gives 21.
      Run(db,
          QStringLiteral(
              "insert into TA130 (TYPE_NOXX, LABL_NAME, LABL_DESC, SHET_CODE, SHET_WIDT, SHET_HIGT, SHET_COLR, "
              "LABL_TYPE, IMAG_GUBN, IMAG_PATH, LABL_CARD, LABL_COLR, LABL_ROWS, LABL_COLS, "
              "MAGN_LEFT, MAGN_RIGT, MAGN_TOPX, MAGN_BOTM, DIST_ROWS, DIST_COLS, ROND_WIDT, ROND_HIGT, "
              "HOLE_TYPE, HOLE_LEFT, HOLE_TOPX, HOLE_WIDT, HOLE_HIGT, HORO_WIDT, HORO_HIGT, CLIP_ADJX, CLIP_ADJY, "
              "SYNC_CODE, LABL_WIDT, LABL_HIGT, LABL_NUMS, SORT_ORDR) values "
              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {type, s->Part, s->Description, code, s->Paper.Width, s->Paper.Height, 16777215,
           s->LabelType, 0, QString(), s->Card, 16777215, s->Across, s->Down,
           s->Left, s->Right, s->Top, s->Bottom, s->DistAcross, s->DistDown, s->RoundWidth, s->RoundHeight,
           s->HoleType, s->HoleLeft, s->HoleTop, s->HoleWidth, s->HoleHeight, 0.0, 0.0, s->ClipX, s->ClipY,
           QStringLiteral("0000000000"), s->LabelWidth, s->LabelHeight, s->Across * s->Down, ++sheetOrder[type]});
      ++added;
    }
    // A failed commit takes the same rollback path as a failed statement.
    if (!db.commit()) throw Failed{db.lastError().text()};
  } catch (const Failed& f) {
    // skipped is local, so duplicate-part skips from a failed run are dropped and only the scan's
    // skips remain.
    db.rollback();
    result.Error = f.what;
    return result;
  }
  result.Ok = true;
  result.Added = added;
  result.Skipped.insert(result.Skipped.end(), skipped.begin(), skipped.end());
  return result;
}

// Checks both paths, scans the folder, then writes through a connection with a fresh name per call
// so that repeated imports do not reuse one.
TTemplateImportResult ImportTemplateFolder(const QString& catalogFile, const QString& folder) {
  TTemplateImportResult result;
  if (!QFileInfo(folder).isDir()) {
    result.Error = QStringLiteral("there is no folder %1").arg(folder);
    return result;
  }
  if (!QFileInfo(catalogFile).isFile()) {
    result.Error = QStringLiteral("there is no catalog %1").arg(catalogFile);
    return result;
  }
  TTemplateReader reader;
  const TTemplateScan scan = reader.ReadFolder(folder);
  // A process-wide counter; each call takes the next number.
  static int counter = 0;
  const QString name = QStringLiteral("template-import-%1").arg(++counter);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(catalogFile);
    if (!db.open()) {
      result.Error = db.lastError().text();
    } else {
      result = WriteTemplateSheets(db, scan);
      db.close();
    }
  }
  // Called after the scope above ends, so no QSqlDatabase handle for this name is still alive.
  QSqlDatabase::removeDatabase(name);
  // A write that failed on a full disk may leave a hot journal beside the catalog: the next
  // reader rolls it back and removes it, and so it is read once more now.
  if (QFileInfo::exists(catalogFile + QStringLiteral("-journal"))) {
    {
      // Reuses the name, which is free again after removeDatabase.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(catalogFile);
      if (db.open()) QSqlQuery(db).exec(QStringLiteral("select count(*) from sqlite_master"));
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
  }
  // A failure to open leaves result without any skips, so the scan's skips are put back for every
  // failure.
  if (!result.Ok) result.Skipped = scan.Skipped;
  return result;
}

}  // namespace mc
