"""Every focus move through every dialog, as a blind user of the Linux console hears it: the
program under Debian's screen reader fenrir (TERM=linux), its speech through a command that
takes as long as the text would take to say and notes where the reader cut it off
(tests/e2e/terminal_e2e.py). For each move it notes what the focus is on (the text at the
terminal's cursor), and whether it was spoken, and spoken first: in the first utterance heard
(said for at least a few characters' time), or right after a new window's title.

    /usr/bin/python3 bench/screen_reader_walk.py BUILD_DIR [--moves]

prints a table of the dialogs (moves, spoken, spoken first) and, with --moves, every move.
"""
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from terminal_e2e import ScreenReaderRun  # noqa: E402
from tmuxharness import Tmux  # noqa: E402
from xharness import wait_until  # noqa: E402

BORDERS = "│┤├┐┘┌└─┬┴┼▒"


def words(text):
    return re.findall(r"[A-Za-z0-9]+", text)


def contains(utterance, item, within=None):
    """Whether the utterance names the item: its words in order (the reader may say the
    punctuation between them), starting within the utterance's first `within` words."""
    said, wanted = words(utterance), words(item)
    if not wanted:
        return False
    starts = range(len(said)) if within is None else range(min(len(said), within))
    for start in starts:
        if said[start] != wanted[0]:
            continue
        k, i = 1, start + 1
        while k < len(wanted) and i < len(said) and i - start < 3 * len(wanted) + 2:
            if said[i] == wanted[k]:
                k += 1
            i += 1
        if k == len(wanted):
            return True
    return False


# The focused item counts as said first when it begins within this many words of what is heard
# first (the line it is on starts with its label).
FIRST_WITHIN = 6


class Walk:
    def __init__(self, run):
        self.run = run
        self.moves = []  # (dialog, key, focus, spoken, first, what was heard)
        self.dialog = "Main Menu"

    def title_shown(self, title):
        """Whether a window of this title is on the screen: its title bar."""
        bar = re.compile(r"│ +%s +│" % re.escape(title))
        rows = self.run.pane.rows()
        for y in range(1, len(rows) - 1):
            for m in bar.finditer(rows[y]):
                # A title bar has the window's top above it and a separator below.
                if rows[y - 1][m.start()] == "┌" and rows[y + 1][m.start()] == "├":
                    return True
        return False

    def cursor(self):
        x, y = self.run.pane.display("#{cursor_x},#{cursor_y}").split(",")
        return int(x), int(y)

    def focus_text(self):
        x, y = self.cursor()
        rest = self.run.pane.rows()[y][x:]
        if rest.startswith(" ") and not rest.startswith("  "):
            rest = rest[1:]  # a button's leading space
        m = re.match(r"(.*?)(  |[%s]|$)" % BORDERS, rest)
        if m.group(1).strip():
            return m.group(1).strip()
        # On blank cells (a title bar's, a button's padding): the text between the borders
        # around the cursor, as the reader takes the line.
        line = self.run.pane.rows()[y]
        left = max(line.rfind(b, 0, x + 1) for b in "│")
        right = [line.find(b, x + 1) for b in "│"]
        right = min([r for r in right if r >= 0] or [len(line)])
        return " ".join(line[left + 1:right].split())

    def press(self, key, title=None):
        """One key; a move when the cursor or the screen changed. title: the window the key
        opens, whose title may come first."""
        before = (self.cursor(), self.run.pane.cells())
        said = self.run.said_after(lambda: self.run.keys(key))
        after = (self.cursor(), self.run.pane.cells())
        if after == before:
            return False
        focus = self.focus_text()
        heard = [u for u in said if u.heard]
        spoken = any(contains(u.text, focus) for u in said)
        first = bool(heard) and contains(heard[0].text, focus, FIRST_WITHIN)
        if not first and title and heard and contains(heard[0].text, title, FIRST_WITHIN):
            # A new window's title, then its focused item; or the title alone where the focus
            # holds nothing to say (an empty box without a label).
            first = not focus or contains(heard[0].text, focus) or \
                any(contains(u.text, focus, FIRST_WITHIN) for u in heard[1:2])
            spoken = spoken or first
        self.moves.append((self.dialog, key, focus, spoken, first,
                           " | ".join(("" if u.heard else "(cut) ") + u.text.strip()
                                      for u in said)))
        return True

    def down_to_the_end(self, limit=40):
        for _ in range(limit):
            if not self.press("Down"):
                return

    def menu_entry(self, index):
        """From the main menu's first entry to entry `index` and back is done by the caller."""
        for _ in range(index):
            self.press("Down")

    def dialog_walk(self, name, opened_by, title, sub=None):
        self.dialog = name
        self.press(opened_by, title=title)
        wait_until(lambda: self.title_shown(title), 10, title)
        self.down_to_the_end()
        if sub:
            sub()
        self.press("Escape")
        wait_until(lambda: not self.title_shown(title), 10, "%s closed" % title)
        self.dialog = "Main Menu"

    def sub_window(self, key, title):
        def walk():
            outer = self.dialog
            self.dialog = "%s / %s" % (outer, title)
            self.press(key, title=title)
            wait_until(lambda: self.title_shown(title), 10, title)
            self.down_to_the_end()
            self.press("Escape")
            wait_until(lambda: not self.title_shown(title), 10, "%s closed" % title)
            self.dialog = outer
        return walk


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    build_dir = args[0] if args else "build"
    show_moves = "--moves" in sys.argv
    if shutil.which("fenrir") is None or shutil.which("tmux") is None:
        print("fenrir and tmux are needed (scripts/install-deps): no figures")
        return
    with Tmux() as tmux:
        run = ScreenReaderRun(tmux, build_dir)
        with run:
            run.start()
            run.wait_text("Main Menu", timeout=30)
            wait_until(lambda: run.utterances(), 30, "the reader to read the screen")
            walk = Walk(run)
            entries = [
                ("Display", "Display Configuration", None),
                ("Joystick", "Joystick configuration", None),
                ("Keyboard", "Keyboard configuration", "Other keys..."),
                ("Mouse", "Mouse configuration", "More buttons..."),
                ("Sound", "Sound configuration", None),
                ("Compatibility", "Compatibility", None),
            ]
            for index, (name, title, button) in enumerate(entries):
                walk.dialog = "Main Menu"
                if index:
                    walk.press("Down")
                sub = None
                if button:
                    sub_title = {"Other keys...": "Other keys",
                                 "More buttons...": "Additional mouse buttons"}[button]

                    def sub(button=button, sub_title=sub_title):
                        # Up from the end of the dialog until the button has the focus.
                        for _ in range(30):
                            if walk.focus_text() == button:
                                break
                            walk.press("Up")
                        walk.sub_window("Enter", sub_title)()
                walk.dialog_walk(name, "Enter", title, sub)
            # Past "Save parameters and launch", which starts the game.
            walk.press("Down")
            walk.press("Down")
            walk.dialog_walk("Start a Network Game", "Enter", "Start multiplayer game",
                             walk.sub_window("w", "Add WADs"))
            walk.press("Down")
            walk.dialog_walk("Join a Network Game", "Enter", "Join multiplayer game",
                             walk.sub_window("Enter", "Extra command line parameters"))
            walk.press("Down")
            walk.dialog_walk("Multiplayer Configuration", "Enter", "Multiplayer Configuration")
            walk.dialog_walk("Level Warp", "F1", "Level Warp")
            walk.dialog = "Quit"
            walk.press("Escape", title="Save settings?")
            walk.press("Right")
            walk.press("Escape")
            for _ in range(9):
                walk.press("Up")

    dialogs = []
    for move in walk.moves:
        if move[0] not in dialogs:
            dialogs.append(move[0])
    print("focus moves under fenrir, TERM=linux (speech at %d characters a second):" % round(
        1 / __import__("terminal_e2e").SPEECH_SECONDS_PER_CHARACTER))
    print("| dialog | moves | spoken | focus first |")
    print("|---|---|---|---|")
    totals = [0, 0, 0]
    for d in dialogs:
        ms = [m for m in walk.moves if m[0] == d]
        row = [len(ms), sum(m[3] for m in ms), sum(m[4] for m in ms)]
        totals = [a + b for a, b in zip(totals, row)]
        print("| %s | %d | %d | %d |" % (d, *row))
    print("| all | %d | %d | %d |" % tuple(totals))
    if show_moves:
        for d, key, focus, spoken, first, heard in walk.moves:
            mark = "first" if first else "spoken" if spoken else "SILENT"
            print("%-40s %-6s %-30r %-6s %s" % (d[:40], key, focus[:30], mark, heard[:150]))


if __name__ == "__main__":
    main()
