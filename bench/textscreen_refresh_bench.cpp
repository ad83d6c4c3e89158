// A full refresh of the text screen (every cell rendered into the 640 x 400 surface, under
// SDL's dummy driver) against a plain memset of the same surface, the floor any software
// renderer of those bytes is measured against. Prints the ratio of the two at the end.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "recording_reporter.h"
#include "txt_sdl.h"

namespace {

void FillWithText() {
  static const char kText[] =
      "The quick brown fox jumps over the lazy dog. 0123456789 \xb3\xc4\xda\xbf\xb1\xdb ";
  unsigned char* screen = TXT_GetScreenData();
  const size_t len = sizeof kText - 1;
  for (int i = 0; i < TXT_SCREEN_W * TXT_SCREEN_H; ++i) {
    screen[i * 2] = static_cast<unsigned char>(kText[i % len]);
    screen[i * 2 + 1] = static_cast<unsigned char>(((i / 7) % 8) << 4 | (i % 16));
  }
}

void BM_FullRefresh(benchmark::State& state) {
  FillWithText();
  for (auto _ : state) {
    TXT_UpdateScreen();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 400);
}
BENCHMARK(BM_FullRefresh);

void BM_MemsetSurface(benchmark::State& state) {
  SDL_Surface* surface = SDL_GetVideoSurface();
  const size_t bytes = static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h);
  int value = 0;
  for (auto _ : state) {
    std::memset(surface->pixels, value++ & 15, bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemsetSurface);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  unsetenv("TEXTSCREEN_FONT");
  if (!TXT_Init()) {
    std::fprintf(stderr, "cannot open the text screen\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double refresh = reporter.ns_per_iteration["BM_FullRefresh"];
  const double fill = reporter.ns_per_iteration["BM_MemsetSurface"];
  if (refresh > 0 && fill > 0) {
    std::printf("full refresh / memset of the surface: %.2f (goal: at most 5)\n", refresh / fill);
  }
  benchmark::Shutdown();
  TXT_Shutdown();
  return 0;
}
