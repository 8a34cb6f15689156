// Data Matrix encoding speed: 10,000 symbols of typical label data (serial numbers, lot
// codes, addresses; 20-100 characters), ours and libzint's side by side. Each benchmark
// iteration encodes all 10,000 symbols from text to module grid. At the end the ratio
// libzint CPU time / our CPU time is printed (above 1: we are faster); CPU time, because
// the machines running this are usually shared.
#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <random>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "barcode/DatamatrixEncoder.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kSymbols = 10000;

struct TLabelData {
  std::vector<QString> Texts;
  std::vector<QByteArray> Bytes;  // the same texts in the ANSI code page, for libzint
};

const TLabelData& Data() {
  static const TLabelData data = [] {
    TLabelData d;
    std::mt19937 rng(4711);
    const QStringList streets = {QStringLiteral("Harbour Road"), QStringLiteral("Station Street"),
                                 QStringLiteral("Market Lane"), QStringLiteral("Teheran-ro"),
                                 QStringLiteral("테헤란로"), QStringLiteral("세종대로")};
    const QStringList cities = {QStringLiteral("Busan"), QStringLiteral("Seoul"), QStringLiteral("Incheon"),
                                QStringLiteral("서울특별시 강남구"), QStringLiteral("부산광역시 해운대구")};
    const QStringList names = {QStringLiteral("Kalbrix Ltd."), QStringLiteral("J. Smith"), QStringLiteral("홍길동"),
                               QStringLiteral("Acme Parts GmbH"), QStringLiteral("김철수 귀하")};
    auto num = [&rng](int digits) {
      QString s;
      for (int i = 0; i < digits; ++i) s += QChar(u'0' + static_cast<char16_t>(rng() % 10));
      return s;
    };
    auto upper = [&rng](int n) {
      QString s;
      for (int i = 0; i < n; ++i) s += QChar(u'A' + static_cast<char16_t>(rng() % 26));
      return s;
    };
    for (int i = 0; i < kSymbols; ++i) {
      QString t;
      switch (i % 5) {
        case 0:  // serial number
          t = QStringLiteral("SN-%1-%2-%3").arg(upper(3), num(8), num(4));
          break;
        case 1:  // lot and expiry, in GS1 element string form
          t = QStringLiteral("01%1 17%2 10%3 21%4").arg(num(14), num(6), upper(2) + num(6), num(10));
          break;
        case 2:  // address
          t = QStringLiteral("%1, %2 %3, %4 %5")
                  .arg(names[rng() % names.size()], num(1 + rng() % 3), streets[rng() % streets.size()],
                       cities[rng() % cities.size()], num(5));
          break;
        case 3:  // order line in mixed case
          t = QStringLiteral("Order %1 item %2 qty %3 ref %4/%5").arg(num(7), upper(2) + num(5), num(3), upper(4), num(6));
          break;
        default:  // long address label
          t = QStringLiteral("%1 / %2 %3, Unit %4%5, %6 %7, Republic of Korea")
                  .arg(names[rng() % names.size()], num(2), streets[rng() % streets.size()], num(2), upper(1),
                       cities[rng() % cities.size()], num(5));
          break;
      }
      if (t.size() > 100) t.truncate(100);
      while (t.size() < 20) t += QChar(u'0' + static_cast<char16_t>(rng() % 10));
      d.Texts.push_back(t);
      d.Bytes.push_back(mc::ToAnsi(t));
    }
    return d;
  }();
  return data;
}

void BM_Ours(benchmark::State& state, TEncoding encoding) {
  const TLabelData& d = Data();
  for (auto _ : state) {
    for (const QString& t : d.Texts) {
      const mc::datamatrix::TEncodeResult r =
          mc::datamatrix::Encode(mc::datamatrix::UnitsFromCode(t, false), encoding, TFormat::AUTO);
      if (!r.Ok) state.SkipWithError("encoding failed");
      benchmark::DoNotOptimize(r.Grid.Modules.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kSymbols);
}

void BM_Zint(benchmark::State& state, bool fast) {
  mc::bench::ZintEncodeAll(state, Data().Bytes, BARCODE_DATAMATRIX,
                           [fast](zint_symbol& s, const QByteArray& b) -> const QByteArray& {
                             if (fast) s.input_mode |= FAST_MODE;
                             s.option_3 = DM_SQUARE;
                             return b;
                           });
}

BENCHMARK_CAPTURE(BM_Ours, auto_lookahead, TEncoding::E_AUTO)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ours, ascii, TEncoding::E_ASCII)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Zint, fast_lookahead, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Zint, default_minimal, false)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return mc::bench::RunWithRatios(argc, argv,
                                  {{"BM_Zint/fast_lookahead", "BM_Ours/auto_lookahead"},
                                   {"BM_Zint/default_minimal", "BM_Ours/auto_lookahead"}});
}
