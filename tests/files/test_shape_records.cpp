// Records of the shapes and tables: write and read back, records assembled by hand from
// the record layout, the table's counts, damaged counts, and the batch dump.
#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>

#include "base/Messages.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "files/ObjectRecords.h"
#include "files/ObjectStream.h"
#include "objects/MCShapes.h"
#include "support/TestSheets.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {

// The common header in bytes, traced from HandHeader with a 10-byte Ext: four bounds 40, brush
// 4+1, pen 4+1, pen width 10, one byte, two Int32 8, Locked 1, last Int32 4, which gives 74.
constexpr int kHeaderSize = 74;

void UseSheet(TmcDesigner& d) { d.ApplySheet(mc::test::SingleLabelSheet(90, 60), false); }

// One object's stream: the version word, its tag and its record.
QByteArray StreamOf(const TMCGraphic& o) {
  QByteArray out;
  TStreamWriter w(out);
  w.Int16(kStreamVersion);
  WriteObject(w, o);
  return out;
}

// A common header of version 220 assembled by hand.
void HandHeader(TStreamWriter& w, mc::TColor brushColour, std::uint8_t brushStyle) {
  // Left, top, width and height, which the hand test expects back as FLeft 5, FTop 6, FWidth 40
  // and FHeight 20.
  for (long double v : {5.0L, 6.0L, 40.0L, 20.0L}) w.Ext(v);
  w.UInt32(brushColour);
  // The hand test reads style byte 0 back as bsSolid and byte 1 as bsClear.
  w.Byte(brushStyle);
  w.UInt32(0x0000FF);  // pen red
  w.Byte(2);           // dotted
  w.Ext(0.5L);
  w.Byte(1);  // PenFollowsFill
  w.Int32(0);
  w.Int32(7);  // Reserved
  w.Byte(1);   // Locked
  w.Int32(0);
}

class ShapeRecords : public ::testing::Test {
 protected:
  // Both designers get the same sheet, so objects read into target land on a layout like the
  // source's.
  void SetUp() override {
    UseSheet(source);
    UseSheet(target);
  }
  // Writes o, reads it into the target and answers the object read.
  template <class T>
  T* RoundTrip(const TMCGraphic& o) {
    const QByteArray bytes = StreamOf(o);
    const int before = target.ObjectCount();
    EXPECT_TRUE(ReadObjects(target, bytes, false));
    EXPECT_EQ(target.ObjectCount(), before + 1);
    auto* back = dynamic_cast<T*>(target.Objects().back());
    EXPECT_NE(back, nullptr);
    if (back) {
      EXPECT_EQ(back->FLeft, o.FLeft);
      EXPECT_EQ(back->FTop, o.FTop);
      EXPECT_EQ(back->FWidth, o.FWidth);
      EXPECT_EQ(back->FHeight, o.FHeight);
      EXPECT_EQ(back->Brush, o.Brush);
      EXPECT_EQ(back->Pen.Color, o.Pen.Color);
      EXPECT_EQ(back->Pen.Style, o.Pen.Style);
      EXPECT_EQ(back->FPenWidth, o.FPenWidth);
      EXPECT_EQ(back->Locked, o.Locked);
      EXPECT_EQ(StreamOf(*back), bytes);  // written again byte for byte
    }
    return back;
  }
  TScopedMessages boxes;
  TmcDesigner source;
  TmcDesigner target;
};

TEST_F(ShapeRecords, EveryKindRoundTrips) {
  // A rounded rectangle is read back with kind otRect; its rounding lives only in RoundWidth and
  // RoundHeight.
  auto* rect = static_cast<TMCRect*>(source.CreateObject(otRoundRect));
  rect->SetObjectBounds(1.25L, 2.5L, 30.125L, 17.0625L);
  rect->RoundWidth = 1.75L;
  rect->RoundHeight = 0.3L;
  rect->Brush = TMCBrush{0x00ABCDEF, bsBDiagonal};
  rect->Pen = TMCPen{0x80000008, psDashDot, pmCopy};
  rect->FPenWidth = 0.35L;
  rect->Locked = true;
  auto* r = RoundTrip<TMCRect>(*rect);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ObjectKind, otRect);
  EXPECT_EQ(r->RoundWidth, 1.75L);
  EXPECT_EQ(r->RoundHeight, 0.3L);

  // An arrow is read back as otLine; EndArrowStyle is left alone here, so asSolidArrow is expected
  // as the value it keeps.
  auto* line = static_cast<TMCLine*>(source.CreateObject(otArrow));
  line->SetObjectBounds(3, 4, 25, 10);
  line->LineDirection = ldRTLB;
  line->StartArrowStyle = asEllipse;
  line->StartArrowSize = 2.2L;
  line->EndArrowSize = 0.7L;
  auto* l = RoundTrip<TMCLine>(*line);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->ObjectKind, otLine);
  EXPECT_EQ(l->LineDirection, ldRTLB);
  EXPECT_EQ(l->StartArrowStyle, asEllipse);
  EXPECT_EQ(l->StartArrowSize, 2.2L);
  EXPECT_EQ(l->EndArrowStyle, asSolidArrow);
  EXPECT_EQ(l->EndArrowSize, 0.7L);

  auto* ellipse = source.CreateObject(otEllipse);
  ellipse->SetObjectBounds(8, 9, 10, 11);
  ASSERT_NE(RoundTrip<TMCEllipse>(*ellipse), nullptr);
  // 2 bytes of version, 1 of tag and 74 of header make 77.
  EXPECT_EQ(StreamOf(*ellipse).size(), 2 + 1 + kHeaderSize);  // no body

  auto* gradient = static_cast<TMCGradRect*>(source.CreateObject(otGradRect));
  gradient->SetObjectBounds(0, 0, 50, 30);
  gradient->SetStartColor(0x112233);
  gradient->SetEndColor(0x445566);
  gradient->SetDirection(gdBottomToTop);
  gradient->SetPrecision(2500);
  gradient->SetShowFrame(true);
  auto* g = RoundTrip<TMCGradRect>(*gradient);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->StartColor(), 0x112233u);
  EXPECT_EQ(g->EndColor(), 0x445566u);
  EXPECT_EQ(g->Direction(), gdBottomToTop);
  EXPECT_EQ(g->Precision(), 2500);
  EXPECT_TRUE(g->ShowFrame());

  auto* table = static_cast<TMCTable*>(source.CreateObject(otTable));
  table->SetObjectBounds(1, 1, 80, 40);
  table->Table.SetRowCount(4);
  table->Table.SetColCount(2);
  table->Table.Row(2) = TmcTableItem{true, 12.5L, false, 0x00FF00};
  table->Table.Col(1) = TmcTableItem{false, 3, true, 0x0000FF};
  auto* t = RoundTrip<TMCTable>(*table);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Table, table->Table);
  // 181 bytes: two Int32 counts and 16 bytes for each of the 4 rows and 2 columns, each entry
  // being Byte, Ext(10), Byte and UInt32.
  EXPECT_EQ(StreamOf(*table).size(), 2 + 1 + kHeaderSize + 8 + 6 * 16);
}

TEST_F(ShapeRecords, HandBuiltRectangleAndLineRecords) {
  QByteArray bytes;
  TStreamWriter w(bytes);
  // The stream starts with version word 220, followed by three tagged records in a row.
  w.Int16(220);
  w.Byte(4);  // rectangle
  HandHeader(w, 0x00FFFF, 0);
  w.Ext(2.5L);
  w.Ext(1.0L);
  // The same tag with zero round sizes gives a rectangle for which IsRound is false; brush style
  // byte 1 is read as bsClear.
  w.Byte(4);  // plain rectangle
  HandHeader(w, 0xFFFFFF, 1);
  w.Ext(0);
  w.Ext(0);
  // Tag 2, a line: direction byte 2 reads as ldRBLT and start style 1 as asArrow.
  w.Byte(2);  // line
  HandHeader(w, 0xFFFFFF, 1);
  w.Byte(2);  // ldRBLT
  w.Byte(1);
  w.Ext(1.5L);
  w.Byte(3);  // a style the screen does not draw is kept
  w.Ext(0.75L);
  // Set before reading, so each object read takes this PageId.
  target.NewObjectPageId = 10001;
  ASSERT_TRUE(ReadObjects(target, bytes, false));
  ASSERT_EQ(target.ObjectCount(), 3);

  auto* round = dynamic_cast<TMCRect*>(target.Objects()[0]);
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(round->FLeft, 5.0L);
  EXPECT_EQ(round->FTop, 6.0L);
  EXPECT_EQ(round->FWidth, 40.0L);
  EXPECT_EQ(round->FHeight, 20.0L);
  EXPECT_EQ(round->Brush, (TMCBrush{0x00FFFF, bsSolid}));
  EXPECT_EQ(round->Pen.Color, 0x0000FFu);
  EXPECT_EQ(round->Pen.Style, psDot);
  EXPECT_EQ(round->FPenWidth, 0.5L);
  EXPECT_TRUE(round->PenFollowsFill);
  EXPECT_EQ(round->Reserved, 7);
  EXPECT_TRUE(round->Locked);
  EXPECT_EQ(round->PageId, 10001);
  EXPECT_EQ(round->RoundWidth, 2.5L);
  EXPECT_EQ(round->RoundHeight, 1.0L);
  EXPECT_TRUE(round->IsRound());
  EXPECT_TRUE(round->Visible());

  auto* plain = dynamic_cast<TMCRect*>(target.Objects()[1]);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->IsRound());
  EXPECT_EQ(plain->Brush.Style, bsClear);

  auto* line = dynamic_cast<TMCLine*>(target.Objects()[2]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->LineDirection, ldRBLT);
  EXPECT_EQ(line->StartArrowStyle, asArrow);
  EXPECT_EQ(line->StartArrowSize, 1.5L);
  EXPECT_EQ(line->EndArrowStyle, asSolidArrow2);
  EXPECT_EQ(line->EndArrowSize, 0.75L);
  // The ends in the object's millimetres: start at the bottom-right, inside the margin.
  const auto ends = line->EndsMm();
  EXPECT_EQ(ends[0], (TMmPoint{35, 15}));
  EXPECT_EQ(ends[1], (TMmPoint{5, 5}));
}

TEST_F(ShapeRecords, TableWithoutRowsWritesNoRowEntries) {
  auto* table = static_cast<TMCTable*>(source.CreateObject(otTable));
  table->Table.SetRowCount(0);
  const QByteArray bytes = StreamOf(*table);
  // The default table has 3 columns, so with no rows the body is the two counts plus 3 entries of
  // 16 bytes.
  ASSERT_EQ(bytes.size(), 2 + 1 + kHeaderSize + 8 + 3 * 16);
  // Skips version (2), tag (1) and header to reach the row and column counts.
  const QByteArray body = bytes.mid(3 + kHeaderSize);
  TStreamReader r(body);
  EXPECT_EQ(r.Int32(), 0);
  EXPECT_EQ(r.Int32(), 3);
  auto* back = RoundTrip<TMCTable>(*table);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Table.RowCount(), 0);
  EXPECT_EQ(back->Table.ColCount(), 3);
}

TEST_F(ShapeRecords, DamagedRecordsRaiseAReadError) {
  auto* table = static_cast<TMCTable*>(source.CreateObject(otTable));
  const QByteArray good = StreamOf(*table);
  // Offset 77, where the Int32 row count sits, followed by the column count.
  const int counts = 3 + kHeaderSize;
  const struct {
    std::int32_t rows, cols;
  } cases[] = {{0x7FFFFFFF, 3}, {3, 0x7FFFFFFF}, {-1, 3}, {3, -5}};
  for (const auto& c : cases) {
    QByteArray bad = good;
    QByteArray patch;
    TStreamWriter w(patch);
    w.Int32(c.rows);
    w.Int32(c.cols);
    // Replaces only the 8 count bytes; the rest of the record is left as written.
    bad.replace(counts, 8, patch);
    TmcDesigner d;
    UseSheet(d);
    EXPECT_THROW(ReadObjects(d, bad, false), TReadError) << c.rows << "," << c.cols;
    // A read that throws leaves the designer with no object.
    EXPECT_EQ(d.ObjectCount(), 0);
  }
  // Every shorter cut of every kind's record fails cleanly.
  auto* rect = source.CreateObject(otRect);
  auto* line = source.CreateObject(otLine);
  auto* gradient = source.CreateObject(otGradRect);
  for (const TMCGraphic* o : {static_cast<const TMCGraphic*>(table), static_cast<const TMCGraphic*>(rect),
                              static_cast<const TMCGraphic*>(line), static_cast<const TMCGraphic*>(gradient)}) {
    const QByteArray whole = StreamOf(*o);
    // Prefixes from 3 bytes (version and tag only) up to one byte short of the full record.
    for (int n = 3; n < whole.size(); ++n) {
      TmcDesigner d;
      UseSheet(d);
      EXPECT_THROW(ReadObjects(d, whole.left(n), false), TReadError) << int(o->ObjectKind) << " cut at " << n;
    }
  }
  // Out-of-range enumeration bytes take the first value (gradient direction) or "not
  // placed" (line direction).
  QByteArray odd = StreamOf(*gradient);
  // The byte just after the first 8 body bytes is the direction; 9 is out of range and reads as
  // gdLeftToRight.
  odd[3 + kHeaderSize + 8] = char(9);
  ASSERT_TRUE(ReadObjects(target, odd, false));
  EXPECT_EQ(static_cast<TMCGradRect*>(target.Objects().back())->Direction(), gdLeftToRight);
  QByteArray oddLine = StreamOf(*line);
  // The first byte of a line's body is its direction; 200 reads as ldNone.
  oddLine[3 + kHeaderSize] = char(200);
  ASSERT_TRUE(ReadObjects(target, oddLine, false));
  EXPECT_EQ(static_cast<TMCLine*>(target.Objects().back())->LineDirection, ldNone);
}

TEST_F(ShapeRecords, BatchDumpNamesTheShapeFields) {
  test::TIsolatedUser user;
  test::TTempFolder dir;
  auto* rect = static_cast<TMCRect*>(source.CreateObject(otRoundRect));
  rect->SetObjectBounds(2, 3, 20, 10);
  auto* table = static_cast<TMCTable*>(source.CreateObject(otTable));
  table->SetObjectBounds(0, 0, 40, 20);
  for (TMCGraphic* o : source.Objects()) o->Show();
  const QString file = dir.File("shapes.dgn");
  ASSERT_TRUE(mc::SaveToFile(source, file));
  QProcess p;
  // Runs the batch program from the build folder with --dump on the saved design and reads its
  // JSON output.
  p.start(test::BuildFolder() + "tessary-batch", {"--dump", file});
  // Waits up to 30 seconds; a hung dump fails the test instead of blocking it.
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QJsonArray objects = QJsonDocument::fromJson(p.readAllStandardOutput()).object()["objects"].toArray();
  ASSERT_EQ(objects.size(), 2);
  EXPECT_EQ(objects[0].toObject()["kind"].toString(), "otRect");
  // The dump reports tag 4, the same tag used for the rectangles in the hand-built stream.
  EXPECT_EQ(objects[0].toObject()["tag"].toInt(), 4);
  const QJsonArray rectFields = objects[0].toObject()["record"].toArray();
  // The round sizes are the last two fields of the rectangle record; they were never set, so both
  // are expected at 2.0.
  EXPECT_EQ(rectFields.last().toObject()["RoundHeight"].toDouble(), 2.0);
  EXPECT_EQ(rectFields[rectFields.size() - 2].toObject()["RoundWidth"].toDouble(), 2.0);
  const QJsonArray tableFields = objects[1].toObject()["record"].toArray();
  int sizes = 0;
  for (const QJsonValue& f : tableFields) sizes += f.toObject().contains("Size") ? 1 : 0;
  // One Size per row and column entry: six entries for a table left at its default counts.
  EXPECT_EQ(sizes, 6);
}

}  // namespace
