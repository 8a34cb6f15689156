// The picture editor's commands on raw pixels: the exact commands against pixels computed
// here, every filter on a small photo-like picture, regions, refused sizes and values, the
// undo stack of files, the zoom steps, and `tessary-batch --image-command`.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QImageReader>
#include <functional>
#include <random>
#include <set>

#include "PictureFixtures.h"
#include "image/MCPicture.h"
#include "image/edit/ImageBatch.h"
#include "image/edit/ImageCommands.h"
#include "image/edit/ImageEditing.h"
#include "support/TestSupport.h"

namespace mc::imaging {
namespace {

// A picture whose every pixel differs: (x * 30, y * 40, (x + y) * 10).
QImage Numbered(int w, int h) {
  // Format_RGB888 has no alpha, and % 256 keeps each channel in range. For example, pixel (3, 2)
  // is (90, 80, 50).
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixelColor(x, y, QColor(x * 30 % 256, y * 40 % 256, (x + y) * 10 % 256));
  return image;
}

// Something like a photo: gradients, a disc and noise, within 40 .. 200.
QImage Photo(int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  // The fixed seed makes the noise, and so every expected value, the same on each run.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> noise(-12, 12);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The disc is centred, with radius h / 3 (its squared radius is h * h / 9); inside it green
      // is fixed at 180.
      const bool disc = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < h * h / 9;
      // r and b each draw one noise value, r first, since each declarator is a separate
      // full-expression. Swapping them changes the picture.
      const int r = 60 + 100 * x / w + noise(random), g = disc ? 180 : 70 + 80 * y / h, b = 120 + noise(random);
      // Clamping to 40 .. 200 leaves room on both sides, so brightening, darkening and inverting
      // all make visible changes.
      image.setPixelColor(x, y, QColor(std::clamp(r, 40, 200), std::clamp(g, 40, 200), std::clamp(b, 40, 200)));
    }
  return image;
}

// The reference is built in Format_RGB888, the same format Apply converts its results to, so
// FirstDifference compares like with like.
QImage Expected(QSize size, const std::function<QColor(int, int)>& pixel) {
  QImage out(size, QImage::Format_RGB888);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) out.setPixelColor(x, y, pixel(x, y));
  return out;
}

// Empty values are replaced with the command's initial values for this size, and the region is
// passed through unchanged. An unknown code or a failed run records a test failure and gives a
// null image.
QImage Apply(int code, const QImage& in, const TValues& values = {}, const QPainterPath& region = {}) {
  const TImageCommand* c = FindImageCommand(code);
  EXPECT_NE(c, nullptr) << code;
  if (!c) return {};
  const TRunResult r = RunImageCommand(*c, in, values.empty() ? InitialValues(*c, in.size()) : values, region);
  EXPECT_TRUE(r.Ok()) << code << ": " << r.Error.toStdString();
  return r.Image.convertToFormat(QImage::Format_RGB888);
}

// Returns an empty string when both images match. Otherwise it describes the size mismatch, or the
// first differing pixel in row order. Inside EXPECT_EQ this makes a failure point to where the
// pictures part.
QString FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size())
    return QStringLiteral("size %1x%2 vs %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return QStringLiteral("(%1,%2): %3 vs %4")
            .arg(x)
            .arg(y)
            .arg(a.pixelColor(x, y).name(), b.pixelColor(x, y).name());
  return {};
}

// Size maps the input size to the expected output size. Pixel gives the expected colour at output
// (x, y), read from the input.
struct TExactCase {
  int Code;
  TValues Values;
  std::function<QSize(QSize)> Size;
  std::function<QColor(const QImage&, int, int)> Pixel;
};

TEST(ImageCommands, ExactCommandsGiveThePixelsComputedHere) {
  // 7 x 5 is not square, so a quarter turn changes the size and cannot pass as a flip.
  const QImage in = Numbered(7, 5);
  const int w = in.width(), h = in.height();
  auto same = [](QSize s) { return s; };
  // The cases expect: 1010 mirrors left-right; 1020 mirrors top-bottom; 1031 and 1032 turn a
  // quarter each way, swapping the sides; 1033 is both mirrors, a half turn; 1050 with (14, 10)
  // doubles each side, copying the nearest pixel.
  const TExactCase cases[] = {
      {1010, {}, same, [&](const QImage& i, int x, int y) { return i.pixelColor(w - 1 - x, y); }},
      {1020, {}, same, [&](const QImage& i, int x, int y) { return i.pixelColor(x, h - 1 - y); }},
      {1031,
       {},
       [](QSize s) { return s.transposed(); },
       [&](const QImage& i, int x, int y) { return i.pixelColor(y, h - 1 - x); }},
      {1032,
       {},
       [](QSize s) { return s.transposed(); },
       [&](const QImage& i, int x, int y) { return i.pixelColor(w - 1 - y, x); }},
      {1033, {}, same, [&](const QImage& i, int x, int y) { return i.pixelColor(w - 1 - x, h - 1 - y); }},
      {1050,
       {14, 10},
       [](QSize s) { return s * 2; },
       [](const QImage& i, int x, int y) { return i.pixelColor(x / 2, y / 2); }},
      {2020,
       {},
       same,
       [](const QImage& i, int x, int y) {
         const QColor c = i.pixelColor(x, y);
         // Grey uses weights 299/587/114 in thousandths, and the +500 rounds to nearest. (90, 80,
         // 50) gives (26910 + 46960 + 5700 + 500) / 1000 = 80.
         const int grey = (c.red() * 299 + c.green() * 587 + c.blue() * 114 + 500) / 1000;
         return QColor(grey, grey, grey);
       }},
      {2110,
       {},
       same,
       [](const QImage& i, int x, int y) {
         const QColor c = i.pixelColor(x, y);
         return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
       }},
  };
  for (const TExactCase& c : cases) {
    const QImage out = Apply(c.Code, in, c.Values);
    // The expected size comes from the case: for 1031, 7 x 5 becomes 5 x 7.
    const QImage expected = Expected(c.Size(in.size()), [&](int x, int y) { return c.Pixel(in, x, y); });
    EXPECT_EQ(FirstDifference(out, expected), QString()) << "command " << c.Code;
  }
}

TEST(ImageCommands, MedianAndDespeckleGiveTheNeighbourhoodsMiddleValue) {
  const QImage in = Photo(23, 17);
  // Coordinates are clamped, so positions past an edge repeat the nearest edge pixel. The expected
  // median holds only if the command extends its edges the same way.
  auto channel = [&](int x, int y, int c) {
    const QColor p = in.pixelColor(std::clamp(x, 0, in.width() - 1), std::clamp(y, 0, in.height() - 1));
    return c == 0 ? p.red() : c == 1 ? p.green() : p.blue();
  };
  // A window of n = 3 has 9 samples and n = 5 has 25. Both counts are odd, so v[size / 2] (v[4] or
  // v[12]) is the exact middle value.
  for (int n : {3, 5}) {
    const QImage out = Apply(1074, in, {n});
    const QImage expected = Expected(in.size(), [&](int x, int y) {
      int rgb[3];
      for (int c = 0; c < 3; ++c) {
        std::vector<int> v;
        for (int dy = -n / 2; dy <= n / 2; ++dy)
          for (int dx = -n / 2; dx <= n / 2; ++dx) v.push_back(channel(x + dx, y + dy, c));
        std::sort(v.begin(), v.end());
        rgb[c] = v[v.size() / 2];
      }
      return QColor(rgb[0], rgb[1], rgb[2]);
    });
    EXPECT_EQ(FirstDifference(out, expected), QString()) << n;
  }
  // Despeckle brings a value above or below all eight neighbours to the nearest of them.
  const QImage clean = Apply(1076, in);
  // Each channel must equal itself clamped to the lowest and highest of its eight neighbours. A
  // value already between them stays as it was.
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x)
      for (int c = 0; c < 3; ++c) {
        int lo = 255, hi = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) lo = std::min(lo, channel(x + dx, y + dy, c)), hi = std::max(hi, channel(x + dx, y + dy, c));
        const QColor p = clean.pixelColor(x, y);
        const int v = c == 0 ? p.red() : c == 1 ? p.green() : p.blue();
        EXPECT_EQ(v, std::clamp(channel(x, y, c), lo, hi)) << x << "," << y;
      }
}

TEST(ImageCommands, ColorResolutionLeavesAtMostItsNumberOfColours) {
  const QImage in = Photo(120, 90);
  // Choices 0, 1 and 2 are checked against limits of 2, 16 and 256 colours, each with and without
  // dithering.
  for (const auto& [choice, colours] : {std::pair{0, 2}, std::pair{1, 16}, std::pair{2, 256}})
    for (int dither : {0, 1}) {
      const QImage out = Apply(2030, in, {choice, dither});
      std::set<QRgb> seen;
      for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) seen.insert(out.pixel(x, y));
      EXPECT_LE(static_cast<int>(seen.size()), colours) << choice << " " << dither;
      // Requiring at least two colours keeps a result of one flat colour from passing.
      EXPECT_GE(seen.size(), 2u);
    }
}

TEST(ImageCommands, CutKeepsTheRegionsRectangleAndWhitensWhatLiesOutsideAnEllipse) {
  const QImage in = Numbered(8, 6);
  QPainterPath rect;
  rect.addRect(2, 1, 3, 2);
  // A rectangular region crops to exactly its rectangle. An ellipse spanning the whole picture
  // keeps the full size and whitens the corners outside it.
  EXPECT_EQ(FirstDifference(Apply(1060, in, {}, rect), in.copy(2, 1, 3, 2)), QString());
  const QImage cut = Apply(1060, in, {}, MakeRegion(TRegionKind::Ellipse, QRect(0, 0, 8, 6)));
  ASSERT_EQ(cut.size(), QSize(8, 6));
  EXPECT_EQ(cut.pixelColor(0, 0), QColor(Qt::white));    // a corner lies outside the ellipse
  EXPECT_EQ(cut.pixelColor(4, 3), in.pixelColor(4, 3));  // its middle is kept
  // Without a region the cut has nothing to keep, so the run must fail.
  const TRunResult none = RunImageCommand(*FindImageCommand(1060), in, {}, {});
  EXPECT_FALSE(none.Ok());
}

TEST(ImageCommands, ACommandThroughARegionChangesOnlyTheRegion) {
  const QImage in = Numbered(8, 6);
  QPainterPath region;
  region.addRect(1, 1, 4, 3);
  const QImage out = Apply(1010, in, {}, region);
  const QImage expected = Expected(in.size(), [&](int x, int y) {
    const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
    // Mirrored inside the 4-wide region: x maps to 1 + (3 - (x - 1)), so column 1 takes column 4
    // and column 4 takes column 1.
    return inside ? in.pixelColor(1 + (4 - 1 - (x - 1)), y) : in.pixelColor(x, y);
  });
  EXPECT_EQ(FirstDifference(out, expected), QString());
}

TEST(ImageCommands, EveryKindOfRegionLimitsTheCommandToItsInside) {
  const QImage in = Photo(60, 40);
  const QPolygon hand{QPoint(5, 5), QPoint(50, 8), QPoint(30, 35)};
  struct TCase {
    TRegionKind Kind;
    QPoint Inside, Outside;
  };
  // Each Outside point lies within the bounding box (10, 5, 40, 30) or near it, but off the shape.
  // (11, 6) falls past the ellipse's curve, (10, 5) is a corner the round rectangle cuts away, and
  // (10, 30) lies outside the free-hand triangle.
  const TCase cases[] = {{TRegionKind::Rectangle, {20, 15}, {55, 35}},
                         {TRegionKind::Ellipse, {30, 20}, {11, 6}},
                         {TRegionKind::RoundRect, {30, 20}, {10, 5}},
                         {TRegionKind::FreeHand, {30, 15}, {10, 30}}};
  for (const TCase& c : cases) {
    const QPainterPath region = MakeRegion(c.Kind, QRect(10, 5, 40, 30), hand);
    ASSERT_FALSE(region.isEmpty());
    const QImage out = Apply(2110, in, {}, region);
    const QColor before = in.pixelColor(c.Inside);
    EXPECT_EQ(out.pixelColor(c.Inside), QColor(255 - before.red(), 255 - before.green(), 255 - before.blue()))
        << static_cast<int>(c.Kind);
    EXPECT_EQ(out.pixelColor(c.Outside), in.pixelColor(c.Outside)) << static_cast<int>(c.Kind);
  }
  // Two points enclose no area, so a free-hand region built from them is empty.
  EXPECT_TRUE(MakeRegion(TRegionKind::FreeHand, {}, QPolygon{QPoint(1, 1), QPoint(2, 2)}).isEmpty());
}

TEST(ImageCommands, ARegionTurnedStaysCentredWhereTheRegionWas) {
  const QImage in = Numbered(10, 10);
  // A square region turns in place.
  QPainterPath square;
  square.addRect(2, 2, 4, 4);
  const QImage out = Apply(1031, in, {}, square);
  EXPECT_EQ(out.size(), in.size());
  const QImage expected = Expected(in.size(), [&](int x, int y) {
    const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
    // Inside the square, output (x, y) takes input (2 + (y - 2), 5 - (x - 2)); for example, (2, 2)
    // takes (2, 5).
    return inside ? in.pixelColor(2 + (y - 2), 2 + (4 - 1 - (x - 2))) : in.pixelColor(x, y);
  });
  EXPECT_EQ(FirstDifference(out, expected), QString());
  // A wide region's upright result is centred on the region's centre and shows through it.
  QPainterPath wide;
  wide.addRect(2, 4, 6, 2);
  // The 6 x 2 region at (2, 4) has its centre at (5, 5). The turned 2 x 6 block keeps that centre,
  // so it covers x 4..5 and y 2..7.
  const QImage turned = Apply(1031, in, {}, wide);
  const QImage work = Apply(1031, in.copy(2, 4, 6, 2));  // 2 x 6, placed at (4, 2)
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inRegion = x >= 2 && x < 8 && y >= 4 && y < 6;
      // Only pixels inside both areas change, which here is x 4..5 and y 4..5. The other region
      // pixels keep the picture's own.
      const bool inWork = x >= 4 && x < 6 && y >= 2 && y < 8;
      const QColor want = inRegion && inWork ? work.pixelColor(x - 4, y - 2) : in.pixelColor(x, y);
      // Region pixels the upright work area does not cover keep the picture under them.
      EXPECT_EQ(turned.pixelColor(x, y), want) << x << "," << y;
    }
}

TEST(ImageCommands, EveryFilterChangesAPhotoAndKeepsItsSize) {
  const QImage in = Photo(64, 48);
  int checked = 0;
  // Every command that keeps its size must change a photo. Requiring at least 30 checked makes the
  // test fail if most of the list stops being run.
  for (const TImageCommand& c : ImageCommands()) {
    if (c.ChangesSize) continue;
    const QImage out = Apply(c.Code, in);
    EXPECT_EQ(out.size(), in.size()) << c.Code;
    EXPECT_NE(FirstDifference(out, in), QString()) << c.Code << " " << c.Caption << " changed nothing";
    ++checked;
  }
  EXPECT_GE(checked, 30);
}

TEST(ImageCommands, TheSizeCommandsGiveTheirSizes) {
  const QImage in = Photo(40, 30);
  // The three size commands all take (width, height) as their two values and give exactly 17 x 53.
  for (int code : {1050, 1051, 1052}) EXPECT_EQ(Apply(code, in, {17, 53}).size(), QSize(17, 53)) << code;
  // Turning 45 degrees with the second value 1 makes a larger picture, and its corner shows the
  // fill colour 0xFFFFFF. Turning 30 degrees with 0 keeps the size of 40 x 30.
  const QImage turned = Apply(1034, in, {45, 1, 0xFFFFFF});
  EXPECT_GT(turned.width(), 40);
  EXPECT_EQ(turned.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(Apply(1034, in, {30, 0, 0xFFFFFF}).size(), in.size());
  // For 1040, a second value of 0 widens the picture and 1 makes it taller.
  EXPECT_GT(Apply(1040, in, {20, 0, 0xFFFFFF}).width(), 40);
  EXPECT_GT(Apply(1040, in, {20, 1, 0xFFFFFF}).height(), 30);
}

TEST(ImageCommands, TooLargeResultsAndValuesOutOfRangeAreRefusedBeforeAnyWork) {
  const QImage in = Photo(40, 30);
  struct TCase {
    int Code;
    TValues Values;
    QImage Input;
  };
  // 25000 x 40 is one million pixels. Only turning or shearing it makes the result too large.
  const QImage longStrip(25000, 40, QImage::Format_RGB888);
  const TCase cases[] = {
      {1050, {20000, 20000}, in},            // 400 million pixels
      {1050, {40000, 10}, in},               // a side over the limit
      {1050, {0, 10}, in},                   // no width
      {1034, {45, 1, 0xFFFFFF}, longStrip},  // turned, it would cover 300 million pixels
      {1040, {80, 1, 0xFFFFFF}, longStrip},  // sheared 80 degrees, 140,000 pixels high
      {2040, {101}, in},
      {1071, {1}, in},
      {2102, {200, 100}, in},
      {1010, {1}, in},  // a value for a command without any
  };
  // A refusal must report an error and return no image at all, not a partial one.
  for (const TCase& c : cases) {
    const TRunResult r = RunImageCommand(*FindImageCommand(c.Code), c.Input, c.Values);
    EXPECT_FALSE(r.Ok()) << c.Code;
    EXPECT_TRUE(r.Image.isNull());
  }
  // 20000 x 20000 is refused while 30000 x 3000, 90 million pixels, passes, so the limit falls
  // between these pixel counts.
  EXPECT_NE(CheckEditSize(QSize(20000, 20000)), QString());
  EXPECT_EQ(CheckEditSize(QSize(30000, 3000)), QString());
}

TEST(ImageCommands, PicturesWithAlphaKeepIt) {
  QImage in(6, 4, QImage::Format_ARGB32);
  in.fill(QColor(10, 20, 30, 100));
  // The command is run directly, not through Apply, which would drop alpha by converting to
  // RGB888. Inverting (10, 20, 30) gives (245, 235, 225), and alpha stays 100.
  const TRunResult r = RunImageCommand(*FindImageCommand(2110), in, {});
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Image.pixelColor(2, 2), QColor(245, 235, 225, 100));
}

// --- undo, zoom, status ------------------------------------------------------------------

TEST(ImageUndo, LevelThreeWithFiveChangesKeepsTheLastThreeAndUndoesToBeforeTheThird) {
  // states[0] is the start and states[k + 1] follows change k. Push runs before each change, so
  // states[0..4] are pushed, level 3 keeps states[2..4], and the undo steps return states[4],
  // states[3] and then states[2].
  test::TTempFolder tmp;
  std::vector<QImage> states;
  QImage image = Photo(20, 10);
  states.push_back(image);
  {
    TImageUndoStack undo(tmp.Path(), 3);
    for (int change = 0; change < 5; ++change) {
      ASSERT_TRUE(undo.Push(image));
      // The codes alternate 1010 and 2110 (1010 + 1100), a horizontal flip and an invert.
      image = Apply(1010 + (change % 2) * 1100, image);  // horizontal flip / invert in turn
      states.push_back(image);
    }
    EXPECT_EQ(undo.Count(), 3);
    EXPECT_TRUE(undo.Wrapped());
    // Each kept undo point is one file in the folder, named with the "$." prefix.
    EXPECT_EQ(QDir(tmp.Path()).entryList(QDir::Files).size(), 3);
    for (const QString& f : undo.Files()) EXPECT_TRUE(QFileInfo(f).fileName().startsWith(QStringLiteral("$.")));
    for (int step = 0; step < 3; ++step) {
      const std::optional<QImage> back = undo.Undo();
      ASSERT_TRUE(back);
      EXPECT_EQ(FirstDifference(*back, states[4 - step]), QString()) << step;
    }
    EXPECT_TRUE(undo.IsEmpty());
    EXPECT_FALSE(undo.Undo());
    // After being emptied the stack still takes new points. The folder check below then shows that
    // destroying the stack removes these files too.
    ASSERT_TRUE(undo.Push(image));
    ASSERT_TRUE(undo.Push(image));
  }
  // The stack's files go with it.
  EXPECT_TRUE(QDir(tmp.Path()).entryList(QDir::Files).isEmpty());
}

TEST(ImageUndo, AJpegsUndoPointRestoresItsExactPixels) {
  test::TTempFolder tmp;
  const TMCPicture::TLoad load = TMCPicture::FromData(picturetest::Jpeg(64, 48, QColor(200, 30, 90)));
  ASSERT_TRUE(load.Ok());
  QImage image = EditableImage(load.Picture);
  // JPEG coding would not keep this exact value, so the equality below holds only if undo stores
  // the raw pixels.
  image.setPixelColor(3, 3, QColor(1, 2, 3));  // a value JPEG coding would not keep
  TImageUndoStack undo(tmp.Path(), 5);
  ASSERT_TRUE(undo.Push(image));
  const std::optional<QImage> back = undo.Undo();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, image);
}

TEST(ImageUndo, AnUndoPointThatCannotBeWrittenIsDropped) {
  // A folder under /proc cannot be created, so Push fails, nothing is kept, and the counter stays
  // 0.
  TImageUndoStack undo(QStringLiteral("/proc/no-such-folder"), 3);
  EXPECT_FALSE(undo.Push(Photo(4, 4)));
  EXPECT_TRUE(undo.IsEmpty());
  EXPECT_EQ(undo.Counter(), 0);
}

TEST(ImageUndo, DamagedUndoFilesAreNotRead) {
  test::TTempFolder tmp;
  const QString name = tmp.File(QStringLiteral("$.001"));
  ASSERT_TRUE(WriteRawImage(Photo(8, 8), name));
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // Cutting one byte leaves the file shorter than its contents need, and ReadRawImage must then
  // return nothing.
  f.resize(f.size() - 1);
  f.close();
  EXPECT_FALSE(ReadRawImage(name));
}

TEST(ImageZoom, ButtonsStepByThirtyAndStopAtTheirLimits) {
  TImageZoom z;
  // Steps are 30. From 790, Plus stops at the 800 ceiling, and from 20, Minus stops at the floor
  // of 10.
  z.Set(790);
  z.Plus();
  EXPECT_EQ(z.Zoom, 800);
  EXPECT_FALSE(z.PlusEnabled());
  z.Set(20);
  z.Minus();
  EXPECT_EQ(z.Zoom, 10);
  EXPECT_FALSE(z.MinusEnabled());
  EXPECT_TRUE(z.PlusEnabled());
  // Zoom 0 means fitted. Either button then starts at 100, and the next Plus gives 130.
  z.Set(0);  // fitted
  z.Plus();
  EXPECT_EQ(z.Zoom, 100);
  z.Set(0);
  z.Minus();
  EXPECT_EQ(z.Zoom, 100);
  z.Plus();
  EXPECT_EQ(z.Zoom, 130);
  // A fixed zoom of 130 scales by 1.3 whatever the sizes. When fitted, 100 x 50 against 50 x 50
  // gives 0.5, which is 50 / 100, the smaller of the two ratios.
  EXPECT_DOUBLE_EQ(z.Scale(QSize(100, 50), QSize(10, 10)), 1.3);
  z.Set(0);
  EXPECT_DOUBLE_EQ(z.Scale(QSize(100, 50), QSize(50, 50)), 0.5);
}

TEST(ImageStatus, PanelsShowSizeDepthFileAndRegion) {
  const QImage image = Photo(64, 48);
  EXPECT_EQ(StatusSize(image), QStringLiteral("64 X 48"));
  EXPECT_EQ(StatusDepth(image), QStringLiteral("24 BPP"));
  EXPECT_EQ(StatusFile(-1), QStringLiteral("File Not Saved"));
  EXPECT_EQ(StatusFile(1234), QStringLiteral("1234 bytes,MEMORY"));
  EXPECT_EQ(StatusRegion({}), QStringLiteral("NO REGION"));
  // The drag runs backwards from (30, 20) to (5, 4), yet the text starts at the top-left (5, 4).
  // Its far corner reads (31, 21), one past the dragged point.
  EXPECT_EQ(StatusRegion(MakeRegion(TRegionKind::Rectangle, DragRect(QPoint(30, 20), QPoint(5, 4)))),
            QStringLiteral("(5,4)-(31,21)"));
}

TEST(ImageResult, AMetafileComesBackAsJpegAndAJpegKeepsItsOptions) {
  // A metafile comes back as JPG; JPG and BMP keep their own format, and a GIF has no result
  // format (empty).
  EXPECT_EQ(ResultFormat(QStringLiteral("WMF")), QStringLiteral("JPG"));
  EXPECT_EQ(ResultFormat(QStringLiteral("JPG")), QStringLiteral("JPG"));
  EXPECT_EQ(ResultFormat(QStringLiteral("BMP")), QStringLiteral("BMP"));
  EXPECT_EQ(ResultFormat(QStringLiteral("GIF")), QString());
  test::TTempFolder tmp;
  const TMCPicture::TLoad wmf = TMCPicture::FromData(picturetest::PlaceableWmf(1000, 500, 1000, Qt::blue));
  ASSERT_TRUE(wmf.Ok());
  EXPECT_EQ(SourceFormatOf(wmf.Picture), QStringLiteral("WMF"));
  QString error;
  const QString file = tmp.File(QStringLiteral("$.JPG"));
  ASSERT_TRUE(SaveImageFile(EditableImage(wmf.Picture), ResultFormat(QStringLiteral("WMF")), file, error));
  const TMCPicture::TLoad back = LoadResultPicture(file, wmf.Picture);
  ASSERT_TRUE(back.Ok()) << back.Error.toStdString();
  EXPECT_EQ(back.Picture.Kind(), pkJPEG);

  // A JPEG shown at 1:2 is edited at its full size and keeps showing at 1:2.
  TMCPicture::TLoad jpeg = TMCPicture::FromData(picturetest::Jpeg(80, 40, Qt::red));
  ASSERT_TRUE(jpeg.Ok());
  TJpegOptions half;
  // Per the comment above, Scale 1 means shown at 1:2. EditableImage still gives the full 80 x 40,
  // and the loaded result keeps Scale 1 while its turned size is 40 x 80.
  half.Scale = 1;
  jpeg.Picture.SetJpegOptions(half);
  const QImage full = EditableImage(jpeg.Picture);
  EXPECT_EQ(full.size(), QSize(80, 40));
  ASSERT_TRUE(SaveImageFile(Apply(1031, full), QStringLiteral("JPG"), file, error));
  const TMCPicture::TLoad turned = LoadResultPicture(file, jpeg.Picture);
  ASSERT_TRUE(turned.Ok());
  EXPECT_EQ(turned.Picture.Kind(), pkJPEG);
  EXPECT_EQ(turned.Picture.JpegOptions().Scale, 1);
  EXPECT_EQ(EditableImage(turned.Picture).size(), QSize(40, 80));
}

TEST(ImageResult, BitmapsPngsAndIconsComeBackAsTheirOwnKind) {
  test::TTempFolder tmp;
  QString error;
  struct TCase {
    QByteArray Bytes;
    QString Format;
    TPictureKind Kind;
  };
  // Both BMP and PNG load as pkBitmap and the icon as pkIcon. Inverting red gives cyan, which
  // pixel (3, 3) must show.
  const TCase cases[] = {{picturetest::Bmp(20, 10, Qt::red), QStringLiteral("BMP"), pkBitmap},
                         {picturetest::Png(20, 10, Qt::red), QStringLiteral("PNG"), pkBitmap},
                         {picturetest::Ico(16, 16, Qt::red), QStringLiteral("ICO"), pkIcon}};
  for (const TCase& c : cases) {
    const TMCPicture::TLoad in = TMCPicture::FromData(c.Bytes);
    ASSERT_TRUE(in.Ok());
    const QString format = ResultFormat(SourceFormatOf(in.Picture));
    EXPECT_EQ(format, c.Format);
    const QString file = tmp.File(QStringLiteral("$.") + format);
    ASSERT_TRUE(SaveImageFile(Apply(2110, EditableImage(in.Picture)), format, file, error)) << error.toStdString();
    const TMCPicture::TLoad back = LoadResultPicture(file, in.Picture);
    ASSERT_TRUE(back.Ok()) << back.Error.toStdString();
    EXPECT_EQ(back.Picture.Kind(), c.Kind) << c.Format.toStdString();
    EXPECT_EQ(back.Picture.Image().pixelColor(3, 3), QColor(Qt::cyan)) << c.Format.toStdString();
  }
  // An icon made larger than an icon can hold is kept whole, as a PNG.
  const QString big = tmp.File(QStringLiteral("$.ICO"));
  // 300 pixels is wider than an icon directory entry's width byte can state. The file must still
  // load at the full 300 x 20.
  ASSERT_TRUE(SaveImageFile(Photo(300, 20), QStringLiteral("ICO"), big, error));
  const TMCPicture::TLoad back = TMCPicture::FromFile(big);
  ASSERT_TRUE(back.Ok());
  EXPECT_EQ(back.Picture.Size(), QSize(300, 20));
}

TEST(ImageResult, AResultThatCannotBeWrittenLeavesTheOldFile) {
  test::TTempFolder tmp;
  const QString file = tmp.File(QStringLiteral("$.BMP"));
  QString error;
  ASSERT_TRUE(SaveImageFile(Photo(8, 8), QStringLiteral("BMP"), file, error));
  const QByteArray before = [&] {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // Saving a null image must fail with a message and leave the earlier bytes of the file
  // untouched.
  EXPECT_FALSE(SaveImageFile(QImage(), QStringLiteral("BMP"), file, error));
  EXPECT_FALSE(error.isEmpty());
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

// --- tessary-batch --image-command ----------------------------------------------------------

QByteArray PngOf(const QImage& image) {
  // PNG is lossless, so the program under test sees exactly the pixels of the image given.
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  image.save(&b, "PNG");
  return bytes;
}

struct TBatch {
  int Code;
  QString Error;
  QImage Out;
};

TBatch RunBatch(const QByteArray& picture, const QStringList& extra,
                const QString& outName = QStringLiteral("out.png")) {
  // The picture is written to in.pic in a fresh temporary folder. The result image is read into
  // memory before return, when the folder goes away; a missing output file gives a null image.
  test::TTempFolder tmp;
  const QString in = tmp.File(QStringLiteral("in.pic")), out = tmp.File(outName);
  QFile f(in);
  f.open(QIODevice::WriteOnly);
  f.write(picture);
  f.close();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the program run without a display. HOME points into the temporary
  // folder so that settings stay there.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), tmp.Path());
  p.setProcessEnvironment(env);
  QStringList args{QStringLiteral("--image-command")};
  // Argument order: --image-command, the code (extra[0]), input file, output file, then the
  // remaining extras such as --value or --region.
  args << extra.value(0) << in << out << extra.mid(1);
  p.start(test::BuildFolder() + QStringLiteral("tessary-batch"), args);
  EXPECT_TRUE(p.waitForFinished(60000));
  // waitForFinished allows the program up to 60 seconds.
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardError()), QImage(out)};
}

TEST(ImageBatch, RunsACommandOnAPictureFile) {
  const QImage in = Numbered(7, 5);
  // The batch flip must match the in-process Apply of the same command, pixel for pixel.
  const TBatch flip = RunBatch(PngOf(in), {QStringLiteral("1010")});
  ASSERT_EQ(flip.Code, 0) << flip.Error.toStdString();
  EXPECT_EQ(FirstDifference(flip.Out.convertToFormat(QImage::Format_RGB888), Apply(1010, in)), QString());
  const TBatch size = RunBatch(PngOf(in),
                               {QStringLiteral("1050"), QStringLiteral("--value"), QStringLiteral("21"),
                                QStringLiteral("--value"), QStringLiteral("4")},
                               QStringLiteral("out.bmp"));
  ASSERT_EQ(size.Code, 0) << size.Error.toStdString();
  EXPECT_EQ(size.Out.size(), QSize(21, 4));
  // The region text "1,1,3,2" must give the same pixels as in.copy(1, 1, 3, 2), an x, y, width,
  // height rectangle.
  const TBatch cut =
      RunBatch(PngOf(in), {QStringLiteral("1060"), QStringLiteral("--region"), QStringLiteral("1,1,3,2")});
  ASSERT_EQ(cut.Code, 0) << cut.Error.toStdString();
  EXPECT_EQ(FirstDifference(cut.Out.convertToFormat(QImage::Format_RGB888), in.copy(1, 1, 3, 2)), QString());
  const TBatch jpeg = RunBatch(picturetest::Jpeg(30, 20, Qt::red), {QStringLiteral("1031")}, QStringLiteral("out.jpg"));
  ASSERT_EQ(jpeg.Code, 0) << jpeg.Error.toStdString();
  EXPECT_EQ(jpeg.Out.size(), QSize(20, 30));
  // Inverting green (0, 255, 0) gives magenta (255, 0, 255).
  const TBatch gif = RunBatch(picturetest::Gif(Qt::green), {QStringLiteral("2110")});
  ASSERT_EQ(gif.Code, 0) << gif.Error.toStdString();
  EXPECT_EQ(gif.Out.pixelColor(0, 0), QColor(255, 0, 255));
}

TEST(ImageBatch, BadCodesSizesRegionsAndPicturesAreRefused) {
  const QByteArray png = PngOf(Numbered(7, 5));
  struct TCase {
    QStringList Args;
    QByteArray Picture;
    int Code;
  };
  // Exit code 2 marks refused arguments: an unknown or non-numeric code, an oversized or
  // half-given size, a missing region, a region reaching past the 7 x 5 picture, a zero-width
  // region, or an unknown option. Code 1 marks a picture that cannot be read.
  const TCase cases[] = {
      {{QStringLiteral("999")}, png, 2},
      {{QStringLiteral("abc")}, png, 2},
      {{QStringLiteral("1050"), QStringLiteral("--value"), QStringLiteral("30000"), QStringLiteral("--value"),
        QStringLiteral("30000")},
       png,
       2},
      {{QStringLiteral("1050"), QStringLiteral("--value"), QStringLiteral("5")}, png, 2},
      {{QStringLiteral("1060")}, png, 2},
      {{QStringLiteral("1060"), QStringLiteral("--region"), QStringLiteral("5,4,9,9")}, png, 2},
      {{QStringLiteral("1060"), QStringLiteral("--region"), QStringLiteral("1,1,0,3")}, png, 2},
      {{QStringLiteral("1010"), QStringLiteral("--bogus")}, png, 2},
      {{QStringLiteral("1010")}, png.left(40), 1},
      {{QStringLiteral("1010")}, QByteArray("not a picture"), 1},
  };
  // Whatever the cause, the program must write a message to standard error and produce no output
  // image.
  for (const TCase& c : cases) {
    const TBatch r = RunBatch(c.Picture, c.Args);
    EXPECT_EQ(r.Code, c.Code) << c.Args.join(QLatin1Char(' ')).toStdString() << ": " << r.Error.toStdString();
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_TRUE(r.Out.isNull());
  }
  // Asking for a GIF output is refused with the argument error code 2.
  EXPECT_EQ(RunBatch(png, {QStringLiteral("1010")}, QStringLiteral("out.gif")).Code, 2);
}

}  // namespace
}  // namespace mc::imaging
