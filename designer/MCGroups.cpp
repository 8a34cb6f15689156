#include "designer/MCGroups.h"

#include <algorithm>
#include <utility>

#include "objects/MCObject.h"

// The walks keep their own stacks: nesting read from a file may be deep.

void TMCGroup::CollectDepthFirst(std::vector<const TMCGroup*>& out) const {
  std::vector<std::pair<const TMCGroup*, size_t>> stack{{this, 0}};
  while (!stack.empty()) {
    auto& [group, next] = stack.back();
    if (next < group->Groups.size()) {
      const TMCGroup* child = group->Groups[next++];
      stack.emplace_back(child, 0);
    } else {
      out.push_back(group);
      stack.pop_back();
    }
  }
}

void TMCGroup::CollectObjects(std::vector<TMCGraphic*>& out) const {
  out.insert(out.end(), Objects.begin(), Objects.end());
  std::vector<std::pair<const TMCGroup*, size_t>> stack{{this, 0}};
  while (!stack.empty()) {
    auto& [group, next] = stack.back();
    if (next < group->Groups.size()) {
      const TMCGroup* child = group->Groups[next++];
      out.insert(out.end(), child->Objects.begin(), child->Objects.end());
      stack.emplace_back(child, 0);
    } else {
      stack.pop_back();
    }
  }
}

TMCGroup* TGroups::Add(std::unique_ptr<TMCGroup> group) {
  if (!group || byId_.count(group->Id)) return nullptr;
  TMCGroup* g = group.get();
  items_.push_back(std::move(group));
  byId_.emplace(g->Id, g);
  return g;
}

TMCGroup* TGroups::FindById(std::int32_t id) const {
  const auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

TMCGroup* TGroups::OutermostOf(const TMCGraphic* object) const {
  if (!object) return nullptr;
  // An object names its innermost group; the lists are searched only when it does not.
  TMCGroup* inner = nullptr;
  if (TMCGroup* g = FindById(object->GroupId);
      g && std::find(g->Objects.begin(), g->Objects.end(), object) != g->Objects.end()) {
    inner = g;
  } else {
    for (const auto& item : items_)
      if (std::find(item->Objects.begin(), item->Objects.end(), object) != item->Objects.end()) {
        inner = item.get();
        break;
      }
  }
  if (!inner) return nullptr;
  TMCGroup* top = inner;
  // A parent chain longer than the list of groups would be a cycle: stop there.
  for (size_t steps = 0; top->ParentGroup && steps < items_.size(); ++steps) top = top->ParentGroup;
  return top;
}

std::vector<TMCGroup*> TGroups::TopLevel() const {
  std::vector<TMCGroup*> out;
  for (const auto& g : items_)
    if (!g->ParentGroup) out.push_back(g.get());
  return out;
}

void TGroups::RemoveObject(const TMCGraphic* object) {
  for (const auto& g : items_) g->Objects.erase(std::remove(g->Objects.begin(), g->Objects.end(), object), g->Objects.end());
}
