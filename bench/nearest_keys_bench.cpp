// The suggestions for an unknown key (quelix-config's "did you mean"), for keys of growing
// length: a typo of a real key, and a key of one letter repeated. The time stays flat once a key
// is longer than any name can be near.
#include <benchmark/benchmark.h>

#include <string>

#include "config_values.h"

namespace {

void BM_NearestKeysRepeated(benchmark::State& state) {
  const std::string key(static_cast<std::size_t>(state.range(0)), 'k');
  for (auto _ : state) benchmark::DoNotOptimize(NearestKeys(key));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_NearestKeysRepeated)->Arg(8)->Arg(24)->Arg(36)->Arg(1 << 10)->Arg(100 << 10)->Unit(benchmark::kMicrosecond);

void BM_NearestKeysTypo(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NearestKeys("mouse_sensitivty"));
}
BENCHMARK(BM_NearestKeysTypo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
