// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

#include "catalog/Catalog.h"
#include "catalog/CatalogBatch.h"
#include "bench/fuzz/TemplateInput.h"
#include "catalog/TemplateImport.h"
#include "support/CatalogSupport.h"
#include "support/SmallFileSystem.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mc;

namespace {

// Writes the bytes to path, replacing any existing file. A failed open ends only this helper; the
// test carries on and fails later on the missing content.
void WriteFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// Wraps template elements in an XML declaration and the template file's root element, which is the
// form the reader accepts as a template file.
QByteArray Templates(const QByteArray& body) {
  return "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" + body + "\n</Glabels-templates>\n";
}

// A sheet as the catalog gives it back.
TCatalogSheet Find(const QString& file, const QString& company, const QString& label) {
  // Opens the catalog anew on each call so the search sees what the import wrote. The first sheet
  // matching both company and label is returned.
  TCatalog c(file);
  for (TCatalogSheet& s : c.Sheets())
    if (s.Company == company && s.Label == label) return s;
  // A missing sheet is a non-fatal failure; the empty sheet returned lets the caller's own checks
  // still run and report.
  ADD_FAILURE() << "no sheet " << label.toStdString();
  return {};
}

}  // namespace

TEST(TemplateImport, PartsAreOrderedByTheirNumbers) {
  const struct {
    const char *a, *b;
    int order;
  } cases[] = {{"5160", "15160", -1}, {"L7160", "L7159", 1}, {"abc", "ABC", 0}, {"A10", "a9", 1},
               {"007", "7", 0},       {"x2y", "x10", -1},   {"", "1", -1}};
  // Each pair is also checked reversed, so the comparison must be antisymmetric.
  for (const auto& c : cases) {
    EXPECT_EQ(NaturalCompare(c.a, c.b), c.order) << c.a << " " << c.b;
    EXPECT_EQ(NaturalCompare(c.b, c.a), -c.order) << c.b << " " << c.a;
  }
}

TEST(TemplateImport, LengthsInEveryUnit) {
  const struct {
    const char* text;
    double mm;
  } cases[] = {{"2.625in", 66.675}, {"3.2mm", 3.2}, {"72pt", 25.4}, {"72", 25.4}, {"1.5cm", 15},
               {"6pc", 25.4},       {"0 pt", 0},    {".5in", 12.7}, {" 1e1mm ", 10}};
  for (const auto& c : cases) {
    const auto v = ParseTemplateLength(QString::fromLatin1(c.text));
    ASSERT_TRUE(v) << c.text;
    EXPECT_NEAR(*v, c.mm, 1e-9) << c.text;
  }
  // Rejected inputs: empty text, a unit without a number, an unknown unit, a malformed number, and
  // the non-finite words nan and inf.
  for (const char* bad : {"", "in", "2.5 miles", "abc", "1.2.3mm", "nan", "inf"})
    EXPECT_FALSE(ParseTemplateLength(QString::fromLatin1(bad))) << bad;
}

// Each shape and its grid land in the catalog so that the computed label size and every
// label position equal the template's.
TEST(TemplateImport, ShapesAndGridsKeepTheirGeometry) {
  test::TTempFolder tmp;
  ASSERT_TRUE(test::MakeCatalog(tmp.File("cat.mdb")));
  QDir().mkpath(tmp.File("t"));
  // Seven templates: five with their own shapes, plus two aliases chained through equiv.
  WriteFile(tmp.File("t/mine.xml"), Templates(R"(
  <Template brand="Acme" part="R-21" size="A4" _description="Address labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="63.5mm" height="38.1mm" round="2mm" x_waste="1mm" y_waste="0.5mm">
      <Markup-margin size="1mm"/>
      <Layout nx="3" ny="7" x0="7.2mm" y0="15.15mm" dx="66.04mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="C-2" size="US-Letter" description="Disc labels">
    <Label-cd id="0" radius="58.5mm" hole="20.5mm">
      <Layout nx="1" ny="2" x0="49.45mm" y0="21.5mm" dx="0" dy="136mm"/>
    </Label-cd>
  </Template>
  <Template brand="Acme" part="O-6" size="Other" width="100mm" height="150mm" _description="Oval labels">
    <Label-ellipse id="0" width="40mm" height="20mm">
      <Layout nx="2" ny="3" x0="5mm" y0="10mm" dx="50mm" dy="45mm"/>
    </Label-ellipse>
  </Template>
  <Template brand="Acme" part="D-1" size="A4">
    <Meta category="round-label"/>
    <Label-round id="0" radius="0.5in">
      <Layout nx="4" ny="1" x0="10mm" y0="10mm" dx="1.5in" dy="0"/>
    </Label-round>
  </Template>
  <Template brand="Acme" part="B-10" size="A4" _description="Business cards">
    <Meta category="business-card"/>
    <Label-rectangle id="0" width="85mm" height="54mm">
      <Layout nx="2" ny="5" x0="15mm" y0="13.5mm" dx="95mm" dy="54mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="R-21B" equiv="R-21"/>
  <Template brand="Acme" part="R-21C" equiv="R-21B" _description="Colour labels"/>)"));
  const TTemplateImportResult r = ImportTemplateFolder(tmp.File("cat.mdb"), tmp.File("t"));
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  // Five shaped parts plus the two aliases.
  EXPECT_EQ(r.Added, 7);
  EXPECT_TRUE(r.Skipped.empty()) << r.Summary().toStdString();

  // Across is compared with LabelRows and down with LabelCols. The 58.5 mm disc radius gives a 117
  // mm square, US-Letter maps to LETTER, size Other with width and height maps to User-defined,
  // and the 0.5 in round radius gives 25.4 mm.
  const struct {
    const char* part;
    const char* product;
    const char* code;
    int across, down;
    double w, h, x0, y0, dx, dy;
    TmcSheetStyle style;
    TmcHoleStyle hole;
    // The business-card category gives kind Cards. R-21B copies R-21 through equiv, and R-21C
    // copies it through R-21B while keeping its own description.
    const char* kind;
  } expected[] = {
      {"R-21", "Address labels", "A4", 3, 7, 63.5, 38.1, 7.2, 15.15, 66.04, 38.1, stRectangle, hsNone, "Labels"},
      {"C-2", "Disc labels", "LETTER", 1, 2, 117, 117, 49.45, 21.5, 0, 136, stEllipse, hsEllipse, "Labels"},
      {"O-6", "Oval labels", "User-defined", 2, 3, 40, 20, 5, 10, 50, 45, stEllipse, hsNone, "Labels"},
      {"D-1", "Round labels", "A4", 4, 1, 25.4, 25.4, 10, 10, 38.1, 0, stEllipse, hsNone, "Labels"},
      {"B-10", "Business cards", "A4", 2, 5, 85, 54, 15, 13.5, 95, 54, stRectangle, hsNone, "Cards"},
      {"R-21B", "Address labels", "A4", 3, 7, 63.5, 38.1, 7.2, 15.15, 66.04, 38.1, stRectangle, hsNone, "Labels"},
      {"R-21C", "Colour labels", "A4", 3, 7, 63.5, 38.1, 7.2, 15.15, 66.04, 38.1, stRectangle, hsNone, "Labels"},
  };
  // Every label position is rebuilt from the stored sheet and compared with the template grid x0 +
  // a·dx, y0 + d·dy to within 0.01 mm.
  for (const auto& e : expected) {
    const TCatalogSheet s = Find(tmp.File("cat.mdb"), "Acme", e.part);
    const TmcSheetInfo& i = s.Info;
    EXPECT_EQ(s.Type, e.product) << e.part;
    EXPECT_EQ(i.SheetCode, e.code) << e.part;
    EXPECT_EQ(i.LabelRows, e.across) << e.part;
    EXPECT_EQ(i.LabelCols, e.down) << e.part;
    EXPECT_EQ(i.LabelStyle, e.style) << e.part;
    EXPECT_EQ(i.HoleStyle, e.hole) << e.part;
    EXPECT_EQ(i.LabelGubun, e.kind) << e.part;
    EXPECT_NEAR(double(i.LabelWidth()), e.w, 0.01) << e.part;
    EXPECT_NEAR(double(i.LabelHeight()), e.h, 0.01) << e.part;
    for (int a = 0; a < e.across; ++a) EXPECT_NEAR(double(i.LabelLeft(a)), e.x0 + a * e.dx, 0.01) << e.part;
    for (int d = 0; d < e.down; ++d) EXPECT_NEAR(double(i.LabelTop(d)), e.y0 + d * e.dy, 0.01) << e.part;
    // A negative margin is tolerated only as rounding noise of 0.01 mm.
    EXPECT_GE(double(i.RightMargin), -0.01) << e.part;
    EXPECT_GE(double(i.BottomMargin), -0.01) << e.part;
  }
  const TmcSheetInfo rect = Find(tmp.File("cat.mdb"), "Acme", "R-21").Info;
  // The template's round value becomes both rounding radii, and x_waste and y_waste become the
  // clip adjustments.
  EXPECT_NEAR(double(rect.RoundWidth), 2, 1e-9);
  EXPECT_NEAR(double(rect.RoundHeight), 2, 1e-9);
  EXPECT_NEAR(double(rect.ClipAdjustX), 1, 1e-9);
  EXPECT_NEAR(double(rect.ClipAdjustY), 0.5, 1e-9);
  const TmcSheetInfo cd = Find(tmp.File("cat.mdb"), "Acme", "C-2").Info;
  // The hole box is centred in the disc: its corner sits 58.5 − 20.5 = 38 mm in, and it is 2 x
  // 20.5 = 41 mm across.
  EXPECT_NEAR(double(cd.HoleLeft), 58.5 - 20.5, 1e-9);
  EXPECT_NEAR(double(cd.HoleTop), 58.5 - 20.5, 1e-9);
  EXPECT_NEAR(double(cd.HoleWidth), 41, 1e-9);
  EXPECT_NEAR(double(cd.HoleHeight), 41, 1e-9);
  // A paper size the catalog did not know is added with its display unit.
  EXPECT_EQ(test::CatalogValue(tmp.File("cat.mdb"), "select count(*) from TA100 where SHET_CODE = 'A4'").toInt(), 1);

  // Importing again adds nothing: every part is already there.
  const TTemplateImportResult again = ImportTemplateFolder(tmp.File("cat.mdb"), tmp.File("t"));
  ASSERT_TRUE(again.Ok);
  EXPECT_EQ(again.Added, 0);
  // Every one of the 7 parts is skipped on the second run, the first with the reason "already in
  // the catalog".
  EXPECT_EQ(again.Skipped.size(), 7u);
  EXPECT_EQ(again.Skipped[0].Reason, "already in the catalog");
}

// What the sheet record cannot hold, and broken input, is skipped with its reason.
TEST(TemplateImport, BadTemplatesAreSkippedWithTheirReason) {
  // Each body must yield no sheet and a skip with exactly the given reason. For example, 3 x 100
  // mm labels run past 210 mm A4, 50 mm labels at a 40 mm pitch overlap, and a 116 x 80 mm box
  // cannot hold a 116 mm disc.
  const struct {
    const char* body;
    const char* reason;
  } cases[] = {
      {R"(<Template brand="X" part="1" size="A4"><Label-rectangle id="0" width="10mm" height="10mm">
            <Layout nx="2" ny="2" x0="0" y0="0" dx="20mm" dy="20mm"/>
            <Layout nx="2" ny="2" x0="10mm" y0="10mm" dx="20mm" dy="20mm"/></Label-rectangle></Template>)",
       "staggered rows"},
      {R"(<Template brand="X" part="2" size="A4"><Label-rectangle id="0" width="10mm" height="10mm">
            <Layout nx="2" ny="2" x0="0" y0="0" dx="20mm" dy="20mm"/>
            <Layout nx="1" ny="3" x0="0" y0="100mm" dx="0" dy="20mm"/></Label-rectangle></Template>)",
       "several layouts"},
      {R"(<Template brand="X" part="3" size="A4"><Label-rectangle id="0" width="10mm" height="10mm">
            <Layout nx="10000" ny="1" x0="0" y0="0" dx="0.01mm" dy="0"/></Label-rectangle></Template>)",
       "absurd label count 10000 x 1"},
      {R"(<Template brand="X" part="4" size="A4"><Label-rectangle id="0" width="0mm" height="10mm">
            <Layout nx="1" ny="1"/></Label-rectangle></Template>)",
       "zero, negative or absurd label size"},
      {R"(<Template brand="X" part="5" size="A4"><Label-rectangle id="0" width="-5mm" height="10mm">
            <Layout nx="1" ny="1"/></Label-rectangle></Template>)",
       "zero, negative or absurd label size"},
      {R"(<Template brand="X" part="6" size="A4"><Label-rectangle id="0" height="10mm">
            <Layout nx="1" ny="1"/></Label-rectangle></Template>)",
       "missing attribute width"},
      {R"(<Template brand="X" part="7" size="A4"><Label-rectangle id="0" width="10 furlongs" height="10mm">
            <Layout nx="1" ny="1"/></Label-rectangle></Template>)",
       "bad length \"10 furlongs\" in width"},
      {R"(<Template brand="X" part="8" size="A4"><Label-rectangle id="0" width="10mm" height="10mm">
            <Layout ny="1"/></Label-rectangle></Template>)",
       "missing attribute nx"},
      {R"(<Template part="9" size="A4"/>)", "missing brand or part"},
      {R"(<Template brand="X" part="10" size="Napkin"><Label-round id="0" radius="5mm">
            <Layout nx="1" ny="1"/></Label-round></Template>)",
       "unknown paper size \"Napkin\""},
      {R"(<Template brand="X" part="11" size="A4"><Label-rectangle id="0" width="100mm" height="10mm">
            <Layout nx="3" ny="1" x0="0" y0="0" dx="100mm" dy="0"/></Label-rectangle></Template>)",
       "labels extend beyond the paper"},
      {R"(<Template brand="X" part="12" size="A4"><Label-rectangle id="0" width="50mm" height="10mm">
            <Layout nx="2" ny="1" x0="0" y0="0" dx="40mm" dy="0"/></Label-rectangle></Template>)",
       "labels overlap across"},
      {R"(<Template brand="X" part="13" size="A4"><Label-cd id="0" radius="58mm" hole="20mm" width="116mm" height="80mm">
            <Layout nx="1" ny="1"/></Label-cd></Template>)",
       "disc cut to a box smaller than the disc"},
      {R"(<Template brand="X" part="14" size="A4"/>)", "no label shape"},
      {R"(<Template brand="X" part="15" equiv="nothing"/>)", "same as nothing, which is not there"},
      {R"(<Template brand="X" part="16" size="Other" width="1e9mm" height="10mm"><Label-round id="0" radius="5mm">
            <Layout nx="1" ny="1"/></Label-round></Template>)",
       "zero, negative or absurd paper size"},
      {R"(<Template brand="X" part="18" size="roll" width="62mm"><Label-rectangle id="0" width="62mm" height="10mm">
            <Layout nx="1" ny="1"/></Label-rectangle></Template>)",
       "roll of labels without a size"},
      {R"(<Template brand="Two Words" part="4" size="A4"><Label-rectangle id="0" width="0mm" height="10mm">
            <Layout nx="1" ny="1"/></Label-rectangle></Template><Template brand="Two Words" part="17" equiv="4"/>)",
       "same as 4, which was skipped: zero, negative or absurd label size"},
  };
  // A fresh reader and scan for each case, so one case's skips can never satisfy another case's
  // check.
  for (const auto& c : cases) {
    TTemplateReader reader;
    TTemplateScan scan;
    reader.ReadFile("f.xml", Templates(c.body), scan);
    reader.Finish(scan);
    EXPECT_TRUE(scan.Sheets.empty()) << c.reason;
    // Aliases of skipped parts come last; look for the case's own part.
    bool found = false;
    // Any skip entry may match, because the alias skips come after the case's own skip.
    for (const TTemplateSkip& k : scan.Skipped) found |= k.Reason == QString::fromUtf8(c.reason);
    EXPECT_TRUE(found) << c.reason << " / got " << (scan.Skipped.empty() ? "nothing" : scan.Skipped.back().Reason.toStdString());
  }
}

// A roll template whose size is given prints one label a page: the sheet is the label.
TEST(TemplateImport, RollTemplatesWithTheirSizeBecomeOneLabelSheets) {
  TTemplateReader reader;
  TTemplateScan scan;
  reader.ReadFile("brother.xml", Templates(R"(
    <Template brand="Brother" part="DK-11209" size="roll" width="62mm" height="29mm" _description="Small address">
      <Label-rectangle id="0" width="62mm" height="29mm" round="1.5mm">
        <Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/>
      </Label-rectangle>
    </Template>)"), scan);
  reader.Finish(scan);
  ASSERT_EQ(scan.Sheets.size(), 1u) << (scan.Skipped.empty() ? "" : scan.Skipped.front().Reason.toStdString());
  const TTemplateSheet& s = scan.Sheets.front();
  // The roll's given width and height become the paper size, equal to its single 62 x 29 mm label.
  EXPECT_NEAR(s.Paper.Width, 62, 1e-9);
  EXPECT_NEAR(s.Paper.Height, 29, 1e-9);
  EXPECT_EQ(s.Across * s.Down, 1);
  EXPECT_NEAR(s.LabelWidth, 62, 1e-9);
  EXPECT_NEAR(s.LabelHeight, 29, 1e-9);
}

TEST(TemplateImport, FilesThatAreNotTemplatesAreSkippedWhole) {
  const struct {
    QByteArray xml;
    const char* start;
  } cases[] = {
      {"this is not xml at all", "not XML"},
      {"", "not XML"},
      // Truncated: the good template before the break is not imported either.
      {"<Glabels-templates><Template brand=\"A\" part=\"1\" size=\"A4\"><Label-round id=\"0\" radius=\"5mm\">"
       "<Layout nx=\"1\" ny=\"1\"/></Label-round></Template><Template brand=\"A\" part=\"2\"",
       "not XML"},
      {"<?xml version=\"1.0\"?><Glabels-paper-sizes/>", "not a gLabels template file"},
  };
  for (const auto& c : cases) {
    TTemplateReader reader;
    TTemplateScan scan;
    // The path includes folders, but the skip names the file by its base name alone.
    reader.ReadFile("/some/where/f.xml", c.xml, scan);
    reader.Finish(scan);
    EXPECT_TRUE(scan.Sheets.empty()) << c.start;
    // Exactly one skip for the whole file, even when a valid template came before the truncation.
    ASSERT_EQ(scan.Skipped.size(), 1u) << c.start;
    EXPECT_EQ(scan.Skipped[0].File, "f.xml");
    EXPECT_TRUE(scan.Skipped[0].Reason.startsWith(QLatin1String(c.start))) << scan.Skipped[0].Reason.toStdString();
  }
}

// A database error in the middle leaves the catalog as it was.
// Makers and product kinds that differ only in case are one catalog entry, with the spelling
// met first (the catalog's own, when it already has the name).
TEST(TemplateImport, NamesDifferingOnlyInCaseAreOneEntry) {
  test::TTempFolder tmp;
  const QString cat = tmp.File("cat.mdb");
  ASSERT_TRUE(test::MakeCatalog(cat));
  QDir().mkpath(tmp.File("t"));
  WriteFile(tmp.File("t/a.xml"), Templates(R"(
  <Template brand="APLI" part="01234" size="A4" _description="CD/DVD Labels">
    <Label-round id="0" radius="58mm"><Layout nx="1" ny="2" x0="47mm" y0="20mm" dx="0" dy="141mm"/></Label-round></Template>
  <Template brand="Apli" part="01235" size="A4" _description="CD/DVD labels">
    <Label-round id="0" radius="58mm"><Layout nx="1" ny="2" x0="47mm" y0="20mm" dx="0" dy="141mm"/></Label-round></Template>
  <Template brand="apli" part="01234" size="A4" _description="cd/dvd labels">
    <Label-round id="0" radius="58mm"><Layout nx="1" ny="2" x0="47mm" y0="20mm" dx="0" dy="141mm"/></Label-round></Template>)"));
  const TTemplateImportResult r = ImportTemplateFolder(cat, tmp.File("t"));
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  // The third template repeats the first part under another case of the brand, so only two parts
  // are added.
  EXPECT_EQ(r.Added, 2);  // the third is the first again
  EXPECT_EQ(test::CatalogValue(cat, "select count(*) from TA110 where lower(COMP_NAME) = 'apli'").toInt(), 1);
  // The spelling met first is kept.
  EXPECT_EQ(test::CatalogValue(cat, "select COMP_NAME from TA110 where lower(COMP_NAME) = 'apli'").toString(), "APLI");
  // The two descriptions that differ only in case become a single product kind.
  EXPECT_EQ(test::CatalogValue(cat,
                               "select count(*) from TA120 t join TA110 c on c.COMP_NOXX = t.COMP_NOXX "
                               "where lower(c.COMP_NAME) = 'apli'")
                .toInt(),
            1);
  EXPECT_EQ(Find(cat, "APLI", "01235").Label, "01235");
}

TEST(TemplateImport, FailedImportLeavesTheCatalogUnchanged) {
  test::TTempFolder tmp;
  const QString cat = tmp.File("cat.mdb");
  ASSERT_TRUE(test::MakeCatalog(cat));
  // The trigger aborts the insert of the second part's row, after the first part and its A6 paper
  // may already have been written within the same import.
  test::CatalogValue(cat,
                     "create trigger refuse before insert on TA130 when NEW.LABL_NAME = 'Z-9' "
                     "begin select raise(abort, 'refused'); end");
  QDir().mkpath(tmp.File("t"));
  WriteFile(tmp.File("t/a.xml"), Templates(R"(
  <Template brand="Newco" part="A-1" size="A6" _description="First">
    <Label-round id="0" radius="5mm"><Layout nx="1" ny="1"/></Label-round></Template>
  <Template brand="Newco" part="Z-9" size="A4" _description="Second">
    <Label-round id="0" radius="5mm"><Layout nx="1" ny="1"/></Label-round></Template>)"));
  // Row counts of the paper, company, product and code tables joined into one string, so a single
  // comparison covers all four.
  auto counts = [&] {
    QStringList out;
    for (const char* t : {"TA100", "TA110", "TA120", "TA130"})
      out << test::CatalogValue(cat, QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).toString();
    return out.join(QLatin1Char(','));
  };
  const QString before = counts();
  const TTemplateImportResult r = ImportTemplateFolder(cat, tmp.File("t"));
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Added, 0);
  EXPECT_TRUE(r.Error.contains(QLatin1String("refused"))) << r.Error.toStdString();
  // Nothing from the first template remains: the import is undone as a whole.
  EXPECT_EQ(counts(), before);
  EXPECT_TRUE(r.Summary().startsWith(QLatin1String("Import failed, the catalog is unchanged")));

  // Neither a missing catalog nor a file that is not one is created or changed.
  EXPECT_FALSE(ImportTemplateFolder(tmp.File("none.mdb"), tmp.File("t")).Ok);
  EXPECT_FALSE(QFileInfo::exists(tmp.File("none.mdb")));
  // An empty file is not accepted as a catalog.
  WriteFile(tmp.File("other.db"), "");
  EXPECT_FALSE(ImportTemplateFolder(tmp.File("other.db"), tmp.File("t")).Ok);
  EXPECT_FALSE(ImportTemplateFolder(cat, tmp.File("no-such-folder")).Ok);
}

// The installed gLabels data: Avery 5160 is 3 x 10 labels of 2 5/8 x 1 in on US Letter.
TEST(TemplateImport, Avery5160FromInstalledTemplates) {
  // Skips rather than fails where the installed template data is absent.
  if (!QFileInfo(DefaultTemplateFolder() + "/avery-us-templates.xml").isFile())
    GTEST_SKIP() << "glabels-data is not installed";
  test::TTempFolder tmp;
  const QString cat = tmp.File("cat.mdb");
  ASSERT_TRUE(test::MakeCatalog(cat));
  const TTemplateImportResult r = ImportTemplateFolder(cat, DefaultTemplateFolder());
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  // Over a thousand parts shows that the whole folder was read.
  EXPECT_GT(r.Added, 1000);
  const TCatalogSheet s = Find(cat, "Avery", "5160");
  const TmcSheetInfo& i = s.Info;
  EXPECT_EQ(i.SheetCode, "LETTER");
  EXPECT_NEAR(double(i.SheetWidth), 215.9, 1e-9);
  EXPECT_NEAR(double(i.SheetHeight), 279.4, 1e-9);
  EXPECT_EQ(i.LabelRows, 3);
  EXPECT_EQ(i.LabelCols, 10);
  // 2.625 in = 66.675 mm wide and 1 in = 25.4 mm tall.
  EXPECT_NEAR(double(i.LabelWidth()), 2.625 * 25.4, 0.01);
  EXPECT_NEAR(double(i.LabelHeight()), 25.4, 0.01);
  // x0 = 0.15625 in, y0 = 0.5 in, pitch 2.78125 in across and 1 in down.
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(double(i.LabelLeft(a)), (0.15625 + a * 2.78125) * 25.4, 0.01);
  for (int d = 0; d < 10; ++d) EXPECT_NEAR(double(i.LabelTop(d)), (0.5 + d) * 25.4, 0.01);
  TCatalog c(cat);
  // The LETTER paper the import uses has inches as its display unit.
  EXPECT_EQ(c.DisplayUnit("LETTER"), "INCH");
}

// tessary-batch --import-templates DIR [--catalog FILE]
TEST(TemplateImport, BatchCommand) {
  test::TTempFolder tmp;
  const QString cat = tmp.File("cat.mdb");
  ASSERT_TRUE(test::MakeCatalog(cat));
  QDir().mkpath(tmp.File("t"));
  WriteFile(tmp.File("t/a.xml"), Templates(R"(
  <Template brand="Newco" part="A-1" size="A4" _description="First">
    <Label-round id="0" radius="5mm"><Layout nx="1" ny="1"/></Label-round></Template>)"));
  WriteFile(tmp.File("t/b.xml"), "not xml");
  // Usage errors exit with -1: another command, a missing folder argument, or an unknown option.
  EXPECT_EQ(ImportTemplatesCommand({"--dump", "x"}), -1);
  EXPECT_EQ(ImportTemplatesCommand({"--import-templates"}), -1);
  EXPECT_EQ(ImportTemplatesCommand({"--import-templates", tmp.File("t"), "--bogus"}), -1);
  // A catalog file that does not exist exits with 1.
  EXPECT_EQ(ImportTemplatesCommand({"--import-templates", tmp.File("t"), "--catalog", tmp.File("none.mdb")}), 1);
  // Exits with 0 even though b.xml is not XML, because one good template is enough.
  EXPECT_EQ(ImportTemplatesCommand({"--import-templates", tmp.File("t"), "--catalog", cat}), 0);
  EXPECT_EQ(test::CatalogValue(cat, "select count(*) from TA130 where LABL_NAME = 'A-1'").toInt(), 1);
}

// The template fuzzer's seeds and findings (bench/fuzz/seeds-template) and the corpus kept from
// its runs (bench/fuzz/corpus-template): each imports through
// the same step the fuzz target runs, and every sheet it keeps holds a label.
TEST(TemplateImport, FuzzSeedsImportOrSkipWithAReason) {
  int files = 0;
  for (const char* folder : {"/bench/fuzz/seeds-template", "/bench/fuzz/corpus-template"}) {
    // The folder is resolved under the source tree root given by a compile-time macro.
    const QDir seeds(QStringLiteral(TESSARY_SOURCE_DIR) + QLatin1String(folder));
    for (const QString& name : seeds.entryList(QDir::Files)) {
      QFile f(seeds.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
      // Each file goes through the same step the fuzz target runs. It may import or be skipped,
      // but any sheet it keeps must hold at least one label each way.
      const mc::TTemplateScan scan = mc::fuzz::RunTemplateInput(f.readAll());
      for (const mc::TTemplateSheet& s : scan.Sheets) {
        EXPECT_GE(s.Across, 1) << name.toStdString();
        EXPECT_GE(s.Down, 1) << name.toStdString();
      }
      ++files;
    }
  }
  // At least two files guards against the test passing on empty or missing folders.
  EXPECT_GE(files, 2);
}

// A template folder holding special files and links: a FIFO or a link to a device as a table
// of the folder is passed over without waiting or reading; a template that links out of the
// folder, one that is not a regular file and one whose name is not UTF-8 are skipped with
// their reason; the good template is imported.
TEST(TemplateImport, SpecialFilesLinksAndOddNamesOfAFolder) {
  test::TTempFolder tmp;
  const QString cat = tmp.File("cat.mdb");
  ASSERT_TRUE(test::MakeCatalog(cat));
  QDir().mkpath(tmp.File("t"));
  QDir().mkpath(tmp.File("elsewhere"));
  // A FIFO under a table's file name; opening it to read would block while no writer exists.
  ASSERT_EQ(::mkfifo(QFile::encodeName(tmp.File("t/paper-sizes.xml")).constData(), 0600), 0);
  // A link to an endless device under a table's file name; reading it would never finish.
  ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(tmp.File("t/categories.xml")).constData()), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(tmp.File("t/fifo.template")).constData(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/urandom", QFile::encodeName(tmp.File("t/random.xml")).constData()), 0);
  const QByteArray good = Templates(R"(
  <Template brand="Newco" part="A-1" size="A4" _description="First">
    <Label-round id="0" radius="5mm"><Layout nx="1" ny="1"/></Label-round></Template>)");
  WriteFile(tmp.File("elsewhere/out.xml"), Templates(R"(
  <Template brand="Newco" part="O-1" size="A4" _description="Outside">
    <Label-round id="0" radius="5mm"><Layout nx="1" ny="1"/></Label-round></Template>)"));
  ASSERT_EQ(::symlink("../elsewhere/out.xml", QFile::encodeName(tmp.File("t/out.xml")).constData()), 0);
  WriteFile(tmp.File("t/good.xml"), good);
  // The name is built from raw bytes, ending in a 0xE9 byte that is not valid UTF-8 on its own.
  // open then creates it as an empty file.
  ASSERT_EQ(::close(::open((QFile::encodeName(tmp.File("t/")) + "caf\xe9.xml").constData(), O_WRONLY | O_CREAT, 0644)),
            0);
  // Runs the batch tool as a child process, so a blocking read shows up as a timeout rather than a
  // hung test.
  QProcess p;
  p.start(test::BuildFolder() + "tessary-batch", {"--import-templates", tmp.File("t"), "--catalog", cat});
  ASSERT_TRUE(p.waitForFinished(20000)) << "waited on a FIFO or read a device";
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("Added 1")) << out.toStdString();
  EXPECT_TRUE(out.contains("out.xml - a link to a file outside the folder")) << out.toStdString();
  EXPECT_TRUE(out.contains("fifo.template - not a regular file")) << out.toStdString();
  EXPECT_TRUE(out.contains("random.xml - a link to a file outside the folder")) << out.toStdString();
  // The undecodable byte is shown percent-escaped in the report.
  EXPECT_TRUE(out.contains("caf%E9.xml - the file name is not UTF-8")) << out.toStdString();
  // The template reached through the link out of the folder is not imported.
  EXPECT_EQ(test::CatalogValue(cat, "select count(*) from TA130 where LABL_NAME = 'O-1'").toInt(), 0);
  EXPECT_EQ(test::CatalogValue(cat, "select count(*) from TA130 where LABL_NAME = 'A-1'").toInt(), 1);
}

// A folder none of whose templates can be taken fails; importing a folder again (everything
// already in the catalog) succeeds; a folder without templates fails.
TEST(TemplateImport, AFolderOfSkippedTemplatesFails) {
  test::TTempFolder tmp;
  const QString cat = tmp.File("cat.mdb");
  ASSERT_TRUE(test::MakeCatalog(cat));
  QDir().mkpath(tmp.File("bad"));
  // One file is not XML and the other is a template without a label shape, so nothing can be taken
  // and the command exits with 1.
  WriteFile(tmp.File("bad/a.xml"), "not xml");
  WriteFile(tmp.File("bad/b.xml"), Templates(R"(<Template brand="Newco" part="B-1" size="A4"/>)"));
  EXPECT_EQ(ImportTemplatesCommand({"--import-templates", tmp.File("bad"), "--catalog", cat}), 1);
  QDir().mkpath(tmp.File("good"));
  WriteFile(tmp.File("good/a.xml"), Templates(R"(
  <Template brand="Newco" part="A-1" size="A4" _description="First">
    <Label-round id="0" radius="5mm"><Layout nx="1" ny="1"/></Label-round></Template>)"));
  EXPECT_EQ(ImportTemplatesCommand({"--import-templates", tmp.File("good"), "--catalog", cat}), 0);
  // A second run adds nothing yet still succeeds, because every part is already in the catalog.
  EXPECT_EQ(ImportTemplatesCommand({"--import-templates", tmp.File("good"), "--catalog", cat}), 0);
  QDir().mkpath(tmp.File("empty"));
  // A folder without any templates fails.
  EXPECT_EQ(ImportTemplatesCommand({"--import-templates", tmp.File("empty"), "--catalog", cat}), 1);
}

// On a full disk the import fails, the catalog stays as it was and no journal is left beside it.
TEST(TemplateImport, AFullDiskLeavesTheCatalogAndNoJournal) {
  test::TTempFolder tmp;
  QDir().mkpath(tmp.File("t"));
  QByteArray many;
  // 400 templates with distinct brands, so the import writes many rows into the company, product
  // and code tables.
  for (int i = 0; i < 400; ++i)
    many += QStringLiteral(R"(<Template brand="Bulk%1" part="P-%1" size="A4" _description="Product %1">
    <Label-round id="0" radius="5mm"><Layout nx="1" ny="1"/></Label-round></Template>)")
                .arg(i)
                .toUtf8();
  WriteFile(tmp.File("t/many.xml"), Templates(many));
  // No room at all, room for the journal's start, room for part of the new pages.
  for (const qint64 free : {0, 4096, 16384, 65536, 200000}) {
    SCOPED_TRACE(free);
    // A separate 4 MiB file system (4 << 20 bytes), so filling it affects nothing else.
    test::TSmallFileSystem disk(4 << 20);
    // GTEST_SKIP returns from the whole test, which skips all the remaining free sizes too.
    if (!disk.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (root is needed)";
    const QString cat = disk.File("cat.mdb");
    ASSERT_TRUE(test::MakeCatalog(cat));
    // The catalog's bytes before the import, compared byte for byte after a failed run.
    const QByteArray before = test::ReadAllOf(cat);
    disk.Fill(free);
    // The folder listing before the import, used to show that no journal or other file is left
    // behind.
    const QStringList listing = disk.Listing();
    QProcess p;
    p.start(test::BuildFolder() + "tessary-batch", {"--import-templates", tmp.File("t"), "--catalog", cat});
    ASSERT_TRUE(p.waitForFinished(60000));
    // A zero exit means the import fitted in the free space, so there is nothing to check.
    if (p.exitCode() == 0) continue;  // it fitted
    EXPECT_EQ(test::ReadAllOf(cat), before) << p.readAllStandardOutput().toStdString();
    EXPECT_EQ(disk.Listing(), listing);
  }
}
