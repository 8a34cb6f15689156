/*
 * Tests the design file format end to end. Bytes from DesignFileBytes and SaveToFile are read back
 * with ReadDesign, LoadFromFile and ReadObjects, then compared field by field or byte for byte.
 * Helpers build a fully populated sheet and one object of each text kind. Hand-assembled streams,
 * made of a version word followed by records, reach older versions, per-label page layouts, group
 * records and unknown kind bytes without using the writer. Refusals show up as a result code with
 * error text or as a thrown TReadError, while the fixture captures message boxes; damage is probed
 * by truncation, seeded corruption, fuzz inputs and the batch program.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QTemporaryDir>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <random>

#include "base/Messages.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "files/LegacyDesign.h"
#include "bench/fuzz/EditProgram.h"
#include "bench/fuzz/FuzzPaint.h"
#include "files/ObjectRecords.h"
#include "files/ObjectStream.h"
#include "objects/MCLabel.h"
#include "objects/MCWordArt.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {

// Every field gets a value other than its default, so a round trip that drops or swaps a field
// fails the whole-struct comparison in the sheet test. The spaces around ImagePath are expected to
// come back unchanged.
TmcSheetInfo Sheet() {
  TmcSheetInfo r;
  r.LabelName = "KB-1438";
  r.LabelDescription = "주소 라벨 99.1 x 38.1";
  r.LabelGubun = "Cards";
  r.SheetCode = "A4";
  r.SheetWidth = 210;
  r.SheetHeight = 297;
  r.RoundWidth = 2;
  r.RoundHeight = 1.5L;
  r.SheetColor = 0x00FFEEDD;
  r.LabelColor = 0x00CCBBAA;
  // LabelRows counts labels across and LabelCols counts labels down, as the too-many-labels cases
  // use them.
  r.LabelRows = 2;
  r.LabelCols = 7;
  r.LeftMargin = 4.65L;
  r.TopMargin = 15.15L;
  r.RightMargin = 4.65L;
  r.BottomMargin = 15.15L;
  r.DistRows = 2.5L;
  r.DistCols = 0.1L;
  r.ImagePath = " /nowhere/pic.bmp ";
  r.HoleStyle = hsEllipse;
  r.HoleLeft = 3;
  r.HoleTop = 4;
  r.HoleWidth = 5;
  r.HoleHeight = 6;
  r.HoleRoundWidth = 0.5L;
  r.HoleRoundHeight = 0.25L;
  r.ClipAdjustX = 1.25L;
  r.ClipAdjustY = 0.75L;
  r.ProtectCode = "1234567890";
  return r;
}

// Landscape is the default. The data settings set here are checked field by field after a save and
// load.
void Prepare(TmcDesigner& d, bool landscape = true) {
  d.Sheet.SetCatalogNames("KalBrix", "Address Labels", "KB-1438");
  d.ApplySheet(Sheet(), landscape);
  d.DataSettings.DataKind = "OWN";
  d.DataSettings.DataFileName = "/data/members.mdb";
  d.DataSettings.RangeKind = 2;
  d.DataSettings.RangeGroup = 5;
  d.DataSettings.MemberIndexFields = "Name;Zip";
}

// Adds one text object of each kind that has a record.
void AddTextObjects(TmcDesigner& d) {
  // The order of creation matters: tests index the label at 0, the data object at 2, the numbered
  // label at 3 and the word art at 4. The caption mixes in non-ASCII text to check that it
  // survives the file.
  auto* label = static_cast<TMCLabel*>(d.CreateObject(otLabel));
  label->SetObjectBounds(5, 6, 40, 10);
  label->SetCaption("Hello 세계");
  label->SetAlignment(taCenter);
  label->SetWordWrap(true);
  label->SetRowDist(0.5L);
  TMCFont f;
  f.Name = "Arial";
  f.Size = 14;
  f.Style = fsBold | fsItalic;
  f.Color = 0xFF;
  label->SetFont(f);
  label->Locked = true;
  auto* memo = d.CreateObject(otMemo);
  memo->SetObjectBounds(1, 1, 20, 8);
  auto* data = static_cast<TMCData*>(d.CreateObject(otData));
  data->SetDataField("Name");
  data->SetObjectBounds(2, 20, 30, 6);
  auto* fx = static_cast<TMCFxLabel*>(d.CreateObject(otFxLabel));
  fx->TokenStr = "No. {SERIALNO}";
  fx->StartNo = 7;
  fx->EndNo = 99;
  fx->StepNo = 2;
  fx->SetObjectBounds(3, 28, 30, 6);
  auto* art = static_cast<TMCWordArt*>(d.CreateObject(otWordArt));
  art->SetCaption("ARC");
  art->Art.WordartType = wtArc;
  art->Art.Angle = 120;
  art->Art.ShowShadow = true;
  art->Art.ShadowDistance = 0.7L;
  art->SetObjectBounds(10, 10, 30, 20);
  // Every object is shown, because the round trip expects each one to be visible after loading.
  for (TMCGraphic* o : d.Objects()) o->Show();
}

// Produces the file's bytes in memory, with no file written.
QByteArray Save(const TmcDesigner& d) { return DesignFileBytes(d); }

}  // namespace

// Each test gets an isolated user, captured message boxes and its own temporary folder.
class DesignFileTest : public ::testing::Test {
 protected:
  test::TIsolatedUser user;
  TScopedMessages boxes;
  test::TTempFolder dir;
};

TEST_F(DesignFileTest, EmptyDesignLayout) {
  TmcDesigner d;
  Prepare(d);
  const QByteArray bytes = Save(d);
  EXPECT_EQ(bytes.left(48), QByteArray("KalBrix Tessary 6 Design File                 \r\n"));
  EXPECT_EQ(bytes.mid(48, 3), QByteArray("\xDC\x00\x01", 3));
  QByteArray sheet;
  TStreamWriter w(sheet);
  WriteSheetRecord(w, d);
  // The sizes add up to the 48-byte header, a 2-byte version word, a 1-byte layout, the sheet
  // record written by WriteSheetRecord, and a 2-byte object stream.
  EXPECT_EQ(bytes.size(), 48 + 2 + 1 + sheet.size() + 2);
  EXPECT_EQ(bytes.right(2), QByteArray("\xDC\x00", 2));  // the object stream is the version word alone
}

TEST_F(DesignFileTest, SheetOrientationAndDataSettingsComeBack) {
  TmcDesigner d;
  Prepare(d);
  const QString file = dir.File("a.dgn");
  ASSERT_TRUE(mc::SaveToFile(d, file));
  TmcDesigner e;
  QSignalSpy loaded(&e, &TmcDesigner::AfterLoadFromFile);
  ASSERT_TRUE(mc::LoadFromFile(e, file).Ok());
  // A successful load emits AfterLoadFromFile exactly once.
  EXPECT_EQ(loaded.count(), 1);
  TmcSheetInfo expected = Sheet();
  expected.LabelName = "KB-1438";
  EXPECT_EQ(e.SheetInfo, expected);
  EXPECT_TRUE(e.Landscape);
  EXPECT_EQ(e.Sheet.CatalogCompany, "KalBrix");
  EXPECT_EQ(e.Sheet.CatalogType, "Address Labels");
  EXPECT_EQ(e.Sheet.CatalogLabel, "KB-1438");
  EXPECT_EQ(e.Sheet.Width, Sheet().LabelHeight());  // laid out turned
  EXPECT_TRUE(e.HasDesign());
  EXPECT_EQ(e.DataSettings.DataKind, "OWN");
  EXPECT_EQ(e.DataSettings.DataFileName, "/data/members.mdb");
  EXPECT_EQ(e.DataSettings.RangeKind, 2);
  EXPECT_EQ(e.DataSettings.RangeGroup, 5);
  EXPECT_EQ(e.DataSettings.MemberIndexFields, "Name;Zip");
  // A design that has just been loaded is not marked modified.
  EXPECT_FALSE(e.Modified());
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DesignFileTest, TextObjectsRoundTripByteForByte) {
  TmcDesigner d;
  Prepare(d, false);
  AddTextObjects(d);
  const QString first = dir.File("first.dgn"), second = dir.File("second.dgn");
  ASSERT_TRUE(mc::SaveToFile(d, first));
  TmcDesigner e;
  ASSERT_TRUE(mc::LoadFromFile(e, first).Ok());
  ASSERT_EQ(e.ObjectCount(), d.ObjectCount());
  for (int i = 0; i < d.ObjectCount(); ++i) {
    const TMCGraphic* a = d.Objects()[i];
    const TMCGraphic* b = e.Objects()[i];
    EXPECT_EQ(a->ObjectKind, b->ObjectKind);
    EXPECT_NEAR(double(a->FLeft), double(b->FLeft), 1e-12) << i;
    EXPECT_NEAR(double(a->FTop), double(b->FTop), 1e-12) << i;
    EXPECT_NEAR(double(a->FWidth), double(b->FWidth), 1e-12) << i;
    EXPECT_NEAR(double(a->FHeight), double(b->FHeight), 1e-12) << i;
    EXPECT_TRUE(b->Visible());
  }
  auto* label = static_cast<TMCLabel*>(e.Objects()[0]);
  EXPECT_EQ(label->Caption(), "Hello 세계");
  EXPECT_EQ(label->Alignment(), taCenter);
  EXPECT_EQ(label->Font().Name, "Arial");
  EXPECT_EQ(label->Font().Style, fsBold | fsItalic);
  EXPECT_TRUE(label->Locked);
  EXPECT_EQ(static_cast<TMCData*>(e.Objects()[2])->DataField(), "Name");
  auto* fx = static_cast<TMCFxLabel*>(e.Objects()[3]);
  // The numbered label shows its token text with StartNo 7 in place of {SERIALNO}.
  EXPECT_EQ(fx->Caption(), "No. 7");
  EXPECT_EQ(fx->EndNo, 99);
  auto* art = static_cast<TMCWordArt*>(e.Objects()[4]);
  EXPECT_EQ(art->Art.WordartType, wtArc);
  EXPECT_EQ(art->Art.Angle, 120);
  EXPECT_EQ(art->Art.ShadowDistance, 0.7L);
  // Saving the loaded design must match the first file byte for byte, so a field that is read but
  // not written back, or defaulted differently, fails here.
  ASSERT_TRUE(mc::SaveToFile(e, second));
  QFile a(first), b(second);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(DesignFileTest, TextLabelsLoadWithAutoSizeOff) {
  TmcDesigner d;
  Prepare(d, false);
  auto* label = static_cast<TMCLabel*>(d.CreateObject(otLabel));
  label->SetObjectBounds(5, 6, 40, 10);
  label->SetCaption("x");
  label->SetAutoSize(true);
  const long double width = label->FWidth;
  TmcDesigner e;
  ASSERT_EQ(ReadDesign(e, Save(d)).Result, TDesignRead::Ok);
  auto* back = static_cast<TMCLabel*>(e.Objects()[0]);
  EXPECT_FALSE(back->AutoSize());
  // The label is read with AutoSize off but keeps the width it had when saved, so loading does not
  // resize it.
  EXPECT_NEAR(double(back->FWidth), double(width), 1e-9);
}

TEST_F(DesignFileTest, MakerWordDecides) {
  TmcDesigner d;
  Prepare(d);
  QByteArray bytes = Save(d);
  QByteArray mixed = bytes;
  // The maker word is matched without regard to case, so a mixed-case copy still reads.
  mixed.replace(0, 7, "kAlBrIx");
  TmcDesigner e;
  EXPECT_EQ(ReadDesign(e, mixed).Result, TDesignRead::Ok);
  QByteArray wrong = bytes;
  // Changing the last letter of the maker word is enough for the file to be refused as not a
  // design.
  wrong[6] = 'Y';
  TmcDesigner f;
  Prepare(f);
  EXPECT_EQ(ReadDesign(f, wrong).Result, TDesignRead::NotDesign);
  EXPECT_TRUE(boxes.boxes.empty());  // the window shows the box
  EXPECT_EQ(NotDesignMessage(), "This is not a KalBrix design file.");
  // The refusal leaves the design that f held before.
  EXPECT_TRUE(f.HasDesign());  // untouched
}

TEST_F(DesignFileTest, OlderVersionsUseDefaults) {
  // Build a version-120 file by hand: no LabelGubun, no clip adjustments, no protect code.
  QByteArray bytes(kDesignHeader, 48);
  TStreamWriter w(bytes);
  w.Int16(120);  // no layout byte before version 200
  w.String("C");
  w.String("T");
  w.String("L");
  w.String("desc");
  w.Byte(stRectangle);
  w.String("A4");
  for (long double v : {210.0L, 297.0L, 0.0L, 0.0L}) w.Ext(v);
  w.UInt32(0xFFFFFF);
  w.UInt32(0xFFFFFF);
  w.Int32(2);
  w.Int32(8);
  for (long double v : {5.0L, 14.0L, 5.0L, 10.0L, 2.5L, 0.0L}) w.Ext(v);
  w.String("");
  w.Byte(hsNone);
  for (int i = 0; i < 6; ++i) w.Ext(0);
  w.Byte(0);  // portrait
  w.String("");
  w.String("");
  w.Int32(3);
  w.Int32(0);
  w.String("");
  // The object stream's version word, with no records after it, so the design holds no objects.
  w.Int16(220);
  TmcDesigner d;
  // The design is prepared first, so the checks below show that missing fields are reset to
  // defaults rather than kept from the earlier design.
  Prepare(d);  // a previous design with other values
  const TDesignReadResult r = ReadDesign(d, bytes);
  ASSERT_EQ(r.Result, TDesignRead::Ok) << r.Error.toStdString();
  EXPECT_EQ(d.SheetInfo.LabelGubun, "Labels");
  EXPECT_EQ(d.SheetInfo.ClipAdjustX, 0.0L);
  EXPECT_EQ(d.SheetInfo.ClipAdjustY, 0.0L);
  EXPECT_EQ(d.SheetInfo.ProtectCode, "0000000000");
  // The expected 98.75 equals (210 − 5 − 5 − 2.5) / 2: the paper width less both side margins and
  // one gap, shared between the two labels across.
  EXPECT_EQ(d.SheetInfo.LabelWidth(), 98.75L);

  // Version 99 or lower: no version word and no layout byte; the sheet record starts at 48.
  QByteArray old = bytes;
  // Removing the two bytes at offset 48 takes out the version word, so the sheet record begins
  // right after the header.
  old.remove(48, 2);
  // The first string length (1) reads as version 1 and is stepped back over.
  TmcDesigner e;
  const TDesignReadResult r2 = ReadDesign(e, old);
  ASSERT_EQ(r2.Result, TDesignRead::Ok) << r2.Error.toStdString();
  // Getting "C" back shows that the reader stepped back to the true start of the sheet record.
  EXPECT_EQ(e.Sheet.CatalogCompany, "C");
  EXPECT_EQ(e.SheetInfo.LabelGubun, "Labels");
}

TEST_F(DesignFileTest, NewerVersionIsReadOnlyWhenAccepted) {
  TmcDesigner d;
  Prepare(d);
  QByteArray bytes = Save(d);
  // Writes 221, one above the 220 that Save writes, low byte first.
  bytes[48] = char(221 & 0xFF);
  bytes[49] = 0;
  TmcDesigner e;
  Prepare(e);
  const TDesignReadResult refused = ReadDesign(e, bytes);
  EXPECT_EQ(refused.Result, TDesignRead::NewerVersion);
  EXPECT_FALSE(refused.NewerStream);
  // Without acceptance nothing is read and the design is not replaced, so e keeps what Prepare
  // set.
  EXPECT_FALSE(refused.DesignReplaced);
  EXPECT_TRUE(boxes.boxes.empty());  // the window asks
  EXPECT_EQ(NewerVersionQuestion(false),
            "This design file has been made wirh a more latest version.\rIf you continue an unexpected fatal error "
            "can occur.\rDo you want to continue?");
  EXPECT_TRUE(e.HasDesign());  // nothing read, nothing replaced
  // Passing true as the third argument accepts the newer version, and the same bytes then read.
  EXPECT_EQ(ReadDesign(e, bytes, true).Result, TDesignRead::Ok);
}

TEST_F(DesignFileTest, PerLabelPagesAssembleIntoOneDesign) {
  TmcDesigner src;
  Prepare(src, false);
  // Builds one page's object stream from a one-label design whose caption names the page.
  auto pageStream = [&](const QString& caption) {
    TmcDesigner p;
    p.ApplySheet(Sheet(), false);
    auto* l = static_cast<TMCLabel*>(p.CreateObject(otLabel));
    l->SetObjectBounds(1, 1, 10, 5);
    l->SetCaption(caption);
    QByteArray s;
    TStreamWriter w(s);
    WriteAll(w, p);
    return s;
  };
  QByteArray bytes(kDesignHeader, 48);
  TStreamWriter w(bytes);
  w.Int16(220);
  // Layout 2 is followed by the sheet record, the version word, and then one entry per page: page
  // index, byte length, stream.
  w.Byte(2);
  WriteSheetRecord(w, src);
  w.Int16(220);
  const struct {
    int index;
    QString caption;
  } pages[] = {{4, "page 4"}, {0, "common"}, {6, "page 6"}, {777, "ignored"}};
  for (const auto& p : pages) {
    const QByteArray s = pageStream(p.caption);
    w.Int32(p.index);
    w.Int32(static_cast<std::int32_t>(s.size()));
    w.Bytes(s);
  }
  TmcDesigner d;
  // The temporary folder is placed inside this test's own folder, so the check that it is empty
  // looks only at files this read could have left.
  d.TempFolder = dir.Path() + "temp/";
  d.ForcedDesignMode = 1;
  const TDesignReadResult r = ReadDesign(d, bytes);
  ASSERT_EQ(r.Result, TDesignRead::Ok) << r.Error.toStdString();
  EXPECT_EQ(r.Layout, 2);
  EXPECT_EQ(d.DesignMode, 1);
  // Only the common page's label and page 4's label become objects, and the common page comes
  // first even though it was written second. Page 6 is marked as existing without adding an
  // object.
  ASSERT_EQ(d.ObjectCount(), 2);
  EXPECT_EQ(static_cast<TMCLabel*>(d.Objects()[0])->Caption(), "common");
  EXPECT_EQ(d.Objects()[0]->PageId, 1);
  EXPECT_EQ(static_cast<TMCLabel*>(d.Objects()[1])->Caption(), "page 4");
  // Page index 0 gets page id 1, and page 4's label gets 10001, which also becomes the id given to
  // new objects.
  EXPECT_EQ(d.Objects()[1]->PageId, 10001);
  EXPECT_EQ(d.NewObjectPageId, 10001);
  // The pages are assembled in memory: nothing is left in a folder another run could read.
  EXPECT_TRUE(QDir(d.TempFolder).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(d.PageExists[0]);
  EXPECT_TRUE(d.PageExists[4]);
  EXPECT_TRUE(d.PageExists[6]);
  EXPECT_FALSE(d.PageExists[500]);  // index 777 skipped
  // Saving writes layout 1 with all of them; the common page's objects keep their page id
  // through any number of saves.
  QByteArray again = Save(d);
  // Offset 50 is the layout byte, after the 48-byte header and the 2-byte version word.
  EXPECT_EQ(again[50], '\x01');
  // Two rounds of reading and saving again show that the page ids stay the same however many times
  // the design is saved.
  for (int round = 0; round < 2; ++round) {
    TmcDesigner e;
    ASSERT_EQ(ReadDesign(e, again).Result, TDesignRead::Ok);
    ASSERT_EQ(e.ObjectCount(), 2);
    EXPECT_EQ(e.Objects()[0]->PageId, 1) << round;
    EXPECT_EQ(e.Objects()[1]->PageId, 10001) << round;
    again = Save(e);
  }
}

TEST_F(DesignFileTest, GroupsSurviveAndPasteTwiceGivesTwoGroups) {
  TmcDesigner d;
  Prepare(d, false);
  AddTextObjects(d);
  // The outer group, id 7, holds the data object and the inner group; the inner group, id 3, holds
  // the label and the memo. The raw pointers taken with get() stay valid after the moves into
  // Groups, because moving a unique_ptr hands over the object without relocating it.
  auto outer = std::make_unique<TMCGroup>();
  outer->Id = 7;
  auto inner = std::make_unique<TMCGroup>();
  inner->Id = 3;
  inner->ParentGroup = outer.get();
  for (int i : {0, 1}) {
    d.Objects()[i]->GroupId = 3;
    inner->Objects.push_back(d.Objects()[i]);
  }
  d.Objects()[2]->GroupId = 7;
  outer->Objects.push_back(d.Objects()[2]);
  outer->Groups.push_back(inner.get());
  d.Groups.Add(std::move(outer));
  d.Groups.Add(std::move(inner));
  QByteArray stream;
  TStreamWriter w(stream);
  WriteAll(w, d);
  TmcDesigner e;
  e.ApplySheet(Sheet(), false);
  // The stream is read twice with selection on, as two pastes would be: 10 objects, each copy with
  // its own outer and inner group, 4 groups in all.
  ASSERT_TRUE(ReadObjects(e, stream, true));
  ASSERT_TRUE(ReadObjects(e, stream, true));
  EXPECT_EQ(e.ObjectCount(), 10);
  ASSERT_EQ(e.Groups.Count(), 4);
  EXPECT_EQ(e.Groups.TopLevel().size(), 2u);
  for (TMCGroup* top : e.Groups.TopLevel()) {
    std::vector<TMCGraphic*> members;
    top->CollectObjects(members);
    EXPECT_EQ(members.size(), 3u);
    ASSERT_EQ(top->Groups.size(), 1u);
    EXPECT_EQ(top->Groups[0]->Objects.size(), 2u);
  }
  // The two pasted groups got distinct ids.
  EXPECT_NE(e.Groups.TopLevel()[0]->Id, e.Groups.TopLevel()[1]->Id);
  EXPECT_EQ(e.SelectedObjects().size(), 5u);  // the second paste is selected
  // The second paste selects its outer group as one item plus the numbered label and the word art,
  // which are in no group: 3 items covering 5 objects.
  EXPECT_EQ(e.Selection().size(), 3u);        // its group as one item, and two objects
}

TEST_F(DesignFileTest, FailedSaveKeepsTheOldFile) {
  TmcDesigner d;
  Prepare(d);
  const QString file = dir.File("keep.dgn");
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old design");
  old.close();
  d.SetModified(true);
  // A target in a folder that does not exist fails, and the design stays modified.
  EXPECT_FALSE(mc::SaveToFile(d, dir.Path() + "missing/folder/x.dgn"));
  EXPECT_TRUE(d.Modified());
  // A save into a folder that cannot be written fails and leaves the file alone.
  if (geteuid() != 0) {
    QFile::setPermissions(dir.Path(), QFile::ReadOwner | QFile::ExeOwner);
    d.SetModified(true);
    const bool saved = mc::SaveToFile(d, file);
    // Permissions are restored before the checks, so the temporary folder can still be cleaned up
    // when a check fails.
    QFile::setPermissions(dir.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(d.Modified());
    QFile check(file);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "old design");
    return;
  }
  // Folder permissions do not stop root: the same save is made by the batch program running
  // as an ordinary user, into a folder of root's that everyone may read but not write.
  QTemporaryDir shared(QDir::tempPath() + "/tessary-save-XXXXXX");
  ASSERT_TRUE(shared.isValid());
  const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
  ASSERT_TRUE(QFile::setPermissions(shared.path(), everyone));
  const QString source = shared.filePath("source.dgn"), target = shared.filePath("keep.dgn");
  ASSERT_TRUE(mc::SaveToFile(d, source));
  ASSERT_TRUE(QFile::copy(file, target));
  const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(source, readable) && QFile::setPermissions(target, readable));
  const QString batch = test::BuildFolder() + "tessary-batch";
  QProcess p;
  // Runs the batch resave under another user and group id with no supplementary groups.
  p.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--", batch, "--resave", source, target});
  ASSERT_TRUE(p.waitForFinished(60000)) << "setpriv did not run";
  const QByteArray err = p.readAllStandardError();
  // The test is skipped when the other user cannot reach the batch program; a permission error
  // that names the target is instead the refusal being tested.
  if (err.contains("Permission denied") && !err.contains("keep.dgn"))
    GTEST_SKIP() << "the build folder cannot be reached by another user: " << err.toStdString();
  EXPECT_NE(p.exitCode(), 0) << err.toStdString();
  QFile check(target);
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  // The resave is expected to fail and leave the old content of the target in place.
  EXPECT_EQ(check.readAll(), "old design");
}

TEST_F(DesignFileTest, DamagedFilesNeverCrash) {
  TmcDesigner d;
  Prepare(d, false);
  AddTextObjects(d);
  const QByteArray good = Save(d);
  // Any question raised while reading is answered yes.
  boxes.DefaultAnswer = ycYes;
  // Every truncation.
  for (qsizetype n = 0; n < good.size(); n += (n < 300 ? 1 : 7)) {
    TmcDesigner e;
    const TDesignReadResult r = ReadDesign(e, good.left(n));
    EXPECT_NE(r.Result, TDesignRead::Ok) << n;
  }
  // Random corruption: reads either succeed or fail cleanly.
  std::mt19937 rng(1234);
  for (int round = 0; round < 400; ++round) {
    QByteArray bad = good;
    for (int k = 0; k < 4; ++k) bad[qsizetype(rng() % bad.size())] = char(rng() & 0xFF);
    TmcDesigner e;
    e.TempFolder = dir.Path();
    (void)ReadDesign(e, bad);
  }
  // A huge count right where the sheet record starts.
  TmcDesigner e;
  // The 51 bytes are the header, the version word and the layout byte, so the huge value sits
  // where the sheet record's first field begins.
  EXPECT_EQ(ReadDesign(e, good.left(51) + QByteArray("\xFF\xFF\xFF\x7F", 4)).Result, TDesignRead::Damaged);
}

// Sheets hold at most 100 x 100 labels; more is a damaged file, not a sheet to print.
TEST_F(DesignFileTest, SheetsWithTooManyLabelsAreDamaged) {
  const struct {
    int across, down;
    TDesignRead result;
  } cases[] = {
      {100, 100, TDesignRead::Ok},      {1, 10000, TDesignRead::Ok},       {101, 100, TDesignRead::Damaged},
      {2, 5001, TDesignRead::Damaged}, {512, 1792, TDesignRead::Damaged},
  };
  for (const auto& c : cases) {
    TmcDesigner d;
    TmcSheetInfo sheet = Sheet();
    sheet.LabelRows = c.across;
    sheet.LabelCols = c.down;
    // The gaps are set to zero so that the label size alone depends on the counts.
    sheet.DistRows = sheet.DistCols = 0;
    d.ApplySheet(sheet, false);
    TmcDesigner e;
    const TDesignReadResult r = ReadDesign(e, DesignFileBytes(d));
    EXPECT_EQ(r.Result, c.result) << c.across << " x " << c.down;
    if (c.result == TDesignRead::Damaged) {
      EXPECT_TRUE(r.Error.contains("label sheet is not valid"));
    }
  }
}

TEST_F(DesignFileTest, BatchDumpAndResave) {
  TmcDesigner d;
  Prepare(d, false);
  AddTextObjects(d);
  const QString file = dir.File("b.dgn");
  ASSERT_TRUE(mc::SaveToFile(d, file));
  QProcess p;
  p.start(test::BuildFolder() + "tessary-batch", {"--dump", file});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // The dump is JSON on standard output, holding the version, the layout, the sheet, the data
  // settings and the objects in design order.
  const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  EXPECT_EQ(root["version"].toInt(), 220);
  EXPECT_EQ(root["layout"].toInt(), 1);
  EXPECT_EQ(root["sheet"].toObject()["LabelDescription"].toString(), "주소 라벨 99.1 x 38.1");
  EXPECT_EQ(root["data"].toObject()["MemberIndexFields"].toString(), "Name;Zip");
  const QJsonArray objects = root["objects"].toArray();
  ASSERT_EQ(objects.size(), 5);
  EXPECT_EQ(objects[0].toObject()["kind"].toString(), "otLabel");
  EXPECT_DOUBLE_EQ(objects[0].toObject()["left"].toDouble(), 5.0);
  EXPECT_EQ(objects[4].toObject()["kind"].toString(), "otWordArt");

  QFile junk(dir.File("junk.dgn"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(100, 'x'));
  junk.close();
  p.start(test::BuildFolder() + "tessary-batch", {"--dump", junk.fileName()});
  ASSERT_TRUE(p.waitForFinished(30000));
  // 100 bytes of 'x' exit with code 1 and the not-a-design message on standard error.
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_TRUE(p.readAllStandardError().contains("This is not a KalBrix design file."));

  const QString out = dir.File("resaved.dgn");
  p.start(test::BuildFolder() + "tessary-batch", {"--resave", file, out});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0);
  QFile a(file), b(out);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  // A resave through the batch program writes the same bytes as the file it read.
  EXPECT_EQ(a.readAll(), b.readAll());
}

namespace {

// A text label record assembled by hand from the record tables (not by our writer).
QByteArray HandLabelRecord(int version, std::int32_t group, std::int32_t pageId, bool locked) {
  // Fields are written or left out by version: a reserved value and the lock byte after 142, the
  // page id from 200, and the word-wrap fields from 220. The group argument is written as the
  // stored group id.
  QByteArray out;
  TStreamWriter w(out);
  w.Byte(0);  // tag: text label
  for (long double v : {5.0L, 6.0L, 40.0L, 10.0L}) w.Ext(v);
  w.UInt32(0xFFFFFF);
  w.Byte(1);  // brush clear
  w.UInt32(0);
  w.Byte(0);
  w.Ext(0.3L);
  w.Byte(0);
  w.Int32(group);
  if (version > 142) {
    w.Int32(0);
    w.Byte(locked ? 1 : 0);
  }
  if (version >= 200) w.Int32(pageId);
  w.String("hand made");
  // Stored on, yet every version reads the label with AutoSize off.
  w.Byte(1);  // AutoSize stored on
  w.Byte(1);  // WordWrap
  w.Byte(2);  // centre
  w.Byte(0);
  w.UInt32(0x80000005);
  w.Byte(1);  // layout centre
  if (version >= 220) {
    w.Byte(1);
    w.Int32(2);
    w.Ext(0.5L);
  }
  w.String("Arial");
  w.Byte(12);
  w.UInt32(0xFF);
  w.Byte(1);
  return out;
}

// An object stream: the version word followed by the raw records.
QByteArray Stream(int version, const QByteArray& records) {
  QByteArray out;
  TStreamWriter w(out);
  w.Int16(static_cast<std::int16_t>(version));
  w.Bytes(records);
  return out;
}

}  // namespace

TEST_F(DesignFileTest, HandBuiltRecordsOfEachVersion) {
  const struct {
    int version;
    bool hasLock;
    bool hasWrapFields;
  } cases[] = {{142, false, false}, {200, true, false}, {220, true, true}};
  for (const auto& c : cases) {
    TmcDesigner d;
    d.ApplySheet(Sheet(), false);
    d.NewObjectPageId = 10001;
    // The record's page id of 77 is not used; the object takes the designer's NewObjectPageId.
    ASSERT_TRUE(ReadObjects(d, Stream(c.version, HandLabelRecord(c.version, 0, 77, true)), false)) << c.version;
    ASSERT_EQ(d.ObjectCount(), 1) << c.version;
    auto* l = static_cast<TMCLabel*>(d.Objects()[0]);
    EXPECT_EQ(l->Caption(), "hand made");
    // Locked is passed as true, but the 142 record has no lock byte, so the label reads unlocked.
    EXPECT_EQ(l->Locked, c.hasLock) << c.version;
    EXPECT_EQ(l->PageId, 10001) << c.version;  // the designer's current page id
    EXPECT_FALSE(l->AutoSize());                // text labels load with AutoSize off
    EXPECT_EQ(l->Alignment(), taCenter);
    EXPECT_EQ(l->Brush.Style, bsClear);
    EXPECT_EQ(l->FPenWidth, 0.3L);
    EXPECT_EQ(l->Font().Name, "Arial");
    EXPECT_EQ(l->Font().Size, 12);
    EXPECT_EQ(l->FLeft, 5.0L);
    EXPECT_EQ(l->FWidth, 40.0L);
    if (c.hasWrapFields) {
      EXPECT_TRUE(l->WordWrapGubun());
      EXPECT_EQ(l->WordWrapBase(), 2);
      EXPECT_EQ(l->RowDist(), 0.5L);
    } else {
      // Without the wrap fields the reader uses defaults: wrap off, base 1, row distance 0.
      EXPECT_FALSE(l->WordWrapGubun()) << c.version;
      EXPECT_EQ(l->WordWrapBase(), 1) << c.version;
      EXPECT_EQ(l->RowDist(), 0.0L) << c.version;
    }
  }
}

TEST_F(DesignFileTest, UnknownKindBytesAreSkippedOneByOne) {
  TmcDesigner d;
  d.ApplySheet(Sheet(), false);
  // Two stray bytes come before the first label and one between the labels; each is skipped a byte
  // at a time until a label record is recognized.
  const QByteArray records = QByteArray("\x63\x2A", 2) + HandLabelRecord(220, 0, 0, false) + QByteArray("\x11", 1) +
                             HandLabelRecord(220, 0, 0, false);
  ASSERT_TRUE(ReadObjects(d, Stream(220, records), false));
  EXPECT_EQ(d.ObjectCount(), 2);
  // Reading objects into the designer marks it modified.
  EXPECT_TRUE(d.Modified());
}

TEST_F(DesignFileTest, NewerStreamVersionIsReadOnlyWhenAccepted) {
  TmcDesigner d;
  d.ApplySheet(Sheet(), false);
  EXPECT_FALSE(ReadObjects(d, Stream(221, HandLabelRecord(220, 0, 0, false)), false));
  EXPECT_EQ(d.ObjectCount(), 0);
  // The refused stream adds nothing, yet the design is still marked modified.
  EXPECT_TRUE(d.Modified());
  EXPECT_TRUE(boxes.boxes.empty());  // the caller asks
  // The argument chooses the line breaks: this question uses \r\n, while the one in the
  // design-level test uses \r alone.
  EXPECT_EQ(NewerVersionQuestion(true),
            "This design file has been made with a more latest version.\r\nIf you continue an unexpected fatal error "
            "can occur.\r\nDo you want to continue?");
  // The fourth argument accepts the newer stream version.
  EXPECT_TRUE(ReadObjects(d, Stream(221, HandLabelRecord(220, 0, 0, false)), false, true));
  EXPECT_EQ(d.ObjectCount(), 1);
}

TEST_F(DesignFileTest, StoredGroupIdsAreMappedPerStream) {
  TmcDesigner d;
  d.ApplySheet(Sheet(), false);
  // Stored ids are replaced with fresh ids counted on from NextGroupId, so a stored 9 becomes 41
  // on the first read and 42 on the second.
  d.NextGroupId = 40;
  QByteArray group;
  TStreamWriter w(group);
  // Group record: tag 19, one pair, id 9 with parent 0.
  w.Byte(19);
  w.Int32(1);
  w.Int32(9);
  w.Int32(0);
  const QByteArray stream =
      Stream(220, HandLabelRecord(220, 9, 0, false) + HandLabelRecord(220, 9, 0, false) + group);
  ASSERT_TRUE(ReadObjects(d, stream, false));
  ASSERT_TRUE(ReadObjects(d, stream, false));
  EXPECT_EQ(d.Objects()[0]->GroupId, 41);
  EXPECT_EQ(d.Objects()[1]->GroupId, 41);
  EXPECT_EQ(d.Objects()[2]->GroupId, 42);
  ASSERT_EQ(d.Groups.Count(), 2);
  EXPECT_EQ(d.Groups.At(0)->Objects.size(), 2u);
  // Each read makes its own group of two labels, so the two copies never share a group.
  EXPECT_EQ(d.Groups.At(1)->Objects.size(), 2u);
}

TEST_F(DesignFileTest, FuzzSeedsAllRead) {
  const QDir seeds(QStringLiteral(TESSARY_SOURCE_DIR "/bench/fuzz/seeds"));
  const QStringList files = seeds.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    QFile f(seeds.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TmcDesigner d;
    // Each seed is read with a test-local temporary folder and forced design mode 1, the setup
    // used for per-label page layouts.
    d.TempFolder = dir.Path();
    d.ForcedDesignMode = 1;
    const TDesignReadResult r = ReadDesign(d, f.readAll());
    EXPECT_EQ(r.Result, TDesignRead::Ok) << name.toStdString() << " " << r.Error.toStdString();
  }
}

// The seeds of the editing fuzz target (bench/fuzz/seeds-edit), whose designs must read, and
// the corpus kept from its runs (bench/fuzz/corpus-edit), where the design may not: the edits
// run on each design that reads, and what is left writes, reads back whole and prints.
TEST_F(DesignFileTest, EditSeedsAndKeptCorpusReplay) {
  boxes.DefaultAnswer = ycYes;
  for (const bool seeds : {true, false}) {
    const QDir folder(QStringLiteral(TESSARY_SOURCE_DIR "/bench/fuzz/") + (seeds ? "seeds-edit" : "corpus-edit"));
    const QStringList files = folder.entryList(QDir::Files);
    EXPECT_GE(files.size(), seeds ? 1 : 100);
    for (const QString& name : files) {
      SCOPED_TRACE(name.toStdString());
      QFile f(folder.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray input = f.readAll();
      // Splits each input into a design and a list of edits.
      const mc::fuzz::TEditProgram program =
          mc::fuzz::SplitEditProgram(reinterpret_cast<const std::uint8_t*>(input.constData()), input.size());
      TmcDesigner d;
      d.TempFolder = dir.Path();
      d.ForcedDesignMode = 1;
      const bool read = ReadDesign(d, program.Design).Ok();
      if (seeds) {
        EXPECT_FALSE(program.Edits.empty());
        // Seeds must carry edits and must read. Corpus files that do not read are skipped.
        ASSERT_TRUE(read);
      }
      if (!read) continue;
      mc::fuzz::RunEdits(d, program);
      TmcDesigner again;
      again.TempFolder = dir.Path();
      again.ForcedDesignMode = 1;
      // After the edits, the written bytes must read back whole with the same number of objects.
      ASSERT_TRUE(ReadDesign(again, DesignFileBytes(d)).Ok());
      EXPECT_EQ(again.ObjectCount(), d.ObjectCount());
      WritePaintAndPrint(again);
    }
  }
}

// Inputs the fuzzer once found troublesome: each must read (or fail) cleanly, and what was
// read must write, paint and print.
TEST_F(DesignFileTest, FuzzFindingsReadCleanly) {
  const QDir fixtures(QStringLiteral(TESSARY_SOURCE_DIR "/tests/files/fixtures"));
  for (const QString& name : fixtures.entryList({"fuzz-*"}, QDir::Files)) {
    QFile f(fixtures.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TmcDesigner d;
    d.TempFolder = dir.Path();
    boxes.DefaultAnswer = ycYes;
    (void)ReadDesign(d, f.readAll());
    WritePaintAndPrint(d);  // what the fuzz target does with what it read
    SUCCEED() << name.toStdString();
  }
}

// The corpus kept from the runs of the design reader's and the older format's fuzz targets
// (bench/fuzz/corpus-design, corpus-legacy): each reads or fails cleanly, and what was read
// writes, paints and prints, as in the fuzz targets.
TEST_F(DesignFileTest, KeptFuzzCorpusReadsCleanly) {
  boxes.DefaultAnswer = ycYes;
  int files = 0;
  const QDir design(QStringLiteral(TESSARY_SOURCE_DIR "/bench/fuzz/corpus-design"));
  for (const QString& name : design.entryList(QDir::Files)) {
    QFile f(design.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    SCOPED_TRACE(name.toStdString());
    TmcDesigner d;
    d.TempFolder = dir.Path();
    d.ForcedDesignMode = 1;
    (void)ReadDesign(d, f.readAll());
    WritePaintAndPrint(d);
    ++files;
  }
  const QDir legacy(QStringLiteral(TESSARY_SOURCE_DIR "/bench/fuzz/corpus-legacy"));
  for (const QString& name : legacy.entryList(QDir::Files)) {
    QFile f(legacy.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    SCOPED_TRACE(name.toStdString());
    QByteArray bytes = f.readAll();
    // A legacy input without the legacy header gets that 32-byte header plus five zero bytes in
    // front. It is then loaded from a file, the only path these tests use for the older format.
    if (!mc::IsLegacyDesign(bytes)) bytes.prepend(QByteArray(mc::kLegacyDesignHeader, 32) + QByteArray(5, '\0'));
    const QString path = dir.File("legacy.dgn");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    TmcDesigner d;
    if (mc::LoadFromFile(d, path).Ok()) WritePaintAndPrint(d);
    ++files;
  }
  // Both corpora together must supply at least 100 files.
  EXPECT_GE(files, 100);
}

TEST_F(DesignFileTest, ANumberedLabelKeepsItsDigitCount) {
  // The count travels in the record's first reserved value; other writers leave it at 0.
  const struct {
    std::int32_t stored;
    int digits;
  } cases[] = {{0, 1}, {1, 1}, {3, 3}, {9, 9}, {10, 1}, {-3, 1}, {0x7FFFFFFF, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TmcDesigner d;
    Prepare(d, false);
    auto* fx = static_cast<TMCFxLabel*>(d.CreateObject(otFxLabel));
    fx->TokenStr = "Ticket {SERIALNO}";
    fx->StartNo = 7;
    fx->Reserved1 = c.stored;
    fx->Digits = c.digits;
    fx->SetObjectBounds(3, 3, 30, 6);
    const QByteArray bytes = Save(d);
    TmcDesigner e;
    ASSERT_EQ(ReadDesign(e, bytes).Result, TDesignRead::Ok);
    auto* back = static_cast<TMCFxLabel*>(e.Objects().at(0));
    EXPECT_EQ(back->Digits, c.digits);
    // The stored value itself is written back unchanged, even when it is outside the range used as
    // a count.
    EXPECT_EQ(Save(e), bytes);  // what was read is written back unchanged
  }
  TmcDesigner d;
  Prepare(d, false);
  auto* fx = static_cast<TMCFxLabel*>(d.CreateObject(otFxLabel));
  fx->TokenStr = "Ticket {SERIALNO}";
  fx->StartNo = 7;
  fx->Digits = 3;
  fx->SetObjectBounds(3, 3, 30, 6);
  const QString file = dir.File("ticket.dgn");
  ASSERT_TRUE(mc::SaveToFile(d, file));
  TmcDesigner e;
  ASSERT_TRUE(mc::LoadFromFile(e, file).Ok());
  // Three digits pad StartNo 7 to 007.
  EXPECT_EQ(static_cast<TMCFxLabel*>(e.Objects().at(0))->Caption(), "Ticket 007");
}

namespace {

// A group record of (stored id, stored parent id) pairs.
QByteArray GroupRecord(const std::vector<std::pair<std::int32_t, std::int32_t>>& pairs) {
  QByteArray out;
  TStreamWriter w(out);
  w.Byte(19);
  w.Int32(static_cast<std::int32_t>(pairs.size()));
  for (const auto& [id, parent] : pairs) {
    w.Int32(id);
    w.Int32(parent);
  }
  return out;
}

// A chain of n groups, each inside the next; the label is in the innermost.
QByteArray NestedGroups(int n) {
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  for (int i = 1; i <= n; ++i) pairs.emplace_back(i, i < n ? i + 1 : 0);
  return Stream(220, HandLabelRecord(220, 1, 0, false) + GroupRecord(pairs));
}

}  // namespace

// Each case breaks the group tree: a cycle, a self-parent, a duplicated id, or the id 0.
TEST_F(DesignFileTest, GroupRecordsThatNoProgramWritesAreDamage) {
  const struct {
    const char* name;
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  } cases[] = {
      {"each other's parent", {{9, 8}, {8, 9}}},
      {"a cycle of three", {{9, 8}, {8, 7}, {7, 9}}},
      {"its own parent", {{9, 9}}},
      {"the same id twice", {{9, 0}, {9, 0}}},
      {"no id", {{0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TmcDesigner d;
    d.ApplySheet(Sheet(), false);
    EXPECT_THROW(ReadObjects(d, Stream(220, HandLabelRecord(220, 9, 0, false) + GroupRecord(c.pairs)), false),
                 TReadError);
    EXPECT_EQ(d.Groups.Count(), 0);
    // Groups from a refused record are not kept, so OutermostOf finds nothing for the label.
    EXPECT_EQ(d.Groups.OutermostOf(d.Objects().at(0)), nullptr);  // nothing left to loop over
  }
}

TEST_F(DesignFileTest, GroupsNestUpToTheLimit) {
  TmcDesigner d;
  d.ApplySheet(Sheet(), false);
  ASSERT_TRUE(ReadObjects(d, NestedGroups(kMaxGroupDepth + 1), false));  // 100 levels above the innermost
  ASSERT_EQ(d.Groups.Count(), kMaxGroupDepth + 1);
  const TMCGroup* top = d.Groups.OutermostOf(d.Objects().at(0));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->ParentGroup, nullptr);
  std::vector<const TMCGroup*> all;
  // The depth-first walk visits all of the nested groups and ends with the outermost one.
  top->CollectDepthFirst(all);
  EXPECT_EQ(all.size(), static_cast<size_t>(kMaxGroupDepth + 1));
  EXPECT_EQ(all.back(), top);
  std::vector<TMCGraphic*> members;
  top->CollectObjects(members);
  // The single label is the only member, reached through every level of nesting.
  EXPECT_EQ(members, d.Objects());
  // Written and read again the same.
  QByteArray bytes;
  TStreamWriter w(bytes);
  WriteAll(w, d);
  TmcDesigner e;
  e.ApplySheet(Sheet(), false);
  ASSERT_TRUE(ReadObjects(e, bytes, false));
  EXPECT_EQ(e.Groups.Count(), kMaxGroupDepth + 1);

  TmcDesigner deeper;
  deeper.ApplySheet(Sheet(), false);
  // One level past the limit is refused.
  EXPECT_THROW(ReadObjects(deeper, NestedGroups(kMaxGroupDepth + 2), false), TReadError);
  TmcDesigner hostile;  // 200,000 levels: refused without walking them
  hostile.ApplySheet(Sheet(), false);
  EXPECT_THROW(ReadObjects(hostile, NestedGroups(200000), false), TReadError);
}

TEST_F(DesignFileTest, ManyGroupsReadInLinearTime) {
  // 100,000 groups of one label each (quadratic reading took minutes for this).
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  // Only the first 1,000 of the 100,000 groups have a label; the rest stay empty.
  for (int i = 1; i <= 100000; ++i) pairs.emplace_back(i, 0);
  QByteArray labels;
  for (int i = 1; i <= 1000; ++i) labels += HandLabelRecord(220, i, 0, false);
  TmcDesigner d;
  d.ApplySheet(Sheet(), false);
  ASSERT_TRUE(ReadObjects(d, Stream(220, labels + GroupRecord(pairs)), false));
  EXPECT_EQ(d.Groups.Count(), 100000);
  for (int i = 0; i < 1000; i += 97) {
    const TMCGroup* g = d.Groups.OutermostOf(d.Objects()[i]);
    ASSERT_NE(g, nullptr);
    // Label i stored group id i + 1 and is the only member of that group, which has no parent.
    EXPECT_EQ(g->Objects, std::vector<TMCGraphic*>{d.Objects()[i]});
  }
}

TEST_F(DesignFileTest, DamagedGroupFixturesAreRefused) {
  const QDir fixtures(QStringLiteral(TESSARY_SOURCE_DIR "/tests/files/fixtures"));
  const QStringList names = fixtures.entryList({"fuzz-group-*"}, QDir::Files);
  // Exactly three such fixtures must exist, so a missing file fails the test instead of passing
  // silently.
  ASSERT_EQ(names.size(), 3);
  for (const QString& name : names) {
    QFile f(fixtures.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TmcDesigner d;
    const TDesignReadResult r = ReadDesign(d, f.readAll());
    EXPECT_EQ(r.Result, TDesignRead::Damaged) << name.toStdString();
    EXPECT_TRUE(r.Error.contains("group")) << r.Error.toStdString();
  }
}

TEST_F(DesignFileTest, LabelsWithoutWidthOrHeightAreDamage) {
  const struct {
    const char* name;
    long double leftMargin, topMargin;
    TDesignRead result;
  } cases[] = {
      {"the usual margins", 4.65L, 15.15L, TDesignRead::Ok},
      {"margins that leave no width", 105, 15.15L, TDesignRead::Damaged},
      {"margins wider than the paper", 150, 15.15L, TDesignRead::Damaged},
      {"margins that leave no height", 4.65L, 148.5L, TDesignRead::Damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TmcDesigner d;
    TmcSheetInfo sheet = Sheet();
    d.ApplySheet(sheet, false);
    // The margins are changed after the sheet is applied and then assigned directly, so the writer
    // stores them without checking. Sides of 105 + 105 use up the 210 width, 150 + 150 exceed it,
    // and 148.5 + 148.5 use up the 297 height.
    sheet.LeftMargin = sheet.RightMargin = c.leftMargin;
    sheet.TopMargin = sheet.BottomMargin = c.topMargin;
    d.SheetInfo = sheet;  // written as it stands
    TmcDesigner e;
    const TDesignReadResult r = ReadDesign(e, DesignFileBytes(d));
    EXPECT_EQ(r.Result, c.result);
    if (c.result == TDesignRead::Damaged) {
      EXPECT_TRUE(r.Error.contains("label sheet is not valid"));
    }
  }
}

TEST_F(DesignFileTest, SavingOntoAFifoOrFolderIsRefused) {
  TmcDesigner d;
  Prepare(d);
  const QString fifo = dir.File("pipe.dgn");
  // A FIFO and a folder stand under .dgn names, so neither target is a regular file.
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(dir.File("folder.dgn")));
  for (const QString& target : {fifo, dir.File("folder.dgn")}) {
    d.SetModified(true);
    EXPECT_FALSE(mc::SaveToFile(d, target)) << target.toStdString();
    EXPECT_TRUE(d.Modified());
    // A refused save leaves the design modified and the target still not a regular file.
    EXPECT_FALSE(QFileInfo(target).isFile());  // still what it was
  }
}

TEST_F(DesignFileTest, ManyGroupRecordsFindTheirMembersWithoutWalkingEveryObject) {
  // 20,000 labels, each in a group record of its own (walking every object per record took
  // minutes for files like this).
  QByteArray records;
  // All 20,000 labels come first, so no group record can find its member among recently read
  // objects alone.
  for (int i = 1; i <= 20000; ++i) records += HandLabelRecord(220, i, 0, false);
  for (int i = 1; i <= 20000; ++i) records += GroupRecord({{i, 0}});
  TmcDesigner d;
  d.ApplySheet(Sheet(), false);
  ASSERT_TRUE(ReadObjects(d, Stream(220, records), false));
  ASSERT_EQ(d.Groups.Count(), 20000);
  // Every 1,999th label is checked to be the sole member of its own outermost group.
  for (int i = 0; i < 20000; i += 1999)
    EXPECT_EQ(d.Groups.OutermostOf(d.Objects()[i])->Objects, std::vector<TMCGraphic*>{d.Objects()[i]});
}
