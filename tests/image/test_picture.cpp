// SPDX-License-Identifier: GPL-2.0-or-later
// The picture layer: every kind read from its bytes and written back unchanged, the JPEG
// options, metafiles drawn as vectors, one decoded copy per picture, and bad input refused
// with a message.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include "PictureFixtures.h"
#include "base/MCUtils.h"
#include "image/MCPicture.h"

using namespace picturetest;

namespace {

// Tests the picture layer through TMCPicture, whose FromData and FromFile return a TLoad carrying
// Ok, the Picture and an Error text. Each loaded picture is checked for its kind, format tag,
// size, unchanged bytes, lossy mark, drawing and copy sharing. Table-driven suites run one test
// per entry of Kinds and of the bad-input table, named after each entry. Other tests cover
// SelfDelimitedLength, JPEG decoding options, metafiles printed to a PDF, and bitmaps made from a
// QImage. KindCase is one readable sample with its expected kind, format, size and colour; a
// default, invalid size skips the size check.
struct KindCase {
  const char* name;
  QByteArray bytes;
  TPictureKind kind;
  const char* format;
  QSize size;
  QColor color;
};

std::vector<KindCase> Kinds() {
  return {
      {"Bmp", Bmp(30, 20, Qt::red), pkBitmap, "BMP", {30, 20}, Qt::red},
      {"Png", Png(31, 21, Qt::green), pkBitmap, "PNG", {31, 21}, Qt::green},
      {"Ico", Ico(16, 16, Qt::blue), pkIcon, "ICO", {16, 16}, Qt::blue},
      {"Jpeg", Jpeg(40, 24, QColor(255, 128, 0)), pkJPEG, "JPG", {40, 24}, QColor(255, 128, 0)},
      {"Gif", Gif(Qt::magenta), pkGIF, "GIF", {1, 1}, Qt::magenta},
      // 2 x 1 inch at 96 pixels per inch.
      {"PlaceableWmf", PlaceableWmf(2000, 1000, 1000, Qt::blue), pkMetafile, "WMF", {192, 96}, Qt::blue},
      {"PlainWmf", PlainWmf(300, 200, Qt::red), pkMetafile, "WMF", {}, Qt::red},
      // 50.8 x 25.4 mm.
      {"Emf", Emf(5080, 2540, Qt::green), pkMetafile, "EMF", {192, 96}, Qt::green},
  };
}

// Compares each channel within a tolerance, 40 by default, so lossy JPEG colours and smoothed
// edges still match the expected colour.
bool Near(QRgb a, QColor b, int tolerance = 40) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}

class PictureKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PictureKinds, ReadKeepsTheBytesAndDrawsTheColour) {
  const KindCase& c = GetParam();
  const TMCPicture::TLoad load = TMCPicture::FromData(c.bytes);
  ASSERT_TRUE(load.Ok()) << load.Error.toStdString();
  const TMCPicture& p = load.Picture;
  EXPECT_EQ(p.Kind(), c.kind);
  EXPECT_EQ(p.Format(), QLatin1String(c.format));
  // The picture must keep the original bytes as read, not a re-encoding, or saving would change
  // the file.
  EXPECT_EQ(p.Data(), c.bytes);  // saving writes back exactly what was read
  if (c.size.isValid()) {
    EXPECT_EQ(p.Size(), c.size);
  }
  EXPECT_GT(p.Width(), 0);
  EXPECT_GT(p.Height(), 0);
  // Only a JPEG's pixels are marked as lossy, for printed pages to store them so.
  if (!p.IsMetafile()) {
    // A non-empty text under the lossy key marks JPEG pixels; every other raster kind must leave
    // it empty.
    EXPECT_EQ(p.Image().text(QLatin1String(mc::kLossyImageKey)).isEmpty(), c.kind != pkJPEG) << c.format;
  }
  // Read again as the stored kind.
  EXPECT_TRUE(TMCPicture::FromData(c.bytes, c.kind).Ok());
  // The forced kind is always wrong: GIF for every sample except the GIF, which is given JPEG
  // instead, so the load must fail.
  EXPECT_FALSE(TMCPicture::FromData(c.bytes, c.kind == pkGIF ? pkJPEG : pkGIF).Ok());

  // Drawn stretched into a rectangle: the colour fills it, nothing falls outside.
  QImage canvas(100, 80, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    // The target rectangle spans x 20 to 80 and y 10 to 60, so (50, 35) lies at its centre.
    p.Draw(painter, QRectF(20, 10, 60, 50));
  }
  EXPECT_TRUE(Near(canvas.pixel(50, 35), c.color)) << std::hex << canvas.pixel(50, 35);
  // These four points lie just left, right, above and below the rectangle and must stay white.
  EXPECT_EQ(canvas.pixel(10, 35) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(canvas.pixel(90, 35) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(canvas.pixel(50, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(canvas.pixel(50, 70) & 0xFFFFFF, 0xFFFFFFu);

  if (c.kind == pkMetafile) {
    EXPECT_TRUE(p.IsMetafile());
    EXPECT_FALSE(p.Vector().isNull());
    // A metafile's vector form must start at the origin and cover exactly the picture's size.
    EXPECT_EQ(p.Vector().boundingRect(), QRect(QPoint(0, 0), p.Size()));
  }
  // Copies share one decoded copy.
  const TMCPicture copy = p;
  EXPECT_TRUE(copy.SharesWith(p));
  // Equal cache keys mean both copies hold the same QImage data, not two separate decodings.
  EXPECT_EQ(copy.Image().cacheKey(), p.Image().cacheKey());
}

// The parameter's name becomes the test name, so each name must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(All, PictureKinds, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST(Picture, SelfDelimitedLengthFindsTheEndOfEachKind) {
  for (const auto& [bytes, kind] : {std::pair{Bmp(7, 5, Qt::red), pkBitmap}, std::pair{Png(9, 3, Qt::red), pkBitmap},
                                    std::pair{Ico(16, 16, Qt::red), pkIcon}}) {
    // Two leading bytes and a trailing tail check that the length is measured from the given
    // offset and ignores what follows.
    const QByteArray stream = QByteArray("xy") + bytes + QByteArray("trailing");
    EXPECT_EQ(TMCPicture::SelfDelimitedLength(stream, 2, kind), bytes.size());
    // One byte short of the whole picture, the length cannot be known and -1 is returned.
    EXPECT_EQ(TMCPicture::SelfDelimitedLength(stream.left(2 + bytes.size() - 1), 2, kind), -1);
  }
}

TEST(Picture, ABitmapHeaderWithoutSizesAndHugeDimensionsHasNoLength) {
  // A header that leaves both sizes out and claims 2^31 x 2^31 pixels of 65535 bits: the
  // length it implies is no length at all (and must not overflow on the way).
  QByteArray bmp = Bmp(7, 5, Qt::red);
  auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, bmp.data() + at); };
  put32(2, 0);    // file size
  put32(34, 0);   // image size
  // Width and height are the 32-bit fields at offsets 18 and 22, and the bits per pixel the 16-bit
  // field at 28.
  put32(18, 0x7FFFFFFF);
  put32(22, 0x80000000u);
  qToLittleEndian<quint16>(0xFFFF, bmp.data() + 28);
  EXPECT_EQ(TMCPicture::SelfDelimitedLength(bmp, 0, pkBitmap), -1);
  EXPECT_FALSE(TMCPicture::FromData(bmp).Ok());
}

TEST(Picture, JpegOptionsScaleGreyPaletteAndProgressive) {
  QImage colourful(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) colourful.setPixel(x, y, qRgb(x * 4, y * 5, 128));
  // The same pixels encoded as baseline and as progressive, both at quality 90.
  const QByteArray plain = mc::EncodeJpeg(colourful, 90, false);
  const QByteArray progressive = mc::EncodeJpeg(colourful, 90, true);
  TMCPicture p = TMCPicture::FromData(plain).Picture;
  ASSERT_FALSE(p.IsNull());
  EXPECT_FALSE(p.JpegProgressive());
  EXPECT_TRUE(TMCPicture::FromData(progressive).Picture.JpegProgressive());
  EXPECT_EQ(p.Size(), QSize(64, 48));

  struct Case {
    TJpegOptions options;
    QSize size;
    QImage::Format format;
  };
  // Each step of the second value halves each side: 1 gives 32 x 24, 2 gives 16 x 12, 3 gives 8 x
  // 6. The grey flag gives an 8-bit grey image and a first value of 1 an indexed one.
  const Case cases[] = {
      {{0, 1, false, 0, false}, {32, 24}, QImage::Format_RGB888},
      {{0, 2, false, 1, false}, {16, 12}, QImage::Format_RGB888},
      {{0, 3, false, 0, false}, {8, 6}, QImage::Format_RGB888},
      {{0, 0, true, 0, false}, {64, 48}, QImage::Format_Grayscale8},
      {{1, 0, false, 0, false}, {64, 48}, QImage::Format_Indexed8},
  };
  for (const Case& c : cases) {
    // Setting options on a copy gives it its own decoding, so it stops sharing with p.
    TMCPicture q = p;
    q.SetJpegOptions(c.options);
    EXPECT_EQ(q.JpegOptions(), c.options);
    EXPECT_EQ(q.Size(), c.size);
    EXPECT_EQ(q.Image().format(), c.format);
    EXPECT_EQ(q.Data(), plain);  // the options never touch the bytes
    EXPECT_FALSE(q.SharesWith(p));
  }
  EXPECT_EQ(p.Size(), QSize(64, 48));  // the original keeps its own decoding
}

TEST(Picture, MetafilesReachAPdfAsVectorsAndAPictureOnce) {
  QTemporaryDir dir;
  const TMCPicture wmf = TMCPicture::FromData(PlaceableWmf(1000, 1000, 1000, Qt::blue)).Picture;
  const TMCPicture emf = TMCPicture::FromData(Emf(2540, 2540, Qt::green)).Picture;
  const TMCPicture bmp = TMCPicture::FromData(Bmp(50, 50, Qt::red)).Picture;
  ASSERT_FALSE(wmf.IsNull());
  ASSERT_FALSE(emf.IsNull());
  auto pdf = [&](const std::vector<const TMCPicture*>& pictures, int times) {
    // Closing the inner scope ends the painter and writer, so the PDF is complete before it is
    // read back.
    const QString file = dir.filePath(QStringLiteral("out%1.pdf").arg(qintptr(&pictures)));
    {
      QPdfWriter writer(file);
      writer.setResolution(300);
      QPainter painter(&writer);
      for (int i = 0; i < times; ++i)
        for (const TMCPicture* p : pictures) p->Draw(painter, QRectF(10 + i * 20, 10, 100, 100));
    }
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  };
  const QByteArray vectors = pdf({&wmf, &emf}, 3);
  // Counting image objects in the PDF text shows whether anything was embedded as pixels.
  EXPECT_EQ(vectors.count("/Subtype /Image"), 0) << "metafiles are drawn as paths";
  // One bitmap drawn 50 times is stored once.
  const QByteArray bitmaps = pdf({&bmp}, 50);
  // Fifty draws sharing one decoded image must produce one image object, not fifty.
  EXPECT_EQ(bitmaps.count("/Subtype /Image"), 1);
}

// --- bad input ----------------------------------------------------------------------

QByteArray LyingBmp() {
  QByteArray b = Bmp(4, 4, Qt::red);
  // Width and height of 100000 each while the data holds only 4 x 4 pixels, so the implied size is
  // refused as too large.
  qToLittleEndian<qint32>(100000, b.data() + 18);
  qToLittleEndian<qint32>(100000, b.data() + 22);
  return b;
}

// A bitmap whose header gives the width -2^31 (no int holds its size).
QByteArray MinimumWidthBmp() {
  QByteArray b = Bmp(4, 4, Qt::red);
  qToLittleEndian<qint32>(INT32_MIN, b.data() + 18);
  return b;
}

// A JPEG whose frame header claims 60000 x 60000 pixels.
QByteArray JpegBomb() {
  QByteArray b = Jpeg(16, 16, Qt::red);
  const int sof = b.indexOf("\xFF\xC0");
  if (sof >= 0) {
    // In a baseline frame header the height and width follow the marker, length and precision
    // bytes, at offsets 5 and 7.
    qToBigEndian<quint16>(60000, b.data() + sof + 5);
    qToBigEndian<quint16>(60000, b.data() + sof + 7);
  }
  return b;
}

struct BadCase {
  const char* name;
  QByteArray bytes;
  const char* message;  // part of the error text
};

class BadPictures : public ::testing::TestWithParam<BadCase> {};

// The named message is matched as a substring of the error, so the wording around it may change.
TEST_P(BadPictures, AreRefusedWithAMessage) {
  const BadCase& c = GetParam();
  const TMCPicture::TLoad load = TMCPicture::FromData(c.bytes);
  EXPECT_FALSE(load.Ok());
  EXPECT_TRUE(load.Picture.IsNull());
  EXPECT_TRUE(load.Error.contains(QLatin1String(c.message))) << load.Error.toStdString();
  // The same through a file with a picture's extension.
  QTemporaryDir dir;
  // The extension says bitmap whatever the bytes are, so the file path must refuse them too.
  const QString file = dir.filePath(QStringLiteral("bad.bmp"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(c.bytes);
  f.close();
  EXPECT_FALSE(TMCPicture::FromFile(file).Ok());
}

// The WMF record cases rewrite the first record's size field right after the 18-byte header.
// Dropping the last 6 bytes removes the end record, and the EMF case keeps the 88-byte header and
// follows it with bytes that make no valid record.
INSTANTIATE_TEST_SUITE_P(
    Table, BadPictures,
    ::testing::Values(BadCase{"Empty", QByteArray(), "empty"},
                      BadCase{"TextWithPictureExtension", QByteArray("just some text, not a picture"), "damaged"},
                      BadCase{"TruncatedBmp", Bmp(40, 40, Qt::red).left(500), "damaged"},
                      BadCase{"LyingBmpHeader", LyingBmp(), "too large"},
                      BadCase{"BmpOfWidthMinusTwoToThe31", MinimumWidthBmp(), "too large"},
                      BadCase{"TruncatedPng", Png(40, 40, Qt::red).left(60), "damaged"},
                      BadCase{"JpegBomb", JpegBomb(), "too large"},
                      BadCase{"TruncatedJpeg", Jpeg(64, 64, Qt::red).left(300), "JPEG"},
                      BadCase{"JpegHeaderOnly", QByteArray("\xFF\xD8\xFF\xE0", 4), "JPEG"},
                      BadCase{"TruncatedIcon", Ico(16, 16, Qt::red).left(100), "damaged"},
                      BadCase{"TruncatedGif", Gif(Qt::red).left(14), "damaged"},
                      BadCase{"TruncatedWmf", PlaceableWmf(100, 100, 1000, Qt::red).left(40), "metafile"},
                      // A record of size 0 never moves the metafile player on; a chain without
                      // its end record runs off the data.
                      BadCase{"WmfRecordOfSizeZero", PlainWmf(300, 200, Qt::red).replace(18, 4, QByteArray(4, '\0')),
                              "metafile"},
                      BadCase{"WmfWithoutEndRecord", PlainWmf(300, 200, Qt::red).chopped(6), "metafile"},
                      BadCase{"WmfRecordPastTheEnd",
                              PlainWmf(300, 200, Qt::red).replace(18, 4, QByteArray("\xFF\xFF\x00\x00", 4)), "metafile"},
                      BadCase{"GarbageEmf", Emf(2540, 2540, Qt::red).left(88) + QByteArray(64, '\xEE'), "metafile"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(Picture, FromImageIsABitmap) {
  // A picture built from pixels is stored as a bitmap, and its bytes must read back to an equal
  // picture.
  const TMCPicture p = TMCPicture::FromImage(Solid(5, 6, Qt::yellow));
  EXPECT_EQ(p.Kind(), pkBitmap);
  EXPECT_EQ(p.Size(), QSize(5, 6));
  const TMCPicture again = TMCPicture::FromData(p.Data()).Picture;
  EXPECT_EQ(again.Size(), QSize(5, 6));
  EXPECT_TRUE(again == p);
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform must be set before QGuiApplication is built, so painting and PDF
  // writing run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
