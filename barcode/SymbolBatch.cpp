// SPDX-License-Identifier: GPL-2.0-or-later
#include "barcode/SymbolBatch.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <cmath>
#include <functional>

#include "base/BatchCommands.h"
#include "base/SafeFiles.h"
#include "barcode/Datamatrix.h"
#include "barcode/LinearSymbol.h"
#include "barcode/Maxicode.h"
#include "barcode/MicroPDF417.h"
#include "barcode/PDF417.h"

namespace mc {

namespace {

// One symbol component seen through the few operations the command needs.
struct TSymbolAdapter {
  // Adapt leaves SetText empty. RunSymbol fills it for each kind, because the components take
  // their text in different ways.
  std::function<void(const QString&)> SetText;
  std::function<bool(const QString&, const QString&)> SetOption;
  std::function<void(QPainter&)> Paint;
  std::function<QSize()> Extent;  // right and bottom edge of the last painted symbol
  std::function<QString()> Error;
};

// The lambdas keep s by reference, so the adapter must not outlive the component. RunSymbol keeps
// all of them as locals in one scope.
template <typename T>
TSymbolAdapter Adapt(T& s) {
  TSymbolAdapter a;
  a.SetOption = [&s](const QString& n, const QString& v) { return s.SetOption(n, v); };
  a.Paint = [&s](QPainter& p) { s.paintBarcode(p); };
  a.Extent = [&s] { return QSize(s.CurrentX(), s.CurrentY()); };
  a.Error = [&s] { return s.LastError(); };
  return a;
}

// Writes an image in the format its name asks for (PNG otherwise) through a checked
// temporary file: a full disk or a special file as the target leaves nothing changed.
bool SaveImageSafely(const QImage& image, const QString& out, QString* error) {
  // A non-empty reason from CheckOutputTarget refuses the target before any writing starts.
  if (const QString why = CheckOutputTarget(out); !why.isEmpty()) {
    *error = why;
    return false;
  }
  // The suffix picks the format. "a.PNG" gives "png", and an unsupported suffix such as "a.dat"
  // falls back to PNG.
  QByteArray format = QFileInfo(out).suffix().toLower().toLatin1();
  if (!QImageWriter::supportedImageFormats().contains(format)) format = "png";
  // The callback writes through the device WriteFileSafely hands it. On failure it reports the
  // image writer's own error message.
  return WriteFileSafely(
      out,
      [&](QIODevice& device) {
        QImageWriter writer(&device, format);
        if (writer.write(image)) return true;
        *error = writer.errorString();
        return false;
      },
      error);
}

// Exit codes are 2 for usage and output errors, 1 when the symbol cannot be made, and 0 on
// success.
int RunSymbol(const QStringList& args) {
  QTextStream err(stderr);
  QString kind, text, out;
  QStringList options;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // A flag in last position has no value to take, so it falls through to the unknown-argument
    // case.
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--symbol") && hasValue)
      kind = args[++i].toLower();
    else if (a == QLatin1String("--text") && hasValue)
      text = args[++i];
    else if (a == QLatin1String("--option") && hasValue)
      options << args[++i];
    else if (a == QLatin1String("-o") && hasValue)
      out = args[++i];
    else {
      err << "Unknown argument: " << a << Qt::endl;
      return 2;
    }
  }
  // Only the output name is required; an empty text is passed on to the component as it is.
  if (out.isEmpty()) {
    err << "Name the output with -o OUT.png" << Qt::endl;
    return 2;
  }
  // All four components are built, but only the chosen one is used. They must live until the end
  // because the adapter's lambdas refer to them.
  TPDF417 pdf;
  TMicroPDF417 micro;
  TDatamatrix matrix;
  TMaxicode maxi;
  TSymbolAdapter s;
  // kind was lowered when read, so "PDF417" is accepted. A missing --symbol leaves it empty and
  // ends in the unknown-kind error.
  if (kind == QLatin1String("pdf417")) {
    s = Adapt(pdf);
    s.SetText = [&](const QString& t) { pdf.Code = t; };
  } else if (kind == QLatin1String("micropdf417")) {
    s = Adapt(micro);
    s.SetText = [&](const QString& t) { micro.Code = t; };
  } else if (kind == QLatin1String("datamatrix")) {
    s = Adapt(matrix);
    s.SetText = [&](const QString& t) { matrix.SetCode(t); };
  } else if (kind == QLatin1String("maxicode")) {
    s = Adapt(maxi);
    s.SetText = [&](const QString& t) { maxi.setData(t); };
  } else {
    err << "Unknown symbol kind: " << kind << " (pdf417, micropdf417, datamatrix, maxicode)" << Qt::endl;
    return 2;
  }
  // The text is set before the options, so options are applied to a component that already holds
  // its text.
  s.SetText(text);
  for (const QString& o : options) {
    // The first '=' splits the option, so "a=b=c" sets a to "b=c". A missing '=' or an empty name
    // (eq of -1 or 0) is rejected, but an empty value is passed on.
    const int eq = o.indexOf(QLatin1Char('='));
    if (eq <= 0 || !s.SetOption(o.left(eq), o.mid(eq + 1))) {
      err << "Option not accepted: " << o << Qt::endl;
      return 2;
    }
  }
  // Paint once to learn the symbol's extent, then onto an image that holds it and its margins.
  QImage scratch(100, 100, QImage::Format_RGB32);
  {
    QPainter p(&scratch);
    s.Paint(p);
  }
  // An encoding failure shows up only after painting, through LastError, so the scratch painting
  // serves as the check.
  if (!s.Error().isEmpty()) {
    err << s.Error() << Qt::endl;
    return 1;
  }
  const QSize extent = s.Extent();
  // Extent is the symbol's right and bottom edge, so adding 10 leaves a 10-pixel border on those
  // sides. The max keeps the image at least 1 x 1.
  QImage img(std::max(1, extent.width() + 10), std::max(1, extent.height() + 10), QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    s.Paint(p);
  }
  QString why;
  if (!SaveImageSafely(img, out, &why)) {
    err << why << Qt::endl;
    return 2;
  }
  // The size reported is the symbol's extent, not the size of the image written.
  err << "Symbol " << extent.width() << " x " << extent.height() << " pixels written to " << out << Qt::endl;
  return 0;
}

int RunBarcode(const QStringList& args) {
  QTextStream err(stderr);
  linear::TLinearOptions o;
  linear::TLinearStyle style;
  QString out;
  bool indexGiven = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--barcode") && hasValue) {
      bool ok = false;
      // indexGiven holds only when the value parses and lies in 0..kSymbologyCount-1. A later
      // --barcode overrides an earlier one.
      o.Symbology = args[++i].toInt(&ok);
      indexGiven = ok && o.Symbology >= 0 && o.Symbology < linear::kSymbologyCount;
    } else if (a == QLatin1String("--text") && hasValue) {
      o.Text = args[++i];
    } else if (a == QLatin1String("--hide-text")) {
      o.ShowText = false;
    } else if (a == QLatin1String("--angle") && hasValue) {
      // An angle that does not parse becomes 0.
      style.Angle = args[++i].toInt();
    } else if (a == QLatin1String("-o") && hasValue) {
      out = args[++i];
    } else {
      err << "Unknown argument: " << a << Qt::endl;
      return 2;
    }
  }
  if (!indexGiven) {
    err << "The symbology index is 0 to " << linear::kSymbologyCount - 1 << ":" << Qt::endl;
    for (int k = 0; k < linear::kSymbologyCount; ++k) err << "  " << k << ' ' << linear::SymbologyCaption(k) << Qt::endl;
    return 2;
  }
  if (out.isEmpty()) {
    err << "Name the output with -o OUT.png or -o OUT.svg" << Qt::endl;
    return 2;
  }
  const linear::TLinearSymbol symbol = linear::EncodeLinear(o);
  if (!symbol.Ok()) {
    err << linear::SymbologyCaption(o.Symbology) << ": " << symbol.Error << Qt::endl;
    return 1;
  }
  if (out.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    QString why;
    if (!WriteFileSafely(out, linear::LinearSvg(symbol, linear::TLinearStyle{}, 4), &why)) {
      err << why << Qt::endl;
      return 2;
    }
  } else {
    // Four pixels per module and a quiet zone of ten modules on each side.
    constexpr int kScale = 4, kQuiet = 10 * kScale;
    // A quarter turn swaps width and height. For example, 50 x 20 modules give 200 x 80 pixels,
    // transposed to 80 x 200, and an image of 160 x 280 with the quiet zones.
    const bool quarter = style.Angle == 90 || style.Angle == 270;
    // Fractional module extents are rounded up so the symbol always fits in its rectangle.
    QSize size(static_cast<int>(std::ceil(symbol.Width * kScale)), static_cast<int>(std::ceil(symbol.Height * kScale)));
    if (quarter) size.transpose();
    QImage img(size.width() + 2 * kQuiet, size.height() + 2 * kQuiet, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      linear::PaintLinear(p, symbol, QRectF(kQuiet, kQuiet, size.width(), size.height()), style);
    }
    QString why;
    if (!SaveImageSafely(img, out, &why)) {
      err << why << Qt::endl;
      return 2;
    }
  }
  err << linear::SymbologyCaption(o.Symbology) << " \"" << symbol.Readable << "\" written to " << out << Qt::endl;
  return 0;
}

}  // namespace

// Each handler gets the whole argument list, flag included, which the Run functions parse as an
// ordinary argument. When the first argument is not the handler's own flag, it returns -1.
void RegisterSymbolBatchCommands() {
  RegisterBatchCommand(QStringLiteral("--symbol"),
                       QStringLiteral("--symbol pdf417|micropdf417|datamatrix|maxicode --text TEXT "
                                      "[--option NAME=VALUE ...] -o OUT.png"),
                       [](const QStringList& a) { return a.value(0) == QLatin1String("--symbol") ? RunSymbol(a) : -1; });
  RegisterBatchCommand(QStringLiteral("--barcode"),
                       QStringLiteral("--barcode INDEX --text TEXT [--hide-text] [--angle 0|90|180|270] "
                                      "-o OUT.png|OUT.svg"),
                       [](const QStringList& a) { return a.value(0) == QLatin1String("--barcode") ? RunBarcode(a) : -1; });
}

}  // namespace mc
