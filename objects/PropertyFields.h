#pragma once
// The settings struct a property dialog edits and the object's members that keep them are
// listed once, in a function that hands each pair (struct field, member) to a copy:
// ToProperties fills the struct from the object, ToObject takes the struct back.
namespace mc {

inline constexpr auto ToProperties = [](auto& property, const auto& member) { property = member; };
inline constexpr auto ToObject = [](const auto& property, auto& member) { member = property; };

}  // namespace mc
