"""The Linux console, for real: a program run on a virtual console (/dev/tty1), and the cells
the kernel shows, read back as screen readers read them: the glyphs from /dev/vcsN, decoded
through the console font's Unicode map, and the attributes from /dev/vcsaN (the same
foreground, background and blink bits as the text screen's own cells). Only where the machine
has a virtual console this user may write and read, of at least 80 x 25; the tests using it
take turns through a lock."""
import ctypes
import fcntl
import os
import signal
import struct
import subprocess
import termios
from collections import namedtuple

from xharness import wait_until

# (glyph as a character, foreground 0-15, background 0-7, blink) of a console cell.
ConsoleCell = namedtuple("ConsoleCell", "ch fg bg blink")

_GIO_UNIMAP = 0x4B66
_LOCK = "/tmp/quelix-e2e-console.lock"


class _UniPair(ctypes.Structure):
    _fields_ = [("unicode", ctypes.c_ushort), ("fontpos", ctypes.c_ushort)]


class _UniMapDesc(ctypes.Structure):
    _fields_ = [("entry_ct", ctypes.c_ushort), ("entries", ctypes.POINTER(_UniPair))]


class LinuxConsole:
    def __init__(self, number=1):
        self.tty = "/dev/tty%d" % number
        self.vcs = "/dev/vcs%d" % number
        self.vcsa = "/dev/vcsa%d" % number
        self._lock = None

    def why_unusable(self):
        """None where the console can be used, else why not."""
        for path, mode in ((self.tty, os.R_OK | os.W_OK), (self.vcs, os.R_OK),
                           (self.vcsa, os.R_OK)):
            if not os.path.exists(path) or not os.access(path, mode):
                return "no %s this user can use" % path
        try:
            fd = os.open(self.tty, os.O_RDWR | os.O_NOCTTY)
        except OSError as e:
            return "%s: %s" % (self.tty, e)
        try:
            rows, cols = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ, b"\0" * 8))[:2]
            self._unimap(fd)
        except OSError as e:
            return "%s is no virtual console: %s" % (self.tty, e)
        finally:
            os.close(fd)
        if cols < 80 or rows < 25:
            return "%s is %d x %d" % (self.tty, cols, rows)
        return None

    @staticmethod
    def _unimap(fd):
        entries = (_UniPair * 65535)()
        desc = _UniMapDesc(65535, entries)
        fcntl.ioctl(fd, _GIO_UNIMAP, desc)
        glyphs = {}
        for i in range(desc.entry_ct):
            glyphs.setdefault(entries[i].fontpos, chr(entries[i].unicode))
        return glyphs

    def cells(self):
        """The rows of cells the console shows (its first 25 rows, 80 columns)."""
        fd = os.open(self.tty, os.O_RDWR | os.O_NOCTTY)
        try:
            glyphs = self._unimap(fd)
        finally:
            os.close(fd)
        with open(self.vcsa, "rb") as f:
            data = f.read()
        rows, cols = data[0], data[1]
        body = data[4:]
        out = []
        for y in range(min(rows, 25)):
            row = []
            for x in range(80):
                glyph, attr = body[2 * (y * cols + x)], body[2 * (y * cols + x) + 1]
                row.append(ConsoleCell(glyphs.get(glyph, "?"), attr & 15, (attr >> 4) & 7,
                                       bool(attr & 0x80)))
            out.append(row)
        return out

    def text(self):
        return ["".join(c.ch for c in row) for row in self.cells()]

    def run(self, argv, env):
        return _ConsoleRun(self, argv, env)


class _ConsoleRun:
    """The program on the console as its standard input and output, and the console given back
    as it was afterwards (its modes, a reset of its screen)."""

    def __init__(self, console, argv, env):
        self.console, self.argv, self.env = console, argv, env

    def __enter__(self):
        self.lock = open(_LOCK, "w")
        fcntl.flock(self.lock, fcntl.LOCK_EX)
        self.fd = os.open(self.console.tty, os.O_RDWR | os.O_NOCTTY)
        self.modes = termios.tcgetattr(self.fd)
        os.write(self.fd, b"\x1bc")  # a screen that holds nothing of an earlier run
        self.proc = subprocess.Popen(self.argv, stdin=self.fd, stdout=self.fd,
                                     stderr=subprocess.DEVNULL, env=self.env,
                                     start_new_session=True)
        return self

    def wait_text(self, text, timeout=15):
        wait_until(lambda: any(text in row for row in self.console.text()), timeout,
                   "%r on the console" % text)

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        termios.tcsetattr(self.fd, termios.TCSANOW, self.modes)
        os.write(self.fd, b"\x1b[0m\x0f\x1bc")
        os.close(self.fd)
        fcntl.flock(self.lock, fcntl.LOCK_UN)
        self.lock.close()
        return False
