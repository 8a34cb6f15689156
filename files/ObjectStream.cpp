// SPDX-License-Identifier: GPL-2.0-or-later
#include "files/ObjectStream.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "designer/MCDesigner.h"
#include "files/ObjectRecords.h"
#include "objects/MCObject.h"

namespace mc {

// A stored id of 0 means no group and stays 0. Any other stored id takes the designer's next group
// id the first time it is seen and reuses it afterwards. For example, stored ids 7, 7, 3 with
// NextGroupId at 40 give 41, 41, 42.
std::int32_t TGroupIdMap::Map(std::int32_t stored) {
  if (stored == 0) return 0;
  auto it = ids_.find(stored);
  if (it != ids_.end()) return it->second;
  const std::int32_t fresh = ++designer_.NextGroupId;
  ids_.emplace(stored, fresh);
  return fresh;
}

// Objects outside any group are not recorded, and each group's list keeps the order in which its
// objects were read.
void TGroupIdMap::NoteMember(TMCGraphic* object, std::int32_t groupId) {
  if (groupId != 0) members_[groupId].push_back(object);
}

// Unknown ids get a shared empty vector, so callers can copy the result without checking for it.
const std::vector<TMCGraphic*>& TGroupIdMap::MembersOf(std::int32_t groupId) const {
  static const std::vector<TMCGraphic*> none;
  const auto it = members_.find(groupId);
  return it == members_.end() ? none : it->second;
}

void WriteObject(TStreamWriter& w, const TMCGraphic& object) {
  w.Byte(RecordTag(object));
  WriteObjectRecord(w, object);
}

namespace {

// Writes the group and its nested groups in the order CollectDepthFirst gives, each as its id and
// its parent's id (0 when it has none). Member objects are not listed: the reader finds them
// through the group ids in the object records, which WriteAll and WriteSelection write before any
// group record.
void WriteGroupRecord(TStreamWriter& w, const TMCGroup& group) {
  std::vector<const TMCGroup*> all;
  group.CollectDepthFirst(all);
  w.Byte(kGroupTag);
  w.Int32(static_cast<std::int32_t>(all.size()));
  for (const TMCGroup* g : all) {
    w.Int32(g->Id);
    w.Int32(g->ParentGroup ? g->ParentGroup->Id : 0);
  }
}

void ReadGroupRecord(TStreamReader& r, TmcDesigner& d, TGroupIdMap& ids) {
  // Count is given 8 because each entry takes 8 bytes: two Int32 values.
  const std::int32_t n = r.Count(8);
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  pairs.reserve(static_cast<size_t>(n));
  std::unordered_map<std::int32_t, size_t> index;  // group id -> its place in the record
  index.reserve(static_cast<size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    // Both ids pass through the same map, so a parent named in this stream finds its slot in index
    // below.
    const std::int32_t id = ids.Map(r.Int32());
    const std::int32_t parent = ids.Map(r.Int32());
    if (id == 0) throw TReadError("The file is damaged: a group has no id.");
    if (!index.emplace(id, pairs.size()).second || d.Groups.FindById(id))
      throw TReadError("The file is damaged: a group appears twice.");
    if (parent == id) throw TReadError("The file is damaged: a group contains itself.");
    pairs.emplace_back(id, parent);
  }
  // Until the last line the groups are owned here, so a TReadError below frees every one of them
  // and none reaches the designer.
  std::vector<std::unique_ptr<TMCGroup>> made;
  made.reserve(pairs.size());
  for (const auto& [id, parent] : pairs) {
    auto g = std::make_unique<TMCGroup>();
    g->Id = id;
    made.push_back(std::move(g));
  }
  // Members: the objects of this stream read so far that name the group (looked up, so that
  // many group records do not each walk every object).
  for (size_t i = 0; i < made.size(); ++i) made[i]->Objects = ids.MembersOf(made[i]->Id);
  // index turns a parent id into that parent's slot in made, so the child and parent links are set
  // in both directions.
  for (size_t j = 0; j < made.size(); ++j) {
    const auto it = index.find(pairs[j].second);
    if (it == index.end()) continue;  // a parent outside this record: the group stays outermost
    made[j]->ParentGroup = made[it->second].get();
    made[it->second]->Groups.push_back(made[j].get());
  }
  // Parent chains end within the nesting limit; a chain that does not end is a cycle.
  for (const auto& g : made) {
    int depth = 0;
    for (const TMCGroup* p = g->ParentGroup; p; p = p->ParentGroup)
      if (++depth > kMaxGroupDepth)
        throw TReadError("The file is damaged: groups nest deeper than " + std::to_string(kMaxGroupDepth) +
                         " levels or contain each other.");
  }
  for (auto& g : made) d.Groups.Add(std::move(g));
}

}  // namespace

// Groups come after every object, so that when the stream is read each group record finds its
// members already noted.
void WriteAll(TStreamWriter& w, const TmcDesigner& d) {
  w.Int16(kStreamVersion);
  for (const TMCGraphic* o : d.Objects()) WriteObject(w, *o);
  for (const TMCGroup* g : d.Groups.TopLevel()) WriteGroupRecord(w, *g);
}

void WriteSelection(TStreamWriter& w, const TmcDesigner& d) {
  w.Int16(kStreamVersion);
  const std::vector<TMCGraphic*> selected = d.SelectedObjects();
  // The set only filters. Objects are still written in the designer's z-order rather than in
  // selection order.
  const std::unordered_set<const TMCGraphic*> chosen(selected.begin(), selected.end());
  for (const TMCGraphic* o : d.Objects())
    if (chosen.count(o)) WriteObject(w, *o);
  for (const TSelItem& item : d.Selection())
    if (item.Group) WriteGroupRecord(w, *item.Group);
}

bool ReadObjects(TmcDesigner& d, TStreamReader& r, bool selectRead, bool keepStoredPageIds, bool acceptNewer) {
  // Each call makes a new map, so stored group ids are renumbered separately for each stream.
  TGroupIdMap ids(d);
  const std::int16_t version = r.Int16();
  if (version > kStreamVersion && !acceptNewer) {
    // The design is marked modified even though nothing was read.
    d.SetModified(true);
    return false;
  }
  const TRecordContext context{version, &d, &ids};
  std::vector<TMCGraphic*> read;
  // finish runs both after success and before a read error is passed on, so objects read before
  // the damage are shown, and selected when selectRead is set.
  auto finish = [&] {
    if (selectRead) d.ClearSelection();
    for (TMCGraphic* o : read) {
      // A stored page id is kept only when keepStoredPageIds is set and the record carried a
      // non-zero page id.
      if (!keepStoredPageIds || o->PageId == 0) o->PageId = d.NewObjectPageId;
      o->Show();
    }
    if (selectRead) d.SelectObjects(read);
    d.SetModified(true);
  };
  try {
    while (!r.AtEnd()) {
      const std::uint8_t tag = r.Byte();
      if (tag == kGroupTag)
        ReadGroupRecord(r, d, ids);
      else if (IsRecordTag(tag)) {
        read.push_back(ReadObjectRecord(r, tag, context));
        // The object is noted right away, so any later group record in this stream finds it.
        ids.NoteMember(read.back(), read.back()->GroupId);
      }
      // any other byte is skipped on its own
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return true;
}

bool ReadObjects(TmcDesigner& d, const QByteArray& stream, bool selectRead, bool acceptNewer) {
  TStreamReader r(stream);
  // This form never keeps stored page ids.
  return ReadObjects(d, r, selectRead, false, acceptNewer);
}

void InstallObjectStreams() {
  TObjectStreams& streams = TmcDesigner::Streams();
  // A ReadObjects entry that is already set means the streams are installed, which makes repeated
  // calls harmless.
  if (streams.ReadObjects) return;
  streams.WriteSelection = [](const TmcDesigner& d) {
    QByteArray stream;
    TStreamWriter w(stream);
    WriteSelection(w, d);
    return stream;
  };
  streams.WriteAll = [](const TmcDesigner& d) {
    QByteArray stream;
    TStreamWriter w(stream);
    WriteAll(w, d);
    return stream;
  };
  streams.ReadObjects = [](TmcDesigner& d, const QByteArray& stream, bool selectRead) {
    return ReadObjects(d, stream, selectRead);
  };
}

namespace {
// Every program that reads object streams can also cut, copy and paste through them.
const bool kStreamsInstalled = (InstallObjectStreams(), true);
}  // namespace

}  // namespace mc
