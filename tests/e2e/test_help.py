"""End-to-end: F1 in a dialog of the real program, in the window (Xvfb) and in a terminal
(tmux). The help window names the selected widget's setting with its description, file, key and
values; in the terminal the cursor rests at the start of the description, for a screen reader;
Escape closes it, and the dialog is back exactly as it was, its selection included."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from setup_e2e import SetupRun  # noqa: E402
from terminal_e2e import TerminalRun  # noqa: E402
from tmuxharness import Tmux  # noqa: E402
import xharness  # noqa: E402
from xharness import XServer, wait_until  # noqa: E402

ARGS = None

# The mouse dialog opens on "Enable mouse", the setting use_mouse of the main file.
TITLE = "Enable mouse"
DESCRIPTION = "Whether the game uses the mouse."
FACTS = ["Key:      use_mouse", "Built-in: ticked (1)", "Values:   ticked (1) or not ticked (0)",
         "Now:      ticked (1)"]


class HelpInTheWindow(unittest.TestCase):
    def test_f1_shows_the_settings_help_and_escape_gives_back_the_same_dialog(self):
        with XServer() as x, SetupRun(x, ARGS.build_dir) as run:
            run.wait_text("Main Menu")
            run.key("Down", "Down", "Down", "Return")
            run.wait_text("Mouse configuration")
            # Down and back up: the selection is the user's, not the dialog's first.
            run.key("Down", "Up")
            before = run.app.wait_screen(lambda s: run.find_text("Mouse configuration", s) is not None)
            run.key("F1")
            shot = run.app.wait_screen(lambda s: run.find_text(DESCRIPTION, s) is not None,
                                       what="the help on " + TITLE)
            title = run.find_text(" %s " % TITLE, shot)
            self.assertIsNotNone(title)
            # Above the description, on the help window's title bar.
            self.assertLess(title[1], run.find_text(DESCRIPTION, shot)[1])
            for fact in FACTS + ["File:     " + run.main_file()]:
                self.assertIsNotNone(run.find_text(fact, shot), fact)
            self.assertIsNotNone(run.find_text("T=Test", shot))
            run.key("Escape")
            run.app.wait_screen(lambda s: s._grid == before._grid, what="the dialog as it was")
            # The same selection: Space ticks off "Enable mouse", which the file then keeps.
            run.key("space", "Escape", "Escape")
            run.wait_text("Save settings?")
            run.key("Return")
            self.assertEqual(run.wait_exit(), 0)
            self.assertEqual(run.read_config(run.main_file())["use_mouse"], "0")


class HelpInTheTerminal(unittest.TestCase):
    def setUp(self):
        self.tmux = Tmux().start_server()
        self.addCleanup(self.tmux.stop)

    def cursor(self, run):
        x, y = run.pane.display("#{cursor_x},#{cursor_y}").split(",")
        return int(x), int(y)

    def test_the_cursor_rests_on_the_description_and_escape_gives_back_the_dialog(self):
        run = TerminalRun(self.tmux, ARGS.build_dir)
        self.addCleanup(run.stop)
        run.start()
        run.wait_text("Main Menu")
        run.keys("Down", "Down", "Down", "Enter")
        run.wait_text("Mouse configuration")
        box = run.wait_text(") " + TITLE)
        # The cursor on the check box's label, as the toolkit puts it.
        wait_until(lambda: self.cursor(run) == (box[0] + 2, box[1]), 10, "the cursor on the check box")
        before = run.rows()
        run.keys("F1")
        start = run.wait_text(DESCRIPTION)
        for fact in FACTS:
            self.assertIsNotNone(run.find_text(fact), fact)
        # Where a screen reader following the cursor starts reading: the description.
        wait_until(lambda: self.cursor(run) == start, 10, "the cursor at the description's start")
        run.keys("Escape")
        wait_until(lambda: run.rows() == before, 10, "the dialog as it was")
        wait_until(lambda: self.cursor(run) == (box[0] + 2, box[1]), 10, "the cursor back on the check box")


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
