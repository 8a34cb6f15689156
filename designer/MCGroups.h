// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Groups of design objects. A group holds objects and nested groups; every group of the
// design, nested ones included, is kept in the designer's TGroups, which owns them.
#include <QtCore/QRect>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TMCGraphic;

// Groups nest at most this deep; a file with deeper nesting is refused as damaged.
constexpr int kMaxGroupDepth = 100;

struct TGroupInfo;

// One member of a group: an object or a group (the other is null).
struct TGroupMember {
  TMCGraphic* Object = nullptr;
  TGroupInfo* Group = nullptr;
  bool operator==(const TGroupMember&) const = default;
};

struct TGroupInfo {
  std::int32_t Id = 0;
  TGroupInfo* ParentGroup = nullptr;
  std::vector<TMCGraphic*> Objects;  // direct member objects
  std::vector<TGroupInfo*> Groups;   // direct member groups
  // The order the members joined in. Groups made by binding keep it; groups read from a
  // stream leave it empty and count their objects first, then their groups.
  std::vector<TGroupMember> Joined;

  std::int32_t ParentId() const { return ParentGroup ? ParentGroup->Id : 0; }
  // Appends a member and records this group as its direct container (an object's GroupId,
  // a group's parent).
  void AddMember(TMCGraphic* object);
  void AddMember(TGroupInfo* group);
  // Removes a direct member object; answers its place among Objects (-1 when not there).
  int RemoveObject(const TMCGraphic* object);
  // The members in the order they joined.
  std::vector<TGroupMember> Members() const;
  int MemberCount() const { return static_cast<int>(Objects.size() + Groups.size()); }
  TGroupMember Member(int i) const { return Members().at(static_cast<size_t>(i)); }
  // Every object inside the group at any depth; members are visited from the last to the
  // first, recursively.
  std::vector<TMCGraphic*> AllObjects() const;
  // Every group inside it at any depth, each nested group before its container (this group
  // is not listed).
  std::vector<TGroupInfo*> AllSubgroups() const;
  bool ContainsObject(const TMCGraphic* object) const;
  // The union of the pixel rectangles of AllObjects; empty (0, 0, 0, 0) without objects.
  QRect BoundsRect() const;

  // Every group inside this one at any depth, innermost first, this group last.
  void CollectDepthFirst(std::vector<const TGroupInfo*>& out) const;
  // Every object of this group at any depth (direct objects first).
  void CollectObjects(std::vector<TMCGraphic*>& out) const;
};
using TMCGroup = TGroupInfo;

class TGroups {
 public:
  // Ids are unique within a design: a group whose id is already there is not added
  // (nullptr; the caller treats that as damage).
  TGroupInfo* Add(std::unique_ptr<TGroupInfo> group);
  // Puts a group back at a place of the list (clamped); false when its id is taken.
  TGroupInfo* Insert(size_t index, std::unique_ptr<TGroupInfo> group);
  // Takes a group out of the list (its links to other groups stay as they are).
  std::unique_ptr<TGroupInfo> Take(const TGroupInfo* group);
  void Clear() {
    items_.clear();
    byId_.clear();
  }
  int Count() const { return static_cast<int>(items_.size()); }
  TGroupInfo* At(int i) const { return items_[static_cast<size_t>(i)].get(); }
  int IndexOf(const TGroupInfo* group) const;
  TGroupInfo* FindById(std::int32_t id) const;
  // Gives a listed group another id.
  void Renumber(TGroupInfo* group, std::int32_t id);
  // The outermost group that contains the object, or nullptr.
  TGroupInfo* OutermostOf(const TMCGraphic* object) const;
  TGroupInfo* GroupOf(const TMCGraphic* object) const { return OutermostOf(object); }
  // The outermost group around a group (the group itself when it is not inside another).
  TGroupInfo* OutermostOf(TGroupInfo* group) const;
  // Groups that are not inside another group, in list order.
  std::vector<TGroupInfo*> TopLevel() const;
  // Removes the object from every group (groups left empty stay).
  void RemoveObject(const TMCGraphic* object);

 private:
  std::vector<std::unique_ptr<TGroupInfo>> items_;
  std::unordered_map<std::int32_t, TGroupInfo*> byId_;
};
