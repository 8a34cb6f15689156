#pragma once
// The designer's undo history. A step (TUndoList) is one of five kinds and holds one
// TUndoInfo per object it concerns (a sheet step holds the sheet the design was on). Steps name objects by the designer's object ids, never
// by pointer: a step naming an object that has gone is skipped. Objects taken out of the
// design by a deletion (or by undoing a creation) live on inside the step that can bring
// them back, with the groups they formed.
#include <cstdint>
#include <memory>
#include <vector>

#include "designer/MCGroups.h"
#include "objects/MCLabel.h"
#include "objects/MCObject.h"
#include "sheet/MCSheet.h"

// A design object's identity within its designer for as long as the designer lives (also
// while the object waits in the undo history).
using TObjectId = std::uint64_t;

// Step kinds.
enum TUndoKind : std::uint8_t {
  ukCreation = 0,
  ukDeletion = 1,
  ukGeometry = 2,
  ukStyle = 3,
  ukSheet = 4,
};

// Style codes: what a style step keeps.
enum TUndoStyleCode : int {
  usFont = 10,
  usAlignment = 20,
  usLayout = 30,
  usFontColor = 40,
  usFill = 50,
  usOutline = 60,
};

// The style part of a step's entry (style steps only).
struct TUndoStyle {
  int StyleCode = 0;
  TMCFont Font;
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  mc::TColor FontColor = 0;
  mc::TColor Color = 0;  // a text object's background, another object's brush colour
  bool Transparent = false;
  mc::TColor PenColor = 0;
};

// One object of a step; each part is filled only when the step kind needs it.
struct TUndoInfo {
  TObjectId Object = 0;
  // Geometry (millimetres) before the change.
  long double Left = 0, Top = 0, Width = 0, Height = 0;
  // Style before the change.
  std::unique_ptr<TUndoStyle> Style;
};

// Objects and groups taken out of the design, kept so that they can be put back exactly
// where they were: each object at its stacking place with its id and group membership,
// each group at its place in the group list with its members and nesting intact.
struct TDetachedItems {
  struct TObject {
    std::unique_ptr<TMCGraphic> Object;
    TObjectId Id = 0;
    size_t ZIndex = 0;
    // The group the object was a direct member of when that group stayed in the design
    // (0 otherwise), and its place among the group's objects.
    std::int32_t OuterGroupId = 0;
    int IndexInGroup = -1;
  };
  struct TGroup {
    std::unique_ptr<TGroupInfo> Group;
    size_t ListIndex = 0;
  };
  std::vector<TObject> Objects;  // ascending ZIndex
  std::vector<TGroup> Groups;    // ascending ListIndex
  bool Empty() const { return Objects.empty() && Groups.empty(); }
};

// The label sheet a design was on before a sheet change.
struct TUndoSheet {
  TmcSheetInfo Info;
  bool Landscape = false;
  QString Company, Type, Label;  // the catalog names
};

// One step of the history.
struct TUndoList {
  std::uint8_t Kind = ukCreation;
  std::vector<TUndoInfo> Infos;
  // Deletion: the deleted objects in selection order (groups expanded), and the objects
  // and groups themselves.
  std::vector<TObjectId> ObjectList;
  std::unique_ptr<TDetachedItems> Detached;
  // Creation steps made by undoing a deletion: the groups that came back, taken out whole
  // when the deletion is done again.
  std::vector<std::int32_t> GroupList;
  // Sheet steps: the sheet to go back to.
  std::unique_ptr<TUndoSheet> Sheet;
  bool Empty() const {
    return Infos.empty() && GroupList.empty() && (!Detached || Detached->Empty()) && !Sheet;
  }
};
