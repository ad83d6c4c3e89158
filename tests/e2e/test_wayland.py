"""quelix-setup on a Wayland desktop with no X server, no SDL video driver named and a Wayland
display there (sway's headless back end): on sdl12-compat, whose SDL 2 has a Wayland driver,
the window opens there and shows, reads keys and saves exactly as under X; on the original SDL
1.2, which has none, the program says it cannot open a window and why."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402
from setup_e2e import SetupRun  # noqa: E402
from waylandharness import Sway  # noqa: E402

ARGS = None


def rows(shot):
    return [shot.text(0, r, shot.cols) for r in range(shot.rows)]


def cells(shot):
    """Every cell as (code, foreground, background)."""
    return [[shot.cell(c, r) for c in range(shot.cols)] for r in range(shot.rows)]


def shows(text):
    return lambda shot: any(text in row for row in rows(shot))


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Wayland(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="quelix-wayland-e2e-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.sway = Sway().start()
        self.addCleanup(self.sway.stop)

    def start(self, home):
        os.makedirs(home, exist_ok=True)
        env = self.sway.client_env(HOME=home, USER="player", TEXTSCREEN_SCALE="1", TMPDIR=self.dir)
        self.out = open(os.path.join(self.dir, "out.txt"), "wb")
        self.addCleanup(self.out.close)
        app = subprocess.Popen([os.path.join(ARGS.build_dir, "quelix-setup")], env=env, stdin=subprocess.DEVNULL,
                               stdout=self.out, stderr=subprocess.PIPE)
        self.addCleanup(app.stderr.close)
        self.addCleanup(xharness._end, app)
        return app

    def under_x(self, home):
        """The same session under Xvfb: the main menu's cells, then "Yes" on quitting. The
        Wayland display is there too, as under Xwayland: the window opens on X all the same."""
        with xharness.XServer() as x:
            run = SetupRun(x, ARGS.build_dir, env={"TEXTSCREEN_SCALE": "1", "TMPDIR": self.dir,
                                                   "WAYLAND_DISPLAY": self.sway.display,
                                                   "XDG_RUNTIME_DIR": self.sway.runtime})
            run.home = home
            os.makedirs(home, exist_ok=True)
            with run:
                run.wait_text("Save parameters and launch BRASK")
                self.assertIsNone(self.sway.window_rect(run.app.proc.pid), "the window opened on Wayland")
                x.run("xdotool", "mousemove", "1023", "767")  # the pointer hovers over no cell
                menu = cells(run.app.screenshot())
                run.key("Escape")
                run.wait_text("Save settings?")
                run.key("Return")
                self.assertEqual(run.wait_exit(), 0)
        return menu

    @unittest.skipUnless(xharness.UNDER_SDL12_COMPAT, "the original SDL 1.2 has no Wayland driver")
    def test_the_window_opens_on_wayland_and_shows_reads_keys_and_saves_as_under_x(self):
        x_home = os.path.join(self.dir, "x-home")
        x_menu = self.under_x(x_home)

        home = os.path.join(self.dir, "home")
        app = self.start(home)
        try:
            shot = self.sway.wait_screen(app.pid, shows("Save parameters and launch BRASK"), what="the main menu")
            # Every cell of the main menu as under X, characters and colours.
            self.assertEqual(cells(shot), x_menu)

            # A dialog by keys: down to "Configure Keyboard", open it, close it.
            self.sway.key("Down", "Down", "Return")
            self.sway.wait_screen(app.pid, shows(" Keyboard configuration "), what="the keyboard dialog")
            self.sway.key("Escape")
            self.sway.wait_screen(app.pid, lambda s: not shows(" Keyboard configuration ")(s) and
                                  shows("Main Menu")(s), what="the main menu again")

            # Quit with "Yes": the same files, byte for byte, as the same answers under X.
            self.sway.key("Escape")
            self.sway.wait_screen(app.pid, shows("Save settings?"), what="the quit dialog")
            self.sway.key("Return")
            self.assertEqual(app.wait(20), 0, app.stderr.read().decode(errors="replace"))
        except Exception:
            try:
                print("\n".join(rows(self.sway.screenshot(app.pid))), file=sys.stderr)
            except Exception:
                pass
            raise
        self.assertEqual(app.stderr.read(), b"")
        for name in ("default.cfg", "qlx-brask.cfg"):
            with self.subTest(name):
                self.assertEqual(read(os.path.join(home, ".quelix", name)), read(os.path.join(x_home, ".quelix", name)))

    @unittest.skipIf(xharness.UNDER_SDL12_COMPAT, "sdl12-compat has a Wayland driver")
    def test_without_a_wayland_driver_the_program_says_why_no_window_opens(self):
        app = self.start(os.path.join(self.dir, "home"))
        self.assertEqual(app.wait(30), 255)
        err = app.stderr.read().decode()
        # Wayland is not asked for where the library has no driver for it.
        self.assertRegex(err, r"\AFailed to initialize GUI\nx11: [^\n]+; fbcon: [^\n]+\n\Z")


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
