// The data files people bring: delimited text in every encoding, vCards and LibreOffice
// sheets, each converted into the own format and read back value by value; the detection of
// encodings; and what damaged or hostile files give.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <functional>

#include "base/CodePage.h"
#include "data/Conversion.h"
#include "foreign/ForeignData.h"
#include "foreign/TextEncoding.h"
#include "data/UDM.h"
#include "support/DataFixtures.h"
#include "support/DataSupport.h"

using namespace mc;

namespace {

// The names and cities every fixture carries (as far as its encoding can hold them).
struct TPerson {
  QString name;
  QString city;
};
// Western letters only, so it fits Windows-1252, which the single-byte Western fixtures use.
const TPerson kLatin{QStringLiteral("François Müller"), QStringLiteral("Zürich")};
const TPerson kKorean{QStringLiteral("김철수"), QStringLiteral("서울 강남구")};
const TPerson kJapanese{QStringLiteral("山田太郎"), QStringLiteral("東京都")};
// The city holds a ';' and double quotes, so the delimited writer must quote it and the vCard
// writer must escape the ';'.
const TPerson kEmoji{QStringLiteral("Emoji 😀"), QStringLiteral("🎉 Party; \"quoted\"")};

// UTF-8 needs no conversion; other encoding names go through ConvertCodePage from UTF-8.
QByteArray Encode(const QString& text, const char* encoding) {
  const QByteArray name(encoding);
  if (name == "UTF-8") return text.toUtf8();
  return ConvertCodePage(text.toUtf8(), "UTF-8", encoding);
}

// A delimited file: header Name, City, Checked (a system column's name), then one row a person.
QByteArray Delimited(const QList<TPerson>& people, const char* encoding, char separator, const QByteArray& prefix = {},
                     const QString& firstLine = {}) {
  // A value holding a quote or the separator is wrapped in quotes, with its inner quotes doubled.
  // The emoji city therefore ends in ""quoted"" inside the outer pair, whatever the separator.
  auto quote = [&](const QString& v) {
    if (v.contains(QLatin1Char('"')) || v.contains(QLatin1Char(separator)))
      return QLatin1Char('"') + QString(v).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return v;
  };
  const QString sep = QString(QLatin1Char(separator));
  // firstLine goes before the header, for example "sep=;\r\n". The third header, Checked, carries
  // a system column's name, and every row fills it with "x".
  QString text = firstLine + QStringLiteral("Name") + sep + QStringLiteral("City") + sep + QStringLiteral("Checked\r\n");
  for (const TPerson& p : people) text += quote(p.name) + sep + quote(p.city) + sep + QStringLiteral("x\r\n");
  // The prefix is added after encoding, so a byte order mark stays as the given bytes and is not
  // converted.
  return prefix + Encode(text, encoding);
}

// One card per person. Version 2.1 writes the name quoted-printable, while 3.0 and 4.0 fold it;
// all cards carry the same phone and e-mail.
QByteArray Vcards(const QList<TPerson>& people, const QByteArray& version) {
  QByteArray out;
  for (const TPerson& p : people) {
    out += "BEGIN:VCARD\r\nVERSION:" + version + "\r\n";
    if (version == "2.1") {
      // Quoted-printable with a soft line break, as phones write it.
      QByteArray qp;
      // Each byte becomes =XX in upper-case hex; rightJustified pads a single digit, so byte 0x0A
      // gives "=0A".
      for (char c : p.name.toUtf8()) qp += "=" + QByteArray::number(static_cast<unsigned char>(c), 16).toUpper().rightJustified(2, '0');
      // left(9) holds the first three escapes, that is three bytes, and "=\r\n" is the soft line
      // break the reader must join.
      out += "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + qp.left(9) + "=\r\n" + qp.mid(9) + "\r\n";
      out += "ADR;HOME;CHARSET=UTF-8:;;Street 1;" + p.city.toUtf8().replace(";", "\\;") + ";;12345;Country\r\n";
    } else {
      // A folded line (continuation lines begin with a blank).
      const QByteArray fn = p.name.toUtf8();
      // The name is split after three bytes, and the rest follows on a line starting with a blank.
      // For "Emoji 😀" the first line is "Emo"; for a name in a three-byte UTF-8 script it is
      // exactly one character.
      out += "FN:" + fn.left(3) + "\r\n " + fn.mid(3) + "\r\n";
      // 4.0 writes a lower-case TYPE with PREF=1, and 3.0 writes TYPE=HOME. The ';' inside the
      // city is escaped as "\;" so it stays within one address part.
      out += (version == "4.0" ? "ADR;TYPE=home;PREF=1:;;Street 1;" : "ADR;TYPE=HOME:;;Street 1;") +
             p.city.toUtf8().replace(";", "\\;") + ";;12345;Country\r\n";
    }
    out += "TEL;TYPE=CELL:+82 10 1234\r\nEMAIL:someone@example.com\r\nEND:VCARD\r\n";
  }
  return out;
}

// Wraps sheet XML in content.xml's root and body, with the office, table and text namespaces
// declared.
QByteArray OdsContent(const QByteArray& tables) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
         "<office:body><office:spreadsheet>" +
         tables + "</office:spreadsheet></office:body></office:document-content>";
}

// & is escaped first, so the later &lt; and &quot; are not escaped twice.
QByteArray OdsText(const QString& v) {
  QByteArray t = v.toUtf8().replace("&", "&amp;").replace("<", "&lt;").replace("\"", "&quot;");
  return "<table:table-cell office:value-type=\"string\"><text:p>" + t + "</text:p></table:table-cell>";
}

// Writes a header row, one row per person with a 1021-cell empty tail (3 + 1021 = 1024 columns),
// then 1048000 repeated empty rows. Conversion must still give exactly one member per person, so
// the trailing empty repeats must not become members.
QByteArray OdsSheet(const QList<TPerson>& people) {
  QByteArray rows = "<table:table table:name=\"Members\"><table:table-column table:number-columns-repeated=\"3\"/>"
                    "<table:table-row>" +
                    OdsText("Name") + OdsText("City") + OdsText("Checked") + "</table:table-row>";
  for (const TPerson& p : people)
    rows += "<table:table-row>" + OdsText(p.name) + OdsText(p.city) + OdsText("x") +
            "<table:table-cell table:number-columns-repeated=\"1021\"/></table:table-row>";
  rows += "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell "
          "table:number-columns-repeated=\"1024\"/></table:table-row></table:table>";
  return rows;
}

// Truncate replaces a previous file, and the size check makes a short write fail the test.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Converts a file as "Open" does (one table, the system column names unselected) into target.
void Convert(const QString& source, const QString& target, const QString& encoding = {}) {
  TfmDM dm;
  auto file = OpenForeignFile(source, TfmDM::BuildConnectionString(source).Reader);
  if (!encoding.isEmpty()) file->SetTextEncoding(encoding);
  const QString type = DataFileType(source);
  const QString table = ConvertibleTables(*file, type).value(0);
  TmcFieldList fields;
  FillConversionFields(file->Fields(table), fields);
  TmcConverter converter(dm, *file, 3, type, {table}, &fields, target);
  converter.Run();
}

// Rows of TB_MEMBER of an own-format file: the named columns as text, in member order;
// columns names the member table's columns found.
QList<QStringList> Members(const QString& file, const QStringList& wanted, QStringList* columns = nullptr) {
  QList<QStringList> out;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "readBack");
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec("SELECT * FROM TB_MEMBER ORDER BY Member_No"));
    if (columns) {
      columns->clear();
      for (int i = 0; i < q.record().count(); ++i) *columns << q.record().fieldName(i);
    }
    while (q.next()) {
      QStringList row;
      for (const QString& w : wanted) row << q.value(w).toString();
      out << row;
    }
  }
  QSqlDatabase::removeDatabase("readBack");
  return out;
}

// Returns the text of a TDatabaseError thrown by read, or an empty string when nothing is thrown;
// other exception types pass through.
QString ReadError(const std::function<void()>& read) {
  try {
    read();
  } catch (const TDatabaseError& e) {
    return e.Text();
  }
  return QString();
}

}  // namespace

// Every kind and encoding a user brings, converted and read back value by value: accented
// Latin, Korean, Japanese and an emoji where the encoding holds them; the column named like a
// system column is left out as the table chooser leaves it.
TEST(TextFiles, EveryKindAndEncodingConvertsAndReadsBack) {
  test::TDataUser user;
  TScopedMessages boxes;
  const QList<TPerson> all{kLatin, kKorean, kJapanese, kEmoji};
  // detected is the encoding name the reader reports before any override. columns names the target
  // columns compared; cards fill FullName from FN.
  struct TCase {
    const char* file;
    QByteArray bytes;
    QList<TPerson> people;
    const char* detected;  // the encoding the reader finds
    QStringList columns = {"Name", "City"};
  };
  const QString ods = user.Temp.File("sheet.ods");
  // The sheet is written as a zip with a mimetype entry and content.xml. Its case has no bytes, so
  // the loop leaves the file alone, and no encoding is reported for it.
  ASSERT_TRUE(test::WriteZip(ods, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                   {"content.xml", OdsContent(OdsSheet(all))}}));
  // The cases cover UTF-8 and UTF-16 with and without a byte order mark, single-byte and
  // double-byte code pages, and comma, tab, semicolon and bar separators. They also include a
  // separator line and the three vCard versions.
  const TCase cases[] = {
      {"utf8.csv", Delimited(all, "UTF-8", ','), all, "UTF-8"},
      {"utf8bom.csv", Delimited(all, "UTF-8", ',', "\xEF\xBB\xBF"), all, "UTF-8"},
      {"unicode.txt", Delimited(all, "UTF-16LE", '\t', "\xFF\xFE"), all, "UTF-16LE"},  // Excel "Unicode Text"
      {"utf16be.csv", Delimited(all, "UTF-16BE", ';', "\xFE\xFF"), all, "UTF-16BE"},
      {"nobom16.tsv", Delimited(all, "UTF-16LE", '\t'), all, "UTF-16LE"},
      {"outlook.csv", Delimited({kLatin, kLatin}, "WINDOWS-1252", ','), {kLatin, kLatin}, "WINDOWS-1252"},
      {"european.csv", Delimited({kLatin}, "WINDOWS-1252", ';', {}, "sep=;\r\n"), {kLatin}, "WINDOWS-1252"},
      {"korean.csv", Delimited({kKorean, kKorean}, "CP949", ','), {kKorean, kKorean}, "CP949"},
      {"japanese.csv", Delimited({kJapanese, {"鈴木花子", "大阪府大阪市北区"}}, "CP932", '|'),
       {kJapanese, {"鈴木花子", "大阪府大阪市北区"}}, "CP932"},
      {"people.tsv", Delimited(all, "UTF-8", '\t'), all, "UTF-8"},
      {"phone.vcf", Vcards(all, "2.1"), all, "UTF-8", {"FullName", "City"}},
      {"mail.vcf", Vcards(all, "3.0"), all, "UTF-8", {"FullName", "City"}},
      {"new.vcf", Vcards(all, "4.0"), all, "UTF-8", {"FullName", "City"}},
      {"sheet.ods", QByteArray(), all, "", {"Name", "City"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    const QString source = user.Temp.File(c.file);
    if (!c.bytes.isEmpty()) Write(source, c.bytes);
    auto file = OpenForeignFile(source, TfmDM::BuildConnectionString(source).Reader);
    EXPECT_EQ(file->TextEncoding(), QString::fromLatin1(c.detected));
    // completeBaseName keeps "utf8" from "utf8.csv", so each case writes its own target.
    const QString target = user.Temp.File(QFileInfo(source).completeBaseName() + "-converted.mdb");
    ASSERT_NO_THROW(Convert(source, target));
    QStringList columns;
    const QList<QStringList> rows = Members(target, c.columns, &columns);
    // A source column that collides with a system column is dropped, not renamed with a trailing
    // underscore.
    EXPECT_FALSE(columns.contains("Checked_")) << columns.join(",").toStdString();
    // Row counts must match exactly, so a lost or extra row fails before the value checks.
    ASSERT_EQ(rows.size(), c.people.size());
    for (int i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i][0], c.people[i].name);
      EXPECT_EQ(rows[i][1], c.people[i].city);
    }
  }
}

// The encoding the bytes suggest; the ANSI code page where nothing tells.
TEST(TextFiles, EncodingsAreDetected) {
  // ansi is the code page set as the ANSI page for the case; expected is both the reported and the
  // detected encoding.
  struct TCase {
    QByteArray bytes;
    const char* ansi;
    const char* expected;
  };
  // Pure ASCII falls to the ANSI page, and a byte order mark wins. Well-formed multi-byte UTF-8
  // wins even under a Western ANSI page, and Korean, Japanese or Western single-byte text is
  // recognised when the ANSI page is another. The last two give the length 22 because their zero
  // bytes would end a C string; zeros after the letters mean little-endian, zeros before mean
  // big-endian.
  const TCase cases[] = {
      {"Name,City\r\nKim,Seoul\r\n", "CP949", "CP949"},                                      // ASCII: the ANSI page
      {"\xEF\xBB\xBFName\r\n", "CP949", "UTF-8"},
      {"Name,City\r\n\xEC\x84\x9C\xEC\x9A\xB8\r\n", "WINDOWS-1252", "UTF-8"},                 // well-formed UTF-8
      {Encode("Name;City\r\n김철수;서울\r\n", "CP949"), "CP949", "CP949"},                  // short Korean text
      {Encode("Name,City\r\nFrançois,Zürich\r\nJosé,Málaga\r\n", "WINDOWS-1252"), "CP949", "WINDOWS-1252"},
      {Encode("이름,주소\r\n김철수,서울특별시 강남구 테헤란로\r\n이영희,부산광역시 해운대구\r\n", "CP949"),
       "WINDOWS-1252", "CP949"},                                                             // a Korean file, Western user
      {Encode("名前,住所\r\n山田太郎,東京都港区\r\n鈴木花子,大阪府大阪市\r\n", "CP932"), "CP949", "CP932"},
      {QByteArray("N\0a\0m\0e\0,\0C\0i\0t\0y\0\r\0\n\0", 22), "CP949", "UTF-16LE"},
      {QByteArray("\0N\0a\0m\0e\0,\0C\0i\0t\0y\0\r\0\n", 22), "CP949", "UTF-16BE"},
  };
  // Each case sets its own ANSI page first; with nothing overridden, the reported and detected
  // encodings must agree.
  for (const TCase& c : cases) {
    SetAnsiCodePage(QString::fromLatin1(c.ansi));
    auto file = OpenCsvBytes(c.bytes, "t.csv");
    EXPECT_EQ(file->TextEncoding(), QString::fromLatin1(c.expected)) << c.bytes.toStdString();
    EXPECT_EQ(file->DetectedTextEncoding(), QString::fromLatin1(c.expected));
  }
  // An empty name resets the ANSI page set in the loop, so later tests are not left with the last
  // case's page.
  SetAnsiCodePage(QString());
  // Another encoding chosen reads the names and rows again.
  auto file = OpenCsvBytes(Encode("Name,City\r\nFrançois,Zürich\r\n", "WINDOWS-1252"), "t.csv");
  // Overriding the encoding rereads the header and rows, and the accented name reads the same
  // under ISO-8859-15.
  file->SetTextEncoding("ISO-8859-15");
  EXPECT_EQ(file->TextEncoding(), "ISO-8859-15");
  QVariantList values;
  // The table of an in-memory file is named after its file name with '#' for '.', here "t#csv".
  ASSERT_TRUE(file->Rows("t#csv")->Next(values));
  EXPECT_EQ(values[0].toString(), "François");
  // An unknown encoding name throws a TDatabaseError instead of being ignored.
  EXPECT_FALSE(ReadError([&] { file->SetTextEncoding("NO-SUCH-PAGE"); }).isEmpty());
  // A double-byte character cut off at the end of the file is one replacement character, once.
  auto cut = OpenCsvBytes("Name\r\nKim\xB1", "cut.csv");
  cut->SetTextEncoding("CP949");
  auto rows = cut->Rows("cut#csv");
  ASSERT_TRUE(rows->Next(values));
  EXPECT_EQ(values[0].toString(), QStringLiteral("Kim\uFFFD"));
  EXPECT_FALSE(rows->Next(values));
}

// tessary-batch --convert takes every new kind and, for text files, an encoding.
TEST(TextFiles, BatchConvertsWithTheEncodingNamed) {
  test::TDataUser user;
  const QString source = user.Temp.File("list.txt");
  Write(source, Delimited({kLatin}, "WINDOWS-1252", '\t'));
  const QString target = user.Temp.File("list.mdb");
  QProcess p;
  // The file is Windows-1252, but --encoding names CP850, so detection is overridden.
  p.start(test::BuildFolder() + "tessary-batch", {"--convert", source, target, "--encoding", "CP850"});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // Read as DOS text, "ç" (E7 in Windows-1252) is another letter: the named encoding was used.
  const QList<QStringList> rows = Members(target, {"Name"});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][0], QString::fromUtf8(ConvertCodePage(Encode(kLatin.name, "WINDOWS-1252"), "CP850", "UTF-8")));
  // CP1252 is accepted as a name too, and converting again replaces the earlier target, so the
  // original name reads back.
  p.start(test::BuildFolder() + "tessary-batch", {"--convert", source, target, "--encoding", "CP1252"});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(Members(target, {"Name"}).value(0).value(0), kLatin.name);
  const QString vcf = user.Temp.File("cards.vcf");
  Write(vcf, Vcards({kKorean}, "3.0"));
  // A card converted without --encoding: TEL;TYPE=CELL lands in MobilePhone, EMAIL in Email, and
  // the sixth address part, 12345, in PostalCode.
  p.start(test::BuildFolder() + "tessary-batch", {"--convert", vcf, user.Temp.File("cards.mdb")});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(Members(user.Temp.File("cards.mdb"), {"FullName", "MobilePhone", "Email", "PostalCode"}).value(0),
            (QStringList{kKorean.name, "+82 10 1234", "someone@example.com", "12345"}));
  // --encoding without a value is a command-line error and must end with a non-zero code.
  p.start(test::BuildFolder() + "tessary-batch", {"--convert", vcf, user.Temp.File("x.mdb"), "--encoding"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_NE(p.exitCode(), 0);
}

// The usual fields of a card: the parts of the name, organisation, the preferred address,
// phones by kind, two e-mail addresses, a note with escapes; charsets per property.
TEST(TextFiles, VcardFieldsComeFromTheirProperties) {
  // The first card is 3.0, with a group prefix "item1." on N, escaped commas and semicolons, two
  // addresses, five phones and two e-mails. The second is 2.1, with a name in another charset and
  // an AGENT property holding a card of its own.
  const QByteArray card =
      "BEGIN:VCARD\r\nVERSION:3.0\r\n"
      "item1.N:Dupont;Fran\xC3\xA7ois;Marie;Dr.;Jr.\r\n"
      "FN:Dr. Fran\xC3\xA7ois Dupont\r\n"
      "ORG:ACME\\, Inc.;Sales;Europe\r\nTITLE:Manager\r\n"
      "ADR;TYPE=WORK:;;Work street;Paris;;75001;France\r\n"
      "ADR;TYPE=HOME,PREF:PO 7;Flat 2;Home street 3;Lyon;Rh\xC3\xB4ne;69001;France\r\n"
      "TEL;TYPE=HOME,VOICE:01 11\r\nTEL;TYPE=WORK:01 22\r\nTEL;TYPE=CELL:06 33\r\nTEL;TYPE=FAX:01 44\r\nTEL:01 55\r\n"
      "EMAIL;TYPE=INTERNET:first@example.com\r\nEMAIL;TYPE=INTERNET,PREF:pref@example.com\r\n"
      "NOTE:one\\ntwo\\; three\r\n"
      "PHOTO;ENCODING=b;TYPE=JPEG:" +
      QByteArray(20 << 20, 'A') +  // larger than any value kept: skipped, not refused
      "\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=SHIFT_JIS:" +
      Encode("山田;太郎", "CP932") +
      "\r\nTEL;CELL;VOICE:090\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Agent\r\nEND:VCARD\r\nEND:VCARD\r\n";
  // The 20 << 20 photo is 20971520 bytes on one line, above the 16777216 bytes (16 MB) at which
  // the damaged-files test refuses a NOTE, yet here the cards must read.
  auto file = OpenVcardBytes(card, "c.vcf");
  QStringList names;
  for (const TmcFieldDef& f : file->Fields("c#vcf")) names << f.Name;
  auto rows = file->Rows("c#vcf");
  QVariantList v;
  ASSERT_TRUE(rows->Next(v));
  // Looks a value up by field name. A name missing from the field list gives index -1, which
  // QList::value turns into an empty QVariant and so an empty string.
  auto at = [&](const char* n) { return v.value(static_cast<int>(names.indexOf(QString::fromLatin1(n)))).toString(); };
  EXPECT_EQ(at("FullName"), "Dr. François Dupont");
  // The N parts come in order: family name, given name, additional names, prefix, suffix.
  EXPECT_EQ(at("FamilyName"), "Dupont");
  EXPECT_EQ(at("GivenName"), "François");
  EXPECT_EQ(at("AdditionalNames"), "Marie");
  EXPECT_EQ(at("Prefix"), "Dr.");
  EXPECT_EQ(at("Suffix"), "Jr.");
  // "\," unescapes to a comma inside one organisation part; the further ORG parts become
  // Department, joined by ", ".
  EXPECT_EQ(at("Organization"), "ACME, Inc.");
  EXPECT_EQ(at("Department"), "Sales, Europe");
  EXPECT_EQ(at("Title"), "Manager");
  // The address marked PREF is taken over the WORK one, with its seven parts in vCard order.
  EXPECT_EQ(at("POBox"), "PO 7");
  EXPECT_EQ(at("ExtendedAddress"), "Flat 2");
  EXPECT_EQ(at("Street"), "Home street 3");
  EXPECT_EQ(at("City"), "Lyon");
  EXPECT_EQ(at("Region"), "Rhône");
  EXPECT_EQ(at("PostalCode"), "69001");
  EXPECT_EQ(at("Country"), "France");
  // TYPE decides the phone field (HOME, WORK, CELL, FAX), and a TEL without a TYPE fills Phone.
  EXPECT_EQ(at("HomePhone"), "01 11");
  EXPECT_EQ(at("WorkPhone"), "01 22");
  EXPECT_EQ(at("MobilePhone"), "06 33");
  EXPECT_EQ(at("Fax"), "01 44");
  EXPECT_EQ(at("Phone"), "01 55");
  // The PREF e-mail becomes Email although it comes second, and the other moves to Email2.
  EXPECT_EQ(at("Email"), "pref@example.com");
  EXPECT_EQ(at("Email2"), "first@example.com");
  // "\n" becomes a line break and "\;" a semicolon.
  EXPECT_EQ(at("Note"), "one\ntwo; three");
  ASSERT_TRUE(rows->Next(v));
  // CHARSET on the property decides how its value is decoded, so the CP932 bytes give the names.
  EXPECT_EQ(at("FamilyName"), "山田");
  EXPECT_EQ(at("GivenName"), "太郎");
  // The 2.1 form "TEL;CELL;VOICE" names the type without TYPE=.
  EXPECT_EQ(at("MobilePhone"), "090");
  EXPECT_TRUE(at("FullName").isEmpty());  // the agent's card is not the member's
  EXPECT_FALSE(rows->Next(v));
}

// Damaged and hostile files: a message naming the file and the line (or row), never a crash,
// a hang or a silently shortened table; and nothing of the target is written.
TEST(TextFiles, BadInputIsRefusedNamingTheFileAndLine) {
  struct TCase {
    const char* file;
    QByteArray bytes;
    const char* expected;
  };
  // Each line is a blank, 62 'x' and a newline, 64 bytes in all. (17 << 20) / 64 = 278528
  // continuation lines fold 17825792 bytes onto NOTE, past 16777216, with no END:VCARD. reserve
  // keeps the appends from reallocating.
  QByteArray endless = "BEGIN:VCARD\r\nNOTE:start\r\n";
  endless.reserve(18 << 20);
  for (int i = 0; i < (17 << 20) / 64; ++i) endless += " " + QByteArray(62, 'x') + "\n";
  // Adds a DOCTYPE with entity declarations before the root element; the reader refuses any
  // document type declaration.
  const QByteArray doctype = OdsContent("").replace(
      "<office:document-content",
      "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]><office:document-content");
  // One header row and a row repeated 1000000000 times, far past row 1048576, where the reader
  // stops.
  const QByteArray billion = OdsContent(
      "<table:table table:name=\"S\"><table:table-row>" + OdsText("A") +
      "</table:table-row><table:table-row table:number-rows-repeated=\"1000000000\">" + OdsText("x") +
      "</table:table-row></table:table>");
  // One cell repeated 2000000000 times across the row, past column 16384.
  const QByteArray wide = OdsContent("<table:table table:name=\"S\"><table:table-row>" + OdsText("A") +
                                     "<table:table-cell office:value-type=\"float\" office:value=\"1\" "
                                     "table:number-columns-repeated=\"2000000000\"/></table:table-row></table:table>");
  const TCase cases[] = {
      {"odd.csv", QByteArray("\xFF\xFEN\0a\0m", 7), "odd.csv, line 1: the file ends inside a character"},
      {"lone.csv", QByteArray("\xFF\xFEN\0\r\0\n\0\x00\xD8x\0", 12), "lone.csv, line 2: the text is not valid UTF-16"},
      {"lone.vcf", QByteArray("\xFF\xFE" "B\0:\0\r\0\n\0\x00\xDC", 12), "lone.vcf, line 2: the text is not valid UTF-16"},
      {"endless.vcf", endless, "endless.vcf, line 2: the property NOTE is longer than 16 MB"},
      {"qp.vcf", "BEGIN:VCARD\r\nFN;ENCODING=QUOTED-PRINTABLE:Fran=E7ois=\r\n=G1\r\nEND:VCARD\r\n",
       "qp.vcf, line 2: the quoted-printable value holds \"=G1\", which is no escape"},
      {"open.vcf", "BEGIN:VCARD\r\nFN:Kim\r\n", "open.vcf, line 1: the card that begins here has no END:VCARD"},
      {"people.vcf", "Name,City\r\nKim,Seoul\r\n", "people.vcf, line 1: the line lies outside a card"},
      {"outside.vcf", "BEGIN:VCARD\r\nFN:Kim\r\nEND:VCARD\r\nFN:Lee\r\n", "outside.vcf, line 4: the line lies outside a card"},
      {"nest.vcf", "BEGIN:VCARD\r\n" + QByteArray("AGENT:\r\nBEGIN:VCARD\r\n").repeated(9), "nest.vcf, line 17: cards nest too deeply"},
      {"entities.ods", doctype, "entities.ods: the workbook is damaged: the part content.xml is not well-formed XML (a document type declaration is not allowed)"},
      {"rows.ods", billion, "rows.ods: the workbook is damaged: a sheet reaches past row 1048576"},
      {"columns.ods", wide, "columns.ods: the workbook is damaged: a row reaches past column 16384"},
      {"empty.ods", "", "empty.ods: the workbook is damaged"},
  };
  test::TDataUser user;
  TScopedMessages boxes;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = user.Temp.File(c.file);
    // Only non-empty .ods cases are zipped; empty.ods is written as a zero-byte file, which is no
    // zip at all.
    if (QByteArray(c.file).endsWith(".ods") && !c.bytes.isEmpty())
      ASSERT_TRUE(test::WriteZip(path, {{"content.xml", c.bytes}}));
    else
      Write(path, c.bytes);
    const QString target = user.Temp.File("target.mdb");
    // startsWith lets the message add detail after the expected file, line or part.
    const QString error = ReadError([&] { Convert(path, target); });
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.expected))) << error.toStdString();
    // A failed conversion must not leave the target behind, nor any hidden ".~" file in the temp
    // folder.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(QDir(user.Temp.Path()).entryList({".~*"}, QDir::Files | QDir::Hidden).size(), 0);
  }
}

// An Access 2007 database (.accdb) goes through the Access reader, every table a group.
TEST(TextFiles, AccdbConvertsThroughTheAccessReader) {
  const QString shared = "/work/shared/fixtures/access/nwind.mdb";
  if (!QFileInfo::exists(shared)) GTEST_SKIP() << "no shared Access database";
  test::TDataUser user;
  TScopedMessages boxes;
  // Copied under an .accdb name, so the file type comes from the extension, and
  // BuildConnectionString must pick the Access reader for it.
  const QString source = user.Temp.File("northwind.accdb");
  ASSERT_TRUE(QFile::copy(shared, source));
  const TmcConnectionString cs = TfmDM::BuildConnectionString(source);
  EXPECT_EQ(cs.Reader, TDataReader::drAccess);
  EXPECT_TRUE(IsAccessFileType(cs.Type));
  QProcess p;
  // --table names the source table to convert, and the target must then hold at least one member.
  p.start(test::BuildFolder() + "tessary-batch", {"--convert", source, user.Temp.File("nw.mdb"), "--table", "Shippers"});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_GT(test::CountRows(user.Temp.File("nw.mdb"), "TB_MEMBER"), 0);
}

// A LibreOffice file of several sheets: each a table, numbers, dates and yes/no keep their
// kinds, paragraphs of a cell become lines, covered and repeated cells keep their columns.
TEST(TextFiles, OdsSheetsAreTablesWithTheirKinds) {
  test::TDataUser user;
  TScopedMessages boxes;
  // Builds a typed cell whose shown text is "shown"; the expected values prove the reader takes
  // the office value attribute, not the text.
  auto cell = [](const char* type, const char* attribute, const char* value) {
    return QByteArray("<table:table-cell office:value-type=\"") + type + "\" office:" + attribute + "=\"" + value +
           "\"><text:p>shown</text:p></table:table-cell>";
  };
  // Sheet one has a name holding &amp;, a row repeated twice and a cell of two paragraphs. Its
  // header cells are strings, so the field types come from the data rows.
  const QByteArray first =
      "<table:table table:name=\"Prices &amp; dates\"><table:table-row>" + OdsText("Item") + OdsText("Price") +
      OdsText("Since") + OdsText("Stock") + "</table:table-row><table:table-row table:number-rows-repeated=\"2\">" +
      OdsText("Tea") + cell("currency", "value", "3.5") + cell("date", "date-value", "2024-02-29T08:15:00") +
      cell("boolean", "boolean-value", "true") + "</table:table-row><table:table-row>" +
      "<table:table-cell office:value-type=\"string\"><text:p>Two</text:p><text:p>lines</text:p></table:table-cell>" +
      cell("float", "value", "1e3") + cell("date", "date-value", "1999-12-31") + cell("boolean", "boolean-value", "false") +
      "</table:table-row></table:table>";
  // Sheet two starts its row with a covered cell, which still takes column A. A string cell
  // repeated over B and C follows, whose value comes from office:string-value.
  const QByteArray second = "<table:table table:name=\"People\"><table:table-row>" + OdsText("A") + OdsText("B") +
                            OdsText("C") + "</table:table-row><table:table-row><table:covered-table-cell/>" +
                            "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"string\" "
                            "office:string-value=\"twice\"/></table:table-row></table:table>";
  const QString path = user.Temp.File("book.ods");
  ASSERT_TRUE(test::WriteZip(path, {{"content.xml", OdsContent(first + second)}}));
  auto file = OpenOdsFile(path);
  // Sheet names decode "&amp;" and get a "$" suffix; "People" comes first although it is the
  // second sheet.
  EXPECT_EQ(ConvertibleTables(*file, "ods"), (QStringList{"People$", "Prices & dates$"}));
  QList<TmcFieldType> types;
  // currency and float both become ftFloat, date becomes ftDateTime and boolean ftBoolean.
  for (const TmcFieldDef& f : file->Fields("Prices & dates$")) types << f.Type;
  EXPECT_EQ(types, (QList<TmcFieldType>{TmcFieldType::ftWideString, TmcFieldType::ftFloat, TmcFieldType::ftDateTime,
                                         TmcFieldType::ftBoolean}));
  EXPECT_EQ(file->RecordCount("Prices & dates$"), 2);  // an estimate: a repeated row counts once
  QProcess p;
  // --table takes the sheet name without the "$".
  p.start(test::BuildFolder() + "tessary-batch", {"--convert", path, user.Temp.File("book.mdb"), "--table", "Prices & dates"});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // Converted, the repeated row gives two members. true and false store as 1 and 0, 1e3 as 1000,
  // and a date without a time gets 00:00:00; the paragraphs join with a newline.
  EXPECT_EQ(Members(user.Temp.File("book.mdb"), {"Item", "Price", "Since", "Stock"}),
            (QList<QStringList>{{"Tea", "3.5", "2024-02-29 08:15:00", "1"},
                                {"Tea", "3.5", "2024-02-29 08:15:00", "1"},
                                {"Two\nlines", "1000", "1999-12-31 00:00:00", "0"}}));
  p.start(test::BuildFolder() + "tessary-batch", {"--convert", path, user.Temp.File("people.mdb"), "--table", "People"});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // The covered cell gives an empty A, and the repeated cell fills both B and C.
  EXPECT_EQ(Members(user.Temp.File("people.mdb"), {"A", "B", "C"}), (QList<QStringList>{{"", "twice", "twice"}}));
}
