// SPDX-License-Identifier: GPL-2.0-or-later
// What the designer does to its selection as a whole: groups, the program's clipboard,
// deleting, stacking order, locking, alignment, and fitting or centring on the label.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "designer/MCDesigner.h"

// Function-local static, so every designer shares one TObjectStreams, built on the first call. Its
// WriteSelection, ReadObjects and WriteAll callbacks may be unset, and the clipboard methods check
// each one before calling it.
TObjectStreams& TmcDesigner::Streams() {
  static TObjectStreams streams;
  return streams;
}

// ---------------------------------------------------------------------------
// Groups

void TmcDesigner::BindGroup() {
  // With fewer than two items nothing is bound, so a lone object or a lone group is never wrapped
  // in a new group.
  if (selection_.size() < 2) return;
  auto made = std::make_unique<TGroupInfo>();
  // Pre-increment keeps new ids above every id handed out so far; Reattach draws from the same
  // counter when a returning group's id is taken.
  made->Id = ++NextGroupId;
  for (const TSelItem& item : selection_) {
    // A selected group joins as one nested member rather than as its separate objects, so the
    // nesting is kept.
    if (item.Group)
      made->AddMember(item.Group);
    else
      made->AddMember(item.Object);
  }
  // Groups takes ownership; the raw pointer stays valid for the Select call below.
  TGroupInfo* group = Groups.Add(std::move(made));
  // The old items are deselected before the new group is selected alone, so one handle set frames
  // the whole group.
  ClearSelection();
  Select(group);
  SetModified(true);
}

void TmcDesigner::ReleaseGroup() {
  // Acts only when SelectionIsOneGroup holds; the group is then the first selection item.
  if (!SelectionIsOneGroup()) return;
  TGroupInfo* group = selection_[0].Group;
  // Copied by value, because the group is freed below and the reselection loop still needs its
  // member list.
  const std::vector<TGroupMember> members = group->Members();
  for (const TGroupMember& m : members) {
    // Members are unlinked before the group is taken out, so no object keeps its GroupId and no
    // subgroup keeps a ParentGroup that points at it.
    if (m.Object) m.Object->GroupId = 0;
    if (m.Group) m.Group->ParentGroup = nullptr;
  }
  // Cleared first so no selection item or handle set still names the group when it is freed.
  ClearSelection();
  Groups.Take(group);  // freed here: nothing refers to it any more
  // Each former member is selected again, and nested groups stay whole.
  for (const TGroupMember& m : members) {
    if (m.Object)
      Select(m.Object);
    else
      Select(m.Group);
  }
  SetModified(true);
}

// ---------------------------------------------------------------------------
// Clipboard

void TmcDesigner::CopySelection() {
  // Without a selection, a clipboard or a writer nothing is copied and no ChangeClipboard signal
  // is sent.
  if (selection_.empty() || !Clipboard || !Streams().WriteSelection) return;
  Clipboard->SetStream(Streams().WriteSelection(*this));
  Q_EMIT ChangeClipboard();
}

void TmcDesigner::CutSelection() {
  if (selection_.empty()) return;
  // DeleteSelection runs even when CopySelection returned early because no clipboard or writer is
  // set.
  CopySelection();
  DeleteSelection();
}

void TmcDesigner::Paste(bool selectPasted) {
  if (!Clipboard || Clipboard->Empty() || !Streams().ReadObjects) return;
  const QByteArray stream = Clipboard->Stream();
  try {
    // selectPasted is passed through to the reader, which decides whether the pasted objects
    // become the selection.
    Streams().ReadObjects(*this, stream, selectPasted);
  } catch (...) {
    // The clipboard holds only streams this program wrote; what could be read stays.
  }
}

void TmcDesigner::CopyAll() {
  // Writes the whole design whatever is selected, so it also works with an empty selection.
  if (!Clipboard || !Streams().WriteAll) return;
  Clipboard->SetStream(Streams().WriteAll(*this));
  Q_EMIT ChangeClipboard();
}

// ---------------------------------------------------------------------------
// Deleting, stacking, locking

void TmcDesigner::DeleteSelection() {
  if (selection_.empty()) return;
  // Taken before ClearSelection, because SelectedObjects reads selection_; groups are already
  // expanded here into every object they hold.
  const std::vector<TMCGraphic*> objects = SelectedObjects();
  std::vector<TGroupInfo*> groups;
  for (const TSelItem& item : selection_) {
    if (!item.Group) continue;
    // Subgroups are listed before their group, and Detach removes duplicates and sorts by list
    // index, so the order here does not matter.
    for (TGroupInfo* g : item.Group->AllSubgroups()) groups.push_back(g);
    groups.push_back(item.Group);
  }
  auto step = std::make_unique<TUndoList>();
  step->Kind = ukDeletion;
  step->ObjectList.reserve(objects.size());
  // Ids are read before Detach, which calls ForgetObjectId, so afterwards they could no longer be
  // looked up.
  for (TMCGraphic* o : objects) step->ObjectList.push_back(IdOf(o));
  ClearSelection();
  // The step owns the detached objects until an undo puts them back in the design.
  step->Detached = Detach(objects, groups);
  PushUndo(std::move(step));
  SetModified(true);
}

namespace {

// The objects in their stacking order.
std::vector<TMCGraphic*> InStackingOrder(const std::vector<TMCGraphic*>& all, const std::vector<TMCGraphic*>& some) {
  // A set, so an object named twice, once alone and once through a selected group, is kept only
  // once.
  std::unordered_set<const TMCGraphic*> wanted(some.begin(), some.end());
  std::vector<TMCGraphic*> out;
  out.reserve(some.size());
  // The order comes from all, not from some: with all = A,B,C,D and some = D,B the result is B,D.
  for (TMCGraphic* o : all)
    if (wanted.count(o)) out.push_back(o);
  return out;
}

}  // namespace

void TmcDesigner::BringToFront() {
  if (selection_.empty()) return;
  // The moving objects keep their order among themselves.
  const std::vector<TMCGraphic*> moving = InStackingOrder(objects_, SelectedObjects());
  const std::unordered_set<const TMCGraphic*> set(moving.begin(), moving.end());
  std::erase_if(objects_, [&set](const TMCGraphic* o) { return set.count(o) != 0; });
  // The last objects in objects_ are painted last, so they end up on top: A,B,C,D with B and D
  // selected becomes A,C,B,D.
  objects_.insert(objects_.end(), moving.begin(), moving.end());
  SetModified(true);
  Q_EMIT Repaint();
}

void TmcDesigner::SendToBack() {
  if (selection_.empty()) return;
  // The label face is not one of the objects: it is always painted first, under them all.
  const std::vector<TMCGraphic*> moving = InStackingOrder(objects_, SelectedObjects());
  const std::unordered_set<const TMCGraphic*> set(moving.begin(), moving.end());
  std::erase_if(objects_, [&set](const TMCGraphic* o) { return set.count(o) != 0; });
  // Inserted at the front: A,B,C,D with B and D selected becomes B,D,A,C.
  objects_.insert(objects_.begin(), moving.begin(), moving.end());
  SetModified(true);
  Q_EMIT Repaint();
}

void TmcDesigner::SetLocked(bool value) {
  if (selection_.empty()) return;
  // Every object of the selection is changed, including members of selected groups; no undo step
  // is recorded.
  for (TMCGraphic* o : SelectedObjects()) o->Locked = value;
  SetModified(true);
}

// ---------------------------------------------------------------------------
// Alignment

void TmcDesigner::AlignSelection(int code) {
  // Groups are expanded into their objects, which are then aligned one by one; locking
  // does not hold an object back here.
  const std::vector<TMCGraphic*> list = SelectedObjects();
  // With nothing selected, no undo step is pushed.
  if (list.empty()) return;
  // The undo step is recorded before any bounds change, so one undo restores every object that
  // moved.
  RecordGeometry(list);
  // The first listed object is the reference and never moves, since the loop starts at 1; the last
  // one marks the far end when objects are spread out.
  const TMCGraphic& f = *list.front();
  const TMCGraphic& e = *list.back();
  // Values are read once before the loop, because the loop may change list.back().
  const long double fl = f.FLeft, ft = f.FTop, fw = f.FWidth, fh = f.FHeight;
  const long double el = e.FLeft, et = e.FTop;
  const size_t n = list.size();
  for (size_t k = 1; k < n; ++k) {
    TMCGraphic& x = *list[k];
    long double left = x.FLeft, top = x.FTop, width = x.FWidth, height = x.FHeight;
    switch (code) {
      case 11:
        left = fl;
        break;
      case 12:
        // Centres are matched: with f at left 10 and width 20 (centre 20) and x at left 50 and
        // width 10, left = 50 + 20 - 55 = 15, so x is centred on 20 too.
        left = left + (fl + fw / 2) - (x.FLeft + x.FWidth / 2);
        break;
      case 13:
        // Right edges are matched in the same way, by shifting left by the difference of the two
        // right edges.
        left = left + (fl + fw) - (x.FLeft + x.FWidth);
        break;
      case 14:
        // Left edges are spread evenly and the last object stays put: with n = 4, fl = 0 and el =
        // 30, objects 1 and 2 get lefts 10 and 20. Widths are not taken into account.
        if (k + 1 < n) left = fl + (el - fl) / static_cast<long double>(n - 1) * static_cast<long double>(k);
        break;
      case 21:
        top = ft;
        break;
      case 22:
        top = top + (ft + fh / 2) - (x.FTop + x.FHeight / 2);
        break;
      case 23:
        top = top + (ft + fh) - (x.FTop + x.FHeight);
        break;
      case 24:
        // Top edges are spread in the same way as case 14 spreads left edges.
        if (k + 1 < n) top = ft + (et - ft) / static_cast<long double>(n - 1) * static_cast<long double>(k);
        break;
      case 31:
        // Sizes are copied from the reference while positions stay as they are.
        width = fw;
        break;
      case 32:
        height = fh;
        break;
      case 33:
        width = fw;
        height = fh;
        break;
      // An unknown code moves nothing, but the undo step pushed above stays and the design is
      // still marked modified.
      default:
        break;
    }
    // SetObjectBounds is called only when a value really changed.
    if (left != x.FLeft || top != x.FTop || width != x.FWidth || height != x.FHeight)
      x.SetObjectBounds(left, top, width, height);
  }
  // Handles are placed again once, after every object has moved.
  ReplaceAllHandles();
  SetModified(true);
  Q_EMIT Repaint();
}

void TmcDesigner::FitSelectionToLabel() {
  if (selection_.empty()) return;
  const std::vector<TMCGraphic*> list = SelectedObjects();
  // One geometry step covers every object before each fits itself to the label.
  RecordGeometry(list);
  for (TMCGraphic* o : list) o->FitToLabel();
  ReplaceAllHandles();
  SetModified(true);
}

void TmcDesigner::CenterSelectionOnLabel() {
  if (selection_.empty()) return;
  const std::vector<TMCGraphic*> list = SelectedObjects();
  // Recorded before any object moves, so one undo puts all of them back.
  RecordGeometry(list);
  for (TMCGraphic* o : list) o->CenterOnLabel();
  ReplaceAllHandles();
  SetModified(true);
}
