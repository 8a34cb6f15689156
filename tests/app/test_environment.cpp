// Settings values, derived folders, view settings, position window placement and the
// first-run folder set-up.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QRect>
#include <QtCore/QSettings>
#include <QtCore/QtEndian>
#include <cstring>
#include <functional>
#include <vector>

#include "base/Environment.h"
#include "app/FirstRunSetup.h"
#include "base/Folders.h"
#include "base/Settings.h"
#include "support/TestSupport.h"

using namespace mc;

// Readable QString values in failure messages.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Creates the parent folders first, so tests can place files several levels deep (for example
// Data/2019/old.mdb). ASSERT_TRUE in a void helper returns only from this helper, so a failed open
// records a failure, skips the write, and the calling test goes on.
void WriteFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(content);
}

// Returns an empty byte array when the file cannot be opened, so a missing file compares unequal
// to any non-empty expected content.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the expected stored form of a real: the 8 bytes of the double in little-endian order.
// Comparing these bytes is exact, so a value that lost precision on the way (say 0.1 passed
// through a float) fails instead of passing within a tolerance.
QByteArray RealBytes(double v) {
  quint64 bits;
  std::memcpy(&bits, &v, 8);
  QByteArray b(8, '\0');
  // Writing the byte order explicitly keeps the expected bytes the same on big- and little-endian
  // hosts.
  qToLittleEndian<quint64>(bits, b.data());
  return b;
}

// Reads a stored value straight through QSettings with the same organization and application pair,
// bypassing TSettings, so checks see exactly what is on record rather than what the wrapper would
// make of it. Each call opens a fresh QSettings.
QVariant Raw(const QString& name) { return QSettings(QStringLiteral("Kalbrix"), QStringLiteral("Tessary")).value(name); }

// Each test gets an isolated user, whose documents folder receives the derived folders, and a
// temporary program folder holding the two database files.
class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must run before any TEnvironment loads, because HomePath, BaseFolder and the Image, Template
    // and Help folders checked below are all derived from the program folder.
    SetProgramFolder(program_.Path());
    WriteFile(program_.File("Kalbrix.mdb"), "catalog database");
    WriteFile(program_.File("empty.mdb"), "empty database");
  }
  // Clears the program folder again so it does not carry into later tests, each of which sets its
  // own.
  void TearDown() override { SetProgramFolder(QString()); }

  // The tests append relative paths directly, as in Docs() + "Kalbrix/AppData/Address/", so the
  // documents path must already end in "/" for those comparisons to hold.
  QString Docs() const { return user_.Documents(); }

  test::TIsolatedUser user_;
  test::TTempFolder program_;
};

}  // namespace

// Starting from an empty store, LoadSettings must write every default and nothing more. The count
// check fails on any extra name, and the loop fails on any missing name.
TEST_F(EnvironmentTest, FirstStartWritesEveryDefault) {
  TEnvironment env;
  env.LoadSettings();

  // The QVariant's type decides how the stored value is compared: byte arrays exactly, ints
  // through toInt, and anything else as text.
  struct Expect {
    const char* name;
    QVariant value;  // QByteArray for reals
  };
  // The path defaults are stored as "My Documents\..." text with backslashes; the folder checks
  // below show that they resolve to Docs() + "Kalbrix/AppData/.../".
  const std::vector<Expect> expected = {
      {"BaseDirectory", QString()},
      {"InstallBuild", QStringLiteral(TESSARY_VERSION)},
      {"HomePath", program_.Path()},
      {"ShowBasicToolbar", 1}, {"ShowFontToolbar", 1}, {"ShowDrawingToolbar", 1}, {"ShowStatusline", 1},
      {"ShowRuler", 1}, {"ShowDataWindow", 1}, {"ShowPositionWindow", 1},
      {"PositionWindowLeft", -999}, {"PositionWindowTop", -999},
      {"MainWindowLeft", 0}, {"MainWindowTop", 0}, {"MainWindowWidth", 0}, {"MainWindowHeight", 0},
      {"MainWindowMaximized", 0},
      {"ActivePrinter", QStringLiteral("Printer1")}, {"Printer1", QStringLiteral("Printer 1")},
      {"Printer2", QStringLiteral("Printer 2")},
      {"Printer1_LeftMargin", RealBytes(0.0)}, {"Printer1_TopMargin", RealBytes(0.0)},
      {"Printer2_LeftMargin", RealBytes(0.0)}, {"Printer2_TopMargin", RealBytes(0.0)},
      {"ShowWizard", 1}, {"ClipArtDirGubun", 0}, {"ClipArtDir", QString()},
      {"ClippingEnabled", 1}, {"ClippingInner", 1}, {"ClippingOuter", 1}, {"ClippingScreenEnabled", 1},
      {"ImagePrintMode", 1}, {"LabelOutline_Width", RealBytes(0.1)}, {"LabelOutline_Color", 12632256},
      {"MaxUndoLevel", 100}, {"MaxImageUndoLevel", 50}, {"ShowTextBorder", 1}, {"TextBorderColor", 15263976},
      {"TextBorderLength", 4}, {"AnsiCodePage", QStringLiteral("CP949")},
      {"DefaultSheetComp", QString()}, {"DefaultSheetType", QString()}, {"DefaultSheetCode", QString()},
      {"DefaultAddressPath", QStringLiteral("My Documents\\Kalbrix\\AppData\\Address")},
      {"DefaultDataPath", QStringLiteral("My Documents\\Kalbrix\\AppData\\Data")},
      {"DefaultDesignPath", QStringLiteral("My Documents\\Kalbrix\\AppData\\Design")},
  };
  TSettings s;
  // The equal count together with the existence of each listed name proves that the stored set is
  // exactly this table.
  EXPECT_EQ(s.ValueNames().size(), static_cast<qsizetype>(expected.size()));
  for (const Expect& e : expected) {
    const QString name = QString::fromLatin1(e.name);
    // Stops at the first missing name, because Raw would then return an empty variant and the
    // comparisons after it would only add noise.
    ASSERT_TRUE(s.Exists(name)) << e.name;
    const QVariant v = Raw(name);
    // Ints are compared through toInt, so the check does not depend on whether the store hands the
    // value back as a number or as text.
    if (e.value.typeId() == QMetaType::QByteArray)
      EXPECT_EQ(v.toByteArray(), e.value.toByteArray()) << e.name;  // reals: 8 bytes, exact
    else if (e.value.typeId() == QMetaType::Int)
      EXPECT_EQ(v.toInt(), e.value.toInt()) << e.name;
    else
      EXPECT_EQ(v.toString(), e.value.toString()) << e.name;
  }

  // The default folders lie under the documents folder and were created.
  EXPECT_EQ(env.AddressFolder, Docs() + "Kalbrix/AppData/Address/");
  EXPECT_EQ(env.DataFolder, Docs() + "Kalbrix/AppData/Data/");
  EXPECT_EQ(env.DesignFolder, Docs() + "Kalbrix/AppData/Design/");
  // The three data folders must exist on disk after LoadSettings alone, not merely be computed.
  for (const QString& f : {env.AddressFolder, env.DataFolder, env.DesignFolder}) EXPECT_TRUE(QFileInfo(f).isDir());
  // With BaseDirectory empty, BaseFolder falls back to the program folder.
  EXPECT_EQ(env.BaseFolder, program_.Path());
  // The Temp folder lives under the documents folder, unlike Image, Template and Help, which
  // follow BaseFolder.
  EXPECT_EQ(env.TempFolder, Docs() + "Kalbrix/Tessary6/Temp/");
  EXPECT_EQ(env.ImageFolder, program_.Path() + "Image/");
  EXPECT_EQ(env.TemplateFolder, program_.Path() + "Template/");
  EXPECT_EQ(env.HelpFolder, program_.Path() + "Help/");
  // ClipArtDirGubun defaults to 0, and kind 0 yields no clip-art folder (see
  // ClipArtFolderFollowsItsKind).
  EXPECT_TRUE(env.ClipArtFolder.isEmpty());
  // A zero tolerance makes this an exact check: the stored 8 bytes must read back as the very same
  // double.
  EXPECT_NEAR(env.LabelOutline_Width, 0.1, 0.0);
}

// A stored InstallBuild is kept as found, both in memory and in the store, while HomePath is
// overwritten with the current program folder on load.
TEST_F(EnvironmentTest, InstallBuildIsKeptAndHomePathRewritten) {
  {
    // The block ends this TSettings before the environment loads; the later tests use the same
    // pattern to seed the store.
    TSettings s;
    s.WriteString("InstallBuild", "5.2.0.11");
    s.WriteString("HomePath", "/old/place/");
  }
  TEnvironment env;
  env.LoadSettings();
  EXPECT_EQ(env.InstallBuild, "5.2.0.11");
  EXPECT_EQ(Raw("InstallBuild").toString(), "5.2.0.11");
  EXPECT_EQ(Raw("HomePath").toString(), program_.Path());
}

// Three writers run in one session, then a fresh environment reloads. Every saved value must come
// back, and values nobody touched (ClippingOuter, ShowBasicToolbar) keep their defaults.
TEST_F(EnvironmentTest, SettingsSurviveARestart) {
  {
    TEnvironment env;
    env.LoadSettings();
    env.MaxUndoLevel = 250;
    env.MaxImageUndoLevel = 7;
    env.LabelOutline_Width = 0.35;
    env.LabelOutline_Color = 0x0000FF;
    env.ClippingInner = false;
    env.ImagePrintMode = 0;
    env.SetDefaultSheet({"KalBrix", "Address Labels", "L-100"});
    env.SaveOptions();
    // These view flags change after SaveOptions has already run, so they reach the store only
    // through SaveViewSettings. Each writer saves just its own group.
    env.ShowRuler = false;
    env.ShowFontToolbar = false;
    env.PositionWindowLeft = 640;
    env.PositionWindowTop = 120;
    env.ShowPositionWindow = false;
    // Passing true also writes ShowPositionWindow and the window's place (see
    // PositionWindowPlaceIsWrittenOnlyWhileItsMenuEntryIsVisible).
    env.SaveViewSettings(true);
    env.Printer2_LeftMargin = -1.25;
    // With Printer2 active, ActiveLeftMargin after the restart must return Printer2's -1.25.
    env.ActivePrinter = "Printer2";
    env.SavePrinterProfiles();
  }
  // Written through to the file, not only held in memory.
  const QString file = QSettings(QStringLiteral("Kalbrix"), QStringLiteral("Tessary")).fileName();
  // Reads the settings file as text. The key=value matches show that the values reached the file
  // itself, and that flags are written as 0 or 1.
  const QByteArray text = ReadFile(file);
  EXPECT_TRUE(text.contains("MaxUndoLevel=250")) << text.constData();
  EXPECT_TRUE(text.contains("ShowRuler=0"));

  TEnvironment again;
  again.LoadSettings();
  EXPECT_EQ(again.MaxUndoLevel, 250);
  EXPECT_EQ(again.MaxImageUndoLevel, 7);
  // Exact equality works here because reals round-trip through their raw 8 bytes.
  EXPECT_EQ(again.LabelOutline_Width, 0.35);
  EXPECT_EQ(again.LabelOutline_Color, 0x0000FF);
  EXPECT_FALSE(again.ClippingInner);
  EXPECT_TRUE(again.ClippingOuter);
  EXPECT_EQ(again.ImagePrintMode, 0);
  EXPECT_TRUE(again.HasDefaultSheet());
  EXPECT_EQ(again.DefaultSheetType, "Address Labels");
  EXPECT_FALSE(again.ShowRuler);
  EXPECT_FALSE(again.ShowFontToolbar);
  EXPECT_TRUE(again.ShowBasicToolbar);
  EXPECT_FALSE(again.ShowPositionWindow);
  EXPECT_EQ(again.PositionWindowLeft, 640);
  EXPECT_EQ(again.PositionWindowTop, 120);
  EXPECT_EQ(again.ActiveLeftMargin(), -1.25);
  // A negative margin is stored in the same 8-byte little-endian form as the defaults.
  EXPECT_EQ(Raw("Printer2_LeftMargin").toByteArray(), RealBytes(-1.25));
}

// Flags are stored as integers. On load, any non-zero value (7 here) reads as true and only 0
// reads as false.
TEST_F(EnvironmentTest, FlagsReadAnyNonZeroAsTrue) {
  {
    TSettings s;
    s.WriteInteger("ShowRuler", 7);
    s.WriteInteger("ShowStatusline", 0);
  }
  TEnvironment env;
  env.LoadSettings();
  EXPECT_TRUE(env.ShowRuler);
  EXPECT_FALSE(env.ShowStatusline);
}

// SaveViewSettings(false) writes the other view values but leaves ShowPositionWindow and the
// window's place as stored (1 and -999 from the defaults). Only a call with true writes them.
TEST_F(EnvironmentTest, PositionWindowPlaceIsWrittenOnlyWhileItsMenuEntryIsVisible) {
  TEnvironment env;
  env.LoadSettings();
  env.ShowDataWindow = false;
  env.ShowPositionWindow = false;
  env.PositionWindowLeft = 10;
  env.PositionWindowTop = 20;
  // ShowDataWindow=0 reaches the store even with false, so the flag limits only the position
  // window's values.
  env.SaveViewSettings(false);
  EXPECT_EQ(Raw("ShowDataWindow").toInt(), 0);
  EXPECT_EQ(Raw("ShowPositionWindow").toInt(), 1);
  EXPECT_EQ(Raw("PositionWindowLeft").toInt(), -999);
  env.SaveViewSettings(true);
  EXPECT_EQ(Raw("ShowPositionWindow").toInt(), 0);
  EXPECT_EQ(Raw("PositionWindowLeft").toInt(), 10);
  EXPECT_EQ(Raw("PositionWindowTop").toInt(), 20);
}

// Each writer saves its own values, under their names and in their kinds, and nothing else;
// a restart reads them back.
TEST_F(EnvironmentTest, EachWriterSavesItsValuesAndARestartReadsThemBack) {
  // clip ends in "/" and is expected back unchanged as ClipArtFolder. data has no trailing
  // separator, and DataFolder is expected to add one.
  const QString clip = Docs() + "Clip/";
  const QString data = Docs() + "MyData";
  // One case per writer: a name for the failure trace, the action that saves, the names and values
  // expected in the store, and a check run on a freshly loaded environment.
  struct Case {
    const char* writer;
    std::function<void(TEnvironment&)> save;
    std::vector<std::pair<const char*, QVariant>> values;  // QByteArray for reals
    std::function<void(const TEnvironment&)> back;
  };
  const Case cases[] = {
      {"SaveViewSettings",
       [](TEnvironment& e) {
         e.ShowBasicToolbar = e.ShowFontToolbar = e.ShowDrawingToolbar = false;
         e.ShowStatusline = e.ShowRuler = e.ShowDataWindow = e.ShowPositionWindow = false;
         e.PositionWindowLeft = 11;
         e.PositionWindowTop = 12;
         // The rectangle is stored as four separate integers: MainWindowLeft 30, Top 40, Width 800
         // and Height 600.
         e.MainWindowPlace = QRect(30, 40, 800, 600);
         e.MainWindowMaximized = true;
         e.SaveViewSettings(true);
       },
       {{"ShowBasicToolbar", 0},
        {"ShowFontToolbar", 0},
        {"ShowDrawingToolbar", 0},
        {"ShowStatusline", 0},
        {"ShowRuler", 0},
        {"ShowDataWindow", 0},
        {"ShowPositionWindow", 0},
        {"PositionWindowLeft", 11},
        {"PositionWindowTop", 12},
        {"MainWindowLeft", 30},
        {"MainWindowTop", 40},
        {"MainWindowWidth", 800},
        {"MainWindowHeight", 600},
        {"MainWindowMaximized", 1}},
       [](const TEnvironment& e) {
         EXPECT_FALSE(e.ShowBasicToolbar || e.ShowFontToolbar || e.ShowDrawingToolbar || e.ShowStatusline ||
                      e.ShowRuler || e.ShowDataWindow || e.ShowPositionWindow);
         EXPECT_EQ(e.PositionWindowLeft, 11);
         EXPECT_EQ(e.PositionWindowTop, 12);
         EXPECT_EQ(e.MainWindowPlace, QRect(30, 40, 800, 600));
         EXPECT_TRUE(e.MainWindowMaximized);
       }},
      {"SavePrinterProfiles",
       [](TEnvironment& e) {
         e.ActivePrinter = "Printer2";
         e.Printer1 = "Front desk";
         e.Printer2 = "Label printer";
         e.Printer1_LeftMargin = 0.25;
         e.Printer1_TopMargin = -0.5;
         e.Printer2_LeftMargin = 1.125;
         e.Printer2_TopMargin = 2.0625;
         e.SavePrinterProfiles();
       },
       {{"ActivePrinter", QStringLiteral("Printer2")},
        {"Printer1", QStringLiteral("Front desk")},
        {"Printer2", QStringLiteral("Label printer")},
        {"Printer1_LeftMargin", RealBytes(0.25)},
        {"Printer1_TopMargin", RealBytes(-0.5)},
        {"Printer2_LeftMargin", RealBytes(1.125)},
        {"Printer2_TopMargin", RealBytes(2.0625)}},
       [](const TEnvironment& e) {
         EXPECT_EQ(e.ActivePrinter, "Printer2");
         EXPECT_EQ(e.Printer1, "Front desk");
         EXPECT_EQ(e.Printer2, "Label printer");
         EXPECT_EQ(e.Printer1_LeftMargin, 0.25);
         EXPECT_EQ(e.Printer1_TopMargin, -0.5);
         EXPECT_EQ(e.Printer2_LeftMargin, 1.125);
         EXPECT_EQ(e.Printer2_TopMargin, 2.0625);
       }},
      {"SaveShowWizard",
       [](TEnvironment& e) {
         e.ShowWizard = false;
         e.SaveShowWizard();
       },
       {{"ShowWizard", 0}},
       [](const TEnvironment& e) { EXPECT_FALSE(e.ShowWizard); }},
      {"SaveClipArt",
       [&clip](TEnvironment& e) { e.SaveClipArt(caFolder, clip); },
       {{"ClipArtDirGubun", 3}, {"ClipArtDir", clip}},
       [&clip](const TEnvironment& e) {
         // Stored kind 3 with a directory that already ends in "/" gives a ClipArtFolder equal to
         // ClipArtDir.
         EXPECT_EQ(e.ClipArtDirGubun, caFolder);
         EXPECT_EQ(e.ClipArtDir, clip);
         EXPECT_EQ(e.ClipArtFolder, clip);
       }},
      {"SaveOptions",
       [&data](TEnvironment& e) {
         e.ClippingEnabled = e.ClippingInner = e.ClippingOuter = e.ClippingScreenEnabled = false;
         e.ImagePrintMode = 0;
         e.LabelOutline_Width = 0.3;
         e.LabelOutline_Color = 255;
         e.MaxUndoLevel = 20;
         e.MaxImageUndoLevel = 5;
         e.ShowTextBorder = false;
         e.TextBorderColor = 65280;
         e.TextBorderLength = 9;
         e.SetDefaultSheet({"KalBrix", "Address Labels", "KB-1438"});
         // An absolute path with no trailing separator; after reload DataFolder is the same path
         // plus "/".
         e.DefaultDataPath = data;
         // Stored and read back verbatim even though it is not a folder. Only the derived
         // BaseFolder falls back (see BaseDirectoryThatIsNoFolderMeansTheProgramFolder).
         e.BaseDirectory = "/nowhere/";
         e.SaveOptions();
       },
       {{"ClippingEnabled", 0},
        {"ClippingInner", 0},
        {"ClippingOuter", 0},
        {"ClippingScreenEnabled", 0},
        {"ImagePrintMode", 0},
        {"LabelOutline_Width", RealBytes(0.3)},
        {"LabelOutline_Color", 255},
        {"MaxUndoLevel", 20},
        {"MaxImageUndoLevel", 5},
        {"ShowTextBorder", 0},
        {"TextBorderColor", 65280},
        {"TextBorderLength", 9},
        {"DefaultSheetComp", QStringLiteral("KalBrix")},
        {"DefaultSheetType", QStringLiteral("Address Labels")},
        {"DefaultSheetCode", QStringLiteral("KB-1438")},
        {"DefaultDataPath", data},
        {"BaseDirectory", QStringLiteral("/nowhere/")}},
       [&data](const TEnvironment& e) {
         EXPECT_FALSE(e.ClippingEnabled || e.ClippingInner || e.ClippingOuter || e.ClippingScreenEnabled);
         EXPECT_EQ(e.ImagePrintMode, 0);
         EXPECT_EQ(e.LabelOutline_Width, 0.3);
         EXPECT_EQ(e.LabelOutline_Color, 255);
         EXPECT_EQ(e.MaxUndoLevel, 20);
         EXPECT_EQ(e.MaxImageUndoLevel, 5);
         EXPECT_FALSE(e.ShowTextBorder);
         EXPECT_EQ(e.TextBorderColor, 65280);
         EXPECT_EQ(e.TextBorderLength, 9);
         EXPECT_EQ(e.DefaultSheet(), (TSheetNames{"KalBrix", "Address Labels", "KB-1438"}));
         EXPECT_EQ(e.DataFolder, data + "/");
         EXPECT_EQ(e.BaseDirectory, "/nowhere/");
       }},
  };
  // All cases share the isolated user's store, so each starts from what the earlier cases left.
  // The snapshot is taken after this case's own LoadSettings, so anything that loading rewrites
  // (such as HomePath) is part of the baseline and not blamed on the writer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    TEnvironment env;
    env.LoadSettings();
    TSettings s;
    QMap<QString, QVariant> before;
    // Captures every stored value before the writer runs, for the no-side-effects check below.
    for (const QString& name : s.ValueNames()) before[name] = Raw(name);
    c.save(env);
    QStringList written;
    for (const auto& [name, value] : c.values) {
      written << QLatin1String(name);
      const QVariant v = Raw(QLatin1String(name));
      if (value.typeId() == QMetaType::QByteArray)
        EXPECT_EQ(v.toByteArray(), value.toByteArray()) << name;
      else if (value.typeId() == QMetaType::Int)
        EXPECT_EQ(v.toInt(), value.toInt()) << name;
      else
        EXPECT_EQ(v.toString(), value.toString()) << name;
    }
    // Every other value is as it was, and no value is added.
    EXPECT_EQ(TSettings().ValueNames().size(), before.size());
    // Any name outside this writer's list must be unchanged, which catches a writer that also
    // saves another group's values.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
      if (!written.contains(it.key())) {
        EXPECT_EQ(Raw(it.key()), it.value()) << it.key().toStdString();
      }
    // A fresh environment proves the written values round-trip through a load, not just sit in the
    // store.
    TEnvironment back;
    back.LoadSettings();
    c.back(back);
  }
}

// A default sheet counts only when all three names are non-empty. Otherwise all three fields are
// cleared on load; for example, company and type set with an empty code gives three empty strings.
TEST_F(EnvironmentTest, DefaultSheetOnlyWhenAllThreeNamesAreSet) {
  const struct {
    const char *comp, *type, *code;
    bool used;
  } cases[] = {
      {"KalBrix", "Address Labels", "L-100", true},
      {"KalBrix", "Address Labels", "", false},
      {"KalBrix", "", "L-100", false},
      {"", "Address Labels", "L-100", false},
      {"", "", "", false},
  };
  // Each case overwrites all three names, so nothing carries over from the previous case.
  for (const auto& c : cases) {
    {
      TSettings s;
      s.WriteString("DefaultSheetComp", c.comp);
      s.WriteString("DefaultSheetType", c.type);
      s.WriteString("DefaultSheetCode", c.code);
    }
    TEnvironment env;
    env.LoadSettings();
    EXPECT_EQ(env.HasDefaultSheet(), c.used) << c.comp << "/" << c.type << "/" << c.code;
    if (c.used) {
      EXPECT_EQ(env.DefaultSheet(), (TSheetNames{c.comp, c.type, c.code}));
    } else {
      EXPECT_TRUE(env.DefaultSheetComp.isEmpty());
      EXPECT_TRUE(env.DefaultSheetType.isEmpty());
      EXPECT_TRUE(env.DefaultSheetCode.isEmpty());
    }
  }
}

// The table shows how the kind picks the folder. Kind 1 appends "ClipArt/" to the directory, with
// or without its trailing slash. Kind 2 ignores the directory and uses ProgramParentFolder +
// "ClipArt/". Kind 3 uses the directory itself plus "/", or nothing when it is empty. Kinds 0 and
// 9 give no folder.
TEST_F(EnvironmentTest, ClipArtFolderFollowsItsKind) {
  test::TTempFolder root;
  // base must exist so BaseFolder takes it. ProgramParentFolder is then one level up, root +
  // "Programs/".
  const QString base = root.Path() + "Programs/Tessary/";
  QDir().mkpath(base);
  const struct {
    int kind;
    QString dir;
    QString folder;
  } cases[] = {
      {0, "/media/cdrom", ""},
      {1, "/media/cdrom", "/media/cdrom/ClipArt/"},
      {1, "/media/cdrom/", "/media/cdrom/ClipArt/"},
      {2, "", root.Path() + "Programs/ClipArt/"},
      {3, "/srv/clipart", "/srv/clipart/"},
      {3, "", ""},
      {9, "/srv/clipart", ""},
  };
  for (const auto& c : cases) {
    {
      TSettings s;
      s.WriteString("BaseDirectory", base);
      s.WriteInteger("ClipArtDirGubun", c.kind);
      s.WriteString("ClipArtDir", c.dir);
    }
    TEnvironment env;
    env.LoadSettings();
    EXPECT_EQ(env.BaseFolder, base);
    EXPECT_EQ(env.ProgramParentFolder, root.Path() + "Programs/");
    EXPECT_EQ(env.ClipArtFolder, c.folder) << c.kind << " " << c.dir.toStdString();
  }
}

// A BaseDirectory that is not an existing folder leaves BaseFolder at the program folder, and
// ProgramParentFolder is derived from that.
TEST_F(EnvironmentTest, BaseDirectoryThatIsNoFolderMeansTheProgramFolder) {
  {
    TSettings s;
    s.WriteString("BaseDirectory", "/no/such/folder/anywhere");
  }
  TEnvironment env;
  env.LoadSettings();
  EXPECT_EQ(env.BaseFolder, program_.Path());
  EXPECT_EQ(env.ProgramParentFolder, ParentFolderOf(program_.Path()));
}

// An absolute data path without the "My Documents" prefix is used as given with "/" appended. It
// is created, its stored text is not rewritten, and the default data folder is never made.
TEST_F(EnvironmentTest, UnprefixedDataPathIsUsedUnchangedAndCreated) {
  test::TTempFolder elsewhere;
  const QString labels = elsewhere.Path() + "srv/labels";
  {
    TSettings s;
    s.WriteString("DefaultDataPath", labels);
  }
  TEnvironment env;
  env.LoadSettings();
  EXPECT_EQ(env.DataFolder, labels + "/");
  EXPECT_TRUE(QFileInfo(labels).isDir());
  EXPECT_EQ(Raw("DefaultDataPath").toString(), labels);
  // Shows that the default data folder is created only when the default is actually used.
  EXPECT_FALSE(QFileInfo(Docs() + "Kalbrix/AppData/Data").exists());
}

// Each unusable value resets both the field and the stored text to the default, and the default
// folder is created. The three values are a path under a plain file (the folder cannot be made), a
// drive-letter path that is relative on this platform, and blanks only.
TEST_F(EnvironmentTest, UnusableDataPathFallsBackToItsDefault) {
  test::TTempFolder elsewhere;
  WriteFile(elsewhere.File("plain.txt"), "x");
  const QString values[] = {
      elsewhere.Path() + "plain.txt/labels",  // cannot be created: a file is in the way
      "D:\\Labels",                           // relative here: would land in the working folder
      "   ",
  };
  for (const QString& value : values) {
    {
      TSettings s;
      s.WriteString("DefaultDataPath", value);
    }
    TEnvironment env;
    env.LoadSettings();
    EXPECT_EQ(env.DataFolder, Docs() + "Kalbrix/AppData/Data/") << value.toStdString();
    EXPECT_TRUE(QFileInfo(env.DataFolder).isDir());
    EXPECT_EQ(env.DefaultDataPath, "My Documents\\Kalbrix\\AppData\\Data");
    EXPECT_EQ(Raw("DefaultDataPath").toString(), "My Documents\\Kalbrix\\AppData\\Data");
  }
}

// CreateFolders must make the Temp, Image, Template, ClipArt and Help folders. Setting the
// clip-art kind to caProgramDrive gives ClipArtFolder a non-empty path, derived from the parent of
// root, so its creation can be checked too.
TEST_F(EnvironmentTest, CreateFoldersMakesTheFiveFolders) {
  test::TTempFolder root;
  {
    TSettings s;
    s.WriteString("BaseDirectory", root.Path());
    s.WriteInteger("ClipArtDirGubun", caProgramDrive);
  }
  TEnvironment env;
  env.LoadSettings();
  env.CreateFolders();
  for (const QString& f : {env.TempFolder, env.ImageFolder, env.TemplateFolder, env.ClipArtFolder, env.HelpFolder})
    EXPECT_TRUE(QFileInfo(f).isDir()) << f.toStdString();
}

// Only an exact, case-sensitive "Printer1" selects Printer1's margins. Anything else, including
// "printer1" and an empty string, selects Printer2's. No LoadSettings runs, so the fields are set
// directly.
TEST_F(EnvironmentTest, ActivePrinterSelectsTheOffsets) {
  const struct {
    const char* active;
    double left, top;
  } cases[] = {{"Printer1", 1.5, 2.5}, {"Printer2", -3.0, 4.0}, {"printer1", -3.0, 4.0}, {"", -3.0, 4.0}};
  for (const auto& c : cases) {
    TEnvironment env;
    env.Printer1_LeftMargin = 1.5;
    env.Printer1_TopMargin = 2.5;
    env.Printer2_LeftMargin = -3.0;
    env.Printer2_TopMargin = 4.0;
    env.ActivePrinter = c.active;
    EXPECT_EQ(env.ActiveLeftMargin(), c.left) << c.active;
    EXPECT_EQ(env.ActiveTopMargin(), c.top) << c.active;
  }
}

// The saved place is kept while at least half of the window lies on screen along each axis.
// Otherwise the window goes to the design area's top right, 5 pixels in from its right edge.
TEST(PositionWindow, PlacedAtTheDesignAreasTopRightWhenMostlyOffScreen) {
  const QRect screen(0, 0, 1280, 1024);
  const QRect design(100, 150, 800, 600);  // right edge at 900
  // The corner is x = 900 - 200 (window width) - 5 = 695 and y = 150, the design area's top.
  const QPoint corner(900 - 200 - 5, 150);
  const struct {
    QRect window;
    QPoint expected;
  } cases[] = {
      {QRect(-999, -999, 200, 300), corner},
      {QRect(-999, 100, 200, 300), corner},      // horizontally outside
      {QRect(300, 900, 200, 300), corner},       // 176 of 300 rows below the screen
      {QRect(300, 874, 200, 300), {300, 874}},   // exactly half visible: kept
      {QRect(1180, 100, 200, 300), {1180, 100}}, // half across the right edge: kept
      {QRect(1181, 100, 200, 300), corner},
      {QRect(500, 200, 200, 300), {500, 200}},
  };
  // The first three cases have under half the window visible. For example, at y 900 the window's
  // bottom is 1200, so 176 of its 300 rows are below 1024 and only 124 show. At y 874, 150 rows
  // show, exactly half, so it stays. At x 1180, 100 of 200 columns show and it stays; at x 1181
  // only 99 show and it moves.
  for (const auto& c : cases) {
    EXPECT_EQ(PlacePositionWindow(c.window, screen, design), c.expected)
        << c.window.x() << "," << c.window.y();
  }
}

// ---- first-run set-up ----

namespace {

// The two databases get distinct sizes and fillers so copies can be checked byte for byte.
// TFirstRunSetup is handed both folders directly, so no program folder is set globally.
class FirstRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(program_.File("Kalbrix.mdb"), QByteArray(5000, 'K'));
    WriteFile(program_.File("empty.mdb"), QByteArray(700, 'E'));
  }
  QString P() const { return user_.Documents(); }
  // Builds a fresh set-up on each call, so Needed() reflects the folders as they are on disk at
  // that moment.
  TFirstRunSetup Setup() const { return TFirstRunSetup(P(), program_.Path()); }

  test::TIsolatedUser user_;
  test::TTempFolder program_;
};

}  // namespace

// On a clean account, Run reports progress 0, 20, 40, 60, 80, 90, 100 in that order, creates the
// three AppData folders and copies both databases. Afterwards a fresh set-up is no longer needed.
TEST_F(FirstRunTest, CleanAccountGetsFoldersAndDatabases) {
  TFirstRunSetup setup = Setup();
  ASSERT_TRUE(setup.Needed());
  std::vector<int> progress;
  setup.Run([&](int p) { progress.push_back(p); });
  EXPECT_EQ(progress, (std::vector<int>{0, 20, 40, 60, 80, 90, 100}));
  for (const char* f : {"Address", "Data", "Design"})
    EXPECT_TRUE(QFileInfo(P() + "Kalbrix/AppData/" + f).isDir()) << f;
  EXPECT_EQ(ReadFile(P() + "Kalbrix/Tessary6/Kalbrix.mdb"), QByteArray(5000, 'K'));
  EXPECT_EQ(ReadFile(P() + "Kalbrix/Tessary6/empty.mdb"), QByteArray(700, 'E'));
  EXPECT_TRUE(setup.CatalogInPlace);
  EXPECT_TRUE(setup.EmptyInPlace);
  // The copied catalog must be writable, not only present.
  EXPECT_TRUE(QFileInfo(P() + "Kalbrix/Tessary6/Kalbrix.mdb").isWritable());
  // Existed is false because there was no old Data folder to migrate.
  EXPECT_FALSE(setup.Data.Existed);
  EXPECT_FALSE(Setup().Needed());
}

// A database the user already has is never overwritten; only the missing one is copied. Needed is
// true because empty.mdb is absent.
TEST_F(FirstRunTest, ExistingDatabasesAreNotReplaced) {
  WriteFile(P() + "Kalbrix/Tessary6/Kalbrix.mdb", "user's edited catalog");
  TFirstRunSetup setup = Setup();
  ASSERT_TRUE(setup.Needed());  // empty.mdb is missing
  setup.Run();
  EXPECT_EQ(ReadFile(P() + "Kalbrix/Tessary6/Kalbrix.mdb"), "user's edited catalog");
  EXPECT_EQ(ReadFile(P() + "Kalbrix/Tessary6/empty.mdb"), QByteArray(700, 'E'));
}

// A missing source database is recorded in CatalogInPlace rather than stopping Run, so the other
// database is still copied. Needed stays true, so the next start tries again.
TEST_F(FirstRunTest, MissingProgramDatabaseIsReportedNotFatal) {
  QFile::remove(program_.File("Kalbrix.mdb"));
  TFirstRunSetup setup = Setup();
  setup.Run();
  EXPECT_FALSE(setup.CatalogInPlace);
  EXPECT_TRUE(setup.EmptyInPlace);
  EXPECT_FALSE(QFileInfo::exists(P() + "Kalbrix/Tessary6/Kalbrix.mdb"));
  EXPECT_TRUE(Setup().Needed());
}

// The old Data, Design and Address folders move under AppData with their subfolders and hidden
// files, and the old folders are then removed. Their mere presence makes the set-up needed even
// with both databases in place.
TEST_F(FirstRunTest, OldFoldersMoveIntoAppData) {
  WriteFile(P() + "Kalbrix/Data/members.mdb", "members");
  WriteFile(P() + "Kalbrix/Data/2019/old.mdb", "old members");
  WriteFile(P() + "Kalbrix/Data/.hidden", "hidden");
  WriteFile(P() + "Kalbrix/Design/card.dgn", "design");
  WriteFile(P() + "Kalbrix/Address/book.mdb", "addresses");
  // The set-up is needed even when both databases are already in place.
  WriteFile(P() + "Kalbrix/Tessary6/Kalbrix.mdb", "k");
  WriteFile(P() + "Kalbrix/Tessary6/empty.mdb", "e");
  TFirstRunSetup setup = Setup();
  ASSERT_TRUE(setup.Needed());
  setup.Run();

  EXPECT_EQ(ReadFile(P() + "Kalbrix/AppData/Data/members.mdb"), "members");
  EXPECT_EQ(ReadFile(P() + "Kalbrix/AppData/Data/2019/old.mdb"), "old members");
  EXPECT_EQ(ReadFile(P() + "Kalbrix/AppData/Data/.hidden"), "hidden");
  EXPECT_EQ(ReadFile(P() + "Kalbrix/AppData/Design/card.dgn"), "design");
  EXPECT_EQ(ReadFile(P() + "Kalbrix/AppData/Address/book.mdb"), "addresses");
  for (const char* old : {"Data", "Design", "Address"})
    EXPECT_FALSE(QFileInfo::exists(P() + "Kalbrix/" + old)) << old;
  EXPECT_TRUE(setup.Data.Removed);
  // Copied counts files across subfolders: members.mdb, 2019/old.mdb and .hidden make 3.
  EXPECT_EQ(setup.Data.Copied, 3);
  EXPECT_FALSE(Setup().Needed());
}

// MigrateFolder works file by file. A file missing from the target is copied, and an identical
// file already there also counts as copied. A different file, or a path blocked by a folder,
// counts as failed and both sides stay as they are. The old folder is removed only when nothing
// failed.
TEST_F(FirstRunTest, OldFolderStaysWhenAnyCopyFails) {
  const QString old = P() + "Kalbrix/Data/";
  const QString target = P() + "Kalbrix/AppData/Data/";
  WriteFile(old + "a.mdb", "a");
  WriteFile(old + "b.mdb", "b old");
  WriteFile(old + "c.mdb", "c");
  WriteFile(old + "d.mdb", "d");
  // b.mdb already exists there with other content; c.mdb cannot be written (a folder is in
  // the way); d.mdb is there already with the same content.
  WriteFile(target + "b.mdb", "b newer");
  QDir().mkpath(target + "c.mdb");
  WriteFile(target + "d.mdb", "d");

  const TFolderMigration m = MigrateFolder(old, target);
  EXPECT_TRUE(m.Existed);
  EXPECT_EQ(m.Copied, 2);  // a, d
  EXPECT_EQ(m.Failed, 2);  // b, c
  EXPECT_FALSE(m.Removed);
  // No source file is deleted while any file fails, not even the ones that did copy.
  for (const char* f : {"a.mdb", "b.mdb", "c.mdb", "d.mdb"}) EXPECT_TRUE(QFileInfo(old + f).isFile()) << f;
  EXPECT_EQ(ReadFile(old + "b.mdb"), "b old");
  EXPECT_EQ(ReadFile(target + "b.mdb"), "b newer");
  EXPECT_EQ(ReadFile(target + "a.mdb"), "a");

  // Once the conflicts are cleared up, the next run finishes the move.
  QFile::remove(target + "b.mdb");
  QDir(target + "c.mdb").removeRecursively();
  // On the rerun, a and d already match in the target, while b and c now copy. With Failed at 0,
  // the old folder is removed.
  const TFolderMigration again = MigrateFolder(old, target);
  EXPECT_EQ(again.Failed, 0);
  EXPECT_TRUE(again.Removed);
  EXPECT_FALSE(QFileInfo::exists(old));
  EXPECT_EQ(ReadFile(target + "b.mdb"), "b old");
  EXPECT_EQ(ReadFile(target + "c.mdb"), "c");
}

// A link to a folder inside an old folder counts as one failure and is not followed: the outside
// file is untouched and the old folder stays, so nothing behind the link is lost.
TEST_F(FirstRunTest, FolderLinkInsideAnOldFolderIsNotFollowedNorLost) {
  test::TTempFolder outside;
  WriteFile(outside.File("keep.mdb"), "keep");
  const QString old = P() + "Kalbrix/Design/";
  WriteFile(old + "card.dgn", "design");
  ASSERT_TRUE(QFile::link(outside.Path(), old + "linked"));
  const TFolderMigration m = MigrateFolder(old, P() + "Kalbrix/AppData/Design/");
  EXPECT_EQ(m.Failed, 1);
  EXPECT_FALSE(m.Removed);
  EXPECT_TRUE(QFileInfo(old + "card.dgn").isFile());
  EXPECT_EQ(ReadFile(outside.File("keep.mdb")), "keep");
}

// With both databases present and no old folders, nothing is needed. Migrating a folder that does
// not exist reports Existed and Removed as false.
TEST_F(FirstRunTest, NothingToDoWhenEverythingIsInPlace) {
  WriteFile(P() + "Kalbrix/Tessary6/Kalbrix.mdb", "k");
  WriteFile(P() + "Kalbrix/Tessary6/empty.mdb", "e");
  EXPECT_FALSE(Setup().Needed());
  const TFolderMigration m = MigrateFolder(P() + "Kalbrix/Data/", P() + "Kalbrix/AppData/Data/");
  EXPECT_FALSE(m.Existed);
  EXPECT_FALSE(m.Removed);
}

// The table shows the placement rules. With no saved place, the fallback size is centred on the
// screen: (1920 - 1100) / 2 = 410 and (1040 - 760) / 2 = 140. A place wholly on a present screen
// is kept. Otherwise the window is shifted, and shrunk if needed, to lie wholly on one screen.
// When the place overlaps two screens, the one with the larger share wins: at x 1800, 120 columns
// fall on the left screen and 780 on the right.
TEST(MainWindowPlace, StaysWhollyOnAScreenThatIsThere) {
  const QRect left(0, 0, 1920, 1040), right(1920, 0, 1280, 984);
  const QSize fallback(1100, 760);
  const struct {
    const char* name;
    QRect saved;
    QList<QRect> screens;
    QRect expected;
  } cases[] = {
      {"none saved: centred", {}, {left}, QRect(410, 140, 1100, 760)},
      {"kept where it was", {100, 50, 900, 700}, {left, right}, {100, 50, 900, 700}},
      {"on the second screen", {2000, 100, 900, 700}, {left, right}, {2000, 100, 900, 700}},
      {"second screen gone", {2000, 100, 900, 700}, {left}, {1020, 100, 900, 700}},
      {"partly off the top and left", {-300, -200, 900, 700}, {left}, {0, 0, 900, 700}},
      {"larger than the screen", {10, 10, 3000, 2000}, {right}, {1920, 0, 1280, 984}},
      {"overlapping two: the larger share", {1800, 10, 900, 700}, {left, right}, {1920, 10, 900, 700}},
      {"far away", {90000, 90000, 800, 600}, {left, right}, {1120, 440, 800, 600}},
  };
  // In "far away" the window ends at the left screen's bottom right: 1920 - 800 = 1120 and 1040 -
  // 600 = 440. In "second screen gone" it is pulled in to 1920 - 900 = 1020.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceMainWindow(c.saved, c.screens, fallback), c.expected);
  }
}
