"""The window's scale on a real X server: the automatic choice from the screen's size, a
scale asked for with TEXTSCREEN_SCALE, a rejected value, both fonts; a scaled window shows
exactly the unscaled one with each pixel a k x k block, and clicks reach the cell under them."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from setup_e2e import SetupRun  # noqa: E402
import xharness  # noqa: E402
from xharness import XServer  # noqa: E402

ARGS = None
REJECTED = b"TEXTSCREEN_SCALE is not 1, 2, 3 or 4; ignored\n"
DEMO_CAPTION = "^Text screen demo$"


def first_difference(scaled, plain, k):
    """The first pixel of `scaled` that is not the pixel of `plain` it scales, or None."""
    if (scaled.width, scaled.height) != (plain.width * k, plain.height * k):
        return f"sizes {scaled.width}x{scaled.height} and {plain.width}x{plain.height}"
    for y, row in enumerate(scaled.pixels):
        want = [p for p in plain.pixels[y // k] for _ in range(k)]
        if row != want:
            x = next(i for i, (a, b) in enumerate(zip(row, want)) if a != b)
            return f"pixel ({x},{y}) is {row[x]}, want {want[x]}"
    return None


class DemoRun:
    """The demonstration program started with some environment, ended on leaving."""

    def __init__(self, test, x, env, scale):
        self.home = tempfile.mkdtemp(prefix="scale-e2e-")
        self.app = xharness.App(x, [os.path.join(ARGS.build_dir, "tests", "textscreen_demo")],
                                env=env, home=self.home, scale=scale)
        test.addCleanup(self.close)
        self.app.wait_output(lambda line: line == "ready", what="the demo to start")
        self.app.wait_window(DEMO_CAPTION)

    def wait_frame(self):
        return self.app.wait_screen(lambda s: s.cell(4, 2)[0] == 0xDA, what="the frame")

    def quit(self):
        self.app.key("shift+q")
        return self.app.wait_exit(10)

    def close(self):
        self.app.stop()
        os.rmdir(self.home)


class OnALargeScreen(unittest.TestCase):
    """2560 x 1600: three quarters are 1920 x 1200, exactly the window at k = 3."""

    @classmethod
    def setUpClass(cls):
        cls.x = XServer(2560, 1600).start()

    @classmethod
    def tearDownClass(cls):
        cls.x.stop()

    def main_menu(self, run):
        """The main menu with the pointer parked on the empty cell (79, 12)."""
        run.wait_text("Main Menu")
        k = run.scale
        run.app.move((79 * 8 + 4) * k, (12 * 16 + 8) * k)
        return run.app.wait_screen(lambda s: run.find_text("Main Menu", s), what="the menu")

    def test_unset_the_scale_is_3_and_every_pixel_is_a_3x3_block_of_the_unscaled_window(self):
        with SetupRun(self.x, ARGS.build_dir, env={"TEXTSCREEN_SCALE": "1"}) as plain_run:
            plain = self.main_menu(plain_run)
            self.assertEqual((plain.width, plain.height), (640, 400))
        with SetupRun(self.x, ARGS.build_dir, scale=3) as run:
            self.assertEqual(run.app.window_geometry()[2:], (1920, 1200))
            self.main_menu(run)
            # The menu is drawn at once, but a screenshot may come between two refreshes.
            shot = run.app.wait_screen(lambda s: first_difference(s, plain, 3) is None,
                                       what="the scaled main menu")
            self.assertIsNone(first_difference(shot, plain, 3))
            if ARGS.keep_screenshots:
                os.makedirs(ARGS.artifacts, exist_ok=True)
                shot.save_png(os.path.join(ARGS.artifacts, "main-menu-scale-3.png"))

    def test_a_click_in_the_middle_of_configure_keyboard_at_k3_opens_it(self):
        with SetupRun(self.x, ARGS.build_dir, scale=3) as run:
            run.wait_text("Main Menu")
            col, row = run.wait_text("Configure Keyboard")
            # The middle pixel of the label's 18 cells, in window pixels.
            run.app.click((col * 8 + 18 * 8 // 2) * 3, (row * 16 + 8) * 3)
            run.wait_text(" Keyboard configuration ")

    def test_a_rejected_value_is_said_in_one_line_and_the_scale_is_chosen_as_if_unset(self):
        for value in ("9", "two"):
            with self.subTest(value):
                demo = DemoRun(self, self.x, {"TEXTSCREEN_SCALE": value}, scale=3)
                self.assertEqual(demo.app.window_geometry()[2:], (1920, 1200))
                demo.wait_frame()
                self.assertEqual(demo.quit(), 0)
                self.assertEqual(demo.app.stderr, REJECTED)


class OnA1024x768Screen(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XServer(1024, 768).start()

    @classmethod
    def tearDownClass(cls):
        cls.x.stop()

    def test_scale_2_is_taken_beyond_three_quarters_of_the_screen(self):
        with SetupRun(self.x, ARGS.build_dir, env={"TEXTSCREEN_SCALE": "2"}, scale=2) as run:
            self.assertEqual(run.app.window_geometry()[2:], (1280, 800))
            # X gives no pixels past the screen's edges: a window centred on the screen (as
            # sdl12-compat opens it) goes to the top left corner, so that the part read holds
            # the menu.
            if run.app.window_position() != (0, 0):
                self.x.run("xdotool", "windowmove", str(run.app.wid), "0", "0")
                xharness.wait_until(lambda: run.app.window_position() == (0, 0), 10,
                                    "the window at the corner")
            run.wait_text("Main Menu")
            col, row = run.find_text("Configure Sound")
            run.app.click((col * 8 + 4) * 2, (row * 16 + 8) * 2)
            run.wait_text("Sound configuration")

    def test_the_small_font_at_scale_2_gives_640x400(self):
        demo = DemoRun(self, self.x, {"TEXTSCREEN_FONT": "small", "TEXTSCREEN_SCALE": "2"},
                       scale=2)
        self.assertEqual(demo.app.window_geometry()[2:], (640, 400))
        shot = demo.wait_frame()
        self.assertEqual(shot.text(25, 3, 10), "Primitives")
        self.assertEqual(shot.cell(55, 18)[0], 0xD9)
        self.assertEqual(demo.quit(), 0)
        self.assertEqual(demo.app.stderr, b"")


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
