#!/usr/bin/env python3
"""What the setup program costs while it waits, and how soon it answers, under Xvfb, beside a
bare SDL 1.2 program of the same window size waiting in SDL_WaitEvent.

Measured, each RUNS times (5 by default), in one run of this script:
  - processor time (user + system, all threads, from /proc/PID/task/*/schedstat) in 10 s and
    context switches per second (/proc/PID/task/*/status) of (a) the idle main menu, (b) the
    program with an input box being edited (the player name of the multiplayer configuration,
    with its blinking cursor), (c) the bare program;
  - the time from a key press (XTEST, as xdotool sends it) to the window's next change, seen
    through the X DAMAGE extension, for the main menu (Down and Up in turn) and the bare
    program (which repaints on each press);
  - processor time while the pointer moves inside one cell at 100 Hz for 5 s;
  - the refresh benchmark on the same server (refresh_under_x): one changed cell against a
    full refresh.

Usage: bench/idle_and_latency.py BUILD_DIR [RUNS] [SECTIONS]
SECTIONS is a comma-separated choice of idle, latency, pointer and refresh (all by default).
With QUELIX_E2E_SDL12_COMPAT naming the folder of sdl12-compat's library, both programs run on
it, as in the end-to-end tests.
"""
import ctypes
import ctypes.util
import glob
import os
import random
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import xharness  # noqa: E402

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
SECTIONS = set((sys.argv[3] if len(sys.argv) > 3 else "idle,latency,pointer,refresh").split(","))
SETUP_CAPTION = "^quelix Setup"
BARE_CAPTION = "^bare sdl window$"
CURSOR, WHITE, BLACK = ord("_"), 15, 0
PACING = random.Random(15)


def cpu_ns(pid):
    """Processor time of every thread of the process so far, in nanoseconds."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def context_switches(pid):
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


class Xlib:
    """The few calls of libX11, XTEST and DAMAGE the measurements need, on a connection of
    their own."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self.xdamage = ctypes.CDLL(ctypes.util.find_library("Xdamage"))
        vp, ul, i = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
        self.x11.XOpenDisplay.restype = vp
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XFlush", "XPending", "XConnectionNumber", "XCloseDisplay"):
            getattr(self.x11, name).argtypes = [vp]
        self.x11.XSync.argtypes = [vp, i]
        self.x11.XNextEvent.argtypes = [vp, ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ul
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [vp, ul]
        self.xtst.XTestFakeKeyEvent.argtypes = [vp, ctypes.c_uint, i, ul]
        self.xtst.XTestFakeMotionEvent.argtypes = [vp, i, i, i, ul]
        self.xdamage.XDamageQueryExtension.argtypes = [vp, ctypes.POINTER(i), ctypes.POINTER(i)]
        self.xdamage.XDamageCreate.restype = ul
        self.xdamage.XDamageCreate.argtypes = [vp, ul, i]
        self.xdamage.XDamageSubtract.argtypes = [vp, ul, ul, ul]
        self.xdamage.XDamageDestroy.argtypes = [vp, ul]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open the X display")
        event_base, error_base = i(), i()
        if not self.xdamage.XDamageQueryExtension(self.dpy, ctypes.byref(event_base),
                                                  ctypes.byref(error_base)):
            raise RuntimeError("the X server has no DAMAGE extension")
        self.damage_notify = event_base.value  # XDamageNotify is the extension's first event
        self.fd = self.x11.XConnectionNumber(self.dpy)
        self.event = ctypes.create_string_buffer(192)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)

    def keycode(self, name):
        return self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))

    def key(self, code, down):
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def motion(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x11.XFlush(self.dpy)

    def watch(self, wid):
        return self.xdamage.XDamageCreate(self.dpy, wid, 3)  # XDamageReportNonEmpty

    def unwatch(self, damage):
        self.xdamage.XDamageDestroy(self.dpy, damage)
        self.x11.XSync(self.dpy, 0)

    def rearm(self, damage):
        """Forgets what has changed so far: the next change gives one notification."""
        self.xdamage.XDamageSubtract(self.dpy, damage, 0, 0)
        self.x11.XSync(self.dpy, 0)
        while self.x11.XPending(self.dpy):
            self.x11.XNextEvent(self.dpy, self.event)

    def wait_damage(self, timeout):
        """The time the next change of a watched window is reported, or None."""
        deadline = time.monotonic() + timeout
        while True:
            while self.x11.XPending(self.dpy):
                self.x11.XNextEvent(self.dpy, self.event)
                if int.from_bytes(self.event.raw[:4], sys.byteorder) == self.damage_notify:
                    return time.monotonic()
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            select.select([self.fd], [], [], left)


def start_setup(x, home):
    app = xharness.App(x, [os.path.join(BUILD, "quelix-setup")], home=home)
    app.wait_window(SETUP_CAPTION)
    app.wait_screen(lambda s: "Configure Display" in s.text(0, 8, 80) or any(
        "Configure Display" in s.text(0, r, 80) for r in range(25)), what="the main menu")
    return app


def start_setup_editing(x, home):
    app = start_setup(x, home)
    shot = app.screenshot()
    for row in range(25):
        col = shot.text(0, row, 80).find("Multiplayer Configuration")
        if col >= 0:
            app.click_cell(col + 2, row)
            break
    shot = app.wait_screen(lambda s: any("Player name" in s.text(0, r, 80) for r in range(25)),
                           what="the multiplayer configuration")
    row = next(r for r in range(25) if "Player name" in shot.text(0, r, 80))
    app.key("Return")
    app.wait_screen(lambda s: any(s.cell(c, row) == (CURSOR, WHITE, BLACK) for c in range(80)),
                    what="the player name being edited")
    return app


def start_bare(x, home):
    app = xharness.App(x, [os.path.join(BUILD, "bench", "bare_sdl_window")], home=home)
    app.wait_window(BARE_CAPTION)
    return app


def park_pointer(xlib):
    xlib.motion(1000, 760)  # outside the windows, which open at the top left


def idle_cost(x, xlib, start, home, seconds=10):
    """(processor ms, context switches per second) of one program over `seconds` of waiting."""
    park_pointer(xlib)
    app = start(x, home)
    try:
        time.sleep(1)
        pid = app.proc.pid
        cpu0, cs0 = cpu_ns(pid), context_switches(pid)
        time.sleep(seconds)
        return (cpu_ns(pid) - cpu0) / 1e6, (context_switches(pid) - cs0) / seconds
    finally:
        app.stop()


def key_latencies(x, xlib, start, home, keys, presses=25):
    """Milliseconds from each key press to the window's next change. The presses are spaced
    at random, so that they do not fall in step with a program that polls at fixed times."""
    park_pointer(xlib)
    app = start(x, home)
    damage = xlib.watch(app.wid)
    codes = [xlib.keycode(k) for k in keys]
    result = []
    try:
        time.sleep(0.5)
        for n in range(presses):
            code = codes[n % len(codes)]
            xlib.rearm(damage)
            t0 = time.monotonic()
            xlib.key(code, True)
            t1 = xlib.wait_damage(2)
            xlib.key(code, False)
            if t1 is not None:
                result.append((t1 - t0) * 1000)
            time.sleep(PACING.uniform(0.03, 0.06))
        return result
    finally:
        xlib.unwatch(damage)
        app.stop()


def pointer_cost(x, xlib, start, home, seconds=5):
    """Processor ms while the pointer moves between two pixels of one cell at 100 Hz."""
    park_pointer(xlib)
    app = start(x, home)
    try:
        px, py = 8 * 30 + 3, 16 * 12 + 7  # inside cell (30, 12)
        xlib.motion(px, py)
        time.sleep(0.5)
        pid = app.proc.pid
        cpu0 = cpu_ns(pid)
        t = time.monotonic()
        end = t + seconds
        n = 0
        while t < end:
            xlib.motion(px + n % 2, py + n % 2)
            n += 1
            t += 0.01
            time.sleep(max(0.0, t - time.monotonic()))
        return (cpu_ns(pid) - cpu0) / 1e6
    finally:
        park_pointer(xlib)
        app.stop()


def summary(values, unit, digits=1):
    shown = ", ".join(f"{v:.{digits}f}" for v in values)
    return f"median {statistics.median(values):.{digits}f} {unit} ({shown})"


def main():
    home = tempfile.mkdtemp(prefix="quelix-bench-")
    with xharness.XServer() as x:
        xlib = Xlib(x.display)
        try:
          if "idle" in SECTIONS:
            print(f"== idle: processor time in 10 s and context switches per second, {RUNS} runs")
            cases = [("(a) idle main menu", start_setup), ("(b) editing an input box", start_setup_editing),
                     ("(c) bare SDL program", start_bare)]
            costs = {name: [] for name, _ in cases}
            for _ in range(RUNS):
                for name, start in cases:  # side by side, in turn
                    costs[name].append(idle_cost(x, xlib, start, home))
            for name, _ in cases:
                print(f"{name}: cpu {summary([c for c, _ in costs[name]], 'ms')}; "
                      f"wake-ups {summary([s for _, s in costs[name]], '/s')}")

          if "latency" in SECTIONS:
            print(f"== key press to visible change, {RUNS} runs of 25 presses")
            setup_lat, bare_lat = [], []
            for _ in range(RUNS):
                setup_lat += key_latencies(x, xlib, start_setup, home, ["Down", "Up"])
                bare_lat += key_latencies(x, xlib, start_bare, home, ["Down"])
            print(f"main menu: {summary(setup_lat, 'ms', 2).split(' (')[0]} over {len(setup_lat)} presses "
                  f"(10th-90th percentile {statistics.quantiles(setup_lat, n=10)[0]:.2f}-"
                  f"{statistics.quantiles(setup_lat, n=10)[-1]:.2f} ms)")
            print(f"bare SDL program: {summary(bare_lat, 'ms', 2).split(' (')[0]} over {len(bare_lat)} presses "
                  f"(10th-90th percentile {statistics.quantiles(bare_lat, n=10)[0]:.2f}-"
                  f"{statistics.quantiles(bare_lat, n=10)[-1]:.2f} ms)")

          if "pointer" in SECTIONS:
            print(f"== pointer moving inside one cell at 100 Hz for 5 s, {RUNS} runs")
            setup_ptr, bare_ptr = [], []
            for _ in range(RUNS):
                setup_ptr.append(pointer_cost(x, xlib, start_setup, home))
                bare_ptr.append(pointer_cost(x, xlib, start_bare, home))
            print(f"main menu: cpu {summary(setup_ptr, 'ms')}")
            print(f"bare SDL program: cpu {summary(bare_ptr, 'ms')}")
            print(f"ratio of the medians: {statistics.median(setup_ptr) / statistics.median(bare_ptr):.2f}"
                  " (goal: at most 1.5)")
        finally:
            xlib.close()

        if "refresh" not in SECTIONS:
            return
        print(f"== refresh under X, {RUNS} repetitions")
        refresh = os.path.join(BUILD, "bench", "refresh_under_x")
        subprocess.run([refresh, f"--benchmark_repetitions={RUNS}"],
                       env=dict(os.environ, DISPLAY=x.display), check=False)
    shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
