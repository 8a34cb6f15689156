// SPDX-License-Identifier: GPL-2.0-or-later
#include "barcode/LinearSymbol.h"

#include <zint.h>

#include <QtCore/QList>
#include <QtCore/QTextStream>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>

namespace mc::linear {

namespace {

struct TEntry {
  const char* Caption;
  const char* Name;
};

constexpr TEntry kEntries[kSymbologyCount] = {
    {"EAN 8", "bcEan8"},
    {"EAN 13", "bcEan13"},
    {"Codebar", "bcCodabar"},
    {"Code 39 Standard", "bcCode39Standard"},
    {"Code 39 Extended", "bcCode39Full"},
    {"Code 93 Standard", "bcCode93Standard"},
    {"code 93 Extended", "bcCode93Full"},
    {"Code 128", "bcCode128"},
    {"AbcCodabar", "bcABCCodabar"},
    {"2/5 Datalogic", "bc25Datalogic"},
    {"2/5 Interleaved(ITF)", "bc25Interleaved"},
    {"2/5 Matrix", "bc25Matrix"},
    {"2/5 Industrial", "bc25Industrial"},
    {"2/5 IATA", "bc25IATA"},
    {"2/5 INVERT", "bc25Invert"},
    {"ITF", "bcITF"},
    {"ISBN (Bookland)", "bcISBN"},
    {"ISSN", "bcISSN"},
    {"ISMN", "bcISMN"},
    {"UPC-A", "bcUPCA"},
    {"UPC-E0", "bcUPCE0"},
    {"UPC-E1", "bcUPCE1"},
    {"UPC-Shipping", "bcUPCShipping"},
    {"JAN8", "bcJAN8"},
    {"JAN13", "bcJAN13"},
    {"MSI/Plessey", "bcMSIPlessey"},
    {"PostNet", "bcPostNet"},
    {"OPC", "bcOPC"},
    {"UCC/EAN 128", "bcEan128"},
    {"2/5 Coop", "bc25Coop"},
    {"Code 11", "bcCode11"},
    {"PZN", "bcPZN"},
};

// Height of the bars of the symbols encoded here, in modules.
constexpr double kBarHeight = 50;
constexpr double kTextSize = 10;

bool AllDigits(const QString& s) {
  return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString DigitsOnly(const QString& s) {
  QString out;
  for (QChar c : s)
    if (c >= u'0' && c <= u'9') out += c;
  return out;
}

// --- symbols encoded here -----------------------------------------------------------

// The 2 of 5 digit table (weights 1, 2, 4, 7, parity; two of the five elements wide).
constexpr const char* kTwoOfFive[10] = {"NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW",
                                        "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};

int Width(char c) { return c == 'W' ? 3 : 1; }

// Bars from element widths in modules, the first a bar; the readable text centred below.
TLinearSymbol FromElements(const std::vector<int>& elements, const QString& readable, bool showText) {
  TLinearSymbol s;
  double x = 0;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i % 2 == 0) s.Bars.push_back({x, 0, static_cast<double>(elements[i]), kBarHeight});
    x += elements[i];
  }
  s.Width = x;
  s.Height = kBarHeight;
  s.Readable = readable;
  if (showText) {
    s.Texts.push_back({x / 2, kBarHeight + kTextSize, kTextSize, 0, readable});
    s.Height = kBarHeight + kTextSize * 1.3;
  }
  return s;
}

// 2 of 5 Invert: the Industrial 2 of 5 code with the roles of bars and spaces exchanged. Each
// digit's five elements are spaces (narrow 1, wide 3 modules), each preceded by a narrow bar;
// start and stop are Industrial 2 of 5's (wide-wide-narrow, wide-narrow-wide) in the spaces,
// closed by a final narrow bar.
TLinearSymbol EncodeInvert(const QString& text, bool showText) {
  TLinearSymbol s;
  if (!AllDigits(text)) {
    s.Error = QStringLiteral("2/5 Invert encodes digits only");
    return s;
  }
  std::vector<int> e;
  auto spaces = [&](const char* pattern) {
    for (const char* p = pattern; *p; ++p) {
      e.push_back(1);
      e.push_back(Width(*p));
    }
  };
  spaces("WWN");
  for (QChar c : text) spaces(kTwoOfFive[c.unicode() - u'0']);
  spaces("WNW");
  e.push_back(1);
  return FromElements(e, text, showText);
}

// 2 of 5 Coop: the Matrix 2 of 5 digit patterns (bar, space, bar, space, bar; wide 3, narrow 1
// module) with a narrow space after every digit, between the Coop start (wide bar, narrow
// space, narrow bar, narrow space) and stop (narrow bar, narrow space, wide bar).
TLinearSymbol EncodeCoop(const QString& text, bool showText) {
  TLinearSymbol s;
  if (!AllDigits(text)) {
    s.Error = QStringLiteral("2/5 Coop encodes digits only");
    return s;
  }
  std::vector<int> e = {3, 1, 1, 1};
  for (QChar c : text) {
    const char* p = kTwoOfFive[c.unicode() - u'0'];
    for (int i = 0; i < 5; ++i) e.push_back(Width(p[i]));
    e.push_back(1);
  }
  e.push_back(1);
  e.push_back(1);
  e.push_back(3);
  return FromElements(e, text, showText);
}

// --- libzint ------------------------------------------------------------------------

struct TZintDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

struct TZintJob {
  int Symbology = 0;
  QByteArray Data;
  int Option2 = 0;
  int InputMode = DATA_MODE;
  bool Bearer = false;  // bearer bars above and below (ITF-6, ITF-16)
  QString Readable;     // when set, replaces what libzint reports
};

TLinearSymbol RunZint(const TZintJob& job, const TLinearOptions& o) {
  TLinearSymbol s;
  // One symbol per thread, reset to libzint's defaults for each job: creating one costs more
  // than encoding a short text (a large block to allocate and clear), which a merge does per label.
  static thread_local const std::unique_ptr<zint_symbol, TZintDeleter> defaults(ZBarcode_Create());
  static thread_local const std::unique_ptr<zint_symbol, TZintDeleter> z(ZBarcode_Create());
  ZBarcode_Clear(z.get());  // frees the last job's outputs and clears the module rows
  // The settings before the module rows and the fields after them come back to the defaults;
  // the rows themselves (29 KB) were just cleared.
  constexpr std::size_t kRowsBegin = offsetof(zint_symbol, encoded_data);
  constexpr std::size_t kRowsEnd = offsetof(zint_symbol, row_height) + sizeof(zint_symbol::row_height);
  std::memcpy(static_cast<void*>(z.get()), defaults.get(), kRowsBegin);
  std::memcpy(reinterpret_cast<char*>(z.get()) + kRowsEnd, reinterpret_cast<const char*>(defaults.get()) + kRowsEnd,
              sizeof(zint_symbol) - kRowsEnd);
  z->symbology = job.Symbology;
  z->input_mode = job.InputMode;
  z->option_2 = job.Option2;
  z->scale = 0.5f;  // one module = one unit
  z->show_hrt = o.ShowText ? 1 : 0;
  z->guard_descent = o.StartStopLines ? 5.0f : 0.0f;
  if (job.Bearer) {
    z->output_options |= BARCODE_BIND;
    z->border_width = 2;
  }
  const int rc = ZBarcode_Encode_and_Buffer_Vector(z.get(), reinterpret_cast<const unsigned char*>(job.Data.constData()),
                                                   static_cast<int>(job.Data.size()), 0);
  if (rc >= ZINT_ERROR || !z->vector) {
    s.Error = QString::fromLatin1(z->errtxt);
    if (s.Error.isEmpty()) s.Error = QStringLiteral("The text cannot be encoded");
    return s;
  }
  s.Width = z->vector->width;
  s.Height = z->vector->height;
  for (const zint_vector_rect* r = z->vector->rectangles; r; r = r->next)
    if (r->colour == -1 || r->colour == 7) s.Bars.push_back({r->x, r->y, r->width, r->height});
  for (const zint_vector_string* t = z->vector->strings; t; t = t->next)
    s.Texts.push_back({t->x, t->y, t->fsize, t->halign,
                       QString::fromUtf8(reinterpret_cast<const char*>(t->text), t->length)});
  s.Readable = job.Readable.isEmpty() ? QString::fromUtf8(reinterpret_cast<const char*>(z->text)) : job.Readable;
  if (s.Bars.empty()) s.Error = QStringLiteral("The text cannot be encoded");
  return s;
}

TLinearSymbol Failed(const QString& why) {
  TLinearSymbol s;
  s.Error = why;
  return s;
}

bool IsCode93Char(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || QStringLiteral("-. $/+%").contains(c);
}

}  // namespace

QString SymbologyCaption(int index) {
  return index >= 0 && index < kSymbologyCount ? QString::fromLatin1(kEntries[index].Caption) : QString();
}

QString SymbologyName(int index) {
  return index >= 0 && index < kSymbologyCount ? QString::fromLatin1(kEntries[index].Name) : QString();
}

bool IsCode128Family(int index) { return SymbologyCaption(index).contains(QStringLiteral("128")); }

int Gs1CheckDigit(const QString& digits) {
  int sum = 0, weight = 3;
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    sum += (digits[i].unicode() - u'0') * weight;
    weight = 4 - weight;
  }
  return (10 - sum % 10) % 10;
}

int OpcCheckDigit(const QString& digits) {
  int sum = 0, weight = 2;
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    const int p = (digits[i].unicode() - u'0') * weight;
    sum += p / 10 + p % 10;
    weight = 3 - weight;
  }
  return (10 - sum % 10) % 10;
}

TLinearSymbol EncodeLinear(const TLinearOptions& o) {
  const QString text = o.Text;
  if (text.isEmpty()) return Failed(QStringLiteral("There is no text to encode"));
  TZintJob job;
  job.Data = text.toLatin1();
  switch (o.Symbology) {
    case bcEan8:
    case bcEan13:
    case bcJAN8:
    case bcJAN13: {
      // The number (with or without its check digit), optionally "+" and an add-on.
      const bool eight = o.Symbology == bcEan8 || o.Symbology == bcJAN8;
      const QString number = text.section(u'+', 0, 0);
      const qsizetype n = number.size();
      if (!AllDigits(number) || (eight ? (n != 7 && n != 8) : (n != 12 && n != 13)))
        return Failed(eight ? QStringLiteral("EAN 8 takes 7 digits (8 with the check digit)")
                            : QStringLiteral("EAN 13 takes 12 digits (13 with the check digit)"));
      job.Symbology = BARCODE_EANX;
      break;
    }
    case bcCodabar:
    case bcABCCodabar: {
      // A Codabar message carries its start and stop characters (A to D); text without them
      // gets A and B. An ABC Codabar message of one part is drawn as one Codabar symbol.
      job.Symbology = BARCODE_CODABAR;
      QString t = text.toUpper();
      auto isStartStop = [](QChar c) { return c >= u'A' && c <= u'D'; };
      if (!isStartStop(t.front()) || t.size() < 2 || !isStartStop(t.back())) t = u'A' + t + u'B';
      job.Data = t.toLatin1();
      break;
    }
    case bcCode39Standard:
      job.Symbology = BARCODE_CODE39;
      break;
    case bcCode39Full:
      job.Symbology = BARCODE_EXCODE39;
      break;
    case bcCode93Standard:
      for (QChar c : text)
        if (!IsCode93Char(c)) return Failed(QStringLiteral("Code 93 Standard cannot encode \"%1\"").arg(c));
      job.Symbology = BARCODE_CODE93;
      break;
    case bcCode93Full:
      job.Symbology = BARCODE_CODE93;
      break;
    case bcCode128:
      job.Symbology = BARCODE_CODE128;
      job.Data = text.toLatin1();
      break;
    case bc25Datalogic:
      job.Symbology = BARCODE_C25LOGIC;
      break;
    case bc25Interleaved:
      job.Symbology = BARCODE_C25INTER;
      break;
    case bc25Matrix:
      job.Symbology = BARCODE_C25STANDARD;
      break;
    case bc25Industrial:
      job.Symbology = BARCODE_C25IND;
      break;
    case bc25IATA:
      job.Symbology = BARCODE_C25IATA;
      break;
    case bc25Invert:
      return EncodeInvert(text, o.ShowText);
    case bc25Coop:
      return EncodeCoop(text, o.ShowText);
    case bcITF:
    case bcUPCShipping: {
      // ITF-14 (also the shipping container code); ITF-6 and ITF-16 are interleaved 2 of 5
      // with the GS1 check digit and bearer bars. Text without its check digit gets one.
      QString d = text;
      d.remove(u' ');
      if (!AllDigits(d)) return Failed(QStringLiteral("ITF encodes digits only"));
      const qsizetype n = d.size();
      if (n == 13 || n == 14) {
        job.Symbology = BARCODE_ITF14;
        job.Data = d.left(13).toLatin1();
        if (n == 14 && Gs1CheckDigit(d.left(13)) != d[13].unicode() - u'0')
          return Failed(QStringLiteral("Invalid check digit '%1', expecting '%2'")
                            .arg(d[13])
                            .arg(Gs1CheckDigit(d.left(13))));
        break;
      }
      if (o.Symbology == bcUPCShipping) return Failed(QStringLiteral("UPC Shipping takes 13 or 14 digits"));
      if (n != 5 && n != 6 && n != 15 && n != 16) return Failed(QStringLiteral("ITF takes 6, 14 or 16 digits"));
      if (n == 5 || n == 15) d += QString::number(Gs1CheckDigit(d));
      job.Symbology = BARCODE_C25INTER;
      job.Data = d.toLatin1();
      job.Bearer = true;
      job.Readable = d;
      break;
    }
    case bcISBN:
    {
      QString t = text.toUpper();
      t.remove(u'-');
      t.remove(u' ');
      if (t.size() == 12 && AllDigits(t)) t += QString::number(Gs1CheckDigit(t));  // 978/979 without its check digit
      job.Symbology = BARCODE_ISBNX;
      job.Data = t.toLatin1();
      break;
    }
    case bcISSN: {
      // ISSN: EAN-13 with prefix 977, the seven ISSN digits, price code 00; an add-on after a
      // blank.
      const qsizetype blank = text.indexOf(u' ');
      const QString issn = DigitsOnly(blank < 0 ? text : text.left(blank)).left(7);
      if (issn.size() != 7) return Failed(QStringLiteral("An ISSN has 7 digits and a check digit"));
      QString ean = QStringLiteral("977") + issn + QStringLiteral("00");
      if (blank >= 0) {
        const QString addOn = DigitsOnly(text.mid(blank + 1));
        if (!addOn.isEmpty()) ean += u'+' + addOn;
      }
      job.Symbology = BARCODE_EANX;
      job.Data = ean.toLatin1();
      break;
    }
    case bcISMN: {
      // ISMN: "M" stands for 979-0; the check digit stays the same.
      QString t = text.toUpper();
      t.remove(u'-');
      t.remove(u' ');
      if (t.startsWith(u'M')) t = QStringLiteral("9790") + t.mid(1);
      if (!AllDigits(t) || !t.startsWith(QStringLiteral("9790")))
        return Failed(QStringLiteral("An ISMN begins with M or 979-0"));
      job.Symbology = BARCODE_EANX;
      job.Data = t.toLatin1();
      break;
    }
    case bcUPCA:
      job.Symbology = BARCODE_UPCA;
      break;
    case bcUPCE0:
    case bcUPCE1: {
      // UPC-E with number system 0 or 1: six digits get the system digit in front.
      QString d = DigitsOnly(text);
      const QChar system = o.Symbology == bcUPCE0 ? u'0' : u'1';
      if (d.size() <= 6) d = system + d.rightJustified(6, u'0');
      if (d[0] != system) return Failed(QStringLiteral("UPC-E%1 numbers begin with %1").arg(system));
      job.Symbology = BARCODE_UPCE;
      job.Data = d.toLatin1();
      break;
    }
    case bcMSIPlessey:
      job.Symbology = BARCODE_MSI_PLESSEY;
      job.Option2 = 1;  // modulo 10 check digit
      break;
    case bcPostNet:
      job.Symbology = BARCODE_POSTNET;
      break;
    case bcOPC: {
      // Optical Product Code: nine digits and the 2-1-2 modulo 10 check digit as interleaved 2 of 5.
      QString d = DigitsOnly(text);
      if (d.size() != 9 && d.size() != 10) return Failed(QStringLiteral("OPC takes 9 digits"));
      const QString check = QString::number(OpcCheckDigit(d.left(9)));
      if (d.size() == 10 && d.right(1) != check)
        return Failed(QStringLiteral("Invalid check digit '%1', expecting '%2'").arg(d.right(1), check));
      d = d.left(9) + check;
      job.Symbology = BARCODE_C25INTER;
      job.Data = d.toLatin1();
      job.Readable = d;
      break;
    }
    case bcEan128:
      // GS1-128: application identifiers in parentheses or square brackets.
      job.Symbology = BARCODE_GS1_128;
      if (text.contains(u'(')) job.InputMode = GS1_MODE | GS1PARENS_MODE;
      else job.InputMode = GS1_MODE;
      break;
    case bcCode11:
      job.Symbology = BARCODE_CODE11;
      break;
    case bcPZN:
      job.Symbology = BARCODE_PZN;
      job.Data = DigitsOnly(text).toLatin1();
      break;
    default:
      return Failed(QStringLiteral("Unknown symbology %1").arg(o.Symbology));
  }
  return RunZint(job, o);
}

QSize PreviewSize(int symbology, int angle) {
  const QSize s(IsCode128Family(symbology) ? 654 : 268, 100);
  return (angle == 90 || angle == 270) ? s.transposed() : s;
}

namespace {

// Draws one readable text from its layout: X per its alignment, baseline at y.
void DrawText(QPainter& painter, const TLinearText& t, const QFont& font, double x, double baseline) {
  // Shaped once: measured for its alignment and drawn from the same layout.
  QTextLayout layout(t.Text, font, painter.device());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(std::numeric_limits<float>::max());
  layout.endLayout();
  const double tw = line.naturalTextWidth();
  if (t.Align == 0) x -= tw / 2;
  else if (t.Align == 2) x -= tw;
  line.draw(&painter, QPointF(x, baseline - line.ascent()));
}

// The symbol with its readable text at the style's font size: the band of the texts (from the
// top of the highest text down) takes the height that size needs, the bars the rest. Heights
// map piecewise, so guard bars reaching into the band still end beside the digits.
void PaintAtFontSize(QPainter& painter, const TLinearSymbol& symbol, QPointF origin, double sx, double h,
                     const QRectF& target, const TLinearStyle& style) {
  double laidOut = 0, band = symbol.Height;
  for (const TLinearText& t : symbol.Texts) {
    laidOut = std::max(laidOut, t.Size);
    band = std::min(band, t.Y - t.Size * 0.8);
  }
  band = std::clamp(band, 0.0, symbol.Height);
  double unitsPerMm = 0;
  if (style.TargetMm.height() > 0) unitsPerMm = target.height() / style.TargetMm.height();
  else if (const QPaintDevice* device = painter.device()) unitsPerMm = device->logicalDpiY() / 25.4;
  if (unitsPerMm <= 0) unitsPerMm = 96 / 25.4;
  const double fontUnits = style.FontPoints * 25.4 / 72 * unitsPerMm;
  // Target units per symbol unit inside the band of the texts, and above it for the bars
  // (which keep at least a quarter of the height).
  const double textScale = laidOut > 0 ? fontUnits / laidOut : h / symbol.Height;
  const double bars = std::max(h - (symbol.Height - band) * textScale, h / 4);
  const double barScale = band > 0 ? bars / band : 0;
  const auto mapY = [&](double y) { return y <= band ? y * barScale : bars + (y - band) * textScale; };

  const QPen pen = painter.pen();
  const QBrush brush = painter.brush();
  painter.setPen(Qt::NoPen);
  painter.setBrush(style.BarColor);
  // Widths in whole modules under one horizontal scaling; heights already in target units.
  QList<QRectF> rects;
  rects.reserve(static_cast<qsizetype>(symbol.Bars.size()));
  for (const TLinearBar& b : symbol.Bars) {
    const double y0 = mapY(b.Y), y1 = mapY(b.Y + b.Height);
    rects.append(QRectF(b.X, y0, b.Width, y1 - y0));
  }
  const QTransform unscaled = painter.transform();
  painter.translate(origin);
  painter.scale(sx, 1);
  painter.drawRects(rects);
  painter.setTransform(unscaled);
  painter.setBrush(brush);
  const QFont font0 = painter.font();
  painter.setPen(style.BarColor);
  for (const TLinearText& t : symbol.Texts) {
    QFont font = style.Font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(t.Size * textScale))));
    DrawText(painter, t, font, origin.x() + t.X * sx, origin.y() + mapY(t.Y));
  }
  painter.setFont(font0);
  painter.setPen(pen);
}

}  // namespace

void PaintLinear(QPainter& painter, const TLinearSymbol& symbol, const QRectF& target, const TLinearStyle& style) {
  if (target.width() <= 0 || target.height() <= 0) return;
  if (!style.Transparent) painter.fillRect(target, style.BackColor);
  if (symbol.Width <= 0 || symbol.Height <= 0) return;
  // An upright symbol is drawn in the painter's own coordinates; a turned one in its own
  // upright box, turned about the target's centre.
  const bool turned = style.Angle == 90 || style.Angle == 180 || style.Angle == 270;
  const bool quarter = style.Angle == 90 || style.Angle == 270;
  const double w = quarter ? target.height() : target.width();
  const double h = quarter ? target.width() : target.height();
  QPointF origin = target.topLeft();
  const QTransform before = painter.transform();
  if (turned) {
    painter.translate(target.center());
    painter.rotate(-style.Angle);
    painter.translate(-w / 2, -h / 2);
    origin = QPointF(0, 0);
  }
  const double sx = w / symbol.Width, sy = h / symbol.Height;
  if (style.FontPoints > 0 && !symbol.Texts.empty()) {
    PaintAtFontSize(painter, symbol, origin, sx, h, target, style);
    if (turned) painter.setTransform(before);
    return;
  }
  const QPen pen = painter.pen();
  const QBrush brush = painter.brush();
  painter.setPen(Qt::NoPen);
  painter.setBrush(style.BarColor);
  // One call for all bars, in the symbol's own units (whole modules) under one scaling: a page
  // or a PDF then holds one path of short whole numbers instead of a filled rectangle per bar.
  QList<QRectF> bars;
  bars.reserve(static_cast<qsizetype>(symbol.Bars.size()));
  for (const TLinearBar& b : symbol.Bars) bars.append(QRectF(b.X, b.Y, b.Width, b.Height));
  const QTransform unscaled = painter.transform();
  painter.translate(origin);
  painter.scale(sx, sy);
  painter.drawRects(bars);
  painter.setTransform(unscaled);
  painter.setBrush(brush);
  if (!symbol.Texts.empty()) {
    const QFont font0 = painter.font();
    painter.setPen(style.BarColor);
    for (const TLinearText& t : symbol.Texts) {
      QFont font = style.Font;
      font.setPixelSize(std::max(1, static_cast<int>(std::lround(t.Size * sy * style.FontScale))));
      DrawText(painter, t, font, origin.x() + t.X * sx, origin.y() + t.Y * sy);
    }
    painter.setFont(font0);
  }
  painter.setPen(pen);
  if (turned) painter.setTransform(before);
}

QPicture LinearPicture(const TLinearSymbol& symbol, const TLinearStyle& style, QSize size) {
  QPicture picture;
  {
    QPainter p(&picture);
    PaintLinear(p, symbol, QRectF(QPointF(0, 0), QSizeF(size)), style);
  }
  picture.setBoundingRect(QRect(QPoint(0, 0), size));
  return picture;
}

QByteArray LinearSvg(const TLinearSymbol& s, const TLinearStyle& style, double scale) {
  QString svg;
  QTextStream out(&svg);
  const double w = s.Width * scale, h = s.Height * scale;
  const QString family = style.Font.family().toHtmlEscaped();
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << w << "\" height=\"" << h
      << "\" viewBox=\"0 0 " << s.Width << ' ' << s.Height << "\">\n";
  if (!style.Transparent)
    out << "<rect x=\"0\" y=\"0\" width=\"" << s.Width << "\" height=\"" << s.Height << "\" fill=\""
        << style.BackColor.name() << "\"/>\n";
  out << "<g fill=\"" << style.BarColor.name() << "\">\n";
  for (const TLinearBar& b : s.Bars)
    out << "<rect x=\"" << b.X << "\" y=\"" << b.Y << "\" width=\"" << b.Width << "\" height=\"" << b.Height
        << "\"/>\n";
  for (const TLinearText& t : s.Texts) {
    const char* anchor = t.Align == 1 ? "start" : t.Align == 2 ? "end" : "middle";
    out << "<text x=\"" << t.X << "\" y=\"" << t.Y << "\" font-family=\"" << family
        << ", Helvetica, sans-serif\" font-size=\"" << t.Size * style.FontScale << "\" text-anchor=\"" << anchor
        << "\">" << t.Text.toHtmlEscaped() << "</text>\n";
  }
  out << "</g>\n</svg>\n";
  out.flush();
  return svg.toUtf8();
}

}  // namespace mc::linear
