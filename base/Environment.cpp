/*
 * Loads and saves every stored environment value through a single table, kSettingFields, which
 * maps each setting name to a group and either a TEnvironment member or one side of the main
 * window's rectangle; std::visit on the member's type picks the matching TSettings read or write.
 * LoadSettings walks the table in order, writing the HomePath row and reading every other row with
 * defaults taken from a default-constructed TEnvironment, then derives the folders. Each Save
 * method writes only its own groups through WriteGroups. ResolveDefaultFolders may put a stored
 * path back to its default. The two Place functions fit windows onto the available screens.
 */
#include "base/Environment.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <variant>
#include <vector>

#include "base/CodePage.h"
#include "base/Folders.h"
#include "base/Settings.h"

#ifndef TESSARY_VERSION
// Used when the build defines no version.
#define TESSARY_VERSION "unknown"
#endif

namespace mc {

namespace {

QString VersionText() {
  const QString v = QStringLiteral(TESSARY_VERSION);
  // A version defined as empty also reads as "unknown".
  return v.isEmpty() ? QStringLiteral("unknown") : v;
}

// Creates folder when missing; true when it exists afterwards.
bool EnsureFolder(const QString& folder) {
  // An empty path counts as unusable rather than meaning the current folder.
  if (folder.isEmpty()) return false;
  if (QFileInfo(folder).isDir()) return true;
  // Both the mkpath result and a fresh isDir are checked, so a plain file of the same name fails.
  return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

// One default folder (address, data or design): the prefix rule, creation, fallback.
QString ResolveDefaultFolder(QString& value, const char* defaultValue, const QString& name) {
  const QString trimmed = value.trimmed();
  if (!trimmed.isEmpty()) {
    const QString folder = ResolveDocumentsPath(trimmed);
    // A relative value would land wherever the program happened to start; treat it as a
    // folder that cannot be used.
    if (QDir::isAbsolutePath(folder) && EnsureFolder(folder)) return folder;
  }
  // The default replaces the value both in memory and in the settings, synced at once, so the
  // unusable value is not read again at the next start.
  value = QString::fromLatin1(defaultValue);
  TSettings s;
  s.WriteString(name, value);
  s.Sync();
  const QString folder = ResolveDocumentsPath(value);
  // A failure to create the default folder is ignored; the path is returned anyway.
  EnsureFolder(folder);
  return folder;
}

// Every stored value once: its name, the writer that saves it, and where it lives in the
// environment (its kind follows from the member: flag, integer, real or string). LoadSettings
// reads the rows in this order; each writer saves the rows of its group.
enum TSettingGroup : std::uint8_t {
  sgStart,     // read only (the program's version written once)
  sgHome,      // written at every start
  sgView,      // SaveViewSettings
  sgPlace,     // SaveViewSettings, once the main window has a place
  sgPosition,  // SaveViewSettings, while the position window's menu entry is shown
  sgPrinters,  // SavePrinterProfiles
  sgWizard,    // SaveShowWizard
  sgClipArt,   // SaveClipArt
  sgOptions,   // SaveOptions
};

// One side of the main window's place (0 left, 1 top, 2 width, 3 height), an integer value.
struct TPlaceSide {
  // 0 to 3 as listed above; PlaceSide reads any other number as the height.
  int Side;
};

using TSettingMember = std::variant<bool TEnvironment::*, int TEnvironment::*, double TEnvironment::*,
                                    QString TEnvironment::*, TPlaceSide>;

struct TSettingField {
  const char* Name;
  TSettingGroup Group;
  TSettingMember Member;
};

using E = TEnvironment;
// Row order is the read and write order. A new setting needs a row here, and the type of its
// member decides whether it is stored as a flag, integer, real or string.
const TSettingField kSettingFields[] = {
    {"BaseDirectory", sgOptions, &E::BaseDirectory},
    {"InstallBuild", sgStart, &E::InstallBuild},
    {"HomePath", sgHome, &E::HomePath},
    {"ShowBasicToolbar", sgView, &E::ShowBasicToolbar},
    {"ShowFontToolbar", sgView, &E::ShowFontToolbar},
    {"ShowDrawingToolbar", sgView, &E::ShowDrawingToolbar},
    {"ShowStatusline", sgView, &E::ShowStatusline},
    {"ShowRuler", sgView, &E::ShowRuler},
    {"ShowDataWindow", sgView, &E::ShowDataWindow},
    {"ShowPositionWindow", sgPosition, &E::ShowPositionWindow},
    {"PositionWindowLeft", sgPosition, &E::PositionWindowLeft},
    {"PositionWindowTop", sgPosition, &E::PositionWindowTop},
    {"MainWindowLeft", sgPlace, TPlaceSide{0}},
    {"MainWindowTop", sgPlace, TPlaceSide{1}},
    {"MainWindowWidth", sgPlace, TPlaceSide{2}},
    {"MainWindowHeight", sgPlace, TPlaceSide{3}},
    {"MainWindowMaximized", sgPlace, &E::MainWindowMaximized},
    {"ActivePrinter", sgPrinters, &E::ActivePrinter},
    {"Printer1", sgPrinters, &E::Printer1},
    {"Printer2", sgPrinters, &E::Printer2},
    {"Printer1_LeftMargin", sgPrinters, &E::Printer1_LeftMargin},
    {"Printer1_TopMargin", sgPrinters, &E::Printer1_TopMargin},
    {"Printer2_LeftMargin", sgPrinters, &E::Printer2_LeftMargin},
    {"Printer2_TopMargin", sgPrinters, &E::Printer2_TopMargin},
    {"ShowWizard", sgWizard, &E::ShowWizard},
    {"ClipArtDirGubun", sgClipArt, &E::ClipArtDirGubun},
    {"ClipArtDir", sgClipArt, &E::ClipArtDir},
    {"ClippingEnabled", sgOptions, &E::ClippingEnabled},
    {"ClippingInner", sgOptions, &E::ClippingInner},
    {"ClippingOuter", sgOptions, &E::ClippingOuter},
    {"ClippingScreenEnabled", sgOptions, &E::ClippingScreenEnabled},
    {"ImagePrintMode", sgOptions, &E::ImagePrintMode},
    {"LabelOutline_Width", sgOptions, &E::LabelOutline_Width},
    {"LabelOutline_Color", sgOptions, &E::LabelOutline_Color},
    {"MaxUndoLevel", sgOptions, &E::MaxUndoLevel},
    {"MaxImageUndoLevel", sgOptions, &E::MaxImageUndoLevel},
    {"ShowTextBorder", sgOptions, &E::ShowTextBorder},
    {"TextBorderLength", sgOptions, &E::TextBorderLength},
    {"TextBorderColor", sgOptions, &E::TextBorderColor},
    {"DefaultSheetComp", sgOptions, &E::DefaultSheetComp},
    {"DefaultSheetType", sgOptions, &E::DefaultSheetType},
    {"DefaultSheetCode", sgOptions, &E::DefaultSheetCode},
    {"DefaultAddressPath", sgOptions, &E::DefaultAddressPath},
    {"DefaultDataPath", sgOptions, &E::DefaultDataPath},
    {"DefaultDesignPath", sgOptions, &E::DefaultDesignPath},
};

// Merges several lambdas into one visitor for std::visit; the deduction guide below lets
// TOverload{...} be written without template arguments.
template <class... F>
struct TOverload : F... {
  using F::operator()...;
};
template <class... F>
TOverload(F...) -> TOverload<F...>;

int PlaceSide(const QRect& r, int side) {
  switch (side) {
    case 0:
      return r.x();
    case 1:
      return r.y();
    case 2:
      return r.width();
    default:
      return r.height();
  }
}

// Builds a new rectangle instead of moving one edge, so the other three values stay as they were:
// (10,20,300,200) with side 2 set to 400 gives (10,20,400,200).
void SetPlaceSide(QRect& r, int side, int v) {
  const int x = side == 0 ? v : r.x(), y = side == 1 ? v : r.y();
  const int w = side == 2 ? v : r.width(), h = side == 3 ? v : r.height();
  r = QRect(x, y, w, h);
}

// Reads one value into env, writing def's value first when the value does not exist.
void ReadField(TSettings& s, TEnvironment& env, const TEnvironment& def, const TSettingField& f) {
  const QString name = QLatin1String(f.Name);
  // The member pointer's type picks the reader, and the default comes from the same member of def.
  std::visit(TOverload{
                 [&](bool TEnvironment::*m) { env.*m = s.ReadFlag(name, def.*m); },
                 [&](int TEnvironment::*m) { env.*m = s.ReadInteger(name, def.*m); },
                 [&](double TEnvironment::*m) { env.*m = s.ReadReal(name, def.*m); },
                 [&](QString TEnvironment::*m) { env.*m = s.ReadString(name, def.*m); },
                 [&](TPlaceSide p) {
                   // The four place rows fill the same rectangle one side at a time, each keeping
                   // the sides read before it.
                   SetPlaceSide(env.MainWindowPlace, p.Side,
                                s.ReadInteger(name, PlaceSide(def.MainWindowPlace, p.Side)));
                 },
             },
             f.Member);
}

void WriteField(TSettings& s, const TEnvironment& env, const TSettingField& f) {
  const QString name = QLatin1String(f.Name);
  std::visit(TOverload{
                 [&](bool TEnvironment::*m) { s.WriteFlag(name, env.*m); },
                 [&](int TEnvironment::*m) { s.WriteInteger(name, env.*m); },
                 [&](double TEnvironment::*m) { s.WriteReal(name, env.*m); },
                 [&](QString TEnvironment::*m) { s.WriteString(name, env.*m); },
                 [&](TPlaceSide p) { s.WriteInteger(name, PlaceSide(env.MainWindowPlace, p.Side)); },
             },
             f.Member);
}

// Writes the values of the groups and syncs.
void WriteGroups(const TEnvironment& env, const std::vector<TSettingGroup>& groups) {
  TSettings s;
  // Rows are written in table order; a group that has no rows writes nothing.
  for (const TSettingField& f : kSettingFields)
    if (std::find(groups.begin(), groups.end(), f.Group) != groups.end()) WriteField(s, env, f);
  s.Sync();
}

}  // namespace

void TEnvironment::LoadSettings() {
  // The file association is installed with the program (desktop entry and MIME types);
  // nothing is written for it here.
  TEnvironment def;  // the defaults of the values that do not exist yet
  // The current version is only the default, so a version already stored is read back unchanged.
  def.InstallBuild = VersionText();
  // A zero size marks "no place saved"; SaveViewSettings does not write the place while it stays
  // zero.
  def.MainWindowPlace = QRect(0, 0, 0, 0);
  // Set before the loop so that the sgHome row writes the current program folder.
  HomePath = ProgramFolder();
  TSettings s;
  for (const TSettingField& f : kSettingFields) {
    if (f.Group == sgHome)
      WriteField(s, *this, f);
    else
      ReadField(s, *this, def, f);
  }
  // The code page setting has its own reader and lives outside this struct.
  LoadAnsiCodePageSetting();
  // If any of the three sheet names is empty, all three are cleared in memory; the settings keep
  // them until the next SaveOptions.
  SetDefaultSheet(DefaultSheet());  // all three names or none
  s.Sync();

  // Must come after the loop, because both steps use the values just read.
  ResolveFolders();
  ResolveDefaultFolders();
}

void TEnvironment::ResolveFolders() {
  // The subfolders below are appended directly to BaseFolder, which therefore has to end in "/".
  BaseFolder = ResolveBaseFolder(BaseDirectory);
  PersonalFolder = mc::PersonalFolder();
  ProgramParentFolder = ParentFolderOf(BaseFolder);
  TempFolder = mc::TempFolder();
  ImageFolder = BaseFolder + QStringLiteral("Image/");
  TemplateFolder = BaseFolder + QStringLiteral("Template/");
  HelpFolder = BaseFolder + QStringLiteral("Help/");
  // Runs after BaseFolder is set, so caProgramDrive uses the folder just resolved.
  ClipArtFolder = ClipArtFolderFor(ClipArtDirGubun, ClipArtDir);
}

void TEnvironment::CreateFolders() const {
  // An empty folder, such as ClipArtFolder with no clip art chosen, is skipped.
  for (const QString& f : {TempFolder, ImageFolder, TemplateFolder, ClipArtFolder, HelpFolder})
    if (!f.isEmpty()) EnsureFolder(f);
}

void TEnvironment::ResolveDefaultFolders() {
  // Fills PersonalFolder when ResolveFolders has not run yet.
  if (PersonalFolder.isEmpty()) PersonalFolder = mc::PersonalFolder();
  // Each call can rewrite its Default...Path member and setting with the default.
  AddressFolder = ResolveDefaultFolder(DefaultAddressPath, kDefaultAddressPath, QStringLiteral("DefaultAddressPath"));
  DataFolder = ResolveDefaultFolder(DefaultDataPath, kDefaultDataPath, QStringLiteral("DefaultDataPath"));
  DesignFolder = ResolveDefaultFolder(DefaultDesignPath, kDefaultDesignPath, QStringLiteral("DefaultDesignPath"));
}

QString TEnvironment::ClipArtFolderFor(int kind, const QString& dir) const {
  switch (kind) {
    case caCdRom:
      // CD-ROM: "ClipArt/" below the drive folder; no drive gives no folder.
      return dir.isEmpty() ? QString() : WithTrailingSlash(dir) + QStringLiteral("ClipArt/");
    case caProgramDrive:
      // Works before ResolveFolders has run, by resolving the base folder from BaseDirectory on
      // the spot.
      return ParentFolderOf(BaseFolder.isEmpty() ? ResolveBaseFolder(BaseDirectory) : BaseFolder) +
             QStringLiteral("ClipArt/");
    case caFolder:
      // Only a folder value is trimmed; a blank one gives no folder.
      return dir.trimmed().isEmpty() ? QString() : WithTrailingSlash(dir.trimmed());
    default:
      // caNone and any unknown kind.
      return QString();
  }
}

TSheetNames TEnvironment::DefaultSheet() const {
  TSheetNames n{DefaultSheetComp, DefaultSheetType, DefaultSheetCode};
  return n.Complete() ? n : TSheetNames{};
}

void TEnvironment::SetDefaultSheet(const TSheetNames& names) {
  DefaultSheetComp = names.Company;
  DefaultSheetType = names.Type;
  DefaultSheetCode = names.Code;
}

double TEnvironment::ActiveLeftMargin() const {
  // The match is exact and case-sensitive; any other text, empty included, selects profile 2.
  return ActivePrinter == QLatin1String("Printer1") ? Printer1_LeftMargin : Printer2_LeftMargin;
}

double TEnvironment::ActiveTopMargin() const {
  return ActivePrinter == QLatin1String("Printer1") ? Printer1_TopMargin : Printer2_TopMargin;
}

void TEnvironment::SaveViewSettings(bool positionEntryVisible) const {
  std::vector<TSettingGroup> groups{sgView};
  // A place with zero width or height is not written, so it never overwrites a saved place.
  if (MainWindowPlace.width() > 0 && MainWindowPlace.height() > 0) groups.push_back(sgPlace);
  if (positionEntryVisible) groups.push_back(sgPosition);
  WriteGroups(*this, groups);
}

void TEnvironment::SaveOptions() {
  // Values are written first, then the folders are resolved, which can put an unusable path back
  // to its default in the settings.
  WriteGroups(*this, {sgOptions});
  ResolveDefaultFolders();
}

void TEnvironment::SaveClipArt(int kind, const QString& dir) {
  ClipArtDirGubun = kind;
  ClipArtDir = dir;
  WriteGroups(*this, {sgClipArt});
  // Derived from the current BaseFolder.
  ClipArtFolder = ClipArtFolderFor(kind, dir);
}

void TEnvironment::SavePrinterProfiles() const { WriteGroups(*this, {sgPrinters}); }

void TEnvironment::SaveShowWizard() const { WriteGroups(*this, {sgWizard}); }

QPoint PlacePositionWindow(const QRect& window, const QRect& screen, const QRect& designArea) {
  const int w = window.width();
  const int h = window.height();
  // The overlap of the window's horizontal span with the screen's, never below 0: a window at x
  // -999 and 200 wide on a screen from 0 gives min(-799,1920) - 0 = -799, so 0.
  const int visibleW = std::max(0, std::min(window.x() + w, screen.x() + screen.width()) - std::max(window.x(), screen.x()));
  const int visibleH = std::max(0, std::min(window.y() + h, screen.y() + screen.height()) - std::max(window.y(), screen.y()));
  // Exactly half visible still counts as inside: a width of 200 with 100 visible gives 200 < 200,
  // which is false.
  const bool mostlyOutside = 2 * visibleW < w || 2 * visibleH < h;
  if (!mostlyOutside) return window.topLeft();
  return QPoint(designArea.x() + designArea.width() - w - 5, designArea.y());
}

QRect PlaceMainWindow(const QRect& saved, const QList<QRect>& screens, const QSize& fallback) {
  // Without screens, a valid saved place is kept; otherwise fallback is placed at the origin.
  if (screens.isEmpty()) return saved.isValid() ? saved : QRect(QPoint(0, 0), fallback);
  QRect wanted = saved;
  // A zero width or height means no place was saved.
  if (wanted.width() <= 0 || wanted.height() <= 0) {
    wanted = QRect(QPoint(0, 0), fallback);
    wanted.moveCenter(screens.front().center());
  }
  QRect screen = screens.front();
  // best starts at 0, so when the window overlaps no screen the first one stays chosen, and on a
  // tie the earlier screen wins.
  long long best = 0;
  for (const QRect& s : screens) {
    const QRect common = s.intersected(wanted);
    const long long area = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
    if (area > best) {
      best = area;
      screen = s;
    }
  }
  // The size is bounded to the screen first so that each clamp's upper bound is never below its
  // lower bound.
  QRect r(wanted.topLeft(), wanted.size().boundedTo(screen.size()));
  // Example: on screen (0,0,1920,1080), wanted (1800,100,400,300) keeps its size and has its left
  // moved to 1920 - 400 = 1520.
  r.moveLeft(std::clamp(r.left(), screen.left(), screen.left() + screen.width() - r.width()));
  r.moveTop(std::clamp(r.top(), screen.top(), screen.top() + screen.height() - r.height()));
  return r;
}

}  // namespace mc
