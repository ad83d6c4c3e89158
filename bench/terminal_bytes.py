"""Bytes the terminal back end writes, measured in a real terminal (tmux's pipe-pane): the
first frame of the main menu, moving the selection one entry down, opening a dialog and
closing it. These are what a slow link (SSH over a modem, a serial console) has to carry.

    /usr/bin/python3 bench/terminal_bytes.py BUILD_DIR
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from terminal_e2e import TerminalRun  # noqa: E402
from tmuxharness import Tmux  # noqa: E402
from xharness import wait_until  # noqa: E402


class Log:
    def __init__(self, run, folder):
        self.run = run
        self.path = os.path.join(folder, "log")
        open(self.path, "wb").close()
        self.run.pane.start_log(self.path)

    def size(self):
        return os.path.getsize(self.path)

    def after(self, action, settled):
        """Bytes written between now and the moment settled() holds and the log stops growing."""
        start = self.size()
        action()
        wait_until(settled, 10, "the screen")
        last = [-1]

        def still():
            now = self.size()
            done = now == last[0]
            last[0] = now
            return done
        wait_until(still, 10, "the frame written", interval=0.2)
        return self.size() - start


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    if shutil.which("tmux") is None:
        print("tmux is not installed: no figures")
        return
    folder = tempfile.mkdtemp(prefix="quelix-bench-")
    # The program waits for a moment so that the log is on before its first frame.
    with Tmux() as tmux:
        run = TerminalRun(tmux, build_dir)
        run.argv = ["sh", "-c", 'sleep 0.5; exec "$0"', run.argv[0]]
        with run:
            log = Log(run, folder)
            wait_until(lambda: run.find_text("Main Menu"), 10, "the main menu")
            wait_until(lambda: log.size() > 0, 10, "the first frame")
            log.after(lambda: None, lambda: True)  # until the first frame is all there
            first = log.size()
            down = log.after(lambda: run.keys("Down"),
                             lambda: run.pane.cells()[8][25].bg == 7)
            dialog = log.after(lambda: run.keys("Enter"),
                               lambda: run.find_text("Joystick configuration"))
            back = log.after(lambda: run.keys("Escape"),
                             lambda: run.find_text("Joystick configuration") is None)
    shutil.rmtree(folder, ignore_errors=True)
    print("terminal bytes, TERM=tmux-256color, UTF-8:")
    print("  first frame of the main menu   %6d" % first)
    print("  selection one entry down       %6d" % down)
    print("  opening the joystick dialog    %6d" % dialog)
    print("  closing it again               %6d" % back)


if __name__ == "__main__":
    main()
