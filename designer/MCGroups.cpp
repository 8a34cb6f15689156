#include "designer/MCGroups.h"

#include <algorithm>

void TMCGroup::CollectDepthFirst(std::vector<const TMCGroup*>& out) const {
  for (const TMCGroup* g : Groups) g->CollectDepthFirst(out);
  out.push_back(this);
}

void TMCGroup::CollectObjects(std::vector<TMCGraphic*>& out) const {
  out.insert(out.end(), Objects.begin(), Objects.end());
  for (const TMCGroup* g : Groups) g->CollectObjects(out);
}

TMCGroup* TGroups::Add(std::unique_ptr<TMCGroup> group) {
  items_.push_back(std::move(group));
  return items_.back().get();
}

TMCGroup* TGroups::FindById(std::int32_t id) const {
  for (const auto& g : items_)
    if (g->Id == id) return g.get();
  return nullptr;
}

TMCGroup* TGroups::OutermostOf(const TMCGraphic* object) const {
  for (const auto& g : items_) {
    if (std::find(g->Objects.begin(), g->Objects.end(), object) == g->Objects.end()) continue;
    TMCGroup* top = g.get();
    while (top->ParentGroup) top = top->ParentGroup;
    return top;
  }
  return nullptr;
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
