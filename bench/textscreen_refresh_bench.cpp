// A full refresh of the text screen (every cell rendered into the 640 x 400 surface, under
// SDL's dummy driver) against a plain memset of the same surface, the floor any software
// renderer of those bytes is measured against; then the same pair for the window at scales 1
// to 4, in both fonts, the screen reopened at each scale. Prints the ratios at the end.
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
    // An area refresh draws every cell of it, changed or not.
    TXT_UpdateScreenArea(0, 0, TXT_SCREEN_W, TXT_SCREEN_H);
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

// The screen reopened, when it is not already, with a font ("normal" or "small") and a scale.
void OpenScreen(const char* font, int scale) {
  static std::string open_font = "normal";
  static int open_scale = 1;
  if (open_font == font && open_scale == scale) {
    return;
  }
  TXT_Shutdown();
  setenv("TEXTSCREEN_FONT", font, 1);
  setenv("TEXTSCREEN_SCALE", std::to_string(scale).c_str(), 1);
  if (!TXT_Init()) {
    std::fprintf(stderr, "cannot open the text screen at scale %d\n", scale);
    std::exit(1);
  }
  open_font = font;
  open_scale = scale;
}

const char* FontOfArg(int64_t arg) {
  return arg == 0 ? "normal" : "small";
}

// Arguments: the font (0 normal, 1 small) and the scale.
void ScaledArgs(benchmark::internal::Benchmark* b) {
  for (int font : {0, 1}) {
    for (int scale : {1, 2, 3, 4}) {
      b->Args({font, scale});
    }
  }
}

int64_t SurfaceBytes() {
  const SDL_Surface* surface = SDL_GetVideoSurface();
  return static_cast<int64_t>(surface->pitch) * surface->h;
}

void BM_ScaledFullRefresh(benchmark::State& state) {
  OpenScreen(FontOfArg(state.range(0)), static_cast<int>(state.range(1)));
  FillWithText();
  for (auto _ : state) {
    // An area refresh draws every cell of it, changed or not.
    TXT_UpdateScreenArea(0, 0, TXT_SCREEN_W, TXT_SCREEN_H);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SurfaceBytes());
}
BENCHMARK(BM_ScaledFullRefresh)->Apply(ScaledArgs);

void BM_ScaledMemsetSurface(benchmark::State& state) {
  OpenScreen(FontOfArg(state.range(0)), static_cast<int>(state.range(1)));
  BM_MemsetSurface(state);
}
BENCHMARK(BM_ScaledMemsetSurface)->Apply(ScaledArgs);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  unsetenv("TEXTSCREEN_FONT");
  unsetenv("TEXTSCREEN_SCALE");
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
  for (const char* font : {"normal", "small"}) {
    for (int scale : {1, 2, 3, 4}) {
      const std::string args = std::string("/") + (font[0] == 'n' ? "0" : "1") + "/" +
                               std::to_string(scale);
      const double scaled = reporter.ns_per_iteration["BM_ScaledFullRefresh" + args];
      const double scaled_fill = reporter.ns_per_iteration["BM_ScaledMemsetSurface" + args];
      if (scaled > 0 && scaled_fill > 0) {
        std::printf("%s font at scale %d: full refresh / memset of the surface: %.2f (goal: at "
                    "most 5)\n", font, scale, scaled / scaled_fill);
      }
    }
  }
  benchmark::Shutdown();
  TXT_Shutdown();
  return 0;
}
