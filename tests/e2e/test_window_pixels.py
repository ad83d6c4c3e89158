"""How the window shows what the text screen drew, on a real X server and on both libraries:
after every kind of change, as soon as the program says it showed it, every cell of the window
is the font's glyph in the palette's colours, pixel by pixel, in both fonts, at scale 2 and on a
display of 30-bit colour (where the original SDL 1.2 would map every colour to black); and a
window that is hidden and shown again is redrawn with what it showed."""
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

    def start(self, env, screen=(1024, 768)):
        if self.x is None:
            self.x = xharness.XServer(*screen).start()
            self.addCleanup(self.x.stop)
        self.app = xharness.App(
            self.x, [os.path.join(ARGS.build_dir, "tests", "window_pixels_demo")],
            env=env, home=self.home)
        self.addCleanup(self.close, self.app)
        self.app.wait_output(lambda line: line == "ready", what="the demo to start")
        self.app.wait_window(CAPTION)
        return self.app.output()[0]

    def shown_cells(self, last_line):
        """The cells the demo said it showed just before it printed `last_line`."""
        lines = self.app.output()
        shows = lines[lines.index(last_line) - 1]
        self.assertTrue(shows.startswith("shows "), shows)
        return bytes.fromhex(shows[len("shows "):])

    def wrong_cells(self, cells, scale):
        """The cells of the window that are not their glyph in their colours, as (col, row)."""
        shot = xharness.Screenshot(self.x.run("xwd", "-silent", "-id", str(self.app.wid)), scale)
        wrong = []
        for row in range(25):
            for col in range(80):
                ch, attr = cells[(row * 80 + col) * 2], cells[(row * 80 + col) * 2 + 1]
                if not shot.shows(col, row, ch, attr & 0x0F, (attr >> 4) & 0x07):
                    wrong.append((col, row))
        return wrong

    def wait_shows(self, cells, scale, what):
        """Waits until every cell of the window shows `cells`: a capture may come before the
        server has drawn what the program sent."""
        last = []
        def right():
            last[:] = self.wrong_cells(cells, scale)
            return not last
        try:
            xharness.wait_until(right, 5, what)
        except TimeoutError:
            self.fail(f"{what}: {len(last)} cells wrong, first {last[:5]}")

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

    def test_every_change_shows_the_font_in_the_palette(self):
        cases = [("8 x 16", {}, (1024, 768), 1),
                 ("4 x 8", {"TEXTSCREEN_FONT": "small"}, (1024, 768), 1),
                 ("scale 2", {"TEXTSCREEN_SCALE": "2"}, (1600, 1200), 2),
                 ("30-bit display", {}, (1024, 768, 30), 1)]
        for name, env, screen, scale in cases:
            with self.subTest(name):
                self.x = None
                converts = self.start(env, screen=screen)
                # Only the original library on the 30-bit display converts the pixels itself.
                wide = len(screen) == 3 and not xharness.UNDER_SDL12_COMPAT
                self.assertEqual(converts, f"converts pixels: {int(wide)}")
                self.wait_shows(self.shown_cells("ready"), scale, "the first frame")
                for n, key in enumerate(KEYS.split(), 1):
                    self.press(key, n)
                    self.wait_shows(self.shown_cells(f"shown {key} {n}"), scale,
                                    f"change {n} ({key})")
                self.end()

    def test_window_shown_again_is_redrawn(self):
        self.assertEqual(self.start({}), "converts pixels: 0")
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
