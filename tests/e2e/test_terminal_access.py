"""End-to-end: quelix-setup in a terminal as people who use a screen reader, a Braille display
or a plain terminal meet it (tmux). The cursor rests on the selected entry after every move
(in the main menu, a dialog, on a binding, at an input box's edit point, in a drop-down's
list); colours are sent as deep as the terminal has them; a terminal without colours, or
NO_COLOR, shows every state by attributes alone; a terminal that cannot place its cursor is
left alone; the display dialog offers a reachable display's modes and, with none, changes no
setting by itself; and a real screen reader (fenrir) speaks each newly selected entry."""
import os
import shutil
import stat
import sys
import tempfile
import time
import unittest

import xharness
from fixtures import InATerminal
from terminal_e2e import RGB, ScreenReaderRun, TerminalRun, toolkit_color
from xharness import XServer, wait_until

ARGS = None


def cursor(run):
    """(x, y, shown) of the terminal's cursor."""
    x, y, flag = run.pane.display("#{cursor_x},#{cursor_y},#{cursor_flag}").split(",")
    return int(x), int(y), flag == "1"


def text_at_cursor(run, length):
    x, y, _ = cursor(run)
    return run.pane.rows()[y][x:x + length]


class TerminalAccess(InATerminal):
    def wait_cursor_on(self, run, text, shown=False):
        """Waits until the cursor rests on a cell where `text` begins."""
        def there():
            return text_at_cursor(run, len(text)) == text and cursor(run)[2] == shown
        try:
            wait_until(there, 10, "the cursor on %r" % text, interval=0.05)
        except TimeoutError:
            x, y, flag = cursor(run)
            self.fail("cursor at %d,%d (shown %s) on %r, not on %r" % (
                x, y, flag, run.pane.rows()[y], text))

    def test_the_cursor_rests_on_the_selection_after_every_move(self):
        run = self.run_setup()
        run.wait_text("Main Menu")
        # The main menu, down and back up: Up leaves no cell of the new entry unchanged
        # that the cursor could have stopped on by chance.
        self.wait_cursor_on(run, "Configure Display")
        start = cursor(run)
        run.keys("Down")
        self.wait_cursor_on(run, "Configure Joystick")
        self.assertEqual(cursor(run)[:2], (start[0], start[1] + 1))
        run.keys("Up")
        self.wait_cursor_on(run, "Configure Display")
        self.assertEqual(cursor(run), start)

        # A dialog: the keyboard's, whose first binding is selected; then the binding beside it.
        run.keys("Down", "Down", "Enter")
        run.wait_text("Keyboard configuration")
        self.wait_cursor_on(run, "UP ")
        run.keys("Down")
        self.wait_cursor_on(run, "DOWN ")
        run.keys("Right")
        self.wait_cursor_on(run, ". ")
        run.keys("Up")
        self.wait_cursor_on(run, ", ")
        # A binding's prompt: on its message.
        run.keys("Enter")
        run.wait_text("Press the new key...")
        self.wait_cursor_on(run, "Press the new key...")
        run.keys("Escape")
        run.wait_gone("Press the new key...")
        self.wait_cursor_on(run, ", ")
        run.keys("Escape")
        run.wait_gone("Keyboard configuration")

        # An input box being edited: the cursor is shown at its edit point, on the caret.
        run.keys(*["Down"] * 7)  # from "Configure Keyboard" to the last entry
        self.wait_cursor_on(run, "Multiplayer Configuration")
        run.keys("Enter")
        run.wait_text("Player name:")
        self.wait_cursor_on(run, "player")
        run.keys("Enter")
        self.wait_cursor_on(run, "_", shown=True)
        before = cursor(run)
        run.type("ab")
        self.wait_cursor_on(run, "_", shown=True)
        self.assertEqual(cursor(run)[:2], (before[0] + 2, before[1]))
        run.keys("Enter")
        self.wait_cursor_on(run, "playerab")
        run.keys("Escape")
        run.wait_gone("Player name:")

        # A drop-down's list: on the current choice, then on the next one.
        run.keys(*["Up"] * 5)
        self.wait_cursor_on(run, "Configure Sound")
        run.keys("Enter")
        run.wait_text("Sound configuration")
        # The first control is the effects' list, on "Digital" with the built-in device.
        self.wait_cursor_on(run, "Digital")
        list_at = cursor(run)
        run.keys("Enter")
        wait_until(lambda: run.find_text("PC speaker") is not None, 10, "the list to open")
        self.wait_cursor_on(run, "Digital")
        run.keys("Up")
        self.wait_cursor_on(run, "PC speaker")
        self.assertEqual(cursor(run)[1], list_at[1] - 1)
        self.assertFalse(cursor(run)[2], "the cursor is shown only where text is typed")

    def test_colours_are_sent_as_deep_as_the_terminal_has_them(self):
        # The selected entry, bright white on grey, as tmux keeps it; black on grey where the
        # terminal shows its own eight or sixteen colours, in which bright white on grey does
        # not read.
        cases = [("24-bit", "tmux-256color", {"COLORTERM": "truecolor"},
                  RGB + 0xFEFEFE, RGB + 0xA8A8A8, False, 15),
                 ("256", "tmux-256color", {}, 231, 248, False, 15),
                 ("16", "xterm-16color", {}, 0, 7, False, 0),
                 ("8", "screen", {}, 0, 7, False, 0)]
        for name, term, env, fg, bg, bold, text in cases:
            with self.subTest(name):
                run = self.run_setup(term=term, env=env)
                run.wait_text("Main Menu")
                col, row = run.find_text("Configure Display")
                cell = run.pane.cells()[row][col]
                self.assertEqual((cell.fg, cell.bg, cell.bold), (fg, bg, bold), cell)
                self.assertEqual(toolkit_color(cell.fg, cell.bold, name == "8"), text)
                self.assertEqual(toolkit_color(cell.bg), 7)
                run.stop()

    def test_without_colours_every_state_shows_by_attributes(self):
        cases = [("TERM=vt100", "vt100", {}), ("NO_COLOR=1", "tmux-256color", {"NO_COLOR": "1"})]
        for name, term, env in cases:
            with self.subTest(name):
                run = self.run_setup(term=term, env=env)
                run.wait_text("Main Menu")
                col, row = run.find_text("Configure Display")
                # Hover over the entry below the selection (a motion report, no button).
                run.send_bytes(b"\x1b[<35;%d;%dM" % (col + 3, row + 2))
                wait_until(lambda: run.pane.cells()[row + 1][col].underline, 10, "the hover",
                           interval=0.05)
                cells = run.pane.cells()
                coloured = [(c, r) for r, line in enumerate(cells) for c, cell in enumerate(line)
                            if cell.fg != -1 or cell.bg != -1]
                self.assertEqual(coloured[:5], [], "no colour is sent")
                selection, hover, other = cells[row][col], cells[row + 1][col], cells[row + 2][col]
                self.assertTrue(selection.reverse and not selection.underline, selection)
                self.assertTrue(hover.underline and not hover.reverse, hover)
                self.assertFalse(other.reverse or other.underline, other)
                title_col, title_row = run.find_text("Main Menu")
                self.assertTrue(cells[title_row][title_col].reverse, "the title bar")
                self.assertFalse(cells[row][col - 4].bold, "the desktop")
                self.assertTrue(cells[row][col - 2].bold, "the window's frame")
                self.assertTrue(cells[0][5].reverse, "the desktop's title bar")
                # The selection moves: the cursor and the reverse video with it.
                run.send_bytes(b"\x1b[<35;1;1M")  # the pointer off the menu
                run.keys("Down")
                wait_until(lambda: run.pane.cells()[row + 1][col].reverse, 10,
                           "the selection on the next entry", interval=0.05)
                self.assertFalse(run.pane.cells()[row][col].reverse)
                self.assertEqual(cursor(run)[:2], (col, row + 1))
                run.stop()

    def test_a_terminal_that_cannot_place_its_cursor_is_left_alone(self):
        run = self.run_setup(term="dumb")
        self.assertEqual(run.wait_exit(), 255)
        self.assertIn("Failed to initialize GUI", "\n".join(run.pane.rows()))
        self.assertEqual(run.pane.modes(), "001", "no mode of the terminal was touched")

    def write_display_settings(self, run):
        """The built-in files, the extra one with display settings of the user's own; their
        texts."""
        with open(os.path.join(ARGS.data_dir, "qlx-brask.cfg.golden")) as f:
            text = f.read()
        for key, built_in, own in [("fullscreen", "1", "0"), ("screen_width", "320", "1920"),
                                   ("screen_height", "200", "1080"), ("screen_bpp", "8", "32")]:
            line = "\n%-30s%s\n" % (key, built_in)
            self.assertIn(line, text)
            text = text.replace(line, "\n%-30s%s\n" % (key, own))
        os.makedirs(run.config_dir(), exist_ok=True)
        with open(run.extra_file(), "w") as f:
            f.write(text)
        with open(os.path.join(ARGS.data_dir, "default.cfg.golden")) as f:
            main = f.read()
        with open(run.main_file(), "w") as f:
            f.write(main)
        return main, text

    def open_and_close_display_dialog(self, run, look=None):
        run.wait_text("Main Menu")
        run.keys("Enter")
        run.wait_text("Display Configuration")
        if look:
            look()
        run.keys("Escape")
        run.wait_gone("Display Configuration")
        run.keys("Escape")
        run.wait_text("Save settings?")
        run.keys("Enter")
        self.assertEqual(run.wait_exit(), 0)

    def test_without_a_display_the_display_dialog_changes_no_setting(self):
        run = TerminalRun(self.tmux, ARGS.build_dir)
        self.addCleanup(run.stop)
        main, extra = self.write_display_settings(run)
        run.start()
        self.open_and_close_display_dialog(run)
        self.assertEqual(run.read_bytes(run.main_file()).decode(), main)
        self.assertEqual(run.read_bytes(run.extra_file()).decode(), extra)

    def test_with_a_display_the_display_dialog_offers_its_modes(self):
        with XServer() as x:
            run = TerminalRun(self.tmux, ARGS.build_dir, env={"DISPLAY": x.display})
            self.addCleanup(run.stop)
            run.start()
            run.wait_text("Main Menu")
            run.keys("Enter")
            run.wait_text("Display Configuration")
            # Full screen is ticked: the X server's one mode, its screen's size.
            run.wait_text("Screen mode")
            run.wait_text("1024x768")
            run.keys("Escape")
            run.wait_gone("Display Configuration")

    @unittest.skipIf(shutil.which("fenrir") is None,
                     "Debian's fenrir (a screen reader) is not installed (scripts/install-deps)")
    def test_a_screen_reader_speaks_each_newly_selected_entry(self):
        folder = tempfile.mkdtemp(prefix="quelix-fenrir-")
        spoken = os.path.join(folder, "spoken")
        say = os.path.join(folder, "say.sh")
        app = os.path.join(folder, "app.sh")
        run = TerminalRun(self.tmux, ARGS.build_dir)
        self.addCleanup(run.stop)
        with open(say, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$*\" >> '%s'\n" % spoken)
        with open(app, "w") as f:
            f.write("#!/bin/sh\nexec env HOME='%s' %s\n" % (run.home, " ".join(
                "'%s'" % a for a in run.argv)))
        for path in (say, app):
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        options = ("speech#driver=genericDriver;speech#genericSpeechCommand=%s \"fenrirText\";"
                   "sound#enabled=False;general#shell=%s" % (say, app))
        env = dict(run.env, HOME=run.home)
        pane = self.tmux.start(["fenrir", "-e", "-o", options], env, width=80, height=25,
                               cwd=run.tmp)
        run.pane = pane

        def said():
            try:
                with open(spoken) as f:
                    return f.read()
            except OSError:
                return ""

        def speaks(*words):
            """Waits until what is said after now holds every word, in one utterance."""
            start = len(said())
            def heard():
                for line in said()[start:].splitlines():
                    if all(w in line for w in words):
                        return line
                return None
            return wait_until(heard, 15, "fenrir to say %r" % (words,), interval=0.1)

        def quiet(seconds=1.0):
            """Waits until fenrir has said nothing new for `seconds`: its reading of a whole
            screen comes in several utterances."""
            last = [said(), time.monotonic()]
            def still():
                now = said()
                if now != last[0]:
                    last[0], last[1] = now, time.monotonic()
                    return False
                return time.monotonic() - last[1] >= seconds
            wait_until(still, 20, "fenrir to finish speaking", interval=0.1)

        run.wait_text("Main Menu", timeout=30)
        wait_until(lambda: "Main Menu" in said(), 30, "fenrir to read the screen")
        for key, entry in [("Down", "Configure Joystick"), ("Down", "Configure Keyboard"),
                           ("Up", "Configure Joystick"), ("Up", "Configure Display")]:
            with self.subTest(key=key, entry=entry):
                quiet()
                start = len(said())
                pane.keys(key)
                line = speaks(entry)
                self.assertNotIn("Configure Mouse", said()[start:])
        pane.keys("Down", "Down", "Enter")
        run.wait_text("Keyboard configuration")
        # A dialog: each row holds two bindings; the newly selected one is spoken with its row,
        # and on its own when the selection moves within the row.
        for key, words in [("Down", ("Move Backward", "DOWN")), ("Up", ("Move Forward", "UP")),
                           ("Right", (",",)), ("Down", ("Strafe Right", "."))]:
            with self.subTest(key=key, words=words):
                pane.keys(key)
                speaks(*words)

    @unittest.skipIf(shutil.which("fenrir") is None,
                     "Debian's fenrir (a screen reader) is not installed (scripts/install-deps)")
    def test_on_the_console_a_screen_reader_says_each_focus_first(self):
        run = ScreenReaderRun(self.tmux, ARGS.build_dir)
        self.addCleanup(run.stop)
        run.start()
        run.wait_text("Main Menu", timeout=30)
        wait_until(run.utterances, 30, "fenrir to read the screen")

        def heard_first(key, *words):
            """The key; the first utterance heard after it begins with the words."""
            said = run.said_after(lambda: run.keys(key))
            heard = [u.text for u in said if u.heard]
            self.assertTrue(heard, "nothing heard after %s: %r" % (key, said))
            self.assertEqual(heard[0].split()[:len(words)], list(words),
                             "after %s: %r" % (key, said))
            return heard[0]

        # A window opens: its focused item; it closes: the focus it returns to, not the rows
        # it uncovers.
        heard_first("Enter", "•", "Full", "screen")
        heard_first("Escape", "Configure", "Display")
        for key, entry in [("Down", "Joystick"), ("Down", "Keyboard"), ("Down", "Mouse")]:
            heard_first(key, "Configure", entry)
        heard_first("Enter", "•", "Enable", "mouse")
        for _ in range(10):
            run.keys("Down")
        wait_until(lambda: text_at_cursor(run, 15) == "More buttons...", 10, "More buttons")
        heard_first("Enter", "Move", "backward")
        heard_first("Escape", "More", "buttons...")
        heard_first("Escape", "Configure", "Mouse")

        # A pane that scrolls: the binding the focus moved to, not every row again.
        heard_first("Up", "Configure", "Keyboard")
        heard_first("Enter")
        for _ in range(5):
            run.keys("Down")
        wait_until(lambda: text_at_cursor(run, 13) == "Other keys...", 10, "Other keys")
        run.said_after(lambda: run.keys("Enter"))
        for name in ["Weapon 2", "Weapon 3", "Weapon 4", "Weapon 5", "Weapon 6", "Weapon 7",
                     "Weapon 8", "Previous weapon", "Next weapon", "Activate menu"]:
            heard_first("Down", *name.split())
        # A key's prompt: the line of its message, not the rows around it (fenrir takes the
        # prompt's frame for a border only where the rows above and below continue it, which
        # the separator below the message does not: the line is read whole).
        said = run.said_after(lambda: run.keys("Enter"))
        heard = [u.text for u in said if u.heard]
        self.assertIn("Press the new key...", heard[0], said)
        for elsewhere in ["Weapon 4", "Weapon 6", "ESC=Abort", "Previous"]:
            self.assertNotIn(elsewhere, " ".join(heard), said)
        run.said_after(lambda: run.keys("Escape"))
        heard_first("Escape", "Other", "keys...")
        heard_first("Escape", "Configure", "Keyboard")

        # An empty input box: its label.
        for _ in range(6):
            run.keys("Down")
        wait_until(lambda: text_at_cursor(run, 19) == "Join a Network Game", 10, "Join")
        # (Opening the dialog runs the engine to find the IWADs, and the screen comes back in
        # several frames, which fenrir reads in the order they come.)
        said = run.said_after(lambda: run.keys("Enter"))
        self.assertEqual(text_at_cursor(run, 4), "(•) ", "the cursor on the box's label")
        self.assertTrue(any("Connect to address:" in u.text for u in said if u.heard), said)

        # An input box being edited and left alone: said once, then nothing.
        heard_first("Escape", "Join", "a", "Network", "Game")
        heard_first("Down", "Multiplayer", "Configuration")
        heard_first("Enter", "Player", "name:", "player")
        heard_first("Enter", "Player", "name:", "player")
        before = len(run.utterances())
        time.sleep(1.5)  # six phases of the old blink: nothing is awaited but time
        self.assertEqual(run.utterances()[before:], [], "an idle edit is said once")


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
