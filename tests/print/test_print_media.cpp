// The paper a sheet prints on and the media a print queue gives it.
#include <gtest/gtest.h>

#include "page/mcPreview.h"
#include <cups/cups.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include "print/mcPrintBatch.h"
#include "print/mcPrintJob.h"

using namespace mc;

namespace {

// Every sheet gets a page of its own size: a named paper only when the sheet is that paper.
TEST(SheetPaper, EverySheetPrintsOnAPageOfItsOwnSize) {
  // Each case gives the sheet's paper code, its size in millimetres and its orientation, then the
  // paper kind and page size in hundredths of a millimetre that the preview must report. A named
  // paper comes back only when the size matches that paper upright. For example, "A4" at 200 x 280
  // expects Custom at 20000 x 28000. A zero size expects A4 at 21000 x 29700, even with the code
  // "X".
  const struct {
    const char* code;
    double width, height;
    bool landscape;
    TmcPaperSize paper;
    // Landscape swaps the expected page sides: a 210 x 297 sheet across expects 29700 x 21000, and
    // a 28 x 89 label across expects 8900 x 2800.
    int pageWidth, pageHeight;  // hundredths of a millimetre
  } cases[] = {
      {"A4", 210, 297, false, TmcPaperSize::A4, 21000, 29700},
      {"A4", 210, 297, true, TmcPaperSize::A4, 29700, 21000},
      {"LETTER", 215.9, 279.4, false, TmcPaperSize::Letter, 21590, 27940},
      {"A3", 297, 420, false, TmcPaperSize::A3, 29700, 42000},
      {"SRA3", 320, 450, false, TmcPaperSize::Custom, 32000, 45000},
      {"User-defined", 28, 89, false, TmcPaperSize::Custom, 2800, 8900},  // Dymo 99010
      {"User-defined", 28, 89, true, TmcPaperSize::Custom, 8900, 2800},   // designed across
      {"User-defined", 62, 29, false, TmcPaperSize::Custom, 6200, 2900},  // Brother DK-11209
      {"Continuous", 62, 150, false, TmcPaperSize::Custom, 6200, 15000},
      {"A4", 200, 280, false, TmcPaperSize::Custom, 20000, 28000},  // not really A4
      {"A4", 297, 210, false, TmcPaperSize::Custom, 29700, 21000},  // an A4 sheet lying across
      {"X", 0, 0, false, TmcPaperSize::A4, 21000, 29700},           // no size: the named paper
  };
  for (const auto& c : cases) {
    // A fresh preview for each case, so no paper or orientation carries over from the case before.
    TmcPreview preview;
    preview.SetOrientation(c.landscape ? mcLandscape : mcPortrait);
    preview.SetSheetPaper(QString::fromLatin1(c.code), c.width, c.height);
    // The failure label holds the code, the width and "across", so repeated codes such as
    // "User-defined" can be told apart.
    const std::string what = std::string(c.code) + " " + std::to_string(c.width) + (c.landscape ? " across" : "");
    EXPECT_EQ(preview.PaperSize(), c.paper) << what;
    EXPECT_EQ(preview.PaperWidth().Value(), c.pageWidth) << what;
    EXPECT_EQ(preview.PaperHeight().Value(), c.pageHeight) << what;
  }
}

// Sizes are given in points and turned into millimetres by 25.4 / 72. For example, 79 x 252 pt is
// about 27.9 x 88.9 mm, and the 28 x 89 mm case expects this size as an exact match.
TMediaList LabelWriter() {
  TMediaList m;
  const double pt = 25.4 / 72;
  m.Sizes = {{"w79h252", "30252 Address", 79 * pt, 252 * pt},
             {"w102h252", "30321 Large Address", 102 * pt, 252 * pt},
             {"w167h288", "30256 Shipping", 167 * pt, 288 * pt}};
  return m;
}

// Fixed millimetre sizes with no custom range. A sheet smaller than all of them is expected on the
// smallest size that holds it, with Exact false.
TMediaList OfficePrinter() {
  TMediaList m;
  m.Sizes = {{"A4", "A4", 210, 297}, {"Letter", "US Letter", 215.9, 279.4}, {"A5", "A5", 148, 210}};
  return m;
}

// Two die-cut sizes plus a custom range. Width runs from 36 pt (about 12.7 mm) to 176 pt (about
// 62.1 mm). Height runs from 36 pt up to 1000 in the same millimetres as the sizes, so a 62 x 150
// tape is expected as a generated "Custom." key.
TMediaList TapePrinter() {
  TMediaList m;
  const double pt = 25.4 / 72;
  m.Sizes = {{"62x29mm", "62mm x 29mm", 176 * pt, 82 * pt}, {"29x90mm", "29mm x 90mm", 82 * pt, 255 * pt}};
  m.Custom = true;
  m.MinWidth = m.MinHeight = 36 * pt;
  m.MaxWidth = 176 * pt;
  m.MaxHeight = 1000;
  return m;
}

TEST(MediaChoice, APageGoesOnTheMediaOfItsSizeOrSaysItCannot) {
  const struct {
    const char* what;
    double width, height;
    TMediaList media;
    const char* preferred;
    const char* key;  // "" for an error
    // Landscape means the page is expected turned onto the chosen media; exact means the media
    // size is expected to match the sheet.
    bool landscape, exact;
  } cases[] = {
      {"Dymo label upright", 28, 89, LabelWriter(), "", "w79h252", false, true},
      {"Dymo label across", 89, 28, LabelWriter(), "", "w79h252", true, true},
      {"Dymo large address", 36, 89, LabelWriter(), "", "w102h252", false, true},
      {"A4 on an office printer", 210, 297, OfficePrinter(), "", "A4", false, true},
      {"A4 across", 297, 210, OfficePrinter(), "", "A4", true, true},
      {"a small sheet on the kept paper", 100, 150, OfficePrinter(), "Letter", "Letter", false, false},
      {"a small sheet on the smallest paper that holds it", 100, 150, OfficePrinter(), "", "A5", false, false},
      {"a wide sheet on the smallest paper turned", 200, 140, OfficePrinter(), "", "A5", true, false},
      {"Brother die-cut labels", 62, 29, TapePrinter(), "", "62x29mm", false, true},
      {"continuous tape as long as the label", 62, 150, TapePrinter(), "", "Custom.62x150mm", false, true},
      {"continuous tape designed across", 150, 62, TapePrinter(), "", "Custom.62x150mm", true, true},
      {"A4 on a label printer", 210, 297, LabelWriter(), "", "", false, false},
      {"wider than the tape", 100, 150, TapePrinter(), "", "", false, false},
  };
  for (const auto& c : cases) {
    // The queue name passed last is the one the error texts are expected to quote.
    const TMediaChoice m = ChooseMedia(c.width, c.height, c.media, QString::fromLatin1(c.preferred), "Queue");
    // An empty expected key marks a case where no media holds the sheet; the error must name the
    // queue.
    if (!*c.key) {
      EXPECT_FALSE(m.Ok) << c.what;
      EXPECT_TRUE(m.Error.contains("is larger than any paper the printer \"Queue\" offers")) << c.what;
      continue;
    }
    // ASSERT stops the case before Key is read from a failed choice, and prints the error that
    // came back.
    ASSERT_TRUE(m.Ok) << c.what << ": " << m.Error.toStdString();
    EXPECT_EQ(m.Key, QString::fromLatin1(c.key)) << c.what;
    EXPECT_EQ(m.Landscape, c.landscape) << c.what;
    EXPECT_EQ(m.Exact, c.exact) << c.what;
  }
  // An empty media list gets its own message instead of the "larger than any paper" one.
  const TMediaChoice none = ChooseMedia(28, 89, TMediaList{}, {}, "Empty");
  EXPECT_FALSE(none.Ok);
  EXPECT_EQ(none.Error, QStringLiteral("The printer \"Empty\" offers no paper sizes."));
  // A zero width is refused even though the list has sizes that would hold the height.
  EXPECT_FALSE(ChooseMedia(0, 89, LabelWriter(), {}, "Queue").Ok);
}

// Without a print server a queue is not "missing": the message says the server does not answer.
TEST(PrintQueueState, AServerThatDoesNotAnswerIsNamed) {
  // The socket path lies inside a fresh temporary directory where nothing listens, so the CUPS
  // client cannot reach a server.
  const QTemporaryDir dir;
  const QByteArray socket = (dir.path() + "/no-server.sock").toLocal8Bit();
  cupsSetServer(socket.constData());
  EXPECT_FALSE(PrintServerReachable());
  EXPECT_EQ(QueueProblem("Dymo"),
            QStringLiteral("The print server (%1) cannot be reached.").arg(QString::fromLocal8Bit(socket)));
  // With the server unreachable, no queues are listed. An empty queue name yields the "no printer"
  // message rather than the server message.
  EXPECT_TRUE(PrintQueues().isEmpty());
  EXPECT_EQ(QueueProblem(QString()), QStringLiteral("No printer is set up on this computer."));
  // A null server puts the CUPS client back on its default, so later tests do not inherit the dead
  // socket.
  cupsSetServer(nullptr);
}

// The batch job's printer options are checked before anything is read or printed.
TEST(PrintBatchOptions, PrinterOptionsAreCheckedFirst) {
  // Each argument list carries one printer-option fault. RunPrintBatch must return 2 and write the
  // quoted message to the error stream.
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"d.dgn", "--copies", "2", "-o", "x.pdf"}, "--copies needs --printer QUEUE"},
      {{"d.dgn", "--printer", "Dymo", "-o", "x.pdf"}, "--printer excludes -o, --png and --dump-pages"},
      {{"d.dgn", "--printer", "Dymo", "--dump-pages"}, "--printer excludes -o, --png and --dump-pages"},
      {{"d.dgn", "--printer"}, "--printer needs a value"},
      {{"d.dgn", "--printer", "Dymo", "--copies", "0"}, "--copies needs a number from 1 to 9999, not \"0\""},
  };
  for (const auto& c : cases) {
    QString text;
    QTextStream err(&text);
    EXPECT_EQ(RunPrintBatch(c.args, err), 2) << c.message;
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.message))) << text.toStdString();
  }
  QString text;
  QTextStream out(&text), err(&text);
  // Both streams write into one string; only the return value is checked here.
  EXPECT_EQ(RunQueueListBatch({"--printer", "Dymo"}, out, err), -1);  // a print job, not the list
}

}  // namespace
