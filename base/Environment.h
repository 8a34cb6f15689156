#pragma once
// The program's environment: every value of the settings key "Software\Kalbrix\Tessary"
// with its default, and the folders derived from them.
//
// Value kinds (see base/Settings.h): string, integer, flag (1/0) and real (8-byte double).
// Every value that does not exist is written with its default before it is read.
//
// View flags. The six "Show..." view flags and "ShowPositionWindow" are kept here with
// their plain meaning: true = the toolbar / status line / rulers / data grid / position
// window is shown, and they are stored that way (1 = shown). The main window applies them
// through its view commands: it sets each command's checked state to the opposite of the
// flag and then triggers the command once, which toggles it back to the flag and shows or
// hides the part (the same as setChecked(flag) followed by applying the command). On close
// it copies the checked states back into these fields and calls SaveViewSettings().
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QString>

namespace mc {

// Stored default folder values; "My Documents\" stands for the user's documents folder.
inline constexpr const char* kDefaultAddressPath = "My Documents\\Kalbrix\\AppData\\Address";
inline constexpr const char* kDefaultDataPath = "My Documents\\Kalbrix\\AppData\\Data";
inline constexpr const char* kDefaultDesignPath = "My Documents\\Kalbrix\\AppData\\Design";

// "ClipArtDirGubun": where the clip art lies.
enum TClipArtKind { caNone = 0, caCdRom = 1, caProgramDrive = 2, caFolder = 3 };

// The three catalog names of a label sheet: company (COMP_NAME), product (TYPE_NAME) and
// product code (LABL_NAME).
struct TSheetNames {
  QString Company;
  QString Type;
  QString Code;
  bool Complete() const { return !Company.isEmpty() && !Type.isEmpty() && !Code.isEmpty(); }
  bool Empty() const { return Company.isEmpty() && Type.isEmpty() && Code.isEmpty(); }
  bool operator==(const TSheetNames&) const = default;
};

struct TEnvironment {
  // ---- stored values, in the order LoadSettings reads them ----
  QString BaseDirectory;   // "BaseDirectory": empty or not a folder = the program's folder
  QString InstallBuild;    // "InstallBuild": written once, the program's version text
  QString HomePath;        // "HomePath": the program's folder, written at every start

  bool ShowBasicToolbar = true;    // "ShowBasicToolbar"
  bool ShowFontToolbar = true;     // "ShowFontToolbar"
  bool ShowDrawingToolbar = true;  // "ShowDrawingToolbar"
  bool ShowStatusline = true;      // "ShowStatusline"
  bool ShowRuler = true;           // "ShowRuler"
  bool ShowDataWindow = true;      // "ShowDataWindow"
  bool ShowPositionWindow = true;  // "ShowPositionWindow"
  int PositionWindowLeft = -999;   // "PositionWindowLeft"
  int PositionWindowTop = -999;    // "PositionWindowTop"
  // The main window's last place and size ("MainWindowLeft", "MainWindowTop",
  // "MainWindowWidth", "MainWindowHeight"; a width of 0 means none saved yet) and
  // whether it was maximised ("MainWindowMaximized").
  QRect MainWindowPlace;
  bool MainWindowMaximized = false;

  QString ActivePrinter = QStringLiteral("Printer1");  // "ActivePrinter"
  QString Printer1 = QStringLiteral("Printer 1");      // "Printer1" (display name)
  QString Printer2 = QStringLiteral("Printer 2");      // "Printer2"
  double Printer1_LeftMargin = 0.0;                     // millimetres
  double Printer1_TopMargin = 0.0;
  double Printer2_LeftMargin = 0.0;
  double Printer2_TopMargin = 0.0;

  bool ShowWizard = true;  // "ShowWizard"

  int ClipArtDirGubun = caNone;  // "ClipArtDirGubun"
  QString ClipArtDir;            // "ClipArtDir": the drive (mount folder), empty, or the folder

  bool ClippingEnabled = true;        // "ClippingEnabled"
  bool ClippingInner = true;          // "ClippingInner"
  bool ClippingOuter = true;          // "ClippingOuter"
  bool ClippingScreenEnabled = true;  // "ClippingScreenEnabled"
  int ImagePrintMode = 1;             // "ImagePrintMode": 0 direct, 1 compatible

  double LabelOutline_Width = 0.1;       // "LabelOutline_Width" (mm)
  int LabelOutline_Color = 12632256;     // "LabelOutline_Color" (0x00BBGGRR, silver)
  int MaxUndoLevel = 100;                // "MaxUndoLevel"
  int MaxImageUndoLevel = 50;            // "MaxImageUndoLevel"
  bool ShowTextBorder = true;            // "ShowTextBorder"
  int TextBorderColor = 15263976;        // "TextBorderColor" (E8E8E8)
  int TextBorderLength = 4;              // "TextBorderLength"

  QString DefaultSheetComp;  // "DefaultSheetComp"
  QString DefaultSheetType;  // "DefaultSheetType"
  QString DefaultSheetCode;  // "DefaultSheetCode"

  QString DefaultAddressPath = QString::fromLatin1(kDefaultAddressPath);  // "DefaultAddressPath"
  QString DefaultDataPath = QString::fromLatin1(kDefaultDataPath);        // "DefaultDataPath"
  QString DefaultDesignPath = QString::fromLatin1(kDefaultDesignPath);    // "DefaultDesignPath"

  // ---- derived folders, each ending in "/" ----
  QString BaseFolder;
  QString PersonalFolder;
  QString ProgramParentFolder;
  QString TempFolder;
  QString ImageFolder;
  QString TemplateFolder;
  QString HelpFolder;
  QString ClipArtFolder;  // empty while no clip-art location is chosen
  QString AddressFolder;
  QString DataFolder;
  QString DesignFolder;

  // Reads every value (writing the missing ones with their default first), then resolves
  // the folders (ResolveFolders) and the address, data and design folders
  // (ResolveDefaultFolders). "HomePath" is written at every call.
  void LoadSettings();

  // Base, personal, program parent, temporary, image, template, help and clip-art
  // folders from the values above. Touches no file.
  void ResolveFolders();
  // Creates the temporary, image, template, clip-art and help folders that are missing;
  // failures (for example a read-only program folder) are ignored.
  void CreateFolders() const;
  // The address, data and design folders: the "My Documents\" prefix rule, then the
  // folder is created when missing. A value that names no usable folder (cannot be
  // created, empty, or relative) is replaced by its default, in the settings as well, and
  // the default folder under the documents folder is created instead.
  void ResolveDefaultFolders();

  // The clip-art folder for a kind and "ClipArtDir" value; empty for caNone.
  QString ClipArtFolderFor(int kind, const QString& dir) const;

  // The default sheet: all three names, or none when any of them is empty.
  TSheetNames DefaultSheet() const;
  bool HasDefaultSheet() const { return DefaultSheet().Complete(); }
  void SetDefaultSheet(const TSheetNames& names);

  // Offsets of the active printer profile ("Printer1" selects profile 1, anything else 2).
  double ActiveLeftMargin() const;
  double ActiveTopMargin() const;

  // ---- writers ----
  // Main window close: the six view flags; when the position window's menu entry is
  // visible also "ShowPositionWindow" and the window's place.
  void SaveViewSettings(bool positionEntryVisible) const;
  // Options dialog confirmed with changes: clipping flags, image print mode, outline,
  // undo levels, text border, default sheet, default folder values and "BaseDirectory";
  // then the folders are resolved again.
  void SaveOptions();
  // Clip-art dialog: kind, "ClipArtDir" and the derived ClipArtFolder.
  void SaveClipArt(int kind, const QString& dir);
  // Print margin dialog.
  void SavePrinterProfiles() const;
  // Wizard window.
  void SaveShowWizard() const;
};

// Where the position window goes when it is shown. window is its saved place and size,
// screen the available desktop, designArea the designer's area in screen coordinates.
// When more than half of the window lies outside the screen horizontally or vertically
// (as with the default -999), it goes to the design area's top right corner:
// left = right edge of the design area - window width - 5, top = top of the design area.
// Otherwise the saved place is kept.
QPoint PlacePositionWindow(const QRect& window, const QRect& screen, const QRect& designArea);

// Where the main window goes: its saved place (or, when none is saved, fallback centred on
// the first screen), moved and if need be shrunk so that it lies wholly on the screen it
// overlaps most (the first screen when it overlaps none). screens are the available areas.
QRect PlaceMainWindow(const QRect& saved, const QList<QRect>& screens, const QSize& fallback);

}  // namespace mc
