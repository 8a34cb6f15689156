// SPDX-License-Identifier: GPL-2.0-or-later
// Designs of the older 5.0 format (fixtures built from its layout tables by
// bench/fuzz/make_legacy_seeds.py) and clip files.
#include <gtest/gtest.h>

#include <algorithm>

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "files/LegacyDesign.h"
#include "objects/MCBarcode.h"
#include "objects/MCImage.h"
#include "objects/MCLabel.h"
#include "objects/MCShapes.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {

QString Fixture(const char* name) {
  return QStringLiteral(TESSARY_SOURCE_DIR "/tests/files/fixtures/legacy/") + QString::fromLatin1(name);
}

class LegacyDesignTest : public ::testing::Test {
 protected:
  TmcDesigner d;
  TDesignReadResult Load(const char* name) { return LoadFromFile(d, Fixture(name)); }
  template <class T>
  std::vector<T*> All() {
    std::vector<T*> out;
    for (TMCGraphic* o : d.Objects())
      if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
    return out;
  }
  int TopLevelGroups() const { return static_cast<int>(d.Groups.TopLevel().size()); }
};

}  // namespace

TEST_F(LegacyDesignTest, HeaderOnlyGivesAnEmptyDesignOnTheConvertedSheet) {
  const auto r = Load("header-only.dgn");
  ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
  EXPECT_TRUE(r.Warning.isEmpty());
  EXPECT_TRUE(d.LegacyLoaded);
  EXPECT_FALSE(d.Modified());
  EXPECT_EQ(d.ObjectCount(), 0);
  const TmcSheetInfo& s = d.SheetInfo;
  EXPECT_EQ(s.LabelRows, 2);
  EXPECT_EQ(s.LabelCols, 7);
  EXPECT_NEAR(double(s.RightMargin), 4.6, 1e-9);
  EXPECT_NEAR(double(s.BottomMargin), 15.2, 1e-9);
  EXPECT_NEAR(double(d.LabelWidth()), 99.1, 1e-9);
  EXPECT_NEAR(double(d.LabelHeight()), 38.1, 1e-9);
  EXPECT_EQ(s.SheetCode, "A4");
  EXPECT_EQ(s.LabelName, "L7163");
  EXPECT_EQ(s.LabelDescription, "Address 2x7");
  EXPECT_EQ(d.Sheet.CatalogCompany, "KalBrix");
  EXPECT_EQ(s.HoleStyle, hsRectangle);
  EXPECT_TRUE(d.DataSettings.DataFileName.isEmpty());
  EXPECT_EQ(d.DataSettings.RangeKind, 1);
}

TEST_F(LegacyDesignTest, GroupMarkersNest) {
  ASSERT_TRUE(Load("groups.dgn").Ok());
  ASSERT_EQ(d.ObjectCount(), 3);
  ASSERT_EQ(TopLevelGroups(), 1);
  const TGroupInfo* outer = d.Groups.TopLevel().front();
  ASSERT_EQ(outer->Objects.size(), 1u);
  EXPECT_NE(dynamic_cast<TMCRect*>(outer->Objects.front()), nullptr);
  ASSERT_EQ(outer->Groups.size(), 1u);
  const TGroupInfo* inner = outer->Groups.front();
  ASSERT_EQ(inner->Objects.size(), 2u);
  for (TMCGraphic* o : inner->Objects) EXPECT_NE(dynamic_cast<TMCEllipse*>(o), nullptr);
  EXPECT_NE(inner->Id, outer->Id);
}

TEST_F(LegacyDesignTest, PolylinesAndTrianglesBecomeLines) {
  ASSERT_TRUE(Load("polylines.dgn").Ok());
  const auto lines = All<TMCLine>();
  ASSERT_EQ(lines.size(), 7u);  // 3 + 1 + 3
  ASSERT_EQ(TopLevelGroups(), 2);
  EXPECT_EQ(d.Groups.TopLevel()[0]->Objects.size(), 3u);
  EXPECT_EQ(d.Groups.TopLevel()[1]->Objects.size(), 3u);
  // The two-point polyline: one ungrouped line from (5, 30) to (25, 32) mm, its box grown by 5 mm.
  const TMCLine* single = lines[3];
  EXPECT_EQ(d.Groups.OutermostOf(single), nullptr);
  EXPECT_NEAR(double(single->ObjectLeft()), 0.0, 1e-9);
  EXPECT_NEAR(double(single->ObjectTop()), 25.0, 1e-9);
  EXPECT_NEAR(double(single->ObjectWidth()), 30.0, 1e-9);
  EXPECT_NEAR(double(single->ObjectHeight()), 12.0, 1e-9);
  EXPECT_EQ(single->LineDirection, ldLTRB);
  EXPECT_EQ(single->Pen.Color, 0x0000FFu);
  EXPECT_NEAR(double(single->PenWidth()), 0.5, 1e-9);
  // The triangle closes: its last line ends where the first began.
  const auto first = lines[4]->EndsMm(), last = lines[6]->EndsMm();
  const auto near = [](TMmPoint a, TMmPoint b) { return std::abs(double(a.X - b.X)) < 1e-6 && std::abs(double(a.Y - b.Y)) < 1e-6; };
  EXPECT_TRUE(near(first[0], last[1]) || near(first[0], last[0]));
}

TEST_F(LegacyDesignTest, SkippedKindCountsTowardTheGroup) {
  ASSERT_TRUE(Load("kind5-in-group.dgn").Ok());
  ASSERT_EQ(d.ObjectCount(), 1);
  ASSERT_EQ(TopLevelGroups(), 1);
  EXPECT_EQ(d.Groups.TopLevel().front()->Objects.size(), 1u);
  EXPECT_EQ(static_cast<TMCLabel*>(d.Objects().front())->Caption(), "alone");
}

TEST_F(LegacyDesignTest, TextLabels) {
  ASSERT_TRUE(Load("text-empty.dgn").Ok());
  const auto labels = All<TMCLabel>();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->Caption(), "");
  EXPECT_EQ(labels[1]->Caption(), "Hello");
  EXPECT_EQ(labels[1]->Alignment(), taCenter);
  EXPECT_TRUE(labels[1]->WordWrap());
  EXPECT_FALSE(labels[1]->AutoSize());
  EXPECT_EQ(labels[1]->Font().Size, 12);  // 16 pixels
  EXPECT_EQ(labels[1]->Font().Color, 0x800000u);
  EXPECT_NEAR(double(labels[1]->ObjectTop()), 10.0, 1e-9);
  EXPECT_NEAR(double(labels[1]->ObjectHeight()), 8.0, 1e-9);

  ASSERT_TRUE(Load("shapes.dgn").Ok());
  const auto texts = All<TMCLabel>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Caption(), QString::fromUtf8("주소 라벨"));
  EXPECT_EQ(texts[0]->Alignment(), taRightJustify);
  EXPECT_TRUE(texts[0]->Transparent());
  EXPECT_EQ(texts[0]->Font().Size, 16);  // 21 pixels
}

TEST_F(LegacyDesignTest, ShapesPenFillAndSheetCorners) {
  ASSERT_TRUE(Load("shapes.dgn").Ok());
  const auto rects = All<TMCRect>();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_NEAR(double(rects[0]->RoundWidth), 2.0, 1e-9);
  EXPECT_NEAR(double(rects[0]->RoundHeight), 3.0, 1e-9);
  EXPECT_NEAR(double(rects[0]->PenWidth()), 0.3, 1e-9);
  EXPECT_FALSE(rects[1]->IsRound());
  EXPECT_EQ(rects[1]->Brush.Style, bsClear);
  const auto ellipses = All<TMCEllipse>();
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(ellipses[0]->Brush.Style, bsCross);
  EXPECT_EQ(ellipses[0]->Brush.Color, ellipses[0]->Pen.Color);
  EXPECT_NEAR(double(d.SheetInfo.RoundWidth), 3.0, 1e-9);
  EXPECT_NEAR(double(d.SheetInfo.HoleWidth), 5.0, 1e-9);
  EXPECT_NEAR(double(d.SheetInfo.HoleRoundWidth), 1.0, 1e-9);
}

TEST_F(LegacyDesignTest, DataFieldsAndBarcodes) {
  ASSERT_TRUE(Load("data.dgn").Ok());
  EXPECT_EQ(d.DataSettings.DataFileName, QString::fromUtf8("C:/Data/주소록.mdb"));
  EXPECT_EQ(d.DataSettings.DataKind, QString::fromUtf8("일반자료"));
  const auto fields = All<TMCData>();
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->DataField(), "Name");
  EXPECT_EQ(fields[0]->Alignment(), taCenter);
  EXPECT_TRUE(fields[0]->Font().Bold());
  EXPECT_EQ(fields[0]->Font().Size, 10);
  const auto codes = All<TMCBarcode>();
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0]->Settings.DataGubun, dgField);
  EXPECT_EQ(codes[0]->Settings.DataField, "Zip");
  EXPECT_EQ(codes[0]->Settings.Symbology, 7);  // Code 128
  EXPECT_EQ(codes[1]->Settings.DataGubun, dgFixed);
  EXPECT_EQ(codes[1]->Settings.Symbology, 1);  // EAN 13
  EXPECT_EQ(codes[1]->Settings.BarcodeText, "4901234567894");
  EXPECT_TRUE(codes[1]->RenderError().isEmpty()) << codes[1]->RenderError().toStdString();
}

TEST_F(LegacyDesignTest, PicturesDecodeOrShowAsNone) {
  ASSERT_TRUE(Load("pictures.dgn").Ok());
  const auto images = All<TMCImage>();
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0]->SizeMode(), 2);
  EXPECT_EQ(images[0]->Picture().Size(), QSize(2, 2));
  // Rows are stored bottom-up: blue and white on top, red and green below.
  const QImage pixels = images[0]->Picture().Image();
  EXPECT_EQ(pixels.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(pixels.pixelColor(1, 0), QColor(Qt::white));
  EXPECT_EQ(pixels.pixelColor(0, 1), QColor(Qt::red));
  EXPECT_EQ(pixels.pixelColor(1, 1), QColor(Qt::green));
  EXPECT_EQ(images[2]->SizeMode(), 0);
  EXPECT_TRUE(images[2]->Picture().IsNull());
}

// A metafile whose record chain does not add up (found by the fuzzer: libwmf never came back
// from it) loads as an image without a picture; the rest of the design loads.
TEST_F(LegacyDesignTest, AMetafileWithABrokenRecordChainShowsAsNone) {
  ASSERT_TRUE(Load("fuzz-wmf-record-loop.dgn").Ok());
  const auto images = All<TMCImage>();
  ASSERT_FALSE(images.empty());
  EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](TMCImage* i) { return i->Picture().IsNull(); }));
}

TEST_F(LegacyDesignTest, DamagedObjectsKeepWhatCameBeforeAndSaySo) {
  // The last one, found by the fuzzer, holds a barcode with a negative box 327 m down the
  // sheet: reading stops there instead of handing the renderer a symbol it cannot draw.
  for (const char* name : {"damaged.dgn", "unknown-kind.dgn", "fuzz-negative-barcode-box.dgn"}) {
    SCOPED_TRACE(name);
    const auto r = Load(name);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(d.ObjectCount(), 1);
    EXPECT_TRUE(r.Warning.contains("the objects before it were read")) << r.Warning.toStdString();
  }
  // Damage in the sheet section: nothing is taken as a design.
  QTemporaryDir dir;
  QFile in(Fixture("header-only.dgn"));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  const QString cut = dir.filePath("cut.dgn");
  QFile out(cut);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes.left(80));
  out.close();
  const auto r = LoadFromFile(d, cut);
  EXPECT_FALSE(r.Ok());
  EXPECT_TRUE(r.Error.contains("ends unexpectedly")) << r.Error.toStdString();
}

TEST_F(LegacyDesignTest, ConvertedDesignSavesInTheCurrentFormat) {
  ASSERT_TRUE(Load("groups.dgn").Ok());
  QTemporaryDir dir;
  const QString saved = dir.filePath("converted.dgn");
  ASSERT_TRUE(SaveToFile(d, saved));
  TmcDesigner again;
  const auto r = LoadFromFile(again, saved);
  ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
  EXPECT_FALSE(again.LegacyLoaded);
  EXPECT_EQ(again.ObjectCount(), 3);
  EXPECT_EQ(again.Groups.Count(), 2);
  EXPECT_NEAR(double(again.LabelWidth()), 99.1, 1e-9);
}

// The batch program dumps and resaves older designs like current ones.
TEST_F(LegacyDesignTest, BatchDumpAndResaveReadOlderDesigns) {
  QTemporaryDir dir;
  const QString out = dir.filePath("polylines.dgn");
  QProcess p;
  p.start(test::BuildFolder() + "tessary-batch", {"--resave", Fixture("polylines.dgn"), out});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  p.start(test::BuildFolder() + "tessary-batch", {"--dump", out});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QJsonObject dump = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  EXPECT_EQ(dump["objects"].toArray().size(), 7);
  // The older file itself reports the damage it holds and dumps what came before it.
  p.start(test::BuildFolder() + "tessary-batch", {"--dump", Fixture("damaged.dgn")});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_TRUE(p.readAllStandardError().contains("the objects before it were read"));
  EXPECT_EQ(QJsonDocument::fromJson(p.readAllStandardOutput()).object()["objects"].toArray().size(), 1);
}

TEST_F(LegacyDesignTest, ClipFileLoadedTwiceGivesTwoIndependentGroups) {
  ASSERT_TRUE(Load("kind5-in-group.dgn").Ok());
  ASSERT_TRUE(Load("groups.dgn").Ok());
  d.SelectAll();
  QTemporaryDir dir;
  const QString clip = dir.filePath("part.clp");
  const bool modified = d.Modified();
  ASSERT_TRUE(SaveClipFile(d, clip));
  EXPECT_EQ(d.Modified(), modified);
  TmcDesigner other;
  other.ApplySheet(d.SheetInfo, false);
  ASSERT_TRUE(LoadClipFile(other, clip, true));
  ASSERT_TRUE(LoadClipFile(other, clip, true));
  EXPECT_EQ(other.ObjectCount(), 6);
  EXPECT_EQ(static_cast<int>(other.Groups.TopLevel().size()), 2);
  EXPECT_EQ(other.Groups.Count(), 4);
  EXPECT_TRUE(other.Modified());
  const auto selected = other.SelectedObjects();
  ASSERT_EQ(selected.size(), 3u);
  for (TMCGraphic* o : selected) EXPECT_NE(std::find(other.Objects().begin() + 3, other.Objects().end(), o), other.Objects().end());
  // An empty selection writes the version word alone.
  other.ClearSelection();
  ASSERT_TRUE(SaveClipFile(other, clip));
  EXPECT_EQ(QFileInfo(clip).size(), 2);
}

TEST(LegacyParser, FontSizesAndSymbologies) {
  const std::pair<int, int> sizes[] = {{4, 4}, {-5, 4}, {7, 5}, {10, 7}, {13, 10}, {16, 12}, {20, 14}, {21, 16},
                                       {37, 28}, {48, 36}, {95, 48}, {96, 72}, {97, 97}};
  for (auto [h, points] : sizes) {
    TLegacyFont f;
    f.Height = h;
    EXPECT_EQ(f.PointSize(), points) << h;
  }
  EXPECT_EQ(LegacySymbology(12), 29);
  EXPECT_EQ(LegacySymbology(38), 16);
  EXPECT_EQ(LegacySymbology(39), -1);
  EXPECT_EQ(LegacySymbology(-1), -1);
}

// An older design printed to PDF: the ink of its first label lies where the file's tenths of
// millimetres put it. The sheet's margins are 4.7 mm left and 15.1 mm top; the lines of the
// polylines and the triangle span 5..60 mm across and 5..32 mm down the label, 0.5 mm wide.
TEST_F(LegacyDesignTest, APrintedOlderDesignPutsEveryObjectWhereItsTenthsSay) {
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
  ASSERT_TRUE(Load("polylines.dgn").Ok());
  QTemporaryDir dir;
  TmcPrintSettings settings;  // one label, at the first position
  TmcPreview preview;
  preview.Header.Visible = preview.Footer.Visible = false;
  TmcPrintEngine engine(d, settings);
  engine.PrintToPreview(preview, false, false, false);
  const QString pdf = dir.filePath("old.pdf");
  ASSERT_TRUE(preview.SavePdf(pdf));
  constexpr int kDpi = 254;  // 10 pixels a millimetre
  QProcess p;
  p.start(pdftoppm, {"-r", QString::number(kDpi), "-png", "-singlefile", pdf, dir.filePath("page")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QImage page(dir.filePath("page.png"));
  ASSERT_FALSE(page.isNull());
  // The ink inside the first label (4.7..103.8 mm across, 15.1..53.2 mm down).
  QRect ink;
  for (int y = 151; y < 532; ++y)
    for (int x = 47; x < 1038; ++x)
      if (qGray(page.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isEmpty());
  // In tenths of a millimetre on the page; 0.5 mm of slack for the pen's half width and the
  // rasteriser.
  EXPECT_NEAR(ink.left(), 47 + 50, 5);
  EXPECT_NEAR(ink.right(), 47 + 600, 5);
  EXPECT_NEAR(ink.top(), 151 + 50, 5);
  EXPECT_NEAR(ink.bottom(), 151 + 320, 5);
  // The corners of the closed four-point line: (10, 10) and (30, 25) mm on the label.
  EXPECT_LT(qGray(page.pixel(47 + 100, 151 + 100)), 128);
  EXPECT_LT(qGray(page.pixel(47 + 300, 151 + 250)), 128);
  EXPECT_GT(qGray(page.pixel(47 + 200, 151 + 175)), 128);  // its inside is paper
}
