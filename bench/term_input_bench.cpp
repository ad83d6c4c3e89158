// The terminal input decoder on a paste, in reads of 512 bytes as the back end reads them:
// every event taken after each read, or (as the back end does when the paste arrives faster than
// it is decoded: it reads all there is first) every read first and then every event. The time
// per byte stays the same whatever the paste's size when decoding is linear.
#include <benchmark/benchmark.h>

#include <string>

#include "term_input.h"

namespace {

std::string Paste(std::size_t size) {
  const std::string line = "The quick brown fox jumps over the lazy dog 0123456789.\n";
  std::string text;
  while (text.size() < size) text += line;
  text.resize(size);
  return text;
}

void BM_Paste(benchmark::State& state) {
  const std::string paste = Paste(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    TermInputDecoder decoder;
    std::size_t events = 0;
    for (std::size_t at = 0; at < paste.size(); at += 512) {
      decoder.Feed(std::string_view(paste).substr(at, 512), 0);
      while (decoder.Next(0)) ++events;
    }
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Paste)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

void BM_PasteReadFirst(benchmark::State& state) {
  const std::string paste = Paste(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    TermInputDecoder decoder;
    for (std::size_t at = 0; at < paste.size(); at += 512) decoder.Feed(std::string_view(paste).substr(at, 512), 0);
    std::size_t events = 0;
    while (decoder.Next(0)) ++events;
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PasteReadFirst)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
