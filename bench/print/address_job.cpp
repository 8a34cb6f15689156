// Writes one address-label merge job in two programs' forms, for the side-by-side run of
// bench/print/compare_glabels:
//   address.dgn      Tessary design: five data fields, a numbered label and a rectangle on
//                    the A4 3 x 8 sheet of 70 x 37 mm labels (catalog sheet KB-2438)
//   members.mdb      Tessary data file with N members (fields Name, Company, Street, City, Zip)
//   records.csv      the same members, keys on line 1, plus the numbered label's text as a
//                    column (gLabels 3 has no running-number object)
//   address.glabels  gLabels 3 document with the same sheet, the same objects at the same
//                    places and fonts, merging records.csv
//
// Usage: address_job DIR N
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "base/Folders.h"
#include "base/Settings.h"
#include "data/UDM.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "objects/MCLabel.h"
#include "support/DataSupport.h"
#include "support/Platform.h"
#include "support/TestSheets.h"

namespace {

// The same font name and size go into the Tessary design and the gLabels document, so both
// programs set the same text.
constexpr const char* kFont = "Liberation Sans";
constexpr int kFontSize = 9;

// A merged field: its name serves as the data-file column, the CSV key and the gLabels merge
// field. Its top is in millimetres from the top of the label.
struct TField {
  const char* name;
  long double top;
};
// The five lines are 6 mm apart, starting 2 mm down. The last one, Zip, starts at 26 and ends at
// 31 with the 5 mm height.
constexpr TField kFields[] = {{"Name", 2}, {"Company", 8}, {"Street", 14}, {"City", 20}, {"Zip", 26}};
constexpr long double kFieldLeft = 3, kFieldWidth = 55, kFieldHeight = 5;
// The number box reaches 45 + 22 = 67 across and 30 + 5 = 35 down. The rectangle reaches 69 across
// and 36 down.
constexpr long double kNoLeft = 45, kNoTop = 30, kNoWidth = 22, kNoHeight = 5;
constexpr long double kBoxLeft = 1, kBoxTop = 1, kBoxWidth = 68, kBoxHeight = 35, kBoxPen = 0.2L;

// Values follow the order of kFields, which both WriteDataFile and Csv rely on. For example, i = 0
// gives "Member 000001 Kim", "Company 0 Ltd.", "1 Harbour Road", "Busan" and "10000". Companies
// repeat every 977 members and streets every 500.
QStringList Record(int i) {
  return {QStringLiteral("Member %1 Kim").arg(i + 1, 6, 10, QLatin1Char('0')),
          QStringLiteral("Company %1 Ltd.").arg(i % 977), QStringLiteral("%1 Harbour Road").arg(i % 500 + 1),
          QStringLiteral("Busan"), QStringLiteral("%1").arg(10000 + i % 90000)};
}

// Both the Tessary design and the gLabels template take their layout from this one sheet, so their
// label sizes, grid and margins agree.
TmcSheetInfo Sheet() {
  TmcSheetInfo s = mc::test::PlainSheet3x8();
  s.LabelName = QStringLiteral("KB-2438");
  s.TopMargin = 0.5L;
  s.BottomMargin = 0.5L;
  return s;
}

// Creates the data file with a VARCHAR 40 column per field, then inserts count members inside one
// transaction. If any insert fails, the function returns false before Commit.
bool WriteDataFile(const QString& file, int count) {
  mc::TfmDM dm;
  mc::TmcFieldList fields;
  for (const TField& f : kFields) fields.Add(mc::TmcFieldInfo{f.name, "VARCHAR", 40});
  if (!dm.CreateDataFile(file, fields)) {
    std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(file), qPrintable(dm.LastError()));
    return false;
  }
  mc::TmcConnection& c = dm.connData1;
  mc::TmcTransaction tr(c);
  // Every member inserted below names Group_No 1.
  c.Execute("INSERT INTO TB_GROUP (Group_Name) VALUES (?)", {QStringLiteral("Customers")});
  QSqlQuery q(c.Database());
  q.prepare("INSERT INTO TB_MEMBER (Checked, Group_No, Name, Company, Street, City, Zip) VALUES (0, 1, ?, ?, ?, ?, ?)");
  for (int i = 0; i < count; ++i) {
    // Values are bound in Record's order, which matches the column list Name, Company, Street,
    // City, Zip.
    for (const QString& v : Record(i)) q.addBindValue(v);
    if (!q.exec()) return false;
  }
  // Releases the prepared query's results before the transaction commits and the data file closes.
  q.finish();
  tr.Commit();
  dm.CloseDataFile();
  return true;
}

// Only the name and size are replaced; the rest of the label's current font is kept. The label is
// then placed and shown.
void SetText(TMCCustomLabel& label, long double left, long double top, long double width, long double height) {
  TMCFont font = label.Font();
  font.Name = QString::fromLatin1(kFont);
  font.Size = kFontSize;
  label.SetFont(font);
  label.SetObjectBounds(left, top, width, height);
  label.Show();
}

// Returns false if the rectangle cannot be created or the save fails.
bool WriteDesign(const QString& file) {
  TmcDesigner d;
  d.ApplySheet(Sheet(), false);
  for (const TField& f : kFields) {
    auto* field = static_cast<TMCData*>(d.CreateObject(otData));
    field->SetDataField(QString::fromLatin1(f.name));
    SetText(*field, kFieldLeft, f.top, kFieldWidth, kFieldHeight);
  }
  auto* number = static_cast<TMCFxLabel*>(d.CreateObject(otFxLabel));
  // The token becomes the running number. The CSV's No column supplies the same "No. n" text to
  // gLabels. UpdateCaption follows the token change so the caption reflects it.
  number->TokenStr = QStringLiteral("No. {SERIALNO}");
  number->UpdateCaption();
  SetText(*number, kNoLeft, kNoTop, kNoWidth, kNoHeight);
  TMCGraphic* box = d.CreateObject(otRect);
  if (!box) return false;
  // A clear brush leaves only the outline, matching the gLabels box's fill colour with zero alpha.
  box->Brush.Style = bsClear;
  box->SetPenWidth(kBoxPen);
  box->SetObjectBounds(kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight);
  box->Show();
  return mc::SaveToFile(d, file);
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves no partial file.
bool WriteText(const QString& file, const QString& text) {
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(text.toUtf8());
  return f.commit();
}

// The header is the field names plus No. Row i is Record(i) joined by commas, followed by "No. "
// and i + 1. No generated value contains a comma, so nothing needs quoting.
QString Csv(int count) {
  QString s;
  QTextStream out(&s);
  for (const TField& f : kFields) out << f.name << ',';
  out << "No\n";
  for (int i = 0; i < count; ++i) out << Record(i).join(QLatin1Char(',')) << ",No. " << i + 1 << '\n';
  return s;
}

// Prints up to 10 significant digits with the unit, for example 0.5 gives "0.5mm".
QString Mm(long double v) { return QString::number(static_cast<double>(v), 'g', 10) + QStringLiteral("mm"); }

QString GlabelsText(long double x, long double y, long double w, long double h, const char* field) {
  return QStringLiteral(
             "    <Object-text x=\"%1\" y=\"%2\" w=\"%3\" h=\"%4\" justify=\"Left\" valign=\"Top\" "
             "auto_shrink=\"False\" a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\" shadow=\"False\">\n"
             "      <Span font_family=\"%5\" font_size=\"%6\" font_weight=\"Regular\" font_italic=\"False\" "
             "color=\"0x000000ff\" line_spacing=\"1\"><Field name=\"%7\"/></Span>\n"
             "    </Object-text>\n")
      .arg(Mm(x), Mm(y), Mm(w), Mm(h), QString::fromLatin1(kFont))
      .arg(kFontSize)
      .arg(QString::fromLatin1(field));
}

QString Glabels() {
  const TmcSheetInfo s = Sheet();
  // Label width and height also serve as the pitch dx and dy, so the labels abut with no gap. nx
  // is taken from LabelRows and ny from LabelCols.
  QString doc = QStringLiteral(
                    "<?xml version=\"1.0\"?>\n"
                    "<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
                    "  <Template brand=\"Kalbrix\" part=\"KB-2438\" size=\"A4\" description=\"Address labels\">\n"
                    "    <Meta category=\"label\"/>\n"
                    "    <Label-rectangle id=\"0\" width=\"%1\" height=\"%2\" round=\"0mm\" x_waste=\"0mm\" "
                    "y_waste=\"0mm\">\n"
                    "      <Markup-margin size=\"0mm\"/>\n"
                    "      <Layout nx=\"%3\" ny=\"%4\" x0=\"%5\" y0=\"%6\" dx=\"%1\" dy=\"%2\"/>\n"
                    "    </Label-rectangle>\n"
                    "  </Template>\n"
                    "  <Objects id=\"0\" rotate=\"False\">\n")
                    .arg(Mm(s.LabelWidth()), Mm(s.LabelHeight()))
                    .arg(s.LabelRows)
                    .arg(s.LabelCols)
                    .arg(Mm(s.LeftMargin), Mm(s.TopMargin));
  for (const TField& f : kFields) doc += GlabelsText(kFieldLeft, f.top, kFieldWidth, kFieldHeight, f.name);
  // This text object reads the CSV's No column rather than a data field.
  doc += GlabelsText(kNoLeft, kNoTop, kNoWidth, kNoHeight, "No");
  doc += QStringLiteral(
             "    <Object-box x=\"%1\" y=\"%2\" w=\"%3\" h=\"%4\" line_width=\"%5\" line_color=\"0x000000ff\" "
             "fill_color=\"0x00000000\" a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\" shadow=\"False\"/>\n")
             .arg(Mm(kBoxLeft), Mm(kBoxTop), Mm(kBoxWidth), Mm(kBoxHeight), Mm(kBoxPen));
  // Line1Keys takes the field names from the first CSV line, which Csv writes as its header.
  doc += QStringLiteral(
      "  </Objects>\n"
      "  <Merge type=\"Text/Comma/Line1Keys\" src=\"records.csv\"/>\n"
      "  <Data/>\n"
      "</Glabels-document>\n");
  return doc;
}

}  // namespace

int main(int argc, char** argv) {
  mc::test::DefaultToOffscreen();
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: address_job DIR N\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  // toInt gives 0 for text that is not a number, so the count check below rejects it.
  const int count = QString::fromLocal8Bit(argv[2]).toInt();
  if (!dir.exists() || count < 1) {
    std::fprintf(stderr, "address_job: DIR must exist and N be at least 1\n");
    return 2;
  }
  // The data module wants its template database and settings; keep both inside DIR.
  mc::test::UseDataFolder(dir.path());
  // The old data file is removed first, so each run writes a new file rather than reusing one from
  // an earlier run.
  QFile::remove(dir.filePath(QStringLiteral("members.mdb")));
  if (!WriteDataFile(dir.filePath(QStringLiteral("members.mdb")), count)) return 1;
  if (!WriteDesign(dir.filePath(QStringLiteral("address.dgn")))) {
    std::fprintf(stderr, "address_job: the design was not written\n");
    return 1;
  }
  // Because of the short circuit, the gLabels document is not written when the CSV fails.
  if (!WriteText(dir.filePath(QStringLiteral("records.csv")), Csv(count)) ||
      !WriteText(dir.filePath(QStringLiteral("address.glabels")), Glabels())) {
    std::fprintf(stderr, "address_job: the gLabels files were not written\n");
    return 1;
  }
  return 0;
}
