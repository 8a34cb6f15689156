#pragma once
// The editing commands of one designer: the Edit menu (undo, redo, cut, copy, paste, delete,
// "Select All", property, in-place text, the clip files), the commands on the selection
// (stacking, groups, locking, alignment, fitting and centring on the label), the format
// commands of the font toolbar (font style, text alignment and layout, line spacing, auto
// size, the three colour swatches, the font dialog), the turning of pictures, the paper's
// orientation, the ruler and its unit, the zoom and the drawing tools.
//
// Any window that shows a designer makes one of these for its designer and view: the
// QActions are made from the command list (MainCommands.h: caption, shortcut, hint, icon,
// tag) as children of the window, so they are found by object name there, and they are
// enabled by the list's rules from this designer's state. The window puts the actions in
// its own menus and toolbars and fills in the few answers only it can give (the font its
// toolbar shows, the font and colour dialogs, the clip-file dialogs).
#include <QtCore/QObject>
#include <QtGui/QColor>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/ui/MainCommands.h"
#include "objects/MCObject.h"

class QAction;
class QActionGroup;
class QMenu;
class QPoint;
class QWidget;
class TmcDesigner;
class TmcDesignerView;

namespace mc {

class TmcDesignerCommands : public QObject {
  Q_OBJECT
 public:
  // The actions become children of window, which also decides when the commands follow the
  // shared clipboard (whenever it becomes active).
  TmcDesignerCommands(TmcDesigner* designer, TmcDesignerView* view, QWidget* window);

  TmcDesigner* Designer() const { return designer_; }
  TmcDesignerView* View() const { return view_; }
  // The command of this name (null when it is not one of the designer's commands).
  QAction* Command(const char* name) const;
  const std::vector<std::pair<const TCommandRow*, QAction*>>& Commands() const { return commands_; }
  // The names of every command a designer carries.
  static std::span<const char* const> Names();

  // What the enabling rules see of this designer: a design counts as open while it shows a
  // sheet (a window that names its design files sets Design itself).
  TCommandState State() const;
  // Enables the commands by their rules and shows the lock of the first selected object.
  void Apply(const TCommandState& state);
  // Asks the window for its state (Refresh) or, without one, applies this designer's.
  void Update();
  // Set by a window that adds states of its own (a file name, a member table): it builds
  // the state from State() and applies it to these commands (and its own).
  std::function<void()> Refresh;

  // The drawing tools (the select tool, one per object kind, "Continuous") and the
  // alignment submenu "Alignment objet".
  QActionGroup* DrawTools() const { return drawTools_; }
  QAction* SelectTool() const { return selectTool_; }
  const std::vector<QAction*>& KindTools() const { return kindTools_; }
  QMenu* AlignMenu() const { return alignMenu_; }
  // A drawing tool was chosen: focus on the view, check the tool and, while tool changes are
  // handled, give the designer its kind (the clip-art tool first asks EnsureClipArt).
  void ToolSelected(QAction* tool);
  void SelectObjectTool();
  std::function<bool()> EnsureClipArt;

  // The zoom steps and the zoom of the designer.
  const TZoomSteps& Zoom() const { return zoom_; }
  void SetZoom(int zoom);
  void ZoomPlus();
  void ZoomMinus();
  void ZoomToFit();
  // A step around a point of the view (Ctrl+wheel): the label's point under it stays there.
  void ZoomAt(bool in, const QPoint& viewportPoint);

  // The format operations on the selection: the first selected object decides whether they
  // apply; every selected object that takes the attribute gets it.
  void ApplyFont(int tag, const TMCFont& wanted);  // 1 name, 2 size, 3-5 style
  void ApplyChosenFont(const TMCFont& chosen);     // the font dialog's face, to the first object
  void ApplyTextAlignment(int what, int value);    // what 0: alignment, 1: layout; value 0-2
  void ApplyRowDist(int tenths);
  void ApplyAutoSize(bool on);
  void ApplyColor(int which, TColor color);  // 0 font, 1 fill, 2 outline
  void RotatePictures(int tag);              // 1031 clockwise, 1032 anticlockwise
  void EditProperty();
  void EditText();
  void SaveClipFile();
  void OpenClipFile();
  // The swatches' colours as 0x00BBGGRR.
  TColor SwatchColor(int which) const { return swatch_[which]; }
  // The font the toolbar shows: the window's answer (name and size of its boxes) with the
  // style of the three style commands and the font swatch's colour.
  TMCFont ToolbarFont() const;
  // The first selected object's font, colours and text settings shown on the commands.
  void ShowFirstObject();
  // The rulers' unit shown on the unit commands.
  void ShowRulerUnit();

  // The window's answers. FontFace: the name and size the toolbar shows (without one, the
  // first object's). ShowFont: the toolbar shows a font (null: none applies). ChooseFont,
  // ChooseColor: the dialogs (nullopt for Cancel). ChooseClipSaveFile, ChooseClipOpenFile:
  // the clip-file dialogs (empty for Cancel). Changed: after a command changed what the
  // toolbar shows (undo, redo, property).
  std::function<std::pair<QString, int>()> FontFace;
  std::function<void(const TMCFont* font)> ShowFont;
  std::function<std::optional<TMCFont>(const TMCFont& preset)> ChooseFont;
  std::function<std::optional<QColor>(const QColor& preset)> ChooseColor;
  std::function<QString()> ChooseClipSaveFile;
  std::function<QString()> ChooseClipOpenFile;
  std::function<void()> Changed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateEditCommands();
  void CreateFormatCommands();
  void CreateViewCommands();
  void CreateTools();
  void FontDialog();
  void ChooseSwatch(int which);
  void UpdateSwatch(int which);
  void AfterChange();
  QAction* Make(const char* name);

  TmcDesigner* designer_;
  TmcDesignerView* view_;
  QWidget* window_;
  std::vector<std::pair<const TCommandRow*, QAction*>> commands_;
  QActionGroup* drawTools_ = nullptr;
  QAction* selectTool_ = nullptr;
  QAction* dataTool_ = nullptr;
  std::vector<QAction*> kindTools_;
  QMenu* alignMenu_ = nullptr;
  TZoomSteps zoom_;
  TColor swatch_[3] = {0x000000, 0xFFFFFF, 0x000000};  // font, fill, line
  bool toolChangeHandling_ = true;                     // false: choosing a tool only mirrors the designer
  bool showingControls_ = false;                       // the commands are being set from an object
};

}  // namespace mc
