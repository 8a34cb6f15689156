// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Object streams: a version word (220) followed by kind-tagged object records and group
// records. The one form used by design files, clip files, the internal clipboard and undo.
#include <QtCore/QByteArray>
#include <map>
#include <vector>

#include "files/BinaryStream.h"

class TmcDesigner;
class TMCGraphic;

namespace mc {

constexpr std::int16_t kStreamVersion = 220;
constexpr std::uint8_t kGroupTag = 19;

// Stored group ids are not kept: each distinct stored id gets a fresh id of the designer
// on its first appearance while one stream is read; 0 stays 0.
class TGroupIdMap {
 public:
  explicit TGroupIdMap(TmcDesigner& designer) : designer_(designer) {}
  std::int32_t Map(std::int32_t stored);
  // The objects read so far from this stream, by the (mapped) group they name.
  void NoteMember(TMCGraphic* object, std::int32_t groupId);
  const std::vector<TMCGraphic*>& MembersOf(std::int32_t groupId) const;

 private:
  TmcDesigner& designer_;
  std::map<std::int32_t, std::int32_t> ids_;
  std::map<std::int32_t, std::vector<TMCGraphic*>> members_;
};

// Writes one object: its kind byte and its record.
void WriteObject(TStreamWriter& w, const TMCGraphic& object);
// Version word, every object in z-order, a group record per outermost group.
void WriteAll(TStreamWriter& w, const TmcDesigner& designer);
// Version word, the selected objects in z-order, a group record per selected group.
void WriteSelection(TStreamWriter& w, const TmcDesigner& designer);

// Reads a whole stream from r's position to its end into the designer. Answers false when
// the user refused a newer stream version. Raises TReadError on damaged data (objects read
// so far stay in the design).
// Every object read gets the designer's NewObjectPageId, unless keepStoredPageIds and its
// record carried a page id of its own (a design file read again).
bool ReadObjects(TmcDesigner& designer, TStreamReader& r, bool selectRead, bool keepStoredPageIds = false,
                 bool acceptNewer = false);
bool ReadObjects(TmcDesigner& designer, const QByteArray& stream, bool selectRead, bool acceptNewer = false);

// Lets every designer write and read object streams for its clipboard (done once when the
// program starts; calling it again does nothing).
void InstallObjectStreams();

}  // namespace mc
