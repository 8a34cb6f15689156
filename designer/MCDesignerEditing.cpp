// The designer's selection with its grab handles, the drawing tool, and what is painted
// over the objects.
#include <QtGui/QPainter>
#include <algorithm>
#include <unordered_map>

#include "designer/MCDesigner.h"
#include "designer/MCEditing.h"
#include "objects/MCLabel.h"

// ---------------------------------------------------------------------------
// Selection helpers

void TmcDesigner::SyncSelectionHandles() {
  // The new sets are built in selection order; sets that already exist are reused rather than
  // rebuilt.
  std::vector<std::unique_ptr<TGrabHandles>> sets;
  sets.reserve(selection_.size());
  // The sets kept, by their item.
  std::unordered_map<const void*, std::unique_ptr<TGrabHandles>> old;
  // The old sets are keyed by their group pointer, or by their object pointer when they hold no
  // group; a void* key lets both kinds share one map.
  old.reserve(selectionHandles_.size());
  for (auto& h : selectionHandles_) {
    if (!h) continue;
    const void* key = h->Group() ? static_cast<const void*>(h->Group()) : h->Object();
    old.emplace(key, std::move(h));
  }
  for (const TSelItem& item : selection_) {
    const void* key = item.Group ? static_cast<const void*>(item.Group) : item.Object;
    // A reused set is erased from the map, so a second selection item with the same key gets a
    // fresh set of its own.
    if (auto it = old.find(key); it != old.end()) {
      sets.push_back(std::move(it->second));
      old.erase(it);
      continue;
    }
    auto set = std::make_unique<TGrabHandles>(this);
    // Every new set starts in the active show mode.
    set->SetShowMode(smActive);
    if (item.Group)
      set->SetItem(item.Group);
    else
      set->SetItem(item.Object);
    sets.push_back(std::move(set));
  }
  // Sets left in old belong to items no longer selected and are freed when old goes out of scope.
  selectionHandles_ = std::move(sets);
  // editing_ is given the new list, so it never holds a set that was freed.
  editing_->HandlesChanged(selectionHandles_);
}

void TmcDesigner::ReplaceAllHandles() {
  for (auto& set : selectionHandles_) set->Replace();
}

void TmcDesigner::RefreshHandles(TMCGraphic* object) {
  // When OutermostOf finds a group for the object, a group's sets may frame it too, so every set
  // is placed again; otherwise only the sets of that object are.
  if (object && Groups.OutermostOf(object)) {
    ReplaceAllHandles();
  } else {
    for (auto& set : selectionHandles_)
      if (set->Object() == object) set->Replace();
  }
  Q_EMIT Repaint();
}

TmcDesigner::THandleHit TmcDesigner::HandleAt(int x, int y) const {
  const QPoint p(x, y);
  // Searched from the last set back to the first, so the latest set wins where handles overlap.
  for (auto it = selectionHandles_.rbegin(); it != selectionHandles_.rend(); ++it) {
    (*it)->Replace();  // follow geometry changes that did not re-place the handles
    // A position of zero means a miss; any other value names the handle that was hit.
    if (const int position = (*it)->HandleAt(p)) return THandleHit{it->get(), position};
  }
  return {};
}

void TmcDesigner::SelectInRect(const QRect& r, bool partial) {
  // Loops over a copy, so the loop does not depend on objects_ staying unchanged while Select
  // runs.
  const std::vector<TMCGraphic*> objects = objects_;
  for (TMCGraphic* o : objects)
    if (o->Visible() && o->IntersectsRect(r, partial)) Select(o);
}

std::vector<TMCGraphic*> TmcDesigner::SelectedObjects() const {
  std::vector<TMCGraphic*> out;
  out.reserve(selection_.size());
  for (const TSelItem& item : selection_) {
    if (item.Group) {
      // A group adds all its objects, so an object selected alone and also through a group appears
      // twice; the callers remove the duplicate.
      const std::vector<TMCGraphic*> all = item.Group->AllObjects();
      out.insert(out.end(), all.begin(), all.end());
    } else if (item.Object) {
      out.push_back(item.Object);
    }
  }
  return out;
}

bool TmcDesigner::PointInSelection(int x, int y) const {
  for (const auto& set : selectionHandles_) {
    const QRect r = set->ItemRect();
    // Left and top edges count as inside; the RectRight and RectBottom values do not.
    if (x >= r.x() && x < RectRight(r) && y >= r.y() && y < RectBottom(r)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Tools and pointer shape

void TmcDesigner::SetDrawObjectType(TObjectType kind) {
  DrawObjectType = kind;
  Q_EMIT KeySinkFocusRequested();
}

void TmcDesigner::PaintOverlays(QPainter& painter) {
  // Drag frames are drawn in stacking order before the editing overlays and the handles, so those
  // sit on top.
  for (TMCGraphic* o : objects_)
    if (const TDragTrack* track = editing_->FindTrack(o)) PaintDragFrames(painter, *track);
  editing_->PaintOverlays(painter);
  painter.save();
  // Antialiasing is turned off only for the handles; restore brings back the painter's earlier
  // state.
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (auto& set : selectionHandles_) {
    // Handles are placed again before painting, so they follow objects whose geometry changed.
    set->Replace();
    set->Paint(painter);
  }
  painter.restore();
}
