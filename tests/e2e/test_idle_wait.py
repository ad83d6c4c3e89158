"""The idle wait on a real X server: the program sleeps on the display connection, yet an event
ends the wait at once, a held key repeats at SDL's rate, and a blinking cursor keeps its
250 ms phase."""
import ctypes
import ctypes.util
import os
import statistics
import struct
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402

ARGS = None
CAPTION = "^Idle wait demo$"
CURSOR, WHITE, BLACK = ord("_"), 15, 0
SYM_A, SYM_X = 97, 120


def cell_pixels(xwd, col, row, w=8, h=16):
    """The raw pixel bytes of one 8 x 16 cell of an xwd capture, for cheap comparisons."""
    fields = struct.unpack(">25I", xwd[:100])
    header_size, bytes_per_line, ncolors = fields[0], fields[12], fields[19]
    data = xwd[header_size + ncolors * 12:]
    return b"".join(data[(row * h + y) * bytes_per_line + col * w * 4:
                         (row * h + y) * bytes_per_line + (col + 1) * w * 4] for y in range(h))


def turn_off_server_key_repeat(display):
    """Stops the X server repeating held keys, for every client of this (private) server, so
    that only SDL's own repeat is left."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    for name in ("XAutoRepeatOff", "XSync", "XCloseDisplay"):
        getattr(xlib, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if name == "XSync" else [])
    dpy = xlib.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError("cannot open the X display")
    try:
        xlib.XAutoRepeatOff(dpy)
        xlib.XSync(dpy, 0)
    finally:
        xlib.XCloseDisplay(dpy)


class IdleWait(unittest.TestCase):
    def setUp(self):
        self.x = xharness.XServer().start()
        self.home = tempfile.mkdtemp(prefix="idle-wait-e2e-")
        self.app = xharness.App(
            self.x, [os.path.join(ARGS.build_dir, "tests", "idle_wait_demo")], home=self.home)
        self.addCleanup(self.close)
        self.app.wait_output(lambda line: line == "ready", what="the demo to start")
        self.app.wait_window(CAPTION)
        shot = self.app.wait_screen(lambda s: s.text(1, 0, 14) == "Idle wait demo",
                                    what="the desktop title")
        for row in range(25):
            col = shot.text(0, row, 80).find("Text: ")
            if col >= 0:
                self.box = (col + 6, row)
                break
        else:
            self.fail("the input box is not on the screen")

    def close(self):
        failed = xharness.test_has_failed(self)
        if failed:
            os.makedirs(ARGS.artifacts, exist_ok=True)
            path = self.app.save_screenshot(os.path.join(ARGS.artifacts, "idle_wait_failure.png"))
            if path:
                print(f"screenshot: {path}", file=sys.stderr)
        self.app.stop()
        self.x.stop()
        os.rmdir(self.home)

    def key_events(self, kind, sym):
        """SDL's clock at each report of that key event, oldest first."""
        prefix = f"{kind} {sym} "
        return [int(line[len(prefix):]) for line in self.app.output() if line.startswith(prefix)]

    def start_editing(self):
        self.app.key("Return")
        self.app.wait_screen(lambda s: s.cell(*self.box) == (CURSOR, WHITE, BLACK),
                             what="the cursor of the edited box")

    def test_events_end_the_wait(self):
        # Nothing blinks: the program waits without a time limit. A key ends that wait.
        time.sleep(0.3)
        self.app.key("a")
        self.app.wait_output(lambda line: line.startswith(f"keyup {SYM_A} "), what="the key")
        # A quick burst: events Xlib reads while the program draws must not be left waiting
        # until some later input. (Distinct keys: SDL takes a release and a press of one key
        # less than 2 ms apart for the server's key repeat and drops them.)
        burst = "bcdefghijklmnopqrstuvwxyz0123456789"
        self.app.x.run("xdotool", "type", "--delay", "1", burst)
        xharness.wait_until(lambda: all(self.key_events("keyup", ord(c)) for c in burst), 10,
                            "every key of the burst")
        self.assertTrue(all(len(self.key_events("keydown", ord(c))) == 1 for c in burst))

    def test_held_key_repeats_at_sdls_rate(self):
        # The server's own repeats would wake the program too (every 40 ms after 660 ms).
        turn_off_server_key_repeat(self.x.display)
        self.start_editing()
        self.app.x.run("xdotool", "keydown", "x")
        time.sleep(1.6)
        self.app.x.run("xdotool", "keyup", "x")
        self.app.wait_output(lambda line: line.startswith(f"keyup {SYM_X} "), what="the release")
        downs = self.key_events("keydown", SYM_X)
        self.assertGreater(len(downs), 3, "the held key did not repeat")
        press, repeats = downs[0], downs[1:]
        gaps = [b - a for a, b in zip(repeats, repeats[1:])]
        # SDL waits 500 ms, then repeats every 30 ms, each repeat once a pump sees it is due.
        # Without wake-ups for the repeat it would come only with the 250 ms blink.
        self.assertGreaterEqual(repeats[0] - press, 500)
        self.assertLess(repeats[0] - press, 1000)
        self.assertGreaterEqual(min(gaps), 30, gaps)
        self.assertLessEqual(statistics.median(gaps), 60, gaps)
        # The box took the characters it has room for.
        self.assertEqual(self.app.screenshot().text(self.box[0], self.box[1], 20), "x" * 20)

    def test_blinking_cursor_keeps_its_phase(self):
        self.start_editing()

        def sample():
            before = time.monotonic()
            pixels = cell_pixels(self.app.x.run("xwd", "-silent", "-id", str(self.app.wid)),
                                 *self.box)
            return (before + time.monotonic()) / 2, pixels

        # Samples fall a quarter, three quarters and five quarters of a phase after a change
        # seen on the screen; a sample that came too late to be sure of its phase (a busy
        # machine) starts the measurement again.
        for _ in range(8):
            last_time, last = sample()
            while True:
                now, pixels = sample()
                if pixels != last:
                    change = (now + last_time) / 2
                    break
                last_time, last = now, pixels
                if now - last_time > 0.06:
                    break
            else:
                continue
            if now - last_time > 0.06:
                continue
            shots = []
            for offset in (0.125, 0.375, 0.625):
                time.sleep(max(0.0, change + offset - time.monotonic()))
                shots.append(sample())
            if all(abs(t - (change + o)) < 0.07 for (t, _), o in zip(shots, (0.125, 0.375, 0.625))):
                a, b, c = (p for _, p in shots)
                self.assertNotEqual(a, b, "250 ms apart the cursor should have blinked")
                self.assertEqual(a, c, "500 ms apart the cursor should be in the same phase")
                return
        self.skipTest("the machine was too busy to time the samples")


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
