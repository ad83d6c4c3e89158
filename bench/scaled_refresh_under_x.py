#!/usr/bin/env python3
"""The changed-cells refresh of a scaled window on a real X server: refresh_under_x (one changed
cell against a full refresh, each with what SDL and the server do with the rectangles) run with
the window at scale 3 on a 2560 x 1600 Xvfb, where the automatic choice gives 3, on the system's
SDL 1.2 and, when the end-to-end tests have fetched it, on sdl12-compat.

Usage: bench/scaled_refresh_under_x.py BUILD_DIR [RUNS]
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import xharness  # noqa: E402

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5


def main():
    program = os.path.join(BUILD, "bench", "refresh_under_x")
    compat = os.path.join(BUILD, "sdl12-compat", "lib")
    libraries = [("SDL 1.2", None)]
    if os.path.isfile(os.path.join(compat, xharness.SDL_LIBRARY_NAME)):
        libraries.append(("sdl12-compat", os.path.realpath(compat)))
    with xharness.XServer(2560, 1600) as x:
        for name, folder in libraries:
            print(f"-- scale 3 on a 2560 x 1600 screen, {name}", flush=True)
            env = dict(os.environ, DISPLAY=x.display)
            env.pop("TEXTSCREEN_SCALE", None)  # unset: the automatic choice, 3 here
            env.pop("TEXTSCREEN_FONT", None)
            if folder:
                env["LD_LIBRARY_PATH"] = folder + ":" + env.get("LD_LIBRARY_PATH", "")
            subprocess.run([program, f"--benchmark_repetitions={RUNS}",
                            "--benchmark_report_aggregates_only=true"], env=env, check=True)


if __name__ == "__main__":
    main()
