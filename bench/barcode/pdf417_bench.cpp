// SPDX-License-Identifier: GPL-2.0-or-later
// Encoding 10,000 PDF417 / MicroPDF417 symbols of address-label data, ours and libzint's side
// by side. One iteration encodes all 10,000 symbols to a module grid; the ratios libzint CPU time
// / ours are printed at the end (above 1: ours is faster).
#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <random>
#include <string>
#include <vector>

#include "barcode/PDF417Encoder.h"
#include "barcode/PDF417Support.h"
#include "support/BenchSupport.h"

using namespace mc::pdf417;

namespace {

// The number of addresses generated, and the items per iteration.
constexpr int kSymbols = 10000;
// Data columns per PDF417 row, the same for our encoder and libzint's option_2.
constexpr int kColumns = 6;
// Error correction level, passed to both encoders.
constexpr int kECLevel = 2;
// Column count for libzint's MicroPDF417; our encoder gets format 23 instead.
constexpr int kMicroColumns = 4;

// Typical label lines: name, street, city, postcode; 60 to 120 characters.
const std::vector<std::string>& Addresses() {
  // Generated once on first use, so every benchmark encodes the same list.
  static const std::vector<std::string> addresses = [] {
    const char* names[] = {"Mr. John Smith", "Ms. Mary Johnson", "Dr. Kim Min-jun", "Lee Seo-yeon", "Park Ji-hoon",
                           "Acme Trading Co.", "Mrs. Anna Becker", "Prof. Choi Yuna"};
    const char* streets[] = {"Maple Avenue", "Teheran-ro", "North Main Street", "Gangnam-daero", "Elm Court",
                             "Sejong-daero", "Rue de la Paix", "Harbour Road"};
    const char* cities[] = {"Springfield, IL", "Seoul", "Busan", "Portland, OR", "Incheon", "Daejeon", "Paris",
                            "Hong Kong"};
    // A fixed seed keeps the address list identical from run to run.
    std::mt19937 rng(2024);
    std::vector<std::string> out;
    out.reserve(kSymbols);
    // Candidates outside 60 to 120 characters are thrown away, so this loop may run more than
    // kSymbols times.
    while (static_cast<int>(out.size()) < kSymbols) {
      // rng() % 8 matches the eight entries in each of the three arrays.
      std::string s = names[rng() % 8];
      s += ", ";
      s += std::to_string(1 + rng() % 9999) + " " + streets[rng() % 8];
      if (rng() % 2) s += ", Apt. " + std::to_string(1 + rng() % 999);
      s += ", ";
      s += cities[rng() % 8];
      s += " " + std::to_string(10000 + rng() % 89999);
      if (rng() % 2) s += "-" + std::to_string(1000 + rng() % 8999);
      if (rng() % 3 == 0) s += ", tel. +82 2 " + std::to_string(1000 + rng() % 8999) + " " + std::to_string(1000 + rng() % 8999);
      // A short candidate is padded with 19 characters, but it can still fall under 60 and be
      // dropped below.
      if (s.size() < 60) s += ", Republic of Korea";
      // Long candidates are dropped, for example those that drew both an apartment and a phone
      // number.
      if (s.size() >= 60 && s.size() <= 120) out.push_back(std::move(s));
    }
    return out;
  }();
  return addresses;
}

// A view over the string's own bytes, with no copy. It stays valid because the addresses live in a
// static vector.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Encodes every address once per iteration with encode, which answers the symbol's module count.
template <typename TEncode>
void EncodeAll(benchmark::State& state, TEncode encode) {
  const auto& data = Addresses();
  for (auto _ : state) {
    long modules = 0;
    // The module counts are summed and passed to DoNotOptimize, so no encode result counts as
    // unused.
    for (const std::string& s : data) modules += encode(Bytes(s));
    benchmark::DoNotOptimize(modules);
  }
  state.SetItemsProcessed(state.iterations() * kSymbols);
}

void BM_PDF417_Ours(benchmark::State& state, TCompaction mode) {
  TPDF417Params params;
  params.Mode = mode;
  params.ECLevel = kECLevel;
  params.Columns = kColumns;
  EncodeAll(state, [&](std::span<const std::uint8_t> bytes) {
    // The grid's module count is returned only to feed the sum in EncodeAll.
    return static_cast<long>(EncodePDF417(bytes, params).Grid.Modules.size());
  });
}

void BM_PDF417_Zint(benchmark::State& state) {
  mc::bench::ZintEncodeAll(state, Addresses(), BARCODE_PDF417, [](zint_symbol& z, const std::string& s) -> const std::string& {
    z.option_1 = kECLevel;
    z.option_2 = kColumns;
    return s;
  });
}

void BM_MicroPDF417_Ours(benchmark::State& state) {
  TMicroParams params;
  params.Mode = TCompaction::Text;
  params.PreferredFormat = 23;  // the first four-column format
  EncodeAll(state, [&](std::span<const std::uint8_t> bytes) {
    return static_cast<long>(EncodeMicroPDF417(bytes, params).Grid.Modules.size());
  });
}

void BM_MicroPDF417_Zint(benchmark::State& state) {
  mc::bench::ZintEncodeAll(state, Addresses(), BARCODE_MICROPDF417,
                           [](zint_symbol& z, const std::string& s) -> const std::string& {
                             z.option_2 = kMicroColumns;
                             return s;
                           });
}

// Encoding plus painting at 2 x 6 pixels per module, as the component does.
void BM_PDF417_OursPainted(benchmark::State& state) {
  const auto& data = Addresses();
  TPDF417Params params;
  params.Mode = TCompaction::Text;
  params.ECLevel = kECLevel;
  params.Columns = kColumns;
  // Width is 2 px times (69 + 17 × 6) modules plus 20 px of margin: 2 × 171 + 20 = 362 px. Height
  // leaves room for 40 rows at 6 px plus the margin: 260 px.
  QImage img(2 * (69 + 17 * kColumns) + 20, 6 * 40 + 20, QImage::Format_RGB32);
  for (auto _ : state) {
    for (const std::string& s : data) {
      const TPDF417Symbol sym = EncodePDF417(Bytes(s), params);
      // The image is cleared before each symbol, so every paint starts from blank.
      img.fill(Qt::white);
      // A new painter for each symbol. It ends at the end of the loop body, before the next fill.
      QPainter p(&img);
      // Painting starts at offset 10,10, which matches the 20 px margin in the image size, with
      // modules 2 px wide and 6 px high.
      PaintModuleGrid(p, sym.Grid, 10, 10, 2, 6, Qt::black);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSymbols);
}

}  // namespace

// The same benchmark runs twice, once with text compaction and once with byte compaction.
BENCHMARK_CAPTURE(BM_PDF417_Ours, text, TCompaction::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PDF417_Ours, binary, TCompaction::Byte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PDF417_Zint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MicroPDF417_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MicroPDF417_Zint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PDF417_OursPainted)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Each pair is the numerator (libzint) and denominator (ours) of a printed time ratio.
  return mc::bench::RunWithRatios(argc, argv,
                                  {{"BM_PDF417_Zint", "BM_PDF417_Ours/text"},
                                   {"BM_PDF417_Zint", "BM_PDF417_Ours/binary"},
                                   {"BM_MicroPDF417_Zint", "BM_MicroPDF417_Ours"}});
}
