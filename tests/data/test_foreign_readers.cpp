// The readers of foreign data files: each kind from a small file written here, and damaged
// files that must be refused with a message naming the file (and the row where known).
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFile>

#include <QtCore/QtEndian>
extern "C" {
#include <paradox.h>
}

#include "base/CodePage.h"
#include "foreign/ForeignData.h"
#include "support/DataFixtures.h"
#include "support/DataSupport.h"

using namespace mc;

namespace {

// Pulls rows from the table's reader until Next returns false, passing the same buffer each time
// and appending it after each success. Errors the reader raises are not caught here, so they reach
// ReadError.
QList<QVariantList> ReadAll(TmcForeignFile& file, const QString& table) {
  QList<QVariantList> rows;
  auto reader = file.Rows(table);
  QVariantList values;
  while (reader->Next(values)) rows << values;
  return rows;
}

// Keeps the fields' order, so the tests compare whole header lists, order included.
QStringList Names(const QList<TmcFieldDef>& fields) {
  QStringList n;
  for (const TmcFieldDef& f : fields) n << f.Name;
  return n;
}

// The text of the error reading a whole file raises (empty when none).
QString ReadError(const std::function<std::unique_ptr<TmcForeignFile>()>& open) {
  // Every table is read to its end, so errors raised while rows are read are caught as well as
  // those raised when the file is opened. Only TDatabaseError is caught; any other exception
  // leaves the test.
  try {
    auto file = open();
    for (const QString& t : file->TableNames()) ReadAll(*file, t);
  } catch (const TDatabaseError& e) {
    return e.Text();
  }
  return QString();
}

// A failed ASSERT_TRUE returns from this helper, not from the test. The QFile closes when it goes
// out of scope, so the bytes are on disk before a caller reopens the path.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The result of open is not checked; a file that cannot be opened yields an empty array.
QByteArray Read(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

}  // namespace

// --- CSV --------------------------------------------------------------------------

TEST(CsvReader, QuotedValuesLineBreaksAndUtf8WithBom) {
  // The rows hold a UTF-8 BOM, a doubled quote inside a quoted value, a CR LF inside quotes, a
  // UTF-8 row ending in an empty value, a blank line, and a quoted comma.
  const QByteArray bytes =
      "\xEF\xBB\xBFName,Address,Note\r\n"
      "\"Kim \"\"Jay\"\"\",\"Seoul\r\nGangnam\",x\r\n"
      "\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99,Busan,\r\n"
      "\r\n"
      "Lee,,\"a,b\"\r\n";
  // The table name is the file name with its dot turned into '#'.
  auto file = OpenCsvBytes(bytes, "people.csv");
  EXPECT_EQ(file->TableNames(), QStringList{"people#csv"});
  EXPECT_EQ(Names(file->Fields("people#csv")), QStringList({"Name", "Address", "Note"}));
  const auto rows = ReadAll(*file, "people#csv");
  // Three records, not four: the blank line gives no record.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0][0].toString(), "Kim \"Jay\"");
  EXPECT_EQ(rows[0][1].toString(), "Seoul\r\nGangnam");
  EXPECT_EQ(rows[1][0].toString(), QString::fromUtf8("홍길동"));
  // An empty value at the end of a row reads as null, not as an empty string.
  EXPECT_TRUE(rows[1][2].isNull());
  EXPECT_TRUE(rows[2][1].isNull());
  EXPECT_EQ(rows[2][2].toString(), "a,b");
  // The count agrees with the rows actually read.
  EXPECT_EQ(file->RecordCount("people#csv"), 3);
}

TEST(CsvReader, SeparatorAndCodePageAreDetected) {
  struct TCase {
    QByteArray bytes;
    QStringList firstRow;
  };
  // ToAnsi goes through the ANSI code page; the next line checks that this is the two-byte Korean
  // one, so the first case holds non-UTF-8 bytes.
  const QByteArray korean = ToAnsi(QString::fromUtf8("김철수"));
  ASSERT_EQ(korean.size(), 6);  // CP949: two bytes a syllable
  // Each case holds a header and one data row. In the last case the only semicolon sits inside
  // quotes, so the comma must still be taken as the separator.
  const TCase cases[] = {
      {"Name;City\n" + korean + ";Seoul\n", {QString::fromUtf8("김철수"), "Seoul"}},        // CP949, semicolons
      {"Name\tCity\nKim\t\"Seoul, Korea\"\n", {"Kim", "Seoul, Korea"}},                      // tabs
      {"Name,City\n\xEC\x84\x9C,Seoul", {QString::fromUtf8("서"), "Seoul"}},                // UTF-8 without BOM, no last line end
      {"\"Na;me\",City\rKim,Seoul\r", {"Kim", "Seoul"}},                                     // CR line ends; ";" quoted
  };
  for (const TCase& c : cases) {
    auto file = OpenCsvBytes(c.bytes, "t.csv");
    const auto rows = ReadAll(*file, "t#csv");
    ASSERT_EQ(rows.size(), 1) << c.bytes.toStdString();
    EXPECT_EQ(rows[0][0].toString(), c.firstRow[0]) << c.bytes.toStdString();
    EXPECT_EQ(rows[0][1].toString(), c.firstRow[1]) << c.bytes.toStdString();
    // The header splits into two names in every case, so the separator found also applies to the
    // header.
    EXPECT_EQ(file->Fields("t#csv").size(), 2);
  }
}

// Each damaged input must be refused with a message that starts with the file name and, where the
// reader knows it, the row.
TEST(CsvReader, DamageIsRefusedNamingFileAndRow) {
  struct TCase {
    QByteArray bytes;
    const char* expected;
  };
  // Gives "f0,f1,…,f299," as one line. Its trailing comma is no value, by the rule shown below, so
  // the header names exactly 300 fields.
  QByteArray manyFields;
  for (int i = 0; i < 300; ++i) manyFields += "f" + QByteArray::number(i) + ",";
  const TCase cases[] = {
      {"Name,City\nKim,Seoul\nLee,\"Busan\nPark,Daegu\n", "bad.csv, row 3: a quoted value that begins on line 3 has no closing quote"},
      {"Name,City\nKim,Seoul,Extra\n", "bad.csv, row 2: the row has 3 values; the header names 2 fields"},
      {"", "bad.csv: the file holds no header row"},
      {"\r\n\r\n", "bad.csv: the file holds no header row"},
      {manyFields + "\n", "bad.csv, row 1: the header names 300 fields"},
      {"\xFF\xFEN", "bad.csv, line 1: the file ends inside a character"},  // UTF-16 of an odd byte count
  };
  for (const TCase& c : cases) {
    // The path has folders, yet the expected messages start with "bad.csv", so only the file name
    // is reported. startsWith allows more text after the given part.
    const QString error = ReadError([&] { return OpenCsvBytes(c.bytes, "/some/where/bad.csv"); });
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.expected))) << c.expected << " / " << error.toStdString();
  }
  // Short rows are padded; an empty separator at the end of a row is no value.
  auto file = OpenCsvBytes("A,B,C\n1\n2,3,4,\n", "ok.csv");
  // "1" is padded to three values with nulls. "2,3,4," keeps three values, because the final
  // separator adds none, so it is not refused as a row that is too long.
  const auto rows = ReadAll(*file, "ok#csv");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_TRUE(rows[0][2].isNull());
  EXPECT_EQ(rows[1][2].toString(), "4");
}

TEST(CsvReader, FieldNamesAreMadeUniqueAndBracketFree) {
  // Tracing the expected list: the empty second name becomes "F2" after its position. "name"
  // clashes with "Name" when case is ignored and gets 1. The later "Name" gets 2. Square brackets
  // become parentheses.
  auto file = OpenCsvBytes("Name,,name,[Zip],Name\n", "n.csv");
  EXPECT_EQ(Names(file->Fields("n#csv")), QStringList({"Name", "F2", "name1", "(Zip)", "Name2"}));
}

// --- dBase ------------------------------------------------------------------------

class DbfReader : public ::testing::Test {
 protected:
  // Members are set up in declaration order, so temp exists before path is built from it. Swapping
  // these two lines would build the path from a folder not yet made.
  test::TTempFolder temp;
  QString path = temp.File("people.dbf");
  // Writes five fields of the types C, N (without and with decimals), D and L, and three records.
  // The final {1} marks the record at index 1 ("Deleted") as deleted.
  void SetUp() override {
    const QList<test::TDbfFieldSpec> fields = {
        {"NAME", 'C', 20, 0}, {"AGE", 'N', 3, 0}, {"RATE", 'N', 8, 2}, {"BIRTH", 'D', 8, 0}, {"VIP", 'L', 1, 0}};
    const QList<QList<QByteArray>> records = {
        {ToAnsi(QString::fromUtf8("홍길동")), "42", "1.50", "19810315", "T"},
        {"Deleted", "1", "0", "20000101", "F"},
        {"Lee", "", "", "", "?"},
    };
    ASSERT_TRUE(test::WriteDbf(path, "LDID/78", fields, records, {1}));
  }
};

TEST_F(DbfReader, FieldTypesCodePageAndDeletedRecords) {
  auto file = OpenDbfFile(path);
  EXPECT_EQ(file->TableNames(), QStringList{"people"});
  const auto fields = file->Fields("people");
  EXPECT_EQ(Names(fields), QStringList({"NAME", "AGE", "RATE", "BIRTH", "VIP"}));
  // Tracing the types: C becomes a wide string that keeps its width of 20. N with 0 decimals
  // becomes an integer, and N with 2 becomes a float. D becomes a date and L a boolean.
  EXPECT_EQ(fields[0].Type, TmcFieldType::ftWideString);
  EXPECT_EQ(fields[0].Size, 20);
  EXPECT_EQ(fields[1].Type, TmcFieldType::ftInteger);
  EXPECT_EQ(fields[2].Type, TmcFieldType::ftFloat);
  EXPECT_EQ(fields[3].Type, TmcFieldType::ftDate);
  EXPECT_EQ(fields[4].Type, TmcFieldType::ftBoolean);
  // Two, not three: the deleted record is left out of the count as well as the rows.
  EXPECT_EQ(file->RecordCount("people"), 2);
  const auto rows = ReadAll(*file, "people");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][0].toString(), QString::fromUtf8("홍길동"));
  EXPECT_EQ(rows[0][1].toLongLong(), 42);
  EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 1.5);
  // The D value "19810315" is read as year, month and day.
  EXPECT_EQ(rows[0][3].toDateTime().date(), QDate(1981, 3, 15));
  EXPECT_EQ(rows[0][4].toBool(), true);
  EXPECT_EQ(rows[1][0].toString(), "Lee");
  // Lee's blank number and date fields and the "?" logical value all read as null.
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(rows[1][i].isNull()) << i;
}

TEST_F(DbfReader, DamagedHeadersAreRefused) {
  // good is read once. Each damage lambda takes its bytes by value, so every case starts from the
  // undamaged table.
  const QByteArray good = Read(path);
  struct TCase {
    std::function<QByteArray(QByteArray)> damage;
    const char* expected;
  };
  // Writes v as four little-endian bytes at offset at of a copy, and returns the copy.
  auto le32 = [](QByteArray b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
  };
  // Bytes 4 to 7 hold the record count, set here to 2^31. The fields take 40 bytes a record, so
  // cutting 20 bytes leaves the third record incomplete. A 20-byte file is shorter than the
  // 32-byte header. Bytes 8 and 9 give a header length of 0x7FFF = 32767. Bytes 10 and 11 give a
  // record length of 2. A first byte of 0x04 is not accepted as a version.
  const TCase cases[] = {
      {[&](QByteArray b) { return le32(b, 4, 0x80000000u); }, "the header claims 2147483648 records"},
      {[&](QByteArray b) { return b.left(b.size() - 20); }, "the header claims 3 records but the file holds only 2"},
      {[&](QByteArray b) { return b.left(20); }, "the file is too short"},
      {[&](QByteArray b) {
         b[8] = '\xFF';
         b[9] = '\x7F';
         return b;
       },
       "the header length 32767 does not fit the file"},
      {[&](QByteArray b) {
         b[10] = 2;
         b[11] = 0;
         return b;
       },
       "the fields need"},
      {[&](QByteArray b) {
         b[0] = 0x04;
         return b;
       },
       "the file is not a dBase III"},
  };
  for (const TCase& c : cases) {
    Write(path, c.damage(good));
    const QString error = ReadError([&] { return OpenDbfFile(path); });
    // Only the file name leads the message; the temp folder's path is not included.
    EXPECT_TRUE(error.startsWith("people.dbf: ")) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << error.toStdString();
  }
}

// Memo fields keep their text in a memo file beside the table, in three layouts: dBase III
// (512-byte blocks ended by 0x1A), dBase IV (a block header with the length) and FoxPro
// (big-endian block size, type and length).
namespace {

// Four-byte encodings of v, used to build memo block headers in little-endian (dBase IV) or
// big-endian (FoxPro) form.
QByteArray Le32(quint32 v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}
QByteArray Be32(quint32 v) {
  QByteArray b(4, '\0');
  qToBigEndian(v, b.data());
  return b;
}

// name labels the failures, suffix is the memo file's extension, and build returns the memo file's
// bytes while appending one pointer for each text.
struct TMemoLayout {
  const char* name;
  const char* suffix;
  QByteArray (*build)(const QList<QByteArray>& texts, QList<QByteArray>& pointers);
};

// The first 512-byte block is left as a zeroed header. Each text starts a new block, and its
// pointer is the block number, right-justified in ten characters like a dBase numeric field. For
// example, the 25-byte Korean text plus two 0x1A bytes fits in block 1. The 1503-byte text then
// starts at block 2 and fills blocks 2 to 4.
QByteArray DbaseIII(const QList<QByteArray>& texts, QList<QByteArray>& pointers) {
  QByteArray file(512, '\0');
  for (const QByteArray& t : texts) {
    pointers << QByteArray::number(file.size() / 512).rightJustified(10, ' ');
    QByteArray block = t + "\x1A\x1A";
    // The outer % 512 adds no padding when the block is already a whole number of 512 bytes,
    // instead of a whole empty block.
    block.append(QByteArray((512 - block.size() % 512) % 512, '\0'));
    file += block;
  }
  return file;
}

// Each block starts with FF FF 08 00 and a length that counts those 8 header bytes. For "first"
// that length is 13, and the text begins 8 bytes into the block.
QByteArray DbaseIV(const QList<QByteArray>& texts, QList<QByteArray>& pointers) {
  QByteArray file(512, '\0');
  file[20] = 0;  // block size 512, little-endian at byte 20
  file[21] = 2;
  for (const QByteArray& t : texts) {
    pointers << QByteArray::number(file.size() / 512).rightJustified(10, ' ');
    QByteArray block = QByteArray("\xFF\xFF\x08\x00", 4) + Le32(t.size() + 8) + t;
    block.append(QByteArray((512 - block.size() % 512) % 512, '\0'));
    file += block;
  }
  return file;
}

// Pointers count 64-byte blocks, so the first text after the 512-byte header is block 8. Each
// block holds type 1 and the text's length, both big-endian. Unlike dBase IV, the length leaves
// out the 8 header bytes.
QByteArray FoxPro(const QList<QByteArray>& texts, QList<QByteArray>& pointers) {
  QByteArray file(512, '\0');
  file[6] = 0;  // block size 64, big-endian at byte 6
  file[7] = 64;
  for (const QByteArray& t : texts) {
    pointers << QByteArray::number(file.size() / 64).rightJustified(10, ' ');
    QByteArray block = Be32(1) + Be32(t.size()) + t;
    block.append(QByteArray((64 - block.size() % 64) % 64, '\0'));
    file += block;
  }
  return file;
}

}  // namespace

TEST(DbfMemos, TextComesFromTheMemoFileOfEachLayout) {
  const QByteArray korean = ToAnsi(QString::fromUtf8("서울시 강남구\r\n테헤란로 1"));
  // 1503 bytes: three blocks in dBase III and dBase IV, and twenty-four in FoxPro.
  const QByteArray longText = QByteArray(1500, 'x') + "end";  // spans several blocks
  const TMemoLayout layouts[] = {
      {"dBase III", ".dbt", DbaseIII}, {"dBase IV", ".dbt", DbaseIV}, {"FoxPro", ".fpt", FoxPro}};
  for (const TMemoLayout& layout : layouts) {
    // Names the layout in any failure the loop reports, since all three layouts share the same
    // expectations.
    SCOPED_TRACE(layout.name);
    // A new folder for each layout, so a memo file written for an earlier layout cannot be found.
    test::TTempFolder temp;
    const QString path = temp.File("notes.dbf");
    QList<QByteArray> pointers;
    // The memo file takes the table's base name with the layout's suffix, beside notes.dbf.
    Write(temp.File(QString("notes") + layout.suffix), layout.build({korean, longText}, pointers));
    // Park's pointer is ten blanks, meaning no memo, and it must read as null.
    ASSERT_TRUE(test::WriteDbf(path, "LDID/78", {{"NAME", 'C', 10, 0}, {"NOTE", 'M', 10, 0}},
                               {{"Kim", pointers[0]}, {"Lee", pointers[1]}, {"Park", "          "}}));
    auto file = OpenDbfFile(path);
    EXPECT_EQ(file->Fields("notes")[1].Type, TmcFieldType::ftMemo);
    const auto rows = ReadAll(*file, "notes");
    ASSERT_EQ(rows.size(), 3);
    // The memo bytes go through the same code page as character fields, so the CP949 text comes
    // back as the Korean string with its CR LF kept.
    EXPECT_EQ(rows[0][1].toString(), QString::fromUtf8("서울시 강남구\r\n테헤란로 1"));
    EXPECT_EQ(rows[1][1].toString(), QString::fromLatin1(longText));
    EXPECT_TRUE(rows[2][1].isNull());
  }
}

TEST(DbfMemos, MissingOrDamagedMemoFilesAreRefusedNamingTheRow) {
  test::TTempFolder temp;
  const QString path = temp.File("notes.dbf");
  QList<QByteArray> pointers;
  // The memo bytes are only built here. They are not written until after the first check, so the
  // first read finds no memo file.
  const QByteArray memo = DbaseIV({"first", "second"}, pointers);
  // Rows 3 and 4 hold a block past the file's end and a pointer with letters. Reading stops at the
  // first refusal, so row 4 is reached only in the last check of the test.
  ASSERT_TRUE(test::WriteDbf(path, "LDID/78", {{"NOTE", 'M', 10, 0}},
                             {{pointers[0]}, {pointers[1]}, {"      9999"}, {"     12abc"}}));
  // No memo file: the text is not silently dropped.
  QString error = ReadError([&] { return OpenDbfFile(path); });
  // Row 1 is the first record whose memo is needed, so the missing file is reported there. The
  // message also names the file it looked for.
  EXPECT_TRUE(error.startsWith("notes.dbf, row 1: ")) << error.toStdString();
  EXPECT_TRUE(error.contains("notes.dbt")) << error.toStdString();
  struct TCase {
    QByteArray bytes;
    const char* expected;
  };
  QByteArray lying = memo;
  // Bytes 516 to 519 are the first block's length field, just after FF FF 08 00. 0x7FFFFFF0 is
  // 2147483632. Less the 8 header bytes, that gives the 2147483624 bytes the expected message
  // reports, starting at byte 520.
  lying.replace(512 + 4, 4, Le32(0x7FFFFFF0));  // the first memo claims 2 GB
  // With the whole file, rows 1 and 2 read and row 3 fails. Keeping 518 bytes leaves block 1 six
  // bytes, too few for its 8-byte header. Keeping 522 bytes holds the header but only 2 of the 5
  // bytes of "first".
  const TCase cases[] = {
      {memo, "row 3: the memo block 9999 lies outside the memo file notes.dbt"},
      {memo.left(512 + 6), "row 1: the memo block 1 of the memo file notes.dbt is damaged"},
      {memo.left(512 + 10), "row 1: the memo at byte 520 (5 bytes) lies outside"},
      {lying, "row 1: the memo at byte 520 (2147483624 bytes) lies outside the memo file notes.dbt"},
  };
  for (const TCase& c : cases) {
    // The same memo file is replaced for each case, and the table is left unchanged.
    Write(temp.File("notes.dbt"), c.bytes);
    error = ReadError([&] { return OpenDbfFile(path); });
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << error.toStdString();
  }
  // A pointer that is not a number.
  Write(temp.File("notes.dbt"), memo);
  // The table is rewritten with one row, so the letters are reached at row 1. The message quotes
  // the pointer without its leading blanks.
  ASSERT_TRUE(test::WriteDbf(path, "LDID/78", {{"NOTE", 'M', 10, 0}}, {{"     12abc"}}));
  error = ReadError([&] { return OpenDbfFile(path); });
  EXPECT_TRUE(error.contains("the memo pointer \"12abc\" of the field NOTE is damaged")) << error.toStdString();
}

// A Paradox table with a memo field: short memos live in the record, longer ones in the .mb
// file as a blob of their own (block type 2) or suballocated in a shared block (type 3).
namespace {

const int kMemoLen = 20;  // 10 leading bytes of the text, then offset, length, modification

// Copies at most the first 10 bytes of the text; a shorter text leaves the rest zero. It then
// writes the offset, the full length and a modification number of 1, all little-endian.
QByteArray MemoField(const QByteArray& text, quint32 offset) {
  QByteArray f(kMemoLen, '\0');
  f.replace(0, qMin<int>(text.size(), 10), text.left(10));
  qToLittleEndian(offset, f.data() + 10);
  qToLittleEndian<quint32>(text.size(), f.data() + 14);
  qToLittleEndian<quint16>(1, f.data() + 18);
  return f;
}

// Each call replaces the table with a new one. Its records are named "N1", "N2" and so on, and
// each carries one prebuilt 20-byte memo field.
bool WriteParadoxMemos(const QString& path, const QList<QByteArray>& memoFields) {
  QFile::remove(path);
  pxdoc_t* doc = PX_new();
  if (!doc) return false;
  // The field array comes from the document's own allocator and is handed to PX_create_file.
  auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, 2 * sizeof(pxfield_t), "fields"));
  fields[0] = {PX_strdup(doc, "Name"), pxfAlpha, 10, 0};
  fields[1] = {PX_strdup(doc, "Note"), pxfMemoBLOb, kMemoLen, 0};
  // On failure the document is deleted before returning, so the caller can simply fail its
  // assertion.
  if (PX_create_file(doc, fields, 2, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) < 0) {
    PX_delete(doc);
    return false;
  }
  // The code page is set as a float, as PX_set_value takes one, so the reader decodes the memos as
  // CP949.
  PX_set_value(doc, "codepage", 949.0f);
  for (int r = 0; r < memoFields.size(); ++r) {
    // A record is the 10-byte name followed by the 20-byte memo field.
    QByteArray data(10 + kMemoLen, '\0');
    QByteArray name = "N" + QByteArray::number(r + 1);
    PX_put_data_alpha(doc, data.data(), 10, name.data());
    // The memo field is copied in as raw bytes rather than through a put function, so its offset
    // and length bytes land exactly as MemoField built them.
    data.replace(10, kMemoLen, memoFields[r]);
    PX_put_record(doc, data.data());
  }
  PX_close(doc);
  PX_delete(doc);
  return true;
}

}  // namespace

TEST(ParadoxMemos, InRecordSingleAndSuballocatedBlobs) {
  test::TTempFolder temp;
  const QByteArray shortText = "short";
  const QByteArray single = ToAnsi(QString::fromUtf8("한 블록을 다 쓰는 긴 메모입니다. ")).repeated(20);
  const QByteArray small1 = "a suballocated memo";
  const QByteArray small2 = "and its neighbour, 32 bytes long";
  ASSERT_EQ(small2.size(), 32);
  // The .mb: a header block, a single blob at 4096, a block of small blobs at 8192.
  QByteArray mb(4096, '\0');
  // The single blob's block has a 9-byte header: type 2, two bytes of 1, the text's length
  // little-endian, and two more bytes of 1. The text follows, and the block is padded to 4096.
  QByteArray blob = QByteArray(1, '\x02') + QByteArray(2, '\x01') + Le32(single.size()) + QByteArray(2, '\x01') + single;
  blob.append(QByteArray(4096 - blob.size(), '\0'));
  mb += blob;
  QByteArray sub(4096, '\0');
  // Type 3 marks the block as holding suballocated blobs.
  sub[0] = 3;
  // The entries table starts at byte 12 and holds 64 entries of 5 bytes, ending at byte 332. (12 +
  // 320 + 15) / 16 rounds up to 21, so the first text sits at byte 336. The second sits two
  // 16-byte units later, at unit 23.
  const int data1 = (12 + 64 * 5 + 15) / 16, data2 = data1 + 2;
  // Each entry gives the data's start in 16-byte units, then 2, 1 and 0, then the length mod 16.
  // Both texts take two units: small1 is 19 bytes, giving 3, and small2 is 32 bytes, giving 0.
  const uchar entries[2][5] = {{uchar(data1), 2, 1, 0, uchar(small1.size() % 16)}, {uchar(data2), 2, 1, 0, 0}};
  memcpy(sub.data() + 12, entries, sizeof entries);
  sub.replace(data1 * 16, small1.size(), small1);
  sub.replace(data2 * 16, small2.size(), small2);
  mb += sub;
  Write(temp.File("memo.mb"), mb);
  const QString path = temp.File("memo.db");
  // The offsets name where each text is. Offset 0 marks text kept in the record. A low byte of
  // 0xFF marks the single blob at 4096. Low bytes 0 and 1 pick the two entries of the block at
  // 8192. The all-zero fifth field marks no memo.
  ASSERT_TRUE(WriteParadoxMemos(path, {MemoField(shortText, 0), MemoField(single, 4096 | 0xFF),
                                       MemoField(small1, 8192), MemoField(small2, 8192 | 1),
                                       QByteArray(kMemoLen, '\0')}));
  auto file = OpenParadoxFile(path);
  EXPECT_EQ(file->Fields("memo")[1].Type, TmcFieldType::ftMemo);
  const auto rows = ReadAll(*file, "memo");
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0][1].toString(), "short");
  // The long memo comes from the .mb and is decoded with the table's code page 949.
  EXPECT_EQ(rows[1][1].toString(), QString::fromUtf8("한 블록을 다 쓰는 긴 메모입니다. ").repeated(20));
  EXPECT_EQ(rows[2][1].toString(), QString::fromLatin1(small1));
  EXPECT_EQ(rows[3][1].toString(), QString::fromLatin1(small2));
  // A memo field of all zeros reads as null.
  EXPECT_TRUE(rows[4][1].isNull());

  // Damage: a pointer past the end, a length the blob header does not state, a pointer
  // index past the 64 entries, and no memo file at all.
  struct TCase {
    QByteArray field;
    const char* expected;
  };
  // Byte 65536 lies past the 12288-byte .mb. A length one byte longer than the blob header states
  // is refused. Index 64 lies past entries 0 to 63, giving pointer 8192 + 64 = 8256.
  const TCase cases[] = {
      {MemoField(single, 65536 | 0xFF), "row 1: the memo at byte 65536"},
      {MemoField(single + "x", 4096 | 0xFF), "row 1: the blob at byte 4096 of the memo file memo.mb is damaged"},
      {MemoField(small1, 8192 | 64), "row 1: the blob pointer 8256 of the memo file memo.mb is damaged"},
  };
  for (const TCase& c : cases) {
    // Each case writes a table of one row, so every message names row 1. The .mb written above
    // stays in place.
    ASSERT_TRUE(WriteParadoxMemos(path, {c.field}));
    const QString error = ReadError([&] { return OpenParadoxFile(path); });
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << error.toStdString();
  }
  // With the .mb gone, the table's memo that lives outside the record cannot be read. The message
  // names the memo file expected beside memo.db.
  QFile::remove(temp.File("memo.mb"));
  ASSERT_TRUE(WriteParadoxMemos(path, {MemoField(single, 4096 | 0xFF)}));
  const QString error = ReadError([&] { return OpenParadoxFile(path); });
  EXPECT_TRUE(error.startsWith("memo.db, row 1: the field Note keeps its text in a memo file (memo.mb)"))
      << error.toStdString();
}

// --- Excel 2007 -------------------------------------------------------------------

TEST(XlsxReader, SharedAndInlineStringsNumbersDatesAndEmptyCells) {
  test::TTempFolder temp;
  const QString path = temp.File("book.xlsx");
  // WriteXlsx takes typed cells: s for shared strings, i for inline strings, n for numbers, d for
  // date serials and b for booleans. An empty string is an empty cell and {} an empty row. The
  // second sheet has no rows.
  ASSERT_TRUE(test::WriteXlsx(path, {{"People",
                                      {{"s:Name", "s:Age", "s:Birth", "i:Note", "s:Member"},
                                       {"s:홍길동", "n:42", "d:29660", "i:first <one>", "b:1"},
                                       {},
                                       {"i:Kim", "", "d:45000.5", "", "b:0"},
                                       {"s:Name", "n:7.25", "", "i:x", ""}}},
                                     {"Empty", {}}}));
  // The reader is picked by kind, not by extension, and the xlsx content is still read.
  auto file = OpenForeignFile(path, TDataReader::drExcel);  // a zip read as "xls"
  // Each sheet name gains a "$" to become a table name.
  EXPECT_EQ(file->TableNames(), QStringList({"People$", "Empty$"}));
  const auto fields = file->Fields("People$");
  EXPECT_EQ(Names(fields), QStringList({"Name", "Age", "Birth", "Note", "Member"}));
  EXPECT_EQ(fields[0].Type, TmcFieldType::ftWideString);
  // Ages are whole numbers, yet the column is typed as a float.
  EXPECT_EQ(fields[1].Type, TmcFieldType::ftFloat);
  EXPECT_EQ(fields[2].Type, TmcFieldType::ftDateTime);
  EXPECT_EQ(fields[4].Type, TmcFieldType::ftBoolean);
  const auto rows = ReadAll(*file, "People$");
  // The sheet has four rows after the header, and one of them is empty.
  ASSERT_EQ(rows.size(), 3);  // the empty row gives no record
  EXPECT_EQ(rows[0][0].toString(), QString::fromUtf8("홍길동"));
  EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 42);
  // Serial 29660 is 1981-03-15 at midnight. In 45000.5 the fraction .5 is noon, on 2023-03-15.
  EXPECT_EQ(rows[0][2].toDateTime().date(), QDate(1981, 3, 15));
  EXPECT_EQ(rows[0][2].toDateTime().time(), QTime(0, 0));
  EXPECT_EQ(rows[0][3].toString(), "first <one>");
  EXPECT_EQ(rows[0][4].toBool(), true);
  EXPECT_TRUE(rows[1][1].isNull());
  EXPECT_EQ(rows[1][2].toDateTime().date(), QDate(2023, 3, 15));
  EXPECT_EQ(rows[1][2].toDateTime().time(), QTime(12, 0));
  EXPECT_TRUE(rows[1][3].isNull());
  // A repeat of the header text in a later row is read as data, not as a header.
  EXPECT_EQ(rows[2][0].toString(), "Name");
  EXPECT_DOUBLE_EQ(rows[2][1].toDouble(), 7.25);
  // A sheet with no rows gives neither fields nor records, and is not refused.
  EXPECT_TRUE(file->Fields("Empty$").isEmpty());
  EXPECT_TRUE(ReadAll(*file, "Empty$").isEmpty());
}

// The record count (for progress) comes from the used range the sheet states; without one,
// from the row elements. Both count the empty row 3 and leave out the header.
TEST(XlsxReader, RecordCountFromTheDimensionOrTheRows) {
  test::TTempFolder temp;
  const QString path = temp.File("book.xlsx");
  auto parts = test::XlsxParts({{"People", {{"s:Name"}, {"s:Kim"}, {}, {"s:Lee"}}}});
  // A1:A4 spans four rows; less the header, that leaves 3 records.
  ASSERT_TRUE(parts["xl/worksheets/sheet1.xml"].contains("<dimension ref=\"A1:A4\"/>"));
  ASSERT_TRUE(test::WriteZip(path, parts));
  EXPECT_EQ(OpenXlsxFile(path)->RecordCount("People$"), 3);
  // Without the dimension, the row elements are counted: header, Kim, the empty row and Lee give 3
  // records again.
  parts["xl/worksheets/sheet1.xml"].replace("<dimension ref=\"A1:A4\"/>", "");
  ASSERT_TRUE(test::WriteZip(path, parts));
  EXPECT_EQ(OpenXlsxFile(path)->RecordCount("People$"), 3);
  // A stated dimension of one cell gives 0, even though the rows say otherwise, so a stated range
  // comes first.
  parts["xl/worksheets/sheet1.xml"].replace("<sheetData>", "<dimension ref=\"A1\"/><sheetData>");
  ASSERT_TRUE(test::WriteZip(path, parts));
  EXPECT_EQ(OpenXlsxFile(path)->RecordCount("People$"), 0);
}

TEST(XlsxReader, DamagedWorkbooksAreRefused) {
  test::TTempFolder temp;
  const QString path = temp.File("bad.xlsx");
  // The base workbook has one sheet, S, with a header of two shared strings and two rows of
  // numbers. Each case below damages a copy of it.
  auto parts = test::XlsxParts({{"S", {{"s:A", "s:B"}, {"n:1", "n:2"}, {"n:3", "n:4"}}}});
  struct TCase {
    std::function<void(QMap<QString, QByteArray>&)> damage;
    const char* expected;
  };
  // Tracing the damage: chopping 30 bytes ends the sheet part early. "</x>" breaks the XML. Shared
  // string index 1 in the header becomes 99. Two parts are removed. Row 3 is renamed 2. A column
  // reference too long to be valid is used. A number becomes text. A third value is added to row 2
  // when the header names two fields.
  const TCase cases[] = {
      {[](auto& p) { p["xl/worksheets/sheet1.xml"].chop(30); }, "the part xl/worksheets/sheet1.xml ends early"},
      {[](auto& p) { p["xl/worksheets/sheet1.xml"].replace("<v>1</v>", "<v>1</x>"); }, "is not well-formed XML"},
      {[](auto& p) { p["xl/worksheets/sheet1.xml"].replace("t=\"s\"><v>1<", "t=\"s\"><v>99<"); },
       "row 1 refers to shared string 99"},
      {[](auto& p) { p.remove("xl/workbook.xml"); }, "it holds no xl/workbook.xml"},
      {[](auto& p) { p.remove("xl/worksheets/sheet1.xml"); }, "the sheet part xl/worksheets/sheet1.xml is missing"},
      {[](auto& p) { p["xl/worksheets/sheet1.xml"].replace("<row r=\"3\">", "<row r=\"2\">"); }, "out of order"},
      {[](auto& p) { p["xl/worksheets/sheet1.xml"].replace("r=\"A3\"", "r=\"AAAA3\""); }, "cell reference AAAA3"},
      {[](auto& p) { p["xl/worksheets/sheet1.xml"].replace("<v>4</v>", "<v>four</v>"); }, "holds the number \"four\""},
      {[](auto& p) { p["xl/worksheets/sheet1.xml"].replace("</row><row r=\"3\">", "<c r=\"C2\"><v>9</v></c></row><row r=\"3\">"); },
       "bad.xlsx, row 2: a value stands in column 3"},
  };
  for (const TCase& c : cases) {
    // Every case starts from the undamaged parts.
    auto damaged = parts;
    c.damage(damaged);
    ASSERT_TRUE(test::WriteZip(path, damaged));
    const QString error = ReadError([&] { return OpenXlsxFile(path); });
    EXPECT_TRUE(error.startsWith("bad.xlsx")) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << c.expected << " / " << error.toStdString();
  }
  // Not a zip at all, and a zip cut short.
  Write(path, "PK\x03\x04 not really");
  // Four bytes of a zip signature followed by text are not taken for an archive.
  EXPECT_TRUE(ReadError([&] { return OpenXlsxFile(path); }).contains("not a zip archive"));
  ASSERT_TRUE(test::WriteZip(path, parts));
  // Keeping 200 bytes drops the zip's central directory. Only some refusal is required here.
  Write(path, Read(path).left(200));
  EXPECT_FALSE(ReadError([&] { return OpenXlsxFile(path); }).isEmpty());
  // A zip directory entry whose extra field claims more bytes than the directory holds.
  ASSERT_TRUE(test::WriteZip(path, parts));
  QByteArray bytes = Read(path);
  // "PK\x01\x02" starts a central directory entry. In the zip format, byte 30 of that entry is its
  // extra field length.
  const qsizetype entry = bytes.indexOf("PK\x01\x02");
  ASSERT_GT(entry, 0);
  // 0xFFFF is the largest value the field holds, far more than the directory bytes that follow.
  qToLittleEndian<quint16>(0xFFFF, bytes.data() + entry + 30);
  Write(path, bytes);
  EXPECT_EQ(ReadError([&] { return OpenXlsxFile(path); }),
            "bad.xlsx: the workbook is damaged: the entry 1 of the zip directory runs past its end.");
}

// --- Excel 97-2003, Paradox, Access --------------------------------------------------------

TEST(XlsReader, SheetsTypedColumnsAndKoreanText) {
  // The fixture is found relative to the working directory the tests run in.
  const QString path = QDir::currentPath() + "/fixtures/people.xls";
  auto file = OpenForeignFile(path, TDataReader::drExcel);
  EXPECT_EQ(file->TableNames(), QStringList({"People$", "Other$"}));
  const auto fields = file->Fields("People$");
  EXPECT_EQ(Names(fields), QStringList({"Name", "Age", "Birth", "City"}));
  EXPECT_EQ(fields[1].Type, TmcFieldType::ftFloat);
  EXPECT_EQ(fields[2].Type, TmcFieldType::ftDateTime);
  const auto rows = ReadAll(*file, "People$");
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0][0].toString(), QString::fromUtf8("홍길동"));
  EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 42);
  EXPECT_EQ(rows[0][2].toDateTime().date(), QDate(1981, 3, 15));
  EXPECT_EQ(rows[0][3].toString(), QString::fromUtf8("서울"));
  EXPECT_EQ(rows[1][0].toString(), "Kim \"Jay\"");
  // The empty cell of the third row reads as null.
  EXPECT_TRUE(rows[2][1].isNull());
  // A file that is not a workbook.
  test::TTempFolder temp;
  // 2048 bytes of 'x' are not a compound file, and the message still starts with the file name.
  Write(temp.File("junk.xls"), QByteArray(2048, 'x'));
  EXPECT_TRUE(ReadError([&] { return OpenXlsFile(temp.File("junk.xls")); }).startsWith("junk.xls: "));
}

// An entry of the compound file's directory whose name length runs past its 64-byte name field
// is refused before FreeXL reads the names.
TEST(XlsReader, DirectoryNameLengthBeyondTheNameFieldIsRefused) {
  test::TTempFolder temp;
  const QString path = temp.File("people.xls");
  QByteArray bytes = Read(QDir::currentPath() + "/fixtures/people.xls");
  // The compound file header gives the sector size as a power of two at byte 0x1E; a shift of 9
  // means 512 bytes.
  const int sectorSize = 1 << qFromLittleEndian<quint16>(bytes.constData() + 0x1E);
  // Byte 0x30 holds the first directory sector. Sector n starts at (n + 1) times the sector size,
  // because the header takes the space before sector 0.
  const int directory = (qFromLittleEndian<quint32>(bytes.constData() + 0x30) + 1) * sectorSize;
  // Directory entries are 128 bytes each, so entries 0 to 3 must lie inside the file.
  ASSERT_LT(directory + 3 * 128, bytes.size());
  for (const int entry : {0, 3}) {
    QByteArray damaged = bytes;
    // Byte 64 of an entry holds its name length; 66 is two more than the 64-byte name field holds.
    // Entries are counted from 1 in the message, hence entry + 1.
    qToLittleEndian<quint16>(66, damaged.data() + directory + entry * 128 + 64);
    Write(path, damaged);
    EXPECT_EQ(ReadError([&] { return OpenXlsFile(path); }),
              QString("people.xls: the workbook is damaged: the entry %1 of its directory gives a name of 66 bytes "
                      "(at most 64).")
                  .arg(entry + 1));
  }
  // The undamaged fixture must read with no error, so the check does not refuse good files.
  Write(path, bytes);
  EXPECT_EQ(ReadError([&] { return OpenXlsFile(path); }), QString());
}

// The workbook stream is read ahead of FreeXL: a record longer than the format allows (FreeXL
// copies it whole into a fixed buffer) and a DIMENSION record asking for a billion cells (FreeXL
// allocates them all at once) are refused.
TEST(XlsReader, OversizedRecordsAndDimensionsAreRefused) {
  test::TTempFolder temp;
  const QString path = temp.File("people.xls");
  const QByteArray bytes = Read(QDir::currentPath() + "/fixtures/people.xls");
  // The workbook stream of this file starts at its first sector, right after the header.
  ASSERT_EQ(bytes.mid(512, 2), QByteArray("\x09\x08", 2));  // BOF
  // Record type 0x0200 with a length of 14, little-endian.
  const qsizetype dimension = bytes.indexOf(QByteArray("\x00\x02\x0e\x00", 4));
  // Requiring a match past byte 512 keeps it out of the compound file header.
  ASSERT_GT(dimension, 512);
  struct TCase {
    std::function<void(QByteArray&)> damage;
    const char* expected;
  };
  const TCase cases[] = {
      {[](QByteArray& b) { qToLittleEndian<quint16>(9000, b.data() + 512 + 2); },
       "people.xls: the workbook is damaged: a record at byte 0 of the workbook stream claims 9000 bytes (at most "
       "8224)."},
      {[&](QByteArray& b) { qToLittleEndian<quint32>(0x10000000, b.data() + dimension + 8); },
       "people.xls: the workbook is damaged: its sheets claim "},
  };
  for (const TCase& c : cases) {
    QByteArray damaged = bytes;
    c.damage(damaged);
    Write(path, damaged);
    const QString error = ReadError([&] { return OpenXlsFile(path); });
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.expected))) << c.expected << " / " << error.toStdString();
  }
}

TEST(ParadoxReader, FieldsValuesAndCodePage) {
  test::TTempFolder temp;
  const QString path = temp.File("club.db");
  // Three fields, typed alpha, integer and float as checked below, with the names written in the
  // 949 code page.
  ASSERT_TRUE(test::WriteParadox(path, 949, {ToAnsi(QString::fromUtf8("박지성")), "Cha"}, {41, 70}, {1.25, -3}));
  auto file = OpenParadoxFile(path);
  EXPECT_EQ(file->TableNames(), QStringList{"club"});
  const auto fields = file->Fields("club");
  EXPECT_EQ(Names(fields), QStringList({"Name", "Age", "Rate"}));
  EXPECT_EQ(fields[0].Type, TmcFieldType::ftWideString);
  EXPECT_EQ(fields[1].Type, TmcFieldType::ftInteger);
  EXPECT_EQ(fields[2].Type, TmcFieldType::ftFloat);
  const auto rows = ReadAll(*file, "club");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][0].toString(), QString::fromUtf8("박지성"));
  EXPECT_EQ(rows[0][1].toLongLong(), 41);
  EXPECT_DOUBLE_EQ(rows[1][2].toDouble(), -3);
  // Damage: a record count of 2^31 and a truncated file.
  QByteArray bytes = Read(path);
  QByteArray huge = bytes;
  // Bytes 6 to 9 hold the record count. Here it becomes 0x80000000, that is 2147483648.
  huge[6] = 0;
  huge[7] = 0;
  huge[8] = 0;
  huge[9] = '\x80';
  Write(path, huge);
  EXPECT_TRUE(ReadError([&] { return OpenParadoxFile(path); }).contains("the header claims 2147483648 records"));
  // Half the file is refused as well, and the message names the table.
  Write(path, bytes.left(bytes.size() / 2));
  EXPECT_TRUE(ReadError([&] { return OpenParadoxFile(path); }).startsWith("club.db: "));
}

// A table written with a password: its blocks are encrypted, and the chain is walked through
// the same decryption pxlib reads the records with.
TEST(ParadoxReader, EncryptedTableIsRead) {
  test::TTempFolder temp;
  const QString path = temp.File("secret.db");
  pxdoc_t* doc = PX_new();
  ASSERT_NE(doc, nullptr);
  // The field array comes from the document's own allocator and is handed to PX_create_file.
  auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, 2 * sizeof(pxfield_t), "fields"));
  const struct {
    const char* name;
    char type;
    int length;
  } columns[] = {{"Name", pxfAlpha, 12}, {"Age", pxfLong, 4}};
  for (int i = 0; i < 2; ++i) {
    fields[i].px_fname = PX_strdup(doc, columns[i].name);
    fields[i].px_ftype = columns[i].type;
    fields[i].px_flen = columns[i].length;
    fields[i].px_fdc = 0;
  }
  ASSERT_EQ(PX_create_file(doc, fields, 2, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB), 0);
  // The password is set after the file is created and before any record is written, so every data
  // block is stored encrypted.
  ASSERT_EQ(PX_set_parameter(doc, "password", "Tessary"), 0);
  // 150 records of 16 bytes make 2400 bytes, more than one block.
  const int count = 150;  // several blocks of 2 KB
  for (int r = 0; r < count; ++r) {
    QByteArray data(16, '\0');
    QByteArray name = "Row " + QByteArray::number(r);
    // The name goes into the first 12 bytes and the number into the last 4, as the field lengths
    // require.
    PX_put_data_alpha(doc, data.data(), 12, name.data());
    PX_put_data_long(doc, data.data() + 12, 4, r);
    PX_put_record(doc, data.data());
  }
  PX_close(doc);
  PX_delete(doc);
  const QByteArray bytes = Read(path);
  // Byte 0x25 marks the table encrypted, which the damage cases of the next test copy.
  ASSERT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 0x25), 0xFF00FF00u);
  ASSERT_NE(qFromLittleEndian<quint32>(bytes.constData() + 0x5C), 0u);  // the key
  ASSERT_GT(qFromLittleEndian<quint16>(bytes.constData() + 0x0C), 1);   // more than one block
  auto file = OpenParadoxFile(path);
  const auto rows = ReadAll(*file, "secret");
  ASSERT_EQ(rows.size(), count);
  EXPECT_EQ(rows[0][0].toString(), "Row 0");
  EXPECT_EQ(rows[count - 1][0].toString(), QString("Row %1").arg(count - 1));
  EXPECT_EQ(rows[count - 1][1].toLongLong(), count - 1);
}

// The data block chain is followed before pxlib opens the table (pxlib would follow a chain
// that loops, or a key that turns the blocks into noise, without end), and number fields must
// have their type's length (pxlib copies them by the header's length into a fixed buffer).
TEST(ParadoxReader, DamagedBlockChainsAndFieldLengthsAreRefused) {
  test::TTempFolder temp;
  const QString path = temp.File("club.db");
  ASSERT_TRUE(test::WriteParadox(path, 1252, {"Kim", "Lee"}, {41, 70}, {1.25, -3}));
  const QByteArray bytes = Read(path);
  // Byte 2 gives the header size, which is also the offset of data block 1. Its header starts with
  // the next block number and then, at +4, the value set to 0x7FFF below.
  const int headerSize = qFromLittleEndian<quint16>(bytes.constData() + 2);
  ASSERT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 0x0E), 1);  // the chain starts at block 1
  // Writes v little-endian at offset at of the buffer given.
  auto put16 = [](QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); };
  struct TCase {
    std::function<void(QByteArray&)> damage;
    const char* expected;
  };
  // Block 1's next pointer is set to 1, so the chain returns to itself. Byte 0x0E, the first
  // block, is set to 7 in a file holding only block 1. 0x7FFF at +4 makes block 1 claim more
  // records than it can hold.
  const TCase cases[] = {
      {[&](QByteArray& b) { put16(b, headerSize, 1); }, "the data block chain comes back to block 1"},
      {[&](QByteArray& b) { put16(b, 0x0E, 7); }, "the data block chain names block 7, but the file holds blocks 1 to 1"},
      {[&](QByteArray& b) { put16(b, headerSize + 4, 0x7FFF); }, "the data block 1 claims 1024 records"},
      // A number field of 10 bytes (the name 2 bytes shorter: the record size still adds up).
      {[&](QByteArray& b) {
         // Field types and lengths sit in pairs from byte 0x78: 0x78 and 0x79 are Name, 0x7A and
         // 0x7B Age, 0x7C and 0x7D Rate. Name loses 2 bytes as Rate gains 2, so only the length
         // check can catch the change.
         ASSERT_EQ(b[0x7C], char(pxfNumber));
         b[0x79] = 18;
         b[0x7D] = 10;
       },
       "the table header is damaged: the field Rate is 10 bytes long; a field of its type takes 8."},
      // Marked encrypted with a key of a table format that has none, and with a key that is no
      // key of this table: the decrypted chain leads nowhere.
      {[&](QByteArray& b) {
         // Byte 0x39 set to 4 names a table format whose header holds no key, although byte 0x25
         // marks it encrypted.
         qToLittleEndian<quint32>(0xFF00FF00u, b.data() + 0x25);
         b[0x39] = 4;
       },
       "it is marked encrypted but its header holds no key"},
      {[&](QByteArray& b) {
         qToLittleEndian<quint32>(0xFF00FF00u, b.data() + 0x25);
         // A key that is not this table's key turns the blocks into noise, so the chain read
         // through it is refused.
         qToLittleEndian<quint32>(0xA3A3A3A3u, b.data() + 0x5C);
       },
       "the table is damaged: the data block"},
  };
  for (const TCase& c : cases) {
    QByteArray damaged = bytes;
    c.damage(damaged);
    Write(path, damaged);
    const QString error = ReadError([&] { return OpenParadoxFile(path); });
    EXPECT_TRUE(error.startsWith("club.db: ")) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << c.expected << " / " << error.toStdString();
  }
  // The undamaged bytes must read with no error, so none of the checks refuses a good table.
  Write(path, bytes);
  EXPECT_EQ(ReadError([&] { return OpenParadoxFile(path); }), QString());
}

TEST(AccessReader, RealDatabasesListTablesAndReadEveryRow) {
  const QString folder = test::SharedFolder() + "fixtures/access/";
  const QStringList files = QDir(folder).entryList({"*.mdb"}, QDir::Files);
  // The fixtures live in a shared folder that may be absent, so the test is skipped rather than
  // failed.
  if (files.isEmpty()) GTEST_SKIP() << "no Access fixtures in " << folder.toStdString();
  for (const QString& name : files) {
    auto file = OpenForeignFile(folder + name, TDataReader::drAccess);
    const QStringList tables = file->TableNames();
    EXPECT_FALSE(tables.isEmpty()) << name.toStdString();
    for (const QString& t : tables) {
      EXPECT_FALSE(file->Fields(t).isEmpty()) << t.toStdString();
      // Every table of every database must give as many rows as its record count states.
      EXPECT_EQ(ReadAll(*file, t).size(), file->RecordCount(t)) << name.toStdString() << " " << t.toStdString();
    }
  }
}

// OLE object columns come whole: the employees' photos of the sample database are bitmaps in
// their OLE wrapping, each some 21 KB.
TEST(AccessReader, OleObjectsAreReadWhole) {
  const QString path = test::SharedFolder() + "fixtures/access/nwind.mdb";
  if (!QFileInfo::exists(path)) GTEST_SKIP() << "no " << path.toStdString();
  auto file = OpenForeignFile(path, TDataReader::drAccess);
  const QList<TmcFieldDef> fields = file->Fields("Employees");
  // Stays -1 until a field named Photo is found.
  qsizetype photo = -1;
  for (qsizetype i = 0; i < fields.size(); ++i)
    if (fields[i].Name == "Photo") photo = i;
  ASSERT_GE(photo, 0);
  EXPECT_EQ(fields[photo].Type, TmcFieldType::ftBlob);
  const auto rows = ReadAll(*file, "Employees");
  // The sample's Employees table holds nine rows, and each photo is checked.
  ASSERT_EQ(rows.size(), 9);
  for (const QVariantList& row : rows) {
    const QByteArray bytes = row[photo].toByteArray();
    EXPECT_GT(bytes.size(), 20000);
    EXPECT_TRUE(bytes.contains("Bitmap Image"));
    // "BM" starts a bitmap file, so the image itself is inside, not just the wrapper's name.
    EXPECT_TRUE(bytes.contains("BM"));  // the bitmap file inside the wrapping
  }
}

// FreeXL crashes while it opens this workbook; the program reports it damaged and goes on.
TEST(ForeignReaders, AWorkbookThatCrashesFreeXlIsRefusedWithAMessage) {
  test::TTempFolder temp;
  const QString path = temp.File("orders.xls");
  ASSERT_TRUE(QFile::copy(QDir::currentPath() + "/fixtures/fuzz/xls/freexl-segv-on-open", path));
  // The crash becomes a TDatabaseError naming the file and calling it damaged, rather than ending
  // the test run.
  const QString error = ReadError([&] { return OpenXlsFile(path); });
  EXPECT_TRUE(error.startsWith("orders.xls")) << error.toStdString();
  EXPECT_TRUE(error.contains("damaged")) << error.toStdString();
  EXPECT_TRUE(error.contains("fault")) << error.toStdString();
}

// Files the fuzz targets found (tests/data/fixtures/fuzz/<kind>/), their seeds and the corpus kept
// from their runs (bench/fuzz/corpus-<kind>/): each is read to its end or refused with a message
// naming the file, never more.
TEST(ForeignReaders, FuzzFindingsAndSeedsAreReadOrRefused) {
  test::TTempFolder temp;
  int files = 0;
  struct TKind {
    const char* name;
    const char* table;  // the file name the reader opens
    const char* memo;   // the memo file of the two-file kinds (split at the first four bytes)
    std::function<std::unique_ptr<TmcForeignFile>(const QString&)> open;
  };
  // Two kinds, dbfmemo and paradox, build a table and a memo file from each input. The others copy
  // the input whole.
  const TKind kinds[] = {
      {"csv", "finding.csv", nullptr, [](const QString& p) { return OpenCsvFile(p); }},
      {"dbf", "finding.dbf", nullptr, [](const QString& p) { return OpenDbfFile(p); }},
      {"xlsx", "finding.xlsx", nullptr, [](const QString& p) { return OpenXlsxFile(p); }},
      {"xls", "finding.xls", nullptr, [](const QString& p) { return OpenXlsFile(p); }},
      {"dbfmemo", "memo.dbf", "memo.dbt", [](const QString& p) { return OpenDbfFile(p); }},
      {"paradox", "memo.db", "memo.mb", [](const QString& p) { return OpenParadoxFile(p); }},
      {"vcard", "finding.vcf", nullptr, [](const QString& p) { return OpenVcardFile(p); }},
      {"ods", "finding.ods", nullptr, [](const QString& p) { return OpenOdsFile(p); }},
  };
  for (const TKind& kind : kinds) {
    QStringList paths;
    // The folders are relative to the working directory. A missing folder lists no files and adds
    // nothing.
    for (const QString& folder : {QDir::currentPath() + "/fixtures/fuzz/" + kind.name,
                                  QDir::currentPath() + "/../../bench/fuzz/seeds-" + kind.name,
                                  QDir::currentPath() + "/../../bench/fuzz/corpus-" + kind.name})
      for (const QString& name : QDir(folder).entryList(QDir::Files)) paths << folder + "/" + name;
    for (const QString& path : paths) {
      // Counted before the short inputs are skipped below.
      ++files;
      const QString table = temp.File(kind.table);
      // The same temp names are reused for each input. QFile::copy does not overwrite an existing
      // file, so the old one is removed first.
      QFile::remove(table);
      if (kind.memo) {
        const QByteArray bytes = Read(path);
        if (bytes.size() < 4) continue;  // the fuzz target skips inputs too short to name a split
        // The first four bytes, little-endian, give the table's length. Of 104 bytes with a split
        // of 60, the table gets 60 bytes and the memo the remaining 40.
        const quint32 split = qFromLittleEndian<quint32>(bytes.constData());
        const QByteArray rest = bytes.mid(4);
        // A split larger than the rest writes the whole rest as the table and no memo file.
        // Removing the old memo file makes sure none is found for that input.
        QFile::remove(temp.File(kind.memo));
        Write(table, split <= quint32(rest.size()) ? rest.left(split) : rest);
        if (split <= quint32(rest.size())) Write(temp.File(kind.memo), rest.mid(split));
      } else {
        ASSERT_TRUE(QFile::copy(path, table));
      }
      const QString error = ReadError([&] { return kind.open(table); });
      // Many inputs read without error. Only refusals are checked, and they must lead with the
      // file name the reader opened.
      if (!error.isEmpty()) {
        EXPECT_TRUE(error.startsWith(kind.table)) << error.toStdString();
      }
    }
  }
  // At least 14 inputs must be found across all folders, so the test cannot pass by finding none.
  EXPECT_GE(files, 14);
}
