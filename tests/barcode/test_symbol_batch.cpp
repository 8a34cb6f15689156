// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>

#include "support/SymbolSupport.h"
#include "support/TestSupport.h"

namespace {

struct SymbolCase {
  // Passed to the tool as --symbol. Each entry in options is passed as its own --option argument.
  const char* kind;
  const char* format;  // zxing-cpp format, empty where it cannot read the symbol
  QStringList options;
};

}  // namespace

TEST(SymbolBatch, PaintsDecodableSymbols) {
  mc::test::TTempFolder dir;
  const SymbolCase cases[] = {
      {"pdf417", "PDF417", {"PDFECLevel=4", "PDFColumns=3"}},
      {"datamatrix", "DataMatrix", {"PixelsDot=5"}},
      {"maxicode", "MaxiCode", {"mode=4", "resolution=600"}},
      {"micropdf417", "", {"preferredFormat=FORMAT_4X20"}},
  };
  // Each case runs the batch tool as a separate process with the same text and checks that its PNG
  // loads.
  for (const auto& c : cases) {
    const QString out = dir.File(QString(c.kind) + ".png");
    QStringList args{"--symbol", c.kind, "--text", "Kalbrix Label 2026-12"};
    for (const QString& o : c.options) args << "--option" << o;
    args << "-o" << out;
    QProcess p;
    p.start(mc::test::BuildFolder() + "tessary-batch", args);
    // waitForFinished returns false if the tool is still running after 30 seconds.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << c.kind << ": " << p.readAllStandardError().toStdString();
    const QImage img(out);
    ASSERT_FALSE(img.isNull()) << c.kind;
    // An empty format string skips decoding, as for MicroPDF417; that symbol is checked only for a
    // readable image.
    if (*c.format) {
      const auto text = mc::test::DecodeWithZXing(mc::test::WithQuietZone(img, 20, 2), c.format);
      ASSERT_TRUE(text.has_value()) << c.kind;
      EXPECT_EQ(*text, "Kalbrix Label 2026-12") << c.kind;
    }
  }
}

TEST(SymbolBatch, RefusesUnknownKindsAndOptions) {
  mc::test::TTempFolder dir;
  // The three calls give an unknown kind, an unknown option and no output path. Each must exit
  // with 2.
  const QStringList bad[] = {
      {"--symbol", "qrcode", "--text", "x", "-o", dir.File("a.png")},
      {"--symbol", "pdf417", "--text", "x", "--option", "NoSuchOption=1", "-o", dir.File("b.png")},
      {"--symbol", "pdf417", "--text", "x"},
  };
  for (const QStringList& args : bad) {
    QProcess p;
    p.start(mc::test::BuildFolder() + "tessary-batch", args);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
  }
}

TEST(SymbolBatch, DrawsOneLinearSymbolAsPngOrSvg) {
  mc::test::TTempFolder dir;
  const QString png = dir.File("code128.png"), svg = dir.File("ean13.svg");
  // The lambda returns the exit code, so it uses EXPECT: gtest's ASSERT macros only compile in
  // functions returning void.
  auto run = [](const QStringList& args) {
    QProcess p;
    p.start(mc::test::BuildFolder() + "tessary-batch", args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return p.exitCode();
  };
  // In these runs, --barcode 7 gives a symbol zxing-cpp reads as Code128, and 1 gives EAN-13
  // written as SVG.
  ASSERT_EQ(run({"--barcode", "7", "--text", "Kalbrix 2026", "-o", png}), 0);
  EXPECT_EQ(mc::test::DecodeWithZXing(QImage(png), "Code128"), std::optional<QByteArray>("Kalbrix 2026"));
  ASSERT_EQ(run({"--barcode", "1", "--text", "400638133393", "-o", svg}), 0);
  QFile f(svg);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.startsWith("<?xml"));
  EXPECT_EQ(text.count("<rect "), 31);  // the background and the 30 bars of EAN-13
  // The SVG must carry the digit group 006381 as element text.
  EXPECT_TRUE(text.contains(">006381<"));
  // Text the symbology cannot encode fails with 1; an index out of range with 2.
  EXPECT_EQ(run({"--barcode", "1", "--text", "12AB", "-o", png}), 1);
  // 32 is outside the accepted --barcode indexes.
  EXPECT_EQ(run({"--barcode", "32", "--text", "1", "-o", png}), 2);
}
