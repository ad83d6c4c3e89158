// One full drawing pass of the main loop (TXT_DrawDesktop) with three stacked windows of about
// twenty widgets each, under SDL's dummy driver, beside its parts: the sizing, layout and
// drawing of the windows alone, and the refresh of the screen alone. Sizes and positions are
// recomputed on every pass, so the windows' part is what the toolkit itself costs per frame;
// the layout alone (sizing and placing every widget) is measured apart from the drawing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "recording_reporter.h"
#include "textscreen.h"

namespace {

// A dialog of 21 widgets: separators, labels, buttons, a horizontal box and struts.
txt_window_t* BuildWindow(const char* title, int x, int y) {
  txt_window_t* window = TXT_NewWindow(title);
  TXT_SetWindowPosition(window, TXT_HORIZ_LEFT, TXT_VERT_TOP, x, y);
  TXT_AddWidget(window, TXT_NewSeparator("Section one"));
  for (int i = 0; i < 5; ++i) {
    TXT_AddWidget(window, TXT_NewButton("Button number " + std::to_string(i)));
  }
  TXT_AddWidgets(window, TXT_NewSeparator("Section two"),
                 TXT_NewLabel("A label of two lines\nthat explains something."),
                 TXT_NewStrut(0, 1), nullptr);
  txt_table_t* grid = TXT_NewTable(2);
  for (int i = 0; i < 4; ++i) {
    TXT_AddWidgets(grid, TXT_NewLabel("Option " + std::to_string(i) + ": "),
                   TXT_NewButton("Choose"));
  }
  TXT_AddWidget(window, grid);
  TXT_AddWidget(window, TXT_NewHorizBox(TXT_NewButton("Yes"), TXT_NewStrut(2, 1),
                                        TXT_NewButton("No"), nullptr));
  return window;
}

std::vector<txt_window_t*> windows;

void BM_DrawDesktop(benchmark::State& state) {
  for (auto _ : state) {
    TXT_DrawDesktop();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawDesktop);

void BM_DrawWindowsOnly(benchmark::State& state) {
  TXT_DrawDesktop();
  for (auto _ : state) {
    for (std::size_t i = 0; i < windows.size(); ++i) {
      TXT_DrawWindow(windows[i], i + 1 == windows.size());
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawWindowsOnly);

void BM_LayoutWindowsOnly(benchmark::State& state) {
  for (auto _ : state) {
    for (txt_window_t* window : windows) {
      TXT_LayoutWindow(window);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LayoutWindowsOnly);

void BM_RefreshOnly(benchmark::State& state) {
  TXT_DrawDesktop();
  for (auto _ : state) {
    TXT_UpdateScreen();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RefreshOnly);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  unsetenv("TEXTSCREEN_FONT");
  if (!TXT_Init()) {
    std::fprintf(stderr, "cannot open the text screen\n");
    return 1;
  }
  TXT_SetDesktopTitle("Benchmark");
  windows = {BuildWindow("First", 2, 1), BuildWindow("Second", 20, 3),
             BuildWindow("Third", 38, 5)};
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double windows_ns = reporter.ns_per_iteration["BM_DrawWindowsOnly"];
  const double layout_ns = reporter.ns_per_iteration["BM_LayoutWindowsOnly"];
  const double refresh_ns = reporter.ns_per_iteration["BM_RefreshOnly"];
  if (windows_ns > 0 && layout_ns > 0 && refresh_ns > 0) {
    std::printf("layout and drawing of the windows / refresh: %.2f (goal: below 1)\n",
                windows_ns / refresh_ns);
    std::printf("layout alone / refresh: %.2f\n", layout_ns / refresh_ns);
  }
  benchmark::Shutdown();
  while (txt_window_t* window = TXT_GetActiveWindow()) {
    TXT_CloseWindow(window);
  }
  TXT_Shutdown();
  return 0;
}
