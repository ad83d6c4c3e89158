#!/usr/bin/env python3
"""Start-up latency of quelix-setup under Xvfb, beside a bare SDL 1.2 program opening a window of
the same size, and the processor time the idle program uses.

For each run it starts the program, then polls the window's pixels until the first frame is
drawn: for quelix-setup, the main menu's title bar; for the bare program, its blue fill. It
prints the median of several runs of each and their ratio, then the processor time (user +
system) quelix-setup uses in 10 seconds of idling with nothing blinking.

Usage: bench/startup_latency.py BUILD_DIR [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 7


def start_xvfb():
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    return proc, ":" + number.decode().strip()


def window_of(display, caption):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", caption],
                         env={**os.environ, "DISPLAY": display}, capture_output=True, text=True).stdout.split()
    return out[-1] if out else None


def pixel(display, wid, x, y):
    data = subprocess.run(["xwd", "-silent", "-id", wid], env={**os.environ, "DISPLAY": display},
                          capture_output=True).stdout
    if len(data) < 100:
        return None
    header = [int.from_bytes(data[i:i + 4], "big") for i in range(0, 100, 4)]
    size, width, bpl, ncolors = header[0], header[4], header[12], header[19]
    off = size + ncolors * 12 + y * bpl + x * 4
    if off + 3 > len(data) or x >= width:
        return None
    b, g, r = data[off], data[off + 1], data[off + 2]
    return (r, g, b)


def time_to_first_frame(display, argv, caption, want, env):
    t0 = time.monotonic()
    proc = subprocess.Popen(argv, env={**env, "DISPLAY": display}, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        deadline = t0 + 20
        while time.monotonic() < deadline:
            wid = window_of(display, caption)
            if wid and pixel(display, wid, *want[0]) == want[1]:
                return time.monotonic() - t0
        raise RuntimeError("no frame from %s" % argv[0])
    finally:
        proc.kill()
        proc.wait()


def idle_cpu_seconds(display, argv, env, seconds=10):
    proc = subprocess.Popen(argv, env={**env, "DISPLAY": display}, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        def cpu():
            fields = open("/proc/%d/stat" % proc.pid).read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        before = cpu()
        time.sleep(seconds)
        return cpu() - before
    finally:
        proc.kill()
        proc.wait()


def main():
    xvfb, display = start_xvfb()
    home = tempfile.mkdtemp(prefix="quelix-bench-")
    env = {**os.environ, "HOME": home}
    env.pop("SDL_VIDEODRIVER", None)
    try:
        setup = [os.path.join(BUILD, "quelix-setup")]
        bare = [os.path.join(BUILD, "bench", "bare_sdl_window")]
        # The main menu's title bar is white-on-grey at row 5; the bare window is blue all over.
        setup_times = [time_to_first_frame(display, setup, "^quelix Setup", ((200, 5 * 16 + 8), (168, 168, 168)), env)
                       for _ in range(RUNS)]
        bare_times = [time_to_first_frame(display, bare, "^bare sdl window", ((320, 200), (0, 0, 168)), env)
                      for _ in range(RUNS)]
        s, b = statistics.median(setup_times), statistics.median(bare_times)
        print("first frame, median of %d runs: quelix-setup %.1f ms, bare SDL window %.1f ms, ratio %.2f"
              % (RUNS, s * 1000, b * 1000, s / b))
        print("idle processor time of quelix-setup over 10 s: %.2f s" % idle_cpu_seconds(display, setup, env))
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
