// SPDX-License-Identifier: GPL-2.0-or-later
#include "designer/MCGroups.h"

#include <algorithm>
#include <utility>

#include "objects/MCObject.h"

// ---------------------------------------------------------------------------
// TGroupInfo

void TGroupInfo::AddMember(TMCGraphic* object) {
  if (!object) return;
  // Joined out of step with the member lists, as for a group read from a stream, is rebuilt from
  // Members (objects, then groups) before appending, so the new member lands last in the join
  // order.
  if (Joined.size() != Objects.size() + Groups.size()) Joined = Members();
  Objects.push_back(object);
  Joined.push_back(TGroupMember{object, nullptr});
  // The object records only its direct container's id; OutermostOf climbs from there.
  object->GroupId = Id;
}

void TGroupInfo::AddMember(TGroupInfo* group) {
  if (!group) return;
  if (Joined.size() != Objects.size() + Groups.size()) Joined = Members();
  Groups.push_back(group);
  Joined.push_back(TGroupMember{nullptr, group});
  group->ParentGroup = this;
}

int TGroupInfo::RemoveObject(const TMCGraphic* object) {
  const auto it = std::find(Objects.begin(), Objects.end(), object);
  // The index is taken before erasing, so it names the former place in Objects, e.g. 1 for B in
  // [A, B, C].
  if (it == Objects.end()) return -1;
  const int index = static_cast<int>(it - Objects.begin());
  Objects.erase(it);
  // Joined loses the same member, so a Joined that matched the counts keeps matching.
  std::erase_if(Joined, [object](const TGroupMember& m) { return m.Object == object; });
  return index;
}

std::vector<TGroupMember> TGroupInfo::Members() const {
  if (Joined.size() == Objects.size() + Groups.size()) return Joined;
  std::vector<TGroupMember> out;
  out.reserve(Objects.size() + Groups.size());
  for (TMCGraphic* o : Objects) out.push_back(TGroupMember{o, nullptr});
  for (TGroupInfo* g : Groups) out.push_back(TGroupMember{nullptr, g});
  return out;
}

namespace {

void AddAllObjects(const TGroupInfo& g, std::vector<TMCGraphic*>& out, int depth) {
  if (depth > kMaxGroupDepth) return;
  const std::vector<TGroupMember> members = g.Members();
  // Walking backwards lists the last member first: members [A, G{B, C}, D] give D, C, B, A.
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    if (it->Object)
      out.push_back(it->Object);
    else if (it->Group)
      AddAllObjects(*it->Group, out, depth + 1);
  }
}

void AddAllSubgroups(const TGroupInfo& g, std::vector<TGroupInfo*>& out, int depth) {
  if (depth > kMaxGroupDepth) return;
  for (TGroupInfo* child : g.Groups) {
    // Children follow their own subgroups, and only Groups is walked, not the join order: Groups
    // [G1{G2}] gives G2, G1.
    AddAllSubgroups(*child, out, depth + 1);
    out.push_back(child);
  }
}

}  // namespace

std::vector<TMCGraphic*> TGroupInfo::AllObjects() const {
  std::vector<TMCGraphic*> out;
  AddAllObjects(*this, out, 0);
  return out;
}

std::vector<TGroupInfo*> TGroupInfo::AllSubgroups() const {
  std::vector<TGroupInfo*> out;
  AddAllSubgroups(*this, out, 0);
  return out;
}

bool TGroupInfo::ContainsObject(const TMCGraphic* object) const {
  const std::vector<TMCGraphic*> all = AllObjects();
  return std::find(all.begin(), all.end(), object) != all.end();
}

QRect TGroupInfo::BoundsRect() const {
  QRect r(0, 0, 0, 0);
  bool first = true;
  for (const TMCGraphic* o : AllObjects()) {
    const QRect b = o->GetBoundsRect();
    // The first object replaces the zero seed rather than joining it, so the origin is not pulled
    // into the union.
    if (first) {
      r = b;
      first = false;
      continue;
    }
    r = RectLTRB(std::min(r.x(), b.x()), std::min(r.y(), b.y()), std::max(RectRight(r), RectRight(b)),
                 std::max(RectBottom(r), RectBottom(b)));
  }
  return r;
}

// The walks keep their own stacks: nesting read from a file may be deep.

void TGroupInfo::CollectDepthFirst(std::vector<const TGroupInfo*>& out) const {
  // Each stack entry pairs a group with the index of its next child; a group is written out only
  // once all its children are done, giving post-order.
  std::vector<std::pair<const TGroupInfo*, size_t>> stack{{this, 0}};
  while (!stack.empty()) {
    auto& [group, next] = stack.back();
    if (next < group->Groups.size()) {
      // next is advanced before emplace_back, which may reallocate the stack and leave the
      // structured binding dangling.
      const TGroupInfo* child = group->Groups[next++];
      stack.emplace_back(child, 0);
    } else {
      out.push_back(group);
      stack.pop_back();
    }
  }
}

void TGroupInfo::CollectObjects(std::vector<TMCGraphic*>& out) const {
  out.insert(out.end(), Objects.begin(), Objects.end());
  std::vector<std::pair<const TGroupInfo*, size_t>> stack{{this, 0}};
  while (!stack.empty()) {
    auto& [group, next] = stack.back();
    if (next < group->Groups.size()) {
      const TGroupInfo* child = group->Groups[next++];
      // A child's objects are added when it is entered: this group's objects first, then each
      // subgroup's before those of its own subgroups.
      out.insert(out.end(), child->Objects.begin(), child->Objects.end());
      stack.emplace_back(child, 0);
    } else {
      stack.pop_back();
    }
  }
}

// ---------------------------------------------------------------------------
// TGroups

TGroupInfo* TGroups::Add(std::unique_ptr<TGroupInfo> group) { return Insert(items_.size(), std::move(group)); }

TGroupInfo* TGroups::Insert(size_t index, std::unique_ptr<TGroupInfo> group) {
  // A null group or an id already mapped is refused with nullptr; the raw pointer is taken before
  // the move empties group, and an index past the end appends.
  if (!group || byId_.count(group->Id)) return nullptr;
  TGroupInfo* g = group.get();
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(group));
  byId_.emplace(g->Id, g);
  return g;
}

std::unique_ptr<TGroupInfo> TGroups::Take(const TGroupInfo* group) {
  const auto it = std::find_if(items_.begin(), items_.end(), [group](const auto& g) { return g.get() == group; });
  if (it == items_.end()) return nullptr;
  std::unique_ptr<TGroupInfo> taken = std::move(*it);
  items_.erase(it);
  // Both the list and the id map drop the group; ownership passes to the caller, and nullptr means
  // it was not listed.
  byId_.erase(taken->Id);
  return taken;
}

int TGroups::IndexOf(const TGroupInfo* group) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == group) return static_cast<int>(i);
  return -1;
}

TGroupInfo* TGroups::FindById(std::int32_t id) const {
  const auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

void TGroups::Renumber(TGroupInfo* group, std::int32_t id) {
  // A taken id, the group's own included, makes this do nothing; only direct objects get the new
  // GroupId, since nested groups read the id through their ParentGroup pointer.
  if (!group || byId_.count(id)) return;
  byId_.erase(group->Id);
  group->Id = id;
  byId_.emplace(id, group);
  for (TMCGraphic* o : group->Objects) o->GroupId = id;
}

TGroupInfo* TGroups::OutermostOf(const TMCGraphic* object) const {
  if (!object) return nullptr;
  // An object names its innermost group; the lists are searched only when it does not.
  TGroupInfo* inner = nullptr;
  // GroupId is trusted only if that group really lists the object; otherwise a nonzero GroupId
  // triggers a linear scan of every group's direct objects, and GroupId 0 means ungrouped.
  if (TGroupInfo* g = FindById(object->GroupId);
      g && std::find(g->Objects.begin(), g->Objects.end(), object) != g->Objects.end()) {
    inner = g;
  } else if (object->GroupId != 0) {
    for (const auto& item : items_)
      if (std::find(item->Objects.begin(), item->Objects.end(), object) != item->Objects.end()) {
        inner = item.get();
        break;
      }
  }
  if (!inner) return nullptr;
  return OutermostOf(inner);
}

TGroupInfo* TGroups::OutermostOf(TGroupInfo* group) const {
  TGroupInfo* top = group;
  // A parent chain longer than the list of groups would be a cycle: stop there.
  for (size_t steps = 0; top && top->ParentGroup && steps < items_.size(); ++steps) top = top->ParentGroup;
  return top;
}

std::vector<TGroupInfo*> TGroups::TopLevel() const {
  std::vector<TGroupInfo*> out;
  for (const auto& g : items_)
    if (!g->ParentGroup) out.push_back(g.get());
  return out;
}

void TGroups::RemoveObject(const TMCGraphic* object) {
  for (const auto& g : items_) g->RemoveObject(object);
}
