// The designer's undo history: recording the four kinds of step, undoing and redoing them,
// and the owned storage that keeps deleted objects and groups until they come back.
//
// Every step is applied the same way, whether it is undone or done again: applying a step
// answers the step that takes the application back. Undo moves that answer to the redo
// list; Redo moves it back to the history. Creation and deletion steps answer each other;
// geometry and style steps answer a step of their own kind.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "designer/MCDesigner.h"
#include "objects/MCLabel.h"

namespace {

TUndoInfo GeometryInfo(TObjectId id, const TMCGraphic& o) {
  TUndoInfo info;
  info.Object = id;
  info.Left = o.FLeft;
  info.Top = o.FTop;
  info.Width = o.FWidth;
  info.Height = o.FHeight;
  return info;
}

// The style of the code an object has now; false when the code does not concern it.
bool StyleInfo(TObjectId id, const TMCGraphic& o, int code, TUndoInfo& entry) {
  const auto* text = dynamic_cast<const TMCCustomLabel*>(&o);
  // The entry is reset and given a style even when false is returned; the caller throws such an
  // entry away.
  entry = TUndoInfo{};
  entry.Object = id;
  entry.Style = std::make_unique<TUndoStyle>();
  TUndoStyle& info = *entry.Style;
  info.StyleCode = code;
  switch (code) {
    case usFont:
      if (!text) return false;
      info.Font = text->Font();
      return true;
    case usAlignment:
      if (!text) return false;
      info.Alignment = text->Alignment();
      return true;
    case usLayout:
      if (!text) return false;
      info.Layout = text->Layout();
      return true;
    case usFontColor:
      if (!text) return false;
      info.FontColor = text->Font().Color;
      return true;
    case usFill:
      // A text label stores its own colour and transparency; other objects fall through to the
      // brush and pen colours.
      if (text) {
        info.Color = text->Color();
        info.Transparent = text->Transparent();
        return true;
      }
      [[fallthrough]];
    case usOutline:
      // Both colours are stored for usFill and usOutline alike, so undoing either one restores the
      // fill and the outline together.
      info.Color = o.Brush.Color;
      info.PenColor = o.Pen.Color;
      return true;
    default:
      return false;
  }
}

void ApplyStyle(TMCGraphic& o, const TUndoStyle& info) {
  // The exact mirror of StyleInfo: text codes leave non-text objects unchanged.
  auto* text = dynamic_cast<TMCCustomLabel*>(&o);
  switch (info.StyleCode) {
    case usFont:
      if (text) text->SetFont(info.Font);
      break;
    case usAlignment:
      if (text) text->SetAlignment(info.Alignment);
      break;
    case usLayout:
      if (text) text->SetLayout(info.Layout);
      break;
    case usFontColor:
      if (text) text->SetFontColor(info.FontColor);
      break;
    case usFill:
      if (text) {
        text->SetColor(info.Color);
        text->SetTransparent(info.Transparent);
        break;
      }
      [[fallthrough]];
    case usOutline:
      o.Brush.Color = info.Color;
      o.Pen.Color = info.PenColor;
      // The colours are written straight into the fields, so StyleChanged must follow for the
      // object to take them up.
      o.StyleChanged();
      break;
    default:
      break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The history

void TmcDesigner::SetMaxUndoLevel(int level) {
  // Negative values become 0, and a limit of 0 keeps no undo steps at all.
  maxUndoLevel_ = std::max(0, level);
  const size_t before = undoList_.size();
  TrimUndo();
  // The signal is sent only when trimming removed steps.
  if (undoList_.size() != before) Q_EMIT AfterUndoInfoChange(static_cast<int>(undoList_.size()));
}

void TmcDesigner::TrimUndo() {
  const size_t max = static_cast<size_t>(maxUndoLevel_);
  if (undoList_.size() <= max) return;
  // The oldest steps, at the front, are removed: with a limit of 3 and 5 steps, the first 2 go.
  undoList_.erase(undoList_.begin(), undoList_.begin() + static_cast<std::ptrdiff_t>(undoList_.size() - max));
}

void TmcDesigner::ClearRedo() {
  if (redoList_.empty()) return;
  redoList_.clear();
  Q_EMIT AfterUndoInfoChange(static_cast<int>(undoList_.size()));
}

void TmcDesigner::PushUndo(std::unique_ptr<TUndoList> step) {
  // A new step makes redo impossible, so the redo list is cleared; the signal below reports only
  // the undo count.
  redoList_.clear();
  undoList_.push_back(std::move(step));
  TrimUndo();
  Q_EMIT AfterUndoInfoChange(static_cast<int>(undoList_.size()));
}

void TmcDesigner::ClearUndo() {
  undoList_.clear();
  redoList_.clear();
  Q_EMIT AfterUndoInfoChange(0);
}

void TmcDesigner::RecordCreation(TMCGraphic* object) {
  const TObjectId id = IdOf(object);
  // An object without an id cannot be found again later, so no step is recorded for it.
  if (!id) return;
  auto step = std::make_unique<TUndoList>();
  step->Kind = ukCreation;
  TUndoInfo info;
  info.Object = id;
  step->Infos.push_back(std::move(info));
  PushUndo(std::move(step));
}

std::unique_ptr<TUndoSheet> TmcDesigner::CurrentSheetForUndo() const {
  // A snapshot of the sheet as it is now, which PutOnSheet can later restore.
  auto sheet = std::make_unique<TUndoSheet>();
  sheet->Info = SheetInfo;
  sheet->Landscape = Landscape;
  sheet->Company = Sheet.CatalogCompany;
  sheet->Type = Sheet.CatalogType;
  sheet->Label = Sheet.CatalogLabel;
  return sheet;
}

void TmcDesigner::PutOnSheet(const TUndoSheet& sheet) {
  Sheet.SetCatalogNames(sheet.Company, sheet.Type, sheet.Label);
  ApplySheet(sheet.Info, sheet.Landscape);
  ReplaceAllHandles();
  Q_EMIT Repaint();
}

int TmcDesigner::ChangeSheet(const TmcSheetInfo& info, bool landscape, const QString& company, const QString& type,
                             const QString& label) {
  auto step = std::make_unique<TUndoList>();
  step->Kind = ukSheet;
  // The old sheet is captured before the change, so undo restores it.
  step->Sheet = CurrentSheetForUndo();
  TUndoSheet next;
  next.Info = info;
  next.Landscape = landscape;
  next.Company = company;
  next.Type = type;
  next.Label = label;
  PutOnSheet(next);  // throws when the sheet cannot be laid out; nothing is recorded then
  PushUndo(std::move(step));
  SetModified(true);
  // The count tells the caller how many objects the new sheet leaves outside the label.
  return ObjectsOutsideLabel();
}

int TmcDesigner::ObjectsOutsideLabel() const {
  constexpr long double kSlack = 0.05;  // millimetres: rounding never counts as outside
  int outside = 0;
  for (const TMCGraphic* o : Objects()) {
    // The slack widens the label on every side: with a sheet width of 50, an object at left 10
    // with width 40.04 ends at 50.04 and does not count.
    if (o->FLeft < -kSlack || o->FTop < -kSlack || o->FLeft + o->FWidth > Sheet.Width + kSlack ||
        o->FTop + o->FHeight > Sheet.Height + kSlack)
      ++outside;
  }
  return outside;
}

void TmcDesigner::RecordGeometry(const std::vector<TMCGraphic*>& objects) {
  auto step = std::make_unique<TUndoList>();
  step->Kind = ukGeometry;
  step->Infos.reserve(objects.size());
  for (TMCGraphic* o : objects)
    if (const TObjectId id = IdOf(o)) step->Infos.push_back(GeometryInfo(id, *o));
  PushUndo(std::move(step));
}

void TmcDesigner::RecordGeometry() { RecordGeometry(SelectedObjects()); }

void TmcDesigner::RecordStyle(const std::vector<TMCGraphic*>& objects, int code) {
  auto step = std::make_unique<TUndoList>();
  step->Kind = ukStyle;
  for (TMCGraphic* o : objects) {
    TUndoInfo info;
    // Objects the code does not concern are skipped; an empty step is still pushed, and Undo later
    // drops it unapplied.
    if (const TObjectId id = IdOf(o); id && StyleInfo(id, *o, code, info)) step->Infos.push_back(std::move(info));
  }
  PushUndo(std::move(step));
}

void TmcDesigner::RecordStyle(int code) { RecordStyle(SelectedObjects(), code); }

void TmcDesigner::Undo() {
  if (undoList_.empty()) return;
  // The step leaves the history before it is applied, and applyingStep_ stays set while it is
  // applied.
  std::unique_ptr<TUndoList> step = std::move(undoList_.back());
  undoList_.pop_back();
  applyingStep_ = true;
  // An empty step is dropped without being applied and leaves nothing to redo.
  std::unique_ptr<TUndoList> back = step->Empty() ? nullptr : ApplyStep(*step);
  step.reset();
  // A null answer means nothing changed, so there is nothing to redo.
  if (back) redoList_.push_back(std::move(back));
  SetModified(true);
  applyingStep_ = false;
  Q_EMIT AfterUndoInfoChange(static_cast<int>(undoList_.size()));
}

void TmcDesigner::Redo() {
  if (redoList_.empty()) return;
  std::unique_ptr<TUndoList> step = std::move(redoList_.back());
  redoList_.pop_back();
  applyingStep_ = true;
  // Unlike Undo, Redo does not test for an empty step; ApplyStep answers null when nothing
  // changes.
  std::unique_ptr<TUndoList> back = ApplyStep(*step);
  step.reset();
  if (back) {
    undoList_.push_back(std::move(back));
    // The history can grow here, so it is trimmed back to the limit.
    TrimUndo();
  }
  SetModified(true);
  applyingStep_ = false;
  Q_EMIT AfterUndoInfoChange(static_cast<int>(undoList_.size()));
}

std::unique_ptr<TUndoList> TmcDesigner::ApplyStep(TUndoList& step) {
  auto back = std::make_unique<TUndoList>();
  switch (step.Kind) {
    case ukCreation: {
      // The named objects leave the design (the groups named too, whole); the answer keeps them.
      ClearSelection();
      std::vector<TMCGraphic*> objects;
      for (const TUndoInfo& info : step.Infos)
        if (TMCGraphic* o = ObjectById(info.Object)) objects.push_back(o);
      std::vector<TGroupInfo*> groups;
      for (const std::int32_t id : step.GroupList)
        if (TGroupInfo* g = Groups.FindById(id)) groups.push_back(g);
      // When nothing named is still there, the answer is null and nothing is redoable.
      if (objects.empty() && groups.empty()) return nullptr;
      back->Kind = ukDeletion;
      // Ids are read before Detach forgets them.
      for (TMCGraphic* o : objects) back->ObjectList.push_back(IdOf(o));
      back->Detached = Detach(objects, groups);
      break;
    }
    case ukDeletion: {
      // The deleted objects come back where they were, with their ids and their groups, and
      // are selected; steps older than this one name them as before.
      if (!step.Detached) return nullptr;
      std::vector<TGroupInfo*> revivedGroups;
      // Reattach may give objects and groups new ids when their old ones are taken, so the answer
      // is built from what comes back, not from the old entries.
      const std::vector<TMCGraphic*> revived = Reattach(*step.Detached, &revivedGroups);
      std::vector<std::int32_t> groupIds;
      for (const TGroupInfo* g : revivedGroups) groupIds.push_back(g->Id);
      // Its contents were moved out by Reattach, so only the empty holder is dropped.
      step.Detached.reset();
      ClearSelection();
      for (TMCGraphic* o : revived) Select(o);
      back->Kind = ukCreation;
      for (TMCGraphic* o : revived) {
        TUndoInfo info;
        info.Object = IdOf(o);
        back->Infos.push_back(std::move(info));
      }
      back->GroupList = std::move(groupIds);
      break;
    }
    case ukGeometry: {
      back->Kind = ukGeometry;
      back->Infos.reserve(step.Infos.size());
      // Entries are applied from last to first; each object's current bounds are captured before
      // it moves, and the reverse below lines the answer up with the step's order.
      for (auto it = step.Infos.rbegin(); it != step.Infos.rend(); ++it) {
        TMCGraphic* o = ObjectById(it->Object);
        if (!o) continue;  // the object has gone since
        back->Infos.push_back(GeometryInfo(it->Object, *o));
        o->SetObjectBounds(it->Left, it->Top, it->Width, it->Height);
      }
      std::reverse(back->Infos.begin(), back->Infos.end());
      ReplaceAllHandles();
      Q_EMIT Repaint();
      break;
    }
    case ukStyle: {
      back->Kind = ukStyle;
      for (auto it = step.Infos.rbegin(); it != step.Infos.rend(); ++it) {
        TMCGraphic* o = ObjectById(it->Object);
        // Objects that are gone and entries without a style are skipped.
        if (!o || !it->Style) continue;
        TUndoInfo now;
        // The current style is captured before the old one is applied, so the answer can restore
        // it.
        if (StyleInfo(it->Object, *o, it->Style->StyleCode, now)) back->Infos.push_back(std::move(now));
        ApplyStyle(*o, *it->Style);
      }
      std::reverse(back->Infos.begin(), back->Infos.end());
      ReplaceAllHandles();
      Q_EMIT Repaint();
      break;
    }
    case ukSheet: {
      if (!step.Sheet) return nullptr;
      back->Kind = ukSheet;
      // The sheet now in use becomes the answer before the stored sheet is applied.
      back->Sheet = CurrentSheetForUndo();
      PutOnSheet(*step.Sheet);
      break;
    }
    default:
      return nullptr;
  }
  // An answer that holds nothing is dropped, so no empty step reaches either list.
  if (back->Empty()) return nullptr;
  return back;
}

// ---------------------------------------------------------------------------
// Owned storage of objects out of the design

std::unique_ptr<TDetachedItems> TmcDesigner::Detach(const std::vector<TMCGraphic*>& objects,
                                                    const std::vector<TGroupInfo*>& groups) {
  // The returned holder owns every group and object taken out, until Reattach hands them back.
  auto items = std::make_unique<TDetachedItems>();
  // Groups leave the list whole: their members and nesting stay inside them.
  std::unordered_set<const TGroupInfo*> groupSet;
  std::vector<std::pair<int, TGroupInfo*>> listed;
  for (TGroupInfo* g : groups) {
    const int index = Groups.IndexOf(g);
    // Groups missing from the list (index below 0) and groups named twice are skipped; the list
    // index is kept so the group can go back to the same place.
    if (index >= 0 && groupSet.insert(g).second) listed.emplace_back(index, g);
  }
  // Ascending order lets Reattach insert each group at its old index in turn and rebuild the
  // original list.
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [index, g] : listed) {
    // A group that stays loses the group taken out of it.
    if (g->ParentGroup && !groupSet.count(g->ParentGroup)) {
      std::erase(g->ParentGroup->Groups, g);
      TGroupInfo* const taken = g;  // a structured binding cannot be captured by every compiler
      std::erase_if(g->ParentGroup->Joined, [taken](const TGroupMember& m) { return m.Group == taken; });
      g->ParentGroup = nullptr;
    }
  }
  for (const auto& [index, g] : listed) {
    TDetachedItems::TGroup entry;
    entry.ListIndex = static_cast<size_t>(index);
    // Take hands ownership of the group to the entry.
    entry.Group = Groups.Take(g);
    items->Groups.push_back(std::move(entry));
  }

  // Objects leave the stacking order; their places are those they had before any left.
  std::unordered_map<const TMCGraphic*, size_t> zIndex;
  zIndex.reserve(objects_.size());
  // The positions are taken before any object is removed, so they describe the full stacking
  // order.
  for (size_t i = 0; i < objects_.size(); ++i) zIndex.emplace(objects_[i], i);
  std::unordered_set<const TMCGraphic*> taken;
  for (TMCGraphic* o : objects) {
    const auto z = zIndex.find(o);
    // Objects not in the design, or already taken, are skipped.
    if (z == zIndex.end() || !taken.insert(o).second) continue;
    TDetachedItems::TObject entry;
    entry.Id = IdOf(o);
    entry.ZIndex = z->second;
    if (o->GroupId != 0) {
      TGroupInfo* g = Groups.FindById(o->GroupId);
      // An object whose own group also leaves stays inside it; otherwise it is removed from its
      // group, and OuterGroupId stays 0 when RemoveObject gives a negative index.
      if (g && !groupSet.count(g)) {
        entry.IndexInGroup = g->RemoveObject(o);
        entry.OuterGroupId = entry.IndexInGroup >= 0 ? g->Id : 0;
        if (entry.IndexInGroup >= 0) o->GroupId = 0;
      }
    }
    editing_->Forget(o);
    if (InPlaceEditObject == o) InPlaceEditObject = nullptr;
    // Editing state, in-place editing and the id maps let go of the object before the entry takes
    // ownership.
    ForgetObjectId(o);
    entry.Object.reset(o);
    items->Objects.push_back(std::move(entry));
  }
  // Sorted by old position: with A,B,C,D and B and D taken, Reattach puts B back at 1 (A,B,C) and
  // then D at 3 (A,B,C,D).
  std::sort(items->Objects.begin(), items->Objects.end(),
            [](const TDetachedItems::TObject& a, const TDetachedItems::TObject& b) { return a.ZIndex < b.ZIndex; });
  std::erase_if(objects_, [&taken](const TMCGraphic* o) { return taken.count(o) != 0; });

  // Nothing selected may name what left.
  const size_t before = selection_.size();
  // Every selection item that names something taken out is removed.
  std::erase_if(selection_, [&](const TSelItem& item) {
    return (item.Group && groupSet.count(item.Group)) || (item.Object && taken.count(item.Object));
  });
  if (selection_.size() != before) {
    // Handle sets are rebuilt only when the selection actually changed.
    SyncSelectionHandles();
    Q_EMIT AfterSelectedChange(static_cast<int>(selection_.size()));
  }
  Q_EMIT Repaint();
  return items;
}

std::vector<TMCGraphic*> TmcDesigner::Reattach(TDetachedItems& items, std::vector<TGroupInfo*>* groups) {
  // Groups come back before objects, so each object can find its outer group by id.
  for (auto& entry : items.Groups) {
    TGroupInfo* g = entry.Group.get();
    if (!g) continue;
    if (groups) groups->push_back(g);
    // Only the group's direct objects are renumbered to the new id.
    if (Groups.FindById(g->Id)) {
      // The id was handed out again meanwhile: the group comes back under a new one.
      g->Id = ++NextGroupId;
      for (TMCGraphic* o : g->Objects) o->GroupId = g->Id;
    }
    // Inserted at the list index it had, and the Groups list takes ownership again.
    Groups.Insert(entry.ListIndex, std::move(entry.Group));
  }
  std::vector<TMCGraphic*> revived;
  revived.reserve(items.Objects.size());
  for (auto& entry : items.Objects) {
    // Ownership passes from the entry back to the design's list.
    TMCGraphic* o = entry.Object.release();
    if (!o) continue;
    // Clamped, so a stacking list that has shrunk since still takes the object, at its end.
    const size_t at = std::min(entry.ZIndex, objects_.size());
    objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(at), o);
    TObjectId id = entry.Id;
    // A missing id, or one now used by another object, is replaced by a fresh id.
    if (!id || objectOf_.count(id)) id = ++nextObjectId_;
    idOf_[o] = id;
    objectOf_[id] = o;
    if (entry.OuterGroupId != 0) {
      if (TGroupInfo* g = Groups.FindById(entry.OuterGroupId)) {
        // The object is added to Joined only when Joined already lists every member; its place in
        // Objects is its old index, clamped to the current size.
        const bool ordered = g->Joined.size() == g->Objects.size() + g->Groups.size();
        const size_t place = std::min(static_cast<size_t>(std::max(entry.IndexInGroup, 0)), g->Objects.size());
        g->Objects.insert(g->Objects.begin() + static_cast<std::ptrdiff_t>(place), o);
        if (ordered) g->Joined.push_back(TGroupMember{o, nullptr});
        o->GroupId = g->Id;
      }
    }
    // The object is wired to this designer again and takes up the current zoom, ruler unit and
    // data source.
    o->Designer = this;
    o->SetZoom(zoom_);
    o->SetRulerUnit(rulerUnit_);
    o->DataSourceChanged();
    revived.push_back(o);
  }
  // The holder is left empty, so it owns nothing once it is freed.
  items.Objects.clear();
  items.Groups.clear();
  Q_EMIT Repaint();
  return revived;
}
