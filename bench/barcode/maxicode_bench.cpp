// SPDX-License-Identifier: GPL-2.0-or-later
// MaxiCode encoding speed: 10,000 symbols of shipping-label data, our encoder against libzint's,
// in one run. The ratio libzint time / our time is printed at the end (above 1: we are faster).
#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstring>
#include <string>
#include <vector>

#include "barcode/Maxicode.h"
#include "barcode/MaxicodeEncoder.h"
#include "support/BenchSupport.h"

namespace {

namespace mx = mc::maxicode;

// The number of labels generated, and also the item count per iteration passed to
// SetItemsProcessed in each benchmark.
constexpr int kSymbols = 10000;

// One label's inputs in two shapes: separate fields for our encoder and the component, and
// zintPrimary for libzint. Mode 2 and 3 labels fill postal, country and service; mode 4 labels
// fill only message.
struct TShipment {
  int mode;
  QByteArray postal, country, service;
  QByteArray message;  // secondary message (modes 2/3) or whole message
  // Postal code, country and service class joined into one string; left empty for mode 4.
  QByteArray zintPrimary;
};

// Deterministic pseudo-random label data: a US parcel in the "[)>" format (mode 2), an
// international one with an alphanumeric postal code (mode 3) and a plain address (mode 4).
std::vector<TShipment> Shipments() {
  std::vector<TShipment> v;
  v.reserve(kSymbols);
  // A fixed seed, so every run builds the same 10,000 labels.
  std::uint32_t seed = 12345;
  // A linear congruential step. The low 8 bits are dropped before reducing by mod, so next(10)
  // gives 0 to 9. mod must not be zero.
  auto next = [&seed](std::uint32_t mod) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % mod;
  };
  const char* streets[] = {"634 ALPHA DR", "12 MAIN ST", "1 INFINITE LOOP", "221B Baker Street", "9 Rue de Rivoli"};
  const char* cities[] = {"PITTSBURGH", "SPRINGFIELD", "CUPERTINO", "London", "Paris"};
  for (int i = 0; i < kSymbols; ++i) {
    TShipment s;
    // "1Z", then eight digits from 10000000 to 99999998, then one digit from 0 to 9: eleven
    // characters in all.
    const QByteArray tracking = "1Z" + QByteArray::number(10000000 + next(89999999)) + QByteArray::number(next(10));
    const std::uint32_t place = next(5);
    const QByteArray street(streets[place]);
    const QByteArray city(cities[place]);
    // i % 3 cycles through modes 2, 3 and 4. Of 10,000 labels, that gives 3,334 in mode 2 and
    // 3,333 each in modes 3 and 4.
    switch (i % 3) {
      case 0: {
        s.mode = 2;
        // A nine-digit numeric postal code from 100000000 to 999999998.
        s.postal = QByteArray::number(100000000 + next(899999999));
        s.country = "840";
        s.service = "001";
        // US parcels: the upper-case addresses of the first three places.
        s.message = "[)>\x1e" "01\x1d" "96" + tracking + "\x1dUPSN\x1d" "06X610\x1d" + QByteArray::number(next(365)) +
                    "\x1d\x1d" "1/1\x1d" + QByteArray::number(1 + next(70)) + "\x1dY\x1d" + streets[place % 3] + "\x1d" +
                    cities[place % 3] + "\x1dPA\x1e\x04";
        break;
      }
      case 1:
        s.mode = 3;
        // A six-character alphanumeric postal code such as "W1T5LN", which is what sets mode 3
        // apart from mode 2.
        s.postal = "W1T" + QByteArray::number(next(10)) + "LN";
        s.country = "826";
        s.service = "002";
        s.message = tracking + " " + street + ", " + city;
        break;
      default:
        s.mode = 4;
        s.message = "SHIP TO: " + street + ", " + city + " REF " + tracking;
        break;
    }
    // This must run after the switch has filled postal, country and service. Mode 4 labels keep an
    // empty primary.
    if (s.mode == 2 || s.mode == 3) s.zintPrimary = s.postal + s.country + s.service;
    v.push_back(s);
  }
  return v;
}

const std::vector<TShipment>& Data() {
  // Built on the first call and shared by all three benchmarks, so each one encodes identical
  // input.
  static const std::vector<TShipment> data = Shipments();
  return data;
}

void BM_MaxicodeOurs(benchmark::State& state) {
  const auto& data = Data();
  // Messages are built before the timed loop, so only Encode is measured.
  std::vector<mx::TMaxiMessage> messages;
  for (const auto& s : data) {
    mx::TMaxiMessage m;
    m.mode = s.mode;
    m.data = s.message;
    m.postalCode = s.postal;
    m.country = s.country;
    m.serviceClass = s.service;
    messages.push_back(m);
  }
  // Failures accumulate over every iteration and are reported as a counter rather than aborting
  // the run.
  int failures = 0;
  for (auto _ : state) {
    for (const auto& m : messages) {
      const mx::TMaxiSymbol symbol = mx::Encode(m);
      failures += !symbol.ok;
      // Reading one grid cell through DoNotOptimize keeps the compiler from dropping the Encode
      // call.
      benchmark::DoNotOptimize(symbol.grid.dark[16][0]);
    }
  }
  state.counters["failures"] = failures;
  state.SetItemsProcessed(state.iterations() * kSymbols);
}

void BM_MaxicodeZint(benchmark::State& state) {
  // The callback sets the mode and primary on each libzint symbol and returns the bytes libzint
  // should encode.
  mc::bench::ZintEncodeAll(state, Data(), BARCODE_MAXICODE, [](zint_symbol& z, const TShipment& s) -> const QByteArray& {
    z.option_1 = s.mode;
    // At most sizeof primary - 1 bytes are copied, so the last byte of the field is never written
    // here.
    std::strncpy(z.primary, s.zintPrimary.constData(), sizeof z.primary - 1);
    return s.message;
  });
}

// The component's path: code page conversion and "~" escapes before encoding.
void BM_MaxicodeComponent(benchmark::State& state) {
  const auto& data = Data();
  // Components are configured before timing, so the timed loop measures only their Encode,
  // including its code page and escape handling.
  std::vector<mc::TMaxicode> components(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    mc::TMaxicode& m = components[i];
    m.setMode(data[i].mode);
    // The messages are bytes that hold control characters such as 0x1D and 0x1E. fromLatin1 maps
    // each byte to the code point with the same value.
    m.setData(QString::fromLatin1(data[i].message));
    m.setZipCode(QString::fromLatin1(data[i].postal));
    m.setCountry(QString::fromLatin1(data[i].country));
    m.setServiceClass(QString::fromLatin1(data[i].service));
  }
  int failures = 0;
  for (auto _ : state) {
    for (const auto& m : components) {
      const mx::TMaxiSymbol symbol = m.Encode();
      failures += !symbol.ok;
      benchmark::DoNotOptimize(symbol.grid.dark[16][0]);
    }
  }
  state.counters["failures"] = failures;
  state.SetItemsProcessed(state.iterations() * kSymbols);
}

BENCHMARK(BM_MaxicodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxicodeZint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxicodeComponent)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Each pair is the numerator (libzint) and then the denominator (ours) of a printed time ratio.
  return mc::bench::RunWithRatios(argc, argv,
                                  {{"BM_MaxicodeZint", "BM_MaxicodeOurs"}, {"BM_MaxicodeZint", "BM_MaxicodeComponent"}});
}
