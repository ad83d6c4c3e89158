"""The text screen on a real X server: what the demonstration program draws, in both fonts,
and the input code each real key press, click and close request becomes."""
import gc
import os
import re
import sys
import tempfile
import time
import unittest
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402

ARGS = None
CAPTION = "^Text screen demo$"

FRAME, TITLE, SCROLL, SHADOW = (11, 1), (1, 7), (0, 7), (8, 0)
BACKDROP = (7, 1)  # the demo's background: grey shade on blue


class DemoRun:
    """The demonstration program on its own X server, with a screenshot kept on failure."""

    def __init__(self, test, env=None):
        self.test = test
        self.x = xharness.XServer().start()
        self.home = tempfile.mkdtemp(prefix="textscreen-e2e-")
        self.app = xharness.App(self.x, [os.path.join(ARGS.build_dir, "tests", "textscreen_demo")],
                                env=env, home=self.home)
        test.addCleanup(self.close)
        self.app.wait_output(lambda line: line == "ready", what="the demo to start")
        self.app.wait_window(CAPTION)

    def close(self):
        failed = xharness.test_has_failed(self.test)
        if failed or ARGS.keep_screenshots:
            os.makedirs(ARGS.artifacts, exist_ok=True)
            path = os.path.join(ARGS.artifacts, self.test.id().split(".")[-1] + ".png")
            if self.app.save_screenshot(path):
                print(f"screenshot: {path}", file=sys.stderr)
        self.app.stop()
        self.x.stop()
        os.rmdir(self.home)

    def codes(self):
        return [int(m.group(1)) for m in
                (re.fullmatch(r"code (-?\d+)", line) for line in self.app.output()) if m]


class DemoScreen(unittest.TestCase):
    def check_demo(self, font, size):
        run = DemoRun(self, env={"TEXTSCREEN_FONT": font})
        shot = run.app.wait_screen(lambda s: s.cell(4, 2)[0] == 0xDA, what="the frame")
        self.assertEqual((shot.width, shot.height), size)
        cell = shot.cell

        # Frame of 52 x 17 at (4, 2) with its title bar, its separator and its shadow.
        self.assertEqual(cell(4, 2), (0xDA, *FRAME))
        self.assertEqual(cell(55, 2), (0xBF, *FRAME))
        self.assertEqual(cell(4, 18), (0xC0, *FRAME))
        self.assertEqual(cell(55, 18), (0xD9, *FRAME))
        self.assertEqual(cell(20, 18), (0xC4, *FRAME))
        self.assertEqual(cell(4, 10), (0xB3, *FRAME))
        self.assertEqual(shot.text(25, 3, 10), "Primitives")
        self.assertEqual(cell(25, 3)[1:], TITLE)
        self.assertEqual(cell(5, 3), (32, 7, 7))
        self.assertEqual(cell(4, 4), (0xC3, *FRAME))
        self.assertEqual(cell(30, 4), (0xC4, *FRAME))
        self.assertEqual(cell(55, 4), (0xB4, *FRAME))
        for col, row in ((6, 19), (30, 19), (57, 19), (56, 3), (57, 10)):
            self.assertTrue(shot.shows(col, row, 177, *SHADOW), f"shadow at {col},{row}")
        self.assertTrue(shot.shows(5, 19, 177, *BACKDROP), "left of the shadow")
        self.assertTrue(shot.shows(58, 10, 177, *BACKDROP), "right of the shadow")

        # Separator across the frame on row 8.
        self.assertEqual(cell(4, 8), (0xC3, *FRAME))
        self.assertEqual(cell(30, 8), (0xC4, *FRAME))
        self.assertEqual(cell(55, 8), (0xB4, *FRAME))

        # Coloured text.
        self.assertEqual(shot.text(6, 5, 10), "Plain text")
        self.assertEqual(cell(6, 5)[1:], (15, 1))
        for col, word, fg in ((6, "Yellow", 14), (13, "green", 10), (19, "red", 12),
                              (23, "magenta", 13), (31, "cyan", 11)):
            self.assertEqual(shot.text(col, 6, len(word)), word)
            self.assertEqual(cell(col, 6)[1:], (fg, 1), word)

        # Glyphs: smiling faces, bullet, arrows, shades, full block, boxes.
        for col, code in ((14, 1), (16, 2), (18, 7), (20, 24), (22, 25), (24, 26), (26, 27),
                          (28, 176), (29, 177), (30, 178)):
            self.assertTrue(shot.shows(col, 10, code, 7, 1), f"glyph {code}")
        for col, row, code in ((6, 11, 0xC9), (9, 12, 0xCE), (12, 13, 0xBC), (14, 11, 0xDA),
                               (17, 12, 0xC5), (20, 13, 0xD9)):
            self.assertTrue(shot.shows(col, row, code, 7, 1), f"box {code}")

        # Horizontal scroll bar of 46 at (6, 16), knob at 7 + 3 * 43 / 7 = 25.
        self.assertTrue(shot.shows(6, 16, 27, *SCROLL))
        self.assertTrue(shot.shows(51, 16, 26, *SCROLL))
        self.assertTrue(shot.shows(24, 16, 177, *SCROLL))
        self.assertTrue(shot.shows(25, 16, 219, *SCROLL))
        self.assertTrue(shot.shows(26, 16, 177, *SCROLL))
        # Vertical scroll bar of 12 at (54, 5), knob at 6 + 5 * 9 / 9 = 11.
        self.assertTrue(shot.shows(54, 5, 24, *SCROLL))
        self.assertTrue(shot.shows(54, 16, 25, *SCROLL))
        self.assertTrue(shot.shows(54, 10, 177, *SCROLL))
        self.assertTrue(shot.shows(54, 11, 219, *SCROLL))
        self.assertTrue(shot.shows(54, 12, 177, *SCROLL))

        self.assertEqual(shot.text(2, 0, 25), "Text screen demonstration")

        run.app.key("shift+q")
        self.assertEqual(run.app.wait_exit(10), 0)

    def test_demo_in_the_8x16_font(self):
        self.check_demo("normal", (640, 400))

    def test_demo_in_the_4x8_font(self):
        self.check_demo("small", (320, 200))


# Every row of the key table, as the X keysym that produces it and the code it must give.
KEYS = [
    ("BackSpace", 8), ("Tab", 9), ("Return", 13), ("KP_Enter", 13), ("Escape", 27),
    ("space", 32), ("minus", 45), ("KP_Subtract", 45), ("equal", 61), ("KP_Equal", 61),
    ("Control_L", 157), ("Control_R", 157),
    ("Left", 172), ("KP_Left", 172), ("Up", 173), ("KP_Up", 173),
    ("Right", 174), ("KP_Right", 174), ("Down", 175), ("KP_Down", 175),
    ("Shift_L", 182), ("Shift_R", 182),
    ("Alt_L", 184), ("Alt_R", 184), ("Meta_L", 184), ("Meta_R", 184),
    ("F1", 187), ("F2", 188), ("F3", 189), ("F4", 190), ("F5", 191), ("F6", 192),
    ("F7", 193), ("F8", 194), ("F9", 195), ("F10", 196), ("F11", 215), ("F12", 216),
    ("Scroll_Lock", 198), ("Home", 199), ("KP_Home", 199), ("Prior", 201), ("KP_Prior", 201),
    ("End", 207), ("KP_End", 207), ("Next", 209), ("KP_Next", 209),
    ("Insert", 210), ("Delete", 211), ("Pause", 255),
    ("KP_Begin", 53), ("KP_Divide", 47), ("KP_Multiply", 42), ("KP_Add", 43),
    ("KP_Insert", 0), ("KP_Delete", 0),
    ("a", 97), ("shift+a", 65), ("1", 49), ("shift+1", 33),
]


MARKER = ("z", 122)  # a key sent after each one under test, to know its codes have all come
SHIFT = 182


class RealInput(unittest.TestCase):
    def setUp(self):
        self.run_ = DemoRun(self)
        self.app = self.run_.app
        # Park the pointer in the window first: moving it there reports redraw codes.
        self.app.move(320, 390)
        self.seen = 0
        self.sync()

    def sync(self):
        """Sends the marker key and answers the codes that arrived before it."""
        self.app.key(MARKER[0])

        def arrived():
            codes = self.run_.codes()[self.seen:]
            return codes if MARKER[1] in codes else None
        codes = xharness.wait_until(arrived, 10, "the marker key")
        end = codes.index(MARKER[1])
        self.seen += end + 1
        return codes[:end]

    def test_every_key_of_the_table(self):
        for keysym, code in KEYS:
            with self.subTest(keysym):
                self.app.key(keysym)
                codes = self.sync()
                self.assertIn(code, codes)
                # X may add the Shift it needs for a keysym (Meta is Shift+Alt there) and
                # reports some right-hand modifiers twice; nothing else may arrive.
                self.assertEqual(set(codes) - {code, SHIFT}, set(), codes)
        # Caps Lock is a toggle: its code arrives when it goes on; the second press turns it
        # off again and gives nothing, so that letters stay lower case afterwards.
        self.app.key("Caps_Lock", "Caps_Lock")
        self.assertEqual(self.sync(), [186])
        self.app.key("b")
        self.assertEqual(self.sync(), [98])

    def test_a_short_press_gives_one_code_and_no_repeat(self):
        # Well past the repeat delay of 500 ms, a key pressed and released at once has given
        # its code once; each press in turn, since a library may repeat one and not another.
        for _ in range(3):
            self.app.key("Down")
            xharness.wait_until(lambda: 175 in self.run_.codes()[self.seen:], 10, "the press")
            time.sleep(0.7)
            self.assertEqual(self.sync(), [175])

    def test_mouse_buttons_and_the_close_request(self):
        for button, code in ((1, 0x10000), (3, 0x10001), (2, 0x10002), (4, 0x10003),
                             (5, 0x10004)):
            with self.subTest(button=button):
                self.app.x.run("xdotool", "click", str(button))
                self.assertEqual(self.sync(), [code])
        # Moving within a cell reports nothing; into another cell, one redraw code.
        self.app.move(320 + 3, 390)
        self.assertEqual(self.sync(), [])
        self.app.move(320 + 8, 390)
        self.assertEqual(self.sync(), [0])
        self.app.close_window()
        self.assertEqual(self.sync(), [27])
        self.app.key("shift+q")
        self.assertEqual(self.app.wait_exit(10), 0)


class Harness(unittest.TestCase):
    """The harness itself, on a short program that prints and ends at once."""

    def start(self, code):
        self.x = xharness.XServer().start()
        self.addCleanup(self.x.stop)
        return xharness.App(self.x, [sys.executable, "-c", code])

    def test_output_of_a_program_that_has_ended(self):
        app = self.start("import sys; print('first'); print('done'); sys.exit(3)")
        self.addCleanup(app.stop)
        self.assertEqual(app.wait_exit(10), 3)
        self.assertEqual(app.wait_output(lambda line: line == "done", timeout=5), "done")
        self.assertEqual(app.output(), ["first", "done"])
        # A line it never printed fails at once, with its status, rather than at the limit.
        with self.assertRaisesRegex(RuntimeError, "status 3"):
            app.wait_output(lambda line: line == "never", timeout=60)

    def test_pipes_are_closed_once_the_program_has_ended(self):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always", ResourceWarning)
            app = self.start("import sys; print('out'); print('err', file=sys.stderr)")
            self.assertEqual(app.wait_exit(10), 0)
            self.assertEqual(app.output(), ["out"])
            self.assertEqual(app.stderr, b"err\n")
            del app
            gc.collect()
        self.assertEqual([str(w.message) for w in caught
                          if issubclass(w.category, ResourceWarning)], [])


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
