// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Object records: the common header and the body of every object kind, read and written
// next to each other. Each object kind's record lives in one reader/writer pair here.
#include <memory>

#include "files/BinaryStream.h"
#include "objects/MCObjectTypes.h"

class TmcDesigner;
class TMCGraphic;

namespace mc {

class TGroupIdMap;

struct TRecordContext {
  int Version = 220;       // version word of the stream being read
  TmcDesigner* Designer = nullptr;
  TGroupIdMap* GroupIds = nullptr;  // null: stored group ids are kept
  // Image records of old streams: the stream position where the picture data ends.
  qsizetype PictureEnd = -1;
};

// The tag an object is stored under (arrows, clip art and rounded rectangles use their class's tag).
std::uint8_t RecordTag(const TMCGraphic& object);
// True when tag names a record this program reads.
bool IsRecordTag(std::uint8_t tag);

// Receives the fields of a record in order, with their names: the binary writer ignores
// the names, the dump of tessary-batch keeps them.
class TFieldWriter {
 public:
  virtual ~TFieldWriter() = default;
  virtual void Byte(const char* name, std::uint8_t v) = 0;
  virtual void Int32(const char* name, std::int32_t v) = 0;
  virtual void Colour(const char* name, std::uint32_t v) = 0;
  virtual void Ext(const char* name, long double v) = 0;
  virtual void String(const char* name, const QString& v) = 0;
  virtual void Bytes(const char* name, const QByteArray& v) = 0;  // raw bytes (pictures)
  void Bool(const char* name, bool v) { Byte(name, v ? 1 : 0); }
};

class TBinaryFieldWriter : public TFieldWriter {
 public:
  explicit TBinaryFieldWriter(TStreamWriter& w) : w_(w) {}
  void Byte(const char*, std::uint8_t v) override { w_.Byte(v); }
  void Int32(const char*, std::int32_t v) override { w_.Int32(v); }
  void Colour(const char*, std::uint32_t v) override { w_.UInt32(v); }
  void Ext(const char*, long double v) override { w_.Ext(v); }
  void String(const char*, const QString& v) override { w_.String(v); }
  void Bytes(const char*, const QByteArray& v) override { w_.Bytes(v); }

 private:
  TStreamWriter& w_;
};

// The record after the tag: common header and body.
void WriteObjectFields(TFieldWriter& w, const TMCGraphic& object);
void WriteObjectRecord(TStreamWriter& w, const TMCGraphic& object);
// Creates the object through the designer's factory and reads its record; on damaged data
// the half-read object is removed again and TReadError raised.
TMCGraphic* ReadObjectRecord(TStreamReader& r, std::uint8_t tag, const TRecordContext& context);

}  // namespace mc
