"""End-to-end: what quelix-setup shows in a terminal. The main menu's 80 x 25 cells equal those
the window draws (characters through the code page 437 mapping, colours by their meaning),
under a 16-colour, an 8-colour and a C-locale terminal, and on the Linux console itself where
the machine has one; a terminal too small shows the size message until it is resized; moving
the selection costs only the changed cells."""
import os
import signal
import sys
import tempfile
import unittest

import xharness
from setup_e2e import SetupRun
from consoleharness import LinuxConsole
from terminal_e2e import CP437_OF, TerminalRun, cell_meaning, toolkit_color
from tmuxharness import Tmux
from xharness import XServer, wait_until

ARGS = None


def window_main_menu():
    """The window's screenshot of the main menu, the pointer away from the window."""
    with XServer() as x, SetupRun(x, ARGS.build_dir) as run:
        run.wait_text("Main Menu")
        run.app.move(900, 700)
        return run.app.wait_screen(lambda s: run.find_text("Main Menu", s) is not None)


class TerminalScreen(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.window = window_main_menu()

    def assert_cells_as_the_window(self, run, eight_colors, own_palette=False):
        """own_palette: the terminal shows its own palette (8 or 16 colours), where the
        selection's text, bright white on grey in the window, is black."""
        self.assert_meanings_as_the_window(
            [[(cell_meaning(cell, eight_colors), cell) for cell in cells]
             for cells in run.pane.cells()], own_palette)

    def assert_meanings_as_the_window(self, rows, own_palette):
        """rows: for each cell shown, its (code, fg, bg) in the toolkit's terms and the cell
        itself, for the message."""
        differences = []
        for row, cells in enumerate(rows):
            for col, ((code, fg, bg), cell) in enumerate(cells):
                if own_palette and (fg, bg) == (0, 7) and self.window.shows(col, row, code, 15, 7):
                    continue
                if code < 0 or fg < 0 or bg < 0 or not self.window.shows(col, row, code, fg, bg):
                    differences.append("%d,%d: shown %r -> %r, window %r" % (
                        col, row, cell, (code, fg, bg), self.window.cell(col, row)))
        self.assertEqual(differences[:10], [], "%d cells differ" % len(differences))

    def test_the_main_menu_shows_the_windows_cells(self):
        cases = [("256 colours, UTF-8", "tmux-256color", "C.UTF-8", False, {}),
                 ("8 colours", "screen", "C.UTF-8", True, {}),
                 ("C locale", "screen", "C", True, {}),
                 ("exactly 16 colours", "xterm-16color", "C.UTF-8", False, {}),
                 ("24-bit colour", "tmux-256color", "C.UTF-8", False, {"COLORTERM": "truecolor"}),
                 # Repeated characters and the line-drawing set in UTF-8, as terminfo offers
                 # them for these.
                 ("xterm, 8 colours", "xterm", "C.UTF-8", True, {}),
                 ("xterm-256color", "xterm-256color", "C.UTF-8", False, {}),
                 ("xterm-256color, C locale", "xterm-256color", "C", False, {})]
        for name, term, lang, eight, env in cases:
            with self.subTest(name), Tmux() as tmux, \
                    TerminalRun(tmux, ARGS.build_dir, term=term, lang=lang, env=env) as run:
                run.wait_text("Main Menu")
                own_palette = term in ("screen", "xterm", "xterm-16color")
                self.assert_cells_as_the_window(run, eight, own_palette)

    def test_on_the_linux_console_the_main_menu_shows_the_windows_cells(self):
        # The kernel's own console, where the line-drawing set selected as G0 would show as
        # letters while the console decodes UTF-8 (its default), whatever the locale says.
        console = LinuxConsole()
        why = console.why_unusable()
        if why:
            self.skipTest(why)
        for lang in ("C.UTF-8", "C"):
            with self.subTest(lang):
                setup = TerminalRun(None, ARGS.build_dir, term="linux", lang=lang)
                self.addCleanup(setup.stop)
                env = dict(setup.env, HOME=setup.home)
                with console.run(setup.argv, env) as run:
                    run.wait_text("Main Menu")
                    run.wait_text("Multiplayer Configuration")
                    # The console's own eight colours: the selection's text is black.
                    self.assert_meanings_as_the_window(
                        [[((CP437_OF.get(c.ch, -1), c.fg, -1 if c.blink else c.bg), c)
                          for c in cells] for cells in console.cells()], own_palette=True)

    def test_the_c_locale_writes_ascii_only(self):
        log = os.path.join(tempfile.mkdtemp(prefix="quelix-e2e-"), "bytes")
        with Tmux() as tmux, TerminalRun(tmux, ARGS.build_dir, term="screen", lang="C") as run:
            run.pane.start_log(log)
            run.wait_text("Main Menu")
            # The log may begin after the first frame: a whole repaint, as a resize of the
            # terminal asks for it, goes into it.
            run.pane.signal(signal.SIGWINCH)
            run.keys("Down")
            wait_until(lambda: os.path.exists(log) and os.path.getsize(log) > 1000, 10,
                       "the frames in the log")
            run.keys("Escape")
            run.wait_text("Save settings?")
            run.pane.stop_log()
        with open(log, "rb") as f:
            data = f.read()
        self.assertEqual([b for b in data if b >= 0x80], [])
        self.assertIn(b"\x1b(0", data)  # the boxes come from the line-drawing set

    def test_a_small_terminal_shows_the_size_message_until_it_is_resized(self):
        with Tmux() as tmux, TerminalRun(tmux, ARGS.build_dir, width=70, height=20) as run:
            run.wait_text("needs a terminal of 80 x 25")
            run.wait_text("This one is 70 x 20")
            run.keys("Down", "Down")  # input still works while the message shows
            run.pane.resize(80, 25)
            run.wait_text("Main Menu")
            run.wait_gone("needs a terminal")
            # The state was kept: the selection went down twice, to "Configure Keyboard".
            run.keys("Enter")
            run.wait_text("Keyboard configuration")
            run.pane.resize(75, 25)
            run.wait_text("This one is 75 x 25")
            run.pane.resize(100, 30)
            run.wait_text("Keyboard configuration")
            self.assertEqual(run.find_text("needs a terminal"), None)

    def test_moving_the_selection_writes_only_the_changed_cells(self):
        log = os.path.join(tempfile.mkdtemp(prefix="quelix-e2e-"), "bytes")
        with Tmux() as tmux, TerminalRun(tmux, ARGS.build_dir) as run:
            run.wait_text("Main Menu")
            # The frame is drawn before the menu is read: wait until a key has been handled.
            run.keys("Down")
            wait_until(lambda: toolkit_color(run.pane.cells()[8][25].bg) == 7, 10,
                       "the selection on the second entry")
            run.pane.start_log(log)
            run.keys("Down")
            wait_until(lambda: os.path.exists(log) and os.path.getsize(log) > 0, 10, "a frame")
            row = run.find_text("Configure Keyboard")[1]
            wait_until(lambda: toolkit_color(run.pane.cells()[row][25].bg) == 7, 10,
                       "the selection moved")
            run.pane.stop_log()
        with open(log, "rb") as f:
            moved = f.read()
        print("bytes written for moving the selection: %d" % len(moved))
        # A whole frame of the menu takes several kilobytes; two changed rows take far fewer.
        self.assertLess(len(moved), 300, moved)
        self.assertNotIn(b"\x1b[2J", moved)


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
