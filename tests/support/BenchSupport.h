// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Shared by the symbol benchmarks: running a body over every symbol of a data set, libzint's
// side of a comparison, and a main that ends with the CPU time ratios of chosen pairs.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mc::bench {

// Encodes every item of data with libzint once per iteration; setup sets the symbology's options
// on the cleared symbol. Failures are counted in the "failures" counter.
template <typename TData, typename TSetup>
void ZintEncodeAll(benchmark::State& state, const TData& data, int symbology, TSetup setup) {
  zint_symbol* s = ZBarcode_Create();
  int failures = 0;
  for (auto _ : state) {
    for (const auto& item : data) {
      ZBarcode_Clear(s);
      s->symbology = symbology;
      s->input_mode = DATA_MODE;
      const auto& bytes = setup(*s, item);  // the bytes to encode
      const int rc = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
      failures += rc >= ZINT_ERROR;
      benchmark::DoNotOptimize(s->encoded_data[0][0]);
    }
  }
  ZBarcode_Delete(s);
  state.counters["failures"] = failures;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}

// Console output, then "CPU time ratio THEIRS / OURS" for every pair (above 1: ours is faster).
// CPU time, because the machines running the benchmarks are usually shared.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit TRatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : FPairs(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) FTimes[r.benchmark_name()] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [theirs, ours] : FPairs) {
      const auto t = FTimes.find(theirs), o = FTimes.find(ours);
      if (t == FTimes.end() || o == FTimes.end() || o->second <= 0) continue;
      std::printf("CPU time ratio %s / %s = %.2f (above 1: ours is faster)\n", theirs.c_str(), ours.c_str(),
                  t->second / o->second);
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> FPairs;
  std::map<std::string, double> FTimes;
};

// The benchmark main: runs what the command line selects and prints the ratios of pairs
// (libzint's benchmark, ours).
inline int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace mc::bench
