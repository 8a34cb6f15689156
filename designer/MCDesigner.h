// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The designer: the document being edited (sheet, objects, selection, data state) and
// the state of its view (zoom, scroll position, ruler unit). Windows show it through
// designer/ui/MCDesignerView; everything a user does to a design goes through here.
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QPainterPath>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "designer/MCClipboard.h"
#include "designer/MCViewMapping.h"
#include "designer/MCEditController.h"
#include "designer/MCGrabHandles.h"
#include "designer/MCGroups.h"
#include "designer/MCUndo.h"
#include "sheet/MCSheet.h"
#include "objects/MCDataSet.h"
#include "objects/MCObject.h"
#include "objects/MCObjectOwner.h"
#include "objects/MCObjectTypes.h"

class TmcDesigner;
class TmcRecording;

// The faint corner marks the design view shows around text objects.
struct TTextGuides {
  bool Show = true;
  int Length = 4;  // pixels along each edge; 999 draws the whole edge
  mc::TColor Color = 0xE8E8E8;
};

// An entry of the selection: an object that belongs to no group, or an outermost group.
struct TSelItem {
  TSelItem() = default;
  TSelItem(TMCGraphic* object) : Object(object) {}  // NOLINT: an object stands for itself
  TSelItem(TGroupInfo* group) : Group(group) {}     // NOLINT
  TMCGraphic* Object = nullptr;
  TGroupInfo* Group = nullptr;
  bool IsGroup() const { return Group != nullptr; }
  friend bool operator==(const TSelItem& a, const TSelItem& b) { return a.Object == b.Object && a.Group == b.Group; }
  friend bool operator==(const TSelItem& a, const TMCGraphic* b) { return !a.Group && a.Object == b; }
};
// A selection of plain objects compared with a list of objects.
bool operator==(const std::vector<TSelItem>& items, const std::vector<TMCGraphic*>& objects);

// How the designer reaches object streams (written and read by the file layer, which
// installs these): the selection's stream, the whole design's stream, and reading a stream
// into the design (false when nothing could be read).
struct TObjectStreams {
  std::function<QByteArray(const TmcDesigner&)> WriteSelection;
  std::function<QByteArray(const TmcDesigner&)> WriteAll;
  std::function<bool(TmcDesigner&, const QByteArray&, bool selectRead)> ReadObjects;
};

class TmcDesigner : public QObject, public TMCObjectOwner, public TSheetHolder {
  Q_OBJECT
 public:
  explicit TmcDesigner(QObject* parent = nullptr);
  ~TmcDesigner() override;

  // --- sheet ---------------------------------------------------------------
  TmcSheetInfo SheetInfo;
  bool Landscape = false;
  TMCSheet Sheet;
  long double LabelWidth() const { return SheetInfo.LabelWidth(); }
  long double LabelHeight() const { return SheetInfo.LabelHeight(); }
  // Sets up the label shape from SheetInfo for the orientation.
  void LayoutSheet(bool landscape);
  // The one sequence every sheet change takes: assign the record, style, visible,
  // brush colour, layout.
  void ApplySheet(const TmcSheetInfo& info, bool landscape) override;
  TMCSheet& HeldSheet() override { return Sheet; }
  bool HasDesign() const { return Sheet.Visible(); }
  int MmToPixels(long double mm) const;
  long double PixelsToMm(long double pixels) const;
  const QPainterPath& LabelRegion() const { return labelRegion_; }
  void RebuildLabelRegion();
  void UpdateLayout();
  // Label size on screen plus the 3-pixel shadow.
  QSize SurfaceSize() const;

  // --- view state -----------------------------------------------------------
  int Zoom() const override { return zoom_; }
  void SetZoom(int zoom);
  TRulerUnit RulerUnit() const { return rulerUnit_; }
  void SetRulerUnit(TRulerUnit unit);
  bool ShowRuler() const { return showRuler_; }
  void SetShowRuler(bool show);
  int ScrollX() const override { return scrollX_; }
  int ScrollY() const override { return scrollY_; }
  void SetScrollPosition(int x, int y);
  int PixelsPerInch() const override;
  // The mapping from label millimetres to client pixels at the zoom, resolution and scroll
  // position shown now.
  TmcViewMapping Mapping() const { return TmcViewMapping{zoom_, PixelsPerInch(), scrollX_, scrollY_}; }
  int GridStepX = 2, GridStepY = 2;
  bool ShowGrid = true, SnapToGrid = true;

  // --- drawing tools --------------------------------------------------------
  TObjectType DrawObjectType = otNone;
  bool SingleDrawMode = true;
  // A tool was chosen: stores it and asks for the keyboard focus.
  void SetDrawObjectType(TObjectType kind);

  // --- document state -------------------------------------------------------
  bool Modified() const { return modified_; }
  void SetModified(bool value);
  std::uint8_t DesignMode = 1;
  std::uint8_t ForcedDesignMode = 0;
  int CurrentLabel = 1;
  int NewObjectPageId = 10001;
  std::array<bool, 501> PageExists{};
  QString TempFolder;
  QString ClipArtFolder;
  // The data file and the records the design prints from (stored with it).
  TDesignDataSettings DataSettings;
  bool LegacyLoaded = false;
  bool ClipToLabel() const { return clipToLabel_; }
  void SetClipToLabel(bool value);
  bool ShowTextGuides = true;
  int TextGuideLength = 4;
  mc::TColor TextGuideColor = 0xE8E8E8;
  void SetTextGuides(bool show, int length, mc::TColor color);
  TTextGuides TextGuides() const { return {ShowTextGuides, TextGuideLength, TextGuideColor}; }
  int NextGroupId = 0;
  TGroups Groups;  // every group of the design, nested ones included
  // The program's own clipboard (owned by the main window; null when there is none).
  TmcClipboard* Clipboard = nullptr;

  // --- objects (z-order: first lowest) --------------------------------------
  const std::vector<TMCGraphic*>& Objects() const { return objects_; }
  int ObjectCount() const { return static_cast<int>(objects_.size()); }
  // Takes ownership and puts the object on top.
  void AddObject(std::unique_ptr<TMCGraphic> object);
  // Removes the object from the design and hands it back.
  std::unique_ptr<TMCGraphic> TakeObject(TMCGraphic* object);
  TMCGraphic* ObjectAt(int x, int y) const;
  // Creates the object of a kind, owned by the designer, hidden, without geometry;
  // nullptr for kinds that have no object. (designer/MCDesignerObjects.cpp)
  TMCGraphic* CreateObject(TObjectType kind);
  // The user drew r (client pixels) with a tool: create, ask the object (emCreate),
  // place, show, select. nullptr (and nothing changed) when the object refused.
  TMCGraphic* CreateObjectInteractive(TObjectType kind, const QRect& r);
  // Inserts a picture file as an image object with size mode `mode` at (x, y) client pixels,
  // placed in a width x height mm rectangle (negative: the image default size; a negative x
  // or y: 10), sized by its picture, shown and selected. nullptr (after the error box) when
  // the file is no picture. (designer/MCDesignerImages.cpp)
  TMCGraphic* AddImageFromFile(const QString& fileName, int mode, long double width, long double height, int x,
                               int y);
  // A drawing tool was dragged from start to end (client pixels; equal for a click, which
  // gives the kind's default size): creates the DrawObjectType object there, starts
  // in-place editing of a new text label, and returns to the select tool in single draw mode.
  TMCGraphic* DrawObjectAt(const QPoint& start, const QPoint& end);
  // Re-places the grab handles of an object (or of its group) after it changed.
  void RefreshHandles(TMCGraphic* object) override;
  // Paints what is drawn over the objects: the drag frames of moves and resizes, the
  // outline of a drawing tool, the rubber band and the grab handles of the selection.
  void PaintOverlays(QPainter& painter);
  // The text label being edited in place, if any.
  TMCGraphic* InPlaceEditObject = nullptr;
  // The widget in-place editors open on; set by the view that shows the designer.
  void SetEditSurface(QObject* surface) { editSurface_ = surface; }
  void DeleteAllObjects();
  void ClearDesign();

  // Every object's id (0 for an object of another designer) and the object of an id (null
  // when it is not in the design).
  TObjectId IdOf(const TMCGraphic* object) const;
  TMCGraphic* ObjectById(TObjectId id) const;

  // --- selection (objects and groups) -----------------------------------------
  const std::vector<TSelItem>& Selection() const { return selection_; }
  // An object that belongs to a group selects its outermost group.
  void Select(TMCGraphic* object);
  void Select(TGroupInfo* group);
  // Removes the object (or its outermost group) from the selection.
  void Deselect(TMCGraphic* object) override;
  void ClearSelection();
  void SelectAll();
  // Adds the objects (each as its outermost group, once) to the selection in one step, in
  // time proportional to the objects and group members (reading a clip file selects all it read).
  void SelectObjects(const std::vector<TMCGraphic*>& objects);
  bool IsSelected(const TMCGraphic* object) const;
  // Selects every visible object whose IntersectsRect (r, partial) answers true.
  void SelectInRect(const QRect& r, bool partial);
  // The selected objects, groups expanded to their members at any depth.
  std::vector<TMCGraphic*> SelectedObjects() const;
  // The point lies in the pixel rectangle of a selected object or in the union
  // rectangle of a selected group (right and bottom edges excluded).
  bool PointInSelection(int x, int y) const;
  // One set of grab handles per Selection entry, same order.
  const std::vector<std::unique_ptr<TGrabHandles>>& SelectionHandles() const { return selectionHandles_; }
  // Places every set of grab handles again from its item's current rectangle.
  void ReplaceAllHandles();
  // The grab handle under a point (the last set first); Set is null when there is none.
  struct THandleHit {
    TGrabHandles* Set = nullptr;
    int Position = 0;
  };
  THandleHit HandleAt(int x, int y) const;

  // --- undo (designer/MCDesignerUndo.cpp) -------------------------------------
  // The history, oldest first, and the steps undone since the last change, most recent last.
  const std::vector<std::unique_ptr<TUndoList>>& UndoList() const { return undoList_; }
  const std::vector<std::unique_ptr<TUndoList>>& RedoList() const { return redoList_; }
  int MaxUndoLevel() const { return maxUndoLevel_; }
  // Trims the history at once.
  void SetMaxUndoLevel(int level);
  // A step naming one new object.
  void RecordCreation(TMCGraphic* object);
  // Puts the design on another sheet as one undo step (the objects keep their places on the
  // label) and answers how many objects now lie outside the label, wholly or in part.
  int ChangeSheet(const TmcSheetInfo& info, bool landscape, const QString& company, const QString& type,
                  const QString& label);
  // Objects that do not lie wholly on the label.
  int ObjectsOutsideLabel() const;
  // The millimetre geometry of the objects (the selected objects when none are given),
  // before they move or change size.
  void RecordGeometry(const std::vector<TMCGraphic*>& objects);
  void RecordGeometry();
  // The style attribute of the code (TUndoStyleCode) of the objects (the selected ones when
  // none are given), before it changes. Codes 10 to 40 concern text objects only.
  void RecordStyle(const std::vector<TMCGraphic*>& objects, int code);
  void RecordStyle(int code);
  // Takes back the last step; nothing when the history is empty.
  void Undo();
  // Does again the last step undone; any new change forgets those steps.
  void Redo();
  bool CanUndo() const { return !undoList_.empty(); }
  bool CanRedo() const { return !redoList_.empty(); }
  void ClearUndo();

  // --- groups, clipboard, stacking, locking, alignment (MCDesignerCommands.cpp) ---
  // Two or more selected items become one group, which is then selected.
  void BindGroup();
  // One selected group is dissolved; its former members are selected.
  void ReleaseGroup();
  // The object streams of the file layer.
  static TObjectStreams& Streams();
  void CopySelection();
  void CutSelection();
  // Reads the clipboard into the design; the pasted objects keep their places.
  void Paste(bool selectPasted = true);
  // The whole design onto the clipboard.
  void CopyAll();
  // Deletes the selected items, groups with everything inside them; recorded for undo.
  void DeleteSelection();
  void BringToFront();
  // Sends the selected objects to the bottom, above the label face.
  void SendToBack();
  void SetLocked(bool value);
  // Alignment codes: 11 lefts, 12 horizontal centres, 13 rights, 14 equal horizontal
  // spacing; 21 tops, 22 vertical centres, 23 bottoms, 24 equal vertical spacing; beyond
  // these, 31 same width, 32 same height, 33 same size (all to the first object).
  void AlignSelection(int code);
  void FitSelectionToLabel();
  void CenterSelectionOnLabel();
  // The selection's state as the commands need it.
  bool SelectionIsOneGroup() const { return selection_.size() == 1 && selection_[0].IsGroup(); }

  // --- mouse and keyboard editing (designer/MCEditController.h) ----------------
  TmcEditController& Editing() { return *editing_; }
  const TmcEditController& Editing() const { return *editing_; }

  // --- data ---------------------------------------------------------------
  // The data set of the open data file that data fields follow (not owned).
  TmcDataSet* DataSource() const override { return dataSource_; }
  void SetDataSource(TmcDataSet* dataSource);

  // --- pointer and files ----------------------------------------------------
  // Pointer move at client pixels: raises SetRulerPosition with millimetres from the label corner.
  void ReportPointer(int x, int y);
  // A file dropped on the designer: DropFiles with its name (at most 255 characters); the
  // window showing the designer opens it.
  void DropFile(const QString& fileName);

  // Paints the label face, every visible object and what is drawn over them (client pixels;
  // the label corner at -scroll). An object is shown by drawing its recording (RecordView,
  // kept per object and made again after the object changed) through the page drawing at
  // the view's resolution, so the screen shows what prints; its design marks (text guides,
  // word art guides, a barcode's error cross) are drawn over it. (designer/MCDesignerPaint.cpp)
  void Paint(QPainter& painter);
  // The reversible frames of an object's move or resize, in the shape of its kind.
  void PaintDragFrames(QPainter& painter, const TDragTrack& track) const;
  // One object as Paint shows it, without the label face and clip (tests, thumbnails).
  void PaintObject(QPainter& painter, TMCGraphic& object);
  // What the view draws of an object (recorded now when the kept one is out of date).
  const TmcRecording& ViewRecording(TMCGraphic& object);
  // The page drawing's resolution for the view: the screen's pixels per inch at the zoom,
  // drawn at the next whole resolution (Ppi) and scaled by what remains (Scale, 1 when the
  // zoomed resolution is whole).
  struct TViewResolution {
    int Ppi = 96;
    double Scale = 1;
  };
  TViewResolution ViewResolution() const;

  // --- the objects' side (TMCObjectOwner) ------------------------------------
  const TMCSheet& LabelSheet() const override { return Sheet; }
  void ObjectRepaint(TMCGraphic& object) override;
  void ObjectModified(TMCGraphic&) override { SetModified(true); }
  QObject* EditSurface() const override { return editSurface_; }
  bool OwnsObject(const TMCGraphic* object) const override;
  void InPlaceEditStarted(TMCGraphic& object) override;
  void InPlaceEditEnded(TMCGraphic& object) override;

 Q_SIGNALS:
  void AfterDrawObjectTypeChange(TObjectType type);
  void AfterLoadFromFile();
  void AfterSelectedChange(int count);
  void AfterUndoInfoChange(int count);
  void ChangeClipboard();
  void ChangeModified();
  void SetRulerPosition(double x, double y);
  void DropFiles(const QString& fileName);
  // The view must repaint; LayoutChanged also means the surface size or zoom changed.
  void Repaint();
  void LayoutChanged();
  void RulerChanged();
  // The key sink of the view showing the designer should take the keyboard focus.
  void KeySinkFocusRequested();
  // A right click: the object menu (PopupObject) when objectMenu, else the designer menu
  // (PopupDesigner), at the client point.
  void PopupRequested(bool objectMenu, int x, int y);
  // The pointer shape changed.
  void CursorChanged(Qt::CursorShape shape);

 private:
  std::vector<TMCGraphic*> objects_;
  std::vector<TSelItem> selection_;
  // Object ids.
  TObjectId nextObjectId_ = 0;
  std::unordered_map<const TMCGraphic*, TObjectId> idOf_;
  std::unordered_map<TObjectId, TMCGraphic*> objectOf_;
  void ForgetObjectId(const TMCGraphic* object);
  // Undo history.
  std::vector<std::unique_ptr<TUndoList>> undoList_;
  std::vector<std::unique_ptr<TUndoList>> redoList_;
  int maxUndoLevel_ = 100;
  bool applyingStep_ = false;
  void PushUndo(std::unique_ptr<TUndoList> step);
  void TrimUndo();
  void ClearRedo();
  // Applies a step to the design and answers the step that takes it back.
  std::unique_ptr<TUndoList> ApplyStep(TUndoList& step);
  std::unique_ptr<TUndoSheet> CurrentSheetForUndo() const;
  void PutOnSheet(const TUndoSheet& sheet);
  // Takes objects (and the groups given, whole) out of the design into owned storage.
  std::unique_ptr<TDetachedItems> Detach(const std::vector<TMCGraphic*>& objects, const std::vector<TGroupInfo*>& groups);
  // Puts them back; answers the objects put back, in stacking order.
  std::vector<TMCGraphic*> Reattach(TDetachedItems& items, std::vector<TGroupInfo*>* groups = nullptr);
  // The item an object is selected as: its outermost group, or itself.
  TSelItem ItemOf(TMCGraphic* object) const;
  void RemoveFromSelectionList(const TSelItem& item);
  QPainterPath labelRegion_;
  // The recording the view draws of each object, and whether the object changed since.
  struct TViewKey {
    long double Left = 0, Top = 0, Width = 0, Height = 0, PenWidth = 0;
    TMCPen Pen;
    TMCBrush Brush;
    bool operator==(const TViewKey&) const = default;
  };
  struct TViewRecord {
    std::shared_ptr<TmcRecording> Recording;
    bool Stale = true;
    // The geometry and style recorded (a change that did not tell the designer still shows).
    TViewKey Key;
  };
  std::unordered_map<const TMCGraphic*, TViewRecord> views_;
  void DrawObject(QPainter& painter, TMCGraphic& object, const TViewResolution& resolution);
  void PaintDesignMarks(QPainter& painter, TMCGraphic& object);
  int zoom_ = 100;
  TRulerUnit rulerUnit_ = ruMM;
  bool showRuler_ = true;
  int scrollX_ = 0, scrollY_ = 0;
  bool modified_ = false;
  bool clipToLabel_ = true;
  QPointer<TmcDataSet> dataSource_;
  QPointer<QObject> editSurface_;

  friend class TmcEditController;
  void SyncSelectionHandles();
  std::vector<std::unique_ptr<TGrabHandles>> selectionHandles_;
  std::unique_ptr<TmcEditController> editing_;
};
