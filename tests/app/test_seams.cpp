/*
 * Tests of small shared helpers: rounding and millimetre-to-pixel conversion with their limits,
 * the ten-byte extended real encoding, ANSI code page conversion, scripted message boxes and
 * editors, settings that persist between instances, folders derived from the user's Documents, and
 * file name helpers. Code page setting is process-wide, so a test that changes it sets it back for
 * those after it.
 */
#include <gtest/gtest.h>

#include "base/CodePage.h"
#include "base/Editors.h"
#include "base/Extended.h"
#include "base/Folders.h"
#include "base/MCUtils.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "support/TestSupport.h"

using namespace mc;

// Round sends exact halves to the even neighbour (1.5→2, 2.5→2, -2.5→-2), while Trunc drops the
// fraction toward zero (-2.7→-2). The two cases above 2^52 have a .5 that a double cannot hold, so
// they pass only if the long double precision is kept.
TEST(Rounding, HalvesGoToEven) {
  const struct {
    long double in;
    std::int64_t round, trunc;
  } cases[] = {{0.5L, 0, 0}, {1.5L, 2, 1}, {2.5L, 2, 2}, {-0.5L, 0, 0}, {-1.5L, -2, -1},
               {-2.7L, -3, -2}, {373.4L, 373, 373}, {372.5L, 372, 372}, {373.5L, 374, 373},
               {-2.5L, -2, -2}, {-3.5L, -4, -3}, {0.49999999999L, 0, 0},
               {4503599627370497.5L, 4503599627370498, 4503599627370497},
               {-4503599627370498.5L, -4503599627370498, -4503599627370498}};
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.in), c.round) << static_cast<double>(c.in);
    EXPECT_EQ(Trunc(c.in), c.trunc) << static_cast<double>(c.in);
  }
}

// Results beyond the int64 range clamp to its limits, and NaN truncates to 0 instead of giving an
// undefined value.
TEST(Rounding, HugeAndInvalidValuesSaturate) {
  EXPECT_EQ(Round(1e4000L), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Round(-1e4000L), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Trunc(std::numeric_limits<long double>::quiet_NaN()), 0);
  // Pixels stay far enough inside int that a box's edges and offsets can be added.
  EXPECT_EQ(MmToPixels(1e300L, 100, 96), kPixelLimit);
  EXPECT_EQ(MmToPixelsSigned(-1e300L, 100, 96), -kPixelLimit);
  // Even at 800% and 1200 dpi the result stops at kPixelLimit.
  EXPECT_EQ(MmToPixels(2e10L, 800, 1200), kPixelLimit);
  // Four values at the limit still add up inside int, which is the margin the limit keeps.
  EXPECT_LT(std::int64_t{kPixelLimit} * 4, std::int64_t{std::numeric_limits<int>::max()});
}

// Worked example: 98.75 mm / 25.4 × 96 = 373.23 → 373 at 100%, and × 4 = 1492.9 → 1493 at 400%.
TEST(Rounding, MmToPixelsAt96Dpi) {
  EXPECT_EQ(MmToPixels(98.75L, 100, 96), 373);
  EXPECT_EQ(MmToPixels(98.75L, 400, 96), 1493);
  EXPECT_EQ(MmToPixels(0, 100, 96), 0);
  // The unsigned form clamps negatives to 0; the signed one keeps them: -5 / 25.4 × 96 = -18.9 →
  // -19.
  EXPECT_EQ(MmToPixels(-5, 100, 96), 0);
  EXPECT_EQ(MmToPixelsSigned(-5, 100, 96), -19);
  EXPECT_EQ(MmToPixels(25.4L, 100, 96), 96);
  EXPECT_NEAR(static_cast<double>(PixelsToMm(96, 100, 96)), 25.4, 1e-12);
}

// Each value must encode to exactly its listed ten bytes and decode back to the same value, so
// both directions are checked against fixed patterns.
TEST(Extended, KnownBytePatterns) {
  const struct {
    long double value;
    ExtendedBytes bytes;
  } cases[] = {
      {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {0.1L, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
      {210.0L, {0, 0, 0, 0, 0, 0, 0, 0xD2, 0x06, 0x40}},
      {-3.5L, {0, 0, 0, 0, 0, 0, 0, 0xE0, 0x00, 0xC0}},
      {98.75L, {0, 0, 0, 0, 0, 0, 0x80, 0xC5, 0x05, 0x40}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtendedToBytes(c.value), c.bytes) << static_cast<double>(c.value);
    EXPECT_EQ(ExtendedFromBytes(c.bytes.data()), c.value) << static_cast<double>(c.value);
  }
}

TEST(Extended, RoundTripsAwkwardValues) {
  for (long double v : {1e-4000L, -1e4000L, 34.125L, 1.0L / 3.0L, 297.0L, -0.0L}) {
    const auto b = ExtendedToBytes(v);
    EXPECT_EQ(ExtendedFromBytes(b.data()), v);
  }
  // Infinity is checked with isinf rather than by equality.
  const auto inf = ExtendedToBytes(std::numeric_limits<long double>::infinity());
  EXPECT_TRUE(std::isinf(ExtendedFromBytes(inf.data())));
}

// An empty setting selects the CP949 default.
TEST(CodePage, KoreanRoundTripInCp949) {
  SetAnsiCodePage(QString());
  EXPECT_EQ(AnsiCodePage(), "CP949");
  const QString text = QStringLiteral("주소 라벨 똠방각하 ABC");
  const QByteArray bytes = ToAnsi(text);
  EXPECT_EQ(bytes.left(2), QByteArray("\xC1\xD6", 2));  // 주
  EXPECT_EQ(FromAnsi(bytes), text);
  // A Microsoft extension character (bytes 8C 63) survives the round trip.
  const QByteArray ext("\x8C\x63", 2);
  EXPECT_EQ(ToAnsi(FromAnsi(ext)), ext);
}

TEST(CodePage, OtherCodePageSetting) {
  SetAnsiCodePage("WINDOWS-1252");
  EXPECT_EQ(ToAnsi(QStringLiteral("café")), QByteArray("caf\xE9"));
  EXPECT_EQ(FromAnsi(QByteArray("\x80")), QStringLiteral("€"));
  // Restoring the default keeps later tests from converting through this code page.
  SetAnsiCodePage(QString());
}

// Queued answers are used in order: the No goes to the first question, the Cancel to the second.
// Every box is recorded with its caption, the three that ask nothing as well, giving five.
TEST(Messages, ScriptedBoxesRecordAndAnswer) {
  TScopedMessages boxes;
  boxes.AnswerNo();
  boxes.Answer(ycCancel);
  EXPECT_FALSE(Messages().Question("Go?"));
  EXPECT_EQ(Messages().QuestionYesNoCancel("Will you save the design?"), ycCancel);
  Messages().Error("bad");
  Messages().Warning("careful");
  Messages().Information("fyi");
  ASSERT_EQ(boxes.boxes.size(), 5u);
  EXPECT_EQ(boxes.boxes[0].caption, "Query");
  EXPECT_EQ(boxes.boxes[1].kind, TMessageKind::mkQuestionYNC);
  EXPECT_EQ(boxes.boxes[2].caption, "Error");
  EXPECT_EQ(boxes.boxes[3].caption, "Care");
  EXPECT_EQ(boxes.boxes[4].caption, "Information");
  EXPECT_EQ(boxes.boxes[4].text, "fyi");
}

namespace {
struct Thing : TEditable {
  int value = 0;
  QString EditorKind() const override { return "Thing Property"; }
};
}  // namespace

// Answer(false) serves the first Edit and the callback the second, which sets value to 7; each
// request records the EditorKind string and the mode.
TEST(Editors, ScriptedAnswersAndActions) {
  TScopedEditors editors;
  Thing t;
  editors.Answer(false);
  editors.AnswerWith([](TEditable& e, int) {
    static_cast<Thing&>(e).value = 7;
    return true;
  });
  EXPECT_FALSE(Editors().Edit(t, 0));
  EXPECT_TRUE(Editors().Edit(t, 1));
  EXPECT_EQ(t.value, 7);
  ASSERT_EQ(editors.requests.size(), 2u);
  EXPECT_EQ(editors.requests[1].kind, "Thing Property");
  EXPECT_EQ(editors.requests[1].mode, 1);
}

// Without scripted editors, Edit dispatches by EditorKind to the registered function, which
// answers true only for mode 2.
TEST(Editors, RegistryCallsTheRegisteredDialog) {
  Thing t;
  int calls = 0;
  EditorRegistry().Register("Thing Property", [&](TEditable&, int mode) {
    ++calls;
    return mode == 2;
  });
  EXPECT_TRUE(Editors().Edit(t, 2));
  EXPECT_FALSE(Editors().Edit(t, 0));
  EXPECT_EQ(calls, 2);
}

// The inner block ends the first instance after Sync, so the second reads what was stored. Reading
// a missing key writes its default. The real must come back exactly equal, and a named section
// keeps its own value names.
TEST(Settings, KindsDefaultsAndExactReals) {
  test::TIsolatedUser user;
  {
    TSettings s;
    EXPECT_FALSE(s.Exists("MaxUndoLevel"));
    EXPECT_EQ(s.ReadInteger("MaxUndoLevel", 100), 100);
    EXPECT_TRUE(s.Exists("MaxUndoLevel"));  // the default was written
    EXPECT_TRUE(s.ReadFlag("ShowRuler", true));
    EXPECT_EQ(s.ReadString("ActivePrinter", "Printer1"), "Printer1");
    EXPECT_DOUBLE_EQ(s.ReadReal("LabelOutline_Width", 0.1), 0.1);
    s.WriteReal("Printer1_LeftMargin", -1.23456789012345);
    s.WriteFlag("ShowRuler", false);
    s.WriteInteger("ShowStatusline", 5);
    s.Sync();
  }
  TSettings again;
  EXPECT_EQ(again.ReadReal("Printer1_LeftMargin"), -1.23456789012345);
  EXPECT_FALSE(again.ReadFlag("ShowRuler", true));
  EXPECT_TRUE(again.ReadFlag("ShowStatusline", false));  // any non-zero is true
  TSettings recent("DesignFiles");
  recent.WriteString("1", "/tmp/a.dgn");
  EXPECT_EQ(recent.ValueNames(), QStringList{"1"});
  EXPECT_FALSE(again.ValueNames().contains("1"));
}

// Paths come from the isolated Documents folder and end in a slash; a "My Documents\" prefix maps
// onto it, and a base folder that does not exist falls back to ProgramFolder.
TEST(Folders, DocumentsAndDerivedFolders) {
  test::TIsolatedUser user;
  EXPECT_EQ(PersonalFolder(), user.Documents());
  EXPECT_EQ(CatalogFileName(), user.Documents() + "Kalbrix/Tessary6/Kalbrix.mdb");
  EXPECT_EQ(TempFolder(), user.Documents() + "Kalbrix/Tessary6/Temp/");
  EXPECT_EQ(ResolveDocumentsPath("My Documents\\Kalbrix\\AppData\\Data"), user.Documents() + "Kalbrix/AppData/Data/");
  EXPECT_EQ(ResolveDocumentsPath("/srv/labels"), "/srv/labels/");
  EXPECT_EQ(ParentFolderOf("/opt/tessary/bin/"), "/opt/tessary/");
  EXPECT_EQ(ParentFolderOf("/opt/"), "/");
  EXPECT_EQ(ResolveBaseFolder("/definitely/not/here"), ProgramFolder());
  EXPECT_EQ(ResolveBaseFolder(user.Documents()), user.Documents());
}

// The base name stops at the first dot of the file name only, so a dot in a folder name counts for
// nothing.
TEST(FileNames, BaseNameAndExtension) {
  EXPECT_EQ(BaseNameBeforeFirstDot("/x/New Design.dgn"), "New Design");
  EXPECT_EQ(BaseNameBeforeFirstDot("/x/a.b.dgn"), "a");
  EXPECT_EQ(BaseNameBeforeFirstDot("/x.y/noext"), "");
  EXPECT_EQ(ExtensionAfterFirstDot("C:\\d\\label.dgnx"), "dgn");
  EXPECT_EQ(FormatNumber(1234.5L, 2), "1,234.50");
}
