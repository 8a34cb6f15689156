#pragma once
// The main window's command list as data: every command's object name, caption, tag,
// shortcut, hint, icon, enabling rule and the menus, toolbars and popup menus it sits in.
// The window makes its QActions from these rows and enables them by the rules, so that the
// rules can be checked without a window. Also the zoom steps and the caption of the
// property command.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <span>

#include "data/DataCommands.h"
#include "objects/MCObjectTypes.h"

class TMCGraphic;

namespace mc {

// When a command is enabled (TCommandState below says what the window knows).
enum class TCommandRule : std::uint8_t {
  Always,
  Never,         // the feature is not part of this version yet
  Design,        // a design is open
  Modified,      // ... and modified
  Undo,
  Redo,
  Paste,         // the program's clipboard holds objects
  Selection,     // something is selected
  FirstObject,   // the first selected item is an object (not a group)
  Several,       // more than one item selected
  OneGroup,      // exactly one group selected
  Align,         // two or more items (the alignment of edges and sizes)
  AlignEqual,    // three or more items (equal spacing)
  Rotate,        // an image or clip art is selected, the first not a GIF image
  Font,          // the first object has a font: text label, data field, word art, numbered label, barcode
  AutoSize,      // as Font, not for word art
  TextLayout,    // the first object is a text label, data field or numbered label
  SingleTextLabel,  // the selection is one text label
  FontColor,     // ... or word art
  FillColor,     // ... or a rectangle, rounded rectangle, ellipse or table
  LineColor,     // the first object is of any kind but the three text kinds
  PictureSave,   // exactly one image or clip-art object selected
  PictureEdit,   // ... whose picture is not a GIF picture
  DataTool,      // a design is open and the member table too
  DataFirst,     // the member table is open and not at its beginning
  DataNext,      // ... not at its end
  DataRandom,
  DataFile,      // a data file is open (close, save as, save as text)
  DataCurrent,
  DataStructure,
  MemberTable,   // the member table is open
  Help,          // the help pages were found
  ZoomPlus,
  ZoomMinus,
};

// What the enabling rules look at.
struct TCommandState {
  bool Design = false;   // a design is open under a name
  bool Surface = false;  // the designer shows a sheet (objects can be edited)
  bool Modified = false;
  bool CanUndo = false;
  bool CanRedo = false;
  bool ClipboardFull = false;
  int Selected = 0;             // entries of the selection (objects and outermost groups)
  bool FirstIsGroup = false;
  TObjectType FirstKind = otNone;  // of the first entry when it is an object
  bool SelectionHasPicture = false;  // an image or clip-art object among the selected objects
  bool FirstIsGifPicture = false;    // the first entry is an image or clip art holding a GIF
  bool SinglePicture = false;        // the selection is one image or clip-art object
  bool TableOpen = false;
  TmcDataCommands Data;
  bool HelpFound = false;
  bool ZoomPlus = true;
  bool ZoomMinus = true;
};

bool CommandEnabled(TCommandRule rule, const TCommandState& state);

// One command. Places lists, separated by commas, the object names of the menus, toolbars and
// popup menus that show it (submenus count as their own place).
struct TCommandRow {
  const char* Name;
  const char* Caption;
  int Tag;
  const char* Shortcut;  // portable text ("Ctrl+Z"); empty for none
  const char* Hint;
  const char* Icon;      // a freedesktop icon name, or a resource path starting with ":"
  TCommandRule Rule;
  const char* Places;
  bool Checkable = false;
  bool Hidden = false;   // never shown in a menu or toolbar
  const char* OtherShortcut = "";  // a second key for the same command
};

// A menu entry with a caption of its own that stands for a command (it triggers the command
// and follows its enabling), by the entry's object name.
struct TAliasRow {
  const char* Name;
  const char* Command;
  const char* Caption;
};

std::span<const TCommandRow> CommandRows();
std::span<const TAliasRow> AliasRows();
const TAliasRow* FindAliasRow(const QString& name);
const TCommandRow* FindCommandRow(const QString& name);
QStringList CommandPlaces(const TCommandRow& row);

// The text kinds whose font, alignment, layout and line spacing the format commands set.
bool IsTextKind(TObjectType kind);
// The kinds with a font the font toolbar shows.
bool HasFontKind(TObjectType kind);

// "Zoom Plus(+30%)" and "Zoom Minus(-30%)": 30 % steps between 40 % and 400 %; a step that
// would leave the range lands on its end and disables itself; either step enables the other.
struct TZoomSteps {
  int Zoom = 100;
  bool PlusEnabled = true;
  bool MinusEnabled = true;
  void Plus();
  void Minus();
  // A zoom chosen from the zoom menu (or "Fit Label"): both enabled, then Minus disabled at
  // 40 % and below, Plus at 400 % and above.
  void Set(int zoom);
  void Real() { Set(100); }
};

// The zoom menu's percentages, largest first.
std::span<const int> ZoomMenuSteps();
// The largest zoom (percent, 40 to 400) at which a label of width x height pixels at 100 %
// fits a view of viewWidth x viewHeight pixels with a margin of 10 pixels around it.
int FitZoom(int width100, int height100, int viewWidth, int viewHeight);
// The scroll position that keeps the content pixel under a pointer where it is when the
// zoom changes from `from` to `to` (pointer and scroll along one axis, in pixels).
int ScrollForZoom(int scroll, int pointer, int from, int to);

// The caption of the property command for the first selected object: "Arrow " for a line
// with an arrowhead, "Round Rect " for a rectangle with a corner radius, else the object's
// kind caption and a blank, before "property(&G)..."; without an object "Preperty(&G)...".
QString PropertyCaption(const TMCGraphic* first);

}  // namespace mc
