"""Failures a player sees, with quelix-setup run as a player runs it (from the desktop, where
standard error is read by nobody): a save that fails is shown in a window and the program stays
open; an engine that cannot be started is named in a window with where it was looked for, and
the program stays open (on standard error, with a status that is not 0, when the screen has
already closed for the game); a window that cannot be opened says why.
A run where nothing fails prints what it always printed."""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402
from fixtures import WindowWithTmpdir  # noqa: E402

ARGS = None

SAVE_FAILED_TITLE = "Settings not saved"
ENGINE_MISSING_TITLE = "The engine cannot be started"


def flat(text):
    """Text without white space or window frames: a message as the window wraps it, or not."""
    return re.sub(r"[\s\u00b3\u00b1]", "", text)


def wait_message(run, text, timeout=15):
    """Waits until the screen shows text, which a message window may have wrapped anywhere."""
    xharness.wait_until(lambda: flat(text) in flat("".join(run.rows())), timeout, "%r on the screen" % text)


class VisibleErrors(WindowWithTmpdir):
    scratch_prefix = "quelix-errors-e2e-"

    def program_alone(self, engine=None):
        """A folder holding the program (a link to it) and, when given, an engine file of that
        mode; no other engine is beside it."""
        folder = self.path("programs")
        os.mkdir(folder)
        os.symlink(os.path.abspath(os.path.join(ARGS.build_dir, "quelix-setup")), os.path.join(folder, "quelix-setup"))
        if engine is not None:
            with open(os.path.join(folder, "quelix"), "w") as f:
                f.write("#!/bin/sh\nexit 0\n")
            os.chmod(os.path.join(folder, "quelix"), engine)
        return folder

    def answer_quit(self, run, answer):
        run.key("Escape")
        run.wait_text("Save settings?")
        run.key("Return" if answer == "Yes" else "Down", *([] if answer == "Yes" else ["Return"]))

    def files_left_in_tmp(self):
        found = []
        for folder, _, names in os.walk(self.tmpdir):
            found += [os.path.join(folder, n) for n in names]
        return found

    # A save that fails.

    def test_a_failed_save_on_quitting_is_shown_and_the_program_stays_open_until_the_user_decides(self):
        blocked = self.path("blocked")
        os.mkdir(blocked)
        main = os.path.join(blocked, "default.cfg")
        os.mkdir(main)  # a folder where the main file should be: its save fails
        for then in ("No", "mend the cause and save"):
            with self.subTest(then):
                run = self.run_setup(args=["-config", main]).start()
                run.wait_text("Main Menu")
                self.answer_quit(run, "Yes")
                run.wait_text(SAVE_FAILED_TITLE)
                wait_message(run, "Failed to save %s: Is a directory" % main)
                self.assertIsNone(run.app.proc.poll(), "the program ended on a failed save")
                # When either file cannot be saved, neither changes: the extra file was not
                # written either. The program is open and the quit dialog below.
                self.assertFalse(os.path.exists(run.extra_file()))
                run.key("Escape")
                run.wait_text("Save settings?")
                self.assertIsNone(run.find_text(SAVE_FAILED_TITLE))
                if then == "No":
                    run.key("Down", "Return")
                    self.assertEqual(run.wait_exit(), 0)
                    self.assertTrue(os.path.isdir(main))
                else:
                    os.rmdir(main)
                    run.key("Return")
                    self.assertEqual(run.wait_exit(), 0)
                    with open(main) as f:
                        self.assertIn("mouse_sensitivity", f.read())
                    os.remove(main)
                    os.mkdir(main)
                # Each failed save is also one line on standard error, as before.
                self.assertEqual(run.app.stderr.decode(), "Failed to save %s: Is a directory\n" % main)
                run.stop()

    def test_a_failed_save_of_the_extra_file_leaves_the_main_file_as_it_was(self):
        main = self.path("main.cfg")
        with open(main, "w") as f:
            f.write("sfx_volume 2\nmy own line\n")
        extra = os.path.join(self.path("no-such-folder"), "extra.cfg")
        for how in ("quit", "launch"):
            with self.subTest(how):
                run = self.run_setup(args=["-config", main, "-extraconfig", extra]).start()
                if how == "quit":
                    run.wait_text("Main Menu")
                    self.answer_quit(run, "Yes")
                else:
                    col, row = run.wait_text("Save parameters and launch BRASK")
                    run.click_cell(col + 2, row)
                run.wait_text(SAVE_FAILED_TITLE)
                wait_message(run, "Failed to save %s: No such file or directory" % extra)
                with open(main) as f:
                    self.assertEqual(f.read(), "sfx_volume 2\nmy own line\n")
                self.assertEqual(sorted(os.listdir(self.dir)), ["main.cfg", "tmp"])
                run.key("Escape")
                if how == "quit":
                    run.wait_text("Save settings?")
                    run.key("Down", "Return")
                else:
                    run.wait_text("Main Menu")
                    self.answer_quit(run, "No")
                self.assertEqual(run.wait_exit(), 0)
                self.assertEqual(run.log(), "", "the engine was started after a failed save")
                self.assertEqual(run.app.stderr.decode(), "Failed to save %s: No such file or directory\n" % extra)
                run.stop()

    def test_a_failed_save_before_a_launch_starts_no_game_and_keeps_the_program_open(self):
        main = self.path("main.cfg")
        os.mkdir(main)
        run = self.run_setup(args=["-config", main]).start()
        col, row = run.wait_text("Save parameters and launch BRASK")
        run.click_cell(col + 2, row)
        run.wait_text(SAVE_FAILED_TITLE)
        wait_message(run, "Failed to save %s: Is a directory" % main)
        self.assertEqual(run.log(), "", "the engine was started after a failed save")
        self.assertEqual([p for p in self.files_left_in_tmp() if p.endswith(".rsp")], [])
        run.key("Return")  # "OK" closes the message as Escape does
        run.wait_text("Main Menu")
        self.assertIsNone(run.find_text(SAVE_FAILED_TITLE))
        self.answer_quit(run, "No")
        self.assertEqual(run.wait_exit(), 0)

    # An engine that cannot be started.

    def test_a_game_whose_engine_cannot_be_started_is_named_in_a_window_and_the_program_stays(self):
        cases = [("no engine beside the program", None, "No such file or directory"),
                 ("an engine that is not executable", 0o644, "Permission denied")]
        for name, mode, reason in cases:
            with self.subTest(name):
                folder = self.program_alone(engine=mode)
                run = self.run_setup(args=["-nomonsters"], program_dir=folder).start()
                col, row = run.wait_text("Save parameters and launch BRASK")
                run.click_cell(col + 2, row)
                run.wait_text(ENGINE_MISSING_TITLE)
                wait_message(run, "Could not start the engine %s/quelix: %s (it is taken from the folder the setup "
                             "program was started from)" % (folder, reason))
                wait_message(run, "No game was started; the settings are saved. Put the engine, a program named "
                             "quelix, in %s/ beside the setup program" % folder)
                self.assertIsNone(run.app.proc.poll(), "the program ended")
                # The settings were saved before the launch, as always; no response file is left.
                self.assertTrue(os.path.exists(run.main_file()))
                self.assertEqual([p for p in self.files_left_in_tmp() if p.endswith(".rsp")], [])
                run.key("Return")  # "OK"
                run.wait_text("Main Menu")
                self.assertIsNone(run.find_text(ENGINE_MISSING_TITLE))
                self.answer_quit(run, "No")
                self.assertEqual(run.wait_exit(), 0)
                self.assertEqual(run.app.stderr.decode(), "")
                run.stop()
                shutil.rmtree(folder)

    def test_an_engine_looked_for_through_path_is_named_with_the_folders_searched(self):
        folder = self.program_alone()
        search = os.pathsep.join([folder, "/nonexistent-folder"])
        run = self.run_setup(env={"PATH": search + os.pathsep + "/usr/bin:/bin"}, program_dir=folder)
        run.argv = ["quelix-setup"]  # by its name alone, as from the desktop menu
        run.start()
        col, row = run.wait_text("Save parameters and launch BRASK")
        run.click_cell(col + 2, row)
        wait_message(run, "Could not start the engine quelix: No such file or directory (looked for in the "
                     "folders of PATH: %s:/usr/bin:/bin)" % search)
        wait_message(run, "Install the engine, a program named quelix, in one of those folders")
        self.assertIsNone(run.app.proc.poll(), "the program ended")
        run.key("Escape")
        run.wait_text("Main Menu")
        self.answer_quit(run, "No")
        self.assertEqual(run.wait_exit(), 0)

    def test_an_engine_that_fails_once_the_screen_is_closed_is_named_on_standard_error(self):
        # Found and executable when the program looks, so the screen closes for the game; its
        # start fails all the same (as when the engine goes in between): then only standard
        # error and the status can say it, as before.
        folder = self.program_alone()
        with open(os.path.join(folder, "quelix"), "w") as f:
            f.write("#!/nonexistent/interpreter\n")
        os.chmod(os.path.join(folder, "quelix"), 0o755)
        run = self.run_setup(args=["-nomonsters"], program_dir=folder).start()
        col, row = run.wait_text("Save parameters and launch BRASK")
        run.click_cell(col + 2, row)
        self.assertEqual(run.wait_exit(), 127)
        self.assertEqual(run.app.stderr.decode(), "Could not start the engine %s/quelix: No such file or directory "
                         "(it is taken from the folder the setup program was started from)\n" % folder)
        self.assertTrue(os.path.exists(run.main_file()))

    # A window that cannot be opened, and a run where nothing fails.

    def test_failed_to_initialize_gui_is_followed_by_the_reason_sdl_gives(self):
        env = dict(os.environ, HOME=self.dir, TMPDIR=self.tmpdir)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "TEXTSCREEN_BACKEND"):
            env.pop(name, None)
        result = subprocess.run([os.path.join(ARGS.build_dir, "quelix-setup")], env=env, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 255)
        first, *rest = result.stderr.splitlines()
        self.assertEqual(first, "Failed to initialize GUI")
        self.assertEqual(len(rest), 1, result.stderr)
        # Each driver tried, with SDL's reason for it.
        self.assertRegex(rest[0], r"^x11: .+; fbcon: .+$")

    def test_a_run_where_nothing_fails_prints_nothing_on_standard_error(self):
        run = self.run_setup(args=["-nomonsters"]).start()
        run.wait_text("Main Menu")
        self.answer_quit(run, "Yes")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.app.stderr.decode(), "")
        self.assertEqual(run.app.output(), [])


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
