"""End-to-end: quelix-setup in a terminal that goes away or stops reading, on a pseudo-terminal
of the test's own (no terminal emulator reads it unless the test does). Losing the terminal ends
the program as a hang-up does, also where SIGHUP is ignored (as under nohup); a terminal that
stops reading never holds the ending signals back."""
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402

ARGS = None


class PtyRun:
    """The program on a pseudo-terminal of 80 x 25, in a session of its own."""

    def __init__(self, ignore_hangup=False):
        self.dir = tempfile.mkdtemp(prefix="quelix-e2e-pty-")
        self.home = os.path.join(self.dir, "home")
        self.tmpdir = os.path.join(self.dir, "tmp")
        os.mkdir(self.home)
        os.mkdir(self.tmpdir)
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {"TEXTSCREEN_BACKEND": "terminal", "TERM": "xterm-256color", "LANG": "C.UTF-8",
               "HOME": self.home, "TMPDIR": self.tmpdir, "USER": "player",
               "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "QUELIX_STANDIN_LOG": os.path.join(self.dir, "standin.log")}
        if os.environ.get("LD_LIBRARY_PATH"):
            env["LD_LIBRARY_PATH"] = os.environ["LD_LIBRARY_PATH"]

        def in_the_child():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            if ignore_hangup:
                signal.signal(signal.SIGHUP, signal.SIG_IGN)  # as nohup leaves it

        self.proc = subprocess.Popen([os.path.abspath(os.path.join(ARGS.build_dir, "quelix-setup"))],
                                     stdin=slave, stdout=slave, stderr=subprocess.DEVNULL, env=env,
                                     cwd=self.dir, preexec_fn=in_the_child, close_fds=True)
        os.close(slave)
        self.output = b""

    def read_until(self, text, timeout=15):
        """Reads what the program writes until `text` has come (the terminal reading)."""
        deadline = time.monotonic() + timeout
        while text.encode() not in self.output:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("no %r within %s s" % (text, timeout))
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    self.output += os.read(self.master, 65536)
                except OSError:
                    break

    def send(self, data):
        os.write(self.master, data)

    def queued(self):
        """The bytes the program wrote that nobody has read."""
        return struct.unpack("i", fcntl.ioctl(self.master, termios.FIONREAD, b"\0\0\0\0"))[0]

    def fill_the_terminal(self, timeout=15):
        """Makes the program repaint until the terminal holds all it takes and the program's
        output waits: the bytes queued stop growing."""
        deadline = time.monotonic() + timeout
        last, same = -1, 0
        while same < 5:
            if time.monotonic() > deadline:
                raise AssertionError("the terminal never filled (%d bytes queued)" % self.queued())
            self.proc.send_signal(signal.SIGWINCH)  # a whole repaint
            time.sleep(0.02)
            now = self.queued()
            same = same + 1 if now == last else 0
            last = now
        return last

    def wait_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end within %s s" % timeout)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        try:
            os.close(self.master)
        except OSError:
            pass
        shutil.rmtree(self.dir, ignore_errors=True)


class TerminalFaults(unittest.TestCase):
    def start(self, **kwargs):
        run = PtyRun(**kwargs)
        self.addCleanup(run.close)
        run.read_until("Main Menu")
        return run

    def test_losing_the_terminal_ends_the_program_even_with_sighup_ignored(self):
        run = self.start(ignore_hangup=True)
        run.send(b"\x1bOP")  # F1: the level warp, which makes the temporary folder
        run.read_until("Level Warp")
        self.assertEqual(len(os.listdir(run.tmpdir)), 1)
        os.close(run.master)  # the terminal goes away
        self.assertEqual(run.wait_exit(), -signal.SIGHUP)
        self.assertEqual(os.listdir(run.tmpdir), [])
        self.assertEqual(os.listdir(os.path.join(run.home, ".quelix")), [])  # nothing saved

    def test_a_terminal_that_stops_reading_holds_no_ending_signal_back(self):
        for signum in (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM):
            with self.subTest(signal.Signals(signum).name):
                run = self.start()
                run.send(b"\x1bOP")
                run.read_until("Level Warp")
                self.assertGreater(run.fill_the_terminal(), 0)
                run.proc.send_signal(signum)
                self.assertEqual(run.wait_exit(), -signum)
                self.assertEqual(os.listdir(run.tmpdir), [])

    def test_a_terminal_that_reads_again_gets_the_rest_and_the_program_goes_on(self):
        run = self.start()
        run.fill_the_terminal()
        run.output = b""
        run.read_until("Main Menu")  # reading again: the repaints that waited
        run.send(b"\x1b")  # Escape: the quit dialog
        run.read_until("Save settings?")
        run.send(b"\x1b[B\r")  # "No"
        self.assertEqual(run.wait_exit(), 0)


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
