#include "base/Environment.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <algorithm>

#include "base/Folders.h"
#include "base/Settings.h"

#ifndef TESSARY_VERSION
#define TESSARY_VERSION "unknown"
#endif

namespace mc {

namespace {

const QString kBaseDirectory = QStringLiteral("BaseDirectory");

QString VersionText() {
  const QString v = QStringLiteral(TESSARY_VERSION);
  return v.isEmpty() ? QStringLiteral("unknown") : v;
}

// Creates folder when missing; true when it exists afterwards.
bool EnsureFolder(const QString& folder) {
  if (folder.isEmpty()) return false;
  if (QFileInfo(folder).isDir()) return true;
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
  value = QString::fromLatin1(defaultValue);
  TSettings s;
  s.WriteString(name, value);
  s.Sync();
  const QString folder = ResolveDocumentsPath(value);
  EnsureFolder(folder);
  return folder;
}

}  // namespace

void TEnvironment::LoadSettings() {
  // The file association is installed with the program (desktop entry and MIME types);
  // nothing is written for it here.
  TSettings s;
  BaseDirectory = s.ReadString(kBaseDirectory, QString());
  InstallBuild = s.ReadString(QStringLiteral("InstallBuild"), VersionText());
  HomePath = ProgramFolder();
  s.WriteString(QStringLiteral("HomePath"), HomePath);

  ShowBasicToolbar = s.ReadFlag(QStringLiteral("ShowBasicToolbar"), true);
  ShowFontToolbar = s.ReadFlag(QStringLiteral("ShowFontToolbar"), true);
  ShowDrawingToolbar = s.ReadFlag(QStringLiteral("ShowDrawingToolbar"), true);
  ShowStatusline = s.ReadFlag(QStringLiteral("ShowStatusline"), true);
  ShowRuler = s.ReadFlag(QStringLiteral("ShowRuler"), true);
  ShowDataWindow = s.ReadFlag(QStringLiteral("ShowDataWindow"), true);
  ShowPositionWindow = s.ReadFlag(QStringLiteral("ShowPositionWindow"), true);
  PositionWindowLeft = s.ReadInteger(QStringLiteral("PositionWindowLeft"), -999);
  PositionWindowTop = s.ReadInteger(QStringLiteral("PositionWindowTop"), -999);
  MainWindowPlace = QRect(s.ReadInteger(QStringLiteral("MainWindowLeft"), 0), s.ReadInteger(QStringLiteral("MainWindowTop"), 0),
                          s.ReadInteger(QStringLiteral("MainWindowWidth"), 0), s.ReadInteger(QStringLiteral("MainWindowHeight"), 0));
  MainWindowMaximized = s.ReadFlag(QStringLiteral("MainWindowMaximized"), false);

  ActivePrinter = s.ReadString(QStringLiteral("ActivePrinter"), QStringLiteral("Printer1"));
  Printer1 = s.ReadString(QStringLiteral("Printer1"), QStringLiteral("Printer 1"));
  Printer2 = s.ReadString(QStringLiteral("Printer2"), QStringLiteral("Printer 2"));
  Printer1_LeftMargin = s.ReadReal(QStringLiteral("Printer1_LeftMargin"), 0.0);
  Printer1_TopMargin = s.ReadReal(QStringLiteral("Printer1_TopMargin"), 0.0);
  Printer2_LeftMargin = s.ReadReal(QStringLiteral("Printer2_LeftMargin"), 0.0);
  Printer2_TopMargin = s.ReadReal(QStringLiteral("Printer2_TopMargin"), 0.0);

  ShowWizard = s.ReadFlag(QStringLiteral("ShowWizard"), true);

  ClipArtDirGubun = s.ReadInteger(QStringLiteral("ClipArtDirGubun"), caNone);
  ClipArtDir = s.ReadString(QStringLiteral("ClipArtDir"), QString());

  ClippingEnabled = s.ReadFlag(QStringLiteral("ClippingEnabled"), true);
  ClippingInner = s.ReadFlag(QStringLiteral("ClippingInner"), true);
  ClippingOuter = s.ReadFlag(QStringLiteral("ClippingOuter"), true);
  ClippingScreenEnabled = s.ReadFlag(QStringLiteral("ClippingScreenEnabled"), true);
  ImagePrintMode = s.ReadInteger(QStringLiteral("ImagePrintMode"), 1);

  LabelOutline_Width = s.ReadReal(QStringLiteral("LabelOutline_Width"), 0.1);
  LabelOutline_Color = s.ReadInteger(QStringLiteral("LabelOutline_Color"), 12632256);
  MaxUndoLevel = s.ReadInteger(QStringLiteral("MaxUndoLevel"), 100);
  MaxImageUndoLevel = s.ReadInteger(QStringLiteral("MaxImageUndoLevel"), 50);
  ShowTextBorder = s.ReadFlag(QStringLiteral("ShowTextBorder"), true);
  TextBorderLength = s.ReadInteger(QStringLiteral("TextBorderLength"), 4);
  TextBorderColor = s.ReadInteger(QStringLiteral("TextBorderColor"), 15263976);

  TSheetNames sheet;
  sheet.Company = s.ReadString(QStringLiteral("DefaultSheetComp"), QString());
  sheet.Type = s.ReadString(QStringLiteral("DefaultSheetType"), QString());
  sheet.Code = s.ReadString(QStringLiteral("DefaultSheetCode"), QString());
  SetDefaultSheet(sheet.Complete() ? sheet : TSheetNames{});

  DefaultAddressPath = s.ReadString(QStringLiteral("DefaultAddressPath"), QString::fromLatin1(kDefaultAddressPath));
  DefaultDataPath = s.ReadString(QStringLiteral("DefaultDataPath"), QString::fromLatin1(kDefaultDataPath));
  DefaultDesignPath = s.ReadString(QStringLiteral("DefaultDesignPath"), QString::fromLatin1(kDefaultDesignPath));
  s.Sync();

  ResolveFolders();
  ResolveDefaultFolders();
}

void TEnvironment::ResolveFolders() {
  BaseFolder = ResolveBaseFolder(BaseDirectory);
  PersonalFolder = mc::PersonalFolder();
  ProgramParentFolder = ParentFolderOf(BaseFolder);
  TempFolder = mc::TempFolder();
  ImageFolder = BaseFolder + QStringLiteral("Image/");
  TemplateFolder = BaseFolder + QStringLiteral("Template/");
  HelpFolder = BaseFolder + QStringLiteral("Help/");
  ClipArtFolder = ClipArtFolderFor(ClipArtDirGubun, ClipArtDir);
}

void TEnvironment::CreateFolders() const {
  for (const QString& f : {TempFolder, ImageFolder, TemplateFolder, ClipArtFolder, HelpFolder})
    if (!f.isEmpty()) EnsureFolder(f);
}

void TEnvironment::ResolveDefaultFolders() {
  if (PersonalFolder.isEmpty()) PersonalFolder = mc::PersonalFolder();
  AddressFolder = ResolveDefaultFolder(DefaultAddressPath, kDefaultAddressPath, QStringLiteral("DefaultAddressPath"));
  DataFolder = ResolveDefaultFolder(DefaultDataPath, kDefaultDataPath, QStringLiteral("DefaultDataPath"));
  DesignFolder = ResolveDefaultFolder(DefaultDesignPath, kDefaultDesignPath, QStringLiteral("DefaultDesignPath"));
}

QString TEnvironment::ClipArtFolderFor(int kind, const QString& dir) const {
  switch (kind) {
    case caCdRom:
      return dir.isEmpty() ? QString() : WithTrailingSlash(dir) + QStringLiteral("ClipArt/");
    case caProgramDrive:
      return ParentFolderOf(BaseFolder.isEmpty() ? ResolveBaseFolder(BaseDirectory) : BaseFolder) +
             QStringLiteral("ClipArt/");
    case caFolder:
      return dir.trimmed().isEmpty() ? QString() : WithTrailingSlash(dir.trimmed());
    default:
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
  return ActivePrinter == QLatin1String("Printer1") ? Printer1_LeftMargin : Printer2_LeftMargin;
}

double TEnvironment::ActiveTopMargin() const {
  return ActivePrinter == QLatin1String("Printer1") ? Printer1_TopMargin : Printer2_TopMargin;
}

void TEnvironment::SaveViewSettings(bool positionEntryVisible) const {
  TSettings s;
  s.WriteFlag(QStringLiteral("ShowBasicToolbar"), ShowBasicToolbar);
  s.WriteFlag(QStringLiteral("ShowFontToolbar"), ShowFontToolbar);
  s.WriteFlag(QStringLiteral("ShowDrawingToolbar"), ShowDrawingToolbar);
  s.WriteFlag(QStringLiteral("ShowStatusline"), ShowStatusline);
  s.WriteFlag(QStringLiteral("ShowRuler"), ShowRuler);
  s.WriteFlag(QStringLiteral("ShowDataWindow"), ShowDataWindow);
  if (MainWindowPlace.width() > 0 && MainWindowPlace.height() > 0) {
    s.WriteInteger(QStringLiteral("MainWindowLeft"), MainWindowPlace.x());
    s.WriteInteger(QStringLiteral("MainWindowTop"), MainWindowPlace.y());
    s.WriteInteger(QStringLiteral("MainWindowWidth"), MainWindowPlace.width());
    s.WriteInteger(QStringLiteral("MainWindowHeight"), MainWindowPlace.height());
    s.WriteFlag(QStringLiteral("MainWindowMaximized"), MainWindowMaximized);
  }
  if (positionEntryVisible) {
    s.WriteFlag(QStringLiteral("ShowPositionWindow"), ShowPositionWindow);
    s.WriteInteger(QStringLiteral("PositionWindowLeft"), PositionWindowLeft);
    s.WriteInteger(QStringLiteral("PositionWindowTop"), PositionWindowTop);
  }
  s.Sync();
}

void TEnvironment::SaveOptions() {
  {
    TSettings s;
    s.WriteFlag(QStringLiteral("ClippingEnabled"), ClippingEnabled);
    s.WriteFlag(QStringLiteral("ClippingInner"), ClippingInner);
    s.WriteFlag(QStringLiteral("ClippingOuter"), ClippingOuter);
    s.WriteFlag(QStringLiteral("ClippingScreenEnabled"), ClippingScreenEnabled);
    s.WriteInteger(QStringLiteral("ImagePrintMode"), ImagePrintMode);
    ImagePrintMode = s.ReadInteger(QStringLiteral("ImagePrintMode"), 1);
    s.WriteReal(QStringLiteral("LabelOutline_Width"), LabelOutline_Width);
    s.WriteInteger(QStringLiteral("LabelOutline_Color"), LabelOutline_Color);
    s.WriteInteger(QStringLiteral("MaxUndoLevel"), MaxUndoLevel);
    MaxUndoLevel = s.ReadInteger(QStringLiteral("MaxUndoLevel"), 100);
    s.WriteInteger(QStringLiteral("MaxImageUndoLevel"), MaxImageUndoLevel);
    MaxImageUndoLevel = s.ReadInteger(QStringLiteral("MaxImageUndoLevel"), 50);
    s.WriteFlag(QStringLiteral("ShowTextBorder"), ShowTextBorder);
    s.WriteInteger(QStringLiteral("TextBorderColor"), TextBorderColor);
    s.WriteInteger(QStringLiteral("TextBorderLength"), TextBorderLength);
    s.WriteString(QStringLiteral("DefaultSheetComp"), DefaultSheetComp);
    s.WriteString(QStringLiteral("DefaultSheetType"), DefaultSheetType);
    s.WriteString(QStringLiteral("DefaultSheetCode"), DefaultSheetCode);
    s.WriteString(QStringLiteral("DefaultAddressPath"), DefaultAddressPath);
    s.WriteString(QStringLiteral("DefaultDataPath"), DefaultDataPath);
    s.WriteString(QStringLiteral("DefaultDesignPath"), DefaultDesignPath);
    s.WriteString(kBaseDirectory, BaseDirectory);
    s.Sync();
  }
  ResolveDefaultFolders();
}

void TEnvironment::SaveClipArt(int kind, const QString& dir) {
  ClipArtDirGubun = kind;
  ClipArtDir = dir;
  TSettings s;
  s.WriteInteger(QStringLiteral("ClipArtDirGubun"), kind);
  s.WriteString(QStringLiteral("ClipArtDir"), dir);
  s.Sync();
  ClipArtFolder = ClipArtFolderFor(kind, dir);
}

void TEnvironment::SavePrinterProfiles() const {
  TSettings s;
  s.WriteString(QStringLiteral("ActivePrinter"), ActivePrinter);
  s.WriteString(QStringLiteral("Printer1"), Printer1);
  s.WriteString(QStringLiteral("Printer2"), Printer2);
  s.WriteReal(QStringLiteral("Printer1_LeftMargin"), Printer1_LeftMargin);
  s.WriteReal(QStringLiteral("Printer1_TopMargin"), Printer1_TopMargin);
  s.WriteReal(QStringLiteral("Printer2_LeftMargin"), Printer2_LeftMargin);
  s.WriteReal(QStringLiteral("Printer2_TopMargin"), Printer2_TopMargin);
  s.Sync();
}

void TEnvironment::SaveShowWizard() const {
  TSettings s;
  s.WriteFlag(QStringLiteral("ShowWizard"), ShowWizard);
  s.Sync();
}

QPoint PlacePositionWindow(const QRect& window, const QRect& screen, const QRect& designArea) {
  const int w = window.width();
  const int h = window.height();
  const int visibleW = std::max(0, std::min(window.x() + w, screen.x() + screen.width()) - std::max(window.x(), screen.x()));
  const int visibleH = std::max(0, std::min(window.y() + h, screen.y() + screen.height()) - std::max(window.y(), screen.y()));
  const bool mostlyOutside = 2 * visibleW < w || 2 * visibleH < h;
  if (!mostlyOutside) return window.topLeft();
  return QPoint(designArea.x() + designArea.width() - w - 5, designArea.y());
}

QRect PlaceMainWindow(const QRect& saved, const QList<QRect>& screens, const QSize& fallback) {
  if (screens.isEmpty()) return saved.isValid() ? saved : QRect(QPoint(0, 0), fallback);
  QRect wanted = saved;
  if (wanted.width() <= 0 || wanted.height() <= 0) {
    wanted = QRect(QPoint(0, 0), fallback);
    wanted.moveCenter(screens.front().center());
  }
  QRect screen = screens.front();
  long long best = 0;
  for (const QRect& s : screens) {
    const QRect common = s.intersected(wanted);
    const long long area = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
    if (area > best) {
      best = area;
      screen = s;
    }
  }
  QRect r(wanted.topLeft(), wanted.size().boundedTo(screen.size()));
  r.moveLeft(std::clamp(r.left(), screen.left(), screen.left() + screen.width() - r.width()));
  r.moveTop(std::clamp(r.top(), screen.top(), screen.top() + screen.height() - r.height()));
  return r;
}

}  // namespace mc
