// SPDX-License-Identifier: GPL-2.0-or-later
// Build tool: writes the design templates the program ships (share/tessary/templates/), each
// on a sheet of the built catalog.
// Usage: tessary-mksamples CATALOG OUTDIR
#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "catalog/Catalog.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "files/ObjectStream.h"
#include "objects/MCBarcode.h"
#include "objects/MCLabel.h"
#include "objects/MCShapes.h"

using namespace mc;

namespace {

// One text label of a sample: the bounds given to SetObjectBounds, the caption, the font size and
// the font style bits.
struct TText {
  double Left, Top, Width, Height;
  const char* Caption;
  int Size;
  std::uint8_t Style;
};

// Creates an object of the given kind and returns it as T. It returns nullptr when the designer
// makes nothing or makes an object of another class. The bounds are set before the object is
// shown.
template <class T>
T* Add(TmcDesigner& d, TObjectType kind, double left, double top, double width, double height) {
  auto* o = dynamic_cast<T*>(d.CreateObject(kind));
  if (!o) return nullptr;
  o->SetObjectBounds(left, top, width, height);
  o->Show();
  return o;
}

void AddTexts(TmcDesigner& d, std::initializer_list<TText> texts) {
  for (const TText& t : texts) {
    // A label that cannot be made is skipped, so the rest of the sample is still written; every
    // text uses the same font family.
    auto* l = Add<TMCLabel>(d, otLabel, t.Left, t.Top, t.Width, t.Height);
    if (!l) continue;
    l->SetCaption(QString::fromUtf8(t.Caption));
    TMCFont font;
    font.Name = QStringLiteral("Liberation Sans");
    font.Size = t.Size;
    font.Style = t.Style;
    l->SetFont(font);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: tessary-mksamples CATALOG OUTDIR\n");
    return 2;
  }
  // Called once, before any design below is saved.
  InstallObjectStreams();
  const QString out = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(out);
  TCatalog catalog(QString::fromLocal8Bit(argv[1]));
  struct TSample {
    const char* File;
    const char* Type;
    const char* Sheet;
    void (*Fill)(TmcDesigner&);
  };
  // Each sample names its output file, the catalog type and sheet code it sits on, and a function
  // that adds its objects. The lambdas capture nothing, so they convert to the Fill function
  // pointer.
  const TSample samples[] = {
      {"Address label.dgt", "Address Labels", "KB-1438",
       [](TmcDesigner& d) {
         AddTexts(d, {{6, 5, 85, 7, "Name", 14, fsBold},
                      {6, 14, 85, 6, "Street and number", 11, 0},
                      {6, 21, 85, 6, "Postcode and town", 11, 0},
                      {6, 28, 85, 6, "Country", 11, 0}});
       }},
      {"Shipping label.dgt", "Shipping Labels", "KB-0868",
       [](TmcDesigner& d) {
         AddTexts(d, {{5, 4, 60, 5, "From:", 9, fsBold},
                      {5, 9, 60, 12, "Sender name\nStreet and number\nPostcode and town", 9, 0},
                      {5, 26, 20, 5, "To:", 11, fsBold},
                      {5, 32, 90, 20, "Recipient name\nStreet and number\nPostcode and town", 13, 0}});
         // The barcode's settings are copied, changed and handed back as a whole through
         // ApplySettings.
         if (auto* b = Add<TMCBarcode>(d, otBarcode, 5, 54, 60, 11)) {
           TMCBarcodeSettings s = b->Settings;
           s.Symbology = mc::linear::bcCode128;
           s.BarcodeText = QStringLiteral("SHIP0001");
           b->ApplySettings(s);
         }
       }},
      {"Business card.dgt", "Business Cards", "KB-1054",
       [](TmcDesigner& d) {
         AddTexts(d, {{6, 8, 73, 8, "Your Name", 16, fsBold},
                      {6, 17, 73, 5, "Job title", 10, fsItalic},
                      {6, 34, 73, 5, "Phone  +00 000 000 000", 9, 0},
                      {6, 40, 73, 5, "name@example.com", 9, 0}});
         Add<TMCShape>(d, otLine, 6, 26, 73, 1);
       }},
  };
  int rc = 0;
  for (const TSample& s : samples) {
    // A sample whose sheet is missing from the catalog is reported and skipped; the other samples
    // are still written, and the tool exits with 1.
    const auto sheet = catalog.FindSheet(QStringLiteral("KalBrix"), QString::fromUtf8(s.Type), QString::fromUtf8(s.Sheet));
    if (!sheet) {
      std::fprintf(stderr, "no sheet %s in the catalog\n", s.Sheet);
      rc = 1;
      continue;
    }
    // Each sample gets a new designer. The sheet is applied in portrait before Fill adds the
    // objects, so the objects are laid on that label.
    TmcDesigner designer;
    designer.DesignMode = 1;
    designer.Sheet.SetCatalogNames(sheet->Company, sheet->Type, sheet->Label);
    designer.ApplySheet(sheet->Info, false);
    s.Fill(designer);
    // A failed write sets exit code 1 but does not stop the remaining samples.
    if (!SaveToFile(designer, out + QLatin1Char('/') + QString::fromUtf8(s.File))) {
      std::fprintf(stderr, "cannot write %s\n", s.File);
      rc = 1;
    }
  }
  return rc;
}
