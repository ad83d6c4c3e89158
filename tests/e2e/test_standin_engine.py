"""The stand-in engine, run as the launcher runs it: one argument, "@" and a response file."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import xharness
from users import as_nobody_when_root

ARGS = None


class StandinEngine(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="quelix-standin-")
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("QUELIX_")}

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def run_engine(self, response, *extra_args):
        with open(self.path("r.rsp"), "w") as f:
            f.write(response)
        return subprocess.run([os.path.join(ARGS.build_dir, "quelix"), "@" + self.path("r.rsp"),
                               *extra_args], env=self.env, capture_output=True, text=True, timeout=30)

    def test_prints_and_logs_its_arguments(self):
        self.env["QUELIX_STANDIN_LOG"] = self.path("log")
        self.env["QUELIX_STANDIN_RESPONSES"] = self.path("responses")
        response = '-iwad brask2.wad\n-skill 3\n-file\n"my wad.wad"\n\n'
        result = self.run_engine(response)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, "-iwad\nbrask2.wad\n-skill\n3\n-file\nmy wad.wad\n")
        self.run_engine("-second\n")
        with open(self.path("log")) as f:
            self.assertEqual(f.read(), "-iwad\nbrask2.wad\n-skill\n3\n-file\nmy wad.wad\n-second\n")
        with open(self.path("responses")) as f:
            self.assertEqual(f.read(), response + "-second\n")

    def test_findiwads_exits_with_the_mask_of_the_files_present(self):
        self.env["QUELIX_IWADDIR"] = self.dir
        self.assertEqual(self.run_engine("-findiwads\n").returncode, 0)
        for name in ("brask.wad", "ostrel.wad", "tumble.wad"):
            open(self.path(name), "w").close()
        self.assertEqual(self.run_engine("-findiwads\n").returncode, 8 | 2 | 32)

    def test_testcontrols_prints_the_files_it_was_given(self):
        with open(self.path("a b.cfg"), "w") as f:
            f.write("key_fire                      30\n")
        response = '-testcontrols\n-config "%s"\n-extraconfig "%s"\n' % (self.path("a b.cfg"),
                                                                         self.path("missing.cfg"))
        result = self.run_engine(response)
        self.assertEqual(result.returncode, 0)
        self.assertIn("-config %s:\nkey_fire                      30\n" % self.path("a b.cfg"), result.stdout)
        self.assertIn("-extraconfig %s: cannot be read" % self.path("missing.cfg"), result.stdout)

    def test_anything_but_the_engines_invocation_is_refused(self):
        result = subprocess.run([os.path.join(ARGS.build_dir, "quelix"), "-warp", "1"],
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 128)
        self.assertIn("usage", result.stderr)
        self.assertEqual(self.run_engine("-x\n", "extra").returncode, 128)

    def test_a_response_file_it_cannot_read_is_an_error_no_mask_reads_as(self):
        # The launcher takes 128 for an engine that did not start: no IWAD is found.
        engine = os.path.join(ARGS.build_dir, "quelix")
        unreadable = self.path("unreadable.rsp")
        with open(unreadable, "w") as f:
            f.write("-findiwads\n")
        os.chmod(unreadable, 0)
        os.chmod(self.dir, 0o755)
        # Permissions bind root only through another user, who runs a copy of the engine that
        # user can reach.
        as_other = xharness.copy_for_other_users(engine) if os.geteuid() == 0 else engine
        cases = [
            ("missing", [engine, "@" + self.path("missing.rsp")]),
            ("a directory", [engine, "@" + self.dir]),
            ("unreadable", as_nobody_when_root([as_other, "@" + unreadable])),
        ]
        for name, argv in cases:
            with self.subTest(name):
                result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=30)
                self.assertEqual(result.returncode, 128, result.stderr)
                self.assertIn("cannot read response file", result.stderr)

    def test_testcontrols_reports_a_directory_as_unreadable(self):
        result = self.run_engine('-testcontrols\n-config "%s"\n' % self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("-config %s: cannot be read" % self.dir, result.stdout)


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
