"""The widget toolkit on a real X server: two stacked windows, the selection moved with the
arrow keys, buttons pressed with Enter, Escape closing the top window so that the one below
takes the input, and the main loop ending with the last window."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402

ARGS = None
CAPTION = "^Widget demo$"

FRAME = (11, 1)        # bright cyan on blue
SELECTED = (15, 7)     # bright white on grey
PLAIN = (15, 1)        # bright white on blue


class WidgetDemo(unittest.TestCase):
    def setUp(self):
        self.x = xharness.XServer().start()
        self.home = tempfile.mkdtemp(prefix="widget-e2e-")
        self.app = xharness.App(self.x, [os.path.join(ARGS.build_dir, "tests", "widget_demo")],
                                home=self.home)
        self.addCleanup(self.close)
        self.app.wait_output(lambda line: line == "ready", what="the demo to start")
        self.app.wait_window(CAPTION)

    def close(self):
        failed = xharness.test_has_failed(self)
        if failed or ARGS.keep_screenshots:
            os.makedirs(ARGS.artifacts, exist_ok=True)
            path = os.path.join(ARGS.artifacts, self.id().split(".")[-1] + ".png")
            if self.app.save_screenshot(path):
                print(f"screenshot: {path}", file=sys.stderr)
        self.app.stop()
        self.x.stop()
        os.rmdir(self.home)

    def wait_selected(self, col, row, what):
        return self.app.wait_screen(lambda s: s.cell(col, row)[1:] == SELECTED, what=what)

    def wait_line(self, line):
        self.app.wait_output(lambda l: l == line, what=f'"{line}"')

    def test_two_stacked_windows(self):
        shot = self.wait_selected(29, 11, "the top window with Alpha selected")
        cell = shot.cell

        # The top window: columns 27-53, rows 9-14, body from column 29, actions on row 13 at
        # columns 28-38 and 39-52, the separator line on row 12.
        self.assertEqual(cell(27, 9), (0xDA, *FRAME))
        self.assertEqual(cell(53, 9), (0xBF, *FRAME))
        self.assertEqual(cell(27, 14), (0xC0, *FRAME))
        self.assertEqual(cell(53, 14), (0xD9, *FRAME))
        self.assertEqual(shot.text(29, 10, 20), "Two stacked windows.")
        self.assertEqual(shot.text(29, 11, 11), "Alpha  Beta")
        self.assertEqual(cell(27, 12), (0xC3, *FRAME))
        self.assertEqual(cell(53, 12), (0xB4, *FRAME))
        self.assertEqual(shot.text(28, 13, 11), " ESC=Close ")
        self.assertEqual(shot.text(39, 13, 14), " ENTER=Select ")
        self.assertEqual(cell(29, 13)[1:], (10, 1))
        # The lower window shows at the top left, its selection not drawn.
        self.assertEqual(shot.text(1, 0, 11), "Widget demo")
        self.assertEqual(cell(3, 2), (0xDA, *FRAME))
        self.assertEqual(shot.text(12, 3, 12), "Lower window")
        self.assertEqual(shot.text(5, 5, 5), "First")
        self.assertEqual(cell(5, 5)[1:], PLAIN)
        if ARGS.keep_screenshots:
            os.makedirs(ARGS.artifacts, exist_ok=True)
            self.app.save_screenshot(os.path.join(ARGS.artifacts, "two_stacked_windows.png"))

        # Right arrow moves to Beta, Enter presses it.
        self.app.key("Right")
        self.wait_selected(36, 11, "Beta selected")
        self.app.key("Return")
        self.wait_line("pressed Beta")

        # Escape closes the top window; the lower one takes the input.
        self.app.key("Escape")
        self.wait_line("closed top")
        self.wait_selected(5, 5, "First selected in the lower window")
        self.app.key("Down")
        shot = self.wait_selected(5, 6, "Second selected")
        self.assertEqual(shot.cell(5, 5)[1:], PLAIN)
        self.app.key("Return")
        self.wait_line("pressed Second")
        self.assertNotIn("pressed First", self.app.output())

        # Closing the last window ends the main loop.
        self.app.key("Escape")
        self.assertEqual(self.app.wait_exit(10), 0)
        self.assertIn("closed lower", self.app.output())
        self.assertEqual(self.app.output()[-1], "main loop ended")


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
