"""Bytes the terminal back end writes, side by side with whiptail and dialog showing an 8-item
menu in the same kind of pseudo-terminal (80 x 25, the same TERM, UTF-8): the first frame, one
move of the selection (their items padded so that the highlight is as wide as ours, 32 cells),
and the time from a key written to the terminal to the first byte of the answer. For the setup
program also opening the joystick dialog and closing it again. These are what a slow link (SSH
over a modem, a serial console) has to carry.

    /usr/bin/python3 bench/terminal_bytes.py BUILD_DIR [TERM ...] [--rounds N]
"""
import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

MENU = ["Configure Display", "Configure Joystick", "Configure Keyboard", "Configure Mouse",
        "Configure Sound", "Compatibility", "Save parameters and launch", "Multiplayer setup"]
HIGHLIGHT = 32  # the cells of the setup program's highlighted entry
DOWN = b"\x1b[B"
UP = b"\x1b[A"
QUIET = 0.3  # a frame is all there once the terminal has been quiet this long


class Terminal:
    """A program on a pseudo-terminal of its own, 80 x 25."""

    def __init__(self, argv, env):
        pid, fd = pty.fork()
        if pid == 0:
            os.execvpe(argv[0], argv, env)
        self.pid, self.fd = pid, fd
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.kill(pid, signal.SIGWINCH)

    def read_until_quiet(self, first_within=10.0):
        """The bytes written from now until the terminal has been quiet for QUIET, and the
        time to the first of them."""
        data = b""
        start = time.monotonic()
        first = None
        deadline = start + first_within
        while True:
            wait = (deadline if first is None else last + QUIET) - time.monotonic()
            if wait <= 0:
                return data, first
            ready, _, _ = select.select([self.fd], [], [], wait)
            if not ready:
                continue
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                return data, first
            if not chunk:
                return data, first
            if first is None:
                first = time.monotonic() - start
            last = time.monotonic()
            data += chunk

    def key(self, key):
        os.write(self.fd, key)
        return self.read_until_quiet()

    def stop(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def frame_bytes(data):
    """A frame without the modes a program sets once at start (alternate screen, keypad,
    mouse): the screen's own bytes."""
    for mode in (b"\x1b[?1049h", b"\x1b[?1000h", b"\x1b[?1003h", b"\x1b[?1006h", b"\x1b[?7l",
                 b"\x1b[?1h\x1b=", b"\x1b[?1h", b"\x1b=", b"\x1b[22;0;0t", b"\x1b[?1049h"):
        data = data.replace(mode, b"", 1)
    return len(data)


def measure(argv, env, rounds, dialog=None):
    term = Terminal(argv, env)
    try:
        first, _ = term.read_until_quiet()
        # The arrows as the terminal sends them in the cursor-key mode the program chose.
        down, up = (b"\x1bOB", b"\x1bOA") if b"\x1b[?1h" in first else (DOWN, UP)
        moves = {down: [], up: []}
        latencies = []
        for i in range(rounds):
            key = down if i % 2 == 0 else up
            data, latency = term.key(key)
            if latency is None:
                raise RuntimeError("%s wrote nothing for a move" % argv[0])
            moves[key].append(len(data))
            latencies.append(latency * 1000)
        figures = {"first frame": frame_bytes(first),
                   "down": statistics.median(moves[down]), "up": statistics.median(moves[up]),
                   "key to output, ms": statistics.median(latencies)}
        if dialog:
            # From the entry the moves left selected (the first after an even number of
            # moves, the second after an odd one) to the second, the joystick's.
            if rounds % 2 == 0:
                term.key(down)
            for name, key in dialog:
                figures[name] = len(term.key(key)[0])
        return figures
    finally:
        term.stop()


def main():
    args = [a for a in sys.argv[1:]]
    rounds = 21
    if "--rounds" in args:
        i = args.index("--rounds")
        rounds = int(args[i + 1])
        del args[i:i + 2]
    build_dir = args[0] if args else "build"
    terms = args[1:] or ["xterm-256color", "xterm-16color", "xterm", "tmux-256color", "linux"]
    setup = os.path.abspath(os.path.join(build_dir, "quelix-setup"))
    home = tempfile.mkdtemp(prefix="quelix-bench-")
    base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "HOME": home}
    peers = []
    for name, notags in (("whiptail", "--notags"), ("dialog", "--no-tags")):
        if shutil.which(name):
            items = [a for k, item in enumerate(MENU) for a in (str(k + 1),
                                                                  item.ljust(HIGHLIGHT))]
            peers.append((name, [name, notags, "--menu", "Main Menu", "20", "60", "8"] + items))
        else:
            print("%s is not installed (scripts/install-deps): left out" % name)
    print("terminal bytes at 80 x 25, UTF-8; medians of %d moves (Down and Up in turn)" % rounds)
    print("| TERM | program | first frame | a move down, up | key to output, ms | "
          "joystick dialog opened, closed |")
    print("|---|---|---|---|---|---|")
    for term in terms:
        env = dict(base, TERM=term)
        ours = measure([setup], dict(env, TEXTSCREEN_BACKEND="terminal"), rounds,
                       dialog=[("opened", b"\r"), ("closed", b"\x1b")])
        print("| %s | quelix-setup | %d | %d, %d | %.2f | %d, %d |" % (
            term, ours["first frame"], ours["down"], ours["up"], ours["key to output, ms"],
            ours["opened"], ours["closed"]))
        for name, argv in peers:
            peer = measure(argv, env, rounds)
            print("| %s | %s | %d | %d, %d | %.2f | |" % (
                term, name, peer["first frame"], peer["down"], peer["up"],
                peer["key to output, ms"]))
    shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
