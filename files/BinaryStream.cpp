// SPDX-License-Identifier: GPL-2.0-or-later
#include "files/BinaryStream.h"

#include <QtCore/QtEndian>

#include "base/CodePage.h"
#include "base/Extended.h"

namespace mc {

// The bytes are written little-endian whatever the host's byte order is.
void TStreamWriter::Int16(std::int16_t v) {
  char b[2];
  qToLittleEndian<std::int16_t>(v, b);
  out_.append(b, 2);
}

void TStreamWriter::Int32(std::int32_t v) {
  char b[4];
  qToLittleEndian<std::int32_t>(v, b);
  out_.append(b, 4);
}

// Exactly the 10 bytes of the 80-bit extended encoding, with no length prefix.
void TStreamWriter::Ext(long double v) {
  const ExtendedBytes b = ExtendedToBytes(v);
  out_.append(reinterpret_cast<const char*>(b.data()), 10);
}

// The int32 byte count is followed by the bytes, with no terminator; for String the count is taken
// after conversion to the ANSI code page.
void TStreamWriter::RawString(const QByteArray& bytes) {
  Int32(static_cast<std::int32_t>(bytes.size()));
  out_.append(bytes);
}

void TStreamWriter::String(const QString& text) { RawString(ToAnsi(text)); }

// Only checks and returns the read position; each caller advances pos_ itself afterwards. A
// negative count is also refused.
const char* TStreamReader::Need(qsizetype count) {
  if (count < 0 || count > Remaining())
    throw TReadError("The file is damaged: it ends unexpectedly at byte " + std::to_string(pos_) + ".");
  return data_.constData() + pos_;
}

std::uint8_t TStreamReader::Byte() {
  const char* p = Need(1);
  ++pos_;
  return static_cast<std::uint8_t>(*p);
}

std::int16_t TStreamReader::Int16() {
  const char* p = Need(2);
  pos_ += 2;
  return qFromLittleEndian<std::int16_t>(p);
}

std::int32_t TStreamReader::Int32() {
  const char* p = Need(4);
  pos_ += 4;
  return qFromLittleEndian<std::int32_t>(p);
}

long double TStreamReader::Ext() {
  const char* p = Need(10);
  pos_ += 10;
  return ExtendedFromBytes(reinterpret_cast<const std::uint8_t*>(p));
}

// The check divides Remaining by itemSize instead of multiplying n, which cannot overflow.
// Example: with 25 bytes left and itemSize 10, at most 2 items fit, so a count of 3 throws.
// itemSize 0 checks only for a negative n. pos_ - 4 reports where the count itself began.
std::int32_t TStreamReader::Count(qsizetype itemSize) {
  const std::int32_t n = Int32();
  if (n < 0 || (itemSize > 0 && static_cast<qsizetype>(n) > Remaining() / itemSize))
    throw TReadError("The file is damaged: a count of " + std::to_string(n) + " at byte " +
                     std::to_string(pos_ - 4) + " exceeds the data that follows.");
  return n;
}

// Count(1) already ensures the bytes are present; the length cap is checked before any copy is
// made.
QByteArray TStreamReader::RawString() {
  const std::int32_t n = Count(1);
  // No text of a design is longer (a caption of 100 MB took a minute and a gigabyte to print).
  if (n > kMaxRecordText)
    throw TReadError("The file is damaged: a text of " + std::to_string(n) + " bytes at byte " +
                     std::to_string(pos_ - 4) + " is longer than the " + std::to_string(kMaxRecordText >> 20) +
                     " MB a text may hold.");
  const char* p = Need(n);
  pos_ += n;
  return QByteArray(p, n);
}

QString TStreamReader::String() { return FromAnsi(RawString()); }

QByteArray TStreamReader::Bytes(qsizetype count) {
  const char* p = Need(count);
  pos_ += count;
  return QByteArray(p, count);
}

// A position equal to the size is accepted and leaves the reader at its end.
void TStreamReader::Seek(qsizetype pos) {
  if (pos < 0 || pos > data_.size()) throw TReadError("The file is damaged: a position lies outside the file.");
  pos_ = pos;
}

}  // namespace mc
