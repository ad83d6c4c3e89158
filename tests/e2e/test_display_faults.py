"""No process outlives the program, whatever its display does. In a terminal, the display
dialog asks the display the window would use in a child process (its probe): on a display that
never answers, an ending signal ends the probe with the program, SIGTERM opens the quit dialog
at once, and a display silent for a few seconds counts as no display. A window whose display
goes away (the X server, or the Wayland compositor under sdl12-compat) ends the program, which
removes its temporary folder."""
import os
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402
from fixtures import InATerminal, WindowWithTmpdir  # noqa: E402
from waylandharness import Sway  # noqa: E402
from xharness import SilentDisplay, child_processes, process_running, wait_until  # noqa: E402

ARGS = None


class ProbeOfASilentDisplay(InATerminal):
    """The program in a terminal, with DISPLAY naming a display that takes the connection and
    never answers."""

    def setUp(self):
        super().setUp()
        self.silent = SilentDisplay().start()
        self.addCleanup(self.silent.stop)

    def open_display_dialog(self):
        """The program with the display dialog asked for: answers it and its probe's process."""
        run = self.run_setup(env={"DISPLAY": self.silent.display})
        run.wait_text("Main Menu")
        run.keys("Enter")  # "Configure Display"
        probe = wait_until(lambda: child_processes(run.pane.pid), 10, "the display probe to start")[0]
        self.addCleanup(self.end_left_over, probe)
        return run, probe

    @staticmethod
    def end_left_over(pid):
        if process_running(pid):
            os.kill(pid, signal.SIGKILL)

    def test_an_ending_signal_ends_the_probe_with_the_program(self):
        for signum in (signal.SIGINT, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal.Signals(signum).name):
                run, probe = self.open_display_dialog()
                run.pane.signal(signum)
                self.assertEqual(run.wait_exit(), 128 + signum)
                wait_until(lambda: not process_running(probe), 10, "the probe to end with the program")
                self.assertEqual(run.pane.modes(), "001")

    def test_sigterm_during_the_probe_opens_the_quit_dialog_at_once(self):
        run, probe = self.open_display_dialog()
        run.pane.signal(signal.SIGTERM)
        run.wait_text("Save settings?")
        # The probe was given up for the user's answer, and the display dialog never opened.
        self.assertFalse(process_running(probe))
        self.assertIsNone(run.find_text("Display Configuration"))
        run.keys("Down", "Enter")  # "No"
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(os.listdir(run.config_dir()), [])

    def test_a_display_that_does_not_answer_is_no_display(self):
        run, probe = self.open_display_dialog()
        run.wait_text("Display Configuration")
        self.assertFalse(process_running(probe))
        self.assertEqual(child_processes(run.pane.pid), [])
        run.keys("Escape")
        run.wait_gone("Display Configuration")
        run.keys("Escape")
        run.wait_text("Save settings?")
        run.keys("Down", "Enter")
        self.assertEqual(run.wait_exit(), 0)


class DisplayGoneUnderTheWindow(WindowWithTmpdir):
    """The window's display server ends while the program runs, with its temporary folder made
    (the level warp asks the engine for the IWADs): the program ends with status 1, as Xlib ends
    it, and leaves no folder behind."""

    scratch_prefix = "quelix-display-gone-"

    def test_on_x11(self):
        run = self.run_setup().start()
        run.wait_text("Main Menu")
        run.key("F1")
        run.wait_text("Level Warp")
        self.assertEqual(len(os.listdir(self.tmpdir)), 1)
        self.x.stop()
        self.assertEqual(run.wait_exit(), 1)
        self.assertEqual(os.listdir(self.tmpdir), [])

    @unittest.skipUnless(xharness.UNDER_SDL12_COMPAT, "the original SDL 1.2 has no Wayland driver")
    def test_on_wayland(self):
        sway = Sway().start()
        self.addCleanup(sway.stop)
        home = os.path.join(self.dir, "home")
        os.mkdir(home)
        env = sway.client_env(HOME=home, USER="player", TEXTSCREEN_SCALE="1", TMPDIR=self.tmpdir)
        app = subprocess.Popen([os.path.join(ARGS.build_dir, "quelix-setup")], env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(xharness._end, app)

        def shows(text):
            return lambda shot: any(text in shot.text(0, r, shot.cols) for r in range(shot.rows))
        sway.wait_screen(app.pid, shows("Main Menu"), what="the main menu")
        sway.key("F1")
        sway.wait_screen(app.pid, shows("Level Warp"), what="the level warp")
        self.assertEqual(len(os.listdir(self.tmpdir)), 1)
        sway.proc.kill()  # the compositor goes away at once, as when it crashes
        self.assertEqual(app.wait(20), 1)
        self.assertEqual(os.listdir(self.tmpdir), [])


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
