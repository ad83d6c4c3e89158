"""End-to-end runs of the real quelix-setup in a terminal (tmux): the same HOME, stand-in engine
and log folder as a window run (SetupRun), with keys, raw bytes and mouse reports sent through
tmux, and the pane's cells read back as the toolkit's code page 437 codes and colours.

    with Tmux() as tmux, TerminalRun(tmux, build_dir, term="tmux-256color") as run:
        run.wait_text("Main Menu")
        run.keys("Escape")
        run.wait_text("Save settings?")
        run.keys("Enter")
        assert run.wait_exit() == 0
"""
import fcntl
import os
import stat
import termios
import time
from collections import namedtuple

from setup_e2e import SetupRun
from tmuxharness import RGB, Pane  # noqa: F401  (Pane re-exported for the scripts)
from xharness import wait_until

# What each code page 437 byte looks like in a UTF-8 terminal, from Python's own codec (an
# independent source) for 0x20-0xFF, and the font's pictures for the low codes.
_LOW = ("\u0020\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b"
        "\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194"
        "\u25b2\u25bc")
CP437_OF = {}
for _code in range(0xFF, -1, -1):  # the lowest code wins for a character shown twice
    if _code < 0x20:
        _ch = _LOW[_code]
    elif _code == 0x7F:
        _ch = "\u2302"
    else:
        _ch = bytes([_code]).decode("cp437")
    CP437_OF[_ch] = _code
CP437_OF[" "] = 0x20

# The code page 437 byte each letter of the VT100 line-drawing set stands for (the shades all
# look alike there; the medium one is the desktop's).
LINE_SET_CP437 = {"q": 0xC4, "x": 0xB3, "l": 0xDA, "k": 0xBF, "m": 0xC0, "j": 0xD9, "t": 0xC3,
                  "u": 0xB4, "w": 0xC2, "v": 0xC1, "n": 0xC5, "a": 0xB1, "0": 0xDB}

# The toolkit's colour number of each ANSI colour number (red and blue swap places).
_PC_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


# The window's sixteen colours, and the entries of the standard 256-colour palette nearest to
# them (worked out from the palette's cube levels 0, 95, 135, 175, 215, 255 and its greys).
PALETTE = [(0, 0, 0), (0, 0, 168), (0, 168, 0), (0, 168, 168), (168, 0, 0), (168, 0, 168),
           (168, 84, 0), (168, 168, 168), (84, 84, 84), (84, 84, 254), (84, 254, 84),
           (84, 254, 254), (254, 84, 84), (254, 84, 254), (254, 254, 84), (254, 254, 254)]
XTERM256_OF = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]
_PC_OF_256 = {entry: pc for pc, entry in enumerate(XTERM256_OF)}
_PC_OF_RGB = {RGB + (r << 16 | g << 8 | b): pc for pc, (r, g, b) in enumerate(PALETTE)}


def toolkit_color(ansi, bold=False, eight_colors=False):
    """The toolkit's colour (0-15) of a colour as tmux reports it: an ANSI colour, an entry of
    the 256-colour palette or a 24-bit colour; -1 for any other."""
    if ansi < 0:
        return -1  # the terminal's own default: never what the program asks for
    if ansi >= RGB:
        return _PC_OF_RGB.get(ansi, -1)
    if ansi >= 16:
        return _PC_OF_256.get(ansi, -1)
    bright = ansi >= 8 or (eight_colors and bold)
    return _PC_OF_ANSI[ansi & 7] + (8 if bright else 0)


def cell_meaning(cell, eight_colors=False):
    """(code, fg, bg) a terminal cell shows, in the toolkit's terms."""
    code = LINE_SET_CP437.get(cell.ch, -1) if cell.line_set else CP437_OF.get(cell.ch, -1)
    return (code, toolkit_color(cell.fg, cell.bold, eight_colors),
            toolkit_color(cell.bg))


class TerminalRun(SetupRun):
    """quelix-setup in a tmux pane, with TEXTSCREEN_BACKEND=terminal unless env says otherwise."""

    def __init__(self, tmux, build_dir, args=(), env=None, iwads=(), term="tmux-256color",
                 lang="C.UTF-8", width=80, height=25):
        base = {"TEXTSCREEN_BACKEND": "terminal", "TERM": term, "LANG": lang,
                "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        # The library the harness chose for the window runs the terminal's program too.
        if os.environ.get("LD_LIBRARY_PATH"):
            base["LD_LIBRARY_PATH"] = os.environ["LD_LIBRARY_PATH"]
        base.update(env or {})
        base = {k: v for k, v in base.items() if v is not None}  # None: left out
        super().__init__(None, build_dir, args=args, env=base, iwads=iwads)
        self.argv[0] = os.path.abspath(self.argv[0])
        self.tmux = tmux
        self.width, self.height = width, height
        self.pane = None

    def start(self):
        env = dict(self.env, HOME=self.home)
        self.pane = self.tmux.start(self.argv, env, width=self.width, height=self.height,
                                    cwd=self.tmp)
        return self

    def stop(self):
        if self.pane is not None and self.pane.alive():
            try:
                os.kill(self.pane.pid, 9)
            except (ProcessLookupError, TimeoutError):
                pass
        super().stop()

    def failure_screenshot(self):
        if self.pane is not None:
            print("terminal at the failure:\n" + "\n".join(self.pane.rows()))

    # What the user does.
    def keys(self, *names):
        self.pane.keys(*names)

    def key(self, *names):
        self.pane.keys(*names)

    def type(self, text):
        self.pane.type(text)

    def send_bytes(self, data):
        self.pane.send_bytes(data)

    def click_cell(self, col, row, button=0, protocol="sgr"):
        """A press and a release of a terminal mouse button (0 left, 1 middle, 2 right) on a
        cell, as the terminal reports it in the SGR or the X10 form."""
        if protocol == "sgr":
            self.send_bytes(b"\x1b[<%d;%d;%dM\x1b[<%d;%d;%dm" % (button, col + 1, row + 1,
                                                                button, col + 1, row + 1))
        else:
            self.send_bytes(b"\x1b[M" + bytes([32 + button, 33 + col, 33 + row]) +
                            b"\x1b[M" + bytes([32 + 3, 33 + col, 33 + row]))

    def wheel(self, col, row, down=True):
        self.send_bytes(b"\x1b[<%d;%d;%dM" % (65 if down else 64, col + 1, row + 1))

    # What the user sees.
    def rows(self, shot=None):
        return self.pane.rows()

    def find_text(self, text, shot=None):
        return self.pane.find_text(text)

    def wait_text(self, text, timeout=15):
        return self.pane.wait_text(text, timeout)

    def wait_gone(self, text, timeout=15):
        return self.pane.wait_gone(text, timeout)

    def wait_exit(self, timeout=20):
        return self.pane.wait_exit(timeout)


# A speech command for the screen reader that takes as long as the text would take to say (at
# SPEECH_SECONDS_PER_CHARACTER) and logs, one a line, each utterance as it starts ("> TIME
# TEXT"), and how it ended: said to the end ("= TIME") or cut off by the reader ("! TIME"),
# as a speech synthesiser is when the reader interrupts it.
SPEECH_SECONDS_PER_CHARACTER = 0.01
_SAY = """#!/bin/sh
log='%s'
text=$(printf '%%s' "$*" | tr '\\n' ' ')
printf '> %%s %%s\\n' "$(date +%%s.%%N)" "$text" >> "$log"
trap 'printf "! %%s\\n" "$(date +%%s.%%N)" >> "$log"; exit 0' TERM
sleep "$(awk -v n="${#text}" 'BEGIN { print n * %s }')" &
wait $!
printf '= %%s\\n' "$(date +%%s.%%N)" >> "$log"
"""

# A part of an utterance said for at least this long counts as heard.
HEARD_SECONDS = 0.05

Utterance = namedtuple("Utterance", "text heard cut")


class ScreenReaderRun(TerminalRun):
    """quelix-setup under a real screen reader: Debian's fenrir in its own pseudo-terminal
    (TERM=linux, as on the console), itself in a tmux pane, speaking through a command that
    logs what it says and whether it was cut off. Keys go through fenrir as a user types them;
    Escape and F1, which fenrir's terminal mode keeps to itself, go straight into the program's
    terminal (TIOCSTI)."""

    def __init__(self, tmux, build_dir, **kwargs):
        kwargs.setdefault("term", "linux")
        super().__init__(tmux, build_dir, **kwargs)
        self.spoken = os.path.join(self.tmp, "spoken")
        self._program_tty = None

    def start(self):
        say = os.path.join(self.tmp, "say.sh")
        app = os.path.join(self.tmp, "app.sh")
        with open(say, "w") as f:
            f.write(_SAY % (self.spoken, SPEECH_SECONDS_PER_CHARACTER))
        with open(app, "w") as f:
            f.write("#!/bin/sh\nexec env HOME='%s' %s\n" % (
                self.home, " ".join("'%s'" % a for a in self.argv)))
        for path in (say, app):
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        options = ("speech#driver=genericDriver;speech#genericSpeechCommand=%s \"fenrirText\";"
                   "sound#enabled=False;general#shell=%s" % (say, app))
        env = dict(self.env, HOME=self.home)
        self.pane = self.tmux.start(["fenrir", "-e", "-o", options], env, width=self.width,
                                    height=self.height, cwd=self.tmp)
        return self

    def stop(self):
        if self._program_tty is not None:
            os.close(self._program_tty)
            self._program_tty = None
        super().stop()

    def utterances(self):
        """Everything said so far, in order."""
        try:
            with open(self.spoken) as f:
                lines = f.read().splitlines()
        except OSError:
            return []
        said = []
        text, start = None, None
        for line in lines:
            mark, _, rest = line.partition(" ")
            if mark == ">":
                if text is not None:  # no end logged yet: still being said
                    said.append(Utterance(text, False, False))
                stamp, _, text = rest.partition(" ")
                start = float(stamp)
            elif mark in "=!" and text is not None:
                took = float(rest) - start
                said.append(Utterance(text, mark == "=" or took >= HEARD_SECONDS, mark == "!"))
                text = None
        if text is not None:
            said.append(Utterance(text, False, False))
        return said

    def wait_quiet(self, seconds=0.5, timeout=30):
        """Until the last utterance has ended and nothing new has come for `seconds`: the
        reader is done."""
        def log_size():
            try:
                return os.path.getsize(self.spoken)
            except OSError:
                return 0
        last = [log_size(), time.monotonic()]

        def still():
            now = log_size()
            if now != last[0]:
                last[0], last[1] = now, time.monotonic()
                return False
            said = self.utterances()
            speaking = said and not said[-1].heard and not said[-1].cut
            return not speaking and time.monotonic() - last[1] >= seconds
        wait_until(still, timeout, "the screen reader to finish speaking", interval=0.05)

    def program_pid(self):
        """The program's process, below fenrir's."""
        def find():
            pending = [self.pane.pid]
            while pending:
                pid = pending.pop()
                try:
                    if os.path.basename(os.readlink("/proc/%d/exe" % pid)) == "quelix-setup":
                        return pid
                    for task in os.listdir("/proc/%d/task" % pid):
                        with open("/proc/%d/task/%s/children" % (pid, task)) as f:
                            pending += [int(p) for p in f.read().split()]
                except OSError:
                    continue
            return None
        return wait_until(find, 20, "the program under the screen reader")

    def inject(self, data):
        """Bytes into the program's terminal input, past the reader."""
        if self._program_tty is None:
            self._program_tty = os.open("/proc/%d/fd/0" % self.program_pid(),
                                        os.O_RDWR | os.O_NOCTTY)
        for b in data:
            fcntl.ioctl(self._program_tty, termios.TIOCSTI, bytes([b]))

    def keys(self, *names):
        for name in names:
            if name == "Escape":
                self.inject(b"\x1b")
            elif name == "F1":
                self.inject(b"\x1bOP")
            else:
                self.pane.keys(name)

    def said_after(self, action):
        """What is said of the screen after the action, once the reader is done (without
        fenrir's own notice that the cursor's cell "has attribute")."""
        self.wait_quiet()
        before = len(self.utterances())
        action()
        time.sleep(0.2)
        self.wait_quiet()
        return [u for u in self.utterances()[before:] if u.text.strip() != "has attribute"]
