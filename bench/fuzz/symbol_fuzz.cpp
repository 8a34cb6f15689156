// libFuzzer target: the two-dimensional symbol components with hostile text and options.
// Input: one byte choosing the component (PDF417, MicroPDF417, Data Matrix, MaxiCode), then
// lines "name=value" of options up to an empty line, then the text (UTF-8). The component
// must paint its symbol or its failure text, in bounded time and memory.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "barcode/Datamatrix.h"
#include "barcode/Maxicode.h"
#include "barcode/MicroPDF417.h"
#include "barcode/PDF417.h"

namespace {

template <typename T, typename SetText>
void Run(const QList<QByteArray>& options, const QString& text, SetText setText) {
  T symbol;
  setText(symbol, text);
  for (const QByteArray& line : options) {
    const qsizetype eq = line.indexOf('=');
    if (eq > 0) symbol.SetOption(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
  }
  QImage image(64, 64, QImage::Format_RGB32);
  QPainter painter(&image);
  symbol.paintBarcode(painter);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static auto* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const QByteArray input(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  const qsizetype split = input.indexOf("\n\n");
  const QList<QByteArray> options = split < 0 ? QList<QByteArray>() : input.left(split).split('\n');
  const QString text = QString::fromUtf8(split < 0 ? input : input.mid(split + 2));
  switch (data[0] % 4) {
    case 0:
      Run<TPDF417>(options, text, [](TPDF417& s, const QString& t) { s.Code = t; });
      break;
    case 1:
      Run<TMicroPDF417>(options, text, [](TMicroPDF417& s, const QString& t) { s.Code = t; });
      break;
    case 2:
      Run<TDatamatrix>(options, text, [](TDatamatrix& s, const QString& t) { s.SetCode(t); });
      break;
    default:
      Run<mc::TMaxicode>(options, text, [](mc::TMaxicode& s, const QString& t) { s.setData(t); });
      break;
  }
  return 0;
}
