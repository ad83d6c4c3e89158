"""How the window shows what the text screen drew, on a real X server. On the system's SDL 1.2
the window converts its pixels and sends small updates itself: every change must look exactly
as it does when every update goes through SDL, in both fonts, at scale 2 and on a display of
30-bit colour, and a window that is hidden and shown again must be redrawn with what it showed
(on both libraries)."""
import os
import struct
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402

ARGS = None
CAPTION = "^Window pixels demo$"
# One change of each kind, small ones between the large ones, so that the window's own updates
# follow SDL's and the other way round.
KEYS = "c h c s h f c a u h c"


def window_pixels(xwd):
    """The pixel bytes of an xwd capture, without its header and colour table."""
    fields = struct.unpack(">25I", xwd[:100])
    header_size, ncolors = fields[0], fields[19]
    return xwd[header_size + ncolors * 12:]


class WindowPixels(unittest.TestCase):
    def setUp(self):
        self.x = None
        self.app = None
        self.home = tempfile.mkdtemp(prefix="window-pixels-e2e-")
        self.addCleanup(os.rmdir, self.home)

    def start(self, env, *args, screen=(1024, 768)):
        if self.x is None:
            self.x = xharness.XServer(*screen).start()
            self.addCleanup(self.x.stop)
        self.app = xharness.App(
            self.x, [os.path.join(ARGS.build_dir, "tests", "window_pixels_demo"), *args],
            env=env, home=self.home)
        self.addCleanup(self.close, self.app)
        self.app.wait_output(lambda line: line == "ready", what="the demo to start")
        self.app.wait_window(CAPTION)
        return self.app.output()[0]

    def close(self, app):
        if xharness.test_has_failed(self) and app is self.app:
            os.makedirs(ARGS.artifacts, exist_ok=True)
            path = app.save_screenshot(os.path.join(ARGS.artifacts, "window_pixels_failure.png"))
            if path:
                print(f"screenshot: {path}", file=sys.stderr)
        app.stop()

    def capture(self):
        return window_pixels(self.x.run("xwd", "-silent", "-id", str(self.app.wid)))

    def wait_capture(self, want, what):
        """Waits until the window shows exactly `want`: a capture may come before the server
        has drawn what the program already sent."""
        xharness.wait_until(lambda: self.capture() == want, 5, what)

    def settled_capture(self):
        """A capture once two in a row agree: sdl12-compat may show a refresh at its next
        event pump only."""
        last = self.capture()
        while True:
            time.sleep(0.1)
            shot = self.capture()
            if shot == last:
                return shot
            last = shot

    def press(self, key, n):
        self.app.key(key)
        self.app.wait_output(lambda line: line == f"shown {key} {n}", what=f"change {n}")

    def end(self):
        self.app.key("Escape")
        self.assertEqual(self.app.wait_exit(10), 0)

    @unittest.skipIf(xharness.UNDER_SDL12_COMPAT,
                     "on sdl12-compat every update goes through SDL: there is no other way to "
                     "compare with")
    def test_every_change_looks_as_through_sdl(self):
        cases = [("8 x 16", {}, (1024, 768)),
                 ("4 x 8", {"TEXTSCREEN_FONT": "small"}, (1024, 768)),
                 ("scale 2", {"TEXTSCREEN_SCALE": "2"}, (1600, 1200)),
                 ("30-bit display", {}, (1024, 768, 30))]
        for name, env, screen in cases:
            with self.subTest(name):
                self.x = None
                self.assertEqual(self.start(env, "--through-sdl", screen=screen),
                                 "presents directly: 0")
                expected = [self.capture()]
                for n, key in enumerate(KEYS.split(), 1):
                    self.press(key, n)
                    expected.append(self.capture())
                self.end()

                self.assertEqual(self.start(env), "presents directly: 1")
                self.wait_capture(expected[0], "the first frame as through SDL")
                for n, key in enumerate(KEYS.split(), 1):
                    self.press(key, n)
                    self.wait_capture(expected[n], f"change {n} ({key}) as through SDL")
                self.end()

    def test_window_shown_again_is_redrawn(self):
        self.assertEqual(self.start({}), "presents directly: "
                         + ("0" if xharness.UNDER_SDL12_COMPAT else "1"))
        for n, key in enumerate("c h c".split(), 1):
            self.press(key, n)
        before = self.settled_capture()
        wid = str(self.app.wid)
        self.x.run("xdotool", "windowunmap", "--sync", wid)
        self.x.run("xdotool", "windowmap", "--sync", wid)
        self.wait_capture(before, "the window redrawn as it was")
        self.end()


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
