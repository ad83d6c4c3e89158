// The refresh of the text screen on a real X server (run it with DISPLAY set, as the idle
// benchmark script does): a full refresh of every cell against a frame in which one cell
// changed, a frame in which nothing changed, and a frame like a Down key in the main menu (two
// highlighted rows trade places). Each includes what SDL and the X server do with the
// rectangles handed on. Each runs twice: as the program shows its window (direct:1, converted
// and sent by the text screen where the display allows) and with every update through SDL
// (direct:0). Prints the ratio of one changed cell to the full refresh of each (medians of the
// repetitions) at the end.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "txt_sdl.h"
#include "sdl_present.h"

namespace {

// Prints as the console reporter does and keeps the median of each benchmark's repetitions
// (or its single run).
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
          !median_ns.contains(Name(run))) {
        median_ns[Name(run)] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        median_ns[Name(run)] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> median_ns;

 private:
  static std::string Name(const Run& run) {
    return run.run_name.function_name + "/" + run.run_name.args;
  }
};

unsigned char* Cell(int x, int y) {
  return TXT_GetScreenData() + (y * TXT_SCREEN_W + x) * 2;
}

bool direct_when_allowed = false;

// Opens the screen shown the way the benchmark's argument names (1: converted and sent by the
// text screen where the display allows, 0: by SDL), reopening it when the last one differed.
void OpenScreen(const benchmark::State& state) {
  static int open_as = -1;
  const int wanted = static_cast<int>(state.range(0));
  if (open_as == wanted) {
    return;
  }
  if (open_as != -1) {
    TXT_Shutdown();
  }
  TXT_AllowDirectPresent(wanted == 1);
  if (!TXT_Init()) {
    std::fprintf(stderr, "cannot open the text screen\n");
    std::exit(1);
  }
  TXT_SetWindowTitle("refresh under x");
  open_as = wanted;
  if (wanted == 1) {
    direct_when_allowed = TXT_WindowPresentsDirectly();
  }
}

void FillWithText() {
  static const char kText[] = "The quick brown fox jumps over the lazy dog. 0123456789 ";
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      const int i = y * TXT_SCREEN_W + x;
      Cell(x, y)[0] = static_cast<unsigned char>(kText[i % (sizeof kText - 1)]);
      Cell(x, y)[1] = static_cast<unsigned char>(((i / 7) % 8) << 4 | (i % 16));
    }
  }
  TXT_UpdateScreen();
}

void BM_FullRefresh(benchmark::State& state) {
  OpenScreen(state);
  FillWithText();
  for (auto _ : state) {
    TXT_UpdateScreenArea(0, 0, TXT_SCREEN_W, TXT_SCREEN_H);
  }
}
BENCHMARK(BM_FullRefresh)->ArgName("direct")->Arg(1)->Arg(0);

void BM_OneCellChanged(benchmark::State& state) {
  OpenScreen(state);
  FillWithText();
  unsigned char c = 'a';
  for (auto _ : state) {
    Cell(40, 12)[0] = c;
    c = c == 'a' ? 'b' : 'a';
    TXT_UpdateScreen();
  }
}
BENCHMARK(BM_OneCellChanged)->ArgName("direct")->Arg(1)->Arg(0);

void BM_NothingChanged(benchmark::State& state) {
  OpenScreen(state);
  FillWithText();
  for (auto _ : state) {
    TXT_UpdateScreen();
  }
}
BENCHMARK(BM_NothingChanged)->ArgName("direct")->Arg(1)->Arg(0);

// The highlight of a 36-cell menu entry moves down one row and back.
void BM_MenuHighlightMoves(benchmark::State& state) {
  OpenScreen(state);
  FillWithText();
  int row = 8;
  for (auto _ : state) {
    for (int x = 22; x < 58; ++x) {
      Cell(x, row)[1] = 0x1F;
      Cell(x, row ^ 1)[1] = 0x70;
    }
    row ^= 1;
    TXT_UpdateScreen();
  }
}
BENCHMARK(BM_MenuHighlightMoves)->ArgName("direct")->Arg(1)->Arg(0);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "refresh_under_x needs an X server (DISPLAY)\n");
    return 1;
  }
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("TEXTSCREEN_FONT");
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("where allowed, the window converts and sends its updates itself: %s\n",
              direct_when_allowed ? "yes" : "no (this display or library: through SDL)");
  for (const char* args : {"direct:1", "direct:0"}) {
    const double full = reporter.median_ns[std::string("BM_FullRefresh/") + args];
    const double one = reporter.median_ns[std::string("BM_OneCellChanged/") + args];
    if (full > 0 && one > 0) {
      std::printf("one changed cell / full refresh under X, %s: %.4f (goal: at most 0.1)\n",
                  std::strcmp(args, "direct:1") == 0 ? "as the program shows it"
                                                     : "all through SDL",
                  one / full);
    }
  }
  benchmark::Shutdown();
  if (TXT_GetScreenData() != nullptr) {
    TXT_Shutdown();
  }
  return 0;
}
