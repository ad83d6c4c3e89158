"""A harness for end-to-end tests of the programs on a real X server (Xvfb).

    with XServer() as x:
        app = App(x, [path_to_program], env={"TEXTSCREEN_FONT": "small"}, home=tmp_home)
        try:
            wid = app.wait_window("^Text screen demo$")
            app.key("F1", "shift+a")
            shot = app.wait_screen(lambda s: s.cell(4, 2)[0] == 0xDA, what="the frame")
            app.click_cell(10, 5, button=1)
            app.close_window()
            app.wait_exit(10)
        except Exception:
            app.save_screenshot("failure.png")
            raise
        finally:
            app.stop()

XServer starts Xvfb at depth 24 (so screenshots hold the palette values exactly) on a display
number it asks Xvfb for; App launches a program on it, finds its window by caption, sends keys
and clicks with xdotool, closes the window as a user would (WM_DELETE_WINDOW), takes xwd
screenshots and decodes them into pixels and text cells. Every process started here is ended
by its process id. Waiting is always for a condition, with a time limit.

With QUELIX_E2E_SDL12_COMPAT naming a folder that holds sdl12-compat's libSDL-1.2.so.0 (SDL
1.2's interface over SDL 2), every program the tests start runs on that library instead of the
system's SDL 1.2: the folder goes first on LD_LIBRARY_PATH, and each window found is checked to
belong to a program that loaded it. UNDER_SDL12_COMPAT tells the scripts which library runs: it
also holds where the system's own SDL 1.2 is sdl12-compat.
"""
import argparse
import atexit
import ctypes
import ctypes.util
import itertools
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

SDL12_COMPAT_DIR = os.environ.get("QUELIX_E2E_SDL12_COMPAT") or None
SDL_LIBRARY_NAME = "libSDL-1.2.so.0"


def _system_sdl_is_sdl12_compat():
    """Whether the system's own SDL 1.2 is sdl12-compat (as from Debian 13 on), which numbers
    itself 1.2.50 and later."""
    try:
        library = ctypes.CDLL(SDL_LIBRARY_NAME)
    except OSError:
        return False
    library.SDL_Linked_Version.restype = ctypes.POINTER(ctypes.c_uint8 * 3)
    major, minor, patch = library.SDL_Linked_Version().contents
    return (major, minor) == (1, 2) and patch >= 50


UNDER_SDL12_COMPAT = SDL12_COMPAT_DIR is not None or _system_sdl_is_sdl12_compat()


def _use_sdl12_compat():
    """Puts the compatibility library first on the library path of every process started from
    here on; a folder without the library is an error, never a silent run on the system's."""
    if SDL12_COMPAT_DIR is None:
        return
    folder = os.path.realpath(SDL12_COMPAT_DIR)
    if not os.path.isfile(os.path.join(folder, SDL_LIBRARY_NAME)):
        raise RuntimeError(f"QUELIX_E2E_SDL12_COMPAT: no {SDL_LIBRARY_NAME} in {folder}")
    rest = os.environ.get("LD_LIBRARY_PATH")
    os.environ["LD_LIBRARY_PATH"] = folder + (":" + rest if rest else "")


_use_sdl12_compat()


def loaded_sdl_library(pid):
    """The real path of the SDL 1.2 library a running process has mapped, or None."""
    with open(f"/proc/{pid}/maps", encoding="utf-8", errors="replace") as f:
        for line in f:
            fields = line.split(None, 5)
            if len(fields) == 6 and os.path.basename(fields[5].strip()).startswith("libSDL-1.2.so"):
                return os.path.realpath(fields[5].strip())
    return None


_copies_for_other_users = {}


def copy_for_other_users(program):
    """The path of a copy of a program of the build folder that another user (nobody, for a
    test of what root's rights would hide) can run: the checkout may lie in a folder only its
    owner can enter, as root's home is. One copy per program, in a folder of mode 0755 under
    the system's temporary folder, removed when the tests end."""
    program = os.path.realpath(program)
    if program not in _copies_for_other_users:
        folder = tempfile.mkdtemp(prefix="quelix-shared-")
        os.chmod(folder, 0o755)
        atexit.register(shutil.rmtree, folder, True)
        copy = os.path.join(folder, os.path.basename(program))
        shutil.copy2(program, copy)
        os.chmod(copy, 0o755)
        _copies_for_other_users[program] = copy
    return _copies_for_other_users[program]


FONT_SOURCE = os.path.join(HERE, "..", "..", "textscreen", "txt_font_data.cpp")

# The toolkit's palette, indexed by colour number.
PALETTE = [
    (0, 0, 0), (0, 0, 168), (0, 168, 0), (0, 168, 168),
    (168, 0, 0), (168, 0, 168), (168, 84, 0), (168, 168, 168),
    (84, 84, 84), (84, 84, 254), (84, 254, 84), (84, 254, 254),
    (254, 84, 84), (254, 84, 254), (254, 254, 84), (254, 254, 254),
]
COLOR_OF = {rgb: i for i, rgb in enumerate(PALETTE)}


# The command line of the running script, once test_main has read it.
ARGS = None


def wait_until(predicate, timeout, what="the condition", interval=0.02):
    """Calls predicate until it answers something true, and answers that; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def test_has_failed(test):
    """True once the running test (a unittest.TestCase) has failed or raised, for cleanups that
    keep a screenshot of a failure. Python 3.11 records each failure in the result at once (a
    cleanup's own success flag starts afresh); older versions kept a list in the outcome."""
    outcome = getattr(test, "_outcome", None)
    if outcome is None:
        return False
    if hasattr(outcome, "errors"):
        return any(err for _, err in outcome.errors if err)
    result = getattr(outcome, "result", None)
    recorded = getattr(result, "errors", []) + getattr(result, "failures", [])
    return any(failed is test for failed, _ in recorded)


def _end(proc, grace=3.0):
    """Ends one process this harness started, by its id: SIGTERM, then SIGKILL."""
    if proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait(grace)


class XServer:
    """Xvfb on a free display; a context manager that ends it on leaving."""

    def __init__(self, width=1024, height=768, depth=24):
        self.geometry = f"{width}x{height}x{depth}"
        self.proc = None
        self.display = None
        # Where the last window found on this server opened (see App.wait_window).
        self.window_offset = (0, 0)

    def start(self, timeout=10):
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.geometry,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + timeout
        try:
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline or self.proc.poll() is not None:
                    raise RuntimeError("Xvfb did not start")
                chunk = os.read(read_fd, 16)
                if not chunk:
                    raise RuntimeError("Xvfb did not report its display")
                number += chunk
        finally:
            os.close(read_fd)
        self.display = ":" + number.decode().strip()
        return self

    def stop(self):
        if self.proc is not None:
            _end(self.proc)
            self.proc = None

    def env(self):
        return {"DISPLAY": self.display}

    def run(self, *args, timeout=10, check=True):
        """Runs an X client (xdotool, xwd) on this display and answers its output."""
        env = dict(os.environ, DISPLAY=self.display)
        proc = subprocess.run(list(args), env=env, capture_output=True, timeout=timeout)
        if check and proc.returncode != 0:
            raise RuntimeError(f"{args[0]} failed: {proc.stderr.decode(errors='replace')}")
        return proc.stdout

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


class SilentDisplay:
    """An X display that never answers: a socket where an X server's would be, which takes
    connections and says nothing, so that a client waits for the server's greeting for ever. It
    is Linux's abstract socket of the display (which Xlib tries first), on a number no X server
    uses; a context manager that closes it on leaving."""

    def __init__(self):
        self.socket = None
        self.display = None

    def start(self):
        for number in range(4200, 4300):
            if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                listener.bind(f"\0/tmp/.X11-unix/X{number}")
            except OSError:
                listener.close()
                continue
            listener.listen(16)
            self.socket, self.display = listener, f":{number}"
            return self
        raise RuntimeError("no free display number for a silent display")

    def stop(self):
        if self.socket is not None:
            self.socket.close()
            self.socket = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


def child_processes(pid):
    """The process ids whose parent is pid, zombies left out."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid and fields[0] != "Z":
            found.append(int(name))
    return found


def process_running(pid):
    """Whether pid is a process that has not ended (a zombie has)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class Font:
    """A font of the text screen, read from the committed glyph tables."""

    def __init__(self, name, w, h):
        self.w, self.h = w, h
        with open(FONT_SOURCE, encoding="utf-8") as f:
            source = f.read()
        body = re.search(name + r"\[\d+\] = \{(.*?)\};", source, re.S).group(1)
        body = re.sub(r"//[^\n]*", "", body)
        data = [int(v, 16) for v in re.findall(r"0x[0-9a-f]{2}", body)]
        self.glyphs = [tuple(data[c * h:(c + 1) * h]) for c in range(256)]
        # Glyph bitmap -> code; the first code wins for glyphs drawn alike.
        self.codes = {}
        for code, glyph in enumerate(self.glyphs):
            self.codes.setdefault(glyph, code)


MAIN_FONT = None
SMALL_FONT = None


def font_for_width(window_width):
    """The font of a text screen window of that width (640: 8 x 16, 320: 4 x 8)."""
    global MAIN_FONT, SMALL_FONT
    if window_width == 320:
        SMALL_FONT = SMALL_FONT or Font("small_font_data", 4, 8)
        return SMALL_FONT
    MAIN_FONT = MAIN_FONT or Font("main_font_data", 8, 16)
    return MAIN_FONT


class Screenshot:
    """An xwd capture of a window: pixels as (r, g, b) and the text cells they show. A window
    drawn at scale k shows each font pixel as a k x k block; its cells are read from the top
    left pixel of each block."""

    def __init__(self, xwd, scale=1):
        fields = struct.unpack(">25I", xwd[:100])
        header_size, _, _, depth, width, height = fields[:6]
        byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
        red_mask, green_mask, blue_mask = fields[14:17]
        ncolors = fields[19]
        if bits_per_pixel != 32 or depth not in (24, 30):
            raise ValueError(f"expected a 24- or 30-bit capture, got depth {depth}/{bits_per_pixel}")
        self.width, self.height = width, height
        data = xwd[header_size + ncolors * 12:]
        self.pixels = []
        masks = (red_mask, green_mask, blue_mask)
        if masks == (0xFF0000, 0xFF00, 0xFF):
            # Bytes B, G, R, unused (least significant first) or unused, R, G, B.
            first = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
            for y in range(height):
                row = data[y * bytes_per_line:y * bytes_per_line + 4 * width]
                self.pixels.append(list(zip(*(row[i::4] for i in first))))
        else:
            # Each channel read as its top 8 bits: a 10-bit channel (a display of 30-bit colour)
            # shows palette level c when its value's top 8 bits are c.
            fmt = "<" if byte_order == 0 else ">"
            shifts = [(m, (m & -m).bit_length() - 1 + max(0, bin(m).count("1") - 8))
                      for m in masks]
            for y in range(height):
                row = struct.unpack_from(f"{fmt}{width}I", data, y * bytes_per_line)
                self.pixels.append([tuple((p & m) >> s for m, s in shifts) for p in row])
        self._read_cells(scale)

    @classmethod
    def from_pixels(cls, pixels, scale=1):
        """A capture made another way (a Wayland compositor's screenshot): rows of (r, g, b)."""
        shot = cls.__new__(cls)
        shot.pixels = pixels
        shot.width, shot.height = len(pixels[0]), len(pixels)
        shot._read_cells(scale)
        return shot

    def _read_cells(self, scale):
        width, height = self.width, self.height
        self.scale = scale
        self._grid = self.pixels if scale == 1 else [row[::scale] for row in self.pixels[::scale]]
        self.font = font_for_width(width // scale)
        # The cells on the capture: all 80 x 25, unless the window reaches past the screen's
        # edge, where X has no pixels to give.
        self.cols = min(80, width // scale // self.font.w)
        self.rows = min(25, height // scale // self.font.h)

    def pixel(self, x, y):
        return self.pixels[y][x]

    def cell_colors(self, col, row):
        """The palette indices found in a cell, most frequent first."""
        counts = {}
        f = self.font
        for y in range(row * f.h, (row + 1) * f.h):
            for x in range(col * f.w, (col + 1) * f.w):
                rgb = self._grid[y][x]
                counts[rgb] = counts.get(rgb, 0) + 1
        return [COLOR_OF.get(rgb, -1) for rgb, _ in sorted(counts.items(), key=lambda i: -i[1])]

    def cell(self, col, row):
        """(code, fg, bg) a cell shows. A cell of one colour reads as a space on it; a glyph
        that matches no bitmap of the font reads as code -1."""
        f = self.font
        colors = self.cell_colors(col, row)
        if len(colors) == 1:
            return (32, colors[0], colors[0])
        if len(colors) > 2:
            return (-1, colors[0], colors[1])
        for fg, bg in ((colors[1], colors[0]), (colors[0], colors[1])):
            rgb = PALETTE[fg] if 0 <= fg < 16 else None
            glyph = []
            for y in range(row * f.h, (row + 1) * f.h):
                bits = 0
                for i in range(f.w):
                    if self._grid[y][col * f.w + i] == rgb:
                        bits |= 0x80 >> i
                glyph.append(bits)
            code = f.codes.get(tuple(glyph))
            if code is not None:
                return (code, fg, bg)
        return (-1, colors[1], colors[0])

    def text(self, col, row, n):
        """The characters of n cells as a string of code page 437 codes ('?' where unknown)."""
        return "".join(chr(c) if c >= 0 else "?" for c, _, _ in
                       (self.cell(col + i, row) for i in range(n)))

    def shows(self, col, row, code, fg, bg):
        """Whether the cell's pixels are exactly glyph code in fg on bg."""
        f = self.font
        for r in range(f.h):
            bits = f.glyphs[code][r]
            for i in range(f.w):
                want = PALETTE[fg] if bits & (0x80 >> i) else PALETTE[bg]
                if self._grid[row * f.h + r][col * f.w + i] != want:
                    return False
        return True

    def save_png(self, path):
        raw = b"".join(b"\x00" + bytes(itertools.chain.from_iterable(row)) for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = (b"\x89PNG\r\n\x1a\n"
               + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)


class App:
    """A program started on an XServer, with its standard output collected line by line."""

    def __init__(self, xserver, argv, env=None, home=None, cwd=None, scale=1):
        """scale: the scale the window is drawn at (TEXTSCREEN_SCALE or the automatic one),
        for reading its cells and clicking them."""
        self.x = xserver
        self.scale = scale
        full_env = dict(os.environ)
        full_env.pop("SDL_VIDEODRIVER", None)
        full_env.pop("TEXTSCREEN_FONT", None)
        full_env.pop("TEXTSCREEN_SCALE", None)
        full_env.update(xserver.env())
        # SDL 2 draws through Mesa, which would keep a shader cache in the fresh HOME, where the
        # tests look at everything the program leaves.
        full_env.setdefault("MESA_SHADER_CACHE_DISABLE", "true")
        if home is not None:
            full_env["HOME"] = home
        full_env.update(env or {})
        self.proc = subprocess.Popen(argv, env=full_env, cwd=cwd, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.lines = []
        self.stderr = b""
        self._lock = threading.Lock()
        self._readers = [threading.Thread(target=self._read_stdout, daemon=True),
                         threading.Thread(target=self._read_stderr, daemon=True)]
        for t in self._readers:
            t.start()
        self.wid = None
        self.last_shot = None

    # Each reader closes its pipe when the program's end of it closes, so that no pipe
    # outlives the output it carried, whether or not stop() is called.
    def _read_stdout(self):
        with self.proc.stdout:
            for line in self.proc.stdout:
                with self._lock:
                    self.lines.append(line.decode(errors="replace").rstrip("\n"))

    def _read_stderr(self):
        with self.proc.stderr:
            self.stderr = self.proc.stderr.read()

    def _join_readers(self, timeout=5):
        """Waits until the readers have taken everything the program wrote."""
        for t in self._readers:
            t.join(timeout)

    def output(self):
        with self._lock:
            return list(self.lines)

    def wait_output(self, predicate, timeout=10, what="a line of output"):
        """Waits for an output line that predicate accepts, and answers it. A program that has
        ended fails the wait only when none of all the lines it printed is accepted."""
        def first():
            return next((line for line in self.output() if predicate(line)), None)

        def found():
            line = first()
            if line is None and self.proc.poll() is not None:
                self._join_readers()
                line = first()
                if line is None:
                    self._check_alive()
            return line
        return wait_until(found, timeout, what)

    def _check_alive(self):
        if self.proc.poll() is not None:
            self._join_readers(1)
            raise RuntimeError(f"the program ended with status {self.proc.returncode}: "
                               f"{self.stderr.decode(errors='replace')}")

    def wait_window(self, caption_regex, timeout=10):
        """Waits until a visible window with a caption matching the regex exists; focuses it."""
        def search():
            self._check_alive()
            out = self.x.run("xdotool", "search", "--onlyvisible", "--name", caption_regex,
                             check=False)
            ids = out.split()
            return int(ids[-1]) if ids else None
        self.wid = wait_until(search, timeout, f"a window named {caption_regex}")
        self._check_sdl_library()
        self._keep_pointer_at_the_corner_offset()
        self.focus()
        return self.wid

    def _check_sdl_library(self):
        if SDL12_COMPAT_DIR is None:
            return
        loaded = loaded_sdl_library(self.proc.pid)
        want = os.path.realpath(os.path.join(SDL12_COMPAT_DIR, SDL_LIBRARY_NAME))
        if loaded is None or os.path.dirname(loaded) != os.path.dirname(want):
            raise RuntimeError(f"the program runs on {loaded}, not on sdl12-compat ({want})")

    def window_geometry(self):
        """(x, y, width, height): the window's top left corner on the screen and its size."""
        out = self.x.run("xdotool", "getwindowgeometry", str(self.wid)).decode()
        m = re.search(r"Position: (-?\d+),(-?\d+).*Geometry: (\d+)x(\d+)", out, re.S)
        return tuple(int(v) for v in m.groups())

    def window_position(self):
        return self.window_geometry()[:2]

    def _keep_pointer_at_the_corner_offset(self):
        """The system's SDL 1.2 opens its window at the screen's corner, sdl12-compat in its
        middle. The pointer is kept over the pixel of the window that it would be over if the
        window were at the corner, so that it hovers over the same cell under both libraries:
        it moves by the offset of this window from the last one's (the first from the
        corner)."""
        x, y = self.window_position()
        last_x, last_y = self.x.window_offset
        self.x.window_offset = (x, y)
        if (x, y) == (last_x, last_y):
            return
        out = self.x.run("xdotool", "getmouselocation").decode()
        m = re.search(r"x:(-?\d+) y:(-?\d+)", out)
        self.move(int(m.group(1)) - last_x, int(m.group(2)) - last_y)

    def focus(self):
        # With no window manager, focus follows the pointer unless a window takes it.
        self.x.run("xdotool", "windowfocus", str(self.wid), check=False)

    def key(self, *keysyms, delay_ms=12):
        """Real key presses and releases (XTEST) of keysyms such as "F1" or "shift+a"."""
        self.x.run("xdotool", "key", "--delay", str(delay_ms), *keysyms)

    def type(self, text):
        self.x.run("xdotool", "type", "--delay", "12", text)

    def move(self, x, y):
        """Moves the pointer to pixel (x, y) of the window."""
        self.x.run("xdotool", "mousemove", "--window", str(self.wid), str(x), str(y))

    def click(self, x, y, button=1):
        self.move(x, y)
        self.x.run("xdotool", "click", str(button))

    def click_cell(self, col, row, button=1):
        """Clicks the middle pixel of a cell."""
        f, k = self.screenshot().font, self.scale
        self.click((col * f.w * 2 + f.w) * k // 2, (row * f.h * 2 + f.h) * k // 2, button)

    def close_window(self):
        """Asks the window to close as a window manager's close button does."""
        xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                    ctypes.c_void_p]
        xlib.XFlush.argtypes = [ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                        ("pad", ctypes.c_long * 12)]  # an XEvent is 24 longs

        display = xlib.XOpenDisplay(self.x.display.encode())
        if not display:
            raise RuntimeError("cannot open the X display")
        try:
            ev = ClientMessage()
            ev.type = 33  # ClientMessage
            ev.display = display
            ev.window = self.wid
            ev.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
            ev.format = 32
            ev.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            ev.data[1] = 0  # CurrentTime
            xlib.XSendEvent(display, self.wid, 0, 0, ctypes.byref(ev))
            xlib.XFlush(display)
        finally:
            xlib.XCloseDisplay(display)

    def cover_and_uncover(self, x, y, w, h, rgb=0x00ff00):
        """Puts a window of another client, filled with one colour, over the pixels x, y, w, h
        of this window, and takes it away again, as a window moved across it would: the X server
        keeps nothing of what it covered, and the part is this window's to show again."""
        xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
        xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                             ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                             ctypes.c_ulong]
        xlib.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xlib.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        left, top = self.window_position()
        display = xlib.XOpenDisplay(self.x.display.encode())
        if not display:
            raise RuntimeError("cannot open the X display")
        try:
            cover = xlib.XCreateSimpleWindow(display, xlib.XDefaultRootWindow(display), left + x, top + y, w, h,
                                             0, 0, rgb)
            xlib.XMapRaised(display, cover)
            # Once the server has answered, the cover is on the screen, filled.
            xlib.XSync(display, 0)
            xlib.XDestroyWindow(display, cover)
            xlib.XSync(display, 0)
        finally:
            xlib.XCloseDisplay(display)

    def screenshot(self):
        self._check_alive()
        self.last_shot = Screenshot(self.x.run("xwd", "-silent", "-id", str(self.wid)),
                                    scale=self.scale)
        return self.last_shot

    def wait_screen(self, predicate, timeout=10, what="the screen"):
        """Takes screenshots until predicate accepts one, and answers it."""
        return wait_until(lambda: (lambda s: s if predicate(s) else None)(self.screenshot()),
                          timeout, what, interval=0.05)

    def save_screenshot(self, path):
        """Saves the latest screenshot (a new one if the window still exists) as a PNG."""
        try:
            self.screenshot()
        except Exception:
            pass
        if self.last_shot is not None:
            self.last_shot.save_png(path)
            return path
        return None

    def wait_exit(self, timeout=10):
        """Waits for the program to end by itself and answers its exit status; its output is
        then complete."""
        status = self.proc.wait(timeout)
        self._join_readers()
        return status

    def stop(self):
        _end(self.proc)
        self._join_readers(2)
        for stream in (self.proc.stdout, self.proc.stderr):
            stream.close()


def test_main(module):
    """Runs the tests of an end-to-end script with the command line every script takes:
    --build-dir (the programs), --data-dir (the test data), --artifacts (where screenshots are
    kept; build-dir/e2e-artifacts by default) and --keep-screenshots. The options reach the
    script as its global ARGS; anything else goes to unittest."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--data-dir", default=None)
    parser.add_argument("--artifacts", default=None)
    parser.add_argument("--keep-screenshots", action="store_true")
    args, rest = parser.parse_known_args()
    args.artifacts = args.artifacts or os.path.join(args.build_dir, "e2e-artifacts")
    global ARGS
    ARGS = args  # for the shared fixtures (fixtures.py)
    module.ARGS = args
    unittest.main(module=module, argv=[sys.argv[0]] + rest, verbosity=2)
