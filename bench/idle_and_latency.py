#!/usr/bin/env python3
"""What the setup program costs while it waits, and how soon it answers, under Xvfb, beside a
bare SDL 1.2 program of the same window size waiting in SDL_WaitEvent; on each SDL 1.2 library
there is: the system's, and sdl12-compat when the end-to-end tests have fetched it into
BUILD_DIR/sdl12-compat (with QUELIX_E2E_SDL12_COMPAT naming a folder of sdl12-compat's library,
on that one alone, as in the end-to-end tests).

Measured, each RUNS times (3 by default), the programs side by side, in turn:
  - idle: processor time (user + system, all threads, from /proc/PID/task/*/schedstat) in 10 s
    and context switches per second (/proc/PID/task/*/status) of (a) the idle main menu, (b)
    the program with an input box being edited (the player name of the multiplayer
    configuration, with its blinking caret), (c) the bare program; and (d) the input box and
    (e) the bare program at scale 3, on a 2560 x 1600 Xvfb. The ratios of (b) to (c) and of
    (d) to (e) have the goal 1.5 at most;
  - latency: the time from a key press (XTEST, as xdotool sends it) to the window's next
    change, seen through the X DAMAGE extension, for the main menu (Down and Up in turn; goal
    2 ms) and the bare program (which repaints on each press);
  - pointer: processor time while the pointer moves inside one cell at 100 Hz for 5 s;
  - refresh: the refresh benchmark on the same server (refresh_under_x): one changed cell
    against a full refresh;
  - wayland (sdl12-compat only, the original library has no Wayland driver): processor time in
    10 s of the idle main menu and of the bare program on sway's headless Wayland compositor.

Usage: bench/idle_and_latency.py BUILD_DIR [RUNS] [SECTIONS]
SECTIONS is a comma-separated choice of idle, latency, pointer, refresh and wayland (all by
default).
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
from waylandharness import Sway  # noqa: E402

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
SECTIONS = set((sys.argv[3] if len(sys.argv) > 3 else "idle,latency,pointer,refresh,wayland").split(","))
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


def setup_starter(env, scale=1, editing=False):
    """A function (x, home) -> App that starts the program with `env` at `scale` and waits for
    the main menu, or, when editing, for the player name being edited."""
    def start(x, home):
        app = xharness.App(x, [os.path.join(BUILD, "quelix-setup")], home=home, scale=scale,
                           env=dict(env, TEXTSCREEN_SCALE=str(scale)))
        app.wait_window(SETUP_CAPTION)
        app.wait_screen(lambda s: any("Configure Display" in s.text(0, r, 80) for r in range(25)),
                        what="the main menu")
        if not editing:
            return app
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
    return start


def bare_starter(env, scale=1):
    """A function (x, home) -> App that starts the bare program with a window of the setup
    program's size at `scale`."""
    def start(x, home):
        app = xharness.App(x, [os.path.join(BUILD, "bench", "bare_sdl_window"), str(scale)],
                           home=home, env=env)
        app.wait_window(BARE_CAPTION)
        return app
    return start


def park_pointer(x, xlib):
    """Puts the pointer in the screen's bottom right corner, outside the windows (at the top left
    on SDL 1.2, in the middle on sdl12-compat)."""
    width, height = (int(v) for v in x.geometry.split("x")[:2])
    xlib.motion(width - 1, height - 1)


def idle_cost(x, xlib, start, home, seconds=10):
    """(processor ms, context switches per second) of one program over `seconds` of waiting."""
    park_pointer(x, xlib)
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
    park_pointer(x, xlib)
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
    park_pointer(x, xlib)
    app = start(x, home)
    try:
        left, top = x.window_offset
        px, py = left + 8 * 30 + 3, top + 16 * 12 + 7  # inside cell (30, 12)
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
        park_pointer(x, xlib)
        app.stop()


def wayland_idle_cost(argv, env, home, seconds=10):
    """(processor ms, context switches per second) of a program over `seconds` on sway's
    headless Wayland compositor, once its window is there."""
    with Sway() as sway:
        app = subprocess.Popen(argv, env=sway.client_env(HOME=home, **env), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            xharness.wait_until(lambda: sway.window_rect(app.pid), 20, "the window on Wayland")
            time.sleep(1)
            cpu0, cs0 = cpu_ns(app.pid), context_switches(app.pid)
            time.sleep(seconds)
            return (cpu_ns(app.pid) - cpu0) / 1e6, (context_switches(app.pid) - cs0) / seconds
        finally:
            xharness._end(app)


def summary(values, unit, digits=1):
    shown = ", ".join(f"{v:.{digits}f}" for v in values)
    return f"median {statistics.median(values):.{digits}f} {unit} ({shown})"


def percentiles(values):
    deciles = statistics.quantiles(values, n=10)
    return f"10th-90th percentile {deciles[0]:.2f}-{deciles[-1]:.2f} ms"


def _version(library, function):
    getattr(library, function).restype = ctypes.POINTER(ctypes.c_uint8 * 3)
    return ".".join(str(v) for v in getattr(library, function)().contents)


def library_name(folder):
    """The SDL 1.2 library of `folder` (the system's for None) with its version, and SDL 2's
    below sdl12-compat."""
    library = ctypes.CDLL(os.path.join(folder, xharness.SDL_LIBRARY_NAME) if folder else xharness.SDL_LIBRARY_NAME)
    version = _version(library, "SDL_Linked_Version")
    if int(version.split(".")[2]) < 50:
        return f"the original SDL {version}"
    sdl2 = ctypes.CDLL("libSDL2-2.0.so.0")
    sdl2.SDL_GetVersion.argtypes = [ctypes.POINTER(ctypes.c_uint8 * 3)]
    v2 = (ctypes.c_uint8 * 3)()
    sdl2.SDL_GetVersion(ctypes.byref(v2))
    return f"sdl12-compat {version} over SDL {'.'.join(str(v) for v in v2)}"


def libraries():
    """(name, environment) of each library to measure on."""
    if xharness.SDL12_COMPAT_DIR:  # already first on the library path (xharness)
        return [(library_name(os.path.realpath(xharness.SDL12_COMPAT_DIR)), {})]
    found = [(library_name(None), {})]
    compat = os.path.join(BUILD, "sdl12-compat", "lib")
    if os.path.isfile(os.path.join(compat, xharness.SDL_LIBRARY_NAME)):
        folder = os.path.realpath(compat)
        rest = os.environ.get("LD_LIBRARY_PATH")
        found.append((library_name(folder), {"LD_LIBRARY_PATH": folder + (":" + rest if rest else "")}))
    return found


def measure_idle(env, home):
    print(f"== idle: processor time in 10 s and context switches per second, {RUNS} runs", flush=True)
    screens = [
        ((1024, 768), [("(a) idle main menu", setup_starter(env)),
                       ("(b) editing an input box", setup_starter(env, editing=True)),
                       ("(c) bare SDL program", bare_starter(env))]),
        ((2560, 1600), [("(d) editing an input box at scale 3", setup_starter(env, 3, editing=True)),
                        ("(e) bare SDL program at scale 3", bare_starter(env, 3))]),
    ]
    costs = {}
    for screen, cases in screens:
        with xharness.XServer(*screen) as x:
            xlib = Xlib(x.display)
            try:
                for _ in range(RUNS):
                    for name, start in cases:  # side by side, in turn
                        costs.setdefault(name, []).append(idle_cost(x, xlib, start, home))
            finally:
                xlib.close()
        for name, _ in cases:
            print(f"{name}: cpu {summary([c for c, _ in costs[name]], 'ms')}; "
                  f"wake-ups {summary([s for _, s in costs[name]], '/s')}", flush=True)
    median = {name: statistics.median(c for c, _ in values) for name, values in costs.items()}
    for editing, bare in (("(b)", "(c)"), ("(d)", "(e)")):
        e = next(v for k, v in median.items() if k.startswith(editing))
        b = next(v for k, v in median.items() if k.startswith(bare))
        print(f"editing / bare SDL program {editing}/{bare}: {e / b:.2f} (goal: at most 1.5)")


def measure_x11(env, home):
    with xharness.XServer() as x:
        xlib = Xlib(x.display)
        try:
            if "latency" in SECTIONS:
                print(f"== key press to visible change, {RUNS} runs of 25 presses", flush=True)
                setup_lat, bare_lat = [], []
                for _ in range(RUNS):
                    setup_lat += key_latencies(x, xlib, setup_starter(env), home, ["Down", "Up"])
                    bare_lat += key_latencies(x, xlib, bare_starter(env), home, ["Down"])
                print(f"main menu: median {statistics.median(setup_lat):.2f} ms over {len(setup_lat)} presses "
                      f"({percentiles(setup_lat)}; goal: at most 2 ms)")
                print(f"bare SDL program: median {statistics.median(bare_lat):.2f} ms over {len(bare_lat)} presses "
                      f"({percentiles(bare_lat)})", flush=True)

            if "pointer" in SECTIONS:
                print(f"== pointer moving inside one cell at 100 Hz for 5 s, {RUNS} runs", flush=True)
                setup_ptr, bare_ptr = [], []
                for _ in range(RUNS):
                    setup_ptr.append(pointer_cost(x, xlib, setup_starter(env), home))
                    bare_ptr.append(pointer_cost(x, xlib, bare_starter(env), home))
                print(f"main menu: cpu {summary(setup_ptr, 'ms')}")
                print(f"bare SDL program: cpu {summary(bare_ptr, 'ms')}")
                print(f"ratio of the medians: {statistics.median(setup_ptr) / statistics.median(bare_ptr):.2f}"
                      " (goal: at most 1.5)", flush=True)
        finally:
            xlib.close()

        if "refresh" in SECTIONS:
            print(f"== refresh under X, {RUNS} repetitions", flush=True)
            refresh = os.path.join(BUILD, "bench", "refresh_under_x")
            subprocess.run([refresh, f"--benchmark_repetitions={RUNS}"],
                           env=dict(os.environ, DISPLAY=x.display, **env), check=False)


def measure_wayland(env, home):
    print(f"== idle on Wayland (sway, headless): processor time in 10 s, {RUNS} runs", flush=True)
    env = dict(env, TEXTSCREEN_SCALE="1", USER="player")
    setup, bare = [], []
    for _ in range(RUNS):
        setup.append(wayland_idle_cost([os.path.join(BUILD, "quelix-setup")], env, home))
        bare.append(wayland_idle_cost([os.path.join(BUILD, "bench", "bare_sdl_window")], env, home))
    for name, costs in (("idle main menu", setup), ("bare SDL program", bare)):
        print(f"{name}: cpu {summary([c for c, _ in costs], 'ms')}; "
              f"wake-ups {summary([w for _, w in costs], '/s')}", flush=True)


def main():
    home = tempfile.mkdtemp(prefix="quelix-bench-")
    try:
        for name, env in libraries():
            print(f"-- {name}", flush=True)
            if "idle" in SECTIONS:
                measure_idle(env, home)
            if SECTIONS & {"latency", "pointer", "refresh"}:
                measure_x11(env, home)
            if "wayland" in SECTIONS and name.startswith("sdl12-compat") and shutil.which("sway"):
                measure_wayland(env, home)
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
