"""The set-ups the end-to-end scripts share, each written once. A script's own test classes
derive from these; the command line (--build-dir, --data-dir) is the one xharness.test_main
read.

    class MainMenu(SharedXServer):          # one Xvfb for the class, golden files
    class Faults(WindowWithTmpdir):          # Xvfb, a scratch folder and a TMPDIR per test
    class TerminalUse(InATerminal):      # a tmux server per test
"""
import os
import shutil
import tempfile
import unittest

import xharness
from setup_e2e import SetupRun
from terminal_e2e import TerminalRun
from tmuxharness import Tmux


def golden(name):
    """The bytes of a file of the test data (tests/data), such as default.cfg.golden."""
    with open(os.path.join(xharness.ARGS.data_dir, name), "rb") as f:
        return f.read()


class SharedXServer(unittest.TestCase):
    """One X server for every test of the class, started before the first and ended after the
    last."""

    @classmethod
    def setUpClass(cls):
        cls.x = xharness.XServer().start()

    @classmethod
    def tearDownClass(cls):
        cls.x.stop()

    def golden(self, name):
        return golden(name)


class WindowWithTmpdir(unittest.TestCase):
    """An X server of each test's own, a scratch folder (removed after the test) and in it the
    folder `tmp` that the program is given as TMPDIR."""

    scratch_prefix = "quelix-e2e-"

    def setUp(self):
        self.x = xharness.XServer().start()
        self.addCleanup(self.x.stop)
        self.dir = tempfile.mkdtemp(prefix=self.scratch_prefix)
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.tmpdir = os.path.join(self.dir, "tmp")
        os.mkdir(self.tmpdir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def run_setup(self, args=(), env=None, program_dir=None):
        """quelix-setup, not yet started (from program_dir when given, with the engine found
        there), with TMPDIR set; ended after the test."""
        full_env = {"TMPDIR": self.tmpdir}
        full_env.update(env or {})
        run = SetupRun(self.x, program_dir or xharness.ARGS.build_dir, args=args, env=full_env)
        self.addCleanup(run.stop)
        return run


class InATerminal(unittest.TestCase):
    """A tmux server of each test's own."""

    def setUp(self):
        self.tmux = Tmux().start_server()
        self.addCleanup(self.tmux.stop)

    def run_setup(self, **kwargs):
        """quelix-setup started in the terminal (TerminalRun's options), ended after the test."""
        run = TerminalRun(self.tmux, xharness.ARGS.build_dir, **kwargs)
        self.addCleanup(run.stop)
        run.start()
        return run

    def golden(self, name):
        return golden(name)
