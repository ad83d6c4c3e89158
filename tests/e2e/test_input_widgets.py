"""The input widgets on a real X server: one window with every kind, edited with real keys and
clicks. The selected widget shows grey, the one under the mouse cyan, an editing input box
black with a blinking cursor; every change reaches the variable and the signals."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402

ARGS = None
CAPTION = "^Input widget demo$"

BLUE, CYAN, GREY, BLACK, WHITE, BRIGHT_CYAN = 1, 3, 7, 0, 15, 11
BULLET, CURSOR = 7, ord("_")


def find(shot, text):
    """The cell where text begins on the screen, searching row by row."""
    for row in range(25):
        col = shot.text(0, row, 80).find(text)
        if col >= 0:
            return col, row
    raise AssertionError(f"{text!r} is not on the screen")


class InputWidgets(unittest.TestCase):
    def setUp(self):
        self.x = xharness.XServer().start()
        self.home = tempfile.mkdtemp(prefix="input-widgets-e2e-")
        self.app = xharness.App(
            self.x, [os.path.join(ARGS.build_dir, "tests", "input_widget_demo")], home=self.home)
        self.addCleanup(self.close)
        self.app.wait_output(lambda line: line == "ready", what="the demo to start")
        self.app.wait_window(CAPTION)

    def close(self):
        failed = xharness.test_has_failed(self)
        if failed:
            self.keep("failure")
        self.app.stop()
        self.x.stop()
        os.rmdir(self.home)

    def keep(self, name, shot=None):
        """Keeps a screenshot for the reader: the one given, or a fresh one."""
        os.makedirs(ARGS.artifacts, exist_ok=True)
        path = os.path.join(ARGS.artifacts, f"input_widgets_{name}.png")
        if shot is not None:
            shot.save_png(path)
        elif not self.app.save_screenshot(path):
            return
        print(f"screenshot: {path}", file=sys.stderr)

    def wait_cell(self, col, row, want, what):
        """Waits until the cell shows (code, fg, bg); any of them may be None for "any"."""
        def matches(shot):
            got = shot.cell(col, row)
            return all(w is None or w == g for w, g in zip(want, got))
        return self.app.wait_screen(matches, what=what)

    def wait_line(self, line, timeout=10):
        """Waits for a line of output; the program may already have ended after printing it."""
        def seen():
            if line in self.app.output():
                return True
            if self.app.proc.poll() is not None:
                self.app.proc.wait()
                for t in self.app._readers:
                    t.join(2)
                if line in self.app.output():
                    return True
                raise AssertionError(f'the program ended without printing "{line}"')
            return False
        xharness.wait_until(seen, timeout, f'"{line}"')

    def test_every_kind_edited_with_keys_and_clicks(self):
        shot = self.app.wait_screen(lambda s: s.text(1, 0, 17) == "Input widget demo",
                                    what="the desktop title")
        sound = find(shot, "Sound effects")
        vert = find(shot, "Vertical mouse")
        high = find(shot, "High")
        low = find(shot, "Low")
        name = find(shot, "Player")
        port = find(shot, "2342")
        volume_row = find(shot, "Volume")[1]
        accel_row = find(shot, "Acceleration")[1]
        skill = find(shot, "Hard")
        item = find(shot, "Item 01")

        # Selected: the first check box's label on grey; its brackets and mark stay on blue.
        # Hovered: the port box under the mouse on cyan.
        self.wait_cell(*sound, (ord("S"), WHITE, GREY), "the first check box selected")
        self.app.move(port[0] * 8 + 12, port[1] * 16 + 8)
        shot = self.wait_cell(*port, (ord("2"), WHITE, CYAN), "the port box hovered")
        self.assertEqual(shot.cell(sound[0] - 4, sound[1]), (ord("("), BRIGHT_CYAN, BLUE))
        self.assertEqual(shot.cell(sound[0] - 3, sound[1]), (BULLET, WHITE, BLUE))
        self.assertEqual(shot.cell(name[0], name[1])[1:], (WHITE, BLUE))
        if ARGS.keep_screenshots:
            self.keep("selected_and_hovered", shot)

        # Check boxes: Space clears the plain one; Enter sets the inverted one's variable,
        # which then shows unchecked.
        self.app.key("space")
        self.wait_line("changed sound 0")
        self.wait_cell(sound[0] - 3, sound[1], (32, None, BLUE), "the sound mark cleared")
        self.app.key("Down", "Return")
        self.wait_line("changed novert 1")
        self.wait_cell(vert[0] - 3, vert[1], (32, None, BLUE), "the inverted box unchecked")

        # Radio buttons: a click on the label of the second one moves the mark.
        self.app.click_cell(high[0] + 1, high[1])
        self.wait_line("selected detail 1")
        self.wait_cell(high[0] - 3, high[1], (BULLET, WHITE, BLUE), "the High mark")
        self.assertEqual(self.app.screenshot().cell(low[0] - 3, low[1])[0], 32)

        # The string input box: a click starts editing; it shows black with a blinking
        # underscore after the text, while the port box under the mouse shows cyan.
        self.app.click_cell(name[0] + 2, name[1])
        cursor = (name[0] + len("Player"), name[1])
        self.wait_cell(*cursor, (CURSOR, WHITE, BLACK), "the cursor shown")
        self.app.move(port[0] * 8 + 12, port[1] * 16 + 8)
        shot = self.app.wait_screen(
            lambda s: s.cell(*cursor) == (CURSOR, WHITE, BLACK) and s.cell(*port)[2] == CYAN,
            what="the editing box and the hovered port box")
        self.assertEqual(shot.cell(*name), (ord("P"), WHITE, BLACK))
        self.assertEqual(shot.cell(cursor[0] + 1, cursor[1]), (32, BLACK, BLACK))
        if ARGS.keep_screenshots:
            self.keep("editing", shot)
        self.wait_cell(*cursor, (32, BLACK, BLACK), "the cursor hidden by the blink")
        self.wait_cell(*cursor, (CURSOR, WHITE, BLACK), "the cursor shown again")
        self.app.key(*["BackSpace"] * 6)
        self.app.type("Marine")
        self.app.key("Return")
        self.wait_line("changed name Marine")

        # The integer input box starts empty and takes digits only.
        self.app.key("Down", "Return")
        self.wait_cell(*port, (CURSOR, WHITE, BLACK), "the port box editing from empty")
        self.app.type("1a2-3")
        self.app.key("Return")
        self.app.wait_screen(lambda s: s.text(port[0], port[1], 5) == "123  ",
                             what="port 123")

        # Spin controls: Right twice steps the volume up; any mouse button on the left arrow
        # steps the acceleration down.
        self.app.key("Down", "Right", "Right")
        shot = self.app.wait_screen(lambda s: "10 \x1a" in s.text(0, volume_row, 80),
                                    what="volume 10")
        accel_arrow = shot.text(0, accel_row, 80).find("\x1b")
        self.app.click_cell(accel_arrow, accel_row, button=3)
        self.app.wait_screen(lambda s: "1.9 \x1a" in s.text(0, accel_row, 80),
                             what="acceleration 1.9")

        # The dropdown list: the selector covers the list with the current choice; Down and
        # Enter choose the next one. Escape and a press outside close it without a change.
        self.app.move(8, 24 * 16 + 8)
        self.app.key("Down", "Return")
        self.app.wait_screen(lambda s: s.text(skill[0], skill[1] + 1, 10) == "Nightmare!"
                             and s.text(skill[0], skill[1] - 2, 4) == "Easy",
                             what="the selector over the list")
        self.app.key("Down", "Return")
        self.wait_line("changed skill 3")
        self.app.wait_screen(lambda s: s.text(skill[0], skill[1], 10) == "Nightmare!"
                             and s.text(skill[0], skill[1] + 1, 4) != "Ultr",
                             what="the selector closed on Nightmare!")
        self.app.key("Return")
        self.app.wait_screen(lambda s: s.text(skill[0], skill[1] + 1, 5) == "Ultra",
                             what="the selector open again")
        self.app.key("Escape")
        self.app.wait_screen(lambda s: s.text(skill[0], skill[1] + 1, 5) != "Ultra",
                             what="the selector closed by Escape")
        self.app.key("Return")
        self.app.wait_screen(lambda s: s.text(skill[0], skill[1] + 1, 5) == "Ultra",
                             what="the selector open a third time")
        self.app.click_cell(2, 22)
        self.app.wait_screen(lambda s: s.text(skill[0], skill[1] + 1, 5) != "Ultra",
                             what="the selector closed by a press outside")

        # The scroll pane: the wheel scrolls the view three rows; Down selects the next item
        # and brings it back into view; Enter presses it.
        self.app.key("Down")
        self.wait_cell(*item, (ord("I"), WHITE, GREY), "Item 01 selected")
        self.app.click_cell(item[0] + 2, item[1] + 1, button=5)
        self.app.wait_screen(lambda s: s.text(item[0], item[1], 7) == "Item 04",
                             what="the pane scrolled by the wheel")
        self.app.key("Down")
        shot = self.wait_cell(*item, (ord("I"), WHITE, GREY), "Item 02 selected on top")
        self.assertEqual(shot.text(item[0], item[1], 7), "Item 02")
        self.app.key("Return")
        self.wait_line("pressed item 2")

        # Escape closes the window; every variable holds what the keys and clicks made of it.
        self.app.key("Escape")
        self.wait_line("values sound=0 novert=1 detail=1 name=Marine port=123 volume=10 "
                       "accel=1.9 skill=3")
        self.assertEqual(self.app.wait_exit(10), 0)
        self.assertEqual(self.app.output()[-1], "main loop ended")
        self.assertNotIn("changed skill 2", self.app.output())
        self.assertEqual(sum(line.startswith("changed skill") for line in self.app.output()), 1)


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
