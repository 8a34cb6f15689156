// The record of every object kind, each field set away from its default: the bytes written
// and the field names of the batch dump stay those of the earlier writer (their digests are
// kept here), and reading a record back and writing it again gives the same bytes.
#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtGui/QImage>
#include <functional>

#include "base/Messages.h"
#include "designer/MCDesigner.h"
#include "files/ObjectRecords.h"
#include "files/ObjectStream.h"
#include "image/MCPicture.h"
#include "objects/MCBarcode.h"
#include "objects/MCImage.h"
#include "objects/MCLabel.h"
#include "objects/MCShapes.h"
#include "objects/MCWordArt.h"
#include "support/TestSheets.h"

using namespace mc;

namespace {

// The names and kinds of the fields in order, as the dump receives them.
class TNameWriter : public TFieldWriter {
 public:
  // One entry per field: a kind letter, a colon and the field name, so a byte field named Locked
  // becomes "b:Locked". Values are ignored, so the digest changes only when order, names or kinds
  // change.
  QStringList Names;
  void Byte(const char* n, std::uint8_t) override { Names << QStringLiteral("b:") + n; }
  void Int32(const char* n, std::int32_t) override { Names << QStringLiteral("i:") + n; }
  void Colour(const char* n, std::uint32_t) override { Names << QStringLiteral("c:") + n; }
  void Ext(const char* n, long double) override { Names << QStringLiteral("e:") + n; }
  void String(const char* n, const QString&) override { Names << QStringLiteral("s:") + n; }
  void Bytes(const char* n, const QByteArray&) override { Names << QStringLiteral("x:") + n; }
};

// The version word followed by one object's tag and record, which is the shape ReadObjects takes
// back at the end of each case.
QByteArray StreamOf(const TMCGraphic& o) {
  QByteArray out;
  TStreamWriter w(out);
  w.Int16(kStreamVersion);
  WriteObject(w, o);
  return out;
}

// SHA-1 in hex, cut to its first 16 characters (8 bytes), the length of every digest kept in the
// cases.
QString Digest(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
}

// A font with size 14, a colour and the bold and underline flags together, so the font record
// holds no default value; labels, word art and the barcode text share it.
TMCFont Face() { return TMCFont{QStringLiteral("DejaVu Serif"), 14, 0x00336699, fsBold | fsUnderline}; }

// Common fields every kind writes in its header, set away from their defaults; the fractional
// bounds such as 3.5 and 4.25 check that extended values survive the round trip byte for byte.
void Header(TMCGraphic& o) {
  o.SetObjectBounds(3.5L, 4.25L, 31.125L, 12.5L);
  o.Brush = TMCBrush{0x00102030, bsCross};
  o.Pen = TMCPen{0x00405060, psDash, pmCopy};
  o.FPenWidth = 0.45L;
  o.Reserved = 9;
  o.Locked = true;
}

// Text settings shared by the label kinds; each case calls it before its own setters.
void Text(TMCCustomLabel& t) {
  t.SetWordWrap(false);
  t.SetAlignment(taCenter);
  t.SetTransparent(false);
  t.SetColor(0x00ABCDEF);
  t.SetLayout(tlBottom);
  t.SetWordWrapGubun(true);
  t.SetWordWrapBase(3);
  t.SetRowDist(0.7L);
  t.SetFont(Face());
}

// One row of the table below: kind goes to CreateObject, and fill then casts the new object to the
// class that kind creates.
struct TRecordCase {
  const char* what;
  TObjectType kind;
  std::function<void(TMCGraphic&)> fill;
  const char* bytes;  // digest of the stream
  const char* names;  // digest of the dump's field names and kinds
};

// Each case builds one object with the common header and its own fields, then checks three things
// against the case: the stream's digest, the digest of the dump's field list, and that reading the
// stream and writing it again gives the same bytes.
TEST(RecordFields, EveryKindWritesTheSameBytesAndReadsBackToThem) {
  TScopedMessages boxes;
  // A 5 by 3 picture filled with one colour and one pixel of another, so the picture data is not
  // uniform; both image cases capture it by reference.
  QImage pixels(5, 3, QImage::Format_RGB32);
  pixels.fill(qRgb(10, 200, 30));
  pixels.setPixel(1, 1, qRgb(250, 0, 0));
  const TRecordCase cases[] = {
      {"text label", otLabel,
       [](TMCGraphic& o) {
         // The static_cast holds only because fill receives the object CreateObject made for this
         // case's kind.
         auto& t = static_cast<TMCLabel&>(o);
         Text(t);
         t.SetCaption(QStringLiteral("Tessary|label"));
       },
       "2a3381a759cff265", "b43aa35997ca4b95"},
      {"data field", otData,
       [](TMCGraphic& o) {
         auto& t = static_cast<TMCData&>(o);
         Text(t);
         t.SetDataField(QStringLiteral("Address1"));
         t.SetAutoSize(true);
       },
       "2d0e7a9194cde0de", "fc67f35dfc545c82"},
      {"numbered label", otFxLabel,
       [](TMCGraphic& o) {
         auto& t = static_cast<TMCFxLabel&>(o);
         Text(t);
         // Numbered label from 7 to 70 in steps of 7, three digits wide.
         t.TokenStr = QStringLiteral("No. [N]");
         t.StartNo = 7;
         t.EndNo = 70;
         t.StepNo = 7;
         t.Digits = 3;
         t.Reserved2 = 5;
       },
       "20eb76086a4ff567", "55117c32fd3cf18e"},
      {"word art", otWordArt,
       [](TMCGraphic& o) {
         auto& t = static_cast<TMCWordArt&>(o);
         t.SetCaption(QStringLiteral("Arc"));
         t.SetFont(Face());
         t.SetAlignment(taRightJustify);
         t.Art.WordartType = wtArc;
         t.Art.Angle = 120;
         t.Art.RotateAngle = 15;
         t.Art.ArcDirection = adCCW;
         t.Art.ShowShadow = true;
         t.Art.ShadowColor = 0x00777777;
         t.Art.ShadowDistance = 2.5L;
         t.Art.Shadow3D = true;
         t.Art.Total3DStep = 40;
       },
       "b11a3b5c743e17f5", "42bf8b8a18197f01"},
      {"arrow", otArrow,
       [](TMCGraphic& o) {
         auto& l = static_cast<TMCLine&>(o);
         l.LineDirection = ldRTLB;
         l.StartArrowStyle = 2;
         l.StartArrowSize = 2.2L;
         l.EndArrowSize = 0.7L;
       },
       "c14e20d93787fcc8", "09c12941ef170d66"},
      {"rounded rectangle", otRoundRect,
       [](TMCGraphic& o) {
         auto& r = static_cast<TMCRect&>(o);
         r.SetRoundWidth(1.75L);
         r.SetRoundHeight(0.5L);
       },
       "00e38da7c258fce9", "c613208425fe13ee"},
      {"ellipse", otEllipse, [](TMCGraphic&) {}, "020a7136895097de", "56701ae9050dd119"},
      {"gradient", otGradRect,
       [](TMCGraphic& o) {
         auto& g = static_cast<TMCGradRect&>(o);
         g.SetStartColor(0x112233);
         g.SetEndColor(0x445566);
         g.SetDirection(gdBottomToTop);
         g.SetPrecision(250);
         g.SetShowFrame(true);
       },
       "2c87bffece18b537", "e4296ab1e9cdbbaa"},
      {"table", otTable,
       [](TMCGraphic& o) {
         auto& t = static_cast<TMCTable&>(o);
         t.Table.SetRowCount(3);
         t.Table.SetColCount(2);
         // Row 1 of the three rows and column 0 of the two columns get entries unlike their
         // defaults.
         t.Table.Row(1) = TmcTableItem{true, 4.5L, false, 0x00FF00};
         t.Table.Col(0) = TmcTableItem{false, 3, true, 0x0000FF};
       },
       "2c300b9d9b018ae0", "a0ede11739da7a2f"},
      {"barcode", otBarcode,
       [](TMCGraphic& o) {
         auto& b = static_cast<TMCBarcode&>(o);
         // The settings are copied, edited and handed back through ApplySettings rather than
         // written into the object one field at a time.
         TMCBarcodeSettings s = b.Settings;
         s.Symbology = 3;
         s.BarcodeText = QStringLiteral("12345");
         s.ShowText = false;
         s.BarTransparent = true;
         s.BarBackColor = 0x00EEEEEE;
         s.BarLinesColor = 0x00220000;
         s.BarFont = Face();
         s.DataGubun = dgSerial;
         s.DataField = QStringLiteral("Code");
         s.SerialStart = 100;
         s.SerialEnd = 900;
         s.SerialStep = 5;
         s.SerialPrefix = QStringLiteral("A-");
         s.SerialSuffix = QStringLiteral("-Z");
         s.NumberWidth = 6;
         s.ZeroPadding = true;
         b.ApplySettings(s);
       },
       "25cae069fa126a72", "b15d87b5ae0eb181"},
      {"postal barcode", otZipBarcode,
       [](TMCGraphic& o) {
         auto& z = static_cast<TMCZipBarcode&>(o);
         z.SetZipCode(QStringLiteral("12345"));
         z.DataField = QStringLiteral("Zip");
         z.SetDataGubun(dgField);
         z.Transparent = false;
         z.BackColor = 0x00FFEEDD;
         z.BarColor = 0x00010203;
       },
       "e11188304bcb68bd", "74a663a546f66db9"},
      {"PDF417", ot2DBarcode,
       [](TMCGraphic& o) {
         auto& b = static_cast<TMC2DBarcode&>(o);
         // Kind picks which block of the settings is used; the four 2D cases set Kind 0 to 3 in
         // turn, so one object kind is checked four times.
         TMC2DSettings s = b.Settings;
         s.Kind = 0;
         s.PDF417.Code = QStringLiteral("PDF417 text");
         s.PDF417.ECLevel = 4;
         s.PDF417.Truncated = true;
         s.PDF417.Rows = 12;
         s.PDF417.Columns = 5;
         s.PDF417.ModuleWidth = 3;
         b.ApplySettings(s);
       },
       "f6dcf5a5c653d6cd", "b3773a078422a994"},
      {"MicroPDF417", ot2DBarcode,
       [](TMCGraphic& o) {
         auto& b = static_cast<TMC2DBarcode&>(o);
         TMC2DSettings s = b.Settings;
         s.Kind = 1;
         s.MicroPDF417.Code = QStringLiteral("micro");
         s.MicroPDF417.Format = 7;
         b.ApplySettings(s);
       },
       "1bfe792d70dcb06c", "341cd6425bf61455"},
      {"Data Matrix", ot2DBarcode,
       [](TMCGraphic& o) {
         auto& b = static_cast<TMC2DBarcode&>(o);
         TMC2DSettings s = b.Settings;
         s.Kind = 2;
         s.D2DataGubun = dg2DField;
         s.DataField = QStringLiteral("Name");
         s.Datamatrix.Code = QStringLiteral("matrix");
         s.Datamatrix.Encoding = 2;
         s.Datamatrix.PixelsDot = 4;
         s.Datamatrix.Margin = 2;
         b.ApplySettings(s);
       },
       "06c5f288e557a2d4", "3653bd829ce92125"},
      {"MaxiCode", ot2DBarcode,
       [](TMCGraphic& o) {
         auto& b = static_cast<TMC2DBarcode&>(o);
         TMC2DSettings s = b.Settings;
         s.Kind = 3;
         s.Maxicode.Data = QStringLiteral("maxi");
         s.Maxicode.Mode = 4;
         s.Maxicode.NumberOfCodes = 2;
         b.ApplySettings(s);
       },
       "c18dcc61a6a8aae7", "7417b750c54ffc13"},
      {"bitmap image", otImage,
       [&pixels](TMCGraphic& o) {
         auto& i = static_cast<TMCImage&>(o);
         i.SetPicture(TMCPicture::FromImage(pixels));
         i.SetSizeMode(2);
       },
       "cdb3128c96576e95", "6a8ca72029a9aa98"},
      {"JPEG clip art", otImage,
       [&pixels](TMCGraphic& o) {
         auto& i = static_cast<TMCImage&>(o);
         TJpegOptions jpeg;
         jpeg.Scale = 2;
         jpeg.Grayscale = true;
         jpeg.Performance = 1;
         // The JPEG bytes are encoded from the same pixels, and FromData's result supplies the
         // Picture that is set.
         i.SetPicture(TMCPicture::FromData(EncodeJpeg(pixels, 80), pkJPEG, jpeg).Picture);
         i.SetClipArt(true);
       },
       "9209b65373122357", "56257fe60368dec3"},
  };
  // Each case runs on its own pair of designers, so the target never holds an object from an
  // earlier case.
  for (const TRecordCase& c : cases) {
    // Failures are labelled with the case name.
    SCOPED_TRACE(c.what);
    TmcDesigner source, target;
    // Source and target get the same sheet before any object is made or read.
    source.ApplySheet(test::SingleLabelSheet(90, 60), false);
    target.ApplySheet(test::SingleLabelSheet(90, 60), false);
    TMCGraphic* o = source.CreateObject(c.kind);
    // An ASSERT failure here ends the whole test, so the cases after it do not run.
    ASSERT_NE(o, nullptr);
    Header(*o);
    c.fill(*o);
    const QByteArray bytes = StreamOf(*o);
    TNameWriter names;
    // The field list is written by the same object that produced bytes.
    WriteObjectFields(names, *o);
    const std::string bytesDigest = Digest(bytes).toStdString();
    // Names are joined with commas and hashed as UTF-8, so both digests are computed the same way.
    const std::string namesDigest = Digest(names.Names.join(QLatin1Char(',')).toUtf8()).toStdString();
    // The message prints both actual digests, so new values can be read off a failing run.
    EXPECT_EQ(bytesDigest, c.bytes) << "digests " << bytesDigest << " " << namesDigest;
    EXPECT_EQ(namesDigest, c.names);
    ASSERT_TRUE(ReadObjects(target, bytes, false));
    // Exactly one object must come back from a stream holding one object.
    ASSERT_EQ(target.ObjectCount(), 1);
    EXPECT_EQ(StreamOf(*target.Objects().front()), bytes);  // read back and written again byte for byte
  }
}

}  // namespace
