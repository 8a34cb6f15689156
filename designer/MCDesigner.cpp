// SPDX-License-Identifier: GPL-2.0-or-later
#include "designer/MCDesigner.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/MCUtils.h"

// The edit controller gets a reference back to this designer, and every change the sheet reports
// becomes a Repaint request.
TmcDesigner::TmcDesigner(QObject* parent) : QObject(parent), editing_(std::make_unique<TmcEditController>(*this)) {
  Sheet.Changed = [this] { Q_EMIT Repaint(); };
}

TmcDesigner::~TmcDesigner() {
  // The sheet hook is cleared first, so a sheet change during teardown cannot emit Repaint from a
  // designer that is being destroyed.
  Sheet.Changed = nullptr;
  undoList_.clear();  // objects waiting in the history go before the designer they know
  redoList_.clear();
  // Objects are deleted from the top of the stacking order down, the reverse of the order they
  // were added.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) delete *it;
}

int TmcDesigner::PixelsPerInch() const { return mc::PixelsPerInch(); }

int TmcDesigner::MmToPixels(long double mm) const { return mc::MmToPixels(mm, zoom_, PixelsPerInch()); }

long double TmcDesigner::PixelsToMm(long double pixels) const { return mc::PixelsToMm(pixels, zoom_, PixelsPerInch()); }

void TmcDesigner::LayoutSheet(bool landscape) {
  Landscape = landscape;
  LayoutSheetShape(Sheet, SheetInfo, landscape);
  UpdateLayout();
}

// The record and the appearance are set before LayoutSheet, so the layout and the rebuilt label
// region work from the finished sheet.
void TmcDesigner::ApplySheet(const TmcSheetInfo& info, bool landscape) {
  SheetInfo = info;
  Sheet.SetStyle(info.LabelStyle);
  Sheet.SetVisible(true);
  Sheet.SetBrushColor(info.LabelColor);
  LayoutSheet(landscape);
}

// The region is in client pixels for the current zoom, resolution and scroll, so zoom and scroll
// changes must rebuild it.
void TmcDesigner::RebuildLabelRegion() { labelRegion_ = Sheet.Region(zoom_, PixelsPerInch(), scrollX_, scrollY_); }

void TmcDesigner::UpdateLayout() {
  RebuildLabelRegion();
  Q_EMIT LayoutChanged();
  Q_EMIT Repaint();
}

QSize TmcDesigner::SurfaceSize() const {
  // A hidden sheet (no design) takes no room at all.
  if (!Sheet.Visible()) return {0, 0};
  return {MmToPixels(Sheet.Width) + 3, MmToPixels(Sheet.Height) + 3};
}

void TmcDesigner::SetZoom(int zoom) {
  // A zero or negative zoom is ignored, and an unchanged one skips the relayout; the handles are
  // placed again because their pixel positions follow the zoom.
  if (zoom == zoom_ || zoom <= 0) return;
  zoom_ = zoom;
  UpdateLayout();
  ReplaceAllHandles();
  Q_EMIT RulerChanged();
}

void TmcDesigner::SetRulerUnit(TRulerUnit unit) {
  rulerUnit_ = unit;
  Q_EMIT RulerChanged();
  Q_EMIT Repaint();
}

void TmcDesigner::SetShowRuler(bool show) {
  showRuler_ = show;
  Q_EMIT RulerChanged();
}

void TmcDesigner::SetScrollPosition(int x, int y) {
  // An unchanged position does nothing; otherwise the label region and the grab handles move with
  // the view.
  if (x == scrollX_ && y == scrollY_) return;
  scrollX_ = x;
  scrollY_ = y;
  RebuildLabelRegion();
  ReplaceAllHandles();
  Q_EMIT RulerChanged();
  Q_EMIT Repaint();
}

// While applyingStep_ is set, the redo list is kept; setting the flag to false never clears the
// redo list.
void TmcDesigner::SetModified(bool value) {
  modified_ = value;
  // A change of the design's own makes the steps undone so far impossible to do again.
  if (value && !applyingStep_) ClearRedo();
  Q_EMIT ChangeModified();
}

void TmcDesigner::SetClipToLabel(bool value) {
  if (value == clipToLabel_) return;
  clipToLabel_ = value;
  Q_EMIT Repaint();
}

void TmcDesigner::SetTextGuides(bool show, int length, mc::TColor color) {
  ShowTextGuides = show;
  TextGuideLength = length;
  TextGuideColor = color;
  Q_EMIT Repaint();
}

// Ids come from a counter that starts at 0 and is incremented first, so the first id is 1 and 0
// stays free for IdOf's "not here". The counter is never reset, even by DeleteAllObjects, so ids
// are not reused. The raw pointer in objects_ then owns the object until the destructor,
// DeleteAllObjects or TakeObject.
void TmcDesigner::AddObject(std::unique_ptr<TMCGraphic> object) {
  object->Designer = this;
  const TObjectId id = ++nextObjectId_;
  idOf_[object.get()] = id;
  objectOf_[id] = object.get();
  objects_.push_back(object.release());
  Q_EMIT Repaint();
}

void TmcDesigner::ForgetObjectId(const TMCGraphic* object) {
  // The kept view recording is dropped even for an object without an id.
  views_.erase(object);
  const auto it = idOf_.find(object);
  if (it == idOf_.end()) return;
  objectOf_.erase(it->second);
  idOf_.erase(it);
}

TObjectId TmcDesigner::IdOf(const TMCGraphic* object) const {
  const auto it = idOf_.find(object);
  return it == idOf_.end() ? 0 : it->second;
}

TMCGraphic* TmcDesigner::ObjectById(TObjectId id) const {
  const auto it = objectOf_.find(id);
  return it == objectOf_.end() ? nullptr : it->second;
}

// An object not in the design gives nullptr with nothing changed. Otherwise every reference is
// removed before the object leaves the list: selection, edit controller, in-place editing, groups
// and ids. The caller then owns it.
std::unique_ptr<TMCGraphic> TmcDesigner::TakeObject(TMCGraphic* object) {
  auto it = std::find(objects_.begin(), objects_.end(), object);
  if (it == objects_.end()) return nullptr;
  Deselect(object);
  editing_->Forget(object);
  if (InPlaceEditObject == object) InPlaceEditObject = nullptr;
  Groups.RemoveObject(object);
  object->GroupId = 0;
  ForgetObjectId(object);
  objects_.erase(std::find(objects_.begin(), objects_.end(), object));
  Q_EMIT Repaint();
  return std::unique_ptr<TMCGraphic>(object);
}

TMCGraphic* TmcDesigner::ObjectAt(int x, int y) const {
  // The walk starts at the top of the stacking order, so the topmost object under the point wins.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
    if ((*it)->HitTest(x, y)) return *it;
  return nullptr;
}

void TmcDesigner::DeleteAllObjects() {
  // The selection and its handles are emptied before the objects are deleted, so no handle set is
  // left pointing at a deleted object. AfterSelectedChange fires only if something was selected.
  const bool hadSelection = !selection_.empty();
  selection_.clear();
  SyncSelectionHandles();
  editing_->Reset();
  InPlaceEditObject = nullptr;
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) delete *it;
  objects_.clear();
  views_.clear();
  idOf_.clear();
  objectOf_.clear();
  Groups.Clear();
  NextGroupId = 0;
  if (hadSelection) Q_EMIT AfterSelectedChange(0);
  SetModified(false);
  Q_EMIT Repaint();
}

// Besides emptying the design and the history, this restarts the page numbering: label 1, new
// object page id 10001, and no page marked as existing.
void TmcDesigner::ClearDesign() {
  Sheet.SetVisible(false);
  DeleteAllObjects();
  ClearUndo();
  CurrentLabel = 1;
  NewObjectPageId = 10001;
  PageExists.fill(false);
  RebuildLabelRegion();
  Q_EMIT LayoutChanged();
}

TSelItem TmcDesigner::ItemOf(TMCGraphic* object) const {
  // OutermostOf answers null for an object in no group, so such an object stands for itself.
  if (TGroupInfo* g = Groups.OutermostOf(object)) return TSelItem(g);
  return TSelItem(object);
}

void TmcDesigner::Select(TMCGraphic* object) {
  if (!object) return;
  const TSelItem item = ItemOf(object);
  // Selecting a second member of an already selected group finds the group item here and changes
  // nothing.
  if (std::find(selection_.begin(), selection_.end(), item) != selection_.end()) return;
  selection_.push_back(item);
  SyncSelectionHandles();
  Q_EMIT AfterSelectedChange(static_cast<int>(selection_.size()));
  Q_EMIT Repaint();
}

void TmcDesigner::Select(TGroupInfo* group) {
  // A group that is not in Groups is ignored, and a nested group selects its outermost group.
  if (!group || Groups.IndexOf(group) < 0) return;
  const TSelItem item(Groups.OutermostOf(group));
  if (std::find(selection_.begin(), selection_.end(), item) != selection_.end()) return;
  selection_.push_back(item);
  SyncSelectionHandles();
  Q_EMIT AfterSelectedChange(static_cast<int>(selection_.size()));
  Q_EMIT Repaint();
}

void TmcDesigner::RemoveFromSelectionList(const TSelItem& item) {
  auto it = std::find(selection_.begin(), selection_.end(), item);
  if (it == selection_.end()) return;
  selection_.erase(it);
  SyncSelectionHandles();
  Q_EMIT AfterSelectedChange(static_cast<int>(selection_.size()));
  Q_EMIT Repaint();
}

void TmcDesigner::Deselect(TMCGraphic* object) {
  if (!object) return;
  // The object itself first: it may be listed alone while its group is being taken apart.
  if (std::find(selection_.begin(), selection_.end(), TSelItem(object)) != selection_.end())
    RemoveFromSelectionList(TSelItem(object));
  else
    RemoveFromSelectionList(ItemOf(object));
}

void TmcDesigner::ClearSelection() {
  if (selection_.empty()) return;
  selection_.clear();
  SyncSelectionHandles();
  Q_EMIT AfterSelectedChange(0);
  Q_EMIT Repaint();
}

void TmcDesigner::SelectAll() {
  std::vector<TSelItem> items;
  items.reserve(objects_.size());
  std::unordered_set<const void*> seen;
  for (TMCGraphic* o : objects_) {
    const TSelItem item = ItemOf(o);
    // Keying seen by group or object pointer lists a group once, at the stacking position of its
    // first member. A result identical to the current selection, order included, emits nothing.
    if (seen.insert(item.Group ? static_cast<const void*>(item.Group) : item.Object).second) items.push_back(item);
  }
  if (items == selection_) return;
  selection_ = std::move(items);
  SyncSelectionHandles();
  Q_EMIT AfterSelectedChange(static_cast<int>(selection_.size()));
  Q_EMIT Repaint();
}

void TmcDesigner::SelectObjects(const std::vector<TMCGraphic*>& objects) {
  // The group listing each grouped object, found once for all.
  std::unordered_map<const TMCGraphic*, TGroupInfo*> listedIn;
  for (int i = 0; i < Groups.Count(); ++i)
    for (TMCGraphic* o : Groups.At(i)->Objects) listedIn.emplace(o, Groups.At(i));
  std::unordered_set<const void*> seen;
  // Items that are already selected are seeded here, so they are never added again; if nothing new
  // was added, no signal is sent.
  for (const TSelItem& item : selection_) seen.insert(item.Group ? static_cast<const void*>(item.Group) : item.Object);
  bool added = false;
  for (TMCGraphic* o : objects) {
    if (!o) continue;
    const auto it = listedIn.find(o);
    const TSelItem item = it != listedIn.end() ? TSelItem(Groups.OutermostOf(it->second)) : TSelItem(o);
    if (!seen.insert(item.Group ? static_cast<const void*>(item.Group) : item.Object).second) continue;
    selection_.push_back(item);
    added = true;
  }
  if (!added) return;
  SyncSelectionHandles();
  Q_EMIT AfterSelectedChange(static_cast<int>(selection_.size()));
  Q_EMIT Repaint();
}

bool TmcDesigner::IsSelected(const TMCGraphic* object) const {
  if (!object) return false;
  // A grouped object counts as selected exactly when its outermost group is.
  const TSelItem item = ItemOf(const_cast<TMCGraphic*>(object));
  return std::find(selection_.begin(), selection_.end(), item) != selection_.end();
}

// Equal only when each item is a plain object matching the object at the same index; any group
// item makes the lists unequal.
bool operator==(const std::vector<TSelItem>& items, const std::vector<TMCGraphic*>& objects) {
  if (items.size() != objects.size()) return false;
  for (size_t i = 0; i < items.size(); ++i)
    if (!(items[i] == objects[i])) return false;
  return true;
}

void TmcDesigner::ReportPointer(int x, int y) {
  const QPointF mm = Mapping().PointToMm(QPoint(x, y));
  Q_EMIT SetRulerPosition(mm.x(), mm.y());
}

// A name longer than 255 characters is cut to its first 255 before DropFiles is emitted.
void TmcDesigner::DropFile(const QString& fileName) { Q_EMIT DropFiles(fileName.left(255)); }
