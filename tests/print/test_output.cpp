// Output of recorded pages: PDF, PNG, the JSON page dump, and the batch print job.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTextStream>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "base/Settings.h"
#include "files/DesignFile.h"
#include "page/mcPageObjects.h"
#include "base/MCUtils.h"
#include "page/mcPageOutput.h"
#include "print/mcPageDump.h"
#include "print/mcPrintBatch.h"
#include "support/PrintSupport.h"
#include "support/TestSupport.h"

using namespace printtest;

namespace {

// The output of a poppler tool, or a null string when the tool is missing.
QString Poppler(const QString& tool, const QStringList& args) {
  // A missing tool, or one still running after 60 seconds, gives a null string, and the callers
  // then skip or fail their checks.
  const QString exe = QStandardPaths::findExecutable(tool);
  if (exe.isEmpty()) return {};
  QProcess p;
  p.start(exe, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& file) {
  const QString info = Poppler(QStringLiteral("pdfinfo"), {file});
  // pdfinfo prints a line such as "Pages: 3"; -1 comes back when there is no output or no such
  // line.
  for (const QString& line : info.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

// Builds three A4 pages, each holding a text with {PAGE} and {NUMPAGES} at (20, 20) mm and a solid
// black rectangle over 20..60 x 40..60 mm.
class OutputTest : public ::testing::Test {
 protected:
  mc::test::TTempFolder tmp;
  TmcPreview preview;
  void SetUp() override {
    preview.Header.Visible = preview.Footer.Visible = false;
    TmcCanvas& c = preview.Canvas();
    c.Font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 12, 0};
    c.Brush = TmcBrushRec{mc::clWhite, bsClear};
    for (int p = 1; p <= 3; ++p) {
      if (p > 1) preview.NewPage();
      c.TextOut(QStringLiteral("Tessary page {PAGE} of {NUMPAGES}"), ucMillimeters, 20, 20);
      // The brush turns solid only for the rectangle and goes back to clear, so the next page's
      // text is drawn without a background.
      c.Brush = TmcBrushRec{mc::clBlack, bsSolid};
      c.LabelRectangle(ucMillimeters, TmcClipShape{}, 20, 40, 60, 60, TmcClipShape{});
      c.Brush = TmcBrushRec{mc::clWhite, bsClear};
    }
  }
};

TEST_F(OutputTest, PdfHoldsEveryPageAsText) {
  const QString file = tmp.File(QStringLiteral("out.pdf"));
  QString error;
  ASSERT_TRUE(preview.SavePdf(file, &error)) << error.toStdString();
  ASSERT_TRUE(QFile::exists(file));
  if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "poppler-utils missing";
  EXPECT_EQ(PdfPages(file), 3);
  const QString info = Poppler(QStringLiteral("pdfinfo"), {file});
  // 595 x 842 points is A4 in portrait.
  EXPECT_TRUE(info.contains(QLatin1String("595 x 842 pts"))) << info.toStdString();
  // Vector text, not page pictures: the words come back out.
  const QString text = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QLatin1String("Tessary page 1 of 3")));
  EXPECT_TRUE(text.contains(QLatin1String("Tessary page 3 of 3")));
}

TEST_F(OutputTest, LandscapePdfAndCopies) {
  preview.SetOrientation(mcLandscape);
  const QString file = tmp.File(QStringLiteral("land.pdf"));
  ASSERT_TRUE(preview.SavePdf(file));
  // Two copies of pages 1..3 on a paged device: six pages.
  const QString copies = tmp.File(QStringLiteral("copies.pdf"));
  {
    QPdfWriter writer(copies);
    writer.setResolution(300);
    QPainter painter(&writer);
    // Two copies of pages 1 to 3 give six printed pages; the callback sees a running count for
    // each, and Printing is false again once PrintPages returns.
    preview.PrintCopies = 2;
    std::vector<int> progress;
    EXPECT_EQ(preview.PrintPages(writer, painter, 300, {}, 1, 3,
                                 [&progress](int printed, int) {
                                   progress.push_back(printed);
                                   return true;
                                 }),
              6);
    EXPECT_EQ(progress, std::vector<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(preview.Printing);
  }
  if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "poppler-utils missing";
  EXPECT_TRUE(Poppler(QStringLiteral("pdfinfo"), {file}).contains(QLatin1String("842 x 595 pts")));
  EXPECT_EQ(PdfPages(copies), 6);
}

TEST_F(OutputTest, PdfFailuresAreReported) {
  QString error;
  EXPECT_FALSE(preview.SavePdf(tmp.File(QStringLiteral("missing/folder/out.pdf")), &error));
  EXPECT_FALSE(error.isEmpty());
  // A custom paper size starts at 0 x 0 and is refused with its own message rather than producing
  // an empty PDF.
  preview.SetPaperSize(TmcPaperSize::Custom);  // 0 x 0
  EXPECT_FALSE(preview.SavePdf(tmp.File(QStringLiteral("x.pdf")), &error));
  EXPECT_EQ(error, QStringLiteral("The paper size is empty."));
}

// Writes beyond a size fail (EFBIG) while it lives: a full disk as a test can have it.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // The signal must be ignored before the limit is lowered, or the first oversized write would
    // raise SIGXFSZ.
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    // Copying the old limits keeps the hard limit and changes only the soft one.
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, signal_);
  }

 private:
  rlimit old_{};
  void (*signal_)(int) = nullptr;
};

QByteArray ReadAll(const QString& file) {
  QFile f(file);
  // An unreadable file gives an empty array, which differs from the "the old file" content the
  // tests expect.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(OutputTest, AFailedWriteKeepsTheOldFileAndNamesTheCause) {
  const QString pdf = tmp.File(QStringLiteral("out.pdf"));
  const QString json = tmp.File(QStringLiteral("out.json"));
  for (const QString& f : {pdf, json}) {
    QFile old(f);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old file");
  }
  QString error;
  {
    // With writes capped at 2000 bytes the PDF, a JSON written through WriteFileSafely and the PNG
    // pages all fail, and each error carries the system's "File too large" text.
    TFileSizeLimit limit(2000);
    EXPECT_FALSE(preview.SavePdf(pdf, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write %1: ").arg(pdf))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("File too large"))) << error.toStdString();
    error.clear();
    EXPECT_FALSE(mc::WriteFileSafely(
        json, [](QIODevice& out) { return out.write(QByteArray(100000, 'x')) == 100000; }, &error));
    EXPECT_TRUE(error.contains(QLatin1String("File too large"))) << error.toStdString();
    error.clear();
    EXPECT_FALSE(preview.SavePngs(tmp.File(QStringLiteral("png")), 100, &error));
    EXPECT_TRUE(error.contains(QLatin1String("File too large"))) << error.toStdString();
  }
  // The old contents survive each failed write, so the output must be built elsewhere and only
  // replace the target on success.
  EXPECT_EQ(ReadAll(pdf), QByteArray("the old file"));
  EXPECT_EQ(ReadAll(json), QByteArray("the old file"));
  // No temporary file and no page of the failed run is left behind.
  EXPECT_EQ(QDir(tmp.Path()).entryList(QDir::Files, QDir::Name), QStringList({"out.json", "out.pdf"}));
  EXPECT_TRUE(QDir(tmp.File(QStringLiteral("png"))).entryList(QDir::Files).isEmpty());
  // Once there is room the same calls succeed.
  EXPECT_TRUE(preview.SavePdf(pdf, &error)) << error.toStdString();
  EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF"));
}

TEST_F(OutputTest, TargetsThatAreNotRegularFilesAreRefused) {
  const QString fifo = tmp.File(QStringLiteral("fifo.pdf"));
  // A FIFO and a folder under .pdf names are both refused with the same message, and neither is
  // replaced by a regular file.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString folder = tmp.File(QStringLiteral("folder.pdf"));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const QString& target : {fifo, folder}) {
    QString error;
    EXPECT_FALSE(preview.SavePdf(target, &error));
    EXPECT_EQ(error, QStringLiteral("Cannot write %1: it is not a regular file.").arg(target));
    EXPECT_FALSE(mc::WriteFileSafely(target, [](QIODevice&) { return true; }, &error));
  }
  EXPECT_FALSE(QFileInfo(fifo).isFile());
  EXPECT_TRUE(QFileInfo(folder).isDir());
  // A path that does not exist yet is accepted: CheckOutputTarget returns an empty error.
  EXPECT_TRUE(mc::CheckOutputTarget(tmp.File(QStringLiteral("new.pdf"))).isEmpty());
}

TEST_F(OutputTest, StreamedPagesAreHandedOverAndFreed) {
  TmcPreview stream;
  stream.Header.Visible = stream.Footer.Visible = false;
  std::vector<std::pair<int, int>> handed;  // page, objects it held
  QStringList texts;
  // Each page is handed over when the next one begins, still holding its two objects.
  stream.BeginStreaming([&](int n) {
    handed.emplace_back(n, stream.Page(n).Count());
    texts << stream.ExpandPageFields(QStringLiteral("{PAGE}/{NUMPAGES}"), n);
    return true;
  });
  // Setting the total ahead of time lets {NUMPAGES} expand to 3 on pages handed over before page 3
  // exists.
  stream.SetPageTotal(3);
  TmcCanvas& c = stream.Canvas();
  for (int p = 1; p <= 3; ++p) {
    if (p > 1) stream.NewPage();
    c.TextOut(QStringLiteral("a"), ucMillimeters, 20, 20);
    c.TextOut(QStringLiteral("b"), ucMillimeters, 20, 30);
  }
  EXPECT_EQ(handed, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  EXPECT_EQ(stream.PageCount(), 3);
  EXPECT_EQ(stream.PageNumber(), 3);
  EXPECT_TRUE(stream.EndStreaming());
  EXPECT_EQ(handed.back(), std::make_pair(3, 2));
  EXPECT_EQ(texts, QStringList({"1/3", "2/3", "3/3"}));
  // A sink that fails is not asked again, and the failure is kept.
  TmcPreview failing;
  int asked = 0;
  // The first call returns false, so streaming is marked failed; the second NewPage does not call
  // the sink again, and EndStreaming reports the failure.
  failing.BeginStreaming([&asked](int) { return ++asked > 1; });
  failing.NewPage();
  EXPECT_TRUE(failing.StreamFailed());
  failing.NewPage();
  EXPECT_FALSE(failing.EndStreaming());
  EXPECT_EQ(asked, 1);
}

TEST_F(OutputTest, AStreamedPdfHoldsWhatASavedOneHolds) {
  const QString saved = tmp.File(QStringLiteral("saved.pdf"));
  ASSERT_TRUE(preview.SavePdf(saved));
  TmcPreview stream;
  stream.Header.Visible = stream.Footer.Visible = false;
  const QString streamed = tmp.File(QStringLiteral("streamed.pdf"));
  // Begin opens the PDF before streaming, each handed page is written as it comes, and Finish
  // closes the file after EndStreaming has delivered the last page.
  mc::TPdfOutput out(stream, streamed);
  ASSERT_TRUE(out.Begin()) << out.Error().toStdString();
  stream.BeginStreaming([&out](int n) { return out.WritePage(n); });
  stream.SetPageTotal(3);
  TmcCanvas& c = stream.Canvas();
  c.Font = TmcFont{mc::clBlack, QStringLiteral("Arial"), 12, 0};
  c.Brush = TmcBrushRec{mc::clWhite, bsClear};
  for (int p = 1; p <= 3; ++p) {
    if (p > 1) stream.NewPage();
    c.TextOut(QStringLiteral("Tessary page {PAGE} of {NUMPAGES}"), ucMillimeters, 20, 20);
  }
  ASSERT_TRUE(stream.EndStreaming());
  ASSERT_TRUE(out.Finish()) << out.Error().toStdString();
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "poppler-utils missing";
  EXPECT_EQ(PdfPages(streamed), 3);
  const QString text = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), streamed, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QLatin1String("Tessary page 2 of 3"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QLatin1String("Tessary page 3 of 3")));
}

TEST_F(OutputTest, PngPerPageAtTheResolution) {
  QStringList files;
  QString error;
  ASSERT_TRUE(preview.SavePngs(tmp.File(QStringLiteral("png")), 100, &error, &files)) << error.toStdString();
  ASSERT_EQ(files.size(), 3);
  EXPECT_TRUE(files[0].endsWith(QLatin1String("page-0001.png")));
  QImage img(files[2]);
  // 210 mm / 25.4 * 100 = 826.8, rounded to 827; 297 mm gives 1169.3, rounded to 1169.
  EXPECT_EQ(img.size(), QSize(827, 1169));  // 210 x 297 mm at 100 ppi
  EXPECT_EQ(static_cast<int>(std::lround(img.dotsPerMeterX() * 0.0254)), 100);
  // Pixel (100, 200) is at 25.4 x 50.8 mm, inside the black rectangle.
  EXPECT_TRUE(IsBlack(img, 100, 200));  // inside the rectangle (20..60 x 40..60 mm)
}

// What waits for the PNG encoders is bounded by memory; a page larger than the whole budget
// still goes, alone, and every page is written.
TEST_F(OutputTest, PngPagesWaitWithinAMemoryBudget) {
  const int saved = mc::TPngOutput::WaitingBudgetMiB();
  // One page at 100 ppi is 827 * 1169 * 4 bytes, about 3.7 MiB, so even a single page is over the
  // budget.
  mc::TPngOutput::WaitingBudgetMiB() = 1;  // smaller than one page at 100 ppi (3.7 MiB)
  QStringList files;
  QString error;
  const bool ok = preview.SavePngs(tmp.File(QStringLiteral("budget")), 100, &error, &files);
  // The budget is restored before the assertions, so a failure here does not leave the smaller
  // budget for later tests.
  mc::TPngOutput::WaitingBudgetMiB() = saved;
  ASSERT_TRUE(ok) << error.toStdString();
  ASSERT_EQ(files.size(), 3);
  for (const QString& f : files) EXPECT_EQ(QImage(f).size(), QSize(827, 1169)) << f.toStdString();
}

// Pictures that are lossless in the design are stored losslessly in a PDF (thin lines come
// back exactly); a JPEG picture's pixels may be stored as JPEG.
TEST_F(OutputTest, LosslessPicturesStayLosslessInAPdf) {
  // Black one-pixel columns every third pixel make any lossy compression show up as changed
  // pixels.
  QImage lines(120, 60, QImage::Format_RGB32);
  lines.fill(Qt::white);
  for (int x = 0; x < lines.width(); x += 3)
    for (int y = 0; y < lines.height(); ++y) lines.setPixel(x, y, qRgb(0, 0, 0));
  QImage photo = lines.copy();
  photo.setPixel(1, 1, qRgb(200, 10, 10));
  // The copy gets one red pixel and the lossy tag, so it is kept apart from the first picture and
  // may be stored as JPEG.
  photo.setText(QLatin1String(mc::kLossyImageKey), QStringLiteral("jpeg"));
  TmcPreview doc;
  doc.Header.Visible = doc.Footer.Visible = false;
  doc.Canvas().LabelStretchDraw(lines, ucMillimeters, 10, 10, 70, 40, TmcClipShape{}, TmcClipShape{}, false);
  doc.Canvas().LabelStretchDraw(photo, ucMillimeters, 10, 60, 70, 90, TmcClipShape{}, TmcClipShape{}, false);
  const QString file = tmp.File(QStringLiteral("pictures.pdf"));
  QString error;
  ASSERT_TRUE(doc.SavePdf(file, &error)) << error.toStdString();
  if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty()) GTEST_SKIP() << "poppler-utils missing";
  const QStringList rows = Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).split('\n');
  QStringList encodings;
  // The first two rows of "pdfimages -list" are headers; column 8 of each later row is the
  // encoding.
  for (const QString& row : rows.mid(2)) {
    const QStringList cols = row.simplified().split(' ');
    if (cols.size() > 8) encodings << cols[8];
  }
  EXPECT_EQ(encodings, QStringList({"image", "jpeg"}));
  // The lossless one comes out of the PDF pixel for pixel.
  const QString prefix = tmp.File(QStringLiteral("img"));
  Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-png"), file, prefix});
  // pdfimages numbers the extracted files from 000, so this is the lossless picture, compared
  // pixel by pixel against the original.
  const QImage back = QImage(prefix + QStringLiteral("-000.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(back.size(), lines.size());
  int worst = 0;
  for (int y = 0; y < lines.height(); ++y)
    for (int x = 0; x < lines.width(); ++x) {
      const QRgb a = lines.pixel(x, y), b = back.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_EQ(worst, 0);
}

TEST_F(OutputTest, JsonDumpListsEveryObject) {
  TmcClipShape outer{ckEllipse, 1, 2, 3, 4, 0, 0};
  // Page 3 ends up with three objects: the text and rectangle from SetUp, then this line with an
  // elliptic outer clip.
  preview.Canvas().LabelLine(ucMillimeters, outer, 1, 2, 3, 4, TmcClipShape{});
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(mc::WritePagesJson(preview, 7, buffer));
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(buffer.data(), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QJsonObject root = doc.object();
  EXPECT_EQ(root[QStringLiteral("pageCount")].toInt(), 3);
  EXPECT_EQ(root[QStringLiteral("labelCount")].toInt(), 7);
  EXPECT_EQ(root[QStringLiteral("paper")].toObject()[QStringLiteral("width")].toInt(), 21000);
  const QJsonArray pages = root[QStringLiteral("pages")].toArray();
  ASSERT_EQ(pages.size(), 3);
  const QJsonArray objects = pages[2].toObject()[QStringLiteral("objects")].toArray();
  ASSERT_EQ(objects.size(), 3);
  const QJsonObject text = objects[0].toObject();
  EXPECT_EQ(text[QStringLiteral("class")].toString(), QStringLiteral("TmcTextObject"));
  EXPECT_EQ(text[QStringLiteral("kind")].toInt(), 1);
  // x1 is 20 mm in hundredths, while the clip's x2 below stays in millimetres as a double (3.0).
  EXPECT_EQ(text[QStringLiteral("x1")].toInt(), 2000);
  EXPECT_EQ(text[QStringLiteral("text")].toString(), QStringLiteral("Tessary page {PAGE} of {NUMPAGES}"));
  EXPECT_EQ(text[QStringLiteral("pageNumber")].toInt(), 3);
  EXPECT_EQ(text[QStringLiteral("font")].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Arial"));
  const QJsonObject rect = objects[1].toObject();
  EXPECT_EQ(rect[QStringLiteral("kind")].toInt(), 4);
  EXPECT_EQ(rect[QStringLiteral("y2")].toInt(), 6000);
  EXPECT_EQ(rect[QStringLiteral("outerClip")].toObject()[QStringLiteral("kind")].toInt(), 2);
  const QJsonObject line = objects[2].toObject();
  EXPECT_EQ(line[QStringLiteral("outerClip")].toObject()[QStringLiteral("kind")].toInt(), 1);
  EXPECT_EQ(line[QStringLiteral("outerClip")].toObject()[QStringLiteral("x2")].toDouble(), 3.0);
}

// --- the batch print job ------------------------------------------------------

class BatchTest : public ::testing::Test {
 protected:
  mc::test::TIsolatedUser user;
  mc::test::TTempFolder tmp;
  QString err;
  int Batch(const QStringList& args) {
    err.clear();
    QTextStream stream(&err);
    return mc::RunPrintBatch(args, stream);
  }
  // A saved design with the 3 x 8 sheet and no objects.
  QString Design(bool landscape = false) {
    // Saves a design holding only the sheet, so the pages carry nothing but what the job adds,
    // such as outlines.
    TmcDesigner d;
    d.ApplySheet(Sheet3x8(), landscape);
    const QString file = tmp.File(landscape ? QStringLiteral("land.dgn") : QStringLiteral("sheet.dgn"));
    EXPECT_TRUE(mc::SaveToFile(d, file));
    return file;
  }
  QJsonObject Dump(QStringList args) {
    const QString out = tmp.File(QStringLiteral("dump.json"));
    // Appends the dump options and parses the written JSON; a failed run is reported through the
    // EXPECT calls and leaves an empty object.
    args << QStringLiteral("--dump-pages") << QStringLiteral("-o") << out;
    EXPECT_EQ(Batch(args), 0) << err.toStdString();
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
  }
};

TEST_F(BatchTest, ArgumentsThatAreNotAPrintJob) {
  // No arguments, a "--dump" option or a design file alone are not taken as print jobs.
  EXPECT_EQ(Batch({}), -1);
  EXPECT_EQ(Batch({QStringLiteral("--dump"), QStringLiteral("x.dgn")}), -1);
  EXPECT_EQ(Batch({QStringLiteral("x.dgn")}), -1);
}

TEST_F(BatchTest, UsageErrors) {
  const QString design = QStringLiteral("x.dgn");
  // "print" with a design but no -o is a job, so its missing output is a usage error that shows
  // the usage line.
  EXPECT_EQ(Batch({QStringLiteral("print"), design}), 2);
  EXPECT_TRUE(err.contains(QLatin1String("usage: tessary-batch")));
  // Also usage errors: -o without a value, an unknown unit, a negative count, --all together with
  // --from, an unknown option and a dpi of 0.
  EXPECT_EQ(Batch({design, QStringLiteral("-o")}), 2);
  EXPECT_EQ(Batch({design, QStringLiteral("-o"), QStringLiteral("a.pdf"), QStringLiteral("--unit"),
                   QStringLiteral("pages")}),
            2);
  EXPECT_EQ(Batch({design, QStringLiteral("-o"), QStringLiteral("a.pdf"), QStringLiteral("--count"),
                   QStringLiteral("-3")}),
            2);
  EXPECT_EQ(Batch({design, QStringLiteral("-o"), QStringLiteral("a.pdf"), QStringLiteral("--all"),
                   QStringLiteral("--from"), QStringLiteral("2")}),
            2);
  EXPECT_EQ(Batch({design, QStringLiteral("-o"), QStringLiteral("a.pdf"), QStringLiteral("--bogus")}), 2);
  EXPECT_TRUE(err.contains(QLatin1String("unknown option --bogus")));
  EXPECT_EQ(Batch({design, QStringLiteral("-o"), QStringLiteral("d"), QStringLiteral("--png"), QStringLiteral("--dpi"),
                   QStringLiteral("0")}),
            2);
}

TEST_F(BatchTest, MissingDesignAndMissingDataSupport) {
  EXPECT_EQ(Batch({tmp.File(QStringLiteral("none.dgn")), QStringLiteral("-o"), tmp.File(QStringLiteral("a.pdf"))}),
            1);
  EXPECT_TRUE(err.contains(QLatin1String("Cannot read the design")));
  // With the data opener cleared, --data cannot be served and the job fails, naming the file.
  mc::SetBatchDataOpener({});
  EXPECT_EQ(Batch({Design(), QStringLiteral("--data"), QStringLiteral("members.mdb"), QStringLiteral("-o"),
                   tmp.File(QStringLiteral("a.pdf"))}),
            1);
  EXPECT_TRUE(err.contains(QLatin1String("Cannot open the data file members.mdb"))) << err.toStdString();
}

TEST_F(BatchTest, SheetsWithStartPositionAndCuttingLines) {
  // The 1-based start at row 2, column 3 equals the engine's row 1, column 2: 19 + 24 = 43 labels
  // over two sheets.
  const QJsonObject root = Dump({Design(), QStringLiteral("--unit"), QStringLiteral("sheets"), QStringLiteral("--count"),
                                 QStringLiteral("2"), QStringLiteral("--start-row"), QStringLiteral("2"),
                                 QStringLiteral("--start-col"), QStringLiteral("3"), QStringLiteral("--cutting-lines")});
  EXPECT_EQ(root[QStringLiteral("pageCount")].toInt(), 2);
  EXPECT_EQ(root[QStringLiteral("labelCount")].toInt(), 43);
  EXPECT_TRUE(err.contains(QLatin1String("Pages: 2, labels: 43"))) << err.toStdString();
  const QJsonArray pages = root[QStringLiteral("pages")].toArray();
  const QJsonArray first = pages[0].toObject()[QStringLiteral("objects")].toArray();
  // The design has no objects, so page 1 holds only the 24 outlines, the first at 7 mm.
  ASSERT_EQ(first.size(), 24);  // the outlines of every position
  EXPECT_TRUE(first[0].toObject()[QStringLiteral("cuttingLine")].toBool());
  EXPECT_EQ(first[0].toObject()[QStringLiteral("x1")].toInt(), 700);
}

TEST_F(BatchTest, FirstPageOnlyAndLandscape) {
  // 100 labels with --first-page-only stop after one sheet of 24.
  const QJsonObject root = Dump({Design(true), QStringLiteral("--count"), QStringLiteral("100"),
                                 QStringLiteral("--first-page-only")});
  EXPECT_EQ(root[QStringLiteral("pageCount")].toInt(), 1);
  EXPECT_EQ(root[QStringLiteral("labelCount")].toInt(), 24);
  EXPECT_EQ(root[QStringLiteral("paper")].toObject()[QStringLiteral("orientation")].toString(),
            QStringLiteral("landscape"));
}

TEST_F(BatchTest, PdfAndPngFiles) {
  const QString design = Design();
  const QString pdf = tmp.File(QStringLiteral("labels.pdf"));
  // 30 labels need 2 pages; the PDF's metadata names the design file.
  ASSERT_EQ(Batch({design, QStringLiteral("-o"), pdf, QStringLiteral("--count"), QStringLiteral("30"),
                   QStringLiteral("--cutting-lines")}),
            0)
      << err.toStdString();
  EXPECT_TRUE(err.contains(QLatin1String("Pages: 2, labels: 30")));
  if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
    EXPECT_EQ(PdfPages(pdf), 2);
    EXPECT_TRUE(Poppler(QStringLiteral("pdfinfo"), {pdf}).contains(QLatin1String("Kalbrix Design File [sheet.dgn]")));
  }
  const QString dir = tmp.File(QStringLiteral("pages"));
  ASSERT_EQ(Batch({QStringLiteral("print"), design, QStringLiteral("-o"), dir, QStringLiteral("--png"),
                   QStringLiteral("--dpi"), QStringLiteral("50"), QStringLiteral("--count"), QStringLiteral("25"),
                   QStringLiteral("--cutting-lines")}),
            0)
      << err.toStdString();
  const QStringList files = QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
  EXPECT_EQ(files, QStringList({"page-0001.png", "page-0002.png"}));
  const QImage img(QDir(dir).filePath(files[0]));
  // At 50 dpi: 210 / 25.4 * 50 = 413.4, rounded to 413, and 297 mm gives 584.6, rounded to 585.
  EXPECT_EQ(img.size(), QSize(413, 585));
  EXPECT_FALSE(InkBounds(img).isEmpty());  // the outlines were printed
}

TEST_F(BatchTest, OutputsThatCannotBeWrittenFailWithTheirCause) {
  const QString design = Design();
  const QString fifo = tmp.File(QStringLiteral("fifo.pdf"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // A FIFO target fails before printing, so no "Pages:" summary is written.
  EXPECT_EQ(Batch({design, QStringLiteral("-o"), fifo}), 1);
  EXPECT_TRUE(err.contains(QLatin1String("it is not a regular file"))) << err.toStdString();
  EXPECT_FALSE(err.contains(QLatin1String("Pages:")));
  const QString pdf = tmp.File(QStringLiteral("full.pdf"));
  {
    // Capped at 1000 bytes, a 200-label PDF fails with the system's cause and leaves no file
    // behind.
    TFileSizeLimit limit(1000);
    EXPECT_EQ(Batch({design, QStringLiteral("-o"), pdf, QStringLiteral("--count"), QStringLiteral("200"),
                     QStringLiteral("--cutting-lines")}),
              1);
  }
  EXPECT_TRUE(err.contains(QLatin1String("File too large"))) << err.toStdString();
  EXPECT_FALSE(err.contains(QLatin1String("Pages:")));
  EXPECT_FALSE(QFile::exists(pdf));
  // A page dump keeps every page in memory: a run beyond its limit is refused at once.
  EXPECT_EQ(Batch({design, QStringLiteral("--count"), QStringLiteral("99999999"), QStringLiteral("--dump-pages"),
                   QStringLiteral("-o"), tmp.File(QStringLiteral("huge.json"))}),
            1);
  EXPECT_TRUE(err.contains(QLatin1String("at most 200000"))) << err.toStdString();
  EXPECT_FALSE(QFile::exists(tmp.File(QStringLiteral("huge.json"))));
}

TEST_F(BatchTest, PrinterAdjustComesFromTheActiveProfile) {
  {
    // The settings object is closed before the batch runs; only the active profile Printer2
    // counts, so Printer1's 9 mm is ignored.
    mc::TSettings s;
    s.WriteString(QStringLiteral("ActivePrinter"), QStringLiteral("Printer2"));
    s.WriteReal(QStringLiteral("Printer2_LeftMargin"), 1.5);
    s.WriteReal(QStringLiteral("Printer2_TopMargin"), -2.0);
    s.WriteReal(QStringLiteral("Printer1_LeftMargin"), 9.0);
  }
  const QJsonObject root = Dump({Design(), QStringLiteral("--cutting-lines"), QStringLiteral("--printer-adjust")});
  const QJsonObject frame =
      root[QStringLiteral("pages")].toArray()[0].toObject()[QStringLiteral("objects")].toArray()[0].toObject();
  // Printer2's 1.5 mm left and -2 mm top adjust move the first outline from (700, 1500) to (850,
  // 1300) hundredths.
  EXPECT_EQ(frame[QStringLiteral("x1")].toInt(), 700 + 150);
  EXPECT_EQ(frame[QStringLiteral("y1")].toInt(), 1500 - 200);
}

}  // namespace
