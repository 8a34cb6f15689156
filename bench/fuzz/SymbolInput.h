// SPDX-License-Identifier: GPL-2.0-or-later
// One input of symbol_fuzz: one byte choosing the component (PDF417, MicroPDF417, Data Matrix,
// MaxiCode), then lines "name=value" of options up to an empty line, then the text (UTF-8).
// The component paints its symbol or its failure text. The fuzz target and the test suite's
// replay of the seeds both run inputs through here.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "barcode/Datamatrix.h"
#include "barcode/Maxicode.h"
#include "barcode/MicroPDF417.h"
#include "barcode/PDF417.h"

namespace mc::fuzz {

template <typename T, typename SetText>
void RunSymbol(const QList<QByteArray>& options, const QString& text, SetText setText) {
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

inline void RunSymbolInput(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  const QByteArray input = bytes.mid(1);
  const qsizetype split = input.indexOf("\n\n");
  const QList<QByteArray> options = split < 0 ? QList<QByteArray>() : input.left(split).split('\n');
  const QString text = QString::fromUtf8(split < 0 ? input : input.mid(split + 2));
  switch (static_cast<unsigned char>(bytes[0]) % 4) {
    case 0:
      RunSymbol<TPDF417>(options, text, [](TPDF417& s, const QString& t) { s.Code = t; });
      break;
    case 1:
      RunSymbol<TMicroPDF417>(options, text, [](TMicroPDF417& s, const QString& t) { s.Code = t; });
      break;
    case 2:
      RunSymbol<TDatamatrix>(options, text, [](TDatamatrix& s, const QString& t) { s.SetCode(t); });
      break;
    default:
      RunSymbol<mc::TMaxicode>(options, text, [](mc::TMaxicode& s, const QString& t) { s.setData(t); });
      break;
  }
}

}  // namespace mc::fuzz
