"""The configuration phase of quelix-setup, run as a user runs it: the folder it makes, the
messages of its options, and files that merely starting it leaves alone."""
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

import xharness

ARGS = None


def run_setup(home, *args, timeout=30):
    env = dict(os.environ)
    env["HOME"] = home
    # No window may open in these tests: an unknown driver makes any later start-up stage fail.
    env["SDL_VIDEODRIVER"] = "none-such"
    env.pop("DISPLAY", None)
    return subprocess.run([os.path.join(ARGS.build_dir, "quelix-setup"), *args], env=env,
                          capture_output=True, text=True, timeout=timeout)


class ConfigurationPhase(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="quelix-e2e-")

    def tearDown(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def test_a_fresh_home_gets_the_configuration_folder_and_no_files(self):
        run_setup(self.home)
        folder = os.path.join(self.home, ".quelix")
        self.assertTrue(os.path.isdir(folder))
        self.assertEqual(stat.S_IMODE(os.stat(folder).st_mode) & 0o755, 0o755)
        self.assertEqual(os.listdir(folder), [])

    def test_config_options_are_announced_on_standard_output(self):
        main = os.path.join(self.home, "a main.cfg")
        extra = os.path.join(self.home, "extra.cfg")
        result = run_setup(self.home, "-config", main, "-EXTRACONFIG", extra)
        self.assertIn("\tdefault file: %s\n        extra configuration file: %s\n" % (main, extra),
                      result.stdout)

    def test_starting_does_not_rewrite_existing_files(self):
        folder = os.path.join(self.home, ".quelix")
        os.mkdir(folder)
        golden = os.path.join(ARGS.data_dir, "default.cfg.golden")
        odd = "sfx_volume 3\r\nunknown_key 1\n"
        shutil.copy(golden, os.path.join(folder, "default.cfg"))
        with open(os.path.join(folder, "qlx-brask.cfg"), "w") as f:
            f.write(odd)
        run_setup(self.home)
        with open(golden) as g, open(os.path.join(folder, "default.cfg")) as f:
            self.assertEqual(f.read(), g.read())
        with open(os.path.join(folder, "qlx-brask.cfg"), newline="") as f:
            self.assertEqual(f.read(), odd)

    def test_help_and_version_answer_on_standard_output_and_start_nothing(self):
        cases = [("--help", ["--help"], ["Usage: quelix-setup [-config FILE] [-extraconfig FILE]",
                                         "passed on to the engine", "TEXTSCREEN_BACKEND"]),
                 ("--version among other arguments", ["-config", "x.cfg", "--version", "-warp", "1"],
                  ["quelix-setup %s (quelix Setup ver " % ARGS_VERSION]),
                 ("the first of the two wins", ["--help", "--version"], ["Usage: quelix-setup"])]
        for name, args, wanted in cases:
            with self.subTest(name):
                result = run_setup(self.home, *args)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                for text in wanted:
                    self.assertIn(text, result.stdout)
                # Nothing else ran: no folder made, no option announced.
                self.assertEqual(os.listdir(self.home), [])
                self.assertNotIn("default file", result.stdout)
        version = run_setup(self.home, "--version").stdout
        self.assertEqual(len(version.splitlines()), 1, version)

    def test_help_names_every_environment_variable_the_program_reads(self):
        usage = run_setup(self.home, "--help").stdout
        section = usage.split("\nEnvironment:\n", 1)[1].split("\n\n", 1)[0]
        named = set()
        for line in section.splitlines():
            entry = re.match(r"  ([A-Z_][A-Z0-9_]*(?:, [A-Z_][A-Z0-9_]*)*)  ", line)
            if entry:
                named.update(entry.group(1).split(", "))
        wanted = variables_read_in_the_sources() | variables_of_the_readme()
        # Both lists find what they look for, so that an empty one cannot pass unseen.
        self.assertLessEqual({"HOME", "NO_COLOR", "ESCDELAY", "TEXTSCREEN_SCALE"}, variables_read_in_the_sources())
        self.assertLessEqual({"DISPLAY", "LANG", "COLORTERM"}, variables_of_the_readme())
        self.assertEqual(wanted - named, set(), usage)
        self.assertEqual(named - wanted, set(), "named in --help but neither read nor in the README")


SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def variables_read_in_the_sources():
    """Every environment variable a getenv call of the program or its toolkit names."""
    names = set()
    for folder in ("setup", "textscreen"):
        for root, _, files in os.walk(os.path.join(SOURCE_DIR, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(root, name)) as f:
                        names.update(re.findall(r'getenv\("([A-Z_][A-Z0-9_]*)"\)', f.read()))
    return names


def variables_of_the_readme():
    """The variables of the README's table of the environment (also those that the libraries
    read for the program: the display, the locale)."""
    with open(os.path.join(SOURCE_DIR, "README.md")) as f:
        table = f.read().split("\n## Environment\n", 1)[1].strip().split("\n\n", 1)[0]
    names = set()
    for row in table.splitlines():
        names.update(re.findall(r"`([A-Z_][A-Z0-9_]*)`", row.split("|")[1]))
    return names


# The project's version, from the version line of the top CMakeLists.txt.
def _project_version():
    top = os.path.join(SOURCE_DIR, "CMakeLists.txt")
    with open(top) as f:
        return re.search(r"project\(quelix-setup VERSION ([0-9.]+)", f.read()).group(1)


ARGS_VERSION = _project_version()


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
