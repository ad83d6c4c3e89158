"""No process outlives the program, whatever its display does. In a terminal, the display
dialog asks the display the window would use in a child process (its probe): on a display that
never answers, an ending signal ends the probe with the program, SIGTERM opens the quit dialog
at once, and a display silent for a few seconds counts as no display."""
import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402
from terminal_e2e import TerminalRun  # noqa: E402
from tmuxharness import Tmux  # noqa: E402
from xharness import SilentDisplay, child_processes, process_running, wait_until  # noqa: E402

ARGS = None


class ProbeOfASilentDisplay(unittest.TestCase):
    """The program in a terminal, with DISPLAY naming a display that takes the connection and
    never answers."""

    def setUp(self):
        self.tmux = Tmux().start_server()
        self.addCleanup(self.tmux.stop)
        self.silent = SilentDisplay().start()
        self.addCleanup(self.silent.stop)

    def open_display_dialog(self):
        """The program with the display dialog asked for: answers it and its probe's process."""
        run = TerminalRun(self.tmux, ARGS.build_dir, env={"DISPLAY": self.silent.display})
        self.addCleanup(run.stop)
        run.start()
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


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
