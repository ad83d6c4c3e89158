"""A harness for end-to-end tests of the programs in a real terminal: tmux on a private socket.

    with Tmux() as tmux:
        pane = tmux.start([program], env={"TERM": "tmux-256color"}, width=80, height=25)
        pane.wait_text("Main Menu")
        pane.keys("Down", "Enter")
        pane.send_bytes(b"\\x1b[<0;12;5M")     # a mouse press, as the terminal would send it
        cells = pane.cells()                  # 25 rows of Cell(ch, fg, bg, bold, blink)
        status = pane.wait_exit()

Each Tmux runs its own server (`tmux -L NAME -f /dev/null`) with no status line and no Escape
delay of its own. A pane stays after its program ends, with what the program left on it (the
terminal's modes included), and the exit status is kept. The program runs in a pane of exactly the size asked for, with
exactly the environment given (nothing is inherited). The server is ended by its process id on
leaving. Waiting is always for a condition, with a time limit.
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
from collections import namedtuple

from xharness import wait_until

_counter = [0]

# One cell of a pane as tmux reports it: the character and the colours in ANSI numbers
# (0-15, 16-255 for the other entries of the 256-colour palette, RGB + (r << 16 | g << 8 | b)
# for a 24-bit colour, or -1 for the terminal's default), bold, blink, whether the character is
# from the VT100 line-drawing set (then ch is the set's letter: q a horizontal line, x a
# vertical one), and the attributes dim, underline and reverse.
Cell = namedtuple("Cell", "ch fg bg bold blink line_set dim underline reverse",
                  defaults=(False, False, False))
RGB = 1 << 24

_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_styled_lines(lines, width):
    """The cells of the lines of `capture-pane -e -p` output, each padded to width with default
    cells. tmux carries the colours over from one line to the next without repeating them."""
    state = [-1, -1, False, False, False, False, False, False]
    return [_parse_styled_line(line, width, state) for line in lines]


def _parse_styled_line(line, width, state):
    cells = []
    fg, bg, bold, blink, line_set, dim, underline, reverse = state
    i = 0
    while i < len(line):
        m = _SGR.match(line, i)
        if m:
            params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] if m.group(1) else [0]
            k = 0
            while k < len(params):
                p = params[k]
                if p == 0:
                    fg, bg, bold, blink = -1, -1, False, False
                    dim, underline, reverse = False, False, False
                elif p == 1:
                    bold = True
                elif p == 2:
                    dim = True
                elif p == 4:
                    underline = True
                elif p == 7:
                    reverse = True
                elif p == 22:
                    bold = dim = False
                elif p == 24:
                    underline = False
                elif p == 27:
                    reverse = False
                elif p == 5:
                    blink = True
                elif p == 25:
                    blink = False
                elif 30 <= p <= 37:
                    fg = p - 30
                elif p == 39:
                    fg = -1
                elif 40 <= p <= 47:
                    bg = p - 40
                elif p == 49:
                    bg = -1
                elif 90 <= p <= 97:
                    fg = p - 90 + 8
                elif 100 <= p <= 107:
                    bg = p - 100 + 8
                elif p in (38, 48) and k + 2 < len(params) and params[k + 1] == 5:
                    if p == 38:
                        fg = params[k + 2]
                    else:
                        bg = params[k + 2]
                    k += 2
                elif p in (38, 48) and k + 4 < len(params) and params[k + 1] == 2:
                    rgb = RGB + (params[k + 2] << 16 | params[k + 3] << 8 | params[k + 4])
                    if p == 38:
                        fg = rgb
                    else:
                        bg = rgb
                    k += 4
                k += 1
            i = m.end()
            continue
        if line[i] in "\x0e\x0f":  # shift out to the line-drawing set, and back in
            line_set = line[i] == "\x0e"
            i += 1
            continue
        if line[i] == "\x1b":
            # Another escape (a character set change): skip it whole.
            m = re.match(r"\x1b(\([0B]|\[[0-9;?]*[A-Za-z])", line[i:])
            i += len(m.group(0)) if m else 1
            continue
        cells.append(Cell(line[i], fg, bg, bold, blink, line_set, dim, underline, reverse))
        i += 1
    state[:] = [fg, bg, bold, blink, line_set, dim, underline, reverse]
    while len(cells) < width:
        cells.append(Cell(" ", -1, -1, False, False, False))
    return cells[:width]


class Pane:
    """The program's pane in a Tmux server."""

    def __init__(self, tmux, target, width, height, status_path):
        self.tmux = tmux
        self.target = target
        self.width = width
        self.height = height
        self.status_path = status_path

    def _run(self, *args, check=True):
        return self.tmux.run(*args, check=check)

    def display(self, fmt):
        return self._run("display-message", "-p", "-t", self.target, fmt).stdout.rstrip("\n")

    @property
    def pid(self):
        """The program's process id (a child of the pane's shell)."""
        shell = int(self.display("#{pane_pid}"))
        def child():
            try:
                with open("/proc/%d/task/%d/children" % (shell, shell)) as f:
                    return [int(p) for p in f.read().split()]
            except OSError:
                return []
        return wait_until(child, 10, "the program's process")[0]

    def alive(self):
        return not os.path.exists(self.status_path)

    def modes(self):
        """Alternate screen, any mouse reporting, visible cursor: '001' is a terminal restored."""
        return self.display("#{alternate_on}#{mouse_any_flag}#{cursor_flag}")

    # What the user does.
    def keys(self, *names):
        """Named keys (tmux's names: Enter, Escape, Down, F10, C-Left, ...), one command each."""
        for name in names:
            self._run("send-keys", "-t", self.target, name)

    def type(self, text):
        self._run("send-keys", "-l", "-t", self.target, text)

    def send_bytes(self, data):
        """Raw bytes into the terminal's input, as the terminal would send them."""
        self._run("send-keys", "-t", self.target, "-H", *("%02x" % b for b in data))

    def resize(self, width, height):
        self._run("resize-window", "-t", self.target, "-x", str(width), "-y", str(height))
        self.width, self.height = width, height

    def signal(self, signum):
        os.kill(self.pid, signum)

    # What the user sees.
    def rows(self):
        out = self._run("capture-pane", "-p", "-t", self.target).stdout
        lines = out.split("\n")[: self.height]
        lines += [""] * (self.height - len(lines))
        return [line.ljust(self.width) for line in lines]

    def history(self):
        """Everything the ordinary screen holds, the lines scrolled off the top included."""
        return self._run("capture-pane", "-p", "-S", "-", "-t", self.target).stdout

    def cells(self):
        out = self._run("capture-pane", "-p", "-e", "-N", "-t", self.target).stdout
        lines = out.split("\n")[: self.height]
        lines += [""] * (self.height - len(lines))
        return parse_styled_lines(lines, self.width)

    def find_text(self, text):
        for r, row in enumerate(self.rows()):
            c = row.find(text)
            if c >= 0:
                return (c, r)
        return None

    def wait_text(self, text, timeout=15):
        def found():
            where = self.find_text(text)
            if where is None and not self.alive():
                raise AssertionError("the program ended without showing %r:\n%s" % (
                    text, "\n".join(self.rows())))
            return where
        return wait_until(found, timeout, "%r in the terminal" % text, interval=0.05)

    def wait_gone(self, text, timeout=15):
        return wait_until(lambda: self.find_text(text) is None, timeout,
                          "%r to leave the terminal" % text, interval=0.05)

    def wait_exit(self, timeout=20):
        """Waits for the program to end and answers its exit status (128 + n after signal n)."""
        wait_until(lambda: not self.alive(), timeout, "the program to end", interval=0.05)
        with open(self.status_path) as f:
            return int(f.read())

    # The bytes the program writes.
    def start_log(self, path):
        self._run("pipe-pane", "-o", "-t", self.target, "cat >> '%s'" % path)

    def stop_log(self):
        self._run("pipe-pane", "-t", self.target)


class Tmux:
    """A tmux server of its own; a context manager that ends it on leaving."""

    def __init__(self):
        _counter[0] += 1
        self.socket = "quelix-e2e-%d-%d" % (os.getpid(), _counter[0])
        self.tmux = shutil.which("tmux")
        if self.tmux is None:
            raise RuntimeError("tmux is not installed")
        self.server_pid = None
        self._panes = 0
        self.folder = tempfile.mkdtemp(prefix="quelix-tmux-")

    def run(self, *args, check=True):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "TERM": "xterm",
               "TMUX_TMPDIR": os.environ.get("TMUX_TMPDIR", "/tmp")}
        return subprocess.run([self.tmux, "-u", "-L", self.socket, "-f", "/dev/null", *args],
                              env=env, capture_output=True, text=True, check=check, timeout=20)

    def start_server(self):
        # A session that only keeps the server up, so that options are set before any program
        # starts.
        self.run("new-session", "-d", "-s", "keep", "-x", "80", "-y", "25", "sleep", "100000")
        self.server_pid = int(self.run("display-message", "-p", "-t", "keep", "#{pid}").stdout)
        self.run("set-option", "-s", "escape-time", "0")
        self.run("set-option", "-g", "status", "off")
        return self

    def start(self, argv, env, width=80, height=25, cwd=None):
        """Runs argv in a new pane of width x height with exactly the environment env."""
        self._panes += 1
        name = "app%d" % self._panes
        status = os.path.join(self.folder, name + ".status")
        # A small shell stays in the pane after the program, so that the pane still shows what
        # the program left behind (the modes included) and the exit status can be read.
        script = '"$@"; echo $? > "$0.tmp" && mv "$0.tmp" "$0"; exec sleep 100000'
        command = ["sh", "-c", script, status, "env", "-i"]
        command += ["%s=%s" % kv for kv in sorted(env.items())] + list(argv)
        args = ["new-session", "-d", "-s", name, "-x", str(width), "-y", str(height)]
        if cwd:
            args += ["-c", cwd]
        self.run(*args, *command)
        return Pane(self, name + ":0.0", width, height, status)

    def stop(self):
        if self.server_pid is None:
            return
        self.run("kill-server", check=False)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            try:
                os.kill(self.server_pid, 0)
            except ProcessLookupError:
                break
            time.sleep(0.02)
        else:
            os.kill(self.server_pid, signal.SIGKILL)
        self.server_pid = None
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self.start_server()

    def __exit__(self, *exc):
        self.stop()
