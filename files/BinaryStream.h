// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Little-endian primitive encodings of design files and object streams: int16/int32,
// bytes, 80-bit extended reals, colours and counted strings in the ANSI code page.
// The reader checks every count against the bytes that remain, so a truncated or hostile
// stream raises TReadError instead of allocating or reading past the end.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdint>
#include <stdexcept>

namespace mc {

// The longest counted string a stream holds (a text, a name, a path): 1 MB.
inline constexpr std::int32_t kMaxRecordText = 1 << 20;

class TReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TStreamWriter {
 public:
  explicit TStreamWriter(QByteArray& out) : out_(out) {}
  void Byte(std::uint8_t v) { out_.append(static_cast<char>(v)); }
  void Bool(bool v) { Byte(v ? 1 : 0); }
  void Int16(std::int16_t v);
  void Int32(std::int32_t v);
  void UInt32(std::uint32_t v) { Int32(static_cast<std::int32_t>(v)); }
  void Ext(long double v);
  void String(const QString& text);  // converted to the ANSI code page
  void RawString(const QByteArray& bytes);
  void Bytes(const QByteArray& bytes) { out_.append(bytes); }
  qsizetype Size() const { return out_.size(); }

 private:
  QByteArray& out_;
};

class TStreamReader {
 public:
  explicit TStreamReader(const QByteArray& data, qsizetype pos = 0) : data_(data), pos_(pos) {}
  std::uint8_t Byte();
  bool Bool() { return Byte() != 0; }
  std::int16_t Int16();
  std::int32_t Int32();
  std::uint32_t UInt32() { return static_cast<std::uint32_t>(Int32()); }
  long double Ext();
  QString String();
  QByteArray RawString();
  QByteArray Bytes(qsizetype count);
  // A count read from the stream, checked against what remains (each item at least itemSize bytes).
  std::int32_t Count(qsizetype itemSize = 1);
  void Skip(qsizetype count) { (void)Need(count); pos_ += count; }
  void Seek(qsizetype pos);
  qsizetype Pos() const { return pos_; }
  qsizetype Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }
  // The whole stream (for records whose length their own content tells).
  const QByteArray& Data() const { return data_; }

 private:
  const char* Need(qsizetype count);
  const QByteArray& data_;
  qsizetype pos_;
};

}  // namespace mc
