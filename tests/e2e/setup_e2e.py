"""End-to-end runs of the real quelix-setup: a fresh HOME, the stand-in engine beside the program,
keys and clicks through the X server, and what the program leaves behind (its configuration
files, the response files the stand-in received, the stand-in's log).

    with XServer() as x, SetupRun(x, build_dir, args=["-warp", "1"]) as run:
        run.wait_text("Main Menu")
        run.key("Escape")
        run.wait_text("Save settings?")
        run.key("Return")                # "Yes" is selected first
        assert run.wait_exit() == 0
        files = run.read_config(run.main_file())

A failing test keeps a screenshot of the window (SetupRun.failure_screenshot).
"""
import os
import shutil
import tempfile

from xharness import App, wait_until

SETUP_CAPTION = "^quelix Setup"


def parse_config(text):
    """A configuration file as the program writes it: key -> value text (column 31 on)."""
    values = {}
    for line in text.splitlines():
        key, _, value = line.partition(" ")
        values[key] = value.lstrip(" ")
    return values


class SetupRun:
    """quelix-setup started on an X server with a HOME and a log folder of its own."""

    def __init__(self, xserver, build_dir, args=(), env=None, iwads=(), scale=1):
        self.tmp = tempfile.mkdtemp(prefix="quelix-e2e-")
        self.home = os.path.join(self.tmp, "home")
        os.mkdir(self.home)
        self.iwad_dir = os.path.join(self.tmp, "iwads")
        os.mkdir(self.iwad_dir)
        for name in iwads:
            open(os.path.join(self.iwad_dir, name), "w").close()
        self.log_path = os.path.join(self.tmp, "standin.log")
        self.responses_path = os.path.join(self.tmp, "responses.txt")
        full_env = {
            "QUELIX_STANDIN_LOG": self.log_path,
            "QUELIX_STANDIN_RESPONSES": self.responses_path,
            "QUELIX_IWADDIR": self.iwad_dir,
            "USER": "player",
        }
        full_env.update(env or {})
        self.env = full_env
        self.xserver = xserver
        self.argv = [os.path.join(build_dir, "quelix-setup"), *args]
        self.scale = scale  # the window's scale, for reading its cells (see xharness.App)
        self.app = None

    def start(self):
        self.app = App(self.xserver, self.argv, env=self.env, home=self.home, scale=self.scale)
        self.app.wait_window(SETUP_CAPTION, timeout=20)
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, exc_type, exc, tb):
        try:
            if exc_type is not None:
                self.failure_screenshot()
        finally:
            self.stop()

    def stop(self):
        if self.app is not None:
            self.app.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def failure_screenshot(self):
        """Keeps the window's last picture beside the test log, for the reader."""
        folder = os.environ.get("QUELIX_E2E_SHOTS", tempfile.gettempdir())
        path = os.path.join(folder, "quelix-e2e-failure-%d.png" % os.getpid())
        saved = self.app.save_screenshot(path) if self.app else None
        if saved:
            print("screenshot of the failure: %s" % saved)

    # What the user does.
    def key(self, *keysyms):
        self.app.key(*keysyms)

    def type(self, text):
        self.app.type(text)

    def click_cell(self, col, row, button=1):
        self.app.click_cell(col, row, button)

    # What the user sees.
    def rows(self, shot=None):
        shot = shot or self.app.screenshot()
        return [shot.text(0, r, shot.cols) for r in range(shot.rows)]

    def find_text(self, text, shot=None):
        """(col, row) of text on the screen, or None."""
        for r, row in enumerate(self.rows(shot)):
            c = row.find(text)
            if c >= 0:
                return (c, r)
        return None

    def wait_text(self, text, timeout=15):
        return wait_until(lambda: self.find_text(text), timeout, "%r on the screen" % text, interval=0.05)

    def wait_exit(self, timeout=20):
        return self.app.wait_exit(timeout)

    # What the program leaves behind.
    def config_dir(self):
        return os.path.join(self.home, ".quelix")

    def main_file(self):
        return os.path.join(self.config_dir(), "default.cfg")

    def extra_file(self):
        return os.path.join(self.config_dir(), "qlx-brask.cfg")

    @staticmethod
    def read_bytes(path):
        with open(path, "rb") as f:
            return f.read()

    def read_config(self, path):
        return parse_config(self.read_bytes(path).decode())

    def responses(self):
        return self.read_bytes(self.responses_path).decode() if os.path.exists(self.responses_path) else ""

    def log(self):
        return self.read_bytes(self.log_path).decode() if os.path.exists(self.log_path) else ""
