// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "files/BinaryStream.h"

using namespace mc;

// Each value is written and then read back in the same order. The byte checks fix the
// little-endian layout: 220 is 0x00DC, stored as DC 00, and -2 is stored as FE FF FF FF in two's
// complement.
TEST(BinaryStream, PrimitivesRoundTripLittleEndian) {
  QByteArray bytes;
  TStreamWriter w(bytes);
  w.Int16(220);
  w.Int32(-2);
  w.Byte(7);
  w.Ext(98.75L);
  w.String(QStringLiteral("주소"));
  w.String(QString());
  EXPECT_EQ(bytes.left(2), QByteArray("\xDC\x00", 2));
  EXPECT_EQ(bytes.mid(2, 4), QByteArray("\xFE\xFF\xFF\xFF", 4));
  // Int16, Int32 and Byte take 2 + 4 + 1 = 7 bytes, and Ext takes the next ten, so the string's
  // length prefix starts at 17. The prefix counts encoded bytes, not characters.
  EXPECT_EQ(bytes.mid(17, 4), QByteArray("\x04\x00\x00\x00", 4));  // CP949: two bytes a syllable
  TStreamReader r(bytes);
  EXPECT_EQ(r.Int16(), 220);
  EXPECT_EQ(r.Int32(), -2);
  EXPECT_EQ(r.Byte(), 7);
  EXPECT_EQ(r.Ext(), 98.75L);
  EXPECT_EQ(r.String(), QStringLiteral("주소"));
  EXPECT_EQ(r.String(), QString());
  // Once all six values are read, the reader must report its end, and one more read must throw
  // rather than return a default.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_THROW(r.Byte(), TReadError);
}

// In each case the length field is negative, or promises more bytes than follow, or is itself cut
// short; String must throw TReadError for every one.
TEST(BinaryStream, HostileCountsAreRefusedWithoutAllocating) {
  const struct {
    QByteArray bytes;
  } cases[] = {
      {QByteArray("\xFF\xFF\xFF\x7F" "abc", 7)},  // 2 GiB string
      {QByteArray("\xFF\xFF\xFF\xFF", 4)},          // negative length
      {QByteArray("\x05\x00\x00\x00" "abcd", 8)},   // one byte short
      {QByteArray("\x05\x00", 2)},                  // the length itself cut
  };
  for (const auto& c : cases) {
    TStreamReader r(c.bytes);
    // The hex dump in the failure message shows which input was accepted.
    EXPECT_THROW(r.String(), TReadError) << c.bytes.toHex().toStdString();
  }
  // The four-byte prefix promises 16 entries, but only eight bytes follow it.
  QByteArray counts("\x10\x00\x00\x00" "12345678", 12);
  TStreamReader r(counts);
  EXPECT_THROW(r.Count(8), TReadError);  // 16 pairs promised, one present
}
