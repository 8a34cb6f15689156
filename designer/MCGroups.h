#pragma once
// Groups of design objects. A group holds objects and nested groups; every group of the
// design, nested ones included, is kept in the designer's TGroups.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TMCGraphic;

// Groups nest at most this deep; a file with deeper nesting is refused as damaged.
constexpr int kMaxGroupDepth = 100;

struct TMCGroup {
  std::int32_t Id = 0;
  TMCGroup* ParentGroup = nullptr;
  std::vector<TMCGraphic*> Objects;  // direct members
  std::vector<TMCGroup*> Groups;     // direct member groups

  // Every group inside this one at any depth, innermost first, this group last.
  void CollectDepthFirst(std::vector<const TMCGroup*>& out) const;
  // Every object of this group at any depth.
  void CollectObjects(std::vector<TMCGraphic*>& out) const;
};

class TGroups {
 public:
  // Ids are unique within a design: a group whose id is already there is not added
  // (nullptr; the caller treats that as damage).
  TMCGroup* Add(std::unique_ptr<TMCGroup> group);
  void Clear() {
    items_.clear();
    byId_.clear();
  }
  int Count() const { return static_cast<int>(items_.size()); }
  TMCGroup* At(int i) const { return items_[static_cast<size_t>(i)].get(); }
  TMCGroup* FindById(std::int32_t id) const;
  // The outermost group that contains the object, or nullptr.
  TMCGroup* OutermostOf(const TMCGraphic* object) const;
  // Groups that are not inside another group, in list order.
  std::vector<TMCGroup*> TopLevel() const;
  // Removes the object from every group (groups left empty stay).
  void RemoveObject(const TMCGraphic* object);

 private:
  std::vector<std::unique_ptr<TMCGroup>> items_;
  std::unordered_map<std::int32_t, TMCGroup*> byId_;
};
